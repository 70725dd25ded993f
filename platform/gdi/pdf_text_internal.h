#pragma once

#include "platform/gdi/device_context.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

class RealizedFont;
struct FT_FaceRec_;
struct FT_LibraryRec_;

// A face resolved once per PDF device for a family and style: the file Cairo draws from and
// FreeType's view of it for the glyph indices.
struct PdfFont
{
    cairo_font_face_t* Face = nullptr;
    FT_FaceRec_* Outline = nullptr;
};

class PdfFontCache
{
public:
    PdfFontCache() = default;
    ~PdfFontCache();
    PdfFontCache(const PdfFontCache&) = delete;
    PdfFontCache& operator=(const PdfFontCache&) = delete;

    // nullptr when no face file can be found for the font nor for the fallback families.
    const PdfFont* Resolve(const RealizedFont& realized);

private:
    FT_LibraryRec_* FFreeType = nullptr;
    std::map<std::string, PdfFont> FFonts;
};

// A band beside the glyphs (the background cells, an underline), in the text's own axes from the
// rounded origin: along the baseline and down from it, turned with the escapement.
struct PdfTextBand
{
    int Along0 = 0, Along1 = 0;
    int Across0 = 0, Across1 = 0;
    COLORREF Color = 0;
};

// One line of text kept for the page, in device pixels of the printable area.
struct PdfTextLine
{
    const PdfFont* Font = nullptr;
    double Em = 0;
    double Angle = 0;
    double X = 0;
    double Y = 0;
    COLORREF Color = 0;
    std::vector<char32_t> CodePoints;
    std::vector<double> Pens;        // each character's distance from the origin along the baseline
    std::vector<TRect> Clip;         // empty: no clip beyond the page
    bool IsClipped = false;
    // Painted only where the page has no pixels of its own: the pixel path paints them otherwise.
    std::optional<TRect> Opaque;     // ETO_OPAQUE, in the background colour
    COLORREF OpaqueColor = 0;
    std::vector<PdfTextBand> Behind; // under the glyphs
    std::vector<PdfTextBand> Above;  // over the glyphs: underline, strike-out, prefix
};

// The line a run becomes on a page of the given printable size; nothing when no part of it can
// show or no face is found.
std::optional<PdfTextLine> MakePdfTextLine(const TextRun& run, PdfFontCache& fonts, const TRect& page);

// Paints the glyphs as real text; with decorations, also the background, the opaque rectangle
// and the lines the pixel path would have painted.
void PaintPdfTextLine(cairo_t* cr, const PdfTextLine& line, bool withDecorations);
