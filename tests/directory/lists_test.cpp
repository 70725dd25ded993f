/*
 * Checks the directory's data structures: packed record storage, code lists, mask matching,
 * address lines, the organisation, rubric and contact lists, search constraints, sort keys and
 * saved selections. The storage and list tests commonly fill an object, save it to a memory
 * stream, rewind, load into a fresh object and compare. Address formatting takes names from global
 * lookup lists, so LookupGlobals has to live as long as the calls that use them. Several tests
 * compare the exact text of an error, so rewording a message breaks them.
 */
#include "directory/comm_list.h"
#include "directory/constraints.h"
#include "directory/integer_list.h"
#include "directory/linear_storage.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "directory/rubric_list.h"
#include "directory/text_match.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Makes the same bytes on each run. The plain form fills a record with its own index modulo 256,
// which deflates well: with size 7, bytes 0 to 6 are 0 and bytes 7 to 13 are 1. The random form is
// meant to resist deflating.
std::vector<Byte> Records(Cardinal count, Integer size, bool random)
{
    std::vector<Byte> bytes(std::size_t(count) * std::size_t(size));
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned arithmetic wraps by definition, as this generator needs. Its low bits repeat
        // after short periods, so the byte is taken from bits 16 to 23.
        state = state * 1103515245u + 12345u;
        bytes[i] = random ? Byte(state >> 16) : Byte(i / std::size_t(size));
    }
    return bytes;
}

// Hops from block to block by the length in front of each, without inflating anything. The stream
// must begin with a block, so a leading record count has to be removed first.
std::vector<std::int32_t> BlockLengths(TMemoryStream& stream, Cardinal count)
{
    std::vector<std::int32_t> lengths;
    stream.SetPosition(0);
    // Runs of 8192 rounded up, plus one closing block: 0 records give 1 block, 8192 give 2 and
    // 8193 give 3.
    const Cardinal blocks = (count + 8191) / 8192 + 1;
    for (Cardinal b = 0; b < blocks; ++b) {
        lengths.push_back(stream.ReadI32LE());
        stream.Seek(lengths.back(), soCurrent);
    }
    // Landing exactly on the end shows that the lengths add up and nothing follows the closing
    // block.
    EXPECT_EQ(stream.Position(), stream.Size());
    return lengths;
}

// Lookup globals for address formatting, made from records in the test.
struct LookupGlobals
{
    LookupGlobals()
    {
        // Drops whatever lists existed before, so the contents depend on this constructor alone.
        // The lists are global, so two of these objects must not be alive together.
        FreeCommonData();
        CreateCommonData();
        TRegionRecord region;
        region.Set(47, "Ленинградская область"_cp);
        RegionList()->Reserve(1);
        RegionList()->Append(region.Bytes.data(), 1);
        // The flag decides whether a town prints its region: Гатчина does, Кировск does not.
        // Settlement 24783 is in the list too, yet the address tests expect its name to be left
        // out of the line.
        TSettlementRecord settlements[3];
        settlements[0].Set(24783, 78, false, "Санкт-Петербург"_cp);
        settlements[1].Set(10, 47, true, "Гатчина"_cp);
        settlements[2].Set(11, 47, false, "Кировск"_cp);
        SettlementList()->Reserve(3);
        for (auto& s : settlements)
            SettlementList()->Append(s.Bytes.data(), 1);
        TStreetRecord street;
        // The street is filed under settlement 10, but addresses in 24783 print it as well, so its
        // code alone finds it.
        street.Set(300, 47, 10, "Садовая ул."_cp);
        StreetList()->Reserve(1);
        StreetList()->Append(street.Bytes.data(), 1);
    }
    ~LookupGlobals() { FreeCommonData(); }
};
}

TEST(LinearStorage, BlocksHoldRunsOf8192Records)
{
    struct Case
    {
        Cardinal Count;
        std::size_t Blocks;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{8192, 2}, Case{8193, 3}}) {
        TLinearStorage storage(7);
        storage.Reserve(c.Count + 1);
        const std::vector<Byte> records = Records(c.Count, 7, false);
        if (c.Count)
            storage.Append(records.data(), c.Count);
        TMemoryStream stream;
        storage.SaveToStream(&stream, true);
        EXPECT_EQ(BlockLengths(stream, c.Count).size(), c.Blocks) << c.Count;

        TLinearStorage loaded(7);
        loaded.Reserve(c.Count);
        stream.SetPosition(0);
        // The stream holds blocks only, so the reader has to be told the count, and room for it is
        // reserved beforehand.
        loaded.LoadFromStream(&stream, true, c.Count);
        ASSERT_EQ(loaded.GetCount(), c.Count);
        // An empty list has no item 0 to point at.
        if (c.Count) {
            EXPECT_EQ(std::memcmp(loaded.GetItemPtr(0), records.data(), records.size()), 0);
        }
    }
}

TEST(LinearStorage, IncompressibleRunsAreWrittenAndReadBack)
{
    const Cardinal count = 9000;
    TLinearStorage storage(13);
    storage.Reserve(count);
    const std::vector<Byte> records = Records(count, 13, true);
    storage.Append(records.data(), count);
    TMemoryStream stream;
    // SaveToStream writes no count, while LoadRecordList expects one in front of the blocks, so it
    // is written by hand.
    stream.WriteI32LE(Integer(count));
    storage.SaveToStream(&stream, true);
    const auto lengths = [&] {
        TMemoryStream copy;
        // Skips the 4 bytes of the count, because BlockLengths starts reading at position 0.
        copy.WriteBuffer(static_cast<const Byte*>(stream.Memory()) + 4, Longint(stream.Size() - 4));
        return BlockLengths(copy, count);
    }();
    EXPECT_GT(std::size_t(lengths[0]), std::size_t(13) * 8192); // the run grew when deflated
    stream.SetPosition(0);
    TLinearStorage loaded(13);
    loaded.LoadRecordList(&stream);
    ASSERT_EQ(loaded.GetCount(), count);
    EXPECT_EQ(std::memcmp(loaded.GetItemPtr(0), records.data(), records.size()), 0);
}

TEST(LinearStorage, CountCommitsPagesAndChecksItsBounds)
{
    TLinearStorage storage(100);
    storage.Reserve(1000);
    const std::size_t page = storage.GetPageSize();
    storage.SetCount(1);
    EXPECT_EQ(storage.GetCommittedPages(), 1u);
    // With a page of 4096 bytes this would be 40 records, 4000 bytes, still on one page; the 41st
    // record ends at byte 4100 and needs the second.
    storage.SetCount(Cardinal(page / 100)); // still inside the first page
    EXPECT_EQ(storage.GetCommittedPages(), 1u);
    storage.SetCount(Cardinal(page / 100 + 1));
    EXPECT_EQ(storage.GetCommittedPages(), 2u);
    // Emptying the list gives its pages back but keeps the reserved capacity.
    storage.SetCount(0);
    EXPECT_EQ(storage.GetCommittedPages(), 0u);
    EXPECT_EQ(storage.GetCapacity(), 1000u);

    storage.SetCount(10);
    // A count above the capacity is refused and the old count stays in force.
    EXPECT_THROW(storage.SetCount(1001), EStorageError);
    EXPECT_EQ(storage.GetCount(), 10u);
    Byte buffer[200];
    // Items 8 and 9 are the last two of ten; starting at 9 would reach past the count, although
    // the capacity of 1000 would allow it.
    EXPECT_NO_THROW(storage.ReadItems(buffer, 8, 2));
    try {
        storage.ReadItems(buffer, 9, 2);
        FAIL();
    } catch (const EStorageError& e) {
        EXPECT_EQ(e.Message(), "Передан неправильный параметр."_cp);
    }
    EXPECT_THROW(storage.WriteItems(nullptr, 0, 1), EStorageError);
    EXPECT_THROW(TLinearStorage(0), EStorageError);
}

TEST(LinearStorage, BrokenBlocksRaiseThePackingErrorAndKeepWholeRuns)
{
    // One full run, a second run with a single record and the closing block: the smallest list
    // that lets damage strike after a whole run.
    const Cardinal count = 8193;
    TLinearStorage storage(9);
    storage.Reserve(count);
    const std::vector<Byte> records = Records(count, 9, false);
    storage.Append(records.data(), count);
    TMemoryStream good;
    storage.SaveToStream(&good, true);
    const std::string bytes(static_cast<const char*>(good.Memory()), std::size_t(good.Size()));
    // Puts the first block's length together from its little-endian bytes, to find where the
    // second block begins.
    const std::int32_t first = std::int32_t(std::uint8_t(bytes[0]) | std::uint8_t(bytes[1]) << 8 |
                                            std::uint8_t(bytes[2]) << 16 | std::uint8_t(bytes[3]) << 24);
    struct Case
    {
        const char* Name;
        std::string Bytes;
        bool ReadError; // the stream ends rather than the data being wrong
        Cardinal Kept;
    };
    std::string shortSecond = bytes;
    const std::size_t second = 4 + std::size_t(first);
    shortSecond[second] = 2; // the second block claims two bytes only
    shortSecond.erase(second + 4 + 2, 0);
    std::string huge = bytes;
    // Byte 3 is the highest byte of the first length, so the block now claims more than two
    // thousand million bytes.
    huge[3] = 0x7F; // a block longer than any run could need
    std::string badChecksum = bytes;
    badChecksum.back() ^= 0x01; // every run inflates; the stream's check at its end fails
    // Kept is the count expected after the failure: runs that inflated completely stay. Damage in
    // the second block therefore leaves 8192 records, and damage in the closing block leaves all
    // 8193.
    const Case cases[] = {
        {"checksum of the whole stream wrong", badChecksum, false, 8193},
        {"cut in the final block", bytes.substr(0, bytes.size() - 2), true, 8193},
        {"second block short", shortSecond, false, 8192},
        {"block length beyond the bound", huge, false, 0},
        {"cut inside the first block", bytes.substr(0, 20), true, 0},
    };
    for (const Case& c : cases) {
        TMemoryStream stream;
        stream.WriteBuffer(c.Bytes.data(), Longint(c.Bytes.size()));
        stream.SetPosition(0);
        TLinearStorage loaded(9);
        loaded.Reserve(count);
        try {
            loaded.LoadFromStream(&stream, true, count);
            // Records the failure without leaving the test, so the remaining kinds of damage are
            // still tried.
            ADD_FAILURE() << c.Name;
        } catch (const EStorageError& e) {
            EXPECT_FALSE(c.ReadError) << c.Name;
            EXPECT_EQ(e.Message(), "Ошибка в алгоритмах упаковки/распаковки"_cp) << c.Name;
        } catch (const EReadError&) {
            EXPECT_TRUE(c.ReadError) << c.Name;
        }
        EXPECT_EQ(loaded.GetCount(), c.Kept) << c.Name;
    }
}

TEST(LinearStorage, RecordCountsBeyondTheFileAreRefused)
{
    TMemoryStream stream;
    // An eight-byte stream claims 50 million records of 666 bytes, about 33 GB. The count must be
    // refused before any room is reserved, which is why the capacity is expected to stay 0.
    stream.WriteI32LE(50'000'000);
    stream.WriteI32LE(0);
    stream.SetPosition(0);
    TLinearStorage storage(666);
    EXPECT_THROW(storage.LoadRecordList(&stream), EStorageError);
    EXPECT_EQ(storage.GetCapacity(), 0u);
}

// Blank records deflate two hundred to one and more: a small file of them must not commit the memory it
// would inflate to. Real lists store at about ten to one and still load.
TEST(LinearStorage, ListsOfPaddingAreRefusedBeforeTheyInflate)
{
    constexpr Cardinal kBlank = 64'000; // 42 MB of records in under 200 KB
    TMemoryStream blank;
    {
        TLinearStorage written(666);
        written.Reserve(kBlank);
        written.SetCount(kBlank);
        written.SaveRecordList(&blank);
    }
    // Makes sure the list really is small on disk; otherwise the refusal below would prove nothing
    // about padding.
    ASSERT_LT(blank.Size(), 200'000);
    blank.SetPosition(0);
    TLinearStorage storage(666);
    EXPECT_THROW(storage.LoadRecordList(&blank), EStorageError);
    EXPECT_EQ(storage.GetCapacity(), 0u);

    // Records with a name's worth of varied bytes each, the rest of their fields blank.
    constexpr Cardinal kReal = 20'000;
    std::vector<Byte> records = Records(kReal, 666, true);
    // Keeps 40 varied bytes in each record of 666, so the list can shrink about sixteen times at
    // best, against more than two hundred times for the blank one.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (i % 666 >= 40)
            records[i] = 0;
    TLinearStorage written(666);
    written.Reserve(kReal);
    written.Append(records.data(), kReal);
    TMemoryStream real;
    written.SaveRecordList(&real);
    real.SetPosition(0);
    // Uses the storage that has just refused the blank list, so a refusal must leave it fit for
    // another load.
    storage.LoadRecordList(&real);
    ASSERT_EQ(storage.GetCount(), kReal);
    EXPECT_EQ(std::memcmp(storage.GetItemPtr(0), records.data(), records.size()), 0);
}

TEST(IntegerList, KeepsDistinctValuesWithoutTheNotFoundCode)
{
    TIntegerList list;
    EXPECT_FALSE(list.Contains(3));
    // Repeats are dropped, and -2 is turned away because it is the answer for a missing value.
    // That leaves 3 and 5.
    for (Integer v : {5, 3, 5, -2, 3})
        list.Add(v);
    EXPECT_EQ(list.Items().size(), 2u);
    // Values are kept in ascending order: 5 was added first but stands after 3.
    EXPECT_EQ(list.IndexOf(5), 1);
    TIntegerList a, b, c, d;
    a.AddArray({1, 2, 3});
    b.AddArray({3, 2, 1});
    c.AddArray({1, 2, 4});
    d.AddArray({1, 2});
    // Order of adding does not matter, and a list that merely begins like the other, as 1, 2 does,
    // is not equal to it.
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_FALSE(a.Equals(d));
    TIntegerList copy;
    copy.Assign(&b);
    EXPECT_TRUE(copy.Equals(a));
}

TEST(IntegerList, CodeSetsAnswerAlikeDenseOrSpread)
{
    struct Case
    {
        const char* Name;
        TIndexArray Codes;
        TIndexArray In, Out;
    };
    // The spread codes cover a range of 4,000,000,000, more than a signed 32-bit difference can
    // hold, so a set must not work out its width in that type. The values in Out lie just beside
    // the members or inside the gaps.
    const Case cases[] = {
        {"dense", {7, 3, 5, 1000}, {3, 5, 7, 1000}, {4, 2, 0, 1001, -1}},
        {"spread", {-2000000000, 5, 2000000000}, {-2000000000, 5, 2000000000}, {0, 6, 2000000001 - 2, -1999999999}},
        {"empty", {}, {}, {0, -2}},
    };
    for (const Case& c : cases) {
        CodeSet set;
        set.Assign(c.Codes);
        EXPECT_EQ(set.IsEmpty(), c.Codes.empty()) << c.Name;
        for (Integer code : c.In)
            EXPECT_TRUE(set.Contains(code)) << c.Name << " " << code;
        for (Integer code : c.Out)
            EXPECT_FALSE(set.Contains(code)) << c.Name << " " << code;
    }
}

TEST(IntegerList, QuickSortOrdersThroughTheCallback)
{
    TIndexArray items = {4, 1, 3, 1, 5, 9, 2, 6, 5, 3};
    // The callback receives two positions in the array, not two values. Subtracting cannot
    // overflow with numbers this small.
    auto compare = [](void*, const TIndexArray& a, Cardinal i, Cardinal j) -> Integer { return a[i] - a[j]; };
    // Both bounds are inclusive, hence the size less one.
    QuickSortIndexArray(0, Cardinal(items.size() - 1), false, items, compare, nullptr);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    // The flag asks for descending order, and the input is now the ascending result of the first
    // call.
    QuickSortIndexArray(0, Cardinal(items.size() - 1), true, items, compare, nullptr);
    EXPECT_TRUE(std::is_sorted(items.rbegin(), items.rend()));
    try {
        QuickSortIndexArray(0, 1, false, items, nullptr, nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "В процедуру сортировки не передана функция сравнения элементов"_cp);
    }
}

TEST(TextMatch, MaskRules)
{
    struct Case
    {
        std::string Text, Mask;
        bool IgnoreCase, Expected;
    };
    // A star stands for any run of characters, even none, and a question mark for exactly one; the
    // mask has to cover the whole text, with its pieces in order. The pieces around a star may
    // share characters: "abc" fits "ab*bc" with one b serving both, while "ab" cannot fit "ab*abc"
    // because the tail is longer than the text.
    const Case cases[] = {
        {"abc", "abc", false, true},
        {"", "", false, true},
        {"", "*", false, true},
        {"", "a*", false, false},
        {"abc", "", false, false},
        {"Иванов Пётр"_cp, "*иванов*"_cp, true, true},
        {"Иванов Пётр"_cp, "*иванов*"_cp, false, false},
        {"x w1", "*w1*w2*", true, false},
        {"w2 w1", "*w1*w2*", true, false},
        {"a w1 b w2 c w3", "*w1*w2*w3*", true, true},
        {"abc", "ab*bc", false, true},
        {"ab", "ab*abc", false, false},
        {"abcd", "a**d", false, true},
        {"abd", "a?d", false, true},
        {"ad", "a?d", false, false},
        {"ЁЛКА"_cp, "*ёлк*"_cp, true, true}, // ё folds to Ё like every other letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMaskText(c.Text, c.Mask, c.IgnoreCase), c.Expected) << c.Text << " / " << c.Mask;
}

TEST(TextMatch, WordsKeepLettersIncludingYo)
{
    AnsiString words;
    ReduceToWords("\"Ёлки\", ёжик -- 12"_cp, words);
    // The literal's leading space is cut off, so the result must have no space in front and single
    // spaces between the words. Quotes, the comma and the hyphens are gone, digits stay.
    EXPECT_EQ(words, " Ёлки ёжик 12"_cp.substr(1));
}

TEST(FormatAddress, BuildsOneLineInTheDirectoryOrder)
{
    LookupGlobals globals;
    struct Case
    {
        const char* Name;
        Integer Postal, Region, Settlement, Street, House, Fraction, PartKind;
        AnsiString Part, Litera;
        Integer OfficeKind;
        AnsiString Office, Comment, Expected;
    };
    // A zero or empty field is absent. A fraction joins the house as 10/2, but is spelled out when
    // there is no house. Part kind 6 is attached without a comma, as in 5А, while the other kinds
    // bring their own abbreviation. The comment is added as it stands, so it carries its own
    // leading space.
    const Case cases[] = {
        {"free-text part joins the house", 0, 0, 24783, 300, 5, 0, 6, "А"_cp, "", 0, "", "", "Садовая ул., 5А"_cp},
        {"fraction alone", 0, 0, 24783, 0, 0, 2, 0, "", "", 0, "", "", "дробь 2"_cp},
        {"house with fraction", 0, 0, 24783, 0, 10, 2, 0, "", "", 0, "", "", "10/2"},
        {"town that prints its region", 0, 47, 10, 0, 3, 0, 1, "2", "", 1, "15", "",
         "Ленинградская область, Гатчина, 3, к. 2, оф. 15"_cp},
        {"town without its region", 0, 47, 11, 0, 0, 0, 0, "", "", 0, "", "", "Кировск"_cp},
        {"no settlement shows the region", 0, 47, 0, 0, 7, 0, 0, "", "Б"_cp, 0, "", "",
         "Ленинградская область, 7, лит. Б"_cp},
        {"postal index and comment", 190000, 0, 24783, 300, 1, 0, 7, "3", "", 7, "4", " (вход со двора)"_cp,
         "190000, Садовая ул., 1, вл. 3, каб. 4 (вход со двора)"_cp},
        {"unknown region and street format as absent", 0, 99, 0, 999, 4, 0, 0, "", "", 0, "", "", "4"},
    };
    for (const Case& c : cases) {
        AnsiString text;
        FormatAddress(c.Postal, c.Region, c.Settlement, c.Street, c.House, c.Fraction, c.PartKind, c.Part, c.Litera,
                      c.OfficeKind, c.Office, c.Comment, text);
        EXPECT_EQ(text, c.Expected) << c.Name;

        // The incremental search reads the same line piece by piece: every prefix of it begins
        // it, in either case, and nothing longer or different does.
        TOrgRecord r;
        // Only the first element names std::pair; it fixes the list's type, and the braces after
        // it are converted to that.
        for (const auto& [offset, value] : {std::pair{org_field::PostalIndex, c.Postal}, {org_field::RegionCode, c.Region},
                                            {org_field::SettlementCode, c.Settlement}, {org_field::StreetCode, c.Street},
                                            {org_field::House, c.House}, {org_field::Fraction, c.Fraction},
                                            {org_field::PartKind, c.PartKind}, {org_field::OfficeKind, c.OfficeKind}})
            r.SetI32(offset, value);
        r.SetText(org_field::PartText, org_field::PartTextWidth, c.Part);
        r.SetText(org_field::Litera, org_field::LiteraWidth, c.Litera);
        r.SetText(org_field::OfficeText, org_field::OfficeTextWidth, c.Office);
        r.SetText(org_field::AddressComment, org_field::AddressCommentWidth, c.Comment);
        for (std::size_t n = 0; n <= text.size(); ++n) {
            // The prefix is handed over in lower case while the record keeps its capitals, so case
            // has to be folded on the record's side.
            const AnsiString prefix = AnsiLowerCase(text.substr(0, n));
            EXPECT_TRUE(OrgAddressBeginsWith(r.Bytes.data(), prefix)) << c.Name << ": " << prefix;
            if (n > 0) {
                AnsiString other = prefix;
                // Spoils just the last character, so a comparison that stops one character early
                // would be caught. The second choice serves a prefix that already ends in #.
                other.back() = other.back() == '#' ? '%' : '#';
                EXPECT_FALSE(OrgAddressBeginsWith(r.Bytes.data(), other)) << c.Name << ": " << other;
            }
        }
        EXPECT_FALSE(OrgAddressBeginsWith(r.Bytes.data(), AnsiLowerCase(text) + " ")) << c.Name;
    }
    // This setting is global. The check before it is set back is not a fatal one, so the restore
    // runs even when the check fails.
    SetShowPostalIndex(false);
    AnsiString text;
    FormatAddress(190000, 0, 24783, 0, 1, 0, 0, "", "", 0, "", "", text);
    EXPECT_EQ(text, "1");
    SetShowPostalIndex(true);
}

TEST(LookupList, CodesAreFoundInTheRecordsAsTheyAreNow)
{
    TStreetList streets;
    streets.Reserve(4);
    const auto street = [](Integer code) {
        TStreetRecord r;
        r.Set(code, 78, 1, "Садовая ул."_cp);
        return r;
    };
    for (Integer code : {5, 3, 5})
        streets.Append(street(code).Bytes.data(), 1);
    // With a repeated code the first record wins, and a missing code gives -2.
    const std::pair<Integer, Integer> before[] = {{5, 0}, {3, 1}, {7, -2}, {0, -2}};
    for (const auto& [code, index] : before)
        EXPECT_EQ(streets.IndexOfCode(code), index) << "code " << code;

    // Written over in place and grown: the look-ups follow.
    streets.WriteItems(street(7).Bytes.data(), 1, 1);
    streets.Append(street(3).Bytes.data(), 1);
    // The codes are now 5, 7, 5, 3: code 3 has left index 1 and is found at the appended record.
    // An index built by the earlier look-ups would be stale here.
    const std::pair<Integer, Integer> after[] = {{5, 0}, {7, 1}, {3, 3}};
    for (const auto& [code, index] : after)
        EXPECT_EQ(streets.IndexOfCode(code), index) << "code " << code;
    // With the first 5 overwritten, the look-up has to move on to the second one, at index 2.
    streets.WriteItems(street(9).Bytes.data(), 0, 1);
    EXPECT_EQ(streets.IndexOfCode(5), 2);
}

TEST(OrgList, MissingOrdersAreBuiltAndSubsetsFollowTheOrder)
{
    // Four records, written without their orders: the reader builds them.
    TOrgList source;
    source.Reserve(4);
    // Ordering goes by group first, then by name. The two equal names make a tie that the
    // descending order has to mirror as well.
    const std::pair<const char*, Integer> rows[] = {{"Вега", 1}, {"Альфа", 1}, {"Бета", 0}, {"Альфа", 1}};
    Integer code = 1;
    for (const auto& [name, group] : rows) {
        TOrgRecord r;
        r.SetI32(org_field::Code, code++);
        r.SetText(org_field::Name, org_field::NameWidth, Utf8ToCp1251(name));
        r.SetI32(org_field::SortGroup, group);
        source.Append(r.Bytes.data(), 1);
    }
    TMemoryStream stream;
    source.SaveRecordList(&stream);
    stream.SetPosition(0);
    TOrgList list;
    list.LoadFromStream(&stream);
    ASSERT_EQ(list.GetOrgCount(), 4);
    TIndexArray ascending = list.GetStoredOrder(1);
    ASSERT_EQ(ascending.size(), 4u);
    // The stored order names Бета as 3, while GetRecordIndex below gives its zero-based place, 2.
    // Codes were given out from 1, so here the code and the one-based number are the same.
    EXPECT_EQ(ascending[0], 3); // group 0 first
    TIndexArray reversed(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(list.GetStoredOrder(2), reversed);

    list.SetSortKind(1);
    EXPECT_EQ(list.GetRecordIndex(0), 2);
    TOrgRecord record;
    list.GetOrg(0, record);
    EXPECT_EQ(record.Code(), 3);
    // The subset is given as record indexes, yet it is listed in the current sort order, so record
    // 2 of group 0 comes first.
    EXPECT_TRUE(list.SetSubset({0, 2}));
    EXPECT_EQ(list.GetRecordIndex(0), 2);
    EXPECT_EQ(list.GetRecordIndex(1), 0);
    // An empty subset returns false and hides every organisation; it does not bring back the full
    // list.
    EXPECT_FALSE(list.SetSubset({}));
    EXPECT_EQ(list.GetOrgCount(), 0);
    try {
        // With a count of 0, index 0 is already outside and has to raise.
        list.GetOrg(0, record);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Ошибка при запросе организации: Index > OrgCount"_cp);
    }
}

TEST(RubricList, ChecksFollowRowIdsAcrossSubsetsAndCodesCollapse)
{
    TRubricList list;
    list.Reserve(4);
    TRubricRecord rows[4];
    rows[0].Set(1, false, "Банки"_cp), rows[0].SetCode(0, 12);
    rows[1].Set(2, false, "Аптеки"_cp), rows[1].SetCode(0, 13);
    rows[2].Set(3, true, "кредит"_cp), rows[2].SetCode(0, 12);
    rows[3].Set(4, true, "вклад"_cp), rows[3].SetCode(0, 12), rows[3].SetCode(1, 14);
    for (auto& r : rows)
        list.Append(r.Bytes.data(), 1);
    TMemoryStream stream;
    list.SaveToStream(&stream);
    stream.SetPosition(0);
    TRubricList loaded;
    loaded.LoadFromStream(&stream);
    // Every row of a freshly loaded list is checked.
    EXPECT_EQ(loaded.GetCheckedCount(), 4);

    loaded.UncheckAll();
    loaded.SetChecked(2, true); // rows by name: Аптеки, Банки, вклад, кредит → вклад
    TIndexArray found;
    // The second argument lets the keyword rows in; without it, further down, the same mask finds
    // only the two rubrics.
    loaded.Search("*", true, found, kMatchMask);
    EXPECT_EQ(found.size(), 4u);
    // These numbers count records in the order they were appended, not rows by name, so Аптеки is
    // the one left out. The check set on вклад must still be found by its row id, 4, wherever that
    // row now stands.
    loaded.SetSubset({3, 2, 0});
    for (Integer row = 0; row < loaded.GetCount(); ++row) {
        TRubricRecord r;
        loaded.GetRubric(row, r);
        EXPECT_EQ(loaded.IsChecked(row), r.RowId() == 4) << row;
    }
    loaded.CheckAll();
    TIndexArray codes;
    loaded.GetCheckedCodes(codes);
    // Code 13 is missing because Аптеки lies outside the subset.
    EXPECT_EQ(codes, (TIndexArray{12, 14})); // Банки gives 12; both keyword rows add only what is new

    loaded.Search("*", false, found, kMatchMask);
    EXPECT_EQ(found, (TIndexArray{0, 1}));
    TRubricRecord byCode;
    EXPECT_THROW(loaded.FindByCode(14, byCode), Exception); // only a keyword row holds 14
}

TEST(CommList, RunsFormattingAndSearch)
{
    TCommList list;
    list.Reserve(6);
    TCommRecord r[6];
    r[0].Set(1, 10, 0, 1, "(812) 000-00-00", "");
    r[1].Set(2, 10, 0, 1, "(812) 123-45-67", "приёмная"_cp);
    r[2].Set(3, 10, 0, 2, "(812) 765-43-21", "");
    r[3].Set(4, 10, 0, 10, "", "к;красная метка"_cp);
    r[4].Set(5, 20, 7, 9, "www.example.ru", "");
    r[5].Set(6, 20, 0, 11, "", "Доставка хлеба"_cp);
    for (auto& x : r)
        list.Append(x.Bytes.data(), 1);

    AnsiString text;
    // The 1 is where organisation 10's run begins, counted from one. Its first phone, all zeros
    // after the area code, leaves no trace in the line; the next is led by its description, and
    // the fax gets its own mark.
    list.FormatComms(1, 2, 0, text);
    EXPECT_EQ(text, "приёмная: (812) 123-45-67, ф (812) 765-43-21"_cp);
    list.FormatComms(1, 4, 0, text);
    // The part of the description before the semicolon picks the colour, the part after it is the
    // text shown.
    EXPECT_EQ(text, "красная метка"_cp);
    EXPECT_EQ(list.GetOrgColor(1), 0x0000FF);
    EXPECT_TRUE(list.HasColorRecord(1));
    // The last organisation's run reaches the last record.
    EXPECT_EQ(list.FindOrgRubric(5, {7}), 7);
    list.SelectOrg(20, 5);
    EXPECT_EQ(list.GetCommCount(), 2);
    // Record 7 is past the six in the list; the answer is simply no.
    EXPECT_FALSE(list.HasColorRecord(7));

    struct Case
    {
        const char* Name;
        AnsiString Number;
        Integer Group;
        AnsiString Description;
        Byte DescriptionMode;
        TIndexArray Expected;
    };
    // A number is compared without its punctuation, so 1234567 is found inside 8121234567. Number
    // and description must both fit the same record: 123 and метка belong to one organisation but
    // to different records. A number made only of separators finds nothing, whereas giving no
    // condition at all finds every organisation.
    const Case cases[] = {
        {"blanks and hyphens ignored", "123 45-67", 0, "", 0, {10}},
        {"text of only separators", " -- ", 0, "", 0, {}},
        {"description", "", -1, "*хлеб*"_cp, kMatchMask, {20}},
        {"both on one record of two groups", "123", 0, "*метка*"_cp, kMatchMask, {}},
        {"nothing given", "", -1, "", 0, {10, 20}},
    };
    for (const Case& c : cases) {
        list.Search({}, c.Number, c.Group, kMatchContains, c.Description, c.DescriptionMode);
        EXPECT_EQ(list.GetFoundOrgCodes(), c.Expected) << c.Name;
    }
}

TEST(Constraints, EqualConstraintsAreKeptOnce)
{
    TConstraintList list;
    list.AddOrgName("Банк"_cp, kMatchMask);
    // Differs from the first only in case, so it counts as the same constraint.
    list.AddOrgName("БАНК"_cp, kMatchMask);
    EXPECT_EQ(list.GetCount(), 1);
    list.AddComm({}, "123", 0, kMatchContains, "", 0);
    list.AddComm({}, "123", 0, kMatchContains, "*хлеб*"_cp, kMatchMask);
    EXPECT_EQ(list.GetCount(), 3) << "the description tells the two apart";
    TCoordConstraint circle;
    circle.Kind = 2;
    // The circle fits inside this square, with its centre at 5, 5 and a radius of 5. The point 5,
    // 9.9 is 4.9 away and inside; 9, 9 is about 5.7 away and outside, although the square contains
    // it.
    circle.Area = {0, 0, 10, 10};
    TOrgRecord r;
    SetRecordSingle(r.Bytes.data(), org_field::MapX, 5);
    SetRecordSingle(r.Bytes.data(), org_field::MapY, 9.9f);
    EXPECT_TRUE(circle.Matches(r.Bytes.data()));
    SetRecordSingle(r.Bytes.data(), org_field::MapX, 9);
    SetRecordSingle(r.Bytes.data(), org_field::MapY, 9);
    EXPECT_FALSE(circle.Matches(r.Bytes.data()));
    // House numbers are compared as text: 120 does not equal "12" but begins with it.
    TOrgHouseConstraint house(kMatchEquals, "12");
    r.SetI32(org_field::House, 120);
    EXPECT_FALSE(house.Matches(r.Bytes.data()));
    TOrgHouseConstraint housePrefix(kMatchBeginsWith, "12");
    EXPECT_TRUE(housePrefix.Matches(r.Bytes.data()));
}

TEST(Constraints, CodeArraysAreTheSameByContentNotByTheirAddress)
{
    TConstraintList list;
    TIndexArray codes{1, 2};
    list.AddStreets(codes, "", kMatchContains);
    list.AddRubrics(codes);
    list.AddComm(codes, "123", 0, kMatchContains, "", 0);
    // If the constraints only referred to the caller's array, the first three would now hold 3 and
    // 4 as well, and the next three would be dropped as repeats.
    codes = {3, 4}; // the caller's one variable, now with other codes
    list.AddStreets(codes, "", kMatchContains);
    list.AddRubrics(codes);
    list.AddComm(codes, "123", 0, kMatchContains, "", 0);
    EXPECT_EQ(list.GetCount(), 6) << "other codes make other constraints";
    const TIndexArray copy{3, 4};
    list.AddStreets(copy, "", kMatchContains);
    list.AddRubrics(copy);
    list.AddComm(copy, "123", 0, kMatchContains, "", 0);
    EXPECT_EQ(list.GetCount(), 6) << "the same codes again are the same search";
    list.AddDistricts(copy, "", kMatchContains);
    EXPECT_EQ(list.GetCount(), 7) << "a district set is not a street set";
}

TEST(SortKeys, KeysOrderTextsAsTheCollationDoes)
{
    // Mixes case, hyphens, apostrophes, texts that begin other texts, and the neighbours е and ё,
    // where plain byte order and the collation are likely to disagree.
    std::vector<AnsiString> texts;
    for (const char* utf8 : {"", "a", "A", "a-", "-a", "ab", "aB", "Ab", "б", "Б", "е", "ё", "Ё", "ель", "ёлка", "z",
                             "9", "a'b", "ab'", "Банк", "банк", "банки", "банк-", "Zeta", "zeta"})
        texts.push_back(Utf8ToCp1251(utf8));
    // Only the sign of a comparison has a meaning, so both results are brought to -1, 0 or 1
    // before they are compared.
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const AnsiString& a : texts)
        for (const AnsiString& b : texts) {
            std::string keyA, keyB;
            AppendAnsiStrSortKey(a, keyA);
            AppendAnsiStrSortKey(b, keyB);
            ASSERT_EQ(sign(keyA.compare(keyB)), sign(AnsiCompareStr(a, b))) << a << " / " << b;
            // A second field after the first must not change the first field's verdict.
            if (AnsiCompareStr(a, b) != 0) {
                // Keys are appended to, so several fields can share one. For "a" before "ab" the
                // larger second field follows the smaller text, and the first field must still
                // decide.
                AppendAnsiStrSortKey("zzz", keyA);
                AppendAnsiStrSortKey("", keyB);
                ASSERT_EQ(sign(keyA.compare(keyB)), sign(AnsiCompareStr(a, b))) << a << " / " << b;
            }
        }
}

TEST(SharedConstants, SearchAreaStyleAndStartUpSettings)
{
    EXPECT_EQ(SearchAreaPen.Width, 2);
    EXPECT_EQ(SearchAreaPen.Style, 0);
    EXPECT_EQ(SearchAreaPen.Color, 0x007D3F00);
    EXPECT_EQ(SearchAreaBrush.Color, 0x00FF8000);
    EXPECT_EQ(SearchAreaBrush.BackColor, 0x1FFFFFFF);
    EXPECT_EQ(SearchAreaBrush.Style, 7);
    // Expects the start-up value, so a test in the same process that turns this on has to turn it
    // off again, as is done below.
    EXPECT_FALSE(GetSkipRegionDialog());
    SetSkipRegionDialog(true);
    EXPECT_TRUE(GetSkipRegionDialog());
    SetSkipRegionDialog(false);
    EXPECT_EQ(MainImageList(), nullptr);
}

TEST(History, SetItemReplacesAnEntryAndRefusesAnIndexOutsideTheList)
{
    TOrgSelections favourites;
    favourites.AddSection("A", "");
    TOrgHistoryItem item;
    item.Text = "C";
    item.Orgs = {4, 5};
    item.Time = 12.5;
    // Text, organisations and time are all replaced, and nothing of section A remains.
    favourites.SetItem(0, item);
    ASSERT_EQ(favourites.GetCount(), 1);
    EXPECT_EQ(favourites.Item(0).Text, "C");
    EXPECT_EQ(favourites.Item(0).Orgs, (TIndexArray{4, 5}));
    EXPECT_EQ(favourites.Item(0).Time, 12.5);
    // The count itself is outside: SetItem never appends.
    for (Integer index : {-1, 1, 3}) {
        try {
            favourites.SetItem(index, item);
            FAIL() << "index " << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "TOrgSelections.SetItem: Индекс вышел за границу массива выборок."_cp);
        }
    }
    EXPECT_EQ(favourites.GetCount(), 1);
}

// The favourites file read from disk goes through a buffered file stream whose size is taken once
// per load; whole, cut short or claiming more than it holds, it must give what the same bytes
// give from memory. The file is larger than the stream's buffer, so fields straddle refills.
TEST(History, FileAndMemoryLoadsAgreeWholeOrDamaged)
{
    TOrgSelections favourites;
    for (Integer section = 0; section < 40; ++section) {
        favourites.AddSection("Раздел "_cp + std::to_string(section), section % 3 == 0 ? "заметка"_cp : "");
        // Forty sections of 1000 four-byte codes make 160,000 bytes, past the 131,072 checked
        // below.
        for (Integer k = 0; k < 1000; ++k)
            favourites.AddOrg(section, section * 7 + k);
    }
    TMemoryStream saved;
    favourites.SaveToStream(&saved);
    const std::string whole(static_cast<const char*>(saved.Memory()), std::size_t(saved.Size()));
    ASSERT_GT(whole.size(), std::size_t(2 * 64 * 1024));
    // Where section 1 starts: the entry count, then section 0's time, name length, 8-byte name,
    // comment length, 7-byte comment, organisation count and codes, 4039 bytes in all.
    const std::size_t secondEntry = 4 + 8 + 4 + 8 + 4 + 7 + 4 + 1000 * 4;  // section 0 has a comment
    const auto withInt = [&](std::size_t at, std::int32_t value) {
        std::string bytes = whole;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // The offsets step through section 1 in the same way: 8 bytes of time, the name length, 8
    // bytes of name, then the length of its empty comment and the organisation count. A record
    // count of -1 sets no limit.
    const struct
    {
        const char* Name;
        std::string Bytes;
        Integer RecordCount;
    } cases[] = {
        {"whole", whole, -1},
        {"whole, organisations past the records dropped", whole, 300},
        {"cut in an organisation list", whole.substr(0, 70'001), -1},
        {"cut in a name", whole.substr(0, secondEntry + 8 + 4 + 3), -1},
        {"a name longer than the rest", withInt(secondEntry + 8, 1 << 30), -1},
        {"an organisation count larger than the rest", withInt(secondEntry + 8 + 4 + 8 + 4, 1 << 28), -1},
        {"an entry count larger than the rest", withInt(0, 1 << 20), -1},
    };
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("favourites_" + std::to_string(getpid()) + ".dat")).string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.Bytes;
        TOrgSelections fromFile;
        fromFile.LoadFromFile(AnsiString(path), c.RecordCount, false);
        std::string bytes = c.Bytes;
        TMemoryStream memory;
        memory.WriteBuffer(bytes.data(), Longint(bytes.size()));
        memory.SetPosition(0);
        TOrgSelections fromMemory;
        fromMemory.LoadFromStream(&memory, c.RecordCount, false);
        EXPECT_EQ(fromFile.LoadFailed(), fromMemory.LoadFailed());
        // Only damaged bytes count as a failed load; dropping organisations past the record count
        // does not.
        EXPECT_EQ(fromFile.LoadFailed(), c.Bytes != whole);
        EXPECT_EQ(fromFile.DroppedCount(), fromMemory.DroppedCount());
        // Stops the test on a mismatch, since the loop below reads both lists by the same index.
        ASSERT_EQ(fromFile.GetCount(), fromMemory.GetCount());
        for (Integer i = 0; i < fromFile.GetCount(); ++i) {
            EXPECT_EQ(fromFile.Item(i).Time, fromMemory.Item(i).Time);
            EXPECT_EQ(fromFile.Item(i).Text, fromMemory.Item(i).Text);
            EXPECT_EQ(fromFile.Item(i).Comment, fromMemory.Item(i).Comment);
            EXPECT_EQ(fromFile.Item(i).Orgs, fromMemory.Item(i).Orgs);
        }
    }
    std::filesystem::remove(path);
    TOrgSelections reread;
    // The loop only shows that both ways of loading agree, so the intact file is also held against
    // the values it was made from.
    std::ofstream(path, std::ios::binary) << whole;
    reread.LoadFromFile(AnsiString(path), -1, false);
    std::filesystem::remove(path);
    ASSERT_EQ(reread.GetCount(), 40);
    EXPECT_EQ(reread.Item(39).Text, "Раздел 39"_cp);
    EXPECT_EQ(reread.Item(3).Comment, "заметка"_cp);
    EXPECT_EQ(reread.Item(39).Orgs.size(), 1000u);
    EXPECT_EQ(reread.Item(39).Orgs.back(), 39 * 7 + 999);
}

TEST(History, SectionsAndIndexErrors)
{
    TOrgSelections favourites;
    // Adding to section 0 of an empty list creates the default section. The second call finds 17
    // already there and adds no copy.
    EXPECT_EQ(favourites.AddOrg(0, 17), 0);
    EXPECT_EQ(favourites.AddOrg(0, 17), 0);
    ASSERT_EQ(favourites.GetCount(), 1);
    EXPECT_EQ(favourites.Item(0).Text, "Раздел по умолчанию"_cp);
    EXPECT_EQ(favourites.Item(0).Orgs, (TIndexArray{17}));
    try {
        favourites.AddOrg(3, 17);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TOrgSelections.AddOrg: Индекс вышел за границу массива выборок."_cp);
    }
    TOrgListHistory history;
    history.Add({1}, "C");
    history.Add({2}, "B");
    history.Add({3}, "A");
    // Each new entry goes to the front, so the order was A, B, C; raising index 2 makes it C, A,
    // B.
    history.RaiseItem(2);
    EXPECT_EQ(history.Item(0).Text, "C");
    EXPECT_EQ(history.Item(1).Text, "A");
    // The search by text heeds case, so "a" does not find "A".
    EXPECT_EQ(history.IndexOfText("a"), -1);

    TMemoryStream stream;
    TOrgListHistory empty;
    empty.SaveToStream(&stream);
    // An empty history is nothing but its 4-byte count.
    EXPECT_EQ(stream.Size(), 4);
    stream.SetPosition(0);
    stream.SetSize(0);
    history.SaveToStream(&stream);
    stream.SetPosition(0);
    TOrgListHistory loaded;
    loaded.LoadFromStream(&stream);
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.Item(2).Orgs, (TIndexArray{2}));
}
