#include "platform/forms/std_more_controls.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/std_up_down.h"

namespace
{
constexpr TClass kMoreStandardClasses[] = {
    ClassOf<TCustomUpDown>(),
    ClassOf<TUpDown>(),
};
}  // namespace

void RegisterMoreStandardClasses()
{
    for (TClass cls : kMoreStandardClasses)
        RegisterClass(cls);
}

void UnregisterMoreStandardClasses()
{
    for (TClass cls : kMoreStandardClasses)
        UnRegisterClass(cls);
}
