#pragma once

#include "platform/forms/bitmap.h"
#include "platform/forms/graphic.h"
#include "platform/gdi/dib_format.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A failure of the JPEG library: the message names what it found wrong.
class EJPEG : public EInvalidGraphic
{
public:
    using EInvalidGraphic::EInvalidGraphic;
};

enum TJPEGScale
{
    jsFullSize,
    jsHalf,
    jsQuarter,
    jsEighth
};

enum TJPEGPerformance
{
    jpBestQuality,
    jpBestSpeed
};

enum TJPEGPixelFormat
{
    jf24Bit,
    jf8Bit
};

extern const TEnumInfo JPEGScaleInfo;
extern const TEnumInfo JPEGPerformanceInfo;

struct JpegLimits
{
    // A 16384-square photograph is far beyond any logo or picture the system keeps; the decoder's
    // own buffers grow with the picture, so the size is checked before it starts.
    int MaxSide = kMaxDibSide;
    std::int64_t MaxPixels = std::int64_t(32) << 20;
    // Pixels a header may claim for each byte of the file. Huffman-coded scans spend at least two
    // bits on every 8 x 8 block of each component, under 1,400 pixels a byte even for a blank
    // colour picture; a header claiming more than this says more than its data can hold, and is
    // refused before the decoder allocates and fills the whole picture.
    std::int64_t MaxPixelsPerByte = 4096;
};

struct JpegDecodeOptions
{
    TJPEGScale Scale = jsFullSize;
    bool Grayscale = false;
    TJPEGPerformance Performance = jpBestQuality;
};

// A decoded picture: 8-bit blue, green, red triples, rows top-down, Width * 3 bytes each.
struct JpegPixels
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bgr;
};

// The picture's size at the given scale, from the header alone. Raises EJPEG for bytes the
// library refuses and for sizes over the limits.
void ReadJpegSize(std::span<const std::uint8_t> bytes, TJPEGScale scale, int& width, int& height,
                  const JpegLimits& limits = {});
// Decodes the whole picture. A file that ends before its last scan is an error here rather than
// the library's grey fill, so a cut-off file is never shown as whole.
JpegPixels DecodeJpeg(std::span<const std::uint8_t> bytes, const JpegDecodeOptions& options = {},
                      const JpegLimits& limits = {});
// Encodes blue, green, red rows at quality 1..100.
std::vector<std::uint8_t> EncodeJpeg(const JpegPixels& pixels, int quality, bool grayscale, bool progressive);

// A JPEG picture: the compressed bytes and, once drawn or asked for, the decoded bitmap. A picture
// assigned from a bitmap is compressed when it is saved.
class TJPEGImage : public TGraphic
{
    DECLARE_CLASS(TJPEGImage, TGraphic)

public:
    TJPEGImage();
    ~TJPEGImage() override;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas* canvas, const TRect& rect) override;

    bool GetEmpty() const override { return FData.empty() && (!FBitmap || FBitmap->Empty()); }
    Integer GetWidth() const override { return FWidth; }
    Integer GetHeight() const override { return FHeight; }
    // The size comes from the picture; setting it is ignored, as for any JPEG picture.
    void SetWidth(Integer) override {}
    void SetHeight(Integer) override {}

    // Raises EJPEG for bytes the library cannot decode; the picture is decoded while loading.
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;

    // 1..100; used by the next compression.
    Integer GetCompressionQuality() const { return FQuality; }
    void SetCompressionQuality(Integer value);
    bool GetGrayscale() const { return FGrayscale; }
    void SetGrayscale(bool value);
    TJPEGScale GetScale() const { return FScale; }
    void SetScale(TJPEGScale value);
    TJPEGPerformance GetPerformance() const { return FPerformance; }
    void SetPerformance(TJPEGPerformance value);
    TJPEGPixelFormat GetPixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TJPEGPixelFormat value) { FPixelFormat = value; }
    bool GetProgressiveEncoding() const { return FProgressive; }
    void SetProgressiveEncoding(bool value) { FProgressive = value; }

    // Makes the compressed bytes from the bitmap (after Assign from a bitmap).
    void Compress();
    void JPEGNeeded();
    // Makes the decoded bitmap.
    void DIBNeeded();
    // The decoded picture (made when asked for); owned by the image.
    TBitmap* GetBitmap();

protected:
    void AssignTo(TPersistent* dest) override;

private:
    void Decode();
    void MakeBitmap(const JpegPixels& pixels);

    std::vector<std::uint8_t> FData;
    std::unique_ptr<TBitmap> FBitmap;
    int FWidth = 0;
    int FHeight = 0;
    Integer FQuality = 90;
    bool FGrayscale = false;
    TJPEGScale FScale = jsFullSize;
    TJPEGPerformance FPerformance = jpBestQuality;
    TJPEGPixelFormat FPixelFormat = jf24Bit;
    bool FProgressive = false;
};
