#pragma once

#include "app/readable_text.h"
#include "platform/forms/control.h"
#include "platform/user/test_driver.h"

#include <algorithm>
#include <map>

// The contrast of a control's text as the screen shows it: the most common pixel of its area is
// the background, the pixel that stands out most from it is the text. Measured from the pixels,
// so what the user reads is judged, not the colours the code chose.
namespace text_contrast
{
inline double OnScreen(TControl* control)
{
    const TPoint origin = control->ClientToScreen(TPoint{0, 0});
    std::map<COLORREF, int> counts;
    for (int y = 0; y < control->GetHeight(); ++y)
        for (int x = 0; x < control->GetWidth(); ++x)
            ++counts[test_driver::ReadPixel({origin.X + x, origin.Y + y})];
    if (counts.empty())
        return 0;
    const COLORREF background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 1;
    for (const auto& [pixel, count] : counts)
        best = std::max(best, ContrastRatio(TColor(pixel), TColor(background)));
    return best;
}
} // namespace text_contrast
