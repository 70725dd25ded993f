/*
 * Shows a group toolbar as a glyph button on the quick-access toolbar and drops the group down in
 * a popup window. A press runs through DoMouseDown and ControlActivate, and DropDown creates and
 * shows the popup. Closing takes two steps: RequestClose hides the popup, marks it closed and
 * posts a message to the opener's window, and FreeClosedGroupButtonPopups later frees the marked
 * ones, so that a popup is not deleted under its own running code. The control owns the popup,
 * which keeps a plain pointer back and therefore must not outlive it.
 */
#include "controls/ribbon/ribbon_group_button_control.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_painter_skinned.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/bitmap.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/ribbon_accessibility.h"
#include "controls/ribbon/ribbon_bar_placement.h"
#include "controls/ribbon/ribbon_group_button.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "platform/user/messages.h"

#include <algorithm>

template <> void ClassDescription<TdxRibbonQuickAccessGroupButtonControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessGroupButtonControl)
template <> void ClassDescription<TdxRibbonQuickAccessGroupButtonPopupBarControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessGroupButtonPopupBarControl)

namespace
{
TdxCustomRibbon* RibbonOfOpener(TCustomdxBarControl* opener)
{
    TdxRibbonQuickAccessBarControl* window = QuickAccessBarControlOf(opener);
    return window != nullptr ? window->GetRibbon() : nullptr;
}

bool KeyboardNavigationActive()
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    return controller != nullptr && controller->GetActive();
}
} // namespace

// --- The control -------------------------------------------------------------------------------------------

TdxRibbonQuickAccessGroupButtonControl::~TdxRibbonQuickAccessGroupButtonControl()
{
    // The popup's teardown asks this control for its bar and its pressed state, so it has to
    // happen while the control is still whole.
    FreePopup();
}

TdxRibbonQuickAccessGroupButton* TdxRibbonQuickAccessGroupButtonControl::GetGroupButton() const
{
    return dynamic_cast<TdxRibbonQuickAccessGroupButton*>(GetItem());
}

TdxRibbonQuickAccessGroupButtonPopupBarControl* TdxRibbonQuickAccessGroupButtonControl::GetPopup() const
{
    // The static cast holds because DropDown fills FPopup with exactly this class; an empty FPopup
    // gives null.
    return static_cast<TdxRibbonQuickAccessGroupButtonPopupBarControl*>(FPopup.get());
}

void TdxRibbonQuickAccessGroupButtonControl::FreePopup()
{
    TdxRibbonCollapsedGroupPopupBarControl::FreePopup(FPopup);
}

void TdxRibbonQuickAccessGroupButtonControl::CalcDrawParams(bool full)
{
    TdxBarButtonLikeControl::CalcDrawParams(full);
    TdxBarItemControlDrawParams* p = GetDrawParams();
    p->DroppedDown = IsDroppedDown();
    TdxRibbonQuickAccessGroupButton* item = GetGroupButton();
    // In the designer the base class's value stands, so a button without a toolbar need not look
    // disabled there.
    const bool designing = item != nullptr && item->ComponentState().Contains(csDesigning);
    // Without a group there is nothing to open: the button shows disabled at run time.
    p->Enabled = p->Enabled && (designing || (item != nullptr && item->GetToolbar() != nullptr));
}

void TdxRibbonQuickAccessGroupButtonControl::ControlActivate(bool immediate)
{
    // Selected while the toolbar is not yet active (a press activates it for the keyboard): the
    // popup drops down once it is (DoMouseDown), so that the popup heads the active chain.
    TCustomdxBarControl* bar = GetBarControl();
    // Returning before the base call is what holds the drop-down back. DoMouseDown calls again
    // with immediate set, and once the toolbar is active this test no longer stops it.
    if (bar != nullptr && !bar->GetIsActive() && FPopup == nullptr) {
        SetActive(true);
        return;
    }
    TdxBarButtonLikeControl::ControlActivate(immediate);
}

void TdxRibbonQuickAccessGroupButtonControl::DoMouseDown(bool byMouse, TShiftState shift)
{
    auto* window = dynamic_cast<TdxRibbonQuickAccessBarControl*>(GetBarControl());
    // Selecting the button on the press may have opened the popup already.
    const bool openedByThisPress = FOpenedByPress;
    // Copied and cleared at once, so the flag counts for a single press; a later press on the open
    // button must reach the closing branch below.
    FOpenedByPress = false;
    if (openedByThisPress && GetPopup() != nullptr) {
        if (window != nullptr)
            window->EndPressOnOpenedPopup();
        return;
    }
    if (byMouse && GetPopup() != nullptr) {
        // A press on the button of the open popup closes it (the toolbar letting the keyboard go
        // may have hidden it already; a closed popup is freed before the next input arrives); its
        // release clicks nothing.
        GetPopup()->ClosePopup();
        if (window != nullptr) {
            window->EndPressOnOpenedPopup();
            window->SetIsActive(false);
        }
        return;
    }
    TdxBarButtonLikeControl::DoMouseDown(byMouse, shift);
    TCustomdxBarControl* bar = GetBarControl();
    // The base call may have ended the press; without FMouseDownState nothing is opened.
    if (bar == nullptr || !bar->FMouseDownState)
        return;
    // Opening a window can run code that frees this control, so the guard is asked before a member
    // is touched again.
    TcxObjectLinkGuard alive(this);
    ControlActivate(true);
    if (!alive.Alive())
        return;
    // DropDown set this flag because the mouse was down, but this press has now been dealt with.
    // Left set, the next press would be taken for the one that opened the popup and would not
    // close it.
    FOpenedByPress = false;
    // The press opened the popup: its release belongs to nobody, and the popup, not the toolbar,
    // gets the mouse from now on.
    if (byMouse && window != nullptr && GetPopup() != nullptr)
        window->EndPressOnOpenedPopup();
}

unsigned char TdxRibbonQuickAccessGroupButtonControl::GetRealPaintParts()
{
    return kPaintPartGlyph;
}

AnsiString TdxRibbonQuickAccessGroupButtonControl::GetHint()
{
    // The button paints its glyph alone, so the hint is where the caption can be read.
    return GetLink() != nullptr ? GetLink()->GetCaption() : AnsiString();
}

bool TdxRibbonQuickAccessGroupButtonControl::GetImageData(int, bool, TBitmap*& glyph, TCustomImageList*& images, int&)
{
    TdxRibbonQuickAccessGroupButton* item = GetGroupButton();
    TdxBar* toolbar = item != nullptr ? item->GetToolbar() : nullptr;
    // An empty glyph counts as none: the result is then false, and the image index is left as the
    // caller had it.
    glyph = toolbar != nullptr && !toolbar->GetGlyph()->GetEmpty() ? toolbar->GetGlyph() : nullptr;
    images = nullptr;
    return glyph != nullptr;
}

void TdxRibbonQuickAccessGroupButtonControl::DoPaint(const TRect& r, int)
{
    auto* painter = dynamic_cast<TdxRibbonQuickAccessPainter*>(GetPainter());
    if (painter == nullptr || GetBarControl() == nullptr)
        return;
    // A canvas in the draw parameters wins over the toolbar's own, so a caller can direct the
    // painting elsewhere.
    TcxCanvas* canvas = GetDrawParams()->Canvas != nullptr ? GetDrawParams()->Canvas : GetBarControl()->GetCxCanvas();
    painter->DrawGroupButton(this, canvas->GetHandle(), r,
                             TdxBarSkinnedPainter::GetPartState(GetDrawParams(), 0));
}

void TdxRibbonQuickAccessGroupButtonControl::DropDownByKey()
{
    TdxBarButtonLikeControl::DropDownByKey();
    MouseDownClick(false, {});
}

void TdxRibbonQuickAccessGroupButtonControl::CloseUp(bool hadMenu)
{
    // The toolbar letting the keyboard go closes the popup, which may be hiding itself just now:
    // it goes once the message being handled is done.
    if (GetPopup() != nullptr)
        GetPopup()->ClosePopup();
    TdxBarButtonLikeControl::CloseUp(hadMenu);
    // The dropped-down look comes from CalcDrawParams and is out of date once the popup closes.
    Repaint();
}

void TdxRibbonQuickAccessGroupButtonControl::DropDown(bool)
{
    TdxRibbonQuickAccessGroupButton* item = GetGroupButton();
    TCustomdxBarControl* bar = GetBarControl();
    // The popup's constructor reads the item's toolbar without a check, so both must exist here. A
    // popup that is closed but not yet freed also stops a new one, until
    // FreeClosedGroupButtonPopups has removed it.
    if (item == nullptr || item->GetToolbar() == nullptr || FPopup != nullptr || bar == nullptr ||
        !bar->HandleAllocated())
        return;
    // Stored before it is shown, so that code running during ShowAtRect already finds it through
    // GetPopup.
    FPopup = std::make_unique<TdxRibbonQuickAccessGroupButtonPopupBarControl>(this);
    const TRect r = GetItemRect();
    // Both corners go to screen coordinates: with the toolbar's client origin at (100, 50), an
    // item at (4, 2, 26, 24) gives (104, 52, 126, 74).
    const TPoint topLeft = bar->ClientToScreen({r.Left, r.Top});
    const TPoint bottomRight = bar->ClientToScreen({r.Right, r.Bottom});
    TcxObjectLinkGuard alive(this);
    // Noted before the popup shows, because the control may be gone afterwards. DoMouseDown reads
    // it to tell the opening press from a later one.
    FOpenedByPress = bar->FMouseDownState;
    GetPopup()->ShowAtRect({topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y});
    if (!alive.Alive())
        return;
    // With keyboard navigation on, the selection moves into the popup. FPopup is tested again
    // because showing it may have led to its removal.
    if (KeyboardNavigationActive() && FPopup != nullptr)
        SelectFirstAccessibilityHelper(QueryBarAccessibilityHelper(FPopup.get()));
    Repaint();
}

// --- The popup ---------------------------------------------------------------------------------------------

TdxRibbonQuickAccessGroupButtonPopupBarControl::TdxRibbonQuickAccessGroupButtonPopupBarControl(
    TdxRibbonQuickAccessGroupButtonControl* groupButtonControl)
    : TdxRibbonCollapsedGroupPopupBarControl(groupButtonControl->GetBarControl(),
                                             RibbonOfOpener(groupButtonControl->GetBarControl()),
                                             groupButtonControl->GetGroupButton()->GetToolbar()),
      FGroupButtonControl(groupButtonControl)
{
}

// Virtual calls made while the window is destroyed still reach this class's DestroyWnd; from a
// base class destructor they would reach the base version only.
TdxRibbonQuickAccessGroupButtonPopupBarControl::~TdxRibbonQuickAccessGroupButtonPopupBarControl()
{
    BeginFree();
    // The window goes here, while this class still answers for it.
    if (HandleAllocated())
        DestroyHandle();
}

void TdxRibbonQuickAccessGroupButtonPopupBarControl::ShowAtRect(const TRect& r)
{
    TWinControl* form = GetBarManager() != nullptr ? GetBarManager()->GetOwnerControl() : nullptr;
    if (form != nullptr && form->HandleAllocated())
        SetParentWindow(form->Handle());
    // The size comes first because the origin is worked out from it, and both are set before the
    // window is shown, so it does not appear in one place and jump to another.
    const TSize size = CalcPopupSize();
    const TPoint origin = PopupOriginBelow(r, size);
    SetBounds(origin.X, origin.Y, size.cx, size.cy);
    // Shown without activation, so the window that was active stays so.
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    SetVisible(true);
}

void TdxRibbonQuickAccessGroupButtonPopupBarControl::CreateWnd()
{
    TdxRibbonCollapsedGroupPopupBarControl::CreateWnd();
    // The popup counts as the active bar from the moment its window exists; RequestClose takes
    // this back.
    SetIsActive(true);
}

void TdxRibbonQuickAccessGroupButtonPopupBarControl::DestroyWnd()
{
    // The press on the button that closed the popup must not open it again on its release.
    TCustomdxBarControl* opener = FGroupButtonControl->GetBarControl();
    // This applies only while the mouse holds the button down; at another time the call could
    // swallow the release of an unrelated click.
    if (auto* window = dynamic_cast<TdxRibbonQuickAccessBarControl*>(opener);
        window != nullptr && FGroupButtonControl->IsPressedByMouse())
        window->IgnoreNextButtonUp();
    TdxRibbonCollapsedGroupPopupBarControl::DestroyWnd();
}

bool TdxRibbonQuickAccessGroupButtonPopupBarControl::CanActivate()
{
    // Refuses activation while ControlClicked is at work, so that handling a click does not
    // activate the popup again.
    return !FClicking && TdxRibbonCollapsedGroupPopupBarControl::CanActivate();
}

void TdxRibbonQuickAccessGroupButtonPopupBarControl::ControlClicked(TdxBarItemControl* control)
{
    if (control == nullptr) {
        TdxRibbonCollapsedGroupPopupBarControl::ControlClicked(control);
        return;
    }
    // The click may free the popup, so the flag is reset, on the normal path and on an exception
    // alike, only if the guard says the object still exists.
    TcxObjectLinkGuard alive(this);
    FClicking = true;
    try {
        TdxRibbonCollapsedGroupPopupBarControl::ControlClicked(control);
    } catch (...) {
        if (alive.Alive())
            FClicking = false;
        throw;
    }
    if (alive.Alive())
        FClicking = false;
}


void TdxRibbonQuickAccessGroupButtonPopupBarControl::HideAlone()
{
    // Both values are taken before the base call, since hiding may end the navigation or free this
    // popup; after it only these locals are used.
    const bool navigating = KeyboardNavigationActive();
    TdxRibbonQuickAccessGroupButtonControl* control = FGroupButtonControl;
    TdxRibbonCollapsedGroupPopupBarControl::HideAlone();
    if (navigating)
        if (TdxBarAccessibilityHelper* helper = QueryBarAccessibilityHelper(control))
            helper->Select(false);
}

void TdxRibbonQuickAccessGroupButtonPopupBarControl::RequestClose()
{
    // A second request ends here, so one popup posts its message only once.
    if (FClosed || IsBeingFreed())
        return;
    // Set before the window is hidden, because hiding can bring another close request back into
    // this method.
    FClosed = true;
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
    SetVisible(false);
    SetIsActive(false);
    FGroupButtonControl->Repaint();
    TCustomdxBarControl* opener = FGroupButtonControl->GetBarControl();
    // Posted rather than freed directly, since the request may come from the popup's own message
    // handling; the message waits until that has returned.
    if (opener != nullptr && opener->HandleAllocated())
        PostMessage(opener->Handle(), kFreeGroupButtonPopupsMessage, 0, 0);
}

// The posted message names no popup, so the links are searched for popups marked closed; open ones
// stay. Two messages in a row do no harm, as the second finds nothing left to free. Once its popup
// is gone, a button can drop down again.
void FreeClosedGroupButtonPopups(TCustomdxBarControl* barControl)
{
    TdxBarItemLinks* links = barControl != nullptr ? barControl->GetItemLinks() : nullptr;
    if (links == nullptr)
        return;
    for (int i = 0; i < links->Count(); ++i) {
        auto* control = dynamic_cast<TdxRibbonQuickAccessGroupButtonControl*>(links->GetLink(i)->GetControl());
        if (control != nullptr && control->GetPopup() != nullptr && control->GetPopup()->IsClosed()) {
            control->FreePopup();
            control->Repaint();
        }
    }
}

// --- Design time ------------------------------------------------------------------------------------------

template <> void ClassDescription<TdxAddGroupButtonEditor>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxAddGroupButtonEditor)

TClass TdxAddGroupButtonEditor::GetItemClass(const AnsiString&)
{
    // The argument is ignored: this editor adds group buttons whatever name it is given.
    return ClassOf<TdxRibbonQuickAccessGroupButton>();
}

// --- Registration ------------------------------------------------------------------------------------------

void InitializeRibbonGroupButtonUnit()
{
    // Pairs the item class with the control class that shows it. FinalizeRibbonGroupButtonUnit
    // undoes this by the item class alone.
    RegisterBarItemClass(ClassOf<TdxRibbonQuickAccessGroupButton>(),
                         ClassOf<TdxRibbonQuickAccessGroupButtonControl>(), false);
}

void FinalizeRibbonGroupButtonUnit()
{
    UnregisterBarItemClass(ClassOf<TdxRibbonQuickAccessGroupButton>());
}
