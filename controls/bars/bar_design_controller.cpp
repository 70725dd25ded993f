/*
 * Runs the customizing of bars: the popup menus that edit links and bars, the selection, and the
 * deletion of what is selected. One lazily created controller holds the registered editors and
 * helpers, the open popup and the throwaway items its commands are made of. Showing a popup first
 * disposes of the former one with its items, then records the manager, link and window it is for,
 * and only then fills the menu, because the commands read that context. Popups that close
 * themselves are parked and freed later. The controller keeps bare pointers, so dying links, bars,
 * windows and managers must be reported to it. The last part gives links and bars the selectable
 * interface that selection and deletion work through.
 */
#include "controls/bars/bar_design_controller.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_link_context_menu.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_quick_customization.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bars_strings.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/win_control.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <utility>
#include <functional>
#include <unordered_set>

// The describers from here down are empty: these classes are registered so that they can be passed
// around as TClass values and instantiated from them, with no tables of their own to fill.
template <> void ClassDescription<TCustomdxBarControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TCustomdxBarControlDesignHelper)
template <> void ClassDescription<TdxBarControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarControlDesignHelper)
template <> void ClassDescription<TdxBarSubMenuControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarSubMenuControlDesignHelper)
template <> void ClassDescription<TdxBarApplicationMenuControlDesignHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarApplicationMenuControlDesignHelper)
template <> void ClassDescription<TdxBarControlEditor>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarControlEditor)
template <> void ClassDescription<TdxAddSubItemEditor>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxAddSubItemEditor)
template <> void ClassDescription<TdxAddButtonEditor>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxAddButtonEditor)
template <> void ClassDescription<TdxAddSeparatorEditor>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxAddSeparatorEditor)
template <> void ClassDescription<TdxItemsEditorEx>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxItemsEditorEx)
template <> void ClassDescription<TdxBarCustomizingPopup>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarCustomizingPopup)
template <> void ClassDescription<TdxBarToolbarsPopup>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarToolbarsPopup)
template <> void ClassDescription<TdxBarDesignController>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarDesignController)

namespace {

// Made by the first GetBarDesignController call and destroyed by FreeBarDesignController; the
// other functions go through those accessors.
std::unique_ptr<TdxBarDesignController> gController;


// The caption of the command that opens the customizing dialog.
constexpr std::string_view kCustomizeCaption = "Настроить..."_cpv;

}  // namespace

// The hooks live in a function-local static, so they exist at the first call even if that comes
// from another unit's static initialization.
TdxBarCustomizingFormHooks& BarCustomizingFormHooks()
{
    static TdxBarCustomizingFormHooks hooks;
    return hooks;
}

// With no IsOpen hook installed the dialog counts as closed.
bool IsCustomizingFormOpen()
{
    return BarCustomizingFormHooks().IsOpen != nullptr && BarCustomizingFormHooks().IsOpen();
}

// A call after FreeBarDesignController builds a fresh, empty controller. Code that may run during
// shutdown and must not bring one back asks HasBarDesignController first.
TdxBarDesignController* GetBarDesignController()
{
    if (gController == nullptr)
        gController = std::make_unique<TdxBarDesignController>();
    return gController.get();
}

bool HasBarDesignController()
{
    return gController != nullptr;
}

// The unique_ptr is emptied before the controller's destructor runs, so HasBarDesignController
// already answers false while the last popups are being torn down.
void FreeBarDesignController()
{
    gController.reset();
}

// Repeating the call does no harm: a known editor is skipped and a helper replaces the former one
// for its window class. The separator editor is not registered here because the sub-menu helper
// adds it itself.
void RegisterBarDesignDefaults()
{
    TdxBarDesignController* controller = GetBarDesignController();
    controller->RegisterItemEditor(ClassOf<TdxAddSubItemEditor>());
    controller->RegisterItemEditor(ClassOf<TdxAddButtonEditor>());
    controller->RegisterItemEditor(ClassOf<TdxItemsEditorEx>());
    controller->RegisterDesignHelper(ClassOf<TdxBarControl>(), ClassOf<TdxBarControlDesignHelper>());
    controller->RegisterDesignHelper(ClassOf<TdxBarSubMenuControl>(), ClassOf<TdxBarSubMenuControlDesignHelper>());
    controller->RegisterDesignHelper(ClassOf<TdxBarApplicationMenuControl>(),
                                     ClassOf<TdxBarApplicationMenuControlDesignHelper>());
}

// Takes a menu down from its deepest open child upwards. With A showing B and B showing C, the
// first round closes C, the second B, the third finds A itself innermost and stops, and then A is
// hidden together with its parents.
void HideMenuChain(TCustomdxBarControl* menu)
{
    if (menu == nullptr || !IsLiveBarControl(menu))
        return;
    // The menus opened from it go first, so that none outlives the window it hangs from.
    for (int guard = 0; guard < 32; ++guard) {
        // The walk starts again from the top in each round, since closing a child changes the
        // chain below the menu. The limit of 32 rounds ends the loop even if a child stays open
        // after Close.
        TCustomdxBarControl* innermost = menu;
        while (innermost->ChildBarControl() != nullptr && IsLiveBarControl(innermost->ChildBarControl()))
            innermost = innermost->ChildBarControl();
        auto* child = dynamic_cast<TdxBarSubMenuControl*>(innermost);
        if (innermost == menu || child == nullptr)
            break;
        child->Close();
        // Closing a child can take the menu itself along; from then on its pointer must not be
        // used.
        if (!IsLiveBarControl(menu))
            return;
    }
    menu->HideWithParentMenus();
}

// A cross-cast from the plain object to its selectable interface. Null input and objects without
// the interface both give null, which callers use as a filter.
IdxBarSelectableItem* AsBarSelectableItem(TObject* object)
{
    return dynamic_cast<IdxBarSelectableItem*>(object);
}

// --- Design helpers ------------------------------------------------------------------------------

void TCustomdxBarControlDesignHelper::GetItemEditorClasses(std::vector<TClass>& list)
{
    // The classes are appended in registration order; whatever the caller already has in the list
    // stays in front.
    const std::vector<TClass>& editors = GetBarDesignController()->ItemEditors();
    list.insert(list.end(), editors.begin(), editors.end());
}

// A menu offers the separator command after the registered ones.
void TdxBarSubMenuControlDesignHelper::GetItemEditorClasses(std::vector<TClass>& list)
{
    TCustomdxBarControlDesignHelper::GetItemEditorClasses(list);
    list.push_back(ClassOf<TdxAddSeparatorEditor>());
}

// --- Item editors --------------------------------------------------------------------------------

TClass TdxBarControlEditor::GetItemClass(const AnsiString&)
{
    // The base editor creates nothing: CommandClick stops when it gets no class. Derived editors
    // answer the class to create, and only some of them need the caption for it.
    return nullptr;
}

// Commands are greyed only when the manager's owner is both being designed and inline, which is
// how a frame placed on another form appears at design time. A missing manager or owner leaves
// them enabled.
bool TdxBarControlEditor::CommandsEnabled(TdxBarManager* manager)
{
    TComponent* owner = manager != nullptr ? manager->Owner() : nullptr;
    return owner == nullptr ||
           !(owner->ComponentState().Contains(csDesigning) && owner->ComponentState().Contains(csInline));
}

// The handler is bound to this editor object, so the editor has to live as long as the command can
// be clicked.
void TdxBarControlEditor::InitCommandItem(TdxBarItemLink* link)
{
    TdxBarItem* item = link->GetItem();
    item->OnClick = TNotifyEvent(this, &TdxBarControlEditor::CommandClick);
    item->SetEnabled(CommandsEnabled(link->GetBarManager()));
}

// The command is added with no click handler, because what happens on a click is decided in
// InitCommandItem.
void TdxBarControlEditor::AddCommands(TdxBarItemLinks* links)
{
    TdxBarItemLink* link =
        GetBarDesignController()->AddPopupCommand(links, GetCommandItemClass(), false, 0, nullptr, GetCaption());
    if (link != nullptr)
        InitCommandItem(link);
}

// Turns a clicked command into a new item of the manager. The caption is what tells the editor
// which class is meant; the new link is then placed next to the popup's link and, if its window
// already has a control for it, selected there.
void TdxBarControlEditor::CommandClick(TObject* sender)
{
    auto* command = dynamic_cast<TdxBarItem*>(sender);
    if (command == nullptr)
        return;
    // A copy is taken before anything is created, since both GetItemClass and ItemCreated need the
    // text.
    const AnsiString caption = command->GetCaption();
    TClass itemClass = GetItemClass(caption);
    if (itemClass == nullptr)
        return;
    TdxBarItemLink* link = GetBarDesignController()->AddNewItemLink(itemClass);
    if (link == nullptr)
        return;
    ItemCreated(link, caption);
    if (TCustomdxBarControl* window = link->GetBarControl())
        if (TdxBarItemControl* control = link->GetControl())
            window->SetSelectedControl(control);
}

TClass TdxAddSubItemEditor::GetItemClass(const AnsiString&)
{
    return ClassOf<TdxBarSubItem>();
}

TClass TdxAddSubItemEditor::GetCommandItemClass()
{
    return ClassOf<TdxBarButton>();
}

TClass TdxAddButtonEditor::GetItemClass(const AnsiString&)
{
    return ClassOf<TdxBarButton>();
}

TClass TdxAddSeparatorEditor::GetItemClass(const AnsiString&)
{
    return ClassOf<TdxBarSeparator>();
}

// Finds the class whose name is the command's caption. This works because FillItemClassList uses
// that same class name as the caption; changing the captions there means changing the lookup here.
// An unknown caption gives null and the click does nothing.
TClass TdxItemsEditorEx::GetItemClass(const AnsiString& caption)
{
    TdxBarItemList* registry = GetBarItemList();
    for (int i = 0; i < registry->CountOfferedClasses(); ++i)
        if (ClassNameOf(registry->OfferedClassAt(i)) == caption)
            return registry->OfferedClassAt(i);
    return nullptr;
}

TClass TdxItemsEditorEx::GetCommandItemClass()
{
    return ClassOf<TdxBarSubItem>();
}

// The command is a sub-menu rather than a button, so it gets no click handler of its own: its
// entries carry CommandClick. The static cast relies on GetCommandItemClass answering
// TdxBarSubItem.
void TdxItemsEditorEx::InitCommandItem(TdxBarItemLink* link)
{
    auto* subItem = static_cast<TdxBarSubItem*>(link->GetItem());
    const bool enabled = CommandsEnabled(link->GetBarManager());
    subItem->SetEnabled(enabled);
    subItem->GetItemLinks()->SetInternal(true);
    // A disabled sub-menu cannot be opened, so it is left without entries.
    if (!enabled)
        return;
    subItem->GetItemLinks()->BeginUpdate();
    FillItemClassList(subItem->GetItemLinks());
    subItem->GetItemLinks()->EndUpdate();
}

// Adds one button for each class the registry offers. The tag stays 0; the class travels in the
// caption alone.
void TdxItemsEditorEx::FillItemClassList(TdxBarItemLinks* links)
{
    TdxBarItemList* registry = GetBarItemList();
    for (int i = 0; i < registry->CountOfferedClasses(); ++i)
        GetBarDesignController()->AddPopupCommand(links, ClassOf<TdxBarButton>(), false, 0,
                                                  TNotifyEvent(this, &TdxItemsEditorEx::CommandClick),
                                                  ClassNameOf(registry->OfferedClassAt(i)));
}

// --- The popups' menu ----------------------------------------------------------------------------

TdxBarSubMenuControl* TdxBarCustomizingPopup::CreateBarControl()
{
    TdxBarSubMenuControl* menu = TdxBarCustomPopupMenu::CreateBarControl();
    // Without a painter of its own the popup keeps the one the base class gave the menu.
    if (FPainter != nullptr)
        menu->SetOwnPainter(FPainter);
    return menu;
}

void TdxBarCustomizingPopup::ShowAt(const TPoint& p)
{
    PopupFromControl(p.X, p.Y, 0, 0, false, nullptr, false, nullptr);
}

// --- The controller ------------------------------------------------------------------------------

TdxBarDesignController::TdxBarDesignController() = default;

// The popups go before the temporary items, because their menus still hold links to those items.
TdxBarDesignController::~TdxBarDesignController()
{
    CloseQuickControl();
    ClosePopup();
    FreeClosedPopups();
    ClearTemporaryItems();
}

// Removing the former entry first keeps one helper per window class, so the last registration
// wins.
void TdxBarDesignController::RegisterDesignHelper(TClass windowClass, TClass helperClass)
{
    UnregisterDesignHelper(windowClass);
    FDesignHelpers.emplace_back(windowClass, helperClass);
}

// A null helper class removes whatever helper the window class has; otherwise only that exact pair
// goes.
void TdxBarDesignController::UnregisterDesignHelper(TClass windowClass, TClass helperClass)
{
    std::erase_if(FDesignHelpers, [&](const auto& pair) {
        return pair.first == windowClass && (helperClass == nullptr || pair.second == helperClass);
    });
}

// Looks for the window class itself and then for its ancestors, so the nearest registered one
// wins: a class derived from TdxBarSubMenuControl with no entry of its own gets the sub-menu
// helper. If no ancestor is registered the base helper serves.
TCustomdxBarControlDesignHelper* TdxBarDesignController::GetDesignHelper(TClass windowClass) const
{
    for (TClass cls = windowClass; cls != nullptr; cls = cls->Parent)
        for (const auto& [window, helper] : FDesignHelpers)
            if (window == cls)
                return ClassInstanceAs<TCustomdxBarControlDesignHelper>(helper);
    return ClassInstanceAs<TCustomdxBarControlDesignHelper>(ClassOf<TCustomdxBarControlDesignHelper>());
}

// An editor registered twice would put its commands into the menu twice, so a known class is
// skipped.
void TdxBarDesignController::RegisterItemEditor(TClass editorClass)
{
    if (std::find(FItemEditors.begin(), FItemEditors.end(), editorClass) == FItemEditors.end())
        FItemEditors.push_back(editorClass);
}

void TdxBarDesignController::UnregisterItemEditor(TClass editorClass)
{
    std::erase(FItemEditors, editorClass);
}

// --- Temporary items -----------------------------------------------------------------------------

TdxBarItemLink* TdxBarDesignController::AddPopupCommand(TdxBarItemLinks* links, TClass itemClass, bool beginGroup,
                                                        Integer tag, const TNotifyEvent& onClick,
                                                        const AnsiString& caption)
{
    // Builds a command out of a throwaway item and a link to it. The item belongs to
    // FTemporaryItems and lives until ClearTemporaryItems or FreeItemsOfLinks deletes it. Without
    // links or a class nothing is made and the answer is null, so callers that pass either
    // unchecked must test the result.
    if (links == nullptr || itemClass == nullptr)
        return nullptr;
    TdxBarItem* item = NewTemporaryItem(itemClass, links->GetBarManager());
    item->SetCaption(caption);
    item->OnClick = onClick;
    item->SetTag(tag);
    TdxBarItemLink* link = links->AddItem(item);
    link->SetBeginGroup(beginGroup);
    return link;
}

TdxBarItem* TdxBarDesignController::NewTemporaryItem(TClass itemClass, TdxBarManager* manager)
{
    // An item made with no owner joins the first manager's items: it moves to its own manager's
    // before it leaves them, or the first manager would free it with its form.
    auto* item = static_cast<TdxBarItem*>(CreateComponent(itemClass, nullptr));
    // The manager is set before AddTemporaryItem, which takes the item out of the items of
    // whatever manager it has at that moment.
    item->SetManager(manager);
    AddTemporaryItem(item);
    return item;
}

// Makes the list the only owner of the item: it leaves its manager's items and its owner
// component, so neither frees it as well. A caller that passes its own list must free the items
// itself, since ClearTemporaryItems empties only FTemporaryItems. Null is ignored and an item
// already listed is not added again.
void TdxBarDesignController::AddTemporaryItem(TdxBarItem* item, std::vector<TdxBarItem*>* list)
{
    if (item == nullptr)
        return;
    if (TdxBarManager* manager = item->GetBarManager())
        manager->Items().Extract(item);
    if (item->Owner() != nullptr)
        item->Owner()->RemoveComponent(item);
    std::vector<TdxBarItem*>& target = list != nullptr ? *list : FTemporaryItems;
    if (std::find(target.begin(), target.end(), item) == target.end())
        target.push_back(item);
}

// Each item leaves the list before it is deleted, so code that runs during the deletion and looks
// at the list does not find a half-destroyed item.
void TdxBarDesignController::ClearTemporaryItems()
{
    while (!FTemporaryItems.empty()) {
        TdxBarItem* item = FTemporaryItems.back();
        FTemporaryItems.pop_back();
        delete item;
    }
}

// Adds the command only where the manager allows customizing, otherwise answers null. While the
// dialog is already open the command is shown but disabled.
TdxBarItemLink* TdxBarDesignController::AddCustomizeCommand(TdxBarItemLinks* links, TClass itemClass, bool beginGroup)
{
    TdxBarManager* manager = links != nullptr ? links->GetBarManager() : nullptr;
    if (manager == nullptr || !manager->FCanCustomize)
        return nullptr;
    TdxBarItemLink* link = AddPopupCommand(links, itemClass, beginGroup, 0,
                                           TNotifyEvent(this, &TdxBarDesignController::CustomizeCommandClick),
                                           AnsiString(kCustomizeCaption));
    link->GetItem()->SetEnabled(!IsCustomizingFormOpen());
    return link;
}

// The manager is taken from the clicked item rather than from FPopupManager, so the command also
// works in menus that did not set the popup context.
void TdxBarDesignController::CustomizeCommandClick(TObject* sender)
{
    auto* item = dynamic_cast<TdxBarItem*>(sender);
    if (TdxBarManager* manager = item != nullptr ? item->GetBarManager() : nullptr)
        manager->SetCustomizing(true);
}

// Empties the links by deleting the items behind them. The loop keeps taking link 0 and relies on
// the deletion of an item, or of a link without an item, removing that link from the collection.
void TdxBarDesignController::FreeItemsOfLinks(TdxBarItemLinks* links)
{
    while (links != nullptr && links->Count() > 0) {
        TdxBarItemLink* link = links->GetLink(0);
        TdxBarItem* item = link->GetItem();
        if (item == nullptr) {
            delete link;
            continue;
        }
        // Forgotten before it is deleted, or ClearTemporaryItems would delete the same item a
        // second time.
        std::erase(FTemporaryItems, item);
        delete item;
    }
}

// Creates a lasting item, owned by the manager, in the links the popup was opened for. It needs
// FPopupManager and FPopupLinks from the last popup and answers null without them.
TdxBarItemLink* TdxBarDesignController::AddNewItemLink(TClass itemClass)
{
    TdxBarManager* manager = FPopupManager;
    TdxBarItemLinks* links = FPopupLinks;
    if (manager == nullptr || links == nullptr || itemClass == nullptr)
        return nullptr;
    TdxBarItem* item = manager->CreateItem(itemClass);
    item->SetName(manager->GetUniqueItemName(itemClass));
    item->SetCaption(item->GetNewItemCaption());
    // Taken before the new link is added. With the popup's link at index 2 the new link moves to
    // index 3, right behind it; with no popup link, or one from another collection, it stays where
    // AddItem put it.
    const Integer popupIndex = FPopupLink != nullptr ? links->IndexOf(FPopupLink) : -1;
    TdxBarItemLink* link = links->AddItem(item);
    if (popupIndex >= 0)
        link->SetIndex(popupIndex + 1);
    return link;
}

// --- Selection -----------------------------------------------------------------------------------

void TdxBarDesignController::SelectObject(IdxBarSelectableItem* object, int op)
{
    // The object handles the operation first. Operation 1 then only checks whether the remembered
    // selection still holds, while 0 and 2 make the object the controller's selection, a null
    // object clearing it. Other values change nothing here.
    if (object != nullptr)
        object->SelectComponent(op);
    if (op == 1) {
        RefreshSelection();
        return;
    }
    if (op != 0 && op != 2)
        return;
    // The field changes before either object is repainted, so that IsPrimarySelection already
    // gives the new answer while they draw.
    IdxBarSelectableItem* old = FSelectedObject;
    FSelectedObject = object;
    if (old != nullptr && old != object)
        old->Invalidate();
    if (object != nullptr)
        object->Invalidate();
}

// Lets go of the selection when a designer is present and no longer has the object selected, or
// when the application is not the active one.
void TdxBarDesignController::RefreshSelection()
{
    if (FSelectedObject == nullptr)
        return;
    TdxBarManager* manager = FSelectedObject->GetBarManager();
    // Without a designer (a running program outside the dialog) the selection is the controller's,
    // and it lasts only while the application is the active one.
    const bool designerDropped = manager != nullptr && manager->GetDesigner() != nullptr && !FSelectedObject->IsSelected();
    if (designerDropped || !Application()->Active()) {
        IdxBarSelectableItem* old = FSelectedObject;
        FSelectedObject = nullptr;
        old->Invalidate();
    }
}

// To be called for a link or bar that is going away, while its address is still comparable. It
// clears the places where the controller may hold that address, and removes the quick popups
// showing a dying bar.
void TdxBarDesignController::ObjectDestroyed(IdxBarSelectableItem* object)
{
    if (object == nullptr)
        return;
    if (FSelectedObject == object)
        FSelectedObject = nullptr;
    // The link is converted to its interface before the comparison, because the interface part of
    // an object can have a different address from the object itself.
    if (FPopupLink != nullptr && static_cast<IdxBarSelectableItem*>(FPopupLink) == object)
        FPopupLink = nullptr;
    // Entries are blanked and not erased: DeleteSelection is walking this list by index and
    // expects the object to select next in the last place.
    for (IdxBarSelectableItem*& pending : FDeleting)
        if (pending == object)
            pending = nullptr;
    // A bar may go before the window its popups were opened from (the ribbon frees its bars
    // before the form frees the bar manager): its popups would keep the bar's address.
    DropQuickControls([object](const TdxBarQuickControl* control) {
        const TdxBar* bar = control->GetBar();
        return bar != nullptr && static_cast<const IdxBarSelectableItem*>(bar) == object;
    });
}

// Removes whatever belongs to the manager, open popups as well as parked ones, and then the
// temporary items. Popups go first because their links refer to those items.
void TdxBarDesignController::ManagerDestroying(TdxBarManager* manager)
{
    if (FQuickControl != nullptr && FQuickControl->GetBarManager() == manager)
        CloseQuickControl();
    std::erase_if(FClosedQuickControls, [manager](TdxBarQuickControl* control) {
        if (control->GetBarManager() != manager)
            return false;
        delete control;
        return true;
    });
    if (FPopup != nullptr && FPopup->GetBarManager() == manager)
        ClosePopup();
    std::erase_if(FClosedPopups, [manager](TdxBarCustomizingPopup* popup) {
        if (popup->GetBarManager() != manager)
            return false;
        delete popup;
        return true;
    });
    // Runs backwards and checks the index again, since deleting one item may remove others from
    // the list. If deleting item 2 of three takes item 1 along, the size is 1 and index 1 is
    // skipped.
    for (std::size_t i = FTemporaryItems.size(); i-- > 0;)
        if (i < FTemporaryItems.size() && FTemporaryItems[i]->GetBarManager() == manager) {
            TdxBarItem* item = FTemporaryItems[i];
            FTemporaryItems.erase(FTemporaryItems.begin() + std::ptrdiff_t(i));
            delete item;
        }
    // No repaint here, unlike in RefreshSelection: the object's manager is on its way out.
    if (FSelectedObject != nullptr && FSelectedObject->GetBarManager() == manager)
        FSelectedObject = nullptr;
    // These four describe one popup and are dropped together, so that a late command finds no
    // manager and does nothing.
    if (FPopupManager == manager) {
        FPopupManager = nullptr;
        FPopupLink = nullptr;
        FPopupLinks = nullptr;
        FPopupBarControl = nullptr;
    }
}

// Outside design mode the controller's own selection decides. In design mode the designer's does,
// and only when it holds exactly one object, so with several selected none is primary.
bool TdxBarDesignController::IsPrimarySelection(IdxBarSelectableItem* object) const
{
    if (object == nullptr)
        return false;
    TdxBarManager* manager = object->GetBarManager();
    if (manager == nullptr || !manager->IsDesigning())
        return object == FSelectedObject;
    std::vector<TObject*> selection;
    manager->GetSelectionList(selection);
    if (selection.size() != 1)
        return false;
    IdxBarSelectableItem* only = AsBarSelectableItem(selection.front());
    // For a complex object the selection alone does not settle it, so the link the popup was
    // opened for counts as primary.
    if (only != nullptr && only->IsComplex())
        return FPopupLink != nullptr && object == static_cast<IdxBarSelectableItem*>(FPopupLink);
    return object->IsSelected();
}

// The manager of the controller's own selection comes first, then the first manager that has
// anything selected. This overwrites FPopupManager, which NotifyModified and AddNewItemLink use
// afterwards, and sets it to null if nothing is selected.
void TdxBarDesignController::UpdatePopupManager()
{
    if (FSelectedObject != nullptr && FSelectedObject->GetBarManager() != nullptr) {
        FPopupManager = FSelectedObject->GetBarManager();
        return;
    }
    for (TdxBarManager* manager : BarManagers()) {
        std::vector<TObject*> selection;
        manager->GetSelectionList(selection);
        if (!selection.empty()) {
            FPopupManager = manager;
            return;
        }
    }
    FPopupManager = nullptr;
}

// Answers whether the candidate would survive deleting the selection: it must not be selected, nor
// may any owner above it. A link in a sub-item on a selected bar fails, because the walk from the
// link reaches the bar.
bool TdxBarDesignController::PassesDeleteTest(IdxBarSelectableItem* candidate,
                                              const std::vector<TObject*>& selection) const
{
    if (candidate == nullptr)
        return false;
    const auto selected = [&](TObject* object) {
        return std::find(selection.begin(), selection.end(), object) != selection.end();
    };
    if (selected(candidate->GetInstance()))
        return false;
    // The owners, followed up through their own owners.
    TdxObjectList owners;
    candidate->AddOwnerObjects(owners);
    // The list grows while it is walked, as each owner appends its own owners. Hence the loop by
    // index with the count read anew each time.
    for (Integer i = 0; i < owners.Count(); ++i) {
        TObject* owner = owners.GetItem(i);
        if (selected(owner))
            return false;
        if (IdxBarSelectableItem* selectable = AsBarSelectableItem(owner))
            selectable->AddOwnerObjects(owners);
    }
    return true;
}

// Tries the siblings of the first selected object, then its parent. With links A, B, C and A and B
// selected, B is refused and C is chosen. With all three selected the walk comes back to A and the
// parent is tried.
IdxBarSelectableItem* TdxBarDesignController::FindObjectToSelectAfterDelete(const std::vector<TObject*>& selection) const
{
    IdxBarSelectableItem* first = selection.empty() ? nullptr : AsBarSelectableItem(selection.front());
    if (first == nullptr)
        return nullptr;
    // The siblings form a ring, so the walk ends at the first object it has already seen.
    std::unordered_set<IdxBarSelectableItem*> visited{first};
    for (IdxBarSelectableItem* next = first->GetNextSelectableItem(); next != nullptr && visited.insert(next).second;
         next = next->GetNextSelectableItem())
        if (PassesDeleteTest(next, selection))
            return next;
    IdxBarSelectableItem* parent = AsBarSelectableItem(first->GetSelectableParent());
    return PassesDeleteTest(parent, selection) ? parent : nullptr;
}

// Answers true only if something was deleted. While customizing at run time just the selected link
// goes; in design mode the whole selection goes, and a neighbour or parent that survives is
// selected in its place.
bool TdxBarDesignController::DeleteSelection(bool deleteItems, bool checkWindow)
{
    UpdatePopupManager();
    TdxBarManager* manager = FPopupManager;
    // Only a manager being customized (or designed) gives anything up.
    if (manager == nullptr || !manager->IsCustomizing())
        return false;
    // With this check the owner window or one of its children must have the keyboard focus, so a
    // key meant for another window deletes nothing here.
    if (checkWindow) {
        TWinControl* owner = manager->GetOwnerControl();
        if (owner == nullptr || !owner->HandleAllocated())
            return false;
        HWND focus = GetFocus();
        if (focus == nullptr || (focus != owner->Handle() && !IsChild(owner->Handle(), focus)))
            return false;
    }
    if (!manager->IsDesigning()) {
        TdxBarItemLink* link = manager->GetSelectedLink();
        if (link == nullptr)
            return false;
        delete link;
        manager->NotifyModified();
        return true;
    }
    std::vector<TObject*> selection;
    manager->GetSelectionList(selection);
    // What cannot be selected as a bar object, or refuses to be deleted, is dropped from the list;
    // the rest is deleted without it.
    std::erase_if(selection, [deleteItems](TObject* object) {
        IdxBarSelectableItem* selectable = AsBarSelectableItem(object);
        return selectable == nullptr || !selectable->CanDeleteSelection(deleteItems);
    });
    if (selection.empty())
        return false;
    // An item with more than one link is about to be affected in several places, so the user is
    // asked once for the whole selection; any answer but yes cancels.
    if (!deleteItems) {
        const bool severalLinks = std::any_of(selection.begin(), selection.end(), [](TObject* object) {
            auto* item = dynamic_cast<TdxBarItem*>(object);
            return item != nullptr && item->GetLinkCount() > 1;
        });
        if (severalLinks && BarMessageBox(AnsiString(SdxBarDeleteSeveralLinks), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    manager->BeginUpdate();
    // Chosen while the selected objects still exist, as the search follows their links and owners.
    IdxBarSelectableItem* next = FindObjectToSelectAfterDelete(selection);
    // FDeleting stands in for the selection from here on: deleting one object can destroy others
    // in it, and ObjectDestroyed blanks their entries so that the loop skips them.
    FDeleting.clear();
    for (TObject* object : selection)
        FDeleting.push_back(AsBarSelectableItem(object));
    if (next != nullptr)
        FDeleting.push_back(next);  // watched too: deleting an item can take a link with it
    // Counted from the selection and not from FDeleting, which may hold the next object as an
    // extra last entry. With three selected and one watched, the loop deletes entries 2, 1 and 0
    // and leaves entry 3 alone.
    const std::size_t count = selection.size();
    try {
        for (std::size_t i = count; i-- > 0;)
            if (FDeleting[i] != nullptr)
                FDeleting[i]->DeleteSelection(deleteItems);
        // If the watched object was destroyed along the way its entry is null, and the selection
        // is simply cleared.
        next = next != nullptr ? FDeleting.back() : nullptr;
        FDeleting.clear();
        SelectObject(next, 2);
    } catch (...) {
        // The update has to be ended on this path too, or the manager would stay in the middle of
        // it.
        FDeleting.clear();
        manager->EndUpdate();
        throw;
    }
    manager->EndUpdate();
    manager->NotifyModified();
    return true;
}

// Deletes the item behind the popup's link. The link is forgotten first, because it can go
// together with its item.
void TdxBarDesignController::DeletePopupLinkItem()
{
    if (FPopupLink == nullptr)
        return;
    TdxBarItem* item = FPopupLink->GetItem();
    ForgetPopupLink();
    delete item;
    NotifyModified();
}

void TdxBarDesignController::DeletePopupLink()
{
    if (FPopupLink == nullptr)
        return;
    TdxBarItemLink* link = FPopupLink;
    ForgetPopupLink();
    delete link;
    NotifyModified();
}

void TdxBarDesignController::ForgetPopupLink()
{
    FPopupLink = nullptr;
}

// Only the first selectable object of the selection counts: its parent becomes the selection and
// the rest is ignored.
void TdxBarDesignController::SelectParentOfSelection()
{
    UpdatePopupManager();
    if (FPopupManager == nullptr)
        return;
    std::vector<TObject*> selection;
    FPopupManager->GetSelectionList(selection);
    for (TObject* object : selection)
        if (IdxBarSelectableItem* selectable = AsBarSelectableItem(object)) {
            selectable->SelectParentComponent();
            return;
        }
}

// Applies a popup command to the manager's selectable objects. A link copies the value from the
// popup's link, so that link must already have the new value when this is called. FPopupManager is
// used as the popup left it.
void TdxBarDesignController::ApplyActionToSelection(int action)
{
    TdxBarManager* manager = FPopupManager;
    if (manager == nullptr)
        return;
    std::vector<TObject*> selection;
    manager->FilterSelectableObjects(selection);
    for (TObject* object : selection)
        if (IdxBarSelectableItem* selectable = AsBarSelectableItem(object))
            selectable->ExecuteCustomizingAction(action);
    NotifyModified();
}

void TdxBarDesignController::NotifyModified()
{
    if (FPopupManager != nullptr)
        FPopupManager->NotifyModified();
}

// The flag stops a notification that comes back here while the designer is still handling the
// first one.
void TdxBarDesignController::NotifyDesigner(TdxBarManager* manager)
{
    if (FNotifying || manager == nullptr || manager->GetDesigner() == nullptr)
        return;
    FNotifying = true;
    try {
        manager->GetDesigner()->Modified(0);
    } catch (...) {
        // Reset on failure too, or later changes would never reach the designer.
        FNotifying = false;
        throw;
    }
    FNotifying = false;
}

// Keeps the controller's flag and the one of the bars' drag loop in step; set the state through
// this method only.
void TdxBarDesignController::SetMouseLoop(bool value)
{
    FMouseLoop = value;
    SetBarDragLoopRunning(value);
}

// --- Popups --------------------------------------------------------------------------------------

bool TdxBarDesignController::IsPopupShown() const
{
    return FPopup != nullptr && FPopup->GetIsPoppedUp();
}

// Parks a popup that closed itself. A late event from a popup that is no longer the current one is
// ignored. FPopupLink, FPopupLinks and FPopupManager keep their values, since command handlers
// read them.
void TdxBarDesignController::PopupClosed(TObject* sender)
{
    if (sender == nullptr)
        return;
    // Freed at the next chance: the menu window is still inside its own close.
    if (sender == FPopup) {
        FClosedPopups.push_back(FPopup);
        FPopup = nullptr;
        FPopupBarControl = nullptr;
    }
}

// Parks the control in the same way instead of deleting it; FreeClosedPopups or a drop for its
// bar, window or manager frees it later.
void TdxBarDesignController::QuickControlClosed(TdxBarQuickControl* control)
{
    if (control == nullptr || control != FQuickControl)
        return;
    FQuickControl = nullptr;
    FClosedQuickControls.push_back(control);
    // The mark no longer shows dropped: its next press opens the popup again.
    if (TdxBarControl* toolbar = control->GetParentBar(); toolbar != nullptr && toolbar->GetMarkState() == 2)
        toolbar->SetMarkState(0);
}

// Popups opened from the window hold its address, so the open one and the parked ones are deleted
// with it.
void TdxBarDesignController::ToolbarWindowGone(TdxBarControl* window)
{
    DropQuickControls([window](const TdxBarQuickControl* control) { return control->IsOpenedFrom(window); });
}

void TdxBarDesignController::DropQuickControls(const std::function<bool(const TdxBarQuickControl*)>& shows)
{
    if (FQuickControl != nullptr && shows(FQuickControl)) {
        // The field is emptied before the deletion, so a close notification sent meanwhile no
        // longer matches in QuickControlClosed and the control is not parked after being deleted.
        TdxBarQuickControl* quick = std::exchange(FQuickControl, nullptr);
        delete quick;
    }
    std::erase_if(FClosedQuickControls, [&shows](TdxBarQuickControl* control) {
        if (!shows(control))
            return false;
        delete control;
        return true;
    });
}

// Answers null once the control's window is no longer live, even if the pointer has not been
// cleared yet.
TdxBarQuickControl* TdxBarDesignController::QuickControl() const
{
    return FQuickControl != nullptr && IsLiveBarControl(FQuickControl) ? FQuickControl : nullptr;
}

bool TdxBarDesignController::IsQuickControlOpen() const
{
    TdxBarQuickControl* control = QuickControl();
    return control != nullptr && control->IsOpen();
}

// Clears away earlier popups and their items, then fills and opens a new one under the mark. Items
// must go after the popups that link to them and before new ones are added, since the clearing
// empties the whole list.
void TdxBarDesignController::ShowQuickControl(TdxBarControl* toolbar, const TRect& markRect)
{
    if (toolbar == nullptr)
        return;
    CloseQuickControl();
    ClosePopup();
    FreeClosedPopups();
    ClearTemporaryItems();
    auto* quick = new TdxBarQuickControl(toolbar, markRect);
    // Stored before filling, so that CloseQuickControl can free it if the filling fails or yields
    // no commands.
    FQuickControl = quick;
    try {
        FillQuickCustomizingPopup(toolbar, quick->GetItemLinks());
        if (quick->GetItemLinks()->Count() == 0) {
            CloseQuickControl();
            return;
        }
        quick->PopupAt(markRect);
    } catch (...) {
        CloseQuickControl();
        throw;
    }
    PlayMenuSound(0);
}

void TdxBarDesignController::CloseQuickControl()
{
    TdxBarQuickControl* quick = FQuickControl;
    if (quick == nullptr)
        return;
    FQuickControl = nullptr;
    // Read before the control is deleted. Whether the toolbar is still live is asked afterwards,
    // just before its mark is changed.
    TdxBarControl* toolbar = quick->GetParentBar();
    delete quick;
    // The mark no longer shows dropped: its next press opens the popup again.
    if (toolbar != nullptr && IsLiveBarControl(toolbar) && toolbar->GetMarkState() == 2)
        toolbar->SetMarkState(0);
}

// The counterpart of PopupClosed and QuickControlClosed, run when the next popup opens and at the
// end. Each entry leaves its list before it is deleted.
void TdxBarDesignController::FreeClosedPopups()
{
    while (!FClosedQuickControls.empty()) {
        TdxBarQuickControl* control = FClosedQuickControls.back();
        FClosedQuickControls.pop_back();
        delete control;
    }
    while (!FClosedPopups.empty()) {
        TdxBarCustomizingPopup* popup = FClosedPopups.back();
        FClosedPopups.pop_back();
        delete popup;
    }
}

// The field and the close handler are cleared before the menu is hidden. Otherwise hiding it would
// raise PopupClosed, which would park a popup that is deleted here and so have it freed twice.
void TdxBarDesignController::ClosePopup()
{
    if (FPopup == nullptr)
        return;
    TdxBarCustomizingPopup* popup = FPopup;
    FPopup = nullptr;
    FPopupBarControl = nullptr;
    popup->OnCloseUp = nullptr;
    HideMenuChain(popup->GetBarControl());
    delete popup;
}

// Shows a popup for a link of a bar window. It does not set FPopupLinks; a caller whose commands
// add items has to do that beforehand, as ShowLinkPopup does.
void TdxBarDesignController::ShowCustomizingPopup(TdxBarManager* manager, TdxBarPainter* painter,
                                                  TdxBarItemLink* link, TCustomdxBarControl* barControl,
                                                  const TdxBarFillPopupProc& fillProc)
{
    ClosePopup();
    FreeClosedPopups();
    ClearTemporaryItems();
    // Recorded before filling, because the fill procedures ask the controller for the link and
    // manager. It must come after ClosePopup, which clears the window field.
    FPopupBarControl = barControl;
    FPopupLink = link;
    FPopupManager = manager;
    // The standard commands come first, then the manager may change or extend the menu. With no
    // fill procedure the manager's part is the whole menu.
    auto fill = [&fillProc, manager](TdxBarItemLinks* links) {
        if (fillProc)
            fillProc(links);
        if (manager != nullptr)
            manager->DoShowCustomizingPopup(links);
    };
    if (!FillAndShowPopup(new TdxBarCustomizingPopup(nullptr), manager, painter, fill))
        return;
    // Filling ran outside code that may have destroyed the window, so it is checked again before
    // its selected control is deactivated.
    if (barControl != nullptr && IsLiveBarControl(barControl))
        if (TdxBarItemControl* selected = barControl->GetSelectedControl())
            selected->ControlInactivate(true);
    ShowPopupAtCursor();
}

// Takes over the popup and fills it; the showing is left to the caller, which goes on to
// ShowPopupAtCursor only when the answer is true. On false or an exception the popup is gone and
// must not be used.
bool TdxBarDesignController::FillAndShowPopup(TdxBarCustomizingPopup* popup, TdxBarManager* manager,
                                              TdxBarPainter* painter,
                                              const std::function<void(TdxBarItemLinks*)>& fill)
{
    popup->SetBarManager(manager);
    popup->GetItemLinks()->SetInternal(true);
    popup->SetPainter(painter);
    // Stored before filling, so that ClosePopup can free it on failure and so that a change made
    // during filling can be noticed.
    FPopup = popup;
    popup->OnCloseUp = TNotifyEvent(this, &TdxBarDesignController::PopupClosed);
    try {
        fill(popup->GetItemLinks());
    } catch (...) {
        ClosePopup();
        throw;
    }
    // The fill may have closed this popup or opened another. Then the pointer may already be
    // freed, so it is only compared here, not followed.
    if (FPopup != popup)
        return false;
    // A popup that got no commands is not shown.
    if (popup->GetItemLinks()->Count() == 0) {
        ClosePopup();
        return false;
    }
    return true;
}

// Needs a current popup, so call it only after FillAndShowPopup has answered true.
void TdxBarDesignController::ShowPopupAtCursor()
{
    POINT cursor;
    GetCursorPos(&cursor);
    FPopup->ShowAt({cursor.X, cursor.Y});
}

void TdxBarDesignController::ShowLinkPopup(TCustomdxBarControl* barControl, TdxBarItemLink* link)
{
    if (barControl == nullptr)
        return;
    // Recorded for AddNewItemLink, which puts new items into the same links the popup was opened
    // on.
    FPopupLinks = barControl->GetItemLinks();
    ShowCustomizingPopup(barControl->GetBarManager(), barControl->GetPainter(), link, barControl,
                         TdxBarFillPopupProc([](TdxBarItemLinks* links) { FillLinkPopup(links); }));
}

// Lists the bars the user can show or hide, each with a check mark, followed by the Customize
// command in a group of its own. The old entries are freed first, so the same links can be filled
// again and again.
void TdxBarDesignController::BuildToolbarsPopup(TdxBarItemLinks* links)
{
    if (links == nullptr)
        return;
    FreeItemsOfLinks(links);
    TdxBarManager* manager = links->GetBarManager();
    if (manager == nullptr)
        return;
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; i < bars->GetCount(); ++i) {
        TdxBar* bar = bars->GetBar(i);
        // Bars that cannot be closed, are hidden from the list or are merged into another bar
        // cannot be switched on their own.
        if (!bar->CanClose() || bar->FHidden || bar->GetMergedWith() != nullptr)
            continue;
        TdxBarItemLink* link = AddPopupCommand(links, ClassOf<TdxBarButton>(), false, 0,
                                               TNotifyEvent(this, &TdxBarDesignController::ToolbarButtonClick),
                                               bar->GetCaption());
        // The bar's address is kept in the link because captions need not be unique;
        // LiveBarOfCommand reads it back.
        link->Data = reinterpret_cast<NativeInt>(bar);
        auto* button = static_cast<TdxBarButton*>(link->GetItem());
        button->SetButtonStyle(bsChecked);
        button->SetDown(bar->GetVisible());
    }
    AddCustomizeCommand(links, ClassOf<TdxBarButton>(), true);
}

void TdxBarDesignController::ToolbarButtonClick(TObject* sender)
{
    if (TdxBar* bar = LiveBarOfCommand(sender))
        bar->SetVisible(!bar->GetVisible());
}

// Gets the bar a toolbar command stands for. The stored address is only compared with the
// manager's current bars and not followed, and a command whose bar has gone gives null.
TdxBar* LiveBarOfCommand(TObject* sender)
{
    auto* item = dynamic_cast<TdxBarItem*>(sender);
    TdxBarItemLink* link = item != nullptr ? item->GetLink(0) : nullptr;
    TdxBarManager* manager = item != nullptr ? item->GetBarManager() : nullptr;
    if (link == nullptr || manager == nullptr)
        return nullptr;
    // The bar may have gone since the menu was built: only a bar of the manager counts.
    auto* bar = reinterpret_cast<TdxBar*>(link->Data);
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; i < bars->GetCount(); ++i)
        if (bars->GetBar(i) == bar)
            return bar;
    return nullptr;
}

// Shows the list of bars at the cursor. No link or window belongs to this popup, so those fields
// are cleared to keep commands from acting on the ones of an earlier popup.
void TdxBarDesignController::ShowToolbarsPopup(TdxBarManager* manager, TdxBarPainter* painter)
{
    if (manager == nullptr)
        return;
    ClosePopup();
    FreeClosedPopups();
    ClearTemporaryItems();
    FPopupManager = manager;
    FPopupLink = nullptr;
    FPopupBarControl = nullptr;
    auto fill = [this, manager](TdxBarItemLinks* links) {
        BuildToolbarsPopup(links);
        manager->DoShowToolbarsPopup(links);
    };
    if (!FillAndShowPopup(new TdxBarToolbarsPopup(nullptr), manager, painter, fill))
        return;
    // An open menu of the same manager is hidden with its parents, but only once it is certain
    // that this popup has something to show.
    if (TCustomdxBarControl* active = GetActiveBarControl(); active != nullptr && active->GetBarManager() == manager)
        active->HideWithParentMenus();
    ShowPopupAtCursor();
}

// Raises or lowers the popup together with the windows its link sits in. Without a popup window
// there is nothing to do.
void TdxBarDesignController::SetPopupTopmost(bool flag)
{
    TdxBarSubMenuControl* menu = FPopup != nullptr ? FPopup->GetBarControl() : nullptr;
    if (menu == nullptr || !menu->HandleAllocated())
        return;
    std::vector<HWND> chain;
    // The chain starts at the window holding the link and goes up through its parents; windows
    // without a handle are left out. If the link has no control the chain is empty and only the
    // popup is moved.
    TCustomdxBarControl* window = FPopupLink != nullptr && FPopupLink->GetControl() != nullptr ? FPopupLink->GetBarControl() : nullptr;
    for (; window != nullptr; window = window->ParentBarControl())
        if (window->HandleAllocated())
            chain.push_back(window->Handle());
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (flag) {
        SetWindowPos(menu->Handle(), HWND_TOPMOST, 0, 0, 0, 0, kFlags);
        // Each window is placed directly below the one before it. For a link in sub-menu S of bar
        // B the order from the top is popup, S, B.
        HWND after = menu->Handle();
        for (HWND wnd : chain) {
            SetWindowPos(wnd, after, 0, 0, 0, 0, kFlags);
            after = wnd;
        }
    } else {
        // Lowered in reverse, outermost first and the popup last. Each window leaving the topmost
        // group lands above the ordinary ones, so the last one moved ends on top and the stacking
        // stays as it was.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            SetWindowPos(*it, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
        SetWindowPos(menu->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
    }
}

// --- The selectable interface of links and bars ----------------------------------------------------

bool TdxBarItemLink::DeleteSelection(bool)
{
    // The link is gone after this call; a caller that goes through several objects must track them
    // as DeleteSelection of the controller does with FDeleting.
    delete this;
    return true;
}

// Copies one property from the popup's link to this one; action 0 instead clears this link's own
// user-defined settings. Nothing happens without a popup link or on that link itself, and asking
// for the controller first avoids creating one.
void TdxBarItemLink::ExecuteCustomizingAction(int action)
{
    TdxBarItemLink* source = HasBarDesignController() ? GetBarDesignController()->PopupLink() : nullptr;
    if (source == nullptr || source == this)
        return;
    switch (action) {
    case 0: SetUserDefine({}); break;
    // The caption is set on the item, so other links of the same item can be affected as well.
    case 4:
        if (FItem != nullptr)
            FItem->SetCaption(source->GetCaption());
        break;
    case 5: SetUserPaintStyle(source->GetPaintStyle()); break;
    case 6: SetPosition(source->GetPosition()); break;
    case 7: SetViewLevels(source->GetViewLevels()); break;
    case 8: SetButtonGroup(source->GetButtonGroup()); break;
    case 9: SetBeginGroup(source->GetBeginGroup()); break;
    case 10: SetVisible(source->GetVisible()); break;
    case 11: SetMostRecentlyUsed(source->GetMostRecentlyUsed()); break;
    default: break;
    }
}

// A link depends on two objects, the owner of its collection and its item. PassesDeleteTest uses
// both, so a link is not chosen as the next selection if either is being deleted.
void TdxBarItemLink::AddOwnerObjects(TdxObjectList& list)
{
    if (TdxBarItemLinks* links = GetLinks())
        if (IdxBarLinksOwner* owner = links->GetLinksOwner())
            list.AddUnique(owner->GetLinksOwnerObject());
    list.AddUnique(FItem);
}

// Goes round in a ring: in a collection of three, index 2 is followed by (2 + 1) % 3 = 0. A single
// link has no next one. Callers have to notice themselves when they are back at the start.
IdxBarSelectableItem* TdxBarItemLink::GetNextSelectableItem()
{
    TdxBarItemLinks* links = GetLinks();
    if (links == nullptr || links->Count() <= 1)
        return nullptr;
    return links->GetLink((Index() + 1) % links->Count());
}

TObject* TdxBarItemLink::GetSelectableParent()
{
    TdxBarItemLinks* links = GetLinks();
    IdxBarLinksOwner* owner = links != nullptr ? links->GetLinksOwner() : nullptr;
    return owner != nullptr ? owner->GetLinksOwnerObject() : nullptr;
}

TdxBarCustomizingActions TdxBarItemLink::GetSupportedActions()
{
    return FItem != nullptr ? FItem->GetSupportedActions() : TdxBarCustomizingActions(0);
}

void TdxBarItemLink::Invalidate()
{
    if (FControl != nullptr)
        RepaintItemControl(FControl);
}

// A link also counts as selected when its item is, so selecting an item marks each of its links.
bool TdxBarItemLink::IsSelected()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && (manager->IsComponentSelected(this) || manager->IsComponentSelected(FItem));
}

void TdxBarItemLink::SelectComponent(int operation)
{
    if (TdxBarManager* manager = GetBarManager())
        manager->SelectComponent(this, operation);
}

// Releases the manager's and the window's selected control if it is this link's, then selects the
// owner of the links. The answer is true even when there is no parent to select.
bool TdxBarItemLink::SelectParentComponent()
{
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->SelectedItemControl != nullptr && manager->SelectedItemControl == FControl)
        manager->SelectedItemControl = nullptr;
    if (TCustomdxBarControl* window = GetBarControl())
        if (window->GetSelectedControl() == FControl && FControl != nullptr)
            window->SetSelectedControl(nullptr);
    if (IdxBarSelectableItem* parent = AsBarSelectableItem(GetSelectableParent()))
        GetBarDesignController()->SelectObject(parent, 2);
    return true;
}

void TdxBarItemLink::SelectionChanged()
{
    if (FItem != nullptr)
        FItem->SelectionChanged();
}

// Keeps the grouping right when the link is about to leave, so call it while the link is still in
// its collection. In A | B C, removing B hands its group start to C, giving A | C.
void TdxBarItemLink::TransferBeginGroupOnRemove()
{
    TdxBarItemLinks* links = GetLinks();
    if (FItem == nullptr || links == nullptr)
        return;
    const Integer index = links->ShowableIndexOf(this);
    const Integer count = links->GetShowableLinkCount();
    // A link that is not showable has no place in the grouping, and the last one has no successor
    // to hand the group start to.
    if (index < 0 || index == count - 1)
        return;
    TdxBarItemLink* next = links->GetShowableLink(index + 1);
    // The next link becomes the first one, and a group start in front of it would separate it from
    // nothing.
    if (index == 0) {
        if (next->GetBeginGroupValue())
            next->SetBeginGroup(false);
    } else if (GetBeginGroupValue() && !next->GetBeginGroupValue()) {
        next->SetBeginGroup(true);
    }
}

// In design mode the manager alone decides. At run time a bar loaded from the form stays, as does
// one that cannot be closed, so what remains are closable bars added later.
bool TdxBar::CanDeleteSelection(bool)
{
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return false;
    return (manager->IsDesigning() || (!IsLoadedFromForm() && CanClose())) && manager->CanDeleteComponent(this);
}

// Checks again even if the caller already did; false means that the bar still exists, true that it
// has been destroyed.
bool TdxBar::DeleteSelection(bool flag)
{
    if (!CanDeleteSelection(flag))
        return false;
    delete this;
    return true;
}

void TdxBar::AddOwnerObjects(TdxObjectList& list)
{
    if (TdxBarManager* manager = GetBarManager())
        list.AddUnique(manager->GetOwnerControl());
}

TObject* TdxBar::GetSelectableParent()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr ? manager->GetOwnerControl() : nullptr;
}

void TdxBar::Invalidate()
{
    if (TdxBarControl* window = GetBarControl(); window != nullptr && window->HandleAllocated())
        window->Invalidate();
}

// Goes through the manager because the parent is the owner control, and the controller's
// SelectObject takes only objects with the selectable interface.
bool TdxBar::SelectParentComponent()
{
    if (TObject* parent = GetSelectableParent())
        if (TdxBarManager* manager = GetBarManager())
            manager->SelectComponent(parent, 2);
    return true;
}

// The controller drops an outdated selection first, so the repaint that follows shows the current
// state.
void TdxBar::SelectionChanged()
{
    GetBarDesignController()->RefreshSelection();
    Invalidate();
}
