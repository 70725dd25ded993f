/*
 * Brings up the shared services of the drawing layer in a fixed order and releases them in
 * reverse.
 */
#include "controls/foundation/drawing_startup.h"

#include "controls/foundation/bitmap32.h"
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/draw_image.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/visual_styles.h"

void InitializeFoundationDrawing()
{
    InitializeVisualStyles();
    BindAlphaBlend();
    RegisterGeometryClasses();
    InitializeSolidBrushCache();
    KeepGlyphBitmap(true);
    InitializePainters();
}

void FinalizeFoundationDrawing()
{
    // GDI+ is loaded on first need, not here, but shut down with the rest.
    FinalizeGdiPlus();
    // The painters started last, so they go before the glyph bitmap, brush cache and visual styles
    // that were there before them. BindAlphaBlend has no counterpart here.
    FinalizePainters();
    FreeScreenCanvas();
    KeepGlyphBitmap(false);
    FinalizeSolidBrushCache();
    UnregisterGeometryClasses();
    FinalizeVisualStyles();
}
