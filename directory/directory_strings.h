/*
 * Holds the fixed texts that directory code puts into errors and message boxes, as compile-time
 * views that own no memory. Some are whole messages; others are pieces that the caller joins with
 * a code, a file name or another error's text, so their leading and trailing spaces and colons are
 * part of the wording. The bytes must stay CP1251, because ShowDirectoryError converts from that
 * code page when it writes to standard error.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// The directory's own message texts, CP1251, as the windows show them.

// Storage
inline constexpr std::string_view SStorageBadParameter = "Передан неправильный параметр."_cpv;
inline constexpr std::string_view SStorageMemoryError = "Ошибка при операции с блоками памяти."_cpv;
inline constexpr std::string_view SStoragePackError = "Ошибка в алгоритмах упаковки/распаковки"_cpv;

// Lookup lists: row range, code lookup and read failures
inline constexpr std::string_view SRegionRange = "Ошибка при запросе региона: Index > Count"_cpv;
// The range texts are complete as they stand: "Index > Count" is literal wording, with no place
// for the actual numbers.
inline constexpr std::string_view SSettlementRange = "Ошибка при запросе населённого пункта: Index > Count"_cpv;
inline constexpr std::string_view SStreetRange = "Ошибка при запросе улицы: Index > Count"_cpv;
inline constexpr std::string_view SDistrictRange = "Ошибка при запросе района: Index > Count"_cpv;
inline constexpr std::string_view SMetroRange = "Ошибка при запросе станции метро: Index > Count"_cpv;
// The two halves go round the code and bring their own spaces: code 15 gives "Регион с кодом 15 не
// найден".
inline constexpr std::string_view SRegionNotFound1 = "Регион с кодом "_cpv;
inline constexpr std::string_view SRegionNotFound2 = " не найден"_cpv;
inline constexpr std::string_view SStreetNotFound1 = "Улица с кодом "_cpv;
// The ending agrees with the gender of the noun (не найден, не найдена, не найдено), so one second
// half can't serve all the lists.
inline constexpr std::string_view SStreetNotFound2 = " не найдена"_cpv;
inline constexpr std::string_view SDistrictNotFound1 = "Район с кодом "_cpv;
inline constexpr std::string_view SDistrictNotFound2 = " не найден"_cpv;
inline constexpr std::string_view SMetroNotFound1 = "Станция метро с кодом "_cpv;
inline constexpr std::string_view SMetroNotFound2 = " не найдена"_cpv;
inline constexpr std::string_view SDepartmentNotFound1 = "Ведомство с кодом "_cpv;
inline constexpr std::string_view SDepartmentNotFound2 = " не найдено"_cpv;
inline constexpr std::string_view SRegionReadError = "Ошибка при чтении потока (данные списка регионов)!"_cpv;
inline constexpr std::string_view SSettlementReadError =
    "Ошибка при чтении потока (данные списка населённых пунктов)!"_cpv;
inline constexpr std::string_view SDistrictReadError = "Ошибка при чтении потока (данные списка районов)!"_cpv;
inline constexpr std::string_view SMetroReadError = "Ошибка при чтении потока (данные списка станций метро)!"_cpv;
// Unlike the read errors above, this one ends in a colon and a space, so the cause has to follow
// it.
inline constexpr std::string_view SStreetReadPrefix = "Ошибка при чтении потока: "_cpv;
inline constexpr std::string_view SDepartmentReadPrefix = "Ошибка при чтении списка ведомств потока: "_cpv;

// Organisations, rubrics, communications
inline constexpr std::string_view SOrgRange = "Ошибка при запросе организации: Index > OrgCount"_cpv;
inline constexpr std::string_view SStreamReadError = "Ошибка при чтении потока!"_cpv;
inline constexpr std::string_view SRubricRange = "Ошибка при запросе рубрики: Index > Count"_cpv;
inline constexpr std::string_view SRubricNotFound1 = "Рубрика с кодом "_cpv;
inline constexpr std::string_view SRubricNotFound2 = " не найдена"_cpv;
inline constexpr std::string_view SCommRange = "Ошибка при запросе средства связи: Index > CommCount"_cpv;
inline constexpr std::string_view SCommReadError = "Ошибка при чтении средств связи!"_cpv;
inline constexpr std::string_view SSortNoCompare =
    "В процедуру сортировки не передана функция сравнения элементов"_cpv;

// History and favourites
inline constexpr std::string_view SSelectionsIndexError = ": Индекс вышел за границу массива выборок."_cpv;
// The comment text below invites the user to rename the section, so this name can't be relied on
// to recognise it later.
inline constexpr std::string_view SDefaultSectionName = "Раздел по умолчанию"_cpv;
inline constexpr std::string_view SDefaultSectionComment =
    "Этот раздел создан автоматически при первом помещении в Избранное записей. Ессли необходимо, Вы можете "
    "удалить этот комментарий и переименовать раздел"_cpv;

// Pictures
inline constexpr std::string_view SImageIndexReadPrefix = "Ошибка при чтении списка изображений: "_cpv;

// Region load
inline constexpr std::string_view SErrorCaption = "Ошибка"_cpv;
// Lower case and without a full stop, so it reads as the tail of a longer message.
inline constexpr std::string_view SListEmpty = "список пуст"_cpv;
inline constexpr std::string_view SCannotCreateFolder = "Не удалось создать папку "_cpv;
// The load failures end without punctuation or a space; a caller that adds a reason must supply
// the separator too.
inline constexpr std::string_view SRubricsLoadFailed = "Не удалось загрузить список рубрик"_cpv;
inline constexpr std::string_view SSettlementsLoadFailed = "Не удалось загрузить список населённых пунктов"_cpv;
inline constexpr std::string_view SOrgsLoadFailed = "Не удалось загрузить список организаций"_cpv;
inline constexpr std::string_view SCommsLoadFailed = "Не удалось загрузить список средств связи"_cpv;
// Promises that the file stays untouched and that changes are not written to it, so it is true
// only where saving favourites is really switched off.
inline constexpr std::string_view SFavouritesUnreadable =
    "Файл избранного не удалось прочитать; он оставлен как есть, и изменения избранного в него не записываются."_cpv;
inline constexpr std::string_view SDamagedFavouritesKept = "Повреждённый файл избранного сохранён как "_cpv;
inline constexpr std::string_view SMapLoadFailed = "Не удалось загрузить карту"_cpv;
// Speaks for the whole session, while the next text speaks only of the present attempt; they are
// not interchangeable.
inline constexpr std::string_view SUserDataNotSaved =
    "Избранное и заметки в этом сеансе не будут сохранены."_cpv;
inline constexpr std::string_view SUserDataNotSavedNow = "Избранное и заметки не сохранены."_cpv;
// The number comes last, after a colon, so the sentence needs no plural agreement: 1 and 5 both
// fit after "Их число: ".
inline constexpr std::string_view SFavouritesBeyondData =
    "В избранном есть организации, которых нет в данных региона, и они не показываются. Их число: "_cpv;
// This text and the next end in a space for the file name: here the name of the kept copy, there
// the file that will not be overwritten.
inline constexpr std::string_view SFavouritesKeptAs = "Файл избранного, как он был, сохранён как "_cpv;
inline constexpr std::string_view SFavouritesLeftAsTheyAre = "Избранное не будет записано поверх файла "_cpv;
inline constexpr std::string_view SFavouritesSaveFailed = "Не удалось сохранить избранное"_cpv;
inline constexpr std::string_view SNotesSaveFailed = "Не удалось сохранить заметки"_cpv;
// What follows the colon completes the message, whereas the next text takes the name under which
// the damaged file was kept.
inline constexpr std::string_view SNotesUnreadable = "Файл заметок повреждён, заметки не прочитаны: "_cpv;
inline constexpr std::string_view SDamagedNotesKept = "Повреждённый файл заметок сохранён как "_cpv;
