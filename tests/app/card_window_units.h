#pragma once

// The units the card window is made of, started on a window system already up and stopped in
// the reverse order: the platform's controls, menus and dialogs that a forms test does not start,
// then the program's own libraries as its start-up runs them. Shared by the card window's tests
// and its benchmark.

#include "app/app_resources.h"
#include "app/program_units.h"
#include "platform/forms/dialogs_startup.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_controls_startup.h"

inline void StartCardWindowUnits()
{
    InitializeStandardControls();
    InitializeMenus();
    RegisterDialogClasses();
    StartProgramLibraries();
    RegisterAppResources();
}

inline void StopCardWindowUnits()
{
    StopProgramLibraries();
    UnregisterDialogClasses();
    FinalizeStandardControls();
}
