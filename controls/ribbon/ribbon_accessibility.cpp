/*
 * Makes the ribbon and its parts reachable by keyboard and accessibility clients through a tree of
 * helpers, each standing for one object and finding its ribbon anew from that object. Installing
 * hooks the bar library in three places: the choice of helper for an object, the helper where
 * keyboard entry begins, and the manager that takes the menu keys; what is not the ribbon's goes
 * on to the earlier handlers. Visibility runs down the tree, as a part starts from its parent's
 * state and adds its own invisible flag. Arrow keys ask the selected helper for the next one,
 * which groups and the quick-access bar find by screen position. Handlers that open a menu or
 * popup hold a reference to themselves, since their owner may be gone when it returns.
 */
#include "controls/ribbon/ribbon_accessibility.h"
#include "controls/ribbon/ribbon_group_popups.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_bar_placement.h"
#include "controls/ribbon/ribbon_dock_controls.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxRibbonAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonPartAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonApplicationButtonAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonTabCollectionAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonTabAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonGroupsDockControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonGroupBarControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonQuickAccessBarControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxRibbonQuickAccessBarControlMarkAccessibilityHelper)

namespace
{
// The message the keyboard posts to the ribbon while it opens the application menu.
constexpr UINT kSelectApplicationMenuMessage = WM_USER + 1;

// The handlers found at install time. The ribbon's hooks pass on to them whatever they do not
// answer, and removal puts them back and clears these variables.
TdxBarAccessibilityHelperChooser gPreviousChooser = nullptr;
TdxBarKeyboardEntryLookup gPreviousLookup = nullptr;
std::function<TdxBarManager*(HWND)> gPreviousMenuKeyLookup;
// Installs not yet matched by a removal; the hooks are in place while it is above zero.
int gInstallCount = 0;

bool IsEnterOrSpace(Word key)
{
    return key == VK_RETURN || key == VK_SPACE;
}

// Doubles as the test for a quick-access window: null means that the toolbar shown in the window
// belongs to no ribbon's quick access.
TdxCustomRibbon* RibbonOfQuickAccessWindow(TdxBarControl* bar)
{
    return RibbonOfQuickAccessToolbar(bar->GetBar());
}

// A group window is recognised by the dock it sits in, so the same window yields null once it has
// no dock control.
TdxCustomRibbon* RibbonOfGroupWindow(TdxBarControl* bar)
{
    return bar->GetDockControl() != nullptr ? RibbonOfGroupsDock(bar->GetDockControl()) : nullptr;
}

// Null when any link of the chain is missing: no ribbon, no quick access, no toolbar assigned, or
// a toolbar that has no window at the moment.
TdxBarControl* QuickAccessWindow(TdxCustomRibbon* ribbon)
{
    TdxRibbonQuickAccessToolbar* qat = ribbon != nullptr ? ribbon->GetQuickAccessToolbar() : nullptr;
    TdxBar* bar = qat != nullptr ? qat->GetToolbar() : nullptr;
    return bar != nullptr ? bar->GetBarControl() : nullptr;
}

// Gives the active tab's dock even when the groups are not visible; the dock's helper reports that
// through its state.
TdxBarDockControl* ActiveGroupsDock(TdxCustomRibbon* ribbon)
{
    TdxRibbonTab* tab = ribbon != nullptr ? ribbon->GetActiveTab() : nullptr;
    return tab != nullptr ? tab->GetGroupsDockControl() : nullptr;
}

// Decides by the run-time class of the owner and by the slot asked for. A slot the ribbon has no
// helper for, such as the mark of a group window, falls through to the previous chooser.
TdxBarAccessibilityHelper* ChooseRibbonHelper(TObject* owner, int slot)
{
    if (slot == kHelperSlotOwner) {
        if (auto* ribbon = dynamic_cast<TdxCustomRibbon*>(owner))
            return new TdxRibbonAccessibilityHelper(ribbon);
        if (auto* button = dynamic_cast<TdxRibbonApplicationButton*>(owner))
            return new TdxRibbonApplicationButtonAccessibilityHelper(button);
        if (auto* tabs = dynamic_cast<TdxRibbonTabCollection*>(owner))
            return new TdxRibbonTabCollectionAccessibilityHelper(tabs);
        if (auto* tab = dynamic_cast<TdxRibbonTab*>(owner))
            return new TdxRibbonTabAccessibilityHelper(tab);
        // Dock controls also exist outside ribbons, so the class alone is not enough: a dock
        // without a ribbon goes on to the previous chooser.
        if (auto* dock = dynamic_cast<TdxDockControl*>(owner); dock != nullptr && RibbonOfGroupsDock(dock) != nullptr)
            return new TdxRibbonGroupsDockControlAccessibilityHelper(dock);
    }
    if (auto* bar = dynamic_cast<TdxBarControl*>(owner)) {
        // Quick access is tested first and groups only in the else branch, so a quick-access
        // window never gets the helper of a group.
        if (RibbonOfQuickAccessWindow(bar) != nullptr) {
            if (slot == kHelperSlotOwner)
                return new TdxRibbonQuickAccessBarControlAccessibilityHelper(bar);
            if (slot == kHelperSlotMark)
                return new TdxRibbonQuickAccessBarControlMarkAccessibilityHelper(bar);
        } else if (slot == kHelperSlotOwner && RibbonOfGroupWindow(bar) != nullptr) {
            return new TdxRibbonGroupBarControlAccessibilityHelper(bar);
        }
    }
    return gPreviousChooser != nullptr ? gPreviousChooser(owner, slot) : nullptr;
}

// The shown ribbon of a form window; nil when it has none.
TdxCustomRibbon* ShownRibbonOfForm(HWND wnd)
{
    TdxCustomRibbon* ribbon = FindRibbonOfWindow(wnd, true);
    // The handle is tested first because visibility can only be asked of an existing window.
    // IsWindowVisible also answers false when a parent window is hidden, so a ribbon on a hidden
    // form does not count as shown.
    return ribbon != nullptr && ribbon->HandleAllocated() && IsWindowVisible(ribbon->Handle()) ? ribbon : nullptr;
}

// Alt at a window with a ribbon starts at the ribbon (a hidden ribbon leaves it to the menus).
TdxBarAccessibilityHelper* RibbonEntryHelper(HWND wnd)
{
    if (TdxCustomRibbon* ribbon = ShownRibbonOfForm(wnd))
        return GetRibbonAccessibilityHelper(ribbon);
    return gPreviousLookup != nullptr ? gPreviousLookup(wnd) : nullptr;
}

// A form with a ribbon takes Alt and F10 through the ribbon's manager, main menu or not.
TdxBarManager* RibbonMenuKeyManager(HWND wnd)
{
    // A shown ribbon without a bar manager cannot serve the keys, so it is treated like no ribbon
    // and the previous lookup decides.
    if (TdxCustomRibbon* ribbon = ShownRibbonOfForm(wnd); ribbon != nullptr && ribbon->GetBarManager() != nullptr)
        return ribbon->GetBarManager();
    return gPreviousMenuKeyLookup ? gPreviousMenuKeyLookup(wnd) : nullptr;
}

// Shifts a client rectangle by the screen position of the window's client origin. With the origin
// at (100, 50), the rectangle 10, 5, 60, 25 becomes 110, 55, 160, 75. Without a window handle the
// result is an empty rectangle.
TRect ScreenRectOf(TWinControl* window, const TRect& client)
{
    if (window == nullptr || !window->HandleAllocated())
        return {};
    POINT origin{0, 0};
    ClientToScreen(window->Handle(), &origin);
    TRect r = client;
    OffsetRect(r, origin.X, origin.Y);
    return r;
}

// A missing navigation controller counts as inactive.
bool NavigationActive()
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    return controller != nullptr && controller->GetActive();
}
} // namespace

// --- Shared entry points -------------------------------------------------------------------------

TdxBarAccessibilityHelper* GetRibbonAccessibilityHelper(TObject* owner)
{
    return QueryBarAccessibilityHelper(owner);
}

// Accepts null, so callers can pass the result of a lookup straight in. When nothing inside the
// helper is selectable, or there is no controller, the present selection stays as it is.
void SelectFirstAccessibilityHelper(TdxBarAccessibilityHelper* helper)
{
    TdxBarAccessibilityHelper* first = helper != nullptr ? helper->GetFirstSelectableHelper() : nullptr;
    TdxBarNavigationController* controller = GetBarNavigationController();
    if (first != nullptr && controller != nullptr)
        controller->ChangeSelectedObject(false, first, nullptr);
}

// Works only once the menu has a window with a handle; a call before the menu is shown does
// nothing.
void SelectApplicationMenuFirstItem(TdxCustomRibbon* ribbon)
{
    TdxBarCustomPopupMenu* menu = ribbon != nullptr ? ribbon->GetApplicationButton()->GetMenu() : nullptr;
    TdxBarSubMenuControl* window = menu != nullptr ? menu->GetBarControl() : nullptr;
    if (window != nullptr && window->HandleAllocated())
        SelectFirstAccessibilityHelper(QueryBarAccessibilityHelper(window));
}

// Null for bar windows that are not toolbar windows, and for toolbars that are neither quick
// access nor a docked group. Quick access is tried before the group test, as in
// ChooseRibbonHelper.
TdxCustomRibbon* RibbonOfBarControl(TCustomdxBarControl* bar)
{
    auto* toolbar = dynamic_cast<TdxBarControl*>(bar);
    if (toolbar == nullptr)
        return nullptr;
    if (TdxCustomRibbon* ribbon = RibbonOfQuickAccessWindow(toolbar))
        return ribbon;
    return RibbonOfGroupWindow(toolbar);
}

void InstallRibbonAccessibility()
{
    // Only the first call, which sees 0, goes on. A second pass would save the ribbon's own hooks
    // as the previous handlers, and a hook that passes on to its predecessor would then call
    // itself without end.
    if (gInstallCount++ > 0)
        return;
    gPreviousChooser = GetBarAccessibilityHelperChooser();
    SetBarAccessibilityHelperChooser(&ChooseRibbonHelper);
    gPreviousLookup = BarKeyboardEntryLookup;
    BarKeyboardEntryLookup = &RibbonEntryHelper;
    gPreviousMenuKeyLookup = BarHookHandlers().MenuKeyManagerLookup;
    BarHookHandlers().MenuKeyManagerLookup = &RibbonMenuKeyManager;
}

void RemoveRibbonAccessibility()
{
    // After two installs the first removal lowers the count to 1 and stops; the second reaches 0
    // and unhooks. A removal without an install leaves the count at 0 instead of making it
    // negative.
    if (gInstallCount == 0 || --gInstallCount > 0)
        return;
    // Put back only while the ribbon's own lookup is still in place, so that a handler set later
    // by other code is not overwritten. The chooser below follows the same rule.
    if (BarKeyboardEntryLookup == &RibbonEntryHelper)
        BarKeyboardEntryLookup = gPreviousLookup;
    BarHookHandlers().MenuKeyManagerLookup = gPreviousMenuKeyLookup;
    gPreviousMenuKeyLookup = nullptr;
    if (GetBarAccessibilityHelperChooser() == &ChooseRibbonHelper)
        SetBarAccessibilityHelperChooser(gPreviousChooser);
    gPreviousLookup = nullptr;
    gPreviousChooser = nullptr;
}

// --- Ribbon ------------------------------------------------------------------------------------

TdxRibbonAccessibilityHelper::TdxRibbonAccessibilityHelper(TdxCustomRibbon* ribbon) : TdxBarAccessibilityHelper(ribbon)
{
}

// Null once the ribbon has been destroyed, because a helper can outlive its owner. Methods must
// test the result before they use the ribbon.
TdxCustomRibbon* TdxRibbonAccessibilityHelper::Ribbon() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxCustomRibbon*>(GetOwnerObject()) : nullptr;
}

// Builds the list of parts anew at each call, in one of two orders. Accessibility clients get
// button, tab row, groups, quick access; navigation gets tab row, groups, button, quick access. An
// index holds only until the active tab or the quick-access window changes.
std::vector<TdxBarAccessibilityHelper*> TdxRibbonAccessibilityHelper::Children(bool navigationOrder)
{
    std::vector<TdxBarAccessibilityHelper*> children;
    TdxCustomRibbon* ribbon = Ribbon();
    if (ribbon == nullptr)
        return children;
    TdxBarAccessibilityHelper* button = QueryBarAccessibilityHelper(ribbon->GetApplicationButton());
    TdxBarAccessibilityHelper* tabs = QueryBarAccessibilityHelper(ribbon->GetTabs());
    if (!navigationOrder)
        children.push_back(button);
    children.push_back(tabs);
    if (TdxBarDockControl* dock = ActiveGroupsDock(ribbon))
        children.push_back(QueryBarAccessibilityHelper(dock));
    if (navigationOrder)
        children.push_back(button);
    if (TdxBarControl* qat = QuickAccessWindow(ribbon))
        children.push_back(QueryBarAccessibilityHelper(qat));
    // Dropping parts without a helper keeps the indexes dense: button, null, dock becomes button,
    // dock, so count and index agree in all the methods that use this list.
    std::erase(children, nullptr);
    return children;
}

// Index in accessibility order, which differs from GetNavigationChild: with all helpers present, 0
// is the application button here and the tab row there. An index out of range gives null.
TcxAccessibilityHelper* TdxRibbonAccessibilityHelper::GetChild(Integer index)
{
    const auto children = Children(false);
    return index >= 0 && index < Integer(children.size()) ? children[std::size_t(index)] : nullptr;
}

Integer TdxRibbonAccessibilityHelper::GetChildCount()
{
    return Integer(Children(false).size());
}

// Counts in the order of GetChild, so the two are inverse to each other; -1 for a helper that is
// not a direct child.
Integer TdxRibbonAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    const auto children = Children(false);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == child)
            return Integer(i);
    return -1;
}

TdxBarAccessibilityHelper* TdxRibbonAccessibilityHelper::GetNavigationChild(int index)
{
    const auto children = Children(true);
    return index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
}

int TdxRibbonAccessibilityHelper::GetNavigationChildCount()
{
    return int(Children(true).size());
}

// Must search the navigation order that GetNavigationChild uses; an index from IndexOfChild would
// point at a different part.
int TdxRibbonAccessibilityHelper::GetNavigationChildIndex(TdxBarAccessibilityHelper* child)
{
    const auto children = Children(true);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == child)
            return int(i);
    return -1;
}

// The parts have no window handle of their own to offer and end up here through their parent
// helpers.
HWND TdxRibbonAccessibilityHelper::GetOwnerWindow()
{
    TdxCustomRibbon* ribbon = Ribbon();
    return ribbon != nullptr && ribbon->HandleAllocated() ? ribbon->Handle() : nullptr;
}

// Uses the whole window rectangle, already in screen coordinates, so no client offset is added as
// it is for the parts. Empty while the ribbon is invisible or has no window.
TRect TdxRibbonAccessibilityHelper::GetScreenBounds(Integer)
{
    HWND wnd = GetOwnerWindow();
    if (wnd == nullptr || !IsVisible())
        return {};
    RECT r;
    GetWindowRect(wnd, &r);
    return {r.Left, r.Top, r.Right, r.Bottom};
}

// The top of the visibility chain: 0 or the invisible flag alone. Tab row, tabs and application
// button start from this value and only add to it, so a hidden ribbon hides them too.
Integer TdxRibbonAccessibilityHelper::GetState(Integer)
{
    HWND wnd = GetOwnerWindow();
    return wnd != nullptr && IsWindowVisible(wnd) ? 0 : kStateSystemInvisible;
}

TdxBarManager* TdxRibbonAccessibilityHelper::GetBarManager()
{
    return Ribbon() != nullptr ? Ribbon()->GetBarManager() : nullptr;
}

// Prefers the active tab, but only while the groups are visible. With the groups hidden, or with
// no active tab, the application button is taken if it is visible; otherwise the result is null.
TdxBarAccessibilityHelper* TdxRibbonAccessibilityHelper::GetDefaultSelectable()
{
    TdxCustomRibbon* ribbon = Ribbon();
    if (ribbon == nullptr)
        return nullptr;
    TdxBarAccessibilityHelper* result = nullptr;
    if (ribbon->AreGroupsVisible())
        if (TdxBarAccessibilityHelper* tabs = QueryBarAccessibilityHelper(ribbon->GetTabs()))
            result = tabs->GetDefaultSelectable();
    if (result == nullptr) {
        TdxBarAccessibilityHelper* button = QueryBarAccessibilityHelper(ribbon->GetApplicationButton());
        if (button != nullptr && button->IsVisible())
            result = button;
    }
    return result;
}

// --- Parts of the ribbon -----------------------------------------------------------------------

TdxBarManager* TdxRibbonPartAccessibilityHelper::GetBarManager()
{
    return Ribbon() != nullptr ? Ribbon()->GetBarManager() : nullptr;
}

// Climbs the parent helpers until one answers with a window, which for the ribbon's parts is the
// ribbon's own. A part cut off from its parent has none.
HWND TdxRibbonPartAccessibilityHelper::GetOwnerWindow()
{
    TcxAccessibilityHelper* parent = GetParentHelper();
    return parent != nullptr ? parent->GetOwnerWindow() : nullptr;
}

// The ribbon is tested before GetClientBounds is called because the overrides use the ribbon or
// the tab without a test of their own.
TRect TdxRibbonPartAccessibilityHelper::GetScreenBounds(Integer)
{
    if (Ribbon() == nullptr || !IsVisible())
        return {};
    return ScreenRectOf(Ribbon(), GetClientBounds());
}

// --- Application button --------------------------------------------------------------------------

TdxRibbonApplicationButtonAccessibilityHelper::TdxRibbonApplicationButtonAccessibilityHelper(
    TdxRibbonApplicationButton* button)
    : TdxRibbonPartAccessibilityHelper(button)
{
}

TdxRibbonApplicationButton* TdxRibbonApplicationButtonAccessibilityHelper::Button() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxRibbonApplicationButton*>(GetOwnerObject()) : nullptr;
}

TdxCustomRibbon* TdxRibbonApplicationButtonAccessibilityHelper::Ribbon() const
{
    return Button() != nullptr ? Button()->GetRibbon() : nullptr;
}

// Needs a live ribbon; GetScreenBounds makes sure of that before it asks.
TRect TdxRibbonApplicationButtonAccessibilityHelper::GetClientBounds()
{
    return Ribbon()->GetViewInfo()->GetApplicationButtonRect();
}

TcxAccessibilityHelper* TdxRibbonApplicationButtonAccessibilityHelper::GetParentHelper()
{
    return QueryBarAccessibilityHelper(Ribbon());
}

// Starts from the ribbon's state and adds the invisible flag when the layout shows no button.
// Without a parent the button counts as invisible.
Integer TdxRibbonApplicationButtonAccessibilityHelper::GetState(Integer)
{
    TcxAccessibilityHelper* parent = GetParentHelper();
    if (parent == nullptr)
        return kStateSystemInvisible;
    Integer state = parent->GetState(0);
    if (!Ribbon()->GetViewInfo()->IsApplicationButtonShown())
        state |= kStateSystemInvisible;
    return state;
}

// Adds Esc and Space to the keys the base class claims. HandleKey below acts itself on Space and
// Down only, so Esc gets its effect from the base class or goes unhandled.
bool TdxRibbonApplicationButtonAccessibilityHelper::WantsKey(Word key)
{
    return TdxRibbonPartAccessibilityHelper::WantsKey(key) || key == VK_ESCAPE || key == VK_SPACE;
}

// Space and Down open the application menu. The menu's close-up handler is swapped for the time it
// runs, so that MenuClosedUp can decide whether the keyboard returns to the button.
bool TdxRibbonApplicationButtonAccessibilityHelper::HandleKey(Word& key)
{
    if (TdxRibbonPartAccessibilityHelper::HandleKey(key))
        return true;
    if (key != VK_SPACE && key != VK_DOWN)
        return false;
    TdxCustomRibbon* ribbon = Ribbon();
    TdxBarCustomPopupMenu* menu = ribbon != nullptr ? Button()->GetMenu() : nullptr;
    // Without a menu the key is still reported as handled, so it has no further effect.
    if (menu == nullptr)
        return true;
    // The helper stays alive while the menu runs: the ribbon may go with the form meanwhile.
    TdxBarHelperRef self(this);
    // The menu can be destroyed while it is open, separately from this helper, so it needs its own
    // guard before its handler is put back.
    TcxObjectLinkGuard menuAlive(menu);
    // The menu has a single close-up handler. The one in place is saved here and called from
    // MenuClosedUp, so the application still gets its event.
    FSavedOnCloseUp = menu->OnCloseUp;
    menu->OnCloseUp = TNotifyEvent(this, &TdxRibbonApplicationButtonAccessibilityHelper::MenuClosedUp);
    // Runs on the normal path and on an exception, as a menu left with the replaced handler would
    // later call into a helper that may be gone. A destroyed menu is not touched, but the saved
    // handler is cleared either way.
    auto restore = [&] {
        if (menuAlive.Alive())
            menu->OnCloseUp = FSavedOnCloseUp;
        FSavedOnCloseUp = TNotifyEvent();
    };
    try {
        // The button gives up the selection before the menu opens; MenuClosedUp gives it back only
        // when the menu was closed by a key.
        Unselect(nullptr);
        // Has to be posted before the menu is shown. ShowApplicationMenu returns after the menu
        // has run, so a message posted after it would find the menu closed.
        if (ribbon->HandleAllocated())
            PostMessage(ribbon->Handle(), kSelectApplicationMenuMessage, 0, 0);
        ribbon->ShowApplicationMenu();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return true;
}

void TdxRibbonApplicationButtonAccessibilityHelper::MenuClosedUp(TObject* sender)
{
    // The keyboard that held a menu closed by Esc comes back to the button. A menu closed by its
    // command leaves the keyboard to what the command opens: a dialog's arrows must not reach
    // the button, which would take the first of them to open the menu again.
    auto* menu = dynamic_cast<TdxBarCustomPopupMenu*>(sender);
    TdxBarSubMenuControl* window = menu != nullptr ? menu->GetBarControl() : nullptr;
    // Read before the saved handler is called, since that handler may run application code that
    // destroys the menu window. The liveness test comes ahead of the window's own properties for
    // the same reason.
    const bool closedByKey =
        window != nullptr && IsLiveBarControl(window) && window->GetIsActive() && window->GetClosedByKey();
    if (FSavedOnCloseUp)
        FSavedOnCloseUp(sender);
    // Tested again after the saved handler, which may have ended keyboard navigation or destroyed
    // the button along with its ribbon.
    if (closedByKey && NavigationActive() && IsOwnerObjectAlive())
        Select(false);
}

void TdxRibbonApplicationButtonAccessibilityHelper::InvalidateButton()
{
    if (TdxCustomRibbon* ribbon = Ribbon())
        ribbon->InvalidateArea(ribbon->GetViewInfo()->GetApplicationButtonRect());
}

// The button is drawn as part of the ribbon, so a change of selection shows only when its
// rectangle in the ribbon is invalidated. Unselect does the same.
void TdxRibbonApplicationButtonAccessibilityHelper::Select(bool byKey)
{
    TdxRibbonPartAccessibilityHelper::Select(byKey);
    InvalidateButton();
}

void TdxRibbonApplicationButtonAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    TdxRibbonPartAccessibilityHelper::Unselect(next);
    InvalidateButton();
}

// Up stays on the button. Left and Right enter the tab row: the search starts at -1, which is no
// tab yet, and runs forward for Right and backward for Left. Down, and a row without a selectable
// tab, are left to the base class.
TdxBarAccessibilityHelper* TdxRibbonApplicationButtonAccessibilityHelper::GetNextHelperInDirection(int direction)
{
    if (direction == andUp)
        return this;
    if (direction == andLeft || direction == andRight) {
        auto* tabs = dynamic_cast<TdxRibbonTabCollectionAccessibilityHelper*>(
            QueryBarAccessibilityHelper(Ribbon() != nullptr ? Ribbon()->GetTabs() : nullptr));
        if (tabs != nullptr) {
            const Integer index = tabs->FindNextSelectableChild(-1, direction == andRight);
            if (index >= 0)
                return tabs->GetChildBarHelper(index);
        }
    }
    return TdxRibbonPartAccessibilityHelper::GetNextHelperInDirection(direction);
}

// --- Tab row -----------------------------------------------------------------------------------

TdxRibbonTabCollectionAccessibilityHelper::TdxRibbonTabCollectionAccessibilityHelper(TdxRibbonTabCollection* tabs)
    : TdxRibbonPartAccessibilityHelper(tabs)
{
}

TdxRibbonTabCollection* TdxRibbonTabCollectionAccessibilityHelper::Tabs() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxRibbonTabCollection*>(GetOwnerObject()) : nullptr;
}

TdxCustomRibbon* TdxRibbonTabCollectionAccessibilityHelper::Ribbon() const
{
    return Tabs() != nullptr ? Tabs()->GetRibbon() : nullptr;
}

TRect TdxRibbonTabCollectionAccessibilityHelper::GetClientBounds()
{
    return Ribbon()->GetViewInfo()->GetTabsViewInfo()->GetBounds();
}

// Every tab of the collection is a child, hidden ones included, so the index equals the collection
// index. A hidden tab is marked as invisible by its own GetState.
TcxAccessibilityHelper* TdxRibbonTabCollectionAccessibilityHelper::GetChild(Integer index)
{
    TdxRibbonTabCollection* tabs = Tabs();
    return tabs != nullptr && index >= 0 && index < tabs->Count() ? QueryBarAccessibilityHelper(tabs->Items(index))
                                                                  : nullptr;
}

Integer TdxRibbonTabCollectionAccessibilityHelper::GetChildCount()
{
    return Tabs() != nullptr ? Tabs()->Count() : 0;
}

TcxAccessibilityHelper* TdxRibbonTabCollectionAccessibilityHelper::GetParentHelper()
{
    return QueryBarAccessibilityHelper(Ribbon());
}

// Adds the invisible flag when the layout shows no tab headers, which in turn makes each tab
// invisible, since tabs start from this state.
Integer TdxRibbonTabCollectionAccessibilityHelper::GetState(Integer)
{
    TcxAccessibilityHelper* parent = GetParentHelper();
    if (parent == nullptr)
        return kStateSystemInvisible;
    Integer state = parent->GetState(0);
    if (!Ribbon()->GetViewInfo()->AreTabsShown())
        state |= kStateSystemInvisible;
    return state;
}

// Null when the ribbon has no active tab; the navigation methods of the row then report no
// children.
TdxBarAccessibilityHelper* TdxRibbonTabCollectionAccessibilityHelper::ActiveTabHelper()
{
    TdxCustomRibbon* ribbon = Ribbon();
    return ribbon != nullptr && ribbon->GetActiveTab() != nullptr ? QueryBarAccessibilityHelper(ribbon->GetActiveTab())
                                                                    : nullptr;
}

TdxBarAccessibilityHelper* TdxRibbonTabCollectionAccessibilityHelper::GetDefaultSelectable()
{
    return ActiveTabHelper();
}

// Keyboard navigation sees the active tab as the only child, while GetChild lists all of them.
// With five tabs and one active, GetChildCount gives 5 and GetNavigationChildCount gives 1.
TdxBarAccessibilityHelper* TdxRibbonTabCollectionAccessibilityHelper::GetNavigationChild(int index)
{
    return index == 0 ? ActiveTabHelper() : nullptr;
}

int TdxRibbonTabCollectionAccessibilityHelper::GetNavigationChildCount()
{
    return ActiveTabHelper() != nullptr ? 1 : 0;
}

// The null test matters without an active tab: null would otherwise equal the missing helper and
// be reported as child 0.
int TdxRibbonTabCollectionAccessibilityHelper::GetNavigationChildIndex(TdxBarAccessibilityHelper* child)
{
    return child != nullptr && child == ActiveTabHelper() ? 0 : -1;
}

// --- Tab ---------------------------------------------------------------------------------------

TdxRibbonTabAccessibilityHelper::TdxRibbonTabAccessibilityHelper(TdxRibbonTab* tab)
    : TdxRibbonPartAccessibilityHelper(tab)
{
}

TdxRibbonTab* TdxRibbonTabAccessibilityHelper::Tab() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxRibbonTab*>(GetOwnerObject()) : nullptr;
}

TdxCustomRibbon* TdxRibbonTabAccessibilityHelper::Ribbon() const
{
    return Tab() != nullptr ? Tab()->GetRibbon() : nullptr;
}

// A tab may have no header in the layout, and its bounds are then empty. The tab itself must be
// alive, which GetScreenBounds checks through the ribbon.
TRect TdxRibbonTabAccessibilityHelper::GetClientBounds()
{
    TdxRibbonTabViewInfo* header = Tab()->GetViewInfo();
    return header != nullptr ? header->GetBounds() : TRect{};
}

TcxAccessibilityHelper* TdxRibbonTabAccessibilityHelper::GetParentHelper()
{
    return Ribbon() != nullptr ? QueryBarAccessibilityHelper(Ribbon()->GetTabs()) : nullptr;
}

// Adds the tab's own visibility to the state of the row, which already contains that of the
// ribbon. A visible tab in a hidden row is therefore reported as invisible.
Integer TdxRibbonTabAccessibilityHelper::GetState(Integer)
{
    TcxAccessibilityHelper* parent = GetParentHelper();
    if (parent == nullptr)
        return kStateSystemInvisible;
    Integer state = parent->GetState(0);
    if (!Tab()->GetVisible())
        state |= kStateSystemInvisible;
    return state;
}

// Enter and Space are claimed only while the groups are not visible, the same condition under
// which HandleKey opens the popup. With the groups in view these keys have nothing to open.
bool TdxRibbonTabAccessibilityHelper::WantsKey(Word key)
{
    if (TdxRibbonPartAccessibilityHelper::WantsKey(key) || key == VK_ESCAPE)
        return true;
    return Ribbon() != nullptr && !Ribbon()->AreGroupsVisible() && IsEnterOrSpace(key);
}

// On a ribbon whose groups are not visible, Enter or Space activates the tab, shows its groups in
// the popup and moves the selection to the first item there.
bool TdxRibbonTabAccessibilityHelper::HandleKey(Word& key)
{
    if (TdxRibbonPartAccessibilityHelper::HandleKey(key))
        return true;
    TdxCustomRibbon* ribbon = Ribbon();
    if (ribbon == nullptr || ribbon->AreGroupsVisible() || !IsEnterOrSpace(key))
        return false;
    TdxBarHelperRef self(this);
    TdxRibbonTab* tab = Tab();
    // Activation comes first because the popup shows the groups of the active tab.
    tab->SetActive(true);
    ribbon->ShowTabGroupsPopup();
    // Activating and showing may end in the tab's destruction. The local pointer may be used again
    // only after the owner test, and the reference held above keeps this helper valid for making
    // it.
    if (IsOwnerObjectAlive() && tab->GetGroupsDockControl() != nullptr)
        SelectFirstAccessibilityHelper(QueryBarAccessibilityHelper(tab->GetGroupsDockControl()));
    return true;
}

void TdxRibbonTabAccessibilityHelper::Select(bool byKey)
{
    TdxRibbonPartAccessibilityHelper::Select(byKey);
    TdxRibbonTab* tab = Tab();
    if (tab == nullptr || Ribbon() == nullptr)
        return;
    // With the groups in view, moving the selection along the row switches tabs at once. Otherwise
    // the tab is only highlighted and waits for Enter or Space, as handled in HandleKey.
    if (Ribbon()->AreGroupsVisible())
        tab->SetActive(true);
    tab->InvalidateTab();
}

void TdxRibbonTabAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    TdxRibbonPartAccessibilityHelper::Unselect(next);
    if (TdxRibbonTab* tab = Tab())
        tab->InvalidateTab();
}

// Left and Right walk the row and then step to the application button, Down enters the groups, and
// Up leaves towards the quick-access bar. Cases that find no target end in the base class.
TdxBarAccessibilityHelper* TdxRibbonTabAccessibilityHelper::GetNextHelperInDirection(int direction)
{
    TdxCustomRibbon* ribbon = Ribbon();
    if (ribbon == nullptr)
        return nullptr;
    switch (direction) {
    case andUp:
        // Without a quick-access window there is nothing to reach above the tab, so the selection
        // stays; with one the base class looks for the target.
        if (QuickAccessWindow(ribbon) == nullptr)
            return this;
        break;
    case andDown:
        if (TdxBarDockControl* dock = Tab()->GetGroupsDockControl()) {
            TdxBarAccessibilityHelper* site = QueryBarAccessibilityHelper(dock);
            // The dock's helper is invisible while the groups are, so Down does not enter groups
            // that cannot be seen.
            if (site != nullptr && site->IsVisible())
                if (TdxBarAccessibilityHelper* first = site->GetFirstSelectableHelper())
                    return first;
        }
        break;
    case andLeft:
    case andRight: {
        TdxBarAccessibilityHelper* row = GetParentBarHelper();
        // A negative index means that there is no selectable tab on that side, or no row at all;
        // the application button is tried next.
        const Integer index = row != nullptr ? row->FindNextSelectableChild(row->IndexOfChild(this), direction == andRight)
                                             : -1;
        if (index >= 0)
            return row->GetChildBarHelper(index);
        TdxBarAccessibilityHelper* button = QueryBarAccessibilityHelper(ribbon->GetApplicationButton());
        if (button != nullptr && button->GetSelectable())
            return button;
        break;
    }
    default:
        break;
    }
    return TdxRibbonPartAccessibilityHelper::GetNextHelperInDirection(direction);
}

// --- Groups dock site --------------------------------------------------------------------------

TdxCustomRibbon* TdxRibbonGroupsDockControlAccessibilityHelper::Ribbon() const
{
    return IsOwnerObjectAlive() ? RibbonOfGroupsDock(static_cast<TdxDockControl*>(GetOwnerObject())) : nullptr;
}

// Collects the windows of all dock rows and orders them by left edge, so child indexes follow the
// screen and not the docking order. Windows with left edges 200, 0 and 90 come out as 0, 90, 200;
// equal edges keep their row order.
std::vector<TdxBarControl*> TdxRibbonGroupsDockControlAccessibilityHelper::Groups()
{
    std::vector<TdxBarControl*> groups;
    auto* dock = IsOwnerObjectAlive() ? static_cast<TdxDockControl*>(GetOwnerObject()) : nullptr;
    if (dock == nullptr || dock->GetRows() == nullptr)
        return groups;
    for (int row = 0; row < dock->GetRows()->RowCount(); ++row)
        for (TdxBarControl* window : dock->RowWindows(row))
            groups.push_back(window);
    std::stable_sort(groups.begin(), groups.end(),
                     [](TdxBarControl* a, TdxBarControl* b) { return a->GetLeft() < b->GetLeft(); });
    return groups;
}

TcxAccessibilityHelper* TdxRibbonGroupsDockControlAccessibilityHelper::GetChild(Integer index)
{
    const std::vector<TdxBarControl*> groups = Groups();
    return index >= 0 && index < Integer(groups.size()) ? QueryBarAccessibilityHelper(groups[std::size_t(index)])
                                                        : nullptr;
}

Integer TdxRibbonGroupsDockControlAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    const std::vector<TdxBarControl*> groups = Groups();
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (FindBarAccessibilityHelper(groups[i]) == child)
            return Integer(i);
    return -1;
}

// While the groups are shown in the popup the parent chain ends at the dock, so code that climbs
// from a group does not reach the ribbon. Otherwise the ribbon is the parent.
TcxAccessibilityHelper* TdxRibbonGroupsDockControlAccessibilityHelper::GetParentHelper()
{
    TdxCustomRibbon* ribbon = Ribbon();
    if (ribbon == nullptr || ribbon->IsTabGroupsPopupShown())
        return nullptr;
    return QueryBarAccessibilityHelper(ribbon);
}

// Adds the invisible flag to the dock's own state when the ribbon does not show its groups, or
// when the dock no longer belongs to a ribbon.
Integer TdxRibbonGroupsDockControlAccessibilityHelper::GetState(Integer child)
{
    Integer state = TdxDockControlAccessibilityHelper::GetState(child);
    if (Ribbon() == nullptr || !Ribbon()->AreGroupsVisible())
        state |= kStateSystemInvisible;
    return state;
}

// --- Group window ------------------------------------------------------------------------------

TdxCustomRibbon* TdxRibbonGroupBarControlAccessibilityHelper::Ribbon() const
{
    TdxBarControl* bar = Toolbar();
    return bar != nullptr ? RibbonOfGroupWindow(bar) : nullptr;
}

// False for a group shown by a window of another class, which then behaves as an ordinary toolbar
// throughout this helper.
bool TdxRibbonGroupBarControlAccessibilityHelper::IsCollapsed()
{
    auto* group = dynamic_cast<TdxRibbonGroupBarControl*>(BarControl());
    return group != nullptr && group->GetCollapsed();
}

bool TdxRibbonGroupBarControlAccessibilityHelper::IsPopup()
{
    return BarControl() != nullptr && BarControl()->IsPopupWindow();
}

// Showing the popup may destroy the group window, so it is asked for the popup only after a test
// that it is still live. Null means that there is nothing to select in.
TCustomdxBarControl* TdxRibbonGroupBarControlAccessibilityHelper::OpenCollapsedPopup()
{
    auto* group = dynamic_cast<TdxRibbonGroupBarControl*>(Toolbar());
    if (group == nullptr)
        return nullptr;
    group->ShowCollapsedPopup();
    return IsLiveBarControl(group) ? group->GetCollapsedPopup() : nullptr;
}

// A collapsed group counts as a leaf. GetChild must follow the same rule, or clients would reach
// controls that the count denies.
Integer TdxRibbonGroupBarControlAccessibilityHelper::GetChildCount()
{
    return IsCollapsed() ? 0 : TdxBarControlAccessibilityHelper::GetChildCount();
}

TcxAccessibilityHelper* TdxRibbonGroupBarControlAccessibilityHelper::GetChild(Integer index)
{
    return IsCollapsed() ? nullptr : TdxBarControlAccessibilityHelper::GetChild(index);
}

// Collapsed, the group itself is what the keyboard selects, provided it is visible; expanded, the
// toolbar rule of the base class applies.
bool TdxRibbonGroupBarControlAccessibilityHelper::GetSelectable()
{
    return IsCollapsed() ? IsVisible() : TdxBarControlAccessibilityHelper::GetSelectable();
}

// A collapsed group claims Enter, Space and Esc, but HandleKey opens the popup for the first two
// only and reports Esc as not handled.
bool TdxRibbonGroupBarControlAccessibilityHelper::WantsKey(Word key)
{
    if (IsCollapsed() && (IsEnterOrSpace(key) || key == VK_ESCAPE))
        return true;
    return TdxBarControlAccessibilityHelper::WantsKey(key);
}

bool TdxRibbonGroupBarControlAccessibilityHelper::HandleKey(Word& key)
{
    if (!IsCollapsed())
        return TdxBarControlAccessibilityHelper::HandleKey(key);
    // A collapsed group is a leaf: the window holds no selected control to take the key.
    if (!IsEnterOrSpace(key))
        return false;
    TdxBarHelperRef self(this);
    // The group drops its stored selection before the popup opens, so that the first item of the
    // popup can become the selected one.
    Unselect(nullptr);
    if (TCustomdxBarControl* popup = OpenCollapsedPopup(); popup != nullptr && IsLiveBarControl(popup))
        SelectFirstAccessibilityHelper(QueryBarAccessibilityHelper(popup));
    return true;
}

void TdxRibbonGroupBarControlAccessibilityHelper::Select(bool byKey)
{
    if (!IsCollapsed()) {
        TdxBarControlAccessibilityHelper::Select(byKey);
        return;
    }
    // The window is not activated for the keyboard: the selection is the controller's alone.
    if (TdxBarNavigationController* controller = GetBarNavigationController())
        controller->SetStoredSelection(this, GetParentBarHelper());
    if (TdxBarControl* bar = Toolbar()) {
        bar->Invalidate();
        // Scrolls the groups so that the newly selected one is in view; a dock of another class
        // has no such method.
        if (auto* dock = dynamic_cast<TdxRibbonGroupsDockControl*>(bar->GetDockControl()))
            dock->MakeRectVisible(bar->GetBoundsRect());
    }
}

void TdxRibbonGroupBarControlAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    if (!IsCollapsed()) {
        TdxBarControlAccessibilityHelper::Unselect(next);
        return;
    }
    // Undoes what Select stored for a collapsed group. As the window was never activated, clearing
    // the controller's selection and repainting is enough.
    if (TdxBarNavigationController* controller = GetBarNavigationController())
        controller->SetStoredSelection(nullptr, nullptr);
    if (TdxBarControl* bar = Toolbar())
        bar->Invalidate();
}

TdxBarAccessibilityHelper* TdxRibbonGroupBarControlAccessibilityHelper::GetNextHelperInDirection(int direction)
{
    if (IsCollapsed())
        return GetItemHelperInDirection(this, direction);
    return TdxBarControlAccessibilityHelper::GetNextHelperInDirection(direction);
}

// Without a selected child the search starts from the rectangle of the group itself.
TdxBarAccessibilityHelper* TdxRibbonGroupBarControlAccessibilityHelper::GetNextChildInDirection(
    TdxBarAccessibilityHelper* child, int direction)
{
    return GetItemHelperInDirection(child != nullptr ? child : this, direction);
}

// Finds the next item by position: first among the groups, then in the tab row for Up, or in the
// caption buttons and the quick-access bar for Down. Null means that there is no target in that
// direction.
TdxBarAccessibilityHelper* TdxRibbonGroupBarControlAccessibilityHelper::GetItemHelperInDirection(
    TdxBarAccessibilityHelper* origin, int direction)
{
    // Relies on the direction constants running without a gap from andLeft to andDown; other
    // directions have no geometric meaning here.
    if (origin == nullptr || direction < andLeft || direction > andDown)
        return nullptr;
    const TRect r = origin->GetScreenBounds(0);
    const bool vertical = direction == andUp || direction == andDown;
    std::vector<TdxBarAccessibilityHelper*> candidates;
    TdxBarAccessibilityHelper* site = GetParentBarHelper();
    // A popup, or a group without a parent, searches only its own items, as the neighbouring
    // groups are out of reach from there.
    if (IsPopup() || site == nullptr) {
        CollectHelpersInDirection(origin, this, candidates, vertical, direction, r);
    } else {
        const int count = site->GetChildCount();
        for (int i = 0; i < count; ++i) {
            auto* group = dynamic_cast<TdxRibbonGroupBarControlAccessibilityHelper*>(site->GetChildBarHelper(i));
            if (group == nullptr || !group->IsVisible())
                continue;
            // A collapsed group takes part as a single target, its items being out of sight. The
            // origin is left out so that the group does not find itself.
            if (group->IsCollapsed()) {
                if (group != origin && group->GetSelectable())
                    candidates.push_back(group);
            } else if (!vertical || group == this) {
                // Left and Right may cross into any expanded group, Up and Down look only at items
                // of this one. From the second of three expanded groups, Down gathers items of the
                // second alone.
                CollectHelpersInDirection(origin, group, candidates, vertical, direction, r);
            }
        }
    }
    if (TdxBarAccessibilityHelper* found = FindNearestHelperInDirection(origin, candidates, direction, false))
        return found;

    TdxCustomRibbon* ribbon = Ribbon();
    const bool inPopup = IsPopup() || (ribbon != nullptr && ribbon->IsTabGroupsPopupShown());
    // Up from the top of a group leads to the active tab, except in a popup, where the tab row is
    // not part of the keyboard's path.
    if (direction == andUp && !inPopup && ribbon != nullptr && ribbon->GetActiveTab() != nullptr)
        return QueryBarAccessibilityHelper(ribbon->GetActiveTab());
    if (direction == andDown) {
        // Caption buttons, if the group has them, are its last child: with 5 children they are
        // looked for at index 4. The cast gives null when the last child is something else.
        auto* buttons = GetChildCount() > 0
                            ? dynamic_cast<TdxBarCaptionButtonsAccessibilityHelper*>(GetChild(GetChildCount() - 1))
                            : nullptr;
        if (buttons != nullptr) {
            // Starts from -1 and searches backward, the same way Left enters the tab row from the
            // application button.
            const Integer index = buttons->FindNextSelectableChild(-1, false);
            if (index >= 0)
                return buttons->GetChildBarHelper(index);
        }
        TdxBarControl* qat = inPopup ? nullptr : QuickAccessWindow(ribbon);
        // Only a quick-access bar placed below the ribbon can lie under a group, and a popup does
        // not lead there at all.
        if (qat != nullptr && ribbon->GetQuickAccessToolbar()->GetPosition() == qtpBelowRibbon) {
            std::vector<TdxBarAccessibilityHelper*> below;
            // Passes false where the search inside the group passes true for Down: the items of
            // the bar need not line up with the origin, so the nearest one is found even when it
            // is off to the side.
            CollectHelpersInDirection(origin, QueryBarAccessibilityHelper(qat), below, false, direction, r);
            return FindNearestHelperInDirection(origin, below, direction, false);
        }
    }
    return nullptr;
}

// --- Quick-access bar window -------------------------------------------------------------------

TdxCustomRibbon* TdxRibbonQuickAccessBarControlAccessibilityHelper::Ribbon() const
{
    TdxBarControl* bar = Toolbar();
    return bar != nullptr ? RibbonOfQuickAccessWindow(bar) : nullptr;
}

bool TdxRibbonQuickAccessBarControlAccessibilityHelper::IsMarkShown()
{
    TdxBarControl* bar = Toolbar();
    return bar != nullptr && bar->IsMarkVisible();
}

// The mark is appended after the toolbar's own children. If the base class counts 4, they take
// indexes 0 to 3, the mark has index 4 and GetChildCount gives 5.
TcxAccessibilityHelper* TdxRibbonQuickAccessBarControlAccessibilityHelper::GetChild(Integer index)
{
    const Integer toolbarCount = TdxBarControlAccessibilityHelper::GetChildCount();
    if (index == toolbarCount && IsMarkShown())
        return QueryBarAccessibilityHelper(Toolbar(), kHelperSlotMark);
    return TdxBarControlAccessibilityHelper::GetChild(index);
}

Integer TdxRibbonQuickAccessBarControlAccessibilityHelper::GetChildCount()
{
    return TdxBarControlAccessibilityHelper::GetChildCount() + (IsMarkShown() ? 1 : 0);
}

// A hidden mark gives -1 even though its helper may exist, in step with GetChildCount, which does
// not count it then.
Integer TdxRibbonQuickAccessBarControlAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    if (child != nullptr && child == FindBarAccessibilityHelper(Toolbar(), kHelperSlotMark))
        return IsMarkShown() ? TdxBarControlAccessibilityHelper::GetChildCount() : -1;
    return TdxBarControlAccessibilityHelper::IndexOfChild(child);
}

// The ribbon is the parent wherever the bar is placed, which matches its place among the ribbon's
// own children.
TcxAccessibilityHelper* TdxRibbonQuickAccessBarControlAccessibilityHelper::GetParentHelper()
{
    return QueryBarAccessibilityHelper(Ribbon());
}

TdxBarAccessibilityHelper* TdxRibbonQuickAccessBarControlAccessibilityHelper::GetNextChildInDirection(
    TdxBarAccessibilityHelper* child, int direction)
{
    if (child == nullptr)
        return nullptr;
    const bool popup = BarControl() != nullptr && BarControl()->IsPopupWindow();
    // In a popup only the bar's own items are searched. Otherwise the search covers the tree from
    // its root, so the arrows can leave the bar for the tabs or groups.
    TdxBarAccessibilityHelper* root = popup ? this : GetRootHelper();
    // Along the strip the lines must meet; up and down reach whatever lies nearest (the tab row).
    const bool horizontal = direction == andLeft || direction == andRight;
    std::vector<TdxBarAccessibilityHelper*> list;
    CollectHelpersInDirection(child, root, list, horizontal, direction, child->GetScreenBounds(0));
    return FindNearestHelperInDirection(child, list, direction, false);
}

// --- Quick-access mark -------------------------------------------------------------------------

bool TdxRibbonQuickAccessBarControlMarkAccessibilityHelper::HandleKey(Word& key)
{
    TdxBarHelperRef self(this);
    // Taken before the base class handles the key, which may destroy the window. The pointer is
    // used again only after the owner has been found alive.
    TdxBarControl* bar = static_cast<TdxBarControl*>(IsOwnerObjectAlive() ? GetOwnerObject() : nullptr);
    if (!TdxBarControlMarkAccessibilityHelper::HandleKey(key))
        return false;
    // Only a live window whose mark is in state 2 after the key goes on to look for a popup; in
    // the other cases the key is simply done.
    if (bar == nullptr || !IsOwnerObjectAlive() || bar->GetMarkState() != 2)
        return true;
    // The overflow popup (a toolbar window) shows the hidden commands; the customize menu alone
    // selects its own first entry.
    TCustomdxBarControl* popup = bar->ChildBarControl();
    // A popup that has no window yet or is not visible is skipped, so the selection does not move
    // to something the user cannot see.
    if (popup != nullptr && dynamic_cast<TdxBarSubMenuControl*>(popup) == nullptr && popup->HandleAllocated() &&
        IsWindowVisible(popup->Handle()))
        SelectFirstAccessibilityHelper(QueryBarAccessibilityHelper(popup));
    return true;
}
