/*
 * Compiles short scripts and runs them, checking the variables they leave, the compiled lines and
 * the error messages. TableInterpreter supplies what the script engine asks for: variables come
 * from a map and procedure calls are recorded. Its Run method feeds source through PrepareScript
 * into Script and calls DoScript only when there are no errors. Tests therefore look at Run's
 * answer for compile errors, at Vars for results and at Script for the compiled form. Limits on
 * length, labels, nesting and running time are tested at the end.
 */
#include "report/report_script.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/string_list.h"
#include "report/report_strings.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// An interpreter over a table of variables, with INC and SETARRAY as the procedures.
class TableInterpreter : public TfrInterpretator
{
public:
    // Names are looked up in upper case, so Sum and SUM are one variable. An unknown name reads as
    // 0, which lets scripts such as "X := X + 1" start without setting X.
    void GetValue(const AnsiString& name, Variant& value) override
    {
        auto it = Vars.find(UpperCase(name));
        value = it != Vars.end() ? it->second : Variant(0);
    }
    void SetValue(const AnsiString& name, const Variant& value) override { Vars[UpperCase(name)] = value; }
    void DoFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                    Variant& value) override
    {
        // The name arrives in upper case whatever the script wrote: newpage is recorded as
        // NEWPAGE. Procedures other than the two below are recorded and otherwise do nothing.
        Calls.push_back(name);
        if (name == "INC") {
            Variant v;
            // The parameter is the text of the argument, not its value: Inc(Sum) passes "Sum",
            // which is what makes it possible to write back to the variable.
            GetValue(p1.AsString(), v);
            SetValue(p1.AsString(), v + Variant(1));
        } else if (name == "SETARRAY") {
            // The element is stored as a plain variable: Arr[2] := 5 sets "Arr_Arr_2". The third
            // parameter is still an expression and has to be calculated here.
            SetValue("Arr_" + p1.AsString() + "_" + p2.AsString(), Parser().Calc(p3.AsString()));
        }
        value = Variant(0);
    }

    // Compiles and runs; answers the first error line ("" when none).
    AnsiString Run(std::initializer_list<const char*> source)
    {
        TStringList memo;
        // Each string becomes a source line of its own, which is what the line numbers in error
        // messages count.
        for (const char* line : source)
            memo.Add(line);
        TStringList errors;
        PrepareScript(memo, Script, errors);
        if (errors.Count() > 0)
            return errors[0];
        DoScript(Script);
        return {};
    }
    // A variable that was never set is added to the map by this lookup and reads as 0. The case
    // where the second statement must not run relies on that.
    Integer Int(const char* name) { return Vars[UpperCase(name)].AsInteger(); }

    std::map<AnsiString, Variant> Vars;
    std::vector<AnsiString> Calls;
    TStringList Script;
};
}

TEST(Script, StatementsRunAsWritten)
{
    struct Case
    {
        std::initializer_list<const char*> Source;
        const char* Variable;
        Integer Expected;
    };
    const Case cases[] = {
        {{"begin X := 1; Y := X + 1 end"}, "Y", 2},
        {{"X := 1", "Y := 2"}, "Y", 0},  // one statement only
        {{"if A > 1 then B := 1 else B := 2"}, "B", 2},
        {{"A := 5; if A > 1 then B := 1 else B := 2"}, "A", 5},
        {{"begin A := 5; if A > 1 then B := 1 else B := 2 end"}, "B", 1},
        {{"begin for I := 1 to 3 do Inc(Sum) end"}, "Sum", 3},
        {{"begin for I := 1 to 3 do Inc(Sum) end"}, "I", 4},
        {{"begin I := 5; while I < 0 do I := I + 1 end"}, "I", 5},
        {{"begin I := 0; repeat I := I + 1 until I = 3 end"}, "I", 3},
        {{"begin 10: X := X + 1; if X < 5 then goto 10 end"}, "X", 5},
        {{"begin X := 1; exit; X := 2 end"}, "X", 1},
        {{"begin X := 0; if X>-1 then X := 7 end"}, "X", 7},
        {{"begin", "  { a comment } X := 3 // another", "end"}, "X", 3},
        {{"begin Arr[2] := 5 end"}, "Arr_Arr_2", 5},
        {{"begin X := 'it''s' end"}, "X", 0},
    };
    for (const Case& c : cases) {
        TableInterpreter interpreter;
        EXPECT_EQ(interpreter.Run(c.Source), "");
        // The quote case is the one that expects a string, and it is recognised by X with an
        // expected 0. A numeric case expecting X to be 0 would wrongly land here.
        if (std::string_view(c.Variable) == "X" && c.Expected == 0)
            EXPECT_EQ(interpreter.Vars["X"].AsString(), "it's");
        else
            EXPECT_EQ(interpreter.Int(c.Variable), c.Expected) << *c.Source.begin();
    }
}

TEST(Script, IfElseCodesJumpsToTheRightLines)
{
    TableInterpreter interpreter;
    interpreter.Run({"if A > 1 then B := 1 else B := 2"});
    const TStringList& script = interpreter.Script;
    ASSERT_EQ(script.Count(), 4);
    // A jump line holds its kind in the first character and its target in the second, as an index
    // from 0 into the script. Target 3 is the line "B 2 ", and target 4 equals the line count,
    // which ends the run.
    EXPECT_EQ(script[0][0], kScriptConditionalJump);
    EXPECT_EQ(script[0][1], 3);  // the else branch
    // An assignment is stored as the variable, a space and the expression.
    EXPECT_EQ(script[1], "B 1 ");
    EXPECT_EQ(script[2][0], kScriptJump);
    EXPECT_EQ(script[2][1], 4);  // past the else branch
    EXPECT_EQ(script[3], "B 2 ");
}

TEST(Script, ProcedureCallsAndIndexedAssignmentsBecomeEvaluateLines)
{
    TableInterpreter interpreter;
    interpreter.Run({"begin newpage; Arr[2] := 5 end"});
    ASSERT_EQ(interpreter.Script.Count(), 2);
    // A call without arguments is given a 0 as its argument. The compiled line keeps the spelling
    // of the source; the name is put in upper case only for the call.
    EXPECT_EQ(interpreter.Script[0], "\x03newpage(0) ");
    EXPECT_EQ(interpreter.Script[1], "\x03SETARRAY(Arr, 2, 5) ");
    EXPECT_EQ(interpreter.Calls, (std::vector<AnsiString>{"NEWPAGE", "SETARRAY"}));
}

TEST(Script, CompileErrorsNameLineAndColumn)
{
    struct Case
    {
        std::initializer_list<const char*> Source;
        const char* Error;
    };
    // Columns count from 1 and point at the token that does not fit: in the first case Y is
    // character 14. Comments keep their width, so "{note} " moves the same error to 21. An
    // unclosed bracket or string is reported where it opens, an unclosed parenthesis just past the
    // end of the text.
    const Case cases[] = {
        {{"begin X := 1 Y := 2 end"}, "Line 1/14: Need \";\" or \"end\" here"},
        {{"{note} begin X := 1 Y := 2 end"}, "Line 1/21: Need \";\" or \"end\" here"},
        {{"begin", "X := 1", "Y := 2 end"}, "Line 3/1: Need \";\" or \"end\" here"},
        {{"if X Y := 1"}, "Line 1/6: Need \"then\" here"},
        {{"while X Y := 1"}, "Line 1/9: Need \"do\" here"},
        {{"for I := 1 X 3 do Y := 1"}, "Line 1/12: Need \"to\" here"},
        {{"for I := 1 to 3 Y := 1"}, "Line 1/17: Need \"do\" here"},
        {{"repeat X := 1 Y := 2 until X"}, "Line 1/15: Need \";\" or \"until\" here"},
        {{"goto abc"}, "Line 1/6: \"goto\" label must be a number"},
        {{"begin goto 10 end"}, "Line 1/12: \"goto\" label 10 is not defined"},
        {{"X 5"}, "Line 1/3: Need \":=\" here"},
        {{"X := (1 + 2"}, "Line 1/12: Need \")\" here"},
        {{"X := F(1 2)"}, "Line 1/10: Need \",\" or \")\" here"},
        {{"X := [abc"}, "Line 1/6: Need \"]\" here"},
        // A factor that is none of the forms once stopped compiling without a message, and the
        // half-converted script then ran.
        {{"X := 'abc"}, "Line 1/6: Unterminated string"},
        {{"begin X := 1; Y := 2 * ) end"}, "Line 1/24: Need an expression here"},
        {{"X := 1 +"}, "Line 1/9: Need an expression here"},
    };
    for (const Case& c : cases) {
        TableInterpreter interpreter;
        EXPECT_EQ(interpreter.Run(c.Source), c.Error) << *c.Source.begin();
    }
}

TEST(Script, ScriptsBeyondTheLimitsAreRefusedWithAnErrorLine)
{
    TableInterpreter interpreter;
    // The digits alone fill the limit, so the five characters in front push the script over it.
    const std::string longLine = "X := " + std::string(kMaxScriptText, '1');
    EXPECT_EQ(interpreter.Run({longLine.c_str()}), "Line 1/1: Script is longer than 32000 characters");
    std::string labels = "begin ";
    // Running up to and including the limit makes one label too many.
    for (std::size_t i = 0; i <= kMaxScriptLabels; ++i)
        labels += std::to_string(i) + ": X := 1; ";
    labels += "end";
    EXPECT_NE(interpreter.Run({labels.c_str()}).find("Too many labels"), AnsiString::npos);
}

TEST(Script, NestingBeyondTheCompilersDepthIsRefusedNotOverflowed)
{
    struct Case
    {
        std::string Source;
        AnsiString Error;
    };
    // The sources stay below 32000 characters, 31990 being the longest, so that the depth check
    // refuses them and not the length check. They nest through signs, parentheses and blocks.
    const Case cases[] = {
        {std::string(31990, '-'), "Сценарий вложен слишком глубоко"_cp},
        {"X := " + std::string(10000, '(') + "1" + std::string(10000, ')'), "Сценарий вложен слишком глубоко"_cp},
        {"X := " + std::string(3000, '-') + "1", "Сценарий вложен слишком глубоко"_cp},
        {[] {
             std::string nested;
             for (int i = 0; i < 3000; ++i)
                 nested += "begin ";
             return nested;
         }(),
         "Сценарий вложен слишком глубоко"_cp},
    };
    for (const Case& c : cases) {
        TableInterpreter interpreter;
        EXPECT_NE(interpreter.Run({c.Source.c_str()}).find(c.Error), AnsiString::npos) << c.Source.substr(0, 20);
    }
    // Nesting a real script needs is compiled and runs.
    TableInterpreter interpreter;
    // The 50 parentheses must hold the sum together: 3 * 3 is 9, while 1 + 2 * 3 would give 7.
    const std::string deep = "X := " + std::string(50, '(') + "1 + 2" + std::string(50, ')') + " * -(-3)";
    EXPECT_EQ(interpreter.Run({deep.c_str()}), "");
    EXPECT_EQ(interpreter.Int("X"), 9);
}

TEST(Script, AScriptThatNeverEndsIsStopped)
{
    // The condition is the constant 1, so nothing in the script can end the loop. Run returns
    // compile errors as text, whereas this one has to arrive as an exception.
    TableInterpreter interpreter;
    EXPECT_THROW(interpreter.Run({"while 1 do X := X + 1"}), EParserError);
}
