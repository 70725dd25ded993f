#include "app/main_window.h"

#include "app/search_incremental.h"
#include "app/search_rows_indicator.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/timer.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "utilctl/rx_draw_grid.h"

// The keys the grids share, their incremental search, the indicator of the rows in view while a
// grid scrolls and the stretching of a grid's last column.

namespace
{
// A timer that fires a full interval after now.
void RestartListsTimer(TTimer* timer)
{
    timer->SetEnabled(false);
    timer->SetEnabled(true);
}

// Where the control's top left corner lies in the client area of another control's parent.
TPoint GridCornerIn(TControl* grid, TControl* floating)
{
    const TPoint screen = grid->GetParent()->ClientToScreen(TPoint{grid->GetLeft(), grid->GetTop()});
    return floating->GetParent()->ScreenToClient(screen);
}
} // namespace

void TfmMain::dgGridKeyDown(TObject* sender, Word& key, TShiftState)
{
    auto* grid = dynamic_cast<TRxDrawGrid*>(sender);
    if (grid == nullptr)
        return;
    switch (key) {
    case VK_HOME:
        SelectGridCell(grid, grid->GetCol(), 1);
        break;
    case VK_END:
        SelectGridCell(grid, grid->GetCol(), grid->GetRowCount() - 1);
        break;
    case VK_RETURN:
        if (grid == Part<TRxDrawGrid>("dgOrgList"))
            dgOrgListDblClick(grid);
        else if (grid == Part<TRxDrawGrid>("dgRubrics"))
            dgRubricsDblClick(grid);
        else if (grid == Part<TRxDrawGrid>("dgHistory"))
            dgHistoryDblClick(grid);
        else if (grid == Part<TRxDrawGrid>("dgSelections"))
            dgSelectionsDblClick(grid);
        break;
    case VK_SPACE:
        if (grid != Part<TRxDrawGrid>("dgRubrics") || Part<TPanel>("pnIncSearch")->GetVisible() ||
            grid->GetRow() < 1 || grid->GetRow() > RubricRowCount())
            return;
        ToggleRubricTick(grid->GetRow());
        break;
    default:
        return;
    }
    key = 0;
}

IncrementalSearch::FindRow TfmMain::IncrementalSearchRows(TRxDrawGrid* grid, Integer& itemCount) const
{
    itemCount = 0;
    if (grid == Part<TRxDrawGrid>("dgRubrics") && RubricList() != nullptr) {
        itemCount = RubricList()->GetCount();
        return RubricSearch(RubricList());
    }
    if (grid == Part<TRxDrawGrid>("dgOrgList") && OrgList() != nullptr) {
        itemCount = OrgList()->GetOrgCount();
        return OrgListSearch(OrgList(), grid->GetCol());
    }
    return {};
}

void TfmMain::dgGridKeyPress(TObject* sender, char& key)
{
    auto* grid = dynamic_cast<TRxDrawGrid*>(sender);
    auto* panel = Part<TPanel>("pnIncSearch");
    if (grid == nullptr || !IncrementalSearch::TakesChar(key, panel->GetVisible()))
        return;
    const TPoint corner = GridCornerIn(grid, panel);
    panel->SetBounds(corner.X, corner.Y, panel->GetWidth(), panel->GetHeight());
    panel->BringToFront();
    panel->Show();
    RestartListsTimer(Part<TTimer>("tmIncSearch"));

    Integer itemCount = 0;
    const IncrementalSearch::FindRow findRow = IncrementalSearchRows(grid, itemCount);
    if (findRow) {
        const Integer found = FIncrementalSearch.Type(key, grid->GetRow(), itemCount, findRow);
        if (found > 0)
            SelectGridCell(grid, grid->GetCol(), found);
    }
    panel->SetCaption(FIncrementalSearch.Text());
    key = 0;
}

void TfmMain::EndIncrementalSearchText()
{
    FIncrementalSearch.Clear();
    Part<TPanel>("pnIncSearch")->SetCaption(AnsiString());
}

void TfmMain::tmIncSearchTimer(TObject*)
{
    Part<TTimer>("tmIncSearch")->SetEnabled(false);
    Part<TPanel>("pnIncSearch")->Hide();
    EndIncrementalSearchText();
}

void TfmMain::dgGridTopLeftChanged(TObject* sender)
{
    auto* grid = dynamic_cast<TRxDrawGrid*>(sender);
    if (grid == nullptr)
        return;
    if (grid == Part<TRxDrawGrid>("dgOrgList"))
        UpdateOrgListRowHeights();
    // A grid out of sight (its page not shown) has no rows in view to tell of.
    if (!grid->Showing())
        return;
    FRowsIndicatorGrid = grid;
    PlaceRowsIndicator();
    auto* panel = Part<TPanel>("pnLineScrollInfo");
    panel->Show();
    panel->Repaint();
    RestartListsTimer(Part<TTimer>("tmLineScrollInfo"));
}

// The indicator lives in its grid's parent, so it moves and hides with the grid's page and never
// shows where a moved grid used to be.
void TfmMain::PlaceRowsIndicator()
{
    TRxDrawGrid* grid = FRowsIndicatorGrid;
    auto* panel = Part<TPanel>("pnLineScrollInfo");
    if (panel->GetParent() != grid->GetParent())
        panel->SetParent(grid->GetParent());
    const AnsiString text = VisibleRowsText(grid->GetTopRow(), grid->GetVisibleRowCount(), grid->GetRowCount() - 1);
    const TPoint corner = GridCornerIn(grid, panel);
    RowsIndicatorGrid place;
    place.Bounds = TRect{corner.X, corner.Y, corner.X + grid->GetWidth(), corner.Y + grid->GetHeight()};
    place.ClientWidth = grid->GetClientWidth();
    place.ClientHeight = grid->GetClientHeight();
    place.HeaderHeight = grid->GetRowHeights(0);
    place.ScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    panel->SetCaption(text);
    panel->SetBoundsRect(RowsIndicatorBounds(place, Part<TRxDrawGrid>("dgOrgList")->GetCanvas()->TextWidth(text)));
    panel->BringToFront();
}

// A grid resized, or its rows grown or shrunk, shows other rows: the indicator, while it shows,
// follows with them, its time running on. The found list's client also narrows and widens as its
// vertical scroll bar comes and goes with the rows (a region switch, a search): its columns are
// fitted to the client again, so that the last one never runs under the bar. Row heights measured
// at the new widths may bring the bar back or take it away: the fitting repeats while the client
// changes (a few times at most, as rows on the edge could switch the bar on and off for ever) and
// ends with the columns fitted to the client as it is.
void TfmMain::FollowRowsIndicator(TObject* sender)
{
    if (ComponentState().Contains(csDestroying))
        return;
    static bool fitting = false;
    if (auto* list = Part<TRxDrawGrid>("dgOrgList"); sender == list && !fitting) {
        struct Fitting
        {
            Fitting() { fitting = true; }
            ~Fitting() { fitting = false; }
        } scope;
        for (int round = 0; round < 3; ++round) {
            const Integer width = list->GetClientWidth();
            StretchFoundListNameColumn();
            UpdateOrgListRowHeights();
            if (list->GetClientWidth() == width)
                break;
        }
        StretchFoundListNameColumn();
    }
    if (FRowsIndicatorGrid != nullptr && Part<TPanel>("pnLineScrollInfo")->GetVisible())
        PlaceRowsIndicator();
}

void TfmMain::WireRowsIndicator()
{
    for (const char* name : {"dgOrgList", "dgRubrics", "dgSelections"})
        Part<TRxDrawGrid>(name)->OnResize = TNotifyEvent(this, &TfmMain::FollowRowsIndicator);
}

void TfmMain::tmLineScrollInfoTimer(TObject*)
{
    Part<TPanel>("pnLineScrollInfo")->Hide();
    Part<TTimer>("tmLineScrollInfo")->SetEnabled(false);
}

void TfmMain::dgColumnSized(TObject* sender)
{
    auto* grid = dynamic_cast<TRxDrawGrid*>(sender);
    if (grid == nullptr || (FFittingFoundTable && grid == Part<TRxDrawGrid>("dgOrgList")))
        return;
    StretchGridColumn(grid, grid->GetColCount() - 1);
    if (grid == Part<TRxDrawGrid>("dgOrgList")) {
        // The user's widths are the ones the table keeps from now on.
        if (grid->GetColCount() == 4)
            RememberFoundTableWidths();
        UpdateOrgListRowHeights();
    }
    else if (grid == Part<TRxDrawGrid>("dgRubrics"))
        UpdateRubricRowHeights();
}
