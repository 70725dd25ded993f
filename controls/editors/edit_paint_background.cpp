#include "controls/editors/edit_paint.h"

#include "controls/editors/edit_view_info.h"
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/visual_styles.h"

// The frame and background of an editor: a themed edit frame, or the usual border of its style
// with the shadow, and the fill inside.

namespace {

constexpr int kEditThemePart = 1;

void FillWithBrush(TcxCanvas* canvas, const TRect& r, HBRUSH brush) { FillRectWithBrush(canvas->GetHandle(), r, brush); }

void DrawNativeEditFrame(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, bool fill, int contentMode, HBRUSH brush)
{
    if (viewInfo->IsInplace || viewInfo->EditBorderStyle == ebsNone) {
        if (!viewInfo->Transparent)
            FillWithBrush(canvas, viewInfo->Bounds, brush);
        return;
    }
    const TRect r = viewInfo->Bounds;
    const HTHEME theme = GetThemeHandle(totEdit);
    TRect content = viewInfo->ClientRect;
    if (contentMode == 0) {
        if (theme == nullptr || GetThemeBackgroundContentRect(theme, canvas->GetHandle(), kEditThemePart,
                                                              viewInfo->NativeState, r, content) != 0)
            content = viewInfo->BorderRect;
    } else if (contentMode == 1) {
        content = InflateRectBy(r, -3, -3);
        content.Right = viewInfo->ClientRect.Right - 1;
    }
    canvas->PushDC();
    canvas->ExcludeRectFromClip(content);
    if (theme != nullptr)
        DrawThemeBackground(theme, canvas->GetHandle(), kEditThemePart, viewInfo->NativeState, r);
    canvas->PopDC();
    if (viewInfo->Transparent)
        return;
    if (!fill && contentMode != 2) {
        FillRectExcept(*canvas, content, viewInfo->BorderRect, viewInfo->BackgroundColor);
        content = viewInfo->BorderRect;
    }
    if (fill)
        FillWithBrush(canvas, content, brush);
}

// The strips between the bounds and the border rectangle of an inplace editor.
void FillInplaceOffsets(TcxCanvas* canvas, const TcxCustomEditViewInfo* viewInfo, HBRUSH brush)
{
    const TRect& b = viewInfo->Bounds;
    const TRect& inner = viewInfo->BorderRect;
    FillWithBrush(canvas, {b.Left, b.Top, inner.Left, b.Bottom}, brush);
    FillWithBrush(canvas, {inner.Left, b.Top, inner.Right, inner.Top}, brush);
    FillWithBrush(canvas, {inner.Left, inner.Bottom, inner.Right, b.Bottom}, brush);
    FillWithBrush(canvas, {inner.Right, b.Top, b.Right, b.Bottom}, brush);
}

// r grown (or, negative, shrunk) by width on the sides in edges only.
TRect InflateOnEdges(const TRect& r, int width, TcxBorders edges)
{
    return InflateRectBySides(r, edges.Contains(bLeft) ? width : 0, edges.Contains(bTop) ? width : 0,
                              edges.Contains(bRight) ? width : 0, edges.Contains(bBottom) ? width : 0);
}

// The border lies on the editor's edges only: a side without an edge has no border room, and a
// frame drawn there would cover the text or paint outside the editor.
void DrawUsualEditFrame(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, bool fill, HBRUSH brush)
{
    const TcxEditBorderStyle style = viewInfo->EditBorderStyle;
    const bool skin = viewInfo->Painter != nullptr;
    const TcxBorders edges = viewInfo->Edges;
    const int width = skin ? 1 : GetContainerBorderWidth(TcxContainerBorderStyle(style));
    const TRect r = InflateOnEdges(viewInfo->BorderRect, width, edges);
    if (viewInfo->Shadow)
        PaintShadowStrips(*canvas, r);
    if (style != ebsNone) {
        if (skin || style == ebsSingle || style == ebsThick) {
            canvas->FrameRect(r, viewInfo->BorderColor, width, edges);
        } else if (style == ebsFlat) {
            canvas->DrawEdge(r, true, true, edges);
            canvas->FrameRect(InflateOnEdges(r, -1, edges), clBtnFace, 1, edges);
        } else if (style == ebs3D) {
            canvas->DrawEdge(r, true, true, edges);
            canvas->DrawTwoColorFrame(InflateOnEdges(r, -1, edges), cl3DDkShadow, cl3DLight, edges);
        }
    }
    if (viewInfo->Transparent)
        return;
    if (viewInfo->IsInplace) {
        if (fill)
            FillWithBrush(canvas, viewInfo->Bounds, brush);
        else if (viewInfo->HasInplaceOffsets)
            FillInplaceOffsets(canvas, viewInfo, brush);
    } else if (fill) {
        FillWithBrush(canvas, viewInfo->BorderRect, brush);
    }
}

} // namespace

void PaintEditBackground(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, bool fill, int contentMode)
{
    const HBRUSH brush = GetCachedSolidBrush(viewInfo->BackgroundColor);
    // Buttons are cut out so the fill does not flicker under them, unless a theme lets the
    // editor's background show through their corners.
    const bool cutOutButtons = viewInfo->ButtonCount() > 0 && !viewInfo->Button(0).Data.PartiallyTransparent;
    if (cutOutButtons) {
        canvas->PushDC();
        for (int i = 0; i < viewInfo->ButtonCount(); ++i)
            canvas->ExcludeRectFromClip(viewInfo->Button(i).VisibleBounds);
    }
    if (!(viewInfo->IsInplace && viewInfo->HasBackgroundEventDrawn(canvas))) {
        if (viewInfo->NativeStyle)
            DrawNativeEditFrame(canvas, viewInfo, fill, contentMode, brush);
        else
            DrawUsualEditFrame(canvas, viewInfo, fill, brush);
    }
    if (cutOutButtons)
        canvas->PopDC();
    viewInfo->DrawButtons(canvas);
}
