#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <functional>

// The incremental search of a list grid: the text typed so far, and the row it leads to. Rows are
// the grid's: 1 to rowCount hold the items, row 0 is the header.
class IncrementalSearch
{
public:
    // Fills text with what row shows for the search (a name, an address).
    using RowText = std::function<void(Integer row, AnsiString& text)>;

    static constexpr char kBackspace = 8;

    // Whether a typed character belongs to the search rather than the grid: ",", "-", ".", "/",
    // ":", digits, Latin and Cyrillic letters, and, while the search panel is shown (a search is
    // going on), the blank and Backspace.
    static bool TakesChar(char key, bool panelShown);

    // A taken character. Backspace drops the last one typed. Any other is appended, and the first
    // row from currentRow down to the last, then from row 1 on, whose text begins with the typed
    // text (both lower-cased) is answered; when none does, the character is dropped again and the
    // answer is -1, as it is for Backspace.
    Integer Type(char key, Integer currentRow, Integer rowCount, const RowText& rowText);

    const AnsiString& Text() const { return FText; }
    // The panel closed: the next character starts afresh.
    void Clear()
    {
        FText.clear();
        FLowerText.clear();
    }

private:
    bool RowMatches(Integer row, const RowText& rowText);

    AnsiString FText;      // as typed, for the panel
    AnsiString FLowerText; // the same, lower-cased
    AnsiString FRowText;   // scratch, reused for every row
};

class TOrgList;
class TRubricList;

// What the incremental search compares in the found list: the address in the address column
// (column 2 of the table view), else the name.
IncrementalSearch::RowText OrgListSearchText(TOrgList* orgs, Integer column);
// In the rubric grid: the rubric's name.
IncrementalSearch::RowText RubricSearchText(TRubricList* rubrics);
