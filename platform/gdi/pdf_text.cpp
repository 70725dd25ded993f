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

namespace {

// Faces tried when the font that measured the text has no file (the fixed-metric test font).
constexpr const char* kFallbackFamilies[] = {"DejaVu Sans", "Liberation Sans"};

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

void PaintBands(cairo_t* cr, const PdfTextLine& line, const std::vector<PdfTextBand>& bands)
{
    if (bands.empty())
        return;
    cairo_save(cr);
    // Bands hang from the rounded origin, as the pixel path lays them.
    cairo_translate(cr, std::lround(line.X), std::lround(line.Y));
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

void ShowGlyphs(cairo_t* cr, const PdfTextLine& line)
{
    if (line.CodePoints.empty())
        return;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    for (std::size_t i = 0; i < line.CodePoints.size(); ++i) {
        const std::size_t before = utf8.size();
        AppendUtf8(utf8, line.CodePoints[i]);
        const FT_UInt index = FT_Get_Char_Index(line.Font->Outline, line.CodePoints[i]);
        glyphs.push_back(cairo_glyph_t{index, line.Pens[i], 0.0});
        clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
    }
    cairo_save(cr);
    SetSourceColor(cr, line.Color);
    cairo_translate(cr, line.X, line.Y);
    cairo_rotate(cr, -line.Angle);
    cairo_set_font_face(cr, line.Font->Face);
    cairo_set_font_size(cr, line.Em);
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t(0));
    cairo_restore(cr);
}

} // namespace

PdfFontCache::~PdfFontCache()
{
    for (auto& [key, font] : FFonts) {
        cairo_font_face_destroy(font.Face);
        FT_Done_Face(font.Outline);
    }
    if (FFreeType)
        FT_Done_FreeType(FFreeType);
}

const PdfFont* PdfFontCache::Resolve(const RealizedFont& realized)
{
    const LOGFONT& logFont = realized.LogFont();
    const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
    const bool italic = logFont.lfItalic != 0;
    const std::string key = realized.FamilyName() + (bold ? "|b" : "|") + (italic ? "i" : "");
    if (const auto it = FFonts.find(key); it != FFonts.end())
        return &it->second;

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
    const auto [it, inserted] = FFonts.emplace(key, PdfFont{face, outline});
    return &it->second;
}

std::optional<PdfTextLine> MakePdfTextLine(const TextRun& run, PdfFontCache& fonts, const TRect& page)
{
    if (!run.Font || !run.Advances)
        return std::nullopt;
    const PdfFont* font = fonts.Resolve(*run.Font);
    if (!font)
        return std::nullopt;
    const TEXTMETRIC& metrics = run.Font->Metrics();
    PdfTextLine line;
    line.Font = font;
    const LONG height = run.Font->LogFont().lfHeight;
    line.Em = height < 0 ? -static_cast<double>(height)
                         : std::max<double>(1.0, metrics.tmHeight - metrics.tmInternalLeading);
    line.Angle = run.Font->Angle();
    line.X = run.OriginX;
    line.Y = run.OriginY;
    line.Color = run.Color;
    const bool symbol = metrics.tmCharSet == SYMBOL_CHARSET;
    double pen = 0;
    if (!run.PrefixOnly) {
        line.CodePoints.reserve(run.Text.size());
        for (std::size_t i = 0; i < run.Text.size(); ++i) {
            const auto code = static_cast<unsigned char>(run.Text[i]);
            line.CodePoints.push_back(symbol ? WingdingsCodePoint(code) : Cp1251ToCodePoint(code));
            line.Pens.push_back(pen);
            pen += run.Advances[i];
        }
    }
    AddDecorations(run, std::accumulate(run.Advances, run.Advances + run.Text.size(), 0), line);
    // The clip: the DC's clip within the limit rectangle (which is far beyond the page when the
    // text is not clipped).
    TRect limit;
    if (!IntersectRect(limit, run.Limit, page))
        return std::nullopt;
    line.IsClipped = run.Clip != nullptr || !(limit == page);
    if (run.Clip) {
        for (const TRect& r : run.Clip->Rects()) {
            TRect piece;
            if (IntersectRect(piece, r, limit))
                line.Clip.push_back(piece);
        }
        if (line.Clip.empty())
            return std::nullopt;
    } else if (line.IsClipped) {
        line.Clip.push_back(limit);
    }
    return line;
}

void PaintPdfTextLine(cairo_t* cr, const PdfTextLine& line, bool withDecorations)
{
    cairo_save(cr);
    if (line.IsClipped)
        ClipToRects(cr, line.Clip);
    if (withDecorations && line.Opaque) {
        SetSourceColor(cr, line.OpaqueColor);
        AddRect(cr, *line.Opaque);
        cairo_fill(cr);
    }
    if (withDecorations)
        PaintBands(cr, line, line.Behind);
    ShowGlyphs(cr, line);
    if (withDecorations)
        PaintBands(cr, line, line.Above);
    cairo_restore(cr);
}
