/*
 * Paints linear colour ramps over rectangles and three-colour blends over triangles. GradientFill
 * validates its input and flattens the mesh into one index list before anything is recorded or
 * drawn, then hands two or three vertices at a time to FillRectangle or FillTriangle. Both map the
 * vertices to device pixels and write straight into the surface within the clip, so they need the
 * open DrawScope whose view they are given.
 */
#include "platform/gdi/gradient_fill.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Moves from one 16-bit channel value towards the other by step/steps, then keeps the high byte.
// From 0 to 0xFF00 in 4 steps, step 1 gives 16320, stored as 63. Callers pass steps above 0 and
// step below steps, so the end value itself is not reached: step 3 gives 191.
std::uint32_t Channel(int from, int to, std::int64_t step, std::int64_t steps)
{
    const std::int64_t v = from + (std::int64_t(to) - from) * step / steps;
    return std::uint32_t(std::clamp<std::int64_t>(v, 0, 0xFFFF) >> 8);
}

std::uint32_t Interpolate(const TRIVERTEX& a, const TRIVERTEX& b, std::int64_t step, std::int64_t steps)
{
    return 0xFF000000u | Channel(a.Red, b.Red, step, steps) << 16 |
           Channel(a.Green, b.Green, step, steps) << 8 | Channel(a.Blue, b.Blue, step, steps);
}

void FillRectangle(DeviceContext& dc, const PixelView& view, TRIVERTEX a, TRIVERTEX b, bool horizontal,
                   bool monochrome)
{
    // The vertices may come in any corner order; colours follow their vertices.
    if (horizontal ? a.x > b.x : a.y > b.y)
        std::swap(a, b);
    const TPoint pa = dc.LogicalToDevice(TPoint{a.x, a.y});
    const TPoint pb = dc.LogicalToDevice(TPoint{b.x, b.y});
    // The swap ordered only the gradient axis; min and max order the other one too. Right and
    // bottom are exclusive, so a rectangle of width 0 draws nothing.
    const TRect rect{std::min(pa.X, pb.X), std::min(pa.Y, pb.Y), std::max(pa.X, pb.X), std::max(pa.Y, pb.Y)};
    const std::int64_t steps = horizontal ? rect.Width() : rect.Height();
    if (steps <= 0 || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    ForEachClipRect(dc, rect, [&](const TRect& clip) {
        for (int y = clip.Top; y < clip.Bottom; ++y) {
            std::uint32_t* row = view.Row(y);
            for (int x = clip.Left; x < clip.Right; ++x) {
                // Steps count from the whole rectangle's edge, not the clip's, so a partly clipped
                // gradient keeps its colours in place.
                const std::uint32_t pixel =
                    Interpolate(a, b, horizontal ? x - rect.Left : y - rect.Top, steps);
                row[x] = monochrome ? (IsLightPixel(pixel) ? kMonoWhite : kMonoBlack) : pixel;
            }
        }
    });
}

void FillTriangle(DeviceContext& dc, const PixelView& view, const TRIVERTEX& a, const TRIVERTEX& b,
                  const TRIVERTEX& c, bool monochrome)
{
    const TPoint p[3] = {dc.LogicalToDevice(TPoint{a.x, a.y}), dc.LogicalToDevice(TPoint{b.x, b.y}),
                         dc.LogicalToDevice(TPoint{c.x, c.y})};
    // Twice the signed area: its sign tells the winding, and zero means the points lie on one
    // line, where the weights would sum to 0 and could not be divided by.
    const std::int64_t area =
        std::int64_t(p[1].X - p[0].X) * (p[2].Y - p[0].Y) - std::int64_t(p[2].X - p[0].X) * (p[1].Y - p[0].Y);
    if (area == 0)
        return;
    const TRect box{std::min({p[0].X, p[1].X, p[2].X}), std::min({p[0].Y, p[1].Y, p[2].Y}),
                    std::max({p[0].X, p[1].X, p[2].X}) + 1, std::max({p[0].Y, p[1].Y, p[2].Y}) + 1};
    const TRIVERTEX* v[3] = {&a, &b, &c};
    // Pixel centres (doubled to stay in integers) inside the triangle, edges included, weighted by
    // the areas of the opposite sub-triangles.
    auto edge = [](const TPoint& s, const TPoint& e, std::int64_t x2, std::int64_t y2) {
        return (std::int64_t(e.X) * 2 - s.X * 2) * (y2 - s.Y * 2) -
               (std::int64_t(e.Y) * 2 - s.Y * 2) * (x2 - s.X * 2);
    };
    ForEachClipRect(dc, box, [&](const TRect& clip) {
        for (int y = clip.Top; y < clip.Bottom; ++y) {
            std::uint32_t* row = view.Row(y);
            for (int x = clip.Left; x < clip.Right; ++x) {
                const std::int64_t x2 = 2 * std::int64_t(x) + 1, y2 = 2 * std::int64_t(y) + 1;
                // Each weight belongs to the vertex opposite its edge. For (0,0), (4,0), (0,4) the
                // pixel (0,0) gets 48, 8 and 8: the sum 64 is four times area, as coordinates are
                // doubled, and the first vertex counts for 3/4.
                std::int64_t w[3] = {edge(p[1], p[2], x2, y2), edge(p[2], p[0], x2, y2),
                                     edge(p[0], p[1], x2, y2)};
                // A triangle wound the other way gives negative weights inside; flipping them lets
                // one test serve both windings.
                if (area < 0)
                    for (std::int64_t& weight : w)
                        weight = -weight;
                if (w[0] < 0 || w[1] < 0 || w[2] < 0)
                    continue;
                const std::int64_t total = w[0] + w[1] + w[2];
                std::uint32_t pixel = 0xFF000000u;
                for (int channel = 0; channel < 3; ++channel) {
                    std::int64_t sum = 0;
                    for (int k = 0; k < 3; ++k) {
                        const COLOR16 value = channel == 0   ? v[k]->Red
                                              : channel == 1 ? v[k]->Green
                                                             : v[k]->Blue;
                        sum += w[k] * value;
                    }
                    pixel |= std::uint32_t(std::clamp<std::int64_t>(sum / total, 0, 0xFFFF) >> 8)
                             << (16 - 8 * channel);
                }
                row[x] = monochrome ? (IsLightPixel(pixel) ? kMonoWhite : kMonoBlack) : pixel;
            }
        }
    });
}

} // namespace

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode)
{
    DeviceContext* context = FindDC(dc);
    if (!context) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    if (!vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    const bool triangles = mode == GRADIENT_FILL_TRIANGLE;
    std::vector<ULONG> indices;
    // Rectangles give two indices and triangles three, so the checks, the recording and the
    // drawing share one flat list.
    for (ULONG i = 0; i < meshCount; ++i) {
        if (triangles) {
            const GRADIENT_TRIANGLE& t = static_cast<const GRADIENT_TRIANGLE*>(mesh)[i];
            indices.insert(indices.end(), {t.Vertex1, t.Vertex2, t.Vertex3});
        } else {
            const GRADIENT_RECT& r = static_cast<const GRADIENT_RECT*>(mesh)[i];
            indices.insert(indices.end(), {r.UpperLeft, r.LowerRight});
        }
    }
    // Vertices are checked even when no mesh element names them; one bad coordinate refuses the
    // whole call.
    for (ULONG i = 0; i < vertexCount; ++i)
        if (!AreBlitCoordinates({vertices[i].x, vertices[i].y})) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return FALSE;
        }
    for (ULONG index : indices)
        if (index >= vertexCount) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return FALSE;
        }
    if (RecordingDevice* recorder = context->Recorder()) {
        RecordedCall call;
        call.Function = "GradientFill";
        for (ULONG i = 0; i < vertexCount; ++i)
            call.Points.push_back(TPoint{vertices[i].x, vertices[i].y});
        call.Values = {long(mode), long(meshCount)};
        // The replay may run after the caller's arrays are gone, so it owns copies. The flat index
        // list can stand in for the mesh because GRADIENT_RECT and GRADIENT_TRIANGLE are just two
        // or three ULONGs in the same order.
        auto vertexCopy = std::make_shared<std::vector<TRIVERTEX>>(vertices, vertices + vertexCount);
        auto meshCopy = std::make_shared<std::vector<ULONG>>(indices);
        call.Replay = [=](HDC target) {
            GradientFill(target, vertexCopy->data(), ULONG(vertexCopy->size()), meshCopy->data(), meshCount,
                         mode);
        };
        recorder->Add(std::move(call));
        if (context->IsRecordingOnly())
            return TRUE;
    }
    DrawScope scope(*context);
    // With nothing to draw on, the call still counts as a success and sets no error.
    if (!scope.IsValid())
        return TRUE;
    const bool monochrome = IsMonochromeSurface(*context);
    const std::size_t per = triangles ? 3 : 2;
    // Elements draw in mesh order, so where they overlap the later one wins.
    for (std::size_t i = 0; i + per <= indices.size(); i += per) {
        if (triangles)
            FillTriangle(*context, scope.View(), vertices[indices[i]], vertices[indices[i + 1]],
                         vertices[indices[i + 2]], monochrome);
        else
            FillRectangle(*context, scope.View(), vertices[indices[i]], vertices[indices[i + 1]],
                          mode == GRADIENT_FILL_RECT_H, monochrome);
    }
    scope.MarkChanged();
    return TRUE;
}
