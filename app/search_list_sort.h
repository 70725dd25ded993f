#pragma once

#include "platform/rtl/types.h"

class TOrgList;
class TRubricList;

// The sort kind a sort button of the found list stands for, by its Tag: 0 by name, 1 by address,
// 2 by name descending, 3 by address descending (kinds 1, 3, 2, 4).
Byte OrgSortKindOfTag(Integer tag);

// The name of the sort button that stands for kind, so the ribbon shows the order the list is in
// however it was set (a header click, a region switch).
const char* OrgSortButtonOfKind(Byte kind);

// The kind a press on a header cell of the found list switches to: the name column between kinds 1
// and 2, the address column between 3 and 4 (ascending unless it is the current one). 0 for a cell
// that is no button, which makes the grid beep.
Byte OrgHeaderSortKind(Integer col, Byte currentKind);

// The rubric grid's one header button toggles between by name ascending (3) and descending (4).
Byte RubricHeaderSortKind(Byte currentKind);

// Sorts the found list by kind and answers the grid row that shows the organisation the current
// row showed before (1 when it is no longer shown, or none was).
Integer SortOrgListKeepingRow(TOrgList& orgs, Byte kind, Integer currentRow);

// Sorts the rubric rows by kind and answers the grid row of the rubric row current before.
Integer SortRubricsKeepingRow(TRubricList& rubrics, Byte kind, Integer currentRow);
