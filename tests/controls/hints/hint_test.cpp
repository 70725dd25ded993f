/*
 * Drives hint windows along the path a user sees: the mouse rests on a control, the application's
 * pause runs out, OnShowHint passes through the controller, and the window lays itself out, takes
 * its shape and may animate. The look comes from the control, from a style controller or from the
 * platform. HintTest starts the hint unit around each test and works with a test clock, mouse and
 * font, so sizes and positions can be checked to the pixel. Controllers should be gone before the
 * unit is finalized, which orders the teardown and the restarts inside a test.
 */
#include "controls/hints/hint_controller.h"
#include "controls/hints/hint_window.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/forms.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/icon.h"
#include "platform/gdi/font_substitution.h"
#include "platform/rtl/libraries.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// What the fake window animation was asked to do.
struct AnimationCall
{
    HWND Wnd;
    DWORD Time;
    DWORD Flags;
};
std::vector<AnimationCall> gAnimations;

// Takes the place of AnimateWindow from USER32. It draws nothing and reports success, so the tests
// see what was asked for and that the hint still ends up visible.
BOOL FakeAnimateWindow(HWND wnd, DWORD time, DWORD flags)
{
    gAnimations.push_back({wnd, time, flags});
    return TRUE;
}

// The program's main window carries this controller: information icon and Cyrillic "MS Sans
// Serif" fonts of height -11, all else at the defaults.
constexpr const char* kMainWindowText = "object Form1: TForm\n"
                                        "  object cxHintStyleController1: TcxHintStyleController\n"
                                        "    HintStyle.CaptionFont.Charset = 204\n"
                                        "    HintStyle.CaptionFont.Height = -11\n"
                                        "    HintStyle.CaptionFont.Name = 'MS Sans Serif'\n"
                                        "    HintStyle.Font.Charset = 204\n"
                                        "    HintStyle.Font.Height = -11\n"
                                        "    HintStyle.Font.Name = 'MS Sans Serif'\n"
                                        "    HintStyle.IconType = cxhiInformation\n"
                                        "  end\n"
                                        "end\n";

}  // namespace

// A shown form with the hint unit started, every face drawn in the fixed-metric test font
// (a character of a -11 font is 6 pixels wide and 11 high).
class HintTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        SetTestFontForAllFaces(true);
        gAnimations.clear();
        InitializeHintStyleUnit();
    }
    void TearDown() override
    {
        // The shown hint goes first, then the windows made by tests, then the controller, and
        // after them the unit, which complains on stderr about controllers still in its list. A
        // test that deletes the controller or a window itself has to clear Controller or take the
        // window out of Windows, or it would be deleted twice here.
        Application()->CancelHint();
        for (TcxCustomHintWindow* window : Windows)
            delete window;
        delete Controller;
        FinalizeHintStyleUnit();
        SetTestFontForAllFaces(false);
        FoundationFormTest::TearDown();
    }

    // Starts the unit again with a fake window animation in "USER32" and the tooltip settings.
    void RestartWithAnimation(bool animation, bool fade)
    {
        // The fake entry and the settings change while the unit is stopped, so the new start works
        // with them. A controller has to be deleted before this call, since stopping the unit
        // reports those left over.
        FinalizeHintStyleUnit();
        RegisterLibraryEntry("USER32", "AnimateWindow", &FakeAnimateWindow);
        SetSystemParameterForTest(SPI_GETTOOLTIPANIMATION, animation, false);
        SetSystemParameterForTest(SPI_GETTOOLTIPFADE, fade, false);
        InitializeHintStyleUnit();
    }

    TCustomPanel* AddPanel(const AnsiString& hint, const TRect& bounds = {20, 20, 220, 120})
    {
        auto* panel = new TCustomPanel(Form);
        panel->SetParent(Form);
        panel->SetBoundsRect(bounds);
        panel->SetHint(hint);
        panel->SetShowHint(true);
        return panel;
    }

    // Points at the control and waits out the hint pause: the hint window shown, or nullptr.
    static TcxCustomHintWindow* PointAt(TWinControl* control)
    {
        test_driver::MoveMouse(test_driver::ScreenPointOf(control->GetHandle()));
        test_driver::AdvanceClock(Application()->HintPause + 10);
        // A null result means either no hint or a hint in the platform's own window class; a test
        // that must tell them apart looks at HintWindow as well.
        return dynamic_cast<TcxCustomHintWindow*>(Application()->HintWindow());
    }

    // A global controller made in code, loaded as a form would load it.
    TcxHintStyleController* MakeController()
    {
        // The controller has no owner, so the fixture deletes it. A second call without deleting
        // the first controller would lose it.
        Controller = new TcxHintStyleController(nullptr);
        Controller->Loaded();
        return Controller;
    }

    // A hint window laid out for the text at a screen point, as the application would show it.
    TcxCustomHintWindow* ShowWindowAt(const AnsiString& text, const TPoint& at)
    {
        auto* window = new TcxCustomHintWindow(nullptr);
        Windows.push_back(window);
        // CalcHintRect answers a rectangle at the origin for a width of at most 800; Bounds moves
        // it to the point. ActivateHint may still shift and enlarge the window, so tests read its
        // real place with ScreenRectOf.
        const TRect size = window->CalcHintRect(800, text, nullptr);
        window->ActivateHint(Bounds(at.X, at.Y, size.Width(), size.Height()), text);
        test_driver::PumpUntilIdle();
        return window;
    }

    // Asks the system for the window's place on the screen; the window's own GetWindowRect is
    // relative to its top left corner.
    static TRect ScreenRectOf(TcxCustomHintWindow* window)
    {
        TRect rect{};
        GetWindowRect(window->GetHandle(), &rect);
        return rect;
    }

    TcxHintStyleController* Controller = nullptr;
    std::vector<TcxCustomHintWindow*> Windows;
};

TEST_F(HintTest, MainWindowsControllerTakesOverEveryHintAndGivesItBack)
{
    TClass platformClass = Application()->HintWindowClass;
    auto* form = new TForm(nullptr);
    ReadComponentText(form, kMainWindowText);
    auto* controller = dynamic_cast<TcxHintStyleController*>(form->FindComponent("cxHintStyleController1"));
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->GetGlobal());
    // The flag of a lone controller is not stored, although it is set. Once a second controller
    // exists the first one's is stored, as the test that passes the flag between two controllers
    // shows.
    EXPECT_FALSE(controller->IsGlobalStored());
    EXPECT_EQ(Application()->HintWindowClass, TcxCustomHintWindow::ClassInfo());
    EXPECT_EQ(Application()->HintShortPause, 50);
    EXPECT_EQ(Application()->HintPause, 500);
    EXPECT_EQ(Application()->HintHidePause, 2500);
    TcxCustomHintStyle* style = controller->GetHintStyle();
    for (TFont* font : {style->GetFont(), style->GetCaptionFont()}) {
        EXPECT_EQ(font->GetName(), "MS Sans Serif");
        EXPECT_EQ(font->GetHeight(), -11);
        EXPECT_EQ(font->GetCharset(), 204);
    }
    EXPECT_EQ(style->GetAnimate(), cxhaAuto);
    EXPECT_EQ(style->GetCallOutPosition(), cxbpNone);
    EXPECT_FALSE(style->GetRounded());

    // A hint of a control on another form is styled by the global controller.
    Form->SetBounds(100, 100, 400, 300);
    TCustomPanel* panel = AddPanel("Поиск организаций по названию"_cp);
    ShowForm();
    TcxCustomHintWindow* window = PointAt(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsHintVisible());
    EXPECT_EQ(HintedControlController()->GetHintedControl(), panel);
    EXPECT_FALSE(window->GetStandard());
    EXPECT_EQ(window->GetIconType(), cxhiInformation);
    EXPECT_EQ(window->GetIconSize().cx, 32);
    EXPECT_EQ(window->GetHorzMargin(), 6);
    EXPECT_EQ(window->GetVertMargin(), 6);
    // The icon ends at 6 + 32 = 38 and a gap of 6 puts the text at 44. The hint has 29 characters
    // of 6 pixels, so the text ends at 44 + 174 = 218; with the margin the window is 224 wide and
    // 6 + 32 + 6 = 44 high.
    EXPECT_EQ(window->GetIconPos(), (TPoint{6, 6}));
    // The text sits right of the icon, one line as tall as the icon.
    EXPECT_EQ(window->GetTextRect(), (TRect{44, 6, 44 + 29 * 6, 38}));
    EXPECT_EQ(window->GetWindowRect(), (TRect{0, 0, 44 + 29 * 6 + 6, 44}));
    // Topmost, shown without taking activation from the form.
    EXPECT_NE(GetWindowLong(window->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
    // Square without call-out: no region and no frame line inside the plain border.
    TRect client = window->GetClientRect();
    EXPECT_EQ(test_driver::ReadWindowPixel(window->GetHandle(), {0, 0}), ColorToRGB(clInfoBk));
    EXPECT_EQ(test_driver::ReadWindowPixel(window->GetHandle(), {client.Right - 1, client.Bottom - 1}),
              ColorToRGB(clInfoBk));

    // The hint hides on its pause and the holder forgets the control.
    test_driver::AdvanceClock(2500 + 10);
    EXPECT_EQ(Application()->HintWindow(), nullptr);
    EXPECT_EQ(HintedControlController()->GetHintedControl(), nullptr);

    delete form;
    EXPECT_TRUE(HintStyleControllerList().empty());
    EXPECT_EQ(Application()->HintWindowClass, platformClass);
    EXPECT_FALSE(Application()->OnShowHint);
    // The panel still gets a hint, but in the platform's class, so the cast in PointAt yields null
    // while HintWindow does not.
    EXPECT_EQ(PointAt(panel), nullptr);
    EXPECT_NE(Application()->HintWindow(), nullptr);
}

TEST_F(HintTest, MarginsAndLayoutFollowTheStyle)
{
    MakeController();
    TcxCustomHintStyle* style = Controller->GetHintStyle();
    style->GetFont()->SetHeight(-11);
    style->GetCaptionFont()->SetHeight(-11);
    test_driver::MoveMouse({790, 10});
    struct Case
    {
        bool Rounded;
        Integer Radius;
        TcxHintIconType Icon;
        TcxHintIconSize IconSize;
        Integer Margin;
        TRect Text;
    };
    // Without rounding the margin is 6. With rounding it is half the radius plus 2, in whole
    // numbers: 11 / 2 + 2 = 7 and 20 / 2 + 2 = 12. "Hint" is 4 * 6 = 24 wide and 11 high. An icon
    // moves the text by its own width and a gap of 6, to 6 + 16 + 6 = 28 or 6 + 32 + 6 = 44, and
    // stretches the text's height to the icon's, 16 or 32.
    const Case cases[] = {
        {false, 11, cxhiNone, cxisDefault, 6, {6, 6, 6 + 24, 6 + 11}},
        {true, 11, cxhiNone, cxisDefault, 7, {7, 7, 7 + 24, 7 + 11}},
        {true, 20, cxhiNone, cxisDefault, 12, {12, 12, 12 + 24, 12 + 11}},
        {false, 11, cxhiWarning, cxisSmall, 6, {28, 6, 28 + 24, 6 + 16}},
        {false, 11, cxhiError, cxisLarge, 6, {44, 6, 44 + 24, 6 + 32}},
    };
    for (const Case& c : cases) {
        style->SetRounded(c.Rounded);
        style->SetRoundRadius(c.Radius);
        style->SetIconType(c.Icon);
        style->SetIconSize(c.IconSize);
        TcxCustomHintWindow window(nullptr);
        const TRect rect = window.CalcHintRect(800, "Hint", nullptr);
        EXPECT_EQ(window.GetHorzMargin(), c.Margin) << c.Radius;
        EXPECT_EQ(window.GetVertMargin(), c.Margin);
        EXPECT_EQ(window.GetTextRect(), c.Text) << int(c.Icon);
        EXPECT_EQ(rect, (TRect{0, 0, c.Text.Right + c.Margin, c.Text.Bottom + c.Margin}));
    }
    // A narrow width wraps the text beside the icon.
    style->SetIconType(cxhiNone);
    style->SetRounded(false);
    TcxCustomHintWindow window(nullptr);
    // The width of 54 is just what the nine characters need with no margins, so the text breaks at
    // the blank: two rows of 4 * 6 = 24 by 11, ending at 6 + 24 = 30 and 6 + 22 = 28.
    window.CalcHintRect(6 + 6 + 6 + 6 * 6, "aaaa bbbb", nullptr);
    EXPECT_EQ(window.GetTextRect(), (TRect{6, 6, 30, 28}));
}

TEST_F(HintTest, ShowHintExCaptionShowsInBoldAboveTheTextBesideTheIcon)
{
    MakeController();
    TcxCustomHintStyle* style = Controller->GetHintStyle();
    style->GetFont()->SetHeight(-11);
    style->GetCaptionFont()->SetHeight(-11);
    style->SetIconType(cxhiInformation);
    style->SetIconSize(cxisSmall);
    std::vector<std::string> calls;
    // The controller keeps the handler it finds when it hooks in and calls it after its own. So it
    // is unhooked, "previous" is installed, and it is hooked again; assigning "previous" over a
    // hooked controller would cut the controller out.
    Application()->OnShowHint = nullptr;
    Controller->UnhookShowHint();
    Application()->OnShowHint = [&](AnsiString&, bool&, THintInfo&) { calls.push_back("previous"); };
    Controller->HookShowHint();
    bool allow = true;
    Controller->OnShowHint = [&](TObject* sender, AnsiString&, bool& canShow, THintInfo&) {
        EXPECT_EQ(sender, Controller);
        calls.push_back("own");
        canShow = allow;
    };
    // Both texts are passed by reference, so this handler replaces the panel's "Hint" as well as
    // supplying a caption; the layout checked below is that of the new texts.
    Controller->OnShowHintEx = [&](TObject*, AnsiString& caption, AnsiString& hint, bool&, THintInfo&) {
        calls.push_back("ex");
        caption = "Поиск"_cp;
        hint = "Найти организации"_cp;
    };
    TCustomPanel* panel = AddPanel("Hint");
    ShowForm();
    TcxCustomHintWindow* window = PointAt(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"own", "ex", "previous"}));
    EXPECT_EQ(window->GetHintCaption(), "Поиск"_cp);
    EXPECT_TRUE(window->GetCaptionFont()->GetStyle().Contains(fsBold));
    // Caption beside the 16-pixel icon; text below the taller of the two, from the margin plus
    // the gap; both as wide as the wider.
    const Integer textRight = 12 + 17 * 6;
    // The icon takes 6 to 22 and the caption starts after the gap, at 28, with a height of 11. The
    // taller icon sets where the text begins: 6 + 16 + 6 = 28, down to 39. The text starts at 6 +
    // 6 = 12 and its 17 characters reach 12 + 102 = 114, which is also the caption's right edge.
    EXPECT_EQ(window->GetCaptionRect(), (TRect{28, 6, textRight, 17}));
    EXPECT_EQ(window->GetTextRect(), (TRect{12, 6 + 16 + 6, textRight, 6 + 16 + 6 + 11}));

    // A hint the controller's own handler refuses goes no further down the chain.
    Application()->CancelHint();
    calls.clear();
    allow = false;
    EXPECT_EQ(PointAt(AddPanel("Other", {20, 150, 220, 250})), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"own", "ex"}));
    // The handlers refer to this test's local variables, so the application must let go of them
    // before the test returns.
    Controller->UnhookShowHint();
    Application()->OnShowHint = nullptr;
}

TEST_F(HintTest, CallOutsMoveTheTipToTheHintPositionAndGrowTheWindow)
{
    MakeController();
    Controller->GetHintStyle()->GetFont()->SetHeight(-11);
    const TPoint at{400, 300};
    struct Case
    {
        TcxCallOutPosition Position;
        Integer GrowX, GrowY;  // the window beside the call-out
        Integer ShiftX, ShiftY;  // from the hint position, W and H the grown size with 4 below
        bool ShiftByW, ShiftByH;
    };
    constexpr Integer s = 15;
    const Case cases[] = {
        {cxbpLeftBottom, s, 0, -1, -3, false, true},
        {cxbpLeftTop, s, 0, 0, -2 * s - 6, false, false},
        {cxbpTopLeft, 0, s, -s, 0, false, false},
        {cxbpTopRight, 0, s, s, 0, true, false},
        {cxbpRightBottom, s, 0, 3, -2, true, true},
        {cxbpRightTop, s, 0, 1, -2 * s - 5, true, false},
        {cxbpBottomRight, 0, s, s + 1, -s - 1, true, true},
        {cxbpBottomLeft, 0, s, -s - 1, -s - 3, false, true},
    };
    for (const Case& c : cases) {
        Controller->GetHintStyle()->SetCallOutPosition(c.Position);
        TcxCustomHintWindow* window = ShowWindowAt("Hint", at);
        const TRect bounds = ScreenRectOf(window);
        // Text and margins make 36 by 23. The call-out adds 15 on one axis, and the shown window
        // is 4 higher than CalcHintRect answers in the margins test. For cxbpLeftBottom that is 51
        // by 27, with the left edge at 400 - 1 = 399 and the top at 300 - 3 - 27 = 270; for
        // cxbpTopLeft it is 36 by 42 at 385, 300.
        const Integer w = 6 + 24 + 6 + c.GrowX;
        const Integer h = 6 + 11 + 6 + c.GrowY + 4;
        EXPECT_EQ(bounds.Width(), w) << int(c.Position);
        EXPECT_EQ(bounds.Height(), h) << int(c.Position);
        EXPECT_EQ(bounds.Left, at.X + c.ShiftX - (c.ShiftByW ? w : 0)) << int(c.Position);
        EXPECT_EQ(bounds.Top, at.Y + c.ShiftY - (c.ShiftByH ? h : 0)) << int(c.Position);
        // The call-out is part of the window's shape, the corner beside it is not.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetWindowRgn(window->GetHandle(), region), COMPLEXREGION) << int(c.Position);
        DeleteObject(region);
        // Deleted here so that the hints do not pile up, and taken out of Windows so that teardown
        // does not delete it again.
        delete window;
        Windows.pop_back();
    }
}

TEST_F(HintTest, AutoCallOutPointsFromTheMouseSideAndHintsStayOnTheDesktop)
{
    MakeController();
    Controller->GetHintStyle()->GetFont()->SetHeight(-11);
    Controller->GetHintStyle()->SetCallOutPosition(cxbpAuto);
    struct Case
    {
        TPoint Mouse;
        TcxCallOutPosition Expected;
    };
    // The mouse's place on the 800 by 600 desktop picks the corner: {5, 500} is low on the left
    // and gives cxbpBottomLeft, {600, 100} is high on the right and gives cxbpTopRight.
    const Case cases[] = {
        {{5, 500}, cxbpBottomLeft},
        {{5, 100}, cxbpTopLeft},
        {{600, 500}, cxbpBottomRight},
        {{600, 100}, cxbpTopRight},
    };
    for (const Case& c : cases) {
        test_driver::MoveMouse(c.Mouse);
        TcxCustomHintWindow window(nullptr);
        window.CalcHintRect(800, "Hint", nullptr);
        EXPECT_EQ(window.GetResolvedCallOutPosition(), c.Expected) << c.Mouse.X << "," << c.Mouse.Y;
    }
    // Near the corners of the 800 x 600 desktop the window is pushed back inside.
    Controller->GetHintStyle()->SetCallOutPosition(cxbpNone);
    // The 20 characters make a window 20 * 6 + 12 = 132 wide, which from 790 would reach 922 and
    // also run past the bottom. The second point lies left of and above the desktop, so the two
    // together test all four edges.
    for (TPoint at : {TPoint{790, 590}, TPoint{-50, -40}}) {
        const TRect bounds = ScreenRectOf(ShowWindowAt("A hint near the edge", at));
        EXPECT_GE(bounds.Left, 0);
        EXPECT_GE(bounds.Top, 0);
        EXPECT_LE(bounds.Right, 800);
        EXPECT_LE(bounds.Bottom, 600);
    }
}

TEST_F(HintTest, AnimationFollowsTheStyleAndTheSystemSettings)
{
    struct Case
    {
        bool Animation, Fade;
        TcxHintAnimate Animate;
        Integer TextLength;
        bool Expected;
        DWORD Flags;
    };
    // Automatic animation blends when fading is on and otherwise slides downward. Turning tooltip
    // animation off stops even an explicit cxhaFadeIn. The length of the text matters too: 99
    // characters still slide, 100 do not.
    const Case cases[] = {
        {true, true, cxhaAuto, 10, true, AW_BLEND | AW_SLIDE},
        {true, false, cxhaAuto, 10, true, AW_VER_POSITIVE | AW_SLIDE},
        {false, true, cxhaAuto, 10, false, 0},
        {false, false, cxhaFadeIn, 10, false, 0},
        {true, true, cxhaNone, 10, false, 0},
        {true, true, cxhaSlideFromLeft, 99, true, AW_HOR_POSITIVE | AW_SLIDE},
        {true, true, cxhaSlideFromLeft, 100, false, 0},
        {true, true, cxhaSlideFromRight, 10, true, AW_HOR_NEGATIVE | AW_SLIDE},
        {true, true, cxhaSlideUpward, 10, true, AW_VER_NEGATIVE | AW_SLIDE},
        {true, true, cxhaSlideFromCenter, 10, true, AW_CENTER | AW_SLIDE},
        // Neither hides the hint it shows nor takes activation.
        {true, true, cxhaHide, 10, true, AW_SLIDE},
        {true, true, cxhaActivate, 10, true, AW_SLIDE},
    };
    ShowForm();
    for (const Case& c : cases) {
        // Each round restarts the unit, so the previous round's controller has to be gone by now;
        // the end of the loop deletes it.
        RestartWithAnimation(c.Animation, c.Fade);
        MakeController();
        Controller->GetHintStyle()->SetAnimate(c.Animate);
        Controller->GetHintStyle()->SetAnimationDelay(250);
        gAnimations.clear();
        TcxCustomHintWindow* window = ShowWindowAt(AnsiString(std::size_t(c.TextLength), 'x'), {100, 100});
        ASSERT_EQ(gAnimations.size(), c.Expected ? 1u : 0u) << int(c.Animate) << " " << c.TextLength;
        if (c.Expected) {
            EXPECT_EQ(gAnimations[0].Wnd, window->GetHandle());
            EXPECT_EQ(gAnimations[0].Time, 250u);
            EXPECT_EQ(gAnimations[0].Flags, c.Flags) << int(c.Animate);
        }
        EXPECT_TRUE(window->IsHintVisible());
        EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
        delete Controller;
        Controller = nullptr;
    }
    // A later start of the unit should not find the fake: the test after this one expects
    // HintAnimateWindowProc to be null.
    RegisterAbsentLibraries();
}

TEST_F(HintTest, GlobalPassesBetweenControllersAndTheHintChainOutlivesEither)
{
    ASSERT_EQ(HintAnimateWindowProc(), nullptr);
    const TClass platformClass = Application()->HintWindowClass;
    auto* first = new TcxHintStyleController(Form);
    first->Loaded();
    auto* second = new TcxHintStyleController(Form);
    second->Loaded();
    // The first controller to load becomes global; the second, loaded while one exists, does not.
    // Setting the flag on the second takes it from the first, so the two do not hold it together.
    EXPECT_TRUE(first->GetGlobal());
    EXPECT_FALSE(second->GetGlobal());
    EXPECT_TRUE(first->IsGlobalStored());
    second->SetGlobal(true);
    EXPECT_FALSE(first->GetGlobal());
    EXPECT_TRUE(second->GetGlobal());

    // The second controller's look applies to a control of the form (found up the parent chain,
    // the first owned controller); freeing the first in creation order leaves a working chain.
    first->GetHintStyle()->SetColor(clAqua);
    int exCalls = 0;
    second->OnShowHintEx = [&](TObject*, AnsiString&, AnsiString&, bool&, THintInfo&) { ++exCalls; };
    // The second controller hooked in after the first, so freeing the first must not leave a dead
    // link in the chain. An exCalls of 1 shows that the chain still reaches the second controller,
    // and just once; clInfoBk rather than clAqua shows that the look no longer comes from the
    // first.
    delete first;
    TCustomPanel* panel = AddPanel("Hint");
    ShowForm();
    TcxCustomHintWindow* window = PointAt(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(exCalls, 1);
    EXPECT_EQ(window->GetColor(), clInfoBk);
    EXPECT_EQ(Application()->HintWindowClass, TcxCustomHintWindow::ClassInfo());
    delete second;
    EXPECT_FALSE(Application()->OnShowHint);
    EXPECT_EQ(Application()->HintWindowClass, platformClass);
}

TEST_F(HintTest, StyleChangesReachTheControllerAndItsListeners)
{
    MakeController();
    std::vector<TcxCustomHintStyle*> changed;
    Controller->OnHintStyleChanged = [&](TObject*, TcxCustomHintStyle* style) { changed.push_back(style); };
    TcxCustomHintStyle listener(nullptr, false);
    int listenerChanges = 0;
    listener.OnChanged = [&](TcxCustomHintStyle*) { ++listenerChanges; };
    // Attaching reports a change at once, hence the count of 1 before anything is edited.
    listener.SetHintStyleController(Controller);
    EXPECT_EQ(listenerChanges, 1);
    // A style never listens to the controller that owns it.
    Controller->GetHintStyle()->SetHintStyleController(Controller);
    EXPECT_EQ(Controller->GetHintStyle()->GetHintStyleController(), nullptr);

    Controller->GetHintStyle()->SetRounded(true);
    // This call sets the value the style already has and reports nothing. The one before it
    // reaches the controller's event twice, for its own style and for the listener, and raises the
    // listener's count from 1 to 2.
    Controller->GetHintStyle()->SetRounded(true);
    EXPECT_EQ(changed, (std::vector<TcxCustomHintStyle*>{Controller->GetHintStyle(), &listener}));
    EXPECT_EQ(listenerChanges, 2);
    // Assigning copies everything in one change.
    changed.clear();
    TcxCustomHintStyle source(nullptr);
    source.SetColor(clLime);
    source.SetCallOutPosition(cxbpTopLeft);
    source.SetIconType(cxhiQuestion);
    // Four values change, since rounding also goes back to false, yet the event is heard just
    // twice, once per style. The source is copied and stays the test's own.
    Controller->SetHintStyle(&source);
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(Controller->GetHintStyle()->GetColor(), clLime);
    EXPECT_EQ(Controller->GetHintStyle()->GetCallOutPosition(), cxbpTopLeft);
    EXPECT_FALSE(Controller->GetHintStyle()->GetRounded());
    Controller->GetHintStyle()->RestoreDefaults();
    EXPECT_EQ(Controller->GetHintStyle()->GetColor(), clInfoBk);
    EXPECT_EQ(Controller->GetHintStyle()->GetIconType(), cxhiNone);

    // The pauses reach the application only outside an update.
    Controller->BeginUpdate();
    // Inside the update the new values stay in the controller, so the application keeps 500 until
    // EndUpdate passes both on.
    Controller->SetHintPause(900);
    Controller->SetHintHidePause(4000);
    EXPECT_EQ(Application()->HintPause, 500);
    Controller->EndUpdate();
    EXPECT_EQ(Application()->HintPause, 900);
    EXPECT_EQ(Application()->HintHidePause, 4000);

    // The listener outlives the controller here; its link has to be cleared, or it would point to
    // freed memory.
    delete Controller;
    Controller = nullptr;
    EXPECT_EQ(listener.GetHintStyleController(), nullptr);
}

TEST_F(HintTest, FreedHintedControlIsForgottenAndLeftControllersAreReportedAtExit)
{
    MakeController();
    TCustomPanel* panel = AddPanel("Hint");
    ShowForm();
    ASSERT_NE(PointAt(panel), nullptr);
    EXPECT_EQ(HintedControlController()->GetHintedControl(), panel);
    delete panel;
    EXPECT_EQ(HintedControlController()->GetHintedControl(), nullptr);

    // The controller left in the list is reported as one line on stderr, hence the capture. It is
    // then deleted after the unit has ended, and the unit is started again so that teardown has
    // one to finalize.
    testing::internal::CaptureStderr();
    FinalizeHintStyleUnit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "HintStyleControllerList.Count <> 0\n");
    delete Controller;
    Controller = nullptr;
    InitializeHintStyleUnit();
}

namespace
{
// A panel that gives its own hints a rounded look with a caption and no icon.
class TProviderPanel : public TCustomPanel, public IcxHintStyleProvider
{
public:
    using TCustomPanel::TCustomPanel;
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxHintStyleProvider>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    TcxHintAnimate GetHintAnimate() override { return cxhaNone; }
    Integer GetHintAnimationDelay() override { return 0; }
    TColor GetHintBorderColor() override { return clRed; }
    TcxCallOutPosition GetHintCallOutPosition() override { return cxbpNone; }
    TColor GetHintColor() override { return clYellow; }
    TcxHintIconSize GetHintIconSize() override { return cxisDefault; }
    TcxHintIconType GetHintIconType() override { return cxhiNone; }
    void GetHintCaption(AnsiString& caption) override { caption = "Own"; }
    bool GetHintRounded() override { return true; }
    Integer GetHintRoundRadius() override { return 15; }
    bool GetHintStandard() override { return false; }
    // Null is an allowed answer for the fonts and the icon: the test below shows a hint of this
    // panel with all three missing.
    TFont* GetHintFont() override { return nullptr; }
    TFont* GetHintCaptionFont() override { return nullptr; }
    TIcon* GetHintIcon() override { return nullptr; }
};
}  // namespace

TEST_F(HintTest, LookComesFromTheControlThenTheControllersThenThePlatform)
{
    // No controller at all: the platform's own look in the application's hint colour.
    Application()->HintColor = clAqua;
    {
        TcxCustomHintWindow window(nullptr);
        window.CalcHintRect(800, "Hint", nullptr);
        EXPECT_TRUE(window.GetStandard());
        EXPECT_EQ(window.GetColor(), clAqua);
    }
    MakeController();
    Controller->GetHintStyle()->SetColor(clLime);
    auto* own = new TProviderPanel(Form);
    own->SetParent(Form);
    own->SetBoundsRect({20, 20, 220, 120});
    own->SetHint("Hint");
    own->SetShowHint(true);
    TCustomPanel* plain = AddPanel("Hint", {20, 150, 220, 250});
    ShowForm();
    TcxCustomHintWindow* window = PointAt(own);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetColor(), clYellow);
    EXPECT_EQ(window->GetBorderColor(), clRed);
    EXPECT_EQ(window->GetHintCaption(), "Own");
    EXPECT_EQ(window->GetRoundRadius(), 15);
    EXPECT_EQ(window->GetHorzMargin(), 15 / 2 + 2);
    Application()->CancelHint();
    window = PointAt(plain);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetColor(), clLime);
    EXPECT_TRUE(window->GetHintCaption().empty());
    // A style asking for the standard look gets the platform's window.
    Application()->CancelHint();
    Controller->GetHintStyle()->SetStandard(true);
    window = PointAt(plain);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetStandard());
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // RGN_ERROR is what GetWindowRgn answers for a window without a region, unlike the shaped
    // windows of the call-out test.
    EXPECT_EQ(GetWindowRgn(window->GetHandle(), region), RGN_ERROR);
    // Painting settles: it once removed its region at every paint, which asked for the next.
    window->Invalidate();
    EXPECT_LT(test_driver::PumpUntilIdle(), 10);
    DeleteObject(region);
}

// The program's hint, in the fonts a user sees, for a person to look at.
TEST_F(HintTest, ScreenshotOfTheProgramsHint)
{
    SetTestFontForAllFaces(false);
    auto* form = new TForm(nullptr);
    ReadComponentText(form, kMainWindowText);
    Form->SetCaption("Ормилан"_cp);
    Form->SetBounds(100, 100, 400, 300);
    TCustomPanel* panel = AddPanel("Поиск организаций по названию, адресу и телефону"_cp);
    ShowForm();
    ASSERT_NE(PointAt(panel), nullptr);
    EXPECT_TRUE(test_driver::Screenshot("hint_program.png"));
    Application()->CancelHint();
    delete form;
}

// The other shapes side by side, for a person to look at: rounded, every call-out (square and
// rounded in turn), and a captioned hint with an icon.
TEST_F(HintTest, ScreenshotOfRoundedCallOutAndCaptionedHints)
{
    SetTestFontForAllFaces(false);
    MakeController();
    TcxCustomHintStyle* style = Controller->GetHintStyle();
    style->GetFont()->SetHeight(-11);
    style->GetCaptionFont()->SetHeight(-11);
    style->SetRounded(true);
    ShowWindowAt("Скруглённая подсказка"_cp, {20, 20});
    style->SetRounded(false);
    const TcxCallOutPosition positions[] = {cxbpLeftBottom, cxbpLeftTop,     cxbpTopLeft,     cxbpTopRight,
                                            cxbpRightBottom, cxbpRightTop, cxbpBottomRight, cxbpBottomLeft};
    const char* names[] = {"LeftBottom", "LeftTop",     "TopLeft",     "TopRight",
                           "RightBottom", "RightTop", "BottomRight", "BottomLeft"};
    // Four columns 170 apart and two rows 150 apart, with odd indexes rounded. Index 5 lands at
    // 120 + 170 = 290 and 180 + 150 = 330 and shows cxbpRightTop, rounded.
    for (int i = 0; i < 8; ++i) {
        style->SetCallOutPosition(positions[i]);
        style->SetRounded(i % 2 == 1);
        ShowWindowAt(names[i], {120 + (i % 4) * 170, 180 + (i / 4) * 150});
    }
    style->SetCallOutPosition(cxbpNone);
    style->SetRounded(false);
    style->SetIconType(cxhiInformation);
    Controller->OnShowHintEx = [](TObject*, AnsiString& caption, AnsiString&, bool&, THintInfo&) {
        caption = "Избранное"_cp;
    };
    AnsiString hint = "Организации, отмеченные вами"_cp;
    bool canShow = true;
    THintInfo info;
    // Called directly, as the application would do it: the controller runs its handler and keeps
    // the caption, and the next window shown picks it up. The text and the flag are passed by
    // reference, so they need variables of their own.
    Application()->OnShowHint(hint, canShow, info);
    ShowWindowAt(hint, {300, 480});
    EXPECT_EQ(Windows.back()->GetHintCaption(), "Избранное"_cp);
    EXPECT_TRUE(test_driver::Screenshot("hint_shapes.png"));
}
