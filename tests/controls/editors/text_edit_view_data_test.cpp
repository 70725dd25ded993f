/*
 * Tests the functions that prepare and draw an editor's text: draw flags from the alignments,
 * offsets, the text rectangle, selection colours, content size and the drawing itself. The first
 * groups are plain calculations checked with tables; the later ones need a canvas and mostly use a
 * test font of fixed cell size, so that widths and rows can be worked out by hand. The last test
 * chains the functions as a painted editor needs them, from rectangle and flags through colours to
 * the drawn text.
 */
#include "controls/editors/text_edit_view_data.h"

#include "platform/forms/colors.h"
#include "tests/controls/foundation/foundation_test_support.h"

namespace
{

using TextEditDrawingTest = FoundationDrawingTest;

// The bits common to the expected flags below. Left and top add nothing to them, while the other
// alignments add a bit each: right and centred vertically give 0x2C0 | 0x02 | 0x10 = 0x2D2.
constexpr unsigned kSingleLineKeptInside = 0x2C0;

TEST(TextEditDrawTextFlags, FollowTheAlignments)
{
    struct Case { TAlignment horz; TcxEditVertAlignment vert; unsigned flags; };
    const Case cases[] = {
        {taLeftJustify, taTopJustify, kSingleLineKeptInside},
        {taRightJustify, taVCenter, kSingleLineKeptInside | 0x02 | 0x10},
        {taCenter, taBottomJustify, kSingleLineKeptInside | 0x01 | 0x20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTextEditDrawTextFlags(c.horz, c.vert), c.flags) << c.horz << " " << int(c.vert);
}

TEST(TextEditTextOffsets, AStandaloneFixedListKeepsAPixelOnItsTextSide)
{
    // The left and right offsets differ, so a pixel added on the wrong side shows. A fixed list
    // turns the left 2 into 3 for left-aligned text, or the right 3 into 4 for right-aligned text.
    // NoText also moves a pixel from bottom to top, 2 + 2 becoming 3 + 1, so the height is
    // unchanged. Free text and in-place editors keep the offsets as given.
    const TRect offsets{2, 2, 3, 2};
    struct Case { bool inplace; TextEditingStyle style; TAlignment horz; TcxEditVertAlignment vert; TRect expected; };
    const Case cases[] = {
        {false, TextEditingStyle::FixedList, taLeftJustify, taVCenter, {3, 2, 3, 2}},
        {false, TextEditingStyle::FixedList, taRightJustify, taVCenter, {2, 2, 4, 2}},
        {false, TextEditingStyle::NoText, taLeftJustify, taTopJustify, {3, 3, 3, 1}},
        {false, TextEditingStyle::FreeText, taRightJustify, taTopJustify, offsets},
        {true, TextEditingStyle::FixedList, taRightJustify, taTopJustify, offsets},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTextEditTextOffsets(offsets, c.inplace, c.style, c.horz, c.vert), c.expected)
            << "style " << int(c.style) << " horz " << c.horz;
}

TEST(TextEditTextRect, AStandaloneEditorKeepsOneLineWithinItsClient)
{
    // The offsets alone put the bottom at 14 - 3 = 11. A standalone line of 13 would need 3 + 13 =
    // 16 and is stopped at the client's 14; a line of 6 fits, so 11 stands. The in-place editor
    // keeps 11 even for the line of 13.
    const TRect client{0, 0, 100, 14};
    const TRect offsets{2, 3, 2, 3};
    EXPECT_EQ(CalculateTextEditTextRect(client, offsets, /*isInplace=*/false, 13), (TRect{2, 3, 98, 14}));
    EXPECT_EQ(CalculateTextEditTextRect(client, offsets, /*isInplace=*/false, 6), (TRect{2, 3, 98, 11}));
    EXPECT_EQ(CalculateTextEditTextRect(client, offsets, /*isInplace=*/true, 13), (TRect{2, 3, 98, 11}));
}

TEST(TextEditSelectionColors, FollowTheGivenColoursOrTheStyle)
{
    EXPECT_EQ(InvertColor(clWhite), clBlack);
    EXPECT_EQ(InvertColor(TColor(0x123456)), TColor(0xEDCBA9));
    // A system colour is an index and not a colour value, so it must be resolved to RGB before its
    // bits are flipped.
    EXPECT_EQ(InvertColor(clWindow), TColor(ColorToRGB(clWindow) ^ 0xFFFFFF));
    struct Case { TColor selection; TColor selectionText; TColor style; TColor text; TColor background; };
    // With neither colour given, the system highlight pair is used, or white on black if the
    // editor itself has the highlight colour. If one is given, the other is its inverse: red text,
    // 0x0000FF, gets the background 0xFFFF00. Two given colours are taken as they are, even on a
    // highlight-coloured editor.
    const Case cases[] = {
        {clDefault, clDefault, clWindow, clHighlightText, clHighlight},
        {clDefault, clDefault, clHighlight, clWhite, clBlack},
        {clDefault, clRed, clWindow, clRed, TColor(0xFFFF00)},
        {clBlue, clDefault, clWindow, TColor(0x00FFFF), clBlue},
        {clBlue, clYellow, clHighlight, clYellow, clBlue},
    };
    for (const Case& c : cases) {
        const TcxTextSelectionColors colors = GetTextEditSelectionColors(c.selection, c.selectionText, c.style);
        EXPECT_EQ(colors.Text, c.text) << std::hex << c.selection << " " << c.selectionText << " " << c.style;
        EXPECT_EQ(colors.Background, c.background) << std::hex << c.selection << " " << c.selectionText;
    }
}

// The test font: every character 5 pixels wide, rows 10 pixels high.
TEST_F(TextEditDrawingTest, ContentSizeMeasuresOneLineOrTheRowsAtAWidth)
{
    // The bitmap just lends its canvas and font for measuring; texts wider than its 10 pixels
    // still measure in full.
    CanvasBitmap picture(10, 10);
    picture.UseTestFont(10);
    TcxCanvas* canvas = picture.Canvas.get();
    const unsigned flags = GetTextEditDrawTextFlags(taLeftJustify, taTopJustify);
    TcxTextEditMeasureParams params;
    // The height correction applies even when addCorrection is false: 10 + 6 = 16. The width
    // correction needs the flag: "abcd" is 4 * 5 = 20, or 24 with it.
    params.Correction = {4, 6};
    // A width of -1 sets no limit, and a line count of 0 leaves the rows uncounted. The parameters
    // are captured by reference, so changes made to them further down affect the later calls.
    auto measure = [&](const AnsiString& text, int width, int lineCount = 0, bool addCorrection = false) {
        TcxEditSizeProperties size;
        size.Width = width;
        return GetTextEditContentSize(canvas, text, params, addCorrection, lineCount, size, flags);
    };
    EXPECT_EQ(measure("abcd", -1), (TSize{20, 16}));
    EXPECT_EQ(measure("abcd", -1, 0, /*addCorrection=*/true), (TSize{24, 16}));
    EXPECT_EQ(measure("", -1), (TSize{0, 16}));
    // 30 pixels wide: 30 - 3 + 2 (standalone) + 1 (no alignment pixel) leave 30 for the text.
    EXPECT_EQ(measure("aaaa bbbb cccc", 30), (TSize{30, 36}));
    // A word takes 20 pixels and two with their blank 45, so at a width of 30 the three words
    // stand on three rows, 3 * 10 + 6 = 36. The limit of two rows gives 26.
    EXPECT_EQ(measure("aaaa bbbb cccc", 30, 2), (TSize{30, 26}));
    EXPECT_EQ(measure("", 30), (TSize{30, 16}));
    params.EmptyTextHasNoHeight = true;
    // The flag drops the correction as well as the row, so the height is 0 and not 6.
    EXPECT_EQ(measure("", 30), (TSize{30, 0}));
    EXPECT_EQ(measure("", 0), (TSize{0, 0}));
    params.EmptyTextHasNoHeight = false;
    params.AlignmentApplies = true;
    // The alignment pixel widens the text from 20 to 21.
    EXPECT_EQ(measure("abcd", -1), (TSize{21, 16}));
    params.MultiLineOutput = true;
    // The longer row decides the width, 6 * 5 + 1 = 31, while the height remains that of one row,
    // 10 + 6.
    EXPECT_EQ(measure("ab\r\nabcdef", -1), (TSize{31, 16})) << "the widest row";
}

TEST_F(TextEditDrawingTest, LongTextBreaksIntoRowsFromTheTopWhenTheyDoNotFit)
{
    CanvasBitmap picture(10, 10);
    picture.UseTestFont(10);
    const unsigned centred = GetTextEditDrawTextFlags(taLeftJustify, taVCenter);
    EXPECT_EQ(GetMultiLineDrawTextFlags(picture.Canvas.get(), "aaaa", centred, 50, 20), centred);
    EXPECT_EQ(GetMultiLineDrawTextFlags(picture.Canvas.get(), "aaaa bbbb", centred, 30, 20),
              (centred & ~mlSingleLine) | mlWordBreak | mlWholeRowsOnly)
        << "two rows fit the height: they stay centred";
    // Three rows need 30 pixels and the height is 20. The vertical alignment bits are cleared so
    // that the text starts at the top; centred, it would lose part of its first row.
    EXPECT_EQ(GetMultiLineDrawTextFlags(picture.Canvas.get(), "aaaa bbbb cccc", centred, 30, 20),
              (centred & ~(mlSingleLine | mlVertAlignMask)) | mlWordBreak | mlWholeRowsOnly);
}

TEST_F(TextEditDrawingTest, SelectionIsHighlightedWithinTheText)
{
    CanvasBitmap picture(60, 12);
    picture.Bitmap.GetCanvas()->GetFont()->SetName(kTestFontFace);
    picture.Bitmap.GetCanvas()->GetFont()->SetHeight(10);
    TFont font;
    font.Assign(picture.Bitmap.GetCanvas()->GetFont());
    TcxTextEditTextPart part;
    part.Text = "aaaaaa";
    part.TextRect = {0, 0, 60, 12};
    part.DrawTextFlags = GetTextEditDrawTextFlags(taLeftJustify, taTopJustify);
    part.SelStart = 4;
    part.SelLength = 10; // beyond the end: two characters are selected
    part.SelBackgroundColor = clBlue;
    part.SelTextColor = clYellow;
    DrawTextEditText(picture.Canvas.get(), part, &font, clBlack);
    EXPECT_EQ(part.HighlightStart, 4);
    // Drawing writes the highlight back into the part, cut to the text: six characters less the
    // start of 4 leave 2 of the requested 10.
    EXPECT_EQ(part.HighlightLength, 2);
    // The test font's glyphs fill their 5-pixel cells but the last column: yellow on blue there.
    const std::vector<std::string> rows = picture.Rows();
    // Rows hold one letter per pixel, b for blue and y for yellow. The four unselected characters
    // cover columns 0 to 19 and the two selected ones 20 to 29.
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(rows[y].substr(0, 20).find_first_of("by"), std::string::npos) << rows[y];
        EXPECT_EQ(rows[y].substr(20, 10).find_first_not_of("by"), std::string::npos) << rows[y];
    }
    EXPECT_EQ(rows[1].substr(18, 14), "#.yyyybyyyyb..");

    TcxTextEditTextPart outside = part;
    // The copy carries what the first draw left in the part, a highlight of 2 included, so the
    // flag is cleared to have the selection worked out again. A start of 6 is the end of the text
    // and leaves nothing to highlight.
    outside.LayoutPrepared = false;
    outside.SelStart = 6;
    DrawTextEditText(picture.Canvas.get(), outside, &font, clBlack);
    EXPECT_EQ(outside.HighlightLength, 0);
}

}  // namespace

namespace
{

// Text of editors drawn as a cell shows it: one line with a selection, right aligned, and a long
// text broken into whole rows with an ellipsis on the last one that fits.
TEST_F(TextEditDrawingTest, ScreenshotOfDrawnEditorTexts)
{
    CanvasBitmap picture(240, 110);
    TFont font;
    font.SetName("MS Sans Serif");
    font.SetSize(8);
    TcxCanvas* canvas = picture.Canvas.get();
    const int lineHeight = MeasureFontTextHeight(&font, "Zg");
    auto drawEditor = [&](const TRect& client, const AnsiString& text, unsigned flags, int selStart, int selLength) {
        canvas->FrameRect(client, clBtnShadow);
        TcxTextEditTextPart part;
        part.Text = text;
        part.TextRect = CalculateTextEditTextRect(client, {3, 2, 3, 2}, /*isInplace=*/false, lineHeight);
        part.DrawTextFlags = flags;
        part.SelStart = selStart;
        part.SelLength = selLength;
        const TcxTextSelectionColors colors = GetTextEditSelectionColors(clDefault, clDefault, clWindow);
        part.SelTextColor = colors.Text;
        part.SelBackgroundColor = colors.Background;
        DrawTextEditText(canvas, part, &font, clWindowText);
    };
    drawEditor({10, 8, 230, 27}, "Санкт-Петербург, Невский пр."_cp,
               GetTextEditDrawTextFlags(taLeftJustify, taVCenter), 6, 9);
    drawEditor({10, 33, 230, 52}, "1 234 567,89 р."_cp, GetTextEditDrawTextFlags(taRightJustify, taVCenter), 0, 0);
    const AnsiString longText = "Городская справочная служба: адреса, телефоны и часы работы организаций"_cp;
    // The size passed must match the text rectangle drawEditor will compute: 220 less 3 on either
    // side is 214, and the client's height of 2 * lineHeight + 4 less 2 + 2 leaves two lines.
    const unsigned multiLine = GetMultiLineDrawTextFlags(canvas, longText,
                                                         GetTextEditDrawTextFlags(taLeftJustify, taVCenter) |
                                                             mlEndEllipsis, 214, 2 * lineHeight);
    drawEditor({10, 58, 230, 62 + 2 * lineHeight}, longText, multiLine, 0, 0);
    SaveScreenshot(picture.Bitmap, "text_editor_drawn_texts");
}

}  // namespace
