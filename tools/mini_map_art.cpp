#include "tools/mini_map_art.h"

#include "tools/bitmap_art.h"

#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"

#include <cmath>
#include <vector>

namespace {
// Places map points on the picture: the bounds fill it, the largest map Y on the top row.
struct MiniMapProjection
{
    TFloatRect Bounds;

    TPoint operator()(const TFloatPoint& p) const
    {
        const double x = (p.X - Bounds.Left) / (Bounds.Right - Bounds.Left) * kMiniMapPictureWidth;
        const double y = (Bounds.Bottom - p.Y) / (Bounds.Bottom - Bounds.Top) * kMiniMapPictureHeight;
        return TPoint{Integer(std::lround(x)), Integer(std::lround(y))};
    }
};

// Only streets, whose lines are as wide as the street on the ground, are drawn, and those narrower
// than this, in metres, are left out: at this size they would only grey the city.
constexpr Single kMiniMapNarrowestStreet = 20;

bool IsDrawnLine(const ThsMapLayer& layer)
{
    return layer.GetPen().Style != psClear && layer.GetLineScalable() &&
           layer.GetLineMetricWidth() >= kMiniMapNarrowestStreet;
}

void DrawLayer(TCanvas* canvas, const ThsMapLayer& layer, const MiniMapProjection& project)
{
    const bool fills = layer.GetBrush().Style == bsSolid;
    const bool strokes = IsDrawnLine(layer);
    // Areas are filled without an outline; streets are drawn in their casing colour.
    canvas->GetBrush()->SetColor(TColor(layer.GetBrush().Color));
    canvas->GetPen()->SetWidth(1);
    ThsMapObjectList* objects = layer.GetObjects();
    for (Integer i = 0; i < objects->GetCount(); ++i) {
        const auto* shape = dynamic_cast<const ThsPolyLineMapObject*>(objects->GetItem(i));
        if (shape == nullptr)
            continue;
        const bool region = shape->GetKind() == kKindRegion;
        if ((region && !fills) || (!region && !strokes))
            continue;
        canvas->GetPen()->SetColor(TColor(region ? layer.GetBrush().Color : layer.GetPen().Color));
        for (const TFloatPoints& part : shape->GetParts()) {
            std::vector<TPoint> points;
            for (const TFloatPoint& p : part)
                points.push_back(project(p));
            if (region)
                canvas->Polygon(points);
            else
                canvas->Polyline(points);
        }
    }
}
} // namespace

GdiplusPixels DrawMiniMapPicture(const AnsiString& mapFileName)
{
    ThsMap map;
    map.LoadFromFile(mapFileName);
    TFloatRect bounds = map.GetBounds();
    NormalizeFloatRect(bounds);
    const MiniMapProjection project{bounds};

    return DrawOnBitmap(kMiniMapPictureWidth, kMiniMapPictureHeight, [&](TCanvas* canvas) {
        canvas->GetBrush()->SetColor(clWhite);
        canvas->FillRect(TRect{0, 0, kMiniMapPictureWidth, kMiniMapPictureHeight});
        for (Integer i = 0; i < map.GetLayerCount(); ++i)
            if (const auto* layer = dynamic_cast<const ThsMapLayer*>(map.GetLayerByIndex(i)))
                DrawLayer(canvas, *layer, project);
    });
}
