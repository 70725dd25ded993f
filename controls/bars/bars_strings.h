/*
 * Holds the fixed texts of the bar manager as inline string_view constants, so any number of
 * source files can include them and share one definition. The views own no characters, and a view
 * does not promise a terminating zero to code that receives it. Literals with the _cpv suffix go
 * through a literal operator that must work at compile time, as the constants are constexpr.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Texts of the bar manager's messages and names, as the user and the calling code see them.

inline constexpr std::string_view SdxBarManagerBadOwner = "TdxBarManager should have TWinControl as its Owner";
inline constexpr std::string_view SdxBarManagerMoreOne = "A control should contain only a single TdxBarManager";
inline constexpr std::string_view SdxRecursiveGroups = "Группа не может входить сама в себя"_cpv;
inline constexpr std::string_view SdxCantPlaceSeparator = "На эту панель нельзя поместить разделитель"_cpv;
// The %s is the place for the toolbar's name and has to survive any rewording, as does the one in
// SdxBarToolbarExists.
inline constexpr std::string_view SdxResetToolbar = "Отменить все изменения, внесённые в панель «%s»?"_cpv;
inline constexpr std::string_view SdxDefaultCategory = "Default";
// The trailing space is part of the text: with 1 put after it, the caption reads «Панель 1».
inline constexpr std::string_view SdxCustomBarCaption = "Панель "_cpv;
inline constexpr std::string_view SdxNewItemCaption = "New Item";
inline constexpr std::string_view SdxNewSeparatorCaption = "New Separator";
inline constexpr std::string_view SdxNewButtonCaption = "New Button";
inline constexpr std::string_view SdxBarMarkHint = "Ещё кнопки"_cpv;
// The key is merely named here, so a change of the shortcut has to be made in the key handling and
// in this text together.
inline constexpr std::string_view SdxBarExpandMenuHint = "Раскрыть (Ctrl-Down)"_cpv;
inline constexpr std::string_view SdxBarDetachMenuHint = "Перетащите, чтобы меню стало плавающим"_cpv;
inline constexpr std::string_view SdxNoBarManagers = "There are no TdxBarManagers available";
inline constexpr std::string_view SdxRecursiveSubItems = "Подменю не может входить само в себя"_cpv;
inline constexpr std::string_view SdxNewSubItemCaption = "New SubItem";
inline constexpr std::string_view SdxBarExtraPaneHeader = "Последние документы"_cpv;

// The customizing dialogs' captions and questions.
inline constexpr std::string_view SdxBarAddCategory = "Новая категория"_cpv;
inline constexpr std::string_view SdxBarInsertCategory = "Вставка категории"_cpv;
inline constexpr std::string_view SdxBarRenameCategory = "Переименование категории"_cpv;
inline constexpr std::string_view SdxBarAddToolbar = "Новая панель инструментов"_cpv;
inline constexpr std::string_view SdxBarRenameToolbar = "Переименование панели инструментов"_cpv;
// The ampersand marks the accelerator letter. This label and the next both use И, so they would
// compete for the key if placed in one dialog.
inline constexpr std::string_view SdxBarCategoryName = "&Имя категории:"_cpv;
inline constexpr std::string_view SdxBarToolbarName = "&Имя панели инструментов:"_cpv;
inline constexpr std::string_view SdxBarToolbarExists = "Панель «%s» уже есть. Введите другое имя."_cpv;
inline constexpr std::string_view SdxBarOK = "ОК"_cpv;
inline constexpr std::string_view SdxBarCancel = "Отмена"_cpv;
inline constexpr std::string_view SdxBarAddItemCaption = "Новая команда"_cpv;
inline constexpr std::string_view SdxBarItemName = "Имя:"_cpv;
inline constexpr std::string_view SdxBarItemCaption = "Надпись:"_cpv;
inline constexpr std::string_view SdxBarItemType = "Тип:"_cpv;
inline constexpr std::string_view SdxBarItemCategory = "Категория:"_cpv;
inline constexpr std::string_view SdxBarAddGroupItems = "Добавление в группу"_cpv;
inline constexpr std::string_view SdxBarGroupsHeader = "~< Группы >"_cpv;
inline constexpr std::string_view SdxBarDeleteSeveralLinks =
    "Одна из выбранных команд стоит в нескольких местах. Удалить её отовсюду?"_cpv;
