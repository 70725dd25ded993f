/*
 * Picks a text colour by measured contrast: channels give a relative luminance, two luminances
 * give a ratio, and the ratio decides between the window text colour, white and black. The form's
 * labels share one colour, worked out once from the background.
 */
#include "app/readable_text.h"

#include "platform/forms/std_label.h"
#include "platform/forms/win_control.h"

#include <algorithm>
#include <cmath>

namespace
{
double ChannelLuminance(int byte)
{
    const double value = byte / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    return 0.2126 * ChannelLuminance(GetRValue(rgb)) + 0.7152 * ChannelLuminance(GetGValue(rgb)) +
           0.0722 * ChannelLuminance(GetBValue(rgb));
}
} // namespace

double ContrastRatio(TColor first, TColor second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The 0.05 keeps the divisor above zero: black and white give 1.05 / 0.05 = 21, equal colours
    // 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor ReadableTextColor(TColor background)
{
    if (ContrastRatio(clWindowText, background) >= kReadableContrast)
        return clWindowText;
    // Black can win too: on grey 128, white reaches about 3.9 and black 5.3. A tie goes to white.
    return ContrastRatio(clWhite, background) >= ContrastRatio(clBlack, background) ? clWhite : clBlack;
}

void MakeLabelsReadable(TWinControl* form, TColor background)
{
    const TColor text = ReadableTextColor(background);
    for (Integer i = 0; i < form->ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(form->Controls(i)))
            label->GetFont()->SetColor(text);
}
