#include "controls/bars/bar_office2003_colors.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_object.h"

#include <array>
#include "controls/foundation/office2003_colors.h"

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

void ReleaseBarOffice11Brushes()
{
    Brushes().Release();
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
