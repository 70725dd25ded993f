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

// The drawable area's complexity worked out from rectangles, without building the area: every
// one-rectangle part (the target, the clip, the visible region) narrows a frame, and at most one
// part of several rectangles may lie inside that frame. Answers false when that does not hold.
bool ComplexityFromRects(DeviceContext& dc, int& complexity)
{
    DrawingTarget* target = dc.GetKind() == DeviceContext::Kind::Recording ? nullptr : dc.Target();
    if (!target)
        return false;
    TRect frame{0, 0, target->Width(), target->Height()};
    const Region* parts[] = {dc.State.Clip ? &*dc.State.Clip : nullptr, target->VisibleRegion()};
    const Region* several = nullptr;
    for (const Region* part : parts) {
        if (!part)
            continue;
        if (part->Rects().size() > 1) {
            if (several)
                return false;
            several = part;
        } else if (part->IsEmpty() || !IntersectRect(frame, frame, part->Rects().front())) {
            complexity = NULLREGION;
            return true;
        }
    }
    if (IsRectEmpty(frame)) {
        complexity = NULLREGION;
        return true;
    }
    if (!several) {
        complexity = SIMPLEREGION;
        return true;
    }
    TRect inside;
    const TRect box = several->Bounds();
    if (!IntersectRect(inside, box, frame) || !EqualRect(inside, box))
        return false;
    complexity = COMPLEXREGION;
    return true;
}

int Complexity(DeviceContext& dc)
{
    int complexity = NULLREGION;
    if (ComplexityFromRects(dc, complexity))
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
    return CombineClip(*dc, Region(NormalisedDeviceRect(*dc, left, top, right, bottom)), RGN_AND);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return ERROR_REGION;
    return CombineClip(*dc, Region(NormalisedDeviceRect(*dc, left, top, right, bottom)), RGN_DIFF);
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
    dc->SavedClips.push_back(dc->State.Clip);
    return int(dc->SavedClips.size());
}

BOOL RestoreClip(HDC handle)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || dc->SavedClips.empty())
        return FALSE;
    // Moved back, not copied: the saved clip is not needed again.
    dc->State.Clip = std::move(dc->SavedClips.back());
    dc->SavedClips.pop_back();
    return TRUE;
}

int GetClipBox(HDC handle, TRect* rect)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !rect)
        return ERROR_REGION;
    const Region area = DrawableArea(*dc);
    const TRect box = area.Bounds();
    const TPoint a = dc->DeviceToLogical(box.TopLeft());
    const TPoint b = dc->DeviceToLogical(box.BottomRight());
    *rect = {a.X, a.Y, b.X, b.Y};
    return area.Complexity();
}

BOOL RectVisible(HDC handle, const TRect* rect)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc || !rect)
        return FALSE;
    const TRect r = NormalisedDeviceRect(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    return DrawableArea(*dc).Intersects(r) ? TRUE : FALSE;
}

BOOL PtVisible(HDC handle, int x, int y)
{
    DeviceContext* dc = FindDCOrFail(handle);
    if (!dc)
        return FALSE;
    return DrawableArea(*dc).Contains(dc->LogicalToDevice(TPoint{x, y})) ? TRUE : FALSE;
}
