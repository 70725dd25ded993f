#pragma once

// A headless window system for the tests of the window-system services: windows of one
// recording class, a pump that runs the queue dry, and the virtual clock.

#include "platform/user/display_backend.h"
#include "platform/user/user_services.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

struct RecordedMessage
{
    HWND Window = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

class HeadlessServicesTest : public ::testing::Test
{
protected:
    static constexpr const char* kClassName = "ServicesTestWindow";

    void SetUp() override
    {
        HeadlessConfig config;
        config.ScreenWidth = 1024;
        config.ScreenHeight = 768;
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
        InitializeUserServices();
        WNDCLASS windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = kClassName;
        ASSERT_NE(RegisterClass(&windowClass), 0);
        Messages().clear();
        Handler() = nullptr;
    }

    void TearDown() override
    {
        Handler() = nullptr;
        FinalizeUserServices();
        FinalizeWindowSystem();
        UnregisterClass(kClassName, nullptr);
    }

    // A visible window of the recording class; a child when parent is given.
    HWND CreateTestWindow(DWORD style, const TRect& bounds, HWND parent = nullptr)
    {
        return CreateWindowEx(0, kClassName, "", style | WS_VISIBLE, bounds.Left, bounds.Top, bounds.Width(),
                              bounds.Height(), parent, nullptr, nullptr, nullptr);
    }

    // Runs every message that is ready.
    static void Pump()
    {
        MSG msg;
        for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    static void Advance(DWORD milliseconds)
    {
        HeadlessClock()->Advance(milliseconds);
        Pump();
    }

    // Messages the recording class received, in order, for the message numbers asked for.
    static std::vector<RecordedMessage> Received(std::initializer_list<UINT> which)
    {
        std::vector<RecordedMessage> result;
        for (const RecordedMessage& m : Messages())
            for (UINT w : which)
                if (m.Message == w)
                    result.push_back(m);
        return result;
    }

    static std::vector<RecordedMessage>& Messages() { return FMessages; }

    // A test's own answer to a message; nullopt lets DefWindowProc answer.
    using MessageHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
    static MessageHandler& Handler() { return FHandler; }

private:
    static inline std::vector<RecordedMessage> FMessages;
    static inline MessageHandler FHandler;

    static LRESULT Procedure(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        Messages().push_back({wnd, msg, wParam, lParam});
        if (Handler())
            if (std::optional<LRESULT> answer = Handler()(wnd, msg, wParam, lParam))
                return *answer;
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
};
