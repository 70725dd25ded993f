/*
 * Turns the search fields, or one chosen rubric row, into constraints and a readable description
 * of the search. Both are built side by side, part by part, so the description follows the order
 * of the code and an empty field normally adds to neither. Phone, keywords and rubric codes are
 * the exception: they are described as they are met but handed over in one call at the end. The
 * caller supplies the constraint list, and parts are only added to it here.
 */
#include "app/search_request.h"

#include "app/search_mask.h"
#include "directory/constraints.h"
#include "directory/rubric_list.h"
#include "platform/rtl/int_text.h"

#include <algorithm>
#include <memory>

void SearchDescription::Add(std::string_view part)
{
    if (!FText.empty())
        FText += ", ";
    FText += part;
}

namespace {
constexpr std::string_view kNameLabel = "название: "_cpv;
constexpr std::string_view kAreaLabel = "область поиска на карте"_cpv;
constexpr std::string_view kHouseLabel = "д. "_cpv;
constexpr std::string_view kPhoneLabel = "тел.: "_cpv;
constexpr std::string_view kKeywordsLabel = "текстовое описание: "_cpv;
constexpr std::string_view kInfoPageLabel = "инф. страница"_cpv;
constexpr std::string_view kRubricsLabel = "рубрики "_cpv;
constexpr std::string_view kKeywordRowSuffix = " (ключевое слово)"_cpv;
constexpr std::string_view kRubricRowSuffix = " (рубрика)"_cpv;

// An empty mask means no name was typed, so neither a constraint nor a description part is added.
void AddSearchNameMask(const AnsiString& mask, TConstraintList& constraints, SearchDescription& description)
{
    if (mask.empty())
        return;
    constraints.AddOrgName(mask, kMatchMask);
    description.Add(AnsiString(kNameLabel) + mask);
}

void AddSearchAreaPart(const SearchArea& area, TConstraintList& constraints, SearchDescription& description)
{
    AnsiString text;
    if (area.Kind == SearchArea::Rectangle) {
        constraints.AddArea(area.Bounds, 0);
        text = FloatRectToStr(area.Bounds);
    } else if (area.Kind == SearchArea::Ellipse) {
        constraints.AddArea(area.Bounds, 2);
        // Half the width in metres, turned into kilometres: bounds 3000 wide give a radius of 1.5.
        // The height plays no part, so the text describes a circle.
        const Single radiusKm = FloatRectWidth(area.Bounds) / 2 / 1000;
        const TFloatPoint centre{(area.Bounds.Left + area.Bounds.Right) / 2,
                                 (area.Bounds.Top + area.Bounds.Bottom) / 2};
        // The centre is passed as a rectangle of no size, with the radius given separately.
        text = CircleToStr(TFloatRect{centre.X, centre.Y, centre.X, centre.Y}, radiusKm);
    } else {
        return;
    }
    description.Add(AnsiString(kAreaLabel) + ": " + text);
}

// Compares counts only. A list with no rows and none ticked also passes, which leaves the search
// unrestricted by rubric.
bool EveryShownRubricIsTicked(TRubricList& rubrics)
{
    return rubrics.GetCheckedCount() == rubrics.GetCount();
}

AnsiString JoinRubricCodes(const TIndexArray& codes)
{
    AnsiString text;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += IntToStr(codes[i]);
    }
    return text;
}
} // namespace

// Reads the rows currently shown and replaces whatever codes held before.
void CollectTickedRubricCodes(TRubricList& rubrics, TIndexArray& codes)
{
    codes.clear();
    TRubricRecord row;
    const Integer count = rubrics.GetCount();
    for (Integer i = 0; i < count; ++i) {
        if (!rubrics.IsChecked(i))
            continue;
        rubrics.GetRubric(i, row);
        if (!row.IsKeyword()) {
            codes.push_back(row.Code(0));
            continue;
        }
        // Zero slots and codes already collected are skipped: with 12 collected, a keyword row
        // holding 12, 0, 40 adds only 40.
        for (std::size_t k = 0; k < TRubricRecord::kCodes; ++k) {
            const Integer code = row.Code(k);
            if (code != 0 && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
    }
}

AnsiString BuildFieldSearch(const SearchFieldValues& fields, TIntegerList& pickerSettlementCodes,
                            TRubricList& rubrics, TIntegerList* infoPageCodes, TConstraintList& constraints)
{
    // A typed text made only of separators becomes "*", not an empty mask, so it still adds a
    // constraint and a description part.
    const AnsiString nameMask = MakeSearchMask(fields.Name);
    const AnsiString keywordMask = MakeSearchMask(fields.Keywords);
    const Byte placeMode = FieldMatchMode(kPlaceFieldGroup);
    SearchDescription description;

    if (!fields.City.empty()) {
        // The list goes in by pointer to be refilled, so the caller's settlement codes change with
        // the search. The description shows the city as typed, without the stars a street gets.
        constraints.AddSettlements(&pickerSettlementCodes, fields.City, placeMode);
        description.Add(fields.City);
    }
    if (!fields.Street.empty()) {
        constraints.AddStreets({}, fields.Street, placeMode);
        description.Add(DecorateForMode(fields.Street, placeMode));
    }
    if (!fields.House.empty()) {
        constraints.AddHouse(fields.House, FieldMatchMode(kHouseFieldGroup));
        description.Add(AnsiString(kHouseLabel) + fields.House);
    }
    if (!fields.District.empty()) {
        constraints.AddDistricts({}, fields.District, kMatchEquals);
        description.Add(fields.District);
    }
    if (!fields.MetroStation.empty()) {
        constraints.AddMetroStations({}, fields.MetroStation, kMatchEquals);
        description.Add(fields.MetroStation);
    }
    AddSearchNameMask(nameMask, constraints, description);
    AddSearchAreaPart(fields.Area, constraints, description);
    // Only described here; the phone reaches the constraints in the AddComm call below, together
    // with keywords and rubrics.
    if (!fields.Phone.empty())
        description.Add(AnsiString(kPhoneLabel) + DecorateForMode(fields.Phone, placeMode));
    if (!keywordMask.empty())
        description.Add(AnsiString(kKeywordsLabel) + keywordMask);
    if (fields.InfoPage) {
        // Without a list of information pages an empty code list is used, so the search finds no
        // organisation instead of ignoring the option.
        constraints.AddConstraint(TOrgCodeConstraint::CreateWithCodes(
            infoPageCodes != nullptr ? infoPageCodes->Items() : TIndexArray{}));
        description.Add(kInfoPageLabel);
    }

    TIndexArray rubricCodes;
    // The rubric text is tested only for being empty; the codes come from the ticked rows. With no
    // rubric text and every row ticked, the codes stay empty, because naming all rubrics would
    // restrict nothing.
    if (!fields.Rubric.empty() || !EveryShownRubricIsTicked(rubrics)) {
        CollectTickedRubricCodes(rubrics, rubricCodes);
        if (!rubricCodes.empty()) {
            description.Add(AnsiString(kRubricsLabel) + JoinRubricCodes(rubricCodes));
        } else if (!fields.Rubric.empty()) {
            // A rubric asked for by name that no rubric shown and ticked answers: no organisation
            // is of it, rather than every organisation of the region.
            constraints.AddConstraint(TOrgCodeConstraint::CreateWithCodes(TIndexArray{}));
            description.Add(kRubricsLabel);
        }
        // Otherwise nothing is ticked and nothing restricted: the description names no rubrics.
    }
    // Any one of the three is enough for the call, and the others go in empty: a phone alone is
    // passed with no rubric codes and an empty keyword mask. With none of them the call is left
    // out.
    if (!fields.Phone.empty() || !keywordMask.empty() || !rubricCodes.empty())
        constraints.AddComm(rubricCodes, fields.Phone, 0, placeMode, keywordMask, kMatchMask, 0, 0);
    return description.Text();
}

AnsiString BuildRubricSearch(std::string_view nameText, const TRubricRecord& row, const SearchArea& area,
                             TConstraintList& constraints)
{
    SearchDescription description;
    AddSearchNameMask(MakeSearchMask(nameText), constraints, description);
    // All code slots of the row are passed on, zeros included, unlike the ticked-row collection,
    // which drops them.
    TIndexArray codes;
    for (std::size_t k = 0; k < TRubricRecord::kCodes; ++k)
        codes.push_back(row.Code(k));
    constraints.AddRubrics(codes);
    // The suffix tells a keyword from a rubric in the description; the codes are passed the same
    // way for both.
    description.Add(AnsiString(row.Name()) +
                    AnsiString(row.IsKeyword() ? kKeywordRowSuffix : kRubricRowSuffix));
    AddSearchAreaPart(area, constraints, description);
    return description.Text();
}
