#include "app/main_window.h"

#include "app/map_found_layer.h"
#include "app/map_main_tab.h"
#include "app/print_map_picture.h"
#include "app/report_texts.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/pagecontrol/page_control.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_surface.h"
#include "map/mini_map.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_label.h"
#include "platform/forms/timer.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/variant.h"
#include "report/report.h"
#include "report/report_dataset.h"
#include "utilctl/rx_draw_grid.h"

// Handlers of the map tab, the mini map, found organisations on the map and printing. The map's
// mouse, the mini map and the list report's source live in MainMapTab; each handler here is the
// window's side of one command.

void TfmMain::MapTabDeleter::operator()(MainMapTab* tab) const
{
    delete tab;
}

MainMapTab& TfmMain::MapTab()
{
    if (!FMapTab)
        FMapTab.reset(new MainMapTab(*this));
    return *FMapTab;
}

// --- The view ----------------------------------------------------------------------------------

namespace
{
// The scale label's anchors follow the view's size changes while the page is hidden, which can
// take it out of sight: it is put back in the view's bottom right corner each time. A mini map
// dropped in that corner keeps it whole: the label then stands to its left, where it neither
// hides the frame nor takes the clicks meant for the mini map.
void PlaceScaleLabel(TLabel* scale, ThsMapSurface* view, TControl* miniMap)
{
    constexpr Integer kScaleMargin = 6;
    TRect bounds{view->GetClientWidth() - scale->GetWidth() - kScaleMargin,
                 view->GetClientHeight() - scale->GetHeight() - kScaleMargin, 0, 0};
    bounds.Right = bounds.Left + scale->GetWidth();
    bounds.Bottom = bounds.Top + scale->GetHeight();
    TRect overlap;
    if (miniMap->GetVisible() && IntersectRect(overlap, bounds, miniMap->GetBoundsRect()))
        OffsetRect(bounds, miniMap->GetLeft() - kScaleMargin - bounds.Right, 0);
    scale->SetBounds(bounds.Left, bounds.Top, scale->GetWidth(), scale->GetHeight());
}
} // namespace

void TfmMain::msMapChange(TObject*)
{
    ThsMapSurface* view = MapTab().View();
    auto* scale = Part<TLabel>("lScale");
    scale->SetCaption(view->GetScaleText());
    PlaceScaleLabel(scale, view, Part<TControl>("pbMiniMap"));
    UpdateMiniMapFrame();
}

void TfmMain::msMapMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    MapTab().Drag().MouseDown(button, {x, y});
}

void TfmMain::msMapMouseMove(TObject*, TShiftState, int x, int y)
{
    MapTab().Drag().MouseMove({x, y});
}

void TfmMain::msMapMouseUp(TObject*, TMouseButton, TShiftState, int x, int y)
{
    MapTab().Drag().MouseUp({x, y});
}

void TfmMain::msMapMouseWheelDown(TObject*, TShiftState, TPoint mousePos, bool& handled)
{
    handled = MapTab().Drag().MouseWheel(false, mousePos);
}

void TfmMain::msMapMouseWheelUp(TObject*, TShiftState, TPoint mousePos, bool& handled)
{
    handled = MapTab().Drag().MouseWheel(true, mousePos);
}

void TfmMain::tsMapResize(TObject*)
{
    MapLaidOut = false;
}

void TfmMain::tmShowMapInfoTimer(TObject*)
{
    Part<TTimer>("tmShowMapInfo")->SetEnabled(false);
    MapTab().Drag().ShowHoverHint();
}

// --- The mode buttons (one radio group) ----------------------------------------------------------

void TfmMain::bbMapGabClick(TObject*) { MapTab().Drag().SetMapMode(MapMode::Normal); }
void TfmMain::bbMapZoomInClick(TObject*) { MapTab().Drag().SetMapMode(MapMode::Normal); }
void TfmMain::bbMapSelectRegionAndSearchClick(TObject*) { MapTab().Drag().SetMapMode(MapMode::SelectAndSearch); }
void TfmMain::bbMapSetRegionClick(TObject*) { MapTab().Drag().SetMapMode(MapMode::SetSearchArea); }
void TfmMain::bbMapShowXYClick(TObject*) { MapTab().Drag().SetMapMode(MapMode::ShowCoordinates); }
void TfmMain::bbMapAddNoteClick(TObject*) { MapTab().Drag().SetMapMode(MapMode::AddNote); }
void TfmMain::bbMapDeleteNoteClick(TObject*) { MapTab().Drag().SetMapMode(MapMode::DeleteNotes); }

// --- View commands -------------------------------------------------------------------------------

void TfmMain::bbMapZoomOutClick(TObject*)
{
    ThsMapSurface* view = MapTab().View();
    if (view->GetMap())
        view->ScaleMap(view->GetCenter(), 1, 0.5f);
}

void TfmMain::bbMapScaleUndoClick(TObject*)
{
    MapTab().View()->UndoView();
}

void TfmMain::bbMapZoomAllClick(TObject*)
{
    MapTab().View()->ShowAllMap();
}

void TfmMain::bbMapToggleMinimapClick(TObject*)
{
    const bool shown = Part<TdxBarButton>("bbMapToggleMinimap")->GetDown();
    Part<TControl>("pbMiniMap")->SetVisible(shown);
    PlaceScaleLabel(Part<TLabel>("lScale"), MapTab().View(), Part<TControl>("pbMiniMap"));
    if (shown)
        UpdateMiniMapFrame();
}

void TfmMain::bbMapShowLayersDialogClick(TObject*)
{
    if (ThsMap* map = RegionMap())
        map->LayerDlg(this);
}

void TfmMain::bbMapCopyToClipboardClick(TObject*)
{
    MapTab().View()->CopyToClipboard();
}

// --- The search area and the notes -----------------------------------------------------------------

namespace
{
// Without a search area there is nothing to clear and nothing a search could keep to.
void DisableSearchAreaCommands(TfmMain& window)
{
    MainWindowPart<TdxBarItem>(&window, "bbMapClearRegion")->SetEnabled(false);
    auto* useArea = MainWindowPart<TdxBarButton>(&window, "bbSearchUseRegion");
    useArea->SetDown(false);
    useArea->SetEnabled(false);
}

// The notes are shown exactly while their button is down; the flag a notes file was saved with
// (hidden, when the user had hidden them) is not what the button shows.
bool ShowNotesAsTheButtonSays(TfmMain& window)
{
    ThsMapLayer* notes = NotesLayer();
    if (!notes)
        return false;
    notes->SetFlag(kLayerVisible, MainWindowPart<TdxBarButton>(&window, "bbMapShowNotes")->GetDown());
    return true;
}
} // namespace

void TfmMain::bbMapClearRegionClick(TObject*)
{
    if (ThsMap* map = RegionMap(); map && map->GetLayerById(SearchAreaLayerId)) {
        map->RemoveLayerById(SearchAreaLayerId);
        MapTab().View()->UpdateView(true);
    }
    DisableSearchAreaCommands(*this);
}

void TfmMain::bbMapShowNotesClick(TObject*)
{
    if (ShowNotesAsTheButtonSays(*this))
        MapTab().View()->UpdateView(true);
}

void TfmMain::ResetMapStateOfNewMap()
{
    // The search area was a layer of the map that went; a new map has none.
    DisableSearchAreaCommands(*this);
    ShowNotesAsTheButtonSays(*this);
}

// --- The mini map ------------------------------------------------------------------------------------

void TfmMain::pbMiniMapPaint(TObject*)
{
    MapTab().MiniMap().Paint();
}

void TfmMain::pbMiniMapMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    MapTab().MiniMap().MouseDown(button, {x, y});
}

void TfmMain::pbMiniMapMouseMove(TObject*, TShiftState, int x, int y)
{
    MapTab().MiniMap().MouseMove({x, y});
}

void TfmMain::pbMiniMapMouseUp(TObject*, TMouseButton, TShiftState, int x, int y)
{
    MapTab().MiniMap().MouseUp({x, y});
    // A right drag may have dropped the mini map over the scale label.
    PlaceScaleLabel(Part<TLabel>("lScale"), MapTab().View(), Part<TControl>("pbMiniMap"));
}

void TfmMain::UpdateMiniMapFrame()
{
    MapTab().SyncMiniMapMapping();
    MapTab().MiniMap().UpdateFrame();
}

// --- Found organisations on the map ------------------------------------------------------------------

namespace
{
// Where both show commands end: pan mode on the map page.
void MapShowEndsInPanMode(TfmMain& window, MainMapTab& tab)
{
    tab.ReturnToPanMode();
    MainWindowPart<TcxPageControl>(&window, "pcCondition")->SetActivePage(MainWindowPart<TcxTabSheet>(&window, "tsMap"));
}
} // namespace

void TfmMain::bbListShowOnMapClick(TObject*)
{
    TOrgList* orgs = OrgList();
    const Integer row = Part<TRxDrawGrid>("dgOrgList")->GetRow() - 1;
    if (!orgs || row < 0 || row >= orgs->GetOrgCount())
        return;
    TOrgRecord record;
    orgs->GetOrg(row, record);
    if (!RegionMap() || !HasMapPosition(record)) {
        Application()->MessageBox(AnsiString(SOrgHasNoMapPosition), GetCaption(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The map page first: the view is switched off while another page is shown, and a switched-off
    // view ignores a scale, so the organisation would not be brought into sight.
    MapShowEndsInPanMode(*this, MapTab());
    ShowOneFoundOrg(RegionMap(), MapTab().View(), record, FoundPointText(record, row), 75);
}

void TfmMain::bbListShowAllOnMapClick(TObject*)
{
    const Integer count = OrgList() ? OrgList()->GetOrgCount() : 0;
    if (!ShowAllNeedsConfirmation(count) || ConfirmShowManyOnMap())
        ShowAllFoundOrgs(RegionMap(), MapTab().View(), GetSearchDescription());
    MapShowEndsInPanMode(*this, MapTab());
}

// --- Printing -----------------------------------------------------------------------------------------

void TfmMain::bbListPrintClick(TObject*)
{
    MapTab().ListSource().SetTexts(GetSearchDescription(), GetCaption());
    PrintReport(*Part<TfrReport>("ListReport"), kListReportFile, kListReportResource);
}

void TfmMain::bbMapPrintClick(TObject*)
{
    PrintReport(*Part<TfrReport>("MapReport"), kMapReportFile, kMapReportResource);
}

void TfmMain::ListReportGetValue(const AnsiString& parName, Variant& parValue)
{
    MapTab().ListSource().GetValue(parName, parValue);
}

void TfmMain::ListDatasetFirst(TObject*) { MapTab().ListSource().First(); }
void TfmMain::ListDatasetNext(TObject*) { MapTab().ListSource().Next(); }
void TfmMain::ListDatasetPrior(TObject*) { MapTab().ListSource().Prior(); }
void TfmMain::ListDatasetCheckEOF(TObject*, bool& eof) { eof = MapTab().ListSource().IsEof(); }

void TfmMain::MapReportGetValue(const AnsiString& parName, Variant& parValue)
{
    GetMapReportValue(parName, GetCaption(), parValue);
}

void TfmMain::MapReportBeforePrint(TStrings&, TfrView* view)
{
    PrintScreenMapPicture(view, RegionMap(), MapTab().View());
}
