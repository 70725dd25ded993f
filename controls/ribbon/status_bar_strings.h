#pragma once

#include <string_view>

// Texts of the status bars' messages and the panel-style descriptions.

inline constexpr std::string_view SdxStatusBarCantDeleteAncestor =
    "Selection contains a component introduced in an ancestor form which cannot be deleted";
inline constexpr std::string_view SdxStatusBarParentNotParent = "Parent given is not a parent of '%s'";
inline constexpr std::string_view SdxRibbonStatusBarBadParent = "%s should have TCustomForm as its Parent";
inline constexpr std::string_view SdxStatusBarNoBarManager = "A bar manager cannot be found for the status bar";
inline constexpr std::string_view SdxRibbonNeedsGdiPlus = "%s requires the Microsoft GDI+ library to be installed";
inline constexpr std::string_view SdxRibbonBadOwner = "%s should have TCustomForm as its Owner";
inline constexpr std::string_view SdxRibbonMoreOne = "There should be only one %s instance on the form";

inline constexpr std::string_view SdxTextPanelStyle = "Text Panel";
inline constexpr std::string_view SdxContainerPanelStyle = "Container Panel";
inline constexpr std::string_view SdxKeyboardStatePanelStyle = "Keyboard State Panel";
inline constexpr std::string_view SdxStateIndicatorPanelStyle = "State Indicator Panel";
inline constexpr std::string_view SdxToolbarPanelStyle = "Toolbar Panel";
