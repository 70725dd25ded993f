#pragma once

#include "controls/editors/edit_popup_window.h"

// The frame of the popup edit's window: a 3-D border is always the full four pixels (raised
// edge, inactive-border line, face line), with or without a client edge.
class TcxPopupEditPopupWindowViewInfo : public TcxCustomEditPopupWindowViewInfo
{
public:
    void DrawPopupBorder(TcxCanvas* canvas, TRect& r) override;
};

// The popup window of the popup edit; it holds the editor's popup control while it is open.
class TcxPopupEditPopupWindow : public TcxCustomEditPopupWindow
{
    DECLARE_CLASS(TcxPopupEditPopupWindow, TcxCustomEditPopupWindow)

public:
    using TcxCustomEditPopupWindow::TcxCustomEditPopupWindow;

protected:
    TcxContainerViewInfoClass GetViewInfoClass() override;
};
