/*
 * Reads, checks, writes and copies the chunks of a PNG file; TChunk itself keeps the raw bytes of
 * kinds without a class of their own. ChunkClassForName picks the class, ReadBody loads the body,
 * verifies its check value and derives fields from it, and WriteChunk brings the body up to date
 * before WriteFramed adds length, type and check value. Chunks share state through their
 * PngDocument: the header chunk holds pixels and palette, and the gamma maps filled by one chunk
 * are applied by others. The header must therefore be read before palette and transparency, and
 * gamma before the palette.
 */
#include "imaging/png_chunks.h"

#include "imaging/png_document.h"
#include "imaging/png_errors.h"
#include "platform/rtl/byte_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Most significant byte first, as PNG stores its integers: 13 goes out as 00 00 00 0D.
void PutU32BE(PngOutput& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// The span only views the caller's array, so it must not outlive the type it was made from.
std::span<const std::uint8_t> TypeBytes(const std::array<char, 4>& type)
{
    return {reinterpret_cast<const std::uint8_t*>(type.data()), 4};
}

// The pointer form of dynamic_cast answers null on a mismatch, which becomes an EPngError here.
// Callers run this before changing anything, so a source of another kind leaves the target as it
// was.
template <class Chunk> const Chunk& SameKind(const TChunk& source)
{
    const auto* chunk = dynamic_cast<const Chunk*>(&source);
    if (!chunk)
        throw EPngError(EPngErrorIncompatibleChunks);
    return *chunk;
}

// The body of a chunk whose reader only needs the bytes: the body, then its check value.
void ReadCheckedBody(ByteReader& reader, const std::array<char, 4>& type, std::uint32_t size,
                     std::vector<std::uint8_t>& body)
{
    // The announced size is compared with what is left before any byte is copied, so a huge length
    // in a short file ends in an exception and not in a large allocation.
    if (size > reader.Remaining())
        throw EPngUnexpectedEnd(EPngUnexpectedEndText);
    auto bytes = reader.ReadBytes(size);
    body.assign(bytes.begin(), bytes.end());
    if (reader.Remaining() < 4)
        throw EPngUnexpectedEnd(EPngUnexpectedEndText);
    const std::uint32_t stored = reader.ReadU32BE();
    // The check value covers type and body but not the length, hence the two chained calls. The
    // body has already been replaced when this throws.
    if (stored != PngCrc(PngCrc(0, TypeBytes(type)), body))
        throw EPngInvalidCRC(EPngInvalidCRCText);
}
}  // namespace

// A code outside -6 to 2 gives an empty text, not an error.
std::string_view ZlibResultText(int code)
{
    switch (code) {
    case -6: return "incompatible version (-6)";
    case -5: return "buffer error (-5)";
    case -4: return "insufficient memory (-4)";
    case -3: return "data error (-3)";
    case -2: return "stream error (-2)";
    case -1: return "file error (-1)";
    case 0: return "(0)";
    case 1: return "stream end (1)";
    case 2: return "need dictionary (2)";
    default: return "";
    }
}

// Passing an earlier result back in continues the run: PngCrc(PngCrc(0, a), b) is the check value
// of a followed by b. A new run starts with 0.
std::uint32_t PngCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes)
{
    // zlib's crc32 is the same CRC-32 (reflected 0xEDB88320, started at all ones, complemented).
    // A null buffer would make zlib return its initial value instead of continuing.
    if (bytes.empty())
        return crc;
    return std::uint32_t(crc32(crc, bytes.data(), uInt(bytes.size())));
}

TChunk::TChunk(PngDocument* image) : FImage(image) {}

// Makes a fresh chunk of the same class for the given document, to be filled by CopyFrom. A
// derived class without its own override would come back as a plain TChunk and lose its reading
// and writing rules.
std::unique_ptr<TChunk> TChunk::NewOfSameClass(PngDocument* image) const { return std::make_unique<TChunk>(image); }

// FImage is left alone, so the copy stays attached to its own document. Derived classes call this
// for type and body and add their own fields.
void TChunk::CopyFrom(const TChunk& source)
{
    FChunkType = source.FChunkType;
    FBody = source.FBody;
}

// The type passed in only enters the check value; FChunkType is not set here but by
// ChunkClassForName.
bool TChunk::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    ReadCheckedBody(reader, type, size, FBody);
    return true;
}

bool TChunk::WriteChunk(PngOutput& out) { return WriteFramed(out); }

// The length counts the body alone, so a chunk with an empty body still takes 12 bytes: length,
// type and check value.
bool TChunk::WriteFramed(PngOutput& out) const
{
    PutU32BE(out, BodySize());
    out.insert(out.end(), FChunkType.begin(), FChunkType.end());
    out.insert(out.end(), FBody.begin(), FBody.end());
    PutU32BE(out, PngCrc(PngCrc(0, TypeBytes(FChunkType)), FBody));
    return true;
}

// Pixels and palette live in the header chunk, so the palette and transparency chunks reach them
// through here.
TChunkIHDR& TChunk::OwnerHeader() const { return FImage->HeaderChunk(); }

std::unique_ptr<TChunk> TChunkIEND::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunkIEND>(image);
}

// ---- header ----

std::unique_ptr<TChunk> TChunkIHDR::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunkIHDR>(image);
}

// Takes the picture's format from the first 13 bytes and allocates the pixel store for it. A
// longer body is accepted and its remaining bytes are ignored.
bool TChunkIHDR::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunk::ReadBody(reader, type, size);
    if (FBody.size() < 13)
        throw EPngInvalidIHDR(EPngInvalidIHDRText);
    // The fields are checked before they are taken, so a refused header leaves no size without
    // pixels behind it.
    ByteReader fields(FBody);
    const std::uint32_t width = fields.ReadU32BE();
    const std::uint32_t height = fields.ReadU32BE();
    const std::uint8_t bitDepth = fields.ReadU8();
    const std::uint8_t colourType = fields.ReadU8();
    const std::uint8_t compression = fields.ReadU8();
    const std::uint8_t filter = fields.ReadU8();
    const std::uint8_t interlace = fields.ReadU8();
    if (width > kMaxPngSide || height > kMaxPngSide)
        throw EPNGSizeExceeds(EPNGSizeExceedsText);
    if (compression != 0)
        throw EPNGUnknownCompression(EPNGUnknownCompressionText);
    if (interlace > 1)
        throw EPNGUnknownInterlace(EPNGUnknownInterlaceText);
    // Pairs of colour type and depth that no row converter handles, empty pictures and unknown
    // filter methods cannot be shown: the header is refused as corrupted.
    const bool lowDepth = bitDepth == 1 || bitDepth == 2 || bitDepth == 4;
    bool valid;
    // For example, colour type 0 takes all five depths, type 3 is refused at depth 16 and type 2
    // at depth 4.
    switch (colourType) {
    case 0: valid = lowDepth || bitDepth == 8 || bitDepth == 16; break;
    case 3: valid = lowDepth || bitDepth == 8; break;
    case 2:
    case 4:
    case 6: valid = bitDepth == 8 || bitDepth == 16; break;
    default: valid = false; break;
    }
    if (!valid || filter != 0 || width == 0 || height == 0)
        throw EPngInvalidIHDR(EPngInvalidIHDRText);
    // Must follow the zero test above, since height is the divisor. Rounding down keeps the limit
    // exact: with a limit of 100 pixels and height 7 the quotient is 14, so width 14 (98 pixels)
    // passes and width 15 (105) is refused.
    if (std::uint64_t(width) > FImage->MaxPixels / height)
        throw EPNGSizeExceeds(PngTooManyPixelsText(FImage->MaxPixels));
    Width = width;
    Height = height;
    BitDepth = bitDepth;
    ColorType = colourType;
    CompressionMethod = compression;
    FilterMethod = filter;
    InterlaceMethod = interlace;
    // WriteChunk takes the interlace byte from the document and not from InterlaceMethod, so the
    // value read has to be handed over here to survive reading and writing back.
    FImage->Interlacing = InterlaceMethod;
    PrepareImage();
    return true;
}

bool TChunkIHDR::WriteChunk(PngOutput& out)
{
    // The picture holds 2-bit images as 4-bit pixels, so they are written as 4-bit images.
    if (BitDepth == 2)
        BitDepth = 4;
    // The body is rebuilt from the fields at its fixed length, so changed fields reach the file
    // and surplus bytes of a longer body that was read are dropped.
    SetDataSize(13);
    std::uint8_t* b = FBody.data();
    for (int i = 0; i < 4; ++i) {
        // The shifts run 24, 16, 8, 0, giving the high byte first: width 300 becomes 00 00 01 2C.
        b[i] = std::uint8_t(Width >> (24 - 8 * i));
        b[4 + i] = std::uint8_t(Height >> (24 - 8 * i));
    }
    b[8] = BitDepth;
    b[9] = ColorType;
    b[10] = CompressionMethod;
    b[11] = FilterMethod;
    b[12] = FImage->Interlacing;
    return WriteFramed(out);
}

// Brings the pixels, alpha plane and key mask along with the format fields, because they only make
// sense together.
void TChunkIHDR::CopyFrom(const TChunk& source)
{
    const auto& header = SameKind<TChunkIHDR>(source);
    TChunk::CopyFrom(source);
    Width = header.Width;
    Height = header.Height;
    BitDepth = header.BitDepth;
    ColorType = header.ColorType;
    CompressionMethod = header.CompressionMethod;
    FilterMethod = header.FilterMethod;
    InterlaceMethod = header.InterlaceMethod;
    Paletted = header.Paletted;
    Pixels = header.Pixels;
    AlphaPlane = header.AlphaPlane;
    KeyMask = header.KeyMask;
}

// Allocates the pixel store for the current fields. The old store is released first, so it is gone
// even when a size check below throws. The checks are made here as well so that fields set without
// ReadBody meet the same limits.
void TChunkIHDR::PrepareImage()
{
    ReleaseImage();
    if (Width == 0 || Height == 0)
        throw EPNGSizeExceeds(EPNGSizeExceedsText);
    if (std::uint64_t(Width) > FImage->MaxPixels / std::uint64_t(Height))
        throw EPNGSizeExceeds(PngTooManyPixelsText(FImage->MaxPixels));
    int bits;
    // RGB pictures get 24-bit pixels at either sample depth, with alpha kept apart. The others
    // become palette pixels: depth 2 is widened to 4 and depth 16 reduced to 8, while 1, 4 and 8
    // stay.
    if (ColorType == 2 || ColorType == 6) {
        bits = 24;
        Paletted = false;
    } else {
        bits = BitDepth == 2 ? 4 : BitDepth == 16 ? 8 : BitDepth;
        Paletted = true;
    }
    Pixels = MakeDib(std::int32_t(Width), std::int32_t(Height), bits);
    // One entry per pixel, 5000 for a picture of 100 by 50. The cast makes the product a size_t
    // instead of a 32-bit value.
    if (ColorType == 4 || ColorType == 6)
        AlphaPlane.assign(std::size_t(Width) * Height, 0);
}

// Clearing a container alone may keep its memory, so shrinking is requested too. The key mask goes
// as well because it belongs to the pixels being dropped.
void TChunkIHDR::ReleaseImage()
{
    Pixels = DibImage{};
    AlphaPlane.clear();
    AlphaPlane.shrink_to_fit();
    KeyMask.clear();
    KeyMask.shrink_to_fit();
}

// ---- palette ----

std::unique_ptr<TChunk> TChunkPLTE::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunkPLTE>(image);
}

// Stores the colours in the header's palette, already passed through the gamma map. A gamma chunk
// read later would therefore not affect them, and the header must have set up its pixels before,
// since PrepareImage replaces the palette.
bool TChunkPLTE::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunk::ReadBody(reader, type, size);
    // Three bytes per entry and at most 256 entries, so the longest accepted body is 768 bytes.
    if (size % 3 != 0 || size / 3 > 256)
        throw EPNGInvalidPalette(EPNGInvalidPaletteText);
    EntryCount = size / 3;
    TChunkIHDR& header = OwnerHeader();
    const auto& gamma = FImage->GammaMap;
    for (std::uint32_t i = 0; i < EntryCount; ++i) {
        // The file has red first, while the palette word has blue in its low byte: with a map that
        // changes nothing, bytes 10 20 30 (hex) become 0x102030.
        const std::uint8_t* rgb = FBody.data() + i * 3;
        header.Pixels.Palette[i] = std::uint32_t(gamma[rgb[2]]) | std::uint32_t(gamma[rgb[1]]) << 8 |
                                   std::uint32_t(gamma[rgb[0]]) << 16;
    }
    return true;
}

// Writes the header's current palette and not the body that was read, so palette changes are
// saved. The inverse map takes the display gamma off again; without it the colours would shift
// with each reading and writing. EntryCount alone sets the length.
bool TChunkPLTE::WriteChunk(PngOutput& out)
{
    SetDataSize(EntryCount * 3);
    const TChunkIHDR& header = OwnerHeader();
    const auto& inverse = FImage->InverseGammaMap;
    for (std::uint32_t i = 0; i < EntryCount; ++i) {
        const std::uint32_t quad = header.Pixels.Palette[i];
        FBody[i * 3] = inverse[(quad >> 16) & 0xFF];
        FBody[i * 3 + 1] = inverse[(quad >> 8) & 0xFF];
        FBody[i * 3 + 2] = inverse[quad & 0xFF];
    }
    return WriteFramed(out);
}

void TChunkPLTE::CopyFrom(const TChunk& source)
{
    EntryCount = SameKind<TChunkPLTE>(source).EntryCount;
    TChunk::CopyFrom(source);
}

// Answers the colour as displayed, gamma included, with red in bits 16 to 23. This is the reverse
// of a COLORREF, so callers have to swap red and blue.
std::uint32_t TChunkPLTE::Entry(std::uint32_t index) const
{
    if (index >= EntryCount)
        throw EPngError(EPngErrorNoPaletteEntry);
    return OwnerHeader().Pixels.Palette[index] & 0xFFFFFF;
}

// ---- gamma ----

TChunkgAMA::TChunkgAMA(PngDocument* image) : TChunk(image) { SetValue(1); }

std::unique_ptr<TChunk> TChunkgAMA::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunkgAMA>(image);
}

// Not a plain read: a body of any other length is resized to four bytes on the way, which is why
// the method is not const.
std::uint32_t TChunkgAMA::Value()
{
    if (FBody.size() != 4) {
        SetDataSize(4);
        return 1;
    }
    return std::uint32_t(FBody[0]) << 24 | std::uint32_t(FBody[1]) << 16 | std::uint32_t(FBody[2]) << 8 | FBody[3];
}

// The stored number is the gamma times 100000, high byte first: 45455 is kept as 00 00 B1 8F.
void TChunkgAMA::SetValue(std::uint32_t value)
{
    SetDataSize(4);
    for (int i = 0; i < 4; ++i)
        FBody[std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

// Fills the document's two gamma maps, which the palette and key colour code then apply. The check
// value is verified even when the body is not used as a gamma.
bool TChunkgAMA::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunk::ReadBody(reader, type, size);
    // A body of any other length than four bytes holds no gamma; reading it as a gamma of
    // 0.00001 would turn the picture black, so it is left out of the decoding.
    if (size != 4)
        return true;
    const std::uint32_t v = Value();
    // Zero would make the exponent below a division by zero, so the maps stay as they were.
    if (v == 0)
        return true;
    // A value of 45455 gives an exponent of almost exactly 1 and leaves samples unchanged. A value
    // of 100000 gives 1 / 2.2, about 0.4545, which brightens the middle: sample 128 becomes 186.
    const double exponent = 1.0 / (double(v) / 100000.0 * 2.2);
    for (int i = 0; i < 256; ++i) {
        const double g = 255.0 * std::pow(i / 255.0, exponent);
        const int rounded = int(std::clamp(std::nearbyint(g), 0.0, 255.0));  // halves to even
        FImage->GammaMap[std::size_t(i)] = std::uint8_t(rounded);
        // Several samples can share one result, and the last one wins: with a value of 100000 both
        // 127 and 128 give 186, so 186 maps back to 128. Positions that no sample reaches keep
        // their earlier content.
        FImage->InverseGammaMap[std::size_t(rounded)] = std::uint8_t(i);
    }
    return true;
}

// Goes through SetValue instead of the base copy, so the new body has four bytes whatever length
// the source's has.
void TChunkgAMA::CopyFrom(const TChunk& source)
{
    const auto& gamma = SameKind<TChunkgAMA>(source);
    SetChunkType(source.ChunkType());
    // The source's value as Value reads it, without resizing the source's body.
    const auto& b = gamma.Body();
    SetValue(b.size() == 4 ? std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3] : 1);
}

// ---- transparency ----

std::unique_ptr<TChunk> TChunktRNS::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunktRNS>(image);
}

// Needs the header read before it, because the colour type decides whether the bytes are a key
// colour or one alpha value per palette entry.
bool TChunktRNS::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunk::ReadBody(reader, type, size);
    if (size > 256)
        throw EPNGInvalidPalette(EPNGInvalidPaletteText);
    // Palette entries beyond the end of the body count as opaque, so a short body only describes
    // the first entries.
    AlphaTable.fill(255);
    std::copy(FBody.begin(), FBody.end(), AlphaTable.begin());
    const std::uint8_t colourType = OwnerHeader().ColorType;
    if (colourType == 0 || colourType == 2) {
        ColourKeyed = true;
    } else if (colourType == 3) {
        // One fully transparent entry among opaque ones is a key colour; any other mix is alpha.
        const auto zeros = std::count(FBody.begin(), FBody.end(), std::uint8_t(0));
        const auto opaque = std::count(FBody.begin(), FBody.end(), std::uint8_t(255));
        // The body 255, 0, 255 has one zero and two opaque entries, three in all, and is a key.
        // The body 0, 128 adds up to 1 of 2 and is alpha, as is 0, 0 with its two zeros.
        ColourKeyed = zeros == 1 && std::size_t(zeros + opaque) == FBody.size();
    }
    return true;
}

bool TChunktRNS::WriteChunk(PngOutput& out)
{
    // AlphaTable is the working copy, so changes made there have to be put back into the body
    // before it is written.
    if (BodySize() <= 256)
        std::copy(AlphaTable.begin(), AlphaTable.begin() + BodySize(), FBody.begin());
    // 16-bit pictures keep 8 bits a sample and are written back with a low byte of 0; a grey or
    // RGB key is written the same way, so it matches the samples written.
    const TChunkIHDR& header = OwnerHeader();
    if (header.BitDepth == 16 && (header.ColorType == 0 || header.ColorType == 2))
        for (std::size_t i = 1; i < FBody.size(); i += 2)
            FBody[i] = 0;
    return WriteFramed(out);
}

// Another kind of chunk is accepted here: only type and body are taken then, and the table and key
// flag stay. The header, palette and gamma chunks throw in that case.
void TChunktRNS::CopyFrom(const TChunk& source)
{
    if (const auto* other = dynamic_cast<const TChunktRNS*>(&source)) {
        AlphaTable = other->AlphaTable;
        ColourKeyed = other->ColourKeyed;
    }
    TChunk::CopyFrom(source);
}

// Gives the key as the pixels show it, so grey and RGB samples pass through the gamma map. A
// palette entry does not, as TChunkPLTE::ReadBody has already applied the map to it.
COLORREF TChunktRNS::KeyColour() const
{
    const TChunkIHDR& header = OwnerHeader();
    const auto& gamma = FImage->GammaMap;
    // A stored 16-bit sample as the pixels show it.
    auto sample = [&](std::size_t at) -> std::uint8_t {
        // Each sample takes two bytes, high byte first, at every bit depth, so the red, green and
        // blue samples start at 0, 2 and 4.
        const std::uint16_t v = std::uint16_t(AlphaTable[at] << 8 | AlphaTable[at + 1]);
        switch (header.BitDepth) {
        case 16: return std::uint8_t(v >> 8);
        case 8: return std::uint8_t(v);
        default: {
            const std::uint32_t top = (1u << header.BitDepth) - 1;
            // Stretches a low-depth sample to the full range: at depth 4 the top is 15, so 5
            // becomes 5 * 255 / 15 = 85. Larger values are first cut to the top, which keeps the
            // result within 255.
            return std::uint8_t(std::min<std::uint32_t>(v, top) * 255 / top);
        }
        }
    };
    switch (header.ColorType) {
    case 0: {
        const std::uint8_t g = gamma[sample(0)];
        return RGB(g, g, g);
    }
    case 2: return RGB(gamma[sample(0)], gamma[sample(2)], gamma[sample(4)]);
    case 3: {
        const auto* palette = FImage->Find<TChunkPLTE>();
        // The first fully transparent entry is the key. The search stops at the end of the body,
        // and without such an entry the answer is 0, black.
        for (std::uint32_t i = 0; i < BodySize(); ++i) {
            if (AlphaTable[i] == 0) {
                if (!palette)
                    throw EPngError(EPngErrorNoPaletteEntry);
                const std::uint32_t e = palette->Entry(i);
                return RGB(std::uint8_t(e >> 16), std::uint8_t(e >> 8), std::uint8_t(e));
            }
        }
        return 0;
    }
    default: return 0;
    }
}

// Rewrites table and body for the header's colour type, so the header has to hold its final format
// and, for palette pictures, its palette first.
void TChunktRNS::SetKeyColour(COLORREF colour)
{
    AlphaTable.fill(0);
    ColourKeyed = true;
    TChunkIHDR& header = OwnerHeader();
    // The pixels matched the old key; the new one is matched by the colour they show.
    header.KeyMask.clear();
    switch (header.ColorType) {
    case 0:
        SetDataSize(2);
        AlphaTable[1] = GetRValue(colour);
        break;
    case 2:
        SetDataSize(6);
        AlphaTable[1] = GetRValue(colour);
        AlphaTable[3] = GetGValue(colour);
        AlphaTable[5] = GetBValue(colour);
        break;
    case 3: {
        std::uint32_t index = 0;
        // A COLORREF has red in the low byte and the palette word has blue there, so the colour is
        // put into palette order before comparing.
        const std::uint32_t wanted = std::uint32_t(GetBValue(colour)) | std::uint32_t(GetGValue(colour)) << 8 |
                                     std::uint32_t(GetRValue(colour)) << 16;
        for (std::uint32_t i = 0; i < 256; ++i) {
            if ((header.Pixels.Palette[i] & 0xFFFFFF) == wanted) {
                index = i;
                break;
            }
        }
        // Entries before the key become opaque and the key keeps the 0 from the fill above. For
        // index 3 the body is 255, 255, 255, 0, which ReadBody recognises as a key again; later
        // entries need no byte because missing ones are opaque.
        std::fill(AlphaTable.begin(), AlphaTable.begin() + index, std::uint8_t(255));
        SetDataSize(index + 1);
        break;
    }
    default: break;
    }
    std::copy(AlphaTable.begin(), AlphaTable.begin() + BodySize(), FBody.begin());
}

// ---- time ----

std::unique_ptr<TChunk> TChunktIME::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunktIME>(image);
}

bool TChunktIME::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunk::ReadBody(reader, type, size);
    // A body of another length leaves the fields untouched. The year takes two bytes, high byte
    // first: 07 D0 (hex) is 2000.
    if (size == 7) {
        Year = std::uint16_t(FBody[0] << 8 | FBody[1]);
        Month = FBody[2];
        Day = FBody[3];
        Hour = FBody[4];
        Minute = FBody[5];
        Second = FBody[6];
    }
    return true;
}

// Built from the fields alone, so the result is seven bytes long whatever was read.
bool TChunktIME::WriteChunk(PngOutput& out)
{
    FBody = {std::uint8_t(Year >> 8), std::uint8_t(Year), Month, Day, Hour, Minute, Second};
    return WriteFramed(out);
}

void TChunktIME::CopyFrom(const TChunk& source)
{
    TChunk::CopyFrom(source);
    if (const auto* other = dynamic_cast<const TChunktIME*>(&source)) {
        Year = other->Year;
        Month = other->Month;
        Day = other->Day;
        Hour = other->Hour;
        Minute = other->Minute;
        Second = other->Second;
    }
}

// ---- texts ----

std::unique_ptr<TChunk> TChunktEXt::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunktEXt>(image);
}

// Splits the body at its first zero byte. Bodies of one or two bytes, or none, leave Key and Value
// as they were.
bool TChunktEXt::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunk::ReadBody(reader, type, size);
    if (size > 2) {
        // A body without the zero separator is all key.
        const auto zero = std::find(FBody.begin(), FBody.end(), std::uint8_t(0));
        Key.assign(FBody.begin(), zero);
        // The separator belongs to neither part, and only the first one counts: a later zero byte
        // stays in Value.
        Value.assign(zero == FBody.end() ? zero : zero + 1, FBody.end());
    }
    return true;
}

// The separator is written even when Value is empty. Key must not contain a zero byte, or reading
// would split the text there.
bool TChunktEXt::WriteChunk(PngOutput& out)
{
    FBody.assign(Key.begin(), Key.end());
    FBody.push_back(0);
    FBody.insert(FBody.end(), Value.begin(), Value.end());
    return WriteFramed(out);
}

void TChunktEXt::CopyFrom(const TChunk& source)
{
    TChunk::CopyFrom(source);
    if (const auto* other = dynamic_cast<const TChunktEXt*>(&source)) {
        Key = other->Key;
        Value = other->Value;
    }
}

std::unique_ptr<TChunk> TChunkzTXt::NewOfSameClass(PngDocument* image) const
{
    return std::make_unique<TChunkzTXt>(image);
}

// The inherited reader checks the body and splits it as plain text; for four bytes or more that
// Value is compressed data and is replaced here.
bool TChunkzTXt::ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size)
{
    TChunktEXt::ReadBody(reader, type, size);
    if (size >= 4) {
        const auto zero = std::find(FBody.begin(), FBody.end(), std::uint8_t(0));
        Key.assign(FBody.begin(), zero);
        Value.clear();
        // Without a separator there is no method byte and no text.
        if (zero != FBody.end() && zero + 1 != FBody.end() && zero[1] == 0) {
            std::vector<std::uint8_t> text;
            AnsiString message;
            // Skips the separator and the method byte: with the key "Title" the zero is at 5 and
            // the compressed data starts at 7. If inflating fails, Value stays empty and the chunk
            // is still accepted.
            const std::size_t start = std::size_t(zero - FBody.begin()) + 2;
            if (InflateText(std::span<const std::uint8_t>(FBody).subspan(start), text, message))
                Value.assign(text.begin(), text.end());
        }
    }
    return true;
}

bool TChunkzTXt::WriteChunk(PngOutput& out)
{
    // This changes the member too, so after writing an empty text reads as one space.
    if (Value.empty())
        Value = " ";
    std::vector<std::uint8_t> compressed;
    AnsiString message;
    // Returning here leaves both the body and the output as they were, so a failure adds no
    // partial chunk to the file.
    if (!DeflateText({reinterpret_cast<const std::uint8_t*>(Value.data()), Value.size()}, FImage->DeflateLevel,
                     compressed, message))
        return false;
    FBody.assign(Key.begin(), Key.end());
    FBody.push_back(0);
    FBody.push_back(0);
    FBody.insert(FBody.end(), compressed.begin(), compressed.end());
    return WriteFramed(out);
}

// Appends to out and stops at kMaxTextBytes, so a small body cannot expand without bound. Reaching
// the limit counts as success with the text cut there; on false, out may already hold part of the
// text.
bool InflateText(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, AnsiString& message)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        message = stream.msg ? stream.msg : "";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    std::array<std::uint8_t, 256> buffer;
    bool ok = true;
    while (true) {
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = buffer.size() - stream.avail_out;
        // The difference is unsigned, so out must not be above the limit on entry. Inside the loop
        // the check below ensures this by stopping once the limit is reached.
        const std::size_t room = kMaxTextBytes - out.size();
        out.insert(out.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(std::min(produced, room)));
        if (result == Z_STREAM_END || out.size() >= kMaxTextBytes)
            break;
        // No progress (input used up) or an error ends the loop; a cut stream keeps what it gave.
        if (result < 0 || result == Z_NEED_DICT || (produced == 0 && stream.avail_in == 0)) {
            if (result < 0 || result == Z_NEED_DICT) {
                message = stream.msg ? stream.msg : "";
                ok = false;
            }
            break;
        }
    }
    inflateEnd(&stream);
    return ok;
}

// Appends the compressed form of data to out. On false, out may hold an incomplete stream that the
// caller has to discard.
bool DeflateText(std::span<const std::uint8_t> data, int level, std::vector<std::uint8_t>& out, AnsiString& message)
{
    z_stream stream{};
    if (deflateInit(&stream, level) != Z_OK) {
        message = stream.msg ? stream.msg : "";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    std::array<std::uint8_t, 256> buffer;
    bool ok = true;
    while (true) {
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        // The input is complete from the start, so each call asks to finish, and the loop only
        // drains the small buffer: 600 compressed bytes arrive as 256, 256 and 88.
        const int result = deflate(&stream, Z_FINISH);
        out.insert(out.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(buffer.size() - stream.avail_out));
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR is not fatal in zlib: it only means no progress was possible with the
        // buffers given, so the loop goes on with an emptied buffer.
        if (result < 0 && result != Z_BUF_ERROR) {
            message = stream.msg ? stream.msg : "";
            ok = false;
            break;
        }
    }
    deflateEnd(&stream);
    return ok;
}

// Makes the chunk object for a type read from the file; its body is still to be read.
std::unique_ptr<TChunk> ChunkClassForName(PngDocument* image, std::array<char, 4> type)
{
    // The chunk kinds in registration order; a type is matched exactly, case included.
    using Maker = std::unique_ptr<TChunk> (*)(PngDocument*);
    struct Entry
    {
        std::string_view Name;
        Maker Make;
    };
    static constexpr Entry kChunkClasses[] = {
        {"IEND", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunkIEND>(i); }},
        {"IHDR", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunkIHDR>(i); }},
        {"IDAT", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunkIDAT>(i); }},
        {"PLTE", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunkPLTE>(i); }},
        {"gAMA", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunkgAMA>(i); }},
        {"tRNS", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunktRNS>(i); }},
        {"tIME", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunktIME>(i); }},
        {"tEXt", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunktEXt>(i); }},
        {"zTXt", [](PngDocument* i) -> std::unique_ptr<TChunk> { return std::make_unique<TChunkzTXt>(i); }},
    };
    // The array has no terminator, so the name ends after four characters or at the first zero
    // byte. A type containing a zero byte is therefore shorter than the names listed and matches
    // none.
    const std::string_view name(type.data(), std::find(type.begin(), type.end(), '\0') - type.begin());
    std::unique_ptr<TChunk> chunk;
    for (const Entry& entry : kChunkClasses)
        if (entry.Name == name) {
            chunk = entry.Make(image);
            break;
        }
    // Unknown kinds become plain chunks, which keep their bytes and write them back unchanged.
    if (!chunk)
        chunk = std::make_unique<TChunk>(image);
    // Sets all four original characters. WriteFramed writes this type, so without the call an
    // unknown chunk could not go back under its own name.
    chunk->SetChunkType(type);
    return chunk;
}
