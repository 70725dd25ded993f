#include "platform/gdi/stretch.h"

#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// The source pixels and weights that make up each destination pixel along one axis, laid out flat
// so the passes read them without following a vector per pixel: destination index k reads the
// source pixels from First[k] on with the weights Weights[Start[k]] .. Weights[Start[k + 1] - 1],
// which add up to kWeightOne.
struct AxisTaps
{
    std::vector<int> First; // relative to the source rectangle
    std::vector<int> Start;
    std::vector<std::uint32_t> Weights;
    std::vector<double> Raw; // the unrounded weights of the tap being made

    int Count(std::size_t k) const { return Start[k + 1] - Start[k]; }
    int MaxCount() const
    {
        int most = 0;
        for (std::size_t k = 0; k + 1 < Start.size(); ++k)
            most = std::max(most, Count(k));
        return most;
    }
};

// Appends raw's weights scaled to add up to kWeightOne: each rounded, the last taking what is left.
// Where the others rounded up by more than the last one weighs (a pixel the destination pixel
// barely touches), the excess is taken back one unit each from weights that rounded up, so that no
// weight is negative: a negative weight would wrap in the unsigned sums.
void AppendRoundedWeights(const std::vector<double>& raw, std::vector<std::uint32_t>& weights)
{
    double total = 0;
    for (double w : raw)
        total += w;
    const std::size_t begin = weights.size();
    int given = 0;
    for (std::size_t k = 0; k + 1 < raw.size(); ++k) {
        const int w = static_cast<int>(std::lround(raw[k] / total * kWeightOne));
        weights.push_back(std::uint32_t(w));
        given += w;
    }
    int excess = given - kWeightOne;
    for (std::size_t k = 0; excess > 0 && k + 1 < raw.size(); ++k)
        if (weights[begin + k] > raw[k] / total * kWeightOne) {
            --weights[begin + k];
            --excess;
        }
    weights.push_back(std::uint32_t(kWeightOne - std::min(given, kWeightOne)));
}

// Appends the taps for destination index i of count, over sourceCount source pixels.
void AppendSmoothTap(int i, int count, int sourceCount, AxisTaps& taps)
{
    std::vector<double>& raw = taps.Raw;
    raw.clear();
    const double scale = double(sourceCount) / count;
    int first = 0;
    if (sourceCount > count) {
        // Shrinking: every source pixel counts by how much of it the destination pixel covers.
        const double from = i * scale, to = (i + 1) * scale;
        first = static_cast<int>(std::floor(from));
        const int last = std::min(sourceCount - 1, static_cast<int>(std::ceil(to)) - 1);
        for (int s = first; s <= last; ++s)
            raw.push_back(std::min<double>(to, s + 1) - std::max<double>(from, s));
    } else {
        // Enlarging (or equal): linear between the two source centres around this centre.
        const double centre = (i + 0.5) * scale - 0.5;
        int left = static_cast<int>(std::floor(centre));
        double fraction = centre - left;
        if (left < 0) {
            left = 0;
            fraction = 0;
        }
        if (left >= sourceCount - 1) {
            left = sourceCount - 1;
            fraction = 0;
        }
        first = left;
        raw.push_back(1 - fraction);
        if (fraction > 0)
            raw.push_back(fraction);
    }
    AppendRoundedWeights(raw, taps.Weights);
    taps.First.push_back(first);
    taps.Start.push_back(int(taps.Weights.size()));
}

// Taps for the destination indices [from, to) of count, mirrored as asked.
void MakeAxisTaps(int from, int to, bool mirror, int count, int sourceCount, AxisTaps& taps)
{
    taps.First.clear();
    taps.Weights.clear();
    taps.Start.assign(1, 0);
    for (int i = from; i < to; ++i)
        AppendSmoothTap(mirror ? count - 1 - i : i, count, sourceCount, taps);
}

void StretchNearest(const PixelView& source, const TRect& sourceRect, bool mirrorX, bool mirrorY,
                    int destWidth, int destHeight, const TRect& part, std::uint32_t* out, int outStride)
{
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    std::vector<int> columns(std::size_t(part.Width()));
    for (int x = part.Left; x < part.Right; ++x) {
        const int i = mirrorX ? destWidth - 1 - x : x;
        columns[std::size_t(x - part.Left)] = sourceRect.Left + NearestSourceIndex(i, destWidth, sw);
    }
    for (int y = part.Top; y < part.Bottom; ++y) {
        const int i = mirrorY ? destHeight - 1 - y : y;
        const std::uint32_t* row = source.Row(sourceRect.Top + NearestSourceIndex(i, destHeight, sh));
        std::uint32_t* target = out + std::intptr_t(y - part.Top) * outStride;
        for (std::size_t k = 0; k < columns.size(); ++k)
            target[k] = row[columns[k]];
    }
}

// The source span [first, last) that destination index i of count covers: its nearest pixel when
// not shrinking, every pixel it overlaps when shrinking.
std::pair<int, int> ScanSpan(int i, int count, int sourceCount)
{
    if (sourceCount <= count) {
        const int index = NearestSourceIndex(i, count, sourceCount);
        return {index, index + 1};
    }
    const int first = static_cast<int>(std::int64_t(i) * sourceCount / count);
    const int last = static_cast<int>(std::int64_t(i + 1) * sourceCount / count);
    return {first, std::max(last, first + 1)};
}

void StretchScans(const PixelView& source, const TRect& sourceRect, bool mirrorX, bool mirrorY, int destWidth,
                  int destHeight, const TRect& part, bool isAnd, std::uint32_t* out, int outStride)
{
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    std::vector<std::pair<int, int>> columns(std::size_t(part.Width()));
    for (int x = part.Left; x < part.Right; ++x)
        columns[std::size_t(x - part.Left)] = ScanSpan(mirrorX ? destWidth - 1 - x : x, destWidth, sw);
    for (int y = part.Top; y < part.Bottom; ++y) {
        const auto [firstRow, lastRow] = ScanSpan(mirrorY ? destHeight - 1 - y : y, destHeight, sh);
        std::uint32_t* target = out + std::intptr_t(y - part.Top) * outStride;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            std::uint32_t value = isAnd ? ~0u : 0u;
            for (int row = firstRow; row < lastRow; ++row) {
                const std::uint32_t* pixels = source.Row(sourceRect.Top + row) + sourceRect.Left;
                for (int column = columns[k].first; column < columns[k].second; ++column)
                    value = isAnd ? value & pixels[column] : value | pixels[column];
            }
            target[k] = value;
        }
    }
}

// The horizontal pass for one destination column: the weighted sum of its taps, four channels
// (blue, green, red, alpha) scaled by kWeightOne. A channel's sum stays below 256 * kWeightOne, so
// it fits 32 bits, and a weight (at most kWeightOne) fits a signed 16-bit lane.
void FilterPixel(const std::uint32_t* pixels, const std::uint32_t* weights, int count, std::uint32_t* out)
{
#if defined(__SSE2__)
    // Two taps at a time: their channels interleaved as 16-bit lanes, multiplied by the two
    // weights and added pairwise in one step.
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = zero;
    int k = 0;
    for (; k + 1 < count; k += 2) {
        const __m128i both =
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixels[k])), _mm_cvtsi32_si128(int(pixels[k + 1])));
        const __m128i pair = _mm_set1_epi32(int(weights[k] | weights[k + 1] << 16));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(both, zero), pair));
    }
    if (k < count) {
        const __m128i one = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixels[k])), zero);
        sum =
            _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(one, zero), _mm_set1_epi32(int(weights[k]))));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sum);
#else
    std::uint32_t b = 0, g = 0, r = 0, a = 0;
    for (int k = 0; k < count; ++k) {
        const std::uint32_t p = pixels[k], w = weights[k];
        b += (p & 0xFF) * w;
        g += ((p >> 8) & 0xFF) * w;
        r += ((p >> 16) & 0xFF) * w;
        a += (p >> 24) * w;
    }
    out[0] = b;
    out[1] = g;
    out[2] = r;
    out[3] = a;
#endif
}

void FilterRow(const std::uint32_t* row, const AxisTaps& columns, std::uint32_t* out)
{
    for (std::size_t x = 0; x < columns.First.size(); ++x)
        FilterPixel(row + columns.First[x], columns.Weights.data() + columns.Start[x], columns.Count(x),
                    out + 4 * x);
}

// The vertical pass for one destination pixel at value offset v of the filtered rows: the weighted
// sum of its taps, rounded from kWeightOne squared back to bytes.
std::uint32_t BlendPixel(const std::uint32_t* const* rows, std::size_t v, const std::uint32_t* weights,
                         int count)
{
    constexpr std::uint64_t kHalf = std::uint64_t(1) << (2 * kWeightBits - 1);
#if defined(__SSE2__)
    // Channels 0 and 2 in the even 64-bit lanes, 1 and 3 in the odd ones.
    __m128i even = _mm_set1_epi64x(std::int64_t(kHalf)), odd = even;
    for (int k = 0; k < count; ++k) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + v));
        const __m128i w = _mm_set1_epi32(int(weights[k]));
        even = _mm_add_epi64(even, _mm_mul_epu32(h, w));
        odd = _mm_add_epi64(odd, _mm_mul_epu32(_mm_srli_epi64(h, 32), w));
    }
    const __m128i channels = _mm_or_si128(_mm_srli_epi64(even, 2 * kWeightBits),
                                          _mm_slli_epi64(_mm_srli_epi64(odd, 2 * kWeightBits), 32));
    // Saturating packs clamp each channel to 255.
    const __m128i words = _mm_packs_epi32(channels, channels);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    std::uint64_t b = kHalf, g = kHalf, r = kHalf, a = kHalf;
    for (int k = 0; k < count; ++k) {
        const std::uint32_t* h = rows[k] + v;
        const std::uint64_t w = weights[k];
        b += h[0] * w;
        g += h[1] * w;
        r += h[2] * w;
        a += h[3] * w;
    }
    const auto byte = [](std::uint64_t sum) {
        return std::min<std::uint64_t>(sum >> (2 * kWeightBits), 255);
    };
    return std::uint32_t(byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b));
#endif
}

void BlendRows(const std::uint32_t* const* rows, const std::uint32_t* weights, int count, int width,
               std::uint32_t* out)
{
    for (int x = 0; x < width; ++x)
        out[x] = BlendPixel(rows, 4 * std::size_t(x), weights, count);
}

void StretchSmooth(const PixelView& source, const TRect& sourceRect, bool mirrorX, bool mirrorY,
                   int destWidth, int destHeight, const TRect& part, std::uint32_t* out, int outStride,
                   StretchScratch& scratch)
{
    AxisTaps columns, rows;
    MakeAxisTaps(part.Left, part.Right, mirrorX, destWidth, sourceRect.Width(), columns);
    MakeAxisTaps(part.Top, part.Bottom, mirrorY, destHeight, sourceRect.Height(), rows);
    // Each source row is filtered once into a ring of as many rows as one destination row reads:
    // the rows of consecutive destination rows follow each other, so a row a neighbour shares is
    // still there, and the filtered rows stay in cache instead of filling a picture's worth of
    // memory.
    const std::size_t values = columns.First.size() * 4;
    const int ring = rows.MaxCount();
    if (scratch.Rows.size() < values * std::size_t(ring))
        scratch.Rows.resize(values * std::size_t(ring));
    scratch.RowInSlot.assign(std::size_t(ring), -1);
    std::vector<const std::uint32_t*> tapRows(static_cast<std::size_t>(ring));
    auto filtered = [&](int sourceRow) {
        const std::size_t slot = std::size_t(sourceRow % ring);
        std::uint32_t* row = scratch.Rows.data() + slot * values;
        if (scratch.RowInSlot[slot] != sourceRow) {
            FilterRow(source.Row(sourceRect.Top + sourceRow) + sourceRect.Left, columns, row);
            scratch.RowInSlot[slot] = sourceRow;
        }
        return row;
    };
    for (std::size_t y = 0; y < rows.First.size(); ++y) {
        const int count = rows.Count(y);
        for (int k = 0; k < count; ++k)
            tapRows[std::size_t(k)] = filtered(rows.First[y] + k);
        BlendRows(tapRows.data(), rows.Weights.data() + rows.Start[y], count, part.Width(),
                  out + std::intptr_t(y) * outStride);
    }
}

} // namespace

StretchFilter StretchFilterForMode(int stretchMode)
{
    switch (stretchMode) {
    case HALFTONE:
        return StretchFilter::Smooth;
    case BLACKONWHITE:
        return StretchFilter::AndScans;
    case WHITEONBLACK:
        return StretchFilter::OrScans;
    default:
        return StretchFilter::Nearest;
    }
}

void StretchPixels(const PixelView& source, const TRect& sourceRect, bool mirrorX, bool mirrorY,
                   int destWidth, int destHeight, const TRect& part, StretchFilter filter, std::uint32_t* out,
                   int outStride, StretchScratch& scratch)
{
    if (part.Width() <= 0 || part.Height() <= 0 || sourceRect.Width() <= 0 || sourceRect.Height() <= 0)
        return;
    if (filter == StretchFilter::Nearest)
        StretchNearest(source, sourceRect, mirrorX, mirrorY, destWidth, destHeight, part, out, outStride);
    else if (filter == StretchFilter::AndScans || filter == StretchFilter::OrScans)
        StretchScans(source, sourceRect, mirrorX, mirrorY, destWidth, destHeight, part,
                     filter == StretchFilter::AndScans, out, outStride);
    else
        StretchSmooth(source, sourceRect, mirrorX, mirrorY, destWidth, destHeight, part, out, outStride,
                      scratch);
}
