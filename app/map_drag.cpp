/*
 * Turns presses, moves and releases on a map view into pans, zooms, area searches, point
 * information and note edits. A press picks the drag mode from the map mode and the host's
 * buttons, moves update the dragged rectangle in map units and in pixels, and the release ends the
 * drag before running the action of the map mode. Drag rectangles are drawn by inversion, so a
 * second draw with the same corners erases the first. Dialogs, searches and status texts go
 * through the host.
 */
#include "app/map_drag.h"

#include "app/map_found_layer.h"
#include "directory/constraints.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/float_text.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr Single kZoomClickFactor = 2.0f;

// Status texts of the drag under way.
constexpr std::string_view kPanText = "сдвиг карты"_cpv;
constexpr std::string_view kZoomClickText = "увеличение масштаба в 2 раза"_cpv;
constexpr std::string_view kZoomRectText = "увеличение выделения на карте"_cpv;
constexpr std::string_view kSelectAreaText = "выделение области для поиска организаций"_cpv;

// The text of a picked object that a hint shows: points, named points and text objects have one.
bool HoverTextOf(ThsGenericMapObject* object, AnsiString& text)
{
    switch (object->GetKind()) {
    case kKindPoint:
    case kKindNamedPoint:
        text = PointHintText(*static_cast<TFloatPointMapObject*>(object));
        return true;
    case kKindText:
        text = static_cast<ThsTextMapObject*>(object)->GetText();
        return true;
    default:
        return false;
    }
}

// A result list of picking only references the objects of their layers; emptied without freeing.
class PickedObjects
{
public:
    // This body runs before FList's own destructor, which therefore finds the list already empty.
    ~PickedObjects() { FList.Clear(/*freeObjects=*/false); }
    ThsMapObjectList* operator->() { return &FList; }
    ThsMapObjectList* Get() { return &FList; }

private:
    ThsMapObjectList FList;
};
} // namespace

AnsiString MapDistanceText(Single km)
{
    // With four significant digits 12.3456 becomes "12.35 km" where the decimal separator is a
    // point.
    return FloatToStrF(km, ffGeneral, 4, 0) + " km";
}

// The dragged width is kept and the height derived from it. With a window 200 wide and 100 high, a
// drag from (0, 0) to (50, 10) gets the height 50 * 100 / 200 = 25 and so the bottom 25; a drag to
// (50, -10) gets the bottom -25.
TFloatRect FitRectToWindowProportions(TFloatRect rect, const TFloatRect& window)
{
    const Single windowWidth = FloatRectWidth(window);
    // The width is a divisor below; a window without one leaves the rectangle as dragged.
    if (windowWidth == 0)
        return rect;
    // A drag to the left has a negative width, so the sign is dropped here and the vertical
    // direction is applied separately.
    const double height =
        std::fabs(double(rect.Right - rect.Left) * FloatRectHeight(window) / double(windowWidth));
    const int direction = rect.Bottom < rect.Top ? -1 : 1;
    rect.Bottom = Single(rect.Top + direction * height);
    return rect;
}

TFloatRect AreaSearchRect(const TFloatRect& dragRect)
{
    // One missing side is enough to count as a click. A real rectangle is returned in the order it
    // was drawn, so Right may be less than Left and Bottom less than Top.
    if (dragRect.Right != dragRect.Left && dragRect.Bottom != dragRect.Top)
        return dragRect;
    const Single x = dragRect.Left;
    const Single y = dragRect.Top;
    // A click at (10, 20) gives the square from (7.5, 17.5) to (12.5, 22.5).
    return MakeFloatRect(x - kClickSearchHalfSide, y - kClickSearchHalfSide, x + kClickSearchHalfSide,
                         y + kClickSearchHalfSide);
}

AnsiString MapHoverText(ThsMapSurface* view, const TFloatPoint& point)
{
    AnsiString text;
    ThsMap* map = view->GetMap();
    if (!map)
        return text;
    PickedObjects picked;
    map->FindObjectsAt(view, point, picked.Get());
    AnsiString objectText;
    for (Integer i = 0; i < picked->GetCount(); ++i) {
        // Objects without a text are skipped here, so the value left in objectText by an earlier
        // object is not added twice.
        if (!HoverTextOf(picked->GetItem(i), objectText))
            continue;
        // The break goes before a text that follows another, so the hint neither starts nor ends
        // with an empty line on its account.
        if (!text.empty())
            text += "\r\n";
        text += objectText;
    }
    return text;
}

// The view must have a map: the pointer is used unchecked, and the mouse handlers test HasMap
// before they get here.
void SetSearchAreaLayer(ThsMapSurface* view, const TFloatRect& rect)
{
    ThsMap* map = view->GetMap();
    // The old layer goes first, so that the id stays with a single layer and repeated selections
    // do not pile up.
    if (map->GetLayerById(SearchAreaLayerId))
        map->RemoveLayerById(SearchAreaLayerId);
    auto layer = std::make_unique<ThsMapLayer>();
    layer->SetId(SearchAreaLayerId);
    layer->SetName("область поиска на карте"_cp);
    layer->SetFlag(kLayerVisible, true);
    layer->SetPen(SearchAreaPen);
    layer->SetBrush(SearchAreaBrush);
    auto area = std::make_unique<TFloatRectMapObject>(NextMapObjectId++);
    TFloatRect normal = rect;
    // A drag up or to the left has its corners swapped; the stored object gets them in order.
    NormalizeFloatRect(normal);
    area->SetRect(normal);
    // The release passes the object to the layer's list, which owns it from here on. The layer is
    // filled before the map receives it.
    layer->GetObjects()->Add(area.release(), /*own=*/true);
    map->AddLayer(layer.release());
}

MapDrag::MapDrag(ThsMapSurface* view, MapDragHost& host) : FView(view), FHost(host)
{
    // The menu key and Shift+F10 ask for the context menu without a point: the map's menu opens
    // in the middle of the view, so the keyboard reaches its commands as the right button does.
    // A request from the mouse is left alone: the button's release opens the menu there.
    FView->OnContextPopup = [this](TObject*, TPoint mousePos, bool& handled) {
        if (mousePos.X != -1 || mousePos.Y != -1 || !HasMap())
            return;
        // Marks the request as dealt with, so that the view does not go on to its own context menu
        // handling.
        handled = true;
        FHost.PopupMapMenu(FView->ClientToScreen({FView->GetClientWidth() / 2, FView->GetClientHeight() / 2}));
    };
}

MapDrag::~MapDrag()
{
    // The view outlives its drag (the window frees its parts before its components).
    FView->OnContextPopup = TContextPopupEvent();
}

bool MapDrag::HasMap() const
{
    return FView->GetMap() != nullptr;
}

bool MapDrag::IsDragLongEnough() const
{
    return DistanceKm(FDragRect.TopLeft(), FDragRect.BottomRight()) >= kLongDragKm;
}

void MapDrag::MouseDown(TMouseButton button, const TPoint& pixel)
{
    if (!HasMap())
        return;
    const bool left = button == mbLeft;
    switch (FMapMode) {
    case MapMode::Normal:
        // The pan button is asked first and wins if both are down. With neither down, the left
        // button ends in MenuOnly like the others.
        if (left && FHost.IsPanButtonDown()) {
            FDragMode = DragMode::Pan;
            FHost.ShowMapStatus(AnsiString(kPanText));
            StartPan();
        } else if (left && FHost.IsZoomButtonDown()) {
            FDragMode = DragMode::Rectangle;
            FHost.ShowMapStatus(AnsiString(kZoomClickText));
        } else {
            FDragMode = DragMode::MenuOnly;
        }
        break;
    case MapMode::SelectAndSearch:
    case MapMode::SetSearchArea:
        if (left) {
            FDragMode = DragMode::Rectangle;
            FHost.ShowMapStatus(AnsiString(kSelectAreaText));
        } else {
            FDragMode = DragMode::MenuOnly;
        }
        break;
    default:
        // The modes that act on a point take whichever button was pressed. Pan only marks a drag
        // under way here: StartPan is not called, and MouseMove shifts the picture in Normal mode
        // alone.
        FDragMode = DragMode::Pan;
        break;
    }
    // With the capture held, moves and the release still reach the view when the pointer has left
    // it. EndDrag gives it back.
    FView->SetMouseCapture(true);
    const TFloatPoint point = FView->WindowPointToMapPoint(pixel);
    // Both corners start at the press point. TopLeft stays there for the whole drag and
    // BottomRight follows the pointer, so the names say nothing about which is higher or further
    // left.
    FDragRect = {point.X, point.Y, point.X, point.Y};
    FDragPixels = {pixel.X, pixel.Y, pixel.X, pixel.Y};
    // First draw of the inverted rectangle; the next move or the release erases it by drawing it
    // again.
    if (FDragMode == DragMode::Rectangle)
        FView->DrawXorRect(FDragRect);
}

void MapDrag::StartPan()
{
    TBitmap* picture = FView->GetBitmap();
    if (!FDragBitmap)
        FDragBitmap = std::make_unique<TBitmap>();
    // The bitmap is kept between pans, so its size is set each time in case the view's picture has
    // changed size.
    FDragBitmap->SetSize(picture->GetWidth(), picture->GetHeight());
    FDragBitmap->GetCanvas()->Draw(0, 0, picture);
}

void MapDrag::MouseMove(const TPoint& pixel)
{
    if (!HasMap())
        return;
    if (FDragMode == DragMode::None || FDragMode == DragMode::MenuOnly) {
        // A move message can arrive without the pointer having moved; comparing pixels keeps it
        // from starting the hover timer again.
        if (!FHost.IsMiniMapDragging() && pixel != FHoverPixel) {
            FHoverPixel = pixel;
            FHost.StartHoverTimer();
        }
        return;
    }
    const TFloatPoint point = FView->WindowPointToMapPoint(pixel);
    // Erases the rectangle at its old corners, which must happen before FDragRect changes, or the
    // old outline would stay on the view.
    if (FDragMode == DragMode::Rectangle)
        FView->DrawXorRect(FDragRect);
    FDragRect.Right = point.X;
    FDragRect.Bottom = point.Y;
    if (FDragMode == DragMode::Rectangle)
        FView->DrawXorRect(FDragRect);
    FDragPixels.Right = pixel.X;
    FDragPixels.Bottom = pixel.Y;
    if (FMapMode == MapMode::Normal && FDragMode == DragMode::Pan)
        DrawPanPicture(pixel);
    ShowMoveStatus();
}

void MapDrag::DrawPanPicture(const TPoint& pixel)
{
    if (!FDragBitmap)
        return;
    TCanvas* canvas = FView->GetCanvas();
    TBitmap* picture = FView->GetBitmap();
    // White fills the strips that the shifted picture no longer covers.
    canvas->GetBrush()->SetColor(clWhite);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect({0, 0, picture->GetWidth(), picture->GetHeight()});
    // The copy taken at the press is drawn at the pointer's whole travel, so shifts do not add up
    // from move to move. A press at (100, 80) and a move to (130, 70) draw it at (30, -10).
    canvas->Draw(pixel.X - FDragPixels.Left, pixel.Y - FDragPixels.Top, FDragBitmap.get());
    FView->Repaint();
}

void MapDrag::ShowMoveStatus()
{
    const Single km = DistanceKm(FDragRect.TopLeft(), FDragRect.BottomRight());
    const AnsiString distance = ", расстояние "_cp + MapDistanceText(km);
    if (FMapMode != MapMode::Normal) {
        // Outside Normal mode, Pan belongs to the modes that act on a point, and their status
        // describes a circle from the dragged points and the distance.
        if (FDragMode == DragMode::Rectangle)
            FHost.ShowMapStatus(AnsiString(kSelectAreaText) + distance);
        else
            FHost.ShowMapStatus(AnsiString(kSelectAreaText) + ", " + CircleToStr(FDragRect, km));
        return;
    }
    // The text for a zoom changes while dragging: below kLongDragKm it announces the click's fixed
    // factor, from there on the zoom to the rectangle.
    const std::string_view mode =
        FDragMode == DragMode::Pan ? kPanText : (IsDragLongEnough() ? kZoomRectText : kZoomClickText);
    FHost.ShowMapStatus(AnsiString(mode) + distance);
}

void MapDrag::MouseUp(const TPoint& pixel)
{
    if (!HasMap())
        return;
    // A release with no drag under way is treated like a MenuOnly press and opens the menu as
    // well.
    if (FDragMode == DragMode::None || FDragMode == DragMode::MenuOnly) {
        EndDrag();
        FHost.PopupMapMenu(FView->ClientToScreen(pixel));
        return;
    }
    // Erases the rectangle drawn last, before the release point replaces its corner.
    if (FDragMode == DragMode::Rectangle)
        FView->DrawXorRect(FDragRect);
    const TFloatPoint point = FView->WindowPointToMapPoint(pixel);
    FDragRect.Right = point.X;
    FDragRect.Bottom = point.Y;
    // EndDrag resets FDragMode to None, so the mode is copied for the choice between pan and zoom
    // below.
    const DragMode drag = FDragMode;
    // The drag is over before anything it starts runs: a dialog or a search must not find the
    // capture held or the status showing the drag.
    EndDrag();
    switch (FMapMode) {
    case MapMode::Normal:
        // Until this point a pan has only moved a drawn copy; the view itself scrolls here, once.
        if (drag == DragMode::Pan)
            FView->ScrollBy(SubtractFloatPoints(FDragRect.TopLeft(), FDragRect.BottomRight()));
        else
            FinishZoom();
        break;
    case MapMode::SelectAndSearch:
        FinishAreaSearch();
        break;
    case MapMode::SetSearchArea:
        FinishSearchArea();
        break;
    case MapMode::ShowCoordinates:
        FHost.ShowPointInfo(FloatPointToStr(FDragRect.BottomRight()));
        break;
    case MapMode::AddNote:
        FinishAddNote(pixel);
        break;
    case MapMode::DeleteNotes:
        FinishDeleteNotes();
        break;
    }
}

// Clears the capture, the mode and the status but leaves FDragRect alone, since the Finish methods
// read it afterwards.
void MapDrag::EndDrag()
{
    FView->SetMouseCapture(false);
    FDragMode = DragMode::None;
    FHost.ShowMapStatus(AnsiString());
}

void MapDrag::FinishZoom()
{
    // Fitting moves only the bottom, so the press point that a click scales around stays put. The
    // length test below therefore measures the fitted rectangle, not the one dragged.
    FDragRect = FitRectToWindowProportions(FDragRect, FView->GetWindow());
    // At the scale limit both the rectangle zoom and the click zoom are dropped without a message.
    if (FView->GetXScale() >= kMaxMouseZoomScale)
        return;
    if (IsDragLongEnough())
        FView->SetWindow(FDragRect);
    else
        FView->ScaleMap(FDragRect.TopLeft(), 1, kZoomClickFactor);
}

void MapDrag::FinishAreaSearch()
{
    const TFloatRect area = AreaSearchRect(FDragRect);
    const AnsiString description = "область поиска на карте: "_cp + FloatRectToStr(area);
    {
        // The constraints live only in this block, so the host has to be finished with the pointer
        // when RunSearch returns.
        TConstraintList constraints;
        constraints.AddArea(area, 0);
        FHost.RunSearch(&constraints, description);
    }
    // Asked before the old layer goes, so that No leaves the map as it was.
    const Integer found = OrgList() ? OrgList()->GetOrgCount() : 0;
    // The search has already run at this point; a No keeps the map's layers, not the earlier
    // search result.
    if (ShowAllNeedsConfirmation(found) && !FHost.ConfirmManyOnMap())
        return;
    ShowAllFoundOrgs(FView->GetMap(), FView, description);
}

void MapDrag::FinishSearchArea()
{
    // The layer is in place before the host is told, so whatever it enables in response can find
    // the area.
    SetSearchAreaLayer(FView, FDragRect);
    FHost.SearchAreaSet();
}

void MapDrag::FinishAddNote(const TPoint& pixel)
{
    ThsMapLayer* notes = NotesLayer();
    if (!notes)
        return;
    // The note carries a provisional id of 0 while the dialog is open. On cancel the unique_ptr
    // frees it and no number is taken from NextMapObjectId.
    auto note = std::make_unique<ThsNamedPointMapObject>(0);
    note->SetPoint(FDragRect.BottomRight());
    const AnsiString caption = "Информация о точке "_cp + FloatPointToStr(FDragRect.BottomRight());
    if (!FHost.EditNote(caption, FView->ClientToScreen(pixel), *note))
        return;
    note->SetId(NextMapObjectId++);
    notes->GetObjects()->Add(note.release(), /*own=*/true);
    FView->UpdateView(true);
}

void MapDrag::FinishDeleteNotes()
{
    ThsMapLayer* notes = NotesLayer();
    if (!notes)
        return;
    // Ids and texts are taken first: a deleted note must not stay behind in the picked list.
    std::vector<std::pair<Integer, AnsiString>> found;
    {
        PickedObjects picked;
        notes->FindObjectsAt(FView, FDragRect.BottomRight(), picked.Get());
        AnsiString text;
        for (Integer i = 0; i < picked->GetCount(); ++i) {
            ThsGenericMapObject* object = picked->GetItem(i);
            // HoverTextOf leaves the text untouched for kinds that have none; without the clear,
            // such an object would be confirmed under the text of the one before it.
            text.clear();
            HoverTextOf(object, text);
            found.emplace_back(object->GetId(), text);
        }
    }
    // Notes lying on the same point are confirmed one by one, so a No keeps that note and the loop
    // goes on to the next.
    for (const auto& [id, text] : found)
        if (FHost.ConfirmDeleteNote("Действительно удалить заметку: "_cp + text + "?"))
            notes->GetObjects()->DeleteById(id);
    FView->UpdateView(true);
}

bool MapDrag::MouseWheel(bool up, const TPoint& screen)
{
    // Without a map the step still counts as handled.
    if (!HasMap())
        return true;
    // The wheel reports a screen position, so it passes through client pixels before it becomes
    // the map point to scale around.
    const TFloatPoint point = FView->WindowPointToMapPoint(FView->ScreenToClient(screen));
    FView->ScaleMap(point, 1, up ? kWheelUpFactor : kWheelDownFactor);
    return true;
}

void MapDrag::ShowHoverHint()
{
    if (!HasMap())
        return;
    // Uses the pixel stored by the last move outside a drag, not the pointer's position at this
    // moment.
    const AnsiString text = MapHoverText(FView, FView->WindowPointToMapPoint(FHoverPixel));
    // The shown hint goes when the pointer leaves the map or after its pause, while the view keeps
    // its text: a rest on the same objects again shows it again.
    const bool shown = Application()->HintWindow() != nullptr && Application()->HintControl() == FView;
    // Nothing is done when the view has no text before and after, or when the same text is still
    // showing. The same text with its hint gone falls through and is shown again.
    if (text == FView->GetHint() && (text.empty() || shown))
        return;
    // The text is set before the hint is activated, because the hint window takes its text from
    // the control.
    FView->SetHint(text);
    if (text.empty())
        Application()->CancelHint();
    else
        Application()->ActivateHint(FView->ClientToScreen(FHoverPixel));
}
