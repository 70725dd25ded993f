/*
 * Drives list boxes with messages, keys and mouse input, and checks their answers, selection,
 * scroll bars, notifications and requests to the owner. A test usually builds its list through the
 * fixture, which fills it and then empties the message log, so what is logged later comes from the
 * test's own steps. Tables of cases often run against one list, so their rows depend on the state
 * left by the rows before. Two tests build a pair of lists, change them in different ways and
 * compare text snapshots of their state. Owner answers come from hooks that must be installed
 * before the list asks.
 */
#include "platform/user/list_box_control.h"

#include "platform/gdi/system_colors.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/standard_classes.h"
#include "platform/user/system_metrics.h"
#include "standard_controls_test_support.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds lists inside the parent window of the base fixture and reads their state back through the
// public messages, so the tests don't depend on how a list stores its rows.
class ListBoxTest : public StandardControlTest
{
protected:
    // A list at (10, 10) in the parent, without a frame, five rows high.
    HWND MakeList(DWORD style, std::initializer_list<const char*> items = {}, int rows = 5, int width = 200, int x = 10)
    {
        // The height is a whole number of text rows, so in these frameless lists a page is exactly
        // the number of rows asked for.
        HWND list = Make(kListBoxClassName, style, Bounds(x, 10, width, rows * kLine));
        for (const char* item : items)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        // Pending messages are delivered before the log is emptied; the other way round, leftovers
        // from building the list would count as results of the test.
        test_driver::PumpUntilIdle();
        ClearLog();
        return list;
    }

    // Returns the marker "<err>" when the list refuses the index, so a bad index shows up as a
    // plain string mismatch.
    static std::string Text(HWND list, int index)
    {
        const LRESULT length = SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0);
        if (length < 0)
            return "<err>";
        // The reported length leaves out the terminating null that LB_GETTEXT writes, so the
        // buffer is one longer and is cut back afterwards.
        std::string text(size_t(length) + 1, '\0');
        SendMessage(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(size_t(length));
        return text;
    }

    // Asks row by row with LB_GETSEL, which works in single-selection lists too, where the
    // messages that count or list selected items fail. The test for > 0 also leaves out LB_ERR,
    // which is negative.
    static std::vector<int> Selected(HWND list)
    {
        std::vector<int> out;
        const int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0)
                out.push_back(i);
        return out;
    }

    // The screen point in the middle of a row (rows counted from the top of the client area).
    TPoint RowPoint(HWND list, int row) { return test_driver::ScreenPointOf(list, TPoint{20, row * kLine + kLine / 2}); }
};

TEST_F(ListBoxTest, StandardClassesAreRegisteredAtStartUp)
{
    for (const char* name : {"EDIT", "LISTBOX", "ComboLBox", "BUTTON", "STATIC", "SCROLLBAR", "COMBOBOX"}) {
        WNDCLASS info;
        EXPECT_TRUE(GetClassInfo(nullptr, name, &info)) << name;
    }
    RegisterStandardClasses();  // a second start-up leaves the classes as they are
    WNDCLASS info;
    // The lower-case name must find the class registered as LISTBOX, still with its own window
    // procedure after the second registration.
    EXPECT_TRUE(GetClassInfo(nullptr, "listbox", &info));
    EXPECT_EQ(info.lpfnWndProc, &ListBoxWindowProc);
}

TEST_F(ListBoxTest, SortedListsInsertInCaseBlindOrder)
{
    HWND list = MakeList(LBS_SORT | LBS_HASSTRINGS);
    struct Case
    {
        AnsiString Item;
        LRESULT Index;
    };
    // The index is where the item lands among those before it. After pear, Apple and banana the
    // order is Apple, banana, pear. The Cyrillic word goes last at 3, then Zebra takes 3 and
    // pushes it on. The final "apple" equals Apple when case is ignored and goes behind it, at 1.
    const Case cases[] = {{"pear", 0}, {"Apple", 0}, {"banana", 1}, {"Яблоко"_cp, 3}, {"Zebra", 3}, {"apple", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.Item.c_str())), c.Index) << c.Item;
    EXPECT_EQ(Text(list, 0), "Apple");
    EXPECT_EQ(Text(list, 5), "Яблоко"_cp);
    // LB_INSERTSTRING puts the item where asked even in a sorted list; -1 appends.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0);
    // Seven rows are present after "zz" went in at 0, so the appended one gets index 7.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("aa")), 7);
    // Index 99 is past the eight rows; the insertion is refused rather than turned into an append.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("x")), LB_ERR);
}

TEST_F(ListBoxTest, FindAndSelectStringSearchPrefixesAfterTheStartAndWrap)
{
    HWND list = MakeList(0, {"Alpha", "beta", "Bet", "Gamma", "alphabet"});
    struct Case
    {
        UINT Msg;
        int Start;
        const char* Text;
        LRESULT Expected;
    };
    // The search begins at the row after Start and wraps round until it has tried Start itself.
    // From 0, "al" therefore finds alphabet at 4 before Alpha, and from 4 it comes back to 0. The
    // exact search passes over beta and finds Bet at 2. A start of 99 is beyond the rows and
    // searches from the top.
    const Case cases[] = {
        {LB_FINDSTRING, -1, "al", 0},         {LB_FINDSTRING, 0, "al", 4},     {LB_FINDSTRING, 4, "AL", 0},
        {LB_FINDSTRING, -1, "BET", 1},        {LB_FINDSTRING, 1, "bet", 2},     {LB_FINDSTRING, -1, "delta", LB_ERR},
        {LB_FINDSTRING, -1, "", 0},           {LB_FINDSTRINGEXACT, -1, "bet", 2}, {LB_FINDSTRINGEXACT, -1, "alp", LB_ERR},
        {LB_FINDSTRING, 99, "gam", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(list, c.Msg, WPARAM(c.Start), reinterpret_cast<LPARAM>(c.Text)), c.Expected)
            << c.Text << " from " << c.Start;
    // LB_SELECTSTRING searches in the same way and also selects the row it finds, as the next
    // check confirms.
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("gA")), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("zeta")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3) << "a failed search leaves the selection";
    EXPECT_TRUE(Notifications().empty()) << "messages from the program notify nobody";
}

TEST_F(ListBoxTest, SelectionMessagesFollowTheSelectionMode)
{
    // Both lists receive the same messages, so each table row shows how the two modes answer the
    // same request.
    HWND single = MakeList(0, {"a", "b", "c", "d"});
    HWND multi = MakeList(LBS_EXTENDEDSEL, {"a", "b", "c", "d"});
    struct Case
    {
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        LRESULT Single;
        LRESULT Multi;
    };
    // The order of the rows matters. In the multi-selection list, LB_SETSEL selects row 1, the
    // range 2 to 3 raises the count to 3, and taking that range away leaves row 1 alone. The later
    // answer 1 to LB_GETCURSEL is the caret that LB_SETSEL left on row 1. The index -1 in the last
    // LB_SETSEL selects the whole list, giving 4.
    const Case cases[] = {
        {LB_SETCURSEL, 2, 0, 2, LB_ERR},
        {LB_GETCURSEL, 0, 0, 2, 0},  // a multi-selection list answers its caret
        {LB_SETSEL, TRUE, 1, LB_ERR, LB_OKAY},
        {LB_GETSELCOUNT, 0, 0, LB_ERR, 1},
        {LB_SELITEMRANGEEX, 2, 3, LB_ERR, LB_OKAY},
        {LB_GETSELCOUNT, 0, 0, LB_ERR, 3},
        {LB_SELITEMRANGEEX, 3, 3, LB_ERR, LB_OKAY},  // first > last would deselect; equal selects
        {LB_GETSELCOUNT, 0, 0, LB_ERR, 3},
        {LB_SELITEMRANGE, FALSE, MAKELPARAM(2, 3), LB_ERR, LB_OKAY},
        {LB_GETSEL, 2, 0, 1, 0},
        {LB_GETSEL, 7, 0, LB_ERR, LB_ERR},
        {LB_SETCURSEL, 9, 0, LB_ERR, LB_ERR},
        {LB_GETCURSEL, 0, 0, LB_ERR, 1},  // an out-of-range index clears a single selection
        {LB_SETCARETINDEX, 3, FALSE, LB_OKAY, LB_OKAY},
        {LB_GETCARETINDEX, 0, 0, 3, 3},
        {LB_SETSEL, TRUE, -1, LB_ERR, LB_OKAY},
        {LB_GETSELCOUNT, 0, 0, LB_ERR, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(single, c.Msg, c.WParam, c.LParam), c.Single) << "single " << std::hex << c.Msg;
        EXPECT_EQ(SendMessage(multi, c.Msg, c.WParam, c.LParam), c.Multi) << "multi " << std::hex << c.Msg;
    }
    int items[8] = {};
    // Four rows are selected but room for two is stated, so the two lowest indices are written.
    EXPECT_EQ(SendMessage(multi, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(items)), 2) << "no more than asked";
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 1);
}

TEST_F(ListBoxTest, DeletingKeepsTheSelectionOnItsItem)
{
    HWND list = MakeList(0, {"a", "b", "c", "d"});
    // The selection follows the item and not the number. Row 2 is "c"; deleting row 0 makes it row
    // 1, still selected. Deleting row 1 then removes the selected item itself, and no neighbour
    // takes the selection over.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(list, 1), "c");
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // Two rows are left, so index 5 is refused.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 5, 0), LB_ERR);
    SendMessage(list, LB_SETITEMDATA, 1, 1234);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 1234);
    EXPECT_EQ(SendMessage(list, LB_RESETCONTENT, 0, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(list, 0), "<err>");
}

TEST_F(ListBoxTest, IntegralHeightShedsThePartRow)
{
    struct Case
    {
        DWORD Style;
        int ItemHeight;
        int Height;
        int Expected;
    };
    // The client edge takes 2 pixels at the top and 2 at the bottom. A height of 100 leaves 96,
    // which holds 7 rows of 13, or 91, and 91 + 4 gives 95. Rows of 16 fill 96 exactly, so nothing
    // is cut. A height of 10 leaves 6, less than one row.
    const Case cases[] = {
        {0, 13, 100, 95},  // client 96 = 7 rows of 13 and 5 over
        {0, 16, 100, 100},
        {LBS_NOINTEGRALHEIGHT, 13, 100, 100},
        {0, 13, 10, 10},   // less than a row stays as it is
    };
    for (const Case& c : cases) {
        HWND list = Make(kListBoxClassName, c.Style, Bounds(10, 10, 100, 50), 7, "", WS_EX_CLIENTEDGE);
        // The row height is set before the window is resized, since the resize rounds to whole
        // rows of the height then in force.
        SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(c.ItemHeight, 0));
        MoveWindow(list, 10, 10, 100, c.Height, TRUE);
        RECT window;
        GetWindowRect(list, &window);
        EXPECT_EQ(window.Height(), c.Expected) << c.ItemHeight << " " << c.Height;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, TopIndexScrollsAndSelectionBringsItsItemIntoView)
{
    // Five rows fit in view. With the 20 items added next, the highest possible top row is 20 - 5
    // = 15.
    HWND list = MakeList(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, {});
    for (int i = 0; i < 20; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(100 + i).c_str()));
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 10, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 10);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 10);
    SendMessage(list, LB_SETTOPINDEX, 19, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 15) << "the last page stays full";
    // The last valid index is 19, so 20 is an error and isn't clamped as 19 was.
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 20, 0), LB_ERR);
    // Row 2 lies above the view, which starts at 15, so the list scrolls until that row is the top
    // one.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
    // The view shows rows 2 to 6. Row 12 has to become the last of five, so the top is 12 - 4 = 8.
    SendMessage(list, LB_SETCURSEL, 12, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 8) << "scrolls just enough";

    RECT rect;
    EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&rect)), 1);
    // With row 8 at the top, row 9 is the second one in view and starts one line down.
    EXPECT_EQ(rect.Top, kLine);
    EXPECT_EQ(rect.Height(), kLine);
    EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 40, reinterpret_cast<LPARAM>(&rect)), LB_ERR);
    // The point lies in the third visible row, 8 + 2 = 10. A high word of 0 means that the point
    // is inside the client area.
    EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 2 * kLine + 1)), MAKELRESULT(10, 0));
    EXPECT_EQ(HIWORD(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 20 * kLine))), 1) << "outside";

    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 9);
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 15);
    // Wheel input goes to the window with the focus, so the list needs it before the wheel is
    // turned.
    SetFocus(list);
    // One notch up from the bottom position: 15 - 3 = 12.
    test_driver::Wheel(test_driver::ScreenPointOf(list), 1);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 12) << "three rows a notch";
}

TEST_F(ListBoxTest, HorizontalExtentAndColumnsSetTheHorizontalBar)
{
    HWND list = MakeList(WS_HSCROLL | LBS_NOINTEGRALHEIGHT, {"a", "b"});
    SendMessage(list, LB_SETHORIZONTALEXTENT, 500, 0);
    EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0), 500);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &info));
    // The range is inclusive, so an extent of 500 ends at 499. The page is the 200-pixel client
    // width.
    EXPECT_EQ(info.nMax, 499);
    EXPECT_EQ(int(info.nPage), 200);
    SendMessage(list, WM_HSCROLL, SB_RIGHT, 0);
    // The last position keeps the page full: 500 - 200 = 300. Item rectangles then shift left by
    // the same 300, as checked below.
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 300);
    RECT rect;
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.Left, -300);

    // Three rows above the bar, two 50-pixel columns in view, four columns of items.
    HWND columns = Make(kListBoxClassName, LBS_MULTICOLUMN | WS_HSCROLL | LBS_NOINTEGRALHEIGHT,
                        Bounds(10, 100, 100, 3 * kLine + GetSystemMetrics(SM_CYHSCROLL)));
    // Twelve items at three to a column make four columns, numbered 0 to 3.
    for (int i = 0; i < 12; ++i)
        SendMessage(columns, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    SendMessage(columns, LB_SETCOLUMNWIDTH, 50, 0);
    // Three rows a column: item 4 is the second row of the second column.
    SendMessage(columns, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect, Bounds(50, kLine, 50, kLine));
    SendMessage(columns, WM_SETFOCUS, 0, 0);
    SendMessage(columns, LB_SETCURSEL, 1, 0);
    // A column holds three rows, so moving right from item 1 lands on 1 + 3 = 4.
    SendMessage(columns, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(SendMessage(columns, LB_GETCURSEL, 0, 0), 4) << "right goes a column on";
    // End goes to item 11 in column 3. With two columns in view the first one shown is column 2,
    // whose first item is 2 * 3 = 6; the bar counts columns, so it stands at 2.
    SendMessage(columns, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessage(columns, LB_GETTOPINDEX, 0, 0), 6) << "whole columns scroll into view";
    EXPECT_EQ(GetScrollPos(columns, SB_HORZ), 2);
}

// The bars of a list, whether they show, and its client and window sizes.
std::string BarsOf(HWND list)
{
    std::string out;
    for (int bar : {SB_VERT, SB_HORZ}) {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        // A list that has no such bar is written as "none" rather than skipped, so a missing bar
        // can't match an existing one.
        if (GetScrollInfo(list, bar, &info))
            out += std::to_string(info.nMin) + ".." + std::to_string(info.nMax) + " page " + std::to_string(info.nPage) +
                   " at " + std::to_string(info.nPos) + "; ";
        else
            out += "none; ";
    }
    // The style bits tell whether a bar shows, which the range alone doesn't. The client size then
    // reveals the room the bars take, and the window height any rounding to whole rows.
    const DWORD style = DWORD(GetWindowLong(list, GWL_STYLE));
    out += (style & WS_VSCROLL) ? "V" : "-";
    out += (style & WS_HSCROLL) ? "H" : "-";
    RECT client;
    GetClientRect(list, &client);
    RECT window;
    GetWindowRect(list, &window);
    return out + " client " + std::to_string(client.Width()) + "x" + std::to_string(client.Height()) + " window " +
           std::to_string(window.Height());
}

// What a list works out from its client area: an item's place, the item under a point, and the
// top row once the last row is chosen.
std::string GeometryAnswersOf(HWND list, int last, int line)
{
    // Starts as zeros, so a refused LB_GETITEMRECT gives the same text in both lists instead of
    // stray values.
    RECT rect{};
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    std::string out = std::to_string(rect.Left) + "," + std::to_string(rect.Top) + " " + std::to_string(rect.Width()) +
                      "x" + std::to_string(rect.Height());
    // An x of 60 falls in the second column when columns are 50 wide, and y falls in the fourth
    // row, so the answer depends on both the columns and the rows per column.
    out += " under " + std::to_string(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(60, 3 * line + 2)));
    // This changes the list: it selects the last row and may scroll. Lists to be compared must
    // therefore be asked the same number of times, and last must be a valid index.
    SendMessage(list, LB_SETCURSEL, WPARAM(last), 0);
    return out + " top " + std::to_string(SendMessage(list, LB_GETTOPINDEX, 0, 0));
}

// Rows changed while redraw is off leave the bars, the client area and every answer that depends on
// them as the same rows changed with redraw on, whether the list is asked before redraw comes back
// or after. The batch adds, clears and adds again, past the page or under it, and deletes.
TEST_F(ListBoxTest, RowsChangedWithRedrawOffLeaveTheBarsAsWithRedrawOn)
{
    struct Case
    {
        const char* Name;
        DWORD Style;
        int Extent;       // LB_SETHORIZONTALEXTENT before the rows, 0 for none
        int ColumnWidth;  // LB_SETCOLUMNWIDTH, 0 for none
        int Rows;
    };
    const Case cases[] = {
        {"vertical", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 20},
        {"whole rows", WS_VSCROLL, 0, 0, 20},
        {"under a page", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 3},
        {"disabled bar kept", WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 3},
        // The vertical bar narrows the list under its extent, so the horizontal bar comes too and
        // takes a row off the vertical bar's page.
        {"both bars", WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 195, 0, 20},
        {"columns", LBS_MULTICOLUMN | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 0, 50, 40},
    };
    for (const Case& c : cases) {
        // The two rounds differ in when the list is first asked about its geometry: while redraw
        // is still off, or after it is back on.
        for (bool askWhileOff : {false, true}) {
            HWND lists[2];
            for (int i = 0; i < 2; ++i) {
                // The second list stands 300 pixels to the right. The lists are 200 wide, so they
                // don't overlap.
                lists[i] = MakeList(c.Style, {}, 5, 200, 10 + 300 * i);
                if (c.Extent > 0)
                    SendMessage(lists[i], LB_SETHORIZONTALEXTENT, WPARAM(c.Extent), 0);
                if (c.ColumnWidth > 0)
                    SendMessage(lists[i], LB_SETCOLUMNWIDTH, WPARAM(c.ColumnWidth), 0);
            }
            const HWND reference = lists[0], batch = lists[1];
            // Just the batch list loses redraw; both then get exactly the same row messages.
            SendMessage(batch, WM_SETREDRAW, FALSE, 0);
            for (HWND list : lists) {
                // Thirty rows go past the five-row page before the list is emptied, so bar state
                // from them would show up if the reset failed to clear it.
                for (int i = 0; i < 30; ++i)
                    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
                SendMessage(list, LB_RESETCONTENT, 0, 0);
                // Adds one row more than the case names, and the delete below takes the first
                // away. For Rows = 20 the texts 100 to 120 go in, 101 to 120 stay, and the last
                // index is 19.
                for (int i = 0; i <= c.Rows; ++i)
                    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(100 + i).c_str()));
                SendMessage(list, LB_DELETESTRING, 0, 0);
            }
            const std::string label = std::string(c.Name) + (askWhileOff ? ", asked while off" : "");
            if (askWhileOff)
                EXPECT_EQ(GeometryAnswersOf(batch, c.Rows - 1, kLine), GeometryAnswersOf(reference, c.Rows - 1, kLine)) << label;
            SendMessage(batch, WM_SETREDRAW, TRUE, 0);
            if (!askWhileOff)
                EXPECT_EQ(GeometryAnswersOf(batch, c.Rows - 1, kLine), GeometryAnswersOf(reference, c.Rows - 1, kLine)) << label;
            // Compared once redraw is back on in both rounds and after the geometry questions, so
            // both lists have had the same selection change and scrolling.
            EXPECT_EQ(BarsOf(batch), BarsOf(reference)) << label;
            DestroyWindow(reference);
            DestroyWindow(batch);
        }
    }
}

// One LB_ADDSTRINGS leaves a list as the same rows added one by one, each given its data
// afterwards: the same places (sorted lists sort each row as it comes), texts, data, measured rows,
// bars and answers, with the owner asked the same heights in the same order.
TEST_F(ListBoxTest, RowsAddedInOneMessageAreTheRowsAddedOneByOne)
{
    struct Case
    {
        const char* Name;
        DWORD Style;
    };
    const Case cases[] = {
        {"plain", WS_VSCROLL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT},
        {"sorted", WS_VSCROLL | LBS_SORT | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT},
        {"owner-drawn without strings", WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT},
        {"measured rows", WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT},
    };
    // Only the measured rows are asked, and their data is the row's text (read while it is asked:
    // the list's rows move as more come).
    std::vector<std::pair<UINT, std::string>> measured;
    // The height depends on the row's index at the time it is asked, running 10, 14, 18 and round
    // again. A batch that measures rows in another order or at other places would get different
    // heights.
    MeasureAnswer = [&measured](const MEASUREITEMSTRUCT& mis) {
        measured.emplace_back(mis.itemID, mis.itemData != 0 ? reinterpret_cast<const char*>(mis.itemData) : "");
        return 10 + int(mis.itemID % 3) * 4;
    };
    // The order is deliberately unsorted, and "Apple" and "apple" tie when case is ignored, so the
    // sorted case also checks which of two equals comes first.
    const char* const texts[] = {"pear", "Apple", "banana", "Zebra", "apple", "kiwi", "fig", "plum", "date"};
    std::vector<LBADDSTRINGSROW> rows;
    // The data runs from 1000 upwards in input order, so it shows whether the data stayed with its
    // text when sorting moved the row.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        rows.push_back({texts[i], LPARAM(1000 + i)});
    // Writes each row as text=data/height and appends the bars and geometry, so one string
    // comparison covers the whole list. It also moves the selection to the last row, through
    // GeometryAnswersOf.
    auto state = [](HWND list) {
        std::string out;
        const int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            out += Text(list, i) + "=" + std::to_string(SendMessage(list, LB_GETITEMDATA, WPARAM(i), 0)) + "/" +
                   std::to_string(SendMessage(list, LB_GETITEMHEIGHT, WPARAM(i), 0)) + " ";
        return out + BarsOf(list) + " " + GeometryAnswersOf(list, count - 1, kLine);
    };
    for (const Case& c : cases) {
        for (bool redrawOff : {false, true}) {
            const std::string label = std::string(c.Name) + (redrawOff ? ", redraw off" : "");
            HWND single = MakeList(c.Style, {}, 5, 200, 10);
            HWND batch = MakeList(c.Style, {}, 5, 200, 310);
            // An owner-drawn list with fixed rows asks for its height while it is being made.
            // Clearing here keeps those requests out of the comparison.
            measured.clear();
            if (redrawOff)
                SendMessage(single, WM_SETREDRAW, FALSE, 0);
            LRESULT lastSingle = LB_ERR;
            for (const LBADDSTRINGSROW& row : rows) {
                lastSingle = SendMessage(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.Text));
                // The data goes to the index the add returned, since a sorted list may have put
                // the row anywhere.
                SendMessage(single, LB_SETITEMDATA, WPARAM(lastSingle), row.Data);
            }
            if (redrawOff)
                SendMessage(single, WM_SETREDRAW, TRUE, 0);
            const std::vector<std::pair<UINT, std::string>> measuredSingle = std::move(measured);
            // A vector that has been moved from is valid but its contents aren't specified, so it
            // is emptied explicitly before the batch records into it.
            measured.clear();
            if (redrawOff)
                SendMessage(batch, WM_SETREDRAW, FALSE, 0);
            // The result is the index of the last row given, not a count. In the sorted list
            // "date" ends up behind Apple, apple and banana, so both ways answer 3.
            EXPECT_EQ(SendMessage(batch, LB_ADDSTRINGS, rows.size(), reinterpret_cast<LPARAM>(rows.data())), lastSingle)
                << label;
            if (redrawOff)
                SendMessage(batch, WM_SETREDRAW, TRUE, 0);
            EXPECT_EQ(measured, measuredSingle) << label;
            // Guards against both recordings being empty and so equal: with variable heights, each
            // of the nine rows must have been asked about once.
            if (c.Style & LBS_OWNERDRAWVARIABLE)
                EXPECT_EQ(measured.size(), rows.size()) << label;
            EXPECT_EQ(state(batch), state(single)) << label;
            DestroyWindow(single);
            DestroyWindow(batch);
        }
    }
    HWND empty = MakeList(WS_VSCROLL);
    // A count of 0 answers LB_ERR even though the pointer is valid, and no row is added.
    EXPECT_EQ(SendMessage(empty, LB_ADDSTRINGS, 0, reinterpret_cast<LPARAM>(rows.data())), LB_ERR);
    EXPECT_EQ(SendMessage(empty, LB_GETCOUNT, 0, 0), 0);
    // The hook refers to the local vector, so it is removed before that vector goes out of scope.
    MeasureAnswer = nullptr;
}

// One key press with its modifiers, and the selection and caret expected right after it.
struct KeyStep
{
    WORD Key;
    unsigned Modifiers;
    std::vector<int> Selected;
    int Caret;
};

TEST_F(ListBoxTest, KeysMoveTheSelectionPerMode)
{
    struct Case
    {
        const char* Name;
        DWORD Style;
        std::vector<KeyStep> Steps;
    };
    using test_driver::kCtrl;
    using test_driver::kShift;
    // The single list starts with nothing selected, so the first Down picks row 0; paging moves
    // four rows in a five-row view, 8 to 4 and back. The extended list's caret starts on 0, so
    // Down goes to 1, which anchors the Shift steps: {1, 2, 3} shrinks to {1, 2} on Up. Ctrl+Down
    // moves the caret alone and Ctrl+Space adds row 3. In the multiple list arrows move the caret
    // and Space toggles its row.
    const Case cases[] = {
        {"single", 0,
         {{VK_DOWN, 0, {0}, 0}, {VK_DOWN, 0, {1}, 1}, {VK_END, 0, {9}, 9}, {VK_UP, 0, {8}, 8},
          {VK_PRIOR, 0, {4}, 4}, {VK_NEXT, 0, {8}, 8}, {VK_HOME, 0, {0}, 0}, {VK_UP, 0, {0}, 0}}},
        {"extended", LBS_EXTENDEDSEL,
         {{VK_DOWN, 0, {1}, 1}, {VK_DOWN, kShift, {1, 2}, 2}, {VK_DOWN, kShift, {1, 2, 3}, 3},
          {VK_UP, kShift, {1, 2}, 2}, {VK_DOWN, kCtrl, {1, 2}, 3}, {VK_SPACE, kCtrl, {1, 2, 3}, 3},
          {VK_HOME, 0, {0}, 0}, {VK_END, kShift, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9}}},
        {"multiple", LBS_MULTIPLESEL,
         {{VK_DOWN, 0, {}, 1}, {VK_SPACE, 0, {1}, 1}, {VK_DOWN, 0, {1}, 2}, {VK_SPACE, 0, {1, 2}, 2},
          {VK_UP, 0, {1, 2}, 1}, {VK_SPACE, 0, {2}, 1}}},
    };
    for (const Case& c : cases) {
        HWND list = MakeList(c.Style | LBS_NOTIFY, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        SetFocus(list);
        int step = 0;
        // The steps run on one list without a reset, so the expected state builds on the step
        // before, and a failure can make the following steps fail too.
        for (const KeyStep& s : c.Steps) {
            test_driver::PressKey(s.Key, s.Modifiers);
            EXPECT_EQ(Selected(list), s.Selected) << c.Name << " step " << step;
            EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), s.Caret) << c.Name << " step " << step;
            ++step;
        }
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, SelectionChangesByTheUserNotifyOnlyWithLbsNotify)
{
    for (DWORD style : {DWORD(0), LBS_NOTIFY}) {
        HWND list = MakeList(style, {"a", "b", "c"});
        SetFocus(list);
        // The log is emptied after the focus change, so anything the list sends on gaining focus
        // isn't counted.
        ClearLog();
        test_driver::PressKey(VK_DOWN);
        test_driver::PressKey(VK_DOWN);
        test_driver::PressKey(VK_UP);
        test_driver::PressKey(VK_UP);  // already at the top: no change, no notification
        // Down selects 0, Down selects 1, Up returns to 0: three changes. Without LBS_NOTIFY the
        // same moves happen silently.
        EXPECT_EQ(CountOf(LBN_SELCHANGE), style ? 3 : 0);
        test_driver::DoubleClick(RowPoint(list, 2));
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(CountOf(LBN_DBLCLK), style ? 1 : 0);
        if (style) {
            const std::vector<Notification> notes = Notifications();
            ASSERT_FALSE(notes.empty());
            // The notification must carry the list's control identifier, 7, and its handle.
            EXPECT_EQ(notes.back().Id, 7);
            EXPECT_EQ(notes.back().From, list);
        }
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, MouseSelectsPerMode)
{
    HWND single = MakeList(LBS_NOTIFY, {"0", "1", "2", "3", "4"});
    // Besides selecting the row, a click must give the list the focus.
    test_driver::Click(RowPoint(single, 3));
    EXPECT_EQ(Selected(single), std::vector<int>{3});
    EXPECT_EQ(GetFocus(), single);
    // Dragging in a single-selection list follows the pointer; one notification at release.
    ClearLog();
    test_driver::Drag(RowPoint(single, 0), RowPoint(single, 2));
    EXPECT_EQ(Selected(single), std::vector<int>{2});
    EXPECT_EQ(CountOf(LBN_SELCHANGE), 1);
    // The capture taken for the drag has to be given up at release, or later mouse input would
    // still go to this list.
    EXPECT_EQ(GetCapture(), nullptr);

    HWND extended = MakeList(LBS_EXTENDEDSEL | LBS_NOTIFY, {"0", "1", "2", "3", "4"}, 5, 100, 220);
    test_driver::Click(RowPoint(extended, 1));
    // The Shift state travels in the message's own flags. The click before left the anchor on row
    // 1, so pressing on row 3 selects 1 to 3.
    SendMessage(extended, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(20, 3 * kLine + 2));
    SendMessage(extended, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(20, 3 * kLine + 2));
    EXPECT_EQ(Selected(extended), (std::vector<int>{1, 2, 3}));
    // Ctrl toggles just the row pressed: row 2 drops out and rows 1 and 3 stay selected.
    SendMessage(extended, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(20, 2 * kLine + 2));
    SendMessage(extended, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(20, 2 * kLine + 2));
    EXPECT_EQ(Selected(extended), (std::vector<int>{1, 3}));
    // Moves time on so the next press can't pair with the earlier ones as a double click.
    test_driver::AdvanceClock(1000);
    // A drag without modifiers replaces the old selection, and it works upwards too: from row 4 to
    // row 2 gives 2, 3 and 4.
    test_driver::Drag(RowPoint(extended, 4), RowPoint(extended, 2));
    EXPECT_EQ(Selected(extended), (std::vector<int>{2, 3, 4}));

    HWND multiple = MakeList(LBS_MULTIPLESEL, {"0", "1", "2"}, 5, 100, 330);
    // A plain click toggles in this mode. Row 0 goes on, row 2 goes on, and the second click on
    // row 0 takes it off again.
    test_driver::Click(RowPoint(multiple, 0));
    test_driver::Click(RowPoint(multiple, 2));
    test_driver::Click(RowPoint(multiple, 0));
    EXPECT_EQ(Selected(multiple), std::vector<int>{2});
    test_driver::Click(RowPoint(multiple, 4));  // below the items: nothing
    EXPECT_EQ(Selected(multiple), std::vector<int>{2});
}

TEST_F(ListBoxTest, TypeAheadBuildsAPrefixUntilThePause)
{
    const AnsiString cherry = "Вишня"_cp;
    HWND list = MakeList(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {"Apple", "Banana", "Bear", "Berry", "Cherry", cherry.c_str()});
    SetFocus(list);
    struct Step
    {
        AnsiString Typed;
        DWORD PauseBefore;
        int Expected;
    };
    // A pause longer than kTypeAheadPause starts a new prefix, and no pause adds to the old one.
    // After Cherry at 4, "be" wraps round to Bear at 2. The "r" follows at once, making "ber",
    // which Bear no longer matches, so Berry at 3 is chosen.
    const Step steps[] = {
        {"b", 0, 1},
        {"b", kTypeAheadPause + 1, 2},  // the same letter again steps to the next item with it
        {"c", kTypeAheadPause + 1, 4},
        {"be", kTypeAheadPause + 1, 2},
        {"r", 0, 3},                    // "ber" moves on from Bear to Berry
        {"x", 0, 3},                    // no item starts "berx": the selection stays
        {"в"_cp, kTypeAheadPause + 1, 5},  // Cyrillic letters match without regard to case
    };
    for (const Step& s : steps) {
        // The clock moves before the typing, so the pause lies between the previous step's letters
        // and this one's.
        test_driver::AdvanceClock(s.PauseBefore);
        test_driver::TypeText(s.Typed);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), s.Expected) << s.Typed;
    }
}

TEST_F(ListBoxTest, OwnerDrawFixedAsksTheHeightOnceAndDrawsItemsWithTheirState)
{
    // Installed before the list is made, because a list with fixed rows asks for the height during
    // creation, before it has items.
    MeasureAnswer = [](const MEASUREITEMSTRUCT&) { return 20; };
    HWND list = Make(kListBoxClassName, LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, Bounds(10, 10, 100, 100));
    ASSERT_EQ(Measured.size(), 1u);
    EXPECT_EQ(Measured[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(Measured[0].CtlID, 7u);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    // Without LBS_HASSTRINGS the "string" is the item's data.
    SendMessage(list, LB_ADDSTRING, 0, 111);
    SendMessage(list, LB_ADDSTRING, 0, 222);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 222);
    // With no strings stored, the search compares the item data itself, so 222 finds row 1.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, WPARAM(-1), 222), 1);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    // The focus is needed for the ODS_FOCUS state expected on the selected row below.
    SetFocus(list);
    // Earlier paints are dropped, and RDW_UPDATENOW then paints before RedrawWindow returns, so
    // the record holds one full pass over both rows.
    Drawn.clear();
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(Drawn.size(), 2u);
    EXPECT_EQ(Drawn[0].itemID, 0u);
    EXPECT_EQ(Drawn[0].itemData, 111u);
    EXPECT_EQ(Drawn[0].itemState, 0u);
    EXPECT_EQ(Drawn[0].itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(Drawn[1].itemState, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(Drawn[1].rcItem, Bounds(0, 20, 100, 20));
    EXPECT_EQ(Drawn[1].hwndItem, list);
    EXPECT_EQ(Drawn[1].CtlType, ODT_LISTBOX);
}

TEST_F(ListBoxTest, OwnerDrawVariableMeasuresEachItem)
{
    // The height is ten pixels a character: "a" gives 10, "bbb" 30, "cc" 20 and "dddd" 40. The 16
    // answers a request that carries no text.
    MeasureAnswer = [](const MEASUREITEMSTRUCT& mis) {
        return mis.itemData != 0 ? int(std::strlen(reinterpret_cast<const char*>(mis.itemData))) * 10 : 16;
    };
    HWND list = Make(kListBoxClassName, LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                     Bounds(10, 10, 100, 60));
    for (const char* item : {"a", "bbb", "cc", "dddd"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ASSERT_EQ(Measured.size(), 4u);
    EXPECT_EQ(Measured[1].itemID, 1u);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 1, 0), 30);
    RECT rect;
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    // Row 2 starts below the rows before it: 10 + 30 = 40.
    EXPECT_EQ(rect.Top, 40);
    EXPECT_EQ(rect.Height(), 20);
    // Row 1 covers y 10 to 39, so 35 falls in it; dividing by any one fixed height wouldn't be
    // enough here.
    EXPECT_EQ(LOWORD(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 35))), 1);
    // Each painted row is where the list says the row is, from whichever row is at the top.
    for (int top : {0, 1}) {
        SendMessage(list, LB_SETTOPINDEX, WPARAM(top), 0);
        Drawn.clear();
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // From row 0 the heights 10 + 30 + 20 fill the 60 pixels exactly. From row 1, 30 + 20
        // leaves 10 pixels, in which the start of row 3 is drawn, so three rows are painted again.
        ASSERT_EQ(Drawn.size(), 3u) << "top " << top;
        EXPECT_EQ(Drawn.front().itemID, UINT(top));
        for (const DRAWITEMSTRUCT& item : Drawn) {
            RECT expected;
            SendMessage(list, LB_GETITEMRECT, item.itemID, reinterpret_cast<LPARAM>(&expected));
            EXPECT_EQ(item.rcItem, expected) << "top " << top << ", row " << item.itemID;
        }
    }
    // Bringing the last item (40 high) into a 60-pixel view scrolls until it fits.
    SendMessage(list, LB_SETCURSEL, 3, 0);
    // Rows 2 and 3 need 20 + 40 = 60 and just fit; starting at row 1 would need 90.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
}

TEST_F(ListBoxTest, KeyboardInputGoesToTheOwnerFirstWhenAsked)
{
    HWND list = MakeList(LBS_WANTKEYBOARDINPUT, {"a", "b", "c", "d"});
    SetFocus(list);
    // The hook reads this variable by reference, so changing it between key presses changes the
    // owner's next reply.
    LRESULT answer = -1;
    // Answers the two keyboard questions when they reach the parent; returning false leaves other
    // messages without an answer from this hook.
    gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (wnd == FParent && (msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM)) {
            result = answer;
            return true;
        }
        return false;
    };
    test_driver::PressKey(VK_DOWN);
    // Nothing was selected before, so the default for Down picks row 0.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "-1: the list does the default";
    answer = -2;
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "-2: the owner handled it";
    answer = 3;
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3) << "an index: go there";
    const std::vector<LoggedMessage> asked = LoggedOf(WM_VKEYTOITEM);
    ASSERT_EQ(asked.size(), 3u);
    // The second press is examined because the first has put the caret on row 0. The low word
    // holds the key and the high word the caret position.
    EXPECT_EQ(LOWORD(asked[1].WParam), VK_DOWN);
    EXPECT_EQ(HIWORD(asked[1].WParam), 0) << "with the caret";
    EXPECT_EQ(reinterpret_cast<HWND>(asked[1].LParam), list);
}

TEST_F(ListBoxTest, TabStopsAreDialogUnitsOfTheListsFont)
{
    // 16 dialog units are four average characters: 32 pixels in the test font.
    HWND list = MakeList(LBS_USETABSTOPS, {"a\tb"});
    const int stops[] = {16};
    EXPECT_TRUE(SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    // The text starts 2 pixels in, the stop is 32 further, and 2 more reach into the letter. At
    // eight pixels a character "a" ends near x 10, so the blank probe below, at x 20, lies between
    // the letter and the stop.
    EXPECT_EQ(test_driver::ReadWindowPixel(list, TPoint{2 + 32 + 2, 10}), text) << "b at the stop";
    EXPECT_NE(test_driver::ReadWindowPixel(list, TPoint{2 + 16 + 2, 10}), text) << "blank before it";
    EXPECT_FALSE(SendMessage(list, LB_SETTABSTOPS, 2, 0)) << "stops promised but not given";
}

TEST_F(ListBoxTest, PaintingAsksTheParentForColours)
{
    HWND list = MakeList(0, {"a"});
    // Forces a paint at once. MakeList emptied the log, so the colour request found below was sent
    // after the list was built.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<LoggedMessage> asked = LoggedOf(WM_CTLCOLORLISTBOX);
    ASSERT_FALSE(asked.empty());
    // The request names the list in its LPARAM, which lets a parent tell its controls apart.
    EXPECT_EQ(reinterpret_cast<HWND>(asked.back().LParam), list);
}

}  // namespace
