/*
 * Measures and draws the ribbon's bar windows, painting a collapsed group itself and leaving the
 * background and border of any other bar to the skinned base painter. Whether a window is a group
 * is found by asking it for IdxRibbonGroupBarControl. The collapsed button keeps the proportions
 * of a reference group built from three item rows and a caption: the glyph area and glyph frame
 * are scaled from it to the actual window height. Measuring and drawing share one FDrawParams
 * object, which is refilled before each use and holds a canvas only for the duration of that use.
 */
#include "controls/ribbon/ribbon_bar_painter.h"

#include "controls/bars/bar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/draw_image.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/draw_text.h"

#include <algorithm>

using namespace ribbon_bar_metrics;

namespace
{
// Glyphs are fitted into a square of this many pixels, and the reference sizes below assume a
// glyph of exactly this size.
constexpr int kGlyphLimit = 16;
constexpr int kMinCaptionFontPoints = 8;
constexpr int kReferenceTextHeight = 13;

// Shrinks r by a separate amount on each side; by holds border widths, not a position.
TRect Deflated(const TRect& r, const TRect& by)
{
    return {r.Left + by.Left, r.Top + by.Top, r.Right - by.Right, r.Bottom - by.Bottom};
}
} // namespace

template <> void ClassDescription<TdxRibbonBarPainter>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonBarPainter)

TdxRibbonBarPainter::TdxRibbonBarPainter(TdxCustomRibbon* ribbon)
    : TdxBarSkinnedPainter(ribbon), FRibbon(ribbon), FDrawParams(std::make_unique<TdxBarButtonLikeControlDrawParams>(nullptr))
{
}

TdxRibbonBarPainter::~TdxRibbonBarPainter() = default;

// A cross-cast from the window class to the interface, so the result is nullptr for a bar window
// that does not implement it, and for a null barControl too.
IdxRibbonGroupBarControl* TdxRibbonBarPainter::AsGroup(TCustomdxBarControl* barControl)
{
    return dynamic_cast<IdxRibbonGroupBarControl*>(barControl);
}

TRect TdxRibbonBarPainter::PartBorders(int partId) const
{
    // Without a skin the borders are all zero, so the measures built on them still give usable
    // numbers.
    InterfacePtr<IdxSkin> skin = GetSkin();
    return skin ? skin->GetPartBorders(partId) : TRect{};
}

// --- Measures ----------------------------------------------------------------------------------------

int TdxRibbonBarPainter::CalcGroupRowHeight(int imageSize, TFont* font)
{
    // The 3 extra pixels belong to the text only. With a 16-pixel image, text 13 high and an
    // indent of 7, both candidates are 16, the sum is 23 and the row becomes 24.
    const int textHeight = MeasureFontTextHeight(font, "Wg") + 3;
    // The button height: the larger of image and text, plus the button part's offsets, made even.
    int height = std::max(imageSize, textHeight) + GetButtonHeightIndent();
    if (height % 2 != 0)
        ++height;
    return height;
}

int TdxRibbonBarPainter::GetGroupCaptionHeight(TFont* font)
{
    // Zero is passed for a font that is already large enough, which leaves its own size in force;
    // only a smaller one is overridden with 8 points.
    const int size = font->GetSize() < kMinCaptionFontPoints ? kMinCaptionFontPoints : 0;
    return MeasureFontTextHeight(font, "Qq", size) + 1;
}

int TdxRibbonBarPainter::GetReferenceGroupHeight()
{
    // Zero means not computed yet; after that the stored height is returned.
    if (FReferenceGroupHeight == 0) {
        const TRect collapsed = PartBorders(kCollapsedGroupPart);
        int row = std::max(kGlyphLimit, kGlyphLimit) + GetButtonHeightIndent();
        if (row % 2 != 0)
            ++row;
        const int captionHeight = kReferenceTextHeight + 1;
        // Three rows, a gap of 1, the caption of 14 and 3 below it. The top border is added here
        // and taken off again in the next line, so with rows of 22 the result is 66 + 18 = 84 less
        // the bottom border.
        const int whole = collapsed.Top + 3 * row + 1 + captionHeight + kBelowCaption;
        FReferenceGroupHeight = whole - collapsed.Top - collapsed.Bottom;
    }
    return FReferenceGroupHeight;
}

int TdxRibbonBarPainter::GetReferenceCaptionHeight()
{
    if (FReferenceCaptionHeight == 0) {
        const TRect frame = PartBorders(kCollapsedGlyphFramePart);
        // This is the height of the glyph area above the caption text: the framed glyph and its
        // margins. With frame borders of 2 and 2 it is 2 + 16 + 2 + 3 + 4 = 27.
        FReferenceCaptionHeight =
            frame.Top + kGlyphLimit + frame.Bottom + kCollapsedGlyphTopMargin + kCollapsedGlyphBottomMargin;
    }
    return FReferenceCaptionHeight;
}

int TdxRibbonBarPainter::CalcCollapsedGlyphFrameSize(int barHeight)
{
    const TRect frame = PartBorders(kCollapsedGlyphFramePart);
    const TRect collapsed = PartBorders(kCollapsedGroupPart);
    // The frame's natural side is scaled by the window's inner height over the reference height.
    // Multiplying before dividing keeps the precision of the integer arithmetic: a side of 20 with
    // an inner height of 126 against 84 gives 2520 / 84 = 30.
    return (frame.Top + kGlyphLimit + frame.Bottom) * (barHeight - collapsed.Top - collapsed.Bottom) /
           GetReferenceGroupHeight();
}

TSize TdxRibbonBarPainter::CalcGroupGlyphSize(TBitmap* glyph)
{
    if (glyph == nullptr || glyph->GetEmpty())
        return {kGlyphLimit, kGlyphLimit};
    TSize size{glyph->GetWidth(), glyph->GetHeight()};
    // Only a glyph that exceeds the limit is scaled; smaller ones keep their size. The longer side
    // becomes 16 and the other follows in proportion, so 32 x 16 becomes 16 x 8.
    if (size.cx > kGlyphLimit || size.cy > kGlyphLimit) {
        if (size.cx >= size.cy)
            size = {kGlyphLimit, size.cy * kGlyphLimit / size.cx};
        else
            size = {size.cx * kGlyphLimit / size.cy, kGlyphLimit};
    }
    return size;
}

void TdxRibbonBarPainter::CalcCollapsedGroupCaptionRect(const TRect& r, TRect& captionRect)
{
    captionRect = Deflated(r, PartBorders(kCollapsedGroupPart));
    captionRect.Left += 1;
    captionRect.Right -= 1;
    // The caption gets what remains under the glyph area, whose share of the height is fixed by
    // the two reference heights. With 27 and 84, an inner height of 168 moves the top down by 54.
    captionRect.Top += captionRect.Height() * GetReferenceCaptionHeight() / GetReferenceGroupHeight();
}

void TdxRibbonBarPainter::PrepareDrawParams(TCustomdxBarControl* barControl, IdxRibbonGroupBarControl* group,
                                            TcxCanvas* canvas)
{
    // The canvas is borrowed. Both callers set it back to nullptr when they are done, so that the
    // long-lived parameters do not keep pointing at it.
    FDrawParams->Canvas = canvas;
    FDrawParams->Caption = group->GetGroupCaption();
    FDrawParams->IconSize = 2;  // the caption in two lines, as under a large button
    FDrawParams->DropDown = true;
    FDrawParams->Enabled = true;
    // Selected and Pressed start out false, which is what measuring uses; DrawCollapsedGroup sets
    // them from the state afterwards.
    FDrawParams->Selected = false;
    FDrawParams->Pressed = false;
    FDrawParams->Orientation = kBarOrientationHorizontal;
    (void)barControl;
}

int TdxRibbonBarPainter::GetCollapsedGroupWidth(TCustomdxBarControl* barControl)
{
    IdxRibbonGroupBarControl* group = AsGroup(barControl);
    if (group == nullptr)
        return 0;
    // Measuring may happen outside painting, so the text is measured on the screen canvas with the
    // bar's font selected into it.
    TcxCanvas* canvas = GetScreenCanvas();
    canvas->SetFont(barControl->GetFont());
    PrepareDrawParams(barControl, group, canvas);
    TRect extent;
    CalcCaptionSize(FDrawParams.get(), extent);
    FDrawParams->Canvas = nullptr;
    TRect area;
    // A 100 x 100 sample rectangle yields the horizontal space lost beside the caption, which does
    // not depend on the size. Side borders of 2 give an area from 3 to 97, so 3 + 3 = 6 is added
    // to the text width.
    CalcCollapsedGroupCaptionRect({0, 0, 100, 100}, area);
    const int byCaption = extent.Width() + area.Left + (100 - area.Right);
    const TRect collapsed = PartBorders(kCollapsedGroupPart);
    const int byGlyph = CalcCollapsedGlyphFrameSize(barControl->GetHeight()) + 2 * kCollapsedGlyphSideMargin +
                        collapsed.Left + collapsed.Right;
    // The button must hold both the caption and the glyph frame with its margins, so the wider
    // need decides.
    return std::max(byCaption, byGlyph);
}

int TdxRibbonBarPainter::GetGroupMinWidth(TCustomdxBarControl* barControl)
{
    IdxRibbonGroupBarControl* group = AsGroup(barControl);
    if (group == nullptr)
        return 0;
    TFont* font = FRibbon != nullptr ? FRibbon->GetFonts()->GetGroupHeaderFont() : barControl->GetFont();
    int width = MeasureFontTextWidth(font, group->GetGroupCaption());
    const TRect buttons = group->GetCaptionButtonsBounds();
    if (buttons.Width() > 0) {
        InterfacePtr<IdxSkin> skin = GetSkin();
        // Caption buttons need their own width plus the bar part's right border; a group without
        // such buttons is as wide as its caption text.
        width += (skin ? skin->GetPartBorders(skin_part::kBar).Right : 0) + buttons.Width();
    }
    return width;
}

// --- Drawing -----------------------------------------------------------------------------------------

int TdxRibbonBarPainter::GetCollapsedGroupState(IdxRibbonGroupBarControl* group)
{
    // Keyboard selection overrides the mark state. Otherwise the mark goes through the table, for
    // example 1 to 2 and 5 to 4, and a mark outside 0 to 5 falls back to state 0.
    if (group->IsGroupKeyboardSelected())
        return 3;
    const int mark = group->GetGroupMarkState();
    return mark >= 0 && mark < 6 ? kCollapsedStateMap[mark] : 0;
}

TRect TdxRibbonBarPainter::CalcCollapsedGlyphFrameRect(const TRect& r, int barHeight)
{
    TRect caption;
    CalcCollapsedGroupCaptionRect(r, caption);
    TRect area = Deflated(r, PartBorders(kCollapsedGroupPart));
    // The glyph area ends where the caption begins, so both rectangles come from the same
    // proportions. At the reference height, with the area of 27 and margins of 3 and 4, 20 pixels
    // remain, exactly the side of the frame.
    area.Bottom = caption.Top;
    const int side = CalcCollapsedGlyphFrameSize(barHeight);
    area.Top += kCollapsedGlyphTopMargin;
    area.Bottom -= kCollapsedGlyphBottomMargin;
    const int left = area.Left + (area.Width() - side) / 2;
    const int top = area.Top + (area.Height() - side) / 2;
    return {left, top, left + side, top + side};
}

void TdxRibbonBarPainter::DrawCollapsedGroup(TcxCanvas* canvas, TCustomdxBarControl* barControl,
                                             IdxRibbonGroupBarControl* group, const TRect& r)
{
    // The painting order matters: the button part goes first because the caption, the glyph frame
    // and the glyph lie on top of it.
    HDC dc = canvas->GetHandle();
    const int state = GetCollapsedGroupState(group);
    DrawPart(dc, r, kCollapsedGroupPart, state);

    TRect caption;
    CalcCollapsedGroupCaptionRect(r, caption);
    canvas->SetFont(barControl->GetFont());
    PrepareDrawParams(barControl, group, canvas);
    // States 2 and 4 draw the text as selected, and 4 also as pressed; state 3, used for keyboard
    // selection, leaves the text plain.
    FDrawParams->Selected = state == 2 || state == 4;
    FDrawParams->Pressed = state == 4;
    DrawSkinItemText(FDrawParams.get(), caption, DT_CENTER);
    FDrawParams->Canvas = nullptr;

    const TRect frame = CalcCollapsedGlyphFrameRect(r, barControl->GetHeight());
    DrawPart(dc, frame, kCollapsedGlyphFramePart, state);
    TBitmap* glyph = group->GetGroupGlyph();
    if (glyph == nullptr || glyph->GetEmpty())
        return;
    const TRect borders = PartBorders(kCollapsedGlyphFramePart);
    // Only the top and bottom borders are taken off; horizontally the glyph is centred over the
    // full width of the frame.
    const TRect inner{frame.Left, frame.Top + borders.Top, frame.Right, frame.Bottom - borders.Bottom};
    const TSize size = CalcGroupGlyphSize(glyph);
    const int x = inner.Left + (inner.Width() - size.cx) / 2;
    const int y = inner.Top + (inner.Height() - size.cy) / 2;
    const TRect glyphRect{x, y, x + size.cx, y + size.cy};
    DrawImageInMode(dc, glyphRect, glyphRect, glyph, nullptr, -1, idmNormal);
}

void TdxRibbonBarPainter::DrawBarControlBackground(TCustomdxBarControl* barControl)
{
    IdxRibbonGroupBarControl* group = AsGroup(barControl);
    if (group == nullptr || !group->IsGroupCollapsed()) {
        TdxBarSkinnedPainter::DrawBarControlBackground(barControl);
        return;
    }
    DrawCollapsedGroup(barControl->GetCxCanvas(), barControl, group, barControl->GetClientRect());
}

void TdxRibbonBarPainter::GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                                           bool hasScrollArrows)
{
    if (IdxRibbonGroupBarControl* group = AsGroup(barControl); group != nullptr && group->IsGroupCollapsed()) {
        // A collapsed group reports an empty border rectangle, since its button is drawn over the
        // whole client area.
        r = {};
        return;
    }
    TdxBarSkinnedPainter::GetBarBorderRect(bar, barControl, docked, r, hasScrollArrows);
}

void TdxRibbonBarPainter::CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r)
{
    // Ribbon bars have no sizing border.
    r = barControl->GetClientRect();
}

void TdxRibbonBarPainter::CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r)
{
    r = barControl->GetClientRect();
}
