#pragma once

#include "controls/editors/combo_box_popup_size.h"
#include "controls/editors/edit_popup_window.h"

// The popup of the combo box kinds: its size comes from the rows of the list, or from the size
// the user chose, with the grip at the bottom right until the placement moves it.
class TcxComboBoxPopupWindow : public TcxCustomEditPopupWindow
{
    DECLARE_CLASS(TcxComboBoxPopupWindow, TcxCustomEditPopupWindow)

public:
    using TcxCustomEditPopupWindow::TcxCustomEditPopupWindow;

protected:
    void CalculateSize() override;
    TSize PreferredWindowSize() override;
};
