#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"

#include <span>

// The colour name tables of the colour combo box: a colour (red in the low byte) and its name,
// looked up from the first entry on.
struct TcxColorNameEntry
{
    TColor Color;
    const char* Name;
};

// The class library's 16 basic colours and its system colours, clDefault and clNone (43).
std::span<const TcxColorNameEntry> PlatformColorNames();
// The 16 HTML 4 colour names.
std::span<const TcxColorNameEntry> Html4ColorNames();
// The 140 X11 colour keywords in alphabetical order ("LightGrey", the other greys "Gray"; Aqua and
// Cyan, Fuchsia and Magenta are separate entries of one value).
std::span<const TcxColorNameEntry> X11ColorNames();
// The same 140 entries ordered by hue.
std::span<const TcxColorNameEntry> X11OrderedColorNames();

// The name of the first entry whose colour is color, or nullptr.
const char* FindColorName(std::span<const TcxColorNameEntry> table, TColor color);

enum TcxColorNamingConvention : Byte
{
    cxncNone,
    cxncMorvex,
    cxncHTML4,
    cxncX11
};

enum TcxColorValueFormat : Byte
{
    cxcvRGB,
    cxcvHexadecimal,
    cxcvInteger
};

// The table a naming convention names colours from; none for cxncNone.
std::span<const TcxColorNameEntry> ColorNamesOf(TcxColorNamingConvention convention);
// "r.g.b" (system colours resolved), "$rrggbb", or the stored value as a signed integer.
AnsiString FormatColorValue(TColor color, TcxColorValueFormat format);
// cxncNone: the description as given; otherwise the first name of the colour in the convention's
// table, else the formatted value.
AnsiString GetColorName(TColor color, const AnsiString& description, TcxColorNamingConvention convention,
                        TcxColorValueFormat format);
