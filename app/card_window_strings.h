/*
 * Holds the card window's Russian captions, questions and failure messages as compile-time
 * constants. Some are complete, some are pieces to be joined around a name, and some have %s
 * places that the caller must fill in the order they stand.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Texts of the organisation card window.
inline constexpr std::string_view SCardFavoritesRemoveCaption = "Удалить из избранного"_cpv;
inline constexpr std::string_view SCardNotInFavorites = "Организация не была добавлена в избранное"_cpv;
// Ends in a blank because the section's name is to follow directly.
inline constexpr std::string_view SCardRemovedFromSection = "Выбранная организация удалена из раздела "_cpv;
inline constexpr std::string_view SCardFileDialogCaption = "Выбор файла"_cpv;
// The two halves enclose a file name, their inner blanks separating it: with a.txt they give "Файл
// a.txt уже существует, перезаписать?".
inline constexpr std::string_view SCardFileExists1 = "Файл "_cpv;
inline constexpr std::string_view SCardFileExists2 = " уже существует, перезаписать?"_cpv;
inline constexpr std::string_view SCardDeleteFileCaption = "Удаление файла"_cpv;
inline constexpr std::string_view SCardDeleteFile1 = "Удалить файл "_cpv;
inline constexpr std::string_view SCardDeleteFile2 = " ?"_cpv;
inline constexpr std::string_view SCardFolderNotCreated = "Не удалось создать папку "_cpv;
inline constexpr std::string_view SCardMapInfoNoPosition = "нет данных о местоположении на карте"_cpv;

// Failures the window reports; each names the file and is followed by the system's reason.
inline constexpr std::string_view SCardPageNotShown =
    "Не удалось показать карточку организации: браузер не подготовил страницу за 5 секунд."_cpv;
// The 5 seconds are fixed in the wording, so a changed wait needs a changed text.
inline constexpr std::string_view SCardWebMapNotShown =
    "Не удалось показать страницу карты: браузер не подготовил её за 5 секунд."_cpv;
// The first %s takes the note's file, the second the reason; the line break sets the consequence
// apart.
inline constexpr std::string_view SCardNoteNotRead =
    "Не удалось прочитать заметку \"%s\". %s\nФайл оставлен как есть; пока его нельзя прочитать, заметку изменить нельзя."_cpv;
// Names the limit twice and has no %s, so both figures must change together.
inline constexpr std::string_view SCardNoteTooLarge =
    "Заметка больше 1 МБ, а карточка открывает заметки не больше 1 МБ."_cpv;
inline constexpr std::string_view SCardNoteNotSaved =
    "Не удалось сохранить заметку в \"%s\". %s\nОкно остаётся открытым, чтобы заметка не пропала."_cpv;
inline constexpr std::string_view SCardNoteNotDeleted = "Не удалось удалить пустую заметку \"%s\". %s"_cpv;
// Takes three values in order: source, destination, reason.
inline constexpr std::string_view SCardFileNotCopied = "Не удалось скопировать файл \"%s\" в \"%s\". %s"_cpv;
inline constexpr std::string_view SCardFileNameReserved =
    "Файл \"%s\" не добавлен: под этим именем хранится заметка об организации. Переименуйте файл и добавьте его снова."_cpv;
inline constexpr std::string_view SCardFileNotDeleted = "Не удалось удалить файл \"%s\". %s"_cpv;
// Takes the file name alone, as the text itself gives the reason.
inline constexpr std::string_view SCardFileNotOpened = "Не удалось открыть файл \"%s\": для него нет программы."_cpv;
inline constexpr std::string_view SCardErrorCaption = "Карточка организации"_cpv;
