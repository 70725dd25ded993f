/*
 * Exercises window scroll bars in a headless window system: their numbers, their place in the
 * frame, mouse tracking and drawing. The fixture makes a 200-by-200 popup with a vertical bar and
 * records each scroll message before passing it to an optional per-test reaction. Tracking is a
 * blocking call, so a test queues its mouse moves and clock steps beforehand, and the idle handler
 * feeds them in one at a time whenever the loop would wait. A script therefore has to be in place
 * before tracking starts, and its last step releases the button so that the call can return.
 * Expected pixels follow from 17-pixel arrow buttons, which leave a track of 166 pixels.
 */
#include "platform/user/scroll_bars.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/sync.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/system_metrics.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {
struct ScrollRequest
{
    WORD Code;
    int Position; // high word of wParam
    int TrackPos; // what GetScrollInfo(SIF_TRACKPOS) said at that moment
};

// Holds the window, the log of its scroll requests and the pending script steps. The installed
// handlers capture this object, so they must be gone before it is destroyed.
class ScrollBarsTest : public HeadlessServicesTest
{
protected:
    void SetUp() override
    {
        HeadlessServicesTest::SetUp();
        FWindow = CreateTestWindow(WS_POPUP | WS_VSCROLL, Rect(100, 100, 300, 300));
        ASSERT_NE(FWindow, nullptr);
        // Creation messages are drained before the handler goes in, so it sees only what the test
        // causes.
        Pump();
        Handler() = [this](HWND wnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
                SCROLLINFO info;
                // The track position is read while the message is being handled, because during a
                // drag it differs from the stored position and falls back to it afterwards.
                info.fMask = SIF_TRACKPOS;
                GetScrollInfo(wnd, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, &info);
                // The cast through SHORT keeps the sign of the 16-bit position: 0xFFFF is recorded
                // as -1, not 65535.
                FRequests.push_back({LOWORD(wParam), SHORT(HIWORD(wParam)), info.nTrackPos});
                // The request is logged before the test reacts to it, so a reaction that changes
                // the position cannot alter the recorded values.
                if (FOnScroll)
                    FOnScroll(LOWORD(wParam), SHORT(HIWORD(wParam)));
                return 0;
            }
            // Every other message goes on to DefWindowProc, which does the sizing, painting and
            // hit testing these tests depend on.
            return std::nullopt;
        };
    }
    void TearDown() override
    {
        // The idle handler captures this fixture, so it is removed first; the window then has to
        // go while the window system is still running.
        SetHeadlessIdleHandler(nullptr);
        DestroyWindow(FWindow);
        HeadlessServicesTest::TearDown();
    }

    // Sets range, page and position in one call, so they are judged together and not against
    // leftovers of the previous setting. Pass SIF_DISABLENOSCROLL in extraMask to keep a bar with
    // nothing to scroll visible but disabled.
    void SetInfo(int minPos, int maxPos, UINT page, int pos, UINT extraMask = 0)
    {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extraMask;
        info.nMin = minPos;
        info.nMax = maxPos;
        info.nPage = page;
        info.nPos = pos;
        SetScrollInfo(FWindow, SB_VERT, &info, TRUE);
    }

    SCROLLINFO Info()
    {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(GetScrollInfo(FWindow, SB_VERT, &info));
        return info;
    }

    SCROLLBARINFO BarInfo(LONG object = OBJID_VSCROLL)
    {
        SCROLLBARINFO info;
        EXPECT_TRUE(GetScrollBarInfo(FWindow, object, &info));
        return info;
    }

    // Steps a modal loop takes when it would wait: each runs once, in order.
    void Script(std::initializer_list<std::function<void()>> steps)
    {
        FSteps.assign(steps.begin(), steps.end());
        SetHeadlessIdleHandler([this] {
            if (FSteps.empty())
                return false;
            // The step is copied and removed before it runs, so a wait nested inside it would go
            // on to the next step instead of repeating this one.
            auto step = FSteps.front();
            FSteps.pop_front();
            step();
            return true;
        });
    }

    std::vector<WORD> Codes() const
    {
        std::vector<WORD> codes;
        for (const ScrollRequest& r : FRequests)
            codes.push_back(r.Code);
        return codes;
    }

    HWND FWindow = nullptr;
    std::vector<ScrollRequest> FRequests;
    std::function<void(WORD, int)> FOnScroll;
    std::deque<std::function<void()>> FSteps;
};
} // namespace

TEST_F(ScrollBarsTest, PageAndPositionAreKeptWithinTheRange)
{
    // One setting and the values that must be read back. The position is held to Min..Max - Page +
    // 1, or to Min..Max when the page is 0.
    struct Case
    {
        int Min, Max;
        UINT Page;
        int Pos;
        UINT ExpectedPage;
        int ExpectedPos;
    };
    // In the case -50..50 with page 20 the last position is 50 - 20 + 1 = 31, so 40 becomes 31.
    // The last case puts the range close to the largest int, where careless arithmetic on its ends
    // would overflow.
    const Case cases[] = {
        {0, 100, 10, 50, 10, 50},
        {0, 100, 10, 95, 10, 91}, // the last page starts at max - page + 1
        {0, 100, 10, -5, 10, 0},
        {0, 100, 0, 100, 0, 100},  // no page: the position may reach max
        {0, 100, 500, 30, 101, 0}, // a page larger than the range shrinks to it
        {-50, 50, 20, 40, 20, 31},
        {10, 10, 1, 3, 1, 10},
        {0, 0x7FFFFFFE, 1000, 0x7FFFFFFE, 1000, 0x7FFFFFFE - 999},
    };
    for (const Case& c : cases) {
        // A page covering the whole range, as in the 500 case, would otherwise hide the bar and
        // change the window for the cases after it.
        SetInfo(c.Min, c.Max, c.Page, c.Pos, SIF_DISABLENOSCROLL);
        const SCROLLINFO info = Info();
        EXPECT_EQ(info.nMin, c.Min);
        EXPECT_EQ(info.nMax, c.Max);
        EXPECT_EQ(info.nPage, c.ExpectedPage) << "page " << c.Page << " in " << c.Min << ".." << c.Max;
        EXPECT_EQ(info.nPos, c.ExpectedPos) << "pos " << c.Pos << " in " << c.Min << ".." << c.Max;
        EXPECT_EQ(info.nTrackPos, c.ExpectedPos);
    }
    // The position alone is clamped against the range and page already set.
    SetInfo(0, 100, 10, 0);
    // The return value is the previous position, 0; the 200 asked for ends at 100 - 10 + 1 = 91.
    EXPECT_EQ(SetScrollPos(FWindow, SB_VERT, 200, TRUE), 0);
    EXPECT_EQ(GetScrollPos(FWindow, SB_VERT), 91);
    int minPos = -1, maxPos = -1;
    // The page of 10 survives a change of range alone, so the position 91 is pulled back to 50 -
    // 10 + 1 = 41.
    EXPECT_TRUE(SetScrollRange(FWindow, SB_VERT, 0, 50, TRUE));
    EXPECT_TRUE(GetScrollRange(FWindow, SB_VERT, &minPos, &maxPos));
    EXPECT_EQ(minPos, 0);
    EXPECT_EQ(maxPos, 50);
    EXPECT_EQ(GetScrollPos(FWindow, SB_VERT), 41);
}

TEST_F(ScrollBarsTest, ABarWithNothingToScrollHidesOrIsDisabled)
{
    TRect client{};
    GetClientRect(FWindow, &client);
    EXPECT_EQ(client.Width(), 200 - 17);

    // A range of 0..99 has 100 positions, exactly one page. Without SIF_DISABLENOSCROLL the bar is
    // removed: the style bit is cleared and its 17 pixels go back to the client area.
    SetInfo(0, 99, 100, 0); // the page shows everything
    EXPECT_EQ(GetWindowLong(FWindow, GWL_STYLE) & WS_VSCROLL, 0);
    GetClientRect(FWindow, &client);
    EXPECT_EQ(client.Width(), 200);
    EXPECT_EQ(BarInfo().rgstate[0], STATE_SYSTEM_INVISIBLE);

    // With 200 positions and a page of 100 there is something to scroll again, so the same call
    // brings the bar back without ShowScrollBar.
    SetInfo(0, 199, 100, 0);
    EXPECT_NE(GetWindowLong(FWindow, GWL_STYLE) & WS_VSCROLL, 0);
    GetClientRect(FWindow, &client);
    EXPECT_EQ(client.Width(), 200 - 17);
    EXPECT_EQ(BarInfo().rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);

    SetInfo(0, 99, 100, 0, SIF_DISABLENOSCROLL);
    EXPECT_NE(GetWindowLong(FWindow, GWL_STYLE) & WS_VSCROLL, 0);
    // The state array runs along the bar: 0 is the whole bar, 1 the top arrow, 3 the thumb and 5
    // the bottom arrow.
    const SCROLLBARINFO disabled = BarInfo();
    EXPECT_EQ(disabled.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(disabled.rgstate[1] & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(disabled.rgstate[3], STATE_SYSTEM_INVISIBLE) << "no thumb on a disabled bar";

    EXPECT_TRUE(ShowScrollBar(FWindow, SB_BOTH, FALSE));
    EXPECT_EQ(GetWindowLong(FWindow, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
    // Showing the horizontal bar alone takes 17 pixels from the height and leaves the full width,
    // since the vertical one was hidden just before.
    EXPECT_TRUE(ShowScrollBar(FWindow, SB_HORZ, TRUE));
    GetClientRect(FWindow, &client);
    EXPECT_EQ(client, Rect(0, 0, 200, 200 - 17));
}

TEST_F(ScrollBarsTest, BarInfoDescribesWhereThePartsLie)
{
    SetInfo(0, 99, 25, 25);
    const SCROLLBARINFO info = BarInfo();
    // The size is 4 bytes for cbSize, 16 for the rectangle, 12 for three ints, 4 reserved and 24
    // for six states: 60. A caller that announces another size, such as the 56 below, is refused.
    EXPECT_EQ(info.cbSize, 60u);
    // The rectangle is in screen coordinates, while the thumb's top and bottom count from the
    // start of the bar.
    EXPECT_EQ(info.rcScrollBar, Rect(100 + 200 - 17, 100, 300, 300));
    EXPECT_EQ(info.dxyLineButton, 17);
    // Track 200 - 34 = 166 pixels; a quarter page is 41 of them, and position 25 of the 75 steps
    // puts the thumb a third of the way along the remaining 125.
    EXPECT_EQ(info.xyThumbBottom - info.xyThumbTop, 41);
    EXPECT_EQ(info.xyThumbTop, 17 + 125 / 3);
    EXPECT_EQ(info.rgstate[0], 0u);
    EXPECT_EQ(info.rgstate[3], 0u);

    // Asking about a bar the window lacks still succeeds; the answer is the invisible state.
    SCROLLBARINFO horizontal = BarInfo(OBJID_HSCROLL);
    EXPECT_EQ(horizontal.rgstate[0], STATE_SYSTEM_INVISIBLE);
    SCROLLBARINFO wrongSize;
    wrongSize.cbSize = 56;
    EXPECT_FALSE(GetScrollBarInfo(FWindow, OBJID_VSCROLL, &wrongSize));
}

TEST_F(ScrollBarsTest, NonClientHooksPlaceAndFindTheBars)
{
    HWND both = CreateTestWindow(WS_POPUP | WS_VSCROLL | WS_HSCROLL, Rect(0, 0, 150, 80));
    TRect client{};
    GetClientRect(both, &client);
    EXPECT_EQ(client, Rect(0, 0, 150 - 17, 80 - 17));
    struct Case
    {
        TPoint Screen;
        int Expected;
    };
    // The window sits at the screen origin, so screen and window coordinates agree. The vertical
    // bar covers x from 133 and y up to 63: x = 133 hits it, x = 132 is still client area, and
    // (140, 70) lies in the corner that belongs to neither bar.
    const Case cases[] = {
        {{140, 10}, HTVSCROLL}, {{10, 70}, HTHSCROLL}, {{140, 70}, HTNOWHERE},
        {{10, 10}, HTNOWHERE},  {{133, 0}, HTVSCROLL}, {{132, 0}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestScrollBars(both, c.Screen), c.Expected) << c.Screen.X << "," << c.Screen.Y;
    // The horizontal bar ends at x = 133, short of the corner, because the vertical bar is present
    // too.
    TRect bar{};
    ASSERT_TRUE(GetScrollBarRect(both, SB_HORZ, bar));
    EXPECT_EQ(bar, Rect(0, 63, 133, 80));
    DestroyWindow(both);
}

TEST_F(ScrollBarsTest, DraggingTheThumbTracksThenSetsThePositionThenEnds)
{
    // A range of 100 positions with a page of 10 leaves positions 0 to 90, and the thumb is 166 *
    // 10 / 100 = 16 pixels long.
    SetInfo(0, 99, 10, 0);
    const SCROLLBARINFO info = BarInfo();
    // Five pixels below the thumb's top is well inside its 16 pixels, so the press takes hold of
    // the thumb and not of the track beside it.
    const TPoint grab{info.rcScrollBar.Left + 8, info.rcScrollBar.Top + info.xyThumbTop + 5};
    // The position is stored only at the end of the drag. Until then it stays 0, so a track
    // position that follows the pointer must come from the tracking itself.
    FOnScroll = [this](WORD code, int pos) {
        if (code == SB_THUMBPOSITION)
            SetScrollPos(FWindow, SB_VERT, pos, TRUE);
    };
    Script({
        [&] {
            PostNativeMouse(NativeMouseAction::Move, {grab.X, grab.Y + 30});
        },
        [&] {
            PostNativeMouse(NativeMouseAction::Move, {grab.X, grab.Y + 60});
        },
        [&] {
            PostNativeMouse(NativeMouseAction::Move, {grab.X, grab.Y + 60});
        }, // no change: no message
        [&] {
            PostNativeMouse(NativeMouseAction::Release, {grab.X, grab.Y + 60});
        },
    });
    // Blocks until the scripted release. The moves of 30 and 60 pixels along a travel of 150 stand
    // for roughly positions 18 and 36.
    TrackWindowScrollBar(FWindow, HTVSCROLL, grab);

    ASSERT_EQ(Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    // The thumb is a tenth of the 166-pixel track; it travels 150 pixels over 90 positions.
    EXPECT_GT(FRequests[0].Position, 0);
    EXPECT_GT(FRequests[1].Position, FRequests[0].Position);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(FRequests[i].TrackPos, FRequests[i].Position) << "track position during the drag";
    EXPECT_EQ(FRequests[2].Position, FRequests[1].Position);
    EXPECT_EQ(GetScrollPos(FWindow, SB_VERT), FRequests[1].Position);
    EXPECT_EQ(Info().nTrackPos, FRequests[1].Position) << "after the drag the track position is the position";
    // Tracking must give the mouse capture back, or later input would still go to this window.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarsTest, HoldingAnArrowRepeatsOnTheClock)
{
    SetInfo(0, 99, 10, 0);
    const SCROLLBARINFO info = BarInfo();
    const TPoint downArrow{info.rcScrollBar.Left + 8, info.rcScrollBar.Bottom - 5};
    // The press sends the first line message at once. One tick short of the first delay adds
    // nothing, the missing tick brings the second and a full interval the third. The steps move
    // the clock directly, because the fixture's Advance would also pump the queue in the middle of
    // the tracking loop.
    Script({
        [] { HeadlessClock()->Advance(kScrollFirstRepeatDelay - 1); },
        [] { HeadlessClock()->Advance(1); },
        [] { HeadlessClock()->Advance(kScrollRepeatInterval); },
        [&] { PostNativeMouse(NativeMouseAction::Release, downArrow); },
    });
    TrackWindowScrollBar(FWindow, HTVSCROLL, downArrow);
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarsTest, PagingStopsWhenTheThumbReachesThePointer)
{
    SetInfo(0, 99, 10, 0);
    // Paging stops only because the window really moves its thumb; without this reaction the thumb
    // would never reach the pointer.
    FOnScroll = [this](WORD code, int) {
        if (code == SB_PAGEDOWN)
            SetScrollPos(FWindow, SB_VERT, GetScrollPos(FWindow, SB_VERT) + 10, TRUE);
    };
    const SCROLLBARINFO info = BarInfo();
    // Just below the thumb: one page moves the thumb over the pointer.
    const TPoint below{info.rcScrollBar.Left + 8, info.rcScrollBar.Top + info.xyThumbBottom + 3};
    Script({
        [] { HeadlessClock()->Advance(kScrollFirstRepeatDelay); },
        [] { HeadlessClock()->Advance(kScrollRepeatInterval); },
        [&] { PostNativeMouse(NativeMouseAction::Release, below); },
    });
    TrackWindowScrollBar(FWindow, HTVSCROLL, below);
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarsTest, DisabledArrowsSendNothing)
{
    SetInfo(0, 99, 10, 0);
    EXPECT_TRUE(EnableScrollBar(FWindow, SB_VERT, ESB_DISABLE_DOWN));
    EXPECT_FALSE(EnableScrollBar(FWindow, SB_VERT, ESB_DISABLE_DOWN)) << "no change";
    const SCROLLBARINFO info = BarInfo();
    EXPECT_EQ(info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE, 0u);
    // No script is set, so this call has to return on its own. Not even SB_ENDSCROLL is sent,
    // since no scrolling began.
    TrackWindowScrollBar(FWindow, HTVSCROLL, {info.rcScrollBar.Left + 8, info.rcScrollBar.Bottom - 5});
    EXPECT_TRUE(FRequests.empty());
    EXPECT_TRUE(EnableScrollBar(FWindow, SB_VERT, ESB_ENABLE_BOTH));
}

TEST_F(ScrollBarsTest, APressOnTheBarThroughTheInputDoorRunsTheSameTracking)
{
    SetInfo(0, 99, 10, 0);
    const SCROLLBARINFO info = BarInfo();
    const TPoint grab{info.rcScrollBar.Left + 8, info.rcScrollBar.Top + info.xyThumbTop + 5};
    // The script must be ready before the press, because the tracking loop runs inside the Pump
    // call below.
    Script({
        [&] {
            PostNativeMouse(NativeMouseAction::Move, {grab.X, grab.Y + 150});
        }, // to the end
        [&] {
            PostNativeMouse(NativeMouseAction::Release, {grab.X, grab.Y + 150});
        },
    });
    PostNativeMouse(NativeMouseAction::Move, grab);
    PostNativeMouse(NativeMouseAction::Press, grab);
    Pump();
    ASSERT_EQ(Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(FRequests[0].Position, 90) << "the thumb pulled past the end stops at the last position";
    EXPECT_EQ(FRequests[1].Position, 90);
    // The fixture's handler only records here, so the stored position stays 0 although the
    // messages reported 90.
    EXPECT_EQ(GetScrollPos(FWindow, SB_VERT), 0) << "the window decides whether to move";
}

TEST_F(ScrollBarsTest, BarsAreDrawnInTheNonClientArea)
{
    SetInfo(0, 99, 50, 0);
    // RDW_UPDATENOW draws the frame before the call returns, so the pixels can be read without
    // pumping the queue.
    RedrawWindow(FWindow, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    const SCROLLBARINFO info = BarInfo();
    HDC dc = GetWindowDC(FWindow);
    // The window DC starts at the window's corner, and the borderless popup has its bar at x = 183
    // to 200, so 191 is near the bar's middle.
    const int x = 200 - 17 + 8;
    // With half the range as its page, the thumb is 83 pixels long and covers 17 to 100. Its
    // middle is at 58, and the track is sampled at 110, above the bottom arrow at 183.
    const int thumbMiddle = (info.xyThumbTop + info.xyThumbBottom) / 2;
    EXPECT_EQ(GetPixel(dc, x, thumbMiddle), GetSysColor(COLOR_3DFACE));
    const int track = info.xyThumbBottom + 10;
    EXPECT_NE(GetPixel(dc, x, track), GetPixel(dc, x + 1, track)) << "the track is a checkerboard";
    // The arrow glyph is drawn in the button text colour somewhere in the top button.
    bool hasGlyph = false;
    for (int y = 0; y < 17; ++y)
        for (int gx = 200 - 17; gx < 200; ++gx)
            hasGlyph = hasGlyph || GetPixel(dc, gx, y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_TRUE(hasGlyph);
    ReleaseDC(FWindow, dc);
}

// The bar follows each change of its numbers, and the frame is drawn at the start of a paint: the
// screen gets all of it in one present with the window's picture, or, when no paint follows, once
// the queue runs dry.
TEST_F(ScrollBarsTest, RedrawsOfTheBarReachTheScreenInOnePresent)
{
    // The window paints its client area, as the grids whose bars these are do.
    Handler() = [scrolls = Handler()](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // The capture copied the fixture's handler before the assignment replaced it, so scroll
        // messages are still recorded as before.
        if (msg != WM_PAINT)
            return scrolls(wnd, msg, wParam, lParam);
        // BeginPaint clears the update region; without it Pump would keep receiving WM_PAINT until
        // its guard count ran out.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(wnd, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
        EndPaint(wnd, &paint);
        return 0;
    };
    SetInfo(0, 99, 10, 0);
    // The drawing caused by the setup is presented here, so it does not count towards the first
    // case.
    Pump();
    TRect bar = BarInfo().rcScrollBar;
    // Turns the bar's screen rectangle into window coordinates by taking off the window's origin
    // (100, 100), giving 183, 0, 200, 200.
    OffsetRect(bar, -100, -100);
    const TRect whole{0, 0, 200, 200};
    struct Case
    {
        const char* What;
        std::function<void()> Change;
        TRect Covered;
    };
    // The cases run in this order on the same window: the first leaves the position at 20, so the
    // second really changes it by going to 50.
    const Case cases[] = {
        {"twenty positions, then a paint of the frame and the client area",
         [&] {
             for (int pos = 1; pos <= 20; ++pos)
                 SetScrollPos(FWindow, SB_VERT, pos, TRUE);
             RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
         },
         whole},
        {"a position that no paint follows", [&] { SetScrollPos(FWindow, SB_VERT, 50, TRUE); }, bar},
    };
    for (const Case& c : cases) {
        ResetHeadlessPresentLog();
        c.Change();
        Pump();
        EXPECT_EQ(HeadlessPresentCount(FWindow), 1) << c.What;
        // The union equals the presented area only when the expected rectangle lies inside it, so
        // a larger present also passes.
        TRect covering;
        UnionRect(covering, HeadlessPresentedArea(FWindow), c.Covered);
        EXPECT_EQ(covering, HeadlessPresentedArea(FWindow)) << c.What;
    }
}
