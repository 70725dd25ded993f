#pragma once

#include "platform/gdi/device_context.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>

class RealizedFont;
struct FT_FaceRec_;
struct FT_LibraryRec_;

// A character of a face as Cairo sets it: its glyph; its advance in ems, unhinted, by which
// Cairo judges whether the glyph needs a move of its own; and its width in the PDF's font, in
// whole thousandths of an em cut short, by which a reader moves on.
struct PdfGlyph
{
    unsigned Index = 0;
    double Advance = 0;
    double Width = 0;
    std::string Utf8; // the character it shows, for the PDF's text
    // The box of its ink from its origin, in ems, down the page positive.
    double InkLeft = 0, InkTop = 0, InkRight = 0, InkBottom = 0;
};

// A face resolved once per PDF device for a family and style: the file Cairo draws from,
// FreeType's view of it for the glyph indices, and the glyphs looked up so far.
struct PdfFont
{
    cairo_font_face_t* Face = nullptr;
    FT_FaceRec_* Outline = nullptr;
    cairo_scaled_font_t* Measure = nullptr; // the face at a large size, for the advances
    std::unordered_map<char32_t, PdfGlyph> Glyphs;
    // The glyphs of the 256 codes of CP1251 text and of a symbol font, looked up once.
    std::array<const PdfGlyph*, 256> TextCodes{};
    std::array<const PdfGlyph*, 256> SymbolCodes{};
};

class PdfFontCache
{
public:
    PdfFontCache() = default;
    ~PdfFontCache();
    PdfFontCache(const PdfFontCache&) = delete;
    PdfFontCache& operator=(const PdfFontCache&) = delete;

    // nullptr when no face file can be found for the font nor for the fallback families.
    PdfFont* Resolve(const RealizedFont& realized);
    static const PdfGlyph& Glyph(PdfFont& font, char32_t codePoint);
    // The glyph of a code of CP1251 text or, for a symbol font, of a symbol code.
    static const PdfGlyph& GlyphOfCode(PdfFont& font, unsigned char code, bool isSymbol)
    {
        const PdfGlyph* known = (isSymbol ? font.SymbolCodes : font.TextCodes)[code];
        return known ? *known : LookUpCode(font, code, isSymbol);
    }
    // A list for the glyphs of the line being made, kept to be reused.
    std::vector<const PdfGlyph*>& GlyphScratch() { return FGlyphScratch; }

private:
    static const PdfGlyph& LookUpCode(PdfFont& font, unsigned char code, bool isSymbol);
    PdfFont* Remember(const std::string& family, bool bold, bool italic, PdfFont* font);

    FT_LibraryRec_* FFreeType = nullptr;
    std::map<std::string, PdfFont> FFonts;
    std::vector<const PdfGlyph*> FGlyphScratch;
    // The font resolved last: the lines of a page mostly share it, and find it again without a key.
    std::string FLastFamily;
    bool FLastBold = false, FLastItalic = false;
    PdfFont* FLastFont = nullptr;
};

// A band beside the glyphs (the background cells, an underline), in the text's own axes from the
// rounded origin: along the baseline and down from it, turned with the escapement.
struct PdfTextBand
{
    int Along0 = 0, Along1 = 0;
    int Across0 = 0, Across1 = 0;
    COLORREF Color = 0;
};

// A box in device pixels; empty while Left > Right.
struct PdfInkBounds
{
    double Left = 0, Top = 0, Right = -1, Bottom = -1;
    bool IsEmpty() const { return Left > Right; }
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
    // Each character's glyph at its place on the page: along the baseline where the face's own
    // advances put it, while that is within kPdfPenTolerance of where the text engine measured
    // it. The text they show, one cluster a character.
    std::vector<cairo_glyph_t> Glyphs;
    std::string Utf8;
    std::vector<cairo_text_cluster_t> Clusters;
    // The same glyphs where a PDF reader shows them, for the raster twin; empty without one.
    std::vector<cairo_glyph_t> ReaderGlyphs;
    std::vector<TRect> Clip;         // empty: no clip beyond the page
    bool IsClipped = false;          // false too when all the line paints lies inside the clip
    // The box of all the line paints (glyphs where a reader may place them, bands, opaque box) in
    // device pixels; nothing where it is not judged (turned text, faces Cairo slants or emboldens).
    std::optional<PdfInkBounds> Ink;
    // Painted only where the page has no pixels of its own: the pixel path paints them otherwise.
    std::optional<TRect> Opaque;     // ETO_OPAQUE, in the background colour
    COLORREF OpaqueColor = 0;
    std::vector<PdfTextBand> Behind; // under the glyphs
    std::vector<PdfTextBand> Above;  // over the glyphs: underline, strike-out, prefix
};

// How far, in device pixels, a glyph may sit from where the text engine measured it so that the
// PDF can let the face's own advances place it: Cairo then writes no position beside the glyph.
// Justified text, letter spacing and the rounding of measured advances adding up beyond this
// bring the glyph back to its measured place.
inline constexpr double kPdfPenTolerance = 0.5;
// Beyond that, in ems: the PDF writes moves in whole thousandths of an em and Cairo leaves out
// moves under three of them, carrying them on to the next glyph.
inline constexpr double kPdfMoveRounding = 0.0025;

// Makes the line a run becomes on a page of the given printable size, with its reader's places
// when asked, in place of what the line held (whose lists it reuses: a page's lines are made again
// in the storage of the page before). False, and the line unusable, when no part of the run can
// show or no face is found.
bool MakePdfTextLine(const TextRun& run, PdfFontCache& fonts, const TRect& page, bool withReaderPlaces,
                     PdfTextLine& line);

// Paints the glyphs as real text and also the background, the opaque rectangle and the lines the
// pixel path would have painted; on the raster twin, whose pixels hold those already, only the
// glyphs, where a reader of the PDF shows them.
void PaintPdfTextLine(cairo_t* cr, const PdfTextLine& line, bool isTwin);

// The text of a PDF page, painted line by line as the page's calls come. Memo lines that end at
// their box's edge are clipped, and a page holds dozens of them; Cairo writes each text call's
// clip cut down to the call's own extents, so that every clipped line costs the PDF a restore,
// its clip, the colour and the text position again, and as much once more to leave it. Here a
// clip is kept while it cuts each next line exactly as that line's own clip would (or, for a line
// without one, not at all), made as wide as the line that opens it allows, so that the lines
// beside it in a row of boxes go under it too; and the glyphs of lines in one face, size and
// colour under one clip go to Cairo as one call, at the places each line gives them.
class PdfPageText
{
public:
    explicit PdfPageText(const TRect& page) : FPage(page) {}
    ~PdfPageText() = default;
    PdfPageText(const PdfPageText&) = delete;
    PdfPageText& operator=(const PdfPageText&) = delete;

    // Paints a line as PaintPdfTextLine does on the page.
    void Paint(cairo_t* cr, const PdfTextLine& line);
    // Paints what is held and leaves the clip kept: before anything but text is painted, and at
    // the page's end.
    void Release(cairo_t* cr);

private:
    bool CutsAsItsOwn(const PdfTextLine& line) const;
    TRect Widened(const PdfTextLine& line) const;
    bool JoinsHeldGlyphs(const PdfTextLine& line) const;
    void Hold(const PdfTextLine& line);
    void Append(const PdfTextLine& line);
    void ShowHeldGlyphs(cairo_t* cr);

    TRect FPage;
    std::optional<TRect> FKept;
    // The glyphs held for one call: the face, size and colour of the first line held, and its
    // lists joined with the others' once a second line comes (empty while it is held alone).
    const PdfTextLine* FHeldStyle = nullptr;
    std::vector<cairo_glyph_t> FGlyphs;
    std::string FUtf8;
    std::vector<cairo_text_cluster_t> FClusters;
};
