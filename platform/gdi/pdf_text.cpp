#include "platform/gdi/pdf_text_internal.h"

#include "platform/gdi/font_faces.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/pdf_cairo_internal.h"
#include "platform/gdi/wingdings.h"
#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace {

// Faces tried when the font that measured the text has no file (the fixed-metric test font).
constexpr const char* kFallbackFamilies[] = {"DejaVu Sans", "Liberation Sans"};
// The size advances are measured at, large enough that Cairo's fixed-point sums lose nothing.
constexpr double kMeasureEm = 1000.0;

cairo_scaled_font_t* UnhintedScaledFont(cairo_font_face_t* face)
{
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, kMeasureEm, kMeasureEm);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

void AddDecorations(const TextRun& run, int width, PdfTextLine& line)
{
    const RealizedFont& font = *run.Font;
    const TEXTMETRIC& metrics = font.Metrics();
    if (run.Opaque) {
        line.Opaque = *run.Opaque;
        line.OpaqueColor = run.BkColor;
    }
    if (run.Background)
        line.Behind.push_back({0, width, -metrics.tmAscent, metrics.tmDescent, run.BkColor});
    const int underline = font.UnderlinePosition(), underlineEnd = underline + font.UnderlineThickness();
    if (run.PrefixIndex >= 0 && run.PrefixIndex < static_cast<int>(run.Text.size())) {
        const int from = std::accumulate(run.Advances, run.Advances + run.PrefixIndex, 0);
        line.Above.push_back({from, from + run.Advances[run.PrefixIndex], underline, underlineEnd, run.Color});
    }
    if (run.PrefixOnly)
        return;
    if (font.LogFont().lfUnderline)
        line.Above.push_back({0, width, underline, underlineEnd, run.Color});
    if (font.LogFont().lfStrikeOut)
        line.Above.push_back({0, width, font.StrikeOutPosition(), font.StrikeOutPosition() + font.StrikeOutThickness(),
                              run.Color});
}

// The pens of a line's glyphs. A PDF reader moves from glyph to glyph by the font's widths,
// which are whole thousandths of an em; Cairo, which writes a move beside a glyph only where the
// glyph is not at the end of its predecessor's exact advance, counts by the exact advances. A
// reader thus finds each glyph where Cairo was asked to put it less what the widths cut off
// before it, and that is taken into the pens. The glyphs go in runs, each glyph of a run at the
// end of its predecessor's exact advance and every glyph read within the tolerance of its
// measured place (the sum of the measured advances before it). Each run is made as long as the
// tolerance allows, so that the fewest glyphs need a move of their own; a run's first glyph sits
// as near its measured place as the rest of the run allows.
void PlaceAtOwnAdvances(const int* measured, const std::vector<const PdfGlyph*>& glyphs, double em,
                        std::vector<cairo_glyph_t>& pens)
{
    const std::size_t count = glyphs.size();
    double target = 0; // the measured place plus what the widths cut off before the glyph
    for (std::size_t start = 0; start < count;) {
        // The offsets from the target the run's first glyph may take, narrowed glyph by glyph by
        // how far the widths have drifted from the measured advances.
        double low = -kPdfPenTolerance, high = kPdfPenTolerance, drift = 0;
        std::size_t end = start;
        for (; end < count; ++end) {
            const double nextLow = std::max(low, -kPdfPenTolerance - drift);
            const double nextHigh = std::min(high, kPdfPenTolerance - drift);
            if (nextLow > nextHigh)
                break;
            low = nextLow;
            high = nextHigh;
            drift += glyphs[end]->Width * em - measured[end];
        }
        double pen = target + std::clamp(0.0, low, high);
        for (; start < end; ++start) {
            const double exact = glyphs[start]->Advance * em;
            pens[start].x = pen;
            pen += exact;
            target += measured[start] + exact - glyphs[start]->Width * em;
        }
    }
}

// Where a PDF reader shows glyphs given those pens: each one less what the font's widths cut off
// the advances before it.
std::vector<cairo_glyph_t> ReaderPlaces(const std::vector<const PdfGlyph*>& glyphs, double em,
                                        const std::vector<cairo_glyph_t>& pens)
{
    std::vector<cairo_glyph_t> places = pens;
    double cut = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i].x -= cut;
        cut += (glyphs[i]->Advance - glyphs[i]->Width) * em;
    }
    return places;
}

// A box along and across a line's baseline from its origin, growing to take in what it is shown.
struct InkBox
{
    // Empty while Left > Right: the first point added sets every side.
    double Left = HUGE_VAL, Top = HUGE_VAL, Right = -HUGE_VAL, Bottom = -HUGE_VAL;

    bool IsEmpty() const { return Left > Right; }
    void Add(double along, double across)
    {
        Left = std::min(Left, along), Right = std::max(Right, along);
        Top = std::min(Top, across), Bottom = std::max(Bottom, across);
    }
    void Widen(double by) { Left -= by, Top -= by, Right += by, Bottom += by; }
};

// Device pixels kept clear of a clip's edge by the ink a clip is said not to cut.
constexpr double kClipMargin = 1.0;

// The box of everything the line paints (glyphs, bands, opaque box) on the page. Turned text and
// faces Cairo slants or emboldens are not judged.
std::optional<PdfInkBounds> PaintedBounds(const PdfTextLine& line, InkBox ink)
{
    if (line.Angle != 0 || cairo_ft_font_face_get_synthesize(line.Font->Face) != 0)
        return std::nullopt;
    const double roundedX = std::lround(line.X) - line.X, roundedY = std::lround(line.Y) - line.Y;
    for (const auto* bands : {&line.Behind, &line.Above})
        for (const PdfTextBand& band : *bands) {
            ink.Add(roundedX + band.Along0, roundedY + band.Across0);
            ink.Add(roundedX + band.Along1, roundedY + band.Across1);
        }
    if (line.Opaque) {
        ink.Add(line.Opaque->Left - line.X, line.Opaque->Top - line.Y);
        ink.Add(line.Opaque->Right - line.X, line.Opaque->Bottom - line.Y);
    }
    if (ink.IsEmpty())
        return PdfInkBounds{};
    return PdfInkBounds{line.X + ink.Left, line.Y + ink.Top, line.X + ink.Right, line.Y + ink.Bottom};
}

// Whether a clip to the rectangle leaves all of the ink alone.
bool LiesInside(const PdfInkBounds& ink, const TRect& clip)
{
    return ink.IsEmpty() || (ink.Left >= clip.Left + kClipMargin && ink.Right <= clip.Right - kClipMargin &&
                             ink.Top >= clip.Top + kClipMargin && ink.Bottom <= clip.Bottom - kClipMargin);
}

// Whether clips to the two rectangles cut the ink alike: on each side either the same edge or
// both edges clear of the ink.
bool CutAlike(const PdfInkBounds& ink, const TRect& a, const TRect& b)
{
    if (ink.IsEmpty())
        return true;
    return (a.Left == b.Left || ink.Left >= std::max(a.Left, b.Left) + kClipMargin) &&
           (a.Top == b.Top || ink.Top >= std::max(a.Top, b.Top) + kClipMargin) &&
           (a.Right == b.Right || ink.Right <= std::min(a.Right, b.Right) - kClipMargin) &&
           (a.Bottom == b.Bottom || ink.Bottom <= std::min(a.Bottom, b.Bottom) - kClipMargin);
}

void PaintBands(cairo_t* cr, const PdfTextLine& line, const std::vector<PdfTextBand>& bands)
{
    if (bands.empty())
        return;
    cairo_save(cr);
    // Bands hang from the rounded origin, as the pixel path lays them.
    cairo_translate(cr, std::lround(line.X), std::lround(line.Y));
    if (line.Angle != 0)
        cairo_rotate(cr, -line.Angle);
    for (const PdfTextBand& band : bands) {
        if (band.Along1 <= band.Along0 || band.Across1 <= band.Across0)
            continue;
        SetSourceColor(cr, band.Color);
        cairo_rectangle(cr, band.Along0, band.Across0, band.Along1 - band.Along0, band.Across1 - band.Across0);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The glyphs stand where they go on the page and the font matrix carries the size and the turn,
// so the page's matrix stays as it is: the face and size a line shares with the one before keep
// Cairo's scaled font rather than having it looked up again.
void ShowGlyphs(cairo_t* cr, const PdfTextLine& line, const std::vector<cairo_glyph_t>& glyphs)
{
    if (glyphs.empty())
        return;
    SetSourceColor(cr, line.Color);
    cairo_set_font_face(cr, line.Font->Face);
    cairo_matrix_t size;
    cairo_matrix_init_rotate(&size, -line.Angle);
    cairo_matrix_scale(&size, line.Em, line.Em);
    cairo_set_font_matrix(cr, &size);
    cairo_show_text_glyphs(cr, line.Utf8.data(), static_cast<int>(line.Utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), line.Clusters.data(),
                           static_cast<int>(line.Clusters.size()), cairo_text_cluster_flags_t(0));
}

} // namespace

PdfFontCache::~PdfFontCache()
{
    for (auto& [key, font] : FFonts) {
        cairo_scaled_font_destroy(font.Measure);
        cairo_font_face_destroy(font.Face);
        FT_Done_Face(font.Outline);
    }
    if (FFreeType)
        FT_Done_FreeType(FFreeType);
}

PdfFont* PdfFontCache::Resolve(const RealizedFont& realized)
{
    const LOGFONT& logFont = realized.LogFont();
    const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
    const bool italic = logFont.lfItalic != 0;
    if (FLastFont && FLastBold == bold && FLastItalic == italic && FLastFamily == realized.FamilyName())
        return FLastFont;
    const std::string key = realized.FamilyName() + (bold ? "|b" : "|") + (italic ? "i" : "");
    if (const auto it = FFonts.find(key); it != FFonts.end())
        return Remember(realized.FamilyName(), bold, italic, &it->second);

    std::optional<FontFile> file;
    if (!realized.IsTestFont())
        file = FindFontFile(realized.FamilyName(), bold, italic);
    for (const char* family : kFallbackFamilies)
        if (!file)
            file = FindFontFile(family, bold, italic);
    if (!file)
        return nullptr;
    if (!FFreeType && FT_Init_FreeType(&FFreeType) != 0) {
        FFreeType = nullptr;
        return nullptr;
    }
    FT_Face outline = nullptr;
    if (FT_New_Face(FFreeType, file->Path.c_str(), file->Index, &outline) != 0)
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file->Path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, file->Index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // A family without the bold or italic file is made bold or slanted, as the text engine does.
    unsigned synthesize = 0;
    if (bold && !(outline->style_flags & FT_STYLE_FLAG_BOLD))
        synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (italic && !(outline->style_flags & FT_STYLE_FLAG_ITALIC))
        synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesize)
        cairo_ft_font_face_set_synthesize(face, synthesize);
    const auto [it, inserted] = FFonts.emplace(key, PdfFont{face, outline, UnhintedScaledFont(face), {}});
    return Remember(realized.FamilyName(), bold, italic, &it->second);
}

PdfFont* PdfFontCache::Remember(const std::string& family, bool bold, bool italic, PdfFont* font)
{
    FLastFamily = family;
    FLastBold = bold;
    FLastItalic = italic;
    FLastFont = font;
    return font;
}

const PdfGlyph& PdfFontCache::Glyph(PdfFont& font, char32_t codePoint)
{
    const auto [it, added] = font.Glyphs.try_emplace(codePoint);
    if (added) {
        it->second.Index = FT_Get_Char_Index(font.Outline, codePoint);
        cairo_glyph_t glyph{it->second.Index, 0.0, 0.0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font.Measure, &glyph, 1, &extents);
        it->second.Advance = extents.x_advance / kMeasureEm;
        FT_Fixed designAdvance = 0;
        if (font.Outline->units_per_EM > 0 &&
            FT_Get_Advance(font.Outline, it->second.Index, FT_LOAD_NO_SCALE, &designAdvance) == 0)
            it->second.Width = std::trunc(designAdvance * 1000.0 / font.Outline->units_per_EM) / 1000.0;
        else
            it->second.Width = std::trunc(it->second.Advance * 1000.0) / 1000.0;
        it->second.InkLeft = extents.x_bearing / kMeasureEm;
        it->second.InkTop = extents.y_bearing / kMeasureEm;
        it->second.InkRight = (extents.x_bearing + extents.width) / kMeasureEm;
        it->second.InkBottom = (extents.y_bearing + extents.height) / kMeasureEm;
        AppendUtf8(it->second.Utf8, codePoint);
    }
    return it->second;
}

const PdfGlyph& PdfFontCache::LookUpCode(PdfFont& font, unsigned char code, bool isSymbol)
{
    const PdfGlyph*& known = (isSymbol ? font.SymbolCodes : font.TextCodes)[code];
    if (!known)
        known = &Glyph(font, isSymbol ? WingdingsCodePoint(code) : Cp1251ToCodePoint(code));
    return *known;
}

bool MakePdfTextLine(const TextRun& run, PdfFontCache& fonts, const TRect& page, bool withReaderPlaces,
                     PdfTextLine& line)
{
    if (!run.Font || !run.Advances)
        return false;
    PdfFont* font = fonts.Resolve(*run.Font);
    if (!font)
        return false;
    const TEXTMETRIC& metrics = run.Font->Metrics();
    // Every member set again; the lists emptied but keeping their storage.
    line.Font = font;
    const LONG height = run.Font->LogFont().lfHeight;
    line.Em = height < 0 ? -static_cast<double>(height)
                         : std::max<double>(1.0, metrics.tmHeight - metrics.tmInternalLeading);
    line.Angle = run.Font->Angle();
    line.X = run.OriginX;
    line.Y = run.OriginY;
    line.Color = run.Color;
    line.Glyphs.clear();
    line.Utf8.clear();
    line.Clusters.clear();
    line.ReaderGlyphs.clear();
    line.Clip.clear();
    line.IsClipped = false;
    line.Ink.reset();
    line.Opaque.reset();
    line.OpaqueColor = 0;
    line.Behind.clear();
    line.Above.clear();
    const bool symbol = metrics.tmCharSet == SYMBOL_CHARSET;
    InkBox ink;
    if (!run.PrefixOnly) {
        const std::size_t count = run.Text.size();
        line.Glyphs.resize(count);
        line.Clusters.resize(count);
        line.Utf8.reserve(count * 3);  // a code page character is at most three UTF-8 bytes
        std::vector<const PdfGlyph*>& glyphs = fonts.GlyphScratch();
        glyphs.resize(count);
        const double em = line.Em;
        int measuredPen = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const PdfGlyph& glyph =
                PdfFontCache::GlyphOfCode(*font, static_cast<unsigned char>(run.Text[i]), symbol);
            glyphs[i] = &glyph;
            line.Glyphs[i] = cairo_glyph_t{glyph.Index, 0.0, 0.0};
            line.Clusters[i] = cairo_text_cluster_t{static_cast<int>(glyph.Utf8.size()), 1};
            if (glyph.Utf8.size() == 1)
                line.Utf8.push_back(glyph.Utf8.front());
            else
                line.Utf8 += glyph.Utf8;
            ink.Add(measuredPen + glyph.InkLeft * em, glyph.InkTop * em);
            ink.Add(measuredPen + glyph.InkRight * em, glyph.InkBottom * em);
            measuredPen += run.Advances[i];
        }
        PlaceAtOwnAdvances(run.Advances, glyphs, line.Em, line.Glyphs);
        if (withReaderPlaces)
            line.ReaderGlyphs = ReaderPlaces(glyphs, line.Em, line.Glyphs);
        const double alongX = std::cos(line.Angle), alongY = -std::sin(line.Angle);
        for (auto* placed : {&line.Glyphs, &line.ReaderGlyphs})
            for (cairo_glyph_t& glyph : *placed) {
                const double pen = glyph.x;
                glyph.x = line.X + pen * alongX;
                glyph.y = line.Y + pen * alongY;
            }
        // The glyphs are read within the tolerance of the measured places the box was taken at.
        ink.Widen(kPdfPenTolerance + kPdfMoveRounding * line.Em);
    }
    AddDecorations(run, std::accumulate(run.Advances, run.Advances + run.Text.size(), 0), line);
    // The clip: the DC's clip within the limit rectangle (which is far beyond the page when the
    // text is not clipped).
    TRect limit;
    if (!IntersectRect(limit, run.Limit, page))
        return false;
    line.IsClipped = run.Clip != nullptr || !(limit == page);
    if (run.Clip) {
        for (const TRect& r : run.Clip->Rects()) {
            TRect piece;
            if (IntersectRect(piece, r, limit))
                line.Clip.push_back(piece);
        }
        if (line.Clip.empty())
            return false;
    } else if (line.IsClipped) {
        line.Clip.push_back(limit);
    }
    line.Ink = PaintedBounds(line, ink);
    if (line.IsClipped && line.Clip.size() == 1 && line.Ink && LiesInside(*line.Ink, line.Clip.front()))
        line.IsClipped = false;
    return true;
}

namespace {

// The line without its clip.
void PaintUnclipped(cairo_t* cr, const PdfTextLine& line, bool isTwin)
{
    const bool withDecorations = !isTwin;
    if (withDecorations && line.Opaque) {
        SetSourceColor(cr, line.OpaqueColor);
        AddRect(cr, *line.Opaque);
        cairo_fill(cr);
    }
    if (withDecorations)
        PaintBands(cr, line, line.Behind);
    ShowGlyphs(cr, line, isTwin && !line.ReaderGlyphs.empty() ? line.ReaderGlyphs : line.Glyphs);
    if (withDecorations)
        PaintBands(cr, line, line.Above);
}

} // namespace

void PaintPdfTextLine(cairo_t* cr, const PdfTextLine& line, bool isTwin)
{
    if (line.IsClipped) {
        cairo_save(cr);
        ClipToRects(cr, line.Clip);
    }
    PaintUnclipped(cr, line, isTwin);
    if (line.IsClipped)
        cairo_restore(cr);
}

void PdfPageText::Paint(cairo_t* cr, const PdfTextLine& line)
{
    if (FKept && !CutsAsItsOwn(line))
        Release(cr);
    if (!FKept && line.IsClipped) {
        ShowHeldGlyphs(cr);
        if (line.Clip.size() != 1) {
            PaintPdfTextLine(cr, line, /*isTwin=*/false);
            return;
        }
        FKept = Widened(line);
        cairo_save(cr);
        cairo_new_path(cr);
        AddRect(cr, *FKept);
        cairo_clip(cr);
    }
    if (JoinsHeldGlyphs(line)) {
        Hold(line);
        return;
    }
    ShowHeldGlyphs(cr);
    if (line.Opaque || !line.Behind.empty() || !line.Above.empty() || line.Angle != 0)
        PaintUnclipped(cr, line, /*isTwin=*/false);
    else
        Hold(line);
}

void PdfPageText::Release(cairo_t* cr)
{
    ShowHeldGlyphs(cr);
    if (!FKept)
        return;
    cairo_restore(cr);
    FKept.reset();
}

bool PdfPageText::CutsAsItsOwn(const PdfTextLine& line) const
{
    if (!line.IsClipped)
        return line.Ink && LiesInside(*line.Ink, *FKept);
    if (line.Clip.size() != 1)
        return false;
    return line.Clip.front() == *FKept || (line.Ink && CutAlike(*line.Ink, line.Clip.front(), *FKept));
}

// The line's own clip with each side the line's ink keeps clear of moved out to the page's edge.
TRect PdfPageText::Widened(const PdfTextLine& line) const
{
    TRect clip = line.Clip.front();
    if (!line.Ink || line.Ink->IsEmpty())
        return clip;
    const PdfInkBounds& ink = *line.Ink;
    if (ink.Left >= clip.Left + kClipMargin)
        clip.Left = std::min(clip.Left, FPage.Left);
    if (ink.Top >= clip.Top + kClipMargin)
        clip.Top = std::min(clip.Top, FPage.Top);
    if (ink.Right <= clip.Right - kClipMargin)
        clip.Right = std::max(clip.Right, FPage.Right);
    if (ink.Bottom <= clip.Bottom - kClipMargin)
        clip.Bottom = std::max(clip.Bottom, FPage.Bottom);
    return clip;
}

// Lines painted with nothing but their glyphs, upright, in the face, size and colour held.
bool PdfPageText::JoinsHeldGlyphs(const PdfTextLine& line) const
{
    return FHeldStyle && line.Font == FHeldStyle->Font && line.Em == FHeldStyle->Em &&
           line.Color == FHeldStyle->Color && line.Angle == 0 && !line.Opaque && line.Behind.empty() &&
           line.Above.empty();
}

void PdfPageText::Hold(const PdfTextLine& line)
{
    if (line.Glyphs.empty())
        return;
    // A line held alone goes to Cairo from its own lists; the lists are joined from the second.
    if (!FHeldStyle) {
        FHeldStyle = &line;
        return;
    }
    if (FGlyphs.empty())
        Append(*FHeldStyle);
    Append(line);
}

void PdfPageText::Append(const PdfTextLine& line)
{
    FGlyphs.insert(FGlyphs.end(), line.Glyphs.begin(), line.Glyphs.end());
    FUtf8 += line.Utf8;
    FClusters.insert(FClusters.end(), line.Clusters.begin(), line.Clusters.end());
}

void PdfPageText::ShowHeldGlyphs(cairo_t* cr)
{
    if (!FHeldStyle)
        return;
    const bool joined = !FGlyphs.empty();
    const std::vector<cairo_glyph_t>& glyphs = joined ? FGlyphs : FHeldStyle->Glyphs;
    const std::string& utf8 = joined ? FUtf8 : FHeldStyle->Utf8;
    const std::vector<cairo_text_cluster_t>& clusters = joined ? FClusters : FHeldStyle->Clusters;
    SetSourceColor(cr, FHeldStyle->Color);
    cairo_set_font_face(cr, FHeldStyle->Font->Face);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, FHeldStyle->Em, FHeldStyle->Em);
    cairo_set_font_matrix(cr, &size);
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t(0));
    FHeldStyle = nullptr;
    FGlyphs.clear();
    FUtf8.clear();
    FClusters.clear();
}
