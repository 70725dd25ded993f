/*
 * Turns the source text of a mask into lexemes in one pass from left to right. The main loop drops
 * white space and hands each character to a scanner for its context: quotes, escapes, enumerations
 * or braces. These read on through the same index and the same line and position counters, so
 * control returns to the main loop just past the construct. Quoted characters come out as plain
 * symbols, which keeps the parser from taking them for operators. Errors are collected in the
 * caller's list instead of stopping the scan.
 */
#include "controls/editors/mask_regex_lexer.h"

#include "controls/editors/editors_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"

namespace
{
bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// c must have passed IsHexDigit. Setting bit 0x20 folds upper case to lower: 'F' becomes 'f',
// which gives 5 + 10 = 15.
int HexValue(char c)
{
    if (c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

class RegExprLexer
{
public:
    RegExprLexer(std::string_view source, TcxRegExprErrors& errors) : FSource(source), FErrors(errors) {}

    // Good for one call per object, since the lexemes are moved out at the end.
    TcxLexems Run()
    {
        while (SkipWhiteSpace()) {
            const char c = Read();
            ScanMain(c);
        }
        if (FDepth > 0)
            FErrors.Add(0, 0, Format(SRegExprMissing, {")"}));
        else if (FDepth < 0)
            FErrors.Add(0, 0, Format(SRegExprUnnecessary, {")"}));
        return std::move(FLexems);
    }

private:
    bool AtEnd() const { return FIndex >= FSource.size(); }

    // The only place that advances FIndex, so the counters stay in step with it; AtEnd must be
    // false. In a CR LF pair the CR raises the line and the LF then zeroes the position, so the
    // next character is at position 1.
    char Read()
    {
        const char c = FSource[FIndex++];
        if (c == '\r')
            ++FLine;
        if (c == '\n')
            FPosition = 0;
        else
            ++FPosition;
        return c;
    }

    // Skips white space; false at the end of the source.
    bool SkipWhiteSpace()
    {
        while (!AtEnd() && IsRegExprWhiteSpace(FSource[FIndex]))
            Read();
        return !AtEnd();
    }

    // Takes the current counters, so it has to run right after the lexeme's character was read and
    // before any further Read.
    void Add(TcxLexemCode code, char value) { FLexems.push_back({FPosition, code, FLine, AnsiString(1, value)}); }

    void ErrorHere(std::string_view message) { FErrors.Add(FLine, FPosition, message); }
    void ErrorPastEnd(std::string_view message) { FErrors.Add(FLine, FPosition + 1, message); }

    void ScanMain(char c)
    {
        switch (c) {
        case '\'': ScanQuoted(); break;
        // Quoted, escaped and enumerated parentheses do not come through here, so FDepth counts
        // only those that open or close a block.
        case '(': ++FDepth; Add(lcSpecial, c); break;
        case ')': --FDepth; Add(lcSpecial, c); break;
        case '*': case '+': case '?': case '|': Add(lcSpecial, c); break;
        case '.': Add(lcAll, c); break;
        case '/': Add(lcDateSeparator, c); break;
        case ':': Add(lcTimeSeparator, c); break;
        case '[': Add(lcSpecial, c); ScanEnumeration(); break;
        case '{': Add(lcSpecial, c); ScanBraces(); break;
        case '\\': ScanEscape(); break;
        // Digits, ']', '}', ',', '-' and '^' outside brackets and braces are literals too.
        default: Add(lcSymbol, c); break;
        }
    }

    // After the opening quote: every character is literal, a doubled quote stands for one.
    void ScanQuoted()
    {
        for (;;) {
            if (AtEnd()) {
                ErrorPastEnd(Format(SRegExprMissing, {" ' "}));
                return;
            }
            const char c = Read();
            if (c == '\'') {
                // 'a''b' gives the symbols a, ' and b. The quote is added before its twin is read,
                // so it carries the position of the first one.
                if (FIndex >= FSource.size() || FSource[FIndex] != '\'')
                    return;
                Add(lcSymbol, c);
                Read();
                continue;
            }
            Add(lcSymbol, c);
        }
    }

    // After a backslash: a class, a control character, a reference or a literal.
    void ScanEscape()
    {
        // Saved before the next character is read, so that the lexeme is placed at its backslash,
        // while ErrorHere points at the character after it.
        const int line = FLine;
        const int position = FPosition;
        if (AtEnd())
            return;
        const char c = Read();
        auto add = [&](TcxLexemCode code, char value) { FLexems.push_back({position, code, line, AnsiString(1, value)}); };
        if (c >= '1' && c <= '9')
            return add(lcReference, c);
        if (IsRegExprWhiteSpace(c))
            return ErrorHere(SRegExprSpaceAfterBackslash);
        switch (c) {
        case 'd': return add(lcDigit, c);
        case 'D': return add(lcNotDigit, c);
        case 's': return add(lcSpace, c);
        case 'S': return add(lcNotSpace, c);
        case 'w': return add(lcIdLetter, c);
        case 'W': return add(lcNotIdLetter, c);
        case 'a': return add(lcSymbol, '\a');
        case 'e': return add(lcSymbol, '\x1B');
        case 'f': return add(lcSymbol, '\f');
        case 'n': return add(lcSymbol, '\n');
        case 'r': return add(lcSymbol, '\r');
        case 't': return add(lcSymbol, '\t');
        // The decimal separator is fixed at scan time, unlike '/' and ':', whose tests ask the
        // locale at each check.
        case 'p': return add(lcSymbol, FormatSettings().DecimalSeparator);
        case 'x': {
            int value = 0;
            // Exactly two digits are needed: \x41 gives 4 * 16 + 1 = 65, the letter A.
            for (int digit = 0; digit < 2; ++digit) {
                if (AtEnd())
                    return ErrorPastEnd(SRegExprHexNumberExpected);
                const char h = Read();
                if (!IsHexDigit(h))
                    return ErrorHere(Format(SRegExprHexNumberExpectedButFound, {AnsiString(1, h)}));
                value = value * 16 + HexValue(h);
            }
            return add(lcSymbol, char(value));
        }
        default: return add(lcSymbol, c);
        }
    }

    // The lexemes one character of an enumeration gives whatever its place: quotes, separators
    // and escapes. False when the character is not one of those.
    bool ScanEnumerationCommon(char c)
    {
        switch (c) {
        case '\'': ScanQuoted(); return true;
        case '/': Add(lcDateSeparator, c); return true;
        case ':': Add(lcTimeSeparator, c); return true;
        case '\\': ScanEscape(); return true;
        default: return false;
        }
    }

    // After '[': up to and including the closing ']'.
    void ScanEnumeration()
    {
        // first holds for one character only, and white space before it does not count. It lets
        // '^' negate and makes a leading '-' literal; a later '^' is an ordinary symbol.
        for (bool first = true;; first = false) {
            if (!SkipWhiteSpace()) {
                ErrorPastEnd(Format(SRegExprMissing, {"]"}));
                return;
            }
            const char c = Read();
            if (ScanEnumerationCommon(c))
                continue;
            if (c == ']') {
                Add(lcSpecial, c);
                return;
            }
            if (first && c == '^') {
                Add(lcSpecial, c);
            } else if (!first && c == '-') {
                if (!ScanRangeDash())
                    return;
            } else {
                Add(lcSymbol, c);
            }
        }
    }

    // A '-' inside an enumeration: literal before the closing ']', a range otherwise. False when the
    // source ends after it (the enumeration is then unterminated).
    bool ScanRangeDash()
    {
        // Looks ahead without consuming, so white space before the ']' does not matter: "[a- ]"
        // ends in a literal '-'.
        std::size_t ahead = FIndex;
        while (ahead < FSource.size() && IsRegExprWhiteSpace(FSource[ahead]))
            ++ahead;
        if (ahead < FSource.size() && FSource[ahead] == ']') {
            Add(lcSymbol, '-');
            return true;
        }
        Add(lcSpecial, '-');
        if (ahead >= FSource.size()) {
            // Only white space is left. Reading it moves the counters to the real end, where the
            // error belongs.
            while (!AtEnd())
                Read();
            ErrorPastEnd(Format(SRegExprMissing, {"]"}));
            return false;
        }
        return true;
    }

    // After '{': integers, commas, up to and including the closing '}'.
    void ScanBraces()
    {
        for (;;) {
            if (!SkipWhiteSpace()) {
                ErrorPastEnd(Format(SRegExprMissing, {"}"}));
                return;
            }
            const char c = Read();
            // The lexeme takes its position from the first digit, before the rest are read. White
            // space ends a number, so "{1 2}" gives two integers, which the parser refuses.
            if (c >= '0' && c <= '9') {
                TcxLexem number{FPosition, lcInteger, FLine, AnsiString(1, c)};
                while (!AtEnd() && FSource[FIndex] >= '0' && FSource[FIndex] <= '9')
                    number.Value += Read();
                FLexems.push_back(std::move(number));
            } else if (c == ',') {
                Add(lcSpecial, c);
            } else if (c == '}') {
                Add(lcSpecial, c);
                return;
            } else {
                // The character leaves no lexeme, and scanning goes on towards the '}'.
                ErrorHere(Format(SRegExprIllegal, {c == '\'' ? AnsiString(" ' ") : AnsiString(1, c)}));
            }
        }
    }

    std::string_view FSource;
    TcxRegExprErrors& FErrors;
    TcxLexems FLexems;
    std::size_t FIndex = 0;
    int FLine = 1;
    int FPosition = 0;
    // Opened minus closed parentheses; it can go below zero.
    int FDepth = 0;
};
}

bool IsRegExprWhiteSpace(char c)
{
    return c == ' ' || c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

TcxLexems ScanRegExprSource(std::string_view source, TcxRegExprErrors& errors)
{
    return RegExprLexer(source, errors).Run();
}
