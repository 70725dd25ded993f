/*
 * Exercises a draw grid through simulated mouse and keyboard input, then checks its events, state
 * and painted pixels. The first fixture covers fixed cells that act as buttons and the second
 * covers in-place editing, while tests on the shared grid fixture look at sizing, focus, drawing
 * and column stretching. The last group links a grid to a form placement and follows column widths
 * through showing, closing, a settings restart and a new form. Input and repainting are handled
 * through the message queue, so the tests let it run empty before they look at results.
 */
#include "tests/utilctl/placement_test_support.h"
#include "tests/utilctl/rx_grid_test_support.h"
#include "utilctl/form_placement.h"

#include "platform/classes/form_reader.h"

#include "platform/forms/colors.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_edit.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/edit_control.h"
#include "platform/user/system_metrics.h"

#include <cstdlib>

namespace {
// Turns the fixed-cell buttons on and records each click and each check in order. A check is the
// grid asking whether a pressed cell may act as a button.
class RxFixedButtons : public RxGridTest
{
protected:
    void SetUp() override
    {
        RxGridTest::SetUp();
        Grid->SetFixedButtons(true);
        Grid->OnFixedCellClick = TFixedCellClickEvent([this](TObject*, Integer col, Integer row) {
            Clicks.push_back({col, row});
        });
        Grid->OnCheckButton = TFixedCellCheckEvent([this](TObject*, Integer col, Integer row, bool& enabled) {
            Checks.push_back({col, row});
            // The answer goes back through the reference; false refuses the press.
            enabled = !(col == Vetoed.X && row == Vetoed.Y);
        });
    }
    std::vector<TGridCoord> Clicks;
    std::vector<TGridCoord> Checks;
    // No cell has these coordinates, so nothing is refused until a test sets another value.
    TGridCoord Vetoed{-1, -1};
};

// The press decides which cell is tracked, and the release point decides whether it counts.
// Letting go over a neighbour, a data cell or a point outside the grid ends the tracking without a
// click.
TEST_F(RxFixedButtons, AClickCountsOnlyWhenReleasedOverThePressedCell)
{
    struct Case
    {
        const char* What;
        TGridCoord Pressed;
        TPoint ReleaseClient; // where the button comes up, grid client coordinates
        bool Clicked;
    };
    const TRect header = Grid->CellRect(2, 0);
    const TRect rowHeader = Grid->CellRect(0, 3);
    const Case cases[] = {
        {"same header cell", {2, 0}, {header.Left + 5, header.Top + 5}, true},
        {"fixed column cell", {0, 3}, {rowHeader.Left + 5, rowHeader.Top + 5}, true},
        {"neighbouring header cell", {2, 0}, {header.Right + 10, header.Top + 5}, false},
        {"a data cell below", {2, 0}, {header.Left + 5, header.Bottom + 30}, false},
        {"outside the grid", {2, 0}, {header.Left + 5, -20}, false},
    };
    for (const Case& c : cases) {
        Clicks.clear();
        Press(CellCenter(c.Pressed.X, c.Pressed.Y));
        EXPECT_TRUE(Grid->IsTrackingPress()) << c.What;
        EXPECT_EQ(Grid->PressedCell(), c.Pressed) << c.What;
        // For the last case this is 20 pixels above the client area. The grid must still get the
        // release there and give up the mouse capture, or it would stay in the pressed state.
        Release(Screen(c.ReleaseClient.X, c.ReleaseClient.Y));
        EXPECT_FALSE(Grid->IsTrackingPress()) << c.What;
        EXPECT_FALSE(Grid->GetMouseCapture()) << c.What;
        if (c.Clicked) {
            ASSERT_EQ(Clicks.size(), 1u) << c.What;
            EXPECT_EQ(Clicks[0], c.Pressed) << c.What;
        } else {
            EXPECT_TRUE(Clicks.empty()) << c.What;
        }
    }
    // Abandoning a press is silent; the beep belongs to refused cells.
    EXPECT_EQ(MessageBeepCount(), 0);
}

// Leaving the cell raises the button but does not end the press, so coming back lowers it again
// and the release still counts as one click. The corner pixel of the bevel shows what was really
// painted.
TEST_F(RxFixedButtons, ThePressedLookFollowsThePointer)
{
    const TRect cell = Grid->CellRect(3, 0);
    // Raised bevel: light top-left corner; pushed: the dark inner shadow there.
    const COLORREF raised = Pixel(cell.Left, cell.Top);
    Press(CellCenter(3, 0));
    EXPECT_TRUE(Grid->IsPressedLook());
    const COLORREF sunken = Pixel(cell.Left, cell.Top);
    EXPECT_NE(sunken, raised);
    EXPECT_EQ(sunken, GetSysColor(COLOR_3DDKSHADOW));

    MoveTo(CellCenter(3, 2));
    EXPECT_FALSE(Grid->IsPressedLook()) << "off the cell, the button comes up";
    EXPECT_EQ(Pixel(cell.Left, cell.Top), raised);
    MoveTo(CellCenter(3, 0));
    EXPECT_TRUE(Grid->IsPressedLook()) << "back over it, it goes down again";
    Release(CellCenter(3, 0));
    EXPECT_FALSE(Grid->IsPressedLook());
    EXPECT_EQ(Pixel(cell.Left, cell.Top), raised);
    EXPECT_EQ(Clicks.size(), 1u);
}

// A refused cell takes no part in tracking at all, so the later release over the same cell has
// nothing to complete.
TEST_F(RxFixedButtons, AVetoedPressBeepsAndIsNotTracked)
{
    Vetoed = TGridCoord{4, 0};
    Press(CellCenter(4, 0));
    ASSERT_EQ(Checks.size(), 1u);
    // Column 4 and row 0 differ, so swapped arguments would show up here as {0, 4}.
    EXPECT_EQ(Checks[0], (TGridCoord{4, 0})) << "the handler gets the column, then the row";
    EXPECT_EQ(MessageBeepCount(), 1);
    EXPECT_FALSE(Grid->IsTrackingPress());
    Release(CellCenter(4, 0));
    EXPECT_TRUE(Clicks.empty());
}

// Data cells keep the normal behaviour: the selection moves to the clicked cell, OnMouseDown
// fires, and the button check is not asked.
TEST_F(RxFixedButtons, APressOnADataCellGoesToThePlatformGrid)
{
    int mouseDowns = 0;
    Grid->OnMouseDown =
        TMouseEvent([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++mouseDowns; });
    test_driver::Click(CellCenter(3, 4));
    Settle();
    EXPECT_TRUE(Checks.empty());
    EXPECT_EQ(Grid->GetCol(), 3);
    EXPECT_EQ(Grid->GetRow(), 4);
    EXPECT_EQ(mouseDowns, 1);
    // A fixed-cell press is the grid's own: the mouse-down event does not see it.
    Press(CellCenter(2, 0));
    Release(CellCenter(2, 0));
    EXPECT_EQ(mouseDowns, 1);
}

// With buttons on, the second press of a double click is one more button press with its own check
// and click, and OnDblClick stays silent. With buttons off the same input reaches OnDblClick.
TEST_F(RxFixedButtons, ADoubleClickPushesTheButtonTwice)
{
    int doubleClicks = 0;
    Grid->OnDblClick = TNotifyEvent([&](TObject*) { ++doubleClicks; });
    test_driver::DoubleClick(CellCenter(1, 0));
    Settle();
    EXPECT_EQ(Clicks.size(), 2u);
    EXPECT_EQ(Checks.size(), 2u);
    EXPECT_EQ(doubleClicks, 0);

    Grid->SetFixedButtons(false);
    test_driver::DoubleClick(CellCenter(1, 0));
    Settle();
    EXPECT_EQ(Clicks.size(), 2u) << "no buttons, no clicks";
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(RxFixedButtons, ScrollingOrSizingEndsThePress)
{
    Press(CellCenter(2, 0));
    ASSERT_TRUE(Grid->IsTrackingPress());
    // Widening column 1 shifts the pressed header of column 2 under a pointer that has not moved.
    // The press is dropped on the spot, so the release below gives no click.
    Grid->SetColWidths(1, 50);
    EXPECT_FALSE(Grid->IsTrackingPress());
    EXPECT_FALSE(Grid->IsPressedLook());
    Release(CellCenter(2, 0));
    EXPECT_TRUE(Clicks.empty());
}

// The left button on a fixed cell is taken by the button logic, so moving rows is offered on the
// right one. The grid enters its row-moving state at the press and reports the move once, as from
// 2 to 4.
TEST_F(RxFixedButtons, ARightDragOnARowHeaderMovesTheRow)
{
    // Without this option the right press would not start a move.
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goRowMoving});
    std::vector<std::pair<Integer, Integer>> moves;
    Grid->OnRowMoved = TMovedEvent([&](TObject*, Integer from, Integer to) { moves.push_back({from, to}); });
    Press(CellCenter(0, 2), MouseButton::Right);
    EXPECT_EQ(Grid->GetGridState(), gsRowMoving);
    EXPECT_TRUE(Checks.empty()) << "a right press is no button press";
    MoveTo(CellCenter(0, 4));
    Release(CellCenter(0, 4), MouseButton::Right);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], (std::pair<Integer, Integer>{2, 4}));
    EXPECT_EQ(Grid->GetGridState(), gsNormal);
    EXPECT_FALSE(Grid->GetMouseCapture());
}

// --- Editing ----------------------------------------------------------------------------------

class RxGridEditing : public RxGridTest
{
protected:
    void SetUp() override
    {
        RxGridTest::SetUp();
        Grid->OnEditChange = TNotifyEvent([this](TObject*) { ++EditChanges; });
        Grid->OnCancelEdit = TNotifyEvent([this](TObject*) { ++Cancels; });
    }
    int EditChanges = 0;
    int Cancels = 0;
};

// The typed text lives in the editor until it is accepted. Escape throws it away, closes the
// editor, fires OnCancelEdit and leaves the focus on the grid.
TEST_F(RxGridEditing, EscapeDropsTheTypedTextAndReportsTheCancel)
{
    EnableEditing();
    Key(VK_F2);
    ASSERT_TRUE(EditorShowing());
    test_driver::TypeText("zzz");
    Settle();
    // One change for each typed letter.
    EXPECT_EQ(EditChanges, 3);
    EXPECT_EQ(Text(1, 1), "abc") << "typing does not reach the cell";
    Key(VK_ESCAPE);
    EXPECT_FALSE(EditorShowing());
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Text(1, 1), "abc");
    EXPECT_EQ(SetTextCount, 0) << "the cell text is never written";
    EXPECT_EQ(Cancels, 1);
    EXPECT_TRUE(Grid->Focused());
}

TEST_F(RxGridEditing, EnterWritesTheTextOnce)
{
    EnableEditing();
    Key(VK_F2);
    test_driver::TypeText("xyz");
    Settle();
    // Still zero after typing, which ties the write to the Enter key that follows.
    EXPECT_EQ(SetTextCount, 0);
    Key(VK_RETURN);
    EXPECT_FALSE(EditorShowing());
    EXPECT_EQ(Text(1, 1), "xyz");
    EXPECT_EQ(Cancels, 0);
}

// With goAlwaysShowEditor each change goes straight into the cell, so there is no pending text to
// drop. Escape then restores the old text, the editor stays up, and no cancel is reported.
TEST_F(RxGridEditing, AnAlwaysShownEditorLeavesEscapeToThePlatformGrid)
{
    EnableEditing({goAlwaysShowEditor});
    ASSERT_TRUE(EditorShowing());
    test_driver::TypeText("new");
    Settle();
    EXPECT_EQ(Text(1, 1), "new") << "an always-shown editor writes as it goes";
    EXPECT_EQ(EditChanges, 3);
    Key(VK_ESCAPE);
    EXPECT_EQ(Cancels, 0);
    EXPECT_EQ(Text(1, 1), "abc") << "the platform grid puts the old text back";
    EXPECT_TRUE(EditorShowing());
}

TEST_F(RxGridEditing, TheShowEditorEventCanRefuseACell)
{
    std::vector<TGridCoord> asked;
    Grid->OnShowEditor = TEditShowEvent([&](TObject*, Integer col, Integer row, bool& allowEdit) {
        asked.push_back({col, row});
        // Refuses row 1, where the selection starts, and allows the others. Moving down one row is
        // then enough to get an editor.
        allowEdit = row != 1;
    });
    EnableEditing();
    Key(VK_F2);
    EXPECT_FALSE(EditorShowing());
    EXPECT_FALSE(Grid->GetEditorMode()) << "a refusal switches the editor mode off";
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), (TGridCoord{1, 1}));
    Key(VK_DOWN);
    Key(VK_F2);
    EXPECT_TRUE(EditorShowing());
    EXPECT_EQ(EditorText(), "second");
}

// The limit and the key filter work together: "a1bcde" loses the 1 to the filter and the d and e
// to the limit of 3, which leaves "abc".
TEST_F(RxGridEditing, LimitAndKeyFilterComeFromTheEvents)
{
    Grid->OnGetEditLimit = TEditLimitEvent([](TObject*, Integer& maxLength) { maxLength = 3; });
    // Returns true to accept a key; digits are refused.
    Grid->OnAcceptEditKey = TAcceptKeyEvent([](TObject*, char& key) { return key < '0' || key > '9'; });
    EnableEditing();
    // Empties the cell first, so the editor opens without text that would use up the limit.
    Text(1, 1).clear();
    test_driver::TypeText("a1bcde");
    Settle();
    ASSERT_TRUE(EditorShowing());
    EXPECT_EQ(SendMessage(Editor()->GetHandle(), EM_GETLIMITTEXT, 0, 0), 3);
    EXPECT_EQ(EditorText(), "abc");
    EXPECT_GE(MessageBeepCount(), 1) << "the refused digit beeps";
}

// --- Events and drawing -----------------------------------------------------------------------

TEST_F(RxGridTest, SizingAndFocusAreReported)
{
    // Counts three events. Column sizing is driven by a mouse drag and row sizing by a direct
    // call, which has to report as well.
    int columnSized = 0;
    int rowSized = 0;
    int focusChanges = 0;
    Grid->OnColumnSized = TNotifyEvent([&](TObject*) { ++columnSized; });
    Grid->OnRowSized = TNotifyEvent([&](TObject*) { ++rowSized; });
    Grid->OnChangeFocus = TNotifyEvent([&](TObject*) { ++focusChanges; });
    // Dragging the border between the first two header cells sizes column 1.
    const TRect header = Grid->CellRect(1, 0);
    // The drag covers 12 pixels, which takes the column from 40 to 52.
    test_driver::Drag(Screen(header.Right, header.Top + 5), Screen(header.Right + 12, header.Top + 5));
    Settle();
    EXPECT_EQ(Grid->GetColWidths(1), 52);
    EXPECT_GE(columnSized, 1);
    Grid->SetRowHeights(2, 30);
    EXPECT_EQ(rowSized, 1);

    // A second control that can take the focus, so the grid can lose it.
    auto* other = new TEdit(Form);
    other->SetBounds(0, 150, 80, 20);
    other->SetParent(Form);
    other->SetFocus();
    test_driver::PumpUntilIdle();
    // Moving the focus to the edit box may already have been counted, so the count starts again
    // just before the gain and the loss being measured.
    focusChanges = 0;
    Focus();
    other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(focusChanges, 2) << "one on gain, one on loss";
}

// In row-select mode the focus rectangle spans the row, so each data cell must show dots on its
// top edge, and none may remain once the focus has gone elsewhere.
TEST_F(RxGridTest, AFocusedRowSelectGridOutlinesTheWholeRow)
{
    Grid->SetOptions(Grid->GetOptions() + TGridOptions{goRowSelect});
    Grid->SetRow(2);
    // Dots of the focus rectangle on the top edge of the row's data cells: counted per cell.
    auto dotsOnTopEdge = [&](Integer col, Integer row) {
        const TRect cell = Grid->CellRect(col, row);
        // The colour in the middle of the cell is taken as its background; pixels on the top edge
        // that differ from it count as dots.
        const COLORREF fill = Pixel((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        int dots = 0;
        for (Integer x = cell.Left; x < cell.Right; ++x)
            if (Pixel(x, cell.Top) != fill)
                ++dots;
        return dots;
    };
    Focus();
    Grid->Invalidate();
    test_driver::PumpUntilIdle();
    // Starts at 1 because column 0 is the fixed one and lies outside the outline.
    for (Integer col = 1; col < Grid->GetColCount(); ++col)
        EXPECT_GT(dotsOnTopEdge(col, 2), 5) << "focused, column " << col;
    EXPECT_EQ(dotsOnTopEdge(2, 3), 0) << "other rows have no outline";

    auto* other = new TEdit(Form);
    other->SetBounds(0, 150, 80, 20);
    other->SetParent(Form);
    other->SetFocus();
    // Forces a full repaint, so the check sees how an unfocused grid draws and not what an earlier
    // paint left behind.
    Grid->Invalidate();
    test_driver::PumpUntilIdle();
    for (Integer col = 1; col < Grid->GetColCount(); ++col)
        EXPECT_EQ(dotsOnTopEdge(col, 2), 0) << "unfocused, column " << col;
}

// An exception out of the draw handler must not leave default drawing switched off, or later
// paints would lose the cell backgrounds.
TEST_F(RxGridTest, AFailingDrawHandlerLeavesDefaultDrawingOn)
{
    bool fail = true;
    Grid->OnDrawCell = TDrawCellEvent([&](TObject*, Integer, Integer, TRect, TGridDrawState) {
        if (fail)
            throw Exception("draw failed");
    });
    // Queued before the paint, because the message box for the exception appears while messages
    // are being pumped and needs an answer for the test to go on.
    QueueMessageBoxAnswer(mrOk);
    Grid->Invalidate();
    test_driver::PumpUntilIdle();
    // From here on the handler draws nothing, so the colours checked below come from the grid
    // itself.
    fail = false;
    EXPECT_TRUE(Grid->GetDefaultDrawing());
    // The next paint fills the cells again.
    Grid->Invalidate();
    test_driver::PumpUntilIdle();
    const TRect cell = Grid->CellRect(2, 3);
    EXPECT_EQ(Pixel(cell.Left + 3, cell.Top + 3), ColorToRGB(clWindow));
    EXPECT_EQ(Pixel(Grid->CellRect(2, 0).Left + 5, Grid->CellRect(2, 0).Top + 5), ColorToRGB(clBtnFace));
}

TEST_F(RxGridTest, DefaultsSuitTheLists)
{
    EXPECT_EQ(Grid->GetDefaultRowHeight(), 18);
    EXPECT_EQ(Grid->GetOptions(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                goDrawFocusSelected, goColSizing}));
    EXPECT_FALSE(Grid->GetFixedButtons());
    // This pair means that no cell is pressed.
    EXPECT_EQ(Grid->PressedCell(), (TGridCoord{-1, -1}));
    EXPECT_EQ(Grid->GetIniStorage(), nullptr);
}

TEST_F(RxGridTest, CellTextSitsByItsAlignment)
{
    // Column 2 of row 2 is 40 x 18; "W" is drawn black on white by each alignment.
    int alignment = 0;
    // Reads the alignment by reference at paint time, so one handler serves the three cases: 0 is
    // left, 1 is right and 2 is centred.
    Grid->OnDrawCell = TDrawCellEvent([&](TObject*, Integer col, Integer row, TRect rect, TGridDrawState) {
        if (col != 2 || row != 2)
            return;
        Grid->GetCanvas()->GetBrush()->SetColor(clWhite);
        Grid->GetCanvas()->GetFont()->SetColor(clBlack);
        Grid->GetCanvas()->FillRect(rect);
        Grid->DrawCellText(rect, "W", alignment);
    });
    const TRect cell = Grid->CellRect(2, 2);
    // Repaints the row with the current alignment and finds the leftmost and rightmost columns
    // that are not pure white.
    auto inkColumns = [&](int& first, int& last) {
        Grid->InvalidateRow(2);
        test_driver::PumpUntilIdle();
        // The two limits start crossed over, so any inked pixel replaces them. Without ink, first
        // stays greater than last.
        first = cell.Right;
        last = cell.Left - 1;
        for (int x = cell.Left; x < cell.Right; ++x)
            for (int y = cell.Top; y < cell.Bottom; ++y)
                if (Pixel(x, y) != RGB(255, 255, 255)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
    };
    int first = 0, last = 0;
    alignment = 0;
    inkColumns(first, last);
    const int width = last - first + 1;
    EXPECT_GE(first - cell.Left, 2) << "left: 2 pixels in";
    EXPECT_LE(first - cell.Left, 3);
    alignment = 1;
    inkColumns(first, last);
    // The glyph's advance ends 3 pixels before the edge; a "W" may reach a pixel past it.
    EXPECT_LE(cell.Right - 1 - last, 4) << "right: ends 3 pixels before the edge";
    EXPECT_GE(cell.Right - 1 - last, 2);
    alignment = 2;
    inkColumns(first, last);
    // The middle of the ink is compared with the middle of the cell, with 2 pixels of play for
    // rounding and for the shape of the glyph.
    const int middle = (cell.Left + cell.Right) / 2;
    EXPECT_LE(std::abs((first + last + 1) / 2 - middle), 2) << "centred, ink " << width << " wide";
}
TEST_F(RxGridTest, StretchingAColumnFillsTheClientWidth)
{
    // 206 pixels of client, five columns of 40: the stretched column gets what the others leave,
    // less the line allowance and one pixel per column.
    struct Case
    {
        Integer Col;
        bool VertLines;
        Integer Stretched; // the column that changes
        Integer Width;
    };
    // Column -1 and column 9 do not exist in a grid of five, and both fall back to the last one,
    // 4. With vertical lines the width is 206 - 160 - 3 - 5 = 38; without them the allowance of 3
    // goes and 41 remain.
    const Case cases[] = {
        {1, true, 1, 206 - 160 - (5 - 2) - 5},
        {-1, true, 4, 206 - 160 - (5 - 2) - 5},
        {9, false, 4, 206 - 160 - 5},
    };
    for (const Case& c : cases) {
        // Undoes the stretch of the case before, since the result depends on what the other
        // columns take.
        for (Integer i = 0; i < Grid->GetColCount(); ++i)
            Grid->SetColWidths(i, 40);
        TGridOptions options = Grid->GetOptions();
        if (c.VertLines)
            options.Include(goVertLine);
        else
            options.Exclude(goVertLine);
        Grid->SetOptions(options);
        StretchGridColumn(Grid, c.Col);
        for (Integer i = 0; i < Grid->GetColCount(); ++i)
            EXPECT_EQ(Grid->GetColWidths(i), i == c.Stretched ? c.Width : 40)
                << "col " << c.Col << " at " << i;
    }
    // A null grid is accepted and ignored.
    StretchGridColumn(nullptr, 0);
}

// --- Column widths through a form placement ---------------------------------------------------

// A form with a utility grid of three columns whose placement keeps its data in the settings store,
// as the layer manager's does.
class RxColumnWidths : public PlacementTest
{
protected:
    // The classes must be registered before a form description that names them can be read. Tear
    // down deletes the form first and then unregisters them in the reverse order.
    void SetUp() override
    {
        PlacementTest::SetUp();
        RegisterPlacementClasses();
        RegisterRxGridClasses();
    }
    void TearDown() override
    {
        delete FForm;
        UnregisterRxGridClasses();
        UnregisterPlacementClasses();
        PlacementTest::TearDown();
    }
    // Builds a new form with a grid and a placement, and links them when asked. The previous form
    // is deleted first, so a second call acts as the next run of the program, and a grid pointer
    // from an earlier call is no longer valid.
    TRxDrawGrid* MakeForm(const AnsiString& gridName, bool linked)
    {
        delete FForm;
        FForm = new TForm(nullptr);
        auto* grid = new TRxDrawGrid(FForm);
        grid->SetName(gridName);
        grid->SetColCount(3);
        grid->SetParent(FForm);
        auto* placement = new TFormPlacement(FForm);
        placement->SetUseRegistry(true);
        placement->SetIniFileName(kKey);
        placement->SetIniSection("Слои"_cp);
        placement->TakeOverFormEvents();
        if (linked)
            grid->SetIniStorage(placement);
        EXPECT_EQ(grid->GetIniStorage(), linked ? placement : nullptr);
        return grid;
    }
    Integer Stored(const AnsiString& section, const char* ident)
    {
        // Opens the store on its own, apart from the form, and gives -1 for a missing entry, a
        // value no column width takes here.
        TRegIniFile store(kKey);
        return store.ReadInteger(section, ident, -1);
    }

    const AnsiString kKey = "\\Software\\Тальвир\\Карта"_cp;
    TForm* FForm = nullptr;
};

// Closing the form writes the widths and showing the next one reads them back. The settings are
// reopened in between, so the values must have reached the file and not merely stayed in memory.
TEST_F(RxColumnWidths, WidthsAreKeptUnderTheFormClassAndGridName)
{
    TRxDrawGrid* grid = MakeForm("dgLayers", /*linked=*/true);
    FForm->Show();
    grid->SetColWidths(0, 30);
    grid->SetColWidths(1, 75);
    grid->SetColWidths(2, 120);
    FForm->Close();
    RestartSettings();
    // The placement's section comes first, then a subsection made of the form's class and the
    // grid's name with nothing between them.
    const AnsiString section = "Слои\\TFormdgLayers"_cp;
    EXPECT_EQ(Stored(section, "Item0"), 30);
    EXPECT_EQ(Stored(section, "Item1"), 75);
    EXPECT_EQ(Stored(section, "Item2"), 120);

    grid = MakeForm("dgLayers", /*linked=*/true);
    FForm->Show();
    EXPECT_EQ(grid->GetColWidths(0), 30);
    EXPECT_EQ(grid->GetColWidths(1), 75);
    EXPECT_EQ(grid->GetColWidths(2), 120);
}

// The grid names its placement before that object appears in the text, so the link can be made
// only once the placement exists. The result must be the very component found on the form under
// that name.
TEST_F(RxColumnWidths, AGridFromAFormDescriptionIsLinkedByName)
{
    const std::string text = "object fmLayerDlg: TForm\n"
                             "  object dgLayers: TRxDrawGrid\n"
                             "    ColCount = 3\n"
                             "    DefaultRowHeight = 20\n"
                             "    FixedButtons = True\n"
                             "    IniStorage = fsLayerDlg\n"
                             "  end\n"
                             "  object fsLayerDlg: TFormPlacement\n"
                             "    UseRegistry = True\n"
                             "    IniFileName = '\\Software\\Тальвир\\Карта'\n"
                             "    IniSection = 'Слои'\n"
                             "  end\n"
                             "end\n";
    // Can be called again to stand for another run; each call replaces the form and with it the
    // earlier grid.
    auto load = [&] {
        delete FForm;
        FForm = new TForm(nullptr);
        ReadComponentText(FForm, text); // form text is read as UTF-8
        auto* grid = dynamic_cast<TRxDrawGrid*>(FForm->FindComponent("dgLayers"));
        // ASSERT_NE cannot be used here, because it returns without a value and the lambda returns
        // a pointer. The callers assert on the result instead.
        EXPECT_NE(grid, nullptr);
        return grid;
    };
    TRxDrawGrid* grid = load();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->GetFixedButtons());
    EXPECT_EQ(grid->GetDefaultRowHeight(), 20);
    ASSERT_NE(grid->GetIniStorage(), nullptr);
    EXPECT_EQ(grid->GetIniStorage(), FForm->FindComponent("fsLayerDlg"));
    FForm->Show();
    grid->SetColWidths(2, 111);
    FForm->Close();
    RestartSettings();
    // The subsection uses the class, TForm, and not the name fmLayerDlg from the description.
    EXPECT_EQ(Stored("Слои\\TFormdgLayers"_cp, "Item2"), 111);
    grid = load();
    ASSERT_NE(grid, nullptr);
    FForm->Show();
    EXPECT_EQ(grid->GetColWidths(2), 111);
}

// Both a grid name and a linked placement are needed. With either one missing, closing the form
// stores nothing and the next form starts with default widths.
TEST_F(RxColumnWidths, NoWidthsWithoutANameOrAStore)
{
    struct Case
    {
        const char* What;
        const char* Name;
        bool Linked;
        const char* Section; // where the widths would have gone
    };
    const Case cases[] = {
        {"no name", "", true, "TForm"},
        {"no store", "dgLayers", false, "TFormdgLayers"},
    };
    for (const Case& c : cases) {
        TRxDrawGrid* grid = MakeForm(c.Name, c.Linked);
        FForm->Show();
        grid->SetColWidths(1, 90);
        FForm->Close();
        RestartSettings();
        // Looks where the widths would have been put; -1 means that no entry was written there.
        EXPECT_EQ(Stored("Слои\\"_cp + c.Section, "Item1"), -1) << c.What;
        grid = MakeForm(c.Name, c.Linked);
        FForm->Show();
        // 64 is the default column width, so the 90 set on the earlier form has not come back.
        EXPECT_EQ(grid->GetColWidths(1), 64) << c.What;
    }
}
} // namespace
