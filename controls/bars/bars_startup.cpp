#include "controls/bars/bars_startup.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "platform/classes/class_registry.h"

namespace
{
TClass BarClasses[] = {nullptr};

std::vector<TClass> ClassesToRegister()
{
    return {ClassOf<TdxBarManager>(),     ClassOf<TdxBar>(),           ClassOf<TdxBarGroup>(),
            ClassOf<TdxBarItem>(),        ClassOf<TdxBarLabel>(),      ClassOf<TdxBarSeparator>(),
            ClassOf<TdxBarButton>(),      ClassOf<TdxBarLargeButton>(), ClassOf<TdxBarStatic>(),
            ClassOf<TdxBarWindowItem>(),  ClassOf<TdxCustomBarEdit>(), ClassOf<TdxBarEdit>(),
            ClassOf<TCustomdxBarCombo>(), ClassOf<TdxBarCustomCombo>(), ClassOf<TdxBarCombo>()};
}
} // namespace

void InitializeBarsUnit()
{
    (void)BarClasses;
    for (TClass cls : ClassesToRegister())
        if (GetClass(cls->Name) == nullptr)
            RegisterClass(cls);
}

void FinalizeBarsUnit()
{
    for (TClass cls : ClassesToRegister())
        if (GetClass(cls->Name) == cls)
            UnRegisterClass(cls);
}
