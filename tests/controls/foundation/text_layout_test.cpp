#include "controls/foundation/text_layout.h"

#include "controls/foundation/geometry.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "tests/controls/foundation/foundation_test_support.h"


namespace {
// The test font at height 10: every character 5 pixels wide, rows 10 pixels high.
constexpr int kFontHeight = 10;

struct LaidOutText
{
    std::vector<std::string> Texts;
    std::vector<int> Lefts;
    std::vector<int> Tops;
    std::vector<int> Breaks;
};

LaidOutText LayOut(HDC dc, const AnsiString& text, const TRect& r, unsigned flags, int maxRows = 0)
{
    TcxTextParams params;
    CalcTextParams(dc, flags, params);
    TcxTextRows rows;
    int count = 0;
    MakeTextRows(dc, text.data(), int(text.size()), r, params, rows, count, maxRows);
    PlaceTextRows(dc, r, params, rows, count);
    LaidOutText layout;
    for (int i = 0; i < count; ++i) {
        layout.Texts.emplace_back(rows[i].Text, std::size_t(rows[i].TextLength));
        layout.Lefts.push_back(rows[i].TextOriginX);
        layout.Tops.push_back(rows[i].TextOriginY);
        layout.Breaks.push_back(rows[i].BreakCount);
    }
    return layout;
}

TRect ClipBoxOf(HDC dc)
{
    TRect box{};
    GetClipBox(dc, &box);
    return box;
}
} // namespace

using TextLayoutTest = FoundationDrawingTest;

TEST_F(TextLayoutTest, RowsLeftsAndTopsFollowTheFlags)
{
    using V = std::vector<int>;
    using S = std::vector<std::string>;
    constexpr unsigned vCenter = mlvaCenter << mlVertAlignShift;
    constexpr unsigned vBottom = mlvaBottom << mlVertAlignShift;
    constexpr unsigned vSpread = mlvaSpread << mlVertAlignShift;
    struct Case
    {
        const char* Text;
        unsigned Flags;
        int Height;
        S Rows;
        V Lefts;
        V Tops;
    };
    const Case cases[] = {
        {"aaa bbb ccc dddd", mlWordBreak, 40, {"aaa bbb ", "ccc dddd"}, {0, 0}, {0, 10}},
        {"aaa bbb ccc dddd", mlWordBreak | mlhaCenter, 40, {"aaa bbb ", "ccc dddd"}, {7, 5}, {0, 10}},
        // A row broken after a blank aligns its last visible character, not the blank.
        {"aaa bbb ccc dd", mlWordBreak | mlhaRight, 40, {"aaa bbb ", "ccc dd"}, {15, 20}, {0, 10}},
        {"aaa bbbbbb cc", mlWordBreak | mlhaRight, 40, {"aaa bbbbbb ", "cc"}, {0, 40}, {0, 10}},
        {"aaa bbb ccc dddd", mlWordBreak | vCenter, 40, {"aaa bbb ", "ccc dddd"}, {0, 0}, {10, 20}},
        {"aaa bbb ccc dddd", mlWordBreak | vBottom, 40, {"aaa bbb ", "ccc dddd"}, {0, 0}, {20, 30}},
        {"aaa bbb ccc dddd", mlWordBreak | vSpread, 40, {"aaa bbb ", "ccc dddd"}, {0, 0}, {0, 30}},
        // A word wider than the rectangle keeps its row unless long words may break.
        {"abcdefghijklmno", mlWordBreak, 40, {"abcdefghijklmno"}, {0}, {0}},
        {"abcdefghijklmno", mlWordBreak | mlBreakLongWords, 40, {"abcdefghij", "klmno"}, {0, 0}, {0, 10}},
        {"abcdefghijklmno", mlWordBreak | mlBreakLongWords | mlhaRight, 40, {"abcdefghij", "klmno"}, {0, 25},
         {0, 10}},
        // Hard breaks end rows with or without word breaking; CR LF counts once.
        {"ab\r\ncd\nef", 0, 40, {"ab", "cd", "ef"}, {0, 0, 0}, {0, 10, 20}},
        {"ab\r\n\r\nef", mlWordBreak, 40, {"ab", "", "ef"}, {0, 0, 0}, {0, 10, 20}},
        // In one row a line break is an ordinary character.
        {"ab\ncd", mlSingleLine, 40, {"ab\ncd"}, {0}, {0}},
        // 2.5 rows of height: three rows, of which only two whole.
        {"a\nb\nc\nd", 0, 25, {"a", "b", "c"}, {0, 0, 0}, {0, 10, 20}},
        {"a\nb\nc\nd", mlWholeRowsOnly, 25, {"a", "b"}, {0, 0}, {0, 10}},
        // Keeping inside the rectangle stops a wide row and a tall block from starting outside it.
        {"abcdefghijklmno", mlhaRight | mlKeepInsideLeft, 40, {"abcdefghijklmno"}, {0}, {0}},
        {"a\nb\nc\nd\ne\nf", vBottom | mlKeepInsideTop, 40, {"a", "b", "c", "d", "e", "f"}, V(6, 0),
         {0, 10, 20, 30, 40, 50}},
    };
    CanvasBitmap target(50, 40);
    target.UseTestFont(kFontHeight);
    for (const Case& c : cases) {
        const LaidOutText layout = LayOut(target.DC(), c.Text, {0, 0, 50, c.Height}, c.Flags);
        EXPECT_EQ(layout.Texts, c.Rows) << c.Text << " flags " << std::hex << c.Flags;
        EXPECT_EQ(layout.Lefts, c.Lefts) << c.Text << " flags " << std::hex << c.Flags;
        EXPECT_EQ(layout.Tops, c.Tops) << c.Text << " flags " << std::hex << c.Flags;
    }
}

TEST_F(TextLayoutTest, JustifiedRowsDropTrailingBlanksAndTheParagraphEndStaysRagged)
{
    CanvasBitmap target(50, 40);
    target.UseTestFont(kFontHeight);
    const LaidOutText justify = LayOut(target.DC(), "aa bb cc dd ee", {0, 0, 50, 40}, mlhaJustify);
    EXPECT_EQ(justify.Texts, (std::vector<std::string>{"aa bb cc", "dd ee"}));
    EXPECT_EQ(justify.Breaks, (std::vector<int>{2, 0}));
    const LaidOutText all = LayOut(target.DC(), "aa bb cc dd ee", {0, 0, 50, 40}, mlhaJustifyAll);
    EXPECT_EQ(all.Breaks, (std::vector<int>{2, 1}));
}

TEST_F(TextLayoutTest, JustifiedRowFillsTheWidthWhenDrawn)
{
    CanvasBitmap target(50, 20);
    target.UseTestFont(kFontHeight);
    TRect r{0, 0, 50, 20};
    DrawTextWithHighlight(target.DC(), "aa bb cc dd ee", r, mlhaJustify, 0, 0, clNone, clNone);
    // "aa bb cc" is 40 pixels; the 10 spare go into its two blanks, so the last "c" ends the row.
    EXPECT_EQ(target.At(48, 5), clBlack);
    // The paragraph's last row is not stretched: "dd ee" ends at 25.
    EXPECT_EQ(target.At(23, 15), clBlack);
    EXPECT_EQ(target.At(33, 15), clWhite);
}

TEST_F(TextLayoutTest, MaxRowsCutsTheTextAndReportsIt)
{
    CanvasBitmap target(50, 40);
    target.UseTestFont(kFontHeight);
    TcxTextParams params;
    CalcTextParams(target.DC(), 0, params);
    TcxTextRows rows;
    int count = 0;
    const AnsiString text = "a\nb\nc";
    EXPECT_FALSE(MakeTextRows(target.DC(), text.data(), int(text.size()), {0, 0, 50, 40}, params, rows, count, 2));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(MakeTextRows(target.DC(), text.data(), int(text.size()), {0, 0, 50, 40}, params, rows, count, 3));
    EXPECT_TRUE(MakeTextRows(target.DC(), nullptr, 0, {0, 0, 50, 40}, params, rows, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetMaxTextRowWidth(rows, 5), 0);
}

TEST_F(TextLayoutTest, CalcRectMeasuresTheTextWithoutDrawing)
{
    CanvasBitmap target(60, 40);
    target.UseTestFont(kFontHeight);
    struct Case
    {
        const char* Text;
        unsigned Flags;
        TRect Expected;
        int Answer;
    };
    const Case cases[] = {
        // One row holds the whole text, however wide.
        {"aaa bbb ccc dddd", mlCalcRect | mlSingleLine, {0, 0, 84, 10}, 10},
        // Word-broken rows shrink the width to the widest row; the margins are added back.
        {"aaa bbb ccc dddd", mlCalcRect | mlWordBreak, {0, 0, 44, 20}, 20},
        {"aaa bbb ccc dddd", mlCalcRect | mlWordBreak | mlReturnRowCount, {0, 0, 44, 20}, 2},
    };
    for (const Case& c : cases) {
        TRect r{0, 0, 54, 40};
        const int answer = DrawTextWithHighlight(target.DC(), c.Text, r, c.Flags, 0, 0, clNone, clNone, 0, 2, 2);
        EXPECT_EQ(answer, c.Answer) << c.Text << std::hex << c.Flags;
        EXPECT_EQ(r, c.Expected) << c.Text << std::hex << c.Flags;
    }
    EXPECT_EQ(target.Rows(), CanvasBitmap(60, 40).Rows());
}

TEST_F(TextLayoutTest, HighlightPaintsItsRangeAndLeavesTheClipAsItWas)
{
    CanvasBitmap target(50, 10);
    target.UseTestFont(kFontHeight);
    const auto drawWithClip = [&](bool withClip) {
        HDC dc = target.DC();
        SelectClipRgn(dc, nullptr);
        if (withClip)
            IntersectClipRect(dc, 0, 0, 45, 10);
        TRect r{0, 0, 50, 10};
        DrawTextWithHighlight(dc, "abcdef", r, mlSingleLine, 2, 2, clYellow, clRed);
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        const int hasClip = GetClipRgn(dc, after);
        DeleteObject(after);
        return hasClip;
    };
    EXPECT_EQ(drawWithClip(/*withClip=*/false), 0);
    EXPECT_EQ(drawWithClip(/*withClip=*/true), 1);
    EXPECT_EQ(ClipBoxOf(target.DC()), (TRect{0, 0, 45, 10}));
    SelectClipRgn(target.DC(), nullptr);
    // "cd" (pixels 10 to 20) is red on yellow; the rest black on white.
    const std::map<TColor, char> legend{{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clYellow, 'y'}};
    EXPECT_EQ(target.Rows(legend)[5], "####.####.rrrryrrrry####.####.....................");
    EXPECT_EQ(target.Rows(legend)[9], "..........yyyyyyyyyy..............................");
}

TEST_F(TextLayoutTest, HighlightBeyondTheTextDrawsNone)
{
    CanvasBitmap target(50, 10);
    target.UseTestFont(kFontHeight);
    TRect r{0, 0, 50, 10};
    DrawTextWithHighlight(target.DC(), "abc", r, mlSingleLine, 3, 2, clYellow, clRed);
    EXPECT_EQ(target.Rows()[5], "####.####.####....................................");
}

TEST_F(TextLayoutTest, EndEllipsisFollowsTheCharactersThatFit)
{
    CanvasBitmap target(50, 10);
    target.UseTestFont(kFontHeight);
    TRect r{0, 0, 50, 10};
    // Seven characters fit before the 15 pixels of "...", highlighted here to tell it apart.
    DrawTextWithHighlight(target.DC(), "abcdefghijklmnop", r, mlSingleLine | mlEndEllipsis, 6, 10, clNone, clRed);
    const std::map<TColor, char> legend{{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}};
    EXPECT_EQ(target.Rows(legend)[5], "####.####.####.####.####.####.rrrr.rrrr.rrrr.rrrr.");
}

TEST_F(TextLayoutTest, TheEllipsisFollowsTheLastWordNotTheBlankAfterIt)
{
    CanvasBitmap target(50, 10);
    target.UseTestFont(kFontHeight);
    TRect r{0, 0, 50, 10};
    // Seven characters fit before the ellipsis; the seventh is a blank, which goes.
    DrawTextWithHighlight(target.DC(), "aaaaaa bbbbbbb", r, mlSingleLine | mlEndEllipsis, 0, 0, clNone, clNone);
    EXPECT_EQ(target.Rows()[5], "####.####.####.####.####.####.####.####.####......");
}

TEST_F(TextLayoutTest, ARowCountWithAnEllipsisIsMeasuredAsItIsDrawn)
{
    const AnsiString text = "aaa bbb ccc dddd eeee";
    const unsigned flags = mlWordBreak | mlEndEllipsis | mlWholeRowsOnly;
    for (int maxRows : {1, 2}) {
        CanvasBitmap measure(60, 40);
        measure.UseTestFont(kFontHeight);
        TRect measured{0, 0, 50, 40};
        DrawTextWithHighlight(measure.DC(), text, measured, flags | mlCalcRect, 0, 0, clNone, clNone, maxRows);
        EXPECT_LE(measured.Right, 50) << maxRows << " rows: no wider than given";
        EXPECT_EQ(measured.Bottom, 10 * maxRows) << maxRows << " rows";

        CanvasBitmap given(60, 40);
        given.UseTestFont(kFontHeight);
        TRect r{0, 0, 50, 40};
        DrawTextWithHighlight(given.DC(), text, r, flags, 0, 0, clNone, clNone, maxRows);
        CanvasBitmap inMeasured(60, 40);
        inMeasured.UseTestFont(kFontHeight);
        DrawTextWithHighlight(inMeasured.DC(), text, measured, flags, 0, 0, clNone, clNone, maxRows);
        EXPECT_EQ(inMeasured.Rows(), given.Rows()) << maxRows << " rows: the same picture in both";
    }
}

// A row count that stops a longer text ends its last row with "..." only when whole rows are asked
// for, or when that row is itself wider than the rectangle.
TEST_F(TextLayoutTest, ARowCountShowsTheEllipsisOnlyForWholeRowsOrAnOverlongRow)
{
    struct Case
    {
        const char* Text;
        unsigned Flags;
        const char* SecondRow;  // pixels 0..49 of the second row's middle line
    };
    const Case cases[] = {
        {"aaa bbb ccc ddd eee", mlWordBreak | mlEndEllipsis, "####.####.####......####.####.####................"},
        // "ccc ddd" and "...".
        {"aaa bbb ccc ddd eee", mlWordBreak | mlEndEllipsis | mlWholeRowsOnly,
         "####.####.####......####.####.####.####.####.####."},
        {"aaa\nbbbbbbbbbbbbbb\nccc", mlEndEllipsis, "####.####.####.####.####.####.####.####.####.####."},
    };
    for (const Case& c : cases) {
        CanvasBitmap target(50, 40);
        target.UseTestFont(kFontHeight);
        TRect r{0, 0, 50, 40};
        DrawTextWithHighlight(target.DC(), c.Text, r, c.Flags, 0, 0, clNone, clNone, 2);
        EXPECT_EQ(target.Rows()[15], c.SecondRow) << c.Text << " flags " << c.Flags;
    }
}

// Draws a sample of wrapped, aligned, ellipsised and highlighted text into the build folder.
TEST_F(TextLayoutTest, DrawsASampleSheetIntoTheBuildFolder)
{
    CanvasBitmap sheet(640, 390);
    TFont* font = sheet.Bitmap.GetCanvas()->GetFont();
    font->SetName("Tahoma");
    font->SetHeight(-12);
    font->SetColor(clBlack);
    const AnsiString text =
        "Справочник организаций города: адреса, телефоны и виды деятельности. Поиск по рубрикам, "
        "улицам и названиям\tс табуляцией.\r\nВторой абзац начинается здесь и тоже переносится по словам."_cp;
    struct Sample
    {
        unsigned Flags;
        int MaxRows;
    };
    const Sample samples[] = {
        {mlWordBreak, 0},
        {mlWordBreak | mlhaCenter | mlExpandTabs, 0},
        {mlWordBreak | mlhaRight | mlExpandTabs, 0},
        {mlWordBreak | mlhaJustify | mlExpandTabs, 0},
        {mlWordBreak | mlhaJustifyAll | mlExpandTabs, 0},
        {mlWordBreak | mlEndEllipsis | mlWholeRowsOnly | mlExpandTabs, 3},
        {mlWordBreak | mlExpandTabs | (mlvaSpread << mlVertAlignShift), 0},
        {mlSingleLine | mlEndEllipsis | mlExpandTabs | (mlvaCenter << mlVertAlignShift), 0},
    };
    HDC dc = sheet.DC();
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        const int column = int(i % 4), row = int(i / 4);
        TRect r{8 + column * 158, 8 + row * 160, 8 + column * 158 + 150, 8 + row * 160 + 150};
        sheet.Canvas->FillRectColor(r, TColor(0xF4F0EC));
        DrawTextWithHighlight(dc, text, r, samples[i].Flags, 13, 11, clHighlight, clHighlightText,
                              samples[i].MaxRows, 3, 3);
    }
    // A short box whose last row is cut by its height, not by a row count.
    TRect shortBox{8, 328, 158, 380};
    sheet.Canvas->FillRectColor(shortBox, TColor(0xF4F0EC));
    DrawTextWithHighlight(dc, text, shortBox, mlWordBreak | mlEndEllipsis, 0, 0, clNone, clNone, 0, 3, 3);
    SaveScreenshot(sheet.Bitmap, "text_layout_sample");
}
