/*
 * Drives the Commands page of the customizing dialog in design mode with simulated mouse and
 * keyboard input, then compares the lists on the page with the customized manager's items and
 * categories. SetUp opens the dialog, shows the page and fetches the two menus; the helpers open a
 * menu by right click, read its entries and click one by component name. The menus' entries belong
 * to the dialog's own bar manager, while the commands they act on belong to the customized one.
 * Modal dialogs need their answers queued before the click that opens them.
 */
#include "tests/controls/bars/bar_customize_test_support.h"

#include "controls/bars/bar_customize_commands_design.h"
#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "platform/forms/shortcuts.h"
#include "platform/forms/std_label.h"

#include <string>

namespace
{
// The Commands page of a manager in design mode: its category and command menus, opened from the
// "... modify" buttons and by right clicks, their entries' states and commands, and categories
// dragged into a new order.
class CommandsDesign : public DesignCustomizeDialog
{
protected:
    void SetUp() override
    {
        DesignCustomizeDialog::SetUp();
        Open();
        Categories = ShowPage("tsItems", "lbCategories");
        Commands = Find<TListBox>("lbItems");
        Menus = GetBarCustomizingForm()->GetDesignMenus();
        // A fatal failure here skips the test body but TearDown still runs, which is why it checks
        // the pointer again.
        ASSERT_NE(Menus, nullptr);
    }
    void TearDown() override
    {
        // A test may end with a menu still open. It is closed and the queue emptied before the
        // dialog itself is torn down.
        if (Menus != nullptr)
            for (TdxBarPopupMenu* menu : {Menus->GetCategoriesMenu(), Menus->GetCommandsMenu()})
                if (TdxBarSubMenuControl* window = menu->GetBarControl())
                    window->Close();
        test_driver::PumpUntilIdle();
        DesignCustomizeDialog::TearDown();
    }
    void RightClickRow(TListBox* list, Integer row)
    {
        const TRect r = list->ItemRect(row);
        // Moves the clock on so that this click is not joined with an earlier one into a double
        // click.
        test_driver::AdvanceClock(1000);
        test_driver::Click(form_test_driver::ScreenPointOf(list, {r.Left + 4, (r.Top + r.Bottom) / 2}),
                           MouseButton::Right);
        test_driver::PumpUntilIdle();
    }
    // A menu's entries: caption, shortcut in brackets, and a bar before each that begins a group.
    static std::vector<std::string> Entries(TdxBarPopupMenu* menu)
    {
        std::vector<std::string> entries;
        TdxBarItemLinks* links = menu->GetItemLinks();
        for (Integer i = 0; i < links->Count(); ++i) {
            TdxBarItem* item = links->GetLink(i)->GetItem();
            // The parts are joined in a fixed order: a grouped Delete entry with the Del key reads
            // "| Удалить [Del]", and an entry with neither is just its caption.
            std::string entry = links->GetLink(i)->GetBeginGroupValue() ? "| " : "";
            entry += item->GetCaption();
            if (item->GetShortCut() != 0)
                entry += " [" + ShortCutToText(item->GetShortCut()) + "]";
            entries.push_back(entry);
        }
        return entries;
    }
    // The states come in the order of the menu's links, so they can be compared position by
    // position with the entries the tests list.
    static std::vector<bool> EnabledStates(TdxBarPopupMenu* menu)
    {
        std::vector<bool> states;
        for (Integer i = 0; i < menu->GetItemLinks()->Count(); ++i)
            states.push_back(menu->GetItemLinks()->GetLink(i)->GetItem()->GetEnabled());
        return states;
    }
    TdxBarItem* Entry(const char* name) { return Find<TdxBarItem>(name); }
    // Clicks an entry of the open menu.
    void ClickEntry(TdxBarPopupMenu* menu, const char* name)
    {
        TdxBarSubMenuControl* window = menu->GetBarControl();
        // In a helper this ends only the helper, so the calling test goes on after the failure.
        ASSERT_NE(window, nullptr) << "the menu is not open";
        TdxBarItemLinks* links = menu->GetItemLinks();
        for (Integer i = 0; i < links->Count(); ++i)
            if (links->GetLink(i)->GetItem()->Name() == name) {
                // Link rectangles are relative to the menu window, so the point is converted to
                // the screen before the click.
                const TRect r = links->GetLink(i)->GetItemRect();
                test_driver::AdvanceClock(1000);
                test_driver::Click(window->ClientToScreen({r.Left + 30, (r.Top + r.Bottom) / 2}));
                test_driver::PumpUntilIdle();
                // Leaves at once, because the command may have closed the menu or changed its
                // links, and the loop must not go on over them.
                return;
            }
        // Reached only when no link carries an item of that name.
        FAIL() << name;
    }
    // Copies the item pointers in the manager's order, so that two snapshots can show which items
    // moved.
    std::vector<TdxBarItem*> ManagerItems() const
    {
        std::vector<TdxBarItem*> items;
        for (Integer i = 0; i < Manager->GetItemCount(); ++i)
            items.push_back(Manager->GetItem(i));
        return items;
    }
    // Gives null once an item is gone, which is how the tests check deletions.
    TdxBarItem* Item(const char* name) const { return Manager->FindItemByName(name); }

    TListBox* Categories = nullptr;
    TListBox* Commands = nullptr;
    TdxBarCustomizingDesignMenus* Menus = nullptr;
};

TEST_F(CommandsDesign, TheModifyButtonsTakeThePlaceholdersAndOpenTheMenus)
{
    EXPECT_EQ(GetBarCustomizingForm()->FindComponent("CategoriesPopupButtonPlace"), nullptr);
    EXPECT_EQ(GetBarCustomizingForm()->FindComponent("CommandsPopupButtonPlace"), nullptr);
    struct Case
    {
        const char* Button;
        const char* Label;
        // The expected right edge. The button fills the space from 5 pixels after its label up to
        // here: a label ending at 60 would leave a button from 65 to 126, 61 pixels wide.
        Integer Right;
        TdxBarPopupMenu* Menu;
    };
    for (const Case& c : {Case{"CategoriesPopupButton", "LabelCategories", 126, Menus->GetCategoriesMenu()},
                          Case{"CommandsPopupButton", "LabelCommands", 346, Menus->GetCommandsMenu()}}) {
        SCOPED_TRACE(c.Button);
        auto* button = Find<TCheckableButton>(c.Button);
        auto* label = Find<TLabel>(c.Label);
        EXPECT_EQ(button->GetCaption(), "Изменить..."_cp);
        EXPECT_EQ(button->GetLeft(), label->GetLeft() + label->GetWidth() + 5);
        EXPECT_EQ(button->GetLeft() + button->GetWidth(), c.Right);
        EXPECT_EQ(button->GetMenu(), c.Menu);
        // A click opens the menu below the button; closing the menu puts the button up.
        test_driver::AdvanceClock(1000);
        form_test_driver::Click(button);
        test_driver::PumpUntilIdle();
        ASSERT_NE(c.Menu->GetBarControl(), nullptr);
        EXPECT_TRUE(button->GetDown());
        // The point at the button's full height is the first row below it, and the menu's top has
        // to lie exactly there on the screen.
        EXPECT_EQ(c.Menu->GetBarControl()->GetTop(), button->ClientToScreen({0, button->GetHeight()}).Y);
        form_test_driver::PressKey(VK_ESCAPE);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(c.Menu->GetBarControl(), nullptr);
        EXPECT_FALSE(button->GetDown());
        // A second click on the button while its menu is open closes the menu and leaves it closed.
        form_test_driver::Click(button);
        test_driver::PumpUntilIdle();
        ASSERT_NE(c.Menu->GetBarControl(), nullptr);
        // This press dismisses the open menu and also lands on the button, so it must not open the
        // menu afresh.
        form_test_driver::Click(button);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(c.Menu->GetBarControl(), nullptr) << "the second click closes the menu";
        EXPECT_FALSE(button->GetDown());
        // Shows that closing by the button leaves nothing behind that would swallow the following
        // click.
        form_test_driver::Click(button);
        test_driver::PumpUntilIdle();
        EXPECT_NE(c.Menu->GetBarControl(), nullptr) << "the next click opens it again";
        form_test_driver::PressKey(VK_ESCAPE);
        test_driver::PumpUntilIdle();
    }
    // The dialog's own manager draws the menus in the customized manager's style and font.
    TdxBarManager* own = Menus->GetBarManager();
    // The menus hang on a second manager, so its look has to be compared with the customized
    // one's.
    EXPECT_EQ(own->Name(), "BarManager1");
    EXPECT_EQ(own->GetStyle(), Manager->GetStyle());
    EXPECT_EQ(own->GetFont()->GetName(), Manager->GetFont()->GetName());
    EXPECT_EQ(own->GetCategoriesStrings()->Count(), 2);
    EXPECT_EQ(Entries(Menus->GetCategoriesMenu()),
              (std::vector<std::string>{"Добавить..."_cp, "Вставить... [Ins]"_cp, "Переименовать..."_cp, "| Видимая"_cp,
                                        "Видимость команд:"_cp, "| Удалить [Del]"_cp}));
    EXPECT_EQ(Entries(Menus->GetCommandsMenu()),
              (std::vector<std::string>{"Добавить... [Ins]"_cp, "Удалить [Del]"_cp, "Очистить"_cp, "| Переместить выше [Ctrl+Up]"_cp,
                                        "Переместить ниже [Ctrl+Down]"_cp, "| Редактор подменю..."_cp}));
}

// Which category entries a right click on a category offers: Add, Insert, Rename, Visible, Items
// Visible, Delete.
TEST_F(CommandsDesign, TheCategoryMenuOffersWhatTheChosenCategoryAllows)
{
    struct Case
    {
        const char* Why;
        Integer Row;
        // The command that the test designer refuses to have deleted, or null when it lets all of
        // them go.
        TdxBarItem* Undeletable;
        std::vector<bool> Enabled;
        bool VisibleDown;
        // The index in the combo box. Index 0 sets ivNever, as the next test shows, and 2 is what
        // a category with ivAlways shows.
        Integer ItemsVisible;
    };
    // The third case uses row 1 because cCity belongs to that category. One kept command is enough
    // to switch off Delete for the whole category, while the other entries stay on.
    const Case cases[] = {
        {"a visible category", 0, nullptr, {true, true, true, true, true, true}, true, 2},
        {"a hidden category", 2, nullptr, {true, true, true, true, true, true}, false, 2},
        {"a command the designer keeps", 1, Item("cCity"), {true, true, true, true, true, false}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // Set before the right click, because the entries' states are read as soon as the menu has
        // opened.
        Designer.Undeletable = c.Undeletable;
        RightClickRow(Categories, c.Row);
        // The right click also chooses the row and moves the focus, so the menu's entries apply to
        // the category under the mouse.
        EXPECT_EQ(Categories->GetItemIndex(), c.Row);
        EXPECT_EQ(Categories->Focused(), true);
        ASSERT_NE(Menus->GetCategoriesMenu()->GetBarControl(), nullptr);
        EXPECT_EQ(EnabledStates(Menus->GetCategoriesMenu()), c.Enabled);
        EXPECT_EQ(static_cast<TdxBarButton*>(Entry("CategoriesVisible"))->GetDown(), c.VisibleDown);
        EXPECT_EQ(static_cast<TdxBarCombo*>(Entry("CategoriesItemsVisible"))->GetItemIndex(), c.ItemsVisible);
        // Closed before the next round, so that each case sees a menu opened for its own row.
        form_test_driver::PressKey(VK_ESCAPE);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Menus->GetCategoriesMenu()->GetBarControl(), nullptr);
    }
    Designer.Undeletable = nullptr;
    // With no category chosen only Add is left.
    Categories->SetItemIndex(-1);
    // Opened from the button, since a right click on a row would choose a category again.
    form_test_driver::Click(Find("CategoriesPopupButton"));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(EnabledStates(Menus->GetCategoriesMenu()), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(CommandsDesign, TheCategoryEntriesAddRenameHideAndDeleteCategories)
{
    // Visible: the entry's check flips the chosen category's visibility.
    RightClickRow(Categories, 1);
    ClickEntry(Menus->GetCategoriesMenu(), "CategoriesVisible");
    EXPECT_FALSE(Manager->GetCategoryVisible(1));
    // Opening the menu anew makes its entries take up the category's changed state.
    RightClickRow(Categories, 1);
    EXPECT_FALSE(static_cast<TdxBarButton*>(Entry("CategoriesVisible"))->GetDown());
    // Items Visible: the chosen value becomes the category's.
    static_cast<TdxBarCombo*>(Entry("CategoriesItemsVisible"))->SetItemIndex(0);
    EXPECT_EQ(Manager->GetCategoryItemsVisible(1), ivNever);
    // Row 0 serves as the control: only the chosen category may take the new value.
    EXPECT_EQ(Manager->GetCategoryItemsVisible(0), ivAlways) << "the other categories keep theirs";
    // The combo's value was set from code and not by clicking an entry, so the menu is still open.
    form_test_driver::PressKey(VK_ESCAPE);

    // Rename and Add go through the name dialog.
    RightClickRow(Categories, 1);
    // The click that opens the name dialog is passed in as a function, together with the name to
    // be entered there.
    NameWith([&] { ClickEntry(Menus->GetCategoriesMenu(), "CategoriesRename"); }, {"Editing"});
    RightClickRow(Categories, 1);
    NameWith([&] { ClickEntry(Menus->GetCategoriesMenu(), "CategoriesAdd"); }, {"Tools"});
    // Category 1 was chosen when Add was clicked, yet "Tools" stands last: Add appends and does
    // not insert at the chosen row.
    EXPECT_EQ(Rows(Categories), (std::vector<AnsiString>{"File", "Editing", "Secret", "Tools"}));
    EXPECT_EQ(Categories->GetItemIndex(), 3);
    // The new category is chosen at once and has no commands, so the second list is empty.
    EXPECT_TRUE(Rows(Commands).empty());

    // Delete asks first, then takes the category and its commands.
    RightClickRow(Categories, 2);
    // Queued before the click, since the question is asked while the click is still being handled.
    QueueMessageBoxAnswer(mrOk);
    ClickEntry(Menus->GetCategoriesMenu(), "CategoriesDelete");
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить категорию «Secret»?"_cp);
    EXPECT_EQ(Rows(Categories), (std::vector<AnsiString>{"File", "Editing", "Tools"}));
    // The row after the deleted one moves up and is chosen: "Tools" was at 3 and is now at 2.
    EXPECT_EQ(Categories->GetItemIndex(), 2);
}

// Which command entries a right-button release on a command offers: Add, Delete, Clear, Move Up,
// Move Down, SubMenu Editor.
TEST_F(CommandsDesign, TheCommandMenuOffersWhatTheChosenCommandsAllow)
{
    ClickRow(Categories, 1, 4);
    // The cases below address commands by row, so a different list would make their results
    // meaningless.
    ASSERT_EQ(Rows(Commands), (std::vector<AnsiString>{"&Copy", "Find", "City", "Recent"}));
    struct Case
    {
        const char* Why;
        Integer Row;
        TdxBarItem* Undeletable;
        std::vector<bool> Enabled;
    };
    // Move Up is off for the first row, Move Down for the last, and SubMenu Editor is on only for
    // the sub-item. A command the designer keeps switches off Delete when it is chosen itself, but
    // it switches off Clear whichever command is chosen, because Clear would take it along.
    const Case cases[] = {
        {"the first command", 0, nullptr, {true, true, true, false, true, false}},
        {"a sub-item, last", 3, nullptr, {true, true, true, true, false, true}},
        {"a command the designer keeps", 1, Item("eFind"), {true, false, false, true, true, false}},
        {"another command, the kept one still listed", 2, Item("eFind"), {true, true, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        Designer.Undeletable = c.Undeletable;
        RightClickRow(Commands, c.Row);
        EXPECT_TRUE(Commands->GetSelected(c.Row));
        ASSERT_NE(Menus->GetCommandsMenu()->GetBarControl(), nullptr);
        EXPECT_EQ(EnabledStates(Menus->GetCommandsMenu()), c.Enabled);
        form_test_driver::PressKey(VK_ESCAPE);
        test_driver::PumpUntilIdle();
    }
}

TEST_F(CommandsDesign, TheCommandEntriesAddMoveEditAndClearCommands)
{
    ClickRow(Categories, 1, 4);
    // The order at the start, against which the items of the other categories are compared after
    // the moves.
    const std::vector<TdxBarItem*> before = ManagerItems();

    // Move Down, from the menu and by key: the command changes places with its neighbour in the
    // manager's item list, the commands of other categories stay where they were.
    RightClickRow(Commands, 0);
    ClickEntry(Menus->GetCommandsMenu(), "CommandsMoveDown");
    EXPECT_EQ(Rows(Commands), (std::vector<AnsiString>{"Find", "&Copy", "City", "Recent"}));
    // The key acts on the chosen command, so this works only if the choice followed "&Copy" from
    // row 0 to row 1. It then moves on to row 2.
    Key(Commands, VK_DOWN, TShiftState{ssCtrl});
    EXPECT_EQ(Rows(Commands), (std::vector<AnsiString>{"Find", "City", "&Copy", "Recent"}));
    EXPECT_TRUE(Commands->GetSelected(2)) << "the moved command stays chosen";
    const std::vector<TdxBarItem*> after = ManagerItems();
    // The first two items belong to the category "File" and the last is bHidden. The moves may
    // reorder only the four items between them.
    EXPECT_EQ(std::vector<TdxBarItem*>(after.begin(), after.begin() + 2), std::vector<TdxBarItem*>(before.begin(), before.begin() + 2));
    EXPECT_EQ(after.back(), Item("bHidden"));
    // Takes back one of the two steps and leaves "Recent" in row 3, which the next step relies on.
    Key(Commands, VK_UP, TShiftState{ssCtrl});
    EXPECT_EQ(Rows(Commands), (std::vector<AnsiString>{"Find", "&Copy", "City", "Recent"}));

    // SubMenu Editor opens on the sub-item's own links.
    RightClickRow(Commands, 3);
    ClickEntry(Menus->GetCommandsMenu(), "CommandsSubMenuEditor");
    ASSERT_NE(GetSubMenuEditor(), nullptr);
    // The editor works on the very same links object, so what is edited there is the sub-item
    // itself and not a copy.
    EXPECT_EQ(GetSubMenuEditor()->GetLinks(), static_cast<TdxBarSubItem*>(Item("sRecent"))->GetItemLinks());
    FreeSubMenuEditor();

    // Add: the add-command dialog makes a button of the category, which is chosen.
    RightClickRow(Commands, 0);
    // Queued before the click because the dialog holds up the code below until it is closed. The
    // action looks for the form first, as it may run at a moment when the dialog is not open.
    test_driver::QueueIdleAction([] {
        if (form_test_driver::FindForm("dxBarItemAddEditor") != nullptr)
            form_test_driver::Click(form_test_driver::FindControl("dxBarItemAddEditor.BOk"));
    });
    ClickEntry(Menus->GetCommandsMenu(), "CommandsAdd");
    // Removed at once, so that it does not press the button of a dialog opened later.
    test_driver::ClearIdleActions();
    TdxBarItem* added = Item("dxBarButton1");
    ASSERT_NE(added, nullptr);
    // The new command goes into the category chosen in the first list, here "Edit" at index 1.
    EXPECT_EQ(added->GetCategory(), 1);
    EXPECT_EQ(Rows(Commands).size(), 5u);
    EXPECT_EQ(Designer.GetSelection(), std::vector<TObject*>{added});

    // Clear asks, then deletes every command of the category and no other.
    RightClickRow(Commands, 0);
    QueueMessageBoxAnswer(mrOk);
    ClickEntry(Menus->GetCommandsMenu(), "CommandsClear");
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить все команды категории «Edit»?"_cp);
    EXPECT_TRUE(Rows(Commands).empty());
    for (const char* name : {"bCopy", "eFind", "cCity", "sRecent", "dxBarButton1"})
        EXPECT_EQ(Item(name), nullptr) << name;
    // Seven items at the start and one added make eight; the five of "Edit" are gone, which leaves
    // the two of "File" and bHidden.
    EXPECT_EQ(Manager->GetItemCount(), 3);
}

// A category pressed and dragged over another takes its place; the commands are renumbered with
// their categories.
TEST_F(CommandsDesign, CategoriesAreDraggedIntoANewOrder)
{
    // A point 20 pixels into a row at half its height, shifted sideways by dx. The rectangle is
    // read on each call, so the point fits the list as it is at that moment.
    auto point = [&](Integer row, int dx = 0) {
        const TRect r = Categories->ItemRect(row);
        return form_test_driver::ScreenPointOf(Categories, {r.Left + 20 + dx, (r.Top + r.Bottom) / 2});
    };
    auto drag = [&](const TPoint& from, const TPoint& to) {
        Drag(from, to);
        EXPECT_EQ(GetBarCustomizingForm()->GetDragCategoryIndex(), -1) << "the release ends the drag";
    };
    // "File" goes from 0 to 2 and the other two move up by one, so the items' category numbers
    // change from 0 to 2, 1 to 0 and 2 to 1.
    drag(point(0), point(2));
    EXPECT_EQ(Rows(Categories), (std::vector<AnsiString>{"Edit", "Secret", "File"}));
    // Read from the manager itself, to show that more than the list on the page was reordered.
    EXPECT_EQ(Manager->GetCategoriesStrings()->Strings(2), "File");
    EXPECT_EQ(Categories->GetItemIndex(), 2);
    EXPECT_EQ(Item("bOpen")->GetCategory(), 2);
    EXPECT_EQ(Item("bCopy")->GetCategory(), 0);
    EXPECT_EQ(Item("bHidden")->GetCategory(), 1);
    // The dragged category stays chosen, so the command list shows its commands.
    EXPECT_EQ(Rows(Commands), (std::vector<AnsiString>{"&Open...", "&Save"}));
    EXPECT_FALSE(Manager->GetCategoryVisible(1)) << "a category's settings go with it";

    // Dragged along its own row, or by less than the drag distance, the category stays.
    const std::vector<AnsiString> order = Rows(Categories);
    for (const int dx : {40, 2}) {
        drag(point(1), point(1, dx));
        EXPECT_EQ(Rows(Categories), order) << dx;
        // The press still chooses the row, although nothing moves: the index was 2 after the drag
        // above and is 1 now.
        EXPECT_EQ(Categories->GetItemIndex(), 1) << dx;
        EXPECT_EQ(Item("bHidden")->GetCategory(), 1) << dx;
    }
}

TEST_F(CommandsDesign, TheGroupsListFollowsGroupsMadeElsewhere)
{
    TListBox* groups = ShowPage("tsGroups", "lbGroups");
    // Made directly through the manager while the page is showing; the test does not refresh the
    // list itself.
    TdxBarGroup* group = Manager->CreateGroup();
    group->SetName("dxBarGroupEdit");
    Manager->CreateGroup()->SetName("dxBarGroupView");
    EXPECT_EQ(Rows(groups).size(), 2u);
    // Deleting the object is enough: the list drops its row without any call to the dialog.
    delete group;
    EXPECT_EQ(Rows(groups), (std::vector<AnsiString>{"dxBarGroupView"}));
}

TEST_F(CommandsDesign, PopupScreenshot)
{
    // A fixed position keeps the picture the same from run to run; the dialog's size is left as it
    // is.
    GetBarCustomizingForm()->SetBounds(60, 60, GetBarCustomizingForm()->GetWidth(), GetBarCustomizingForm()->GetHeight());
    test_driver::PumpUntilIdle();
    ClickRow(Categories, 1, 4);
    // Row 3 is the sub-item, so the picture shows the SubMenu Editor entry enabled.
    RightClickRow(Commands, 3);
    ASSERT_NE(Menus->GetCommandsMenu()->GetBarControl(), nullptr);
    EXPECT_TRUE(test_driver::Screenshot("bars_customize_commands_menu.png"));
    form_test_driver::PressKey(VK_ESCAPE);
    test_driver::PumpUntilIdle();
    form_test_driver::Click(Find("CategoriesPopupButton"));
    test_driver::PumpUntilIdle();
    ASSERT_NE(Menus->GetCategoriesMenu()->GetBarControl(), nullptr);
    // This menu is left open on purpose of the picture only; TearDown closes it.
    EXPECT_TRUE(test_driver::Screenshot("bars_customize_categories_menu.png"));
}
} // namespace
