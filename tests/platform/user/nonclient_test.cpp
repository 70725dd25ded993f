/*
 * Drives the frame of top-level windows with simulated mouse and keyboard input, then checks the
 * window rectangle, the logged messages and the pixels on the screen. FramelessAnswer plays the
 * window procedure of a window that draws its own caption; a test installs it in gRecorderAnswer
 * before creating the window, so that the first paint already goes through it. The tests that do
 * not install it use the standard frame. Input posted piece by piece is followed by PumpUntilIdle
 * before a result is read, and gMessageLog is cleared where messages from creating the window
 * would mix with those under test. The expected rectangles and probe points rest on the frame
 * metrics and the 800 x 560 work area, so a change to either shifts them.
 */
#include "window_test_support.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_out.h"
#include "platform/user/cursors.h"
#include "platform/user/program_identity.h"
#include "platform/user/system_metrics.h"

using namespace test_driver;
using NonClient = HeadlessWindowTest;

namespace
{

// A frameless window that draws its own caption: the top 20 pixels of its client area answer
// HTCAPTION, the 8-pixel corner at the bottom right answers HTBOTTOMRIGHT.
constexpr int kOwnCaption = 20;
// The two colours differ, so one pixel tells whether the caption or the body was drawn there.
constexpr COLORREF kCaptionColor = RGB(0, 0, 128);
constexpr COLORREF kBodyColor = RGB(255, 255, 255);

// Returns true for the three messages it answers itself and false for others, leaving result
// untouched then. Only the hit test sets result.
bool FramelessAnswer(HWND wnd, UINT msg, WPARAM, LPARAM lParam, LRESULT& result)
{
    // The point comes in screen coordinates, hence the window rectangle and not the client one.
    // With a frame of {100, 100, 300, 250} the corner starts at (292, 242) and the caption ends
    // above row 120: (297, 247) sizes, (150, 110) moves, (150, 200) is client.
    if (msg == WM_NCHITTEST) {
        RECT frame{};
        GetWindowRect(wnd, &frame);
        const TPoint p = LParamToPoint(lParam);
        if (p.X >= frame.Right - 8 && p.Y >= frame.Bottom - 8)
            result = HTBOTTOMRIGHT;
        else if (p.Y < frame.Top + kOwnCaption)
            result = HTCAPTION;
        else
            result = HTCLIENT;
        return true;
    }
    if (msg == WM_GETMINMAXINFO) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // lParam points to the sender's structure, which is changed in place; the limits not
        // written here stay as they came.
        info->ptMinTrackSize = {150, 120};
        return true;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint takes the update region. Without this pair the window would still count as
        // needing a paint, and WM_PAINT would come again and again.
        HDC dc = BeginPaint(wnd, &paint);
        RECT client{};
        GetClientRect(wnd, &client);
        HBRUSH body = CreateSolidBrush(kBodyColor);
        HBRUSH caption = CreateSolidBrush(kCaptionColor);
        FillRect(dc, &client, body);
        const TRect bar{0, 0, client.Right, kOwnCaption};
        // The body fills the whole client area first, so the caption bar must be drawn after it.
        FillRect(dc, &bar, caption);
        DeleteObject(body);
        DeleteObject(caption);
        EndPaint(wnd, &paint);
        return true;
    }
    return false;
}

}  // namespace

// The pointer travels by (100, 50) and the whole frame with it: {100, 100, 300, 250} becomes {200,
// 150, 400, 300}, its size unchanged.
TEST_F(NonClient, AFramelessWindowMovesByItsOwnCaption)
{
    gRecorderAnswer = &FramelessAnswer;
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 250});
    PumpUntilIdle();
    EXPECT_EQ(ReadPixel({150, 110}), kCaptionColor);
    EXPECT_EQ(ReadPixel({150, 200}), kBodyColor);
    // Drops what creation and the first paint logged, so that the lists below hold the drag alone.
    gMessageLog.clear();
    Drag({150, 110}, {250, 160});
    RECT frame{};
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{200, 150, 400, 300}));
    // Filtering to these four messages checks their order: the press on the caption turns into a
    // system command, the command enters the move loop, and the release leaves it.
    const std::vector<UINT> protocol = LoggedMessages(wnd, {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});
    EXPECT_EQ(MessageNames(protocol),
              MessageNames({WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    ASSERT_FALSE(LoggedOf(WM_SYSCOMMAND).empty());
    // The low four bits of a WM_SYSCOMMAND parameter belong to the system, so they are masked off
    // before the command is compared.
    EXPECT_EQ(LoggedOf(WM_SYSCOMMAND)[0].WParam & 0xFFF0, SC_MOVE);
    EXPECT_FALSE(LoggedOf(WM_MOVING).empty());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ReadPixel({250, 160}), kCaptionColor);  // the picture moved along
    DestroyWindow(wnd);
}

// The press lands 3 pixels inside the corner and that distance is kept: a drag by (50, 30) takes
// the right edge from 300 to 350 and the bottom from 250 to 280, while the top left corner stays.
TEST_F(NonClient, AFramelessWindowResizesByItsCornerWithinItsLimits)
{
    gRecorderAnswer = &FramelessAnswer;
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 250});
    PumpUntilIdle();
    Drag({297, 247}, {347, 277});
    RECT frame{};
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{100, 100, 350, 280}));
    EXPECT_FALSE(LoggedOf(WM_SIZING).empty());
    EXPECT_EQ(LoggedOf(WM_SIZING)[0].WParam, WMSZ_BOTTOMRIGHT);
    // Far below the smallest size the window allows.
    Drag({347, 277}, {150, 150});
    // The drag by (-197, -127) asks for 53 x 53 pixels. The minimum of 150 x 120 from
    // WM_GETMINMAXINFO holds instead, which puts the right edge at 250 and the bottom at 220.
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{100, 100, 250, 220}));
    PumpUntilIdle();
    EXPECT_EQ(ReadPixel({240, 210}), kBodyColor);
    DestroyWindow(wnd);
}

// A press handed on late (by a window the mouse passes through) can start the sizing after its
// release was handled: the loop ends at the first move that finds the button up, instead of
// sizing the window under a pointer with no button held.
TEST_F(NonClient, ASizingWhosePressWasAlreadyReleasedEndsAtTheFirstMove)
{
    gRecorderAnswer = &FramelessAnswer;
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 250});
    PumpUntilIdle();
    // The sizing loop runs inside the SendMessage below, which does not return before the loop
    // ends, so the input for it has to be queued as idle actions beforehand. This first one moves
    // the pointer with no button held.
    test_driver::QueueIdleAction([] { PostNativeMouse(NativeMouseAction::Move, {250, 220}); });
    // Ends the loop in any case, so that a fault shows as a wrong size rather than a hang.
    test_driver::QueueIdleAction([] {
        PostNativeMouse(NativeMouseAction::Press, {250, 220});
        PostNativeMouse(NativeMouseAction::Release, {250, 220});
    });
    // The low bits name the edge to size and lParam the point where the press would have been. Had
    // the loop followed the move to (250, 220), the frame would have shrunk by 47 x 27 pixels.
    SendMessage(wnd, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, MAKELPARAM(297, 247));
    PumpUntilIdle();
    // Drops an action that may still be queued, since the loop can end before it needs the second
    // one.
    test_driver::ClearIdleActions();
    RECT frame{};
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{100, 100, 300, 250}));
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(wnd);
}

TEST_F(NonClient, EscapePutsAMovedWindowBack)
{
    gRecorderAnswer = &FramelessAnswer;
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {100, 100, 300, 250});
    PumpUntilIdle();
    PostNativeMouse(NativeMouseAction::Move, {150, 110});
    PostNativeMouse(NativeMouseAction::Press, {150, 110});
    // Shifts the frame by (50, 90), to {150, 190, 350, 340}, so there is a move for Escape to
    // undo.
    PostNativeMouse(NativeMouseAction::Move, {200, 200});
    PostNativeKey(VK_ESCAPE, true, 27);
    PostNativeKey(VK_ESCAPE, false);
    // The button comes up after Escape has ended the move; this late release must not put the
    // window at the pointer after all.
    PostNativeMouse(NativeMouseAction::Release, {200, 200});
    PumpUntilIdle();
    RECT frame{};
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{100, 100, 300, 250}));
    DestroyWindow(wnd);
}

// "Move" of the window menu starts with no press: the window follows the pointer from where it
// stands, and however far the pointer goes, the click that ends the move leaves the caption on
// the work area (800 x 560 here): 40 pixels of its top stay there, where the user can take it again.
TEST_F(NonClient, AMoveFromTheWindowMenuFollowsThePointerAndKeepsTheCaptionReachable)
{
    // To is where the ending click falls, Expected the frame after it.
    struct Case
    {
        TPoint To;
        TRect Expected;
    };
    // The pointer starts at (300, 300) and the window is 400 x 300. The first case shifts it by
    // (50, 30). The second would put its corner at (970, 949), but it stops at 800 - 40 = 760 and
    // 560 - 40 = 520. The third would go to (-1100, -900); the right edge stops at 40, so the left
    // one is at -360, and the top stops at 0.
    const Case cases[] = {
        {{350, 330}, {150, 130, 550, 430}},
        {{1170, 1149}, {760, 520, 1160, 820}},
        {{-900, -700}, {-360, 0, 40, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.To.X << "," << c.To.Y);
        const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
        PumpUntilIdle();
        // The pointer has to stand here before the command arrives, since the move measures from
        // its position at the start.
        PostNativeMouse(NativeMouseAction::Move, {300, 300});
        PumpUntilIdle();
        // Posted, not sent: a sent command would stay in the move loop before Click could supply
        // the input that ends it.
        PostMessage(wnd, WM_SYSCOMMAND, SC_MOVE, 0);
        Click(c.To);
        RECT frame{};
        GetWindowRect(wnd, &frame);
        EXPECT_EQ(frame, c.Expected);
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(wnd);
    }
}

TEST_F(NonClient, TheStandardFrameAnswersHitTests)
{
    const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    struct Case { TPoint Screen; int Hit; };
    // Right and bottom edges are exclusive, so (499, 399) is the last pixel of the frame and still
    // sizes, while (600, 600) is outside the window.
    const Case cases[] = {
        {{300, 250}, HTCLIENT},  {{300, 110}, HTCAPTION},   {{485, 112}, HTCLOSE},
        {{467, 112}, HTMAXBUTTON}, {{451, 112}, HTMINBUTTON}, {{110, 112}, HTSYSMENU},
        {{101, 250}, HTLEFT},    {{498, 250}, HTRIGHT},     {{300, 101}, HTTOP},
        {{300, 398}, HTBOTTOM},  {{499, 399}, HTBOTTOMRIGHT}, {{100, 100}, HTTOPLEFT},
        {{600, 600}, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(wnd, WM_NCHITTEST, 0, PointToLParam(c.Screen)), c.Hit)
            << c.Screen.X << "," << c.Screen.Y;
    DestroyWindow(wnd);
}

TEST_F(NonClient, TheCaptionShowsTheWindowsIconElseTheProgramsAndNoneOnADialogFrame)
{
    // The program's icon is a green square, the window's own a red one; the middle of the icon's
    // place at the caption's left shows which was drawn, or the caption colour when none was.
    const ProgramIdentity saved = CurrentProgramIdentity();
    ProgramIdentity identity = saved;
    identity.Icons = {ProgramIcon{16, 16, std::vector<std::uint32_t>(256, 0xFF00C000)}};
    SetProgramIdentity(identity);
    // Bitmap pixels hold red in the third byte, unlike a COLORREF, where it is the lowest:
    // 0x00FF0000 here reads back as RGB(0xFF, 0, 0).
    const std::vector<std::uint32_t> red(256, 0x00FF0000);
    HBITMAP colours = CreateBitmap(16, 16, 1, 32, red.data());
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    // TRUE makes an icon, not a cursor. CreateIconIndirect copies both bitmaps, so they stay the
    // test's to delete.
    ICONINFO info{TRUE, 0, 0, mask, colours};
    HICON own = CreateIconIndirect(&info);
    ASSERT_NE(own, nullptr);

    struct Case { const char* Name; DWORD ExStyle; HICON Icon; COLORREF Middle; int Hit; };
    // The last case does have an icon, yet the dialog frame shows none: the probed pixel keeps the
    // caption colour and answers as caption, not as the system menu.
    const Case cases[] = {
        {"no icon of its own", 0, nullptr, RGB(0, 0xC0, 0), HTSYSMENU},
        {"an icon of its own", 0, own, RGB(0xFF, 0, 0), HTSYSMENU},
        {"a dialog frame", WS_EX_DLGMODALFRAME, own, GetSysColor(COLOR_ACTIVECAPTION), HTCAPTION},
    };
    const TPoint middle{110, 112};
    for (const Case& c : cases) {
        const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400}, c.ExStyle);
        // Without a title no letter can fall on the probed pixel.
        SetWindowText(wnd, "");
        if (c.Icon != nullptr)
            SendMessage(wnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.Icon));
        // Moves and sizes nothing; SWP_FRAMECHANGED has the frame worked out and drawn again with
        // the icon now set.
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        PumpUntilIdle();
        EXPECT_EQ(ReadPixel(middle), c.Middle) << c.Name;
        EXPECT_EQ(SendMessage(wnd, WM_NCHITTEST, 0, PointToLParam(middle)), c.Hit) << c.Name;
        DestroyWindow(wnd);
    }
    DestroyIcon(own);
    DeleteObject(colours);
    DeleteObject(mask);
    SetProgramIdentity(saved);
}

TEST_F(NonClient, TheCaptionShowsWhetherTheWindowIsActive)
{
    // The probed pixel (430, 104) lies high in the caption, left of its buttons. The second window
    // starts at x = 600, so it takes the activation without covering that pixel.
    const HWND a = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    PumpUntilIdle();
    EXPECT_EQ(ReadPixel({430, 104}), GetSysColor(COLOR_ACTIVECAPTION));
    const HWND b = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 700, 200});
    PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(ReadPixel({430, 104}), GetSysColor(COLOR_INACTIVECAPTION));
    DestroyWindow(b);
    DestroyWindow(a);
}

TEST_F(NonClient, TheCaptionTextIsBold)
{
    // The caption's ink (pixels off its background), against the same text on a bitmap in the
    // caption font made regular.
    const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    SetWindowText(wnd, "WWWWWWWW");
    PumpUntilIdle();
    // Inside the frame's edges and left of the caption buttons.
    const int top = 100 + GetSystemMetrics(SM_CYFRAME);
    int captionInk = 0;
    // Scans the caption strip one pixel inside its edges; x ends at 400, short of the buttons.
    for (int y = top + 1; y < top + GetSystemMetrics(SM_CYCAPTION) - 1; ++y)
        for (int x = 100 + GetSystemMetrics(SM_CXFRAME) + 1; x < 400; ++x)
            captionInk += ReadPixel({x, y}) != GetSysColor(COLOR_ACTIVECAPTION) ? 1 : 0;

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one made from
    // it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 40);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    NONCLIENTMETRICS metrics;
    // The size must be filled in before the call, which uses it to tell the layout of the
    // structure.
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    LOGFONT regular = metrics.lfCaptionFont;
    // Face and height stay those of the caption font, so the reference differs in weight.
    regular.lfWeight = FW_NORMAL;
    HFONT font = CreateFontIndirect(&regular);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const TRect all{0, 0, 300, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 2, 2, "WWWWWWWW", 8);
    int plainInk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            plainInk += GetPixel(dc, x, y) != RGB(0, 0, 0) ? 1 : 0;
    // A font or bitmap must be selected out of the DC before it is deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // Asks for over a tenth more ink: if the regular text has 1000 pixels, the caption needs at
    // least 1101.
    EXPECT_GT(captionInk, plainInk * 11 / 10) << "caption " << captionInk << ", plain " << plainInk;
    DestroyWindow(wnd);
}

TEST_F(NonClient, TheCloseButtonAndAltF4CloseTheWindow)
{
    const HWND a = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    PumpUntilIdle();
    gMessageLog.clear();
    // The click leads through SC_CLOSE to a single WM_CLOSE, and the window is gone when Click
    // returns; the log outlives it and can still be read.
    Click({485, 112});
    EXPECT_FALSE(IsWindow(a));
    ASSERT_FALSE(LoggedOf(WM_SYSCOMMAND).empty());
    EXPECT_EQ(LoggedOf(WM_SYSCOMMAND)[0].WParam, SC_CLOSE);
    EXPECT_EQ(LoggedOf(WM_CLOSE).size(), 1u);

    const HWND b = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    PumpUntilIdle();
    PressKey(VK_F4, kAlt);
    EXPECT_FALSE(IsWindow(b));

    // Pressing the button and leaving it before the release does nothing.
    const HWND c = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    PumpUntilIdle();
    PostNativeMouse(NativeMouseAction::Move, {485, 112});
    PostNativeMouse(NativeMouseAction::Press, {485, 112});
    // The release falls on the client area, so the press on the close button is given up and no
    // close follows.
    PostNativeMouse(NativeMouseAction::Move, {300, 250});
    PostNativeMouse(NativeMouseAction::Release, {300, 250});
    PumpUntilIdle();
    EXPECT_TRUE(IsWindow(c));
    DestroyWindow(c);
}

TEST_F(NonClient, MaximisingFillsTheWorkAreaAndRestoringReturns)
{
    const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    gMessageLog.clear();
    ShowWindow(wnd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(wnd));
    RECT frame{};
    GetWindowRect(wnd, &frame);
    // The work area is 800 x 560; the sizing frame lies just outside it.
    EXPECT_EQ(frame, (TRect{-4, -4, 804, 564}));
    ASSERT_FALSE(LoggedOf(WM_SIZE).empty());
    EXPECT_EQ(LoggedOf(WM_SIZE).back().WParam, SIZE_MAXIMIZED);
    WINDOWPLACEMENT placement;
    // The placement keeps the normal rectangle while the window is maximised, which is what
    // SW_RESTORE returns to below.
    GetWindowPlacement(wnd, &placement);
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.rcNormalPosition, (TRect{100, 100, 500, 400}));
    gMessageLog.clear();
    ShowWindow(wnd, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(wnd));
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{100, 100, 500, 400}));
    EXPECT_EQ(LoggedOf(WM_SIZE).back().WParam, SIZE_RESTORED);
    ShowWindow(wnd, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(wnd));
    EXPECT_EQ(LoggedOf(WM_SIZE).back().WParam, SIZE_MINIMIZED);
    DestroyWindow(wnd);
}

// Restoring a minimised window brings back the state it was minimised from: the restore command
// the desktop's icon sends, and a placement that says which.
TEST_F(NonClient, RestoringAMinimisedWindowBringsBackTheStateItLeft)
{
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "minimised from maximised" : "minimised from normal");
        const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
        if (maximised)
            ShowWindow(wnd, SW_SHOWMAXIMIZED);
        // Minimising must remember whether the window was maximised; WPF_RESTORETOMAXIMIZED
        // reports that, while the normal rectangle stays the same in both cases.
        ShowWindow(wnd, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(wnd));
        WINDOWPLACEMENT placement;
        GetWindowPlacement(wnd, &placement);
        EXPECT_EQ((placement.flags & WPF_RESTORETOMAXIMIZED) != 0, maximised);
        EXPECT_EQ(placement.rcNormalPosition, (TRect{100, 100, 500, 400}));

        gMessageLog.clear();
        SendMessage(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_FALSE(IsIconic(wnd));
        // IsZoomed returns a BOOL, turned into a bool to compare with the loop's flag.
        EXPECT_EQ(bool(IsZoomed(wnd)), maximised);
        RECT frame{};
        GetWindowRect(wnd, &frame);
        EXPECT_EQ(frame, (maximised ? TRect{-4, -4, 804, 564} : TRect{100, 100, 500, 400}));
        ASSERT_FALSE(LoggedOf(WM_SIZE).empty());
        EXPECT_EQ(LoggedOf(WM_SIZE).back().WParam, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED);

        // Restoring the maximised window from there goes to its normal rectangle.
        ShowWindow(wnd, SW_RESTORE);
        GetWindowRect(wnd, &frame);
        EXPECT_EQ(frame, (TRect{100, 100, 500, 400}));
        EXPECT_FALSE(IsZoomed(wnd));
        DestroyWindow(wnd);
    }

    // A saved minimised placement carries the flag; a normal placement ends normal.
    const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    WINDOWPLACEMENT placement{};
    placement.showCmd = SW_SHOWMINIMIZED;
    placement.flags = WPF_RESTORETOMAXIMIZED;
    placement.rcNormalPosition = {100, 100, 500, 400};
    ASSERT_TRUE(SetWindowPlacement(wnd, &placement));
    ASSERT_TRUE(IsIconic(wnd));
    ShowWindow(wnd, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(wnd));
    ShowWindow(wnd, SW_MINIMIZE);
    // The window was last minimised from maximised, so this placement has to override the
    // remembered state and not merely restore.
    placement.showCmd = SW_SHOWNORMAL;
    placement.flags = 0;
    ASSERT_TRUE(SetWindowPlacement(wnd, &placement));
    EXPECT_FALSE(IsIconic(wnd));
    EXPECT_FALSE(IsZoomed(wnd));
    DestroyWindow(wnd);
}

TEST_F(NonClient, RestoringAPlacementKeepsTheWindowOnTheScreen)
{
    // Created hidden, so that its being visible at the end is the work of SetWindowPlacement.
    const HWND wnd = CreateTopLevel(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    WINDOWPLACEMENT placement;
    placement.showCmd = SW_SHOWNORMAL;
    // The 300 x 200 rectangle lies wholly off the 800 x 560 work area. It keeps its size and is
    // pushed back to the bottom right: 800 - 300 = 500 and 560 - 200 = 360.
    placement.rcNormalPosition = {1500, 900, 1800, 1100};  // saved on a larger screen
    ASSERT_TRUE(SetWindowPlacement(wnd, &placement));
    RECT frame{};
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{500, 360, 800, 560}));
    EXPECT_TRUE(IsWindowVisible(wnd));
    DestroyWindow(wnd);
}

TEST_F(NonClient, AFrameDCClipsToAScreenRegionAndTakesItOver)
{
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_BORDER | WS_VISIBLE, {100, 100, 200, 200});
    PumpUntilIdle();
    const COLORREF before = ReadPixel({150, 101});
    HRGN region = CreateRectRgn(100, 100, 120, 120);  // screen coordinates
    // DCX_WINDOW puts the origin at the window's corner, while the region stays in screen
    // coordinates. The fill covers the whole window, but just the square from 100 to 120 turns
    // red. The DC takes the region over, so the test must not delete it.
    HDC dc = GetDCEx(wnd, region, DCX_WINDOW | DCX_INTERSECTRGN);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    const TRect all{0, 0, 100, 100};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(wnd, dc);
    EXPECT_EQ(ReadPixel({101, 101}), RGB(255, 0, 0));
    EXPECT_EQ(ReadPixel({150, 101}), before);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), RGN_ERROR);  // deleted with the DC's use of it
    DestroyWindow(wnd);
}
