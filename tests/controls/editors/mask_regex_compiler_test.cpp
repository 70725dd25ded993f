/*
 * Tests the compiler behind the expression masks through its matches, its error lists and dumps of
 * its tree. Most tests are tables that run a mask through the support helpers and compare the
 * result with the expected one. The rest cover the state after a failed compile, the text made
 * from an error list, the size limits and the decimal separator. Error lists are compared whole,
 * so the number and order of messages count as well as their wording.
 */
#include "controls/editors/mask_regex.h"

#include "controls/editors/mask_regex_errors.h"
#include "platform/rtl/format_settings.h"
#include "tests/controls/editors/mask_test_support.h"

#include <gtest/gtest.h>

TEST(RegExprCompiler, LexemesAndGrammarMatchTheWrittenText)
{
    // A match means the whole text: "a{2,4}" turns down "a" as too short and "aaaaa" as too long.
    struct Case { const char* mask; const char* text; bool matches; };
    const Case cases[] = {
        {"0-9", "0-9", true},      // outside brackets '-' is a symbol
        {"0-9", "5", false},
        {"[0-9]", "5", true},
        {"[-a]", "-", true},       // '-' first or last in brackets is literal
        {"[a-]", "-", true},
        {"[a-]", "b", false},
        {"[^a-c]", "d", true},
        {"[^a-c]", "b", false},
        {"a b", "ab", true},       // blanks outside quotes are dropped
        {"'a b'", "a b", true},
        {"'it''s'", "it's", true},
        {"(ab)\\1", "abab", true}, // a reference repeats the pattern, not the text
        {"(a|b)\\1", "ab", true},
        {"(a)\\12", "aa2", true},  // one digit per reference
        {"(ab){2}\\1", "ababab", true},  // the block a parameter quantifier replaced can still be copied
        {"(ab)+\\1", "ababab", true},    // the copy has the block's own quantifier
        {"\\x41\\t", "A\t", true},
        {"[\\x41-\\x43]", "B", true},
        {"a{2,4}", "a", false},
        {"a{2,4}", "aaaa", true},
        {"a{2,4}", "aaaaa", false},
        {"a{2,}", "aaaaaaa", true},
        {"a{0}b", "b", true},
        {"a+{0,1}b", "aaab", true},  // the optional copy of a repeated item stays repeated
        {"a+{1,2}", "aaaa", true},
        {"a+?", "", true},         // a second quantifier wraps: (a+)?
        {"a+?", "aaa", true},
        {"\\w\\W\\s\\S", "_-\tx", true},
        {"\\s", "\v", false},      // the vertical tab is no blank here
        {". \\D", "\xC6z", true},
        {"\\(\\.", "(.", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskMatches(c.mask, c.text), c.matches) << c.mask << " on " << c.text;
}

TEST(RegExprCompiler, EveryErrorIsReportedWithItsPlace)
{
    struct Case { const char* mask; std::vector<AnsiString> errors; };
    // Characters count from 1 and start again on each line. An error at the end of the text points
    // one past the last character, so "[ab" reports Char4. A quantifier that repeats is refused on
    // an item that can be empty, even if only one alternative can, as in "(a|b?)+". One mistake
    // can lead to more messages: in "a{3,1}" the bad range at character 5 makes the brace at 6
    // illegal too.
    const Case cases[] = {
        {"[a-a]", {"Line1, Char4: The starting character of the subrange must be less than the finishing one"}},
        {"[]", {"Line1, Char2: Can't create empty enumeration"}},
        {"[^]", {"Line1, Char3: Can't create empty enumeration"}},
        {"(a)\\2", {"Line1, Char4: Too big reference number"}},
        {"(a?)*", {"Line1, Char5: The '*' quantifier cannot be applied here"}},
        {"(a|b?)+", {"Line1, Char7: The '+' quantifier cannot be applied here"}},
        {"a?{2}", {"Line1, Char3: The parameter quantifier cannot be applied here"}},
        {"a{3,1}", {"Line1, Char5: Incorrect parameter quantifier", "Line1, Char6: Illegal '}'"}},
        {"a{,2}", {"Line1, Char3: Incorrect parameter quantifier", "Line1, Char4: Illegal integer value",
                   "Line1, Char5: Illegal '}'"}},
        {"{2}", {"Line1, Char1: Incorrect parameter quantifier", "Line1, Char2: Illegal integer value",
                 "Line1, Char3: Illegal '}'"}},
        {"a{x}", {"Line1, Char3: Illegal 'x'"}},
        {"a{'}", {"Line1, Char3: Illegal ' ' '"}},
        {"*a", {"Line1, Char1: Illegal quantifier '*'"}},
        {"a|", {"The alternative should not be empty"}},
        {"|a", {"Line1, Char1: The alternative should not be empty"}},
        {"()", {"Line1, Char2: The block should not be empty"}},
        {"(a", {"Missing ')'"}},
        {"a)", {"Unnecessary ')'"}},
        {"a)(", {"Line1, Char2: Illegal ')'", "The alternative should not be empty"}},
        {"a\r\n(", {"Missing ')'"}},
        {"ab\r\n[]", {"Line2, Char2: Can't create empty enumeration"}},
        {"\\x4G", {"Line1, Char4: Hexadecimal number expected but 'G' found"}},
        {"\\x4", {"Line1, Char4: Hexadecimal number expected"}},
        {"'abc", {"Line1, Char5: Missing ' ' '"}},
        {"[ab", {"Line1, Char4: Missing ']'"}},
        {"[a-", {"Line1, Char4: Missing ']'"}},
        {"a{2", {"Line1, Char4: Missing '}'"}},
        {"\\ a", {"Line1, Char2: The space character is not allowed after '\\'"}},
        {"  \t", {"The source stream is empty"}},
        // Lexical errors are all collected before parsing stops the compile.
        {"\\x4G[]'", {"Line1, Char4: Hexadecimal number expected but 'G' found", "Line1, Char8: Missing ' ' '"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompileErrors(c.mask), c.errors) << c.mask;
}

TEST(RegExprCompiler, AFailedCompileLeavesNothingCompiled)
{
    TcxRegExpr expression;
    CompileMask(expression, "\\d");
    EXPECT_NE(expression.Stream(), nullptr);
    // The same object is compiled again, so the failure must also drop the earlier good
    // expression. Keeping an old mask is left to the properties, which do so when a new one is
    // refused.
    EXPECT_THROW(CompileMask(expression, "(a"), EcxRegExprError);
    EXPECT_FALSE(expression.IsCompiled());
    EXPECT_EQ(expression.Stream(), nullptr);
    char c = '1';
    try {
        // Next raises the general edit error here, while a failed Compile raises the one that
        // carries an error list.
        expression.Next(c);
        FAIL() << "matching an expression that is not compiled must raise";
    } catch (const EcxEditError& error) {
        EXPECT_EQ(error.Message(), "Regular expression is not compiled");
    }
    try {
        // A null stream is reported through the same error list as a bad mask.
        expression.Compile(nullptr);
        FAIL();
    } catch (const EcxRegExprError& error) {
        EXPECT_EQ(error.Errors().Item(0).Text(), "The source stream is not assigned");
    }
}

TEST(RegExprCompiler, ErrorListFormatsForTheEditor)
{
    TcxRegExprErrors errors;
    // The arguments are line, character and text. A line of 0 leaves out the place altogether, and
    // a character of 0 leaves only the line. The entries are joined by line breaks, with none
    // after the last.
    errors.Add(1, 4, "Too big reference number");
    errors.Add(0, 0, "Missing ')'");
    errors.Add(3, 0, "X");
    EXPECT_EQ(RegExprErrorsText(errors),
              "Regular expression errors:\r\nLine1, Char4: Too big reference number\r\nMissing ')'\r\nLine3: X");
}

TEST(RegExprCompiler, QuantifiersBuildTheSameTreeAsTheirSpelledOutForm)
{
    // Equal dumps mean equal trees, so each shorthand can be checked against the same mask written
    // out by hand.
    auto dump = [](const char* mask) {
        TcxRegExpr expression;
        CompileMask(expression, mask);
        return expression.GetDump();
    };
    EXPECT_EQ(dump("a+*"), dump("(a+)*"));
    // Two copies are required and the other two are nested options, which gives 2, 3 or 4
    // characters. The open range below needs two copies and stars a third.
    EXPECT_EQ(dump("a{2,4}"), dump("(aa(aa?)?)"));
    EXPECT_EQ(dump("a{2,}"), dump("(aaa*)"));
    EXPECT_EQ(dump("(ab)\\1"), dump("(ab)(ab)"));
    EXPECT_EQ(dump("a+*"), "<Start_Alt>\r\n<Start_Block>\r\n<Start_Alt>\r\nitem --> +\r\n<Finish_Alt>\r\n"
                           "<Finish_Block> --> *\r\n<Finish_Alt>\r\n");
}

TEST(RegExprCompiler, LimitsRefuseHostileMasksWithAClearMessage)
{
    struct Case { std::string mask; AnsiString error; };
    // Each mask goes over one limit, and the place tells where the compiler stopped. In the nested
    // counts, 1000 times 1000 already passes 10000 states at the second brace, character 11. The
    // references start at character 9 and take two characters each, so character 23 is the eighth
    // one. In the last mask, character 101 is the first bracket beyond the allowed depth.
    const Case cases[] = {
        {std::string(4097, 'a'), "The mask is longer than 4096 characters"},
        {"a{1001}", "Line1, Char3: A repeat count may not exceed 1000"},
        {"a{99999999999999999999}", "Line1, Char3: A repeat count may not exceed 1000"},
        {"((a{1000}){1000}){1000}", "Line1, Char11: The mask needs more than 10000 automaton states"},
        {"(a{500})\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1\\1",
         "Line1, Char23: The mask needs more than 10000 automaton states"},
        {std::string(101, '(') + "a" + std::string(101, ')'), "Line1, Char101: Blocks may not be nested more than 100 deep"},
    };
    for (const Case& c : cases) {
        const std::vector<AnsiString> errors = CompileErrors(c.mask);
        // This has to come before front(), which is undefined on an empty vector.
        ASSERT_FALSE(errors.empty()) << c.mask.substr(0, 40);
        EXPECT_EQ(errors.front(), c.error) << c.mask.substr(0, 40);
    }
    // Masks of exactly 4096 characters and exactly 100 nested blocks are still accepted.
    EXPECT_TRUE(MaskMatches(std::string(4096, 'a'), std::string(4096, 'a')));
    EXPECT_TRUE(MaskMatches(std::string(100, '(') + "a" + std::string(100, ')'), "a"));
}

TEST(RegExprCompiler, DecimalSeparatorIsTakenWhenCompiling)
{
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = '.';
    TcxRegExpr expression;
    {
        // The inner block ends this scope before any matching. The point must therefore have been
        // stored when \p was compiled, or the checks below would depend on the settings in force
        // later.
        FormatSettingsScope scope(settings);
        CompileMask(expression, "\\d\\p\\d");
    }
    EXPECT_TRUE(MatchesWhole(expression, "1.5"));
    EXPECT_FALSE(MatchesWhole(expression, "1,5"));
}
