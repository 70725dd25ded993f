#pragma once

#include "platform/forms/graphics_objects.h"

// Whether a control's font already shows the style's font in the given colour. Assigning a font,
// even an equal one, frees its handle and tells the control, which then measures and repaints
// again: an editor that keeps its inner control's look in step assigns only a font that differs.
inline bool SameFont(TFont* style, TFont* control, TColor color)
{
    return style->GetName() == control->GetName() && style->GetHeight() == control->GetHeight() &&
           style->GetStyle() == control->GetStyle() && style->GetCharset() == control->GetCharset() &&
           style->GetPitch() == control->GetPitch() && style->GetOrientation() == control->GetOrientation() &&
           style->GetPixelsPerInch() == control->GetPixelsPerInch() && control->GetColor() == color;
}

// What a text measurement in a font depends on: a list keeps its measurements while the font it
// measured them in still matches.
struct TMeasuredFont
{
    AnsiString Name;
    Integer Height = 0;
    TFontStyles Style;
    TFontCharset Charset = 0;
    TFontPitch Pitch = fpDefault;
    Integer PixelsPerInch = 0;
    bool Taken = false;

    bool Matches(const TFont* font) const
    {
        return Taken && font->GetName() == Name && font->GetHeight() == Height && font->GetStyle() == Style &&
               font->GetCharset() == Charset && font->GetPitch() == Pitch &&
               font->GetPixelsPerInch() == PixelsPerInch;
    }
    void Take(const TFont* font)
    {
        Name = font->GetName();
        Height = font->GetHeight();
        Style = font->GetStyle();
        Charset = font->GetCharset();
        Pitch = font->GetPitch();
        PixelsPerInch = font->GetPixelsPerInch();
        Taken = true;
    }
};
