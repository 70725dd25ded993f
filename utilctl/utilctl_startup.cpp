#include "utilctl/utilctl_startup.h"

#include "utilctl/cell_text.h"
#include "utilctl/font_combo.h"
#include "utilctl/form_placement.h"
#include "utilctl/gif_animator.h"
#include "utilctl/rx_draw_grid.h"
#include "utilctl/utility_cursors.h"
#include "utilctl/window_hook.h"

void InitializeUtilityRoutines()
{
    CreateUtilityCursors();
    RegisterPlacementClasses();
    RegisterRxGridClasses();
    RegisterAnimatorClasses();
    RegisterSpinAndFontClasses();
}

void FinalizeUtilityRoutines()
{
    UnregisterSpinAndFontClasses();
    UnregisterAnimatorClasses();
    UnregisterRxGridClasses();
    UnregisterPlacementClasses();
    // The hook list keeps a utility window of its own; it goes before the window system does.
    FinalizeWindowHooks();
    FreeCellTextBitmap();
    DestroyUtilityCursors();
}
