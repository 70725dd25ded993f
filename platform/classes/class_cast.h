#pragma once

#include "platform/rtl/object.h"

#include <type_traits>

// The object of class T (or a descendant) that object is, else nullptr: a downcast checked
// through the object model's class references, a walk up the parent chain comparing pointers.
// The C++ run-time cast compares type names at each step of its walk and costs many times more;
// code that tests types for every message or every list row uses this one instead. T must be
// declared with DECLARE_CLASS and derive from From without a virtual base, as the classes of the
// object model do.
template <typename T, typename From>
T* ClassCast(From* object) noexcept
{
    static_assert(std::is_base_of_v<TObject, From> && std::is_base_of_v<From, T>);
    // A class without the macro would answer with its ancestor's class reference.
    static_assert(std::is_same_v<decltype(&T::ClassType), TClass (T::*)() const noexcept>,
                  "T must be declared with DECLARE_CLASS");
    if (object == nullptr || !object->InheritsFrom(ClassOf<T>()))
        return nullptr;
    return static_cast<T*>(object);
}
