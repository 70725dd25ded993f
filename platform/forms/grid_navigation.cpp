/*
 * Moves the current cell, the selection and the scroll position of a grid in answer to keys,
 * scroll bars, the mouse wheel and property setters. Cell moves go through MoveColRow, except that
 * SetSelection writes the selection corners directly; scrolling goes through MoveTopLeft, which
 * MoveColRow calls to bring the new cell into view. Both clamp their arguments, so callers may
 * pass positions outside the grid. FAnchor and FCurrent are opposite corners of the selection, and
 * FTopLeft is the first scrolled cell shown.
 */
#include "platform/forms/grids.h"

#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
// When high is below low, low wins: Clamp(5, 1, 0) gives 1.
Integer Clamp(Integer value, Integer low, Integer high)
{
    return std::max(low, std::min(value, high));
}

// The first cell that shows target as the last full cell of the client area (or the first, when
// it does not fit at all).
Integer FirstShowingLast(const GridSizes& sizes, Integer fixed, Integer fixedExtent, Integer lineWidth, Integer extent,
                         Integer target)
{
    Integer pos = fixedExtent;
    Integer i = target;
    while (i >= fixed && pos + sizes.Size(i) <= extent) {
        pos += sizes.Size(i) + lineWidth;
        --i;
    }
    return std::min(i + 1, target);
}
}  // namespace

TGridRect TCustomGrid::GetSelection() const
{
    TGridRect rect{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
                   std::max(FAnchor.Y, FCurrent.Y)};
    // Row selection widens the result to all scrolled columns but leaves FAnchor.X and FCurrent.X
    // as they are.
    if (FOptions.Contains(goRowSelect)) {
        rect.Left = FFixedCols;
        rect.Right = GetColCount() - 1;
    }
    return rect;
}

void TCustomGrid::SetSelection(const TGridRect& value)
{
    // The old rectangle must be read before the corners change, or its cells would not be
    // repainted. Unlike MoveColRow, this neither asks SelectCell nor scrolls nor calls Click.
    const TGridRect old = GetSelection();
    FAnchor = TGridCoord{Clamp(value.Left, FFixedCols, GetColCount() - 1), Clamp(value.Top, FFixedRows, GetRowCount() - 1)};
    FCurrent = TGridCoord{Clamp(value.Right, FFixedCols, GetColCount() - 1),
                          Clamp(value.Bottom, FFixedRows, GetRowCount() - 1)};
    InvalidateGridRect(old);
    InvalidateGridRect(GetSelection());
}

void TCustomGrid::SetCol(Integer value)
{
    if (value != FCurrent.X)
        FocusCell(value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(Integer value)
{
    if (value != FCurrent.Y)
        FocusCell(FCurrent.X, value, true);
}

void TCustomGrid::SetLeftCol(Integer value)
{
    MoveTopLeft(value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(Integer value)
{
    MoveTopLeft(FTopLeft.X, value);
}

void TCustomGrid::FocusCell(Integer col, Integer row, bool moveAnchor)
{
    MoveColRow(col, row, moveAnchor, true);
}

void TCustomGrid::MoveColRow(Integer col, Integer row, bool moveAnchor, bool show)
{
    // With no cell outside the fixed ones there is nowhere to go, and Clamp would return an index
    // past the end.
    if (GetColCount() <= FFixedCols || GetRowCount() <= FFixedRows)
        return;
    col = Clamp(col, FFixedCols, GetColCount() - 1);
    row = Clamp(row, FFixedRows, GetRowCount() - 1);
    const bool cellChanges = col != FCurrent.X || row != FCurrent.Y;
    // SelectCell can refuse the move, and nothing has changed at that point. It is not asked when
    // the cell stays the same, though the call may still scroll or collapse the range.
    if (cellChanges && !SelectCell(col, row))
        return;
    // Runs while FCurrent still names the cell being left.
    if (cellChanges)
        UpdateText();
    const TGridRect oldSelection = GetSelection();
    const TGridCoord oldCurrent = FCurrent;
    FCurrent = TGridCoord{col, row};
    // Without goRangeSelect the anchor follows the current cell whatever the caller asked, so the
    // selection cannot span several rows.
    if (moveAnchor || !FOptions.Contains(goRangeSelect))
        FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect) && !FOptions.Contains(goRangeSelect))
        FAnchor.Y = FCurrent.Y;
    if (show) {
        const AxisView h = HorzView();
        const AxisView v = VertView();
        Integer left = FTopLeft.X;
        Integer top = FTopLeft.Y;
        // A selected row spans all scrolled columns, so a row selection keeps its horizontal
        // position. Otherwise the view shifts only when the column is left of it or not fully
        // shown on the right.
        if (!FOptions.Contains(goRowSelect)) {
            if (col < left)
                left = col;
            else if (col >= left + FullVisibleCount(h))
                left = FirstShowingLast(FColWidths, h.Fixed, h.FixedExtent, h.LineWidth, h.Extent, col);
        }
        if (row < top)
            top = row;
        else if (row >= top + FullVisibleCount(v))
            top = FirstShowingLast(FRowHeights, v.Fixed, v.FixedExtent, v.LineWidth, v.Extent, row);
        MoveTopLeft(left, top);
    }
    const TGridRect newSelection = GetSelection();
    // The current cell is compared too, because under goRowSelect a move from column 2 to 3 in one
    // row leaves the selection rectangle the same.
    if (!(oldSelection == newSelection) || !(oldCurrent == FCurrent)) {
        // Only what changed is repainted: the old and new selection and the two focus cells.
        InvalidateGridRect(oldSelection);
        InvalidateGridRect(newSelection);
        InvalidateCell(oldCurrent.X, oldCurrent.Y);
        InvalidateCell(FCurrent.X, FCurrent.Y);
    }
    if (cellChanges) {
        UpdateEdit();
        Click();
    }
}

void TCustomGrid::MoveTopLeft(Integer left, Integer top)
{
    // Limits the position to between the first scrolled cell and MaxFirst. An unchanged position
    // returns early, so TopLeftChanged is called only after a real scroll. FTopLeft already holds
    // the new position when ScrollData receives the old one.
    const AxisView h = HorzView();
    const AxisView v = VertView();
    left = Clamp(left, FFixedCols, MaxFirst(h));
    top = Clamp(top, FFixedRows, MaxFirst(v));
    if (left == FTopLeft.X && top == FTopLeft.Y)
        return;
    const TGridCoord old = FTopLeft;
    FTopLeft = TGridCoord{left, top};
    ScrollData(old.X, old.Y);
    UpdateScrollPos();
    UpdateEdit();
    TopLeftChanged();
}

// --- Keys -------------------------------------------------------------------------------------

void TCustomGrid::KeyDown(Word& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // A key of 0 means the inherited handler has consumed it; a key that CanGridAcceptKey refuses
    // is consumed here in the same way.
    if (key == 0)
        return;
    if (!CanGridAcceptKey(key, shift)) {
        key = 0;
        return;
    }
    const bool ctrl = shift.Contains(ssCtrl);
    const bool rowSelect = FOptions.Contains(goRowSelect);
    const Integer page = std::max<Integer>(1, GetVisibleRowCount());
    const Integer lastCol = GetColCount() - 1;
    const Integer lastRow = GetRowCount() - 1;
    // The switch edits these two copies, which may run out of range; the calls at the end clamp
    // them.
    TGridCoord cell = FCurrent;
    TGridCoord topLeft = FTopLeft;
    bool moves = true;
    switch (key) {
    case VK_UP:
        // Ctrl scrolls without moving the cell, but the final MoveColRow still shows the current
        // cell, so Ctrl+Down has no lasting effect once the current row is the top one.
        if (ctrl)
            --topLeft.Y;
        else
            --cell.Y;
        break;
    case VK_DOWN:
        if (ctrl)
            ++topLeft.Y;
        else
            ++cell.Y;
        break;
    case VK_LEFT:
        if (ctrl || rowSelect)
            --topLeft.X;
        else
            --cell.X;
        break;
    case VK_RIGHT:
        if (ctrl || rowSelect)
            ++topLeft.X;
        else
            ++cell.X;
        break;
    case VK_PRIOR:
        if (ctrl) {
            cell.Y = FTopLeft.Y;
        } else {
            // Moving the cell and the view by the same page keeps the cell at its place on screen
            // until a clamp steps in. For Page Down with page 10, top row 1 and current row 4
            // become 11 and 14.
            cell.Y -= page;
            topLeft.Y -= page;
        }
        break;
    case VK_NEXT:
        if (ctrl) {
            cell.Y = FTopLeft.Y + page - 1;
        } else {
            cell.Y += page;
            topLeft.Y += page;
        }
        break;
    case VK_HOME:
        // Home and End go along the row, along the rows under goRowSelect, or to the corner cell
        // with Ctrl.
        if (ctrl || rowSelect)
            cell.Y = FFixedRows;
        if (ctrl || !rowSelect)
            cell.X = FFixedCols;
        break;
    case VK_END:
        if (ctrl || rowSelect)
            cell.Y = lastRow;
        if (ctrl || !rowSelect)
            cell.X = lastCol;
        break;
    case VK_TAB:
        if (!FOptions.Contains(goTabs) || shift.Contains(ssAlt)) {
            moves = false;
            break;
        }
        // Tab runs along the row and wraps to the next one; Shift+Tab goes back.
        if (shift.Contains(ssShift)) {
            if (cell.X > FFixedCols) {
                --cell.X;
            } else if (cell.Y > FFixedRows) {
                cell.X = lastCol;
                --cell.Y;
            }
        } else {
            if (cell.X < lastCol) {
                ++cell.X;
            } else if (cell.Y < lastRow) {
                cell.X = FFixedCols;
                ++cell.Y;
            }
        }
        // Shift only chose the direction here; left in, it would extend the range below. At the
        // last or first cell nothing moves, yet the key is still consumed.
        shift.Exclude(ssShift);
        break;
    case VK_ESCAPE:
        moves = false;
        // Escape is consumed only when it cancels a visible editor; otherwise the key keeps its
        // value for the caller.
        if (FInplaceEdit != nullptr && FInplaceEdit->IsShown()) {
            CancelEdit();
            key = 0;
        }
        break;
    case VK_F2:
        moves = false;
        if (FOptions.Contains(goEditing))
            SetEditorMode(true);
        break;
    default:
        moves = false;
        break;
    }
    if (!moves)
        return;
    const bool extend = shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
    // The view scrolls first, so it stays scrolled even if SelectCell then refuses the new cell.
    if (!(topLeft == FTopLeft))
        MoveTopLeft(topLeft.X, topLeft.Y);
    MoveColRow(cell.X, cell.Y, !extend, true);
    key = 0;
}

void TCustomGrid::KeyPress(char& key)
{
    TCustomControl::KeyPress(key);
    if (key == 0 || !FOptions.Contains(goEditing))
        return;
    // Enter toggles the editor, and is consumed even when the editor is always shown.
    if (key == '\r') {
        if (!FOptions.Contains(goAlwaysShowEditor)) {
            if (FEditorMode)
                HideEditor();
            else
                ShowEditor();
        }
        key = 0;
    } else if (static_cast<unsigned char>(key) >= 32 && CanEditAcceptKey(key)) {
        ShowEditorChar(key);
        key = 0;
    }
}

void TCustomGrid::WMGetDlgCode(TWMGetDlgCode& message)
{
    // Asks the dialog manager to leave the arrow keys to the grid. Without goTabs, Tab goes on
    // moving the focus between controls.
    message.Result = DLGC_WANTARROWS;
    if (FOptions.Contains(goTabs))
        message.Result |= DLGC_WANTTAB;
    if (FOptions.Contains(goEditing))
        message.Result |= DLGC_WANTCHARS;
}

// --- Scrolling --------------------------------------------------------------------------------

void TCustomGrid::HandleScroll(bool vertical, TWMScroll& message)
{
    if (!HandleAllocated())
        return;
    const Integer page = std::max<Integer>(1, vertical ? GetVisibleRowCount() : GetVisibleColCount());
    const Integer current = vertical ? FTopLeft.Y : FTopLeft.X;
    // Targets may lie outside the grid, such as 0 or the full count; MoveTopLeft brings them into
    // range.
    Integer target = current;
    switch (message.ScrollCode) {
    case SB_LINEUP:
        target = current - 1;
        break;
    case SB_LINEDOWN:
        target = current + 1;
        break;
    case SB_PAGEUP:
        target = current - page;
        break;
    case SB_PAGEDOWN:
        target = current + page;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = vertical ? GetRowCount() : GetColCount();
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Following the thumb as it moves is an option; the final position always counts. The
        // message carries only 16 bits of it, so the 32-bit position comes from the bar.
        if (message.ScrollCode == SB_THUMBTRACK && !FOptions.Contains(goThumbTracking))
            return;
        // A 16-bit position from a message someone built stands as it is; the bar's own
        // 32-bit track position is taken when it agrees in the low bits.
        target = Word(message.Pos);
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(GetHandle(), vertical ? SB_VERT : SB_HORZ, &info) &&
            Word(info.nTrackPos) == Word(message.Pos))
            target = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    if (vertical)
        MoveTopLeft(FTopLeft.X, target);
    else
        MoveTopLeft(target, FTopLeft.Y);
    message.Result = 0;
}

void TCustomGrid::WMVScroll(TWMScroll& message)
{
    HandleScroll(true, message);
}

void TCustomGrid::WMHScroll(TWMScroll& message)
{
    HandleScroll(false, message);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    if (TCustomControl::DoMouseWheelDown(shift, mousePos))
        return true;
    // The wheel moves the current cell by one row rather than the view, and collapses a range, as
    // the anchor moves along. The result is true even at the last row.
    MoveColRow(FCurrent.X, FCurrent.Y + 1, true, true);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    if (TCustomControl::DoMouseWheelUp(shift, mousePos))
        return true;
    MoveColRow(FCurrent.X, FCurrent.Y - 1, true, true);
    return true;
}

// --- Focus ------------------------------------------------------------------------------------

void TCustomGrid::WMSetFocus(TWMSetFocus& message)
{
    TWinControl::WMSetFocus(message);
    // An editor in use takes the focus over at once, so the grid skips its own repaint.
    if (FInplaceEdit != nullptr && FInplaceEdit->IsShown() && FEditorMode) {
        ::SetFocus(FInplaceEdit->GetHandle());
        return;
    }
    InvalidateGridRect(GetSelection());
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::WMKillFocus(TWMKillFocus& message)
{
    TWinControl::WMKillFocus(message);
    // Paint shows the focused cell differently, so losing the focus needs the same repaint as
    // gaining it.
    InvalidateGridRect(GetSelection());
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::DoExit()
{
    TCustomControl::DoExit();
    if (!FOptions.Contains(goAlwaysShowEditor))
        HideEditor();
}

bool TCustomGrid::IsActiveControl()
{
    if (!HandleAllocated())
        return false;
    // The grid counts as active while its in-place editor has the focus, since that editor is a
    // window of its own.
    const HWND focus = ::GetFocus();
    return focus == GetHandle() || (FInplaceEdit != nullptr && FInplaceEdit->HandleAllocated() &&
                                    focus == FInplaceEdit->GetHandle());
}
