#include "platform/gdi/pdf_fallback_internal.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/pdf_cairo_internal.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/top_down_dib.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

bool IsPenShape(std::string_view name)
{
    for (std::string_view shape : {"LineTo", "Polyline", "PolylineTo", "Rectangle", "RoundRect", "Ellipse", "Polygon",
                                   "PolyPolygon", "Arc", "Chord", "Pie", "StrokePath", "FillPath", "StrokeAndFillPath"})
        if (name == shape)
            return true;
    return false;
}

bool ReadsDestination(const RecordedCall& call)
{
    const std::string_view name = call.Function;
    const auto ropReads = [](long rop) { return Rop3UsesDestination(Rop3Code(static_cast<DWORD>(rop))); };
    if (name == "BitBlt" || name == "StretchBlt" || name == "PatBlt" || name == "StretchDIBits")
        return call.Values.size() < 3 || ropReads(call.Values[2]);
    if (name == "MaskBlt") {
        // The mask chooses between the low three bytes and the high byte's code.
        const long rop = call.Values.empty() ? 0 : call.Values[0];
        return ropReads(rop) || ropReads(((rop >> 8) & 0x00FF0000) | (rop & 0xFFFF));
    }
    if (name == "SetDIBitsToDevice" || name == "TransparentBlt" || name == "GradientFill" || name == "DrawEdge" ||
        name == "DrawFrameControl" || name == "SetPixel")
        return false;
    if (IsPenShape(name) || name == "FillRgn" || name == "PaintRgn" || name == "FrameRgn")
        return !(call.Rop2 == R2_COPYPEN || call.Rop2 == R2_NOTCOPYPEN || call.Rop2 == R2_BLACK ||
                 call.Rop2 == R2_WHITE || call.Rop2 == R2_NOP);
    return true;  // inversions, alpha blending and whatever else: compose with what lies beneath
}

// A blit whose raster operation leaves the destination unread writes every pixel of its
// rectangle; with no clip but a rectangle, it covers the whole area it is painted over.
bool CoversItsArea(const RecordedCall& call)
{
    const std::string_view name = call.Function;
    if (name != "BitBlt" && name != "StretchBlt" && name != "PatBlt" && name != "StretchDIBits")
        return false;
    return !ReadsDestination(call) && (!call.Clip || call.Clip->Rects().size() <= 1);
}

TPoint Shifted(const RecordedCall& call, const TPoint& p)
{
    return {DeviceContext::ClampCoordinate(static_cast<long long>(p.X) + call.Offset.X),
            DeviceContext::ClampCoordinate(static_cast<long long>(p.Y) + call.Offset.Y)};
}

// Replays calls [first, last] of page onto dc, moving them out and back.
void PlayRange(HDC dc, Recording& page, std::size_t first, std::size_t last)
{
    Recording part;
    part.Holds = page.Holds;
    const auto begin = page.Calls.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = page.Calls.begin() + static_cast<std::ptrdiff_t>(last + 1);
    part.Calls.assign(std::make_move_iterator(begin), std::make_move_iterator(end));
    PlayRecording(dc, part);
    std::move(part.Calls.begin(), part.Calls.end(), begin);
}

// A 32-bit top-down DIB over the patch, with a memory DC whose device origin is the patch's
// top-left corner on the page.
class Patch
{
public:
    explicit Patch(const TRect& area) : FArea(area)
    {
        FBitmap = CreateTopDownDib32(area.Width(), area.Height(), reinterpret_cast<void**>(&FBits));
        FDC = CreateCompatibleDC(nullptr);
        if (FBitmap && FDC)
            FOld = SelectObject(FDC, FBitmap);
    }
    ~Patch()
    {
        if (FOld)
            SelectObject(FDC, FOld);
        if (FDC)
            DeleteDC(FDC);
        if (FBitmap)
            DeleteObject(FBitmap);
    }
    Patch(const Patch&) = delete;
    Patch& operator=(const Patch&) = delete;

    bool IsValid() const { return FBits != nullptr && FOld != nullptr; }
    std::size_t Size() const { return static_cast<std::size_t>(FArea.Width()) * FArea.Height(); }
    std::uint32_t* Pixels() const { return FBits; }

    // Paper of one colour, then calls [first, last] of the page drawn over it.
    void Draw(std::uint32_t paper, Recording& page, std::size_t first, std::size_t last)
    {
        std::fill(FBits, FBits + Size(), paper);
        SetViewportOrgEx(FDC, -FArea.Left, -FArea.Top, nullptr);
        SetWindowOrgEx(FDC, 0, 0, nullptr);
        PlayRange(FDC, page, first, last);
    }

private:
    TRect FArea;
    HBITMAP FBitmap = nullptr;
    HDC FDC = nullptr;
    HGDIOBJ FOld = nullptr;
    std::uint32_t* FBits = nullptr;
};

void PlaceImage(cairo_t* cr, const TRect& area, const std::uint32_t* argb)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.Width(), area.Height());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        auto* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < area.Height(); ++y)
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride,
                        argb + static_cast<std::size_t>(y) * area.Width(),
                        static_cast<std::size_t>(area.Width()) * 4);
        cairo_surface_mark_dirty(image);
        cairo_set_source_surface(cr, image, area.Left, area.Top);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        AddRect(cr, area);
        cairo_fill(cr);
    }
    cairo_surface_destroy(image);
}

} // namespace

TRect RecordedCallBounds(const RecordedCall& call)
{
    TRect bounds{};
    bool any = false;
    const auto add = [&](const TPoint& p) {
        if (!any) {
            bounds = {p.X, p.Y, p.X, p.Y};
            any = true;
            return;
        }
        bounds = {std::min(bounds.Left, p.X), std::min(bounds.Top, p.Y), std::max(bounds.Right, p.X),
                  std::max(bounds.Bottom, p.Y)};
    };
    // A call with a rectangle (a blit's destination, a shape's box) touches only that; its points
    // may lie elsewhere (a blit's source).
    if (!(call.Rect == TRect{})) {
        add(Shifted(call, call.Rect.TopLeft()));
        add(Shifted(call, call.Rect.BottomRight()));
    } else {
        for (const TPoint& p : call.Points)
            add(Shifted(call, p));
        if (call.Function == "LineTo")
            add(Shifted(call, call.CurrentPosition));
    }
    if (!any)
        return {};
    // A rectangle's right and bottom are outside it already, and a wide pen is centred on its
    // edge; a point names a pixel, which reaches one further, and a pen's cap reaches past it.
    const bool byRect = !(call.Rect == TRect{});
    int reach = byRect ? 0 : 1;
    if (IsPenShape(call.Function))
        if (const PenObject* pen = FindPen(call.Pen); pen && pen->Width() > 1)
            reach += byRect ? pen->Width() / 2 : pen->Width();
    return {bounds.Left - reach, bounds.Top - reach, bounds.Right + reach, bounds.Bottom + reach};
}

void PaintFallbackCall(cairo_t* cr, Recording& page, std::size_t index, const TRect& pageBounds)
{
    const RecordedCall& call = page.Calls[index];
    TRect area = pageBounds;
    if (const TRect bounds = RecordedCallBounds(call); !(bounds == TRect{}))
        if (!IntersectRect(area, bounds, pageBounds))
            return;
    if (call.Clip && !IntersectRect(area, area, call.Clip->Bounds()))
        return;
    Patch patch(area);
    if (!patch.IsValid())
        return;
    const auto placeOpaque = [&] {
        std::transform(patch.Pixels(), patch.Pixels() + patch.Size(), patch.Pixels(),
                       [](std::uint32_t p) { return p | ~kRgbMask; });
        PlaceImage(cr, area, patch.Pixels());
    };
    if (ReadsDestination(call)) {
        patch.Draw(kOpaqueWhite, page, 0, index);
        placeOpaque();
        return;
    }
    // Drawn once: a page-sized picture costs a single pass instead of two and a comparison.
    if (CoversItsArea(call)) {
        patch.Draw(kOpaqueWhite, page, index, index);
        placeOpaque();
        return;
    }
    // What the call leaves alone shows the paper beneath: it differs over black and over white.
    std::vector<std::uint32_t> argb(patch.Size());
    patch.Draw(kOpaqueBlack, page, index, index);
    std::copy(patch.Pixels(), patch.Pixels() + patch.Size(), argb.begin());
    patch.Draw(kOpaqueWhite, page, index, index);
    const std::uint32_t* overWhite = patch.Pixels();
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = (argb[i] & kRgbMask) == (overWhite[i] & kRgbMask) ? argb[i] | ~kRgbMask : 0;
    PlaceImage(cr, area, argb.data());
}
