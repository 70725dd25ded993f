/*
 * Sets up and tears down a headless window system around each test and supplies windows that
 * record what they receive. A message goes to RecorderProc, which appends it to the global log,
 * offers it to gRecorderAnswer and otherwise lets DefWindowProc answer. The filter functions then
 * read that log, and the name functions turn message numbers into text for comparison. Log and
 * answer are inline globals shared by the whole test program, so the fixture resets both around
 * each test.
 */
#pragma once

#include "platform/rtl/sync.h"
#include "platform/rtl/system_info.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/timers.h"
#include "platform/user/window_api.h"
#include "platform/user/window_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A headless window system per test, and a window class that records what it receives.

struct LoggedMessage
{
    // The parameters are kept as raw values. A pointer in LParam may be dead once the message has
    // been handled, so read such data in gRecorderAnswer and not from the log.
    HWND Wnd = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

// How a Recorder window answers a message; false falls through to DefWindowProc.
using RecorderAnswer = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

// Messages recorded by windows of the Recorder classes, in arrival order.
inline std::vector<LoggedMessage> gMessageLog;
inline RecorderAnswer gRecorderAnswer;

inline constexpr const char* kRecorderClass = "Recorder";
inline constexpr const char* kRecorderDoubleClickClass = "RecorderDbl";
inline constexpr const char* kRecorderRedrawClass = "RecorderRedraw";

// Logs before answering, so messages that DefWindowProc sends while handling this one land after
// it in the log. The result variable counts just when gRecorderAnswer returns true; an empty
// function is skipped.
inline LRESULT RecorderProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    gMessageLog.push_back({wnd, msg, wParam, lParam});
    LRESULT result = 0;
    if (gRecorderAnswer && gRecorderAnswer(wnd, msg, wParam, lParam, result))
        return result;
    return DefWindowProc(wnd, msg, wParam, lParam);
}

// The log reduced to one window (nullptr: all) and, when given, to the messages named.
inline std::vector<UINT> LoggedMessages(HWND wnd, std::initializer_list<UINT> only = {})
{
    std::vector<UINT> out;
    for (const LoggedMessage& m : gMessageLog) {
        if (wnd && m.Wnd != wnd)
            continue;
        // An empty list names no messages and so filters nothing out.
        if (only.size() && std::find(only.begin(), only.end(), m.Msg) == only.end())
            continue;
        out.push_back(m.Msg);
    }
    return out;
}

// Keeps whole records from all windows, for tests that need a count or the parameters.
inline std::vector<LoggedMessage> LoggedOf(UINT msg)
{
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : gMessageLog)
        if (m.Msg == msg)
            out.push_back(m);
    return out;
}

// Looks the number up in the table and falls back to upper-case hexadecimal: WM_USER, which isn't
// listed, comes out as 0x400.
inline std::string MessageName(UINT msg)
{
    struct Name { UINT Msg; const char* Text; };
    static constexpr Name kNames[] = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
        {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_TIMER, "WM_TIMER"},
        {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_SIZING, "WM_SIZING"}, {WM_MOVING, "WM_MOVING"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"}, {WM_STYLECHANGED, "WM_STYLECHANGED"},
    };
    for (const Name& n : kNames)
        if (n.Msg == msg)
            return n.Text;
    return "0x" + [&] {
        char buffer[16];
        std::snprintf(buffer, sizeof(buffer), "%X", msg);
        return std::string(buffer);
    }();
}

// Joins the names with single spaces, so a failed comparison prints two readable sequences. An
// empty list gives an empty string.
inline std::string MessageNames(const std::vector<UINT>& messages)
{
    std::string out;
    for (UINT m : messages)
        out += (out.empty() ? "" : " ") + MessageName(m);
    return out;
}

class HeadlessWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessConfig config;
        config.ScreenWidth = 800;
        config.ScreenHeight = 600;
        config.WorkAreaBottomStrip = 40;
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
        // The name tests in the loop compare pointers, not text. They hold because the loop runs
        // over the very constants they are compared with.
        for (const char* name : {kRecorderClass, kRecorderDoubleClickClass, kRecorderRedrawClass}) {
            WNDCLASS wc;
            wc.lpfnWndProc = &RecorderProc;
            wc.lpszClassName = name;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(16));  // COLOR_BTNFACE + 1
            if (name == kRecorderDoubleClickClass)
                wc.style = CS_DBLCLKS;
            if (name == kRecorderRedrawClass)
                wc.style = CS_HREDRAW | CS_VREDRAW;
            ASSERT_NE(RegisterClass(&wc), 0);
        }
        gMessageLog.clear();
        gRecorderAnswer = nullptr;
    }

    void TearDown() override
    {
        // Anything a test leaves behind is a leak of the code under test or of the test.
        EXPECT_TRUE(TopLevelWindows().empty()) << "a window was left alive";
        EXPECT_EQ(ActiveTimerCount(), 0) << "a timer was left running";
        EXPECT_EQ(ActiveHookCount(), 0) << "a hook was left installed";
        // Walks a copy, so that destroying windows can't disturb the loop.
        for (HWND wnd : std::vector<HWND>(TopLevelWindows()))
            DestroyWindow(wnd);
        test_driver::ClearIdleActions();
        gRecorderAnswer = nullptr;
        // Comes after the leftover windows are destroyed; the log is cleared last to drop what
        // their destruction recorded.
        FinalizeWindowSystem();
        gMessageLog.clear();
    }

    // Turns edges into the position and size that CreateWindowEx takes: the default {100, 100,
    // 500, 400} makes a window 400 wide and 300 high. The caller destroys it, or TearDown reports
    // it as left alive.
    HWND CreateTopLevel(DWORD style = WS_OVERLAPPEDWINDOW, const TRect& bounds = {100, 100, 500, 400},
                        DWORD exStyle = 0, const char* className = kRecorderClass, HWND owner = nullptr)
    {
        return CreateWindowEx(exStyle, className, "Top", style, bounds.Left, bounds.Top, bounds.Width(),
                              bounds.Height(), owner, nullptr, nullptr, nullptr);
    }

    // The bounds are relative to the parent's client area. For a child window the menu argument
    // carries its id, hence the cast. Destroying the parent destroys the child too.
    HWND CreateChild(HWND parent, const TRect& bounds, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0,
                     int id = 0, const char* className = kRecorderClass)
    {
        return CreateWindowEx(exStyle, className, "Child", style, bounds.Left, bounds.Top, bounds.Width(),
                              bounds.Height(), parent, reinterpret_cast<HMENU>(std::intptr_t(id)), nullptr, nullptr);
    }
};
