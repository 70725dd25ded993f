/*
 * Keeps a PNG picture as an ordered list of chunks and converts it between file bytes, bitmaps,
 * single pixels and RGBA rows. Loading checks the signature, then creates, stores and reads the
 * chunks one by one; saving writes the signature and lets the chunks write themselves in list
 * order. The header chunk must stay first, because it holds the decoded pixels and the pixel
 * methods reach them through it. The two gamma maps are shared by the whole picture, so they are
 * reset whenever the chunk list is cleared and copied only after that.
 */
#include "imaging/png_document.h"

#include "imaging/png_errors.h"
#include "platform/rtl/byte_reader.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace
{
constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Compares exactly four bytes, case included, because a chunk type has no terminating zero; name
// must supply at least four characters.
bool IsType(const std::array<char, 4>& type, const char* name) { return std::memcmp(type.data(), name, 4) == 0; }

void IdentityMaps(PngDocument& image)
{
    for (int i = 0; i < 256; ++i) {
        image.GammaMap[std::size_t(i)] = std::uint8_t(i);
        image.InverseGammaMap[std::size_t(i)] = std::uint8_t(i);
    }
}
}  // namespace

PngDocument::PngDocument() { IdentityMaps(*this); }
PngDocument::~PngDocument() = default;

// Resets the maps together with the chunks, so the gamma of one picture cannot leak into the next.
// References obtained from HeaderChunk or Find die here.
void PngDocument::ClearChunks()
{
    IdentityMaps(*this);
    FChunks.clear();
}

bool PngDocument::HasHeader() const
{
    return !FChunks.empty() && dynamic_cast<TChunkIHDR*>(FChunks.front().get()) != nullptr;
}

TChunkIHDR& PngDocument::HeaderChunk() const
{
    if (!HasHeader())
        throw EPNGHeaderNotPresent(EPNGHeaderNotPresentText);
    // HasHeader has just proved the dynamic type of the first chunk, which is what makes the
    // static_cast valid.
    return static_cast<TChunkIHDR&>(*FChunks.front());
}

std::uint32_t PngDocument::Width() const { return HasHeader() ? HeaderChunk().Width : 0; }
std::uint32_t PngDocument::Height() const { return HasHeader() ? HeaderChunk().Height : 0; }

// The old picture is dropped before the input is checked, and an exception leaves the chunks
// stored so far in the list.
void PngDocument::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    ClearChunks();
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        throw EPNGInvalidFileHeader(EPNGInvalidFileHeaderText);
    ByteReader reader(bytes.subspan(8));
    bool hasImageData = false;
    while (true) {
        // Eight bytes are the length and type fields. The loop ends only by a break or an
        // exception, so data that stops before IEND normally raises here.
        if (reader.Remaining() < 8)
            throw EPngUnexpectedEnd(EPngUnexpectedEndText);
        const std::uint32_t length = reader.ReadU32BE();
        std::array<char, 4> type;
        std::memcpy(type.data(), reader.ReadBytes(4).data(), 4);
        if (FChunks.empty() && !IsType(type, "IHDR"))
            throw EPNGIHDRNotFirst(EPNGIHDRNotFirstText);
        // A length beyond the data is an error, never a seek backwards or an allocation at its word.
        if (length > kMaxPngChunkLength || length > reader.Remaining())
            throw EPngUnexpectedEnd(EPngUnexpectedEndText);
        // Only the first IDAT gets a chunk object; later ones, like cHRM, are stepped over and not
        // kept for saving. The length test above covers the body only, so the four check bytes
        // need their own: a length of 10 with 12 bytes left passes above but raises here.
        if (IsType(type, "cHRM") || (IsType(type, "IDAT") && hasImageData)) {
            reader.Skip(length);
            if (reader.Remaining() < 4)
                throw EPngUnexpectedEnd(EPngUnexpectedEndText);
            reader.Skip(4);
            continue;
        }
        if (IsType(type, "IDAT"))
            hasImageData = true;
        std::unique_ptr<TChunk> chunk = ChunkClassForName(this, type);
        // The reference is taken before the pointer moves into the list; the object itself stays
        // at the same address, so it remains usable afterwards.
        TChunk& stored = *chunk;
        // An exact match with the base class means that no chunk class claimed this type.
        const bool unknown = typeid(stored) == typeid(TChunk);
        FChunks.push_back(std::move(chunk));
        // Bit 0x20 is the lower-case bit of the first letter, which marks a chunk as optional: 't'
        // (0x74) has it, 'I' (0x49) does not. Unknown optional chunks are kept for saving, unknown
        // critical ones raise.
        if (unknown && (type[0] & 0x20) == 0 && type[0] != 0)
            throw EPNGUnknownCriticalChunk(EPNGUnknownCriticalChunkText);
        if (!stored.ReadBody(reader, type, length))
            break;
        if (IsType(type, "IEND"))
            break;
    }
    if (!hasImageData)
        throw EPNGNoImageData(EPNGNoImageDataText);
}

std::vector<std::uint8_t> PngDocument::SaveToBytes()
{
    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
    for (auto& chunk : FChunks)
        chunk->WriteChunk(out);
    return out;
}

void PngDocument::Assign(const PngDocument& source)
{
    // Without this test, ClearChunks would destroy the very chunks about to be copied.
    if (&source == this)
        return;
    Interlacing = source.Interlacing;
    SetIdatLimit(source.IdatLimit);
    DeflateLevel = source.DeflateLevel;
    RowFilters = source.RowFilters;
    MaxPixels = source.MaxPixels;
    ClearChunks();
    for (const auto& chunk : source.FChunks) {
        // Each copy is created for this document and stored before CopyFrom runs, so a lookup
        // through the document already finds it and the chunks before it. Source order keeps the
        // header first.
        FChunks.push_back(chunk->NewOfSameClass(this));
        FChunks.back()->CopyFrom(*chunk);
    }
    // The copied pixels and palette already went through the source's gamma map and the gamma chunk
    // came along: the copy writes them back through the same inverse map, or saving a copy would
    // apply the gamma twice.
    GammaMap = source.GammaMap;
    InverseGammaMap = source.InverseGammaMap;
}

// The bitmap must not be the one inside this document's own header, since ClearChunks destroys
// that before the pixels are copied.
void PngDocument::AssignFromDib(const DibImage& dib, bool transparent, COLORREF keyColour)
{
    const int bits = dib.BitsPerPixel;
    ClearChunks();
    auto header = NewChunk<TChunkIHDR>(this);
    TChunkIHDR& h = *header;
    FChunks.push_back(std::move(header));
    h.Width = std::uint32_t(dib.Width);
    h.Height = std::uint32_t(dib.Height);
    // A 4-bit bitmap becomes depth 4 with colour type 3 (palette); a 24-bit one becomes depth 8
    // with colour type 2 (RGB). PrepareImage works from these fields, so they are set first.
    h.BitDepth = std::uint8_t(bits < 16 ? bits : 8);
    h.ColorType = bits < 16 ? 3 : 2;
    h.PrepareImage();
    // The bytes replace the zeroed buffer unconverted, so the bitmap's row layout must match what
    // PrepareImage set up for these fields.
    h.Pixels.Pixels = dib.Pixels;
    h.Pixels.Palette = dib.Palette;
    if (bits < 16) {
        auto palette = NewChunk<TChunkPLTE>(this);
        palette->EntryCount = 1u << bits;
        FChunks.push_back(std::move(palette));
    }
    if (transparent) {
        auto trns = NewChunk<TChunktRNS>(this);
        trns->SetKeyColour(keyColour);
        FChunks.push_back(std::move(trns));
    }
    // List order is file order: the palette and transparency chunks must come before the image
    // data, and IEND must be last.
    FChunks.push_back(NewChunk<TChunkIDAT>(this));
    FChunks.push_back(NewChunk<TChunkIEND>(this));
}

PngTransparency PngDocument::TransparencyKind() const
{
    // An empty picture is plainly not transparent; asking must not raise.
    if (!HasHeader())
        return PngTransparency::None;
    const TChunkIHDR& header = HeaderChunk();
    const TChunktRNS* trns = Find<TChunktRNS>();
    switch (header.ColorType) {
    case 0:
    case 2: return trns ? PngTransparency::ColourKey : PngTransparency::None;
    case 3:
        if (!trns)
            return PngTransparency::None;
        return trns->ColourKeyed ? PngTransparency::ColourKey : PngTransparency::Alpha;
    case 4:
    case 6: return PngTransparency::Alpha;
    default: return PngTransparency::None;
    }
}

// Returns 0 when there is no key, which is also black; TransparencyKind tells the two apart.
COLORREF PngDocument::KeyColour() const
{
    const TChunktRNS* trns = Find<TChunktRNS>();
    return trns && HasHeader() ? trns->KeyColour() : 0;
}

namespace
{
// Bits of the pixel field for paletted pictures, and the field's position in the row.
std::uint32_t ReadField(const std::uint8_t* row, std::uint32_t x, int bits)
{
    if (bits == 8)
        return row[x];
    const std::uint32_t perByte = 8u / std::uint32_t(bits);
    // The leftmost pixel sits in the highest bits. With 4 bits, x = 3 falls in byte 1 with shift 8
    // - 4 - 4 = 0, the low half; with 1 bit, x = 10 falls in byte 1 with shift 5.
    const int shift = 8 - bits - bits * int(x % perByte);
    return (row[x / perByte] >> shift) & ((1u << bits) - 1);
}

// A colour-table entry has red in the high byte, a COLORREF has it in the low one: 0x00FF8000
// becomes 0x000080FF.
COLORREF QuadToColour(std::uint32_t quad) { return RGB(std::uint8_t(quad >> 16), std::uint8_t(quad >> 8), std::uint8_t(quad)); }
}  // namespace

COLORREF PngDocument::GetPixelColour(std::int32_t x, std::int32_t y) const
{
    if (!HasHeader())
        return 0;
    const TChunkIHDR& header = HeaderChunk();
    if (x < 0 || y < 0 || std::uint32_t(x) >= header.Width || std::uint32_t(y) >= header.Height)
        return 0;
    const std::uint8_t* row = header.Pixels.TopRow(y);
    if (!header.Paletted) {
        const std::uint8_t* p = row + std::size_t(x) * 3;
        return RGB(p[2], p[1], p[0]);
    }
    const std::uint32_t v = ReadField(row, std::uint32_t(x), header.Pixels.BitsPerPixel);
    if (header.ColorType == 3) {
        const TChunkPLTE* palette = Find<TChunkPLTE>();
        if (!palette)
            throw EPngError(EPngErrorNoPaletteEntry);
        // The entry already went through the gamma map when the palette was read.
        const std::uint32_t e = palette->Entry(v);
        return RGB(std::uint8_t(e >> 16), std::uint8_t(e >> 8), std::uint8_t(e));
    }
    // Grey, with or without alpha: the grey ramp entry, which already carries the gamma.
    return QuadToColour(header.Pixels.Palette[v]);
}

namespace
{
// Stores the colour at a pixel inside the picture: as it is, or as the nearest colour-table entry.
void StorePixelColour(TChunkIHDR& header, std::int32_t x, std::int32_t y, COLORREF colour)
{
    std::uint8_t* row = header.Pixels.TopRow(y);
    if (!header.Paletted) {
        std::uint8_t* p = row + std::size_t(x) * 3;
        p[0] = GetBValue(colour);
        p[1] = GetGValue(colour);
        p[2] = GetRValue(colour);
        return;
    }
    const int bits = header.Pixels.BitsPerPixel;
    const std::uint32_t entries = 1u << bits;
    std::uint32_t best = 0;
    // A negative distance means no entry has been tried yet. The later comparison is strict, so
    // among equally near entries the lowest index wins.
    long bestDistance = -1;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint32_t quad = header.Pixels.Palette[i];
        const long dr = long((quad >> 16) & 0xFF) - GetRValue(colour);
        const long dg = long((quad >> 8) & 0xFF) - GetGValue(colour);
        const long db = long(quad & 0xFF) - GetBValue(colour);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    if (bits == 8) {
        row[x] = std::uint8_t(best);
        return;
    }
    const std::uint32_t perByte = 8u / std::uint32_t(bits);
    const int shift = 8 - bits - bits * int(std::uint32_t(x) % perByte);
    std::uint8_t& b = row[std::uint32_t(x) / perByte];
    // Clears only this pixel's field before inserting the index, so its neighbours in the byte
    // survive: with 4 bits, x = 0 and best = 5, 0xA3 becomes 0x53.
    b = std::uint8_t((b & ~(((1u << bits) - 1) << shift)) | (best << shift));
}
}  // namespace

// Positions outside the picture are ignored. The alpha plane is left alone, so a repainted pixel
// keeps its opacity there.
void PngDocument::SetPixelColour(std::int32_t x, std::int32_t y, COLORREF colour)
{
    if (!HasHeader())
        return;
    TChunkIHDR& header = HeaderChunk();
    if (x < 0 || y < 0 || std::uint32_t(x) >= header.Width || std::uint32_t(y) >= header.Height)
        return;
    StorePixelColour(header, x, y, colour);
    // A repainted pixel has no raw samples of its own: it is keyed when it shows the key colour.
    if (!header.KeyMask.empty())
        header.KeyMask[std::size_t(y) * header.Width + std::size_t(x)] = GetPixelColour(x, y) == KeyColour();
}

// Gives four bytes per pixel in the order red, green, blue, alpha, rows top-down without padding;
// empty when there is no header.
std::vector<std::uint8_t> PngToRgba(const PngDocument& image)
{
    std::vector<std::uint8_t> rgba;
    if (!image.HasHeader())
        return rgba;
    const TChunkIHDR& header = image.HeaderChunk();
    const PngTransparency kind = image.TransparencyKind();
    const COLORREF key = kind == PngTransparency::ColourKey ? image.KeyColour() : 0;
    // May be null, but the palette branch below reads it only for kinds that TransparencyKind
    // reports for colour type 3 after finding this chunk.
    const TChunktRNS* trns = image.Find<TChunktRNS>();
    const std::size_t pixels = std::size_t(header.Width) * header.Height;
    // Grey and RGB keys read from a file were matched against the raw samples while decoding.
    const bool colourKeyed = kind == PngTransparency::ColourKey && header.ColorType != 3;
    // The mask counts only when it has one byte for each pixel; otherwise the displayed colour is
    // compared with the key.
    const std::uint8_t* keyMask = header.KeyMask.size() == pixels ? header.KeyMask.data() : nullptr;
    rgba.resize(pixels * 4);
    std::uint8_t* out = rgba.data();
    for (std::uint32_t y = 0; y < header.Height; ++y) {
        const std::uint8_t* row = header.Pixels.TopRow(std::int32_t(y));
        for (std::uint32_t x = 0; x < header.Width; ++x, out += 4) {
            std::uint8_t alpha = 255;
            if (header.Paletted) {
                const std::uint32_t v = ReadField(row, x, header.Pixels.BitsPerPixel);
                const std::uint32_t quad = header.Pixels.Palette[v];
                out[0] = std::uint8_t(quad >> 16);
                out[1] = std::uint8_t(quad >> 8);
                out[2] = std::uint8_t(quad);
                // A palette key names an index: another entry of the same colour stays opaque.
                if (kind == PngTransparency::Alpha || (kind == PngTransparency::ColourKey && header.ColorType == 3))
                    alpha = header.ColorType == 3 ? trns->AlphaTable[v] : header.AlphaPlane[std::size_t(y) * header.Width + x];
            } else {
                const std::uint8_t* p = row + std::size_t(x) * 3;
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                if (kind == PngTransparency::Alpha)
                    alpha = header.AlphaPlane[std::size_t(y) * header.Width + x];
            }
            if (colourKeyed && (keyMask ? keyMask[std::size_t(y) * header.Width + x] != 0 : RGB(out[0], out[1], out[2]) == key))
                alpha = 0;
            out[3] = alpha;
        }
    }
    return rgba;
}
