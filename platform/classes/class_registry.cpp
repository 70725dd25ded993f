#include "platform/classes/class_registry.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/identifiers.h"

#include <memory>
#include <vector>

namespace
{
// Created by the first registration; a handful of dozen classes, so a vector searched in order.
constinit std::unique_ptr<std::vector<TClass>> gClasses;

std::vector<TClass>& Classes()
{
    if (!gClasses)
        gClasses = std::make_unique<std::vector<TClass>>();
    return *gClasses;
}
}  // namespace

void RegisterClass(TClass cls)
{
    TClass existing = GetClass(cls->Name);
    if (existing == cls)
        return;
    if (existing != nullptr)
        throw EFilerError(FormatMessage(SDuplicateClass, {cls->Name}));
    Classes().push_back(cls);
}

void RegisterClasses(std::initializer_list<TClass> classes)
{
    for (TClass cls : classes)
        RegisterClass(cls);
}

void UnRegisterClass(TClass cls)
{
    std::vector<TClass>& list = Classes();
    std::erase(list, cls);
}

void UnRegisterClasses(std::initializer_list<TClass> classes)
{
    for (TClass cls : classes)
        UnRegisterClass(cls);
}

TClass GetClass(std::string_view className)
{
    if (!gClasses)
        return nullptr;
    for (TClass cls : *gClasses)
        if (SameIdentifier(cls->Name, className))
            return cls;
    return nullptr;
}

TClass FindClass(std::string_view className)
{
    TClass cls = GetClass(className);
    if (cls == nullptr)
        throw EClassNotFound(FormatMessage(SClassNotFound, {className}));
    return cls;
}

std::vector<TClass> RegisteredClasses()
{
    return gClasses ? *gClasses : std::vector<TClass>();
}

void ClearClassRegistry()
{
    gClasses.reset();
}
