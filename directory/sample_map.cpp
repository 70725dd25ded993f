/*
 * Turns a finished city into a layered map and saves it under the given file name. One writer
 * serves one call: it runs a fixed series of steps, each of which creates its layers, sets their
 * pens and brushes and fills them with objects whose ground points go through SampleCity::ToMap.
 * Layer and object ids come from two counters shared by the steps, so moving or skipping a step
 * renumbers what follows. The city is only read, and the map is written out after the last step.
 */
#include "directory/sample_city_internal.h"

#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "platform/forms/graphics_objects.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace sample
{
namespace
{
// Colours as the map stores them (0x00BBGGRR).
constexpr Integer kLand = 0xE6EEF2;
constexpr Integer kWater = 0xE8C89E, kWaterEdge = 0xB48C64;
constexpr Integer kGranite = 0x7A7A86;
constexpr Integer kPark = 0xA8DCB9, kParkEdge = 0x6EB482;
constexpr Integer kSquare = 0xD2DADF, kSquareEdge = 0xA9B0B5;
constexpr Integer kBuilding = 0xB4C8DC, kBuildingEdge = 0x8296AA;
constexpr Integer kDistrictEdge = 0x963C96;
constexpr Integer kLabel = 0x303030;

// Street pens: the width multiplier turns metres into pixels at 96 dots per inch, since the layer
// scales its width by metres over the scale denominator.
constexpr Integer kMetresToPixels = 38;

// One size of lettering with the scales it is shown at. The order of kTiers matters: Labels picks
// the layer name by the same index and leaves local streets out of entry 0. The ranges 0-35,
// 35-100 and 100-400 adjoin, so moving one bound means moving its neighbour too.
struct LabelTier
{
    double Height;  // box height, metres
    double Spacing; // between labels of one street, metres
    Single ScaleMin, ScaleMax;
};
// Street names in three sizes, each shown over its own range of scales, so a name stays
// readable from the whole city down to a single street.
constexpr LabelTier kTiers[] = {{60, 2600, 100, 400}, {24, 900, 35, 100}, {9, 330, 0, 35}};

// Keeps a reference to the city, not a copy, so the city must outlive the writer. FMap and the
// counters persist between steps, so a second Write on the same object would add the layers again.
class CityMapWriter
{
public:
    explicit CityMapWriter(const SampleCity& city) : FCity(city) {}

    // Ground comes first and lettering last; this is the order in which layers enter FMap. Saving
    // must stay at the end, as a layer added after it would not reach the file.
    void Write(const AnsiString& fileName)
    {
        Land();
        Water();
        Open();
        Buildings();
        Stadium();
        Districts();
        Railway();
        Bridges();
        Streets();
        Tramways();
        Signs();
        HouseNumbers();
        Labels();
        FMap.SaveToFile(fileName);
    }

private:
    // The layer joins the map while still empty, and callers style and fill it through the
    // returned pointer.
    ThsMapLayer* NewLayer(const AnsiString& name)
    {
        auto* layer = new ThsMapLayer;
        layer->SetId(++FLayerId);
        layer->SetName(name);
        FMap.AddLayer(layer);
        return layer;
    }

    static void Style(ThsMapCustomLayer* layer, ThsPenData pen, ThsBrushData brush)
    {
        layer->SetPen(pen);
        layer->SetBrush(brush);
    }

    TFloatPoints MapPoints(const Line& line) const
    {
        TFloatPoints points;
        points.reserve(line.size());
        for (const Pt& p : line)
            points.push_back(FCity.ToMap(p));
        return points;
    }

    // The raw pointer is read before release, because release leaves the unique_ptr empty. After
    // that this side no longer deletes the object.
    template <typename T> T* Add(ThsMapObjectList* list, std::unique_ptr<T> object)
    {
        T* raw = object.get();
        list->Add(object.release(), true);
        return raw;
    }

    // The plan's outlines are open, so the first point is repeated to close the ring: four corners
    // become five points. The outline must have at least one point, since front() is taken.
    void Polygon(ThsMapLayer* layer, const Line& outline)
    {
        auto region = std::make_unique<ThsRegionMapObject>(++FObjectId);
        TFloatPoints ring = MapPoints(outline);
        ring.push_back(ring.front());
        region->SetParts({ring});
        Add(layer->GetObjects(), std::move(region));
    }

    void Polyline(ThsMapLayer* layer, const Line& line)
    {
        auto poly = std::make_unique<ThsPolyLineMapObject>(++FObjectId);
        poly->SetParts({MapPoints(line)});
        Add(layer->GetObjects(), std::move(poly));
    }

    void Land()
    {
        ThsMapLayer* land = NewLayer("Территория города"_cp);
        // psClear leaves the land without an edge line, so just the fill shows.
        Style(land, {1, psClear, kLand}, {kLand, clNone, bsSolid});
        Polygon(land, FCity.Land);
    }

    void Water()
    {
        ThsMapLayer* water = NewLayer("Реки и каналы"_cp);
        Style(water, {1, psSolid, kWaterEdge}, {kWater, clNone, bsSolid});
        Polygon(water, FCity.River);
        ThsMapLayer* banks = NewLayer("Набережные"_cp);
        Style(banks, {2, psSolid, kGranite}, {kWater, clNone, bsClear});
        // A bank of fewer than two points has no segment to draw and is skipped.
        for (const Line& bank : FCity.Banks)
            if (bank.size() > 1)
                Polyline(banks, bank);
    }

    // Parks as regions; squares as ovals and round islands.
    void Open()
    {
        ThsMapLayer* parks = NewLayer("Парки и сады"_cp);
        Style(parks, {1, psSolid, kParkEdge}, {kPark, clNone, bsSolid});
        for (const CityArea& park : FCity.Parks)
            Polygon(parks, park.Outline);
        ThsMapLayer* squares = NewLayer("Площади"_cp);
        Style(squares, {1, psSolid, kSquareEdge}, {kSquare, clNone, bsSolid});
        for (const CityArea& square : FCity.Squares) {
            // The oval is sized by the outline vertex farthest from LabelAt, which also serves as
            // its centre. A radius of 100 m gives an oval 190 m wide and 170 m high.
            double radius = 0;
            for (const Pt& p : square.Outline)
                radius = std::max(radius, Length(p - square.LabelAt));
            auto oval = std::make_unique<ThsEllipseMapObject>(++FObjectId);
            oval->SetRect(Box(square.LabelAt, radius * 0.95, radius * 0.85));
            Add(squares->GetObjects(), std::move(oval));
        }
    }

    // Takes half sizes in ground metres; ToMap then applies YScale, so the height stretches with
    // the rest of the map. The smaller Y goes into the second place, the same order that Text uses
    // for its rectangle.
    TFloatRect Box(Pt centre, double halfWidth, double halfHeight) const
    {
        const TFloatPoint a = FCity.ToMap(centre - Pt{halfWidth, halfHeight});
        const TFloatPoint b = FCity.ToMap(centre + Pt{halfWidth, halfHeight});
        return {a.X, a.Y, b.X, b.Y};
    }

    // Buildings are many: a grid layer, whose cells are read only when drawn.
    void Buildings()
    {
        ThsMapObjectList list(true);
        for (const Line& outline : FCity.Buildings) {
            // Repeats the steps of Polygon, because the objects go into a separate list here and
            // not into a ThsMapLayer.
            auto region = std::make_unique<ThsRegionMapObject>(++FObjectId);
            TFloatPoints ring = MapPoints(outline);
            ring.push_back(ring.front());
            region->SetParts({ring});
            list.Add(region.release(), true);
        }
        auto* grid = new TGridLayer;
        grid->SetId(++FLayerId);
        grid->SetName("Здания"_cp);
        Style(grid, {1, psSolid, kBuildingEdge}, {kBuilding, clNone, bsSolid});
        // The list is local and ends with this function, so it is filled completely before being
        // handed to the grid.
        grid->SetObjects(&list);
        FMap.AddLayer(grid);
    }

    // Stands round a green field with the running track's bends, and two courts beside.
    void Stadium()
    {
        const CityStadium& s = FCity.Stadium;
        // A city whose stadium has the default half width of 0 gets neither stadium layer, and
        // later layers take lower ids.
        if (s.HalfWidth <= 0)
            return;
        ThsMapLayer* stands = NewLayer("Стадион"_cp);
        Style(stands, {1, psSolid, 0x606060}, {0xC0C0C0, clNone, bsSolid});
        auto bowl = std::make_unique<ThsRoundRectMapObject>(++FObjectId);
        bowl->SetRect(Box(s.Centre, s.HalfWidth, s.HalfHeight));
        bowl->SetCorner(Single(s.HalfHeight * 0.9));
        Add(stands->GetObjects(), std::move(bowl));
        // One court on each side: its middle is 30 m beyond the stands and its half width is 12 m,
        // which leaves a gap of 18 m.
        for (int side = -1; side <= 1; side += 2) {
            auto court = std::make_unique<TFloatRectMapObject>(++FObjectId);
            court->SetRect(Box(s.Centre + Pt{side * (s.HalfWidth + 30), 0}, 12, 20));
            Add(stands->GetObjects(), std::move(court));
        }
        // Pen and brush belong to the layer, so the green field needs one of its own apart from
        // the grey stands.
        ThsMapLayer* field = NewLayer("Поле стадиона"_cp);
        Style(field, {3, psSolid, 0x3C50B4}, {0x50B464, clNone, bsSolid});
        auto pitch = std::make_unique<ThsEllipseMapObject>(++FObjectId);
        pitch->SetRect(Box(s.Centre, s.HalfWidth * 0.72, s.HalfHeight * 0.62));
        Add(field->GetObjects(), std::move(pitch));
        for (int side = -1; side <= 1; side += 2) {
            auto bend = std::make_unique<ThsArcMapObject>(++FObjectId);
            // The bends sit at 45% of the half width either side of the centre. With a half width
            // of 100 m and a half height of 70 m, the centres are 45 m out and the radius is 54.6
            // m.
            const Pt c = s.Centre + Pt{side * s.HalfWidth * 0.45, 0};
            const TFloatRect r = Box(c, s.HalfHeight * 0.78, s.HalfHeight * 0.78);
            bend->SetStartPoint({r.Left, r.Top});
            bend->SetEndPoint({r.Right, r.Bottom});
            bend->SetAngles(side < 0 ? 45 : -45, side < 0 ? 135 : 45);
            Add(field->GetObjects(), std::move(bend));
        }
    }

    void Districts()
    {
        ThsMapLayer* districts = NewLayer("Границы районов"_cp);
        // bsClear leaves the districts unfilled, so the outlines do not hide what lies beneath
        // them.
        Style(districts, {2, psDash, kDistrictEdge}, {kLand, clNone, bsClear});
        for (const CityArea& d : FCity.Districts)
            Polygon(districts, d.Outline);
    }

    void Railway()
    {
        ThsMapLayer* railway = NewLayer("Железная дорога"_cp);
        railway->SetPen({5, psSolid, 0x303030});
        railway->SetPen2({3, psDash, 0xFFFFFF});
        railway->SetDoubleLine(true);
        Polyline(railway, FCity.Railway);
        ThsMapLayer* terminal = NewLayer("Вокзал"_cp);
        Style(terminal, {1, psSolid, 0x2A2A70}, {0x9FA8D8, clNone, bsSolid});
        auto building = std::make_unique<TFloatRectMapObject>(++FObjectId);
        building->SetRect(Box(FCity.Terminal, 70, 28));
        Add(terminal->GetObjects(), std::move(building));
    }

    void Bridges()
    {
        ThsMapLayer* bridges = NewLayer("Мосты"_cp);
        // At 44 m the deck is wider than the 36 m of the main avenue, so 4 m of bridge remain on
        // either side of the widest street.
        ScaledPen(bridges, 44, {kMetresToPixels, psSolid, 0x505050}, nullptr);
        for (const Line& bridge : FCity.Bridges)
            Polyline(bridges, bridge);
        ThsMapLayer* piers = NewLayer("Причалы"_cp);
        piers->SetPen({3, psSolid, kGranite});
        for (const CityPier& pier : FCity.Piers) {
            auto line = std::make_unique<ThsLineMapObject>(++FObjectId);
            line->SetStartPoint(FCity.ToMap(pier.A));
            line->SetEndPoint(FCity.ToMap(pier.B));
            Add(piers->GetObjects(), std::move(line));
        }
    }

    // A null inner pen means a single line: the second pen and the double-line setting are left
    // untouched.
    static void ScaledPen(ThsMapLayer* layer, double metres, ThsPenData pen, const ThsPenData* inner)
    {
        layer->SetLineScalable(true);
        layer->SetLineMetricWidth(Single(metres));
        layer->SetPen(pen);
        if (inner) {
            layer->SetPen2(*inner);
            layer->SetDoubleLine(true);
        }
    }

    // Casing and fill: the fill is the cased line less two pixels.
    ThsMapLayer* StreetLayer(const AnsiString& name, double metres, Integer casing, Integer fill)
    {
        ThsMapLayer* layer = NewLayer(name);
        const ThsPenData inner{kMetresToPixels - 2, psSolid, fill};
        ScaledPen(layer, metres, {kMetresToPixels, psSolid, casing}, &inner);
        return layer;
    }

    void Streets()
    {
        ThsMapLayer* local = StreetLayer("Улицы и переулки"_cp, 14, 0xA0A0A0, 0xFFFFFF);
        // Local streets drop out above scale 160, while the two larger layers have no such limit
        // and stay when the whole city is in view.
        local->SetUseScale(true);
        local->SetScaleMin(0);
        local->SetScaleMax(160);
        ThsMapLayer* avenues = StreetLayer("Проспекты и кольца"_cp, 26, 0x4682A0, 0xA0EBFF);
        ThsMapLayer* main = StreetLayer("Главный проспект"_cp, 36, 0x1E64C8, 0x6EC3FF);
        for (const CityStreet& street : FCity.Streets) {
            // Street and Embankment both fall through to the local layer, as would a class added
            // to the enum without a branch here.
            ThsMapLayer* layer = street.Class == StreetClass::Main     ? main
                                 : street.Class == StreetClass::Avenue ? avenues
                                                                       : local;
            Polyline(layer, street.Points);
        }
    }

    void Tramways()
    {
        ThsMapLayer* trams = NewLayer("Трамвайные линии"_cp);
        trams->SetPen({1, psDashDot, 0x2020C0});
        // The tram layer is saved with its lines but switched off.
        trams->SetFlag(kLayerVisible, false);
        for (const Line& line : FCity.Tramways)
            Polyline(trams, line);
    }

    // The point class is a template argument because sights and stations use different classes
    // with the same setters. The text is passed apart from s.Name so that a caller can add a
    // prefix.
    template <typename Point> void Sign(ThsMapLayer* layer, const CitySign& s, Integer size, const AnsiString& text)
    {
        auto point = std::make_unique<Point>(++FObjectId);
        point->SetPoint(FCity.ToMap(s.At));
        point->SetSign(s.Sign);
        point->SetColor(s.Color);
        point->SetSize(size);
        point->SetText(text);
        Add(layer->GetObjects(), std::move(point));
    }

    void Signs()
    {
        ThsMapLayer* sights = NewLayer("Достопримечательности"_cp);
        for (const CitySign& s : FCity.Sights)
            Sign<TFloatPointMapObject>(sights, s, 16, s.Name);
        ThsMapLayer* metro = NewLayer("Метро"_cp);
        metro->SetSignType(165);
        metro->SetSignColor(0x0000D2);
        // Size 18 is given here for the layer and again for each station below, so change the two
        // together.
        metro->SetSignSize(18);
        for (const CitySign& s : FCity.Stations)
            Sign<ThsNamedPointMapObject>(metro, s, 18, "м. "_cp + s.Name);
    }

    void HouseNumbers()
    {
        ThsMapLayer* numbers = NewLayer("Номера домов"_cp);
        numbers->SetUseScale(true);
        numbers->SetScaleMin(0);
        // Numbers stop at scale 18, well inside the 0-35 range of the finest street names.
        numbers->SetScaleMax(18);
        ThsFontData font = DefaultLabelFont();
        font.Name = "Arial";
        font.Color = 0x404040;
        numbers->SetFont(font);
        // The point goes to the label position stored beside the house, not to house.At, which is
        // the middle of the building.
        for (const auto& [house, at] : FCity.HouseLabels) {
            auto point = std::make_unique<ThsNamedPointMapObject>(++FObjectId);
            point->SetPoint(FCity.ToMap(at));
            point->SetSign(159); // a dot, shown when the name is not
            point->SetText(AnsiString(std::to_string(house.Number)));
            point->SetShowName(true);
            Add(numbers->GetObjects(), std::move(point));
        }
    }

    // A text box whose first line starts at anchor and runs along direction, height metres tall.
    void Text(ThsMapLayer* layer, const AnsiString& text, Pt anchor, Pt direction, double height, double width,
              const ThsFontData& font)
    {
        auto label = std::make_unique<ThsTextMapObject>(++FObjectId);
        // The anchor is the top left corner, and the box runs right and down from it even for
        // turned text; the turn itself is carried by the font angle, in degrees. A direction of
        // (0,1) gives 90.
        const TFloatPoint top = FCity.ToMap(anchor);
        const Single h = Single(height * FCity.Plan.YScale);
        label->SetRect({top.X, top.Y - h, top.X + Single(width), top.Y});
        ThsFontData f = font;
        f.Angle = Single(std::atan2(direction.Y, direction.X) * 180 / std::numbers::pi);
        label->SetFont(f);
        label->SetText(text);
        Add(layer->GetObjects(), std::move(label));
    }

    // A label centred on the line at distance s, turned along it and never upside down; none where
    // the street bends too much under the text.
    void StreetLabel(ThsMapLayer* layer, const CityStreet& street, double s, double height, const ThsFontData& font)
    {
        const double fontHeight = height * 0.8;
        // Estimates the length at 0.55 of the font height per letter. Ten letters at height 24
        // have a font height of 19.2 m and take about 106 m.
        const double textLength = double(street.Name.size()) * fontHeight * 0.55;
        const double length = LineLength(street.Points);
        // The text may cover at most 90% of the street, and both its ends must fall on the line,
        // which also keeps the distances given to PointAlong in range. A text of 106 m needs a
        // street of about 118 m.
        if (textLength > length * 0.9 || s - textLength / 2 < 0 || s + textLength / 2 > length)
            return;
        const Pt from = PointAlong(street.Points, s - textLength / 2);
        const Pt to = PointAlong(street.Points, s + textLength / 2);
        const Pt middle = PointAlong(street.Points, s);
        Pt direction = Unit(to - from);
        // Measures how far the street strays from the straight chord under the text. At a font
        // height of 19.2 m, more than about 11.5 m drops the label.
        if (DistanceToSegment(middle, from, to) > fontHeight * 0.6)
            return;
        // Must come before the anchor is worked out, since the anchor is found by stepping back
        // along the final direction.
        if (direction.X < 0)
            direction = direction * -1.0;
        const double cell = fontHeight * 1.2;
        // Starts from the middle of the chord and not from its first end, because after a flip the
        // text begins at the other end. It steps back half the text and up half a line, which
        // centres the lettering on the street.
        const Pt anchor = (from + to) * 0.5 - direction * (textLength / 2) + LeftOf(direction) * (cell / 2);
        Text(layer, street.Name, anchor, direction, height, textLength, font);
    }

    ThsMapLayer* LabelLayer(const AnsiString& name, Single scaleMin, Single scaleMax)
    {
        ThsMapLayer* layer = NewLayer(name);
        layer->SetUseScale(true);
        layer->SetScaleMin(scaleMin);
        layer->SetScaleMax(scaleMax);
        return layer;
    }

    // Sets three fields and leaves the others at their defaults; Text fills in the angle later,
    // and Centred the alignment.
    static ThsFontData Font(Integer color, Integer style)
    {
        ThsFontData font;
        font.Name = "Arial";
        font.Color = color;
        font.Style = style;
        return font;
    }

    // Makes one pass per tier, each with its own layer, so a name can be written up to three times
    // in different sizes. District names follow in a single layer of their own.
    void Labels()
    {
        for (std::size_t t = 0; t < std::size(kTiers); ++t) {
            const LabelTier& tier = kTiers[t];
            // Runs parallel to kTiers: a tier added there needs a name here, or the index passes
            // the end of the array.
            const AnsiString names[] = {"Названия магистралей"_cp, "Названия улиц"_cp, "Названия улиц крупно"_cp};
            ThsMapLayer* layer = LabelLayer(names[t], tier.ScaleMin, tier.ScaleMax);
            for (const CityStreet& street : FCity.Streets) {
                if (t == 0 && street.Class != StreetClass::Main && street.Class != StreetClass::Avenue)
                    continue;
                const ThsFontData font = Font(kLabel, street.Class == StreetClass::Main ? 1 : 0);
                const double length = LineLength(street.Points);
                // The division is cut to a whole number, with at least one label tried. A street
                // of 2000 m at a spacing of 900 gets 2, placed at 500 m and 1500 m, the middles of
                // equal shares.
                const int count = std::max(1, int(length / tier.Spacing));
                for (int k = 0; k < count; ++k)
                    StreetLabel(layer, street, length * (k + 0.5) / count, tier.Height, font);
            }
            const double nameHeight = tier.Height * 0.9;
            for (const CityArea& park : FCity.Parks)
                Centred(layer, park.Name, park.LabelAt, nameHeight, Font(0x2E6B2E, 2));
            // Squares without a name are still drawn by Open but have no text to write. The label
            // is centred 40 m south of the square's own label point.
            for (const CityArea& square : FCity.Squares)
                if (!square.Name.empty())
                    Centred(layer, square.Name, square.LabelAt + Pt{0, -40}, nameHeight * 0.8, Font(0x505050, 2));
            for (const CitySign& station : FCity.Stations)
                Beside(layer, station.Name, station.At, nameHeight, Font(0x0000B0, 1));
        }
        // This range overlaps the coarsest street tier, so between 300 and 400 district and avenue
        // names appear together.
        ThsMapLayer* districts = LabelLayer("Названия районов"_cp, 300, 3000);
        for (const CityArea& d : FCity.Districts)
            Centred(districts, d.Name, d.LabelAt, 200, Font(0x802080, 1));
    }

    // Estimates the width at 0.6 of the font height per letter, then steps back half of it and up
    // half the height. Ten letters at height 54 take 259.2 m, so the box starts 129.6 m left of
    // the point and 27 m above it.
    void Centred(ThsMapLayer* layer, const AnsiString& text, Pt at, double height, ThsFontData font)
    {
        const double width = double(text.size()) * height * 0.8 * 0.6;
        font.Alignment = 0;
        Text(layer, text, at + Pt{-width / 2, height / 2}, {1, 0}, height, width, font);
    }

    // Starts 0.9 of the height to the right of the point to leave room for the sign: 48.6 m at
    // height 54. Vertically the box is centred on the point.
    void Beside(ThsMapLayer* layer, const AnsiString& text, Pt at, double height, ThsFontData font)
    {
        const double width = double(text.size()) * height * 0.8 * 0.6;
        Text(layer, text, at + Pt{height * 0.9, height / 2}, {1, 0}, height, width, font);
    }

    const SampleCity& FCity;
    ThsMap FMap;
    // Both counters are raised before use, so the first id is 1 and 0 is not given out.
    Integer FLayerId = 0;
    Integer FObjectId = 0;
};

} // namespace

// Uses a fresh writer for each call, so ids start from 1 in each saved map.
void WriteSampleCityMap(const SampleCity& city, const AnsiString& fileName)
{
    CityMapWriter(city).Write(fileName);
}

} // namespace sample
