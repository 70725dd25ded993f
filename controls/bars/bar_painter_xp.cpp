/*
 * Paints bars, menus, edits and their buttons with parts of the current visual style theme, and
 * answers layout questions with sizes taken from that theme. The constructor measures the theme
 * into one shared record, which most of the size getters read, so a painter must have been
 * constructed before those sizes can be used. The drawing methods turn an item's flags into a part
 * and a state number, usually lay the item's or bar's own background first, and then draw the
 * themed part over it. Looks the theme does not supply are borrowed from a flat and a classic
 * painter kept here, or left to the base class.
 */
#include "controls/bars/bar_painter_xp.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/visual_styles.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/numbers.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxBarXPPainter)

namespace
{
using namespace bar_style;

// Parts and states of the theme classes drawn here.
constexpr int TP_BUTTON = 1, TP_SPLITBUTTON = 3, TP_SPLITBUTTONDROPDOWN = 4, TP_SEPARATOR = 5, TP_SEPARATORVERT = 6;
// These names hold for toolbar parts. The window, combo and spin buttons below get plain numbers
// instead, where 1 to 4 mean normal, hot, pressed and disabled.
constexpr int TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4, TS_CHECKED = 5;
constexpr int WP_MDIMINBUTTON = 16, WP_SMALLCLOSEBUTTON = 19, WP_MDICLOSEBUTTON = 20, WP_MDIRESTOREBUTTON = 22;
constexpr int RP_GRIPPER = 1, RP_GRIPPERVERT = 2;
constexpr int SP_GRIPPER = 3;
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int EP_EDITTEXT = 1;
constexpr int SPNP_UP = 1, SPNP_DOWN = 2;
constexpr int PP_BAR = 1, PP_BARVERT = 2, PP_CHUNK = 3, PP_CHUNKVERT = 4;
constexpr int SBP_SIZEBOX = 10;
// Property identifiers for the colour query, not parts or states to draw.
constexpr int TMT_FILLCOLOR = 3802, TMT_TEXTCOLOR = 3803;

// One record serves all painters of this class. Constructing another painter replaces it, so
// painters that exist already answer with the new sizes too.
TdxBarXPPainter::TThemeMetrics gMetrics;

// The theme handle is looked up for the call and not kept, so no handle stored here can outlive a
// theme change.
void Part(TdxThemedObjectType type, HDC dc, int part, int state, const TRect& r)
{
    DrawThemeBackground(GetThemeHandle(type), dc, part, state, r);
}

// Measures without a device context or target rectangle. The size starts at zero, so a query that
// fails without writing anything yields 0 x 0.
TSize PartSize(TdxThemedObjectType type, int part, int state, THEMESIZE kind)
{
    TSize size{};
    GetThemePartSize(GetThemeHandle(type), nullptr, part, state, nullptr, kind, size);
    return size;
}

// The content margins of a part (left, top, right, bottom) measured in a 100 x 100 rectangle.
TRect ContentMargins(TdxThemedObjectType type, int part, int state)
{
    // The theme gives a content rectangle, and the margins are its distances from the box: a
    // content of {3, 3, 97, 96} gives 3, 3, 3 and 4. The literal 100 in the result is the box's
    // width and height, so both must change together. The method suits parts whose margins do not
    // grow with their size.
    const TRect box{0, 0, 100, 100};
    TRect content = box;
    if (GetThemeBackgroundContentRect(GetThemeHandle(type), nullptr, part, state, box, content) != S_OK)
        return {};
    return {content.Left, content.Top, 100 - content.Right, 100 - content.Bottom};
}

// The fallback answers in two cases: no theme handle, or a theme that does not define this colour
// for the part and state.
TColor ThemeColor(TdxThemedObjectType type, int part, int state, int property, TColor fallback)
{
    COLORREF color = 0;
    HTHEME theme = GetThemeHandle(type);
    if (theme != nullptr && GetThemeColor(theme, part, state, property, color) == S_OK)
        return TColor(color);
    return fallback;
}

// Built at the first call and kept until the program ends. Virtual calls this painter makes on
// itself reach the flat look's methods, not the overrides of the themed painter, so a borrowed
// drawing is laid out with flat metrics.
TdxBarFlatPainter& FlatLook()
{
    static TdxBarFlatPainter painter;
    return painter;
}

// The same arrangement for the classic look, used here for the sunken edge.
TdxBarStandardPainter& ClassicLook()
{
    static TdxBarStandardPainter painter;
    return painter;
}


// The bar control's background over r with brush.
void BarBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    if (barControl == nullptr)
        return;
    // The clip keeps whatever the bar paints inside r. Restoring it afterwards matters because
    // callers go on drawing in the same device context and would otherwise stay cut to r.
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    barControl->DrawBackground(dc, r, brush, clNone);
    RestoreClipRgn(dc, clip);
}
} // namespace

TdxBarXPPainter::TdxBarXPPainter()
{
    // A painter made after a theme change sees the new theme: the metrics are read anew, in order.
    TThemeMetrics m;
    m.ToolbarSeparatorSize = PartSize(totToolBar, TP_SEPARATOR, 1, TS_MIN).cx;
    m.CaptionButtonSize = PartSize(totWindow, WP_SMALLCLOSEBUTTON, 1, TS_TRUE);
    // Top and bottom margins of the split button are summed, so margins of 3 and 3 make a height
    // indent of 6.
    const TRect split = ContentMargins(totToolBar, TP_SPLITBUTTON, 1);
    m.ButtonHeightIndent = split.Top + split.Bottom;
    m.ComboButtonWidth = PartSize(totComboBox, CP_DROPDOWNBUTTON, 1, TS_TRUE).cx;
    m.EditBorder = ContentMargins(totEdit, EP_EDITTEXT, 1);
    m.GripperWidth = PartSize(totRebar, RP_GRIPPER, 1, TS_TRUE).cx;
    const TRect bar = ContentMargins(totProgress, PP_BAR, 0);
    m.ProgressMinHeight = PartSize(totProgress, PP_CHUNK, 0, TS_TRUE).cy + bar.Left + bar.Right;
    // TP_SEPARATORVERT belongs to vertical toolbars and is a horizontal line, so its thickness is
    // cy. The upright separator measured first contributes cx instead.
    m.MenuSeparatorSize = PartSize(totToolBar, TP_SEPARATORVERT, 1, TS_TRUE).cy;
    m.StatusGripperSize = PartSize(totStatus, SP_GRIPPER, 0, TS_TRUE);
    // The record is replaced in one step after the last measurement, so the getters never answer
    // from a half-filled one.
    gMetrics = m;
}

// The reference points at the shared record, so its contents change when another painter is
// constructed. Copy the values if they must stay fixed.
const TdxBarXPPainter::TThemeMetrics& TdxBarXPPainter::Metrics()
{
    return gMetrics;
}

// --- Constants --------------------------------------------------------------------------------------

bool TdxBarXPPainter::MakeDisabledImagesFaded(TCustomdxBarControl*) { return true; }
bool TdxBarXPPainter::HasGradientBackground() { return true; }
bool TdxBarXPPainter::BarAllowQuickCustomizing(TCustomdxBarControl*) { return true; }
bool TdxBarXPPainter::IsFlatLook() { return true; }
int TdxBarXPPainter::GetCaptionExtra() { return 1; }
int TdxBarXPPainter::GetCaptionButtonsExtra() { return 1; }
int TdxBarXPPainter::GetMarkIndent() { return 1; }
int TdxBarXPPainter::GetFingerIndent() { return 0; }
int TdxBarXPPainter::GetDockedBorderWidth() { return 0; }
int TdxBarXPPainter::GetDropDownButtonWidthExtra() { return 0; }
int TdxBarXPPainter::GetPressedGlyphShift() { return 1; }
// A pressed checked button's glyph moves by the pressed shift alone: one pixel, not two.
int TdxBarXPPainter::GetDownGlyphShift(TdxBarItemControl*, bool pressed) { return pressed ? 0 : 1; }

// r carries four edge widths in the order left, top, right, bottom, not the corners of a
// rectangle. The bottom edge is one pixel wider than the others.
void TdxBarXPPainter::GetButtonBorders(TRect& r, int& extra)
{
    r = {2, 2, 2, 3};
    extra = 0;
}

TPoint TdxBarXPPainter::GetButtonOffsets() { return {2, 2}; }
int TdxBarXPPainter::GetSubMenuItemSpacing() { return 1; }
int TdxBarXPPainter::GetSubMenuBorderSize() { return 1; }
void TdxBarXPPainter::AdjustSubMenuItemHeight(int& n) { ++n; }
int TdxBarXPPainter::GetEditIndent() { return 6; }
int TdxBarXPPainter::GetEditCaptionSpacing() { return 5; }
void TdxBarXPPainter::GetEditMargins(TRect& r) { r = {5, 0, 0, 0}; }
void TdxBarXPPainter::GetSpinButtonMargins(TdxBarItemControlDrawParams*, TRect& r) { r = {1, 1, 1, 1}; }
void TdxBarXPPainter::GetSpinButtonBorders(TRect& r) { r = {}; }
int TdxBarXPPainter::GetEllipsisDotsOffset(int a) { return 2 * a; }
void TdxBarXPPainter::AdjustListItemTextRect(TRect& r) { r.Top += 2; }

// --- Theme metrics ----------------------------------------------------------------------------------

int TdxBarXPPainter::GetBarSeparatorSize() { return gMetrics.ToolbarSeparatorSize; }
// Places a one-pixel line in the middle of the separator: a size of 7 gives 3, and 6 also rounds
// down to 2. A size of 0 gives 0, because integer division truncates towards zero.
int TdxBarXPPainter::GetBarSeparatorOffset() { return (GetBarSeparatorSize() - 1) / 2; }
void TdxBarXPPainter::GetCaptionButtonSizeXY(TSize& size) { size = gMetrics.CaptionButtonSize; }
int TdxBarXPPainter::GetButtonHeightIndent() { return gMetrics.ButtonHeightIndent; }
// Uses the vertical margin sum for the width as well, so a button gets equal padding in both
// directions.
int TdxBarXPPainter::GetButtonWidthIndent() { return gMetrics.ButtonHeightIndent; }
int TdxBarXPPainter::GetGlyphScale(TCustomdxBarControl*, int) { return gMetrics.ComboButtonWidth; }
void TdxBarXPPainter::GetEditBorderRect(TRect& r) { r = gMetrics.EditBorder; }
int TdxBarXPPainter::GetFingerOffset() { return gMetrics.GripperWidth; }
// A gripper 5 pixels wide gives 0 + 5 + 2 = 7. DrawBarNonClientArea places the gripper with the
// same two getters, so a change to the indent or offset moves both the reserved space and the
// picture.
int TdxBarXPPainter::GetFingerWidth() { return GetFingerIndent() + GetFingerOffset() + 2; }
int TdxBarXPPainter::GetProgressBarMinHeight() { return gMetrics.ProgressMinHeight; }
void TdxBarXPPainter::GetScrollArrowSize(TdxBarManager*, TSize& size) { size = gMetrics.StatusGripperSize; }
int TdxBarXPPainter::GetSubMenuSeparatorSize() { return gMetrics.MenuSeparatorSize; }
// Shares its value with the submenu separator; both are the thickness of the same horizontal theme
// line.
int TdxBarXPPainter::GetSeparatorLineSize() { return gMetrics.MenuSeparatorSize; }

int TdxBarXPPainter::GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu)
{
    // In a submenu the column follows the caption line height plus one pixel. Other bar controls,
    // and a null one, take the base width.
    auto* sub = dynamic_cast<TdxBarSubMenuControl*>(menu);
    return sub != nullptr ? sub->GetCaptionLineHeight() + 1 : TdxBarPainter::GetSubMenuGlyphColumnWidth(menu);
}

int TdxBarXPPainter::GetButtonArrowWidth(TdxBarManager* manager) { return TdxBarPainter::GetButtonArrowWidth(manager) + 3; }

int TdxBarXPPainter::GetLargeButtonArrowWidth(TdxBarManager* manager)
{
    return TdxBarPainter::GetLargeButtonArrowWidth(manager) + 3;
}

// Height of the grip strip together with its dividing line. With a close button 13 high and a size
// box 17 high, the candidates are 13 + 4 = 17 and 17 + 2 + 1 = 20, so the result is 20.
// DrawDropDownWindowFrame gives one pixel of it to the line and the other 19 to the strip.
int TdxBarXPPainter::GetDropDownNCHeight()
{
    const int close = PartSize(totWindow, WP_SMALLCLOSEBUTTON, 1, TS_TRUE).cy;
    const int sizeBox = PartSize(totScrollBar, SBP_SIZEBOX, 1, TS_TRUE).cy + 2;
    return std::max(close + 4, sizeBox + 1);
}

// --- Brushes and colours ----------------------------------------------------------------------------

HBRUSH TdxBarXPPainter::GetBarBrush(TCustomdxBarControl* barControl)
{
    // Without a bar, a manager or a themed brush the button face colour is used, so callers may
    // pass null. That brush is the system's shared one and must not be deleted.
    TdxBarManager* manager = barControl != nullptr ? barControl->GetBarManager() : nullptr;
    return manager != nullptr && manager->GetThemedBarBrush() != nullptr ? manager->GetThemedBarBrush()
                                                                          : Sys(COLOR_BTNFACE);
}

HBRUSH TdxBarXPPainter::GetDockedBarBrush(TCustomdxBarControl* barControl) { return GetBarBrush(barControl); }
HBRUSH TdxBarXPPainter::GetCheckedBrush(TCustomdxBarControl*) { return GetCheckedPatternBrush(); }
HBRUSH TdxBarXPPainter::GetPressedBrush(TCustomdxBarControl*) { return Sys(COLOR_BTNFACE); }
HBRUSH TdxBarXPPainter::GetHotBrush(TCustomdxBarControl*) { return Sys(COLOR_HIGHLIGHT); }
HBRUSH TdxBarXPPainter::GetSubMenuBrush(TCustomdxBarControl*) { return Sys(COLOR_MENU); }
void TdxBarXPPainter::GetSubMenuFrameBrush(TCustomdxBarControl*, HBRUSH& brush) { brush = Sys(COLOR_MENU); }

HBRUSH TdxBarXPPainter::GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates& states)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    // The hot brush is meant for a selected menu item with nothing in its glyph column. An item
    // with a glyph or a check mark keeps its normal background, since DrawButtonBorder puts a
    // themed face there. The condition has to stay in step with the flat fill in that method.
    if (states.Orientation == kBarOrientationMenu && states.Selected && !states.Down && !GlyphShown(control) &&
        bar != nullptr)
        return bar->GetHotBrush();
    return control->GetBackgroundBrush();
}

HBRUSH TdxBarXPPainter::GetEditBrush(TdxBarItemControl* control) { return control->GetItemBackgroundBrush(); }
// State 1 is the edit's normal state; the window colour stands in when the theme names no fill.
TColor TdxBarXPPainter::GetEditBackColorFocused() { return ThemeColor(totEdit, EP_EDITTEXT, 1, TMT_FILLCOLOR, clWindow); }
TColor TdxBarXPPainter::GetEditBackColor(TdxBarItemControlDrawParams*)
{
    return ThemeColor(totEdit, EP_EDITTEXT, 4, TMT_FILLCOLOR, clWindow);
}
TColor TdxBarXPPainter::GetEditTextColor() { return ThemeColor(totEdit, EP_EDITTEXT, 1, TMT_TEXTCOLOR, clWindowText); }
// State 4 is the edit's disabled state, with the system's grey text as the fallback.
TColor TdxBarXPPainter::GetEditDisabledTextColor() { return ThemeColor(totEdit, EP_EDITTEXT, 4, TMT_TEXTCOLOR, clGrayText); }
TColor TdxBarXPPainter::GetProgressBarColor()
{
    // The base colour is worked out before the theme is asked, because it is passed as the
    // fallback argument.
    return ThemeColor(totProgress, PP_CHUNK, 0, TMT_FILLCOLOR, TdxBarPainter::GetProgressBarColor());
}

bool TdxBarXPPainter::BarHasShadow(TCustomdxBarControl* barControl)
{
    // Only a floating bar casts a shadow; docked bars and a null control do not.
    return barControl != nullptr && barControl->GetDockingStyle() == dsNone;
}

// --- Buttons, glyphs and text -----------------------------------------------------------------------

bool TdxBarXPPainter::IsPressedLook(int orientation, bool pressed) { return pressed && orientation != kBarOrientationMenu; }
// Titles on the main menu stay still when pressed. DrawButtonBorder asks the same question to pick
// its flat highlight, so changing this answer changes their face as well.
bool TdxBarXPPainter::SkipsPressedTextShift(TdxBarItemControl* control) { return control != nullptr && control->IsOnMainMenu(); }

void TdxBarXPPainter::ShiftRectForState(bool down, bool pressed, TRect& r)
{
    // One shift covers both states: an item that is down and pressed moves by one pixel, not two,
    // in line with the glyph shifts.
    if (down || pressed)
        OffsetRect(r, 1, 1);
}

void TdxBarXPPainter::ShiftRectIfPressed(bool pressed, TRect& r)
{
    if (pressed)
        OffsetRect(r, 1, 1);
}

void TdxBarXPPainter::DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                       HBRUSH brush, const TRect& r)
{
    const bool menu = states.Orientation == kBarOrientationMenu;
    // Two kinds of item get a flat fill in the caller's brush and no themed face: one that has its
    // own brush, and a selected or rarely used menu item with neither glyph nor check mark.
    if (control->HasOwnBrush() ||
        (menu && (states.Selected || states.RarelyUsed) && !GlyphShown(control) && !states.Down)) {
        FillWith(dc, r, brush);
        return;
    }
    // Toolbar faces can be partly transparent, so the item's background goes down first. Without
    // it, pixels of the previous state would show through.
    FillItemBackgroundRect(control, dc, false, brush, r);
    // Tested before the enabled state, so a selected title that is disabled gets the highlight
    // too.
    if (SkipsPressedTextShift(control) && !menu &&
        (states.Pressed || states.Selected || states.Down || states.DroppedDown)) {
        // A main-menu title is a flat highlight, not a themed button.
        FillWith(dc, r, Sys(COLOR_HIGHLIGHT));
        return;
    }
    // The order of the tests is the priority, as the theme part takes a single state: an item both
    // down and hot draws as checked. An open drop-down counts as checked only for a button without
    // a separate arrow part; with one, the open look belongs to the arrow and the main part stays
    // normal or hot.
    int state = TS_NORMAL;
    if (!control->GetEnabled())
        state = TS_DISABLED;
    else if (states.Pressed)
        state = TS_PRESSED;
    else if (states.Down || (states.DroppedDown && !states.ArrowPart))
        state = TS_CHECKED;
    else if (states.Selected)
        state = TS_HOT;
    // A button with an arrow part uses the split button's main half here; its other half comes
    // from DrawDropDownButtonBackground.
    Part(totToolBar, dc, states.ArrowPart ? TP_SPLITBUTTON : TP_BUTTON, state, r);
}

void TdxBarXPPainter::DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush)
{
    HDC dc = params->Canvas->GetHandle();
    TdxBarItemControl* control = params->Control;
    FillItemBackgroundRect(control, dc, control->RarelyUsed, brush, r);
    auto* b = params->AsButtonLike();
    // Parameters that are not button-like have no separate switch for the arrow, so the arrow then
    // follows the item's own enabled state.
    const bool dropDownEnabled = b == nullptr || b->DropDownEnabled;
    const bool menu = params->Orientation == kBarOrientationMenu;
    // An open drop-down ranks with a pressed one and above checked and hot. In a menu,
    // IsPressedLook filters out the mouse press and Down is ignored, so a closed, enabled arrow
    // there is either normal or hot.
    int state = TS_NORMAL;
    if (!params->Enabled || !dropDownEnabled)
        state = TS_DISABLED;
    else if (params->DroppedDown || IsPressedLook(params->Orientation, params->Pressed))
        state = TS_PRESSED;
    else if (b != nullptr && b->Down && !menu)
        state = TS_CHECKED;
    else if (params->Selected)
        state = TS_HOT;
    // In a menu the arrow is a plain button face with a right-pointing arrow drawn over it by
    // hand, as the split button's themed arrow is not used there. The face must come first or it
    // would cover the arrow.
    if (menu) {
        Part(totToolBar, dc, TP_BUTTON, state, r);
        TCustomdxBarControl* bar = BarControlOf(control);
        DrawSizedArrow(dc, r, kBarArrowRight, params->Enabled && dropDownEnabled, params->DroppedDown, true,
                       bar != nullptr ? bar->FSpacing : 4);
        return;
    }
    // The theme draws the arrow of the split button's drop-down part.
    Part(totToolBar, dc, TP_SPLITBUTTONDROPDOWN, state, r);
}

void TdxBarXPPainter::DrawDropDownArrowPart(TdxBarItemControlDrawParams* params, TRect r)
{
    // A button's separate arrow part is the theme's; other arrows are drawn as the base draws them.
    auto* b = params->AsButtonLike();
    if (b != nullptr && b->IsButton && params->DropDown && params->Orientation != kBarOrientationMenu)
        return;
    TdxBarPainter::DrawDropDownArrowPart(params, r);
}

void TdxBarXPPainter::DrawGlyph(TdxBarItemControl* control, HDC dc, int imageIndex, const TdxBarButtonStates& states,
                                TCustomImageList* images, TBitmap* glyph, TRect r, bool inflate, HBRUSH)
{
    // The themed face lies under the glyph already: no background here.
    if (inflate)
        InflateRect(r, -1, -1);
    // Without a manager there are no image options, and the glyph is drawn with no transparent
    // corner pixel, no smoothing and no list background colour.
    TdxBarManager* manager = control->GetBarManager();
    TdxBarImageOptions* options = manager != nullptr ? manager->GetImageOptions() : nullptr;
    const TSize size = control->GetGlyphSize(control->GetCurrentIconSize());
    // Centres the glyph: a 16-pixel image in a 23-pixel space starts at (23 - 16) / 2 = 3. An
    // image larger than r gets a negative offset and sticks out on both sides.
    const int x = r.Left + (r.Width() - size.cx) / 2, y = r.Top + (r.Height() - size.cy) / 2;
    TdxItemGlyphStates glyphStates;
    // A disabled item can still be drawn with its enabled glyph when the control asks for it.
    glyphStates.S8 = states.Enabled || control->CanDrawGlyphEnabled();
    DrawItemGlyph(dc, options != nullptr && options->UseLeftBottomPixelAsTransparent, {x, y, x + size.cx, y + size.cy},
                  options != nullptr && options->SmoothGlyphs, MakeDisabledImagesFaded(control->GetBarControl()),
                  glyphStates, options != nullptr ? options->ImageListBkColor : clNone, imageIndex, images, glyph);
}

void TdxBarXPPainter::DrawEllipsisDot(TdxBarItemControlDrawParams* params, const TRect& r)
{
    if (params->Enabled)
        FillWith(params->Canvas->GetHandle(), r, Sys(COLOR_BTNTEXT));
    else
        TdxBarPainter::DrawEllipsisDot(params, r);
}

void TdxBarXPPainter::DrawEllipsisButton(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // Only three flags are filled in. The orientation, down and arrow flags keep their defaults.
    TdxBarButtonStates states;
    states.Enabled = params->Enabled;
    states.Selected = params->Selected;
    auto* edit = dynamic_cast<TdxBarEditLikeControlDrawParams*>(params);
    // An edit records a press on its ellipsis button separately, so pressing elsewhere in the edit
    // does not sink this button. Other items have just the one pressed flag.
    states.Pressed = edit != nullptr ? edit->EllipsisPressed : params->Pressed;
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    // The face is painted before the dots, which would otherwise disappear under it.
    DrawButtonBorder(params->Control, params->Canvas->GetHandle(), states,
                     bar != nullptr ? bar->GetCurrentBrush() : GetBarBrush(bar), r);
    DrawEllipsisDots(params, r);
}

void TdxBarXPPainter::DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // The painter passes itself along, so the shared routine can call back into the themed drawing
    // methods.
    DrawGlyphColumnMenuItem(this, params, r);
}

void TdxBarXPPainter::DrawCheckMark(TdxBarItemControl* control, HDC dc, int scale, int y, int x)
{
    FlatLook().DrawCheckMark(control, dc, scale, y, x);
}

void TdxBarXPPainter::DrawLowered(HDC dc, TRect& r)
{
    ClassicLook().DrawLowered(dc, r);
}

// --- Bars, dock sites and floating toolbars ---------------------------------------------------------

void TdxBarXPPainter::FillDockBackground(TControl* control, HDC dc, TColor, HBRUSH, const TRect& origin, const TRect& r)
{
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    // The face is drawn for the whole origin rectangle and clipped to r. A gradient or texture
    // then lines up between partial repaints; drawing it into r alone would restart it there.
    Part(totRebar, dc, 0, 1, origin);
    // A control that is not a dock, or a dock without rows, ends up with the rebar face and no
    // lines.
    auto* dock = dynamic_cast<TdxDockControl*>(control);
    TdxDockRows* rows = dock != nullptr ? dock->GetRows() : nullptr;
    if (rows != nullptr) {
        const TdxBarDockingStyle style = dock->GetDockingStyle();
        const bool across = style == dsTop || style == dsBottom;
        const int count = rows->RowCount();
        const std::vector<TRect> rowRects = dock->RowRects();
        for (int i = 0; i < count; ++i) {
            // The test below also holds for an empty row, so a row without bars gets no lines
            // either.
            const std::vector<TdxBar*>& bars = rows->Row(i);
            // A row of borderless toolbars only (a status bar, say) keeps the rebar's face.
            if (std::all_of(bars.begin(), bars.end(), [](TdxBar* bar) { return bar->FBorderStyle == bbsNone; }))
                continue;
            TRect row = rowRects[std::size_t(i)];
            // The row rectangles count from the dock's own corner, and origin says where that
            // corner lies in this device context.
            OffsetRect(row, origin.Left, origin.Top);
            // Leaves out the highlight on the first row of a top or left dock. With the next rule,
            // a top dock of three rows gets a shadow on row 0, both lines on row 1 and a highlight
            // on row 2; with one row it gets neither.
            const bool highlight = !(i == 0 && (style == dsTop || style == dsLeft));
            // The last row loses its shadow in top, bottom and right docks. In a left dock it
            // keeps it, so the line there separates the dock from what lies to its right.
            const bool shadow = !(i == count - 1 && (across || style == dsRight));
            // Rows of a horizontal dock are edged along their top and bottom, those of a vertical
            // dock along their left and right, with lines one pixel thick.
            if (highlight)
                FillWith(dc, across ? TRect{row.Left, row.Top, row.Right, row.Top + 1} : TRect{row.Left, row.Top, row.Left + 1, row.Bottom},
                         Sys(COLOR_BTNHIGHLIGHT));
            if (shadow)
                FillWith(dc, across ? TRect{row.Left, row.Bottom - 1, row.Right, row.Bottom}
                                    : TRect{row.Right - 1, row.Top, row.Right, row.Bottom},
                         Sys(COLOR_BTNSHADOW));
        }
    }
    RestoreClipRgn(dc, clip);
}

void TdxBarXPPainter::FillStatusBarBackground(TControl*, HDC dc, TColor, HBRUSH, const TRect& bounds, const TRect& r)
{
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    // Drawn for the full bounds and clipped to r, for the same reason as the dock face: partial
    // repaints have to match what is already on screen.
    Part(totStatus, dc, 0, 0, bounds);
    RestoreClipRgn(dc, clip);
}

void TdxBarXPPainter::DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                                       const TRect& r)
{
    // Clears the area first, since the separator part is a thin line that leaves the rest of r
    // untouched.
    BarBackground(barControl, dc, brush, r);
    Part(totToolBar, dc, horizontal ? TP_SEPARATORVERT : TP_SEPARATOR, 1, r);
}

void TdxBarXPPainter::DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH, const TRect& rect)
{
    TRect r = rect;
    InflateRect(r, -2, -2);
    // The gripper is the only thing drawn here, so a toolbar that cannot move, or a control that
    // is not a toolbar, gets nothing.
    TdxBarControl* toolbar = ToolbarOf(barControl);
    if (toolbar == nullptr || !toolbar->CanMove())
        return;
    const TdxBarDockingStyle style = toolbar->GetDockingStyle();
    // On a horizontal dock the gripper is a strip down the left side: an inner rectangle {2, 2,
    // 200, 24} and a gripper of 5 give {2, 2, 7, 24}. In the other cases it lies across the top,
    // so {2, 2, 24, 200} gives {2, 2, 24, 7}.
    if (style == dsTop || style == dsBottom)
        Part(totRebar, dc, RP_GRIPPER, 1,
             {r.Left + GetFingerIndent(), r.Top, r.Left + GetFingerIndent() + GetFingerOffset(), r.Bottom});
    else
        Part(totRebar, dc, style == dsLeft || style == dsRight ? RP_GRIPPERVERT : RP_GRIPPER, 1,
             {r.Left, r.Top + GetFingerIndent(), r.Right, r.Top + GetFingerIndent() + GetFingerOffset()});
}

void TdxBarXPPainter::DrawResizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    BarBackground(barControl, dc, brush, r);
    Part(totStatus, dc, SP_GRIPPER, 0, r);
}

void TdxBarXPPainter::DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& rect)
{
    BarBackground(barControl, dc, brush, rect);
    TRect r = rect;
    TdxBar* bar = BarOf(barControl);
    // On a bar without border the mark's face is pulled in by two pixels on both sides across the
    // bar's thickness, leaving its length along the bar as it was. The full rectangle has had its
    // background already, so the freed edges show the bar.
    if (bar != nullptr && bar->FBorderStyle == bbsNone) {
        const TdxBarDockingStyle style = barControl->GetDockingStyle();
        if (style == dsTop || style == dsBottom)
            InflateRect(r, 0, -2);
        else
            InflateRect(r, -2, 0);
    }
    static constexpr int kStates[] = {TS_NORMAL, TS_HOT, TS_PRESSED};
    // Mark states 0, 1 and 2 index the table; other values fall back to normal instead of reading
    // outside it.
    const int state = barControl->GetMarkState();
    Part(totToolBar, dc, TP_BUTTON, kStates[state >= 0 && state <= 2 ? state : 0], r);
}

void TdxBarXPPainter::CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r)
{
    // The flat look's place of the mark, asked of a painter made for the question.
    TdxBarFlatPainter flat;
    flat.CalcBarInnerRect(barControl, r);
}

void TdxBarXPPainter::DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width, const TRect& r)
{
    FlatLook().DrawFloatingFrame(barControl, dc, brush, width, r);
}

void TdxBarXPPainter::FillCaptionBackground(TControl* control, HDC dc, HBRUSH, const TRect& r)
{
    auto* barControl = dynamic_cast<TCustomdxBarControl*>(control);
    TdxBarManager* manager = barControl != nullptr ? barControl->GetBarManager() : nullptr;
    // The caption's colour follows the manager's active flag, not the focus of the floating window
    // itself. Without a manager it is inactive.
    FillWith(dc, r, Sys(manager != nullptr && manager->Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

void TdxBarXPPainter::GetFloatingCaptionTextOffset(TCustomdxBarControl* barControl, int& x, TRect& r)
{
    x += 2;
    TdxBar* bar = BarOf(barControl);
    // The title ends where the caption buttons begin, so a long text does not run beneath them.
    if (bar != nullptr && bar->GetCaptionButtons() != nullptr)
        r.Right = bar->GetCaptionButtons()->GetRect().Left;
}

void TdxBarXPPainter::DrawCloseButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    TdxBarControl* toolbar = ToolbarOf(barControl);
    const int state = toolbar != nullptr ? toolbar->GetCloseButtonState() : 0;
    // Close button states 2 and 1 become the theme's pressed (3) and hot (2); other values, and a
    // control that is not a toolbar, draw it as normal.
    Part(totWindow, dc, WP_SMALLCLOSEBUTTON, state == 2 ? 3 : state == 1 ? 2 : 1, r);
}

void TdxBarXPPainter::DrawMDIButton(TCustomdxBarControl* barControl, int kind, const TRect& r, HDC dc, bool hot,
                                    bool pressed)
{
    BarBackground(barControl, dc, barControl != nullptr ? barControl->GetBarBrush() : GetBarBrush(barControl), r);
    // Indexed by kind: 0 minimises, 1 restores, 2 closes. A kind outside that range draws the
    // close button.
    static constexpr int kParts[] = {WP_MDIMINBUTTON, WP_MDIRESTOREBUTTON, WP_MDICLOSEBUTTON};
    TdxBarControl* toolbar = ToolbarOf(barControl);
    // Disabled wins over the mouse. A button that is held while the pointer is elsewhere has
    // pressed without hot and goes back to normal.
    int state = 1;
    if (toolbar != nullptr && !toolbar->IsSystemButtonEnabled(kind))
        state = 4;
    else if (hot && pressed)
        state = 3;
    else if (hot)
        state = 2;
    Part(totWindow, dc, kParts[kind >= 0 && kind <= 2 ? kind : 2], state, r);
}

// --- Menus ------------------------------------------------------------------------------------------

void TdxBarXPPainter::DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    FrameWith(dc, r, Sys(COLOR_BTNSHADOW));
    auto* sub = dynamic_cast<TdxBarSubMenuControl*>(menu);
    // The rest concerns only menus with a detach caption; others are finished with the outline.
    if (sub == nullptr || !sub->HasDetachCaption())
        return;
    TRect band = r;
    InflateRect(band, -1, -1);
    // The band sits just inside the outline and is one pixel taller than the caption. With r.Top
    // at 0 and a caption height of 8 it runs from 1 to 10. Its frame takes the menu's own brush,
    // and the detach bar is drawn after it, in the rectangle the menu supplies.
    band.Bottom = band.Top + sub->GetDetachCaptionHeight() + 1;
    FrameWith(dc, band, sub->GetMenuBrush());
    TRect caption;
    sub->GetDetachCaptionRect(caption);
    DrawSubMenuDetachBar(menu, dc, caption);
}

void TdxBarXPPainter::DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH, const TRect& r)
{
    auto* sub = dynamic_cast<TdxBarSubMenuControl*>(menu);
    // Framed in the menu's background brush, so this ring reads as empty space inside the outline.
    FrameWith(dc, r, sub != nullptr ? sub->GetMenuBrush() : GetSubMenuBrush(menu));
}

// Two pixels match the outline and the inner frame, each one pixel wide.
void TdxBarXPPainter::DeflateSubMenuRect(TCustomdxBarControl*, TRect& r) { InflateRect(r, -2, -2); }

void TdxBarXPPainter::CalcSubMenuSeparatorRect(TCustomdxBarControl* menu, TdxBarItemControl*, TRect& r,
                                               const TRect& itemRect)
{
    // The separator's band lies directly above its item.
    r = itemRect;
    // The item's top becomes the band's bottom, and the band grows upwards from there: an item at
    // 40 with a separator of 6 gives a band from 34 to 40. The item's own rectangle stays as it
    // is.
    r.Bottom = itemRect.Top;
    r.Top = itemRect.Top - (menu != nullptr ? menu->GetSeparatorSize() : GetSubMenuSeparatorSize());
}

void TdxBarXPPainter::DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params,
                                               const TRect& r, TcxCanvas* canvas)
{
    TdxBarItemControl* control = params != nullptr ? params->Control : nullptr;
    // A separator within a run of rarely used items shares their solid background; the one at the
    // boundary of the run does not.
    const bool solid = control != nullptr && control->RarelyUsed && !control->RarelyUsedBoundary;
    // The menu's current brush is preferred; the plain menu brush covers a null menu or one that
    // has no brush at the moment.
    HBRUSH brush = menu != nullptr && menu->GetCurrentBrush() != nullptr ? menu->GetCurrentBrush() : GetSubMenuBrush(menu);
    FillItemBackgroundRect(control, canvas->GetHandle(), solid, brush, r);
    DrawMenuSeparatorLine(canvas, r);
}

void TdxBarXPPainter::DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r)
{
    Part(totToolBar, canvas->GetHandle(), TP_SEPARATORVERT, 1, r);
}

// --- Edits, combos, spins, drop-down windows, push buttons and progress bars ------------------------

int TdxBarXPPainter::GetComboExtra() { return FlatLook().GetComboExtra(); }
// Text flags, window setup and selection are borrowed from the same flat painter. Change them
// together, since they all concern the same edit text.
DWORD TdxBarXPPainter::GetEditTextFlags() { return FlatLook().GetEditTextFlags(); }

void TdxBarXPPainter::PrepareEditWindow(TdxBarItemControl* editControl, HWND wnd)
{
    FlatLook().PrepareEditWindow(editControl, wnd);
}

void TdxBarXPPainter::SelectAllEditText(TdxBarItemControl* editControl, HWND wnd, bool flag)
{
    FlatLook().SelectAllEditText(editControl, wnd, flag);
}

void TdxBarXPPainter::DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    const int state = params->Enabled ? 1 : 4;
    // r is overwritten by the next call with the content area, while the border still needs the
    // outer rectangle. Callers go on with the reduced r.
    const TRect bounds = r;
    GetThemeBackgroundContentRect(GetThemeHandle(totEdit), dc, EP_EDITTEXT, state, bounds, r);
    TdxSavedClip clip = SaveClipRgn(dc);
    // Takes the content area out of the clip, so that only the ring around it is painted and the
    // edit's text area is left alone.
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    const bool menu = params->Orientation == kBarOrientationMenu;
    auto* edit = dynamic_cast<TdxBarEditLikeControlDrawParams*>(params);
    // Feeds the choice below. A selected edit has the themed frame; an unselected one gets plain
    // background if it is enabled outside a menu or is an edit with its own brush. A disabled edit
    // without its own brush therefore keeps its frame even when unselected.
    const bool ownBorder = edit != nullptr && params->Control->HasOwnBrush();
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    // An edit on a toolbar shows no frame until it is hot.
    if (((params->Enabled && !menu) || ownBorder) && !params->Selected)
        FillItemBackgroundRect(params->Control, dc, params->Control->RarelyUsed,
                               bar != nullptr ? bar->GetCurrentBrush() : GetBarBrush(bar), bounds);
    else
        Part(totEdit, dc, EP_EDITTEXT, state, bounds);
    RestoreClipRgn(dc, clip);
}

bool TdxBarXPPainter::IsEditSelected(TdxBarItemControlDrawParams* params)
{
    // A rarely used edit in a menu counts as selected even when the mouse is elsewhere. Outside
    // menus the answer is false.
    return params->Orientation == kBarOrientationMenu && (params->Selected || params->Control->RarelyUsed);
}

void TdxBarXPPainter::DrawComboDropDownButton(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // An open list looks pressed and outranks the hot state; disabled outranks both.
    const int state = !params->Enabled ? 4 : params->DroppedDown ? 3 : params->Selected ? 2 : 1;
    Part(totComboBox, params->Canvas->GetHandle(), CP_DROPDOWNBUTTON, state, r);
}

void TdxBarXPPainter::DrawSpinButtonFrames(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    DrawItemFrameRect(params->Control, params->Canvas->GetHandle(), false,
                      bar != nullptr ? bar->GetCurrentBrush() : GetBarBrush(bar), r);
}

void TdxBarXPPainter::DrawSpinButton(TdxBarItemControlDrawParams* params, const TRect& r, int part)
{
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    FillItemBackgroundRect(params->Control, dc, false, bar != nullptr ? bar->GetCurrentBrush() : GetBarBrush(bar), r);
    // The two spin buttons are drawn by separate calls. Only the one whose number matches the
    // pressed part sinks, while the other stays hot as long as the edit is selected.
    auto* edit = dynamic_cast<TdxBarEditLikeControlDrawParams*>(params);
    int state = 1;
    if (!params->Enabled)
        state = 4;
    else if (edit != nullptr && edit->PressedSpinPart == part)
        state = 3;
    else if (params->Selected)
        state = 2;
    // Spin button 1 is the upper one.
    Part(totSpin, dc, part == 1 ? SPNP_UP : SPNP_DOWN, state, r);
}

void TdxBarXPPainter::DrawDropDownWindowFrame(HDC dc, HWND wnd, bool sizable, int corner, TRect& gripRect,
                                              TRect& closeRect, bool closeHot, bool closeDown)
{
    // Cleared before anything can return, so a window that is not sizable reports empty hit areas
    // instead of stale ones.
    gripRect = {};
    closeRect = {};
    RECT w{};
    GetWindowRect(wnd, &w);
    // The rectangle starts at 0, 0 with the window's full size, so dc must be one whose origin is
    // the window's corner, not that of its client area.
    TRect r{0, 0, w.Right - w.Left, w.Bottom - w.Top};
    FrameWith(dc, r, Sys(COLOR_BTNSHADOW));
    if (!sizable)
        return;
    InflateRect(r, -1, -1);
    const int h = GetDropDownNCHeight();
    // Corners 2 and 3 put the strip at the bottom, 0 and 1 at the top. For a 200 x 150 window with
    // h = 20 and corner 3, the inside is {1, 1, 199, 149}, the strip {1, 130, 199, 149} and the
    // dividing line {1, 129, 199, 130}, 20 pixels together.
    const bool bottom = corner == 2 || corner == 3;
    const TRect strip = bottom ? TRect{r.Left, r.Bottom - (h - 1), r.Right, r.Bottom} : TRect{r.Left, r.Top, r.Right, r.Top + h - 1};
    const TRect line = bottom ? TRect{r.Left, strip.Top - 1, r.Right, strip.Top} : TRect{r.Left, strip.Bottom, r.Right, strip.Bottom + 1};
    FillWith(dc, line, Sys(COLOR_BTNSHADOW));
    FillWith(dc, strip, Sys(COLOR_BTNFACE));
    // Corners 1 and 3 put the grip on the right and the close button on the left; 0 and 2 swap
    // them.
    const bool right = corner == 1 || corner == 3;
    const TSize grip = PartSize(totScrollBar, SBP_SIZEBOX, 1, TS_TRUE);
    const TRect gripBox = right ? TRect{strip.Right - grip.cx, strip.Bottom - grip.cy, strip.Right, strip.Bottom}
                                : TRect{strip.Left, strip.Bottom - grip.cy, strip.Left + grip.cx, strip.Bottom};
    // States 1 and 2 of the size box are its right-aligned and left-aligned pictures.
    Part(totScrollBar, dc, SBP_SIZEBOX, right ? 1 : 2, gripBox);
    // The close button at the strip's other end.
    const TSize close = PartSize(totWindow, WP_SMALLCLOSEBUTTON, 1, TS_TRUE);
    // Centres the button in the strip: 13 pixels in a strip of 19 starting at 130 begin at 130 + 3
    // = 133.
    const int top = strip.Top + (strip.Height() - close.cy) / 2;
    const TRect closeBox = right ? TRect{strip.Left + 2, top, strip.Left + 2 + close.cx, top + close.cy}
                                 : TRect{strip.Right - 2 - close.cx, top, strip.Right - 2, top + close.cy};
    // Pressed needs both flags. A button held with the pointer away from it, or merely pointed at,
    // is shown as hot.
    Part(totWindow, dc, WP_SMALLCLOSEBUTTON, closeHot && closeDown ? 3 : closeHot || closeDown ? 2 : 1, closeBox);
    // Screen rectangles for the hit tests; the grip answers a little beyond its picture.
    gripRect = {w.Left + gripBox.Left - 2, w.Top + std::max(gripBox.Top - 2, strip.Top), w.Left + gripBox.Right + 2,
                w.Top + std::min(gripBox.Bottom + 2, strip.Bottom)};
    // The close button's hit area is exactly its picture. Both rectangles are shifted by the
    // window's corner, since the drawing above used window coordinates.
    closeRect = {w.Left + closeBox.Left, w.Top + closeBox.Top, w.Left + closeBox.Right, w.Top + closeBox.Bottom};
}

void TdxBarXPPainter::DrawPushButton(HDC dc, bool pressed, const AnsiString& text, const TRect& r)
{
    FillWith(dc, r, Sys(COLOR_WINDOW));
    // An unpressed button uses the hot state, because a toolbar button's normal face often shows
    // no edges and would not look like a button.
    Part(totToolBar, dc, TP_BUTTON, pressed ? TS_PRESSED : TS_HOT, r);
    // The text moves by one pixel with the press.
    DrawCenteredText(dc, r, false, text, pressed ? 1 : 0);
}

void TdxBarXPPainter::DrawProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, TColor color)
{
    HDC dc = params->Canvas->GetHandle();
    const bool vertical = params->Orientation == kBarOrientationVertical;
    const int barPart = vertical ? PP_BARVERT : PP_BAR, chunkPart = vertical ? PP_CHUNKVERT : PP_CHUNK;
    HTHEME theme = GetThemeHandle(totProgress);
    // An opaque frame covers r by itself, so the item's background is laid only for a theme that
    // lets it show through.
    if (IsThemeBackgroundPartiallyTransparent(theme, barPart, 0)) {
        TCustomdxBarControl* bar = BarControlOf(params->Control);
        FillItemBackgroundRect(params->Control, dc, false, bar != nullptr ? bar->GetCurrentBrush() : GetBarBrush(bar), r);
    }
    Part(totProgress, dc, barPart, 0, r);
    auto* progress = dynamic_cast<TdxBarProgressControlDrawParams*>(params);
    // An empty range shows the frame alone (and divides by nothing); the position stays inside it.
    if (progress == nullptr || progress->Max <= progress->Min)
        return;
    const int position = std::clamp(progress->Position, progress->Min, progress->Max);
    // At the minimum there is nothing to fill, and returning here avoids drawing a chunk of zero
    // length.
    if (position == progress->Min)
        return;
    TRect c = r;
    // The fill goes inside the frame's content area, so it does not paint over the border.
    GetThemeBackgroundContentRect(theme, dc, barPart, 0, r, c);
    const int range = progress->Max - progress->Min;
    // The filled length is the content's length times the progress made over the range. With 0 to
    // 200, position 50 and 100 pixels this gives 25. MulDiv keeps the product in 64 bits, so large
    // positions do not overflow it, and rounds to the nearest pixel. A vertical bar fills from the
    // top downwards.
    if (vertical)
        c.Bottom = c.Top + MulDiv(c.Height(), position - progress->Min, range);
    else
        c.Right = c.Left + MulDiv(c.Width(), position - progress->Min, range);
    // The theme's chunks carry their own colours, so the colour argument matters only for a smooth
    // bar.
    if (!progress->Smooth) {
        Part(totProgress, dc, chunkPart, 0, c);
        return;
    }
    // This brush is created for the one fill and has to be deleted after it, unlike the system
    // brushes used elsewhere.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FillWith(dc, c, brush);
    DeleteObject(brush);
}
