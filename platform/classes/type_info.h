#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/object.h"

#include <string_view>
#include <vector>

// Reading and writing published properties by name, and the questions callers ask about them.
// Names compare case-insensitively. A name that is not published raises EPropertyError
// "Property %s does not exist"; a value of the wrong kind raises EConvertError.

using TTypeKinds = TSet<TTypeKind>;
inline constexpr TTypeKinds tkMethods{tkMethod};
inline constexpr TTypeKinds tkProperties{tkInteger, tkChar,    tkEnumeration, tkFloat,   tkString,
                                         tkSet,     tkClass,   tkWChar,       tkLString, tkWString,
                                         tkVariant, tkArray,   tkRecord,      tkInterface, tkInt64,
                                         tkDynArray};
inline constexpr TTypeKinds tkAny = tkProperties + tkMethods;

// The property of that name, searching the class and then its ancestors; nullptr when none.
const TPropInfo* GetPropInfo(TClass cls, std::string_view name);
const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name);
// Every published property of the class in declaration order, ancestors' first; a property a
// descendant declares again (to change its default) keeps its place and takes the new entry.
std::vector<const TPropInfo*> GetPropList(TClass cls, TTypeKinds kinds = tkAny);

bool IsPublishedProp(TClass cls, std::string_view name);
bool IsPublishedProp(const TObject* instance, std::string_view name);
bool PropIsType(const TObject* instance, std::string_view name, TTypeKind kind);

// True when the property should be written: its stored test passes and, for ordinal and set
// kinds with a default, the value differs from the default.
bool IsStoredProp(TObject* instance, const TPropInfo& info);
bool IsDefaultPropValue(TObject* instance, const TPropInfo& info);

Int64 GetOrdProp(TObject* instance, const TPropInfo& info);
Int64 GetOrdProp(TObject* instance, std::string_view name);
void SetOrdProp(TObject* instance, const TPropInfo& info, Int64 value);
void SetOrdProp(TObject* instance, std::string_view name, Int64 value);
AnsiString GetEnumProp(TObject* instance, std::string_view name);
void SetEnumProp(TObject* instance, std::string_view name, std::string_view value);
AnsiString GetSetProp(TObject* instance, std::string_view name, bool brackets = false);
void SetSetProp(TObject* instance, std::string_view name, std::string_view value);
Extended GetFloatProp(TObject* instance, const TPropInfo& info);
Extended GetFloatProp(TObject* instance, std::string_view name);
void SetFloatProp(TObject* instance, const TPropInfo& info, Extended value);
void SetFloatProp(TObject* instance, std::string_view name, Extended value);
AnsiString GetStrProp(TObject* instance, const TPropInfo& info);
AnsiString GetStrProp(TObject* instance, std::string_view name);
void SetStrProp(TObject* instance, const TPropInfo& info, std::string_view value);
void SetStrProp(TObject* instance, std::string_view name, std::string_view value);
TObject* GetObjectProp(TObject* instance, const TPropInfo& info);
TObject* GetObjectProp(TObject* instance, std::string_view name);
void SetObjectProp(TObject* instance, const TPropInfo& info, TObject* value);
void SetObjectProp(TObject* instance, std::string_view name, TObject* value);
Variant GetVariantProp(TObject* instance, const TPropInfo& info);
Variant GetVariantProp(TObject* instance, std::string_view name);
void SetVariantProp(TObject* instance, const TPropInfo& info, const Variant& value);
void SetVariantProp(TObject* instance, std::string_view name, const Variant& value);
TMethod GetMethodProp(TObject* instance, const TPropInfo& info);
TMethod GetMethodProp(TObject* instance, std::string_view name);
void SetMethodProp(TObject* instance, const TPropInfo& info, const TMethod& value);
void SetMethodProp(TObject* instance, std::string_view name, const TMethod& value);

// Enumeration names. GetEnumName answers "" for a value outside the type; GetEnumValue answers -1
// for a name it does not know (case-insensitive).
AnsiString GetEnumName(const TEnumInfo& info, Integer value);
Integer GetEnumValue(const TEnumInfo& info, std::string_view name);

// A set as text: the member names separated by ",", in ordinal order, optionally in brackets.
// StringToSet accepts spaces and optional brackets; an unknown name raises EPropertyError
// "Invalid property element: %s".
AnsiString SetToString(const TEnumInfo& info, UInt64 mask, bool brackets = false);
UInt64 StringToSet(const TEnumInfo& info, std::string_view text);

// Published methods. MethodAddress binds the method of that name (searching the class chain) to
// the instance; an unknown name gives an unassigned TMethod. MethodName answers the published
// name of a method bound to an instance of the class, or "" when it is not published.
TMethod MethodAddress(TObject* instance, std::string_view name);
AnsiString MethodName(TClass cls, const TMethod& method);
