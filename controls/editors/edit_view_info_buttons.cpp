/*
 * Paints one edit button at a time, starting from PaintButton, which clips to the visible part and
 * offers the button to the OnDrawButton handler before DrawButton runs. DrawButton picks the
 * canvas or an off-screen bitmap as its target and runs three steps whose order matters. The
 * border step chooses the colours, reduces the rectangle left for the background and sets the
 * content rectangle; the background and content steps depend on those results. Event handlers,
 * native theme states and a skin painter take precedence over the button style, in that order.
 */
#include "controls/editors/edit_view_info.h"

#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_view_host.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/painter_office11.h"
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/region.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"

#include <algorithm>
#include <memory>

// How an editor paints its buttons: border by button style, background, then content (dots,
// arrow, glyph or caption).

namespace {

// Both theme classes, totButton and totComboBox, are drawn with this same part number, and the
// content rectangle is measured with it too.
constexpr int kNativeButtonPart = 1;

// The Office 2003 colour pairs of gradient buttons: normal, hot and pressed.
constexpr int kGradientNormal[2] = {2, 3};
constexpr int kGradientHot[2] = {42, 43};
constexpr int kGradientPressed[2] = {44, 45};

// Pressed and selected buttons share the highlighted treatment; where the two differ, the callers
// test State again.
bool IsActive(const TcxEditButtonViewInfo& button)
{
    return button.Data.State == ebsPressed || button.Data.State == ebsSelected;
}

// The colour a button's face takes: the editor's own colour when the button is transparent.
TColor FaceColor(const TcxEditButtonViewInfo& button, TColor color)
{
    // Data.BackgroundColor is refreshed by PaintButton on each paint, so code that calls
    // DrawButton directly gets the colour of the last PaintButton call.
    return button.Data.Transparent ? button.Data.BackgroundColor : color;
}

// Moves all four edges inward, so width and height each lose twice the amount: 17 pixels become 15
// for by = 1.
void Shrink(TRect& r, int by) { r = InflateRectBy(r, -by, -by); }

// Places a block of size centred in r (spare halves rounded toward zero); pressedLook moves it
// one pixel right and down when it still fits.
TPoint CentredOrigin(const TRect& r, TSize size, bool pressedLook)
{
    // A 10 pixel block in a 15 pixel width starts at offset 2 and leaves 3 pixels on the right.
    TPoint origin{r.Left + (RectWidth(r) - size.cx) / 2, r.Top + (RectHeight(r) - size.cy) / 2};
    // Both directions must have room, or the block stays where it is. A block as high as r is
    // therefore not moved sideways either.
    if (pressedLook && origin.X + size.cx + 1 <= r.Right && origin.Y + size.cy + 1 <= r.Bottom) {
        ++origin.X;
        ++origin.Y;
    }
    return origin;
}

void DrawDots(TcxCanvas* canvas, const TPoint& origin, int dotSize, TColor color)
{
    // The dots stand two pixels apart, so the row is 3 * dotSize + 4 wide. DrawButtonContent
    // centres a block of exactly that width, so change both together. With dotSize 2 the dots
    // start at 0, 4 and 8 and end at 10.
    for (int i = 0; i < 3; ++i) {
        const int x = origin.X + i * (dotSize + 2);
        FillRectWithCachedBrush(canvas, {x, origin.Y, x + dotSize, origin.Y + dotSize}, color);
    }
}

// Widens one side of the arrow rectangle to the button's extent: an odd difference gives the
// larger half to the near side, or under the pressed look to the far side.
void WidenCentred(int& nearEdge, int& farEdge, int difference, bool pressedLook)
{
    // A difference of 5 splits into 2 and 3: normally the near edge moves out by 3 and the far
    // edge by 2, under the pressed look by 2 and 3. The size is the same both times, but the
    // pressed rectangle lies one pixel further along.
    const int small = difference / 2;
    const int large = difference - small;
    nearEdge -= pressedLook ? small : large;
    farEdge += pressedLook ? large : small;
}

} // namespace

void TcxCustomEditViewInfo::PaintButton(TcxCanvas* canvas, int index)
{
    TcxEditButtonViewInfo& button = Button(index);
    // Must come before any drawing: FaceColor and DrawButtonBorderSimple read this copy, not the
    // editor's field.
    button.Data.BackgroundColor = BackgroundColor;
    if (RectIsEmpty(button.VisibleBounds))
        return;
    // Only a button that reaches beyond the editor's border rectangle needs the clip region; the
    // others are painted without that cost.
    const bool pokesOut = button.Bounds.Left < BorderRect.Left || button.Bounds.Top < BorderRect.Top ||
                          button.Bounds.Right > BorderRect.Right || button.Bounds.Bottom > BorderRect.Bottom;
    // Pops the clip region on every way out, also when a handler throws. Canvas stays null unless
    // a region was pushed, which keeps pushes and pops balanced.
    struct ClipGuard
    {
        TcxCanvas* Canvas = nullptr;
        ~ClipGuard()
        {
            if (Canvas != nullptr)
                Canvas->PopClipRegion();
        }
    } guard;
    if (pokesOut) {
        canvas->PushClipRegion();
        guard.Canvas = canvas;
        canvas->SetClipRegion(TcxRegion(button.VisibleBounds), roIntersect);
    }
    bool handled = false;
    // A handler that sets handled replaces the whole of DrawButton, so the border and background
    // events are not raised for that button. It draws straight on the canvas, not on the
    // off-screen bitmap.
    if (OnDrawButton)
        OnDrawButton(this, canvas, index, handled);
    if (!handled)
        DrawButton(canvas, index);
}

void TcxCustomEditViewInfo::DrawButton(TcxCanvas* canvas, int index)
{
    TcxEditButtonViewInfo& button = Button(index);
    TColor textColor = clBtnText;
    TColor backgroundColor = clBtnFace;
    // Starts as the full bounds. DrawButtonBorder takes it by reference and leaves in it the area
    // the background step has to fill.
    TRect r = button.Bounds;
    TRect contentRect;
    // Glyphs and skins are composed off-screen so that the button appears in one piece.
    const bool offScreen = (button.Data.Kind == bkGlyph && IsBitmapUsable(button.Glyph)) || Painter != nullptr;
    TBitmap bitmap;
    std::unique_ptr<TcxCanvas> bitmapCanvas;
    TcxCanvas* target = canvas;
    if (offScreen) {
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(RectWidth(r), RectHeight(r));
        bitmapCanvas = std::make_unique<TcxCanvas>(bitmap.GetCanvas());
        // Maps the button's top left corner to the bitmap's first pixel, so the drawing steps and
        // handlers use the same editor coordinates on either target. For a button at Left 80, x =
        // 80 lands in column 0.
        bitmapCanvas->SetWindowOrigin({r.Left, r.Top});
        target = bitmapCanvas.get();
    }
    DrawButtonBorder(target, index, backgroundColor, textColor, contentRect, r);
    // A border that leaves no area skips the background and its event. A handler that paints the
    // background replaces only this step; the content still follows.
    if (!RectIsEmpty(r)) {
        bool handled = false;
        if (OnDrawButtonBackground)
            OnDrawButtonBackground(this, target, r, index, handled);
        if (!handled) {
            if (button.Data.NativeState != 0)
                DrawNativeButtonBackground(target, button, r);
            else
                DrawButtonBackground(target, button, backgroundColor, r);
        }
    }
    // pressedLook is false here, so content keeps its place when the button is pressed and the
    // border and colours show the state. An empty content rectangle is how the border step
    // suppresses the content.
    if (!RectIsEmpty(contentRect))
        DrawButtonContent(target, index, false, backgroundColor, textColor, contentRect);
    if (offScreen) {
        // GDI applies a source DC's window origin to blit coordinates too, so it goes back to zero
        // before the bitmap is copied to the button's place.
        bitmapCanvas->SetWindowOrigin({0, 0});
        canvas->DrawGraphic(button.Bounds.Left, button.Bounds.Top, &bitmap);
    }
}

void TcxCustomEditViewInfo::DrawButtonBorder(TcxCanvas* canvas, int index, TColor& backgroundColor,
                                             TColor& textColor, TRect& contentRect, TRect& r)
{
    TcxEditButtonViewInfo& button = Button(index);
    // Set before the event, so that a handler which takes over the border still leaves a valid
    // face colour for the background step.
    backgroundColor = FaceColor(button, clBtnFace);
    if (OnDrawButtonBorder) {
        bool handled = false;
        // The handler works on copies of r. Its background rectangle counts only when it sets
        // handled; otherwise r is untouched and the branches below set contentRect afresh.
        TRect backgroundRect = r;
        contentRect = r;
        OnDrawButtonBorder(this, canvas, index, backgroundRect, contentRect, handled);
        if (handled) {
            r = backgroundRect;
            return;
        }
    }
    if (button.Data.NativeState != 0) {
        DrawNativeButtonBorder(canvas, button, index, backgroundColor, textColor, contentRect, r);
        return;
    }
    // With a skin painter no border lines are drawn here, and the whole rectangle serves as both
    // background and content. The face follows the editor's active style, or the window colour
    // when there is no control.
    if (Painter != nullptr) {
        contentRect = r;
        textColor = clBtnText;
        if (button.Data.State == ebsDisabled)
            backgroundColor = clBtnFace;
        else
            backgroundColor = Edit != nullptr ? Edit->ActiveStyle()->GetColor() : clWindow;
        return;
    }
    // A simple button gains the flat frame while it is selected or pressed, raised in the first
    // case and sunken in the second.
    TcxEditButtonStyle style = button.Data.Style;
    if (style == btsSimple && IsActive(button))
        style = btsFlat;
    switch (style) {
    case btsFlat: DrawButtonBorderFlat(canvas, button, backgroundColor, textColor, contentRect, r); break;
    case btsSimple: DrawButtonBorderSimple(canvas, button, backgroundColor, textColor, contentRect, r); break;
    case btsHotFlat: DrawButtonBorderHotFlat(canvas, button, backgroundColor, textColor, contentRect, r); break;
    case btsUltraFlat:
    case btsOffice11:
        DrawButtonBorderUltraFlat(canvas, button, style == btsOffice11, backgroundColor, textColor, contentRect, r);
        break;
    default: DrawButtonBorder3D(canvas, button, backgroundColor, textColor, contentRect, r); break;
    }
}

void TcxCustomEditViewInfo::DrawButtonBorder3D(TcxCanvas* canvas, TcxEditButtonViewInfo& button,
                                               TColor& backgroundColor, TColor& textColor, TRect& contentRect,
                                               TRect& r)
{
    backgroundColor = FaceColor(button, clBtnFace);
    textColor = clBtnText;
    // Both branches draw two one pixel frames, so the content rectangle is the same in each state
    // and the content does not jump. A 17 by 21 button leaves 13 by 17.
    if (button.Data.State == ebsPressed) {
        canvas->FrameRect(r, clBtnShadow);
        Shrink(r, 1);
        canvas->FrameRect(r, backgroundColor);
    } else {
        canvas->DrawTwoColorFrame(r, cl3DLight, cl3DDkShadow);
        Shrink(r, 1);
        canvas->DrawTwoColorFrame(r, clBtnHighlight, clBtnShadow);
    }
    Shrink(r, 1);
    contentRect = r;
}

void TcxCustomEditViewInfo::DrawButtonBorderFlat(TcxCanvas* canvas, TcxEditButtonViewInfo& button,
                                                 TColor& backgroundColor, TColor& textColor, TRect& contentRect,
                                                 TRect& r)
{
    backgroundColor = FaceColor(button, clBtnFace);
    textColor = clBtnText;
    DrawEdgeLines(canvas, r, TcxBorders{bLeft}, backgroundColor);
    // The same two colours swapped make the frame look sunken instead of raised.
    if (button.Data.State == ebsPressed)
        canvas->DrawTwoColorFrame(r, clBtnShadow, clBtnHighlight);
    else
        canvas->DrawTwoColorFrame(r, clBtnHighlight, clBtnShadow);
    Shrink(r, 1);
    DrawEdgeLines(canvas, r, TcxBorders{bRight}, backgroundColor);
    contentRect = r;
}

void TcxCustomEditViewInfo::DrawButtonBorderHotFlat(TcxCanvas* canvas, TcxEditButtonViewInfo& button,
                                                    TColor& backgroundColor, TColor& textColor, TRect& contentRect,
                                                    TRect& r)
{
    // The face darkens with the state, and the text colour chosen further down has to stay
    // readable against it.
    const TcxEditButtonState state = button.Data.State;
    TColor face = clBtnFace;
    if (state == ebsPressed)
        face = clBtnText;
    else if (state == ebsSelected)
        face = clBtnShadow;
    backgroundColor = FaceColor(button, face);
    const bool leftAligned = button.Data.LeftAlignment;
    // The innermost button of a side is framed all round: it borders the text.
    if ((leftAligned && button.Data.Rightmost) || (!leftAligned && button.Data.Leftmost)) {
        canvas->FrameRect(r, clBtnShadow);
        Shrink(r, 1);
    } else {
        // Only the edge away from the text gets a line; the inner one takes the face colour.
        // Neighbouring buttons thus show a single line between them instead of two.
        const TcxBorder outer = leftAligned ? bLeft : bRight;
        const TcxBorder inner = leftAligned ? bRight : bLeft;
        DrawEdgeLines(canvas, r, TcxBorders{bTop, bBottom, outer}, clBtnShadow);
        DrawEdgeLines(canvas, r, TcxBorders{inner}, backgroundColor);
    }
    // A transparent selected button keeps the editor's own colour as its face, so its text takes
    // the shadow colour to show the state.
    if (IsActive(button))
        textColor = button.Data.Transparent && state == ebsSelected ? clBtnShadow : clWindow;
    else
        textColor = clBtnText;
    DrawEdgeLines(canvas, r, TcxBorders{bLeft, bRight}, backgroundColor);
    contentRect = r;
}

void TcxCustomEditViewInfo::DrawButtonBorderSimple(TcxCanvas* canvas, TcxEditButtonViewInfo& button,
                                                   TColor& backgroundColor, TColor& textColor, TRect& contentRect,
                                                   TRect& r)
{
    // Transparent is the editor's flag here, not the button's. An opaque editor gets a one pixel
    // ring in its own colour around the button; a transparent one paints no ring and the button
    // keeps that pixel.
    if (!Transparent) {
        canvas->FrameRect(r, button.Data.BackgroundColor);
        Shrink(r, 1);
    }
    backgroundColor = FaceColor(button, clBtnFace);
    textColor = clBtnText;
    DrawEdgeLines(canvas, r, TcxBorders{bLeft, bRight}, backgroundColor);
    contentRect = r;
}

void TcxCustomEditViewInfo::DrawButtonBorderUltraFlat(TcxCanvas* canvas, TcxEditButtonViewInfo& button, bool office11,
                                                      TColor& backgroundColor, TColor& textColor, TRect& contentRect,
                                                      TRect& r)
{
    const TcxEditButtonState state = button.Data.State;
    TColor face = clBtnFace;
    // A disabled button falls through both tests and keeps the plain button face, also in the
    // Office 11 style.
    if (IsActive(button))
        face = GetUltraFlatButtonColor(state == ebsPressed, office11);
    else if (state == ebsNormal && office11)
        face = PainterOf(ClassOf<TcxOffice11LookAndFeelPainter>())->GetButtonColor(cxbsNormal);
    backgroundColor = FaceColor(button, face);
    textColor = clBtnText;
    const TColor hotColor = GetEditHotBorderColor(office11);
    // The owner of an inplace editor draws the border and reports it through PaintOptions; a
    // standalone editor goes by its own border style.
    const bool hasOuterBorder =
        IsInplace ? (PaintOptions & cxepoOuterBorder) != 0 : EditBorderStyle != ebsNone;
    if (IsActive(button) && hasOuterBorder) {
        // The button joins the editor's border: lines only where it does not touch it.
        const bool leftAligned = button.Data.LeftAlignment;
        TcxBorders sides;
        // For a right-aligned, rightmost button at 80..100 in a border rectangle 0..100, the left
        // edge gets a line because 80 differs from 0, and the right edge gets none. Top and bottom
        // get no line from here in any case.
        if (leftAligned ? !button.Data.Leftmost : button.Bounds.Left != BorderRect.Left)
            sides.Include(bLeft);
        if (leftAligned ? button.Bounds.Right != BorderRect.Right : !button.Data.Rightmost)
            sides.Include(bRight);
        DrawEdgeLines(canvas, r, sides, hotColor);
        contentRect = InflateRectBy(r, -1, -1);
        return;
    }
    // An inactive button on a transparent editor gets no frame, but r shrinks all the same, so the
    // content stays put when the button becomes active.
    if (IsActive(button))
        canvas->FrameRect(r, hotColor);
    else if (!Transparent)
        canvas->FrameRect(r, backgroundColor);
    Shrink(r, 1);
    // The content is one pixel narrower than the background on the left and right but keeps its
    // height: a 20 pixel wide button has an 18 pixel background and 16 pixels of content.
    contentRect = InflateRectBySides(r, -1, 0, -1, 0);
}

void TcxCustomEditViewInfo::DrawNativeButtonBorder(TcxCanvas* canvas, TcxEditButtonViewInfo& button, int index,
                                                   TColor& backgroundColor, TColor& textColor, TRect& contentRect,
                                                   TRect& r)
{
    // This step only measures. The themed frame is painted together with the background, which is
    // why r keeps the full bounds.
    backgroundColor = FaceColor(button, clBtnFace);
    textColor = clBtnText;
    // A button its owner draws itself gets its whole rectangle for content.
    if (IsButtonCustomDrawn(index)) {
        contentRect = r;
        return;
    }
    if (button.Data.ComboBoxStyle) {
        // The themed combo box part brings its own arrow; the empty rectangle makes DrawButton
        // skip the content.
        contentRect = {};
        return;
    }
    // Without a theme handle, or when the call returns anything but S_OK (0), the whole rectangle
    // serves as content.
    const HTHEME theme = GetThemeHandle(totButton);
    if (theme == nullptr ||
        GetThemeBackgroundContentRect(theme, canvas->GetHandle(), kNativeButtonPart, button.Data.NativeState, r,
                                      contentRect) != 0)
        contentRect = r;
}

void TcxCustomEditViewInfo::DrawNativeButtonBackground(TcxCanvas* canvas, TcxEditButtonViewInfo& button,
                                                       const TRect& r)
{
    const HTHEME theme = GetThemeHandle(button.Data.ComboBoxStyle ? totComboBox : totButton);
    if (theme != nullptr)
        DrawThemeBackground(theme, canvas->GetHandle(), kNativeButtonPart, button.Data.NativeState, r);
}

void TcxCustomEditViewInfo::DrawButtonBackground(TcxCanvas* canvas, TcxEditButtonViewInfo& button,
                                                 TColor backgroundColor, const TRect& r)
{
    const TcxEditButtonViewInfoData& data = button.Data;
    // The gradient needs all four conditions: the Office 11 style, the Gradient flag, an enabled
    // button and an opaque one. Everything else gets a plain fill.
    if (data.State == ebsDisabled || data.Transparent || data.Style != btsOffice11 || !data.Gradient) {
        FillRectWithCachedBrush(canvas, r, backgroundColor);
        return;
    }
    const int* pair = data.State == ebsPressed ? kGradientPressed : data.State == ebsSelected ? kGradientHot
                                                                                             : kGradientNormal;
    // The gradient runs over the height of the editor's border rectangle, not the button's, so
    // buttons of different heights show matching shades. With a border rectangle of 0..21, a
    // normal button's gradient covers 1..20, inside the border, and a hot or pressed one the full
    // 0..21.
    TRect gradient{r.Left, BorderRect.Top, r.Right, BorderRect.Bottom};
    if (data.State == ebsNormal)
        gradient = InflateRectBySides(gradient, 0, -1, 0, -1);
    // The gradient can be higher than r, so the clip keeps it inside the button. The clip must be
    // set after the push, so that PopDC removes it.
    canvas->PushDC();
    canvas->ClipToRect(r);
    FillGradientRect(canvas->GetHandle(), gradient, Office11Color(pair[0]), Office11Color(pair[1]), false);
    canvas->PopDC();
}

void TcxCustomEditViewInfo::DrawButtonContent(TcxCanvas* canvas, int index, bool pressedLook,
                                              TColor, TColor textColor, const TRect& r)
{
    TcxEditButtonViewInfo& button = Button(index);
    const bool enabled = button.Data.State != ebsDisabled;
    // Cases below must leave through break, not return: the two pops after the switch undo these
    // pushes, and no guard object does it for them.
    canvas->PushState();
    canvas->PushDC();
    canvas->ClipToRect(r);
    if (Painter != nullptr)
        PainterOf(Painter)->Reserved2();
    switch (button.Data.Kind) {
    case bkEllipsis: {
        if (Painter != nullptr)
            break;
        // A content width of 12 gives two pixel dots in a block 10 wide; a width of 11 gives one
        // pixel dots in a block 7 wide.
        const int dotSize = RectWidth(r) > 11 ? 2 : 1;
        const TPoint origin = CentredOrigin(r, {3 * dotSize + 4, dotSize}, pressedLook);
        if (enabled) {
            DrawDots(canvas, origin, dotSize, textColor);
        } else {
            // The highlight copy goes first. Two pixel dots overlap their shifted copies, and the
            // shadow dots must end up on top for the embossed look.
            DrawDots(canvas, OffsetPoint(origin, 1, 1), dotSize, clBtnHighlight);
            DrawDots(canvas, origin, dotSize, clBtnShadow);
        }
        break;
    }
    case bkDown: {
        if (Painter != nullptr)
            break;
        // The arrow is laid out over the button's full width, not the content's, while the clip
        // still confines it to r. A 17 pixel button with 13 pixels of content gets 2 back on each
        // side. With 14 pixels of content the odd 3 splits into 2 and 1, and the pressed look
        // swaps the halves, which equals the one pixel shift of the even case.
        TRect arrow = r;
        const int widthDifference = RectWidth(button.Bounds) - RectWidth(r);
        if (widthDifference % 2 == 0) {
            arrow = InflateRectBy(arrow, widthDifference / 2, 0);
            if (pressedLook)
                arrow = RectOffset(arrow, 1, 0);
        } else {
            WidenCentred(arrow.Left, arrow.Right, widthDifference, pressedLook);
        }
        // Only inplace buttons get their full height back; elsewhere the arrow is placed within
        // the content's height.
        if (button.Data.IsInplace)
            WidenCentred(arrow.Top, arrow.Bottom, RectHeight(button.Bounds) - RectHeight(r), pressedLook);
        if (pressedLook)
            arrow = RectOffset(arrow, 0, 1);
        TcxCustomLookAndFeelPainter* painter = PainterOf(ClassOf<TcxStandardLookAndFeelPainter>());
        if (enabled) {
            painter->DrawFilledArrow(canvas, arrow, textColor, adDown);
        } else {
            painter->DrawFilledArrow(canvas, RectOffset(arrow, 1, 1), clBtnHighlight, adDown);
            painter->DrawFilledArrow(canvas, arrow, clBtnShadow, adDown);
        }
        break;
    }
    case bkGlyph: {
        if (Painter != nullptr || !IsBitmapUsable(button.Glyph))
            break;
        // Limiting the size to r makes a picture that is too large start at the top left corner: a
        // 16 pixel glyph in a width of 13 gets offset 0, and the clip cuts its last 3 columns.
        const TSize size{std::min(int(button.Glyph->GetWidth()), int(RectWidth(r))),
                         std::min(int(button.Glyph->GetHeight()), int(RectHeight(r)))};
        const TPoint origin = CentredOrigin(r, size, pressedLook);
        // Clear, not the face colour: a gradient face shows through around the picture.
        DrawTransparentGlyph(canvas, origin.X, origin.Y, nullptr, clNone, enabled, button.Glyph);
        break;
    }
    case bkText: {
        // The caption gives up one pixel on the left and two on the right. Inplace editors keep
        // the full height, others lose a pixel at the top and bottom.
        TRect textRect = InflateRectBySides(r, -1, IsInplace ? 0 : -1, -2, IsInplace ? 0 : -1);
        if (pressedLook)
            textRect = RectOffset(textRect, 1, 1);
        // The embossed look needs one pixel more than the caption, which the width leaves no room for.
        if (!enabled)
            ++textRect.Right;
        // The border step's text colour is used only for an active hot-flat button, whose face may
        // be dark. In the other cases the button's own colour applies, or the editor's when that
        // is clDefault.
        TColor color = textColor;
        if (!(button.Data.Style == btsHotFlat && IsActive(button)))
            color = button.Data.TextColor == clDefault ? TextColor : button.Data.TextColor;
        unsigned flags = tfCenterV | tfSingleLine | tfShowPrefix | tfEndEllipsis;
        switch (button.Data.ContentAlignment) {
        case taLeftJustify: flags |= tfLeft; break;
        case taRightJustify: flags |= tfRight; break;
        default: flags |= tfCenterH; break;
        }
        canvas->GetBrush()->SetStyle(bsClear);
        // The font comes before the colour because a TFont carries a colour of its own, which
        // would replace the one chosen above.
        if (Font != nullptr)
            canvas->SetFont(Font);
        canvas->GetFont()->SetColor(color);
        canvas->DrawText(button.Data.Caption, textRect, flags, enabled);
        break;
    }
    }
    // Pops in the reverse order of the pushes; PopDC also ends the clip to r.
    canvas->PopDC();
    canvas->PopState();
}
