/*
 * Paints docks, toolbars, menus and edits in a gradient look on top of the flat painter. Colours
 * and brushes come by entry number through E and EB, and cases without a look of their own go to
 * TdxBarFlatPainter or, where visual styles are available, to one shared themed painter. A docked
 * bar repeats the dock's gradient under its window, lays its own gradient over that and then
 * rounds its corners by blending pixels, so these steps must keep their order. Dock, window and
 * client areas are painted in separate calls; rectangles are shifted between their coordinates so
 * that the gradients meet without a seam.
 */
#include "controls/bars/bar_painter_office2003.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/bars/bar_office2003_colors.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxBarOffice11Painter)

namespace
{
using namespace bar_style;

TColor E(int entry)
{
    return BarOffice11Color(entry);
}

// The brushes belong to the table: code here selects and fills with them but must not delete them.
HBRUSH EB(int entry)
{
    return BarOffice11Brush(entry);
}

bool IsSideDocked(TCustomdxBarControl* barControl)
{
    // A missing control counts as not docked, so callers get the horizontal layout for it.
    const TdxBarDockingStyle style = barControl != nullptr ? barControl->GetDockingStyle() : dsNone;
    return style == dsLeft || style == dsRight;
}

// Bordered toolbars (single border, not the main menu, no caption) get the rounded outline.
bool HasRoundedOutline(TCustomdxBarControl* barControl)
{
    // A control without a TdxBar behind it counts as bordered. The docking style is not looked at,
    // so callers that mean docked bars alone test for dsNone themselves.
    TdxBar* bar = BarOf(barControl);
    if (barControl == nullptr || barControl->IsMainMenu())
        return false;
    return bar == nullptr || bar->FBorderStyle == bbsSingle;
}

TColor Half(TColor a, TColor b)
{
    return MixColors(a, b, 50);
}

// Reads back what is already painted, so the fill under a blended pixel has to be done first.
// GetPixel returns CLR_INVALID for a point outside the clip.
TColor PixelAt(HDC dc, int x, int y)
{
    return TColor(GetPixel(dc, x, y));
}

// A bar-relative painter of one orientation: "along" runs along the bar, "across" across it.
struct Turned
{
    HDC Dc;
    TRect R;
    bool Vertical;
    int Length() const { return Vertical ? R.Height() : R.Width(); }
    int Thickness() const { return Vertical ? R.Width() : R.Height(); }
    // Swaps the axes for side docks, so that the outline code is written once. With R starting at
    // (10, 20), At(3, 1) is (13, 21) on a horizontal bar and (11, 23) on a vertical one.
    TPoint At(int along, int across) const
    {
        return Vertical ? TPoint{R.Left + across, R.Top + along} : TPoint{R.Left + along, R.Top + across};
    }
    void Set(int along, int across, TColor color) const
    {
        const TPoint p = At(along, across);
        Pixel(Dc, p.X, p.Y, color);
    }
    TColor Get(int along, int across) const
    {
        const TPoint p = At(along, across);
        return PixelAt(Dc, p.X, p.Y);
    }
    // The range is half open: Line(4, 10, ...) paints the six pixels 4 to 9. An empty or reversed
    // range paints nothing, which covers bars too short for their outline.
    void Line(int along0, int along1, int across, TColor color) const
    {
        if (along1 <= along0)
            return;
        const TPoint a = At(along0, across), b = At(along1 - 1, across);
        FillRectSolid(Dc, {a.X, a.Y, b.X + 1, b.Y + 1}, color);
    }
    void LineAcross(int along, int across0, int across1, TColor color) const
    {
        if (across1 <= across0)
            return;
        const TPoint a = At(along, across0), b = At(along, across1 - 1);
        FillRectSolid(Dc, {a.X, a.Y, b.X + 1, b.Y + 1}, color);
    }
};

// The operations that follow the visual style while the manager has one active.
bool UsesVisualStyles(TdxBarManager* manager)
{
    // The manager is tested for null and nothing more; whether styles are available is asked
    // without it.
    return manager != nullptr && AreVisualStylesAvailable(0);
}

// The colour FillDockBackground gives the column x of a dock whose whole rectangle is dockRect.
TColor DockColorAt(TControl* dock, const TRect& dockRect, int x)
{
    // Has to stay in step with FillDockBackground, including the treatment of a missing dock as a
    // top one. Otherwise the corner pixels that DrawBarNonClientArea gives back to the dock would
    // show as dots.
    const TAlign align = dock != nullptr ? dock->GetAlign() : alTop;
    if (align == alLeft)
        return E(2);
    if (align == alRight)
        return E(3);
    return GetGradientColorAt(dockRect, x, E(2), E(3), true);
}

// Docked toolbars other than the main menu show the finger they are dragged by.
bool ShowsFinger(TCustomdxBarControl* barControl)
{
    // The control must exist here; a missing TdxBar is accepted and counts as an ordinary toolbar.
    TdxBar* bar = BarOf(barControl);
    return barControl->GetDockingStyle() != dsNone && !barControl->IsMainMenu() &&
           (bar == nullptr || !bar->IsStatusBarLike());
}

TdxBarXPPainter& ThemedPainter()
{
    // One instance, built on first use, serves every painter of this class, so nothing specific to
    // a bar may be kept in it.
    static TdxBarXPPainter painter;
    return painter;
}
} // namespace

// --- Metrics and colours -----------------------------------------------------------------------------

int TdxBarOffice11Painter::GetFrameWidth() { return 3; }
int TdxBarOffice11Painter::GetFrameHeight() { return 3; }
int TdxBarOffice11Painter::GetBorderExtra() { return 2; }
int TdxBarOffice11Painter::GetFingerIndent() { return TdxBarFlatPainter::GetFingerIndent() + GetFingerExtraIndent(); }
int TdxBarOffice11Painter::GetFingerExtraIndent() { return 2; }
int TdxBarOffice11Painter::GetGlyphScale(TCustomdxBarControl*, int) { return 13; }
bool TdxBarOffice11Painter::HasGradientBackground() { return true; }
bool TdxBarOffice11Painter::SubMenuBackgroundHasGlyphColumn() { return true; }
bool TdxBarOffice11Painter::MakeDisabledImagesFaded(TCustomdxBarControl*) { return true; }
bool TdxBarOffice11Painter::AllowsGlyphShadow() { return !BarOffice11UsesSchemeColors(); }
HBRUSH TdxBarOffice11Painter::GetBarBrush(TCustomdxBarControl*) { return EB(19); }
HBRUSH TdxBarOffice11Painter::GetBackgroundBrushEx(TCustomdxBarControl*) { return EB(19); }
HBRUSH TdxBarOffice11Painter::GetSubMenuBrush(TCustomdxBarControl*) { return EB(19); }
HBRUSH TdxBarOffice11Painter::GetDockedBarBrush(TCustomdxBarControl* barControl) { return TdxBarFlatPainter::GetDockedBarBrush(barControl); }
HBRUSH TdxBarOffice11Painter::GetCheckedBrush(TCustomdxBarControl*) { return EB(27); }
HBRUSH TdxBarOffice11Painter::GetPressedBrush(TCustomdxBarControl*) { return EB(28); }
HBRUSH TdxBarOffice11Painter::GetHotBrush(TCustomdxBarControl*) { return EB(20); }
HBRUSH TdxBarOffice11Painter::GetControlBrush(TControl*) { return EB(26); }
TColor TdxBarOffice11Painter::GetCaptionColor(bool) { return E(16); }
TColor TdxBarOffice11Painter::GetActiveCaptionTextColor() { return Office11Color(28); }

TColor TdxBarOffice11Painter::GetCaptionGlyphColor(TCustomdxBarControl*, int state)
{
    // States 1 and 2 have a highlighted face in DrawCaptionButton, where the glyph needs the dark
    // colour. Otherwise the button blends into the caption and the glyph takes the caption's text
    // colour.
    return state == 1 || state == 2 ? BarOffice11GlyphBlack() : Office11Color(28);
}

TColor TdxBarOffice11Painter::GetTextColor(TdxBarItemControl*, bool selected, bool flat)
{
    return selected && !flat ? TColor(clWhite) : E(30);
}

void TdxBarOffice11Painter::GetDisabledTextColors(TdxBarItemControl*, bool, TColor& shadow, TColor& text, bool)
{
    // Shadow and text share one colour, so disabled text gets no lighter edge.
    shadow = text = E(31);
}

// Later tests override earlier ones. Disabled items return at once, whatever else is set;
// unselected ones take the bar's brush, and being dropped down counts just for selected items.
void TdxBarOffice11Painter::GetItemColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& textColor)
{
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    if (!params->Enabled) {
        textColor = E(31);
        brush = GetSysColorBrush(COLOR_BTNFACE);
        return;
    }
    textColor = E(30);
    if (!params->Selected) {
        brush = bar != nullptr ? bar->GetBarBrush() : GetBarBrush(bar);
        return;
    }
    brush = params->DroppedDown ? GetPressedBrush(bar) : GetHotBrush(bar);
    if (IsWhiteButtonFace())
        textColor = clWhite;
    // Comes after the white-face test on purpose: for a dropped-down item without scheme colours
    // the highlight text colour wins over white.
    if (params->DroppedDown && !BarOffice11UsesSchemeColors())
        textColor = clHighlightText;
}

void TdxBarOffice11Painter::GetComboButtonColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& color)
{
    // The text colour stays as GetItemColors set it and just the brush is replaced. The test for
    // DroppedDown comes last, so an open combo shows the pressed brush even when it is not
    // selected.
    GetItemColors(params, brush, color);
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    if (params->Enabled && params->Selected)
        brush = GetHotBrush(bar);
    if (params->DroppedDown)
        brush = GetPressedBrush(bar);
}

TColor TdxBarOffice11Painter::GetEditBackColor(TdxBarItemControlDrawParams*) { return clBtnFace; }
TColor TdxBarOffice11Painter::GetEditTextColor() { return E(30); }
TColor TdxBarOffice11Painter::GetEditDisabledTextColor() { return E(31); }
// The rectangle holds four border widths, not a position. They match DrawEditBorder, which draws
// one pixel of frame and moves the rectangle in by one.
void TdxBarOffice11Painter::GetEditBorderRect(TRect& r) { r = {1, 1, 1, 1}; }

bool TdxBarOffice11Painter::IsEditHot(TdxBarItemControlDrawParams* params)
{
    return params != nullptr && params->Orientation == kBarOrientationMenu && params->Selected;
}

bool TdxBarOffice11Painter::IsEditSelected(TdxBarItemControlDrawParams* params) { return IsEditHot(params); }
bool TdxBarOffice11Painter::IsEditCaptionPainted() { return true; }
bool TdxBarOffice11Painter::PaintsEditorButtonBackground(int state) { return state == 0 || state == 3; }
TColor TdxBarOffice11Painter::GetSpinButtonColor() { return E(2); }
HBRUSH TdxBarOffice11Painter::GetStaticBorderBrush(TdxBarItemControl*, int) { return EB(18); }
TColor TdxBarOffice11Painter::GetMenuSeparatorColor() { return E(14); }

HBRUSH TdxBarOffice11Painter::GetItemNormalBrush(TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    return bar != nullptr ? bar->GetBarBrush() : GetBarBrush(bar);
}

int TdxBarOffice11Painter::GetProgressExtra(TdxBarItemControlDrawParams* params)
{
    // A menu row painted without its glyph part still has the glyph column at its left, so the
    // column's width is returned as the extra. Elsewhere it is 0.
    if (params != nullptr && params->Orientation == kBarOrientationMenu && (params->PaintParts & kPaintPartGlyph) == 0)
        return GetSubMenuGlyphColumnWidth(BarControlOf(params->Control));
    return 0;
}

int TdxBarOffice11Painter::GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu)
{
    // A text height of 17 gives a column of 22 pixels. The background and the separators both ask
    // here, which keeps the separator lines starting beside the column.
    return menu != nullptr ? menu->GetTextHeight() + 5 : TdxBarFlatPainter::GetSubMenuGlyphColumnWidth(menu);
}

void TdxBarOffice11Painter::DeflateSubMenuRect(TCustomdxBarControl*, TRect& r) { InflateRect(r, -2, -4); }

void TdxBarOffice11Painter::CalcSubMenuGlyphSize(TcxCanvas* canvas, int textHeight, int& markHeight, int& glyphSize)
{
    TdxBarFlatPainter::CalcSubMenuGlyphSize(canvas, textHeight, markHeight, glyphSize);
    TBitmap* expand = Office11Glyph(ogSubMenuExpand);
    // The expand button is made exactly high enough for its glyph: a 16 pixel glyph with a border
    // of 1 gives 18. DrawExpandArrows subtracts the same border again, so both must use
    // GetSubMenuBorderSize. Without a glyph the flat painter's height stands.
    if (expand != nullptr)
        markHeight = expand->GetHeight() + 2 * GetSubMenuBorderSize();
}

void TdxBarOffice11Painter::GetSingleBorderRect(TdxBar* bar, TdxBarDockingStyle style, TRect& r)
{
    // The result is a set of border widths. The main menu has them across the bar alone: top and
    // bottom when horizontal, left and right when docked at a side.
    if (bar != nullptr && bar->GetIsMainMenu())
        r = style == dsLeft || style == dsRight ? TRect{2, 0, 2, 0} : TRect{0, 2, 0, 2};
    else
        r = {2, 2, 2, 2};
}

void TdxBarOffice11Painter::GetDockedBorderWidths(TCustomdxBarControl* barControl, TRect& r)
{
    GetSingleBorderRect(BarOf(barControl), barControl != nullptr ? barControl->GetDockingStyle() : dsTop, r);
}

void TdxBarOffice11Painter::CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r)
{
    TdxBarFlatPainter::CalcBarSizingRect(barControl, r);
    if (!HasRoundedOutline(barControl) || barControl->GetDockingStyle() == dsNone)
        return;
    // The rounded outline needs one more pixel on both long sides and two at the far end. A
    // horizontal rectangle {0, 0, 100, 26} becomes {0, -1, 102, 27}.
    if (IsSideDocked(barControl)) {
        --r.Left;
        ++r.Right;
        r.Bottom += 2;
    } else {
        --r.Top;
        r.Right += 2;
        ++r.Bottom;
    }
}

void TdxBarOffice11Painter::InvalidateMark(TCustomdxBarControl* barControl)
{
    // In the message below, a wParam of 1 stands for the whole frame instead of an update region.
    TdxBarFlatPainter::InvalidateMark(barControl);
    // A docked bar's drawn frame holds nothing of the mark's state (the mark's gradient stays in
    // the client area), so it is left as it is: painting it again cost as much as the mark. A
    // skinned frame shows the bar's hot state, which it takes up here.
    if (UsesSkin() && barControl->HandleAllocated() && barControl->GetDockingStyle() != dsNone)
        barControl->Perform(WM_NCPAINT, 1, 0);
}

int TdxBarOffice11Painter::GetStatusBarTopIndent(TdxBarManager*) { return 2; }

bool TdxBarOffice11Painter::BarHasShadow(TCustomdxBarControl* barControl)
{
    return barControl != nullptr && barControl->IsPopupWindow();
}

// While the manager has visual styles active these follow the themed look.
void TdxBarOffice11Painter::GetScrollArrowSize(TdxBarManager* manager, TSize& size)
{
    if (UsesVisualStyles(manager))
        ThemedPainter().GetScrollArrowSize(manager, size);
    else
        TdxBarFlatPainter::GetScrollArrowSize(manager, size);
}

void TdxBarOffice11Painter::FillStatusBarBackground(TControl* control, HDC dc, TColor color, HBRUSH brush,
                                                    const TRect& bounds, const TRect& r)
{
    // The control need not be a bar. If it is something else the cast gives null, no manager is
    // found and the flat look is used.
    auto* barControl = dynamic_cast<TCustomdxBarControl*>(control);
    if (UsesVisualStyles(barControl != nullptr ? barControl->GetBarManager() : nullptr))
        ThemedPainter().FillStatusBarBackground(control, dc, color, brush, bounds, r);
    else
        TdxBarFlatPainter::FillStatusBarBackground(control, dc, color, brush, bounds, r);
}

void TdxBarOffice11Painter::DrawResizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    // Unlike FillStatusBarBackground, this and the next two methods read the manager straight from
    // barControl, which therefore must not be null.
    if (UsesVisualStyles(barControl->GetBarManager()))
        ThemedPainter().DrawResizeGrip(barControl, dc, brush, r);
    else
        TdxBarFlatPainter::DrawResizeGrip(barControl, dc, brush, r);
}

void TdxBarOffice11Painter::DrawBackgroundWithSizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush,
                                                       const TRect& r)
{
    if (UsesVisualStyles(barControl->GetBarManager()))
        ThemedPainter().DrawBackgroundWithSizeGrip(barControl, dc, brush, r);
    else
        TdxBarFlatPainter::DrawBackgroundWithSizeGrip(barControl, dc, brush, r);
}

void TdxBarOffice11Painter::DrawBarBackgroundRect(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    if (UsesVisualStyles(barControl->GetBarManager()))
        ThemedPainter().DrawBarBackgroundRect(barControl, dc, brush, r);
    else
        TdxBarFlatPainter::DrawBarBackgroundRect(barControl, dc, brush, r);
}

void TdxBarOffice11Painter::DrawPushButton(HDC dc, bool pressed, const AnsiString& text, const TRect& r)
{
    // No control is passed in, so there is no manager to check and the availability of styles
    // alone decides.
    if (AreVisualStylesAvailable(0))
        ThemedPainter().DrawPushButton(dc, pressed, text, r);
    else
        TdxBarFlatPainter::DrawPushButton(dc, pressed, text, r);
}

// --- Docks and bars ------------------------------------------------------------------------------------

void TdxBarOffice11Painter::FillDockBackground(TControl* control, HDC dc, TColor, HBRUSH, const TRect& origin,
                                               const TRect& r)
{
    // A horizontal gradient across the whole dock; docks at the sides take one end's colour.
    const TAlign align = control != nullptr ? control->GetAlign() : alTop;
    // The gradient is laid over the whole of origin and the clip cuts out r, so pieces painted at
    // different times agree. With origin from 0 to 1000 and r from 400 to 500, the piece shows the
    // gradient between 40 and 50 percent.
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    if (align == alLeft)
        FillRectSolid(dc, r, E(2));
    else if (align == alRight)
        FillRectSolid(dc, r, E(3));
    else
        FillGradientRect(dc, origin, E(2), E(3), true);
    RestoreClipRgn(dc, clip);
}

void TdxBarOffice11Painter::FillDockControlBackground(TControl* control, HDC dc, TColor color, HBRUSH brush,
                                                      const TRect& origin, const TRect& r)
{
    auto* barControl = dynamic_cast<TCustomdxBarControl*>(control);
    // Floating bars (which show a caption) and bars inside popups keep the plain background.
    if (barControl != nullptr && (barControl->IsInsidePopup() || barControl->GetDockingStyle() == dsNone)) {
        TdxBarFlatPainter::FillDockControlBackground(control, dc, color, brush, origin, r);
        return;
    }
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    // The gradient's height comes from the control's client area and not from r, so a partial
    // repaint gets the same colours as a full one. Without a control r itself has to serve.
    TRect client = control != nullptr ? control->GetClientRect() : r;
    client.Left = std::max(client.Left, r.Left);  // the colours change only from top to bottom
    client.Right = std::min(client.Right, r.Right);
    FillGradientRect(dc, client, E(0), E(1), false);
    RestoreClipRgn(dc, clip);
}

void TdxBarOffice11Painter::DrawDockedBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                                    const TRect& origin, const TRect& r)
{
    TdxBar* bar = BarOf(barControl);
    // The same rule as HasRoundedOutline, except that a missing control counts as having its own
    // gradient. ContinueDockBackground is therefore reached with a real control.
    const bool ownGradient = barControl == nullptr || (!barControl->IsMainMenu() && (bar == nullptr || bar->FBorderStyle == bbsSingle));
    if (!ownGradient) {
        ContinueDockBackground(barControl, dc, color, brush, origin, r);
        return;
    }
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    // Starts in window coordinates and drops the outermost line on both long sides, which the
    // frame painting leaves out of its gradient as well.
    TRect whole = barControl != nullptr ? TRect{0, 0, barControl->GetWidth(), barControl->GetHeight()} : origin;
    const bool vertical = IsSideDocked(barControl);
    if (vertical)
        InflateRect(whole, -1, 0);
    else
        InflateRect(whole, 0, -1);
    if (barControl != nullptr) {
        // The client area lies inside the window's border: the gradient keeps the window's phase.
        TRect windowRect, clientRect;
        GetWindowRect(barControl->Handle(), &windowRect);
        POINT p{0, 0};
        ClientToScreen(barControl->Handle(), &p);
        // Moves from window to client coordinates. With a 300 by 26 window at (100, 50) and its
        // client area starting at (102, 52), the shift is (-2, -2) and a horizontal bar's gradient
        // covers rows -1 to 22, which are window rows 1 to 24 as in DrawBarNonClientArea.
        OffsetRect(whole, windowRect.Left - p.X, windowRect.Top - p.Y);
        // The size is taken again from the real window, less the two lines dropped across the bar.
        whole.Right = whole.Left + windowRect.Width() - (vertical ? 2 : 0);
        whole.Bottom = whole.Top + windowRect.Height() - (vertical ? 0 : 2);
        (void)clientRect;
    }
    // The colours change only across the bar: along it the gradient needs to cover r alone.
    if (vertical) {
        whole.Top = std::max(whole.Top, r.Top);
        whole.Bottom = std::min(whole.Bottom, r.Bottom);
    } else {
        whole.Left = std::max(whole.Left, r.Left);
        whole.Right = std::min(whole.Right, r.Right);
    }
    FillBarOffice11TwoStageGradient(dc, whole, E(0), E(1), vertical);
    RestoreClipRgn(dc, clip);
}

// A bar without its own gradient (the main menu, a borderless bar) lets the dock's background run on
// through it: the dock's client area, in the bar's client coordinates, is the fill's origin.
void TdxBarOffice11Painter::ContinueDockBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                                   const TRect& origin, const TRect& r)
{
    TControl* dock = barControl->GetParent();
    // Without a dock or a window there are no screen positions to compare, so the flat background
    // is drawn.
    if (dock == nullptr || !barControl->HandleAllocated()) {
        TdxBarFlatPainter::DrawDockedBarBackground(barControl, dc, color, brush, origin, r);
        return;
    }
    TRect dockRect = dock->GetClientRect();
    const TPoint dockOrigin = dock->ClientToScreen({0, 0});
    const TPoint barOrigin = barControl->ClientToScreen({0, 0});
    // With the dock's client area at screen (0, 100) and the bar's at (12, 103), the dock
    // rectangle moves by (-12, -3), and the bar's first column gets the colour of the dock's
    // column 12.
    OffsetRect(dockRect, dockOrigin.X - barOrigin.X, dockOrigin.Y - barOrigin.Y);
    FillDockBackground(dock, dc, color, brush, dockRect, r);
}

void TdxBarOffice11Painter::FillBarEmptyArea(TCustomdxBarControl* barControl, HDC dc)
{
    if (barControl == nullptr)
        return;
    TRect r = barControl->GetClientRect();
    FillWith(dc, r, EB(19));
}

TRect TdxBarOffice11Painter::CalcFingerRect(TCustomdxBarControl* barControl, const TRect& r)
{
    // Leaves the border of two pixels, goes in by the finger indent along the bar and takes
    // another three off both ends across it. On a horizontal bar 26 high the grip covers rows 5 to
    // 20.
    TRect inner = r;
    InflateRect(inner, -2, -2);
    if (IsSideDocked(barControl)) {
        inner.Top += GetFingerIndent();
        inner.Bottom = inner.Top + GetFingerOffset();
        InflateRect(inner, -3, 0);
    } else {
        inner.Left += GetFingerIndent();
        inner.Right = inner.Left + GetFingerOffset();
        InflateRect(inner, 0, -3);
    }
    return inner;
}

void TdxBarOffice11Painter::DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    // Floating bars have no dock to continue and no rounded outline; the flat painter handles
    // their frame.
    if (barControl == nullptr || barControl->GetDockingStyle() == dsNone) {
        TdxBarFlatPainter::DrawBarNonClientArea(barControl, dc, brush, r);
        return;
    }
    const bool vertical = IsSideDocked(barControl);
    // The dock continued under the whole window first.
    TControl* dock = barControl->GetParent();
    TRect dockRect = r;
    if (dock != nullptr) {
        // The bar's position is relative to the dock's client area, so subtracting it gives the
        // dock rectangle in window coordinates. For a bar at (12, 3) it moves by (-12, -3).
        dockRect = dock->GetClientRect();
        OffsetRect(dockRect, -barControl->GetLeft(), -barControl->GetTop());
    }
    FillDockBackground(dock, dc, clNone, nullptr, dockRect, r);
    const Turned t{dc, r, vertical};
    const int len = t.Length(), thick = t.Thickness();
    if (barControl->IsMainMenu())
        return;  // two-pixel bands of dock at both ends, no outline
    // The bar's own gradient across it, then the outline pixel by pixel.
    TRect barRect = r;
    // The bar's gradient skips two pixels at the start and one on both long sides, where the dock
    // painted before stays visible. It runs up to the far end, whose corners are cut back below.
    if (vertical)
        barRect = {r.Left + 1, r.Top + 2, r.Right - 1, r.Bottom};
    else
        barRect = {r.Left + 2, r.Top + 1, r.Right, r.Bottom - 1};
    // The dock colour under a pixel, as the dock's own fill made it.
    auto dockAt = [&](int along, int across) {
        const TPoint p = t.At(along, across);
        return DockColorAt(dock, dockRect, p.X);
    };
    {
        TdxSavedClip clip = SaveClipRgn(dc);
        IntersectClipRect(dc, barRect.Left, barRect.Top, barRect.Right, barRect.Bottom);
        // The gradient is measured from the window rectangle, as in DrawDockedBarBackground, and
        // the clip above limits where it lands. Changing one of the two would make frame and
        // client area differ in colour.
        TRect gradient = r;
        if (vertical)
            InflateRect(gradient, -1, 0);
        else
            InflateRect(gradient, 0, -1);
        FillTwoStageGradientRect(dc, gradient, E(0), E(1), vertical);
        RestoreClipRgn(dc, clip);
    }
    // Samples the painted gradient halfway along the bar, away from the corners, so it must not be
    // used before the fill above.
    auto bar = [&](int across) { return t.Get(len / 2, across); };
    // The bottom line stops before the mark. With a length of 200 and a mark of 12, end is 188 and
    // the line covers 4 to 185.
    const int end = barControl->IsMarkVisible() ? len - GetMarkSize() : len;
    // The start: the two-pixel margin and the top row stay dock; the corners are rounded with
    // blended pixels.
    t.Set(2, 1, dockAt(2, 1));
    t.Set(2, thick - 2, dockAt(2, thick - 2));
    t.Set(3, thick - 1, dockAt(3, thick - 1));
    t.Set(2, thick - 1, dockAt(2, thick - 1));
    // On a bar 26 thick, (3, 23) gets the full edge colour, (2, 23) and (3, 24) half of it over
    // the dock, and (2, 24), (2, 25) and (3, 25) stay dock. Together they read as a rounded
    // corner.
    t.Set(3, thick - 3, E(11));
    t.Set(2, thick - 3, Half(dockAt(2, thick - 3), E(11)));
    t.Set(3, thick - 2, Half(dockAt(3, thick - 2), E(11)));
    // The upper start corner has no dark edge, so the dock is blended with the bar's own colour at
    // the same depth.
    t.Set(2, 2, Half(dockAt(2, 2), bar(2)));
    t.Set(3, 1, Half(dockAt(3, 1), bar(1)));
    // The dark bottom line.
    t.Line(4, end - 2, thick - 1, E(10));
    if (!barControl->IsMarkVisible()) {
        // The far end without mark: bar colour, its corners blended like the start's.
        t.Set(len - 1, 1, dockAt(len - 1, 1));
        t.Set(len - 2, 1, Half(dockAt(len - 2, 1), E(11)));
        t.Set(len - 1, 2, Half(dockAt(len - 1, 2), E(11)));
        t.Set(len - 2, 2, E(11));
        // The lower far corner meets the dark bottom line and so uses that line's colour, where
        // the upper one uses the edge colour. For 200 by 26, (198, 24) is solid, its neighbours
        // (199, 24) and (198, 25) are half blended and (199, 25) is dock.
        t.Set(len - 2, thick - 2, E(10));
        t.Set(len - 1, thick - 2, Half(dockAt(len - 1, thick - 2), E(10)));
        t.Set(len - 2, thick - 1, Half(dockAt(len - 2, thick - 1), E(10)));
        t.Set(len - 1, thick - 1, dockAt(len - 1, thick - 1));
    }
    // The four outer corners belong to the dock.
    t.Set(0, 0, dockAt(0, 0));
    t.Set(0, thick - 1, dockAt(0, thick - 1));
    t.Set(len - 1, 0, dockAt(len - 1, 0));
    t.Set(len - 1, thick - 1, dockAt(len - 1, thick - 1));
    // The finger comes last, on top of the finished gradient. The direction is inverted because
    // the grip runs across the bar: upright on a horizontal one.
    if (ShowsFinger(barControl))
        DrawDotGrip(barControl, dc, !vertical, CalcFingerRect(barControl, r));
}

void TdxBarOffice11Painter::DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width,
                                              const TRect& rect)
{
    TRect r = rect;
    // Both branches paint three rings, the width GetFrameWidth reports. Inside a popup that is one
    // border line and two rings in the given brush, which must change in number if the frame width
    // does.
    if (barControl != nullptr && barControl->IsInsidePopup()) {
        FrameWith(dc, r, EB(18));
        for (int ring = 1; ring < GetFrameWidth(); ++ring) {
            InflateRect(r, -1, -1);
            FrameWith(dc, r, brush);
        }
    } else {
        FrameWith(dc, r, EB(16));
        InflateRect(r, -1, -1);
        FrameWith(dc, r, EB(16));
        InflateRect(r, -1, -1);
        FrameWith(dc, r, EB(17));
        // Gives the four corners of the innermost ring the colour of the outer rings, so that the
        // inside of the frame looks rounded.
        for (const TPoint& p : {TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Top}, TPoint{r.Left, r.Bottom - 1},
                                TPoint{r.Right - 1, r.Bottom - 1}})
            Pixel(dc, p.X, p.Y, E(16));
    }
    // Tells the caller how much of the rectangle the frame has used up.
    width = GetFrameWidth();
}

void TdxBarOffice11Painter::DrawFloatingCaption(TCustomdxBarControl* barControl, HDC dc, HBRUSH, bool active, TRect& r)
{
    // The brush passed in is replaced by the colour the bar gradients start with.
    TdxBarFlatPainter::DrawFloatingCaption(barControl, dc, EB(0), active, r);
}

void TdxBarOffice11Painter::DrawCaptionButton(TCustomdxBarControl*, HDC dc, int state, const TRect& rect)
{
    if (state == 0) {
        FillRectSolid(dc, rect, GetCaptionColor(true));
        return;
    }
    DrawSelectionFrame(dc, rect);
    TRect r = rect;
    InflateRect(r, -1, -1);
    FillWith(dc, r, EB(state == 1 ? 22 : 23));
}

void TdxBarOffice11Painter::DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    static constexpr int kTop[3] = {5, 7, 9};
    static constexpr int kBottom[3] = {4, 6, 8};
    // The state indexes the two colour arrays, so anything outside 0 to 2 is forced into range.
    const int state = std::clamp(barControl->GetMarkState(), 0, 2);
    const bool vertical = barControl->IsVerticalDocked();
    TRect g = r;
    if (HasRoundedOutline(barControl) && barControl->GetDockingStyle() != dsNone) {
        // The bar's background goes down first because the mark starts two pixels in and its
        // rounded corners are mixed with the pixels just before it.
        DrawBarBackgroundRect(barControl, dc, brush, r);
        if (vertical) {
            g.Top += 2;
            g.Left -= 2;
            g.Right += 2;
        } else {
            // A mark area {188, 0, 200, 22} becomes {190, -2, 200, 24}. The two pixels added above
            // and below equal the border widths from GetSingleBorderRect, so the mark's gradient
            // spans them too.
            g.Left += 2;
            g.Top -= 2;
            g.Bottom += 2;
        }
    }
    FillTwoStageGradientRect(dc, g, E(kTop[state]), E(kBottom[state]), vertical);
    if (HasRoundedOutline(barControl) && barControl->GetDockingStyle() != dsNone) {
        // The inner corners round off into the bar.
        const TColor corner = E(kBottom[state]);
        // The two corners to soften lie on the side facing the bar: the top ones on a vertical
        // bar, the left ones on a horizontal one.
        if (vertical) {
            Pixel(dc, g.Left, g.Top, Half(corner, PixelAt(dc, g.Left, g.Top - 1)));
            Pixel(dc, g.Right - 1, g.Top, Half(corner, PixelAt(dc, g.Right - 1, g.Top - 1)));
        } else {
            Pixel(dc, g.Left, g.Top, Half(E(kTop[state]), PixelAt(dc, g.Left - 1, g.Top)));
            Pixel(dc, g.Left, g.Bottom - 1, Half(corner, PixelAt(dc, g.Left - 1, g.Bottom - 1)));
        }
    }
}

void TdxBarOffice11Painter::DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    const bool plain = barControl->IsMainMenu() || !HasRoundedOutline(barControl);
    // Bars without the rounded outline place their glyphs two pixels further from the end and one
    // pixel off across the bar.
    const int f = plain ? 2 : 0, g = plain ? 1 : 0;
    const bool vertical = barControl->IsVerticalDocked();
    const TColor light = BarOffice11GlyphWhite(), dark = BarOffice11GlyphBlack();
    // A bar of five pixels with a small triangle below it, or beside it when vertical. On a
    // horizontal rounded bar whose mark ends at (200, 22), the bar lies at x 194 to 198 in row 14
    // and the triangle's tip is at (196, 19).
    auto customize = [&](int x, int y, TColor color) {
        if (!vertical) {
            FillRectSolid(dc, {x, y, x + 5, y + 1}, color);
            FillBarTriangle(dc, {x, y + 3}, {x + 4, y + 3}, {x + 2, y + 5}, color);
        } else {
            FillRectSolid(dc, {x, y, x + 1, y + 5}, color);
            FillBarTriangle(dc, {x + 3, y}, {x + 3, y + 4}, {x + 5, y + 2}, color);
        }
    };
    if (BarAllowQuickCustomizing(barControl)) {
        const int x = vertical ? r.Right - g - 8 : r.Right - f - 6;
        const int y = vertical ? r.Bottom - f - 6 : r.Bottom - g - 8;
        // The light copy lies one pixel right and down and must be drawn first, so that the dark
        // glyph covers it where they overlap.
        customize(x + 1, y + 1, light);
        customize(x, y, dark);
    }
    TdxBarItemLinks* links = barControl->GetItemLinks();
    // The chevrons tell the user that some links are not shown, so they appear when fewer links
    // are shown than could be.
    const bool hiddenItems = links != nullptr && links->GetShownLinkCount() < links->GetShowableLinkCount();
    if (!hiddenItems)
        return;
    auto chevron = [&](int a, int b, TColor color) {
        if (!vertical) {
            Pixel(dc, a, b, color);
            Pixel(dc, a + 1, b + 1, color);
            Pixel(dc, a, b + 2, color);
        } else {
            Pixel(dc, a, b, color);
            Pixel(dc, a + 1, b + 1, color);
            Pixel(dc, a + 2, b, color);
        }
    };
    // Two chevrons stand four pixels apart along the bar. On a horizontal rounded mark with its
    // right edge at 200 they start at x 193 and 197.
    for (int n = 0; n < 2; ++n) {
        int a = vertical ? r.Left - f + 3 : r.Right - f - 7;
        int b = vertical ? r.Bottom - g - 7 : r.Top - g + 3;
        if (vertical)
            b += 4 * n;
        else
            a += 4 * n;
        chevron(a + 1, b + 1, light);
        chevron(a, b, dark);
    }
}

void TdxBarOffice11Painter::DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                                             const TRect& rect)
{
    if (barControl != nullptr)
        DrawBarBackgroundRect(barControl, dc, brush, rect);
    else
        FillWith(dc, rect, brush);
    // A dark line and, beside it, a light one that is moved along by one pixel, which gives an
    // engraved look. For a height of 26 the dark one covers rows 3 to 21 and the light one 4 to
    // 22.
    TRect r = rect;
    const int offset = GetBarSeparatorOffset();
    if (horizontal) {
        r.Top += offset;
        FillRectSolid(dc, {r.Left + 3, r.Top, r.Right - 4, r.Top + 1}, E(14));
        FillRectSolid(dc, {r.Left + 4, r.Top + 1, r.Right - 3, r.Top + 2}, E(15));
    } else {
        r.Left += offset;
        FillRectSolid(dc, {r.Left, r.Top + 3, r.Left + 1, r.Bottom - 4}, E(14));
        FillRectSolid(dc, {r.Left + 1, r.Top + 4, r.Left + 2, r.Bottom - 3}, E(15));
    }
}

// --- Buttons -----------------------------------------------------------------------------------------

void TdxBarOffice11Painter::DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                             HBRUSH brush, const TRect& r)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    const bool menu = states.Orientation == kBarOrientationMenu;
    TBitmap* glyph;
    TCustomImageList* images;
    int index;
    // The lookup is made just to learn whether there is a glyph; the image it returns is not used
    // here.
    const bool hasGlyph = control->FindImageData(control->GetCurrentIconSize(), states.Enabled, glyph, images, index);
    // A selected menu row without a glyph, or an item with its own colour, is a plain fill and
    // gets no frame at all.
    if ((menu && states.Selected && !hasGlyph && !states.Down) || states.OwnColor) {
        FillWith(dc, r, brush);
        return;
    }
    const bool vertical = IsSideDocked(bar) || states.Orientation == kBarOrientationVertical;
    const bool quick = bar != nullptr && bar->IsQuickControl();
    const bool openMenuButton = states.DroppedDown && !quick && !states.Down;
    // A button with its menu open takes the bar's own gradient, so that button and menu look
    // joined, unless it is a quick control or is down.
    if (openMenuButton) {
        FillGradientRect(dc, r, E(0), E(1), vertical);
    } else if (!menu && (states.Down || states.Selected || states.Pressed)) {
        const bool pressedLook = states.Pressed || states.Down;
        // Inside popups the faces are flat colours, without a gradient.
        if (bar != nullptr && bar->IsInsidePopup()) {
            FillWith(dc, r, EB(pressedLook ? 26 : 22));
        } else if (states.Selected && !pressedLook) {
            FillGradientRect(dc, r, E(22), E(23), vertical);
        } else if (states.Selected) {
            // A button both down and under the mouse uses the same two colours in reverse order,
            // which sets it apart from one that is merely down and gets E(24) to E(25) further on.
            FillGradientRect(dc, r, E(25), E(24), vertical);
        } else if (E(24) == E(25)) {
            FillWith(dc, r, EB(27));
        } else {
            FillGradientRect(dc, r, E(24), E(25), vertical);
        }
    } else {
        // Reached by idle buttons and by the remaining menu cases, which show the item's normal
        // background.
        FillItemBackgroundRect(control, dc, states.Down || states.Selected || states.Pressed, brush, r);
    }
    // The frame is chosen separately from the face, with the open menu first. The plain frame at
    // the end is left for checked menu rows that are not selected.
    if (states.DroppedDown)
        DrawOpenMenuButtonFrame(bar, dc, control->GetSubMenuControl(), control, r);
    else if (states.Selected || (states.Down && !menu))
        DrawSelectionFrame(dc, r);
    else if (states.Down)
        FrameWith(dc, r, EB(18));
}

void TdxBarOffice11Painter::DrawGlyph(TdxBarItemControl* control, HDC dc, int imageIndex, const TdxBarButtonStates& states,
                                      TCustomImageList* images, TBitmap* glyph, TRect r, bool inflate, HBRUSH)
{
    // The face is the gradient the border drew: the glyph goes on without a fill of its own.
    TdxBarFlatPainter::DrawGlyph(control, dc, imageIndex, states, images, glyph, r, inflate, nullptr);
}

void TdxBarOffice11Painter::DrawArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool)
{
    // There are two shapes: any direction other than down gives the second one.
    DrawOffice11ArrowInRect(dc, r, direction == kBarArrowDown, enabled, selected);
}

void TdxBarOffice11Painter::DrawSizedArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool,
                                           int size)
{
    DrawOffice11Arrow(dc, r, direction == kBarArrowDown, size, enabled, selected);
}

// --- Menus -------------------------------------------------------------------------------------------

void TdxBarOffice11Painter::DrawMenuRowRing(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // The ring shows the menu background, the glyph column's gradient included.
    TCustomdxBarControl* menu = BarControlOf(params->Control);
    if (menu == nullptr)
        return;
    HDC dc = params->Canvas->GetHandle();
    TdxSavedClip clip = SaveClipRgn(dc);
    // Cutting the inside out of the clip leaves a ring one pixel wide, so the row's content is not
    // painted over.
    ExcludeClipRect(dc, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    DrawSubMenuBackground(menu, dc, clNone, GetSubMenuBrush(menu), r);
    RestoreClipRgn(dc, clip);
}

void TdxBarOffice11Painter::FillMenuRow(TdxBarItemControlDrawParams* params, const TdxBarButtonStates&, const TRect& r,
                                        const TRect&)
{
    TCustomdxBarControl* menu = BarControlOf(params->Control);
    HDC dc = params->Canvas->GetHandle();
    if (params->Selected) {
        FillWith(dc, r, GetHotBrush(menu));
    } else if (menu != nullptr) {
        TdxSavedClip clip = SaveClipRgn(dc);
        IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        // The rectangle is one pixel larger than the row, and the clip set above keeps the surplus
        // off the neighbours. The menu background is repeated, not a flat colour, because the row
        // crosses the glyph column's gradient.
        DrawSubMenuBackground(menu, dc, clNone, GetSubMenuBrush(menu), {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
        RestoreClipRgn(dc, clip);
    }
}

void TdxBarOffice11Painter::DrawSubMenuBackground(TCustomdxBarControl* menu, HDC dc, TColor color, HBRUSH brush,
                                                  const TRect& r)
{
    TBitmap* bitmap = menu != nullptr ? menu->GetBackgroundBitmap() : nullptr;
    // A menu with a background bitmap shows that instead, without the glyph column.
    if (bitmap != nullptr && !bitmap->GetEmpty()) {
        TdxBarFlatPainter::DrawSubMenuBackground(menu, dc, color, brush, r);
        return;
    }
    TdxSavedClip clip = SaveClipRgn(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    const int column = GetSubMenuGlyphColumnWidth(menu);
    const TRect client = menu != nullptr ? menu->GetClientRect() : r;
    // The column is fixed to the client area's left edge and not to r, so a row or a partial
    // repaint gets the same gradient. With a column of 22 and r starting at 10, the clip shows the
    // gradient from 10 and the plain part starts at 22.
    const TRect glyphColumn{client.Left, r.Top, client.Left + column, r.Bottom};
    FillTwoStageGradientRect(dc, glyphColumn, E(0), E(1), true);
    FillWith(dc, {glyphColumn.Right, r.Top, r.Right, r.Bottom}, EB(19));
    RestoreClipRgn(dc, clip);
}

void TdxBarOffice11Painter::DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    FrameWith(dc, r, EB(18));
    // Inside the frame only the band around the client area is the outline's: the client area
    // paints itself, and a printed menu draws its outline after its client.
    TdxSavedClip clip = SaveClipRgn(dc);
    if (menu != nullptr && menu->HandleAllocated()) {
        RECT window;
        GetWindowRect(menu->Handle(), &window);
        const TPoint origin = menu->ClientToScreen({0, 0});
        const TRect client = menu->GetClientRect();
        // The distance between window and client origin, added to r, places the client area in
        // this DC. A window at (500, 300) whose client starts at (503, 303) gives an offset of 3
        // both ways.
        const int left = r.Left + origin.X - window.Left;
        const int top = r.Top + origin.Y - window.Top;
        ExcludeClipRect(dc, left, top, left + client.Right, top + client.Bottom);
    }
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // For a menu without a window nothing was excluded, so this covers the whole inside.
    FillWith(dc, inner, EB(19));
    RestoreClipRgn(dc, clip);
}

void TdxBarOffice11Painter::DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH, const TRect& r)
{
    TBitmap* bitmap = menu != nullptr ? menu->GetBackgroundBitmap() : nullptr;
    // A frame of one colour is right when there is no glyph column to continue, as with a
    // background bitmap.
    if ((bitmap != nullptr && !bitmap->GetEmpty()) || !SubMenuBackgroundHasGlyphColumn()) {
        FrameWith(dc, r, EB(19));
        return;
    }
    FillWith(dc, {r.Left, r.Top, r.Right, r.Top + 1}, EB(19));
    FillWith(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, EB(19));
    FillWith(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, EB(19));
    // The left side takes the colour the glyph column's gradient starts with, so the column seems
    // to reach the outline. It leaves out the first and last row, which belong to the top and
    // bottom lines.
    FillWith(dc, {r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, EB(0));
}

void TdxBarOffice11Painter::DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& rect)
{
    TRect r = rect;
    const bool hot = menu != nullptr && menu->GetMarkState() == 1;
    if (hot) {
        DrawSelectionFrame(dc, r);
        InflateRect(r, -1, -1);
        FillWith(dc, r, EB(20));
    } else {
        FillWith(dc, r, EB(29));
    }
    TRect grip = r;
    // Leaves the grip in the middle half of the bar. For a width of 100 it covers 26 to 74
    // normally; when hot, r has already lost a pixel at both ends and the grip covers 25 to 75.
    const int quarter = grip.Width() / 4 + (hot ? 0 : 1);
    InflateRect(grip, -quarter, hot ? -1 : -2);
    DrawDotGrip(menu, dc, false, grip);
}

void TdxBarOffice11Painter::DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams*,
                                                     const TRect& r, TcxCanvas* canvas)
{
    DrawSubMenuBackground(menu, canvas->GetHandle(), clNone, GetSubMenuBrush(menu), r);
    const int column = GetSubMenuGlyphColumnWidth(menu);
    // The line is one row high in the middle of the item and begins beyond the glyph column, which
    // runs through unbroken.
    const int y = (r.Top + r.Bottom) / 2;
    DrawMenuSeparatorLine(canvas, {r.Left + column + SubMenuBeginGroupIndent(), y, r.Right, y + 1});
}

void TdxBarOffice11Painter::DrawExpandArrows(TCustomdxBarControl*, HDC dc, bool, const TRect& r)
{
    TBitmap* glyph = Office11Glyph(ogSubMenuExpand);
    if (glyph == nullptr)
        return;
    const int w = glyph->GetWidth(), h = glyph->GetHeight();
    // The glyph is centred between the borders. When the button has the height from
    // CalcSubMenuGlyphSize, side equals h and the glyph sits directly below the upper border.
    const int side = r.Height() - 2 * GetSubMenuBorderSize();
    const int x = r.Left + (r.Width() - w) / 2;
    const int y = r.Top + GetSubMenuBorderSize() + (side - h) / 2;
    // The glyph goes on transparently: its bottom-left colour is background, where the button shows.
    TransparentBlt(dc, x, y, w, h, glyph->GetCanvas()->GetHandle(), 0, 0, w, h,
                   ColorToRGB(glyph->GetCanvas()->GetPixels(0, h - 1)));
}

void TdxBarOffice11Painter::DrawMarkState(TCustomdxBarControl* barControl, HDC dc, const TRect& r, int state)
{
    if (state == 0)
        return;
    DrawSelectionFrame(dc, r);
    // The strip of two pixels lies outside r, to its right, so the caller's clip must allow for
    // it.
    FillWith(dc, {r.Right, r.Top, r.Right + 2, r.Bottom}, GetHotBrush(barControl));
}

// --- Edits and combos --------------------------------------------------------------------------------

void TdxBarOffice11Painter::DrawEditFrame(HDC dc, TColor, const TRect& rect)
{
    TRect r = rect;
    FrameWith(dc, r, EB(18));
    InflateRect(r, -1, -1);
    FrameWith(dc, r, EB(19));
}

void TdxBarOffice11Painter::DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r)
{
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    // Selected comes before disabled, so a selected edit shows the selection frame even when it is
    // disabled.
    if (params->Selected)
        DrawSelectionFrame(dc, r);
    else if (!params->Enabled)
        FrameRectSolid(dc, r, E(31));
    else if (params->Orientation != kBarOrientationMenu)
        DrawItemFrameRect(params->Control, dc, false, GetBarBrush(bar), r);
    else
        FrameWith(dc, r, EB(26));
    // The caller's rectangle shrinks by the frame just drawn and then describes the edit's inside.
    InflateRect(r, -1, -1);
}

void TdxBarOffice11Painter::DrawEditButtonFace(TdxBarItemControl* control, HDC dc, bool pressed, bool raised, bool enabled,
                                               const TRect& rect)
{
    TCustomdxBarControl* bar = BarControlOf(control);
    TRect r = rect;
    // A raised button ignores the enabled flag, and pressed has an effect in this branch alone.
    if (raised) {
        DrawSelectionFrame(dc, r);
        InflateRect(r, -1, -1);
        FillWith(dc, r, pressed ? GetPressedBrush(bar) : GetHotBrush(bar));
    } else if (enabled) {
        FrameWith(dc, r, GetBarBrush(bar));
        InflateRect(r, -1, -1);
        FillWith(dc, r, EB(26));
    } else {
        FrameRectSolid(dc, r, E(31));
        InflateRect(r, -1, -1);
        FillRectSolid(dc, r, clBtnFace);
    }
}

void TdxBarOffice11Painter::DrawComboButtonFace(TdxBarItemControl* control, HDC dc, int orientation, HBRUSH brush,
                                                bool selected, bool pressed, const TRect& rect)
{
    TRect r = rect;
    if (selected) {
        // The selection frame goes one pixel outside the button on all sides, over the
        // neighbouring frame, while the gradient fills the original rectangle.
        InflateRect(r, 1, 1);
        DrawSelectionFrame(dc, r);
        InflateRect(r, -1, -1);
        if (pressed)
            FillGradientRect(dc, r, E(25), E(24), false);
        else
            FillGradientRect(dc, r, E(22), E(23), false);
        return;
    }
    const bool enabled = control != nullptr && control->GetEnabled();
    FrameWith(dc, r, enabled ? EB(26) : brush);
    // Also paints the column just left of the button, outside rect, so that the button joins the
    // edit field without a gap.
    FillWith(dc, {r.Left - 1, r.Top, r.Left, r.Bottom}, enabled ? EB(26) : brush);
    InflateRect(r, -1, -1);
    if (orientation == kBarOrientationMenu && enabled)
        FillWith(dc, r, EB(26));
    else if (control != nullptr && control->GetBarControl() != nullptr)
        DrawBarBackgroundRect(control->GetBarControl(), dc, brush, r);
    else
        FillWith(dc, r, brush);
}

void TdxBarOffice11Painter::DrawEditorButtonBackground(TdxBarItemControlDrawParams* params, int, HBRUSH brush,
                                                       const TRect& r)
{
    if (params->Orientation == kBarOrientationMenu)
        FillWith(params->Canvas->GetHandle(), r, EB(26));
    else
        FillItemBackgroundRect(params->Control, params->Canvas->GetHandle(), params->Control->RarelyUsed, brush, r);
}

// --- Operations of the flat look -----------------------------------------------------------------------

void TdxBarOffice11Painter::DrawItemFrame(TdxBarItemControl* control, HDC dc, bool down, bool selected, int orientation,
                                          HBRUSH brush, const TRect& r)
{
    const bool menu = orientation == kBarOrientationMenu;
    // Selected items get the selection frame everywhere, and so do pressed ones on a bar. A menu
    // item that is not selected gets the plain frame whether or not it is down.
    if (!selected && !menu && !down)
        DrawItemFrameRect(control, dc, false, brush, r);
    else if (selected || !menu)
        DrawSelectionFrame(dc, r);
    else
        FrameWith(dc, r, EB(14));
}

void TdxBarOffice11Painter::DrawSelectionFrame(HDC dc, const TRect& r)
{
    // In this colour scheme the table's frame colour is passed over for the system's highlight
    // text colour.
    if (IsBlackFaceColoredText())
        FrameRectSolid(dc, r, clHighlightText);
    else
        FrameWith(dc, r, EB(21));
}

void TdxBarOffice11Painter::DrawFlatBorder(TCustomdxBarControl*, HDC dc, const TRect& r)
{
    FrameWith(dc, r, EB(18));
}

void TdxBarOffice11Painter::FillOpenMenuButton(TCustomdxBarControl* barControl, HDC dc, TdxBarItemControl* control,
                                               const TRect& r, const TRect& bounds)
{
    if (control != nullptr && (control->IsSubMenuItem() || control->IsDropDown())) {
        // The half of the bar's gradient the button lies in.
        const bool vertical = IsSideDocked(barControl);
        // Compares the sums of the edges, twice the midpoints, and so avoids rounding. On a bar
        // from 0 to 26, a button from 2 to 12 gives 14 against 26 and lies in the first half.
        const bool firstHalf = vertical ? (r.Left + r.Right) < (bounds.Left + bounds.Right)
                                        : (r.Top + r.Bottom) < (bounds.Top + bounds.Bottom);
        FillWith(dc, r, EB(firstHalf ? 0 : 1));
        return;
    }
    TdxBarFlatPainter::FillOpenMenuButton(barControl, dc, control, r, bounds);
}

void TdxBarOffice11Painter::DrawSeparatorBackground(TdxBarItemControlDrawParams* params, const TRect& r)
{
    // Uses the colour in which the bar's gradient ends.
    FillWith(params->Canvas->GetHandle(), r, EB(1));
}

void TdxBarOffice11Painter::DrawDotGrip(TCustomdxBarControl*, HDC dc, bool vertical, const TRect& r)
{
    // Entries 12 and 13 of the bar table are the foundation's grip colours.
    DrawOffice11DotGrip(dc, r, vertical);
}
