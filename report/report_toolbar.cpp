/*
 * Paints speed buttons that turn grey while the mouse is elsewhere, and the separators between
 * them. TfrSpeedButton decides in Paint, through IsGreyed, between its own grey face and the
 * inherited painting; TfrTBButton adds a flat look and toolbar alignment. Buttons and separators
 * share ToolbarAlignOn, which they consult when they are given a panel as parent, so they line up
 * along the toolbar's direction. The Describe functions publish the properties with their
 * defaults.
 */
#include "report/report_toolbar.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/gdi/user_drawing.h"

TColor GreyedPixel(TColor color)
{
    // System colours such as clBtnFace are resolved to real channel values first, since their
    // codes hold no red, green and blue.
    const COLORREF rgb = ColorToRGB(color);
    const Byte grey = button_glyph::GreyOf(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    return TColor(RGB(grey, grey, grey));
}

// The alignment of the parent's own parent tells the direction: docked left or right, the toolbar
// runs downwards and its items stack from the top. In other cases, including a missing parent,
// they line up from the left.
TAlign ToolbarAlignOn(TWinControl* parent)
{
    if (parent != nullptr && parent->GetParent() != nullptr) {
        const TAlign outer = parent->GetParent()->GetAlign();
        if (outer == alLeft || outer == alRight)
            return alTop;
    }
    return alLeft;
}

// --- TfrSpeedButton ---------------------------------------------------------------------------

TfrSpeedButton::TfrSpeedButton(TComponent* owner) : TSpeedButton(owner)
{
    SetColor(clBtnFace);
    SetTransparent(false);
}

void TfrSpeedButton::SetGrayedInactive(bool value)
{
    if (FGrayedInactive == value)
        return;
    FGrayedInactive = value;
    Invalidate();
}

bool TfrSpeedButton::IsGreyed() const
{
    // Disabled buttons, buttons under the mouse and buttons in the designer fail this test and get
    // the inherited painting.
    return FGrayedInactive && GetFlat() && GetEnabled() && !IsMouseInControl() &&
           !ComponentState().Contains(csDesigning);
}

void TfrSpeedButton::Paint()
{
    if (IsGreyed())
        PaintGreyed();
    else
        TSpeedButton::Paint();
}

// The face of a quiet flat button: the button face (the held-down checker when the button is
// down), the glyph's up image in greys and the caption.
void TfrSpeedButton::PaintGreyed()
{
    TCanvas* canvas = GetCanvas();
    const TRect client{0, 0, GetWidth(), GetHeight()};
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(client);
    if (GetDown()) {
        TBitmap pattern;
        pattern.SetSize(8, 8);
        // The face colour is resolved once, then alternates with white: pixels whose x + y is even
        // are white, so neighbours always differ.
        const TColor face = TColor(ColorToRGB(clBtnFace));
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 8; ++x)
                pattern.GetCanvas()->SetPixels(x, y, (x + y) % 2 == 0 ? clWhite : face);
        canvas->GetBrush()->SetBitmap(&pattern);
        // The checker stays one pixel inside the edge, leaving a rim of plain button face.
        TRect inner = client;
        InflateRect(inner, -1, -1);
        canvas->FillRect(inner);
        // The brush was given the address of a local bitmap, so it has to be detached before the
        // block ends and the bitmap is destroyed.
        canvas->GetBrush()->SetBitmap(nullptr);
    }

    canvas->SetFont(GetFont());
    AnsiString caption = GetText();
    TSize textSize{};
    if (!caption.empty()) {
        TRect measure{0, 0, client.Width(), 0};
        // DT_CALCRECT only measures: it adjusts the rectangle and draws nothing. Without a caption
        // the text size stays zero for the placement below.
        DrawText(canvas->GetHandle(), caption, &measure, DT_CALCRECT | DT_CENTER);
        textSize = {measure.Width(), measure.Height()};
    }
    TBitmap* glyph = GetGlyph();
    const Integer numGlyphs = GetNumGlyphs();
    TSize glyphSize{};
    if (!glyph->GetEmpty())
        glyphSize = {glyph->GetWidth() / numGlyphs, glyph->GetHeight()};
    const button_glyph::Placement placement =
        button_glyph::PlaceGlyphAndText(client, glyphSize, textSize, GetLayout(), GetMargin(), GetSpacing());

    if (glyphSize.cx > 0 && glyphSize.cy > 0) {
        const TColor key = GetTransparentColor();
        const COLORREF keyRGB = ColorToRGB(key);
        const COLORREF faceRGB = ColorToRGB(clBtnFace);
        // The grey bitmap is created when first needed and kept in the button for later paints; it
        // is resized and refilled each time, so a changed glyph needs no extra step.
        if (!FGreyGlyph)
            FGreyGlyph = std::make_unique<TBitmap>();
        FGreyGlyph->SetSize(glyphSize.cx, glyphSize.cy);
        TCanvas* grey = FGreyGlyph->GetCanvas();
        TCanvas* source = glyph->GetCanvas();
        for (Integer y = 0; y < glyphSize.cy; ++y) {
            for (Integer x = 0; x < glyphSize.cx; ++x) {
                const TColor pixel = source->GetPixels(x, y);
                const COLORREF rgb = ColorToRGB(pixel);
                // Pixels in the key colour must keep their exact value, because TransparentBlt
                // leaves out only pixels equal to keyRGB. Pixels in the face colour are kept too,
                // so they blend with the background filled above.
                grey->SetPixels(x, y, rgb == keyRGB || rgb == faceRGB ? pixel : GreyedPixel(pixel));
            }
        }
        TransparentBlt(canvas->GetHandle(), placement.GlyphPos.X, placement.GlyphPos.Y, glyphSize.cx, glyphSize.cy,
                       grey->GetHandle(), 0, 0, glyphSize.cx, glyphSize.cy, keyRGB);
    }
    if (caption.empty())
        return;
    // A clear brush lets the caption go over the face or the checker without a filled box behind
    // the letters.
    canvas->GetBrush()->SetStyle(bsClear);
    button_glyph::DrawCaption(canvas->GetHandle(), caption, placement.TextBounds, DT_CENTER | DT_VCENTER, true,
                              GetFont()->GetColor());
}

template <>
void ClassDescription<TfrSpeedButton>::Describe(TClassTables& t)
{
    t.Property("GrayedInactive", &TfrSpeedButton::GetGrayedInactive, &TfrSpeedButton::SetGrayedInactive)
        .Default(true);
}
IMPLEMENT_CLASS(TfrSpeedButton)

// --- TfrTBButton ------------------------------------------------------------------------------

TfrTBButton::TfrTBButton(TComponent* owner) : TfrSpeedButton(owner)
{
    SetFlat(true);
    SetAlign(alLeft);
}

void TfrTBButton::SetParent(TWinControl* parent)
{
    TfrSpeedButton::SetParent(parent);
    // Parents other than panels, and a null parent when the button is removed, leave the alignment
    // as it was.
    if (dynamic_cast<TCustomPanel*>(parent) != nullptr)
        SetAlign(ToolbarAlignOn(parent));
}

template <>
void ClassDescription<TfrTBButton>::Describe(TClassTables& t)
{
    t.Property("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(true);
}
IMPLEMENT_CLASS(TfrTBButton)

// --- TfrTBSeparator ---------------------------------------------------------------------------

TfrTBSeparator::TfrTBSeparator(TComponent* owner) : TGraphicControl(owner)
{
    // Alignment stretches the separator across the toolbar; the other side keeps its 8 pixels as
    // the gap between neighbours.
    SetBounds(0, 0, 8, 8);
    SetAlign(alLeft);
}

void TfrTBSeparator::SetDrawBevel(bool value)
{
    if (FDrawBevel == value)
        return;
    FDrawBevel = value;
    Invalidate();
}

void TfrTBSeparator::SetParent(TWinControl* parent)
{
    TGraphicControl::SetParent(parent);
    if (dynamic_cast<TCustomPanel*>(parent) != nullptr)
        SetAlign(ToolbarAlignOn(parent));
}

void TfrTBSeparator::Paint()
{
    TCanvas* canvas = GetCanvas();
    const Integer width = GetWidth();
    const Integer height = GetHeight();
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(TRect{0, 0, width, height});
    // The outline keeps the separator visible in the designer even when its bevel is switched off.
    if (ComponentState().Contains(csDesigning)) {
        TRect bounds{0, 0, width, height};
        DrawFocusRect(canvas->GetHandle(), &bounds);
    }
    if (!FDrawBevel)
        return;
    const TAlign align = GetAlign();
    // Items stacked from the top or bottom are divided by a horizontal line, those beside each
    // other by a vertical one.
    const bool horizontalLine = align == alTop || align == alBottom;
    // An etched line: the shadow, then the highlight just below (or to the right of) it.
    for (const auto& [offset, color] : {std::pair{-1, clBtnShadow}, std::pair{0, clBtnHighlight}}) {
        canvas->GetPen()->SetColor(color);
        if (horizontalLine) {
            canvas->MoveTo(2, height / 2 + offset);
            canvas->LineTo(width - 2, height / 2 + offset);
        } else {
            // With a width of 8 the shadow is drawn at x = 3 and the highlight at x = 4, both
            // starting 2 pixels from the top. LineTo leaves out its end point, so the last pixel
            // drawn is at height - 3.
            canvas->MoveTo(width / 2 + offset, 2);
            canvas->LineTo(width / 2 + offset, height - 2);
        }
    }
}

template <>
void ClassDescription<TfrTBSeparator>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("DrawBevel", &TfrTBSeparator::GetDrawBevel, &TfrTBSeparator::SetDrawBevel).Default(true);
    t.Property("Width", &TControl::GetWidth, &TControl::SetWidth);
    t.Property("Height", &TControl::GetHeight, &TControl::SetHeight);
}
IMPLEMENT_CLASS(TfrTBSeparator)
