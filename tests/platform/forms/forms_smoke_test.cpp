// Forms against a real X server: a form with two child controls takes Russian text typed on a
// us+ru keyboard and a click, and the screen shows the colours the controls paint. It needs a
// display of its own, so it runs only under tests/smoke/forms_smoke.sh (which starts a virtual
// one and sets FORMS_SMOKE); elsewhere it is skipped. Keys and the click come from a second
// connection, as another program would send them.
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/display_backend.h"
#include "platform/user/window_api.h"
#include "platform/user/x11_backend.h"
#include "tests/support/smoke_pump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>


namespace
{
const AnsiString kTyped = "Привет"_cp;
constexpr TColor kEditEmpty = TColor(RGB(255, 255, 255));
constexpr TColor kEditDone = TColor(RGB(0, 160, 0));
constexpr TColor kButtonIdle = TColor(RGB(128, 128, 128));
constexpr TColor kButtonClicked = TColor(RGB(0, 0, 200));

// A focusable control that collects the characters typed into it and turns green once they
// spell the word.
class TSmokeEdit : public TCustomControl
{
public:
    explicit TSmokeEdit(TComponent* owner) : TCustomControl(owner) { FTabStop = true; }
    AnsiString Typed;

protected:
    void KeyPress(char& key) override
    {
        TCustomControl::KeyPress(key);
        if (static_cast<unsigned char>(key) >= 32)
            Typed += key;
        Invalidate();
    }
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(Typed == kTyped ? kEditDone : kEditEmpty);
        GetCanvas()->FillRect(GetClientRect());
    }
};

// A control that turns blue once clicked.
class TSmokeButton : public TCustomControl
{
public:
    explicit TSmokeButton(TComponent* owner) : TCustomControl(owner) {}
    int Clicks = 0;

    void Click() override
    {
        ++Clicks;
        TCustomControl::Click();
        Invalidate();
    }

protected:
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(Clicks > 0 ? kButtonClicked : kButtonIdle);
        GetCanvas()->FillRect(GetClientRect());
    }
};

}  // namespace

// After the controls: Xlib's macros (KeyPress, Screen ...) must not reach the code above.
#include "tests/support/x11_outside.h"

namespace
{
using Outside = X11Outside;
}  // namespace

TEST(FormsSmoke, FormTakesRussianTextAndAClickAndShowsItsControls)
{
    if (std::getenv("FORMS_SMOKE") == nullptr)
        GTEST_SKIP() << "needs a display of its own: run tests/smoke/forms_smoke.sh";
    Outside outside;
    ASSERT_NE(outside.Get(), nullptr) << "no X display to talk to";
    outside.InstallRussianGroup();

    InitializeGdi();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    {
        TForm* form = nullptr;
        Application()->CreateForm(form);
        form->SetCaption("Проверка форм"_cp);
        form->SetBounds(60, 50, 360, 240);
        auto* edit = new TSmokeEdit(form);
        edit->SetBounds(20, 20, 200, 40);
        edit->SetParent(form);
        auto* button = new TSmokeButton(form);
        button->SetBounds(20, 90, 100, 40);
        button->SetParent(form);
        form->SetActiveControl(edit);
        form->Show();

        const TPoint editCentre = form_test_driver::ScreenPointOf(edit);
        const TPoint buttonCentre = form_test_driver::ScreenPointOf(button);
        ASSERT_TRUE(PumpUntil([&] { return outside.Pixel(editCentre) == COLORREF(kEditEmpty); }))
            << "the form never showed";
        const XWindow top = outside.FindByTitle(Cp1251ToUtf8(form->GetCaption()));
        ASSERT_NE(top, 0u) << "no X window carries the form's caption";
        RECT frame;
        GetWindowRect(form->GetHandle(), &frame);
        const TPoint origin{frame.Left, frame.Top};

        const unsigned russian = 1u << 13;
        outside.Key(top, XK_Shift_L, russian, true);
        outside.Key(top, XK_g, russian | ShiftMask, true);
        outside.Key(top, XK_g, russian | ShiftMask, false);
        outside.Key(top, XK_Shift_L, russian | ShiftMask, false);
        for (KeySym sym : {XK_h, XK_b, XK_d, XK_t, XK_n}) {
            outside.Key(top, sym, russian, true);
            outside.Key(top, sym, russian, false);
        }
        outside.Button(top, origin, buttonCentre, true);
        outside.Button(top, origin, buttonCentre, false);
        outside.Flush();

        EXPECT_TRUE(PumpUntil([&] { return button->Clicks == 1 && edit->Typed == kTyped; }))
            << "typed \"" << Cp1251ToUtf8(edit->Typed) << "\", clicks " << button->Clicks;
        // Key pixels: the controls' new colours and the form's background reach the screen.
        EXPECT_TRUE(PumpUntil([&] { return outside.Pixel(editCentre) == COLORREF(kEditDone); }));
        EXPECT_TRUE(PumpUntil([&] { return outside.Pixel(buttonCentre) == COLORREF(kButtonClicked); }));
        const TPoint background{buttonCentre.X + 150, buttonCentre.Y};
        EXPECT_EQ(outside.Pixel(background), ColorToRGB(clBtnFace));
        for (const TPoint& point : {editCentre, buttonCentre, background})
            EXPECT_EQ(outside.Pixel(point), test_driver::ReadPixel(point)) << "at " << point.X << "," << point.Y;
        if (const char* path = std::getenv("FORMS_SMOKE_SCREENSHOT")) {
            EXPECT_TRUE(form_test_driver::Screenshot(path)) << path;
        }
    }
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}
