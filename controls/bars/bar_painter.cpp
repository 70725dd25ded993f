/*
 * Draws the backgrounds, floating captions, marks and separators of bars in a plain classic look
 * and answers the sizes they are laid out with. A background request enters DrawBarBackground,
 * which tries the bar's own bitmap, the status-bar fill, the bar's own colour and then the docked
 * or floating path, stopping at the first that applies. The metrics call one another through the
 * virtual table, so a style that replaces one small answer also changes the borders and captions
 * computed from it. Routines that narrow the clip region open a TdxBarClipScope first; those that
 * select a pen or font restore the old object before deleting their own.
 */
#include "controls/bars/bar_painter.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_clip_scope.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/bars/bar_appearance.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/edit_control.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TdxBarPainter)

using bar_style::BarOf;
using bar_style::FillSolid;

namespace
{
// The system owns the brushes that GetSysColorBrush returns, so callers may hand them on but must
// not delete them.
HBRUSH SysBrush(int index)
{
    return GetSysColorBrush(index);
}

int SmallCaptionHeightOfSystem()
{
    // The system is asked at every call, so a changed caption setting counts from the next layout
    // on. cbSize has to be set before the call, and the zeroed structure gives a height of 0 if
    // the call fails and writes nothing.
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics.iSmCaptionHeight;
}
} // namespace

// --- Backgrounds -----------------------------------------------------------------------------------

void TdxBarPainter::DrawBarControlBackground(TCustomdxBarControl* barControl)
{
    // This has to stay a plain fill with the bar's brush, because FillsBarControlBackground
    // answers true on that ground. Drawing more here means changing that answer too.
    TcxCanvas* canvas = barControl->GetCxCanvas();
    TRect r = barControl->GetClientRect();
    FillRect(canvas->GetHandle(), &r, barControl->GetBarBrush());
}

void TdxBarPainter::DrawBarNonClient(TCustomdxBarControl*, HDC) {}

void TdxBarPainter::GetFloatingCaptionRect(const TRect& r, TRect& caption)
{
    // r is the outer rectangle with the frame included. With r = 0,0,200,100, a frame of 4 and a
    // caption height of 17, the inflate gives 4,4,196,96 and the new bottom makes it 4,4,196,21.
    caption = r;
    InflateRect(caption, -GetFrameWidth(), -GetFrameHeight());
    caption.Bottom = caption.Top + GetSmallCaptionHeight();
}

bool TdxBarPainter::UsesSkin()
{
    return false;
}

void TdxBarPainter::FillItemBackgroundRect(TdxBarItemControl* control, HDC dc, bool solid, HBRUSH brush, const TRect& r)
{
    if (solid) {
        TRect rect = r;
        FillRect(dc, &rect, brush);
        return;
    }
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    // Nothing is painted without a bar, nor when the bar answers that its background already shows
    // in r for this brush. A caller that needs the pixels filled in every case passes solid.
    if (bar == nullptr || bar->ShowsBackground(brush, r))
        return;
    // The scope must exist before the clip is narrowed, so that what it restores on leaving is the
    // caller's clip and not the one cut down to r.
    TdxBarClipScope clip(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    bar->DrawBackground(dc, r, brush, clNone);
}

void TdxBarPainter::DrawItemFrameRect(TdxBarItemControl* control, HDC dc, bool solid, HBRUSH brush, const TRect& r)
{
    if (solid) {
        TRect rect = r;
        FrameRect(dc, &rect, brush);
        return;
    }
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    if (bar == nullptr || bar->ShowsBackground(brush, r))
        return;
    // The bar's background on the one-pixel ring round the face: narrowed to r first, the clip is
    // one rectangle that the inner cut makes a ring of, under one saved clip.
    TdxBarClipScope clip(dc);
    // For a face of 0,0,20,10 the inner rectangle is 1,1,19,9, and cutting it out leaves the
    // outermost row or column on each side to be painted.
    TRect inner = r;
    InflateRect(inner, -1, -1);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
    bar->DrawBackground(dc, r, brush, clNone);
}

void TdxBarPainter::DrawItemBarBackground(TdxBarItemControl* control, TcxCanvas* canvas, HBRUSH brush, const TRect& r)
{
    // Passing solid as true skips the question to the bar and uses the brush as it stands, so the
    // base also works here with a null control.
    FillItemBackgroundRect(control, canvas->GetHandle(), true, brush, r);
}

void TdxBarPainter::FillRectByColor(TcxCanvas* canvas, const TRect& r, TColor color)
{
    FillSolid(canvas->GetHandle(), r, color);
}

void TdxBarPainter::DrawBarBackgroundRect(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    // Unlike the non-solid path of FillItemBackgroundRect, this does not ask ShowsBackground first
    // and so paints whenever it is called. barControl must not be null; DrawBarSeparator tests for
    // that before it comes here.
    TdxBarClipScope clip(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    barControl->DrawBackground(dc, r, brush, clNone);
}

void TdxBarPainter::DrawBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                      const TRect& origin, const TRect& r)
{
    TdxBar* bar = BarOf(barControl);
    TdxBarManager* manager = barControl->GetBarManager();
    TBitmap* own = barControl->GetBackgroundBitmap();
    // A bitmap of the bar itself goes before everything else, including the status-bar look and
    // the bar's colour. An empty bitmap counts as none.
    if (own != nullptr && !own->GetEmpty()) {
        FillBackgroundRect(dc, r, origin, own, color, brush);
        return;
    }
    TBitmap* managerBitmap = manager != nullptr ? manager->GetBackgrounds()->GetBar() : nullptr;
    const bool managerBitmapEmpty = managerBitmap == nullptr || managerBitmap->GetEmpty();
    // The status-bar fill gives way to a bitmap the manager holds for bars. It comes before the
    // test of FColor, so on this path the fill works with the color argument. The bounds are the
    // whole bar from 0,0, while r may be just the part being repainted.
    if (bar != nullptr && bar->IsStatusBarLike() && managerBitmapEmpty) {
        FillStatusBarBackground(barControl, dc, color, brush, {0, 0, barControl->GetWidth(), barControl->GetHeight()}, r);
        return;
    }
    // clDefault means that the bar has no colour of its own. With any other value the bitmap and
    // brush are passed as null, which leaves FColor as the one source for the fill.
    if (bar != nullptr && bar->FColor != clDefault) {
        FillBackgroundRect(dc, r, origin, nullptr, bar->FColor, nullptr);
        return;
    }
    if (barControl->GetDockingStyle() != dsNone)
        DrawDockedBarBackground(barControl, dc, color, brush, origin, r);
    else
        FillDockControlBackground(barControl, dc, color, brush, origin, r);
}

void TdxBarPainter::FillStatusBarBackground(TControl*, HDC dc, TColor color, HBRUSH brush, const TRect&, const TRect& r)
{
    // r serves as its own origin because a fill without a bitmap has no tile phase to keep.
    FillBackgroundRect(dc, r, r, nullptr, color, brush);
}

void TdxBarPainter::DrawDockedBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                            const TRect& origin, const TRect& r)
{
    // The dock sites continue their own background through the bar; without one the bar's
    // position moves the origin so a tiled bitmap keeps its phase.
    TRect shifted = origin;
    // A bar at Left 30, Top 4 turns an origin at 0,0 into one at -30,-4, which is where the
    // parent's corner lies as seen from the bar.
    OffsetRect(shifted, -barControl->GetLeft(), -barControl->GetTop());
    // Bar controls of another class, and bars without a dock control, leave dock null and take the
    // plain fill at the end with the shifted origin.
    auto* window = dynamic_cast<TdxBarControl*>(barControl);
    TdxDockControl* dock = window != nullptr ? window->GetDockControl() : nullptr;
    if (dock != nullptr && dock->HasOwnBackground()) {
        // The site's client rectangle in the bar's client coordinates.
        TPoint offset;
        barControl->GetBackgroundOffset(offset);
        TRect site = dock->GetClientRect();
        // With the bar at Left 30 and an offset of 2, a site reaching from 0 to 500 becomes -32 to
        // 468. The dock then fills r as a piece of that larger area, so its background runs on
        // through the bar without a seam.
        OffsetRect(site, -barControl->GetLeft() - offset.X, -barControl->GetTop() - offset.Y);
        dock->FillBackground(dc, r, site, color, brush);
        return;
    }
    FillDockControlBackground(barControl, dc, color, brush, shifted, r);
}

void TdxBarPainter::FillDockControlBackground(TControl* control, HDC dc, TColor color, HBRUSH brush,
                                              const TRect& origin, const TRect& r)
{
    auto* barControl = dynamic_cast<TCustomdxBarControl*>(control);
    TdxBarManager* manager = barControl != nullptr ? barControl->GetBarManager() : nullptr;
    // Both the docked and the floating path of DrawBarBackground can end here, and this is where
    // the manager's bar bitmap comes in. A control that is no bar, or a bar without a manager, has
    // no bitmap and is filled from color and brush.
    FillBackgroundRect(dc, r, origin, manager != nullptr ? manager->GetBackgrounds()->GetBar() : nullptr, color, brush);
}

void TdxBarPainter::FillDockBackground(TControl*, HDC dc, TColor color, HBRUSH brush, const TRect& origin, const TRect& r)
{
    FillBackgroundRect(dc, r, origin, nullptr, color, brush);
}

void TdxBarPainter::FillBarEmptyArea(TCustomdxBarControl*, HDC) {}

bool TdxBarPainter::HasGradientBackground()
{
    return false;
}

bool TdxBarPainter::GetFlatStyleFlag(TCustomdxBarControl*)
{
    return false;
}

HBRUSH TdxBarPainter::GetControlBrush(TControl* control)
{
    auto* barControl = dynamic_cast<TCustomdxBarControl*>(control);
    // The brush still belongs to the bar control. A control of another kind gets null, which
    // callers have to allow for.
    return barControl != nullptr ? barControl->GetCurrentBrush() : nullptr;
}

bool TdxBarPainter::BarHasShadow(TCustomdxBarControl*)
{
    return false;
}

HBRUSH TdxBarPainter::GetBarBrush(TCustomdxBarControl*)
{
    return SysBrush(COLOR_BTNFACE);
}

HBRUSH TdxBarPainter::GetDockedBarBrush(TCustomdxBarControl* barControl)
{
    return GetBarBrush(barControl);
}

HBRUSH TdxBarPainter::GetCheckedBrush(TCustomdxBarControl*)
{
    return GetCheckedPatternBrush();
}

HBRUSH TdxBarPainter::GetPressedBrush(TCustomdxBarControl*)
{
    return SysBrush(COLOR_BTNFACE);
}

HBRUSH TdxBarPainter::GetHotBrush(TCustomdxBarControl*)
{
    return SysBrush(COLOR_HIGHLIGHT);
}

HBRUSH TdxBarPainter::GetBackgroundBrushEx(TCustomdxBarControl* barControl)
{
    return GetDockedBarBrush(barControl);
}

// --- Frames, captions, marks ------------------------------------------------------------------------

void TdxBarPainter::GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                                     bool hasScrollArrows)
{
    // r is used as four side widths, not as a position: Left is the width of the left border, Top
    // that of the upper one, and so on. Clearing it first lets the branches below simply add to
    // it.
    r = {};
    if (docked) {
        // A docked bar without a border keeps no finger and no edge. A status bar still gets its
        // top indent, and scroll arrows reserve their width on the right; the other branches do
        // not look at hasScrollArrows.
        if (bar != nullptr && bar->FBorderStyle == bbsNone) {
            if (bar->IsStatusBarLike())
                r.Top += GetStatusBarTopIndent(bar->GetBarManager());
            if (hasScrollArrows) {
                TSize arrows;
                GetScrollArrowSize(bar->GetBarManager(), arrows);
                r.Right += arrows.cx;
            }
            return;
        }
        const TdxBarDockingStyle style = bar != nullptr ? bar->GetDockingStyle() : dsTop;
        GetSingleBorderRect(bar, style, r);
        const bool showsFinger = barControl != nullptr && barControl->IsMarkVisible();
        // The finger and the extra border exclude each other. With a single border of 2 and a
        // style whose finger is 7 wide, a horizontal bar showing its mark gets 9 on the left, and
        // a bar docked left or right gets 9 at the top, where its items begin.
        const int finger = showsFinger ? GetFingerWidth() : GetBorderExtra();
        if (style == dsLeft || style == dsRight)
            r.Top += finger;
        else
            r.Left += finger;
        return;
    }
    // With a system frame of 4 and a small caption of 17 the sides stay 4 and the top becomes 4 +
    // 18 = 22, since GetFloatingCaptionHeight adds one row to the caption. A quick control leaves
    // before that step, as it has the frame but no caption.
    r = {GetFrameWidth(), GetFrameHeight(), GetFrameWidth(), GetFrameHeight()};
    if (barControl != nullptr && barControl->IsQuickControl())
        return;
    r.Left += GetFloatingBorderExtraX();
    r.Right += GetFloatingBorderExtraX();
    r.Top += GetFloatingCaptionHeight() + GetFloatingBorderExtraTop();
    r.Bottom += GetFloatingBorderExtraBottom();
}

void TdxBarPainter::GetSingleBorderRect(TdxBar*, TdxBarDockingStyle, TRect& r)
{
    r = {2, 2, 2, 2};
}

void TdxBarPainter::GetDockedBorderWidths(TCustomdxBarControl*, TRect& r)
{
    const int w = GetDockedBorderWidth();
    r = {w, w, w, w};
}

int TdxBarPainter::GetDockedBorderWidth()
{
    return 1;
}

int TdxBarPainter::GetFrameWidth()
{
    return GetSystemMetrics(SM_CXFRAME);
}

int TdxBarPainter::GetFrameHeight()
{
    return GetSystemMetrics(SM_CYFRAME);
}

int TdxBarPainter::GetBorderExtra()
{
    return 0;
}

int TdxBarPainter::GetFloatingBorderExtraX()
{
    return 0;
}

int TdxBarPainter::GetFloatingBorderExtraTop()
{
    return 0;
}

int TdxBarPainter::GetFloatingBorderExtraBottom()
{
    return 0;
}

int TdxBarPainter::GetSmallCaptionHeight()
{
    return SmallCaptionHeightOfSystem();
}

int TdxBarPainter::GetFloatingCaptionHeight()
{
    // GetFloatingCaptionHeight answers one pixel more than the caption because DrawFloatingCaption
    // paints one extra row below it.
    return GetSmallCaptionHeight() + 1;
}

void TdxBarPainter::GetCaptionButtonSizeXY(TSize& size)
{
    size = {GetSmallCaptionHeight(), GetSmallCaptionHeight()};
}

void TdxBarPainter::DrawFloatingFrame(TCustomdxBarControl*, HDC, HBRUSH, int&, const TRect&) {}

void TdxBarPainter::DrawFloatingCaption(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, bool active, TRect& r)
{
    // The fill takes in the extra row under the caption. The opaque text output further down
    // covers r again in the caption colour, so that row is where the brush stays visible.
    TRect fill = r;
    fill.Bottom += 1;
    FillRect(dc, &fill, brush);
    if (GetCaptionExtra() != 0)
        FillCaptionBackground(barControl, dc, brush, r);
    TdxBar* bar = BarOf(barControl);
    int x = r.Left + 2;
    if (bar != nullptr && bar->FShowMark)
        GetFloatingCaptionTextOffset(barControl, x, r);
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONT lf = metrics.lfSmCaptionFont;
    TdxBarManager* manager = barControl->GetBarManager();
    // When the manager does not use the system font, the face name alone comes from the bar's
    // font; weight and other settings stay those of the system's small caption.
    if (manager != nullptr && !manager->GetUseSystemFont()) {
        const AnsiString face = barControl->GetFont()->GetName();
        // The copy is cut to the fixed length of lfFaceName and stays zero-terminated, however
        // long the font's name is.
        std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", face.c_str());
        // A negative lfHeight asks for a character height. The size is kept at 11 or more: -9
        // becomes -11, while -12 stays as it is.
        if (std::abs(lf.lfHeight) < 11)
            lf.lfHeight = -11;
    }
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, ColorToRGB(GetActiveCaptionTextColor()));
    SetBkColor(dc, ColorToRGB(GetCaptionColor(active)));
    const AnsiString caption = bar != nullptr ? bar->GetCaption() : AnsiString();
    TSize extent{};
    GetTextExtentPoint32(dc, caption.c_str(), int(caption.size()), &extent);
    // The text is centred by its measured height: in a caption 17 high, text of 13 starts 2 pixels
    // below the top.
    const int y = r.Top + (r.Height() - extent.cy) / 2;
    // ETO_OPAQUE fills all of r with the background colour set above, and ETO_CLIPPED cuts a
    // caption that is too long at the edge of r.
    ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &r, caption.c_str(), UINT(caption.size()), nullptr);
    // A font must be out of the device context before it is deleted, so the old one goes back
    // first.
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void TdxBarPainter::FillCaptionBackground(TControl*, HDC dc, HBRUSH brush, const TRect& r)
{
    TRect rect = r;
    FillRect(dc, &rect, brush);
}

int TdxBarPainter::GetCaptionExtra()
{
    return 0;
}

TColor TdxBarPainter::GetCaptionColor(bool active)
{
    return active ? clActiveCaption : clInactiveCaption;
}

TColor TdxBarPainter::GetActiveCaptionTextColor()
{
    return clCaptionText;
}

TColor TdxBarPainter::GetCaptionGlyphColor(TCustomdxBarControl*, int)
{
    return clCaptionText;
}

void TdxBarPainter::GetFloatingCaptionTextOffset(TCustomdxBarControl* barControl, int& x, TRect&)
{
    TdxBar* bar = BarOf(barControl);
    // Without caption buttons (an empty rectangle) the caption keeps its own start.
    if (bar != nullptr && bar->GetCaptionButtons() != nullptr && !IsRectEmpty(bar->GetCaptionButtons()->GetRect()))
        x = bar->GetCaptionButtons()->GetRect().Right + 3;
}

void TdxBarPainter::DrawCaptionButton(TCustomdxBarControl* barControl, HDC dc, int state, const TRect& r)
{
    // State 0 is the idle button, 1 the hot one, and other values are drawn as pressed. The idle
    // button blends into the caption by taking the active caption colour, whether or not the bar
    // is active at that moment.
    if (state == 0) {
        FillSolid(dc, r, GetCaptionColor(true));
        return;
    }
    TRect frame = r;
    FrameRect(dc, &frame, SysBrush(COLOR_HIGHLIGHT));
    InflateRect(frame, -1, -1);
    FillRect(dc, &frame, state == 1 ? barControl->GetHotBrush() : barControl->GetPressedBrush());
}

void TdxBarPainter::DrawCloseButton(TCustomdxBarControl*, HDC, const TRect&) {}

void TdxBarPainter::DrawCaptionDropButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    DrawCaptionDropArrow(barControl, dc, r);
}

void TdxBarPainter::DrawCaptionDropArrow(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    // The arrow is 7 wide and 4 high. In a button of 0,0,17,17 x is (17 - 7) / 2 = 5 and y is 13 /
    // 2.0 rounded up to 7, giving the corners 5,7 and 11,7 with the tip at 8,10. The division by
    // 2.0 matters: an integer division would drop the half before ceil sees it.
    const int x = (r.Left + r.Right - 7) / 2;
    const int y = int(std::ceil((r.Top + r.Bottom - 4) / 2.0));
    FillBarTriangle(dc, {x, y}, {x + 6, y}, {x + 3, y + 3}, GetCaptionGlyphColor(barControl, barControl->GetMarkState()));
}

void TdxBarPainter::DrawMDIButton(TCustomdxBarControl*, int, const TRect&, HDC, bool, bool) {}

void TdxBarPainter::DrawBarNonClientArea(TCustomdxBarControl*, HDC, HBRUSH, const TRect&) {}

void TdxBarPainter::InvalidateMark(TCustomdxBarControl* barControl)
{
    if (!barControl->HandleAllocated())
        return;
    // A docked bar has its mark in the client area, so its rectangle is invalidated and repainted
    // later. Otherwise the mark is in the window's caption, which InvalidateRect does not reach;
    // the non-client paint is then sent straight away, with 1 standing for the whole frame.
    if (barControl->GetDockingStyle() != dsNone) {
        TRect r;
        CalcBarInnerRect(barControl, r);
        InvalidateRect(barControl->Handle(), &r, FALSE);
    } else {
        barControl->Perform(WM_NCPAINT, 1, 0);
    }
}

void TdxBarPainter::AfterResize(HWND, const TRect&, bool) {}

int TdxBarPainter::GetFingerIndent()
{
    return 0;
}

int TdxBarPainter::GetFingerOffset()
{
    return 3;
}

int TdxBarPainter::GetFingerWidth()
{
    return 0;
}

int TdxBarPainter::GetMarkSize()
{
    return 11;
}

int TdxBarPainter::GetMarkThickness()
{
    return 9;
}

void TdxBarPainter::CalcBarInnerRect(TCustomdxBarControl*, TRect& r)
{
    r = {};
}

void TdxBarPainter::CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r)
{
    CalcBarInnerRect(barControl, r);
}

void TdxBarPainter::DrawMarkButton(TCustomdxBarControl* barControl, TcxCanvas* canvas, HBRUSH brush, const TRect& r)
{
    // The background goes first because it covers the same rectangle as the mark.
    DrawMarkBackground(barControl, canvas->GetHandle(), brush, r);
    DrawMark(barControl, canvas->GetHandle(), r);
}

void TdxBarPainter::DrawMarkBackground(TCustomdxBarControl*, HDC, HBRUSH, const TRect&) {}

void TdxBarPainter::DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    const bool vertical = barControl->IsVerticalDocked();
    if (BarAllowQuickCustomizing(barControl)) {
        // The high bit turns a system colour index into a TColor that refers to it: COLOR_BTNTEXT,
        // which is 18, becomes 0x80000012. ColorToRGB later looks up the current value.
        const TColor color = TColor(0x80000000 | GetMarkElementColorIndex(barControl));
        if (!vertical) {
            // With r.Bottom at 22 the triangle has its base at y 15 and its tip at 17; on a thin
            // bar everything sits one pixel lower.
            const int shift = IsThinBar(r) ? 1 : 0;
            FillBarTriangle(dc, {r.Left + 3, r.Bottom - 7 + shift}, {r.Left + 7, r.Bottom - 7 + shift},
                            {r.Left + 5, r.Bottom - 5 + shift}, color);
        } else {
            // On a vertical bar the triangle points left, from a base at r.Left + 5 to a tip at
            // r.Left + 3.
            FillBarTriangle(dc, {r.Left + 5, r.Top + 3}, {r.Left + 5, r.Top + 7}, {r.Left + 3, r.Top + 5}, color);
        }
    }
    TdxBarItemLinks* links = barControl->GetItemLinks();
    const bool hiddenItems = links != nullptr && links->GetShownLinkCount() < links->GetShowableLinkCount();
    // The chevrons say that items did not fit: a bar that shows all of them has none.
    if (!hiddenItems)
        return;
    if (!vertical) {
        // Two chevrons 4 pixels apart form the double arrow. On a vertical bar the same argument
        // carries a y position, counted here from the bottom of the mark.
        DrawMarkChevron(barControl, dc, r.Left + 2, barControl->GetMarkState());
        DrawMarkChevron(barControl, dc, r.Left + 6, barControl->GetMarkState());
    } else {
        DrawMarkChevron(barControl, dc, r.Bottom - 8, barControl->GetMarkState());
        DrawMarkChevron(barControl, dc, r.Bottom - 4, barControl->GetMarkState());
    }
}

void TdxBarPainter::DrawMarkChevron(TCustomdxBarControl* barControl, HDC dc, int x, int)
{
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(clBtnText));
    HGDIOBJ old = SelectObject(dc, pen);
    const bool vertical = barControl->IsVerticalDocked();
    const int y0 = IsThinBar(barControl->GetClientRect()) ? 3 : 4;
    // Two strokes one pixel apart make the line two pixels thick.
    for (int stroke = 0; stroke < 2; ++stroke) {
        if (!vertical) {
            const int sx = x + stroke;
            MoveToEx(dc, sx, y0, nullptr);
            LineTo(dc, sx + 2, y0 + 2);
            // LineTo leaves out its end point, so the target lies one step beyond the last pixel
            // wanted. From x 10 and y0 4 the stroke covers 10,4, 11,5, 12,6, 11,7 and 10,8, an
            // even arrow; ending at sx, y0 + 4 would lose its last pixel.
            LineTo(dc, sx - 1, y0 + 5);
        } else {
            // The same shape turned a quarter: pointing down, placed near the right edge.
            const int right = barControl->GetClientRect().Right;
            const int sy = x + stroke;
            MoveToEx(dc, right - 8, sy, nullptr);
            LineTo(dc, right - 6, sy + 2);
            LineTo(dc, right - 3, sy - 1);
        }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

bool TdxBarPainter::IsThinBar(const TRect& r)
{
    return r.Height() < 17;
}

bool TdxBarPainter::BarAllowQuickCustomizing(TCustomdxBarControl*)
{
    return false;
}

int TdxBarPainter::GetMarkElementColorIndex(TCustomdxBarControl*)
{
    return COLOR_BTNTEXT;
}

void TdxBarPainter::DrawMarkState(TCustomdxBarControl*, HDC, const TRect&, int) {}

int TdxBarPainter::GetMarkIndent()
{
    return 0;
}

int TdxBarPainter::GetBarSeparatorSize()
{
    return 6;
}

int TdxBarPainter::GetBarSeparatorOffset()
{
    // The etched line takes 2 pixels and the rest is shared by both sides: a separator of 6 gives
    // 2 before and 2 after the line.
    return (GetBarSeparatorSize() - 2) / 2;
}

void TdxBarPainter::DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                                     const TRect& r)
{
    const int offset = GetBarSeparatorOffset();
    TRect line = r;
    TRect start = r, end = r;
    // horizontal describes the line, so the rectangle is cut along its height. For 0,0,100,6 the
    // bands are rows 0 to 2 and 4 to 6, with the line between them in rows 2 to 4.
    if (horizontal) {
        start.Bottom = r.Top + offset;
        end.Top = r.Bottom - offset;
        line.Top = start.Bottom;
        line.Bottom = end.Top;
    } else {
        start.Right = r.Left + offset;
        end.Left = r.Right - offset;
        line.Left = start.Right;
        line.Right = end.Left;
    }
    // The bands on both sides of the line get the bar's background, or the bare brush when there
    // is no bar to ask.
    for (const TRect& band : {start, end}) {
        TRect b = band;
        if (barControl != nullptr)
            DrawBarBackgroundRect(barControl, dc, brush, b);
        else
            FillRect(dc, &b, brush);
    }
    TRect edge = line;
    DrawEdge(dc, &edge, EDGE_ETCHED, horizontal ? BF_TOP : BF_LEFT);
}

int TdxBarPainter::GetSeparatorSize(TdxBarItemControlDrawParams* params)
{
    TCustomdxBarControl* bar = params->Control != nullptr ? params->Control->GetBarControl() : nullptr;
    return bar != nullptr ? bar->FEmptyWidth : 0;
}

void TdxBarPainter::DrawResizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    DrawBarBackgroundRect(barControl, dc, brush, r);
    DrawSizeGripTransparent(dc, r);
}

void TdxBarPainter::DrawBackgroundWithSizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    TSize arrows;
    GetScrollArrowSize(barControl->GetBarManager(), arrows);
    TRect grip = r, rest = r;
    // The grip takes a strip as high as a scroll arrow off the bottom. With r.Bottom at 100 and an
    // arrow of 17 the grip covers 83 to 100 and the rest ends at 83, so the two fills meet without
    // overlapping.
    grip.Top = r.Bottom - arrows.cy;
    rest.Bottom = grip.Top;
    DrawResizeGrip(barControl, dc, brush, grip);
    DrawBarBackgroundRect(barControl, dc, brush, rest);
}

void TdxBarPainter::GetScrollArrowSize(TdxBarManager*, TSize& size)
{
    size = {GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

int TdxBarPainter::GetStatusBarTopIndent(TdxBarManager*)
{
    return 2;
}

int TdxBarPainter::GetEmptyBarHeight()
{
    return 0;
}

int TdxBarPainter::GetEmptyBarWidth(TCustomdxBarControl* barControl)
{
    TdxBarItemLinks* links = barControl->GetItemLinks();
    // A non-zero ioSize option gives 40 pixels times the bar's scale, rounded, so 60 at a scale of
    // 1.5. In other cases, including a bar without links, the text height serves as the width.
    int width = links != nullptr && links->GetOptionValue(ioSize) ? int(std::lround(barControl->FScale * 40))
                                                                  : barControl->FTextHeight;
    AdjustSubMenuItemHeight(width);
    return width;
}

int TdxBarPainter::GetTextHeight(TcxCanvas* canvas)
{
    // The sample has a tall capital and a descender, so the height fits both. A measured 13 gives
    // 19.
    return canvas->GetTextHeight("Wg") + 6;
}

int TdxBarPainter::GetItemTextIndent(TdxBarItemControl* control)
{
    TCustomdxBarControl* bar = control->GetBarControl();
    // A font height given as a character height is negative, hence the sign change: -11 gives an
    // indent of 5.
    return bar != nullptr ? -bar->GetFont()->GetHeight() / 2 : 0;
}

TPoint TdxBarPainter::GetHintPosition(TCustomdxBarControl*, const TRect&, const TPoint& p0)
{
    return {p0.X, p0.Y + 20};
}

TPoint TdxBarPainter::GetHintPosition(TCustomdxBarControl* barControl, const TRect& itemRect, int,
                                      const TPoint& p0)
{
    return GetHintPosition(barControl, itemRect, p0);
}

TObject* TdxBarPainter::CreateHintViewInfo(TdxBarManager* manager, const AnsiString& text, TObject* screenTip,
                                           const AnsiString& shortCut)
{
    // A screenTip of another class, or none, becomes null through the cast. Note that the shortcut
    // comes before the tip in the called function.
    return CreateBarHintViewInfo(manager, text, shortCut, dynamic_cast<TdxBarScreenTip*>(screenTip), nullptr);
}

int TdxBarPainter::GetStyleMetric()
{
    return 0;
}

int TdxBarPainter::GetDefaultIndent()
{
    return 2;
}

bool TdxBarPainter::IsStandardFamily()
{
    return false;
}

bool TdxBarPainter::IsStandardFamilyEx()
{
    return false;
}

TPoint TdxBarPainter::GetButtonOffsets()
{
    return {0, 2};
}

int TdxBarPainter::GetCaptionButtonsExtra()
{
    return 0;
}

void TdxBarPainter::GetCaptionTextMargins(TRect& r)
{
    r = {3, 0, 3, 0};
}

int TdxBarPainter::CalcSquareRect(TRect& r)
{
    // The left edge stays and the width becomes the height: 10,0,50,20 turns into 10,0,30,20. The
    // new right edge, 30, is also the result.
    r.Right = r.Left + r.Height();
    return r.Right;
}

void TdxBarPainter::Create() {}
