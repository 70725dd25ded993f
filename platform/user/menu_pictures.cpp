#include "platform/user/menu_pictures.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace
{

// The menu bar's pictures keep their numbers beside the popup ones.
constexpr std::intptr_t kMenuBarRestore = 2;
constexpr std::intptr_t kMenuBarMinimize = 3;
constexpr std::intptr_t kMenuBarClose = 5;
constexpr std::intptr_t kMenuBarCloseDisabled = 6;
constexpr std::intptr_t kMenuBarMinimizeDisabled = 7;

// Paints the brush where the monochrome source is black and keeps the destination where it is
// white: how the shape of a disabled picture is laid onto the menu.
constexpr DWORD kRopBrushWhereBlack = 0x00B8074A;

void AskOwnerToDraw(HWND owner, HDC dc, HMENU menu, const menus_internal::MenuItem& item, const TRect& rect,
                    bool selected, bool disabled)
{
    if (!IsWindow(owner))
        return;
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    draw.itemID = item.Id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (selected ? ODS_SELECTED : 0) | (disabled ? ODS_GRAYED | ODS_DISABLED : 0) |
                     ((item.State & MF_CHECKED) ? ODS_CHECKED : 0);
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = item.Data;
    SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
}

constexpr UINT kNoGlyph = UINT(-1);  // DFCS_CAPTIONCLOSE is 0, so 0 cannot mean none

// The caption glyph a predefined picture stands for, or kNoGlyph. HBMMENU_SYSTEM stands for the
// window's icon, which windows here do not draw in menus: its room stays empty.
UINT GlyphOf(std::intptr_t value)
{
    switch (value) {
    case HBMMENU_POPUP_CLOSE:
    case kMenuBarClose:
    case kMenuBarCloseDisabled:
        return DFCS_CAPTIONCLOSE;
    case HBMMENU_POPUP_RESTORE:
    case kMenuBarRestore:
        return DFCS_CAPTIONRESTORE;
    case HBMMENU_POPUP_MAXIMIZE:
        return DFCS_CAPTIONMAX;
    case HBMMENU_POPUP_MINIMIZE:
    case kMenuBarMinimize:
    case kMenuBarMinimizeDisabled:
        return DFCS_CAPTIONMIN;
    default:
        return kNoGlyph;
    }
}

// Lays each pass's brush onto dc, offset by the pass's distance, where the source picture is
// dark, and keeps dc where the picture is white: the picture's shape without its background.
void PaintShapeOf(HDC dc, HDC source, const TPoint& at, const TSize& size,
                  std::initializer_list<std::pair<int, HBRUSH>> passes)
{
    HBITMAP mono = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    HDC monoDC = CreateCompatibleDC(dc);
    HGDIOBJ oldMono = SelectObject(monoDC, mono);
    const COLORREF oldSourceBk = SetBkColor(source, 0xFFFFFF);
    BitBlt(monoDC, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    SetBkColor(source, oldSourceBk);
    const COLORREF oldText = SetTextColor(dc, 0x000000);
    const COLORREF oldBk = SetBkColor(dc, 0xFFFFFF);
    for (const auto& [offset, brush] : passes) {
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        BitBlt(dc, at.X + offset, at.Y + offset, size.cx, size.cy, monoDC, 0, 0, kRopBrushWhereBlack);
        SelectObject(dc, oldBrush);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    SelectObject(monoDC, oldMono);
    DeleteDC(monoDC);
    DeleteObject(mono);
}

// Disabled: the picture's dark pixels make a shape, drawn in the highlight colour a pixel down
// and right and in the shadow colour in place.
void PaintEmbossed(HDC dc, HDC source, const TPoint& at, const TSize& size)
{
    PaintShapeOf(dc, source, at, size,
                 {{1, GetSysColorBrush(COLOR_BTNHIGHLIGHT)}, {0, GetSysColorBrush(COLOR_BTNSHADOW)}});
}

}  // namespace

namespace menus_internal
{

bool IsPredefinedPicture(HBITMAP picture)
{
    const auto value = reinterpret_cast<std::intptr_t>(picture);
    return value == HBMMENU_CALLBACK || (value >= HBMMENU_SYSTEM && value <= HBMMENU_POPUP_MINIMIZE);
}

TSize MenuPictureSize(HWND owner, const MenuItem& item, HBITMAP picture)
{
    if (picture == nullptr)
        return {0, 0};
    if (IsPredefinedPicture(picture)) {
        const int size = GetSystemMetrics(SM_CXMENUCHECK);
        TSize answer{size, size};
        if (reinterpret_cast<std::intptr_t>(picture) == HBMMENU_CALLBACK && IsWindow(owner)) {
            MEASUREITEMSTRUCT measure;
            measure.CtlType = ODT_MENU;
            measure.itemID = item.Id;
            measure.itemData = item.Data;
            measure.itemWidth = UINT(size);
            measure.itemHeight = UINT(size);
            SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            answer = {int(measure.itemWidth), int(measure.itemHeight)};
        }
        return answer;
    }
    BITMAP info;
    if (GetObject(picture, sizeof(info), &info) == 0)
        return {0, 0};
    return {int(info.bmWidth), int(std::abs(info.bmHeight))};
}

void PaintMenuPicture(HWND owner, HDC dc, HMENU menu, const MenuItem& item, HBITMAP picture, const TPoint& at,
                      const TSize& size, bool selected, bool disabled)
{
    if (picture == nullptr || size.cx <= 0 || size.cy <= 0)
        return;
    const TRect rect{at.X, at.Y, at.X + size.cx, at.Y + size.cy};
    if (IsPredefinedPicture(picture)) {
        const auto value = reinterpret_cast<std::intptr_t>(picture);
        if (value == HBMMENU_CALLBACK) {
            AskOwnerToDraw(owner, dc, menu, item, rect, selected, disabled);
            return;
        }
        const UINT glyph = GlyphOf(value);
        if (glyph == kNoGlyph)
            return;
        const bool inactive = disabled || value == kMenuBarCloseDisabled || value == kMenuBarMinimizeDisabled;
        TRect frame = rect;
        DrawFrameControl(dc, &frame, DFC_CAPTION, glyph | DFCS_FLAT | (inactive ? DFCS_INACTIVE : 0));
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    if (old == nullptr) {
        // Not a bitmap (a stale handle): nothing to draw.
        DeleteDC(source);
        return;
    }
    if (!disabled)
        BitBlt(dc, at.X, at.Y, size.cx, size.cy, source, 0, 0, selected ? NOTSRCCOPY : SRCCOPY);
    else
        PaintEmbossed(dc, source, at, size);
    SelectObject(source, old);
    DeleteDC(source);
}

void PaintMenuMark(HDC dc, const TRect& rect, UINT kind, COLORREF color)
{
    const TSize size{rect.Width(), rect.Height()};
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // The standard marks are masks, black on white; only their black part reaches the row.
    HDC maskDC = CreateCompatibleDC(dc);
    HBITMAP mask = CreateCompatibleBitmap(dc, size.cx, size.cy);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    TRect local{0, 0, size.cx, size.cy};
    DrawFrameControl(maskDC, &local, DFC_MENU, kind);
    HBRUSH brush = CreateSolidBrush(color);
    PaintShapeOf(dc, maskDC, {rect.Left, rect.Top}, size, {{0, brush}});
    DeleteObject(brush);
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
}

HBITMAP CheckBitmapOf(const MenuItem& item)
{
    return (item.State & MF_CHECKED) ? item.CheckedBitmap : item.UncheckedBitmap;
}

}  // namespace menus_internal
