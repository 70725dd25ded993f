#pragma once

#include "platform/rtl/ansi_string.h"

#include <array>
#include <string_view>

// Case mapping of CP1251 text through our own tables, so that the result never depends on the
// locale of the machine. The Ansi* routines know Cyrillic (including ё/Ё, 184/168) and the other
// letters of the code page; UpperCase and LowerCase touch only a-z and A-Z, as callers that
// compare identifiers and file extensions expect.

// The 256-entry tables themselves, for code that maps in a hot loop.
const std::array<unsigned char, 256>& AnsiUpperTable();
const std::array<unsigned char, 256>& AnsiLowerTable();

char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
AnsiString AnsiUpperCase(std::string_view text);
AnsiString AnsiLowerCase(std::string_view text);

// ASCII letters only; every other byte is kept.
AnsiString UpperCase(std::string_view text);
AnsiString LowerCase(std::string_view text);

// True for the letters of the code page (Latin and Cyrillic, with ё/Ё and the other Cyrillic letters
// of the upper half).
bool IsAnsiLetter(char c);
