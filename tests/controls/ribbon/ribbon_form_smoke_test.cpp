// The ribbon form against a real X server: the caption and frame the skin draws reach the screen,
// the form moves when dragged by its caption and resizes at an edge and a corner, and clicks on the
// drawn caption buttons maximise, restore and close it. It needs a display of its own, so it runs only under
// tests/smoke/ribbon_form_smoke.sh (which starts a virtual one and sets RIBBON_FORM_SMOKE);
// elsewhere it is skipped. The clicks come from a second connection, as another program would send
// them.
#include "tests/controls/ribbon/ribbon_form_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/x11_backend.h"
#include "tests/support/smoke_pump.h"

#include <cstdlib>
#include <functional>

// After the project's headers: Xlib's macros must not reach them.
#include "tests/support/x11_outside.h"

TEST(RibbonFormSmoke, CaptionButtonsDrawnByTheSkinWorkOnX11)
{
    if (std::getenv("RIBBON_FORM_SMOKE") == nullptr)
        GTEST_SKIP() << "needs a display of its own: run tests/smoke/ribbon_form_smoke.sh";
    X11Outside outside;
    ASSERT_NE(outside.Get(), nullptr) << "no X display to talk to";

    InitializeGdi();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    ASSERT_TRUE(GdiPlusAvailable());
    InitializeImaging();
    InitializeBarsUnit();
    InitializeRibbonFormUnit();
    {
        auto* form = new TLoggingRibbonForm(nullptr);
        form->SwallowSysCommands = false;
        form->SetBounds(80, 60, 420, 240);
        form->SetCaption("Справочник организаций"_cp);
        auto* ribbon = new TTestRibbonWindow(form);
        ribbon->SetParent(form);
        form->Show();
        TRect window;
        GetWindowRect(form->GetHandle(), &window);
        const TPoint caption{window.Left + 60, window.Top + 8};
        ASSERT_TRUE(PumpUntil([&] { return outside.Pixel(caption) == test_driver::ReadPixel(caption); }))
            << "the caption never reached the screen";
        EXPECT_NE(outside.Pixel(caption), ColorToRGB(clBtnFace)) << "the skin draws the caption";
        const XWindow top = outside.FindByTitle(Cp1251ToUtf8(form->GetCaption()));
        ASSERT_NE(top, 0u) << "no X window carries the form's caption";

        // A drag with the left button from one screen point to another, in a few steps. All of it
        // is sent before the loop runs again: the press starts a modal move or size loop that
        // reads the rest.
        const auto drag = [&](const TPoint& from, const TPoint& to) {
            GetWindowRect(form->GetHandle(), &window);
            const TRect start = window;
            const TPoint origin = window.TopLeft();
            XWarpPointer(outside.Get(), 0, DefaultRootWindow(outside.Get()), 0, 0, 0, 0, from.X, from.Y);
            outside.Button(top, origin, from, true);
            for (int step = 1; step <= 4; ++step)
                outside.Motion(top, origin,
                               {from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4}, Button1Mask);
            outside.Button(top, origin, to, false);
            outside.Flush();
            PumpUntil([&] {
                TRect now;
                GetWindowRect(form->GetHandle(), &now);
                return GetCapture() == nullptr && now != start;
            });
        };
        TRect before;
        GetWindowRect(form->GetHandle(), &before);
        drag({before.Left + 150, before.Top + 12}, {before.Left + 190, before.Top + 42});
        GetWindowRect(form->GetHandle(), &window);
        EXPECT_EQ(window, (TRect{before.Left + 40, before.Top + 30, before.Right + 40, before.Bottom + 30}))
            << "dragging the caption moves the form";
        before = window;
        drag({before.Right - 2, before.Bottom - 2}, {before.Right + 48, before.Bottom + 38});
        GetWindowRect(form->GetHandle(), &window);
        EXPECT_EQ(window, (TRect{before.Left, before.Top, before.Right + 50, before.Bottom + 40}))
            << "the bottom-right corner sizes both ways";
        before = window;
        drag({before.Left + 1, before.Top + 120}, {before.Left - 29, before.Top + 120});
        GetWindowRect(form->GetHandle(), &window);
        EXPECT_EQ(window, (TRect{before.Left - 30, before.Top, before.Right, before.Bottom}))
            << "the left edge sizes the width";

        const auto click = [&](int button) {
            GetWindowRect(form->GetHandle(), &window);
            const TRect r = ribbon->Helper()->GetButtonRect(button);
            const TPoint at = form_test_driver::ScreenPointOf(ribbon, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            XWarpPointer(outside.Get(), 0, DefaultRootWindow(outside.Get()), 0, 0, 0, 0, at.X, at.Y);
            outside.Button(top, window.TopLeft(), at, true);
            outside.Button(top, window.TopLeft(), at, false);
            outside.Flush();
        };
        click(kCaptionButtonMaximize);
        EXPECT_TRUE(PumpUntil([&] { return IsZoomed(form->GetHandle()) != FALSE; })) << "maximise did not work";
        click(kCaptionButtonMaximize);
        EXPECT_TRUE(PumpUntil([&] { return !IsZoomed(form->GetHandle()); })) << "restore did not work";
        if (const char* path = std::getenv("RIBBON_FORM_SMOKE_SCREENSHOT")) {
            EXPECT_TRUE(form_test_driver::Screenshot(path)) << path;
        }
        click(kCaptionButtonClose);
        EXPECT_TRUE(PumpUntil([&] { return !form->Showing(); })) << "close did not work";
        EXPECT_NE(std::find(form->SysCommands.begin(), form->SysCommands.end(), WPARAM(SC_CLOSE)),
                  form->SysCommands.end());
        delete form;
    }
    FinalizeBarSkinManager();
    FinalizeRibbonFormUnit();
    FinalizeBarsUnit();
    FinalizeImaging();
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}
