#pragma once

// Pixel pictures for drawing tests: a small surface with a DC over it, and its pixels written as
// rows of characters, so an expected result reads like the picture it is:
//
//     PixelCanvas canvas(4, 3);
//     Rectangle(canvas.DC(), 0, 0, 4, 3);
//     EXPECT_EQ(canvas.Rows(), Rows({"####",
//                                    "#..#",
//                                    "####"}));

#include "platform/gdi/device_context.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Characters for the colours tests use most; any other colour shows as '?'.
inline const std::map<COLORREF, char>& DefaultLegend()
{
    static const std::map<COLORREF, char> legend{
        {0xFFFFFF, '.'}, {0x000000, '#'}, {0x0000FF, 'r'}, {0x00FF00, 'g'},
        {0xFF0000, 'b'}, {0x808080, 'm'}, {0xFFFF00, 'c'}, {0x00FFFF, 'y'},
    };
    return legend;
}

// Rows joined by newlines, so a mismatch prints as two pictures.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string result;
    for (const char* row : rows) {
        result += row;
        result += '\n';
    }
    return result;
}

inline std::string PixelRows(const PixelView& view, const std::map<COLORREF, char>& legend = DefaultLegend())
{
    std::string result;
    for (int y = 0; y < view.Height; ++y) {
        for (int x = 0; x < view.Width; ++x) {
            auto it = legend.find(ColorRefFromPixel(view.At(x, y)));
            result += it == legend.end() ? '?' : it->second;
        }
        result += '\n';
    }
    return result;
}

// The picture of whatever the DC draws on (its selected bitmap or its surface).
inline std::string PixelRowsOfDC(HDC dc, const std::map<COLORREF, char>& legend = DefaultLegend())
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return "<no DC>";
    DrawScope scope(*context);
    if (!scope.IsValid())
        return "<no target>";
    return PixelRows(scope.View(), legend);
}

// The picture of a bitmap (monochrome bitmaps show their 1 bits white).
inline std::string PixelRowsOfBitmap(HBITMAP bitmap, const std::map<COLORREF, char>& legend = DefaultLegend())
{
    BitmapObject* object = FindGdiObjectOf<BitmapObject>(bitmap);
    if (!object)
        return "<no bitmap>";
    BitmapDrawScope scope(*object);
    return PixelRows(scope.View(), legend);
}

// A width x height surface of one colour with a DC over it; the DC goes with the canvas.
class PixelCanvas : public DrawingTarget
{
public:
    PixelCanvas(int width, int height, COLORREF fill = 0xFFFFFF)
        : FWidth(width), FHeight(height),
          FPixels(static_cast<std::size_t>(width) * height, PixelFromColorRef(fill)),
          FDC(CreateSurfaceDC(this))
    {
    }
    ~PixelCanvas() override { DeleteDC(FDC); }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC DC() const { return FDC; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    PixelView BeginDraw() override
    {
        ++FOpenDraws;
        return {FPixels.data(), FWidth, FHeight, FWidth};
    }
    void EndDraw(bool changed) override
    {
        --FOpenDraws;
        if (changed)
            ++FChangeCount;
    }

    COLORREF Color(int x, int y) const { return ColorRefFromPixel(FPixels[y * FWidth + x]); }
    std::uint32_t& Pixel(int x, int y) { return FPixels[y * FWidth + x]; }
    void Fill(COLORREF color) { FPixels.assign(FPixels.size(), PixelFromColorRef(color)); }
    const std::vector<std::uint32_t>& Pixels() const { return FPixels; }
    std::string Rows(const std::map<COLORREF, char>& legend = DefaultLegend()) const
    {
        return PixelRows({const_cast<std::uint32_t*>(FPixels.data()), FWidth, FHeight, FWidth}, legend);
    }
    // Drawing calls that marked the pixels changed, and BeginDraws not yet ended.
    int ChangeCount() const { return FChangeCount; }
    int OpenDraws() const { return FOpenDraws; }

private:
    int FWidth;
    int FHeight;
    std::vector<std::uint32_t> FPixels;
    HDC FDC;
    int FChangeCount = 0;
    int FOpenDraws = 0;
};
