/*
 * Fills the picture objects of the map report and the card report with a freshly drawn map. Both
 * entry points hide the unwanted layers first, then hand DrawPrintMap a placement function that
 * sets the window or scale on a temporary surface; its bitmap is then assigned to the report's
 * picture. The layer guard has to outlive that drawing, because its destructor shows the layers
 * again.
 */
#include "app/print_map_picture.h"

#include "app/map_found_layer.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/picture.h"
#include "report/report_picture.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

#include <memory>

namespace {
constexpr Integer kCardRingPenWidth = 3;
constexpr Integer kCardInnerRingRadius = 10;
constexpr Integer kCardOuterRingDivisor = 25; // the outer ring's radius: the picture's height over this

void DrawRing(TCanvas* canvas, const TPoint& centre, Integer radius)
{
    canvas->Ellipse(centre.X - radius, centre.Y - radius, centre.X + radius, centre.Y + radius);
}

// Rings the organisation at the centre of the print map: one ring proportional to the picture and
// one of a fixed size, so the place shows at any paper size.
void DrawCardRings(ThsMapSurface& view)
{
    TBitmap* bitmap = view.GetBitmap();
    TCanvas* canvas = view.GetCanvas();
    const Integer width = bitmap->GetWidth();
    const Integer height = bitmap->GetHeight();
    const TPoint centre{width / 2, height / 2};
    // A clear brush leaves the inside of the rings unpainted, so the map stays visible under them.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetStyle(psSolid);
    canvas->GetPen()->SetWidth(kCardRingPenWidth);
    // Whole-number division: a bitmap 1000 pixels high gets an outer radius of 40. At 250 pixels
    // the result is 10, where both rings coincide, and below that this ring is the smaller one.
    DrawRing(canvas, centre, height / kCardOuterRingDivisor);
    DrawRing(canvas, centre, kCardInnerRingRadius);
}

bool MemoContains(const TStrings& memo, std::string_view word)
{
    return memo.Text().find(word) != AnsiString::npos;
}
} // namespace

PrintHiddenLayers::PrintHiddenLayers(ThsMap* map, std::initializer_list<Integer> ids) : FMap(map), FIds(ids)
{
    SetVisible(false);
}

PrintHiddenLayers::~PrintHiddenLayers()
{
    SetVisible(true);
}

void PrintHiddenLayers::SetVisible(bool visible)
{
    // A null map is accepted, and ids for which the map has no layer are skipped, so the guard can
    // be built without checking either.
    if (!FMap)
        return;
    for (Integer id : FIds)
        if (ThsMapCustomLayer* layer = FMap->GetLayerById(id))
            layer->SetFlag(kLayerVisible, visible);
}

void DrawPrintMap(TfrView* picture, ThsMap* map, const PrintMapPlacement& place)
{
    auto* pictureView = dynamic_cast<TfrPictureView*>(picture);
    if (!pictureView || !map)
        return;
    // The surface takes the enlarged size: a picture object of 300 by 200 is drawn at 600 by 400.
    auto view = std::make_unique<ThsMapSurface>(nullptr, picture->Width * kPrintMapPixelRatio,
                                                picture->Height * kPrintMapPixelRatio);
    // The picture is shrunk onto the page: its labels, signs and lines are drawn as much larger,
    // or house numbers come out as specks.
    view->SetPixelRatio(kPrintMapPixelRatio);
    view->SetMap(map);
    place(*view);
    pictureView->Picture()->Assign(view->GetBitmap());
}

bool GetMapReportValue(const AnsiString& name, const AnsiString& footer, Variant& value)
{
    if (name == "MapTitle")
        value = Variant("Карта"_cp);
    else if (name == "MapFooter")
        value = Variant(footer);
    else
        return false;
    return true;
}

void PrintScreenMapPicture(TfrView* view, ThsMap* map, ThsMapSurface* screenView)
{
    // DrawPrintMap tests the same things, but testing them here keeps the map's layers from being
    // switched off and on for objects that take no picture.
    if (!dynamic_cast<TfrPictureView*>(view) || !map)
        return;
    PrintHiddenLayers hidden(map, {SearchAreaLayerId});
    const TFloatRect window = screenView->GetWindow();
    DrawPrintMap(view, map, [&](ThsMapSurface& printView) { printView.SetWindow(window); });
}

void PrintCardPicture(TfrView* view, const TStrings& memo, ThsMap* map, const TOrgRecord& org)
{
    if (!dynamic_cast<TfrPictureView*>(view))
        return;
    // Tested before "Map", so an object whose text holds both words keeps the template's picture.
    // The words are matched anywhere in the text, with case counting.
    if (MemoContains(memo, "Logo"))
        return;
    if (!MemoContains(memo, "Map") || !map || !HasMapPosition(org)) {
        view->Visible = 0;
        return;
    }
    PrintHiddenLayers hidden(map, {SearchAreaLayerId, FoundLayerId});
    const TFloatPoint point = MakeFloatPoint(org.MapX(), org.MapY());
    DrawPrintMap(view, map, [&](ThsMapSurface& printView) {
        // The rings go to the middle of the bitmap, not to the point itself, so the map has to be
        // centred on the organisation first. DrawPrintMap copies the bitmap after this function
        // returns, which is why the rings reach the page.
        printView.ScaleMap(point, 0, kCardPrintMapFactor);
        DrawCardRings(printView);
    });
}
