/*
 * Keeps the text typed into a list grid and moves to a row that begins with it. Each accepted
 * character is added first, then a row finder is asked for a match, and the character is taken
 * back if there is none, so the stored text has matched a row at the time of typing. The finders
 * differ only in where they read: the organisation list searches itself, the rubric list is read
 * row by row.
 */
#include "app/search_incremental.h"

#include "app/search_mask.h"
#include "directory/org_list.h"
#include "directory/rubric_list.h"
#include "directory/text_match.h"
#include "platform/rtl/char_case.h"

bool IncrementalSearch::TakesChar(char key, bool panelShown)
{
    switch (key) {
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
        return true;
    case ' ':
    case kBackspace:
        return panelShown;
    default:
        return IsSearchLetter(key);
    }
}

Integer IncrementalSearch::Type(char key, Integer currentRow, Integer rowCount, const FindRow& findRow)
{
    if (key == kBackspace) {
        if (!FText.empty()) {
            FText.pop_back();
            FLowerText.pop_back();
        }
        return -1;
    }
    // The typed and lower-cased texts grow and shrink together, one character each, so both can be
    // cut with pop_back.
    FText += key;
    FLowerText += AnsiLowerChar(key);
    // The search starts at the current row itself, so a row that still matches the longer text
    // stays current. The header or a row out of range starts it at 1.
    const Integer start = currentRow >= 1 && currentRow <= rowCount ? currentRow : 1;
    const Integer found = rowCount >= 1 ? findRow(start, rowCount, FLowerText) : 0;
    if (found > 0)
        return found;
    FText.pop_back();
    FLowerText.pop_back();
    return -1;
}

IncrementalSearch::FindRow IncrementalSearch::ByRowText(RowText rowText)
{
    return [rowText = std::move(rowText), scratch = AnsiString()](Integer from, Integer rowCount,
                                                                  std::string_view lowerText) mutable {
        for (Integer k = 0; k < rowCount; ++k) {
            // Wraps round once: from 3 with 4 rows the order is 3, 4, 1, 2.
            const Integer row = (from - 1 + k) % rowCount + 1;
            scratch.clear();
            rowText(row, scratch);
            if (LowerStartsWith(scratch, lowerText))
                return row;
        }
        return Integer(0);
    };
}

IncrementalSearch::FindRow OrgListSearch(TOrgList* orgs, Integer column)
{
    constexpr Integer kAddressColumn = 2;
    const OrgRowText what = column == kAddressColumn ? OrgRowText::Address : OrgRowText::Name;
    return [orgs, what](Integer from, Integer, std::string_view lowerText) {
        // The list counts rows from 0, so the start is shifted down and the answer up; -1 becomes
        // the 0 that means no match.
        return orgs->FindRowBeginningWith(what, from - 1, lowerText) + 1;
    };
}

IncrementalSearch::FindRow RubricSearch(TRubricList* rubrics)
{
    return IncrementalSearch::ByRowText([rubrics, record = TRubricRecord()](Integer row, AnsiString& text) mutable {
        rubrics->GetRubric(row - 1, record);
        text = record.Name();
    });
}
