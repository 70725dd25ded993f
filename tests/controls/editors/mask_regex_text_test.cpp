/*
 * Checks the helpers that run whole strings through a mask. CheckTail and FormatRegExprText work
 * on an expression the caller has compiled; the tests require the first to keep its position and
 * the second its completion setting. LeadingLiterals and IsRegExprTextValid take the mask as a
 * stream instead, so no expression has to be prepared for them.
 */
#include "controls/editors/mask_regex_text.h"

#include "platform/rtl/format_settings.h"
#include "tests/controls/editors/mask_test_support.h"

#include <gtest/gtest.h>

TEST(RegExprText, CheckTailAnswersWhetherTheRestFitsAndLeavesTheAutomatonAsItWas)
{
    TcxRegExpr expression;
    CompileMask(expression, "\\d\\d-\\d\\d");
    char c = '1';
    ASSERT_TRUE(expression.Next(c));
    EXPECT_FALSE(CheckTail(expression, "-34"));  // after "1" a digit must come
    EXPECT_TRUE(CheckTail(expression, "2-34"));
    // An empty tail fits although "1" alone is no complete match: the question is whether the text
    // can go on from here, not whether it is finished.
    EXPECT_TRUE(CheckTail(expression, ""));
    EXPECT_TRUE(expression.Prev());  // only the '1' was consumed
    EXPECT_TRUE(expression.IsStart());
}

TEST(RegExprText, CheckTailWithCompletionEndsWhereItStarted)
{
    // The lambda is called on the spot to get a changed copy of the settings. The colon in the
    // mask stands for the time separator, so it has to be ':' for the tails below to mean what
    // they show.
    FormatSettingsScope scope([] {
        TFormatSettings settings = FormatSettings();
        settings.TimeSeparator = ':';
        return settings;
    }());
    TcxRegExpr expression;
    expression.SetLiteralCompletion(true);
    CompileMask(expression, "\\d\\d:\\d\\d");
    char c = '1';
    ASSERT_TRUE(expression.Next(c));
    // The ':' completed after "2" is consumed already, so a tail that holds it does not fit; one
    // without it does, and stepping back goes over the completed ':' too.
    EXPECT_FALSE(CheckTail(expression, "2:3"));
    // '2' brings the ':' with it and '3' follows, which makes "12:3", a text that can still be
    // completed.
    EXPECT_TRUE(CheckTail(expression, "23"));
    c = '2';
    ASSERT_TRUE(expression.Next(c));
    // The first step takes back '2' with its ':', the second '1'. Had CheckTail left anything
    // behind, two steps would not reach the start.
    EXPECT_TRUE(expression.Prev());
    EXPECT_TRUE(expression.Prev());
    EXPECT_TRUE(expression.IsStart());
}

TEST(RegExprText, FormattingKeepsTheTakenCharactersInTheMasksCase)
{
    TcxRegExpr expression;
    expression.SetCaseInsensitive(true);
    CompileMask(expression, "\\d\\d-\\d\\d");
    EXPECT_EQ(FormatRegExprText(expression, "1a2-x34", /*completeLiterals=*/false), "12-34");
    CompileMask(expression, "(AB|CD)+");
    // 'x' is dropped and the letters come out in the mask's case, unlike NextText, which returns
    // them as typed.
    EXPECT_EQ(FormatRegExprText(expression, "abxcD", /*completeLiterals=*/false), "ABCD");

    CompileMask(expression, "\\d\\d'-'\\d\\d");
    // The argument decides about completion for this call alone; the expression's own setting is
    // off before and after it.
    EXPECT_EQ(FormatRegExprText(expression, "12", /*completeLiterals=*/true), "12-");
    EXPECT_FALSE(expression.GetLiteralCompletion());
    expression.SetLiteralCompletion(true);
    EXPECT_EQ(FormatRegExprText(expression, "1", /*completeLiterals=*/false), "1");
    EXPECT_TRUE(expression.GetLiteralCompletion());
}

TEST(RegExprText, LeadingLiteralsAreTheForcedStart)
{
    struct Case { const char* mask; const char* literals; };
    // In "ab?" only 'a' is forced, since the text may end before 'b'. In the third mask the quoted
    // run counts up to the first digit.
    const Case cases[] = {{"'('\\d\\d')'", "("}, {"\\d\\d", ""}, {"'+7 ('\\d{3}')'", "+7 ("}, {"ab?", "a"}};
    for (const Case& c : cases) {
        TStringStream source{std::string_view(c.mask)};
        EXPECT_EQ(LeadingLiterals(&source, false), c.literals) << c.mask;
    }
    // The unclosed block cannot be compiled; the caller gets an empty string, not an exception.
    TStringStream broken{std::string_view("(a")};
    EXPECT_EQ(LeadingLiterals(&broken, false), "");
}

TEST(RegExprText, ValidityOfWholeTexts)
{
    struct Case { const char* mask; const char* text; bool completion; bool ignoreBlank; bool valid; };
    // With completion on, a text equal to the forced start counts as blank and is valid: "(" for a
    // mask that opens with it, "" for one that opens with a digit. Ignoring blanks widens the test
    // from complete texts to those that can still become complete, so "12-3" passes but "12x" does
    // not.
    const Case cases[] = {
        {"\\d\\d-\\d\\d", "", false, false, true},   // the empty text is always valid without completion
        {"\\d\\d-\\d\\d", "12-34", false, false, true},
        {"\\d\\d-\\d\\d", "12-3", false, false, false},
        {"\\d\\d-\\d\\d", "12-3", false, true, true},   // it can still be completed
        {"\\d\\d-\\d\\d", "12x", false, true, false},
        {"'('\\d\\d')'", "(", true, false, true},    // just the forced start
        {"'('\\d\\d')'", "", true, false, false},
        {"'('\\d\\d')'", "", true, true, true},
        {"\\d\\d", "", true, false, true},
        {"'('\\d\\d')'", "(12)", true, false, true},
        {"'('\\d\\d')'", "(12", true, false, false},
    };
    for (const Case& c : cases) {
        TStringStream source{std::string_view(c.mask)};
        const RegExprValidity validity{.IgnoreMaskBlank = c.ignoreBlank, .LiteralCompletion = c.completion};
        EXPECT_EQ(IsRegExprTextValid(&source, c.text, validity), c.valid) << c.mask << " on " << c.text;
    }
    // Without a mask stream the answer is false; nothing is raised.
    EXPECT_FALSE(IsRegExprTextValid(nullptr, "1", {}));

    TStringStream caseless{std::string_view("[A-Z]+")};
    EXPECT_TRUE(IsRegExprTextValid(&caseless, "ab", {.CaseInsensitive = true}));
    EXPECT_FALSE(IsRegExprTextValid(&caseless, "ab", {}));
}
