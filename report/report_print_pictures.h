#pragma once

class TCanvas;

// The print dialog's pictures, drawn in code.

// A printer of 18 by 16 pixels with its top left at (x, y): the picture before each printer name.
void DrawPrinterPicture(TCanvas& canvas, int x, int y);

// Copies as a user sees them come out of the printer, on the button-face colour: collated, two
// fanned sets of the sheets 1, 2 and 3 in a picture of 74 by 53 pixels from x 8; uncollated, the
// pairs 1 1, 2 2 and 3 3 side by side in a picture of 92 by 40 pixels from y 8.
inline constexpr int kCollatedPictureWidth = 74;
inline constexpr int kCollatedPictureHeight = 53;
inline constexpr int kUncollatedPictureWidth = 92;
inline constexpr int kUncollatedPictureHeight = 40;
void DrawCopiesPicture(TCanvas& canvas, int width, int height, bool collated);

class TBitmap;

// The glyph of the copies' step buttons: a black arrow of 7 by 4 pixels pointing up or down, on
// olive, the glyph's transparent colour, with a free row below it.
void DrawStepGlyph(TBitmap& glyph, bool up);
