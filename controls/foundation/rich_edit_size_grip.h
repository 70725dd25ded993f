#pragma once

#include "platform/rtl/geometry.h"

class TWinControl;

// The square between the two painted scroll bars of the container an inner edit sits in, in the
// inner edit's window coordinates (its screen position minus the window's); empty unless the
// container shows both bars. A rich inner edit fills it, as its own size box would be.
TRect GetRichEditSizeGripRect(TWinControl* innerEdit);
