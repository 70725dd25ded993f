#pragma once

class TBitmap;

// The preview tool bar's pictures, drawn here pixel by pixel so that they stay crisp at 16 by 16.
enum class ToolbarGlyph
{
    Zoom,
    Open,
    Save,
    Print,
    PageSetup,
    Find,
    Help,
    Close,
    PageUp,
    PageDown
};

// Makes bitmap the glyph: one image, its background in the key colour (olive), which is also the
// colour of its bottom-left pixel, so a speed button keys it out.
void LoadToolbarGlyph(TBitmap& bitmap, ToolbarGlyph glyph);
