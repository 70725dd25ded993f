/*
 * Tears down the library's shared state; the property indexes go before the object model whose
 * tables they were made from.
 */
#include "platform/classes/classes_startup.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/resources.h"
#include "platform/classes/settings_store.h"
#include "platform/rtl/object.h"

void FinalizeClassesLibrary()
{
    UseSettingsStore(nullptr);
    ClearResources();
    ClearClassRegistry();
    ForgetPropertyIndexes();
    FinalizeObjectModel();
}
