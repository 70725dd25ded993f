/*
 * Draws an overview picture with a frame around the part the map view shows, and lets the mouse
 * steer the view from it. MiniMapFrame converts map coordinates to picture pixels and
 * FinishLeftDrag converts them back. A left drag picks what the view shows, a right drag moves the
 * box and a right click calls OnPopup. FFrame holds the view's frame at rest but the press and
 * current points during a drag, so each finish calls UpdateFrame to restore it.
 */
#include "app/mini_map_view.h"

#include "app/map_drag.h"
#include "map/map_surface.h"
#include "map/mini_map.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr Integer kMinFrameSide = 3;
constexpr Integer kMiniMapEdgeGap = 2; // kept between a moved mini map and the view's edges
constexpr TColor kPictureOutlineColor = 0x808080;
constexpr TColor kFrameColor = 255;

// The nearest picture pixel of a coordinate, halves to even; far-off values stay far off without
// overflowing.
Integer NearestPixel(double value)
{
    if (!std::isfinite(value))
        return 0;
    // 2^28 is 268,435,456, which leaves a 32-bit Integer room for the minimum side MiniMapFrame
    // adds.
    constexpr double kFar = 1 << 28;
    return Integer(Round(std::clamp(value, -kFar, kFar)));
}
} // namespace

MiniMapMapping MakeMiniMapMapping(const TFloatRect& mapBounds, Integer pictureWidth, Integer pictureHeight)
{
    TFloatRect bounds = mapBounds;
    NormalizeFloatRect(bounds);
    MiniMapMapping mapping;
    const Single width = bounds.Right - bounds.Left;
    const Single height = bounds.Top - bounds.Bottom;
    // Written as negations so that NaN is refused along with empty bounds, before the divisions.
    if (!(width > 0) || !(height < 0))
        return mapping;
    // Height is negative here, and so is ScaleY. Bounds with Left 0, Right 100, Top 0 and Bottom
    // 50 on a 200 by 100 picture give ScaleX 2 and ScaleY 100 / -50 = -2: Bottom lies on pixel row
    // 0 and rows grow towards Top.
    mapping.Bounds = bounds;
    mapping.ScaleX = Single(pictureWidth) / width;
    mapping.ScaleY = Single(pictureHeight) / height;
    return mapping;
}

// With scales 2 and -2 and an origin of Left 0, Bottom 50, a window with Left 10, Right 30, Top 20
// and Bottom 40 becomes the frame 20, 20, 60, 60.
TRect MiniMapFrame(const TFloatRect& window, const MiniMapMapping& mapping, Integer pictureWidth,
                   Integer pictureHeight)
{
    const double ox = mapping.Bounds.Left;
    const double oy = mapping.Bounds.Bottom;
    TRect frame;
    frame.Left = std::max(NearestPixel((window.Left - ox) * mapping.ScaleX), 0);
    frame.Top = std::max(NearestPixel((window.Bottom - oy) * mapping.ScaleY), 0);
    // The minimum side is applied last and wins over the clip, so a window past the left edge
    // still shows: pixels -50 to -10 become 0 to 3.
    frame.Right = std::max(std::min(NearestPixel((window.Right - ox) * mapping.ScaleX), pictureWidth),
                           frame.Left + kMinFrameSide);
    frame.Bottom = std::max(std::min(NearestPixel((window.Top - oy) * mapping.ScaleY), pictureHeight),
                            frame.Top + kMinFrameSide);
    return frame;
}

TAnchors MiniMapAnchors(const TRect& bounds, Integer clientWidth, Integer clientHeight)
{
    // Left is tested before right and top before bottom, so an axis never gets both anchors, which
    // would stretch the box as the view resizes. Near neither edge, the axis gets none.
    TAnchors anchors;
    if (bounds.Left <= kMiniMapAnchorMargin)
        anchors.Include(akLeft);
    if (bounds.Top < kMiniMapAnchorMargin)
        anchors.Include(akTop);
    if (bounds.Right >= clientWidth - kMiniMapAnchorMargin && !anchors.Contains(akLeft))
        anchors.Include(akRight);
    if (bounds.Bottom >= clientHeight - kMiniMapAnchorMargin && !anchors.Contains(akTop))
        anchors.Include(akBottom);
    return anchors;
}

MiniMapView::MiniMapView(ThsPaintBox* box, ThsMapSurface* view, TBitmap* picture)
    : FBox(box), FView(view), FPicture(picture)
{
    FBox->SetEnabled(false);
}

void MiniMapView::SetMapping(const MiniMapMapping& mapping)
{
    FMapping = mapping;
    FBox->SetEnabled(FMapping.IsSet());
    UpdateFrame();
}

bool MiniMapView::IsActive() const
{
    return FMapping.IsSet() && FView->GetMap() != nullptr;
}

void MiniMapView::UpdateFrame()
{
    if (FMapping.IsSet())
        FFrame = MiniMapFrame(FView->GetWindow(), FMapping, FPicture->GetWidth(), FPicture->GetHeight());
    FBox->Invalidate();
}

void MiniMapView::DrawRect(const TRect& rect, TColor color, TPenMode mode)
{
    TCanvas* canvas = FBox->GetCanvas();
    TBrush* brush = canvas->GetBrush();
    TPen* pen = canvas->GetPen();
    const TBrushStyle brushStyle = brush->GetStyle();
    const TColor penColor = pen->GetColor();
    const TPenMode penMode = pen->GetMode();
    const TPenStyle penStyle = pen->GetStyle();
    const Integer penWidth = pen->GetWidth();
    brush->SetStyle(bsClear);
    pen->SetColor(color);
    pen->SetMode(mode);
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    canvas->Rectangle(rect);
    brush->SetStyle(brushStyle);
    pen->SetColor(penColor);
    pen->SetMode(penMode);
    pen->SetStyle(penStyle);
    pen->SetWidth(penWidth);
}

void MiniMapView::Paint()
{
    TCanvas* canvas = FBox->GetCanvas();
    const TRect client{0, 0, FBox->GetWidth(), FBox->GetHeight()};
    if (!FMapping.IsSet()) {
        // Another region's map: the picture would show the wrong place, so the box stays plain.
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->FillRect(client);
        DrawRect(client, kPictureOutlineColor, pmCopy);
        return;
    }
    // Copied one to one: a box pixel is a picture pixel, which FinishLeftDrag relies on when it
    // converts mouse positions.
    canvas->CopyRect(client, FPicture->GetCanvas(), client);
    DrawRect({0, 0, FPicture->GetWidth(), FPicture->GetHeight()}, kPictureOutlineColor, pmCopy);
    DrawRect(FFrame, kFrameColor, pmCopy);
}

void MiniMapView::MouseDown(TMouseButton button, const TPoint& pixel)
{
    if (!IsActive() || (button != mbLeft && button != mbRight))
        return;
    FLeftDrag = button == mbLeft;
    FRightDrag = button == mbRight;
    // Capture keeps the moves and the release coming when the pointer leaves the box.
    FBox->SetMouseCapture(true);
    FFrame = {pixel.X, pixel.Y, pixel.X, pixel.Y};
    FStartPos = {FBox->GetLeft(), FBox->GetTop()};
    if (FLeftDrag)
        DrawRubberBand();
}

void MiniMapView::MouseMove(const TPoint& pixel)
{
    if (!IsActive())
        return;
    if (FLeftDrag) {
        // Called while FFrame still holds the old corners and again with the new ones; the pair
        // has to stay around the change.
        DrawRubberBand();
        FFrame.Right = pixel.X;
        FFrame.Bottom = pixel.Y;
        DrawRubberBand();
    } else if (FRightDrag) {
        // The pixel is relative to the box, which itself moves, so the box's position is added.
        // Grabbed at Y 10 with its top at 100, a pointer at Y 25 gives 25 + 100 - 10 = 115. In a
        // view too small for the box the outer max wins.
        const Integer top = std::max(
            kMiniMapEdgeGap, std::min(pixel.Y + FBox->GetTop() - FFrame.Top,
                                      FView->GetClientHeight() - FBox->GetHeight() - kMiniMapEdgeGap));
        const Integer left =
            std::max(kMiniMapEdgeGap, std::min(pixel.X + FBox->GetLeft() - FFrame.Left,
                                               FView->GetClientWidth() - FBox->GetWidth() - kMiniMapEdgeGap));
        FBox->SetBounds(left, top, FBox->GetWidth(), FBox->GetHeight());
    }
}

void MiniMapView::MouseUp(const TPoint& pixel)
{
    if (!IsActive())
        return;
    const bool left = FLeftDrag;
    const bool right = FRightDrag;
    // The drag ends before the finishers run, since one of them can open a menu.
    FLeftDrag = false;
    FRightDrag = false;
    FBox->SetMouseCapture(false);
    if (left)
        FinishLeftDrag();
    else if (right)
        FinishRightDrag(pixel);
}

void MiniMapView::FinishLeftDrag()
{
    DrawRubberBand();
    const double ox = FMapping.Bounds.Left;
    const double oy = FMapping.Bounds.Bottom;
    // The inverse of MiniMapFrame: with ScaleY -2 and Bottom 50, pixel row 20 gives 20 / -2 + 50 =
    // 40.
    TFloatRect rect = MakeFloatRect(
        Single(FFrame.Left / FMapping.ScaleX + ox), Single(FFrame.Top / FMapping.ScaleY + oy),
        Single(ox + FFrame.Right / FMapping.ScaleX), Single(oy + FFrame.Bottom / FMapping.ScaleY));
    rect = FitRectToWindowProportions(rect, FView->GetWindow());
    // The frame showed the rubber band; it shows the view again whatever the release does.
    UpdateFrame();
    if (FView->GetXScale() >= kMaxMouseZoomScale)
        return;
    // A shorter drag counts as a click and zooms by a fixed factor at the rectangle's corner.
    if (DistanceKm(rect.TopLeft(), rect.BottomRight()) >= kLongDragKm)
        FView->SetWindow(rect);
    else
        FView->ScaleMap(rect.TopLeft(), 0, kMiniMapClickFactor);
}

void MiniMapView::FinishRightDrag(const TPoint& pixel)
{
    // A box that ends where it began counts as clicked, even if it was dragged away and back.
    if (FBox->GetLeft() == FStartPos.X && FBox->GetTop() == FStartPos.Y) {
        UpdateFrame();
        if (OnPopup)
            OnPopup(FBox->ClientToScreen(pixel));
        return;
    }
    FBox->SetAnchors(
        MiniMapAnchors(FBox->GetBoundsRect(), FView->GetClientWidth(), FView->GetClientHeight()));
    UpdateFrame();
}
