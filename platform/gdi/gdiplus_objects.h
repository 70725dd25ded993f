#pragma once

// The objects behind GDI+ handles and the pixel access they share. Private to the gdiplus*.cpp
// files of this folder.

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace gdiplus_detail {

// Images larger than this are refused as OutOfMemory: a stream's header cannot ask for more.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 26;

bool IsSupportedFormat(PixelFormat format);
bool IsAcceptableSize(int width, int height);

std::uint32_t Premultiply(ARGB color);
ARGB Unpremultiply(std::uint32_t pixel);

struct BrushData
{
    int Type = BrushTypeSolidColor;
    ARGB Color = 0;                  // solid fill
    GpRect Rect{};                   // linear gradient
    ARGB Color1 = 0, Color2 = 0;
    int Mode = LinearGradientModeHorizontal;
    int WrapMode = WrapModeTile;
    int HatchStyle = 0;              // hatch
    ARGB Fore = 0, Back = 0;

    // The premultiplied colour the brush gives pixel (x, y) of the graphics' own coordinates.
    std::uint32_t PixelAt(int x, int y) const;
    bool IsSolid() const { return Type == BrushTypeSolidColor; }
};

struct PenData
{
    BrushData Fill;
    REAL Width = 1;
    GpUnit Unit = UnitWorld;
    int Alignment = PenAlignmentCenter;
};

// Pixels of an image: owned, or the caller's memory (GdipCreateBitmapFromScan0). Access goes
// through Load/Store, which convert between the stored format and premultiplied pixels.
struct ImageData
{
    int Width = 0;
    int Height = 0;
    PixelFormat Format = PixelFormat32bppPARGB;
    std::vector<std::uint32_t> Owned;
    std::uint8_t* Scan0 = nullptr;  // first row
    int Stride = 0;                 // bytes between rows; may be negative

    // LockBits state: the rectangle handed out and its buffer.
    bool IsLocked = false;
    GpRect LockRect{};
    UINT LockFlags = 0;
    PixelFormat LockFormat = 0;
    std::vector<std::uint32_t> LockBuffer;

    std::uint32_t* Row(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(Scan0 + static_cast<std::intptr_t>(y) * Stride);
    }
    std::uint32_t Load(int x, int y) const;
    void Store(int x, int y, std::uint32_t premultiplied);
};

// Makes an owned image of the given size (zeroed) in the given format.
std::unique_ptr<ImageData> MakeImage(int width, int height, PixelFormat format);
std::unique_ptr<ImageData> MakeImage(const GdiplusPixels& pixels);
std::unique_ptr<ImageData> CopyImage(const ImageData& source);

struct GraphicsData
{
    HDC Dc = nullptr;               // a graphics on a DC ...
    GpImage* Image = nullptr;       // ... or on an image
    int Interpolation = InterpolationModeBilinear;
    int Compositing = CompositingModeSourceOver;
    int CompositingQuality = 0;
    int Smoothing = SmoothingModeNone;
    HDC LentDc = nullptr;           // GdipGetDC on an image graphics
    HBITMAP LentBitmap = nullptr;
    HGDIOBJ LentOldBitmap = nullptr;
};

// One table per kind. Handles are ids cast to the handle type, never reused.
template <typename Data, typename Handle>
class ObjectTable
{
public:
    Handle* Add(std::unique_ptr<Data> data)
    {
        const std::uintptr_t id = ++FNext;
        FObjects.emplace(id, std::move(data));
        return reinterpret_cast<Handle*>(id);
    }
    Data* Find(const Handle* handle) const
    {
        const auto it = FObjects.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == FObjects.end() ? nullptr : it->second.get();
    }
    bool Remove(const Handle* handle) { return FObjects.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0; }
    void Clear() { FObjects.clear(); }
    int Count() const { return static_cast<int>(FObjects.size()); }

private:
    // Start far from 0 so a handle is never mistaken for a small number.
    std::uintptr_t FNext = 0x10000;
    std::map<std::uintptr_t, std::unique_ptr<Data>> FObjects;
};

ObjectTable<BrushData, GpBrush>& Brushes();
ObjectTable<PenData, GpPen>& Pens();
ObjectTable<ImageData, GpImage>& Images();
ObjectTable<GraphicsData, GpGraphics>& Graphics();
ObjectTable<ImageData, GpCachedBitmap>& CachedBitmaps();
void ClearTables();
int TableObjectCount();

// True when a premultiplied source pixel at this coverage gives itself whatever lies beneath: it
// covers fully and replaces or is opaque. Most pixels drawn are such, and need no read.
inline bool Replaces(std::uint32_t source, unsigned coverage, int compositing)
{
    return coverage == 255 && (compositing == CompositingModeSourceCopy || (source >> 24) == 255);
}

// The premultiplied pixel a source with coverage 1..255 leaves on destination.
std::uint32_t Blend(std::uint32_t destination, std::uint32_t source, unsigned coverage, int compositing);

// Where one graphics draws, opened for one call: a DC's target within its clip, or an image.
// Offset moves graphics coordinates to device pixels.
class Canvas
{
public:
    explicit Canvas(GraphicsData& graphics);
    bool IsValid() const { return FValid; }
    TPoint Offset() const { return FOffset; }

    // Calls fn(const TRect&) for each device rectangle of deviceRect that may be drawn.
    template <typename F>
    void ForEachPiece(const TRect& deviceRect, F fn)
    {
        if (!FValid)
            return;
        if (FDc) {
            ForEachClipRect(*FDc, deviceRect, fn);
            return;
        }
        TRect piece;
        if (IntersectRect(piece, deviceRect, TRect{0, 0, FImage->Width, FImage->Height}))
            fn(piece);
    }
    std::uint32_t Load(int x, int y) const { return FDc ? FScope->View().At(x, y) : FImage->Load(x, y); }
    void Store(int x, int y, std::uint32_t pixel)
    {
        if (FDc)
            FScope->View().At(x, y) = pixel;
        else
            FImage->Store(x, y, pixel);
    }
    // Composes a premultiplied source pixel with coverage 0..255 at (x, y).
    void Compose(int x, int y, std::uint32_t source, unsigned coverage, int compositing)
    {
        if (coverage == 0)
            return;
        Store(x, y, Replaces(source, coverage, compositing) ? source : Blend(Load(x, y), source, coverage, compositing));
    }
    // Row y of a DC's pixels, for callers that write long runs; nullptr when drawing on an image,
    // whose stored format needs Load and Store.
    std::uint32_t* DeviceRow(int y) const { return FDc ? FScope->View().Row(y) : nullptr; }
    void MarkChanged()
    {
        if (FScope)
            FScope->MarkChanged();
    }
    TRect Bounds() const;
    // Whether the canvas is that image itself, so a draw reads what it has just written.
    bool IsImage(const ImageData& image) const { return FImage == &image; }

private:
    bool FValid = false;
    DeviceContext* FDc = nullptr;
    ImageData* FImage = nullptr;
    std::optional<DrawScope> FScope;
    TPoint FOffset{};
};

} // namespace gdiplus_detail

namespace gdiplus_detail {

// The codec the imaging library installed (empty functions when none is).
const GdiplusPngDecoder& PngDecoder();
const GdiplusPngEncoder& PngEncoder();

// The pixels of an image as top-down premultiplied values.
GdiplusPixels PixelsOf(const ImageData& image);

} // namespace gdiplus_detail
