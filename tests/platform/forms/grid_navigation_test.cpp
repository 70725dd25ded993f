/*
 * Drives the grid with keys, mouse, wheel and scroll messages and checks the current cell, the
 * selection, the top row and the events that result. Input goes through the test driver to the
 * real window, apart from the scroll messages, which are sent straight to it. Most tests first
 * give the grid the focus, since keys go to the focused window. The current cell starts at column
 * 1, row 1, and five scrolling rows fit on a page, which is where most expected numbers come from.
 */
#include "tests/platform/forms/grid_test_support.h"

#include "platform/user/scroll_bars.h"

namespace
{
using GridNavigation = GridTest;
using test_driver::kCtrl;
using test_driver::kNoModifier;
using test_driver::kShift;

TEST_F(GridNavigation, KeysMoveTheCurrentCellAndScroll)
{
    Grid->SetRowCount(20);
    Focus();
    struct Case
    {
        const char* what;
        WORD key;
        unsigned modifiers;
        Integer col, row, top;
    };
    // Every case starts at column 2, row 3, top row 1; five rows fit on a page.
    const Case cases[] = {
        {"Down", VK_DOWN, kNoModifier, 2, 4, 1},
        {"Up", VK_UP, kNoModifier, 2, 2, 1},
        {"Right", VK_RIGHT, kNoModifier, 3, 3, 1},
        {"Left", VK_LEFT, kNoModifier, 1, 3, 1},
        {"Home", VK_HOME, kNoModifier, 1, 3, 1},
        {"End", VK_END, kNoModifier, 4, 3, 1},
        {"Ctrl+Home", VK_HOME, kCtrl, 1, 1, 1},
        {"Ctrl+End", VK_END, kCtrl, 4, 19, 15},
        {"PgDn", VK_NEXT, kNoModifier, 2, 8, 6},
        {"PgUp", VK_PRIOR, kNoModifier, 2, 1, 1},
        {"Ctrl+PgDn", VK_NEXT, kCtrl, 2, 5, 1},
        {"Ctrl+PgUp", VK_PRIOR, kCtrl, 2, 1, 1},
        {"Ctrl+Down scrolls only", VK_DOWN, kCtrl, 2, 3, 2},
    };
    for (const Case& c : cases) {
        Grid->SetCol(2);
        Grid->SetRow(3);
        // Set last, because changing the row can scroll the grid and would undo an earlier top
        // row.
        Grid->SetTopRow(1);
        Key(c.key, c.modifiers);
        EXPECT_EQ(Grid->GetCol(), c.col) << c.what;
        EXPECT_EQ(Grid->GetRow(), c.row) << c.what;
        EXPECT_EQ(Grid->GetTopRow(), c.top) << c.what;
    }
    // Moving below the page scrolls just enough to show the row.
    Grid->SetRow(5);
    Grid->SetTopRow(1);
    // Row 6 needs rows 2 to 6 on the page, so the top goes from 1 to 2.
    Key(VK_DOWN);
    EXPECT_EQ(Grid->GetTopRow(), 2);
}

// OnKeyDown runs before the grid acts on the key, and a handler that sets it to 0 stops the grid
// from acting. The key is recorded before it is cleared, so Down still shows up in the list.
TEST_F(GridNavigation, KeyEventsComeFirstAndCanTakeTheKey)
{
    std::vector<Word> downs;
    std::string pressed;
    Grid->OnKeyDown = TKeyEvent([&](TObject*, Word& key, TShiftState) {
        downs.push_back(key);
        if (key == VK_DOWN)
            key = 0;
    });
    Grid->OnKeyPress = TKeyPressEvent([&](TObject*, char& key) { pressed += key; });
    Focus();
    Key(VK_DOWN);
    EXPECT_EQ(Grid->GetRow(), 1) << "the handler took Down";
    Key(VK_RIGHT);
    EXPECT_EQ(Grid->GetCol(), 2);
    test_driver::TypeText("k");
    Settle();
    // Typing a letter gives both events: key down carries the virtual key 'K', key press the
    // character 'k'.
    EXPECT_EQ(downs, (std::vector<Word>{VK_DOWN, VK_RIGHT, 'K'}));
    EXPECT_EQ(pressed, "k");
}

// With whole rows selected there is no column to move along, so End and Home change the row
// instead: to 5, the last of six, and back to 1.
TEST_F(GridNavigation, RowSelectHomeAndEndGoToTheFirstAndLastRow)
{
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goRowSelect});
    Focus();
    Grid->SetRow(3);
    Key(VK_END);
    EXPECT_EQ(Grid->GetRow(), 5);
    Key(VK_HOME);
    EXPECT_EQ(Grid->GetRow(), 1);
    // The selection runs from column 1 to 4; the fixed column 0 is left out.
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 4, 1}));
}

TEST_F(GridNavigation, TabsWalkAlongRowsOnlyWhenAsked)
{
    Focus();
    Grid->SetCol(4);
    Grid->SetRow(3);
    Key(VK_TAB);
    EXPECT_EQ(Grid->GetRow(), 3) << "without goTabs the grid leaves Tab alone";
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goTabs});
    Key(VK_TAB);
    // Column 4 is the last one, so Tab goes on to the first scrolling column of the next row,
    // skipping fixed column 0.
    EXPECT_EQ((TGridCoord{Grid->GetCol(), Grid->GetRow()}), (TGridCoord{1, 4})) << "wraps to the next row";
    Key(VK_TAB, kShift);
    EXPECT_EQ((TGridCoord{Grid->GetCol(), Grid->GetRow()}), (TGridCoord{4, 3})) << "and back";
}

TEST_F(GridNavigation, ShiftExtendsTheSelectionOnlyWithRangeSelect)
{
    Focus();
    Key(VK_DOWN, kShift);
    Key(VK_RIGHT, kShift);
    // The anchor stays at (1, 1) while the current cell moves to (2, 2), and the selection covers
    // everything between them.
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
    // The plain move starts from the current cell (2, 2), not from the anchor, and so ends at (2,
    // 3).
    Key(VK_DOWN);
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{2, 3, 2, 3})) << "a plain move collapses it";

    Grid->SetOptions(Grid->GetOptions() - TGridOptions{goRangeSelect});
    // Without goRangeSelect, Shift changes nothing: the cell moves from row 3 to row 4 and the
    // selection stays one cell.
    Key(VK_DOWN, kShift);
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{2, 4, 2, 4}));
}

// OnSelectCell is asked about the target cell before the move. A refusal leaves the row as it was
// and raises no OnClick, so two presses of Down give one click.
TEST_F(GridNavigation, SelectCellCanRefuseAndMovesReportClickAndTopLeft)
{
    Grid->SetRowCount(20);
    int clicks = 0;
    int topLeftChanges = 0;
    Grid->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    Grid->OnTopLeftChanged = TNotifyEvent([&](TObject*) { ++topLeftChanges; });
    Grid->OnSelectCell = TSelectCellEvent([](TObject*, Integer, Integer row, bool& canSelect) { canSelect = row != 3; });
    Focus();
    Key(VK_DOWN);
    EXPECT_EQ(Grid->GetRow(), 2);
    Key(VK_DOWN);
    EXPECT_EQ(Grid->GetRow(), 2) << "row 3 refused";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(topLeftChanges, 0);
    // Row 3 lies on the way but only the target counts, so the jump succeeds. Row 10 becomes the
    // last of the page, rows 6 to 10, and the whole jump reports a single top-left change.
    Grid->SetRow(10);
    EXPECT_EQ(topLeftChanges, 1);
    EXPECT_EQ(Grid->GetTopRow(), 6);
}

TEST_F(GridNavigation, MouseSelectsCellsAndRanges)
{
    int clicks = 0;
    int doubleClicks = 0;
    std::vector<std::string> mouse;
    Grid->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    Grid->OnDblClick = TNotifyEvent([&](TObject*) { ++doubleClicks; });
    Grid->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int x, int y) {
        mouse.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    });
    Grid->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { mouse.push_back("up"); });

    test_driver::Click(CellCenter(3, 2));
    Settle();
    EXPECT_TRUE(Grid->Focused()) << "a click takes the focus";
    EXPECT_EQ((TGridCoord{Grid->GetCol(), Grid->GetRow()}), (TGridCoord{3, 2}));
    EXPECT_EQ(clicks, 1);
    // Handlers get client coordinates: column 3 spans 123 to 163 and row 2 spans 42 to 62, so
    // their middles are 143 and 52.
    EXPECT_EQ(mouse, (std::vector<std::string>{"down 143,52", "up"}));
    test_driver::Click(CellCenter(3, 2));
    Settle();
    EXPECT_EQ(clicks, 2) << "a press on the current cell is a click too";

    test_driver::Click(CellCenter(0, 4));
    Settle();
    EXPECT_EQ((TGridCoord{Grid->GetCol(), Grid->GetRow()}), (TGridCoord{3, 2})) << "fixed cells are not selected";

    test_driver::Drag(CellCenter(1, 1), CellCenter(3, 4));
    Settle();
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 3, 4}));
    // Releasing the button has to end the selecting state as well.
    EXPECT_EQ(Grid->GetGridState(), gsNormal);

    Grid->SetOptions(Grid->GetOptions() - TGridOptions{goRangeSelect});
    test_driver::Drag(CellCenter(1, 1), CellCenter(3, 4));
    Settle();
    EXPECT_EQ(Grid->GetSelection(), (TGridRect{1, 1, 1, 1})) << "dragging without range select keeps one cell";

    test_driver::DoubleClick(CellCenter(2, 2));
    Settle();
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridNavigation, ScrollMessagesAndThumbTracking)
{
    Grid->SetRowCount(50);
    auto scroll = [&](WORD code, Integer pos = 0) {
        // The low word of the parameter holds the scroll code and the high word the thumb
        // position. SendMessage returns only after the window has handled the message, so the top
        // row can be read at once.
        SendMessage(Wnd(), WM_VSCROLL, WPARAM(code) | (WPARAM(pos) << 16), 0);
    };
    scroll(SB_LINEDOWN);
    EXPECT_EQ(Grid->GetTopRow(), 2);
    scroll(SB_PAGEDOWN);
    EXPECT_EQ(Grid->GetTopRow(), 7);
    scroll(SB_THUMBTRACK, 20);
    EXPECT_EQ(Grid->GetTopRow(), 7) << "the thumb is not followed without goThumbTracking";
    scroll(SB_THUMBPOSITION, 20);
    EXPECT_EQ(Grid->GetTopRow(), 20) << "its final position always counts";
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goThumbTracking});
    scroll(SB_THUMBTRACK, 30);
    EXPECT_EQ(Grid->GetTopRow(), 30);
    scroll(SB_BOTTOM);
    // The last page of 50 rows starts at 50 - 5 = 45.
    EXPECT_EQ(Grid->GetTopRow(), 45);
    scroll(SB_TOP);
    EXPECT_EQ(Grid->GetTopRow(), 1);
    EXPECT_EQ(Grid->GetRow(), 1) << "scrolling leaves the current cell alone";
}

// The bar's range is counted in top rows, not pixels: it starts at the first scrolling row and
// ends at the top row of the last page, so the bar's position equals GetTopRow.
TEST_F(GridNavigation, ScrollBarFollowsTheTopRow)
{
    Grid->SetScrollBars(ssVertical);
    Grid->SetRowCount(50);
    Settle();
    Grid->SetTopRow(12);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(Wnd(), SB_VERT, &info));
    EXPECT_EQ(info.nMin, 1);
    EXPECT_EQ(info.nPos, 12);
    EXPECT_EQ(info.nMax, 50 - Grid->GetVisibleRowCount());
}

// The wheel moves the current row by one from where it stands; a negative turn goes down.
TEST_F(GridNavigation, WheelMovesTheCurrentRow)
{
    Focus();
    test_driver::Wheel(CellCenter(2, 2), -1);
    Settle();
    EXPECT_EQ(Grid->GetRow(), 2);
    test_driver::Wheel(CellCenter(2, 2), 1);
    Settle();
    EXPECT_EQ(Grid->GetRow(), 1);
}
}  // namespace
