#pragma once

#include "platform/rtl/class_tables.h"

// When a control's Font and Color are written into its form description. A control that takes its
// parent's font or colour holds the parent's values, which are not its own: written out, they would
// read back as its own and cut it loose from the parent.
TPropInfo& StoredUnlessParentFont(TPropInfo& font);
TPropInfo& StoredUnlessParentColor(TPropInfo& color);
