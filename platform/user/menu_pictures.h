#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/menus.h"

// The pictures of menu items, drawn alike by the popup windows and the menu bar: the bitmap an
// item shows beside its text or in place of it (hbmpItem, MF_BITMAP), the pictures named by a
// small number instead of a bitmap (HBMMENU_*), and the bitmaps an item shows in its check
// column (SetMenuItemBitmaps, MIIM_CHECKMARKS).
namespace menus_internal
{

// Whether the value names a predefined picture rather than a bitmap (bitmap handles are never
// that small).
bool IsPredefinedPicture(HBITMAP picture);

// The size a picture takes: a bitmap's own size, the check mark's for a predefined picture (the
// owner may answer another for HBMMENU_CALLBACK through WM_MEASUREITEM), nothing for no picture
// or a stale handle.
TSize MenuPictureSize(HWND owner, const MenuItem& item, HBITMAP picture);

// Draws a picture with its top-left corner at at. A bitmap is copied as it is (a monochrome one
// takes the DC's text and background colours), inverted when selected is set, or embossed when
// disabled is; a predefined picture is drawn as its caption glyph or, for HBMMENU_CALLBACK, by
// the owner through WM_DRAWITEM.
void PaintMenuPicture(HWND owner, HDC dc, HMENU menu, const MenuItem& item, HBITMAP picture, const TPoint& at,
                      const TSize& size, bool selected, bool disabled);

// Draws a standard menu mark (DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROW ...) in color and
// leaves the row's background around it as it is, highlighted or not.
void PaintMenuMark(HDC dc, const TRect& rect, UINT kind, COLORREF color);

// The bitmap an item shows in its check column for its check state, or nullptr when it shows
// the standard mark (or nothing) there.
HBITMAP CheckBitmapOf(const MenuItem& item);

}  // namespace menus_internal
