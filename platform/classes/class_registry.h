#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"

#include <initializer_list>
#include <string_view>
#include <vector>

// The registry of classes that can be created by name (form descriptions, pictures, painters,
// add-ins). It is filled by each library's explicit start-up function, never by static
// constructors. Names compare case-insensitively.

// Registers a class. Registering the same class again does nothing; a different class under a
// name already taken raises EFilerError "A class named %s already exists".
void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
void UnRegisterClasses(std::initializer_list<TClass> classes);

// The registered class of that name: GetClass answers nullptr, FindClass raises EClassNotFound
// "Class %s not found".
TClass GetClass(std::string_view className);
TClass FindClass(std::string_view className);

// The registered classes, in the order they were registered.
std::vector<TClass> RegisteredClasses();

// Empties the registry (end of program, tests).
void ClearClassRegistry();
