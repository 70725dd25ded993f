#pragma once

#include "platform/forms/control_types.h"
#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"

#include <vector>

// What the bar's rectangles are computed from.
struct TcxProgressBarGeometryInput
{
    TRect Content;           // the area the filled part may take
    bool Vertical = false;   // vertical bars fill from the bottom
    double Min = 0;
    double Max = 100;
    double Position = 0;
    bool ShowOverload = false;
    double OverloadValue = 80;
    bool ShowPeak = false;
    double Peak = 0;
    int PeakSize = 2;
};

struct TcxProgressBarGeometry
{
    TRect ProgressRect; // the normal filled part
    TRect OverloadRect; // the part above the overload value
    TRect PeakRect;
    bool OverloadVisible = false;
    bool PeakVisible = false;
};

// The pixels a value takes along a bar of the given size: the value's share of the range, the
// range counted as at least 1.
int ProgressBarLength(double value, double min, double max, int size);

TcxProgressBarGeometry CalculateProgressBarGeometry(const TcxProgressBarGeometryInput& input);

// The colour at distance pixels of length along a gradient from begin to end, channel by channel
// (each in 0..255 whatever the distance).
TColor ProgressBarGradientColor(TColor begin, TColor end, int distance, int length);

// The percentage shown: the position's share of the range, rounded, capped at 100 and never below 0.
int ProgressBarPercent(double position, double min, double max);

// The segments of an LED bar along one axis: each thickness pixels long, one every thickness + 2
// pixels from the bar start; the last one cut at the filled end; a full bar's last segment reaches
// the bar's end. The pairs are [from, to) offsets along the bar.
struct TcxProgressBarSegment
{
    int From;
    int To;
};
std::vector<TcxProgressBarSegment> ProgressBarSegments(int filledLength, int barLength, int thickness, bool full);

// The LED thickness of a bar of the given breadth: two thirds of it, at least 1.
int ProgressBarLedThickness(int breadth);
