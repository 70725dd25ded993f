/*
 * Checks an up-down control: how steps move its position inside a range, what it reports, and how
 * it cooperates with an edit it is attached to. The fixture creates a control for each test and
 * keeps two logs, one filled by OnClick and one by a hook on the window procedure of the parent
 * that records scroll messages. Tests act through simulated clicks, direct messages or Step, then
 * compare the position with these logs. The hook passes every message on and is removed before the
 * base teardown runs.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/std_controls_startup.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_more_controls.h"
#include "platform/forms/std_up_down.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"

namespace
{
class StdUpDown : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        // Must come first, since the lines below already use FRoot.
        StdControlsRootTest::SetUp();
        FUpDown = new TUpDown(FRoot);
        FUpDown->SetParent(FRoot);
        FUpDown->SetBounds(200, 10, 17, 24);
        // The position is read inside the handler, so "next 5" also proves that the step was
        // already applied when OnClick fired.
        FUpDown->OnClick = TUDClickEvent([this](TObject*, TUDBtnType button) {
            FEvents.push_back(std::string(button == btNext ? "next " : "prev ") + std::to_string(FUpDown->GetPosition()));
        });
        // The parent's view: every scroll notification the up-down sends it.
        FOldRootProc = FRoot->WindowProc;
        // Watches without interfering: every message still reaches the saved procedure, which the
        // root needs to go on working. The low word of WParam is the scroll code and the high word
        // the position, read as signed so that negative positions survive.
        FRoot->WindowProc = TWndMethod([this](TMessage& message) {
            if (message.Msg == WM_VSCROLL || message.Msg == WM_HSCROLL)
                FScrolls.push_back({message.Msg, LOWORD(message.WParam), SmallInt(HIWORD(message.WParam))});
            FOldRootProc(message);
        });
    }
    void TearDown() override
    {
        // The hook refers to this fixture, so the old procedure is put back before the base class
        // takes things down.
        FRoot->WindowProc = FOldRootProc;
        StdControlsRootTest::TearDown();
    }
    TEdit* AddEdit()
    {
        auto* edit = new TEdit(FRoot);
        edit->SetParent(FRoot);
        edit->SetBounds(10, 40, 80, 21);
        return edit;
    }
    // Sends only the button-down message, so a test can hold the button while the clock runs.
    // Release ends the hold.
    void Press(TControl* control, const TPoint& client)
    {
        control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(WORD(client.X), WORD(client.Y)));
    }
    void Release(TControl* control, const TPoint& client)
    {
        control->Perform(WM_LBUTTONUP, 0, MAKELPARAM(WORD(client.X), WORD(client.Y)));
    }

    struct Scroll
    {
        UINT Msg;
        WORD Code;
        SmallInt Pos;
        bool operator==(const Scroll&) const = default;
    };
    TUpDown* FUpDown = nullptr;
    TWndMethod FOldRootProc;
    std::vector<std::string> FEvents;
    std::vector<Scroll> FScrolls;
};

TEST_F(StdUpDown, ClickingAHalfStepsReportsToTheParentAndRaisesOnClick)
{
    FUpDown->SetPosition(5);
    // The control is 24 high, so its centre falls in the lower half and the position goes from 5
    // to 4. The two clicks at y = 3 then hit the upper half and give 5 and 6.
    form_test_driver::Click(FUpDown, MouseButton::Left);  // the centre is the lower half
    test_driver::Click(form_test_driver::ScreenPointOf(FUpDown, {8, 3}));
    test_driver::Click(form_test_driver::ScreenPointOf(FUpDown, {8, 3}));
    EXPECT_EQ(FUpDown->GetPosition(), 6);
    EXPECT_EQ(FEvents, (std::vector<std::string>{"prev 4", "next 5", "next 6"}));
    // Each click sends a pair with the same position: the new thumb position, then the end of
    // scrolling.
    const std::vector<Scroll> expected = {
        {WM_VSCROLL, SB_THUMBPOSITION, 4}, {WM_VSCROLL, SB_ENDSCROLL, 4},
        {WM_VSCROLL, SB_THUMBPOSITION, 5}, {WM_VSCROLL, SB_ENDSCROLL, 5},
        {WM_VSCROLL, SB_THUMBPOSITION, 6}, {WM_VSCROLL, SB_ENDSCROLL, 6},
    };
    EXPECT_EQ(FScrolls, expected);
}

TEST_F(StdUpDown, HorizontalHalvesArePreviousLeftAndNextRight)
{
    FUpDown->SetOrientation(udHorizontal);
    // Changing the orientation swaps the sides, so 17 by 24 becomes 24 by 17. An x of 3 is then in
    // the left half and 20 in the right one.
    EXPECT_EQ(FUpDown->GetWidth(), 24);
    test_driver::Click(form_test_driver::ScreenPointOf(FUpDown, {3, 8}));
    test_driver::Click(form_test_driver::ScreenPointOf(FUpDown, {20, 8}));
    test_driver::Click(form_test_driver::ScreenPointOf(FUpDown, {20, 8}));
    EXPECT_EQ(FEvents, (std::vector<std::string>{"next 1", "next 2"}));  // at Min, previous does nothing
    ASSERT_FALSE(FScrolls.empty());
    EXPECT_EQ(FScrolls.front().Msg, WM_HSCROLL);
}

TEST_F(StdUpDown, StepsStayInTheRangeOrWrap)
{
    struct Case
    {
        SmallInt Min, Max, Position;
        Integer Increment;
        bool Wrap;
        TUDBtnType Button;
        SmallInt Expected;
    };
    // Wrapping happens only from the limit itself: 10 goes to 0, but 8 plus 5 stops at 10 even
    // with Wrap set. Without Wrap a step that would overshoot is cut to the limit, so 3 minus 5
    // gives 0.
    const Case cases[] = {
        {0, 10, 9, 1, false, btNext, 10}, {0, 10, 10, 1, false, btNext, 10}, {0, 10, 10, 1, true, btNext, 0},
        {0, 10, 0, 1, true, btPrev, 10},  {0, 10, 8, 5, false, btNext, 10},  {0, 10, 8, 5, true, btNext, 10},
        {0, 10, 3, 5, false, btPrev, 0},  {10, 0, 5, 1, false, btNext, 4},   // Min above Max: next goes down
        {-1, 1, 0, 1, false, btNext, 1},  {-1, 1, 0, 1, false, btPrev, -1},
    };
    for (const Case& c : cases) {
        FUpDown->SetMin(c.Min);
        FUpDown->SetMax(c.Max);
        // Set after both limits, so that the position is judged by the range of this case and not
        // by the one before.
        FUpDown->SetPosition(c.Position);
        FUpDown->SetIncrement(c.Increment);
        FUpDown->SetWrap(c.Wrap);
        FUpDown->Step(c.Button);
        EXPECT_EQ(FUpDown->GetPosition(), c.Expected)
            << c.Min << ".." << c.Max << " from " << c.Position << " by " << c.Increment << (c.Wrap ? " wrapping" : "");
    }
}

TEST_F(StdUpDown, OnChangingMayRefuseAStep)
{
    std::vector<std::string> asked;
    bool allow = false;
    // The handler sees the value the step would lead to, before it is applied: at 3 it is asked
    // about "4 up".
    FUpDown->OnChangingEx = TUDChangingEventEx([&](TObject*, bool& allowChange, SmallInt newValue, TUpDownDirection dir) {
        asked.push_back(std::to_string(newValue) + (dir == updUp ? " up" : " down"));
        allowChange = allow;
    });
    FUpDown->SetPosition(3);
    FUpDown->Step(btNext);
    EXPECT_EQ(FUpDown->GetPosition(), 3);
    // A refused step leaves no trace: neither OnClick nor a message to the parent.
    EXPECT_TRUE(FEvents.empty());
    EXPECT_TRUE(FScrolls.empty());
    allow = true;
    FUpDown->Step(btPrev);
    EXPECT_EQ(FUpDown->GetPosition(), 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"4 up", "2 down"}));
    // OnChanging answers first; a refusal there is final.
    FUpDown->OnChanging = TUDChangingEvent([](TObject*, bool& allowChange) { allowChange = false; });
    FUpDown->Step(btPrev);
    EXPECT_EQ(FUpDown->GetPosition(), 2);
    // The count is still two, so OnChangingEx was not asked after OnChanging had refused.
    EXPECT_EQ(asked.size(), 2u);
}

// A descendant that decides steps and takes clicks itself, as derived spin buttons do.
class TCountingUpDown : public TCustomUpDown
{
public:
    using TCustomUpDown::TCustomUpDown;
    std::vector<std::string> Calls;

protected:
    bool CanChange() override
    {
        // NewValue and Direction describe the step under decision, which has not changed the
        // position yet.
        Calls.push_back("can " + std::to_string(NewValue()) + (Direction() == updUp ? " up" : " down"));
        return NewValue() < 3;
    }
    void Click(TUDBtnType button) override { Calls.push_back(button == btNext ? "next" : "prev"); }
};

TEST_F(StdUpDown, DescendantsDecideStepsAndTakeClicks)
{
    auto* counting = new TCountingUpDown(FRoot);
    counting->SetParent(FRoot);
    // The steps to 1 and 2 pass and the one to 3 is refused, so "can 3 up" has no "next" after it.
    // The step back then goes from 2 to 1.
    for (int i = 0; i < 3; ++i)
        counting->Step(btNext);
    counting->Step(btPrev);
    EXPECT_EQ(counting->GetPosition(), 1);
    EXPECT_EQ(counting->Calls,
              (std::vector<std::string>{"can 1 up", "next", "can 2 up", "next", "can 3 up", "can 1 down", "prev"}));
}

TEST_F(StdUpDown, HoldingAButtonRepeatsWhileThePointerStaysOnIt)
{
    FUpDown->HandleNeeded();
    Press(FUpDown, {8, 3});
    // The press itself makes the first step; the timer only adds further ones.
    EXPECT_EQ(FUpDown->GetPosition(), 1);
    // One tick short of the first delay, so a repeat that starts too early is caught.
    test_driver::AdvanceClock(kUpDownFirstDelay - 1);
    EXPECT_EQ(FUpDown->GetPosition(), 1);
    test_driver::AdvanceClock(1);  // the first delay passes
    EXPECT_EQ(FUpDown->GetPosition(), 2);
    test_driver::AdvanceClock(3 * kUpDownRepeatDelay);
    EXPECT_EQ(FUpDown->GetPosition(), 5);
    // Off the button the repeat pauses; back on, it resumes.
    FUpDown->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 20));
    // The pointer is now at y = 20, over the other half. The position must neither rise nor fall.
    test_driver::AdvanceClock(3 * kUpDownRepeatDelay);
    EXPECT_EQ(FUpDown->GetPosition(), 5);
    FUpDown->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 3));
    test_driver::AdvanceClock(kUpDownRepeatDelay);
    EXPECT_EQ(FUpDown->GetPosition(), 6);
    Release(FUpDown, {8, 3});
    test_driver::AdvanceClock(5 * kUpDownRepeatDelay);
    EXPECT_EQ(FUpDown->GetPosition(), 6);
    EXPECT_EQ(FScrolls.back(), (Scroll{WM_VSCROLL, SB_ENDSCROLL, 6}));
    // However many steps a hold makes, the end of scrolling is sent once, at the release.
    EXPECT_EQ(std::count_if(FScrolls.begin(), FScrolls.end(), [](const Scroll& s) { return s.Code == SB_ENDSCROLL; }), 1);
}

TEST_F(StdUpDown, AssociateShowsThePositionAndLendsItsKeys)
{
    FormatSettingsScope scope(FormatSettings());
    // Fixed so that the expected "1 200" does not depend on the regional settings of the machine.
    FormatSettings().ThousandSeparator = ' ';
    TEdit* edit = AddEdit();
    // Raised before the position is set, so that 1200 lies within the range.
    FUpDown->SetMax(5000);
    FUpDown->SetIncrement(100);
    FUpDown->SetPosition(1200);
    FUpDown->SetAssociate(edit);
    // The edit spans x from 10 to 90 and y from 40 to 61. The up-down moves to its right edge,
    // keeps its width of 17 and takes over the height.
    EXPECT_EQ(FUpDown->GetBoundsRect(), (TRect{90, 40, 107, 61}));  // beside the edit, as tall
    EXPECT_EQ(edit->GetText(), "1 200");
    FUpDown->SetThousands(false);
    EXPECT_EQ(edit->GetText(), "1200");

    // What a user typed is where the next step starts from.
    edit->SetText("2 345");
    // The position is parsed from the text of the edit, and the separator is accepted even though
    // Thousands is off.
    EXPECT_EQ(FUpDown->GetPosition(), 2345);
    // The keys go to the edit, which has the focus, and still step the up-down by its increment of
    // 100.
    edit->SetFocus();
    form_test_driver::PressKey(VK_UP);
    EXPECT_EQ(edit->GetText(), "2445");
    form_test_driver::PressKey(VK_DOWN);
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(edit->GetText(), "2245");
    EXPECT_EQ(FEvents, (std::vector<std::string>{"next 2445", "prev 2345", "prev 2245"}));

    FUpDown->SetArrowKeys(false);
    form_test_driver::PressKey(VK_UP);
    EXPECT_EQ(edit->GetText(), "2245");

    FUpDown->SetAlignButton(udLeft);
    // On the left side the control ends where the edit begins, even if that puts it outside the
    // parent: 10 - 17 is -7.
    EXPECT_EQ(FUpDown->GetLeft(), 10 - 17);
}

TEST_F(StdUpDown, AControlTakesOneUpDownAndAFreedAssociateIsForgotten)
{
    TEdit* edit = AddEdit();
    FUpDown->SetAssociate(edit);
    auto* second = new TUpDown(FRoot);
    second->SetParent(FRoot);
    EXPECT_THROW(second->SetAssociate(edit), Exception);
    EXPECT_EQ(second->GetAssociate(), nullptr);
    delete edit;
    EXPECT_EQ(FUpDown->GetAssociate(), nullptr);
    // The step must work on the control's own position, as there is no edit left to read from or
    // write to.
    FUpDown->Step(btNext);
    EXPECT_EQ(FUpDown->GetPosition(), 1);
}

TEST_F(StdUpDown, WindowMessagesReadAndSetTheState)
{
    TEdit* edit = AddEdit();
    FUpDown->SetAssociate(edit);
    // The message packs the maximum into the low word and the minimum into the high word, both as
    // signed 16-bit values.
    FUpDown->Perform(UDM_SETRANGE, 0, MAKELPARAM(WORD(50), WORD(-50)));
    EXPECT_EQ(FUpDown->GetMin(), -50);
    EXPECT_EQ(FUpDown->GetMax(), 50);
    EXPECT_EQ(FUpDown->Perform(UDM_GETRANGE, 0, 0), MAKELRESULT(50, WORD(-50)));
    EXPECT_EQ(FUpDown->Perform(UDM_SETPOS, 0, WORD(-7)), 0);  // answers the old position
    EXPECT_EQ(edit->GetText(), "-7");
    // The old position comes back as a signed number, so -7 is not returned as 65529.
    EXPECT_EQ(FUpDown->Perform(UDM_SETPOS, 0, 99), LRESULT(-7));
    EXPECT_EQ(FUpDown->GetPosition(), 50);  // clamped
    // The low word is the position; a high word of 0 means that it is valid.
    EXPECT_EQ(FUpDown->Perform(UDM_GETPOS, 0, 0), MAKELRESULT(50, 0));
    edit->SetText("abc");
    EXPECT_EQ(HIWORD(FUpDown->Perform(UDM_GETPOS, 0, 0)), 1);  // not a number: an error
    EXPECT_EQ(FUpDown->Perform(UDM_GETBUDDY, 0, 0), LRESULT(edit->GetHandle()));
}

TEST_F(StdUpDown, ReflectedThumbPositionFromElsewhereMovesAndClicks)
{
    FUpDown->SetPosition(10);
    // The direction follows from comparing the new position with the current one: 10 to 12 is
    // next, 12 to 3 is previous. The end of scrolling raises no event.
    FUpDown->Perform(CN_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), LPARAM(FUpDown->GetHandle()));
    FUpDown->Perform(CN_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), LPARAM(FUpDown->GetHandle()));
    FUpDown->Perform(CN_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 3), LPARAM(FUpDown->GetHandle()));
    EXPECT_EQ(FEvents, (std::vector<std::string>{"next 12", "prev 3"}));
}

TEST_F(StdUpDown, APositionReadBeforeItsRangeIsKept)
{
    // The reader creates components by class name, so the class has to be registered before the
    // text is read. The registration is undone at the end.
    RegisterMoreStandardClasses();
    auto* root = new TPanel(nullptr);
    // Position stands before Max on purpose. Limiting it at once against a smaller starting
    // maximum would lose the 150.
    ReadComponentText(root, "object Root: TPanel\n"
                            "  object Spin: TUpDown\n"
                            "    Position = 150\n"
                            "    Max = 200\n"
                            "  end\n"
                            "end\n");
    auto* spin = dynamic_cast<TUpDown*>(root->FindComponent("Spin"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetPosition(), 150);
    delete root;
    UnregisterMoreStandardClasses();
}

TEST_F(StdUpDown, DrawsTwoArrowsThatPushAndGrey)
{
    FUpDown->SetBounds(200, 10, 17, 30);
    test_driver::PumpUntilIdle();
    // Counts black pixels in a band of rows, leaving out two columns on each side where the button
    // edges are.
    const auto darkPixels = [this](Integer top, Integer bottom) {
        int dark = 0;
        for (Integer y = top; y < bottom; ++y)
            for (Integer x = 2; x < 15; ++x)
                dark += form_test_driver::ReadPixel(FUpDown, {x, y}) == RGB(0, 0, 0) ? 1 : 0;
        return dark;
    };
    // With a height of 30 each half is 15 rows, so rows 2 to 12 and 17 to 27 are the same part of
    // each button.
    const int upArrow = darkPixels(2, 13);
    EXPECT_GT(upArrow, 0);
    EXPECT_EQ(upArrow, darkPixels(17, 28));  // the same arrow, turned over
    // A pressed button loses its raised edge while the other keeps it.
    EXPECT_EQ(form_test_driver::ReadPixel(FUpDown, {1, 1}), RGB(255, 255, 255));
    Press(FUpDown, {8, 3});
    test_driver::PumpUntilIdle();
    EXPECT_NE(form_test_driver::ReadPixel(FUpDown, {1, 1}), RGB(255, 255, 255));
    // Row 16 is just inside the lower button, so its light edge must stay while the upper one is
    // pressed.
    EXPECT_EQ(form_test_driver::ReadPixel(FUpDown, {1, 16}), RGB(255, 255, 255));
    Release(FUpDown, {8, 3});
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::ReadPixel(FUpDown, {1, 1}), RGB(255, 255, 255));
    FUpDown->SetEnabled(false);
    test_driver::PumpUntilIdle();
    // A disabled control draws its arrow without any black, so the count that was above zero drops
    // to none.
    EXPECT_EQ(darkPixels(2, 13), 0);
}
}  // namespace
