#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"

class TdxBarItemControlDrawParams;

// A caption's last measured width and what the width depends on: the painter, the caption and how
// it is laid out, and the canvas font it was measured in. Layout asks for the width many times a
// pass; a change of any of these measures again. A link keeps one, so the controls made for it
// each time its menu opens find the width measured at an earlier opening.
class TdxBarCaptionMeasure
{
public:
    // The width measured for these, or -1 when any of them changed since.
    int Find(const TdxBarPainter* painter, const TdxBarItemControlDrawParams& params, const LOGFONT& font) const;
    void Store(const TdxBarPainter* painter, const TdxBarItemControlDrawParams& params, const LOGFONT& font,
               int width);

private:
    // A painter made for another style may take the freed one's place: its class tells.
    const TdxBarPainter* FPainter = nullptr;
    TClass FPainterClass = nullptr;
    AnsiString FCaption;
    int FIconSize = 0;
    int FOrientation = 0;
    bool FDropDown = false;
    LOGFONT FFont{};  // the font as the canvas makes it
    int FWidth = -1;  // -1: nothing measured yet
};
