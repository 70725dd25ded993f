/*
 * Feeds masks to the expression one character at a time and checks what it takes, where a text may
 * end and how stepping back works. A mask is compiled first; then Next consumes characters, Prev
 * undoes them, and IsStart and IsFinal tell the position. The completion tests go through a
 * recorder, which tells characters added by the expression from typed ones. Tests whose masks hold
 * a date or time separator install their own format settings first, as the separators come from
 * there.
 */
#include "controls/editors/mask_regex.h"

#include "platform/rtl/format_settings.h"
#include "tests/controls/editors/mask_test_support.h"

#include <gtest/gtest.h>

namespace
{
// An expression with literal completion whose events are recorded.
struct CompletingMask
{
    // The callbacks are set before the mask is compiled, because a mask with a forced start adds
    // its first literals during compilation. They capture this, so an instance must stay where it
    // was built.
    explicit CompletingMask(std::string_view mask)
    {
        expression.OnLiteralAdded = TDelegate<void(char)>([this](char c) { added += c; });
        expression.OnLiteralRemoved = TDelegate<void()>([this] { ++removed; });
        expression.SetLiteralCompletion(true);
        CompileMask(expression, mask);
    }
    // Next may rewrite the character to the mask's case; here that change is lost, since c is a
    // copy.
    bool Type(char c) { return expression.Next(c); }

    TcxRegExpr expression;
    AnsiString added;
    int removed = 0;
};

// Works on a copy of the current settings, so everything but the two separators stays as it was.
TFormatSettings WithSeparators(char date, char time)
{
    TFormatSettings settings = FormatSettings();
    settings.DateSeparator = date;
    settings.TimeSeparator = time;
    return settings;
}
}

TEST(RegExprMatching, StartFinalAndSteppingBack)
{
    TcxRegExpr expression;
    CompileMask(expression, "\\d*");
    // Zero digits already match, so the start is a final position too.
    EXPECT_TRUE(expression.IsFinal());
    EXPECT_TRUE(expression.IsStart());
    char c = '1';
    ASSERT_TRUE(expression.Next(c));
    c = '2';
    ASSERT_TRUE(expression.Next(c));
    EXPECT_FALSE(expression.IsStart());
    EXPECT_TRUE(expression.Prev());
    EXPECT_TRUE(expression.Prev());
    EXPECT_TRUE(expression.IsStart());
    EXPECT_FALSE(expression.Prev());

    CompileMask(expression, "\\d\\d-\\d\\d");
    EXPECT_FALSE(expression.IsFinal());
    // Next needs a modifiable char, hence the copy in typed. Looping over a std::string also
    // leaves out the terminating zero that a bare literal would feed in.
    for (char typed : std::string("12-34"))
        ASSERT_TRUE(expression.Next(typed));
    EXPECT_TRUE(expression.IsFinal());
    expression.Reset();
    EXPECT_TRUE(expression.IsStart());
}

TEST(RegExprMatching, ARefusedCharacterChangesNothing)
{
    TcxRegExpr expression;
    // After one digit the text may end or go on, so the refusal below is tested where both answers
    // are possible.
    CompileMask(expression, "\\d\\d?");
    char c = '1';
    ASSERT_TRUE(expression.Next(c));
    ASSERT_TRUE(expression.IsFinal());
    c = 'x';
    EXPECT_FALSE(expression.Next(c));
    EXPECT_TRUE(expression.IsFinal());
    EXPECT_TRUE(expression.Prev());  // the history still holds exactly the one step
    EXPECT_TRUE(expression.IsStart());
    EXPECT_FALSE(expression.Prev());
}

TEST(RegExprMatching, CaseInsensitiveLettersTakeTheMasksCase)
{
    // The last field is what the char holds after Next: the mask's case when it was taken, the
    // typed character when it was refused.
    struct Case { const char* mask; char typed; bool taken; char shown; };
    const Case cases[] = {
        {"A", 'a', true, 'A'},
        {"[a-z]", 'A', true, 'a'},
        {"[A-Z]+", 'a', true, 'A'},   // ranges fold too, so these two masks agree on "a"
        {"(A|B)+", 'a', true, 'A'},
        {"[^a-z]", 'A', false, 'A'},
        {"\xC6", '\xE6', true, '\xC6'},  // Cyrillic Ж and ж
        {"\\d", 'a', false, 'a'},
    };
    // Folding comes before negation: 'A' counts as a member of a-z, so "[^a-z]" refuses it
    // although the plain character lies outside the range.
    for (const Case& c : cases) {
        TcxRegExpr expression;
        expression.SetCaseInsensitive(true);
        CompileMask(expression, c.mask);
        char typed = c.typed;
        EXPECT_EQ(expression.Next(typed), c.taken) << c.mask;
        EXPECT_EQ(typed, c.shown) << c.mask;
    }
    TcxRegExpr sensitive;
    CompileMask(sensitive, "[a-z]");
    char upper = 'A';
    EXPECT_FALSE(sensitive.Next(upper));
}

TEST(RegExprMatching, NextTextKeepsTheTakenCharactersAsTyped)
{
    TcxRegExpr expression;
    CompileMask(expression, "\\d+");
    AnsiString accepted;
    // Refused characters are skipped instead of ending the run: 'a' and 'b' drop out, '1' and '2'
    // stay.
    expression.NextText("a1b2", accepted);
    EXPECT_EQ(accepted, "12");
    EXPECT_TRUE(expression.IsFinal());

    expression.SetCaseInsensitive(true);
    CompileMask(expression, "AB");
    // The string still holds "12" from the call above, so the result shows that NextText replaces
    // it. Next would have turned 'a' into 'A'; here the typed case is kept.
    expression.NextText("ab", accepted);
    EXPECT_EQ(accepted, "ab");
}

TEST(RegExprMatching, SeparatorsAreReadWhenMatching)
{
    TcxRegExpr expression;
    // Compiled once, before either pair of separators is installed. Both matches below use this
    // same compiled mask, so a separator fixed at compile time would fail one of them.
    CompileMask(expression, "\\d/\\d:\\d");
    {
        FormatSettingsScope scope(WithSeparators('.', ':'));
        EXPECT_TRUE(MatchesWhole(expression, "1.2:3"));
    }
    FormatSettingsScope scope(WithSeparators('-', '.'));
    EXPECT_TRUE(MatchesWhole(expression, "1-2.3"));
    EXPECT_FALSE(MatchesWhole(expression, "1.2:3"));
}

TEST(RegExprMatching, LiteralCompletionAddsAndRemovesForcedCharacters)
{
    FormatSettingsScope scope(WithSeparators('.', ':'));
    CompletingMask date("\\d\\d/\\d\\d");
    EXPECT_EQ(date.added, "");  // a digit comes first: nothing forced yet
    ASSERT_TRUE(date.Type('1'));
    ASSERT_TRUE(date.Type('2'));
    EXPECT_EQ(date.added, ".");
    EXPECT_TRUE(date.expression.Prev());  // the '.' and the '2' go together
    EXPECT_EQ(date.removed, 1);
    // Prev left only '1', so '3' is the second digit and forces the separator again. The recorder
    // only appends, which is why the first '.' is still in the string.
    ASSERT_TRUE(date.Type('3'));
    EXPECT_EQ(date.added, "..");
    char typed = '.';
    EXPECT_FALSE(date.expression.Next(typed));  // already there

    // Block borders do not hide a forced literal: after "12" the colon is still the only way on.
    CompletingMask time("(\\d\\d):(\\d\\d)");
    time.Type('1');
    time.Type('2');
    EXPECT_EQ(time.added, ":");

    CompletingMask optional("\\d\\d(:\\d\\d)?");  // the text may end after two digits
    optional.Type('1');
    optional.Type('2');
    EXPECT_EQ(optional.added, "");

    CompletingMask leading("'('\\d\\d')'");  // forced at once when compiled
    EXPECT_EQ(leading.added, "(");
    EXPECT_FALSE(leading.expression.IsStart());
    leading.Type('1');
    leading.Type('2');
    EXPECT_EQ(leading.added, "()");
    EXPECT_TRUE(leading.expression.IsFinal());
}

TEST(RegExprMatching, SteppingBackKeepsACharacterTypedByChoice)
{
    // After '1' either '-' or 'b' may follow, so nothing is forced. Once '-' is typed only 'b' is
    // left, and it is added.
    CompletingMask mask("\\d-?b");
    mask.Type('1');
    char dash = '-';
    ASSERT_TRUE(mask.expression.Next(dash));  // typed, though 'b' could have come instead
    EXPECT_EQ(mask.added, "b");
    mask.expression.Prev();  // steps over the forced 'b' only
    EXPECT_EQ(mask.removed, 1);
    EXPECT_FALSE(mask.expression.IsStart());
    // Three characters were consumed, '1', '-' and 'b', yet this second call already reaches the
    // start.
    mask.expression.Prev();
    EXPECT_TRUE(mask.expression.IsStart());
}

TEST(RegExprMatching, SwitchingCompletionOnCompletesAtOnce)
{
    // The constructor switches completion on, but the mask opens with a digit, so nothing is added
    // before it is switched off again.
    CompletingMask mask("\\d'-'\\d");
    mask.expression.SetLiteralCompletion(false);
    mask.Type('1');
    EXPECT_EQ(mask.added, "");
    // No character is typed here: switching on looks at the position after '1' and adds the dash
    // that must follow.
    mask.expression.SetLiteralCompletion(true);
    EXPECT_EQ(mask.added, "-");
}

TEST(RegExprMatching, RepeatedBlockThatCanBeEmptyEndsEveryWalk)
{
    // Each block can match nothing, so a walk that follows its repetition without consuming a
    // character could circle forever. The first two masks are final at once, as every copy may be
    // empty; the third still needs its 'c'.
    for (const char* mask : {"(a?){2,}", "((a?)(b?)){3,}", "(a*b?){0,}c"}) {
        TcxRegExpr expression;
        CompileMask(expression, mask);
        const bool endsWithC = std::string_view(mask).back() == 'c';
        EXPECT_EQ(expression.IsFinal(), !endsWithC) << mask;
        EXPECT_TRUE(MatchesWhole(expression, endsWithC ? "aaac" : "aaaa")) << mask;
        CompletingMask completing(mask);  // completion walks the same states
        // The result is not checked; what counts is that compiling with completion and this call
        // return.
        completing.Type('a');
    }
}

TEST(RegExprMatching, StateSetsHoldNoDuplicates)
{
    // With duplicates the set of "(a|a)+" doubles at each character: 40 characters would not end.
    TcxRegExpr expression;
    // Every 'a' fits three alternatives of the first block and, after the first character, the
    // nested repetition as well, so many paths meet in the same states.
    CompileMask(expression, "(a|a|a)+((a|a)+)*");
    const std::string text(10000, 'a');
    EXPECT_TRUE(MatchesWhole(expression, text));
    // History grows by one step per character, however many paths took it: 10000 calls lead back
    // to the start.
    for (std::size_t i = 0; i < text.size(); ++i)
        ASSERT_TRUE(expression.Prev());
    EXPECT_TRUE(expression.IsStart());
}

TEST(RegExprMatching, TextMayEndBeforeABlockThatCanBeEmpty)
{
    struct Case { const char* mask; const char* text; };
    // A count of zero removes its item, so "a{0}" takes the empty text and "x{0}y" takes "y"
    // alone. The last mask reaches its end through the empty first alternative and the skipped
    // 'c'.
    const Case cases[] = {{"a(b?)", "a"}, {"(a?)", ""}, {"a{0}", ""}, {"x{0}y", "y"}, {"((a?)|b)c?", ""}};
    for (const Case& c : cases)
        EXPECT_TRUE(MaskMatches(c.mask, c.text)) << c.mask;
}
