// The settings of the combo box kinds and the names the combo box publishes for the drop-down
// settings.
#include "controls/editors/combo_box_properties.h"

#include "controls/editors/combo_box.h"
#include "controls/editors/combo_box_lookup_data.h"
#include "controls/editors/combo_box_popup_window.h"
#include "controls/editors/combo_box_view_data.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_edit.h"

// Holds the combo box settings, publishes them by name and names the classes that an editor with
// these settings works with: view data, view info, edit control, lookup data and popup window. The
// setters for list style, row count, item height and Revertable ignore an unchanged value and
// otherwise store it and call Changed(). The drop-down width and sizing settings are other names
// for the inherited popup settings and have no storage here.
const TEnumInfo EditDropDownListStyleInfo{{"lsEditFixedList", "lsEditList", "lsFixedList"}};

template <> void ClassDescription<TcxCustomComboBoxProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomComboBoxProperties)

template <> void ClassDescription<TcxComboBoxProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomComboBoxProperties;
    t.Property("AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(true);
    t.Property("BeepOnError", &P::GetBeepOnError, &P::SetBeepOnError).Default(false);
    t.Property("CaseInsensitive", &P::GetCaseInsensitive, &P::SetCaseInsensitive).Default(true);
    t.Property("EditMask", &P::GetEditMask, &P::SetEditMask);
    t.Property("HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
    t.Property("IgnoreMaskBlank", &P::GetIgnoreMaskBlank, &P::SetIgnoreMaskBlank).Default(false);
    t.Property("ImmediateDropDown", &P::GetImmediateDropDown, &P::SetImmediateDropDown).Default(true);
    t.Property("ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
    t.Property("ImmediateUpdateText", &P::GetImmediateUpdateText, &P::SetImmediateUpdateText).Default(false);
    t.Property("IncrementalSearch", &P::GetIncrementalSearch, &P::SetIncrementalSearch).Default(true);
    t.Property("MaskKind", &P::GetMaskKind, &P::SetMaskKind, EditMaskKindInfo).Default(emkStandard);
    t.Property("OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
    t.Property("PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment, AlignmentInfo).Default(taLeftJustify);
    t.Property("PostPopupValueOnTab", &P::GetPostPopupValueOnTab, &P::SetPostPopupValueOnTab).Default(false);
    t.Property("ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
    t.Property("DropDownAutoWidth", &P::GetDropDownAutoWidth, &P::SetDropDownAutoWidth).Default(true);
    // GetEditingStyle turns this setting into the way typed text is treated.
    t.Property("DropDownListStyle", &P::GetDropDownListStyle, &P::SetDropDownListStyle, EditDropDownListStyleInfo)
        .Default(lsEditList);
    t.Property("DropDownRows", &P::GetDropDownRows, &P::SetDropDownRows).Default(8);
    t.Property("DropDownSizeable", &P::GetDropDownSizeable, &P::SetDropDownSizeable).Default(false);
    // With DropDownAutoWidth off, a popup that requests no width takes the editor's width.
    t.Property("DropDownWidth", &P::GetDropDownWidth, &P::SetDropDownWidth).Default(0);
    // At 0 the list keeps its own row height; a value above 0 replaces it, and an OnMeasureItem
    // handler can still change the result for a single item.
    t.Property("ItemHeight", &P::GetItemHeight, &P::SetItemHeight).Default(0);
    t.Property("Items", &P::GetItems, &P::SetItems);
    t.Property("Revertable", &P::GetRevertable, &P::SetRevertable).Default(false);
    t.Property("Sorted", &P::GetSorted, &P::SetSorted).Default(false);
}
IMPLEMENT_CLASS(TcxComboBoxProperties)

TcxCustomComboBoxProperties::TcxCustomComboBoxProperties(TPersistent* owner)
    : TcxCustomDropDownEditProperties(owner)
{
}

// Copies the combo box's own settings when the source is of this kind too; for another source the
// inherited Assign decides alone what can be taken over.
void TcxCustomComboBoxProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomComboBoxProperties*>(source);
    if (other == nullptr) {
        TcxCustomDropDownEditProperties::Assign(source);
        return;
    }
    // The setters below each call Changed(), so the whole copy is bracketed as one update.
    BeginUpdate();
    try {
        TcxCustomDropDownEditProperties::Assign(source);
        // DropDownAutoWidth, DropDownSizeable and DropDownWidth do not appear here because they
        // live in the inherited popup settings.
        SetDropDownListStyle(other->FDropDownListStyle);
        SetDropDownRows(other->FDropDownRows);
        SetItemHeight(other->FItemHeight);
        SetRevertable(other->FRevertable);
        // The handlers are plain members, so assigning them does not call Changed() by itself.
        OnDrawItem = other->OnDrawItem;
        OnMeasureItem = other->OnMeasureItem;
    } catch (...) {
        // The update has to be closed on this path as well, or the settings would stay locked in
        // an open update after a failed copy.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TClass TcxCustomComboBoxProperties::GetViewDataClass() const
{
    return ClassOf<TcxCustomComboBoxViewData>();
}

TClass TcxCustomComboBoxProperties::GetViewInfoClass() const
{
    return ClassOf<TcxCustomComboBoxViewInfo>();
}

TClass TcxCustomComboBoxProperties::GetEditControlClass() const
{
    // This is the published combo box, not the custom base class.
    return ClassOf<TcxComboBox>();
}

TClass TcxCustomComboBoxProperties::GetLookupDataClass()
{
    // The lookup data named here decides in turn which list box the popup holds, through its
    // GetListBoxClass.
    return ClassOf<TcxComboBoxLookupData>();
}

TClass TcxCustomComboBoxProperties::GetPopupWindowClass() const
{
    return ClassOf<TcxComboBoxPopupWindow>();
}

// Derived from the list style on each call and not stored, so it cannot fall out of step with
// DropDownListStyle.
TextEditingStyle TcxCustomComboBoxProperties::GetEditingStyle()
{
    switch (FDropDownListStyle) {
    case lsEditFixedList:
        return TextEditingStyle::ListText;
    case lsFixedList:
        return TextEditingStyle::FixedList;
    case lsEditList:
        // Leaves the switch for the free text result below, which also serves as the answer for a
        // value outside the three styles.
        break;
    }
    return TextEditingStyle::FreeText;
}

void TcxCustomComboBoxProperties::SetDropDownListStyle(TcxEditDropDownListStyle value)
{
    if (FDropDownListStyle == value)
        return;
    FDropDownListStyle = value;
    Changed();
}

void TcxCustomComboBoxProperties::SetDropDownRows(Integer value)
{
    // A row count below 1 is ignored without an error: setting 0 while the value is 8 leaves 8.
    if (value < 1 || FDropDownRows == value)
        return;
    FDropDownRows = value;
    Changed();
}

void TcxCustomComboBoxProperties::SetItemHeight(Integer value)
{
    // There is no range check here; the list treats zero and negative heights alike and falls back
    // to its own row height.
    if (FItemHeight == value)
        return;
    FItemHeight = value;
    Changed();
}

void TcxCustomComboBoxProperties::SetRevertable(bool value)
{
    if (FRevertable == value)
        return;
    FRevertable = value;
    Changed();
}

bool TcxCustomComboBoxProperties::GetDropDownAutoWidth() const
{
    // Reads the popup's auto-size flag, so changing either name changes both. While the flag is
    // set, the popup is at least as wide as the editor and grows with the widest item.
    return GetPopupAutoSize();
}

void TcxCustomComboBoxProperties::SetDropDownAutoWidth(bool value)
{
    SetPopupAutoSize(value);
}

bool TcxCustomComboBoxProperties::GetDropDownSizeable() const
{
    return GetPopupSizeable();
}

void TcxCustomComboBoxProperties::SetDropDownSizeable(bool value)
{
    // Turning this off also makes the popup disregard a size the user dragged it to, as well as
    // its minimum size.
    SetPopupSizeable(value);
}

Integer TcxCustomComboBoxProperties::GetDropDownWidth() const
{
    return GetPopupWidth();
}

void TcxCustomComboBoxProperties::SetDropDownWidth(Integer value)
{
    // No check is made here; the size rule takes a width of zero or less as no request unless the
    // user sized the popup.
    SetPopupWidth(value);
}
