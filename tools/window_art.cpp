/*
 * Draws two fixed pictures with canvas calls: the splash and the region hint. Each public function
 * gives DrawOnBitmap a size and a painter, and gets the finished pixels back. Pen, brush and font
 * settings stay on the canvas between calls, so a painter's steps depend on their order.
 */
#include "tools/window_art.h"

#include "tools/bitmap_art.h"

#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/cp1251.h"

#include <cmath>

namespace
{
constexpr int kSplashWidth = 500;
constexpr int kSplashHeight = 337;

// Red goes in the low byte: (214, 48, 49) gives 0x3130D6. Nothing is masked, so each channel must
// be 0 to 255.
TColor ArtColour(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

// Dark blue at the top to a lighter blue at the bottom, one row at a time.
void FillSky(TCanvas* canvas)
{
    for (int y = 0; y < kSplashHeight; ++y) {
        // Dividing by the height less one makes t reach exactly 1 on the last row, so the colour
        // runs from (18, 52, 112) to (58, 122, 192).
        const double t = double(y) / (kSplashHeight - 1);
        canvas->GetBrush()->SetColor(ArtColour(int(18 + 40 * t), int(52 + 70 * t), int(112 + 80 * t)));
        canvas->FillRect(TRect{0, y, kSplashWidth, y + 1});
    }
}

void Line(TCanvas* canvas, int x1, int y1, int x2, int y2)
{
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

// The plan: a grid of quarters cut by an avenue, a river winding across, a marked place.
void DrawPlan(TCanvas* canvas)
{
    canvas->GetPen()->SetColor(ArtColour(92, 138, 196));
    canvas->GetPen()->SetWidth(1);
    // Streets lean 60 pixels left on their way down, so none gets further left than x = 190 and
    // the left side stays plain sky.
    for (int x = 250; x < kSplashWidth; x += 38)
        Line(canvas, x, 0, x - 60, kSplashHeight);
    for (int y = 20; y < kSplashHeight; y += 34)
        Line(canvas, 200, y + 30, kSplashWidth, y);
    canvas->GetPen()->SetColor(ArtColour(230, 200, 120));
    canvas->GetPen()->SetWidth(4);
    Line(canvas, 220, kSplashHeight, kSplashWidth, 90);

    canvas->GetPen()->SetColor(ArtColour(120, 190, 235));
    canvas->GetPen()->SetWidth(9);
    // Swings between x = 255 and 345, one full wave in about 302 rows. The line starts above the
    // picture and ends below it, which keeps the ends of the wide stroke out of sight.
    const auto riverX = [](int y) { return int(300 + 45 * std::sin(y / 48.0)); };
    canvas->MoveTo(riverX(-8), -8);
    for (int y = 0; y <= kSplashHeight + 8; y += 8)
        canvas->LineTo(riverX(y), y);

    canvas->GetPen()->SetColor(ArtColour(255, 255, 255));
    canvas->GetPen()->SetWidth(2);
    canvas->GetBrush()->SetColor(ArtColour(214, 48, 49));
    canvas->Ellipse(398, 128, 430, 160);
    canvas->GetBrush()->SetColor(ArtColour(255, 255, 255));
    canvas->Ellipse(408, 138, 420, 150);
}

void DrawTitle(TCanvas* canvas)
{
    // Without a clear brush the text would paint boxes over the sky behind the letters.
    canvas->GetBrush()->SetStyle(bsClear);
    TFont* font = canvas->GetFont();
    font->SetName("Tahoma");
    font->SetCharset(204);
    font->SetColor(ArtColour(255, 255, 255));
    font->SetStyle(TFontStyles{fsBold});
    font->SetHeight(-34);
    canvas->TextOut(28, 40, "CD Ормилан"_cp);
    font->SetHeight(-26);
    canvas->TextOut(30, 84, "2010"_cp);
    font->SetStyle(TFontStyles{});
    font->SetHeight(-15);
    font->SetColor(ArtColour(214, 228, 247));
    canvas->TextOut(30, 262, "Справочник организаций"_cp);
    canvas->TextOut(30, 284, "с картой города"_cp);
}

// The round button the region hint points to: an orange disc with a light rim and the blue
// square mark, and an arrow from it towards the top left corner, on a clear background.
void DrawRegionHint(TCanvas* canvas)
{
    // Nothing else in this painter is magenta, so the background stays distinct from the drawing.
    canvas->GetBrush()->SetColor(ArtColour(255, 0, 255));
    canvas->FillRect(TRect{0, 0, 41, 41});
    canvas->GetPen()->SetColor(ArtColour(184, 112, 24));
    canvas->GetPen()->SetWidth(1);
    canvas->GetBrush()->SetColor(ArtColour(247, 170, 58));
    canvas->Ellipse(12, 12, 40, 40);
    canvas->GetPen()->SetColor(ArtColour(255, 236, 200));
    // The clear brush lets the second ellipse add a rim without covering the orange; solid must
    // return before the square is filled.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->Ellipse(14, 14, 38, 38);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetPen()->SetColor(ArtColour(28, 78, 150));
    canvas->GetBrush()->SetColor(ArtColour(70, 140, 220));
    canvas->Rectangle(20, 20, 32, 32);
    canvas->GetPen()->SetColor(ArtColour(21, 66, 139));
    canvas->GetPen()->SetWidth(2);
    Line(canvas, 12, 12, 2, 2);
    Line(canvas, 2, 2, 9, 2);
    Line(canvas, 2, 2, 2, 9);
}

void DrawSplash(TCanvas* canvas)
{
    // Each layer covers the one before, so the sky has to come first and the title last.
    FillSky(canvas);
    DrawPlan(canvas);
    DrawTitle(canvas);
}
} // namespace

GdiplusPixels DrawSplashPicture() { return DrawOnBitmap(kSplashWidth, kSplashHeight, &DrawSplash); }

GdiplusPixels DrawRegionHintPicture() { return DrawOnBitmap(41, 41, &DrawRegionHint); }
