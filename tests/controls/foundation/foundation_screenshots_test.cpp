/*
 * Puts scroll bars of four look-and-feel kinds, a disabled bar and a scrolled grid on one form and
 * saves pictures of them. The fixture builds the whole scene in SetUp, and the test then moves and
 * presses the mouse on chosen parts. Besides the pictures it checks the hot and pressed parts and
 * compares one pixel before and during a press.
 */
#include "controls/foundation/cx_control.h"
#include "controls/foundation/scroll_bar.h"

#include "tests/controls/foundation/foundation_app_test_support.h"

#include <array>

namespace
{

// A bordered control with a grid of cells, scrolled by its two painted bars.
class TGridControl : public TcxControl
{
public:
    explicit TGridControl(TComponent* owner) : TcxControl(owner) { SetBorderStyle(cxcbsDefault); }

protected:
    // The ranges of 600 and 500 are larger than the 300 x 200 control, so both bars are needed,
    // and with them the size grip between them. The client size is read on each call, so the
    // values follow the control.
    void InitScrollBarsParameters() override
    {
        const TRect client = GetClientBounds();
        SetScrollBarInfo(sbHorizontal, 0, 599, 10, client.Width(), 120, true, true);
        SetScrollBarInfo(sbVertical, 0, 499, 10, client.Height(), 200, true, true);
    }
    void Paint() override
    {
        TcxControl::Paint();
        const TRect client = GetClientBounds();
        for (int y = client.Top; y < client.Bottom; y += 20)
            for (int x = client.Left; x < client.Right; x += 40) {
                // Column plus row decides the colour: with the client at 0, cell (0, 0) is shaded,
                // (40, 0) gives 1 and is white, and (40, 20) gives 2 and is shaded again.
                GetCanvas()->GetBrush()->SetColor(((x / 40 + y / 20) % 2) != 0 ? clWhite : TColor(0xF0E8E0));
                // The last column and row are cut at the client's edge, so the cells do not paint
                // beyond it.
                GetCanvas()->FillRect(Rect(x, y, std::min<int>(x + 40, client.Right), std::min<int>(y + 20, client.Bottom)));
            }
    }
};

class FoundationScreenshotTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        // Replaces the base fixture's 400 x 300, which is too small: the fourth vertical bar ends
        // at x = 437 and the grid at y = 430.
        Form->SetBounds(20, 20, 700, 500);
        Form->SetCaption("Scroll bars");
        const TcxLookAndFeelKind kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11};
        for (int i = 0; i < 4; ++i) {
            Horizontal[i] = MakeBar(kinds[i], sbHorizontal, Rect(20, 20 + 40 * i, 260, 37 + 40 * i));
            Vertical[i] = MakeBar(kinds[i], sbVertical, Rect(300 + 40 * i, 20, 317 + 40 * i, 200));
        }
        Disabled = MakeBar(lfStandard, sbHorizontal, Rect(20, 180, 260, 197));
        Disabled->SetEnabled(false);
        Grid = new TGridControl(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(20, 230, 300, 200);
        Grid->GetLookAndFeel()->SetKind(lfUltraFlat);
        ShowForm();
    }
    TcxScrollBar* MakeBar(TcxLookAndFeelKind kind, TScrollBarKind orientation, const TRect& bounds)
    {
        auto* bar = new TcxScrollBar(Form);
        bar->SetKind(orientation);
        bar->SetParent(Form);
        bar->SetBoundsRect(bounds);
        bar->GetLookAndFeel()->SetKind(kind);
        bar->SetScrollParams(0, 100, 30, 20);
        return bar;
    }
    // The layout is relative to the bar, so the centre of the part has to be converted to a screen
    // point before the mouse can use it.
    TPoint On(TcxScrollBar* bar, TcxScrollBarPart part)
    {
        const TRect r = bar->GetLayout().Rect(part);
        return test_driver::ScreenPointOf(bar->GetHandle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }

    std::array<TcxScrollBar*, 4> Horizontal{};
    std::array<TcxScrollBar*, 4> Vertical{};
    TcxScrollBar* Disabled = nullptr;
    TGridControl* Grid = nullptr;
};

}  // namespace

TEST_F(FoundationScreenshotTest, ScrollBarsOfEachKindWithHotAndPressedParts)
{
    EXPECT_TRUE(Grid->GetHScrollBar()->GetVisible());
    EXPECT_TRUE(Grid->GetVScrollBar()->GetVisible());
    EXPECT_TRUE(Grid->GetSizeGrip()->GetVisible());
    // This bar has the same scroll range as the others; being disabled is what removes its thumb.
    EXPECT_FALSE(Disabled->GetLayout().HasThumb());

    test_driver::MoveMouse(On(Horizontal[2], sbpLineDown));  // hot arrow of the ultra-flat bar
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Horizontal[2]->GetHotPart(), sbpLineDown);
    EXPECT_TRUE(test_driver::Screenshot("foundation_scroll_bars_hot.png"));

    const TPoint arrow = On(Vertical[0], sbpLineDown);  // pressed arrow of the standard bar
    const TRect arrowRect = Vertical[0]->GetLayout().Rect(sbpLineDown);
    // One pixel inside the corner lies on the arrow button's edge, where raised and sunken differ,
    // and clear of the arrow in the middle.
    const TPoint edge = test_driver::ScreenPointOf(Vertical[0]->GetHandle(), {arrowRect.Left + 1, arrowRect.Top + 1});
    // Read before the mouse moves there, so it shows the button neither hot nor pressed.
    const COLORREF released = test_driver::ReadPixel(edge);
    test_driver::MoveMouse(arrow);
    PostNativeMouse(NativeMouseAction::Press, arrow);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Vertical[0]->GetPressedPart(), sbpLineDown);
    EXPECT_NE(test_driver::ReadPixel(edge), released) << "the pressed arrow is drawn sunken";
    EXPECT_TRUE(test_driver::Screenshot("foundation_scroll_bars_pressed.png"));
    // Ends the press before TearDown deletes the form and its bars.
    PostNativeMouse(NativeMouseAction::Release, arrow);
    test_driver::PumpUntilIdle();
}
