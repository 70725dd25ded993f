#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// The texts the small dialogs set from code; the rest stand in their form descriptions.

// Favourites section dialogs.
inline constexpr std::string_view SRemoveFromFavorites = "Удалить из избранного"_cpv;
inline constexpr std::string_view SRemoveFromSection = "Удалить из выбранного раздела"_cpv;
inline constexpr std::string_view SRenameSection = "Переименовать раздел"_cpv;
inline constexpr std::string_view SSectionNameTaken = "Раздел с таким именем уже существует"_cpv;
inline constexpr std::string_view SCreateSectionCaption = "Создание раздела"_cpv;

// Settlement and street pickers.
inline constexpr std::string_view SSettlementColumn = "Населённый пункт"_cpv;
inline constexpr std::string_view SStreetNameColumn = "Название"_cpv;
