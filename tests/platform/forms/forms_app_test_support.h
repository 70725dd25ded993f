#pragma once

#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/timers.h"
#include "platform/user/window_api.h"
#include "platform/user/window_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// A headless window system with the control classes and the application objects started; tear
// down fails when a window, timer, hook or hidden message window was left behind.
class FormsAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGdi();
        HeadlessConfig config;
        config.ScreenWidth = ScreenWidth;
        config.ScreenHeight = ScreenHeight;
        config.Composited = Composited;
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
        InitializeGraphics();
        InitializeControls();
        InitializeForms();
        ClearShownMessageBoxes();
        ClearMessageBoxAnswers();
    }

    void TearDown() override
    {
        test_driver::ClearIdleActions();
        FinalizeForms();
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(TopLevelWindows().empty()) << "a window was left alive";
        EXPECT_EQ(ActiveTimerCount(), 0) << "a timer was left running";
        EXPECT_EQ(ActiveHookCount(), 0) << "a hook was left installed";
        EXPECT_EQ(AllocatedHWndCount(), 0) << "a message window was left allocated";
        EXPECT_EQ(PendingSynchronizeCount(), 0);
        ClearMessageBoxAnswers();
        FinalizeControls();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FinalizeGdi();
    }

    // The headless screen. A fixture whose windows are wider sets these in its constructor: a
    // form never grows past the screen, so a narrower one would shrink what is tested.
    int ScreenWidth = 800;
    int ScreenHeight = 600;
    // Whether a compositor shows translucent windows on the headless screen.
    bool Composited = false;
};

// What a form and its controls received, in order.
struct LoggedMessage
{
    const TControl* Control = nullptr;
    UINT Msg = 0;
};
inline std::vector<LoggedMessage> gFormLog;

inline std::vector<UINT> MessagesOf(const TControl* control)
{
    std::vector<UINT> out;
    for (const LoggedMessage& m : gFormLog)
        if (m.Control == control)
            out.push_back(m.Msg);
    return out;
}

// True when wanted appears in log in this order (other entries may come between).
template <typename T>
bool AppearsInOrder(const std::vector<T>& log, const std::vector<T>& wanted)
{
    std::size_t next = 0;
    for (const T& item : log)
        if (next < wanted.size() && item == wanted[next])
            ++next;
    return next == wanted.size();
}

// A form that records its messages.
class TLoggingForm : public TForm
{
public:
    explicit TLoggingForm(TComponent* owner) : TForm(owner) {}
    void WndProc(TMessage& message) override
    {
        gFormLog.push_back({this, message.Msg});
        TForm::WndProc(message);
    }
};

// A focusable windowed control that records its messages and paints itself in one colour.
class TFocusBox : public TCustomControl
{
public:
    explicit TFocusBox(TComponent* owner) : TCustomControl(owner)
    {
        FTabStop = true;
        SetBounds(10, 10, 60, 30);
    }
    void WndProc(TMessage& message) override
    {
        gFormLog.push_back({this, message.Msg});
        TCustomControl::WndProc(message);
    }
    TColor Fill = clRed;

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        params.Style |= WS_TABSTOP;
    }
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(Fill);
        GetCanvas()->FillRect(GetClientRect());
    }
};
