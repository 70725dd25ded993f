#pragma once

#include "app/search_request.h"
#include "platform/rtl/ansi_string.h"

class TcxBarEditItem;
class ThsMap;

// What the rubricator, the favourites page and the grid keys read of the ribbon's edit items.

// Whether a check-box item is ticked, as it stands while it is being edited too.
bool ListsCheckBoxChecked(TcxBarEditItem* item);
// The text of an edit item, as it stands while it is being edited too.
AnsiString ListsEditText(TcxBarEditItem* item);
// The map's search area: the first object of its search-area layer when that is a rectangle or an
// ellipse; no area otherwise (no map, no layer, an empty layer, another kind of object).
SearchArea MapSearchArea(ThsMap* map);
