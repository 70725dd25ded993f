#pragma once

#include "controls/navbar/navbar_styles.h"

class TdxCustomNavBar;

// Small steps the views' default styles are made of.
void SetBothBackColors(TdxBaseNavBarStyle* style, TColor color);
// The style takes every value of the bar's default style of that index.
void CopyDefaultStyle(TdxCustomNavBar* bar, Integer index, TdxBaseNavBarStyle* style);
void AddFontStyle(TdxBaseNavBarStyle* style, TFontStyle fontStyle);
