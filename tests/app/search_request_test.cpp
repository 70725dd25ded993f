/*
 * Checks the search descriptions and constraint lists that BuildFieldSearch and BuildRubricSearch
 * make from the values of the search fields. The fixture loads the sample region afresh before a
 * test, and Build empties the shared constraint list before filling it. The ticked and shown
 * rubric rows belong to the global RubricList and not to the field values, so a test sets them
 * there before it builds.
 */
#include "app/search_request.h"

#include "directory/constraints.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "tests/app/search_sample.h"

#include <gtest/gtest.h>

namespace {
class SearchRequest : public ::testing::Test
{
protected:
    void SetUp() override { LoadSearchSample(); }

    AnsiString Build(const SearchFieldValues& fields)
    {
        // Several tests build more than once with this one list. Starting empty makes GetCount the
        // count of the last call alone.
        Constraints.Clear();
        return BuildFieldSearch(fields, PickerCodes, *RubricList(), &InfoPages, Constraints);
    }

    // The first rubric row (not a keyword row) that the rubricator shows.
    Integer FirstRubricRow()
    {
        TRubricRecord record;
        for (Integer row = 0; row < RubricList()->GetCount(); ++row) {
            RubricList()->GetRubric(row, record);
            if (!record.IsKeyword())
                return row;
        }
        // -1 when the list is empty or holds keywords alone.
        return -1;
    }

    TIntegerList PickerCodes;
    TIntegerList InfoPages;
    TConstraintList Constraints;
};
} // namespace

TEST_F(SearchRequest, TheDescriptionNamesTheFieldsInTheirOrder)
{
    SearchFieldValues fields;
    fields.City = "Северный"_cp;
    fields.Street = "Ленина"_cp;
    fields.House = "5";
    fields.Name = "кафе"_cp;
    // Street and name are shown as open masks between stars, while city and house stand as typed.
    // Each of the four fields gives one constraint.
    EXPECT_EQ(Build(fields), "Северный, *Ленина*, д. 5, название: *кафе*"_cp);
    EXPECT_EQ(Constraints.GetCount(), 4);

    const Integer row = FirstRubricRow();
    ASSERT_GE(row, 0);
    TRubricRecord rubric;
    RubricList()->GetRubric(row, rubric);
    // Clearing the ticks first leaves exactly one ticked row, so the expected description can end
    // with that one code.
    RubricList()->UncheckAll();
    RubricList()->SetChecked(row, true);
    fields.District = "Центральный"_cp;
    fields.MetroStation = "Садовая"_cp;
    // The bounds are left 100, top 200, right 300, bottom 50. They are printed as given: a bottom
    // below the top value is not swapped.
    fields.Area = SearchArea{SearchArea::Rectangle, TFloatRect{100, 200, 300, 50}};
    fields.Phone = "315-42";
    fields.Keywords = "свежая выпечка"_cp;
    fields.InfoPage = true;
    // District and metro station were set after the name but come before it in the text: the
    // builder fixes the order, not the caller. The blank inside the keywords turns into a star.
    EXPECT_EQ(Build(fields), "Северный, *Ленина*, д. 5, Центральный, Садовая, название: *кафе*, "
                             "область поиска на карте: [X: 100, Y: 200; X: 300, Y: 50], тел.: *315-42*, "
                             "текстовое описание: *свежая*выпечка*, инф. страница, рубрики "_cp +
                                 std::to_string(rubric.Code(0)));
    // City, street, house, district, metro, name, area, information page and one for the numbers.
    EXPECT_EQ(Constraints.GetCount(), 9);
}

TEST_F(SearchRequest, AnEllipseAreaIsTheCircleInItsBounds)
{
    SearchFieldValues fields;
    fields.Area = SearchArea{SearchArea::Ellipse, TFloatRect{1000, 2000, 3000, 4000}};
    // The centre is the middle of the bounds, (1000 + 3000) / 2 = 2000 and (2000 + 4000) / 2 =
    // 3000. The radius is half the width, 1000, written as 1 km.
    EXPECT_EQ(Build(fields), "область поиска на карте: [центр X: 2000, Y: 3000; радиус 1 km]"_cp);
    EXPECT_EQ(Constraints.GetCount(), 1);
}

TEST_F(SearchRequest, RubricsRestrictOnlyWhenSomeButNotAllShownRowsAreTickedOrTheFieldIsSet)
{
    SearchFieldValues fields;
    EXPECT_EQ(Build(fields), "");
    EXPECT_EQ(Constraints.GetCount(), 0);

    // Nothing ticked restricts nothing, so the description names no rubrics.
    RubricList()->UncheckAll();
    EXPECT_EQ(Build(fields), "");
    EXPECT_EQ(Constraints.GetCount(), 0);

    // A rubric text with every shown row ticked restricts the search to those rows.
    RubricList()->CheckAll();
    fields.Rubric = "апт"_cp;
    const AnsiString description = Build(fields);
    // rfind with position 0 matches at the start only, so this tests the prefix. The codes after
    // it depend on the sample data.
    EXPECT_EQ(description.rfind("рубрики "_cp, 0), 0u) << description;
    EXPECT_EQ(Constraints.GetCount(), 1);

    // A rubric text that leaves no rubric shown finds no organisation, not every one.
    RubricList()->SetSubset({});
    ASSERT_EQ(RubricList()->GetCount(), 0);
    fields.Rubric = "xyz";
    EXPECT_EQ(Build(fields), "рубрики "_cp);
    TIndexArray found;
    // The description alone cannot tell a constraint that matches nothing from one that is
    // missing, so the filter is really run.
    OrgList()->Filter(Constraints, found);
    EXPECT_TRUE(found.empty()) << found.size() << " organisations found";
}

TEST_F(SearchRequest, TheCityRefillsThePickersSettlementCodes)
{
    // A leftover code, so that the empty list below proves the picker's codes were replaced and
    // not merely never filled.
    PickerCodes.Add(-5);
    SearchFieldValues fields;
    fields.City = "\x01no such town";
    Build(fields);
    EXPECT_EQ(PickerCodes.GetCount(), 0);
}

TEST_F(SearchRequest, ARubricSearchNamesTheRowAndTakesTheNameAndArea)
{
    TRubricRecord rubric;
    RubricList()->GetRubric(FirstRubricRow(), rubric);
    const AnsiString name(rubric.Name());
    // The default area adds neither text nor constraint, which leaves two: the name and the
    // rubric.
    EXPECT_EQ(BuildRubricSearch("кафе"_cp, rubric, {}, Constraints),
              "название: *кафе*, "_cp + name + " (рубрика)"_cp);
    EXPECT_EQ(Constraints.GetCount(), 2);

    TRubricRecord keyword;
    // The condition looks at the record read in the previous round, so the loop stops with the
    // first keyword row still in it.
    for (Integer row = 0; row < RubricList()->GetCount() && !keyword.IsKeyword(); ++row)
        RubricList()->GetRubric(row, keyword);
    ASSERT_TRUE(keyword.IsKeyword());
    TConstraintList other;
    const SearchArea area{SearchArea::Rectangle, TFloatRect{1, 2, 3, 4}};
    EXPECT_EQ(BuildRubricSearch("", keyword, area, other),
              AnsiString(keyword.Name()) +
                  " (ключевое слово), область поиска на карте: [X: 1, Y: 2; X: 3, Y: 4]"_cp);
}
