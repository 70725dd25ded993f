#include "report/report_print_pictures.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/int_text.h"

#include <array>

namespace
{
constexpr int kSheetWidth = 18;
constexpr int kSheetHeight = 24;
constexpr int kFold = 5;
// Sheets behind one another peek out this far at the right, where their numbers stand.
constexpr int kFanX = 8;
constexpr int kFanY = 6;
constexpr TColor kSheetShadow = TColor(0x808080);

// One sheet with a folded top right corner and its number at the right, where a sheet in front of
// it leaves it visible.
void DrawSheet(TCanvas& canvas, int x, int y, int number)
{
    const std::array<TPoint, 5> outline = {TPoint{x, y}, TPoint{x + kSheetWidth - kFold, y},
                                           TPoint{x + kSheetWidth, y + kFold},
                                           TPoint{x + kSheetWidth, y + kSheetHeight}, TPoint{x, y + kSheetHeight}};
    canvas.GetPen()->SetColor(clBlack);
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clWhite);
    canvas.Polygon(outline);
    const std::array<TPoint, 3> fold = {TPoint{x + kSheetWidth - kFold, y},
                                        TPoint{x + kSheetWidth - kFold, y + kFold},
                                        TPoint{x + kSheetWidth, y + kFold}};
    canvas.GetBrush()->SetColor(TColor(0xC0C0C0));
    canvas.Polygon(fold);
    canvas.GetPen()->SetColor(kSheetShadow);
    canvas.MoveTo(x + 1, y + kSheetHeight + 1);
    canvas.LineTo(x + kSheetWidth + 1, y + kSheetHeight + 1);
    canvas.LineTo(x + kSheetWidth + 1, y + kFold);
    const AnsiString text = IntToStr(number);
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.GetFont()->SetColor(clBlack);
    canvas.TextOut(x + kSheetWidth - kFanX + (kFanX - canvas.TextWidth(text)) / 2,
                   y + kFold + (kSheetHeight - kFold - canvas.TextHeight(text)) / 2, text);
}
}

void DrawPrinterPicture(TCanvas& canvas, int x, int y)
{
    canvas.GetPen()->SetColor(clBlack);
    canvas.GetBrush()->SetStyle(bsSolid);
    // The sheet standing in the feeder.
    canvas.GetBrush()->SetColor(clWhite);
    canvas.Rectangle(x + 4, y, x + 14, y + 7);
    // The body, lit from above, with its output slot and a green power light.
    canvas.GetBrush()->SetColor(TColor(0xC0C0C0));
    canvas.Rectangle(x, y + 6, x + 18, y + 14);
    canvas.GetPen()->SetColor(clWhite);
    canvas.MoveTo(x + 1, y + 7);
    canvas.LineTo(x + 17, y + 7);
    canvas.GetPen()->SetColor(TColor(0x404040));
    canvas.MoveTo(x + 3, y + 11);
    canvas.LineTo(x + 15, y + 11);
    canvas.SetPixels(x + 15, y + 8, TColor(0x00C000));
    // The base under the body.
    canvas.GetPen()->SetColor(clBlack);
    canvas.GetBrush()->SetColor(kSheetShadow);
    canvas.Rectangle(x + 1, y + 13, x + 17, y + 16);
}

void DrawCopiesPicture(TCanvas& canvas, int width, int height, bool collated)
{
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clBtnFace);
    canvas.FillRect(TRect{0, 0, width, height});
    canvas.GetFont()->SetName("Arial");
    canvas.GetFont()->SetSize(7);
    if (collated) {
        // Two sets, each with sheet 1 in front and sheets 2 and 3 peeking out behind it.
        for (int set = 0; set < 2; ++set)
            for (int sheet = 3; sheet >= 1; --sheet)
                DrawSheet(canvas, 8 + set * 38 + (sheet - 1) * kFanX, 4 + (sheet - 1) * kFanY, sheet);
        return;
    }
    // Three pairs, each the second copy of a sheet peeking out behind the first.
    for (int sheet = 1; sheet <= 3; ++sheet)
        for (int copy = 1; copy >= 0; --copy)
            DrawSheet(canvas, (sheet - 1) * 31 + copy * kFanX, 8 + copy * kFanY, sheet);
}

void DrawStepGlyph(TBitmap& glyph, bool up)
{
    constexpr int kWidth = 7;
    constexpr int kHeight = 4;
    // One row more than the arrow, so that the bottom left pixel gives the transparent colour.
    glyph.SetSize(kWidth, kHeight + 1);
    TCanvas& canvas = *glyph.GetCanvas();
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clOlive);
    canvas.FillRect(TRect{0, 0, kWidth, kHeight + 1});
    for (int row = 0; row < kHeight; ++row) {
        const int y = up ? kHeight - 1 - row : row;
        for (int x = row; x < kWidth - row; ++x)
            canvas.SetPixels(x, y, clBlack);
    }
}
