// The rectangles, colours and segments of a progress bar, apart from any drawing.
#include "controls/editors/specialised/progress_bar_geometry.h"

#include <algorithm>
#include <cmath>

// Kept within the bar: a position far beyond the range (or a range of no width) would otherwise
// make a bar millions of pixels long, whose segments take minutes to paint.
int ProgressBarLength(double value, double min, double max, int size)
{
    const double length = (value - min) * size / std::max(max - min, 1.0);
    if (!(length > 0))
        return 0;
    return int(std::lround(std::min(length, double(std::max(size, 0)))));
}

TcxProgressBarGeometry CalculateProgressBarGeometry(const TcxProgressBarGeometryInput& in)
{
    TcxProgressBarGeometry out;
    const TRect& c = in.Content;
    const int size = in.Vertical ? c.Bottom - c.Top : c.Right - c.Left;
    const auto length = [&](double v) { return ProgressBarLength(v, in.Min, in.Max, size); };

    out.ProgressRect = c;
    if (in.Vertical)
        out.ProgressRect.Top = c.Bottom - length(in.Position);
    else
        out.ProgressRect.Right = c.Left + length(in.Position);

    out.OverloadVisible = in.ShowOverload && in.Position >= in.OverloadValue;
    if (out.OverloadVisible) {
        out.OverloadRect = out.ProgressRect;
        if (in.Vertical) {
            out.OverloadRect.Bottom = std::max(c.Bottom - length(in.OverloadValue), c.Top);
            out.ProgressRect.Top = out.OverloadRect.Bottom;
        } else {
            out.OverloadRect.Left = c.Left + length(in.OverloadValue);
            out.OverloadRect.Right = std::min(out.OverloadRect.Right, c.Right);
            out.ProgressRect.Right = out.OverloadRect.Left;
        }
    }

    out.PeakVisible = in.ShowPeak;
    if (out.PeakVisible) {
        out.PeakRect = c;
        // A peak mark wider than the bar (a stored size may be anything) covers the bar, no more.
        const int peakSize = std::clamp(in.PeakSize, 0, std::max(size, 0));
        if (in.Vertical) {
            int bottom = c.Bottom - length(in.Peak);
            if (bottom - peakSize < c.Top)
                bottom = c.Top + peakSize;
            out.PeakRect.Bottom = bottom;
            out.PeakRect.Top = bottom - peakSize;
        } else {
            int left = c.Left + length(in.Peak);
            if (left + peakSize > c.Right)
                left = c.Right - peakSize;
            out.PeakRect.Left = left;
            out.PeakRect.Right = left + peakSize;
        }
    }
    return out;
}

TColor ProgressBarGradientColor(TColor begin, TColor end, int distance, int length)
{
    const unsigned b = unsigned(ColorToRGB(begin));
    const unsigned e = unsigned(ColorToRGB(end));
    const auto channel = [&](int shift) {
        const int cb = int((b >> shift) & 0xFF);
        const int ce = int((e >> shift) & 0xFF);
        const double v = length > 0 ? double(distance) * (ce - cb) / length + cb : cb;
        return unsigned(std::clamp(int(std::lround(v)), 0, 255)) << shift;
    };
    return TColor(channel(0) | channel(8) | channel(16));
}

int ProgressBarPercent(double position, double min, double max)
{
    const double share = (position - min) / std::max(max - min, 1.0) * 100;
    return std::clamp(int(std::lround(share)), 0, 100);
}

std::vector<TcxProgressBarSegment> ProgressBarSegments(int filledLength, int barLength, int thickness, bool full)
{
    std::vector<TcxProgressBarSegment> segments;
    thickness = std::max(thickness, 1);
    int from = 0;
    for (; from < filledLength; from += thickness + 2)
        segments.push_back({from, std::min(from + thickness, filledLength)});
    // A full bar ends flush with the bar: the gap after the last LED is filled as well.
    if (full && !segments.empty())
        segments.back().To = std::max(segments.back().To, barLength);
    return segments;
}

int ProgressBarLedThickness(int breadth)
{
    return std::max(1, int(std::lround(breadth * 2.0 / 3.0)));
}
