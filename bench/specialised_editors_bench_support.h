// The application the specialised-editor benchmarks run in: a headless 1024 x 768 screen with the
// graphics, forms, foundation and editor units started for the length of one body.
#pragma once

#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"

#include <functional>

// Brings the units up from the drawing layer to the specialised editors, calls body once, then
// finalizes them in exactly the reverse order, so each unit shuts down while those started before
// it are still running. The window system takes its headless backend before graphics, controls and
// forms start, so body works with real window handles but no display. A unit added here needs its
// finalizer at the mirrored place below.
inline void WithSpecialisedEditorsApplication(const std::function<void()>& body)
{
    InitializeGdi();
    HeadlessConfig config;
    config.ScreenWidth = 1024;
    config.ScreenHeight = 768;
    InitializeWindowSystem(CreateHeadlessBackend(config));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    InitializeContainerUnit();
    InitializeEditorsUnit();
    InitializeSpecialisedEditors();
    // Forms and editors made in body must be freed by the time it returns.
    body();
    FinalizeSpecialisedEditors();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}
