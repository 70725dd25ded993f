/*
 * Builds on the headless window fixture to host one or more controls under a single parent and
 * observe what they send to it. Messages land in the shared message log, from which the WM_COMMAND
 * codes are extracted on demand, while measure and draw requests are answered and copied by a hook
 * on the parent. A test creates a control with Make, acts on it and then reads the codes or the
 * copies. Creating another control clears most of what was recorded before, so results have to be
 * read first.
 */
#pragma once

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/owner_draw.h"
#include "window_test_support.h"

#include <cstring>
#include <vector>

// A parent window for the standard controls, in the test font (16-pixel lines, 8-pixel
// characters), that records the notifications and owner-draw requests its children send.

struct Notification
{
    int Id = 0;
    WORD Code = 0;
    HWND From = nullptr;
};

class StandardControlTest : public HeadlessWindowTest
{
protected:
    static constexpr int kLine = 16;
    static constexpr int kAdvance = 8;

    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        LOGFONT logFont;
        // A negative height asks for the character height and not the cell height, so -16 selects
        // the 16-pixel font.
        logFont.lfHeight = -kLine;
        std::strcpy(logFont.lfFaceName, kTestFontFace);
        FFont = CreateFontIndirect(&logFont);
        FParent = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 600, 400});
        ASSERT_NE(FParent, nullptr);
        gRecorderAnswer = [this](HWND wnd, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
            // The hook answers for the parent alone; returning false leaves the message to the
            // recorder's usual handling.
            if (wnd != FParent)
                return false;
            if (msg == WM_MEASUREITEM) {
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                // The structures are copied because the sender's pointer is good only while the
                // message is being handled. The copy is taken before MeasureAnswer, so it shows
                // what the control proposed.
                Measured.push_back(*mis);
                if (MeasureAnswer)
                    mis->itemHeight = UINT(MeasureAnswer(*mis));
                result = TRUE;
                return true;
            }
            if (msg == WM_DRAWITEM) {
                Drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
                result = TRUE;
                return true;
            }
            return false;
        };
    }

    void TearDown() override
    {
        // The hook captures this fixture and goes first. The font is deleted after the parent,
        // since destroying the parent takes the child controls that use the font with it.
        gRecorderAnswer = nullptr;
        DestroyWindow(FParent);
        DeleteObject(FFont);
        HeadlessWindowTest::TearDown();
    }

    HWND Make(const char* className, DWORD style, const TRect& bounds, int id = 7, const char* text = "",
              DWORD exStyle = 0)
    {
        // Cleared before creation and not after it, so that measure requests a control sends while
        // it is being created are still there for the test. The message log and the draw requests
        // are cleared at the end, leaving just what the test itself causes.
        Measured.clear();
        HWND wnd = CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, bounds.Left, bounds.Top,
                                  bounds.Width(), bounds.Height(), FParent,
                                  reinterpret_cast<HMENU>(std::intptr_t(id)), nullptr, nullptr);
        EXPECT_NE(wnd, nullptr) << className;
        if (wnd != nullptr)
            SendMessage(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), TRUE);
        test_driver::PumpUntilIdle();
        gMessageLog.clear();
        Drawn.clear();
        return wnd;
    }

    // The WM_COMMAND notifications the parent received, in order.
    std::vector<Notification> Notifications() const
    {
        std::vector<Notification> out;
        for (const LoggedMessage& m : gMessageLog)
            if (m.Wnd == FParent && m.Msg == WM_COMMAND)
                out.push_back({LOWORD(m.WParam), HIWORD(m.WParam), reinterpret_cast<HWND>(m.LParam)});
        return out;
    }

    std::vector<WORD> Codes() const
    {
        std::vector<WORD> out;
        for (const Notification& n : Notifications())
            out.push_back(n.Code);
        return out;
    }

    int CountOf(WORD code) const
    {
        int n = 0;
        for (const Notification& note : Notifications())
            n += note.Code == code ? 1 : 0;
        return n;
    }

    void ClearLog()
    {
        gMessageLog.clear();
        Measured.clear();
        Drawn.clear();
    }

    HWND FParent = nullptr;
    HFONT FFont = nullptr;
    std::vector<MEASUREITEMSTRUCT> Measured;
    std::vector<DRAWITEMSTRUCT> Drawn;
    std::function<int(const MEASUREITEMSTRUCT&)> MeasureAnswer;
};
