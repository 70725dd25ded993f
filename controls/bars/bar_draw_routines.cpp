/*
 * Draws the small parts of bars on a device context (arrows, frames, checker fills, tiled
 * backgrounds, glyphs) and supplies the clipping, screen, message, sound and view level helpers
 * around them. Arrow drawing runs in steps: a size is derived from the rectangle, three corner
 * points from the size, and a scan-line fill paints them. Item glyphs are first reduced to one
 * draw mode, then drawn directly or by way of a grey-scale pass over temporary bitmaps. The
 * checker brush and the colour depth are made on first use and kept in file-level variables, so
 * they stay as they are until rebuilt or refreshed.
 */
#include "controls/bars/bar_draw_routines.h"

#include "controls/foundation/bitmap32.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/screen.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/messages.h"
#include "platform/user/sounds.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Made on the first request and owned here together with the bitmap below; the two are freed and
// cleared as a pair.
HBRUSH gCheckerBrush = nullptr;
HBITMAP gCheckerBitmap = nullptr;
// Zero means not read yet; ScreenColorDepth then asks the device.
int gScreenColorDepth = 0;
bool gMenuSounds = true;

COLORREF SysRGB(int index)
{
    return GetSysColor(index);
}

void DrawTriangle(HDC dc, const TPoint (&points)[3], COLORREF color)
{
    FillBarTriangle(dc, points[0], points[1], points[2], TColor(color));
}
} // namespace

// The size is the arrow's depth from base to tip; the base is 2 * s - 1 pixels long. A down arrow
// in a rectangle 17 wide has e = 9, so s goes from 4 to 5 and the base takes 9 pixels. Small
// rectangles, even those where e is negative, end at the minimum of 3, so the arrow may then be
// larger than its rectangle.
int CalcBarArrowSize(const TRect& r, int direction)
{
    const int e = direction == kBarArrowDown ? r.Width() - 8 : r.Height() - 6;
    int s = (e - 1) / 2;
    if (e % 2 != 0)
        ++s;
    return std::max(s, 3);
}

// Centres the arrow and returns the two ends of the base, then the tip; callers rely on that
// order. The points are pixels that belong to the arrow, not edges past it. With a 17 by 17
// rectangle at the origin, a down arrow and s = 5, they are (4,6), (12,6) and (8,10). A direction
// other than down gives a vertical base with the tip to its right.
void CalcBarArrowPoints(const TRect& r, int direction, int s, TPoint (&points)[3])
{
    if (direction == kBarArrowDown) {
        const int x0 = r.Left + (r.Width() - (2 * s - 1)) / 2;
        const int y0 = r.Top + (r.Height() - s) / 2;
        points[0] = {x0, y0};
        points[1] = {x0 + 2 * s - 2, y0};
        points[2] = {x0 + s - 1, y0 + s - 1};
    } else {
        const int x0 = r.Left + (r.Width() - s) / 2;
        const int y0 = r.Top + (r.Height() - (2 * s - 1)) / 2;
        points[0] = {x0, y0};
        points[1] = {x0, y0 + 2 * s - 2};
        points[2] = {x0 + s - 1, y0 + s - 1};
    }
}

// Disabled takes precedence over selected when the colour is chosen. The size is used as passed,
// without a check that it fits the rectangle.
void DrawArrowSized(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool noEmboss, int size)
{
    TPoint points[3];
    CalcBarArrowPoints(r, direction, size, points);
    COLORREF color;
    if (!enabled)
        color = SysRGB(COLOR_BTNSHADOW);
    else if (selected)
        color = IsWhiteButtonFace() ? SysRGB(COLOR_BTNFACE) : SysRGB(COLOR_HIGHLIGHTTEXT);
    else
        color = SysRGB(COLOR_BTNTEXT);
    DrawTriangle(dc, points, color);
    if (!enabled && !noEmboss) {
        // The embossed look: the lower or right edges repeated one pixel outside in highlight.
        HPEN pen = CreatePen(PS_SOLID, 1, SysRGB(COLOR_BTNHIGHLIGHT));
        HGDIOBJ old = SelectObject(dc, pen);
        const TPoint tip = points[2];
        if (direction == kBarArrowDown) {
            MoveToEx(dc, points[1].X + 1, points[1].Y, nullptr);
            LineTo(dc, tip.X + 1, tip.Y);
            // LineTo leaves out its end point, so this pair sets exactly one pixel, just below the
            // tip.
            MoveToEx(dc, tip.X, tip.Y + 1, nullptr);
            LineTo(dc, tip.X + 1, tip.Y + 1);
        } else {
            MoveToEx(dc, points[1].X, points[1].Y + 1, nullptr);
            LineTo(dc, tip.X, tip.Y + 1);
            MoveToEx(dc, tip.X + 1, tip.Y, nullptr);
            LineTo(dc, tip.X + 1, tip.Y + 1);
        }
        // The pen has to leave the device context before it is deleted, as GDI does not delete a
        // pen that is still selected.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

void DrawArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool noEmboss)
{
    DrawArrowSized(dc, r, direction, enabled, selected, noEmboss, CalcBarArrowSize(r, direction));
}

// lastIndex is inclusive: 3 draws four points. It is also cut to the size of the span, so a larger
// index does not read past the end.
void PolygonByColor(HDC dc, std::span<const TPoint> points, int lastIndex, TColor fillColor, TColor penColor)
{
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(penColor));
    HBRUSH brush = CreateSolidBrush(ColorToRGB(fillColor));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    std::vector<POINT> pts;
    for (int i = 0; i <= lastIndex && i < int(points.size()); ++i)
        pts.push_back({points[std::size_t(i)].X, points[std::size_t(i)].Y});
    Polygon(dc, pts.data(), int(pts.size()));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// Paints the triangle as one-pixel strips running from the base to the tip, with both ends
// narrowing towards the tip. For (4,6), (12,6), (8,10) the height is 4: strip 1 covers x 5 to 11
// on row 7 and strip 4 is the single pixel (8,10). The base must be horizontal or vertical; when
// the two Y values differ, the X of base0 is taken for both ends.
void FillBarTriangle(HDC dc, const TPoint& base0, const TPoint& base1, const TPoint& tip, TColor color)
{
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    const bool horizontalBase = base0.Y == base1.Y;
    const int from = horizontalBase ? base0.Y : base0.X;
    const int to = horizontalBase ? tip.Y : tip.X;
    const int height = std::abs(to - from);
    // The tip may lie on either side of the base, so the strips run downwards or upwards,
    // rightwards or leftwards.
    const int step = to >= from ? 1 : -1;
    for (int i = 0; i <= height; ++i) {
        const int along = from + i * step;
        const int a0 = horizontalBase ? base0.X : base0.Y, a1 = horizontalBase ? base1.X : base1.Y;
        const int t = horizontalBase ? tip.X : tip.Y;
        // A height of zero would divide by zero; the base line itself is then the one strip drawn.
        const int e0 = height == 0 ? a0 : a0 + (t - a0) * i / height;
        const int e1 = height == 0 ? a1 : a1 + (t - a1) * i / height;
        const int lo = std::min(e0, e1), hi = std::max(e0, e1);
        // FillRect leaves out the right and bottom edges, hence the + 1 that keeps the corner
        // pixels in.
        TRect row = horizontalBase ? TRect{lo, along, hi + 1, along + 1} : TRect{along, lo, along + 1, hi + 1};
        FillRect(dc, &row, brush);
    }
    DeleteObject(brush);
}

void FrameFlatSelRect(HDC dc, const TRect& r)
{
    TRect rect = r;
    // Brushes from GetSysColorBrush belong to the system and must not be deleted.
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
}

// Two nested one-pixel frames make a border two pixels thick, lying wholly inside the rectangle.
void DrawDoubleFrame(HDC dc, const TRect& r, int sysColor)
{
    TRect outer = r;
    FrameRect(dc, &outer, GetSysColorBrush(sysColor));
    TRect inner = r;
    InflateRect(inner, -1, -1);
    FrameRect(dc, &inner, GetSysColorBrush(sysColor));
}

// Two nested rings of dots. A dot is set where x + y is even, counted in the coordinates of the
// device context and not from the corner of the frame, so the rings interlock as a checkerboard
// and neighbouring frames stay in step.
void DrawDottedFrame(HDC dc, const TRect& r)
{
    const COLORREF color = SysRGB(COLOR_BTNTEXT);
    for (int ring = 0; ring < 2; ++ring) {
        const TRect f{r.Left + ring, r.Top + ring, r.Right - ring, r.Bottom - ring};
        // A narrow rectangle may have no room for the second ring.
        if (f.Right <= f.Left || f.Bottom <= f.Top)
            break;
        auto dot = [&](int x, int y) {
            if ((x + y) % 2 == 0)
                SetPixel(dc, x, y, color);
        };
        for (int x = f.Left; x < f.Right; ++x) {
            dot(x, f.Top);
            dot(x, f.Bottom - 1);
        }
        // The corners belong to the horizontal runs above, so the sides start and stop one pixel
        // short of them.
        for (int y = f.Top + 1; y < f.Bottom - 1; ++y) {
            dot(f.Left, y);
            dot(f.Right - 1, y);
        }
    }
}

void DrawCheckerOverlay(HDC dc, const TRect& r)
{
    // An empty rectangle is turned away before a bitmap of its size is made.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    TcxBitmap overlay(r.Width(), r.Height());
    // The cells go over a see-through bitmap: only they darken what lies below.
    overlay.SetPixels(TRGBColors(std::size_t(r.Width()) * std::size_t(r.Height()), 0));
    overlay.DrawCheckerPattern(clBlack, clBtnFace, 2, 170, 20);
    AlphaBlendRect(dc, overlay.GetCanvas()->GetHandle(), r, overlay.ClientRect(), 255);
}

// The system colours are read here and stay fixed in the brush, so a change of colour scheme shows
// after another call. Handles handed out earlier are deleted by it.
void RebuildCheckerBrush()
{
    FreeCheckerBrush();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen, not with the new memory context, which starts
    // out monochrome and would lose the colours.
    gCheckerBitmap = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ old = SelectObject(mem, gCheckerBitmap);
    const COLORREF highlight = SysRGB(COLOR_BTNHIGHLIGHT), face = SysRGB(COLOR_BTNFACE);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(mem, x, y, (x % 2) == (y % 2) ? face : highlight);
    // The bitmap is taken out of the memory context before that goes and before the brush is made
    // from it.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    gCheckerBrush = CreatePatternBrush(gCheckerBitmap);
}

// The handle stays owned here: a caller must not delete it, nor keep it across a rebuild or a
// free.
HBRUSH GetCheckedPatternBrush()
{
    if (gCheckerBrush == nullptr)
        RebuildCheckerBrush();
    return gCheckerBrush;
}

void FreeCheckerBrush()
{
    if (gCheckerBrush != nullptr)
        DeleteObject(gCheckerBrush);
    if (gCheckerBitmap != nullptr)
        DeleteObject(gCheckerBitmap);
    // Clearing both handles makes a second call harmless and lets the next request build the brush
    // anew.
    gCheckerBrush = nullptr;
    gCheckerBitmap = nullptr;
}

// A non-empty bitmap wins over the brush, and the brush over the colour. The passed brush is left
// to its owner; the solid one made for the colour is deleted here.
void FillBackgroundRect(HDC dc, const TRect& r, const TRect& originRect, TBitmap* bitmap, TColor color, HBRUSH brush)
{
    if (bitmap != nullptr && !bitmap->GetEmpty()) {
        FillRectByBitmap(dc, r, originRect, bitmap);
        return;
    }
    TRect rect = r;
    if (brush != nullptr) {
        FillRect(dc, &rect, brush);
        return;
    }
    HBRUSH solid = CreateSolidBrush(ColorToRGB(color));
    FillRect(dc, &rect, solid);
    DeleteObject(solid);
}

// Tiles are laid out from the corner of originRect, not of r, so parts painted separately with the
// same origin join without a seam. Whole tiles are copied and the clip trims them to r; the
// previous clip is put back afterwards.
void FillRectByBitmap(HDC dc, const TRect& r, const TRect& originRect, TBitmap* bitmap)
{
    if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0)
        return;
    TRect area;
    if (!IntersectRect(area, r, originRect))
        return;
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    HDC source = bitmap->GetCanvas()->GetHandle();
    // Starts at the tile that holds the left edge instead of the first one. With the origin at 0,
    // the area starting at 50 and tiles 16 wide, this is column 3, drawn from x = 48. The
    // intersection keeps the difference from being negative.
    const int firstColumn = (area.Left - originRect.Left) / w;
    const int firstRow = (area.Top - originRect.Top) / h;
    for (int y = originRect.Top + firstRow * h; y < area.Bottom; y += h)
        for (int x = originRect.Left + firstColumn * w; x < area.Right; x += w)
            BitBlt(dc, x, y, w, h, source, 0, 0, SRCCOPY);
    RestoreClipRgn(dc, clip);
}

// GetClipRgn fills a region that must already exist, and returns 1 when the context has a clip.
// Otherwise the record holds no region. A region that is kept belongs to the record until
// RestoreClipRgn deletes it, so each save needs its restore.
TdxSavedClip SaveClipRgn(HDC dc)
{
    TdxSavedClip saved;
    saved.Region = CreateRectRgn(0, 0, 0, 0);
    saved.Exists = GetClipRgn(dc, saved.Region) == 1;
    if (!saved.Exists) {
        DeleteObject(saved.Region);
        saved.Region = nullptr;
    }
    return saved;
}

void RestoreClipRgn(HDC dc, TdxSavedClip& saved)
{
    // A null region removes the clip, which is the state saved when there was none. GDI selects a
    // copy, so the saved region can be deleted next.
    SelectClipRgn(dc, saved.Exists ? saved.Region : nullptr);
    if (saved.Region != nullptr)
        DeleteObject(saved.Region);
    saved = {};
}

TdxSavedDCState::TdxSavedDCState(HDC dc) : FDC(dc), FLevel(SaveDC(dc)) {}

TdxSavedDCState::~TdxSavedDCState()
{
    // Restoring to the level noted at construction also drops states saved later and not yet
    // restored. The device context must still be valid here.
    RestoreDC(FDC, FLevel);
}

// Regions are in device units, so the rectangle is taken without regard to the origin of the
// context.
void AddClipRect(HDC dc, const TRect& r)
{
    HRGN rgn = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    ExtSelectClipRgn(dc, rgn, RGN_OR);
    DeleteObject(rgn);
}

namespace
{
// Puts swapped edges in order, since the bounds comparison and the narrowing below expect left
// before right and top before bottom.
TRect Ordered(const TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// With the edges and the shift each below 2^27 in size, their sum stays below 2^28 and cannot
// overflow an int.
bool WithinReach(const TRect& r, const TPoint& shift)
{
    constexpr int kReach = 1 << 27;  // far inside the coordinates a DC keeps unclamped
    return std::abs(shift.X) < kReach && std::abs(shift.Y) < kReach && std::abs(r.Left) < kReach &&
           std::abs(r.Top) < kReach && std::abs(r.Right) < kReach && std::abs(r.Bottom) < kReach;
}
} // namespace

// Both rectangles are in device units. Either the clip is narrowed to the inner rectangle, or,
// when the conditions for that fail, the frame is subtracted from it as a region.
void ExcludeFrameRegion(TcxCanvas* canvas, const TRect& outerRect, const TRect& innerRect)
{
    HDC dc = canvas->GetHandle();
    // The frame is the outer rectangle less the inner one, in device units. A clip lying within
    // the outer rectangle (an item's paint clips to the item) keeps of it only what lies inside
    // the inner one: one narrowing gives that, and leaves the clip a rectangle where the
    // difference left a ring every later drawing call of the editor had to work through. The
    // rectangle is moved to logical units, which the narrowing takes.
    const TRect outer = Ordered(outerRect);
    // Converting the device origin gives the offset from device to logical units: with a viewport
    // origin of (10, 20) it is (-10, -20), and device x 30 becomes logical 20. One offset is
    // enough as long as both units have the same size.
    TPoint shift{0, 0};
    if (!IsRectEmpty(outer) && DPtoLP(dc, &shift, 1) && WithinReach(outer, shift) && WithinReach(innerRect, {})) {
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        TRect box;
        // Without a clip of its own the context is not bounded by the outer rectangle, so the
        // short way does not apply. The test uses the bounding box, so a clip of irregular shape
        // qualifies too, as does an empty one.
        const bool within = GetClipRgn(dc, clip) == 1 && GetRgnBox(clip, &box) != ERROR_REGION &&
                            (IsRectEmpty(box) || (box.Left >= outer.Left && box.Top >= outer.Top &&
                                                  box.Right <= outer.Right && box.Bottom <= outer.Bottom));
        DeleteObject(clip);
        if (within) {
            const TRect inner = Ordered(innerRect);
            IntersectClipRect(dc, inner.Left + shift.X, inner.Top + shift.Y, inner.Right + shift.X,
                              inner.Bottom + shift.Y);
            return;
        }
    }
    // This way works for a clip that reaches outside the outer rectangle. ExtSelectClipRgn takes
    // device units, so no shift is added.
    HRGN frame = CreateRectRgn(outerRect.Left, outerRect.Top, outerRect.Right, outerRect.Bottom);
    HRGN inner = CreateRectRgn(innerRect.Left, innerRect.Top, innerRect.Right, innerRect.Bottom);
    CombineRgn(frame, frame, inner, RGN_DIFF);
    ExtSelectClipRgn(dc, frame, RGN_DIFF);
    DeleteObject(inner);
    DeleteObject(frame);
}

void DeleteObjectAndClear(HGDIOBJ& handle)
{
    if (handle != nullptr)
        DeleteObject(handle);
    handle = nullptr;
}

// Pass the handle that SelectObject returned when the object went in. Putting it back first frees
// the current object from the context, so that it can be deleted.
void SelectAndDeleteObject(HDC dc, HGDIOBJ previous)
{
    HGDIOBJ current = SelectObject(dc, previous);
    if (current != nullptr)
        DeleteObject(current);
}

// The order of the tests is the precedence. When s8 is false, s1 alone decides; otherwise s7 wins,
// and then a false s6 gives the normal look. The flags s2 to s5 count once these three have not
// settled it.
TcxImageDrawMode GetDrawMode(bool s1, bool s2, bool s3, bool s4, bool s5, bool s6, bool s7, bool s8)
{
    // The eight facts reduce to one of the glyph looks: disabled, disabled and faded, pressed,
    // normal, shadowed under the hot mouse (deep screens only) or faded.
    if (!s8 && !s1)
        return idmDisabled;
    if (!s8)
        return idmFaded;
    if (s7)
        return idmDingy;
    if (!s6)
        return idmNormal;
    // On a screen of 8 bits or fewer this case falls through; the next test needs s5, so the
    // result is the normal look.
    if (!s4 && !s5 && ScreenColorDepth() > 8)
        return idmShadowed;
    if (s2 && s5 && !s3)
        return idmFaded;
    return idmNormal;
}

void DrawBarGlyph(HDC dc, const TRect& r, TBitmap* bitmap, bool enabled)
{
    DrawImageInMode(dc, r, r, bitmap, nullptr, -1, enabled ? idmNormal : idmDisabled);
}

// A non-empty glyph takes precedence over the image list, and the list is then not passed on at
// all. fadeDisabled acts like S1: it turns the disabled look into the faded one.
void DrawItemGlyph(HDC dc, bool useLeftBottomPixel, const TRect& r, bool smooth, bool fadeDisabled,
                   const TdxItemGlyphStates& states, TColor bkColor, int imageIndex, TCustomImageList* images,
                   TBitmap* glyph)
{
    const bool hasBitmap = glyph != nullptr && !glyph->GetEmpty();
    TcxImageDrawMode mode = GetDrawMode(states.S1 || fadeDisabled, states.S2, states.S3, states.S4, states.S5,
                                        states.S6, states.S7, states.S8);
    if (!states.S8 && !fadeDisabled && !states.S1)
        mode = idmDisabled;
    // With a glyph bitmap bkColor is ignored and the background becomes clNone; an image from the
    // list gets bkColor.
    const TColor transparent = hasBitmap ? TColor(0x1FFFFFFF) : bkColor;
    const TColor background = transparent == TColor(0x1FFFFFFF) ? clNone : transparent;
    // Grey is applied to the normal look; the other modes are drawn as they are. An empty
    // rectangle would give the temporary bitmaps no size.
    if (states.GrayScale && mode == idmNormal && r.Width() > 0 && r.Height() > 0) {
        DrawGrayScaleGlyph(dc, r, [&](HDC target, const TRect& local) {
            DrawImageInMode(target, local, local, hasBitmap ? glyph : nullptr, hasBitmap ? nullptr : images,
                            imageIndex, mode, smooth, nullptr, background, useLeftBottomPixel);
        });
        return;
    }
    DrawImageInMode(dc, r, r, hasBitmap ? glyph : nullptr, hasBitmap ? nullptr : images, imageIndex, mode, smooth,
                    nullptr, background, useLeftBottomPixel);
}

// The callback is run twice and must draw the same both times, into a rectangle that starts at 0,0
// and not at the position of r.
void DrawGrayScaleGlyph(HDC dc, const TRect& r, const std::function<void(HDC, const TRect&)>& draw)
{
    const int width = r.Width(), height = r.Height();
    const TRect local{0, 0, width, height};
    // The glyph drawn over black and over white: a pixel that comes out the same on both is
    // covered by the glyph; the others let the destination show through and stay as they are.
    TBitmap onBlack, onWhite, result;
    for (TBitmap* b : {&onBlack, &onWhite, &result}) {
        b->SetPixelFormat(pf32bit);
        b->SetSize(width, height);
    }
    FillRectSolid(onBlack.GetCanvas()->GetHandle(), local, clBlack);
    FillRectSolid(onWhite.GetCanvas()->GetHandle(), local, clWhite);
    draw(onBlack.GetCanvas()->GetHandle(), local);
    draw(onWhite.GetCanvas()->GetHandle(), local);
    // The result starts as a copy of the destination, so the pixels skipped below go back
    // unchanged.
    BitBlt(result.GetCanvas()->GetHandle(), 0, 0, width, height, dc, r.Left, r.Top, SRCCOPY);
    for (int y = 0; y < height; ++y) {
        const auto* black = static_cast<const uint32_t*>(onBlack.ScanLine(y));
        const auto* white = static_cast<const uint32_t*>(onWhite.ScanLine(y));
        auto* out = static_cast<uint32_t*>(result.ScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The top byte is left out of the comparison because GDI drawing does not keep a
            // meaningful value there. A half-transparent pixel differs on the two grounds and so
            // counts as not covered.
            if ((black[x] & 0xFFFFFF) != (white[x] & 0xFFFFFF))
                continue;
            const uint32_t c = black[x];
            // A plain average of the three channels: 0xFF8000 gives (255 + 128 + 0) / 3 = 127,
            // that is 0x7F7F7F.
            const uint32_t gray = (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
            out[x] = (c & 0xFF000000u) | (gray << 16) | (gray << 8) | gray;
        }
    }
    BitBlt(dc, r.Left, r.Top, width, height, result.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

void DrawSizeGripTransparent(HDC dc, const TRect& r)
{
    const int width = r.Width();
    const int height = r.Height();
    if (width <= 0 || height <= 0)
        return;
    TBitmap glyph;
    glyph.SetPixelFormat(pf32bit);
    glyph.SetSize(width, height);
    TRect local{0, 0, width, height};
    // The fill has to be the same colour as the mask of the transparent copy below, or the ground
    // would be copied along with the grip.
    FillRectSolid(glyph.GetCanvas()->GetHandle(), local, clBtnFace);
    DrawFrameControl(glyph.GetCanvas()->GetHandle(), &local, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // The face colour is the mask: only the glyph's lines and dots reach the destination.
    TransparentBlt(dc, r.Left, r.Top, width, height, glyph.GetCanvas()->GetHandle(), 0, 0, width, height,
                   ColorToRGB(clBtnFace));
}

int ScreenColorDepth()
{
    if (gScreenColorDepth == 0)
        RefreshDeviceConsts();
    return gScreenColorDepth;
}

// Reads the depth afresh; call it after a change of display mode, as the kept value is not updated
// otherwise. Without a screen context 32 is assumed.
void RefreshDeviceConsts()
{
    HDC dc = GetDC(nullptr);
    gScreenColorDepth = dc != nullptr ? GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) : 32;
    if (dc != nullptr)
        ReleaseDC(nullptr, dc);
}

TColor GetNearestScreenColor(TColor color)
{
    HDC dc = GetDC(nullptr);
    const COLORREF result = dc != nullptr ? GetNearestColor(dc, ColorToRGB(color)) : ColorToRGB(color);
    if (dc != nullptr)
        ReleaseDC(nullptr, dc);
    return TColor(result);
}

TRect GetWorkArea(const TPoint& p)
{
    return GetMonitorWorkArea(p);
}

// Aligns the popup with the left edge of the anchor, just below it. If it would pass the bottom of
// the work area it goes above: for an anchor from 1000 to 1020, a height of 200 and a work area
// ending at 1040, the top becomes 800. A popup too large for the work area keeps its left or top
// edge visible.
TPoint PopupOriginBelow(const TRect& anchor, const TSize& size)
{
    const TRect work = GetWorkArea({anchor.Left, anchor.Bottom});
    const int left = std::max(work.Left, std::min(anchor.Left, work.Right - size.cx));
    const int top = anchor.Bottom + size.cy <= work.Bottom ? anchor.Bottom : std::max(work.Top, anchor.Top - size.cy);
    return {left, top};
}

// Halves round away from zero: 5 at base 96 on a 144 DPI screen is 7.5 and becomes 8. baseDPI must
// not be zero.
int ScaleToScreenDPI(int value, int baseDPI)
{
    return int(std::lround(double(value) * Screen()->PixelsPerInch() / baseDPI));
}

void CheckEditWidth(int& width, int minWidth)
{
    RaiseToMinimum(width, minWidth);
}

// An identifier of zero stands for no timer. It is cleared even if KillTimer fails, so the result,
// not the identifier, tells whether a timer was stopped.
bool KillTimerAndClear(HWND wnd, UINT_PTR& timerId)
{
    if (timerId == 0)
        return false;
    const bool killed = KillTimer(wnd, timerId) != FALSE;
    timerId = 0;
    return killed;
}

namespace
{
// Dispatches the waiting messages of this range for the windows of the calling thread. Their
// handlers run inside this call, so a caller must expect its state to have changed on return.
void ProcessMessages(UINT first, UINT last)
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, first, last, PM_REMOVE)) {
        // PeekMessage returns WM_QUIT whatever the range. It is posted again so that the outer
        // message loop still sees it and ends.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        DispatchMessage(&msg);
    }
}
} // namespace

void ProcessMouseMessages()
{
    // The range runs from WM_MOUSEMOVE to WM_MOUSEWHEEL; mouse messages outside the client area
    // are not in it.
    ProcessMessages(WM_MOUSEFIRST, WM_MOUSEFIRST + 10);
}

void ProcessPaintMessages()
{
    // PM_REMOVE does not take WM_PAINT off the queue; the loop ends once the window procedures
    // have validated their windows.
    ProcessMessages(WM_PAINT, WM_PAINT);
}

void DiscardCharMessages(HWND wnd)
{
    DiscardPendingMessages(wnd, WM_CHAR, WM_CHAR, true);
}

// Kind 2 stops the sound being played and does so even with menu sounds off. Kind 0 plays the
// popup sound and other values the command sound, without waiting for it to finish; an event with
// no sound assigned stays silent.
void PlayMenuSound(int kind)
{
    if (kind == 2) {
        PlaySound(nullptr, nullptr, SND_NODEFAULT);
        return;
    }
    if (!gMenuSounds)
        return;
    PlaySound(kind == 0 ? "MenuPopup" : "MenuCommand", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
}

void SetMenuSoundsEnabled(bool value)
{
    gMenuSounds = value;
}

bool MenuSoundsEnabled()
{
    return gMenuSounds;
}

int BarMessageBox(const AnsiString& text, UINT flags)
{
    return Application()->MessageBox(text, Application()->GetTitle(), flags);
}

// The leading space lets the text be appended straight to a caption or hint; no shortcut gives an
// empty string.
AnsiString FormatShortCutText(TShortCut shortCut)
{
    if (shortCut == 0)
        return {};
    return " (" + ShortCutToText(shortCut) + ")";
}

// Turns "&File" into "File" and "A && B" into "A & B". A lone ampersand at the end is kept.
AnsiString StripAccelChars(const AnsiString& caption)
{
    AnsiString result;
    result.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            result += caption[i + 1];
            // Steps over the character just copied, so that the second ampersand of a pair does
            // not start another mark.
            ++i;
            continue;
        }
        result += caption[i];
    }
    return result;
}

// Searches upwards and returns 4 when the set holds none of the levels.
int GetFirstViewLevel(TdxBarItemViewLevels levels)
{
    for (int level = ivlLargeIconWithText; level <= ivlControlOnly; ++level)
        if (levels.Contains(TdxBarItemViewLevel(level)))
            return level;
    return 4;
}

// Searches downwards. The answer for an empty set is 255, not the 4 of the upward searches, so the
// results cannot be tested alike.
int GetLastViewLevel(TdxBarItemViewLevels levels)
{
    for (int level = ivlControlOnly; level >= ivlLargeIconWithText; --level)
        if (levels.Contains(TdxBarItemViewLevel(level)))
            return level;
    return 255;
}

// Starts strictly above the given level, so feeding each result back in walks the set upwards
// until 4 marks the end.
int GetNextViewLevel(TdxBarItemViewLevels levels, int level)
{
    for (int next = level + 1; next <= ivlControlOnly; ++next)
        if (levels.Contains(TdxBarItemViewLevel(next)))
            return next;
    return 4;
}

namespace
{
// GetAsyncKeyState reports the physical buttons, so with swapped buttons the logical left one is
// read as VK_RBUTTON. The high bit means the button is down at this moment, whatever messages are
// still waiting.
bool IsButtonDown(bool left)
{
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const int key = left != swapped ? VK_LBUTTON : VK_RBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}
} // namespace

bool IsLeftButtonPressed()
{
    return IsButtonDown(true);
}

bool IsRightButtonPressed()
{
    return IsButtonDown(false);
}
