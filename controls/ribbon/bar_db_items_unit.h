#pragma once

#include "platform/rtl/object.h"

#include <utility>
#include <vector>

// The data-aware extra items' start-up: registers the lookup combo with its control class in the
// item-class registry (offered to users who add commands). Counted: the last finalisation undoes
// the first initialisation.
void InitializeBarDBItemsUnit();
void FinalizeBarDBItemsUnit();

// The registrations in their order: item class and control class.
std::vector<std::pair<TClass, TClass>> BarDBItemRegistrations();
