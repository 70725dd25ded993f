/*
 * Checks the tree of accessibility helpers that stands behind a ribbon: which helper is whose
 * child, what bounds and states they report, and where arrow keys and selection lead. A test
 * builds a ribbon with the fixture, asks for helpers by their owner objects and compares them by
 * pointer. The group movement test instead installs its own helper chooser, which answers for
 * chosen bars with fake groups whose rectangles are fixed, so the expected targets do not depend
 * on fonts or layout. That chooser works from three globals, which the fixture's teardown resets
 * before it checks that no helper is left.
 */
#include "controls/bars/bar_accessibility_helpers.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon_accessibility.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{
// An element with fixed screen bounds: what a group's command or caption button stands for in
// the tables below.
class FakeLeaf : public TdxBarAccessibilityHelper
{
public:
    // The leaf has no owner object, hence the nullptr to the base; its name is only there for the
    // test to find it by.
    FakeLeaf(std::string name, const TRect& bounds) : TdxBarAccessibilityHelper(nullptr), Name(std::move(name)), Bounds(bounds) {}
    TRect GetScreenBounds(Integer) override { return Bounds; }
    // A navigation target has to be selectable, so a leaf that said no could not serve as the end
    // of a move.
    bool GetSelectable() override { return true; }
    Integer GetState(Integer) override { return 0; }
    TdxBarManager* GetBarManager() override { return nullptr; }
    std::string Name;
    TRect Bounds;
};

// A group's caption buttons holding fake buttons.
class FakeCaptionButtons : public TdxBarCaptionButtonsAccessibilityHelper
{
public:
    using TdxBarCaptionButtonsAccessibilityHelper::TdxBarCaptionButtonsAccessibilityHelper;
    TcxAccessibilityHelper* GetChild(Integer index) override
    {
        // An index outside the list gives nullptr rather than reading past the vector.
        return index >= 0 && index < Integer(Buttons.size()) ? Buttons[std::size_t(index)].Get()->GetBarHelper() : nullptr;
    }
    Integer GetChildCount() override { return Integer(Buttons.size()); }
    Integer GetState(Integer) override { return 0; }
    std::vector<TdxBarHelperRef> Buttons;
};

// How a group of the fake layout looks: its bounds, whether it is collapsed, its commands and
// caption buttons (rectangles relative to the groups dock site's top left corner).
struct GroupLayout
{
    // Left, top, right, bottom, still relative to the dock site; FakeGroup shifts it to the
    // screen.
    TRect Bounds;
    bool Collapsed = false;
    // Their order here is the order of the group's children.
    std::vector<std::pair<std::string, TRect>> Items;
    std::vector<std::pair<std::string, TRect>> CaptionButtons;
    // Counted here and not in the helper, so the test can read it from its own map.
    int PopupsOpened = 0;
};

// A group window whose children and bounds come from a GroupLayout.
class FakeGroup : public TdxRibbonGroupBarControlAccessibilityHelper
{
public:
    // Builds the children once, with rectangles already shifted to the screen: with the origin at
    // (100, 200), {4, 4, 44, 24} becomes {104, 204, 144, 224}. The layout is also kept by pointer,
    // for the collapsed flag and the popup counter.
    FakeGroup(TdxBarControl* bar, GroupLayout* layout, const TPoint& origin)
        : TdxRibbonGroupBarControlAccessibilityHelper(bar), FLayout(layout)
    {
        for (const auto& [name, r] : layout->Items)
            FItems.emplace_back(new FakeLeaf(name, Moved(r, origin)));
        // Without caption buttons no container is made, and the group then has no extra last
        // child.
        if (!layout->CaptionButtons.empty()) {
            auto* buttons = new FakeCaptionButtons(bar);
            for (const auto& [name, r] : layout->CaptionButtons)
                buttons->Buttons.emplace_back(new FakeLeaf(name, Moved(r, origin)));
            FCaptionButtons = TdxBarHelperRef(buttons);
        }
        FBounds = Moved(layout->Bounds, origin);
    }
    bool IsCollapsed() override { return FLayout->Collapsed; }
    TCustomdxBarControl* OpenCollapsedPopup() override
    {
        // Only counts the request; nullptr tells the caller that no popup window came up.
        ++FLayout->PopupsOpened;
        return nullptr;
    }
    TRect GetScreenBounds(Integer) override { return FBounds; }
    Integer GetState(Integer) override { return 0; }
    Integer GetChildCount() override
    {
        // The caption buttons count as one child, their container: four commands and a caption
        // button make 5 children, four commands alone 4, and a collapsed group has none.
        return IsCollapsed() ? 0 : Integer(FItems.size()) + (FCaptionButtons ? 1 : 0);
    }
    TcxAccessibilityHelper* GetChild(Integer index) override
    {
        // Must agree with GetChildCount, which reports no children for a collapsed group even if
        // its layout lists some.
        if (IsCollapsed() || index < 0)
            return nullptr;
        if (index < Integer(FItems.size()))
            return FItems[std::size_t(index)]->GetBarHelper();
        // The container comes right after the commands: with four of them, indexes 0 to 3 are
        // commands, 4 is the container and 5 gives nullptr.
        return index == Integer(FItems.size()) && FCaptionButtons ? FCaptionButtons->GetBarHelper() : nullptr;
    }

private:
    // Works on a copy, so the layout's own rectangle stays relative to the dock site.
    static TRect Moved(TRect r, const TPoint& origin)
    {
        OffsetRect(r, origin.X, origin.Y);
        return r;
    }
    GroupLayout* FLayout;
    std::vector<TdxBarHelperRef> FItems;
    TdxBarHelperRef FCaptionButtons;
    TRect FBounds;
};

// While this is null, ChooseFakeGroups makes no fakes; otherwise it points to a map owned by the
// running test.
std::map<TdxBar*, GroupLayout>* gLayouts = nullptr;
// Screen position of the dock site's top left corner, added to the layout rectangles.
TPoint gOrigin;
// The chooser that was in place before the fake one. Non-null also tells TearDown that there is
// something to put back.
TdxBarAccessibilityHelperChooser gRealChooser = nullptr;

// Gives a fake group to a bar control whose bar has a layout and passes everything else on, so
// tabs, the button and the dock site keep their real helpers. gRealChooser must be set before this
// function is installed, since it is called without a check.
TdxBarAccessibilityHelper* ChooseFakeGroups(TObject* owner, int slot)
{
    // The slot matters because one window can have helpers in several slots, such as the mark's;
    // only the one for the window itself is replaced.
    if (auto* bar = dynamic_cast<TdxBarControl*>(owner); bar != nullptr && slot == kHelperSlotOwner && gLayouts != nullptr)
        if (auto it = gLayouts->find(bar->GetBar()); it != gLayouts->end())
            return new FakeGroup(bar, &it->second, gOrigin);
    return gRealChooser(owner, slot);
}

// Builds ribbons for the tests and looks helpers up by their owner. The lookups return plain
// pointers that stop being valid when the owner goes.
class RibbonAccessibilityTest : public RibbonTest
{
protected:
    void TearDown() override
    {
        // The real chooser goes back before the base teardown, so that nothing asked for while the
        // form is taken down can get a fake.
        if (gRealChooser != nullptr)
            SetBarAccessibilityHelperChooser(gRealChooser);
        gRealChooser = nullptr;
        gLayouts = nullptr;
        RibbonTest::TearDown();
        // Checked last, because helpers live until their owners are gone and the owners go in the
        // base teardown.
        EXPECT_EQ(BarAccessibilityHelperCount(), 0) << "every helper goes with its owner";
    }
    // A ribbon of three tabs; the first holds two groups of two buttons each, the others one.
    // The application button shows beside a quick-access toolbar above the tabs.
    void NewThreeTabRibbon(bool quickAccess = true)
    {
        NewRibbonForm(700, 400);
        for (const AnsiString& caption : {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp})
            AddTab(caption);
        TdxRibbonTab* first = Ribbon->GetTabs()->Items(0);
        for (const char* name : {"barFirst", "barSecond"}) {
            TdxBar* bar = NewBar(name);
            // Captions are the bar's name and a digit: barFirst1, barFirst2, barSecond1,
            // barSecond2.
            for (int i = 0; i < 2; ++i)
                bar->GetItemLinks()->AddItem(NewButton(AnsiString(name) + char('1' + i)));
            AddGroup(first, bar);
        }
        // The second and third tab get a bar with one button each, cmd1 and cmd2.
        for (int t = 1; t < 3; ++t) {
            TdxBar* bar = NewBar(t == 1 ? "barMap" : "barAbout");
            bar->GetItemLinks()->AddItem(NewButton(AnsiString("cmd") + char('0' + t)));
            AddGroup(Ribbon->GetTabs()->Items(t), bar);
        }
        Ribbon->SetActiveTab(first);
        // Lets pending messages run, so that windows and layout are settled before a test asks for
        // helpers or bounds.
        test_driver::PumpUntilIdle();
        if (quickAccess)
            AddQuickAccess();
    }
    // The cast holds because the manager is asked for exactly this class.
    TdxBarButton* NewButton(const AnsiString& caption)
    {
        auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(caption);
        return button;
    }
    // Has to run before QuickHelper, which goes through the toolbar set here without checking it.
    void AddQuickAccess()
    {
        TdxBar* bar = NewBar("barQuick");
        bar->GetItemLinks()->AddItem(NewButton("Quick"));
        Ribbon->GetQuickAccessToolbar()->SetToolbar(bar);
        test_driver::PumpUntilIdle();
    }
    // Asking twice for the same owner is expected to give the same helper; the pointer comparisons
    // in these tests rely on it.
    TdxBarAccessibilityHelper* Helper(TObject* owner) { return QueryBarAccessibilityHelper(owner); }
    TdxBarAccessibilityHelper* RibbonHelper() { return Helper(Ribbon); }
    TdxBarAccessibilityHelper* ButtonHelper() { return Helper(Ribbon->GetApplicationButton()); }
    TdxBarAccessibilityHelper* TabsHelper() { return Helper(Ribbon->GetTabs()); }
    TdxBarAccessibilityHelper* TabHelper(int index) { return Helper(Ribbon->GetTabs()->Items(index)); }
    TdxBarAccessibilityHelper* DockHelper(int tab) { return Helper(Ribbon->GetTabs()->Items(tab)->GetGroupsDockControl()); }
    TdxBarAccessibilityHelper* QuickHelper()
    {
        return Helper(Ribbon->GetQuickAccessToolbar()->GetToolbar()->GetBarControl());
    }
    // The screen rectangle of a part of the ribbon's client area.
    TRect OnScreen(TRect r)
    {
        // View info rectangles are in client coordinates while helpers report screen coordinates,
        // so expected values are shifted by the client origin.
        const TPoint origin = Ribbon->ClientToScreen({0, 0});
        OffsetRect(r, origin.X, origin.Y);
        return r;
    }
    TdxBarNavigationController* Navigation() { return GetBarNavigationController(); }
};

// The two orders differ. Children run button, tabs, active tab's groups, quick-access toolbar;
// navigation runs tabs, groups, button, toolbar. Without an active tab the groups drop out of
// both.
TEST_F(RibbonAccessibilityTest, TheTreeListsItsPartsInChildOrderAndInNavigationOrder)
{
    NewThreeTabRibbon(false);
    // A helper that finds no target in a direction returns itself.
    EXPECT_EQ(TabHelper(1)->GetNextHelperInDirection(andUp), TabHelper(1))
        << "without a quick-access window nothing lies above a tab";
    struct Case
    {
        const char* what;
        bool quickAccess;
        bool activeTab;
    };
    // The cases share one ribbon and build on each other: the toolbar added for the second stays
    // for the third, and the active tab is cleared only in the last. Reordering them would break
    // the expectations.
    for (const Case c : {Case{"plain", false, true}, Case{"with the quick-access toolbar", true, true},
                         Case{"without an active tab", true, false}}) {
        SCOPED_TRACE(c.what);
        // The third case finds the toolbar already there and must not add another.
        if (c.quickAccess && Ribbon->GetQuickAccessToolbar()->GetToolbar() == nullptr)
            AddQuickAccess();
        if (!c.activeTab) {
            Ribbon->SetActiveTab(nullptr);
            test_driver::PumpUntilIdle();
        }
        std::vector<TdxBarAccessibilityHelper*> children{ButtonHelper(), TabsHelper()};
        std::vector<TdxBarAccessibilityHelper*> navigation{TabsHelper()};
        if (c.activeTab) {
            children.push_back(DockHelper(0));
            navigation.push_back(DockHelper(0));
        }
        navigation.push_back(ButtonHelper());
        if (c.quickAccess) {
            children.push_back(QuickHelper());
            navigation.push_back(QuickHelper());
        }
        // Fatal on purpose: the loops below index by the expected size and mean nothing if the
        // counts differ.
        ASSERT_EQ(RibbonHelper()->GetChildCount(), Integer(children.size()));
        ASSERT_EQ(RibbonHelper()->GetNavigationChildCount(), int(navigation.size()));
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(RibbonHelper()->GetChild(Integer(i)), children[i]) << i;
            EXPECT_EQ(RibbonHelper()->IndexOfChild(children[i]), Integer(i)) << i;
            EXPECT_EQ(children[i]->GetParentHelper(), RibbonHelper()) << i;
        }
        for (std::size_t i = 0; i < navigation.size(); ++i) {
            EXPECT_EQ(RibbonHelper()->GetNavigationChild(int(i)), navigation[i]) << i;
            EXPECT_EQ(RibbonHelper()->GetNavigationChildIndex(navigation[i]), int(i)) << i;
        }
        // A tab is the tab row's child and not the ribbon's, so the ribbon does not know its
        // index.
        EXPECT_EQ(RibbonHelper()->GetNavigationChildIndex(TabHelper(1)), -1);
        EXPECT_EQ(RibbonHelper()->GetParentHelper(), nullptr) << "the ribbon is the root";
    }
}

// Lists all three tabs as children but offers just the active one for navigation, so entering the
// row lands on the active tab.
TEST_F(RibbonAccessibilityTest, TheTabRowHoldsEveryTabButNavigatesOnlyToTheActiveOne)
{
    NewThreeTabRibbon();
    ASSERT_EQ(TabsHelper()->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TabsHelper()->GetChild(i), TabHelper(i));
        EXPECT_EQ(TabHelper(i)->GetParentHelper(), TabsHelper());
        EXPECT_EQ(TabHelper(i)->GetChildCount(), 0);
    }
    Ribbon->SetActiveTab(Ribbon->GetTabs()->Items(1));
    EXPECT_EQ(TabsHelper()->GetNavigationChildCount(), 1);
    EXPECT_EQ(TabsHelper()->GetNavigationChild(0), TabHelper(1));
    EXPECT_EQ(TabsHelper()->GetDefaultSelectable(), TabHelper(1));
    // An inactive tab is a child of the row and still has no navigation index.
    EXPECT_EQ(TabsHelper()->GetNavigationChildIndex(TabHelper(0)), -1);
    EXPECT_EQ(RibbonHelper()->GetDefaultSelectable(), TabHelper(1)) << "Alt starts on the active tab";

    // With no active tab the row has nothing to offer, and the ribbon's default falls through to
    // the application button.
    Ribbon->SetActiveTab(nullptr);
    EXPECT_EQ(TabsHelper()->GetNavigationChildCount(), 0);
    EXPECT_EQ(RibbonHelper()->GetDefaultSelectable(), ButtonHelper()) << "without a tab, on the button";
}

TEST_F(RibbonAccessibilityTest, BoundsAndStatesFollowTheViewInfo)
{
    NewThreeTabRibbon();
    TdxRibbonTab* second = Ribbon->GetTabs()->Items(1);
    EXPECT_EQ(ButtonHelper()->GetScreenBounds(0), OnScreen(ViewInfo()->GetApplicationButtonRect()));
    EXPECT_EQ(TabsHelper()->GetScreenBounds(0), OnScreen(ViewInfo()->GetTabsViewInfo()->GetBounds()));
    EXPECT_EQ(TabHelper(1)->GetScreenBounds(0), OnScreen(second->GetViewInfo()->GetBounds()));
    RECT window;
    // The ribbon itself is measured by its whole window rectangle; its parts above come from
    // rectangles in its client area.
    GetWindowRect(Ribbon->Handle(), &window);
    EXPECT_EQ(RibbonHelper()->GetScreenBounds(0), (TRect{window.Left, window.Top, window.Right, window.Bottom}));
    for (TdxBarAccessibilityHelper* helper : {RibbonHelper(), ButtonHelper(), TabsHelper(), TabHelper(1)})
        EXPECT_EQ(helper->GetState(0), 0);
    EXPECT_EQ(RibbonHelper()->GetOwnerWindow(), Ribbon->Handle());
    EXPECT_EQ(TabHelper(1)->GetOwnerWindow(), Ribbon->Handle());
    EXPECT_EQ(ButtonHelper()->GetBarManager(), Manager);
    EXPECT_EQ(TabHelper(1)->GetBarManager(), Manager);

    struct Case
    {
        const char* what;
        // Called with true to hide and false to show again, so each case leaves the ribbon as it
        // found it for the next.
        std::function<void(bool)> hide;
        TdxBarAccessibilityHelper* helper;
        bool part;  // a part of the ribbon's client area, without bounds while hidden
    };
    // The helpers are looked up once, while everything is visible, and must stay the same objects
    // through hiding and showing.
    const Case cases[] = {
        {"a hidden tab", [&](bool on) { second->SetVisible(!on); }, TabHelper(1), true},
        {"tab headers off", [&](bool on) { Ribbon->SetShowTabHeaders(!on); }, TabsHelper(), true},
        {"a hidden button", [&](bool on) { Ribbon->GetApplicationButton()->SetVisible(!on); }, ButtonHelper(), true},
        {"a minimised ribbon's groups", [&](bool on) { Ribbon->SetShowTabGroups(!on); }, DockHelper(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide(true);
        test_driver::PumpUntilIdle();
        // Masked, because a hidden element may carry other state bits too; once shown again, the
        // whole state must be 0.
        EXPECT_EQ(c.helper->GetState(0) & kStateSystemInvisible, kStateSystemInvisible);
        EXPECT_FALSE(c.helper->GetSelectable());
        // The groups' dock site is a window of its own, so empty bounds are not demanded of it.
        if (c.part) {
            EXPECT_EQ(c.helper->GetScreenBounds(0), TRect{}) << "an invisible part has no bounds";
        }
        c.hide(false);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(c.helper->GetState(0), 0);
    }
    // Hiding the form makes the ribbon invisible without touching any tab's own visibility; the
    // tab has to pick the flag up from above.
    Form->Hide();
    EXPECT_EQ(RibbonHelper()->GetState(0), kStateSystemInvisible);
    EXPECT_EQ(TabHelper(0)->GetState(0) & kStateSystemInvisible, kStateSystemInvisible) << "the parent's state counts";
}

// Left and right form a ring of button, first, second and third tab: left from the first tab
// reaches the button, left again the third tab, and right from there the button once more.
TEST_F(RibbonAccessibilityTest, TabsAndTheApplicationButtonAnswerTheArrows)
{
    NewThreeTabRibbon();
    // A real command's helper, taken from the first link of the first group; Down from the active
    // tab should land on it.
    TdxBarAccessibilityHelper* firstCommand =
        Helper(Find<TdxBar>("barFirst")->GetItemLinks()->GetLink(0)->GetControl());
    ASSERT_NE(firstCommand, nullptr);
    struct Case
    {
        TdxBarAccessibilityHelper* from;
        int direction;
        TdxBarAccessibilityHelper* to;
    };
    const Case cases[] = {
        {TabHelper(0), andRight, TabHelper(1)},  {TabHelper(1), andLeft, TabHelper(0)},
        {TabHelper(0), andLeft, ButtonHelper()}, {TabHelper(2), andRight, ButtonHelper()},
        {ButtonHelper(), andLeft, TabHelper(2)}, {ButtonHelper(), andRight, TabHelper(0)},
        {ButtonHelper(), andUp, ButtonHelper()}, {TabHelper(0), andDown, firstCommand},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->GetNextHelperInDirection(c.direction), c.to)
            << c.from->ClassName() << " " << c.direction;

    Ribbon->GetTabs()->Items(1)->SetVisible(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(TabHelper(0)->GetNextHelperInDirection(andRight), TabHelper(2)) << "a hidden tab is passed over";
    Ribbon->GetApplicationButton()->SetVisible(false);
    test_driver::PumpUntilIdle();
    // Only rules the button out; where the move ends instead is left open.
    EXPECT_NE(TabHelper(0)->GetNextHelperInDirection(andLeft), ButtonHelper()) << "a hidden button is no target";
}

// With the groups showing, selecting a tab switches to it. On a minimised ribbon it only
// highlights the header, and the tab then claims Enter, Space and Escape.
TEST_F(RibbonAccessibilityTest, SelectingATabActivatesItOnlyWhileTheGroupsShow)
{
    NewThreeTabRibbon();
    TabHelper(1)->Select(false);
    EXPECT_EQ(Ribbon->GetActiveTab(), Ribbon->GetTabs()->Items(1));
    EXPECT_EQ(Navigation()->GetSelectedObject(), TabHelper(1));
    EXPECT_EQ(Navigation()->GetSelectedObjectParent(), TabsHelper());
    // State 4 belongs to a tab that is both active and selected by keyboard; the selected but
    // inactive tab further down shows state 1.
    EXPECT_EQ(Ribbon->GetTabs()->Items(1)->GetViewInfo()->GetState(), 4) << "the header shows the keyboard's mark";
    TabHelper(1)->Unselect(nullptr);
    EXPECT_EQ(Navigation()->GetSelectedObject(), nullptr);

    Ribbon->SetShowTabGroups(false);
    test_driver::PumpUntilIdle();
    TabHelper(2)->Select(false);
    // The second tab, activated earlier, stays active although the third one is now selected.
    EXPECT_EQ(Ribbon->GetActiveTab(), Ribbon->GetTabs()->Items(1)) << "a minimised ribbon keeps its tab";
    EXPECT_EQ(Ribbon->GetTabs()->Items(2)->GetViewInfo()->GetState(), 1);
    for (Word key : {VK_RETURN, VK_SPACE, VK_ESCAPE})
        EXPECT_TRUE(TabHelper(2)->WantsKey(key)) << key;
    TabHelper(2)->Unselect(nullptr);

    Ribbon->SetShowTabGroups(true);
    EXPECT_FALSE(TabHelper(2)->WantsKey(VK_RETURN)) << "with the groups shown Enter is no tab's";
    EXPECT_TRUE(ButtonHelper()->WantsKey(VK_SPACE));
    ButtonHelper()->Select(false);
    EXPECT_EQ(ViewInfo()->GetApplicationButtonState(), 1) << "the selected button shows hot";
    ButtonHelper()->Unselect(nullptr);
    EXPECT_EQ(ViewInfo()->GetApplicationButtonState(), 0);
}

// The groups of the first tab with fake bounds (relative to the dock site):
//
//   first group           collapsed   third group
//   [A ][C ]              [  G2  ]    [E ][F ]
//   [B ][D ]                          [  ][G ]
//       (K)
TEST_F(RibbonAccessibilityTest, GroupsMoveAcrossLeftAndRightAndStayInsideUpAndDown)
{
    NewThreeTabRibbon();
    TdxRibbonTab* first = Ribbon->GetTabs()->Items(0);
    // Added after the two standard groups, so the order from left to right is barFirst, barSecond,
    // barThird.
    TdxBar* third = NewBar("barThird");
    third->GetItemLinks()->AddItem(NewButton("E"));
    AddGroup(first, third);
    test_driver::PumpUntilIdle();
    TdxBar* firstBar = Find<TdxBar>("barFirst");
    TdxBar* secondBar = Find<TdxBar>("barSecond");
    std::map<TdxBar*, GroupLayout> layouts;
    // Two columns of two: A over B at x 4 to 44, C over D at 46 to 86, with K below at y 70.
    layouts[firstBar] = {{0, 0, 96, 84},
                         false,
                         {{"A", {4, 4, 44, 24}}, {"B", {4, 26, 44, 46}}, {"C", {46, 4, 86, 24}}, {"D", {46, 26, 86, 46}}},
                         {{"K", {60, 70, 72, 82}}}};
    // Collapsed, so it needs no commands; the whole rectangle acts as one target.
    layouts[secondBar] = {{100, 0, 140, 84}, true, {}, {}};
    // H belongs to the third group though it lies under the first one's column: a vertical move
    // never leaves its group, so B never reaches it.
    layouts[third] = {{150, 0, 240, 84},
                      false,
                      {{"E", {152, 4, 192, 40}}, {"F", {194, 4, 234, 24}}, {"G", {194, 26, 234, 46}}, {"H", {4, 200, 44, 220}}},
                      {}};
    // Map, origin and real chooser are all in place before the fake chooser is installed, because
    // it reads them on its first call. No group helper may be asked for earlier either, since an
    // existing one would be kept and the casts below would give nullptr.
    gLayouts = &layouts;
    gOrigin = first->GetGroupsDockControl()->ClientToScreen({0, 0});
    gRealChooser = GetBarAccessibilityHelperChooser();
    SetBarAccessibilityHelperChooser(&ChooseFakeGroups);

    // The cast gives nullptr if a bar got its real helper, which the assertion below catches.
    auto group = [&](const char* name) {
        return dynamic_cast<FakeGroup*>(Helper(Find<TdxBar>(name)->GetBarControl()));
    };
    FakeGroup* g1 = group("barFirst");
    FakeGroup* g2 = group("barSecond");
    FakeGroup* g3 = group("barThird");
    ASSERT_TRUE(g1 != nullptr && g2 != nullptr && g3 != nullptr);
    ASSERT_EQ(DockHelper(0)->GetChildCount(), 3);
    // Finds a leaf by name among the group's children and one level down in its caption buttons;
    // nullptr if there is none.
    auto item = [&](FakeGroup* g, const std::string& name) -> TdxBarAccessibilityHelper* {
        for (int i = 0; i < g->GetChildCount(); ++i) {
            if (auto* leaf = dynamic_cast<FakeLeaf*>(g->GetChildBarHelper(i)); leaf != nullptr && leaf->Name == name)
                return leaf;
            if (auto* buttons = dynamic_cast<FakeCaptionButtons*>(g->GetChildBarHelper(i)))
                for (int b = 0; b < buttons->GetChildCount(); ++b)
                    if (auto* leaf = dynamic_cast<FakeLeaf*>(buttons->GetChildBarHelper(b)); leaf->Name == name)
                        return leaf;
        }
        return nullptr;
    };
    TdxBarAccessibilityHelper* activeTab = TabHelper(0);
    struct Case
    {
        FakeGroup* group;
        TdxBarAccessibilityHelper* from;
        int direction;
        TdxBarAccessibilityHelper* to;
        const char* why;
    };
    // From the collapsed group, whose middle is at y 42, left gives D (26 to 46) and not C (4 to
    // 24). Down from B gives K, although H of the third group lies straight below B's column. Down
    // from G gives nothing: H is lower and in the same group, but at x 4 to 44, far from G's 194
    // to 234.
    const Case cases[] = {
        {g1, item(g1, "A"), andRight, item(g1, "C"), "along the row"},
        {g1, item(g1, "A"), andDown, item(g1, "B"), "down the column"},
        {g1, item(g1, "D"), andLeft, item(g1, "B"), "back along the row"},
        {g1, item(g1, "C"), andRight, g2, "a collapsed group is one target"},
        {g1, item(g1, "A"), andLeft, nullptr, "nothing left of the first group"},
        {g1, item(g1, "A"), andUp, activeTab, "up from the top row: the active tab"},
        {g1, item(g1, "B"), andDown, item(g1, "K"), "down from the bottom row: the caption button"},
        {g1, item(g1, "D"), andDown, item(g1, "K"), "the caption button lies below"},
        {g2, g2, andLeft, item(g1, "D"), "from a collapsed group, the nearest at its middle"},
        {g2, g2, andRight, item(g3, "E"), "on to the next group"},
        {g2, g2, andUp, activeTab, "a collapsed group goes up to the tab"},
        {g3, item(g3, "F"), andDown, item(g3, "G"), "down inside the group"},
        {g3, item(g3, "G"), andDown, nullptr, "no caption button and nothing below in the group"},
        {g3, item(g3, "E"), andLeft, g2, "left across the collapsed group"},
    };
    for (const Case& c : cases) {
        // Stops at a start element that was not found, before it is handed to the search.
        ASSERT_NE(c.from, nullptr) << c.why;
        EXPECT_EQ(c.group->GetItemHelperInDirection(c.from, c.direction), c.to) << c.why;
    }
    // Asks the group directly, without naming a start element, and must reach the same target as
    // the table's entry.
    EXPECT_EQ(g2->GetNextHelperInDirection(andRight), item(g3, "E")) << "the collapsed group's own arrows";

    // The collapsed group is a leaf: no children, selectable, Enter and Space open its popup.
    EXPECT_FALSE(g2->IsNavigationContainer());
    EXPECT_EQ(g2->GetChildCount(), 0);
    EXPECT_TRUE(g2->GetSelectable());
    EXPECT_FALSE(g1->GetSelectable()) << "an expanded group is a container, not a target";
    g2->Select(false);
    EXPECT_EQ(Navigation()->GetSelectedObject(), g2);
    // The parent is the dock site, so the group is selected as one of its elements and not as a
    // container.
    EXPECT_EQ(Navigation()->GetSelectedObjectParent(), DockHelper(0));
    EXPECT_EQ(GetActiveBarControl(), nullptr) << "the collapsed group's window is not activated";
    for (Word key : {VK_RETURN, VK_SPACE, VK_ESCAPE})
        EXPECT_TRUE(g2->WantsKey(key)) << key;
    Word enter = VK_RETURN, space = VK_SPACE, escape = VK_ESCAPE;
    EXPECT_TRUE(g2->HandleKey(enter));
    EXPECT_TRUE(g2->HandleKey(space));
    // Escape is wanted by the group but reported as not handled, and it opens nothing.
    EXPECT_FALSE(g2->HandleKey(escape));
    // One popup for Enter and one for Space; the count would be 3 if Escape opened it as well.
    EXPECT_EQ(layouts[secondBar].PopupsOpened, 2);
    EXPECT_EQ(Navigation()->GetSelectedObject(), nullptr) << "opening the popup lets the group go";
}

TEST_F(RibbonAccessibilityTest, TheQuickAccessWindowHangsBelowTheRibbonWithItsMarkLast)
{
    NewThreeTabRibbon();
    TdxBarControl* window = Ribbon->GetQuickAccessToolbar()->GetToolbar()->GetBarControl();
    ASSERT_NE(window, nullptr);
    TdxBarAccessibilityHelper* quick = QuickHelper();
    ASSERT_NE(dynamic_cast<TdxRibbonQuickAccessBarControlAccessibilityHelper*>(quick), nullptr);
    EXPECT_EQ(quick->GetParentHelper(), RibbonHelper());
    // Commands take the indexes below this count, so a visible mark sits exactly at it: with one
    // command, at index 1.
    const int items = window->GetViewInfo()->GetItemControlViewInfoCount();
    // The mark shares the window with the toolbar's own helper and is told apart by its slot.
    TdxBarAccessibilityHelper* mark = QueryBarAccessibilityHelper(window, kHelperSlotMark);
    ASSERT_NE(dynamic_cast<TdxRibbonQuickAccessBarControlMarkAccessibilityHelper*>(mark), nullptr);
    // Both outcomes are accepted. A hidden mark still has a helper, but the toolbar neither counts
    // it nor gives it an index.
    if (window->IsMarkVisible()) {
        EXPECT_EQ(quick->GetChildCount(), items + 1);
        EXPECT_EQ(quick->GetChild(items), mark);
        EXPECT_EQ(quick->IndexOfChild(mark), items);
    } else {
        EXPECT_EQ(quick->GetChildCount(), items);
        EXPECT_EQ(quick->IndexOfChild(mark), -1);
    }
    TdxBarAccessibilityHelper* command = quick->GetChildBarHelper(0);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetParentHelper(), quick);
    // Above the ribbon, Down reaches the tab row; the ribbon is the root of the search.
    TdxBarAccessibilityHelper* below = command->GetNextHelperInDirection(andDown);
    // Checks only that some tab is reached, not which one.
    EXPECT_NE(dynamic_cast<TdxRibbonTabAccessibilityHelper*>(below), nullptr);
    // Without the toolbar this move returned the tab itself, as the first test shows; here it has
    // to lead elsewhere.
    EXPECT_NE(TabHelper(0)->GetNextHelperInDirection(andUp), TabHelper(0))
        << "with a quick-access window Up from a tab searches upwards";
}

// Shuts the ribbon unit down and starts it again by hand, so the chooser and the keyboard lookup
// can be compared before, between and after.
TEST_F(RibbonAccessibilityTest, TheUnitPutsItsLookupsInFrontAndTakesThemAwayAtShutdown)
{
    const TdxBarAccessibilityHelperChooser withRibbon = GetBarAccessibilityHelperChooser();
    const TdxBarKeyboardEntryLookup ribbonLookup = BarKeyboardEntryLookup;
    EXPECT_NE(ribbonLookup, nullptr);
    // Done before any ribbon is built, so no live ribbon is left without its lookups.
    FinalizeRibbonUnit();
    EXPECT_NE(GetBarAccessibilityHelperChooser(), withRibbon) << "the bars' own chooser is back";
    EXPECT_NE(GetBarAccessibilityHelperChooser(), nullptr);
    EXPECT_EQ(BarKeyboardEntryLookup, nullptr);
    // Needed beyond this test: ribbons built afterwards depend on the lookups it puts back.
    InitializeRibbonUnit();
    EXPECT_EQ(GetBarAccessibilityHelperChooser(), withRibbon);
    EXPECT_EQ(BarKeyboardEntryLookup, ribbonLookup);

    // The entry at the form is the ribbon; a ribbon that is gone leaves no helper behind.
    NewThreeTabRibbon();
    EXPECT_EQ(GetKeyboardEntryHelper(Form->Handle()), RibbonHelper());
    // Shows that helpers really exist, without which the zero after the deletion would prove
    // nothing.
    EXPECT_GT(BarAccessibilityHelperCount(), 0);
    delete Form;
    // Cleared so that nothing later reaches the deleted form through the fixture's member.
    Form = nullptr;
    EXPECT_EQ(BarAccessibilityHelperCount(), 0);
}
} // namespace
