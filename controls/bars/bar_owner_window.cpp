/*
 * Makes the bars of a manager follow the window of its owner: its activation, visibility, system
 * colours, work area and help requests. Once installed in the hook table, HandleBarOwnerMessage
 * picks the reaction by message. Changes of activation end in SetBarManagerActive, which stores
 * the Active flag and lets ActivateBars show, reframe or hide the floating windows. Flags on the
 * manager carry state between messages that arrive nested or one after the other. Dialogs and
 * popups are reached through the optional callbacks of BarOwnerWindowHandlers.
 */
#include "controls/bars/bar_owner_window.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_shadow.h"
#include "controls/bars/bar_mdi_client.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/container_routines.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/system_info.h"
#include "platform/user/help.h"
#include "platform/user/messages.h"
#include "platform/user/monitors.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <vector>

namespace
{
constexpr int kHelpInfoWindow = 1;  // HELPINFO for a window (not a menu)

// The manager's owner as a windowed control (a manager may sit on a plain component).
TWinControl* OwnerControl(TdxBarManager* manager)
{
    return dynamic_cast<TWinControl*>(manager->Owner());
}

// HandleAllocated is asked before Handle(), so null stands both for an owner that is no windowed
// control and for one whose window does not exist.
HWND OwnerHandle(TdxBarManager* manager)
{
    TWinControl* owner = OwnerControl(manager);
    return owner != nullptr && owner->HandleAllocated() ? owner->Handle() : nullptr;
}

// The window of the top-level form the manager's owner sits in.
HWND TopLevelWindow(TdxBarManager* manager)
{
    HWND owner = OwnerHandle(manager);
    return owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
}

// Whether the window and its parents up to the first top-level one are all enabled.
bool IsWindowChainEnabled(HWND wnd)
{
    for (HWND w = wnd; w != nullptr; w = GetParent(w)) {
        if (!IsWindowEnabled(w))
            return false;
        // For an owned top-level window GetParent gives the owner, so without this stop the walk
        // would go on into the owner and count its disabled state too.
        if ((GetWindowLong(w, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

// A handle whose thread cannot be found, such as that of a destroyed window, counts as foreign, so
// ActivateBars does not keep the bars up for it.
bool IsOtherProcessWindow(HWND wnd)
{
    DWORD process = 0;
    return GetWindowThreadProcessId(wnd, &process) == 0 || process != GetCurrentProcessId();
}

// The bars of the manager that float in a window of their own.
std::vector<TdxBarControl*> FloatingBarWindows(TdxBarManager* manager, bool visibleOnly)
{
    std::vector<TdxBarControl*> windows;
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; bars != nullptr && i < bars->GetCount(); ++i) {
        TdxBar* bar = bars->GetBar(i);
        TdxBarControl* window = bar->GetBarControl();
        // visibleOnly asks the bar's Visible property and not the window's state on the screen;
        // SystemCommand relies on the same filter to hide windows and to show them again.
        if (bar->GetDockingStyle() == dsNone && window != nullptr && window->HandleAllocated() &&
            (!visibleOnly || bar->GetVisible()))
            windows.push_back(window);
    }
    return windows;
}

// A floating bar window hides with its form only when the control selected in it, and in each bar
// window it hangs from, lets go: an editor still working there keeps its window up.
bool SelectionAgreesToHide(TCustomdxBarControl* window, TdxBarManager* manager)
{
    for (TCustomdxBarControl* w = window; w != nullptr; w = w->GetParentInChain())
        if (TdxBarItemControl* selected = w->GetSelectedControl(); selected != nullptr && !selected->CanBeDestroyed(manager))
            return false;
    return true;
}

// Clears a flag on every path out of a scope.
struct FlagScope
{
    // The destructor writes false and not the earlier value, so a nested scope on the same flag
    // would clear it while the outer one still runs. ActivateBars therefore tests its flag before
    // opening a scope.
    explicit FlagScope(bool& flag) : Flag(flag) { Flag = true; }
    ~FlagScope() { Flag = false; }
    bool& Flag;
};

// Null when the handle belongs to no bar window or IsLiveBarControl rejects the one found; the
// manager is asked for only after that check.
TdxBarManager* ManagerOfBarWindow(HWND wnd)
{
    auto* bar = dynamic_cast<TCustomdxBarControl*>(FindControl(wnd));
    return bar != nullptr && IsLiveBarControl(bar) ? bar->GetBarManager() : nullptr;
}

// Whether the selected control of the active bar window owns the window (its open drop-down).
bool ActiveBarClaimsWindow(HWND wnd)
{
    TCustomdxBarControl* active = GetActiveBarControl();
    TdxBarItemControl* selected = active != nullptr ? active->GetSelectedControl() : nullptr;
    return selected != nullptr && selected->HasWindow(wnd);
}

// Null both when no callback is set and when the callback reports no dialog. A caller comparing a
// window with the result must first know that window is not null, or two nulls would match.
HWND OpenCustomizingDialog()
{
    const auto& dialog = BarOwnerWindowHandlers().CustomizingDialogWindow;
    return dialog ? dialog() : nullptr;
}

// A manager on a document of the frame hears the frame's activation too; it counts only while its
// document is the frame's active one.
bool IsOnInactiveDocument(TdxBarManager* manager)
{
    TCustomForm* form = FindBarOwnerForm(manager, true);
    if (form == nullptr || form->GetFormStyle() != fsMDIChild || form->ComponentState().Contains(csDesigning))
        return false;
    // A document whose window does not exist yet cannot be the active one, so it counts as
    // inactive.
    return !form->HandleAllocated() || form->Handle() != GetActiveMDIChildHandle();
}

// lParam names the window on the other side of the change: the one losing the activation when this
// form gains it, the one gaining it otherwise. It can be null, hence the tests before it is used.
void ActivationMessage(TdxBarManager* manager, WPARAM wParam, LPARAM lParam)
{
    if (IsOnInactiveDocument(manager))
        return;
    // The high word tells whether the window is minimized. Deactivating a minimized window can
    // give 0x00010000, which is not zero as a whole but has WA_INACTIVE in its low word.
    const bool activating = LOWORD(wParam) != WA_INACTIVE;
    HWND other = HWND(lParam);
    HWND top = TopLevelWindow(manager);
    if (!activating && other != nullptr) {
        // A bar window of the same form taking the activation keeps the bars active.
        if (TdxBarManager* otherManager = ManagerOfBarWindow(other))
            if (TopLevelWindow(otherManager) == top)
                return;
        // So does a drop-down of the selected control taking it (a hosted editor's popup).
        if (ActiveBarClaimsWindow(other))
            return;
    }
    // The manager is active in three cases: the form gains the activation, the change stays on the
    // same top-level window, or an active manager loses it while its window chain is disabled. The
    // last is a modal dialog: the form is disabled before the dialog takes the activation, so
    // activating is false and the bars still stay active.
    const bool active = activating || (other != nullptr && other == top) ||
                        (manager->Active && top != nullptr && !IsWindowChainEnabled(top) && !manager->IsDesigning());
    SetBarManagerActive(manager, active, false, other);
    // While a modal window of the form is up, the customizing dialog hears the form's activation.
    if (HWND dialog = OpenCustomizingDialog(); dialog != nullptr && activating && !manager->ActivatingBars &&
                                               manager->IsCustomizing() && top != nullptr && !IsWindowChainEnabled(top))
        SendMessage(dialog, WM_ACTIVATE, wParam, LPARAM(top));
    // The hot look would otherwise remain on a bar although the user has gone on to another
    // window.
    if (!activating && other != top && manager->HotBarControl != nullptr)
        manager->HotBarControl->MouseLeave();
}

void ApplicationActivationMessage(TdxBarManager* manager, bool active)
{
    // CancelMode holds this flag up while it runs, so an application activation arriving nested in
    // it changes nothing here.
    if (manager->HandlingCancelMode)
        return;
    if (!active) {
        HWND top = TopLevelWindow(manager);
        // Active must be read before the call below sets it to false. On the way back the modal
        // window gets the activation and the disabled form does not, so this flag is what lets
        // WM_ACTIVATEAPP make the manager active again.
        if (manager->Active && top != nullptr && !IsWindowChainEnabled(top))
            manager->ReactivateOnAppActivation = true;
        SetBarManagerActive(manager, false, false, nullptr);
        // The leave message is sent by hand, because switching applications from the keyboard does
        // not move the mouse off the bar.
        if (TdxBarItemControl* selected = manager->SelectedItemControl)
            if (TCustomdxBarControl* bar = selected->GetBarControl(); bar != nullptr && bar->HandleAllocated())
                SendMessage(bar->Handle(), WM_MOUSELEAVE, 0, 0);
    } else if (manager->ReactivateOnAppActivation) {
        SetBarManagerActive(manager, true, false, nullptr);
        manager->ReactivateOnAppActivation = false;
    }
}

void SystemCommand(TdxBarManager* manager, WPARAM wParam)
{
    // The system uses the low four bits for itself, so they are masked off: 0xF063 is taken as
    // SC_CLOSE, which is 0xF060.
    const WPARAM command = wParam & 0xFFF0;
    if (command == SC_CLOSE && manager->IsDesigning())
        if (TCustomdxBarControl* active = GetActiveBarControl(); active != nullptr && active->GetBarManager() == manager)
            active->HideWithParentMenus();
    if (command != SC_MINIMIZE && command != SC_MAXIMIZE && command != SC_RESTORE && command != SC_CLOSE)
        return;
    for (TdxBarControl* window : FloatingBarWindows(manager, true)) {
        if (command == SC_MINIMIZE || command == SC_CLOSE) {
            ShowWindow(window->Handle(), SW_HIDE);
        } else {
            // Shown without activation, so that the floating bars do not take it from the form
            // being restored.
            ShowWindow(window->Handle(), SW_SHOWNOACTIVATE);
            UpdateWindow(window->Handle());
        }
    }
}

void CancelMode(TdxBarManager* manager)
{
    FlagScope scope(manager->HandlingCancelMode);
    if (IsSwitchingAppWindows())
        return;
    // Menus always close on cancel mode; toolbars stay.
    TCustomdxBarControl* active = GetActiveBarControl();
    if (active != nullptr && active->GetKind() == kBarKindMenu)
        active->HideWithParentMenus();
}

void SystemColorsChanged(TdxBarManager* manager)
{
    // The shared constants and the brush are rebuilt first, so that the manager's refresh and the
    // repaints after it find the new ones.
    RefreshDeviceConsts();
    RebuildCheckerBrush();
    manager->RefreshColors();
    for (TdxBarControl* window : FloatingBarWindows(manager, true)) {
        window->Invalidate();
        // The shadow's parts are made again in the new colours.
        if (window->GetShadow() != nullptr && window->GetShadow()->GetVisible())
            window->UpdateShadow(true);
    }
}

// The help of a command: a context popup at the position when the form shows the help button,
// else the application's help for the context.
void ShowCommandHelp(TdxBarManager* manager, Integer context, const TPoint* position)
{
    auto* form = dynamic_cast<TCustomForm*>(OwnerControl(manager));
    // The owner may be a control on a form; the border icons are then those of its parent form.
    // Where no form is found, the plain help context is used.
    if (form == nullptr && OwnerControl(manager) != nullptr)
        form = GetParentForm(OwnerControl(manager));
    Application()->CancelHint();
    if (form != nullptr && form->GetBorderIcons().Contains(biHelp)) {
        // The position has to be set before the popup command that uses it. MAKELONG puts X in the
        // low word and Y in the high one: (300, 200) becomes 200 * 65536 + 300 = 13107500.
        if (position != nullptr)
            Application()->HelpCommand(HELP_SETPOPUP_POS, Integer(MAKELONG(position->X, position->Y)));
        Application()->HelpCommand(HELP_CONTEXTPOPUP, context);
    } else {
        Application()->HelpContext(context);
    }
}

// Accepts null and gives 0 for it, as for a control without an item, so HelpRequest can test a
// selection without checking it first.
Integer ItemHelpContext(TdxBarItemControl* control)
{
    TdxBarItem* item = control != nullptr ? control->GetItem() : nullptr;
    return item != nullptr ? item->GetHelpContext() : 0;
}

void HelpRequest(TdxBarManager* manager, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    if (info == nullptr || info->iContextType != kHelpInfoWindow || manager->IsDesigning())
        return;
    TdxBarItemControl* control = nullptr;
    if (TCustomdxBarControl* active = GetActiveBarControl()) {
        control = active->GetSelectedControl();
        TCustomdxBarControl* outer = active;
        // Climbs from the active bar through its parents until a selected item has a help context.
        // If the submenu's item has 0 and the parent's has 120, the first round changes nothing,
        // the second takes the parent's control, and the loop ends. When none has one, outer is
        // left on the outermost bar.
        for (TCustomdxBarControl* bar = active; ItemHelpContext(control) == 0 && bar != nullptr;
             bar = bar->ParentBarControl()) {
            outer = bar;
            if (ItemHelpContext(bar->GetSelectedControl()) != 0)
                control = bar->GetSelectedControl();
        }
        if (ItemHelpContext(control) == 0) {
            // The bar's own context is the last resort, read before HideAll can take the bar down.
            // With 0 here too, the request ends with the menus closed and no help shown.
            const Integer context = outer->GetHelpContext();
            TdxBarManager::HideAll();
            if (context != 0)
                ShowCommandHelp(manager, context, nullptr);
            return;
        }
    } else if (auto* bar = dynamic_cast<TCustomdxBarControl*>(FindControl(HWND(info->hItemHandle)))) {
        // With no bar active, the item is the one under the mouse, looked up in the client
        // coordinates of the bar window the request names.
        POINT p = info->MousePos;
        ScreenToClient(bar->Handle(), &p);
        control = bar->ItemControlAtPos({p.X, p.Y});
    }
    if (control == nullptr)
        return;
    TCustomdxBarControl* bar = control->GetBarControl();
    // The popup points at the middle of the item's bottom edge: Left 100 and Right 160 give X 130.
    // The point is turned into screen coordinates, and the context read, before HideAll, since
    // both need the control and its bar.
    const TRect r = control->GetItemRect();
    POINT bottom{(r.Left + r.Right) / 2, r.Bottom};
    ClientToScreen(bar->Handle(), &bottom);
    const Integer context = ItemHelpContext(control);
    TdxBarManager::HideAll();
    if (context != 0) {
        const TPoint position{bottom.X, bottom.Y};
        ShowCommandHelp(manager, context, &position);
    }
}
} // namespace

// One table for all managers, built on first use.
TdxBarOwnerWindowHandlers& BarOwnerWindowHandlers()
{
    static TdxBarOwnerWindowHandlers handlers;
    return handlers;
}

void HandleBarOwnerMessage(TdxBarManager* manager, HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TComponent* owner = manager->Owner();
    if (owner == nullptr || owner->ComponentState().Contains(csDestroying)) {
        // While the owner is going, only the WM_DESTROY of its own window gets through, to save
        // the layout. The window is compared because a manager can also hear messages of other
        // windows, such as the frame's.
        if (message != WM_DESTROY || manager->IsDesigning() || wnd != OwnerHandle(manager))
            return;
        TdxBarOwnerWindowHandlers& handlers = BarOwnerWindowHandlers();
        // A SaveLayout callback replaces both built-in ways of saving, and the argument tells it
        // which store is meant.
        auto save = [&](bool toRegistry) {
            if (handlers.SaveLayout)
                handlers.SaveLayout(manager, toRegistry);
            else if (toRegistry)
                manager->SaveToRegistry(manager->GetRegistryPath());
            else
                manager->SaveToIniFileName(manager->FIniFileName);
        };
        // The two settings are independent: with both on, the layout is saved twice, to the
        // registry first.
        if (manager->FStoreInRegistry)
            save(true);
        if (manager->FStoreInIniFile)
            save(false);
        return;
    }
    if (manager->GetBars() == nullptr)
        return;
    switch (message) {
    case WM_ACTIVATE: ActivationMessage(manager, wParam, lParam); break;
    case WM_SYSCOLORCHANGE: SystemColorsChanged(manager); break;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETNONCLIENTMETRICS)
            manager->UpdateSystemFont();
        else if (wParam == SPI_SETWORKAREA)
            KeepFloatingBarsOnWorkArea(manager);
        break;
    case WM_ACTIVATEAPP: ApplicationActivationMessage(manager, wParam != 0); break;
    // WM_ACTIVATE goes to top-level windows, so an owner that is a child window learns of its
    // activation here.
    case WM_CHILDACTIVATE: SetBarManagerActive(manager, true, false, nullptr); break;
    case WM_WINDOWPOSCHANGING:
        // Passing hiding as true makes ActivateBars hide the floating bars even when
        // FHideFloatingBarsWhenInactive is off; they must not stay on the screen without their
        // form.
        if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam); pos != nullptr && (pos->flags & SWP_HIDEWINDOW))
            SetBarManagerActive(manager, false, true, nullptr);
        break;
    case WM_WINDOWPOSCHANGED:
        if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam); pos != nullptr) {
            const auto& follow = BarOwnerWindowHandlers().CustomizingWindowsFollowOwner;
            if (follow && manager->IsCustomizing() && OpenCustomizingDialog() != nullptr)
                follow(pos->flags);
            // Showing is handled after the change and not before it, because ActivateBars brings
            // up the floating bars only when IsBarOwnerShowing finds the window already visible.
            if (pos->flags & SWP_SHOWWINDOW)
                SetBarManagerActive(manager, true, false, nullptr);
        }
        break;
    case WM_SYSCOMMAND: SystemCommand(manager, wParam); break;
    // lParam is the document gaining the activation. Both documents involved get the message, so
    // the comparison gives true for one and false for the other.
    case WM_MDIACTIVATE: SetBarManagerActive(manager, HWND(lParam) == wnd, false, nullptr); break;
    case WM_CREATE:
        if (manager->HasPendingBars())
            manager->ShowPendingBars();
        break;
    case WM_CANCELMODE: CancelMode(manager); break;
    case WM_HELP: HelpRequest(manager, lParam); break;
    case WM_DISPLAYCHANGE: KeepFloatingBarsOnWorkArea(manager); break;
    default: break;
    }
}

namespace
{
// The floating bars come up with their form: those that have no floating window yet (the form
// was off the screen when they floated) are made one now.
void ShowFloatingBars(TdxBarManager* manager)
{
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; bars != nullptr && i < bars->GetCount(); ++i) {
        TdxBar* bar = bars->GetBar(i);
        TdxBarControl* window = bar->GetBarControl();
        const bool floats = window != nullptr && window->GetDockControl() == nullptr && window->GetVisible();
        if (bar->GetDockingStyle() == dsNone && bar->GetVisible() && !floats)
            bar->UpdateBarControl();
    }
    // The list is gathered after the loop above, so that windows made by UpdateBarControl are in
    // it.
    for (TdxBarControl* window : FloatingBarWindows(manager, true))
        window->ShowNoActivate();
}
} // namespace

// Active is stored before the call, so it is up to date even when ActivateBars returns at once
// because it is already running.
void SetBarManagerActive(TdxBarManager* manager, bool active, bool hiding, HWND otherWindow)
{
    manager->Active = active;
    ActivateBars(manager, active, hiding, otherWindow);
}

void ActivateBars(TdxBarManager* manager, bool active, bool hiding, HWND otherWindow)
{
    // Showing and hiding windows below can send activation messages back to this manager; the
    // nested call ends here instead of starting the work again.
    if (manager->ActivatingBars)
        return;
    FlagScope scope(manager->ActivatingBars);
    const bool hideFloating = manager->FHideFloatingBarsWhenInactive;
    // The floating captions follow the activation.
    if (!hideFloating && !hiding)
        for (TdxBarControl* window : FloatingBarWindows(manager, false))
            SetWindowPos(window->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND top = TopLevelWindow(manager);
    if (active) {
        // While the form is hidden or minimized the floating bars stay as they are, or they would
        // stand on the screen alone.
        if (IsBarOwnerShowing(manager))
            ShowFloatingBars(manager);
        return;
    }
    // A window owned by the form, such as its dialog, takes the activation without closing menus
    // or hiding bars; GetParent gives the owner for such a popup window.
    if (otherWindow != nullptr && top != nullptr && GetParent(otherWindow) == top)
        return;
    if (TCustomdxBarControl* activeBar = GetActiveBarControl()) {
        // The active bar may refuse to let go to this window, and then its menus stay open.
        if (activeBar->CanReleaseActivation(manager, otherWindow))
            activeBar->HideWithParentMenus();
    } else if (BarOwnerWindowHandlers().DropNavigationSelection) {
        BarOwnerWindowHandlers().DropNavigationSelection();
    }
    // Hiding goes on from here only when the setting asks for it or the form itself is being
    // hidden.
    if (!hideFloating && !hiding) {
        if (BarOwnerWindowHandlers().CloseQuickCustomizingPopup)
            BarOwnerWindowHandlers().CloseQuickCustomizingPopup();
        return;
    }
    // The customizing dialog keeps the toolbars the user customizes, and so does another window
    // of this process that is not a form (a popup of a control, a floating toolbar); the
    // application window and other processes do not.
    if (otherWindow != nullptr && manager->IsCustomizing() && otherWindow == OpenCustomizingDialog())
        return;
    if (otherWindow != nullptr && !IsOtherProcessWindow(otherWindow) &&
        (Application() == nullptr || otherWindow != Application()->Handle()) &&
        dynamic_cast<TCustomForm*>(FindControl(otherWindow)) == nullptr)
        return;
    // visibleOnly is off because the window's real state decides here. A bar whose selection does
    // not agree stays up while the others hide.
    for (TdxBarControl* window : FloatingBarWindows(manager, false))
        if (IsWindowVisible(window->Handle()) && SelectionAgreesToHide(window, manager))
            window->HideNoActivate();
    // With wParam 0 the form draws its caption as inactive. The early returns above leave the
    // caption alone, just as they leave the bars.
    if (top != nullptr)
        SendMessage(top, WM_NCACTIVATE, 0, 0);
}

bool IsBarOwnerShowing(TdxBarManager* manager)
{
    HWND wnd = OwnerHandle(manager);
    if (wnd == nullptr || !IsWindowVisible(wnd))
        return false;
    // IsWindowVisible is true for a minimized window as well, so each window up to the top-level
    // one is tested for that: a document in a minimized frame is not showing.
    for (HWND w = wnd; w != nullptr; w = GetParent(w)) {
        if (IsIconic(w))
            return false;
        if ((GetWindowLong(w, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

TRect ShiftedOntoArea(TRect r, const TRect& area)
{
    // The top left corner wins over the bottom right one: a window larger than the area keeps
    // its caption on it.
    if (r.Bottom > area.Bottom)
        OffsetRect(r, 0, area.Bottom - r.Bottom);
    // Must follow the bottom test and use the moved rectangle. On an area from 0 to 600, a window
    // from 100 to 900 first moves up by 300 to -200..600, then down by 200 to 0..800: the caption
    // is on the area and the bottom hangs over.
    if (r.Top < area.Top)
        OffsetRect(r, 0, area.Top - r.Top);
    if (r.Right > area.Right)
        OffsetRect(r, area.Right - r.Right, 0);
    if (r.Left < area.Left)
        OffsetRect(r, area.Left - r.Left, 0);
    return r;
}

void KeepFloatingBarsOnWorkArea(TdxBarManager* manager)
{
    HWND owner = OwnerHandle(manager);
    TRect ownerRect{};
    if (owner != nullptr)
        GetWindowRect(owner, &ownerRect);
    // One area serves all floating bars: the work area of the monitor nearest the owner's centre.
    // Without an owner window the rectangle stays zero and the point is (0, 0).
    const TPoint centre{(ownerRect.Left + ownerRect.Right) / 2, (ownerRect.Top + ownerRect.Bottom) / 2};
    MONITORINFO info;
    // GetMonitorInfo fails unless the size is set beforehand; on failure MonitorWorkArea gives the
    // area instead.
    info.cbSize = sizeof(MONITORINFO);
    const TRect area = GetMonitorInfo(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &info)
                           ? TRect(info.rcWork)
                           : MonitorWorkArea();
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; bars != nullptr && i < bars->GetCount(); ++i) {
        TdxBar* bar = bars->GetBar(i);
        if (bar->GetDockingStyle() != dsNone)
            continue;
        TdxBarControl* window = bar->GetBarControl();
        const bool hasWindow = window != nullptr && window->HandleAllocated();
        TRect r{};
        if (hasWindow) {
            GetWindowRect(window->Handle(), &r);
        } else {
            // The float client size with the frame a floating window of the bar will have round it.
            TRect frame;
            // frame receives a border width for each side, not a position. With FloatLeft 100, a
            // client width of 200 and borders of 3, the window spans 100 to 306.
            manager->GetPainter()->GetBarBorderRect(bar, nullptr, false, frame, false);
            r = {bar->GetFloatLeft(), bar->GetFloatTop(),
                 bar->GetFloatLeft() + bar->GetFloatClientWidth() + frame.Left + frame.Right,
                 bar->GetFloatTop() + bar->GetFloatClientHeight() + frame.Top + frame.Bottom};
        }
        const TRect before = r;
        r = ShiftedOntoArea(r, area);
        if (r == before)
            continue;
        if (hasWindow) {
            window->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        } else {
            manager->LockModified();
            // With no window to move, the shifted corner is stored on the bar; the size needs no
            // update, since shifting keeps it.
            bar->SetFloatLeft(r.Left);
            bar->SetFloatTop(r.Top);
            manager->UnlockModified(false);
        }
    }
}

void SetHideFloatingBarsWhenInactive(TdxBarManager* manager, bool value)
{
    if (manager->FHideFloatingBarsWhenInactive == value)
        return;
    manager->FHideFloatingBarsWhenInactive = value;
    // Turning the setting off passes true, so hidden bars come back even while the manager is
    // inactive; turning it on hides them at once unless the manager is active. ActivateBars is
    // called directly because Active itself must not change.
    ActivateBars(manager, manager->Active || !value, false, nullptr);
}

// The hook table has a single slot for this, so installing replaces whatever handler was there.
void InstallBarOwnerWindowHandler()
{
    BarHookHandlers().ManagerMessage = &HandleBarOwnerMessage;
}

void RemoveBarOwnerWindowHandler()
{
    // The hook is cleared before the callbacks, so no message is handled with the table already
    // emptied. The empty table also drops whatever the callbacks had captured.
    BarHookHandlers().ManagerMessage = nullptr;
    BarOwnerWindowHandlers() = {};
}
