/*
 * Brings the bar library up and takes it down again around a counted pair of calls. The first
 * start registers the streamable classes, prepares shared drawing resources, pairs item classes
 * with the controls that draw them, and fills hook slots through which other units reach popup
 * menus, the customizing form and the design controller. The last stop empties hook slots and
 * releases the shared objects. One function lists the classes for both directions, so a class
 * added there is registered and unregistered alike.
 */
#include "controls/bars/bars_startup.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_cursors.h"
#include "controls/bars/bar_customize_dialog.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_mdi_system_menu.h"
#include "controls/bars/bar_move_loop.h"
#include "controls/bars/bar_name_dialogs.h"
#include "controls/bars/bar_office2003_colors.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_owner_window.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_quick_customization.h"
#include "controls/bars/bar_popup_menu_links.h"
#include "controls/bars/bar_screen_tips.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/win_control.h"

namespace
{
// Starts not yet matched by a stop. It is a plain int without a lock, so start and stop calls must
// not run at the same time on different threads.
int gStartCount = 0;

std::vector<TClass> ClassesToRegister()
{
    return {ClassOf<TdxBarManager>(),     ClassOf<TdxBar>(),           ClassOf<TdxBarGroup>(),
            ClassOf<TdxBarItem>(),        ClassOf<TdxBarLabel>(),      ClassOf<TdxBarSeparator>(),
            ClassOf<TdxBarButton>(),      ClassOf<TdxBarLargeButton>(), ClassOf<TdxBarStatic>(),
            ClassOf<TdxBarWindowItem>(),  ClassOf<TdxCustomBarEdit>(), ClassOf<TdxBarEdit>(),
            ClassOf<TCustomdxBarCombo>(), ClassOf<TdxBarCustomCombo>(), ClassOf<TdxBarCombo>(),
            ClassOf<TCustomdxBarSubItem>(), ClassOf<TdxBarSubItem>(), ClassOf<TCustomdxBarContainerItem>(),
            ClassOf<TdxBarContainerItem>(), ClassOf<TdxBarListItem>(), ClassOf<TdxBarExtraPaneListItem>(),
            ClassOf<TdxBarCustomPopupMenu>(), ClassOf<TdxBarPopupMenu>(),
            ClassOf<TdxBarApplicationMenu>(), ClassOf<TdxBarScreenTipRepository>(), ClassOf<TdxBarScreenTip>(),
            ClassOf<TSystemMenuSubItem>(),  ClassOf<TdxBarDockControl>()};
}

// The item kinds whose controls this library draws, in registration order: the button first (the
// kind offered first to users who add commands), then the label and the separator.
void RegisterItemKinds()
{
    RegisterBarItemClass(ClassOf<TdxBarButton>(), ClassOf<TdxBarButtonControl>(), true);
    RegisterBarItemClass(ClassOf<TdxBarLabel>(), ClassOf<TdxBarCustomStaticControl>(), false);
    RegisterBarItemClass(ClassOf<TdxBarSeparator>(), ClassOf<TdxBarSeparatorControl>(), true);
    RegisterBarItemClass(ClassOf<TdxBarEdit>(), ClassOf<TdxBarEditControl>(), true);
    RegisterBarItemClass(ClassOf<TdxBarCombo>(), ClassOf<TdxBarComboControl>(), true);
    // Item kinds may share a control class: both combos are drawn by TdxBarComboControl, and the
    // container, list and extra-pane list items by TdxBarContainerItemControl. A change to such a
    // control therefore reaches several kinds.
    RegisterBarItemClass(ClassOf<TdxBarCustomCombo>(), ClassOf<TdxBarComboControl>(), false);
    RegisterBarItemClass(ClassOf<TdxBarSubItem>(), ClassOf<TdxBarSubItemControl>(), true);
    RegisterBarItemClass(ClassOf<TdxBarContainerItem>(), ClassOf<TdxBarContainerItemControl>(), true);
    RegisterBarItemClass(ClassOf<TdxBarListItem>(), ClassOf<TdxBarContainerItemControl>(), true);
    RegisterBarItemClass(ClassOf<TdxBarExtraPaneListItem>(), ClassOf<TdxBarContainerItemControl>(), false);
    RegisterBarItemClass(ClassOf<TSystemMenuSubItem>(), ClassOf<TSystemMenuSubItemControl>(), false);
}
// Right clicks, the context-menu key and shortcuts reach the popup menus linked to controls.
void InstallPopupMenuLinkHandlers()
{
    TdxBarHookHandlers& handlers = BarHookHandlers();
    handlers.ShowContextMenu = [](TdxBarManager* manager, TControl* control, const TPoint& p) {
        // A popup needs a live window. A null control, one that is not a TWinControl, or one whose
        // handle does not exist yet leaves the window null, and the hook then answers false.
        // HandleAllocated is asked before Handle so that the question itself does not create a
        // window.
        auto* windowed = dynamic_cast<TWinControl*>(control);
        HWND window = windowed != nullptr && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
        return window != nullptr && manager->GetPopupMenuLinks()->ShowPopup(control, window, p);
    };
    handlers.PopupMenuShortCut = [](TdxBarManager* manager, TControl* control, TShortCut shortCut) {
        return manager->GetPopupMenuLinks()->IsShortCut(control, shortCut);
    };
}

void RemovePopupMenuLinkHandlers()
{
    BarHookHandlers().ShowContextMenu = nullptr;
    BarHookHandlers().PopupMenuShortCut = nullptr;
}
} // namespace

void InitializeBarsUnit()
{
    // The old count is tested: the first call sees 0 and goes on, a second sees 1 and returns
    // having just raised the count to 2, so two starts need two stops.
    if (gStartCount++ > 0)
        return;
    // A name already in the registry is skipped, whichever class holds it, so a second class is
    // not registered under the same name.
    for (TClass cls : ClassesToRegister())
        if (GetClass(cls->Name) == nullptr)
            RegisterClass(cls);
    RefreshDeviceConsts();
    RebuildCheckerBrush();
    RegisterItemKinds();
    LoadBarCursors();
    TdxBarButtonControl::DropDownMenuHook = &DropDownButtonMenu;
    TdxBarControl::DragDockLoopHook = &MoveBar;
    InstallPopupMenuLinkHandlers();
    InitializeBarNavigation();
    InstallBarOwnerWindowHandler();
    RegisterBarDialogClasses();
    // The form is looked up again at each call, so the answer follows the dialog as it opens and
    // closes.
    BarCustomizingFormHooks().IsOpen = [] { return GetBarCustomizingForm() != nullptr; };
    RegisterBarDesignDefaults();
    RegisterQuickCustomizationItems();
    // With no design controller present there is no popup to close, so the hook asks for one first
    // and otherwise does nothing.
    BarOwnerWindowHandlers().CloseQuickCustomizingPopup = [] {
        if (HasBarDesignController())
            GetBarDesignController()->CloseQuickControl();
    };
    // Null stands both for no dialog and for a dialog whose window has not been created, so the
    // caller has one case to handle.
    BarOwnerWindowHandlers().CustomizingDialogWindow = []() -> HWND {
        TdxBarCustomizingForm* form = GetBarCustomizingForm();
        return form != nullptr && form->HandleAllocated() ? form->GetHandle() : nullptr;
    };
    BarOwnerWindowHandlers().CustomizingWindowsFollowOwner = [](UINT flags) {
        FollowOwnerVisibility(flags);
        SubMenuEditorFollowsOwner(flags);
    };
}

void FinalizeBarsUnit()
{
    // The zero test comes first, so a stop without a start neither shuts down nor drives the count
    // below zero. After two starts the first stop takes 2 to 1 and returns; the second reaches 0
    // and goes on.
    if (gStartCount == 0 || --gStartCount > 0)
        return;
    // Comes first so that no delay is left pending while the resources below are released.
    TdxBarButtonLikeControl::CancelPendingDelay();
    UnregisterBarDialogClasses();
    BarCustomizingFormHooks().IsOpen = nullptr;
    FreeBarDesignController();
    TdxBarButtonControl::DropDownMenuHook = nullptr;
    TdxBarControl::DragDockLoopHook = nullptr;
    RemovePopupMenuLinkHandlers();
    FinalizeBarNavigation();
    BarOwnerWindowHandlers().CloseQuickCustomizingPopup = nullptr;
    RemoveBarOwnerWindowHandler();
    FreeBarHintWindow();
    ReleaseBarOffice11Brushes();
    FreeBarCursors();
    FreeBarItemList();
    FreeBarCanvas();
    FreeCheckerBrush();
    // Compares the class itself, not just the name: where another class held the name at start,
    // registration was skipped, and that class's entry must stay in place here.
    for (TClass cls : ClassesToRegister())
        if (GetClass(cls->Name) == cls)
            UnRegisterClass(cls);
}
