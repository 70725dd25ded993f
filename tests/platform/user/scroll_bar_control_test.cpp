/*
 * Checks the scroll bar as a control of its own: how it limits range, page and position, and which
 * WM_HSCROLL or WM_VSCROLL requests it sends its parent for clicks, drags and keys. The bar asks
 * and the parent is expected to move it, so the tests look at requests more than at positions.
 * Each input test sets up the bar, clears the message log, acts, and reads the log back through
 * Requests.
 */
#include "platform/user/scroll_bar_control.h"

#include "platform/user/absent_libraries.h"
#include "platform/user/scroll_bars.h"
#include "standard_controls_test_support.h"

namespace {

class ScrollBarControlTest : public StandardControlTest
{
protected:
    struct Request
    {
        UINT Msg;
        WORD Code;
        // Comes from the high word as a signed 16-bit number, so a negative position survives. The
        // tests expect 0 here for all codes but the thumb's.
        int Pos;
        // Lets a whole list of requests be compared in one EXPECT_EQ.
        bool operator==(const Request&) const = default;
    };

    // The scroll requests the parent received from the bar.
    std::vector<Request> Requests(HWND bar) const
    {
        // Matches the parent, the message and the bar's handle in LParam, so requests from other
        // bars in the shared log are left out.
        std::vector<Request> out;
        for (const LoggedMessage& m : gMessageLog)
            if (m.Wnd == FParent && (m.Msg == WM_HSCROLL || m.Msg == WM_VSCROLL) &&
                reinterpret_cast<HWND>(m.LParam) == bar)
                out.push_back({m.Msg, LOWORD(m.WParam), int(static_cast<short>(HIWORD(m.WParam)))});
        return out;
    }
};

TEST_F(ScrollBarControlTest, ScrollInfoThroughTheControlIsClampedLikeWindowBars)
{
    HWND bar = Make(kScrollBarClassName, SBS_HORZ, Bounds(10, 10, 200, 17));
    struct Case
    {
        UINT Mask;
        int Min, Max;
        UINT Page;
        int Pos;
        int ExpectedPos;
        UINT ExpectedPage;
    };
    // The cases run in order on one bar, each starting from what the last one left, so they cannot
    // be reordered. Fields outside the mask are ignored. With range 0 to 100 and page 10 the last
    // position is 100 - 10 + 1 = 91. A page of 500 is cut to 101, which leaves only position 0.
    // The range 10 to 20 then cuts the page to 11 and lifts the position to 10.
    const Case cases[] = {
        {SIF_RANGE | SIF_POS, 0, 100, 0, 50, 50, 0},
        {SIF_PAGE, 0, 0, 10, 0, 50, 10},
        {SIF_POS, 0, 0, 0, 100, 91, 10},    // no further than max - page + 1
        {SIF_POS, 0, 0, 0, -5, 0, 10},
        {SIF_PAGE, 0, 0, 500, 0, 0, 101},   // the page is at most the range
        {SIF_RANGE, 10, 20, 0, 0, 10, 11},
    };
    for (const Case& c : cases) {
        SCROLLINFO info;
        info.fMask = c.Mask;
        info.nMin = c.Min;
        info.nMax = c.Max;
        info.nPage = c.Page;
        info.nPos = c.Pos;
        // The result is the position after limiting, not the one asked for.
        EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), c.ExpectedPos);
        SCROLLINFO out;
        out.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &out));
        EXPECT_EQ(out.nPos, c.ExpectedPos);
        EXPECT_EQ(out.nPage, c.ExpectedPage);
    }
    // SetScrollPos returns the position before the call, so the new one has to be read separately.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 15, TRUE), 10);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10) << "the page covers the whole range";
    SCROLLINFO noPage;
    noPage.fMask = SIF_PAGE;
    // Without a page the position may go up to the maximum itself, so 15 is accepted below.
    noPage.nPage = 0;
    SetScrollInfo(bar, SB_CTL, &noPage, TRUE);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 15, TRUE), 10);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 15);
    int minPos = -1, maxPos = -1;
    ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &minPos, &maxPos));
    EXPECT_EQ(minPos, 10);
    EXPECT_EQ(maxPos, 20);
    SCROLLINFO none;  // asking for nothing is an error
    none.fMask = 0;
    EXPECT_FALSE(GetScrollInfo(bar, SB_CTL, &none));
}

TEST_F(ScrollBarControlTest, ClicksOnArrowsAndPagesAskTheParentAndRepeatWhileHeld)
{
    HWND bar = Make(kScrollBarClassName, SBS_VERT, Bounds(10, 10, 17, 200));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 50;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    ClearLog();
    struct Case
    {
        int Y;
        WORD Code;
    };
    // Points along a bar 200 pixels high: 5 and 195 hit the arrows, 25 and 180 the track above and
    // below the thumb, which sits near the middle at position 50.
    const Case cases[] = {{5, SB_LINEUP}, {195, SB_LINEDOWN}, {25, SB_PAGEUP}, {180, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        test_driver::Click(test_driver::ScreenPointOf(bar, TPoint{8, c.Y}));
        // One click gives the request and then SB_ENDSCROLL when the button goes up.
        EXPECT_EQ(Requests(bar), (std::vector<Request>{{WM_VSCROLL, c.Code, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}))
            << c.Y;
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50) << "the parent moves the bar, not the bar itself";
        ClearLog();
    }
    // Held down: one request, a pause, then one every repeat interval.
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 195));
    // The message sent above does not move the pointer, so it is placed over the same arrow for
    // the time the button is held.
    test_driver::MoveMouse(test_driver::ScreenPointOf(bar, TPoint{8, 195}));
    test_driver::AdvanceClock(kScrollFirstRepeatDelay + 2 * kScrollRepeatInterval);
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(8, 195));
    const std::vector<Request> held = Requests(bar);
    // One request on the press, one after the first delay, two for the two intervals, and
    // SB_ENDSCROLL on release.
    ASSERT_EQ(held.size(), 5u);
    EXPECT_EQ(held[3].Code, SB_LINEDOWN);
    EXPECT_EQ(held[4].Code, SB_ENDSCROLL);
}

TEST_F(ScrollBarControlTest, DraggingTheThumbTracksThenSetsThePosition)
{
    HWND bar = Make(kScrollBarClassName, SBS_HORZ, Bounds(10, 10, 217, 17));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = 100;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    ClearLog();
    SCROLLBARINFO sbi;
    ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &sbi));
    EXPECT_EQ(sbi.dxyLineButton, 17);
    const int thumbMiddle = (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
    // The way the thumb can travel: the bar's 217 pixels less two 17-pixel arrows and the thumb's
    // own length. Half of it, in the range 0 to 100, is position 50.
    const int track = 217 - 2 * 17 - (sbi.xyThumbBottom - sbi.xyThumbTop);
    test_driver::Drag(test_driver::ScreenPointOf(bar, TPoint{thumbMiddle, 8}),
                      test_driver::ScreenPointOf(bar, TPoint{thumbMiddle + track / 2, 8}));
    const std::vector<Request> requests = Requests(bar);
    // The number of SB_THUMBTRACK requests is left open, so the checks look at the first and the
    // last two entries.
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.front().Code, SB_THUMBTRACK);
    EXPECT_EQ(requests[requests.size() - 2], (Request{WM_HSCROLL, SB_THUMBPOSITION, 50}));
    EXPECT_EQ(requests.back().Code, SB_ENDSCROLL);
}

TEST_F(ScrollBarControlTest, KeysAskForLinesPagesAndEnds)
{
    HWND bar = Make(kScrollBarClassName, SBS_VERT | WS_TABSTOP, Bounds(10, 10, 17, 200));
    // The position is not moved by the parent here, so each key starts from the same place and the
    // requests depend on the key alone.
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    SetFocus(bar);
    ClearLog();
    // In order: one line down, one page up, and the end of the range, each closed by its own
    // SB_ENDSCROLL.
    for (WORD key : {VK_DOWN, VK_PRIOR, VK_END})
        test_driver::PressKey(key);
    EXPECT_EQ(Requests(bar), (std::vector<Request>{{WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0},
                                                   {WM_VSCROLL, SB_PAGEUP, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0},
                                                   {WM_VSCROLL, SB_BOTTOM, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));
    // With nothing to scroll the bar is disabled and asks nothing.
    SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
    // Removes the earlier requests, so that an empty list proves that the disabled bar ignored the
    // key.
    ClearLog();
    test_driver::PressKey(VK_DOWN);
    EXPECT_TRUE(Requests(bar).empty());
}

}  // namespace
