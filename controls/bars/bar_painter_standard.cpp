/*
 * Draws toolbars, menus and their items with raised and sunken system edges, mostly in system
 * colours. The small metric functions fix sizes and indents; the drawing methods then take a
 * control or bar, look up its bar control, choose a brush from its state, fill, and lay an edge on
 * top. Button states decide both the brush (GetItemBrush) and the edge (DrawButtonBorder), so the
 * two have to agree. Several helpers shrink or move the rectangle they are given, and the caller's
 * next step relies on that. No method stores anything in the painter; what outlasts a call is in
 * the device context, such as the clipping left by DrawBarNonClientArea.
 */
#include "controls/bars/bar_painter_standard.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

IMPLEMENT_CLASS(TdxBarStandardPainter)

namespace
{
using namespace bar_style;

void Edge(HDC dc, const TRect& r, UINT edge, UINT flags)
{
    // DrawEdge takes a pointer to a writable rectangle, so a copy is passed and callers can hand
    // in const or temporary ones.
    TRect rect = r;
    DrawEdge(dc, &rect, edge, flags);
}

// Polylines in one colour, each drawn with its own pen that is deleted again.
class TPenLines
{
public:
    TPenLines(HDC dc, TColor color) : FDC(dc), FPen(CreatePen(PS_SOLID, 1, ColorToRGB(color)))
    {
        // The pen stays selected for the object's lifetime, so the device context must outlive it.
        FOld = SelectObject(dc, FPen);
    }
    ~TPenLines()
    {
        // The old pen goes back first, because a GDI pen must not be deleted while it is still
        // selected.
        SelectObject(FDC, FOld);
        DeleteObject(FPen);
    }
    // A copy would restore the old pen and delete this one a second time.
    TPenLines(const TPenLines&) = delete;
    TPenLines& operator=(const TPenLines&) = delete;
    void Line(TPoint a, TPoint b)
    {
        // LineTo leaves out its end point, so b lies one step past the last pixel: from (0, 1) to
        // (3, 4) paints (0, 1), (1, 2) and (2, 3).
        MoveToEx(FDC, a.X, a.Y, nullptr);
        LineTo(FDC, b.X, b.Y);
    }
    void Poly(std::initializer_list<TPoint> points)
    {
        // The list must hold at least one point, since the first is read before the loop tests for
        // the end.
        auto it = points.begin();
        MoveToEx(FDC, it->X, it->Y, nullptr);
        for (++it; it != points.end(); ++it)
            LineTo(FDC, it->X, it->Y);
    }

private:
    HDC FDC;
    HPEN FPen;
    HGDIOBJ FOld;
};

} // namespace

// --- Metrics ----------------------------------------------------------------------------------------

int TdxBarStandardPainter::GetPressedGlyphShift() { return 1; }
int TdxBarStandardPainter::GetDownGlyphShift(TdxBarItemControl*, bool) { return 1; }
int TdxBarStandardPainter::GetButtonSizeExtra() { return 1; }
int TdxBarStandardPainter::GetFingerIndent() { return 2; }
// Leaves room for the indent, the two grip strips of DrawBarNonClientArea and one spare pixel.
// With a finger offset of 3 this is 2 + 6 + 1 = 9.
int TdxBarStandardPainter::GetFingerWidth() { return GetFingerIndent() + 2 * GetFingerOffset() + 1; }
int TdxBarStandardPainter::SubMenuBeginGroupIndent() { return 2; }
int TdxBarStandardPainter::GetSubMenuHeaderExtra() { return TdxBarPainter::GetSubMenuHeaderExtra() + 1; }
int TdxBarStandardPainter::GetFloatingBorderExtraX() { return 4; }
int TdxBarStandardPainter::GetFloatingBorderExtraTop() { return 2; }
int TdxBarStandardPainter::GetFloatingBorderExtraBottom() { return 1; }
int TdxBarStandardPainter::GetEmptyBarHeight() { return 2; }
int TdxBarStandardPainter::GetComboExtra() { return 2; }
bool TdxBarStandardPainter::IsThinBar(const TRect&) { return false; }
bool TdxBarStandardPainter::HasTransparentButtonFaces(TdxBarItemControl*, HBRUSH, const TRect&) { return true; }
bool TdxBarStandardPainter::IsStandardFamily() { return true; }
bool TdxBarStandardPainter::IsStandardFamilyEx() { return true; }
bool TdxBarStandardPainter::ReservesRecentItemsLine() { return true; }

void TdxBarStandardPainter::GetSubMenuBorderRect(TCustomdxBarControl* menu, TRect& r)
{
    // The base class fills in all four sides first, so that only Top has to be replaced below.
    TdxBarPainter::GetSubMenuBorderRect(menu, r);
    // The detach caption sits where the top border would be.
    if (auto* sub = dynamic_cast<TdxBarSubMenuControl*>(menu); sub != nullptr && sub->HasDetachCaption())
        r.Top = 0;
}

void TdxBarStandardPainter::PrepareEditWindow(TdxBarItemControl*, HWND wnd)
{
    // The low word is the left margin and the high word the right one, two pixels each.
    SendMessage(wnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));
}

// --- Buttons ----------------------------------------------------------------------------------------

HBRUSH TdxBarStandardPainter::GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates& states)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    // A checked, enabled item takes precedence over plain selection. Without a bar it falls
    // through to the background brush at the end, as does a checked but disabled item.
    if (states.Down && states.Enabled && bar != nullptr)
        return states.Selected ? bar->GetPressedBrush() : GetCheckedBrush(bar);
    // Only a selected menu row without a glyph gets the hot brush here. A row that shows a glyph
    // is marked by the raised edge from DrawButtonBorder instead.
    if (states.Selected && !states.Down && states.Orientation == kBarOrientationMenu && !GlyphShown(control))
        return bar != nullptr ? bar->GetHotBrush() : GetHotBrush(bar);
    return control->GetBackgroundBrush();
}

void TdxBarStandardPainter::DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                             HBRUSH brush, const TRect& r)
{
    const bool menu = states.Orientation == kBarOrientationMenu;
    if (states.Down || (states.Selected && (!menu || GlyphShown(control)))) {
        // An open drop-down sinks the main part of a split button but not its arrow part, which
        // sinks only when Down or Pressed is set.
        const bool sunken = states.Down || states.Pressed || (states.DroppedDown && !states.ArrowPart);
        Edge(dc, r, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        return;
    }
    // Without an edge, a frame is drawn in the item's brush, but only if a pixel is free on each
    // side of the glyph: a 16 by 16 glyph needs at least 18 by 18.
    const TSize glyph = control->GetGlyphSize(control->GetCurrentIconSize());
    if (r.Width() >= glyph.cx + 2 && r.Height() >= glyph.cy + 2)
        DrawItemFrameRect(control, dc,
                          states.Down || states.Selected || states.Pressed || states.RarelyUsed || states.OwnColor,
                          brush, r);
}

void TdxBarStandardPainter::ShiftRectForState(bool down, bool pressed, TRect& r)
{
    // The two shifts add up, so an item both down and pressed moves by two pixels each way.
    const int shift = (down ? 1 : 0) + (pressed ? 1 : 0);
    OffsetRect(r, shift, shift);
}

void TdxBarStandardPainter::ShiftRectIfPressed(bool pressed, TRect& r)
{
    if (pressed)
        OffsetRect(r, 1, 1);
}

void TdxBarStandardPainter::DrawLowered(HDC dc, TRect& r)
{
    Edge(dc, r, BDR_SUNKENOUTER, BF_RECT);
    // The caller gets back the area inside the edge and can go on painting there without touching
    // it.
    InflateRect(r, -1, -1);
}

void TdxBarStandardPainter::DrawCheckMark(TdxBarItemControl* control, HDC dc, int scale, int y, int x)
{
    // Stroke k of the tick, k counting over every stroke drawn.
    const auto stroke = [&](TPenLines& pen, int k) {
        // Each stroke is the same tick moved down by k. At scale 1 from (0, 0), stroke 0 runs from
        // (1, 2) through (3, 4) towards (8, -1).
        pen.Poly({{x + scale, y + 2 * scale + k}, {x + 3 * scale, y + 4 * scale + k}, {x + 8 * scale, y - scale + k}});
    };
    if (control == nullptr || control->GetEnabled()) {
        // On a black button face the two main colours trade places, so the tick still stands out.
        const bool blackFace = ColorToRGB(clBtnFace) == RGB(0, 0, 0);
        const TColor main = blackFace ? clWhite : clBlack, other = blackFace ? clBlack : clWhite;
        // k runs on through the three colours, stacking the strokes into one thick tick. At scale
        // 1, stroke 0 is silver, 1 and 2 are the main colour and 3 is the other colour.
        int k = 0;
        {
            TPenLines silver(dc, TColor(0xC0C0C0));
            for (int i = 0; i < scale; ++i)
                stroke(silver, k++);
        }
        {
            TPenLines pen(dc, main);
            for (int i = 0; i < 2 * scale; ++i)
                stroke(pen, k++);
        }
        TPenLines pen(dc, other);
        for (int i = 0; i < scale; ++i)
            stroke(pen, k++);
        // These two uprights close the open ends of the stacked strokes. At scale 1 from (0, 0)
        // they cover x = 0 at rows 3 and 4, and x = 8 at rows 1 and 2, just beyond the last stroke
        // pixel at x = 7.
        pen.Line({x + scale - 1, y + 2 * scale + 1}, {x + scale - 1, y + 6 * scale - 1});
        pen.Line({x + 8 * scale, y - scale + 2}, {x + 8 * scale, y + 3 * scale});
        return;
    }
    {
        // The disabled tick is engraved: shadow strokes form the shape and light lines follow
        // below its long arm.
        TPenLines shadow(dc, clBtnShadow);
        for (int k = 0; k < 2 * scale; ++k)
            stroke(shadow, k + 1);
    }
    TPenLines light(dc, clBtnHighlight);
    for (int k = 0; k < scale; ++k) {
        // At scale 1 from (0, 0) the two light lines start at (4, 6) and (4, 7), directly under
        // the lowest shadow pixel of that column, (4, 5).
        light.Line({x + 3 * scale + 1, y + 7 * scale - k - 1}, {x + 9 * scale, y + scale - k});
        light.Line({x + 4 * scale, y + 7 * scale - k}, {x + 9 * scale, y + 2 * scale - k});
    }
}

void TdxBarStandardPainter::DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& rect,
                                                         HBRUSH brush)
{
    HDC dc = params->Canvas->GetHandle();
    TdxBarItemControl* control = params->Control;
    const bool menu = params->Orientation == kBarOrientationMenu;
    // With this class's own HasTransparentButtonFaces, which returns true, only a rarely used item
    // asks for the solid fill below; selection shows through the edge alone.
    const bool transparent = HasTransparentButtonFaces(control, brush, rect);
    FillItemBackgroundRect(control, dc,
                           (!transparent && (params->DroppedDown || params->Selected)) || control->RarelyUsed, brush,
                           rect);
    // An unselected arrow in a menu gets just an etched line, two pixels wide and straddling its
    // left side, to part it from the rest of the row.
    if (params->Selected)
        Edge(dc, rect, params->DroppedDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    else if (menu)
        Edge(dc, {rect.Left - 1, rect.Top, rect.Left + 1, rect.Bottom}, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
    const bool enabled = params->Enabled && control->GetEnabled();
    TRect r = rect;
    if (menu) {
        if (params->DroppedDown)
            OffsetRect(r, 1, 1);
        TCustomdxBarControl* bar = BarControlOf(control);
        // The arrow is sized from the bar's spacing, with 4 standing in when the control has no
        // bar.
        DrawSizedArrow(dc, r, kBarArrowRight, enabled, false, false, bar != nullptr ? bar->FSpacing : 4);
        return;
    }
    // The arrow moves with the sunken face only if there is room: a part 10 pixels wide shifts,
    // one of 9 stays put.
    if (params->DroppedDown && r.Width() > 9)
        OffsetRect(r, 1, 1);
    DrawArrow(dc, r, kBarArrowDown, enabled, false, false);
}

void TdxBarStandardPainter::DrawComboButtonFace(TdxBarItemControl* control, HDC dc, int, HBRUSH brush, bool selected,
                                                bool pressed, const TRect& rect)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    const bool enabled = control == nullptr || control->GetEnabled();
    // The control may have no bar; the painter's own bar brush is used then.
    HBRUSH barBrush = bar != nullptr ? bar->GetBarBrush() : GetBarBrush(bar);
    // Brush for the pixel column that joins the button to what lies on its left. An idle, enabled
    // button takes the brush passed in, so that frame and joint blend with it; a selected or
    // disabled one takes the bar's.
    HBRUSH joint;
    if (selected && enabled) {
        Edge(dc, rect, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        joint = barBrush;
    } else {
        joint = enabled ? brush : barBrush;
        FrameWith(dc, rect, joint);
    }
    // This column lies one pixel outside rect, so callers must leave it free for the button.
    FillWith(dc, {rect.Left - 1, rect.Top, rect.Left, rect.Bottom}, joint);
    TRect inner = rect;
    // Shrinking by one keeps the fill off the edge or frame just drawn.
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, Sys(COLOR_BTNFACE));
}

void TdxBarStandardPainter::DrawComboArrow(TdxBarItemControl* control, HDC dc, TColor color, int size, int y, int x)
{
    if (control == nullptr || control->GetEnabled()) {
        DrawDownTriangle(control, dc, color, size, y, x);
        return;
    }
    // The light copy, one pixel down and right, must come first so that the shadow arrow covers
    // the overlap and looks engraved.
    DrawDownTriangle(control, dc, clBtnHighlight, size, y + 1, x + 1);
    DrawDownTriangle(control, dc, clBtnShadow, size, y, x);
}

void TdxBarStandardPainter::DrawEditButtonFace(TdxBarItemControl* control, HDC dc, bool pressed, bool raised, bool,
                                               const TRect& r)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    HBRUSH barBrush = bar != nullptr ? bar->GetBarBrush() : GetBarBrush(bar);
    // When not raised, frame and fill share the bar brush, so the button shows no outline and
    // pressed has no effect.
    if (raised)
        Edge(dc, r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    else
        FrameWith(dc, r, barBrush);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, barBrush);
}

void TdxBarStandardPainter::DrawEditFrame(HDC dc, TColor, const TRect& r)
{
    // The colour argument is ignored, as DrawEdge uses the system's edge colours.
    Edge(dc, r, EDGE_RAISED, BF_RECT);
}

void TdxBarStandardPainter::DrawDisabledEllipsisDot(TdxBarItemControl* control, HDC dc, const TRect& r)
{
    // The light dot is painted before the base class draws at r, so the base drawing ends up on
    // top.
    TRect light = r;
    OffsetRect(light, 1, 1);
    FillWith(dc, light, Sys(COLOR_BTNHIGHLIGHT));
    TdxBarPainter::DrawDisabledEllipsisDot(control, dc, r);
}

// --- Menus ------------------------------------------------------------------------------------------

void bar_style::DrawGlyphColumnMenuItem(TdxBarPainter* painter, TdxBarItemControlDrawParams* params, const TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    TdxBarItemControl* control = params->Control;
    TCustomdxBarControl* menu = BarControlOf(control);
    TdxBarButtonStates states = ButtonStatesOf(params);
    // Set to menu whatever params say, so that state checks such as those in GetItemBrush and
    // DrawButtonBorder take their menu branch.
    states.Orientation = kBarOrientationMenu;
    // Without a menu the column has no width and the text area begins one pixel from the row's
    // left side.
    const TRect column{r.Left, r.Top, r.Left + (menu != nullptr ? painter->GetSubMenuGlyphColumnWidth(menu) : 0), r.Bottom};
    painter->DrawItemGlyphAndText(control, dc, states, column);

    HBRUSH current = menu != nullptr && menu->GetCurrentBrush() != nullptr ? menu->GetCurrentBrush()
                                                                          : control->GetBackgroundBrush();
    // Only the selected row is drawn in the hot brush (its column's edge too when it shows no
    // glyph); the other rows do not look it up.
    HBRUSH around = current;
    HBRUSH behindText = current;
    if (params->Selected) {
        behindText = menu != nullptr ? menu->GetHotBrush() : painter->GetHotBrush(menu);
        if (!states.Down && !GlyphShown(control))
            around = behindText;
    }
    const bool solid = params->Selected || control->RarelyUsed;
    // Paints the single pixel column between glyph column and text. With r.Left = 0 and a column
    // 20 wide, the glyph has 0 to 19, this strip 20, the text area starts at 21 and the caption at
    // 23.
    painter->FillItemBackgroundRect(control, dc, solid, around, {column.Right, r.Top, column.Right + 1, r.Bottom});
    // The glyph column spans the row's height: no band is left above or below it.
    const TRect text{column.Right + 1, r.Top, r.Right, r.Bottom};
    painter->FillItemBackgroundRect(control, dc, solid, behindText, text);
    TRect caption = text;
    // Only the caption is indented; the fill above used the full text area, so no unpainted gap is
    // left before the words.
    caption.Left += 2;
    painter->DrawMenuItemText(params, caption);
}

void TdxBarStandardPainter::DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r)
{
    DrawGlyphColumnMenuItem(this, params, r);
}

void TdxBarStandardPainter::DrawSubMenuRecentItemsMark(TCustomdxBarControl* menu, TdxBarItemControl* item,
                                                       const TRect& r, HDC dc)
{
    // Most rows are neither rarely used nor at the boundary: they are left before the menu's
    // owner is looked up.
    if (item == nullptr || (!item->RarelyUsedBoundary && !item->RarelyUsed))
        return;
    auto* sub = dynamic_cast<TdxBarSubMenuControl*>(menu);
    if (sub == nullptr)
        return;
    // One extra pixel is painted on the left when the menu has no bar at its side.
    const int e = sub->GetBarSize() == 0 ? 1 : 0;
    if (item->RarelyUsedBoundary) {
        int top = r.Top;
        int separator;
        // If a separator belongs to a normal item at the boundary, the line moves above the
        // separator, which then stays outside the rarely used block.
        if (!item->RarelyUsed && sub->GetViewInfo()->IsAssociatedWithSeparator(item, separator)) {
            TRect sr;
            unsigned char kind;
            sub->GetViewInfo()->GetSeparatorInfo(separator, sr, kind);
            top = sr.Top;
        }
        // The line takes the pixel row just above top. It is dark above a rarely used item and
        // light above a normal one, so the block looks sunken.
        FillWith(dc, {r.Left - e, top - 1, r.Right + 1, top}, Sys(item->RarelyUsed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    }
    if (!item->RarelyUsed)
        return;
    HBRUSH brush = sub->GetCurrentBrush() != nullptr ? sub->GetCurrentBrush() : sub->GetBarBrush();
    const int clientHeight = sub->GetClientHeight();
    TdxBarItemLinks* links = sub->GetItemLinks();
    const int shownCount = links != nullptr ? links->GetShownLinkCount() : 0;
    // The count check comes first: it guards a null links pointer and keeps the last-row test from
    // asking for index -1 when nothing is shown.
    const auto shownAt = [&](int i) { return shownCount > 0 && links->GetShownLink(i) == item->GetLink(); };
    // The first row also covers the pixel row above it, unless a detach caption takes up that
    // place.
    if (shownAt(0) && !sub->HasDetachCaption()) {
        FillWith(dc, {r.Left - e, r.Top - 1, r.Right + 2, r.Top}, brush);
        Pixel(dc, r.Right + 1, r.Top - 2, clBtnHighlight);
    }
    // The margins beside the row lie outside r and have to be filled here. With e = 0 the left one
    // is empty.
    FillWith(dc, {r.Left - e, r.Top, r.Left, r.Bottom}, brush);
    FillWith(dc, {r.Right, r.Top, r.Right + 2, r.Bottom}, brush);
    // The last row carries the block's colour down to the bottom of the client area.
    if (shownAt(shownCount - 1)) {
        FillWith(dc, {r.Left - e, r.Bottom, r.Right + 2, clientHeight}, brush);
        if (e == 1)
            Pixel(dc, r.Left - 2, clientHeight - 1, clBtnHighlight);
    }
}

// --- Bars -------------------------------------------------------------------------------------------

void TdxBarStandardPainter::DrawMarkChevron(TCustomdxBarControl* barControl, HDC dc, int x, int)
{
    if (!barControl->IsVerticalDocked()) {
        {
            // The light and shadow lines share no pixel, so their order does not matter. For x =
            // 10 the light pen covers (9, 1) to (11, 3), then (13, 4) down to (10, 7).
            TPenLines light(dc, clBtnHighlight);
            light.Line({x - 1, 1}, {x + 2, 4});
            light.Line({x + 3, 4}, {x - 1, 8});
        }
        TPenLines shadow(dc, clBtnShadow);
        shadow.Poly({{x, 1}, {x + 2, 3}, {x + 2, 4}, {x - 1, 7}});
        return;
    }
    // The same shape turned a quarter: across the bar near its right edge, pointing down.
    const int w = barControl->GetClientRect().Right - 9;
    {
        TPenLines shadow(dc, clBtnShadow);
        shadow.Poly({{w + 1, x}, {w + 3, x + 2}, {w + 4, x + 2}, {w + 7, x - 1}});
    }
    TPenLines light(dc, clBtnHighlight);
    light.Line({w + 1, x - 1}, {w + 4, x + 2});
    light.Line({w + 4, x + 3}, {w + 8, x - 1});
}

void TdxBarStandardPainter::DrawMarkBackground(TCustomdxBarControl*, HDC dc, HBRUSH brush, const TRect& r)
{
    FillWith(dc, r, brush);
}

void TdxBarStandardPainter::CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r)
{
    const TRect client = barControl->GetClientRect();
    const int w = client.Right, h = client.Bottom;
    switch (barControl->GetDockingStyle()) {
    case dsLeft:
    // Docked bars reserve a corner box, 9 wide and 11 high at the bottom right when vertical,
    // turned to 11 by 9 at the top right when horizontal. A client 200 wide docked at the top
    // gives 189 to 200 by 0 to 9.
    case dsRight: r = {w - 9, h - 11, w, h}; break;
    case dsTop:
    case dsBottom: r = {w - 11, 0, w, 9}; break;
    default:
        TdxBarPainter::CalcBarInnerRect(barControl, r);
        // Keeps the rightmost 13 pixels of the base result. An empty rectangle is left alone, or
        // it would gain a width here.
        if (r.Right > r.Left)
            r.Left = r.Right - 13;
        break;
    }
}

void TdxBarStandardPainter::DrawDockedBorder(HDC dc, TRect& r)
{
    Edge(dc, r, BDR_RAISEDINNER, BF_RECT);
    // The edge is one pixel thick but the inset is two, so a one-pixel gap remains inside it, and
    // the caller's r shrinks accordingly.
    InflateRect(r, -2, -2);
}

void TdxBarStandardPainter::DrawGripBar(HDC dc, const TRect& r)
{
    Edge(dc, r, BDR_RAISEDINNER, BF_RECT);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, Sys(COLOR_BTNFACE));
}

TRect TdxBarStandardPainter::FingerStrip(TCustomdxBarControl* barControl, const TRect& r, int indent, int thickness)
{
    // The indent is measured along the bar, from the top when vertical and from the left
    // otherwise; the strip spans the full other dimension.
    if (barControl->IsVerticalDocked())
        return {r.Left, r.Top + indent, r.Right, r.Top + indent + thickness};
    return {r.Left + indent, r.Top, r.Left + indent + thickness, r.Bottom};
}

void TdxBarStandardPainter::DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH, const TRect& rect)
{
    TRect r = rect;
    DrawDockedBorder(dc, r);
    // The border is drawn before this test, so a missing bar or hidden mark still gets one, just
    // without grips.
    if (barControl == nullptr || !barControl->IsMarkVisible())
        return;
    const bool vertical = barControl->IsVerticalDocked();
    for (int i = 0; i < 2; ++i) {
        // r is already the inside of the border. With an offset of 3 the strips cover 2 to 5 and 5
        // to 8, touching but not overlapping.
        const TRect grip = FingerStrip(barControl, r, GetFingerIndent() + i * GetFingerOffset(), GetFingerOffset());
        DrawGripBar(dc, grip);
        // The far corner of the grip bar stays light, where the two edges of the classic grip meet.
        if (vertical)
            Pixel(dc, grip.Right - 1, grip.Top, clBtnHighlight);
        else
            Pixel(dc, grip.Left, grip.Bottom - 1, clBtnHighlight);
        // Later painting on this device context then leaves the grip intact. The exclusion is not
        // undone here, so it still holds for the caller.
        ExcludeClipRect(dc, grip.Left, grip.Top, grip.Right, grip.Bottom);
    }
}

void TdxBarStandardPainter::DrawFloatingFrame(TCustomdxBarControl*, HDC dc, HBRUSH, int& width, const TRect& rect)
{
    TRect r = rect;
    Edge(dc, r, EDGE_RAISED, BF_RECT);
    // The raised edge takes two pixels, so the first ring is inset by two and the second by three;
    // together they fill a border four pixels deep.
    for (int ring = 0; ring < 2; ++ring) {
        InflateRect(r, -1, -1);
        if (ring == 0)
            InflateRect(r, -1, -1);
        FrameWith(dc, r, Sys(COLOR_BTNFACE));
    }
    // width is an output only: the value passed in is never read.
    width = GetFrameWidth();
}

void TdxBarStandardPainter::DrawCloseButton(TCustomdxBarControl* barControl, HDC dc, const TRect& rect)
{
    TRect r = rect;
    HBRUSH caption = CreateSolidBrush(ColorToRGB(GetCaptionColor(true)));
    // A one-pixel rim in the active caption colour surrounds the button, which is why r shrinks
    // before the button is drawn.
    FrameWith(dc, r, caption);
    DeleteObject(caption);
    InflateRect(r, -1, -1);
    TdxBarControl* toolbar = ToolbarOf(barControl);
    const bool pressed = toolbar != nullptr && toolbar->GetCloseButtonState() == 2;
    DrawFrameControl(dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | (pressed ? DFCS_PUSHED : 0));
}

void TdxBarStandardPainter::DrawMDIButton(TCustomdxBarControl* barControl, int kind, const TRect& rect, HDC dc, bool hot,
                                          bool pressed)
{
    static constexpr UINT kKinds[] = {DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
    TdxBarControl* toolbar = ToolbarOf(barControl);
    // A kind outside 0 to 2 draws the close symbol, which keeps the table lookup in range.
    UINT state = kKinds[kind >= 0 && kind <= 2 ? kind : 2];
    if (toolbar != nullptr && !toolbar->IsSystemButtonEnabled(kind))
        state |= DFCS_INACTIVE;
    // Pressed counts only while the pointer is over the button, so dragging off it shows it raised
    // again.
    const bool down = hot && pressed;
    if (down)
        state |= DFCS_PUSHED;
    TdxBarManager* manager = barControl != nullptr ? barControl->GetBarManager() : nullptr;
    // Only the close button can be flat, and only if the manager asks for it and the toolbar has
    // no system menu.
    const bool flatClose = kind == 2 && manager != nullptr && manager->GetFlatCloseButton() &&
                           !(toolbar != nullptr && toolbar->HasSystemMenu());
    TRect r = rect;
    if (!flatClose) {
        DrawFrameControl(dc, &r, DFC_CAPTION, state);
        return;
    }
    TdxSavedClip clip = SaveClipRgn(dc);
    // Clipping one pixel off each side hides the outer rim of the system-drawn button, leaving
    // that place for the thin edge below.
    IntersectClipRect(dc, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    DrawFrameControl(dc, &r, DFC_CAPTION, state | DFCS_FLAT);
    // The clip has to be restored before the edge is drawn, since that edge lies exactly in the
    // rim that was cut off.
    RestoreClipRgn(dc, clip);
    Edge(dc, rect, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}
