/*
 * Checks the progress bar from its arithmetic up to its painted pixels. The first tests call the
 * geometry, gradient, segment and text functions directly with tables of numbers. The form tests
 * then create bars, change their properties, pump the message queue and read pixels from an
 * off-screen bitmap. Others send the settings through a form description, look up the filter
 * editor for the properties and paint with a fake theme that records the parts it is asked for.
 * Contact sheets are saved as pictures for viewing.
 */
#include "controls/editors/specialised/progress_bar.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/float_text.h"
#include "platform/forms/form_test_driver.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Compares edge by edge; the callers print the actual rectangle with RectText when it fails.
bool SameRect(const TRect& a, const TRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// --- Geometry, colours and texts -----------------------------------------------------------------

TEST(ProgressBarGeometry, RectanglesOfTheFilledPartTheOverloadZoneAndThePeak)
{
    // Input is filled by position: bar rectangle, vertical flag, Min, Max and position, then the
    // overload flag and value, then the peak flag, value and size. A row may stop early and leave
    // the rest at their defaults.
    struct Case
    {
        const char* Name;
        TcxProgressBarGeometryInput Input;
        TRect Progress;
        bool OverloadVisible;
        TRect Overload;
        TRect Peak;
    };
    const TRect h{0, 0, 200, 20};
    const TRect v{0, 0, 20, 100};
    // The filled length is the share of the range times the bar's length: (100 - 50) / (150 - 50)
    // of 200 is 100. With an overload value of 80 the fill stops at 160 and the overload zone goes
    // on from there. Vertical bars count from the bottom, so 30 of 100 fills from 70 down to 100.
    // A peak at 70 starts at 140, and one that would pass the end is moved back, as in 200 - 6 =
    // 194.
    const Case cases[] = {
        {"half of 50..150", {h, false, 50, 150, 100}, {0, 0, 100, 20}, false, {}, {}},
        {"empty", {h, false, 0, 100, 0}, {0, 0, 0, 20}, false, {}, {}},
        {"Max = Min counts a range of 1", {h, false, 10, 10, 10.5}, {0, 0, 100, 20}, false, {}, {}},
        {"Max = Min and a far position fill the bar, no more",
         {h, false, 0, 0, 2147483647.0},
         {0, 0, 200, 20},
         false,
         {},
         {}},
        {"vertical far position", {v, true, 0, 0, 1e12}, {0, 0, 20, 100}, false, {}, {}},
        {"below Min is empty", {h, false, 50, 150, -1e12}, {0, 0, 0, 20}, false, {}, {}},
        {"overload from 80", {h, false, 0, 100, 100, true, 80}, {0, 0, 160, 20}, true, {160, 0, 200, 20}, {}},
        {"below the overload value", {h, false, 0, 100, 50, true, 80}, {0, 0, 100, 20}, false, {}, {}},
        {"vertical fills from the bottom", {v, true, 0, 100, 30}, {0, 70, 20, 100}, false, {}, {}},
        {"vertical overload", {v, true, 0, 100, 90, true, 80}, {0, 20, 20, 100}, true, {0, 10, 20, 20}, {}},
        {"peak",
         {h, false, 0, 100, 30, false, 80, true, 70, 2},
         {0, 0, 60, 20},
         false,
         {},
         {140, 0, 142, 20}},
        {"peak at Max moved inside",
         {h, false, 0, 100, 100, false, 80, true, 100, 6},
         {0, 0, 200, 20},
         false,
         {},
         {194, 0, 200, 20}},
        {"vertical peak at Max moved inside",
         {v, true, 0, 100, 100, false, 80, true, 100, 4},
         {0, 0, 20, 100},
         false,
         {},
         {0, 0, 20, 4}},
        {"a peak wider than the bar covers it",
         {h, false, 0, 100, 100, false, 80, true, 50, 2147483647},
         {0, 0, 200, 20},
         false,
         {},
         {0, 0, 200, 20}},
        {"a vertical peak taller than the bar covers it",
         {v, true, 0, 100, 100, false, 80, true, 50, 2147483647},
         {0, 0, 20, 100},
         false,
         {},
         {0, 0, 20, 100}},
    };
    for (const Case& c : cases) {
        const TcxProgressBarGeometry g = CalculateProgressBarGeometry(c.Input);
        EXPECT_TRUE(SameRect(g.ProgressRect, c.Progress)) << c.Name << ": " << RectText(g.ProgressRect);
        EXPECT_EQ(g.OverloadVisible, c.OverloadVisible) << c.Name;
        // The rectangle is compared only when the zone is visible; otherwise its contents are left
        // open.
        if (c.OverloadVisible) {
            EXPECT_TRUE(SameRect(g.OverloadRect, c.Overload)) << c.Name << ": " << RectText(g.OverloadRect);
        }
        EXPECT_EQ(g.PeakVisible, c.Input.ShowPeak) << c.Name;
        if (c.Input.ShowPeak) {
            EXPECT_TRUE(SameRect(g.PeakRect, c.Peak)) << c.Name << ": " << RectText(g.PeakRect);
        }
    }
}

TEST(ProgressBarGeometry, GradientChannelsFollowTheFormulaAndStayInRange)
{
    // The ends, the middle, and distances past either end.
    EXPECT_EQ(ProgressBarGradientColor(TColor(0x000000), TColor(0xFFFFFF), 0, 100), TColor(0x000000));
    EXPECT_EQ(ProgressBarGradientColor(TColor(0x000000), TColor(0xFFFFFF), 100, 100), TColor(0xFFFFFF));
    // The top byte pair is blue: 128 + 127 / 2 = 191.5 rounds to 192, or C0. The other two
    // channels go from 0 to 255 and give 127.5, rounded to 128, or 80.
    EXPECT_EQ(ProgressBarGradientColor(TColor(0x800000), TColor(0xFFFFFF), 50, 100), TColor(0xC08080));
    // At three times the length the red channel would reach -510 and the green one 765, so both
    // are clamped, to 0 and 255.
    EXPECT_EQ(ProgressBarGradientColor(TColor(0x0000FF), TColor(0x00FF00), 300, 100), TColor(0x00FF00));
    // A fixed seed gives the same 500 colour pairs on each run, so a failure can be repeated by
    // its index.
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        const TColor begin = TColor(random() & 0xFFFFFF);
        const TColor end = TColor(random() & 0xFFFFFF);
        const int length = 1 + int(random() % 400);
        // Distances run from -100 to 499 while lengths run from 1 to 400, so both ends are
        // overshot.
        const int distance = int(random() % 600) - 100;
        const unsigned c = unsigned(ProgressBarGradientColor(begin, end, distance, length));
        // A plain colour uses the low three bytes; anything in the top byte would make it a
        // different kind of TColor.
        EXPECT_EQ(c & 0xFF000000u, 0u);
        for (int shift : {0, 8, 16}) {
            const double b = (unsigned(begin) >> shift) & 0xFF;
            const double e = (unsigned(end) >> shift) & 0xFF;
            // Each channel is interpolated on its own, rounded to the nearest integer and clamped
            // last, so the ramp beyond the ends turns flat.
            const double expected = std::clamp(std::round(distance * (e - b) / length + b), 0.0, 255.0);
            EXPECT_EQ(double((c >> shift) & 0xFF), expected) << i;
        }
    }
}

TEST(ProgressBarGeometry, LedSegmentsAreTwoThirdsOfTheBreadthWithGapsOfTwo)
{
    // Two thirds of 21 is 14. For a breadth of 1 the share would round down to 0, so the thickness
    // is held at 1 or more.
    EXPECT_EQ(ProgressBarLedThickness(21), 14);
    EXPECT_EQ(ProgressBarLedThickness(1), 1);
    // Filled is the length to cover and Bar the whole length. Full tells that the bar is complete,
    // which changes where the last segment ends.
    struct Case
    {
        int Filled, Bar, Thickness;
        bool Full;
        std::vector<std::pair<int, int>> Segments;
    };
    // A segment starts at each multiple of thickness plus 2, so 6 gives 0, 8, 16 and so on. In the
    // first row the third segment is cut at the filled length of 20. In the full bar the last one
    // would end at 38 and is stretched to 40, so no gap is left at the end.
    const Case cases[] = {
        {20, 40, 6, false, {{0, 6}, {8, 14}, {16, 20}}},
        {40, 40, 6, true, {{0, 6}, {8, 14}, {16, 22}, {24, 30}, {32, 40}}}, // a full bar ends flush
        {10, 10, 2, true, {{0, 2}, {4, 6}, {8, 10}}}, // a 2-pixel image: 2-pixel segments, 2-pixel gaps
        {0, 40, 6, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const TcxProgressBarSegment& s : ProgressBarSegments(c.Filled, c.Bar, c.Thickness, c.Full))
            got.emplace_back(s.From, s.To);
        EXPECT_EQ(got, c.Segments) << c.Filled << "/" << c.Bar;
    }
}

TEST(ProgressBarProperties, TheTextIsThePercentagePaintedOrThePosition)
{
    TcxProgressBarProperties properties(nullptr);
    struct Case
    {
        double Min, Max;
        Variant Value;
        TcxProgressBarTextStyle Style;
        const char* Text;
    };
    // For 50..150 a value of 100 is (100 - 50) / 100, or 50 %. A value past Max is clamped before
    // either text is made, so 120 shows as 100 % or as position 100. Text holding a number is
    // converted first: "150" of 200 is 75 %.
    const Case cases[] = {
        {0, 100, Variant(50), cxtsPercent, "50 %"},
        {50, 150, Variant(100), cxtsPercent, "50 %"}, // the share of the range, not the value
        {0, 100, Variant(120), cxtsPercent, "100 %"},
        {0, 200, Variant(AnsiString("150")), cxtsPercent, "75 %"},
        {0, 100, Variant(AnsiString("12a")), cxtsPercent, "0 %"}, // not a number: 0
        {0, 100, Null(), cxtsPercent, "0 %"},
        {0, 100, Variant(120), cxtsPosition, "100"},
    };
    for (const Case& c : cases) {
        // The object is shared by all rows, and a bound may push the other one along. Setting Min
        // first and Max last ends at the row's own range, whatever the previous row left.
        properties.SetMin(c.Min);
        properties.SetMax(c.Max);
        properties.SetShowTextStyle(c.Style);
        EXPECT_EQ(VarToStr(Variant(properties.GetDisplayText(c.Value))), c.Text) << c.Min << ".." << c.Max;
    }
    // A fraction in the locale's own form.
    EXPECT_EQ(VarToStr(Variant(properties.GetDisplayText(Variant(42.5)))), FloatToStr(42.5));
}

TEST(ProgressBarProperties, BoundsKeepTheirOrderAndPullTheOverloadAndPeakValuesAlong)
{
    TcxProgressBarProperties p(nullptr);
    EXPECT_EQ(p.GetMin(), 0);
    EXPECT_EQ(p.GetMax(), 100);
    p.SetPeakValue(90);
    // Both bounds move to 120 here, which leaves an empty range; the values between them have no
    // other place to go.
    p.SetMin(120); // above Max: Max follows, the overload and peak values rise to Min
    EXPECT_EQ(p.GetMax(), 120);
    EXPECT_EQ(p.GetOverloadValue(), 120);
    EXPECT_EQ(p.GetPeakValue(), 120);
    p.SetMax(10); // below Min: Min follows, both values fall to Max
    EXPECT_EQ(p.GetMin(), 10);
    EXPECT_EQ(p.GetOverloadValue(), 10);
    EXPECT_EQ(p.GetPeakValue(), 10);
    p.SetMax(200);
    // The range is now 10..200, so 500 is held at 200 and -5 below is raised to 10.
    p.SetOverloadValue(500);
    EXPECT_EQ(p.GetOverloadValue(), 200);
    p.SetOverloadValue(-5);
    EXPECT_EQ(p.GetOverloadValue(), 10);

    p.SetBarStyle(cxbsGradientLEDs);
    p.SetShowPeak(true);
    // A size of 0 would make the peak invisible, so the setter keeps at least 1.
    p.SetPeakSize(0);
    EXPECT_EQ(p.GetPeakSize(), 1);
    // The copy starts from its own defaults, so the values checked below must come from Assign.
    TcxProgressBarProperties copy(nullptr);
    copy.Assign(&p);
    EXPECT_EQ(copy.GetMin(), 10);
    EXPECT_EQ(copy.GetMax(), 200);
    EXPECT_EQ(copy.GetBarStyle(), cxbsGradientLEDs);
    EXPECT_TRUE(copy.GetShowPeak());
    EXPECT_EQ(copy.GetOverloadValue(), 10);
}

// --- The control --------------------------------------------------------------------------------

class ProgressBarFormTest : public SpecialisedFormTest
{
protected:
    // The form owns the bar. A test that needs a second bar creates it itself after this call,
    // since the form is shown here.
    TcxProgressBar* Build(int top = 10, int width = 200, int height = 21)
    {
        auto* bar = new TcxProgressBar(Form);
        bar->SetParent(Form);
        bar->SetBounds(10, top, width, height);
        ShowForm();
        return bar;
    }
    // The bar's picture, painted as on the screen.
    TColor PixelOf(TcxProgressBar* bar, int x, int y)
    {
        // Each call paints the whole bar anew, so a pixel reflects the current state. Coordinates
        // count from the bar's outer corner, border included.
        TBitmap picture;
        picture.SetPixelFormat(pf32bit);
        picture.SetSize(bar->GetWidth(), bar->GetHeight());
        bar->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
        return TColor(ColorToRGB(picture.GetCanvas()->GetPixels(x, y)));
    }
};

TEST_F(ProgressBarFormTest, PositionsStayInTheRangeAndTheBarIsNeverFocused)
{
    TcxProgressBar* bar = Build();
    bar->SetPosition(150);
    EXPECT_EQ(bar->GetPosition(), 100);
    // The position is clamped when it is set, so both bounds are changed before the next
    // SetPosition call: 10 is then raised to 50.
    bar->GetProperties()->SetMin(50);
    bar->GetProperties()->SetMax(150);
    bar->SetPosition(10);
    EXPECT_EQ(bar->GetPosition(), 50);
    // Text that is no number counts as 0, which lies below the range.
    bar->SetEditValue(Variant(AnsiString("not a number")));
    EXPECT_EQ(bar->GetPosition(), 50) << "0, clamped";
    bar->GetProperties()->SetMax(80);
    bar->SetPosition(120);
    EXPECT_EQ(bar->GetPosition(), 80);

    // Neither a click nor Tab focuses a standalone bar.
    auto* other = new TcxProgressBar(Form);
    other->SetParent(Form);
    other->SetBounds(10, 40, 200, 21);
    test_driver::PumpUntilIdle();
    form_test_driver::Click(bar);
    EXPECT_FALSE(bar->Focused());
    EXPECT_FALSE(bar->CanFocus());
    form_test_driver::PressKey(VK_TAB);
    EXPECT_FALSE(bar->Focused());
    EXPECT_FALSE(other->Focused());
}

TEST_F(ProgressBarFormTest, EachBarKeepsItsOwnPeakUntilThePeakValueIsSetAgain)
{
    TcxProgressBar* first = Build(10);
    auto* second = new TcxProgressBar(Form);
    second->SetParent(Form);
    second->SetBounds(10, 40, 200, 21);
    for (TcxProgressBar* bar : {first, second}) {
        bar->GetProperties()->SetShowPeak(true);
        bar->GetProperties()->SetPeakColor(clRed);
        // The text is switched off so that its pixels cannot cover the peak mark read below.
        bar->GetProperties()->SetShowText(false);
    }
    test_driver::PumpUntilIdle();
    first->SetPosition(70);
    test_driver::PumpUntilIdle();
    // Falling from 70 to 30 must leave the peak where it was, because it follows only rising
    // positions.
    first->SetPosition(30);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(first->PeakReached(), 70);
    EXPECT_EQ(first->GetProperties()->GetPeakValue(), 0) << "the settings keep what was set, not a bar's peak";
    // 198 client pixels: the peak at 70 % starts at 139.
    EXPECT_EQ(PixelOf(first, 1 + 139, first->GetHeight() / 2), TColor(ColorToRGB(clRed)));
    // The other bar has a peak of its own, so it shows 20 and not the 70 of the first.
    second->SetPosition(20);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(second->PeakReached(), 20);

    // The value is already 0, so it is the act of setting it that restarts the peak from the
    // current position of 30.
    first->GetProperties()->SetPeakValue(0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(first->PeakReached(), 30) << "set again, the peak follows the position";
}

TEST_F(ProgressBarFormTest, HalfTheBarForTheMiddleOfAnyRangeAndTheTextInvertedOverTheFill)
{
    // A width of 202 leaves 200 inside the border, so one percent of the range is two pixels.
    TcxProgressBar* bar = Build(10, 202, 22);
    bar->GetProperties()->SetShowText(false);
    bar->GetProperties()->SetMin(50);
    bar->GetProperties()->SetMax(150);
    bar->SetPosition(100);
    test_driver::PumpUntilIdle();
    // TColor stores blue in its highest used byte, so 0x800000 is navy, the colour the bar is
    // expected to have before one is set.
    const TColor navy = TColor(ColorToRGB(TColor(0x800000)));
    // The client is 200 wide inside a one-pixel border: columns 1..100 are filled.
    EXPECT_EQ(PixelOf(bar, 100, 10), navy);
    // (100 - 50) / 100 of 200 is 100 columns, so column 101 is the first one beyond the fill.
    EXPECT_NE(PixelOf(bar, 101, 10), navy);

    // The text over the fill is the inverse of the bar; beyond it, the text colour.
    bar->GetProperties()->SetShowText(true);
    bar->GetProperties()->SetBeginColor(TColor(0x00FFFF)); // yellow: its inverse is blue
    test_driver::PumpUntilIdle();
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(bar->GetWidth(), bar->GetHeight());
    bar->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(picture, "progress_bar_inverted_text");
    int blue = 0;
    // The scan stops at column 100, where the fill ends, because text beyond it has its ordinary
    // colour.
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x <= 100; ++x)
        {
            // Yellow exclusive-or white is blue; the text's smoothed edges give darker blues.
            const unsigned c = unsigned(ColorToRGB(picture.GetCanvas()->GetPixels(x, y)));
            // A pixel counts when red and green are low and blue stands out. The limits leave room
            // for the darker edge pixels, which a comparison with pure blue would miss.
            blue += (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) > 0x60 ? 1 : 0;
        }
    EXPECT_GT(blue, 10) << "text pixels over the fill are inverted";
    bar->GetProperties()->SetSolidTextColor(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(PixelOf(bar, 100, bar->GetHeight() / 2), TColor(ColorToRGB(TColor(0x00FFFF))));
    // The same bitmap is painted again, so the inverted text from the first picture is covered.
    bar->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x <= 100; ++x) {
            const unsigned c = unsigned(ColorToRGB(picture.GetCanvas()->GetPixels(x, y)));
            // The same colour test as above now has to fail for each pixel of the filled part.
            EXPECT_FALSE((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) > 0x60)
                << "solid text is never inverted: " << x << "," << y;
        }
}

TEST_F(ProgressBarFormTest, ContactSheetOfStylesOrientationsOverloadPeakAndText)
{
    // One row of the sheet per style: the row number picks the style here and the values and texts
    // below.
    const TcxProgressBarBarStyle styles[] = {cxbsSolid, cxbsLEDs, cxbsGradient, cxbsGradientLEDs, cxbsBitmap,
                                             cxbsBitmapLEDs};
    TBitmap image;
    image.SetPixelFormat(pf32bit);
    image.SetSize(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            image.GetCanvas()->SetPixels(x, y, (x + y) % 4 < 2 ? TColor(0x2E8B57) : TColor(0x98FB98));
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    // Horizontal bars take the left 250 pixels, 30 per row. Vertical ones stand to the right, 60
    // apart, so the last one ends at 590 of 610.
    sheet.SetSize(6 * 60 + 250, 6 * 30 + 20);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    TcxCanvas canvas(sheet.GetCanvas());
    TcxEditStyle style(nullptr, cxsiNormal);
    for (int row = 0; row < 6; ++row) {
        TcxProgressBarProperties p(nullptr);
        p.SetBarStyle(styles[row]);
        p.SetForegroundImage(&image);
        p.SetShowOverload(true);
        p.SetShowPeak(true);
        p.SetPeakValue(95);
        p.SetBarBevelOuter(row % 2 == 0 ? cxbvNone : cxbvLowered);
        p.SetShowTextStyle(row == 3 ? cxtsPosition : cxtsPercent);
        // Each painted bar gets a view info of its own, so nothing calculated for the horizontal
        // bar is carried into the vertical one.
        TcxCustomProgressBarViewInfo info;
        const TRect r{10, 10 + row * 30, 230, 32 + row * 30};
        // The fills end at different points relative to the peak at 95, and the last row shows a
        // full bar in both directions.
        const int horizontalValues[] = {90, 95, 95, 60, 70, 100};
        const int verticalValues[] = {90, 55, 95, 85, 45, 100};
        PaintInplace(&canvas, &p, &style, r, Variant(horizontalValues[row]), info);
        // The same properties are turned for the second bar, so the two pictures of a row differ
        // in direction and value alone.
        p.SetOrientation(cxorVertical);
        p.SetTextOrientation(cxorVertical);
        TcxCustomProgressBarViewInfo vertical;
        const TRect v{250 + row * 60, 10, 290 + row * 60, 190};
        PaintInplace(&canvas, &p, &style, v, Variant(verticalValues[row]), vertical);
    }
    SaveScreenshot(sheet, "progress_bar_sheet");
}

} // namespace

namespace {

// Form type that the description below names as its root; the components inside it carry the
// settings under test.
class TProgressBarRoot : public TForm
{
    DECLARE_CLASS(TProgressBarRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

template <> void ClassDescription<TProgressBarRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TProgressBarRoot)

namespace {

TEST_F(ProgressBarFormTest, SettingsRoundTripThroughFormDescriptionsWithOnlyWhatDiffers)
{
    RegisterClasses({ClassOf<TcxProgressBar>()});
    TProgressBarRoot root(nullptr);
    // Position 120 lies outside the default range of 0..100, and setting a position clamps it, so
    // the bounds stand before it in the text.
    ReadComponentText(&root, "object Root: TProgressBarRoot\n"
                             "  object Load: TcxProgressBar\n"
                             "    Properties.BarStyle = cxbsGradientLEDs\n"
                             "    Properties.Max = 150.0\n"
                             "    Properties.Min = 50.0\n"
                             "    Properties.PeakValue = 90.0\n"
                             "    Properties.ShowPeak = True\n"
                             "    Properties.Orientation = cxorVertical\n"
                             "    Position = 120.0\n"
                             "  end\n"
                             "  object Plain: TcxProgressBar\n"
                             "  end\n"
                             "end\n");
    auto* load = dynamic_cast<TcxProgressBar*>(root.FindComponent("Load"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->GetProperties()->GetMin(), 50);
    EXPECT_EQ(load->GetProperties()->GetMax(), 150);
    EXPECT_EQ(load->GetProperties()->GetPeakValue(), 90);
    EXPECT_EQ(load->GetPosition(), 120);

    const AnsiString text = WriteComponentText(&root);
    // The numbers are searched for without their fraction, so the check holds whether the writer
    // ends them with ".0" or not.
    for (const char* line : {"Properties.BarStyle = cxbsGradientLEDs", "Properties.PeakValue = 90",
                             "Properties.Max = 150", "Properties.Min = 50", "Position = 120",
                             "Properties.Orientation = cxorVertical"})
        EXPECT_NE(text.find(line), AnsiString::npos) << line << "\n" << text;
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos);
    // Plain is the last component, so a search from its offset meets no other bar's settings.
    EXPECT_EQ(text.find("Properties.", plainAt), AnsiString::npos) << text;
    EXPECT_EQ(text.find("Position", plainAt), AnsiString::npos) << text;

    // The second form is read from the written text, which shows that the reader accepts what the
    // writer produces.
    TProgressBarRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxProgressBar*>(again.FindComponent("Load"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetProperties()->GetPeakValue(), 90);
    EXPECT_EQ(reread->GetProperties()->GetBarStyle(), cxbsGradientLEDs);
    EXPECT_EQ(reread->GetPosition(), 120);
}

TEST_F(ProgressBarFormTest, AColumnIsFilteredWithASpinEditorOverTheBarsRange)
{
    TcxProgressBarProperties bar(nullptr);
    bar.SetMin(50);
    bar.SetMax(150);
    // The controller finds the filter helper by the class of the properties, not by the class of
    // the control.
    const TClass helper = GetFilterEditsController().FindHelper(ClassOf<TcxProgressBarProperties>());
    ASSERT_EQ(helper, ClassOf<TcxFilterProgressBarHelper>());
    // The caller receives ownership of the created editor, so a smart pointer holds it and the
    // cast below only borrows it.
    std::unique_ptr<TcxCustomEdit> filter(GetFilterEdit(helper, &bar));
    auto* spin = dynamic_cast<TcxSpinEdit*>(filter.get());
    ASSERT_NE(spin, nullptr);
    // The editor takes its limits from the bar's own range, so a filter value can match any
    // position in the column.
    EXPECT_EQ(spin->GetActiveProperties()->GetMinValue(), 50);
    EXPECT_EQ(spin->GetActiveProperties()->GetMaxValue(), 150);
    EXPECT_EQ(spin->GetActiveProperties()->GetButtons()->Count(), 2);
}

// The theme's progress parts as a fake draws them: the bar light grey with a dark rim, a chunk green.
std::vector<int> ThemedParts;
// Stands in for the theme's drawing function: it records the part asked for and fills its
// rectangle with a flat colour. Parts 1 and 2 are treated as the bar and get a rim; any other part
// is painted as a chunk.
HRESULT DrawFakeProgressPart(HTHEME, HDC dc, int part, int, const TRect* rect, const TRect*)
{
    ThemedParts.push_back(part);
    const bool bar = part == 1 || part == 2;
    HBRUSH fill = CreateSolidBrush(bar ? 0xE8E8E8 : 0x22B14C);
    FillRect(dc, rect, fill);
    // The brush was created for this call, so it is released here, as is the rim's below.
    DeleteObject(fill);
    if (bar) {
        HBRUSH rim = CreateSolidBrush(0x808080);
        FrameRect(dc, rect, rim);
        DeleteObject(rim);
    }
    return 0;
}

TEST_F(ProgressBarFormTest, ThemedBarsDrawTheThemesPartsWithoutAnOverloadZone)
{
    // The fake is installed before the bar exists, so the first themed painting already goes
    // through it.
    InstallFakeThemeDrawing(&DrawFakeProgressPart);

    TcxProgressBar* bar = Build(10, 202, 22);
    bar->GetStyle()->GetLookAndFeel()->SetNativeStyle(true);
    bar->GetProperties()->SetShowText(false);
    bar->GetProperties()->SetShowOverload(true);
    // The position of 80 lies above the overload value of 40, so without a theme the zone would be
    // visible.
    bar->GetProperties()->SetOverloadValue(40);
    bar->SetPosition(80);
    test_driver::PumpUntilIdle();
    const auto* info = static_cast<const TcxCustomProgressBarViewInfo*>(bar->GetEditViewInfo());
    // The checks below describe the themed layout, so the test stops here if the bar was not
    // themed.
    ASSERT_TRUE(info->Themed);
    EXPECT_FALSE(info->Geometry.OverloadVisible) << "the theme has no overload colours";
    // The theme's frame: 3 pixels at the start, 2 at the end.
    EXPECT_EQ(info->ContentRect.Left - info->BarRect.Left, 3);
    EXPECT_EQ(info->BarRect.Right - info->ContentRect.Right, 2);

    // SeveralChunks tells whether the fill is drawn as a row of separate chunks, as the LED styles
    // do, or as one piece.
    struct Case
    {
        TcxProgressBarBarStyle Style;
        TcxProgressBarOrientation Orientation;
        bool SeveralChunks;
    };
    const Case cases[] = {{cxbsSolid, cxorHorizontal, false},
                          {cxbsGradient, cxorHorizontal, false},
                          {cxbsLEDs, cxorHorizontal, true},
                          {cxbsGradientLEDs, cxorVertical, true}};
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(230, 4 * 30 + 100);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        bar->GetProperties()->SetBarStyle(c.Style);
        bar->GetProperties()->SetOrientation(c.Orientation);
        if (c.Orientation == cxorVertical) {
            // Automatic sizing is turned off first so that the height of 90 given next is kept.
            bar->SetAutoSize(false);
            bar->SetBounds(10, 10, 24, 90);
        }
        test_driver::PumpUntilIdle();
        // The list is emptied after the pump, so it holds only the parts drawn by the PaintTo call
        // below.
        ThemedParts.clear();
        bar->PaintTo(sheet.GetCanvas()->GetHandle(), 10, 10 + i * 30);
        ASSERT_FALSE(ThemedParts.empty()) << int(c.Style);
        // The bar has to come first, since the chunks are drawn on top of it: part 1 lying, part 2
        // standing.
        EXPECT_EQ(ThemedParts.front(), c.Orientation == cxorVertical ? 2 : 1) << int(c.Style);
        // The chunk part depends on the direction as well: 3 for a horizontal bar, 4 for a
        // vertical one.
        const int chunks = int(std::count(ThemedParts.begin(), ThemedParts.end(), c.Orientation == cxorVertical ? 4 : 3));
        EXPECT_EQ(chunks > 1, c.SeveralChunks) << int(c.Style) << " chunks " << chunks;
        EXPECT_GE(chunks, 1) << int(c.Style);
    }
    SaveScreenshot(sheet, "progress_bar_themed");

    // The form goes first, taking the themed bar with it, and the fake theme is removed after
    // that. The pointer is cleared so that the fixture does not keep the address of a deleted
    // form.
    delete Form;
    Form = nullptr;
    FakeTheme::Remove();
}

} // namespace
