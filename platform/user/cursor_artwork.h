#pragma once

#include "platform/user/cursors.h"

// The pictures of the system cursors and icons, drawn in code. Icons are drawn at any size from
// shapes laid out on a 32-pixel grid; cursors are 32x32 with their hot spot set.

// nullopt-like answer: an image with Width 0 when the id is not a system cursor or icon.
IconImage DrawSystemCursor(int id);
IconImage DrawSystemIcon(int id, int size);
IconImage DrawBuiltInCursor(BuiltInCursor kind);
