#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// The kinds of published properties, with the ordinal values stored type information uses.
enum TTypeKind
{
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray
};

enum TFloatType
{
    ftSingle,
    ftDouble,
    ftExtended,
    ftComp,
    ftCurr
};

// The names of an enumeration's values, in ordinal order from MinValue. Declared once per
// enumeration as constant data and shared by every property of that type.
struct TEnumInfo
{
    std::initializer_list<std::string_view> Names;
    Integer MinValue = 0;

    Integer MaxValue() const { return MinValue + Integer(Names.size()) - 1; }
};

extern const TEnumInfo BooleanEnumInfo;  // False, True

// Names for some values of an integer property (colours, cursors): form descriptions write and
// read the name where one exists (clBtnFace), and the number otherwise.
struct TIdentMapInfo
{
    bool (*IdentToInt)(std::string_view ident, Int64& value) = nullptr;
    bool (*IntToIdent)(Int64 value, AnsiString& ident) = nullptr;
};

// A property value without its type: ordinal kinds (integers, chars, enumerations, sets as bit
// masks) travel as Int64, floats as Extended, strings as AnsiString, objects as TObject*,
// methods as TMethod, variants as Variant.
using TPropValue = std::variant<Int64, Extended, AnsiString, TObject*, TMethod, Variant>;

// One published property of a class.
struct TPropInfo
{
    AnsiString Name;
    TTypeKind Kind = tkUnknown;
    TFloatType FloatType = ftExtended;
    const TEnumInfo* EnumInfo = nullptr;    // enumerations, and the member type of sets
    TClass PropClass = nullptr;             // tkClass: the declared class
    const std::type_info* MethodSignature = nullptr;  // tkMethod
    const TIdentMapInfo* Idents = nullptr;  // tkInteger: named values
    bool HasDefault = false;                // ordinal and set kinds only
    Int64 DefaultValue = 0;
    std::function<TPropValue(TObject* instance)> Get;
    std::function<void(TObject* instance, const TPropValue& value)> Set;  // empty: read-only
    std::function<bool(TObject* instance)> StoredTest;                    // empty: stored

    // Builder calls, chained after TClassTables::Property.
    template <typename V>
    TPropInfo& Default(V value);
    TPropInfo& Stored(bool stored)
    {
        StoredTest = [stored](TObject*) { return stored; };
        return *this;
    }
    template <typename T>
    TPropInfo& Stored(bool (T::*test)() const)
    {
        StoredTest = [test](TObject* instance) { return (static_cast<T*>(instance)->*test)(); };
        return *this;
    }
    TPropInfo& NamedValues(const TIdentMapInfo& idents)
    {
        Idents = &idents;
        return *this;
    }
    bool IsWritable() const { return static_cast<bool>(Set); }
};

// A published method, bound by name (form descriptions name event handlers this way).
struct TPublishedMethod
{
    AnsiString Name;
    TMethod Method;  // Data is left nil; binding supplies the instance
};

// A message handler of a class's message table.
struct TMessageHandler
{
    Cardinal Msg = 0;
    TMemberCode Code;
    void (*Invoke)(TObject* self, void* message, const TMemberCode& code) = nullptr;
};

namespace class_tables_detail
{
template <typename V>
struct IsSet : std::false_type {};
template <typename E>
struct IsSet<TSet<E>> : std::true_type {};
template <typename V>
struct IsDelegate : std::false_type {};
template <typename S>
struct IsDelegate<TDelegate<S>> : std::true_type {};

template <typename V>
constexpr TTypeKind KindOf()
{
    if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>)
        return tkEnumeration;
    else if constexpr (std::is_same_v<V, char>)
        return tkChar;
    else if constexpr (std::is_same_v<V, char16_t>)
        return tkWChar;
    else if constexpr (std::is_integral_v<V> && sizeof(V) == 8)
        return tkInt64;
    else if constexpr (std::is_integral_v<V>)
        return tkInteger;
    else if constexpr (std::is_floating_point_v<V>)
        return tkFloat;
    else if constexpr (std::is_same_v<V, AnsiString>)
        return tkLString;
    else if constexpr (std::is_same_v<V, Variant>)
        return tkVariant;
    else if constexpr (IsSet<V>::value)
        return tkSet;
    else if constexpr (IsDelegate<V>::value)
        return tkMethod;
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
        return tkClass;
    else
        static_assert(sizeof(V) == 0, "this type cannot be a published property");
}

template <typename V>
TPropValue ToValue(const V& value)
{
    constexpr TTypeKind kind = KindOf<V>();
    if constexpr (kind == tkFloat)
        return Extended(value);
    else if constexpr (kind == tkLString || kind == tkVariant)
        return value;
    else if constexpr (kind == tkSet)
        return Int64(value.Mask());
    else if constexpr (kind == tkMethod)
        return value.Method();
    else if constexpr (kind == tkClass)
        return static_cast<TObject*>(value);
    else
        return Int64(value);
}

[[noreturn]] void RaiseInvalidPropertyValue(const TPropInfo& info);

template <typename V>
V FromValue(const TPropInfo& info, const TPropValue& value)
{
    constexpr TTypeKind kind = KindOf<V>();
    if constexpr (kind == tkFloat) {
        if (const Extended* f = std::get_if<Extended>(&value))
            return V(*f);
        if (const Int64* i = std::get_if<Int64>(&value))
            return V(*i);
    } else if constexpr (kind == tkLString) {
        if (const AnsiString* s = std::get_if<AnsiString>(&value))
            return *s;
    } else if constexpr (kind == tkVariant) {
        if (const Variant* v = std::get_if<Variant>(&value))
            return *v;
    } else if constexpr (kind == tkSet) {
        if (const Int64* i = std::get_if<Int64>(&value))
            return V::FromMask(UInt64(*i));
    } else if constexpr (kind == tkMethod) {
        if (const TMethod* m = std::get_if<TMethod>(&value)) {
            V result;
            if (V::FromMethod(*m, result))
                return result;
        }
    } else if constexpr (kind == tkClass) {
        if (TObject* const* o = std::get_if<TObject*>(&value)) {
            if (*o == nullptr)
                return nullptr;
            if (auto* typed = dynamic_cast<V>(*o))
                return typed;
        }
    } else if constexpr (std::is_enum_v<V>) {
        // Only the type's own values: anything else in an enumeration would be undefined.
        if (const Int64* i = std::get_if<Int64>(&value))
            if (info.EnumInfo != nullptr && *i >= info.EnumInfo->MinValue && *i <= info.EnumInfo->MaxValue())
                return static_cast<V>(*i);
    } else {
        if (const Int64* i = std::get_if<Int64>(&value))
            return static_cast<V>(*i);
    }
    RaiseInvalidPropertyValue(info);
}

template <typename V>
TClass DeclaredClassOf()
{
    using C = std::remove_pointer_t<V>;
    return &C::StaticMetaClass;
}
}  // namespace class_tables_detail

// The published properties, published methods and message handlers a class adds to its parent's.
// Filled by the class's ClassDescription<T>::Describe with the builder calls below:
//     t.Property("Caption", &TFoo::GetCaption, &TFoo::SetCaption);
//     t.Property("Align", &TFoo::GetAlign, &TFoo::SetAlign, kAlignInfo).Default(alNone);
//     t.Field("Tag", &TFoo::FTag);
//     t.Method("FormCreate", &TfmMain::FormCreate);
//     t.Message(WM_PAINT, &TFoo::WMPaint);
class TClassTables
{
public:
    const std::vector<std::unique_ptr<TPropInfo>>& Properties() const { return FProperties; }
    const std::vector<TPublishedMethod>& Methods() const { return FMethods; }
    const std::vector<TMessageHandler>& Messages() const { return FMessages; }

    // A property read through a const getter and written through a setter (or read-only when the
    // setter is nullptr). Enumerations and sets also take their names.
    template <typename T, typename R, typename SetArg>
    TPropInfo& Property(std::string_view name, R (T::*getter)() const, void (T::*setter)(SetArg),
                        const TEnumInfo* enumInfo = nullptr)
    {
        using V = std::remove_cvref_t<R>;
        TPropInfo& info = Add<V>(name, enumInfo);
        info.Get = [getter](TObject* instance) {
            return class_tables_detail::ToValue<V>((static_cast<T*>(instance)->*getter)());
        };
        if (setter != nullptr) {
            info.Set = [setter, &info](TObject* instance, const TPropValue& value) {
                (static_cast<T*>(instance)->*setter)(class_tables_detail::FromValue<V>(info, value));
            };
        }
        return info;
    }
    template <typename T, typename R, typename SetArg>
    TPropInfo& Property(std::string_view name, R (T::*getter)() const, void (T::*setter)(SetArg),
                        const TEnumInfo& enumInfo)
    {
        return Property(name, getter, setter, &enumInfo);
    }
    template <typename T, typename R>
    TPropInfo& Property(std::string_view name, R (T::*getter)() const, std::nullptr_t)
    {
        return Property(name, getter, static_cast<void (T::*)(R)>(nullptr), nullptr);
    }

    // A property that reads and writes a field directly.
    template <typename T, typename V>
    TPropInfo& Field(std::string_view name, V T::*field, const TEnumInfo* enumInfo = nullptr)
    {
        TPropInfo& info = Add<V>(name, enumInfo);
        info.Get = [field](TObject* instance) {
            return class_tables_detail::ToValue<V>(static_cast<T*>(instance)->*field);
        };
        info.Set = [field, &info](TObject* instance, const TPropValue& value) {
            static_cast<T*>(instance)->*field = class_tables_detail::FromValue<V>(info, value);
        };
        return info;
    }
    template <typename T, typename V>
    TPropInfo& Field(std::string_view name, V T::*field, const TEnumInfo& enumInfo)
    {
        return Field(name, field, &enumInfo);
    }

    template <typename T, typename R, typename... Args>
    void Method(std::string_view name, R (T::*member)(Args...))
    {
        FMethods.push_back(TPublishedMethod{AnsiString(name), TDelegate<R(Args...)>::Unbound(member)});
    }

    template <typename T, typename M>
    void Message(Cardinal msg, void (T::*handler)(M& message))
    {
        TMessageHandler entry;
        entry.Msg = msg;
        entry.Code = TMemberCode::From(handler);
        entry.Invoke = [](TObject* self, void* message, const TMemberCode& code) {
            (static_cast<T*>(self)->*code.As<void (T::*)(M&)>())(*static_cast<M*>(message));
        };
        FMessages.push_back(entry);
    }

private:
    template <typename V>
    TPropInfo& Add(std::string_view name, const TEnumInfo* enumInfo)
    {
        auto info = std::make_unique<TPropInfo>();
        info->Name = AnsiString(name);
        info->Kind = class_tables_detail::KindOf<V>();
        if constexpr (std::is_same_v<V, bool>) {
            info->EnumInfo = &BooleanEnumInfo;
        } else {
            // An enumeration or set property without its names could be neither stored nor read.
            if constexpr (std::is_enum_v<V> || class_tables_detail::IsSet<V>::value)
                Verify(enumInfo != nullptr);
            info->EnumInfo = enumInfo;
        }
        if constexpr (std::is_floating_point_v<V>)
            info->FloatType = sizeof(V) == sizeof(float) ? ftSingle : sizeof(V) == sizeof(double) ? ftDouble : ftExtended;
        if constexpr (class_tables_detail::KindOf<V>() == tkClass)
            info->PropClass = class_tables_detail::DeclaredClassOf<V>();
        if constexpr (class_tables_detail::KindOf<V>() == tkMethod)
            info->MethodSignature = &typeid(typename V::SignatureType);
        FProperties.push_back(std::move(info));
        return *FProperties.back();
    }

    std::vector<std::unique_ptr<TPropInfo>> FProperties;
    std::vector<TPublishedMethod> FMethods;
    std::vector<TMessageHandler> FMessages;
};

template <typename V>
TPropInfo& TPropInfo::Default(V value)
{
    HasDefault = true;
    if constexpr (class_tables_detail::IsSet<V>::value)
        DefaultValue = Int64(value.Mask());
    else
        DefaultValue = Int64(value);
    return *this;
}

// The tables a class declared itself (not its parent's); built on first request.
const TClassTables& ClassTablesOf(TClass cls);
