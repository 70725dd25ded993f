#pragma once

#include "platform/gdi/gdiplus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// point, the one after it (both clamped to the image), the fraction between them and that fraction
// in fixed point (kWeightOne is 1). Nearest neighbour takes Near only. Worked out once per column
// and once per row, not once per pixel.
constexpr int kWeightBits = 24;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;

struct AxisSample
{
    int Near = 0;
    int Far = 0;
    double Fraction = 0;
    std::uint32_t Weight = 0;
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
            samples.push_back({clamp(std::lround(std::floor(u + 0.5))), 0, 0, 0});
            continue;
        }
        const long i = static_cast<long>(std::floor(u));
        const double fraction = u - i;
        // Rounded to the nearest step (adding a half may carry one more in the last place, which
        // the error bound of the fixed-point sampler allows for).
        samples.push_back({clamp(i), clamp(i + 1), fraction, static_cast<std::uint32_t>(fraction * kWeightOne + 0.5)});
    }
    return samples;
}

// Bilinear in double precision: the four neighbours by their weights. A weight of 0 adds nothing
// to the sum, so skipping it gives the same pixel; a column or row that falls on a pixel reads
// two, or one. This is the reference the fixed-point sampler below must match byte for byte.
template <typename Image>
std::uint32_t SampleBilinearExact(const Image& image, const AxisSample& x, const AxisSample& y)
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

// Bilinear in fixed point, the same bytes as SampleBilinearExact for the same samples. Each
// channel is interpolated exactly in integers with the fractions rounded to kWeightBits bits, a
// value within 255 * 2^-24 (about 1.5e-5) of the exact one; the double sum lies within 1e-11 of
// it too. Both therefore round to the same integer unless the fixed-point value lies within
// kTieMargin of a half, where the rounding could go either way: then the pixel is worked out in
// double precision. That happens only for pixels that fall on (or within a hair of) a half, such
// as the midpoint of two pixels whose channels differ by an odd amount.
namespace fixed_point
{
constexpr int kShift = 2 * kWeightBits;
constexpr std::uint64_t kHalf = std::uint64_t(1) << (kShift - 1);
constexpr std::uint64_t kFractionMask = (std::uint64_t(1) << kShift) - 1;
constexpr std::uint64_t kTieMargin = std::uint64_t(1) << (kShift - 15);  // 2^-15, twice the error bound

// One channel across a row: at most 255 * 2^24, so it fits 32 bits.
inline std::uint32_t Across(std::uint32_t left, std::uint32_t right, std::uint32_t wx)
{
    return left * (kWeightOne - wx) + right * wx;
}

// Down between two rows' values: the channel scaled by 2^48.
inline std::uint64_t Down(std::uint32_t top, std::uint32_t bottom, std::uint32_t wy)
{
    return std::uint64_t(top) * (kWeightOne - wy) + std::uint64_t(bottom) * wy;
}

inline bool NearHalf(std::uint64_t value)
{
    return (value & kFractionMask) - (kHalf - kTieMargin) < 2 * kTieMargin;
}

inline std::uint32_t Rounded(std::uint64_t value)
{
    return static_cast<std::uint32_t>((value + kHalf) >> kShift);
}

// Alpha, red, green, blue rounded: the colours clamped to the alpha, as Sample::Pixel does.
inline std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    a = std::min(a, 255u);
    return a << 24 | std::min(r, a) << 16 | std::min(g, a) << 8 | std::min(b, a);
}

inline std::uint32_t Channel(std::uint32_t pixel, int k)
{
    return pixel >> (24 - 8 * k) & 0xFF;  // alpha first
}
}  // namespace fixed_point

template <typename Image>
std::uint32_t SampleBilinear(const Image& image, const AxisSample& x, const AxisSample& y)
{
    using namespace fixed_point;
    if (x.Fraction == 0 && y.Fraction == 0)
        return image.Load(x.Near, y.Near);
    const std::uint32_t p00 = image.Load(x.Near, y.Near), p10 = image.Load(x.Far, y.Near);
    const std::uint32_t p01 = image.Load(x.Near, y.Far), p11 = image.Load(x.Far, y.Far);
    std::uint32_t channels[4];
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t value = Down(Across(Channel(p00, k), Channel(p10, k), x.Weight),
                                         Across(Channel(p01, k), Channel(p11, k), x.Weight), y.Weight);
        if (NearHalf(value))
            return SampleBilinearExact(image, x, y);
        channels[k] = Rounded(value);
    }
    return Pack(channels[0], channels[1], channels[2], channels[3]);
}

// Whole rows of a bilinear draw, the same bytes as SampleBilinear pixel by pixel. Each source row
// is interpolated across the destination columns once (the four channels apart, so the step down
// runs over plain arrays) and kept while the following destination rows read it, as they do when
// a picture is enlarged.
#if defined(__SSE2__)
namespace fixed_point
{
// The weights of a column for AcrossLanes: 1 - wx and wx split into 12-bit halves, so that 16-bit
// multiply-adds give each half exactly.
struct LaneWeights
{
    __m128i High;
    __m128i Low;
};

inline LaneWeights MakeLaneWeights(std::uint32_t wx)
{
    const std::uint32_t wl = kWeightOne - wx;
    return {_mm_set1_epi32(int((wx >> 12) << 16 | wl >> 12)), _mm_set1_epi32(int((wx & 0xFFF) << 16 | (wl & 0xFFF)))};
}

// A source row interpolated across one column: the pixel's four bytes as 32-bit lanes in memory
// order (blue, green, red, alpha), each left * (1 - wx) + right * wx.
inline void AcrossLanes(std::uint32_t left, std::uint32_t right, const LaneWeights& weights, std::uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i l = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(left)), zero);
    const __m128i r = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(right)), zero);
    const __m128i pairs = _mm_unpacklo_epi16(l, r);  // left, right of each channel
    const __m128i sum = _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(pairs, weights.High), 12),
                                      _mm_madd_epi16(pairs, weights.Low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sum);
}

// Down between two such columns: the pixel, and whether a channel lies near a half (all ones in
// a lane of the answer's tie mask).
inline std::uint32_t DownLanes(const std::uint32_t* top, const std::uint32_t* bottom, __m128i wt, __m128i wb, __m128i& ties)
{
    const __m128i mask = _mm_set1_epi64x(std::int64_t(kFractionMask));
    const __m128i margin = _mm_set1_epi64x(std::int64_t(kTieMargin));
    const __m128i half = _mm_set1_epi64x(std::int64_t(kHalf));
    const __m128i window = _mm_set1_epi64x(std::int64_t(kHalf >> (kShift - 14)));  // 2^13 after the shift
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    // Blue and red in the even lanes, green and alpha in the odd ones, each scaled by 2^48.
    const __m128i even = _mm_add_epi64(_mm_mul_epu32(t, wt), _mm_mul_epu32(b, wb));
    const __m128i odd = _mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(t, 32), wt), _mm_mul_epu32(_mm_srli_epi64(b, 32), wb));
    // Near a half when the fraction plus the margin, shifted by 34, is exactly 2^13.
    const auto tie = [&](__m128i v) {
        return _mm_cmpeq_epi32(_mm_srli_epi64(_mm_add_epi64(_mm_and_si128(v, mask), margin), kShift - 14), window);
    };
    ties = _mm_or_si128(ties, _mm_or_si128(tie(even), tie(odd)));
    const __m128i rounded = _mm_or_si128(_mm_srli_epi64(_mm_add_epi64(even, half), kShift),
                                         _mm_slli_epi64(_mm_srli_epi64(_mm_add_epi64(odd, half), kShift), 32));
    // Each channel is at most 255 (the weights add up to one), so 16-bit minima clamp the colours
    // to the alpha.
    const __m128i clamped = _mm_min_epi16(rounded, _mm_shuffle_epi32(rounded, 0xFF));
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(clamped, clamped), clamped)));
}

// Whether DownLanes saw a channel near a half: the low half of a 64-bit lane compared equal (the
// high halves, both zero, always do).
inline bool AnyTie(__m128i ties)
{
    return (_mm_movemask_epi8(ties) & 0x0F0F) != 0;
}
}  // namespace fixed_point
#endif

template <typename Image>
class BilinearRows
{
public:
    explicit BilinearRows(const Image& image) : FImage(image) {}

    // Samples the given destination columns from here on (the vector outlives the calls).
    void SetColumns(const std::vector<AxisSample>& columns)
    {
        FColumns = &columns;
        for (Across& across : FAcross) {
            across.SourceRow = -1;
            across.Channels.resize(4 * columns.size());
        }
#if defined(__SSE2__)
        FWeights.clear();
        for (const AxisSample& x : columns)
            FWeights.push_back(fixed_point::MakeLaneWeights(x.Weight));
#endif
    }

    // Destination columns [first, last) of the row sampled at y, into out[0 .. last - first).
    // True when every pixel came out of the fixed-point pass, none near a half: the row's bytes
    // then follow from the interpolated values alone, so rows with the same values are the same.
    bool Row(const AxisSample& y, int first, int last, std::uint32_t* out)
    {
        using namespace fixed_point;
        const std::vector<AxisSample>& columns = *FColumns;
        const std::uint32_t* top = AcrossRow(y.Near, y.Far) + 4 * first;
        const std::uint32_t* bottom = AcrossRow(y.Far, y.Near) + 4 * first;
        const std::uint32_t wy = y.Weight;
        const int count = last - first;
        bool anyTie = false;
#if defined(__SSE2__)
        const __m128i wt = _mm_set1_epi64x(kWeightOne - wy), wb = _mm_set1_epi64x(wy);
        __m128i ties = _mm_setzero_si128();
        for (int i = 0; i < count; ++i)
            out[i] = DownLanes(top + 4 * i, bottom + 4 * i, wt, wb, ties);
        anyTie = AnyTie(ties);
#else
        for (int i = 0; i < count; ++i) {
            const std::uint32_t* t = top + 4 * i;
            const std::uint32_t* b = bottom + 4 * i;
            const std::uint64_t v[4] = {Down(t[0], b[0], wy), Down(t[1], b[1], wy), Down(t[2], b[2], wy),
                                        Down(t[3], b[3], wy)};
            anyTie |= NearHalf(v[0]) | NearHalf(v[1]) | NearHalf(v[2]) | NearHalf(v[3]);
            out[i] = Pack(Rounded(v[3]), Rounded(v[2]), Rounded(v[1]), Rounded(v[0]));
        }
#endif
        if (anyTie) {
            // Rare: find the pixels again and work them out in double precision.
            for (int i = 0; i < count; ++i) {
                const std::uint32_t* t = top + 4 * i;
                const std::uint32_t* b = bottom + 4 * i;
                if (NearHalf(Down(t[0], b[0], wy)) || NearHalf(Down(t[1], b[1], wy)) ||
                    NearHalf(Down(t[2], b[2], wy)) || NearHalf(Down(t[3], b[3], wy)))
                    out[i] = SampleBilinearExact(FImage, columns[std::size_t(first + i)], y);
            }
        }
        if (y.Fraction == 0)
            for (int i = 0; i < count; ++i)
                if (const AxisSample& x = columns[std::size_t(first + i)]; x.Fraction == 0)
                    out[i] = FImage.Load(x.Near, y.Near);
        return !anyTie;
    }

private:
    struct Across
    {
        int SourceRow = -1;
        std::vector<std::uint32_t> Channels;  // blue, green, red, alpha of each column in turn
    };

    // The source row interpolated across, reusing a kept one; the other row the caller needs is
    // kept too.
    const std::uint32_t* AcrossRow(int sourceRow, int keep)
    {
        for (Across& across : FAcross)
            if (across.SourceRow == sourceRow)
                return across.Channels.data();
        Across& across = FAcross[0].SourceRow == keep ? FAcross[1] : FAcross[0];
        across.SourceRow = sourceRow;
        std::uint32_t* channels = across.Channels.data();
        const std::size_t width = FColumns->size();
        for (std::size_t i = 0; i < width; ++i) {
            const AxisSample& x = (*FColumns)[i];
            const std::uint32_t left = FImage.Load(x.Near, sourceRow), right = FImage.Load(x.Far, sourceRow);
#if defined(__SSE2__)
            fixed_point::AcrossLanes(left, right, FWeights[i], channels);
            channels += 4;
#else
            for (int k = 0; k < 4; ++k)
                *channels++ = fixed_point::Across(left >> 8 * k & 0xFF, right >> 8 * k & 0xFF, x.Weight);
#endif
        }
        return across.Channels.data();
    }

    const Image& FImage;
    const std::vector<AxisSample>* FColumns = nullptr;
    Across FAcross[2];
#if defined(__SSE2__)
    std::vector<fixed_point::LaneWeights> FWeights;
#endif
};

}  // namespace image_sampling
