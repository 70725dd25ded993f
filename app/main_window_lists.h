#pragma once

#include "platform/rtl/ansi_string.h"

class TcxBarEditItem;

// What the rubricator, the favourites page and the grid keys read of the ribbon's edit items.

// Whether a check-box item is ticked, as it stands while it is being edited too.
bool ListsCheckBoxChecked(TcxBarEditItem* item);
// The text of an edit item, as it stands while it is being edited too.
AnsiString ListsEditText(TcxBarEditItem* item);
