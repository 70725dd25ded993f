/*
 * Draws the system's stock bitmaps on request instead of reading them from a module. LoadBitmap
 * turns a resource number into a control type and state, FrameGlyph hands these to
 * DrawFrameControl, and Painted supplies the bitmap and memory DC around that call. The check-box
 * sheet comes ready made from CreateCheckBoxSheet.
 */
#include "platform/user/system_bitmaps.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/sync.h"

namespace {
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// A 32-bit bitmap of the given size with a memory DC selected on it for the drawing function,
// filled with the button face first.
template <typename Draw> HBITMAP Painted(int width, int height, Draw draw)
{
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    if (bitmap == nullptr)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        // Nobody else holds the bitmap yet, so it has to be freed here or it would leak.
        DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    const TRect all = Rect(0, 0, width, height);
    FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
    draw(dc);
    // The bitmap must leave the DC before it is handed out, because GDI does not let a bitmap be
    // deleted or selected elsewhere while a DC still holds it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

HBITMAP FrameGlyph(int size, UINT type, UINT state)
{
    return Painted(size, size, [=](HDC dc) {
        TRect r = Rect(0, 0, size, size);
        DrawFrameControl(dc, &r, type, state);
    });
}
} // namespace

HBITMAP LoadBitmap(HINSTANCE instance, const char* name)
{
    // This test comes before ResourceId, which may read the pointer as a number only when it is
    // not a real string.
    if (instance != nullptr || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    constexpr int glyph = kSystemGlyphSize;
    switch (ResourceId(name)) {
    case OBM_CHECKBOXES:
        return CreateCheckBoxSheet();
    case OBM_UPARROW:
        return FrameGlyph(glyph, DFC_SCROLL, DFCS_SCROLLUP);
    case OBM_DNARROW:
        return FrameGlyph(glyph, DFC_SCROLL, DFCS_SCROLLDOWN);
    case OBM_LFARROW:
        return FrameGlyph(glyph, DFC_SCROLL, DFCS_SCROLLLEFT);
    case OBM_RGARROW:
        return FrameGlyph(glyph, DFC_SCROLL, DFCS_SCROLLRIGHT);
    case OBM_COMBO:
        return FrameGlyph(glyph, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    case OBM_SIZE:
        return FrameGlyph(glyph, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    case OBM_CLOSE:
        return FrameGlyph(glyph, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    case OBM_REDUCE:
        return FrameGlyph(glyph, DFC_CAPTION, DFCS_CAPTIONMIN);
    case OBM_ZOOM:
        return FrameGlyph(glyph, DFC_CAPTION, DFCS_CAPTIONMAX);
    case OBM_RESTORE:
        return FrameGlyph(glyph, DFC_CAPTION, DFCS_CAPTIONRESTORE);
    // The check mark takes the check-box cell size, 13, which matches SM_CXMENUCHECK and
    // SM_CYMENUCHECK.
    case OBM_CHECK:
        return FrameGlyph(kCheckBoxCellSize, DFC_MENU, DFCS_MENUCHECK);
    default:
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
}

HBITMAP LoadBitmapA(HINSTANCE instance, const char* name)
{
    return LoadBitmap(instance, name);
}
