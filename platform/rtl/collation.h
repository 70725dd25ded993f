#pragma once

#include <string_view>

// Text comparison. Every routine answers <0, 0 or >0.
//
// The Ansi* routines use the word sort described in docs/collation.md: Latin before Cyrillic,
// ё sorted with е, and, for the case-sensitive compare, lower case before upper case only as a
// tie-breaker when the texts are otherwise equal. They never consult the system locale.
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameStr(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Bytewise compare.
int CompareStr(std::string_view a, std::string_view b);
// Bytewise compare with only a-z folded to A-Z.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
