/*
 * Tests the expression parser from text to result, and the helpers that find brackets and
 * aggregate calls. Calc asks its two callbacks for names and functions it doesn't handle itself,
 * and TableParser answers them from a small table while recording what was asked. Tests can
 * therefore check the value and also which names were looked up and how arguments were handed
 * over. ToPostfix, GetBrackets and SplitAggregateCalls are tested directly, without callbacks.
 */
#include "report/report_parser.h"

#include "platform/rtl/string_list.h"
#include "report/report_strings.h"
#include "report/report_variables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// A parser whose names are a small table; GETARRAY and unknown functions are recorded.
struct TableParser
{
    TfrParser Parser;
    std::map<AnsiString, Variant> Names{{"A", Variant(1)}, {"B", Variant(2)}, {"Field Name", Variant("x")}};
    std::vector<AnsiString> Asked;
    std::vector<std::array<AnsiString, 4>> Calls;

    // Both callbacks capture this, so a TableParser has to be used in place and not copied.
    TableParser()
    {
        Parser.OnGetValue = [this](const AnsiString& name, Variant& value) {
            // Recorded before the lookup, so a name that then fails is listed too.
            Asked.push_back(name);
            auto it = Names.find(name);
            if (it == Names.end())
                throw EParserError("Undefined symbol \"" + name + "\"");
            value = it->second;
        };
        Parser.OnFunction = [this](const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                                   Variant& value) {
            // Arguments are stored as the text they arrive in, which shows whether the parser
            // evaluated them first.
            Calls.push_back({name, p1.AsString(), p2.AsString(), p3.AsString()});
            value = Variant(42);
        };
    }
};
}

TEST(Parser, OperatorsAndPrecedence)
{
    struct Case
    {
        const char* Expression;
        Variant Expected;
    };
    // Comparisons give 1 or 0, and "or" of two true sides gives 2, so truth means nonzero and not
    // exactly 1. "and" binds tighter than "=", so the unbracketed case ends by comparing 0 or 1
    // with 2 and yields 0. Division by zero gives 0. INT cuts towards zero but first forgives a
    // tiny error, so 2.99999999999 becomes 3. ROUND takes halves to the even neighbour: 2.5 to 2,
    // 3.5 to 4. Whatever follows a semicolon doesn't affect the result.
    const Case cases[] = {
        {"2 + 3 * 4", Variant(14)},
        {"(2 + 3) * 4", Variant(20)},
        {"10 / 0", Variant(0)},
        {"7 / 2", Variant(3.5)},
        {"7 mod 3", Variant(1)},
        {"1 = 1", Variant(1)},
        {"1 > 2", Variant(0)},
        {"2 >= 2", Variant(1)},
        {"2 <= 1", Variant(0)},
        {"1 <> 2", Variant(1)},
        {"(1 = 1) or (2 = 2)", Variant(2)},
        {"(A = 1) and (B = 2)", Variant(1)},
        {"A = 1 and B = 2", Variant(0)},  // ((A = (1 and B)) = 2)
        {"not 0", Variant(1)},
        {"not 5", Variant(0)},
        {"-2 * 3", Variant(-6)},
        {"+4", Variant(4)},
        {"INT(2.99999999999)", Variant(3)},
        {"INT(-2.5)", Variant(-2)},
        {"FRAC(3.00000000001)", Variant(0)},
        {"FRAC(2.25)", Variant(0.25)},
        {"ROUND(2.5)", Variant(2)},
        {"ROUND(3.5)", Variant(4)},
        {"'It''s'", Variant("It's")},
        {"'a' + 'b'", Variant("ab")},
        {"STR 5", Variant("5")},
        {"COPY('abcdef', 2, 3)", Variant("bcd")},
        {"1,5 = 1.5", Variant(1)},
        {"[Field Name]", Variant("x")},
        {"TRUE", Variant(true)},
        {"1+(2+(3+(4+(5+(6+(7+(8+(9+10))))))))", Variant(55)},  // ten operands pending at once
        {"", Variant(0)},
        {"3; 4", Variant(3)},
    };
    for (const Case& c : cases) {
        TableParser t;
        const Variant value = t.Parser.Calc(c.Expression);
        EXPECT_TRUE(value == c.Expected) << c.Expression << " gave " << value.AsString();
    }
}

TEST(Parser, PostfixKeepsOperandsAndOperatorCharacters)
{
    TfrParser parser;
    // Operands are followed by a blank and operators are not, hence "*+" at the end. The
    // two-character "<>" shrinks to the single code 3, and a call with its arguments stays whole
    // as one operand.
    EXPECT_EQ(parser.ToPostfix("2 + 3 * 4"), "2 3 4 *+");
    EXPECT_EQ(parser.ToPostfix("A <> 'x y'"), "A 'x y' \x03");
    EXPECT_EQ(parser.ToPostfix("F(1, (2)) - [a b]"), "F(1, (2)) [a b] -");
}

TEST(Parser, IfEvaluatesOnlyTheChosenArgument)
{
    TableParser t;
    // Looking up NoSuchName would throw from the callback, so evaluating the unused branch would
    // fail here already.
    EXPECT_TRUE(t.Parser.Calc("IF((A > 0), 'yes', NoSuchName)") == Variant("yes"));
    EXPECT_EQ(std::count(t.Asked.begin(), t.Asked.end(), "NOSUCHNAME"), 0);
}

TEST(Parser, FunctionsAndIndexesGoToTheFunctionCallback)
{
    TableParser t;
    // Commas inside quotes or nested parentheses don't split arguments. They arrive unevaluated,
    // so 'a,b' keeps its quotes and (2, 3) its parentheses.
    EXPECT_TRUE(t.Parser.Calc("myfunc(1, 'a,b', (2, 3), 4)") == Variant(42));
    ASSERT_EQ(t.Calls.size(), 1u);
    EXPECT_EQ(t.Calls[0][0], "MYFUNC");
    EXPECT_EQ(t.Calls[0][1], "1");
    EXPECT_EQ(t.Calls[0][2], "'a,b'");
    EXPECT_EQ(t.Calls[0][3], "(2, 3)");  // the fourth argument is not passed on
    t.Calls.clear();
    // An index is passed on as a call to GETARRAY with the array's name and the index text.
    t.Parser.Calc("Arr[2]");
    ASSERT_EQ(t.Calls.size(), 1u);
    EXPECT_EQ(t.Calls[0][0], "GETARRAY");
    EXPECT_EQ(t.Calls[0][1], "Arr");
    EXPECT_EQ(t.Calls[0][2], "2");
}

TEST(Parser, MalformedExpressionsNameTheProblem)
{
    struct Case
    {
        const char* Expression;
        std::string_view Message;
    };
    const Case cases[] = {
        {"(1 + 2", SUnbalancedParentheses},
        {"1 + 2)", SUnbalancedParentheses},
        {"COPY('a', 1", SUnbalancedParentheses},
        {"[abc", SUnterminatedBracket},
        {"1 + [a[b]", SUnterminatedBracket},
        {"1 +", SEmptyOperand},
        {"*", SEmptyOperand},
        {"'abc", SUnterminatedString},
        {"'it''s' + 'x", SUnterminatedString},
        {"1 + 'a''", SUnterminatedString},
    };
    for (const Case& c : cases) {
        // A new parser for each case, so nothing left by a failed expression reaches the next.
        TableParser t;
        try {
            t.Parser.Calc(c.Expression);
            ADD_FAILURE() << c.Expression << " was accepted";
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.Expression;
        }
    }
}

TEST(Parser, ExpressionsOfAnyDepthParseOrFailCleanly)
{
    TableParser t;
    // Plain parentheses may nest 5000 deep and still give a value, but 1000 nested IF calls must
    // end in EParserError and not exhaust the stack.
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_TRUE(t.Parser.Calc(deep) == Variant(1));
    std::string nested = "1";
    for (int i = 0; i < 1000; ++i)
        nested = "IF(1, " + nested + ", 0)";
    EXPECT_THROW(t.Parser.Calc(nested), EParserError);
    std::string brackets = "[" + std::string(3000, '[') + std::string(3000, ']') + "]";
    // Converted only, not evaluated, since this text names nothing in the table.
    EXPECT_NO_THROW(t.Parser.ToPostfix(brackets));
}

TEST(Parser, BracketsMatchAcrossNestingAndQuotes)
{
    std::size_t end = 0;
    // The search starts at the bracket at index 1. The inner pair closes at 5, the quoted bracket
    // at 7 doesn't count, and the match is at 10. Without a bracket the result is empty and end
    // stays at the start index.
    EXPECT_EQ(GetBrackets("x[a[b]']'c]y", 1, end), "a[b]']'c");
    EXPECT_EQ(end, 10u);
    EXPECT_EQ(GetBrackets("abc", 1, end), "");
    EXPECT_EQ(end, 1u);
}

TEST(FunctionSplitter, FindsAggregateCallsThroughBracketsAndVariables)
{
    TStringList memo;
    memo.Add("Total: [[A] + SUM(X)] and [Avg]");
    TfrVariables variables;
    // The variable's value is itself an expression, so [Avg] must be replaced by its text before
    // the second aggregate can be found. [A] holds no aggregate and adds nothing.
    variables.SetVariable("Avg", Variant("AVG([Price], MasterData1)"));
    TStringList found;
    SplitAggregateCalls(memo, TStringList(), &variables, found);
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found[0], "SUM(X)");
    EXPECT_EQ(found[1], "AVG([Price], MasterData1)");
}
