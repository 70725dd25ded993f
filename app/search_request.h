#pragma once

#include "map/map_types.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

class TConstraintList;
class TIntegerList;
class TRubricList;
struct TRubricRecord;

// The first object of the map's search-area layer, when the search is to use it.
struct SearchArea
{
    enum Shape
    {
        None,
        Rectangle,
        Ellipse
    };
    Shape Kind = None;
    TFloatRect Bounds; // map metres
};

// What the search fields hold when the search command runs, as typed; the district and metro
// station are the chosen names (empty when none is chosen).
struct SearchFieldValues
{
    AnsiString Name;
    AnsiString Rubric;
    AnsiString City;
    AnsiString Street;
    AnsiString House;
    AnsiString District;
    AnsiString MetroStation;
    AnsiString Phone;
    AnsiString Keywords;
    bool InfoPage = false;
    SearchArea Area;
};

// A search description, its parts joined by ", ".
class SearchDescription
{
public:
    void Add(std::string_view part);
    const AnsiString& Text() const { return FText; }

private:
    AnsiString FText;
};

// Fills constraints from the fields and answers the search's description. The city refills
// pickerSettlementCodes with every settlement whose name contains it; the rubric restriction comes
// from the rows the rubricator shows ticked; infoPageCodes (may be nullptr) are the organisations
// with an information page.
AnsiString BuildFieldSearch(const SearchFieldValues& fields, TIntegerList& pickerSettlementCodes,
                            TRubricList& rubrics, TIntegerList* infoPageCodes, TConstraintList& constraints);

// The search by one rubric row: the name field's mask, the row's eight codes, and the area.
AnsiString BuildRubricSearch(std::string_view nameText, const TRubricRecord& row, const SearchArea& area,
                             TConstraintList& constraints);

// The rubric codes of the ticked rows shown, in row order: a rubric row gives its first code, a
// keyword row each of its codes that is not 0 and not yet given.
void CollectTickedRubricCodes(TRubricList& rubrics, TIndexArray& codes);
