#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

struct SearchFieldValues;

// The text the quick-search line shows while it holds nothing.
inline constexpr std::string_view kQuickSearchPlaceholder = "быстрый поиск"_cpv;

// The positions of the quick search's type list.
enum QuickSearchType : Integer
{
    qsByName = 0,
    qsByKeywords = 1,
    qsByRubric = 2,
    qsByStreetAndHouse = 3,
    qsByPhone = 4
};

// Whether the quick-search line holds something to search for.
bool HasQuickSearchText(std::string_view line);

struct StreetAndHouse
{
    AnsiString Street;
    AnsiString House;
};

// The digits at the end are the house; what stands before them, without the blanks, commas and
// full stops at its end, the street: "Лесная ул., 28" gives "Лесная ул" and "28".
StreetAndHouse SplitStreetAndHouse(std::string_view text);

// Puts the quick search's text into the field its type names; no type chosen (or an unknown one)
// sets nothing.
void PlaceQuickSearchText(Integer type, std::string_view text, SearchFieldValues& fields);
