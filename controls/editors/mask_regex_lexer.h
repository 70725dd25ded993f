#pragma once

#include "controls/editors/mask_regex_errors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>
#include <vector>

// What a lexeme of a regular-expression mask is. The values are the codes the lexemes carry.
enum TcxLexemCode : Byte
{
    lcSymbol = 0,          // Value: one literal character
    lcSpecial = 1,         // Value: one of ( ) * + ? [ ] { } , - ^ |
    lcInteger = 2,         // Value: decimal digits (inside braces only)
    lcAll = 3,             // .
    lcIdLetter = 4,        // \w
    lcNotIdLetter = 5,     // \W
    lcDigit = 6,           // \d
    lcNotDigit = 7,        // \D
    lcSpace = 8,           // \s
    lcNotSpace = 9,        // \S
    lcReference = 10,      // \1 .. \9, Value: the digit
    lcDateSeparator = 11,  // /
    lcTimeSeparator = 12,  // :
};

// Line and Position are those current after the lexeme's first character was read: lines count
// from 1 (a CR starts a new one), positions from 1 on each line (an LF sets it back to 0).
struct TcxLexem
{
    int Position = 0;
    TcxLexemCode Code = lcSymbol;
    int Line = 0;
    AnsiString Value;
};

using TcxLexems = std::vector<TcxLexem>;

// Splits a mask's source into lexemes. White space outside quotes is dropped; every lexical error
// goes into errors, and scanning goes on past it.
TcxLexems ScanRegExprSource(std::string_view source, TcxRegExprErrors& errors);

// The lexer's white space: blank, NUL, tab, line feed, form feed, carriage return.
bool IsRegExprWhiteSpace(char c);
