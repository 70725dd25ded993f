/*
 * Enters a fixed set of control classes in the class registry and takes the same set out again.
 */
#include "platform/forms/std_more_controls.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/std_image.h"
#include "platform/forms/std_radio_group.h"
#include "platform/forms/std_scroll_box.h"
#include "platform/forms/std_splitter.h"
#include "platform/forms/std_up_down.h"

namespace
{
// The single list behind both functions: a class added here is registered and unregistered alike,
// so the two cannot drift apart.
constexpr TClass kMoreStandardClasses[] = {
    ClassOf<TCustomUpDown>(),        ClassOf<TUpDown>(),      ClassOf<TCustomRadioGroup>(),
    ClassOf<TRadioGroup>(),          ClassOf<TGroupButton>(), ClassOf<TScrollingWinControl>(),
    ClassOf<TScrollBox>(),           ClassOf<TSplitter>(),    ClassOf<TImage>(),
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
