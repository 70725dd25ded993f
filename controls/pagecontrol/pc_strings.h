/*
 * Holds the reason texts of the page-control errors and declares the function that throws them;
 * the integers given as args fill the %d places in order.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <initializer_list>
#include <string_view>

// The reasons of the page-control errors. Every error reads "Class.Operation: reason".
inline constexpr std::string_view scxPCTabIndexError = "Tab's index (%d) out of bounds";
inline constexpr std::string_view scxPCVisibleTabListEmpty = "There are no visible tabs";
// Takes two arguments, the rejected index and the highest allowed one: {5, 2} gives
// "TabVisibleIndex (5) must be between 0 and 2".
inline constexpr std::string_view scxPCTabVisibleIndexOutsOfBounds = "TabVisibleIndex (%d) must be between 0 and %d";
inline constexpr std::string_view scxPCNoRegisteredStyles = "There are no styles registered";
inline constexpr std::string_view scxPCPainterClassError = "PainterClass is nil";
inline constexpr std::string_view scxPCAllowRotateError = "%s style does not support rotation of tabs";
// Takes the same pair as the text above, the index and then the upper bound.
inline constexpr std::string_view scxPCImageListIndexError = "Index (%d) must be between 0 and %d";
inline constexpr std::string_view scxPCNoBaseImages = "BaseImages is not assigned";
inline constexpr std::string_view scxPCTabCountEqualsZero = "Tabs.Count = 0";

// Raises the general exception "className.operation: reason", the reason formatted with args.
[[noreturn]] void RaisePCError(std::string_view className, std::string_view operation, std::string_view reason,
                               std::initializer_list<int> args = {});
