#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <memory>

// Combine operations of TcxRegion and TcxCanvas::SetClipRegion, in their stored order.
enum TcxRegionOperation : unsigned char
{
    roSet,        // replace
    roAdd,        // union
    roSubtract,   // this minus the other
    roIntersect
};

// Owns one GDI region handle and deletes it when destroyed.
class TcxRegion
{
public:
    explicit TcxRegion(HRGN handle);                 // takes ownership
    explicit TcxRegion(const TRect& r);
    TcxRegion(int left, int top, int right, int bottom);
    TcxRegion();                                      // the empty region
    ~TcxRegion();
    TcxRegion(const TcxRegion&) = delete;
    TcxRegion& operator=(const TcxRegion&) = delete;

    HRGN GetHandle() const { return FHandle; }
    bool IsEmpty() const;
    void Combine(const TcxRegion& region, TcxRegionOperation operation);
    // The same, consuming region (the destroy-after-combining form).
    void Combine(std::unique_ptr<TcxRegion> region, TcxRegionOperation operation) { Combine(*region, operation); }
    void OffsetBy(int dx, int dy);
    bool PtInRegion(const TPoint& p) const { return PtInRegionXY(p.X, p.Y); }
    bool PtInRegionXY(int x, int y) const;

private:
    HRGN FHandle = nullptr;
};
