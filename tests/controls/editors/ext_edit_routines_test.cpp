/*
 * Checks the small helpers behind the extended editors: frame and separator drawing, rectangle and
 * colour arithmetic, and the parsing of integers and colours. Drawing is compared pixel by pixel,
 * with one letter per pixel and one string per row. The other tests run tables of inputs and
 * expected results, chosen around the edges where a result is clamped, rejected or left alone.
 */
#include "controls/editors/ext_edit_routines.h"

#include "platform/forms/canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Adds nothing to its base; it gives the drawing tests a suite name of their own.
class ExtEditRoutinesDrawingTest : public FoundationDrawingTest
{
};

TEST_F(ExtEditRoutinesDrawingTest, BevelFrameCoversTheInclusiveEdgesAndAnswersTheInside)
{
    // The bitmap is one pixel larger than the frame both ways, so painting past the inclusive
    // edges 4 and 3 would replace a dot in the last column or row. The first colour takes the top
    // right and bottom left corners.
    CanvasBitmap target(6, 5);
    const TRect inner = DrawBevelFrame(target.Canvas.get(), {0, 0, 4, 3}, clRed, clBlue);
    EXPECT_EQ(inner, (TRect{1, 1, 3, 2}));
    EXPECT_EQ(target.Rows(), (Rows{"rrrrr.", "r...b.", "r...b.", "rbbbb.", "......"}));

    // The same on the platform canvas, offset, with the colours swapped as a pressed look does.
    CanvasBitmap offset(5, 4);
    // Edges are inclusive, so the answer {2, 2, 2, 2} is the single pixel in the middle and not an
    // empty rectangle.
    EXPECT_EQ(DrawBevelFrame(offset.Bitmap.GetCanvas(), {1, 1, 3, 3}, clBlue, clRed), (TRect{2, 2, 2, 2}));
    EXPECT_EQ(offset.Rows(), (Rows{".....", ".bbb.", ".b.r.", ".brr."}));
}

TEST_F(ExtEditRoutinesDrawingTest, DoubleSeparatorLinesSitThreeAndOneAboveTheBottom)
{
    // Unlike the frame, the right and bottom edges are exclusive here: with Right 3 and Bottom 5
    // the lines fill columns 0 to 2 of rows 2 and 4.
    CanvasBitmap plain(4, 5, clRed);
    DrawDoubleSeparatorLine(plain.Bitmap.GetCanvas(), {0, 0, 3, 5}, false);
    EXPECT_EQ(plain.Rows(), (Rows{"rrrr", "rrrr", "###r", "rrrr", "###r"}));

    CanvasBitmap selected(3, 4, clRed);
    DrawDoubleSeparatorLine(selected.Bitmap.GetCanvas(), {0, 0, 3, 4}, true);
    EXPECT_EQ(selected.Rows(), (Rows{"rrr", "...", "rrr", "..."}));
}

TEST(ExtEditRoutines, RectangleArithmetic)
{
    TRect r{10, 20, 30, 40};
    // The offsets are added to the sides as they stand: 10 - 1, 20 + 2, 30 + 3 and 40 - 4.
    // Negative values therefore grow the left and top but shrink the right and bottom.
    TRect& same = ExtendRect(r, -1, 2, 3, -4);
    EXPECT_EQ(&same, &r);
    EXPECT_EQ(r, (TRect{9, 22, 33, 36}));

    struct Case
    {
        TRect Rect;
        Integer Width, Height;
    };
    // Width and height are clamped separately: the last rectangle is 2 - (-4) = 6 wide, while its
    // height of 8 - 9 becomes 0.
    const Case cases[] = {{{0, 0, 5, 7}, 5, 7}, {{5, 7, 0, 0}, 0, 0}, {{3, 3, 3, 3}, 0, 0}, {{-4, 9, 2, 8}, 6, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClampedRectWidth(c.Rect), c.Width) << c.Rect.Left << "," << c.Rect.Right;
        EXPECT_EQ(ClampedRectHeight(c.Rect), c.Height) << c.Rect.Top << "," << c.Rect.Bottom;
    }
}

TEST(ExtEditRoutines, LightenColorClampsEveryChannelBothWays)
{
    struct Case
    {
        TColor Color;
        Integer DRed, DGreen, DBlue;
        TColor Expected;
    };
    // Each channel stops at its own limit: 250 + 10 gives 255, 20 - 60 gives 0, and the
    // neighbouring channels are not disturbed.
    const Case cases[] = {
        {TColor(RGB(250, 10, 10)), 10, 10, 10, TColor(RGB(255, 20, 20))},
        {TColor(RGB(100, 100, 100)), -30, -60, 0, TColor(RGB(70, 40, 100))},
        {TColor(RGB(20, 40, 200)), -60, -60, -60, TColor(RGB(0, 0, 140))},
        {TColor(RGB(1, 2, 3)), 1000, -1000, 0, TColor(RGB(255, 0, 3))},
        {clWhite, 0, 0, 0, clWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightenColor(c.Color, c.DRed, c.DGreen, c.DBlue), c.Expected) << std::hex << c.Color;
    // A system colour is resolved first, then shifted.
    const COLORREF face = ColorToRGB(clBtnFace);
    EXPECT_EQ(LightenColor(clBtnFace, 0, 0, 0), TColor(face));
    // A shift of -255 reaches black from any face colour, so the check holds under any system
    // theme.
    EXPECT_EQ(LightenColor(clBtnFace, -255, -255, -255), clBlack);
}

TEST(ExtEditRoutines, IntegerTextsAndExtraction)
{
    struct TextCase
    {
        const char* Text;
        bool IsInteger;
    };
    const TextCase texts[] = {{" 255 ", true}, {"-7", true}, {"$FF", true}, {"", false}, {"   ", false},
                              {"12a", false},  {"1 2", false}, {"-", false}};
    for (const TextCase& c : texts)
        EXPECT_EQ(IsIntegerText(c.Text), c.IsInteger) << '"' << c.Text << '"';

    struct ExtractCase
    {
        const char* Text;
        bool Stop;
        Integer Expected;
    };
    // Without Stop, other characters are skipped and the digits join, so 12a34 gives 1234; with
    // Stop, reading ends at the first of them and gives 12.
    const ExtractCase extracts[] = {{"12a34", false, 1234}, {"12a34", true, 12}, {"abc", false, 0},
                                    {"a12", true, 0},       {"-5 px", true, -5}, {"", false, 0}};
    for (const ExtractCase& c : extracts)
        EXPECT_EQ(ExtractInteger(c.Text, c.Stop), c.Expected) << '"' << c.Text << '"' << c.Stop;
    // The minus is kept even between digits, and the collected text is then no number.
    EXPECT_THROW(ExtractInteger("1-2", false), EConvertError);
}

TEST(ExtEditRoutines, ParseColorTakesNamesThenIntegerTexts)
{
    TColor color = clNone;
    EXPECT_TRUE(ParseColor(" 255 ", color));
    EXPECT_EQ(color, 255);
    EXPECT_TRUE(ParseColor("clWindow", color));
    // A system colour name gives the system colour's own code, not the RGB value it stands for at
    // the moment.
    EXPECT_EQ(color, TColor(0x80000005));
    EXPECT_TRUE(ParseColor("clRed", color));
    EXPECT_EQ(color, clRed);
    // A known colour is put in first to show that a failed parse leaves the variable alone.
    color = clGreen;
    EXPECT_FALSE(ParseColor("12a", color));
    EXPECT_FALSE(ParseColor("", color));
    EXPECT_EQ(color, clGreen);
}

TEST(ExtEditRoutines, NullAndEmptyVariants)
{
    EXPECT_TRUE(IsVarNullOrEmpty(Variant()));
    EXPECT_TRUE(IsVarNullOrEmpty(Null()));
    EXPECT_FALSE(IsVarNullOrEmpty(Variant(0)));
    EXPECT_FALSE(IsVarNullOrEmpty(Variant(AnsiString())));
}

} // namespace
