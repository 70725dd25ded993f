/*
 * Runs a control that shows text, a rectangle, a frame, a line, an icon, a bitmap or an area drawn
 * by its parent, chosen by the low style bits. A map keyed by window handle keeps the font and
 * image between messages: WM_NCCREATE adds the entry, WM_NCDESTROY removes it, and messages
 * outside that span get default handling. Setters store their value and at most invalidate the
 * window; the drawing waits for WM_PAINT, which reads the style, text and enabled state afresh.
 */
#include "platform/user/static_control.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/control_parent.h"
#include "platform/user/cursors.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window_api.h"

#include <map>

namespace {

// Both handles are borrowed. Nothing here deletes them, so whoever sets one must keep it alive
// while the control may draw with it.
struct Static
{
    HFONT Font = nullptr;
    HANDLE Image = nullptr;
};

// Map entries stay in place when others are added or erased, so a Static reference survives a
// parent creating or destroying other statics during a paint.
std::map<HWND, Static>& Statics()
{
    static std::map<HWND, Static> statics;
    return statics;
}

bool IsTextKind(DWORD kind)
{
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP;
}

void Paint(HWND wnd, Static& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    if (dc == nullptr)
        return;
    HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(s.Font));
    TRect client;
    GetClientRect(wnd, &client);
    const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
    const DWORD kind = style & SS_TYPEMASK;
    const bool enabled = IsWindowEnabled(wnd) != FALSE;
    HBRUSH brush = ControlBrush(wnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    // WM_ERASEBKGND draws nothing, so this fill is the background. Frames and etched lines leave
    // their interior untouched, and an owner-drawn area is left wholly to the parent.
    if (kind != SS_OWNERDRAW && kind != SS_BLACKFRAME && kind != SS_GRAYFRAME && kind != SS_WHITEFRAME &&
        kind != SS_ETCHEDHORZ && kind != SS_ETCHEDVERT && kind != SS_ETCHEDFRAME)
        FillRect(dc, &client, brush);
    TRect frame = client;
    switch (kind) {
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &frame, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &frame, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT); break;
    case SS_ICON:
        if (s.Image != nullptr) {
            // Centring counts an icon as 32 by 32: a client 100 wide gives x = 34, one 20 wide
            // gives -6, cutting both sides.
            const int x = (style & SS_CENTERIMAGE) ? (client.Width() - 32) / 2 : 0;
            const int y = (style & SS_CENTERIMAGE) ? (client.Height() - 32) / 2 : 0;
            DrawIconEx(dc, x, y, static_cast<HICON>(s.Image), 0, 0, 0, nullptr, DI_NORMAL);
        }
        break;
    case SS_BITMAP:
        if (s.Image != nullptr) {
            BITMAP info;
            if (GetObject(s.Image, sizeof(info), &info) != 0) {
                HDC source = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(source, s.Image);
                const int x = (style & SS_CENTERIMAGE) ? (client.Width() - info.bmWidth) / 2 : 0;
                const int y = (style & SS_CENTERIMAGE) ? (client.Height() - info.bmHeight) / 2 : 0;
                BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
                // A bitmap can be selected into only one device context at a time, so it is
                // released here for its owner before the context goes.
                SelectObject(source, old);
                DeleteDC(source);
            }
        }
        break;
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = UINT(GetDlgCtrlID(wnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = enabled ? 0 : ODS_DISABLED;
        dis.hwndItem = wnd;
        dis.hDC = dc;
        dis.rcItem = client;
        // SendMessage returns only after the parent has drawn, so the local structure and the
        // paint context stay valid throughout. Without a parent nothing is drawn.
        if (HWND parent = GetParent(wnd))
            SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        break;
    }
    default:
        // Kinds with no drawing of their own, such as SS_USERITEM and SS_ENHMETAFILE, also land
        // here and show just the background.
        if (IsTextKind(kind)) {
            AnsiString text = GetWindowTextString(wnd);
            SetBkMode(dc, TRANSPARENT);
            // Set after the parent had its chance to choose colours through WM_CTLCOLORSTATIC, so
            // grey wins for a disabled control.
            if (!enabled)
                SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            TRect r = client;
            DrawText(dc, text, &r, StaticTextFormat(style));
        }
        break;
    }
    // Drawn last so that the edge lies over the fill, text or image.
    if (style & SS_SUNKEN) {
        TRect edge = client;
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    SelectObject(dc, oldFont);
    EndPaint(wnd, &ps);
}

}  // namespace

// Later steps override earlier ones: SS_CENTER with SS_CENTERIMAGE first gets DT_CENTER and
// DT_WORDBREAK, then loses the word break and gains DT_SINGLELINE and DT_VCENTER.
UINT StaticTextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigned, not or-ed, so simple text also drops the tab expansion.
    case SS_SIMPLE: format = DT_SINGLELINE | DT_NOCLIP; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    // The two bits form one value, not two flags: SS_WORDELLIPSIS (0xC000) contains both others,
    // so the whole field must be compared.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format |= DT_END_ELLIPSIS; break;
    default: break;
    }
    if ((style & SS_ELLIPSISMASK) != 0)
        format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE;
    return format;
}

LRESULT StaticWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // Assigning a fresh entry also clears anything held under a reused handle value.
        Statics()[wnd] = Static();
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    auto it = Statics().find(wnd);
    if (it == Statics().end())
        return DefWindowProc(wnd, msg, wParam, lParam);
    Static& s = it->second;
    const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
    switch (msg) {
    case WM_NCDESTROY:
        // This ends the life of s, so nothing after it may touch the entry.
        Statics().erase(it);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_NCHITTEST:
        // Without SS_NOTIFY a static is part of its parent's surface for the pointer; a popup
        // indicator stays transparent the same way.
        return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_PAINT:
        Paint(wnd, s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        // The default handler stores the text first; the repaint then reads it back from the
        // window.
        const LRESULT result = DefWindowProc(wnd, msg, wParam, lParam);
        InvalidateRect(wnd, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        s.Font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's redraw flag.
        if (LOWORD(lParam))
            InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.Font);
    case WM_ENABLE:
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY)
            NotifyParent(wnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY)
            NotifyParent(wnd, STN_DBLCLK);
        return 0;
    case STM_SETICON:
    case STM_SETIMAGE: {
        HANDLE previous = s.Image;
        // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam. The image type in the
        // latter's wParam is ignored, since the style alone decides how the handle is drawn. The
        // previous handle goes back to the caller, who can then free it.
        s.Image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : WPARAM(lParam));
        InvalidateRect(wnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(s.Image);
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}
