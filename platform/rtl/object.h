#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>
#include <type_traits>

class TObject;
class TClassTables;
struct TMetaClass;

// A class reference: a pointer to the class's immutable metaclass record. Two references are the
// same class exactly when the pointers are equal.
using TClass = const TMetaClass*;

// The metaclass record. Each class known to the object model has one, constant-initialised (no
// work before main), created by the two class macros below.
struct TMetaClass
{
    const char* Name;
    TClass Parent;  // nullptr only for TObject
    // The virtual constructor: builds an instance of exactly this class. Components take their
    // owner, collection items their collection; other classes ignore it. nullptr for classes that
    // cannot be created (abstract ones).
    TObject* (*Factory)(TObject* owner);
    // Fills the class's own published properties, published methods and message handlers. Run
    // once, the first time the tables are asked for (see class_tables.h).
    void (*Describe)(TClassTables& tables);
};

// The tables of one class, described in its .cpp by an explicit specialisation written before
// IMPLEMENT_CLASS:
//     template <> void ClassDescription<TFoo>::Describe(TClassTables& t) { t.Property(...); }
// A class without one has empty tables and inherits its parent's.
template <typename T>
struct ClassDescription
{
    static void Describe(TClassTables&) {}
};

// Creates an instance of T for the virtual constructor. A class that is created through a class
// reference with an owner names the owner's type as TOwnerType (TComponent, TCollection).
template <typename T>
TObject* ObjectFactory(TObject* owner);

// The root of every class of the system: class references, class names and message dispatch.
class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static const TMetaClass StaticMetaClass;
    static TClass ClassInfo() noexcept { return &StaticMetaClass; }

    // The class of this instance. Classes without the class macro report their nearest declared
    // ancestor.
    virtual TClass ClassType() const noexcept { return &StaticMetaClass; }
    AnsiString ClassName() const;
    bool ClassNameIs(std::string_view name) const;  // case-insensitive, as class names compare
    TClass ClassParent() const;
    bool InheritsFrom(TClass ancestor) const;

    // Sends a message record (its first field is the message number, a Cardinal) to the handler
    // that the nearest class in the chain registered for it, else to DefaultHandler.
    virtual void Dispatch(void* message);
    virtual void DefaultHandler(void* message);
};

// Put first in the body of every class known to the object model; leaves access private.
#define DECLARE_CLASS(Self, Parent)                                                   \
public:                                                                               \
    using inherited = Parent;                                                         \
    static const TMetaClass StaticMetaClass;                                          \
    static TClass ClassInfo() noexcept { return &Self::StaticMetaClass; }             \
    TClass ClassType() const noexcept override { return &Self::StaticMetaClass; }     \
                                                                                      \
private:                                                                              \
    friend struct ClassDescription<Self>;

// Put once in the class's .cpp, after its ClassDescription specialisation if it has one.
#define IMPLEMENT_CLASS(Self)                                                                   \
    constinit const TMetaClass Self::StaticMetaClass{#Self, &Self::inherited::StaticMetaClass, \
                                                     &ObjectFactory<Self>, &ClassDescription<Self>::Describe};

// The class reference of a type: ClassOf<TButton>().
template <typename T>
constexpr TClass ClassOf() noexcept
{
    return &T::StaticMetaClass;
}

AnsiString ClassNameOf(TClass cls);
bool InheritsFrom(TClass cls, TClass ancestor);

// Creates an instance through a class reference (the virtual constructor). Raises EAbstractError
// for a class that cannot be created.
TObject* CreateObject(TClass cls, TObject* owner = nullptr);

// The one stateless instance of a class, for class-level virtual functions (a painter class is
// used only through its class). Created on first request and kept until FinalizeObjectModel.
TObject* ClassInstance(TClass cls);
template <typename T>
T* ClassInstanceAs(TClass cls)
{
    return dynamic_cast<T*>(ClassInstance(cls));
}

// Frees the class instances and cached tables; for the end of the program and of tests.
void FinalizeObjectModel();

[[noreturn]] void RaiseInvalidOwner(TClass cls);

template <typename T>
TObject* ObjectFactory(TObject* owner)
{
    if constexpr (std::is_abstract_v<T>) {
        (void)owner;
        return nullptr;
    } else if constexpr (requires { typename T::TOwnerType; }) {
        using Owner = typename T::TOwnerType;
        if constexpr (std::is_constructible_v<T, Owner*>) {
            Owner* typedOwner = dynamic_cast<Owner*>(owner);
            if (owner != nullptr && typedOwner == nullptr)
                RaiseInvalidOwner(ClassOf<T>());
            return new T(typedOwner);
        } else {
            return nullptr;
        }
    } else if constexpr (std::is_default_constructible_v<T>) {
        (void)owner;
        return new T();
    } else {
        (void)owner;
        return nullptr;
    }
}
