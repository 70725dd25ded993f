/*
 * Drives the main window's grids with keys, typed text, wheel steps and window resizes, and checks
 * the current row, the column widths, the small panels over the found list and its popup menu. A
 * test hands Run a sequence of steps that starts with picking a region and ends with closing the
 * main window, and expects 0 back. Results leave the steps through captured locals, since an
 * ASSERT inside a step returns from that step alone. Grid rows count from 1 below the header at
 * row 0, while the organisation list behind them counts from 0. Timed effects are reached by
 * advancing a test clock, not by waiting.
 */
#include "tests/app/main_window_lists_test_support.h"

#include "app/card_window.h"
#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "directory/org_list.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/int_text.h"
#include "platform/user/virtual_keys.h"

namespace
{
// Adds to the list fixture what the address search needs: a grid laid out with an address column,
// and the addresses read from the list itself, so that a search result is checked against the data
// and not against the drawn cells.
class GridKeysTest : public MainWindowListsTest
{
protected:
    // Counted from the icon column at 0, so it exists only while the grid has at least three
    // columns; card view has two.
    static constexpr Integer kAddressColumn = 2;

    // The found list in its table view (icons, name, address, number), the address column current.
    static TRxDrawGrid* FoundListByAddress()
    {
        // Lays out the grid's columns directly and leaves the view buttons alone, so the program
        // itself still takes the list to be in the view it had before.
        TRxDrawGrid* grid = Grid("dgOrgList");
        grid->SetColCount(4);
        for (Integer col = 0; col < 4; ++col)
            grid->SetColWidths(col, col == 0 ? 16 : 150);
        // Has to follow SetColCount: in card view the columns end at index 1. The current column
        // is also the one FocusGrid clicks, so the focusing click keeps the address column
        // current.
        grid->SetCol(kAddressColumn);
        return grid;
    }
    static AnsiString LowerAddressAt(Integer row)
    {
        AnsiString address;
        // Grid row 1 is organisation 0, as row 0 is the header; a row of 0 would ask the list for
        // index -1.
        OrgList()->GetAddressText(row - 1, address);
        return AnsiLowerCase(address);
    }
    static bool AddressStartsWith(Integer row, const AnsiString& lower)
    {
        // Only the address is lowered here, so the prefix has to come in lower case already; "Нев"
        // would match nothing.
        return LowerAddressAt(row).compare(0, lower.size(), lower) == 0;
    }
};

TEST_F(GridKeysTest, TypingInTheAddressColumnFindsTheNextAddressAndWraps)
{
    // Stays false when the step is never run or is left early by an ASSERT, so a Run that ends
    // with 0 without reaching the last check still fails the test.
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = FoundListByAddress();
                       const AnsiString nev = "нев"_cp;
                       // The search starts from the top row, so the row it lands on has to be the
                       // first match of the whole list.
                       grid->SetRow(1);
                       TypeInto(grid, nev);
                       const Integer first = grid->GetRow();
                       ASSERT_TRUE(AddressStartsWith(first, nev)) << LowerAddressAt(first).c_str();
                       // Shows that the search skipped nothing: with a hit on row 40, rows 1 to 39
                       // must all lack the prefix. A hit on row 1 leaves nothing to check.
                       for (Integer row = 1; row < first; ++row)
                           ASSERT_FALSE(AddressStartsWith(row, nev)) << row;
                       EXPECT_EQ(Find<TPanel>("pnIncSearch")->GetCaption(), nev);
                       Shot("found_list_incremental_panel.png");

                       // Typed without TypeInto, as the grid has the focus from the text before;
                       // the character joins the running search, where "невъ" finds nothing, so
                       // the text and the row both stay.
                       form_test_driver::TypeText("ъ"_cp);
                       test_driver::PumpUntilIdle();
                       EXPECT_EQ(Find<TPanel>("pnIncSearch")->GetCaption(), nev) << "a character without match goes";
                       EXPECT_EQ(grid->GetRow(), first);
                       form_test_driver::PressKey(VK_BACK);
                       test_driver::PumpUntilIdle();
                       // The shorter text may well match a row further up, yet the row must stay:
                       // Backspace corrects the text and starts no new search from the top.
                       EXPECT_EQ(Find<TPanel>("pnIncSearch")->GetCaption(), "не"_cp);
                       EXPECT_EQ(grid->GetRow(), first) << "Backspace does not move";

                       // Ends the running search, which hides its panel. Without this pause the
                       // blank typed next would be appended to "не" instead of being the first
                       // character of a new search.
                       Advance(3000);
                       EXPECT_FALSE(Find<TPanel>("pnIncSearch")->GetVisible());
                       grid->SetRow(first + 1);
                       TypeInto(grid, " "_cp);
                       EXPECT_FALSE(Find<TPanel>("pnIncSearch")->GetVisible()) << "a blank starts no search";
                       // The number of organisations is also the grid row of the last one:
                       // organisation 659 of 660 stands on row 660.
                       const Integer last = OrgList()->GetOrgCount();
                       grid->SetRow(last);
                       TypeInto(grid, nev);
                       // The current row counts as a candidate: a last row that matches keeps the
                       // selection. Otherwise nothing is left below it, and the search goes on
                       // from the top to the first match found earlier.
                       EXPECT_EQ(grid->GetRow(), AddressStartsWith(last, nev) ? last : first)
                           << "from the last row the search wraps to the top";
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

TEST_F(GridKeysTest, AWheelStepShowsTheRowsInViewForHalfASecond)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgOrgList");
                       auto* panel = Find<TPanel>("pnLineScrollInfo");
                       // Focus comes before SetRow, since it may click the row current at that
                       // moment; afterwards the row is put where the wheel step needs it.
                       FocusGrid(grid);
                       // The wheel moves the current row: from the last row in view it scrolls.
                       grid->SetRow(grid->GetTopRow() + grid->GetVisibleRowCount() - 1);
                       // Lets an indicator raised by the region's load or by the row change run
                       // out, so that the panel seen later can only come from the wheel step.
                       Advance(500);
                       ASSERT_FALSE(panel->GetVisible());
                       const Integer topBefore = grid->GetTopRow();
                       // The cell is taken after the row is set, and the wheel turns ten pixels
                       // inside it, so the pointer is over the grid's own rows. A step of -1 goes
                       // down the list, which the larger top row then confirms.
                       const TRect cell = grid->CellRect(1, grid->GetRow());
                       test_driver::Wheel(form_test_driver::ScreenPointOf(grid, {cell.Left + 10, cell.Top + 10}), -1);
                       test_driver::PumpUntilIdle();
                       const Integer top = grid->GetTopRow();
                       // Without a scroll the indicator's text would prove nothing, so the test
                       // stops here if the top row did not move.
                       ASSERT_GT(top, topBefore);
                       ASSERT_TRUE(panel->GetVisible());
                       // The second number is the top row plus the count of visible rows, not the
                       // last of them: top row 5 with 20 rows in view reads "5 - 25".
                       EXPECT_EQ(panel->GetCaption(),
                                 IntToStr(top) + " - " + IntToStr(top + grid->GetVisibleRowCount()));
                       // Over the grid, left of its scroll bar, below its header.
                       const TPoint panelOnGrid = grid->ScreenToClient(panel->ClientToScreen({0, 0}));
                       EXPECT_GE(panelOnGrid.Y, grid->GetRowHeights(0));
                       EXPECT_LE(panelOnGrid.X + panel->GetWidth(), grid->GetClientWidth());
                       // The panel's left edge, and with it the whole panel, lies in the right
                       // half of the grid.
                       EXPECT_GT(panelOnGrid.X, grid->GetClientWidth() / 2);
                       Shot("found_list_rows_indicator.png");

                       // Pins the half second to the millisecond: at 499 ms the panel is still
                       // there, and the one more that makes 500 takes it away.
                       Advance(499);
                       EXPECT_TRUE(panel->GetVisible());
                       Advance(1);
                       EXPECT_FALSE(panel->GetVisible());
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The indicator tells of the rows in view of its own grid: loading a region, hiding the
// banners or showing another page moves the grid or hides it, and the indicator follows it there,
// never staying where the grid was.
TEST_F(GridKeysTest, TheRowsIndicatorStaysBesideItsGridAtTheRowsInView)
{
    // Over the grid's client area at its top right, below the header, telling the rows in view.
    const auto expectBesideGrid = [](TRxDrawGrid* grid, TPanel* panel, const char* when) {
        // The panel's corner goes through screen coordinates into the grid's own, so the check
        // holds whatever window the panel is a child of, and also after the grid has moved.
        const TPoint panelOnGrid = grid->ScreenToClient(panel->ClientToScreen({0, 0}));
        EXPECT_GE(panelOnGrid.Y, grid->GetRowHeights(0)) << when;
        EXPECT_LE(panelOnGrid.Y + panel->GetHeight(), grid->GetClientHeight()) << when;
        EXPECT_LE(panelOnGrid.X + panel->GetWidth(), grid->GetClientWidth()) << when;
        // Together with the check above, this puts the panel's right edge within the last 8 pixels
        // of the client area: 592 to 600 in a grid 600 wide. An indicator left at the grid's old
        // place falls outside.
        EXPECT_GE(panelOnGrid.X + panel->GetWidth(), grid->GetClientWidth() - 8) << when;
        const Integer top = grid->GetTopRow();
        EXPECT_EQ(panel->GetCaption(), IntToStr(top) + " - " + IntToStr(top + grid->GetVisibleRowCount())) << when;
    };
    // The current row is first put on the last row in view, as the wheel moves the current row and
    // the list scrolls only when that row would leave the view.
    const auto wheelDown = [](TRxDrawGrid* grid) {
        FocusGrid(grid);
        grid->SetRow(grid->GetTopRow() + grid->GetVisibleRowCount() - 1);
        const TRect cell = grid->CellRect(1, grid->GetRow());
        test_driver::Wheel(form_test_driver::ScreenPointOf(grid, {cell.Left + 10, cell.Top + 10}), -1);
        test_driver::PumpUntilIdle();
    };
    // Shown with every window around it: a hidden page leaves its children's Showing as it was.
    const auto inSight = [](TPanel* panel) { return panel->HandleAllocated() && IsWindowVisible(panel->GetHandle()); };
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgOrgList");
                       auto* panel = Find<TPanel>("pnLineScrollInfo");
                       // The load scrolled the list to its top: for the rest of the half second.
                       for (const DWORD step : {0u, 250u, 249u}) {
                           // The steps add up to 0, 250 and 499 ms after the load, so the
                           // indicator is looked at when it starts, halfway and just before it
                           // ends; the single millisecond after the loop completes the 500.
                           Advance(step);
                           // The load is not required to raise the indicator here; but whenever it
                           // is in sight, it has to stand beside the grid with the right rows.
                           if (inSight(panel))
                               expectBesideGrid(grid, panel, "the region just loaded");
                       }
                       Advance(1);
                       EXPECT_FALSE(inSight(panel));

                       // The tab is picked before the wheel step, so that between the indicator's
                       // appearance and its check nothing but the hidden banners moves the grid.
                       ASSERT_TRUE(ribbon_test_driver::PickTab(Find<TdxRibbon>("Ribbon"), "Настройки"_cp));
                       wheelDown(grid);
                       ASSERT_TRUE(Find<TControl>("pRightAd")->GetVisible());
                       // Screen position of the grid's client corner while the banners still show.
                       // The comparison after the click makes sure that the grid really moved,
                       // without which an indicator that stays put would pass.
                       const TPoint withBanners = grid->ClientToScreen({0, 0});
                       ClickItem("bbAdHide");
                       ASSERT_NE(grid->ClientToScreen({0, 0}).X, withBanners.X) << "the banners hidden move the list";
                       ASSERT_TRUE(inSight(panel));
                       expectBesideGrid(grid, panel, "the banners hidden");
                       Shot("found_list_rows_indicator_banners_hidden.png");
                       Advance(500);
                       EXPECT_FALSE(inSight(panel));

                       wheelDown(grid);
                       ASSERT_TRUE(inSight(panel));
                       // No time passes on the test clock between the wheel step and this page
                       // change, so the indicator goes because its grid is hidden and not because
                       // its half second is over.
                       Find<TcxPageControl>("pcResults")->SetActivePage(Find<TcxTabSheet>("tsFavorites"));
                       test_driver::PumpUntilIdle();
                       EXPECT_FALSE(inSight(panel)) << "the list out of sight, its indicator too";
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

TEST_F(GridKeysTest, HomeAndEndInTheFoundListAndTheLastColumnFillsTheFavouritesGrid)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* found = Grid("dgOrgList");
                       // The row must equal the number of organisations, as the rows below the
                       // header count from 1; Home for the same reason ends at 1 and not at 0.
                       PressInto(found, VK_END);
                       EXPECT_EQ(found->GetRow(), OrgList()->GetOrgCount());
                       PressInto(found, VK_HOME);
                       EXPECT_EQ(found->GetRow(), 1);

                       TRxDrawGrid* sections = Grid("dgSelections");
                       // Narrows the last column by hand to open a gap, then calls the handler for
                       // a sized column directly. The column must grow again from 20 pixels for
                       // the test to show that the handler filled the gap.
                       sections->SetColWidths(2, 20);
                       Window()->dgColumnSized(sections);
                       Integer widths = 0;
                       for (Integer col = 0; col < sections->GetColCount(); ++col)
                           widths += sections->GetColWidths(col);
                       EXPECT_GT(sections->GetColWidths(2), 20);
                       EXPECT_LE(widths, sections->GetClientWidth());
                       // Allows two pixels a column, as the sum leaves out the grid lines: three
                       // columns in a client width of 500 have to add up to between 494 and 500.
                       EXPECT_GE(widths, sections->GetClientWidth() - 2 * sections->GetColCount());
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The found list's vertical scroll bar comes with many rows (a region loaded after a search that
// found a few) and goes with few: in both views the columns are fitted beside it each time, the
// last one never running under the bar nor leaving a gap.
TEST_F(GridKeysTest, TheFoundListsColumnsFitBesideItsScrollBarAsItComesAndGoes)
{
    // Each column is counted with one grid line, so the sum can be compared with the client width,
    // which shrinks when the vertical scroll bar comes.
    const auto columnsWidth = [](TRxDrawGrid* grid) {
        Integer widths = 0;
        for (Integer col = 0; col < grid->GetColCount(); ++col)
            widths += grid->GetColWidths(col) + grid->GetGridLineWidth();
        return widths;
    };
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgOrgList");
                       // The row count of the loaded region, header included, serves both as the
                       // long list to go back to and as the mark of the case in which a scroll bar
                       // is expected.
                       const Integer all = grid->GetRowCount();
                       for (bool table : {false, true}) {
                           SCOPED_TRACE(table ? "table" : "cards");
                           // The button has to be down before the handler is called: it gets no
                           // sender here, so it can tell the chosen view only from the buttons'
                           // state.
                           Find<TdxBarButton>(table ? "bbListViewGrid" : "bbListViewCard")->SetDown(true);
                           Window()->bbListViewClick(nullptr);
                           ASSERT_EQ(grid->GetColCount(), table ? 4 : 2);
                           // Goes to few rows and back twice, so that the bar both goes and comes
                           // in each view, and the second round starts from widths the first one
                           // has already fitted.
                           for (Integer rows : {Integer(3), all, Integer(3), all}) {
                               grid->SetRowCount(rows);
                               // Reads the scroll bar from the window's own style bits, so the
                               // check rests on the bar the window really has and not on the row
                               // count just set.
                               const bool bar = (GetWindowLong(grid->Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
                               EXPECT_EQ(bar, rows == all);
                               EXPECT_LE(columnsWidth(grid), grid->GetClientWidth()) << rows << " rows";
                               // The slack is two pixels a column: 8 pixels in the table with its
                               // 4 columns, 4 pixels in card view with its 2.
                               EXPECT_GE(columnsWidth(grid), grid->GetClientWidth() - 2 * grid->GetColCount())
                                   << rows << " rows";
                           }
                       }
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The window narrowed with the list in its table: the address and number columns keep their widths
// and the name column takes the whole loss, down to no width at all. The address column gives way
// instead, so the names stay in sight beside it; widened again, both get their widths back.
TEST_F(GridKeysTest, ANarrowedWindowLeavesTheTableItsNames)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgOrgList");
                       Find<TdxBarButton>("bbListViewGrid")->SetDown(true);
                       Window()->bbListViewClick(nullptr);
                       ASSERT_EQ(grid->GetColCount(), 4);
                       // The sizes before narrowing are kept, as the end of the test goes back to
                       // this width and compares the columns with these values.
                       const Integer wide = Window()->GetWidth(), height = Window()->GetHeight();
                       const Integer wideName = grid->GetColWidths(1), wideAddress = grid->GetColWidths(2);
                       Window()->SetBounds(0, 0, 800, height);
                       const Integer texts = grid->GetColWidths(1) + grid->GetColWidths(2);
                       // The name gets at least 100 pixels or, where name and address share less
                       // than about 200, nearly half of what they share: of 300 pixels at least
                       // 100, of 150 at least 74.
                       EXPECT_GE(grid->GetColWidths(1), std::min<Integer>(100, texts / 2 - 1))
                           << "name " << grid->GetColWidths(1) << ", address " << grid->GetColWidths(2);
                       EXPECT_GT(grid->GetColWidths(2), 0);
                       Integer widths = 0;
                       for (Integer col = 0; col < grid->GetColCount(); ++col)
                           widths += grid->GetColWidths(col);
                       EXPECT_LE(widths, grid->GetClientWidth());
                       Shot("found_table_narrow.png");
                       // On the way a pane may be laid out at next to no width: the columns come back all the same.
                       Window()->SetBounds(0, 0, 300, height);
                       Window()->SetBounds(0, 0, wide, height);
                       // The address column must come back to the exact pixel, which shows that
                       // its width was remembered through both narrow layouts; the name column
                       // takes what is left and may differ by two.
                       EXPECT_EQ(grid->GetColWidths(2), wideAddress);
                       EXPECT_NEAR(grid->GetColWidths(1), wideName, 2);
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// In card view the rows are taller than the grid's default: a jump far down the list, by typing
// or by sorting, leaves the selected row among the rows in view, measured at their own heights.
TEST_F(GridKeysTest, AFarJumpInCardViewKeepsTheSelectedRowInView)
{
    // The row just past the view is out: with top row 200 and 8 rows visible, rows 200 to 207 are
    // in view and 208 is not.
    const auto inView = [](TRxDrawGrid* grid) {
        const Integer row = grid->GetRow();
        return row >= grid->GetTopRow() && row < grid->GetTopRow() + grid->GetVisibleRowCount();
    };
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       TRxDrawGrid* grid = Grid("dgOrgList");
                       ASSERT_EQ(grid->GetColCount(), 2) << "card view";
                       grid->SetRow(1);
                       TypeInto(grid, "апт"_cp);
                       // The jump has to be far for the check to mean anything; a match near the
                       // top could be in view without any scrolling.
                       ASSERT_GT(grid->GetRow(), 100) << "a far row";
                       EXPECT_TRUE(inView(grid)) << grid->GetRow() << " with " << grid->GetTopRow() << " + "
                                                 << grid->GetVisibleRowCount() << " in view";
                       Shot("found_list_far_jump.png");
                       // Lets the typed search end, so that nothing of it is still running when
                       // the sort moves the rows.
                       Advance(3000);

                       // The selection follows the organisation and not the row number: the one on
                       // row 3 goes far down once the names are sorted in descending order, and
                       // the grid has to scroll after it.
                       grid->SetRow(3);
                       Find<TdxBarItem>("bbListSortByNameDesc")->Click();
                       ASSERT_GT(grid->GetRow(), 100) << "the selected organisation sorts far down";
                       EXPECT_TRUE(inView(grid)) << grid->GetRow() << " with " << grid->GetTopRow() << " + "
                                                 << grid->GetVisibleRowCount() << " in view";
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The found list's menu opens from the keyboard, in card view by Shift+F10 and in the table by
// the menu key, under the current row, and stays open for its own keys: Escape closes it and
// leaves the list the keys, Down and Return run its first command on the current row.
TEST_F(GridKeysTest, TheFoundListsMenuOpensFromTheKeyboardAtTheCurrentRowInBothViews)
{
    // Returns whether the menu is open on screen and checks its place on the way: its top left
    // corner belongs at the lower left corner of the current row's cell in column 1, give or take
    // 4 pixels. A misplaced menu therefore fails the test but still returns true.
    const auto menuAtRow = [](TRxDrawGrid* grid) {
        auto* menu = Find<TdxBarPopupMenu>("pmOrgList");
        TdxBarSubMenuControl* control = menu->GetBarControl();
        // The order matters: the control is checked for null, then for a window, and only then
        // asked for its handle.
        if (!menu->GetIsPoppedUp() || control == nullptr || !control->HandleAllocated() ||
            !IsWindowVisible(control->GetHandle()))
            return false;
        const TRect cell = grid->CellRect(1, grid->GetRow());
        const TPoint at = grid->ClientToScreen({cell.Left, cell.Bottom});
        const TPoint shown = control->ClientToScreen({0, 0});
        EXPECT_LE(std::abs(shown.X - at.X), 4);
        EXPECT_LE(std::abs(shown.Y - at.Y), 4);
        return true;
    };
    // The values that would fail the test are the starting ones, so a step that is never reached
    // cannot pass; -1 is no organisation's row.
    bool inCards = false, closed = false, inTable = false;
    Integer row = 0, cardRow = -1;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [] {
                       TRxDrawGrid* grid = Grid("dgOrgList");
                       // Two steps down from row 1 lead to row 3, and the one made later in the
                       // table to row 4, which the check after the run expects.
                       PressInto(grid, VK_DOWN);
                       PressInto(grid, VK_DOWN);
                       // The key is the last act of its step, and the next step finds the menu
                       // open; a menu that closed at once would be gone by then.
                       form_test_driver::PressKey(VK_F10, test_driver::kShift);
                   },
                   [&] {
                       inCards = menuAtRow(Grid("dgOrgList"));
                       form_test_driver::PressKey(VK_ESCAPE);
                   },
                   [&] {
                       TRxDrawGrid* grid = Grid("dgOrgList");
                       // Both parts count: the menu is closed, and the grid has the focus again,
                       // so the next key goes to the list without a click.
                       closed = !Find<TdxBarPopupMenu>("pmOrgList")->GetIsPoppedUp() && grid->Focused();
                       Find<TdxBarButton>("bbListViewGrid")->Click();
                       PressInto(grid, VK_DOWN);
                       row = grid->GetRow();
                       form_test_driver::PressKey(VK_APPS);
                   },
                   [&] {
                       inTable = menuAtRow(Grid("dgOrgList"));
                       // Down picks the menu's first command and Return runs it; the card it opens
                       // is looked for in the step after.
                       form_test_driver::PressKey(VK_DOWN);
                       form_test_driver::PressKey(VK_RETURN);
                   },
                   [&] {
                       if (CardWindow() != nullptr && CardWindow()->GetVisible()) {
                           // The card's row counts from 0, so grid row 4 opens the card of row 3.
                           cardRow = CardWindow()->GetOrgRow();
                           CardWindow()->Close();
                       }
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(inCards) << "Shift+F10 opened no menu, or it closed at once";
    EXPECT_TRUE(closed) << "Escape closes the menu and leaves the list the keys";
    EXPECT_TRUE(inTable) << "the menu key opened no menu, or it closed at once";
    EXPECT_EQ(row, 4);
    EXPECT_EQ(cardRow, row - 1) << "Down and Return in the menu open the current row's card";
}
} // namespace
