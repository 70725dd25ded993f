#pragma once

#include "platform/gdi/gdiplus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// How the GDI+ subset samples an image it draws scaled: nearest neighbour, bilinear and bicubic
// (Catmull-Rom) over premultiplied pixels, with its rounding. Shared with code that renders the
// same pixels without a graphics object and must come out byte for byte the same. An Image offers
// Width, Height and Load(x, y) (a premultiplied pixel).
namespace image_sampling
{

struct Sample
{
    double R = 0, G = 0, B = 0, A = 0;
    void Add(std::uint32_t p, double w)
    {
        A += w * (p >> 24);
        R += w * ((p >> 16) & 0xFF);
        G += w * ((p >> 8) & 0xFF);
        B += w * (p & 0xFF);
    }
    std::uint32_t Pixel() const
    {
        // Rounds half away from zero, as lround, and clamps to 0..limit, without a library call:
        // this runs four times for every pixel drawn scaled.
        const auto c = [](double v, std::uint32_t limit) {
            if (!(v > 0))
                return 0u;
            if (v >= limit)
                return limit;
            auto whole = static_cast<std::uint32_t>(v);
            if (v - whole >= 0.5)
                ++whole;
            return std::min(whole, limit);
        };
        const std::uint32_t a = c(A, 255);
        return a << 24 | c(R, a) << 16 | c(G, a) << 8 | c(B, a);
    }
};

inline double CubicWeight(double d)
{
    // Catmull-Rom: passes through the pixels themselves, so a 1:1 draw is an exact copy.
    d = std::abs(d);
    if (d < 1)
        return 1.5 * d * d * d - 2.5 * d * d + 1;
    if (d < 2)
        return -0.5 * d * d * d + 2.5 * d * d - 4 * d + 2;
    return 0;
}

inline bool IsCubic(int interpolation)
{
    return interpolation == InterpolationModeBicubic || interpolation == InterpolationModeHighQualityBicubic ||
           interpolation == InterpolationModeHighQuality;
}

template <typename Image>
std::uint32_t SampleCubic(const Image& image, double u, double v)
{
    const auto clampX = [&](long x) { return static_cast<int>(std::clamp(x, 0L, long(image.Width - 1))); };
    const auto clampY = [&](long y) { return static_cast<int>(std::clamp(y, 0L, long(image.Height - 1))); };
    const long ix = std::lround(std::floor(u)), iy = std::lround(std::floor(v));
    const double fx = u - ix, fy = v - iy;
    if (fx == 0 && fy == 0)
        return image.Load(clampX(ix), clampY(iy));
    Sample sum;
    for (int j = -1; j <= 2; ++j) {
        const double wy = CubicWeight(j - fy);
        if (wy == 0)
            continue;
        for (int i = -1; i <= 2; ++i) {
            const double w = wy * CubicWeight(i - fx);
            if (w != 0)
                sum.Add(image.Load(clampX(ix + i), clampY(iy + j)), w);
        }
    }
    return sum.Pixel();
}

// Where one destination column (or row) samples the source: the pixel at or before the sample
// point, the one after it (both clamped to the image) and the fraction between them. Nearest
// neighbour takes Near only. Worked out once per column and once per row, not once per pixel.
struct AxisSample
{
    int Near = 0;
    int Far = 0;
    double Fraction = 0;
};

inline std::vector<AxisSample> AxisSamples(double sourceStart, double scale, int first, int last, double destinationStart,
                                    int limit, bool nearest)
{
    std::vector<AxisSample> samples;
    samples.reserve(static_cast<std::size_t>(std::max(0, last - first)));
    const auto clamp = [&](long i) { return static_cast<int>(std::clamp(i, 0L, long(limit - 1))); };
    for (int d = first; d < last; ++d) {
        const double u = sourceStart + (d - destinationStart) * scale;
        if (nearest) {
            samples.push_back({clamp(std::lround(std::floor(u + 0.5))), 0, 0});
            continue;
        }
        const long i = std::lround(std::floor(u));
        samples.push_back({clamp(i), clamp(i + 1), u - i});
    }
    return samples;
}

// Bilinear: the four neighbours by their weights. A weight of 0 adds nothing to the sum, so
// skipping it gives the same pixel; a column or row that falls on a pixel reads two, or one.
template <typename Image>
std::uint32_t SampleBilinear(const Image& image, const AxisSample& x, const AxisSample& y)
{
    const double fx = x.Fraction, fy = y.Fraction;
    if (fx == 0 && fy == 0)
        return image.Load(x.Near, y.Near);
    Sample sum;
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const int xs[4] = {x.Near, x.Far, x.Near, x.Far};
    const int ys[4] = {y.Near, y.Near, y.Far, y.Far};
    for (int k = 0; k < 4; ++k)
        if (weights[k] != 0)
            sum.Add(image.Load(xs[k], ys[k]), weights[k]);
    return sum.Pixel();
}

}  // namespace image_sampling
