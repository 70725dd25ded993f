#pragma once

#include "platform/forms/control_types.h"

// The cursor editors may show while the mouse wheel scrolls them.
inline constexpr TCursor crcxEditMouseWheel = 4101;

// Start-up of the editor unit, after the container unit: the mouse-wheel cursor, the default
// editor style controller (also the containers' default) and the list of properties objects.
// Counted: the first start does it and the last matching stop undoes it, so the units built on
// it (text edit, button edit, combo box, specialised editors, the bar edit item) hold it too.
void InitializeEditorsUnit();
// Shut-down in reverse: the kind registry, the properties list, the default controller, the
// cursor.
void FinalizeEditorsUnit();
