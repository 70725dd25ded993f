#pragma once

#include "controls/editors/button_edit.h"
#include "controls/editors/combo_box.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/ribbon/bar_edit_item.h"

// The units an editor-hosting bar item needs, from the drawing layer up to the item itself, in
// the order the program starts them; stopping runs them down in reverse.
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
    InitializeBarEditItemUnit();
}

inline void StopEditorItemUnits()
{
    FinalizeBarEditItemUnit();
    FinalizeSpecialisedEditors();
    FinalizeComboBoxUnit();
    FinalizeButtonEditUnit();
    FinalizeTextEditUnit();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
}
