// The settings of the combo box kinds and the names the combo box publishes for the drop-down
// settings.
#include "controls/editors/combo_box_properties.h"

#include "controls/editors/combo_box.h"
#include "controls/editors/combo_box_lookup_data.h"
#include "controls/editors/combo_box_popup_window.h"
#include "controls/editors/combo_box_view_data.h"

const TEnumInfo EditDropDownListStyleInfo{{"lsEditFixedList", "lsEditList", "lsFixedList"}};

template <> void ClassDescription<TcxCustomComboBoxProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomComboBoxProperties)

template <> void ClassDescription<TcxComboBoxProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomComboBoxProperties;
    t.Property("DropDownAutoWidth", &P::GetDropDownAutoWidth, &P::SetDropDownAutoWidth).Default(true);
    t.Property("DropDownListStyle", &P::GetDropDownListStyle, &P::SetDropDownListStyle, EditDropDownListStyleInfo)
        .Default(lsEditList);
    t.Property("DropDownRows", &P::GetDropDownRows, &P::SetDropDownRows).Default(8);
    t.Property("DropDownSizeable", &P::GetDropDownSizeable, &P::SetDropDownSizeable).Default(false);
    t.Property("DropDownWidth", &P::GetDropDownWidth, &P::SetDropDownWidth).Default(0);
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

void TcxCustomComboBoxProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomComboBoxProperties*>(source);
    if (other == nullptr) {
        TcxCustomDropDownEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        TcxCustomDropDownEditProperties::Assign(source);
        SetDropDownListStyle(other->FDropDownListStyle);
        SetDropDownRows(other->FDropDownRows);
        SetItemHeight(other->FItemHeight);
        SetRevertable(other->FRevertable);
        OnDrawItem = other->OnDrawItem;
        OnMeasureItem = other->OnMeasureItem;
    } catch (...) {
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
    return ClassOf<TcxComboBox>();
}

TClass TcxCustomComboBoxProperties::GetLookupDataClass()
{
    return ClassOf<TcxComboBoxLookupData>();
}

TClass TcxCustomComboBoxProperties::GetPopupWindowClass() const
{
    return ClassOf<TcxComboBoxPopupWindow>();
}

TextEditingStyle TcxCustomComboBoxProperties::GetEditingStyle()
{
    switch (FDropDownListStyle) {
    case lsEditFixedList:
        return TextEditingStyle::ListText;
    case lsFixedList:
        return TextEditingStyle::FixedList;
    case lsEditList:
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
    if (value < 1 || FDropDownRows == value)
        return;
    FDropDownRows = value;
    Changed();
}

void TcxCustomComboBoxProperties::SetItemHeight(Integer value)
{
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
    SetPopupSizeable(value);
}

Integer TcxCustomComboBoxProperties::GetDropDownWidth() const
{
    return GetPopupWidth();
}

void TcxCustomComboBoxProperties::SetDropDownWidth(Integer value)
{
    SetPopupWidth(value);
}
