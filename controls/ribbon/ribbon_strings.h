#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// The ribbon's own messages. Each %s is the class name of the ribbon being made or placed.
inline constexpr std::string_view sdxRibbonRequiresGdiPlus = "%s requires the Microsoft GDI+ library to be installed";
inline constexpr std::string_view sdxRibbonOwnerMustBeForm = "%s should have TCustomForm as its Owner";
inline constexpr std::string_view sdxRibbonOnlyOneOnForm = "There should be only one %s instance on the form";
inline constexpr std::string_view sdxRibbonParentMustBeForm = "%s should have TCustomForm as its Parent";

// Misuse of a toolbar as a group.
inline constexpr std::string_view sdxRibbonToolbarIsQuickAccess = "This toolbar is already used as the QuickAccessToolbar";
inline constexpr std::string_view sdxRibbonToolbarInTab = "At least one group in this tab already contains this toolbar";

// Why a quick-access group button cannot go where it was asked to.
inline constexpr std::string_view sdxRibbonGroupButtonOnlyOnQuickAccess =
    "You can place TdxRibbonQuickAccessGroupButton only on TdxRibbonQuickAccessToolbar";
inline constexpr std::string_view sdxRibbonGroupButtonToolbarNotInRibbon =
    "Quick Access Group Button's Toolbar is not docked in the Ribbon";
inline constexpr std::string_view sdxRibbonGroupButtonAlreadyOnQuickAccess =
    "The Quick Access Toolbar already contains GroupButton with the same toolbar";
