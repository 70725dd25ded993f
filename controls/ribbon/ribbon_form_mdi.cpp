// A ribbon form that is an MDI frame: its client window lies in the area the ribbon leaves, without
// a frame of its own, and shows the form's caption-area colour and painting around the documents.
// The client's procedure is replaced by the form's; what the form does not answer goes to the
// procedure of the client class, learnt from an extra client window made for the purpose.
#include "controls/ribbon/ribbon_form.h"

#include "controls/ribbon/ribbon_form_caption.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/device_context.h"
#include "platform/user/mdi_client.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

namespace
{
// The style the extra client is made with, and its first document command.
constexpr DWORD kRibbonMdiClientStyle = 0x56030001;
constexpr UINT kRibbonMdiFirstChild = 0xFF00;

LRESULT RibbonMdiClientProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (auto* form = dynamic_cast<TdxCustomRibbonForm*>(FindControl(GetParent(client))))
        return form->ClientWndProc(client, msg, wParam, lParam);
    return MdiClientWindowProc(client, msg, wParam, lParam);
}

// Where the client lies in the form's client area.
TPoint OffsetInParent(HWND client)
{
    TRect bounds;
    GetWindowRect(client, &bounds);
    TPoint origin{bounds.Left, bounds.Top};
    MapWindowPoints(nullptr, GetParent(client), &origin, 1);
    return origin;
}
} // namespace

void TdxCustomRibbonForm::SubclassMDIClient()
{
    const HWND client = GetClientHandle();
    if (client == nullptr)
        return;
    CLIENTCREATESTRUCT create;
    create.idFirstChild = kRibbonMdiFirstChild;
    FMDIClientProcWindow = CreateWindowEx(WS_EX_CLIENTEDGE, kMdiClientClassName, "", kRibbonMdiClientStyle, -20, -20,
                                          20, 20, GetHandle(), nullptr, nullptr, &create);
    if (FMDIClientProcWindow == nullptr)
        return;
    FMDIClientDefProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(FMDIClientProcWindow, GWLP_WNDPROC));
    SetWindowLongPtr(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RibbonMdiClientProc));
    SetWindowLong(client, GWL_EXSTYLE, GetWindowLong(client, GWL_EXSTYLE) & ~LONG(WS_EX_CLIENTEDGE));
    SetWindowPos(client, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TdxCustomRibbonForm::InvalidateMDIClient()
{
    if (GetFormStyle() == fsMDIForm && GetClientHandle() != nullptr)
        InvalidateRect(GetClientHandle(), nullptr, TRUE);
}

LRESULT TdxCustomRibbonForm::ClientWndProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC defProc = FMDIClientDefProc != nullptr ? FMDIClientDefProc : &MdiClientWindowProc;
    if (!UseRibbonCaption())
        return CallWindowProc(defProc, client, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: {
        if (wParam != 0)
            break;
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(client, &paint);
        const TPoint offset = OffsetInParent(client);
        SetViewportOrgEx(dc, -offset.X, -offset.Y, nullptr);
        PaintWindow(dc);
        EndPaint(client, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        TCanvas canvas;
        canvas.SetHandle(reinterpret_cast<HDC>(wParam));
        canvas.GetBrush()->SetColor(GetCaptionHelper()->GetCaptionAreaColor());
        canvas.FillRect(GetClientRect());
        TRect own;
        ::GetClientRect(client, &own);
        canvas.FillRect(own);
        canvas.SetHandle(nullptr);
        return 1;
    }
    case WM_MDICALCCHILDSCROLL: {
        const LRESULT result = CallWindowProc(defProc, client, msg, wParam, lParam);
        BOOL maximized = FALSE;
        const auto active = reinterpret_cast<HWND>(CallWindowProc(defProc, client, WM_MDIGETACTIVE, 0, LPARAM(&maximized)));
        if (active != nullptr && maximized) {
            // The active document's client area is exactly the client window.
            TRect own;
            ::GetClientRect(client, &own);
            TRect window;
            TRect inner;
            GetWindowRect(active, &window);
            ::GetClientRect(active, &inner);
            SetWindowPos(active, nullptr, 0, 0, own.Width() + window.Width() - inner.Width(),
                         own.Height() + window.Height() - inner.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return result;
    }
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        return 0;  // no frame and no scroll bars
    case WM_NCHITTEST: {
        const LRESULT hit = CallWindowProc(defProc, client, msg, wParam, lParam);
        return hit == HTCLIENT ? HTTRANSPARENT : hit;
    }
    case WM_NCACTIVATE:
        return 1;
    case WM_MDIREFRESHMENU:
        return 0;
    default:
        break;
    }
    return CallWindowProc(defProc, client, msg, wParam, lParam);
}
