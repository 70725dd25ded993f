#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_parent.h"
#include "platform/user/tree_view_internal.h"
#include "platform/user/window_styles.h"

// The tip of a cut label: a borderless strip over the label, just as wide as the whole text, in
// the tip colours. It lets the pointer through to the tree, so a click on it is a click on the
// item beneath.
namespace tree_view
{

namespace
{
constexpr char kTreeTipClassName[] = "TreeViewLabelTip";

void PaintTip(HWND tip)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(tip, &ps);
    if (dc == nullptr)
        return;
    TRect r;
    GetClientRect(tip, &r);
    const auto font = reinterpret_cast<HFONT>(GetWindowLongPtr(tip, GWLP_USERDATA));
    HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(font));
    char text[1024] = {};
    const int length = GetWindowText(tip, text, int(sizeof text));
    SetBkColor(dc, GetSysColor(COLOR_INFOBK));
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    const int top = (r.Height() - FontLineHeight(font)) / 2;
    ExtTextOut(dc, 3, top, ETO_OPAQUE | ETO_CLIPPED, &r, text, UINT(length), nullptr);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    SelectObject(dc, oldFont);
    EndPaint(tip, &ps);
}

LRESULT TipWindowProc(HWND tip, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintTip(tip);
        return 0;
    default:
        return DefWindowProc(tip, msg, wParam, lParam);
    }
}

HWND MakeTip(Tree& tree)
{
    WNDCLASS probe;
    if (!GetClassInfo(nullptr, kTreeTipClassName, &probe)) {
        WNDCLASS wc;
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = &TipWindowProc;
        wc.lpszClassName = kTreeTipClassName;
        RegisterClass(&wc);
    }
    return CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTreeTipClassName, "", WS_POPUP, 0, 0, 0, 0, tree.Wnd,
                          nullptr, nullptr, nullptr);
}

// The label under the pointer when the window's edges cut it; nil otherwise.
Node* CutLabelAt(Tree& tree, const TPoint& client, TRect& label)
{
    TVHITTESTINFO info;
    info.pt = client;
    HitTest(tree, info);
    Node* node = (info.flags & TVHT_ONITEMLABEL) ? NodeOf(tree, info.hItem) : nullptr;
    if (node == nullptr)
        return nullptr;
    label = LayoutRow(tree, node, RowOf(tree, node)).Label;
    const TRect area = Client(tree);
    return label.Left < area.Left || label.Right > area.Right ? node : nullptr;
}
}  // namespace

void UpdateTip(Tree& tree, const TPoint& client)
{
    TRect label;
    Node* node = tree.Has(TVS_NOTOOLTIPS) || tree.Editing != nullptr ? nullptr : CutLabelAt(tree, client, label);
    if (node == nullptr) {
        HideTip(tree);
        return;
    }
    if (node == tree.TipNode && tree.TipWnd != nullptr && IsWindowVisible(tree.TipWnd))
        return;
    if (tree.TipWnd == nullptr)
        tree.TipWnd = MakeTip(tree);
    if (tree.TipWnd == nullptr)
        return;
    tree.TipNode = node;
    SetWindowText(tree.TipWnd, node->Text.c_str());
    SetWindowLongPtr(tree.TipWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tree.Font));
    // The tip's text lies where the label's does: the label draws it 2 in, the tip 1 + 2.
    TPoint origin{label.Left - 1, label.Top};
    ClientToScreen(tree.Wnd, &origin);
    SetWindowPos(tree.TipWnd, HWND_TOPMOST, origin.X, origin.Y, label.Width() + 2, label.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tree.TipWnd, nullptr, TRUE);
}

void HideTip(Tree& tree)
{
    tree.TipNode = nullptr;
    if (tree.TipWnd != nullptr && IsWindowVisible(tree.TipWnd))
        ShowWindow(tree.TipWnd, 0);
}

void DestroyTip(Tree& tree)
{
    tree.TipNode = nullptr;
    if (tree.TipWnd != nullptr && IsWindow(tree.TipWnd))
        DestroyWindow(tree.TipWnd);
    tree.TipWnd = nullptr;
}

}  // namespace tree_view
