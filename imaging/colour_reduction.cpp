/*
 * Converts 24-bit pictures to 1, 4 or 8 bits a pixel. ReduceDib checks the request, then either
 * matches pixels against a small fixed palette or makes an 8-bit target and passes it to one of
 * the reduction methods. Each method fills the target's palette and writes one index byte per
 * pixel, mostly through ForEachPixel. Popularity and median cut first study the picture's colours,
 * while the cube, triad and grey methods use palettes that do not depend on it.
 */
#include "imaging/colour_reduction.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace
{
// Each table spreads its levels evenly over 0 to 255, rounded: the seven-level one steps by 42.5,
// giving 43, 85, 128. They must begin at 0 and end at 255 for pure black and white to survive.
constexpr std::uint8_t kLevels4[4] = {0, 85, 170, 255};
constexpr std::uint8_t kLevels6[6] = {0, 51, 102, 153, 204, 255};
constexpr std::uint8_t kLevels7[7] = {0, 43, 85, 128, 170, 213, 255};
constexpr std::uint8_t kLevels8[8] = {0, 36, 73, 109, 146, 182, 219, 255};
constexpr std::uint32_t kGreyEntry = 0x808080;

std::uint32_t Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Blue is in the lowest byte, so pure red is 0xFF0000.
    return std::uint32_t(b) | std::uint32_t(g) << 8 | std::uint32_t(r) << 16;
}

// Level look-up: for every byte value the index of its nearest level.
struct LevelTable
{
    std::array<std::uint8_t, 256> Index{};
    LevelTable(const std::uint8_t* levels, int count)
    {
        for (int v = 0; v < 256; ++v)
            Index[std::size_t(v)] = std::uint8_t(NearestLevel(std::uint8_t(v), levels, count));
    }
};

// Calls visit(b, g, r, out) for every pixel of a 24-bit source and its 8-bit target.
template <class Visit> void ForEachPixel(const DibImage& source, DibImage& target, Visit visit)
{
    // Rows are taken in stored order, and visit also receives the column and that row number.
    // Stepping by RowBytes instead of by width skips any padding at the row ends.
    for (std::int32_t row = 0; row < source.Height; ++row) {
        const std::uint8_t* in = source.Pixels.data() + source.RowBytes() * std::size_t(row);
        std::uint8_t* out = target.Pixels.data() + target.RowBytes() * std::size_t(row);
        for (std::int32_t x = 0; x < source.Width; ++x, in += 3)
            visit(in[0], in[1], in[2], out[x], x, row);
    }
}

void PopularityReduce(const DibImage& source, DibImage& target)
{
    constexpr int kMaxEntries = 2049;
    // More slots than entries means an empty slot is always left, so a search for an unknown
    // colour comes to an end.
    constexpr int kSlots = 5191;
    constexpr std::uint16_t kEmpty = 0xFFFF;
    constexpr int wanted = 256;
    struct Entry
    {
        std::uint8_t B, G, R;
        std::uint32_t Count;
        std::uint8_t Index;
    };
    std::vector<Entry> entries(kMaxEntries);
    std::vector<std::uint16_t> slots(kSlots);
    int used = 0;
    std::uint8_t maskR = 255, maskG = 255, maskB = 255;
    // The largest product is 510 cubed, about 132.7 million, which fits an int.
    auto hashOf = [](int r, int g, int b) { return (r + g) * (b + g) * (r + b) % kSlots; };
    // Finds or adds the slot of a masked colour; -1 when the table is full.
    auto lookup = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b, bool add) -> int {
        int slot = hashOf(r, g, b);
        while (slots[std::size_t(slot)] != kEmpty) {
            const Entry& e = entries[slots[std::size_t(slot)]];
            if (e.R == r && e.G == g && e.B == b)
                return slots[std::size_t(slot)];
            slot = slot + 1 == kSlots ? 0 : slot + 1;
        }
        if (!add || used == kMaxEntries)
            return -1;
        entries[std::size_t(used)] = Entry{b, g, r, 0, 0};
        slots[std::size_t(slot)] = std::uint16_t(used);
        return used++;
    };

    bool counted = false;
    // Counts distinct masked colours, starting over with a coarser mask whenever the table
    // overflows. This ends at the latest when the masks keep 3 bits of blue and 4 each of red and
    // green: 2048 possible colours, fewer than the 2049 entries.
    while (!counted) {
        std::fill(slots.begin(), slots.end(), kEmpty);
        used = 0;
        counted = true;
        for (std::int32_t row = 0; row < source.Height && counted; ++row) {
            const std::uint8_t* in = source.Pixels.data() + source.RowBytes() * std::size_t(row);
            for (std::int32_t x = 0; x < source.Width; ++x, in += 3) {
                const int e = lookup(in[2] & maskR, in[1] & maskG, in[0] & maskB, true);
                if (e < 0) {
                    // Too many colours: one channel loses its lowest remaining bit, in the order
                    // blue, red, green, and counting starts again.
                    if (maskR < maskG)
                        maskG = std::uint8_t(maskG << 1);
                    else if (maskB < maskR)
                        maskR = std::uint8_t(maskR << 1);
                    else
                        maskB = std::uint8_t(maskB << 1);
                    counted = false;
                    break;
                }
                ++entries[std::size_t(e)].Count;
            }
        }
    }

    // Grey remains in the entries left over when the picture has fewer than 256 masked colours.
    target.Palette.fill(kGreyEntry);
    int chosen = 0;
    // Takes the most frequent colour still unchosen; on a tie, the one met first in the picture
    // wins. Every entry starts with a count of at least 1, so setting it to 0 marks the entry as
    // chosen, both for this loop and for the next.
    for (; chosen < wanted && chosen < used; ++chosen) {
        int best = 0;
        for (int i = 1; i < used; ++i)
            if (entries[std::size_t(i)].Count > entries[std::size_t(best)].Count)
                best = i;
        Entry& e = entries[std::size_t(best)];
        target.Palette[std::size_t(chosen)] = Quad(e.R, e.G, e.B);
        e.Index = std::uint8_t(chosen);
        e.Count = 0;
    }
    for (int i = 0; i < used; ++i) {
        Entry& e = entries[std::size_t(i)];
        if (e.Count == 0)
            continue;
        // Only colours that missed the palette get here, which means all 256 places are taken by
        // real colours. Each goes to the nearest by squared distance, the lower index winning a
        // tie; -1 stands for no candidate yet.
        long bestDistance = -1;
        for (int p = 0; p < wanted; ++p) {
            const std::uint32_t q = target.Palette[std::size_t(p)];
            const long dr = long((q >> 16) & 0xFF) - e.R, dg = long((q >> 8) & 0xFF) - e.G, db = long(q & 0xFF) - e.B;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                e.Index = std::uint8_t(p);
            }
        }
    }
    ForEachPixel(source, target, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t& out, int, int) {
        // The masks must still be those of the last counting pass: then every pixel's colour is in
        // the table and the lookup cannot return -1.
        out = entries[std::size_t(lookup(r & maskR, g & maskG, b & maskB, false))].Index;
    });
}

void MedianCutReduce(const DibImage& source, DibImage& target)
{
    constexpr int kNodes = 4096;
    constexpr int kMaxBoxes = 256;
    std::vector<std::uint32_t> counts(kNodes, 0);
    auto keyOf = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Keeps the top 4 bits of each channel as a 12-bit key: red 0xAB, green 0xCD, blue 0xEF
        // gives 0xACE.
        return (r >> 4) << 8 | (g & 0xF0) | (b >> 4);
    };
    ForEachPixel(source, target, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t&, int, int) {
        ++counts[std::size_t(keyOf(r, g, b))];
    });
    auto axisValue = [](int key, int axis) { return axis == 0 ? key >> 8 : axis == 1 ? (key >> 4) & 0xF : key & 0xF; };

    struct Box
    {
        std::vector<int> Nodes;
        std::uint64_t Pixels = 0;
        // Lower and Extent are in 0 to 255 units, while node values run from 0 to 15, hence the
        // factors of 16 below. A cut narrows only the axis it was made on, so the extents bound
        // the nodes without necessarily fitting them tightly.
        std::array<int, 3> Lower{0, 0, 0};
        std::array<int, 3> Extent{255, 255, 255};
    };
    std::vector<Box> boxes(1);
    for (int k = 0; k < kNodes; ++k)
        if (counts[std::size_t(k)] > 0)
            boxes[0].Nodes.push_back(k);
    boxes[0].Pixels = std::uint64_t(source.Width) * std::uint64_t(source.Height);

    while (int(boxes.size()) < kMaxBoxes) {
        // Picks the longest edge among boxes that still hold two or more nodes; ties go to the
        // earlier box, then to red, green, blue. If no box can be divided, the palette ends up
        // with fewer than 256 colours.
        int chosen = -1, axis = 0, largest = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[std::size_t(i)].Nodes.size() <= 1)
                continue;
            for (int a = 0; a < 3; ++a)
                if (boxes[std::size_t(i)].Extent[std::size_t(a)] > largest) {
                    largest = boxes[std::size_t(i)].Extent[std::size_t(a)];
                    chosen = i;
                    axis = a;
                }
        }
        if (chosen < 0)
            break;
        Box& box = boxes[std::size_t(chosen)];
        std::stable_sort(box.Nodes.begin(), box.Nodes.end(),
                         [&](int l, int r) { return axisValue(l, axis) < axisValue(r, axis); });
        // The lower part takes nodes while it holds at most half the pixels, but both parts get at
        // least one node. With counts 10, 20, 30, 40 it stops at 30 pixels, as adding the third
        // node would make 60 of 100.
        std::size_t split = 1;
        std::uint64_t sum = counts[std::size_t(box.Nodes[0])];
        while (split + 1 < box.Nodes.size() && 2 * (sum + counts[std::size_t(box.Nodes[split])]) <= box.Pixels) {
            sum += counts[std::size_t(box.Nodes[split])];
            ++split;
        }
        Box rest;
        rest.Nodes.assign(box.Nodes.begin() + std::ptrdiff_t(split), box.Nodes.end());
        box.Nodes.resize(split);
        rest.Pixels = box.Pixels - sum;
        box.Pixels = sum;
        rest.Lower = box.Lower;
        rest.Extent = box.Extent;
        // The upper edge must be worked out before box.Extent changes. If an edge from 0 to 255 is
        // cut between node values 5 and 9, the lower box gets extent 80 and the upper one starts
        // at 144 with extent 111.
        const int upper = box.Lower[std::size_t(axis)] + box.Extent[std::size_t(axis)];
        rest.Lower[std::size_t(axis)] = 16 * axisValue(rest.Nodes.front(), axis);
        rest.Extent[std::size_t(axis)] = upper - rest.Lower[std::size_t(axis)];
        box.Extent[std::size_t(axis)] = 16 * axisValue(box.Nodes.back(), axis) - box.Lower[std::size_t(axis)];
        // This may move the vector's storage, so box must not be used after it.
        boxes.push_back(std::move(rest));
    }

    std::vector<std::uint8_t> indexOf(kNodes, 0);
    target.Palette.fill(0);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const Box& box = boxes[k];
        if (box.Nodes.empty())
            continue;
        std::array<std::uint64_t, 3> sums{};
        for (int node : box.Nodes) {
            for (int a = 0; a < 3; ++a)
                sums[std::size_t(a)] += std::uint64_t(axisValue(node, a));
            indexOf[std::size_t(node)] = std::uint8_t(k);
        }
        std::array<std::uint8_t, 3> c{};
        // A plain mean of the nodes, not weighted by their pixels. Adding 15 lets a lone node of
        // value 15 reach 255; nodes 3 and 4 give (112 + 15) / 2 = 63.
        for (int a = 0; a < 3; ++a)
            c[std::size_t(a)] = std::uint8_t(std::min<std::uint64_t>(255, (16 * sums[std::size_t(a)] + 15) / box.Nodes.size()));
        // A lone node of value 0 comes out as 15 in the formula above, so without this step black
        // would turn dark grey.
        if (c[0] <= 16 && c[1] <= 16 && c[2] <= 16)
            c = {0, 0, 0};
        target.Palette[k] = Quad(c[0], c[1], c[2]);
    }
    ForEachPixel(source, target, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t& out, int, int) {
        out = indexOf[std::size_t(keyOf(r, g, b))];
    });
    target.ImportantColours = std::uint32_t(boxes.size());
}

void CubeReduce(const DibImage& source, DibImage& target, bool is784)
{
    // Built on the first call and shared by later ones, so each pixel costs three look-ups instead
    // of a search.
    static const LevelTable levels4(kLevels4, 4), levels6(kLevels6, 6), levels7(kLevels7, 7), levels8(kLevels8, 8);
    target.Palette.fill(kGreyEntry);
    if (is784) {
        for (int r = 0; r < 7; ++r)
            for (int g = 0; g < 8; ++g)
                for (int b = 0; b < 4; ++b)
                    target.Palette[std::size_t(r * 32 + g * 4 + b)] = Quad(kLevels7[r], kLevels8[g], kLevels4[b]);
        target.ImportantColours = 224;
        ForEachPixel(source, target, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t& out, int, int) {
            // Must mirror the palette layout above. Red 200, green 100, blue 50 are nearest to
            // levels 5, 3 and 1, giving 5 * 32 + 3 * 4 + 1 = 173. Entries 224 to 255 stay grey and
            // no pixel uses them.
            out = std::uint8_t(levels7.Index[r] * 32 + levels8.Index[g] * 4 + levels4.Index[b]);
        });
    } else {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    target.Palette[std::size_t(r * 36 + g * 6 + b)] = Quad(kLevels6[r], kLevels6[g], kLevels6[b]);
        target.ImportantColours = 216;
        ForEachPixel(source, target, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t& out, int, int) {
            // The same colour falls on levels 4, 2 and 1 here: 4 * 36 + 2 * 6 + 1 = 157.
            out = std::uint8_t(levels6.Index[r] * 36 + levels6.Index[g] * 6 + levels6.Index[b]);
        });
    }
}

void TriadReduce(const DibImage& source, DibImage& target)
{
    target.Palette.fill(0);
    // Three ramps of 64 shades, one per channel; the entries from 192 on stay black.
    for (int i = 0; i < 64; ++i) {
        target.Palette[std::size_t(i)] = Quad(std::uint8_t(4 * i), 0, 0);
        target.Palette[std::size_t(64 + i)] = Quad(0, std::uint8_t(4 * i), 0);
        target.Palette[std::size_t(128 + i)] = Quad(0, 0, std::uint8_t(4 * i));
    }
    ForEachPixel(source, target,
                 [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t& out, int x, int y) {
                     // Each pixel keeps a single channel, chosen by its diagonal, so neighbours
                     // along a row show red, green and blue in turn. At x 1, y 1 the blue is kept:
                     // 200 becomes index 178, whose palette entry is blue 200.
                     switch ((y + x) % 3) {
                     case 0: out = std::uint8_t(r / 4); break;
                     case 1: out = std::uint8_t(64 + g / 4); break;
                     default: out = std::uint8_t(128 + b / 4); break;
                     }
                 });
}

void GreyReduce(const DibImage& source, DibImage& target)
{
    for (int i = 0; i < 256; ++i)
        target.Palette[std::size_t(i)] = Quad(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i));
    ForEachPixel(source, target, [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t& out, int, int) {
        // The weights add up to 256, so white stays 255 and the shift replaces a division. Red
        // 200, green 100, blue 50 give 31850 >> 8 = 124.
        out = std::uint8_t((77 * r + 150 * g + 29 * b) >> 8);
    });
}

// The fixed palettes of the display driver's conversion to 1 and 4 bits.
constexpr std::uint32_t kSixteenColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};  // as red << 16 | green << 8 | blue

DibImage NearestFixed(const DibImage& source, int bits)
{
    DibImage target = MakeDib(source.Width, source.Height, bits);
    const int count = 1 << bits;
    for (int i = 0; i < count; ++i)
        target.Palette[std::size_t(i)] = bits == 1 ? (i ? 0xFFFFFFu : 0u) : kSixteenColours[i];
    for (std::int32_t y = 0; y < source.Height; ++y) {
        std::uint8_t* out = target.TopRow(y);
        for (std::int32_t x = 0; x < source.Width; ++x) {
            const std::uint32_t c = source.PixelValue(x, y);
            int best = 0;
            long bestDistance = -1;
            for (int i = 0; i < count; ++i) {
                const std::uint32_t q = target.Palette[std::size_t(i)];
                const long dr = long((q >> 16) & 0xFF) - long((c >> 16) & 0xFF);
                const long dg = long((q >> 8) & 0xFF) - long((c >> 8) & 0xFF);
                const long db = long(q & 0xFF) - long(c & 0xFF);
                const long d = dr * dr + dg * dg + db * db;
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            // Pixels are packed from the high end of each byte: at 1 bit, x 10 lands in byte 1,
            // bit 5; at 4 bits, an even x takes the upper half. The indexes are ORed in, which
            // relies on the new rows starting out as zeros.
            if (bits == 1)
                out[x >> 3] |= std::uint8_t(best << (7 - (x & 7)));
            else
                out[x >> 1] |= std::uint8_t((x & 1) ? best : best << 4);
        }
    }
    return target;
}
}  // namespace

int NearestLevel(std::uint8_t value, const std::uint8_t* levels, int count)
{
    int best = 0;
    // The strict comparison gives a tie to the lower level: 18 lies midway between 0 and 36 and
    // yields index 0. The count must be at least 1.
    for (int i = 1; i < count; ++i)
        if (std::abs(int(levels[i]) - value) < std::abs(int(levels[best]) - value))
            best = i;
    return best;
}

int ColourCountOfDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    // Depths without a palette report 0.
    default: return 0;
    }
}

DibImage ReduceDib(const DibImage& source, int bitsPerPixel, ReductionMethod method)
{
    if (source.Width <= 0 || source.Height <= 0 || source.Pixels.empty())
        throw EInvalidGraphic(SInvalidBitmap);
    if (source.BitsPerPixel == bitsPerPixel && method != ReductionMethod::GreyScale)
        return source;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        throw EAbort();
    // Only true-colour pictures are reduced: the callers never give anything else.
    if (source.BitsPerPixel != 24)
        throw EAbort();
    if (bitsPerPixel == 24)
        return source;
    // The method matters only for an 8-bit result; 1 and 4 bits use the fixed palettes whatever
    // was asked.
    if (bitsPerPixel != 8)
        return NearestFixed(source, bitsPerPixel);
    DibImage target = MakeDib(source.Width, source.Height, 8);
    switch (method) {
    case ReductionMethod::Popularity: PopularityReduce(source, target); break;
    case ReductionMethod::MedianCut: MedianCutReduce(source, target); break;
    case ReductionMethod::Cube784: CubeReduce(source, target, /*is784=*/true); break;
    case ReductionMethod::Cube6: CubeReduce(source, target, /*is784=*/false); break;
    case ReductionMethod::Triad: TriadReduce(source, target); break;
    case ReductionMethod::GreyScale: GreyReduce(source, target); break;
    }
    return target;
}

DibImage ReduceDibByColours(const DibImage& source, int colours)
{
    // The count is rounded up to a depth, so 16 colours give 4 bits and 17 give 8, whose palette
    // may then hold up to 256. Above 256 a 24-bit source comes back unreduced.
    const int bits = colours <= 2 ? 1 : colours <= 16 ? 4 : colours <= 256 ? 8 : 24;
    return ReduceDib(source, bits, ReductionMethod::Popularity);
}
