#include "controls/bars/bar_accessibility.h"
#include "controls/bars/bar_navigation.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/bars/bars_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Holds a key down for the length of a scope.
struct KeyHeld
{
    explicit KeyHeld(WORD key) : Key(key)
    {
        PostNativeKey(key, true);
        test_driver::PumpUntilIdle();
    }
    ~KeyHeld()
    {
        PostNativeKey(Key, false);
        test_driver::PumpUntilIdle();
    }
    WORD Key;
};

// --- Direction search on rectangles ----------------------------------------------------------------

// The origin of every case: 40 x 20 with its centre at (120, 110).
constexpr TRect kOrigin{100, 100, 140, 120};

struct DirectionCase
{
    const char* Name;
    int Direction;
    std::vector<TRect> Candidates;
    bool Wrap;
    int Expected;
};

TEST(BarDirectionSearch, NearestByDistanceThenByAngle)
{
    const DirectionCase cases[] = {
        // Down: A 10 below, B 5 below: the nearer wins whatever the angle.
        {"down nearer", andDown, {{100, 130, 140, 150}, {150, 125, 190, 145}}, false, 1},
        // Down, both 10 below: A's centre (80, 140) lies 53.13 degrees off the vertical, B's
        // (150, 140) 45 degrees: B.
        {"down tie by angle", andDown, {{60, 130, 100, 150}, {130, 130, 170, 150}}, false, 1},
        // Up: a candidate touching the origin (distance 0) beats one 10 above.
        {"up touching", andUp, {{100, 60, 140, 90}, {100, 80, 140, 100}}, false, 1},
        // Right: A 10 to the right on the row, B 5 to the right lower down.
        {"right nearer", andRight, {{150, 100, 170, 120}, {145, 130, 160, 150}}, false, 1},
        // Left: a candidate overlapping the origin is at a negative distance and never wins.
        {"left overlapping", andLeft, {{90, 100, 110, 120}}, false, -1},
        {"left nearest", andLeft, {{20, 100, 60, 120}, {70, 100, 95, 120}}, false, 1},
        // Right past the last element wraps to the leftmost one. The origin moves whole: with
        // only its leading edge moved it would span the line and find everything behind it.
        {"right wraps to the leftmost", andRight, {{0, 100, 30, 120}, {40, 100, 70, 120}}, true, 0},
        {"right without wrapping", andRight, {{0, 100, 30, 120}, {40, 100, 70, 120}}, false, -1},
        // Left past the first wraps to the rightmost.
        {"left wraps to the rightmost", andLeft, {{150, 100, 180, 120}, {190, 100, 220, 120}}, true, 1},
        // Up and down never wrap.
        {"down does not wrap", andDown, {{100, 10, 140, 30}}, true, -1},
        {"up does not wrap", andUp, {{100, 200, 140, 220}}, true, -1},
        // The other two navigation requests are not geometric.
        {"previous", andPrev, {{150, 100, 170, 120}}, true, -1},
        {"next", andNext, {{150, 100, 170, 120}}, true, -1},
    };
    for (const DirectionCase& c : cases)
        EXPECT_EQ(FindNearestRectInDirection(kOrigin, c.Candidates, c.Direction, c.Wrap), c.Expected) << c.Name;
}

TEST(BarDirectionSearch, DistancesAndDeviationsAreMeasuredFromTheEdgesAndCentres)
{
    struct Case
    {
        int Direction;
        TRect Candidate;
        long long Distance;
        double Deviation;
    };
    const Case cases[] = {
        {andRight, {150, 100, 190, 120}, 10, 0},       // straight to the right
        {andLeft, {20, 100, 60, 120}, 40, 0},          // straight to the left
        {andDown, {100, 125, 140, 145}, 5, 0},         // straight down
        {andUp, {100, 50, 140, 70}, 30, 0},            // straight up
        {andDown, {130, 130, 170, 150}, 10, 45},       // centre (150, 140): 30 across, 30 down
        {andRight, {100, 130, 140, 150}, -40, 90},     // straight below, seen to the right
        {andLeft, {150, 100, 190, 120}, -90, 180},     // behind
        {andUp, {160, 60, 200, 80}, 20, 56.3099324740},  // centre (180, 70): 60 across, 40 up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionDistance(kOrigin, c.Candidate, c.Direction), c.Distance) << c.Direction;
        EXPECT_NEAR(DirectionDeviation(kOrigin, c.Candidate, c.Direction), c.Deviation, 1e-9) << c.Direction;
    }
}

// --- A tree of fake helpers -------------------------------------------------------------------

struct Journal
{
    std::vector<std::string> Calls;
};

// A helper with a rectangle, children and a record of what was done to it.
class TFakeHelper : public TdxBarAccessibilityHelper
{
public:
    TFakeHelper(Journal& journal, std::string name, TRect r, bool container)
        : TdxBarAccessibilityHelper(nullptr), Name(std::move(name)), Rect(r), Container(container), FJournal(journal)
    {
    }
    TFakeHelper* Add(TFakeHelper* child)
    {
        child->Parent = this;
        Children.emplace_back(child);
        return child;
    }

    TdxBarManager* GetBarManager() override { return Manager; }
    TdxBarAccessibilityHelper* GetDefaultSelectable() override { return GetFirstSelectableHelper(); }
    bool IsNavigationContainer() override { return Container; }
    TcxAccessibilityHelper* GetChild(Integer index) override
    {
        return index >= 0 && index < Integer(Children.size()) ? Children[std::size_t(index)]->GetBarHelper() : nullptr;
    }
    Integer GetChildCount() override { return Integer(Children.size()); }
    TcxAccessibilityHelper* GetParentHelper() override { return Parent; }
    TRect GetScreenBounds(Integer) override { return Rect; }
    bool GetSelectable() override { return !Container && Selectable; }
    Integer GetState(Integer) override { return Visible ? 0 : 0x8000; }
    bool WantsKey(Word key) override { return Wanted.count(key) != 0; }
    bool HandleKey(Word& key) override
    {
        FJournal.Calls.push_back(Name + ".HandleKey");
        return Handled.count(key) != 0;
    }
    void Select(bool byKey) override
    {
        FJournal.Calls.push_back(Name + (byKey ? ".Select(tab)" : ".Select"));
        TdxBarAccessibilityHelper::Select(byKey);
    }
    void Unselect(TdxBarAccessibilityHelper* next) override
    {
        FJournal.Calls.push_back(Name + ".Unselect");
        TdxBarAccessibilityHelper::Unselect(next);
    }

    std::string Name;
    TRect Rect;
    bool Container;
    bool Selectable = true;
    bool Visible = true;
    TFakeHelper* Parent = nullptr;
    std::vector<TdxBarHelperRef> Children;
    std::set<Word> Wanted, Handled;
    TdxBarManager* Manager = nullptr;

private:
    Journal& FJournal;
};

// Two rows of bars under one root, with a nested group in the first bar:
//   root
//   |- bar1 (container): a1 [10..50], group (container): g1 [60..100], g2 [110..150]; a2 [160..200]
//   '- bar2 (container): b1 [10..80], b2 [90..200], both one row lower
class HelperTreeTest : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
        Root = new TFakeHelper(Log, "root", {0, 0, 300, 100}, true);
        RootRef = TdxBarHelperRef(Root);
        Bar1 = Root->Add(New("bar1", {0, 0, 210, 30}, true));
        A1 = Bar1->Add(New("a1", {10, 5, 50, 25}, false));
        Group = Bar1->Add(New("group", {60, 5, 150, 25}, true));
        G1 = Group->Add(New("g1", {60, 5, 100, 25}, false));
        G2 = Group->Add(New("g2", {110, 5, 150, 25}, false));
        A2 = Bar1->Add(New("a2", {160, 5, 200, 25}, false));
        Bar2 = Root->Add(New("bar2", {0, 40, 210, 70}, true));
        B1 = Bar2->Add(New("b1", {10, 45, 80, 65}, false));
        B2 = Bar2->Add(New("b2", {90, 45, 200, 65}, false));
        for (TFakeHelper* h : {Root, Bar1, Group, Bar2})
            h->Manager = Manager;
    }
    void TearDown() override
    {
        if (TdxBarNavigationController* controller = GetBarNavigationController())
            controller->SetStoredSelection(nullptr, nullptr);
        RootRef.Reset();
        BarsTest::TearDown();
    }
    TFakeHelper* New(const char* name, TRect r, bool container) { return new TFakeHelper(Log, name, r, container); }
    std::vector<std::string> Collected(TFakeHelper* origin, int direction)
    {
        std::vector<TdxBarAccessibilityHelper*> list;
        CollectHelpersInDirection(origin, Root, list, true, direction, origin->Rect);
        std::vector<std::string> names;
        for (TdxBarAccessibilityHelper* h : list)
            names.push_back(static_cast<TFakeHelper*>(h)->Name);
        return names;
    }
    static std::string NameOf(TdxBarAccessibilityHelper* h)
    {
        return h != nullptr ? static_cast<TFakeHelper*>(h)->Name : "nil";
    }
    TdxBarNavigationController* Controller() { return GetBarNavigationController(); }

    Journal Log;
    TFakeHelper* Root = nullptr;
    TdxBarHelperRef RootRef;
    TFakeHelper *Bar1 = nullptr, *A1 = nullptr, *Group = nullptr, *G1 = nullptr, *G2 = nullptr, *A2 = nullptr;
    TFakeHelper *Bar2 = nullptr, *B1 = nullptr, *B2 = nullptr;
};

TEST_F(HelperTreeTest, CollectingEntersContainersAndKeepsOnlyLeavesAheadThatOverlap)
{
    // Below g2 [110..150]: b2 overlaps it horizontally, b1 [10..80] does not.
    EXPECT_EQ(Collected(G2, andDown), std::vector<std::string>{"b2"});
    // Right of a1: every leaf of its row except a1 itself (the side test is the distance's).
    EXPECT_EQ(Collected(A1, andRight), (std::vector<std::string>{"g1", "g2", "a2"}));
    // Above b1 [10..80]: a1 and g1 overlap it.
    EXPECT_EQ(Collected(B1, andUp), (std::vector<std::string>{"a1", "g1"}));
    G1->Visible = false;
    A1->Selectable = false;
    EXPECT_TRUE(Collected(B1, andUp).empty()) << "invisible and unselectable leaves are skipped";
}

TEST_F(HelperTreeTest, DirectionSearchGoesDownToTheNearestOverlappingElementAndWrapsSideways)
{
    EXPECT_EQ(NameOf(G2->GetNextHelperInDirection(andDown)), "b2");
    EXPECT_EQ(NameOf(A1->GetNextHelperInDirection(andDown)), "b1");
    // g1, g2 and a2 all lie 20 above b2 (centre 145, 55); g2's centre (130, 15) is 20.6 degrees
    // off the vertical, a2's 41.2 and g1's 58.4.
    EXPECT_EQ(NameOf(B2->GetNextHelperInDirection(andUp)), "g2");
    EXPECT_EQ(NameOf(A2->GetNextHelperInDirection(andRight)), "a1") << "right of the last wraps to the first";
    EXPECT_EQ(NameOf(A1->GetNextHelperInDirection(andLeft)), "a2");
    EXPECT_EQ(NameOf(B1->GetNextHelperInDirection(andDown)), "nil") << "down never wraps";
}

TEST_F(HelperTreeTest, TabOrderRunsThroughNestedContainersAndWrapsAtTheRoot)
{
    std::vector<std::string> forward;
    TdxBarAccessibilityHelper* h = A1;
    for (int i = 0; i < 6; ++i) {
        h = h->GetNextSelectableSibling(true);
        forward.push_back(NameOf(h));
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"g1", "g2", "a2", "b1", "b2", "a1"}));
    std::vector<std::string> backward;
    h = A1;
    for (int i = 0; i < 3; ++i) {
        h = h->GetNextSelectableSibling(false);
        backward.push_back(NameOf(h));
    }
    EXPECT_EQ(backward, (std::vector<std::string>{"b2", "b1", "a2"}));
    G1->Selectable = false;
    EXPECT_EQ(NameOf(A1->GetNextSelectableSibling(true)), "g2");
    EXPECT_EQ(NameOf(Root->GetFirstSelectableHelper()), "a1");
    A1->Selectable = false;
    EXPECT_EQ(NameOf(Root->GetFirstSelectableHelper()), "g2");
}

// --- The controller over the fake tree ------------------------------------------------------------

TEST_F(HelperTreeTest, ArrowOrTabWithoutSelectionSelectsTheFirstSelectableBelowTheParent)
{
    for (Word key : {Word(VK_RIGHT), Word(VK_DOWN), Word(VK_TAB)}) {
        Controller()->SetStoredSelection(nullptr, Bar2);
        Log.Calls.clear();
        Controller()->HandleNavigationKey(key);
        EXPECT_EQ(Controller()->GetSelectedObject(), B1) << key;
        EXPECT_EQ(Controller()->GetSelectedObjectParent(), Bar2) << key;
        const std::string select = key == VK_TAB ? "b1.Select(tab)" : "b1.Select";
        EXPECT_EQ(Log.Calls, (std::vector<std::string>{"bar2.HandleKey", select})) << key;
    }
}

TEST_F(HelperTreeTest, KeysMoveTheSelectionByDirectionAndByTab)
{
    G1->Select(false);
    Controller()->HandleNavigationKey(VK_RIGHT);
    EXPECT_EQ(Controller()->GetSelectedObject(), G2);
    Controller()->HandleNavigationKey(VK_DOWN);
    EXPECT_EQ(Controller()->GetSelectedObject(), B2);
    EXPECT_EQ(Controller()->GetSelectedObjectParent(), Bar2);
    Controller()->HandleNavigationKey(VK_TAB);
    EXPECT_EQ(Controller()->GetSelectedObject(), A1) << "tab wraps from the last element to the first";
    {
        KeyHeld shift(VK_SHIFT);
        Controller()->HandleNavigationKey(VK_TAB);
    }
    EXPECT_EQ(Controller()->GetSelectedObject(), B2) << "Shift+Tab goes back";
}

TEST_F(HelperTreeTest, EscapeHandledKeepsTheSelectionUnhandledDropsIt)
{
    A1->Select(false);
    A1->Handled = {VK_ESCAPE};
    Controller()->HandleNavigationKey(VK_ESCAPE);
    EXPECT_EQ(Controller()->GetSelectedObject(), A1);
    A1->Handled.clear();
    Controller()->HandleNavigationKey(VK_ESCAPE);
    EXPECT_EQ(Controller()->GetSelectedObject(), nullptr);
    EXPECT_EQ(Controller()->GetSelectedObjectParent(), nullptr);
    // Alt and F10 drop the selection without asking the helper.
    for (Word key : {Word(VK_MENU), Word(VK_F10)}) {
        A1->Select(false);
        Log.Calls.clear();
        Controller()->HandleNavigationKey(key);
        EXPECT_EQ(Controller()->GetSelectedObject(), nullptr) << key;
        EXPECT_EQ(Log.Calls, std::vector<std::string>{"a1.Unselect"}) << key;
    }
}

// A key the selected helper wants but does not handle, and that names no direction, moves
// nothing (it used to be read as Left and jump to the previous element).
TEST_F(HelperTreeTest, AWantedButUnhandledKeyThatIsNoDirectionMovesNothing)
{
    G2->Select(false);
    G2->Wanted = {VK_RETURN, Word('Z')};
    EXPECT_TRUE(Controller()->WantsKey(VK_RETURN));
    EXPECT_TRUE(Controller()->CanHandleKey(VK_RETURN));
    for (Word key : {Word(VK_RETURN), Word('Z')}) {
        Log.Calls.clear();
        Controller()->HandleNavigationKey(key);
        EXPECT_EQ(Controller()->GetSelectedObject(), G2) << key;
        EXPECT_EQ(Log.Calls, std::vector<std::string>{"g2.HandleKey"}) << key;
    }
}

TEST_F(HelperTreeTest, ChangingToTheSelectedObjectCallsNothing)
{
    A2->Select(false);
    Log.Calls.clear();
    Controller()->ChangeSelectedObject(false, A2, nullptr);
    EXPECT_TRUE(Log.Calls.empty());
    Controller()->ChangeSelectedObject(true, G1, nullptr);
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"a2.Unselect", "g1.Select(tab)"}));
    Controller()->ChangeSelectedObject(false, nullptr, nullptr);
    EXPECT_EQ(Controller()->GetSelectedObject(), G1) << "no new object changes nothing";
}

TEST_F(HelperTreeTest, WantedKeysFollowTheSelectionAndTheManagersF10Setting)
{
    EXPECT_TRUE(Controller()->WantsKey(VK_MENU));
    EXPECT_FALSE(Controller()->CanHandleKey(VK_MENU)) << "nothing selected: no parent to go on with";
    EXPECT_FALSE(Controller()->WantsKey(VK_F10)) << "without a parent F10 is no menu key";
    B1->Select(false);
    Manager->FUseF10ForMenu = true;
    EXPECT_TRUE(Controller()->WantsKey(VK_F10));
    Manager->FUseF10ForMenu = false;
    EXPECT_FALSE(Controller()->WantsKey(VK_F10));
    EXPECT_FALSE(Controller()->WantsKey(VK_RETURN));
    B1->Wanted = {VK_RETURN};
    EXPECT_TRUE(Controller()->WantsKey(VK_RETURN));
    EXPECT_TRUE(Controller()->CanHandleKey(VK_LEFT));
}

TEST_F(HelperTreeTest, TabIsANavigationKeyUnlessCtrlIsHeld)
{
    for (Word key : {Word(VK_LEFT), Word(VK_UP), Word(VK_RIGHT), Word(VK_DOWN), Word(VK_TAB)})
        EXPECT_TRUE(TdxBarNavigationController::IsNavigationKey(key)) << key;
    EXPECT_FALSE(TdxBarNavigationController::IsNavigationKey(VK_RETURN));
    {
        KeyHeld shift(VK_SHIFT);
        EXPECT_TRUE(TdxBarNavigationController::IsNavigationKey(VK_TAB));
    }
    KeyHeld ctrl(VK_CONTROL);
    EXPECT_FALSE(TdxBarNavigationController::IsNavigationKey(VK_TAB));
    EXPECT_TRUE(TdxBarNavigationController::IsNavigationKey(VK_LEFT));
}

TEST_F(HelperTreeTest, ADestroyedParentTakesTheSelectionAlongADestroyedSelectionKeepsTheParent)
{
    B1->Select(false);
    B1->OwnerObjectDestroyed();
    EXPECT_EQ(Controller()->GetSelectedObject(), nullptr);
    EXPECT_EQ(Controller()->GetSelectedObjectParent(), Bar2);
    B2->Select(false);
    Bar2->OwnerObjectDestroyed();
    EXPECT_EQ(Controller()->GetSelectedObject(), nullptr);
    EXPECT_EQ(Controller()->GetSelectedObjectParent(), nullptr);
}

TEST_F(HelperTreeTest, StartingSelectsTheRootsDefaultAndStoppingKeepsTheSelection)
{
    Controller()->StartNavigation(Bar2);
    EXPECT_TRUE(Controller()->GetActive());
    EXPECT_EQ(Controller()->GetSelectedObject(), B1);
    Controller()->StopNavigation();
    EXPECT_FALSE(Controller()->GetActive());
    EXPECT_EQ(Controller()->GetSelectedObject(), B1);
    Controller()->SetStoredSelection(nullptr, nullptr);
    B1->Selectable = B2->Selectable = false;
    Controller()->StartNavigation(Bar2);
    EXPECT_FALSE(Controller()->GetActive()) << "nothing to select: navigation does not start";
}
} // namespace
