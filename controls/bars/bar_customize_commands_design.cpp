/*
 * Runs the design-time side of the customizing dialog's commands page: two popup menus, the keys
 * and mouse of the category and command lists, and the edits they make to the bar manager. The
 * menus have a bar manager of their own, and their entries hand each click to the form. The form
 * works out from the current lists what is allowed, both when a menu opens and again when most
 * commands run, because keys reach those commands without a menu. Adding, renaming or deleting a
 * category changes the manager's strings first, then refreshes both lists and reports the
 * modification. In a running program the menus are not built.
 */
#include "controls/bars/bar_customize_commands_design.h"

#include "controls/bars/bar_customize_dialog.h"
#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_name_dialogs.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "platform/forms/drag_drop.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/format.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr std::string_view SModify = "Изменить..."_cpv;
constexpr std::string_view SCategoriesCategory = "Категории"_cpv;
constexpr std::string_view SCommandsCategory = "Команды"_cpv;
constexpr std::string_view SAdd = "Добавить..."_cpv;
constexpr std::string_view SInsert = "Вставить..."_cpv;
constexpr std::string_view SRename = "Переименовать..."_cpv;
constexpr std::string_view SVisible = "Видимая"_cpv;
constexpr std::string_view SItemsVisible = "Видимость команд:"_cpv;
constexpr std::string_view SDelete = "Удалить"_cpv;
constexpr std::string_view SClear = "Очистить"_cpv;
constexpr std::string_view SMoveUp = "Переместить выше"_cpv;
constexpr std::string_view SMoveDown = "Переместить ниже"_cpv;
constexpr std::string_view SSubMenuEditor = "Редактор подменю..."_cpv;
// The values of an item's visibility, in their order.
constexpr std::string_view kItemVisibleNames[] = {"Никогда"_cpv, "При настройке"_cpv, "Всегда"_cpv};
constexpr std::string_view SDeleteCategoryQuestion = "Удалить категорию «%s»?"_cpv;
constexpr std::string_view SClearCommandsQuestion = "Удалить все команды категории «%s»?"_cpv;

// These values are indexes into the category strings that the menus' constructor adds, so the
// order there must match the order here.
enum MenuCategory
{
    kCategoriesMenu = 0,
    kCommandsMenu = 1,
};

// Asks first whether the list can take the focus, so that a command run while it is hidden or
// disabled leaves the focus where it is.
void FocusList(TListBox* list)
{
    if (list->CanFocus())
        list->SetFocus();
}

TPoint CursorPos()
{
    TPoint cursor{};
    GetCursorPos(&cursor);
    return cursor;
}
} // namespace

// --- The menus --------------------------------------------------------------------------------------

TdxBarCustomizingDesignMenus::TdxBarCustomizingDesignMenus(TdxBarCustomizingForm* form) : FForm(form)
{
    using M = TdxBarCustomizingDesignMenus;
    // The form owns this manager as well as the entries, menus and buttons made below, so this
    // class does not delete them.
    FBarManager = new TdxBarManager(form);
    FBarManager->SetName("BarManager1");
    // Clearing first makes the two names land at indexes 0 and 1, the values of MenuCategory,
    // whatever strings the new manager starts with.
    FBarManager->GetCategoriesStrings()->Clear();
    FBarManager->GetCategoriesStrings()->Add(AnsiString(SCategoriesCategory));
    FBarManager->GetCategoriesStrings()->Add(AnsiString(SCommandsCategory));

    // This entry needs no field because nothing enables or disables it later: a category can be
    // added even when none is chosen.
    TdxBarButton* categoriesAdd = NewEntry("CategoriesAdd", SAdd, kCategoriesMenu, 0, &M::CategoriesAddClick);
    FCategoriesInsert = NewEntry("CategoriesInsert", SInsert, kCategoriesMenu, ShortCut(VK_INSERT, {}), &M::CategoriesInsertClick);
    FCategoriesRename = NewEntry("CategoriesRename", SRename, kCategoriesMenu, 0, &M::CategoriesRenameClick);
    FCategoriesVisible = NewEntry("CategoriesVisible", SVisible, kCategoriesMenu, 0, &M::CategoriesVisibleClick);
    FCategoriesVisible->SetButtonStyle(bsChecked);
    FCategoriesItemsVisible = new TdxBarCombo(form);
    FCategoriesItemsVisible->SetName("CategoriesItemsVisible");
    FCategoriesItemsVisible->SetCaption(AnsiString(SItemsVisible));
    FCategoriesItemsVisible->SetShowCaption(true);
    FCategoriesItemsVisible->SetCategory(kCategoriesMenu);
    FCategoriesItemsVisible->SetVisible(ivAlways);
    // The row number is the value: the change handler casts it to TdxBarItemVisible and the menu's
    // popup handler casts it back. The third name, row 2, therefore stands for
    // TdxBarItemVisible(2), and reordering the names would change what a choice means.
    for (std::string_view name : kItemVisibleNames)
        FCategoriesItemsVisible->GetItems()->Add(AnsiString(name));
    // Attached after the rows are filled, so that filling them cannot reach the handler.
    FCategoriesItemsVisible->OnChange = TNotifyEvent(this, &M::CategoriesItemsVisibleChange);
    FCategoriesDelete = NewEntry("CategoriesDelete", SDelete, kCategoriesMenu, ShortCut(VK_DELETE, {}), &M::CategoriesDeleteClick);
    FCategoriesMenu = NewMenu("CategoriesPopupMenu", {{categoriesAdd, false},
                                                      {FCategoriesInsert, false},
                                                      {FCategoriesRename, false},
                                                      {FCategoriesVisible, true},
                                                      {FCategoriesItemsVisible, false},
                                                      {FCategoriesDelete, true}});
    FCategoriesMenu->OnPopup = TNotifyEvent(this, &M::CategoriesMenuPopup);

    FCommandsAdd = NewEntry("CommandsAdd", SAdd, kCommandsMenu, ShortCut(VK_INSERT, {}), &M::CommandsAddClick);
    FCommandsDelete = NewEntry("CommandsDelete", SDelete, kCommandsMenu, ShortCut(VK_DELETE, {}), &M::CommandsDeleteClick);
    FCommandsClear = NewEntry("CommandsClear", SClear, kCommandsMenu, 0, &M::CommandsClearClick);
    FCommandsMoveUp = NewEntry("CommandsMoveUp", SMoveUp, kCommandsMenu, ShortCut(VK_UP, {ssCtrl}), &M::CommandsMoveClick);
    // Both move entries run the same click handler. The tag marks the direction, -1 for up here
    // and 1 for down below.
    FCommandsMoveUp->SetTag(-1);
    FCommandsMoveDown = NewEntry("CommandsMoveDown", SMoveDown, kCommandsMenu, ShortCut(VK_DOWN, {ssCtrl}), &M::CommandsMoveClick);
    FCommandsMoveDown->SetTag(1);
    FCommandsSubMenuEditor = NewEntry("CommandsSubMenuEditor", SSubMenuEditor, kCommandsMenu, 0, &M::CommandsSubMenuEditorClick);
    FCommandsMenu = NewMenu("CommandsPopupMenu", {{FCommandsAdd, false},
                                                  {FCommandsDelete, false},
                                                  {FCommandsClear, false},
                                                  {FCommandsMoveUp, true},
                                                  {FCommandsMoveDown, false},
                                                  {FCommandsSubMenuEditor, true}});
    FCommandsMenu->OnPopup = TNotifyEvent(this, &M::CommandsMenuPopup);

    // The buttons come last because each is given its finished menu.
    NewModifyButton("CategoriesPopupButton", "CategoriesPopupButtonPlace", "LabelCategories", FCategoriesMenu);
    NewModifyButton("CommandsPopupButton", "CommandsPopupButtonPlace", "LabelCommands", FCommandsMenu);
}

// Makes one entry, owned by the form, whose click runs the given method of this object. A shortCut
// of 0 means no key. The name is used at run time too: lbItemsKeyDown finds the two move entries
// by theirs, so renaming those breaks Ctrl+Up and Ctrl+Down.
TdxBarButton* TdxBarCustomizingDesignMenus::NewEntry(const char* name, std::string_view caption, int category,
                                                     TShortCut shortCut, void (TdxBarCustomizingDesignMenus::*run)(TObject*))
{
    auto* button = new TdxBarButton(FForm);
    button->SetName(name);
    button->SetCaption(AnsiString(caption));
    button->SetCategory(category);
    button->SetShortCut(shortCut);
    button->SetVisible(ivAlways);
    button->OnClick = TNotifyEvent(this, run);
    return button;
}

// Links the entries in the order given. A true beside an entry starts a new group at it, as for
// CategoriesVisible and CategoriesDelete.
TdxBarPopupMenu* TdxBarCustomizingDesignMenus::NewMenu(const char* name,
                                                       std::initializer_list<std::pair<TdxBarItem*, bool>> entries)
{
    auto* menu = new TdxBarPopupMenu(FForm);
    menu->SetName(name);
    for (const auto& [item, beginsGroup] : entries)
        menu->GetItemLinks()->AddItem(item)->SetBeginGroup(beginsGroup);
    return menu;
}

// The button takes the placeholder's place: from 5 pixels after the label to the placeholder's
// right edge.
void TdxBarCustomizingDesignMenus::NewModifyButton(const char* name, const char* placeName, const char* labelName,
                                                   TdxBarPopupMenu* menu)
{
    TControl* place = FForm->Part<TControl>(placeName);
    auto* button = new TCheckableButton(FForm);
    button->SetName(name);
    button->SetParent(place->GetParent());
    // These bounds set the row, the height and the right edge. PlaceAfter below then fits the
    // button to the label, so it must follow this call.
    button->SetBounds(place->GetLeft(), place->GetTop(), place->GetWidth(), place->GetHeight());
    button->SetCaption(AnsiString(SModify));
    button->PlaceAfter(FForm->Part<TControl>(labelName));
    button->SetMenu(menu);
    // The placeholder goes last, since its parent and bounds are read above.
    delete place;
}

// Gives the menus' own manager the font, style and look of the given one, so that the dialog's
// menus match the bars being customized.
void TdxBarCustomizingDesignMenus::FollowManager(TdxBarManager* manager)
{
    FBarManager->SetFont(manager->GetFont());
    FBarManager->SetStyle(manager->GetStyle());
    FBarManager->SetLookAndFeel(manager->GetLookAndFeel());
}

// Takes a point in screen coordinates. The entries' states are not set here but in each menu's
// OnPopup handler, so that a menu opened from its button and one opened by a right click show the
// same states.
void TdxBarCustomizingDesignMenus::Popup(TdxBarPopupMenu* menu, const TPoint& screen)
{
    // The dialog is modeless: nothing waits for the menu, its entries act when chosen.
    menu->PopupFromControl(screen.X, screen.Y, 0, 0, true, nullptr, false, nullptr);
}

void TdxBarCustomizingDesignMenus::PopupCategoriesMenu(const TPoint& screen)
{
    Popup(FCategoriesMenu, screen);
}

void TdxBarCustomizingDesignMenus::PopupCommandsMenu(const TPoint& screen)
{
    Popup(FCommandsMenu, screen);
}

void TdxBarCustomizingDesignMenus::CategoriesMenuPopup(TObject*)
{
    const TdxBarCustomizingForm::CategoryActionStates states = FForm->CategoryActions();
    // Setting the combo's row below can fire its OnChange. While this flag is up
    // CategoriesItemsVisibleChange ignores the event, so merely opening the menu does not write to
    // the manager or mark it modified.
    FUpdating = true;
    for (TdxBarItem* entry : std::initializer_list<TdxBarItem*>{FCategoriesInsert, FCategoriesRename, FCategoriesVisible,
                                                               FCategoriesItemsVisible})
        entry->SetEnabled(states.Chosen);
    FCategoriesVisible->SetDown(states.Visible);
    // With no category chosen the row is -1, which leaves the combo empty instead of showing a
    // value that belongs to nothing.
    FCategoriesItemsVisible->SetItemIndex(states.Chosen ? Integer(states.ItemsVisible) : -1);
    // Delete is kept out of the loop above because a chosen category is not enough: another one
    // must remain and its commands must be deletable.
    FCategoriesDelete->SetEnabled(states.Delete);
    FUpdating = false;
}

// Shows the same states that the form's add, delete, clear and submenu commands test again when
// they run. No update flag is needed, since these entries only get enabled or disabled and carry
// no value.
void TdxBarCustomizingDesignMenus::CommandsMenuPopup(TObject*)
{
    const TdxBarCustomizingForm::CommandActionStates states = FForm->CommandActions();
    FCommandsAdd->SetEnabled(states.Add);
    FCommandsDelete->SetEnabled(states.Delete);
    FCommandsClear->SetEnabled(states.Clear);
    FCommandsMoveUp->SetEnabled(states.MoveUp);
    FCommandsMoveDown->SetEnabled(states.MoveDown);
    FCommandsSubMenuEditor->SetEnabled(states.SubMenuEditor);
}

// The number is EditCategory's mode: 0 adds at the end, 1 inserts before the chosen category, 2
// renames it.
void TdxBarCustomizingDesignMenus::CategoriesAddClick(TObject*) { FForm->EditCategory(0); }
void TdxBarCustomizingDesignMenus::CategoriesInsertClick(TObject*) { FForm->EditCategory(1); }
void TdxBarCustomizingDesignMenus::CategoriesRenameClick(TObject*) { FForm->EditCategory(2); }

void TdxBarCustomizingDesignMenus::CategoriesVisibleClick(TObject*)
{
    // The check entry has already flipped its Down state.
    FForm->SetSelectedCategoryVisible(FCategoriesVisible->GetDown());
}

void TdxBarCustomizingDesignMenus::CategoriesItemsVisibleChange(TObject*)
{
    const Integer index = FCategoriesItemsVisible->GetItemIndex();
    // A negative index means that no row is chosen, so there is no visibility value to cast it to.
    if (!FUpdating && index >= 0)
        FForm->SetSelectedCategoryItemsVisible(TdxBarItemVisible(index));
}

void TdxBarCustomizingDesignMenus::CategoriesDeleteClick(TObject* sender) { FForm->CategoriesDeleteClick(sender); }
void TdxBarCustomizingDesignMenus::CommandsAddClick(TObject* sender) { FForm->aAddItemExecute(sender); }
void TdxBarCustomizingDesignMenus::CommandsDeleteClick(TObject* sender) { FForm->aDeleteItemExecute(sender); }
void TdxBarCustomizingDesignMenus::CommandsClearClick(TObject* sender) { FForm->aClearItemListExecute(sender); }
// The sender has to be passed on: it is the move entry itself, and nothing else tells the form
// which way to move.
void TdxBarCustomizingDesignMenus::CommandsMoveClick(TObject* sender) { FForm->aMoveItemExecute(sender); }
void TdxBarCustomizingDesignMenus::CommandsSubMenuEditorClick(TObject* sender) { FForm->aSubMenuEditorExecute(sender); }

// --- The dialog's commands page at design time -------------------------------------------------------

void TdxBarCustomizingForm::SetupCommandsDesign()
{
    // A running program edits no categories or commands: the buttons' places simply go.
    if (!FManager->IsDesigning()) {
        delete Part<TControl>("CategoriesPopupButtonPlace");
        delete Part<TControl>("CommandsPopupButtonPlace");
        return;
    }
    // The form owns the menus object. In a running program the pointer stays null, which
    // lbItemsMouseUp relies on.
    FDesignMenus = std::make_unique<TdxBarCustomizingDesignMenus>(this);
    TListBox* categories = Part<TListBox>("lbCategories");
    // Attached past the early return above, so a running program does not get the handlers that
    // drag categories.
    categories->OnMouseMove = TMouseMoveEvent(this, &TdxBarCustomizingForm::lbCategoriesMouseMove);
    categories->OnMouseUp = TMouseEvent(this, &TdxBarCustomizingForm::lbCategoriesMouseUp);
}

// Turns the list's chosen row into a category index through CategoryOfEntry. Callers read a
// negative result as no category chosen.
Integer TdxBarCustomizingForm::ChosenCategory() const
{
    return CategoryOfEntry(Part<TListBox>("lbCategories")->GetItemIndex());
}

// Asks the designer about each listed component, or only the selected ones when chosenOnly is set,
// and a single refusal makes the answer false. Nothing to ask about gives true: an empty list, no
// designer, or entries that are not components.
bool TdxBarCustomizingForm::CanDeleteEntries(TListBox* list, bool chosenOnly) const
{
    IdxBarDesigner* designer = Designer();
    for (Integer i = 0; i < list->GetItems()->Count(); ++i)
        if (!chosenOnly || list->GetSelected(i))
            if (auto* component = dynamic_cast<TComponent*>(list->GetItems()->Objects(i));
                component != nullptr && designer != nullptr && !designer->CanDeleteComponent(component))
                return false;
    return true;
}

TdxBarCustomizingForm::CategoryActionStates TdxBarCustomizingForm::CategoryActions() const
{
    CategoryActionStates states;
    const Integer category = ChosenCategory();
    states.Chosen = category >= 0;
    // Leaves the other states at their defaults, and keeps a negative index from reaching the
    // manager's getters below.
    if (!states.Chosen)
        return states;
    states.Visible = FManager->GetCategoryVisible(category);
    states.ItemsVisible = FManager->GetCategoryItemsVisible(category);
    // The whole command list is checked, not just its selection. With three categories and one
    // listed command that the designer refuses to delete, the result is false; with a single
    // category it is false whatever the commands are.
    states.Delete = FManager->GetCategoriesStrings()->Count() > 1 && CanDeleteEntries(Part<TListBox>("lbItems"), false);
    return states;
}

TdxBarCustomizingForm::CommandActionStates TdxBarCustomizingForm::CommandActions() const
{
    TListBox* list = Part<TListBox>("lbItems");
    CommandActionStates states;
    // Fills the delete and both move states through its reference arguments; the remaining three
    // are worked out here.
    ListActionStates(list, states.Delete, states.MoveUp, states.MoveDown);
    // A new command is created in the chosen category, so without one there is nowhere to add it.
    states.Add = ChosenCategory() >= 0 && CanAddEntries();
    states.Clear = list->GetItems()->Count() > 0 && CanDeleteEntries(list, false);
    const Integer index = list->GetItemIndex();
    // The index is checked against both ends before the row's object is read; with no current row
    // the object is null and both casts below fail, giving false.
    TObject* current = index >= 0 && index < list->GetItems()->Count() ? list->GetItems()->Objects(index) : nullptr;
    states.SubMenuEditor = dynamic_cast<TdxBarSubItem*>(current) != nullptr || dynamic_cast<TdxBarContainerItem*>(current) != nullptr;
    return states;
}

// Adds (mode 0), inserts (1) or renames (2) a category after asking for its name. Inserting and
// renaming need a chosen row, while adding works without one. Nothing changes if the name dialog
// is not confirmed.
void TdxBarCustomizingForm::EditCategory(int mode)
{
    TListBox* list = Part<TListBox>("lbCategories");
    const Integer selected = list->GetItemIndex();
    if (mode != 0 && selected < 0)
        return;
    TStrings* categories = FManager->GetCategoriesStrings();
    // Only renaming starts from the existing name; the other modes open the dialog with an empty
    // one.
    AnsiString name = mode == 2 ? categories->Strings(selected) : AnsiString();
    if (!EditBarOrCategoryName(name, true, mode, nullptr, FManager))
        return;
    // Holds for inserting and renaming, where the category ends up on the chosen row. With A, B, C
    // and B chosen, an insert puts the new name at 1 and pushes B to 2, while an add gives 3.
    Integer index = selected;
    if (mode == 0) {
        categories->Add(name);
        index = categories->Count() - 1;
    } else if (mode == 1) {
        categories->Insert(selected, name);
    } else {
        categories->Put(selected, name);
    }
    // The order matters: the row is chosen once the list has been refreshed, and the commands are
    // refreshed after that, when the chosen category is already the new one.
    RefreshList(list);
    list->SetItemIndex(index);
    RefreshList(Part<TListBox>("lbItems"));
    FManager->NotifyModified();
    FocusList(list);
}

void TdxBarCustomizingForm::CategoriesDeleteClick(TObject*)
{
    // The last category is never deleted: one always remains.
    if (!CategoryActions().Delete)
        return;
    TListBox* list = Part<TListBox>("lbCategories");
    const Integer selected = list->GetItemIndex();
    TStrings* categories = FManager->GetCategoriesStrings();
    if (BarMessageBox(Format(SDeleteCategoryQuestion, {categories->Strings(selected)}), MB_OKCANCEL | MB_ICONWARNING) !=
        IDOK)
        return;
    // Moves the designer's selection before the category goes, so that it is not left on something
    // about to be deleted. It goes to the manager, or to nothing when there is a controller.
    if (IdxBarDesigner* designer = Designer())
        designer->SelectComponent(FController != nullptr ? nullptr : FManager, 2);
    categories->Delete(selected);
    RefreshList(list);
    // Chooses the category that moved up into the gap, or the new last one. Deleting row 2 of
    // three gives min(2, 1) = 1.
    list->SetItemIndex(std::min<Integer>(selected, list->GetItems()->Count() - 1));
    RefreshList(Part<TListBox>("lbItems"));
    FManager->NotifyModified();
    FocusList(list);
}

void TdxBarCustomizingForm::SetSelectedCategoryVisible(bool visible)
{
    if (const Integer category = ChosenCategory(); category >= 0) {
        FManager->SetCategoryVisible(category, visible);
        FManager->NotifyModified();
    }
    // The focus returns to the list even when no category was chosen and nothing changed.
    FocusList(Part<TListBox>("lbCategories"));
}

void TdxBarCustomizingForm::SetSelectedCategoryItemsVisible(TdxBarItemVisible value)
{
    if (const Integer category = ChosenCategory(); category >= 0) {
        FManager->SetCategoryItemsVisible(category, value);
        FManager->NotifyModified();
    }
    FocusList(Part<TListBox>("lbCategories"));
}

// Gives the list the Insert and Delete keys of its menu. They count only at design time and with
// no modifier held, so a combination such as Ctrl+Insert is left to the list box.
void TdxBarCustomizingForm::lbCategoriesKeyDown(TObject*, Word& key, TShiftState shift)
{
    if (!FManager->IsDesigning() || !shift.Empty())
        return;
    if (key == VK_INSERT)
        EditCategory(1);
    else if (key == VK_DELETE)
        CategoriesDeleteClick(nullptr);
    else
        return;
    // A zero key tells the list box that the press is used up. Keys not handled here return above
    // with their value intact.
    key = 0;
}

// Starts a possible drag on a left press and opens the menu on a right one. The right press needs
// the menus that SetupCommandsDesign builds at design time. A negative index starts no drag,
// because lbCategoriesMouseMove ignores it.
void TdxBarCustomizingForm::CategoriesMouseDownInDesign(TMouseButton button, Integer index, const TPoint& at)
{
    if (button == mbLeft) {
        // The pressed category is dragged once the pointer has moved the drag distance.
        FDragCategoryIndex = index;
        // Kept in the list's own coordinates, the same ones the mouse move handler compares it
        // with.
        FDragCategoryStart = at;
        FCategoryDragStarted = false;
    } else if (button == mbRight) {
        TListBox* list = Part<TListBox>("lbCategories");
        FocusList(list);
        FDesignMenus->PopupCategoriesMenu(CursorPos());
    }
}

// The list keeps the mouse while its button is down and chooses the row under the pointer; the
// dragged category is moved to that row, so it stays the chosen one.
void TdxBarCustomizingForm::lbCategoriesMouseMove(TObject*, TShiftState shift, int x, int y)
{
    // The button is tested as well as the index, so a move without the left button held drags
    // nothing, even if its release was not seen here.
    if (FDragCategoryIndex < 0 || !shift.Contains(ssLeft))
        return;
    // Once the drag has started it stays started until the next press, so the pointer may come
    // back near its starting point. The larger of the two distances counts: from (10, 10) to (13,
    // 18) it is max(3, 8) = 8.
    if (!FCategoryDragStarted)
        FCategoryDragStarted = std::max(std::abs(x - FDragCategoryStart.X), std::abs(y - FDragCategoryStart.Y)) >=
                               DefaultDragThreshold();
    TListBox* list = Part<TListBox>("lbCategories");
    const Integer target = list->ItemAtPos({x, y}, true);
    // A negative target means that the pointer is not over a row. A target equal to the dragged
    // row needs no move, which spares a modification notice for every small pointer movement.
    if (!FCategoryDragStarted || target < 0 || target == FDragCategoryIndex)
        return;
    // The manager renumbers the commands of every category the move shifts.
    FManager->GetCategoriesStrings()->Move(FDragCategoryIndex, target);
    // Repeats the manager's move on the rows, so that both keep the same order without a refresh
    // in the middle of the drag.
    list->GetItems()->Move(FDragCategoryIndex, target);
    list->SetItemIndex(target);
    // The category now sits on the target row, so the next step must start there. Dragging from
    // row 1 to 3 and on to 4 makes Move(1, 3) and then Move(3, 4).
    FDragCategoryIndex = target;
    FManager->NotifyModified();
}

void TdxBarCustomizingForm::lbCategoriesMouseUp(TObject*, TMouseButton button, TShiftState, int, int)
{
    // Ends the drag: with -1 the mouse move handler returns at its first test.
    if (button == mbLeft)
        FDragCategoryIndex = -1;
}

// Runs the menu's commands from the keyboard at design time. For Ctrl+Up and Ctrl+Down the menu
// entry is looked up by name and passed as the sender, just as a click on it would do, because the
// sender carries the direction.
void TdxBarCustomizingForm::lbItemsKeyDown(TObject*, Word& key, TShiftState shift)
{
    if (!FManager->IsDesigning())
        return;
    if (shift.Empty() && key == VK_INSERT)
        aAddItemExecute(nullptr);
    else if (shift.Empty() && key == VK_DELETE)
        aDeleteItemExecute(nullptr);
    else if (shift == TShiftState{ssCtrl} && (key == VK_UP || key == VK_DOWN))
        aMoveItemExecute(FindComponent(key == VK_UP ? "CommandsMoveUp" : "CommandsMoveDown"));
    else
        return;
    // Keeps the list box from also acting on the key, such as moving its current row on Ctrl+Down.
    key = 0;
}

void TdxBarCustomizingForm::lbItemsMouseUp(TObject*, TMouseButton button, TShiftState, int, int)
{
    // In a running program there are no menus, so a right click does nothing here.
    if (button == mbRight && FDesignMenus != nullptr)
        FDesignMenus->PopupCommandsMenu(CursorPos());
}

void TdxBarCustomizingForm::aAddItemExecute(TObject*)
{
    if (!CommandActions().Add)
        return;
    TListBox* list = Part<TListBox>("lbItems");
    // Groups the changes the dialog makes to the item list. The matching EndUpdate comes before
    // the result is tested, so the pair stays balanced when no item is created.
    FManager->Items().BeginUpdate();
    TdxBarItem* item = AddItemDialog(FManager, ChosenCategory());
    FManager->Items().EndUpdate();
    if (item != nullptr) {
        RefreshList(list);
        if (auto* selectable = dynamic_cast<IdxBarSelectableItem*>(item))
            selectable->SelectComponent(2);
        // Sent after the refresh, when the new command is already in the list. SendMessage returns
        // only when the message has been handled, so the selection is settled before the focus
        // moves.
        SendMessage(list->GetHandle(), WM_DXBAR_TAKESELECTION, 0, 0);
    }
    FocusList(list);
}

void TdxBarCustomizingForm::aDeleteItemExecute(TObject*)
{
    TListBox* list = Part<TListBox>("lbItems");
    if (CommandActions().Delete)
        DeleteSelected(list, true, nullptr);
    FocusList(list);
}

void TdxBarCustomizingForm::aClearItemListExecute(TObject*)
{
    if (!CommandActions().Clear)
        return;
    TListBox* list = Part<TListBox>("lbItems");
    const AnsiString category = FManager->GetCategoriesStrings()->Strings(ChosenCategory());
    if (BarMessageBox(Format(SClearCommandsQuestion, {category}), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // Clearing is deleting with every row selected; the Clear state has already checked the whole
    // list. The rows are selected only after the question is confirmed, so a cancel keeps the
    // user's selection.
    for (Integer i = 0; i < list->GetItems()->Count(); ++i)
        list->SetSelected(i, true);
    DeleteSelected(list, true, nullptr);
    FocusList(list);
}

// MovedOrder returns the commands in their new order and fills entries with the present one. If
// the two are equal, as when nothing can move, the manager is neither changed nor marked modified.
void TdxBarCustomizingForm::aMoveItemExecute(TObject* sender)
{
    TListBox* list = Part<TListBox>("lbItems");
    std::vector<TObject*> entries;
    const std::vector<TObject*> order = MovedOrder(list, sender, entries);
    if (order != entries) {
        // The listed commands take, in their new order, the places in the manager's item list
        // that they held; the commands of other categories stay where they are.
        TdxBarComponentList& items = FManager->Items();
        std::vector<Integer> places;
        for (TObject* entry : entries)
            places.push_back(items.IndexOf(static_cast<TComponent*>(entry)));
        // Rising order makes the first command in the new order take the lowest place, the second
        // the next one, and so on.
        std::sort(places.begin(), places.end());
        items.BeginUpdate();
        // The index is looked up anew each time because an earlier exchange may have moved the
        // command. With A, X, B, C in the manager, X from another category, and the new order A,
        // C, B, the places are 0, 2, 3. A stays, C is exchanged from 3 to 2, and B is then already
        // at 3. X is not touched, since both sides of an exchange are among the places.
        for (std::size_t i = 0; i < order.size(); ++i)
            if (const Integer at = items.IndexOf(static_cast<TComponent*>(order[i])); at != places[i])
                items.Exchange(at, places[i]);
        items.EndUpdate();
        FManager->NotifyModified();
    }
    FocusList(list);
}

void TdxBarCustomizingForm::aSubMenuEditorExecute(TObject*)
{
    if (!CommandActions().SubMenuEditor)
        return;
    TListBox* list = Part<TListBox>("lbItems");
    // The state tested above has confirmed that the current row exists and holds one of the two
    // item types with a submenu, which both the index and the static cast rely on.
    auto* item = static_cast<TCustomdxBarSubItem*>(list->GetItems()->Objects(list->GetItemIndex()));
    // The list is focused before the editor opens, so that the focus is not taken from the
    // editor's window afterwards.
    FocusList(list);
    ShowSubMenuEditor(item->GetItemLinks());
}
