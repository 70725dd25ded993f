// The painter's menu metrics and the edit, combo, spin, progress, static and separator metrics and
// colours. Where the drawing needs the menu window, the base does nothing until it exists; the
// drawing of edits, combos, spins and progress bars is in bar_painter_edits.cpp.
#include "controls/bars/bar_painter.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/edit_control.h"
#include "platform/user/window_api.h"

// --- Menus ----------------------------------------------------------------------------------------

int TdxBarPainter::GetScrollButtonHeight(TCustomdxBarControl* menu)
{
    return menu->FTextHeight;
}

// Integer division sets the arrow from the text height: a height of 13 gives a size of 3 and a
// rest of 1. Heights below 6 give a size of zero or less.
void TdxBarPainter::CalcScrollArrowSize(int textHeight, int& size, int& rest)
{
    size = textHeight / 3 - 1;
    rest = textHeight % 3;
}

// DrawEdge takes a writable rectangle, so it works on a copy. The raised inner edge is one pixel
// thick, and the background is filled one pixel further in so that it does not paint over that
// edge.
void TdxBarPainter::DrawExpandButtonFrame(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    TRect edge = r;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    DrawBarBackgroundRect(menu, dc, GetSubMenuBrush(menu), inner);
}

bool TdxBarPainter::GetSubMenuBorderExtra()
{
    return false;
}

// Empty bodies like this one leave the caller's argument as it was, so the caller must have set it
// before the call.
void TdxBarPainter::AdjustListItemTextRect(TRect&) {}

bool TdxBarPainter::SubMenuBackgroundHasGlyphColumn()
{
    return false;
}

bool TdxBarPainter::ReservesRecentItemsLine()
{
    return false;
}

int TdxBarPainter::GetSubMenuTextIndent(TdxBarItemControlDrawParams* params)
{
    // The edit caption indent asks without parameters (a captioned edit in a menu).
    TCustomdxBarControl* bar =
        params != nullptr && params->Control != nullptr ? params->Control->GetBarControl() : nullptr;
    // The result is the glyph column's width plus 3 pixels: a column of 20 puts the text at 23.
    // Without parameters, a control or a bar only the 3 remains.
    return (bar != nullptr ? bar->FEmptyWidth : 0) + 3;
}

int TdxBarPainter::GetSubMenuItemSpacing()
{
    return 2;
}

int TdxBarPainter::GetSubMenuSeparatorSize()
{
    return 10;
}

int TdxBarPainter::GetSubMenuOuterBorder()
{
    return 1;
}

int TdxBarPainter::GetSubMenuBorderSize()
{
    return 2;
}

// The defaults add up to 1 + 2 = 3, the same 3 by which DeflateSubMenuRect shrinks the menu. That
// method has its own constant, so a painter that changes a border size must keep the two in step.
int TdxBarPainter::GetSubMenuTotalBorder()
{
    return GetSubMenuOuterBorder() + GetSubMenuBorderSize();
}

void TdxBarPainter::CalcSubMenuGlyphSize(TcxCanvas* canvas, int textHeight, int& markHeight, int& glyphSize)
{
    // The division comes first, so the glyph grows in steps of 3 pixels: text heights 12 to 15 all
    // give 10, and 16 gives 13.
    glyphSize = textHeight / 4 * 3 + 1;
    markHeight = canvas->GetTextHeight("0") + 1;
    // The check mark's size must be even. A mark height of 17 gives a check size of 5, which is
    // odd, so the height becomes 2 * 5 + 4 = 14, and GetCheckSize(14) is 4. With the base formula
    // an odd size c always ends as c - 1.
    if (GetCheckSize(markHeight) % 2 != 0)
        markHeight = 2 * GetCheckSize(markHeight) + 4;
}

// The result holds four margin widths in the fields of a rectangle, not a position.
void TdxBarPainter::GetSubMenuBorderRect(TCustomdxBarControl*, TRect& r)
{
    const int size = GetSubMenuBorderSize();
    r = {size, size, size, size};
}

int TdxBarPainter::GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu)
{
    return menu->FEmptyWidth;
}

int TdxBarPainter::GetSubMenuItemHeight(TCustomdxBarControl* menu)
{
    return menu->FEmptyWidth;
}

// The hook adjusts a local copy, so the menu's FEmptyWidth stays as it is. GetSubMenuItemHeight
// returns the same field without the adjustment, and GetSubMenuGlyphColumnWidth uses it as the
// column width.
int TdxBarPainter::CalcSubMenuItemHeight(TCustomdxBarControl* menu)
{
    int height = menu->FEmptyWidth;
    AdjustSubMenuItemHeight(height);
    return height;
}

int TdxBarPainter::GetSubMenuItemTextPadding()
{
    return 0;
}

int TdxBarPainter::GetSubMenuItemFramePadding()
{
    return 0;
}

// Takes 6 pixels off the height and halves the rest, rounding down: both 14 and 15 give 4.
int TdxBarPainter::GetCheckSize(int h)
{
    return (h - 6) / 2;
}

int TdxBarPainter::GetSubMenuHeaderExtra()
{
    return 1;
}

int TdxBarPainter::GetMinItemHeight()
{
    return 19;
}

void TdxBarPainter::AdjustSubMenuItemHeight(int&) {}
void TdxBarPainter::AdjustSubMenuItemWidth(int&) {}

int TdxBarPainter::GetDropDownMenuOffset()
{
    return 0;
}

int TdxBarPainter::SubMenuBeginGroupIndent()
{
    return 0;
}

// Only items in a menu get extra height, one pixel more than the menu's text height. A control
// without a bar gets none.
int TdxBarPainter::GetMenuItemExtraHeight(TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = control->GetBarControl();
    return bar != nullptr && bar->GetPaintType() == kBarOrientationMenu ? bar->FTextHeight + 1 : 0;
}

// Turns the item's rectangle into the separator strip directly above it, keeping the left and
// right sides. With an item top of 50 and a separator size of 10 the strip runs from 40 to 50.
void TdxBarPainter::CalcSubMenuSeparatorRect(TCustomdxBarControl* menu, TdxBarItemControl* item, TRect& r,
                                             const TRect& itemRect)
{
    r = itemRect;
    // At the boundary of the rarely used items the strip moves up one pixel, to 39 to 49 in the
    // same case, which leaves the pixel row just above the item outside it.
    if (item != nullptr && item->RarelyUsed && item->RarelyUsedBoundary)
        --r.Top;
    // Bottom has to take the old Top before Top moves up, or the strip would have no height.
    r.Bottom = r.Top;
    r.Top -= menu->GetSeparatorSize();
}

void TdxBarPainter::DeflateSubMenuRect(TCustomdxBarControl*, TRect& r)
{
    InflateRect(r, -3, -3);
}

void TdxBarPainter::DrawSubMenuScrollArea(TCustomdxBarControl*, bool) {}

// The bitmap comes from the manager's backgrounds. Without a manager a null bitmap is passed,
// together with the colour and brush.
void TdxBarPainter::DrawSubMenuBackground(TCustomdxBarControl* menu, HDC dc, TColor color, HBRUSH brush, const TRect& r)
{
    TdxBarManager* manager = menu->GetBarManager();
    FillBackgroundRect(dc, r, r, manager != nullptr ? manager->GetBackgrounds()->GetSubMenu() : nullptr,
                       color, brush);
}

void TdxBarPainter::DrawSubMenuRecentItemsMark(TCustomdxBarControl*, TdxBarItemControl*, const TRect&, HDC) {}

// Only the top side is etched, so the line lies along the top of r whatever the height of r.
void TdxBarPainter::DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r)
{
    TRect edge = r;
    DrawEdge(canvas->GetHandle(), &edge, EDGE_ETCHED, BF_TOP);
}

// The caller's brush is kept unless a derived painter replaces it.
void TdxBarPainter::GetSubMenuFrameBrush(TCustomdxBarControl*, HBRUSH&) {}

int TdxBarPainter::GetSubMenuTextHeight(TcxCanvas* canvas)
{
    return GetTextHeight(canvas);
}

// A system brush belongs to the system, so callers must not treat it as theirs to delete.
HBRUSH TdxBarPainter::GetSubMenuBrush(TCustomdxBarControl*)
{
    return GetSysColorBrush(COLOR_BTNFACE);
}

void TdxBarPainter::DrawApplicationMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    DrawSubMenuOutline(menu, dc, r);
}

void TdxBarPainter::DrawApplicationMenuBackground(TCustomdxBarControl*, TcxCanvas*, const TRect&, HBRUSH) {}

void TdxBarPainter::GetApplicationMenuMargins(TRect& r)
{
    r = {};
}

// Unlike DrawSubMenuBackground, this takes the bitmap from the control itself and not from the
// manager.
void TdxBarPainter::DrawExtraMenuBackground(TCustomdxBarControl* control, TcxCanvas* canvas, TColor color, HBRUSH brush,
                                            const TRect& r)
{
    FillBackgroundRect(canvas->GetHandle(), r, r, control->GetBackgroundBitmap(), color, brush);
}

void TdxBarPainter::DrawExtraMenuSeparator(TCustomdxBarControl* control, TcxCanvas* canvas, bool horizontal, HBRUSH brush,
                                           const TRect& r)
{
    DrawBarSeparator(control, canvas->GetHandle(), horizontal, brush, r);
}


// --- Edits, combos, spins, progress ---------------------------------------------------------------

TdxBarManagerStyle TdxBarPainter::GetEditorPaintStyle(TdxBarManager* manager)
{
    return manager != nullptr ? manager->GetPaintStyle() : bmsStandard;
}

TColor TdxBarPainter::GetEditBackColorFocused()
{
    return clWindow;
}

// Reads the colour back from the bar's brush, so an edit can blend with its bar. The control and
// its bar must exist. If GetObject cannot describe the brush, the button face colour is used.
TColor TdxBarPainter::GetEditBackColor(TdxBarItemControlDrawParams* params)
{
    LOGBRUSH lb{};
    HBRUSH brush = params->Control->GetBarControl()->GetBarBrush();
    if (GetObject(brush, sizeof(lb), &lb) != 0)
        return TColor(lb.lbColor);
    return clBtnFace;
}

namespace
{
// A control that is not an edit gets default-constructed style values instead of a failed cast.
TdxBarItemStyleValues BarEditStyleValues(TdxBarItemControl* control)
{
    auto* edit = dynamic_cast<TdxBarCustomEditControl*>(control);
    return edit != nullptr ? edit->GetStyleEditValues() : TdxBarItemStyleValues{};
}
} // namespace

// A disabled edit takes the bar's colour and ignores its style. An enabled one takes the style's
// colour, and clDefault there means that the painter's own edit colour applies.
TColor TdxBarPainter::GetEditBackgroundColor(TdxBarItemControlDrawParams* params)
{
    if (!params->Enabled)
        return GetEditBackColor(params);
    const TColor styled = BarEditStyleValues(params->Control).Color;
    return styled != clDefault ? styled : GetEditBackColorFocused();
}

TColor TdxBarPainter::GetEditTextColor()
{
    return clWindowText;
}

TColor TdxBarPainter::GetEditDisabledTextColor()
{
    return clGrayText;
}

// Follows the same order as the background: disabled first, then the style's colour, then the
// painter's default.
TColor TdxBarPainter::GetEditFontColor(TdxBarItemControl* editControl)
{
    if (!editControl->GetEnabled())
        return GetEditDisabledTextColor();
    const TColor styled = BarEditStyleValues(editControl).TextColor;
    return styled != clDefault ? styled : GetEditTextColor();
}

// The text colour asks the control whether it is enabled, while the background reads Enabled from
// the draw parameters. The two must agree, or the edit gets the text of one state on the
// background of the other.
void TdxBarPainter::GetEditColors(TdxBarItemControl* editControl, TColor& text, TColor& back)
{
    text = GetEditFontColor(editControl);
    back = GetEditBackgroundColor(editControl->GetDrawParams());
}

void TdxBarPainter::DrawEditorButtonBackground(TdxBarItemControlDrawParams*, int, HBRUSH, const TRect&) {}
void TdxBarPainter::DrawEditorButtonContent(TdxBarItemControlDrawParams*, int, const TRect&) {}

bool TdxBarPainter::EditHasBorder()
{
    return true;
}

bool TdxBarPainter::ReducesWrappedEditHeight()
{
    return false;
}

bool TdxBarPainter::IsEditFocused(TdxBarItemControlDrawParams* params)
{
    return params->Selected;
}

bool TdxBarPainter::PaintsEditorButtonContent()
{
    return false;
}

bool TdxBarPainter::PaintsEditorButtonBackground(int)
{
    return false;
}

void TdxBarPainter::GetEditBorderRect(TRect& r)
{
    r = {2, 2, 2, 2};
}

void TdxBarPainter::DrawEditCaption(TdxBarItemControlDrawParams*, const TRect&) {}

// On a toolbar this is never true. In a menu a rarely used edit counts as hot even when it is not
// selected.
bool TdxBarPainter::IsEditHot(TdxBarItemControlDrawParams* params)
{
    return params->Orientation == kBarOrientationMenu && (params->Selected || params->Control->RarelyUsed);
}

// Params->Selected plays no part here: in the base look only a rarely used edit in a menu answers
// true.
bool TdxBarPainter::IsEditSelected(TdxBarItemControlDrawParams* params)
{
    return params->Orientation == kBarOrientationMenu && params->Control->RarelyUsed;
}

DWORD TdxBarPainter::GetEditTextFlags()
{
    return ES_AUTOHSCROLL;
}

bool TdxBarPainter::IsEditCaptionPainted()
{
    return false;
}

// Part 1 is the caption and part 0 the glyph. The result holds margins, and any other part gets
// zeros, as does the glyph on a bar when there is no control.
void TdxBarPainter::GetEditPartMargins(TdxBarItemControlDrawParams* params, int part, TRect& r)
{
    r = {};
    if (part == 1) {
        r = {GetEditCaptionOffset(params), 0, GetEditCaptionSpacing(), 0};
    } else if (part == 0 && params->Orientation == kBarOrientationMenu) {
        GetEditMargins(r);
    } else if (part == 0 && params->Control != nullptr) {
        // On a bar the glyph is centred in a button-wide column.
        TRect item;
        GetItemMargins(item);
        const int glyph = params->Control->GetGlyphSize(params->IconSize).cx;
        // A 16-pixel glyph in a button 23 wide gets (23 - 16) / 2 = 3 pixels on its left. The
        // item's left margin follows it on the right.
        r = {(params->ButtonSize.cx - glyph) / 2, 0, item.Left, 0};
    }
}

// Without a glyph the caption starts at the edit indent. Beside a glyph it is indented only in a
// menu, since on a bar the glyph's own right margin already separates them.
int TdxBarPainter::GetEditCaptionOffset(TdxBarItemControlDrawParams* params)
{
    if ((params->PaintParts & kPaintPartGlyph) == 0)
        return GetEditIndent();
    return params->Orientation == kBarOrientationMenu ? GetEditCaptionIndent() : 0;
}

int TdxBarPainter::GetEditCaptionIndent()
{
    return 2;
}

int TdxBarPainter::GetEditIndent()
{
    return 2;
}

int TdxBarPainter::GetEditCaptionSpacing()
{
    return 4;
}

void TdxBarPainter::GetEditMargins(TRect& r)
{
    r = {4, 0, 0, 0};
}

HBRUSH TdxBarPainter::GetEditBrush(TdxBarItemControl* control)
{
    return control->GetBarControl()->GetBarBrush();
}

bool TdxBarPainter::IsEditCaptionSelected()
{
    return false;
}

void TdxBarPainter::PrepareEditWindow(TdxBarItemControl*, HWND) {}

// The range 0 to -1 selects the whole text. The flag is ignored here.
void TdxBarPainter::SelectAllEditText(TdxBarItemControl*, HWND wnd, bool)
{
    SendMessage(wnd, EM_SETSEL, 0, -1);
}

bool TdxBarPainter::IsFlatMenuEdit()
{
    return false;
}

void TdxBarPainter::AdjustColorComboRect(TRect&) {}

void TdxBarPainter::GetSpinButtonMargins(TdxBarItemControlDrawParams*, TRect& r)
{
    r = {1, 2, 1, 2};
}

// The spin part is the fourth entry, so the list's size is checked before it is read. A part of
// zero width counts as absent.
bool TdxBarPainter::HasSpinPart(TdxBarItemControlDrawParams* params)
{
    const auto& parts = params->Control->GetParts();
    return parts.size() > 3 && parts[3].Width() > 0;
}

int TdxBarPainter::GetDropDownNCHeight()
{
    return 2;
}

bool TdxBarPainter::IsFlatLook()
{
    return false;
}

TColor TdxBarPainter::GetSpinButtonColor()
{
    return clBtnFace;
}

// The width 2a - 1 is always odd, so the arrow can end in a single centre pixel: a height of 18
// gives a = 3 and an arrow of 5 by 3. Heights below 8 give no usable arrow, as a is then zero or
// less.
void TdxBarPainter::GetSpinArrowSize(int h, TSize& size)
{
    const int a = ((h / 2) - 2) / 2;
    size = {2 * a - 1, a};
}

void TdxBarPainter::GetSpinButtonBorders(TRect& r)
{
    r = {1, 0, 1, 0};
}

TColor TdxBarPainter::GetProgressBarColor()
{
    return clHighlight;
}

int TdxBarPainter::GetProgressBarMinHeight()
{
    return 12;
}

void TdxBarPainter::FillProgressRect(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush)
{
    TRect rect = r;
    FillRect(params->Canvas->GetHandle(), &rect, brush);
}

void TdxBarPainter::FillProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush)
{
    FillProgressRect(params, r, brush);
}

int TdxBarPainter::GetProgressExtra(TdxBarItemControlDrawParams*)
{
    return 0;
}

int TdxBarPainter::GetInPlaceSubItemExtra()
{
    return 0;
}

HBRUSH TdxBarPainter::GetInPlaceSubItemBrush()
{
    return GetSysColorBrush(COLOR_BTNSHADOW);
}

void TdxBarPainter::DrawEditButtonFace(TdxBarItemControl*, HDC, bool, bool, bool, const TRect&) {}

int TdxBarPainter::GetEllipsisDotsOffset(int a)
{
    return a;
}

void TdxBarPainter::DrawDisabledEllipsisDot(TdxBarItemControl*, HDC dc, const TRect& r)
{
    TRect rect = r;
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
}

// These are margins, not a position. GetEditBorderRect sets all four, so Left must be replaced
// after that call.
void TdxBarPainter::GetComboButtonRect(TRect& r)
{
    GetEditBorderRect(r);
    r.Left = GetDropDownButtonWidthExtra();
}

void TdxBarPainter::DrawComboButtonFace(TdxBarItemControl*, HDC, int, HBRUSH, bool, bool, const TRect&) {}

void TdxBarPainter::GetComboButtonColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& color)
{
    GetItemColors(params, brush, color);
}

int TdxBarPainter::GetComboExtra()
{
    return 0;
}

// Draws two nested one-pixel frames, the outer in the button shadow colour and the inner in the
// given colour.
void TdxBarPainter::DrawEditFrame(HDC dc, TColor color, const TRect& r)
{
    TRect outer = r;
    FrameRect(dc, &outer, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(outer, -1, -1);
    // A TColor may stand for a system colour, so it is turned into a plain RGB value first. This
    // brush is created here and must be deleted here, unlike the system brush of the outer frame.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FrameRect(dc, &outer, brush);
    DeleteObject(brush);
}

int TdxBarPainter::GetGlyphScale(TCustomdxBarControl*, int charWidth)
{
    return 2 * charWidth - 1;
}

// Adds the edit's borders and the button's borders to the text height: with the base edit border a
// text of 13 needs 13 + 2 + 2 = 17, plus the button's part. Derived painters change the result
// through those two methods.
int TdxBarPainter::CalcEditControlHeight(TCustomdxBarControl*, int textHeight)
{
    TRect border, buttons;
    // Has no initial value, so each GetButtonBorders override must set it.
    int extra;
    GetEditBorderRect(border);
    GetButtonBorders(buttons, extra);
    return textHeight + border.Top + border.Bottom + buttons.Top + buttons.Bottom + extra;
}

// --- Static and separator controls --------------------------------------------------------------------

bool TdxBarPainter::HasStaticBackgroundColor(TdxBarItemControlDrawParams* params)
{
    return params->Control->HasOwnBrush();
}

void TdxBarPainter::GetStaticCaptionMargins(TRect& r)
{
    r = {6, 0, 0, 0};
}

int TdxBarPainter::GetSeparatorLineSize()
{
    return 2;
}

// Paints in layers: background, then glyph, then caption, the last two only if PaintParts asks for
// them. The background must come first or it would cover the others.
void TdxBarPainter::DrawStaticControl(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    TdxBarItemControl* control = params->Control;
    FillItemBackgroundRect(control, dc, HasStaticBackgroundColor(params), control->GetBackgroundBrush(), r);
    TdxBarButtonStates states;
    states.Enabled = params->Enabled;
    states.Orientation = params->Orientation;
    if ((params->PaintParts & kPaintPartGlyph) != 0)
        DrawItemGlyphAndText(control, dc, states, r);
    if ((params->PaintParts & kPaintPartCaption) != 0) {
        TRect text = r;
        TRect margins;
        control->GetCaptionOffsets(margins);
        text.Left += margins.Left;
        text.Right -= margins.Right;
        // A caption aligned to the right or centre keeps its start and loses 2 pixels at its end.
        unsigned align = DT_LEFT;
        // Alignment 0 is left, 1 is right and any other value is centre. Parameters of another
        // type fail the cast and keep the left alignment. Taking 2 pixels off the right side moves
        // right-aligned text by 2 and centred text by 1.
        if (auto* st = dynamic_cast<TdxBarStaticLikeControlDrawParams*>(params); st != nullptr && st->Alignment != 0) {
            align = st->Alignment == 1 ? DT_RIGHT : DT_CENTER;
            text.Right -= 2;
        }
        DrawItemText(control, dc, DT_SINGLELINE, false, true, params->Orientation == kBarOrientationVertical, false,
                     params->Enabled, align, text, params->Caption);
    }
}

// DrawStaticControl paints the caption as well as the background, so a captioned separator has its
// text once this returns.
void TdxBarPainter::DrawSeparatorBackground(TdxBarItemControlDrawParams* params, const TRect& r)
{
    DrawStaticControl(params, r);
}

// A captioned separator is a static item with etched lines above and below. One without a caption
// is only a line, drawn by the menu or the bar routine.
void TdxBarPainter::DrawSeparatorControl(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    auto* separator = dynamic_cast<TdxBarSeparatorControlDrawParams*>(params);
    if ((params->PaintParts & kPaintPartCaption) != 0) {
        DrawSeparatorBackground(params, r);
        const int line = GetSeparatorLineSize();
        // The first separator has no line above it. Parameters of another type count as not first,
        // so they get the line.
        if (separator == nullptr || !separator->IsFirst) {
            TRect top{r.Left, r.Top, r.Right, r.Top + line};
            DrawEdge(dc, &top, EDGE_ETCHED, BF_TOP);
        }
        // The lower line is also a top edge, drawn in a strip at the bottom: for r from 0 to 20
        // and a line size of 2 the strip is 18 to 20, so the etching stays inside r.
        TRect bottom{r.Left, r.Bottom - line, r.Right, r.Bottom};
        DrawEdge(dc, &bottom, EDGE_ETCHED, BF_TOP);
        return;
    }
    TCustomdxBarControl* bar = params->Control->GetBarControl();
    // A vertical bar stacks its items, so its separator is drawn horizontally.
    if (params->Orientation == kBarOrientationMenu)
        DrawSubMenuSeparatorItem(bar, params, r, params->Canvas);
    else
        DrawBarSeparator(bar, dc, params->Orientation == kBarOrientationVertical, bar->GetBarBrush(), r);
}
