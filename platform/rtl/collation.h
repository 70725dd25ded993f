#pragma once

#include <string>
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
// Appends a sort key of text to key: two keys compare bytewise (as std::string does) in the order
// AnsiCompareStr gives their texts, and neither key of two different texts is a prefix of the
// other, so keys of several fields can follow each other. For texts without NUL bytes. Sorting many
// records by keys made once is much cheaper than collating texts at every comparison.
void AppendAnsiStrSortKey(std::string_view text, std::string& key);

// Bytewise compare.
int CompareStr(std::string_view a, std::string_view b);
// Bytewise compare with only a-z folded to A-Z.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
