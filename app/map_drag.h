#pragma once

#include "map/map_types.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/ansi_string.h"

#include <memory>

class TBitmap;
class TConstraintList;
class ThsMapSurface;
class ThsNamedPointMapObject;

// What the left button does on the map, chosen by the map commands.
enum class MapMode : Byte
{
    Normal = 0,          // pan or zoom, as the pan and zoom buttons say
    SelectAndSearch = 1, // a rectangle searched at once
    SetSearchArea = 2,   // a rectangle kept as the search area
    ShowCoordinates = 3,
    AddNote = 4,
    DeleteNotes = 5
};

// The drag under way, from a press on the view to its release.
enum class DragMode : Byte
{
    None = 0,
    Rectangle = 1, // a zoom or search rectangle, drawn inverted on the view
    Pan = 4,       // a pan, or a point in the modes that act on a point
    MenuOnly = 5   // a press whose release only opens the popup menu
};

// Drags shorter than this (in km between press and release) are clicks.
inline constexpr Single kLongDragKm = 0.01f;
// From this scale (pixels per map unit) on, the zoom commands of the mouse do nothing.
inline constexpr Single kMaxMouseZoomScale = 60;
// A click that selects an area searches the square of this half side (map units) around it.
inline constexpr Single kClickSearchHalfSide = 2.5f;
// Scale factors of one wheel step.
inline constexpr Single kWheelUpFactor = 1.1f;
inline constexpr Single kWheelDownFactor = 0.9f;

// The answers a window gives the map's mouse: which pan or zoom button is down, where status texts
// and hints go, and the dialogs and searches that only the window can run. The card window answers
// only the first four; the rest belong to the main window's modes.
class MapDragHost
{
public:
    virtual ~MapDragHost() = default;
    virtual bool IsPanButtonDown() = 0;
    virtual bool IsZoomButtonDown() = 0;
    virtual void ShowMapStatus(const AnsiString& text) = 0;
    virtual void PopupMapMenu(const TPoint& screen) = 0;

    // The search of an area through the window's search road.
    virtual void RunSearch(TConstraintList*, const AnsiString&) {}
    // Asked before more than kShowAllQuietLimit organisations are put on the map.
    virtual bool ConfirmManyOnMap() { return true; }
    // The search area was drawn: the window enables its commands and returns to pan mode.
    virtual void SearchAreaSet() {}
    virtual void ShowPointInfo(const AnsiString&) {}
    // The note dialog at a screen position: fills the note's text, sign (the sign index + 33),
    // colour and size; true on OK.
    virtual bool EditNote(const AnsiString&, const TPoint&, ThsNamedPointMapObject&) { return false; }
    virtual bool ConfirmDeleteNote(const AnsiString&) { return false; }
    // While the mini map is dragged, the map's hover hint waits.
    virtual bool IsMiniMapDragging() { return false; }
    // Starts the hover timer unless it runs; its end calls MapDrag::ShowHoverHint.
    virtual void StartHoverTimer() {}
};

// The map's mouse on one view: press, move and release per mode, the wheel and the hover hint. The
// main window's map and the card window's map each keep one; the card leaves the mode Normal.
class MapDrag
{
public:
    MapDrag(ThsMapSurface* view, MapDragHost& host);
    ~MapDrag();
    MapDrag(const MapDrag&) = delete;
    MapDrag& operator=(const MapDrag&) = delete;

    MapMode GetMapMode() const { return FMapMode; }
    void SetMapMode(MapMode mode) { FMapMode = mode; }
    DragMode GetDragMode() const { return FDragMode; }
    const TFloatRect& GetDragRect() const { return FDragRect; }
    const TRect& GetDragPixels() const { return FDragPixels; }
    const TPoint& GetHoverPixel() const { return FHoverPixel; }

    // The view's mouse events, in its client pixels.
    void MouseDown(TMouseButton button, const TPoint& pixel);
    void MouseMove(const TPoint& pixel);
    void MouseUp(const TPoint& pixel);
    // One wheel step over the view at a screen position; answers whether it was handled.
    bool MouseWheel(bool up, const TPoint& screen);
    // The hover timer ran out: the texts of the objects under the rested pixel become the view's
    // hint, shown at once when they changed.
    void ShowHoverHint();

    // Whether the drag's two points are at least kLongDragKm apart.
    bool IsDragLongEnough() const;

private:
    bool HasMap() const;
    void StartPan();
    void DrawPanPicture(const TPoint& pixel);
    void ShowMoveStatus();
    void FinishZoom();
    void FinishAreaSearch();
    void FinishSearchArea();
    void FinishAddNote(const TPoint& pixel);
    void FinishDeleteNotes();
    void EndDrag();

    ThsMapSurface* FView; // link; the window owns both
    MapDragHost& FHost;
    MapMode FMapMode = MapMode::Normal;
    DragMode FDragMode = DragMode::None;
    TFloatRect FDragRect;
    TRect FDragPixels;
    TPoint FHoverPixel{-1, -1};
    std::unique_ptr<TBitmap> FDragBitmap; // made on the first pan and kept
};

// The distance part of the map's status texts: kilometres with four significant digits and the
// locale's decimal separator, " km" after.
AnsiString MapDistanceText(Single km);
// The rectangle a zoom drag shows: its bottom moved so that it has the view window's proportions,
// keeping the direction the drag went (down when it did not go either way).
TFloatRect FitRectToWindowProportions(TFloatRect rect, const TFloatRect& window);
// The area a select-and-search release searches: the dragged rectangle, or the square of
// kClickSearchHalfSide around the press point when it has no width or no height.
TFloatRect AreaSearchRect(const TFloatRect& dragRect);
// The text of the objects at a map point of the view that the hover hint shows.
AnsiString MapHoverText(ThsMapSurface* view, const TFloatPoint& point);
// Replaces the search-area layer by one holding the rectangle.
void SetSearchAreaLayer(ThsMapSurface* view, const TFloatRect& rect);
