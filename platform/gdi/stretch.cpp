#include "platform/gdi/stretch.h"

#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// The source pixels and weights that make up one destination pixel along one axis.
struct Tap
{
    int First = 0;            // first source index (relative to the source rectangle)
    std::vector<int> Weights; // kWeightOne in total
};

// Taps for destination index i of count, over sourceCount source pixels.
void SmoothTap(int i, int count, int sourceCount, Tap& tap)
{
    tap.Weights.clear();
    const double scale = double(sourceCount) / count;
    std::vector<double> raw;
    if (sourceCount > count) {
        // Shrinking: every source pixel counts by how much of it the destination pixel covers.
        const double from = i * scale, to = (i + 1) * scale;
        const int first = static_cast<int>(std::floor(from));
        const int last = std::min(sourceCount - 1, static_cast<int>(std::ceil(to)) - 1);
        tap.First = first;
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
        tap.First = left;
        raw.push_back(1 - fraction);
        if (fraction > 0)
            raw.push_back(fraction);
    }
    double total = 0;
    for (double w : raw)
        total += w;
    int given = 0;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        const int w = k + 1 == raw.size() ? kWeightOne - given
                                          : static_cast<int>(std::lround(raw[k] / total * kWeightOne));
        tap.Weights.push_back(w);
        given += w;
    }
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

void StretchSmooth(const PixelView& source, const TRect& sourceRect, bool mirrorX, bool mirrorY,
                   int destWidth, int destHeight, const TRect& part, std::uint32_t* out, int outStride,
                   StretchScratch& scratch)
{
    const int sw = sourceRect.Width(), sh = sourceRect.Height();
    const int partWidth = part.Width();
    std::vector<Tap> columnTaps(static_cast<std::size_t>(partWidth));
    for (int x = part.Left; x < part.Right; ++x)
        SmoothTap(mirrorX ? destWidth - 1 - x : x, destWidth, sw, columnTaps[std::size_t(x - part.Left)]);
    std::vector<Tap> rowTaps(std::size_t(part.Height()));
    int firstRow = sh, lastRow = -1;
    for (int y = part.Top; y < part.Bottom; ++y) {
        Tap& tap = rowTaps[std::size_t(y - part.Top)];
        SmoothTap(mirrorY ? destHeight - 1 - y : y, destHeight, sh, tap);
        firstRow = std::min(firstRow, tap.First);
        lastRow = std::max(lastRow, tap.First + static_cast<int>(tap.Weights.size()) - 1);
    }
    // Horizontal pass over the source rows the vertical taps need: four channels per pixel,
    // scaled by kWeightOne.
    const int rows = lastRow - firstRow + 1;
    // Every value is written below before it is read: the rows are grown, never cleared.
    if (scratch.Rows.size() < std::size_t(rows) * partWidth * 4)
        scratch.Rows.resize(std::size_t(rows) * partWidth * 4);
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t* row = source.Row(sourceRect.Top + firstRow + r) + sourceRect.Left;
        std::uint32_t* target = scratch.Rows.data() + std::size_t(r) * partWidth * 4;
        for (int x = 0; x < partWidth; ++x) {
            const Tap& tap = columnTaps[std::size_t(x)];
            std::uint32_t sum[4] = {};
            for (std::size_t k = 0; k < tap.Weights.size(); ++k) {
                const std::uint32_t p = row[tap.First + static_cast<int>(k)];
                const std::uint32_t w = std::uint32_t(tap.Weights[k]);
                for (int c = 0; c < 4; ++c)
                    sum[c] += ((p >> (8 * c)) & 0xFF) * w;
            }
            for (int c = 0; c < 4; ++c)
                target[x * 4 + c] = sum[c];
        }
    }
    for (int y = 0; y < part.Height(); ++y) {
        const Tap& tap = rowTaps[std::size_t(y)];
        std::uint32_t* target = out + std::intptr_t(y) * outStride;
        for (int x = 0; x < partWidth; ++x) {
            std::uint64_t sum[4] = {};
            for (std::size_t k = 0; k < tap.Weights.size(); ++k) {
                const std::uint32_t* h =
                    scratch.Rows.data() + (std::size_t(tap.First - firstRow) + k) * partWidth * 4 + x * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] += std::uint64_t(h[c]) * std::uint32_t(tap.Weights[k]);
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                const std::uint64_t v =
                    (sum[c] + (std::uint64_t(1) << (2 * kWeightBits - 1))) >> (2 * kWeightBits);
                pixel |= std::uint32_t(std::min<std::uint64_t>(v, 255)) << (8 * c);
            }
            target[x] = pixel;
        }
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
