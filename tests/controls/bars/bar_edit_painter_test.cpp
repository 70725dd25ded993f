/*
 * Checks the painter behind the bars' edit-like controls in two ways. Layout is checked by handing
 * the painter plain rectangles and comparing the ones it returns; drawing is checked by painting
 * into an off-screen bitmap and reading single pixels back. Most layout rules are tables of cases,
 * often with neighbours one pixel apart to pin a threshold. Tests that need a real item control
 * create the item, link it to the bar and show the window before they ask for its control.
 */
#include "controls/bars/bar_combo_list.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/dropdown_frame.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/display_backend.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_control_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

namespace
{
class BarEditPainterTest : public BarControlTest
{
protected:
    // Held by value: gtest builds a new fixture for each test, so each one starts with a fresh
    // painter.
    TdxBarPainter Painter;
};

// A picture to draw on, filled with a colour no painter uses.
struct Sheet
{
    Sheet(int w, int h)
    {
        // Thirty-two bits per pixel keep a drawn colour exact, so the pixel tests below can
        // compare for equality.
        Bitmap.SetPixelFormat(pf32bit);
        Bitmap.SetSize(w, h);
        Bitmap.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        Bitmap.GetCanvas()->FillRect({0, 0, w, h});
    }
    HDC DC() { return Bitmap.GetCanvas()->GetHandle(); }
    // GetPixel returns CLR_INVALID outside the bitmap, so a point off the sheet counts as touched
    // here and matches no colour in Is. ColorToRGB is needed in Is because system colours such as
    // clBtnFace are indexes, not RGB values.
    bool Untouched(int x, int y) { return GetPixel(DC(), x, y) == ColorToRGB(clFuchsia); }
    bool Is(int x, int y, TColor color) { return GetPixel(DC(), x, y) == ColorToRGB(color); }
    TBitmap Bitmap;
};
} // namespace

TEST_F(BarEditPainterTest, EllipsisButtonGrowsInStepsOfSevenAndNeverTakesHalfTheEdit)
{
    // The outer widths are 4 plus a multiple of 7: 4, 18, 25. The paired rows sit on both sides of
    // the limit, which is twice the outer width plus one: 18 needs 2 * 19 = 38 and 25 needs 2 * 26
    // = 52, so 37 and 51 get no button.
    struct Case
    {
        int Width, Height;
        bool Shown;
        int OuterWidth;  // before the spin margins (1, 2, 1, 2)
    } cases[] = {{38, 20, true, 18}, {37, 20, false, 0}, {100, 20, true, 18},
                 {52, 27, true, 25}, {51, 27, false, 0}, {100, 10, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        // The left edge is 10, not 0, so a result that forgets the edit's own position fails.
        const TRect r{10, 0, 10 + c.Width, c.Height};
        TRect button;
        Painter.CalcEllipsisButtonRect(nullptr, r, button);
        if (!c.Shown) {
            // Only the width is compared: where a hidden button's empty rectangle lies is left
            // open.
            EXPECT_EQ(button.Width(), 0);
            continue;
        }
        // First case: the edit spans 10 to 48, so an outer width of 18 gives {31, 2, 47, 18}, a
        // button 16 wide.
        EXPECT_EQ(button, (TRect{r.Right - c.OuterWidth + 1, 2, r.Right - 1, c.Height - 2}));
    }
}

TEST_F(BarEditPainterTest, SpinButtonsNeedTwiceTheirWidthAndSplitAtTheMiddle)
{
    // Each height comes with two widths one pixel apart. At height 20 the button is 19 wide and an
    // edit of 40 shows it, while 39 shows neither half.
    struct Case
    {
        int Height;
        TSize Arrow;
        int Width;
        int ButtonWidth;  // 0: no buttons
    } cases[] = {{20, {7, 4}, 40, 19}, {20, {7, 4}, 39, 0}, {24, {9, 5}, 48, 23}, {24, {9, 5}, 47, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        TSize arrow;
        Painter.GetSpinArrowSize(c.Height, arrow);
        EXPECT_EQ(arrow.cx, c.Arrow.cx);
        EXPECT_EQ(arrow.cy, c.Arrow.cy);
        const TRect r{0, 0, c.Width, c.Height};
        TRect upper, lower;
        // The second argument picks the half: 1 is the upper button, 2 the lower.
        Painter.CalcSpinButtonRect(r, 1, upper);
        Painter.CalcSpinButtonRect(r, 2, lower);
        if (c.ButtonWidth == 0) {
            EXPECT_EQ(upper.Width(), 0);
            EXPECT_EQ(lower.Width(), 0);
            continue;
        }
        // The button less its borders (1, 0, 1, 0).
        EXPECT_EQ(upper, (TRect{c.Width - c.ButtonWidth + 1, 0, c.Width - 1, c.Height / 2}));
        // For 40 x 20 the halves are {22, 0, 39, 10} and {22, 10, 39, 20}: they share the edge at
        // 10, with no gap or overlap. Both heights in the table are even, so the halving is exact.
        EXPECT_EQ(lower, (TRect{c.Width - c.ButtonWidth + 1, c.Height / 2, c.Width - 1, c.Height}));
    }
}

TEST_F(BarEditPainterTest, StaticBordersTakeTheirWidthAndTheBumpTwoPixelsPerSide)
{
    // The first and last rows give a width that differs from the inset: none keeps 0 in spite of
    // width 3, and bump takes 2 in spite of width 1. Using the width for all styles would fail
    // there.
    struct Case
    {
        TdxBarStaticBorderStyle Style;
        int Width;
        int Inset;
        bool Drawn;
    } cases[] = {{sbsNone, 3, 0, false},  {sbsLowered, 1, 1, true}, {sbsRaised, 2, 2, true},
                 {sbsEtched, 2, 2, true}, {sbsBump, 1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        Sheet picture(40, 30);
        TcxCanvas canvas(picture.Bitmap.GetCanvas());
        TdxBarStaticLikeControlDrawParams params(nullptr);
        params.Canvas = &canvas;
        params.BorderStyle = c.Style;
        params.BorderWidth = c.Width;
        // Passed in and out: the painter shrinks it to what the border leaves, so bump turns it
        // into {7, 7, 33, 23}.
        TRect r{5, 5, 35, 25};
        Painter.DrawStaticBorder(&params, r);
        EXPECT_EQ(r, (TRect{5 + c.Inset, 5 + c.Inset, 35 - c.Inset, 25 - c.Inset}));
        EXPECT_EQ(!picture.Untouched(5, 5), c.Drawn);
        EXPECT_TRUE(picture.Untouched(15, 15));
    }
}

TEST_F(BarEditPainterTest, ProgressFillStaysInsideTheBarAndAnEmptyRangeDrawsOnlyTheFrame)
{
    // The draw parameters are built on a control, and this edit only supplies one; the range and
    // position come from the parameters.
    TdxBarEdit* host = NewItem<TdxBarEdit>("Host");
    Bar->GetItemLinks()->AddItem(host);
    ShowWindow();
    // The bar is 100 columns wide, so position 50 of 0 to 100 fills columns 0 to 49, and 250 stops
    // at column 99. In blocks the pitch is 10 columns, 8 filled and 2 empty, so the last block
    // runs from 90 to 97. Equal or reversed limits must give no fill.
    struct Case
    {
        const char* Name;
        int Min, Max, Position;
        bool Smooth;
        int FilledTo;  // the last column in the highlight colour, -1 none
    } cases[] = {{"half", 0, 100, 50, true, 49},       {"past the end", 0, 100, 250, true, 99},
                 {"before the start", 10, 20, 5, true, -1}, {"empty range", 5, 5, 5, true, -1},
                 {"reversed range", 10, 0, 5, true, -1}, {"blocks", 0, 100, 100, false, 97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sheet picture(120, 20);
        TcxCanvas canvas(picture.Bitmap.GetCanvas());
        TdxBarProgressControlDrawParams params(ControlOf(host));
        params.Canvas = &canvas;
        params.Min = c.Min;
        params.Max = c.Max;
        params.Position = c.Position;
        params.Smooth = c.Smooth;
        const TRect r{0, 2, 100, 14};
        Painter.DrawProgressBar(&params, r, clHighlight);
        // The scan covers the whole sheet, 20 columns more than the bar, so a fill that overruns
        // shows up as a larger last column.
        int last = -1;
        for (int x = 0; x < 120; ++x)
            if (picture.Is(x, 8, clHighlight))
                last = x;
        EXPECT_EQ(last, c.FilledTo);
        EXPECT_TRUE(picture.Untouched(100, 8)) << "nothing past the bar";
        EXPECT_FALSE(picture.Untouched(50, 8)) << "the frame is drawn";
    }
    // Blocks are two thirds of the thickness (12 -> 8) with two-pixel gaps.
    Sheet picture(120, 20);
    TcxCanvas canvas(picture.Bitmap.GetCanvas());
    TdxBarProgressControlDrawParams params(ControlOf(host));
    params.Canvas = &canvas;
    // Min, Max and Smooth keep their defaults here, so the gaps expected below also depend on
    // those defaults drawing blocks.
    params.Position = 100;
    Painter.DrawProgressBar(&params, {0, 2, 100, 14}, clHighlight);
    // First and last columns of the blocks at 0 and 10, then the start of the third at 20.
    for (int x : {0, 7, 10, 17, 20})
        EXPECT_TRUE(picture.Is(x, 8, clHighlight)) << x;
    for (int x : {8, 9, 18, 19})
        EXPECT_FALSE(picture.Is(x, 8, clHighlight)) << x;
}

TEST_F(BarEditPainterTest, EditAndComboPartsLieInsideTheBorderWithTheButtonAtTheRight)
{
    TdxBarEdit* edit = NewItem<TdxBarEdit>("Edit");
    edit->SetCaption("Город"_cp);
    // The width covers the box and its border but not the caption, which is added to its left.
    edit->SetWidth(90);
    edit->SetShowCaption(true);
    Bar->GetItemLinks()->AddItem(edit);
    TdxBarCombo* combo = NewItem<TdxBarCombo>("Combo");
    combo->SetWidth(110);
    Bar->GetItemLinks()->AddItem(combo);
    ShowWindow();

    TdxBarItemControl* editControl = ControlOf(edit);
    const TRect item = editControl->GetItemRect();
    const std::vector<TRect>& parts = editControl->GetParts();
    // Stops the test here on a wrong count, since the parts are indexed right after.
    ASSERT_EQ(parts.size(), 3u);
    // caption part | edit box inside a 2-pixel border, 90 wide in all
    EXPECT_EQ(parts[kEditPartCaption].Left, item.Left);
    EXPECT_EQ(parts[kEditPartCaption].Right, item.Right - 90);
    EXPECT_EQ(parts[kEditPartBox], (TRect{item.Right - 88, item.Top + 2, item.Right - 2, item.Bottom - 2}));
    EXPECT_EQ(item.Height(), Window->FEditControlHeight);

    TdxBarItemControl* comboControl = ControlOf(combo);
    const TRect citem = comboControl->GetItemRect();
    const std::vector<TRect>& cparts = comboControl->GetParts();
    ASSERT_EQ(cparts.size(), 4u);
    // No caption is shown for the combo, so its item is exactly the width set.
    EXPECT_EQ(citem.Width(), 110);
    EXPECT_EQ(cparts[kEditPartButton],
              (TRect{citem.Right - 2 - Window->FComboButtonWidth, citem.Top + 2, citem.Right - 2, citem.Bottom - 2}));
    // One pixel column separates the box from the button.
    EXPECT_EQ(cparts[kEditPartBox].Right, cparts[kEditPartButton].Left - 1);
    EXPECT_EQ(cparts[kEditPartBox].Left, citem.Left + 2);
}

TEST_F(BarEditPainterTest, PushButtonIsRaisedUntilPressed)
{
    Sheet picture(60, 24);
    Painter.DrawPushButton(picture.DC(), false, "OK", {0, 0, 60, 24});
    // On a 60 x 24 button (59, 23) is the outermost corner pixel, and (58, 22) lies one step
    // inside it. At (58, 1), where the light and dark edges meet, the face colour shows.
    EXPECT_TRUE(picture.Is(59, 23, clBtnText));
    EXPECT_TRUE(picture.Is(1, 1, clBtnHighlight));
    EXPECT_TRUE(picture.Is(58, 22, clBtnShadow));
    EXPECT_TRUE(picture.Is(58, 1, clBtnFace));
    Sheet pressed(60, 24);
    Painter.DrawPushButton(pressed.DC(), true, "OK", {0, 0, 60, 24});
    EXPECT_FALSE(pressed.Is(1, 1, clBtnHighlight));
    // An undrawn sheet would pass the check above, so this one proves that the pressed button was
    // painted.
    EXPECT_FALSE(pressed.Untouched(30, 12));
}

TEST_F(BarEditPainterTest, HostedEditorContentOffsetsComeFromTheButtonBordersAndOffsets)
{
    TRect offsets;
    // Starts at -1 so that the expected 0 has to come from the call.
    int height = -1;
    CalcEditContentHeight(&Painter, offsets, height);
    EXPECT_EQ(offsets, (TRect{2, 0, 2, 2}));
    EXPECT_EQ(height, 0);
    TRect content;
    GetEditContentRect(&Painter, {10, 10, 60, 30}, content);
    // The content loses 2 pixels on all four sides, although the offsets above have 0 at the top;
    // the two results are not interchangeable.
    EXPECT_EQ(content, (TRect{12, 12, 58, 28}));
    EXPECT_EQ(Painter.CalcEditControlHeight(nullptr, 13), 13 + 6);
}

TEST_F(BarEditPainterTest, ADropDownWithAGripReservesItsStripAwayFromTheItem)
{
    TdxBarCombo* combo = NewItem<TdxBarCombo>("Combo");
    Bar->GetItemLinks()->AddItem(combo);
    ShowWindow();
    const TRect item = ControlOf(combo)->GetItemRect();
    // The grip corner follows from where the drop-down lies relative to the item on the screen, so
    // the item's origin is converted to screen coordinates first.
    const TPoint origin = Window->ClientToScreen({item.Left, item.Top});
    struct Case
    {
        const char* Name;
        int Dx, Dy;  // the window's top-left from the item's
        // Bit 0 means right and bit 1 means bottom: 3 is bottom right, 0 is top left. The corner
        // is the one away from the item, so a window above and to the left gets 0.
        int Corner;
        bool StripAtBottom;
    } cases[] = {{"below, growing right", 0, 30, 3, true},
                 {"below, growing left", -60, 30, 2, true},
                 {"above, growing right", 0, -90, 1, false},
                 {"above, growing left", -60, -90, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Created without WS_VISIBLE: only its position matters, and nothing appears on the
        // screen.
        HWND wnd = CreateWindowEx(0, "STATIC", "", WS_POPUP, origin.X + c.Dx, origin.Y + c.Dy, 100, 80, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        TRect r{0, 0, 100, 80};
        int corner = -1;
        Painter.CalcDropDownWindowRect(wnd, r, true, combo, corner);
        EXPECT_EQ(corner, c.Corner);
        const int strip = Painter.GetDropDownNCHeight();
        EXPECT_EQ(r, c.StripAtBottom ? (TRect{1, 1, 99, 79 - strip}) : (TRect{1, 1 + strip, 99, 79}));
        // The previous call shrank the rectangle in place, so it has to be reset. Without a grip
        // just the one-pixel edge is taken, and the corner comes back as 0 wherever the window
        // lies.
        r = {0, 0, 100, 80};
        Painter.CalcDropDownWindowRect(wnd, r, false, combo, corner);
        EXPECT_EQ(r, (TRect{1, 1, 99, 79}));
        EXPECT_EQ(corner, 0);
        DestroyWindow(wnd);
    }
}

// A resizable drop-down's frame: the strip along the edge away from the item, with the size grip
// in the grip corner and the close button at the strip's other end; the client area is not
// touched. Without a grip the frame is the two rings alone.
TEST_F(BarEditPainterTest, TheDropDownFrameDrawsTheGripStripOnTheGripCornersEdge)
{
    constexpr int kW = 140, kH = 100;
    HWND wnd = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_BORDER, 10, 10, kW, kH, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    const int strip = GetDropDownNCHeight();
    // Room for the four frames side by side, each followed by an 8-pixel gap.
    Sheet picture(4 * (kW + 8), kH);
    struct Case
    {
        int Corner;
        bool Bottom, Right;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Corner);
        Sheet sheet(kW, kH);
        TRect grip, close;
        Painter.DrawDropDownWindowFrame(sheet.DC(), wnd, true, c.Corner, grip, close, false, false);
        // Samples the middle of the strip, then the line on its inner side. With a strip of 17,
        // for example, the bottom case reads rows 91 and 82, the top case rows 9 and 17.
        const int stripY = c.Bottom ? kH - 1 - strip / 2 : 1 + strip / 2;
        const int lineY = c.Bottom ? kH - 1 - strip : strip;
        EXPECT_TRUE(sheet.Is(kW / 2, stripY, clBtnFace)) << "the strip";
        EXPECT_TRUE(sheet.Is(kW / 2, lineY, clWindowFrame)) << "the line between strip and list";
        EXPECT_TRUE(sheet.Untouched(kW / 2, kH / 2)) << "the client area";
        // The grip's ridges lie in its corner, none at the strip's other end (the close button's).
        const int gripX0 = c.Right ? kW - 1 - GetSystemMetrics(SM_CXVSCROLL) : 1;
        const int gripY0 = c.Bottom ? kH - 1 - GetSystemMetrics(SM_CYHSCROLL) : 1;
        int ridges = 0;
        for (int y = gripY0; y < gripY0 + GetSystemMetrics(SM_CYHSCROLL); ++y)
            for (int x = gripX0; x < gripX0 + GetSystemMetrics(SM_CXVSCROLL); ++x)
                ridges += sheet.Is(x, y, clBtnShadow) ? 1 : 0;
        // A lower bound rather than an exact count, because the area searched follows the system's
        // scroll bar metrics.
        EXPECT_GT(ridges, 3);
        BitBlt(picture.DC(), c.Corner * (kW + 8), 0, kW, kH, sheet.DC(), 0, 0, SRCCOPY);
    }
    SaveScreenshot(picture.Bitmap, "bars_dropdown_grip");

    Sheet plain(kW, kH);
    TRect grip, close;
    // Corner 3 is passed although there is no grip; the row where its strip would lie must stay
    // untouched.
    Painter.DrawDropDownWindowFrame(plain.DC(), wnd, false, 3, grip, close, false, false);
    EXPECT_TRUE(plain.Is(1, kH / 2, clWindow)) << "the inner ring";
    EXPECT_TRUE(plain.Untouched(kW / 2, kH - 1 - strip / 2)) << "no strip";
    DestroyWindow(wnd);
}
