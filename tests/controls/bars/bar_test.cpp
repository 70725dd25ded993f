/*
 * Checks the rules that bars, their manager and their caption buttons keep when state is set
 * directly, with no painting or mouse input involved. Each test calls NewManager first, because
 * the bars and items made afterwards are used through that manager. The tests then drive setters
 * and read the result back from the bar, from the manager or from the dock rows, since one call
 * can change all three. Order matters within a test: later expectations build on the rows, flags
 * and counts left by earlier steps.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "platform/classes/ini_files.h"

namespace
{
using Bars = BarsTest;

TEST_F(Bars, SettersKeepTheirRules)
{
    NewManager();
    TdxBar* first = NewBar("First");
    TdxBar* second = NewBar("Second");
    second->SetCaption("First");
    EXPECT_EQ(second->GetCaption(), "Second");  // captions stay unique
    // Negative offsets and row numbers are stored as 0 rather than refused or kept.
    first->SetDockedLeft(-5);
    first->SetDockedTop(-1);
    first->SetRow(-3);
    EXPECT_EQ(first->GetDockedLeft(), 0);
    EXPECT_EQ(first->GetDockedTop(), 0);
    EXPECT_EQ(first->GetRow(), 0);

    first->SetIsMainMenu(true);
    EXPECT_TRUE(first->GetWholeRow());
    EXPECT_TRUE(first->GetMultiLine());
    first->SetMultiLine(false);
    EXPECT_TRUE(first->GetMultiLine());  // the main menu keeps wrapping
    // Only one bar holds the main menu role. Giving it to the second bar takes it from the first,
    // along with the whole-row and multi-line flags that the role had switched on.
    second->SetIsMainMenu(true);
    EXPECT_FALSE(first->GetIsMainMenu());
    EXPECT_FALSE(first->GetMultiLine());
    EXPECT_FALSE(first->GetWholeRow());
    EXPECT_EQ(Manager->GetMainMenuBar(), second);
    EXPECT_FALSE(second->CanClose());
    // Deleting the bar that holds the role must also clear the manager's pointer to it, or the
    // manager would keep a dangling one.
    delete second;
    EXPECT_EQ(Manager->GetMainMenuBar(), nullptr);
}

TEST_F(Bars, RowAppendsOneRowOutsideAnUpdateAndAllInside)
{
    NewManager();
    TdxBar* a = NewBar("A");
    TdxBar* b = NewBar("B");
    for (TdxBar* bar : {a, b}) {
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
    }
    b->SetRow(1);
    TdxDockRows* rows = Manager->GetBars()->GetDockControl(dsTop);
    ASSERT_EQ(rows->RowCount(), 2);
    TdxBar* c = NewBar("C");
    c->SetDockingStyle(dsTop);
    c->SetVisible(true);
    // Rows 0 and 1 exist, so outside an update a request for row 5 adds just one row and the bar
    // lands at index 2.
    c->SetRow(5);
    EXPECT_EQ(rows->RowCount(), 3);
    EXPECT_EQ(c->GetRow(), 2);

    TdxBar* d = NewBar("D");
    d->SetDockingStyle(dsTop);
    d->SetVisible(true);
    Manager->BeginUpdate();
    // Inside an update the row number is taken literally: rows are added up to index 7, making 8.
    // When the update ends, the empty ones go and the bar slides from 7 to 3, behind the rows of
    // the other three bars.
    d->SetRow(7);
    EXPECT_EQ(d->GetRow(), 7);
    EXPECT_EQ(rows->RowCount(), 8);
    Manager->EndUpdate();
    // The rows left empty go when the update ends.
    EXPECT_EQ(rows->RowCount(), 4);
    EXPECT_EQ(d->GetRow(), 3);
}

TEST_F(Bars, MovingNeedsOneAllowedPlace)
{
    NewManager();
    TdxBar* bar = NewBar("A");
    EXPECT_TRUE(bar->CanMove());
    bar->FNotDocking = {dsLeft, dsTop, dsRight, dsBottom};
    EXPECT_TRUE(bar->CanMove());  // it may still float
    // The bar's own exclusions and the manager's add up: the bar rules out the four edges, the
    // manager rules out floating, and no place is left.
    Manager->FNotDocking = {dsNone};
    EXPECT_FALSE(bar->CanMove());
    EXPECT_EQ(bar->GetNextBar(), nullptr);
    TdxBar* other = NewBar("B");
    // The search for the next bar wraps round, so with two bars each is the other's next, while a
    // lone bar gets null instead of itself.
    EXPECT_EQ(bar->GetNextBar(), other);
    EXPECT_EQ(other->GetNextBar(), bar);
}

TEST_F(Bars, VisibilityEventsAndHiddenStatusBars)
{
    NewManager();
    int changes = 0;
    Manager->OnBarVisibleChange = TdxBarEvent([&changes](TdxBarManager*, TdxBar*) { ++changes; });
    TdxBar* bar = NewBar("Status");
    bar->SetVisible(true);
    bar->SetVisible(true);
    bar->SetVisible(false);
    // Three calls but two changes: showing a bar that is already visible raises no event.
    EXPECT_EQ(changes, 2);
    bar->FBorderStyle = bbsNone;
    bar->SetWholeRow(true);
    bar->SetDockingStyle(dsBottom);
    EXPECT_TRUE(bar->IsStatusBarLike());
}

TEST_F(Bars, ResetReadsTheDefaultLayout)
{
    NewManager();
    auto* first = NewItem<TdxBarButton>("bbFirst", "First");
    auto* second = NewItem<TdxBarButton>("bbSecond", "Second");
    TdxBar* bar = NewBar("Tools");
    bar->GetItemLinks()->AddItem(second);
    // A layout section written by hand, as the layout store keeps it under the manager's base.
    TMemIniFile* layout = Manager->GetDefaultLayout();
    // The section names below spell out this base, so a different one would make the reset miss
    // them.
    ASSERT_EQ(Manager->GetLayoutBase(), "BarManager.");
    layout->WriteInteger("BarManager.Main", "BarCount", 1);
    layout->WriteString("BarManager.Bar0", "Caption", "Tools");
    layout->WriteInteger("BarManager.Bar0", "ItemLinkCount", 2);
    layout->WriteString("BarManager.Bar0.ItemLink0", "ItemName", "bbFirst");
    layout->WriteString("BarManager.Bar0.ItemLink1", "ItemName", "bbSecond");
    layout->WriteBool("BarManager.Bar0.ItemLink1", "BeginGroup", true);
    std::vector<std::string> events;
    Manager->OnBarBeforeReset = TdxBarEvent([&events](TdxBarManager*, TdxBar*) { events.push_back("before"); });
    Manager->OnBarAfterReset = TdxBarEvent([&events](TdxBarManager*, TdxBar*) { events.push_back("after"); });
    // The bar held only the second item. The reset rebuilds its links from the stored section,
    // finding items by name and restoring the group start.
    Manager->ResetBar(bar);
    ASSERT_EQ(bar->GetItemLinks()->Count(), 2);
    EXPECT_EQ(bar->GetItemLinks()->GetLink(0)->GetItem(), first);
    EXPECT_TRUE(bar->GetItemLinks()->GetLink(1)->GetBeginGroup());
    EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
    TdxBar* unknown = NewBar("Unknown");
    // The layout has no section for this caption, so neither event fires and the count stays at 2.
    Manager->ResetBar(unknown);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Bars, AssignCopiesTheDefinition)
{
    NewManager();
    auto* item = NewItem<TdxBarButton>("b", "B");
    TdxBar* source = NewBar("Source");
    source->GetItemLinks()->AddItem(item);
    source->SetDockingStyle(dsLeft);
    source->SetFloatLeft(30);
    source->FShowMark = false;
    TdxBar* target = NewBar("Target");
    target->Assign(source);
    EXPECT_EQ(target->GetCaption(), "Target");  // the source keeps its caption: captions are unique
    EXPECT_EQ(target->GetDockingStyle(), dsLeft);
    EXPECT_EQ(target->GetFloatLeft(), 30);
    EXPECT_FALSE(target->FShowMark);
    ASSERT_EQ(target->GetItemLinks()->Count(), 1);
    EXPECT_EQ(target->GetItemLinks()->GetLink(0)->GetItem(), item);
}
} // namespace

namespace
{
TEST_F(Bars, CaptionButtonsAnswerTheFirstEnabledButton)
{
    NewManager();
    TdxBarCaptionButtons* buttons = NewBar("A")->GetCaptionButtons();
    EXPECT_TRUE(IsRectEmpty(buttons->GetRect()));
    auto* disabled = static_cast<TdxBarCaptionButton*>(buttons->Add());
    auto* first = static_cast<TdxBarCaptionButton*>(buttons->Add());
    auto* second = static_cast<TdxBarCaptionButton*>(buttons->Add());
    disabled->Rect = {0, 0, 20, 10};
    first->Rect = {5, 0, 20, 10};
    second->Rect = {15, 0, 30, 10};
    disabled->SetEnabled(false);
    EXPECT_EQ(disabled->GetState(), TdxBarCaptionButton::kDisabled);
    // x = 16 lies in all three rectangles. The disabled button at index 0 is passed over and index
    // 1 wins over index 2. At x = 2 only the disabled one is hit, which gives -1.
    EXPECT_EQ(buttons->ButtonAt({16, 5}), 1);
    EXPECT_EQ(buttons->ButtonAt({2, 5}), -1);
    // The bounding rectangle still counts the disabled button: its left edge of 0 comes from
    // there.
    EXPECT_EQ(buttons->GetRect(), (TRect{0, 0, 30, 10}));
    buttons->UpdateStates({25, 5}, /*pressed=*/true);
    EXPECT_EQ(first->GetState(), TdxBarCaptionButton::kNormal);
    EXPECT_EQ(second->GetState(), TdxBarCaptionButton::kPressed);
    EXPECT_EQ(disabled->GetState(), TdxBarCaptionButton::kDisabled);
}
} // namespace
