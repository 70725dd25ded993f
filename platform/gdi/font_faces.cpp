/*
 * Finds scalable font files through fontconfig and turns them into realized fonts through
 * FreeType. FindFontFile answers which file holds a family, and CreateOutlineFont opens that file,
 * or shares the face already open, and builds an OutlineFont whose constructor works out the
 * metrics. Fonts of different sizes share one FT_Face, and its active size, transform and glyph
 * slot are shared with it. So code that loads a glyph must first activate its own size and set the
 * transform it needs.
 */
#include "platform/gdi/font_faces.h"

#include "platform/gdi/wingdings.h"
#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

namespace {

constexpr double kPi = 3.14159265358979323846;
// Larger requests are clamped: nothing on screen needs more, and FreeType's work grows with it.
constexpr double kMaxEmPixels = 2048;

// Loaded once on first use and kept for the life of the process; released at exit. Fontconfig
// itself is not shut down (FcFini): other libraries in the process, cairo's font faces or a
// Pango font map, may still hold its caches then, and its shut-down aborts on a held cache.
FcConfig* gFontConfig = nullptr;

void ReleaseFontConfig()
{
    if (gFontConfig)
        FcConfigDestroy(gFontConfig);
    // FontConfig has attempted set by now, so a call after the release gets null instead of
    // loading again.
    gFontConfig = nullptr;
}

FcConfig* FontConfig()
{
    static bool attempted = false; // a failed load is not retried
    // Null means the configuration could not be loaded, and callers then report no fonts. The
    // guard also keeps the exit handler from being registered twice.
    if (!gFontConfig && !attempted) {
        gFontConfig = FcInitLoadConfigAndFonts();
        attempted = true;
        std::atexit(ReleaseFontConfig);
    }
    return gFontConfig;
}

FT_Library FreeTypeLibrary()
{
    // The initializer runs once, so a failed start is remembered as null and makes OpenSharedFace
    // fail.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0)
            created = nullptr;
        return created;
    }();
    return library;
}

int RoundToInt(double value)
{
    return static_cast<int>(std::lround(value));
}

// One face per font file, shared by every realized font drawn from it, each with a size of its
// own: opening a face parses the file's tables, and a document of many sizes would otherwise open
// the same file once per size.
using SharedFace = std::shared_ptr<FT_FaceRec_>;

SharedFace OpenSharedFace(const FontFile& file)
{
    // The map holds weak pointers, so a face is closed when the last font using it goes, and its
    // slot is filled again on the next request. The index is part of the key because one
    // collection file can hold several faces.
    static std::map<std::pair<std::string, int>, std::weak_ptr<FT_FaceRec_>> faces;
    std::weak_ptr<FT_FaceRec_>& slot = faces[{file.Path, file.Index}];
    if (SharedFace face = slot.lock())
        return face;
    FT_Library library = FreeTypeLibrary();
    FT_Face face = nullptr;
    // A failure leaves the slot empty, so the next request tries the file again.
    if (!library || FT_New_Face(library, file.Path.c_str(), file.Index, &face) != 0)
        return nullptr;
    SharedFace shared(face, [](FT_Face done) { FT_Done_Face(done); });
    slot = shared;
    return shared;
}

// A font at one size, with its own FT_Size on a face it may share. Construction can fail without
// throwing, so HasSize must be asked before the object is used.
class OutlineFont : public RealizedFont
{
public:
    // FFace is read from FShared, not from the parameter, which has been moved from by then; that
    // relies on FShared being declared first.
    OutlineFont(const LOGFONT& logFont, SharedFace shared, const std::string& family, bool symbolMapped,
                const VerticalMetrics* cellMetrics)
        : RealizedFont(logFont), FShared(std::move(shared)), FFace(FShared.get()), FSymbolMapped(symbolMapped)
    {
        if (FT_New_Size(FFace, &FSize) != 0) {
            FSize = nullptr;
            return;
        }
        // A new size is not active by itself. Without this call FT_Set_Char_Size below would
        // change the size of another font on the same face.
        FT_Activate_Size(FSize);
        FT_Face face = FFace;
        FFamilyName = family;
        // lfEscapement counts tenths of a degree, so 900 gives a quarter turn.
        FAngle = logFont.lfEscapement * kPi / 1800.0;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        double units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        // The cell is taken from the OS/2 Windows ascent and descent when they are set. FreeType's
        // descender is negative below the baseline, hence the minus.
        double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
        double winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
        // Given metrics replace the vertical measures together with their units, so the font takes
        // on their line height whichever face supplies the glyphs.
        if (cellMetrics) {
            units = std::max(1, cellMetrics->UnitsPerEm);
            winAscent = cellMetrics->Ascent;
            winDescent = cellMetrics->Descent;
        }
        const double cellUnits = std::max(1.0, winAscent + winDescent);
        // Widths and decorations come from the face that draws, in its own units.
        const double glyphUnits = face->units_per_EM > 0 ? face->units_per_EM : 2048;

        // Negative heights ask for the em, positive ones for the whole cell.
        double em = 0;
        // With 2048 units, ascent 1854 and descent 434, height 20 gives an em of 20 * 2048 / 2288,
        // about 17.9 pixels. Ascent then rounds to 16 and descent to 4, which makes the 20 asked
        // for, with an internal leading of 2. Height 0 is treated as a cell of 16.
        if (logFont.lfHeight < 0)
            em = -static_cast<double>(logFont.lfHeight);
        else
            em = (logFont.lfHeight == 0 ? 16.0 : logFont.lfHeight) * units / cellUnits;
        em = std::clamp(em, 1.0, kMaxEmPixels);
        // The size is in 64ths of a point, and at 72 dpi a point is one pixel.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
        const double scale = em / units;
        const double glyphScale = em / glyphUnits;

        FMetrics.tmAscent = RoundToInt(winAscent * scale);
        FMetrics.tmDescent = RoundToInt(winDescent * scale);
        FMetrics.tmHeight = FMetrics.tmAscent + FMetrics.tmDescent;
        FMetrics.tmInternalLeading = std::max(0, static_cast<int>(FMetrics.tmHeight) - RoundToInt(em));
        if (cellMetrics) {
            FMetrics.tmExternalLeading = RoundToInt(cellMetrics->ExternalLeading * scale);
        } else if (hhea) {
            // The cell may already cover part of the line gap. With a gap of 100, a cell of 2300
            // and a header height of 2250, 50 units are left over; a negative rest becomes 0.
            const double gap = hhea->Line_Gap - (cellUnits - (hhea->Ascender - hhea->Descender));
            FMetrics.tmExternalLeading = std::max(0, RoundToInt(gap * scale));
        }
        if (hhea)
            FMetrics.tmMaxCharWidth = RoundToInt(hhea->advance_Width_Max * glyphScale);
        FMetrics.tmWeight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
        FMetrics.tmDigitizedAspectX = 96;
        FMetrics.tmDigitizedAspectY = 96;
        FMetrics.tmFirstChar = 0x1E;
        FMetrics.tmLastChar = 0xFF;
        FMetrics.tmDefaultChar = 0x1F;
        FMetrics.tmBreakChar = 0x20;
        FMetrics.tmItalic = logFont.lfItalic ? 1 : 0;
        FMetrics.tmUnderlined = logFont.lfUnderline ? 1 : 0;
        FMetrics.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
        const bool fixedPitch = FT_IS_FIXED_WIDTH(face);
        // Apart from fixed pitch, the family is judged by name: "Serif" without "Sans" is roman,
        // so "MS Sans Serif" stays swiss.
        BYTE familyBits = FF_SWISS;
        if (fixedPitch)
            familyBits = FF_MODERN;
        else if (FFamilyName.find("Serif") != std::string::npos &&
                 FFamilyName.find("Sans") == std::string::npos)
            familyBits = FF_ROMAN;
        // TMPF_FIXED_PITCH is set for variable pitch, as the Windows flag is defined.
        FMetrics.tmPitchAndFamily =
            static_cast<BYTE>(familyBits | TMPF_VECTOR | TMPF_TRUETYPE | (fixedPitch ? 0 : TMPF_FIXED_PITCH));
        FMetrics.tmCharSet = symbolMapped                           ? SYMBOL_CHARSET
                             : logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET
                                                                    : logFont.lfCharSet;

        // A family without the bold or italic file asked for is made bold or slanted from its
        // regular outlines.
        FSynthesizeBold = logFont.lfWeight >= FW_SEMIBOLD && !(face->style_flags & FT_STYLE_FLAG_BOLD);
        FSynthesizeItalic = logFont.lfItalic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
        // LoadAdvance reads this table and FSynthesizeBold, so both must be ready before advances
        // are asked for below.
        for (int code = 0; code < 256; ++code)
            FGlyphIndex[code] = FT_Get_Char_Index(face, CodePointOf(static_cast<unsigned char>(code)));
        // The widest glyph is the header's, unless emboldening widens glyphs past it or there is
        // no header: then every advance is asked now. Hinting can still make a glyph a pixel
        // wider than the header says at the odd size; that pixel is not worth 256 hinted glyphs
        // for every size a document shows.
        if (FSynthesizeBold || !hhea) {
            int widest = 0;
            for (int code = 0; code < 256; ++code)
                widest = std::max(widest, Advance(static_cast<unsigned char>(code)));
            FMetrics.tmMaxCharWidth = std::max<LONG>(FMetrics.tmMaxCharWidth, widest);
        }
        if (os2 && os2->xAvgCharWidth > 0)
            FMetrics.tmAveCharWidth = std::max(1, RoundToInt(os2->xAvgCharWidth * glyphScale));
        else
            FMetrics.tmAveCharWidth = std::max(1, Advance('x'));

        // FreeType counts upwards from the baseline and these offsets count downwards, so signs
        // are turned: the underline comes out at least 1 pixel below, the strike-out normally
        // negative.
        FUnderlinePosition = std::max(1, RoundToInt(-face->underline_position * glyphScale));
        FUnderlineThickness = std::max(1, RoundToInt(face->underline_thickness * glyphScale));
        if (os2 && os2->yStrikeoutSize > 0) {
            FStrikeOutPosition = -RoundToInt(os2->yStrikeoutPosition * glyphScale);
            FStrikeOutThickness = std::max(1, RoundToInt(os2->yStrikeoutSize * glyphScale));
        } else {
            // Without strike-out data the line goes a third of the ascent above the baseline.
            FStrikeOutPosition = -(static_cast<int>(FMetrics.tmAscent) / 3);
            FStrikeOutThickness = FUnderlineThickness;
        }
    }

    ~OutlineFont() override
    {
        // The size belongs to the face, so it must go first. This body runs before FShared is
        // destroyed, which may close the face.
        if (FSize)
            FT_Done_Size(FSize);
    }

    bool HasSize() const { return FSize != nullptr; }

protected:
    GlyphMask RenderGlyph(unsigned char code) override
    {
        GlyphMask mask;
        // Whole turns count as upright and keep their hinting.
        const bool rotated = FLogFont.lfEscapement % 3600 != 0;
        if (rotated) {
            FT_Matrix matrix;
            const double c = std::cos(FAngle), s = std::sin(FAngle);
            // The matrix is 16.16 fixed point with y pointing up, so a positive angle turns
            // counter-clockwise: at 900 xy is -65536 and yx is 65536.
            matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
            matrix.xy = static_cast<FT_Fixed>(std::lround(-s * 65536));
            matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
            matrix.yy = static_cast<FT_Fixed>(std::lround(c * 65536));
            FT_Set_Transform(FFace, &matrix, nullptr);
        } else {
            FT_Set_Transform(FFace, nullptr, nullptr);
        }
        FT_Activate_Size(FSize);
        const bool mono = FLogFont.lfQuality == NONANTIALIASED_QUALITY;
        // Embedded bitmaps are refused because the transform and the synthetic styles work on
        // outlines. Hinting fits stems to an upright pixel grid, so it is left out for rotated
        // text.
        FT_Int32 flags = FT_LOAD_NO_BITMAP | (rotated ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT);
        if (mono)
            flags |= FT_LOAD_TARGET_MONO;
        if (FT_Load_Glyph(FFace, FGlyphIndex[code], flags) != 0)
            return mask;
        // Slanting and emboldening change the outline in the slot, so they belong between loading
        // and rendering.
        if (FSynthesizeItalic)
            FT_GlyphSlot_Oblique(FFace->glyph);
        if (FSynthesizeBold)
            FT_GlyphSlot_Embolden(FFace->glyph);
        if (FT_Render_Glyph(FFace->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
            return mask;
        const FT_Bitmap& bitmap = FFace->glyph->bitmap;
        mask.Left = FFace->glyph->bitmap_left;
        // bitmap_top is the distance from the baseline up to the first row, while Top grows
        // downwards.
        mask.Top = -FFace->glyph->bitmap_top;
        mask.Width = static_cast<int>(bitmap.width);
        mask.Height = static_cast<int>(bitmap.rows);
        mask.Coverage.assign(static_cast<std::size_t>(mask.Width) * mask.Height, 0);
        for (int y = 0; y < mask.Height; ++y) {
            // Rows lie pitch bytes apart, which need not equal the width.
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            for (int x = 0; x < mask.Width; ++x) {
                std::uint8_t value = 0;
                // Mono bitmaps pack eight pixels to a byte, highest bit first: x = 10 reads byte 1
                // with mask 0x20. The result is 255 or 0, the same scale as grey coverage.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                    value = row[x];
                mask.Coverage[static_cast<std::size_t>(y) * mask.Width + x] = value;
            }
        }
        FT_Set_Transform(FFace, nullptr, nullptr);
        return mask;
    }

    unsigned GlyphIndex(unsigned char code) const override { return FGlyphIndex[code]; }

    int LoadAdvance(unsigned char code) const override
    {
        // Although const, this changes the shared face. Clearing the transform gives the advance
        // along the baseline for rotated fonts too.
        FT_Activate_Size(FSize);
        FT_Set_Transform(FFace, nullptr, nullptr);
        if (FT_Load_Glyph(FFace, FGlyphIndex[code], FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
            return 0;
        if (FSynthesizeBold)
            FT_GlyphSlot_Embolden(FFace->glyph);
        // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 490 gives 522 >>
        // 6 = 8.
        return static_cast<int>((FFace->glyph->advance.x + 32) >> 6);
    }

private:
    FT_ULong CodePointOf(unsigned char code) const
    {
        return FSymbolMapped ? WingdingsCodePoint(code) : Cp1251ToCodePoint(code);
    }

    SharedFace FShared;
    FT_Face FFace;
    FT_Size FSize = nullptr;
    bool FSymbolMapped;
    bool FSynthesizeBold = false;
    bool FSynthesizeItalic = false;
    std::array<FT_UInt, 256> FGlyphIndex{};
};

} // namespace

namespace {

std::optional<FontFile> MatchFontFile(std::string_view family, bool bold, bool italic)
{
    FcConfig* config = FontConfig();
    if (!config || family.empty())
        return std::nullopt;
    const std::string familyText(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and the defaults after them.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;

    std::optional<FontFile> found;
    // fontconfig always answers with something; only the family asked for counts.
    FcChar8* matchedFamily = nullptr;
    // A font can carry several family names, so they are compared in turn. Weight and slant are
    // not checked: if a regular file comes back for bold, OutlineFont emboldens it.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
        if (!SameFamilyName(reinterpret_cast<const char*>(matchedFamily), family))
            continue;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The strings belong to match, so they are copied here before it is destroyed. The
            // family kept is the name asked for, not the file's own spelling.
            found = FontFile{reinterpret_cast<const char*>(file), index, familyText};
        }
        break;
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace

bool SameFamilyName(std::string_view a, std::string_view b)
{
    // Names of different length are unequal. Only A to Z are folded, so the result does not depend
    // on the locale.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::optional<FontFile> FindFontFile(std::string_view family, bool bold, bool italic)
{
    // fontconfig's configuration is loaded once, so a match never changes; matching costs more
    // than realizing a font, and every size of a family asks the same question.
    static std::map<std::tuple<std::string, bool, bool>, std::optional<FontFile>> matches;
    // Misses are cached as well, as an empty optional. The key keeps the spelling given, so
    // "Arial" and "arial" get separate entries.
    auto key = std::make_tuple(std::string(family), bold, italic);
    auto found = matches.find(key);
    if (found == matches.end())
        found = matches.emplace(std::move(key), MatchFontFile(family, bold, italic)).first;
    return found->second;
}

std::vector<std::string> InstalledFamilies()
{
    std::vector<std::string> families;
    FcConfig* config = FontConfig();
    if (!config)
        return families;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The argument list is variadic and ends at a null pointer; the cast makes sure a full pointer
    // is passed.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(config, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            // The first name of a font is taken and copied, since the set that owns it is
            // destroyed below.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                families.emplace_back(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

std::unique_ptr<RealizedFont> CreateOutlineFont(const LOGFONT& logFont, const FontFile& file,
                                                bool symbolMapped, const VerticalMetrics* cellMetrics)
{
    SharedFace face = OpenSharedFace(file);
    if (!face)
        return nullptr;
    auto font = std::make_unique<OutlineFont>(logFont, std::move(face), file.Family, symbolMapped, cellMetrics);
    // A font whose FT_Size could not be made has no metrics, so it is dropped here and the caller
    // gets null, as for a file that cannot be opened.
    return font->HasSize() ? std::move(font) : nullptr;
}
