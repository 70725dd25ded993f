/*
 * Checks how style sheet text becomes colours and font settings, from the keyword table up to the
 * four fonts of the shell style. The parser splits the text into trimmed lines, finds a line by
 * its selector, takes one property's value from it and applies that value to a font or colour.
 * ApplyShellStyleSheet runs those steps for several selectors in a fixed order, so later rules
 * win. Most expected colours look reversed beside the style sheet text because TColor keeps red in
 * the lowest byte.
 */
#include "controls/navbar/views/navbar_style_sheet.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(NavBarStyleSheetColors, TheKeywordsAreTheCssNamesWithoutGreyThenTheSystemColours)
{
    std::ifstream file(OwnTestDataPath("controls/navbar/css_colour_keywords.txt"));
    ASSERT_TRUE(file) << "tools/print_css_colour_keywords.py writes the reference";
    const auto colors = StyleSheetColors();
    ASSERT_EQ(colors.size(), 168u);
    std::string line;
    std::size_t index = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, hex;
        fields >> name >> hex;
        // Checked before the table is read, so a reference file with too many names stops here and
        // does not run on into the system colours. The count after the loop catches a file with
        // too few.
        ASSERT_LT(index, 140u);
        const unsigned rgb = unsigned(std::stoul(hex, nullptr, 16));
        // Swaps red and blue and leaves green where it is: FF8000 becomes 0x0080FF.
        const TColor expected = TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        EXPECT_EQ(colors[index].Keyword, name) << index;
        EXPECT_EQ(colors[index].Color, expected) << name;
        ++index;
    }
    EXPECT_EQ(index, 140u);
    // The system colours follow, by their index.
    EXPECT_EQ(colors[140].Keyword, "activeborder");
    EXPECT_EQ(colors[140].Color, clActiveBorder);
    EXPECT_EQ(colors[167].Keyword, "windowtext");
    EXPECT_EQ(colors[167].Color, clWindowText);
    TColor c = clNone;
    TdxStyleSheetParser::ParseColor(c, "infobackground");
    EXPECT_EQ(c, clInfoBk);
    TdxStyleSheetParser::ParseColor(c, "threedface");
    EXPECT_EQ(c, clBtnFace);
}

TEST(NavBarStyleSheetParser, ParsesColoursByHashOrKeywordAndRaisesOnlyForBadHexadecimal)
{
    struct Case
    {
        const char* Text;
        TColor Expected;  // clNone: unchanged
        bool Raises;
    };
    // "#12345" is read as 12, 34 and 5, which gives red 12, green 34 and blue 05, hence 0x053412.
    // Quotes around a colour and text after its six digits are ignored.
    const Case cases[] = {
        {"#FF8000", TColor(0x0080FF), false},
        {"'#ff8000'x", TColor(0x0080FF), false},
        {"#12345", TColor(0x053412), false},  // the last pair cut short is read as far as it goes
        {"#1234", clNone, true},               // fewer than five characters after the "#"
        {"#12G456", clNone, true},
        {"navy", TColor(0x800000), false},
        {"Navy", clNone, false},  // keywords compare case-sensitively
        {"nosuchcolour", clNone, false},
        {"", clNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // ParseColor leaves its argument alone when it knows no such colour, so starting from
        // clNone makes "unchanged" visible.
        TColor color = clNone;
        if (c.Raises) {
            EXPECT_THROW(TdxStyleSheetParser::ParseColor(color, c.Text), EConvertError);
        } else {
            TdxStyleSheetParser::ParseColor(color, c.Text);
            EXPECT_EQ(color, c.Expected);
        }
    }
}

TEST(NavBarStyleSheetParser, SelectorsMatchTheLineStartWithTheirTrailingSpace)
{
    const TdxStyleSheetParser parser("  \r\nA:HOVER { color: red }\r\nA { color: navy }\nbody{x}\n  ");
    ASSERT_EQ(parser.Lines().size(), 3u) << "trimmed, split at CR LF and LF";
    // The space in "A " is part of the match. Without it the selector would also fit the "A:HOVER"
    // line, which comes first.
    EXPECT_EQ(parser.FindStyle("A "), "A { color: navy }");
    EXPECT_EQ(parser.FindStyle("a:hover"), "A:HOVER { color: red }");
    // The line reads "body{x}" with no space before the brace, so "BODY " does not find it.
    EXPECT_EQ(parser.FindStyle("BODY "), "");
    // The property name is matched without regard to case, and the value ends at the semicolon or
    // the closing brace.
    EXPECT_EQ(TdxStyleSheetParser::GetValue("A{COLOR:#FF0000;FONT-SIZE:8pt}", "font-size:"), "8pt");
    EXPECT_EQ(TdxStyleSheetParser::GetValue("A{COLOR:#FF0000}", "color:"), "#FF0000");
    EXPECT_EQ(TdxStyleSheetParser::GetValue("A{COLOR:#FF0000}", "border:"), "");
}

TEST(NavBarStyleSheetParser, FontsTakeSizeWeightDecorationAndColourButNeverBlack)
{
    const TdxStyleSheetParser parser(
        "BODY { font-size: x1y2pt; font-weight: bold; color: #000000 }\n"
        "A { text-decoration: UNDERLINE; color: #0000FF; font-size: pt }\n"
        "A:HOVER { font-weight: normal; text-decoration: none; color: black }\n"
        ".LEARNABOUTBOX { border: '#102030' }");
    TFont font;
    // Green and 9 differ from everything in the sheet, so a setting that was wrongly applied, or
    // wrongly left out, shows up.
    font.SetColor(clGreen);
    font.SetSize(9);
    parser.ApplyFont(&font, "BODY ");
    // "x1y2pt" keeps the digits 1 and 2, read together as 12.
    EXPECT_EQ(font.GetSize(), 12) << "only the digits of the size";
    EXPECT_TRUE(font.GetStyle().Contains(fsBold));
    EXPECT_EQ(font.GetColor(), clGreen) << "black is never applied";
    parser.ApplyFont(&font, "A ");
    EXPECT_EQ(font.GetSize(), 12) << "a size without digits leaves the size";
    EXPECT_TRUE(font.GetStyle().Contains(fsUnderline));
    EXPECT_EQ(font.GetColor(), TColor(0xFF0000));
    parser.ApplyFont(&font, "A:HOVER ");
    EXPECT_FALSE(font.GetStyle().Contains(fsBold));
    EXPECT_FALSE(font.GetStyle().Contains(fsUnderline));
    // "black" as a keyword is skipped just like #000000, so the blue from the "A " rule remains.
    EXPECT_EQ(font.GetColor(), TColor(0xFF0000));
    TColor border = clNone;
    parser.GetBorderColor(border, ".LEARNABOUTBOX");
    EXPECT_EQ(border, TColor(0x302010));
}

TEST(NavBarStyleSheetParser, TheShellStyleSheetAdjustsEachFontBySelectorsInOrder)
{
    TFont caption, hotCaption, link, hotLink;
    // The structure only points at the fonts, so they must outlive the call.
    TdxShellStyleFonts fonts{&caption, &hotCaption, &link, &hotLink, clNone};
    ApplyShellStyleSheet("BODY { font-size: 8pt; color: #215DC6 }\n"
                         "A { color: #0000FF }\n"
                         "A:HOVER { text-decoration: underline; color: #428EFF }\n"
                         ".LEARNABOUTCAPTION { font-weight: bold; color: white }\n"
                         ".LEARNABOUTBOX { border: '#FFFFFF' }",
                         fonts);
    EXPECT_EQ(caption.GetColor(), TColor(0xFFFFFF));
    EXPECT_TRUE(caption.GetStyle().Contains(fsBold));
    EXPECT_EQ(hotCaption.GetColor(), TColor(0xFF8E42)) << "A:HOVER comes last";
    EXPECT_TRUE(hotCaption.GetStyle().Contains(fsUnderline));
    EXPECT_EQ(link.GetColor(), TColor(0xFF0000));
    // The bold of .LEARNABOUTCAPTION reaches the caption fonts only, while the 8 points of BODY
    // reach the links as well.
    EXPECT_FALSE(link.GetStyle().Contains(fsBold));
    EXPECT_EQ(hotLink.GetColor(), TColor(0xFF8E42));
    EXPECT_EQ(link.GetSize(), 8);
    EXPECT_EQ(fonts.BorderColor, TColor(0xFFFFFF));

    // A bad colour ends the reading; what came before stays.
    TFont a, b, c, d;
    TdxShellStyleFonts partial{&a, &b, &c, &d, clNone};
    // "#12" has too few digits and raises. By then BODY has already set the first and the last
    // font to 14.
    EXPECT_THROW(ApplyShellStyleSheet("BODY { font-size: 14pt }\nA { color: #12 }", partial), EConvertError);
    EXPECT_EQ(a.GetSize(), 14);
    EXPECT_EQ(d.GetSize(), 14);
}
