/*
 * Byte-string helpers that take 1-based positions, turn them into 0-based offsets for the string
 * calls, and turn results back, with 0 for not found. Searches run from AnsiPos through Pos to
 * PosEx, which checks the offset and leaves the lookup to Find. Quoting goes through AnsiQuotedStr
 * and unquoting through AnsiExtractQuotedStr, which consumes its source, so AnsiDequotedStr hands
 * it a copy. There is no shared state; Delete, Insert and AnsiExtractQuotedStr change the caller's
 * string in place, the others build a new result.
 */
#include "platform/rtl/string_routines.h"

#include "platform/rtl/char_case.h"

#include <cstring>

namespace
{
inline bool IsBlank(char c)
{
    // Without the cast, bytes from 0x80 up are negative where char is signed and would be trimmed
    // as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

// The 0-based start of sub in s at or after from, or npos.
std::size_t Find(std::string_view sub, std::string_view s, std::size_t from)
{
    // A plain find would report an empty sub as present at from, so it is refused here.
    if (sub.empty() || from > s.size())
        return std::string_view::npos;
    return s.find(sub, from);
}
}

AnsiString Trim(std::string_view s)
{
    return TrimRight(TrimLeft(s));
}

AnsiString TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    // For an all-blank text i stops at s.size(), where substr still gives an empty view.
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return AnsiString(s.substr(i));
}

AnsiString TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return AnsiString(s.substr(0, n));
}

int Pos(std::string_view sub, std::string_view s)
{
    return PosEx(sub, s, 1);
}

int PosEx(std::string_view sub, std::string_view s, int offset)
{
    // An empty s fails here even for offset 1. The test for offset < 1 must come before the cast,
    // which would turn a negative into a huge value.
    if (offset < 1 || static_cast<std::size_t>(offset) > s.size())
        return 0;
    const std::size_t at = Find(sub, s, static_cast<std::size_t>(offset - 1));
    // PosEx("a", "banana", 3) searches from 2, finds 3 and returns 4.
    return at == std::string_view::npos ? 0 : static_cast<int>(at + 1);
}

int AnsiPos(std::string_view sub, std::string_view s)
{
    return Pos(sub, s);
}

AnsiString Copy(std::string_view s, int index, int count)
{
    // Only the index is clamped, count is not shortened: Copy("abcd", -1, 2) gives "ab".
    if (index < 1)
        index = 1;
    if (count <= 0 || static_cast<std::size_t>(index) > s.size())
        return AnsiString();
    return AnsiString(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

void Delete(AnsiString& s, int index, int count)
{
    // Unlike Copy, an index below 1 is not moved to 1 but leaves s unchanged.
    if (index < 1 || count <= 0 || static_cast<std::size_t>(index) > s.size())
        return;
    s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

void Insert(std::string_view sub, AnsiString& s, int index)
{
    // For "abc", index 4 gives at = 3 and appends; index 9 gives 8 and is pulled back to 3.
    std::size_t at = index < 1 ? 0 : static_cast<std::size_t>(index - 1);
    if (at > s.size())
        at = s.size();
    s.insert(at, sub);
}

AnsiString StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                         TReplaceFlags flags)
{
    if (oldPattern.empty())
        return AnsiString(s);
    // The case tables map byte to byte, so positions in the upper-cased copy are positions in s.
    const bool ignoreCase = flags.Contains(TReplaceFlag::rfIgnoreCase);
    // The upper-cased copies serve only the search. Output is taken from s, so text outside the
    // matches keeps its case. Both copies must outlive the views made from them below.
    const AnsiString searchIn = ignoreCase ? AnsiUpperCase(s) : AnsiString();
    const AnsiString searchFor = ignoreCase ? AnsiUpperCase(oldPattern) : AnsiString();
    const std::string_view haystack = ignoreCase ? std::string_view(searchIn) : s;
    const std::string_view needle = ignoreCase ? std::string_view(searchFor) : oldPattern;

    AnsiString out;
    out.reserve(s.size());
    std::size_t from = 0;
    while (true) {
        const std::size_t at = haystack.find(needle, from);
        if (at == std::string_view::npos)
            break;
        out.append(s.substr(from, at - from));
        out.append(newPattern);
        // The search resumes after the match in the source, so replacement text is never searched
        // again: "a" to "aa" ends, and "aaa" with "aa" to "b" gives "ba".
        from = at + needle.size();
        if (!flags.Contains(TReplaceFlag::rfReplaceAll))
            break;
    }
    out.append(s.substr(from));
    return out;
}

AnsiString QuotedStr(std::string_view s)
{
    return AnsiQuotedStr(s, '\'');
}

AnsiString AnsiQuotedStr(std::string_view s, char quote)
{
    AnsiString out;
    out.reserve(s.size() + 2);
    out += quote;
    for (char c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

AnsiString AnsiExtractQuotedStr(AnsiString& src, char quote)
{
    if (src.empty() || src[0] != quote)
        return AnsiString();
    AnsiString out;
    // Starts past the opening quote. With ' as quote, 'a''b'c yields a'b and leaves c in src.
    std::size_t i = 1;
    while (i < src.size()) {
        if (src[i] == quote) {
            if (i + 1 < src.size() && src[i + 1] == quote) {
                out += quote;
                i += 2;
                continue;
            }
            ++i;  // the closing quote
            // By now i counts the bytes consumed, closing quote included.
            src.erase(0, i);
            return out;
        }
        out += src[i++];
    }
    src.clear();  // never closed: everything was taken
    return out;
}

AnsiString AnsiDequotedStr(std::string_view s, char quote)
{
    AnsiString rest(s);
    AnsiString out = AnsiExtractQuotedStr(rest, quote);
    // Text after the closing quote is dropped: 'ab'c gives ab.
    return out.empty() ? AnsiString(s) : out;
}

AnsiString StringOfChar(char c, int count)
{
    // The sign is tested before the cast, since a negative count would become an enormous length.
    return count <= 0 ? AnsiString() : AnsiString(static_cast<std::size_t>(count), c);
}

int lstrlenA(const char* s)
{
    return s == nullptr ? 0 : static_cast<int>(std::strlen(s));
}

int LastDelimiter(std::string_view delimiters, std::string_view s)
{
    const std::size_t at = s.find_last_of(delimiters);
    // For delimiters ":" and s "a:b:c" the last match is at 3, so the result is 4.
    return at == std::string_view::npos ? 0 : static_cast<int>(at + 1);
}

bool IsDelimiter(std::string_view delimiters, std::string_view s, int index)
{
    if (index < 1 || static_cast<std::size_t>(index) > s.size())
        return false;
    return delimiters.find(s[static_cast<std::size_t>(index - 1)]) != std::string_view::npos;
}

TByteType ByteType(std::string_view, int)
{
    return mbSingleByte;
}

const char* CharNext(const char* p)
{
    // At the terminator p comes back unchanged, so a stepping loop must test *p to end.
    return (p == nullptr || *p == '\0') ? p : p + 1;
}

char* CharNext(char* p)
{
    return (p == nullptr || *p == '\0') ? p : p + 1;
}
