#include "app/map_found_layer.h"

#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/forms/screen.h"

namespace {
// The style every found point and its layer share: sign 164 of the sign font, black, 18 pixels.
constexpr Integer kFoundSign = 164;
constexpr Integer kFoundSignColor = 0;
constexpr Integer kFoundSignSize = 18;

std::unique_ptr<ThsNamedPointMapObject> MakeFoundPoint(const TOrgRecord& record, const AnsiString& text)
{
    auto point = std::make_unique<ThsNamedPointMapObject>(NextMapObjectId++);
    point->SetPoint(MakeFloatPoint(record.MapX(), record.MapY()));
    point->SetSign(kFoundSign);
    point->SetColor(kFoundSignColor);
    point->SetSize(kFoundSignSize);
    point->SetText(text);
    return point;
}

void AddPoint(ThsMapLayer& layer, std::unique_ptr<ThsNamedPointMapObject> point)
{
    layer.GetObjects()->Add(point.release(), /*own=*/true);
}

// Puts the hourglass up for a long walk and the cursor that was there back on every way out.
class HourglassCursor
{
public:
    HourglassCursor() : FSaved(Screen()->GetCursor()) { Screen()->SetCursor(crHourGlass); }
    ~HourglassCursor() { Screen()->SetCursor(FSaved); }
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;

private:
    TCursor FSaved;
};
} // namespace

bool HasMapPosition(const TOrgRecord& record)
{
    return record.MapX() > 0;
}

std::unique_ptr<ThsMapLayer> MakeFoundLayer(const AnsiString& name)
{
    auto layer = std::make_unique<ThsMapLayer>();
    layer->SetId(FoundLayerId);
    layer->SetName(name);
    layer->SetFlag(kLayerVisible, true);
    layer->SetSignType(kFoundSign);
    layer->SetSignColor(kFoundSignColor);
    layer->SetSignSize(kFoundSignSize);
    return layer;
}

void RemoveFoundLayer(ThsMap* map)
{
    if (map && map->GetLayerById(FoundLayerId))
        map->RemoveLayerById(FoundLayerId);
}

AnsiString FoundPointText(const TOrgRecord& record, Integer row)
{
    AnsiString address;
    OrgList()->GetAddressText(row, address);
    return AnsiString(record.Name()) + ", " + address;
}

bool ShowOneFoundOrg(ThsMap* map, ThsMapSurface* view, const TOrgRecord& record, const AnsiString& text,
                     Single factor)
{
    if (!map || !HasMapPosition(record))
        return false;
    if (view->GetMap() != map)
        view->SetMap(map);
    RemoveFoundLayer(map);
    auto layer = MakeFoundLayer("Найденное"_cp);
    auto point = MakeFoundPoint(record, text);
    const TFloatPoint centre = point->GetPoint();
    AddPoint(*layer, std::move(point));
    map->AddLayer(layer.release());
    view->ScaleMap(centre, 0, factor);
    return true;
}

namespace {
// Replaces the found layer by one of the shown organisations with a map position; answers their
// number. The map's views are not redrawn here.
Integer ReplaceFoundLayer(ThsMap* map, const AnsiString& description)
{
    RemoveFoundLayer(map);
    auto layer = MakeFoundLayer(description);
    {
        HourglassCursor hourglass;
        TOrgList* orgs = OrgList();
        const Integer count = orgs ? orgs->GetOrgCount() : 0;
        TOrgRecord record;
        for (Integer row = 0; row < count; ++row) {
            orgs->GetOrg(row, record);
            if (HasMapPosition(record))
                AddPoint(*layer, MakeFoundPoint(record, FoundPointText(record, row)));
        }
    }
    const Integer points = layer->GetObjectCount();
    if (points > 0)
        map->AddLayer(layer.release());
    return points;
}
} // namespace

Integer ShowAllFoundOrgs(ThsMap* map, ThsMapSurface* view, const AnsiString& description)
{
    if (!map)
        return 0;
    // The map's views are redrawn once for the whole replacement: removing the old layer and
    // adding the new one would each draw every view of the map again.
    map->BeginUpdate();
    Integer points = 0;
    try {
        points = ReplaceFoundLayer(map, description);
    } catch (...) {
        map->EndUpdate();
        map->Changed();
        throw;
    }
    map->EndUpdate();
    map->Changed();
    // A view that shows another map is not among this map's views.
    if (points > 0 && view->GetMap() != map)
        view->UpdateView(true);
    return points;
}
