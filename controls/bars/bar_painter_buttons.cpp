// The painter's button, glyph and item-text operations.
#include "controls/bars/bar_painter.h"

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_appearance.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"

#include <algorithm>
#include <cmath>

namespace
{
// Gives a DC back the text colour and background mode it had, which is all an item's text
// changes in it.
class TextColourKeeper
{
public:
    // The colours are read here, at construction, so the keeper has to exist before the first
    // SetTextColor or SetBkMode call it is meant to undo. DrawItemText makes it its first
    // statement.
    explicit TextColourKeeper(HDC dc) : FDC(dc), FTextColor(GetTextColor(dc)), FBkMode(GetBkMode(dc)) {}
    ~TextColourKeeper()
    {
        SetTextColor(FDC, FTextColor);
        SetBkMode(FDC, FBkMode);
    }
    // A copy would write the saved values back a second time, possibly after later code had set
    // new ones.
    TextColourKeeper(const TextColourKeeper&) = delete;
    TextColourKeeper& operator=(const TextColourKeeper&) = delete;

private:
    HDC FDC;
    COLORREF FTextColor;
    int FBkMode;
};

// The result is null both for null params and for params that are not button-like, so callers test
// it before reading Down, DropDown, ArrowWidth and the rest.
TdxBarButtonLikeControlDrawParams* ButtonParams(TdxBarItemControlDrawParams* params)
{
    return params != nullptr ? params->AsButtonLike() : nullptr;
}

// Collects what is spread over the draw params, their button-like part and the control into one
// value for the drawing methods. params is dereferenced at once and must not be null, while the
// button part and the control are optional, and their fields keep their defaults when absent.
TdxBarButtonStates StatesOf(TdxBarItemControlDrawParams* params)
{
    TdxBarButtonStates states;
    states.Enabled = params->Enabled;
    states.Selected = params->Selected;
    states.Pressed = params->Pressed;
    states.DroppedDown = params->DroppedDown;
    states.Orientation = params->Orientation;
    if (auto* b = ButtonParams(params)) {
        states.Down = b->Down;
        states.Lowered = b->Lowered;
        states.GlyphShadow = b->GlyphShadow;
        // Both flags are needed: a sub item also drops down, but its arrow belongs to the item
        // itself and is no separate part.
        states.ArrowPart = b->IsButton && b->DropDown;
    }
    if (params->Control != nullptr) {
        states.RarelyUsed = params->Control->RarelyUsed;
        states.OwnColor = params->Control->HasOwnBrush();
    }
    return states;
}
} // namespace

// --- Sizes -------------------------------------------------------------------------------------------

int TdxBarPainter::GetButtonHeightIndent()
{
    return 6;
}

int TdxBarPainter::GetButtonWidthIndent()
{
    return 7;
}

int TdxBarPainter::AddButtonHeightIndent(int a)
{
    return a + GetButtonHeightIndent();
}

int TdxBarPainter::AddButtonWidthIndent(int a)
{
    return a + GetButtonWidthIndent();
}

// The face grows from the glyph by the two indents, so it comes out one pixel wider than high: a
// 16 pixel glyph gives 16 + 7 = 23 by 16 + 6 = 22. The second argument is ignored here.
void TdxBarPainter::CalcButtonSize(int glyphSize, int, TSize& size)
{
    size = {AddButtonWidthIndent(glyphSize), AddButtonHeightIndent(glyphSize)};
}

void TdxBarPainter::GetMinButtonSize(TSize& size)
{
    size = {5, 3};
}

int TdxBarPainter::GetButtonSizeExtra()
{
    return 0;
}

void TdxBarPainter::GetButtonBorders(TRect& r, int& extra)
{
    r = {2, 1, 2, 1};
    extra = 0;
}

void TdxBarPainter::GetItemMargins(TRect& r)
{
    r = {4, 0, 0, 0};
}

// Without a manager the width is 11. Large icons double the manager's width, and the parity step
// comes last because doubling makes any width even: 11 becomes 22, then 23. An odd width has a
// middle pixel column for the arrow to be centred on.
int TdxBarPainter::GetButtonArrowWidth(TdxBarManager* manager)
{
    int width = manager != nullptr ? manager->GetButtonArrowWidth() : 11;
    if (manager != nullptr && manager->GetImageOptions()->GetLargeIcons())
        width *= 2;
    if (width % 2 == 0)
        ++width;
    return width;
}

// Unlike GetButtonArrowWidth, this takes the manager's value as it is, with no doubling and no
// rounding to odd.
int TdxBarPainter::GetLargeButtonArrowWidth(TdxBarManager* manager)
{
    return manager != nullptr ? manager->GetLargeButtonArrowWidth() : 13;
}

int TdxBarPainter::GetDropDownButtonWidthExtra()
{
    return 1;
}

int TdxBarPainter::GetPressedGlyphShift()
{
    return 0;
}

int TdxBarPainter::GetDownGlyphShift(TdxBarItemControl*, bool)
{
    return 0;
}

// Leaves the rectangle where it is. DrawButtonLikeControl, CalcItemTextRect and
// DrawDropDownArrowPart still call it at the points where a pressed or down look would move the
// contents.
void TdxBarPainter::ShiftRectForState(bool, bool, TRect&) {}

void TdxBarPainter::ShiftRectIfPressed(bool, TRect&) {}

// Adds to x the room needed for an arrow on a bar. A drop-down button adds its arrow width and the
// right item margin, which is 0 with the margins given here. A sub item outside the main menu adds
// half the text height. Menu items and items that are not button-like leave x unchanged.
void TdxBarPainter::CalcTextRect(TdxBarItemControlDrawParams* params, int& x)
{
    auto* b = ButtonParams(params);
    if (b == nullptr || params->Orientation == kBarOrientationMenu)
        return;
    if (b->IsButton && b->DropDown) {
        TRect margins;
        GetItemMargins(margins);
        x += margins.Right + b->ArrowWidth;
    } else if (!b->IsButton && !b->OnMainMenu) {
        x += params->Control->GetTextHeight() / 2;
    }
}

// Measures the caption with the font currently selected in the canvas, falling back to the
// control's canvas when the params carry none. The result starts at 0,0, and stays empty if there
// is no canvas or no caption.
void TdxBarPainter::CalcCaptionSize(TdxBarItemControlDrawParams* params, TRect& r)
{
    TcxCanvas* canvas = params->Canvas;
    if (canvas == nullptr)
        canvas = params->Control->GetCanvas();
    r = {0, 0, 0, 0};
    if (canvas == nullptr || params->Caption.empty())
        return;
    TRect measured{0, 0, 30000, 30000};
    const AnsiString& text = params->Caption;
    // DT_CALCRECT measures without painting. DT_NOPREFIX is not set, so the ampersand that marks
    // an accelerator adds no width, which matches how DrawItemText draws upright captions.
    DrawText(canvas->GetHandle(), text.c_str(), int(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    r = {0, 0, measured.Width(), measured.Height()};
}

void TdxBarPainter::CorrectLargeTextRect(TdxBarItemControlDrawParams* params, TRect& layout)
{
    auto* b = ButtonParams(params);
    if (b != nullptr && b->IsButton && b->DropDown)
        layout.Right -= b->ArrowWidth;
}

// --- Colours -----------------------------------------------------------------------------------------

HBRUSH TdxBarPainter::GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates&)
{
    return control->GetBackgroundBrush();
}

void TdxBarPainter::GetItemColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& textColor)
{
    brush = params->Control->GetBackgroundBrush();
    textColor = clBtnText;
}

TColor TdxBarPainter::GetTextColor(TdxBarItemControl*, bool selected, bool flat)
{
    return selected && !flat ? clHighlightText : clBtnText;
}

TColor TdxBarPainter::GetEnabledTextColor(TdxBarItemControl* control, bool selected, bool flat)
{
    return GetTextColor(control, selected, flat);
}

// The outputs come as shadow, then text, the reverse of GetItemTextColors, and both are TColor
// references, so a swapped call would still compile. Equal colours mean no shadow: DrawItemText
// then makes a single pass.
void TdxBarPainter::GetDisabledTextColors(TdxBarItemControl*, bool selected, TColor& shadow, TColor& text, bool flat)
{
    if (selected || flat) {
        shadow = text = clGrayText;
        return;
    }
    text = clBtnShadow;
    shadow = clBtnHighlight;
}

void TdxBarPainter::GetItemTextColors(TdxBarItemControl* control, bool enabled, TColor& text, TColor& shadow, bool flat,
                                      bool selected)
{
    if (enabled) {
        TdxBarItem* item = control != nullptr ? control->GetItem() : nullptr;
        const TColor styled = item != nullptr ? item->GetStyleValues().TextColor : clDefault;
        // A text colour set in the item's style wins over the selected and flat colours; clDefault
        // stands for "not set". It applies to enabled items, since the disabled branch below does
        // not look at the style.
        text = styled != clDefault ? styled : GetEnabledTextColor(control, selected, flat);
        shadow = text;
        return;
    }
    GetDisabledTextColors(control, selected, shadow, text, flat);
}

bool TdxBarPainter::IsFlatButtons()
{
    return false;
}

// False as long as IsFlatButtons is false, whatever the button face colour is.
bool TdxBarPainter::UseFlatTextColors()
{
    return IsFlatButtons() && !IsWhiteButtonFace();
}

bool TdxBarPainter::AllowsGlyphShadow()
{
    return true;
}

bool TdxBarPainter::MakeDisabledImagesFaded(TCustomdxBarControl* barControl)
{
    TdxBarManager* manager = barControl != nullptr ? barControl->GetBarManager() : nullptr;
    return manager != nullptr && manager->GetImageOptions()->MakeDisabledImagesFaded;
}

bool TdxBarPainter::HasTransparentButtonFaces(TdxBarItemControl*, HBRUSH, const TRect&)
{
    return false;
}

bool TdxBarPainter::SkipsPressedTextShift(TdxBarItemControl*)
{
    return false;
}

bool TdxBarPainter::IsPressedLook(int, bool)
{
    return false;
}

// --- The button ----------------------------------------------------------------------------------------

void TdxBarPainter::DrawButtonLikeControl(TdxBarItemControlDrawParams* params, const TRect& rect)
{
    // The order of painting matters: the lowered look comes first and may change r, then the glyph
    // with its face, then the caption over that face, and the arrow last.
    HDC dc = params->Canvas->GetHandle();
    auto* b = ButtonParams(params);
    TRect r = rect;
    if (b != nullptr && b->Lowered)
        DrawLowered(dc, r);
    // Taken after DrawLowered has had its chance to change r and before the arrow is cut off,
    // because the arrow methods measure their strip back from the end of the whole item.
    const TRect wholeR = r;
    if (params->Orientation == kBarOrientationMenu) {
        DrawContainerItem(params, r);
    } else {
        // A button's arrow is a part of its own, so its strip is taken off r here to keep the
        // glyph and caption out of it. A sub item keeps the full rectangle and has its arrow drawn
        // inside it.
        const bool separateArrow = b != nullptr && b->IsButton && params->DropDown;
        if (separateArrow) {
            const auto& parts = params->Control->GetParts();
            const int arrow = parts.size() > 1 ? (params->Orientation == kBarOrientationVertical ? parts[1].Height()
                                                                                                  : parts[1].Width())
                                               : b->ArrowWidth;
            if (params->Orientation == kBarOrientationVertical)
                r.Bottom -= arrow;
            else
                r.Right -= arrow;
        }
        // An empty glyph area tells DrawGlyphAndTextInRect to use r instead. With large icons the
        // area is the full rectangle, while r shrinks by one pixel on each side and serves as the
        // caption's bounds.
        TRect glyphArea{};
        if (params->IconSize == 2) {
            glyphArea = r;
            InflateRect(r, -1, -1);
            ShiftRectForState(b != nullptr && b->Down, params->Pressed, r);
        }
        // In this look the face runs under the arrow strip too, so the area goes back to the
        // rectangle from before the cut.
        if (b != nullptr && b->FlatDroppedDownLook)
            glyphArea = wholeR;
        TdxBarButtonStates states = StatesOf(params);
        TRect textRect = r;
        // textRect goes in as r and comes back as the glyph's rectangle, which is why it is passed
        // on as glyphRect below to place a large icon's caption.
        DrawGlyphAndTextInRect(params->Control, dc, states, (params->PaintParts & kPaintPartGlyph) == 0, params->IconSize,
                               params->PaintParts, textRect, glyphArea, r);
        if ((params->PaintParts & kPaintPartCaption) != 0) {
            unsigned align = 0;
            TRect glyphRect = textRect;
            TRect captionRect = r;
            CalcItemTextRect(params, captionRect, align, glyphRect);
            // One flag drives two arguments: GlyphShadow makes the caption selected and at the
            // same time not flat, and that pair yields the highlight text colour in GetTextColor.
            const bool shadow = b != nullptr && b->GlyphShadow;
            DrawItemText(params->Control, dc, DT_SINGLELINE, !shadow, false,
                         params->Orientation == kBarOrientationVertical, shadow, params->Enabled, align, captionRect,
                         params->Caption);
        }
    }
    // Items on the main menu show no arrow. Otherwise a button on a bar gets a separate arrow part
    // with its own background, and all other items, menu items included, just the arrow.
    if (params->DropDown && !(b != nullptr && b->OnMainMenu)) {
        if (b != nullptr && b->IsButton && params->Orientation != kBarOrientationMenu)
            DrawDropDownButtonPart(params, wholeR);
        else
            DrawDropDownArrowPart(params, wholeR);
    }
}

// Works out the glyph's rectangle and the face around it, hands the first back in textRect and has
// DrawGlyphAndText paint the second. DrawGlyph computes the painted image position again from the
// face, so a change to the placement here has to be matched there. The control's draw params must
// be set, as they supply ButtonSize.
void TdxBarPainter::DrawGlyphAndTextInRect(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                           bool glyphHidden, int iconSize, unsigned char paintParts, TRect& textRect,
                                           const TRect& glyphArea, const TRect& r)
{
    TdxBarItemControlDrawParams* params = control->GetDrawParams();
    const bool hasCaption = (paintParts & kPaintPartCaption) != 0;
    const bool vertical = states.Orientation == kBarOrientationVertical;
    TSize glyph = control->GetGlyphSize(iconSize);
    TRect g;
    if (iconSize == 2 && states.Orientation != kBarOrientationMenu && glyphArea.Right > glyphArea.Left) {
        g = glyphArea;
        CalcLargeGlyphRect(control, glyph, g, control->GetGlyphLayout(), hasCaption, vertical);
    } else {
        TRect area = glyphArea.Right > glyphArea.Left ? glyphArea : r;
        // On a bar the glyph takes at most a button's width at the start of the area. An area
        // already narrower (an edit's glyph column less its margins) is kept: widened, it would
        // push the glyph onto the caption beside it.
        if (states.Orientation != kBarOrientationMenu) {
            if (vertical)
                area.Bottom = std::min(area.Bottom, area.Top + params->ButtonSize.cx);
            else
                area.Right = std::min(area.Right, area.Left + params->ButtonSize.cx);
        }
        TCustomdxBarControl* bar = control->GetBarControl();
        if (states.Orientation == kBarOrientationMenu && bar != nullptr) {
            glyph.cx = int(std::lround(glyph.cx * bar->FScale));
            glyph.cy = int(std::lround(glyph.cy * bar->FScale));
            // When the space left over is odd in both directions, the glyph gives up a pixel each
            // way so that it centres exactly. In a 23 by 23 area a 16 pixel glyph leaves 7; at 15
            // it leaves 8, which is 4 on each side.
            if ((area.Width() - glyph.cx) % 2 != 0 && (area.Height() - glyph.cy) % 2 != 0) {
                --glyph.cx;
                --glyph.cy;
            }
        }
        const int x = area.Left + (area.Width() - glyph.cx) / 2;
        const int y = area.Top + (area.Height() - glyph.cy) / 2;
        g = {x, y, x + glyph.cx, y + glyph.cy};
        if (states.Pressed)
            OffsetRect(g, GetPressedGlyphShift(), GetPressedGlyphShift());
        if (states.Down) {
            const int shift = GetDownGlyphShift(control, states.Pressed);
            OffsetRect(g, shift, shift);
        }
        // The button face covers the whole glyph area; the glyph itself stays centred in it.
        TRect face = area;
        textRect = g;
        DrawGlyphAndText(control, dc, states, glyphHidden, iconSize, face);
        return;
    }
    textRect = g;
    // For a large icon the face is the whole glyph area, including the part where the caption
    // goes, so the caption has to be drawn after this call.
    DrawGlyphAndText(control, dc, states, glyphHidden, iconSize, glyphArea);
}

void TdxBarPainter::DrawGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                     bool glyphHidden, int iconSize, const TRect& r)
{
    HBRUSH brush = GetItemBrush(control, states);
    TBitmap* glyph;
    TCustomImageList* images;
    int index;
    control->FindImageData(iconSize, states.Enabled, glyph, images, index);
    // With no glyph to measure, the manager's standard glyph size stands in, or 16 without a
    // manager, so that the test for room below still works.
    TSize size = glyphHidden ? TSize{control->GetBarManager() != nullptr ? control->GetBarManager()->GetGlyphSize() : 16,
                                     control->GetBarManager() != nullptr ? control->GetBarManager()->GetGlyphSize() : 16}
                             : control->GetGlyphSize(iconSize);
    // Asks for one spare pixel on each side of the glyph: a 16 pixel glyph needs at least 18 by
    // 18. If it fits, the fill is inset by that pixel and leaves the border's place free; if not,
    // the fill uses the full rectangle.
    const bool fits = r.Width() >= size.cx + 2 && r.Height() >= size.cy + 2;
    // With a gradient background the border goes first and the glyph is painted on top of it.
    // Otherwise it follows the glyph, as the fill beneath the glyph could cover a border drawn
    // earlier.
    if (HasGradientBackground())
        DrawButtonBorder(control, dc, states, brush, r);
    if (glyphHidden)
        DrawEmptyGlyphArea(control, dc, states, fits, brush, r);
    else
        DrawGlyph(control, dc, index, states, images, glyph, r, fits, brush);
    if (!HasGradientBackground())
        DrawButtonBorder(control, dc, states, brush, r);
}

void TdxBarPainter::DrawButtonBorder(TdxBarItemControl*, HDC, const TdxBarButtonStates&, HBRUSH, const TRect&) {}

void TdxBarPainter::DrawLowered(HDC, TRect&) {}

void TdxBarPainter::DrawGlyph(TdxBarItemControl* control, HDC dc, int imageIndex, const TdxBarButtonStates& states,
                              TCustomImageList* images, TBitmap* glyph, TRect r, bool inflate, HBRUSH brush)
{
    // A large glyph keeps its place beside or above the caption; others are centred on the face.
    TdxBarItemControlDrawParams* params = control->GetDrawParams();
    const bool largePlaced = control->GetCurrentIconSize() == 2 && params->Orientation != kBarOrientationMenu;
    // Copied before r is inset, so CalcLargeGlyphRect starts from the same area as in
    // DrawGlyphAndTextInRect and the image lands in the rectangle the caption was laid out
    // against.
    TRect largeRect = r;
    if (inflate)
        InflateRect(r, -1, -1);
    TCustomdxBarControl* bar = control->GetBarControl();
    // Selected, down and pressed faces count as solid unless the painter leaves them transparent.
    // A rarely used item or one with its own brush is solid in any state.
    const bool solid = ((states.Selected || states.Down || states.Pressed) && !HasTransparentButtonFaces(control, brush, r)) ||
                       states.RarelyUsed || states.OwnColor;
    // An idle glyph area on a bar just filled plainly with the same brush is that fill already,
    // unless a gradient painter's border went on it first.
    const bool shownAlready = !solid && bar != nullptr && !HasGradientBackground() && bar->ShowsPlainBackground(brush, r);
    // On a bar whose owner does the double buffering the background is filled each time, even when
    // idle, and solid is passed on as it is. Elsewhere the fill is skipped for an idle item that
    // has no brush or whose background is already showing.
    if (!states.RarelyUsed && bar != nullptr && bar->IsDoubleBufferedByOwner())
        FillItemBackgroundRect(control, dc, solid, brush, r);
    else if (solid || (brush != nullptr && !shownAlready))
        FillItemBackgroundRect(control, dc, true, brush, r);
    TdxBarManager* manager = control->GetBarManager();
    TdxBarImageOptions* options = manager != nullptr ? manager->GetImageOptions() : nullptr;
    const TSize size = control->GetGlyphSize(control->GetCurrentIconSize());
    int x = r.Left + (r.Width() - size.cx) / 2, y = r.Top + (r.Height() - size.cy) / 2;
    if (largePlaced) {
        CalcLargeGlyphRect(control, size, largeRect, control->GetGlyphLayout(), (params->PaintParts & kPaintPartCaption) != 0,
                           params->Orientation == kBarOrientationVertical);
        x = largeRect.Left;
        y = largeRect.Top;
    }
    TdxItemGlyphStates glyphStates;
    glyphStates.S8 = states.Enabled || control->CanDrawGlyphEnabled();
    glyphStates.S7 = false;
    glyphStates.S6 = false;
    // A disabled button does not ask for grey scale, as its look is left to the disabled glyph
    // settings passed below.
    if (auto* button = params->AsButtonLike())
        glyphStates.GrayScale = button->GrayGlyph && states.Enabled;
    DrawItemGlyph(dc, options != nullptr && options->UseLeftBottomPixelAsTransparent, {x, y, x + size.cx, y + size.cy},
                  options != nullptr && options->SmoothGlyphs, MakeDisabledImagesFaded(bar), glyphStates,
                  options != nullptr ? options->ImageListBkColor : clNone, imageIndex, images, glyph);
}

void TdxBarPainter::DrawEmptyGlyphArea(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                       bool inflate, HBRUSH brush, TRect r)
{
    if (inflate)
        InflateRect(r, -1, -1);
    // With a gradient background nothing is filled here, since DrawGlyphAndText has already called
    // DrawButtonBorder and a fill would cover what that painted.
    if (!HasGradientBackground())
        FillItemBackgroundRect(control, dc, states.Selected || states.Down || states.Pressed || states.RarelyUsed, brush, r);
    // A menu item that is down and has no glyph shows a check mark in the glyph's place. Its box
    // is centred in r, and the vertical position is passed before the horizontal one.
    if (states.Orientation == kBarOrientationMenu && states.Down) {
        TCustomdxBarControl* bar = control->GetBarControl();
        const int fontSize = bar != nullptr ? bar->GetFont()->GetSize() : 8;
        int scale;
        TSize box;
        CheckMarkBox(fontSize, scale, box);
        DrawCheckMark(control, dc, scale, (r.Top + r.Bottom - box.cy) / 2, (r.Left + r.Right - box.cx) / 2);
    }
}

void TdxBarPainter::CheckMarkBox(int fontSize, int& scale, TSize& box)
{
    // The mark doubles at font size 16: size 15 gives a 9 by 7 box, size 16 gives 18 by 14.
    scale = fontSize < 16 ? 1 : 2;
    box = {9 * scale, 7 * scale};
}

void TdxBarPainter::DrawCheckMark(TdxBarItemControl*, HDC, int, int, int) {}

// r comes in as the available area and goes out as the glyph's rectangle. The glyph starts centred
// both ways, and a visible caption then moves it along one axis to the edge the layout names. A 32
// pixel glyph in a 60 by 40 area with glTop ends at x = 14, y = 2.
void TdxBarPainter::CalcLargeGlyphRect(TdxBarItemControl*, const TSize& glyphSize, TRect& r, TdxBarGlyphLayout layout,
                                       bool captionShown, bool vertical)
{
    const int w = glyphSize.cx, h = glyphSize.cy;
    int x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
    if (captionShown) {
        if (!vertical) {
            switch (layout) {
            case glLeft: x = r.Left + 4; break;
            case glRight: x = r.Right - w - 4; break;
            case glTop: y = r.Top + 2; break;
            case glBottom: y = r.Bottom - h - 2; break;
            }
        } else {
            // On a vertical bar the layout is turned a quarter clockwise, like the text: left
            // becomes the top, top the right, right the bottom and bottom the left.
            switch (layout) {
            case glLeft: y = r.Top + 4; break;
            case glRight: y = r.Bottom - h - 4; break;
            case glTop: x = r.Right - w - 2; break;
            case glBottom: x = r.Left + 2; break;
            }
        }
    }
    r = {x, y, x + w, y + h};
}

// Cuts r down to the caption's share. For large icons that is what the glyph leaves free, so
// glyphRect must already hold the glyph's final place. Other sizes ignore glyphRect and step in by
// a fixed indent.
void TdxBarPainter::CalcItemTextRect(TdxBarItemControlDrawParams* params, TRect& r, unsigned& align, const TRect& glyphRect)
{
    const bool vertical = params->Orientation == kBarOrientationVertical;
    if (params->IconSize == 2) {
        switch (params->Control->GetGlyphLayout()) {
        case glLeft:
            align = 0;
            (vertical ? r.Top : r.Left) = (vertical ? glyphRect.Bottom : glyphRect.Right) + 3;
            break;
        case glRight:
            // On a vertical bar alignment runs along the text, so DT_RIGHT there means the bottom
            // end; DrawItemText reads it the same way.
            align = DT_RIGHT;
            (vertical ? r.Bottom : r.Right) = (vertical ? glyphRect.Top : glyphRect.Left) - 3;
            break;
        case glTop:
            align = DT_CENTER;
            if (vertical)
                r.Right = glyphRect.Left;
            else
                r.Top = glyphRect.Bottom;
            break;
        case glBottom:
            align = DT_CENTER;
            if (vertical)
                r.Left = glyphRect.Right;
            else
                r.Bottom = glyphRect.Top;
            break;
        }
        return;
    }
    align = 0;
    int indent;
    // With a glyph the caption starts one button size in, and without one at the control's text
    // indent, so captions line up whatever the width of each image.
    if ((params->PaintParts & kPaintPartGlyph) != 0)
        indent = vertical ? params->ButtonSize.cy : params->ButtonSize.cx;
    else
        indent = params->Control->GetTextIndent();
    if (vertical)
        r.Top += indent;
    else
        r.Left += indent;
    // Large icons returned above without this step because DrawButtonLikeControl has already
    // shifted their r; doing it there as well would move the caption twice.
    if (!SkipsPressedTextShift(params->Control)) {
        auto* b = ButtonParams(params);
        ShiftRectForState(b != nullptr && b->Down, params->Pressed, r);
    }
}

// Draws one caption, upright with DrawText or rotated with ExtTextOut. For rotated text the caller
// must have selected a font that runs downwards, because this method does not select one.
void TdxBarPainter::DrawItemText(TdxBarItemControl* control, HDC dc, unsigned flags, bool flatText, bool clip,
                                 bool vertical, bool selected, bool enabled, unsigned align, TRect r,
                                 const AnsiString& text)
{
    TextColourKeeper keeper(dc);
    SetBkMode(dc, TRANSPARENT);
    flags |= DT_NOCLIP;
    TdxSavedClip savedClip{};
    bool clipped = false;
    if (clip) {
        // ExtTextOut does not know the DT_ flags, so rotated text is clipped through the DC's clip
        // region, which has to be saved here and put back at the end. Upright text just loses
        // DT_NOCLIP.
        if (vertical) {
            savedClip = SaveClipRgn(dc);
            IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
            clipped = true;
        } else {
            flags &= ~DT_NOCLIP;
        }
    }
    TColor textColor, shadowColor;
    GetItemTextColors(control, enabled, textColor, shadowColor, IsFlatButtons() && flatText, selected);
    // Rotated text is drawn without its ampersands, upright text as it is given.
    AnsiString rotated;
    int accelIndex = -1;
    TRect textRect = r;
    if (!vertical) {
        flags |= align | DT_VCENTER;
    } else {
        // Rotated text: the ampersands go and the accelerator's underline is drawn by hand.
        for (std::size_t i = 0; i < text.size(); ++i) {
            // An ampersand is dropped and the character after it kept, so "&Save && Exit" becomes
            // "Save & Exit" with accelIndex 0. A doubled ampersand marks no accelerator, a single
            // one at the very end stays as text, and with several marks the last one wins.
            if (text[i] == '&' && i + 1 < text.size()) {
                // The length is read before the character is appended, which makes it that
                // character's index in the stripped text.
                if (text[i + 1] != '&')
                    accelIndex = int(rotated.size());
                rotated += text[i + 1];
                ++i;
                continue;
            }
            rotated += text[i];
        }
        TSize extent{};
        GetTextExtentPoint32(dc, rotated.c_str(), int(rotated.size()), &extent);
        const int textWidth = extent.cx, textHeight = extent.cy;
        // With the font turned downwards the tops of the letters face right, so the text hangs to
        // the left of its origin. In a rectangle 22 wide with text 14 high the offset is 18, and
        // the text covers 4 to 18, centred.
        OffsetRect(textRect, (r.Width() + textHeight) / 2, 0);
        if (align == DT_CENTER)
            OffsetRect(textRect, 0, (r.Height() - textWidth) / 2);
        else if (align == DT_RIGHT)
            OffsetRect(textRect, 0, r.Height() - textWidth);
        flags |= DT_NOPREFIX;
    }
    // The rectangle is taken by value because DrawText receives a pointer to it, and the shadow
    // pass and the main pass each need their own.
    auto drawOnce = [&](TRect at, TColor color) {
        SetTextColor(dc, ColorToRGB(color));
        if (!vertical) {
            DrawText(dc, text.c_str(), int(text.size()), &at, flags);
            return;
        }
        ExtTextOut(dc, at.Left, at.Top, 0, nullptr, rotated.c_str(), UINT(rotated.size()), nullptr);
        if (accelIndex < 0)
            return;
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        TSize before{}, accel{};
        // The font runs top to bottom: extents along the text are vertical distances.
        GetTextExtentPoint32(dc, rotated.c_str(), accelIndex, &before);
        GetTextExtentPoint32(dc, rotated.c_str() + accelIndex, 1, &accel);
        HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
        HGDIOBJ old = SelectObject(dc, pen);
        // The letters' lower edge is on the left here, so adding the descent reaches the baseline
        // and the line sits two pixels below it. With r 22 wide, a height of 14 and a descent of 3
        // that is 4 + 3 - 2 = 5. The last term moves the line along with the shadow pass.
        const int lineX = (r.Left + r.Right - tm.tmHeight) / 2 + tm.tmDescent - 2 + (at.Left - textRect.Left);
        MoveToEx(dc, lineX, at.Top + before.cx, nullptr);
        LineTo(dc, lineX, at.Top + before.cx + accel.cx);
        // The old pen goes back first, since GDI must not be asked to delete a pen that is still
        // selected into a DC.
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    // The colours differ for disabled text that is neither selected nor flat. The shadow is drawn
    // first, one pixel down and right, so that the text itself lies on top.
    if (shadowColor != textColor) {
        TRect shadowRect = textRect;
        OffsetRect(shadowRect, 1, 1);
        drawOnce(shadowRect, shadowColor);
    }
    drawOnce(textRect, textColor);
    if (clipped)
        RestoreClipRgn(dc, savedClip);
}

// Draws nothing, so for a menu item DrawButtonLikeControl gets no glyph or caption from this
// method.
void TdxBarPainter::DrawContainerItem(TdxBarItemControlDrawParams*, const TRect&) {}

// Takes the whole item's rectangle and narrows it to the arrow strip at the end: the bottom on a
// vertical bar, the right side otherwise. The background is painted before the arrow, which would
// be covered the other way round.
void TdxBarPainter::DrawDropDownButtonPart(TdxBarItemControlDrawParams* params, TRect r)
{
    auto* b = ButtonParams(params);
    const int arrow = b != nullptr ? b->ArrowWidth : 0;
    if (params->Orientation == kBarOrientationVertical)
        r.Top = r.Bottom - arrow;
    else
        r.Left = r.Right - arrow;
    HBRUSH brush;
    TColor color;
    GetItemColors(params, brush, color);
    DrawDropDownButtonBackground(params, r, brush);
    DrawDropDownArrowPart(params, r);
}

void TdxBarPainter::DrawDropDownButtonBackground(TdxBarItemControlDrawParams*, const TRect&, HBRUSH) {}

void TdxBarPainter::DrawDropDownArrowPart(TdxBarItemControlDrawParams* params, TRect r)
{
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* bar = params->Control->GetBarControl();
    // Without a bar the arrow size falls back to 4 and the text and font heights to 0.
    const int arrowSize = bar != nullptr ? bar->FSpacing : 4;
    const int textHeight = bar != nullptr ? bar->FTextHeight : 0;
    const int fontHeight = bar != nullptr ? bar->GetFont()->GetHeight() : 0;
    auto* b = ButtonParams(params);
    if (params->Orientation == kBarOrientationMenu) {
        // The strip at the right end is the text height less the arrow size: a text height of 22
        // and a spacing of 4 leave 18 pixels. Arrows on bars are drawn one size smaller than this
        // one.
        r.Left = r.Right - textHeight + arrowSize;
        DrawSizedArrow(dc, r, kBarArrowRight, params->Enabled, params->Selected && !UseFlatTextColors(), IsFlatButtons(),
                       arrowSize);
        return;
    }
    // The dropped-down state is passed in place of pressed, so the arrow follows the open menu and
    // not a press on the main part of the button.
    ShiftRectForState(false, params->DroppedDown, r);
    // Uses the same flag as the caption in DrawButtonLikeControl, so arrow and text change to the
    // selected look together.
    const bool selected = b != nullptr && b->GlyphShadow;
    if (params->Orientation == kBarOrientationVertical) {
        r.Top = r.Bottom - textHeight / 2 + fontHeight / 2;
        DrawSizedArrow(dc, r, kBarArrowRight, params->Enabled, selected, IsFlatButtons(), arrowSize - 1);
    } else {
        // The arrow part of a separate drop-down button is its own rectangle; a sub item keeps
        // its arrow at the end of its caption.
        if (!(b != nullptr && b->IsButton && params->DropDown))
            r.Left = r.Right - textHeight / 2 + fontHeight / 2;
        DrawSizedArrow(dc, r, kBarArrowDown, params->Enabled, selected, IsFlatButtons(), arrowSize - 1);
    }
}

// The leading :: in the body picks the free function; without it the method would call itself
// without end.
void TdxBarPainter::DrawArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool flat)
{
    ::DrawArrow(dc, r, direction, enabled, selected, flat);
}

void TdxBarPainter::DrawSizedArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool flat, int size)
{
    DrawArrowSized(dc, r, direction, enabled, selected, flat, size);
}

// p is the left end of the triangle's base. Direction 3 puts the tip above the base, any other
// value below it: with a spacing of 4 the base runs from x to x + 3 and the tip is at x + 2, two
// pixels away.
void TdxBarPainter::DrawArrowAt(TdxBarItemControlDrawParams* params, const TPoint& p, int direction)
{
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* bar = params->Control->GetBarControl();
    const int s = bar != nullptr ? bar->FSpacing : 4;
    const int dy = direction == 3 ? -(s / 2) : s / 2;
    auto triangle = [&](TPoint at, TColor color) {
        FillBarTriangle(dc, at, {at.X + s - 1, at.Y}, {at.X + s / 2, at.Y + dy}, color);
    };
    if (params->Enabled) {
        triangle(p, clBtnText);
        return;
    }
    // The highlight copy goes first, one pixel down and right, so that the shadow-coloured
    // triangle covers all but its edge and the arrow looks engraved.
    triangle({p.X + 1, p.Y + 1}, clBtnHighlight);
    triangle(p, clBtnShadow);
}

// The vertical position comes before the horizontal one in the argument list, and both are plain
// ints, so the compiler will not notice a swap. DrawComboArrow keeps the same order.
void TdxBarPainter::DrawDownTriangle(TdxBarItemControl*, HDC dc, TColor color, int size, int y, int x)
{
    FillBarTriangle(dc, {x, y}, {x + size - 1, y}, {x + size / 2, y + size / 2}, color);
}

void TdxBarPainter::DrawComboArrow(TdxBarItemControl* control, HDC dc, TColor color, int size, int y, int x)
{
    DrawDownTriangle(control, dc, color, size, y, x);
}

// Centres the text and then moves it by shift both right and down, clipped to r. Text 40 wide in a
// rectangle of 100 with a shift of 1 starts 31 pixels in. When opaque, the whole rectangle is
// filled with the button face colour, not just the text's own cells.
void TdxBarPainter::DrawCenteredText(HDC dc, const TRect& r, bool opaque, const AnsiString& text, int shift)
{
    const int oldMode = SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    SetTextColor(dc, ColorToRGB(clBtnText));
    SetBkColor(dc, ColorToRGB(clBtnFace));
    TSize extent{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &extent);
    const int x = r.Left + (r.Width() - extent.cx) / 2 + shift;
    const int y = r.Top + (r.Height() - extent.cy) / 2 + shift;
    TRect clip = r;
    ExtTextOut(dc, x, y, ETO_CLIPPED | (opaque ? ETO_OPAQUE : 0), &clip, text.c_str(), UINT(text.size()), nullptr);
    SetBkMode(dc, oldMode);
}

// Paints the glyph and its face for controls that draw their own caption: the rectangle returned
// in textRect is dropped. The empty glyph area makes r the area used, and an item without an image
// goes the empty-glyph way, where a check mark may appear.
void TdxBarPainter::DrawItemGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, const TRect& r)
{
    TRect textRect;
    const int iconSize = control->GetCurrentIconSize();
    DrawGlyphAndTextInRect(control, dc, states, !control->HasImage(iconSize), iconSize,
                           control->GetDrawParams()->PaintParts, textRect, {}, r);
}
