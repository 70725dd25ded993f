#pragma once

#include "app/map_drag.h"
#include "app/print_card_report.h"

#include <memory>

class TfmInfoPage;
class TfrReport;
class TfrUserDataset;

// What the card window keeps for its map and its report: the mouse on the card map (pan and zoom
// only, statuses on the second panel), and the card report with its rubric and communication
// sources, made when the card first prints.
class CardMapPart : public MapDragHost
{
public:
    explicit CardMapPart(TfmInfoPage& window);
    ~CardMapPart() override;
    CardMapPart(const CardMapPart&) = delete;
    CardMapPart& operator=(const CardMapPart&) = delete;

    MapDrag& Drag() { return FDrag; }
    ThsMapSurface* View() const { return FView; }

    // The card report over the card's organisation, its template from "card_report.frf" when that
    // file is there, else the built-in one; built and previewed.
    void PrintCard();
    TfrReport& Report();

    // MapDragHost: the card window's answers.
    bool IsPanButtonDown() override;
    bool IsZoomButtonDown() override;
    void ShowMapStatus(const AnsiString& text) override;
    void PopupMapMenu(const TPoint& screen) override;

private:
    void MakeReport();

    TfmInfoPage& FWindow;
    ThsMapSurface* FView; // the window's msMap
    MapDrag FDrag;
    // The report and its sources belong to the window, which frees them.
    TfrReport* FReport = nullptr;
    TfrUserDataset* FRubrics = nullptr;
    TfrUserDataset* FComms = nullptr;
    std::unique_ptr<CardReportSource> FSource;
};
