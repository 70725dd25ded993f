#pragma once

#include "platform/rtl/ansi_string.h"

#include <initializer_list>
#include <string_view>

// The runtime's string routines. Positions are 1-based, as the system's code counts them, and 0
// means "not found".

// Remove leading and/or trailing characters <= ' ' (blanks and control characters).
AnsiString Trim(std::string_view s);
AnsiString TrimLeft(std::string_view s);
AnsiString TrimRight(std::string_view s);

// Position of the first occurrence of sub in s, or 0. An empty sub is never found.
int Pos(std::string_view sub, std::string_view s);
// As Pos, searching from the 1-based offset; an offset below 1 or past the end gives 0.
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
int AnsiPos(std::string_view sub, std::string_view s);

// count characters from the 1-based index. An index below 1 counts from 1, an index past the end
// or a count <= 0 gives "", and a count past the end stops at the end.
AnsiString Copy(std::string_view s, int index, int count);
// Removes count characters from the 1-based index; an index outside the text or count <= 0 does
// nothing, a count past the end removes to the end.
void Delete(AnsiString& s, int index, int count);
// Inserts sub before the 1-based index; an index below 1 inserts at the front, past the end appends.
void Insert(std::string_view sub, AnsiString& s, int index);

enum class TReplaceFlag
{
    rfReplaceAll,
    rfIgnoreCase,
};

// A set of replace flags: StringReplace(s, " ", "%20", {TReplaceFlag::rfReplaceAll}).
struct TReplaceFlags
{
    unsigned Bits = 0;

    constexpr TReplaceFlags() = default;
    constexpr TReplaceFlags(std::initializer_list<TReplaceFlag> flags)
    {
        for (TReplaceFlag f : flags)
            Include(f);
    }
    constexpr bool Contains(TReplaceFlag f) const { return (Bits >> unsigned(f)) & 1u; }
    constexpr void Include(TReplaceFlag f) { Bits |= 1u << unsigned(f); }
    constexpr void Exclude(TReplaceFlag f) { Bits &= ~(1u << unsigned(f)); }
};

// Replaces the first (or, with rfReplaceAll, every) occurrence of oldPattern; rfIgnoreCase matches
// with the CP1251 case tables. An empty oldPattern leaves s as it is.
AnsiString StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                         TReplaceFlags flags);

// 'text' with every embedded quote doubled.
AnsiString QuotedStr(std::string_view s);
AnsiString AnsiQuotedStr(std::string_view s, char quote);
// When src starts with quote: returns the quoted text with doubled quotes collapsed and leaves in
// src what follows the closing quote (nothing when the quote is never closed). Otherwise returns ""
// and leaves src as it is.
AnsiString AnsiExtractQuotedStr(AnsiString& src, char quote);
// The quoted text of s, or s itself when the extraction gives "" (so "''" stays "''").
AnsiString AnsiDequotedStr(std::string_view s, char quote);

// count copies of c; a count <= 0 gives "".
AnsiString StringOfChar(char c, int count);
// Length of a zero-terminated text; a null pointer counts as 0.
int lstrlenA(const char* s);

// 1-based index of the last character of s that is one of delimiters, or 0.
int LastDelimiter(std::string_view delimiters, std::string_view s);
// True when the character at the 1-based index is one of delimiters; false outside the text.
bool IsDelimiter(std::string_view delimiters, std::string_view s, int index);

// The code page has one byte per character, so every byte is a single-byte character.
enum TByteType
{
    mbSingleByte,
    mbLeadByte,
    mbTrailByte,
};
TByteType ByteType(std::string_view s, int index);
// The next character: one byte on, but never past the terminating zero.
const char* CharNext(const char* p);
char* CharNext(char* p);
