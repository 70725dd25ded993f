#include "app/picker_form.h"

#include "app/form_parts.h"
#include "app/picker_support.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/ribbon/ribbon.h"
#include "directory/lookup_lists.h"
#include "directory/region_data.h"
#include "platform/forms/image_list.h"
#include "platform/user/virtual_keys.h"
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
    if (!TextField()->OnKeyDown)
        TextField()->OnKeyDown = TKeyEvent(this, &TfmLookupPicker::FieldKeyDown);
    Grid()->OnKeyDown = TKeyEvent(this, &TfmLookupPicker::FieldKeyDown);
    Grid()->OnKeyPress = TKeyPressEvent(this, &TfmLookupPicker::ListKeyPress);
}

void TfmLookupPicker::FocusListOnce()
{
    if (FListFocused || !Grid()->CanFocus())
        return;
    FListFocused = true;
    Grid()->SetFocus();
}

void TfmLookupPicker::FocusList()
{
    if (Grid()->CanFocus())
        Grid()->SetFocus();
}

// The list types into the name field: the field shows what is typed and the list follows it. The
// field itself is not made to edit, which would keep the bar from taking the mouse on its other
// fields' buttons.
void TfmLookupPicker::ListKeyPress(TObject*, char& key)
{
    AnsiString text = TextField()->GetText();
    const bool firstLetter = !FNameTyped;
    if (key == '\b') {
        if (text.empty())
            return;
        text.pop_back();
    } else if (static_cast<unsigned char>(key) >= ' ' && key != '\x7f') {
        text += key;
        FNameTyped = true;
    } else {
        return;
    }
    key = 0;
    SetTypedName(text);
    // The picker may open with the name picked last time: the first letter typed then goes on with
    // it while it still matches something, and else starts the name afresh, so that a second pick
    // is typed as the first one was rather than appended to a whole name that nothing contains.
    if (firstLetter && FNameTyped && text.size() > 1 && PickerList()->GetCount() == 0)
        SetTypedName(AnsiString(1, text.back()));
}

void TfmLookupPicker::SetTypedName(const AnsiString& text)
{
    TextField()->SetText(text);
    // The field's bar draws the new text now, not at its next activation.
    if (TdxBarItemLink* link = TextField()->GetLink(0); link != nullptr && link->GetBarControl() != nullptr)
        link->GetBarControl()->Invalidate();
    RunSearch();
}

bool TfmLookupPicker::IsPlainKey(TShiftState shift)
{
    return !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && !shift.Contains(ssLeft) &&
           !shift.Contains(ssRight) && !shift.Contains(ssMiddle);
}

void TfmLookupPicker::FieldKeyDown(TObject*, Word& key, TShiftState shift)
{
    if (!IsPlainKey(shift))
        return;
    if (key == VK_RETURN) {
        ConfirmIfPossible();
        return;
    }
    // Escape closes the picker from the field too, where it would only end the field's editing.
    if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(mrCancel);
        return;
    }
    TRxDrawGrid* grid = Grid();
    const Integer lastRow = std::max<Integer>(PickerList()->GetCount(), 1);
    const Integer page = std::max<Integer>(grid->GetVisibleRowCount() - 1, 1);
    Integer row = grid->GetRow();
    switch (key) {
    case VK_DOWN: ++row; break;
    case VK_UP: --row; break;
    case VK_NEXT: row += page; break;
    case VK_PRIOR: row -= page; break;
    default: return;
    }
    // The grid keys its own arrows once it has the focus.
    if (grid->Focused())
        return;
    grid->SetRow(std::clamp<Integer>(row, 1, lastRow));
    key = 0;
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
