#include "platform/user/cursors.h"
#include "platform/user/x11_private.h"

#include <algorithm>
#include <vector>

// Pointer shapes: the system cursors become the server's standard cursor-font shapes; cursors
// the program draws itself become two-colour pixmap cursors. Standard shapes are made once and
// kept; a drawn cursor is kept only while it is the latest one, since its handle may be destroyed
// and its number given to another picture.

namespace x11 {
namespace {

struct FontShape
{
    int CursorId;
    int Shape;
};

constexpr FontShape kFontShapes[] = {
    {IDC_ARROW, XC_left_ptr},
    {IDC_IBEAM, XC_xterm},
    {IDC_WAIT, XC_watch},
    {IDC_CROSS, XC_crosshair},
    {IDC_UPARROW, XC_sb_up_arrow},
    {IDC_SIZE, XC_fleur},
    {IDC_ICON, XC_icon},
    {IDC_SIZENWSE, XC_bottom_right_corner},
    {IDC_SIZENESW, XC_bottom_left_corner},
    {IDC_SIZEWE, XC_sb_h_double_arrow},
    {IDC_SIZENS, XC_sb_v_double_arrow},
    {IDC_SIZEALL, XC_fleur},
    {IDC_NO, XC_X_cursor},
    {IDC_HAND, XC_hand2},
    {IDC_APPSTARTING, XC_watch},
    {IDC_HELP, XC_question_arrow},
};

// A plane of bits as XCreateBitmapFromData takes it: rows padded to bytes, least significant bit
// leftmost.
struct BitPlane
{
    int BytesPerRow = 0;
    std::vector<char> Bits;

    BitPlane(int width, int height) : BytesPerRow((width + 7) / 8), Bits(std::size_t(BytesPerRow) * height, 0)
    {
    }
    void Set(int x, int y) { Bits[std::size_t(y) * BytesPerRow + x / 8] |= char(1 << (x % 8)); }
};

} // namespace

int CursorFontShape(int cursorId)
{
    for (const FontShape& entry : kFontShapes)
        if (entry.CursorId == cursorId)
            return entry.Shape;
    return -1;
}

Cursor X11Backend::CursorFor(HCURSOR cursor)
{
    if (auto it = FCursors.find(cursor); it != FCursors.end())
        return it->second;
    if (cursor == FImageHandle && FImageCursor)
        return FImageCursor;
    for (const FontShape& entry : kFontShapes) {
        if (LoadCursor(nullptr, MAKEINTRESOURCE(entry.CursorId)) == cursor) {
            const Cursor made = XCreateFontCursor(FDisplay, unsigned(entry.Shape));
            FCursors[cursor] = made;
            return made;
        }
    }
    const Cursor made = BuildImageCursor(cursor);
    if (!made)
        return 0;
    // The server keeps a freed cursor for as long as a window still shows it.
    if (FImageCursor)
        XFreeCursor(FDisplay, FImageCursor);
    FImageHandle = cursor;
    FImageCursor = made;
    return made;
}

Cursor X11Backend::BuildImageCursor(HCURSOR cursor)
{
    IconImage image;
    if (!GetIconImage(cursor, image) || image.Width <= 0 || image.Height <= 0 || image.Width > kMaxIconSide ||
        image.Height > kMaxIconSide)
        return 0;
    const std::size_t count = std::size_t(image.Width) * std::size_t(image.Height);
    if (image.Mask.size() < count || image.Colors.size() < count)
        return 0;
    // Mask 0 shows the colour; mask 1 leaves the screen (colour 0) or inverts it, which two colours
    // cannot do: inverted pixels are shown black so the outline stays visible.
    BitPlane source(image.Width, image.Height);
    BitPlane shown(image.Width, image.Height);
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(image.Width) + std::size_t(x);
            const std::uint32_t color = image.Colors[i] & 0xFFFFFF;
            if (image.Mask[i] != 0 && color == 0)
                continue;
            shown.Set(x, y);
            const unsigned luminance =
                ((color >> 16) & 0xFF) * 3 + ((color >> 8) & 0xFF) * 6 + (color & 0xFF);
            if (image.Mask[i] == 0 && luminance >= 128 * 10)
                source.Set(x, y);
        }
    }
    const Pixmap sourceMap = XCreateBitmapFromData(FDisplay, FRoot, source.Bits.data(), unsigned(image.Width),
                                                   unsigned(image.Height));
    const Pixmap maskMap = XCreateBitmapFromData(FDisplay, FRoot, shown.Bits.data(), unsigned(image.Width),
                                                 unsigned(image.Height));
    XColor white{};
    white.red = white.green = white.blue = 0xFFFF;
    XColor black{};
    const unsigned hotX = unsigned(std::clamp(image.HotSpot.X, 0, image.Width - 1));
    const unsigned hotY = unsigned(std::clamp(image.HotSpot.Y, 0, image.Height - 1));
    const Cursor made = XCreatePixmapCursor(FDisplay, sourceMap, maskMap, &white, &black, hotX, hotY);
    XFreePixmap(FDisplay, sourceMap);
    XFreePixmap(FDisplay, maskMap);
    return made;
}

void X11Backend::SetCursorShape(HCURSOR cursor)
{
    FCursor = cursor;
    Cursor shape = 0;
    if (cursor) {
        shape = CursorFor(cursor);
    } else {
        // No cursor: the pointer disappears over our windows.
        if (!FBlankCursor) {
            char empty[1] = {0};
            const Pixmap blank = XCreateBitmapFromData(FDisplay, FRoot, empty, 1, 1);
            XColor black{};
            FBlankCursor = XCreatePixmapCursor(FDisplay, blank, blank, &black, &black, 0, 0);
            XFreePixmap(FDisplay, blank);
        }
        shape = FBlankCursor;
    }
    if (shape == FShownCursor)
        return;
    FShownCursor = shape;
    for (auto& [wnd, record] : FWindows)
        XDefineCursor(FDisplay, record.Handle, shape);
    if (FGrab)
        XChangeActivePointerGrab(FDisplay, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, shape,
                                 CurrentTime);
    XFlush(FDisplay);
}

void X11Backend::FreeCursors()
{
    for (auto& [handle, shape] : FCursors)
        XFreeCursor(FDisplay, shape);
    FCursors.clear();
    if (FImageCursor)
        XFreeCursor(FDisplay, FImageCursor);
    FImageCursor = 0;
    FImageHandle = nullptr;
    if (FBlankCursor)
        XFreeCursor(FDisplay, FBlankCursor);
    FBlankCursor = 0;
    FShownCursor = 0;
}

} // namespace x11
