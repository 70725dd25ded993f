/*
 * Paints a grid: the visible cells with their backgrounds, contents, edges and lines, then the
 * empty area past them, then the focus frame. ForEachVisible supplies the cells of one axis and
 * their pixel starts; Paint nests it, rows outside and columns inside, and VisibleEnd uses the
 * same walk to find where the cells stop. Cells outside the clip rectangle are skipped. The order
 * matters, as later steps draw over earlier ones.
 */
#include "platform/forms/grids.h"

#include "platform/gdi/user_drawing.h"

#include <algorithm>

namespace
{
bool Overlaps(const TRect& a, const TRect& b)
{
    // Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool InGridRect(Integer col, Integer row, const TGridRect& rect)
{
    // Grid rectangles include their last column and row, unlike the pixel rectangles above.
    return col >= rect.Left && col <= rect.Right && row >= rect.Top && row <= rect.Bottom;
}

// The cells of one axis that are on screen: the fixed ones, then the scrolled ones from the
// first shown to the client edge, with their pixel starts.
template <typename Visit>
void ForEachVisible(const GridSizes& sizes, Integer fixed, Integer first, Integer lineWidth, Integer extent, Visit visit)
{
    Integer pos = 0;
    for (Integer i = 0; i < fixed && pos < extent; ++i) {
        visit(i, pos);
        pos += sizes.Size(i) + lineWidth;
    }
    for (Integer i = first; i < sizes.Count() && pos < extent; ++i) {
        visit(i, pos);
        pos += sizes.Size(i) + lineWidth;
    }
}

// Where the visible cells of an axis end, lines included.
Integer VisibleEnd(const GridSizes& sizes, Integer fixed, Integer first, Integer lineWidth, Integer extent)
{
    // Stays 0 when no cell is visible, and may exceed extent: 260 for the sizes in the example
    // above.
    Integer end = 0;
    ForEachVisible(sizes, fixed, first, lineWidth, extent,
                   [&](Integer i, Integer pos) { end = pos + sizes.Size(i) + lineWidth; });
    return end;
}
}  // namespace

void TCustomGrid::Paint()
{
    TCanvas* canvas = GetCanvas();
    const TRect clip = canvas->GetClipRect();
    const AxisView h = HorzView();
    const AxisView v = VertView();
    const TGridRect selection = GetSelection();
    const bool active = IsActiveControl();
    const bool editorShowing = FInplaceEdit != nullptr && FInplaceEdit->IsShown();
    const bool ctl3D = GetCtl3D();
    // Silver lines would vanish on a silver grid, so grey is used there. Comparing RGB values also
    // catches a system colour that resolves to silver.
    const TColor dataLineColor = ColorToRGB(FColor) == ColorToRGB(clSilver) ? clGray : clSilver;

    ForEachVisible(FRowHeights, v.Fixed, v.First, v.LineWidth, v.Extent, [&](Integer row, Integer top) {
        const Integer height = FRowHeights.Size(row);
        if (top >= clip.Bottom || top + height + v.LineWidth <= clip.Top)
            return;
        ForEachVisible(FColWidths, h.Fixed, h.First, h.LineWidth, h.Extent, [&](Integer col, Integer left) {
            const Integer width = FColWidths.Size(col);
            const TRect cell{left, top, left + width, top + height};
            // The lines belong to the clip test, so a cell is visited even when only the line
            // beside it needs repainting.
            const TRect withLines{left, top, cell.Right + h.LineWidth, cell.Bottom + v.LineWidth};
            if (!Overlaps(withLines, clip))
                return;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            TGridDrawState state;
            // Fixed cells are never marked focused or selected, even where a selection rectangle
            // covers them.
            if (fixed) {
                state.Include(gdFixed);
            } else {
                if (active && col == FCurrent.X && row == FCurrent.Y)
                    state.Include(gdFocused);
                if (InGridRect(col, row, selection))
                    state.Include(gdSelected);
            }
            if (FDefaultDrawing) {
                // Set again for each cell, because the highlighted branch changes the canvas
                // font's colour and the other branch sets only the brush.
                canvas->SetFont(GetFont());
                const bool highlighted =
                    state.Contains(gdSelected) &&
                    (!state.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect));
                if (highlighted) {
                    canvas->GetBrush()->SetColor(clHighlight);
                    canvas->GetFont()->SetColor(clHighlightText);
                } else {
                    canvas->GetBrush()->SetColor(fixed ? FFixedColor : FColor);
                }
                canvas->FillRect(cell);
            }
            DrawCell(col, row, cell, state);
            // The edges come after DrawCell so that its output does not cover them.
            if (FDefaultDrawing && fixed && ctl3D) {
                UINT farSides = 0;
                UINT nearSides = 0;
                if (FOptions.Contains(goFixedVertLine)) {
                    farSides |= BF_RIGHT;
                    nearSides |= BF_LEFT;
                }
                if (FOptions.Contains(goFixedHorzLine)) {
                    farSides |= BF_BOTTOM;
                    nearSides |= BF_TOP;
                }
                TRect edge = cell;
                // Each option adds one far and one near side, so this test covers both masks.
                if (farSides != 0) {
                    DrawEdge(canvas->GetHandle(), &edge, BDR_RAISEDINNER, farSides);
                    DrawEdge(canvas->GetHandle(), &edge, BDR_RAISEDINNER, nearSides);
                }
            }
            // The lines to the right of and below the cell: black around the fixed cells, grey
            // between the others.
            const bool vertLine = fixed ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
            const bool horzLine = fixed ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
            // A strip whose line is switched off shows the grid's colour.
            const TColor lineColor = fixed ? clBlack : dataLineColor;
            if (h.LineWidth > 0) {
                canvas->GetBrush()->SetColor(vertLine ? lineColor : FColor);
                canvas->FillRect(TRect{cell.Right, top, cell.Right + h.LineWidth, cell.Bottom + v.LineWidth});
            }
            if (v.LineWidth > 0) {
                canvas->GetBrush()->SetColor(horzLine ? lineColor : FColor);
                canvas->FillRect(TRect{left, cell.Bottom, cell.Right + (vertLine ? 0 : h.LineWidth), cell.Bottom + v.LineWidth});
            }
        });
    });

    // The client area past the last cells shows the grid's colour.
    const Integer right = VisibleEnd(FColWidths, h.Fixed, h.First, h.LineWidth, h.Extent);
    const Integer bottom = VisibleEnd(FRowHeights, v.Fixed, v.First, v.LineWidth, v.Extent);
    canvas->GetBrush()->SetColor(FColor);
    // The right strip takes the full height, so the bottom one ends where it begins and the shared
    // corner is filled once.
    if (right < h.Extent)
        canvas->FillRect(TRect{right, 0, h.Extent, v.Extent});
    if (bottom < v.Extent)
        canvas->FillRect(TRect{0, bottom, std::min(right, h.Extent), v.Extent});

    if (FDefaultDrawing && active && !editorShowing && !ComponentState().Contains(csDesigning)) {
        TRect focus{0, 0, 0, 0};
        if (FOptions.Contains(goRowSelect)) {
            focus = BoxRect(selection);
            // Takes one line width off the far sides of the box before the frame is drawn.
            focus.Right -= h.LineWidth;
            focus.Bottom -= v.LineWidth;
        } else if (!(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor))) {
            focus = CellRect(FCurrent.X, FCurrent.Y);
        }
        // An empty rectangle means no frame, as when an always-shown editor leaves focus at its
        // zeros.
        if (focus.Right > focus.Left && focus.Bottom > focus.Top) {
            canvas->GetBrush()->SetColor(FColor);
            canvas->GetFont()->SetColor(GetFont()->GetColor());
            canvas->DrawFocusRect(focus);
        }
    }
}
