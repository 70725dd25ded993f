/*
 * Checks the sort orders an organisation list builds against a reference quicksort that compares
 * records field by field, over generated records chosen to tie often. ReferenceOrder hands
 * QuickSortIndexArray one of two comparators, which reach the list through an untyped context
 * pointer. GeneratedList fills one list on its first call, and the order tests that use it share
 * that list and only read it. The remaining tests take the ranking helpers on their own: byte keys
 * in a buffer, bounded fields combined one after another, and plain 64-bit values.
 */
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/org_list_sort_keys.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Compares instead of subtracting: the generated numbers include INT_MIN and INT_MAX, whose
// difference does not fit in an Integer.
Integer Sign(Integer a, Integer b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The context is the list itself, passed as void* through the sort. The entries are still
// zero-based record indexes here, since ReferenceOrder adds one only after sorting.
const Byte* Rec(void* context, const TIndexArray& items, Cardinal i)
{
    return static_cast<const TOrgList*>(context)->RecordPtr(Cardinal(items[i]));
}

// The orders as the store defines them: the fields compared one by one at every step of the sort.
Integer ReferenceByGroupAndName(void* context, const TIndexArray& items, Cardinal i, Cardinal j)
{
    const Byte* a = Rec(context, items, i);
    const Byte* b = Rec(context, items, j);
    // A nonzero sign settles the order at once; the name is looked at only when both groups are
    // equal.
    if (const Integer c = Sign(GetRecordI32(a, org_field::SortGroup), GetRecordI32(b, org_field::SortGroup)))
        return c;
    return AnsiCompareStr(GetRecordText(a, org_field::Name, org_field::NameWidth),
                          GetRecordText(b, org_field::Name, org_field::NameWidth));
}

Integer ReferenceByGroupAndAddress(void* context, const TIndexArray& items, Cardinal i, Cardinal j)
{
    const Byte* a = Rec(context, items, i);
    const Byte* b = Rec(context, items, j);
    // The order of this list is the precedence: house 2 on a lower street code comes before house
    // 1 on a higher one.
    for (std::size_t field : {org_field::SortGroup, org_field::StreetCode, org_field::House, org_field::Fraction})
        if (const Integer c = Sign(GetRecordI32(a, field), GetRecordI32(b, field)))
            return c;
    // Reached only when all four numbers are equal. The texts again decide in turn, so an office
    // matters only between equal building parts.
    const std::pair<std::size_t, std::size_t> texts[] = {{org_field::PartText, org_field::PartTextWidth},
                                                         {org_field::OfficeText, org_field::OfficeTextWidth},
                                                         {org_field::AddressComment, org_field::AddressCommentWidth}};
    for (const auto& [offset, width] : texts)
        if (const Integer c = AnsiCompareStr(GetRecordText(a, offset, width), GetRecordText(b, offset, width)))
            return c;
    // A full tie leaves the placement to the quicksort's own exchanges, and the tests compare that
    // placement too.
    return 0;
}

// Kinds 1 and 2 sort by name, 3 and 4 by address, and the even one of each pair is descending. The
// list must hold at least one record, because the last index is taken as size() - 1.
TIndexArray ReferenceOrder(const TOrgList& list, Byte kind)
{
    TIndexArray order(list.GetCount());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = Integer(i);
    // The const_cast only satisfies the void* context; the comparators cast it back to a const
    // list.
    QuickSortIndexArray(0, Cardinal(order.size() - 1), kind == 2 || kind == 4, order,
                        kind <= 2 ? &ReferenceByGroupAndName : &ReferenceByGroupAndAddress,
                        const_cast<TOrgList*>(&list));
    // Built orders count records from one, so index 0 becomes 1. Doing this before the sort would
    // make the comparators read the wrong records.
    for (Integer& entry : order)
        ++entry;
    return order;
}

// Texts that collate alike in all but a late level (case, е/ё, hyphens, blanks against no-break
// blanks), long common beginnings, and few enough of them that many records tie.
std::vector<AnsiString> TrickyTexts()
{
    // Literals such as "a\xA0" "b" are split because a hex escape takes in every hex digit after
    // it, and b is one.
    std::vector<AnsiString> texts = {"", "a", "A", "a-", "-a", "a'b", "ab", "aB", "Ab", "a b", "a\xA0" "b", "a\xAD" "b",
                                     "9", "z", "Zeta", "zeta", "\x01", "~"};
    for (const char* utf8 : {"ель", "ёлка", "Ёлка", "елка", "Банк", "банк", "банки", "банк-", "Санкт-Петербург",
                             "СанктПетербург", "ООО \"Альфа Строй\"", "ООО \"Альфа Строй\" ", "ООО \"Альфа-Строй\"",
                             "ООО \"Альфа строй\"", "ЗАО \"Альфа Строй\"", "Ґ", "ґ", "Її", "ђ", "№ 1"})
        texts.push_back(Utf8ToCp1251(utf8));
    // The common beginning is 41 bytes long in cp1251, so the tails differ from byte 42 on. In a
    // field too narrow for that, the cut texts become equal and add ties.
    const AnsiString longBase = Utf8ToCp1251("Общество с ограниченной ответственностью ");
    for (const char* tail : {"", "А", "а", "Б", "-А", "ё"})
        texts.push_back(longBase + Utf8ToCp1251(tail));
    return texts;
}

// The static list is filled once and returned as it is afterwards, so a test that changed it would
// change the data of the tests after it.
TOrgList& GeneratedList()
{
    static TOrgList list;
    if (list.GetCount() > 0)
        return list;
    const std::vector<AnsiString> texts = TrickyTexts();
    const Integer numbers[] = {INT_MIN, -70000, -1, 0, 1, 2, 255, 256, 65536, INT_MAX};
    // A fixed seed, with plain remainders instead of library distributions, gives the same records
    // on every run.
    std::mt19937 rng(20261212);
    auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    auto text = [&](std::size_t width) { return texts[pick(texts.size())].substr(0, width - 1); };
    // The spread limits the choice to the first entries of the table: number(6) draws from INT_MIN
    // up to 2, number(10) from the whole table. The minimum keeps the index inside it.
    auto number = [&](std::size_t spread) { return numbers[pick(std::min(spread, std::size(numbers)))]; };
    constexpr int kRecords = 4000;
    list.Reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        TOrgRecord r;
        r.SetI32(org_field::Code, i + 1);
        // At least four records in five are expected in group 1, so the later fields get to decide
        // most comparisons.
        r.SetI32(org_field::SortGroup, pick(5) == 0 ? number(10) : 1);
        r.SetText(org_field::Name, org_field::NameWidth, text(org_field::NameWidth));
        r.SetI32(org_field::StreetCode, number(10));
        r.SetI32(org_field::House, number(6));
        r.SetI32(org_field::Fraction, pick(4) == 0 ? number(6) : 0);
        r.SetText(org_field::PartText, org_field::PartTextWidth, pick(2) ? AnsiString() : text(org_field::PartTextWidth));
        r.SetText(org_field::OfficeText, org_field::OfficeTextWidth,
                  pick(2) ? AnsiString() : text(org_field::OfficeTextWidth));
        // pick(3) is nonzero two times in three, so about a third of the records draw a comment;
        // the part and office texts above are drawn for about half.
        r.SetText(org_field::AddressComment, org_field::AddressCommentWidth,
                  pick(3) ? AnsiString() : text(org_field::AddressCommentWidth));
        list.Append(r.Bytes.data(), 1);
    }
    return list;
}
}

TEST(OrgSortOrders, EqualTheFieldByFieldSortTiesIncluded)
{
    const TOrgList& list = GeneratedList();
    for (Byte kind = 1; kind <= 4; ++kind) {
        TIndexArray built;
        list.BuildSortOrder(kind, built);
        // Whole arrays are compared, so a record placed differently among its ties fails the test
        // even though the order would still be sorted.
        ASSERT_EQ(built, ReferenceOrder(list, kind)) << "kind " << int(kind);
    }
    // A pair is asked for by its ascending kind; the descending half must equal what kind + 1
    // gives alone.
    for (Byte kind : {Byte(1), Byte(3)}) {
        TIndexArray ascending, descending;
        list.BuildSortOrderPair(kind, ascending, descending);
        EXPECT_EQ(ascending, ReferenceOrder(list, kind)) << "pair of kind " << int(kind);
        EXPECT_EQ(descending, ReferenceOrder(list, Byte(kind + 1))) << "pair of kind " << int(kind);
    }
}

TEST(OrgSortOrders, DescendingIsNotSimplyTheReverseWhenRecordsTie)
{
    // Guards the test data: with ties the quicksort's descending order differs from the reversed
    // ascending one, so the comparison above really checks how ties are placed.
    const TOrgList& list = GeneratedList();
    for (Byte kind : {Byte(1), Byte(3)}) {
        TIndexArray ascending, descending;
        list.BuildSortOrder(kind, ascending);
        list.BuildSortOrder(Byte(kind + 1), descending);
        EXPECT_FALSE(std::equal(ascending.begin(), ascending.end(), descending.rbegin())) << "kind " << int(kind);
    }
}

TEST(OrgSortOrders, EmptyAndSingleRecordLists)
{
    TOrgList list;
    // The leftover 7 shows that building the order of an empty list clears the array it is given.
    TIndexArray order = {7};
    list.BuildSortOrder(1, order);
    EXPECT_TRUE(order.empty());
    TOrgRecord r;
    list.Reserve(1);
    list.Append(r.Bytes.data(), 1);
    list.BuildSortOrder(4, order);
    EXPECT_EQ(order, TIndexArray{1});
}

TEST(SortKeyBuffer, RanksFollowBytewiseOrderForKeysWithZerosAndSharedBeginnings)
{
    // Keys over a tiny alphabet with zero bytes: many are prefixes of others, padded or not, long
    // ones share their first chunks, and many come twice.
    std::mt19937 rng(7);
    SortKeyBuffer buffer;
    std::vector<std::string> keys;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 23, so empty keys occur too.
        std::string key(rng() % 24, '\0');
        // The literal is indexed as an array, so its leading zero byte is an ordinary choice and
        // does not end it.
        for (char& c : key)
            c = "\0\x01\xFF"[rng() % 3];
        keys.push_back(key);
        buffer.Bytes().append(key);
        // EndKey closes the bytes appended since the previous key; without it an empty key would
        // leave no trace in the count.
        buffer.EndKey();
    }
    ASSERT_EQ(buffer.Count(), keys.size());
    const std::vector<std::uint32_t> ranks = buffer.Ranks();
    std::vector<std::string> byRank(keys.size());
    std::vector<bool> taken(keys.size(), false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(buffer.Key(std::uint32_t(i)), keys[i]);
        ASSERT_LT(ranks[i], keys.size());
        // Ranks here are a permutation: equal keys get different ranks, unlike in the two ranking
        // tests below.
        ASSERT_FALSE(taken[ranks[i]]) << "rank " << ranks[i] << " given twice";
        taken[ranks[i]] = true;
        byRank[ranks[i]] = keys[i];
    }
    EXPECT_TRUE(std::is_sorted(byRank.begin(), byRank.end()));
}

TEST(RecordRanker, CombinedFieldsOrderAsTheFieldsOneByOne)
{
    // Three fields whose bounds do not fit in one 64-bit number together, so the ranker must narrow
    // its keys on the way; the ranks must still order records as comparing the fields in turn.
    std::mt19937 rng(11);
    constexpr std::size_t kRecords = 2000;
    // The first two bounds multiply to 2^63, which still fits; the factor 3 brings the product
    // past 2^64.
    const std::uint64_t bounds[] = {std::uint64_t(1) << 32, std::uint64_t(1) << 31, 3};
    std::vector<std::vector<std::uint32_t>> fields;
    RecordRanker ranker(kRecords);
    for (std::uint64_t bound : bounds) {
        std::vector<std::uint32_t> values(kRecords);
        // About a quarter of the values are set to the largest allowed, bound - 1, and the rest
        // are small (0 to 4, or 0 to 2 for the bound 3), which gives both extremes and many ties.
        for (std::uint32_t& v : values)
            v = std::uint32_t(rng() % 4 == 0 ? bound - 1 : rng() % std::min<std::uint64_t>(bound, 5));
        // The order of the AddField calls is the order of precedence, the first field weighing
        // most.
        ranker.AddField(values, bound);
        fields.push_back(values);
    }
    const std::vector<std::uint32_t> ranks = ranker.Ranks();
    auto tuple = [&](std::size_t i) { return std::tuple(fields[0][i], fields[1][i], fields[2][i]); };
    // Each record meets every seventh later one, about 286,000 pairs instead of two million.
    for (std::size_t i = 0; i < kRecords; ++i)
        for (std::size_t j = i + 1; j < kRecords; j += 7) {
            // Order and equality are both checked, so records equal in all three fields must share
            // a rank.
            ASSERT_EQ(ranks[i] < ranks[j], tuple(i) < tuple(j)) << i << " " << j;
            ASSERT_EQ(ranks[i] == ranks[j], tuple(i) == tuple(j)) << i << " " << j;
        }
}

TEST(DenseRanks, EqualValuesShareARankAndRanksHaveNoGaps)
{
    // The distinct values in order are 0, 5, 7, 2^31 and UINT64_MAX, which take ranks 0 to 4; both
    // fives therefore get 1.
    const std::vector<std::uint64_t> values = {UINT64_MAX, 5, 0, 5, 1u << 31, 0, UINT64_MAX, 7};
    std::uint32_t distinct = 0;
    EXPECT_EQ(DenseRanks(values, distinct), (std::vector<std::uint32_t>{4, 1, 0, 1, 3, 0, 4, 2}));
    EXPECT_EQ(distinct, 5u);
    // The count still holds 5 from the call above, so the 0 checked next shows that empty input
    // resets it.
    EXPECT_TRUE(DenseRanks({}, distinct).empty());
    EXPECT_EQ(distinct, 0u);
}
