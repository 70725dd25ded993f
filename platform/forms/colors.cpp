/*
 * Translates colours between numbers, names and the RGB values used for drawing. One table of
 * names serves both directions, and both searches run through it from the top, so its order
 * decides which entry wins. ColorIdentMap offers the same two searches to the property system
 * through adapters that work with 64-bit values.
 */
#include "platform/forms/colors.h"

#include "platform/gdi/system_colors.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/int_text.h"

#include <cstdint>

namespace {
// The name is a view of a string literal and so stays valid for the whole run.
struct ColorName
{
    TColor Color;
    std::string_view Name;
};

// The standard colours first, then the system colours, as property editors list them.
constexpr ColorName kColorNames[] = {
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
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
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
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Leaves value untouched when the name is unknown.
bool ColorIdentToInt64(std::string_view ident, Int64& value)
{
    Integer color = 0;
    if (!IdentToColor(ident, color))
        return false;
    value = color;
    return true;
}

bool ColorInt64ToIdent(Int64 value, AnsiString& ident)
{
    return ColorToIdent(static_cast<Integer>(value), ident);
}
} // namespace

// Constant initialisation makes the map usable by initialisers of other static objects, whatever
// order they run in.
constinit const TIdentMapInfo ColorIdentMap{&ColorIdentToInt64, &ColorInt64ToIdent};

COLORREF ColorToRGB(TColor color)
{
    // System colours have the top bit set and are therefore negative; the low byte is the index,
    // so clBtnFace (0x8000000F) asks for 15. clNone and clDefault are positive and come back
    // unchanged.
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}

// Compares the stored number, not the resolved colour. 0xC0C0C0 gives "clSilver", as clLtGray has
// no entry.
bool ColorToIdent(Integer color, AnsiString& ident)
{
    for (const ColorName& entry : kColorNames) {
        if (entry.Color == color) {
            ident = AnsiString(entry.Name);
            return true;
        }
    }
    return false;
}

bool IdentToColor(std::string_view ident, Integer& color)
{
    for (const ColorName& entry : kColorNames) {
        if (SameText(entry.Name, ident)) {
            color = entry.Color;
            return true;
        }
    }
    return false;
}

AnsiString ColorToString(TColor color)
{
    AnsiString ident;
    if (ColorToIdent(color, ident))
        return ident;
    // 0x123456 becomes "$00123456", which StringToColor reads back.
    return "$" + IntToHex(color, 8);
}

TColor StringToColor(std::string_view text)
{
    Integer color = 0;
    if (IdentToColor(text, color))
        return color;
    // Hexadecimal system colours ("$8000000F") exceed Integer, so read wider and keep the bits.
    const Int64 value = StrToInt64(text);
    if (value < Int64(INT32_MIN) || value > Int64(UINT32_MAX))
        return StrToInt(text); // raises the conversion error with the text
    // "$8000000F" is read as 2147483663, and the two casts turn it into the negative number
    // clBtnFace has; -2147483633 leads to the same colour.
    return static_cast<TColor>(static_cast<std::uint32_t>(value));
}

void GetColorValues(const std::function<void(const AnsiString&)>& proc)
{
    for (const ColorName& entry : kColorNames)
        proc(AnsiString(entry.Name));
}
