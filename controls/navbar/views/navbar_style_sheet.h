#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"

#include <span>
#include <string_view>
#include <vector>

class TFont;

// A colour keyword of style sheets and its colour: the 140 CSS colour names in lower case, in
// alphabetical order, then the 28 system-colour keywords mapped to system colours.
struct TdxStyleSheetColor
{
    std::string_view Keyword;
    TColor Color;
};
std::span<const TdxStyleSheetColor> StyleSheetColors();

// Reads fonts and colours out of a shell style sheet: one selector and its rules per line.
class TdxStyleSheetParser
{
public:
    // The text is trimmed and split into lines at line breaks.
    explicit TdxStyleSheetParser(std::string_view text);

    // The first line whose text begins with the selector, case ignored; empty when none. The
    // selector's trailing spaces count: "A " is not the line of "A:HOVER".
    AnsiString FindStyle(std::string_view selector) const;
    // The text after name in line (case ignored) up to the first ";", or without one up to the
    // first "}"; empty when name is absent.
    static AnsiString GetValue(std::string_view line, std::string_view name);
    // Applies the selector's size, weight, decoration and colour to font. The size keeps only the
    // digits of its value; a colour is applied only above 0, so black never is.
    void ApplyFont(TFont* font, std::string_view selector) const;
    // The selector's "BORDER:" colour, quotes removed; color is unchanged without one.
    void GetBorderColor(TColor& color, std::string_view selector) const;
    // "#RRGGBB" (a pair cut short by the end is read as far as it goes) or a keyword; any other
    // text leaves color unchanged. Raises EConvertError for fewer than five characters after the
    // "#" or a pair that is not hexadecimal.
    static void ParseColor(TColor& color, std::string_view text);

    const std::vector<AnsiString>& Lines() const { return FLines; }

private:
    std::vector<AnsiString> FLines;
};

// The fonts and the border colour the shell style of the explorer bar gives its captions and
// links.
struct TdxShellStyleFonts
{
    TFont* Caption = nullptr;
    TFont* HotCaption = nullptr;
    TFont* Link = nullptr;
    TFont* HotLink = nullptr;
    TColor BorderColor = clNone;
};
// Adjusts the four fonts by the style sheet: "BODY " all four, "A " the links, ".LEARNABOUTCAPTION "
// the captions, "A:HOVER " the hot ones; the border colour from ".LEARNABOUTBOX". A conversion
// error ends the reading (EConvertError); what was adjusted before keeps its values.
void ApplyShellStyleSheet(std::string_view text, TdxShellStyleFonts& fonts);

// Sets font to the system's message font (the default GUI font when the system has none).
void CreateMessageFont(TFont* font);
