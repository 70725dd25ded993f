#pragma once

#include "platform/classes/interfaces.h"

// The interface I of an object that may implement several interfaces, and so hold more than one
// IInterface base (where a cast to IInterface finds none): a direct cast when the class derives
// from I, else the object's own query; nothing when it has neither.
template <typename I>
InterfacePtr<I> InterfaceOf(TObject* object)
{
    if (auto* direct = dynamic_cast<I*>(object))
        return InterfacePtr<I>(direct);
    return Supports<I>(dynamic_cast<IInterface*>(object));
}
