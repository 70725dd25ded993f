// The popup edit's popup window and its border.
#include "controls/editors/popup_edit_window.h"

#include "controls/foundation/canvas.h"
#include "platform/forms/colors.h"

// Paints the popup edit's 3-D window border and makes the window use that painting through its
// view info class.
template <> void ClassDescription<TcxPopupEditPopupWindow>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxPopupEditPopupWindow)

void TcxPopupEditPopupWindowViewInfo::DrawPopupBorder(TcxCanvas* canvas, TRect& r)
{
    if (Native || PopupBorderStyle != epbsFrame3D || OnCustomDrawPopupBorder) {
        TcxCustomEditPopupWindowViewInfo::DrawPopupBorder(canvas, r);
        return;
    }
    // Each ring is drawn on the edge of r, then r shrinks by one pixel per side. The caller gets
    // the inside back: (0, 0, 100, 50) becomes (4, 4, 96, 46).
    canvas->DrawEdge(r, /*sunken=*/false, /*outer=*/true);
    InflateRect(r, -1, -1);
    canvas->DrawEdge(r, /*sunken=*/false, /*outer=*/false);
    InflateRect(r, -1, -1);
    canvas->FrameRect(r, clInactiveBorder);
    InflateRect(r, -1, -1);
    canvas->FrameRect(r, clBtnFace);
    InflateRect(r, -1, -1);
}

TcxContainerViewInfoClass TcxPopupEditPopupWindow::GetViewInfoClass()
{
    return &CreateContainerViewInfoOf<TcxPopupEditPopupWindowViewInfo>;
}
