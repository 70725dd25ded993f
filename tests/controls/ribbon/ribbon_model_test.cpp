/*
 * Exercises the ribbon's model without looking at pixels: tabs and their groups, toolbars that
 * move between dock controls, the quick-access toolbar, the application menu, wheel routing, and
 * reading and writing the form's description and layout settings. Most tests build a form through
 * the fixture, change one thing and read the result back from the ribbon, its view info or the
 * form's Changes list, which collects the names of tabs that became active. The RibbonForms tests
 * start from the main window's description instead, and the RibbonLayout tests pass values through
 * a temporary settings file. Several tests delete objects on purpose, and the fixture's pointer to
 * a deleted form, ribbon or manager has to be nulled straight after.
 */
#include "tests/controls/ribbon/ribbon_fixture.h"

#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_layout_events.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/status_bar.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/exceptions.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

template <> void ClassDescription<TRibbonTestForm>::Describe(TClassTables& t)
{
    // Publishes the handler under a string, so that a form description can name it as an event
    // handler; the string has to stay the same as the one the description uses.
    t.Method("RibbonTabChanged", &TRibbonTestForm::RibbonTabChanged);
}
IMPLEMENT_CLASS(TRibbonTestForm)

namespace
{
// The message of what body raises, or "" when it raises nothing.
template <typename Body>
std::string RaisedMessage(Body body)
{
    // Only Exception and its descendants are turned into text. Anything else thrown by body passes
    // through and fails the test, and an exception with an empty message would look the same as
    // none.
    try {
        body();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// The pointers are plain references to tabs the form owns. A test that deletes a tab must not use
// its pointer again until MakeABC has filled it anew.
class RibbonModel : public RibbonTest
{
protected:
    // Tabs A, B and C, A active.
    void MakeABC()
    {
        NewRibbonForm();
        // The first tab added to a ribbon without tabs becomes active, which is how A ends up
        // active with no call to SetActive. The component names matter as well: Changes records
        // them and Find looks them up.
        A = AddTab("A");
        A->SetName("tabA");
        B = AddTab("B");
        B->SetName("tabB");
        C = AddTab("C");
        C->SetName("tabC");
        // Drops whatever the setup itself reported, so that a test sees only the changes it
        // causes.
        Form->Changes.clear();
    }
    TdxRibbonTab* A = nullptr;
    TdxRibbonTab* B = nullptr;
    TdxRibbonTab* C = nullptr;
};

// The constructor checks the owner and SetParent checks the parent, with a different message for
// each. The fixture's form already holds a ribbon, so a second one owned by the same form is
// refused as a duplicate, while a panel is refused because it is no form.
TEST_F(RibbonModel, OwnerAndParentChecksRaiseWithTheClassName)
{
    NewRibbonForm();
    EXPECT_EQ(RaisedMessage([&] { new TdxRibbon(Form); }), "There should be only one TdxRibbon instance on the form");
    auto* panel = new TPanel(Form);
    EXPECT_EQ(RaisedMessage([&] { new TdxRibbon(panel); }), "TdxRibbon should have TCustomForm as its Owner");
    panel->SetParent(Form);
    EXPECT_EQ(RaisedMessage([&] { Ribbon->SetParent(panel); }), "TdxRibbon should have TCustomForm as its Parent");
    // The refused parent must leave the ribbon where it was, not halfway between two parents.
    EXPECT_EQ(Ribbon->GetParent(), Form);
}

// With a nil owner the ribbon takes the application's main form. That form is a fresh one here,
// because the fixture's form already has its single ribbon and would refuse another.
TEST_F(RibbonModel, ANilOwnerBecomesTheMainForm)
{
    NewRibbonForm();
    auto* other = new TRibbonTestForm(nullptr);
    Application()->SetMainForm(other);
    auto* ribbon = new TdxRibbon(nullptr);
    EXPECT_EQ(ribbon->Owner(), other);
    // The main form is cleared before the form is deleted, so that the application is not left
    // pointing at a freed object. The new ribbon goes with the form that owns it.
    Application()->SetMainForm(nullptr);
    delete other;
}

// One empty group meets both refusals in turn: first the quick-access toolbar's bar, then a bar
// that a second group of the same tab already shows. After each exception the group must still
// have no toolbar, so the checks have to come before the assignment.
TEST_F(RibbonModel, ToolbarMisuseRaisesAndTheGroupKeepsNothing)
{
    MakeABC();
    TdxBar* quick = NewBar("barQuick");
    TdxBar* bar = NewBar("barOne");
    Ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
    TdxRibbonTabGroup* group = A->GetGroups()->Add();
    EXPECT_EQ(RaisedMessage([&] { group->SetToolBar(quick); }), "This toolbar is already used as the QuickAccessToolbar");
    EXPECT_EQ(group->GetToolBar(), nullptr);
    AddGroup(A, bar);
    EXPECT_EQ(RaisedMessage([&] { group->SetToolBar(bar); }),
              "At least one group in this tab already contains this toolbar");
    EXPECT_EQ(group->GetToolBar(), nullptr);
    // Another tab may show the same toolbar.
    EXPECT_EQ(RaisedMessage([&] { AddGroup(B, bar); }), "");
}

// A bar that belongs to another bar manager is dropped silently, unlike the misuses above, which
// raise. The group simply stays empty.
TEST_F(RibbonModel, AToolbarOfAnotherManagerIsIgnored)
{
    MakeABC();
    auto* otherForm = new TRibbonTestForm(nullptr);
    auto* otherManager = new TdxBarManager(otherForm);
    TdxBar* foreign = otherManager->GetBars()->AddBar();
    TdxRibbonTabGroup* group = A->GetGroups()->Add();
    group->SetToolBar(foreign);
    EXPECT_EQ(group->GetToolBar(), nullptr);
    // Takes the second manager and its bar along, as the form owns them.
    delete otherForm;
}

// One round of the test below: the component name of the tab to delete while it is active, and the
// name of the tab expected to take over.
struct NeighbourCase
{
    const char* Removed;
    const char* Active;  // "-" for none
};

TEST_F(RibbonModel, DestroyingTheActiveTabActivatesItsNeighbour)
{
    // The tab after the deleted one is preferred, and the one before it is used only at the end of
    // the row. From A, B, C: deleting B gives C, deleting C gives B because nothing follows it,
    // and deleting A gives B.
    const NeighbourCase cases[] = {{"tabB", "tabC"}, {"tabC", "tabB"}, {"tabA", "tabB"}};
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.Removed);
        MakeABC();
        TdxRibbonTab* removed = Find<TdxRibbonTab>(c.Removed);
        removed->SetActive(true);
        // Activating B or C has just been reported, so the list is emptied again; what remains
        // after the delete is the single change to the neighbour.
        Form->Changes.clear();
        delete removed;
        ASSERT_NE(Ribbon->GetActiveTab(), nullptr);
        EXPECT_EQ(Ribbon->GetActiveTab()->Name(), c.Active);
        EXPECT_EQ(Form->Changes, std::vector<AnsiString>{c.Active});
        // The next round builds a new form through MakeABC, so this one and its remaining tabs go
        // first.
        delete Form;
        Form = nullptr;
    }
}

// With no neighbour to move to, the active tab becomes null. Code that reads the active tab must
// therefore cope with a ribbon that has none.
TEST_F(RibbonModel, DestroyingTheOnlyTabLeavesNoneActive)
{
    NewRibbonForm();
    TdxRibbonTab* only = AddTab("Only");
    EXPECT_EQ(Ribbon->GetActiveTab(), only);
    delete only;
    EXPECT_EQ(Ribbon->GetActiveTab(), nullptr);
    EXPECT_EQ(Ribbon->GetVisibleTabCount(), 0);
}

// The visible index counts visible tabs only, and a hidden tab has -1. With B hidden, C moves from
// index 2 to 1 and becomes active as the next visible tab; with C hidden too, nothing visible
// follows and the choice falls back to A.
TEST_F(RibbonModel, HidingTheActiveTabActivatesTheNextVisibleOrThePrevious)
{
    MakeABC();
    B->SetActive(true);
    B->SetVisible(false);
    EXPECT_EQ(Ribbon->GetActiveTab(), C);
    EXPECT_EQ(B->GetVisibleIndex(), -1);
    EXPECT_EQ(C->GetVisibleIndex(), 1);
    C->SetVisible(false);
    EXPECT_EQ(Ribbon->GetActiveTab(), A);
    A->SetVisible(false);
    EXPECT_EQ(Ribbon->GetActiveTab(), nullptr);
    EXPECT_EQ(ViewInfo()->GetTabsViewInfo()->Count(), 0);
    // B is second in the full list but the only visible tab now, so its visible index is 0. Asking
    // for visible index 1, one past the end, answers null and does not raise.
    B->SetVisible(true);
    EXPECT_EQ(B->GetVisibleIndex(), 0);
    EXPECT_EQ(Ribbon->GetVisibleTab(0), B);
    EXPECT_EQ(Ribbon->GetVisibleTab(1), nullptr);
}

// The changing event is asked before the switch and can veto it. A veto leaves both the active tab
// and the reported changes untouched; the changed event follows only a switch that took place.
TEST_F(RibbonModel, ARefusedSwitchChangesNothing)
{
    MakeABC();
    int asked = 0;
    auto refuseB = [&](TObject*, TdxRibbonTab* tab, bool& allow) {
        ++asked;
        allow = tab != B;
    };
    Ribbon->OnTabChanging = TdxRibbonTabChangingEvent(refuseB);
    Ribbon->SetActiveTab(B);
    EXPECT_EQ(Ribbon->GetActiveTab(), A);
    EXPECT_TRUE(Form->Changes.empty());
    Ribbon->SetActiveTab(C);
    EXPECT_EQ(Ribbon->GetActiveTab(), C);
    EXPECT_EQ(Form->Changes, std::vector<AnsiString>{"tabC"});
    // One question for the refused B and one for the allowed C.
    EXPECT_EQ(asked, 2);
    // At design time the handler is not asked, but the change is still reported.
    Ribbon->SetDesigning(true, false);
    // The handler would still refuse B, so the switch succeeding with the count left at 2 shows
    // that it was bypassed.
    Ribbon->SetActiveTab(B);
    EXPECT_EQ(Ribbon->GetActiveTab(), B);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Form->Changes.back(), "tabB");
    Ribbon->SetDesigning(false, false);
}

// The shortcut reaches the ribbon through its key preview interface. Of the four cases only
// Ctrl+F1 at run time toggles; the key without Ctrl, another key with Ctrl, and the right
// combination at design time do nothing.
TEST_F(RibbonModel, CtrlF1TogglesTheGroupsOnlyAtRunTime)
{
    MakeABC();
    struct Case
    {
        Word Key;
        TShiftState Shift;
        bool Designing;
        bool Toggles;
    };
    const Case cases[] = {
        {VK_F1, TShiftState{ssCtrl}, false, true},
        {VK_F1, TShiftState{}, false, false},
        {VK_F2, TShiftState{ssCtrl}, false, false},
        {VK_F1, TShiftState{ssCtrl}, true, false},
    };
    IdxRibbonKeyPreview* preview = nullptr;
    ASSERT_EQ(Ribbon->QueryInterface(IdxRibbonKeyPreview::IID, reinterpret_cast<void**>(&preview)), S_OK);
    for (const Case& c : cases) {
        Ribbon->SetDesigning(c.Designing, false);
        // The state carries over from one case to the next: the first case flips it and the later
        // ones start from there. Each case therefore compares with the value read just before its
        // key press.
        const bool before = Ribbon->GetShowTabGroups();
        // KeyDown takes the key by reference and sets it to 0 when it has used it, so a copy is
        // passed and the case keeps the original for the comparison.
        Word key = c.Key;
        preview->KeyDown(key, c.Shift);
        EXPECT_EQ(Ribbon->GetShowTabGroups(), c.Toggles ? !before : before);
        EXPECT_EQ(key, c.Toggles ? 0 : c.Key);
    }
    Ribbon->SetDesigning(false, false);
}

// Setting a scheme by name finds the registered skin without regard to case, and the getter
// answers with the skin's own spelling: "black" is read back as "Black". Handlers run only when
// the scheme really changes, so the unknown "Purple" and the already current "BLACK" leave the
// count at 1, and "Silver" makes it 2.
TEST_F(RibbonModel, SchemeNamesCompareWithoutCaseAndUnknownNamesAreIgnored)
{
    NewRibbonForm();
    int notified = 0;
    auto handler = [&](TObject* sender, const void*) {
        EXPECT_EQ(sender, Ribbon);
        ++notified;
    };
    Ribbon->ColorSchemeChangedHandlers().Add(TdxEventHandler(handler));
    EXPECT_EQ(Ribbon->GetColorSchemeName(), "Blue");
    Ribbon->SetColorSchemeName("black");
    EXPECT_EQ(Ribbon->GetColorSchemeName(), "Black");
    EXPECT_EQ(notified, 1);
    Ribbon->SetColorSchemeName("Purple");
    EXPECT_EQ(Ribbon->GetColorSchemeName(), "Black");
    Ribbon->SetColorSchemeName("BLACK");
    EXPECT_EQ(notified, 1);
    Ribbon->SetColorSchemeName("Silver");
    EXPECT_EQ(notified, 2);
    Ribbon->ColorSchemeChangedHandlers().Remove(TdxEventHandler(handler));
}

// The status bar follows the ribbon's skin instead of keeping one of its own, so a scheme set on
// the ribbon shows up in the bar without any call on the bar.
TEST_F(RibbonModel, AStatusBarLinkedToTheRibbonDrawsWithItsCurrentSkin)
{
    NewRibbonForm();
    // The plain status bar unit is started before the ribbon status bar unit, and they are shut
    // down in the opposite order at the end, after the bar has been deleted.
    InitializeStatusBarUnit();
    InitializeRibbonStatusBarUnit();
    auto* bar = new TdxRibbonStatusBar(Form);
    bar->SetParent(Form);
    bar->SetRibbon(Ribbon);
    EXPECT_EQ(bar->GetRibbon(), Ribbon);
    EXPECT_EQ(bar->GetSkin(), Ribbon->GetSkin());
    Ribbon->SetColorSchemeName("Silver");
    EXPECT_EQ(bar->GetSkin()->GetName(), "Silver");
    // The ribbon goes first on purpose: the bar must notice and drop its reference, or its next
    // use of the skin would go through a freed ribbon.
    delete Ribbon;
    Ribbon = nullptr;
    EXPECT_EQ(bar->GetRibbon(), nullptr);
    delete bar;
    FinalizeRibbonStatusBarUnit();
    FinalizeStatusBarUnit();
}

// Each font takes its colour from the skin until a font is assigned to it. Assigning the group
// font marks afGroup, so the change to "Black" leaves it red, while the group header font, still
// unassigned, takes the new skin's colour 7.
TEST_F(RibbonModel, ASkinChangeRecolorsTheUnassignedFontsAndKeepsAssignedOnes)
{
    NewRibbonForm();
    TdxRibbonFonts* fonts = Ribbon->GetFonts();
    EXPECT_EQ(fonts->GetGroup()->GetColor(), Ribbon->GetSkin()->GetTextColor(6));
    TFont own;
    own.SetName("Tahoma");
    own.SetColor(clRed);
    fonts->SetGroup(&own);
    EXPECT_TRUE(fonts->GetAssignedFonts().Contains(afGroup));
    Ribbon->SetColorSchemeName("Black");
    EXPECT_EQ(fonts->GetGroup()->GetColor(), clRed);
    EXPECT_EQ(fonts->GetGroupHeader()->GetColor(), Ribbon->GetSkin()->GetTextColor(7));
    // The tab header's colour always comes from the skin.
    fonts->GetTabHeader()->SetColor(clLime);
    // The lime set above must not come through: the header font is answered with the skin's colour
    // 5 for true and 4 for false.
    EXPECT_EQ(fonts->GetTabHeaderFont(true)->GetColor(), Ribbon->GetSkin()->GetTextColor(5));
    EXPECT_EQ(fonts->GetTabHeaderFont(false)->GetColor(), Ribbon->GetSkin()->GetTextColor(4));
}

// The height is derived from the view info's layout. Requests from outside are ignored whether
// they are larger (300) or smaller (12), and whether they come through SetHeight or SetBounds.
TEST_F(RibbonModel, NobodySetsTheRibbonsHeight)
{
    MakeABC();
    const int height = Ribbon->GetHeight();
    EXPECT_EQ(height, ViewInfo()->GetHeight());
    EXPECT_GT(height, 0);
    Ribbon->SetHeight(300);
    EXPECT_EQ(Ribbon->GetHeight(), height);
    Ribbon->SetBounds(0, 0, Ribbon->GetWidth(), 12);
    EXPECT_EQ(Ribbon->GetHeight(), height);
}

// A toolbar has one dock control at a time, even when groups on several tabs show it. Adding it to
// B and C leaves it on the active tab A, activating B pulls it there, and each deletion after that
// hands it to a remaining tab that still has a group for it.
TEST_F(RibbonModel, ASharedToolbarStaysOnTheActiveTabThenMovesOn)
{
    MakeABC();
    TdxBar* shared = NewBar("barShared");
    AddGroup(A, shared);
    TdxRibbonTabGroup* onB = AddGroup(B, shared);
    TdxRibbonTabGroup* onC = AddGroup(C, shared);
    EXPECT_EQ(shared->GetDockControl(), A->GetGroupsDockControl());
    B->SetActive(true);
    EXPECT_EQ(shared->GetDockControl(), B->GetGroupsDockControl());
    delete onB;  // the toolbar goes to the next tab that shows it
    EXPECT_EQ(shared->GetDockControl(), A->GetGroupsDockControl());
    // B is still active but no longer has a group for the toolbar, so the toolbar goes to C
    // although C is not the active tab.
    delete A;
    EXPECT_EQ(shared->GetDockControl(), C->GetGroupsDockControl());
    delete onC;  // no other tab: back to undocked, still visible
    EXPECT_EQ(shared->GetDockControl(), nullptr);
    EXPECT_EQ(shared->GetDockingStyle(), dsNone);
    EXPECT_TRUE(shared->GetVisible());
}

// A group does not outlive its toolbar. The groups on A and C that show the deleted bar disappear,
// whether or not their tab is active, and the group with the other bar moves up to index 0.
TEST_F(RibbonModel, DeletingAToolbarDeletesEveryGroupThatShowsIt)
{
    MakeABC();
    TdxBar* bar = NewBar("barGone");
    TdxBar* kept = NewBar("barKept");
    AddGroup(A, bar);
    AddGroup(A, kept);
    AddGroup(C, bar);
    delete bar;
    ASSERT_EQ(A->GetGroups()->Count(), 1);
    EXPECT_EQ(A->GetGroups()->Items(0)->GetToolBar(), kept);
    EXPECT_EQ(C->GetGroups()->Count(), 0);
}

// A bar serves either the quick-access toolbar or tab groups. Taking it for quick access deletes
// its groups on both tabs, the reverse of the check that refuses the quick-access bar to a group.
TEST_F(RibbonModel, TakingAToolbarForQuickAccessRemovesItsGroups)
{
    MakeABC();
    TdxBar* bar = NewBar("barBoth");
    AddGroup(A, bar);
    AddGroup(B, bar);
    TdxRibbonQuickAccessToolbar* qat = Ribbon->GetQuickAccessToolbar();
    qat->SetToolbar(bar);
    EXPECT_EQ(A->GetGroups()->Count(), 0);
    EXPECT_EQ(B->GetGroups()->Count(), 0);
    EXPECT_EQ(bar->GetDockControl(), qat->GetDockControl());
    EXPECT_TRUE(ViewInfo()->IsQuickAccessToolbarShown());
    // Giving the bar up leaves it undocked, and the quick-access area is no longer shown.
    qat->SetToolbar(nullptr);
    EXPECT_EQ(bar->GetDockControl(), nullptr);
    EXPECT_FALSE(ViewInfo()->IsQuickAccessToolbarShown());
    // Removing the quick-access toolbar's bar clears the reference.
    qat->SetToolbar(bar);
    delete bar;
    EXPECT_EQ(qat->GetToolbar(), nullptr);
}

// When the click handler sets handled, the ribbon opens nothing and IsApplicationMenuShown stays
// false. The button keeps state 2, the value it also has while a menu is open, since no menu
// closes to reset it.
TEST_F(RibbonModel, AHandledApplicationMenuClickOpensNoMenuAndLeavesTheButtonPressed)
{
    NewRibbonForm();
    auto* menu = new TdxBarApplicationMenu(Form);
    menu->SetBarManager(Manager);
    Ribbon->GetApplicationButton()->SetMenu(menu);
    int clicks = 0;
    Ribbon->OnApplicationMenuClick = TdxRibbonApplicationMenuClickEvent([&](TObject*, bool& handled) {
        ++clicks;
        handled = true;
    });
    Ribbon->ShowApplicationMenu();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Ribbon->GetAppButtonState(), 2);
    EXPECT_FALSE(Ribbon->IsApplicationMenuShown());
    EXPECT_FALSE(menu->GetIsPoppedUp());
    // Deleting the menu also clears the application button's reference to it.
    delete menu;
    EXPECT_EQ(Ribbon->GetApplicationButton()->GetMenu(), nullptr);
}

// ShowApplicationMenu returns only once the menu has closed, so the checks on the open menu run in
// an idle action queued beforehand. That action stores what it sees, closes the menu, and the
// expectations are compared after the call returns.
TEST_F(RibbonModel, TheApplicationMenuOpensAtTheButtonAndThePressGoesWithIt)
{
    NewRibbonForm();
    AddTab("Tab");
    Ribbon->GetQuickAccessToolbar()->SetToolbar(NewBar("barQuick"));  // the button shows
    auto* menu = new TdxBarApplicationMenu(Form);
    menu->SetBarManager(Manager);
    auto* item = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
    item->SetCaption("Выход"_cp);
    menu->GetItemLinks()->AddItem(item);
    int ownPopups = 0;
    menu->OnPopup = TNotifyEvent([&](TObject*) { ++ownPopups; });
    Ribbon->GetApplicationButton()->SetMenu(menu);
    const TRect button = ViewInfo()->GetApplicationButtonRect();
    const TPoint expected = Ribbon->ClientToScreen(TPoint{button.Left, button.Top + 28});  // 2/3 of 42
    // Starting values that no correct run produces, so that an idle action that did not run shows
    // up as a failure.
    TPoint at{-1, -1};
    int stateWhileOpen = -1;
    bool shownWhileOpen = false;
    test_driver::QueueIdleAction([&] {
        TdxBarSubMenuControl* window = menu->GetBarControl();
        ASSERT_NE(window, nullptr);
        at = TPoint{window->GetLeft(), window->GetTop()};
        stateWhileOpen = Ribbon->GetAppButtonState();
        shownWhileOpen = Ribbon->IsApplicationMenuShown();
        // Closes the menu from within, which lets the waiting ShowApplicationMenu call return.
        window->CloseByKey();
    });
    Ribbon->ShowApplicationMenu();
    EXPECT_EQ(at, expected);
    EXPECT_EQ(stateWhileOpen, 2);
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_EQ(ownPopups, 1);  // the menu's own handler still runs, through the ribbon's
    // Here the press ends with the menu: the state goes from 2 back to 0, unlike the handled click
    // in the test above.
    EXPECT_EQ(Ribbon->GetAppButtonState(), 0);
    EXPECT_FALSE(Ribbon->IsApplicationMenuShown());
    // The menu's handler is its own again.
    menu->OnPopup(menu);
    EXPECT_EQ(ownPopups, 2);
}

// Switching tabs closes a bar menu that is open at that moment, and the switch itself still goes
// through.
TEST_F(RibbonModel, SwitchingTabsClosesOpenBarMenus)
{
    MakeABC();
    auto* menu = new TdxBarPopupMenu(Form);
    menu->SetBarManager(Manager);
    menu->GetItemLinks()->AddItem(static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>())));
    // Without this, Popup would wait for the menu to close, and the test could not switch tabs
    // while it is open.
    menu->WaitForCloseUp = false;
    menu->Popup(200, 200);
    ASSERT_TRUE(menu->GetIsPoppedUp());
    Ribbon->SetActiveTab(B);
    EXPECT_FALSE(menu->GetIsPoppedUp());
    EXPECT_EQ(Ribbon->GetActiveTab(), B);
}

// The first ribbon installs one mouse hook that all later ribbons share. Deleting the form leaves
// it in place, a second ribbon adds none, and only FinalizeRibbonUnit removes it, lowering the
// hook count by exactly one.
TEST_F(RibbonModel, TheWheelHookIsInstalledOnceAndRemovedAtShutdown)
{
    EXPECT_FALSE(IsRibbonMouseHookInstalled());
    NewRibbonForm();
    EXPECT_TRUE(IsRibbonMouseHookInstalled());
    const int hooks = ActiveHookCount();
    delete Form;
    Form = nullptr;
    EXPECT_TRUE(IsRibbonMouseHookInstalled());  // kept for the life of the program
    NewRibbonForm();
    EXPECT_EQ(ActiveHookCount(), hooks);
    FinalizeRibbonUnit();
    EXPECT_FALSE(IsRibbonMouseHookInstalled());
    EXPECT_EQ(ActiveHookCount(), hooks - 1);
    // Starts the unit again, as the fixture's ribbon still exists and what follows expects a
    // started unit.
    InitializeRibbonUnit();
}

TEST_F(RibbonModel, TheWheelOverTheRibbonOrItsChildrenGoesToTheRibbon)
{
    MakeABC();
    AddGroup(A, NewBar("barWheel"));
    int ribbonWheels = 0;
    int formWheels = 0;
    // Makes a wheel handler that counts into the given variable. It also marks the wheel as
    // handled, so that one turn is not passed on and counted by a second receiver.
    auto count = [](int& counter) {
        return TMouseWheelEvent([&counter](TObject*, TShiftState, int, TPoint, bool& handled) {
            ++counter;
            handled = true;
        });
    };
    Ribbon->OnMouseWheel = count(ribbonWheels);
    Form->OnMouseWheel = count(formWheels);  // the wheel's usual receiver: the focused window
    Form->SetFocus();
    test_driver::PumpUntilIdle();
    // Three probe points: a child window of the ribbon, the ribbon's own tab row, and the form's
    // area 40 pixels below the ribbon.
    const TPoint inGroups = A->GetGroupsDockControl()->ClientToScreen(TPoint{5, 5});
    const TPoint inTabRow = Ribbon->ClientToScreen(TPoint{20, ViewInfo()->GetTabsBounds().Top + 3});
    const TPoint belowRibbon = Form->ClientToScreen(TPoint{20, Ribbon->GetHeight() + 40});
    // The last two fields are the expected handler counts. Over the groups or the tab row an
    // enabled ribbon gets the wheel (1, 0); below it, or over a disabled ribbon, the focused form
    // does (0, 1).
    struct Case
    {
        TPoint Where;
        bool Enabled;
        int Ribbon, Form;
    };
    const Case cases[] = {
        {inGroups, true, 1, 0}, {inTabRow, true, 1, 0}, {belowRibbon, true, 0, 1}, {inGroups, false, 0, 1}};
    for (const Case& c : cases) {
        // Packs the point into one number for the failure message: X 123 and Y 45 give 1230045.
        SCOPED_TRACE(c.Where.X * 10000 + c.Where.Y);
        ribbonWheels = formWheels = 0;
        Ribbon->SetEnabled(c.Enabled);
        test_driver::Wheel(c.Where, -1);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(ribbonWheels, c.Ribbon);
        EXPECT_EQ(formWheels, c.Form);
    }
    Ribbon->SetEnabled(true);
}

// The wheel over an edit item of a group switches tabs; while it edits, or with a bar menu open,
// the wheel is left to the window under the cursor.
TEST_F(RibbonModel, TheWheelOverAGroupsEditorSwitchesTabsButNotWithAMenuOpen)
{
    MakeABC();
    TdxBar* bar = NewBar("barEditor");
    auto* edit = static_cast<TdxBarEdit*>(Manager->CreateItem(ClassOf<TdxBarEdit>()));
    edit->SetCaption("Найти"_cp);
    edit->SetWidth(120);
    bar->GetItemLinks()->AddItem(edit);
    AddGroup(A, bar);
    // The link needs a laid-out control before its rectangle can be read, so pending work is run
    // first.
    test_driver::PumpUntilIdle();
    TdxBarItemLink* link = bar->GetItemLinks()->GetLink(0);
    ASSERT_NE(link->GetControl(), nullptr);
    const TRect r = link->GetItemRect();
    // A point 10 pixels in from the editor's right edge, halfway down. It stays valid for the
    // later turns because the layout is the same whenever A is active again.
    const TPoint overEditor = bar->GetBarControl()->ClientToScreen({r.Right - 10, (r.Top + r.Bottom) / 2});
    test_driver::Wheel(overEditor, -1);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Ribbon->GetActiveTab(), B);

    // The first turn moved the ribbon to B, and the editor lies on A's groups.
    Ribbon->SetActiveTab(A);
    test_driver::PumpUntilIdle();
    test_driver::Click(overEditor);  // the edit's window now lies under the cursor
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(link->GetControl()->HasInPlaceWindow());
    test_driver::Wheel(overEditor, -1);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Ribbon->GetActiveTab(), A) << "an editing bar window is active: the wheel is the editor's";
    // Ends the editing, so that the menu part below is decided by the menu alone.
    test_driver::PressKey(VK_ESCAPE);

    Ribbon->SetActiveTab(A);
    auto* menu = new TdxBarPopupMenu(Form);
    menu->SetBarManager(Manager);
    menu->GetItemLinks()->AddItem(static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>())));
    menu->WaitForCloseUp = false;
    // The menu opens near the form's bottom right corner, well away from the ribbon, so that the
    // wheel points below lie over the ribbon and not over the menu.
    const TPoint far = Form->ClientToScreen(TPoint{Form->GetClientWidth() - 60, Form->GetClientHeight() - 60});
    menu->Popup(far.X, far.Y);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(menu->GetIsPoppedUp());
    const TPoint inGroups = A->GetGroupsDockControl()->ClientToScreen(TPoint{5, 5});
    for (const TPoint& p : {overEditor, inGroups}) {
        test_driver::Wheel(p, -1);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Ribbon->GetActiveTab(), A) << "a menu is open";
    }
}

// Toolbars belong to the manager and outlive the ribbon. Deleting the ribbon hands them back
// undocked but still visible, and takes the ribbon's handlers off the manager, which would
// otherwise call into a freed object.
TEST_F(RibbonModel, DestroyingTheRibbonReturnsItsToolbarsAndLeavesTheManager)
{
    MakeABC();
    TdxBar* quick = NewBar("barQuick");
    TdxBar* group = NewBar("barGroup");
    Ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
    AddGroup(A, group);
    // The font handlers are compared with a count taken now, since others may be listening too.
    // The layout handlers are the ribbon's alone, so they are checked as 1 before and 0 after.
    const int fontHandlers = Manager->FontChangedHandlers().Count();
    EXPECT_EQ(Manager->AfterLoadLayoutHandlers().Count(), 1);
    EXPECT_EQ(Manager->AfterSaveLayoutHandlers().Count(), 1);
    delete Ribbon;
    Ribbon = nullptr;
    for (TdxBar* bar : {quick, group}) {
        EXPECT_EQ(bar->GetDockControl(), nullptr);
        EXPECT_EQ(bar->GetDockingStyle(), dsNone);
        EXPECT_TRUE(bar->GetVisible());
    }
    EXPECT_EQ(Manager->FontChangedHandlers().Count(), fontHandlers - 1);
    EXPECT_EQ(Manager->AfterLoadLayoutHandlers().Count(), 0);
    EXPECT_EQ(Manager->AfterSaveLayoutHandlers().Count(), 0);
}

// The manager's bars go with it, and the groups and the quick-access reference go with the bars.
// The ribbon has to keep working on its tabs alone, with a height of the tab row plus 1 pixel.
TEST_F(RibbonModel, ARemovedBarManagerLeavesARibbonWithoutParts)
{
    MakeABC();
    AddGroup(A, NewBar("barGroup"));
    Ribbon->GetQuickAccessToolbar()->SetToolbar(NewBar("barQuick"));
    delete Manager;
    Manager = nullptr;
    EXPECT_EQ(Ribbon->GetBarManager(), nullptr);
    EXPECT_EQ(Ribbon->GetQuickAccessToolbar()->GetToolbar(), nullptr);
    EXPECT_EQ(A->GetGroups()->Count(), 0);
    // The tab row still lays out, with the 16-pixel image size.
    EXPECT_TRUE(ViewInfo()->AreTabsShown());
    EXPECT_FALSE(ViewInfo()->AreGroupsShown());
    EXPECT_EQ(Ribbon->GetHeight(), ViewInfo()->GetTabsHeight() + 1);
    // Painting has to get through without a bar manager as well.
    Ribbon->Repaint();
}

// The search climbs from the given window through its parents until it meets a ribbon, so the dock
// control inside the ribbon and the ribbon itself both lead to it. The form lies above the ribbon
// and is matched only when the second argument is true; a null window gives null in either case.
TEST_F(RibbonModel, FindRibbonOfWindowWalksChildWindowsAndForms)
{
    MakeABC();
    TdxBar* bar = NewBar("barFind");
    AddGroup(A, bar);
    HWND dock = A->GetGroupsDockControl()->Handle();
    EXPECT_EQ(FindRibbonOfWindow(dock, false), Ribbon);
    EXPECT_EQ(FindRibbonOfWindow(Ribbon->Handle(), false), Ribbon);
    EXPECT_EQ(FindRibbonOfWindow(Form->Handle(), false), nullptr);
    EXPECT_EQ(FindRibbonOfWindow(Form->Handle(), true), Ribbon);
    EXPECT_EQ(FindRibbonOfWindow(nullptr, true), nullptr);
}

// --- The main window's description --------------------------------------------------------------

class RibbonForms : public RibbonTest
{
};

// The program starts the ribbon's library and reads its main window: nothing else registers the
// skins the description's colour scheme names, and the ribbon paints through one.
TEST_F(RibbonForms, AMainWindowReadWithOnlyTheLibraryStartedFindsItsSkinAndPaints)
{
    // The order matters: skins registered earlier are removed while the unit is down, so the only
    // ones the form can find are those InitializeRibbonUnit registers.
    FinalizeRibbonUnit();
    UnregisterRibbonSkins();
    InitializeRibbonUnit();
    LoadMainWindow();
    ASSERT_NE(Ribbon->GetSkin(), nullptr);
    EXPECT_EQ(Ribbon->GetColorSchemeName(), "Blue");
}

// The description stores toolbars by name, and loading must turn each name into the bar itself, in
// the described order of the groups. The active tab's bars are docked as soon as loading is done.
TEST_F(RibbonForms, TheMainWindowsRibbonResolvesItsToolbarsOnLoad)
{
    LoadMainWindow();
    ASSERT_EQ(Ribbon->GetTabs()->Count(), 7);
    TdxRibbonTab* map = Find<TdxRibbonTab>("rtMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCaption(), "Карта"_cp);
    ASSERT_EQ(map->GetGroups()->Count(), 4);
    const char* names[] = {"barMapNavigate", "barMapSelection", "barMapNotes", "barMapOptions"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(map->GetGroups()->Items(i)->GetToolBar(), nullptr);
        EXPECT_EQ(map->GetGroups()->Items(i)->GetToolBar()->Name(), names[i]);
    }
    EXPECT_EQ(Ribbon->GetActiveTab(), Find<TdxRibbonTab>("rtCatalog"));
    EXPECT_EQ(Find<TdxBar>("barRubricator")->GetDockControl(), Ribbon->GetActiveTab()->GetGroupsDockControl());
    EXPECT_EQ(Ribbon->GetQuickAccessToolbar()->GetToolbar(), Find<TdxBar>("barQuickAccess"));
    EXPECT_EQ(Ribbon->GetColorSchemeName(), "Blue");
    EXPECT_TRUE(Ribbon->GetSupportNonClientDrawing());
    EXPECT_EQ(Ribbon->GetFonts()->GetGroup()->GetColor(), TColor(0x8B4215));
    // Switching shows the new tab's dock control, hides the previous one, and docks the new tab's
    // bars on the way.
    Ribbon->SetActiveTab(map);
    EXPECT_EQ(Form->Changes, std::vector<AnsiString>{"rtMap"});
    EXPECT_EQ(Find<TdxBar>("barMapNotes")->GetDockControl(), map->GetGroupsDockControl());
    EXPECT_TRUE(map->GetGroupsDockControl()->GetVisible());
    EXPECT_FALSE(Find<TdxRibbonTab>("rtCatalog")->GetGroupsDockControl()->GetVisible());
}

// A group writes its toolbar as the text property ToolbarName and not as a ToolBar reference. The
// name is resolved to a bar when the description is read again.
TEST_F(RibbonForms, ToolbarNamesRoundTripThroughADescription)
{
    LoadMainWindow(false);
    const AnsiString text = WriteComponentText(Form);
    EXPECT_NE(text.find("ToolbarName = 'barMapOptions'"), AnsiString::npos);
    EXPECT_EQ(text.find("ToolBar ="), AnsiString::npos);
    // The text is read into a fresh form, so that nothing left from the first one can make the
    // check pass.
    delete Form;
    Form = new TRibbonTestForm(nullptr);
    ReadComponentText(Form, text);
    auto* list = Find<TdxRibbonTab>("rtList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetGroups()->Count(), 3);
    EXPECT_EQ(list->GetGroups()->Items(1)->GetToolBar(), Find<TdxBar>("BarManagerBar2"));
    // The ribbon's part writes back unchanged (the toolbars' docked places are the bars' own).
    const AnsiString again = WriteComponentText(Form);
    // Compares from the ribbon's object to the end of the text; what is written before it is left
    // out.
    EXPECT_EQ(again.substr(again.find("object Ribbon:")), text.substr(text.find("object Ribbon:")));
}

// Read without its window, the main window's ribbon knows its height, so a panel aligned below it
// is placed there; the groups' toolbars are written floating (not docked at the
// form's top, where the text read again would put them), and the written text reads back to itself.
TEST_F(RibbonForms, TheMainWindowReadWithoutItsWindowIsLaidOutAndWrittenAsShown)
{
    std::string text = MainWindowRibbonText();
    // The last "end" closes the form object, so inserting before it makes the panel a child of the
    // form, after everything already described.
    text.insert(text.rfind("end\n"), "  object pnBelow: TPanel\n    Align = alLeft\n  end\n");
    Form = new TRibbonTestForm(nullptr);
    ReadComponentText(Form, text);
    // The precondition of this test: the layout below has to come out right before a window handle
    // exists.
    ASSERT_FALSE(Form->HandleAllocated());
    Ribbon = Find<TdxRibbon>("Ribbon");
    auto* panel = Find<TControl>("pnBelow");
    ASSERT_NE(panel, nullptr);
    const int height = Ribbon->GetHeight();
    EXPECT_GT(height, 0);
    EXPECT_EQ(panel->GetTop(), height);
    // A left-aligned panel fills the height that the ribbon leaves: a client height of 700 under a
    // ribbon of 150 would give 550.
    EXPECT_EQ(panel->GetHeight(), Form->GetClientHeight() - height);
    EXPECT_EQ(Find<TdxBar>("barRubricator")->GetDockControl(), Ribbon->GetActiveTab()->GetGroupsDockControl());

    const AnsiString written = WriteComponentText(Form);
    for (const char* docked : {"DockingStyle = dsTop", "      Row =", "FloatClientWidth =", "DockedLeft ="})
        EXPECT_EQ(written.find(docked), AnsiString::npos) << docked;
    // A second round trip into a separate form. Writing what was just read must give the same
    // text, or a description would drift a little with each save.
    auto* again = new TRibbonTestForm(nullptr);
    ReadComponentText(again, written);
    EXPECT_EQ(WriteComponentText(again), written);
    delete again;

    // Shown, the panel stays below the ribbon.
    ShowForm();
    EXPECT_EQ(panel->GetTop(), Ribbon->GetHeight());
}

// A name without a matching bar is no error on load: the group stays, with a null toolbar, so code
// that walks the groups must allow for that.
TEST_F(RibbonForms, AToolbarNameThatMatchesNoBarLeavesAnEmptyGroup)
{
    std::string text = MainWindowRibbonText();
    const std::string from = "ToolbarName = 'barSearch'";
    text.replace(text.find(from), from.size(), "ToolbarName = 'barMissing'");
    Form = new TRibbonTestForm(nullptr);
    ReadComponentText(Form, text);
    auto* search = Find<TdxRibbonTab>("rtSearch");
    ASSERT_EQ(search->GetGroups()->Count(), 1);
    EXPECT_EQ(search->GetGroups()->Items(0)->GetToolBar(), nullptr);
}

// The layout store keeps the quick-access position and the minimised state.
class RibbonLayout : public RibbonModel
{
protected:
    // The file is removed before the base class tears the form down. A failed removal is ignored,
    // which covers a test that wrote no file.
    void TearDown() override
    {
        std::remove(Path().c_str());
        RibbonModel::TearDown();
    }
    static std::string Path()
    {
        // One file a process: the test shards run at once, and each removes its file at the end.
        return (std::filesystem::temp_directory_path() /
                ("ribbon_layout_test_" + std::to_string(getpid()) + ".ini")).string();
    }
    // Calls the manager's layout handlers directly, so that only what they store reaches the file.
    // The ribbon builds its section name from the prefix, the form's name and its own: "Layout_"
    // with fmMain and Ribbon gives "Layout_fmMain_Ribbon".
    void Save()
    {
        TMemIniFile ini(Path());
        TdxBarLayoutEventArgs args{&ini, "Layout_"};
        Manager->AfterSaveLayoutHandlers().CallHandlers(Manager, &args);
        // A TMemIniFile keeps changes in memory; without this call nothing would reach the disk
        // for Load to read.
        ini.UpdateFile();
    }
    void Load()
    {
        // A new object reads the file afresh, so Load sees only what was really written.
        TMemIniFile ini(Path());
        TdxBarLayoutEventArgs args{&ini, "Layout_"};
        Manager->AfterLoadLayoutHandlers().CallHandlers(Manager, &args);
    }
};

TEST_F(RibbonLayout, ValuesRoundTripThroughASettingsFile)
{
    MakeABC();
    // The form's name is part of the section name, so it must be set before Save and stay the same
    // until Load.
    Form->SetName("fmMain");
    Ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
    Ribbon->SetShowTabGroups(false);
    Save();
    TMemIniFile check(Path());
    // Below the ribbon is stored as 1. The default of -1 tells a missing value from a stored one.
    EXPECT_EQ(check.ReadInteger("Layout_fmMain_Ribbon", "QuickAccessToolbarPosition", -1), 1);
    // Both settings are moved to their opposites, so the expected values can only come from the
    // file.
    Ribbon->GetQuickAccessToolbar()->SetPosition(qtpAboveRibbon);
    Ribbon->SetShowTabGroups(true);
    Load();
    EXPECT_EQ(Ribbon->GetQuickAccessToolbar()->GetPosition(), qtpBelowRibbon);
    EXPECT_FALSE(Ribbon->GetShowTabGroups());
}

// Positions 7 and -1 lie outside the known ones and read as above the ribbon. The minimised state
// is missing from these texts and reads as groups shown.
TEST_F(RibbonLayout, MissingOrUnknownValuesReadAsAboveWithGroupsShown)
{
    struct Case
    {
        const char* Text;
    };
    const Case cases[] = {{""}, {"[Layout_fmMain_Ribbon]\nQuickAccessToolbarPosition=7\n"},
                          {"[Layout_fmMain_Ribbon]\nQuickAccessToolbarPosition=-1\n"}};
    MakeABC();
    Form->SetName("fmMain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Opening for writing truncates the file, so nothing from the previous case is left in it.
        std::FILE* file = std::fopen(Path().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(c.Text, file);
        std::fclose(file);
        // Starts from the opposite of both expected values, so a Load that did nothing would fail
        // here.
        Ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
        Ribbon->SetShowTabGroups(false);
        Load();
        EXPECT_EQ(Ribbon->GetQuickAccessToolbar()->GetPosition(), qtpAboveRibbon);
        EXPECT_TRUE(Ribbon->GetShowTabGroups());
    }
}
} // namespace
