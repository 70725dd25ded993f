/*
 * Paints bars, menus, edits and buttons with one-pixel frames and solid fills instead of 3-D
 * edges. The metrics at the top give sizes that the drawing code relies on, such as the glyph
 * column width shared by menu rows and separators. Colours come from FlatBrush, which takes them
 * from the bar manager by index, or from system brushes. For a button with a caption, the face is
 * filled and framed first and the base painter runs after it, so DrawGlyphAndText adds only the
 * glyph. Menu rows are built from the outside in: ring, fills, glyph, text.
 */
#include "controls/bars/bar_painter_flat.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxBarFlatPainter)

namespace
{
using namespace bar_style;

void HLine(HDC dc, int x0, int x1, int y, TColor color)
{
    // A filled rectangle one row high; x1 itself is not painted.
    FillRectSolid(dc, {x0, y, x1, y + 1}, color);
}
} // namespace

// The index selects a role: 0 for outer frames, 1 for the bar face, 2 for checked, 3 for pressed
// and 4 for hot. A null bar, a bar without a manager or a missing brush all end in the button-face
// system brush, so callers may pass null and always get a brush. The callers here only borrow the
// result and do not delete it.
HBRUSH TdxBarFlatPainter::FlatBrush(TCustomdxBarControl* barControl, int index)
{
    TdxBarManager* manager = barControl != nullptr ? barControl->GetBarManager() : nullptr;
    HBRUSH brush = manager != nullptr ? manager->GetFlatBrush(index) : nullptr;
    return brush != nullptr ? brush : Sys(COLOR_BTNFACE);
}

// --- Metrics -------------------------------------------------------------------------------------------

bool TdxBarFlatPainter::IsFlatButtons() { return true; }
bool TdxBarFlatPainter::GetFlatStyleFlag(TCustomdxBarControl*) { return true; }
bool TdxBarFlatPainter::BarAllowQuickCustomizing(TCustomdxBarControl*) { return true; }
int TdxBarFlatPainter::GetCaptionButtonsExtra() { return 1; }
int TdxBarFlatPainter::GetDropDownMenuOffset() { return 1; }
int TdxBarFlatPainter::GetMarkIndent() { return 1; }
bool TdxBarFlatPainter::IsFlatLook() { return true; }

void TdxBarFlatPainter::GetButtonBorders(TRect& r, int& extra)
{
    // These are four border thicknesses, not a position: 2 at the left, top and right, 3 at the
    // bottom.
    r = {2, 2, 2, 3};
    extra = 0;
}

TPoint TdxBarFlatPainter::GetButtonOffsets() { return {2, 2}; }
int TdxBarFlatPainter::GetButtonSizeExtra() { return 1; }
int TdxBarFlatPainter::GetButtonArrowWidth(TdxBarManager* manager) { return TdxBarPainter::GetButtonArrowWidth(manager) - 1; }

int TdxBarFlatPainter::GetLargeButtonArrowWidth(TdxBarManager* manager)
{
    return TdxBarPainter::GetLargeButtonArrowWidth(manager) - 1;
}

int TdxBarFlatPainter::GetItemTextIndent(TdxBarItemControl* control)
{
    // Top-level entries of the main menu get a fixed indent; other items, and a null control, use
    // the base value.
    if (control != nullptr && control->IsSubMenuItem() && control->IsOnMainMenu())
        return 8;
    return TdxBarPainter::GetItemTextIndent(control);
}

int TdxBarFlatPainter::GetMenuItemExtraHeight(TdxBarItemControl* control)
{
    // The bar is used without a null test, so InMenu must be true only for a control that has one.
    TCustomdxBarControl* bar = BarControlOf(control);
    if (InMenu(control))
        return bar->GetTextHeight() + 3;
    return TdxBarPainter::GetMenuItemExtraHeight(control);
}

int TdxBarFlatPainter::GetFingerIndent() { return 1; }
int TdxBarFlatPainter::GetFingerWidth() { return GetFingerIndent() + GetFingerOffset() + 2; }
int TdxBarFlatPainter::SubMenuBeginGroupIndent() { return 8; }
int TdxBarFlatPainter::GetBarSeparatorSize() { return 5; }
// Centres a one-pixel line in the separator: (5 - 1) / 2 = 2 leaves two pixels on either side.
// DrawBarSeparator uses the same offset, so a new separator size should stay odd to remain
// symmetrical.
int TdxBarFlatPainter::GetBarSeparatorOffset() { return (GetBarSeparatorSize() - 1) / 2; }
int TdxBarFlatPainter::GetEmptyBarHeight() { return 1; }

bool TdxBarFlatPainter::BarHasShadow(TCustomdxBarControl* barControl)
{
    // Only a floating bar casts a shadow; a docked bar or a null pointer gives false.
    return barControl != nullptr && barControl->GetDockingStyle() == dsNone;
}

HBRUSH TdxBarFlatPainter::GetBarBrush(TCustomdxBarControl* barControl) { return FlatBrush(barControl, 1); }

HBRUSH TdxBarFlatPainter::GetDockedBarBrush(TCustomdxBarControl* barControl)
{
    TdxBar* bar = BarOf(barControl);
    // The main menu and status-like bars take the plain button face, while other docked bars use
    // the same flat brush as GetBarBrush.
    if ((barControl != nullptr && barControl->IsMainMenu()) || (bar != nullptr && bar->IsStatusBarLike()))
        return Sys(COLOR_BTNFACE);
    return GetBarBrush(barControl);
}

HBRUSH TdxBarFlatPainter::GetCheckedBrush(TCustomdxBarControl* barControl) { return FlatBrush(barControl, 2); }
HBRUSH TdxBarFlatPainter::GetPressedBrush(TCustomdxBarControl* barControl) { return FlatBrush(barControl, 3); }
HBRUSH TdxBarFlatPainter::GetHotBrush(TCustomdxBarControl* barControl) { return FlatBrush(barControl, 4); }
HBRUSH TdxBarFlatPainter::GetBackgroundBrushEx(TCustomdxBarControl*) { return Sys(COLOR_WINDOW); }
HBRUSH TdxBarFlatPainter::GetSubMenuBrush(TCustomdxBarControl*) { return Sys(COLOR_WINDOW); }
// The frame brush equals the menu's own brush, so that frame does not stand out from the menu's
// background.
void TdxBarFlatPainter::GetSubMenuFrameBrush(TCustomdxBarControl* menu, HBRUSH& brush) { brush = GetSubMenuBrush(menu); }

int TdxBarFlatPainter::GetSubMenuTextIndent(TdxBarItemControlDrawParams* params)
{
    // These 6 pixels also set the indent of edit captions, because GetEditCaptionIndent subtracts
    // the base value from this one. Changing the number moves both.
    return TdxBarPainter::GetSubMenuTextIndent(params) + 6;
}

int TdxBarFlatPainter::GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu)
{
    // The column follows the text height, so a text height of 19 gives 20 pixels. Rows, their
    // rings and the separators all take the width from here, which keeps their column edges in
    // line.
    return menu != nullptr ? menu->GetTextHeight() + 1 : TdxBarPainter::GetSubMenuGlyphColumnWidth(menu);
}

int TdxBarFlatPainter::GetSubMenuItemSpacing() { return 1; }
int TdxBarFlatPainter::GetSubMenuBorderSize() { return 1; }
int TdxBarFlatPainter::GetSubMenuSeparatorSize() { return 5; }

void TdxBarFlatPainter::CalcSubMenuSeparatorRect(TCustomdxBarControl*, TdxBarItemControl*, TRect& r, const TRect& itemRect)
{
    // The separator occupies the strip directly above the item and keeps its left and right. An
    // item whose top is 40 gets a separator from 35 to 40.
    r = itemRect;
    r.Bottom = r.Top;
    r.Top -= GetSubMenuSeparatorSize();
}

void TdxBarFlatPainter::AdjustSubMenuItemHeight(int& n) { n += 2; }
void TdxBarFlatPainter::AdjustSubMenuItemWidth(int& n) { n += 9; }
int TdxBarFlatPainter::GetSubMenuTextHeight(TcxCanvas* canvas) { return TdxBarPainter::GetSubMenuTextHeight(canvas) + 1; }
int TdxBarFlatPainter::GetMinItemHeight() { return 20; }
void TdxBarFlatPainter::DeflateSubMenuRect(TCustomdxBarControl*, TRect& r) { InflateRect(r, -2, -2); }

void TdxBarFlatPainter::CalcSubMenuGlyphSize(TcxCanvas* canvas, int textHeight, int& markHeight, int& glyphSize)
{
    TdxBarPainter::CalcSubMenuGlyphSize(canvas, textHeight, markHeight, glyphSize);
    // An odd check size makes the mark height be recomputed from it. For example, a mark height of
    // 13 gives GetCheckSize(11) = 3, so the height becomes 2 * 3 + 4 = 10. Since GetCheckSize
    // turns odd sizes from 5 upwards into even ones, only small marks are changed here.
    const int check = GetCheckSize(markHeight - 2);
    if (check % 2 != 0)
        markHeight = 2 * check + 4;
}

int TdxBarFlatPainter::GetCheckSize(int h)
{
    // Half of what is left after 4 pixels, rounded down to even once it reaches 5. A height of 14
    // gives 5 and then 4, 16 gives 6, and 10 gives 3, which stays odd.
    int size = (h - 4) / 2;
    if (size >= 5 && size % 2 != 0)
        --size;
    return size;
}

int TdxBarFlatPainter::GetComboExtra() { return 2; }
// One pixel of border on each side, matching the single pixel by which DrawEditBorder shrinks its
// rectangle.
void TdxBarFlatPainter::GetEditBorderRect(TRect& r) { r = {1, 1, 1, 1}; }
int TdxBarFlatPainter::GetEditIndent() { return 6; }
int TdxBarFlatPainter::GetEditCaptionSpacing() { return 5; }
// The caption starts where menu captions start: the sub-menu text indent less the bar window's
// own text indent (the base's).
int TdxBarFlatPainter::GetEditCaptionIndent() { return GetSubMenuTextIndent(nullptr) - TdxBarPainter::GetSubMenuTextIndent(nullptr); }
void TdxBarFlatPainter::GetEditMargins(TRect& r) { r = {7, 0, 0, 0}; }

HBRUSH TdxBarFlatPainter::GetEditBrush(TdxBarItemControl* control)
{
    return control != nullptr ? control->GetItemBackgroundBrush() : Sys(COLOR_WINDOW);
}

// ES_MULTILINE is required by PrepareEditWindow: Windows handles EM_SETRECTNP only in multiline
// edit controls, so without it the inner margins would have no effect.
DWORD TdxBarFlatPainter::GetEditTextFlags() { return ES_AUTOHSCROLL | ES_MULTILINE; }
bool TdxBarFlatPainter::IsEditCaptionSelected() { return true; }
bool TdxBarFlatPainter::IsFlatMenuEdit() { return true; }

bool TdxBarFlatPainter::IsEditSelected(TdxBarItemControlDrawParams* params)
{
    // Applies to menu rows only. A rarely used row counts as selected even when it is not, and a
    // null params gives false.
    return params != nullptr && params->Orientation == kBarOrientationMenu &&
           (params->Selected || (params->Control != nullptr && params->Control->RarelyUsed));
}

void TdxBarFlatPainter::CalcSpinParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r)
{
    TdxBarPainter::CalcSpinParts(params, parts, r);
    // The upper button is one pixel taller.
    if (parts != nullptr)
        ++parts[0].Bottom;
}

int TdxBarFlatPainter::GetInPlaceSubItemExtra() { return 9; }
TColor TdxBarFlatPainter::GetCaptionColor(bool) { return clInactiveCaption; }
TColor TdxBarFlatPainter::GetCaptionGlyphColor(TCustomdxBarControl*, int state) { return state != 0 ? clBtnText : clCaptionText; }

int TdxBarFlatPainter::GetMarkElementColorIndex(TCustomdxBarControl* barControl)
{
    // Returns a system colour index, not a TColor. The button-face index is chosen only when the
    // button face is white and the mark is in state 1; a null bar gets the text index.
    return IsWhiteButtonFace() && barControl != nullptr && barControl->GetMarkState() == 1 ? COLOR_BTNFACE : COLOR_BTNTEXT;
}

void TdxBarFlatPainter::GetFloatingCaptionTextOffset(TCustomdxBarControl* barControl, int& x, TRect& r)
{
    // The base sets the offset first, then the text moves two pixels further.
    TdxBarPainter::GetFloatingCaptionTextOffset(barControl, x, r);
    x += 2;
}

void TdxBarFlatPainter::CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r)
{
    // Docked: the mark at the bar's far end, as the Enhanced look places it.
    if (barControl != nullptr && DockedMarkRect(barControl, r))
        return;
    TdxBarPainter::CalcBarInnerRect(barControl, r);
    // An empty rectangle is left as the base returned it, and without a bar there is nothing to
    // square.
    if (barControl == nullptr || r.Width() <= 0)
        return;
    // Floating: the mark made square at the right end of its rectangle.
    const int left = r.Left;
    // The right edge stays fixed. A rectangle from 0 to 100 with height 18 becomes 82 to 100, and
    // max keeps the old left edge when the rectangle is taller than it is wide.
    r.Left = std::max(left, r.Right - r.Height());
}

void TdxBarFlatPainter::AdjustListItemTextRect(TRect& r) { r.Top += 2; }

// --- Colours of items --------------------------------------------------------------------------------

HBRUSH TdxBarFlatPainter::GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates& states)
{
    // The order of the tests sets the priority: an open menu wins over selection, and selection
    // wins over the checked state. A checked button that is also selected therefore gets the
    // pressed brush, not the checked one.
    TCustomdxBarControl* bar = BarControlOf(control);
    // A menu row whose sub-menu is open keeps the look of the selected row, glyph column included.
    if (states.DroppedDown && states.Orientation == kBarOrientationMenu)
        return GetHotBrush(bar);
    // An open toolbar button takes the bar's own brush, the one FillOpenMenuButton uses as well,
    // unless it is also down.
    if (states.DroppedDown)
        return states.Down ? GetPressedBrush(bar) : (bar != nullptr ? bar->GetBarBrush() : GetBarBrush(bar));
    if (states.Selected)
        return states.Pressed || states.Down ? GetPressedBrush(bar) : GetHotBrush(bar);
    if (states.Down)
        return GetCheckedBrush(bar);
    if (states.Orientation == kBarOrientationMenu)
        return GetItemNormalBrush(control);
    // This last case dereferences the control, so a caller that can reach it must pass one. The
    // cases above go through FlatBrush, which copes with a missing bar.
    return control->GetBackgroundBrush();
}

// Fill and text colour are chosen as a pair to keep the text readable. Highlight text goes with
// the pressed brush, used when the item is open or the button face is white; the other two cases
// keep normal button text.
void TdxBarFlatPainter::GetItemColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& textColor)
{
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    if (!params->Selected) {
        brush = params->Control->GetBackgroundBrush();
        textColor = clBtnText;
    } else if (params->DroppedDown || IsWhiteButtonFace()) {
        brush = GetPressedBrush(bar);
        textColor = clHighlightText;
    } else {
        brush = GetHotBrush(bar);
        textColor = clBtnText;
    }
}

// --- Buttons -----------------------------------------------------------------------------------------

bool TdxBarFlatPainter::HasCaptionFace(TdxBarItemControlDrawParams* params)
{
    // Tells whether one face covers glyph and caption together. DrawButtonLikeControl and
    // DrawGlyphAndText must both ask this same question: if their answers differed, the face would
    // be drawn twice or not at all. Menu rows, icon size 2 and items without a caption part are
    // excluded.
    return params != nullptr && params->Orientation != kBarOrientationMenu && params->IconSize != 2 &&
           (params->PaintParts & kPaintPartCaption) != 0;
}

void TdxBarFlatPainter::DrawButtonLikeControl(TdxBarItemControlDrawParams* params, const TRect& rect)
{
    if (HasCaptionFace(params)) {
        auto* b = params->AsButtonLike();
        TRect face = rect;
        // A lowered button gives up one pixel on each side, and its face is drawn inside that.
        if (b != nullptr && b->Lowered)
            InflateRect(face, -1, -1);
        // The drop-down arrow is drawn as a part of its own, so the face must stop before it. The
        // arrow's size comes from the second computed part, or from ArrowWidth while fewer than
        // two parts exist. A face 60 wide with an 11-pixel arrow shrinks to 49; on a vertical bar
        // the height is cut instead.
        if (b != nullptr && b->IsButton && params->DropDown) {
            const auto& parts = params->Control->GetParts();
            const bool vertical = params->Orientation == kBarOrientationVertical;
            const int arrow = parts.size() > 1 ? (vertical ? parts[1].Height() : parts[1].Width()) : b->ArrowWidth;
            (vertical ? face.Bottom : face.Right) -= arrow;
        }
        const TdxBarButtonStates states = ButtonStatesOf(params);
        HDC dc = params->Canvas->GetHandle();
        HBRUSH brush = GetItemBrush(params->Control, states);
        // Over a gradient background the fill is skipped and the gradient shows through; the
        // border is still drawn.
        if (!HasGradientBackground())
            FillItemBackgroundRect(params->Control, dc, states.Selected || states.Pressed || states.Down, brush, face);
        DrawButtonBorder(params->Control, dc, states, brush, face);
    }
    // The base has to run after the face, otherwise the fill would cover what it draws.
    TdxBarPainter::DrawButtonLikeControl(params, rect);
}

void TdxBarFlatPainter::DrawGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                         bool glyphHidden, int iconSize, const TRect& r)
{
    if (!HasCaptionFace(control->GetDrawParams())) {
        TdxBarPainter::DrawGlyphAndText(control, dc, states, glyphHidden, iconSize, r);
        return;
    }
    // The face is drawn already over the whole button: only the glyph goes on it.
    HBRUSH brush = GetItemBrush(control, states);
    const TSize size = control->GetGlyphSize(iconSize);
    // The glyph fits only with a pixel to spare on every side, so a 16 x 16 glyph needs at least
    // 18 x 18.
    const bool fits = r.Width() >= size.cx + 2 && r.Height() >= size.cy + 2;
    // A hidden glyph still goes through the empty-area drawing, and no image is looked up for it.
    if (glyphHidden) {
        DrawEmptyGlyphArea(control, dc, states, fits, brush, r);
        return;
    }
    TBitmap* glyph;
    TCustomImageList* images;
    int index;
    // Sets glyph, images and index, which are uninitialised until this call.
    control->FindImageData(iconSize, states.Enabled, glyph, images, index);
    DrawGlyph(control, dc, index, states, images, glyph, r, fits, brush);
}

void TdxBarFlatPainter::DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                         HBRUSH brush, const TRect& r)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    // The open frame joins a toolbar button to its menu; a menu row with its sub-menu open is
    // framed whole as a hot row, and its glyph column is not framed apart.
    if (states.DroppedDown && states.Orientation != kBarOrientationMenu) {
        DrawOpenMenuButtonFrame(bar, dc, control->GetSubMenuControl(), control, r);
        return;
    }
    // A selected menu row falls through to the glyph frame below, while a checked item gets the
    // selection frame everywhere.
    if (states.Down || (states.Selected && states.Orientation != kBarOrientationMenu)) {
        DrawSelectionFrame(dc, r);
        return;
    }
    // The frame goes round the glyph, so it is drawn only when the rectangle leaves a pixel on
    // each side of it. The active flag passed on also covers pressed, rarely used and own-colour
    // items.
    const TSize glyph = control->GetGlyphSize(control->GetCurrentIconSize());
    if (r.Width() >= glyph.cx + 2 && r.Height() >= glyph.cy + 2)
        DrawItemFrameRect(control, dc, states.Down || states.Selected || states.Pressed || states.RarelyUsed || states.OwnColor,
                          brush, r);
}

void TdxBarFlatPainter::DrawCheckMark(TdxBarItemControl* control, HDC dc, int scale, int y, int x)
{
    // 2 x scale strokes of the check shape, each one row below the last.
    TColor color = clBtnShadow;
    // A null control counts as enabled. A disabled one keeps the shadow colour.
    if (control == nullptr || control->GetEnabled())
        color = IsWhiteButtonFace() || IsBlackFaceColoredText() ? clWhite : clBlack;
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
    HGDIOBJ old = SelectObject(dc, pen);
    // Both arms run at 45 degrees. With scale 1 the stroke goes from (1, 2) to (3, 4) and up to
    // (8, -1) relative to x and y, and a second stroke one row lower thickens it. The long arm
    // rises above y by scale pixels, so the caller has to leave room there.
    for (int k = 0; k < 2 * scale; ++k) {
        MoveToEx(dc, x + scale, y + 2 * scale + k, nullptr);
        LineTo(dc, x + 3 * scale, y + 4 * scale + k);
        LineTo(dc, x + 8 * scale, y - scale + k);
    }
    // GDI will not properly delete a pen that is still selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void TdxBarFlatPainter::DrawArrowAt(TdxBarItemControlDrawParams* params, const TPoint& p, int direction)
{
    TColor color = clBtnShadow;
    // A disabled arrow stays in the shadow colour. On a white button face, a selected item needs
    // the face colour to contrast with its dark fill.
    if (params->Enabled)
        color = IsWhiteButtonFace() && params->Selected ? clBtnFace : clBtnText;
    HDC dc = params->Canvas->GetHandle();
    // The point is the middle of the arrow's base. With 3, the down arrow spans p.X - 2 to p.X +
    // 2, five pixels, and its tip lies two rows lower; the right arrow is the same shape turned.
    const int s = 3;
    if (direction == kBarArrowDown)
        FillBarTriangle(dc, {p.X - s + 1, p.Y}, {p.X + s - 1, p.Y}, {p.X, p.Y + s - 1}, color);
    else
        FillBarTriangle(dc, {p.X, p.Y - s + 1}, {p.X, p.Y + s - 1}, {p.X + s - 1, p.Y}, color);
}

void TdxBarFlatPainter::DrawLowered(HDC dc, TRect& r)
{
    FrameWith(dc, r, Sys(COLOR_BTNSHADOW));
    // The rectangle is shrunk in place so that the caller continues inside the frame.
    InflateRect(r, -1, -1);
}

void TdxBarFlatPainter::DrawEditButtonFace(TdxBarItemControl* control, HDC dc, bool pressed, bool raised, bool,
                                           const TRect& r)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // The pressed flag matters only for a raised button. Otherwise frame and fill share the bar
    // brush, and the button blends into the bar.
    if (raised) {
        DrawSelectionFrame(dc, r);
        FillWith(dc, inner, pressed ? GetPressedBrush(bar) : GetHotBrush(bar));
    } else {
        FrameWith(dc, r, GetBarBrush(bar));
        FillWith(dc, inner, GetBarBrush(bar));
    }
}

void TdxBarFlatPainter::DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& rect, HBRUSH brush)
{
    HDC dc = params->Canvas->GetHandle();
    TRect r = rect;
    const bool menu = params->Orientation == kBarOrientationMenu;
    if (!menu)
        --r.Left;  // the arrow part shares the button's frame line
    // An open toolbar button gets neither frame nor fill here, just the arrow below. Menu rows are
    // always framed and filled.
    if (menu || !params->DroppedDown) {
        bool down = false;
        if (auto* b = params->AsButtonLike())
            down = b->Down;
        DrawItemFrame(params->Control, dc, down, params->Selected, params->Orientation, brush, r);
        TRect inner = r;
        InflateRect(inner, -1, -1);
        FillItemBackgroundRect(params->Control, dc,
                               params->DroppedDown || params->Selected || params->Control->RarelyUsed, brush, inner);
    }
    const bool highlighted = params->DroppedDown || (params->Selected && IsWhiteButtonFace());
    // In a menu the arrow points right, towards the sub-menu, with an explicit size of 3; on a bar
    // it points down.
    if (menu)
        DrawSizedArrow(dc, r, kBarArrowRight, params->Enabled, highlighted, true, 3);
    else
        DrawArrow(dc, r, kBarArrowDown, params->Enabled, highlighted, true);
}

void TdxBarFlatPainter::DrawComboButtonFace(TdxBarItemControl* control, HDC dc, int, HBRUSH brush, bool selected,
                                            bool, const TRect& rect)
{
    TRect r = rect;
    // A selected button grows by one pixel so its frame lies outside the given rectangle, and the
    // final fill then covers exactly that rectangle. An unselected one is framed inside, so its
    // fill is one pixel smaller on each side.
    if (selected) {
        InflateRect(r, 1, 1);
        DrawSelectionFrame(dc, r);
    } else {
        HBRUSH frame = control != nullptr && control->GetEnabled() ? brush : GetBarBrush(BarControlOf(control));
        FrameWith(dc, r, frame);
        // Paints the pixel column just left of the button, where the selected frame would stand,
        // so no trace of that frame remains.
        FillWith(dc, {r.Left - 1, r.Top, r.Left, r.Bottom}, frame);
    }
    InflateRect(r, -1, -1);
    FillWith(dc, r, brush);
}

void TdxBarFlatPainter::GetComboButtonColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& color)
{
    // The base chooses both values first; the tests below replace only what differs, so they must
    // come after it.
    TdxBarPainter::GetComboButtonColors(params, brush, color);
    if (params->Orientation == kBarOrientationMenu && !params->Selected)
        brush = GetBarBrush(BarControlOf(params->Control));
    if (!params->Enabled)
        color = clBtnShadow;
}

void TdxBarFlatPainter::DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    // The tests run by priority: selection hides the disabled look, and in a menu an unselected
    // edit has a frame in the bar brush whether enabled or not.
    if (params->Selected)
        DrawSelectionFrame(dc, r);
    else if (params->Orientation == kBarOrientationMenu)
        FrameWith(dc, r, GetBarBrush(bar));
    else if (params->Enabled)
        DrawItemFrameRect(params->Control, dc, false, GetBarBrush(bar), r);
    else
        FrameWith(dc, r, Sys(COLOR_BTNSHADOW));
    // Hands the area inside the border back to the caller.
    InflateRect(r, -1, -1);
}

void TdxBarFlatPainter::DrawEditCaption(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    DrawSelectionFrame(dc, r);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // Later drawing keeps off the frame.
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, inner.Top);
    ExcludeClipRect(dc, r.Left, inner.Bottom, r.Right, r.Bottom);
    ExcludeClipRect(dc, r.Left, inner.Top, inner.Left, inner.Bottom);
    // The reduced clip region is still set in the DC on return, so a caller that needs the whole
    // area again must restore it.
    ExcludeClipRect(dc, inner.Right, inner.Top, r.Right, inner.Bottom);
}

void TdxBarFlatPainter::PrepareEditWindow(TdxBarItemControl*, HWND wnd)
{
    TRect r;
    GetClientRect(wnd, &r);
    InflateRect(r, -2, -2);
    // Leaves a two-pixel margin between text and window edge. The NP form of the message sets the
    // rectangle without repainting the control.
    SendMessage(wnd, EM_SETRECTNP, 0, LPARAM(&r));
}

void TdxBarFlatPainter::SelectAllEditText(TdxBarItemControl*, HWND wnd, bool flag)
{
    // The notification code belongs in the high word of wParam, hence the shift; the control id
    // and handle are sent as zero. It goes to the edit window itself, before the selection is
    // made.
    if (flag)
        SendMessage(wnd, WM_COMMAND, WPARAM(EN_CHANGE << 16), 0);
    // A start of 0 with an end of -1 selects the whole text.
    SendMessage(wnd, EM_SETSEL, 0, -1);
}

void TdxBarFlatPainter::DrawPushButton(HDC dc, bool, const AnsiString& text, const TRect& rect)
{
    TRect r = rect;
    // A shadow ring with a face-coloured ring inside it; the text gets the rectangle that remains,
    // two pixels in on each side.
    FrameWith(dc, r, Sys(COLOR_BTNSHADOW));
    InflateRect(r, -1, -1);
    FrameWith(dc, r, Sys(COLOR_BTNFACE));
    InflateRect(r, -1, -1);
    DrawCenteredText(dc, r, true, text, 0);
}

// --- Bars --------------------------------------------------------------------------------------------

void TdxBarFlatPainter::DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                                         const TRect& r)
{
    // The background bands as the base leaves them, then one shadow line instead of the etched edge.
    if (barControl != nullptr)
        DrawBarBackgroundRect(barControl, dc, brush, r);
    else
        FillWith(dc, r, brush);
    // With an offset of 2, a horizontal separator whose top is 10 has its line in row 12. The flag
    // describes the line's direction, so horizontal means it runs from left to right.
    const int offset = GetBarSeparatorOffset();
    if (horizontal)
        FillRectSolid(dc, {r.Left, r.Top + offset, r.Right, r.Top + offset + 1}, clBtnShadow);
    else
        FillRectSolid(dc, {r.Left + offset, r.Top, r.Left + offset + 1, r.Bottom}, clBtnShadow);
}

void TdxBarFlatPainter::DrawCaptionDropButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    // State 2 means the child menu is open, so the frame is left open towards it. Other states are
    // handed to the caption button. The arrow comes last because both branches paint the button's
    // area.
    if (barControl->GetMarkState() == 2)
        DrawOpenMenuMarkFrame(barControl, dc, barControl->ChildBarControl(), r);
    else
        DrawCaptionButton(barControl, dc, barControl->GetMarkState(), r);
    DrawCaptionDropArrow(barControl, dc, r);
}

void TdxBarFlatPainter::DrawCloseButton(TCustomdxBarControl* barControl, HDC dc, const TRect& rect)
{
    DrawCaptionButton(barControl, dc, 0, rect);
    TRect r = rect;
    // Makes an even width and a height one less than it. A 14 x 14 button at the origin leaves 3
    // to 11 across, 8 pixels, and rows 4 to 11, 7 pixels.
    InflateRect(r, -3, -4);
    if (r.Width() % 2 != 0)
        --r.Right;
    r.Bottom = r.Top + r.Width() - 1;
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(GetCaptionGlyphColor(barControl, 0)));
    HGDIOBJ old = SelectObject(dc, pen);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    // Each diagonal is drawn twice, one pixel apart, to make it two pixels thick. LineTo leaves
    // out its end point, which is why the ends lie one step beyond the cross: in the 14 x 14 case
    // the first line aims at (10, 11) and its last pixel is (9, 10).
    MoveToEx(dc, L, T, nullptr);
    LineTo(dc, R - 1, B);
    MoveToEx(dc, L + 1, T, nullptr);
    LineTo(dc, R, B);
    MoveToEx(dc, L, B - 1, nullptr);
    LineTo(dc, R - 1, T - 1);
    MoveToEx(dc, L + 1, B - 1, nullptr);
    LineTo(dc, R, T - 1);
    // The pen must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void TdxBarFlatPainter::DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // State 2 is an open menu and state 1 a hot mark. In the default case the frame takes the
    // passed brush and the inside gets the bar's background, so the mark has no visible edge of
    // its own.
    switch (barControl->GetMarkState()) {
    case 2: DrawOpenMenuMarkFrame(barControl, dc, barControl->ChildBarControl(), r); break;
    case 1:
        DrawSelectionFrame(dc, r);
        FillWith(dc, inner, GetHotBrush(barControl));
        break;
    default:
        FrameWith(dc, r, brush);
        DrawBarBackgroundRect(barControl, dc, brush, inner);
        break;
    }
}

void TdxBarFlatPainter::DrawMarkState(TCustomdxBarControl* barControl, HDC dc, const TRect& r, int state)
{
    if (state == 0)
        return;
    DrawSelectionFrame(dc, r);
    // This strip lies outside r, in the two columns directly to its right, so the caller must
    // allow painting there.
    FillWith(dc, {r.Right, r.Top, r.Right + 2, r.Bottom}, GetHotBrush(barControl));
}

void TdxBarFlatPainter::DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& rect)
{
    TRect r = rect;
    // The outermost ring is complete, while in the second ring only the corners are painted here.
    FrameWith(dc, r, Sys(COLOR_BTNFACE));
    InflateRect(r, -1, -1);
    // Rounded corners: the four corner pixels of the second ring in the button face.
    for (const TPoint& p : {TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Top}, TPoint{r.Left, r.Bottom - 1},
                            TPoint{r.Right - 1, r.Bottom - 1}})
        FillRectSolid(dc, {p.X, p.Y, p.X + 1, p.Y + 1}, clBtnFace);
    // From here on r lies two pixels inside the bar, and the finger is placed from that edge.
    InflateRect(r, -1, -1);
    if (barControl == nullptr || !barControl->IsMarkVisible())
        return;
    // The finger: a 3-pixel strip, every other line in the shadow colour.
    const bool vertical = barControl->IsVerticalDocked();
    // GetFingerWidth is built on the same indent, so the two stay in step when it changes.
    const int indent = GetFingerIndent();
    if (!vertical) {
        const TRect finger{r.Left + indent, r.Top + 3, r.Left + indent + 3, r.Bottom - 3};
        // Lines alternate from the first one on: for a finger from 5 to 10, rows 5, 7 and 9 are in
        // shadow and rows 6 and 8 in the bar's brush. The vertical case does the same by columns.
        for (int y = finger.Top; y < finger.Bottom; ++y)
            FillWith(dc, {finger.Left, y, finger.Right, y + 1}, (y - finger.Top) % 2 == 0 ? Sys(COLOR_BTNSHADOW) : brush);
    } else {
        const TRect finger{r.Left + 3, r.Top + indent, r.Right - 3, r.Top + indent + 3};
        for (int x = finger.Left; x < finger.Right; ++x)
            FillWith(dc, {x, finger.Top, x + 1, finger.Bottom}, (x - finger.Left) % 2 == 0 ? Sys(COLOR_BTNSHADOW) : brush);
    }
}

void TdxBarFlatPainter::DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width,
                                          const TRect& rect)
{
    TRect r = rect;
    // The outermost ring uses the frame brush and the next one the highlight colour.
    FrameWith(dc, r, FlatBrush(barControl, 0));
    InflateRect(r, -1, -1);
    FrameWith(dc, r, Sys(COLOR_BTNHIGHLIGHT));
    // The rings that remain take the bar's brush. A frame width of 4 gives two of them, and a
    // width of 2 gives none.
    for (int ring = 2; ring < GetFrameWidth(); ++ring) {
        InflateRect(r, -1, -1);
        FrameWith(dc, r, brush);
    }
    // The caller learns the thickness through this parameter, whatever it held before.
    width = GetFrameWidth();
}

// --- Menus -------------------------------------------------------------------------------------------

void TdxBarFlatPainter::DrawExpandButtonFrame(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    // The expand button always has the hot look; no state of the menu is tested.
    DrawSelectionFrame(dc, r);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, GetHotBrush(menu));
}

// An empty body means scroll buttons get no separator in this look.
void TdxBarFlatPainter::DrawScrollButtonSeparator(TCustomdxBarControl*, bool) {}

void TdxBarFlatPainter::DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    // The same brush index as DrawFlatBorder, so an open button and its menu share one frame
    // colour when they have the same manager.
    FrameWith(dc, r, FlatBrush(menu, 0));
    FillBarEmptyArea(menu, dc);
}

void TdxBarFlatPainter::DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH brush, const TRect& r)
{
    FrameWith(dc, r, GetSubMenuBrush(menu));
    // Repaints the left edge in the passed brush, leaving out the top and bottom pixels so the
    // corners keep the menu's colour.
    FillWith(dc, {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, brush);
}

void TdxBarFlatPainter::DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& rect)
{
    TRect r = rect;
    // A null menu counts as not hot, and FlatBrush then supplies the button face.
    const bool hot = menu != nullptr && menu->GetMarkState() == 1;
    if (hot) {
        DrawSelectionFrame(dc, r);
        InflateRect(r, -1, -1);
        FillWith(dc, r, GetHotBrush(menu));
    } else {
        FillWith(dc, r, FlatBrush(menu, 1));
    }
    // The grip: 33 pixels wide, centred, a line every second row.
    const int left = r.Left + (r.Width() - 33) / 2;
    // The first and last rows stay free. When hot, r has already been shrunk, so the lines also
    // keep clear of the frame.
    for (int y = r.Top + 1; y < r.Bottom - 1; y += 2)
        HLine(dc, left, left + 33, y, hot ? clBtnText : clBtnShadow);
}

void TdxBarFlatPainter::DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params,
                                                 const TRect& r, TcxCanvas* canvas)
{
    HDC dc = canvas->GetHandle();
    const int column = GetSubMenuGlyphColumnWidth(menu);
    // The strip under the glyph column carries the bar colour through the separator, so the column
    // looks unbroken between rows.
    FillWith(dc, {r.Left, r.Top, r.Left + column, r.Bottom}, FlatBrush(menu, 1));
    // Params and its control may be null here; the separator is then drawn as for a normal row.
    const bool rarely = params != nullptr && params->Control != nullptr && params->Control->RarelyUsed;
    FillItemBackgroundRect(params != nullptr ? params->Control : nullptr, dc, true,
                           rarely ? GetBarBrush(menu) : GetSubMenuBrush(menu), {r.Left + column, r.Top, r.Right, r.Bottom});
    // The middle row: a separator from 20 to 25 has its line at 22. The line starts past the glyph
    // column by the group indent, 8 in this class.
    const int y = (r.Top + r.Bottom) / 2;
    DrawMenuSeparatorLine(canvas, {r.Left + column + SubMenuBeginGroupIndent(), y, r.Right, y + 1});
}

void TdxBarFlatPainter::DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r)
{
    FillRectSolid(canvas->GetHandle(), {r.Left, r.Top, r.Right, r.Top + 1}, GetMenuSeparatorColor());
}

void TdxBarFlatPainter::DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& rect)
{
    HDC dc = params->Canvas->GetHandle();
    TdxBarItemControl* control = params->Control;
    TCustomdxBarControl* menu = BarControlOf(control);
    TRect r = rect;
    if (params->Selected)
        DrawSelectionFrame(dc, r);
    else
        DrawMenuRowRing(params, r);
    InflateRect(r, -1, -1);
    // The column loses the two pixels already taken by the ring on both sides. With a column width
    // of 20 and a row starting at 0, r starts at 1 and the glyph area runs from 1 to 19.
    // FillMenuRow fills 19 to 21 as the gap and starts the text area at 21, which is also where
    // DrawMenuRowRing changes colour.
    const TRect glyphColumn{r.Left, r.Top, r.Left + GetSubMenuGlyphColumnWidth(menu) - 2, r.Bottom};
    TdxBarButtonStates states = ButtonStatesOf(params);
    // Forces the menu branches in GetItemBrush and DrawButtonBorder, whatever orientation the
    // params carried.
    states.Orientation = kBarOrientationMenu;
    // Leaves the glyph area itself unpainted; the next call takes care of it.
    FillMenuRow(params, states, r, glyphColumn);
    DrawItemGlyphAndText(control, dc, states, glyphColumn);
    TRect text = r;
    // Past the two-pixel gap and 8 more: in the example above the text starts at 29.
    text.Left = glyphColumn.Right + 2 + 8;
    DrawMenuRowText(params, text);
}

void TdxBarFlatPainter::DrawMenuRowRing(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // Over the glyph column (and one pixel more) in the flat bar colour, the rest in the menu's
    // brush (the bar brush for a rarely used row).
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* menu = BarControlOf(params->Control);
    // One pixel beyond the column width, to line up with the start of the text area inside the
    // row.
    const int split = r.Left + GetSubMenuGlyphColumnWidth(menu) + 1;
    // The ring is drawn twice in full, each time clipped to its own side of the split. The clip
    // must be restored in between, because IntersectClipRect can only shrink the region and the
    // second half would otherwise come out empty.
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, split, r.Bottom);
    FrameWith(dc, r, FlatBrush(menu, 1));
    RestoreClipRgn(dc, clip);
    clip = SaveClipRgn(dc);
    IntersectClipRect(dc, split, r.Top, r.Right, r.Bottom);
    FrameWith(dc, r, params->Control->RarelyUsed ? GetBarBrush(menu) : GetSubMenuBrush(menu));
    RestoreClipRgn(dc, clip);
}

void TdxBarFlatPainter::FillMenuRow(TdxBarItemControlDrawParams* params, const TdxBarButtonStates& states,
                                    const TRect& r, const TRect& glyphColumn)
{
    // The gaps round the glyph column, then the text area.
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* menu = BarControlOf(params->Control);
    // The gap follows the selection, so a selected row shows the hot colour without a break from
    // gap to text.
    HBRUSH gaps = params->Selected ? GetHotBrush(menu) : FlatBrush(menu, 1);
    FillWith(dc, {glyphColumn.Right, r.Top, glyphColumn.Right + 2, r.Bottom}, gaps);
    // The text area: the hot brush when selected, else the item's own background (the menu's, or
    // the lightened face for a rarely used row).
    HBRUSH text = params->Selected ? GetHotBrush(menu)
                                   : states.RarelyUsed ? FlatBrush(menu, 1) : params->Control->GetBackgroundBrush();
    FillWith(dc, {glyphColumn.Right + 2, r.Top, r.Right, r.Bottom}, text);
}

void TdxBarFlatPainter::DrawMenuRowText(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    DrawItemText(params->Control, dc, DT_SINGLELINE | DT_VCENTER, true, true, false, false, params->Enabled, DT_LEFT, r,
                 params->Caption);
    // The shortcut is aligned right and ends 8 pixels before the row's edge, in the same colour
    // state as the caption.
    if (!params->ShortCutText.empty()) {
        TRect shortcut = r;
        shortcut.Right -= 8;
        DrawItemText(params->Control, dc, DT_SINGLELINE | DT_VCENTER, true, true, false, false, params->Enabled, DT_RIGHT,
                     shortcut, params->ShortCutText);
    }
}

// --- Operations of the flat look --------------------------------------------------------------------

void TdxBarFlatPainter::DrawItemFrame(TdxBarItemControl* control, HDC dc, bool down, bool selected, int orientation,
                                      HBRUSH, const TRect& r)
{
    const bool menu = orientation == kBarOrientationMenu;
    TCustomdxBarControl* bar = BarControlOf(control);
    // An idle toolbar item is framed in the bar's own brush, which hides the frame and erases an
    // earlier one. Selection, or a button that is down on a bar, gives the selection frame; what
    // remains is an unselected menu item, framed in shadow.
    if (!selected && !menu && !down)
        FrameWith(dc, r, bar != nullptr ? bar->GetBarBrush() : GetBarBrush(bar));
    else if (selected || !menu)
        DrawSelectionFrame(dc, r);
    else
        FrameWith(dc, r, Sys(COLOR_BTNSHADOW));
}

void TdxBarFlatPainter::DrawSelectionFrame(HDC dc, const TRect& r)
{
    // The high-contrast black look frames in the highlighted text colour.
    const bool contrast = IsBlackFaceColoredText();
    FrameWith(dc, r, Sys(contrast ? COLOR_HIGHLIGHTTEXT : COLOR_HIGHLIGHT));
}

// The same index as GetBarBrush, so an idle menu item blends with the bar colour.
HBRUSH TdxBarFlatPainter::GetItemNormalBrush(TdxBarItemControl* control) { return FlatBrush(BarControlOf(control), 1); }

HBRUSH TdxBarFlatPainter::GetStaticBorderBrush(TdxBarItemControl*, int) { return Sys(COLOR_BTNSHADOW); }

void TdxBarFlatPainter::DrawOpenMenuMarkFrame(TCustomdxBarControl* barControl, HDC dc, TCustomdxBarControl* menu,
                                              const TRect& r)
{
    // No item belongs to the mark, so null is passed; the frame code does not use that argument.
    DrawOpenMenuButtonFrame(barControl, dc, menu, nullptr, r);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // Needs a real bar, unlike the frame call above, which accepts null. The fill comes after the
    // clip has been restored, so it covers the whole inside.
    FillWith(dc, inner, barControl->GetBarBrush());
}

void TdxBarFlatPainter::DrawOpenMenuButtonFrame(TCustomdxBarControl* barControl, HDC dc, TCustomdxBarControl* menu,
                                                TdxBarItemControl*, const TRect& r)
{
    // Saved before any exclusion, because the caller goes on painting with this DC.
    TdxSavedClip clip = SaveClipRgn(dc);
    // Both windows must exist for their positions to be compared. Without them nothing is excluded
    // and the frame is closed on all four sides.
    if (menu != nullptr && menu->HandleAllocated() && barControl != nullptr && barControl->HandleAllocated()) {
        // The menu's screen rectangle in the bar's client coordinates is kept out of the frame, so
        // the side where the button and the menu overlap stays open.
        TRect m;
        GetWindowRect(menu->Handle(), &m);
        POINT origin{0, 0};
        ClientToScreen(barControl->Handle(), &origin);
        // Subtracting the bar's client origin converts from screen to client coordinates: a menu
        // at (300, 150) with the origin at (100, 120) ends up at (200, 30).
        OffsetRect(m, -origin.X, -origin.Y);
        ExcludeClipRect(dc, m.Left, m.Top, m.Right, m.Bottom);
    }
    // The clip region is restored on both ways out, so an exception cannot leave the menu's area
    // cut out of the DC.
    try {
        DrawFlatBorder(barControl, dc, r);
    } catch (...) {
        RestoreClipRgn(dc, clip);
        throw;
    }
    RestoreClipRgn(dc, clip);
}

void TdxBarFlatPainter::DrawFlatBorder(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    // Draws the complete rectangle; the open side results only from the clip set by
    // DrawOpenMenuButtonFrame.
    FrameWith(dc, r, FlatBrush(barControl, 0));
}

void TdxBarFlatPainter::FillOpenMenuButton(TCustomdxBarControl* barControl, HDC dc, TdxBarItemControl*, const TRect& r,
                                           const TRect&)
{
    // Uses the bar's current brush, so the open button merges with the bar around it. The bar must
    // not be null.
    FillWith(dc, r, barControl->GetBarBrush());
}

// DrawMenuSeparatorLine asks for its colour here, so changing this value recolours the menu
// separators but not those on bars.
TColor TdxBarFlatPainter::GetMenuSeparatorColor() { return clBtnShadow; }
