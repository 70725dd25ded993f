#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <memory>
#include <string_view>

class ThsMap;
class ThsMapLayer;
class ThsMapSurface;
class TFloatPointMapObject;
struct TOrgRecord;

// The found-organisations layer (FoundLayerId) of the loaded map: one named point per organisation.
// Showing one organisation, showing the whole found list, the map's select-and-search and the card
// map each replace it; at most one exists at a time.

// Above this many organisations, showing them all is asked about first.
inline constexpr Integer kShowAllQuietLimit = 500;
inline bool ShowAllNeedsConfirmation(Integer orgCount)
{
    return orgCount > kShowAllQuietLimit;
}

// Whether an organisation record has a place on the map: a stored X of 0 or below means none.
bool HasMapPosition(const TOrgRecord& record);

// A new found layer of the given name, not yet in any map.
std::unique_ptr<ThsMapLayer> MakeFoundLayer(const AnsiString& name);

// Removes and frees the found layer when the map has one.
void RemoveFoundLayer(ThsMap* map);

// The text a found organisation's point carries, which the map's hover hint shows: its name, ", "
// and its address line. The record is the one of that row of the organisation list.
AnsiString FoundPointText(const TOrgRecord& record, Integer row);

// The text a point's hover hint shows. A point of a shown list makes its organisation's "name,
// address" when first asked, and has none once the list no longer holds that organisation.
const AnsiString& PointHintText(TFloatPointMapObject& point);

// What the window says when an organisation it was asked to show has no place on the map.
inline constexpr std::string_view SOrgHasNoMapPosition =
    "Нет данных о местоположении организации на карте."_cpv;

// Replaces the found layer by one named "Найденное" that holds the organisation alone with the
// given text, attaches the map to the view when it shows another, and shows the point at factor
// times the whole-map scale. An organisation without a map position, or no map, changes nothing:
// the answer is false and the caller says so (or, in the card, offers the web map).
bool ShowOneFoundOrg(ThsMap* map, ThsMapSurface* view, const TOrgRecord& record, const AnsiString& text,
                     Single factor);

// Replaces the found layer by one named after the search description (titled as the printed list
// for a list no search narrowed) with a point for every shown organisation that has a map
// position, with the hourglass cursor, and redraws the view where it is. A list without any
// position leaves no found layer. Answers the number of points.
Integer ShowAllFoundOrgs(ThsMap* map, ThsMapSurface* view, const AnsiString& description);
