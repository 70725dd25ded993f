/*
 * Paints a status bar in the standard, flat, Office 2003 and theme-drawn looks. Each painter
 * measures the bar and draws its frame, size grip, separators and panels, working only from the
 * bar, canvas and rectangle passed in. The frame comes before the panels, because the Office 2003
 * and theme looks lay the whole background there and leave their panels unfilled. A painter's
 * GetBorders has to agree with what its DrawBorder takes off the rectangle, or layout and painting
 * drift apart. The grip is cut out of the canvas clip, so it also has to precede the panels.
 */
#include "controls/ribbon/status_bar_painters.h"

#include "controls/bars/bar_draw_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/window_api.h"

namespace
{
// The parts and their states of the status theme class.
constexpr int kStatusPartPane = 1;
constexpr int kStatusPartGripper = 3;

// Fetched anew for each use, so no handle is kept here that a change of theme would make stale.
HTHEME StatusTheme()
{
    return GetThemeHandle(totStatus);
}

// Measures against a screen DC, since the size is also needed when no canvas is at hand; the DC
// has to be released on the way out.
TSize StatusPartSize(int part)
{
    TSize size{0, 0};
    HDC dc = GetDC(nullptr);
    GetThemePartSize(StatusTheme(), dc, part, 0, nullptr, TS_TRUE, size);
    ReleaseDC(nullptr, dc);
    return size;
}
}  // namespace

// --- Base ----------------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarPainter)

TRect TdxStatusBarPainter::GetBorders(TdxCustomStatusBar* bar)
{
    const Integer w = bar->GetBorderWidth();
    return {w, GetTopBorderHeight(bar) + w, w, w};
}

TSize TdxStatusBarPainter::GetSizeGripAreaSize(TdxCustomStatusBar*)
{
    return {16, 16};
}

TSize TdxStatusBarPainter::GetSizeGripSize(TdxCustomStatusBar*)
{
    return {12, 12};
}

Integer TdxStatusBarPainter::GetSeparatorWidth(TdxCustomStatusBar*)
{
    return 2;
}

Integer TdxStatusBarPainter::GetTopBorderHeight(TdxCustomStatusBar*)
{
    return 2;
}

// Has to shrink r by exactly the insets of GetBorders. With a border width of 3, a bar of (0, 0,
// 200, 24) first loses the 2-pixel top strip and then 3 on each side, leaving (3, 5, 197, 21),
// which matches insets of 3, 5, 3, 3.
void TdxStatusBarPainter::DrawBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect& r)
{
    const Integer top = GetTopBorderHeight(bar);
    DrawTopBorder(bar, canvas, {r.Left, r.Top, r.Right, r.Top + top});
    r.Top += top;
    const Integer w = bar->GetBorderWidth();
    if (w < 1)
        return;
    const TColor color = bar->GetColor();
    canvas->FillRectColor({r.Left, r.Top, r.Right, r.Top + w}, color);
    canvas->FillRectColor({r.Left, r.Bottom - w, r.Right, r.Bottom}, color);
    // The side strips stop short of the top and bottom ones, which already cover the corners.
    canvas->FillRectColor({r.Left, r.Top + w, r.Left + w, r.Bottom - w}, color);
    canvas->FillRectColor({r.Right - w, r.Top + w, r.Right, r.Bottom - w}, color);
    InflateRect(r, -w, -w);
}

void TdxStatusBarPainter::DrawEmptyPanel(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect r)
{
    DrawPanelBorder(bar, dxpbLowered, r, canvas);
    FillPanel(bar, nullptr, r, canvas);
}

// A null panel is drawn as an empty lowered one. Otherwise the border goes first and shrinks r, so
// that the event handler and the style both work inside it.
void TdxStatusBarPainter::DrawPanel(TdxCustomStatusBar* bar, TdxStatusBarPanel* panel, TRect r, TcxCanvas* canvas)
{
    if (panel == nullptr) {
        DrawEmptyPanel(bar, canvas, r);
        return;
    }
    // Passing no panel makes the fill use the bar's colour instead of the panel's own, and no
    // border is drawn.
    if (!panel->GetVisible()) {
        FillPanel(bar, nullptr, r, canvas);
        return;
    }
    DrawPanelBorder(bar, GetPanelBevel(panel), r, canvas);
    if (panel->OnDrawPanel) {
        bool done = false;
        panel->OnDrawPanel(panel, canvas, r, done);
        // A handler that sets done replaces the style's drawing and the fill, but the border is
        // already on the canvas.
        if (done)
            return;
    }
    // The style receives the runtime class of this painter, so a derived painter passes itself on.
    if (TdxStatusBarPanelStyle* style = panel->GetPanelStyle())
        style->Draw(canvas, r, ClassType());
    else
        FillPanel(bar, panel, r, canvas);
}

void TdxStatusBarPainter::DrawPanelBorder(TdxCustomStatusBar*, TdxStatusBarPanelBevel, TRect&, TcxCanvas*) {}

void TdxStatusBarPainter::DrawPanelSeparator(TdxCustomStatusBar*, TcxCanvas*, const TRect&) {}

// For r of (0, 0, 200, 24) the grip is (183, 7, 199, 23). The line and column then paint the
// one-pixel margin below and to the right of it, which the deflated rectangle leaves out.
void TdxStatusBarPainter::DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r)
{
    InflateRect(r, -1, -1);
    const TSize area = GetSizeGripAreaSize(bar);
    const TRect grip{r.Right - area.cx, r.Bottom - area.cy, r.Right, r.Bottom};
    TRect erase = grip;
    if (overlapped)
        ++erase.Right;
    const TColor color = bar->GetColor();
    canvas->FillRectColor(erase, color);
    DrawSizeGripTransparent(canvas->GetHandle(), grip);
    const TSize size = GetSizeGripSize(bar);
    const TRect line{r.Right - size.cx, r.Bottom, r.Right + 1, r.Bottom + 1};
    const TRect column{r.Right, r.Bottom - size.cy, r.Right + 1, r.Bottom};
    canvas->FillRectColor(line, color);
    canvas->FillRectColor(column, color);
    // Excluded only after drawing, as the clip would otherwise swallow the grip itself.
    canvas->ExcludeRectFromClip(erase);
    canvas->ExcludeRectFromClip(line);
    canvas->ExcludeRectFromClip(column);
}

void TdxStatusBarPainter::DrawTopBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r)
{
    canvas->FillRectColor(r, bar->GetColor());
}

void TdxStatusBarPainter::FillPanel(TdxCustomStatusBar*, TdxStatusBarPanel*, const TRect&, TcxCanvas*) {}

TdxStatusBarPanelBevel TdxStatusBarPainter::GetPanelBevel(TdxStatusBarPanel* panel)
{
    if (panel == nullptr)
        return dxpbLowered;
    // A style that draws its own borders gets no bevel, which keeps the panel from being framed
    // twice.
    if (panel->GetPanelStyle() != nullptr && panel->GetPanelStyle()->DrawsOwnBorders())
        return dxpbNone;
    return panel->GetBevel();
}

TColor TdxStatusBarPainter::GetPanelColor(TdxCustomStatusBar* bar, TdxStatusBarPanel* panel)
{
    if (panel != nullptr && panel->GetPanelStyle() != nullptr)
        return panel->GetPanelStyle()->GetColor();
    return bar->GetColor();
}

// --- Standard and Flat ---------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarStandardPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarStandardPainter)

void TdxStatusBarStandardPainter::DrawPanelBorder(TdxCustomStatusBar*, TdxStatusBarPanelBevel bevel, TRect& r,
                                                  TcxCanvas* canvas)
{
    // Both bevels are single-line edges, so BF_ADJUST takes one pixel off each side of r; dxpbNone
    // leaves the edge at zero and no line is drawn.
    UINT edge = 0;
    if (bevel == dxpbLowered)
        edge = BDR_SUNKENOUTER;
    else if (bevel == dxpbRaised)
        edge = BDR_RAISEDINNER;
    ::DrawEdge(canvas->GetHandle(), &r, edge, BF_RECT | BF_ADJUST);
}

void TdxStatusBarStandardPainter::DrawPanelSeparator(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r)
{
    canvas->FillRectColor(r, bar->GetColor());
}

void TdxStatusBarStandardPainter::FillPanel(TdxCustomStatusBar* bar, TdxStatusBarPanel* panel, const TRect& r,
                                            TcxCanvas* canvas)
{
    canvas->FillRectColor(r, GetPanelColor(bar, panel));
}

template <>
void ClassDescription<TdxStatusBarFlatPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarFlatPainter)

void TdxStatusBarFlatPainter::DrawPanelBorder(TdxCustomStatusBar*, TdxStatusBarPanelBevel bevel, TRect& r,
                                              TcxCanvas* canvas)
{
    if (bevel == dxpbNone)
        return;
    canvas->FrameRect(r, clBtnShadow);
    InflateRect(r, -1, -1);
}

// --- Office 2003 ---------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarOffice11Painter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarOffice11Painter)

TRect TdxStatusBarOffice11Painter::GetBorders(TdxCustomStatusBar*)
{
    return {1, 1, 1, 1};
}

// The gradient covers the panel area too and shows through the panels, because this painter
// inherits the empty FillPanel. The inset is one pixel whatever the bar's border width.
void TdxStatusBarOffice11Painter::DrawBorder(TdxCustomStatusBar*, TcxCanvas* canvas, TRect& r)
{
    FillTwoStageGradientRect(canvas->GetHandle(), r, Office11Color(0), Office11Color(1), false);
    InflateRect(r, -1, -1);
}

void TdxStatusBarOffice11Painter::DrawPanelBorder(TdxCustomStatusBar*, TdxStatusBarPanelBevel bevel, TRect& r,
                                                  TcxCanvas* canvas)
{
    if (bevel == dxpbNone)
        return;
    canvas->FrameRect(r, MixColors(Office11Color(1), clBlack, 90));
    InflateRect(r, -1, -1);
}

// Paints no bar colour first, so the gradient stays visible behind the grip. Unless overlapped,
// the rightmost pixel column stays in the clip: a grip ending at 200 is excluded only up to 199.
void TdxStatusBarOffice11Painter::DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r)
{
    InflateRect(r, 0, -1);
    const TSize area = GetSizeGripAreaSize(bar);
    const TRect grip{r.Right - area.cx, r.Bottom - area.cy, r.Right, r.Bottom};
    TRect erase = grip;
    if (!overlapped)
        --erase.Right;
    DrawOffice11SizeGrip(canvas->GetHandle(), grip);
    canvas->ExcludeRectFromClip(erase);
}

// --- XP ------------------------------------------------------------------------------------

template <>
void ClassDescription<TdxStatusBarXPPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxStatusBarXPPainter)

TRect TdxStatusBarXPPainter::GetBorders(TdxCustomStatusBar* bar)
{
    return {0, GetTopBorderHeight(bar), 0, 0};
}

TSize TdxStatusBarXPPainter::GetSizeGripAreaSize(TdxCustomStatusBar*)
{
    return StatusPartSize(kStatusPartGripper);
}

// The separator is the theme's pane part itself, so its width comes from the theme and not from a
// constant.
Integer TdxStatusBarXPPainter::GetSeparatorWidth(TdxCustomStatusBar*)
{
    return StatusPartSize(kStatusPartPane).cx;
}

// The theme background fills the whole bar, but only the top strip is taken off r, in step with
// GetBorders; the bar's border width plays no part.
void TdxStatusBarXPPainter::DrawBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect& r)
{
    DrawThemeBackground(StatusTheme(), canvas->GetHandle(), 0, 0, r);
    r.Top += GetTopBorderHeight(bar);
}

void TdxStatusBarXPPainter::DrawPanelSeparator(TdxCustomStatusBar*, TcxCanvas* canvas, const TRect& r)
{
    DrawThemeBackground(StatusTheme(), canvas->GetHandle(), kStatusPartPane, 0, r);
}

void TdxStatusBarXPPainter::DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r)
{
    InflateRect(r, -1, 0);
    const TSize area = GetSizeGripAreaSize(bar);
    const TRect grip{r.Right - area.cx, r.Bottom - area.cy, r.Right, r.Bottom};
    TRect erase = grip;
    // When overlapped, the exclusion reaches one pixel further right, over the column that the
    // deflation set aside.
    if (overlapped)
        ++erase.Right;
    DrawThemeBackground(StatusTheme(), canvas->GetHandle(), kStatusPartGripper, 0, grip);
    canvas->ExcludeRectFromClip(erase);
}
