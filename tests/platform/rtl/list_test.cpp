/*
 * Checks TList and TObjectList: index errors, editing, capacity, sorting, notifications and
 * ownership. Most TList tests store small integers as pointers through P and read them back with
 * Contents, so a whole list can be compared with a literal vector. RecordingList logs what Notify
 * hears, and Counted keeps a running total of live objects to show what an owning list frees.
 * Since items are raw pointers, P(0) is the same as nil, which matters wherever nil is treated
 * specially.
 */
#include "platform/rtl/list.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {
// Small integers stored as pointers, so contents read as numbers.
void* P(std::intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

std::vector<std::intptr_t> Contents(const TList& list)
{
    std::vector<std::intptr_t> result;
    for (void* item : list)
        result.push_back(reinterpret_cast<std::intptr_t>(item));
    return result;
}

void Fill(TList& list, std::initializer_list<std::intptr_t> values)
{
    for (std::intptr_t v : values)
        list.Add(P(v));
}

// Compares instead of subtracting, as a pointer-sized difference may not fit the int result.
int CompareNumbers(void* a, void* b)
{
    const auto x = reinterpret_cast<std::intptr_t>(a);
    const auto y = reinterpret_cast<std::intptr_t>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Counts its live instances, to see which objects a list frees.
class Counted : public TObject
{
public:
    explicit Counted(int& live) : FLive(live) { ++FLive; }
    ~Counted() override { --FLive; }

private:
    // Refers to the test's own counter, which must outlive each Counted object because the
    // destructor writes to it.
    int& FLive;
};

// Records what Notify was told, in order.
class RecordingList : public TList
{
public:
    std::vector<std::pair<std::intptr_t, TListNotification>> Log;
    // Clearing has to happen here: once this destructor ends, virtual calls no longer reach this
    // class's Notify and Log is gone.
    ~RecordingList() override { Clear(); }

protected:
    void Notify(void* ptr, TListNotification action) override
    {
        Log.emplace_back(reinterpret_cast<std::intptr_t>(ptr), action);
    }
};
} // namespace

TEST(List, BadIndicesRaiseWithTheIndexInTheText)
{
    struct Case
    {
        const char* what;
        std::function<void(TList&)> action;
        std::string expected;
    };
    // All cases run on three items, so the valid indices are 0 to 2. Insert also accepts 3, which
    // appends, hence 4 is its first bad index. Where two indices are passed, the message names the
    // bad one: Exchange(0,3) reports 3 and Move(9,0) reports 9. A capacity of 1 is refused because
    // it is below the count.
    const Case cases[] = {
        {"Items(-1)", [](TList& l) { l.Items(-1); }, "Индекс списка вне допустимых пределов (-1)"_cp},
        {"Items(3)", [](TList& l) { l.Items(3); }, "Индекс списка вне допустимых пределов (3)"_cp},
        {"Delete(5)", [](TList& l) { l.Delete(5); }, "Индекс списка вне допустимых пределов (5)"_cp},
        {"Insert(4)", [](TList& l) { l.Insert(4, nullptr); }, "Индекс списка вне допустимых пределов (4)"_cp},
        {"Exchange(0,3)", [](TList& l) { l.Exchange(0, 3); }, "Индекс списка вне допустимых пределов (3)"_cp},
        {"Move(0,7)", [](TList& l) { l.Move(0, 7); }, "Индекс списка вне допустимых пределов (7)"_cp},
        {"Move(9,0)", [](TList& l) { l.Move(9, 0); }, "Индекс списка вне допустимых пределов (9)"_cp},
        {"SetItem(-2)", [](TList& l) { l.SetItem(-2, nullptr); }, "Индекс списка вне допустимых пределов (-2)"_cp},
        {"SetCapacity(1)", [](TList& l) { l.SetCapacity(1); }, "Ёмкость списка вне допустимых пределов (1)"_cp},
        {"SetCapacity(huge)", [](TList& l) { l.SetCapacity(kMaxListSize + 1); },
         "Ёмкость списка вне допустимых пределов ("_cp + std::to_string(kMaxListSize + 1) + ")"},
        {"SetCount(-1)", [](TList& l) { l.SetCount(-1); }, "Число элементов списка вне допустимых пределов (-1)"_cp},
    };
    for (const Case& c : cases) {
        // A fresh list for each case keeps one failure from affecting the next.
        TList list;
        Fill(list, {10, 20, 30});
        try {
            c.action(list);
            ADD_FAILURE() << c.what << " did not raise";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), c.expected) << c.what;
        }
        // The check must come before any change: an operation that raises leaves the list as it
        // was.
        EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{10, 20, 30})) << c.what << " changed the list";
    }
    TList empty;
    EXPECT_THROW(empty.First(), EListError);
    EXPECT_THROW(empty.Last(), EListError);
}

TEST(List, ErrorTakesTheCallersOwnText)
{
    try {
        TList::Error("Bad node %d", 42);
        // Reached only if Error returns, which it must not.
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Bad node 42");
    }
}

TEST(List, EditingKeepsOrder)
{
    TList list;
    Fill(list, {1, 2, 3, 4});
    list.Insert(0, P(0));
    list.Insert(5, P(5)); // at the end
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{0, 1, 2, 3, 4, 5}));
    // The target index applies after the item is taken out: removing 1 leaves {0, 2, 3, 4, 5}, and
    // inserting it at 4 puts it between 4 and 5.
    list.Move(1, 4);
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{0, 2, 3, 4, 1, 5}));
    list.Move(4, 0);
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{1, 0, 2, 3, 4, 5}));
    list.Exchange(0, 5);
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{5, 0, 2, 3, 4, 1}));
    // Remove returns the index where the item was, or -1 if it is not there. The list is {5, 0, 2,
    // 3, 4, 1}, so 3 is found at index 3.
    EXPECT_EQ(list.Remove(P(3)), 3);
    EXPECT_EQ(list.Remove(P(99)), -1);
    list.Delete(0);
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{0, 2, 4, 1}));
    EXPECT_EQ(list.IndexOf(P(4)), 2);
    EXPECT_EQ(list.First(), P(0));
    EXPECT_EQ(list.Last(), P(1));

    list.SetCount(6); // grows with nil
    list.SetItem(4, P(7));
    // Before this the list is {0, 2, 4, 1, 7, nil}, with 7 in the first of the two new slots. Pack
    // drops the trailing nil and also the leading 0, since P(0) is a null pointer.
    list.Pack();
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{2, 4, 1, 7}));
    list.SetCount(2);
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{2, 4}));
    EXPECT_GE(list.Capacity(), list.Count());
}

TEST(List, CapacityGrowsAheadOfCount)
{
    TList list;
    for (int i = 0; i < 1000; ++i) {
        list.Add(P(i));
        // Only the relation to Count is checked, so the growth step may change without breaking
        // the test.
        ASSERT_GE(list.Capacity(), list.Count());
    }
    list.SetCapacity(2000);
    EXPECT_EQ(list.Capacity(), 2000);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clear gives up the storage too, not just the items.
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(List, SortOrdersByTheComparison)
{
    // A fixed seed keeps the lists the same on every run. Equal items are identical pointers here,
    // so the test says nothing about whether the sort is stable.
    std::mt19937 random(7);
    for (const int size : {0, 1, 2, 3, 10, 257, 5000}) {
        std::vector<std::intptr_t> values(static_cast<std::size_t>(size));
        for (auto& v : values)
            v = std::intptr_t(random() % 50); // many equal items
        TList list;
        for (auto v : values)
            list.Add(P(v));
        list.Sort(CompareNumbers);
        std::sort(values.begin(), values.end());
        EXPECT_EQ(Contents(list), values) << "size " << size;
    }
}

TEST(List, SortWithAnInconsistentComparisonStaysInsideTheList)
{
    // A comparison that answers at random is a caller's bug; the sort must still end with the same
    // items rather than read or write past the list.
    static std::mt19937 random(11);
    TList list;
    for (int i = 0; i < 2000; ++i)
        list.Add(P(i));
    // Answers -1, 0 or 1 without looking at the items.
    list.Sort([](void*, void*) { return int(random() % 3) - 1; });
    // Once sorted, the items must be exactly 0 to 1999, which exposes a lost item as well as a
    // duplicated one.
    std::vector<std::intptr_t> items = Contents(list);
    std::sort(items.begin(), items.end());
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(items[std::size_t(i)], i);
}

TEST(List, NotifyHearsAdditionsDeletionsAndExtractions)
{
    RecordingList list;
    list.Add(P(1));
    list.Add(nullptr); // nil is never announced
    list.Insert(0, P(2));
    list.SetItem(0, P(3));
    EXPECT_EQ(list.Extract(P(1)), P(1));
    EXPECT_EQ(list.Extract(P(42)), nullptr);
    list.Remove(P(3));
    list.Add(P(4));
    list.Clear();
    // SetItem reports the old item 2 as deleted before the new item 3 as added. Extract reports
    // lnExtracted in place of lnDeleted, and the failed extraction of 42 leaves no entry. At Clear
    // the list holds nil and 4, and only 4 is reported.
    const std::vector<std::pair<std::intptr_t, TListNotification>> expected = {
        {1, lnAdded},     {2, lnAdded},   {2, lnDeleted}, {3, lnAdded},
        {1, lnExtracted}, {3, lnDeleted}, {4, lnAdded},   {4, lnDeleted},
    };
    EXPECT_EQ(list.Log, expected);
}

TEST(List, ExtractionFindsTheOccurrenceNearestItsStartingSide)
{
    RecordingList list;
    for (int value : {1, 2, 1, 3})
        list.Add(P(value));
    // In {1, 2, 1, 3} the search from the end meets the 1 at index 2 first, so the one at index 0
    // stays.
    EXPECT_EQ(list.ExtractItem(P(1), TListDirection::FromEnd), P(1));
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{1, 2, 3}));
    EXPECT_EQ(list.ExtractItem(P(1), TListDirection::FromBeginning), P(1));
    EXPECT_EQ(Contents(list), (std::vector<std::intptr_t>{2, 3}));
    EXPECT_EQ(list.ExtractItem(P(42), TListDirection::FromEnd), nullptr);
    // The failed search for 42 logged nothing, so the last entry is still the extraction of 1.
    EXPECT_EQ(list.Log.back(), (std::pair<std::intptr_t, TListNotification>{1, lnExtracted}));
}

TEST(ObjectList, FreesWhatItOwnsButNotWhatItHandsBack)
{
    // Declared outside the block because the list's destructor still changes it through the
    // objects it frees.
    int live = 0;
    {
        TObjectList list;
        auto* a = new Counted(live);
        auto* b = new Counted(live);
        auto* c = new Counted(live);
        auto* d = new Counted(live);
        list.Add(a);
        list.Add(b);
        list.Add(c);
        list.Add(d);
        EXPECT_EQ(live, 4);

        list.Delete(0); // frees a
        EXPECT_EQ(live, 3);
        // With a gone, b has moved to index 0, and that is what Remove returns.
        EXPECT_EQ(list.Remove(b), 0); // frees b
        EXPECT_EQ(live, 2);
        // Extraction passes ownership to the caller, so the object must be deleted by hand below.
        TObject* extracted = list.Extract(c); // hands c back
        EXPECT_EQ(extracted, c);
        EXPECT_EQ(live, 2);
        delete extracted;
        EXPECT_EQ(live, 1);

        // Only d is left at this point; the new object adds one and freeing d takes one away, so
        // the count stays at 1.
        list.SetItem(0, new Counted(live)); // frees d, replaced
        EXPECT_EQ(live, 1);
        std::vector<TObject*> seen;
        for (TObject* object : list)
            seen.push_back(object);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], list[0]);
        list.Add(new Counted(live));
    } // destruction frees the rest
    EXPECT_EQ(live, 0);
}

TEST(ObjectList, ClearFreesAndANonOwningListFreesNothing)
{
    int live = 0;
    TObjectList owning;
    owning.Add(new Counted(live));
    owning.Add(new Counted(live));
    owning.Clear();
    EXPECT_EQ(live, 0);

    // Lives on the stack, so a list that tried to free it would be deleting memory that never came
    // from new.
    Counted kept(live);
    {
        TObjectList borrowing(/*ownsObjects=*/false);
        borrowing.Add(&kept);
        borrowing.Delete(0);
        // Added again so that the list still holds it when destroyed; Delete and the destructor
        // must both leave it alive.
        borrowing.Add(&kept);
    }
    EXPECT_EQ(live, 1);
}
