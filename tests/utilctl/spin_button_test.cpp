/*
 * Checks a button split by a diagonal into an upper and a lower half: which half a point belongs
 * to, how a held press repeats, how the focus moves and what is drawn. Mouse input is posted at
 * points of the button, and time passes only through the driver's clock, so repeats can be checked
 * to the millisecond. The click handlers add a letter to FClicks, which the tests compare as a
 * record of both order and number.
 */
#include "utilctl/spin_button.h"

#include "platform/forms/colors.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_edit.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/resources.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/exceptions.h"
#include "tests/utilctl/spin_font_test_support.h"
#include "utilctl/font_combo.h"

namespace
{
class SpinButtonTest : public SpinAndFontRootTest
{
protected:
    void SetUp() override
    {
        SpinAndFontRootTest::SetUp();
        FButton = new TRxSpinButton(FRoot);
        FButton->SetParent(FRoot);
        FButton->SetBounds(10, 10, 20, 20);
        FButton->OnTopClick = TNotifyEvent([this](TObject*) { FClicks += 'T'; });
        FButton->OnBottomClick = TNotifyEvent([this](TObject*) { FClicks += 'B'; });
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // A test may end with the button still held. The release must come before the base class's
        // TearDown, since Mouse needs FButton to find the screen point.
        if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
            Mouse(NativeMouseAction::Release, {0, 0});
        SpinAndFontRootTest::TearDown();
    }
    // Native mouse input at a point of the button.
    void Mouse(NativeMouseAction action, const TPoint& client)
    {
        PostNativeMouse(action, form_test_driver::ScreenPointOf(FButton, client));
        test_driver::PumpUntilIdle();
    }
    COLORREF Pixel(const TPoint& client)
    {
        // Reads the root's window, so the button's position is added: (5, 4) on the button is (15,
        // 14) there. The 10s must match SetBounds in SetUp.
        return test_driver::ReadWindowPixel(FRoot->GetHandle(), {10 + client.X, 10 + client.Y});
    }

    TRxSpinButton* FButton = nullptr;
    std::string FClicks;
};
}  // namespace

TEST(SpinButtonHalves, DiagonalFromBottomLeftToTopRightDividesThem)
{
    struct Case
    {
        Integer X, Y, W, H;
        bool Bottom;
    };
    // The rows fit one rule: a point is in the bottom half when X * H + Y * W is greater than W *
    // H. For (20, 11) in 40 x 20 that is 400 + 440 = 840 against 800; (20, 10) gives exactly 800
    // and stays in the top half.
    const Case cases[] = {
        {20, 11, 40, 20, true}, {20, 9, 40, 20, false}, {20, 10, 40, 20, false},  // on the line: top
        {0, 19, 20, 20, false}, {0, 20, 20, 20, false}, {19, 19, 20, 20, true},
        {1, 0, 20, 20, false},  {10, 11, 20, 20, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRxSpinButton::InBottomHalf(c.X, c.Y, c.W, c.H), c.Bottom)
            << c.X << "," << c.Y << " in " << c.W << "x" << c.H;
}

TEST_F(SpinButtonTest, HeldPressRepeatsAfter400AndThenEvery100Milliseconds)
{
    Mouse(NativeMouseAction::Press, {15, 15});
    // The first click comes with the press itself, not with the release.
    EXPECT_EQ(FClicks, "B");
    EXPECT_EQ(FButton->GetDown(), sbBottomDown);
    test_driver::AdvanceClock(399);
    EXPECT_EQ(FClicks, "B");
    test_driver::AdvanceClock(1);
    EXPECT_EQ(FClicks, "BB");
    test_driver::AdvanceClock(300);
    // Three repeats in 300 ms make five clicks 700 ms after the press.
    EXPECT_EQ(FClicks, "BBBBB");

    // Onto the other half: nothing shows pressed and nothing fires.
    Mouse(NativeMouseAction::Move, {3, 3});
    EXPECT_EQ(FButton->GetDown(), sbNotDown);
    test_driver::AdvanceClock(300);
    EXPECT_EQ(FClicks, "BBBBB");
    // Back onto the half the press started on.
    Mouse(NativeMouseAction::Move, {16, 17});
    EXPECT_EQ(FButton->GetDown(), sbBottomDown);
    test_driver::AdvanceClock(100);
    // One click after 100 ms: coming back does not bring the first delay of 400 again.
    EXPECT_EQ(FClicks, "BBBBBB");

    Mouse(NativeMouseAction::Release, {16, 17});
    EXPECT_EQ(FButton->GetDown(), sbNotDown);
    // Longer than both the first delay and the repeat time, so a timer still running would show.
    test_driver::AdvanceClock(500);
    EXPECT_EQ(FClicks, "BBBBBB");
}

TEST_F(SpinButtonTest, ReleaseOutsideKeepsTheStateTheDragLeft)
{
    Mouse(NativeMouseAction::Press, {3, 3});
    EXPECT_EQ(FClicks, "T");
    // (40, 40) lies outside the button's 20 x 20 pixels. Leaving raises it, and the later release
    // adds no click.
    Mouse(NativeMouseAction::Move, {40, 40});
    EXPECT_EQ(FButton->GetDown(), sbNotDown);
    Mouse(NativeMouseAction::Release, {40, 40});
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(FClicks, "T");
}

TEST_F(SpinButtonTest, PressFocusesTheFocusControl)
{
    auto* edit = new TEdit(FRoot);
    edit->SetParent(FRoot);
    edit->SetBounds(50, 10, 80, 21);
    FButton->SetFocusControl(edit);
    test_driver::PumpUntilIdle();
    // Rules out that the edit had the focus from the start, which would make the check after the
    // press worthless.
    ASSERT_FALSE(edit->Focused());
    Mouse(NativeMouseAction::Press, {3, 3});
    Mouse(NativeMouseAction::Release, {3, 3});
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(FClicks, "T");

    delete edit;  // the link is dropped, a later press must not reach it
    EXPECT_EQ(FButton->GetFocusControl(), nullptr);
    Mouse(NativeMouseAction::Press, {17, 17});
    Mouse(NativeMouseAction::Release, {17, 17});
    EXPECT_EQ(FClicks, "TB");
}

TEST_F(SpinButtonTest, DisabledButtonIgnoresPresses)
{
    FButton->SetEnabled(false);
    Mouse(NativeMouseAction::Press, {3, 3});
    Mouse(NativeMouseAction::Release, {3, 3});
    EXPECT_EQ(FClicks, "");
}

TEST_F(SpinButtonTest, FailingHandlerStopsTheRepeat)
{
    int calls = 0;
    FButton->OnBottomClick = TNotifyEvent([&calls](TObject*) {
        if (++calls == 2)
            throw Exception("handler failed");
    });
    Mouse(NativeMouseAction::Press, {15, 15});
    EXPECT_EQ(calls, 1);
    // The second call comes from the repeat, which runs inside AdvanceClock, so the handler's
    // exception comes out here. After it, 1000 ms with the button still held bring no third call.
    EXPECT_THROW(test_driver::AdvanceClock(400), Exception);
    EXPECT_EQ(calls, 2);
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(calls, 2);
}

TEST_F(SpinButtonTest, FacesShowThePressedHalfAndShiftTheUpGlyph)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF black = RGB(0, 0, 0);
    struct Case
    {
        TSpinButtonState State;
        TPoint Point;
        COLORREF Expected;
        const char* What;
    };
    // Raised edges are light on the left and dark on the right, and a pressed half swaps the two.
    // The pressed up arrow moves one pixel right and down: its tip goes from (5, 4) to (6, 5), and
    // the face shows where it was.
    const Case cases[] = {
        {sbNotDown, {0, 0}, frame, "frame"},
        {sbNotDown, {10, 9}, frame, "diagonal"},
        {sbNotDown, {1, 8}, highlight, "top half's left edge raised"},
        {sbTopDown, {1, 8}, shadow, "top half's left edge sunken"},
        {sbNotDown, {18, 10}, shadow, "bottom half's right edge raised"},
        {sbBottomDown, {18, 10}, highlight, "bottom half's right edge sunken"},
        {sbNotDown, {5, 4}, black, "up arrow tip"},
        {sbTopDown, {5, 4}, face, "up arrow moved off"},
        {sbTopDown, {6, 5}, black, "up arrow tip pressed"},
        {sbNotDown, {11, 13}, black, "down arrow's wide row"},
        {sbNotDown, {7, 7}, face, "face"},
    };
    for (const Case& c : cases) {
        // Sets the state directly, without the mouse, so only the drawing is tested.
        FButton->SetDown(c.State);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Pixel(c.Point), c.Expected) << c.What;
    }
}

TEST_F(SpinButtonTest, AssigningNoGlyphBringsBackTheProgramsOne)
{
    TBitmap blank;
    blank.SetSize(6, 6);
    blank.GetCanvas()->GetBrush()->SetColor(clWhite);
    blank.GetCanvas()->FillRect(Rect(0, 0, 6, 6));
    blank.GetCanvas()->SetPixels(0, 0, clRed);  // keyed on the bottom-left white, red shows
    FButton->SetUpGlyph(&blank);
    test_driver::PumpUntilIdle();
    // The glyph's corner is drawn at (3, 3), where the red pixel shows. Point (5, 4) is then its
    // pixel (2, 1), which is white like the bottom-left one and so lets the face through.
    EXPECT_EQ(Pixel({5, 4}), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel({3, 3}), RGB(255, 0, 0));
    FButton->SetUpGlyph(nullptr);
    test_driver::PumpUntilIdle();
    // The tip of the default arrow is back at the point that was just transparent.
    EXPECT_EQ(Pixel({5, 4}), RGB(0, 0, 0));
}
