#pragma once

#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <string>
#include <vector>

// The program's own artwork, drawn in code: its icon, and the large pictures of the pickers'
// "Выбрать" and "Отмена" buttons. Pixels are top-down premultiplied 0xAARRGGBB; the same call
// always gives the same pixels, so the checked-in PNGs can be compared byte for byte.

// The sizes the icon is made in (resources/app/icons/ormilan-<size>.png).
const std::vector<int>& AppIconSizes();
GdiplusPixels DrawAppIcon(int size);

enum class PickerGlyph
{
    Choose,
    Cancel
};
// 32 x 32 pictures, stored as resources/app/RCDATA/PICKER_CHOOSE.png and PICKER_CANCEL.png.
GdiplusPixels DrawPickerGlyph(PickerGlyph glyph);
const char* PickerGlyphResourceName(PickerGlyph glyph);
