#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"

#include <cstddef>
#include <string_view>

// Small routines every unit of the control set uses.

// The text of a string resource; every message and caption of the control set is read through it.
AnsiString ResolveResourceString(Integer id);
// The part of s before its first "|", or the whole text without one.
AnsiString TextBeforeBar(std::string_view s);
// The byte length of the character at a 1-based position (one byte in CP1251; 0 past the end).
Integer CharLengthAt(std::string_view s, Integer position);
// Drops every character that is not an ASCII letter, digit or "_".
void RemoveNonIdentifierChars(AnsiString& s);

constexpr TSize MakeSize(Longint cx, Longint cy)
{
    return {cx, cy};
}
// The floor of (a + b) / 2, for negative sums too: -1 and 0 give -1.
constexpr Integer MidpointFloor(Integer a, Integer b)
{
    const long long sum = static_cast<long long>(a) + b;
    return Integer(sum >= 0 ? sum / 2 : -((-sum + 1) / 2));
}
constexpr Integer PickInt(bool condition, Integer a, Integer b)
{
    return condition ? a : b;
}
constexpr Integer SignOfFloat(double x)
{
    return x >= 0 ? 1 : -1;
}

void MoveBytes(const void* source, void* dest, std::size_t count);
// Copies count bytes from source + sourceOffset to dest + destOffset; an offset below 1 counts as 0.
void MoveBytesAt(const void* source, void* dest, Integer sourceOffset, std::size_t count, Integer destOffset);
std::uint8_t ReadByteAt(const void* p, Integer offset);
void WriteByteAt(void* p, std::uint8_t value, Integer offset);
