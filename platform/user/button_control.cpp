/*
 * Implements the window procedure of the standard button class, with one state record per window
 * kept in a map from WM_NCCREATE to WM_NCDESTROY. Mouse and keyboard messages drive a press, and a
 * press that completes ends in Clicked, which changes the check of the automatic kinds by sending
 * BM_SETCHECK and then notifies the parent. State changes invalidate the window, and WM_PAINT
 * later draws it from the record and the window style. The kind is read from the style for each
 * message, so it can change during the window's life.
 */
#include "platform/user/button_control.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/collation.h"
#include "platform/user/control_parent.h"
#include "platform/user/cursors.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window_api.h"

#include <map>

namespace {

// What one button remembers between messages; its kind, text and enabled state are kept by the
// window itself.
struct Button
{
    // Kept to 0, 1 or 2 by BM_SETCHECK, the one place that writes it after creation.
    WPARAM Check = BST_UNCHECKED;
    bool Pushed = false;     // drawn pressed (BM_SETSTATE, or the pointer held down over it)
    bool Focused = false;
    bool Tracking = false;   // the left button went down on it and is held
    // Set when the space key goes down here, so that a release of a space pressed in another
    // window does not click.
    bool SpaceDown = false;
    bool MouseFocus = false; // a press of the left button on it is giving it the focus
    // Borrowed from the sender of WM_SETFONT and not deleted here; the painter passes it through
    // ControlFontOr, null included.
    HFONT Font = nullptr;
    // Borrowed as well: a replaced image is handed back to the sender of BM_SETIMAGE, not
    // destroyed.
    HANDLE Image = nullptr;
    WPARAM ImageType = IMAGE_BITMAP;
};

// A std::map keeps references to its entries valid while others come and go, so ButtonWindowProc
// can hold a Button& while the messages it sends create or destroy other buttons.
std::map<HWND, Button>& Buttons()
{
    static std::map<HWND, Button> buttons;
    return buttons;
}

DWORD Kind(HWND wnd)
{
    return DWORD(GetWindowLong(wnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsCheckKind(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool IsRadioKind(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Owner-drawn buttons are not counted, so WM_GETDLGCODE answers plain DLGC_BUTTON for them.
bool IsPushKind(DWORD kind)
{
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_PUSHBOX || kind == BS_USERBUTTON;
}

void Redraw(HWND wnd)
{
    InvalidateRect(wnd, nullptr, TRUE);
}

// The class is checked first because the low style bits mean something else in a sibling of
// another class.
bool IsButtonOfKind(HWND wnd, bool (*test)(DWORD))
{
    return CompareText(GetClassNameString(wnd), kButtonClassName) == 0 && test(Kind(wnd));
}

// An automatic radio button clears the other radio buttons of its group: the siblings from the
// nearest WS_GROUP at or before it up to the next WS_GROUP.
void ClearGroup(HWND wnd)
{
    // With siblings A (WS_GROUP), B, C and D (WS_GROUP) and a click on C, this walks back from C
    // to A; the second loop then clears A and B, skips C and stops at D.
    HWND first = wnd;
    while (!(DWORD(GetWindowLong(first, GWL_STYLE)) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        // No group mark before the button: the group starts at the first sibling.
        if (previous == nullptr)
            break;
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // The first window usually carries WS_GROUP itself, so it is exempt; otherwise the loop
        // would end before clearing anything.
        if (sibling != first && (DWORD(GetWindowLong(sibling, GWL_STYLE)) & WS_GROUP))
            break;
        // Siblings that are not radio buttons are stepped over and do not end the group.
        if (sibling != wnd && IsButtonOfKind(sibling, IsRadioKind))
            SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does before the parent hears of it.
void Clicked(HWND wnd)
{
    const DWORD kind = Kind(wnd);
    if (kind == BS_AUTOCHECKBOX) {
        // Going through BM_SETCHECK rather than writing the field gets the range check and the
        // redraw along with the change.
        SendMessage(wnd, BM_SETCHECK, Buttons()[wnd].Check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (kind == BS_AUTO3STATE) {
        // Indexed by the present state: unchecked (0) gives checked, checked (1) gives
        // indeterminate, indeterminate (2) gives unchecked.
        const WPARAM next[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED};
        SendMessage(wnd, BM_SETCHECK, next[Buttons()[wnd].Check % 3], 0);
    } else if (kind == BS_AUTORADIOBUTTON) {
        SendMessage(wnd, BM_SETCHECK, BST_CHECKED, 0);
        ClearGroup(wnd);
    }
    // Sent last, so a parent that asks for the check state in its handler gets the new one. The
    // kinds that are not automatic arrive here unchanged and leave the check to the parent.
    NotifyParent(wnd, BN_CLICKED);
}

// Returning early when nothing changes matters while the pointer is dragged: only crossing the
// button's edge causes a repaint, not each mouse move.
void SetPushed(HWND wnd, Button& b, bool pushed)
{
    if (b.Pushed == pushed)
        return;
    b.Pushed = pushed;
    Redraw(wnd);
}

UINT TextFormat(DWORD style, bool pushKind)
{
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER is the left and right bits together (0x0100 | 0x0200), so the two bits are
    // compared as one field. With neither set, push buttons centre their text and the others align
    // it left.
    switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= pushKind ? DT_CENTER : DT_LEFT; break;
    }
    // The vertical DT_ flags work only with DT_SINGLELINE, so a multi-line label gets none and
    // starts at the top.
    if (!(style & BS_MULTILINE)) {
        switch (style & BS_VCENTER) {
        case BS_TOP: break;
        case BS_BOTTOM: format |= DT_BOTTOM; break;
        default: format |= DT_VCENTER; break;
        }
    }
    return format;
}

void DrawLabel(HDC dc, HWND wnd, const Button& b, TRect rect, UINT format, bool enabled)
{
    // An image takes the place of the text. An icon is centred as 16 by 16: in a rectangle 40 wide
    // starting at 10 it is drawn at 10 + (40 - 16) / 2 = 22.
    if (b.Image != nullptr) {
        if (b.ImageType == IMAGE_ICON)
            DrawIconEx(dc, rect.Left + (rect.Width() - 16) / 2, rect.Top + (rect.Height() - 16) / 2,
                       static_cast<HICON>(b.Image), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    AnsiString text = GetWindowTextString(wnd);
    SetBkMode(dc, TRANSPARENT);
    // Disabled text looks engraved: a highlight copy one pixel down and right, then the grey text
    // over it. The order matters, as the second drawing must cover the first. Enabled text uses
    // the colour already set in the DC.
    if (!enabled) {
        TRect shifted = rect;
        OffsetRect(shifted, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, text.c_str(), int(text.size()), &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawText(dc, text.c_str(), int(text.size()), &rect, format);
}

void PaintPush(HDC dc, HWND wnd, const Button& b, const TRect& client, bool enabled, bool checkedLook)
{
    const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
    ControlBrush(wnd, dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
    TRect r = client;
    const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (isDefault) {
        // The dark frame of the default button takes the outermost pixel, and the rest of the
        // button is drawn one pixel further in.
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(r, -1, -1);
    }
    // A push-like check box or radio button passes checkedLook, so it stays down while its check
    // is set, even with nothing pressing it.
    const bool pressed = b.Pushed || checkedLook;
    DrawFrameControl(dc, &r, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | ((style & BS_FLAT) ? DFCS_FLAT : 0));
    // For a default button of 75 by 25, r is (1, 1, 74, 24) and the text gets (4, 4, 71, 21), or
    // (5, 5, 72, 22) when pressed, so the label moves with the face.
    TRect text = r;
    InflateRect(text, -3, -3);
    if (pressed)
        OffsetRect(text, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawLabel(dc, wnd, b, text, TextFormat(style, true), enabled);
    if (b.Focused) {
        // Taken from r and not from the text rectangle, so the focus mark stays still when the
        // label shifts.
        TRect focus = r;
        InflateRect(focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}

void PaintCheck(HDC dc, HWND wnd, const Button& b, const TRect& client, bool enabled)
{
    const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
    const DWORD kind = style & BS_TYPEMASK;
    HBRUSH brush = ControlBrush(wnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    // The whole client area is filled here because WM_ERASEBKGND paints nothing; without this, old
    // text would show through the transparent label.
    FillRect(dc, &client, brush);
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    // In a client area 17 high the 13-pixel box starts at (17 - 13) / 2 = 2. With a width of 100
    // it covers 0 to 13 and the text starts at 17, or with BS_LEFTTEXT it covers 87 to 100 and the
    // text ends at 83.
    const int top = client.Top + (client.Height() - kCheckBoxSize) / 2;
    TRect box = Bounds(leftText ? client.Right - kCheckBoxSize : client.Left, top, kCheckBoxSize, kCheckBoxSize);
    UINT state = IsRadioKind(kind) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (b.Check == BST_CHECKED)
        state |= DFCS_CHECKED;
    // This assigns instead of adding, because the three-state image replaces the check-box one. It
    // has to stay ahead of the pushed, inactive and flat bits, which it would otherwise wipe out.
    if (b.Check == BST_INDETERMINATE)
        state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (b.Pushed)
        state |= DFCS_PUSHED;
    if (!enabled)
        state |= DFCS_INACTIVE;
    if (style & BS_FLAT)
        state |= DFCS_FLAT;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
    TRect text = client;
    if (leftText)
        text.Right = box.Left - 4;
    else
        text.Left = box.Right + 4;
    DrawLabel(dc, wnd, b, text, TextFormat(style, false), enabled);
    if (b.Focused) {
        AnsiString label = GetWindowTextString(wnd);
        TRect measure = text;
        // DT_CALCRECT only measures: it resizes the copy to the text and draws nothing, so text
        // keeps the full width for the limit below.
        DrawText(dc, label.c_str(), int(label.size()), &measure, TextFormat(style, false) | DT_CALCRECT);
        // The mark surrounds the text by one pixel, held within the client area. With a height of
        // 17 and text 13 high it runs from (17 - 13) / 2 - 1 = 1 to (17 + 13) / 2 + 1 = 16.
        TRect focus = Rect(text.Left - 1, std::max(client.Top, (client.Height() - measure.Height()) / 2 - 1),
                           std::min(text.Right, measure.Right + 1),
                           std::min(client.Bottom, (client.Height() + measure.Height()) / 2 + 1));
        DrawFocusRect(dc, &focus);
    }
}

void PaintGroup(HDC dc, HWND wnd, const Button& b, const TRect& client, bool enabled)
{
    HBRUSH brush = ControlBrush(wnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    TRect frame = client;
    // Lowers the top edge by half the text height, so that the line runs through the middle of the
    // caption: 8 pixels down for a font 16 high.
    frame.Top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    AnsiString text = GetWindowTextString(wnd);
    // Without a caption the frame stays unbroken.
    if (text.empty())
        return;
    TRect label = Bounds(client.Left + 8, client.Top, client.Width() - 16, tm.tmHeight);
    DrawText(dc, text.c_str(), int(text.size()), &label, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
    // The filled strip is two pixels wider than the text on each side and cuts a gap in the etched
    // line. It must be filled after the edge and before the text; the rectangle then shrinks back
    // so the text lands where it was measured.
    InflateRect(label, 2, 0);
    FillRect(dc, &label, brush);
    InflateRect(label, -2, 0);
    DrawLabel(dc, wnd, b, label, DT_SINGLELINE | DT_LEFT, enabled);
}

void PaintOwnerDraw(HDC dc, HWND wnd, const Button& b, const TRect& client, bool enabled)
{
    HWND parent = GetParent(wnd);
    if (parent == nullptr)
        return;
    // The parent does all the drawing, and without one nothing appears. The action is
    // ODA_DRAWENTIRE for each paint, so the parent tells focus and press changes from itemState.
    // The structure lives on this stack and is valid only during the SendMessage.
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetDlgCtrlID(wnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (b.Pushed ? ODS_SELECTED : 0) | (b.Focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = wnd;
    dis.hDC = dc;
    dis.rcItem = client;
    SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

// Draws the button into dc, the client area's corner at the DC's origin.
void PaintInto(HDC dc, HWND wnd, Button& b)
{
    HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(b.Font));
    TRect client;
    GetClientRect(wnd, &client);
    const bool enabled = IsWindowEnabled(wnd) != FALSE;
    // Push-like check boxes and radio buttons must be picked out before the plain ones, as both
    // tests match them. Any kind not named here falls to the push-button drawing.
    const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
    const DWORD kind = style & BS_TYPEMASK;
    if (kind == BS_OWNERDRAW)
        PaintOwnerDraw(dc, wnd, b, client, enabled);
    else if (kind == BS_GROUPBOX)
        PaintGroup(dc, wnd, b, client, enabled);
    else if ((IsCheckKind(kind) || IsRadioKind(kind)) && (style & BS_PUSHLIKE))
        PaintPush(dc, wnd, b, client, enabled, b.Check != BST_UNCHECKED);
    else if (IsCheckKind(kind) || IsRadioKind(kind))
        PaintCheck(dc, wnd, b, client, enabled);
    else
        PaintPush(dc, wnd, b, client, enabled, false);
    // The DC may belong to the caller, so its own font goes back in before it is returned.
    SelectObject(dc, oldFont);
}

// A DC handed in (WM_PAINT's wParam, as a print-client or a double-buffered paint sends it) is
// drawn into as it is; otherwise the button paints its own window.
void Paint(HWND wnd, Button& b, HDC given)
{
    // No BeginPaint here: the DC and the state of the update region are the caller's business.
    if (given != nullptr) {
        PaintInto(given, wnd, b);
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    if (dc == nullptr)
        return;
    PaintInto(dc, wnd, b);
    EndPaint(wnd, &ps);
}

bool Inside(HWND wnd, LPARAM lParam)
{
    TRect client;
    GetClientRect(wnd, &client);
    // While the mouse is captured the pointer can be left of or above the window, so the
    // coordinates must be taken as signed: -5 has to stay -5 and not become 65531.
    return PtInRect(client, TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

}  // namespace

LRESULT ButtonWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // Assigning a fresh record also resets anything left under a handle value that is used
        // again.
        Buttons()[wnd] = Button();
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    // A message that comes before WM_NCCREATE or after WM_NCDESTROY finds no record and gets the
    // default handling.
    auto it = Buttons().find(wnd);
    if (it == Buttons().end())
        return DefWindowProc(wnd, msg, wParam, lParam);
    Button& b = it->second;
    const DWORD kind = Kind(wnd);
    switch (msg) {
    case WM_NCDESTROY:
        // This ends the life of b as well, so nothing after it may touch the record.
        Buttons().erase(it);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that the group box surrounds.
        if (kind == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // WM_PAINT without a DC paints the window itself, but WM_PRINTCLIENT has no meaning
        // without one and is dropped.
        if (msg == WM_PAINT || wParam != 0)
            Paint(wnd, b, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is done, which avoids a flash between erasing and painting; the
        // painters fill what they need.
        return 1;
    case WM_SETTEXT: {
        // The default handler stores the text first, and the repaint then reads it back from the
        // window.
        const LRESULT result = DefWindowProc(wnd, msg, wParam, lParam);
        Redraw(wnd);
        return result;
    }
    case WM_SETFONT:
        b.Font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw(wnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(b.Font);
    case WM_ENABLE:
        Redraw(wnd);
        return 0;
    case WM_GETDLGCODE:
        if (kind == BS_GROUPBOX)
            return DLGC_STATIC;
        // Tested before IsPushKind, which also matches the default button and would report it as
        // not default.
        if (kind == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsPushKind(kind))
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioKind(kind))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_SETFOCUS:
        b.Focused = true;
        Redraw(wnd);
        if (GetWindowLong(wnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(wnd, BN_SETFOCUS);
        // The keyboard moves the choice of a group of automatic radio buttons along with the
        // focus, so one reached that way is chosen as if clicked. The mouse chooses by its click.
        if (kind == BS_AUTORADIOBUTTON && b.Check == BST_UNCHECKED && !b.MouseFocus && GetKeyState(VK_LBUTTON) >= 0)
            Clicked(wnd);
        return 0;
    case WM_KILLFOCUS:
        b.Focused = false;
        // Losing the focus cancels a press in progress: with SpaceDown and Tracking cleared, the
        // later key or button release does not click.
        b.SpaceDown = false;
        if (b.Tracking && GetCapture() == wnd)
            ReleaseCapture();
        b.Tracking = false;
        SetPushed(wnd, b, false);
        Redraw(wnd);
        if (GetWindowLong(wnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(wnd, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        // These buttons report the double click instead of starting a press; Tracking stays off,
        // so the release that follows is ignored. For the others the second press counts like a
        // first one, so two quick clicks toggle a check box twice.
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON || kind == BS_OWNERDRAW ||
            (GetWindowLong(wnd, GWL_STYLE) & BS_NOTIFY)) {
            NotifyParent(wnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (kind == BS_GROUPBOX)
            return 0;
        if (GetFocus() != wnd) {
            // SetFocus delivers WM_SETFOCUS before it returns, and that handler reads this flag.
            // Without it an automatic radio button could be clicked once on the press and again on
            // the release.
            b.MouseFocus = true;
            SetFocus(wnd);
            b.MouseFocus = false;
        }
        b.Tracking = true;
        SetCapture(wnd);
        SetPushed(wnd, b, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button raises it and dragging back presses it again, while Tracking
        // keeps the press alive.
        if (b.Tracking)
            SetPushed(wnd, b, Inside(wnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!b.Tracking)
            return 0;
        const bool inside = Inside(wnd, lParam);
        // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED that results finds no press to
        // cancel.
        b.Tracking = false;
        SetPushed(wnd, b, false);
        if (GetCapture() == wnd)
            ReleaseCapture();
        // Comes last, since the parent may do anything in its handler, even destroy the button; b
        // is not used afterwards.
        if (inside)
            Clicked(wnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture during a press: the button comes up without a click.
        if (b.Tracking) {
            b.Tracking = false;
            SetPushed(wnd, b, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
            // Key repeat sends this again and again while the key is held, and SetPushed ignores
            // the repeats.
            b.SpaceDown = true;
            SetPushed(wnd, b, true);
            return 0;
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && b.SpaceDown) {
            b.SpaceDown = false;
            SetPushed(wnd, b, false);
            Clicked(wnd);
            return 0;
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_CHAR:
        // Plus and minus set and clear a two-state check box, as the keyboard users expect.
        if (kind == BS_AUTOCHECKBOX && (wParam == '+' || wParam == '=' || wParam == '-')) {
            const WPARAM wanted = wParam == '-' ? BST_UNCHECKED : BST_CHECKED;
            // A box already in the wanted state is left alone and the parent hears nothing. The
            // notice is sent directly because Clicked would toggle the check once more.
            if (b.Check != wanted) {
                SendMessage(wnd, BM_SETCHECK, wanted, 0);
                NotifyParent(wnd, BN_CLICKED);
            }
            return 0;
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    case BM_GETCHECK:
        return IsCheckKind(kind) || IsRadioKind(kind) ? LRESULT(b.Check) : 0;
    case BM_SETCHECK: {
        if (!IsCheckKind(kind) && !IsRadioKind(kind))
            return 0;
        WPARAM state = wParam;
        // Kinds without a third state take indeterminate as checked, and any value above 2 also
        // becomes checked. This bound keeps Check clear of the pushed and focus bits that
        // BM_GETSTATE adds.
        if (state == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE)
            state = BST_CHECKED;
        if (state > BST_INDETERMINATE)
            state = BST_CHECKED;
        if (b.Check != state) {
            b.Check = state;
            Redraw(wnd);
        }
        // A checked radio button is where the Tab key stops in its group.
        if (IsRadioKind(kind)) {
            const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
            // Done even when the check did not change. ClearGroup sends its siblings through here
            // too, which leaves the tab stop with the chosen button.
            SetWindowLong(wnd, GWL_STYLE, LONG(state == BST_CHECKED ? style | WS_TABSTOP : style & ~WS_TABSTOP));
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check uses the low two bits, so the parts do not overlap: checked, pressed and
        // focused gives 1 + 4 + 8 = 13.
        return LRESULT(b.Check | (b.Pushed ? BST_PUSHED : 0) | (b.Focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        // Changes only the look; no press is started and the parent is not told.
        SetPushed(wnd, b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
        // Only the low 16 bits, which hold the button styles, are replaced; the window styles
        // above them survive. A style of 0x50010000 with wParam 1 becomes 0x50010001.
        SetWindowLong(wnd, GWL_STYLE, LONG((style & 0xFFFF0000u) | (DWORD(wParam) & 0xFFFF)));
        if (LOWORD(lParam))
            Redraw(wnd);
        return 0;
    }
    case BM_CLICK:
        // Acts as a finished click without a press being drawn or the focus moving. A disabled
        // button ignores it.
        if (IsWindowEnabled(wnd) && kind != BS_GROUPBOX)
            Clicked(wnd);
        return 0;
    case BM_GETIMAGE:
        // Answers 0 when asked for another type than the one stored, so a caller does not take an
        // icon for a bitmap.
        return wParam == b.ImageType ? reinterpret_cast<LRESULT>(b.Image) : 0;
    case BM_SETIMAGE: {
        // The old handle goes back to the sender, who decides whether to destroy it. One slot
        // serves both types, so setting an icon also displaces a bitmap.
        HANDLE previous = b.Image;
        b.Image = reinterpret_cast<HANDLE>(lParam);
        b.ImageType = wParam;
        Redraw(wnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}
