#pragma once

#include "platform/rtl/windows_types.h"

class TWinControl;

// Sent to a control with scroll bars when the non-client metrics may have changed.
inline constexpr UINT DXM_SYSTEMMETRICS = 0x8131;

// Relays changes of the non-client metrics (scroll-bar sizes) to the controls that created
// scroll bars. Its hidden window exists while controls are registered; the shared instance is
// made on first use and freed by the base-control unit's finalisation.
void AddSettingsControl(TWinControl* control);
void RemoveSettingsControl(TWinControl* control);
void FreeSettingsController();
