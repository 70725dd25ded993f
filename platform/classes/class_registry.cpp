#include "platform/classes/class_registry.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/identifiers.h"
#include "platform/classes/name_index.h"

#include <memory>
#include <vector>

namespace
{
// The registered classes in registration order, with their names hashed: hundreds of classes
// register (every control and bar item kind), and a form's description names a class for each of
// its components, so walking the list per component cost a read more than the components' own
// properties.
struct ClassList
{
    std::vector<TClass> List;
    NameIndex Names;
};

// Created by the first registration.
constinit std::unique_ptr<ClassList> gClasses;

ClassList& Classes()
{
    if (!gClasses)
        gClasses = std::make_unique<ClassList>();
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
    ClassList& classes = Classes();
    classes.List.push_back(cls);
    classes.Names.Append(NameIndex::HashOf(cls->Name));
}

void RegisterClasses(std::initializer_list<TClass> classes)
{
    for (TClass cls : classes)
        RegisterClass(cls);
}

void UnRegisterClass(TClass cls)
{
    ClassList& classes = Classes();
    for (std::size_t i = classes.List.size(); i-- > 0;)
        if (classes.List[i] == cls) {
            classes.List.erase(classes.List.begin() + std::ptrdiff_t(i));
            classes.Names.Erase(i);
        }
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
    // The first registered of the name, as a walk in order finds it.
    const std::vector<TClass>& list = gClasses->List;
    const std::size_t found = gClasses->Names.Find(
        NameIndex::HashOf(className), [&](std::size_t at) { return SameIdentifier(list[at]->Name, className); });
    return found == NameIndex::npos ? nullptr : list[found];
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
    return gClasses ? gClasses->List : std::vector<TClass>();
}

void ClearClassRegistry()
{
    gClasses.reset();
}
