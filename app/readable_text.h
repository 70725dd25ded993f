#pragma once

#include "platform/forms/colors.h"

class TWinControl;

// The contrast text needs against its background to be read comfortably.
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours (1 to 21) from their relative luminance, system colours by
// their current value.
double ContrastRatio(TColor first, TColor second);
// The window text colour when it reads on background, else white (the dark schemes' panels).
TColor ReadableTextColor(TColor background);
// Gives the labels placed straight on the form the text colour that reads on background: the
// dialogs take the colour scheme's panel colour, dark in the Black scheme.
void MakeLabelsReadable(TWinControl* form, TColor background);
