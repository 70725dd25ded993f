#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/variant.h"

#include <array>
#include <string_view>

class TfrVariables;
class TStrings;

// Answers a name the parser does not know itself (a bracketed name in its own case, any other
// name in capitals). An unset callback leaves the value as it is.
using TfrGetValueEvent = TDelegate<void(const AnsiString& name, Variant& value)>;
// Answers a function the parser does not know itself: the name in capitals and up to three
// argument texts, unevaluated (empty for missing arguments).
using TfrFunctionEvent =
    TDelegate<void(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3, Variant& value)>;

// Operator characters of the postfix text.
inline constexpr char kOpGreaterEqual = 1;
inline constexpr char kOpLessEqual = 2;
inline constexpr char kOpNotEqual = 3;
inline constexpr char kOpOr = 4;
inline constexpr char kOpAnd = 5;
inline constexpr char kOpInt = 6;
inline constexpr char kOpFrac = 7;
inline constexpr char kOpNegate = 9;
inline constexpr char kOpUnaryPlus = 10;
inline constexpr char kOpStr = 11;
inline constexpr char kOpNot = 12;
inline constexpr char kOpMod = 13;
inline constexpr char kOpRound = 14;

// How deeply function calls, bracketed names and expressions evaluated for a name may nest
// while one expression is evaluated; deeper input is refused with a parser error instead of
// exhausting the machine stack.
inline constexpr int kMaxExpressionNesting = 200;

// The expression parser: an expression becomes a postfix text (operands each followed by a
// blank, operators as single characters), which is evaluated on a stack of variants. The stack
// grows as the expression needs; malformed expressions raise EParserError naming the fault.
class TfrParser
{
public:
    AnsiString ToPostfix(std::string_view expression) const;
    void CalcPostfix(std::string_view postfix, Variant& value);
    Variant Calc(std::string_view expression);

    TfrGetValueEvent OnGetValue;
    TfrFunctionEvent OnFunction;

private:
    Variant EvaluateOperand(std::string_view token);
    Variant CallFunction(const AnsiString& name, std::string_view argumentText);

    int FNesting = 0;
};

// Finds the "]" that matches the "[" at start (brackets nest; brackets inside single- or
// double-quoted text do not count) and answers the text between them, with end at the "]".
// When text[start] is not "[" the result is empty and end = start. A text that ends before the
// matching "]" gives the text after the "[" up to its last character but one, with end at the
// text's length, so that callers can tell an unterminated bracket.
AnsiString GetBrackets(std::string_view text, std::size_t start, std::size_t& end);

// The arguments of a call whose "(" is at open: up to three argument texts (trimmed) and the
// position of the closing ")". A missing ")" raises EParserError.
struct FunctionArguments
{
    std::array<AnsiString, 3> Texts;
    int Count = 0;
    std::size_t Close = 0;
};
FunctionArguments ParseFunctionArguments(std::string_view text, std::size_t open);

// Finds calls of chosen functions (the aggregate functions of a band) inside expressions; names
// that are variables of the given list are followed into their values.
class TfrFunctionSplitter
{
public:
    TfrFunctionSplitter(const TStrings& matchFunctions, TStrings& splitTo, const TfrVariables* variables)
        : FMatch(matchFunctions), FSplitTo(splitTo), FVariables(variables)
    {
    }
    void Split(std::string_view expression);

private:
    void SplitAt(std::string_view expression, int depth);

    const TStrings& FMatch;
    TStrings& FSplitTo;
    const TfrVariables* FVariables;
};

// The aggregate functions AVG, COUNT, MAX, MIN and SUM found in the bracketed parts of lines and
// in the expressions of a compiled script.
void SplitAggregateCalls(const TStrings& memo, const TStrings& compiledScript, const TfrVariables* variables,
                         TStrings& splitTo);
