/*
 * Moves rectangles of pixels between device contexts, combining source, brush pattern and
 * destination by a raster operation. MaskBlt aside, the public calls funnel into StretchBltCore,
 * which works out device rectangles, opens the source, records the call if a recorder is attached
 * and then draws with BlitPixels. BlitPixels picks the mix for a row, and CombinePixels clips,
 * converts and stretches the source before running that mix. MaskBlt draws with BlitPixels twice
 * and merges both results by its mask. Source views are usable while the scope from OpenBlitSource
 * is open, so that scope must outlive the drawing.
 */
#include "platform/gdi/blits.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit_snapshot.h"
#include "platform/gdi/brush_pattern.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/scratch.h"
#include "platform/gdi/stretch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool SameColour(std::uint32_t a, std::uint32_t b)
{
    // The top byte is masked off, so pixels that differ only in alpha count as equal.
    return ((a ^ b) & 0x00FFFFFF) == 0;
}

// Source pixels of one rectangle, turned into what the destination draws with.
void ConvertSource(const BlitSource& source, const TRect& rect, bool destMonochrome, std::uint32_t destText,
                   std::uint32_t destBk, std::vector<std::uint32_t>& out)
{
    const int width = rect.Width();
    out.resize(std::size_t(width) * rect.Height());
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const std::uint32_t* row = source.View.Row(y) + rect.Left;
        std::uint32_t* target = out.data() + std::size_t(y - rect.Top) * width;
        if (destMonochrome) {
            for (int x = 0; x < width; ++x) {
                // A colour source turns white where it equals the source DC's background colour
                // and black elsewhere, which is how GDI makes masks from pictures. A monochrome
                // source is simply read as light or dark.
                const bool white = source.SourceKind == BlitSource::Kind::Colour
                                       ? SameColour(row[x], source.BkPixel)
                                       : IsLightPixel(row[x]);
                target[x] = white ? kMonoWhite : kMonoBlack;
            }
        } else if (source.SourceKind == BlitSource::Kind::Monochrome) {
            // Monochrome onto colour: white takes the destination's background colour, black its
            // text colour.
            for (int x = 0; x < width; ++x)
                target[x] = IsLightPixel(row[x]) ? destBk : destText;
        } else {
            std::copy(row, row + width, target);
        }
    }
}

// Copies a row between pixels that do not overlap (CombinePixels reads from another bitmap or
// from its own copy of the source), sixteen bytes per move: wider moves gain nothing on rows this
// short and can slow the whole core down.
void CopyPixels(const std::uint32_t* source, std::uint32_t* dest, int count)
{
    using Four = std::uint32_t __attribute__((vector_size(16)));
    int i = 0;
    // Takes 16 pixels (64 bytes) a turn: for count 37 the loop ends at i = 32 and the tail copies
    // 5. memcpy is used because a row need not start on a 16-byte boundary.
    for (; i + 16 <= count; i += 16) {
        Four a, b, c, d;
        std::memcpy(&a, source + i, 16);
        std::memcpy(&b, source + i + 4, 16);
        std::memcpy(&c, source + i + 8, 16);
        std::memcpy(&d, source + i + 12, 16);
        std::memcpy(dest + i, &a, 16);
        std::memcpy(dest + i + 4, &b, 16);
        std::memcpy(dest + i + 8, &c, 16);
        std::memcpy(dest + i + 12, &d, 16);
    }
    for (; i < count; ++i)
        dest[i] = source[i];
}

} // namespace

bool AreBlitCoordinates(std::initializer_list<long> values)
{
    // Both signs are limited alike, and the limit itself is accepted. Callers run this on the raw
    // arguments before corners and extents are added up.
    for (long value : values)
        if (value > kMaxBlitCoordinate || value < -kMaxBlitCoordinate)
            return false;
    return true;
}

bool IsMonochromeSurface(DeviceContext& dc)
{
    DrawingTarget* target = dc.Target();
    // A 1-bit DIB section has a colour table of its own and so counts as a colour surface; the
    // text and background colour rules are for other 1-bit targets.
    return target && target->BitsPerPixel() == 1 && !dynamic_cast<DibSectionBitmap*>(dc.SelectedBitmap());
}

bool CombinePixels(DeviceContext& dc, const TRect& destRect, bool mirrorX, bool mirrorY,
                   const BlitSource& source, const TRect& sourceRect, StretchFilter filter,
                   const BlitRowCombiner& combine)
{
    // Empty rectangles, a missing target and an invalid scope are answered with true, meaning
    // there was nothing to draw. This function has no false result.
    if (destRect.Width() <= 0 || destRect.Height() <= 0 || sourceRect.Width() <= 0 ||
        sourceRect.Height() <= 0)
        return true;
    DrawingTarget* target = dc.Target();
    if (!target)
        return true;
    const bool destMonochrome = IsMonochromeSurface(dc);
    TRect dest = destRect;
    TRect readRect{};
    const TRect bounds{0, 0, source.View.Width, source.View.Height};
    // Mirroring counts as scaling, because the unscaled path passes rows on as they lie and
    // StretchPixels does the reversing.
    const bool scaled =
        mirrorX || mirrorY || dest.Width() != sourceRect.Width() || dest.Height() != sourceRect.Height();
    if (!IntersectRect(readRect, sourceRect, bounds))
        return true;
    if (!scaled) {
        // An unscaled transfer draws only where the source has pixels.
        dest.Left += readRect.Left - sourceRect.Left;
        // Example for one axis: a source rectangle 10 wide starting at -3 over a source 5 wide is
        // read as 0..5, so dest moves on by 3 and shrinks to 5.
        dest.Top += readRect.Top - sourceRect.Top;
        dest.Right = dest.Left + readRect.Width();
        dest.Bottom = dest.Top + readRect.Height();
    }
    DrawScope scope(dc);
    if (!scope.IsValid())
        return true;
    const PixelView& view = scope.View();
    // The source is copied (and converted) before the destination is touched, so a transfer
    // within one bitmap reads the pixels as they were. A plain copy from other memory reads the
    // source in place.
    const bool sameKind =
        source.SourceKind == BlitSource::Kind::Monochrome ? destMonochrome : !destMonochrome;
    // Compares the memory ranges of the two views, from the first pixel to one past the last;
    // ranges that merely touch count as apart. This presumes rows that ascend in memory, hence the
    // stride checks below.
    const auto sourceStart = reinterpret_cast<std::uintptr_t>(source.View.Pixels);
    const auto sourceEnd =
        reinterpret_cast<std::uintptr_t>(source.View.Row(source.View.Height - 1) + source.View.Width);
    const auto destStart = reinterpret_cast<std::uintptr_t>(view.Pixels);
    const auto destEnd = reinterpret_cast<std::uintptr_t>(view.Row(view.Height - 1) + view.Width);
    const bool apart =
        source.View.Stride > 0 && view.Stride > 0 && (sourceEnd <= destStart || destEnd <= sourceStart);
    const bool direct = !scaled && sameKind && apart;
    // A colour source stretched onto colour is read in place too: its copy would be the same pixels.
    const bool stretchInPlace =
        scaled && apart && !destMonochrome && source.SourceKind == BlitSource::Kind::Colour;
    std::vector<std::uint32_t> converted;
    // When the source is read in place, converted stays empty. Whichever of readPixels and
    // stretchView is then built on the empty vector belongs to the branch that is not taken.
    if (!direct && !stretchInPlace)
        ConvertSource(source, readRect, destMonochrome, PixelFromColorRef(dc.State.TextColor),
                      PixelFromColorRef(dc.State.BkColor), converted);
    const std::uint32_t* readPixels =
        direct ? source.View.Row(readRect.Top) + readRect.Left : converted.data();
    const int readStride = direct ? source.View.Stride : readRect.Width();
    const PixelView stretchView =
        stretchInPlace ? source.View
                       : PixelView{converted.data(), readRect.Width(), readRect.Height(), readRect.Width()};
    const TRect stretchRect =
        stretchInPlace ? readRect : TRect{0, 0, readRect.Width(), readRect.Height()};
    // Left uninitialised: the stretch writes every pixel before the rows are combined.
    std::unique_ptr<std::uint32_t[]> stretched;
    std::size_t stretchedSize = 0;
    // Kept from call to call: a large picture's scratch rows are not allocated (and cleared by the
    // system) again for every stretch.
    ScratchLease<StretchScratch, struct CombinePixelsStretchTag> scratch;
    bool drawn = false;
    ForEachClipRect(dc, dest, [&](const TRect& clip) {
        const int width = clip.Width();
        const std::uint32_t* sourceRows = nullptr;
        int sourceStride = 0;
        if (!scaled) {
            sourceStride = readStride;
            // dest's corner matches the first pixel read, so the distance of the clip from dest is
            // also its offset into the source rows.
            sourceRows =
                readPixels + std::size_t(clip.Top - dest.Top) * sourceStride + (clip.Left - dest.Left);
        } else {
            // The clip relative to dest: dest.Left = 100 and a clip from 120 to 150 give the part
            // 20..50. The full dest size is passed along with it, so neighbouring clip pieces are
            // parts of one and the same stretched picture.
            const TRect part{clip.Left - dest.Left, clip.Top - dest.Top, clip.Right - dest.Left,
                             clip.Bottom - dest.Top};
            // Grown only when a clip needs more pixels than the earlier ones. Old contents need
            // not be kept, since the stretch runs anew for this clip.
            if (stretchedSize < std::size_t(width) * clip.Height()) {
                stretchedSize = std::size_t(width) * clip.Height();
                stretched = std::make_unique_for_overwrite<std::uint32_t[]>(stretchedSize);
            }
            StretchPixels(stretchView, stretchRect, mirrorX, mirrorY, dest.Width(), dest.Height(), part,
                          filter, stretched.get(), width, *scratch);
            sourceRows = stretched.get();
            sourceStride = width;
        }
        for (int y = clip.Top; y < clip.Bottom; ++y)
            combine(sourceRows + std::size_t(y - clip.Top) * sourceStride, view.Row(y) + clip.Left, width,
                    clip.Left, y);
        drawn = true;
    });
    // Left unmarked when the clip hid everything, so an untouched surface is not reported as
    // changed.
    if (drawn)
        scope.MarkChanged();
    return true;
}

bool BlitPixels(DeviceContext& dc, const TRect& destRect, bool mirrorX, bool mirrorY,
                const BlitSource* source, const TRect& sourceRect, DWORD rop)
{
    const BYTE code = Rop3Code(rop);
    const bool usesSource = Rop3UsesSource(code);
    const bool usesPattern = Rop3UsesPattern(code);
    // The one case answered with false: the ROP reads a source and none was given. StretchBltCore
    // turns it into an invalid-parameter error.
    if (usesSource && !source)
        return false;
    DrawingTarget* target = dc.Target();
    if (!target || destRect.Width() <= 0 || destRect.Height() <= 0)
        return true;
    BrushPattern pattern;
    if (usesPattern) {
        if (!ReadBrushPattern(dc, pattern))
            return true; // a null brush paints nothing
        // Reduced before mixing, since combining colour bits first and reducing the result
        // afterwards could give another outcome.
        if (IsMonochromeSurface(dc))
            pattern.ReduceToMonochrome();
    }
    std::vector<std::uint32_t> patternRow;
    auto apply = [&](const std::uint32_t* sourceRow, std::uint32_t* destRow, int count, int x, int y) {
        if (usesPattern) {
            // x and y are destination pixels, so the pattern lines up from one clip rectangle to
            // the next. The row buffer is shared by the calls and keeps its capacity.
            patternRow.resize(std::size_t(count));
            pattern.FillRow(x, y, count, patternRow.data());
        }
        // An operand the code does not use may come as a null pointer: sourceRow when there is no
        // source, the pattern row when there is no brush.
        Rop3Row(code, patternRow.data(), sourceRow, destRow, count);
    };
    if (usesSource && code == Rop3Code(SRCCOPY)) {
        // A plain copy, the most common transfer by far, needs neither pattern nor mix per row.
        return CombinePixels(dc, destRect, mirrorX, mirrorY, *source, sourceRect,
                             StretchFilterForMode(dc.State.StretchMode),
                             [](const std::uint32_t* sourceRow, std::uint32_t* destRow, int count, int, int) {
                                 CopyPixels(sourceRow, destRow, count);
                             });
    }
    if (usesSource)
        return CombinePixels(dc, destRect, mirrorX, mirrorY, *source, sourceRect,
                             StretchFilterForMode(dc.State.StretchMode), apply);

    // Without a source there is nothing to convert or stretch, so the destination rows are changed
    // where they are. PatBlt ends up here.
    DrawScope scope(dc);
    if (!scope.IsValid())
        return true;
    bool drawn = false;
    ForEachClipRect(dc, destRect, [&](const TRect& clip) {
        for (int y = clip.Top; y < clip.Bottom; ++y)
            apply(nullptr, scope.View().Row(y) + clip.Left, clip.Width(), clip.Left, y);
        drawn = true;
    });
    if (drawn)
        scope.MarkChanged();
    return true;
}

std::unique_ptr<DrawScope> OpenBlitSource(DeviceContext& dc, BlitSource& source)
{
    // The view stored in source points at pixels this scope holds open, so the caller must keep
    // the returned scope for as long as it reads them. Null means that the DC gave no valid scope.
    auto scope = std::make_unique<DrawScope>(dc);
    if (!scope->IsValid())
        return nullptr;
    source.View = scope->View();
    source.SourceKind = IsMonochromeSurface(dc) ? BlitSource::Kind::Monochrome : BlitSource::Kind::Colour;
    // Noted for blits onto a monochrome surface, where ConvertSource compares colour pixels with
    // it.
    source.BkPixel = PixelFromColorRef(dc.State.BkColor);
    return scope;
}

namespace {

// A rectangle from a corner and signed extents: a negative extent runs back from the corner,
// covering corner + extent + 1 .. corner.
TRect SpanRect(const TPoint& corner, int width, int height)
{
    TRect r;
    // Example: X = 10 and width -4 give Left 7 and Right 11, the four pixels 7 to 10. Plainly
    // adding the extent would cover 6 to 9 and miss the corner pixel.
    r.Left = width < 0 ? corner.X + width + 1 : corner.X;
    r.Right = width < 0 ? corner.X + 1 : corner.X + width;
    r.Top = height < 0 ? corner.Y + height + 1 : corner.Y;
    r.Bottom = height < 0 ? corner.Y + 1 : corner.Y + height;
    return r;
}

} // namespace

void SourceSnapshotReplay::operator()(HDC target) const
{
    // A bitmap and a memory DC are built anew from the shared pixels, which stay unchanged, so one
    // recording can be replayed several times.
    auto bitmap = std::make_unique<DeviceBitmap>(Width, Height, Monochrome);
    std::copy(Pixels->begin(), Pixels->end(), bitmap->View().Pixels);
    HGDIOBJ handle = AddGdiObject(std::move(bitmap));
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, handle);
    // A colour source drawn on a monochrome target is compared with this background, so the replay
    // needs the recorded colour and not the default of a new DC.
    SetBkColor(memory, SourceBk);
    Draw(target, memory, SourceX, SourceY);
    // The bitmap is taken out of the DC before either is deleted, as GDI requires.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(handle);
}

std::function<void(HDC)> SnapshotSourceReplay(const BlitSource& source, const TRect& sourceRect,
                                              COLORREF sourceBk, const TPoint& sourceCorner,
                                              std::function<void(HDC, HDC, int, int)> draw)
{
    TRect inside;
    const TRect bounds{0, 0, source.View.Width, source.View.Height};
    // No part of the rectangle lies inside the source, so the replay does nothing; CombinePixels
    // draws nothing in that case either.
    if (!IntersectRect(inside, sourceRect, bounds))
        return [](HDC) {};
    auto pixels = std::make_shared<std::vector<std::uint32_t>>();
    for (int row = inside.Top; row < inside.Bottom; ++row)
        pixels->insert(pixels->end(), source.View.Row(row) + inside.Left,
                       source.View.Row(row) + inside.Right);
    // SourceX is the old corner seen from the copy: corner 20 with inside.Left 20 gives 0, and
    // corner -3 cut off at 0 gives -3, so a replay is clipped as the first call was. The struct is
    // returned itself, not wrapped in a lambda, because std::function::target finds it only by its
    // exact type.
    return SourceSnapshotReplay{.Pixels = std::move(pixels),
                                .Width = inside.Width(),
                                .Height = inside.Height(),
                                .SourceX = sourceCorner.X - inside.Left,
                                .SourceY = sourceCorner.Y - inside.Top,
                                .Monochrome = source.SourceKind == BlitSource::Kind::Monochrome,
                                .SourceBk = sourceBk,
                                .Draw = std::move(draw)};
}

namespace {

BOOL StretchBltCore(const char* name, HDC destHandle, int x, int y, int width, int height, HDC sourceHandle,
                    int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop)
{
    DeviceContext* dest = FindDC(destHandle);
    if (!dest) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    if (!AreBlitCoordinates({x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight})) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    // The source handle is looked up only when the ROP reads a source, so a pattern-only call may
    // pass any value for it.
    const bool usesSource = Rop3UsesSource(Rop3Code(rop));
    DeviceContext* source = usesSource ? FindDC(sourceHandle) : nullptr;
    if (usesSource && !source) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    const TRect destRect = SpanRect(dest->LogicalToDevice(TPoint{x, y}), width, height);
    const TPoint sourceCorner = source ? source->LogicalToDevice(TPoint{sourceX, sourceY}) : TPoint{};
    const TRect sourceRect = SpanRect(sourceCorner, sourceWidth, sourceHeight);
    // Negative extents on both sides cancel out: the picture would be reversed twice, so it is not
    // mirrored.
    const bool mirrorX = (width < 0) != (sourceWidth < 0);
    const bool mirrorY = (height < 0) != (sourceHeight < 0);

    std::unique_ptr<DrawScope> sourceScope;
    BlitSource blitSource;
    if (source) {
        // Opened before the recording step, because the snapshot copies its pixels from this view.
        sourceScope = OpenBlitSource(*source, blitSource);
        if (!sourceScope) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return FALSE;
        }
    }
    // The recorder gets logical coordinates, and the replay passes them through the target's own
    // mapping again. A device that only records is done after this; others go on to draw.
    if (RecordingDevice* recorder = dest->Recorder()) {
        RecordedCall call;
        call.Function = name;
        call.Points = {TPoint{x, y}, TPoint{sourceX, sourceY}};
        call.Rect = TRect{x, y, x + width, y + height};
        call.Values = {sourceWidth, sourceHeight, long(rop)};
        if (source)
            call.Replay = SnapshotSourceReplay(blitSource, sourceRect, source->State.BkColor, sourceCorner,
                                               [=](HDC target, HDC memory, int sx, int sy) {
                                                   // A recorded BitBlt is replayed by StretchBlt as
                                                   // well, which amounts to the same when the extents
                                                   // are equal.
                                                   StretchBlt(target, x, y, width, height, memory, sx, sy,
                                                              sourceWidth, sourceHeight, rop);
                                               });
        else
            call.Replay = [=](HDC target) { PatBlt(target, x, y, width, height, rop); };
        recorder->Add(std::move(call));
        if (dest->IsRecordingOnly())
            return TRUE;
    }
    if (!BlitPixels(*dest, destRect, mirrorX, mirrorY, source ? &blitSource : nullptr, sourceRect, rop)) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    // The same extents go to both sides, so a BitBlt is neither scaled nor mirrored.
    return StretchBltCore("BitBlt", dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    return StretchBltCore("StretchBlt", dest, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                          sourceHeight, rop);
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop)
{
    // Refused here because there is no source to offer. For the ROPs that remain, the null handle
    // passed below is not looked up.
    if (Rop3UsesSource(Rop3Code(rop))) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    return StretchBltCore("PatBlt", dest, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
             HBITMAP mask, int maskX, int maskY, DWORD rop)
{
    // The low 24 bits are the foreground ROP. The top byte is the background's code, moved down to
    // where a ROP keeps it: 0xAACC0020 gives fore 0x00CC0020 (SRCCOPY) and back 0x00AA0020.
    const DWORD fore = rop & 0x00FFFFFFu;
    const DWORD back = ((rop >> 8) & 0x00FF0000u) | (rop & 0xFFFFu);
    if (!mask)
        return BitBlt(dest, x, y, width, height, source, sourceX, sourceY, fore);
    BitmapObject* maskBitmap = FindBitmap(mask);
    DeviceContext* destDC = FindDC(dest);
    if (!maskBitmap || !destDC) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    // Negative extents are refused, so the rectangles below can be built by plain addition instead
    // of SpanRect.
    if (!maskBitmap->IsMonochrome() || width < 0 || height < 0 ||
        !AreBlitCoordinates({x, y, width, height, sourceX, sourceY, maskX, maskY})) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    // Either ROP may read the source; it is opened once and the view serves both passes.
    const bool usesSource = Rop3UsesSource(Rop3Code(fore)) || Rop3UsesSource(Rop3Code(back));
    DeviceContext* sourceDC = usesSource ? FindDC(source) : nullptr;
    if (usesSource && !sourceDC) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    BlitSource blitSource;
    std::unique_ptr<DrawScope> sourceScope;
    if (sourceDC && !(sourceScope = OpenBlitSource(*sourceDC, blitSource))) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    }
    const TPoint sourceCorner = sourceDC ? sourceDC->LogicalToDevice(TPoint{sourceX, sourceY}) : TPoint{};
    const TRect sourceRect{sourceCorner.X, sourceCorner.Y, sourceCorner.X + width, sourceCorner.Y + height};
    if (RecordingDevice* recorder = destDC->Recorder()) {
        RecordedCall call;
        call.Function = "MaskBlt";
        call.Points = {TPoint{x, y}, TPoint{sourceX, sourceY}, TPoint{maskX, maskY}};
        call.Rect = TRect{x, y, x + width, y + height};
        call.Values = {long(rop)};
        // The mask is copied now, like the source, so the replay draws what was there.
        auto maskCopy = std::make_shared<DeviceBitmap>(maskBitmap->Width(), maskBitmap->Height(), true);
        {
            BitmapDrawScope scope(*maskBitmap);
            for (int row = 0; row < maskBitmap->Height(); ++row)
                std::copy(scope.View().Row(row), scope.View().Row(row) + maskBitmap->Width(),
                          maskCopy->View().Row(row));
        }
        // MaskBlt takes a handle, so a mask bitmap is made and deleted again within one replay.
        // The captured shared pointer keeps the copied mask alive as long as the recorded call.
        auto replayWith = [=](HDC target, HDC memory, int sx, int sy) {
            HBITMAP maskHandle = CreateBitmap(maskCopy->Width(), maskCopy->Height(), 1, 1, nullptr);
            auto* replayMask = FindGdiObjectOf<DeviceBitmap>(maskHandle);
            std::copy(maskCopy->View().Pixels,
                      maskCopy->View().Pixels + std::size_t(maskCopy->Width()) * maskCopy->Height(),
                      replayMask->View().Pixels);
            MaskBlt(target, x, y, width, height, memory, sx, sy, maskHandle, maskX, maskY, rop);
            DeleteObject(maskHandle);
        };
        if (sourceDC)
            call.Replay = SnapshotSourceReplay(blitSource, sourceRect, sourceDC->State.BkColor, sourceCorner,
                                               replayWith);
        else
            call.Replay = [=](HDC target) { replayWith(target, nullptr, 0, 0); };
        recorder->Add(std::move(call));
        if (destDC->IsRecordingOnly())
            return TRUE;
    }
    const TPoint corner = destDC->LogicalToDevice(TPoint{x, y});
    const TRect destRect{corner.X, corner.Y, corner.X + width, corner.Y + height};
    const BlitSource* sourcePointer = sourceDC ? &blitSource : nullptr;
    // Each ROP is drawn in turn; the pixels of the first (background) pass are kept aside and put
    // back where the mask is black once the foreground pass is done.
    std::vector<std::uint32_t> original, backPixels;
    auto capture = [&](std::vector<std::uint32_t>& into) {
        DrawScope scope(*destDC);
        into.clear();
        // Positions outside the surface are stored as 0 just to keep the row-by-row index regular;
        // restore skips them.
        for (int row = destRect.Top; row < destRect.Bottom; ++row)
            for (int column = destRect.Left; column < destRect.Right; ++column)
                into.push_back(scope.View().Contains(column, row) ? scope.View().At(column, row) : 0);
    };
    auto restore = [&](const std::vector<std::uint32_t>& from, bool whereBlack) {
        BitmapDrawScope maskScope(*maskBitmap);
        DrawScope scope(*destDC);
        const PixelView& maskView = maskScope.View();
        for (int row = destRect.Top; row < destRect.Bottom; ++row)
            for (int column = destRect.Left; column < destRect.Right; ++column) {
                if (!scope.View().Contains(column, row))
                    continue;
                // The mask pixel for this destination pixel: with maskX 2 and destRect.Left 10,
                // column 13 reads mask column 5. Positions outside the mask count as black, so the
                // background result shows there.
                const int mx = maskX + column - destRect.Left, my = maskY + row - destRect.Top;
                const bool white = maskView.Contains(mx, my) && maskView.At(mx, my) == kMonoWhite;
                if (!whereBlack || !white)
                    scope.View().At(column, row) =
                        from[std::size_t(row - destRect.Top) * destRect.Width() + (column - destRect.Left)];
            }
        scope.MarkChanged();
    };
    if (destRect.Width() == 0 || destRect.Height() == 0 || !destDC->Target())
        return TRUE;
    // The order matters. Both passes must start from the original pixels, since a ROP may read the
    // destination and the source may be the same bitmap. The first restore therefore puts
    // everything back, while the second lays the background result over the foreground where the
    // mask is not white.
    capture(original);
    BlitPixels(*destDC, destRect, false, false, sourcePointer, sourceRect, back);
    capture(backPixels);
    restore(original, /*whereBlack=*/false);
    BlitPixels(*destDC, destRect, false, false, sourcePointer, sourceRect, fore);
    restore(backPixels, /*whereBlack=*/true);
    return TRUE;
}
