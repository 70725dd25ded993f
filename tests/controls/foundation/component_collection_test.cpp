/*
 * Tests the component collection through a small bar whose items are components of their own, and
 * tests the making of unique component names. The bar's collection reports additions, deletions
 * and changes through OnChange, and the bar appends each report to a log that the tests compare as
 * a whole, order included. An item reaches its collection either through Add or SetCollection, or
 * through its parent component, which its class maps to a collection. A form on the stack owns the
 * bars and items of each test, so the tests delete only what they mean to see removed.
 */
#include "controls/foundation/component_collection.h"
#include "controls/foundation/unique_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class TTestBar;

class TTestBarItem : public TcxComponentCollectionItem
{
    DECLARE_CLASS(TTestBarItem, TcxComponentCollectionItem)

public:
    explicit TTestBarItem(TComponent* owner) : TcxComponentCollectionItem(owner) {}
    // Only the caption travels between two items of this class, so a copy keeps its own identity
    // and position. Any other source, a null one included, fails the cast and is left to the base
    // class.
    void Assign(TPersistent* source) override
    {
        if (auto* item = dynamic_cast<TTestBarItem*>(source))
            Caption = item->Caption;
        else
            TcxComponentCollectionItem::Assign(source);
    }
    // Gives the tests a way to raise a change by hand: false reports this item, true reports the
    // whole collection with a null item.
    void Touch(bool allItems) { Changed(allItems); }
    AnsiString Caption;

protected:
    // Only declared here, because the body needs the complete TTestBar to take the address of its
    // Items.
    TcxComponentCollection* GetCollectionFromParent(TComponent* parent) override;
};

class TTestOtherItem : public TcxComponentCollectionItem
{
    DECLARE_CLASS(TTestOtherItem, TcxComponentCollectionItem)

public:
    explicit TTestOtherItem(TComponent* owner) : TcxComponentCollectionItem(owner) {}

protected:
    // Yields no collection for any parent, so an item of this class can't join one by being given
    // a parent.
    TcxComponentCollection* GetCollectionFromParent(TComponent*) override { return nullptr; }
};

// A bar that keeps its items in a component collection and logs what the collection reports.
class TTestBar : public TComponent
{
    DECLARE_CLASS(TTestBar, TComponent)

public:
    // The item class handed to the collection decides what Add creates, which is why the tests may
    // cast its results to TTestBarItem.
    explicit TTestBar(TComponent* owner) : TComponent(owner), Items(this, ClassOf<TTestBarItem>())
    {
        Items.OnChange = TcxComponentCollectionChangeEvent(
            [this](TObject*, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action) {
                Log.push_back({item, action});
            });
    }
    struct Report
    {
        TcxComponentCollectionItem* Item;
        TcxComponentCollectionNotification Action;
        // Lets whole logs be compared as vectors, so a missing, extra or misplaced report fails a
        // test.
        bool operator==(const Report&) const = default;
    };
    TcxComponentCollection Items;
    std::vector<Report> Log;
};

TcxComponentCollection* TTestBarItem::GetCollectionFromParent(TComponent* parent)
{
    // The cast is unchecked: a TTestBarItem may only be given a TTestBar as its parent.
    return &static_cast<TTestBar*>(parent)->Items;
}

// The class name is test data: without its leading T it becomes the stem of names such as
// dxBarButton1, so renaming the class breaks the expected names below.
class TdxBarButton : public TComponent
{
    DECLARE_CLASS(TdxBarButton, TComponent)

public:
    explicit TdxBarButton(TComponent* owner) : TComponent(owner) {}
};

}  // namespace

IMPLEMENT_CLASS(TTestBarItem)
IMPLEMENT_CLASS(TTestOtherItem)
IMPLEMENT_CLASS(TTestBar)
IMPLEMENT_CLASS(TdxBarButton)

TEST(ComponentCollection, AddCreatesItemsOwnedByTheFormWithRisingIds)
{
    TComponent form(nullptr);
    auto* bar = new TTestBar(&form);
    TcxComponentCollectionItem* first = bar->Items.Add();
    TcxComponentCollectionItem* second = bar->Items.Add();
    // Owner and parent differ: the form that owns the bar also owns the item, while the bar is
    // only its parent component.
    EXPECT_EQ(first->Owner(), &form);
    EXPECT_EQ(first->GetParentComponent(), bar);
    EXPECT_TRUE(first->HasParent());
    EXPECT_EQ(first->GetID(), 0);
    EXPECT_EQ(second->GetID(), 1);
    EXPECT_EQ(second->GetIndex(), 1);
    const std::vector<TTestBar::Report> expected = {{first, ccnAdded}, {second, ccnAdded}};
    EXPECT_EQ(bar->Log, expected);
}

TEST(ComponentCollection, FreeingAnItemRemovesItAndClearFreesEveryItem)
{
    TComponent form(nullptr);
    auto* bar = new TTestBar(&form);
    TcxComponentCollectionItem* first = bar->Items.Add();
    TcxComponentCollectionItem* second = bar->Items.Add();
    bar->Items.Add();
    bar->Log.clear();
    delete second;
    ASSERT_EQ(bar->Items.GetCount(), 2);
    // IDs are not renumbered. With 0, 1 and 2 handed out and 1 freed, the item that moves up to
    // index 1 still has ID 2.
    EXPECT_EQ(bar->Items.GetItem(1)->GetID(), 2);
    EXPECT_EQ(bar->Log.back().Action, ccnDeleted);

    bar->Log.clear();
    bar->Items.Clear();
    EXPECT_EQ(bar->Items.GetCount(), 0);
    // The form held the bar and three items, four components in all. The delete left three, and
    // Clear must free the last two items, not merely unlink them.
    EXPECT_EQ(form.ComponentCount(), 1) << "only the bar is left";
    // Clear sums up its deletions in a single change with a null item instead of one ccnDeleted
    // for each item.
    const std::vector<TTestBar::Report> oneChangeOfAll = {{nullptr, ccnChanged}};
    EXPECT_EQ(bar->Log, oneChangeOfAll);
    (void)first;
}

TEST(ComponentCollection, ItemsOfAnotherClassAreIgnored)
{
    TComponent form(nullptr);
    auto* bar = new TTestBar(&form);
    auto* stranger = new TTestOtherItem(&form);
    stranger->SetCollection(&bar->Items);
    EXPECT_EQ(bar->Items.GetCount(), 0);
    EXPECT_EQ(stranger->GetCollection(), nullptr);
}

TEST(ComponentCollection, NestedUpdatesReportOneChangeOfAllItemsAtTheOuterEnd)
{
    TComponent form(nullptr);
    auto* bar = new TTestBar(&form);
    auto* item = static_cast<TTestBarItem*>(bar->Items.Add());
    bar->Log.clear();
    bar->Items.BeginUpdate();
    bar->Items.BeginUpdate();
    // The count is two deep here, so neither this change nor the first EndUpdate may reach the
    // log.
    item->Touch(/*allItems=*/false);
    bar->Items.EndUpdate(true);
    EXPECT_TRUE(bar->Log.empty());
    bar->Items.EndUpdate(true);
    const std::vector<TTestBar::Report> once = {{nullptr, ccnChanged}};
    EXPECT_EQ(bar->Log, once);

    bar->Log.clear();
    item->Touch(/*allItems=*/false);
    item->Touch(/*allItems=*/true);
    const std::vector<TTestBar::Report> both = {{item, ccnChanged}, {nullptr, ccnChanged}};
    EXPECT_EQ(bar->Log, both);
}

TEST(ComponentCollection, SetIndexMovesAndAssignCopiesItems)
{
    TComponent form(nullptr);
    auto* bar = new TTestBar(&form);
    auto* a = static_cast<TTestBarItem*>(bar->Items.Add());
    auto* b = static_cast<TTestBarItem*>(bar->Items.Add());
    a->Caption = "A";
    b->Caption = "B";
    // Moves b from index 1 to 0, which pushes a from 0 to 1.
    b->SetIndex(0);
    EXPECT_EQ(bar->Items.GetItem(0), b);
    EXPECT_EQ(a->GetIndex(), 1);

    auto* copy = new TTestBar(&form);
    // The copy must follow the order after the move, B before A, and its new items belong to the
    // form that owns the copying bar.
    copy->Items.Assign(&bar->Items);
    ASSERT_EQ(copy->Items.GetCount(), 2);
    EXPECT_EQ(static_cast<TTestBarItem*>(copy->Items.GetItem(0))->Caption, "B");
    EXPECT_EQ(static_cast<TTestBarItem*>(copy->Items.GetItem(1))->Caption, "A");
    EXPECT_EQ(copy->Items.GetItem(0)->Owner(), &form);
}

TEST(ComponentCollection, ReadingAParentJoinsTheParentsCollection)
{
    TComponent form(nullptr);
    auto* bar = new TTestBar(&form);
    auto* item = new TTestBarItem(&form);
    // Takes the path through GetCollectionFromParent, with no call of Add or SetCollection.
    item->SetParentComponent(bar);
    EXPECT_EQ(item->GetCollection(), &bar->Items);
    EXPECT_EQ(bar->Items.GetItem(0), item);
}

TEST(CreateUniqueName, BuildsFromBaseNameOrClassNameAndCountsUp)
{
    TComponent form(nullptr);
    auto* button = new TdxBarButton(&form);
    EXPECT_EQ(CreateUniqueName(&form, nullptr, button, "", ""), "dxBarButton1");
    button->SetName("dxBarButton1");
    auto* next = new TdxBarButton(&form);
    EXPECT_EQ(CreateUniqueName(&form, nullptr, next, "", ""), "dxBarButton2");
    EXPECT_EQ(CreateUniqueName(&form, nullptr, button, "", ""), "dxBarButton1") << "its own name is free to it";

    struct Case
    {
        const char* BaseName;
        const char* Prefix;
        const char* Expected;
    };
    // Characters that can't stand in a name are dropped, and a free base name gets no number. A
    // base that starts with a digit has the class stem put before it. The prefix is cut from the
    // class name ignoring case, so TdxBar leaves Button; one that doesn't match cuts only the T,
    // and dxBarButton1 is taken by then, which gives dxBarButton2.
    const Case cases[] = {
        {"Save file!", "", "Savefile"},
        {"2nd", "", "dxBarButton2nd"},
        {"", "TdxBar", "Button1"},
        {"", "tdxbar", "Button1"},
        {"", "TcxX", "dxBarButton2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateUniqueName(&form, nullptr, next, c.BaseName, c.Prefix), c.Expected) << c.BaseName;

    auto* parent = new TComponent(&form);
    parent->SetName("Bar");
    // A named parent puts its own name before the base: Bar and Item give BarItem.
    EXPECT_EQ(CreateUniqueName(&form, parent, next, "Item", ""), "BarItem");
    next->SetName("barITEM");
    auto* third = new TdxBarButton(&form);
    EXPECT_EQ(CreateUniqueName(&form, parent, third, "Item", ""), "BarItem1") << "names compare ignoring case";
}
