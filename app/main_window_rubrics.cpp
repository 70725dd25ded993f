#include "app/main_window.h"

#include "app/main_window_lists.h"
#include "app/picker_support.h"
#include "app/rubric_painter.h"
#include "app/search_list_sort.h"
#include "app/search_mask.h"
#include "app/search_request.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/editors/specialised/check_box_properties.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/bar_edit_item.h"
#include "directory/constraints.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/variant.h"
#include "utilctl/rx_draw_grid.h"

// The rubricator: the rubric grid, its filter, its ticks, its letter buttons and the search by one
// rubric.

namespace
{
constexpr Byte kRubricMaskMode = 4;

bool RubricRowIsShown(Integer row)
{
    return row >= 1 && row <= RubricRowCount();
}
} // namespace

// The search area of the map, when the search is to use it.

SearchArea MapSearchArea(ThsMap* map)
{
    SearchArea area;
    auto* layer = map != nullptr ? dynamic_cast<ThsMapLayer*>(map->GetLayerById(kSearchAreaLayerId)) : nullptr;
    if (layer == nullptr || layer->GetObjects()->GetCount() == 0)
        return area;
    // The bounds, which are normalised whichever way the shape was drawn: the circle of an
    // ellipse is taken from its left and top sides and its width.
    ThsGenericMapObject* first = layer->GetObjects()->GetItem(0);
    if (dynamic_cast<ThsEllipseMapObject*>(first) != nullptr) {
        area.Kind = SearchArea::Ellipse;
        area.Bounds = first->GetBounds();
    } else if (first->ClassType() == TFloatRectMapObject::ClassInfo()) {
        area.Kind = SearchArea::Rectangle;
        area.Bounds = first->GetBounds();
    }
    return area;
}

bool ListsCheckBoxChecked(TcxBarEditItem* item)
{
    auto* properties = dynamic_cast<TcxCheckBoxProperties*>(item->GetActiveProperties());
    return properties != nullptr && properties->GetState(item->GetCurEditValue()) == cbsChecked;
}

AnsiString ListsEditText(TcxBarEditItem* item)
{
    return VarToStr(item->GetCurEditValue());
}

RubricPainter TfmMain::MakeRubricPainter() const
{
    RubricPainter painter(RubricGridSources{RubricList(), ImgCache(), SortModeImages(),
                                            Part<TCustomImageList>("cxSmallImages")});
    painter.SetShowKeywords(ListsCheckBoxChecked(Part<TcxBarEditItem>("beRubricShowKeywords")));
    return painter;
}

Integer TfmMain::CurrentRubricId() const
{
    const Integer row = Part<TRxDrawGrid>("dgRubrics")->GetRow();
    if (!RubricRowIsShown(row))
        return 0;
    TRubricRecord record;
    RubricList()->GetRubric(row - 1, record);
    return record.RowId();
}

void TfmMain::SelectRubricWithId(Integer id)
{
    auto* grid = Part<TRxDrawGrid>("dgRubrics");
    TRubricRecord record;
    for (Integer row = 1; id != 0 && row <= RubricRowCount(); ++row) {
        RubricList()->GetRubric(row - 1, record);
        if (record.RowId() == id) {
            SelectGridCell(grid, grid->GetCol(), row);
            return;
        }
    }
    SelectGridCell(grid, grid->GetCol(), 1);
}

void TfmMain::SearchRubricByName(const AnsiString& rubricName)
{
    Part<TdxBarItem>("bbSearchClear")->Click();
    Part<TcxBarEditItem>("beSearchRubric")->SetEditValue(Variant(rubricName));
    Part<TdxBarItem>("bbSearchDo")->Click();
}

void TfmMain::UpdateRubricRowHeights()
{
    MakeRubricPainter().UpdateRowHeights(Part<TRxDrawGrid>("dgRubrics"));
    FollowRowsIndicator();
}

void TfmMain::dgRubricsDrawCell(TObject*, Integer col, Integer row, TRect rect, TGridDrawState state)
{
    auto* grid = Part<TRxDrawGrid>("dgRubrics");
    MakeRubricPainter().DrawCell(grid->GetCanvas(), col, row, rect, state, grid->Focused());
}

void TfmMain::dgRubricsMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    auto* grid = Part<TRxDrawGrid>("dgRubrics");
    Integer col = -1;
    Integer row = -1;
    grid->MouseToCell(x, y, col, row);
    if (col == 0 && RubricRowIsShown(row))
        ToggleRubricTick(row);
}

void TfmMain::ToggleRubricTick(Integer row)
{
    RubricList()->SetChecked(row - 1, !RubricList()->IsChecked(row - 1));
    Part<TRxDrawGrid>("dgRubrics")->InvalidateRow(row);
}

// Every change of the filter ticks all the rubrics that stay in view.
void TfmMain::beRubricFilterChange(TObject*)
{
    TRubricList* rubrics = RubricList();
    if (rubrics == nullptr)
        return;
    const Integer current = CurrentRubricId();
    AnsiString mask = MakeSearchMask(ListsEditText(Part<TcxBarEditItem>("beSearchRubric")));
    if (mask.empty())
        mask = "*";
    TIndexArray found;
    rubrics->Search(mask, ListsCheckBoxChecked(Part<TcxBarEditItem>("beRubricShowKeywords")), found,
                    kRubricMaskMode);
    rubrics->SetSubset(found);
    auto* grid = Part<TRxDrawGrid>("dgRubrics");
    SetGridRows(grid, rubrics->GetCount());
    rubrics->CheckAll();
    StretchGridColumn(grid, 1);
    UpdateRubricRowHeights();
    SelectRubricWithId(current);
    grid->Invalidate();
}

void TfmMain::bbRubricSelectAllClick(TObject*)
{
    if (RubricList() == nullptr)
        return;
    RubricList()->CheckAll();
    Part<TRxDrawGrid>("dgRubrics")->Invalidate();
}

void TfmMain::bbRubricSelectNoneClick(TObject*)
{
    if (RubricList() == nullptr)
        return;
    RubricList()->UncheckAll();
    Part<TRxDrawGrid>("dgRubrics")->Invalidate();
}

void TfmMain::bbRubricInvertSelectionClick(TObject*)
{
    if (RubricList() == nullptr)
        return;
    RubricList()->InvertChecks();
    Part<TRxDrawGrid>("dgRubrics")->Invalidate();
}

// Each letter button starts a new incremental search with its letter. The keys go on to the rubric
// grid: letters typed next extend the search there and Enter searches the rubric found, rather
// than acting on whichever list had the focus before.
void TfmMain::bbRubricCharClick(TObject* sender)
{
    auto* button = dynamic_cast<TdxBarItem*>(sender);
    if (button == nullptr || button->GetCaption().empty())
        return;
    auto* grid = Part<TRxDrawGrid>("dgRubrics");
    if (grid->CanFocus())
        grid->SetFocus();
    EndIncrementalSearchText();
    char key = button->GetCaption()[0];
    dgGridKeyPress(grid, key);
}

void TfmMain::tsRubricatorResize(TObject*)
{
    StretchGridColumn(Part<TRxDrawGrid>("dgRubrics"), 1);
    UpdateRubricRowHeights();
}

// Only the rubric column's header sorts; each press turns the order round, the current rubric
// staying current.
void TfmMain::dgRubricsCheckButton(TObject*, Integer col, Integer, bool& enabled)
{
    // The grid beeps at a header cell that is no button.
    enabled = col == 1;
    if (!enabled)
        return;
    TRubricList* rubrics = RubricList();
    if (rubrics == nullptr)
        return;
    auto* grid = Part<TRxDrawGrid>("dgRubrics");
    const bool rubricCurrent = CurrentRubricId() != 0;
    const Integer row = SortRubricsKeepingRow(*rubrics, RubricHeaderSortKind(rubrics->GetSortKind()), grid->GetRow());
    if (rubricCurrent)
        SelectGridCell(grid, grid->GetCol(), row);
    UpdateRubricRowHeights();
    dgGridTopLeftChanged(grid);
    grid->Invalidate();
}

// The organisations of the current rubric row alone, narrowed by the name field and the map's
// search area; the row stays the only one ticked.
void TfmMain::dgRubricsDblClick(TObject*)
{
    auto* grid = Part<TRxDrawGrid>("dgRubrics");
    const Integer row = grid->GetRow();
    if (!RubricRowIsShown(row))
        return;
    TRubricList* rubrics = RubricList();
    rubrics->UncheckAll();
    rubrics->SetChecked(row - 1, true);
    grid->Invalidate();

    TRubricRecord record;
    rubrics->GetRubric(row - 1, record);
    const SearchArea area =
        Part<TdxBarButton>("bbSearchUseRegion")->GetDown() ? MapSearchArea(RegionMap()) : SearchArea();
    TConstraintList constraints;
    const AnsiString description =
        BuildRubricSearch(ListsEditText(Part<TcxBarEditItem>("beSearchName")), record, area, constraints);
    RunSearch(&constraints, description);
    Part<TcxPageControl>("pcResults")->SetActivePageIndex(0);
    auto* orgList = Part<TRxDrawGrid>("dgOrgList");
    if (orgList->CanFocus())
        orgList->SetFocus();
}
