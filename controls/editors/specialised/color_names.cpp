/*
 * Turns a colour into the text shown for it, from constant name tables or, where no name fits,
 * from its numeric value. GetColorName drives the path: the naming convention picks a table, the
 * table is searched for the exact colour value, and a miss falls through to the formatted number.
 * The tables are also handed out whole as spans, so a caller can walk them in their stored order.
 * No state is kept between calls, but row order matters: the search takes the first match, and two
 * of the tables hold some colours under two names.
 */
#include "controls/editors/specialised/color_names.h"

#include "platform/rtl/int_text.h"

namespace {

// Names here are the constants' own identifiers, so red reads "clRed". Besides plain colours the
// table holds system colours such as clBtnFace and the special values clDefault and clNone, which
// the tables below, written as plain 0x00BBGGRR values, do not have. A system colour is therefore
// named for its role, whatever shade the desktop currently gives it.
const TcxColorNameEntry kPlatform[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Values are laid out as 0x00BBGGRR, with red in the lowest byte, so the web colour F0F8FF is
// written 0x00FFF8F0; a web value pasted in unchanged would swap red and blue. Rows run
// alphabetically by name. Two colours appear twice: 0x00FFFF00 as Aqua and Cyan, 0x00FF00FF as
// Fuchsia and Magenta. A search from the top answers Aqua and Fuchsia, so moving those rows would
// change the names shown.
const TcxColorNameEntry kX11[] = {
    {0x00FFF8F0, "AliceBlue"}, {0x00D7EBFA, "AntiqueWhite"}, {0x00FFFF00, "Aqua"}, {0x00D4FF7F, "Aquamarine"},
    {0x00FFFFF0, "Azure"}, {0x00DCF5F5, "Beige"}, {0x00C4E4FF, "Bisque"}, {0x00000000, "Black"},
    {0x00CDEBFF, "BlanchedAlmond"}, {0x00FF0000, "Blue"}, {0x00E22B8A, "BlueViolet"}, {0x002A2AA5, "Brown"},
    {0x0087B8DE, "BurlyWood"}, {0x00A09E5F, "CadetBlue"}, {0x0000FF7F, "Chartreuse"},
    {0x001E69D2, "Chocolate"}, {0x00507FFF, "Coral"}, {0x00ED9564, "CornflowerBlue"},
    {0x00DCF8FF, "Cornsilk"}, {0x003C14DC, "Crimson"}, {0x00FFFF00, "Cyan"}, {0x008B0000, "DarkBlue"},
    {0x008B8B00, "DarkCyan"}, {0x000B86B8, "DarkGoldenrod"}, {0x00A9A9A9, "DarkGray"},
    {0x00006400, "DarkGreen"}, {0x006BB7BD, "DarkKhaki"}, {0x008B008B, "DarkMagenta"},
    {0x002F6B55, "DarkOliveGreen"}, {0x00008CFF, "DarkOrange"}, {0x00CC3299, "DarkOrchid"},
    {0x0000008B, "DarkRed"}, {0x007A96E9, "DarkSalmon"}, {0x008FBC8F, "DarkSeaGreen"},
    {0x008B3D48, "DarkSlateBlue"}, {0x004F4F2F, "DarkSlateGray"}, {0x00D1CE00, "DarkTurquoise"},
    {0x00D30094, "DarkViolet"}, {0x009314FF, "DeepPink"}, {0x00FFBF00, "DeepSkyBlue"},
    {0x00696969, "DimGray"}, {0x00FF901E, "DodgerBlue"}, {0x002222B2, "FireBrick"},
    {0x00F0FAFF, "FloralWhite"}, {0x00228B22, "ForestGreen"}, {0x00FF00FF, "Fuchsia"},
    {0x00DCDCDC, "Gainsboro"}, {0x00FFF8F8, "GhostWhite"}, {0x0000D7FF, "Gold"}, {0x0020A5DA, "Goldenrod"},
    {0x00808080, "Gray"}, {0x00008000, "Green"}, {0x002FFFAD, "GreenYellow"}, {0x00F0FFF0, "Honeydew"},
    {0x00B469FF, "HotPink"}, {0x005C5CCD, "IndianRed"}, {0x0082004B, "Indigo"}, {0x00F0FFFF, "Ivory"},
    {0x008CE6F0, "Khaki"}, {0x00FAE6E6, "Lavender"}, {0x00F5F0FF, "LavenderBlush"}, {0x0000FC7C, "LawnGreen"},
    {0x00CDFAFF, "LemonChiffon"}, {0x00E6D8AD, "LightBlue"}, {0x008080F0, "LightCoral"},
    {0x00FFFFE0, "LightCyan"}, {0x00D2FAFA, "LightGoldenrodYellow"}, {0x0090EE90, "LightGreen"},
    {0x00D3D3D3, "LightGrey"}, {0x00C1B6FF, "LightPink"}, {0x007AA0FF, "LightSalmon"},
    {0x00AAB220, "LightSeaGreen"}, {0x00FACE87, "LightSkyBlue"}, {0x00998877, "LightSlateGray"},
    {0x00DEC4B0, "LightSteelBlue"}, {0x00E0FFFF, "LightYellow"}, {0x0000FF00, "Lime"},
    {0x0032CD32, "LimeGreen"}, {0x00E6F0FA, "Linen"}, {0x00FF00FF, "Magenta"}, {0x00000080, "Maroon"},
    {0x00AACD66, "MediumAquamarine"}, {0x00CD0000, "MediumBlue"}, {0x00D355BA, "MediumOrchid"},
    {0x00DB7093, "MediumPurple"}, {0x0071B33C, "MediumSeaGreen"}, {0x00EE687B, "MediumSlateBlue"},
    {0x009AFA00, "MediumSpringGreen"}, {0x00CCD148, "MediumTurquoise"}, {0x008515C7, "MediumVioletRed"},
    {0x00701919, "MidnightBlue"}, {0x00FAFFF5, "MintCream"}, {0x00E1E4FF, "MistyRose"},
    {0x00B5E4FF, "Moccasin"}, {0x00ADDEFF, "NavajoWhite"}, {0x00800000, "Navy"}, {0x00E6F5FD, "OldLace"},
    {0x00008080, "Olive"}, {0x00238E6B, "OliveDrab"}, {0x0000A5FF, "Orange"}, {0x000045FF, "OrangeRed"},
    {0x00D670DA, "Orchid"}, {0x00AAE8EE, "PaleGoldenrod"}, {0x0098FB98, "PaleGreen"},
    {0x00EEEEAF, "PaleTurquoise"}, {0x009370DB, "PaleVioletRed"}, {0x00D5EFFF, "PapayaWhip"},
    {0x00B9DAFF, "PeachPuff"}, {0x003F85CD, "Peru"}, {0x00CBC0FF, "Pink"}, {0x00DDA0DD, "Plum"},
    {0x00E6E0B0, "PowderBlue"}, {0x00800080, "Purple"}, {0x000000FF, "Red"}, {0x008F8FBC, "RosyBrown"},
    {0x00E16941, "RoyalBlue"}, {0x0013458B, "SaddleBrown"}, {0x007280FA, "Salmon"},
    {0x0060A4F4, "SandyBrown"}, {0x00578B2E, "SeaGreen"}, {0x00EEF5FF, "Seashell"}, {0x002D52A0, "Sienna"},
    {0x00C0C0C0, "Silver"}, {0x00EBCE87, "SkyBlue"}, {0x00CD5A6A, "SlateBlue"}, {0x00908070, "SlateGray"},
    {0x00FAFAFF, "Snow"}, {0x007FFF00, "SpringGreen"}, {0x00B48246, "SteelBlue"}, {0x008CB4D2, "Tan"},
    {0x00808000, "Teal"}, {0x00D8BFD8, "Thistle"}, {0x004763FF, "Tomato"}, {0x00D0E040, "Turquoise"},
    {0x00EE82EE, "Violet"}, {0x00B3DEF5, "Wheat"}, {0x00FFFFFF, "White"}, {0x00F5F5F5, "WhiteSmoke"},
    {0x0000FFFF, "Yellow"}, {0x0032CD9A, "YellowGreen"},
};
// Arranged roughly by hue instead of by name, from pinks through blues and greens to reds, with a
// run from white to black at the end. The twin names sit the other way round from kX11, Magenta
// before Fuchsia and Cyan before Aqua, so a first-match search here would give different names. No
// naming convention selects this table; it is reached through X11OrderedColorNames.
const TcxColorNameEntry kX11Ordered[] = {
    {0x00C1B6FF, "LightPink"}, {0x00CBC0FF, "Pink"}, {0x003C14DC, "Crimson"}, {0x00F5F0FF, "LavenderBlush"},
    {0x009370DB, "PaleVioletRed"}, {0x00B469FF, "HotPink"}, {0x009314FF, "DeepPink"},
    {0x008515C7, "MediumVioletRed"}, {0x00D670DA, "Orchid"}, {0x00D8BFD8, "Thistle"}, {0x00DDA0DD, "Plum"},
    {0x00EE82EE, "Violet"}, {0x00FF00FF, "Magenta"}, {0x00FF00FF, "Fuchsia"}, {0x008B008B, "DarkMagenta"},
    {0x00800080, "Purple"}, {0x00D355BA, "MediumOrchid"}, {0x00D30094, "DarkViolet"},
    {0x00CC3299, "DarkOrchid"}, {0x0082004B, "Indigo"}, {0x00E22B8A, "BlueViolet"},
    {0x00DB7093, "MediumPurple"}, {0x00EE687B, "MediumSlateBlue"}, {0x00CD5A6A, "SlateBlue"},
    {0x008B3D48, "DarkSlateBlue"}, {0x00FAE6E6, "Lavender"}, {0x00FFF8F8, "GhostWhite"}, {0x00FF0000, "Blue"},
    {0x00CD0000, "MediumBlue"}, {0x00701919, "MidnightBlue"}, {0x008B0000, "DarkBlue"}, {0x00800000, "Navy"},
    {0x00E16941, "RoyalBlue"}, {0x00ED9564, "CornflowerBlue"}, {0x00DEC4B0, "LightSteelBlue"},
    {0x00998877, "LightSlateGray"}, {0x00908070, "SlateGray"}, {0x00FF901E, "DodgerBlue"},
    {0x00FFF8F0, "AliceBlue"}, {0x00B48246, "SteelBlue"}, {0x00FACE87, "LightSkyBlue"},
    {0x00EBCE87, "SkyBlue"}, {0x00FFBF00, "DeepSkyBlue"}, {0x00E6D8AD, "LightBlue"},
    {0x00E6E0B0, "PowderBlue"}, {0x00A09E5F, "CadetBlue"}, {0x00FFFFF0, "Azure"}, {0x00FFFFE0, "LightCyan"},
    {0x00EEEEAF, "PaleTurquoise"}, {0x00FFFF00, "Cyan"}, {0x00FFFF00, "Aqua"}, {0x00D1CE00, "DarkTurquoise"},
    {0x004F4F2F, "DarkSlateGray"}, {0x008B8B00, "DarkCyan"}, {0x00808000, "Teal"},
    {0x00CCD148, "MediumTurquoise"}, {0x00AAB220, "LightSeaGreen"}, {0x00D0E040, "Turquoise"},
    {0x00D4FF7F, "Aquamarine"}, {0x00AACD66, "MediumAquamarine"}, {0x009AFA00, "MediumSpringGreen"},
    {0x00FAFFF5, "MintCream"}, {0x007FFF00, "SpringGreen"}, {0x0071B33C, "MediumSeaGreen"},
    {0x00578B2E, "SeaGreen"}, {0x00F0FFF0, "Honeydew"}, {0x0090EE90, "LightGreen"}, {0x0098FB98, "PaleGreen"},
    {0x008FBC8F, "DarkSeaGreen"}, {0x0032CD32, "LimeGreen"}, {0x0000FF00, "Lime"},
    {0x00228B22, "ForestGreen"}, {0x00008000, "Green"}, {0x00006400, "DarkGreen"}, {0x0000FF7F, "Chartreuse"},
    {0x0000FC7C, "LawnGreen"}, {0x002FFFAD, "GreenYellow"}, {0x002F6B55, "DarkOliveGreen"},
    {0x0032CD9A, "YellowGreen"}, {0x00238E6B, "OliveDrab"}, {0x00DCF5F5, "Beige"},
    {0x00D2FAFA, "LightGoldenrodYellow"}, {0x00F0FFFF, "Ivory"}, {0x00E0FFFF, "LightYellow"},
    {0x0000FFFF, "Yellow"}, {0x00008080, "Olive"}, {0x006BB7BD, "DarkKhaki"}, {0x00CDFAFF, "LemonChiffon"},
    {0x00AAE8EE, "PaleGoldenrod"}, {0x008CE6F0, "Khaki"}, {0x0000D7FF, "Gold"}, {0x00DCF8FF, "Cornsilk"},
    {0x0020A5DA, "Goldenrod"}, {0x000B86B8, "DarkGoldenrod"}, {0x00F0FAFF, "FloralWhite"},
    {0x00E6F5FD, "OldLace"}, {0x00B3DEF5, "Wheat"}, {0x00B5E4FF, "Moccasin"}, {0x0000A5FF, "Orange"},
    {0x00D5EFFF, "PapayaWhip"}, {0x00CDEBFF, "BlanchedAlmond"}, {0x00ADDEFF, "NavajoWhite"},
    {0x00D7EBFA, "AntiqueWhite"}, {0x008CB4D2, "Tan"}, {0x0087B8DE, "BurlyWood"}, {0x00C4E4FF, "Bisque"},
    {0x00008CFF, "DarkOrange"}, {0x00E6F0FA, "Linen"}, {0x003F85CD, "Peru"}, {0x00B9DAFF, "PeachPuff"},
    {0x0060A4F4, "SandyBrown"}, {0x001E69D2, "Chocolate"}, {0x0013458B, "SaddleBrown"},
    {0x00EEF5FF, "Seashell"}, {0x002D52A0, "Sienna"}, {0x007AA0FF, "LightSalmon"}, {0x00507FFF, "Coral"},
    {0x000045FF, "OrangeRed"}, {0x007A96E9, "DarkSalmon"}, {0x004763FF, "Tomato"}, {0x00E1E4FF, "MistyRose"},
    {0x007280FA, "Salmon"}, {0x00FAFAFF, "Snow"}, {0x008080F0, "LightCoral"}, {0x008F8FBC, "RosyBrown"},
    {0x005C5CCD, "IndianRed"}, {0x000000FF, "Red"}, {0x002A2AA5, "Brown"}, {0x002222B2, "FireBrick"},
    {0x0000008B, "DarkRed"}, {0x00000080, "Maroon"}, {0x00FFFFFF, "White"}, {0x00F5F5F5, "WhiteSmoke"},
    {0x00DCDCDC, "Gainsboro"}, {0x00D3D3D3, "LightGrey"}, {0x00C0C0C0, "Silver"}, {0x00A9A9A9, "DarkGray"},
    {0x00808080, "Gray"}, {0x00696969, "DimGray"}, {0x00000000, "Black"},
};
// Each value is listed once, so row order has no effect on which name a search finds.
const TcxColorNameEntry kHtml4[] = {
    {0x00000000, "Black"}, {0x00C0C0C0, "Silver"}, {0x00808080, "Gray"}, {0x00FFFFFF, "White"},
    {0x00000080, "Maroon"}, {0x000000FF, "Red"}, {0x00800080, "Purple"}, {0x00FF00FF, "Fuchsia"},
    {0x00008000, "Green"}, {0x0000FF00, "Lime"}, {0x00008080, "Olive"}, {0x0000FFFF, "Yellow"},
    {0x00800000, "Navy"}, {0x00FF0000, "Blue"}, {0x00808000, "Teal"}, {0x00FFFF00, "Aqua"},
};

} // namespace

// These four accessors hand out views, not copies. The arrays are static constants, so a span
// stays valid for the whole run and the caller frees nothing.
std::span<const TcxColorNameEntry> PlatformColorNames() { return kPlatform; }
std::span<const TcxColorNameEntry> Html4ColorNames() { return kHtml4; }
std::span<const TcxColorNameEntry> X11ColorNames() { return kX11; }
std::span<const TcxColorNameEntry> X11OrderedColorNames() { return kX11Ordered; }

// Linear search that compares raw values without resolving system colours first, so clWindow does
// not match White even on a desktop where windows are white. The result points at the table's own
// text and must not be freed.
const char* FindColorName(std::span<const TcxColorNameEntry> table, TColor color)
{
    for (const TcxColorNameEntry& entry : table)
        if (entry.Color == color)
            return entry.Name;
    // An empty table ends up here too, so a convention without names needs no separate check by
    // the caller.
    return nullptr;
}

// For cxncX11 this gives the alphabetical table, which settles the twin names as Aqua and Fuchsia.
std::span<const TcxColorNameEntry> ColorNamesOf(TcxColorNamingConvention convention)
{
    // A convention with no table, cxncNone included, yields an empty span, which a search treats
    // as no match.
    switch (convention) {
    case cxncMorvex:
        return PlatformColorNames();
    case cxncHTML4:
        return Html4ColorNames();
    case cxncX11:
        return X11ColorNames();
    default:
        return {};
    }
}

// Teal, stored as 0x00808000, becomes "8421376" as an integer, "$008080" in hexadecimal and
// "0.128.128" otherwise. The integer form keeps the stored byte order, while the other two put red
// first.
AnsiString FormatColorValue(TColor color, TcxColorValueFormat format)
{
    // Built piece by piece rather than through Format: a list names every row this way on each
    // drop. The text is Format's "%d", "$%.2x%.2x%.2x" and "%d.%d.%d".
    if (format == cxcvInteger)
        return IntToStr(Integer(color));
    // Done after the integer case on purpose: that form must keep a system colour's own value,
    // while the component forms need the actual shade behind it. Their text for a system colour
    // can thus differ between desktops.
    const COLORREF rgb = ColorToRGB(color);
    // Two digits per component keep the text at a fixed width; without the padding Teal's zero red
    // would give "$08080" and the components could not be told apart.
    if (format == cxcvHexadecimal)
        return "$" + IntToHex(Int64(GetRValue(rgb)), 2) + IntToHex(Int64(GetGValue(rgb)), 2) +
               IntToHex(Int64(GetBValue(rgb)), 2);
    // Any format other than the two handled above ends here. The dots separate the components, so
    // they need no padding.
    return IntToStr(GetRValue(rgb)) + "." + IntToStr(GetGValue(rgb)) + "." + IntToStr(GetBValue(rgb));
}

// Gives the display name by convention first and by number second. MidnightBlue, 0x00701919, is
// "MidnightBlue" under cxncX11, but under cxncHTML4, whose table lacks it, the hexadecimal format
// gives "$191970".
AnsiString GetColorName(TColor color, const AnsiString& description, TcxColorNamingConvention convention,
                        TcxColorValueFormat format)
{
    // The caller's description is used in this case alone and returned as it is, even when empty;
    // the format then plays no part. Under the other conventions the description is ignored.
    if (convention == cxncNone)
        return description;
    // The null test has to come before the pointer is turned into a string, since a miss is
    // reported as nullptr and not as empty text.
    if (const char* name = FindColorName(ColorNamesOf(convention), color))
        return name;
    // Reached by custom shades outside the table, and by system colours under the HTML4 and X11
    // conventions, whose tables hold plain values.
    return FormatColorValue(color, format);
}
