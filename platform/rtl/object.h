#pragma once

// The root of every class of the system. The object model (class references, class names,
// message dispatch) is added to it by the platform's class library work; lists and string lists
// of the runtime only need a polymorphic root they can own and delete.
class TObject
{
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};
