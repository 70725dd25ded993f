#include "controls/bars/bar_office2003_colors.h"

#include "controls/foundation/office2003_colors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <array>

namespace
{
// Entry n of the bar painter -> the colour of the foundation's set that is made from scheme column n
// (with the same classic rule).
constexpr int kSetIndexOfEntry[kBarOffice11EntryCount] = {
    2,  3,  0,  1,  7,  4,  8,  5,  9,  6,  10, 11, 18, 19, 20, 21,
    24, 25, 38, 31, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52,
};
// The foundation's colours that hold the 92 % darkened toolbar gradient and the arrow colours.
constexpr int kDarkenedLight = 36;
constexpr int kDarkenedDark = 37;
constexpr int kGlyphBlack = 29;
constexpr int kGlyphWhite = 23;
} // namespace

int BarOffice11SetIndex(int entry)
{
    return entry >= 0 && entry < kBarOffice11EntryCount ? kSetIndexOfEntry[entry] : -1;
}

TColor BarOffice11Color(int entry)
{
    return Office11Color(BarOffice11SetIndex(entry));
}

namespace
{
// One brush per entry, made again when the scheme changed its colour. They are handles of the
// drawing layer, so they go when the bar library stops: a later start would find dead ones.
struct Office11Brushes
{
    std::array<HBRUSH, kBarOffice11EntryCount> Handles{};
    std::array<TColor, kBarOffice11EntryCount> Colors{};

    void Release()
    {
        for (HBRUSH& brush : Handles) {
            if (brush != nullptr)
                DeleteObject(brush);
            brush = nullptr;
        }
    }
};

Office11Brushes& Brushes()
{
    static Office11Brushes brushes;
    return brushes;
}
} // namespace

HBRUSH BarOffice11Brush(int entry)
{
    if (entry < 0 || entry >= kBarOffice11EntryCount)
        return nullptr;
    Office11Brushes& brushes = Brushes();
    const TColor color = BarOffice11Color(entry);
    HBRUSH& brush = brushes.Handles[std::size_t(entry)];
    if (brush == nullptr || brushes.Colors[std::size_t(entry)] != color) {
        if (brush != nullptr)
            DeleteObject(brush);
        brush = CreateSolidBrush(ColorToRGB(color));
        brushes.Colors[std::size_t(entry)] = color;
    }
    return brush;
}

namespace
{
// A toolbar's two-stage gradient changes only across the bar: the bar repaints pieces of it at
// every hot change, so one strip of it, filled once for its length and colours, is copied along
// the bar instead of filling it band by band each time.
struct GradientStrip
{
    static constexpr int kSpan = 256;  // the strip's extent along the bar

    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Previous = nullptr;
    int Length = 0;  // across the bar
    TColor Color1 = clNone;
    TColor Color2 = clNone;
    int Percent = 0;
    bool Vertical = false;

    void Release()
    {
        if (DC != nullptr) {
            SelectObject(DC, Previous);
            DeleteDC(DC);
        }
        if (Bitmap != nullptr)
            DeleteObject(Bitmap);
        *this = GradientStrip{};
    }

    bool Fits(int length, TColor color1, TColor color2, bool vertical) const
    {
        return DC != nullptr && Length == length && Color1 == color1 && Color2 == color2 &&
               Percent == Office11TwoStagePercent() && Vertical == vertical;
    }

    bool Make(int length, TColor color1, TColor color2, bool vertical)
    {
        Release();
        const TRect whole = vertical ? TRect{0, 0, length, kSpan} : TRect{0, 0, kSpan, length};
        HDC screen = GetDC(nullptr);
        DC = CreateCompatibleDC(screen);
        Bitmap = CreateCompatibleBitmap(screen, whole.Right, whole.Bottom);
        ReleaseDC(nullptr, screen);
        if (DC == nullptr || Bitmap == nullptr) {
            Release();
            return false;
        }
        Previous = SelectObject(DC, Bitmap);
        FillTwoStageGradientRect(DC, whole, color1, color2, vertical);
        Length = length;
        Color1 = color1;
        Color2 = color2;
        Percent = Office11TwoStagePercent();
        Vertical = vertical;
        return true;
    }
};

GradientStrip& Strip()
{
    static GradientStrip strip;
    return strip;
}

// Whether a copy gives what filling gives: on a raster display's 32-bit pixels, not on a recording,
// a printer's page or a bitmap of fewer colours (where a fill and a copy map colours differently).
bool CopiesAsFillsDo(HDC dc)
{
    const DWORD type = GetObjectType(dc);
    if (type != OBJ_DC && type != OBJ_MEMDC)
        return false;
    if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY)
        return false;
    if (type == OBJ_DC)
        return true;
    BITMAP bitmap{};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
    return selected != nullptr && GetObject(selected, sizeof(bitmap), &bitmap) != 0 && bitmap.bmBitsPixel == 32;
}
} // namespace

void FillBarOffice11TwoStageGradient(HDC dc, const TRect& r, TColor color1, TColor color2, bool vertical)
{
    const int length = vertical ? r.Width() : r.Height();
    const int span = vertical ? r.Height() : r.Width();
    GradientStrip& strip = Strip();
    // Under two pixels across, or of one colour, the fill is one rectangle already.
    if (length <= 1 || span <= 0 || color1 == color2 || !CopiesAsFillsDo(dc) ||
        (!strip.Fits(length, color1, color2, vertical) && !strip.Make(length, color1, color2, vertical))) {
        FillTwoStageGradientRect(dc, r, color1, color2, vertical);
        return;
    }
    for (int at = 0; at < span; at += GradientStrip::kSpan) {
        const int piece = std::min(GradientStrip::kSpan, span - at);
        if (vertical)
            BitBlt(dc, r.Left, r.Top + at, length, piece, strip.DC, 0, 0, SRCCOPY);
        else
            BitBlt(dc, r.Left + at, r.Top, piece, length, strip.DC, 0, 0, SRCCOPY);
    }
}

void ReleaseBarOffice11Brushes()
{
    Brushes().Release();
    Strip().Release();
}

TColor BarOffice11DarkenedBarColor(int which)
{
    return Office11Color(which == 0 ? kDarkenedLight : kDarkenedDark);
}

TColor BarOffice11GlyphBlack()
{
    return Office11Color(kGlyphBlack);
}

TColor BarOffice11GlyphWhite()
{
    return Office11Color(kGlyphWhite);
}

bool BarOffice11UsesSchemeColors()
{
    return IsOffice11SchemeColors();
}
