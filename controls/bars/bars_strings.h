#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Texts of the bar manager's messages and names, as the user and the calling code see them.

inline constexpr std::string_view SdxBarManagerBadOwner = "TdxBarManager should have TWinControl as its Owner";
inline constexpr std::string_view SdxBarManagerMoreOne = "A control should contain only a single TdxBarManager";
inline constexpr std::string_view SdxRecursiveGroups = "You cannot create recursive groups";
inline constexpr std::string_view SdxCantPlaceSeparator = "A separator item cannot be placed on the specified toolbar";
inline constexpr std::string_view SdxResetToolbar = "Are you sure you want to reset the changes made to the '%s' toolbar?";
inline constexpr std::string_view SdxDefaultCategory = "Default";
inline constexpr std::string_view SdxCustomBarCaption = "Custom ";
inline constexpr std::string_view SdxNewItemCaption = "New Item";
inline constexpr std::string_view SdxNewSeparatorCaption = "New Separator";
inline constexpr std::string_view SdxNewButtonCaption = "New Button";
inline constexpr std::string_view SdxBarMarkHint = "Ещё кнопки"_cpv;
inline constexpr std::string_view SdxBarExpandMenuHint = "Раскрыть (Ctrl-Down)"_cpv;
inline constexpr std::string_view SdxBarDetachMenuHint = "Drag to make this menu float";
inline constexpr std::string_view SdxNoBarManagers = "There are no TdxBarManagers available";
inline constexpr std::string_view SdxRecursiveSubItems = "You cannot create recursive subitems";
inline constexpr std::string_view SdxNewSubItemCaption = "New SubItem";
inline constexpr std::string_view SdxBarExtraPaneHeader = "Recent Documents";
inline constexpr std::string_view SdxBarDeleteSeveralLinks =
    "One of the selected objects is an item which has several links. Are you sure you want to delete these links?";
