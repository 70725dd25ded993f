#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Formats a value through an edit mask "<mask>;<save literals 0/1>;<blank character>".
// Mask characters: 0 digit, 9 optional digit, # digit or sign, L letter, l optional letter,
// A letter or digit, a optional letter or digit, C any character, c optional any character,
// > upper case from here, < lower case from here, <> no case change, \ the next character is a
// literal, ! the value fills the placeholders from the right, : and / the locale's time and date
// separators, _ a blank. Every other character is a literal. Without saved literals the value
// holds only the characters for the placeholders, in order; with them it holds the literals as
// well, which are skipped where they match. A placeholder without a value character shows the
// blank character. Characters are placed as they are, without checking their kind.
AnsiString FormatMaskText(std::string_view editMask, std::string_view value);
