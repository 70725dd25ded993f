// The popup window of the combo box kinds and its size rule.
#include "controls/editors/combo_box_popup_window.h"

#include "controls/editors/dropdown_edit.h"

template <> void ClassDescription<TcxComboBoxPopupWindow>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxComboBoxPopupWindow)

void TcxComboBoxPopupWindow::CalculateSize()
{
    if (UseKeptSize())
        return;
    // The base places the owner and copies the settings into the view info; the size is ours.
    TcxCustomEditPopupWindow::CalculateSize();
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    if (edit == nullptr)
        return;
    ComboPopupSizeInput input;
    input.ClientExtent = GetEditViewInfo()->ClientExtent();
    GetMinClientExtent(input.MinClientExtent);
    edit->GetPopupWindowClientPreferredSize(input.Preferred);
    input.Requested = {GetPopupWidth(), GetPopupHeight()};
    input.Minimum = {GetMinWidth(), GetMinHeight()};
    input.EditWidth = GetOwnerBounds().Width();
    input.AutoSize = GetAutoSize();
    input.Sizeable = GetSizeable();
    input.UserSized = edit->GetPopupUserSized();
    const TSize size = ComboPopupWindowSize(input);
    SetBounds(GetLeft(), GetTop(), size.cx, size.cy);
}
