#pragma once

#include "imaging/dib_image.h"
#include "imaging/imaging_types.h"
#include "platform/rtl/ansi_string.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class ByteReader;
class PngDocument;

// Output of chunk writing: the bytes of the file being saved.
using PngOutput = std::vector<std::uint8_t>;

// One chunk of a PNG file. Chunk kinds the picture understands derive from it; any other chunk keeps
// its body and is written back unchanged under its own type.
class TChunk
{
public:
    explicit TChunk(PngDocument* image);
    virtual ~TChunk() = default;
    TChunk(const TChunk&) = delete;
    TChunk& operator=(const TChunk&) = delete;

    // The chunk type this class stands for ("IHDR" ...), empty for the base class.
    virtual std::string_view TypeName() const { return {}; }
    // A new chunk of the same class for another image (used to copy images).
    virtual std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const;
    virtual void CopyFrom(const TChunk& source);
    // Reads the body of size bytes and its check value from the reader, positioned at the body.
    // False ends the chunk loop.
    virtual bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size);
    virtual bool WriteChunk(PngOutput& out);

    const std::array<char, 4>& ChunkType() const { return FChunkType; }
    void SetChunkType(std::array<char, 4> type) { FChunkType = type; }
    const std::vector<std::uint8_t>& Body() const { return FBody; }
    std::uint32_t BodySize() const { return std::uint32_t(FBody.size()); }
    void SetDataSize(std::uint32_t size) { FBody.assign(size, 0); }
    std::uint8_t* Data() { return FBody.data(); }
    PngDocument* Image() const { return FImage; }

    // The common framing: length, type, body, CRC-32 of type and body. Returns true.
    bool WriteFramed(PngOutput& out) const;

protected:
    class TChunkIHDR& OwnerHeader() const;

    std::vector<std::uint8_t> FBody;
    PngDocument* FImage;
    std::array<char, 4> FChunkType{};
};

class TChunkIEND : public TChunk
{
public:
    using TChunk::TChunk;
    std::string_view TypeName() const override { return "IEND"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
};

// The header; it also owns the decoded picture: a DIB with the bits per pixel the colour type asks
// for (1, 4 or 8 through the colour table, 24 as blue, green, red; rows bottom-up) and, for colour
// types 4 and 6, an alpha plane of one byte per pixel, rows top-down.
class TChunkIHDR : public TChunk
{
public:
    using TChunk::TChunk;
    std::string_view TypeName() const override { return "IHDR"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    void CopyFrom(const TChunk& source) override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;
    bool WriteChunk(PngOutput& out) override;

    // Allocates the zeroed picture for the header fields; raises EPNGSizeExceeds above the limit.
    void PrepareImage();
    void ReleaseImage();

    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint8_t BitDepth = 0;
    std::uint8_t ColorType = 0;
    std::uint8_t CompressionMethod = 0;
    std::uint8_t FilterMethod = 0;
    std::uint8_t InterlaceMethod = 0;

    bool Paletted = false;
    DibImage Pixels;  // Pixels.Palette is the colour table
    std::vector<std::uint8_t> AlphaPlane;
    // Grey and RGB pictures read with a colour key: 1 for each pixel whose raw samples equal the key
    // (all 16 bits of 16-bit samples, before gamma), rows top-down. Empty when the key is to be
    // matched by the colour shown, as for pictures made from bitmaps.
    std::vector<std::uint8_t> KeyMask;

    std::uint32_t RowStride() const { return std::uint32_t(Pixels.RowBytes()); }
};

// The image data; its coding is in png_image_data.cpp. Its body stays empty: rows live in the header.
class TChunkIDAT : public TChunk
{
public:
    using TChunk::TChunk;
    std::string_view TypeName() const override { return "IDAT"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;
    bool WriteChunk(PngOutput& out) override;
};

class TChunkPLTE : public TChunk
{
public:
    using TChunk::TChunk;
    std::string_view TypeName() const override { return "PLTE"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    void CopyFrom(const TChunk& source) override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;
    bool WriteChunk(PngOutput& out) override;

    // The colour-table entry as red << 16 | green << 8 | blue; raises EPngError past EntryCount.
    std::uint32_t Entry(std::uint32_t index) const;
    std::uint32_t EntryCount = 0;
};

class TChunkgAMA : public TChunk
{
public:
    explicit TChunkgAMA(PngDocument* image);
    std::string_view TypeName() const override { return "gAMA"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    void CopyFrom(const TChunk& source) override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;

    std::uint32_t Value();
    void SetValue(std::uint32_t value);
};

class TChunktRNS : public TChunk
{
public:
    using TChunk::TChunk;
    std::string_view TypeName() const override { return "tRNS"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    void CopyFrom(const TChunk& source) override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;
    bool WriteChunk(PngOutput& out) override;

    // The key colour as the picture's pixels show it (a COLORREF): 16-bit samples by their high byte,
    // low-depth grey through its ramp, through the gamma map, palette entries in COLORREF order.
    COLORREF KeyColour() const;
    void SetKeyColour(COLORREF colour);

    bool ColourKeyed = false;
    std::array<std::uint8_t, 256> AlphaTable{};
};

class TChunktIME : public TChunk
{
public:
    using TChunk::TChunk;
    std::string_view TypeName() const override { return "tIME"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    void CopyFrom(const TChunk& source) override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;
    bool WriteChunk(PngOutput& out) override;

    std::uint16_t Year = 0;
    std::uint8_t Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class TChunktEXt : public TChunk
{
public:
    using TChunk::TChunk;
    std::string_view TypeName() const override { return "tEXt"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    void CopyFrom(const TChunk& source) override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;
    bool WriteChunk(PngOutput& out) override;

    AnsiString Key;
    AnsiString Value;
};

class TChunkzTXt : public TChunktEXt
{
public:
    using TChunktEXt::TChunktEXt;
    std::string_view TypeName() const override { return "zTXt"; }
    std::unique_ptr<TChunk> NewOfSameClass(PngDocument* image) const override;
    bool ReadBody(ByteReader& reader, std::array<char, 4> type, std::uint32_t size) override;
    bool WriteChunk(PngOutput& out) override;
};

// A new chunk of a known kind for an image, its type set from the class's type name.
template <class Chunk> std::unique_ptr<Chunk> NewChunk(PngDocument* image)
{
    auto chunk = std::make_unique<Chunk>(image);
    const std::string_view name = chunk->TypeName();
    std::array<char, 4> type{};
    std::copy(name.begin(), name.end(), type.begin());
    chunk->SetChunkType(type);
    return chunk;
}

// A new chunk for the 4-byte type: the chunk class whose type name equals it exactly, else TChunk.
std::unique_ptr<TChunk> ChunkClassForName(PngDocument* image, std::array<char, 4> type);

// CRC-32 of the PNG format over bytes, continuing from crc (start with 0).
std::uint32_t PngCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The most bytes a compressed text chunk inflates to; the rest of a longer text is dropped.
inline constexpr std::size_t kMaxTextBytes = 1u << 20;
// Inflates or deflates a text; false with zlib's message on failure.
bool InflateText(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, AnsiString& message);
bool DeflateText(std::span<const std::uint8_t> data, int level, std::vector<std::uint8_t>& out, AnsiString& message);
