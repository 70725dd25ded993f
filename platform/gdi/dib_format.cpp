/*
 * Converts device-independent bitmaps between their stored form and rows of 32-bit pixels laid out
 * as 0xAARRGGBB. Headers are read and written field by field as little-endian bytes. DescribeDib
 * checks a header with its colour table and masks and turns them into a DibLayout, or answers
 * nullopt. UnpackDibRow and PackDibRow then take that layout on trust, one row per call, so a
 * layout must come through those checks first. Paletted rows are packed by nearest colour, and the
 * default palettes at the end serve 1, 4 and 8 bits.
 */
#include "platform/gdi/dib_format.h"

#include <bit>
#include <cstring>

namespace {

// Keeps the low 16 bits of value and drops the rest without complaint; the low byte goes first.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// True for a single unbroken run of ones. Shifted down to bit 0, such a run plus one shares no bit
// with itself: 0x03E0 becomes 0x1F, and 0x1F & 0x20 is 0, while 0x05 & 0x06 leaves 0x04.
bool IsContiguousMask(std::uint32_t mask)
{
    // A zero mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined, so it
    // must leave before the shift.
    if (mask == 0)
        return false;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// One channel read through a mask and widened to 8 bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask)
{
    const int shift = std::countr_zero(mask);
    // The mask must not be zero, or the shift and the division below are undefined; DescribeDib
    // sees to that. Adding half the maximum rounds to nearest: 16 in a five-bit channel gives (16
    // * 255 + 15) / 31 = 132.
    const std::uint32_t maximum = mask >> shift;
    const std::uint32_t v = (value & mask) >> shift;
    return maximum == 0xFF ? v : (v * 255 + maximum / 2) / maximum;
}

// One 8-bit channel narrowed into a mask.
std::uint32_t ToMask(std::uint32_t channel, std::uint32_t mask)
{
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    // The inverse of Channel, again rounded to nearest: 132 into five bits gives (132 * 31 + 127)
    // / 255 = 16, so a value widened by Channel comes back unchanged.
    const std::uint32_t v = maximum == 0xFF ? channel : (channel * maximum + 127) / 255;
    return (v << shift) & mask;
}

// Bits outside the three colour masks are ignored and the top byte is always 0xFF, so masked
// pixels come out opaque.
std::uint32_t FromMasked(const DibLayout& layout, std::uint32_t value)
{
    return 0xFF000000u | Channel(value, layout.RedMask) << 16 | Channel(value, layout.GreenMask) << 8 |
           Channel(value, layout.BlueMask);
}

std::uint32_t ToMasked(const DibLayout& layout, std::uint32_t pixel)
{
    return ToMask((pixel >> 16) & 0xFF, layout.RedMask) | ToMask((pixel >> 8) & 0xFF, layout.GreenMask) |
           ToMask(pixel & 0xFF, layout.BlueMask);
}

// The order matters: a position here is the index stored in a 4-bit row packed with this palette,
// and these are also the first 16 entries of the 256-colour one.
constexpr std::uint32_t kVga[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// Fills 16 + 6 * 6 * 6 + 24 = 256 entries exactly; changing one part's size means changing
// another's. Some cube colours repeat earlier entries, and NearestPaletteIndex then answers the
// lower index.
constexpr std::array<std::uint32_t, 256> MakePalette256()
{
    std::array<std::uint32_t, 256> palette{};
    int n = 0;
    for (std::uint32_t c : kVga)
        palette[n++] = c;
    // Six levels a channel, 51 apart, run from 0 to 255. The entry for r, g, b lies at 16 + 36r +
    // 6g + b: levels 1, 2, 3 give index 67 and colour 0xFF336699.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette[n++] = 0xFF000000u | std::uint32_t(r * 51) << 16 | std::uint32_t(g * 51) << 8 |
                               std::uint32_t(b * 51);
    // Greys from 8 to 238 in steps of 10; black and white are already present above.
    for (int i = 0; i < 24; ++i) {
        const std::uint32_t v = std::uint32_t(8 + i * 10);
        palette[n++] = 0xFF000000u | v << 16 | v << 8 | v;
    }
    return palette;
}

constexpr std::uint32_t kMono[2] = {0xFF000000, 0xFFFFFFFF};
constexpr std::array<std::uint32_t, 256> kPalette256 = MakePalette256();

} // namespace

// Reading field by field keeps the result independent of struct padding and machine byte order.
// The order of the reads is the file's order, and bfType is not checked here.
BITMAPFILEHEADER ReadBitmapFileHeader(ByteReader& reader)
{
    BITMAPFILEHEADER header;
    header.bfType = reader.ReadU16LE();
    header.bfSize = reader.ReadU32LE();
    header.bfReserved1 = reader.ReadU16LE();
    header.bfReserved2 = reader.ReadU16LE();
    header.bfOffBits = reader.ReadU32LE();
    return header;
}

BITMAPINFOHEADER ReadBitmapInfoHeader(ByteReader& reader)
{
    BITMAPINFOHEADER header;
    header.biSize = reader.ReadU32LE();
    // Refuses the shorter header forms, and also keeps biSize - 4 below from wrapping around to a
    // huge length.
    if (header.biSize < kBitmapInfoHeaderSize)
        throw EReadError(SReadError);
    // biSize counts its own four bytes, which are already read. For a 40-byte header 36 remain,
    // just what the ten reads below take; in a longer header the extra fields are left unread in
    // rest.
    ByteReader rest = reader.Sub(header.biSize - 4);
    header.biWidth = rest.ReadI32LE();
    header.biHeight = rest.ReadI32LE();
    header.biPlanes = rest.ReadU16LE();
    header.biBitCount = rest.ReadU16LE();
    header.biCompression = rest.ReadU32LE();
    header.biSizeImage = rest.ReadU32LE();
    header.biXPelsPerMeter = rest.ReadI32LE();
    header.biYPelsPerMeter = rest.ReadI32LE();
    header.biClrUsed = rest.ReadU32LE();
    header.biClrImportant = rest.ReadU32LE();
    return header;
}

void WriteBitmapFileHeader(std::vector<std::uint8_t>& out, const BITMAPFILEHEADER& header)
{
    PutU16(out, header.bfType);
    PutU32(out, header.bfSize);
    PutU16(out, header.bfReserved1);
    PutU16(out, header.bfReserved2);
    PutU32(out, header.bfOffBits);
}

// Writes the 40-byte form whatever header.biSize says, so fields of a longer header are not
// carried over. Masks and the colour table are not written here. The casts keep the bits of
// negative values, so a top-down height of -2 is stored as FE FF FF FF.
void WriteBitmapInfoHeader(std::vector<std::uint8_t>& out, const BITMAPINFOHEADER& header)
{
    PutU32(out, static_cast<std::uint32_t>(kBitmapInfoHeaderSize));
    PutU32(out, static_cast<std::uint32_t>(header.biWidth));
    PutU32(out, static_cast<std::uint32_t>(header.biHeight));
    PutU16(out, header.biPlanes);
    PutU16(out, header.biBitCount);
    PutU32(out, header.biCompression);
    PutU32(out, header.biSizeImage);
    PutU32(out, static_cast<std::uint32_t>(header.biXPelsPerMeter));
    PutU32(out, static_cast<std::uint32_t>(header.biYPelsPerMeter));
    PutU32(out, header.biClrUsed);
    PutU32(out, header.biClrImportant);
}

// Number of colour table entries to expect. Up to 8 bits, a biClrUsed of zero or one too large
// means the full table: at 4 bits, 0 and 20 both give 16, while 5 gives 5. Above 8 bits the table
// is optional, so zero stays zero, and the count is capped at 256.
int DibColorCount(const BITMAPINFOHEADER& header)
{
    if (header.biBitCount > 8)
        return static_cast<int>(header.biClrUsed > 256 ? 256 : header.biClrUsed);
    const int full = 1 << header.biBitCount;
    if (header.biClrUsed == 0 || header.biClrUsed > std::uint32_t(full))
        return full;
    return static_cast<int>(header.biClrUsed);
}

// The table is found by biSize, so longer headers are stepped over. Masks that follow a 40-byte
// header are not skipped: with BI_BITFIELDS this address is where they begin.
const RGBQUAD* DibColorTable(const BITMAPINFO* info)
{
    return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) +
                                            info->bmiHeader.biSize);
}

RGBQUAD* DibColorTable(BITMAPINFO* info)
{
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<std::uint8_t*>(info) + info->bmiHeader.biSize);
}

// Gathers masks and colours from a packed block in memory and leaves the remaining checks to the
// overload below. The block must really hold the masks and colours its header announces, as no
// length is passed to check against.
std::optional<DibLayout> DescribeDib(const BITMAPINFO* info, UINT usage)
{
    if (info == nullptr || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < kBitmapInfoHeaderSize)
        return std::nullopt;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    DWORD masks[3] = {};
    if (header.biCompression == BI_BITFIELDS) {
        // Headers longer than 40 bytes carry the masks themselves, right after the 40 bytes.
        const std::uint8_t* at = reinterpret_cast<const std::uint8_t*>(info) + kBitmapInfoHeaderSize;
        // Copied as bytes, so the block needs no particular alignment.
        std::memcpy(masks, at, sizeof(masks));
    }
    // Above 8 bits the span is left empty: the layout needs no colours there, and the table may be
    // absent.
    const int colors = header.biBitCount <= 8 ? DibColorCount(header) : 0;
    return DescribeDib(header, std::span<const RGBQUAD>(DibColorTable(info), std::size_t(colors)),
                       std::span<const DWORD>(masks, 3));
}

std::optional<DibLayout> DescribeDib(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colors,
                                     std::span<const DWORD> masks)
{
    // A negative height means rows stored top-down. The lower bound also keeps out the most
    // negative int, which could not be negated for layout.Height.
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biWidth > kMaxDibSide ||
        header.biHeight > kMaxDibSide || header.biHeight < -kMaxDibSide)
        return std::nullopt;
    // Multiplied in 64 bits, because two sides within their limits might still overflow an int.
    if (std::int64_t(header.biWidth) *
            (header.biHeight < 0 ? -std::int64_t(header.biHeight) : header.biHeight) >
        kMaxDibPixels)
        return std::nullopt;
    if (header.biPlanes != 1)
        return std::nullopt;
    DibLayout layout;
    layout.Width = header.biWidth;
    layout.Height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    layout.TopDown = header.biHeight < 0;
    layout.BitsPerPixel = header.biBitCount;
    layout.Compression = header.biCompression;
    switch (header.biBitCount) {
    case 1:
    case 4:
    case 8:
        // Compressed paletted rows are refused, as is a missing colour table. A table shorter than
        // the depth allows is accepted; UnpackDibRow deals with indices past its end.
        if (header.biCompression != BI_RGB || colors.empty())
            return std::nullopt;
        for (const RGBQUAD& q : colors)
            layout.Palette.push_back(PixelFromRgbQuad(q));
        break;
    case 16:
    case 32:
        if (header.biCompression == BI_BITFIELDS) {
            // Channel and ToMask divide by the mask's maximum and shift by its trailing zeros, so
            // an empty or broken mask must stop here.
            if (masks.size() < 3 || !IsContiguousMask(masks[0]) || !IsContiguousMask(masks[1]) ||
                !IsContiguousMask(masks[2]))
                return std::nullopt;
            layout.RedMask = masks[0];
            layout.GreenMask = masks[1];
            layout.BlueMask = masks[2];
        } else if (header.biCompression == BI_RGB) {
            // Without masks, 16 bits means five per channel with the top bit unused.
            if (header.biBitCount == 16) {
                layout.RedMask = 0x7C00;
                layout.GreenMask = 0x03E0;
                layout.BlueMask = 0x001F;
            } else {
                layout.RedMask = 0xFF0000;
                layout.GreenMask = 0x00FF00;
                layout.BlueMask = 0x0000FF;
            }
        } else {
            return std::nullopt;
        }
        break;
    case 24:
        if (header.biCompression != BI_RGB)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    layout.RowBytes = DibRowBytes(layout.Width, layout.BitsPerPixel);
    return layout;
}

// pixels must have room for layout.Width values. The row's padding is not read.
void UnpackDibRow(const DibLayout& layout, const std::uint8_t* row, std::uint32_t* pixels)
{
    const int width = layout.Width;
    const std::uint32_t* palette = layout.Palette.data();
    const int colors = static_cast<int>(layout.Palette.size());
    // An index past a short colour table reads as black rather than past the table.
    auto lookUp = [&](int index) { return index < colors ? palette[index] : 0xFF000000u; };
    switch (layout.BitsPerPixel) {
    case 1: {
        // Eight pixels a byte, the two colours looked up once: masks are read this way on every
        // masked blit.
        const std::uint32_t colour0 = lookUp(0), colour1 = lookUp(1);
        int x = 0;
        // Whole bytes first, the highest bit being the leftmost pixel; the loop after it finishes
        // a width that is not a multiple of 8, such as the last 2 pixels of 10.
        for (; x + 8 <= width; x += 8) {
            const unsigned bits = row[x >> 3];
            for (int k = 0; k < 8; ++k)
                pixels[x + k] = ((bits >> (7 - k)) & 1) != 0 ? colour1 : colour0;
        }
        for (; x < width; ++x)
            pixels[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? colour1 : colour0;
        break;
    }
    case 4:
        // The high half of the byte is the left pixel: 0x3A gives index 3, then 10.
        for (int x = 0; x < width; ++x)
            pixels[x] = lookUp((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            pixels[x] = lookUp(row[x]);
        break;
    case 16:
        for (int x = 0; x < width; ++x)
            pixels[x] = FromMasked(layout, std::uint32_t(row[2 * x] | row[2 * x + 1] << 8));
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + 3 * x;
            pixels[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        }
        break;
    case 32:
        if (layout.IsPlain32()) {
            // The top byte is copied as it stands, whereas the masked branch sets it to 0xFF.
            std::memcpy(pixels, row, std::size_t(width) * 4);
        } else {
            for (int x = 0; x < width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, row + 4 * x, 4);
                pixels[x] = FromMasked(layout, v);
            }
        }
        break;
    default:
        break;
    }
}

void PackDibRow(const DibLayout& layout, const std::uint32_t* pixels, std::uint8_t* row)
{
    const int width = layout.Width;
    std::span<const std::uint32_t> palette(layout.Palette);
    // Drawn rows are mostly runs of one colour: remember the last match.
    std::uint32_t lastPixel = 0;
    // -1 marks that nothing is remembered yet; lastPixel alone could not, since 0 is a possible
    // pixel.
    int lastIndex = -1;
    auto index = [&](std::uint32_t pixel) {
        if (lastIndex < 0 || pixel != lastPixel) {
            lastPixel = pixel;
            lastIndex = NearestPaletteIndex(palette, pixel);
        }
        return lastIndex;
    };
    switch (layout.BitsPerPixel) {
    case 1:
        // The pixels are ORed in below, so old bits must be cleared first. This zeroes the padding
        // too; depths of 8 bits and more leave the padding as the caller had it.
        std::memset(row, 0, std::size_t(layout.RowBytes));
        for (int x = 0; x < width; ++x)
            row[x >> 3] |= std::uint8_t((index(pixels[x]) & 1) << (7 - (x & 7)));
        break;
    case 4:
        std::memset(row, 0, std::size_t(layout.RowBytes));
        for (int x = 0; x < width; ++x)
            row[x >> 1] |= std::uint8_t((index(pixels[x]) & 0x0F) << ((x & 1) ? 0 : 4));
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            row[x] = std::uint8_t(index(pixels[x]));
        break;
    case 16:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = ToMasked(layout, pixels[x]);
            row[2 * x] = std::uint8_t(v);
            row[2 * x + 1] = std::uint8_t(v >> 8);
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row + 3 * x;
            p[0] = std::uint8_t(pixels[x]);
            p[1] = std::uint8_t(pixels[x] >> 8);
            p[2] = std::uint8_t(pixels[x] >> 16);
        }
        break;
    case 32:
        if (layout.IsPlain32()) {
            std::memcpy(row, pixels, std::size_t(width) * 4);
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = ToMasked(layout, pixels[x]);
                std::memcpy(row + 4 * x, &v, 4);
            }
        }
        break;
    default:
        break;
    }
}

// Smallest sum of squared channel differences, with the top byte ignored. Ties keep the lowest
// index, an exact match ends the search, and an empty palette answers 0.
int NearestPaletteIndex(std::span<const std::uint32_t> palette, std::uint32_t pixel)
{
    int best = 0;
    long bestDistance = -1;
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = int((palette[i] >> 16) & 0xFF) - r;
        const int dg = int((palette[i] >> 8) & 0xFF) - g;
        const int db = int(palette[i] & 0xFF) - b;
        const long distance = long(dr) * dr + long(dg) * dg + long(db) * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

// The spans view static tables, so they stay valid for the whole run. Other depths get an empty
// span.
std::span<const std::uint32_t> DefaultPalette(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return kMono;
    case 4:
        return kVga;
    case 8:
        return kPalette256;
    default:
        return {};
    }
}
