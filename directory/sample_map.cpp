#include "directory/sample_region.h"

#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "platform/rtl/cp1251.h"

#include <cmath>
#include <memory>

namespace
{
AnsiString Cp(const char* utf8)
{
    return Utf8ToCp1251(utf8);
}

// Fills one object of whatever class its kind makes with data that fits a map of this extent.
void Shape(ThsGenericMapObject* object, int n, float width, float height)
{
    const float x = float((n * 37) % 100) / 100.0f * width;
    const float y = float((n * 53) % 100) / 100.0f * height;
    const float w = width / 20, h = height / 20;
    if (auto* text = dynamic_cast<ThsTextMapObject*>(object)) {
        text->SetRect({x, y, x + w * 3, y + h});
        text->SetText(Cp("Подпись ") + std::to_string(n));
        ThsFontData font;
        font.Name = "Arial";
        font.Angle = Single((n * 30) % 360); // labels at angles
        text->SetFont(font);
    } else if (auto* roundRect = dynamic_cast<ThsRoundRectMapObject*>(object)) {
        roundRect->SetRect({x, y, x + w, y + h});
        roundRect->SetCorner(w / 4);
    } else if (auto* rect = dynamic_cast<TFloatRectMapObject*>(object)) {
        rect->SetRect({x, y, x + w, y + h});
    } else if (auto* arc = dynamic_cast<ThsArcMapObject*>(object)) {
        arc->SetStartPoint({x, y});
        arc->SetEndPoint({x + w, y + h});
        arc->SetAngles(0, 90);
    } else if (auto* line = dynamic_cast<ThsLineMapObject*>(object)) {
        line->SetStartPoint({x, y});
        line->SetEndPoint({x + w, y + h});
    } else if (auto* poly = dynamic_cast<ThsPolyLineMapObject*>(object)) {
        poly->SetParts({{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}});
    } else if (auto* point = dynamic_cast<TFloatPointMapObject*>(object)) {
        point->SetPoint({x, y});
        point->SetText(Cp("Точка ") + std::to_string(n));
        point->SetSign(n % 5);
    }
}

ThsMapLayer* NewLayer(ThsMap& map, Integer id, const char* name)
{
    auto* layer = new ThsMapLayer;
    layer->SetId(id);
    layer->SetName(Cp(name));
    map.AddLayer(layer);
    return layer;
}
}

void WriteSampleMap(Integer regionCode, float width, float height, const AnsiString& fileName)
{
    ThsMap map;
    Integer id = 1;
    // One layer per object kind the engine knows.
    ThsMapLayer* kinds = NewLayer(map, 1, "Все виды объектов");
    for (Byte kind = 1; kind <= 10; ++kind)
        for (int n = 0; n < 3; ++n) {
            std::unique_ptr<ThsGenericMapObject> object = CreateMapObject(kind, id++);
            if (!object)
                continue;
            Shape(object.get(), kind * 3 + n, width, height);
            kinds->GetObjects()->Add(object.release(), true);
        }
    // Labels at angles, shown only between two scales.
    ThsMapLayer* labels = NewLayer(map, 2, "Подписи улиц");
    labels->SetUseScale(true);
    labels->SetScaleMin(0.5f);
    labels->SetScaleMax(50);
    for (int n = 0; n < 12; ++n) {
        auto text = std::make_unique<ThsTextMapObject>(id++);
        Shape(text.get(), n + 40, width, height);
        labels->GetObjects()->Add(text.release(), true);
    }
    // A hidden layer.
    ThsMapLayer* hidden = NewLayer(map, 3, "Скрытый слой");
    hidden->SetFlag(kLayerVisible, false);
    for (int n = 0; n < 5; ++n) {
        auto point = std::make_unique<TFloatPointMapObject>(id++);
        Shape(point.get(), n + 60, width, height);
        hidden->GetObjects()->Add(point.release(), true);
    }
    // A grid layer of many small points, read cell by cell when drawn.
    ThsMapObjectList points(true);
    for (int n = 0; n < 400; ++n) {
        auto point = std::make_unique<TFloatPointMapObject>(id++);
        point->SetPoint({float(n % 20) / 20.0f * width + width / 40, float(n / 20) / 20.0f * height + height / 40});
        points.Add(point.release(), true);
    }
    auto* grid = new TGridLayer;
    grid->SetId(4);
    grid->SetName(Cp("Дома"));
    grid->SetObjects(&points);
    map.AddLayer(grid);
    (void)regionCode;
    map.SaveToFile(fileName);
}
