#pragma once

#include "imaging/png_document.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphic.h"

class TBitmap;

// The PNG picture: every chunk of the file kept as an object, the decoded pixels in the header
// chunk, drawn plainly, with the key colour left out, or blended by alpha, always into the target
// rectangle.
class TPNGObject : public TGraphic
{
    DECLARE_CLASS(TPNGObject, TGraphic)

public:
    TPNGObject() = default;
    ~TPNGObject() override;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas* canvas, const TRect& rect) override;
    // Empty while the image holds no chunks.
    bool GetEmpty() const override { return FDocument.Empty(); }
    Integer GetWidth() const override { return Integer(FDocument.Width()); }
    Integer GetHeight() const override { return Integer(FDocument.Height()); }
    // Raise EPngError: the size comes from the pixels.
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;
    // A logical palette for grey and palette images (made once, kept); nullptr for others.
    // EPNGHeaderNotPresent without a header.
    HPALETTE GetPalette() const override;
    bool GetTransparent() const override { return FDocument.TransparencyKind() != PngTransparency::None; }

    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;
    void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
    void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;

    // The picture from a bitmap handle's picture: a palette image up to 8 bits, else 24-bit colour;
    // with transparent, a transparency chunk keyed to keyColour.
    void AssignFromBitmap(TBitmap& bitmap, bool transparent, COLORREF keyColour);
    // The pixels as the bitmap's picture at their own depth; a colour-keyed image makes the bitmap
    // transparent with its key. The alpha plane is not carried over. Needs a header.
    void AssignToBitmap(TBitmap& bitmap) const;

    // Chunk access.
    PngDocument& Document() { return FDocument; }
    const PngDocument& Document() const { return FDocument; }
    TChunkIHDR& HeaderChunk() const { return FDocument.HeaderChunk(); }
    const std::vector<std::unique_ptr<TChunk>>& ChunkList() const { return FDocument.Chunks(); }
    template <class Chunk> Chunk* FindChunk() const { return FDocument.Find<Chunk>(); }
    void ClearChunks();

    PngTransparency TransparencyKind() const { return FDocument.TransparencyKind(); }
    // The key colour as pixels show it; 0 for an image without one.
    COLORREF KeyColour() const { return FDocument.KeyColour(); }
    // Pixels outside the picture read 0 and are not written.
    TColor GetPixels(Integer x, Integer y) const { return TColor(FDocument.GetPixelColour(x, y)); }
    void SetPixels(Integer x, Integer y, TColor colour);

    std::uint8_t GetRowFilters() const { return FDocument.RowFilters; }
    void SetRowFilters(std::uint8_t value) { FDocument.RowFilters = value; }
    std::uint8_t GetDeflateLevel() const { return FDocument.DeflateLevel; }
    void SetDeflateLevel(std::uint8_t value) { FDocument.DeflateLevel = value; }
    std::uint32_t GetIdatLimit() const { return FDocument.GetIdatLimit(); }
    // Values below 65535 store 65535.
    void SetIdatLimit(std::uint32_t value) { FDocument.SetIdatLimit(value); }
    std::uint8_t GetInterlacing() const { return FDocument.Interlacing; }
    void SetInterlacing(std::uint8_t value) { FDocument.Interlacing = value ? 1 : 0; }

protected:
    void AssignTo(TPersistent* dest) override;

private:
    void DropPalette() const;

    PngDocument FDocument;
    mutable HPALETTE FPalette = nullptr; // made on demand, dropped when the pixels change
};
