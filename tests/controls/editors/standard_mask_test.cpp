/*
 * Checks how an edit mask is parsed, how it lays out entered text, what it stores and which texts
 * it accepts. Each helper sets a new mask and runs one operation on it, so nothing carries over
 * from case to case. Formatting and the stored form rewrite the string they are given, which is
 * why the helpers work on a copy. Tests whose masks hold separators install their format settings
 * before calling SetMask, because the mask takes the separators at that moment.
 */
#include "controls/editors/standard_mask.h"

#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

namespace
{
// With useConverted off, letters keep their typed case even under > or <. With textHoldsLiterals
// off, the text is taken to hold only the characters for the positions, and the literals are put
// in between them.
AnsiString Formatted(std::string_view mask, std::string_view text, bool useConverted = true,
                     bool textHoldsLiterals = true)
{
    TcxStandardMask standard;
    standard.SetMask(mask);
    AnsiString result(text);
    standard.Format(result, useConverted, textHoldsLiterals);
    return result;
}

AnsiString ValueText(std::string_view mask, std::string_view text)
{
    TcxStandardMask standard;
    standard.SetMask(mask);
    AnsiString result(text);
    standard.GetValueText(result);
    return result;
}

bool Valid(std::string_view mask, std::string_view text)
{
    TcxStandardMask standard;
    standard.SetMask(mask);
    return standard.IsValid(text);
}
}

TEST(StandardMask, ParsingOfPositionsLiteralsAndSuffix)
{
    // Copies the current settings and changes one field. The scope has to last through the loop,
    // since the '/' in the first mask becomes '.' only while it is in force.
    FormatSettingsScope scope([] {
        TFormatSettings settings = FormatSettings();
        settings.DateSeparator = '.';
        return settings;
    }());
    // The count covers positions and literals together: "!99/99/0000" gives 2+1+2+1+4 = 10. The
    // empty value has spaces for blanks and leaves out unsaved literals, so "000-0000;0" counts 8
    // but stores 7 spaces.
    struct Case { const char* mask; int count; bool leading; bool saveLiterals; char blank; const char* empty; const char* emptyValue; };
    const Case cases[] = {
        {"!99/99/0000;1;_", 10, true, true, '_', "__.__.____", "  .  .    "},
        {"000-0000;0", 8, false, false, '_', "___-____", "       "},
        {"a;b", 3, false, true, '_', "_;b", " ;b"},            // not a suffix: literals ';' and 'b'
        {"00;0;*", 2, false, false, '*', "**", "  "},
        {"\\\\0", 2, false, true, '_', "\\_", "\\ "},          // an escaped backslash, then a digit
        {"00\\", 2, false, true, '_', "__", "  "},             // a backslash at the end is ignored
        {"0!0", 3, false, true, '_', "_!_", " ! "},            // '!' counts only first
        {"", 0, false, true, '_', "", ""},
    };
    for (const Case& c : cases) {
        TcxStandardMask mask;
        mask.SetMask(c.mask);
        EXPECT_EQ(mask.Count(), c.count) << c.mask;
        EXPECT_EQ(mask.IsLeading(), c.leading) << c.mask;
        EXPECT_EQ(mask.GetSaveLiteralCharacters(), c.saveLiterals) << c.mask;
        EXPECT_EQ(mask.GetBlank(), c.blank) << c.mask;
        EXPECT_EQ(mask.GetEmptyString(), c.empty) << c.mask;
        EXPECT_EQ(mask.GetEmptyValue(), c.emptyValue) << c.mask;
    }
}

TEST(StandardMask, FormatFillsTheTemplate)
{
    // For "1a2" on "00-00", '1' and '2' fill the first two positions and 'a' is skipped, leaving
    // the last two blank. A leading '!' fills from the right, so "123" on "!99/99" leaves the
    // first position blank.
    struct Case { const char* mask; const char* text; const char* result; };
    const Case cases[] = {
        {"00-00", "1234", "12-34"},
        {"00-00", "12-34", "12-34"},
        {"00-00", "1_-34", "1_-34"},     // a blank keeps its position empty
        {"00-00", "1 -34", "1_-34"},
        {"00-00", "1a2", "12-__"},       // a character no position takes is dropped
        {"00-00", "123456", "12-34"},
        {"!999", "5", "__5"},
        {"999", "5", "5__"},
        {"!99/99", "123", "_1/23"},
        {"", "123", ""},
        {"LLL", "\xE6\xE6", "___"},        // Cyrillic passes only C and c positions
        {"CC", "\xE6\xC6", "\xE6\xC6"},
    };
    FormatSettingsScope scope([] {
        TFormatSettings settings = FormatSettings();
        settings.DateSeparator = '/';
        return settings;
    }());
    for (const Case& c : cases)
        EXPECT_EQ(Formatted(c.mask, c.text), c.result) << c.mask << " on " << c.text;
}

TEST(StandardMask, CaseConversion)
{
    EXPECT_EQ(Formatted(">LL<ll", "aBcD"), "ABcd");
    EXPECT_EQ(Formatted(">LL<ll", "aBcD", /*useConverted=*/false), "aBcD");
    // The "<>" ends the upper case begun by '>', so 'b' stays as typed.
    EXPECT_EQ(Formatted(">L<>l", "ab"), "Ab");
    EXPECT_EQ(Formatted(">C", "\xE6"), "\xE6");  // only Latin letters change case
}

TEST(StandardMask, TextWithoutLiteralsSkipsThem)
{
    EXPECT_EQ(Formatted("000-0000;0", "1234567", true, /*textHoldsLiterals=*/false), "123-4567");
    EXPECT_EQ(Formatted("000-0000;0", "123-4567", true, /*textHoldsLiterals=*/true), "123-4567");
}

TEST(StandardMask, StoredFormOfADisplayedText)
{
    EXPECT_EQ(ValueText("000-0000;0", "123-4567"), "1234567");
    // Unfilled positions become spaces instead of vanishing, so the later digits keep their
    // places.
    EXPECT_EQ(ValueText("000-0000;0", "12_-45__"), "12 45  ");
    EXPECT_EQ(ValueText("000-0000;1", "12_-45__"), "12 -45  ");
    EXPECT_EQ(ValueText("00;1;*", "1*xyz"), "1 ");  // at most one character per position
}

TEST(StandardMask, Validity)
{
    struct Case { const char* mask; const char* text; bool valid; };
    const Case cases[] = {
        {"#99", "-12", true},
        {"#99", "+_1", true},   // optional positions may stay blank
        {"#99", "+ 1", true},
        {"099", "_12", false},  // a required position may not
        {"00-00", "12-34", true},
        {"00-00", "12+34", false},  // literals stand at their places
        {"99", "1", false},     // one character short, though the missing position is optional
        {"L", "\xE6", false},
        {"c", "\xE6", true},
        {"", "", true},
        {"", "a", false},
        {">L", "a", true},      // the conversion does not matter to the test
    };
    for (const Case& c : cases)
        EXPECT_EQ(Valid(c.mask, c.text), c.valid) << c.mask << " on " << c.text;
}

TEST(StandardMask, SeparatorsAreFixedWhenTheMaskIsSet)
{
    // A local copy, so the separators can be changed between the two scopes.
    TFormatSettings settings = FormatSettings();
    settings.DateSeparator = '.';
    settings.TimeSeparator = ':';
    TcxStandardMask mask;
    {
        FormatSettingsScope scope(settings);
        mask.SetMask("99/99 00:00");
    }
    // The mask is already set, so the new separators must not show: the result keeps '.' and ':',
    // not '-' and '.'.
    settings.DateSeparator = '-';
    settings.TimeSeparator = '.';
    FormatSettingsScope scope(settings);
    EXPECT_EQ(mask.GetEmptyString(), "__.__ __:__");
}
