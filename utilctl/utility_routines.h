#pragma once

#include "imaging/not_implemented.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <cstddef>
#include <string_view>

// Small routines the image and utility units share: numbers, memory blocks, messages, errors and
// words of strings, and the reversible scrambling of stored values.

// ---- numbers and memory --------------------------------------------------------------------------
inline Integer LargerOf(Integer a, Integer b)
{
    return a > b ? a : b;
}
inline Integer SmallerOf(Integer a, Integer b)
{
    return a < b ? a : b;
}
// The colour's RGB value marked palette-relative (0x02000000 added).
COLORREF PaletteRelativeColor(Integer colour);

// A zero-filled, locked global block of size bytes; nullptr for a size of 0 or less (or when the
// block cannot be had). FreeBlock frees such a block and clears the pointer.
void* AllocZeroedBlock(Integer size);
void FreeBlock(void*& pointer);
// Equality of length bytes, compared word by word, then the rest byte by byte.
bool SameBytes(const void* p1, const void* p2, Integer length);
inline void* OffsetPointer(void* pointer, Integer offset)
{
    return static_cast<char*>(pointer) + offset;
}
void CopyBytes(void* destination, const void* source, Integer count);

// ---- messages and errors -------------------------------------------------------------------------
// Removes one pending message of that number for the window; a removed WM_QUIT is posted again.
void RemovePendingMessage(HWND window, UINT message);
void PlainBeep();
// EResNotFound "Resource %s not found" with the name, or its number for an integer identifier.
[[noreturn]] void RaiseResourceNotFound(const char* name);
inline const AnsiString& ResourceText(const AnsiString& text)
{
    return text;
}

// ---- words of strings ----------------------------------------------------------------------------
// Words are maximal runs of characters not in delimiters.
Integer WordCountOf(std::string_view text, std::string_view delimiters);
// The 1-based position of the first character of word n (1-based); 0 when there is none.
Integer WordPositionOf(Integer n, std::string_view text, std::string_view delimiters);
AnsiString NthWord(Integer n, std::string_view text, std::string_view delimiters);
// Every occurrence of find, left to right, each search starting after the previous replacement.
AnsiString ReplaceAllText(std::string_view text, std::string_view find, std::string_view replacement);

// ---- scrambling of stored values -----------------------------------------------------------------
// Each byte xored with the key's byte in turn, written as two lower-case hexadecimal digits.
AnsiString ScrambleText(std::string_view key, std::string_view source);
// The inverse: pairs of digits (a pair that is not hexadecimal gives 32), a trailing odd character
// ignored.
AnsiString UnscrambleText(std::string_view key, std::string_view source);
