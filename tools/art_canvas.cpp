/*
 * Renders pictures in software from shapes given as functions. A caller builds an Inside from the
 * shape makers and combiners, picks a colour or a Paint, and hands both to a canvas, whose Fill
 * samples the shape and blends the covered pixels over what earlier fills left in FPixels. The
 * order of fills is therefore the drawing order. Take ends the drawing by moving the pixels out,
 * and the PNG helpers encode and write them.
 */
#include "tools/art_canvas.h"

#include "imaging/gdiplus_png_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace art {

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// FScale is units per pixel: 256 units on 32 pixels give 8. The pixel count is a divisor, so it
// must be positive.
ArtCanvas::ArtCanvas(int pixels, double units)
    : FSize(pixels), FScale(units / pixels), FPixels(std::size_t(pixels) * pixels, 0)
{
}

void ArtCanvas::Fill(const Inside& inside, const Paint& paint, double opacity)
{
    constexpr int kSamples = 4;
    for (int py = 0; py < FSize; ++py)
        for (int px = 0; px < FSize; ++px) {
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way. A shape over the pixel's
            // left half takes 8 of 16 hits and is blended at half the opacity.
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside((px + (sx + 0.5) / kSamples) * FScale, (py + (sy + 0.5) / kSamples) * FScale))
                        ++hits;
            // The paint is asked once, at the pixel's centre, which may lie outside the shape, so
            // it must give a colour there too.
            if (hits > 0)
                Blend(px, py, paint((px + 0.5) * FScale, (py + 0.5) * FScale),
                      opacity * hits / double(kSamples * kSamples));
        }
}

void ArtCanvas::Fill(const Inside& inside, Rgb colour, double opacity)
{
    Fill(
        inside, [colour](double, double) { return colour; }, opacity);
}

GdiplusPixels ArtCanvas::Take()
{
    GdiplusPixels image;
    image.Width = FSize;
    image.Height = FSize;
    // The pixels are moved, not copied, so no Fill may follow: FSize would still count pixels the
    // canvas no longer holds.
    image.Pixels = std::move(FPixels);
    return image;
}

void ArtCanvas::Blend(int x, int y, Rgb c, double a)
{
    std::uint32_t& p = FPixels[std::size_t(y) * FSize + x];
    const double da = (p >> 24) / 255.0;
    const double dr = (p >> 16) & 0xFF, dg = (p >> 8) & 0xFF, db = p & 0xFF;
    const auto q = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    // The old channels already carry their alpha, so they are only scaled by 1 - a. White at 0.5
    // over a clear pixel gives 127.5 in all four channels, rounded to 0x80808080.
    p = q((a + da * (1 - a)) * 255) << 24 | q(c.R * a + dr * (1 - a)) << 16 | q(c.G * a + dg * (1 - a)) << 8 |
        q(c.B * a + db * (1 - a));
}

Inside Rect(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Inside RoundedRect(double left, double top, double right, double bottom, double radius)
{
    return [=](double x, double y) {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        // The nearest point of the rectangle shrunk by the radius. The radius may be at most half
        // the shorter side, or the clamp's bounds would cross.
        const double cx = std::clamp(x, left + radius, right - radius);
        const double cy = std::clamp(y, top + radius, bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Inside Circle(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Inside Ring(double cx, double cy, double outer, double inner)
{
    return Minus(Circle(cx, cy, outer), Circle(cx, cy, inner));
}

namespace {
double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // The clamp keeps the nearest point on the segment, which gives strokes their round ends. The
    // two ends must differ, since their squared distance is the divisor.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ex = ax + t * dx - x, ey = ay + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
}
} // namespace

Inside Stroke(std::vector<Point> points, double width)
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
        // Equal signs mean the same side of all three edges; accepting both signs lets the corners
        // come in either order.
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
}

Inside Polygon(std::vector<Point> points)
{
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The first test fails for a level edge, so the division after it never has a zero
            // divisor.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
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

Inside Intersect(Inside a, Inside b)
{
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}

Inside Moved(Inside shape, double dx, double dy)
{
    return [shape = std::move(shape), dx, dy](double x, double y) { return shape(x - dx, y - dy); };
}

Paint Vertical(Rgb top, Rgb bottom, double from, double to)
{
    return [=](double, double y) { return Mix(top, bottom, std::clamp((y - from) / (to - from), 0.0, 1.0)); };
}

std::vector<std::uint8_t> ArtPngBytes(const GdiplusPixels& pixels)
{
    std::vector<std::uint8_t> bytes;
    if (!EncodePngForGdiplus(pixels, bytes))
        bytes.clear();
    return bytes;
}

bool WriteArtPng(const std::filesystem::path& path, const GdiplusPixels& pixels, const char* tool)
{
    const std::vector<std::uint8_t> bytes = ArtPngBytes(pixels);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Writing no bytes leaves the stream good, so a failed encoding needs its own test.
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "%s: could not write %s\n", tool, path.string().c_str());
        return false;
    }
    return true;
}

} // namespace art
