/*
 * Exercises merging one bar's links into another bar and taking them back out again. A test builds
 * bars from named items with merge orders, merges them, and compares the item names in link order
 * with the expected list. Undoing the merge must bring back both the link lists and the visibility
 * the bars had before. The second fixture adds a child form with its own manager and reaches the
 * same merging through the static active-child state followed by a manager check. That state
 * outlives a single test, so it has to be reset before the child form is deleted.
 */
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/rtl/exceptions.h"
#include "tests/controls/bars/bars_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class BarMerge : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
    }
    // The links are added while the bar is still being built and it is shown last. The order of
    // the list is the order of the links, which the expected name lists depend on.
    TdxBar* VisibleBar(const char* caption, std::initializer_list<TdxBarItem*> items)
    {
        TdxBar* bar = NewBar(caption);
        for (TdxBarItem* item : items)
            bar->GetItemLinks()->AddItem(item);
        bar->SetVisible(true);
        return bar;
    }
    // Name and caption are the same text, so the lists returned by Names can be compared with the
    // strings written in a test. The order is what the merge uses to pick the link's place, and
    // mkAdd makes the item a link of its own.
    TdxBarItem* Ordered(const char* name, Integer order, TdxBarItemMergeKind kind = mkAdd)
    {
        TdxBarItem* item = NewItem<TdxBarButton>(name, name);
        item->SetMergeOrder(order);
        item->SetMergeKind(kind);
        return item;
    }
    // Reads the links from first to last, so one comparison checks which items are present and
    // also where they stand.
    static std::vector<std::string> Names(TdxBarItemLinks* links)
    {
        std::vector<std::string> names;
        for (Integer i = 0; i < links->Count(); ++i)
            names.push_back(links->GetLink(i)->GetItem()->Name());
        return names;
    }
    // An action that raises nothing yields a text that no case expects, so a missing exception
    // shows up as a plain mismatch. Exceptions of other types are not caught here.
    static std::string MessageOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "<no exception>";
    }
};

TEST_F(BarMerge, ALinkGoesAfterTheGreatestOrderNotAboveItsOwn)
{
    struct Case
    {
        Integer order;
        std::vector<std::string> expected;
    };
    // The link goes behind the last target whose order is not greater than its own. Order 15
    // passes 0 and 10 but not 20, so it lands behind t10. Order 10 equals t10's and still goes
    // behind it. Order -5 passes none and goes first, and 25 passes all three and goes last.
    const Case cases[] = {
        {15, {"t0", "t10", "s", "t20"}},
        {-5, {"s", "t0", "t10", "t20"}},
        {10, {"t0", "t10", "s", "t20"}},
        {0, {"t0", "s", "t10", "t20"}},
        {25, {"t0", "t10", "t20", "s"}},
    };
    TdxBar* target = VisibleBar("Target", {Ordered("t0", 0), Ordered("t10", 10), Ordered("t20", 20)});
    TdxBarItem* item = Ordered("s", 0);
    TdxBar* source = VisibleBar("Source", {item});
    // The same two bars serve all the cases, so an unmerge that left anything behind would spoil
    // the next round. The order is changed while the item is back in its own bar, before the merge
    // reads it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        item->SetMergeOrder(c.order);
        target->Merge(source);
        EXPECT_EQ(Names(target->GetItemLinks()), c.expected);
        EXPECT_FALSE(source->GetVisible());
        EXPECT_EQ(source->GetMergedWith(), target);
        target->UnMerge(source);
        EXPECT_EQ(Names(target->GetItemLinks()), (std::vector<std::string>{"t0", "t10", "t20"}));
        EXPECT_TRUE(source->GetVisible());
        EXPECT_EQ(source->GetMergedWith(), nullptr);
    }
}

TEST_F(BarMerge, EveryMisuseRaisesItsText)
{
    TdxBar* a = VisibleBar("A", {});
    TdxBar* b = VisibleBar("B", {});
    TdxBar* t = VisibleBar("T", {});
    TdxBar* x = VisibleBar("X", {});
    TdxBar* y = VisibleBar("Y", {});
    x->Merge(y);  // X now has a merged bar
    struct Case
    {
        std::function<void()> action;
        std::string text;
    };
    // The lambdas hold references to the bars and run later in the loop, after X has taken Y. That
    // one merge sets up the different refusals: Y is already merged, X has a merged bar, and B and
    // T are in no merge at all.
    const Case cases[] = {
        {[&] { y->Merge(a); }, "You cannot merge a toolbar with a toolbar that is already merged"},
        {[&] { t->Merge(nullptr); }, "You cannot merge with the specified toolbar"},
        {[&] { t->Merge(t); }, "You cannot merge with the specified toolbar"},
        {[&] { x->Merge(y); }, "The 'Y' toolbar is already merged with the 'X' toolbar"},
        {[&] { t->Merge(x); }, "The 'X' toolbar has merged toolbars"},
        {[&] { t->UnMerge(t); }, "You cannot unmerge the specified toolbar"},
        {[&] { t->UnMerge(b); }, "The 'B' toolbar is not merged"},
        {[&] { t->UnMerge(y); }, "The 'Y' toolbar is not merged with the 'T' toolbar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf(c.action), c.text);
    // Nothing changed on the way.
    EXPECT_EQ(y->GetMergedWith(), x);
    // A refused call must leave the bookkeeping alone on both sides, so Y still names X as its
    // host, X lists Y once, and T has gained nothing.
    EXPECT_EQ(x->GetMergeData()->MergedBars, std::vector<TdxBar*>{y});
    EXPECT_TRUE(t->GetMergeData()->MergedBars.empty());
}

TEST_F(BarMerge, ABarMergedIntoAnotherMovesAndKeepsItsFirstVisibility)
{
    TdxBarItem* item = Ordered("cmd", 0);
    TdxBar* a = VisibleBar("A", {item});
    TdxBar* b = VisibleBar("B", {});
    TdxBar* c = VisibleBar("C", {});
    b->Merge(a);
    // A is already hidden by its merge into B at this point. If this second merge recorded A's
    // visibility afresh it would store false, and the final unmerge would leave A hidden.
    c->Merge(a);
    EXPECT_EQ(b->GetItemLinks()->Count(), 0);
    EXPECT_EQ(Names(c->GetItemLinks()), std::vector<std::string>{"cmd"});
    EXPECT_EQ(a->GetMergedWith(), c);
    EXPECT_FALSE(a->GetVisible());
    EXPECT_TRUE(a->GetMergeData()->VisibleBeforeMerging);
    // With null no particular bar is named, and the bar merged into C is released. The link leaves
    // C, and A is shown again because of the value kept from its first merge.
    c->UnMerge(nullptr);
    EXPECT_TRUE(a->GetVisible());
    EXPECT_EQ(c->GetItemLinks()->Count(), 0);
}

TEST_F(BarMerge, SubMenusOfTheSameCaptionMergeTheirLinks)
{
    auto* targetFile = NewItem<TdxBarSubItem>("targetFile", "&File");
    auto* sourceFile = NewItem<TdxBarSubItem>("sourceFile", "&File");
    // Both items carry this kind and the same caption, so the merge goes down into the submenu and
    // adds no second File entry to the bar. Inside it, print with order 5 goes behind open with
    // order 0.
    targetFile->SetMergeKind(mkMergeByCaption);
    sourceFile->SetMergeKind(mkMergeByCaption);
    TdxBarItem* open = Ordered("open", 0);
    TdxBarItem* print = Ordered("print", 5);
    targetFile->GetItemLinks()->AddItem(open);
    sourceFile->GetItemLinks()->AddItem(print);
    TdxBar* target = VisibleBar("Menu", {targetFile});
    TdxBar* source = VisibleBar("Child menu", {sourceFile});
    target->Merge(source);
    EXPECT_EQ(Names(target->GetItemLinks()), std::vector<std::string>{"targetFile"});
    EXPECT_EQ(Names(targetFile->GetItemLinks()), (std::vector<std::string>{"open", "print"}));
    target->UnMerge(source);
    EXPECT_EQ(Names(targetFile->GetItemLinks()), std::vector<std::string>{"open"});
    // The link must return to the submenu it came from, not just vanish from the target's.
    EXPECT_EQ(Names(sourceFile->GetItemLinks()), std::vector<std::string>{"print"});
}

TEST_F(BarMerge, TheHandlerDecidesWhereALinkGoesOrKeepsItOut)
{
    TdxBar* target = VisibleBar("Target", {Ordered("t0", 0), Ordered("t10", 10)});
    TdxBar* source = VisibleBar("Source", {Ordered("kept", 5), Ordered("first", 50), Ordered("out", 5)});
    // The handler receives the index by reference. Left alone, "kept" with order 5 goes between t0
    // and t10. "first" with order 50 would go last, but index 0 puts it in front. For "out", -1
    // means the link is not added.
    Manager->OnMergeItemLink = TdxBarMergeItemLinkEvent(
        [](TdxBarManager*, TdxBarItemLinks*, TdxBarItemLinks*, TdxBarItemLink* link, TdxBarItemMergeKind&,
           Integer& index) {
            if (link->GetItem()->Name() == "out")
                index = -1;
            else if (link->GetItem()->Name() == "first")
                index = 0;
        });
    target->Merge(source);
    EXPECT_EQ(Names(target->GetItemLinks()), (std::vector<std::string>{"first", "t0", "kept", "t10"}));
}

TEST_F(BarMerge, ABarMadeForMergingGoesWithItsLastMergedBar)
{
    TdxBar* a = VisibleBar("A", {Ordered("cmd", 0)});
    TdxBar* b = VisibleBar("B", {Ordered("other", 0)});
    TdxBar* holder = Manager->CreateMergeBar();
    EXPECT_TRUE(holder->IsCreatedByMerging());
    EXPECT_EQ(holder->GetDockingStyle(), dsTop);
    holder->Merge(a);
    holder->Merge(b);
    // Counted with the holder present and both bars merged, so the first unmerge must leave the
    // number unchanged and the second must lower it by one. The holder is not touched after that
    // second unmerge.
    const Integer count = Manager->GetBars()->GetCount();
    holder->UnMerge(a);
    EXPECT_EQ(Manager->GetBars()->GetCount(), count);
    holder->UnMerge(b);
    EXPECT_EQ(Manager->GetBars()->GetCount(), count - 1);
    EXPECT_TRUE(a->GetVisible());
    EXPECT_TRUE(b->GetVisible());
}

TEST_F(BarMerge, CustomizingUndoesEveryMergeAndLeavingItRedoesThem)
{
    TdxBar* a = VisibleBar("A", {Ordered("cmdA", 0)});
    TdxBar* b = VisibleBar("B", {});
    TdxBar* c = VisibleBar("C", {Ordered("cmdC", 0)});
    b->Merge(a);
    TdxBar* holder = Manager->CreateMergeBar();
    holder->Merge(c);
    const Integer bars = Manager->GetBars()->GetCount();
    // Two kinds of merge are undone here. A's host B is an ordinary bar and stays, while C's host
    // was made for merging and disappears, which accounts for the single queue entry.
    Manager->SetCustomizing(true);
    EXPECT_EQ(a->GetMergedWith(), nullptr);
    EXPECT_TRUE(a->GetVisible());
    EXPECT_TRUE(c->GetVisible());
    EXPECT_EQ(b->GetItemLinks()->Count(), 0);
    EXPECT_EQ(Manager->GetBars()->GetCount(), bars - 1);  // the holder went, its data queued
    EXPECT_EQ(Manager->GetMergeQueueCount(), 1);
    Manager->SetCustomizing(false);
    EXPECT_EQ(a->GetMergedWith(), b);
    EXPECT_FALSE(a->GetVisible());
    EXPECT_EQ(Names(b->GetItemLinks()), std::vector<std::string>{"cmdA"});
    ASSERT_EQ(Manager->GetBars()->GetCount(), bars);
    // The new host is looked up through C, because the old holder pointer belongs to a bar that
    // has gone from the manager's list.
    TdxBar* remade = c->GetMergedWith();
    ASSERT_NE(remade, nullptr);
    EXPECT_TRUE(remade->IsCreatedByMerging());
    EXPECT_EQ(Names(remade->GetItemLinks()), std::vector<std::string>{"cmdC"});
    EXPECT_EQ(Manager->GetMergeQueueCount(), 0);
}

// The frame's manager merges the active MDI child's main menu while the child is maximized. There
// is no MDI client here: the test keeps the active-child state the main menu bar reads.
class MDIMerge : public BarMerge
{
protected:
    // The child form has no owner, so TearDown deletes it. Its menu command has order 5 against
    // the frame command's 0, which puts it behind that command after a merge.
    void SetUp() override
    {
        BarMerge::SetUp();
        FrameMenu = VisibleBar("Frame menu", {Ordered("frameCmd", 0)});
        FrameMenu->SetIsMainMenu(true);
        Child = new TBarsTestForm(nullptr);
        ChildManager = new TdxBarManager(Child);
        ChildManager->SetName("ChildManager");
        TdxBarItem* item = ChildManager->CreateItem(ClassOf<TdxBarButton>());
        item->SetName("childCmd");
        item->SetMergeOrder(5);
        ChildMenu = ChildManager->GetBars()->AddBar();
        ChildMenu->SetCaption("Child menu");
        ChildMenu->GetItemLinks()->AddItem(item);
        ChildMenu->SetIsMainMenu(true);
        ChildMenu->SetVisible(true);
        Child->HandleNeeded();
    }
    void TearDown() override
    {
        // Cleared first, since the static state would otherwise go on holding the handle of a form
        // that is about to be deleted.
        TdxBarControl::ActiveMDIChild = TdxBarMDIChildState{};
        delete Child;
        BarMerge::TearDown();
    }
    // The state is written before the manager is asked to check it, because the check works from
    // that state.
    void Activate(bool maximized)
    {
        TdxBarControl::ActiveMDIChild = TdxBarMDIChildState{Child->Handle(), maximized};
        Manager->CheckActiveMDIChild();
    }
    std::vector<std::string> MenuNames() { return LinkedItemNames(FrameMenu); }

    TdxBar* FrameMenu = nullptr;
    TBarsTestForm* Child = nullptr;
    TdxBarManager* ChildManager = nullptr;
    TdxBar* ChildMenu = nullptr;
};

TEST_F(MDIMerge, AMaximizedChildsMenuMergesAndRestoringTakesItBack)
{
    std::vector<Integer> kinds;
    // The event data arrives as an untyped pointer, so the cast relies on this handler list
    // passing TdxBarMergeEventArgs. The kinds are collected across all three activations and
    // compared in sequence.
    Manager->MergeHandlers().Add(TdxEventHandler([&kinds](TObject*, const void* data) {
        kinds.push_back(static_cast<const TdxBarMergeEventArgs*>(data)->Kind);
    }));
    Activate(false);
    EXPECT_EQ(MenuNames(), std::vector<std::string>{"frameCmd"});
    Activate(true);
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"TSystemMenuSubItem", "frameCmd", "childCmd"}));
    EXPECT_FALSE(ChildMenu->GetVisible());
    Activate(false);
    EXPECT_EQ(MenuNames(), std::vector<std::string>{"frameCmd"});
    EXPECT_TRUE(ChildMenu->GetVisible());
    EXPECT_EQ(kinds, (std::vector<Integer>{1, 0, 2, 2}));
}

TEST_F(MDIMerge, AlwaysMergeMergesTheActiveChildMaximizedOrNot)
{
    Manager->FAlwaysMerge = true;
    Activate(false);
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"frameCmd", "childCmd"}));
    // The child is merged already, so maximizing it adds the system menu item in front and must
    // not add childCmd a second time.
    Activate(true);
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"TSystemMenuSubItem", "frameCmd", "childCmd"}));
}

TEST_F(MDIMerge, WithAMenuMergeHandlerUnmergingStillRestoresTheChildsMenu)
{
    std::vector<bool> calls;
    // With this handler set, the manager still links the two menus and hides the child's, but
    // leaves moving the items to the handler. This one just records its flag, so childCmd never
    // shows up in the frame menu. The flag is true for the merge and false for the unmerge.
    Manager->OnMenuMerge =
        TdxBarMergeEvent([&calls](TdxBarManager*, TdxBarManager*, bool addItems) { calls.push_back(addItems); });
    Activate(true);
    EXPECT_EQ(ChildMenu->GetMergedWith(), FrameMenu);
    EXPECT_FALSE(ChildMenu->GetVisible());
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"TSystemMenuSubItem", "frameCmd"}));  // the handler merges
    Activate(false);
    EXPECT_EQ(ChildMenu->GetMergedWith(), nullptr);
    EXPECT_TRUE(ChildMenu->GetVisible());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

} // namespace
