/*
 * Compares the colour name tables with outside sources and checks the texts made from colours. The
 * HTML 4 and X11 tables are held against a reference file, which ReadReference parses into one map
 * per table and ExpectTableMatches looks up by lower-case name; the platform table is held against
 * IdentToColor. The ColorTexts tests then cover GetColorName, which chooses between a name, a
 * description and a formatted value, and FormatColorValue, which writes the value itself.
 */
#include "controls/editors/specialised/color_names.h"

#include "platform/rtl/format.h"
#include "tests/support/test_data.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// "RRGGBB" as the colour combo box stores it: red in the low byte.
TColor FromHex(const std::string& hex)
{
    const unsigned long rgb = std::stoul(hex, nullptr, 16);
    return TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// The reference names printed by tools/print_colour_names.py, table by table.
std::map<std::string, std::map<std::string, TColor>> ReadReference()
{
    // A file that cannot be opened yields no tables; the caller's reference.at() then throws, so
    // the test fails instead of passing on nothing.
    std::ifstream in(OwnTestDataPath("controls/editors/specialised/colour_names.txt"));
    std::map<std::string, std::map<std::string, TColor>> tables;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string table, name, hex;
        // Fields are split at white space, so a name must be one word. It must also be in lower
        // case, because the lookup lowers only the name from the code's table.
        fields >> table >> name >> hex;
        tables[table][name] = FromHex(hex);
    }
    return tables;
}

// Order is not compared here, which lets both X11 tables share one reference.
void ExpectTableMatches(std::span<const TcxColorNameEntry> table, const std::map<std::string, TColor>& reference)
{
    EXPECT_EQ(table.size(), reference.size());
    for (const TcxColorNameEntry& entry : table) {
        const auto found = reference.find(Lower(entry.Name));
        // Must stop before found->second is read from the end iterator. ASSERT leaves only this
        // helper, so the calling test goes on to its next table.
        ASSERT_NE(found, reference.end()) << entry.Name;
        EXPECT_EQ(entry.Color, found->second) << entry.Name;
    }
}

TEST(ColorNames, TablesMatchTheReferenceColourLists)
{
    const auto reference = ReadReference();
    // Fixed sizes guard the reference itself: a shortened file would otherwise only show up as a
    // mismatch in the tables.
    ASSERT_EQ(reference.at("html4").size(), 16u);
    ASSERT_EQ(reference.at("x11").size(), 140u);
    ExpectTableMatches(Html4ColorNames(), reference.at("html4"));
    ExpectTableMatches(X11ColorNames(), reference.at("x11"));
    ExpectTableMatches(X11OrderedColorNames(), reference.at("x11"));

    // Alphabetical, one grey spelled "LightGrey", and the two pairs of equal colours kept apart.
    const auto x11 = X11ColorNames();
    EXPECT_TRUE(std::is_sorted(x11.begin(), x11.end(), [](const TcxColorNameEntry& a, const TcxColorNameEntry& b) {
        return Lower(a.Name) < Lower(b.Name);
    }));
    EXPECT_STREQ(x11.front().Name, "AliceBlue");
    EXPECT_STREQ(x11.back().Name, "YellowGreen");
    // FindColorName returns the first entry with the colour, so table order decides between equal
    // colours: 0xFFFF00 is Aqua alphabetically but Cyan in the ordered table.
    EXPECT_STREQ(FindColorName(x11, TColor(0xD3D3D3)), "LightGrey");
    EXPECT_STREQ(FindColorName(x11, TColor(0xFFFF00)), "Aqua") << "Aqua comes before Cyan";
    EXPECT_STREQ(FindColorName(X11OrderedColorNames(), TColor(0xFFFF00)), "Cyan");
    EXPECT_STREQ(FindColorName(X11OrderedColorNames(), TColor(0xFF00FF)), "Magenta");
    EXPECT_STREQ(X11OrderedColorNames().front().Name, "LightPink");
    EXPECT_STREQ(X11OrderedColorNames().back().Name, "Black");
    const auto html = Html4ColorNames();
    EXPECT_STREQ(html[0].Name, "Black");
    EXPECT_STREQ(html[15].Name, "Aqua");
}

TEST(ColorNames, PlatformTableHoldsTheClassLibrarysConstants)
{
    const auto table = PlatformColorNames();
    ASSERT_EQ(table.size(), 43u);
    std::set<std::string> names;
    for (const TcxColorNameEntry& entry : table) {
        Integer value = 0;
        // IdentToColor supplies the expected value by name; an unknown name ends the test, as
        // value would still be 0, which is black.
        ASSERT_TRUE(IdentToColor(entry.Name, value)) << entry.Name;
        EXPECT_EQ(entry.Color, TColor(value)) << entry.Name;
        names.insert(entry.Name);
    }
    // A set drops repeats, so 43 here means that no name occurs twice.
    EXPECT_EQ(names.size(), 43u);
    EXPECT_STREQ(table[0].Name, "clBlack");
    EXPECT_STREQ(table[15].Name, "clWhite");
    EXPECT_STREQ(table[16].Name, "clActiveBorder");
    EXPECT_STREQ(table[42].Name, "clWindowText");
    // System colours have the top bit set and the system colour index below it: index 10 gives
    // 0x8000000A.
    EXPECT_EQ(table[16].Color, TColor(0x8000000A));
    EXPECT_STREQ(FindColorName(table, clNone), "clNone");
    EXPECT_EQ(FindColorName(table, TColor(0x123456)), nullptr);
}

} // namespace

namespace {

TEST(ColorTexts, ValuesAndNamesPerFormatAndConvention)
{
    // The button face colour depends on the system's settings, so its expected text is worked out
    // at run time.
    const COLORREF face = ColorToRGB(clBtnFace);
    const AnsiString faceRgb = std::to_string(GetRValue(face)) + "." + std::to_string(GetGValue(face)) + "." +
                               std::to_string(GetBValue(face));
    struct Case
    {
        TColor Color;
        AnsiString Description;
        TcxColorNamingConvention Convention;
        TcxColorValueFormat Format;
        AnsiString Expected;
    };
    // A name known to the convention wins over the format: clRed stays "Red" even in hexadecimal.
    // Otherwise the value is written out: clBtnFace is 0x8000000F, which as a signed integer is
    // -2147483633, and 0x908071 becomes "$718090", red first. Without a convention the description
    // is returned, even when empty.
    const Case cases[] = {
        {clBtnFace, "", cxncHTML4, cxcvInteger, "-2147483633"},
        {clBtnFace, "", cxncHTML4, cxcvRGB, faceRgb},
        {clBtnFace, "", cxncMorvex, cxcvRGB, "clBtnFace"},
        {TColor(0x908070), "", cxncX11, cxcvRGB, "SlateGray"},
        {TColor(0x908071), "", cxncX11, cxcvRGB, "113.128.144"},
        {TColor(0x908071), "", cxncX11, cxcvHexadecimal, "$718090"},
        {clRed, "", cxncHTML4, cxcvHexadecimal, "Red"},
        {TColor(0x010203), "Своя"_cp, cxncNone, cxcvRGB, "Своя"_cp},
        {TColor(0x010203), "", cxncNone, cxcvRGB, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetColorName(c.Color, c.Description, c.Convention, c.Format), c.Expected)
            << std::hex << c.Color << " " << int(c.Convention) << " " << int(c.Format);
}

TEST(ColorTexts, ValuesReadAsTheGeneralFormatterWritesThem)
{
    // Zero and small components test the padding: hexadecimal needs two digits each, the dotted
    // form none, so 0 gives "$000000" and "0.0.0".
    for (const TColor color : {TColor(0), TColor(0x0A0B0C), TColor(0xFFFFFF), TColor(0x00FF80), TColor(0x7F0AF0),
                               clBtnFace, clNone, clDefault, TColor(0x123456)}) {
        const COLORREF rgb = ColorToRGB(color);
        const Integer r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
        // The integer format keeps the raw value, system bit included, while the other two use the
        // colour resolved by ColorToRGB. For 0x123456 they give "$563412" and "86.52.18".
        EXPECT_EQ(FormatColorValue(color, cxcvInteger), Format("%d", {Integer(color)})) << std::hex << color;
        EXPECT_EQ(FormatColorValue(color, cxcvHexadecimal), Format("%s%.2x%.2x%.2x", {AnsiString("$"), r, g, b}))
            << std::hex << color;
        EXPECT_EQ(FormatColorValue(color, cxcvRGB), Format("%d.%d.%d", {r, g, b})) << std::hex << color;
    }
}

} // namespace
