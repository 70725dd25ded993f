/*
 * Turns a scroll bar's size, metrics and range into part rectangles, and turns the thumb's place
 * back into a position. The arrows are laid out first, because the track is read back from their
 * inner edges. The thumb is then placed in that track, and the page areas fill what is left on
 * either side. Hit testing and dragging use the same stored rectangles, so CalcArrowRects has to
 * run before the other methods give useful answers.
 */
#include "controls/foundation/scroll_bar_layout.h"

#include <algorithm>

namespace
{

// a * b / c for non-negative values, rounded half up. A range runs over 2^32 values, so the
// arithmetic between pixels and positions is done in 64 bits: a pixel count times a value count
// stays below 2^63.
Int64 ScaleRounded(Int64 a, Int64 b, Int64 c)
{
    // The divisor must be above zero, which the callers check first. For 10 * 200 / 101 the
    // quotient is 19 with remainder 81, and 162 >= 101 rounds it up to 20.
    const Int64 product = a * b;
    Int64 quotient = product / c;
    if ((product % c) * 2 >= c)
        ++quotient;
    return quotient;
}

}  // namespace

TRect ScrollBarLayout::Span(Integer start, Integer end) const
{
    return FHorizontal ? ::Rect(start, 0, end, FClientSize.cy) : ::Rect(0, start, FClientSize.cx, end);
}

Integer ScrollBarLayout::TrackStart() const
{
    return AxisEnd(FRects[sbpLineUp]);
}

Integer ScrollBarLayout::TrackEnd() const
{
    return AxisStart(FRects[sbpLineDown]);
}

Integer ScrollBarLayout::ThumbLength() const
{
    return AxisEnd(FRects[sbpThumbnail]) - AxisStart(FRects[sbpThumbnail]);
}

void ScrollBarLayout::CalcArrowRects(const ScrollBarMetrics& metrics, const ScrollBarRange& range)
{
    FHorizontal = metrics.Kind == sbHorizontal;
    FClientSize = metrics.ClientSize;
    const Integer barLength = FHorizontal ? FClientSize.cx : FClientSize.cy;
    // A bar too short for both arrows gives each one half: with length 25 and arrow 17, both get
    // 12 and one pixel of track remains.
    const Integer arrow = std::min(metrics.ArrowLength, barLength / 2);
    FRects[sbpLineUp] = Span(0, arrow);
    FRects[sbpLineDown] = Span(barLength - arrow, barLength);
    CalcThumbRect(metrics, range);
}

void ScrollBarLayout::CalcThumbRect(const ScrollBarMetrics& metrics, const ScrollBarRange& range)
{
    // Cleared first, so each early return below leaves a bar with arrows only.
    FRects[sbpThumbnail] = {};
    FRects[sbpPageUp] = {};
    FRects[sbpPageDown] = {};
    if (!metrics.Enabled)
        return;
    const Integer track = TrackEnd() - TrackStart();
    const Int64 span = Int64(range.Max) - range.Min;
    const Int64 fromMin = Int64(range.Position) - range.Min;
    Integer length = 0;
    Integer offset = 0;
    if (range.PageSize != 0) {
        // The length is the page's share of the track. For 0 to 100 with page 10 and track 200 it
        // is 20. The positions then run over 91 steps, so position 91 moves the thumb the full 180
        // pixels to the end.
        length = Integer(std::min<Int64>(track, ScaleRounded(range.PageSize, track, span + 1)));
        if (track < metrics.MinThumbLength || span == 0)
            return;
        length = std::max(length, metrics.MinThumbLength);
        // The positions the thumb can take; a page as large as the range leaves only the first.
        const Int64 steps = span - range.PageSize + 1;
        if (steps > 0)
            offset = Integer(ScaleRounded(track - length, std::min(fromMin, steps), steps));
    } else {
        length = metrics.PlainThumb;
        if (track < length)
            return;
        // Without a page size the last position is Max itself: position 25 of 0 to 100, with track
        // 200 and thumb 16, gives offset 46.
        if (track - length >= 1 && span != 0)
            offset = Integer(ScaleRounded(track - length, fromMin, span));
    }
    FRects[sbpThumbnail] = Span(TrackStart() + offset, TrackStart() + offset + length);
    CalcPageRects();
}

void ScrollBarLayout::CalcPageRects()
{
    FRects[sbpPageUp] = {};
    FRects[sbpPageDown] = {};
    if (!HasThumb())
        return;
    FRects[sbpPageUp] = Span(TrackStart(), AxisStart(FRects[sbpThumbnail]));
    FRects[sbpPageDown] = Span(AxisEnd(FRects[sbpThumbnail]), TrackEnd());
}

Integer ScrollBarLayout::PositionFromThumb(const ScrollBarRange& range) const
{
    // Mirrors the step count in CalcThumbRect, so the end of the track gives Max - PageSize + 1,
    // not Max.
    Int64 span = Int64(range.Max) - range.Min;
    if (range.PageSize > 0)
        span += 1 - range.PageSize;
    const Integer travel = TrackEnd() - TrackStart() - ThumbLength();
    if (travel <= 0)  // the thumb fills its track: it can stand only for the first position
        return range.Min;
    const Integer moved = std::clamp(AxisStart(FRects[sbpThumbnail]) - TrackStart(), 0, travel);
    return Integer(range.Min + ScaleRounded(span, moved, travel));
}

void ScrollBarLayout::MoveThumb(const TPoint& origin, Integer offset)
{
    const Integer length = ThumbLength();
    const Integer originAlongAxis = FHorizontal ? origin.X : origin.Y;
    // The upper limit is raised to TrackStart at least, since std::clamp needs its limits in
    // order.
    const Integer start = std::clamp(originAlongAxis + offset, TrackStart(), std::max(TrackStart(), TrackEnd() - length));
    FRects[sbpThumbnail] = Span(start, start + length);
    CalcPageRects();
}

TcxScrollBarPart ScrollBarLayout::PartAt(const TPoint& point) const
{
    if (!PtInRect(::Rect(0, 0, FClientSize.cx, FClientSize.cy), point))
        return sbpNone;
    for (TcxScrollBarPart part : {sbpLineUp, sbpLineDown})
        if (PtInRect(FRects[part], point))
            return part;
    // Without a thumb there are no page areas, so a point between the arrows belongs to no part.
    if (!HasThumb())
        return sbpNone;
    for (TcxScrollBarPart part : {sbpThumbnail, sbpPageUp, sbpPageDown})
        if (PtInRect(FRects[part], point))
            return part;
    return sbpNone;
}
