#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <functional>
#include <string_view>

// A colour of the class library: 0x00BBGGRR for a plain colour, 0x80000000 + index for a system
// colour (resolved when drawing, so a changed scheme shows at once), and two reserved values.
using TColor = Integer;

inline constexpr TColor TColorOf(std::uint32_t value)
{
    return static_cast<TColor>(value);
}

inline constexpr TColor clSystemColor = TColorOf(0x80000000u);
inline constexpr TColor clNone = TColorOf(0x1FFFFFFFu);
inline constexpr TColor clDefault = TColorOf(0x20000000u);

inline constexpr TColor clScrollBar = TColorOf(0x80000000u);
inline constexpr TColor clBackground = TColorOf(0x80000001u);
inline constexpr TColor clActiveCaption = TColorOf(0x80000002u);
inline constexpr TColor clInactiveCaption = TColorOf(0x80000003u);
inline constexpr TColor clMenu = TColorOf(0x80000004u);
inline constexpr TColor clWindow = TColorOf(0x80000005u);
inline constexpr TColor clWindowFrame = TColorOf(0x80000006u);
inline constexpr TColor clMenuText = TColorOf(0x80000007u);
inline constexpr TColor clWindowText = TColorOf(0x80000008u);
inline constexpr TColor clCaptionText = TColorOf(0x80000009u);
inline constexpr TColor clActiveBorder = TColorOf(0x8000000Au);
inline constexpr TColor clInactiveBorder = TColorOf(0x8000000Bu);
inline constexpr TColor clAppWorkSpace = TColorOf(0x8000000Cu);
inline constexpr TColor clHighlight = TColorOf(0x8000000Du);
inline constexpr TColor clHighlightText = TColorOf(0x8000000Eu);
inline constexpr TColor clBtnFace = TColorOf(0x8000000Fu);
inline constexpr TColor clBtnShadow = TColorOf(0x80000010u);
inline constexpr TColor clGrayText = TColorOf(0x80000011u);
inline constexpr TColor clBtnText = TColorOf(0x80000012u);
inline constexpr TColor clInactiveCaptionText = TColorOf(0x80000013u);
inline constexpr TColor clBtnHighlight = TColorOf(0x80000014u);
inline constexpr TColor cl3DDkShadow = TColorOf(0x80000015u);
inline constexpr TColor cl3DLight = TColorOf(0x80000016u);
inline constexpr TColor clInfoText = TColorOf(0x80000017u);
inline constexpr TColor clInfoBk = TColorOf(0x80000018u);
inline constexpr TColor clHotLight = TColorOf(0x8000001Au);
inline constexpr TColor clGradientActiveCaption = TColorOf(0x8000001Bu);
inline constexpr TColor clGradientInactiveCaption = TColorOf(0x8000001Cu);
inline constexpr TColor clMenuHighlight = TColorOf(0x8000001Du);
inline constexpr TColor clMenuBar = TColorOf(0x8000001Eu);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// The RGB value a colour draws with: system colours through the current scheme, plain colours
// as they are.
COLORREF ColorToRGB(TColor color);

// Names of colours for form descriptions and property editors: "clBtnFace" and so on. Names
// compare case-insensitively; a colour without a name is written as a hexadecimal number.
bool ColorToIdent(Integer color, AnsiString& ident);
bool IdentToColor(std::string_view ident, Integer& color);
AnsiString ColorToString(TColor color);
// A name, or a number as StrToInt reads it; anything else raises EConvertError.
TColor StringToColor(std::string_view text);
// Calls proc with each colour name, in table order.
void GetColorValues(const std::function<void(const AnsiString&)>& proc);

// The ident map published colour properties name, so descriptions store "clBtnFace".
extern const TIdentMapInfo ColorIdentMap;
