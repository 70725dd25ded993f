#include "app/found_list_columns.h"
#include "app/search_incremental.h"
#include "app/search_mask.h"
#include "app/search_quick.h"
#include "app/search_request.h"
#include "app/search_rows_indicator.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MakeSearchMask, SeparatorsBecomeStarsAndTheMaskIsOpenAtBothEnds)
{
    struct Case
    {
        AnsiString text, expected;
    };
    const Case cases[] = {
        {"Кафе  Луна!"_cp, "*Кафе*Луна*"_cp},
        {"ёлка"_cp, "*ёлка*"_cp},
        {"Ёлки-Палки"_cp, "*Ёлки*Палки*"_cp},
        {"!!!", "*"},
        {"a*b", "a*b"},
        {"кафе луна"_cp, "*кафе*луна*"_cp},
        {" 7 Sky ", "*7*Sky*"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeSearchMask(c.text), c.expected) << c.text;
}

TEST(FieldMatchMode, EachGroupHasItsMode)
{
    const std::pair<Integer, Byte> cases[] = {{28, 0}, {29, 3}, {31, 2}, {32, 4}, {30, 1}, {0, 1}, {33, 1}};
    for (const auto& [group, mode] : cases)
        EXPECT_EQ(FieldMatchMode(group), mode) << "group " << group;
    EXPECT_EQ(DecorateForMode("abc", 1), "abc*");
    EXPECT_EQ(DecorateForMode("abc", 2), "*abc");
    EXPECT_EQ(DecorateForMode("abc", 3), "*abc*");
    EXPECT_EQ(DecorateForMode("abc", 4), "abc");
}

TEST(QuickSearch, StreetAndHouseSplitAtTheFinalDigits)
{
    struct Case
    {
        AnsiString text, street, house;
    };
    const Case cases[] = {
        {"Лесная ул., 28"_cp, "Лесная ул"_cp, "28"},
        {"28", "", "28"},
        {"Лесная"_cp, "Лесная"_cp, ""},
        {"Лесная 28к"_cp, "Лесная 28к"_cp, ""},
        {"ул. 8 Марта, 3"_cp, "ул. 8 Марта"_cp, "3"},
        {"Невский пр. 100"_cp, "Невский пр"_cp, "100"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const StreetAndHouse split = SplitStreetAndHouse(c.text);
        EXPECT_EQ(split.Street, c.street) << c.text;
        EXPECT_EQ(split.House, c.house) << c.text;
    }
}

TEST(QuickSearch, EachTypeFillsItsFieldAndThePlaceholderCountsAsEmpty)
{
    EXPECT_FALSE(HasQuickSearchText(""));
    EXPECT_FALSE(HasQuickSearchText("быстрый поиск"_cp));
    EXPECT_TRUE(HasQuickSearchText("аптека"_cp));

    const AnsiString text = "Лесная, 5"_cp;
    SearchFieldValues fields;
    PlaceQuickSearchText(qsByName, text, fields);
    PlaceQuickSearchText(qsByKeywords, text, fields);
    PlaceQuickSearchText(qsByRubric, text, fields);
    PlaceQuickSearchText(qsByPhone, text, fields);
    PlaceQuickSearchText(qsByStreetAndHouse, text, fields);
    EXPECT_EQ(fields.Name, text);
    EXPECT_EQ(fields.Keywords, text);
    EXPECT_EQ(fields.Rubric, text);
    EXPECT_EQ(fields.Phone, text);
    EXPECT_EQ(fields.Street, "Лесная"_cp);
    EXPECT_EQ(fields.House, "5");

    SearchFieldValues untouched;
    PlaceQuickSearchText(-1, text, untouched);
    EXPECT_TRUE(untouched.Name.empty() && untouched.Street.empty() && untouched.Phone.empty());
}

TEST(VisibleRowsIndicator, ShowsTheTopRowAndTheTopRowPlusTheRowsFullyInViewUpToTheLast)
{
    struct Case
    {
        Integer Top, InView, Last;
        const char* Text;
    };
    // The end of a list: 2266 organisations with eleven rows fully in view from row 2256, and a
    // favourites grid of two sections, both rows in view.
    const Case cases[] = {{41, 12, 2266, "41 - 53"}, {1, 1, 2266, "1 - 2"}, {2256, 11, 2266, "2256 - 2266"},
                          {1, 2, 2, "1 - 2"},        {1, 0, 1, "1 - 1"}};
    for (const Case& c : cases)
        EXPECT_EQ(VisibleRowsText(c.Top, c.InView, c.Last), c.Text) << c.Top << " + " << c.InView;
}

TEST(VisibleRowsIndicator, SitsLeftOfTheScrollBarBelowTheHeader)
{
    // A grid at (10, 20) of 400 x 300 with a 2-pixel frame on every side and a 17-pixel scroll bar.
    RowsIndicatorGrid grid{.Bounds = {10, 20, 410, 320},
                           .ClientWidth = 379,
                           .ClientHeight = 296,
                           .HeaderHeight = 18,
                           .ScrollBarWidth = 17};
    const TRect bounds = RowsIndicatorBounds(grid, 40);
    EXPECT_EQ(bounds.Width(), 40 + 2 * 2 + 4);
    EXPECT_EQ(bounds.Height(), 19);
    EXPECT_EQ(bounds.Right, 410 - 17 - 2 - 4);
    EXPECT_EQ(bounds.Top, 20 + 18 + 2 + 3);
}

namespace {
struct IncrementalSearchRows
{
    std::vector<AnsiString> Texts; // row r shows Texts[r - 1]
    IncrementalSearch::FindRow Reader()
    {
        return IncrementalSearch::ByRowText(
            [this](Integer row, AnsiString& text) { text = Texts.at(std::size_t(row - 1)); });
    }
};
} // namespace

TEST(IncrementalSearch, TakesTheSearchCharactersAndLeavesTheRestToTheGrid)
{
    for (char c : AnsiString(",-./09:azAZ" + "аЯёЁ"_cp))
        EXPECT_TRUE(IncrementalSearch::TakesChar(c, /*panelShown=*/false)) << int(Byte(c));
    for (char c : AnsiString("!+*;?@[_~\t\r"))
        EXPECT_FALSE(IncrementalSearch::TakesChar(c, /*panelShown=*/true)) << int(Byte(c));
    EXPECT_FALSE(IncrementalSearch::TakesChar(' ', /*panelShown=*/false));
    EXPECT_TRUE(IncrementalSearch::TakesChar(' ', /*panelShown=*/true));
    EXPECT_FALSE(IncrementalSearch::TakesChar(IncrementalSearch::kBackspace, /*panelShown=*/false));
    EXPECT_TRUE(IncrementalSearch::TakesChar(IncrementalSearch::kBackspace, /*panelShown=*/true));
}

TEST(IncrementalSearch, FindsFromTheCurrentRowWrapsAndDropsACharacterWithoutMatch)
{
    IncrementalSearchRows rows{
        {"Невский пр., 1"_cp, "Лесная ул., 2"_cp, "НЕВСКИЙ пр., 5"_cp, "Нева наб."_cp, "Садовая ул."_cp}};
    IncrementalSearch search;
    // From row 4 on, "н" first matches row 4 itself; "нев" stays there; "невс" wraps to row 1.
    EXPECT_EQ(search.Type("н"_cp[0], 4, 5, rows.Reader()), 4);
    EXPECT_EQ(search.Type("е"_cp[0], 4, 5, rows.Reader()), 4);
    EXPECT_EQ(search.Type("в"_cp[0], 4, 5, rows.Reader()), 4);
    EXPECT_EQ(search.Type("с"_cp[0], 4, 5, rows.Reader()), 1);
    // Upper case in the row and in the typed text alike: from row 2 on, "НЕВС" finds row 3.
    IncrementalSearch upper;
    for (char c : "НЕВС"_cp)
        upper.Type(c, 2, 5, rows.Reader());
    EXPECT_EQ(upper.Text(), "НЕВС"_cp);
    EXPECT_EQ(upper.Type("К"_cp[0], 2, 5, rows.Reader()), 3);

    // No row begins with "невсx": the x is dropped and the selection stays where it was.
    EXPECT_EQ(search.Type('x', 1, 5, rows.Reader()), -1);
    EXPECT_EQ(search.Text(), "невс"_cp);
    EXPECT_EQ(search.Type(IncrementalSearch::kBackspace, 1, 5, rows.Reader()), -1);
    EXPECT_EQ(search.Text(), "нев"_cp);
    search.Clear();
    EXPECT_EQ(search.Type("с"_cp[0], 1, 5, rows.Reader()), 5);
    EXPECT_EQ(search.Type(IncrementalSearch::kBackspace, 1, 5, rows.Reader()), -1);
    EXPECT_EQ(search.Type(IncrementalSearch::kBackspace, 1, 5, rows.Reader()), -1);
    EXPECT_TRUE(search.Text().empty());
}

// The table's address column keeps its width while the names have 100 pixels beside it, gives way
// down to an even share of the room, and takes its width back when the room grows again.
TEST(FoundTableColumns, TheAddressGivesWayToTheNamesOnlyAsFarAsNeeded)
{
    struct Case
    {
        Integer Room, Wanted, Address;
    };
    const Case cases[] = {{400, 200, 200}, {300, 200, 200}, {250, 200, 150}, {180, 200, 90},
                          {180, 60, 60},   {0, 200, 0},     {-40, 200, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FoundTableAddressWidth(c.Room, c.Wanted), c.Address) << c.Room << ", " << c.Wanted;
}
