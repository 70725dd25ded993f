#include "tools/app_art.h"

#include "imaging/gdiplus_png_codec.h"

#include <algorithm>
#include <cmath>
#include <functional>

// A named namespace: the tests compile this file into a program of combined units.
namespace app_art
{

struct Rgb
{
    double R, G, B;
};

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// A shape is a test of a point in the art's own square of units; the canvas scales it to pixels
// and covers each pixel with 4 x 4 samples, so edges are smooth at every size.
using Inside = std::function<bool(double x, double y)>;
using Paint = std::function<Rgb(double x, double y)>;

class ArtCanvas
{
public:
    ArtCanvas(int pixels, double units) : FSize(pixels), FScale(units / pixels), FPixels(std::size_t(pixels) * pixels, 0)
    {
    }

    void Fill(const Inside& inside, const Paint& paint, double opacity = 1.0)
    {
        constexpr int kSamples = 4;
        for (int py = 0; py < FSize; ++py)
            for (int px = 0; px < FSize; ++px) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        if (inside((px + (sx + 0.5) / kSamples) * FScale, (py + (sy + 0.5) / kSamples) * FScale))
                            ++hits;
                if (hits > 0)
                    Blend(px, py, paint((px + 0.5) * FScale, (py + 0.5) * FScale),
                          opacity * hits / double(kSamples * kSamples));
            }
    }
    void Fill(const Inside& inside, Rgb colour, double opacity = 1.0)
    {
        Fill(inside, [colour](double, double) { return colour; }, opacity);
    }

    GdiplusPixels Take()
    {
        GdiplusPixels image;
        image.Width = FSize;
        image.Height = FSize;
        image.Pixels = std::move(FPixels);
        return image;
    }

private:
    // Straight colour over what is there; the pixels stay premultiplied.
    void Blend(int x, int y, Rgb c, double a)
    {
        std::uint32_t& p = FPixels[std::size_t(y) * FSize + x];
        const double da = (p >> 24) / 255.0;
        const double dr = (p >> 16) & 0xFF, dg = (p >> 8) & 0xFF, db = p & 0xFF;
        const auto q = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
        p = q((a + da * (1 - a)) * 255) << 24 | q(c.R * a + dr * (1 - a)) << 16 | q(c.G * a + dg * (1 - a)) << 8 |
            q(c.B * a + db * (1 - a));
    }

    int FSize;
    double FScale;
    std::vector<std::uint32_t> FPixels;
};

Inside RoundedRect(double left, double top, double right, double bottom, double radius)
{
    return [=](double x, double y) {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        const double cx = std::clamp(x, left + radius, right - radius);
        const double cy = std::clamp(y, top + radius, bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Inside Circle(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ex = ax + t * dx - x, ey = ay + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
}

// A polyline stroked with round ends and joins.
Inside Stroke(std::vector<std::pair<double, double>> points, double width)
{
    return [points = std::move(points), half = width / 2](double x, double y) {
        for (std::size_t i = 1; i < points.size(); ++i)
            if (DistanceToSegment(x, y, points[i - 1].first, points[i - 1].second, points[i].first,
                                  points[i].second) <= half)
                return true;
        return false;
    };
}

Inside Triangle(double ax, double ay, double bx, double by, double cx, double cy)
{
    return [=](double x, double y) {
        const auto side = [&](double px, double py, double qx, double qy) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
}

Inside Union(Inside a, Inside b)
{
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}

Inside Minus(Inside a, Inside b)
{
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

Paint Vertical(Rgb top, Rgb bottom, double from, double to)
{
    return [=](double, double y) { return Mix(top, bottom, std::clamp((y - from) / (to - from), 0.0, 1.0)); };
}

// Tango's palette.
constexpr Rgb kSkyBlueLight{114, 159, 207};
constexpr Rgb kSkyBlueDark{32, 74, 135};
constexpr Rgb kSkyBlue{52, 101, 164};
constexpr Rgb kScarletLight{239, 41, 41};
constexpr Rgb kScarlet{204, 0, 0};
constexpr Rgb kScarletDark{164, 0, 0};
constexpr Rgb kChameleonLight{138, 226, 52};
constexpr Rgb kChameleon{115, 210, 22};
constexpr Rgb kChameleonDark{78, 154, 6};
constexpr Rgb kAluminiumLight{238, 238, 236};
constexpr Rgb kAluminiumDark{136, 138, 133};
constexpr Rgb kWhite{255, 255, 255};

// The icon on a square of 256 units: a blue tile, on it the directory's white card with its lines
// of entries, and the red map pin that finds an entry in the city.
void DrawIconArt(ArtCanvas& canvas, int size)
{
    canvas.Fill(RoundedRect(8, 8, 248, 248, 44), kSkyBlueDark);
    canvas.Fill(RoundedRect(14, 14, 242, 242, 38), Vertical(kSkyBlueLight, kSkyBlue, 14, 242));
    canvas.Fill(RoundedRect(52, 40, 196, 216, 14), kAluminiumDark, 0.55);
    canvas.Fill(RoundedRect(46, 34, 190, 208, 14), Vertical(kWhite, kAluminiumLight, 34, 208));
    // Small sizes show the card's lines as two bold bars; large ones as a heading and entries.
    if (size < 32) {
        canvas.Fill(RoundedRect(66, 64, 170, 86, 8), kSkyBlue);
        canvas.Fill(RoundedRect(66, 110, 130, 130, 8), kAluminiumDark);
    } else {
        canvas.Fill(RoundedRect(66, 60, 170, 78, 6), kSkyBlue);
        for (int row = 0; row < 4; ++row) {
            const double top = 98 + row * 26;
            canvas.Fill(RoundedRect(66, top, row % 2 == 0 ? 150 : 134, top + 10, 5), kAluminiumDark);
        }
    }
    const Inside pin = Union(Circle(176, 146, 46), Triangle(136, 170, 216, 170, 176, 236));
    canvas.Fill(pin, kScarletDark);
    const Inside pinFace = Union(Circle(176, 146, 39), Triangle(143, 168, 209, 168, 176, 226));
    canvas.Fill(pinFace, Vertical(kScarletLight, kScarlet, 100, 226));
    canvas.Fill(Circle(176, 144, 16), kWhite);
}

} // namespace app_art

using namespace app_art;

const std::vector<int>& AppIconSizes()
{
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
    return sizes;
}

GdiplusPixels DrawAppIcon(int size)
{
    ArtCanvas canvas(size, 256);
    DrawIconArt(canvas, size);
    return canvas.Take();
}

GdiplusPixels DrawPickerGlyph(PickerGlyph glyph)
{
    // A round button of 32 units: a green one with a tick to choose, a red one with a cross to
    // cancel, each with a darker rim and a light upper half.
    ArtCanvas canvas(32, 32);
    const bool choose = glyph == PickerGlyph::Choose;
    const Rgb rim = choose ? kChameleonDark : kScarletDark;
    canvas.Fill(Circle(16, 16, 14.5), rim);
    canvas.Fill(Circle(16, 16, 13), Vertical(choose ? kChameleonLight : kScarletLight, choose ? kChameleon : kScarlet, 3, 29));
    canvas.Fill(Minus(Circle(16, 12, 11), Circle(16, 30, 17)), kWhite, 0.25);
    if (choose)
        canvas.Fill(Stroke({{9, 16.5}, {14, 21.5}, {23, 10.5}}, 4.2), kWhite);
    else
        canvas.Fill(Union(Stroke({{10.5, 10.5}, {21.5, 21.5}}, 4.2), Stroke({{21.5, 10.5}, {10.5, 21.5}}, 4.2)), kWhite);
    return canvas.Take();
}

const char* PickerGlyphResourceName(PickerGlyph glyph)
{
    return glyph == PickerGlyph::Choose ? "PICKER_CHOOSE" : "PICKER_CANCEL";
}

std::vector<std::uint8_t> ArtPng(const GdiplusPixels& pixels)
{
    std::vector<std::uint8_t> bytes;
    if (!EncodePngForGdiplus(pixels, bytes))
        bytes.clear();
    return bytes;
}
