#include "app/main_window.h"

#include "app/card_window.h"
#include "app/found_list_columns.h"
#include "app/main_window_parts.h"
#include "app/org_list_painter.h"
#include "app/picker_support.h"
#include "app/search_list_sort.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/pagecontrol/page_control.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "platform/forms/image_list.h"
#include "platform/forms/screen.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/int_text.h"
#include "utilctl/rx_draw_grid.h"

#include <vector>

// The found list, its commands and the search history's grid.

namespace
{
// The table view's number column, and what it leaves the name and address columns.
constexpr Integer kFoundTableNumberWidth = 100;

bool FoundOrganisationsShown()
{
    return OrgList() != nullptr && OrgList()->GetOrgCount() > 0;
}

Integer FoundOrganisationCount()
{
    return OrgList() != nullptr ? OrgList()->GetOrgCount() : 0;
}

// The found list's widths the window sets itself, one column after another: the grid raises its
// column-sized handler at each, which must neither stretch the last column over the ones still to
// come nor take the widths for the user's.
class FittingFoundTable
{
public:
    explicit FittingFoundTable(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
    ~FittingFoundTable() { FFlag = FWas; }
    FittingFoundTable(const FittingFoundTable&) = delete;
    FittingFoundTable& operator=(const FittingFoundTable&) = delete;

private:
    bool& FFlag;
    bool FWas;
};

// Hides the map's search area while the card window shows its own map, and shows it again
// however the card window ends.
class SearchAreaHidden
{
public:
    SearchAreaHidden()
    {
        if (RegionMap() != nullptr)
            FLayer = RegionMap()->GetLayerById(kSearchAreaLayerId);
        if (FLayer != nullptr)
            FLayer->SetFlag(kLayerVisible, false);
    }
    ~SearchAreaHidden()
    {
        if (FLayer == nullptr || RegionMap() == nullptr || RegionMap()->GetLayerById(kSearchAreaLayerId) != FLayer)
            return;
        FLayer->SetFlag(kLayerVisible, true);
        // The card's map redrew the map's views without the area: they show it again now, not
        // with their next change.
        RegionMap()->Changed();
    }
    SearchAreaHidden(const SearchAreaHidden&) = delete;
    SearchAreaHidden& operator=(const SearchAreaHidden&) = delete;

private:
    ThsMapCustomLayer* FLayer = nullptr;
};
} // namespace

// --- What the found list draws from --------------------------------------------------------------

OrgListPainter TfmMain::FoundListPainter() const
{
    OrgListSources sources;
    sources.Orgs = OrgList();
    sources.Comms = CommList();
    sources.Pictures = ImgCache();
    sources.Rubrics = RubricList();
    sources.InfoPageCodes = InfoPageCodes();
    sources.SortImages = Part<TCustomImageList>("ilSortModes");
    sources.SmallImages = Part<TCustomImageList>("cxSmallImages");
    OrgListPainter painter(sources);
    painter.SetView(Part<TRxDrawGrid>("dgOrgList")->GetColCount() == 4 ? OrgListView::Table : OrgListView::Cards);
    return painter;
}

void TfmMain::UpdateOrgListRowHeights()
{
    FoundListPainter().UpdateRowHeights(Part<TRxDrawGrid>("dgOrgList"));
    FollowRowsIndicator();
}

void TfmMain::UpdateFoundListCommands()
{
    const bool any = FoundOrganisationsShown();
    for (const char* name : {"bbListOpenCard", "bbListAddToFavorites", "bbListRemoveFromFavorites"})
        Part<TdxBarItem>(name)->SetEnabled(any);
}

void TfmMain::ShowFoundList()
{
    auto* grid = Part<TRxDrawGrid>("dgOrgList");
    SetGridRows(grid, FoundOrganisationCount());
    StretchFoundListNameColumn();
    UpdateOrgListRowHeights();
    grid->Invalidate();
    SelectGridCell(grid, 1, 1);
    UpdateFoundListCommands();
}

void TfmMain::ShowHistoryTop()
{
    auto* grid = Part<TRxDrawGrid>("dgHistory");
    SetGridRows(grid, SearchHistory() != nullptr ? SearchHistory()->GetCount() : 0);
    SelectGridCell(grid, grid->GetCol(), 1);
    grid->Invalidate();
    // A page not shown yet has no width of its own to stretch to: the column keeps its width.
    if (grid->Showing())
        StretchGridColumn(grid, 1);
}

// --- Drawing -------------------------------------------------------------------------------------

void TfmMain::dgOrgListDrawCell(TObject*, Integer col, Integer row, TRect rect, TGridDrawState state)
{
    FoundListPainter().DrawCell(Part<TRxDrawGrid>("dgOrgList")->GetCanvas(), col, row, rect, state);
}

void TfmMain::dgHistoryDrawCell(TObject*, Integer col, Integer row, TRect rect, TGridDrawState state)
{
    auto* grid = Part<TRxDrawGrid>("dgHistory");
    if (row == 0) {
        static constexpr std::string_view kHeaders[] = {"Время"_cpv, "Условия"_cpv, "Кол-во"_cpv};
        if (col >= 0 && col < 3)
            grid->DrawCellText(rect, AnsiString(kHeaders[col]), col == 2 ? 2 : 0);
        return;
    }
    TOrgListHistory* history = SearchHistory();
    if (history == nullptr || row > history->GetCount()) {
        DrawEmptyPickerCell(grid, rect);
        return;
    }
    const TOrgHistoryItem& entry = history->Item(row - 1);
    const AnsiString text = col == 0   ? DateTimeToStr(entry.Time)
                            : col == 1 ? entry.Text
                                       : IntToStr(Integer(entry.Orgs.size()));
    DrawPickerCell(grid, rect, state, text, col == 2 ? 2 : 0);
}

// --- Selecting, opening, the mouse ---------------------------------------------------------------

void TfmMain::dgOrgListSelectCell(TObject*, Integer col, Integer row, bool& canSelect)
{
    canSelect = FoundOrganisationsShown() && col >= 1 && row >= 1;
    // The grid scrolls the new row into sight by the heights it knows: rows it has not shown yet
    // would count at the default height and push the row out of sight once drawn at their own.
    if (canSelect)
        FoundListPainter().MeasureRowsEndingAt(Part<TRxDrawGrid>("dgOrgList"), row);
}

void TfmMain::dgOrgListMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    // The grid chooses the row of a left press itself and may have scrolled a half-shown row into
    // sight since: the point now lies over another row, which must not be chosen (a double click
    // would open that one's card). Other buttons choose nothing and scroll nothing.
    if (!FoundOrganisationsShown() || button == mbLeft)
        return;
    auto* grid = Part<TRxDrawGrid>("dgOrgList");
    const TGridCoord cell = grid->MouseCoord(x, y);
    if (cell.Y < 1)
        return;
    grid->SetRow(std::min(cell.Y, FoundOrganisationCount()));
}

void TfmMain::dgOrgListMouseUp(TObject*, TMouseButton button, TShiftState, int, int)
{
    if (button == mbRight)
        Part<TdxBarPopupMenu>("pmOrgList")->PopupAtCursor();
}

void TfmMain::dgOrgListContextPopup(TObject*, TPoint mousePos, bool& handled)
{
    // A right click has its menu from the button's release; the keyboard's request (Shift+F10,
    // the menu key) comes without a point and opens it under the current row, where the user looks.
    if (mousePos.X != -1 || mousePos.Y != -1)
        return;
    handled = true;
    auto* grid = Part<TRxDrawGrid>("dgOrgList");
    const TRect client = grid->GetClientRect();
    TPoint at{client.Left, client.Top};
    if (grid->GetRow() >= grid->GetTopRow() && grid->GetRow() < grid->GetTopRow() + grid->GetVisibleRowCount()) {
        const TRect cell = grid->CellRect(1, grid->GetRow());
        at = {cell.Left, std::min(cell.Bottom, client.Bottom)};
    }
    const TPoint screen = grid->ClientToScreen(at);
    Part<TdxBarPopupMenu>("pmOrgList")->Popup(screen.X, screen.Y);
}

void TfmMain::dgOrgListDblClick(TObject*)
{
    bbListOpenCardClick(nullptr);
}

void TfmMain::bbListOpenCardClick(TObject*)
{
    auto* grid = Part<TRxDrawGrid>("dgOrgList");
    // With no organisation shown the single row says so; there is nothing to open.
    if (!FoundOrganisationsShown() || grid->GetRow() < 1 || grid->GetRow() > FoundOrganisationCount())
        return;
    {
        SearchAreaHidden areaHidden;
        ShowOrgCard(grid->GetRow() - 1);
    }
    // The card can add favourites sections.
    SetGridRows(Part<TRxDrawGrid>("dgSelections"), Favourites() != nullptr ? Favourites()->GetCount() : 0);
}

void TfmMain::bbListSendEMailClick(TObject*)
{
    // The command is offered in the menu, but where its mail should go is not settled: it does nothing.
}

// --- Views and sorting ---------------------------------------------------------------------------

void TfmMain::bbListViewClick(TObject*)
{
    auto* grid = Part<TRxDrawGrid>("dgOrgList");
    const Integer iconWidth = grid->GetColWidths(0);
    const FittingFoundTable fitting(FFittingFoundTable);
    if (Part<TdxBarButton>("bbListViewGrid")->GetDown()) {
        grid->SetColCount(4);
        // The grid's lines take their pixels too; without them the numbers' right edge is cut off.
        const Integer lines = grid->GetGridLineWidth() * grid->GetColCount();
        const Integer half =
            std::max<Integer>(0, (grid->GetClientWidth() - iconWidth - kFoundTableNumberWidth - lines) / 2);
        grid->SetColWidths(1, half);
        grid->SetColWidths(2, half);
        grid->SetColWidths(3, kFoundTableNumberWidth);
        RememberFoundTableWidths();
    } else {
        grid->SetColCount(2);
        grid->SetColWidths(1, std::max<Integer>(0, grid->GetClientWidth() - iconWidth));
    }
    UpdateOrgListRowHeights();
    grid->Invalidate();
}

void TfmMain::SortFoundList(Byte kind)
{
    if (OrgList() == nullptr || kind == 0)
        return;
    auto* grid = Part<TRxDrawGrid>("dgOrgList");
    const Integer row = SortOrgListKeepingRow(*OrgList(), kind, FoundOrganisationsShown() ? grid->GetRow() : 0);
    SelectGridCell(grid, std::max<Integer>(grid->GetCol(), 1), row);
    ShowFoundListSortKind();
    UpdateOrgListRowHeights();
    dgGridTopLeftChanged(grid);
    grid->Invalidate();
}

void TfmMain::ShowFoundListSortKind()
{
    if (OrgList() != nullptr)
        Part<TdxBarButton>(OrgSortButtonOfKind(OrgList()->GetSortKind()))->SetDown(true);
}

void TfmMain::bbListSortByNameDescClick(TObject* sender)
{
    if (auto* button = dynamic_cast<TComponent*>(sender))
        SortFoundList(OrgSortKindOfTag(button->Tag()));
}

void TfmMain::dgOrgListCheckButton(TObject*, Integer col, Integer, bool& enabled)
{
    const Byte kind = OrgHeaderSortKind(col, OrgList() != nullptr ? OrgList()->GetSortKind() : 1);
    // The table's name and address headers are the buttons; card view has no address header.
    enabled = kind != 0 && col < Part<TRxDrawGrid>("dgOrgList")->GetColCount();
    if (enabled)
        SortFoundList(kind);
}

void TfmMain::bbListPostCodeVisibleClick(TObject*)
{
    SetShowPostalIndex(Part<TdxBarButton>("bbListPostCodeVisible")->GetDown());
    UpdateOrgListRowHeights();
    Part<TRxDrawGrid>("dgOrgList")->Invalidate();
}

void TfmMain::StretchFoundListNameColumn()
{
    auto* list = Part<TRxDrawGrid>("dgOrgList");
    std::vector<Integer> before, after;
    ReadColumnWidths(list, before);
    {
        const FittingFoundTable fitting(FFittingFoundTable);
        if (list->GetColCount() == 4) {
            if (FFoundAddressWidth <= 0)
                RememberFoundTableWidths();
            list->SetColWidths(3, FFoundNumberWidth);
            // The room the name and address columns share: all the name column gets with no address.
            list->SetColWidths(2, 0);
            StretchGridColumn(list, 1);
            list->SetColWidths(2, FoundTableAddressWidth(list->GetColWidths(1), FFoundAddressWidth));
        }
        StretchGridColumn(list, 1);
    }
    // Rows are as high as their texts wrap in the columns' widths.
    ReadColumnWidths(list, after);
    if (after != before)
        UpdateOrgListRowHeights();
}

void TfmMain::RememberFoundTableWidths()
{
    auto* list = Part<TRxDrawGrid>("dgOrgList");
    FFoundAddressWidth = list->GetColWidths(2);
    FFoundNumberWidth = list->GetColWidths(3);
}

void TfmMain::tsListResize(TObject*)
{
    StretchFoundListNameColumn();
    UpdateOrgListRowHeights();
}

// --- The history ---------------------------------------------------------------------------------

void TfmMain::dgHistoryDblClick(TObject*)
{
    if (SearchHistory() == nullptr || SearchHistory()->GetCount() == 0)
        return;
    TScreenCursorScope hourglass;
    struct ListPageOnExit
    {
        TfmMain* Window;
        ~ListPageOnExit()
        {
            Window->Part<TcxPageControl>("pcResults")->SetActivePage(Window->Part<TcxTabSheet>("tsList"));
            Window->StretchFoundListNameColumn();
        }
    } listPage{this};
    ShowSearchResult(FRoad.RunHistoryEntry(Part<TRxDrawGrid>("dgHistory")->GetRow() - 1));
}
