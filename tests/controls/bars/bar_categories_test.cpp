#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_categories.h"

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
        list->Clear();
        for (const char* name : {"Zero", "One", "Two"})
            list->Add(name);
        for (int i = 0; i < 3; ++i) {
            auto* item = NewItem<TdxBarButton>(("c" + std::to_string(i)).c_str());
            item->SetCategory(i);
        }
    }
    int CategoryOf(const char* name) { return Manager->FindItemByName(name)->GetCategory(); }
};

TEST_F(Categories, DefaultComesBackWhenTheLastGoes)
{
    NewManager();
    TStrings* list = Manager->GetCategories();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Strings(0), "Default");
    auto* item = NewItem<TdxBarButton>("b");
    EXPECT_EQ(item->GetCategory(), 0);
    list->Delete(0);
    EXPECT_EQ(Manager->FindItemByName("b"), nullptr);  // the category's commands went with it
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Strings(0), "Default");
}

TEST_F(Categories, CommandsFollowTheirCategory)
{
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
        delete Manager;
    }
}

TEST_F(Categories, ItemVisibilityReachesOnlyItemsThatHadTheOldValue)
{
    Build();
    auto* extra = NewItem<TdxBarButton>("extra");
    extra->SetCategory(1);
    extra->SetVisible(ivInCustomizing);
    Manager->SetCategoryItemsVisible(1, ivNever);
    EXPECT_EQ(Manager->FindItemByName("c1")->GetVisible(), ivNever);
    EXPECT_EQ(extra->GetVisible(), ivInCustomizing);
    EXPECT_EQ(Manager->FindItemByName("c0")->GetVisible(), ivAlways);
    Manager->SetCategoryItemsVisible(1, ivAlways);
    EXPECT_EQ(Manager->FindItemByName("c1")->GetVisible(), ivAlways);
    EXPECT_EQ(extra->GetVisible(), ivInCustomizing);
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
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(0), 1);
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(2), -1);
    Manager->SetDesigning(true, false);
    EXPECT_EQ(Manager->GetVisibleCategoryIndex(0), 0);
    Manager->SetDesigning(false, false);
    std::vector<TdxBarItem*> items;
    Manager->FindItemByName("c2")->SetVisible(ivNever);
    EXPECT_EQ(Manager->GetVisibleItemsByCategory(2, items), 0);
    EXPECT_EQ(Manager->GetItemsByCategory(2, items), 1);
    EXPECT_EQ(Manager->GetItemsByCategory(9, items), 0);
}
} // namespace
