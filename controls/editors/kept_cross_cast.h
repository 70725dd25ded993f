#pragma once

#include <typeinfo>

// A run-time cross-cast (to an interface the object may implement) kept for the object and the
// dynamic type it was made for. The cast walks the class hierarchy comparing type names and costs
// thousands of instructions; code asking it several times a key or a drop asks this instead. The
// object's dynamic type is part of the key, so an object still being constructed or already
// partly destroyed gets the answer the cast gives at that moment.
template <typename To>
class TcxKeptCrossCast
{
public:
    template <typename From>
    To* operator()(From* object) const
    {
        const std::type_info* type = object != nullptr ? &typeid(*object) : nullptr;
        if (object != FObject || type != FType) {
            FResult = dynamic_cast<To*>(object);
            FObject = object;
            FType = type;
        }
        return FResult;
    }

private:
    mutable const void* FObject = nullptr;
    mutable const std::type_info* FType = nullptr;
    mutable To* FResult = nullptr;
};
