/*
 * Tests free helper functions in two groups. The plain tests compare text, character and
 * shift-state helpers with tables of expected results and need no window. The fixture-based ones
 * show a form, feed it native mouse and keyboard input through the test driver, and check how a
 * drag is detected and how windows relate to each other. Drag detection blocks in its own loop, so
 * its input has to be queued before the call.
 */
#include "controls/foundation/control_routines.h"

#include "platform/rtl/format_settings.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

TEST(ControlRoutines, RemoveAccelCharsKeepsTheMarkedCharacter)
{
    struct Case
    {
        const char* Text;
        const char* Expected;
    };
    // A single marker is dropped, a doubled one leaves one ampersand, and one at the end, with no
    // character to mark, becomes an underscore.
    const Case cases[] = {
        {"&Open", "Open"}, {"Save &as", "Save as"}, {"Fish && Chips", "Fish & Chips"}, {"End&", "End_"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveAccelChars(c.Text), c.Expected) << c.Text;
}

TEST(ControlRoutines, NumericCharactersByKind)
{
    struct Case
    {
        char Ch;
        bool Integer, Decimal, Float;
    };
    // Read from the settings so that the expectations hold for whichever separator is in force.
    const char separator = FormatSettings().DecimalSeparator;
    const Case cases[] = {
        {'5', true, true, true}, {'-', true, true, true},  {'+', true, true, true},
        {separator, false, true, true}, {'e', false, false, true}, {'E', false, false, true},
        {'x', false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumericChar(c.Ch, nckInteger), c.Integer) << c.Ch;
        EXPECT_EQ(IsNumericChar(c.Ch, nckDecimal), c.Decimal) << c.Ch;
        EXPECT_EQ(IsNumericChar(c.Ch, nckFloat), c.Float) << c.Ch;
        EXPECT_EQ(IsNumericChar(c.Ch, TcxNumericCharKind(7)), c.Integer) << "other kinds: the first set only";
    }
    EXPECT_FALSE(IsTextChar('\t'));
    EXPECT_TRUE(IsTextChar(' '));
    // A letter outside ASCII counts as text too.
    EXPECT_TRUE(IsTextChar("я"_cp[0]));
}

TEST(ControlRoutines, ShiftStateToMouseKeysDropsAltAndDouble)
{
    EXPECT_EQ(ShiftStateToMouseKeys(TShiftState{ssShift, ssCtrl, ssLeft, ssRight, ssMiddle, ssAlt, ssDouble}),
              MK_SHIFT | MK_CONTROL | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    EXPECT_EQ(ShiftStateToMouseKeys(TShiftState{ssAlt}), 0u);
}

namespace
{

class ControlRoutinesAppTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        Form = new TLoggingForm(nullptr);
        Form->SetBounds(100, 100, 300, 200);
        Form->Show();
        test_driver::PumpUntilIdle();
        Start = test_driver::ScreenPointOf(Form->GetHandle(), {50, 50});
        test_driver::MoveMouse(Start);
    }
    void TearDown() override
    {
        // The form has no owner, so the fixture deletes it, before the base class takes down what
        // its own SetUp prepared.
        delete Form;
        FoundationAppTest::TearDown();
    }
    // Presses the button, then runs DetectDragStart with the input a user gives once the loop
    // waits; the button is released afterwards when the input left it down.
    TcxDragStartResult DetectWith(std::function<void()> input)
    {
        PostNativeMouse(NativeMouseAction::Press, Start);
        // The press is handled before detection starts, so the loop meets only the input queued
        // below.
        test_driver::PumpUntilIdle();
        test_driver::QueueIdleAction(std::move(input));
        const TcxDragStartResult result = DetectDragStart(Form->GetHandle());
        // Drops an action that has not run, so that it cannot fire in the pump below or during a
        // later call.
        test_driver::ClearIdleActions();
        PostNativeMouse(NativeMouseAction::Release, Start);
        test_driver::PumpUntilIdle();
        return result;
    }
    TLoggingForm* Form = nullptr;
    TPoint Start;
};

}  // namespace

TEST_F(ControlRoutinesAppTest, DetectDragStartTellsDragReleaseAndCancelApart)
{
    const Integer threshold = Mouse()->GetDragThreshold();
    // With a threshold of 5, the near point is 4 pixels away and the far one 6; a move of exactly
    // the threshold is not covered.
    const TPoint nearby{Start.X + threshold - 1, Start.Y};
    const TPoint far{Start.X + threshold + 1, Start.Y};
    EXPECT_EQ(DetectWith([&] {
                  PostNativeMouse(NativeMouseAction::Move, nearby);
                  PostNativeMouse(NativeMouseAction::Release, nearby);
              }),
              dsrButtonReleased);
    EXPECT_EQ(DetectWith([&] { PostNativeMouse(NativeMouseAction::Move, far); }), dsrStartDrag);
    EXPECT_EQ(DetectWith([] { PostNativeKey(VK_ESCAPE, true); }), dsrCancelled);
    // Losing the capture ends the loop at the next message.
    EXPECT_EQ(DetectWith([&] {
                  ReleaseCapture();
                  // WM_NULL asks for nothing itself; it only gives the waiting loop a message to
                  // wake up on.
                  PostMessage(Form->GetHandle(), WM_NULL, 0, 0);
              }),
              dsrCancelled);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlRoutinesAppTest, WorkAreaAndWindowQueries)
{
    EXPECT_EQ(GetMonitorWorkArea({10, 10}), Rect(0, 0, 800, 600));
    auto* box = new TFocusBox(Form);
    box->SetParent(Form);
    EXPECT_TRUE(IsChildStyleWindow(box->GetHandle()));
    EXPECT_FALSE(IsChildStyleWindow(Form->GetHandle()));
    EXPECT_TRUE(IsSameOrChildWindow(Form->GetHandle(), box->GetHandle()));
    EXPECT_TRUE(IsSameOrChildWindow(Form->GetHandle(), Form->GetHandle()));
    EXPECT_FALSE(IsSameOrChildWindow(box->GetHandle(), Form->GetHandle()));
    TRect r = Rect(0, 0, 10, 10);
    MapRectBetweenWindows(box->GetHandle(), Form->GetHandle(), r);
    // The box's client origin lies at (10, 10) in the form, so both corners move by that much and
    // the size stays 10 by 10.
    EXPECT_EQ(r, Rect(10, 10, 20, 20));

    // Without a parent a child control has nowhere to create its window, while the box reaches the
    // form through its parent.
    TFocusBox orphan(nullptr);
    EXPECT_FALSE(CanAllocateHandle(&orphan));
    EXPECT_TRUE(CanAllocateHandle(box));
}
