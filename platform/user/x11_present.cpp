#include "platform/user/x11_private.h"

#include <bit>

// Showing a window's pixels: XPutImage of the dirty part of the window's surface. On the usual
// 24-bit visuals the surface's rows go to the server as they are; other true-colour visuals get
// the pixels repacked into a scratch image first.

namespace x11 {
namespace {

// One 8-bit channel moved into a mask of any width and place.
unsigned long PlaceChannel(std::uint32_t value8, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    const unsigned long scaled =
        bits >= 8 ? (static_cast<unsigned long>(value8) << (bits - 8)) : (value8 >> (8 - bits));
    return (scaled << shift) & mask;
}

} // namespace

bool IsDirectLayout(const PixelLayout& layout)
{
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return layout.BitsPerPixel == 32 && layout.RedMask == 0xFF0000 && layout.GreenMask == 0xFF00 &&
           layout.BlueMask == 0xFF && layout.ByteOrder == hostOrder;
}

unsigned long PackPixel(std::uint32_t pixel, const PixelLayout& layout)
{
    return PlaceChannel((pixel >> 16) & 0xFF, layout.RedMask) |
           PlaceChannel((pixel >> 8) & 0xFF, layout.GreenMask) | PlaceChannel(pixel & 0xFF, layout.BlueMask);
}

void X11Backend::Present(HWND wnd, const PixelView& pixels, const TRect& dirty)
{
    NativeRecord* record = FindRecord(wnd);
    if (!record || !pixels.Pixels)
        return;
    TRect area;
    if (!IntersectRect(area, dirty, {0, 0, pixels.Width, pixels.Height}))
        return;
    PutPixels(*record, pixels, area);
    XFlush(FDisplay);
}

void X11Backend::SetNativePixelAlpha(HWND wnd, bool shown)
{
    if (NativeRecord* record = FindRecord(wnd))
        record->ShowsAlpha = shown;
}

GC X11Backend::AlphaGc(XWindow window)
{
    if (!FArgbGc)
        FArgbGc = XCreateGC(FDisplay, window, 0, nullptr);
    return FArgbGc;
}

void X11Backend::PutPixels(const NativeRecord& record, const PixelView& pixels, const TRect& area)
{
    const XWindow window = record.Handle;
    const int width = area.Width();
    const int height = area.Height();
    if (record.HasAlpha) {
        // The surface's premultiplied 0xAARRGGBB pixels are the 32-bit visual's; a window not yet
        // given a per-pixel image shows opaque, whatever alpha its painting left.
        XImage* image = XCreateImage(FDisplay, FArgbVisual, 32, ZPixmap, 0, nullptr, unsigned(width),
                                     unsigned(height), 32, width * 4);
        if (!image)
            return;
        FScratch.resize(std::size_t(width) * std::size_t(height));
        const std::uint32_t opaque = record.ShowsAlpha ? 0u : 0xFF000000u;
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = pixels.Row(area.Top + y) + area.Left;
            for (int x = 0; x < width; ++x)
                FScratch[std::size_t(y) * std::size_t(width) + std::size_t(x)] = row[x] | opaque;
        }
        image->data = reinterpret_cast<char*>(FScratch.data());
        XPutImage(FDisplay, window, AlphaGc(window), image, 0, 0, area.Left, area.Top, unsigned(width),
                  unsigned(height));
        image->data = nullptr;
        XDestroyImage(image);
        return;
    }
    if (IsDirectLayout(FLayout)) {
        // The image borrows the surface's rows for the length of the call.
        XImage* image = XCreateImage(FDisplay, FVisual, unsigned(FDepth), ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels.Pixels), unsigned(pixels.Width),
                                     unsigned(pixels.Height), 32, pixels.Stride * 4);
        if (!image)
            return;
        XPutImage(FDisplay, window, FGc, image, area.Left, area.Top, area.Left, area.Top, unsigned(width),
                  unsigned(height));
        image->data = nullptr;
        XDestroyImage(image);
        return;
    }
    XImage* image = XCreateImage(FDisplay, FVisual, unsigned(FDepth), ZPixmap, 0, nullptr, unsigned(width),
                                 unsigned(height), 32, 0);
    if (!image)
        return;
    const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(height);
    FScratch.resize((bytes + 3) / 4);
    image->data = reinterpret_cast<char*>(FScratch.data());
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.Row(area.Top + y) + area.Left;
        for (int x = 0; x < width; ++x)
            XPutPixel(image, x, y, PackPixel(row[x], FLayout));
    }
    XPutImage(FDisplay, window, FGc, image, 0, 0, area.Left, area.Top, unsigned(width), unsigned(height));
    image->data = nullptr;
    XDestroyImage(image);
}

} // namespace x11
