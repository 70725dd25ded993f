#include "controls/foundation/drawing_startup.h"

#include "controls/foundation/bitmap32.h"
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/visual_styles.h"

void InitializeFoundationDrawing()
{
    InitializeVisualStyles();
    BindAlphaBlend();
    RegisterGeometryClasses();
    InitializeSolidBrushCache();
    InitializePainters();
}

void FinalizeFoundationDrawing()
{
    FinalizePainters();
    FreeScreenCanvas();
    FinalizeSolidBrushCache();
    UnregisterGeometryClasses();
    FinalizeVisualStyles();
}
