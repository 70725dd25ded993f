#pragma once

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"

#include <initializer_list>

// Small flags drawn in code for the image combo box tests and screenshots: 16 x 16 images, the
// flag 16 x 11 in the middle with a dark rim, fuchsia around it for transparency.
namespace flag_images
{

enum class Stripes { Horizontal, Vertical };

struct Flag
{
    Stripes Direction;
    std::initializer_list<TColor> Colours;
    TColor Cross = clNone;  // a Nordic cross over the stripes, when not clNone
    TColor Disc = clNone;   // a disc in the middle, when not clNone
};

constexpr int kSize = 16;
constexpr int kFlagTop = 3;
constexpr int kFlagHeight = 11;

inline void DrawFlag(TCanvas& canvas, const Flag& flag)
{
    const TRect area{0, kFlagTop, kSize, kFlagTop + kFlagHeight};
    const int count = int(flag.Colours.size());
    int i = 0;
    for (TColor colour : flag.Colours) {
        canvas.GetBrush()->SetColor(colour);
        if (flag.Direction == Stripes::Horizontal)
            canvas.FillRect({area.Left, area.Top + area.Height() * i / count, area.Right,
                             area.Top + area.Height() * (i + 1) / count});
        else
            canvas.FillRect({area.Left + area.Width() * i / count, area.Top,
                             area.Left + area.Width() * (i + 1) / count, area.Bottom});
        ++i;
    }
    if (flag.Cross != clNone) {
        canvas.GetBrush()->SetColor(flag.Cross);
        canvas.FillRect({area.Left + 4, area.Top, area.Left + 7, area.Bottom});
        canvas.FillRect({area.Left, area.Top + 4, area.Right, area.Top + 7});
    }
    if (flag.Disc != clNone) {
        canvas.GetBrush()->SetColor(flag.Disc);
        canvas.GetPen()->SetColor(flag.Disc);
        canvas.Ellipse(5, kFlagTop + 3, 11, kFlagTop + 9);
    }
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.GetPen()->SetColor(TColor(0x404040));
    canvas.Rectangle(area);
    canvas.GetBrush()->SetStyle(bsSolid);
}

// Russia, France, Germany, Italy, Ukraine, Japan, Sweden, Finland.
inline const Flag kFlags[] = {
    {Stripes::Horizontal, {clWhite, TColor(0xA73900), TColor(0x1E2BD5)}},
    {Stripes::Vertical, {TColor(0xA45500), clWhite, TColor(0x3541EF)}},
    {Stripes::Horizontal, {TColor(0x000000), TColor(0x0000DD), TColor(0x00CEFF)}},
    {Stripes::Vertical, {TColor(0x458C00), clWhite, TColor(0x392BCD)}},
    {Stripes::Horizontal, {TColor(0xBB5B00), TColor(0x00D5FF)}},
    {Stripes::Horizontal, {clWhite}, clNone, TColor(0x2D00BC)},
    {Stripes::Horizontal, {TColor(0xA86A00)}, TColor(0x00CCFE)},
    {Stripes::Horizontal, {clWhite}, TColor(0x803500)},
};
constexpr int kFlagCount = int(std::size(kFlags));

// Adds the first count flags to list (sized 16 x 16 here).
inline void AddFlags(TCustomImageList& list, int count = kFlagCount)
{
    list.SetSize(kSize, kSize);
    for (int n = 0; n < count && n < kFlagCount; ++n) {
        TBitmap image;
        image.SetPixelFormat(pf24bit);
        image.SetSize(kSize, kSize);
        TCanvas& canvas = *image.GetCanvas();
        canvas.GetBrush()->SetColor(clFuchsia);
        canvas.FillRect({0, 0, kSize, kSize});
        DrawFlag(canvas, kFlags[n]);
        list.AddMasked(&image, clFuchsia);
    }
}

}  // namespace flag_images
