// The lookup data of the combo box kinds: their list box, the popup size for its rows and the
// snapping of a resized popup onto whole rows.
#include "controls/editors/combo_box_lookup_data.h"

#include "controls/editors/combo_box.h"
#include "controls/editors/combo_box_list_box.h"
#include "controls/editors/combo_box_popup_size.h"
#include "platform/classes/class_cast.h"
#include "platform/user/system_metrics.h"

// Measures the rows of a combo box's list and turns the figures into popup sizes. ListMetrics
// gathers the row heights, widths and scroll bar sizes; the preferred size and the snapping of a
// dragged size both start from it, so they judge the same list. GetPopupSize also stores the
// list's horizontal extent, and ListMetrics reads that extent back when the popup is resized
// later.
template <> void ClassDescription<TcxComboBoxLookupData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxComboBoxLookupData)

TClass TcxComboBoxLookupData::GetListBoxClass()
{
    return ClassOf<TcxComboBoxListBox>();
}

TcxCustomComboBoxListBox* TcxComboBoxLookupData::GetComboListBox()
{
    return ClassCast<TcxCustomComboBoxListBox>(GetListBox());
}

void TcxComboBoxLookupData::InitializeList(TWinControl* popup)
{
    TcxCustomTextEditLookupData::InitializeList(popup);
    TcxCustomEditListBox* listBox = GetListBox();
    auto* comboBox = ClassCast<TcxCustomComboBox>(GetEdit());
    if (listBox != nullptr && comboBox != nullptr)
        listBox->GetLookAndFeel()->SetMasterLookAndFeel(comboBox->GetPopupControlsLookAndFeel());
}

ComboListMetrics TcxComboBoxLookupData::ListMetrics(TcxCustomComboBoxListBox* listBox, std::vector<Integer>& heights)
{
    Integer widest = 0;
    listBox->MeasureRows(GetItemCount(), heights, widest);
    ComboListMetrics list;
    // This is a span over the caller's vector, not a copy: resizing heights after this point would
    // leave the metrics pointing at freed memory.
    list.ItemHeights = heights;
    list.WidestItem = widest;
    list.HorizontalExtent = listBox->GetHorizontalExtent();
    list.VScrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    list.HScrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    return list;
}

void TcxComboBoxLookupData::GetPopupSize(Integer maxHeight, Integer maxWidth, TSize& size)
{
    TcxCustomComboBoxListBox* listBox = GetComboListBox();
    // Without a list, size stays as the caller passed it in.
    if (listBox == nullptr)
        return;
    std::vector<Integer> heights;
    const ComboListMetrics list = ListMetrics(listBox, heights);
    size = ComboListPopupSize(list, GetEditOwner()->GetLookupListRowCount(), maxHeight, maxWidth);
    size.cx += RowDecorationWidth();
    // With a widest text of 120 and a decoration of 20, the list scrolls over 120 + 4 + 20 = 144.
    listBox->SetHorizontalExtent(list.WidestItem + kComboItemTextPadding + RowDecorationWidth());
}

bool TcxComboBoxLookupData::AdjustPopupResize(TSize& size, Integer maxHeight)
{
    TcxCustomComboBoxListBox* listBox = GetComboListBox();
    if (listBox == nullptr)
        return true;
    std::vector<Integer> heights;
    const ComboListMetrics list = ListMetrics(listBox, heights);
    const TControl& control = *listBox;
    // The list's present size is passed along because the snapping rounds differently when the
    // drag grows the list than when it shrinks it.
    SnapComboListSize(list, TSize{control.GetWidth(), control.GetHeight()}, size, maxHeight);
    return true;
}
