/*
 * Runs a push button that follows the mouse itself and draws its own face, glyph and caption.
 * FDown is the lasting state of a button in a group, FState the look of the moment, and FDragging
 * spans the time from a left press to its release; Paint draws from these. Buttons of one group
 * under the same parent keep each other up to date through the CM_BUTTONPRESSED broadcast. The
 * functions in button_glyph take all they need as parameters and know nothing of the button. The
 * action link carries an action's checked state and group index over to it.
 */
#include "platform/forms/std_speed_button.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/shortcuts.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/gdi/user_drawing.h"

const TEnumInfo ButtonLayoutInfo{{"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};

namespace
{
// Paints the brush where the monochrome source is black and keeps the destination where it is
// white: how a shape cut from a glyph is laid onto a face.
constexpr DWORD kRopBrushWhereBlack = 0x00B8074A;
}  // namespace

namespace button_glyph
{

// Guesses how many square cells lie side by side in a glyph. 64 by 16 gives 4; 80 by 16 would give
// 5, more than there are states to show, and so counts as one image; 20 by 16 does not divide
// evenly and gives 0, which tells SetGlyph to leave the count alone.
Integer ImpliedNumGlyphs(Integer width, Integer height)
{
    if (height <= 0 || width <= 0 || width % height != 0)
        return 0;
    const Integer count = width / height;
    return count < 5 ? count : 1;
}

// Works out where the glyph and the text go without drawing anything. A margin or spacing of -1
// asks for a value derived from the free room; other values are used as given. The result is in
// the coordinates of client, so a caller shifts both parts by shifting that rectangle, as Paint
// does for a pressed button.
Placement PlaceGlyphAndText(const TRect& client, const TSize& glyph, const TSize& text, TButtonLayout layout,
                            Integer margin, Integer spacing)
{
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    const TPoint size{client.Width(), client.Height()};
    TPoint glyphPos{};
    TPoint textPos{};
    // Across the layout's axis both are centred.
    if (horizontal) {
        // The added 1 puts an odd spare pixel before the part: 16 in 23 leaves 7, split as 4 above
        // and 3 below.
        glyphPos.Y = (size.Y - glyph.cy + 1) / 2;
        textPos.Y = (size.Y - text.cy + 1) / 2;
    } else {
        glyphPos.X = (size.X - glyph.cx + 1) / 2;
        textPos.X = (size.X - text.cx + 1) / 2;
    }
    // Along it: the glyph, the spacing and the text make one block.
    const Integer room = horizontal ? size.X : size.Y;
    const Integer glyphLength = horizontal ? glyph.cx : glyph.cy;
    const Integer textLength = horizontal ? text.cx : text.cy;
    // With one part missing there is no gap to keep. This also cancels a spacing of -1, so that a
    // lone glyph or text is centred below instead of being placed by thirds.
    if (textLength == 0 || glyphLength == 0)
        spacing = 0;
    if (margin == -1) {
        if (spacing == -1) {
            // The free room is split into three equal parts: before, between and after. A room of
            // 100 with a glyph of 16 and text of 24 leaves 60, so the glyph starts at 20 and the
            // text at 56.
            margin = (room - glyphLength - textLength) / 3;
            spacing = margin;
        } else {
            margin = (room - glyphLength - spacing - textLength + 1) / 2;
        }
    } else if (spacing == -1) {
        // With a fixed margin the text is centred in what remains past the glyph. A room of 100,
        // margin 10, glyph 16 and text 24 give a spacing of 25, and 25 is left after the text.
        spacing = (room - margin - glyphLength - textLength) / 2;
    }
    Integer glyphAt = 0;
    Integer textAt = 0;
    if (layout == blGlyphLeft || layout == blGlyphTop) {
        glyphAt = margin;
        textAt = glyphAt + glyphLength + spacing;
    } else {
        // For right and bottom layouts the margin counts from the far edge and the text is placed
        // back from the glyph.
        glyphAt = room - margin - glyphLength;
        textAt = glyphAt - spacing - textLength;
    }
    (horizontal ? glyphPos.X : glyphPos.Y) = glyphAt;
    (horizontal ? textPos.X : textPos.Y) = textAt;
    Placement placement;
    placement.GlyphPos = {glyphPos.X + client.Left, glyphPos.Y + client.Top};
    placement.TextBounds = Bounds(textPos.X + client.Left, textPos.Y + client.Top, text.cx, text.cy);
    return placement;
}

namespace
{
// Lays the dark shape of a glyph cell (its pixels that are neither transparent nor light) onto
// dc: in the highlight colour a pixel down and right, then in the shadow colour in place.
void DrawEmbossed(HDC dc, TBitmap* glyph, Integer cellX, Integer width, Integer height, COLORREF key, Integer x,
                  Integer y)
{
    TBitmap shape;
    shape.SetSize(width, height);
    HDC shapeDC = shape.GetCanvas()->GetHandle();
    // The ground has to be white before the glyph is laid on it: pixels of the key colour are not
    // copied, stay white, and so are left out of the shape.
    PatBlt(shapeDC, 0, 0, width, height, WHITENESS);
    TransparentBlt(shapeDC, 0, 0, width, height, glyph->GetCanvas()->GetHandle(), cellX, 0, width, height, key);
    shape.SetMonochrome(true);
    // The handle is asked for again after the change to monochrome instead of going on with
    // shapeDC.
    HDC monoDC = shape.GetCanvas()->GetHandle();
    // A blit from a monochrome source takes the target's text colour for 0 bits and its background
    // colour for 1 bits. Black and white here make the source reach the raster operation
    // unchanged; both colours are put back at the end.
    const COLORREF oldText = SetTextColor(dc, 0x000000);
    const COLORREF oldBk = SetBkColor(dc, 0xFFFFFF);
    // The highlight goes first, so that the shadow covers it where they overlap and leaves a light
    // rim at the lower right.
    for (const auto& [offset, color] : {std::pair{1, COLOR_BTNHIGHLIGHT}, std::pair{0, COLOR_BTNSHADOW}}) {
        // System colour brushes belong to the system, so the brush is selected out again but not
        // deleted.
        HGDIOBJ old = SelectObject(dc, GetSysColorBrush(color));
        BitBlt(dc, x + offset, y + offset, width, height, monoDC, 0, 0, kRopBrushWhereBlack);
        SelectObject(dc, old);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
}

// The disabled cell of a glyph that has one: its white parts take the highlight colour and its
// grey parts the shadow colour, so it follows the system colours as the face does.
void DrawRecoloured(HDC dc, TBitmap* glyph, Integer cellX, Integer width, Integer height, COLORREF key, Integer x,
                    Integer y)
{
    // The work is done on a copy of the cell, as the glyph itself must keep its colours for later
    // paints and other system colours.
    TBitmap cell;
    cell.SetSize(width, height);
    TCanvas* canvas = cell.GetCanvas();
    BitBlt(canvas->GetHandle(), 0, 0, width, height, glyph->GetCanvas()->GetHandle(), cellX, 0, SRCCOPY);
    const TColor highlight = TColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    const TColor shadow = TColor(GetSysColor(COLOR_BTNSHADOW));
    for (Integer row = 0; row < height; ++row) {
        for (Integer col = 0; col < width; ++col) {
            const TColor pixel = canvas->GetPixels(col, row);
            // Pixels of the key colour are passed over first. If the key were itself white or
            // grey, recolouring it would make the background show in the final transparent copy.
            if (COLORREF(pixel) == key)
                continue;
            if (pixel == clWhite)
                canvas->SetPixels(col, row, highlight);
            else if (pixel == clGray)
                canvas->SetPixels(col, row, shadow);
        }
    }
    TransparentBlt(dc, x, y, width, height, canvas->GetHandle(), 0, 0, width, height, key);
}
}  // namespace

// Picks the cell for a state and lays it on the canvas at x, y. The cells are equally wide and the
// state's ordinal is the cell index: in a glyph 64 wide with 4 cells, index 2 starts at 32.
void DrawGlyph(TCanvas* canvas, TBitmap* glyph, Integer numGlyphs, TColor transparentColor, TButtonState state,
               Integer x, Integer y)
{
    // An empty glyph is the normal case of a button with text alone, as Paint calls this without
    // asking. The check on numGlyphs also guards the division below.
    if (canvas == nullptr || glyph == nullptr || glyph->GetEmpty() || numGlyphs < 1)
        return;
    const Integer width = glyph->GetWidth() / numGlyphs;
    const Integer height = glyph->GetHeight();
    if (width <= 0)
        return;
    // The colour may be a system colour index, while the blits compare real RGB values.
    const COLORREF key = ColorToRGB(transparentColor);
    HDC dc = canvas->GetHandle();
    // With a single image there is no disabled cell, so the disabled look is made from the up
    // image.
    if (state == bsDisabled && numGlyphs < 2) {
        DrawEmbossed(dc, glyph, 0, width, height, key, x, y);
        return;
    }
    // A state without a cell of its own shows the up image.
    const Integer index = Integer(state) < numGlyphs ? Integer(state) : 0;
    if (state == bsDisabled) {
        DrawRecoloured(dc, glyph, index * width, width, height, key, x, y);
        return;
    }
    TransparentBlt(dc, x, y, width, height, glyph->GetCanvas()->GetHandle(), index * width, 0, width, height, key);
}

// Disabled text is drawn twice, in highlight one pixel down and right and then in shadow at its
// true place, to match the embossed glyph. The text and rectangle are copies, so moving the
// rectangle does not reach the caller.
void DrawCaption(HDC dc, AnsiString caption, TRect textRect, UINT format, bool enabled, TColor color)
{
    if (!enabled) {
        OffsetRect(textRect, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, caption, &textRect, format);
        OffsetRect(textRect, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        DrawText(dc, caption, &textRect, format);
        return;
    }
    SetTextColor(dc, ColorToRGB(color));
    DrawText(dc, caption, &textRect, format);
}

}  // namespace button_glyph

// --- TSpeedButtonActionLink -------------------------------------------------------------------

TSpeedButtonActionLink::TSpeedButtonActionLink(TSpeedButton* client) : TControlActionLink(client)
{
}

// The checked state is passed on just for a grouped button, since SetDown turns any value into
// false when the group is 0.
void TSpeedButtonActionLink::SetChecked(bool value)
{
    auto* button = static_cast<TSpeedButton*>(FClient);
    if (button->GetGroupIndex() != 0)
        button->SetDown(value);
}

void TSpeedButtonActionLink::SetGroupIndex(Integer value)
{
    // An action of a group puts its button in the same group; a button of no action group keeps
    // its own.
    if (value != 0)
        static_cast<TSpeedButton*>(FClient)->SetGroupIndex(value);
}

IMPLEMENT_CLASS(TSpeedButtonActionLink)

// --- TSpeedButton -----------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner)
{
    // Capturing the mouse lets the moves and the release reach the button after the pointer has
    // left it, which MouseMove and MouseUp rely on. csOpaque is left out, in keeping with a
    // Transparent default of true.
    FControlStyle = {csCaptureMouse, csDoubleClicks, csSetCaption};
    // The face is the button face whatever the parent's colour.
    FColor = clBtnFace;
    FParentColor = false;
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
    SetBounds(FLeft, FTop, 23, 22);
}

TSpeedButton::~TSpeedButton()
{
    // The handler points at this button, so it is taken off before the bitmap goes and cannot be
    // called during destruction.
    FGlyph->OnChange = nullptr;
}

void TSpeedButton::GlyphChanged(TObject*)
{
    Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* value)
{
    FGlyph->Assign(value);
    // A null glyph brings no size to judge by and leaves the number of cells as it was.
    if (value != nullptr) {
        const Integer implied = button_glyph::ImpliedNumGlyphs(value->GetWidth(), value->GetHeight());
        if (implied != 0)
            SetNumGlyphs(implied);
    }
    Invalidate();
}

// Values outside 1 to 4 are ignored without notice. Paint divides by this count, so it must not
// become 0.
void TSpeedButton::SetNumGlyphs(Integer value)
{
    if (value < 1 || value > 4 || value == FNumGlyphs)
        return;
    FNumGlyphs = value;
    Invalidate();
}

TColor TSpeedButton::GetTransparentColor() const
{
    // An empty bitmap has no pixels to take the colour from.
    if (FGlyph->GetEmpty())
        return button_glyph::kDefaultTransparentColor;
    return FGlyph->GetTransparentColor();
}

void TSpeedButton::SetAllowAllUp(bool value)
{
    if (FAllowAllUp == value)
        return;
    FAllowAllUp = value;
    // The broadcast makes the other buttons of the group take over the new value, so that the
    // whole group follows one rule.
    UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(Integer value)
{
    if (FGroupIndex == value)
        return;
    FGroupIndex = value;
    // The button announces itself to its new group: if it is down, another one that is down there
    // comes up.
    UpdateExclusive();
}

// Changes the lasting state under the rules of the group. Without a group the button cannot be
// down, so true is taken as false.
void TSpeedButton::SetDown(bool value)
{
    if (FGroupIndex == 0)
        value = false;
    if (value == FDown)
        return;
    // A down button cannot be released through here unless the group allows all up; it comes up
    // when another one goes down, and CMButtonPressed then writes the field directly.
    if (FDown && !FAllowAllUp)
        return;
    FDown = value;
    FState = value ? bsExclusive : bsUp;
    Invalidate();
    // FDown is already set at this point, which the others need, as they read it from the sender.
    // Going up releases nobody and is not announced.
    if (value)
        UpdateExclusive();
}

// Sends the group number and this button to the children of the parent. A group therefore reaches
// no further than one parent, and a button without a parent has nobody to tell.
void TSpeedButton::UpdateExclusive()
{
    if (FGroupIndex == 0 || FParent == nullptr)
        return;
    TMessage message;
    message.Msg = CM_BUTTONPRESSED;
    message.WParam = WPARAM(FGroupIndex);
    message.LParam = reinterpret_cast<LPARAM>(this);
    message.Result = 0;
    FParent->Broadcast(message);
}

// The receiving side of UpdateExclusive. With A and B in group 1 and A down, B going down sends 1
// and itself; A finds the sender down, comes up and unchecks its action, while B skips its own
// message.
void TSpeedButton::CMButtonPressed(TMessage& message)
{
    if (message.WParam != WPARAM(FGroupIndex))
        return;
    auto* sender = reinterpret_cast<TSpeedButton*>(message.LParam);
    if (sender == nullptr || sender == this)
        return;
    if (sender->FDown && FDown) {
        // The fields are set directly because SetDown would refuse to release a button when the
        // group does not allow all up.
        FDown = false;
        FState = bsUp;
        if (auto* action = dynamic_cast<TCustomAction*>(GetAction()))
            action->SetChecked(false);
        Invalidate();
    }
    // Copying the field instead of calling SetAllowAllUp keeps the receivers from starting
    // broadcasts of their own.
    FAllowAllUp = sender->FAllowAllUp;
}

void TSpeedButton::SetFlat(bool value)
{
    if (FFlat == value)
        return;
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value)
{
    if (FLayout == value)
        return;
    FLayout = value;
    Invalidate();
}

void TSpeedButton::SetMargin(Integer value)
{
    // -1 is the lowest value accepted and has the margin worked out from the free room.
    if (value == FMargin || value < -1)
        return;
    FMargin = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(Integer value)
{
    if (value == FSpacing)
        return;
    FSpacing = value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    // An opaque control promises to cover its whole area, so the parent need not paint behind it.
    // A transparent one must not promise that, or old pixels would show through.
    if (value)
        FControlStyle.Exclude(csOpaque);
    else
        FControlStyle.Include(csOpaque);
    Invalidate();
}

TBasicAction* TSpeedButton::GetAction() const
{
    return FActionLink.GetAction();
}

void TSpeedButton::SetAction(TBasicAction* value)
{
    FActionLink.SetAction(this, value);
}

void TSpeedButton::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    FActionLink.Notification(component, operation);
}

void TSpeedButton::Click()
{
    ClickOrExecute(this, FActionLink.GetLink());
}

void TSpeedButton::Loaded()
{
    TGraphicControl::Loaded();
    // The look is worked out afresh once loading is over, from the final values of Enabled and
    // Down; being disabled outranks being down.
    FState = !GetEnabled() ? bsDisabled : FDown ? bsExclusive : bsUp;
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !GetEnabled())
        return;
    // A button that is already down keeps its look, but the drag starts all the same, so that the
    // release can toggle it.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!FDragging)
        return;
    const bool inside = x >= 0 && x < GetClientWidth() && y >= 0 && y <= GetClientHeight();
    // While the left button is held, an up button looks pressed with the pointer over it and up
    // when the pointer slides off. A down one looks the same throughout. Comparing with FState
    // avoids a repaint for each move.
    const TButtonState state = FDown ? bsExclusive : inside ? bsDown : bsUp;
    if (state != FState) {
        FState = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FDragging)
        return;
    FDragging = false;
    const bool doClick = x >= 0 && x < GetClientWidth() && y >= 0 && y <= GetClientHeight();
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (doClick) {
        // A release over a button of a group toggles it (a down button stays down unless the
        // group allows all up).
        SetDown(!FDown);
        // FState is set again here because SetDown may return early. Pressing a down button of a
        // group that does not allow all up leaves FDown true, and the look has to be bsExclusive.
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    } else {
        if (FDown)
            FState = bsExclusive;
        Invalidate();
    }
    // The click comes last, so that a handler reading Down finds the new value and the drag has
    // ended.
    if (doClick)
        Click();
}

void TSpeedButton::WMLButtonDblClk(TWMMouse& message)
{
    TGraphicControl::WMLButtonDblClk(message);
    if (FDown)
        DblClick();
}

// Answers the accelerator letter of the caption, provided the button can be seen and used. A
// result of 1 reports the key as handled. The toggling of a group is done in MouseUp and is not
// part of this path.
void TSpeedButton::CMDialogChar(TMessage& message)
{
    const auto& key = reinterpret_cast<const TWMKey&>(message);
    const AnsiString caption = GetText();
    if (IsAccel(key.CharCode, caption) && GetEnabled() && GetVisible() && FParent != nullptr &&
        FParent->Showing()) {
        Click();
        message.Result = 1;
    }
}

void TSpeedButton::CMEnabledChanged(TMessage& message)
{
    TGraphicControl::CMEnabledChanged(message);
    if (!GetEnabled()) {
        // Dropping the hover and the drag keeps a press begun before disabling from ending as a
        // click after the button is enabled again.
        FMouseInControl = false;
        FDragging = false;
    }
    FState = !GetEnabled() ? bsDisabled : FDown ? bsExclusive : bsUp;
    Invalidate();
}

void TSpeedButton::CMRepaintingChange(TMessage& message)
{
    // Three messages share this handler, so the inherited one is chosen by number; a text change
    // needs just the repaint.
    if (message.Msg == CM_FONTCHANGED)
        TGraphicControl::CMFontChanged(message);
    else if (message.Msg == CM_SYSCOLORCHANGE)
        TGraphicControl::CMSysColorChange(message);
    Invalidate();
}

void TSpeedButton::CMMouseEnter(TCMMouseEnterLeave& message)
{
    TGraphicControl::CMMouseEnter(message);
    if (message.Control != this && message.Control != nullptr)
        return;
    // While a control holds the mouse capture, as during a drag, passing over the button does not
    // light it up. A repaint is needed for a flat button alone, because the other look does not
    // depend on the pointer.
    if (!FMouseInControl && GetEnabled() && GetCaptureControl() == nullptr) {
        FMouseInControl = true;
        if (FFlat)
            Invalidate();
    }
}

void TSpeedButton::CMMouseLeave(TCMMouseEnterLeave& message)
{
    TGraphicControl::CMMouseLeave(message);
    if (message.Control != this && message.Control != nullptr)
        return;
    // This has to be worked out before FMouseInControl is cleared. During a drag MouseMove takes
    // care of the look.
    const bool repaint = FFlat && FMouseInControl && GetEnabled() && !FDragging;
    FMouseInControl = false;
    if (repaint)
        Invalidate();
}

namespace
{
// The face of a button held down: the button face with every other pixel white, as a checker.
void FillDownPattern(TCanvas* canvas, const TRect& rect)
{
    TBitmap pattern;
    pattern.SetSize(8, 8);
    TCanvas* patternCanvas = pattern.GetCanvas();
    const TColor face = TColor(ColorToRGB(clBtnFace));
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x)
            patternCanvas->SetPixels(x, y, (x + y) % 2 == 0 ? clWhite : face);
    canvas->GetBrush()->SetBitmap(&pattern);
    canvas->FillRect(rect);
    // The brush must let go of the pattern before the local bitmap is destroyed at the end of the
    // function.
    canvas->GetBrush()->SetBitmap(nullptr);
}
}  // namespace

// Draws from back to front: face, down pattern, glyph, caption. FState is first brought into line
// with Enabled, so that a disabled look neither lingers nor is missed.
void TSpeedButton::Paint()
{
    TCanvas* canvas = GetCanvas();
    if (!GetEnabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown ? bsExclusive : bsUp;
    }
    const bool pressed = FState == bsDown || FState == bsExclusive;
    const TRect client{0, 0, GetWidth(), GetHeight()};
    TRect face = client;
    HDC dc = canvas->GetHandle();
    if (!FFlat) {
        // DFCS_ADJUSTRECT shrinks face to the area inside the border, so the down pattern does not
        // paint over the edge.
        UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
        if (pressed)
            flags |= DFCS_PUSHED;
        DrawFrameControl(dc, &face, DFC_BUTTON, flags);
    } else {
        if (!FTransparent) {
            canvas->GetBrush()->SetStyle(bsSolid);
            canvas->GetBrush()->SetColor(FColor);
            canvas->FillRect(face);
        }
        // A flat button shows a thin frame while the pointer is over it or it is held.
        if (FState != bsDisabled && (pressed || FMouseInControl)) {
            TRect edge = face;
            DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        // The rectangle shrinks whether or not the frame was drawn, so the pattern keeps clear of
        // the frame's place in both cases.
        InflateRect(face, -1, -1);
    }
    // A flat down button loses its pattern while the pointer is over it, which serves as its hover
    // look.
    if (FState == bsExclusive && (!FFlat || !FMouseInControl))
        FillDownPattern(canvas, face);

    // The glyph and the caption, pushed a pixel down and right while pressed.
    canvas->SetFont(GetFont());
    AnsiString caption = GetText();
    TSize textSize{};
    if (!caption.empty()) {
        // DT_CALCRECT draws nothing and sets the rectangle to the size of the text. The font must
        // be selected before this, or the size would be that of another one.
        TRect measure{0, 0, client.Width(), 0};
        DrawText(canvas->GetHandle(), caption, &measure, DT_CALCRECT | DT_CENTER);
        textSize = {measure.Width(), measure.Height()};
    }
    TSize glyphSize{};
    // The layout needs the size of one cell, not of the whole strip: 64 by 16 with 4 cells counts
    // as 16 by 16.
    if (!FGlyph->GetEmpty())
        glyphSize = {FGlyph->GetWidth() / FNumGlyphs, FGlyph->GetHeight()};
    // The placement starts from the full client area and not from face, so the glyph and caption
    // sit alike on flat and raised buttons.
    TRect area = client;
    if (pressed)
        OffsetRect(area, 1, 1);
    const button_glyph::Placement placement =
        button_glyph::PlaceGlyphAndText(area, glyphSize, textSize, FLayout, FMargin, FSpacing);
    button_glyph::DrawGlyph(canvas, FGlyph.get(), FNumGlyphs, GetTransparentColor(), FState, placement.GlyphPos.X,
                            placement.GlyphPos.Y);
    if (caption.empty())
        return;
    // The brush is made clear so that the caption leaves the face behind its letters alone, and
    // the handle is fetched again after that change.
    canvas->GetBrush()->SetStyle(bsClear);
    dc = canvas->GetHandle();
    button_glyph::DrawCaption(dc, caption, placement.TextBounds, DT_CENTER | DT_VCENTER, FState != bsDisabled,
                              GetFont()->GetColor());
}

template <>
void ClassDescription<TSpeedButton>::Describe(TClassTables& t)
{
    t.Message(WM_LBUTTONDBLCLK, &TSpeedButton::WMLButtonDblClk);
    t.Message(CM_BUTTONPRESSED, &TSpeedButton::CMButtonPressed);
    t.Message(CM_DIALOGCHAR, &TSpeedButton::CMDialogChar);
    t.Message(CM_ENABLEDCHANGED, &TSpeedButton::CMEnabledChanged);
    t.Message(CM_FONTCHANGED, &TSpeedButton::CMRepaintingChange);
    t.Message(CM_TEXTCHANGED, &TSpeedButton::CMRepaintingChange);
    t.Message(CM_SYSCOLORCHANGE, &TSpeedButton::CMRepaintingChange);
    t.Message(CM_MOUSEENTER, &TSpeedButton::CMMouseEnter);
    t.Message(CM_MOUSELEAVE, &TSpeedButton::CMMouseLeave);
    t.Property("Action", &TSpeedButton::GetAction, &TSpeedButton::SetAction);
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    // The group before Down, so that a description's Down finds its group set.
    t.Property("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    t.Property("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown).Default(false);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(false);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    // Glyph stands before NumGlyphs because SetGlyph may derive a count from the picture; a count
    // given in the description then comes later and wins.
    t.Property("Glyph", &TSpeedButton::GetGlyph, &TSpeedButton::SetGlyph);
    t.Property("Layout", &TSpeedButton::GetLayout, &TSpeedButton::SetLayout, ButtonLayoutInfo).Default(blGlyphLeft);
    // With the defaults of Margin and Spacing, a glyph of 16 and a caption 30 wide on a button 75
    // wide get a margin of 13, so the caption starts at 33.
    t.Property("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin).Default(-1);
    t.Property("NumGlyphs", &TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing).Default(4);
    t.Property("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseEnter", &TControl::OnMouseEnter);
    t.Field("OnMouseLeave", &TControl::OnMouseLeave);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TSpeedButton)
