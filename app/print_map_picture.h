#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <functional>
#include <initializer_list>
#include <vector>

class TfrView;
class Variant;
class TStrings;
class ThsMap;
class ThsMapSurface;
struct TOrgRecord;

// Layers left out of a printed map: hidden while it is drawn and made visible again when present
// on every way out, also when the drawing fails.
class PrintHiddenLayers
{
public:
    PrintHiddenLayers(ThsMap* map, std::initializer_list<Integer> ids);
    ~PrintHiddenLayers();
    PrintHiddenLayers(const PrintHiddenLayers&) = delete;
    PrintHiddenLayers& operator=(const PrintHiddenLayers&) = delete;

private:
    void SetVisible(bool visible);

    ThsMap* FMap;
    std::vector<Integer> FIds;
};

// Where a print map looks, set on the temporary view once it shows the map.
using PrintMapPlacement = std::function<void(ThsMapSurface& view)>;

// How many times the picture object's size a print map is drawn at, for a sharper page.
inline constexpr Integer kPrintMapPixelRatio = 2;

// Draws the map on a temporary view twice the picture object's size, with what has a size in
// pixels drawn twice as large, and gives the picture object a copy of it. The view needs no window: its picture is its own from the start, the size asked for
// (a window would give it its client size inside the bevel). It is freed on every way out.
void DrawPrintMap(TfrView* picture, ThsMap* map, const PrintMapPlacement& place);

// The map report's picture: what the screen view shows, without the search area. Any picture
// object takes it; other objects are left alone.
void PrintScreenMapPicture(TfrView* view, ThsMap* map, ThsMapSurface* screenView);

// The map report's values: "MapTitle" is "Карта", "MapFooter" the footer text given (the main
// window's caption); false for other names, which the report engine answers.
bool GetMapReportValue(const AnsiString& name, const AnsiString& footer, Variant& value);

// How many times the whole-map scale the card's printed map shows the organisation.
inline constexpr Single kCardPrintMapFactor = 70;

// The card report's pictures, by the object's text: "Logo" prints as the template has it; "Map"
// shows the organisation ringed at the centre, without the search area and the found layer, or
// disappears when there is no map position or no map; other pictures disappear.
void PrintCardPicture(TfrView* view, const TStrings& memo, ThsMap* map, const TOrgRecord& org);
