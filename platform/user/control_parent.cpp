/*
 * Lets a control send notification codes to its parent, ask the parent for colours and a
 * background brush, and settle on a font to draw and measure with. The functions keep no state of
 * their own; the parent is looked up anew on each call.
 */
#include "platform/user/control_parent.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_measure.h"
#include "platform/user/window_api.h"

void NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (parent == nullptr)
        return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(control)), code),
                reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlBrush(HWND control, HDC dc, UINT colorMessage, int defaultColor)
{
    // The defaults go into the DC before the parent is asked, so colours the parent sets while
    // handling the message replace them.
    SetTextColor(dc, GetSysColor(defaultColor == COLOR_WINDOW ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(defaultColor));
    HWND parent = GetParent(control);
    if (parent != nullptr) {
        LRESULT answer =
            SendMessage(parent, colorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
        if (answer != 0)
            return reinterpret_cast<HBRUSH>(answer);
    }
    return GetSysColorBrush(defaultColor);
}

HFONT ControlFontOr(HFONT font)
{
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int FontLineHeight(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFontOr(font));
    TEXTMETRIC metrics;
    // Stands as the answer when the font's metrics can't be read.
    int height = 13;
    if (GetTextMetrics(dc, &metrics))
        height = metrics.tmHeight;
    SelectObject(dc, old);
    DeleteDC(dc);
    return height;
}
