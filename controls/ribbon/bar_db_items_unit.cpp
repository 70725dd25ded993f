/*
 * Start-up and shut-down walk the same list of class pairs, so what the first start registers is
 * what the last stop takes out again.
 */
#include "controls/ribbon/bar_db_items_unit.h"

#include "controls/bars/bar_item_registry.h"
#include "controls/ribbon/bar_lookup_combo.h"

namespace
{
int gStartCount = 0;
} // namespace

std::vector<std::pair<TClass, TClass>> BarDBItemRegistrations()
{
    return {{ClassOf<TdxBarLookupCombo>(), ClassOf<TdxBarLookupComboControl>()}};
}

void InitializeBarDBItemsUnit()
{
    if (gStartCount++ > 0)
        return;
    for (const auto& [item, control] : BarDBItemRegistrations())
        RegisterBarItemClass(item, control, true);
}

void FinalizeBarDBItemsUnit()
{
    // A stop without a matching start returns here, which keeps the count from going below zero.
    if (gStartCount == 0 || --gStartCount > 0)
        return;
    for (const auto& [item, control] : BarDBItemRegistrations())
        UnregisterBarItemClass(item);
}
