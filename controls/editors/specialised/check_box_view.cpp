// The check box's layout (check and caption rectangles, the check's state) and its painting: a
// glyph strip, the theme's check part, or an own frame with the tick cut from the system sheet.
#include "controls/editors/specialised/check_box_view.h"

#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_view_host.h"
#include "controls/editors/specialised/check_box.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/region.h"
#include "controls/foundation/visual_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/resource_names.h"
#include "platform/user/system_bitmaps.h"
#include "platform/user/window_api.h"

#include <memory>

namespace {

constexpr int kBpCheckBox = 3;            // the theme's check-box part
constexpr DWORD kRopMaskToPattern = 0xB8074A; // black source pixels take the brush, white keep the destination

// One mask shared by every check drawn in the process. It is null before BuildCheckTickMask and
// after FreeCheckTickMask, so painting has to cope with its absence.
std::unique_ptr<TBitmap> gCheckTickMask;

// The comparison is exact: the left button together with Shift, Ctrl or another button does not
// count.
bool IsLeftAlone(TShiftState shift)
{
    return shift == TShiftState{ssLeft};
}

} // namespace

TcxButtonState CheckButtonStateToButtonState(TcxCheckButtonState state)
{
    switch (state) {
    case cbsHot:
        return cxbsHot;
    case cbsPressed:
        return cxbsPressed;
    case cbsDisabled:
        return cxbsDisabled;
    default:
        return cxbsNormal;
    }
}

// A hot check gets a heavier frame: none becomes flat, single becomes thick, flat becomes 3D. The
// ultra-flat and Office 11 styles keep theirs, because they show heat by colour in
// UltraFlatFrameColor.
TcxEditBorderStyle GetCheckBorderStyle(TcxEditBorderStyle editBorderStyle, bool hot)
{
    if (!hot)
        return editBorderStyle;
    switch (editBorderStyle) {
    case ebsNone:
        return ebsFlat;
    case ebsSingle:
    case ebsThick:
        return ebsThick;
    case ebsFlat:
    case ebs3D:
        return ebs3D;
    default:
        return editBorderStyle;
    }
}

// Frame thickness in pixels, 0 to 2. Calculate subtracts it from 2 to get the border offset, so a
// new style wider than 2 would make that offset negative.
int GetEditBorderWidth(TcxEditBorderStyle style)
{
    switch (style) {
    case ebsNone:
        return 0;
    case ebsSingle:
    case ebsUltraFlat:
    case ebsOffice11:
        return 1;
    default:
        return 2;
    }
}

// A strip holds unchecked, checked and grayed, then the same three pressed. Pressed and checked
// gives 1 + 3 = 4; with only three images that wraps to 4 % 3 = 1, the unpressed picture. Grayed
// in a strip of two stays at 2 and yields -1. Hot and disabled have no images of their own here.
int GetCheckGlyphIndex(TcxCheckBoxState state, bool pressed, int glyphCount)
{
    int index = int(state) + (pressed ? 3 : 0);
    if (index >= glyphCount && index >= 3)
        index %= 3;
    // A strip of one or two images may still lack the state's own image: the own drawing then.
    return index < glyphCount ? index : -1;
}

// --- The tick mask ------------------------------------------------------------------------------

void BuildCheckTickMask()
{
    // A second call keeps the existing mask, so after a change of the system's check size
    // FreeCheckTickMask has to run first.
    if (gCheckTickMask != nullptr)
        return;
    const TSize size = PainterCheckBoxSize();
    auto mask = std::make_unique<TBitmap>();
    // Black and white in 32 bits: the blit's raster operation then works on whole colours.
    mask->SetPixelFormat(pf32bit);
    mask->SetSize(size.cx, size.cy);
    // The system sheet has the unchecked box in its first cell and the checked one beside it. The
    // loop compares the two pixel by pixel: where they differ is the tick, and the frame and
    // interior they share cancel out.
    HBITMAP sheet = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
    HDC sheetDC = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(sheetDC, sheet);
    TCanvas* canvas = mask->GetCanvas();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            // The offset of one cell width selects the checked box; this relies on
            // PainterCheckBoxSize being the size of a cell in the sheet.
            const bool same = GetPixel(sheetDC, x + size.cx, y) == GetPixel(sheetDC, x, y);
            canvas->SetPixels(x, y, same ? clWhite : clBlack);
        }
    // The bitmap must leave the device context before either is deleted, since GDI does not delete
    // a bitmap that is still selected.
    SelectObject(sheetDC, old);
    DeleteDC(sheetDC);
    DeleteObject(sheet);
    gCheckTickMask = std::move(mask);
}

// Until the mask is built again, DrawOwnTick paints boxes without a tick.
void FreeCheckTickMask()
{
    gCheckTickMask.reset();
}

// The pointer is borrowed: it may be null and goes stale once FreeCheckTickMask runs.
TBitmap* CheckTickMask()
{
    return gCheckTickMask.get();
}

// --- Drawing the check ----------------------------------------------------------------------------

namespace {

bool IsTickShown(TcxCheckBoxState state, TcxCheckBoxNullValueShowingStyle nullStyle)
{
    return state == cbsChecked || (state == cbsGrayed && nullStyle == nssGrayedChecked);
}

// Copies one cell of the strip into a temporary bitmap and draws that with the strip's transparent
// colour. Calculate has made sure that the glyph is usable and the count positive, so the division
// below holds.
void DrawGlyphCheck(TcxCanvas* canvas, const TRect& r, const TcxCheckDrawParams& params, int index)
{
    TBitmap* glyph = params.Glyph;
    // Integer division ignores leftover columns at the right: a strip 80 wide with 6 images has
    // cells of 13 and two unused columns.
    const int cellWidth = glyph->GetWidth() / params.GlyphCount;
    TBitmap cell;
    cell.SetPixelFormat(pf32bit);
    // An image larger than the box is cropped, not scaled. Excess width is lost at the right,
    // excess height equally at top and bottom: 20 rows in a box of 16 start at source row 2.
    const int width = std::min(cellWidth, r.Right - r.Left);
    const int height = std::min(glyph->GetHeight(), r.Bottom - r.Top);
    cell.SetSize(width, height);
    const int sourceTop = (glyph->GetHeight() - height) / 2;
    cell.GetCanvas()->CopyRect({0, 0, width, height}, glyph->GetCanvas(),
                               {index * cellWidth, sourceTop, index * cellWidth + width, sourceTop + height});
    // The key colour comes from the whole strip, because a cropped cell need not contain the pixel
    // from which a bitmap would derive its own.
    cell.SetTransparentColor(glyph->GetTransparentColor());
    DrawTransparentGlyph(canvas, r.Left, r.Top, nullptr, params.BackgroundColor, params.ButtonState != cbsDisabled,
                         &cell);
}

void DrawNativeCheck(TcxCanvas* canvas, const TRect& r, const TcxCheckDrawParams& params)
{
    HTHEME theme = GetThemeHandle(totButton);
    if (params.FillBackground)
        canvas->FillRectColor(r, params.BackgroundColor);
    // The theme numbers its states in three groups of four: unchecked from 1, checked from 5,
    // mixed from 9. The sum depends on the order of both enums, so reordering either picks wrong
    // pictures. NullStyle plays no part: nssInactive and nssGrayedChecked both show the mixed
    // picture.
    const int stateId = 1 + 4 * int(params.State) + int(params.ButtonState);
    DrawThemeBackground(theme, canvas->GetHandle(), kBpCheckBox, stateId, r);
}

// Hot, pressed, design-time and focused boxes get the highlight colour, but a disabled one never
// does. At rest the Office 11 style uses the text colour; everything left over, including
// disabled, uses the shadow colour.
TColor UltraFlatFrameColor(const TcxCheckDrawParams& params, bool office11)
{
    const bool highlighted = params.ButtonState == cbsHot || params.ButtonState == cbsPressed ||
                             (params.Designing && params.ButtonState != cbsDisabled) ||
                             (params.ButtonState == cbsNormal && params.Focused);
    if (highlighted)
        return office11 ? GetEditHotBorderColor(true) : clHighlight;
    if (office11 && params.ButtonState == cbsNormal && !params.Designing && !params.Focused)
        return clBtnText;
    return clBtnShadow;
}

void DrawCheckFrame(TcxCanvas* canvas, TRect r, const TcxCheckDrawParams& params)
{
    // The band between the rectangle's edge and the frame belongs to no one else, so it is filled
    // here. With ebsNone the offset is 2 and this band is all there is of the border.
    if (params.FillBackground && params.BorderOffset > 0)
        canvas->FrameRect(r, params.BackgroundColor, params.BorderOffset);
    InflateRect(r, -params.BorderOffset, -params.BorderOffset);
    switch (params.BorderStyle) {
    case ebsSingle:
        canvas->FrameRect(r, params.BorderColor);
        break;
    case ebsThick:
        canvas->FrameRect(r, params.BorderColor, 2);
        break;
    case ebsFlat:
        // The flat and 3D styles build their two pixels from a sunken outer edge and an inner
        // frame, hence the inset by one in between.
        canvas->DrawEdge(r, true, true);
        InflateRect(r, -1, -1);
        canvas->FrameRect(r, clBtnFace);
        break;
    case ebs3D:
        canvas->DrawEdge(r, true, true);
        InflateRect(r, -1, -1);
        canvas->DrawTwoColorFrame(r, cl3DDkShadow, cl3DLight);
        break;
    case ebsUltraFlat:
    case ebsOffice11:
        canvas->FrameRect(r, UltraFlatFrameColor(params, params.BorderStyle == ebsOffice11));
        break;
    default:
        break;
    }
}

// Fills the interior according to the button state, then stamps the tick through the shared mask
// in the brush colour, so one mask serves both the normal and the dimmed tick.
void DrawOwnTick(TcxCanvas* canvas, const TRect& interior, const TcxCheckDrawParams& params)
{
    const bool office11 = params.BorderStyle == ebsOffice11;
    TColor fill = clWindow;
    switch (params.ButtonState) {
    case cbsNormal:
        fill = params.State == cbsGrayed && params.NullStyle == nssInactive ? clBtnFace : clWindow;
        break;
    case cbsHot:
    case cbsPressed:
        fill = GetUltraFlatButtonColor(params.ButtonState == cbsPressed, office11);
        break;
    case cbsDisabled:
        fill = clBtnFace;
        break;
    }
    canvas->FillRectColor(interior, fill);
    if (!IsTickShown(params.State, params.NullStyle) || CheckTickMask() == nullptr)
        return;
    // A grayed or disabled tick is drawn in the shadow colour to set it apart from a real check.
    const bool plain = params.State == cbsChecked && params.ButtonState != cbsDisabled;
    TBitmap* mask = CheckTickMask();
    canvas->PushClipRegion();
    canvas->ClipToRect(interior);
    canvas->GetBrush()->SetColor(plain ? clBtnText : clBtnShadow);
    HDC dc = canvas->GetHandle();
    // The raster operation takes its colour from the brush selected in the device context, so the
    // canvas brush is selected by hand and the previous one put back after the blit.
    HBRUSH oldBrush = HBRUSH(SelectObject(dc, canvas->GetBrush()->GetHandle()));
    // The mask covers the whole box including its two border pixels, whereas the interior starts
    // inside them; moving back by 2 lines them up, and the clip protects the frame.
    BitBlt(dc, interior.Left - 2, interior.Top - 2, mask->GetWidth(), mask->GetHeight(),
           mask->GetCanvas()->GetHandle(), 0, 0, kRopMaskToPattern);
    SelectObject(dc, oldBrush);
    canvas->PopClipRegion();
}

// Lets the system draw the box but shows only its inside, so the frame from DrawCheckFrame stays
// visible.
void DrawFrameControlTick(TcxCanvas* canvas, const TRect& interior, const TcxCheckDrawParams& params)
{
    UINT flags = params.BorderStyle == ebs3D ? 0 : DFCS_FLAT;
    const bool grayedChecked = params.State == cbsGrayed && params.NullStyle == nssGrayedChecked;
    // A disabled box is drawn as a pushed three-state button; the tick appears for checked, and
    // for grayed only with nssGrayedChecked.
    if (params.ButtonState == cbsDisabled) {
        flags |= DFCS_BUTTON3STATE | DFCS_PUSHED;
        flags |= params.State == cbsUnchecked || (params.State == cbsGrayed && !grayedChecked) ? DFCS_INACTIVE
                                                                                              : DFCS_CHECKED;
    } else {
        if (params.State == cbsChecked)
            flags |= DFCS_CHECKED;
        else if (params.State == cbsGrayed)
            flags |= DFCS_BUTTON3STATE | (params.NullStyle == nssInactive ? DFCS_INACTIVE : DFCS_CHECKED);
        if (params.ButtonState == cbsPressed)
            flags |= DFCS_PUSHED;
    }
    TRect box = interior;
    // Growing the box by 2 pushes the system's own border outside the clip region set below.
    InflateRect(box, 2, 2);
    canvas->PushClipRegion();
    canvas->ClipToRect(interior);
    DrawFrameControl(canvas->GetHandle(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | flags);
    canvas->PopClipRegion();
}

} // namespace

// Tries three ways in turn: the glyph strip, the theme, then the own frame and tick. Each falls
// through to the next when it cannot serve, for example when the strip has no image for the state.
void DrawCheckBoxCheck(TcxCanvas* canvas, const TRect& r, const TcxCheckDrawParams& given)
{
    TcxCheckDrawParams params = given;
    // Replacing the state up front makes all three ways agree: with nssUnchecked a strip's grayed
    // image is not used and the theme's mixed state is not shown.
    if (params.State == cbsGrayed && params.NullStyle == nssUnchecked)
        params.State = cbsUnchecked;
    if (params.Glyph != nullptr && params.GlyphCount > 0) {
        const int index = GetCheckGlyphIndex(params.State, params.ButtonState == cbsPressed, params.GlyphCount);
        if (index >= 0) {
            DrawGlyphCheck(canvas, r, params, index);
            return;
        }
    }
    if (params.Native && GetThemeHandle(totButton) != nullptr) {
        DrawNativeCheck(canvas, r, params);
        return;
    }
    DrawCheckFrame(canvas, r, params);
    TRect interior = r;
    // Frame and offset together take two pixels when the offset is 2 minus the border width, so
    // the interior is the same for each border style.
    InflateRect(interior, -2, -2);
    if (params.BorderStyle == ebsUltraFlat || params.BorderStyle == ebsOffice11)
        DrawOwnTick(canvas, interior, params);
    else
        DrawFrameControlTick(canvas, interior, params);
}

// --- View data ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomCheckBoxViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomCheckBoxViewData)

TcxCustomCheckBoxProperties* TcxCustomCheckBoxViewData::CheckProperties() const
{
    return static_cast<TcxCustomCheckBoxProperties*>(GetProperties());
}

// Builds the flags used both to measure and to draw the caption, so the two agree on wrapping and
// prefixes. Only a standalone multi-line caption starts at the top; others are centred vertically.
unsigned TcxCustomCheckBoxViewData::GetDrawTextFlags()
{
    const TcxCustomCheckBoxProperties* properties = CheckProperties();
    unsigned flags = properties->GetCheckAlignment() == taCenter ? tfCenterH : tfLeft;
    flags |= tfShowPrefix;
    if (properties->GetMultiLine())
        flags |= tfWordBreak | tfNoClip;
    else
        flags |= tfSingleLine;
    flags |= IsInplace() || !properties->GetMultiLine() ? tfCenterV : tfTop;
    return flags;
}

// Calculate passes an empty caption for an in-place editor, so there the check is centred unless
// UseAlignmentWhenInplace is set.
TAlignment TcxCustomCheckBoxViewData::CheckAlignment(const AnsiString& caption) const
{
    const TcxCustomCheckBoxProperties* properties = CheckProperties();
    if (IsInplace() && !properties->GetUseAlignmentWhenInplace() && caption.empty())
        return taCenter;
    return properties->GetCheckAlignment();
}

// Follows the same preference as DrawCheckBoxCheck: strip cell, theme part, classic size.
// IsGlyphUsed, Glyph and GlyphCount must be set beforehand; IsGlyphUsed implies a count above
// zero, which the division needs.
TSize TcxCustomCheckBoxViewData::CheckImageSize(TcxCustomCheckBoxViewInfo* viewInfo) const
{
    if (viewInfo->IsGlyphUsed)
        return {viewInfo->Glyph->GetWidth() / viewInfo->GlyphCount, viewInfo->Glyph->GetHeight()};
    if (IsNative() && GetThemeHandle(totButton) != nullptr) {
        TSize size;
        if (GetThemePartSize(GetThemeHandle(totButton), nullptr, kBpCheckBox, 1, nullptr, TS_TRUE, size) == S_OK)
            return size;
    }
    return PainterCheckBoxSize();
}

// Splits the client rectangle between check and caption. Standalone, left aligned, with a client
// area of 0,0,100,21 and a 13 by 13 image, the check becomes 2,4,15,17 and the text 18,1,98,19,
// which leaves a gap of 3.
void TcxCustomCheckBoxViewData::CalculateRects(TcxCustomCheckBoxViewInfo* viewInfo, TAlignment alignment,
                                               const TSize& imageSize)
{
    TRect& textRect = viewInfo->TextPart.TextRect;
    TRect checkRect = viewInfo->ClientRect;
    textRect = viewInfo->ClientRect;
    if (IsInplace()) {
        if (alignment == taLeftJustify) {
            textRect.Right -= 2;
            checkRect.Left += 2;
        } else if (alignment == taRightJustify) {
            textRect.Left += 2;
            checkRect.Right -= 2;
        }
        textRect.Top += ContentParams.Offsets.Top;
        textRect.Bottom -= ContentParams.Offsets.Bottom;
    } else {
        InflateRect(textRect, -2, -2);
        textRect.Top -= 1;
        InflateRect(checkRect, -2, -2);
    }
    // Only a lower image is centred; a taller one keeps the available height and is cropped when
    // drawn.
    if (imageSize.cy < checkRect.Bottom - checkRect.Top) {
        checkRect.Top += (checkRect.Bottom - checkRect.Top - imageSize.cy) / 2;
        checkRect.Bottom = checkRect.Top + imageSize.cy;
    }
    // With no width to spare the check takes it all and the caption's rectangle collapses to zero
    // width.
    if (imageSize.cx >= checkRect.Right - checkRect.Left) {
        textRect.Right = textRect.Left;
    } else if (alignment == taCenter) {
        checkRect.Left += (checkRect.Right - checkRect.Left - imageSize.cx) / 2;
        checkRect.Right = checkRect.Left + imageSize.cx;
    } else if (alignment == taRightJustify) {
        checkRect.Left = checkRect.Right - imageSize.cx;
        textRect.Right = checkRect.Left - 3;
    } else {
        checkRect.Right = checkRect.Left + imageSize.cx;
        textRect.Left = checkRect.Right + 3;
    }
    // A disabled caption may be drawn embossed, as DrawText decides, and gets one more pixel to
    // the right and below for it.
    if (!Enabled && !IsNative() && viewInfo->Painter == nullptr) {
        textRect.Right += 1;
        textRect.Bottom += 1;
    }
    viewInfo->CheckImageRect = checkRect;
}

// The tests run by priority: disabled, space key, design time or pointer outside, then the mouse.
// The view info must still hold the previous button state, because a held left button counts as
// pressed only if it went down here or the check was already pressed.
TcxCheckButtonState TcxCustomCheckBoxViewData::CalculateCheckButtonState(TcxCustomCheckBoxViewInfo* viewInfo,
                                                                         const TPoint& p, int button,
                                                                         TShiftState shift)
{
    if (!Enabled)
        return cbsDisabled;
    auto* checkBox = Edit != nullptr ? dynamic_cast<TcxCustomCheckBox*>(Edit->HostControl()) : nullptr;
    // The space key presses the check wherever the pointer is.
    if (checkBox != nullptr && checkBox->IsSpacePressed())
        return cbsPressed;
    if (IsDesigning || !RectContainsPoint(viewInfo->Bounds, p))
        return cbsNormal;
    // Only buttons and modifier keys matter, other members of the set are dropped. Hot needs none
    // of them held, so hovering with Shift down shows the normal state.
    const TShiftState held = shift * TShiftState{ssLeft, ssRight, ssMiddle, ssShift, ssCtrl, ssAlt};
    if (held.Empty())
        return cbsHot;
    if (IsLeftAlone(held) && (button == 1 || viewInfo->CheckButtonState == cbsPressed))
        return cbsPressed;
    return cbsNormal;
}

// Leaves an empty rectangle when no focus is to be shown. Otherwise it surrounds the caption of a
// standalone editor, or, for a centred check in place, the client area less one pixel, provided
// the paint option is on. It reads the caption, alignment and rectangles, so those come first.
void TcxCustomCheckBoxViewData::CalculateFocusRect(TcxCanvas* canvas, TcxCustomCheckBoxViewInfo* viewInfo)
{
    TRect& focusRect = viewInfo->FocusRect;
    focusRect = TRect();
    if (!viewInfo->Focused)
        return;
    const AnsiString& caption = viewInfo->TextPart.Text;
    const bool centred = viewInfo->CheckAlignment == taCenter;
    if (!centred) {
        if (IsInplace() || caption.empty())
            return;
        focusRect = viewInfo->TextPart.TextRect;
        // Without a canvas nothing can be measured, and the whole text rectangle is used as if
        // FullFocusRect were set.
        if (!CheckProperties()->GetFullFocusRect() && canvas != nullptr) {
            canvas->SetFont(viewInfo->Font);
            TRect measured = focusRect;
            canvas->CalcTextRect(caption, measured, viewInfo->CaptionFlags);
            focusRect = measured;
        }
        InflateRect(focusRect, 1, 1);
    } else {
        if (!IsInplace() || (PaintOptionBits & 16) == 0)
            return;
        focusRect = viewInfo->ClientRect;
        InflateRect(focusRect, -1, -1);
    }
    if (RectIsEmpty(focusRect))
        return;
    if (centred) {
        focusRect.Top = std::max(focusRect.Top, viewInfo->ClientRect.Top);
        focusRect.Bottom = std::min(focusRect.Bottom, viewInfo->ClientRect.Bottom);
        return;
    }
    TRect limit = viewInfo->TextPart.TextRect;
    if (IsInplace())
        InflateRect(limit, 1, -1);
    else
        InflateRect(limit, 1, 1);
    // Keeps the focus rectangle one pixel clear of the control's right edge, whatever the
    // caption's length.
    limit.Right = std::min(limit.Right, viewInfo->Bounds.Right - 1);
    focusRect = TRect{std::max(focusRect.Left, limit.Left), std::max(focusRect.Top, limit.Top),
                      std::min(focusRect.Right, limit.Right), std::min(focusRect.Bottom, limit.Bottom)};
}

// The order matters: the base supplies the hot state, which decides the border style, which gives
// the offset; glyph data must precede the image size, and the rectangles must precede the focus
// rectangle.
void TcxCustomCheckBoxViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                          TShiftState shift, TcxCustomEditViewInfo* editViewInfo, bool isMouseEvent)
{
    TcxCustomEditViewData::Calculate(canvas, bounds, p, button, shift, editViewInfo, isMouseEvent);
    auto* viewInfo = static_cast<TcxCustomCheckBoxViewInfo*>(editViewInfo);
    TcxCustomCheckBoxProperties* properties = CheckProperties();

    AnsiString caption;
    if (Edit != nullptr && !IsInplace())
        caption = Edit->HostControl()->GetText();
    viewInfo->TextPart.Text = caption;
    viewInfo->CaptionFlags = GetDrawTextFlags();
    viewInfo->CheckAlignment = CheckAlignment(caption);

    const bool hot = viewInfo->HotState == chsSelected;
    viewInfo->CheckBorderStyle = GetCheckBorderStyle(GetStyle()->GetBorderStyle(), hot);
    // HasGlyph is asked first because GetGlyph would create a bitmap just by being read.
    viewInfo->Glyph = properties->HasGlyph() ? properties->GetGlyph() : nullptr;
    viewInfo->GlyphCount = properties->GetGlyphCount();
    viewInfo->NullStyle = properties->GetNullStyle();
    viewInfo->IsGlyphUsed = IsBitmapUsable(viewInfo->Glyph) && viewInfo->GlyphCount > 0;
    // Only the own drawing needs an offset. It pads thin borders to two pixels: a single frame has
    // offset 1, and turning thick when hot it has 0, so the interior does not jump.
    viewInfo->CheckBorderOffset = IsNative() || viewInfo->IsGlyphUsed || viewInfo->Painter != nullptr
                                      ? 0
                                      : 2 - GetEditBorderWidth(viewInfo->CheckBorderStyle);
    CalculateRects(viewInfo, viewInfo->CheckAlignment, CheckImageSize(viewInfo));
    viewInfo->CheckButtonState = CalculateCheckButtonState(viewInfo, p, button, shift);
    CalculateFocusRect(canvas, viewInfo);
    // In place, a single frame takes its colour from the check's state instead of the colour
    // already in the view info.
    if (IsInplace() && viewInfo->CheckBorderStyle == ebsSingle)
        viewInfo->BorderColor = viewInfo->CheckButtonState == cbsHot ||
                                        (IsDesigning && viewInfo->CheckButtonState != cbsDisabled)
                                    ? clHighlight
                                    : clBtnShadow;
    // DrawText needs this: a text colour set in the style rules out the embossed look when
    // disabled.
    viewInfo->IsTextColorAssigned = GetStyle()->IsValueAssigned(csvTextColor);
}

// Sets the state for one value without a new layout. The focus rectangle is worked out again
// because it depends on the caption, which is cleared in place.
void TcxCustomCheckBoxViewData::EditValueToDrawValue(TcxCanvas* canvas, const Variant& value,
                                                     TcxCustomEditViewInfo* editViewInfo)
{
    auto* viewInfo = static_cast<TcxCustomCheckBoxViewInfo*>(editViewInfo);
    viewInfo->CheckBoxState = IsPreview ? cbsChecked : CheckProperties()->GetState(value);
    if (IsInplace())
        viewInfo->TextPart.Text.clear();
    CalculateFocusRect(canvas, viewInfo);
}

// Derives the size from the rectangles of an earlier Calculate, so the view info must be laid out
// already. Width is added to the base's size, height only raises it if larger.
void TcxCustomCheckBoxViewData::GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize,
                                                 TcxCustomEditViewInfo* editViewInfo, TSize& minContentSize,
                                                 const TcxEditSizeProperties& sizeProperties)
{
    TcxCustomEditViewData::GetFixedPartSize(canvas, isInplace, fixedSize, editViewInfo, minContentSize,
                                            sizeProperties);
    auto* viewInfo = static_cast<TcxCustomCheckBoxViewInfo*>(editViewInfo);
    TSize size{viewInfo->CheckImageRect.Right - viewInfo->CheckImageRect.Left,
               viewInfo->CheckImageRect.Bottom - viewInfo->CheckImageRect.Top};
    const AnsiString caption = RemoveAccelChars(viewInfo->TextPart.Text);
    const bool centred = viewInfo->CheckAlignment == taCenter;
    if (isInplace) {
        // The client width less the text width is what check and gaps take up; adding the
        // caption's real width gives the width needed.
        if (!caption.empty() && !centred)
            size.cx = canvas->GetTextWidth(caption) + (viewInfo->ClientRect.Right - viewInfo->ClientRect.Left) -
                      (viewInfo->TextPart.TextRect.Right - viewInfo->TextPart.TextRect.Left);
        else
            size.cx += 4;
        // Border offset 0 adds 2 pixels, 1 adds none and 2 removes 2.
        size.cy += 2 * (1 - viewInfo->CheckBorderOffset);
    } else {
        // Makes up for the inset of 2 at top and bottom in CalculateRects: an image 13 high needs
        // 17.
        size.cy += 4;
    }
    // The rectangle is large enough not to limit the measurement. Where no caption counts, a
    // sample with a capital and a descender stands for the height of a text line.
    TRect textRect{0, 0, 30000, 30000};
    canvas->CalcTextRect(centred || isInplace ? AnsiString("Gg") : caption, textRect, viewInfo->CaptionFlags);
    size.cy = std::max<int>(size.cy, textRect.Bottom - textRect.Top);
    fixedSize.cx += size.cx;
    fixedSize.cy = std::max<int>(fixedSize.cy, size.cy);
}

// --- View info ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomCheckBoxViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomCheckBoxViewInfo)

TRect TcxCustomCheckBoxViewInfo::CheckInnerRect() const
{
    TRect r = CheckImageRect;
    InflateRect(r, -CheckBorderOffset, -CheckBorderOffset);
    return r;
}

TcxCheckDrawParams TcxCustomCheckBoxViewInfo::CheckDrawParams(bool fillBackground) const
{
    TcxCheckDrawParams params;
    params.State = CheckBoxState;
    params.ButtonState = CheckButtonState;
    params.NullStyle = NullStyle;
    params.BackgroundColor = BackgroundColor;
    params.BorderColor = BorderColor;
    params.FillBackground = fillBackground;
    params.Native = NativeStyle;
    params.BorderStyle = CheckBorderStyle;
    params.BorderOffset = CheckBorderOffset;
    params.Designing = IsDesigning;
    params.Focused = Focused;
    // An unusable strip is passed as null, which sends DrawCheckBoxCheck on to the theme or the
    // own drawing.
    params.Glyph = IsGlyphUsed ? Glyph : nullptr;
    params.GlyphCount = GlyphCount;
    return params;
}

// Paints background, check, caption and focus rectangle in that order, since each may lie over the
// one before.
void TcxCustomCheckBoxViewInfo::DrawBackgroundAndBorder(TcxCanvas* canvas)
{
    const bool opaque = !IsTransparentBackground();
    bool partlyTransparent = IsGlyphUsed;
    if (!IsGlyphUsed && NativeStyle && GetThemeHandle(totButton) != nullptr)
        partlyTransparent = IsThemeBackgroundPartiallyTransparent(GetThemeHandle(totButton), kBpCheckBox, 1);
    // A strip or a partly transparent theme part lets the background show through, so the whole
    // background goes down first and the check must not fill its surround again. In the other
    // cases the check's inner rectangle is handed over separately and the check fills its own
    // background.
    if (opaque && partlyTransparent)
        DrawEditBackground(canvas, Bounds, TRect(), true);
    else
        DrawEditBackground(canvas, Bounds, CheckInnerRect(), false);
    DrawCheckBoxCheck(canvas, CheckImageRect, CheckDrawParams(!opaque || !partlyTransparent));
    // A centred check leaves no room beside it, so its caption is not drawn.
    if (CheckAlignment != taCenter)
        DrawText(canvas);
    if (!RectIsEmpty(FocusRect)) {
        canvas->GetFont()->SetColor(clBtnText);
        canvas->GetBrush()->SetColor(BackgroundColor);
        canvas->DrawFocusRect(FocusRect);
    }
}

void TcxCustomCheckBoxViewInfo::DrawText(TcxCanvas* canvas)
{
    if (TextPart.Text.empty())
        return;
    if (Font != nullptr)
        canvas->SetFont(Font);
    canvas->GetFont()->SetColor(TextColor);
    // A clear brush keeps the text from painting a box over the background; it is set back to
    // solid for whoever uses the canvas next.
    canvas->GetBrush()->SetStyle(bsClear);
    const bool embossed = !Enabled && !IsTextColorAssigned && !NativeStyle;
    canvas->DrawText(TextPart.Text, TextPart.TextRect, CaptionFlags, !embossed);
    canvas->GetBrush()->SetStyle(bsSolid);
}

// Takes over just the check's states and rectangle. Glyph, border and focus data are not copied
// and have to come from a Calculate; a source of another type gives only its base part.
void TcxCustomCheckBoxViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomTextEditViewInfo::Assign(source);
    if (const auto* other = dynamic_cast<const TcxCustomCheckBoxViewInfo*>(&source)) {
        CheckButtonState = other->CheckButtonState;
        CheckBoxState = other->CheckBoxState;
        CheckImageRect = other->CheckImageRect;
    }
}

std::unique_ptr<TcxRegion> TcxCustomCheckBoxViewInfo::CalcUpdateRegion(const TcxContainerViewInfo& other) const
{
    std::unique_ptr<TcxRegion> region = TcxCustomTextEditViewInfo::CalcUpdateRegion(other);
    const auto* old = dynamic_cast<const TcxCustomCheckBoxViewInfo*>(&other);
    // A changed state adds only the check's rectangle at its present position, so the caption need
    // not be repainted.
    if (old != nullptr && (old->CheckButtonState != CheckButtonState || old->CheckBoxState != CheckBoxState))
        region->Combine(TcxRegion(CheckImageRect), roAdd);
    return region;
}

// These two rectangles are this class's own, so the base's move would leave the check and focus
// rectangle behind.
void TcxCustomCheckBoxViewInfo::MoveBy(int dx, int dy)
{
    TcxCustomTextEditViewInfo::MoveBy(dx, dy);
    OffsetRect(CheckImageRect, dx, dy);
    OffsetRect(FocusRect, dx, dy);
}

bool TcxCustomCheckBoxViewInfo::RepaintChanges(TWinControl* control, const TRect& innerRect,
                                               const TcxCustomEditViewInfo* old)
{
    // The base runs first and unconditionally, so that its own changes are invalidated even if the
    // check's state changed as well.
    const bool inherited = TcxCustomTextEditViewInfo::RepaintChanges(control, innerRect, old);
    const auto* previous = dynamic_cast<const TcxCustomCheckBoxViewInfo*>(old);
    const bool checkChanged = previous != nullptr && (previous->CheckButtonState != CheckButtonState ||
                                                      previous->CheckBoxState != CheckBoxState);
    if (checkChanged && control != nullptr && control->HandleAllocated()) {
        TRect r = CheckImageRect;
        // The rectangle is moved by the view info's position to get the control's coordinates. It
        // is invalidated without erasing, because painting lays down the background itself.
        OffsetRect(r, Left, Top);
        InvalidateRect(control->GetHandle(), &r, false);
    }
    // A changed check is reported even when the control has no window handle and nothing could be
    // invalidated.
    return inherited || checkChanged;
}
