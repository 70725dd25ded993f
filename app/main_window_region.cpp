#include "app/main_window.h"

#include "app/main_window_parts.h"
#include "app/region_dialog.h"
#include "app/region_load_status.h"
#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/status_bar.h"
#include "directory/directory_messages.h"
#include "directory/img_cache.h"
#include "directory/integer_list.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "map/map_surface.h"
#include "map/mini_map.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "platform/forms/timer.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/find_files.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/string_list.h"
#include "utilctl/rx_draw_grid.h"

#include <string>

namespace
{
constexpr Integer kLeftBannerKind = 3;
constexpr Integer kRightBannerKind = 6;
constexpr Integer kBottomBannerKind = 7;
constexpr int kSideBannerPlaces = 5;

constexpr auto kCaptionPrefix = "CD Ормилан. 2010 - "_cpv;
constexpr auto kNoRegionData = "Нет данных региона «%s» (папка %s). Выберите другой регион."_cpv;

AnsiString RegionFolderArgument(Integer code) { return "base\\" + std::to_string(code) + "\\"; }

// Fills an image with the n-th picture of a kind: a copy of the picture, the record's hint and
// its code in the Tag.
void FillBanner(TImage* image, Integer n, Integer kind)
{
    TImgCache* cache = ImgCache();
    TPayedRecord record;
    cache->GetIndexRecordByNumber(n, kind, record);
    image->GetPicture()->Assign(cache->GetImageByNumber(n, kind));
    image->SetHint(AnsiString(record.Hint()));
    image->SetTag(record.Code());
}

void FillLookupStrings(TcxBarEditItem* item, TLookupList* list)
{
    TStrings* strings = static_cast<TcxComboBoxProperties*>(item->GetProperties())->GetItems();
    strings->Clear();
    strings->Add("");
    if (list == nullptr)
        return;
    const Cardinal count = list->TLinearStorage::GetCount();
    for (Cardinal i = 0; i < count; ++i)
        strings->Add(AnsiString(list->NameAt(i)));
}
} // namespace

bool TfmMain::SwitchRegion(Integer code, const AnsiString& name)
{
    // A region whose folder is not here would fail file by file; one message says it, and the
    // region loaded so far stays with its history, favourites and notes.
    const AnsiString folder = ProgramDataFolder() + "base/" + std::to_string(code) + "/";
    if (code < 0 || !DirectoryExists(folder)) {
        ShowDirectoryError(Format(kNoRegionData, {name, folder}));
        return false;
    }

    SaveUserData();
    Part<ThsMapSurface>("msMap")->SetMap(nullptr);
    MapLaidOut = false;

    if (SearchHistory() != nullptr)
        SearchHistory()->Clear();
    if (OrgList() != nullptr)
        OrgList()->ClearSubset();
    Part<TdxBarItem>("bbSearchClear")->Click();
    SetSearchDescription("");
    FRoad.Reset();
    SelectGridCell(Part<TRxDrawGrid>("dgRubrics"), 0, 1);

    FreeCommonData();
    CreateCommonData();
    // The lists show empty while the region loads: the window paints meanwhile.
    SetGridRows(Part<TRxDrawGrid>("dgOrgList"), 0);
    SetGridRows(Part<TRxDrawGrid>("dgRubrics"), 0);
    RegionLoadStatus status(Part<TdxCustomStatusBar>("StatusBar"));
    LoadRegionData(RegionFolderArgument(code), [&status](int percent) { status.ShowPercent(percent); });
    status.ShowPreparing();

    SelectFirstQuickSearchType(this);
    OrgList()->SetSortKind(1);
    ShowFoundListSortKind();
    SetGridRows(Part<TRxDrawGrid>("dgOrgList"), OrgList()->GetCount());
    // Selected once there are organisations: the list refuses a cell while it is empty, which
    // would leave the current column on the icons and every later row change refused.
    SelectGridCell(Part<TRxDrawGrid>("dgOrgList"), 1, 1);
    UpdateFoundListCommands();
    SetGridRows(Part<TRxDrawGrid>("dgRubrics"), RubricRowCount());
    Part<TdxBarItem>("lOrgCount")->SetCaption(std::to_string(OrgList()->GetCount()));
    FavouriteSectionsChanged();
    ScanInfoPages();
    status.Clear();

    ShowRegionMapParts(RegionMap() != nullptr, code);
    ResetMapStateOfNewMap();

    FillLookupStrings(Part<TcxBarEditItem>("bcSearchDistrict"), DistrictList());
    FillLookupStrings(Part<TcxBarEditItem>("bcSearchMetroSt"), MetroStList());

    FillBanners();
    const bool anyPanel = Part<TControl>("pLeftAd")->GetVisible() || Part<TControl>("pRightAd")->GetVisible() ||
                          Part<TControl>("pBottomAd")->GetVisible();
    Part<TdxBar>("barAd")->SetVisible(anyPanel);
    Part<TdxBarButton>("bbAdHide")->SetDown(false);

    UpdateOrgListRowHeights();
    // The new rubric list shows every row, keyword rows included, while the rubricator's check
    // box, kept across the switch, may say they are hidden: the list follows the box again.
    beRubricFilterChange(nullptr);
    auto* rubrics = Part<TRxDrawGrid>("dgRubrics");
    rubrics->SetColWidths(1, std::max(0, rubrics->GetClientWidth() - rubrics->GetColWidths(0) - 1));
    UpdateRubricRowHeights();
    rubrics->Invalidate();

    if (SearchHistory() != nullptr)
        SearchHistory()->Clear();
    // The grid drops the old region's rows with its entries: a search that finds nothing shows the
    // history page before any entry sets them again.
    SetGridRows(Part<TRxDrawGrid>("dgHistory"), 0);
    // The page control keeps a page whose tab it hides: the history page shown at the switch
    // would stay in front with no tab, an empty table where the region's organisations belong.
    if (Part<TcxPageControl>("pcResults")->GetActivePage() == Part<TcxTabSheet>("tsHistory"))
        ShowFoundListPage();
    Part<TcxTabSheet>("tsHistory")->SetTabVisible(false);
    ActivateTab("rtCatalog");
    SetCaption(AnsiString(kCaptionPrefix) + name);
    TellPictureFailure();
    KeysToSearchFieldWhenActive();
    return true;
}

void TfmMain::ShowRegionMapParts(bool hasMap, Integer code)
{
    auto* surface = Part<ThsMapSurface>("msMap");
    auto* mapSheet = Part<TcxTabSheet>("tsMap");
    mapSheet->SetTabVisible(hasMap);
    // The sheet shows only as the active page: shown behind the active one, it would keep its view
    // drawing the map, unseen, on every change.
    mapSheet->SetVisible(hasMap && Part<TcxPageControl>("pcCondition")->GetActivePage() == mapSheet);
    Part<TdxRibbonTab>("rtMap")->SetVisible(hasMap);
    for (const char* item : {"bbSearchUseRegion", "bbListShowAllOnMap", "bbListShowOnMap"})
        Part<TdxBarItem>(item)->SetVisible(hasMap ? ivAlways : ivNever);
    if (!hasMap)
        return;
    // A view draws the whole map when given one, and again when told to show all of it: the
    // first drawing is never seen, so the map is given while the view draws nothing.
    const bool enabled = surface->GetEnabled();
    surface->SetEnabled(false);
    surface->SetMap(RegionMap());
    surface->SetEnabled(enabled);
    ThsPenData pen = surface->GetPen();
    pen.Color = 0;
    surface->SetPen(pen);
    surface->ShowAllMap();
    // The view the new map was first given was never shown: "Вернуться" has nothing to go back to.
    surface->ClearHistory();
    auto* miniMapButton = Part<TdxBarButton>("bbMapToggleMinimap");
    miniMapButton->SetEnabled(code == 78);
    if (code != 78) {
        miniMapButton->SetDown(false);
        Part<TControl>("pbMiniMap")->SetVisible(false);
    }
}

void TfmMain::FillBanners()
{
    TImgCache* cache = ImgCache();
    const Integer bottomCount = cache != nullptr ? cache->CountOfKind(kBottomBannerKind) : 0;
    // The panel shows only with a banner that can be read.
    const Integer first = NextShownBottomBanner(0);
    auto* bottomPanel = Part<TPanel>("pBottomAd");
    bottomPanel->SetVisible(first >= 0);
    if (first >= 0) {
        Part<TTimer>("tmBannerRotator")->SetEnabled(bottomCount >= 2);
        ShowBottomBanner(first);
    }
    FillSideBanners("pLeftAd", "bnrLeft", kLeftBannerKind);
    FillSideBanners("pRightAd", "bnrRight", kRightBannerKind);
}

void TfmMain::FillSideBanners(const char* panelName, const char* imagePrefix, Integer kind)
{
    TImgCache* cache = ImgCache();
    const Integer count = cache != nullptr ? cache->CountOfKind(kind) : 0;
    auto* panel = Part<TPanel>(panelName);
    panel->SetVisible(count > 0);
    if (count == 0)
        return;
    for (int place = 0; place < kSideBannerPlaces; ++place) {
        const std::string name = imagePrefix + std::to_string(place + 1);
        auto* image = Part<TImage>(name.c_str());
        const bool shown = place == 0 || place < count;
        if (place > 0)
            image->SetVisible(shown);
        if (shown)
            FillBanner(image, place, kind);
    }
}

void TfmMain::ScanInfoPages()
{
    TIntegerList* codes = InfoPageCodes();
    if (codes == nullptr)
        return;
    codes->Clear();
    TSearchRec rec;
    if (FindFirst(RegionFolder() + "html/*", faDirectory, rec) != 0)
        return;
    do {
        // Only folders hold pages; a plain file of the same name is no information page.
        if ((rec.Attr & faDirectory) == 0)
            continue;
        const Integer number = StrToIntDef(rec.Name, -1);
        if (number >= 0 && !codes->Contains(number))
            codes->Add(number);
    } while (FindNext(rec) == 0);
    FindClose(rec);
}

void TfmMain::bbRegionSelectClick(TObject*)
{
    Integer code = 0;
    AnsiString name;
    bool setDefault = FSettings.SkipRegionDialog;
    if (!SelectRegion(code, name, FColorSchemeName, setDefault))
        return;
    // Stored only once the region is here: a region that cannot load must not greet the next
    // start with the same error instead of the region that works.
    if (!SwitchRegion(code, name))
        return;
    FSettings.SkipRegionDialog = setDefault;
    FSettings.RegionCode = code;
    FSettings.RegionName = name;
    WriteStartupSettings(FSettings);
}
