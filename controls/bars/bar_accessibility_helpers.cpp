/*
 * Describes dock sites, toolbars, drop-down menus, marks, caption buttons and item controls to
 * keyboard navigation. The helpers look their owner up again on each call and answer with null, an
 * empty rectangle or the invisible state once it is gone. The tree runs from dock site to toolbar
 * to item controls and a caption button container, with links resolved through the shared helper
 * table. An item control passes its keys to its window's helper, which moves the selection, sends
 * the key to the window or leaves it unhandled. InstallBarAccessibilityHelpers must run before
 * such helpers can be made.
 */
#include "controls/bars/bar_accessibility_helpers.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxDockControlAccessibilityHelper)
IMPLEMENT_CLASS(TCustomdxBarControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxBarControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxBarSubMenuControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxBarControlMarkAccessibilityHelper)
IMPLEMENT_CLASS(TdxBarCaptionButtonsAccessibilityHelper)
IMPLEMENT_CLASS(TdxBarCaptionButtonAccessibilityHelper)
IMPLEMENT_CLASS(TdxBarItemControlAccessibilityHelper)

namespace
{
// Shifts a client rectangle by the screen position of the window's client origin: with the origin
// at (200, 100), 5, 5, 25, 25 becomes 205, 105, 225, 125. A window without a handle gives an empty
// rectangle.
TRect ClientToScreenRect(TWinControl* window, TRect r)
{
    if (window == nullptr || !window->HandleAllocated())
        return {};
    POINT origin{0, 0};
    ClientToScreen(window->Handle(), &origin);
    OffsetRect(r, origin.X, origin.Y);
    return r;
}

// GetWindowRect already answers in screen coordinates and includes the frame, so no shift is
// needed here.
TRect WindowScreenRect(TWinControl* window)
{
    if (window == nullptr || !window->HandleAllocated())
        return {};
    RECT r;
    GetWindowRect(window->Handle(), &r);
    return {r.Left, r.Top, r.Right, r.Bottom};
}

// Returns 0, meaning no state flags, for a window that is shown. IsWindowVisible is also false
// when a parent window is hidden, so a bar in a hidden parent reports itself invisible.
Integer WindowState(TWinControl* window)
{
    return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->Handle()) ? 0
                                                                                               : kStateSystemInvisible;
}

HWND HandleOf(TWinControl* window)
{
    return window != nullptr && window->HandleAllocated() ? window->Handle() : nullptr;
}

bool IsArrowOrTab(Word key)
{
    // The codes of left, up, right and down are consecutive in that order, so one range check
    // covers the four arrows.
    return (key >= VK_LEFT && key <= VK_DOWN) || key == VK_TAB;
}

bool IsKeyHeld(int key)
{
    // GetKeyState sets the high bit of its signed result while the key is down, which makes it
    // negative.
    return GetKeyState(key) < 0;
}

// The cast is unchecked: this factory must be registered just for the class that toolbars name as
// their helper class. The slot is ignored because ChooseHelper calls factories for the owner slot
// alone.
TdxBarAccessibilityHelper* MakeToolbarHelper(TObject* owner, int)
{
    return new TdxBarControlAccessibilityHelper(static_cast<TdxBarControl*>(owner));
}

TdxBarAccessibilityHelper* MakeMenuHelper(TObject* owner, int)
{
    return new TdxBarSubMenuControlAccessibilityHelper(static_cast<TdxBarSubMenuControl*>(owner));
}

// Decides by slot first and by the owner's type second. The extra slots exist for toolbars alone;
// any other owner gets a helper in the owner slot or none. A null result makes the query answer
// null.
TdxBarAccessibilityHelper* ChooseHelper(TObject* owner, int slot)
{
    if (auto* toolbar = dynamic_cast<TdxBarControl*>(owner); toolbar != nullptr && slot != kHelperSlotOwner) {
        if (slot == kHelperSlotMark)
            return new TdxBarControlMarkAccessibilityHelper(toolbar);
        if (slot == kHelperSlotCaptionButtons)
            return new TdxBarCaptionButtonsAccessibilityHelper(toolbar);
        // The button's index is coded in the slot, so slot 18 is button 2. The index is not
        // compared with the number of buttons here; the helper itself copes with a button that
        // does not exist.
        if (slot >= kHelperSlotCaptionButton)
            return new TdxBarCaptionButtonAccessibilityHelper(toolbar, slot - kHelperSlotCaptionButton);
        return nullptr;
    }
    if (slot != kHelperSlotOwner)
        return nullptr;
    if (auto* bar = dynamic_cast<TCustomdxBarControl*>(owner)) {
        TdxBarAccessibilityHelperFactory factory = nullptr;
        try {
            // A bar window names a helper class and the registered factory for that class builds
            // it. A class nobody registered gives a null factory and so no helper.
            factory = FindBarAccessibilityHelperFactory(bar->GetAccessibilityHelperClass());
        } catch (const Exception&) {
            return nullptr;  // a window kind without helpers
        }
        return factory != nullptr ? factory(owner, slot) : nullptr;
    }
    if (auto* dock = dynamic_cast<TdxDockControl*>(owner))
        return new TdxDockControlAccessibilityHelper(dock);
    if (auto* control = dynamic_cast<TdxBarItemControl*>(owner))
        return new TdxBarItemControlAccessibilityHelper(control);
    return nullptr;
}
} // namespace

// --- Dock site ---------------------------------------------------------------------------------

TdxDockControlAccessibilityHelper::TdxDockControlAccessibilityHelper(TdxDockControl* dock)
    : TdxBarAccessibilityHelper(dock)
{
}

// Null once the owner is destroyed, so the methods below ask through this instead of keeping a
// pointer. The cast holds because the constructor accepts nothing but a dock control.
TdxDockControl* TdxDockControlAccessibilityHelper::Dock() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxDockControl*>(GetOwnerObject()) : nullptr;
}

TdxBarManager* TdxDockControlAccessibilityHelper::GetBarManager()
{
    return Dock() != nullptr ? Dock()->GetBarManager() : nullptr;
}

namespace
{
// Flattens the rows into one list, row after row: with 2 windows in the first row, the first
// window of the second row has index 2. The list is built anew on each call, so an index is valid
// only until the docking layout changes.
std::vector<TdxBarControl*> DockWindows(TdxDockControl* dock)
{
    std::vector<TdxBarControl*> windows;
    if (dock == nullptr || dock->GetRows() == nullptr)
        return windows;
    for (int row = 0; row < dock->GetRows()->RowCount(); ++row)
        for (TdxBarControl* window : dock->RowWindows(row))
            windows.push_back(window);
    return windows;
}
} // namespace

// Makes the toolbar's helper on first use; an index out of range gives null.
TcxAccessibilityHelper* TdxDockControlAccessibilityHelper::GetChild(Integer index)
{
    const std::vector<TdxBarControl*> windows = DockWindows(Dock());
    return index >= 0 && index < Integer(windows.size()) ? QueryBarAccessibilityHelper(windows[std::size_t(index)])
                                                         : nullptr;
}

Integer TdxDockControlAccessibilityHelper::GetChildCount()
{
    return Integer(DockWindows(Dock()).size());
}

Integer TdxDockControlAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    const std::vector<TdxBarControl*> windows = DockWindows(Dock());
    // Looks up existing helpers without making any, since a window whose helper was never made
    // cannot be the parent of this search's child.
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (FindBarAccessibilityHelper(windows[i]) == child)
            return Integer(i);
    return -1;
}

HWND TdxDockControlAccessibilityHelper::GetOwnerWindow()
{
    return HandleOf(Dock());
}

TRect TdxDockControlAccessibilityHelper::GetScreenBounds(Integer)
{
    return WindowScreenRect(Dock());
}

Integer TdxDockControlAccessibilityHelper::GetState(Integer)
{
    return WindowState(Dock());
}

// --- Bar window --------------------------------------------------------------------------------

TCustomdxBarControlAccessibilityHelper::TCustomdxBarControlAccessibilityHelper(TCustomdxBarControl* bar)
    : TdxBarAccessibilityHelper(bar)
{
}

TCustomdxBarControl* TCustomdxBarControlAccessibilityHelper::BarControl() const
{
    return IsOwnerObjectAlive() ? static_cast<TCustomdxBarControl*>(GetOwnerObject()) : nullptr;
}

// Refuses navigation just while the selected control has an in-place window and is active. With no
// window or no selection, navigation is allowed.
bool TCustomdxBarControlAccessibilityHelper::CanUseKeyboardNavigation()
{
    TCustomdxBarControl* bar = BarControl();
    TdxBarItemControl* selected = bar != nullptr ? bar->GetSelectedControl() : nullptr;
    return !(selected != nullptr && selected->HasInPlaceWindow() && selected->GetActive());
}

TdxBarManager* TCustomdxBarControlAccessibilityHelper::GetBarManager()
{
    return BarControl() != nullptr ? BarControl()->GetBarManager() : nullptr;
}

// Answers 0 when the window is gone or has no view info yet. A valid index below this count
// therefore proves that both exist, which lets GetChild use them without further checks.
int TCustomdxBarControlAccessibilityHelper::ItemControlCount()
{
    TCustomdxBarControl* bar = BarControl();
    return bar != nullptr && bar->GetViewInfo() != nullptr ? bar->GetViewInfo()->GetItemControlViewInfoCount() : 0;
}

TcxAccessibilityHelper* TCustomdxBarControlAccessibilityHelper::GetChild(Integer index)
{
    if (index < 0 || index >= ItemControlCount())
        return nullptr;
    return QueryBarAccessibilityHelper(BarControl()->GetViewInfo()->GetItemControlViewInfo(index)->GetControl());
}

Integer TCustomdxBarControlAccessibilityHelper::GetChildCount()
{
    return ItemControlCount();
}

// Finds the child by its item control instead of comparing helpers, so no helper is made. A helper
// of another kind, or one whose control is gone, gives -1.
Integer TCustomdxBarControlAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    auto* item = dynamic_cast<TdxBarItemControlAccessibilityHelper*>(child);
    if (item == nullptr || item->Control() == nullptr || BarControl() == nullptr)
        return -1;
    return BarControl()->GetViewInfo()->IndexOfItemControlViewInfo(item->Control());
}

HWND TCustomdxBarControlAccessibilityHelper::GetOwnerWindow()
{
    return HandleOf(BarControl());
}

TRect TCustomdxBarControlAccessibilityHelper::GetScreenBounds(Integer)
{
    return WindowScreenRect(BarControl());
}

Integer TCustomdxBarControlAccessibilityHelper::GetState(Integer)
{
    return WindowState(BarControl());
}

// Searches this window alone and without wrapping. Null tells the item's helper to go on to the
// neighbouring bars.
TdxBarAccessibilityHelper* TCustomdxBarControlAccessibilityHelper::GetNextChildInDirection(
    TdxBarAccessibilityHelper* child, int direction)
{
    if (child == nullptr)
        return nullptr;
    std::vector<TdxBarAccessibilityHelper*> list;
    CollectHelpersInDirection(child, this, list, true, direction, child->GetScreenBounds(0));
    return FindNearestHelperInDirection(child, list, direction, false);
}

void TCustomdxBarControlAccessibilityHelper::UnselectChild()
{
    TCustomdxBarControl* bar = BarControl();
    if (bar == nullptr)
        return;
    TdxBarManager* manager = bar->GetBarManager();
    // A window that holds the keyboard gives it back through RestoreActiveObject; for any other
    // window, clearing its selected control is enough.
    if (manager != nullptr && manager->KeyboardActiveObject == bar)
        bar->RestoreActiveObject();
    else
        bar->SetSelectedControl(nullptr);
}

// --- Toolbar -----------------------------------------------------------------------------------

TdxBarControlAccessibilityHelper::TdxBarControlAccessibilityHelper(TdxBarControl* bar)
    : TCustomdxBarControlAccessibilityHelper(bar)
{
}

// The constructor takes a TdxBarControl, so the narrower cast fits; a destroyed owner still gives
// null.
TdxBarControl* TdxBarControlAccessibilityHelper::Toolbar() const
{
    return static_cast<TdxBarControl*>(BarControl());
}

bool TdxBarControlAccessibilityHelper::HasCaptionButtons()
{
    TdxBarControl* bar = Toolbar();
    return bar != nullptr && bar->GetBar() != nullptr && bar->GetBar()->GetCaptionButtons() != nullptr &&
           bar->GetBar()->GetCaptionButtons()->Count() > 0;
}

TcxAccessibilityHelper* TdxBarControlAccessibilityHelper::GetChild(Integer index)
{
    // The caption button container comes after the last item control: with 5 items, indexes 0 to 4
    // are items and 5 is the container. GetChildCount and IndexOfChild must keep to the same
    // layout.
    if (index == ItemControlCount() && HasCaptionButtons())
        return QueryBarAccessibilityHelper(Toolbar(), kHelperSlotCaptionButtons);
    return TCustomdxBarControlAccessibilityHelper::GetChild(index);
}

Integer TdxBarControlAccessibilityHelper::GetChildCount()
{
    return ItemControlCount() + (HasCaptionButtons() ? 1 : 0);
}

Integer TdxBarControlAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    // The null test matters, because the lookup also gives null while the container's helper has
    // not been made. The helper can outlast the buttons, so their presence is checked again before
    // an index is given.
    if (child != nullptr && child == FindBarAccessibilityHelper(Toolbar(), kHelperSlotCaptionButtons))
        return HasCaptionButtons() ? ItemControlCount() : -1;
    return TCustomdxBarControlAccessibilityHelper::IndexOfChild(child);
}

// A toolbar that is not docked has no parent and becomes the root of its own tree, so its searches
// do not reach other bars. A docked one leads to its dock site and from there to the neighbours.
TcxAccessibilityHelper* TdxBarControlAccessibilityHelper::GetParentHelper()
{
    TdxBarControl* bar = Toolbar();
    if (bar == nullptr || bar->GetDockingStyle() == dsNone || bar->GetDockControl() == nullptr)
        return nullptr;
    return QueryBarAccessibilityHelper(bar->GetDockControl());
}

// Arrows and Tab are not sent to the window: the result only says whether the selected control
// wants them, and false leaves them to navigation. Other keys go to the window and count as
// handled.
bool TdxBarControlAccessibilityHelper::HandleKey(Word& key)
{
    if (TCustomdxBarControlAccessibilityHelper::HandleKey(key))
        return true;
    TdxBarControl* bar = Toolbar();
    if (bar == nullptr || !bar->HandleAllocated())
        return false;
    if (IsArrowOrTab(key)) {
        // The selected control may take an arrow itself (a sub-item drops its menu); on a bar
        // docked left or right the arrows it sees are turned a quarter, as the window turns them.
        Word turned = key;
        if (bar->IsVerticalDocked()) {
            // Indexed by the distance from VK_LEFT: Left becomes Up, Up becomes Left, Right
            // becomes Down and Down becomes Right. Tab is outside the range and stays as it is,
            // and the caller's key is not changed.
            static constexpr Word kTurn[] = {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT};
            if (key >= VK_LEFT && key <= VK_DOWN)
                turned = kTurn[key - VK_LEFT];
        }
        return bar->GetSelectedControl() != nullptr && bar->ChildWantsKey(turned);
    }
    // SendMessage returns after the window has dealt with the key, so the window may already have
    // changed its selection or closed.
    SendMessage(bar->Handle(), WM_KEYDOWN, key, 0);
    return true;
}

void TdxBarControlAccessibilityHelper::Select(bool)
{
    // Activates the window with no particular control. The base Select is not called, so this
    // helper is not stored as the selection here.
    if (TdxBarControl* bar = Toolbar())
        bar->ActivateForKeyboard(nullptr);
}

void TdxBarControlAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    // The stored selection is cleared before the window is hidden, so hiding does not run with
    // this helper still stored.
    TCustomdxBarControlAccessibilityHelper::Unselect(next);
    if (TdxBarControl* bar = Toolbar())
        bar->HideWithParentMenus();
}

TdxBarAccessibilityHelper* TdxBarControlAccessibilityHelper::GetNextChildInDirection(TdxBarAccessibilityHelper* child,
                                                                                     int direction)
{
    TdxBarControl* bar = Toolbar();
    auto* item = dynamic_cast<TdxBarItemControlAccessibilityHelper*>(child);
    if (bar == nullptr || item == nullptr || item->Control() == nullptr || bar->GetItemLinks() == nullptr)
        return nullptr;
    // Along the bar the links follow each other (cyclic); across it the geometry decides.
    const bool vertical = bar->IsVerticalDocked();
    // The two directions along the bar depend on how it is docked: up and down when docked
    // vertically, otherwise left and right.
    const int previous = vertical ? andUp : andLeft, next = vertical ? andDown : andRight;
    if (direction != previous && direction != next)
        return TCustomdxBarControlAccessibilityHelper::GetNextChildInDirection(child, direction);
    TdxBarItemLinks* links = bar->GetItemLinks();
    const int count = links->GetShownLinkCount();
    // The order of the shown links decides, not their position on the screen. A link that is not
    // shown has no index, and the search gives up.
    const int start = links->ShownIndexOf(item->Control()->GetLink());
    if (count == 0 || start < 0)
        return nullptr;
    const int step = direction == next ? 1 : -1;
    // The added count keeps the index positive: with 4 links, start 0 and step -1, the first try
    // is (-1 + 4) % 4 = 3. The last turn returns to the start, so a lone selectable control finds
    // itself.
    for (int n = 1; n <= count; ++n) {
        TdxBarItemControl* control = links->GetShownLink(((start + n * step) % count + count) % count)->GetControl();
        if (control != nullptr && control->CanSelect())
            return QueryBarAccessibilityHelper(control);
    }
    return nullptr;
}

// --- Menu --------------------------------------------------------------------------------------

TdxBarSubMenuControlAccessibilityHelper::TdxBarSubMenuControlAccessibilityHelper(TdxBarSubMenuControl* menu)
    : TCustomdxBarControlAccessibilityHelper(menu)
{
}

// Returns false to leave the key to navigation, which happens here for Tab alone once the menu has
// a window. Left and Right try the columns first, and whatever remains goes to the window.
bool TdxBarSubMenuControlAccessibilityHelper::HandleKey(Word& key)
{
    if (TCustomdxBarControlAccessibilityHelper::HandleKey(key))
        return true;
    auto* menu = static_cast<TdxBarSubMenuControl*>(BarControl());
    if (menu == nullptr || !menu->HandleAllocated())
        return false;
    TdxBarItemLinks* links = menu->GetItemLinks();
    // VK_MENU is the Alt key. The result matters for Tab alone, so that Shift+Tab on the last link
    // still walks backward instead of expanding the menu.
    const bool plainKey = !IsKeyHeld(VK_CONTROL) && !IsKeyHeld(VK_SHIFT) && !IsKeyHeld(VK_MENU);
    if (key == VK_TAB) {
        // Tab on the last shown link of a shortened menu expands it (the window does that);
        // otherwise Tab is left to the tab order.
        const bool onLast = links != nullptr && links->GetShownLinkCount() > 0 &&
                            menu->GetSelectedLink() == links->GetShownLink(links->GetShownLinkCount() - 1);
        // Tab goes on to the window only if the mark is visible, no modifier is held and the last
        // shown link is selected.
        if (!(menu->IsMarkVisible() && plainKey && onLast))
            return false;
    }
    if ((key == VK_LEFT || key == VK_RIGHT) && menu->GetSelectedControl() != nullptr) {
        // A menu of several columns moves between them by geometry.
        TdxBarAccessibilityHelper* current = QueryBarAccessibilityHelper(menu->GetSelectedControl());
        // The search needs a vertical overlap and does not wrap, so in a menu with its items
        // stacked in one column it finds nothing and the arrow falls through to the window below.
        TdxBarAccessibilityHelper* found =
            current != nullptr ? GetNextChildInDirection(current, key == VK_LEFT ? andLeft : andRight) : nullptr;
        if (found != nullptr && found != current) {
            if (TdxBarNavigationController* controller = GetBarNavigationController())
                controller->ChangeSelectedObject(false, found, current);
            return true;
        }
    }
    // The window's own keys: closing, expanding, moving to the parent bar, stepping up and down.
    SendMessage(menu->Handle(), WM_KEYDOWN, key, 0);
    return true;
}

// Unlike the base version, this does not call RestoreActiveObject, even when the menu is the
// object holding the keyboard; it clears the selected control and nothing more.
void TdxBarSubMenuControlAccessibilityHelper::UnselectChild()
{
    if (TCustomdxBarControl* menu = BarControl())
        menu->SetSelectedControl(nullptr);
}

// --- Mark --------------------------------------------------------------------------------------

TdxBarControlMarkAccessibilityHelper::TdxBarControlMarkAccessibilityHelper(TdxBarControl* bar)
    : TdxBarAccessibilityHelper(bar)
{
}

// The mark has no object of its own: the toolbar is its owner and the slot tells the two helpers
// apart. Releasing the toolbar's helpers therefore releases this one too.
TdxBarControl* TdxBarControlMarkAccessibilityHelper::Toolbar() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxBarControl*>(GetOwnerObject()) : nullptr;
}

TdxBarManager* TdxBarControlMarkAccessibilityHelper::GetBarManager()
{
    return Toolbar() != nullptr ? Toolbar()->GetBarManager() : nullptr;
}

bool TdxBarControlMarkAccessibilityHelper::HandleKey(Word& key)
{
    if (key != VK_RETURN && key != VK_SPACE)
        return false;
    TdxBarControl* bar = Toolbar();
    // The selection is given up before the menu drops; AfterDropDownClosed may take it back later.
    Unselect(nullptr);
    if (bar != nullptr) {
        // Set before SetMarkState, so that BarMarkDropDownClosed already sees the flag if the menu
        // closes during that call.
        DroppedByKey = true;
        bar->SetMarkState(2);
    }
    return true;
}

// Escape is wanted too, although HandleKey returns false for it and leaves it to the steps that
// follow.
bool TdxBarControlMarkAccessibilityHelper::WantsKey(Word key)
{
    return key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE;
}

void TdxBarControlMarkAccessibilityHelper::Select(bool byKey)
{
    // The selection is stored first, because IsBarMarkSelectedInNavigation compares against the
    // stored object and the repaint should find it in place.
    TdxBarAccessibilityHelper::Select(byKey);
    if (TdxBarControl* bar = Toolbar(); bar != nullptr && bar->HandleAllocated())
        bar->GetPainter()->InvalidateMark(bar);
}

void TdxBarControlMarkAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    // Cleared first for the same reason, so the repaint finds the mark no longer selected.
    TdxBarAccessibilityHelper::Unselect(next);
    if (TdxBarControl* bar = Toolbar(); bar != nullptr && bar->HandleAllocated())
        bar->GetPainter()->InvalidateMark(bar);
}

HWND TdxBarControlMarkAccessibilityHelper::GetOwnerWindow()
{
    return HandleOf(Toolbar());
}

// The toolbar is the parent, yet its GetChild does not return the mark. The direction search walks
// GetChild, so it can start from the mark but never lands on it.
TcxAccessibilityHelper* TdxBarControlMarkAccessibilityHelper::GetParentHelper()
{
    return QueryBarAccessibilityHelper(Toolbar());
}

TRect TdxBarControlMarkAccessibilityHelper::GetScreenBounds(Integer)
{
    TdxBarControl* bar = Toolbar();
    if (bar == nullptr)
        return {};
    TRect r;
    bar->GetSizingRect(r);
    return ClientToScreenRect(bar, r);
}

Integer TdxBarControlMarkAccessibilityHelper::GetState(Integer)
{
    TdxBarControl* bar = Toolbar();
    if (bar == nullptr)
        return kStateSystemInvisible;
    TRect r;
    bar->GetSizingRect(r);
    Integer state = WindowState(bar);
    // The flag is added on top of the window's state: a shown toolbar still has an invisible mark
    // when the mark is switched off or its rectangle is empty.
    if (!bar->IsMarkVisible() || IsRectEmpty(r))
        state |= kStateSystemInvisible;
    return state;
}

// Takes the selection back after the drop-down, but only if a key opened it, navigation is still
// active and the toolbar still exists. A menu opened with the mouse leaves the selection alone.
void TdxBarControlMarkAccessibilityHelper::AfterDropDownClosed(bool flag)
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    if (flag && controller != nullptr && controller->GetActive() && IsOwnerObjectAlive())
        Select(false);
}

// --- Caption buttons ---------------------------------------------------------------------------

TdxBarCaptionButtonsAccessibilityHelper::TdxBarCaptionButtonsAccessibilityHelper(TdxBarControl* bar)
    : TdxBarAccessibilityHelper(bar)
{
}

TdxBarControl* TdxBarCaptionButtonsAccessibilityHelper::Toolbar() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxBarControl*>(GetOwnerObject()) : nullptr;
}

// Null when the toolbar is gone, has no bar or the bar has no caption buttons, so callers need a
// single check.
TdxBarCaptionButtons* TdxBarCaptionButtonsAccessibilityHelper::Buttons() const
{
    TdxBarControl* bar = Toolbar();
    return bar != nullptr && bar->GetBar() != nullptr ? bar->GetBar()->GetCaptionButtons() : nullptr;
}

TdxBarManager* TdxBarCaptionButtonsAccessibilityHelper::GetBarManager()
{
    return Toolbar() != nullptr ? Toolbar()->GetBarManager() : nullptr;
}

TcxAccessibilityHelper* TdxBarCaptionButtonsAccessibilityHelper::GetChild(Integer index)
{
    const Integer count = GetChildCount();
    if (index < 0 || index >= count)
        return nullptr;
    // Children run against the button order: with 3 buttons, child 0 is button 2 in slot 18 and
    // child 2 is button 0 in slot 16. IndexOfChild must mirror this.
    return QueryBarAccessibilityHelper(Toolbar(), kHelperSlotCaptionButton + (count - 1 - index));
}

Integer TdxBarCaptionButtonsAccessibilityHelper::GetChildCount()
{
    return Buttons() != nullptr ? Buttons()->Count() : 0;
}

Integer TdxBarCaptionButtonsAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    auto* button = dynamic_cast<TdxBarCaptionButtonAccessibilityHelper*>(child);
    const Integer count = GetChildCount();
    // A helper can outlast its button, so its index is checked against the present count. The
    // table lookup then refuses a button helper that belongs to another toolbar.
    if (button == nullptr || button->GetIndex() >= count ||
        FindBarAccessibilityHelper(Toolbar(), kHelperSlotCaptionButton + button->GetIndex()) != button)
        return -1;
    // The inverse of GetChild: with 3 buttons, button 2 is child 0.
    return count - 1 - button->GetIndex();
}

HWND TdxBarCaptionButtonsAccessibilityHelper::GetOwnerWindow()
{
    return HandleOf(Toolbar());
}

TcxAccessibilityHelper* TdxBarCaptionButtonsAccessibilityHelper::GetParentHelper()
{
    return QueryBarAccessibilityHelper(Toolbar());
}

TRect TdxBarCaptionButtonsAccessibilityHelper::GetScreenBounds(Integer)
{
    return Buttons() != nullptr ? ClientToScreenRect(Toolbar(), Buttons()->GetRect()) : TRect{};
}

Integer TdxBarCaptionButtonsAccessibilityHelper::GetState(Integer)
{
    if (Toolbar() == nullptr || Buttons() == nullptr)
        return kStateSystemInvisible;
    Integer state = WindowState(Toolbar());
    // The container counts as invisible while the buttons take up no space, even if the toolbar
    // itself is shown.
    if (IsRectEmpty(Buttons()->GetRect()))
        state |= kStateSystemInvisible;
    return state;
}

void TdxBarCaptionButtonsAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    TdxBarAccessibilityHelper::Unselect(next);
    TdxBarControl* bar = Toolbar();
    if (bar == nullptr || Buttons() == nullptr || !bar->HandleAllocated())
        return;
    // Recomputes the button states from the real mouse position, converted to client coordinates.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(bar->Handle(), &p);
    Buttons()->UpdateStates({p.X, p.Y}, false);
}

// The helper stands for a position, not for a button object: the index stays fixed and the button
// is looked up again on each use.
TdxBarCaptionButtonAccessibilityHelper::TdxBarCaptionButtonAccessibilityHelper(TdxBarControl* bar, int index)
    : TdxBarAccessibilityHelper(bar), FIndex(index)
{
}

TdxBarControl* TdxBarCaptionButtonAccessibilityHelper::Toolbar() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxBarControl*>(GetOwnerObject()) : nullptr;
}

namespace
{
// Gives null for an index beyond the present buttons, so a helper left over from a longer row
// reports an empty rectangle and the invisible state.
TdxBarCaptionButton* CaptionButtonOf(TdxBarControl* bar, int index)
{
    TdxBarCaptionButtons* buttons = bar != nullptr && bar->GetBar() != nullptr ? bar->GetBar()->GetCaptionButtons() : nullptr;
    return buttons != nullptr && index >= 0 && index < buttons->Count() ? buttons->GetButton(index) : nullptr;
}
} // namespace

TdxBarManager* TdxBarCaptionButtonAccessibilityHelper::GetBarManager()
{
    return Toolbar() != nullptr ? Toolbar()->GetBarManager() : nullptr;
}

bool TdxBarCaptionButtonAccessibilityHelper::HandleKey(Word& key)
{
    if (key != VK_RETURN && key != VK_SPACE && key != VK_ESCAPE)
        return false;
    TdxBarControl* bar = Toolbar();
    // The selection is dropped before the action, and the button is looked up only afterwards. The
    // key counts as handled even if the button no longer exists.
    Unselect(nullptr);
    if (key == VK_ESCAPE) {
        if (bar != nullptr)
            bar->HideWithParentMenus();
    } else if (TdxBarCaptionButton* button = CaptionButtonOf(bar, FIndex)) {
        button->Click();
    }
    return true;
}

bool TdxBarCaptionButtonAccessibilityHelper::WantsKey(Word key)
{
    return key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE;
}

// Sets the states by the mouse first and then makes the selected button hot. In the other order
// the mouse update could overwrite the hot state.
void TdxBarCaptionButtonAccessibilityHelper::RefreshStates()
{
    TdxBarControl* bar = Toolbar();
    TdxBarCaptionButtons* buttons = bar != nullptr && bar->GetBar() != nullptr ? bar->GetBar()->GetCaptionButtons() : nullptr;
    if (buttons == nullptr || !bar->HandleAllocated())
        return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(bar->Handle(), &p);
    buttons->UpdateStates({p.X, p.Y}, false);
    // This asks the navigation controller, so the stored selection must already be up to date when
    // RefreshStates runs. A disabled button is selected without becoming hot.
    if (IsSelectedInNavigation())
        if (TdxBarCaptionButton* button = CaptionButtonOf(bar, FIndex); button != nullptr && button->GetEnabled())
            button->SetState(TdxBarCaptionButton::kHot);
}

void TdxBarCaptionButtonAccessibilityHelper::Select(bool byKey)
{
    // The base call stores the selection that RefreshStates checks, so it has to come first.
    TdxBarAccessibilityHelper::Select(byKey);
    RefreshStates();
}

void TdxBarCaptionButtonAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    // With the selection already cleared, RefreshStates leaves the button in the state that the
    // mouse position gives it.
    TdxBarAccessibilityHelper::Unselect(next);
    RefreshStates();
}

HWND TdxBarCaptionButtonAccessibilityHelper::GetOwnerWindow()
{
    return HandleOf(Toolbar());
}

// The parent is the container in its own slot, not the toolbar, so climbing from a button passes
// through the container first.
TcxAccessibilityHelper* TdxBarCaptionButtonAccessibilityHelper::GetParentHelper()
{
    return QueryBarAccessibilityHelper(Toolbar(), kHelperSlotCaptionButtons);
}

TRect TdxBarCaptionButtonAccessibilityHelper::GetScreenBounds(Integer)
{
    TdxBarCaptionButton* button = CaptionButtonOf(Toolbar(), FIndex);
    return button != nullptr ? ClientToScreenRect(Toolbar(), button->Rect) : TRect{};
}

Integer TdxBarCaptionButtonAccessibilityHelper::GetState(Integer)
{
    TdxBarCaptionButton* button = CaptionButtonOf(Toolbar(), FIndex);
    if (button == nullptr)
        return kStateSystemInvisible;
    Integer state = WindowState(Toolbar());
    if (IsRectEmpty(button->Rect))
        state |= kStateSystemInvisible;
    return state;
}

// --- Item control ------------------------------------------------------------------------------

TdxBarItemControlAccessibilityHelper::TdxBarItemControlAccessibilityHelper(TdxBarItemControl* control)
    : TdxBarAccessibilityHelper(control)
{
}

// Null once the control is destroyed, which can happen while the helper is still in use, for
// example when a window rebuilds its controls during Select.
TdxBarItemControl* TdxBarItemControlAccessibilityHelper::Control() const
{
    return IsOwnerObjectAlive() ? static_cast<TdxBarItemControl*>(GetOwnerObject()) : nullptr;
}

TCustomdxBarControlAccessibilityHelper* TdxBarItemControlAccessibilityHelper::ParentBarHelper()
{
    return dynamic_cast<TCustomdxBarControlAccessibilityHelper*>(GetParentHelper());
}

TdxBarManager* TdxBarItemControlAccessibilityHelper::GetBarManager()
{
    return Control() != nullptr ? Control()->GetBarManager() : nullptr;
}

TdxBarAccessibilityHelper* TdxBarItemControlAccessibilityHelper::GetNextHelperInDirection(int direction)
{
    TCustomdxBarControlAccessibilityHelper* parent = ParentBarHelper();
    if (parent == nullptr)
        return nullptr;
    // On a toolbar, a move along the bar is cyclic and so normally ends inside it; it is mostly
    // moves across the bar that reach the wider search below.
    if (TdxBarAccessibilityHelper* found = parent->GetNextChildInDirection(this, direction))
        return found;
    // Nothing in this window that way: the neighbouring bars of the same tree are searched.
    return TdxBarAccessibilityHelper::GetNextHelperInDirection(direction);
}

bool TdxBarItemControlAccessibilityHelper::HandleKey(Word& key)
{
    if (TdxBarAccessibilityHelper::HandleKey(key))
        return true;
    TCustomdxBarControlAccessibilityHelper* parent = ParentBarHelper();
    // The key is passed by reference, so a change made by the window's helper also reaches the
    // caller.
    return parent != nullptr && parent->HandleKey(key);
}

// Selects through the window instead of calling the base Select. An active window just changes its
// selected control, while an inactive one is activated with this control.
void TdxBarItemControlAccessibilityHelper::Select(bool byKey)
{
    TdxBarItemControl* control = Control();
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    if (bar == nullptr)
        return;
    if (bar->GetIsActive())
        bar->SetSelectedControl(control);
    else
        bar->ActivateForKeyboard(control);
    control = Control();  // the selection may have rebuilt the window
    // The window pointer was read before the selection changed, so it is checked again before the
    // control is used. The click follows for a selection by key, or whenever
    // bboSelectInsteadOfHide is not set; a selection without a key on a bar with that option stops
    // at selecting.
    if (control != nullptr && IsLiveBarControl(bar) && control->HasInPlaceWindow() &&
        (byKey || (bar->GetBehaviorOptions() & bboSelectInsteadOfHide) == 0))
        control->MouseDownClick(false, {});
}

void TdxBarItemControlAccessibilityHelper::Unselect(TdxBarAccessibilityHelper* next)
{
    TCustomdxBarControlAccessibilityHelper* parent = ParentBarHelper();
    TdxBarAccessibilityHelper::Unselect(next);
    auto* nextItem = dynamic_cast<TdxBarItemControlAccessibilityHelper*>(next);
    // Moving between two items of one window leaves the window's selection to the next Select.
    // Going from the first to the second item of a toolbar thus does not give the keyboard back in
    // between.
    if (nextItem != nullptr && nextItem->GetParentHelper() == parent)
        return;
    if (parent != nullptr)
        parent->UnselectChild();
}

HWND TdxBarItemControlAccessibilityHelper::GetOwnerWindow()
{
    TdxBarItemControl* control = Control();
    return control != nullptr ? HandleOf(control->GetBarControl()) : nullptr;
}

// Makes the window's helper on first use, so climbing from an item builds the chain of parents as
// it goes.
TcxAccessibilityHelper* TdxBarItemControlAccessibilityHelper::GetParentHelper()
{
    TdxBarItemControl* control = Control();
    return control != nullptr ? QueryBarAccessibilityHelper(control->GetBarControl()) : nullptr;
}

TRect TdxBarItemControlAccessibilityHelper::GetScreenBounds(Integer)
{
    TdxBarItemControl* control = Control();
    if (control == nullptr || control->GetViewInfo() == nullptr)
        return {};
    // The item's bounds are relative to the bar window, so they are shifted by that window's
    // client origin.
    return ClientToScreenRect(control->GetBarControl(), control->GetViewInfo()->GetBounds());
}

bool TdxBarItemControlAccessibilityHelper::GetSelectable()
{
    TdxBarItemControl* control = Control();
    return control != nullptr && control->CanSelect();
}

// Reflects the window alone: an item that cannot be selected still counts as visible while its bar
// is shown.
Integer TdxBarItemControlAccessibilityHelper::GetState(Integer)
{
    TdxBarItemControl* control = Control();
    return WindowState(control != nullptr ? control->GetBarControl() : nullptr);
}

// --- Start-up and the toolbar's seams ----------------------------------------------------------

void InstallBarAccessibilityHelpers()
{
    // The classes registered here must match what the bar windows name in
    // GetAccessibilityHelperClass, or ChooseHelper finds no factory and they get no helper.
    // Calling this again replaces the entries with the same ones.
    RegisterBarAccessibilityHelperClass(ClassOf<TdxBarControlAccessibilityHelper>(), &MakeToolbarHelper);
    RegisterBarAccessibilityHelperClass(ClassOf<TdxBarSubMenuControlAccessibilityHelper>(), &MakeMenuHelper);
    SetBarAccessibilityHelperChooser(&ChooseHelper);
}

bool IsBarMarkSelectedInNavigation(TdxBarControl* bar)
{
    // Looks the helper up without making one: a mark whose helper was never made cannot be
    // selected.
    TdxBarAccessibilityHelper* mark = FindBarAccessibilityHelper(bar, kHelperSlotMark);
    TdxBarNavigationController* controller = GetBarNavigationController();
    return mark != nullptr && controller != nullptr && controller->GetStoredSelectedObject() == mark;
}

void BarMarkDropDownClosed(TdxBarControl* bar)
{
    auto* mark = dynamic_cast<TdxBarControlMarkAccessibilityHelper*>(FindBarAccessibilityHelper(bar, kHelperSlotMark));
    if (mark == nullptr)
        return;
    // The flag is read and cleared before the helper is told, so it counts for one closing. A
    // later drop-down opened with the mouse then does not pull the selection back to the mark.
    const bool byKey = mark->DroppedByKey;
    mark->DroppedByKey = false;
    mark->AfterDropDownClosed(byKey);
}
