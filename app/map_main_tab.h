#pragma once

#include "app/map_drag.h"
#include "app/mini_map_view.h"
#include "app/print_list_report.h"

#include <memory>

class TBitmap;
class ThsMap;
class TfmMain;
class TdxBarButton;
class TdxBarItem;
class TTimer;

// What the main window keeps for its map tab: the mouse on the map with its modes, the mini map
// over the view's corner, the list report's data source while a list prints; and the window's
// answers to the map's mouse. The window's map handlers are a few lines over it.
class MainMapTab : public MapDragHost
{
public:
    explicit MainMapTab(TfmMain& window);
    ~MainMapTab() override;
    MainMapTab(const MainMapTab&) = delete;
    MainMapTab& operator=(const MainMapTab&) = delete;

    MapDrag& Drag() { return FDrag; }
    MiniMapView& MiniMap() { return FMiniMap; }
    ListReportSource& ListSource() { return FListSource; }
    ThsMapSurface* View() const { return FView; }

    // The loaded map changed (a region switch, the start-up): the mini map is mapped only over the
    // map its overview picture shows, region 78's; elsewhere it is disabled.
    void SyncMiniMapMapping();
    // Presses the pan button and clicks it, so that the mouse pans again.
    void ReturnToPanMode();

    // MapDragHost: the main window's answers.
    bool IsPanButtonDown() override;
    bool IsZoomButtonDown() override;
    void ShowMapStatus(const AnsiString& text) override;
    void PopupMapMenu(const TPoint& screen) override;
    void RunSearch(TConstraintList* constraints, const AnsiString& description) override;
    bool ConfirmManyOnMap() override;
    void SearchAreaSet() override;
    void ShowPointInfo(const AnsiString& text) override;
    bool EditNote(const AnsiString& caption, const TPoint& screen, ThsNamedPointMapObject& note) override;
    bool ConfirmDeleteNote(const AnsiString& question) override;
    bool IsMiniMapDragging() override { return FMiniMap.IsDragging(); }
    void StartHoverTimer() override;

private:
    TdxBarButton* Button(const char* name) const;

    TfmMain& FWindow;
    ThsMapSurface* FView; // the window's msMap
    // The map the mini map's mapping was made for.
    ThsMap* FMappedMap = nullptr;
    Integer FMappedCode = 0;
    TFloatRect FMappedBounds;
    MapDrag FDrag;
    MiniMapView FMiniMap;
    ListReportSource FListSource;
};

// The screen question asked before more than kShowAllQuietLimit organisations go on the map.
bool ConfirmShowManyOnMap();
