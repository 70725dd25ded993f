#include "utilctl/utilctl_startup.h"

#include "utilctl/cell_text.h"
#include "utilctl/utility_cursors.h"

void InitializeUtilityRoutines()
{
    CreateUtilityCursors();
}

void FinalizeUtilityRoutines()
{
    FreeCellTextBitmap();
    DestroyUtilityCursors();
}
