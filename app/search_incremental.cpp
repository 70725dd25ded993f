#include "app/search_incremental.h"

#include "app/search_mask.h"
#include "directory/org_list.h"
#include "directory/rubric_list.h"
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

Integer IncrementalSearch::Type(char key, Integer currentRow, Integer rowCount, const RowText& rowText)
{
    if (key == kBackspace) {
        if (!FText.empty()) {
            FText.pop_back();
            FLowerText.pop_back();
        }
        return -1;
    }
    FText += key;
    FLowerText += AnsiLowerChar(key);
    const Integer start = currentRow >= 1 && currentRow <= rowCount ? currentRow : 1;
    for (Integer row = start; row <= rowCount; ++row)
        if (RowMatches(row, rowText))
            return row;
    for (Integer row = 1; row < start; ++row)
        if (RowMatches(row, rowText))
            return row;
    FText.pop_back();
    FLowerText.pop_back();
    return -1;
}

bool IncrementalSearch::RowMatches(Integer row, const RowText& rowText)
{
    FRowText.clear();
    rowText(row, FRowText);
    if (FRowText.size() < FLowerText.size())
        return false;
    const auto& lower = AnsiLowerTable();
    for (std::size_t i = 0; i < FLowerText.size(); ++i)
        if (char(lower[Byte(FRowText[i])]) != FLowerText[i])
            return false;
    return true;
}

IncrementalSearch::RowText OrgListSearchText(TOrgList* orgs, Integer column)
{
    constexpr Integer kAddressColumn = 2;
    if (column == kAddressColumn)
        return [orgs](Integer row, AnsiString& text) { orgs->GetAddressText(row - 1, text); };
    return [orgs, record = TOrgRecord()](Integer row, AnsiString& text) mutable {
        orgs->GetOrg(row - 1, record);
        text = record.Name();
    };
}

IncrementalSearch::RowText RubricSearchText(TRubricList* rubrics)
{
    return [rubrics, record = TRubricRecord()](Integer row, AnsiString& text) mutable {
        rubrics->GetRubric(row - 1, record);
        text = record.Name();
    };
}
