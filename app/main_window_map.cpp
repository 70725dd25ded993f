#include "app/main_window.h"

#include "platform/rtl/variant.h"

// Handlers of the map tab, the mini map, found organisations on the map and printing. Each is bound by the description;
// a body that says "Still to come" is not built yet.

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
