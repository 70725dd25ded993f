/*
 * Works out the upper-case, lower-case and letter tables of CP1251 during compilation; the Ansi
 * routines then only index them by byte. LowerPartner gives the case pairs as code points, and
 * BuildTables turns each pair back into bytes and records it in both directions. UpperCase and
 * LowerCase bypass the tables and shift ASCII letters by 0x20.
 */
#include "platform/rtl/char_case.h"

#include "platform/rtl/cp1251.h"

namespace
{
// The lower-case partner of an upper-case Cyrillic or Latin code point, or 0 when it has none.
// Cyrillic keeps its pairs 0x20 apart (А..Я), 0x50 apart (Ѐ..Џ) and next to each other (Ґ/ґ).
constexpr char32_t LowerPartner(char32_t cp)
{
    if (cp >= U'A' && cp <= U'Z')
        return cp + 0x20;
    if (cp >= 0x0410 && cp <= 0x042F)
        return cp + 0x20;
    if (cp >= 0x0400 && cp <= 0x040F)
        return cp + 0x50;
    if (cp == 0x0490)
        return 0x0491;
    return 0;
}

struct CaseTables
{
    std::array<unsigned char, 256> Upper{};
    std::array<unsigned char, 256> Lower{};
    std::array<bool, 256> Letter{};
};

// Built from the code page table at compile time, so the two can never disagree.
constexpr CaseTables BuildTables()
{
    CaseTables t;
    // The identity pass must finish before pairing starts: pairing b = 0xC0 sets Upper[0xE0],
    // which a merged loop would overwrite on reaching 0xE0.
    for (int b = 0; b < 256; ++b) {
        t.Upper[b] = static_cast<unsigned char>(b);
        t.Lower[b] = static_cast<unsigned char>(b);
    }
    for (int b = 0; b < 256; ++b) {
        const char32_t partner = LowerPartner(Cp1251ToCodePoint(static_cast<unsigned char>(b)));
        if (partner == 0)
            continue;
        const int lower = CodePointToCp1251(partner);
        // A partner the code page lacks leaves the byte mapped to itself and not counted as a
        // letter.
        if (lower < 0)
            continue;
        t.Lower[b] = static_cast<unsigned char>(lower);
        t.Upper[lower] = static_cast<unsigned char>(b);
        t.Letter[b] = true;
        t.Letter[lower] = true;
    }
    return t;
}

constexpr CaseTables kTables = BuildTables();

static_assert(kTables.Upper[0xB8] == 0xA8, "ё maps to Ё");
static_assert(kTables.Lower[0xC0] == 0xE0, "А maps to а");
static_assert(kTables.Upper[0xFF] == 0xDF, "я maps to Я");

AnsiString MapBytes(std::string_view text, const std::array<unsigned char, 256>& table)
{
    AnsiString out(text.size(), '\0');
    // Where char is signed, 0xE0 is -32, so the index needs the unsigned cast.
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
    return out;
}
}

const std::array<unsigned char, 256>& AnsiUpperTable()
{
    return kTables.Upper;
}

const std::array<unsigned char, 256>& AnsiLowerTable()
{
    return kTables.Lower;
}

char AnsiUpperChar(char c)
{
    return static_cast<char>(kTables.Upper[static_cast<unsigned char>(c)]);
}

char AnsiLowerChar(char c)
{
    return static_cast<char>(kTables.Lower[static_cast<unsigned char>(c)]);
}

AnsiString AnsiUpperCase(std::string_view text)
{
    return MapBytes(text, kTables.Upper);
}

AnsiString AnsiLowerCase(std::string_view text)
{
    return MapBytes(text, kTables.Lower);
}

AnsiString UpperCase(std::string_view text)
{
    AnsiString out(text);
    // Bytes from 0x80 up fall outside a-z whether char is signed or not, so Cyrillic passes
    // unchanged.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    return out;
}

AnsiString LowerCase(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
    return out;
}

bool IsAnsiLetter(char c)
{
    // Set only through a case pair, so digits and unpaired signs give false.
    return kTables.Letter[static_cast<unsigned char>(c)];
}
