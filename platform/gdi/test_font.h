#pragma once

#include "platform/gdi/glyph_cache.h"

#include <memory>

// The built-in test font. Its metrics follow from the height alone, so tests can write exact
// layout tables:
//   em       = |lfHeight|, or 16 when lfHeight is 0
//   tmHeight = em (no internal leading), tmAscent = em - em / 4, tmDescent = em / 4
//   tmExternalLeading = em / 8
//   every code advances (em + 1) / 2 pixels (tmAveCharWidth = tmMaxCharWidth)
// A glyph is a solid block, from the baseline up to ascent - 1 rows above it, one column narrower
// than the advance (the full advance when bold); the blank (32) and the no-break blank (160) are
// empty. Underline is one row at baseline + 1; strike-out one row at baseline - ascent / 3; both
// (em / 16, at least 1) rows thick. Italic draws as upright.
std::unique_ptr<RealizedFont> CreateTestFont(const LOGFONT& logFont);
