/*
 * Tells whether the quick-search line holds real text and routes that text into the search field
 * its type selects. A street search is first split into street and house; other types copy the
 * text as it is.
 */
#include "app/search_quick.h"

#include "app/search_request.h"

bool HasQuickSearchText(std::string_view line)
{
    return !line.empty() && line != kQuickSearchPlaceholder;
}

StreetAndHouse SplitStreetAndHouse(std::string_view text)
{
    std::size_t houseStart = text.size();
    while (houseStart > 0 && text[houseStart - 1] >= '0' && text[houseStart - 1] <= '9')
        --houseStart;
    std::size_t streetEnd = houseStart;
    // Separators are trimmed only when a house number was found. "Лесная 28а" ends in a letter, so
    // all of it is the street and the house is empty.
    if (houseStart < text.size()) {
        while (streetEnd > 0 &&
               (text[streetEnd - 1] == ' ' || text[streetEnd - 1] == ',' || text[streetEnd - 1] == '.'))
            --streetEnd;
    }
    return StreetAndHouse{AnsiString(text.substr(0, streetEnd)), AnsiString(text.substr(houseStart))};
}

void PlaceQuickSearchText(Integer type, std::string_view text, SearchFieldValues& fields)
{
    switch (type) {
    case qsByName:
        fields.Name = text;
        break;
    case qsByKeywords:
        fields.Keywords = text;
        break;
    case qsByRubric:
        fields.Rubric = text;
        break;
    // Both fields are overwritten, so a text without a final number also empties House.
    case qsByStreetAndHouse: {
        StreetAndHouse split = SplitStreetAndHouse(text);
        fields.Street = std::move(split.Street);
        fields.House = std::move(split.House);
        break;
    }
    case qsByPhone:
        fields.Phone = text;
        break;
    default:
        break;
    }
}
