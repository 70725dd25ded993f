#pragma once

#include "platform/rtl/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Nearest integer, halves to even, as Round answers, for the geometry drawn for every object of
// every page: values of drawing range take a few integer steps instead of extended-precision
// library calls; anything else (huge, infinite, not a number) goes through Round and its errors.
inline Integer RoundToInt(double value)
{
    constexpr double kFastRange = 1e9;
    if (!(std::fabs(value) < kFastRange))
        return Integer(Round(value));
    auto whole = static_cast<long long>(value);  // towards zero
    const double fraction = value - static_cast<double>(whole);  // exact in this range
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1)))
        ++whole;
    else if (fraction < -0.5 || (fraction == -0.5 && (whole & 1)))
        --whole;
    return Integer(whole);
}

// A sum or product of page positions worked out in 64 bits, brought back into the range page
// building keeps its positions in (half of Integer's, so that one more coordinate added to it
// still fits).
inline Integer ClampToPageRange(Int64 value)
{
    constexpr Int64 kLimit = std::numeric_limits<Integer>::max() / 2;
    return Integer(std::clamp<Int64>(value, -kLimit, kLimit));
}
