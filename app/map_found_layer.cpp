#include "app/map_found_layer.h"

#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/forms/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The style every found point and its layer share: sign 164 of the sign font, black, 18 pixels.
constexpr Integer kFoundSign = 164;
constexpr Integer kFoundSignColor = 0;
constexpr Integer kFoundSignSize = 18;
// The name of the layer of a list that no search narrowed (its description is empty), as the
// printed list is titled: an unnamed layer is a blank row of the layer manager.
constexpr std::string_view kWholeListLayerName = "Все организации"_cpv;

// A stored X of 0 or below means the organisation has no place on the map.
bool MapXIsAPosition(float x)
{
    return x > 0;
}

void SetFoundPointLook(ThsNamedPointMapObject& point, const TFloatPoint& at)
{
    point.SetPoint(at);
    point.SetSign(kFoundSign);
    point.SetColor(kFoundSignColor);
    point.SetSize(kFoundSignSize);
}

std::unique_ptr<ThsNamedPointMapObject> MakeFoundPoint(const TOrgRecord& record, const AnsiString& text)
{
    auto point = std::make_unique<ThsNamedPointMapObject>(NextMapObjectId++);
    SetFoundPointLook(*point, MakeFloatPoint(record.MapX(), record.MapY()));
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
    return MapXIsAPosition(record.MapX());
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
// A point of a shown list: it keeps where its organisation's record lies and makes the text its
// hint shows only when first asked, since a long list's points are drawn but seldom hovered. A layer
// saved from the layer manager asks for every text first, so the file holds them all.
class FoundOrgPoint : public ThsNamedPointMapObject
{
public:
    FoundOrgPoint(Integer id, Cardinal recordIndex, Integer code)
        : ThsNamedPointMapObject(id), FRecordIndex(recordIndex), FCode(code)
    {
    }

    const AnsiString& HintText()
    {
        if (!FTextMade) {
            FTextMade = true;
            MakeText();
        }
        return FText;
    }

    void WriteToStream(MapWriter& writer) override
    {
        HintText();
        ThsNamedPointMapObject::WriteToStream(writer);
    }
    using ThsGenericMapObject::WriteToStream;

private:
    // The text is the organisation's only while the list still holds its record where it was.
    void MakeText()
    {
        const TOrgList* orgs = OrgList();
        if (orgs == nullptr || FRecordIndex >= orgs->GetCount())
            return;
        TOrgRecord record;
        std::memcpy(record.Bytes.data(), orgs->RecordPtr(FRecordIndex), TOrgRecord::kSize);
        if (record.Code() != FCode)
            return;
        AnsiString address;
        FormatOrgAddress(record, address);
        FText = AnsiString(record.Name()) + ", " + address;
    }

    Cardinal FRecordIndex;
    Integer FCode;
    bool FTextMade = false;
};

// How many records ahead the walk over the shown organisations asks for theirs: fetching several at
// once hides most of the wait for memory.
constexpr std::size_t kRecordPrefetchDistance = 16;

// Where a shown organisation's record lies and its row in the list.
struct ShownRecordRef
{
    Cardinal Index;
    Integer Row;
};

// The shown rows' records in storage order: read that way, neighbouring records share pages.
std::vector<ShownRecordRef> ShownRecordsInStorageOrder(const TOrgList& orgs)
{
    std::vector<ShownRecordRef> refs;
    const Integer count = orgs.GetOrgCount();
    refs.reserve(std::size_t(count));
    for (Integer row = 0; row < count; ++row) {
        const Integer index = orgs.GetRecordIndex(row);
        if (Cardinal(index) < orgs.GetCount())
            refs.push_back({Cardinal(index), row});
    }
    std::sort(refs.begin(), refs.end(),
              [](const ShownRecordRef& a, const ShownRecordRef& b) { return a.Index < b.Index; });
    return refs;
}

// A shown organisation's code and position as its record holds them.
struct ShownPlace
{
    Cardinal Index = 0;
    Integer Code = 0;
    TFloatPoint At{};
    bool Placed = false;
};

// Adds a point for every shown organisation with a map position, in list order, reading only the
// code and position of each record (two cache lines of its 666 bytes), in storage order.
void AddShownOrganisations(ThsMapLayer& layer, const TOrgList& orgs)
{
    const std::vector<ShownRecordRef> refs = ShownRecordsInStorageOrder(orgs);
    std::vector<ShownPlace> places(std::size_t(orgs.GetOrgCount()));
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (i + kRecordPrefetchDistance < refs.size()) {
            const Byte* ahead = orgs.RecordPtr(refs[i + kRecordPrefetchDistance].Index);
            __builtin_prefetch(ahead + org_field::Code);
            __builtin_prefetch(ahead + org_field::MapX);
        }
        const Byte* record = orgs.RecordPtr(refs[i].Index);
        ShownPlace& place = places[std::size_t(refs[i].Row)];
        place.Index = refs[i].Index;
        place.Code = GetRecordI32(record, org_field::Code);
        place.At = MakeFloatPoint(GetRecordSingle(record, org_field::MapX), GetRecordSingle(record, org_field::MapY));
        place.Placed = MapXIsAPosition(place.At.X);
    }
    for (const ShownPlace& place : places) {
        if (!place.Placed)
            continue;
        auto point = std::make_unique<FoundOrgPoint>(NextMapObjectId++, place.Index, place.Code);
        SetFoundPointLook(*point, place.At);
        AddPoint(layer, std::move(point));
    }
}

// Replaces the found layer by one of the shown organisations with a map position; answers their
// number. The map's views are not redrawn here.
Integer ReplaceFoundLayer(ThsMap* map, const AnsiString& description)
{
    RemoveFoundLayer(map);
    auto layer = MakeFoundLayer(description.empty() ? AnsiString(kWholeListLayerName) : description);
    if (const TOrgList* orgs = OrgList()) {
        HourglassCursor hourglass;
        AddShownOrganisations(*layer, *orgs);
    }
    const Integer points = layer->GetObjectCount();
    if (points > 0)
        map->AddLayer(layer.release());
    return points;
}
} // namespace

const AnsiString& PointHintText(TFloatPointMapObject& point)
{
    if (auto* found = dynamic_cast<FoundOrgPoint*>(&point))
        return found->HintText();
    return point.GetText();
}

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
