/*
 * Draws skin parts as nine-grid images and keeps the skins that hold them. LoadFromBitmap copies a
 * part out of its atlas into an image and a plain pixel array; Draw splits the target size into
 * nine cells, renders them into a cached bitmap when the size has changed, and blends that bitmap
 * onto the device context. Parts belong to their skin and skins to the one manager, created on
 * first use. AlphaBlend and the desktop composition entries are bound at run time; without them
 * drawing falls back to a plain copy and composition counts as off.
 */
#include "controls/ribbon/bar_skin.h"

#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/gdiplus_classes.h"
#include "platform/forms/graphic.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/image_sampling.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/stream_adapter.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/top_down_dib.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/system_info.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr int kInterpolationNearestNeighbor = 5;
// Source copy writes the pixels, alpha included, over the target instead of blending them with it.
constexpr int kCompositingSourceCopy = 1;

void DisposeImage(GpBitmap*& image)
{
    if (image != nullptr && GdiPlusAvailable())
        GdiPlus().GdipDisposeImage(image);
    image = nullptr;
}

// A graphics object on a bitmap, set up for copying cells.
class ImageGraphics
{
public:
    ImageGraphics(GpBitmap* image, int interpolationMode)
    {
        GdipCheckStatus(GdiPlus().GdipGetImageGraphicsContext(image, &FGraphics));
        GdipCheckStatus(GdiPlus().GdipSetInterpolationMode(FGraphics, interpolationMode));
        GdipCheckStatus(GdiPlus().GdipSetCompositingMode(FGraphics, kCompositingSourceCopy));
    }
    ~ImageGraphics() { GdiPlus().GdipDeleteGraphics(FGraphics); }
    ImageGraphics(const ImageGraphics&) = delete;
    ImageGraphics& operator=(const ImageGraphics&) = delete;
    GpGraphics* Get() const { return FGraphics; }

private:
    GpGraphics* FGraphics = nullptr;
};

GpBitmap* NewPargbBitmap(int width, int height)
{
    GpBitmap* bitmap = nullptr;
    // With no pixel memory passed in, GDI+ allocates its own. The format is premultiplied ARGB,
    // which AlphaBlend expects of a source with per-pixel alpha. The caller has to dispose of the
    // bitmap.
    GdipCheckStatus(GdiPlus().GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, &bitmap));
    return bitmap;
}

// The cell sizes along one axis: both margins when they fit with room to spare, else the
// extent split in two (the far side takes the odd pixel) and no middle.
void SplitAxis(int extent, int nearMargin, int farMargin, int& nearSize, int& middle, int& farSize)
{
    // Margins 6 and 8 split an extent of 20 into 6, 6 and 8. At 14 they only just fit and would
    // leave no middle, so the halves 7 and 7 are used; 13 gives 6 and 7.
    if (nearMargin + farMargin < extent) {
        nearSize = nearMargin;
        farSize = farMargin;
        middle = extent - nearMargin - farMargin;
    } else {
        nearSize = extent / 2;
        farSize = extent - extent / 2;
        middle = 0;
    }
}

}  // namespace

// ---- TdxSkinnedRect ----------------------------------------------------------------------------

TdxSkinnedRect::TdxSkinnedRect(bool hidden) : FHidden(hidden) {}

TdxSkinnedRect::~TdxSkinnedRect()
{
    if (FCacheBitmap != nullptr)
        DeleteObject(FCacheBitmap);
    DisposeImage(FImage);
}

// Cells are stored row by row, so index 0 is the top left, 4 the middle and 8 the bottom right.
// CalculateSourceRects uses the same order, which lets RenderCell pair a target size with a source
// rectangle by one index.
void TdxSkinnedRect::CalculateParts(int width, int height)
{
    int columns[3];
    int rows[3];
    SplitAxis(width, FMargins.Left, FMargins.Right, columns[0], columns[1], columns[2]);
    SplitAxis(height, FMargins.Top, FMargins.Bottom, rows[0], rows[1], rows[2]);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            FCells[row * 3 + column] = {columns[column], rows[row]};
}

// Draw turns empty rectangles away before SetSize, so a size of zero matches no drawn size and the
// next Draw works the cells out again. LoadFromBitmap needs this because new margins change the
// cells even at the same size.
void TdxSkinnedRect::ResetSize()
{
    FSize = {0, 0};
}

void TdxSkinnedRect::DrawDefault(HDC dc, const TRect& rect)
{
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &rect, brush);
}

void TdxSkinnedRect::GetTextBounds(const TRect& rect, TRect& textRect) const
{
    textRect = {rect.Left + FContentMargins.Left, rect.Top + FContentMargins.Top, rect.Right - FContentMargins.Right,
                rect.Bottom - FContentMargins.Bottom};
}

void TdxSkinnedRect::LoadFromBitmap(GpBitmap* atlas, const TRect& sourceRect, const TRect& margins)
{
    // Everything derived from the old image goes first. A kept rendering is matched by cell, size
    // and mode alone, so one left behind would show the old pixels.
    ResetSize();
    DisposeImage(FImage);
    if (FCacheBitmap != nullptr)
        DeleteObject(FCacheBitmap);
    FCacheBitmap = nullptr;
    FCacheSize = {0, 0};
    FKeptCells.clear();
    GdipAssert(GdiPlusAvailable() && atlas != nullptr && sourceRect.Width() > 0 && sourceRect.Height() > 0);
    // The part gets its own copy at 1:1, so drawing it later doesn't need the atlas.
    FImage = NewPargbBitmap(sourceRect.Width(), sourceRect.Height());
    {
        ImageGraphics graphics(FImage, kInterpolationNearestNeighbor);
        GdipCheckStatus(GdiPlus().GdipDrawImageRectRectI(graphics.Get(), atlas, 0, 0, sourceRect.Width(),
                                                          sourceRect.Height(), sourceRect.Left, sourceRect.Top,
                                                          sourceRect.Width(), sourceRect.Height(), UnitPixel,
                                                          nullptr, nullptr, nullptr));
    }
    FImageSize = {sourceRect.Width(), sourceRect.Height()};
    FPixels.assign(std::size_t(FImageSize.cx) * std::size_t(FImageSize.cy), 0);
    BitmapData data;
    const GpRect all{0, 0, FImageSize.cx, FImageSize.cy};
    GdipCheckStatus(GdiPlus().GdipBitmapLockBits(FImage, &all, ImageLockModeRead, PixelFormat32bppPARGB, &data));
    // Rows are copied one at a time because the locked bitmap's Stride may differ from the packed
    // row length. RenderCell samples this array and not the GDI+ image.
    for (int y = 0; y < FImageSize.cy; ++y)
        std::memcpy(&FPixels[std::size_t(y) * std::size_t(FImageSize.cx)],
                    static_cast<const std::uint8_t*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride,
                    std::size_t(FImageSize.cx) * sizeof(std::uint32_t));
    GdiPlus().GdipBitmapUnlockBits(FImage, &data);
    FMargins = margins;
    // Both calls read FMargins, so the margins have to be stored before them.
    CalculateSourceRects(sourceRect);
    UpdateContentMargins();
}

void TdxSkinnedRect::CalculateSourceRects(const TRect& source)
{
    const int l = source.Left, t = source.Top, r = source.Right, b = source.Bottom;
    // The cells are relative to the part's own copy, not the atlas. A source {10, 20, 40, 50} with
    // margins of 5 has the x edges 10, 15, 35, 40, stored as 0, 5, 25, 30; its middle cell is {5,
    // 5, 25, 25}.
    const int xs[4] = {l, l + FMargins.Left, r - FMargins.Right, r};
    const int ys[4] = {t, t + FMargins.Top, b - FMargins.Bottom, b};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            FSourceCells[row * 3 + column] = {xs[column] - l, ys[row] - t, xs[column + 1] - l, ys[row + 1] - t};
}

void TdxSkinnedRect::UpdateContentMargins()
{
    FContentMargins = FMargins;
    FMinSize = {FMargins.Left + FMargins.Right, FMargins.Top + FMargins.Bottom};
}

void TdxSkinnedRect::Draw(HDC dc, const TRect& rect, BYTE alpha)
{
    FAlpha = alpha;
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // The size is taken over even when the rectangle is clipped away; the costly rendering waits
    // in DrawTo until something is visible.
    SetSize(rect.Width(), rect.Height());
    if (RectVisible(dc, &rect) != 0)
        DrawTo(dc, rect);
}

void TdxSkinnedRect::SetSize(int width, int height)
{
    if (FSize == TSize{width, height})
        return;
    CalculateParts(width, height);
    FSize = {width, height};
}

void TdxSkinnedRect::UpdateCache()
{
    // The alpha isn't part of the test: it is applied while blending, so a fade reuses the same
    // bitmap.
    if (FCacheSize == FSize && FCacheBitmap != nullptr)
        return;
    FCacheSize = FSize;
    if (FCacheBitmap != nullptr)
        DeleteObject(FCacheBitmap);
    FCacheBitmap = nullptr;
    void* bits = nullptr;
    FCacheBitmap = CreateTopDownDib32(FSize.cx, FSize.cy, &bits);
    GdipAssert(FCacheBitmap != nullptr);
    auto* cache = static_cast<std::uint32_t*>(bits);
    // Zero is fully transparent, so cells that RenderCache skips let the background through when
    // blended.
    std::fill_n(cache, std::size_t(FSize.cx) * std::size_t(FSize.cy), 0u);
    RenderCache(cache);
}

// Renders the nine cells, each copied from a kept rendering of that cell at that size or else
// sampled from the part's pixels.
void TdxSkinnedRect::RenderCache(std::uint32_t* cache)
{
    ++FCacheRenderCount;
    if (FImage == nullptr)
        return;
    GdipAssert(FInterpolationMode >= InterpolationModeDefault && FInterpolationMode <= InterpolationModeHighQualityBicubic);
    const auto stride = std::size_t(FSize.cx);
    int y = 0;
    for (int row = 0; row < 3; ++row) {
        int x = 0;
        for (int column = 0; column < 3; ++column) {
            const int index = row * 3 + column;
            const TSize cell = FCells[index];
            // A cell without target or source pixels is skipped, though x still moves on by its
            // width. With zero margins only the middle cell remains.
            if (cell.cx > 0 && cell.cy > 0 && FSourceCells[index].Width() > 0 && FSourceCells[index].Height() > 0) {
                std::uint32_t* out = cache + std::size_t(y) * stride + std::size_t(x);
                const auto width = std::size_t(cell.cx);
                KeptCell* kept = nullptr;
                KeptCell* oldest = nullptr;
                int sameIndex = 0;
                // One pass finds a rendering with the same cell, size and mode, counts those of
                // this cell and notes the least recently used one. Widening a part from 100 to 120
                // with margins of 6 on all sides changes only cells 1, 4 and 7, so the other six
                // can be copied.
                for (KeptCell& k : FKeptCells) {
                    if (k.Index != index)
                        continue;
                    ++sameIndex;
                    if (k.Size == cell && k.Mode == FInterpolationMode)
                        kept = &k;
                    if (oldest == nullptr || k.LastUse < oldest->LastUse)
                        oldest = &k;
                }
                if (kept != nullptr) {
                    for (int dy = 0; dy < cell.cy; ++dy)
                        std::copy_n(&kept->Pixels[std::size_t(dy) * width], width, out + std::size_t(dy) * stride);
                } else {
                    RenderCell(index, out, FSize.cx);
                    // Below the limit a new entry is added; at it, the least recently used entry
                    // of this cell is overwritten, so one cell can't push out the renderings of
                    // another.
                    kept = sameIndex < kKeptCellsPerIndex ? &FKeptCells.emplace_back() : oldest;
                    kept->Index = index;
                    kept->Mode = FInterpolationMode;
                    kept->Size = cell;
                    kept->Pixels.resize(width * std::size_t(cell.cy));
                    for (int dy = 0; dy < cell.cy; ++dy)
                        std::copy_n(out + std::size_t(dy) * stride, width, &kept->Pixels[std::size_t(dy) * width]);
                }
                kept->LastUse = ++FCellUses;
            }
            x += cell.cx;
        }
        y += FCells[row * 3].cy;
    }
}

namespace {

// The part's pixels as the sampler reads them.
struct PartImage
{
    // Borrows the pixels without owning them. Load does no range check, so callers must pass
    // coordinates inside the image.
    const std::uint32_t* Pixels;
    int Width;
    int Height;
    std::uint32_t Load(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};

// The first and last source index a cell's samples read (the far neighbours included).
std::pair<int, int> ReadRange(const std::vector<image_sampling::AxisSample>& samples)
{
    // Needs at least one sample, which RenderCache ensures by skipping empty cells. Near alone
    // decides the first index, so this relies on Far not lying before Near.
    int first = samples.front().Near, last = first;
    for (const image_sampling::AxisSample& s : samples) {
        first = std::min(first, s.Near);
        last = std::max({last, s.Near, s.Far});
    }
    return {first, last};
}

// Whether each of the rows y0..y1 is one colour over the columns x0..x1.
bool RowsAreEven(const PartImage& image, int x0, int x1, int y0, int y1)
{
    // Both ends are included. Each row is compared with its own first pixel, so the rows may
    // differ from one another.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0 + 1; x <= x1; ++x)
            if (image.Load(x, y) != image.Load(x0, y))
                return false;
    return true;
}

// Whether the rows y0..y1 are all alike over the columns x0..x1.
bool RowsAreAlike(const PartImage& image, int x0, int x1, int y0, int y1)
{
    for (int y = y0 + 1; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (image.Load(x, y) != image.Load(x, y0))
                return false;
    return true;
}

}  // namespace

// One cell sampled from the part's pixels exactly as the GDI+ subset draws an image scaled
// (nearest neighbour for a 1:1 cell or in that mode, else bilinear or bicubic) and copied as it
// composes with source copy, so a size change costs one pass over the cell instead of a graphics
// object, a draw and a conversion to a GDI bitmap.
void TdxSkinnedRect::RenderCell(int index, std::uint32_t* out, int stride)
{
    using namespace image_sampling;
    const PartImage image{FPixels.data(), FImageSize.cx, FImageSize.cy};
    const TSize cell = FCells[index];
    const TRect& source = FSourceCells[index];
    // The scale is the step in source pixels for one target pixel, so a value below 1 stretches.
    const double scaleX = double(StretchedCellSource(source.Width(), cell.cx)) / cell.cx;
    const double scaleY = double(StretchedCellSource(source.Height(), cell.cy)) / cell.cy;
    // At 1:1 each target pixel falls on a source pixel, so interpolating would add work and no
    // detail.
    const int mode = scaleX == 1 && scaleY == 1 ? InterpolationModeNearestNeighbor : FInterpolationMode;
    const bool nearest = mode == InterpolationModeNearestNeighbor;
    const bool cubic = IsCubic(mode);
    const std::vector<AxisSample> columns = AxisSamples(source.Left, scaleX, 0, cell.cx, 0, image.Width, nearest);
    const std::vector<AxisSample> rows = AxisSamples(source.Top, scaleY, 0, cell.cy, 0, image.Height, nearest);
    if (nearest || cubic) {
        for (int dy = 0; dy < cell.cy; ++dy, out += stride) {
            const AxisSample& r = rows[std::size_t(dy)];
            if (nearest)
                for (int dx = 0; dx < cell.cx; ++dx)
                    out[dx] = image.Load(columns[std::size_t(dx)].Near, r.Near);
            else
                for (int dx = 0; dx < cell.cx; ++dx)
                    out[dx] = SampleCubic(image, source.Left + dx * scaleX, source.Top + dy * scaleY);
        }
        return;
    }
    BilinearRows<PartImage> bilinear(image);
    bilinear.SetColumns(columns);
    const auto [x0, x1] = ReadRange(columns);
    const auto [y0, y1] = ReadRange(rows);
    // Skin bodies are mostly gradients running one way. Where every source row the cell reads is
    // one colour, each column interpolates the same values, so a row sampled between two source
    // rows is one colour: its first pixel, unless that lies near a half, where the pixels are
    // worked out one by one. Where the source rows are all alike, every row sampled between two of
    // them is the same, again unless a pixel lay near a half. A row that falls on a source row
    // copies some pixels as they are and is always sampled whole.
    if (RowsAreEven(image, x0, x1, y0, y1)) {
        // A second sampler limited to the first column yields the one pixel that fills the row.
        // When Row returns false for it, or the row falls on a source row, the full-width sampler
        // does the row instead.
        const std::vector<AxisSample> firstColumn(columns.begin(), columns.begin() + 1);
        BilinearRows<PartImage> one(image);
        one.SetColumns(firstColumn);
        for (int dy = 0; dy < cell.cy; ++dy, out += stride) {
            const AxisSample& r = rows[std::size_t(dy)];
            std::uint32_t pixel = 0;
            if (r.Fraction != 0 && one.Row(r, 0, 1, &pixel))
                std::fill_n(out, cell.cx, pixel);
            else
                bilinear.Row(r, 0, cell.cx, out);
        }
    } else if (RowsAreAlike(image, x0, x1, y0, y1)) {
        // Points to the first row sampled between source rows for which Row returned true. It lies
        // in the output itself, where finished rows aren't written again, so later rows of that
        // kind are copied from it.
        const std::uint32_t* between = nullptr;
        for (int dy = 0; dy < cell.cy; ++dy, out += stride) {
            const AxisSample& r = rows[std::size_t(dy)];
            if (r.Fraction != 0 && between != nullptr)
                std::copy_n(between, cell.cx, out);
            else if (bilinear.Row(r, 0, cell.cx, out) && r.Fraction != 0)
                between = out;
        }
    } else {
        for (int dy = 0; dy < cell.cy; ++dy, out += stride)
            bilinear.Row(rows[std::size_t(dy)], 0, cell.cx, out);
    }
}

void TdxSkinnedRect::DrawTo(HDC dc, const TRect& rect)
{
    // A hidden part still renders its cache; just the output to dc is left out.
    UpdateCache();
    HDC memoryDC = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memoryDC, FCacheBitmap);
    if (!FHidden) {
        const TRect source{0, 0, FSize.cx, FSize.cy};
        // If AlphaBlend is missing or fails, the bitmap is copied as it is, without regard to
        // alpha.
        if (!SkinAlphaBlend(dc, rect, memoryDC, source, FAlpha))
            BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), memoryDC, 0, 0, SRCCOPY);
    }
    // The cache bitmap outlives the memory DC and has to be deselected before UpdateCache or the
    // destructor can delete it.
    SelectObject(memoryDC, previous);
    DeleteDC(memoryDC);
}

// ---- TdxCustomBarSkin --------------------------------------------------------------------------

TdxCustomBarSkin::TdxCustomBarSkin(const AnsiString& name) : FName(name) {}

TdxCustomBarSkin::~TdxCustomBarSkin()
{
    TdxCustomBarSkin::Clear();
}

void TdxCustomBarSkin::Clear()
{
    FParts.clear();
}

int TdxCustomBarSkin::AddPart(TdxSkinnedRect* part)
{
    if (part == nullptr)
        return -1;
    // Ownership is taken before the checks, so a refused part is freed when the exception leaves.
    std::unique_ptr<TdxSkinnedRect> owned(part);
    for (const auto& other : FParts) {
        // An ID of -1 and an empty name count as unset and may repeat; names are compared without
        // regard to case.
        if (part->ID() != -1 && part->ID() == other->ID())
            throw Exception(Format("ERROR: Duplicate part's ID = %d", {part->ID()}));
        if (!part->Name().empty() && AnsiSameText(part->Name(), other->Name()))
            throw Exception(Format("ERROR: Duplicate part's name = \"%s\"", {part->Name()}));
    }
    FParts.push_back(std::move(owned));
    return Count() - 1;
}

int TdxCustomBarSkin::AddPlainPart(GpBitmap* atlas, const TRect& sourceRect, int id, const AnsiString& name,
                                   int interpolationMode)
{
    // Without margins the whole source falls to the middle cell and is stretched both ways.
    return AddNineGridPart(atlas, sourceRect, {0, 0, 0, 0}, id, name, interpolationMode);
}

int TdxCustomBarSkin::AddVertPart(GpBitmap* atlas, const TRect& sourceRect, int topMargin, int bottomMargin, int id,
                                  const AnsiString& name, int interpolationMode)
{
    // The side margins are zero, so only cells 1, 4 and 7 hold pixels. While the target is taller
    // than both margins together, the top and bottom keep their height and stretch sideways only.
    return AddNineGridPart(atlas, sourceRect, {0, topMargin, 0, bottomMargin}, id, name, interpolationMode);
}

int TdxCustomBarSkin::AddNineGridPart(GpBitmap* atlas, const TRect& sourceRect, const TRect& margins, int id,
                                      const AnsiString& name, int interpolationMode)
{
    auto part = std::make_unique<TdxSkinnedRect>(false);
    part->LoadFromBitmap(atlas, sourceRect, margins);
    part->SetID(id);
    part->SetName(name);
    part->SetInterpolationMode(interpolationMode);
    // AddPart owns the part from here on, also when it refuses it.
    return AddPart(part.release());
}

// ---- TdxBarSkinManager -------------------------------------------------------------------------

TdxBarSkinManager::~TdxBarSkinManager()
{
    for (TdxCustomBarSkin* skin : FSkins)
        delete skin;
}

int TdxBarSkinManager::AddSkin(TdxCustomBarSkin* skin)
{
    // On -1 the skin isn't taken and still belongs to the caller; otherwise the manager deletes
    // it. Names are unique without regard to case.
    if (!GdiPlusAvailable() || skin == nullptr || skin->Name().empty() || SkinByName(skin->Name()) != nullptr)
        return -1;
    FSkins.push_back(skin);
    Changed();
    return Count() - 1;
}

bool TdxBarSkinManager::RemoveSkin(TdxCustomBarSkin* skin)
{
    if (skin == nullptr || !CanRemoveSkin(skin))
        return false;
    for (auto it = FSkins.begin(); it != FSkins.end(); ++it) {
        if (*it == skin) {
            // The skin leaves the list before it is deleted and before Changed runs, so a lookup
            // made from there can't return it. The erase invalidates the iterator, hence the
            // return inside the loop.
            FSkins.erase(it);
            delete skin;
            Changed();
            return true;
        }
    }
    return false;
}

TdxCustomBarSkin* TdxBarSkinManager::SkinByName(std::string_view name) const
{
    for (TdxCustomBarSkin* skin : FSkins)
        if (AnsiSameText(skin->Name(), name))
            return skin;
    return nullptr;
}

namespace {
std::unique_ptr<TdxBarSkinManager>& ManagerInstance()
{
    static std::unique_ptr<TdxBarSkinManager> instance;
    return instance;
}
}  // namespace

TdxBarSkinManager* BarSkinManager()
{
    auto& instance = ManagerInstance();
    // After FinalizeBarSkinManager the next call creates a new manager; pointers obtained before
    // are no longer valid.
    if (!instance)
        instance = std::make_unique<TdxBarSkinManager>();
    return instance.get();
}

void FinalizeBarSkinManager()
{
    ManagerInstance().reset();
}

// ---- Shared routines ---------------------------------------------------------------------------

GpBitmap* CreateGPBitmapFromStream(TStream* stream)
{
    if (!GdiPlusAvailable())
        return nullptr;
    const std::vector<std::uint8_t> bytes =
        ReadRemainingBytes(stream, std::numeric_limits<std::size_t>::max() / 2, SGdiPlusInvalidOperation);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    GdipAssert(memory != nullptr);
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    IStream* istream = nullptr;
    // TRUE makes the stream free the memory with its last release, so GlobalFree is needed only
    // when the stream wasn't created.
    if (CreateStreamOnHGlobal(memory, TRUE, &istream) != S_OK) {
        GlobalFree(memory);
        GdipAssert(false);
    }
    GpBitmap* decoded = nullptr;
    const GpStatus status = GdiPlus().GdipCreateBitmapFromStream(istream, &decoded);
    if (status != Ok) {
        istream->Release();
        GdipCheckStatus(status);
    }
    // The decoded bitmap may still read the stream; a copy of its pixels owns them outright, so
    // the stream and its memory can go now, and nothing outlives what it depends on.
    UINT width = 0, height = 0;
    GdiPlus().GdipGetImageWidth(decoded, &width);
    GdiPlus().GdipGetImageHeight(decoded, &height);
    GpBitmap* owned = nullptr;
    const GpStatus cloned = GdiPlus().GdipCloneBitmapAreaI(0, 0, int(width), int(height), PixelFormat32bppPARGB,
                                                           decoded, &owned);
    GdiPlus().GdipDisposeImage(decoded);
    istream->Release();
    // Checked only after the decoded bitmap and the stream are released, so a failed copy leaves
    // neither behind.
    GdipCheckStatus(cloned);
    return owned;
}

namespace {

struct AlphaBlendBinding
{
    using Function = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    HMODULE Module = nullptr;
    Function Entry = nullptr;
    // Source-over blending with per-pixel alpha: the source colours must already be multiplied by
    // their alpha, as the parts' pixels are. SkinAlphaBlend overwrites the constant 255 on each
    // call.
    BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

    AlphaBlendBinding() { Load(); }
    ~AlphaBlendBinding() { Unload(); }
    void Load()
    {
        Module = LoadLibrary("msimg32.dll");
        Entry = Module != nullptr ? reinterpret_cast<Function>(GetProcAddress(Module, "AlphaBlend")) : nullptr;
    }
    void Unload()
    {
        if (Module != nullptr)
            FreeLibrary(Module);
        Module = nullptr;
        Entry = nullptr;
    }
};

AlphaBlendBinding& AlphaBlendEntry()
{
    static AlphaBlendBinding binding;
    return binding;
}

}  // namespace

bool SkinAlphaBlend(HDC destDC, const TRect& destRect, HDC srcDC, const TRect& srcRect, BYTE alpha)
{
    AlphaBlendBinding& binding = AlphaBlendEntry();
    if (binding.Entry == nullptr)
        return false;
    // The constant alpha scales the per-pixel one: at 128 a solid pixel covers about half, at 255
    // the pixel's own alpha decides.
    binding.Blend.SourceConstantAlpha = alpha;
    return binding.Entry(destDC, destRect.Left, destRect.Top, destRect.Width(), destRect.Height(), srcDC,
                         srcRect.Left, srcRect.Top, srcRect.Width(), srcRect.Height(), binding.Blend) != FALSE;
}

void ReloadSkinAlphaBlend()
{
    // Unload comes first because Load overwrites the module handle, after which the old library
    // reference could no longer be freed.
    AlphaBlendEntry().Unload();
    AlphaBlendEntry().Load();
}

// ---- Desktop composition -----------------------------------------------------------------------

namespace {

struct DwmBinding
{
    using IsCompositionEnabledFunction = HRESULT (*)(BOOL*);
    HMODULE Module = nullptr;
    bool Available = false;
    IsCompositionEnabledFunction IsCompositionEnabled = nullptr;
    // The other seven entries are bound for completeness of the binding; nothing here calls them.
    FARPROC Others[7] = {};
};

DwmBinding& Dwm()
{
    static DwmBinding binding;
    return binding;
}

}  // namespace

void LoadDwmApi()
{
    DwmBinding& dwm = Dwm();
    if (dwm.Available)
        return;
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // The major version is 6 from Windows Vista on, the first Windows with dwmapi.dll.
    if (!GetVersionEx(&version) || version.dwMajorVersion <= 5)
        return;
    dwm.Module = LoadLibrary("dwmapi.dll");
    if (dwm.Module == nullptr)
        return;
    static constexpr const char* kOthers[7] = {"DwmDefWindowProc",      "DwmEnableBlurBehindWindow",
                                               "DwmEnableComposition",  "DwmEnableMMCSS",
                                               "DwmExtendFrameIntoClientArea", "DwmGetColorizationColor",
                                               "DwmGetWindowAttribute"};
    for (int i = 0; i < 7; ++i)
        dwm.Others[i] = GetProcAddress(dwm.Module, kOthers[i]);
    dwm.IsCompositionEnabled = reinterpret_cast<DwmBinding::IsCompositionEnabledFunction>(
        GetProcAddress(dwm.Module, "DwmIsCompositionEnabled"));
    // Set even if single entries weren't found, which is why IsCompositionEnabled tests its own
    // pointer too.
    dwm.Available = true;
}

void UnloadDwmApi()
{
    DwmBinding& dwm = Dwm();
    if (dwm.Module != nullptr)
        FreeLibrary(dwm.Module);
    // Clears the entries along with the module, since they point into the freed library;
    // LoadDwmApi can then start afresh.
    dwm = DwmBinding{};
}

bool DwmApiAvailable()
{
    return Dwm().Available;
}

bool IsCompositionEnabled()
{
    const DwmBinding& dwm = Dwm();
    if (!dwm.Available || dwm.IsCompositionEnabled == nullptr)
        return false;
    // A failed query leaves the flag unwritten: it starts off and a failure counts as off.
    BOOL enabled = FALSE;
    if (dwm.IsCompositionEnabled(&enabled) < 0)
        return false;
    return enabled != FALSE;
}
