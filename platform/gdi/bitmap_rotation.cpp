/*
 * Turns a bitmap by quarter turns: source pixels are mapped one at a time into a separate buffer,
 * which then becomes the bitmap's new content. RotateBitmap checks handle and angle, reads the
 * 32-bit pixels through a draw scope and picks the Reshape of the concrete bitmap class, so the
 * handle keeps naming the same object.
 */
#include "platform/gdi/bitmap_rotation.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"

bool RotatePixels(const PixelView& source, int angle, bool mirror, std::vector<std::uint32_t>& out,
                  int& width, int& height)
{
    if (angle < 0 || angle > 3)
        return false;
    const int w = source.Width, h = source.Height;
    const bool swaps = angle == 1 || angle == 2;
    width = swaps ? h : w;
    height = swaps ? w : h;
    out.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = source.Row(y);
        for (int x = 0; x < w; ++x) {
            int column = x, line = y;
            switch (angle) {
            case 0:
                line = mirror ? h - 1 - y : y;
                break;
            case 1:
                column = y;
                line = mirror ? x : w - 1 - x;
                break;
            case 2:
                column = h - 1 - y;
                line = mirror ? w - 1 - x : x;
                break;
            default:
                column = w - 1 - x;
                line = mirror ? y : h - 1 - y;
                break;
            }
            out[std::size_t(line) * width + column] = row[x];
        }
    }
    return true;
}

BOOL RotateBitmap(HBITMAP handle, int angle, bool mirror)
{
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap || angle < 0 || angle > 3) {
        SetGdiLastError(bitmap ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    if (angle == 0 && !mirror)
        return TRUE;
    std::vector<std::uint32_t> turned;
    int width = 0, height = 0;
    {
        // The scope must close before Reshape, which for a DIB section verifies that no drawing is
        // open.
        BitmapDrawScope scope(*bitmap);
        RotatePixels(scope.View(), angle, mirror, turned, width, height);
    }
    if (auto* device = dynamic_cast<DeviceBitmap*>(bitmap)) {
        device->Reshape(width, height, std::move(turned));
        return TRUE;
    }
    if (auto* section = dynamic_cast<DibSectionBitmap*>(bitmap)) {
        section->Reshape(width, height, turned);
        return TRUE;
    }
    SetGdiLastError(kGdiErrorInvalidParameter);
    return FALSE;
}
