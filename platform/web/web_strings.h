#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Why a page could not be shown. They reach the user inside the control's own error page.
inline constexpr std::string_view SHtmlTooLarge = "Страница больше допустимого размера"_cpv;
inline constexpr std::string_view SHtmlTooDeep = "Вложенность элементов страницы слишком глубока"_cpv;
inline constexpr std::string_view SHtmlTooManyElements = "На странице слишком много элементов"_cpv;
inline constexpr std::string_view SHtmlTablesTooComplex = "Таблицы на странице слишком сложны для показа"_cpv;
inline constexpr std::string_view SHtmlFileNotFound = "Файл не найден"_cpv;
inline constexpr std::string_view SHtmlFileUnreadable = "Файл не удалось прочитать"_cpv;
inline constexpr std::string_view SHtmlNotParsed = "Страницу не удалось разобрать"_cpv;

// The pages the control makes itself.
inline constexpr std::string_view SOutsidePageTitle = "Страница недоступна"_cpv;
inline constexpr std::string_view SOutsidePageText =
    "Адрес находится вне этого компьютера. Справочник работает без подключения к сети, "
    "поэтому такие страницы не открываются."_cpv;
inline constexpr std::string_view SErrorPageTitle = "Страницу не удалось показать"_cpv;
inline constexpr std::string_view SAddressLabel = "Адрес: "_cpv;
