/*
 * Draws the classic 3-D toolbar border, grip and mark on top of the standard painter. The
 * non-client pass draws the docked border first, then the grip inside it, and last removes the
 * grip from the clip region. The mark rectangle comes from a docked helper, with the standard
 * painter as fallback.
 */
#include "controls/bars/bar_painter_enhanced.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_painter_style_support.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/user_drawing.h"

IMPLEMENT_CLASS(TdxBarEnhancedPainter)

int TdxBarEnhancedPainter::GetFingerIndent() { return 1; }
// With an indent of 1 this is GetFingerOffset() + 3.
int TdxBarEnhancedPainter::GetFingerWidth() { return GetFingerIndent() + GetFingerOffset() + 2; }
int TdxBarEnhancedPainter::SubMenuBeginGroupIndent() { return 12; }
bool TdxBarEnhancedPainter::BarAllowQuickCustomizing(TCustomdxBarControl*) { return true; }

void TdxBarEnhancedPainter::DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH, const TRect& rect)
{
    TRect r = rect;
    DrawDockedBorder(dc, r);
    // A null bar or hidden mark still gets its border, but no grip.
    if (barControl == nullptr || !barControl->IsMarkVisible())
        return;
    TRect grip = FingerStrip(barControl, r, GetFingerIndent(), 3);
    // One pixel shorter at both ends than the bar's inside.
    if (barControl->IsVerticalDocked())
        InflateRect(grip, -1, 0);
    else
        InflateRect(grip, 0, -1);
    DrawGripBar(dc, grip);
    // Later painting through this DC cannot cover the grip.
    ExcludeClipRect(dc, grip.Left, grip.Top, grip.Right, grip.Bottom);
}

void TdxBarEnhancedPainter::CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r)
{
    if (!bar_style::DockedMarkRect(barControl, r))
        TdxBarStandardPainter::CalcBarInnerRect(barControl, r);
}

void TdxBarEnhancedPainter::DrawMarkChevron(TCustomdxBarControl* barControl, HDC dc, int x, int state)
{
    TdxBarPainter::DrawMarkChevron(barControl, dc, x, state);
}

void TdxBarEnhancedPainter::DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r)
{
    TRect edge = r;
    switch (barControl->GetMarkState()) {
    case 1: DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT); break;
    case 2: DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT); break;
    default: bar_style::FrameWith(dc, r, brush); break;
    }
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // Filling one pixel in keeps the edge or frame drawn above visible.
    bar_style::FillWith(dc, inner, brush);
}
