#pragma once

#include "controls/foundation/office2003_colors.h"

#include <memory>

// The Office 2003 glyphs, drawn in code: the sub-menu expand chevrons (grey, tinted with the
// scheme's colours after they are made) and the plus and minus expand buttons.
std::unique_ptr<TBitmap> CreateOffice11GlyphBitmap(TOffice11Glyph glyph);
