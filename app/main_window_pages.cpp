/*
 * Keeps the main window's ribbon, its two page controls and the map view in step, and carries the
 * ribbon's colour scheme over to the advertisement panels. A change of ribbon tab or page enters
 * through a small handler and ends in SyncPages, which sets the other controls to match.
 * FSyncingPages stops the changes made there from starting a second round.
 * FRememberedConditionPage holds the rubricator or map page, so that the search, list and
 * favourites tabs can bring it back after the about page.
 */
#include "app/main_window.h"

#include "app/main_window_parts.h"
#include "app/program_settings.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "map/map_surface.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_splitter.h"

#include <array>
#include <string_view>

namespace
{
// The ribbon's tabs in the order of the tab rule.
constexpr std::array<std::string_view, 7> kRibbonTabNames = {"rtCatalog", "rtMap",       "rtSearch", "rtList",
                                                             "rtFavorites", "rtFile", "rtAbout"};
constexpr std::array<std::string_view, 3> kAdvertisementPanels = {"pLeftAd", "pRightAd", "pBottomAd"};
// Tag of a colour button -> the ribbon's scheme name.
constexpr std::array<std::string_view, 4> kSchemeOfTag = {"", "Blue", "Black", "Silver"};

// The position in kRibbonTabNames is the case label in SyncPages, so the two must change together:
// rtMap gives 1, rtAbout 6. No tab or an unlisted one gives -1, which lands in the default case.
int TabIndexOf(const TdxRibbonTab* tab)
{
    if (tab == nullptr)
        return -1;
    for (std::size_t i = 0; i < kRibbonTabNames.size(); ++i)
        if (tab->Name() == kRibbonTabNames[i])
            return int(i);
    return -1;
}
} // namespace

// --- Search description --------------------------------------------------------------------------

AnsiString TfmMain::GetSearchDescription() const { return Part<TdxRibbon>("Ribbon")->GetDocumentName(); }

void TfmMain::SetSearchDescription(const AnsiString& value) { Part<TdxRibbon>("Ribbon")->SetDocumentName(value); }

// --- Colour schemes --------------------------------------------------------------------------------

void TfmMain::ApplyColorScheme(const AnsiString& name)
{
    Part<TdxRibbon>("Ribbon")->SetColorSchemeName(name);
    PaintAdvertisementPanels();
}

TColor TfmMain::AdvertisementColor() const
{
    // The colour comes from the skin in force, so the scheme has to be set before the panels are
    // painted; without a skin a fixed colour stands in.
    TdxCustomRibbonSkin* skin = Part<TdxRibbon>("Ribbon")->GetSkin();
    return skin != nullptr ? skin->ColorOfPart(65, 0) : TColor(16767935);
}

void TfmMain::PaintAdvertisementPanels()
{
    const TColor color = AdvertisementColor();
    // data() can pass as a C string because each view covers a whole literal, with its terminating
    // zero.
    for (std::string_view name : kAdvertisementPanels)
        Part<TPanel>(name.data())->SetColor(color);
}

void TfmMain::PressColorButton(const AnsiString& scheme)
{
    // Any name other than Silver or Black presses the blue button.
    const char* button = scheme == "Silver" ? "bbGray" : scheme == "Black" ? "bbBlack" : "bbBlue";
    Part<TdxBarButton>(button)->SetDown(true);
}

void TfmMain::bbColorClick(TObject* sender)
{
    const auto* button = dynamic_cast<TComponent*>(sender);
    // The tag indexes kSchemeOfTag, whose entry 0 is only a filler; tag 2 picks Black.
    if (button == nullptr || button->Tag() < 1 || button->Tag() > 3)
        return;
    auto* ribbon = Part<TdxRibbon>("Ribbon");
    ribbon->SetColorSchemeName(AnsiString(kSchemeOfTag[std::size_t(button->Tag())]));
    Part<TControl>("StatusBar")->Invalidate();
    PaintAdvertisementPanels();
    // Read back from the ribbon, so the stored name is the one the ribbon reports, not the one
    // asked for.
    FColorSchemeName = ribbon->GetColorSchemeName();
    WriteColorScheme(FColorSchemeName);
}

// --- The tab and page rule ---------------------------------------------------------------------------

void TfmMain::SetMapViewOn(bool on)
{
    auto* surface = Part<ThsMapSurface>("msMap");
    if (on && surface->GetEnabled())
        return;
    surface->SetEnabled(on);
    // The resize runs once per map, at the first enabling; SwitchRegion clears MapLaidOut for the
    // next region's map.
    if (surface->GetEnabled() && !MapLaidOut) {
        MapLaidOut = true;
        surface->CallResize();
    }
}

void TfmMain::SetResultsShown(bool shown)
{
    auto* results = Part<TControl>("pcResults");
    if (results->GetVisible() && shown)
        return;
    results->SetVisible(shown);
    Part<TControl>("spVertical")->SetVisible(shown);
    // KeepPanesUsable skips a hidden pane, so the width is fitted again here when the pane comes
    // back.
    KeepPanesUsable();
}

// A search's result must be seen: the found list's page comes to the front, and a results pane
// that the about page had hidden comes back with the found list's tab.
void TfmMain::ShowFoundListPage()
{
    auto* results = Part<TcxPageControl>("pcResults");
    auto* list = Part<TcxTabSheet>("tsList");
    if (results->GetActivePage() != list)
        results->SetActivePage(list);
    else if (!results->GetVisible())
        ActivateTab("rtList");
}

void TfmMain::ActivateTab(const char* name)
{
    Part<TdxRibbon>("Ribbon")->SetActiveTab(Part<TdxRibbonTab>(name));
}

void TfmMain::ShowConditionPage(int index) { Part<TcxPageControl>("pcCondition")->SetActivePageIndex(index); }

// Inside SyncPages the guard swallows the page's own change event, so the map view must be
// switched on here when page 1 returns.
void TfmMain::AfterConditionPage(int remembered)
{
    ShowConditionPage(remembered);
    if (remembered == 1)
        SetMapViewOn(true);
}

void TfmMain::SyncPages(TObject* changed)
{
    if (FSyncingPages)
        return;
    FSyncingPages = true;
    // Clears the flag on each way out, early returns and exceptions included; a flag left set
    // would stop all later syncing.
    struct Release
    {
        bool& Flag;
        ~Release() { Flag = false; }
    } release{FSyncingPages};

    auto* condition = Part<TcxPageControl>("pcCondition");
    auto* results = Part<TcxPageControl>("pcResults");
    if (changed == condition) {
        switch (condition->GetActivePageIndex()) {
        case 0:
            SetMapViewOn(false);
            SetResultsShown(true);
            ActivateTab("rtCatalog");
            FRememberedConditionPage = 0;
            break;
        case 1:
            SetResultsShown(true);
            SetMapViewOn(true);
            ActivateTab("rtMap");
            FRememberedConditionPage = 1;
            break;
        // The about page is not remembered, so the earlier page can be restored after it.
        case 2:
            SetMapViewOn(false);
            SetResultsShown(false);
            ActivateTab("rtAbout");
            break;
        }
        return;
    }
    if (changed == results) {
        // Pages past the second, such as a history page, leave the ribbon tab as it is.
        switch (results->GetActivePageIndex()) {
        case 0:
            SetResultsShown(true);
            ActivateTab("rtList");
            break;
        case 1:
            SetResultsShown(true);
            ActivateTab("rtFavorites");
            break;
        }
        return;
    }
    switch (TabIndexOf(Part<TdxRibbon>("Ribbon")->GetActiveTab())) {
    case 0:
        SetMapViewOn(false);
        SetResultsShown(true);
        condition->SetActivePage(Part<TcxTabSheet>("tsRubricator"));
        FRememberedConditionPage = 0;
        break;
    case 1:
        SetResultsShown(true);
        SetMapViewOn(true);
        condition->SetActivePage(Part<TcxTabSheet>("tsMap"));
        FRememberedConditionPage = 1;
        break;
    case 2:
        SetResultsShown(true);
        AfterConditionPage(FRememberedConditionPage);
        break;
    case 3:
    case 4:
        SetResultsShown(true);
        // The list tab (3) opens results page 0, the favourites tab (4) page 1.
        results->SetActivePageIndex(TabIndexOf(Part<TdxRibbon>("Ribbon")->GetActiveTab()) == 3 ? 0 : 1);
        AfterConditionPage(FRememberedConditionPage);
        break;
    case 6:
        SetMapViewOn(false);
        SetResultsShown(false);
        ShowConditionPage(2);
        break;
    // The file tab (5) and unlisted tabs change no page.
    default:
        break;
    }
}

void TfmMain::RibbonTabChanged(TObject* sender)
{
    auto* ribbon = dynamic_cast<TdxRibbon*>(sender);
    // A tab change arriving before both page controls exist is ignored, since SyncPages needs
    // them.
    if (ribbon == nullptr || ribbon->GetActiveTab() == nullptr || FindComponent("pcCondition") == nullptr ||
        FindComponent("pcResults") == nullptr)
        return;
    SyncPages(ribbon);
}

void TfmMain::pcConditionChange(TObject* sender) { SyncPages(sender); }

void TfmMain::pcResultsChange(TObject* sender) { SyncPages(sender); }
