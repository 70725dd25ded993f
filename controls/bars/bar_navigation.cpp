/*
 * Steers keyboard navigation over bars through one controller for the process.
 * InitializeBarNavigation puts its functions into the shared hook handlers; a key then goes
 * through TakeNavigationKey and CanHandleKey to HandleNavigationKey, which lets the current helper
 * act or finds the next one and hands it to ChangeSelectedObject. The current selection is read
 * from the active bar window if there is one with a selected control, otherwise from the
 * references stored in the controller. Helpers are held by reference during these steps because
 * selecting and unselecting can destroy their owners.
 */
#include "controls/bars/bar_navigation.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility_helpers.h"
#include "controls/bars/bar_application_menu_accessibility.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_quick_customization.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/forms/win_control.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <memory>

IMPLEMENT_CLASS(TdxBarNavigationController)

namespace
{
std::unique_ptr<TdxBarNavigationController> gController;
// Counts starts not yet matched by a finish; the controller exists while it is above zero.
int gStartCount = 0;

// Null becomes an empty reference, and HelperOf turns that back into null, so callers can pass
// helpers through without testing them.
TdxBarHelperRef RefOf(TdxBarAccessibilityHelper* helper)
{
    return helper != nullptr ? TdxBarHelperRef(helper) : TdxBarHelperRef();
}

TdxBarAccessibilityHelper* HelperOf(const TdxBarHelperRef& ref)
{
    return ref ? ref->GetBarHelper() : nullptr;
}

bool IsKeyHeld(int key)
{
    // GetKeyState sets the high bit while a key is down, which makes the signed result negative;
    // the toggle bit does not affect the test.
    return GetKeyState(key) < 0;
}

// Tab and other keys give -1, which HandleNavigationKey reads as no direction.
int DirectionOfKey(Word key)
{
    switch (key) {
    case VK_LEFT: return andLeft;
    case VK_UP: return andUp;
    case VK_RIGHT: return andRight;
    case VK_DOWN: return andDown;
    default: return -1;
    }
}

// A bar window and the windows that contain it are all enabled.
bool IsEnabledChain(HWND wnd)
{
    // The climb stops at the first window without WS_CHILD, because GetParent would return the
    // owner of a popup there, and a disabled owner should not count.
    for (HWND w = wnd; w != nullptr; w = (GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(w) : nullptr)
        if (!IsWindowEnabled(w))
            return false;
    return true;
}

void StartFromManager(TdxBarManager* manager, bool)
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    if (controller == nullptr || manager == nullptr)
        return;
    auto* form = dynamic_cast<TWinControl*>(manager->Owner());
    // Handle is asked for only when the window exists, so starting navigation does not create one.
    // A null window is still passed on, as the installed lookup may answer for it.
    HWND window = form != nullptr && form->HandleAllocated() ? form->Handle() : nullptr;
    controller->StartNavigation(GetKeyboardEntryHelper(window));
}

bool TakeNavigationKey(WPARAM key, bool keyDown)
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    if (controller == nullptr || !controller->CanHandleKey(Word(key)))
        return false;
    // Only the press acts, but true is returned for the release as well, so both halves of the key
    // are claimed.
    if (keyDown)
        controller->HandleNavigationKey(Word(key));
    return true;
}

// A press anywhere ends keyboard navigation; the selection the keyboard made goes with it.
void EndNavigationByMouse()
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    if (controller == nullptr || !controller->GetActive())
        return;
    // Reached only while navigation is active, so a mouse press at other times leaves the
    // selection alone.
    controller->StopNavigation();
    TdxBarHelperRef selected = RefOf(controller->GetSelectedObject());
    if (selected)
        selected->GetBarHelper()->Unselect(nullptr);
}
} // namespace

TdxBarKeyboardEntryLookup BarKeyboardEntryLookup = nullptr;

// --- The controller ----------------------------------------------------------------------------

TCustomdxBarControl* TdxBarNavigationController::GetActiveBarControl()
{
    // The scope operator picks the free function; without it this method would call itself.
    TCustomdxBarControl* head = ::GetActiveBarControl();
    // With no bar window active, an open quick-customization popup holds the keyboard.
    if (head == nullptr)
        return HasBarDesignController() ? GetBarDesignController()->QuickControl() : nullptr;
    // A head that fails one of these tests counts as no active bar, and the selection getters then
    // use the stored references.
    if (!head->HandleAllocated() || !IsEnabledChain(head->Handle()) || head->IsCustomizing())
        return nullptr;
    return head;
}

// The active window's selected control wins over the stored helper, which also serves when that
// window has nothing selected.
TdxBarAccessibilityHelper* TdxBarNavigationController::GetSelectedObject()
{
    if (TCustomdxBarControl* active = GetActiveBarControl())
        if (TdxBarItemControl* selected = active->GetSelectedControl())
            return QueryBarAccessibilityHelper(selected);
    return HelperOf(FSelectedObject);
}

TdxBarAccessibilityHelper* TdxBarNavigationController::GetSelectedObjectParent()
{
    if (TCustomdxBarControl* active = GetActiveBarControl())
        return QueryBarAccessibilityHelper(active);
    return HelperOf(FSelectedObjectParent);
}

TdxBarAccessibilityHelper* TdxBarNavigationController::GetStoredSelectedObject() const
{
    return HelperOf(FSelectedObject);
}

bool TdxBarNavigationController::IsNavigationKey(Word key)
{
    // The four arrow codes are consecutive (left, up, right, down), so one range covers them.
    // Shift+Tab passes too, as only Ctrl is ruled out.
    return (key >= VK_LEFT && key <= VK_DOWN) || (key == VK_TAB && !IsKeyHeld(VK_CONTROL));
}

bool TdxBarNavigationController::WantsKey(Word key)
{
    // Arrows, Tab and Alt are wanted at once. F10 also needs the parent's manager to have
    // FUseF10ForMenu set; other keys are left to the selected helper, and are refused when there
    // is none.
    bool result = IsNavigationKey(key) || key == VK_MENU;
    if (!result && key == VK_F10)
        if (TdxBarAccessibilityHelper* parent = GetSelectedObjectParent()) {
            TdxBarManager* manager = parent->GetBarManager();
            result = manager != nullptr && manager->FUseF10ForMenu;
        }
    TdxBarAccessibilityHelper* selected = GetSelectedObject();
    if (selected == nullptr || result)
        return result;
    return selected->WantsKey(key);
}

bool TdxBarNavigationController::CanHandleKey(Word key)
{
    if (!WantsKey(key))
        return false;
    // With neither an active bar nor a stored parent this is null, so even arrows and Alt are
    // refused and stay with the application.
    TdxBarAccessibilityHelper* parent = GetSelectedObjectParent();
    return parent != nullptr && parent->CanUseKeyboardNavigation();
}

void TdxBarNavigationController::HandleNavigationKey(Word key, TdxBarAccessibilityHelper* parent,
                                                     TdxBarAccessibilityHelper* selected)
{
    // References keep the helpers whole while their owners may go during the key's handling.
    TdxBarHelperRef parentRef = RefOf(parent != nullptr ? parent : GetSelectedObjectParent());
    TdxBarHelperRef selectedRef = RefOf(selected != nullptr ? selected : GetSelectedObject());
    // Keys go to the selected helper, or to the parent while nothing is selected yet.
    TdxBarAccessibilityHelper* target = selectedRef ? HelperOf(selectedRef) : HelperOf(parentRef);
    if (target == nullptr)
        return;
    // These keys leave the selection. Escape is offered to the helper first, which may use it for
    // itself; Alt and F10 are not.
    if (key == VK_MENU || key == VK_ESCAPE || key == VK_F10) {
        if (key == VK_ESCAPE && target->HandleKey(key))
            return;
        target->Unselect(nullptr);
        // Leaving navigation closes the menus the keyboard opened, as the bar windows do for Alt.
        if (key != VK_ESCAPE)
            if (TCustomdxBarControl* active = GetActiveBarControl())
                active->HideWithParentMenus();
        return;
    }
    // The helper has first call on the key; the selection moves only if it declines.
    if (target->HandleKey(key))
        return;
    TdxBarAccessibilityHelper* newObject = nullptr;
    const int direction = DirectionOfKey(key);
    if (key != VK_TAB && direction < 0)
        return;  // wanted but not handled, and no move: nothing happens
    // With nothing selected, an arrow or Tab picks the parent's first selectable helper whatever
    // its direction.
    if (!selectedRef) {
        if (TdxBarAccessibilityHelper* p = HelperOf(parentRef))
            newObject = p->GetFirstSelectableHelper();
    } else if (key == VK_TAB) {
        // The argument is true for forward, so holding Shift walks back.
        newObject = HelperOf(selectedRef)->GetNextSelectableSibling(!IsKeyHeld(VK_SHIFT));
    } else {
        newObject = HelperOf(selectedRef)->GetNextHelperInDirection(direction);
    }
    ChangeSelectedObject(key == VK_TAB, newObject, HelperOf(selectedRef));
}

void TdxBarNavigationController::ChangeSelectedObject(bool byTab, TdxBarAccessibilityHelper* newObject,
                                                      TdxBarAccessibilityHelper* oldObject)
{
    // Null means there was nowhere to go, and the old selection stays instead of being lost.
    if (newObject == nullptr)
        return;
    // Holds the new helper while the old one is unselected, since that step could otherwise free
    // it before Select.
    TdxBarHelperRef newRef = RefOf(newObject);
    TdxBarHelperRef oldRef = RefOf(oldObject != nullptr ? oldObject : GetSelectedObject());
    if (HelperOf(oldRef) == newObject)
        return;
    // The old helper is released first and told its successor; selecting the same helper again was
    // ruled out above.
    if (oldRef)
        HelperOf(oldRef)->Unselect(newObject);
    newObject->Select(byTab);
}

void TdxBarNavigationController::StartNavigation(TdxBarAccessibilityHelper* root)
{
    if (root == nullptr)
        return;
    TdxBarHelperRef rootRef = RefOf(root);
    TdxBarAccessibilityHelper* first = root->GetDefaultSelectable();
    if (first == nullptr)
        return;
    // Set only once there is something to select, and before Select, so that code running inside
    // it already sees navigation as active.
    FActive = true;
    first->Select(false);
}

void TdxBarNavigationController::DropHelper(TdxBarAccessibilityHelper* helper)
{
    if (helper == nullptr)
        return;
    if (HelperOf(FSelectedObjectParent) == helper) {
        FSelectedObjectParent.Reset();
        FSelectedObject.Reset();
    } else if (HelperOf(FSelectedObject) == helper) {
        FSelectedObject.Reset();
    }
}

void TdxBarNavigationController::SetStoredSelection(TdxBarAccessibilityHelper* selected,
                                                    TdxBarAccessibilityHelper* parent)
{
    // Both are taken before either is let go: releasing one may free the other's owner chain.
    TdxBarHelperRef newSelected = RefOf(selected), newParent = RefOf(parent);
    // After the swaps the locals hold the old references, which are released on return, when both
    // fields already have their new values.
    std::swap(FSelectedObject, newSelected);
    std::swap(FSelectedObjectParent, newParent);
}

TdxBarNavigationController* GetBarNavigationController()
{
    return gController.get();
}

// --- Entry and start-up ------------------------------------------------------------------------

TdxBarAccessibilityHelper* GetKeyboardEntryHelper(HWND wnd)
{
    // A lookup that returns null for this window does not end the search: the main menu is tried
    // next. Without a manager, a main menu bar or its window the result is null, and
    // StartNavigation then does nothing.
    if (BarKeyboardEntryLookup != nullptr)
        if (TdxBarAccessibilityHelper* helper = BarKeyboardEntryLookup(wnd))
            return helper;
    TdxBarManager* manager = wnd != nullptr ? FindBarManagerOfWindow(wnd) : nullptr;
    TdxBar* mainMenu = manager != nullptr ? manager->GetMainMenuBar() : nullptr;
    TdxBarControl* window = mainMenu != nullptr ? mainMenu->GetBarControl() : nullptr;
    return window != nullptr ? QueryBarAccessibilityHelper(window) : nullptr;
}

void InitializeBarNavigation()
{
    // Only the first of several nested starts does the work; the later ones just raise the count.
    if (gStartCount++ > 0)
        return;
    gController = std::make_unique<TdxBarNavigationController>();
    InstallBarAccessibilityHelpers();
    InstallApplicationMenuAccessibility();
    TdxBarHookHandlers& handlers = BarHookHandlers();
    handlers.StartMenuNavigation = &StartFromManager;
    handlers.NavigationKey = &TakeNavigationKey;
    handlers.NavigationHasSelection = [] {
        TdxBarNavigationController* controller = GetBarNavigationController();
        return controller != nullptr && controller->GetSelectedObject() != nullptr;
    };
    handlers.EndNavigation = &EndNavigationByMouse;
}

void FinalizeBarNavigation()
{
    // A finish without a start is ignored, so the count never goes below zero. After two starts
    // the first finish only lowers the count to one.
    if (gStartCount == 0 || --gStartCount > 0)
        return;
    // The handlers are unhooked before the controller is freed, so the hooks no longer call into
    // navigation while it goes.
    TdxBarHookHandlers& handlers = BarHookHandlers();
    handlers.StartMenuNavigation = nullptr;
    handlers.NavigationKey = nullptr;
    handlers.NavigationHasSelection = nullptr;
    handlers.EndNavigation = nullptr;
    gController.reset();
}
