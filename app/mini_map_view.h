#pragma once

#include "map/map_types.h"
#include "platform/forms/control_types.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/delegate.h"

class TBitmap;
class ThsMapSurface;
class ThsPaintBox;

// How the overview picture covers the map: the map rectangle it shows and its picture pixels per
// map unit (the Y scale is negative: picture rows run south as map Y falls).
struct MiniMapMapping
{
    TFloatRect Bounds;
    Single ScaleX = 0;
    Single ScaleY = 0;
    bool IsSet() const { return ScaleX != 0 && ScaleY != 0; }
};

// The mapping of a picture of the given size over a map's bounds; not set for bounds without width
// or height.
MiniMapMapping MakeMiniMapMapping(const TFloatRect& mapBounds, Integer pictureWidth, Integer pictureHeight);

// The red frame on the picture for a view window: rounded halves to even, clamped to the picture,
// and at least 3 by 3 pixels.
TRect MiniMapFrame(const TFloatRect& window, const MiniMapMapping& mapping, Integer pictureWidth,
                   Integer pictureHeight);

// The anchors a mini map gets after it was dropped at bounds inside a client area: the sides it
// stands within kMiniMapAnchorMargin of; none when it stands near none.
inline constexpr Integer kMiniMapAnchorMargin = 30;
TAnchors MiniMapAnchors(const TRect& bounds, Integer clientWidth, Integer clientHeight);

// The overview picture over the corner of a map view: a red frame shows what the view shows; a left
// drag shows a rectangle, a left click centres there at kMiniMapClickFactor times the whole-map
// scale, a right drag moves the mini map over the view and a right click opens the map's menu. It
// draws and acts only while a mapping is set (the picture belongs to one region's map); elsewhere
// it is disabled.
class MiniMapView
{
public:
    // The paint box, the view and the picture belong to the window.
    MiniMapView(ThsPaintBox* box, ThsMapSurface* view, TBitmap* picture);

    // The overview picture's region map was loaded (its bounds), or another region's.
    void SetMapping(const MiniMapMapping& mapping);
    const MiniMapMapping& GetMapping() const { return FMapping; }
    const TRect& GetFrame() const { return FFrame; }
    bool IsDragging() const { return FLeftDrag || FRightDrag; }

    // The view changed, or the mini map moved: the frame follows and the box is repainted.
    void UpdateFrame();
    // The box's OnPaint.
    void Paint();
    // The box's mouse, in its client pixels.
    void MouseDown(TMouseButton button, const TPoint& pixel);
    void MouseMove(const TPoint& pixel);
    void MouseUp(const TPoint& pixel);

    // Opens the map's popup menu at a screen position.
    TDelegate<void(const TPoint&)> OnPopup;

private:
    bool IsActive() const;
    void DrawRect(const TRect& rect, TColor color, TPenMode mode);
    void DrawRubberBand() { DrawRect(FFrame, clBlack, pmNotXor); }
    void FinishLeftDrag();
    void FinishRightDrag(const TPoint& pixel);

    ThsPaintBox* FBox;    // link; the window owns it
    ThsMapSurface* FView; // link
    TBitmap* FPicture;    // link
    MiniMapMapping FMapping;
    TRect FFrame;
    bool FLeftDrag = false;
    bool FRightDrag = false;
    TPoint FStartPos;
};

inline constexpr Single kMiniMapClickFactor = 15;
