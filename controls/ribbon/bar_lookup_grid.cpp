/*
 * Draws the records of a data set as rows of text and lets the user pick one by mouse, keyboard or
 * scroll bar, either as a popup under a combo or as an ordinary child control. The data link
 * reports data set changes, which resolve the fields again or refresh the row state and repaint.
 * Input goes the other way: it moves the data set's current record, then has the combo show that
 * record's text. Releasing the mouse on a row of the popup takes the record's key into the combo
 * and closes the drop-down. The row count, link buffer size and window height depend on each
 * other, so resizing adjusts them together.
 */
#include "controls/ribbon/bar_lookup_grid.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/foundation/object_links.h"
#include "controls/bars/bar_painter.h"
#include "controls/ribbon/bar_drop_down_painter.h"
#include "controls/ribbon/bar_lookup_combo.h"
#include "platform/forms/data_source.h"
#include "platform/forms/fields.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_measure.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxBarPopupLookupLink)
IMPLEMENT_CLASS(TdxBarPopupLookupControl)

namespace
{
constexpr UINT_PTR kScrollTimerId = 1;
// Caps the height that SetRowCount asks for, not the count it stores: with 150 rows the window is
// made 100 rows high.
constexpr Integer kMaxShownRows = 100;
// Smallest width and height in pixels that the user can drag the window to, reported through
// WM_GETMINMAXINFO.
constexpr int kMinTrackSize = 100;
} // namespace

// The fields are resolved before the rows are refreshed, because the repaint that follows reads
// the field list. The owner is null while the grid is being destroyed.
void TdxBarPopupLookupLink::ActiveChanged()
{
    if (FOwner != nullptr) {
        FOwner->UpdateFields();
        FOwner->RefreshRows();
    }
}

// A layout change can replace the field objects, so the stored pointers are looked up again just
// as on activation.
void TdxBarPopupLookupLink::LayoutChanged()
{
    ActiveChanged();
}

void TdxBarPopupLookupLink::DataSetChanged()
{
    if (FOwner != nullptr)
        FOwner->RefreshRows();
}

// The scroll distance is ignored: the active row and the row count are read afresh and the whole
// window is repainted.
void TdxBarPopupLookupLink::DataSetScrolled(Integer)
{
    DataSetChanged();
}

// --- Grid -----------------------------------------------------------------------------------------

TdxBarPopupLookupControl::TdxBarPopupLookupControl(TdxBarLookupCombo* combo)
    : TCustomControl(nullptr), FDataLink(std::make_unique<TdxBarPopupLookupLink>(this)), FCombo(combo)
{
    // The grid sets and releases the mouse capture itself while tracking, so the control's
    // automatic capture is switched off.
    TControlStyle style = GetControlStyle();
    style.Exclude(csCaptureMouse);
    SetControlStyle(style);
    SetVisible(false);
    // The link buffers as many records as there are rows. SetRowCount and WM_SIZE keep the two
    // numbers equal later on.
    FDataLink->SetBufferCount(FRowCount);
}

TdxBarPopupLookupControl::~TdxBarPopupLookupControl()
{
    StopTracking();
    // The back reference goes first: detaching the data source can notify the link, whose handlers
    // would otherwise call into a grid that is being destroyed.
    FDataLink->FOwner = nullptr;
    FDataLink->SetDataSource(nullptr);
}

TDataSource* TdxBarPopupLookupControl::GetListSource() const
{
    return FDataLink->GetDataSource();
}

void TdxBarPopupLookupControl::SetListSource(TDataSource* value)
{
    FDataLink->SetDataSource(value);
}

void TdxBarPopupLookupControl::SetListField(const AnsiString& value)
{
    if (value == FListField)
        return;
    FListField = value;
    UpdateFields();
    RefreshRows();
}

// A negative index is ignored. One beyond the field list is stored, and UpdateFields then falls
// back to the first field.
void TdxBarPopupLookupControl::SetListFieldIndex(Integer value)
{
    if (value < 0 || value == FListFieldIndex)
        return;
    FListFieldIndex = value;
    UpdateFields();
    RefreshRows();
}

void TdxBarPopupLookupControl::UpdateFields()
{
    // Everything is cleared before the activity check, so a closed data set leaves no pointers to
    // its old fields behind.
    FField = nullptr;
    FFieldList.clear();
    FListActive = false;
    if (!FDataLink->GetActive())
        return;
    FDataLink->GetDataSet()->GetFieldList(FFieldList, FListField);
    if (FFieldList.empty())
        return;
    // With two list fields, index 1 gives the second one, while index 5 is out of range and gives
    // the first.
    FField = FListFieldIndex >= 0 && FListFieldIndex < Integer(FFieldList.size()) ? FFieldList[std::size_t(FListFieldIndex)]
                                                                                : FFieldList.front();
    FListActive = true;
}

// Measures the font on the screen's device context, so it also works before the grid has a window.
// The result is at least 1 because callers divide by it.
int TdxBarPopupLookupControl::RowHeight()
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The previous font goes back into the shared screen context before that is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return std::max<int>(metrics.tmHeight, 1);
}

// Height of the band that holds the grip and the close button. It is 0 unless the grid is a popup
// whose combo allows resizing, so height calculations can add it unconditionally.
int TdxBarPopupLookupControl::StripHeight()
{
    return IsPopup && FCombo != nullptr && FCombo->FAllowResizing ? GetDropDownNCHeight() : 0;
}

void TdxBarPopupLookupControl::SetRowCount(Integer n)
{
    n = std::max(n, 1);
    FRowCount = n;
    FDataLink->SetBufferCount(n);
    // The extra 2 pixels are the one-pixel frame at top and bottom: 7 rows of 13 pixels without a
    // strip give 93.
    SetHeight(StripHeight() + std::min(n, kMaxShownRows) * RowHeight() + 2);
}

// Copies the link's position and record count, which painting and hit testing use. Without a
// window only the copies are updated, and CreateWnd sets the scroll bar later.
void TdxBarPopupLookupControl::RefreshRows()
{
    FActiveRecord = FDataLink->GetActive() ? FDataLink->GetActiveRecord() : 0;
    FRecordCount = FDataLink->GetActive() ? FDataLink->GetRecordCount() : 0;
    // Asking for the handle would create the window, hence the check first.
    if (HandleAllocated()) {
        UpdateScrollBar();
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void TdxBarPopupLookupControl::UpdateScrollBar()
{
    TDataSet* dataSet = FDataLink->GetDataSet();
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    if (FDataLink->GetActive() && dataSet->IsSequenced()) {
        // The range is extended by a page less one so that the thumb can reach the last record:
        // 100 records and 7 rows give a maximum of 106, and 106 - 7 + 1 leaves 100 as the highest
        // position.
        info.nMin = 1;
        info.nMax = dataSet->GetRecordCount() + FRowCount - 1;
        info.nPage = UINT(FRowCount);
        info.nPos = std::max(dataSet->GetRecNo(), 1);
    } else {
        // Without record numbers the bar has just five positions: 0 at the start, 4 at the end and
        // 2 anywhere between. Scroll reads a thumb dropped on 1 or 3 as a page up or down.
        info.nMin = 0;
        info.nMax = 4;
        info.nPage = 0;
        info.nPos = dataSet == nullptr || !FDataLink->GetActive() || dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2;
    }
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void TdxBarPopupLookupControl::TextFollows()
{
    if (FCombo != nullptr)
        FCombo->ShowCurrentRecord();
}

// Makes the record in the given visible row current. Rows outside the loaded records are ignored,
// so a click in the empty area below the last one changes nothing.
void TdxBarPopupLookupControl::SelectRow(Integer row)
{
    if (!FDataLink->GetActive() || row < 0 || row >= FRecordCount)
        return;
    // The data set moves relative to its current record: with row 2 active, choosing row 5 moves
    // it by 3. The text follows even for a distance of 0, since the editor may show something
    // else.
    const Integer distance = row - FDataLink->GetActiveRecord();
    if (distance != 0)
        FDataLink->GetDataSet()->MoveBy(distance);
    TextFollows();
}

void TdxBarPopupLookupControl::Scroll(int code, int position)
{
    if (!FDataLink->GetActive())
        return;
    TDataSet* dataSet = FDataLink->GetDataSet();
    switch (code) {
    // Line steps count from the edge of the visible rows, not from the active one, so the view
    // shifts at once. With row 3 active this moves by -4, to the record just above the top row.
    case SB_LINEUP: dataSet->MoveBy(-FDataLink->GetActiveRecord() - 1); break;
    case SB_LINEDOWN: dataSet->MoveBy(FDataLink->GetRecordCount() - FDataLink->GetActiveRecord()); break;
    // A page keeps one row of the old view. With 7 records shown and row 2 active, page up moves
    // by -8, to six records above the top row, and page down by 10, to six below the bottom row.
    case SB_PAGEUP: dataSet->MoveBy(-FDataLink->GetActiveRecord() - FDataLink->GetRecordCount() + 1); break;
    case SB_PAGEDOWN:
        dataSet->MoveBy(FDataLink->GetRecordCount() - FDataLink->GetActiveRecord() + FDataLink->GetRecordCount() - 2);
        break;
    case SB_THUMBPOSITION:
        if (dataSet->IsSequenced()) {
            if (position <= 1)
                dataSet->First();
            else if (position > dataSet->GetRecordCount())
                dataSet->Last();
            else
                dataSet->SetRecNo(position);
        } else {
            // These are the five positions set up by UpdateScrollBar; dropping the thumb in the
            // middle leaves the record where it is.
            switch (position) {
            case 0: dataSet->First(); break;
            case 1: dataSet->MoveBy(-FDataLink->GetActiveRecord() - FDataLink->GetRecordCount() + 1); break;
            case 3: dataSet->MoveBy(FDataLink->GetRecordCount() - FDataLink->GetActiveRecord() + FDataLink->GetRecordCount() - 2); break;
            case 4: dataSet->Last(); break;
            default: break;
            }
        }
        break;
    case SB_TOP: dataSet->First(); break;
    case SB_BOTTOM: dataSet->Last(); break;
    // Other codes, such as those sent while the thumb is being dragged, do nothing, so the rows
    // move once the thumb is released.
    default: return;
    }
    TextFollows();
}

// Moves the current record for a navigation key and sets the key to 0 to mark it as handled. Other
// keys, and any key while the data set is closed, come back unchanged for the caller to pass on.
void TdxBarPopupLookupControl::KeyDownHandler(Word& key, TShiftState)
{
    if (!FDataLink->GetActive())
        return;
    TDataSet* dataSet = FDataLink->GetDataSet();
    switch (key) {
    // One row less than a page, so 7 rows move by 6 records, counted from the current record
    // rather than from the edge of the view.
    case VK_PRIOR: dataSet->MoveBy(-(FRowCount - 1)); break;
    case VK_NEXT: dataSet->MoveBy(FRowCount - 1); break;
    case VK_HOME: dataSet->First(); break;
    case VK_END: dataSet->Last(); break;
    case VK_LEFT:
    case VK_UP: dataSet->Prior(); break;
    case VK_RIGHT:
    case VK_DOWN: dataSet->Next(); break;
    default: return;
    }
    key = 0;
    TextFollows();
}

// Ends a drag. The flags are cleared before the capture is released, because releasing it sends
// WM_CAPTURECHANGED back to this window while this method is still running.
void TdxBarPopupLookupControl::StopTracking()
{
    FMouseTracking = false;
    if (FScrollTimer && HandleAllocated())
        KillTimer(Handle(), kScrollTimerId);
    FScrollTimer = false;
    if (HandleAllocated() && GetCapture() == Handle())
        ReleaseCapture();
}

// Moves one record per call while the mouse is dragged above or below the rows, then sets the
// timer for the next step. It runs both from mouse moves outside the client area and from
// WM_TIMER.
void TdxBarPopupLookupControl::TimerScroll()
{
    if (!FDataLink->GetActive())
        return;
    const int height = GetClientHeight();
    int distance = 0;
    Integer moved = 0;
    if (FLastMouseY < 0) {
        // The distance from the edge sets the timer period: y = -5 gives 5, and y equal to the
        // client height, the first pixel below, gives 1.
        distance = -FLastMouseY;
        moved = FDataLink->GetDataSet()->MoveBy(-1);
    } else if (FLastMouseY >= height) {
        distance = FLastMouseY - height + 1;
        moved = FDataLink->GetDataSet()->MoveBy(1);
    } else {
        if (FScrollTimer)
            KillTimer(Handle(), kScrollTimerId);
        FScrollTimer = false;
        return;
    }
    // At either end of the data nothing moves, so the editor's text is left alone, but the timer
    // keeps running until the mouse returns or the drag ends.
    if (moved != 0)
        TextFollows();
    // Setting a timer with the same id replaces the running one, so the period follows the mouse
    // without a KillTimer.
    SetTimer(Handle(), kScrollTimerId, UINT(AutoScrollPeriod(distance)), nullptr);
    FScrollTimer = true;
}

void TdxBarPopupLookupControl::GridMouseDown(int, int y, bool isDouble)
{
    if (!FDataLink->GetActive())
        return;
    const Integer row = y / RowHeight();
    // A double click counts only on the row that is already active; on another row it acts as a
    // plain press. No tracking starts here, so the button release that follows does not choose.
    if (isDouble && row == FActiveRecord) {
        if (OnRowDblClick)
            OnRowDblClick(this);
        return;
    }
    FMouseTracking = true;
    SetCapture(Handle());
    SelectRow(row);
}

void TdxBarPopupLookupControl::GridMouseMove(int, int y)
{
    if (!FMouseTracking)
        return;
    FLastMouseY = y;
    if (y >= 0 && y < GetClientHeight()) {
        SelectRow(y / RowHeight());
        if (FScrollTimer)
            KillTimer(Handle(), kScrollTimerId);
        FScrollTimer = false;
    } else {
        TimerScroll();
    }
}

// Completes a press that began on the rows. Only the popup chooses on release; as a child control
// the grid merely leaves the record selected.
void TdxBarPopupLookupControl::GridMouseUp(int x, int y)
{
    // Read first, because StopTracking clears the flag.
    const bool wasTracking = FMouseTracking;
    StopTracking();
    if (!wasTracking || !IsPopup || !FDataLink->GetActive())
        return;
    // Checked against the loaded records, not the client height: with 3 records of 13 pixels, a
    // release at y = 39 or below chooses nothing.
    if (x >= 0 && x < GetClientWidth() && y >= 0 && y < FRecordCount * RowHeight())
        Choose();
}

// Takes the current record as the combo's value, then closes the drop-down and the menus that lead
// to it.
void TdxBarPopupLookupControl::Choose()
{
    if (FCombo == nullptr)
        return;
    // The combo owns its drop-down grid, so a change handler that frees the combo can free this
    // object too. The code below therefore works through the local pointer and the guard, not
    // through members.
    TdxBarLookupCombo* combo = FCombo;
    TcxObjectLinkGuard comboAlive(combo);
    try {
        // Without a key field the old key value stays, but the change is still announced.
        if (combo->GetKeyFieldObject() != nullptr)
            combo->FKeyValue = combo->CurrentKeyValue();
        combo->KeyValueChanged();
        if (!comboAlive.Alive())
            return;
        // An item can have several links, each with its own control; the one that is dropped down
        // shows which bar the choice was made from.
        TdxBarLookupComboControl* control = nullptr;
        for (Integer i = 0; i < combo->GetLinkCount() && control == nullptr; ++i) {
            auto* candidate = dynamic_cast<TdxBarLookupComboControl*>(GetLinkControl(combo->GetLink(i)));
            if (candidate != nullptr && candidate->GetDroppedDown())
                control = candidate;
        }
        if (control != nullptr && control->GetLink() != nullptr) {
            TdxBarItemLink* origin = control->GetLink()->GetOriginLink();
            if (origin->GetLinks() != nullptr)
                origin->GetLinks()->BringToTopInRecentList(origin, true);
        }
        TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
        // The notifications above can have destroyed the bar, so it is checked before use.
        if (bar != nullptr && IsLiveBarControl(bar))
            bar->HideWithParentMenus();
        // Hiding the menus may already have closed the drop-down, so its state is asked again.
        if (comboAlive.Alive() && combo->GetDroppedDown())
            combo->CloseUp();
    } catch (const Exception&) {
        // A data set that fails while the choice is taken leaves the combo as it was.
    }
}

void TdxBarPopupLookupControl::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style |= WS_VSCROLL;
    if (IsPopup) {
        params.Style &= ~WS_CHILD;
        params.Style |= WS_POPUP;
        // Assigned rather than added, so the popup has none of the extended styles the base class
        // set.
        params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        params.WindowClass.style |= CS_SAVEBITS;
    } else {
        params.ExStyle |= WS_EX_CLIENTEDGE;
    }
}

void TdxBarPopupLookupControl::CreateWnd()
{
    TCustomControl::CreateWnd();
    if (IsPopup) {
        // Detached from the bar window it was made for, and drawn as focused while the keyboard
        // stays in the combo's editor.
        ::SetParent(Handle(), nullptr);
        CallWindowProc(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
    }
    UpdateScrollBar();
}

// Draws the popup's frame, grip and close button, and stores where the last two ended up. HitTest
// and the mouse handling compare those rectangles with screen points, so they depend on this
// having run. Returns false for a child grid, whose border is left to the system.
bool TdxBarPopupLookupControl::PaintNonClient()
{
    if (!IsPopup)
        return false;
    const bool sizeable = FCombo != nullptr && FCombo->FAllowResizing;
    TdxBarPainter* painter = DropDownPainter(FCombo);
    HDC dc = GetWindowDC(Handle());
    if (painter != nullptr) {
        TRect grip, close;
        painter->DrawDropDownWindowFrame(dc, Handle(), sizeable, FGripCorner, grip, close, FCloseButtonHot,
                                         FCloseButtonTracking);
        FGripRect = grip;
        FCloseButtonRect = close;
    } else {
        DrawDropDownNonClientFrame(dc, Handle(), sizeable, true, FGripCorner, FGripRect, FCloseButtonRect,
                                     FCloseButtonHot, FCloseButtonTracking);
    }
    ReleaseDC(Handle(), dc);
    return true;
}

// The grip answers with a sizing code, so Windows runs the resize itself. The close button answers
// as border, which makes a press on it arrive as WM_NCLBUTTONDOWN.
LRESULT TdxBarPopupLookupControl::HitTest(const TPoint& screen)
{
    if (PtInRect(FGripRect, screen))
        return GripCornerToHitTest(FGripCorner);
    if (PtInRect(FCloseButtonRect, screen))
        return HTBORDER;
    return HTNOWHERE;
}

void TdxBarPopupLookupControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    // Erasing is suppressed to avoid flicker, which obliges Paint to cover the whole client area.
    case WM_ERASEBKGND: message.Result = 1; return;
    // Keeps arrow keys and characters coming to the grid when it sits in a dialog, which would
    // otherwise use the arrows to move between controls.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_MOUSEACTIVATE:
        if (IsPopup) {
            // A click must not activate the popup, because the keyboard stays with the combo's
            // editor.
            message.Result = MA_NOACTIVATE;
            return;
        }
        break;
    case WM_GETMINMAXINFO: {
        TCustomControl::WndProc(message);
        if (auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam)) {
            info->ptMinTrackSize.X = kMinTrackSize;
            info->ptMinTrackSize.Y = kMinTrackSize;
        }
        return;
    }
    case WM_NCCALCSIZE:
        if (IsPopup) {
            // The scroll bar first, then the frame and the strip with the grip and close button.
            TCustomControl::WndProc(message);
            if (auto* r = reinterpret_cast<RECT*>(message.LParam)) {
                // A popup below the editor has its grip at the bottom, one above it at the top, so
                // the grip lies on the side away from the editor.
                if (FCombo != nullptr && FCombo->FAllowResizing)
                    FGripCorner = EditorCentreY <= r->Top ? gcBottomRight : gcTopRight;
                InflateRect(*r, -1, -1);
                // This undoes the sum in SetRowCount: a window from 200 to 305 with a strip of 12
                // shrinks to 201 to 304, then to 292, leaving 91 pixels for 7 rows of 13.
                if (const int strip = StripHeight(); strip > 0) {
                    if (FGripCorner == gcBottomRight || FGripCorner == gcBottomLeft)
                        r->Bottom -= strip;
                    else
                        r->Top += strip;
                }
            }
            return;
        }
        break;
    case WM_NCPAINT:
        if (IsPopup) {
            // The default painting comes first, as it would otherwise draw over the frame.
            TCustomControl::WndProc(message);
            PaintNonClient();
            return;
        }
        break;
    case WM_NCHITTEST:
        if (IsPopup) {
            const LRESULT hit = HitTest(LParamToPoint(message.LParam));
            if (hit != HTNOWHERE) {
                message.Result = hit;
                return;
            }
        }
        break;
    case WM_NCMOUSEMOVE:
        if (IsPopup) {
            // Repaints only when the pointer enters or leaves the button, not on each move.
            const bool hot = PtInRect(FCloseButtonRect, LParamToPoint(message.LParam));
            if (hot != FCloseButtonHot) {
                FCloseButtonHot = hot;
                PaintNonClient();
            }
        }
        break;
    case WM_NCLBUTTONDOWN:
        if (IsPopup && PtInRect(FCloseButtonRect, LParamToPoint(message.LParam))) {
            FCloseButtonTracking = true;
            FCloseButtonHot = true;
            // With the capture set, the release arrives as WM_LBUTTONUP even when it happens
            // outside the window.
            SetCapture(Handle());
            PaintNonClient();
            return;
        }
        break;
    case WM_SIZE: {
        TCustomControl::WndProc(message);
        // Only whole rows count, and at least one: 95 pixels with rows of 13 give 7. The link's
        // buffer is resized with the count so that it holds a record for each row.
        const Integer rows = std::max(GetClientHeight() / RowHeight(), 1);
        if (rows != FRowCount) {
            FRowCount = rows;
            FDataLink->SetBufferCount(rows);
            RefreshRows();
        }
        return;
    }
    case WM_WINDOWPOSCHANGING:
        if (IsPopup) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
            // Snaps a new height to whole rows before it takes effect. With rows of 13 and a strip
            // of 12, a requested 110 becomes 7 rows and 105 pixels.
            if (pos != nullptr && (pos->flags & SWP_NOSIZE) == 0) {
                RECT window{};
                GetWindowRect(Handle(), &window);
                const int rowHeight = RowHeight();
                const int strip = StripHeight();
                const int rows = std::max((pos->cy - strip - 2) / rowHeight, 1);
                const int height = strip + rows * rowHeight + 2;
                if ((pos->flags & SWP_NOMOVE) == 0 && pos->y < EditorCentreY)
                    pos->y += pos->cy - height;  // above the editor: the bottom stays
                else if ((pos->flags & SWP_NOMOVE) != 0 && window.Top < EditorCentreY) {
                    // The caller asked for a resize without a move, but a popup above the editor
                    // has to move to keep its bottom edge, so the flag is removed and the position
                    // filled in.
                    pos->flags &= ~SWP_NOMOVE;
                    pos->x = window.Left;
                    pos->y = window.Bottom - height;
                }
                // Set last, because the shift above needs the height that was asked for.
                pos->cy = height;
            }
        }
        break;
    case WM_VSCROLL: Scroll(LOWORD(message.WParam), static_cast<short>(HIWORD(message.WParam))); return;
    case WM_KEYDOWN: {
        Word key = Word(message.WParam);
        KeyDownHandler(key, KeyDataToShiftState(Longint(message.LParam)));
        if (key == 0)
            return;
        break;
    }
    case WM_TIMER:
        if (message.WParam == kScrollTimerId) {
            TimerScroll();
            return;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const TPoint p = LParamToPoint(message.LParam);
        GridMouseDown(p.X, p.Y, message.Msg == WM_LBUTTONDBLCLK);
        return;
    }
    case WM_MOUSEMOVE:
        // While the close button is held, the captured moves must not select rows.
        if (!FCloseButtonTracking) {
            const TPoint p = LParamToPoint(message.LParam);
            GridMouseMove(p.X, p.Y);
        }
        break;
    case WM_LBUTTONUP: {
        const TPoint p = LParamToPoint(message.LParam);
        if (FCloseButtonTracking) {
            FCloseButtonTracking = false;
            if (GetCapture() == Handle())
                ReleaseCapture();
            // The message gives client coordinates, while the button's rectangle is in screen
            // coordinates. The button acts only if the pointer is still on it, so dragging off it
            // cancels the press.
            POINT screen{p.X, p.Y};
            ::ClientToScreen(Handle(), &screen);
            if (PtInRect(FCloseButtonRect, TPoint{screen.X, screen.Y}) && FCombo != nullptr) {
                FCombo->CloseUp();
                for (Integer i = 0; i < FCombo->GetLinkCount(); ++i)
                    if (auto* control = dynamic_cast<TCustomdxBarComboControl*>(GetLinkControl(FCombo->GetLink(i))))
                        if (control->GetDroppedDown())
                            control->SetDroppedDown(false);
            }
            return;
        }
        GridMouseUp(p.X, p.Y);
        return;
    }
    // The capture is gone, whether released here or taken by another window, so a drag, a held
    // close button and the scroll timer all end.
    case WM_CAPTURECHANGED:
        FMouseTracking = false;
        FCloseButtonTracking = false;
        if (FScrollTimer && HandleAllocated())
            KillTimer(Handle(), kScrollTimerId);
        FScrollTimer = false;
        break;
    default: break;
    }
    TCustomControl::WndProc(message);
}

// Draws each loaded record by pointing the link at its buffer row, which makes the fields return
// that record's text without moving the data set.
void TdxBarPopupLookupControl::Paint()
{
    TCanvas* canvas = GetCanvas();
    const TRect client = GetClientRect();
    canvas->GetFont()->Assign(GetFont());
    if (!FDataLink->GetActive() || FFieldList.empty()) {
        canvas->GetBrush()->SetColor(Color);
        canvas->FillRect(client);
        return;
    }
    const int rowHeight = RowHeight();
    const int charWidth = canvas->TextWidth("0");
    // The link's own position has to be put back after the loop, since SelectRow and Scroll
    // calculate their moves from it.
    const Integer saved = FDataLink->GetActiveRecord();
    // The separators need another colour when the background is already the button colour, or they
    // would not show.
    const TColor lineColor = Color == clBtnFace ? clBtnShadow : clBtnFace;
    int bottom = client.Top;
    for (Integer row = 0; row < FRowCount && row < FRecordCount; ++row) {
        FDataLink->SetActiveRecord(row);
        const bool selected = row == FActiveRecord;
        const TRect line{client.Left, row * rowHeight, client.Right, (row + 1) * rowHeight};
        canvas->GetBrush()->SetColor(selected ? clHighlight : Color);
        canvas->GetFont()->SetColor(selected ? clHighlightText : GetFont()->GetColor());
        int left = client.Left;
        for (std::size_t i = 0; i < FFieldList.size(); ++i) {
            TField* field = FFieldList[i];
            const bool last = i + 1 == FFieldList.size();
            // A column is as wide as its display width in digits plus 4 pixels, so 10 characters
            // of 7 pixels take 74. The last column gets whatever is left.
            const int right = last ? client.Right : std::min<int>(left + field->GetDisplayWidth() * charWidth + 4, client.Right);
            const TRect cell{left, line.Top, right, line.Bottom};
            const AnsiString text = field->GetDisplayText();
            int x = left + 2;
            // The 3 pixels on the right keep the text clear of the separator, which is drawn in
            // the cell's last pixel column.
            if (field->GetAlignment() == taRightJustify)
                x = right - canvas->TextWidth(text) - 3;
            else if (field->GetAlignment() == taCenter)
                x = left + (cell.Width() - canvas->TextWidth(text)) / 2;
            canvas->TextRect(cell, x, line.Top, text);
            if (!last && right < client.Right) {
                canvas->GetPen()->SetColor(lineColor);
                canvas->MoveTo(right - 1, line.Top);
                canvas->LineTo(right - 1, line.Bottom);
            }
            left = right;
            if (left >= client.Right)
                break;
        }
        if (selected) {
            TRect focus = line;
            canvas->DrawFocusRect(focus);
        }
        bottom = line.Bottom;
    }
    FDataLink->SetActiveRecord(saved);
    // Fills the area below the last row, or the whole client area when there are no records, since
    // nothing has erased it.
    if (bottom < client.Bottom) {
        canvas->GetBrush()->SetColor(Color);
        canvas->FillRect({client.Left, bottom, client.Right, client.Bottom});
    }
}
