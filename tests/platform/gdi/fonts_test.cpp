/*
 * Checks the way from a requested LOGFONT to drawn glyphs: the font objects and their
 * descriptions, the choice of an installed family, the metrics and glyph masks of realized fonts,
 * and the font a DC remembers. Numbers for the built-in test font are exact, while tests of
 * outline fonts skip where they need an installed family that may be absent, or compare sizes
 * loosely. The font cache and the switch that puts the test font behind every face are shared by
 * the whole process, so tests clear the cache when they need a fresh start and must turn the
 * switch off again.
 */
#include "platform/gdi/fonts.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_faces.h"
#include "platform/gdi/font_substitution.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/wingdings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a LOGFONT for the tests. At most LF_FACESIZE - 1 characters are copied, so the last byte
// is not written and a name of full length relies on LOGFONT's construction for its terminator.
LOGFONT Face(const char* name, LONG height, LONG weight = FW_NORMAL)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    std::strncpy(logFont.lfFaceName, name, LF_FACESIZE - 1);
    return logFont;
}

// Starts and ends GDI around each test, so that font handles and stock objects do not carry over
// from one test to the next.
class FontObjects : public ::testing::Test
{
protected:
    void SetUp() override { InitializeGdi(); }
    void TearDown() override { FinalizeGdi(); }
};

} // namespace

TEST_F(FontObjects, GetObjectGivesBackTheLogFont)
{
    LOGFONT asked = Face("Arial", -13, FW_BOLD);
    asked.lfEscapement = 900;
    asked.lfCharSet = RUSSIAN_CHARSET;
    asked.lfUnderline = 1;
    HFONT font = CreateFontIndirect(&asked);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    // A null buffer asks for the size needed.
    EXPECT_EQ(GetObject(font, 0, nullptr), static_cast<int>(sizeof(LOGFONT)));
    LOGFONT back;
    EXPECT_EQ(GetObject(font, 1, &back), 0) << "a buffer too small for the description";
    ASSERT_EQ(GetObject(font, sizeof(back), &back), static_cast<int>(sizeof(LOGFONT)));
    // Comparing raw bytes works because LOGFONT's fields leave no padding between them; it also
    // covers the bytes after the end of the face name.
    EXPECT_EQ(std::memcmp(&back, &asked, sizeof(LOGFONT)), 0);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
}

TEST_F(FontObjects, FaceNameWithoutTerminatorIsCut)
{
    LOGFONT asked;
    // Fills the whole field and leaves no room for a terminator. The object must keep one
    // character less, 31 of the 32, so that readers of the name stop inside the field.
    std::memset(asked.lfFaceName, 'A', LF_FACESIZE);
    HFONT font = CreateFontIndirect(&asked);
    LOGFONT back;
    ASSERT_GT(GetObject(font, sizeof(back), &back), 0);
    EXPECT_EQ(strnlen(back.lfFaceName, LF_FACESIZE), static_cast<std::size_t>(LF_FACESIZE - 1));
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

TEST_F(FontObjects, StockGuiFontIsTheSystemFontAndSurvivesDeletion)
{
    HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT), gui) << "one object per stock index";
    LOGFONT logFont;
    ASSERT_GT(GetObject(gui, sizeof(logFont), &logFont), 0);
    EXPECT_STREQ(logFont.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(logFont.lfHeight, -11);
    // The result is not checked; what matters is that the handle still names a font afterwards.
    DeleteObject(gui);
    EXPECT_EQ(GetObjectType(gui), OBJ_FONT) << "stock objects are never deleted";
}

TEST(FontSubstitution, WindowsFacesMapToInstalledFamilies)
{
    struct Case
    {
        const char* requested;
        // The rows with bits here show them choosing the family: FF_ROMAN leads to the serif face
        // and FIXED_PITCH to the monospaced one.
        BYTE pitchAndFamily;
        FaceKind kind;
        // Candidate families in the expected order, with a general fallback last. An unknown name
        // stays in front of the fallback, so a family installed under that very name can still be
        // found. "tahoma" in lower case shows that case does not matter.
        std::vector<std::string> families;
    };
    const Case cases[] = {
        {"MS Sans Serif", 0, FaceKind::Outline, {"Liberation Sans", "DejaVu Sans"}},
        {"tahoma", 0, FaceKind::Outline, {"Liberation Sans", "DejaVu Sans"}},
        {"Arial", 0, FaceKind::Outline, {"Liberation Sans", "DejaVu Sans"}},
        {"Times New Roman", 0, FaceKind::Outline, {"Liberation Serif", "DejaVu Sans"}},
        {"Courier New", 0, FaceKind::Outline, {"Liberation Mono", "DejaVu Sans"}},
        {"Segoe UI", 0, FaceKind::Outline, {"Liberation Sans", "DejaVu Sans"}},
        {"Wingdings", 0, FaceKind::SymbolMapped, {"Symbola", "DejaVu Sans"}},
        {"Test Fixed", 0, FaceKind::Test, {}},
        {"", FF_ROMAN | VARIABLE_PITCH, FaceKind::Outline, {"Liberation Serif", "DejaVu Sans"}},
        {"", FIXED_PITCH, FaceKind::Outline, {"Liberation Mono", "DejaVu Sans"}},
        {"Some Unknown Face", 0, FaceKind::Outline, {"Some Unknown Face", "DejaVu Sans"}},
    };
    for (const Case& c : cases) {
        const FaceChoice choice = SubstituteFace(c.requested, c.pitchAndFamily);
        EXPECT_EQ(choice.Kind, c.kind) << c.requested;
        EXPECT_EQ(choice.Families, c.families) << c.requested;
    }
}

TEST(FontSubstitution, TestFontCanStandInForEveryFace)
{
    SetTestFontForAllFaces(true);
    EXPECT_EQ(SubstituteFace("MS Sans Serif", 0).Kind, FaceKind::Test);
    EXPECT_TRUE(RealizeFont(Face("Tahoma", -11)).IsTestFont());
    // The switch is global; left on, it would give the outline font tests block glyphs.
    SetTestFontForAllFaces(false);
    EXPECT_EQ(SubstituteFace("MS Sans Serif", 0).Kind, FaceKind::Outline);
}

TEST(Wingdings, SignsSitAtTheirCodes)
{
    struct Case
    {
        unsigned char code;
        // Expected Unicode code point, with 0 for a code that has no sign. The codes 0x81 and 0x8A
        // lie 9 apart, as do 0x2460 and 0x2469, so a slip within that run would show.
        char32_t codePoint;
    };
    // clang-format off
    const Case cases[] = {
        {0x20, U' '},      {0x1F, 0},          {0x21, 0x270F},  {0x4A, 0x263A},  {0x6C, 0x25CF},
        {0x81, 0x2460},    {0x8A, 0x2469},     {0x9F, 0x2022},  {0xA4, 0x25C9},  {0xAB, 0x2605},
        {0xEF, 0x21E6},    {0xFB, 0x2717},     {0xFC, 0x2713},  {0xFF, 0x229E},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(WingdingsCodePoint(c.code), c.codePoint) << "code " << int(c.code);
}

TEST(TestFont, MetricsFollowFromTheHeight)
{
    struct Case
    {
        LONG height;
        // All rows fit one set of rules on the absolute height h, with whole number division:
        // descent h / 4, ascent h minus descent, external leading h / 8, advance (h + 1) / 2. For
        // -11 that gives 2, 9, 1 and 6. A height of 0 stands for 16.
        LONG tmHeight, ascent, descent, externalLeading, advance;
    };
    const Case cases[] = {
        {-8, 8, 6, 2, 1, 4},   {-11, 11, 9, 2, 1, 6}, {-13, 13, 10, 3, 1, 7},
        {16, 16, 12, 4, 2, 8}, {0, 16, 12, 4, 2, 8},  {-1, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        RealizedFont& font = RealizeFont(Face(kTestFontFace, c.height));
        const TEXTMETRIC& m = font.Metrics();
        EXPECT_EQ(m.tmHeight, c.tmHeight) << c.height;
        EXPECT_EQ(m.tmAscent, c.ascent) << c.height;
        EXPECT_EQ(m.tmDescent, c.descent) << c.height;
        EXPECT_EQ(m.tmInternalLeading, 0) << c.height;
        EXPECT_EQ(m.tmExternalLeading, c.externalLeading) << c.height;
        EXPECT_EQ(m.tmAveCharWidth, c.advance) << c.height;
        EXPECT_EQ(font.Advance('W'), c.advance) << c.height;
        EXPECT_EQ(font.Advance(0xC9), c.advance) << c.height;
        EXPECT_TRUE(m.tmPitchAndFamily & TMPF_TRUETYPE);
        EXPECT_FALSE(m.tmPitchAndFamily & TMPF_FIXED_PITCH) << "the test font is fixed pitch";
    }
    // Comparing addresses, not values: the second request must find the cached object.
    EXPECT_EQ(&RealizeFont(Face(kTestFontFace, -8)), &RealizeFont(Face(kTestFontFace, -8)))
        << "equal LOGFONTs share one realized font";
}

TEST(TestFont, GlyphsAreBlocksAboveTheBaseline)
{
    // At -8 the advance is 4 and the ascent 6. The block is one less each way, 3 by 5, which
    // leaves a gap between neighbours and a free row above.
    RealizedFont& font = RealizeFont(Face(kTestFontFace, -8));
    const GlyphMask& a = font.Glyph('a');
    EXPECT_EQ(a.Left, 0);
    // Masks are placed relative to the pen position on the baseline with y growing downwards, so a
    // negative Top lies above the baseline.
    EXPECT_EQ(a.Top, -5);
    EXPECT_EQ(a.Width, 3);
    EXPECT_EQ(a.Height, 5);
    // One coverage byte per pixel; 3 * 5 = 15 full ones means a solid block without soft edges.
    EXPECT_EQ(std::count(a.Coverage.begin(), a.Coverage.end(), 255), 15);
    EXPECT_EQ(font.Glyph(' ').Width, 0);
    EXPECT_EQ(RealizeFont(Face(kTestFontFace, -8, FW_BOLD)).Glyph('a').Width, 4) << "bold fills the advance";
}

TEST(GlyphRotation, RightAnglesAreExact)
{
    GlyphMask upright;
    upright.Left = 0;
    upright.Top = -2;
    upright.Width = 3;
    upright.Height = 2;
    // Two rows, 1 2 3 above 4 5 6, with a different value in each pixel so that a swap or
    // mirroring shows up.
    upright.Coverage = {1, 2, 3, 4, 5, 6};
    // A quarter turn counter-clockwise: the baseline runs upwards, the glyph's top faces left.
    const GlyphMask quarter = RotateGlyphMask(upright, 3.14159265358979323846 / 2);
    EXPECT_EQ(quarter.Left, -2);
    EXPECT_EQ(quarter.Top, -3);
    ASSERT_EQ(quarter.Width, 2);
    ASSERT_EQ(quarter.Height, 3);
    EXPECT_EQ(quarter.Coverage, (std::vector<std::uint8_t>{3, 6, 2, 5, 1, 4}));
    // A half turn takes (x, y) to (-x, -y): the block hangs below the baseline, to the left of the
    // origin, and the pixel order is reversed.
    const GlyphMask half = RotateGlyphMask(upright, 3.14159265358979323846);
    EXPECT_EQ(half.Left, -3);
    EXPECT_EQ(half.Top, 0);
    EXPECT_EQ(half.Coverage, (std::vector<std::uint8_t>{6, 5, 4, 3, 2, 1}));
}

TEST(OutlineFonts, SystemFaceResolvesToLiberationSans)
{
    if (!FindFontFile("Liberation Sans", false, false))
        GTEST_SKIP() << "Liberation Sans is not installed";
    RealizedFont& font = RealizeFont(SystemLogFont());
    EXPECT_EQ(font.FamilyName(), "Liberation Sans");
    const TEXTMETRIC& m = font.Metrics();
    EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
    EXPECT_EQ(m.tmHeight - m.tmInternalLeading, 11) << "a negative height is the em";
    EXPECT_TRUE(m.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_TRUE(m.tmPitchAndFamily & TMPF_FIXED_PITCH) << "the bit marks variable pitch";
    EXPECT_GT(font.Advance('W'), font.Advance('i'));
    // 0xC0 is the Cyrillic capital A in code page 1251, so this fails if bytes are taken as
    // Latin-1.
    EXPECT_EQ(font.Advance(0xC0), font.Advance('A')) << "Cyrillic A has the Latin A's advance";
}

TEST(OutlineFonts, PositiveHeightIsTheCell)
{
    if (!FindFontFile("Liberation Sans", false, false))
        GTEST_SKIP() << "Liberation Sans is not installed";
    for (LONG height : {8, 13, 16, 20, 27, 40}) {
        const TEXTMETRIC& m = RealizeFont(Face("Arial", height)).Metrics();
        // A positive height asks for ascent plus descent. Scaling an outline to whole pixels may
        // miss it by one, hence the tolerance.
        EXPECT_LE(std::abs(m.tmHeight - height), 1) << height;
    }
}

TEST(OutlineFonts, MetricsAreTheSameEveryTime)
{
    // Copied by value, because a reference into the realized font could not be relied on once the
    // cache is cleared.
    const TEXTMETRIC first = RealizeFont(Face("Tahoma", -13)).Metrics();
    // Forces the second request to realize the font anew; otherwise the test would compare one
    // cached object with itself.
    ClearFontCache();
    const TEXTMETRIC second = RealizeFont(Face("Tahoma", -13)).Metrics();
    // Field by field: the record has padding bytes.
    auto fields = [](const TEXTMETRIC& m) {
        return std::vector<long>{
            m.tmHeight,           m.tmAscent,       m.tmDescent,   m.tmInternalLeading, m.tmExternalLeading,
            m.tmAveCharWidth,     m.tmMaxCharWidth, m.tmWeight,    m.tmOverhang,        m.tmDigitizedAspectX,
            m.tmDigitizedAspectY, m.tmFirstChar,    m.tmLastChar,  m.tmDefaultChar,     m.tmBreakChar,
            m.tmItalic,           m.tmUnderlined,   m.tmStruckOut, m.tmPitchAndFamily,  m.tmCharSet};
    };
    EXPECT_EQ(fields(first), fields(second));
}

TEST(OutlineFonts, SizesOfOneFileKeepTheirOwnGlyphs)
{
    // Every size of a family draws from one opened file; each must still load at its own size,
    // whichever size was realized or drawn last.
    if (!FindFontFile("Liberation Sans", false, false))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // Both sizes must be realized here, in this order, not taken from an earlier test's cache.
    ClearFontCache();
    RealizedFont& small = RealizeFont(Face("Arial", -10));
    RealizedFont& large = RealizeFont(Face("Arial", -40));
    // The large size draws first although the small one was realized last, so a size left set on
    // the shared file would give the wrong width.
    const int largeWidth = large.Glyph('W').Width;
    const int smallWidth = small.Glyph('W').Width;
    // The sizes differ by a factor of 4; asking for more than 3 leaves room for rounding to whole
    // pixels.
    EXPECT_GT(largeWidth, 3 * smallWidth);
    EXPECT_GT(large.Advance('m'), 3 * small.Advance('m'));
    EXPECT_EQ(large.Glyph('W').Width, largeWidth);
}

TEST(OutlineFonts, WingdingsDrawsWithTheSymbolTable)
{
    RealizedFont& font = RealizeFont(Face("Wingdings", -16));
    EXPECT_EQ(font.FamilyName(), "Symbola") << "the setup script installs the sign face";
    EXPECT_EQ(font.Metrics().tmCharSet, SYMBOL_CHARSET);
    // 0xFC maps to code point 0x2713 in the table checked above, so this follows the same code
    // through to a drawn mask.
    const GlyphMask& tick = font.Glyph(0xFC);
    EXPECT_GT(tick.Width, 0) << "the tick of check boxes has a glyph";
}

// Map layers and report check boxes draw their signs by symbol code: none may come out as the
// face's missing-glyph box.
TEST(OutlineFonts, EverySymbolCodeHasAGlyph)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONT logFont = Face("Wingdings", -16);
    HFONT font = CreateFontIndirect(&logFont);
    HGDIOBJ old = SelectObject(dc, font);
    std::string codes;
    // Starts after the space at 32, which has nothing to draw. The string's index i belongs to
    // code 33 + i, and the message below relies on that.
    for (int code = 33; code <= 255; ++code)
        codes.push_back(static_cast<char>(code));
    std::vector<WORD> indices(codes.size());
    // With this flag a code without a glyph yields 0xFFFF instead of the index of the face's
    // default glyph, which could not be told from a real one. The call answers the number of codes
    // converted.
    ASSERT_EQ(GetGlyphIndices(dc, codes.data(), int(codes.size()), indices.data(), GGI_MARK_NONEXISTING_GLYPHS),
              codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_NE(indices[i], 0xFFFF) << "code " << 33 + i;
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(TestFont, HugeGlyphsPastTheCacheBudgetStillRender)
{
    // At 4000 the advance is 2000 and the ascent 3000, so a block is 1999 by 2999, nearly 6
    // million coverage bytes. Asking for 'a' again after 'b' covers a glyph that may have been
    // dropped in between.
    RealizedFont& font = RealizeFont(Face(kTestFontFace, -4000));
    for (unsigned char code : {'a', 'b', 'a'}) {
        // The reference is used up before the next glyph is requested, so nothing here depends on
        // an older glyph staying in the cache.
        const GlyphMask& glyph = font.Glyph(code);
        EXPECT_EQ(glyph.Width, 1999);
        EXPECT_EQ(glyph.Height, 2999);
        EXPECT_EQ(glyph.Coverage.size(), 1999u * 2999u);
    }
}

TEST(OutlineFonts, MissingBoldIsMadeFromTheRegularOutlines)
{
    // A family installed with its regular face only.
    const char* family = "DejaVu Math TeX Gyre";
    std::optional<FontFile> bold = FindFontFile(family, true, false);
    // When bold and regular resolve to the same file, the family has no bold file of its own,
    // which is the situation this test needs.
    if (!bold || bold->Path != FindFontFile(family, false, false)->Path)
        GTEST_SKIP() << "no family without a bold face is installed";
    // Sums coverage instead of counting pixels, so partly covered edge pixels add their share of
    // the stroke's weight.
    auto ink = [](const GlyphMask& mask) {
        long sum = 0;
        for (std::uint8_t c : mask.Coverage)
            sum += c;
        return sum;
    };
    const long regular = ink(RealizeFont(Face(family, -24)).Glyph('H'));
    const long heavy = ink(RealizeFont(Face(family, -24, FW_BOLD)).Glyph('H'));
    // Mere rounding differences must not pass as bold, so at least a tenth more ink is required.
    EXPECT_GT(heavy, regular + regular / 10);
}

TEST(OutlineFonts, StandInsKeepTheCellsOfTheFacesTheyReplace)
{
    if (!FindFontFile("Liberation Sans", false, false))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // The ribbon's rows are laid out from these heights.
    struct Case
    {
        const char* face;
        LONG height;
        // The cell depends on the face asked for, not only on the file behind it: Tahoma and Arial
        // are both drawn with Liberation Sans, yet at -11 one is 13 high and the other 12. Tahoma
        // at 13 gives the same cell as at -11, because a positive height already means the cell.
        LONG tmHeight, ascent, descent;
    };
    const Case cases[] = {
        {"Tahoma", -11, 13, 11, 2},   {"Tahoma", -13, 16, 13, 3}, {"MS Sans Serif", -11, 13, 11, 2},
        {"Segoe UI", -12, 16, 13, 3}, {"Arial", -11, 12, 10, 2},  {"Tahoma", 13, 13, 11, 2},
    };
    for (const Case& c : cases) {
        const TEXTMETRIC& m = RealizeFont(Face(c.face, c.height)).Metrics();
        EXPECT_EQ(m.tmHeight, c.tmHeight) << c.face << " " << c.height;
        EXPECT_EQ(m.tmAscent, c.ascent) << c.face << " " << c.height;
        EXPECT_EQ(m.tmDescent, c.descent) << c.face << " " << c.height;
    }
}

// A DC's font is remembered between text calls; whatever changes in between, the DC must answer
// with the font the cache would realize now for the LOGFONT it has selected.
TEST(SelectedFontLookup, FollowsEveryChangeOfFontOrCache)
{
    // This is a plain test without the FontObjects fixture, and its cases need DCs and a stock
    // font.
    InitializeGdi();
    struct Case
    {
        const char* what;
        LOGFONT first;
        // Makes the change, given the DC and its selected font; answers the LOGFONT now selected.
        LOGFONT (*change)(HDC dc, HFONT& font);
    };
    const Case cases[] = {
        {"font deleted, another made", Face(kTestFontFace, -8),
         [](HDC dc, HFONT& font) {
             // The stock font takes the old font's place in the DC so that the old one can be
             // deleted before the new one exists. The new object may then get the same handle or
             // address, which a lookup keyed on either alone would mistake for the old font.
             SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
             DeleteObject(font);
             const LOGFONT next = Face("Arial", -16, FW_BOLD);
             font = CreateFontIndirect(&next);
             SelectObject(dc, font);
             return next;
         }},
        {"another font selected", Face(kTestFontFace, -8),
         [](HDC dc, HFONT& font) {
             const LOGFONT next = Face(kTestFontFace, -20);
             const HFONT old = font;
             // Here the new font is created and selected while the old one still exists, so the
             // handles must differ.
             font = CreateFontIndirect(&next);
             SelectObject(dc, font);
             DeleteObject(old);
             return next;
         }},
        {"cache cleared", Face("Tahoma", -13),
         [](HDC, HFONT&) {
             ClearFontCache();
             return Face("Tahoma", -13);
         }},
        {"cache evicted by many fonts", Face(kTestFontFace, -9),
         [](HDC, HFONT&) {
             // Bold weight keeps these 400 fonts different from the selected one, even at height
             // -9, so none of the requests refreshes its place in the cache.
             for (LONG height = -1; height >= -400; --height)
                 RealizeFont(Face(kTestFontFace, height, FW_BOLD));
             return Face(kTestFontFace, -9);
         }},
        {"test font switched on for every face", Face("Arial", -13),
         [](HDC, HFONT&) {
             SetTestFontForAllFaces(true);
             return Face("Arial", -13);
         }},
    };
    // The blank also ends the last hex escape; without it the letters a and b would be read as
    // further hex digits.
    const std::string_view text = "\xD8\xF0\xE8\xF4\xF2 ab"; // a Cyrillic word and Latin letters
    for (const Case& c : cases) {
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = CreateFontIndirect(&c.first);
        SelectObject(dc, font);
        TEXTMETRIC before;
        // Makes the DC look up and remember its font before the change; without this call there
        // would be nothing stale to find.
        ASSERT_TRUE(GetTextMetrics(dc, &before)) << c.what;

        const LOGFONT now = c.change(dc, font);
        TEXTMETRIC after;
        TSize extent;
        // The DC is asked before RealizeFont is called below, so it must notice the change by
        // itself.
        ASSERT_TRUE(GetTextMetrics(dc, &after)) << c.what;
        ASSERT_TRUE(GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &extent)) << c.what;

        RealizedFont& fresh = RealizeFont(now);
        int freshWidth = 0;
        // The extent must be the plain sum of the advances. The cast keeps codes above 127 from
        // turning negative where char is signed.
        for (char code : text)
            freshWidth += fresh.Advance(static_cast<unsigned char>(code));
        // Same object, not just equal metrics: a stale font with matching numbers would still fail
        // here.
        EXPECT_EQ(&SelectedFont(*FindDC(dc)), &fresh) << c.what;
        EXPECT_EQ(after.tmHeight, fresh.Metrics().tmHeight) << c.what;
        EXPECT_EQ(after.tmAveCharWidth, fresh.Metrics().tmAveCharWidth) << c.what;
        EXPECT_EQ(extent.cx, freshWidth) << c.what;

        // Reset after each case, since one of the changes turns the switch on.
        SetTestFontForAllFaces(false);
        // The DC goes first because the font is still selected into it.
        DeleteDC(dc);
        DeleteObject(font);
    }
}
