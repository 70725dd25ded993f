#pragma once

#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

// The toolkit the program's drawn artwork shares: shapes are tests of a point in the art's own
// square of units, and a canvas covers each pixel with 4 x 4 samples of them, so edges are smooth
// at every size and the same calls always give the same pixels (top-down premultiplied 0xAARRGGBB).
namespace art {

struct Rgb
{
    double R, G, B;
};

Rgb Mix(Rgb a, Rgb b, double t);

using Inside = std::function<bool(double x, double y)>;
using Paint = std::function<Rgb(double x, double y)>;
using Point = std::pair<double, double>;

class ArtCanvas
{
public:
    // A square canvas of pixels x pixels that holds a square of units x units.
    ArtCanvas(int pixels, double units);

    void Fill(const Inside& inside, const Paint& paint, double opacity = 1.0);
    void Fill(const Inside& inside, Rgb colour, double opacity = 1.0);

    int Pixels() const { return FSize; }
    GdiplusPixels Take();

private:
    // Straight colour over what is there; the pixels stay premultiplied.
    void Blend(int x, int y, Rgb c, double a);

    int FSize;
    double FScale;
    std::vector<std::uint32_t> FPixels;
};

Inside Rect(double left, double top, double right, double bottom);
Inside RoundedRect(double left, double top, double right, double bottom, double radius);
Inside Circle(double cx, double cy, double radius);
// A ring: inside the outer circle and outside the inner one.
Inside Ring(double cx, double cy, double outer, double inner);
// A polyline stroked with round ends and joins.
Inside Stroke(std::vector<Point> points, double width);
Inside Triangle(double ax, double ay, double bx, double by, double cx, double cy);
// A closed polygon, filled by the even-odd rule.
Inside Polygon(std::vector<Point> points);
Inside Union(Inside a, Inside b);
Inside Minus(Inside a, Inside b);
Inside Intersect(Inside a, Inside b);
// The shape moved by (dx, dy) units.
Inside Moved(Inside shape, double dx, double dy);

Paint Vertical(Rgb top, Rgb bottom, double from, double to);

// Tango's palette.
constexpr Rgb kButter{237, 212, 0};
constexpr Rgb kButterLight{252, 233, 79};
constexpr Rgb kButterDark{196, 160, 0};
constexpr Rgb kOrange{245, 121, 0};
constexpr Rgb kOrangeLight{252, 175, 62};
constexpr Rgb kOrangeDark{206, 92, 0};
constexpr Rgb kChocolateLight{233, 185, 110};
constexpr Rgb kChocolate{193, 125, 17};
constexpr Rgb kChocolateDark{143, 89, 2};
constexpr Rgb kSkyBlueLight{114, 159, 207};
constexpr Rgb kSkyBlueDark{32, 74, 135};
constexpr Rgb kSkyBlue{52, 101, 164};
constexpr Rgb kPlumLight{173, 127, 168};
constexpr Rgb kPlum{117, 80, 123};
constexpr Rgb kPlumDark{92, 53, 102};
constexpr Rgb kScarletLight{239, 41, 41};
constexpr Rgb kScarlet{204, 0, 0};
constexpr Rgb kScarletDark{164, 0, 0};
constexpr Rgb kChameleonLight{138, 226, 52};
constexpr Rgb kChameleon{115, 210, 22};
constexpr Rgb kChameleonDark{78, 154, 6};
constexpr Rgb kAluminiumLight{238, 238, 236};
constexpr Rgb kAluminium{211, 215, 207};
constexpr Rgb kAluminiumMid{186, 189, 182};
constexpr Rgb kAluminiumDark{136, 138, 133};
constexpr Rgb kSlate{85, 87, 83};
constexpr Rgb kSlateDark{46, 52, 54};
constexpr Rgb kWhite{255, 255, 255};

// The picture as PNG bytes (empty when it cannot be encoded).
std::vector<std::uint8_t> ArtPngBytes(const GdiplusPixels& pixels);
// Writes the picture as a PNG file; false, with a message naming the tool on standard error, when
// it cannot.
bool WriteArtPng(const std::filesystem::path& path, const GdiplusPixels& pixels, const char* tool);

} // namespace art
