#pragma once

#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/system_info.h"
#include "platform/user/display_backend.h"
#include "platform/user/menus.h"
#include "platform/user/test_driver.h"
#include "platform/user/timers.h"
#include "platform/user/window_api.h"
#include "platform/user/window_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A headless window system with the control classes started, a top-level host window for the
// controls under test, and the key pre-translation a message loop does (IsKeyMsg) installed as a
// message hook so that the test driver's key presses reach controls as CN_ messages first.

struct ControlMessage
{
    const TControl* Control = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

// What the logging controls received, in arrival order.
inline std::vector<ControlMessage> gControlLog;

inline std::vector<UINT> LoggedFor(const TControl* control, std::initializer_list<UINT> only = {})
{
    std::vector<UINT> out;
    for (const ControlMessage& m : gControlLog) {
        if (control != nullptr && m.Control != control)
            continue;
        if (only.size() != 0 && std::find(only.begin(), only.end(), m.Msg) == only.end())
            continue;
        out.push_back(m.Msg);
    }
    return out;
}

// True when wanted appears in log in this order (other messages may come between).
inline bool InOrder(const std::vector<UINT>& log, const std::vector<UINT>& wanted)
{
    std::size_t next = 0;
    for (UINT msg : log)
        if (next < wanted.size() && msg == wanted[next])
            ++next;
    return next == wanted.size();
}

// The popup menu windows open now, oldest first.
inline std::vector<HWND> MenuWindows()
{
    std::vector<HWND> out;
    for (HWND wnd : TopLevelWindows())
        if (GetClassNameString(wnd) == kPopupMenuClassName)
            out.push_back(wnd);
    return out;
}

// A windowed control that records every message through its window procedure.
class TLoggingControl : public TCustomControl
{
public:
    explicit TLoggingControl(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 50, 40); }
    void WndProc(TMessage& message) override
    {
        gControlLog.push_back({this, message.Msg, message.WParam, message.LParam});
        if (message.Msg == WM_GETDLGCODE) {
            message.Result = DialogCode;
            return;
        }
        if (message.Msg == CN_KEYDOWN && SwallowReflectedKeys) {
            message.Result = 1;
            return;
        }
        TCustomControl::WndProc(message);
    }
    LRESULT DialogCode = 0;              // what WM_GETDLGCODE answers
    bool SwallowReflectedKeys = false;   // answer CN_KEYDOWN with 1 before the class sees it

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        params.Style |= WS_TABSTOP;
    }
};

// A control without a window that records its messages and paints itself in one colour.
class TLoggingGraphic : public TGraphicControl
{
public:
    explicit TLoggingGraphic(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 20, 20); }
    void WndProc(TMessage& message) override
    {
        gControlLog.push_back({this, message.Msg, message.WParam, message.LParam});
        TGraphicControl::WndProc(message);
    }
    TColor Fill = clRed;
    int PaintCount = 0;
    bool SawPaintCopy = false;

protected:
    void Paint() override
    {
        ++PaintCount;
        SawPaintCopy = GetControlState().Contains(csPaintCopy);
        GetCanvas()->GetBrush()->SetColor(Fill);
        GetCanvas()->FillRect(GetClientRect());
    }
};

class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGdi();
        HeadlessConfig config;
        config.ScreenWidth = 800;
        config.ScreenHeight = 600;
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
        InitializeGraphics();
        InitializeControls();
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "ControlsTestHost";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(6));  // COLOR_WINDOW + 1
        ASSERT_NE(::RegisterClass(&wc), 0);
        FHost = CreateWindowEx(0, "ControlsTestHost", "Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400,
                               300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(FHost, nullptr);
        FKeyHook = SetWindowsHookEx(WH_GETMESSAGE, &PreTranslateKeys, nullptr, GetCurrentThreadId());
        gControlLog.clear();
    }

    void TearDown() override
    {
        UnhookWindowsHookEx(FKeyHook);
        DestroyWindow(FHost);
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(TopLevelWindows().empty()) << "a window was left alive";
        EXPECT_EQ(ActiveTimerCount(), 0) << "a timer was left running";
        EXPECT_EQ(ActiveHookCount(), 0) << "a hook was left installed";
        FinalizeControls();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FinalizeGdi();
        gControlLog.clear();
    }

    // A root panel filling the host window.
    TPanel* CreateRoot(const TRect& bounds = {0, 0, 400, 300})
    {
        auto* root = new TPanel(nullptr);
        root->SetBevelOuter(bvNone);
        root->SetBoundsRect(bounds);
        root->SetParentWindow(FHost);
        return root;
    }

    static LRESULT PreTranslateKeys(int code, WPARAM wParam, LPARAM lParam)
    {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && IsKeyMsg(*msg))
            msg->message = WM_NULL;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HWND FHost = nullptr;
    HHOOK FKeyHook = nullptr;
};

// A ControlsTest with a set of classes registered around each test, for tests that read form
// descriptions naming those classes.
template <void (*Register)(), void (*Unregister)()>
class ClassesRegisteredTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        Register();
    }
    void TearDown() override
    {
        Unregister();
        ControlsTest::TearDown();
    }
};

// A fixture with a root panel filling the host window; deleting the root after each test frees
// every control a test gave it as owner.
template <class Base>
class WithRootPanel : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        FRoot = this->CreateRoot();
    }
    void TearDown() override
    {
        delete FRoot;
        FRoot = nullptr;
        Base::TearDown();
    }
    TPanel* FRoot = nullptr;
};
