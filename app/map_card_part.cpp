/*
 * Connects the card window's map and printed card to the window's components, which are looked up
 * by name at each call. Mouse questions and status texts from the map drag are answered here. The
 * report is built on first demand and then reused, while its data source is replaced at each
 * print. The report's callbacks read FSource when they run, so it has to be set before the report
 * is.
 */
#include "app/map_card_part.h"

#include "app/card_window.h"
#include "app/print_map_picture.h"
#include "app/report_texts.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/ribbon/status_bar.h"
#include "directory/comm_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map_surface.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/verify.h"
#include "report/report.h"
#include "report/report_dataset.h"

namespace
{
// The card window's map panel: the second of its status bar.
constexpr Integer kCardMapStatusPanel = 1;

// A missing name and a component of another type both end as null after the cast, so the one
// Verify covers both.
template <typename T>
T* CardMapPartOf(TfmInfoPage& window, const char* name)
{
    auto* found = dynamic_cast<T*>(window.FindComponent(name));
    Verify(found != nullptr);
    return found;
}

TfrUserDataset* MakeCardDataset(TfmInfoPage& window, const char* name)
{
    auto* dataset = new TfrUserDataset(&window);
    dataset->SetName(name);
    return dataset;
}
} // namespace

// FDrag is built from FView, which relies on the class declaring FView before FDrag: members are
// initialised in declaration order, not in the order of this list.
CardMapPart::CardMapPart(TfmInfoPage& window)
    : FWindow(window), FView(CardMapPartOf<ThsMapSurface>(window, "msMap")), FDrag(FView, *this)
{
}

CardMapPart::~CardMapPart() = default;

bool CardMapPart::IsPanButtonDown()
{
    return CardMapPartOf<TdxBarButton>(FWindow, "bbMapGrab")->GetDown();
}

bool CardMapPart::IsZoomButtonDown()
{
    return CardMapPartOf<TdxBarButton>(FWindow, "bbMapZoomIn")->GetDown();
}

void CardMapPart::ShowMapStatus(const AnsiString& text)
{
    CardMapPartOf<TdxCustomStatusBar>(FWindow, "StatusBar")->GetPanels()->GetItem(kCardMapStatusPanel)->SetText(text);
}

void CardMapPart::PopupMapMenu(const TPoint& screen)
{
    CardMapPartOf<TdxBarPopupMenu>(FWindow, "pmMiniMap")->Popup(screen.X, screen.Y);
}

TfrReport& CardMapPart::Report()
{
    // A second print reuses the report, so its components are not added to the window again under
    // the same names.
    if (!FReport)
        MakeReport();
    return *FReport;
}

void CardMapPart::MakeReport()
{
    // The report and its sources are the window's components: the report finds its sources by
    // name among its owner's.
    FRubrics = MakeCardDataset(FWindow, "RubricDataSet");
    FComms = MakeCardDataset(FWindow, "CommDataSet");
    FReport = new TfrReport(&FWindow);
    TfrReport& report = *FReport;
    report.SetName("CardReport");
    report.Title = "Карточка организации"_cp;
    report.InitialZoom = pzOnePage;
    report.ModifyPrepared = false;
    report.PreviewButtons = {pbZoom, pbPrint, pbExit, pbPageSetup};
    report.ShowProgress = false;
    // The callbacks capture this rather than the current source, so a source made for a later
    // print is picked up without wiring them again. They also tie the report to this part: it must
    // not run once the part is gone.
    FRubrics->OnFirst = [this](TObject*) { FSource->RubricFirst(*FRubrics); };
    FRubrics->OnNext = [this](TObject*) { FSource->RubricNext(*FRubrics); };
    FRubrics->OnCheckEOF = [this](TObject*, bool& eof) { eof = FSource->IsRubricEof(*FRubrics); };
    FComms->OnFirst = [this](TObject*) { FSource->CommFirst(*FComms); };
    FComms->OnCheckEOF = [this](TObject*, bool& eof) { eof = FSource->IsCommEof(*FComms); };
    report.OnGetValue = [this](const AnsiString& name, Variant& value) {
        FSource->GetValue(name, value, *FRubrics, *FComms);
    };
    report.OnBeforePrint = [this](TStrings& memo, TfrView* view) {
        TOrgRecord org;
        // The organisation is looked up afresh while printing, because the record in PrintCard is
        // a local that the callback cannot hold on to.
        OrgList()->GetOrgByCode(FWindow.GetOrgCode(), org);
        PrintCardPicture(view, memo, RegionMap(), org);
    };
}

void CardMapPart::PrintCard()
{
    TfrReport& report = Report();
    TOrgRecord org;
    OrgList()->GetOrgByCode(FWindow.GetOrgCode(), org);
    CommList()->SelectOrg(org.Code(), org.FirstComm());
    // Assigning frees the source of the previous print, so nothing may keep a pointer to it
    // between prints.
    FSource = std::make_unique<CardReportSource>(FWindow.GetOrgRow(), &FWindow.GetRubricNames());
    PrintReport(report, kCardReportFile, kCardReportResource);
}
