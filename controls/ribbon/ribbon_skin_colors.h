#pragma once

#include "platform/forms/colors.h"

// The colour schemes of the ribbon skins. Part colours answer clDefault for an ID the scheme does
// not know (and for a state that ID has no colour in, for IDs 9, 10, 12 and 425); text colours
// answer black for an index the scheme does not know.
enum class TdxRibbonColorScheme
{
    Blue,
    Black,
    Silver,
};

// What every skin answers when its scheme has no colour of its own.
TColor BaseRibbonPartColor(int colorId, int state, TColor itemTextColor);
TColor RibbonSchemePartColor(TdxRibbonColorScheme scheme, int colorId, int state);
TColor RibbonSchemeTextColor(TdxRibbonColorScheme scheme, int index);
// The two-pixel line under the ribbon: dark over light.
void RibbonBottomLineColors(TdxRibbonColorScheme scheme, TColor& dark, TColor& light);
