/*
 * Turns expression text into values in two steps: ToPostfix reorders it into operands and
 * one-character operators, and CalcPostfix runs that text over a stack of variants. Function calls
 * pass through the postfix text as written; CallFunction later sends the arguments it needs
 * through both steps again, so evaluation is recursive and FNesting bounds it. Both steps find
 * token ends with the Skip helpers, which therefore have to agree on quotes, brackets and escapes.
 * The splitter walks the same syntax without computing anything and collects the text of matching
 * calls, following string variables into their values.
 */
#include "report/report_parser.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/string_routines.h"
#include "report/report_strings.h"
#include "report/report_variables.h"

#include <cmath>
#include <vector>

namespace
{
constexpr std::string_view kNameEnders = "\r ()*+-/<=>[;";
constexpr std::string_view kPostfixOperators = "*/+-<=>";

// Codes 9, 10 and 13 double as tab, line feed and carriage return, so only blanks may separate
// tokens in a postfix text; ToPostfix drops other white space between tokens.
bool IsOperatorChar(char c)
{
    return (c >= kOpGreaterEqual && c <= kOpRound && c != 8) || kPostfixOperators.find(c) != std::string_view::npos;
}

// A lower class binds tighter. AND and OR share the class of multiplication and comparisons come
// last, so A=1 AND B=2 groups as (A=(1 AND B))=2 unless each comparison is parenthesised. The open
// parenthesis has the highest class, so that no operator pops it.
int PrecedenceClass(char op)
{
    switch (op) {
    case kOpInt: case kOpFrac: case kOpRound: case kOpStr:
        return 0;
    case '*': case '/': case kOpMod: case kOpAnd: case kOpOr: case kOpNot:
        return 1;
    case '+': case '-': case kOpNegate: case kOpUnaryPlus:
        return 2;
    case '(':
        return 5;
    default:
        return 3;  // comparisons
    }
}

bool IsUnary(char op)
{
    return op == kOpInt || op == kOpFrac || op == kOpRound || op == kOpStr || op == kOpNot || op == kOpNegate ||
           op == kOpUnaryPlus;
}

char WordOperator(const AnsiString& upper)
{
    static constexpr std::pair<std::string_view, char> kWords[] = {
        {"INT", kOpInt}, {"FRAC", kOpFrac}, {"ROUND", kOpRound}, {"OR", kOpOr},
        {"AND", kOpAnd}, {"NOT", kOpNot},   {"STR", kOpStr},     {"MOD", kOpMod},
    };
    for (const auto& [word, op] : kWords)
        if (upper == word)
            return op;
    return 0;
}

// The end of a single-quoted literal starting at start (the position after its closing quote);
// two quotes inside stand for one. An unterminated literal runs to the end; closed tells which.
std::size_t SkipQuoted(std::string_view text, std::size_t start, bool* closed = nullptr)
{
    const char quote = text[start];
    std::size_t i = start + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                i += 2;
                continue;
            }
            if (closed != nullptr)
                *closed = true;
            return i + 1;
        }
        ++i;
    }
    if (closed != nullptr)
        *closed = false;
    return i;
}

// The end of a bracketed part whose "[" is at start; an unterminated one raises.
std::size_t SkipBracketed(std::string_view text, std::size_t start)
{
    std::size_t end = start;
    GetBrackets(text, start, end);
    if (end >= text.size() || text[end] != ']')
        throw EParserError(SUnterminatedBracket);
    return end + 1;
}

// The end of a name starting at start: it stops at a name ender outside double quotes; "%"
// takes the next character whatever it is.
std::size_t SkipName(std::string_view text, std::size_t start)
{
    std::size_t i = start;
    bool inQuotes = false;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '%') {
            i += 2;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && kNameEnders.find(c) != std::string_view::npos)
            break;
        ++i;
    }
    return std::min(i, text.size());
}

// The end of one operand token of a postfix text: the next blank outside quotes, brackets and
// parentheses.
std::size_t SkipPostfixToken(std::string_view text, std::size_t start)
{
    // The depth keeps a call such as COPY(A, 1, 2), which ToPostfix copies whole, together as one
    // token in spite of its inner blanks.
    int depth = 0;
    std::size_t i = start;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '%') {
            i += 2;
            continue;
        }
        if (c == '\'' || (c == '"' && depth == 0)) {
            i = SkipQuoted(text, i);
            continue;
        }
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == ' ' && depth == 0)
            break;
        ++i;
    }
    return std::min(i, text.size());
}

// Undoes the escapes that SkipName steps over: A%-B becomes A-B and %% becomes %. A "%" at the
// very end has nothing to escape and stays.
AnsiString WithoutEscapes(std::string_view name)
{
    AnsiString result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 1 < name.size())
            ++i;
        result.push_back(name[i]);
    }
    return result;
}

Variant NumberValue(std::string_view token)
{
    // Works on a copy of the settings with a fixed separator, so 1,5 and 1.5 both read as 1.5
    // whatever the regional settings say.
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = '.';
    AnsiString text(token);
    for (char& c : text)
        if (c == ',')
            c = '.';
    return Variant(double(StrToFloat(text, settings)));
}

Variant LiteralValue(std::string_view token)
{
    std::string_view inner = token.substr(1);
    if (!inner.empty() && inner.back() == '\'')
        inner.remove_suffix(1);
    AnsiString text(inner);
    // The search resumes after the quote that is kept; starting at p again would pair it with the
    // next one, and four inner quotes would shrink to one instead of two.
    for (std::size_t p = text.find("''"); p != AnsiString::npos; p = text.find("''", p + 1))
        text.erase(p, 1);
    return Variant(text);
}

Variant IntegerValue(Int64 value)
{
    if (value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max())
        return Variant(Integer(value));
    return Variant(value);
}

// A value within 1e-10 of a whole number counts as that number.
double SnapToWhole(double value)
{
    const double whole = std::round(value);
    return std::fabs(value - whole) < 1e-10 ? whole : value;
}

bool EqualsZero(const Variant& value)
{
    return value == Variant(0);
}

Variant ApplyBinary(char op, const Variant& a, const Variant& b)
{
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    // AND multiplies and OR adds, on operands that are both already computed, so neither cuts
    // evaluation short and 1 OR 1 gives 2.
    case '*': case kOpAnd: return a * b;
    case kOpOr: return a + b;
    // A zero divisor answers 0 instead of failing, so the rest of the expression is still
    // computed.
    case '/': return EqualsZero(b) ? Variant(0) : Variant(a.AsExtended() / b.AsExtended());
    case kOpMod: return a % b;
    case '<': return Variant(Integer(a < b));
    case '>': return Variant(Integer(a > b));
    case '=': return Variant(Integer(a == b));
    case kOpNotEqual: return Variant(Integer(!(a == b)));
    case kOpGreaterEqual: return Variant(Integer(a >= b));
    default: return Variant(Integer(a <= b));
    }
}

Variant ApplyUnary(char op, const Variant& a)
{
    switch (op) {
    case kOpNegate: return -a;
    case kOpUnaryPlus: return a;
    case kOpNot: return Variant(Integer(EqualsZero(a)));
    // (0.1+0.7)*10 comes out slightly below 8 in floating point; without the snap INT would give 7
    // and FRAC nearly 1, instead of 8 and 0.
    case kOpInt: return Variant(std::trunc(SnapToWhole(double(a.AsExtended()))));
    case kOpFrac: {
        const double v = SnapToWhole(double(a.AsExtended()));
        return Variant(v - std::trunc(v));
    }
    case kOpRound: return IntegerValue(Round(a.AsExtended()));
    default: return a.Type() == varNull ? Variant(AnsiString()) : Variant(a.AsString());
    }
}

// Counts one level of evaluation for as long as it lives, also when an exception unwinds it, so
// the count is right again after a failed expression.
class NestingGuard
{
public:
    explicit NestingGuard(int& nesting) : FNesting(nesting)
    {
        if (++FNesting > kMaxExpressionNesting) {
            // The destructor does not run for an object whose constructor throws, so the count is
            // taken back here.
            --FNesting;
            throw EParserError("Выражение вложено слишком глубоко"_cp);
        }
    }
    ~NestingGuard() { --FNesting; }

private:
    int& FNesting;
};
}

AnsiString GetBrackets(std::string_view text, std::size_t start, std::size_t& end)
{
    end = start;
    if (start >= text.size() || text[start] != '[')
        return {};
    int depth = 0;
    char quote = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            // A doubled quote needs no special case: the first one closes the text and the second
            // opens it again at once.
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[')
            ++depth;
        else if (c == ']' && --depth == 0) {
            end = i;
            return AnsiString(text.substr(start + 1, i - start - 1));
        }
    }
    end = text.size();
    return text.size() >= start + 2 ? AnsiString(text.substr(start + 1, text.size() - start - 2)) : AnsiString();
}

FunctionArguments ParseFunctionArguments(std::string_view text, std::size_t open)
{
    FunctionArguments result;
    int depth = 0;
    std::size_t argStart = open + 1;
    auto take = [&](std::size_t end) {
        if (result.Count < 3)
            result.Texts[result.Count] = Trim(text.substr(argStart, end - argStart));
        ++result.Count;
    };
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            i = SkipQuoted(text, i) - 1;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                // F() has no arguments, while F(A,) has two, the second one empty.
                if (i > argStart || result.Count > 0)
                    take(i);
                result.Close = i;
                result.Count = std::min(result.Count, 3);
                return result;
            }
        } else if (c == ',' && depth == 1) {
            take(i);
            argStart = i + 1;
        }
    }
    throw EParserError(SUnbalancedParentheses);
}

// Operators wait on a stack until one that binds no tighter arrives, a parenthesis closes or the
// text ends. A+B*2 becomes "A B 2 *+": the "*" binds tighter than the waiting "+", so it goes on
// top and comes out first.
AnsiString TfrParser::ToPostfix(std::string_view expression) const
{
    AnsiString output;
    std::vector<char> stack;
    // True after an operand or a closing parenthesis; it tells the minus of A-B from the sign in
    // A*-B.
    bool afterOperand = false;
    auto pushOperator = [&](char op) {
        // A prefix operator pops nothing, because its operand is still to come. In 2*-3 the sign
        // would otherwise push the "*" out before the 3; as it is, 3 is negated first and then
        // multiplied.
        if (!IsUnary(op) || afterOperand) {
            while (!stack.empty() && PrecedenceClass(op) >= PrecedenceClass(stack.back())) {
                output.push_back(stack.back());
                stack.pop_back();
            }
        }
        stack.push_back(op);
        afterOperand = false;
    };
    std::size_t i = 0;
    while (i < expression.size()) {
        const char c = expression[i];
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == ';')
            break;
        if (c == '(') {
            stack.push_back('(');
            afterOperand = false;
            ++i;
            continue;
        }
        if (c == ')') {
            while (!stack.empty() && stack.back() != '(') {
                output.push_back(stack.back());
                stack.pop_back();
            }
            if (stack.empty())
                throw EParserError(SUnbalancedParentheses);
            stack.pop_back();
            afterOperand = true;
            ++i;
            continue;
        }
        const std::string_view two = expression.substr(i, 2);
        if (two == "<>" || two == ">=" || two == "<=") {
            pushOperator(two == "<>" ? kOpNotEqual : two == ">=" ? kOpGreaterEqual : kOpLessEqual);
            i += 2;
            continue;
        }
        if ((c == '-' || c == '+') && !afterOperand) {
            pushOperator(c == '-' ? kOpNegate : kOpUnaryPlus);
            ++i;
            continue;
        }
        if (kPostfixOperators.find(c) != std::string_view::npos) {
            pushOperator(c);
            ++i;
            continue;
        }
        // An operand.
        const std::size_t start = i;
        if (c == '\'') {
            bool closed = false;
            i = SkipQuoted(expression, i, &closed);
            if (!closed)
                throw EParserError(SUnterminatedString);
        } else if (c == '[') {
            i = SkipBracketed(expression, i);
        } else {
            i = SkipName(expression, i);
            if (i == start)
                ++i;  // a lone character that ends names ("]") stands for itself
            // Word operators are checked before calls, so INT(X) is an operator applied to a
            // parenthesised part and does not reach CallFunction. The escaped form %INT does not
            // match and stays a name.
            const AnsiString word = UpperCase(expression.substr(start, i - start));
            if (const char op = WordOperator(word); op != 0 && expression[start] != '%') {
                pushOperator(op);
                continue;
            }
            // A call is copied whole, its arguments still in infix form; the "(" has to follow the
            // name directly.
            if (i < expression.size() && expression[i] == '(')
                i = ParseFunctionArguments(expression, i).Close + 1;
            else if (i < expression.size() && expression[i] == '[')
                i = SkipBracketed(expression, i);
        }
        output.append(expression.substr(start, i - start));
        output.push_back(' ');
        afterOperand = true;
    }
    while (!stack.empty()) {
        if (stack.back() == '(')
            throw EParserError(SUnbalancedParentheses);
        output.push_back(stack.back());
        stack.pop_back();
    }
    return output;
}

void TfrParser::CalcPostfix(std::string_view postfix, Variant& value)
{
    // A call takes one level here and one in CallFunction. From a fresh parser, 99 IF calls nested
    // in each other's first argument therefore pass, and 100 are refused.
    NestingGuard guard(FNesting);
    std::vector<Variant> stack;
    auto pop = [&]() {
        if (stack.empty())
            throw EParserError(SEmptyOperand);
        Variant v = std::move(stack.back());
        stack.pop_back();
        return v;
    };
    std::size_t i = 0;
    while (i < postfix.size()) {
        const char c = postfix[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        if (IsOperatorChar(c)) {
            ++i;
            if (IsUnary(c)) {
                stack.push_back(ApplyUnary(c, pop()));
            } else {
                // The right operand was pushed last and so comes off first; swapping these two
                // lines would turn A-B into B-A.
                const Variant b = pop();
                const Variant a = pop();
                stack.push_back(ApplyBinary(c, a, b));
            }
            continue;
        }
        const std::size_t end = SkipPostfixToken(postfix, i);
        stack.push_back(EvaluateOperand(postfix.substr(i, end - i)));
        i = end;
    }
    // An empty expression counts as 0, which is also what a missing argument of a built-in
    // function evaluates to: IF(A, B) gives 0 when A is false.
    value = stack.empty() ? Variant(0) : stack.front();
}

Variant TfrParser::Calc(std::string_view expression)
{
    Variant value;
    CalcPostfix(ToPostfix(expression), value);
    return value;
}

// The first character decides the kind of operand. The token must not be empty, which CalcPostfix
// ensures by skipping blanks before it cuts one.
Variant TfrParser::EvaluateOperand(std::string_view token)
{
    const char first = token.front();
    if ((first >= '0' && first <= '9') || first == ',' || first == '.')
        return NumberValue(token);
    if (first == '\'')
        return LiteralValue(token);
    if (first == '[') {
        std::size_t end = 0;
        const AnsiString name = GetBrackets(token, 0, end);
        Variant value;
        if (OnGetValue)
            OnGetValue(name, value);
        return value;
    }
    const std::size_t nameEnd = SkipName(token, 0);
    const AnsiString name = UpperCase(WithoutEscapes(Trim(token.substr(0, nameEnd))));
    if (nameEnd < token.size() && token[nameEnd] == '(')
        return CallFunction(name, token.substr(nameEnd));
    if (nameEnd < token.size() && token[nameEnd] == '[') {
        std::size_t end = 0;
        const AnsiString index = GetBrackets(token, nameEnd, end);
        // An indexed name is rewritten as a call: Sales[2] is evaluated as GETARRAY(Sales, 2) and
        // ends in OnFunction. The name goes in with its escapes, because it is parsed once more.
        return Calc("GETARRAY(" + AnsiString(token.substr(0, nameEnd)) + ", " + index + ")");
    }
    if (name == "TRUE")
        return Variant(true);
    if (name == "FALSE")
        return Variant(false);
    Variant value;
    if (OnGetValue)
        OnGetValue(name, value);
    return value;
}

Variant TfrParser::CallFunction(const AnsiString& name, std::string_view argumentText)
{
    NestingGuard guard(FNesting);
    const FunctionArguments args = ParseFunctionArguments(argumentText, 0);
    const auto& p = args.Texts;
    if (name == "COPY") {
        const Integer from = Calc(p[1]).AsInteger();
        const Integer count = Calc(p[2]).AsInteger();
        return Variant(Copy(Calc(p[0]).AsString(), from, count));
    }
    if (name == "IF") {
        const Variant condition = Calc(p[0]);
        // Only the chosen branch is evaluated, so the other one's names and functions are not
        // asked for. The condition is truncated first, which makes 0.5 count as false.
        return std::trunc(double(condition.AsExtended())) != 0 ? Calc(p[1]) : Calc(p[2]);
    }
    if (name == "STRTODATE")
        return VarFromDateTime(StrToDate(Calc(p[0]).AsString()));
    if (name == "STRTOTIME")
        return VarFromDateTime(StrToTime(Calc(p[0]).AsString()));
    Variant value;
    if (OnFunction)
        OnFunction(name, Variant(p[0]), Variant(p[1]), Variant(p[2]), value);
    return value;
}

void TfrFunctionSplitter::Split(std::string_view expression)
{
    SplitAt(expression, 0);
}

void TfrFunctionSplitter::SplitAt(std::string_view expression, int depth)
{
    // The limit also stops string variables that refer to each other, such as A holding "[B]" and
    // B holding "[A]", which would otherwise be followed without end.
    if (depth > kMaxExpressionNesting)
        throw EParserError("Выражение вложено слишком глубоко"_cp);
    const AnsiString text = Trim(expression);
    if (text.empty() || text[0] == '\'')
        return;
    auto splitVariable = [&](const AnsiString& name) {
        if (FVariables == nullptr)
            return false;
        const Integer index = FVariables->IndexOf(name);
        if (index < 0)
            return false;
        const Variant value = FVariables->GetValueByIndex(index);
        if (value.Type() == varString)
            SplitAt(value.AsString(), depth + 1);
        return true;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '[') {
            std::size_t end = 0;
            const AnsiString inner = GetBrackets(text, i, end);
            if (!splitVariable(inner))
                SplitAt(inner, depth + 1);
            i = end + 1;
            continue;
        }
        if (c == '\'') {
            i = SkipQuoted(text, i);
            continue;
        }
        const std::size_t nameEnd = SkipName(text, i);
        const AnsiString name = Trim(text.substr(i, nameEnd - i));
        if (nameEnd < text.size() && text[nameEnd] == '(' && !name.empty()) {
            const FunctionArguments args = ParseFunctionArguments(text, nameEnd);
            // Arguments are searched before the call itself is added, so for SUM(MAX([A])) the
            // list receives MAX([A]) first and then the SUM.
            for (int a = 0; a < args.Count; ++a)
                SplitAt(args.Texts[a], depth + 1);
            if (FMatch.IndexOf(UpperCase(name)) >= 0)
                FSplitTo.Add(AnsiString(text.substr(i, args.Close + 1 - i)));
            i = args.Close + 1;
            continue;
        }
        if (!name.empty())
            splitVariable(name);
        // On a character that ends names, such as "+", SkipName does not move, so the step of one
        // keeps the loop going.
        i = nameEnd == i ? i + 1 : nameEnd;
    }
}

void SplitAggregateCalls(const TStrings& memo, const TStrings& compiledScript, const TfrVariables* variables,
                         TStrings& splitTo)
{
    TStringList match;
    for (const char* name : {"AVG", "COUNT", "MAX", "MIN", "SUM"})
        match.Add(name);
    TfrFunctionSplitter splitter(match, splitTo, variables);
    for (Integer line = 0; line < memo.Count(); ++line) {
        const AnsiString text = memo[line];
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '[')
                continue;
            std::size_t end = 0;
            const AnsiString inner = GetBrackets(text, i, end);
            // With the brackets put back, the whole inner text is first tried as a variable name;
            // without them a name with blanks in it would be cut at the first blank.
            splitter.Split("[" + inner + "]");
            i = end;
        }
    }
    for (Integer line = 0; line < compiledScript.Count(); ++line) {
        const AnsiString coded = compiledScript[line];
        if (coded.empty())
            continue;
        // The first character tells where the expression starts: at the fourth character after 1,
        // at the second after 3, and for other values behind the first blank. Lines that begin
        // with 2 are passed over.
        if (coded[0] == 1 && coded.size() > 3)
            splitter.Split(coded.substr(3));
        else if (coded[0] == 3)
            splitter.Split(coded.substr(1));
        else if (coded[0] != 2 && coded.find(' ') != AnsiString::npos)
            splitter.Split(coded.substr(coded.find(' ') + 1));
    }
}
