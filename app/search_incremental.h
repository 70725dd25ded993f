#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <functional>
#include <string_view>

// The incremental search of a list grid: the text typed so far, and the row it leads to. Rows are
// the grid's: 1 to rowCount hold the items, row 0 is the header.
class IncrementalSearch
{
public:
    // Fills text with what row shows for the search (a name, an address).
    using RowText = std::function<void(Integer row, AnsiString& text)>;
    // The first row from `from` to rowCount, then from row 1 on, whose text, lower-cased, begins
    // with lowerText; 0 when none does.
    using FindRow = std::function<Integer(Integer from, Integer rowCount, std::string_view lowerText)>;
    // Finds rows by reading each row's text, for a list that has no search of its own.
    static FindRow ByRowText(RowText rowText);

    static constexpr char kBackspace = 8;

    // Whether a typed character belongs to the search rather than the grid: ",", "-", ".", "/",
    // ":", digits, Latin and Cyrillic letters, and, while the search panel is shown (a search is
    // going on), the blank and Backspace.
    static bool TakesChar(char key, bool panelShown);

    // A taken character. Backspace drops the last one typed. Any other is appended, and the first
    // row from currentRow down to the last, then from row 1 on, whose text begins with the typed
    // text (both lower-cased) is answered; when none does, the character is dropped again and the
    // answer is -1, as it is for Backspace.
    Integer Type(char key, Integer currentRow, Integer rowCount, const FindRow& findRow);

    const AnsiString& Text() const { return FText; }
    // The panel closed: the next character starts afresh.
    void Clear()
    {
        FText.clear();
        FLowerText.clear();
    }

private:
    AnsiString FText;      // as typed, for the panel
    AnsiString FLowerText; // the same, lower-cased
};

class TOrgList;
class TRubricList;

// What the incremental search compares in the found list: the address in the address column
// (column 2 of the table view), else the name.
IncrementalSearch::FindRow OrgListSearch(TOrgList* orgs, Integer column);
// In the rubric grid: the rubric's name.
IncrementalSearch::FindRow RubricSearch(TRubricList* rubrics);
