#include "app/main_window.h"

// Handlers of the search panel, the search road, the found list and the history. Each is bound by the description;
// a body that says "Still to come" is not built yet.

void TfmMain::RunSearch(TConstraintList*, const AnsiString&)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::RunSearch(TConstraintList*, const SearchKey&)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::ShowSearchResult(const SearchRunResult&)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::bbSearchDoClick(TObject*)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::bbSimpleSearchDoClick(TObject*)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::bbSearchClearClick(TObject*)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::beSearchFieldCurChange(TObject*)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::beSearchFieldKeyDown(TObject*, Word&, TShiftState)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::beSimpleSearchFieldKeyDown(TObject*, Word&, TShiftState)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::bcSearchSimpleLineEnter(TObject*)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::bcSearchSimpleLineExit(TObject*)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::beSearchCityPropertiesButtonClick(TObject*, Integer)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::beSearchStreetPropertiesButtonClick(TObject*, Integer)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::beSearchRubricKeyDown(TObject*, Word&, TShiftState)
{
    // Still to come: the search work (search panel and search road).
}

void TfmMain::UpdateOrgListRowHeights()
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgOrgListDrawCell(TObject*, Integer, Integer, TRect, TGridDrawState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgOrgListDblClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgOrgListMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgOrgListMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgOrgListSelectCell(TObject*, Integer, Integer, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListViewClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListSortByNameDescClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListPostCodeVisibleClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListOpenCardClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListSendEMailClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::tsListResize(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgHistoryDrawCell(TObject*, Integer, Integer, TRect, TGridDrawState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgHistoryDblClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgOrgListCheckButton(TObject*, Integer, Integer, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}
