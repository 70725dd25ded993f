#pragma once

#include "controls/editors/button_edit.h"
#include "controls/editors/combo_box.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"

// The units an editor-hosting bar item needs beneath it, from the drawing layer up, in the order
// the program starts them; stopping runs them down in reverse. The item itself starts with the
// extra items.
inline void StartEditorItemUnits()
{
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeContainerUnit();
    InitializeEditorsUnit();
    InitializeTextEditUnit();
    InitializeButtonEditUnit();
    InitializeComboBoxUnit();
    InitializeSpecialisedEditors();
}

inline void StopEditorItemUnits()
{
    FinalizeSpecialisedEditors();
    FinalizeComboBoxUnit();
    FinalizeButtonEditUnit();
    FinalizeTextEditUnit();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
}
