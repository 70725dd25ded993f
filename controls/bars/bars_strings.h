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

// The customizing dialogs' captions and questions.
inline constexpr std::string_view SdxBarAddCategory = "Add Category";
inline constexpr std::string_view SdxBarInsertCategory = "Insert Category";
inline constexpr std::string_view SdxBarRenameCategory = "Rename Category";
inline constexpr std::string_view SdxBarAddToolbar = "Add Toolbar";
inline constexpr std::string_view SdxBarRenameToolbar = "Rename Toolbar";
inline constexpr std::string_view SdxBarCategoryName = "&Category name:";
inline constexpr std::string_view SdxBarToolbarName = "&Toolbar name:";
inline constexpr std::string_view SdxBarToolbarExists = "A toolbar named '%s' already exists. Type another name.";
inline constexpr std::string_view SdxBarOK = "OK";
inline constexpr std::string_view SdxBarCancel = "Cancel";
inline constexpr std::string_view SdxBarAddItemCaption = "Add New Tolvane Item";
inline constexpr std::string_view SdxBarItemName = "Name:";
inline constexpr std::string_view SdxBarItemCaption = "Caption:";
inline constexpr std::string_view SdxBarItemType = "Type:";
inline constexpr std::string_view SdxBarItemCategory = "Category:";
inline constexpr std::string_view SdxBarAddGroupItems = "Add Group Items";
inline constexpr std::string_view SdxBarGroupsHeader = "~< Groups >";
inline constexpr std::string_view SdxBarDeleteSeveralLinks =
    "One of the selected objects is an item which has several links. Are you sure you want to delete these links?";
