/*
 * Holds small helpers for the main window's grids and quick search box, and the table that ties
 * handler names to the window's member functions. The grid helpers share one layout: row 0 is the
 * header and item n, counted from 0, stands in row n + 1. An empty list still has a blank row 1,
 * so a selected row does not prove that there is an item behind it; handlers compare it with the
 * item count first.
 */
#include "app/main_window.h"

#include "app/main_window_parts.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/ribbon/bar_edit_item.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "platform/forms/grids.h"
#include "platform/rtl/string_list.h"

#include <algorithm>

// Takes the number of items, without the header. Five items give 6 rows; none give max(2, 1) = 2,
// the header and one blank row. The row count less one is therefore the number of items only when
// there is at least one.
void SetGridRows(TCustomGrid* grid, Integer count)
{
    grid->SetRowCount(std::max<Integer>(2, count + 1));
}

// Moves the selection only when both the column and the row lie below the grid's counts; otherwise
// it stays where it was. Only the upper bounds are tested, so callers pass values of zero or more,
// and 1 or more to keep off the header. In a grid of 2 rows, row 1 is accepted and row 2 is
// ignored.
void SelectGridCell(TCustomGrid* grid, Integer col, Integer row)
{
    if (col < grid->GetColCount() && row < grid->GetRowCount()) {
        // The column and the row are set in two steps, so after the first one the grid stands at
        // the new column in the old row.
        grid->SetCol(col);
        grid->SetRow(row);
    }
}

// Without a rubric list the answer is 0, so a check such as the one in dgGridKeyDown, row < 1 or
// row > count, turns every row away. The header is not counted: with 10 rubrics the valid grid
// rows are 1 to 10.
Integer RubricRowCount() { return RubricList() != nullptr ? RubricList()->GetCount() : 0; }

// Puts the first entry of the search type box into its value, as the entry's text and not as its
// index.
void SelectFirstQuickSearchType(TComponent* window)
{
    auto* type = MainWindowPart<TcxBarEditItem>(window, "bcSearchSimpleType");
    // The static cast is not checked at run time: the item must have combo box properties, and
    // giving it another kind of editor means changing this line too.
    TStrings* strings = static_cast<TcxComboBoxProperties*>(type->GetProperties())->GetItems();
    // With no entries there is no string 0 to read, so the value is left as it is.
    if (strings->Count() > 0)
        type->SetEditValue(Variant(strings->Strings(0)));
}

// Registers each handler under the name by which it is looked up. The compiler checks the member
// on the right but not the string on the left, so a misspelt name still builds. When a member is
// renamed, its string has to keep matching the name used by whatever looks it up.
// FollowRowsIndicator has no entry here, as WireRowsIndicator assigns it to the grids directly.
void DescribeMainWindowMethods(TClassTables& t)
{
    using M = TfmMain;
    t.Method("FormCreate", &M::FormCreate);
    t.Method("FormShow", &M::FormShow);
    t.Method("FormCloseQuery", &M::FormCloseQuery);
    t.Method("FormDestroy", &M::FormDestroy);
    t.Method("SplashOnClose", &M::SplashOnClose);
    t.Method("bbRegionSelectClick", &M::bbRegionSelectClick);
    t.Method("RibbonTabChanged", &M::RibbonTabChanged);
    t.Method("pcConditionChange", &M::pcConditionChange);
    t.Method("pcResultsChange", &M::pcResultsChange);
    t.Method("bbColorClick", &M::bbColorClick);
    t.Method("dxBarButton2Click", &M::dxBarButton2Click);
    t.Method("bbDataUpdateClick", &M::bbDataUpdateClick);
    t.Method("StatusBarDblClick", &M::StatusBarDblClick);
    t.Method("bbSearchDoClick", &M::bbSearchDoClick);
    t.Method("bbSimpleSearchDoClick", &M::bbSimpleSearchDoClick);
    t.Method("bbSearchClearClick", &M::bbSearchClearClick);
    t.Method("beSearchFieldCurChange", &M::beSearchFieldCurChange);
    t.Method("beSearchFieldKeyDown", &M::beSearchFieldKeyDown);
    t.Method("beSimpleSearchFieldKeyDown", &M::beSimpleSearchFieldKeyDown);
    t.Method("bcSearchSimpleLineEnter", &M::bcSearchSimpleLineEnter);
    t.Method("bcSearchSimpleLineExit", &M::bcSearchSimpleLineExit);
    t.Method("beSearchCityPropertiesButtonClick", &M::beSearchCityPropertiesButtonClick);
    t.Method("beSearchStreetPropertiesButtonClick", &M::beSearchStreetPropertiesButtonClick);
    t.Method("beSearchRubricKeyDown", &M::beSearchRubricKeyDown);
    t.Method("dgOrgListDrawCell", &M::dgOrgListDrawCell);
    t.Method("dgOrgListDblClick", &M::dgOrgListDblClick);
    t.Method("dgOrgListMouseDown", &M::dgOrgListMouseDown);
    t.Method("dgOrgListMouseUp", &M::dgOrgListMouseUp);
    t.Method("dgOrgListSelectCell", &M::dgOrgListSelectCell);
    t.Method("bbListViewClick", &M::bbListViewClick);
    t.Method("bbListSortByNameDescClick", &M::bbListSortByNameDescClick);
    t.Method("bbListPostCodeVisibleClick", &M::bbListPostCodeVisibleClick);
    t.Method("bbListOpenCardClick", &M::bbListOpenCardClick);
    t.Method("bbListSendEMailClick", &M::bbListSendEMailClick);
    t.Method("tsListResize", &M::tsListResize);
    t.Method("dgRubricsDrawCell", &M::dgRubricsDrawCell);
    t.Method("dgRubricsDblClick", &M::dgRubricsDblClick);
    t.Method("dgRubricsMouseDown", &M::dgRubricsMouseDown);
    t.Method("beRubricFilterChange", &M::beRubricFilterChange);
    t.Method("bbRubricSelectAllClick", &M::bbRubricSelectAllClick);
    t.Method("bbRubricSelectNoneClick", &M::bbRubricSelectNoneClick);
    t.Method("bbRubricInvertSelectionClick", &M::bbRubricInvertSelectionClick);
    t.Method("bbRubricCharClick", &M::bbRubricCharClick);
    t.Method("tsRubricatorResize", &M::tsRubricatorResize);
    t.Method("dgHistoryDrawCell", &M::dgHistoryDrawCell);
    t.Method("dgHistoryDblClick", &M::dgHistoryDblClick);
    t.Method("dgSelectionsDrawCell", &M::dgSelectionsDrawCell);
    t.Method("dgSelectionsDblClick", &M::dgSelectionsDblClick);
    t.Method("dgSelectionsSelectCell", &M::dgSelectionsSelectCell);
    t.Method("bbFavoritesAddClick", &M::bbFavoritesAddClick);
    t.Method("bbFavoritesRenameClick", &M::bbFavoritesRenameClick);
    t.Method("bbFavoritesDeleteClick", &M::bbFavoritesDeleteClick);
    t.Method("bbListAddToFavoritesClick", &M::bbListAddToFavoritesClick);
    t.Method("bbListRemoveFromFavoritesClick", &M::bbListRemoveFromFavoritesClick);
    t.Method("mSetCommentEditing", &M::mSetCommentEditing);
    t.Method("dgColumnSized", &M::dgColumnSized);
    t.Method("dgOrgListCheckButton", &M::dgOrgListCheckButton);
    t.Method("dgRubricsCheckButton", &M::dgRubricsCheckButton);
    t.Method("Label2Click", &M::Label2Click);
    t.Method("dgGridKeyDown", &M::dgGridKeyDown);
    t.Method("dgGridKeyPress", &M::dgGridKeyPress);
    t.Method("dgGridTopLeftChanged", &M::dgGridTopLeftChanged);
    // Both timer handlers switch their own timer off, so each hides its panel once, until a key
    // press or a scroll starts the timer again.
    t.Method("tmIncSearchTimer", &M::tmIncSearchTimer);
    t.Method("tmLineScrollInfoTimer", &M::tmLineScrollInfoTimer);
    t.Method("msMapChange", &M::msMapChange);
    // The map's mouse handlers pass their events to the drag object of MapTab(), which makes the
    // tab object on first use, so no event has to wait for a separate set-up step.
    t.Method("msMapMouseDown", &M::msMapMouseDown);
    t.Method("msMapMouseMove", &M::msMapMouseMove);
    t.Method("msMapMouseUp", &M::msMapMouseUp);
    t.Method("msMapMouseWheelDown", &M::msMapMouseWheelDown);
    t.Method("msMapMouseWheelUp", &M::msMapMouseWheelUp);
    t.Method("tsMapResize", &M::tsMapResize);
    t.Method("tmShowMapInfoTimer", &M::tmShowMapInfoTimer);
    // This handler and the next one both choose MapMode::Normal.
    t.Method("bbMapGabClick", &M::bbMapGabClick);
    t.Method("bbMapZoomInClick", &M::bbMapZoomInClick);
    t.Method("bbMapZoomOutClick", &M::bbMapZoomOutClick);
    t.Method("bbMapScaleUndoClick", &M::bbMapScaleUndoClick);
    t.Method("bbMapZoomAllClick", &M::bbMapZoomAllClick);
    t.Method("bbMapToggleMinimapClick", &M::bbMapToggleMinimapClick);
    t.Method("bbMapSetRegionClick", &M::bbMapSetRegionClick);
    t.Method("bbMapClearRegionClick", &M::bbMapClearRegionClick);
    t.Method("bbMapSelectRegionAndSearchClick", &M::bbMapSelectRegionAndSearchClick);
    t.Method("bbMapAddNoteClick", &M::bbMapAddNoteClick);
    t.Method("bbMapDeleteNoteClick", &M::bbMapDeleteNoteClick);
    t.Method("bbMapShowNotesClick", &M::bbMapShowNotesClick);
    t.Method("bbMapShowXYClick", &M::bbMapShowXYClick);
    t.Method("bbMapPrintClick", &M::bbMapPrintClick);
    t.Method("bbMapCopyToClipboardClick", &M::bbMapCopyToClipboardClick);
    t.Method("bbMapShowLayersDialogClick", &M::bbMapShowLayersDialogClick);
    t.Method("pbMiniMapPaint", &M::pbMiniMapPaint);
    t.Method("pbMiniMapMouseDown", &M::pbMiniMapMouseDown);
    t.Method("pbMiniMapMouseMove", &M::pbMiniMapMouseMove);
    t.Method("pbMiniMapMouseUp", &M::pbMiniMapMouseUp);
    t.Method("bbListShowOnMapClick", &M::bbListShowOnMapClick);
    t.Method("bbListShowAllOnMapClick", &M::bbListShowAllOnMapClick);
    t.Method("bbListPrintClick", &M::bbListPrintClick);
    t.Method("ListReportGetValue", &M::ListReportGetValue);
    // These four handlers let the report walk the found list through one shared source, which
    // holds the current position. bbListPrintClick gives that source its texts before it starts
    // the report, and ListReportGetValue reads from the same source, so the values follow the
    // walk. The end of the list is answered through the bool reference.
    t.Method("ListDatasetFirst", &M::ListDatasetFirst);
    t.Method("ListDatasetNext", &M::ListDatasetNext);
    t.Method("ListDatasetPrior", &M::ListDatasetPrior);
    t.Method("ListDatasetCheckEOF", &M::ListDatasetCheckEOF);
    t.Method("MapReportGetValue", &M::MapReportGetValue);
    t.Method("MapReportBeforePrint", &M::MapReportBeforePrint);
    t.Method("bnrClick", &M::bnrClick);
    t.Method("tmBannerRotatorTimer", &M::tmBannerRotatorTimer);
    t.Method("bbAdHideClick", &M::bbAdHideClick);
    t.Method("bbAboutHowToUseClick", &M::bbAboutHowToUseClick);
    t.Method("bbAboutAdvertisementClick", &M::bbAboutAdvertisementClick);
    t.Method("bbAboutVersionClick", &M::bbAboutVersionClick);
    t.Method("dxBarLargeButton1Click", &M::dxBarLargeButton1Click);
    t.Method("dxBarLargeButton2Click", &M::dxBarLargeButton2Click);
}
