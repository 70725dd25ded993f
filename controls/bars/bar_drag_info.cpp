/*
 * Runs the mouse drag of a bar command, or of its link on a bar or menu, from the press to the
 * drop. DoDragItem builds the drag object on its stack, and StartDrag and DragLoop then take the
 * mouse capture and pump messages until release, Escape or loss of the capture. Each mouse move
 * looks up the window and link under the pointer, derives a dragging state from them and lets
 * RefreshView set the cursor and the drop mark. The release acts on the state the last move or
 * Ctrl key left. EndDrag has to follow on every way out, because it restores the cursor and drops
 * the references to windows and links.
 */
#include "controls/bars/bar_drag_info.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// The list is built on the first call and shared by all managers. Its callbacks may be unset, so
// MouseMoveTo tests each one before calling it.
TdxBarDragCategoryList& BarDragCategoryList()
{
    static TdxBarDragCategoryList list;
    return list;
}

namespace {

// A nudge of this many pixels or fewer in place changes nothing.
constexpr int kInPlaceTolerance = 3;

// The static cast holds because both object links of the drag are made from TCustomdxBarControl
// pointers, in SetDragOver and ShowDragLine.
TCustomdxBarControl* WindowOfLink(TObject* ref)
{
    return static_cast<TCustomdxBarControl*>(ref);
}

}  // namespace

TdxBarDragInfo::TdxBarDragInfo(TdxBarManager* manager) : FManager(manager) {}

TdxBarDragInfo::~TdxBarDragInfo()
{
    RemoveObjectLink(FOverWindow);
    RemoveObjectLink(FLineWindow);
}

TCustomdxBarControl* TdxBarDragInfo::GetDragOverBarControl() const
{
    return FOverWindow != nullptr ? WindowOfLink(FOverWindow->Ref) : nullptr;
}

TCustomdxBarControl* TdxBarDragInfo::GetDragLineBarControl() const
{
    return FLineWindow != nullptr ? WindowOfLink(FLineWindow->Ref) : nullptr;
}

// --- Start and end -------------------------------------------------------------------------------

void TdxBarDragInfo::StartDrag(TdxBarItem* item, TdxBarItemLink* link, const TPoint* origin)
{
    // A null link means that a bare command is dragged: IsCopy then reports a copy, and
    // RemoveDraggedLink finds nothing to delete.
    FItem = item;
    FLink = link;
    POINT cursor;
    GetCursorPos(&cursor);
    FLastPoint = {cursor.X, cursor.Y};
    if (TCustomdxBarControl* window = link != nullptr ? link->GetBarControl() : nullptr;
        window != nullptr && window->HandleAllocated()) {
        // The grab point is kept relative to the item, along the bar and across it. Pressing at
        // client x 130 on an item whose Left is 100 stores 30, and DropInPlace later measures the
        // nudge from that.
        const TPoint p = ClientPointOf(window, origin != nullptr ? *origin : FLastPoint);
        FDownPoint = {p.X - link->GetItemRect().Left, p.Y - link->GetItemRect().Top};
    }
    FDefaultCursor = Screen()->GetCursor();
    // The capture goes to the manager's form, which stays for the whole drag.
    TWinControl* owner = FManager != nullptr ? FManager->GetOwnerControl() : nullptr;
    // Without an allocated owner window there is no capture, and DragLoop then handles the
    // starting point but never enters its message loop.
    FCaptureWnd = owner != nullptr && owner->HandleAllocated() ? owner->Handle() : nullptr;
    if (FCaptureWnd != nullptr)
        SetCapture(FCaptureWnd);
}

// A modal loop that lives as long as the capture window holds the capture. If another window takes
// the capture, the loop ends without a drop. The controller's mouse loop flag is cleared on the
// normal and on the exceptional way out.
void TdxBarDragInfo::DragLoop()
{
    TdxBarDesignController* controller = GetBarDesignController();
    controller->SetMouseLoop(true);
    MSG msg{};
    try {
        // The state the drag starts in: the release may follow at once.
        MouseMoveTo(FLastPoint);
        while (FCaptureWnd != nullptr && GetCapture() == FCaptureWnd) {
            // GetMessage returns 0 for WM_QUIT and -1 for an error. The quit message is posted
            // again so that the outer message loop also sees it and the application can end.
            const BOOL got = GetMessage(&msg, nullptr, 0, 0);
            if (got <= 0) {
                if (got == 0)
                    PostQuitMessage(int(msg.wParam));
                break;
            }
            // Keyboard messages are consumed here, so no control receives typing during the drag.
            // Ctrl switches between copy and move at once, without waiting for the next mouse
            // move.
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                if (msg.wParam == VK_CONTROL && CanDrop())
                    SetDraggingState(dsCopy);
                else if (msg.wParam == VK_ESCAPE) {
                    FEscaped = true;
                    break;
                }
                continue;
            }
            if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
                if (msg.wParam == VK_CONTROL && CanDrop())
                    SetDraggingState(dsMove);
                continue;
            }
            if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                continue;
            if (msg.message == WM_MOUSEMOVE) {
                // The captured messages carry client coordinates of the capture window, which turn
                // negative left of it or above it. The macros keep the sign, which LOWORD and
                // HIWORD would lose.
                POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                if (msg.hwnd != nullptr)
                    ClientToScreen(msg.hwnd, &p);
                MouseMoveTo({p.X, p.Y});
                continue;
            }
            if (msg.message == WM_LBUTTONUP) {
                POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                if (msg.hwnd != nullptr)
                    ClientToScreen(msg.hwnd, &p);
                // The release updates only the point, which DropInPlace measures from. Target and
                // state stay as the last mouse move or Ctrl key left them.
                FLastPoint = {p.X, p.Y};
                Drop();
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } catch (...) {
        controller->SetMouseLoop(false);
        throw;
    }
    controller->SetMouseLoop(false);
}

void TdxBarDragInfo::EndDrag()
{
    // The capture is released only while it is still the drag's own, since another window may have
    // taken it in the meantime.
    if (FCaptureWnd != nullptr && GetCapture() == FCaptureWnd)
        ReleaseCapture();
    // The mark has to go before FLineWindow is dropped below, because erasing it needs the window
    // it was drawn in.
    HideDragLine();
    FState = dsNoDrag;
    Screen()->SetCursor(TCursor(FDefaultCursor));
    if (AuxiliaryWindow != nullptr) {
        DestroyWindow(AuxiliaryWindow);
        AuxiliaryWindow = nullptr;
    }
    // After a move or a removal FLink is already null, so the deleted link is not touched here.
    if (TdxBarItemControl* control = FLink != nullptr ? FLink->GetControl() : nullptr)
        RepaintItemControl(control);
    FItem = nullptr;
    FLink = nullptr;
    RemoveObjectLink(FOverWindow);
    FOverWindow = nullptr;
    FOverLink = nullptr;
    RemoveObjectLink(FLineWindow);
    FLineWindow = nullptr;
}

// --- Decisions -----------------------------------------------------------------------------------

bool TdxBarDragInfo::CanDrop() const
{
    // A drop needs a link to aim at, or a window whose list shows no links at all. The second case
    // is what lets an empty bar take its first command.
    if (FOverLink != nullptr)
        return true;
    TCustomdxBarControl* window = GetDragOverBarControl();
    return window != nullptr && window->GetItemLinks() != nullptr && window->GetItemLinks()->GetShownLinkCount() == 0;
}

bool TdxBarDragInfo::IsCopy() const
{
    // The high bit of GetKeyState tells that the key is down. A command dragged without a link has
    // no old place to leave, so it can only be copied.
    return FLink == nullptr || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool TdxBarDragInfo::IsNoOp() const
{
    if (!CanDrop())
        return true;
    if (FLink == nullptr)
        return false;
    // Hovering over the dragged link itself changes nothing, with one exception: the first half of
    // the gap before it is the end of the previous group, and a drop there moves the link into
    // that group.
    if (FOverLink == FLink && !(FOverInGap && FOverFirstHalf))
        return true;
    TdxBarItemLinks* links = FLink->GetLinks();
    const Integer shown = links != nullptr ? links->ShownIndexOf(FLink) : -1;
    if (shown < 0)
        return false;
    // Dropping right after the previous link puts the link back where it is.
    if (shown > 0 && links->GetShownLink(shown - 1) == FOverLink && !FLink->GetBeginGroup() && !FOverInGap &&
        !FOverFirstHalf)
        return true;
    // The last shown link has no next one to compare with, so any place left over by the tests
    // above is a real move.
    if (shown == links->GetShownLinkCount() - 1)
        return false;
    // So does dropping right before the next one.
    TdxBarItemLink* next = links->GetShownLink(shown + 1);
    // With B dragged in A B C, the first half of C puts B back between A and C. If C starts a
    // group, only the gap's first half is neutral, since a drop on C's own first half would make B
    // start that group.
    return next == FOverLink && FOverFirstHalf && (FOverInGap || !next->GetBeginGroup());
}

// --- The target ----------------------------------------------------------------------------------

TPoint TdxBarDragInfo::ClientPointOf(TCustomdxBarControl* window, const TPoint& screen) const
{
    return window->ScreenToClient(screen);
}

void TdxBarDragInfo::MouseMoveTo(const TPoint& screen)
{
    FLastPoint = screen;
    TdxBarDragCategoryList& categories = BarDragCategoryList();
    // The category list counts as a target only at design time and only for a bare command. A
    // dragged link passes over it like over any other window.
    HWND listWindow = FManager != nullptr && FManager->IsDesigning() && FLink == nullptr && categories.Window
                          ? categories.Window()
                          : nullptr;
    if (listWindow != nullptr) {
        const int own = FItem != nullptr ? FItem->GetCategory() : -1;
        if (WindowFromPoint({screen.X, screen.Y}) == listWindow) {
            const int category = categories.CategoryAt ? categories.CategoryAt(screen) : -1;
            if (category >= 0) {
                FSelectedCategory = category;
                if (categories.SelectCategory)
                    categories.SelectCategory(category);
                SetDraggingState(dsOntoCategory);
            } else {
                // Over the list but off its categories, the selection falls back to the item's own
                // category and a release there drops nothing into a category.
                if (categories.SelectCategory)
                    categories.SelectCategory(own);
                SetDraggingState(dsRemove);
            }
            return;
        }
        if (categories.SelectCategory)
            categories.SelectCategory(own);
    }
    // The state follows the new target before the view is refreshed: refreshed in the state of the
    // last point (off the bars, say), the view would drop the link just found.
    BeginLock();
    ActivateSubMenuEditorAt(screen);
    UpdateDragOver(screen);
    UpdateDraggingState();
    EndLock();
    // Menus under the drag scroll or open their sub-menus.
    bool handled = true;
    // The target is asked for again, because the steps above may have changed it. A false left in
    // handled forces the remove state below, even where a link was found.
    if (TCustomdxBarControl* window = GetDragOverBarControl()) {
        const TPoint p = ClientPointOf(window, screen);
        window->ForwardMouseMove(p.X, p.Y, handled);
    }
    UpdateDraggingState(handled);
}

void TdxBarDragInfo::ActivateSubMenuEditorAt(const TPoint& screen)
{
    // The editor opens its menu under the drag, unless the menu cannot take the dragged command.
    TdxBarSubMenuEditor* editor = GetSubMenuEditor();
    if (editor != nullptr && editor->HandleAllocated() && WindowFromPoint({screen.X, screen.Y}) == editor->GetHandle())
        editor->Perform(CM_ACTIVATE, 0, 0);
}

void TdxBarDragInfo::UpdateDraggingState(bool handled)
{
    // The order of the tests matters: copy comes before in place, so holding Ctrl over the dragged
    // link itself duplicates it instead of nudging it.
    if (!handled || !CanDrop())
        SetDraggingState(dsRemove);
    else if (IsCopy())
        SetDraggingState(dsCopy);
    else if (FOverLink != nullptr && FOverLink->GetControl() != nullptr && FLink != nullptr &&
             (FOverLink == FLink || IsNoOp()))
        SetDraggingState(dsInPlace);
    else
        SetDraggingState(dsMove);
}

void TdxBarDragInfo::UpdateDragOver(const TPoint& screen)
{
    TCustomdxBarControl* target = nullptr;
    if (HWND wnd = WindowFromPoint({screen.X, screen.Y}))
        target = dynamic_cast<TCustomdxBarControl*>(FindControl(wnd));
    if (target != nullptr && target->GetBarManager() != FManager)
        target = nullptr;
    // The window at the point may be something other than a bar window of this manager, such as a
    // child control on a bar. The visible bars are then tried by their screen rectangles, and the
    // first one containing the point wins.
    if (target == nullptr && FManager != nullptr) {
        TdxBars* bars = FManager->GetBars();
        for (Integer i = 0; i < bars->GetCount() && target == nullptr; ++i) {
            TdxBarControl* window = bars->GetBar(i)->GetBarControl();
            if (window == nullptr || !window->HandleAllocated() || !IsWindowVisible(window->Handle()))
                continue;
            RECT r;
            GetWindowRect(window->Handle(), &r);
            if (PtInRect(r, {screen.X, screen.Y}))
                target = window;
        }
    }
    if (target != nullptr && !target->AllowCustomizing())
        target = nullptr;
    // Off the bars the link and the half and gap flags are reset together with the window, so that
    // CanDrop answers false.
    if (target == nullptr) {
        SetDragOver(nullptr, nullptr, false, false, false);
        return;
    }
    TdxBarItemLink* link = nullptr;
    bool vertical = false, firstHalf = false, inGap = false;
    target->GetItemLinkAt(ClientPointOf(target, screen), link, vertical, firstHalf, inGap);
    SetDragOver(target, link, vertical, firstHalf, inGap);
}

void TdxBarDragInfo::SetDragOver(TCustomdxBarControl* window, TdxBarItemLink* link, bool vertical, bool firstHalf,
                                 bool inGap)
{
    bool changed = false;
    // The window is stored before the link, because SetDragOverLink reads it back through
    // GetDragOverBarControl.
    if (GetDragOverBarControl() != window) {
        RemoveObjectLink(FOverWindow);
        FOverWindow = AddObjectLink(window);
        changed = true;
    }
    if (FOverLink != link) {
        SetDragOverLink(link);
        changed = true;
    }
    if (FOverVertical != vertical || FOverFirstHalf != firstHalf || FOverInGap != inGap) {
        FOverVertical = vertical;
        FOverFirstHalf = firstHalf;
        FOverInGap = inGap;
        changed = true;
    }
    // The view is refreshed here even when the dragging state stays the same: moving from one link
    // to the next within a move changes the place of the mark, and SetDraggingState would return
    // early.
    if (changed)
        RefreshView();
}

void TdxBarDragInfo::SetDragOverLink(TdxBarItemLink* link)
{
    FOverLink = link;
    if (link == nullptr)
        return;
    // The mark is erased before a sub-menu opens or a selection changes, since those may repaint
    // the pixels that the second inversion relies on.
    HideDragLine();
    TCustomdxBarControl* window = GetDragOverBarControl();
    TdxBarItemControl* control = link->GetControl();
    if (window == nullptr || control == nullptr)
        return;
    // A closed sub-item under the drag opens, so that a command can be dropped into its menu.
    if (auto* subItem = dynamic_cast<TdxBarSubItemControl*>(control)) {
        if (window->GetSelectedControl() != subItem)
            window->SetSelectedControl(subItem);
        if (!subItem->IsDroppedDown())
            subItem->DropDown(true);
        return;
    }
    if (FManager != nullptr)
        FManager->SelectedItemControl = control;
}

// --- The view ------------------------------------------------------------------------------------

void TdxBarDragInfo::SetDraggingState(TdxBarDraggingState value)
{
    if (FState == value)
        return;
    FState = value;
    RefreshView();
}

// Refreshes asked for under the lock are merged into one. If the target and the state both change
// in one mouse move, RefreshView only sets FModified twice, and the view is drawn once when the
// count returns to 0.
void TdxBarDragInfo::EndLock()
{
    if (--FLockCount == 0 && FModified) {
        FModified = false;
        RefreshView();
    }
}

void TdxBarDragInfo::RefreshView()
{
    if (FLockCount > 0) {
        FModified = true;
        return;
    }
    switch (FState) {
    case dsRemove:
        HideDragLine();
        // Clearing the link makes the next mouse move over the same link count as a change, so
        // SetDragOver refreshes the view again.
        FOverLink = nullptr;
        Screen()->SetCursor(TCursor(crdxBarDragNoDrop));
        break;
    case dsInPlace:
        HideDragLine();
        Screen()->SetCursor(TCursor(crdxBarDrag));
        break;
    case dsOntoCategory: Screen()->SetCursor(TCursor(crdxBarDrag)); break;
    case dsCopy:
        // ShowDragLine does nothing while a mark is visible, so the old one has to be hidden first
        // for the mark to appear at the new place.
        HideDragLine();
        ShowDragLine();
        Screen()->SetCursor(TCursor(crdxBarDragCopy));
        break;
    case dsMove:
        HideDragLine();
        if (!IsNoOp())
            ShowDragLine();
        Screen()->SetCursor(TCursor(crdxBarDrag));
        break;
    case dsNoDrag:
        HideDragLine();
        Screen()->SetCursor(TCursor(FDefaultCursor));
        break;
    }
}

void TdxBarDragInfo::CalcDragLineRect()
{
    FLineVertical = FOverVertical;
    TCustomdxBarControl* window = GetDragOverBarControl();
    // An empty bar has no item to mark, so the mark stands at the start of its client area.
    if (FOverLink == nullptr) {
        FLineAtStart = true;
        FLineRect = window != nullptr ? window->GetClientRect() : TRect{};
        return;
    }
    TdxBarItemLink* place = FOverLink;
    FLineAtStart = FOverFirstHalf;
    TdxBarItemLinks* links = FOverLink->GetLinks();
    const Integer shown = links != nullptr ? links->ShownIndexOf(FOverLink) : -1;
    // The gap before a group has two halves. The first belongs to the previous group, so the mark
    // stands at the end of the previous link; the second belongs to the new group, so it stands at
    // the start of the link under the pointer.
    if (FOverInGap) {
        if (FOverFirstHalf && shown > 0) {
            place = links->GetShownLink(shown - 1);
            FLineAtStart = false;
        } else {
            FLineAtStart = true;
        }
    } else if (!FOverFirstHalf && shown >= 0 && shown + 1 < links->GetShownLinkCount()) {
        // Before the next link, unless it starts a group or another line.
        TdxBarItemLink* next = links->GetShownLink(shown + 1);
        const TRect& own = FOverLink->GetItemRect();
        const TRect& nextRect = next->GetItemRect();
        const bool sameLine = FLineVertical ? nextRect.Left == own.Left : nextRect.Top == own.Top;
        if (sameLine && !next->GetBeginGroup()) {
            place = next;
            FLineAtStart = true;
        }
    }
    FLineRect = place->GetItemRect();
}

TRect TdxBarDragInfo::DragLineBounds(const TRect& r, bool vertical, bool atStart)
{
    // The band is 7 pixels along the bar. For a horizontal bar with r.Right at 100 and the mark at
    // the end, it runs from 94 to 101, which covers the six pixels 94 to 99 that DrawDragLine
    // inverts.
    if (vertical) {
        const int y = atStart ? r.Top : r.Bottom - 6;
        return {r.Left, y, r.Right, y + 7};
    }
    const int x = atStart ? r.Left : r.Right - 6;
    return {x, r.Top, x + 7, r.Bottom};
}

void TdxBarDragInfo::DrawDragLine(HDC dc, const TRect& r, bool vertical, bool atStart)
{
    // R2_NOT inverts the pixels, so drawing the same mark a second time restores what was there.
    // HideDragLine depends on this.
    const int oldRop = SetROP2(dc, R2_NOT);
    const auto line = [dc, vertical](int along1, int across1, int along2, int across2) {
        // along runs with the bar's length, across over its thickness.
        if (vertical) {
            MoveToEx(dc, across1, along1, nullptr);
            LineTo(dc, across2, along2);
        } else {
            MoveToEx(dc, along1, across1, nullptr);
            LineTo(dc, along2, across2);
        }
    };
    const int a = vertical ? (atStart ? r.Top : r.Bottom - 6) : (atStart ? r.Left : r.Right - 6);
    const int lo = vertical ? r.Left : r.Top;
    const int hi = vertical ? r.Right : r.Bottom;
    // The six strokes form an I-beam and must not overlap, as a pixel inverted twice would vanish
    // from it. LineTo leaves out its end point: with lo 0 and hi 22 the stem covers 2 to 19, and
    // the foot takes 20 and 21.
    line(a, lo, a + 6, lo);
    line(a + 1, lo + 1, a + 5, lo + 1);
    line(a + 2, lo + 2, a + 2, hi - 2);
    line(a + 3, lo + 2, a + 3, hi - 2);
    line(a + 1, hi - 2, a + 5, hi - 2);
    line(a, hi - 1, a + 6, hi - 1);
    SetROP2(dc, oldRop != 0 ? oldRop : R2_COPYPEN);
}

void TdxBarDragInfo::ShowDragLine()
{
    // Drawing over a visible mark would erase it while the flag still said it was shown.
    if (FLineVisible)
        return;
    TCustomdxBarControl* window = GetDragOverBarControl();
    if (window == nullptr || !window->HandleAllocated())
        return;
    // The window of the mark is kept apart from the target window, so the mark can still be erased
    // where it was drawn after the pointer has moved on to another bar.
    RemoveObjectLink(FLineWindow);
    FLineWindow = AddObjectLink(window);
    CalcDragLineRect();
    HDC dc = GetDC(window->Handle());
    DrawDragLine(dc, FLineRect, FLineVertical, FLineAtStart);
    ReleaseDC(window->Handle(), dc);
    FLineVisible = true;
}

void TdxBarDragInfo::HideDragLine()
{
    if (!FLineVisible)
        return;
    FLineVisible = false;
    // If the window has gone or lost its handle, its pixels went with it and only the bookkeeping
    // below remains. Otherwise the stored rectangle and flags are reused unchanged, so that the
    // inversion hits the same pixels.
    TCustomdxBarControl* window = GetDragLineBarControl();
    if (window != nullptr && window->HandleAllocated()) {
        HDC dc = GetDC(window->Handle());
        DrawDragLine(dc, FLineRect, FLineVertical, FLineAtStart);
        ReleaseDC(window->Handle(), dc);
    }
    RemoveObjectLink(FLineWindow);
    FLineWindow = nullptr;
}

// --- The drop ------------------------------------------------------------------------------------

void TdxBarDragInfo::Drop()
{
    if (FEscaped)
        return;
    switch (FState) {
    case dsRemove: RemoveDraggedLink(); break;
    case dsInPlace: DropInPlace(); break;
    case dsOntoCategory: DropOntoCategory(); break;
    case dsCopy:
    case dsMove: InsertLink(); break;
    case dsNoDrag: break;
    }
}

void TdxBarDragInfo::RemoveDraggedLink()
{
    HideDragLine();
    if (FLink == nullptr)
        return;
    TdxBarItemLink* link = FLink;
    // FLink is cleared before the delete, so neither code reached from the destructor nor EndDrag
    // finds a dangling pointer in it.
    FLink = nullptr;
    // This has to happen while the link is still in its list, before the delete.
    link->TransferBeginGroupOnRemove();
    delete link;
    if (FManager != nullptr)
        FManager->NotifyModified();
}

void TdxBarDragInfo::DropInPlace()
{
    TCustomdxBarControl* window = FLink != nullptr ? FLink->GetBarControl() : nullptr;
    if (window == nullptr || !window->HandleAllocated())
        return;
    const TPoint client = ClientPointOf(window, FLastPoint);
    const TRect& r = FLink->GetItemRect();
    const bool vertical = window->IsVerticalLayout();
    // The distance is how far the item was pulled along the bar since the press. Grabbed 30 pixels
    // into an item with Left 100 and released at client x 138, it is 38 - 30 = 8, which is beyond
    // the tolerance.
    const int distance = vertical ? (client.Y - r.Top) - FDownPoint.Y : (client.X - r.Left) - FDownPoint.X;
    if (std::abs(distance) <= kInPlaceTolerance)
        return;
    TdxBarItemControl* control = FLink->GetControl();
    // Pulling forward asks for a group start before the link, pulling back asks for none. When the
    // link is already that way, it is only selected and the manager is not told of a modification.
    if ((distance > 0) == FLink->GetBeginGroup()) {
        window->SetSelectedControl(control);
        return;
    }
    if (FManager != nullptr)
        FManager->SelectedItemControl = control;
    FLink->SetBeginGroup(distance > 0);
    if (FManager != nullptr)
        FManager->NotifyModified();
}

void TdxBarDragInfo::DropOntoCategory()
{
    if (FItem == nullptr || FManager == nullptr || FSelectedCategory < 0 || FSelectedCategory == FItem->GetCategory())
        return;
    std::vector<TdxBarItem*> members;
    if (FManager->GetItemsByCategory(FSelectedCategory, members) > 0) {
        // Just after the last item of the category: when the item stood before it, taking the
        // item out moves that last one up, so its own index is the place.
        const Integer from = FManager->Items().IndexOf(FItem);
        const Integer last = FManager->Items().IndexOf(members.back());
        // With the item at 2 and the last member at 5 the place is 5; with the item at 7 it is 6.
        // The upper bound keeps the place within the list.
        const Integer to = std::min(from < last ? last : last + 1, FManager->GetItemCount() - 1);
        FManager->MoveItem(from, to);
    }
    // The category changes after the move, so the item is not among the members while its place is
    // worked out.
    FItem->SetCategory(FSelectedCategory);
}

bool TdxBarDragInfo::RefuseDrop(TdxBarItemLinks* links)
{
    TdxBarItem* item = FLink != nullptr ? FLink->GetItem() : FItem;
    AnsiString refusal;
    // Links without an owner accept anything, as there is nobody to ask. CanContainItem also
    // supplies the text shown on a refusal.
    if (item == nullptr || links->GetLinksOwner() == nullptr || links->GetLinksOwner()->CanContainItem(item, refusal))
        return false;
    // The target keeps its links and the dragged link stays where it was; the user learns why.
    if (FCaptureWnd != nullptr && GetCapture() == FCaptureWnd)
        ReleaseCapture();
    // The box runs its own message loop and needs the mouse, which is why the capture is given up
    // first.
    BarMessageBox(refusal, MB_OK | MB_ICONERROR);
    return true;
}

void TdxBarDragInfo::InsertLink()
{
    TCustomdxBarControl* window = GetDragOverBarControl();
    TdxBarItemLinks* links = window != nullptr ? window->GetItemLinks() : nullptr;
    if (links == nullptr || FManager == nullptr)
        return;
    // The choice is read before the state is reset. With dsNoDrag set, a refresh during the
    // insertion cannot draw the mark again.
    const bool copy = FState == dsCopy;
    FState = dsNoDrag;
    HideDragLine();
    if (RefuseDrop(links))
        return;
    // The place chosen at the release is copied, so changes to the members during the insertion do
    // not shift it.
    TdxBarItemLink* over = FOverLink;
    const bool overFirstHalf = FOverFirstHalf, overInGap = FOverInGap;
    FManager->LockModified();
    FManager->BeginUpdate();
    links->BeginUpdate();
    TdxBarItemLink* added = nullptr;
    try {
        added = links->AddLink();
        added->BringToTopInRecentList(true);
        if (FLink != nullptr) {
            FLink->Moving = !copy;
            added->Assign(FLink);
            FLink->Moving = false;
            // The group start copied from the old place does not apply at the new one; the target
            // decides it below.
            added->SetBeginGroup(false);
        } else {
            added->SetItem(FItem);
        }
        if (over != nullptr) {
            // Over a link at index 4 the second half gives 5, while the first half and the gap
            // give 4. The dragged link is still in the list at this point, so its later removal
            // needs no correction here.
            added->SetIndex(over->Index() + (!overInGap && !overFirstHalf ? 1 : 0));
            // In the gap's second half, or on the first half of a link that starts a group, the
            // new link becomes the first of that group. It takes over the group start, and the
            // link behind it gives it up.
            if ((overInGap && !overFirstHalf) || (!overInGap && overFirstHalf && over->GetBeginGroup())) {
                added->SetBeginGroup(true);
                over->SetBeginGroup(false);
            }
        }
        // The old link is deleted last, because over may be that very link when it is dropped into
        // the gap before itself.
        if (!copy)
            RemoveDraggedLink();
    } catch (...) {
        links->EndUpdate();
        FManager->EndUpdate();
        FManager->UnlockModified();
        throw;
    }
    // The links leave their update before the control is made, while the manager's own update
    // stays open until the new link is selected.
    links->EndUpdate();
    added->CreateControl();
    if (TdxBarItemControl* control = added->GetControl())
        FManager->SelectedItemControl = control;
    GetBarDesignController()->SelectObject(added, 0);
    FManager->EndUpdate();
    FManager->NotifyModified();
    FManager->UnlockModified();
}

// --- The manager's drag --------------------------------------------------------------------------

void TdxBarManager::DoDragItem(TdxBarItem* item, TdxBarItemLink* link, const TPoint* origin)
{
    // DragLoop dispatches messages, so a second drag could be asked for while one is running; it
    // is ignored.
    if (FDragInfo != nullptr)
        return;
    TdxBarDragInfo info(this);
    // The pointer refers to a local object, so both ways out must clear it before the function
    // returns, after EndDrag has run.
    FDragInfo = &info;
    try {
        info.StartDrag(item, link, origin);
        info.DragLoop();
    } catch (...) {
        info.EndDrag();
        FDragInfo = nullptr;
        throw;
    }
    info.EndDrag();
    FDragInfo = nullptr;
}
