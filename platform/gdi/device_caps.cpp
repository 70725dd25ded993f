/*
 * Answers device capability queries and supplies the one in-memory screen that screen DCs draw on.
 * A single surface, made on first use, holds both the screen description and its 32-bit pixels.
 * GetDeviceCaps lets the DC's own target answer first and falls back to the screen description.
 * SetVirtualScreen changes the description and drops the pixels, which the next BeginDraw lays out
 * again in white.
 */
#include "platform/gdi/device_caps.h"

#include "platform/gdi/device_context.h"

#include <vector>

namespace
{

// The virtual screen's pixels, white until something draws there. A plain pointer that is never
// freed at exit, like the handle tables, so late DCs never reach a destroyed surface.
class ScreenSurface : public DrawingTarget
{
public:
    int Width() const override { return FScreen.Width; }
    int Height() const override { return FScreen.Height; }
    PixelView BeginDraw() override
    {
        const std::size_t count = static_cast<std::size_t>(FScreen.Width) * FScreen.Height;
        // Holds on the first draw and after Reset, which empties the vector, so even a reset to
        // the same size starts white. The default 1280 x 1024 screen needs 1,310,720 pixels; later
        // draws find that count and keep what was drawn.
        if (FPixels.size() != count)
            FPixels.assign(count, 0xFFFFFFFFu);
        return {FPixels.data(), FScreen.Width, FScreen.Height, FScreen.Width};
    }
    void EndDraw(bool /*changed*/) override {}

    void Reset(const VirtualScreen& screen)
    {
        FScreen = screen;
        FPixels.clear();
    }
    const VirtualScreen& Screen() const { return FScreen; }

private:
    VirtualScreen FScreen;
    std::vector<std::uint32_t> FPixels;
};

ScreenSurface* gScreen = nullptr;

ScreenSurface& Screen()
{
    if (!gScreen)
        gScreen = new ScreenSurface();
    return *gScreen;
}

}  // namespace

const VirtualScreen& GetVirtualScreen()
{
    return Screen().Screen();
}

void SetVirtualScreen(const VirtualScreen& screen)
{
    // Bounded so a bad test description cannot ask for gigabytes.
    VirtualScreen checked = screen;
    // A description out of range is dropped whole: the old one and its pixels stay.
    if (checked.Width < 1 || checked.Width > 16384 || checked.Height < 1 || checked.Height > 16384 ||
        checked.PixelsPerInch < 1)
        return;
    Screen().Reset(checked);
}

DrawingTarget& VirtualScreenSurface()
{
    return Screen();
}

int GetDeviceCaps(HDC handle, int index)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return 0;
    }
    // A recording DC has no target, so it gets the screen's answers below.
    if (DrawingTarget* target = dc->Target()) {
        int value = 0;
        if (target->QueryDeviceCaps(index, value))
            return value;
    }
    const VirtualScreen& screen = GetVirtualScreen();
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return screen.WidthMm;
    case VERTSIZE: return screen.HeightMm;
    case HORZRES:
    case DESKTOPHORZRES: return screen.Width;
    case VERTRES:
    case DESKTOPVERTRES: return screen.Height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;  // more than a palette holds
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_PREMULT_ALPHA;
    case LOGPIXELSX:
    case LOGPIXELSY: return screen.PixelsPerInch;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;  // printers only
    }
    // An unknown index answers 0 without setting the last error.
    return 0;
}
