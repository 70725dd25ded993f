/*
 * Plays keyboard and mouse input to a form with docked bars and checks where the keyboard
 * navigation ends up. The fixture builds a main menu and two toolbars, and most tests start with
 * Alt and then read the active bar window and its selected item. The navigation controller keeps
 * its own selection as accessibility helpers, and several tests check that it agrees with the bar
 * windows. The active bar and the controller are reached through global functions, so a test has
 * to leave navigation before it can start it afresh with Alt.
 */
#include "controls/bars/bar_accessibility_helpers.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/forms/custom_panel.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_menu_test_support.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// A form as the program has it: a main menu bar (two menus and a button) above two toolbars, the
// second with an edit.
class NavigationTest : public ToolbarTest
{
protected:
    // The order of creation matters: Ctrl+Tab walks the bars as Main menu, Tools, Search. Rows 0,
    // 1 and 2 put them below each other in the same order, which the Down key and the helper tree
    // rely on.
    void SetUp() override
    {
        ToolbarTest::SetUp();
        MainMenu = NewBar("Main menu");
        // AddSubItem links into MainMenu, so the bar has to exist first. The order of these calls
        // gives the titles File, Edit, Help.
        File = AddSubItem("File", {"Open", "Save", "Exit"});
        EditMenu = AddSubItem("Edit", {"Copy", "Paste"});
        Help = NewButton("Help");
        MainMenu->GetItemLinks()->AddItem(Help);
        MainMenu->SetIsMainMenu(true);
        MainMenu->SetDockingStyle(dsTop);
        MainMenu->SetRow(0);
        MainMenu->SetVisible(true);
        Tools = NewToolbar("Tools", {"New", "Find", "Print"}, dsTop, 1);
        Search = NewBar("Search");
        // Zoom comes before the edit, so entering this bar with Ctrl+Tab selects a button and does
        // not start editing.
        Search->GetItemLinks()->AddItem(NewButton("Zoom"));
        SearchEdit = NewItem<TdxBarEdit>("SearchEdit", "SearchEdit");
        SearchEdit->SetWidth(100);
        Search->GetItemLinks()->AddItem(SearchEdit);
        Search->SetDockingStyle(dsTop);
        Search->SetRow(2);
        Search->SetVisible(true);
        // Lets the bars get their windows before the focus is set; the second pump settles the
        // focus change, so each test starts with the form focused and no bar active.
        test_driver::PumpUntilIdle();
        Form->SetFocus();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The lookup is a global. Resetting it here covers a test that stops at a failed assertion
        // before its own reset.
        BarKeyboardEntryLookup = nullptr;
        ToolbarTest::TearDown();
        // Counted after the base teardown, because helpers live as long as the windows and
        // controls they belong to.
        EXPECT_EQ(BarAccessibilityHelperCount(), 0) << "every helper goes with its owner";
    }
    // Builds a menu title with its entries and appends it to the main menu. The caption doubles as
    // the item's component name.
    TdxBarSubItem* AddSubItem(const char* caption, std::initializer_list<const char*> entries)
    {
        auto* sub = NewItem<TdxBarSubItem>(caption, caption);
        for (const char* entry : entries)
            sub->GetItemLinks()->AddItem(NewButton(entry));
        MainMenu->GetItemLinks()->AddItem(sub);
        return sub;
    }
    // An item has one link for each place it appears in, and each link has its own control. Link 0
    // is the first place, so File on the main menu stays 0 even after it is also put on a toolbar.
    static TdxBarItemControl* ControlOf(TdxBarItem* item, int link = 0) { return item->GetLink(link)->GetControl(); }
    TdxBarNavigationController* Controller() { return GetBarNavigationController(); }
    // The caption of the selected control of the active bar window, "" when none is active.
    static std::string Selected()
    {
        // The active window is the innermost one: with a menu open this reads the menu's entry,
        // not the title on the bar. An active bar without a selection also gives "", so tests that
        // must tell the two apart check GetActiveBarControl() as well.
        TCustomdxBarControl* active = GetActiveBarControl();
        TdxBarItemControl* control = active != nullptr ? active->GetSelectedControl() : nullptr;
        return control != nullptr ? std::string(control->GetItem()->GetCaption().c_str()) : "";
    }
    TdxBarItem* ToolItem(TdxBar* bar, int index) { return bar->GetItemLinks()->GetLink(index)->GetItem(); }

    TdxBar* MainMenu = nullptr;
    TdxBar* Tools = nullptr;
    TdxBar* Search = nullptr;
    TdxBarSubItem* File = nullptr;
    TdxBarSubItem* EditMenu = nullptr;
    TdxBarButton* Help = nullptr;
    TdxBarEdit* SearchEdit = nullptr;
};

TEST_F(NavigationTest, AltAloneSelectsTheFirstItemOfTheMainMenuAndArrowsMoveAlongIt)
{
    test_driver::PressKey(VK_MENU);
    EXPECT_TRUE(Controller()->GetActive());
    EXPECT_EQ(GetActiveBarControl(), WindowOf(MainMenu));
    EXPECT_EQ(Selected(), "File");
    // Starting from File, the third Right wraps from Help to File, and the Left after it wraps
    // back to Help.
    const std::pair<WORD, const char*> steps[] = {
        {VK_RIGHT, "Edit"}, {VK_RIGHT, "Help"}, {VK_RIGHT, "File"}, {VK_LEFT, "Help"}, {VK_LEFT, "Edit"},
    };
    for (const auto& [key, caption] : steps) {
        test_driver::PressKey(key);
        EXPECT_EQ(Selected(), caption) << key;
    }
    // The last step left Edit selected. Comparing pointers works because a control keeps one
    // helper, which the query returns each time.
    EXPECT_EQ(Controller()->GetSelectedObject(), QueryBarAccessibilityHelper(ControlOf(EditMenu)));
    EXPECT_EQ(Controller()->GetSelectedObjectParent(), QueryBarAccessibilityHelper(WindowOf(MainMenu)));
}

TEST_F(NavigationTest, DownOpensAMenuMovesInItAndEscapeStepsBackThenEnds)
{
    test_driver::PressKey(VK_MENU);
    test_driver::PressKey(VK_DOWN);
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(GetActiveBarControl());
    ASSERT_NE(menu, nullptr) << "Down on a menu item opens its menu";
    EXPECT_EQ(Selected(), "Open");
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "Save");
    // From Save the first Up reaches Open, and only the second one has to wrap to Exit.
    test_driver::PressKey(VK_UP);
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(Selected(), "Exit") << "Up from the first entry goes round to the last";
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(GetActiveBarControl(), WindowOf(MainMenu)) << "Esc closes one level";
    EXPECT_EQ(Selected(), "File");
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(GetActiveBarControl(), nullptr) << "Esc on the bar ends the keyboard mode";
    // Ending the mode must clear the controller's selection too, not just the active window.
    EXPECT_EQ(Controller()->GetSelectedObject(), nullptr);
    EXPECT_FALSE(Controller()->CanHandleKey(VK_RIGHT)) << "arrows are the focused control's again";
}

TEST_F(NavigationTest, RightInAMenuGoesToTheNextItemOfTheBarAndAltClosesEverything)
{
    test_driver::PressKey(VK_MENU);
    test_driver::PressKey(VK_DOWN);
    ASSERT_NE(dynamic_cast<TdxBarSubMenuControl*>(GetActiveBarControl()), nullptr);
    test_driver::PressKey(VK_RIGHT);
    // Asks the main menu's window directly, because the active bar control may be a menu opened
    // for Edit, and Selected() would then name an entry of it.
    EXPECT_EQ(WindowOf(MainMenu)->GetSelectedControl(), ControlOf(EditMenu));
    test_driver::PressKey(VK_MENU);
    EXPECT_EQ(GetActiveBarControl(), nullptr) << "Alt leaves navigation with its menus";
    // A submenu still hanging on the bar would show up here even though no bar is active any more.
    EXPECT_EQ(WindowOf(MainMenu)->ChildBarControl(), nullptr);
}

TEST_F(NavigationTest, DownFromAButtonGoesToTheBarBelowAndUpComesBack)
{
    test_driver::PressKey(VK_MENU);
    // Left from File wraps to Help. Help is a plain button, so Down has no menu to open and has to
    // look for a bar below.
    test_driver::PressKey(VK_LEFT);
    ASSERT_EQ(Selected(), "Help");
    test_driver::PressKey(VK_DOWN);
    TdxBarControl* tools = WindowOf(Tools);
    ASSERT_EQ(GetActiveBarControl(), tools);
    TdxBarItemControl* below = tools->GetSelectedControl();
    ASSERT_NE(below, nullptr);
    // The element chosen overlaps Help horizontally, or is the nearest by angle when none does.
    const TRect help = QueryBarAccessibilityHelper(ControlOf(Help))->GetScreenBounds(0);
    const TRect chosen = QueryBarAccessibilityHelper(below)->GetScreenBounds(0);
    // Two ranges overlap when each starts before the other ends: 10 to 40 and 30 to 60 do, since
    // 30 < 40 and 10 < 60, while 10 to 40 and 40 to 60 only touch and fail.
    EXPECT_TRUE(chosen.Left < help.Right && help.Left < chosen.Right);
    EXPECT_EQ(WindowOf(MainMenu)->GetSelectedControl(), nullptr) << "the bar left behind lets its item go";
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(GetActiveBarControl(), WindowOf(MainMenu));
}

// What the installed lookup returns. Changing it lets the test alter the answer without installing
// another lambda.
TdxBarAccessibilityHelper* gEntryHelper = nullptr;

TEST_F(NavigationTest, AnInstalledEntryLookupIsAskedBeforeTheMainMenu)
{
    // The lookup ignores the window it is given, so the answer depends only on gEntryHelper.
    BarKeyboardEntryLookup = [](HWND) { return gEntryHelper; };
    gEntryHelper = QueryBarAccessibilityHelper(WindowOf(Tools));
    test_driver::PressKey(VK_MENU);
    EXPECT_EQ(GetActiveBarControl(), WindowOf(Tools));
    EXPECT_EQ(Selected(), "New");
    // Alt toggles: this one leaves navigation, so that the next one starts it anew and asks the
    // lookup again.
    test_driver::PressKey(VK_MENU);
    gEntryHelper = nullptr;
    test_driver::PressKey(VK_MENU);
    EXPECT_EQ(GetActiveBarControl(), WindowOf(MainMenu)) << "a lookup that finds nothing falls back on the main menu";
    BarKeyboardEntryLookup = nullptr;
    test_driver::PressKey(VK_MENU);  // leaves
    // With the lookup gone and no bar marked as main menu, neither source of a starting point is
    // left.
    MainMenu->SetIsMainMenu(false);
    test_driver::PressKey(VK_MENU);
    EXPECT_EQ(GetActiveBarControl(), nullptr) << "without a main menu bar nothing starts";
}

TEST_F(NavigationTest, F10StartsAndEndsNavigationOnlyWithUseF10ForMenu)
{
    // Set explicitly in both directions, so the test does not depend on the manager's default.
    Manager->FUseF10ForMenu = false;
    test_driver::PressKey(VK_F10);
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    EXPECT_FALSE(Controller()->GetActive());
    Manager->FUseF10ForMenu = true;
    test_driver::PressKey(VK_F10);
    EXPECT_EQ(Selected(), "File");
    // While navigation runs the controller must claim F10, since the next press has to end it.
    EXPECT_TRUE(Controller()->WantsKey(VK_F10));
    test_driver::PressKey(VK_F10);
    EXPECT_EQ(GetActiveBarControl(), nullptr) << "F10 again leaves";
}

TEST_F(NavigationTest, CtrlTabIsNoNavigationKeyTheBarMovesToTheNextBarItself)
{
    test_driver::PressKey(VK_MENU);
    {
        // CanHandleKey is given only the key, so Ctrl has to be really down while it is asked. Tab
        // is turned down with Ctrl held and taken again once it is released.
        PostNativeKey(VK_CONTROL, true);
        test_driver::PumpUntilIdle();
        EXPECT_FALSE(Controller()->CanHandleKey(VK_TAB));
        PostNativeKey(VK_CONTROL, false);
        test_driver::PumpUntilIdle();
    }
    EXPECT_TRUE(Controller()->CanHandleKey(VK_TAB));
    // From File, plain Tab would go to Edit on the same bar; reaching Tools shows that the bar's
    // own Ctrl+Tab did the work.
    test_driver::PressKey(VK_TAB, test_driver::kCtrl);
    EXPECT_EQ(GetActiveBarControl(), WindowOf(Tools)) << "the window's own Ctrl+Tab, not the tab order";
    EXPECT_EQ(Selected(), "New");
    test_driver::PressKey(VK_TAB);
    EXPECT_EQ(Selected(), "Find") << "Tab follows the tab order";
}

// Ctrl+Tab walks the bars in their collection's order, on through the other managers of the same
// form and round; bars without a shown window or a selectable link are passed over, and a manager
// of another form is never reached.
TEST_F(NavigationTest, CtrlTabWalksTheBarsOfEveryManagerOfTheForm)
{
    // A second manager on the same form, owned by a panel, whose bars must be part of the walk.
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 150, 400, 100);
    auto* panelManager = new TdxBarManager(panel);
    // Makes a bar of the panel's manager with one captioned button. With visible false the bar has
    // something to select but no shown window, which is the other reason for being passed over.
    auto panelBar = [&](const char* caption, bool visible) {
        TdxBar* bar = panelManager->GetBars()->AddBar();
        bar->SetCaption(caption);
        auto* button = static_cast<TdxBarButton*>(panelManager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(AnsiString(caption) + " button");
        button->SetPaintStyle(psCaption);
        bar->GetItemLinks()->AddItem(button);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(visible);
        return bar;
    };
    // Added before Records, so the walk has to skip it on the way there.
    panelBar("Hidden", false);
    TdxBar* records = panelBar("Records", true);
    TdxBar* empty = NewBar("Empty");  // a shown bar with nothing to select
    empty->SetDockingStyle(dsBottom);
    empty->SetVisible(true);
    // A form of its own with a shown bar and a button: only belonging to another form keeps this
    // bar out of the walk.
    auto otherForm = std::make_unique<TBarsTestForm>(nullptr);
    otherForm->SetBounds(600, 50, 300, 200);
    auto* otherManager = new TdxBarManager(otherForm.get());
    TdxBar* elsewhere = otherManager->GetBars()->AddBar();
    elsewhere->GetItemLinks()->AddItem(otherManager->CreateItem(ClassOf<TdxBarButton>()));
    elsewhere->SetVisible(true);
    otherForm->Show();
    test_driver::PumpUntilIdle();
    Form->SetFocus();
    test_driver::PumpUntilIdle();
    // Without a window for Records, the steps that expect it would compare with null.
    ASSERT_NE(WindowOf(records), nullptr);

    struct Step {
        bool backward;
        TdxBar* expected;
    };
    test_driver::PressKey(VK_MENU);
    ASSERT_EQ(GetActiveBarControl(), WindowOf(MainMenu));
    // Forward from the main menu: Tools, Search, over Empty and Hidden to Records, then round to
    // the main menu. Backward from there wraps to Records and passes Hidden and Empty again to
    // reach Search.
    for (const Step& step : {Step{false, Tools}, Step{false, Search}, Step{false, records}, Step{false, MainMenu},
                             Step{true, records}, Step{true, Search}}) {
        test_driver::PressKey(VK_TAB, step.backward ? test_driver::kCtrl | test_driver::kShift : test_driver::kCtrl);
        EXPECT_EQ(GetActiveBarControl(), WindowOf(step.expected)) << step.expected->GetCaption().c_str();
    }
    // Search was entered backward and still selects its first link, not its last.
    EXPECT_EQ(Selected(), "Zoom") << "the first selectable link of the bar";
    // Navigation ends before the managers go, so no bar is deleted while it is the active one. The
    // managers are deleted while the panel and the other form, their owners, still exist.
    test_driver::PressKey(VK_MENU);
    delete panelManager;
    delete otherManager;
}

TEST_F(NavigationTest, AMousePressEndsNavigation)
{
    test_driver::PressKey(VK_MENU);
    ASSERT_TRUE(Controller()->GetActive());
    // The press alone has to do what Esc or Alt does elsewhere: end the mode, deactivate the bar
    // and forget the selection.
    test_driver::Click(test_driver::ScreenPointOf(Form->Handle(), {200, 250}));
    EXPECT_FALSE(Controller()->GetActive());
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    EXPECT_EQ(Controller()->GetSelectedObject(), nullptr);
}

TEST_F(NavigationTest, TabIntoAnEditStartsEditingAndTheEditorKeepsTheArrows)
{
    test_driver::PressKey(VK_MENU);
    // SearchEdit is exactly seven Tabs from File: Edit, Help, New, Find, Print, Zoom, SearchEdit.
    // The loop also stops on "", so a lost selection fails the assertions below instead of being
    // tabbed on from.
    for (int i = 0; i < 7 && Selected() != "SearchEdit" && Selected() != ""; ++i)
        test_driver::PressKey(VK_TAB);
    TdxBarItemControl* edit = ControlOf(SearchEdit);
    ASSERT_EQ(GetActiveBarControl(), WindowOf(Search));
    ASSERT_EQ(WindowOf(Search)->GetSelectedControl(), edit);
    EXPECT_TRUE(edit->GetActive()) << "Tab enters the edit";
    // While the edit is active its bar refuses keyboard navigation, and so the controller turns
    // down the arrows and even Alt.
    EXPECT_FALSE(QueryBarAccessibilityHelper(WindowOf(Search))->CanUseKeyboardNavigation());
    for (WORD key : {WORD(VK_LEFT), WORD(VK_RIGHT), WORD(VK_UP), WORD(VK_MENU)})
        EXPECT_FALSE(Controller()->CanHandleKey(key)) << key;
    test_driver::PressKey(VK_LEFT);
    EXPECT_EQ(WindowOf(Search)->GetSelectedControl(), edit);
    EXPECT_TRUE(edit->GetActive()) << "the arrow went to the editor";
}

TEST_F(NavigationTest, AltOrF10WhileAnEditIsTypedInClosesItAndSelectsTheMainMenu)
{
    // Each round enters the edit with Alt and Tab, then leaves it with the key under test. The
    // controller does not claim Alt while an edit is active, as the test above checks, yet
    // pressing it must still close the editor.
    for (WORD key : {WORD(VK_MENU), WORD(VK_F10)}) {
        test_driver::PressKey(VK_MENU);
        for (int i = 0; i < 7 && Selected() != "SearchEdit" && Selected() != ""; ++i)
            test_driver::PressKey(VK_TAB);
        TdxBarItemControl* edit = ControlOf(SearchEdit);
        ASSERT_TRUE(edit->GetActive()) << key;
        // Real typing makes sure the editor holds unfinished input when the menu key arrives.
        test_driver::TypeText("abc");
        test_driver::PressKey(key);
        EXPECT_FALSE(edit->GetActive()) << key;
        EXPECT_TRUE(Controller()->GetActive()) << key << ": the menu keys reach the bars from an editor too";
        EXPECT_EQ(Selected(), "File") << key;
        // Leaves navigation before the next round, whose opening Alt would otherwise end it
        // instead of starting it.
        test_driver::PressKey(VK_ESCAPE);
        test_driver::PressKey(VK_ESCAPE);
    }
}

TEST_F(NavigationTest, OnABarDockedLeftDownAndUpFollowTheLinks)
{
    TdxBar* side = NewToolbar("Side", {"One", "Two", "Three"}, dsLeft);
    // Starts at the side bar's helper, which avoids Alt and its way through the main menu.
    Controller()->StartNavigation(QueryBarAccessibilityHelper(WindowOf(side)));
    ASSERT_EQ(Selected(), "One");
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "Two");
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "Three");
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(Selected(), "Two");
    // On a vertical bar Down and Up follow the links, so Right is the direction that has to look
    // for a neighbour by position.
    test_driver::PressKey(VK_RIGHT);
    EXPECT_EQ(Selected(), "Two") << "across the bar only the geometry moves, and nothing lies there";
}

TEST_F(NavigationTest, HelperTreeFollowsSitesBarsAndItems)
{
    TdxBarControl* tools = WindowOf(Tools);
    auto* toolbar = QueryBarAccessibilityHelper(tools);
    auto* site = QueryBarAccessibilityHelper(Site(dsTop));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetParentBarHelper(), site);
    // One child for each of the three bars docked at the top, in row order as the next two checks
    // show.
    EXPECT_EQ(site->GetChildCount(), 3);
    EXPECT_EQ(site->GetChildBarHelper(0), QueryBarAccessibilityHelper(WindowOf(MainMenu)));
    EXPECT_EQ(site->GetChildBarHelper(1), toolbar);
    EXPECT_EQ(toolbar->GetChildCount(), 3);
    EXPECT_EQ(toolbar->GetChildBarHelper(2), QueryBarAccessibilityHelper(ControlOf(ToolItem(Tools, 2))));
    EXPECT_EQ(toolbar->GetNavigationChildIndex(toolbar->GetChildBarHelper(1)), 1);
    // The site is the toolbar's parent, not its child, so it has no index there.
    EXPECT_EQ(toolbar->GetNavigationChildIndex(site), -1);
    // Caption buttons: one more child, listing the buttons last to first.
    Tools->GetCaptionButtons()->Add();
    // The two buttons do not become children of the bar themselves. They share one group, which
    // follows the three items and so has index 3.
    Tools->GetCaptionButtons()->Add();
    ASSERT_EQ(toolbar->GetChildCount(), 4);
    TdxBarAccessibilityHelper* group = toolbar->GetChildBarHelper(3);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsNavigationContainer());
    ASSERT_EQ(group->GetChildCount(), 2);
    // Child 0 is the button with index 1, the one added last.
    EXPECT_EQ(static_cast<TdxBarCaptionButtonAccessibilityHelper*>(group->GetChildBarHelper(0))->GetIndex(), 1);
    // The navigation index counts places within the group: this child is the button with index 0
    // but stands at place 1.
    EXPECT_EQ(group->GetNavigationChildIndex(group->GetChildBarHelper(1)), 1);
    // A mark that does not show reports itself invisible.
    TdxBarAccessibilityHelper* mark = QueryBarAccessibilityHelper(tools, kHelperSlotMark);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetParentBarHelper(), toolbar);
    EXPECT_EQ(toolbar->IndexOfChild(mark), -1) << "the mark hangs below the bar without being its child";
    if (!tools->IsMarkVisible()) {
        // Tests the one bit only, since the state may carry other flags.
        EXPECT_EQ(mark->GetState(0) & kStateSystemInvisible, kStateSystemInvisible);
    }
}

TEST_F(NavigationTest, ClosingTheMarksDropDownSelectsTheMarkAgainWhileNavigating)
{
    TdxBarControl* tools = WindowOf(Tools);
    // A window can have more than one helper; the slot asks for the one of the mark instead of the
    // bar's own.
    auto* mark = static_cast<TdxBarControlMarkAccessibilityHelper*>(QueryBarAccessibilityHelper(tools, kHelperSlotMark));
    EXPECT_TRUE(mark->WantsKey(VK_RETURN) && mark->WantsKey(VK_ESCAPE) && mark->WantsKey(VK_SPACE));
    Controller()->StartNavigation(QueryBarAccessibilityHelper(tools));
    // HandleKey takes the key by reference, so it needs a variable.
    Word enter = VK_RETURN;
    EXPECT_TRUE(mark->HandleKey(enter));
    EXPECT_EQ(tools->GetMarkState(), 2) << "Enter drops the mark down";
    // Closes the drop-down. Asking for state 0 ends in state 1 here, because navigation is running
    // and the mark is selected again.
    tools->SetMarkState(0);
    EXPECT_TRUE(IsBarMarkSelectedInNavigation(tools));
    EXPECT_EQ(tools->GetMarkState(), 1) << "a keyboard-selected mark shows hot";
    EXPECT_EQ(Controller()->GetSelectedObjectParent(), QueryBarAccessibilityHelper(tools));
    // Its bar goes: the controller forgets both.
    Tools->SetVisible(false);
    delete Tools;
    // The member must not keep pointing at the deleted bar.
    Tools = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Controller()->GetStoredSelectedObject(), nullptr);
    // The parent is checked as well as the selection: both referred to helpers of the window that
    // has gone.
    EXPECT_EQ(Controller()->GetSelectedObjectParent(), nullptr);
}

TEST_F(NavigationTest, EscapeOnAToolbarLeavesTheKeyboardMode)
{
    TdxBarControl* tools = WindowOf(Tools);
    tools->ActivateForKeyboard(nullptr);
    EXPECT_EQ(tools->GetSelectedControl(), ControlOf(ToolItem(Tools, 0))) << "no control: the first selectable one";
    // Sent straight to the toolbar's window, so it is the window's own handling of Esc that has to
    // end the mode.
    SendMessage(tools->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    EXPECT_EQ(tools->GetSelectedControl(), nullptr);
}

// While customizing, a toolbar taken by the keyboard brings the form it docks in (a floating one:
// its manager's form) in front of other windows, unless the keyboard already works inside that form's
// dock site; nothing moves or changes size.
TEST_F(NavigationTest, WhileCustomizingKeyboardActivationRaisesTheDockingForm)
{
    // Has no owner, so the test deletes it at the end.
    auto* other = new TForm(nullptr);
    other->SetBounds(80, 40, 300, 200);
    other->Show();
    test_driver::PumpUntilIdle();
    struct Case
    {
        const char* Name;
        // Raised is the expected result; the other three set up the case. The last row differs
        // from "docked" only in SiteFocused, which is what must stop the raise.
        bool Customizing, Floating, SiteFocused, Raised;
    };
    const Case cases[] = {
        {"not customizing", false, false, false, false},
        {"docked", true, false, false, true},
        {"floating", true, true, false, true},
        {"its dock site focused", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Docking is changed before the window is looked up, so each round works with the control
        // the bar has in that state.
        Tools->SetDockingStyle(c.Floating ? dsNone : dsTop);
        test_driver::PumpUntilIdle();
        TdxBarControl* tools = WindowOf(Tools);
        ASSERT_NE(tools, nullptr);
        Manager->SetCustomizing(c.Customizing);
        if (c.SiteFocused)
            SetFocus(Site(dsTop)->Handle());
        // Puts the other form on top without moving, resizing or activating it, so the focus set
        // just above stays where it is.
        SetWindowPos(other->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Confirms the starting order; if the form were already on top, the Raised check would
        // prove nothing.
        ASSERT_TRUE(IsWindowAbove(other->Handle(), Form->Handle()));
        const TRect bounds = Form->GetBoundsRect();
        tools->ActivateForKeyboard(nullptr);
        EXPECT_EQ(IsWindowAbove(Form->Handle(), other->Handle()), c.Raised);
        EXPECT_EQ(Form->GetBoundsRect(), bounds);
        // Hides the window and ends customizing, so that neither carries over into the next case.
        tools->HideAlone();
        Manager->SetCustomizing(false);
        test_driver::PumpUntilIdle();
    }
    delete other;
}

TEST_F(NavigationTest, KeyboardSelectedMenuItemScreenshot)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetCaption("Справочник организаций"_cp);
    File->SetCaption("Файл"_cp);
    EditMenu->SetCaption("Правка"_cp);
    Help->SetCaption("Справка"_cp);
    for (int i = 0; i < 3; ++i)
        ToolItem(Tools, i)->SetCaption(i == 0 ? "Создать"_cp : i == 1 ? "Найти"_cp : "Печать"_cp);
    File->GetItemLinks()->GetLink(0)->GetItem()->SetCaption("Открыть..."_cp);
    File->GetItemLinks()->GetLink(1)->GetItem()->SetCaption("Сохранить"_cp);
    File->GetItemLinks()->GetLink(2)->GetItem()->SetCaption("Выход"_cp);
    test_driver::PumpUntilIdle();
    test_driver::PressKey(VK_MENU);
    test_driver::PressKey(VK_DOWN);
    // The first Down opened the menu on its first entry; this one moves to the second, the caption
    // expected below.
    test_driver::PressKey(VK_DOWN);
    ASSERT_NE(dynamic_cast<TdxBarSubMenuControl*>(GetActiveBarControl()), nullptr);
    // Selected() returns the caption's bytes as they are, so the expected text goes through the
    // same _cp conversion as the caption did.
    EXPECT_EQ(Selected(), std::string("Сохранить"_cp.c_str()));
    const std::string path = BuildFolderPath("bars_keyboard.png");
    ASSERT_TRUE(test_driver::Screenshot(path));
    std::printf("screenshot: %s\n", path.c_str());
}
using MenuNavigationTest = MenuTest;

TEST_F(MenuNavigationTest, TabOnTheLastItemOfAShortenedMenuExpandsItElseFollowsTheTabOrder)
{
    NewPopup(6);
    Popup->SetUseRecentItems(true);
    // Links 3 to 5, Item 4 to Item 6, are marked as not recently used. That leaves three of the
    // six links shown.
    for (int i = 3; i < 6; ++i)
        Popup->GetItemLinks()->GetLink(i)->SetMostRecentlyUsed(false);
    TdxBarSubMenuControl* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetItemLinks()->GetShownLinkCount(), 3);
    // Asks the popup for its window each time instead of using menu, because expanding the menu
    // may replace the window it was opened with.
    auto selected = [&] {
        TdxBarItemLink* link = Popup->GetBarControl()->GetSelectedLink();
        return link != nullptr ? std::string(link->GetItem()->GetCaption()) : std::string();
    };
    // Shown link 1 is Item 2, the last but one, so one Tab stays within the shown links and the
    // next has to expand the menu.
    menu->SetSelectedControl(menu->GetItemLinks()->GetShownLink(1)->GetControl());
    GetBarNavigationController()->HandleNavigationKey(VK_TAB);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(selected(), "Item 3") << "inside the shown links Tab is the tab order";
    GetBarNavigationController()->HandleNavigationKey(VK_TAB);
    test_driver::PumpUntilIdle();
    ASSERT_NE(Popup->GetBarControl(), nullptr);
    EXPECT_EQ(Popup->GetBarControl()->GetItemLinks()->GetShownLinkCount(), 6) << "the menu shows all its links";
    EXPECT_EQ(selected(), "Item 4") << "and the next of the full menu is selected";
    Popup->GetBarControl()->Close();
}
// A main menu's titles open their menus with no arrow over the caption; the same item on a
// toolbar shows its arrow.
TEST_F(NavigationTest, MenuTitlesOnTheMainMenuShowNoArrow)
{
    TdxBar* other = NewBar("Other");
    // The same item gets a second link, so title and button differ only in the bar they stand on.
    TdxBarItemLink* toolbarLink = other->GetItemLinks()->AddItem(File);
    other->SetDockingStyle(dsTop);
    other->SetRow(3);
    other->SetVisible(true);
    test_driver::PumpUntilIdle();
    TdxBarItemControl* title = ControlOf(File, 0);
    TdxBarItemControl* onToolbar = toolbarLink->GetControl();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(onToolbar, nullptr);
    // The flag is read from the draw parameters, which have to be calculated first.
    title->CalcDrawParams(true);
    onToolbar->CalcDrawParams(true);
    EXPECT_TRUE(static_cast<TdxBarButtonLikeControlDrawParams*>(title->GetDrawParams())->OnMainMenu);
    EXPECT_FALSE(static_cast<TdxBarButtonLikeControlDrawParams*>(onToolbar->GetDrawParams())->OnMainMenu);
}

// Leaving a toolbar for another window sends the toolbar nothing; the manager watches the cursor
// and takes the hot state away once it has left.
TEST_F(NavigationTest, LeavingAToolbarForAnotherWindowEndsItsHotState)
{
    TdxBarControl* window = WindowOf(Tools);
    ASSERT_NE(window, nullptr);
    TdxBarItemControl* button = ToolItem(Tools, 0)->GetLink(0)->GetControl();
    ASSERT_NE(button, nullptr);
    const TRect r = button->GetViewInfo()->GetBounds();
    // The bounds are relative to the toolbar's window, so the button's centre is converted to
    // screen coordinates before the mouse goes there.
    test_driver::MoveMouse(test_driver::ScreenPointOf(window->GetHandle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    // The toolbar must be hot first, or the checks after leaving would pass without anything
    // having happened.
    ASSERT_EQ(Manager->HotBarControl, window);

    // Straight onto the desktop, far from the form: no message reaches the toolbar.
    test_driver::MoveMouse({5, 590});
    // Nothing but the passing of time can tell the manager that the cursor has left, so the clock
    // is moved on before the queue is pumped.
    test_driver::AdvanceClock(50);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Manager->HotBarControl, nullptr);
    // The window's own hot link has to go too, not just the manager's note of which bar is hot.
    EXPECT_EQ(window->GetHotLink(), nullptr);
}

} // namespace
