/*
 * Remembers a single measured caption width together with its inputs, and gives it back only while
 * all of those inputs still match.
 */
#include "controls/bars/bar_caption_measure.h"

#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_painter.h"

#include <cstring>

int TdxBarCaptionMeasure::Find(const TdxBarPainter* painter, const TdxBarItemControlDrawParams& params,
                               const LOGFONT& font) const
{
    // A made LOGFONT has no padding and a zero-filled face name: the bytes tell the fonts apart.
    const bool same = FWidth >= 0 && painter == FPainter && painter->ClassType() == FPainterClass &&
                      params.Caption == FCaption && params.IconSize == FIconSize &&
                      params.Orientation == FOrientation && params.DropDown == FDropDown &&
                      std::memcmp(&font, &FFont, sizeof(LOGFONT)) == 0;
    // A stored width of 0 is a valid answer, so callers must test for a negative result, not for
    // zero.
    return same ? FWidth : -1;
}

void TdxBarCaptionMeasure::Store(const TdxBarPainter* painter, const TdxBarItemControlDrawParams& params,
                                 const LOGFONT& font, int width)
{
    // The stored pointer is only compared, never followed, so it may outlive its painter; the
    // class is read from the painter passed in.
    FPainter = painter;
    FPainterClass = painter->ClassType();
    FCaption = params.Caption;
    FIconSize = params.IconSize;
    FOrientation = params.Orientation;
    FDropDown = params.DropDown;
    FFont = font;
    FWidth = width;
}
