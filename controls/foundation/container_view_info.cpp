/*
 * Paints a container's background, border and shadow from geometry and colours already stored in
 * the object. DrawBackgroundAndBorder chooses by NativeStyle: the painted path builds a frame
 * rectangle from BorderRect, BorderWidth and Edges and passes it to the virtual DrawBorder, while
 * the native path asks the system theme for the content area and the border colour and never
 * reaches DrawBorder.
 */
#include "controls/foundation/container_view_info.h"

#include "controls/foundation/container_routines.h"
#include "controls/foundation/region.h"

namespace {

// Theme colour properties the native look reads.
constexpr int kThemeBorderColor = 3801;
constexpr int kComboBoxDropDownPart = 1;
constexpr int kComboBoxNormalState = 1;

} // namespace

std::unique_ptr<TcxRegion> TcxContainerViewInfo::CalcUpdateRegion(const TcxContainerViewInfo&) const
{
    return std::make_unique<TcxRegion>();
}

void TcxContainerViewInfo::MoveBy(int dx, int dy)
{
    OffsetRect(BorderRect, dx, dy);
    OffsetRect(Bounds, dx, dy);
    OffsetRect(ClientRect, dx, dy);
}

void TcxContainerViewInfo::DrawBackgroundAndBorder(TcxCanvas* canvas)
{
    if (NativeStyle)
        DrawNativeBackgroundAndBorder(canvas);
    else
        DrawPaintedBackgroundAndBorder(canvas);
}

void TcxContainerViewInfo::DrawPaintedBackgroundAndBorder(TcxCanvas* canvas)
{
    // The frame goes round the border rectangle. Sides without an edge are drawn a border width
    // further out, outside the window, where the clip drops them.
    TRect r = BorderRect;
    r.Left -= BorderWidth;
    r.Top -= BorderWidth;
    // Right and bottom grow in two steps: sides with an edge before the shadow, so it follows the
    // visible frame, and sides without one only afterwards.
    const TcxBorders rightBottom = Edges * TcxBorders{bRight, bBottom};
    InflateRectByEdges(r, BorderWidth, rightBottom);
    if (Shadow)
        PaintShadowStrips(*canvas, r);
    InflateRectByEdges(r, BorderWidth, TcxBorders{bRight, bBottom} - rightBottom);
    DrawBorder(canvas, r);
    canvas->FillRectColor(BorderRect, BackgroundColor);
}

void TcxContainerViewInfo::DrawNativeBackgroundAndBorder(TcxCanvas* canvas)
{
    if (BorderStyle == cbsNone) {
        canvas->FillRectColor(Bounds, BackgroundColor);
        return;
    }
    // Without a theme handle this stays equal to Bounds, so the background fills everything and no
    // strip is left for the border.
    TRect content = Bounds;
    if (HTHEME theme = GetThemeHandle(ThemedObjectType))
        GetThemeBackgroundContentRect(theme, canvas->GetHandle(), NativePart, NativeState, Bounds, content);
    canvas->FillRectColor(content, BackgroundColor);
    // The window frame colour remains in use when there is no combo box theme to ask.
    COLORREF border = ColorToRGB(clWindowFrame);
    if (HTHEME comboTheme = GetThemeHandle(totComboBox))
        GetThemeColor(comboTheme, kComboBoxDropDownPart, kComboBoxNormalState, kThemeBorderColor, border);
    FillRectExcept(*canvas, Bounds, content, TColor(border));
}

void TcxContainerViewInfo::DrawBorder(TcxCanvas* canvas, TRect r)
{
    // With a skin painter set, BorderStyle is ignored and a plain frame is drawn.
    if (Painter != nullptr) {
        canvas->FrameRect(r, BorderColor, BorderWidth);
        return;
    }
    switch (BorderStyle) {
    case cbsSingle:
    case cbsThick:
        canvas->FrameRect(r, BorderColor, BorderWidth);
        break;
    case cbsFlat:
        canvas->DrawEdge(r, /*sunken=*/true, /*outer=*/true, Edges);
        InflateRect(r, -1, -1);
        canvas->FrameRect(r, clBtnFace);
        break;
    case cbs3D:
        canvas->DrawEdge(r, /*sunken=*/true, /*outer=*/true, Edges);
        // One pixel in, so the second ring lies inside the edge just drawn instead of over it.
        InflateRect(r, -1, -1);
        canvas->DrawTwoColorFrame(r, cl3DDkShadow, cl3DLight, Edges);
        break;
    default:
        break;
    }
}
