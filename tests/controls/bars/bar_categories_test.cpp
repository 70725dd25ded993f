/*
 * Checks the link between a bar manager's list of categories and the category index each command
 * carries. The tests change one side, be it the category list, the items or a visibility setting,
 * and then read the other side back through the manager. Build gives most of them the same start
 * of three categories with one command each. ExpectCategoriesMatchAWalk compares the manager's
 * per-category answers with a plain scan of the items; it is called before a change as well as
 * after it, so that a list kept from the first call would show up as stale in the second.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_categories.h"
#include "controls/bars/bar_sub_items.h"

#include <vector>

namespace
{
class Categories : public BarsTest
{
protected:
    // Three categories with one command each, "c0", "c1", "c2".
    void Build()
    {
        NewManager();
        TStrings* list = Manager->GetCategories();
        // A new manager already has one category, "Default". It has to go first, so that "Zero",
        // "One" and "Two" get the indexes 0 to 2 that the tests count on.
        list->Clear();
        for (const char* name : {"Zero", "One", "Two"})
            list->Add(name);
        for (int i = 0; i < 3; ++i) {
            auto* item = NewItem<TdxBarButton>(("c" + std::to_string(i)).c_str());
            item->SetCategory(i);
        }
    }
    int CategoryOf(const char* name) { return Manager->FindItemByName(name)->GetCategory(); }
    // The manager keeps each category's items between changes: what it answers must be what a
    // walk of all the items finds, in their order, for every category and one past the last.
    void ExpectCategoriesMatchAWalk(const std::string& what)
    {
        // The range also starts one below the first category: for -1 and for Count the walk is
        // skipped, so the manager must answer 0 and add nothing.
        for (Integer category = -1; category <= Manager->GetCategories()->Count(); ++category) {
            std::vector<TdxBarItem*> walked;
            if (category >= 0 && category < Manager->GetCategories()->Count())
                for (Integer i = 0; i < Manager->GetItemCount(); ++i)
                    if (Manager->GetItem(i)->GetCategory() == category)
                        walked.push_back(Manager->GetItem(i));
            std::vector<TdxBarItem*> answered;
            EXPECT_EQ(Manager->GetItemsByCategory(category, answered), Integer(walked.size())) << what;
            // Compares pointers position by position, so the right items in the wrong order fail
            // too.
            EXPECT_EQ(answered, walked) << what << ", category " << category;
        }
    }
};

TEST_F(Categories, DefaultComesBackWhenTheLastGoes)
{
    NewManager();
    TStrings* list = Manager->GetCategories();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Strings(0), "Default");
    // No category is set here, so the item lands in category 0, the one about to be deleted.
    auto* item = NewItem<TdxBarButton>("b");
    EXPECT_EQ(item->GetCategory(), 0);
    list->Delete(0);
    EXPECT_EQ(Manager->FindItemByName("b"), nullptr);  // the category's commands went with it
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Strings(0), "Default");
}

TEST_F(Categories, CommandsFollowTheirCategory)
{
    // expected[i] is the category index that command "c<i>" must have after the change, and -9
    // means the command must be gone. Moving category 0 to 2 gives the order One, Two, Zero, so c0
    // ends at 2, c1 at 0 and c2 at 1.
    struct Case { const char* what; int expected[3]; };
    const Case cases[] = {
        {"move 0 to 2", {2, 0, 1}},
        {"move 2 to 0", {1, 2, 0}},
        {"exchange 0 and 2", {2, 1, 0}},
        {"insert at 1", {0, 2, 3}},
        {"delete 0", {-9, 0, 1}},
    };
    for (const Case& c : cases) {
        Build();
        ExpectCategoriesMatchAWalk("before");
        TStrings* list = Manager->GetCategories();
        const std::string what = c.what;
        if (what == "move 0 to 2")
            list->Move(0, 2);
        else if (what == "move 2 to 0")
            list->Move(2, 0);
        else if (what == "exchange 0 and 2")
            list->Exchange(0, 2);
        else if (what == "insert at 1")
            list->Insert(1, "New");
        else
            list->Delete(0);
        for (int i = 0; i < 3; ++i) {
            TdxBarItem* item = Manager->FindItemByName("c" + std::to_string(i));
            if (c.expected[i] == -9)
                EXPECT_EQ(item, nullptr) << what;
            else
                EXPECT_EQ(item->GetCategory(), c.expected[i]) << what << " c" << i;
        }
        ExpectCategoriesMatchAWalk(what);
        delete Manager;
    }
}

TEST_F(Categories, ItemsOfACategoryFollowChangesToTheItems)
{
    const char* const changes[] = {"add", "free", "move", "swap", "set category", "extract", "sub-item"};
    for (const char* change : changes) {
        Build();
        // Adds c3 to c7 with categories 0, 1, 2, 0, 1. Category 1 then holds c1, c4 and c7, so a
        // change to c4 hits the middle of a list: moving it to index 0 must turn the answer into
        // c4, c1, c7.
        for (int i = 3; i < 8; ++i)
            NewItem<TdxBarButton>(("c" + std::to_string(i)).c_str())->SetCategory(i % 3);
        ExpectCategoriesMatchAWalk("before");
        const std::string what = change;
        TdxBarItem* c4 = Manager->FindItemByName("c4");
        if (what == "add")
            NewItem<TdxBarButton>("added")->SetCategory(1);
        else if (what == "free")
            delete c4;
        else if (what == "move")
            c4->SetIndex(0);
        else if (what == "swap")
            Manager->Items().Exchange(1, 6);
        else if (what == "set category")
            c4->SetCategory(2);
        else if (what == "extract")
            Manager->Items().Extract(c4);
        else
            NewItem<TdxBarSubItem>("sub")->SetCategory(0);
        ExpectCategoriesMatchAWalk(what);
        // Extracting takes the item off the manager's list without destroying it, so the test
        // frees it itself.
        if (what == "extract")
            delete c4;
        delete Manager;
    }
}

// Opening and closing the customize dialog rebuilds the child lists of the sub-items only, the
// ones made after the manager last listed its items among them.
TEST_F(Categories, CustomizingRebuildsTheListsOfSubItemsMadeLater)
{
    Build();
    // This makes the manager list its items while the sub-item does not exist yet, which is the
    // situation under test.
    ExpectCategoriesMatchAWalk("before");
    auto* sub = NewItem<TdxBarSubItem>("sub");
    sub->GetItemLinks()->AddItem(Manager->FindItemByName("c1"));
    sub->GetItemLinks()->AddItem(Manager->FindItemByName("c2"));
    // The link to c2 now counts only while customizing, hence one more present link with the
    // dialog open and the old count after it closes.
    Manager->FindItemByName("c2")->SetVisible(ivInCustomizing);
    const Integer shownBefore = sub->GetItemLinks()->GetPresentLinkCount();
    Manager->SetCustomizing(true);
    EXPECT_EQ(sub->GetItemLinks()->GetPresentLinkCount(), shownBefore + 1);
    Manager->SetCustomizing(false);
    EXPECT_EQ(sub->GetItemLinks()->GetPresentLinkCount(), shownBefore);
}

TEST_F(Categories, ItemVisibilityReachesOnlyItemsThatHadTheOldValue)
{
    Build();
    auto* extra = NewItem<TdxBarButton>("extra");
    extra->SetCategory(1);
    extra->SetVisible(ivInCustomizing);
    // c1 still has the category's old value, ivAlways, and follows the change; extra was set to
    // ivInCustomizing and keeps it. The way back works alike, since c1 then matches the old value
    // ivNever.
    Manager->SetCategoryItemsVisible(1, ivNever);
    EXPECT_EQ(Manager->FindItemByName("c1")->GetVisible(), ivNever);
    EXPECT_EQ(extra->GetVisible(), ivInCustomizing);
    EXPECT_EQ(Manager->FindItemByName("c0")->GetVisible(), ivAlways);
    Manager->SetCategoryItemsVisible(1, ivAlways);
    EXPECT_EQ(Manager->FindItemByName("c1")->GetVisible(), ivAlways);
    EXPECT_EQ(extra->GetVisible(), ivInCustomizing);
    // With three categories, index 7 does not exist: it reads as ivNever and not visible.
    EXPECT_EQ(Manager->GetCategoryItemsVisible(7), ivNever);
    EXPECT_FALSE(Manager->GetCategoryVisible(7));
}

TEST_F(Categories, EmptiedBarsHideAndComeBack)
{
    Build();
    Manager->SetAutoHideEmptyBars(true);
    TdxBar* full = NewBar("Full");
    full->GetItemLinks()->AddItem(Manager->FindItemByName("c1"));
    full->SetVisible(true);
    TdxBar* other = NewBar("Other");
    other->GetItemLinks()->AddItem(Manager->FindItemByName("c0"));
    other->SetVisible(true);
    TdxBar* empty = NewBar("Empty");
    empty->SetVisible(true);

    // c1 is the only command on "Full", so hiding category 1 empties that bar, while "Other" keeps
    // c0 from category 0.
    Manager->SetCategoryItemsVisible(1, ivNever);
    EXPECT_FALSE(full->GetVisible());
    EXPECT_TRUE(full->IsAutoHidden());
    EXPECT_TRUE(other->GetVisible());
    EXPECT_TRUE(empty->GetVisible());  // it was empty before: left as it was
    Manager->SetCategoryItemsVisible(1, ivAlways);
    EXPECT_TRUE(full->GetVisible());
    EXPECT_FALSE(full->IsAutoHidden());
}

TEST_F(Categories, HiddenCategoriesAreSkippedOnlyAtRunTime)
{
    Build();
    Manager->SetCategoryVisible(0, false);
    // The argument is a position among the visible categories, the result an index into the full
    // list. With category 0 hidden, 1 and 2 remain: position 0 gives 1, and position 2 is past the
    // end and gives -1.
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(0), 1);
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(2), -1);
    Manager->SetDesigning(true, false);
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(0), 0);
    Manager->SetDesigning(false, false);
    std::vector<TdxBarItem*> items;
    // Hiding the item itself removes it from the visible answer only; the full answer for category
    // 2 still counts it.
    Manager->FindItemByName("c2")->SetVisible(ivNever);
    EXPECT_EQ(Manager->GetVisibleItemsByCategory(2, items), 0);
    EXPECT_EQ(Manager->GetItemsByCategory(2, items), 1);
    EXPECT_EQ(Manager->GetItemsByCategory(9, items), 0);
}
} // namespace
