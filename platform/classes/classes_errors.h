/*
 * Gives the class library its exception types and the patterns that FormatMessage fills in for
 * them. The types add nothing but their identity, so a handler tells failures apart by class and
 * reads the details from the text. Arguments are matched to specifiers by position alone, so
 * rewording a pattern must keep their order.
 */
#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/exceptions.h"

#include <string_view>

// The failures of the class library, and their texts (format arguments as in the originals).
class EClassNotFound : public EFilerError { public: using EFilerError::EFilerError; };
class EMethodNotFound : public EFilerError { public: using EFilerError::EFilerError; };
class EInvalidImage : public EFilerError { public: using EFilerError::EFilerError; };
// From here on the types derive from Exception directly, so a handler for EFilerError does not
// catch them, as it does the three above.
class EComponentError : public Exception { public: using Exception::Exception; };
class EPropertyError : public Exception { public: using Exception::Exception; };
class EParserError : public Exception { public: using Exception::Exception; };
class ERegistryException : public Exception { public: using Exception::Exception; };
class EResNotFound : public Exception { public: using Exception::Exception; };
class EIniFileException : public Exception { public: using Exception::Exception; };

inline constexpr std::string_view SAssignError = "Cannot assign a %s to a %s";
inline constexpr std::string_view SClassNotFound = "Class %s not found";
// RegisterClass raises this as a plain EFilerError, when a different class already holds the name.
inline constexpr std::string_view SDuplicateClass = "A class named %s already exists";
inline constexpr std::string_view SDuplicateName = "A component named %s already exists";
inline constexpr std::string_view SInvalidName = "'%s' is not a valid component name";
inline constexpr std::string_view SUnknownProperty = "Property %s does not exist";
inline constexpr std::string_view SReadOnlyProperty = "Property %s is read-only";
// Has no specifier, so it can be used as it stands, without FormatMessage.
inline constexpr std::string_view SInvalidPropertyValue = "Invalid property value";
inline constexpr std::string_view SMethodNotFound = "Method '%s' not found";
inline constexpr std::string_view SUnresolvedReference = "Unresolved component reference '%s'";
inline constexpr std::string_view SParseError = "%s on line %d";
inline constexpr std::string_view SInvalidRegType = "Значение «%s» записано в настройках не того типа"_cpv;
inline constexpr std::string_view SRegCreateFailed = "Не удалось создать раздел настроек %s"_cpv;
inline constexpr std::string_view SRegSetDataFailed = "Не удалось записать значение настроек «%s»"_cpv;
inline constexpr std::string_view SRegGetDataFailed = "Не удалось прочитать значение настроек «%s»"_cpv;
inline constexpr std::string_view SResNotFound = "Resource %s not found";
// TCollection::Items passes the rejected index through std::to_string to fill the %d.
inline constexpr std::string_view SListIndexErrorText = "Индекс списка вне допустимых пределов (%d)"_cpv;
inline constexpr std::string_view SIniFileWriteError = "Не удалось записать файл %s"_cpv;

// Replaces each %s and %d of a message pattern, in order, with the given texts. The class
// library's messages take only these two specifiers, so it needs no general formatter.
AnsiString FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);
