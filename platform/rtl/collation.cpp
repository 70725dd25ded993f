#include "platform/rtl/collation.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace
{
// The word sort compares in four levels; a later level counts only when every earlier one is equal:
//   1. Primary: the letter or symbol, with case and the е/ё difference ignored. Hyphens and
//      apostrophes have no primary weight at all, so "Санкт-Петербург" sorts as one word.
//   2. Variant: е before ё, a blank before a no-break space.
//   3. Case (case-sensitive compare only): lower case before upper case, at the first difference.
//   4. The texts themselves, bytewise (upper-cased for the case-insensitive compare), so that two
//      texts compare equal only when they are the same text (or differ only in case).
// docs/collation.md lists the primary order.

// Cyrillic letters in alphabet order, lower case. The letters of the neighbouring alphabets that
// the code page carries follow the Russian letter they are written like.
constexpr std::string_view kCyrillicOrder = "абвгґѓдђеєжзѕиіїйјкќлљмнњопрстћуўфхцчџшщъыьэюя";

struct CollationTables
{
    std::array<std::uint16_t, 256> Primary{};
    std::array<std::uint8_t, 256> Variant{};
    std::array<std::uint8_t, 256> Upper{};  // 1 for upper-case letters
};

constexpr bool IsIgnorable(int b)
{
    return b == '-' || b == '\'' || b == 0xAD;  // hyphen, apostrophe, soft hyphen
}

constexpr CollationTables BuildCollation()
{
    CollationTables t;
    std::array<bool, 256> assigned{};
    std::uint16_t next = 1;
    auto assign = [&](int b, std::uint16_t weight) {
        t.Primary[b] = weight;
        assigned[b] = true;
    };
    for (int b = 0; b < 256; ++b)
        if (IsIgnorable(b))
            assigned[b] = true;

    // Control characters, then blanks, then the other symbols in code order.
    for (int b = 0; b < 0x20; ++b)
        assign(b, next++);
    assign(' ', next);
    assign(0xA0, next++);
    t.Variant[0xA0] = 1;

    // Letters are assigned below; every other byte that is not a digit is a symbol.
    std::array<bool, 256> isLetterOrDigit{};
    for (int b = '0'; b <= '9'; ++b)
        isLetterOrDigit[b] = true;
    for (int b = 'a'; b <= 'z'; ++b) {
        isLetterOrDigit[b] = true;
        isLetterOrDigit[b - 0x20] = true;
    }
    std::array<int, 64> cyrillic{};
    std::size_t cyrillicCount = 0;
    for (std::size_t pos = 0; pos < kCyrillicOrder.size();) {
        const int lower = CodePointToCp1251(DecodeUtf8(kCyrillicOrder, pos));
        cyrillic[cyrillicCount++] = lower;
    }
    constexpr int kSmallYo = 0xB8, kCapitalYo = 0xA8;
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t cp = Cp1251ToCodePoint(static_cast<unsigned char>(b));
        if ((cp >= 0x0400 && cp <= 0x045F) || cp == 0x0490 || cp == 0x0491)
            isLetterOrDigit[b] = true;
    }
    for (int b = 0x21; b < 0x100; ++b)
        if (!assigned[b] && !isLetterOrDigit[b])
            assign(b, next++);

    for (int b = '0'; b <= '9'; ++b)
        assign(b, next++);

    auto assignLetter = [&](int lower, int upper, std::uint16_t weight) {
        assign(lower, weight);
        assign(upper, weight);
        t.Upper[upper] = 1;
    };
    for (int b = 'a'; b <= 'z'; ++b)
        assignLetter(b, b - 0x20, next++);

    // Upper-case partners come from the same rule as the case tables: А..Я are 0x20 below а..я,
    // the others are found by code point.
    for (std::size_t i = 0; i < cyrillicCount; ++i) {
        const int lower = cyrillic[i];
        const char32_t cp = Cp1251ToCodePoint(static_cast<unsigned char>(lower));
        const char32_t upperCp = cp >= 0x0430 && cp <= 0x044F ? cp - 0x20
                                 : cp == 0x0491              ? 0x0490
                                                             : cp - 0x50;
        assignLetter(lower, CodePointToCp1251(upperCp), next++);
        if (lower == 0xE5) {  // е: ё shares its weight and differs only in the variant level
            assignLetter(kSmallYo, kCapitalYo, t.Primary[0xE5]);
            t.Variant[kSmallYo] = 1;
            t.Variant[kCapitalYo] = 1;
        }
    }
    return t;
}

constexpr CollationTables kCollation = BuildCollation();

static_assert(kCollation.Primary['z'] < kCollation.Primary[0xE0], "Latin sorts before Cyrillic");
static_assert(kCollation.Primary[0xB8] == kCollation.Primary[0xE5], "ё sorts with е");
static_assert(kCollation.Primary['9'] < kCollation.Primary['a'], "digits sort before letters");

constexpr bool EveryByteHasItsPlace()
{
    for (int b = 0; b < 256; ++b)
        if ((kCollation.Primary[b] == 0) != IsIgnorable(b))
            return false;
    return true;
}
static_assert(EveryByteHasItsPlace(), "only hyphens and apostrophes lack a primary weight");

inline unsigned char ByteOf(char c)
{
    return static_cast<unsigned char>(c);
}

// Skips bytes without a primary weight; answers whether a byte with one was found.
inline bool NextWeighted(std::string_view s, std::size_t& i)
{
    while (i < s.size() && kCollation.Primary[ByteOf(s[i])] == 0)
        ++i;
    return i < s.size();
}

int Signum(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

int CompareBytes(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return Signum(c);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int Collate(std::string_view a, std::string_view b, bool caseSensitive)
{
    std::size_t i = 0, j = 0;
    for (;; ++i, ++j) {
        const bool hasA = NextWeighted(a, i);
        const bool hasB = NextWeighted(b, j);
        if (!hasA || !hasB) {
            if (hasA != hasB)
                return hasA ? 1 : -1;
            break;
        }
        const int pa = kCollation.Primary[ByteOf(a[i])];
        const int pb = kCollation.Primary[ByteOf(b[j])];
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }

    // The primary sequences are equal, so both texts have the same weighted bytes in step.
    int caseOrder = 0;
    i = 0;
    j = 0;
    for (; NextWeighted(a, i) && NextWeighted(b, j); ++i, ++j) {
        const unsigned char ca = ByteOf(a[i]), cb = ByteOf(b[j]);
        if (kCollation.Variant[ca] != kCollation.Variant[cb])
            return kCollation.Variant[ca] < kCollation.Variant[cb] ? -1 : 1;
        if (caseSensitive && caseOrder == 0 && kCollation.Upper[ca] != kCollation.Upper[cb])
            caseOrder = kCollation.Upper[ca] < kCollation.Upper[cb] ? -1 : 1;
    }
    if (caseOrder != 0)
        return caseOrder;

    if (caseSensitive)
        return CompareBytes(a, b);
    const auto& upper = AnsiUpperTable();
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t k = 0; k < n; ++k) {
        const int ua = upper[ByteOf(a[k])], ub = upper[ByteOf(b[k])];
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
}

int AnsiCompareStr(std::string_view a, std::string_view b)
{
    return Collate(a, b, /*caseSensitive=*/true);
}

void AppendAnsiStrSortKey(std::string_view text, std::string& key)
{
    // The levels of Collate one after the other: primary weights (two bytes each, ended by a zero
    // weight), then variants, then case, then the bytes themselves ended by a zero byte. Texts equal
    // on the primary level have as many weighted bytes, so the later levels line up.
    //
    // One pass over the text fills all levels, each in its own part of the key, sized as if every
    // byte were weighted; the rare bytes without a weight (hyphens, apostrophes) leave gaps that
    // are closed afterwards.
    const std::size_t n = text.size();
    const std::size_t start = key.size();
    key.resize(start + 5 * n + 3);
    char* const base = key.data() + start;
    char* primary = base;
    char* const variantStart = base + 2 * n + 2;
    char* variant = variantStart;
    char* upper = variantStart + n;
    for (char c : text) {
        const unsigned char b = ByteOf(c);
        if (const std::uint16_t w = kCollation.Primary[b]) {
            primary[0] = char(w >> 8);
            primary[1] = char(w & 0xFF);
            primary += 2;
            *variant++ = char(kCollation.Variant[b] + 1);
            *upper++ = char(kCollation.Upper[b] + 1);
        }
    }
    const std::size_t weighted = std::size_t(variant - variantStart);
    primary[0] = primary[1] = '\0';
    if (weighted < n) {
        std::memmove(primary + 2, variantStart, weighted);
        std::memmove(primary + 2 + weighted, variantStart + n, weighted);
    }
    char* const bytes = primary + 2 + 2 * weighted;
    if (n != 0)
        std::memcpy(bytes, text.data(), n);
    bytes[n] = '\0';
    key.resize(std::size_t(bytes + n + 1 - key.data()));
}

int AnsiCompareText(std::string_view a, std::string_view b)
{
    return Collate(a, b, /*caseSensitive=*/false);
}

bool AnsiSameStr(std::string_view a, std::string_view b)
{
    return a == b;
}

bool AnsiSameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto& upper = AnsiUpperTable();
    for (std::size_t k = 0; k < a.size(); ++k)
        if (upper[ByteOf(a[k])] != upper[ByteOf(b[k])])
            return false;
    return true;
}

int CompareStr(std::string_view a, std::string_view b)
{
    return CompareBytes(a, b);
}

int CompareText(std::string_view a, std::string_view b)
{
    auto fold = [](char c) {
        const unsigned char u = ByteOf(c);
        return u >= 'a' && u <= 'z' ? u - 0x20 : int(u);
    };
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t k = 0; k < n; ++k) {
        const int ua = fold(a[k]), ub = fold(b[k]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameText(std::string_view a, std::string_view b)
{
    return CompareText(a, b) == 0;
}
