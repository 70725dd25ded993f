#include "controls/foundation/office2003_glyphs.h"

#include "platform/forms/bitmap.h"

namespace {
constexpr int kExpandButtonSize = 11;
constexpr int kSubMenuExpandSize = 16;

// Two stacked chevrons pointing down, black two-pixel strokes as crisp as the menu's scroll arrows
// on a light menu in every scheme (the scheme tint leaves black alone). The background is magenta,
// the colour the painter leaves out.
void DrawSubMenuExpand(TCanvas* canvas)
{
    canvas->GetBrush()->SetColor(clFuchsia);
    canvas->FillRect({0, 0, kSubMenuExpandSize, kSubMenuExpandSize});
    for (int chevron = 0; chevron < 2; ++chevron) {
        const int top = 4 + chevron * 4;
        for (int row = 0; row < 3; ++row) {
            // Each row is two pixels on either arm of the chevron.
            for (int dx = 0; dx < 2; ++dx) {
                canvas->SetPixels(4 + row + dx, top + row, clBlack);
                canvas->SetPixels(11 - row - dx, top + row, clBlack);
            }
        }
    }
}

// A square box with a light face, a blue-grey frame and a dark sign.
void DrawExpandButton(TCanvas* canvas, bool plus)
{
    const TColor frame = Office11ExpandButtonColor(0);
    const TColor sign = Office11ExpandButtonColor(1);
    canvas->GetBrush()->SetColor(frame);
    canvas->FillRect({0, 0, kExpandButtonSize, kExpandButtonSize});
    for (int y = 1; y < kExpandButtonSize - 1; ++y) {
        // The face darkens a little toward the bottom.
        const int shade = 255 - (y - 1) * 5;
        canvas->GetBrush()->SetColor(TColor(RGB(BYTE(shade), BYTE(shade), BYTE(shade - 8))));
        canvas->FillRect({1, y, kExpandButtonSize - 1, y + 1});
    }
    const int middle = kExpandButtonSize / 2;
    canvas->GetBrush()->SetColor(sign);
    canvas->FillRect({2, middle, kExpandButtonSize - 2, middle + 1});
    if (plus)
        canvas->FillRect({middle, 2, middle + 1, kExpandButtonSize - 2});
}
} // namespace

std::unique_ptr<TBitmap> CreateOffice11GlyphBitmap(TOffice11Glyph glyph)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    if (glyph == ogSubMenuExpand) {
        bitmap->SetSize(kSubMenuExpandSize, kSubMenuExpandSize);
        DrawSubMenuExpand(bitmap->GetCanvas());
    } else {
        bitmap->SetSize(kExpandButtonSize, kExpandButtonSize);
        DrawExpandButton(bitmap->GetCanvas(), glyph == ogExpandButtonPlus);
    }
    return bitmap;
}
