#include "app/picker_form.h"

#include "app/form_parts.h"
#include "app/picker_support.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/ribbon/ribbon.h"
#include "directory/lookup_lists.h"
#include "directory/region_data.h"
#include "platform/forms/image_list.h"
#include "utilctl/rx_draw_grid.h"

#include <algorithm>

namespace
{
constexpr Integer kPickerGridInset = 4;
}

void TfmLookupPicker::FormCreate(TObject*)
{
    // A dialog in its description, it becomes sizeable once made.
    SetBorderStyle(bsSizeable);
    LoadPickerGlyphs(FormPart<TCustomImageList>(this, "ilLarge"));
    FillRegionCombo(RegionCombo());
}

TdxBarCombo* TfmLookupPicker::RegionCombo() const
{
    return FormPart<TdxBarCombo>(const_cast<TfmLookupPicker*>(this), "bcRegion");
}

TdxBarLargeButton* TfmLookupPicker::OkButton() const
{
    return FormPart<TdxBarLargeButton>(const_cast<TfmLookupPicker*>(this), "bbOK");
}

TdxRibbon* TfmLookupPicker::Ribbon() const
{
    return FormPart<TdxRibbon>(const_cast<TfmLookupPicker*>(this), "Ribbon");
}

void TfmLookupPicker::SetColorScheme(const AnsiString& name)
{
    Ribbon()->SetColorSchemeName(name);
}

void TfmLookupPicker::PresetRegion(Integer regionCode)
{
    const Integer row = RegionList() != nullptr ? RegionList()->IndexOfCode(regionCode) : kNotFoundCode;
    // Choosing the row raises the combo's change handler, as the user's choice would.
    RegionCombo()->SetItemIndex(row >= 0 ? row : -1);
    RegionCodes.Clear();
    if (row >= 0)
        RegionCodes.Add(regionCode);
}

void TfmLookupPicker::TakeChosenRegion()
{
    RegionCodes.Clear();
    if (const Integer code = ChosenRegionCode(RegionCombo()); code != kNotFoundCode)
        RegionCodes.Add(code);
}

void TfmLookupPicker::ShowPickerList(const TIndexArray& found)
{
    ShowFoundRows(PickerList(), found, Grid(), SelectedCode);
    StretchColumn();
    OkButton()->SetEnabled(PickerList()->GetCount() > 0);
}

void TfmLookupPicker::StretchColumn()
{
    StretchGridColumn(Grid(), StretchedColumn());
}

void TfmLookupPicker::ConfirmIfPossible()
{
    if (OkButton()->GetEnabled())
        SetModalResult(mrOk);
}

void TfmLookupPicker::FormResize(TObject*)
{
    // The grid reaches from 4 pixels below the ribbon to 8 pixels short of the client's right and
    // bottom edges.
    const Integer top = Ribbon()->GetHeight() + kPickerGridInset;
    const TRect client = GetClientRect();
    const TRect bounds{kPickerGridInset, top, std::max<Integer>(client.Right - 2 * kPickerGridInset, kPickerGridInset),
                       std::max<Integer>(client.Bottom - 2 * kPickerGridInset, top)};
    Grid()->SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    StretchColumn();
}

void TfmLookupPicker::bbOKClick(TObject*)
{
    ConfirmIfPossible();
}

void TfmLookupPicker::bbCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

template <> void ClassDescription<TfmLookupPicker>::Describe(TClassTables& t)
{
    t.Method("FormCreate", &TfmLookupPicker::FormCreate);
    t.Method("FormResize", &TfmLookupPicker::FormResize);
    t.Method("bbOKClick", &TfmLookupPicker::bbOKClick);
    t.Method("bbCancelClick", &TfmLookupPicker::bbCancelClick);
}
IMPLEMENT_CLASS(TfmLookupPicker)
