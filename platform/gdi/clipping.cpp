#include "platform/gdi/clipping.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"

#include <algorithm>

namespace
{

// What "no clip" stands for when a clip must be combined: the whole target, or for a recording DC
// every coordinate we can keep.
Region WholeArea(DeviceContext& dc)
{
    return dc.GetKind() == DeviceContext::Kind::Recording ? Region(kRegionLimit) : Region(dc.TargetBounds());
}

// The area drawing may reach: the clip within the target.
Region DrawableArea(DeviceContext& dc)
{
    if (!dc.State.Clip && dc.GetKind() == DeviceContext::Kind::Recording)
        return WholeArea(dc);
    if (dc.GetKind() == DeviceContext::Kind::Recording)
        return *dc.State.Clip;
    return dc.DrawableRegion();
}

// The drawable area's complexity and box worked out from rectangles, without building the area:
// every one-rectangle part (the target, the clip, the visible region) narrows a frame, and at most
// one part of several rectangles may lie inside that frame. Answers false when that does not hold.
// The box is empty for NULLREGION. When a part of several rectangles is kept, *several points to it
// (the drawable area is that part), else it is nullptr and the area is the box.
bool DrawableFromRects(DeviceContext& dc, int& complexity, TRect& box, const Region** several = nullptr)
{
    DrawingTarget* target = dc.GetKind() == DeviceContext::Kind::Recording ? nullptr : dc.Target();
    if (!target)
        return false;
    if (several)
        *several = nullptr;
    TRect frame{0, 0, target->Width(), target->Height()};
    const Region* parts[] = {dc.State.Clip ? &*dc.State.Clip : nullptr, target->VisibleRegion()};
    const Region* complexPart = nullptr;
    for (const Region* part : parts) {
        if (!part)
            continue;
        if (part->Rects().size() > 1) {
            if (complexPart)
                return false;
            complexPart = part;
        } else if (part->IsEmpty() || !IntersectRect(frame, frame, part->Rects().front())) {
            frame = {};
            break;
        }
    }
    if (IsRectEmpty(frame)) {
        complexity = NULLREGION;
        box = {};
        return true;
    }
    if (!complexPart) {
        complexity = SIMPLEREGION;
        box = frame;
        return true;
    }
    TRect inside;
    const TRect partBox = complexPart->Bounds();
    if (!IntersectRect(inside, partBox, frame) || !EqualRect(inside, partBox))
        return false;
    complexity = COMPLEXREGION;
    box = partBox;
    if (several)
        *several = complexPart;
    return true;
}

int Complexity(DeviceContext& dc)
{
    int complexity = NULLREGION;
    TRect box;
    if (DrawableFromRects(dc, complexity, box))
        return complexity;
    return DrawableArea(dc).Complexity();
}

int CombineClip(DeviceContext& dc, const Region& region, int mode)
{
    // Narrowing "no clip" gives the region itself, not the region cut to today's target: a memory
    // DC may be clipped before its bitmap is selected.
    if (!dc.State.Clip && mode == RGN_AND) {
        dc.State.Clip = region;
        return Complexity(dc);
    }
    if (dc.State.Clip)
        dc.State.Clip = Region::Combine(*dc.State.Clip, region, mode);
    else
        dc.State.Clip = Region::Combine(WholeArea(dc), region, mode);
    return Complexity(dc);
}

// As CombineClip with a rectangle, for RGN_AND and RGN_DIFF, on the clip's own storage.
int CombineClipWithRect(DeviceContext& dc, const TRect& rect, int mode)
{
    if (!dc.State.Clip && mode == RGN_AND) {
        dc.State.Clip = Region(rect);
        return Complexity(dc);
    }
    if (!dc.State.Clip)
        dc.State.Clip = WholeArea(dc);
    dc.State.Clip->CombineInPlace(rect, mode);
    return Complexity(dc);
}

TRect NormalisedDeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    const TRect r = dc.LogicalToDeviceRect({left, top, right, bottom});
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

}  // namespace

int ExtSelectClipRgn(HDC handle, HRGN regionHandle, int mode)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return ERROR_REGION;
    if (!regionHandle) {
        // Only a copy of "nothing" is meaningful: it removes the clip.
        if (mode != RGN_COPY) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return ERROR_REGION;
        }
        dc->State.Clip.reset();
        return Complexity(*dc);
    }
    const RegionObject* region = FindRegion(regionHandle);
    if (!region) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return ERROR_REGION;
    }
    if (mode == RGN_COPY) {
        dc->State.Clip = region->Value;
        return Complexity(*dc);
    }
    return CombineClip(*dc, region->Value, mode);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return ERROR_REGION;
    return CombineClipWithRect(*dc, NormalisedDeviceRect(*dc, left, top, right, bottom), RGN_AND);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return ERROR_REGION;
    return CombineClipWithRect(*dc, NormalisedDeviceRect(*dc, left, top, right, bottom), RGN_DIFF);
}

int OffsetClipRgn(HDC handle, int dx, int dy)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return ERROR_REGION;
    if (dc->State.Clip)
        dc->State.Clip->Offset(dx, dy);
    return Complexity(*dc);
}

int GetClipRgn(HDC handle, HRGN regionHandle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    RegionObject* region = FindRegion(regionHandle);
    if (!dc || !region)
        return -1;
    if (!dc->State.Clip)
        return 0;
    region->Value = *dc->State.Clip;
    return 1;
}

int SaveClip(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return 0;
    if (dc->SavedClipDepth == dc->SavedClips.size())
        dc->SavedClips.emplace_back();
    DeviceContext::SavedClip& saved = dc->SavedClips[dc->SavedClipDepth++];
    saved.HasClip = dc->State.Clip.has_value();
    if (saved.HasClip)
        saved.Clip = *dc->State.Clip;  // a copy into a list that has held one before
    return int(dc->SavedClipDepth);
}

BOOL RestoreClip(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || dc->SavedClipDepth == 0)
        return FALSE;
    DeviceContext::SavedClip& saved = dc->SavedClips[--dc->SavedClipDepth];
    if (!saved.HasClip)
        dc->State.Clip.reset();
    else if (dc->State.Clip)
        std::swap(*dc->State.Clip, saved.Clip);  // the clip given up keeps its storage for a save
    else
        dc->State.Clip = std::move(saved.Clip);
    return TRUE;
}

int GetClipBox(HDC handle, TRect* rect)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !rect)
        return ERROR_REGION;
    int complexity = NULLREGION;
    TRect box;
    if (!DrawableFromRects(*dc, complexity, box)) {
        const Region area = DrawableArea(*dc);
        box = area.Bounds();
        complexity = area.Complexity();
    }
    const TPoint a = dc->DeviceToLogical(box.TopLeft());
    const TPoint b = dc->DeviceToLogical(box.BottomRight());
    *rect = {a.X, a.Y, b.X, b.Y};
    return complexity;
}

BOOL RectVisible(HDC handle, const TRect* rect)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !rect)
        return FALSE;
    const TRect r = NormalisedDeviceRect(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    int complexity = NULLREGION;
    TRect box;
    const Region* several = nullptr;
    if (DrawableFromRects(*dc, complexity, box, &several)) {
        if (several)
            return several->Intersects(r) ? TRUE : FALSE;
        // As Region::Intersects asks it of a region of one rectangle, an empty r included.
        const bool meets = box.Left < r.Right && box.Right > r.Left && box.Top < r.Bottom && box.Bottom > r.Top;
        return meets ? TRUE : FALSE;
    }
    return DrawableArea(*dc).Intersects(r) ? TRUE : FALSE;
}

BOOL PtVisible(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    return DrawableArea(*dc).Contains(dc->LogicalToDevice(TPoint{x, y})) ? TRUE : FALSE;
}
