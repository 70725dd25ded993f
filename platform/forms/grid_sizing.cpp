/*
 * Turns mouse input on a grid into sizing, moving or selecting, and carries out the moving and
 * deleting of columns and rows. A left press picks the operation and keeps it in FGridState with
 * its starting values; pointer moves act on that state, and a release or a cancelled mode returns
 * it to gsNormal. Sizing and selecting take effect during the drag, but a column or row is moved
 * only on release. Deleting is built on moving: the cell goes to the end, then the count shrinks.
 */
#include "platform/forms/grids.h"

#include "platform/user/cursors.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
// How near a line the pointer must be to grab it for sizing.
constexpr Integer kSizingMargin = 2;

// The cell whose far border lies within kSizingMargin of pos on one axis, or -1. The walk covers
// only the cells on screen.
Integer BorderAt(const GridSizes& sizes, Integer fixed, Integer first, Integer lineWidth, Integer extent, Integer pos,
                 Integer& borderPos)
{
    // edge is where the next cell starts on screen. With 64 pixel columns and a line width of 1,
    // the first line is at 64 and the second at 129, so positions 62 to 66 grab column 0. Where
    // two borders lie close together, the one checked first wins.
    Integer edge = 0;
    auto check = [&](Integer i) {
        edge += sizes.Size(i);
        const Integer line = edge + lineWidth / 2;
        edge += lineWidth;
        if (pos >= line - kSizingMargin && pos <= line + kSizingMargin) {
            borderPos = line;
            return true;
        }
        return false;
    };
    for (Integer i = 0; i < fixed && edge < extent; ++i)
        if (check(i))
            return i;
    // edge carries on from the fixed cells, so cells scrolled out between them and first take up
    // no room.
    for (Integer i = first; i < sizes.Count() && edge < extent; ++i)
        if (check(i))
            return i;
    return -1;
}
}  // namespace

// Columns are tried first, so in the corner a row border is found only if no column border
// matches. The output values count only when a sizing state is returned; a miss can leave index at
// -1.
TGridState TCustomGrid::CalcSizingState(Integer x, Integer y, Integer& index, Integer& sizingPos, Integer& fixedEdge)
{
    const AxisView h = HorzView();
    const AxisView v = VertView();
    // Columns are sized on the header rows, rows on the header columns.
    if (FOptions.Contains(goColSizing) && y >= 0 && y < v.FixedExtent) {
        index = BorderAt(FColWidths, h.Fixed, h.First, h.LineWidth, h.Extent, x, sizingPos);
        if (index >= 0) {
            fixedEdge = h.FixedExtent;
            return gsColSizing;
        }
    }
    if (FOptions.Contains(goRowSizing) && x >= 0 && x < h.FixedExtent) {
        index = BorderAt(FRowHeights, v.Fixed, v.First, v.LineWidth, v.Extent, y, sizingPos);
        if (index >= 0) {
            fixedEdge = v.FixedExtent;
            return gsRowSizing;
        }
    }
    return gsNormal;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (!ComponentState().Contains(csDesigning) && CanFocus() && !IsActiveControl())
        SetFocus();
    if (button == mbLeft && shift.Contains(ssDouble)) {
        DblClick();
    } else if (button == mbLeft) {
        Integer index = 0;
        Integer sizingPos = 0;
        Integer fixedEdge = 0;
        const TGridState sizing = CalcSizingState(x, y, index, sizingPos, fixedEdge);
        if (sizing != gsNormal) {
            HideEditor();
            FGridState = sizing;
            FSizingIndex = index;
            // The pointer's own position is kept, not the line's, so a press slightly off the line
            // does not make the size jump: a column 64 wide, pressed at 66 and dragged to 80,
            // becomes 64 + 80 - 66 = 78.
            FSizingPos = sizing == gsColSizing ? x : y;
            FSizingStart = sizing == gsColSizing ? GetColWidths(index) : GetRowHeights(index);
        } else {
            const TGridCoord cell = MouseCoord(x, y);
            if (cell.X >= 0) {
                const bool fixedRow = cell.Y < FFixedRows;
                const bool fixedCol = cell.X < FFixedCols;
                if (fixedRow && !fixedCol && FOptions.Contains(goColMoving)) {
                    HideEditor();
                    FGridState = gsColMoving;
                    FMoveIndex = FMovePos = cell.X;
                } else if (fixedCol && !fixedRow && FOptions.Contains(goRowMoving)) {
                    HideEditor();
                    FGridState = gsRowMoving;
                    FMoveIndex = FMovePos = cell.Y;
                } else if (!fixedRow && !fixedCol) {
                    const TGridCoord before = FCurrent;
                    const bool extend = shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
                    // A second press on the current cell of an editing grid opens the editor.
                    if (!extend && FOptions.Contains(goEditing) && cell == FCurrent && FCurrent == FAnchor) {
                        ShowEditor();
                    } else {
                        MoveColRow(cell.X, cell.Y, !extend, true);
                        if (FOptions.Contains(goRangeSelect))
                            FGridState = gsSelecting;
                    }
                    // Moving to another cell clicks; a press on the cell already current changes
                    // nothing, yet is a click all the same (a check cell toggles on every press).
                    if (FCurrent == before)
                        Click();
                }
            }
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, Integer x, Integer y)
{
    switch (FGridState) {
    case gsSelecting: {
        const TGridCoord cell = MouseCoord(x, y);
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows)
            MoveColRow(cell.X, cell.Y, false, true);
        break;
    }
    case gsColSizing:
        // Worked out from the size at the press, not from the previous move; a drag past the
        // cell's start stops at 0.
        SetColWidths(FSizingIndex, std::max<Integer>(0, FSizingStart + x - FSizingPos));
        break;
    case gsRowSizing:
        SetRowHeights(FSizingIndex, std::max<Integer>(0, FSizingStart + y - FSizingPos));
        break;
    case gsColMoving: {
        const TGridCoord cell = MouseCoord(x, y);
        // Over a header or past the last column the previous target stays, so a release there
        // still moves the column to it.
        if (cell.X >= FFixedCols)
            FMovePos = cell.X;
        break;
    }
    case gsRowMoving: {
        const TGridCoord cell = MouseCoord(x, y);
        if (cell.Y >= FFixedRows)
            FMovePos = cell.Y;
        break;
    }
    case gsNormal:
        break;
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    const TGridState state = FGridState;
    // Reset before the move, so that ColumnMoved and RowMoved overrides find the grid in gsNormal.
    FGridState = gsNormal;
    if (state == gsColMoving && FMovePos != FMoveIndex)
        MoveColumn(FMoveIndex, FMovePos);
    else if (state == gsRowMoving && FMovePos != FMoveIndex)
        MoveRow(FMoveIndex, FMovePos);
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomGrid::WMCancelMode(TWMCancelMode& message)
{
    TCustomControl::WMCancelMode(message);
    // With the state gone, a later release moves nothing. A size already dragged stays, since
    // MouseMove applied it at once.
    FGridState = gsNormal;
}

void TCustomGrid::WMSetCursor(TWMSetCursor& message)
{
    if (message.CursorWnd == FHandle && message.HitTest == HTCLIENT) {
        TGridState state = FGridState;
        // During a drag the state alone decides, so the sizing cursor stays even when the pointer
        // leaves the border. Otherwise the border under the pointer is looked up.
        if (state == gsNormal) {
            POINT screen{};
            GetCursorPos(&screen);
            const TPoint client = ScreenToClient(screen);
            Integer index = 0;
            Integer pos = 0;
            Integer edge = 0;
            state = CalcSizingState(client.X, client.Y, index, pos, edge);
        }
        if (state == gsColSizing || state == gsRowSizing) {
            ::SetCursor(CursorHandleOf(state == gsColSizing ? crHSplit : crVSplit));
            message.Result = 1;
            return;
        }
    }
    TCustomControl::WMSetCursor(message);
}

namespace
{
// Where an index lands when the cell at fromIndex is taken out and put in at toIndex.
Integer MovedIndex(Integer index, Integer fromIndex, Integer toIndex)
{
    // Moving 2 to 5 pulls 3, 4 and 5 back to 2, 3 and 4; moving 5 to 2 pushes 2, 3 and 4 on to 3,
    // 4 and 5. Indexes outside that span stay as they are.
    if (index == fromIndex)
        return toIndex;
    if (fromIndex < toIndex && index > fromIndex && index <= toIndex)
        return index - 1;
    if (fromIndex > toIndex && index >= toIndex && index < fromIndex)
        return index + 1;
    return index;
}
}  // namespace

void TCustomGrid::MoveColumn(Integer fromIndex, Integer toIndex)
{
    if (fromIndex == toIndex)
        return;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= GetColCount() || toIndex >= GetColCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    // The editor is hidden while the current cell still has its old index; the sizes, current cell
    // and anchor then change together, so ColumnMoved runs with the grid already in its new order.
    HideEditor();
    FColWidths.Move(fromIndex, toIndex);
    FCurrent.X = MovedIndex(FCurrent.X, fromIndex, toIndex);
    FAnchor.X = MovedIndex(FAnchor.X, fromIndex, toIndex);
    ClampPosition();
    ColumnMoved(fromIndex, toIndex);
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::MoveRow(Integer fromIndex, Integer toIndex)
{
    if (fromIndex == toIndex)
        return;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= GetRowCount() || toIndex >= GetRowCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    HideEditor();
    FRowHeights.Move(fromIndex, toIndex);
    FCurrent.Y = MovedIndex(FCurrent.Y, fromIndex, toIndex);
    FAnchor.Y = MovedIndex(FAnchor.Y, fromIndex, toIndex);
    ClampPosition();
    RowMoved(fromIndex, toIndex);
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

// With 5 columns, deleting 2 moves it to 4, turns 3 and 4 into 2 and 3, and cuts the count to 4.
// The other columns thus keep their own widths.
void TCustomGrid::DeleteColumn(Integer col)
{
    if (col < 0 || col >= GetColCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    MoveColumn(col, GetColCount() - 1);
    SetColCount(GetColCount() - 1);
}

// The last row needs no shifting: MoveRow returns at once for equal indexes, and only the count
// drops.
void TCustomGrid::DeleteRow(Integer row)
{
    if (row < 0 || row >= GetRowCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    MoveRow(row, GetRowCount() - 1);
    SetRowCount(GetRowCount() - 1);
}
