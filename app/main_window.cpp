#include "app/main_window.h"

#include "app/main_window_images.h"
#include "app/main_window_parts.h"
#include "app/program_settings.h"
#include "app/region_dialog.h"
#include "app/splash_window.h"
#include "controls/bars/bar_item_kinds.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "map/mini_map.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_image.h"
#include "platform/rtl/files.h"
#include "platform/rtl/program_paths.h"
#include "platform/user/window_api.h"
#include "platform/web/web_browser.h"
#include "utilctl/rx_draw_grid.h"

#include <cstdio>
#include <cstdlib>

namespace
{
TfmMain* gMainWindow = nullptr;

constexpr auto kExitQuestion = "Вы уверены, что хотите закрыть программу?"_cpv;
constexpr auto kExitCaption = "Завершение работы со справочником"_cpv;
constexpr auto kNoRegion = "Регион не выбран"_cpv;
constexpr auto kCloseAnyway = "Данные пользователя не сохранены. Всё равно закрыть программу?"_cpv;

// The process's peak resident memory in KB (VmHWM), or 0 where the system does not tell.
long PeakResidentKilobytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long peak = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld", &peak) == 1)
            break;
    std::fclose(status);
    return peak;
}

// The start-up benchmark times a whole process from its start to the first painted list: with
// ORMILAN_EXIT_AT_FIRST_PAINT set, the window paints at once after the region load, says how many
// organisations it listed and its peak memory, and the process ends there.
void ExitOnceListPainted(TfmMain* window)
{
    window->Repaint();
    std::printf("painted %u peak_kb %ld\n", OrgList() != nullptr ? OrgList()->GetCount() : 0u,
                PeakResidentKilobytes());
    std::fflush(stdout);
    std::_Exit(0);
}
} // namespace

TfmMain* fmMain() { return gMainWindow; }

TfmMain::TfmMain(TComponent* owner) : TdxRibbonForm(owner)
{
    gMainWindow = this;
}

TfmMain::~TfmMain()
{
    if (gMainWindow == this)
        gMainWindow = nullptr;
    // FormDestroy normally frees both lists; a window whose description failed to read never ran it.
    if (InfoPageOrgCodes() == FInfoPageCodes)
        SetInfoPageOrgCodes(nullptr);
    delete FInfoPageCodes;
    delete PickerSettlementCodes;
}

// --- Creation --------------------------------------------------------------------------------

void TfmMain::FormCreate(TObject*)
{
    FStartupDone = false;
    SetEnabled(false);
    FillMainWindowImages(this);
    Application()->SetTitle("CD Ормилан. 2010"_cp);
    SetMainImageList(Part<TCustomImageList>("cxSmallImages"));
    PickerSettlementCodes = new TIntegerList;
    FInfoPageCodes = new TIntegerList;
    SetInfoPageOrgCodes(FInfoPageCodes);
    Part<TRxDrawGrid>("dgRubrics")->SetDoubleBuffered(true);
    WireFavouritesPage();
    WireRowsIndicator();
    WireSearchLists();
    AlignUnpublishedControls();
    WirePaneLayout();
    ConnectCardWindow();

    if (const std::optional<AnsiString> scheme = ReadStoredColorScheme()) {
        FColorSchemeName = *scheme;
        ApplyColorScheme(*scheme);
        PressColorButton(*scheme);
    }

    const AnsiString aboutPage = ProgramDataFolder() + "about/index.html";
    if (FileExists(aboutPage)) {
        // The folder is absolute, so its own leading '/' completes the file URL's three.
        Part<TWebBrowser>("wbAbout")->Navigate("file://" + aboutPage);
        Part<TdxBarButton>("bbAboutHowToUse")->SetDown(true);
    }

    SelectFirstQuickSearchType(this);
    if (OrgList() != nullptr)
        OrgList()->SetSortKind(1);
    // The button says what the list shows from the first press on.
    Part<TdxBarButton>("bbListPostCodeVisible")->SetDown(GetShowPostalIndex());
    SizeGridsFromStore();
    Part<TdxBarItem>("lOrgCount")->SetCaption(AnsiString(kNoRegion));
    SelectGridCell(Part<TRxDrawGrid>("dgOrgList"), 1, 1);

    ReleaseSplashWindow();
    PostMessage(GetHandle(), WM_USER + 1, 0, 0);
}

void TfmMain::FormShow(TObject*) {}

namespace
{
// The grids' starting column widths. The grid class publishes no column widths, so the window
// gives them here, once, before anything is shown.
struct GridColumns
{
    const char* Grid;
    int Count;
    Integer Widths[3];
};
constexpr GridColumns kGridColumns[] = {{"dgOrgList", 2, {16, 470}},
                                        {"dgRubrics", 2, {18, 296}},
                                        {"dgHistory", 3, {105, 298, 74}},
                                        {"dgSelections", 3, {108, 313, 56}}};
} // namespace

void TfmMain::AlignUnpublishedControls()
{
    // The map view and the browser publish no alignment, so their place in their pages
    // is given here, as the description would give it.
    Part<TControl>("msMap")->SetAlign(alClient);
    Part<TControl>("wbAbout")->SetAlign(alClient);
}

void TfmMain::SizeGridsFromStore()
{
    for (const GridColumns& columns : kGridColumns) {
        auto* grid = Part<TRxDrawGrid>(columns.Grid);
        for (int col = 0; col < columns.Count; ++col)
            grid->SetColWidths(col, columns.Widths[col]);
    }
    SetGridRows(Part<TRxDrawGrid>("dgOrgList"), OrgList() != nullptr ? OrgList()->GetCount() : 0);
    SetGridRows(Part<TRxDrawGrid>("dgRubrics"), RubricRowCount());
}

// --- Start-up --------------------------------------------------------------------------------

void TfmMain::WMUser1(TMessage&)
{
    if (FStartupDone)
        return;
    FStartupDone = true;
    // Whatever happens below, the window must not stay disabled.
    struct EnableOnExit
    {
        TfmMain* Window;
        ~EnableOnExit() { Window->SetEnabled(true); }
    } enableOnExit{this};

    ReadStartupSettings(FSettings);
    Integer code = FSettings.RegionCode;
    AnsiString name = FSettings.RegionName;
    bool askedAgain = false;
    while (true) {
        if (!FSettings.SkipRegionDialog || askedAgain) {
            bool skip = FSettings.SkipRegionDialog;
            const bool picked = SelectRegion(code, name, FColorSchemeName, skip);
            if (picked) {
                FSettings.SkipRegionDialog = skip;
                FSettings.RegionCode = code;
                FSettings.RegionName = name;
            }
            WriteStartupSettings(FSettings);
            if (!picked && askedAgain)
                break;
        }
        if (SwitchRegion(code, name))
            break;
        // The chosen region has no data here: ask again, once per failure, until the user gives up.
        askedAgain = true;
    }
    SetEnabled(true);
    // Shown disabled, the window could take no activation, and the region dialog hands it back
    // on closing only to the window that held it when the dialog opened: nothing. Left so, the
    // program would have no active window and its caption would stay drawn inactive.
    if (GetActiveWindow() == nullptr)
        SetActiveWindow(GetHandle());
    UpdateOrgListRowHeights();
    AttachMapAtStartup(code);
    if (std::getenv("ORMILAN_EXIT_AT_FIRST_PAINT") != nullptr)
        ExitOnceListPainted(this);
}

void TfmMain::AttachMapAtStartup(Integer code)
{
    auto* surface = Part<ThsMapSurface>("msMap");
    ThsMap* map = RegionMap();
    if (map == nullptr || !IsDataLoaded()) {
        surface->SetMap(nullptr);
        return;
    }
    surface->SetMap(map);
    UpdateMiniMapFrame();
    Part<ThsPaintBox>("pbMiniMap")->Invalidate();
    if (code == 78)
        surface->ScaleMap(TFloatPoint{111000, 96000}, 0, 5.0f);
    else if (code == 29)
        surface->ScaleMap(TFloatPoint{4490115, 11630730}, 0, 5.0f);
}

void TfmMain::SplashOnClose(TObject*)
{
    PostMessage(GetHandle(), WM_USER + 1, 0, 0);
}

// --- Shutdown --------------------------------------------------------------------------------

void TfmMain::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = Application()->MessageBox(AnsiString(kExitQuestion), AnsiString(kExitCaption),
                                         MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (!canClose)
        return;
    // Saving here, while the window can still stay open, lets the user keep it when a save fails.
    FUserDataSavedOnClose = SaveUserData();
    if (!FUserDataSavedOnClose)
        canClose = Application()->MessageBox(AnsiString(kCloseAnyway), AnsiString(kExitCaption),
                                             MB_YESNO | MB_ICONWARNING) == IDYES;
    FUserDataSavedOnClose = canClose;
}

void TfmMain::FormDestroy(TObject*)
{
    if (!FUserDataSavedOnClose)
        SaveUserData();
    if (InfoPageOrgCodes() == FInfoPageCodes)
        SetInfoPageOrgCodes(nullptr);
    delete FInfoPageCodes;
    FInfoPageCodes = nullptr;
    delete PickerSettlementCodes;
    PickerSettlementCodes = nullptr;
    if (MainImageList() == dynamic_cast<TCustomImageList*>(FindComponent("cxSmallImages")))
        SetMainImageList(nullptr);
    if (auto* surface = dynamic_cast<ThsMapSurface*>(FindComponent("msMap")))
        surface->SetMap(nullptr);
}

// --- Other commands of the window --------------------------------------------------------------

void TfmMain::dxBarButton2Click(TObject*) { Close(); }

void TfmMain::bbDataUpdateClick(TObject*)
{
    ActivateTab("rtAbout");
    // A click in code runs the handler only: the group's down button must move as a user's would.
    auto* version = Part<TdxBarButton>("bbAboutVersion");
    version->SetDown(true);
    version->Click();
}

void TfmMain::StatusBarDblClick(TObject*) {}

template <>
void ClassDescription<TfmMain>::Describe(TClassTables& t)
{
    DescribeMainWindowMethods(t);
    t.Message(WM_USER + 1, &TfmMain::WMUser1);
    t.Message(kReenterSearchFieldMessage, &TfmMain::WMReenterSearchField);
    t.Message(kKeysAfterSearchMessage, &TfmMain::WMKeysAfterSearch);
}
IMPLEMENT_CLASS(TfmMain)
