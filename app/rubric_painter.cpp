/*
 * Paints the rubric grid cell by cell and works out how tall each rubric row must be. Drawing and
 * measuring share one picture lookup and the same margins, so a change to the layout in one has to
 * be repeated in the other or names get cut off. Grid row 0 is the header, so list calls take the
 * grid row minus one. Row heights are not refreshed while painting; they follow the list, pictures
 * and column widths only when the height update is run again.
 */
#include "app/rubric_painter.h"

#include "app/org_list_painter.h"
#include "directory/img_cache.h"
#include "directory/rubric_list.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphic.h"
#include "platform/forms/image_list.h"
#include "utilctl/cell_text.h"

#include <algorithm>

namespace {
constexpr Integer kRubricPictureKind = 2;

// Guards both drawing and measuring: a missing list and an empty one are treated alike, so the
// list is not read in either case.
bool RubricRowsShown(const RubricGridSources& sources)
{
    return sources.Rubrics != nullptr && sources.Rubrics->GetCount() > 0;
}

TGraphic* RubricRowPicture(const RubricGridSources& sources, const TRubricRecord& record)
{
    // Keyword rows get no picture even when their first code has one; a rubric row is looked up by
    // its first code.
    if (sources.Pictures == nullptr || record.IsKeyword())
        return nullptr;
    return sources.Pictures->GetImage(record.Code(0), kRubricPictureKind);
}
} // namespace

void RubricPainter::DrawCell(TCanvas* canvas, Integer col, Integer row, const TRect& rect,
                             TGridDrawState state, bool gridFocused)
{
    if (row == 0) {
        if (col != 1)
            return;
        DrawCanvasCellText(canvas, rect, "Рубрика"_cp, 0, 1, false, false);
        // Without a list the kind stays 0 and the header shows its title with no arrow.
        const Byte kind = FSources.Rubrics != nullptr ? FSources.Rubrics->GetSortKind() : 0;
        if (kind == 3 || kind == 4)
            DrawSortArrow(canvas, FSources.SortImages, kind == 3 ? 0 : 1, rect);
        return;
    }
    // Rows beyond the last rubric are cleared to the window colour, which also keeps GetRubric
    // from being asked for an index past the end.
    if (!RubricRowsShown(FSources) || row - 1 >= FSources.Rubrics->GetCount()) {
        canvas->GetBrush()->SetColor(clWindow);
        canvas->FillRect(rect);
        return;
    }
    TRubricRecord record;
    FSources.Rubrics->GetRubric(row - 1, record);
    if (FShowKeywords && record.IsKeyword())
        canvas->GetFont()->SetColor(clBlue);
    // Set after the keyword colour on purpose: a selected keyword row loses its blue and takes the
    // caption text colour.
    if (state.Contains(gdSelected)) {
        canvas->GetBrush()->SetColor(gridFocused ? clHighlight : clInactiveCaption);
        canvas->GetFont()->SetColor(clCaptionText);
    }
    canvas->FillRect(rect);
    if (col == 0) {
        if (FSources.SmallImages != nullptr)
            FSources.SmallImages->Draw(canvas, rect.Left + 1, rect.Top + 1,
                                       FSources.Rubrics->IsChecked(row - 1) ? kRubricTickedImage
                                                                            : kRubricUntickedImage);
        return;
    }
    // The margin of 2 on each side is what RowHeight counts as 4 in both width and height.
    const TRect inset{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
    Integer top = inset.Top;
    // The picture sits at the right edge and the name starts 2 below it, across the full width.
    if (TGraphic* picture = RubricRowPicture(FSources, record)) {
        canvas->Draw(inset.Right - 2 - picture->GetWidth(), inset.Top, picture);
        top += picture->GetHeight() + 2;
    }
    // A clear brush keeps the text from painting its own background; the solid style is put back
    // because later fills on this canvas need it.
    canvas->GetBrush()->SetStyle(bsClear);
    DrawWrappedText(canvas, AnsiString(record.Name()), TRect{inset.Left, top, inset.Right, inset.Bottom},
                    DT_LEFT);
    canvas->GetBrush()->SetStyle(bsSolid);
}

// The list must exist and row must lie between 1 and its count; UpdateRowHeights ensures both
// before calling.
Integer RubricPainter::RowHeight(TCanvas* canvas, Integer row, std::span<const Integer> colWidths,
                                 Integer defaultHeight)
{
    TRubricRecord record;
    FSources.Rubrics->GetRubric(row - 1, record);
    Integer height = defaultHeight;
    if (TGraphic* picture = RubricRowPicture(FSources, record))
        height += picture->GetHeight() + 2;
    const Integer nameHeight =
        WrappedTextHeight(canvas, AnsiString(record.Name()), (colWidths.size() > 1 ? colWidths[1] : 0) - 4);
    // Only what the name needs beyond the default row's inner height is added. With default 20,
    // picture 30 and name 32 the result is 20 + 32 + (32 - 16) = 68, which leaves the name exactly
    // 32 after margins and picture.
    return height + std::max(0, nameHeight - (defaultHeight - 4));
}

void RubricPainter::UpdateRowHeights(TDrawGrid* grid)
{
    if (!RubricRowsShown(FSources)) {
        if (grid->GetRowCount() > 1)
            grid->SetRowHeights(1, grid->GetDefaultRowHeight());
        return;
    }
    ReadColumnWidths(grid, FColWidths);
    TCanvas* canvas = grid->GetCanvas();
    // The smaller bound wins: a grid of 11 rows over 8 rubrics has rows 1 to 8 measured.
    const Integer last = std::min(grid->GetRowCount() - 1, FSources.Rubrics->GetCount());
    for (Integer row = 1; row <= last; ++row)
        grid->SetRowHeights(row, RowHeight(canvas, row, FColWidths, grid->GetDefaultRowHeight()));
}
