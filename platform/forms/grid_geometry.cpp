/*
 * Works out where a grid's cells lie in pixels and keeps its position, scroll bars and window in
 * step with that. Columns and rows share the same code: HorzView and VertView each describe one
 * axis, and the functions taking an AxisView find cells, positions and page sizes from it. Setters
 * for counts, sizes and options store the value, correct the position, then refresh the scroll
 * bars and repaint. UpdateScrollRange sits at the centre, since it also pulls back a scroll
 * position that has gone past the last full page. ScrollData moves the pixels once FTopLeft has
 * changed.
 */
#include "platform/forms/grids.h"

#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner)
{
    // No click events from the button: a grid clicks when its current cell moves, by mouse or
    // key, and reports double clicks itself.
    FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    FTabStop = true;
    FParentColor = false;
    FColor = clWindow;
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // Styles take effect when the window is made, which is why SetScrollBars and SetBorderStyle
    // recreate it.
    params.Style |= WS_TABSTOP;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        params.Style |= WS_HSCROLL;
    if (FBorderStyle == bsSingle) {
        if (FCtl3D)
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

void TCustomGrid::CreateWnd()
{
    TCustomControl::CreateWnd();
    // UpdateScrollRange does nothing without a window, so whatever was set earlier reaches the
    // scroll bars here.
    UpdateScrollRange();
}

// --- Axis geometry ----------------------------------------------------------------------------

TCustomGrid::AxisView TCustomGrid::HorzView()
{
    AxisView view;
    view.Sizes = &FColWidths;
    view.Fixed = FFixedCols;
    view.First = FTopLeft.X;
    // Fixed and scrolling columns share one line width: either option makes room for lines between
    // all of them. The view is a snapshot and must be built again after a change of options,
    // position, client area or fixed columns.
    view.LineWidth = FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine) ? FGridLineWidth : 0;
    view.Extent = GetClientWidth();
    view.FixedExtent = Integer(FColWidths.Span(0, FFixedCols, view.LineWidth));
    return view;
}

TCustomGrid::AxisView TCustomGrid::VertView()
{
    AxisView view;
    view.Sizes = &FRowHeights;
    view.Fixed = FFixedRows;
    view.First = FTopLeft.Y;
    view.LineWidth = FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine) ? FGridLineWidth : 0;
    view.Extent = GetClientHeight();
    view.FixedExtent = Integer(FRowHeights.Span(0, FFixedRows, view.LineWidth));
    return view;
}

// False for a cell that is scrolled off or begins beyond the client area; start has a meaning only
// on true. With FixedExtent 65, First 3 and cells of 64 plus a line of 1, cell 5 starts at 65 + 65
// + 65 = 195. The walk stops at the edge of the client area instead of running on to a far index.
bool TCustomGrid::CellStart(const AxisView& view, Integer index, Integer& start)
{
    if (index < 0 || index >= view.Sizes->Count())
        return false;
    if (index < view.Fixed) {
        start = Integer(view.Sizes->Span(0, index, view.LineWidth));
        return start < view.Extent;
    }
    if (index < view.First)
        return false;
    Integer pos = view.FixedExtent;
    for (Integer i = view.First; i < index; ++i) {
        pos += view.Sizes->Size(i) + view.LineWidth;
        if (pos >= view.Extent)
            return false;
    }
    start = pos;
    return pos < view.Extent;
}

// A grid line belongs to the cell before it: with one fixed cell of 64 and a line of 1, position
// 64 is cell 0 and 65 falls in cell First. Space behind the last cell gives -1.
Integer TCustomGrid::CellAt(const AxisView& view, Integer pos)
{
    if (pos < 0 || pos >= view.Extent)
        return -1;
    Integer edge = 0;
    for (Integer i = 0; i < view.Fixed; ++i) {
        edge += view.Sizes->Size(i) + view.LineWidth;
        if (pos < edge)
            return i;
    }
    for (Integer i = view.First; i < view.Sizes->Count() && edge < view.Extent; ++i) {
        edge += view.Sizes->Size(i) + view.LineWidth;
        if (pos < edge)
            return i;
    }
    return -1;
}

// Counts scrolling cells alone, and the line after the last one need not fit. With an extent of
// 194, FixedExtent 65 and cells of 64 plus 1, two cells end at 129 and 194, so the count is 2.
Integer TCustomGrid::FullVisibleCount(const AxisView& view)
{
    Integer pos = view.FixedExtent;
    Integer count = 0;
    for (Integer i = view.First; i < view.Sizes->Count(); ++i) {
        if (pos + view.Sizes->Size(i) > view.Extent)
            break;
        pos += view.Sizes->Size(i) + view.LineWidth;
        ++count;
    }
    return count;
}

// Fills the area from the last cell backwards. With 10 cells of 64 plus 1, one of them fixed, and
// an extent of 194, cells 9 and 8 fit and 7 does not, so the answer is 8. When all scrolling cells
// fit, it is Fixed.
Integer TCustomGrid::MaxFirst(const AxisView& view)
{
    Integer pos = view.FixedExtent;
    Integer i = view.Sizes->Count() - 1;
    while (i >= view.Fixed) {
        if (pos + view.Sizes->Size(i) > view.Extent)
            break;
        pos += view.Sizes->Size(i) + view.LineWidth;
        --i;
    }
    // i is the last cell that did not fit; the one after it starts the last full page. A cell too
    // big for the client area on its own still gets to be the first shown.
    Integer first = std::min(i + 1, view.Sizes->Count() - 1);
    return std::max(first, view.Fixed);
}

Integer TCustomGrid::GetVisibleColCount()
{
    return FullVisibleCount(HorzView());
}

Integer TCustomGrid::GetVisibleRowCount()
{
    return FullVisibleCount(VertView());
}

Integer TCustomGrid::GetGridWidth()
{
    const AxisView view = HorzView();
    // Summed in 64 bits, as the widths of very many columns can exceed an Integer before the
    // result is cut to the client width.
    const Int64 all = view.FixedExtent + FColWidths.Span(view.First, GetColCount(), view.LineWidth);
    return Integer(std::min<Int64>(all, view.Extent));
}

Integer TCustomGrid::GetGridHeight()
{
    const AxisView view = VertView();
    const Int64 all = view.FixedExtent + FRowHeights.Span(view.First, GetRowCount(), view.LineWidth);
    return Integer(std::min<Int64>(all, view.Extent));
}

// The rectangle leaves out the grid line and is not cut to the client area, so a cell shown in
// part reaches past the edge. A cell that is not shown gives an empty rectangle.
TRect TCustomGrid::CellRect(Integer col, Integer row)
{
    Integer left = 0;
    Integer top = 0;
    if (!CellStart(HorzView(), col, left) || !CellStart(VertView(), row, top))
        return TRect{0, 0, 0, 0};
    return TRect{left, top, left + FColWidths.Size(col), top + FRowHeights.Size(row)};
}

TGridCoord TCustomGrid::MouseCoord(Integer x, Integer y)
{
    TGridCoord cell{CellAt(HorzView(), x), CellAt(VertView(), y)};
    if (cell.X < 0 || cell.Y < 0)
        return TGridCoord{-1, -1};
    return cell;
}

void TCustomGrid::MouseToCell(Integer x, Integer y, Integer& col, Integer& row)
{
    const TGridCoord cell = MouseCoord(x, y);
    col = cell.X;
    row = cell.Y;
}

// --- Structure --------------------------------------------------------------------------------

void TCustomGrid::ClampPosition()
{
    // If high is below low, low wins. FTopLeft is limited just to the last cell here;
    // UpdateScrollRange tightens that to the last full page. Nothing is scrolled or repainted, so
    // callers must do that.
    auto clamp = [](Integer value, Integer low, Integer high) { return std::max(low, std::min(value, high)); };
    const Integer lastCol = GetColCount() - 1;
    const Integer lastRow = GetRowCount() - 1;
    FCurrent.X = clamp(FCurrent.X, FFixedCols, lastCol);
    FCurrent.Y = clamp(FCurrent.Y, FFixedRows, lastRow);
    FAnchor.X = clamp(FAnchor.X, FFixedCols, lastCol);
    FAnchor.Y = clamp(FAnchor.Y, FFixedRows, lastRow);
    FTopLeft.X = clamp(FTopLeft.X, FFixedCols, std::max(FFixedCols, lastCol));
    FTopLeft.Y = clamp(FTopLeft.Y, FFixedRows, std::max(FFixedRows, lastRow));
}

void TCustomGrid::SetColCount(Integer value)
{
    value = std::max<Integer>(value, 1);
    if (value == GetColCount())
        return;
    // At least one column stays scrollable: 3 fixed columns cut to a count of 2 leave 1 fixed.
    // ClampPosition reads the count, so it runs after SetCount, and SizeChanged then gets the old
    // count with the position already valid. The editor comes last, once the scroll position has
    // settled.
    const Integer oldCols = GetColCount();
    if (FFixedCols >= value)
        FFixedCols = value - 1;
    FColWidths.SetCount(value);
    ClampPosition();
    SizeChanged(oldCols, GetRowCount());
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetRowCount(Integer value)
{
    value = std::max<Integer>(value, 1);
    if (value == GetRowCount())
        return;
    const Integer oldRows = GetRowCount();
    if (FFixedRows >= value)
        FFixedRows = value - 1;
    FRowHeights.SetCount(value);
    ClampPosition();
    SizeChanged(GetColCount(), oldRows);
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetFixedCols(Integer value)
{
    if (value < 0 || value >= GetColCount())
        throw EInvalidGridOperation(SFixedColTooBig);
    if (value == FFixedCols)
        return;
    FFixedCols = value;
    // The old position may now lie among the fixed columns, so the scroll position, current cell
    // and anchor all go to the first scrolling column.
    FTopLeft.X = FCurrent.X = FAnchor.X = value;
    ClampPosition();
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetFixedRows(Integer value)
{
    if (value < 0 || value >= GetRowCount())
        throw EInvalidGridOperation(SFixedRowTooBig);
    if (value == FFixedRows)
        return;
    FFixedRows = value;
    FTopLeft.Y = FCurrent.Y = FAnchor.Y = value;
    ClampPosition();
    UpdateScrollRange();
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(Integer value)
{
    FColWidths.SetDefaultSize(std::max<Integer>(value, 0));
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(Integer value)
{
    FRowHeights.SetDefaultSize(std::max<Integer>(value, 0));
    RowHeightsChanged();
}

void TCustomGrid::SetColWidths(Integer index, Integer value)
{
    if (index < 0 || index >= GetColCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    value = std::max<Integer>(value, 0);
    if (value == FColWidths.Size(index))
        return;
    FColWidths.SetSize(index, value);
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(Integer index, Integer value)
{
    SetRowHeightsFrom(index, {value});
}

void TCustomGrid::SetRowHeightsFrom(Integer first, const std::vector<Integer>& heights)
{
    if (heights.empty())
        return;
    // The whole range is checked before a height is written, so a refusal leaves the grid
    // unchanged. Subtracting avoids an overflow in first plus size: 3 heights from row 8 of 10 are
    // refused because 3 > 2.
    if (first < 0 || Integer(heights.size()) > GetRowCount() - first)
        throw EInvalidGridOperation(SIndexOutOfRange);
    bool changed = false;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const Integer index = first + Integer(i);
        const Integer value = std::max<Integer>(heights[i], 0);
        if (value == FRowHeights.Size(index))
            continue;
        FRowHeights.SetSize(index, value);
        changed = true;
    }
    if (changed)
        RowHeightsChanged();
}

void TCustomGrid::ColWidthsChanged()
{
    // Comes first because it can move FTopLeft, and with it the place of the editor.
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::RowHeightsChanged()
{
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetGridLineWidth(Integer value)
{
    value = std::max<Integer>(value, 0);
    if (value == FGridLineWidth)
        return;
    FGridLineWidth = value;
    // The line width counts on both axes, but one call is enough: it refreshes both scroll ranges
    // and the whole window.
    ColWidthsChanged();
}

void TCustomGrid::SetFixedColor(TColor value)
{
    if (value == FFixedColor)
        return;
    FFixedColor = value;
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions value)
{
    // A whole-row selection has no single cell to edit in place.
    if (value.Contains(goRowSelect))
        value.Exclude(goAlwaysShowEditor);
    if (value == FOptions)
        return;
    FOptions = value;
    if (!FOptions.Contains(goEditing))
        HideEditor();
    FEditorMode = FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor);
    if (FOptions.Contains(goRowSelect))
        FAnchor.Y = FCurrent.Y;
    // The line options feed LineWidth in the axis views, so a different number of cells may fit
    // now. The editor is shown after this has settled.
    UpdateScrollRange();
    Invalidate();
    if (FEditorMode)
        ShowEditor();
}

void TCustomGrid::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    RecreateWnd();
}

void TCustomGrid::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool value)
{
    if (value == FDefaultDrawing)
        return;
    FDefaultDrawing = value;
    Invalidate();
}

void TCustomGrid::Resize()
{
    TCustomControl::Resize();
    // A larger client area can lower MaxFirst, so this may scroll the grid back to fill the new
    // space.
    UpdateScrollRange();
    UpdateEdit();
}

void TCustomGrid::CMFontChanged(TMessage& message)
{
    TCustomControl::CMFontChanged(message);
    if (FInplaceEdit != nullptr)
        FInplaceEdit->SetFont(GetFont());
    Invalidate();
}

// --- Repainting -------------------------------------------------------------------------------

void TCustomGrid::InvalidateCell(Integer col, Integer row)
{
    InvalidateGridRect(TGridRect{col, row, col, row});
}

void TCustomGrid::InvalidateCol(Integer col)
{
    InvalidateGridRect(TGridRect{col, 0, col, GetRowCount() - 1});
}

void TCustomGrid::InvalidateRow(Integer row)
{
    InvalidateGridRect(TGridRect{0, row, GetColCount() - 1, row});
}

namespace
{
// The pixel span [start, end) the visible cells lo..hi of one axis take, lines included; false
// when none of them shows. Only the cells on screen are walked.
bool VisibleSpan(const GridSizes& sizes, Integer fixed, Integer first, Integer lineWidth, Integer extent, Integer lo,
                 Integer hi, Integer& start, Integer& end)
{
    bool any = false;
    Integer pos = 0;
    // pos moves on with each cell walked, while start and end are set just for those in lo..hi.
    // With one fixed cell, first 5 and cells of 64 plus 1, the range 0..6 gives 0 to 195, because
    // the cells scrolled off in between take no pixels.
    auto take = [&](Integer i) {
        const Integer next = pos + sizes.Size(i) + lineWidth;
        if (i >= lo && i <= hi) {
            if (!any)
                start = pos;
            end = next;
            any = true;
        }
        pos = next;
    };
    for (Integer i = 0; i < fixed && pos < extent; ++i)
        take(i);
    for (Integer i = first; i < sizes.Count() && pos < extent && i <= hi; ++i)
        take(i);
    return any;
}
}  // namespace

TRect TCustomGrid::BoxRect(const TGridRect& rect)
{
    const AxisView h = HorzView();
    const AxisView v = VertView();
    TRect box{0, 0, 0, 0};
    if (!VisibleSpan(FColWidths, h.Fixed, h.First, h.LineWidth, h.Extent, rect.Left, rect.Right, box.Left, box.Right) ||
        !VisibleSpan(FRowHeights, v.Fixed, v.First, v.LineWidth, v.Extent, rect.Top, rect.Bottom, box.Top, box.Bottom))
        return TRect{0, 0, 0, 0};
    return box;
}

void TCustomGrid::InvalidateGridRect(const TGridRect& rect)
{
    if (!HandleAllocated())
        return;
    const TRect box = BoxRect(rect);
    if (box.Right <= box.Left || box.Bottom <= box.Top)
        return;
    InvalidateRect(GetHandle(), &box, FALSE);
}

// --- Scroll bars ------------------------------------------------------------------------------

void TCustomGrid::UpdateScrollRange()
{
    if (!HandleAllocated())
        return;
    // The bars count cells, not pixels, from the number of fixed cells up to MaxFirst. When
    // everything fits, both ends are equal.
    auto setBar = [this](int bar, Integer low, Integer high, Integer pos) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_POS;
        info.nMin = low;
        info.nMax = high;
        info.nPos = pos;
        SetScrollInfo(GetHandle(), bar, &info, TRUE);
    };
    const AxisView h = HorzView();
    const AxisView v = VertView();
    // A current position past the last full page (after a resize or a shrink) is pulled back.
    const Integer maxLeft = MaxFirst(h);
    const Integer maxTop = MaxFirst(v);
    // The minimum on each axis means this can move the grid back but not forward. It comes before
    // the bars are set, so that they get the corrected position.
    if (FTopLeft.X > maxLeft || FTopLeft.Y > maxTop)
        MoveTopLeft(std::min(FTopLeft.X, maxLeft), std::min(FTopLeft.Y, maxTop));
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        setBar(SB_HORZ, FFixedCols, maxLeft, FTopLeft.X);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        setBar(SB_VERT, FFixedRows, maxTop, FTopLeft.Y);
}

void TCustomGrid::UpdateScrollPos()
{
    // Moves the thumbs alone; a change of counts, sizes or client area needs UpdateScrollRange.
    if (!HandleAllocated() || FInScroll)
        return;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        SetScrollPos(GetHandle(), SB_HORZ, FTopLeft.X, TRUE);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        SetScrollPos(GetHandle(), SB_VERT, FTopLeft.Y, TRUE);
}

void TCustomGrid::ScrollData(Integer oldLeft, Integer oldTop)
{
    if (!HandleAllocated())
        return;
    const AxisView h = HorzView();
    const AxisView v = VertView();
    // The pixels the content moves by: the sizes between the old and the new first cell, found
    // from the sparse sizes without walking the cells.
    auto shiftOf = [](const GridSizes& sizes, Integer from, Integer to, Integer lineWidth) -> Int64 {
        // Going forward shifts the content back, hence the minus: from row 3 to row 5 with rows of
        // 24 plus a line of 1 gives -50.
        return from < to ? -sizes.Span(from, to, lineWidth) : sizes.Span(to, from, lineWidth);
    };
    const Int64 dx = shiftOf(FColWidths, oldLeft, FTopLeft.X, h.LineWidth);
    const Int64 dy = shiftOf(FRowHeights, oldTop, FTopLeft.Y, v.LineWidth);
    // Rows scroll under the fixed rows, columns beside the fixed columns. A move by less than
    // the area keeps the pixels that stay on screen and repaints only the strip brought in.
    const TRect rowsArea{0, v.FixedExtent, h.Extent, v.Extent};
    const TRect colsArea{h.FixedExtent, 0, h.Extent, v.Extent};
    // Fixed rows and fixed columns each move along one axis only, so a diagonal move cannot be one
    // scroll and both areas are repainted. The corner where the fixed cells meet lies in neither
    // and stays.
    if (dx != 0 && dy != 0) {
        InvalidateRect(GetHandle(), &rowsArea, FALSE);
        InvalidateRect(GetHandle(), &colsArea, FALSE);
    } else if (dy != 0) {
        // A shift of the full height or more leaves no pixel to keep. Below that the distance fits
        // an int, and clipping to rowsArea keeps the moved rows off the fixed ones.
        if (dy >= rowsArea.Height() || -dy >= rowsArea.Height())
            InvalidateRect(GetHandle(), &rowsArea, FALSE);
        else
            ScrollWindowEx(GetHandle(), 0, int(dy), &rowsArea, &rowsArea, nullptr, nullptr, SW_INVALIDATE);
    } else if (dx != 0) {
        if (dx >= colsArea.Width() || -dx >= colsArea.Width())
            InvalidateRect(GetHandle(), &colsArea, FALSE);
        else
            ScrollWindowEx(GetHandle(), int(dx), 0, &colsArea, &colsArea, nullptr, nullptr, SW_INVALIDATE);
    }
}
