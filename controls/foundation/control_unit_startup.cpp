/*
 * Runs the unit's set-up and tear-down in fixed order: mouse tracking starts after the cursors
 * exist and stops first, and the cursors go last.
 */
#include "controls/foundation/control_unit_startup.h"

#include "controls/foundation/control_cursors.h"
#include "controls/foundation/cx_timer.h"
#include "controls/foundation/message_window.h"
#include "controls/foundation/mouse_tracking.h"
#include "controls/foundation/settings_controller.h"

void InitializeControlUnit()
{
    CreateControlCursors();
    InitializeMouseTracking();
}

void FinalizeControlUnit()
{
    FinalizeMouseTracking();
    FreeSettingsController();
    FreeTimerWindow();
    FreeMessageWindow();
    DestroyControlCursors();
}
