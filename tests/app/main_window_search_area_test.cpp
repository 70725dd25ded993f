#include "app/main_window_lists.h"

#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// A map whose search-area layer holds one object, made by make (no layer when make is empty).
std::unique_ptr<ThsMap> MapWithSearchArea(const std::function<ThsGenericMapObject*()>& make)
{
    auto map = std::make_unique<ThsMap>();
    if (!make)
        return map;
    auto layer = std::make_unique<ThsMapLayer>();
    layer->SetId(kSearchAreaLayerId);
    if (ThsGenericMapObject* object = make())
        layer->GetObjects()->Add(object, /*own=*/true);
    map->AddLayer(layer.release());
    return map;
}

// Its corners as a layer file may give them: from the right end to the left, from the greater Y
// to the smaller.
template <typename T>
ThsGenericMapObject* SearchAreaObject()
{
    auto* object = new T(1);
    object->SetStartPoint(TFloatPoint{300, 200});
    object->SetEndPoint(TFloatPoint{100, 50});
    return object;
}

TEST(MapSearchArea, OnlyARectangleOrAnEllipseFirstInTheLayerIsAnArea)
{
    struct Case
    {
        const char* What;
        std::function<ThsGenericMapObject*()> Make;
        SearchArea::Shape Expected;
    };
    const Case cases[] = {
        {"no layer", {}, SearchArea::None},
        {"an empty layer", [] { return static_cast<ThsGenericMapObject*>(nullptr); }, SearchArea::None},
        {"a rectangle", &SearchAreaObject<TFloatRectMapObject>, SearchArea::Rectangle},
        {"an ellipse", &SearchAreaObject<ThsEllipseMapObject>, SearchArea::Ellipse},
        {"a text box, a rectangle of another kind", &SearchAreaObject<ThsTextMapObject>, SearchArea::None},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<ThsMap> map = MapWithSearchArea(c.Make);
        const SearchArea area = MapSearchArea(map.get());
        EXPECT_EQ(area.Kind, c.Expected) << c.What;
        // The search button and a rubric's double click read the same, normalised bounds.
        if (c.Expected != SearchArea::None) {
            EXPECT_EQ(area.Bounds.Left, 100) << c.What;
            EXPECT_EQ(area.Bounds.Top, 50) << c.What;
            EXPECT_EQ(area.Bounds.Right, 300) << c.What;
            EXPECT_EQ(area.Bounds.Bottom, 200) << c.What;
        }
    }
    EXPECT_EQ(MapSearchArea(nullptr).Kind, SearchArea::None);
}
} // namespace
