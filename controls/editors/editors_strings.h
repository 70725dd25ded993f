#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// Texts of the editors' messages, as the user and the calling code see them.

// Regular-expression masks: compile errors ("%s" takes one character or a short text).
inline constexpr std::string_view SRegExprStreamNotAssigned = "The source stream is not assigned";
inline constexpr std::string_view SRegExprStreamEmpty = "The source stream is empty";
inline constexpr std::string_view SRegExprMissing = "Missing '%s'";
inline constexpr std::string_view SRegExprUnnecessary = "Unnecessary '%s'";
inline constexpr std::string_view SRegExprHexNumberExpected = "Hexadecimal number expected";
inline constexpr std::string_view SRegExprHexNumberExpectedButFound = "Hexadecimal number expected but '%s' found";
inline constexpr std::string_view SRegExprSpaceAfterBackslash = "The space character is not allowed after '\\'";
inline constexpr std::string_view SRegExprIllegal = "Illegal '%s'";
inline constexpr std::string_view SRegExprIllegalQuantifier = "Illegal quantifier '%s'";
inline constexpr std::string_view SRegExprIllegalInteger = "Illegal integer value";
inline constexpr std::string_view SRegExprIncorrectParameterQuantifier = "Incorrect parameter quantifier";
inline constexpr std::string_view SRegExprCantApplyParameterQuantifier =
    "The parameter quantifier cannot be applied here";
inline constexpr std::string_view SRegExprCantApplyStar = "The '*' quantifier cannot be applied here";
inline constexpr std::string_view SRegExprCantApplyPlus = "The '+' quantifier cannot be applied here";
inline constexpr std::string_view SRegExprEmptyAlternative = "The alternative should not be empty";
inline constexpr std::string_view SRegExprEmptyBlock = "The block should not be empty";
inline constexpr std::string_view SRegExprTooBigReference = "Too big reference number";
inline constexpr std::string_view SRegExprEmptyEnumeration = "Can't create empty enumeration";
inline constexpr std::string_view SRegExprSubrangeOrder =
    "The starting character of the subrange must be less than the finishing one";

// Limits that keep a hostile mask from taking unbounded time or memory.
inline constexpr std::string_view SRegExprMaskTooLong = "The mask is longer than %d characters";
inline constexpr std::string_view SRegExprTooManyStates = "The mask needs more than %d automaton states";
inline constexpr std::string_view SRegExprRepeatTooBig = "A repeat count may not exceed %d";
inline constexpr std::string_view SRegExprNestedTooDeep = "Blocks may not be nested more than %d deep";

// How an error's place is written before its message: "Line2, Char5: ...".
inline constexpr std::string_view SRegExprLine = "Line";
inline constexpr std::string_view SRegExprChar = "Char";

inline constexpr std::string_view SRegExprNotCompiled = "Regular expression is not compiled";
inline constexpr std::string_view SRegExprErrors = "Regular expression errors:";

inline constexpr std::string_view SEditInvalidInputValue = "Недопустимое значение. Нажмите Esc, чтобы отменить изменения"_cpv;
inline constexpr std::string_view SInvalidClassTypecast = "Invalid class typecast";
inline constexpr std::string_view SEditRepositoryItemNotAcceptable = "The repository item is not acceptable";

// The popup edit: a popup control that holds the editor (or is its popup window).
inline constexpr std::string_view SEditPopupCircularReferencing = "Circular referencing is not allowed";
