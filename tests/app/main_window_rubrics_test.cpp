/*
 * Exercises the main window's rubric list through its fields, buttons, mouse and keys in the
 * running program, and compares the grid with the rubric list behind it. The grid's row 0 is a
 * header, so grid row n stands for list index n - 1; column 0 holds the tick boxes and column 1
 * the names. Within a step the checks build on the state left by earlier ones, so their order
 * matters. Flags and locals filled in a step are checked after Run returns, since a failed ASSERT
 * leaves only the lambda.
 */
#include "tests/app/main_window_lists_test_support.h"

#include "app/main_window_lists.h"

#include "controls/pagecontrol/page_control.h"
#include "directory/constraints.h"
#include "directory/org_list.h"
#include "platform/forms/custom_panel.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"

namespace
{
// Adds two measures of the rubric list as it is shown at the moment of the call. Both follow the
// filter and the keyword box, so a test that needs an earlier value has to store it first.
class RubricatorTest : public MainWindowListsTest
{
protected:
    // One record is filled again for each row, from index 0 up. An empty list gives 0, the same as
    // a list without keyword rows.
    static Integer KeywordRowsShown()
    {
        Integer keywords = 0;
        TRubricRecord record;
        for (Integer row = 0; row < RubricList()->GetCount(); ++row) {
            RubricList()->GetRubric(row, record);
            keywords += record.IsKeyword() ? 1 : 0;
        }
        return keywords;
    }
    // Compares counts only, so it also holds for an empty list (0 of 0); with 5 rows shown and 4
    // ticked it is false.
    static bool AllShownTicked() { return RubricList()->GetCheckedCount() == RubricList()->GetCount(); }
};

// Takes one list through a series of filter texts. A new text is expected to tick the rows it
// shows, so ticks are removed on the way to keep the all-ticked checks from passing by themselves.
TEST_F(RubricatorTest, TheFilterShowsTheMatchingRubricsAllTickedAndKeywordsOnDemand)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgRubrics");
                       // Taken before any filter, with keyword rows included; the later counts are
                       // measured against it.
                       const Integer all = RubricList()->GetCount();
                       ASSERT_GT(KeywordRowsShown(), 0) << "keyword rows are shown from the start";
                       EXPECT_EQ(grid->GetRowCount(), all + 1);
                       Shot("rubricator.png");

                       RubricList()->SetChecked(1, false);
                       SelectRubric("Кафе"_cp);
                       // The lower-case text keeps "Кафе" in the list, so the match ignores case.
                       SetItemValue("beSearchRubric", Variant("ка"_cp));
                       EXPECT_EQ(CurrentRubric(), "Кафе"_cp) << "the current rubric stays current";
                       EXPECT_TRUE(AllShownTicked());

                       SetItemValue("beSearchRubric", Variant("апт"_cp));
                       ASSERT_EQ(RubricList()->GetCount(), 1);
                       EXPECT_EQ(RubricAt(1), "Аптеки"_cp);
                       EXPECT_EQ(grid->GetRowCount(), 2);
                       EXPECT_EQ(grid->GetRow(), 1) << "the current rubric went: the first row";
                       // Unticks "Аптеки", the one row shown. It is listed again with the full
                       // list below, where the all-ticked check would fail if its old state had
                       // been kept.
                       RubricList()->SetChecked(0, false);

                       SetItemValue("beSearchRubric", Variant("нет такой"_cp));
                       EXPECT_EQ(RubricList()->GetCount(), 0);
                       // The rule of one row more than the rubrics ends here: 0 rubrics would give
                       // 1 row, yet the grid keeps 2. Row 1 then has no rubric behind it, so code
                       // that turns a row into an index has to look at the count first.
                       EXPECT_EQ(grid->GetRowCount(), 2) << "never fewer than two rows";

                       SetItemValue("beSearchRubric", Variant(""));
                       EXPECT_EQ(RubricList()->GetCount(), all);
                       EXPECT_TRUE(AllShownTicked());

                       // Counted while the keyword rows are still listed. With 20 rows, 5 of them
                       // keywords, 15 must remain; finding no keyword among those shows that the
                       // right rows went.
                       const Integer keywords = KeywordRowsShown();
                       SetItemValue("beRubricShowKeywords", Variant(false));
                       EXPECT_EQ(RubricList()->GetCount(), all - keywords);
                       EXPECT_EQ(KeywordRowsShown(), 0);
                       SetItemValue("beRubricShowKeywords", Variant(true));
                       EXPECT_EQ(RubricList()->GetCount(), all);
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The check box outlives a region switch: the new region's rubric list, which loads with every
// row, hides its keyword rows again while the box says so (they were listed, drawn as rubrics).
TEST_F(RubricatorTest, HiddenKeywordRowsStayHiddenAfterARegionSwitch)
{
    // The expected keywordsAfter is 0, so a start value of 0 would pass even if the step stopped
    // at a failed region switch; -1 does not.
    Integer keywordsShownAgain = -1, keywordsAfter = -1;
    bool ticked = false, rowsFit = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       SetItemValue("beRubricShowKeywords", Variant(false));
                       ASSERT_TRUE(Window()->SwitchRegion(47, "Ленинградская область"_cp));
                       test_driver::PumpUntilIdle();
                       keywordsAfter = KeywordRowsShown();
                       ticked = AllShownTicked();
                       rowsFit = Grid("dgRubrics")->GetRowCount() == RubricList()->GetCount() + 1;
                       // Showing the keyword rows again proves that the new region has some.
                       // Without this, a count of 0 after the switch could simply mean there was
                       // nothing to hide.
                       SetItemValue("beRubricShowKeywords", Variant(true));
                       keywordsShownAgain = KeywordRowsShown();
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_GT(keywordsShownAgain, 0) << "the region has keyword rows to hide";
    EXPECT_EQ(keywordsAfter, 0);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(rowsFit);
}

// Down in the rubric field carries the user into the rubric grid, where the next keys work.
TEST_F(RubricatorTest, DownInTheRubricFieldGoesToTheGridAndTheNextKeysWorkThere)
{
    bool inGrid = false;
    Integer before = -1, after = -1;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgRubrics");
                       ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), "beSearchRubric"));
                       test_driver::PumpUntilIdle();
                       // Read while the field still has the focus, before the first Down, so that
                       // a row change caused by that key would show in the final comparison.
                       before = grid->GetRow();
                       test_driver::PressKey(VK_DOWN);
                       test_driver::PumpUntilIdle();
                       inGrid = grid->Focused();
                       test_driver::PressKey(VK_DOWN);
                       test_driver::PumpUntilIdle();
                       after = grid->GetRow();
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(inGrid);
    // From row 1 the grid must end on row 2. Row 3 would mean that the first Down had moved the
    // row as well as the focus.
    EXPECT_EQ(after, before + 1) << "the second Down moves in the grid";
}

// Ticks change by three routes that share one state: the mouse on column 0, Space on the current
// row, and the selection buttons on the whole list.
TEST_F(RubricatorTest, TicksFollowTheMouseSpaceAndTheSelectionButtons)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgRubrics");
                       // Column 0, grid row 3 is list index 2, which starts out ticked.
                       ClickCell(grid, 0, 3);
                       EXPECT_FALSE(RubricList()->IsChecked(2)) << "a click on the tick box unticks";
                       ClickCell(grid, 1, 4);
                       EXPECT_TRUE(RubricList()->IsChecked(3)) << "a click on the name leaves the tick";
                       EXPECT_EQ(grid->GetRow(), 4);
                       // Space has no row of its own to act on: it takes row 4, index 3, which the
                       // click on the name has just made current.
                       PressInto(grid, VK_SPACE);
                       EXPECT_FALSE(RubricList()->IsChecked(3)) << "Space toggles the current row";
                       PressInto(grid, VK_SPACE);
                       EXPECT_TRUE(RubricList()->IsChecked(3));

                       ClickItem("bbRubricSelectNone");
                       EXPECT_EQ(RubricList()->GetCheckedCount(), 0);
                       // One tick is set after clearing, so that inverting differs from selecting
                       // all: with 10 rows, 1 ticked becomes 9 ticked, and the row left out is
                       // grid row 2, index 1.
                       ClickCell(grid, 0, 2);
                       ClickItem("bbRubricInvertSelection");
                       EXPECT_EQ(RubricList()->GetCheckedCount(), RubricList()->GetCount() - 1);
                       EXPECT_FALSE(RubricList()->IsChecked(1));
                       ClickItem("bbRubricSelectAll");
                       EXPECT_TRUE(AllShownTicked());
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// Sort kind 3 is the ascending order by name and 4 the descending one; a click on the name header
// swaps them. The current rubric is followed by its name, because its row number may change when
// the order does.
TEST_F(RubricatorTest, TheHeaderTurnsTheOrderRoundAndKeepsTheCurrentRubric)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgRubrics");
                       ASSERT_EQ(RubricList()->GetSortKind(), 3);
                       SelectRubric("Кафе"_cp);
                       ClickCell(grid, 1, 0);
                       EXPECT_EQ(RubricList()->GetSortKind(), 4);
                       EXPECT_EQ(CurrentRubric(), "Кафе"_cp);
                       // Compares the names in the first two rows below the header, so these have
                       // to differ for the strict comparison to hold.
                       EXPECT_GT(RubricAt(1), RubricAt(2)) << "descending";
                       ClickCell(grid, 1, 0);
                       EXPECT_EQ(RubricList()->GetSortKind(), 3);
                       EXPECT_EQ(CurrentRubric(), "Кафе"_cp);

                       // The counter runs on, so only the difference across the click tells
                       // whether this click beeped.
                       const int beeps = MessageBeepCount();
                       ClickCell(grid, 0, 0);
                       EXPECT_EQ(MessageBeepCount(), beeps + 1) << "the tick column's header beeps";
                       EXPECT_EQ(RubricList()->GetSortKind(), 3);
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// Each letter button starts a search of its own from the current row on; the panel that shows
// the typed text goes three seconds after the last key.
TEST_F(RubricatorTest, LetterButtonsFindTheNextRubricAndThePanelGoesAfterThreeSeconds)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       auto* panel = Find<TPanel>("pnIncSearch");
                       // Starts above the rubrics with "Д", so the search has to move down to
                       // reach one.
                       SelectRubric("Бары"_cp);
                       ClickItem("dxBarButton10");  // "Д"
                       EXPECT_EQ(CurrentRubric(), "Детские сады"_cp);
                       EXPECT_TRUE(panel->GetVisible());
                       EXPECT_EQ(panel->GetCaption(), "Д"_cp);
                       Shot("rubricator_letter_panel.png");

                       // The letters typed next go on to the grid without a click there.
                       EXPECT_TRUE(Grid("dgRubrics")->Focused());
                       // The typed letters join the button's "Д" to make "Дост", which passes over
                       // "Детские сады" and stops at "Доставка еды".
                       form_test_driver::TypeText("ост"_cp);
                       test_driver::PumpUntilIdle();
                       EXPECT_EQ(CurrentRubric(), "Доставка еды"_cp) << "typing extends the search";
                       // The search includes the current row: "Доставка еды" already starts with
                       // "Д", so the selection stays there and neither moves on nor goes back to
                       // "Детские сады".
                       ClickItem("dxBarButton10");
                       EXPECT_EQ(panel->GetCaption(), "Д"_cp) << "a button starts afresh";
                       EXPECT_EQ(CurrentRubric(), "Доставка еды"_cp) << "from the current row on";

                       // The two advances add up to 3000: one short of it the panel is still up,
                       // and the last one takes it away. The click on the button above was the
                       // last key to restart the wait.
                       Advance(2999);
                       EXPECT_TRUE(panel->GetVisible());
                       Advance(1);
                       EXPECT_FALSE(panel->GetVisible());
                       EXPECT_EQ(panel->GetCaption(), "");

                       // A letter without a match leaves the current rubric alone. Starting from
                       // "Ю", close to the end of the ascending order, "А" can then be reached
                       // only by going round to the top.
                       SelectRubric("Ювелирные изделия"_cp);
                       ClickItem("dxBarButton33");  // "Я"
                       EXPECT_EQ(CurrentRubric(), "Ювелирные изделия"_cp) << "no rubric starts with Я";
                       EXPECT_EQ(panel->GetCaption(), "");
                       ClickItem("dxBarButton6");  // "А"
                       EXPECT_EQ(CurrentRubric(), "Авиабилеты"_cp) << "wraps to the top";
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// End goes to the row numbered like the rubric count, since rows run from 1 to that count, and
// Home stops at row 1, below the header.
TEST_F(RubricatorTest, HomeEndAndEnterInTheRubricGrid)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgRubrics");
                       PressInto(grid, VK_END);
                       EXPECT_EQ(grid->GetRow(), RubricList()->GetCount());
                       PressInto(grid, VK_HOME);
                       EXPECT_EQ(grid->GetRow(), 1);
                       SelectRubric("Кафе"_cp);
                       PressInto(grid, VK_RETURN);
                       // A count of 1 together with the tick on the current row means that Enter
                       // cleared all the others.
                       EXPECT_EQ(RubricList()->GetCheckedCount(), 1) << "Enter searches the rubric";
                       EXPECT_TRUE(RubricList()->IsChecked(grid->GetRow() - 1));
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// Looks at what the double click does to the window: the ticks, the page in front and the focus.
TEST_F(RubricatorTest, ADoubleClickLeavesTheRubricAloneTickedAndTurnsToTheFoundList)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // Turns away from page 0 first; otherwise finding page 0 in front
                       // afterwards would prove nothing.
                       Find<TcxPageControl>("pcResults")->SetActivePageIndex(1);
                       TRxDrawGrid* grid = Grid("dgRubrics");
                       SelectRubric("Кафе"_cp);
                       // Uses the name column, because a click in column 0 changes the tick
                       // itself.
                       DoubleClickCell(grid, 1, grid->GetRow());
                       EXPECT_EQ(RubricList()->GetCheckedCount(), 1);
                       EXPECT_TRUE(RubricList()->IsChecked(grid->GetRow() - 1));
                       EXPECT_EQ(Find<TcxPageControl>("pcResults")->GetActivePageIndex(), 0);
                       EXPECT_TRUE(Grid("dgOrgList")->Focused());
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// Needs the search road's window side (RunSearch, ShowSearchResult): enabled once it is merged.
TEST_F(RubricatorTest, ADoubleClickSearchesTheRubricNarrowedByTheName)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgRubrics");
                       SelectRubric("Кафе"_cp);
                       DoubleClickCell(grid, 1, grid->GetRow());
                       EXPECT_EQ(Window()->Road().CurrentDescription(), "Кафе (рубрика)"_cp);
                       // Kept as the upper bound for the second search below, which replaces the
                       // found list.
                       const Integer found = OrgList()->GetOrgCount();
                       EXPECT_GT(found, 0);

                       // The name field is left set, so the next double click combines both
                       // conditions. The description lists the name part first, between asterisks,
                       // and then the row with its kind: "обед" is a keyword row, where "Кафе" was
                       // a rubric.
                       SetItemValue("beSearchName", Variant("кафе"_cp));
                       SelectRubric("обед"_cp);
                       DoubleClickCell(grid, 1, grid->GetRow());
                       EXPECT_EQ(Window()->Road().CurrentDescription(),
                                 "название: *кафе*, обед (ключевое слово)"_cp);
                       EXPECT_GT(OrgList()->GetOrgCount(), 0);
                       EXPECT_LE(OrgList()->GetOrgCount(), found) << "only the cafes among the lunch places";
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}
} // namespace

namespace
{
// A card's rubric link: the rubric field holds the name, so the rubricator shows that rubric
// alone, ticked, and the search command runs with it.
TEST_F(RubricatorTest, SearchingByARubricNameFiltersTheRubricatorToIt)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // Called directly on the window, with no click on a link; the checks then
                       // follow the name from the search field to the filtered list and its tick.
                       Window()->SearchRubricByName("Аптеки"_cp);
                       test_driver::PumpUntilIdle();
                       EXPECT_EQ(ListsEditText(Find<TcxBarEditItem>("beSearchRubric")), "Аптеки"_cp);
                       // The two checks after this read the first row, so the step stops here if
                       // the filter left none or several.
                       ASSERT_EQ(RubricList()->GetCount(), 1);
                       EXPECT_EQ(RubricAt(1), "Аптеки"_cp);
                       EXPECT_TRUE(RubricList()->IsChecked(0));
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}
} // namespace
