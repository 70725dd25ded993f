// The popup window of the combo box kinds and its size rule.
#include "controls/editors/combo_box_popup_window.h"

#include "controls/editors/dropdown_edit.h"

// Gathers what the editor, the frame and the popup's own settings say about size into one
// ComboPopupSizeInput and leaves the decision to ComboPopupWindowSize. This keeps the rule itself
// free of windows and controls.
template <> void ClassDescription<TcxComboBoxPopupWindow>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxComboBoxPopupWindow)

void TcxComboBoxPopupWindow::CalculateSize()
{
    // The inherited calculation runs only when UseKeptSize() returns false.
    if (!UseKeptSize())
        TcxCustomEditPopupWindow::CalculateSize();
}

TSize TcxComboBoxPopupWindow::PreferredWindowSize()
{
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    // The preferred list size and the user-sized flag come from the editor, so without one the
    // inherited rule decides.
    if (edit == nullptr)
        return TcxCustomEditPopupWindow::PreferredWindowSize();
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
    return ComboPopupWindowSize(input);
}
