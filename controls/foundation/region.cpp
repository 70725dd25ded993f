/*
 * Keeps one GDI region handle for its whole life: the constructors take or create it, the
 * destructor deletes it, and the rest change or query it in place.
 */
#include "controls/foundation/region.h"

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"

TcxRegion::TcxRegion(HRGN handle) : FHandle(handle) {}

TcxRegion::TcxRegion(const TRect& r) : FHandle(CreateRectRgnIndirect(&r)) {}

TcxRegion::TcxRegion(int left, int top, int right, int bottom)
    : FHandle(CreateRectRgn(left, top, right, bottom))
{
}

TcxRegion::TcxRegion() : TcxRegion(0, 0, 0, 0) {}

TcxRegion::~TcxRegion()
{
    if (FHandle != nullptr)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

bool TcxRegion::IsEmpty() const
{
    TRect box;
    return GetRgnBox(FHandle, &box) == NULLREGION;
}

void TcxRegion::Combine(const TcxRegion& region, TcxRegionOperation operation)
{
    constexpr int kModes[] = {RGN_COPY, RGN_OR, RGN_DIFF, RGN_AND};
    // RGN_COPY takes its first source and ignores the second, so the other region must stand
    // first; the general call would copy this region onto itself.
    if (operation == roSet)
        CombineRgn(FHandle, region.FHandle, nullptr, RGN_COPY);
    else
        CombineRgn(FHandle, FHandle, region.FHandle, kModes[operation]);
}

void TcxRegion::OffsetBy(int dx, int dy) { OffsetRgn(FHandle, dx, dy); }

bool TcxRegion::PtInRegionXY(int x, int y) const { return ::PtInRegion(FHandle, x, y) != FALSE; }
