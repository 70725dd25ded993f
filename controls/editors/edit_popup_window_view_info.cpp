// The frame of a drop-down popup: border and client-edge widths, the system panel with its grip
// and close button, the sizing zones and the painting of it all.
#include "controls/editors/edit_popup_window.h"

#include "controls/foundation/container_routines.h"
#include "controls/foundation/geometry.h"
#include "platform/user/system_metrics.h"

#include <algorithm>

namespace
{

// Has to agree with the steps by which DrawPopupBorder shrinks its rectangle: none, one, four and
// two. Otherwise the client area overlaps the border or leaves a gap.
constexpr Integer kBorderWidths[] = {0, 1, 4, 2};      // by TcxEditPopupBorderStyle
constexpr Integer kClientEdgeWidths[] = {0, 2, 2, 1};  // by TcxEditPopupBorderStyle

TRect Shrunk(const TRect& r, const TRect& by)
{
    // Negative amounts enlarge the rectangle, which DrawClientEdge makes use of.
    return {r.Left + by.Left, r.Top + by.Top, r.Right - by.Right, r.Bottom - by.Bottom};
}

// A square of side size in r's corner.
TRect CornerSquare(const TRect& r, TcxGripCorner corner, Integer size)
{
    const bool right = corner == gcTopRight || corner == gcBottomRight;
    const bool top = corner == gcTopLeft || corner == gcTopRight;
    // In a rectangle of 200 by 150 at the origin, size 20 at the bottom right gives {180, 130,
    // 200, 150}.
    const Integer left = right ? r.Right - size : r.Left;
    const Integer topEdge = top ? r.Top : r.Bottom - size;
    return {left, topEdge, left + size, topEdge + size};
}

TcxButtonState ToButtonState(TcxEditPopupCloseButtonState state)
{
    switch (state) {
    case epcbsHot:
        return cxbsHot;
    case epcbsPressed:
        return cxbsPressed;
    default:
        return cxbsNormal;
    }
}

// The classic size grip: three pairs of diagonal lines (highlight above shadow) that run across
// the square's corner, mirrored so they point to the grip corner.
void DrawSizeGrip(TcxCanvas* canvas, const TRect& r, TcxGripCorner corner)
{
    canvas->FillRectColor(r, clBtnFace);
    const bool right = corner == gcTopRight || corner == gcBottomRight;
    const bool top = corner == gcTopLeft || corner == gcTopRight;
    const Integer size = std::min(r.Width(), r.Height());
    // Point i of a diagonal at distance d from the corner, in the square's own frame.
    auto at = [&](Integer fromCornerX, Integer fromCornerY) {
        // Right and Bottom lie one past the last pixel, hence the extra 1 on those sides.
        return TPoint{right ? r.Right - 1 - fromCornerX : r.Left + fromCornerX,
                      top ? r.Top + fromCornerY : r.Bottom - 1 - fromCornerY};
    };
    // Each group is three lines wide with one line of background after it. With size 14 the lines
    // lie at distances 3 to 5, 7 to 9 and 11 to 13; a larger square gets further lines.
    for (Integer d = 3; d < size; d += 4) {
        const TColor colors[] = {clBtnHighlight, clBtnShadow, clBtnShadow};
        for (Integer k = 0; k < 3 && d + k < size; ++k) {
            const TPoint from = at(d + k, 0);
            const TPoint to = at(0, d + k);
            for (Integer step = 0; step <= d + k; ++step) {
                const Integer x = from.X + (to.X - from.X) * step / std::max(d + k, 1);
                const Integer y = from.Y + (to.Y - from.Y) * step / std::max(d + k, 1);
                canvas->SetPixel(x, y, colors[k]);
            }
        }
    }
}

}  // namespace

Integer TcxCustomEditPopupWindowViewInfo::GetClientEdgeWidth() const
{
    if (!ClientEdge)
        return 0;
    // The native frame has a client edge of 2 whatever the border style.
    return Native ? 2 : kClientEdgeWidths[PopupBorderStyle];
}

bool TcxCustomEditPopupWindowViewInfo::AskCustomBorderWidth(Integer& width)
{
    if (!OnCustomDrawPopupBorder)
        return false;
    bool handled = false;
    Integer custom = 0;
    // The null canvas marks this as a question about the width. The caller's width changes only if
    // the handler reports it as handled.
    OnCustomDrawPopupBorder(this, nullptr, custom, handled, Bounds);
    if (handled)
        width = custom;
    return handled;
}

Integer TcxCustomEditPopupWindowViewInfo::GetBorderWidth()
{
    Integer width = 0;
    // A handler's width comes before both the native frame and the border style. The handler is
    // asked on each call, so it should answer the same for the same settings.
    if (AskCustomBorderWidth(width))
        return width;
    return Native ? 1 : kBorderWidths[PopupBorderStyle];
}

Integer TcxCustomEditPopupWindowViewInfo::GetSysPanelHeight()
{
    // The system's scroll bar and caption button heights set the floor, and the window's minimum
    // can only raise it: 17 and 22 give 22, and a minimum of 30 gives 30.
    const Integer height = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
    return std::max(height, FMinSysPanelHeight);
}

void TcxCustomEditPopupWindowViewInfo::CalculateClientExtent(TRect& r)
{
    // Set before the early return below, because a popup without a system panel can still be sized
    // by its border.
    SizingZoneWidth = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
    const Integer side = GetBorderWidth() + GetClientEdgeWidth();
    r = {side, side, side, side};
    // The shadow falls to the right and below, so only those sides grow.
    if (Shadow) {
        r.Right += kEditPopupShadowSize;
        r.Bottom += kEditPopupShadowSize;
    }
    if (!SysPanelStyle)
        return;
    SysPanelHeight = GetSysPanelHeight();
    // The extra pixel is the line between panel and client area that DrawBackgroundAndBorder
    // fills. With a single border, a shadow and a panel of 22 at the bottom, the extent is 1 at
    // the left and top, 4 at the right and 1 + 3 + 23 = 27 at the bottom.
    const Integer panel = SysPanelHeight + (Native || PopupBorderStyle == epbsSingle ? 1 : 0);
    (HasSystemPanelAtTop() ? r.Top : r.Bottom) += panel;
}

void TcxCustomEditPopupWindowViewInfo::GetClientExtent(TRect& r)
{
    CalculateClientExtent(r);
}

TRect TcxCustomEditPopupWindowViewInfo::ClientExtent()
{
    TRect r;
    GetClientExtent(r);
    return r;
}

void TcxCustomEditPopupWindowViewInfo::Calculate()
{
    TRect extent;
    CalculateClientExtent(extent);
    const TRect origin{0, 0, Bounds.Width(), Bounds.Height()};
    ClientRect = Shrunk(origin, extent);
    // With a panel, the client edge surrounds the client area alone and the panel reaches to the
    // border; without one, the edge counts as part of the frame.
    Integer inner = GetBorderWidth() + (SysPanelStyle ? 0 : GetClientEdgeWidth());
    InnerRect = Shrunk(origin, {inner, inner, inner, inner});
    if (Shadow) {
        InnerRect.Right -= kEditPopupShadowSize;
        InnerRect.Bottom -= kEditPopupShadowSize;
    }
    // Emptied first, so that parts switched off since the last calculation can no longer be hit or
    // drawn.
    SizeGripZone = SizeGripRect = CloseButtonRect = TRect{};
    if (SysPanelStyle)
        CalculateSysPanel();
}

TRect TcxCustomEditPopupWindowViewInfo::SysPanelRect() const
{
    // Leaves out the separating line, which lies just outside the panel on the client side.
    TRect r = InnerRect;
    if (HasSystemPanelAtTop())
        r.Bottom = r.Top + SysPanelHeight;
    else
        r.Top = r.Bottom - SysPanelHeight;
    return r;
}

void TcxCustomEditPopupWindowViewInfo::CalculateSysPanel()
{
    const bool top = HasSystemPanelAtTop();
    const bool gripLeft = IsGripAtLeft();
    if (Sizeable) {
        // The zone that takes the press reaches to the border, while the drawn grip stays 2 pixels
        // away from it. A panel of 22 gives a zone of 20 and a grip of 18.
        SizeGripZone = CornerSquare(InnerRect, GripCorner, SysPanelHeight - 2);
        SizeGripRect = SizeGripZone;
        (gripLeft ? SizeGripRect.Left : SizeGripRect.Right) += gripLeft ? 2 : -2;
        (top ? SizeGripRect.Top : SizeGripRect.Bottom) += top ? 2 : -2;
    }
    if (!CloseButton)
        return;
    const Integer size = SysPanelHeight - 4;
    // The button goes to the side away from the grip, 3 pixels from the border, so the two stay
    // apart at the width that GetMinClientExtent reserves.
    const Integer left = gripLeft ? InnerRect.Right - 2 - 1 - size : InnerRect.Left + 2 + 1;
    const Integer topEdge = top ? InnerRect.Top + 2 : InnerRect.Bottom - 2 - size;
    CloseButtonRect = {left, topEdge, left + size, topEdge + size};
}

TPoint TcxCustomEditPopupWindowViewInfo::GetSizingDirections(Integer x, Integer y)
{
    const TPoint p{x, y};
    if (!Sizeable || !RectContainsPoint(Bounds, p))
        return {};
    const bool inGrip = RectContainsPoint(SizeGripZone, p);
    // Past this point only the border and the shadow remain, as everything else inside belongs to
    // the content or the panel.
    if (!inGrip && RectContainsPoint(InnerRect, p))
        return {};
    const bool gripLeft = IsGripAtLeft();
    const bool gripTop = HasSystemPanelAtTop();
    if (inGrip)
        return {gripLeft ? -1 : 1, gripTop ? -1 : 1};
    TRect outer = Bounds;
    if (Shadow) {
        outer.Right -= kEditPopupShadowSize;
        outer.Bottom -= kEditPopupShadowSize;
    }
    // Only the edges on the grip's side can move. With the grip at the bottom right, a body of 200
    // by 150 and a zone of 22, a press at (199, 60) gives (1, 0), one at (199, 140) gives (1, 1),
    // and one on the left border at (0, 60) gives (0, 0).
    TPoint directions;
    if (gripLeft && x < outer.Left + SizingZoneWidth)
        directions.X = -1;
    else if (!gripLeft && x >= outer.Right - SizingZoneWidth)
        directions.X = 1;
    if (gripTop && y < outer.Top + SizingZoneWidth)
        directions.Y = -1;
    else if (!gripTop && y >= outer.Bottom - SizingZoneWidth)
        directions.Y = 1;
    return directions;
}

// --- Painting ------------------------------------------------------------------------------------

void TcxCustomEditPopupWindowViewInfo::DrawPopupBorder(TcxCanvas* canvas, TRect& r)
{
    if (OnCustomDrawPopupBorder) {
        bool handled = false;
        Integer width = 0;
        OnCustomDrawPopupBorder(this, canvas, width, handled, r);
        if (handled) {
            // The handler must give the same width here as without a canvas, since the client area
            // was laid out with that answer.
            r = Shrunk(r, {width, width, width, width});
            return;
        }
    }
    if (Native || PopupBorderStyle == epbsSingle) {
        // Nothing drawn after the frame reaches it: it needs no exclusion from the clip region.
        canvas->FrameRect(r, clBtnText, 1, cxBordersAll, false);
        r = Shrunk(r, {1, 1, 1, 1});
        return;
    }
    if (PopupBorderStyle == epbsDefault)
        return;
    // The raised edge of the flat and 3-D borders: its outer, then its inner part.
    canvas->DrawEdge(r, false, true);
    r = Shrunk(r, {1, 1, 1, 1});
    canvas->DrawEdge(r, false, false);
    r = Shrunk(r, {1, 1, 1, 1});
    // The flat border ends here after two pixels; the 3-D one adds two more.
    if (PopupBorderStyle != epbsFrame3D)
        return;
    canvas->FrameRect(r, ClientEdge ? clInactiveBorder : clBtnFace);
    r = Shrunk(r, {1, 1, 1, 1});
    if (ClientEdge)
        canvas->FrameRect(r, clBtnFace);
    else
        canvas->DrawEdge(r, true, true);
    r = Shrunk(r, {1, 1, 1, 1});
}

void TcxCustomEditPopupWindowViewInfo::DrawShadow(TcxCanvas* canvas)
{
    PaintShadowStrips(*canvas, {0, 0, Bounds.Width() - kEditPopupShadowSize, Bounds.Height() - kEditPopupShadowSize});
}

void TcxCustomEditPopupWindowViewInfo::DrawClientEdge(TcxCanvas* canvas, const TRect& clientArea)
{
    const Integer width = GetClientEdgeWidth();
    // The edge is drawn around the client area, in the space that CalculateClientExtent left for
    // it.
    const TRect outer = Shrunk(clientArea, {-width, -width, -width, -width});
    canvas->DrawEdge(outer, true, true);
    // The flat border leaves only one pixel for the edge, so the inner line is drawn just for the
    // wider ones.
    if (PopupBorderStyle != epbsFlat || Native)
        canvas->DrawEdge(Shrunk(outer, {1, 1, 1, 1}), true, false);
}

void TcxCustomEditPopupWindowViewInfo::DrawSysPanel(TcxCanvas* canvas)
{
    if (Sizeable && !IsRectEmpty(SizeGripRect)) {
        canvas->FillRectColor(SizeGripZone, clBtnFace);
        DrawSizeGrip(canvas, SizeGripRect, GripCorner);
        // The caller fills the whole panel afterwards; without this exclusion the fill would cover
        // the grip. The close button is excluded for the same reason.
        canvas->ExcludeRectFromClip(SizeGripZone);
    }
    if (CloseButton && !IsRectEmpty(CloseButtonRect)) {
        // The editor's painter is preferred, and the skin painter stands in when there is none.
        TcxLookAndFeelPainterClass painter = LookAndFeelPainter != nullptr ? LookAndFeelPainter : Painter;
        if (painter != nullptr)
            PainterOf(painter)->DrawSmallCloseButton(canvas, CloseButtonRect, ToButtonState(CloseButtonState));
        canvas->ExcludeRectFromClip(CloseButtonRect);
    }
}

void TcxCustomEditPopupWindowViewInfo::DrawBackgroundAndBorder(TcxCanvas* canvas)
{
    // Saves the clip region, because the exclusions made while drawing the panel must not outlast
    // this call.
    canvas->PushClipRegion();
    if (Shadow)
        DrawShadow(canvas);
    TRect r{0, 0, Bounds.Width(), Bounds.Height()};
    if (Shadow) {
        r.Right -= kEditPopupShadowSize;
        r.Bottom -= kEditPopupShadowSize;
    }
    // Comes back shrunk by the border, but the parts below use the rectangles that Calculate
    // stored.
    DrawPopupBorder(canvas, r);
    if (SysPanelStyle) {
        const TRect panel = SysPanelRect();
        if (Native || PopupBorderStyle == epbsSingle) {
            // The row next to the panel on the client side, for which CalculateClientExtent added
            // its extra pixel.
            const Integer lineY = HasSystemPanelAtTop() ? panel.Bottom : panel.Top - 1;
            canvas->FillRectColor({panel.Left, lineY, panel.Right, lineY + 1}, clBtnText);
        }
        DrawSysPanel(canvas);
        canvas->FillRectColor(panel, clBtnFace);
    }
    if (ClientEdge)
        DrawClientEdge(canvas, ClientRect);
    canvas->FillRectColor(ClientRect, clBtnFace);
    canvas->PopClipRegion();
}
