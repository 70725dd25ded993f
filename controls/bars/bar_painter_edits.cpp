// The painter's layout and drawing of the controls that are not plain buttons: edit boxes with
// their caption and glyph parts, combo buttons, ellipsis and spin buttons, the drop-down frame,
// push buttons, progress bars, static borders and the in-place sub-item header.
#include "controls/bars/bar_painter.h"

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/dropdown_frame.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/numbers.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
// Gives null when params is not an edit-like parameter block, so the callers test the result and
// fall back to "no options", "not pressed" or an arrow size of 0.
TdxBarEditLikeControlDrawParams* EditParams(TdxBarItemControlDrawParams* params)
{
    return dynamic_cast<TdxBarEditLikeControlDrawParams*>(params);
}

// The second rectangle is not a place but four side widths. With {0, 0, 100, 20} and widths {2, 1,
// 3, 1} the result is {2, 1, 97, 19}. Nothing stops the sides from crossing when the widths exceed
// the size.
void Deflate(TRect& r, const TRect& by)
{
    r.Left += by.Left;
    r.Top += by.Top;
    r.Right -= by.Right;
    r.Bottom -= by.Bottom;
}

void FillWithColor(HDC dc, const TRect& r, TColor color)
{
    // The color may be a system color constant, which GDI does not understand, hence the
    // conversion. The brush belongs to this function and must be deleted after the fill.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    TRect rect = r;
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FillWithSysColor(HDC dc, const TRect& r, int index)
{
    TRect rect = r;
    // This brush belongs to the system, so unlike the one in FillWithColor it is not deleted.
    FillRect(dc, &rect, GetSysColorBrush(index));
}

// The combo button takes the bar's combo button width at the right end of part 3; the edit box
// stops a little before it.
void SplitComboButton(TdxBarPainter* painter, TdxBarItemControlDrawParams* params, TRect* parts)
{
    // Without a bar the width is 0: the button collapses to nothing at its right end and the box
    // runs almost up to that end.
    TCustomdxBarControl* bar = params->Control != nullptr ? params->Control->GetBarControl() : nullptr;
    const int width = bar != nullptr ? bar->FComboButtonWidth : 0;
    // The right end stays and the left edge moves, but never beyond where it already was. A part
    // from 100 to 180 with a button width of 15 ends up as 165 to 180; with a width of 100 it
    // stays 100 to 180.
    parts[kEditPartButton].Left = std::max(parts[kEditPartButton].Right - width, parts[kEditPartButton].Left);
    // Must follow the line above, since it reads the left edge just set. Only the right side of
    // the box is written, so its other sides have to be in place before the call.
    parts[kEditPartBox].Right = parts[kEditPartButton].Left - painter->GetDropDownButtonWidthExtra();
}

// A spin arrow of width 2A - 1 and height A whose base row is at p.Y (pointing up: the base is
// the lowest row; pointing down: the top row).
void DrawSpinArrow(HDC dc, const TPoint& p, int a, bool up, TColor color)
{
    // A size of 0 is what the spin code passes when the parameters are not edit-like, and then no
    // arrow is drawn.
    if (a <= 0)
        return;
    // For A = 4 and a base starting at (10, 20) the arrow pointing up has corners (10, 20), (16,
    // 20) and (13, 17): 7 pixels wide and 4 rows high, with the tip centered.
    const int tipY = up ? p.Y - (a - 1) : p.Y + (a - 1);
    FillBarTriangle(dc, p, {p.X + 2 * a - 2, p.Y}, {p.X + a - 1, tipY}, color);
}
} // namespace

// --- Edit layout ------------------------------------------------------------------------------------

void GetEditContentRect(TdxBarPainter* painter, const TRect& r, TRect& content)
{
    TRect border;
    painter->GetEditBorderRect(border);
    content = r;
    Deflate(content, border);
}

void CalcEditContentHeight(TdxBarPainter* painter, TRect& offsets, int& height)
{
    int extra = 0;
    TRect borders;
    painter->GetButtonBorders(borders, extra);
    const TPoint buttonOffsets = painter->GetButtonOffsets();
    // The rectangle carries four separate amounts. The two fields of the button offsets land in
    // Top and Bottom, so X works as a top offset and Y as a bottom offset, and the height below
    // loses both.
    offsets = {borders.Left, buttonOffsets.X, borders.Right, buttonOffsets.Y};
    height = borders.Top + borders.Bottom + extra - buttonOffsets.X - buttonOffsets.Y;
}

// Works in place: the rectangles in parts must already hold the row's bounds, because only left
// and right edges of glyph and caption are changed here. Those two are laid side by side from the
// glyph's left edge, while the box is computed on its own. The combo, ellipsis and spin layouts
// below then cut the right side of that box.
void TdxBarPainter::CalcEditParts(TdxBarItemControlDrawParams* params, TRect* parts)
{
    TdxBarItemControl* control = params->Control;
    TdxBarEditLikeControlDrawParams* edit = EditParams(params);
    TRect border;
    GetEditBorderRect(border);
    // With EditOptions set the glyph starts inside the left border; in a menu it keeps the left
    // edge it came with.
    if (edit != nullptr && edit->EditOptions && params->Orientation != kBarOrientationMenu)
        parts[kEditPartGlyph].Left += border.Left;
    parts[kEditPartGlyph].Right = parts[kEditPartGlyph].Left + control->GetGlyphAreaWidth();
    parts[kEditPartCaption].Left = parts[kEditPartGlyph].Right;
    parts[kEditPartCaption].Right = parts[kEditPartCaption].Left + control->GetCaptionAreaWidth();
    // The incoming box is only a starting value that an edit control may change through
    // GetEditRect. The border comes off last, so the stored part is the area inside the frame.
    TRect box = parts[kEditPartBox];
    if (auto* editControl = dynamic_cast<TdxBarCustomEditControl*>(control))
        editControl->GetEditRect(box);
    Deflate(box, border);
    parts[kEditPartBox] = box;
}

void TdxBarPainter::CalcComboParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r)
{
    TRect margins;
    GetComboButtonRect(margins);
    // Part 3 first receives the whole of r less the margins; the split then narrows it to the
    // button and moves the right side of the box to fit.
    parts[kEditPartButton] = r;
    Deflate(parts[kEditPartButton], margins);
    SplitComboButton(this, params, parts);
}

// Lays out from right to left: the ellipsis button takes the end of r, the combo button stops
// before it, and the box stops before the combo button. Only the right edge of the combo part is
// set here, so its left, top and bottom must be valid on entry.
void TdxBarPainter::CalcEllipsisEditParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r)
{
    CalcEllipsisButtonRect(params, r, parts[kEditPartExtra]);
    parts[kEditPartButton].Right = parts[kEditPartExtra].Left;
    if (HasSpinPart(params)) {
        TRect spin;
        GetSpinButtonMargins(params, spin);
        parts[kEditPartButton].Right -= spin.Left;
    }
    TRect margins;
    GetComboButtonRect(margins);
    parts[kEditPartButton].Right -= margins.Right;
    // Has to come last, because the split measures the button width back from the right edge that
    // the steps above keep moving.
    SplitComboButton(this, params, parts);
}

void TdxBarPainter::CalcEllipsisButtonRect(TdxBarItemControlDrawParams* params, const TRect& r, TRect& button)
{
    button = r;
    // The button grows in steps of 7 pixels with the height; it never takes half the edit.
    button.Left = r.Right - ((r.Height() - 4) / 7 * 7 + 4);
    auto* edit = params != nullptr ? dynamic_cast<TdxBarCustomEditControl*>(params->Control) : nullptr;
    // The test uses the width before the margins come off. A button that is refused becomes an
    // empty rectangle at the right end of r, which lets CalcEllipsisEditParts use its left edge
    // without a special case and makes DrawEllipsisButton return at once. As for the steps,
    // heights 18 to 24 all give a width of 18, and height 25 gives 25.
    if (button.Width() >= r.Width() / 2 || (edit != nullptr && !edit->HasEllipsisButton())) {
        button.Left = button.Right;
        return;
    }
    TRect margins;
    GetSpinButtonMargins(params, margins);
    Deflate(button, margins);
}

void TdxBarPainter::CalcSpinParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r)
{
    (void)params;
    // The combo button's slot holds the upper spin button and the extra slot the lower one. Both
    // have the same left edge, so the box can be cut against either of them.
    CalcSpinButtonRect(r, 1, parts[kEditPartButton]);
    CalcSpinButtonRect(r, 2, parts[kEditPartExtra]);
    TRect border, spin;
    GetEditBorderRect(border);
    GetSpinButtonBorders(spin);
    parts[kEditPartBox].Right = parts[kEditPartButton].Left - border.Right - spin.Left;
}

void TdxBarPainter::CalcSpinButtonRect(const TRect& r, int part, TRect& button)
{
    TSize arrow;
    GetSpinArrowSize(r.Height(), arrow);
    // An arrow size of 5 by 3, for example, gives 5 + 6 + 4 = 15 pixels, from which the left and
    // right borders are taken below.
    const int width = arrow.cx + 2 * arrow.cy + 4;
    button = r;
    // A spin button that would fill half of the edit or more is dropped by giving it no width;
    // DrawSpinButton skips such a rectangle.
    if (width >= r.Width() / 2) {
        button.Left = button.Right;
    } else {
        button.Left = r.Right - width;
        TRect borders;
        GetSpinButtonBorders(borders);
        button.Left += borders.Left;
        button.Right -= borders.Right;
    }
    // Both halves use the same middle, so they meet without gap or overlap. For top 0 and bottom
    // 21 the middle is 10: the upper button is 10 pixels high and the lower one 11.
    const int middle = (r.Top + r.Bottom) / 2;
    if (part == 1)
        button.Bottom = middle;
    else
        button.Top = middle;
}

// Finds the left end of the arrow's base row, the point DrawSpinArrow starts from. In a button
// from 0 to 10 with h = 3, Y is 3. The down arrow has its base there and its tip at 5; the up
// arrow gets its base at 5 and its tip at 3, so both cover the same rows.
void TdxBarPainter::CalcSpinButtonPos(TdxBarItemControlDrawParams* params, const TRect& r, TPoint& p, int part)
{
    TdxBarEditLikeControlDrawParams* edit = EditParams(params);
    const int h = edit != nullptr ? edit->SpinArrowSize.cy : 0;
    p.X = r.Left + h;
    p.Y = (r.Top + r.Bottom - h) / 2;
    if (part == 1)
        p.Y += h - 1;
}

void TdxBarPainter::AdjustSpinEditRect(TdxBarItemControlDrawParams* params, TRect& r)
{
    const std::vector<TRect>& parts = params->Control->GetParts();
    // A control whose layout has no button part keeps its rectangle unchanged.
    if (parts.size() <= std::size_t(kEditPartButton))
        return;
    TRect borders;
    GetSpinButtonBorders(borders);
    r.Right = parts[kEditPartButton].Left - borders.Left;
}

// --- Edit drawing -----------------------------------------------------------------------------------

void TdxBarPainter::DrawEditLikeControl(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TdxBarItemControl* control = params->Control;
    // Runs before the parts so that the glyph, caption and box are painted over it.
    if (params->Orientation == kBarOrientationMenu && params->Selected)
        DrawEditCaption(params, r);
    const std::vector<TRect>& parts = control->GetParts();
    // Glyph and caption are painted only if the layout reaches the caption part; the box below is
    // drawn in either case.
    if (parts.size() > std::size_t(kEditPartCaption)) {
        if ((params->PaintParts & kPaintPartGlyph) != 0)
            DrawEditCaptionArea(params, parts[kEditPartGlyph]);
        else if (params->Orientation == kBarOrientationMenu)
            // No glyph: the menu's glyph column goes on behind the row, as it does behind a
            // button without one (left unpainted it showed the window's bare background).
            FillItemBackgroundRect(control, params->Canvas->GetHandle(), false, control->GetItemBackgroundBrush(),
                                   parts[kEditPartGlyph]);
        if ((params->PaintParts & kPaintPartCaption) != 0)
            DrawEditCaptionPart(params, parts[kEditPartCaption]);
    }
    // The control draws the box itself: frame, value text or editor, buttons.
    if (auto* edit = dynamic_cast<TdxBarCustomEditControl*>(control)) {
        edit->DrawEditFrame();
        edit->DrawEdit();
    }
}

// Draws two nested one-pixel frames and shrinks r past both, so the caller gets the inside back:
// {0, 0, 100, 22} becomes {2, 2, 98, 20}. The bar brush is borrowed from the bar and must not be
// deleted here.
void TdxBarPainter::DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r)
{
    TdxBarItemControl* control = params->Control;
    HDC dc = params->Canvas->GetHandle();
    HBRUSH barBrush = control->GetBarControl()->GetBarBrush();
    TdxBarEditLikeControlDrawParams* edit = EditParams(params);
    const bool options = edit != nullptr && edit->EditOptions;
    const bool selected = params->Selected;
    if (selected) {
        TRect edge = r;
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    } else {
        DrawItemFrameRect(control, dc, control->RarelyUsed, barBrush, r);
    }
    InflateRect(r, -1, -1);
    // The highlight color is used only for a disabled edit without EditOptions.
    HBRUSH inner = params->Enabled || options ? barBrush : GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    // With EditOptions set, selection and the disabled state do not affect this flag; only
    // RarelyUsed still does.
    const bool solid = control->RarelyUsed || ((selected || !params->Enabled) && !options);
    DrawItemFrameRect(control, dc, solid, inner, r);
    InflateRect(r, -1, -1);
}

void TdxBarPainter::DrawEditCaptionPart(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TdxBarItemControl* control = params->Control;
    HDC dc = params->Canvas->GetHandle();
    TRect margins;
    GetEditPartMargins(params, 1, margins);
    TRect text = r;
    text.Right -= margins.Right;
    FillItemBackgroundRect(control, dc, IsEditHot(params), control->GetItemBackgroundBrush(), text);
    // The right margin is painted apart from the text: it takes the edit brush and follows
    // IsEditSelected, while the text area takes the item background and follows IsEditHot.
    const TRect strip{text.Right, r.Top, r.Right, r.Bottom};
    FillItemBackgroundRect(control, dc, IsEditSelected(params), GetEditBrush(control), strip);
    const bool selectedInMenu = params->Selected && params->Orientation == kBarOrientationMenu;
    DrawItemText(control, dc, DT_SINGLELINE, UseFlatTextColors(), true, false, selectedInMenu, params->Enabled,
                 DT_RIGHT, text, params->Caption);
    // Keeps later painting on this device context off the finished caption. The exclusion is not
    // undone here and outlives the call, so nothing more can be drawn into r until the clip region
    // is reset.
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
}

// Draws the glyph part. Outside a menu the whole part is filled first and the glyph then moves
// inside the margins; in a menu the glyph gets the full rectangle and no fill from here.
void TdxBarPainter::DrawEditCaptionArea(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TdxBarItemControl* control = params->Control;
    HDC dc = params->Canvas->GetHandle();
    TRect glyph = r;
    if (params->Orientation != kBarOrientationMenu) {
        FillItemBackgroundRect(control, dc, IsEditHot(params), control->GetItemBackgroundBrush(), r);
        TRect margins;
        GetEditPartMargins(params, 0, margins);
        glyph.Left += margins.Left;
        glyph.Right -= margins.Right;
    }
    TdxBarButtonStates states;
    states.Enabled = params->Enabled;
    // The selected look comes from the painter's own rule for edit captions, not from
    // params->Selected.
    states.Selected = IsEditCaptionSelected();
    states.Orientation = params->Orientation;
    DrawItemGlyphAndText(control, dc, states, glyph);
    // Only the glyph rectangle leaves the clip region, so the margins around it can still be
    // painted afterwards.
    ExcludeClipRect(dc, glyph.Left, glyph.Top, glyph.Right, glyph.Bottom);
}

void TdxBarPainter::DrawEditText(TdxBarItemControl* editControl, HDC dc, const TRect& r)
{
    auto* edit = dynamic_cast<TdxBarCustomEditControl*>(editControl);
    if (edit == nullptr)
        return;
    TColor text, back;
    GetEditColors(editControl, text, back);
    // The narrowing to r must not leak to whoever draws next, so the clip region is saved first
    // and restored on the normal path and on an exception alike.
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    HGDIOBJ previousFont = nullptr;
    try {
        FillWithColor(dc, r, back);
        // The colors are set on the canvas objects as well as on the device context, since text
        // can be drawn through either one.
        if (TcxCanvas* canvas = editControl->GetCanvas()) {
            canvas->GetCanvas()->GetFont()->SetColor(text);
            canvas->GetCanvas()->GetBrush()->SetColor(back);
        }
        SetTextColor(dc, ColorToRGB(text));
        SetBkMode(dc, TRANSPARENT);
        // If the edit has no font of its own, previousFont stays null and nothing is selected back
        // afterwards.
        if (HFONT font = edit->GetEditFont())
            previousFont = SelectObject(dc, font);
        edit->DrawValueText(dc, r);
    } catch (...) {
        if (previousFont != nullptr)
            SelectObject(dc, previousFont);
        RestoreClipRgn(dc, clip);
        throw;
    }
    // The old font is put back only while its handle still names a font object.
    if (previousFont != nullptr && GetObjectType(previousFont) == OBJ_FONT)
        SelectObject(dc, previousFont);
    RestoreClipRgn(dc, clip);
}

void TdxBarPainter::DrawComboText(TdxBarItemControl* combo, TcxCanvas* canvas, const TRect& r, int index)
{
    // A null combo, or one whose item is not a combo item, draws nothing.
    auto* item = dynamic_cast<TdxBarCustomCombo*>(combo != nullptr ? combo->GetItem() : nullptr);
    if (item == nullptr)
        return;
    item->DoDrawItem(canvas->GetCanvas(), index, r, {});
}

void TdxBarPainter::DrawComboDropDownButton(TdxBarItemControlDrawParams* params, const TRect& r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    TdxBarItemControl* control = params->Control;
    HDC dc = params->Canvas->GetHandle();
    HBRUSH brush = nullptr;
    TColor color = clBtnText;
    // The brush and color set above are defaults this call may replace. A brush that is still null
    // means the button face color, and the brush is not deleted here.
    GetComboButtonColors(params, brush, color);
    // The plain look has no button edges: the face is the button's brush.
    TRect face = r;
    FillRect(dc, &face, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    DrawComboButtonFace(control, dc, params->Orientation, brush, params->Selected, params->DroppedDown, r);
    // An odd size lets the arrow have a middle column. A button 13 wide and 17 high gives 6,
    // raised to 7, so x is 3 with 3 pixels left on either side, and y is (17 - 3) / 2 = 7.
    int size = r.Width() / 2;
    if (size % 2 == 0)
        ++size;
    const int x = (r.Left + r.Right - size) / 2;
    const int y = (r.Top + r.Bottom - size / 2) / 2;
    // Note the order of the last two arguments: y comes before x.
    DrawComboArrow(control, dc, params->Enabled ? color : clBtnShadow, size, y, x);
}

void TdxBarPainter::DrawEllipsisButton(TdxBarItemControlDrawParams* params, const TRect& r)
{
    if (r.Width() <= 0)
        return;
    HDC dc = params->Canvas->GetHandle();
    FillWithSysColor(dc, r, COLOR_BTNFACE);
    TdxBarEditLikeControlDrawParams* edit = EditParams(params);
    const bool pressed = edit != nullptr && edit->EllipsisPressed;
    DrawEditButtonFace(params->Control, dc, pressed, params->Selected, params->Enabled, r);
    DrawEllipsisDots(params, r);
}

void TdxBarPainter::DrawEllipsisDots(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // Three dots and two gaps, each one unit wide, take 5 units of the 7 the button is divided
    // into. At width 18 the unit is 2 and the dots start 4, 8 and 12 pixels from the left. The
    // minimum of 1 keeps the dots visible on a button narrower than 7.
    const int a = std::max(r.Width() / 7, 1);
    const int left = r.Left + (r.Width() - 5 * a) / 2;
    const int top = r.Bottom - GetEllipsisDotsOffset(a) - a;
    TRect dot{left, top, left + a, top + a};
    TdxBarEditLikeControlDrawParams* edit = EditParams(params);
    // Shifting the first dot is enough, as the other two are stepped from it.
    ShiftRectIfPressed(edit != nullptr && edit->EllipsisPressed, dot);
    for (int i = 0; i < 3; ++i) {
        DrawEllipsisDot(params, dot);
        OffsetRect(dot, 2 * a, 0);
    }
}

void TdxBarPainter::DrawEllipsisDot(TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    if (params->Enabled)
        FillWithSysColor(dc, r, COLOR_BTNTEXT);
    else
        DrawDisabledEllipsisDot(params->Control, dc, r);
}

// --- Spin buttons -----------------------------------------------------------------------------------

void TdxBarPainter::DrawSpinButton(TdxBarItemControlDrawParams* params, const TRect& r, int part)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    HDC dc = params->Canvas->GetHandle();
    TdxBarEditLikeControlDrawParams* edit = EditParams(params);
    // Part is 1 for the upper button and 2 for the lower, so only the half being pressed looks
    // pressed.
    const bool pressed = edit != nullptr && edit->PressedSpinPart == part;
    FillWithColor(dc, r, GetSpinButtonColor());
    DrawEditButtonFace(params->Control, dc, pressed, params->Selected, params->Enabled, r);
    TPoint p;
    CalcSpinButtonPos(params, r, p, part);
    if (pressed) {
        ++p.X;
        ++p.Y;
    }
    // Must be the same height CalcSpinButtonPos used, or the arrow would leave the rows centered
    // for it.
    const int a = edit != nullptr ? edit->SpinArrowSize.cy : 0;
    DrawSpinArrow(dc, p, a, part == 1, params->Enabled ? clBtnText : clBtnShadow);
}

void TdxBarPainter::DrawSpinButtonFrames(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TdxBarItemControl* control = params->Control;
    HDC dc = params->Canvas->GetHandle();
    HBRUSH brush = control->GetBarControl()->GetBarBrush();
    DrawItemFrameRect(control, dc, false, brush, r);
    TRect inner = r;
    // Only top and bottom move in, so the second frame adds a row at each end while its sides fall
    // on those of the first.
    InflateRect(inner, 0, -1);
    DrawItemFrameRect(control, dc, false, brush, inner);
}

void TdxBarPainter::FillSpinButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TCustomdxBarControl* bar = params->Control->GetBarControl();
    DrawBarBackgroundRect(bar, params->Canvas->GetHandle(), bar->GetBarBrush(), r);
}

// --- Drop-down windows and push buttons -------------------------------------------------------------

void TdxBarPainter::CalcDropDownWindowRect(HWND wnd, TRect& r, bool withGrip, TdxBarItem* item, int& corner)
{
    // The one-pixel inset applies with or without a grip; the space for the grip strip is taken
    // off at the end, once its side is known.
    InflateRect(r, -1, -1);
    corner = 0;
    if (!withGrip)
        return;
    // The grip goes to the corner away from the item the window hangs from: 0 top left, 1 top
    // right, 2 bottom left, 3 bottom right.
    TRect window{};
    GetWindowRect(wnd, &window);
    // Without a usable link the window is compared with itself. Both tests below accept equality,
    // so the corner is then 3, bottom right.
    TRect anchor = window;
    // The first link whose bar has a window and is visible decides; later links are not looked at.
    for (Integer i = 0; item != nullptr && i < item->GetLinkCount(); ++i) {
        TdxBarItemControl* control = GetLinkControl(item->GetLink(i));
        TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
        if (bar == nullptr || !bar->HandleAllocated() || !bar->GetVisible())
            continue;
        const TRect itemRect = control->GetItemRect();
        POINT topLeft{itemRect.Left, itemRect.Top}, bottomRight{itemRect.Right, itemRect.Bottom};
        // The item rectangle is relative to its bar, while GetWindowRect gives screen coordinates,
        // so both corners are converted before comparing.
        ClientToScreen(bar->Handle(), &topLeft);
        ClientToScreen(bar->Handle(), &bottomRight);
        anchor = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
        break;
    }
    // Sums of top and bottom compare the vertical centers without halving. A window from 100 to
    // 300 under an item from 80 to 100 gives 400 against 180, so it is below; with equal left
    // edges it also counts as right, which makes corner 3.
    const bool below = window.Top + window.Bottom >= anchor.Top + anchor.Bottom;
    const bool right = window.Left >= anchor.Left;
    corner = (below ? 2 : 0) + (right ? 1 : 0);
    if (below)
        r.Bottom -= GetDropDownNCHeight();
    else
        r.Top += GetDropDownNCHeight();
}

void TdxBarPainter::DrawDropDownWindowFrame(HDC dc, HWND wnd, bool sizable, int corner, TRect& gripRect,
                                            TRect& closeRect, bool closeHot, bool closeDown)
{
    // Cleared first so that a window that is not sizable reports empty grip and close areas.
    gripRect = {};
    closeRect = {};
    if (sizable) {
        // The saved state undoes whatever the frame drawing selects into or changes on the device
        // context.
        const int saved = SaveDC(dc);
        DrawDropDownNonClientFrame(dc, wnd, true, IsFlatLook(), TcxGripCorner(corner), gripRect, closeRect, closeHot,
                                     closeDown);
        RestoreDC(dc, saved);
        return;
    }
    RECT w{};
    GetWindowRect(wnd, &w);
    // The size comes from screen coordinates but the frame is drawn from the window's own top left
    // corner, so the rectangle is moved to 0, 0.
    TRect r{0, 0, w.Right - w.Left, w.Bottom - w.Top};
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(r, -1, -1);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
}

void TdxBarPainter::DrawPushButton(HDC dc, bool pressed, const AnsiString& text, const TRect& r)
{
    TRect face = r;
    if (pressed) {
        DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    } else {
        // Right and bottom are exclusive, so a difference of 1 gives a line one pixel thick.
        auto line = [&](int l, int t, int rr, int b, int color) { FillWithSysColor(dc, {l, t, rr, b}, color); };
        line(r.Left, r.Bottom - 1, r.Right, r.Bottom, COLOR_BTNTEXT);
        line(r.Right - 1, r.Top, r.Right, r.Bottom, COLOR_BTNTEXT);
        line(r.Left, r.Top, r.Right - 1, r.Top + 1, COLOR_BTNFACE);
        line(r.Left, r.Top, r.Left + 1, r.Bottom - 1, COLOR_BTNFACE);
        line(r.Left + 1, r.Bottom - 2, r.Right - 1, r.Bottom - 1, COLOR_BTNSHADOW);
        line(r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom - 1, COLOR_BTNSHADOW);
        line(r.Left + 1, r.Top + 1, r.Right - 2, r.Top + 2, COLOR_BTNHIGHLIGHT);
        line(r.Left + 1, r.Top + 1, r.Left + 2, r.Bottom - 2, COLOR_BTNHIGHLIGHT);
        // Must come after the shadow line on the right, which also covers this pixel; it sets the
        // top right inner corner back to the face color.
        line(r.Right - 2, r.Top + 1, r.Right - 1, r.Top + 2, COLOR_BTNFACE);
    }
    face = r;
    // The two-pixel edge stays clear of the text in both states.
    InflateRect(face, -2, -2);
    DrawCenteredText(dc, face, true, text, pressed ? 1 : 0);
}

// --- Progress bars ----------------------------------------------------------------------------------

void TdxBarPainter::DrawProgressFrame(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TCustomdxBarControl* bar = params->Control->GetBarControl();
    DrawBarBackgroundRect(bar, params->Canvas->GetHandle(), bar->GetBarBrush(), r);
}

void TdxBarPainter::DrawProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, TColor color)
{
    // The background is painted before the range is checked, so an empty range still clears the
    // old bar.
    DrawProgressFrame(params, r);
    auto* progress = dynamic_cast<TdxBarProgressControlDrawParams*>(params);
    // An empty range has nothing to show: the frame alone, and no division by it.
    if (progress == nullptr || progress->Max <= progress->Min)
        return;
    // The check above guarantees Min < Max, which clamp needs and which keeps the divisor below
    // from being zero.
    const int position = std::clamp(progress->Position, progress->Min, progress->Max);
    const bool vertical = params->Orientation == kBarOrientationVertical;
    const int start = vertical ? r.Top : r.Left;
    const int length = vertical ? r.Height() : r.Width();
    // MulDiv keeps a 64-bit product and rounds to the nearest pixel. Position 37 in a range of 0
    // to 100 over 200 pixels ends 74 pixels from the start; a vertical bar grows from the top
    // down.
    const int end = start + MulDiv(length, position - progress->Min, progress->Max - progress->Min);
    auto span = [&](int from, int to) {
        return vertical ? TRect{r.Left, from, r.Right, to} : TRect{from, r.Top, to, r.Bottom};
    };
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    try {
        if (progress->Smooth) {
            if (end > start)
                FillProgressRect(params, span(start, end), brush);
        } else {
            // Blocks are two thirds as long as the bar is thick, with gaps of 2 pixels. At
            // thickness 18 a block is 12 and the step 14, so a fill of 35 gives 0 to 12, 14 to 26
            // and a last one cut to 28 to 35. The minimum of 1 keeps a very thin bar from getting
            // empty blocks.
            const int block = std::max(MulDiv(vertical ? r.Width() : r.Height(), 2, 3), 1);
            for (int from = start; from < end; from += block + 2)
                FillProgressBar(params, span(from, std::min(from + block, end)), brush);
        }
    } catch (...) {
        // The brush is released here too, since a fill that throws would skip the normal delete.
        DeleteObject(brush);
        throw;
    }
    DeleteObject(brush);
}

// --- Static borders, static-like controls, in-place sub-items ---------------------------------------

void TdxBarPainter::DrawStaticBorder(TdxBarItemControlDrawParams* params, TRect& r)
{
    // On return r is what is left for the content; without a border, or with other parameters, it
    // comes back untouched.
    auto* st = dynamic_cast<TdxBarStaticLikeControlDrawParams*>(params);
    if (st == nullptr || st->BorderStyle == sbsNone)
        return;
    HDC dc = params->Canvas->GetHandle();
    auto edge = [&](UINT kind) {
        TRect e = r;
        DrawEdge(dc, &e, kind, BF_RECT);
    };
    switch (st->BorderStyle) {
    case sbsLowered: edge(BDR_SUNKENOUTER); break;
    case sbsRaised: edge(BDR_RAISEDINNER); break;
    case sbsEtched: edge(EDGE_ETCHED); break;
    // Two nested edges make the bump, so r shrinks by one pixel for each, and BorderWidth is not
    // applied on top.
    case sbsBump:
        edge(BDR_RAISEDINNER);
        InflateRect(r, -1, -1);
        edge(BDR_SUNKENOUTER);
        InflateRect(r, -1, -1);
        return;
    default: return;
    }
    // The single-edge styles shrink r by the BorderWidth from the parameters, whatever the
    // thickness of the edge drawn.
    InflateRect(r, -st->BorderWidth, -st->BorderWidth);
}

void TdxBarPainter::DrawStaticLikeControl(TdxBarItemControlDrawParams* params, const TRect& r)
{
    TdxBarItemControl* control = params->Control;
    TCustomdxBarControl* bar = control->GetBarControl();
    // What the border leaves uncovered shows the bar.
    DrawBarBackgroundRect(bar, params->Canvas->GetHandle(), bar->GetBarBrush(), r);
    TRect content = r;
    DrawStaticBorder(params, content);
    if (auto* st = dynamic_cast<TdxBarCustomStaticControl*>(control))
        st->DrawContent(content);
}

void TdxBarPainter::DrawInPlaceSubItem(TdxBarItemControl* control, HDC dc, const TRect& r, bool expanded, bool hot)
{
    TCustomdxBarControl* bar = control->GetBarControl();
    // The lowest pixel row keeps the bar's brush, so it separates the header from what follows
    // even while the header is hot.
    TRect bottom{r.Left, r.Bottom - 1, r.Right, r.Bottom};
    FillRect(dc, &bottom, bar->GetBarBrush());
    TRect header{r.Left, r.Top, r.Right, r.Bottom - 1};
    FillRect(dc, &header, hot ? bar->GetHotBrush() : GetInPlaceSubItemBrush());
    TRect text = header;
    text.Left += 5;
    DrawItemText(control, dc, DT_SINGLELINE, hot, true, false, true, true, DT_LEFT, text, control->GetCaption());
    // A disabled sub-item shows its caption but no arrow.
    if (!control->GetEnabled())
        return;
    const int size = bar->FSpacing;
    TRect arrow = header;
    // The arrow area is one text height wide at the right end, and narrower by the spacing when
    // collapsed. With a text height of 20, a spacing of 4 and a right edge at 200 it starts at 180
    // when expanded and at 184 when collapsed.
    arrow.Left = header.Right - bar->FTextHeight + (expanded ? 0 : size);
    DrawSizedArrow(dc, arrow, expanded ? kBarArrowDown : kBarArrowRight, true, true, false, size);
}
