/*
 * Builds the header of an uncompressed 32-bit DIB and creates a section from that same header, so
 * both describe one layout.
 */
#include "platform/gdi/top_down_dib.h"

#include "platform/gdi/bitmaps.h"

BITMAPINFO TopDownDib32Info(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height makes the rows run top-down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

HBITMAP CreateTopDownDib32(int width, int height, void** bits)
{
    const BITMAPINFO info = TopDownDib32Info(width, height);
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}
