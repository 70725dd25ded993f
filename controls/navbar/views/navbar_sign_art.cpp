#include "controls/navbar/views/navbar_sign_art.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr TColor kKey = TColor(0xFF00FF);

TColor Grey(int value)
{
    return TColor(RGB(value, value, value));
}

// Two chevrons, 4 rows apart, centred on the picture: each a V two pixels thick with a two-pixel
// tip, pointing down (expand) or up (collapse).
void DrawChevrons(TCanvas* canvas, int size, bool down, TColor color)
{
    const int left = size / 2 - 1;  // the left pixel of the tip
    const int top = (size - 9) / 2;  // the 9 rows both chevrons take
    for (int tipRow : {top + 4, top + 8}) {
        for (int thick = 0; thick < 2; ++thick)
            for (int i = 0; i <= 3; ++i) {
                const int row = tipRow - i - thick;
                const int y = down ? row : size - 1 - row;
                canvas->SetPixels(left - i, y, color);
                canvas->SetPixels(left + 1 + i, y, color);
            }
    }
}

// The share of a pixel inside the circle of the given radius around the picture's centre,
// sampled 4 x 4.
double Coverage(int x, int y, int size, double radius)
{
    const double centre = size / 2.0;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double dx = x + (sx + 0.5) / 4.0 - centre;
            const double dy = y + (sy + 0.5) / 4.0 - centre;
            if (dx * dx + dy * dy <= radius * radius)
                ++inside;
        }
    return inside / 16.0;
}

void DrawOffice11(TBitmap* bitmap, bool down)
{
    const int size = 18;
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(size, size);
    TCanvas* canvas = bitmap->GetCanvas();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double outer = Coverage(x, y, size, 8.5);
            const double inner = Coverage(x, y, size, 7.4);
            TColor color = kKey;
            if (inner >= 0.5)
                color = Grey(255 - y * 72 / (size - 1));  // lit from the top: 255 down to 183
            else if (outer >= 0.5)
                color = Grey(128);  // the ring: the darkest value of the ramp
            canvas->SetPixels(x, y, color);
        }
    DrawChevrons(canvas, size, down, TColor(0));
}

void DrawAdvExplorer(TBitmap* bitmap, bool down)
{
    const int size = 22;
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(size, size);
    TCanvas* canvas = bitmap->GetCanvas();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double disc = Coverage(x, y, size, 9.5);
            const double inner = Coverage(x, y, size, 8.5);
            TColor color = kKey;
            if (disc > 0) {
                // The red value is the coverage, and the pixel a grey of that value: the painter
                // lets the caption through the rest, which gives the disc a soft, slightly dark rim.
                const int alpha = std::clamp(int(std::lround(disc * 255)), 1, 255);
                color = inner >= 1.0 ? TColor(RGB(255, 255, 255)) : Grey(std::min(alpha, 235));
            }
            canvas->SetPixels(x, y, color);
        }
    DrawChevrons(canvas, size, down, TColor(RGB(0, 0, 255)));
}

void Start(TBitmap* bitmap, int width, int height)
{
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    bitmap->GetCanvas()->GetBrush()->SetColor(kKey);
    bitmap->GetCanvas()->FillRect(TRect{0, 0, width, height});
}

// Two chevrons pointing right, each a V on its side two pixels thick: the overflow menu's sign.
void DrawOverflow(TBitmap* bitmap)
{
    Start(bitmap, 9, 9);
    TCanvas* canvas = bitmap->GetCanvas();
    for (int left : {0, 4})
        for (int thick = 0; thick < 2; ++thick)
            for (int i = 0; i <= 3; ++i) {
                canvas->SetPixels(left + thick + (3 - i), 4 - i, TColor(0));
                canvas->SetPixels(left + thick + (3 - i), 4 + i, TColor(0));
            }
}

// Nine dots, each dark with a white pixel below and right of it, as a raised grip.
void DrawSplitter(TBitmap* bitmap)
{
    Start(bitmap, 36, 4);
    TCanvas* canvas = bitmap->GetCanvas();
    for (int i = 0; i < 9; ++i) {
        const int x = i * 4;
        canvas->SetPixels(x + 1, 1, TColor(0xFFFFFF));
        canvas->SetPixels(x + 2, 1, TColor(0xFFFFFF));
        canvas->SetPixels(x + 1, 2, TColor(0xFFFFFF));
        canvas->SetPixels(x + 2, 2, TColor(0xFFFFFF));
        canvas->SetPixels(x, 0, Grey(96));
        canvas->SetPixels(x + 1, 0, Grey(96));
        canvas->SetPixels(x, 1, Grey(96));
        canvas->SetPixels(x + 1, 1, Grey(64));
    }
}

// A solid triangle 7 wide and 4 high in the middle of a 16-pixel square: the menu stretches the
// picture to its image size, which is 16 x 16 with the usual small images, so the arrow keeps
// its shape and its margins there.
void DrawArrow(TBitmap* bitmap, bool up)
{
    Start(bitmap, 16, 16);
    TCanvas* canvas = bitmap->GetCanvas();
    for (int row = 0; row < 4; ++row)
        for (int x = row; x < 7 - row; ++x)
            canvas->SetPixels(4 + x, 6 + (up ? 3 - row : row), TColor(0));
}

// A folder: a tab on the back, a body lit from the top, a dark outline.
void DrawFolder(TBitmap* bitmap, int size)
{
    Start(bitmap, size, size);
    TCanvas* canvas = bitmap->GetCanvas();
    const int left = size / 16;
    const int right = size - 1 - size / 16;
    const int top = size / 4;
    const int bottom = size - 1 - size / 8;
    const int tabRight = left + size * 3 / 8;
    const TColor outline = TColor(RGB(112, 86, 20));
    // The tab.
    for (int y = top - size / 8; y < top; ++y)
        for (int x = left; x <= tabRight; ++x)
            canvas->SetPixels(x, y, x == left || x == tabRight || y == top - size / 8 ? outline : TColor(RGB(230, 190, 80)));
    // The body, a vertical ramp from light to deep yellow.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            const int shade = 255 - (y - top) * 60 / std::max(1, bottom - top);
            canvas->SetPixels(x, y, edge ? outline : TColor(RGB(shade, std::max(0, shade - 45), 70)));
        }
    // A highlight along the top of the body.
    for (int x = left + 1; x < right; ++x)
        canvas->SetPixels(x, top + 1, TColor(RGB(255, 240, 170)));
}

}  // namespace

void DrawNavBarSignArt(TBitmap* bitmap, TdxNavBarSignArt art)
{
    switch (art) {
        case saOffice11Expand: DrawOffice11(bitmap, true); break;
        case saOffice11Collapse: DrawOffice11(bitmap, false); break;
        case saAdvExplorerExpand: DrawAdvExplorer(bitmap, true); break;
        case saAdvExplorerCollapse: DrawAdvExplorer(bitmap, false); break;
        case saNavPaneOverflow: DrawOverflow(bitmap); break;
        case saNavPaneSplitter: DrawSplitter(bitmap); break;
        case saNavPaneArrowUp: DrawArrow(bitmap, true); break;
        case saNavPaneArrowDown: DrawArrow(bitmap, false); break;
        case saNavPaneDefaultLarge: DrawFolder(bitmap, 24); break;
        case saNavPaneDefaultSmall: DrawFolder(bitmap, 16); break;
    }
}

const char* NavBarSignArtName(TdxNavBarSignArt art)
{
    switch (art) {
        case saOffice11Expand: return "DXNAVBAROFFICE11EXPANDSIGN";
        case saOffice11Collapse: return "DXNAVBAROFFICE11COLLAPSESIGN";
        case saAdvExplorerExpand: return "DXNAVBARADVEXPLORERBARGROUPCAPTIONEXPANDSIGN";
        case saAdvExplorerCollapse: return "DXNAVBARADVEXPLORERBARGROUPCAPTIONCOLLAPSESIGN";
        case saNavPaneOverflow: return "DXNAVBAROFFICE11NAVPANEOVERFLOW";
        case saNavPaneSplitter: return "DXNAVBAROFFICE11NAVPANESPLITTER";
        case saNavPaneArrowUp: return "DXNAVBAROFFICE11NAVPANEARROWUP";
        case saNavPaneArrowDown: return "DXNAVBAROFFICE11NAVPANEARROWDOWN";
        case saNavPaneDefaultLarge: return "DXNAVBAROFFICE11NAVPANEDEFAULTLARGE";
        case saNavPaneDefaultSmall: return "DXNAVBAROFFICE11NAVPANEDEFAULTSMALL";
    }
    return "";
}
