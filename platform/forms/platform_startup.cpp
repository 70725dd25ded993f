#include "platform/forms/platform_startup.h"

#include "platform/classes/classes_startup.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/dialogs_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/grids.h"
#include "platform/forms/printer.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system_info.h"

void InitializePlatform(std::unique_ptr<DisplayBackend> backend)
{
    InitializeRuntime();
    // The class library needs no start-up call: each layer registers its own classes below.
    InitializeGdi();
    if (!InitializeWindowSystem(std::move(backend))) {
        FinalizeGdi();
        throw Exception("The window system could not be started");
    }
    InitializeGraphics();
    InitializeControls();
    InitializeStandardControls();
    InitializeForms();
    InitializeMenus();
    InitializeGrids();
    RegisterDialogClasses();
}

void FinalizePlatform()
{
    UnregisterDialogClasses();
    // The printer holds a PDF device context, which must go before the drawing layer does.
    FreePrinter();
    FinalizeGrids();
    // The menus keep nothing of their own beyond their registered classes, which the class
    // library's shut-down empties.
    FinalizeForms();
    FinalizeStandardControls();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
    FinalizeClassesLibrary();
}
