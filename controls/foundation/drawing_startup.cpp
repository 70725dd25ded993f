#include "controls/foundation/drawing_startup.h"

#include "controls/foundation/brush_cache.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/visual_styles.h"

void InitializeFoundationDrawing()
{
    InitializeVisualStyles();
    RegisterGeometryClasses();
    InitializeSolidBrushCache();
}

void FinalizeFoundationDrawing()
{
    FreeScreenCanvas();
    FinalizeSolidBrushCache();
    UnregisterGeometryClasses();
    FinalizeVisualStyles();
}
