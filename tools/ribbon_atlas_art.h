#pragma once

#include "controls/ribbon/ribbon_skin_colors.h"
#include "controls/ribbon/ribbon_skin_parts.h"
#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The artwork of the ribbon skins' atlases, drawn from the skins' own part table: soft vertical
// gradients in the scheme's colours with a brighter upper band, one-pixel outlines with a light
// inner edge, corners rounded by alpha; amber for hot, deeper orange for pressed and checked.

struct TdxRibbonAtlasFile
{
    const char* Name;  // the resource name, and the file name without ".png"
    TdxRibbonAtlas Atlas;
    TdxRibbonColorScheme Scheme;
};

// Parts cut from inside another part's picture (the caption's sides and middle, the top band): the
// picture is that part's, and they are drawn at their own width.
bool RibbonPartLiesInsideAnother(std::string_view element);

// Parts whose middles are pictures, not bands, so they are not made uniform for stretching: the
// caption glyphs, drawn at their own size, and the menu's check frame with its tick.
bool RibbonPartIsGlyph(std::string_view element);

// The seven atlases the skins load.
const std::vector<TdxRibbonAtlasFile>& RibbonAtlasFiles();
// Premultiplied 0xAARRGGBB pixels, top-down.
GdiplusPixels DrawRibbonAtlas(TdxRibbonAtlas atlas, TdxRibbonColorScheme scheme);
// The atlas as PNG bytes (RGBA); empty when encoding failed.
std::vector<std::uint8_t> RibbonAtlasPng(TdxRibbonAtlas atlas, TdxRibbonColorScheme scheme);
