/*
 * Scales one bitmap to the size of another. The quick way leaves the work to StretchBlt. The
 * forced way computes for each axis which source pixels feed a destination index and with what
 * weight, then applies the horizontal table to the source rows and the vertical table to the
 * columns of that intermediate picture.
 */
#include "controls/foundation/resample.h"

#include "controls/foundation/bitmap32.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
constexpr double kLanczosRadius = 3;
// Weighted undoes this factor with a shift by 8, so the two must change together.
constexpr int kWeightScale = 256;

struct Contributor
{
    int Source;
    int Weight;
};

// The contributors of every destination index, in one flat array with offsets per index.
struct AxisContributors
{
    std::vector<Contributor> Entries;
    std::vector<int> Start;  // Start[i] .. Start[i + 1] are the entries of index i
};

double Sinc(double x)
{
    if (x == 0)
        return 1;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double Lanczos3(double x)
{
    if (std::fabs(x) >= kLanczosRadius)
        return 0;
    return Sinc(x) * Sinc(x / kLanczosRadius);
}

// A source index reflected once at each edge, then kept inside the source: a kernel wider than a
// small source would otherwise reach past the reflection.
int MirroredIndex(int j, int extent)
{
    // With extent 2, index -3 reflects to 3, which is still outside, and the clamp makes it 1.
    if (j < 0)
        j = -j;
    else if (j >= extent)
        j = 2 * extent - j - 1;
    return std::clamp(j, 0, extent - 1);
}

AxisContributors Contributors(int sourceExtent, int destExtent)
{
    // Maps the first and last pixels of both sides onto each other: 5 to 3 gives 2/4 = 0.5, so
    // index 1 is centred on source 2. An extent of 1 would make that quotient zero or divide by
    // zero, so it uses the plain ratio.
    const double scale =
        sourceExtent == 1 || destExtent == 1 ? double(destExtent) / sourceExtent
                                             : double(destExtent - 1) / (sourceExtent - 1);
    // When shrinking, the kernel widens so that skipped pixels still count: scale 0.5 gives width
    // 2 and radius 6.
    const double width = scale >= 1 ? 1 : 1 / scale;
    const double radius = kLanczosRadius * width;
    AxisContributors axis;
    axis.Start.reserve(std::size_t(destExtent) + 1);
    axis.Entries.reserve(std::size_t(destExtent) * std::size_t(2 * radius + 2));
    for (int i = 0; i < destExtent; ++i) {
        axis.Start.push_back(int(axis.Entries.size()));
        const double centre = i / scale;
        for (int j = int(std::floor(centre - radius)); j <= int(std::ceil(centre + radius)); ++j) {
            // Dividing by width keeps the sum near 256 for a wider kernel. With equal sizes only
            // the centre weight, 256, survives the rounding, and the pixel is copied unchanged.
            const int weight = int(Round(Lanczos3((centre - j) / width) / width * kWeightScale));
            if (weight != 0)
                axis.Entries.push_back({MirroredIndex(j, sourceExtent), weight});
        }
    }
    axis.Start.push_back(int(axis.Entries.size()));
    return axis;
}

std::uint32_t Weighted(const AxisContributors& axis, int i, const std::uint32_t* line, int stride)
{
    int sums[4] = {0, 0, 0, 0};
    for (int k = axis.Start[i]; k < axis.Start[i + 1]; ++k) {
        const Contributor& c = axis.Entries[std::size_t(k)];
        const std::uint32_t pixel = line[std::ptrdiff_t(c.Source) * stride];
        for (int channel = 0; channel < 4; ++channel)
            sums[channel] += c.Weight * int((pixel >> (8 * channel)) & 0xFF);
    }
    std::uint32_t result = 0;
    for (int channel = 0; channel < 4; ++channel) {
        // The kernel has negative lobes, so sums can leave the byte range and must be cut at both
        // ends.
        const int v = sums[channel] < 0 ? 0 : std::min(255, sums[channel] >> 8);
        result |= std::uint32_t(v) << (8 * channel);
    }
    return result;
}
} // namespace

void ResampleBitmap(TcxBitmap* source, TcxBitmap* dest, bool force)
{
    const int sw = source->GetWidth(), sh = source->GetHeight();
    const int dw = dest->GetWidth(), dh = dest->GetHeight();
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0)
        return;
    if (!force) {
        HDC destDC = dest->GetCanvas()->GetHandle();
        const int previous = SetStretchBltMode(destDC, HALFTONE);
        StretchBlt(destDC, 0, 0, dw, dh, source->GetCanvas()->GetHandle(), 0, 0, sw, sh, SRCCOPY);
        SetStretchBltMode(destDC, previous);
        return;
    }
    TRGBColors in, across(std::size_t(dw) * sh), out(std::size_t(dw) * dh);
    source->GetPixels(in);
    const AxisContributors horizontal = Contributors(sw, dw);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < dw; ++x)
            across[std::size_t(y) * dw + x] = Weighted(horizontal, x, in.data() + std::ptrdiff_t(y) * sw, 1);
    // The intermediate picture is dw wide and sh high, so a stride of dw walks down one column.
    const AxisContributors vertical = Contributors(sh, dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            out[std::size_t(y) * dw + x] = Weighted(vertical, y, across.data() + x, dw);
    dest->SetPixels(out);
}
