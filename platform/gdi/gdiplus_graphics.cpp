/*
 * Draws shapes and images onto a graphics object whose target is either a device context or an
 * image. A drawing call looks up its handles, opens a Canvas on the target and turns graphics
 * coordinates into device ones by adding the canvas offset. Rectangle fills go straight to pixels,
 * other shapes become Cairo paths whose coverage mask is then composed with a brush, and pictures
 * are sampled by DrawImageData. All three work through the pieces the canvas hands out and mark it
 * changed at the end. GDI drawing on an image goes through a lent DC, whose pixels reach the image
 * only on release.
 */
#include "platform/gdi/gdiplus.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/gdiplus_objects.h"
#include "platform/gdi/image_sampling.h"
#include "platform/gdi/top_down_dib.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <cairo.h>

using namespace gdiplus_detail;
using namespace image_sampling;

namespace {

// Shapes whose bounds reach further than this from the origin are refused: no surface is that
// large, and the mask arithmetic stays far inside int.
constexpr double kMaxCoordinate = 1 << 24;

GraphicsData* FindGraphics(GpGraphics* handle)
{
    return Graphics().Find(handle);
}

// The brush's colours over one piece of the target: a gradient that runs across is worked out
// once per column, a solid colour or a gradient that runs down once per row, any other brush
// pixel by pixel. Brush coordinates are the graphics' own, offset from the device's.
class BrushSampler
{
public:
    // The brush is held by reference and must outlive the sampler. Colours are looked up in
    // graphics coordinates: with a piece starting at device column 10 and an offset of 4, the
    // first column asks the brush for x = 6.
    BrushSampler(const BrushData& brush, TPoint offset, const TRect& piece)
        : FBrush(brush), FOffset(offset), FLeft(piece.Left)
    {
        const bool gradient = brush.Type == BrushTypeLinearGradient;
        FByRow = brush.IsSolid() || (gradient && brush.Mode == LinearGradientModeVertical);
        if (gradient && brush.Mode == LinearGradientModeHorizontal) {
            // The clamp to zero keeps a reversed piece from turning into a huge unsigned size.
            FColumns.reserve(static_cast<std::size_t>(std::max(0, piece.Right - piece.Left)));
            for (int x = piece.Left; x < piece.Right; ++x)
                FColumns.push_back(brush.PixelAt(x - offset.X, piece.Top - offset.Y));
        }
    }

    // Must run before At for each new row, since At relies on the row number and the row colour
    // stored here.
    void BeginRow(int y)
    {
        FY = y;
        if (FByRow)
            FRowPixel = FBrush.PixelAt(FLeft - FOffset.X, y - FOffset.Y);
    }

    // True when every pixel of the current row has one colour, At(any x).
    bool IsRowUniform() const { return FByRow; }

    // Takes a device column. With a column table, x must lie inside the piece given to the
    // constructor, because the index is simply x - FLeft.
    std::uint32_t At(int x) const
    {
        if (FByRow)
            return FRowPixel;
        if (!FColumns.empty())
            return FColumns[static_cast<std::size_t>(x - FLeft)];
        return FBrush.PixelAt(x - FOffset.X, FY - FOffset.Y);
    }

private:
    const BrushData& FBrush;
    TPoint FOffset;
    int FLeft;
    int FY = 0;
    bool FByRow = false;
    // Meaningful only when FByRow is set and after BeginRow.
    std::uint32_t FRowPixel = 0;
    // One colour per device column of the piece, starting at FLeft; left empty unless the gradient
    // runs across.
    std::vector<std::uint32_t> FColumns;
};

// Fills deviceRect with the brush, whose pattern is anchored to the graphics' own origin.
void FillDeviceRect(Canvas& canvas, const GraphicsData& graphics, const BrushData& brush, const TRect& deviceRect)
{
    const int compositing = graphics.Compositing;
    canvas.ForEachPiece(deviceRect, [&](const TRect& piece) {
        BrushSampler sampler(brush, canvas.Offset(), piece);
        for (int y = piece.Top; y < piece.Bottom; ++y) {
            sampler.BeginRow(y);
            // A null row means the target has no directly writable pixels here, so each pixel goes
            // through the canvas instead. Otherwise the row is indexed by device column.
            std::uint32_t* row = canvas.DeviceRow(y);
            if (!row) {
                for (int x = piece.Left; x < piece.Right; ++x)
                    canvas.Compose(x, y, sampler.At(x), 255, compositing);
                continue;
            }
            // A DC's pixels are written in place, a row of one opaque colour as one fill.
            if (sampler.IsRowUniform() && Replaces(sampler.At(piece.Left), 255, compositing)) {
                std::fill(row + piece.Left, row + piece.Right, sampler.At(piece.Left));
                continue;
            }
            for (int x = piece.Left; x < piece.Right; ++x)
                row[x] = Blend(row[x], sampler.At(x), 255, compositing);
        }
    });
    canvas.MarkChanged();
}

// Pixel rows and columns whose centres lie inside [from, from + extent).
void CoveredSpan(double from, double extent, int& first, int& last)
{
    // A pixel's centre is at its number plus 0.5. From 10 with extent 3 gives ceil(9.5) = 10 and
    // ceil(12.5) = 13, so pixels 10 to 12; last is exclusive. A shape that starts where another
    // ends shares no pixel with it and leaves no gap, and one that reaches no centre, such as 0.6
    // with extent 0.3, gives an empty span.
    first = static_cast<int>(std::ceil(from - 0.5));
    last = static_cast<int>(std::ceil(from + extent - 0.5));
}

// A path in graphics coordinates, rasterised by Cairo into a coverage mask over the drawable area
// and then composed with a brush by our own pixel code, so every shape honours the clip and the
// compositing mode the same way.
class ShapeMask
{
public:
    // Sets up a mask just large enough for the canvas bounds. The canvas and the graphics are kept
    // by reference and must outlive the mask.
    ShapeMask(Canvas& canvas, const GraphicsData& graphics) : FCanvas(canvas), FGraphics(graphics)
    {
        FArea = canvas.Bounds();
        const int width = FArea.Right - FArea.Left, height = FArea.Bottom - FArea.Top;
        // With nothing drawable both Cairo pointers stay null, and callers test Cairo() before
        // building a path.
        if (width <= 0 || height <= 0)
            return;
        // A new image surface starts out all zero, meaning no coverage anywhere.
        FSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        FCairo = cairo_create(FSurface);
        const bool smooth =
            graphics.Smoothing == SmoothingModeAntiAlias || graphics.Smoothing == SmoothingModeHighQuality;
        cairo_set_antialias(FCairo, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        const TPoint offset = canvas.Offset();
        // Maps graphics coordinates to mask pixels. With an offset of 10 and an area starting at
        // device column 12, graphics x = 5 is device column 15 and mask column 3.
        cairo_translate(FCairo, offset.X - FArea.Left, offset.Y - FArea.Top);
    }
    ~ShapeMask()
    {
        if (FCairo)
            cairo_destroy(FCairo);
        if (FSurface)
            cairo_surface_destroy(FSurface);
    }
    // The mask owns its Cairo surface and context, and a copy would release them a second time.
    ShapeMask(const ShapeMask&) = delete;
    ShapeMask& operator=(const ShapeMask&) = delete;

    // Null when the canvas has no drawable area.
    cairo_t* Cairo() const { return FCairo; }

    // Meant for one shape per mask: the mask is not cleared afterwards, so a second call would
    // compose the first shape again.
    void Fill(const BrushData& brush, int fillMode)
    {
        if (!FCairo)
            return;
        cairo_set_fill_rule(FCairo, fillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        // Cairo's default source is opaque black, so the alpha-only surface receives plain
        // coverage from 0 to 255. The colour comes in later, from the brush.
        cairo_fill(FCairo);
        Compose(brush);
    }

    // Pen lines run through pixel centres: an integer coordinate names a pixel.
    void Stroke(const PenData& pen)
    {
        if (!FCairo)
            return;
        // Thinner pens are widened to one pixel, so a width of 0 still draws a line.
        cairo_set_line_width(FCairo, std::max<double>(pen.Width, 1.0));
        cairo_set_line_join(FCairo, CAIRO_LINE_JOIN_MITER);
        // Square caps reach half the pen width beyond each end, which fills the whole of the two
        // end pixels on a straight horizontal or vertical line.
        cairo_set_line_cap(FCairo, CAIRO_LINE_CAP_SQUARE);
        cairo_stroke(FCairo);
        Compose(pen.Fill);
    }

private:
    // Carries the finished mask over to the target. Pixels without coverage are skipped, so even
    // source-copy compositing leaves everything outside the shape as it was.
    void Compose(const BrushData& brush)
    {
        // Cairo requires a flush before the surface memory is read directly.
        cairo_surface_flush(FSurface);
        const unsigned char* data = cairo_image_surface_get_data(FSurface);
        // Rows may be padded, so they are stepped by Cairo's stride and not by the mask's width.
        const int stride = cairo_image_surface_get_stride(FSurface);
        FCanvas.ForEachPiece(FArea, [&](const TRect& piece) {
            BrushSampler sampler(brush, FCanvas.Offset(), piece);
            for (int y = piece.Top; y < piece.Bottom; ++y) {
                sampler.BeginRow(y);
                const unsigned char* row = data + static_cast<std::ptrdiff_t>(y - FArea.Top) * stride;
                for (int x = piece.Left; x < piece.Right; ++x)
                    if (const unsigned coverage = row[x - FArea.Left])
                        FCanvas.Compose(x, y, sampler.At(x), coverage, FGraphics.Compositing);
            }
        });
        FCanvas.MarkChanged();
    }

    Canvas& FCanvas;
    const GraphicsData& FGraphics;
    // The canvas bounds in device coordinates. Its top left corner is mask pixel (0, 0), so it has
    // to be subtracted from device positions before reading the mask.
    TRect FArea{};
    cairo_surface_t* FSurface = nullptr;
    cairo_t* FCairo = nullptr;
};

// The finiteness test is needed beside the range test, because a NaN compares false with any
// limit. A value of exactly 16777216 still passes.
bool AreFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v) || std::abs(v) > kMaxCoordinate)
            return false;
    return true;
}

// A list may hold at most 1048576 points. A negative count fails the minimum, which callers set to
// what their shape needs.
bool ArePointsValid(const GpPoint* points, int count, int minimum)
{
    if (!points || count < minimum || count > 1 << 20)
        return false;
    for (int i = 0; i < count; ++i)
        if (!AreFinite({double(points[i].X), double(points[i].Y)}))
            return false;
    return true;
}

// Draws a unit circle under a scaled matrix. For x = 10 and width = 20 the centre is at 20 and the
// radius is 10. Width and height must be above zero, since a zero scale would put the Cairo
// context into an error state.
void EllipsePath(cairo_t* cr, double x, double y, double width, double height)
{
    cairo_save(cr);
    cairo_translate(cr, x + width / 2, y + height / 2);
    cairo_scale(cr, width / 2, height / 2);
    // Keeps Cairo from joining an earlier current point to the start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    // The path keeps its shape after the restore, while a later stroke uses the unscaled matrix,
    // so the pen is not stretched with the ellipse.
    cairo_restore(cr);
}

// Angles in degrees, clockwise from the x axis as the screen shows them.
void ArcPath(cairo_t* cr, double x, double y, double width, double height, double start, double sweep, bool pie)
{
    // Cairo's y axis points down here, so growing angles turn clockwise: start 0 with sweep 90
    // runs from the right edge to the bottom. As with the ellipse, width and height must be above
    // zero.
    const double from = start * std::numbers::pi / 180, to = (start + sweep) * std::numbers::pi / 180;
    cairo_save(cr);
    cairo_translate(cr, x + width / 2, y + height / 2);
    cairo_scale(cr, width / 2, height / 2);
    // Starting at the centre makes Cairo add the first radius by itself, and closing the path adds
    // the second.
    if (pie)
        cairo_move_to(cr, 0, 0);
    // cairo_arc raises an end angle below the start by full turns, so a sweep of -90 would come
    // out as 270 degrees the other way. Backward sweeps need the negative variant.
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, from, to);
    else
        cairo_arc_negative(cr, 0, 0, 1, from, to);
    if (pie)
        cairo_close_path(cr);
    cairo_restore(cr);
}

// A cardinal spline through the points as Bézier pieces: each piece's control points lie a third
// of the tension along the neighbours' chord.
void CurvePath(cairo_t* cr, const GpPoint* points, int count, double tension, bool closed, double shift)
{
    // Supplies neighbours beyond the ends. With 4 points a closed curve turns index -1 into 3 and
    // 5 into 1, while an open one repeats its first or last point.
    auto at = [&](int i) {
        if (closed)
            i = (i % count + count) % count;
        else
            i = std::clamp(i, 0, count - 1);
        return std::pair<double, double>{points[i].X + shift, points[i].Y + shift};
    };
    // A closed curve has one more piece, leading from the last point back to the first: 4 points
    // give 4 pieces, or 3 when open.
    const int pieces = closed ? count : count - 1;
    cairo_move_to(cr, at(0).first, at(0).second);
    for (int i = 0; i < pieces; ++i) {
        const auto [x0, y0] = at(i - 1);
        const auto [x1, y1] = at(i);
        const auto [x2, y2] = at(i + 1);
        const auto [x3, y3] = at(i + 2);
        // For neighbours at x = 0, 6, 12 and 18 and a tension of 0.5, the piece from 6 to 12 gets
        // control points at 6 + 0.5 * 12 / 3 = 8 and 12 - 2 = 10. Zero tension puts them on the
        // end points, which gives straight lines.
        cairo_curve_to(cr, x1 + tension * (x2 - x0) / 3, y1 + tension * (y2 - y0) / 3,
                       x2 - tension * (x3 - x1) / 3, y2 - tension * (y3 - y1) / 3, x2, y2);
    }
    if (closed)
        cairo_close_path(cr);
}

// Needs at least one point, since the first is read unchecked. Fills pass a shift of 0, strokes
// pass half a pixel.
void PolygonPath(cairo_t* cr, const GpPoint* points, int count, double shift)
{
    cairo_move_to(cr, points[0].X + shift, points[0].Y + shift);
    for (int i = 1; i < count; ++i)
        cairo_line_to(cr, points[i].X + shift, points[i].Y + shift);
    cairo_close_path(cr);
}

// Runs one brush shape: build(cairo) adds the path, then it is filled.
template <typename Build>
GpStatus FillShape(GpGraphics* handle, GpBrush* brushHandle, int fillMode, Build build)
{
    // Handles are checked before anything else, so a bad one is reported even for a shape that
    // would draw nothing.
    GraphicsData* graphics = FindGraphics(handle);
    BrushData* brush = Brushes().Find(brushHandle);
    if (!graphics || !brush)
        return InvalidParameter;
    Canvas canvas(*graphics);
    // An unusable canvas is no error when the target is a DC, but WrongState when it is an image.
    if (!canvas.IsValid())
        return graphics->Dc ? Ok : WrongState;
    ShapeMask mask(canvas, *graphics);
    if (!mask.Cairo())
        return Ok;
    // The callback may add no path at all, as for an ellipse of zero width. The mask then stays
    // empty and the call still succeeds.
    build(mask.Cairo());
    mask.Fill(*brush, fillMode);
    return Ok;
}

// The pen counterpart of FillShape, with the same checks and results. The callback has to add
// kPixelCentre to its coordinates itself.
template <typename Build>
GpStatus StrokeShape(GpGraphics* handle, GpPen* penHandle, Build build)
{
    GraphicsData* graphics = FindGraphics(handle);
    PenData* pen = Pens().Find(penHandle);
    if (!graphics || !pen)
        return InvalidParameter;
    Canvas canvas(*graphics);
    if (!canvas.IsValid())
        return graphics->Dc ? Ok : WrongState;
    ShapeMask mask(canvas, *graphics);
    if (!mask.Cairo())
        return Ok;
    build(mask.Cairo());
    mask.Stroke(*pen);
    return Ok;
}

// Pixel 3 spans 3.0 to 4.0, so a line meant for it has to run through 3.5. Only outlines are
// shifted this way; fills use the coordinates as edges.
constexpr double kPixelCentre = 0.5;

// The common end of the image drawing calls: maps a source rectangle of the image onto a
// destination rectangle in graphics coordinates, sampling one source colour per destination pixel.
GpStatus DrawImageData(GraphicsData& graphics, const ImageData& image, double dstX, double dstY, double dstWidth,
                       double dstHeight, double srcX, double srcY, double srcWidth, double srcHeight)
{
    if (!AreFinite({dstX, dstY, dstWidth, dstHeight, srcX, srcY, srcWidth, srcHeight}))
        return InvalidParameter;
    // Comes before the source bounds check, so an empty rectangle succeeds even when its position
    // lies outside the image. Negative sizes draw nothing and do not mirror.
    if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return Ok;
    // The source must lie wholly inside the image; it is not cropped to fit.
    if (srcX < 0 || srcY < 0 || srcX + srcWidth > image.Width || srcY + srcHeight > image.Height)
        return InvalidParameter;
    if (image.IsLocked)
        return WrongState;
    Canvas canvas(graphics);
    if (!canvas.IsValid())
        return graphics.Dc ? Ok : WrongState;
    const TPoint offset = canvas.Offset();
    int left, right, top, bottom;
    CoveredSpan(dstX, dstWidth, left, right);
    CoveredSpan(dstY, dstHeight, top, bottom);
    // Source pixels per destination pixel: 100 source columns drawn 50 wide give a scale of 2.
    const double scaleX = srcWidth / dstWidth, scaleY = srcHeight / dstHeight;
    // Without scaling the nearest pixel is used whatever mode is set, so even a fractional
    // position copies source pixels unmixed.
    const int interpolation = scaleX == 1 && scaleY == 1 ? InterpolationModeNearestNeighbor : graphics.Interpolation;
    const bool nearest = interpolation == InterpolationModeNearestNeighbor;
    const bool cubic = IsCubic(interpolation);
    // One entry per destination column and per row of the whole unclipped rectangle, so the tables
    // are indexed from left and top and not from the piece's edge.
    const std::vector<AxisSample> columns = AxisSamples(srcX, scaleX, left, right, dstX, image.Width, nearest);
    const std::vector<AxisSample> rows = AxisSamples(srcY, scaleY, top, bottom, dstY, image.Height, nearest);
    const TRect deviceRect{left + offset.X, top + offset.Y, right + offset.X, bottom + offset.Y};
    // Whole rows read each source row ahead of the pixels drawn, so an image drawn onto itself is
    // sampled pixel by pixel as it changes.
    const bool wholeRows = !nearest && !cubic && !canvas.IsImage(image);
    BilinearRows<ImageData> bilinear(image);
    std::vector<std::uint32_t> sampled;
    if (wholeRows) {
        // The buffer has room for the full width, so the run of any single piece fits in it.
        bilinear.SetColumns(columns);
        sampled.resize(columns.size());
    }
    canvas.ForEachPiece(deviceRect, [&](const TRect& piece) {
        for (int y = piece.Top; y < piece.Bottom; ++y) {
            // Index into the row table: device row 25 with an offset of 10 and top = 12 is entry
            // 3.
            const int row = y - offset.Y - top;
            // The source position for this row, used by cubic sampling alone; the other modes read
            // the row table.
            const double v = srcY + (y - offset.Y - dstY) * scaleY;
            // Fills sampled for this piece's columns only, so entry 0 belongs to piece.Left and
            // not to the rectangle's left edge.
            if (wholeRows)
                bilinear.Row(rows[std::size_t(row)], piece.Left - offset.X - left, piece.Right - offset.X - left,
                              sampled.data());
            for (int x = piece.Left; x < piece.Right; ++x) {
                const int column = x - offset.X - left;
                std::uint32_t pixel;
                if (nearest)
                    pixel = image.Load(columns[std::size_t(column)].Near, rows[std::size_t(row)].Near);
                else if (cubic)
                    pixel = SampleCubic(image, srcX + (x - offset.X - dstX) * scaleX, v);
                else if (wholeRows)
                    pixel = sampled[std::size_t(x - piece.Left)];
                else
                    pixel = SampleBilinear(image, columns[std::size_t(column)], rows[std::size_t(row)]);
                // Coverage is full for each pixel inside the span; any transparency comes from the
                // image's own alpha.
                canvas.Compose(x, y, pixel, 255, graphics.Compositing);
            }
        }
    });
    canvas.MarkChanged();
    return Ok;
}

} // namespace

// ---- Graphics objects ----------------------------------------------------------------------------

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics)
{
    // The result is cleared before the DC is checked, so a failed call leaves a null handle
    // behind.
    if (!graphics)
        return InvalidParameter;
    *graphics = nullptr;
    if (!FindDC(dc))
        return OutOfMemory;
    auto data = std::make_unique<GraphicsData>();
    // A set Dc is how the other functions recognise a DC target; for an image target it stays null
    // and Image is set.
    data->Dc = dc;
    *graphics = Graphics().Add(std::move(data));
    return Ok;
}

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics)
{
    if (!graphics)
        return InvalidParameter;
    *graphics = nullptr;
    ImageData* data = Images().Find(image);
    if (!data)
        return InvalidParameter;
    if (data->IsLocked)
        return WrongState;
    auto graphicsData = std::make_unique<GraphicsData>();
    // The handle is stored, not a pointer to the image data, so GdipGetDC and GdipReleaseDC look
    // the image up again and notice if it has gone.
    graphicsData->Image = image;
    *graphics = Graphics().Add(std::move(graphicsData));
    return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* handle)
{
    GraphicsData* graphics = FindGraphics(handle);
    if (!graphics)
        return InvalidParameter;
    // A DC still on loan is returned first. Otherwise its drawing would not reach the image, and
    // its bitmap would be left without an owner.
    if (graphics->LentDc)
        GdipReleaseDC(handle, graphics->LentDc);
    Graphics().Remove(handle);
    return Ok;
}

// A DC target simply hands back its own DC. An image target lends a memory DC holding a 32-bit
// copy of the pixels, which the caller must give back through GdipReleaseDC for the drawing to
// count.
GpStatus GdipGetDC(GpGraphics* handle, HDC* dc)
{
    GraphicsData* graphics = FindGraphics(handle);
    if (!graphics || !dc)
        return InvalidParameter;
    if (graphics->Dc) {
        *dc = graphics->Dc;
        return Ok;
    }
    // Only one loan at a time: a second DC would hold its own copy, and the two could not be
    // merged on release.
    if (graphics->LentDc)
        return ObjectBusy;
    ImageData* image = Images().Find(graphics->Image);
    if (!image)
        return InvalidParameter;
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib32(image->Width, image->Height, &bits);
    HDC memory = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!memory) {
        // The bitmap may exist although the DC could not be made, so it is freed here.
        if (bitmap)
            DeleteObject(bitmap);
        return OutOfMemory;
    }
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // Rows lie top down and without gaps: in an image 10 pixels wide, pixel (2, 1) is entry 12.
    for (int y = 0; y < image->Height; ++y)
        for (int x = 0; x < image->Width; ++x)
            pixels[static_cast<std::size_t>(y) * image->Width + x] = image->Load(x, y);
    // The DC's original bitmap is remembered because it must be selected again before the lent one
    // can be deleted. The loan is recorded only now, when nothing can fail any more.
    graphics->LentOldBitmap = SelectObject(memory, bitmap);
    graphics->LentDc = memory;
    graphics->LentBitmap = bitmap;
    *dc = memory;
    return Ok;
}

GpStatus GdipReleaseDC(GpGraphics* handle, HDC dc)
{
    GraphicsData* graphics = FindGraphics(handle);
    if (!graphics)
        return InvalidParameter;
    // There is no loan to end for a DC target, so only the handle is compared.
    if (graphics->Dc)
        return dc == graphics->Dc ? Ok : InvalidParameter;
    if (!graphics->LentDc || dc != graphics->LentDc)
        return InvalidParameter;
    // What GDI drew on the lent DC goes back into the image.
    if (ImageData* image = Images().Find(graphics->Image); image && !image->IsLocked) {
        if (BitmapObject* bitmap = FindBitmap(graphics->LentBitmap)) {
            BitmapDrawScope scope(*bitmap);
            const PixelView& view = scope.View();
            // Copies only the area that the image and the bitmap have in common.
            for (int y = 0; y < image->Height && y < view.Height; ++y)
                for (int x = 0; x < image->Width && x < view.Width; ++x)
                    image->Store(x, y, view.At(x, y));
        }
    }
    // Runs even if the image has been removed or locked meanwhile: the drawing is then dropped,
    // but the GDI objects are still freed. The lent bitmap is deselected first, because GDI does
    // not delete one that is selected into a DC.
    SelectObject(graphics->LentDc, graphics->LentOldBitmap);
    DeleteDC(graphics->LentDc);
    DeleteObject(graphics->LentBitmap);
    // Clearing the loan lets the next GdipGetDC succeed and makes a second release of the same DC
    // fail.
    graphics->LentDc = nullptr;
    graphics->LentBitmap = nullptr;
    graphics->LentOldBitmap = nullptr;
    return Ok;
}

namespace
{
// The graphics' drawing settings are plain numbers with a valid range; each is kept to be read
// back, and the drawing code consults those that change pixels.
GpStatus SetGraphicsSetting(GpGraphics* handle, int GraphicsData::*setting, int value, int lowest, int highest)
{
    // Both limits are allowed values. One outside them, such as 5 for a range of 0 to 4, is
    // refused and the old setting stays.
    GraphicsData* graphics = FindGraphics(handle);
    if (!graphics || value < lowest || value > highest)
        return InvalidParameter;
    graphics->*setting = value;
    return Ok;
}

GpStatus GetGraphicsSetting(GpGraphics* handle, int GraphicsData::*setting, int* value)
{
    GraphicsData* graphics = FindGraphics(handle);
    if (!graphics || !value)
        return InvalidParameter;
    *value = graphics->*setting;
    return Ok;
}
}

GpStatus GdipSetInterpolationMode(GpGraphics* handle, int mode)
{
    return SetGraphicsSetting(handle, &GraphicsData::Interpolation, mode, InterpolationModeDefault,
                              InterpolationModeHighQualityBicubic);
}

GpStatus GdipGetInterpolationMode(GpGraphics* handle, int* mode)
{
    return GetGraphicsSetting(handle, &GraphicsData::Interpolation, mode);
}

GpStatus GdipSetCompositingMode(GpGraphics* handle, int mode)
{
    return SetGraphicsSetting(handle, &GraphicsData::Compositing, mode, CompositingModeSourceOver,
                              CompositingModeSourceCopy);
}

GpStatus GdipGetCompositingMode(GpGraphics* handle, int* mode)
{
    return GetGraphicsSetting(handle, &GraphicsData::Compositing, mode);
}

// Composition is always exact here; the quality is kept only to be read back.
GpStatus GdipSetCompositingQuality(GpGraphics* handle, int quality)
{
    return SetGraphicsSetting(handle, &GraphicsData::CompositingQuality, quality, 0, 4);
}

GpStatus GdipGetCompositingQuality(GpGraphics* handle, int* quality)
{
    return GetGraphicsSetting(handle, &GraphicsData::CompositingQuality, quality);
}

GpStatus GdipSetSmoothingMode(GpGraphics* handle, int mode)
{
    return SetGraphicsSetting(handle, &GraphicsData::Smoothing, mode, SmoothingModeDefault, SmoothingModeAntiAlias);
}

GpStatus GdipGetSmoothingMode(GpGraphics* handle, int* mode)
{
    return GetGraphicsSetting(handle, &GraphicsData::Smoothing, mode);
}

GpStatus GdipGraphicsClear(GpGraphics* handle, ARGB color)
{
    GraphicsData* graphics = FindGraphics(handle);
    if (!graphics)
        return InvalidParameter;
    Canvas canvas(*graphics);
    if (!canvas.IsValid())
        return graphics->Dc ? Ok : WrongState;
    // The colour is stored as it is, without blending and whatever the compositing mode, so
    // clearing an image with a transparent colour erases it.
    const std::uint32_t pixel = Premultiply(color);
    canvas.ForEachPiece(canvas.Bounds(), [&](const TRect& piece) {
        for (int y = piece.Top; y < piece.Bottom; ++y)
            for (int x = piece.Left; x < piece.Right; ++x)
                canvas.Store(x, y, pixel);
    });
    canvas.MarkChanged();
    return Ok;
}

// ---- Fills ---------------------------------------------------------------------------------------

GpStatus GdipFillRectangle(GpGraphics* handle, GpBrush* brushHandle, REAL x, REAL y, REAL width, REAL height)
{
    GraphicsData* graphics = FindGraphics(handle);
    BrushData* brush = Brushes().Find(brushHandle);
    if (!graphics || !brush || !AreFinite({x, y, width, height}))
        return InvalidParameter;
    // Empty or negative sizes succeed without drawing, but only after the handles and numbers have
    // been checked.
    if (width <= 0 || height <= 0)
        return Ok;
    Canvas canvas(*graphics);
    if (!canvas.IsValid())
        return graphics->Dc ? Ok : WrongState;
    // Works in whole pixels by the centre rule and without a mask, so the smoothing mode has no
    // effect on rectangles.
    int left, right, top, bottom;
    CoveredSpan(x, width, left, right);
    CoveredSpan(y, height, top, bottom);
    const TPoint offset = canvas.Offset();
    FillDeviceRect(canvas, *graphics, *brush,
                   {left + offset.X, top + offset.Y, right + offset.X, bottom + offset.Y});
    return Ok;
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height)
{
    // Integers up to 2^24 in magnitude are exact as REAL, so the conversion loses nothing within
    // the accepted range.
    return GdipFillRectangle(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, int count, int fillMode)
{
    // A single point is accepted; it encloses no area, so nothing is filled.
    if (!ArePointsValid(points, count, 1) || (fillMode != FillModeAlternate && fillMode != FillModeWinding))
        return InvalidParameter;
    return FillShape(graphics, brush, fillMode, [&](cairo_t* cr) { PolygonPath(cr, points, count, 0); });
}

GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height)
{
    if (!AreFinite({double(x), double(y), double(width), double(height)}))
        return InvalidParameter;
    return FillShape(graphics, brush, FillModeAlternate, [&](cairo_t* cr) {
        // Leaves the path empty for sizes EllipsePath cannot scale by, and the call returns Ok.
        if (width > 0 && height > 0)
            EllipsePath(cr, x, y, width, height);
    });
}

GpStatus GdipFillPieI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height, REAL startAngle,
                      REAL sweepAngle)
{
    if (!AreFinite({double(x), double(y), double(width), double(height), startAngle, sweepAngle}))
        return InvalidParameter;
    return FillShape(graphics, brush, FillModeAlternate, [&](cairo_t* cr) {
        if (width > 0 && height > 0)
            ArcPath(cr, x, y, width, height, startAngle, sweepAngle, /*pie=*/true);
    });
}

GpStatus GdipFillClosedCurveI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, int count)
{
    if (!ArePointsValid(points, count, 3))
        return InvalidParameter;
    // The tension is fixed at 0.5 here, while the outline version takes it from the caller.
    return FillShape(graphics, brush, FillModeAlternate,
                     [&](cairo_t* cr) { CurvePath(cr, points, count, 0.5, /*closed=*/true, 0); });
}

// ---- Lines ---------------------------------------------------------------------------------------

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, int x1, int y1, int x2, int y2)
{
    if (!AreFinite({double(x1), double(y1), double(x2), double(y2)}))
        return InvalidParameter;
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        // With a one-pixel pen, a line from (2, 5) to (6, 5) runs from 2.5 to 6.5 and its caps
        // widen that to 2.0 and 7.0, so pixels 2 to 6 are drawn, both ends included.
        cairo_move_to(cr, x1 + kPixelCentre, y1 + kPixelCentre);
        cairo_line_to(cr, x2 + kPixelCentre, y2 + kPixelCentre);
    });
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height)
{
    // Unlike the ellipse, a negative size is an error here, while zero is allowed.
    if (!AreFinite({double(x), double(y), double(width), double(height)}) || width < 0 || height < 0)
        return InvalidParameter;
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        // The outline reaches one pixel further than a fill of the same size: x = 2 with width 4
        // puts the sides on columns 2 and 6, where a fill covers 2 to 5.
        cairo_rectangle(cr, x + kPixelCentre, y + kPixelCentre, width, height);
    });
}

GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height)
{
    if (!AreFinite({double(x), double(y), double(width), double(height)}))
        return InvalidParameter;
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        if (width > 0 && height > 0)
            EllipsePath(cr, x + kPixelCentre, y + kPixelCentre, width, height);
    });
}

GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height, REAL startAngle,
                      REAL sweepAngle)
{
    if (!AreFinite({double(x), double(y), double(width), double(height), startAngle, sweepAngle}))
        return InvalidParameter;
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        // Not a pie: the arc stays open and no radii are drawn.
        if (width > 0 && height > 0)
            ArcPath(cr, x + kPixelCentre, y + kPixelCentre, width, height, startAngle, sweepAngle, false);
    });
}

GpStatus GdipDrawPieI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height, REAL startAngle,
                      REAL sweepAngle)
{
    if (!AreFinite({double(x), double(y), double(width), double(height), startAngle, sweepAngle}))
        return InvalidParameter;
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        // Uses the closed form, so both radii are stroked together with the arc.
        if (width > 0 && height > 0)
            ArcPath(cr, x + kPixelCentre, y + kPixelCentre, width, height, startAngle, sweepAngle, true);
    });
}

GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                         int y4)
{
    if (!AreFinite({double(x1), double(y1), double(x2), double(y2), double(x3), double(y3), double(x4),
                    double(y4)}))
        return InvalidParameter;
    return StrokeShape(graphics, pen, [&](cairo_t* cr) {
        const double c = kPixelCentre;
        cairo_move_to(cr, x1 + c, y1 + c);
        // The first and fourth points are the ends of the curve; the second and third only pull
        // it.
        cairo_curve_to(cr, x2 + c, y2 + c, x3 + c, y3 + c, x4 + c, y4 + c);
    });
}

GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, int count)
{
    if (!ArePointsValid(points, count, 2))
        return InvalidParameter;
    // The closing edge is drawn too, so the caller need not repeat the first point.
    return StrokeShape(graphics, pen, [&](cairo_t* cr) { PolygonPath(cr, points, count, kPixelCentre); });
}

GpStatus GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, int count, REAL tension)
{
    // Two points are enough: the missing neighbours repeat the ends, the control points fall on
    // the chord and a straight line results.
    if (!ArePointsValid(points, count, 2) || !std::isfinite(tension))
        return InvalidParameter;
    return StrokeShape(graphics, pen,
                       [&](cairo_t* cr) { CurvePath(cr, points, count, tension, false, kPixelCentre); });
}

GpStatus GdipDrawClosedCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, int count, REAL tension)
{
    // Closed curves need three points, since the neighbours are found by wrapping round the list.
    if (!ArePointsValid(points, count, 3) || !std::isfinite(tension))
        return InvalidParameter;
    return StrokeShape(graphics, pen,
                       [&](cairo_t* cr) { CurvePath(cr, points, count, tension, true, kPixelCentre); });
}

// ---- Images --------------------------------------------------------------------------------------

GpStatus GdipDrawImageRectRect(GpGraphics* handle, GpImage* imageHandle, REAL dstX, REAL dstY, REAL dstWidth,
                               REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit srcUnit,
                               const GpImageAttributes* attributes, DrawImageAbort /*callback*/,
                               void* /*callbackData*/)
{
    GraphicsData* graphics = FindGraphics(handle);
    ImageData* image = Images().Find(imageHandle);
    // Colour adjustments are not kept by this subset, so attributes must be absent.
    if (!graphics || !image || attributes)
        return InvalidParameter;
    // Source rectangles are understood in pixels only. The abort callback is not consulted, so a
    // caller cannot stop a drawing through it.
    if (srcUnit != UnitPixel)
        return NotImplemented;
    return DrawImageData(*graphics, *image, dstX, dstY, dstWidth, dstHeight, srcX, srcY, srcWidth, srcHeight);
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, int dstX, int dstY, int dstWidth,
                                int dstHeight, int srcX, int srcY, int srcWidth, int srcHeight, GpUnit srcUnit,
                                const GpImageAttributes* attributes, DrawImageAbort callback, void* callbackData)
{
    return GdipDrawImageRectRect(graphics, image, REAL(dstX), REAL(dstY), REAL(dstWidth), REAL(dstHeight),
                                 REAL(srcX), REAL(srcY), REAL(srcWidth), REAL(srcHeight), srcUnit, attributes,
                                 callback, callbackData);
}

GpStatus GdipDrawImageRectI(GpGraphics* handle, GpImage* imageHandle, int x, int y, int width, int height)
{
    GraphicsData* graphics = FindGraphics(handle);
    ImageData* image = Images().Find(imageHandle);
    if (!graphics || !image)
        return InvalidParameter;
    // Stretches the whole image into the rectangle; a width or height of zero or less draws
    // nothing.
    return DrawImageData(*graphics, *image, x, y, width, height, 0, 0, image->Width, image->Height);
}

GpStatus GdipDrawImagePointRect(GpGraphics* handle, GpImage* imageHandle, REAL x, REAL y, REAL srcX, REAL srcY,
                                REAL srcWidth, REAL srcHeight, GpUnit srcUnit)
{
    GraphicsData* graphics = FindGraphics(handle);
    ImageData* image = Images().Find(imageHandle);
    if (!graphics || !image)
        return InvalidParameter;
    if (srcUnit != UnitPixel)
        return NotImplemented;
    // The source size serves as the destination size as well, so the scale is exactly 1 and pixels
    // are copied without interpolation.
    return DrawImageData(*graphics, *image, x, y, srcWidth, srcHeight, srcX, srcY, srcWidth, srcHeight);
}

GpStatus GdipDrawCachedBitmap(GpGraphics* handle, GpCachedBitmap* cached, int x, int y)
{
    GraphicsData* graphics = FindGraphics(handle);
    // Cached bitmaps live in a table of their own but hold the same image data, so they are drawn
    // like any image, at their natural size and without interpolation.
    ImageData* image = CachedBitmaps().Find(cached);
    if (!graphics || !image)
        return InvalidParameter;
    return DrawImageData(*graphics, *image, x, y, image->Width, image->Height, 0, 0, image->Width, image->Height);
}
