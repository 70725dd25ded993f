/*
 * Checks the text routines behind numeric editing: grouping of digits, the number test, splitting
 * off an exponent, and keeping the caret in place. Letter case and digit recognition are tested
 * beside them. The grouping routines take no separators as arguments but follow the format
 * settings in force, so their tests first set up a FormatSettingsScope, and the results do not
 * depend on the machine's locale.
 */
#include "controls/editors/text_edit_routines.h"

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

namespace
{

// A point between thousands and a comma before the decimals, so that grouping is visible.
TFormatSettings PointGrouping()
{
    TFormatSettings settings = TFormatSettings::Russian();
    settings.ThousandSeparator = '.';
    settings.DecimalSeparator = ',';
    return settings;
}

TEST(NormalizeNumericText, GroupsTheIntegerDigitsAndKeepsTheRest)
{
    FormatSettingsScope scope(PointGrouping());
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"1234567,8", "1.234.567,8"},
        {"  1234567,8e+12 ", "  1.234.567,8e+12 "},
        {"-1234", "-1.234"},
        {"1.2.3.4", "1.234"},          // separators typed in the wrong places are redone
        {"123", "123"},
        {"1234,56789", "1.234,56789"}, // decimals are never grouped
        {"abc", "abc"},
        {"", ""},
        {"   ", "   "},
    };
    for (const Case& c : cases) {
        AnsiString text = c.text;
        NormalizeNumericText(text);
        EXPECT_EQ(text, c.expected) << "text \"" << c.text << '"';
    }
}

TEST(NormalizeNumericText, UsesTheLocaleBlankByDefault)
{
    FormatSettingsScope scope(TFormatSettings::Russian());
    AnsiString text = "1234567,25";
    NormalizeNumericText(text);
    EXPECT_EQ(text, "1 234 567,25");
}

TEST(IsNumericText, NeedsANumberOnceTheSeparatorsAreGone)
{
    FormatSettingsScope scope(PointGrouping());
    EXPECT_TRUE(IsNumericText("1.234,5"));
    EXPECT_TRUE(IsNumericText("-12"));
    EXPECT_FALSE(IsNumericText(""));
    // The point is the thousand separator here, so nothing remains of "..." after the separators
    // are removed, and an empty text is no number.
    EXPECT_FALSE(IsNumericText("..."));
    EXPECT_FALSE(IsNumericText("abc"));
}

TEST(ExtractExponent, CutsFromTheFirstEInEitherCase)
{
    AnsiString text = "1,5e-3";
    EXPECT_EQ(ExtractExponent(text), "e-3");
    EXPECT_EQ(text, "1,5");
    text = "15";
    EXPECT_EQ(ExtractExponent(text), "");
    EXPECT_EQ(text, "15");
}

TEST(RegroupNumericText, KeepsTheCaretAfterTheSameDigit)
{
    FormatSettingsScope scope(PointGrouping());
    struct Case { const char* text; Integer caret; const char* expected; Integer expectedCaret; };
    // The caret counts the characters before it. After the 3 of "12345" it is 3, and the new point
    // in front of that digit makes it 4; at 2 it stays before the point. In "1.2345" one point
    // goes and one comes, so 6 remains 6.
    const Case cases[] = {
        {"12345", 5, "12.345", 6},
        {"12345", 3, "12.345", 4},
        {"12345", 2, "12.345", 2},
        {"1.2345", 6, "12.345", 6},
        {"12345", 0, "12.345", 0},
    };
    for (const Case& c : cases) {
        AnsiString text = c.text;
        Integer caret = c.caret;
        EXPECT_TRUE(RegroupNumericText(text, caret));
        EXPECT_EQ(text, c.expected) << "text " << c.text << " caret " << c.caret;
        EXPECT_EQ(caret, c.expectedCaret) << "text " << c.text << " caret " << c.caret;
    }
    AnsiString word = "12ab";
    Integer caret = 4;
    EXPECT_FALSE(RegroupNumericText(word, caret));
    EXPECT_EQ(word, "12ab");
    EXPECT_EQ(caret, 4);
}

TEST(ApplyCharCase, ConvertsCyrillicAndLatinLetters)
{
    // Ё stands apart from the run А to Я in the code table, so a conversion by a fixed offset over
    // that run would miss it.
    AnsiString text = "Ёлка Tree"_cp;
    ApplyCharCase(text, ecUpperCase);
    EXPECT_EQ(text, "ЁЛКА TREE"_cp);
    ApplyCharCase(text, ecLowerCase);
    EXPECT_EQ(text, "ёлка tree"_cp);
    ApplyCharCase(text, ecNormal);
    EXPECT_EQ(text, "ёлка tree"_cp);
}

TEST(IsDigitChar, OnlyTheTenAsciiDigits)
{
    EXPECT_TRUE(IsDigitChar('0'));
    EXPECT_TRUE(IsDigitChar('9'));
    // The slash and the colon are the ASCII neighbours of 0 and 9, so they catch a range that is
    // one too wide at either end.
    EXPECT_FALSE(IsDigitChar('/'));
    EXPECT_FALSE(IsDigitChar(':'));
    EXPECT_FALSE(IsDigitChar('\xB9')); // the numero sign
}

}  // namespace
