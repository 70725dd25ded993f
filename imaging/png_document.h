#pragma once

#include "imaging/png_chunks.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Row filter kinds that writing may choose from (bit n = filter n).
inline constexpr std::uint8_t kPngFilterNone = 1 << 0;
inline constexpr std::uint8_t kPngFilterSub = 1 << 1;
inline constexpr std::uint8_t kPngFilterUp = 1 << 2;
inline constexpr std::uint8_t kPngFilterAverage = 1 << 3;
inline constexpr std::uint8_t kPngFilterPaeth = 1 << 4;

// The smallest image data chunk limit; smaller settings are raised to it.
inline constexpr std::uint32_t kMinIdatLimit = 65535;
// The largest picture decoded (width x height), 8192 x 8192: a photograph of a desktop camera fits,
// and its 24-bit pixels and alpha plane (256 MB) a desktop can hold. Larger headers raise
// EPNGSizeExceeds before any allocation. The format itself allows 65535 x 65535.
inline constexpr std::uint64_t kMaxPngPixels = 1ull << 26;
static_assert(kMaxPngPixels <= kMaxPicturePixels);
// The longest chunk the format allows (2^31 - 1 bytes); a longer length marks a damaged file.
inline constexpr std::uint32_t kMaxPngChunkLength = 0x7FFFFFFF;

// The longest header side the picture accepts.
inline constexpr std::uint32_t kMaxPngSide = 65535;

enum class PngTransparency : std::uint8_t
{
    None = 0,
    ColourKey = 1,
    Alpha = 2,
};

// The PNG picture beneath the picture class: its chunks in file order, the decoded pixels in the
// header chunk, and the settings writing uses. Loading works on bytes; a failed load keeps the chunks
// read before the failure, as the picture does.
class PngDocument
{
public:
    PngDocument();
    ~PngDocument();
    PngDocument(const PngDocument&) = delete;
    PngDocument& operator=(const PngDocument&) = delete;

    void LoadFromBytes(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> SaveToBytes();
    void Assign(const PngDocument& source);
    // Makes the picture from a DIB: up to 8 bits a palette image of that depth, else 24-bit colour.
    void AssignFromDib(const DibImage& dib, bool transparent, COLORREF keyColour);

    void ClearChunks();
    bool Empty() const { return FChunks.empty(); }
    bool HasHeader() const;
    TChunkIHDR& HeaderChunk() const;  // EPNGHeaderNotPresent without a header
    // 0 for an image without a header, as the picture answers.
    std::uint32_t Width() const;
    std::uint32_t Height() const;

    // Both answer plainly (none, 0) for an image without a header.
    PngTransparency TransparencyKind() const;
    COLORREF KeyColour() const;
    // The bytes of one unfiltered row of the whole image and the filter distance; 0, 0 without a header.
    void RowGeometry(std::uint32_t& rowBytes, std::uint32_t& filterDistance) const;
    COLORREF GetPixelColour(std::int32_t x, std::int32_t y) const;
    void SetPixelColour(std::int32_t x, std::int32_t y, COLORREF colour);

    // The first chunk of the class (or a class derived from it), nullptr when none.
    template <class Chunk> Chunk* Find() const
    {
        for (const auto& chunk : FChunks)
            if (auto* c = dynamic_cast<Chunk*>(chunk.get()))
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<TChunk>>& Chunks() const { return FChunks; }
    std::vector<std::unique_ptr<TChunk>>& Chunks() { return FChunks; }

    void SetIdatLimit(std::uint32_t limit) { IdatLimit = limit < kMinIdatLimit ? kMinIdatLimit : limit; }
    std::uint32_t GetIdatLimit() const { return IdatLimit; }

    std::array<std::uint8_t, 256> GammaMap{};
    std::array<std::uint8_t, 256> InverseGammaMap{};
    std::uint8_t RowFilters = kPngFilterSub;
    std::uint8_t DeflateLevel = 7;
    std::uint8_t Interlacing = 0;
    std::uint64_t MaxPixels = kMaxPngPixels;  // lowered by fuzzing and tests

private:
    std::uint32_t IdatLimit = kMinIdatLimit;
    std::vector<std::unique_ptr<TChunk>> FChunks;
};

// The picture as it shows: top-down red, green, blue, alpha. Colour-keyed pixels get alpha 0, alpha
// images take their alpha plane or palette alpha, others are opaque. Empty for an image without header.
std::vector<std::uint8_t> PngToRgba(const PngDocument& image);

// The image data coding: bytes of an unfiltered row and the filter distance.
std::uint32_t RowByteCount(std::uint32_t pixels, std::uint8_t colourType, std::uint8_t bitDepth);
