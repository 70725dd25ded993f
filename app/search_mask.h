#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

// A typed search text as a "*" mask: a text with a "*" stays as typed, an empty one stays empty;
// otherwise every run of separators becomes one "*" and the mask is opened at both ends, so
// "Кафе  Луна!" gives "*Кафе*Луна*" and a text of separators alone "*", which matches everything.
// Digits, Latin letters and the Cyrillic letters of the code page (ё and Ё among them) are kept.
AnsiString MakeSearchMask(std::string_view text);

// The characters a search text is made of: digits, Latin letters and the Cyrillic letters of the
// code page, ё and Ё among them.
bool IsSearchLetter(char c);

// The match mode of a group of search fields: 28 equal (house), 29 contains (city, street, phone),
// 31 ends with, 32 mask (name, keywords), any other group starts with.
Byte FieldMatchMode(Integer group);

inline constexpr Integer kHouseFieldGroup = 28;
inline constexpr Integer kPlaceFieldGroup = 29;
inline constexpr Integer kMaskFieldGroup = 32;

// The text as a search description shows it under a match mode: "*" where the mode leaves the
// text open (starts with "abc*", ends with "*abc", contains "*abc*").
AnsiString DecorateForMode(std::string_view text, Byte mode);
