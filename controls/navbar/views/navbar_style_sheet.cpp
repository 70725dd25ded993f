/*
 * Turns the text of a shell style sheet into font settings and one border colour. The parser
 * splits the text into lines once, in its constructor; after that each request finds a line by
 * selector, removes its spaces and cuts out one value by property name. Colour values go through
 * ParseColor, which reads hexadecimal digits or looks in the keyword table. ApplyShellStyleSheet
 * runs these steps over the caller's fonts from the general selector to the hover one, so later
 * selectors override earlier ones. CreateMessageFont stands apart: it fills a font from the
 * system's settings, with no style sheet involved.
 */
#include "controls/navbar/views/navbar_style_sheet.h"

#include "platform/forms/graphics_objects.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/stock_objects.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"
#include "platform/user/system_metrics.h"

#include <array>
#include <cctype>

namespace
{

// The high bit marks a system colour and the low bits hold its index: Sys(15) is 0x8000000F, the
// button face. Such a value follows the user's colour scheme instead of fixing red, green and
// blue.
constexpr TColor Sys(unsigned index)
{
    return TColorOf(0x80000000u + index);
}

// Red sits in the lowest byte, the reverse of the order in "#RRGGBB": aliceblue, F0 F8 FF, becomes
// 0x00FFF8F0.
constexpr TColor RGB_(unsigned r, unsigned g, unsigned b)
{
    return TColorOf(r | (g << 8) | (b << 16));
}
// The short name serves the table below and is undefined right after it, so it does not reach
// later code.
#define RGB(r, g, b) RGB_(r, g, b)

// ParseColor scans the table from the top and compares exactly, so the keywords must stay in lower
// case as style sheets write them.
constexpr TdxStyleSheetColor kColors[] = {
    {"aliceblue", RGB(0xF0, 0xF8, 0xFF)}, {"antiquewhite", RGB(0xFA, 0xEB, 0xD7)}, {"aqua", RGB(0x00, 0xFF, 0xFF)},
    {"aquamarine", RGB(0x7F, 0xFF, 0xD4)}, {"azure", RGB(0xF0, 0xFF, 0xFF)}, {"beige", RGB(0xF5, 0xF5, 0xDC)},
    {"bisque", RGB(0xFF, 0xE4, 0xC4)}, {"black", RGB(0x00, 0x00, 0x00)}, {"blanchedalmond", RGB(0xFF, 0xEB, 0xCD)},
    {"blue", RGB(0x00, 0x00, 0xFF)}, {"blueviolet", RGB(0x8A, 0x2B, 0xE2)}, {"brown", RGB(0xA5, 0x2A, 0x2A)},
    {"burlywood", RGB(0xDE, 0xB8, 0x87)}, {"cadetblue", RGB(0x5F, 0x9E, 0xA0)},
    {"chartreuse", RGB(0x7F, 0xFF, 0x00)}, {"chocolate", RGB(0xD2, 0x69, 0x1E)}, {"coral", RGB(0xFF, 0x7F, 0x50)},
    {"cornflowerblue", RGB(0x64, 0x95, 0xED)}, {"cornsilk", RGB(0xFF, 0xF8, 0xDC)},
    {"crimson", RGB(0xDC, 0x14, 0x3C)}, {"cyan", RGB(0x00, 0xFF, 0xFF)}, {"darkblue", RGB(0x00, 0x00, 0x8B)},
    {"darkcyan", RGB(0x00, 0x8B, 0x8B)}, {"darkgoldenrod", RGB(0xB8, 0x86, 0x0B)},
    {"darkgray", RGB(0xA9, 0xA9, 0xA9)}, {"darkgreen", RGB(0x00, 0x64, 0x00)}, {"darkkhaki", RGB(0xBD, 0xB7, 0x6B)},
    {"darkmagenta", RGB(0x8B, 0x00, 0x8B)}, {"darkolivegreen", RGB(0x55, 0x6B, 0x2F)},
    {"darkorange", RGB(0xFF, 0x8C, 0x00)}, {"darkorchid", RGB(0x99, 0x32, 0xCC)}, {"darkred", RGB(0x8B, 0x00, 0x00)},
    {"darksalmon", RGB(0xE9, 0x96, 0x7A)}, {"darkseagreen", RGB(0x8F, 0xBC, 0x8F)},
    {"darkslateblue", RGB(0x48, 0x3D, 0x8B)}, {"darkslategray", RGB(0x2F, 0x4F, 0x4F)},
    {"darkturquoise", RGB(0x00, 0xCE, 0xD1)}, {"darkviolet", RGB(0x94, 0x00, 0xD3)},
    {"deeppink", RGB(0xFF, 0x14, 0x93)}, {"deepskyblue", RGB(0x00, 0xBF, 0xFF)}, {"dimgray", RGB(0x69, 0x69, 0x69)},
    {"dodgerblue", RGB(0x1E, 0x90, 0xFF)}, {"firebrick", RGB(0xB2, 0x22, 0x22)},
    {"floralwhite", RGB(0xFF, 0xFA, 0xF0)}, {"forestgreen", RGB(0x22, 0x8B, 0x22)},
    {"fuchsia", RGB(0xFF, 0x00, 0xFF)}, {"gainsboro", RGB(0xDC, 0xDC, 0xDC)}, {"ghostwhite", RGB(0xF8, 0xF8, 0xFF)},
    {"gold", RGB(0xFF, 0xD7, 0x00)}, {"goldenrod", RGB(0xDA, 0xA5, 0x20)}, {"gray", RGB(0x80, 0x80, 0x80)},
    {"green", RGB(0x00, 0x80, 0x00)}, {"greenyellow", RGB(0xAD, 0xFF, 0x2F)}, {"honeydew", RGB(0xF0, 0xFF, 0xF0)},
    {"hotpink", RGB(0xFF, 0x69, 0xB4)}, {"indianred", RGB(0xCD, 0x5C, 0x5C)}, {"indigo", RGB(0x4B, 0x00, 0x82)},
    {"ivory", RGB(0xFF, 0xFF, 0xF0)}, {"khaki", RGB(0xF0, 0xE6, 0x8C)}, {"lavender", RGB(0xE6, 0xE6, 0xFA)},
    {"lavenderblush", RGB(0xFF, 0xF0, 0xF5)}, {"lawngreen", RGB(0x7C, 0xFC, 0x00)},
    {"lemonchiffon", RGB(0xFF, 0xFA, 0xCD)}, {"lightblue", RGB(0xAD, 0xD8, 0xE6)},
    {"lightcoral", RGB(0xF0, 0x80, 0x80)}, {"lightcyan", RGB(0xE0, 0xFF, 0xFF)},
    {"lightgoldenrodyellow", RGB(0xFA, 0xFA, 0xD2)}, {"lightgray", RGB(0xD3, 0xD3, 0xD3)},
    {"lightgreen", RGB(0x90, 0xEE, 0x90)}, {"lightpink", RGB(0xFF, 0xB6, 0xC1)},
    {"lightsalmon", RGB(0xFF, 0xA0, 0x7A)}, {"lightseagreen", RGB(0x20, 0xB2, 0xAA)},
    {"lightskyblue", RGB(0x87, 0xCE, 0xFA)}, {"lightslategray", RGB(0x77, 0x88, 0x99)},
    {"lightsteelblue", RGB(0xB0, 0xC4, 0xDE)}, {"lightyellow", RGB(0xFF, 0xFF, 0xE0)},
    {"lime", RGB(0x00, 0xFF, 0x00)}, {"limegreen", RGB(0x32, 0xCD, 0x32)}, {"linen", RGB(0xFA, 0xF0, 0xE6)},
    {"magenta", RGB(0xFF, 0x00, 0xFF)}, {"maroon", RGB(0x80, 0x00, 0x00)},
    {"mediumaquamarine", RGB(0x66, 0xCD, 0xAA)}, {"mediumblue", RGB(0x00, 0x00, 0xCD)},
    {"mediumorchid", RGB(0xBA, 0x55, 0xD3)}, {"mediumpurple", RGB(0x93, 0x70, 0xDB)},
    {"mediumseagreen", RGB(0x3C, 0xB3, 0x71)}, {"mediumslateblue", RGB(0x7B, 0x68, 0xEE)},
    {"mediumspringgreen", RGB(0x00, 0xFA, 0x9A)}, {"mediumturquoise", RGB(0x48, 0xD1, 0xCC)},
    {"mediumvioletred", RGB(0xC7, 0x15, 0x85)}, {"midnightblue", RGB(0x19, 0x19, 0x70)},
    {"mintcream", RGB(0xF5, 0xFF, 0xFA)}, {"mistyrose", RGB(0xFF, 0xE4, 0xE1)}, {"moccasin", RGB(0xFF, 0xE4, 0xB5)},
    {"navajowhite", RGB(0xFF, 0xDE, 0xAD)}, {"navy", RGB(0x00, 0x00, 0x80)}, {"oldlace", RGB(0xFD, 0xF5, 0xE6)},
    {"olive", RGB(0x80, 0x80, 0x00)}, {"olivedrab", RGB(0x6B, 0x8E, 0x23)}, {"orange", RGB(0xFF, 0xA5, 0x00)},
    {"orangered", RGB(0xFF, 0x45, 0x00)}, {"orchid", RGB(0xDA, 0x70, 0xD6)},
    {"palegoldenrod", RGB(0xEE, 0xE8, 0xAA)}, {"palegreen", RGB(0x98, 0xFB, 0x98)},
    {"paleturquoise", RGB(0xAF, 0xEE, 0xEE)}, {"palevioletred", RGB(0xDB, 0x70, 0x93)},
    {"papayawhip", RGB(0xFF, 0xEF, 0xD5)}, {"peachpuff", RGB(0xFF, 0xDA, 0xB9)}, {"peru", RGB(0xCD, 0x85, 0x3F)},
    {"pink", RGB(0xFF, 0xC0, 0xCB)}, {"plum", RGB(0xDD, 0xA0, 0xDD)}, {"powderblue", RGB(0xB0, 0xE0, 0xE6)},
    {"purple", RGB(0x80, 0x00, 0x80)}, {"red", RGB(0xFF, 0x00, 0x00)}, {"rosybrown", RGB(0xBC, 0x8F, 0x8F)},
    {"royalblue", RGB(0x41, 0x69, 0xE1)}, {"saddlebrown", RGB(0x8B, 0x45, 0x13)}, {"salmon", RGB(0xFA, 0x80, 0x72)},
    {"sandybrown", RGB(0xF4, 0xA4, 0x60)}, {"seagreen", RGB(0x2E, 0x8B, 0x57)}, {"seashell", RGB(0xFF, 0xF5, 0xEE)},
    {"sienna", RGB(0xA0, 0x52, 0x2D)}, {"silver", RGB(0xC0, 0xC0, 0xC0)}, {"skyblue", RGB(0x87, 0xCE, 0xEB)},
    {"slateblue", RGB(0x6A, 0x5A, 0xCD)}, {"slategray", RGB(0x70, 0x80, 0x90)}, {"snow", RGB(0xFF, 0xFA, 0xFA)},
    {"springgreen", RGB(0x00, 0xFF, 0x7F)}, {"steelblue", RGB(0x46, 0x82, 0xB4)}, {"tan", RGB(0xD2, 0xB4, 0x8C)},
    {"teal", RGB(0x00, 0x80, 0x80)}, {"thistle", RGB(0xD8, 0xBF, 0xD8)}, {"tomato", RGB(0xFF, 0x63, 0x47)},
    {"turquoise", RGB(0x40, 0xE0, 0xD0)}, {"violet", RGB(0xEE, 0x82, 0xEE)}, {"wheat", RGB(0xF5, 0xDE, 0xB3)},
    {"white", RGB(0xFF, 0xFF, 0xFF)}, {"whitesmoke", RGB(0xF5, 0xF5, 0xF5)}, {"yellow", RGB(0xFF, 0xFF, 0x00)},
    {"yellowgreen", RGB(0x9A, 0xCD, 0x32)},

    {"activeborder", Sys(10)}, {"activecaption", Sys(2)}, {"appworkspace", Sys(12)}, {"background", Sys(1)},
    {"buttonface", Sys(15)}, {"buttonhighlight", Sys(20)}, {"buttonshadow", Sys(16)}, {"buttontext", Sys(18)},
    {"captiontext", Sys(9)}, {"graytext", Sys(17)}, {"highlight", Sys(13)}, {"highlighttext", Sys(14)},
    {"inactiveborder", Sys(11)}, {"inactivecaption", Sys(3)}, {"inactivecaptiontext", Sys(19)},
    {"infobackground", Sys(24)}, {"infotext", Sys(23)}, {"menu", Sys(4)}, {"menutext", Sys(7)},
    {"scrollbar", Sys(0)}, {"threeddarkshadow", Sys(21)}, {"threedface", Sys(15)}, {"threedhighlight", Sys(20)},
    {"threedlightshadow", Sys(22)}, {"threedshadow", Sys(16)}, {"window", Sys(5)}, {"windowframe", Sys(6)},
    {"windowtext", Sys(8)},
};
#undef RGB

// An entry lost or added by mistake stops the build here; a deliberate change must adjust the
// counts, colour names first and system keywords second.
static_assert(std::size(kColors) == 140 + 28);

// Lets GetValue find "FONT-SIZE:" even where the sheet has a space before the colon. Only the
// space character goes; tabs stay.
AnsiString RemoveSpaces(std::string_view text)
{
    AnsiString result;
    for (char c : text)
        if (c != ' ')
            result += c;
    return result;
}

}  // namespace

std::span<const TdxStyleSheetColor> StyleSheetColors()
{
    return kColors;
}

TdxStyleSheetParser::TdxStyleSheetParser(std::string_view text)
{
    const AnsiString trimmed = Trim(text);
    std::size_t start = 0;
    // For "a\r\nb" the first pass stores "a" and moves start to 3, the second stores "b" and moves
    // start to 5, past the size of 4, which ends the loop. Empty text still gives one empty line,
    // which no non-empty selector matches.
    while (start <= trimmed.size()) {
        std::size_t end = trimmed.find_first_of("\r\n", start);
        if (end == AnsiString::npos)
            end = trimmed.size();
        FLines.push_back(trimmed.substr(start, end - start));
        // A CR LF pair is one break.
        if (end < trimmed.size() && trimmed[end] == '\r' && end + 1 < trimmed.size() && trimmed[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

AnsiString TdxStyleSheetParser::FindStyle(std::string_view selector) const
{
    // Both sides are upper-cased for the comparison, but the line is returned in its own case,
    // since colour keywords are later compared exactly.
    const AnsiString upperSelector = UpperCase(selector);
    for (const AnsiString& line : FLines)
        if (UpperCase(line).starts_with(upperSelector))
            return line;
    return {};
}

AnsiString TdxStyleSheetParser::GetValue(std::string_view line, std::string_view name)
{
    const AnsiString upperLine = UpperCase(line);
    // The position found in the upper-case copy is used to cut the original line, so upper-casing
    // must keep the length of the text.
    const std::size_t at = upperLine.find(UpperCase(name));
    if (at == AnsiString::npos)
        return {};
    const std::string_view rest = line.substr(at + name.size());
    std::size_t end = rest.find(';');
    if (end == std::string_view::npos)
        end = rest.find('}');
    return AnsiString(rest.substr(0, end));
}

void TdxStyleSheetParser::ParseColor(TColor& color, std::string_view text)
{
    // Text before the "#" is skipped, so a border value such as "1pxsolid#6375D6" works: the pairs
    // 63, 75 and D6 give 0x00D67563.
    const std::size_t hash = text.find('#');
    if (hash != std::string_view::npos) {
        const std::string_view digits = text.substr(hash + 1);
        // Each pair as far as the text goes; StrToInt raises the conversion error for an empty
        // or non-hexadecimal pair.
        auto pair = [&digits](std::size_t index) {
            const std::string_view part = index < digits.size() ? digits.substr(index, 2) : std::string_view{};
            return StrToInt("$" + AnsiString(part));
        };
        // All three pairs are read before color is written, so a conversion error leaves the
        // caller's colour as it was.
        const Integer r = pair(0);
        const Integer g = pair(2);
        const Integer b = pair(4);
        color = TColorOf(std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16));
        return;
    }
    // Empty text, which GetValue returns for an absent property, matches no keyword and leaves
    // color alone.
    for (const TdxStyleSheetColor& entry : kColors)
        if (entry.Keyword == text) {
            color = entry.Color;
            return;
        }
}

void TdxStyleSheetParser::ApplyFont(TFont* font, std::string_view selector) const
{
    // The spaces go only after the lookup, because a selector such as "BODY " needs its trailing
    // space to match.
    const AnsiString line = RemoveSpaces(FindStyle(selector));
    if (line.empty())
        return;
    // "9pt" leaves "9". A value without digits leaves the size alone and never reaches StrToInt,
    // which would raise on empty text.
    AnsiString size;
    for (char c : GetValue(line, "FONT-SIZE:"))
        if (std::isdigit(static_cast<unsigned char>(c)))
            size += c;
    if (!size.empty())
        font->SetSize(StrToInt(size));
    // A weight other than these two words, such as "700", changes nothing, so the font keeps what
    // an earlier selector gave it.
    const AnsiString weight = UpperCase(GetValue(line, "FONT-WEIGHT:"));
    if (weight == "BOLD")
        font->SetStyle(font->GetStyle() + fsBold);
    else if (weight == "NORMAL")
        font->SetStyle(font->GetStyle() - fsBold);
    const AnsiString decoration = UpperCase(GetValue(line, "TEXT-DECORATION:"));
    if (decoration == "UNDERLINE")
        font->SetStyle(font->GetStyle() + fsUnderline);
    else if (decoration == "NONE")
        font->SetStyle(font->GetStyle() - fsUnderline);
    // Zero means that no colour was read, because ParseColor does not touch its argument when the
    // property is absent or the keyword unknown.
    TColor color = 0;
    ParseColor(color, GetValue(line, "COLOR:"));
    if (color > 0)
        font->SetColor(color);
}

void TdxStyleSheetParser::GetBorderColor(TColor& color, std::string_view selector) const
{
    // With no matching line the value is empty too, so the lookup needs no check of its own here.
    const AnsiString line = RemoveSpaces(FindStyle(selector));
    ParseColor(color, StringReplace(GetValue(line, "BORDER:"), "'", "", {TReplaceFlag::rfReplaceAll}));
}

void ApplyShellStyleSheet(std::string_view text, TdxShellStyleFonts& fonts)
{
    // The four font pointers must be set, because ApplyFont calls through them without a check.
    // The order of the loops matters: each selector writes over what the wider ones before it set.
    const TdxStyleSheetParser parser(text);
    for (TFont* font : {fonts.Caption, fonts.HotCaption, fonts.Link, fonts.HotLink})
        parser.ApplyFont(font, "BODY ");
    for (TFont* font : {fonts.Link, fonts.HotLink})
        parser.ApplyFont(font, "A ");
    for (TFont* font : {fonts.Caption, fonts.HotCaption})
        parser.ApplyFont(font, ".LEARNABOUTCAPTION ");
    // This comes last so that the hot fonts differ: if "A " says no underline and "A:HOVER " says
    // underline, Link ends plain and HotLink underlined.
    for (TFont* font : {fonts.HotCaption, fonts.HotLink})
        parser.ApplyFont(font, "A:HOVER ");
    parser.GetBorderColor(fonts.BorderColor, ".LEARNABOUTBOX");
}

void CreateMessageFont(TFont* font)
{
    NONCLIENTMETRICS metrics{};
    // Windows reads the structure's size from this field, so it must be filled before the call.
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        const LOGFONT& log = metrics.lfMessageFont;
        font->SetName(log.lfFaceName);
        font->SetHeight(log.lfHeight);
        font->SetCharset(log.lfCharSet);
        // The whole style set is replaced, so an underline or italic the font had before is gone.
        // FW_BOLD is 700, so a weight of 600 counts as regular.
        font->SetStyle(log.lfWeight >= FW_BOLD ? TFontStyles{} + fsBold : TFontStyles{});
    } else {
        // A stock object: the font never deletes it.
        font->SetHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
}
