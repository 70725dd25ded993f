#pragma once

#include "platform/rtl/numbers.h"

#include <cmath>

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
