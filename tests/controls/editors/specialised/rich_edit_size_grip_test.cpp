/*
 * Checks the rectangle GetRichEditSizeGripRect gives for the corner between two painted scroll
 * bars: its size, its place relative to the inner window, and that it is empty where there is no
 * such corner. The fixture sets up the memo unit around each test, and the test compares the
 * rectangle with the memo's own bars.
 */
#include "controls/foundation/rich_edit_size_grip.h"

#include "controls/editors/memo.h"
#include "controls/foundation/control_scroll_bar.h"
#include "platform/forms/std_edit.h"
#include "platform/user/window_api.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

namespace {

class SizeGripTest : public SpecialisedFormTest
{
protected:
    void SetUp() override
    {
        SpecialisedFormTest::SetUp();
        InitializeMemoUnit();
    }
    void TearDown() override
    {
        // The form owns the memo, so it goes while the memo unit is still set up. The cleared
        // pointer keeps the base TearDown from meeting a deleted form.
        delete Form;
        Form = nullptr;
        FinalizeMemoUnit();
        SpecialisedFormTest::TearDown();
    }
};

TEST_F(SizeGripTest, TheCornerBetweenBothPaintedBarsInTheInnerWindowsCoordinates)
{
    auto* memo = new TcxMemo(Form);
    memo->SetParent(Form);
    memo->SetBounds(10, 10, 160, 90);
    memo->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
    memo->GetProperties()->SetScrollBars(ssBoth);
    memo->GetProperties()->SetWordWrap(false);
    AnsiString text;
    // Twenty lines, each wider than the memo and not wrapped, overflow it both ways, so both bars
    // are needed.
    for (int i = 0; i < 20; ++i)
        text += "Строка заметки, длиннее, чем поле в ширину: "_cp + AnsiString(1, char('A' + i)) + "\r\n";
    memo->SetEditValue(Variant(text));
    ShowForm();
    TWinControl* inner = memo->GetInnerControl();
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(memo->GetHScrollBarVisible());
    ASSERT_TRUE(memo->GetVScrollBarVisible());
    const TRect grip = GetRichEditSizeGripRect(inner);
    EXPECT_EQ(grip.Right - grip.Left, memo->GetVScrollBar()->GetWidth());
    EXPECT_EQ(grip.Bottom - grip.Top, memo->GetHScrollBar()->GetHeight());
    // The corner's top-left is where the bars meet, seen from the inner window's origin.
    TRect window;
    GetWindowRect(inner->GetHandle(), &window);
    // The bars are placed in the memo's client area and the grip in the inner window, so screen
    // coordinates serve as the common ground.
    const TPoint corner =
        memo->ClientToScreen(TPoint{memo->GetVScrollBar()->GetLeft(), memo->GetHScrollBar()->GetTop()});
    EXPECT_EQ(grip.Left, corner.X - window.Left);
    EXPECT_EQ(grip.Top, corner.Y - window.Top);

    // One bar hidden, or no container: no corner.
    memo->GetProperties()->SetScrollBars(ssVertical);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetRichEditSizeGripRect(memo->GetInnerControl()), TRect());
    auto* plain = new TEdit(Form);
    plain->SetParent(Form);
    EXPECT_EQ(GetRichEditSizeGripRect(plain), TRect());
    EXPECT_EQ(GetRichEditSizeGripRect(nullptr), TRect());
}

} // namespace
