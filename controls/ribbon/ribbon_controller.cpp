/*
 * Turns mouse, wheel and key input on the ribbon into actions: activating tabs, opening the
 * application menu, scrolling, and the help and MDI buttons. Each mouse event is hit-tested into a
 * part number, and the controller keeps separate numbers for the hot, pressed, repeating and
 * hinted part, with 0 for none. A press records the part and a release acts on it only over the
 * same part, while scroll buttons act at once and repeat by a timer. The controller also supplies
 * the text, look and position of its hints to the bar manager's hint window. A few ribbon methods
 * that it relies on stand at the end.
 */
#include "controls/ribbon/ribbon_controller.h"

#include "controls/ribbon/ribbon_group_popups.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_mdi_client.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/control_routines.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_context_commands.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/classes/type_info.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/timer.h"
#include "platform/user/window_api.h"

namespace {

// The MDI buttons' hints.
const AnsiString kMinimizeWindowHint = "Свернуть окно"_cp;
const AnsiString kRestoreWindowHint = "Восстановить окно"_cp;
const AnsiString kCloseWindowHint = "Закрыть окно"_cp;

// The system commands of the MDI buttons, minimise, restore, close.
constexpr WPARAM kMDICommands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};

// Where a hint goes below the cursor.
constexpr int kHintBelowCursor = 20;

} // namespace

TdxRibbonController::TdxRibbonController(TdxCustomRibbon* ribbon)
    : FRibbon(ribbon), FRepeatTimer(std::make_unique<TTimer>(nullptr))
{
    // The timer stays off until a scroll button is pressed. Its handler captures this, which holds
    // because the controller owns the timer.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(kRepeatDelay);
    FRepeatTimer->SetOnTimer(TNotifyEvent([this](TObject* sender) { RepeatTimerTick(sender); }));
}

template <> void ClassDescription<TdxRibbonController>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonController)

TdxRibbonController::~TdxRibbonController()
{
    // SetHintPart passes this controller to the manager's hint code, which must be told to drop it
    // before it is gone.
    if (TdxBarManager* manager = FRibbon->GetBarManager())
        BarHintObjectDestroyed(manager, this);
}

// ---- Hot and pressed parts -------------------------------------------------------------------------

void TdxRibbonController::InvalidatePart(int part)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    // The range tests rely on the part numbers being consecutive. A scroll button repaints both
    // the tab strip and the groups site; the help and MDI buttons are repainted together. Other
    // parts, including 0, repaint nothing here.
    if (part >= rhpTabScrollLeft && part <= rhpGroupScrollRight) {
        FRibbon->InvalidateArea(viewInfo->GetTabsViewInfo()->GetBounds());
        if (TdxRibbonGroupsDockControlSite* site = FRibbon->GetGroupsDockControlSite(); site != nullptr)
            site->InvalidateSite();
    } else if (part >= rhpHelpButton && part <= rhpMDIClose) {
        for (int i = 0; i < 3; ++i)
            FRibbon->InvalidateArea(viewInfo->GetMDIButtonBounds(i));
        FRibbon->InvalidateArea(viewInfo->GetHelpButtonBounds());
    }
}

void TdxRibbonController::SetHotPart(int part)
{
    // On the move that enters the application button, MouseMove sets state 1 and this method then
    // resets it to 0. The next move finds the part unchanged, returns here and leaves the 1
    // standing.
    if (part == FHotPart)
        return;
    const int old = FHotPart;
    FHotPart = part;
    // The button shows hot only from the move after the one that entered it.
    if (FRibbon->GetViewInfo()->IsApplicationButtonShown() && !FRibbon->IsApplicationMenuShown())
        FRibbon->SetAppButtonState(0);
    // Both the part that was left and the one entered need repainting, and only after the field
    // has changed.
    InvalidatePart(old);
    InvalidatePart(part);
}

void TdxRibbonController::SetPressedPart(int part)
{
    if (part == FPressedPart)
        return;
    const int old = FPressedPart;
    FPressedPart = part;
    // Parts numbered above the application button capture the mouse, so that the release reaches
    // the ribbon even when it happens outside its window.
    if (part > rhpApplicationButton && FRibbon->HandleAllocated())
        SetCapture(FRibbon->GetHandle());
    InvalidatePart(old);
    InvalidatePart(part);
}

bool TdxRibbonController::IgnoreMouseMove(TShiftState, const TPoint&)
{
    // Moves are ignored while a scroll button repeats, so the hot part stays put; RepeatTimerTick
    // reads the cursor itself instead.
    if (!FRibbon->BarManagerAvailable() || FRibbon->IsDesigning() || FRepeatingPart != 0)
        return true;
    auto* form = dynamic_cast<TCustomForm*>(FRibbon->GetBarManager()->Owner());
    // Hot tracking works only while the form that owns the bar manager is the active window.
    if (form == nullptr || !form->HandleAllocated() || form->GetHandle() != GetActiveWindow())
        return true;
    // Another bar menu open takes the mouse.
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(GetActiveBarControl());
    return menu != nullptr && menu->HandleAllocated() && IsWindowVisible(menu->GetHandle());
}

void TdxRibbonController::MouseMove(TShiftState shift, int x, int y)
{
    // The application button's state is set before the ignore test, so it follows the pointer even
    // when the rest of the move is ignored.
    const TdxRibbonHitInfo hit = FRibbon->GetViewInfo()->HitTest(x, y);
    if (FRibbon->GetViewInfo()->IsApplicationButtonShown()) {
        // Pressed while a press on the button is being handled or its menu is open.
        if (FPressedPart == rhpApplicationButton || FRibbon->IsApplicationMenuShown())
            FRibbon->SetAppButtonState(2);
        else
            FRibbon->SetAppButtonState(hit.Part == rhpApplicationButton ? 1 : 0);
    }
    if (IgnoreMouseMove(shift, {x, y}))
        return;
    FRibbon->SetHotObject(hit.Part == rhpTab ? hit.Tab : nullptr);
    SetHotPart(hit.Part);
    SetHintPart(hit.Part);
}

void TdxRibbonController::MouseLeave()
{
    // Part 0 stands for none: the hint goes, and neither a tab nor a button stays hot.
    SetHintPart(0);
    FRibbon->SetHotObject(nullptr);
    SetHotPart(0);
}

void TdxRibbonController::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    HideHint();
    // An open application menu is closed before the press is handled, together with its parent
    // menus.
    if (FRibbon->IsApplicationMenuShown())
        if (TdxBarCustomPopupMenu* menu = FRibbon->GetApplicationButton()->GetMenu(); menu != nullptr)
            if (TCustomdxBarControl* window = menu->GetBarControl(); window != nullptr)
                window->HideWithParentMenus();
    const TdxRibbonHitInfo hit = FRibbon->GetViewInfo()->HitTest(x, y);
    switch (hit.Part) {
    case rhpTab:
        // A double click on the tab that is already active minimises or restores the ribbon. At
        // design time, on another tab or with a single click it is an ordinary tab click.
        if (FRibbon->IsDesigning() || !shift.Contains(ssDouble) || hit.Tab != FRibbon->GetActiveTab())
            TabClick(hit.Tab, button, shift);
        else
            FRibbon->SetShowTabGroups(!FRibbon->GetShowTabGroups());
        break;
    case rhpApplicationButton:
        if (button != mbLeft)
            break;
        // A double click on the application button closes the form; a single one opens the menu.
        if (shift.Contains(ssDouble)) {
            if (TCustomForm* form = GetParentForm(FRibbon); form != nullptr)
                form->Close();
        } else
            FRibbon->ShowApplicationMenu();
        break;
    case rhpTabScrollLeft:
    case rhpTabScrollRight:
    case rhpGroupScrollLeft:
    case rhpGroupScrollRight:
        if (button == mbLeft)
            StartRepeat(hit.Part);
        break;
    default:
        break;
    }
    // Recorded for the left button only, whatever the part, because ClickPart compares the release
    // with it.
    if (button == mbLeft)
        SetPressedPart(hit.Part);
}

void TdxRibbonController::TabClick(TdxRibbonTab* tab, TMouseButton button, TShiftState shift)
{
    // Any mouse button activates the tab. The popup needs a single left click in a minimised
    // ribbon outside design mode.
    FRibbon->SetActiveTab(tab);
    if (button != mbLeft || FRibbon->IsDesigning() || shift.Contains(ssDouble) || FRibbon->GetShowTabGroups())
        return;
    // In a minimised ribbon a click on the tab toggles its popup: the press that just closed the
    // popup must not open it again.
    if (FRibbon->TakeTabGroupsPopupCloseByMouse())
        return;
    FRibbon->ShowTabGroupsPopup();
}

void TdxRibbonController::MouseUp(TMouseButton button, TShiftState, int x, int y)
{
    // Scrolling ends with the release of any button, while the rest concerns the left one.
    StopRepeat();
    if (button != mbLeft)
        return;
    // The capture is released only if the ribbon holds it, so another window's capture is left
    // alone.
    if (FRibbon->HandleAllocated() && GetCapture() == FRibbon->GetHandle())
        ReleaseCapture();
    // The click must be handled before the pressed part is cleared, as ClickPart reads it.
    ClickPart(x, y);
    SetPressedPart(0);
}

void TdxRibbonController::ClickPart(int x, int y)
{
    const TdxRibbonHitInfo hit = FRibbon->GetViewInfo()->HitTest(x, y);
    // Releasing over a different part cancels the click.
    if (hit.Part != FPressedPart)
        return;
    if (hit.Part == rhpHelpButton) {
        FRibbon->HelpButtonClicked();
        return;
    }
    if (hit.Part < rhpMDIMinimize || hit.Part > rhpMDIClose)
        return;
    // The three MDI parts follow one another, so the difference is 0 for minimise, 1 for restore
    // and 2 for close, the order of kMDICommands.
    const int index = hit.Part - rhpMDIMinimize;
    // A command the child's system menu disables is drawn disabled and does nothing.
    if (!FRibbon->GetViewInfo()->IsMDIButtonEnabled(index))
        return;
    const HWND child = GetActiveMDIChildHandle();
    if (child != nullptr)
        SendMessage(child, WM_SYSCOMMAND, kMDICommands[index], 0);
}

// ---- Wheel -----------------------------------------------------------------------------------------

bool TdxRibbonController::ActivateWheelNeighbour(bool forward)
{
    // The wheel does not switch tabs while the popup of a minimised ribbon is shown.
    if (FRibbon->IsTabGroupsPopupShown())
        return false;
    const int count = FRibbon->GetVisibleTabCount();
    if (count == 0)
        return false;
    TdxRibbonTab* active = FRibbon->GetActiveTab();
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (FRibbon->GetVisibleTab(i) == active)
            index = i;
    // If the active tab is not among the visible ones, the search enters at the near end: the
    // first tab going forward, the last going back. There is no wrapping: with 5 tabs and index 4,
    // forward gives 5 and the method returns false.
    int next = index < 0 ? (forward ? 0 : count - 1) : index + (forward ? 1 : -1);
    if (next < 0 || next >= count)
        return false;
    TdxRibbonTab* tab = FRibbon->GetVisibleTab(next);
    FRibbon->SetActiveTab(tab);
    // Read back from the ribbon, so the result tells whether the tab really became active.
    return FRibbon->GetActiveTab() == tab;
}

bool TdxRibbonController::MouseWheelDown(TShiftState, const TPoint&)
{
    return ActivateWheelNeighbour(true);
}

bool TdxRibbonController::MouseWheelUp(TShiftState, const TPoint&)
{
    return ActivateWheelNeighbour(false);
}

// ---- Repeating scroll buttons ----------------------------------------------------------------------

void TdxRibbonController::StartRepeat(int part)
{
    if (part < rhpTabScrollLeft || part > rhpGroupScrollRight)
        return;
    // Must be set before Scroll, which takes the direction from it. The first step is made at once
    // and the timer supplies the later ones after the initial delay.
    FRepeatingPart = part;
    FRepeatTimer->SetInterval(kRepeatDelay);
    Scroll(false);
    FRepeatTimer->SetEnabled(true);
}

void TdxRibbonController::RepeatTimerTick(TObject*)
{
    // The first tick ends the initial delay; from here on the repeat interval applies.
    FRepeatTimer->SetInterval(kRepeatInterval);
    if (!FRibbon->HandleAllocated())
        return;
    TPoint p;
    GetCursorPos(&p);
    p = FRibbon->ScreenToClient(p);
    // Scrolling pauses while the cursor is off the button and goes on when it returns, since the
    // timer keeps running until StopRepeat.
    if (FRibbon->GetViewInfo()->HitTest(p.X, p.Y).Part == FRepeatingPart)
        Scroll(true);
}

void TdxRibbonController::Scroll(bool repeat)
{
    HideHint();
    // The pixel step applies to the tab strip only; groups are scrolled by the active tab, which
    // is told just the direction.
    const int step = repeat ? kTabScrollRepeatStep : kTabScrollFirstStep;
    TdxRibbonTabsViewInfo* tabs = FRibbon->GetViewInfo()->GetTabsViewInfo();
    switch (FRepeatingPart) {
    case rhpTabScrollLeft:
        tabs->SetScrollOffset(tabs->GetScrollOffset() - step);
        break;
    case rhpTabScrollRight:
        tabs->SetScrollOffset(tabs->GetScrollOffset() + step);
        break;
    case rhpGroupScrollLeft:
    case rhpGroupScrollRight:
        if (TdxRibbonTab* tab = FRibbon->GetActiveTab())
            tab->ScrollGroups(FRepeatingPart == rhpGroupScrollRight);
        break;
    default:
        break;
    }
}

void TdxRibbonController::StopRepeat()
{
    // Clearing the part lets IgnoreMouseMove accept moves again. This also runs when nothing was
    // repeating, as each mouse release and CancelMode call it.
    FRepeatingPart = 0;
    FRibbon->InvalidateArea(FRibbon->GetViewInfo()->GetTabsViewInfo()->GetBounds());
    if (TdxRibbonGroupsDockControlSite* site = FRibbon->GetGroupsDockControlSite(); site != nullptr)
        site->InvalidateSite();
    FRepeatTimer->SetEnabled(false);
}

void TdxRibbonController::CancelMode()
{
    // Called when a mouse operation is broken off: the hot tab, the repeat and the hint are
    // dropped without performing a click.
    FRibbon->SetHotObject(nullptr);
    StopRepeat();
    HideHint();
}

void TdxRibbonController::KeyDown(Word&, TShiftState)
{
    HideHint();
}

void TdxRibbonController::KeyPress(char&) {}

void TdxRibbonController::KeyUp(Word&, TShiftState) {}

// ---- Hints -----------------------------------------------------------------------------------------

bool TdxRibbonController::IsHintPart(int part) const
{
    return part == rhpApplicationButton || (part >= rhpHelpButton && part <= rhpMDIClose);
}

void TdxRibbonController::SetHintPart(int part)
{
    // Staying on the same part returns early, so small movements do not ask for the hint again.
    if (FRibbon->IsLocked() || !FRibbon->BarManagerAvailable() || part == FHintPart)
        return;
    const bool oldHasHint = IsHintPart(FHintPart);
    FHintPart = part;
    if (IsHintPart(part)) {
        FHintDue = true;
        // The manager's hint window asks this controller for the text after its pause.
        UpdateBarHint(FRibbon->GetBarManager(), true, {}, this);
    } else if (oldHasHint) {
        // Hiding is needed only when the part just left could show a hint.
        HideHint();
    }
}

void TdxRibbonController::HideHint()
{
    // FHintPart is kept, so a hint hidden by a press or a key does not come back until the pointer
    // has moved to another part.
    FHintDue = false;
    if (FRibbon->BarManagerAvailable())
        UpdateBarHint(FRibbon->GetBarManager(), false, {}, nullptr);
}

bool TdxRibbonController::GetHintText(bool& hideWhenNone, AnsiString& hint, AnsiString& shortCut)
{
    hideWhenNone = true;
    return static_cast<const TdxRibbonController*>(this)->GetHintText(hint, shortCut);
}

TObject* TdxRibbonController::CreateHintViewInfo(const AnsiString& hint, const AnsiString& shortCut)
{
    TdxBarManager* manager = FRibbon->BarManagerAvailable() ? FRibbon->GetBarManager() : nullptr;
    // Only the application and help buttons have a screen tip; for the MDI buttons it stays
    // nullptr and the hint is built from the text alone.
    TObject* tip = nullptr;
    if (FHintPart == rhpApplicationButton)
        tip = FRibbon->GetApplicationButton()->GetScreenTip();
    else if (FHintPart == rhpHelpButton)
        tip = FRibbon->GetHelpButtonScreenTip();
    // The painter of the groups is preferred, then the bar manager's; with neither there is no
    // hint view and the result is nullptr.
    TdxBarPainter* painter = FRibbon->GetGroupsPainter();
    if (painter == nullptr && manager != nullptr)
        painter = manager->GetPainter();
    return painter != nullptr ? painter->CreateHintViewInfo(manager, hint + shortCut, tip) : nullptr;
}

void TdxRibbonController::GetHintPosition(const TPoint& cursorPos, int hintHeight, TPoint& position)
{
    position = static_cast<const TdxRibbonController*>(this)->GetHintPosition(cursorPos, hintHeight);
}

bool TdxRibbonController::GetHintText(AnsiString& text, AnsiString& shortCut) const
{
    // Both outputs are cleared first, so a false result leaves them empty; the shortcut stays
    // empty for every part.
    text.clear();
    shortCut.clear();
    switch (FHintPart) {
    case rhpApplicationButton: {
        TComponent* tip = FRibbon->GetApplicationButton()->GetScreenTip();
        // The application button gives no hint without a screen tip or while its menu is open.
        if (tip == nullptr || FRibbon->IsApplicationMenuShown())
            return false;
        text = TdxCustomRibbon::GetScreenTipHeader(tip);
        return true;
    }
    case rhpHelpButton:
        if (FRibbon->GetHelpButtonScreenTip() == nullptr)
            return false;
        text = TdxCustomRibbon::GetScreenTipHeader(FRibbon->GetHelpButtonScreenTip());
        return true;
    case rhpMDIMinimize:
        text = kMinimizeWindowHint;
        return true;
    case rhpMDIRestore:
        text = kRestoreWindowHint;
        return true;
    case rhpMDIClose:
        text = kCloseWindowHint;
        return true;
    default:
        return false;
    }
}

TPoint TdxRibbonController::GetHintPosition(const TPoint& cursorPos, int height) const
{
    // Other parts show the hint 20 pixels below the cursor; the application button's is aligned
    // with the button instead.
    if (FHintPart != rhpApplicationButton || !FRibbon->HandleAllocated())
        return {cursorPos.X, cursorPos.Y + kHintBelowCursor};
    const TRect area = FRibbon->GetViewInfo()->GetApplicationButtonAreaRect();
    const TPoint bottomLeft = FRibbon->ClientToScreen({area.Left, area.Bottom});
    const TRect work = GetMonitorWorkArea(bottomLeft);
    // The hint goes under the button if the monitor's work area has room, otherwise above the
    // ribbon's top edge. With the work area ending at 1040, the button at 900 and a hint 160 high,
    // only 140 remain; a ribbon top at 800 then puts the hint at 640.
    if (work.Bottom - bottomLeft.Y >= height)
        return bottomLeft;
    const TPoint top = FRibbon->ClientToScreen({area.Left, 0});
    return {top.X, top.Y - height};
}

// ---- What the controller asks of the ribbon ------------------------------------------------------------

bool TdxCustomRibbon::TakeTabGroupsPopupCloseByMouse()
{
    // False as long as no popup has been created.
    return FTabGroupsPopup != nullptr && TakeCloseByMouseFlag(FTabGroupsPopup.get());
}

AnsiString TdxCustomRibbon::GetScreenTipHeader(TComponent* screenTip)
{
    // The header text is read through published properties, so the concrete screen tip class need
    // not be known here. Each property is tested before it is read, because reading an unknown one
    // raises an exception; a missing link in the chain gives an empty string.
    if (screenTip == nullptr || !IsPublishedProp(screenTip, "Header"))
        return AnsiString();
    TObject* header = GetObjectProp(screenTip, "Header");
    if (header == nullptr || !IsPublishedProp(header, "Text"))
        return AnsiString();
    return GetStrProp(header, "Text");
}

TdxRibbonContextCommands* TdxCustomRibbon::GetContextCommands()
{
    // Created at the first request and owned by the ribbon; later calls return the same object,
    // which keeps the state of the last menu.
    if (FContextCommands == nullptr)
        FContextCommands = std::make_unique<TdxRibbonContextCommands>(this);
    return FContextCommands.get();
}
