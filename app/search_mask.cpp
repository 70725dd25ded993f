/*
 * Turns typed search text into what matching and descriptions use: a wildcard mask, a match mode
 * chosen by field group, and a text decorated to show that mode. The letter test decides what
 * counts as a separator in a mask.
 */
#include "app/search_mask.h"

#include "directory/region_data.h"
#include "directory/text_match.h"

namespace {
constexpr Byte kCyrillicSmallYo = 184;
constexpr Byte kCyrillicCapitalYo = 168;
constexpr Byte kFirstCyrillicLetter = 192;
} // namespace

bool IsSearchLetter(char c)
{
    // Plain char may be signed, which would make Cyrillic codes negative and fail the range tests,
    // so the comparison is done on the byte.
    const Byte b = Byte(c);
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
           b >= kFirstCyrillicLetter || b == kCyrillicSmallYo || b == kCyrillicCapitalYo;
}

AnsiString MakeSearchMask(std::string_view text)
{
    if (text.empty() || text.find('*') != std::string_view::npos)
        return AnsiString(text);
    AnsiString mask;
    mask.reserve(text.size() + 2);
    // The opening star means mask is not empty when back() is read, and it absorbs leading
    // separators: ", Бар-5" becomes "*Бар*5*".
    mask += '*';
    for (char c : text) {
        if (IsSearchLetter(c))
            mask += c;
        else if (mask.back() != '*')
            mask += '*';
    }
    if (mask.back() != '*')
        mask += '*';
    return mask;
}

Byte FieldMatchMode(Integer group)
{
    switch (group) {
    case 28:
        return kMatchEquals;
    case 29:
        return kMatchContains;
    case 31:
        return kMatchEndsWith;
    case 32:
        return kMatchMask;
    default:
        return kMatchBeginsWith;
    }
}

AnsiString DecorateForMode(std::string_view text, Byte mode)
{
    // A mode beyond the table's five entries is shown as an equal match.
    const MatchModeWildcard& wildcard = MatchModeWildcards[mode < 5 ? mode : Byte(kMatchEquals)];
    AnsiString decorated(wildcard.Prefix);
    decorated += text;
    decorated += wildcard.Suffix;
    return decorated;
}
