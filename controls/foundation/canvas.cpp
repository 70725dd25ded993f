/*
 * Drawing goes to the wrapped FCanvas or straight to GDI on its handle, with borders, tiled fills,
 * clipping and saved state added on top. Fills and frames work by setting the canvas brush, which
 * keeps the new colour afterwards. Saved DCs, clip regions and drawing tools each have a stack,
 * and a pop on an empty one does nothing. PushState also uses the DC stack, so its pairs and those
 * of PushDC must nest. Clip regions are converted between device and logical coordinates through
 * the DC origin.
 */
#include "controls/foundation/canvas.h"

#include "controls/foundation/geometry.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/bitmap_rotation.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/paths.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/user_drawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// The clip a DC without one is taken to have.
constexpr int kNoClipExtent = 30000;

// The hatch number indexes the table, so the table's order follows the GDI hatch numbers 0 to 5.
// Styles without a counterpart here, such as pattern brushes, become bsSolid.
TBrushStyle BrushStyleOf(const LOGBRUSH& log)
{
    constexpr TBrushStyle kHatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
    if (log.lbStyle == BS_NULL)
        return bsClear;
    if (log.lbStyle == BS_HATCHED && log.lbHatch < 6)
        return kHatches[log.lbHatch];
    return bsSolid;
}

// Whether a canvas object still has the description and the handle it had when its state was
// saved: then the DC's restore selects that very handle again and nothing needs assigning.
bool SameDescription(const TFont& a, const TFont& b)
{
    // Resolution is not compared here; PushState deals with a changed one itself before it
    // compares.
    return a.GetHeight() == b.GetHeight() && a.GetStyle() == b.GetStyle() && a.GetColor() == b.GetColor() &&
           a.GetCharset() == b.GetCharset() && a.GetPitch() == b.GetPitch() &&
           a.GetOrientation() == b.GetOrientation() && a.GetName() == b.GetName();
}

bool SameDescription(const TBrush& a, const TBrush& b)
{
    return a.GetColor() == b.GetColor() && a.GetStyle() == b.GetStyle() && a.GetBitmap() == b.GetBitmap();
}

bool SameDescription(const TPen& a, const TPen& b)
{
    return a.GetColor() == b.GetColor() && a.GetWidth() == b.GetWidth() && a.GetStyle() == b.GetStyle() &&
           a.GetMode() == b.GetMode();
}

template <class Object>
bool Untouched(Object& current, const Object& saved, HGDIOBJ savedHandle)
{
    // Both tests are needed: a font's colour and a pen's mode are not part of the GDI handle, and
    // an equal description may belong to another handle than the one the DC restore selects. An
    // object without a handle counts as changed.
    return current.HandleAllocated() && current.GetHandle() == savedHandle && SameDescription(current, saved);
}

// Keeps in saved a copy of current and its handle. Rows drawn one after another each push the
// tools as the row before left them, so the copy an earlier push kept usually still holds and is
// not assigned again.
template <class Object>
void KeepCopy(Object& current, Object& saved, HGDIOBJ& savedHandle)
{
    if (Untouched(current, saved, savedHandle))
        return;
    saved.Assign(&current);
    savedHandle = current.GetHandle();
}

TPenMode PenModeOfRop2(int rop2)
{
    constexpr int kRop2OfMode[] = {R2_BLACK,       R2_WHITE,       R2_NOP,         R2_NOT,
                                   R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                   R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,    R2_NOTMERGEPEN,
                                   R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};
    // The position found is the mode, so R2_NOT at index 3 gives TPenMode(3); a code not in the
    // table ends as pmCopy.
    for (int mode = 0; mode < 16; ++mode)
        if (kRop2OfMode[mode] == rop2)
            return TPenMode(mode);
    return pmCopy;
}
} // namespace

TcxCanvas::~TcxCanvas() = default;

TPoint TcxCanvas::GetDCOrigin() const
{
    const TPoint viewport = GetViewportOrigin();
    const TPoint window = GetWindowOrigin();
    // This is what an unscaled DC adds to a logical point to reach the device. With viewport (10,
    // 0) and window (0, 5) it is (10, -5), so logical (0, 5) lands on device (10, 0).
    return {viewport.X - window.X, viewport.Y - window.Y};
}

TPoint TcxCanvas::GetViewportOrigin() const
{
    TPoint origin;
    GetViewportOrgEx(GetHandle(), &origin);
    return origin;
}

TPoint TcxCanvas::GetWindowOrigin() const
{
    TPoint origin;
    GetWindowOrgEx(GetHandle(), &origin);
    return origin;
}

void TcxCanvas::SetWindowOrigin(const TPoint& origin) { SetWindowOrgEx(GetHandle(), origin.X, origin.Y, nullptr); }

void TcxCanvas::SetBrushColor(TColor color)
{
    if (GetBrush()->GetColor() != color)
        GetBrush()->SetColor(color);
}

void TcxCanvas::SetFontAngle(int degrees)
{
    LOGFONT log = GetFont()->LogFont();
    // GDI counts escapement in tenths of a degree, so 90 becomes 900. A turned font is restricted
    // to TrueType because raster fonts do not rotate; at 0 degrees the precision stays as it was.
    log.lfEscapement = degrees * 10;
    if (degrees != 0)
        log.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    GetFont()->SetHandle(CreateFontIndirect(&log));
}

// Describes the DC's current font, brush and pen to the canvas objects. The font is created anew
// from its description, so the canvas does not hold the DC's own handle. Where GetObject fails,
// that tool keeps its present settings.
void TcxCanvas::TakeObjectsFromDC(HDC dc)
{
    LOGFONT font;
    if (GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font) != 0) {
        GetFont()->SetHandle(CreateFontIndirect(&font));
        GetFont()->SetColor(TColor(GetTextColor(dc)));
    }
    LOGBRUSH brush;
    if (GetObject(GetCurrentObject(dc, OBJ_BRUSH), sizeof(brush), &brush) != 0) {
        GetBrush()->SetColor(TColor(brush.lbColor));
        GetBrush()->SetStyle(BrushStyleOf(brush));
    }
    LOGPEN pen;
    if (GetObject(GetCurrentObject(dc, OBJ_PEN), sizeof(pen), &pen) != 0) {
        GetPen()->SetColor(TColor(pen.lopnColor));
        // Only the low byte is taken as the style; a value past psInsideFrame has no TPenStyle and
        // becomes solid.
        const unsigned style = pen.lopnStyle & 0xFF;
        GetPen()->SetStyle(style <= unsigned(psInsideFrame) ? TPenStyle(style) : psSolid);
        GetPen()->SetWidth(pen.lopnWidth.X);
        // The mode is read from the DC, since a GDI pen does not carry one.
        GetPen()->SetMode(PenModeOfRop2(GetROP2(dc)));
    }
}

void TcxCanvas::BeginPath() { ::BeginPath(GetHandle()); }

void TcxCanvas::EndPath() { ::EndPath(GetHandle()); }

void TcxCanvas::FillRectColor(const TRect& r, TColor color)
{
    // clNone paints nothing, while clDefault paints with whatever colour the brush already has.
    if (color == clNone)
        return;
    if (color != clDefault)
        SetBrushColor(color);
    FCanvas->FillRect(r);
}

void TcxCanvas::FillRect(const TRect& r, TBitmap* bitmap, bool excludeRect)
{
    if (RectIsEmpty(r))
        return;
    if (bitmap == nullptr || bitmap->GetEmpty()) {
        FCanvas->FillRect(r);
    } else {
        // Tiles are laid out from logical (0, 0), not from the corner of r, so neighbouring
        // rectangles filled separately show one continuous pattern.
        const int w = bitmap->GetWidth();
        const int h = bitmap->GetHeight();
        // Division that rounds down for negative coordinates too: with a tile 8 wide, -1 gives -1,
        // where plain division would give 0 and miss the tile left of the origin.
        auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
        // Right and bottom are exclusive, hence the - 1: with tiles 8 high, a rectangle from 5 to
        // 20 covers rows 0 to 2.
        for (int row = floorDiv(r.Top, h); row <= floorDiv(r.Bottom - 1, h); ++row)
            for (int column = floorDiv(r.Left, w); column <= floorDiv(r.Right - 1, w); ++column) {
                const TRect tile{column * w, row * h, column * w + w, row * h + h};
                TRect part;
                if (!IntersectRect(part, tile, r))
                    continue;
                // The visible part of the tile, in bitmap coordinates. It has the same size as
                // part, so tiles cut at the edges are cropped and not stretched.
                const TRect source{part.Left - tile.Left, part.Top - tile.Top, part.Right - tile.Left,
                                   part.Bottom - tile.Top};
                FCanvas->CopyRect(part, bitmap->GetCanvas(), source);
            }
    }
    if (excludeRect)
        ExcludeRectFromClip(r);
}

void TcxCanvas::FrameRect(const TRect& r, TColor color, int lineWidth, TcxBorders borders, bool excludeFrame)
{
    if (RectIsEmpty(r))
        return;
    if (color != clDefault)
        SetBrushColor(color);
    // A whole frame one pixel wide is the platform's frame: the same pixels through one call,
    // which finds the DC, the brush and the pixels once instead of for each of four strips.
    if (lineWidth == 1 && borders == cxBordersAll && !excludeFrame) {
        FCanvas->FrameRect(r);
        return;
    }
    // Each strip is clamped to r, so a line wider than the rectangle does not paint outside it: in
    // a rectangle 3 wide, a line width of 5 fills only those 3. With excludeFrame each strip
    // leaves the clip once painted, so the later strips skip the corners already covered.
    if (borders.Contains(bLeft))
        FillRect({r.Left, r.Top, std::min(r.Left + lineWidth, r.Right), r.Bottom}, nullptr, excludeFrame);
    if (borders.Contains(bRight))
        FillRect({std::max(r.Right - lineWidth, r.Left), r.Top, r.Right, r.Bottom}, nullptr, excludeFrame);
    if (borders.Contains(bTop))
        FillRect({r.Left, r.Top, r.Right, std::min(r.Top + lineWidth, r.Bottom)}, nullptr, excludeFrame);
    if (borders.Contains(bBottom))
        FillRect({r.Left, std::max(r.Bottom - lineWidth, r.Top), r.Right, r.Bottom}, nullptr, excludeFrame);
}

void TcxCanvas::DrawBorderedBackground(TRect r, const TcxBackground& background, TcxBorders borders,
                                       TColor frameColor, int lineWidth, bool excludeRect)
{
    // The frame is painted first, then r, a copy, shrinks only on the sides that have a border.
    // With just bLeft and a width of 2 the background starts 2 pixels in and reaches the other
    // three edges.
    FrameRect(r, frameColor, lineWidth, borders, excludeRect);
    if (borders.Contains(bLeft))
        r.Left += lineWidth;
    if (borders.Contains(bTop))
        r.Top += lineWidth;
    if (borders.Contains(bRight))
        r.Right -= lineWidth;
    if (borders.Contains(bBottom))
        r.Bottom -= lineWidth;
    SetBrushColor(background.Color);
    FillRect(r, background.Bitmap, excludeRect);
}

void TcxCanvas::DrawTwoColorFrame(const TRect& r, TColor leftTopColor, TColor rightBottomColor, TcxBorders borders,
                                  int lineWidth)
{
    // Indexed by side below, so the strips must stand in the order of the TcxBorder values.
    const TRect strips[] = {{r.Left, r.Top, r.Left + lineWidth, r.Bottom},
                            {r.Left, r.Top, r.Right, r.Top + lineWidth},
                            {r.Right - lineWidth, r.Top, r.Right, r.Bottom},
                            {r.Left, r.Bottom - lineWidth, r.Right, r.Bottom}};
    // Right and bottom are painted after left and top, so with all borders on they own the top
    // right and bottom left corners.
    for (TcxBorder side : {bLeft, bTop, bRight, bBottom}) {
        if (!borders.Contains(side))
            continue;
        SetBrushColor(side == bLeft || side == bTop ? leftTopColor : rightBottomColor);
        FCanvas->FillRect(strips[side]);
    }
}

void TcxCanvas::DrawEdge(const TRect& r, bool sunken, bool outer, TcxBorders borders)
{
    struct Pair
    {
        TColor LeftTop, RightBottom;
    };
    // [sunken][outer]
    constexpr Pair kPairs[2][2] = {{{clBtnHighlight, clBtnShadow}, {cl3DLight, cl3DDkShadow}},
                                   {{cl3DDkShadow, cl3DLight}, {clBtnShadow, clBtnHighlight}}};
    // The flags serve as 0 or 1: a raised outer edge reads [0][1], cl3DLight over cl3DDkShadow.
    // One call paints one line, so a two-pixel edge takes an outer call and an inner one on a
    // smaller rectangle.
    const Pair& pair = kPairs[sunken][outer];
    DrawTwoColorFrame(r, pair.LeftTop, pair.RightBottom, borders, 1);
}

// The brush stays white and the font black afterwards; a caller that needs its own colours back
// sets them again or wraps the call in PushState and PopState. The rectangle is drawn by XOR, so
// drawing it a second time at the same place removes it.
void TcxCanvas::DrawFocusRect(const TRect& r)
{
    SetBrushColor(clWhite);
    GetFont()->SetColor(clBlack);
    FCanvas->DrawFocusRect(r);
}

void TcxCanvas::DrawFocusRectWidth(TRect r, int width)
{
    // Each pass draws one ring, a pixel further in than the last; a width of 0 or less draws
    // nothing.
    for (int i = 0; i < width; ++i) {
        DrawFocusRect(r);
        r = InflateRectBy(r, -1, -1);
    }
}

void TcxCanvas::InvertRect(const TRect& r)
{
    // The copy mode stays on the canvas, and the tiles of FillRect are copied with it, so it must
    // go back to cmSrcCopy. A mode the caller had set before is not brought back.
    FCanvas->SetCopyMode(cmDstInvert);
    FCanvas->CopyRect(r, FCanvas, r);
    FCanvas->SetCopyMode(cmSrcCopy);
}

void TcxCanvas::ExcludeRectFromClip(const TRect& r) { ExcludeClipRect(GetHandle(), r.Left, r.Top, r.Right, r.Bottom); }

// Intersecting can only narrow the clip; to widen it again, restore a pushed clip or set a new
// region.
void TcxCanvas::ClipToRect(const TRect& r) { IntersectClipRect(GetHandle(), r.Left, r.Top, r.Right, r.Bottom); }

std::unique_ptr<TcxRegion> TcxCanvas::CopyClipRegion(bool considerOrigin)
{
    auto region = std::make_unique<TcxRegion>();
    // GetClipRgn answers 1 only when it has copied a clip, so both no clip and an error end with
    // the large rectangle.
    if (GetClipRgn(GetHandle(), region->GetHandle()) != 1)
        SetRectRgn(region->GetHandle(), 0, 0, kNoClipExtent, kNoClipExtent);
    // The clip comes in device coordinates, and taking the origin off makes it logical: with an
    // origin of 10, a clip from 10 to 50 becomes 0 to 40.
    if (considerOrigin) {
        const TPoint origin = GetDCOrigin();
        region->OffsetBy(-origin.X, -origin.Y);
    }
    return region;
}

void TcxCanvas::SetClipRegion(const TcxRegion& region, TcxRegionOperation operation, bool considerOrigin)
{
    // Other operations are worked out on a copy of the current clip, then set by a second call
    // with roSet. The copy is fetched with the same considerOrigin, so both regions are in the
    // same coordinates when they are combined.
    if (operation != roSet) {
        std::unique_ptr<TcxRegion> current = CopyClipRegion(considerOrigin);
        current->Combine(region, operation);
        SetClipRegion(*current, roSet, considerOrigin);
        return;
    }
    // Selecting a region copies it; moving a copy leaves the caller's region where it was.
    TcxRegion device;
    device.Combine(region, roSet);
    if (considerOrigin) {
        const TPoint origin = GetDCOrigin();
        device.OffsetBy(origin.X, origin.Y);
    }
    SelectClipRgn(GetHandle(), device.GetHandle());
}

void TcxCanvas::PushDC() { FSavedDCs.push_back(SaveDC(GetHandle())); }

void TcxCanvas::PopDC()
{
    if (FSavedDCs.empty())
        return;
    // Restoring to the saved level also drops any levels that were saved on the DC after it.
    RestoreDC(GetHandle(), FSavedDCs.back());
    FSavedDCs.pop_back();
}

void TcxCanvas::PushClipRegion()
{
    // A DC without a clip is remembered as such, so the pop gives it back no clip instead of a
    // 30000-unit rectangle that would cut off drawing beyond it.
    TcxRegion probe;
    if (GetClipRgn(GetHandle(), probe.GetHandle()) != 1)
        FSavedRegions.push_back(nullptr);
    else
        FSavedRegions.push_back(CopyClipRegion(true));
}

void TcxCanvas::PopClipRegion()
{
    if (FSavedRegions.empty())
        return;
    std::unique_ptr<TcxRegion> region = std::move(FSavedRegions.back());
    FSavedRegions.pop_back();
    // A null entry stands for a DC that had no clip, and selecting a null region removes the clip
    // again.
    if (region)
        SetClipRegion(*region, roSet);
    else
        SelectClipRgn(GetHandle(), nullptr);
}

void TcxCanvas::PushState()
{
    PushDC();  // selects the font, brush and pen, so each has its handle now
    // Slots outlive their pop and are used again at the same depth, so FStateDepth, not the
    // vector's size, tells how many are in use. This is what lets KeepCopy find the copy of an
    // earlier push.
    if (FStateDepth == FSavedStates.size())
        FSavedStates.push_back(std::make_unique<SavedObjects>());
    SavedObjects& saved = *FSavedStates[FStateDepth++];
    // The copy keeps the font's pixels only at the font's own resolution.
    const int pixelsPerInch = GetFont()->GetPixelsPerInch();
    if (saved.Font.GetPixelsPerInch() != pixelsPerInch) {
        saved.Font.SetPixelsPerInch(pixelsPerInch);
        // A null handle matches no allocated one, which forces KeepCopy to assign the font again
        // at the new resolution.
        saved.FontHandle = nullptr;
    }
    KeepCopy(*GetFont(), saved.Font, saved.FontHandle);
    KeepCopy(*GetBrush(), saved.Brush, saved.BrushHandle);
    KeepCopy(*GetPen(), saved.Pen, saved.PenHandle);
}

void TcxCanvas::PopState()
{
    if (FStateDepth == 0)
        return;
    SavedObjects& saved = *FSavedStates[--FStateDepth];
    // Only tools changed since the push are assigned back. The DC is restored last, which selects
    // the handles it had when PushDC saved it.
    if (!Untouched(*GetFont(), saved.Font, saved.FontHandle))
        GetFont()->Assign(&saved.Font);
    if (!Untouched(*GetBrush(), saved.Brush, saved.BrushHandle))
        GetBrush()->Assign(&saved.Brush);
    if (!Untouched(*GetPen(), saved.Pen, saved.PenHandle))
        GetPen()->Assign(&saved.Pen);
    PopDC();
}

void TcxCanvas::RotateBitmap(TBitmap* bitmap, int angle, bool mirrorVertically)
{
    if ((angle == 0 && !mirrorVertically) || bitmap->GetEmpty())
        return;
    // At 32 bits each pixel of a scan line is one integer, as the copying below requires. The
    // lines are fetched one by one, so nothing depends on how they lie in memory.
    bitmap->SetPixelFormat(pf32bit);
    const int w = bitmap->GetWidth();
    const int h = bitmap->GetHeight();
    std::vector<std::uint32_t> source(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<const std::uint32_t*>(bitmap->ScanLine(y)), w, source.begin() + std::ptrdiff_t(y) * w);
    std::vector<std::uint32_t> turned;
    int newWidth = 0;
    int newHeight = 0;
    // When the rotation is refused, the bitmap keeps its pixels and size, though by now it is
    // 32-bit.
    if (!RotatePixels(PixelView{source.data(), w, h, w}, angle, mirrorVertically, turned, newWidth, newHeight))
        return;
    // A quarter turn makes a 40 by 20 bitmap 20 by 40, so it must be resized before the new lines
    // are written. When the sides are equal, swapping them changes nothing.
    if (newWidth != w) {
        bitmap->SetSize(newWidth, newHeight);
        bitmap->SetPixelFormat(pf32bit);
    }
    for (int y = 0; y < newHeight; ++y)
        std::copy_n(turned.begin() + std::ptrdiff_t(y) * newWidth, newWidth,
                    static_cast<std::uint32_t*>(bitmap->ScanLine(y)));
    // Writing through ScanLine bypasses the canvas, so the change is announced by hand.
    bitmap->Changed(bitmap);
}

bool BitBltRect(HDC destDC, HDC sourceDC, const TRect& destRect, const TPoint& sourceTopLeft, DWORD rop)
{
    // The size comes from destRect alone and nothing is stretched: the source supplies an area of
    // the same width and height from sourceTopLeft.
    return BitBlt(destDC, destRect.Left, destRect.Top, RectWidth(destRect), RectHeight(destRect), sourceDC,
                  sourceTopLeft.X, sourceTopLeft.Y, rop) != FALSE;
}
