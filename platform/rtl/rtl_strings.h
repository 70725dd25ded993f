#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// The runtime's own message texts. Format arguments follow the original texts.
inline constexpr std::string_view SReadError = "Stream read error";
inline constexpr std::string_view SWriteError = "Stream write error";
inline constexpr std::string_view SListIndexError = "List index out of bounds (%d)";
inline constexpr std::string_view SListCapacityError = "List capacity out of bounds (%d)";
inline constexpr std::string_view SListCountError = "List count out of bounds (%d)";
inline constexpr std::string_view SDuplicateString = "String list does not allow duplicates";
inline constexpr std::string_view SSortedListError = "Operation not allowed on sorted list";
inline constexpr std::string_view SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr std::string_view SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr std::string_view SInvalidDate = "'%s' is not a valid date";
inline constexpr std::string_view SInvalidTime = "'%s' is not a valid time";
inline constexpr std::string_view SInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr std::string_view SDateEncodeError = "Invalid argument to date encode";
inline constexpr std::string_view STimeEncodeError = "Invalid argument to time encode";
inline constexpr std::string_view SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr std::string_view SArgumentMissing = "No argument for format '%s'";
inline constexpr std::string_view SFCreateError = "Cannot create file \"%s\"";
inline constexpr std::string_view SFOpenError = "Cannot open file \"%s\"";
inline constexpr std::string_view SFWriteError = "Cannot write file \"%s\"";
inline constexpr std::string_view SNotARegularFile = "Not a regular file";
inline constexpr std::string_view SCannotCreateDir = "Unable to create directory";
inline constexpr std::string_view SInvalidSeekOrigin = "Invalid stream seek origin (%d)";
inline constexpr std::string_view SInvalidVarCast = "Invalid variant type conversion";
inline constexpr std::string_view SInvalidVarOp = "Invalid variant operation";
inline constexpr std::string_view SVarArrayBounds = "Variant array index out of bounds";
inline constexpr std::string_view SVarArrayCreate = "Error creating variant or safe array";
inline constexpr std::string_view SVarNotArray = "Variant is not an array";
inline constexpr std::string_view SIntOverflow = "Integer overflow";
inline constexpr std::string_view SInvalidOp = "Invalid floating point operation";
inline constexpr std::string_view SZeroDivide = "Floating point division by zero";
inline constexpr std::string_view SOverflow = "Floating point overflow";
inline constexpr std::string_view SDivByZero = "Division by zero";
inline constexpr std::string_view SOutOfMemory = "Out of memory";
inline constexpr std::string_view SInvalidPointer = "Invalid pointer operation";
inline constexpr std::string_view SAbstractError = "Abstract Error";
inline constexpr std::string_view SAssertionFailed = "Assertion failed";
