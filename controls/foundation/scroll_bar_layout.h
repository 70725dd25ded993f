#pragma once

#include "controls/foundation/painter.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"

// What the part rectangles are computed from.
struct ScrollBarMetrics
{
    TScrollBarKind Kind = sbHorizontal;
    TSize ClientSize;
    Integer ArrowLength = 0;   // SM_CYHSCROLL or SM_CXVSCROLL
    Integer PlainThumb = 0;    // SM_CXHTHUMB or SM_CYVTHUMB, the thumb without a page size
    Integer MinThumbLength = 8;
    bool Enabled = true;
};

struct ScrollBarRange
{
    Integer Min = 0;
    Integer Max = 100;
    Integer PageSize = 0;
    Integer Position = 0;
};

// The five part rectangles of a scroll bar in client coordinates (empty when absent), and the
// arithmetic between the thumb and the position. Every division is guarded: a range of one
// value, a page as large as the range, and a thumb that fills its track all stay well defined.
class ScrollBarLayout
{
public:
    void CalcArrowRects(const ScrollBarMetrics& metrics, const ScrollBarRange& range);
    void CalcThumbRect(const ScrollBarMetrics& metrics, const ScrollBarRange& range);
    void CalcPageRects();
    // The position the thumb's place stands for.
    Integer PositionFromThumb(const ScrollBarRange& range) const;
    // Puts the thumb at origin moved by offset along the axis, kept within the track.
    void MoveThumb(const TPoint& origin, Integer offset);
    TcxScrollBarPart PartAt(const TPoint& point) const;

    const TRect& Rect(TcxScrollBarPart part) const { return FRects[part]; }
    bool HasThumb() const { return !IsRectEmpty(FRects[sbpThumbnail]); }
    Integer TrackStart() const;
    Integer TrackEnd() const;
    Integer ThumbLength() const;
    bool IsHorizontal() const { return FHorizontal; }

private:
    Integer AxisStart(const TRect& r) const { return FHorizontal ? r.Left : r.Top; }
    Integer AxisEnd(const TRect& r) const { return FHorizontal ? r.Right : r.Bottom; }
    // A rectangle across the whole bar from start to end along the axis.
    TRect Span(Integer start, Integer end) const;

    TRect FRects[6];
    TSize FClientSize;
    bool FHorizontal = true;
};
