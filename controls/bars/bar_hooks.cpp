/*
 * Puts the bars' share of keyboard, mouse and window messages ahead of the windows that would get
 * them, through three hooks on the GUI thread. The first manager to register installs the hooks
 * and the last to leave removes them. A key is offered to the active bar first, then to the
 * customizing selection, the context menu, shortcuts and accelerators; a mouse press may first
 * close open menus. The filters remember half-finished actions, such as a press whose release is
 * still to come, in one shared state, and call out through replaceable handlers for navigation,
 * context menus and manager messages.
 */
#include "controls/bars/bar_hooks.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_combo_list.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_mdi_client.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace
{
// Everything the filters keep between messages; touched on the GUI thread only.
struct HookState
{
    HHOOK Keyboard = nullptr;
    HHOOK Mouse = nullptr;
    HHOOK CallWndProc = nullptr;
    // Set by a press of Alt and cleared by the next press or release that reaches the menu key
    // step, so it is still set at Alt's release only when nothing came between.
    bool AltAlone = false;
    // A press was taken and the release of the same key, held in ConsumedKey, is to be taken too.
    bool KeyConsumed = false;
    WPARAM ConsumedKey = 0;
    bool SwallowAllKeys = false;
    // While set, keys pass unfiltered, except for the release of a press consumed earlier.
    bool DragLoop = false;
    // Set for the length of a filter call that an in-place editor makes itself, not the hook.
    bool DirectCall = false;
    bool ClosingMenus = false;
    // Messages sent while a manager is being looked up come back through the same hook; this keeps
    // them from starting another lookup.
    bool LookingUpManager = false;
    bool ApplicationActive = true;
    bool ApplicationDeactivating = false;
    TdxBarHookHandlers Handlers;
};

HookState& Hooks()
{
    static HookState state;
    return state;
}

constexpr WPARAM kProcessKey = 229;
constexpr WPARAM kAppsKey = 93;

// The thread's key state as of the key being filtered (the asynchronous state may already be past
// it when several keys wait in the queue).
bool IsKeyDown(int key)
{
    // The high bit means down. The low bit is the toggle state and would make a lit Caps Lock look
    // pressed.
    return (GetKeyState(key) & 0x8000) != 0;
}

// Alt also comes from bit 29 of the key data.
TShiftState CurrentShiftState(LPARAM keyData = 0)
{
    TShiftState shift;
    if (IsKeyDown(VK_SHIFT))
        shift.Include(ssShift);
    if (IsKeyDown(VK_CONTROL))
        shift.Include(ssCtrl);
    if (IsKeyDown(VK_MENU) || (keyData & (LPARAM(1) << 29)) != 0)
        shift.Include(ssAlt);
    return shift;
}

// Whether any key other than Alt (which is being released) is down.
bool AnyOtherKeyDown()
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // Alt is in the array three times, as the common key and as left and right; one entry left set
    // would count as another key. Mouse buttons have entries as well, so a held button counts as a
    // key.
    for (int k : {VK_MENU, VK_LMENU, VK_RMENU})
        keys[k] = 0;
    return std::any_of(std::begin(keys), std::end(keys), [](BYTE k) { return (k & 0x80) != 0; });
}

// Null when the manager has no owner control or that control has no window yet; WalkUp takes null
// and finds nothing, so callers pass the answer on untested.
HWND OwnerWindowOf(TdxBarManager* manager)
{
    TWinControl* owner = manager != nullptr ? manager->GetOwnerControl() : nullptr;
    return owner != nullptr && owner->HandleAllocated() ? owner->Handle() : nullptr;
}

// The window, then its parents while they are child windows.
template <typename Fn>
TdxBarManager* WalkUp(HWND wnd, Fn lookup)
{
    // The style test matters because GetParent answers the owner for a popup or an owned form;
    // without it the walk would cross from a dialog into the form behind it.
    for (HWND w = wnd; w != nullptr; w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(w) : nullptr)
        if (TdxBarManager* manager = lookup(w))
            return manager;
    return nullptr;
}

// Each manager from the given one onward: first itself, then the related ones once round.
template <typename Fn>
bool ForManagerAndRelated(TdxBarManager* manager, Fn fn)
{
    TdxBarManager* current = manager;
    do {
        if (fn(current))
            return true;
        // A manager with no relatives is its own next one, so the loop ends after a single call of
        // fn.
        current = GetNextRelatedManager(current, true);
    } while (current != nullptr && current != manager);
    return false;
}

bool HasActiveBarOf(TdxBarManager* manager)
{
    TCustomdxBarControl* active = GetActiveBarControl();
    return active != nullptr && active->GetBarManager() == manager;
}

// --- Shortcuts and accelerators -------------------------------------------------------------------

// Offers the shortcut to the manager's main menu bar, then to its other visible bars.
bool OfferShortCut(TdxBarManager* manager, TShortCut shortCut)
{
    // The main menu is asked whether or not it is visible; the other bars only while they are.
    TdxBar* mainMenu = manager->GetMainMenuBar();
    if (mainMenu != nullptr && mainMenu->GetItemLinks()->IsShortCut(shortCut))
        return true;
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; i < bars->GetCount(); ++i) {
        TdxBar* bar = bars->GetBar(i);
        if (bar != mainMenu && bar->GetVisible() && bar->GetItemLinks()->IsShortCut(shortCut))
            return true;
    }
    return false;
}

bool ProcessShortCut(TdxBarManager* manager, TShortCut shortCut)
{
    HookState& state = Hooks();
    // The popup menus of the focused control come before any bar, so a shortcut found there never
    // reaches the bars.
    if (state.Handlers.PopupMenuShortCut) {
        TControl* focused = FindControl(GetFocus());
        if (focused != nullptr) {
            TdxBarManager* own = FindBarManagerOfControl(focused);
            if (own != nullptr && state.Handlers.PopupMenuShortCut(own, focused, shortCut))
                return true;
        }
    }
    // Starts at the manager's own window and goes outward, so the innermost manager wins over one
    // on an enclosing window. A manager being customized is passed over and the walk goes on.
    if (WalkUp(OwnerWindowOf(manager), [&](HWND w) {
            TdxBarManager* m = FindBarManagerOfWindow(w);
            return m != nullptr && !m->IsCustomizing() && OfferShortCut(m, shortCut) ? m : nullptr;
        }) != nullptr)
        return true;
    for (TdxBarManager* m = GetNextRelatedManager(manager, true); m != nullptr && m != manager;
         m = GetNextRelatedManager(m, true))
        if (OfferShortCut(m, shortCut))
            return true;
    return false;
}

// The first link of the manager's shown bars whose caption accelerator is the key.
TdxBarItemLink* FindAccelLinkOfManager(TdxBarManager* manager, Word key, TShiftState shift)
{
    auto search = [&](TdxBar* bar) -> TdxBarItemLink* {
        TCustomdxBarControl* window = bar->GetItemLinks()->BarControl;
        return window != nullptr ? window->FindLinkByAccel(key, shift, nullptr) : nullptr;
    };
    TdxBar* mainMenu = manager->GetMainMenuBar();
    // A main menu with a window answers alone: when it has no such accelerator the other bars are
    // not searched. They get their turn only when there is no main menu or it has no window.
    if (mainMenu != nullptr && mainMenu->GetItemLinks()->BarControl != nullptr)
        return search(mainMenu);
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; i < bars->GetCount(); ++i) {
        TdxBar* bar = bars->GetBar(i);
        if (bar == mainMenu || !bar->GetVisible())
            continue;
        if (TdxBarItemLink* link = search(bar))
            return link;
    }
    return nullptr;
}

TdxBarItemLink* FindAccelLink(TdxBarManager* manager, Word key, TShiftState shift)
{
    TdxBarItemLink* found = nullptr;
    // WalkUp returns a manager, so the link is carried out through the captured variable; a
    // non-null answer merely stops the walk.
    WalkUp(OwnerWindowOf(manager), [&](HWND w) {
        TdxBarManager* m = FindBarManagerOfWindow(w);
        found = m != nullptr ? FindAccelLinkOfManager(m, key, shift) : nullptr;
        return found != nullptr ? m : nullptr;
    });
    for (TdxBarManager* m = GetNextRelatedManager(manager, true); found == nullptr && m != nullptr && m != manager;
         m = GetNextRelatedManager(m, true))
        found = FindAccelLinkOfManager(m, key, shift);
    return found;
}

bool ProcessAccelerator(TdxBarManager* manager, Word key, TShiftState shift)
{
    // Alt is what made the key an accelerator, so the bars compare the key without it.
    shift.Exclude(ssAlt);
    TdxBarItemLink* link = FindAccelLink(manager, key, shift);
    // The accelerator of a disabled item is not consumed; the key goes on to the focused window.
    if (link == nullptr || link->GetItem() == nullptr || !link->GetItem()->GetEnabled())
        return false;
    TdxBarItemLinks* links = link->GetLinks();
    TCustomdxBarControl* window = links != nullptr ? links->BarControl : nullptr;
    TdxBarItemControl* control = link->GetControl();
    if (window == nullptr || control == nullptr)
        return false;
    // Searching on from the link tells whether it is the only one. If two captions in the window
    // answer to F, Alt+F finds the first, then the second, and only selects the first; with a
    // single one the search gives null or the same link, and the item is clicked.
    TdxBarItemLink* next = window->FindLinkByAccel(key, shift, link);
    const bool shared = next != nullptr && next != link;
    if (shared || !control->CanClicked())
        window->ActivateForKeyboard(control);  // selected, nothing runs
    else
        control->ControlClick(false);
    return true;
}

// --- The keyboard filter ---------------------------------------------------------------------------

bool RouteToActiveBar(WPARAM key, LPARAM keyData, bool keyDown)
{
    HookState& state = Hooks();
    // Tested before the drag loop, so a release whose press was consumed is dropped even during a
    // drag and no window gets a key-up without its key-down.
    if (state.KeyConsumed && !keyDown && key == state.ConsumedKey) {
        state.KeyConsumed = false;
        return true;
    }
    if (state.DragLoop)
        return false;
    if (state.Handlers.NavigationKey && state.Handlers.NavigationKey(key, keyDown)) {
        if (keyDown) {
            state.KeyConsumed = true;
            state.ConsumedKey = key;
        }
        const bool selection = state.Handlers.NavigationHasSelection && state.Handlers.NavigationHasSelection();
        // Alt and F10 that leave navigation keep their release too: it must not start it again.
        const bool leavingKey = key == VK_MENU || key == VK_F10;
        // The flag stays only while the key is down and something is still selected; the release
        // then stops at the first test of this function. A key that ended the selection gives the
        // flag up.
        if (!leavingKey && (!selection || !IsKeyDown(int(key))))
            state.KeyConsumed = false;
        return true;
    }
    TCustomdxBarControl* active = GetActiveBarControl();
    if (active != nullptr && active->IsWindowEnabledChain() && active->GetBarManager() != nullptr &&
        !active->GetBarManager()->IsCustomizing()) {
        if (GetBarKeyboardState() == 1)
            return false;  // the in-place editor gets the key
        // Noted before the send, because a command run by the key may pump messages, and the
        // release can then arrive here before SendMessage returns.
        if (keyDown) {
            state.KeyConsumed = true;
            state.ConsumedKey = key;
        }
        SendMessage(active->Handle(), keyDown ? WM_KEYDOWN : WM_KEYUP, key, keyData);
        // While a bar is still active the release must be sent to it, so the flag goes. It stays
        // when the press closed the last bar and the key is still down: Esc closes a menu, and its
        // release is then dropped instead of reaching the form.
        if (GetActiveBarControl() != nullptr || !IsKeyDown(int(key)))
            state.KeyConsumed = false;
        return true;
    }
    // An active bar gets this far only when its window chain is disabled, it has no manager or its
    // manager is customizing. Esc then just frees the mouse that the bar holds.
    if (key == VK_ESCAPE && active != nullptr && active->HandleAllocated() && GetCapture() == active->Handle()) {
        ReleaseCapture();
        return true;
    }
    return false;
}

// Acts on the press alone, and consumes it only when the handler says it showed a menu; otherwise
// the key goes on to the shortcuts.
bool ContextMenuKey(WPARAM key, bool keyDown)
{
    if (!keyDown)
        return false;
    const TShiftState shift = CurrentShiftState();
    const bool shiftF10 = key == VK_F10 && shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (key != kAppsKey && !shiftF10)
        return false;
    HookState& state = Hooks();
    TControl* focused = FindControl(GetFocus());
    TdxBarManager* manager = focused != nullptr ? FindBarManagerOfControl(focused) : nullptr;
    // The position (-1, -1) means that no mouse point is given, as WM_CONTEXTMENU has it for a
    // request from the keyboard.
    return manager != nullptr && state.Handlers.ShowContextMenu &&
           state.Handlers.ShowContextMenu(manager, focused, {-1, -1});
}

bool MenuKeysAndShortCuts(WPARAM key, LPARAM keyData, bool keyDown)
{
    HookState& state = Hooks();
    const bool menuKey = key == VK_MENU || key == VK_F10;
    // Alt and F10 look for a manager that can open a menu, other keys for any manager. Null also
    // comes back while a related bar is active or the manager is customizing, which turns off this
    // whole step.
    TdxBarManager* manager = FindKeyboardManager(menuKey);
    if (manager == nullptr)
        return false;
    // The press is let through, since it may be the start of Alt+letter; only the release shows
    // that Alt was meant alone.
    if (keyDown && key == VK_MENU) {
        state.AltAlone = true;
        return false;
    }
    if (keyDown) {
        // Alt down, F down, F up, Alt up: the press of F clears the flag here, so Alt's release
        // starts no navigation.
        state.AltAlone = false;
        const TShiftState shift = CurrentShiftState(keyData);
        // The key is in the low byte with the modifier flags added above it: Ctrl+S becomes 0x53 |
        // scCtrl.
        TShortCut shortCut = TShortCut(key & 0xFF);
        if (shift.Contains(ssShift))
            shortCut |= scShift;
        if (shift.Contains(ssCtrl))
            shortCut |= scCtrl;
        if (shift.Contains(ssAlt))
            shortCut |= scAlt;
        // Shortcuts go first, so an item with the shortcut Alt+F beats a caption with the
        // accelerator F.
        if (ProcessShortCut(manager, shortCut))
            return true;
        return shift.Contains(ssAlt) && ProcessAccelerator(manager, Word(key), shift);
    }
    const TShiftState shift = CurrentShiftState(key == VK_MENU ? 0 : keyData);
    // An in-place editor keeps Alt's press from the bars (the filter then saw an active bar) and
    // hands over only its release: that call is the word that Alt went down and up alone.
    const bool altAlone = key == VK_MENU && (state.AltAlone || state.DirectCall) && !AnyOtherKeyDown();
    // F10 counts at its release, without modifiers, and only if the manager allows it. Shift+F10
    // belongs to the context menu.
    const bool f10 = key == VK_F10 && manager->FUseF10ForMenu && !shift.Contains(ssShift) && !shift.Contains(ssCtrl) &&
                     !shift.Contains(ssAlt);
    // Cleared by the release of another key too: a key held since before Alt and let go while Alt
    // is down ends the sequence.
    state.AltAlone = false;
    if (!altAlone && !f10)
        return false;
    if (state.Handlers.StartMenuNavigation)
        state.Handlers.StartMenuNavigation(manager, f10);
    return true;
}

// Decides whether the filter consumes the key; the hook procedure and the direct call share it.
bool FilterKey(int code, WPARAM key, LPARAM keyData)
{
    HookState& state = Hooks();
    // The message was only peeked at and stays in the queue, so the hook sees it again on removal;
    // acting now would run a command twice.
    if (code == HC_NOREMOVE)
        return false;
    if (state.SwallowAllKeys)
        return true;
    // Negative codes must be passed on without processing, and kProcessKey stands for a key that
    // an input method is handling.
    if (code < 0 || key == kProcessKey)
        return false;
    // Bit 31 is clear for a press and set for a release. Automatic repeats have it clear, so they
    // count as presses.
    const bool keyDown = (keyData & (LPARAM(1) << 31)) == 0;
    if (RouteToActiveBar(key, keyData, keyDown))
        return true;
    if (state.DragLoop)
        return false;
    // Del deletes the customizing selection (Ctrl+Del the commands as well) while the owner form
    // has the focus.
    if (key == VK_DELETE && keyDown && HasBarDesignController() &&
        GetBarDesignController()->DeleteSelection((GetKeyState(VK_CONTROL) & 0x8000) != 0, true))
        return true;
    // Something is being dragged or tracked, so no menu or command may start. This comes after the
    // active bar was asked, because a bar window can itself hold the mouse.
    if (GetCapture() != nullptr)
        return false;
    return ContextMenuKey(key, keyDown) || MenuKeysAndShortCuts(key, keyData, keyDown);
}

LRESULT KeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    const bool consumed = FilterKey(code, wParam, lParam);
    // The other hooks on the chain are called even for a consumed key; the non-zero result
    // afterwards is what keeps the key from its window.
    const LRESULT next = CallNextHookEx(Hooks().Keyboard, code, wParam, lParam);
    return consumed ? 1 : next;
}

// --- The mouse filter ------------------------------------------------------------------------------

// A combo's drop-down list is a top-level window of its own, but it belongs to the bar window it
// drops from: a press in it stays inside that window's chain.
TCustomdxBarControl* BarControlOfDropDownList(HWND wnd)
{
    auto* list = ClassCast<TdxBarDropDownListBox>(FindControl(wnd));
    return list != nullptr ? list->GetBarControl() : nullptr;
}

// Other combos' drop-down windows (a tree, a grid, a calendar) are top-level windows too; they are
// found through the bar window's dropped-down combo: the window, a child of it, or a popup that
// it owns in turn.
bool IsDropDownWindowOf(TCustomdxBarControl* bar, HWND wnd)
{
    // Only the selected control is looked at, and only while it is dropped down; a closed combo
    // has no window to match.
    auto* control = dynamic_cast<TCustomdxBarComboControl*>(bar->GetSelectedControl());
    TCustomdxBarCombo* combo = control != nullptr && control->GetDroppedDown() ? control->GetCombo() : nullptr;
    HWND window = combo != nullptr ? combo->GetDropDownHandle() : nullptr;
    if (window == nullptr)
        return false;
    // For a popup opened from the drop-down the first round fails, and the step to its owner then
    // finds the drop-down window or a child of it.
    for (HWND w = wnd; w != nullptr; w = GetWindow(w, GW_OWNER))
        if (w == window || IsChild(window, w))
            return true;
    return false;
}

// Inside the active chain: a window of the chain (the active bar window and its parents), a child
// of one, the window that opened it, or a drop-down list of one. With the active window chain
// disabled every click counts as inside (outside customizing).
bool IsInsideActiveChain(TCustomdxBarControl* active, HWND wnd)
{
    TdxBarManager* manager = active->GetBarManager();
    if (!active->IsWindowEnabledChain() && (manager == nullptr || !manager->IsCustomizing()))
        return true;
    TCustomdxBarControl* listOwner = BarControlOfDropDownList(wnd);
    for (TCustomdxBarControl* c = active; c != nullptr; c = c->GetParentInChain()) {
        if (c == listOwner || IsDropDownWindowOf(c, wnd))
            return true;
        // An editor item's own popup (a drop-down list, a calendar) is a top-level window of its
        // own: a press in it is the item's, not one outside the bar.
        if (TdxBarItemControl* selected = c->GetSelectedControl(); selected != nullptr && selected->HasWindow(wnd))
            return true;
        // A chain member without a window can match only through its drop-downs, tested above; its
        // parents are still tried.
        if (!c->HandleAllocated())
            continue;
        if (wnd == c->Handle() || IsChild(c->Handle(), wnd) || c->IsOwnerWindow(wnd))
            return true;
        // A chain whose last member names itself as parent would otherwise be walked forever.
        if (c->GetParentInChain() == c)
            break;
    }
    return false;
}

bool IsOverItemControl(HWND wnd, const POINT& screen)
{
    auto* bar = dynamic_cast<TCustomdxBarControl*>(FindControl(wnd));
    if (bar == nullptr || !bar->HandleAllocated())
        return false;
    POINT p = screen;
    ScreenToClient(bar->Handle(), &p);
    return bar->ItemControlAtPos({p.X, p.Y}) != nullptr;
}

// Closes the open menus when a press falls outside them. True means that the message is to be
// swallowed.
bool CloseMenusOnOutsideClick(UINT message, const MOUSEHOOKSTRUCT& mouse)
{
    HookState& state = Hooks();
    TCustomdxBarControl* active = GetActiveBarControl();
    if (active == nullptr || state.ClosingMenus)
        return false;
    const bool releaseOfSideButton = message == WM_RBUTTONUP || message == WM_NCRBUTTONUP || message == WM_MBUTTONUP ||
                                     message == WM_NCMBUTTONUP;
    // With menus open, a right or middle release outside them is swallowed, as the window there
    // could answer it with a context menu of its own. Over an item of another bar it passes.
    if (releaseOfSideButton)
        return !IsOverItemControl(mouse.hwnd, mouse.pt) && !IsInsideActiveChain(active, mouse.hwnd);
    if (!IsMouseDownMessage(message) || active->DraggingItem != nullptr || IsInsideActiveChain(active, mouse.hwnd))
        return false;
    // Hiding windows can bring further mouse messages into this filter; the flag makes them return
    // at the top instead of closing menus inside the closing.
    state.ClosingMenus = true;
    // Close the active bar window with its parent menus; another may become active in turn.
    for (int guard = 0; guard < 64; ++guard) {
        TCustomdxBarControl* current = GetActiveBarControl();
        if (current == nullptr || IsInsideActiveChain(current, mouse.hwnd))
            break;
        current->HideWithParentMenus();
        if (GetActiveBarControl() == current)
            current->SetIsActive(false);
        if (GetActiveBarControl() == current)
            break;
    }
    state.ClosingMenus = false;
    // The press normally goes on, so one click closes the menus and also acts on the window it
    // hit. It is swallowed only when the closing hid that very window.
    return mouse.hwnd != nullptr && !IsWindowVisible(mouse.hwnd);
}

// The bar window of the customizing manager at a screen point of a disabled form: the customize
// dialog disables the customized form, whose controls then take no clicks, while its toolbars
// must still take the presses that start moving their links.
TCustomdxBarControl* CustomizedBarUnder(const MOUSEHOOKSTRUCT& mouse)
{
    TdxBarManager* manager = GetCustomizingManager();
    // The hit-test code over a disabled window is HTERROR, a negative number, hence the cast to
    // compare it with the unsigned field.
    if (manager == nullptr || mouse.wHitTestCode != UINT(HTERROR) || mouse.hwnd == nullptr ||
        IsWindowEnabled(mouse.hwnd))
        return nullptr;
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; i < bars->GetCount(); ++i) {
        TdxBarControl* window = bars->GetBar(i)->GetBarControl();
        // Only bars inside the disabled form qualify; a floating bar has a root window of its own
        // and takes its clicks directly.
        if (window == nullptr || !window->HandleAllocated() || !IsWindowVisible(window->Handle()) ||
            GetAncestor(window->Handle(), GA_ROOT) != mouse.hwnd)
            continue;
        RECT r;
        GetWindowRect(window->Handle(), &r);
        if (PtInRect(r, mouse.pt))
            return window;
    }
    return nullptr;
}

// Hands a mouse message the disabled form did not take to the customized bar window under it, as
// a client message (moves too, so the bar tracks the pointer as it would over an enabled form);
// the bar then holds the mouse for the drag. True when it went there.
bool ForwardToCustomizedBar(UINT message, const MOUSEHOOKSTRUCT& mouse)
{
    // The non-client button messages are consecutive numbers, so two bounds cover presses,
    // releases and double clicks of three buttons; the move lies just below them and is named
    // separately.
    const bool nonClient = message == WM_NCMOUSEMOVE || (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK);
    if (!nonClient)
        return false;
    TCustomdxBarControl* bar = CustomizedBarUnder(mouse);
    if (bar == nullptr)
        return false;
    POINT p = mouse.pt;
    ScreenToClient(bar->Handle(), &p);
    // A non-client message carries its hit-test code in wParam, so the button and modifier flags
    // that a client message needs are rebuilt from the key state.
    WPARAM keys = 0;
    if (GetKeyState(VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    if (GetKeyState(VK_CONTROL) < 0)
        keys |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        keys |= MK_SHIFT;
    // Client mouse messages lie a fixed distance above their non-client twins: WM_NCLBUTTONDOWN,
    // 0xA1, plus 0x160 gives WM_LBUTTONDOWN, 0x201. Coordinates are packed as signed 16-bit
    // halves, since a point outside the client area can be negative.
    SendMessage(bar->Handle(), message + kNonClientMouseOffset, keys, MAKELPARAM(WORD(SHORT(p.X)), WORD(SHORT(p.Y))));
    return true;
}

bool FilterMouse(int code, UINT message, const MOUSEHOOKSTRUCT* mouse)
{
    HookState& state = Hooks();
    if (mouse == nullptr)
        return false;
    // A press ends keyboard navigation first, wherever it falls; a message only peeked at does
    // not.
    if (code == HC_ACTION && IsMouseDownMessage(message) && state.Handlers.EndNavigation)
        state.Handlers.EndNavigation();
    if (code < 0)
        return false;
    // The wheel is swallowed while a bar is active without an editor in use, so nothing scrolls
    // behind an open menu. With an active in-place editor (1) or no active bar (2) it passes.
    if (message == WM_MOUSEWHEEL)
        return GetBarKeyboardState() == 0;
    // A window that captured the mouse gets its messages untouched, or a drag begun in it would
    // break off. A right release still goes through the tests below.
    if (message != WM_RBUTTONUP && GetCapture() != nullptr && GetCapture() == mouse->hwnd)
        return false;
    if (CloseMenusOnOutsideClick(message, *mouse))
        return true;
    if (code == HC_ACTION && ForwardToCustomizedBar(message, *mouse))
        return true;
    if ((message == WM_RBUTTONUP || message == WM_NCRBUTTONUP) && state.Handlers.ShowContextMenu) {
        TControl* control = FindControl(mouse->hwnd);
        auto* windowed = dynamic_cast<TWinControl*>(control);
        // With a bar active the right click belongs to that bar, so the handler is not called.
        // When it is called, the release still goes on to the window.
        if (windowed != nullptr && IsWindowEnabled(mouse->hwnd) && GetActiveBarControl() == nullptr) {
            if (TdxBarManager* manager = FindBarManagerOfControl(control))
                state.Handlers.ShowContextMenu(manager, control, {mouse->pt.X, mouse->pt.Y});
        }
    }
    return false;
}

LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    const bool swallowed = FilterMouse(code, UINT(wParam), reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam));
    const LRESULT next = CallNextHookEx(Hooks().Mouse, code, wParam, lParam);
    return swallowed ? 1 : next;
}

// --- The call-window-procedure filter -------------------------------------------------------------

bool IsOfOtherProcess(HWND wnd)
{
    DWORD process = 0;
    // A null or already destroyed window counts as belonging to another process.
    return wnd == nullptr || GetWindowThreadProcessId(wnd, &process) == 0 || process != GetCurrentProcessId();
}

bool IsDescendantWindow(HWND wnd, HWND ancestor)
{
    // The window itself is not its own descendant. GetParent also leads from a popup to its owner,
    // so owned windows count as well.
    for (HWND w = wnd != nullptr ? GetParent(wnd) : nullptr; w != nullptr; w = GetParent(w))
        if (w == ancestor)
            return true;
    return false;
}

// Passes a message to the manager of its window, then for certain messages to the managers whose
// owner windows lie below that window.
void Dispatch(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookState& state = Hooks();
    if (!state.Handlers.ManagerMessage)
        return;
    if (message == WM_ACTIVATE) {
        HWND other = HWND(lParam);
        // Activation moving between a window and its direct parent or owner stays within the same
        // form, so the managers are not told.
        if (other != nullptr && !IsOfOtherProcess(other) && (GetParent(other) == wnd || GetParent(wnd) == other))
            return;
    }
    state.LookingUpManager = true;
    TdxBarManager* manager = FindBarManagerOfWindow(wnd);
    // A window without a manager passes its activation to the manager of its visible parent or
    // owner; the handler still gets the original window.
    if (manager == nullptr && message == WM_ACTIVATE && GetParent(wnd) != nullptr && IsWindowVisible(GetParent(wnd)))
        manager = FindBarManagerOfWindow(GetParent(wnd));
    state.LookingUpManager = false;
    if (manager != nullptr)
        state.Handlers.ManagerMessage(manager, wnd, message, wParam, lParam);
    // Managers on frames inside the target follow it.
    switch (message) {
    case WM_ACTIVATE:
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CHILDACTIVATE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_SYSCOMMAND:
    case WM_MDIACTIVATE: {
        // A copy, because a handler that creates or frees a manager changes the list while this
        // loop runs.
        const std::vector<TdxBarManager*> managers = BarManagers();
        for (TdxBarManager* other : managers) {
            HWND owner = OwnerWindowOf(other);
            // The manager served above is left out, so no manager gets the same message twice.
            if (other != manager && owner != nullptr && owner != wnd && IsDescendantWindow(owner, wnd))
                state.Handlers.ManagerMessage(other, wnd, message, wParam, lParam);
        }
        break;
    }
    default: break;
    }
}

// Sees sent messages before their window procedure does and can neither change nor stop them, so
// nothing here reports a message as consumed.
LRESULT CallWndProcHook(int code, WPARAM wParam, LPARAM lParam)
{
    HookState& state = Hooks();
    if (code == HC_ACTION && lParam != 0) {
        const CWPSTRUCT& msg = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (msg.message == WM_ACTIVATE && LOWORD(msg.wParam) == WA_INACTIVE && msg.lParam != 0 &&
            IsOfOtherProcess(HWND(msg.lParam)))
            state.ApplicationDeactivating = true;
        if (msg.message == WM_ACTIVATEAPP) {
            state.ApplicationDeactivating = false;
            state.ApplicationActive = msg.wParam != 0;
        }
        if (!state.LookingUpManager)
            Dispatch(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        FollowMDIClientMessage(msg.hwnd, msg.message);
    }
    return CallNextHookEx(state.CallWndProc, code, wParam, lParam);
}
} // namespace

// --- Registration ------------------------------------------------------------------------------------

void BarManagerRegistered()
{
    HookState& state = Hooks();
    const DWORD thread = GetCurrentThreadId();
    // Each hook is tested by itself, so later registrations add only what is missing, including
    // one that failed to install before. The hooks cover the calling thread alone, which must
    // therefore be the GUI thread.
    if (state.Keyboard == nullptr)
        state.Keyboard = SetWindowsHookExA(WH_KEYBOARD, &KeyboardHook, nullptr, thread);
    if (state.Mouse == nullptr)
        state.Mouse = SetWindowsHookExA(WH_MOUSE, &MouseHook, nullptr, thread);
    if (state.CallWndProc == nullptr)
        state.CallWndProc = SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProcHook, nullptr, thread);
    // An in-place editor swallows Alt and F10 and hands them to the filter itself, once its
    // menus are closed: without this link the keys went nowhere while an edit item was typed in.
    TdxBarWinControl::KeyboardHook = [](int, WPARAM key, LPARAM keyData) {
        return CallBarKeyboardFilter(key, keyData);
    };
}

void BarManagerUnregistered()
{
    // The manager must have left the list before this call, or the list is not empty and the hooks
    // stay.
    if (!BarManagers().empty())
        return;
    HookState& state = Hooks();
    for (HHOOK* hook : {&state.CallWndProc, &state.Mouse, &state.Keyboard})
        if (*hook != nullptr) {
            UnhookWindowsHookEx(*hook);
            *hook = nullptr;
        }
    // A flag left over from the old hooks would be applied to the first keys after a new
    // installation. The handlers are kept.
    state.AltAlone = false;
    state.KeyConsumed = false;
    TdxBarWinControl::KeyboardHook = nullptr;
}

bool AreBarHooksInstalled()
{
    const HookState& state = Hooks();
    return state.Keyboard != nullptr && state.Mouse != nullptr && state.CallWndProc != nullptr;
}

// The handlers can be set before any hook exists and stay set when the hooks go. An empty one
// turns its feature off.
TdxBarHookHandlers& BarHookHandlers()
{
    return Hooks().Handlers;
}

void SetBarSwallowAllKeys(bool value)
{
    Hooks().SwallowAllKeys = value;
}

void SetBarDragLoopRunning(bool value)
{
    Hooks().DragLoop = value;
}

LRESULT CallBarKeyboardFilter(WPARAM key, LPARAM keyData)
{
    HookState& state = Hooks();
    // Restored, not cleared, so that a call nested in another leaves the outer one still marked as
    // direct. The key data must be that of the real message, as its bit 31 tells press from
    // release.
    const bool previous = state.DirectCall;
    state.DirectCall = true;
    const bool consumed = FilterKey(HC_ACTION, key, keyData);
    state.DirectCall = previous;
    return consumed ? 1 : 0;
}

// --- Lookups -----------------------------------------------------------------------------------------

TdxBarManager* FindBarManagerOfWindow(HWND wnd)
{
    TControl* control = wnd != nullptr ? FindControl(wnd) : nullptr;
    return control != nullptr ? FindBarManagerOfOwner(control) : nullptr;
}

TdxBarManager* FindBarManagerOfControl(TComponent* control)
{
    TComponent* c = control;
    // A component without a window, such as a label, is replaced by its nearest windowed owner,
    // which need not be its parent.
    while (c != nullptr && dynamic_cast<TWinControl*>(c) == nullptr)
        c = c->Owner();
    auto* windowed = dynamic_cast<TWinControl*>(c);
    if (windowed == nullptr || !windowed->HandleAllocated())
        return nullptr;
    if (TdxBarManager* manager = FindBarManagerOfOwner(windowed))
        return manager;
    return WalkUp(windowed->Handle(), [](HWND w) { return FindBarManagerOfWindow(w); });
}

TdxBarManager* GetCustomizingManager()
{
    for (TdxBarManager* manager : BarManagers())
        if (manager->IsCustomizing())
            return manager;
    return nullptr;
}

// True only while an outside press is hiding menus, so code that runs during the hiding can tell
// this from other ways of closing.
bool AreBarMenusClosingOnPress()
{
    return Hooks().ClosingMenus;
}

TdxBarManager* GetNextRelatedManager(TdxBarManager* manager, bool forward)
{
    const std::vector<TdxBarManager*>& list = BarManagers();
    const auto it = std::find(list.begin(), list.end(), manager);
    // A manager that is not in the list is its own next one, which ends the callers' loops at
    // once.
    if (it == list.end())
        return manager;
    TCustomForm* form = GetParentForm(manager->GetOwnerControl());
    const int count = int(list.size()), start = int(it - list.begin());
    for (int step = 1; step < count; ++step) {
        // Adding count keeps a backward step from giving a negative index: with three managers and
        // start 0, one step back is -1 % 3 = -1, then (-1 + 3) % 3 = 2, the last one.
        TdxBarManager* other = list[std::size_t(((start + (forward ? step : -step)) % count + count) % count)];
        TWinControl* owner = other->GetOwnerControl();
        // Related means on the same form: the owner is the form itself or a control, such as a
        // frame, inside it.
        if (form != nullptr && owner != nullptr && (owner == form || GetParentForm(owner) == form))
            return other;
    }
    return manager;
}

TdxBarManager* FindKeyboardManager(bool menuKey)
{
    HookState& state = Hooks();
    auto lookup = [&](HWND w) -> TdxBarManager* {
        if (!menuKey)
            return FindBarManagerOfWindow(w);
        if (state.Handlers.MenuKeyManagerLookup)
            if (TdxBarManager* m = state.Handlers.MenuKeyManagerLookup(w))
                return m;
        // A frame's manager without a main menu is passed over for the menu keys, so the walk can
        // reach the one of the form around it.
        TdxBarManager* m = FindBarManagerOfWindow(w);
        return m != nullptr && m->GetMainMenuBar() != nullptr ? m : nullptr;
    };
    TdxBarManager* manager = WalkUp(GetFocus(), lookup);
    if (manager == nullptr && GetActiveWindow() != nullptr)
        manager = WalkUp(GetActiveWindow(), lookup);
    // Last resort when neither the focus nor the active window leads to a manager: the main form,
    // provided it is enabled, which it is not behind a modal dialog, and its manager accepts keys
    // from other forms.
    if (manager == nullptr && ApplicationOrNull() != nullptr && ApplicationOrNull()->GetMainForm() != nullptr) {
        TCustomForm* mainForm = ApplicationOrNull()->GetMainForm();
        if (mainForm->HandleAllocated() && IsWindowEnabled(mainForm->Handle())) {
            TdxBarManager* m = WalkUp(mainForm->Handle(), lookup);
            if (m != nullptr && m->FAllowCallFromAnotherForm)
                manager = m;
        }
    }
    if (manager == nullptr || manager->IsCustomizing())
        return nullptr;
    // With a bar of this form already active, the keys are that bar's and must not start a menu or
    // command anew.
    if (ForManagerAndRelated(manager, [](TdxBarManager* m) { return HasActiveBarOf(m); }))
        return nullptr;
    return manager;
}

// 2 means that no bar is active, 1 that an in-place editor in the active bar has the keyboard, 0
// that the bar itself takes the keys.
int GetBarKeyboardState()
{
    TCustomdxBarControl* active = GetActiveBarControl();
    if (active == nullptr)
        return 2;
    TdxBarItemControl* selected = active->GetSelectedControl();
    return selected != nullptr && selected->HasInPlaceWindow() && selected->GetActive() ? 1 : 0;
}

bool IsMouseDownMessage(UINT message)
{
    // Windows sends a double-click message in place of the second press, so those count as presses
    // too; otherwise a fast second click outside would not close a menu.
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
    }
}

bool AreBarMenusClosingOnAPress()
{
    return Hooks().ClosingMenus;
}
