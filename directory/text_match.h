#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

// Match modes of every text test of the directory.
enum : Byte
{
    kMatchEquals = 0,
    kMatchBeginsWith = 1,
    kMatchEndsWith = 2,
    kMatchContains = 3,
    kMatchMask = 4
};

// Mask matching ('*' any run, '?' one character, no escape): the text equal to the mask matches
// outright; "**" counts as "*"; a final segment after the last '*' is compared with the end of the
// text. The mask is prepared once, so matching a record allocates nothing. With ignoreCase both
// sides fold to upper case through the code page's own table, ё and Ё included.
class MaskMatcher
{
public:
    MaskMatcher() = default;
    MaskMatcher(std::string_view mask, bool ignoreCase);
    bool Matches(std::string_view text) const;
    // The longest run of plain characters of a mask ignoring case, folded to upper case: a text
    // the mask matches holds it, folded, somewhere. Empty when case counts or the mask has none.
    std::string_view RequiredUpperPiece() const;

private:
    AnsiString FOriginal; // for the exact-equality shortcut
    AnsiString FMask;     // stars collapsed, folded when ignoring case
    bool FIgnoreCase = false;
};

bool MatchesMaskText(std::string_view text, std::string_view mask, bool ignoreCase);

// One text test prepared for many records: the search text is lower-cased once, the record text
// is folded on the fly. Modes 0 to 3 compare lower-cased texts; mode 4 matches the search text as
// a mask ignoring case; any other mode accepts nothing.
class TextTest
{
public:
    TextTest() = default;
    TextTest(Byte mode, std::string_view searchText);
    bool Matches(std::string_view recordText) const;
    Byte Mode() const { return FMode; }
    // What every record text the test accepts holds, folded to upper case (see MaskMatcher); empty
    // for modes other than the mask.
    std::string_view RequiredUpperPiece() const
    {
        return FMode == kMatchMask ? FMask.RequiredUpperPiece() : std::string_view();
    }

private:
    Byte FMode = kMatchEquals;
    AnsiString FText; // lower case for modes 0 to 3
    MaskMatcher FMask;
};

// The record-text tests of the communication search: 0 equal, 1 starts, 2 ends, 3 contains,
// 4 the record's words against a mask; other values test the start. Both texts are expected in
// lower case already.
class CommTextTest
{
public:
    CommTextTest() = default;
    CommTextTest(Byte mode, std::string_view searchText);
    // scratch holds the record's words for mode 4; it belongs to the caller and is reused.
    bool Matches(std::string_view recordText, AnsiString& scratch) const;

private:
    Byte FMode = kMatchBeginsWith;
    AnsiString FText;
    MaskMatcher FMask;
};

// The text reduced to its words: digits, Latin letters and the Cyrillic letters of the code page
// (ё and Ё among them) are kept, every run of anything else becomes one blank, none leads.
void ReduceToWords(std::string_view text, AnsiString& out);

// Whether the text, folded to lower case with the code page's table, begins with lowerText.
bool LowerStartsWith(std::string_view text, std::string_view lowerText);

// Folds one text to lower case in place with the code page's table.
void LowerInPlace(AnsiString& text);
