/*
 * Decides whether a caption carries an icon and draws it through a chain of fallbacks.
 * DrawCaptionIcon tries the window's or class's handle, then a picture from the program identity,
 * and ends with the system's application icon. A program picture is premultiplied into a temporary
 * 32-bit bitmap and alpha-blended, which also stretches it to the square asked for.
 */
#include "platform/user/caption_icon.h"

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/top_down_dib.h"
#include "platform/user/cursors.h"
#include "platform/user/program_identity.h"
#include "platform/user/window_object.h"
#include "platform/user/window_styles.h"

#include <cstdint>

namespace
{
HICON OwnOrClassIcon(const Window& window)
{
    for (HICON icon : {window.SmallIcon, window.BigIcon}) {
        if (icon != nullptr)
            return icon;
    }
    if (window.Class != nullptr)
        return window.Class->SmallIcon != nullptr ? window.Class->SmallIcon : window.Class->Icon;
    return nullptr;
}

// The program's icon nearest the size asked, the smallest one above it first.
const ProgramIcon* NearestProgramIcon(int size)
{
    const ProgramIcon* best = nullptr;
    for (const ProgramIcon& icon : CurrentProgramIdentity().Icons) {
        // DrawProgramIcon copies Pixels.size() values into a Width by Height bitmap, so a picture
        // whose count differs is skipped here; a longer one would write past the bitmap.
        if (icon.Width <= 0 || icon.Height <= 0 || icon.Pixels.size() != std::size_t(icon.Width) * icon.Height)
            continue;
        const auto distance = [size](const ProgramIcon& candidate) {
            // Scaling down looks better than scaling up: a smaller icon counts as twice as far.
            const int d = candidate.Width - size;
            // For size 16, a 32-wide icon scores 16 and a 12-wide one 8, so the 12 wins; on a tie
            // the icon listed first stays.
            return d >= 0 ? d : -2 * d;
        };
        if (best == nullptr || distance(icon) < distance(*best))
            best = &icon;
    }
    return best;
}

std::uint32_t Premultiplied(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    // Adding 127 rounds the division to the nearest value: channel 200 at alpha 128 gives 25727 /
    // 255 = 100.
    const auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * alpha + 127) / 255; };
    return alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

bool DrawProgramIcon(HDC dc, const ProgramIcon& icon, int x, int y, int size)
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib32(icon.Width, icon.Height, &bits);
    if (bitmap == nullptr)
        return false;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < icon.Pixels.size(); ++i)
        pixels[i] = Premultiplied(icon.Pixels[i]);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL drawn = AlphaBlend(dc, x, y, size, size, source, 0, 0, icon.Width, icon.Height, blend);
    SetStretchBltMode(dc, oldMode);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    return drawn != FALSE;
}
} // namespace

bool CaptionShowsIcon(const Window& window)
{
    return (window.Style & WS_SYSMENU) != 0 && (window.ExStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW)) == 0;
}

void DrawCaptionIcon(HDC dc, const Window& window, int x, int y, int size)
{
    // A handle that fails to draw falls through to the next source, just like a missing one.
    if (HICON own = OwnOrClassIcon(window); own != nullptr && DrawIconEx(dc, x, y, own, size, size, 0, nullptr, DI_NORMAL))
        return;
    if (const ProgramIcon* icon = NearestProgramIcon(size); icon != nullptr && DrawProgramIcon(dc, *icon, x, y, size))
        return;
    DrawIconEx(dc, x, y, LoadIcon(nullptr, MAKEINTRESOURCE(IDI_APPLICATION)), size, size, 0, nullptr, DI_NORMAL);
}
