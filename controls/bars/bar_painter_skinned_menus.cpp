// The skinned painter: menus, the application menu, edits, spin buttons and the other item kinds.
#include "controls/bars/bar_painter_skinned.h"

#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_screen_tips.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/bars/bar_screen_tips.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"

#include <algorithm>
#include <string_view>

using namespace bar_style;

namespace
{
// A null menu and a menu without links both count as having ordinary rows, so callers may pass a
// control that is not a menu.
bool HasLargeItems(TCustomdxBarControl* menu)
{
    TdxBarItemLinks* links = menu != nullptr ? menu->GetItemLinks() : nullptr;
    return links != nullptr && links->GetOptionValue(ioSize);
}

// The width of the glyph area of a menu's rows. Large rows are two rows high and draw large
// glyphs: their area is as wide as two, so that the glyph keeps a margin on each side and the
// caption starts a gap clear of it.
int GlyphAreaWidth(TdxBarSkinnedPainter& painter, TCustomdxBarControl* menu)
{
    // With a text height of 15 the column is 18 pixels, so ordinary rows get a glyph area of 18
    // and large rows one of 36. A null menu passes through to the inherited column width.
    const int column = painter.GetSubMenuGlyphColumnWidth(menu);
    return HasLargeItems(menu) ? 2 * column : column;
}

void FrameWithColor(HDC dc, const TRect& r, TColor color)
{
    FrameRectSolid(dc, r, color);
}
} // namespace

// --- Menus ---------------------------------------------------------------------------------------------

void TdxBarSkinnedPainter::DrawMenuBands(TCustomdxBarControl* menu, HDC dc, const TRect& area)
{
    // The bands are laid out from the whole menu, never from area, so a single repainted row lines
    // up with the full background. The menu must not be null here. A control that is no sub menu
    // uses its plain client rectangle and no side bar.
    TRect inner = menu->GetClientRect();
    int barSize = 0;
    if (TdxBarSubMenuControl* sub = AsMenu(menu)) {
        sub->GetInnerRect(inner);
        barSize = sub->GetBarSize();
    }
    const bool large = HasLargeItems(menu);
    // This is the left edge of the two-pixel divider. With an inner left of 2, no side bar and a
    // glyph area of 18 it is 20, so the divider covers 20 to 22 and the item area starts at 22.
    const int column = inner.Left + barSize + GlyphAreaWidth(*this, menu);
    TdxSavedClip clip = SaveClipRgn(dc);
    // The parts are painted at full menu height and only cut to area by the clip, so the skin sees
    // the same rectangles on a partial repaint. The old region has to come back afterwards, or the
    // caller's next drawing would be confined to area.
    IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
    // Large rows use the item area part for all three bands, so neither a glyph column nor a
    // divider is asked for there.
    DrawPart(dc, {inner.Left + barSize, inner.Top, column, inner.Bottom},
             large ? skin_part::kMenuItemArea : skin_part::kMenuGlyphColumn, skin_state::kNormal);
    DrawPart(dc, {column, inner.Top, column + 2, inner.Bottom}, large ? skin_part::kMenuItemArea : skin_part::kMenuDivider,
             skin_state::kNormal);
    DrawPart(dc, {column + 2, inner.Top, inner.Right, inner.Bottom}, skin_part::kMenuItemArea, skin_state::kNormal);
    RestoreClipRgn(dc, clip);
}

void TdxBarSkinnedPainter::DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& rect)
{
    HDC dc = params->Canvas->GetHandle();
    TdxBarItemControl* control = params->Control;
    TCustomdxBarControl* menu = BarControlOf(control);
    // An unselected row gets the menu bands back as its ground, while a selected one gets a button
    // face over its whole rectangle. Without a menu an unselected row has no ground painted at
    // all.
    if (!params->Selected && menu != nullptr)
        DrawMenuBands(menu, dc, rect);
    else if (params->Selected)
        DrawPart(dc, rect, skin_part::kButton, params->Enabled ? skin_state::kSelected : skin_state::kSelectedDisabled);
    TRect r = rect;
    InflateRect(r, -1, -1);
    // Together with the one-pixel inset this leaves a pixel free at both ends of the glyph area:
    // for a row starting at 0 and an area of 18, the glyph column runs from 1 to 17.
    const TRect glyphColumn{r.Left, r.Top, r.Left + GlyphAreaWidth(*this, menu) - 2, r.Bottom};
    TdxBarButtonStates states = ButtonStatesOf(params);
    // The glyph is laid out as in a menu whatever orientation the parameters carry.
    states.Orientation = kBarOrientationMenu;
    DrawItemGlyphAndText(control, dc, states, glyphColumn);
    TRect text = rect;
    text.Left = rect.Left + GetSubMenuTextIndent(params);
    // In transparent mode the text leaves the bands or the button face visible between its
    // strokes. The previous mode is put back because the device context belongs to the canvas, not
    // to this method.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawMenuItemText(params, text);
    SetBkMode(dc, oldMode);
}

void TdxBarSkinnedPainter::DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    TdxSavedClip clip = SaveClipRgn(dc);
    TRect nc{};
    if (TdxBarSubMenuControl* sub = AsMenu(menu))
        sub->GetNonClientBorders(nc);
    // Only the non-client borders stay open to the outline part, so the menu's contents are not
    // painted over. For a control that is no sub menu the borders are zero, the whole of r is
    // excluded and no outline appears.
    ExcludeClipRect(dc, r.Left + nc.Left, r.Top + nc.Top, r.Right - nc.Right, r.Bottom - nc.Bottom);
    DrawPart(dc, r, skin_part::kMenuOutline, skin_state::kNormal);
    RestoreClipRgn(dc, clip);
    TdxBarSubMenuControl* sub = AsMenu(menu);
    // The detach caption sits in the top border, so it is painted after the outline. Its fill
    // stays one pixel inside r on the left, top and right, which keeps the outermost line of the
    // outline, and ends where the border does.
    if (sub != nullptr && sub->HasDetachCaption()) {
        TRect inner = r;
        InflateRect(inner, -1, -1);
        inner.Bottom = r.Top + nc.Top;
        FillRectSolid(dc, inner, PartColor(skin_color::kDetachFill, skin_state::kNormal));
        TRect detach;
        sub->GetDetachCaptionRect(detach);
        DrawSubMenuDetachBar(menu, dc, detach);
    }
}

void TdxBarSkinnedPainter::DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    TdxBarSubMenuControl* sub = AsMenu(menu);
    DrawPart(dc, r, skin_part::kDetachBar,
             sub != nullptr && sub->GetDetachCaptionHot() ? skin_state::kHot : skin_state::kNormal);
}

// Paints nothing, since the edge of the menu comes from DrawSubMenuOutline.
void TdxBarSkinnedPainter::DrawSubMenuFrame(TCustomdxBarControl*, HDC, HBRUSH, const TRect&) {}

void TdxBarSkinnedPainter::DrawSubMenuBackground(TCustomdxBarControl* menu, HDC dc, TColor, HBRUSH, const TRect& r)
{
    DrawMenuBands(menu, dc, r);
}

// The clip exclusion at the end is not undone here, so this has to run before the painting that
// must spare the button. The exclusion is one pixel smaller on each side, which leaves the
// button's rim open to later drawing.
void TdxBarSkinnedPainter::DrawSubMenuScrollArea(TCustomdxBarControl* menu, bool bottom)
{
    TRect r;
    GetScrollButtonRect(menu, bottom, r);
    TdxBarSubMenuControl* sub = AsMenu(menu);
    const bool hot = sub != nullptr &&
                     (bottom ? sub->IsCursorOverBottomScrollButton() : sub->IsCursorOverTopScrollButton());
    HDC dc = MenuDC(menu);
    DrawPart(dc, r, skin_part::kScrollButton, hot ? skin_state::kHot : skin_state::kNormal);
    // Later painting leaves the button alone.
    ExcludeClipRect(dc, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

void TdxBarSkinnedPainter::DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams*,
                                                    const TRect& r, TcxCanvas* canvas)
{
    DrawMenuBands(menu, canvas->GetHandle(), r);
    const int size = GetSeparatorLineSize();
    TRect inner = r;
    if (TdxBarSubMenuControl* sub = AsMenu(menu))
        sub->GetInnerRect(inner);
    // For ordinary rows this is the glyph column plus the same 7 pixels that GetSubMenuTextIndent
    // adds, so the line starts under the captions: 25 pixels in for a column of 18, plus the side
    // bar.
    const int left = inner.Left + (AsMenu(menu) != nullptr ? AsMenu(menu)->GetBarSize() : 0) +
                     GetSubMenuGlyphColumnWidth(menu) + 7;
    // The line takes the bottom of the item's rectangle and the bands show above it. The maximum
    // keeps it from starting left of that rectangle.
    DrawMenuSeparatorLine(canvas, {std::max(left, r.Left), r.Bottom - size, r.Right, r.Bottom});
}

void TdxBarSkinnedPainter::DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r)
{
    DrawPart(canvas->GetHandle(), r, skin_part::kMenuSeparator, skin_state::kNormal);
}

// The hot flag has no effect on the arrows; the hot face is what DrawExpandButtonFrame paints.
void TdxBarSkinnedPainter::DrawExpandArrows(TCustomdxBarControl*, HDC dc, bool, const TRect& r)
{
    DrawPart(dc, r, skin_part::kExpandArrows, skin_state::kNormal);
}

void TdxBarSkinnedPainter::DrawExpandButtonFrame(TCustomdxBarControl*, HDC dc, const TRect& r)
{
    DrawPart(dc, r, skin_part::kButton, skin_state::kHot);
}

// Empty because DrawSubMenuScrollArea paints the whole button as one skin part.
void TdxBarSkinnedPainter::DrawScrollButtonBackground(TCustomdxBarControl*, bool) {}

bool TdxBarSkinnedPainter::GetSubMenuBorderExtra()
{
    return true;
}

int TdxBarSkinnedPainter::GetScrollButtonHeight(TCustomdxBarControl* menu)
{
    // An inherited height of 30 becomes 72 / 4 = 18, and 22 becomes 12. The division drops the
    // remainder, and an inherited height of 7 or less leaves nothing to draw.
    return (TdxBarOffice11Painter::GetScrollButtonHeight(menu) * 3 - 18) / 4;
}

void TdxBarSkinnedPainter::CalcScrollArrowSize(int textHeight, int& size, int& rest)
{
    // A text height of 15 gives a size of 2 and a rest of 1; below 7 the size is 0 and the whole
    // height goes into the rest.
    size = textHeight / 7;
    rest = textHeight % 7;
}

int TdxBarSkinnedPainter::GetSubMenuSeparatorSize()
{
    return 3;
}

int TdxBarSkinnedPainter::GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu)
{
    if (menu == nullptr)
        return TdxBarOffice11Painter::GetSubMenuGlyphColumnWidth(menu);
    // FTextHeight is taken while it is positive, otherwise the menu is asked for its height. Row
    // height, glyph area, band positions and text indent all build on this result, so a change
    // here moves them together.
    const int lineHeight = menu->FTextHeight > 0 ? menu->FTextHeight : menu->GetTextHeight();
    return lineHeight + 3;
}

int TdxBarSkinnedPainter::GetSubMenuItemHeight(TCustomdxBarControl* menu)
{
    // The padding of 2 and the subtracted 2 cancel out, so a row is as high as the glyph column is
    // wide: 18 pixels for a text height of 15. Overriding the padding alone would break that
    // square.
    return GetSubMenuItemTextPadding() + GetSubMenuGlyphColumnWidth(menu) - 2;
}

int TdxBarSkinnedPainter::GetSubMenuItemTextPadding()
{
    return 2;
}

int TdxBarSkinnedPainter::GetSubMenuItemFramePadding()
{
    return 1;
}

int TdxBarSkinnedPainter::GetSubMenuTextHeight(TcxCanvas* canvas)
{
    // Adds three pixels above and three below the text, so a text height of 13 gives 19.
    return GetTextHeight(canvas) + 2 * (2 + 1);
}

int TdxBarSkinnedPainter::GetSubMenuTextIndent(TdxBarItemControlDrawParams* params)
{
    // The edit caption indent asks without parameters (a captioned edit in a menu): it gets the
    // indent of the look this one builds on, which needs no menu.
    if (params == nullptr)
        return TdxBarOffice11Painter::GetSubMenuTextIndent(params);
    TCustomdxBarControl* menu = BarControlOf(params->Control);
    // The indent counts from the left edge of the row: 18 + 7 = 25 for ordinary rows with a column
    // of 18, and 36 + 4 = 40 for large ones. DrawContainerItem places its caption with it.
    return GlyphAreaWidth(*this, menu) + (HasLargeItems(menu) ? 4 : 7);
}

int TdxBarSkinnedPainter::GetMinItemHeight()
{
    return 22;
}

// Leaves the height as the caller worked it out.
void TdxBarSkinnedPainter::AdjustSubMenuItemHeight(int&) {}

int TdxBarSkinnedPainter::GetSeparatorSize(TdxBarItemControlDrawParams* params)
{
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    if (bar == nullptr)
        return TdxBarOffice11Painter::GetSeparatorSize(params);
    // With an icon size of 2 the separator is as large as the bar's text height; in the other
    // cases the bar supplies the extra value itself.
    return params->IconSize == 2 ? bar->FTextHeight : bar->GetItemExtraValue();
}

// --- The application menu ----------------------------------------------------------------------------

void TdxBarSkinnedPainter::DrawApplicationMenuOutline(TCustomdxBarControl*, HDC dc, const TRect& r)
{
    // No inner area is excluded here, unlike in DrawSubMenuOutline, so the contents of the menu
    // have to be painted after this.
    DrawPart(dc, r, skin_part::kAppMenuOutline, skin_state::kNormal);
}

void TdxBarSkinnedPainter::DrawApplicationMenuBackground(TCustomdxBarControl* menu, TcxCanvas* canvas, const TRect& r,
                                                         HBRUSH)
{
    HDC dc = canvas->GetHandle();
    // The client is the menu's inner rectangle: the bands reach from the frame round r to it.
    TRect client = menu->GetClientRect();
    if (TdxBarSubMenuControl* sub = AsMenu(menu))
        sub->GetInnerRect(client);
    // Both frames lie outside r, at one and two pixels' distance, so r itself is left to its own
    // content. The colour kAppMenuOuterFrame goes to the ring touching r, and kAppMenuInnerFrame
    // to the ring round that one.
    TRect inner = r, outer = r;
    InflateRect(inner, 1, 1);
    InflateRect(outer, 2, 2);
    FrameWithColor(dc, inner, PartColor(skin_color::kAppMenuOuterFrame, skin_state::kNormal));
    FrameWithColor(dc, outer, PartColor(skin_color::kAppMenuInnerFrame, skin_state::kNormal));
    // The top and bottom bands take the full width and the side fills only the height between
    // them, so the four pieces do not overlap. For a client of 300 by 400 and r from (4, 16) to
    // (296, 373), the bands are 14 and 25 pixels high and the sides 2 wide.
    DrawPart(dc, {client.Left, client.Top, client.Right, outer.Top}, skin_part::kAppMenuTop, skin_state::kNormal);
    DrawPart(dc, {client.Left, outer.Bottom, client.Right, client.Bottom}, skin_part::kAppMenuBottom,
             skin_state::kNormal);
    const TColor side = PartColor(skin_color::kAppMenuSide, skin_state::kNormal);
    FillRectSolid(dc, {client.Left, outer.Top, outer.Left, outer.Bottom}, side);
    FillRectSolid(dc, {outer.Right, outer.Top, client.Right, outer.Bottom}, side);
}

void TdxBarSkinnedPainter::GetApplicationMenuMargins(TRect& r)
{
    // These are widths in the order left, top, right, bottom, not a rectangle.
    // DrawApplicationMenuBackground draws two frame lines outside the inner area, so no margin may
    // fall below 2.
    r = {4, 16, 4, 27};
}

void TdxBarSkinnedPainter::DrawExtraMenuBackground(TCustomdxBarControl*, TcxCanvas* canvas, TColor, HBRUSH,
                                                   const TRect& r)
{
    HDC dc = canvas->GetHandle();
    TdxSavedClip clip = SaveClipRgn(dc);
    // The divider is always two pixels wide, so the clip is what holds it inside an r that is
    // narrower than that.
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    DrawPart(dc, {r.Left, r.Top, r.Left + 2, r.Bottom}, skin_part::kMenuDivider, skin_state::kNormal);
    FillRectSolid(dc, {r.Left + 2, r.Top, r.Right, r.Bottom}, PartColor(skin_color::kExtraPaneFill, skin_state::kNormal));
    RestoreClipRgn(dc, clip);
}

void TdxBarSkinnedPainter::DrawExtraMenuSeparator(TCustomdxBarControl*, TcxCanvas* canvas, bool horizontal, HBRUSH,
                                                  const TRect& r)
{
    // These two greys are fixed and do not follow the skin: the darker one is the first row or
    // column, the lighter one the second.
    DrawTwoPixelLine(canvas->GetHandle(), r, horizontal, TColor(RGB(216, 216, 216)), TColor(RGB(245, 245, 245)));
}

// --- Hints -----------------------------------------------------------------------------------------------------

TObject* TdxBarSkinnedPainter::CreateHintViewInfo(TdxBarManager* manager, const AnsiString& text, TObject* screenTip,
                                                  const AnsiString& shortCut)
{
    // The local pointer holds the interface until the view info has been created. A screen tip
    // that is null or of another class arrives there as null, and the text and shortcut are passed
    // on in either case.
    const InterfacePtr<IdxSkin> skin = GetSkin();
    return CreateBarHintViewInfo(manager, text, shortCut, dynamic_cast<TdxBarScreenTip*>(screenTip), skin.Get());
}

TPoint TdxBarSkinnedPainter::GetHintPosition(TCustomdxBarControl* barControl, const TRect& itemRect, int hintHeight,
                                             const TPoint& p0)
{
    // The inherited position is only a starting point, which the bar control then corrects in
    // place. Without a bar control it is returned unchanged.
    TPoint p = TdxBarOffice11Painter::GetHintPosition(barControl, itemRect, hintHeight, p0);
    if (barControl != nullptr)
        barControl->AdjustPopupPosition(p, hintHeight);
    return p;
}

// --- Edits -----------------------------------------------------------------------------------------------------

TdxBarManagerStyle TdxBarSkinnedPainter::GetEditorPaintStyle(TdxBarManager* manager)
{
    // A native look and feel takes precedence over the inherited style. A missing manager or look
    // and feel falls through to the inherited choice.
    if (manager != nullptr && manager->GetLookAndFeel() != nullptr && manager->GetLookAndFeel()->GetNativeStyle())
        return TdxBarManagerStyle(3);
    return TdxBarOffice11Painter::GetEditorPaintStyle(manager);
}

TColor TdxBarSkinnedPainter::GetEditBackgroundColor(TdxBarItemControlDrawParams* params)
{
    return PartColor(skin_color::kEditBackground, GetEditPartState(params, kEditPartBox));
}

void TdxBarSkinnedPainter::DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    // Parameters of another class give a null pointer here and are treated like an edit without
    // options, which means the skin's border colour is used.
    const auto* edit = dynamic_cast<TdxBarEditLikeControlDrawParams*>(params);
    if (edit != nullptr && edit->EditOptions) {
        // The hosted editor draws its own border; in menus the row's background shows round it.
        if (params->Orientation == kBarOrientationMenu && params->Control->GetBarControl() != nullptr)
            DrawMenuBands(params->Control->GetBarControl(), dc, r);
    } else {
        FrameWithColor(dc, r, PartColor(skin_color::kEditBorder, GetEditPartState(params, kEditPartBox)));
    }
    // Both branches take one pixel off each side, so the caller goes on with the inside of the
    // border even where the hosted editor draws it: (10, 10, 110, 30) becomes (11, 11, 109, 29).
    InflateRect(r, -1, -1);
}

void TdxBarSkinnedPainter::DrawEditCaption(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    const auto& parts = params->Control->GetParts();
    // The caption part is used only if the parts list reaches that far; otherwise the whole
    // rectangle counts as caption.
    const TRect caption = parts.size() > std::size_t(kEditPartCaption) ? parts[kEditPartCaption] : r;
    const int state = params->Enabled ? skin_state::kSelected : skin_state::kSelectedDisabled;
    TdxSavedClip clip = SaveClipRgn(dc);
    // The button face is painted for the full r but cut to the caption, so its right edge is not
    // drawn in the middle of the row. A one-pixel line in the arrow colour closes the caption
    // there instead.
    IntersectClipRect(dc, caption.Left, caption.Top, caption.Right, caption.Bottom);
    DrawPart(dc, r, skin_part::kButton, state);
    FillRectSolid(dc, {caption.Right - 1, caption.Top, caption.Right, caption.Bottom},
                  PartColor(skin_color::kEditorButtonArrow, state));
    RestoreClipRgn(dc, clip);
}

void TdxBarSkinnedPainter::DrawEditCaptionArea(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // The bands have to come first, because the inherited method then draws the caption area over
    // them.
    if (params->Orientation == kBarOrientationMenu && params->Control->GetBarControl() != nullptr)
        DrawMenuBands(params->Control->GetBarControl(), params->Canvas->GetHandle(), r);
    TdxBarOffice11Painter::DrawEditCaptionArea(params, r);
}

void TdxBarSkinnedPainter::DrawEditFrame(HDC dc, TColor, const TRect& r)
{
    DrawPart(dc, r, skin_part::kMenuOutline, skin_state::kNormal);
}

bool TdxBarSkinnedPainter::EditHasBorder()
{
    return false;
}

bool TdxBarSkinnedPainter::IsEditHot(TdxBarItemControlDrawParams*)
{
    return false;
}

bool TdxBarSkinnedPainter::ReducesWrappedEditHeight()
{
    return true;
}

bool TdxBarSkinnedPainter::IsEditFocused(TdxBarItemControlDrawParams*)
{
    return true;
}

bool TdxBarSkinnedPainter::PaintsEditorButtonContent()
{
    return true;
}

bool TdxBarSkinnedPainter::PaintsEditorButtonBackground(int)
{
    return true;
}

bool TdxBarSkinnedPainter::IsEditCaptionPainted()
{
    return true;
}

bool TdxBarSkinnedPainter::IsEditSelected(TdxBarItemControlDrawParams* params)
{
    // Goes through the virtual IsEditHot, so a derived painter that overrides that one changes the
    // selected state as well.
    return IsEditHot(params);
}

void TdxBarSkinnedPainter::DrawEditorButtonBackground(TdxBarItemControlDrawParams* params, int state, HBRUSH,
                                                      const TRect& r)
{
    DrawPart(params->Canvas->GetHandle(), r, skin_part::kEditButton, state);
}

void TdxBarSkinnedPainter::DrawEditorButtonContent(TdxBarItemControlDrawParams* params, int state, const TRect& r)
{
    // Only the states from kHot (2) to kDownHot (7) get a frame. Normal, disabled and selected
    // disabled buttons keep their bare background.
    if (state < skin_state::kHot || state > skin_state::kDownHot)
        return;
    HDC dc = params->Canvas->GetHandle();
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    FrameWithColor(dc, r, PartColor(skin_color::kEditorButtonFrame, state));
    RestoreClipRgn(dc, clip);
}

void TdxBarSkinnedPainter::DrawComboDropDownButton(TdxBarItemControlDrawParams* params, const TRect& r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const int state = GetEditPartState(params, kEditPartButton);
    // The order matters: the background would cover the frame and the arrow if it came later. The
    // brush may be null because the skin part is painted without it.
    DrawEditorButtonBackground(params, state, nullptr, r);
    DrawEditorButtonContent(params, state, r);
    // The width is made odd so that the arrow has a middle pixel for its tip. A button 17 wide
    // gives 8, raised to 9, which leaves 4 pixels on either side.
    int size = r.Width() / 2;
    if (size % 2 == 0)
        ++size;
    const int x = (r.Left + r.Right - size) / 2;
    const int y = (r.Top + r.Bottom - size / 2) / 2;
    // The last two arguments are the top and then the left position, in that order.
    DrawComboArrow(params->Control, params->Canvas->GetHandle(), PartColor(skin_color::kEditorButtonArrow, state), size,
                   y, x);
}

void TdxBarSkinnedPainter::DrawEllipsisButton(TdxBarItemControlDrawParams* params, const TRect& r)
{
    if (r.Width() <= 0)
        return;
    const int state = GetEditPartState(params, kEditPartExtra);
    DrawEditorButtonBackground(params, state, nullptr, r);
    DrawEditorButtonContent(params, state, r);
    DrawEllipsisDots(params, r);
}

void TdxBarSkinnedPainter::GetComboButtonRect(TRect& r)
{
    r = {};
}

void TdxBarSkinnedPainter::GetSpinButtonMargins(TdxBarItemControlDrawParams*, TRect& r)
{
    r = {};
}

void TdxBarSkinnedPainter::GetSpinButtonBorders(TRect& r)
{
    r = {};
}

// --- Spin buttons --------------------------------------------------------------------------------------------

void TdxBarSkinnedPainter::DrawSpinButton(TdxBarItemControlDrawParams* params, const TRect& rect, int part)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    HDC dc = params->Canvas->GetHandle();
    const int state = GetSpinPartState(params, part);
    TRect r = rect;
    // Any part other than 1 is handled as the lower button, here and where the arrow is drawn.
    if (state == skin_state::kNormal || state == skin_state::kDisabled || state == skin_state::kSelected ||
        state == skin_state::kSelectedDisabled) {
        // Without a frame of its own the button reaches one pixel towards the other.
        if (part == 1)
            ++r.Bottom;
        else
            --r.Top;
    } else {
        FrameWithColor(dc, r, PartColor(skin_color::kEditorButtonFrame, state));
    }
    FillSpinButtonBackground(params, r);
    // The 5 by 3 arrow centred in the button.
    TPoint p;
    // The arrow is placed by the rectangle passed in, not by the one widened above, so it does not
    // shift when the state changes.
    CalcSpinButtonPos(params, rect, p, part);
    TSize arrow;
    GetSpinArrowSize(rect.Height(), arrow);
    const TColor color = params->Enabled ? GetSpinButtonColor() : clBtnShadow;
    // The corner points are inclusive, hence the minus ones. With p at (10, 5) the upper arrow has
    // its base from (10, 7) to (14, 7) and its tip at (12, 5); the lower one has its base on row 5
    // and its tip at (12, 7).
    if (part == 1)
        FillBarTriangle(dc, {p.X, p.Y + arrow.cy - 1}, {p.X + arrow.cx - 1, p.Y + arrow.cy - 1},
                        {p.X + arrow.cx / 2, p.Y}, color);
    else
        FillBarTriangle(dc, p, {p.X + arrow.cx - 1, p.Y}, {p.X + arrow.cx / 2, p.Y + arrow.cy - 1}, color);
}

void TdxBarSkinnedPainter::FillSpinButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    const int hot = params->HotPartIndex;
    if (hot == 1 || hot == 2 || hot == kHotPartInside || hot == kHotPartNone) {
        const int state = GetGeneralState(params, kEditPartBox) == skin_state::kDisabled ? skin_state::kDisabled
                                                                                         : skin_state::kNormal;
        FrameWithColor(dc, r, PartColor(skin_color::kEditBackground, state));
    } else {
        FrameWithColor(dc, r, PartColor(skin_color::kEditorButtonFrame, skin_state::kSelected));
    }
}

TColor TdxBarSkinnedPainter::GetSpinButtonColor()
{
    return PartColor(skin_color::kSpinButton, skin_state::kNormal);
}

void TdxBarSkinnedPainter::CalcSpinButtonPos(TdxBarItemControlDrawParams*, const TRect& r, TPoint& p, int)
{
    TSize arrow;
    GetSpinArrowSize(r.Height(), arrow);
    // In a button 15 wide and 9 high the arrow starts 5 pixels from the left and 3 from the top.
    p = {r.Left + (r.Width() - arrow.cx) / 2, r.Top + (r.Height() - arrow.cy) / 2};
}

void TdxBarSkinnedPainter::GetSpinArrowSize(int, TSize& size)
{
    // The button height does not matter. Placement and drawing both take the size from here, and
    // the width must stay odd for the tip, at half the width, to sit in the middle.
    size = {5, 3};
}

void TdxBarSkinnedPainter::CalcSpinButtonRect(const TRect& rect, int part, TRect& button)
{
    TRect r = rect;
    InflateRect(r, -1, -1);
    button = r;
    // The width follows from half the inner height at a ratio of 8 to 5, plus one pixel. For (0,
    // 0, 100, 22) the inner height is 20, so the width is 10 * 8 / 5 + 1 = 17 and the button runs
    // from 82 to 99.
    button.Left = r.Right - (r.Height() / 2) * 8 / 5 - 1;
    // Both buttons share this edge, so they meet without a gap or an overlap. In the same example
    // the upper one covers rows 1 to 11 and the lower one 11 to 21.
    const int middle = (r.Top + r.Bottom) / 2;
    if (part == 1)
        button.Bottom = middle;
    else
        button.Top = middle;
}

void TdxBarSkinnedPainter::CalcSpinParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r)
{
    // Calls the flat painter's layout directly, past any override between it and this class, and
    // then takes one pixel off the right of the edit box.
    TdxBarFlatPainter::CalcSpinParts(params, parts, r);
    --parts[kEditPartBox].Right;
}

void TdxBarSkinnedPainter::AdjustSpinEditRect(TdxBarItemControlDrawParams*, TRect&) {}

void TdxBarSkinnedPainter::AdjustColorComboRect(TRect&) {}

// --- Progress bars, statics and separators -----------------------------------------------------------------

void TdxBarSkinnedPainter::DrawProgressFrame(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // The skin's frame goes over the inherited one, which therefore remains visible when the skin
    // object has no interface.
    TdxBarOffice11Painter::DrawProgressFrame(params, r);
    DrawPart(params->Canvas->GetHandle(), r, skin_part::kProgressFrame, skin_state::kNormal);
}

void TdxBarSkinnedPainter::FillProgressRect(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH)
{
    DrawPart(params->Canvas->GetHandle(), r, skin_part::kProgressBackground, skin_state::kNormal);
}

void TdxBarSkinnedPainter::FillProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH)
{
    DrawPart(params->Canvas->GetHandle(), r, skin_part::kProgressFill, skin_state::kNormal);
}

void TdxBarSkinnedPainter::DrawStaticBorder(TdxBarItemControlDrawParams* params, TRect& r)
{
    const auto* s = dynamic_cast<TdxBarStaticLikeControlDrawParams*>(params);
    // Without a border r stays as it was; with one it shrinks by a pixel on each side, so the
    // caller can fill what is left.
    if (s == nullptr || s->BorderStyle == sbsNone)
        return;
    FrameWithColor(params->Canvas->GetHandle(), r, PartColor(skin_color::kEditBorder, skin_state::kNormal));
    InflateRect(r, -1, -1);
}

bool TdxBarSkinnedPainter::HasStaticBackgroundColor(TdxBarItemControlDrawParams*)
{
    return false;
}

void TdxBarSkinnedPainter::DrawSeparatorBackground(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    FillRectSolid(dc, r, PartColor(skin_color::kSeparatorBackground, skin_state::kNormal));
    if (params->Caption.empty())
        return;
    // A caption in a font without style is drawn bold.
    HFONT bold = nullptr;
    HGDIOBJ old = nullptr;
    LOGFONT lf{};
    GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf);
    // A font that is already heavier, italic, underlined or struck out is used as it stands, and
    // bold stays null, so nothing has to be undone below.
    if (lf.lfWeight <= FW_NORMAL && !lf.lfItalic && !lf.lfUnderline && !lf.lfStrikeOut) {
        lf.lfWeight = FW_BOLD;
        bold = CreateFontIndirect(&lf);
        old = SelectObject(dc, bold);
    }
    TRect text = r;
    text.Left += params->Control->GetTextIndent();
    DrawSkinItemText(params, text, DT_LEFT | DT_VCENTER);
    // The former font is selected back before the deletion, because a font must not be deleted
    // while it is selected into a device context.
    if (bold != nullptr) {
        SelectObject(dc, old);
        DeleteObject(bold);
    }
}

// --- Others -----------------------------------------------------------------------------------------------------

void TdxBarSkinnedPainter::DrawArrowAt(TdxBarItemControlDrawParams* params, const TPoint& p, int direction)
{
    // The inherited arrow is drawn first and is what remains when the skin cannot paint the part.
    TdxBarOffice11Painter::DrawArrowAt(params, p, direction);
    HDC dc = params->Canvas->GetHandle();
    const int state = GetGeneralState(params, kHotPartNone);
    // The arrow's rectangle: 3 pixels deep, 5 across, from its base at p.
    if (direction == kBarArrowDown) {
        DrawPart(dc, {p.X - 2, p.Y, p.X + 3, p.Y + 3}, skin_part::kSmallArrow, state);
        return;
    }
    // The skin's arrow points down; squeezed into an upright rectangle it would lose its shape, so
    // it is drawn over the ground turned to point down, and the whole is turned back.
    const TRect r{p.X, p.Y - 2, p.X + 3, p.Y + 3};
    const int counterClockwise = 1, clockwise = 2;  // the canvas's quarter turns
    TBitmap turned;
    turned.SetPixelFormat(pf32bit);
    turned.SetSize(r.Width(), r.Height());
    TcxCanvas canvas(turned.GetCanvas());
    // The ground is copied in before the part is drawn, so pixels the skin leaves untouched come
    // back unchanged.
    BitBltRect(canvas.GetHandle(), dc, {0, 0, r.Width(), r.Height()}, {r.Left, r.Top}, SRCCOPY);
    canvas.RotateBitmap(&turned, clockwise, false);
    // After the quarter turn the bitmap is 5 wide and 3 high, which is why height and width change
    // places here.
    DrawPart(canvas.GetHandle(), {0, 0, r.Height(), r.Width()}, skin_part::kSmallArrow, state);
    // This turn must be the exact opposite of the first one: it restores the 3 by 5 shape that is
    // copied back to r and sets the ground upright again.
    canvas.RotateBitmap(&turned, counterClockwise, false);
    BitBltRect(dc, canvas.GetHandle(), r, {0, 0}, SRCCOPY);
}

void TdxBarSkinnedPainter::FillRectByColor(TcxCanvas* canvas, const TRect& r, TColor)
{
    DrawPart(canvas->GetHandle(), r, skin_part::kSmallArrow, skin_state::kNormal);
}
