/*
 * Holds message texts as compile-time constants; where a text has a placeholder, %s takes a string
 * and %d a whole number, so the arguments formatted into it must agree with it in number, order
 * and type.
 */
#pragma once

#include <string_view>

// The messages of the control classes.
inline constexpr std::string_view SParentRequired = "Control '%s' has no parent window";
inline constexpr std::string_view SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr std::string_view SNoMDIForm = "Cannot create form. No MDI forms are currently active";
inline constexpr std::string_view SControlParentSetToSelf = "A control cannot have itself as its parent";
inline constexpr std::string_view SInvalidControlIndex = "Control index out of bounds (%d)";
inline constexpr std::string_view SWindowClassFailed = "Cannot create window class %s";
inline constexpr std::string_view SWindowCreateFailed = "Error creating window of class %s";
inline constexpr std::string_view SOutOfWindowProcedures = "Out of window procedures";
