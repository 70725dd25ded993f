#pragma once

#include "platform/rtl/windows_types.h"

#include <cstdint>

// Ternary raster operations. A ROP3 code's high word holds the 8-bit truth table: bit i of it is
// the result for pattern P = bit 2 of i, source S = bit 1 and destination D = bit 0 (so P is
// 0xF0, S 0xCC and D 0xAA as operands). The low word is the old instruction encoding, carried
// along only so that callers can keep passing the full constants.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
inline constexpr DWORD NOMIRRORBITMAP = 0x80000000;
inline constexpr DWORD CAPTUREBLT = 0x40000000;

// The truth table of a full ROP3 constant.
constexpr BYTE Rop3Code(DWORD rop)
{
    return BYTE((rop >> 16) & 0xFF);
}

constexpr bool Rop3UsesPattern(BYTE code)
{
    return ((code >> 4) ^ code) & 0x0F;
}
constexpr bool Rop3UsesSource(BYTE code)
{
    return ((code >> 2) ^ code) & 0x33;
}
constexpr bool Rop3UsesDestination(BYTE code)
{
    return ((code >> 1) ^ code) & 0x55;
}

// Evaluates code bitwise over whole 32-bit pixels, alpha byte included. Working on all 32 bits
// keeps every XOR-based drawing exactly reversible and lets callers' black-and-white masks
// (0x00000000 / 0xFFFFFFFF) knock pixels out to fully transparent, as image lists rely on.
constexpr std::uint32_t Rop3Apply(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    std::uint32_t r = 0;
    if (code & 0x01)
        r |= ~p & ~s & ~d;
    if (code & 0x02)
        r |= ~p & ~s & d;
    if (code & 0x04)
        r |= ~p & s & ~d;
    if (code & 0x08)
        r |= ~p & s & d;
    if (code & 0x10)
        r |= p & ~s & ~d;
    if (code & 0x20)
        r |= p & ~s & d;
    if (code & 0x40)
        r |= p & s & ~d;
    if (code & 0x80)
        r |= p & s & d;
    return r;
}

// Applies code to one row. pattern, source and destination hold count pixels each; pattern and
// source may be null when the code does not use them. The common codes take fast paths.
void Rop3Row(BYTE code, const std::uint32_t* pattern, const std::uint32_t* source, std::uint32_t* destination,
             int count);
