#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/types.h"

class TCanvas;

// The pictures of the layer manager's image list, 16 x 16 each, drawn on the mask colour so that
// only the picture itself shows on a button or in a grid cell.
inline constexpr TColor kLayerImageMaskColor = clFuchsia;
inline constexpr Integer kLayerImageSize = 16;
inline constexpr Integer kLayerImageCount = 24;

// Draws picture index of the list (0 .. kLayerImageCount - 1) over the whole canvas; the places
// the dialog never shows stay empty.
void DrawLayerDialogImage(TCanvas* canvas, Integer index);
