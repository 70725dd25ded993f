#include "app/main_window.h"

#include "platform/rtl/variant.h"

// Handlers of the main window whose work is still to come. Each is bound by the description so
// that the window reads whole; each body says which work fills it.

void TfmMain::RunSearch(TConstraintList*, const AnsiString&)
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

void TfmMain::UpdateRubricRowHeights()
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

void TfmMain::dgRubricsDrawCell(TObject*, Integer, Integer, TRect, TGridDrawState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgRubricsDblClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgRubricsMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::beRubricFilterChange(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricSelectAllClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricSelectNoneClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricInvertSelectionClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricCharClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::tsRubricatorResize(TObject*)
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

void TfmMain::dgSelectionsDrawCell(TObject*, Integer, Integer, TRect, TGridDrawState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgSelectionsDblClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgSelectionsSelectCell(TObject*, Integer, Integer, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbFavoritesAddClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbFavoritesRenameClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbFavoritesDeleteClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListAddToFavoritesClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListRemoveFromFavoritesClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::mSetCommentEditing(TObject*, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgColumnSized(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgOrgListCheckButton(TObject*, Integer, Integer, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgRubricsCheckButton(TObject*, Integer, Integer, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::Label2Click(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgGridKeyDown(TObject*, Word&, TShiftState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgGridKeyPress(TObject*, char&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgGridTopLeftChanged(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::tmIncSearchTimer(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::tmLineScrollInfoTimer(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::msMapChange(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::msMapMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::msMapMouseMove(TObject*, TShiftState, int, int)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::msMapMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::msMapMouseWheelDown(TObject*, TShiftState, TPoint, bool&)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::msMapMouseWheelUp(TObject*, TShiftState, TPoint, bool&)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::tsMapResize(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::tmShowMapInfoTimer(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapGabClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapZoomInClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapZoomOutClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapScaleUndoClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapZoomAllClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapToggleMinimapClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapSetRegionClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapClearRegionClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapSelectRegionAndSearchClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapAddNoteClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapDeleteNoteClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapShowNotesClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapShowXYClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapPrintClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapCopyToClipboardClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbMapShowLayersDialogClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::pbMiniMapPaint(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::pbMiniMapMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::pbMiniMapMouseMove(TObject*, TShiftState, int, int)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::pbMiniMapMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::UpdateMiniMapFrame()
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbListShowOnMapClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbListShowAllOnMapClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bbListPrintClick(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::ListReportGetValue(const AnsiString&, Variant&)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::ListDatasetFirst(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::ListDatasetNext(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::ListDatasetPrior(TObject*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::ListDatasetCheckEOF(TObject*, bool&)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::MapReportGetValue(const AnsiString&, Variant&)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::MapReportBeforePrint(TStrings&, TfrView*)
{
    // Still to come: the map tab, mini-map and printing work.
}

void TfmMain::bnrClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::tmBannerRotatorTimer(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAdHideClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAboutHowToUseClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAboutAdvertisementClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAboutVersionClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::dxBarLargeButton1Click(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::dxBarLargeButton2Click(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}
