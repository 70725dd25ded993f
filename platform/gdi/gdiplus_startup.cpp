/*
 * Starts and stops the GDI+ layer, hands out its plain memory blocks, and publishes the flat GDI+
 * functions by name. Start-up only checks its input and issues a token from a counter private to
 * this code; brushes, pens, graphics and images live in the tables of gdiplus_detail and are not
 * tied to it. Shutdown therefore leaves them alone, and ClearGdiplusObjects is the separate step
 * that empties the tables.
 */
#include "platform/gdi/gdiplus.h"

#include "platform/gdi/gdiplus_objects.h"
#include "platform/rtl/libraries.h"

#include <cstdlib>

namespace {

// Start-ups not yet shut down; tokens are never reused.
std::uintptr_t gNextToken = 0;

} // namespace

// Checks its arguments before writing anything, so a failed start leaves both token and output as
// they were. The counter only rises: the first start gets 1 and a second gets 2, whether or not
// the first has been shut down.
GpStatus GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    // No background thread exists to hook, so the output's hooks stay empty.
    if (output)
        *output = GdiplusStartupOutput{};
    *token = ++gNextToken;
    return Ok;
}

// The token is ignored, so a shutdown with an unknown or repeated token does nothing, and handles
// made before it still resolve afterwards.
void GdiplusShutdown(std::uintptr_t /*token*/)
{
    // Objects live until their owners free them or the drawing layer shuts down: the callers free
    // their images after shutting down at unit finalisation, and that must not touch freed memory.
}

void* GdipAlloc(std::size_t size)
{
    // malloc(0) may return null, which a caller would take for exhausted memory; asking for one
    // byte makes null mean failure alone.
    return std::malloc(size ? size : 1);
}

// Takes blocks from GdipAlloc, since both sides must use the same C heap; null is accepted because
// std::free ignores it. Object handles must not come here: they are table ids cast to pointers,
// not heap addresses.
void GdipFree(void* pointer)
{
    std::free(pointer);
}

// Drops the objects the tables still hold, the step GdiplusShutdown leaves out. ObjectTable::Clear
// keeps its id counter, so a handle kept from before such a clear finds nothing instead of a newer
// object.
void ClearGdiplusObjects()
{
    gdiplus_detail::ClearTables();
}

// Counts table objects, so blocks from GdipAlloc are not in the number, and a shutdown does not
// lower it.
int GdiplusObjectCount()
{
    return gdiplus_detail::TableObjectCount();
}

// Pairs each GDI+ name with the function that serves it. The compiler cannot check the string
// against the function, so a misspelt name still builds. ClearGdiplusObjects and
// GdiplusObjectCount are not published, being no part of the GDI+ interface.
void RegisterGdiplusLibraryEntries()
{
    constexpr std::string_view lib = "gdiplus";
    RegisterLibraryEntry(lib, "GdipAlloc", GdipAlloc);
    RegisterLibraryEntry(lib, "GdipFree", GdipFree);
    RegisterLibraryEntry(lib, "GdiplusStartup", GdiplusStartup);
    RegisterLibraryEntry(lib, "GdiplusShutdown", GdiplusShutdown);

    // Solid, gradient and hatch brushes share BrushData and one table, so one clone and one delete
    // entry serve the three kinds.
    RegisterLibraryEntry(lib, "GdipCloneBrush", GdipCloneBrush);
    RegisterLibraryEntry(lib, "GdipDeleteBrush", GdipDeleteBrush);
    RegisterLibraryEntry(lib, "GdipGetBrushType", GdipGetBrushType);
    RegisterLibraryEntry(lib, "GdipCreateSolidFill", GdipCreateSolidFill);
    RegisterLibraryEntry(lib, "GdipSetSolidFillColor", GdipSetSolidFillColor);
    RegisterLibraryEntry(lib, "GdipGetSolidFillColor", GdipGetSolidFillColor);
    RegisterLibraryEntry(lib, "GdipCreateLineBrushFromRectI", GdipCreateLineBrushFromRectI);
    RegisterLibraryEntry(lib, "GdipGetLineRectI", GdipGetLineRectI);
    RegisterLibraryEntry(lib, "GdipSetLineColors", GdipSetLineColors);
    RegisterLibraryEntry(lib, "GdipGetLineColors", GdipGetLineColors);
    RegisterLibraryEntry(lib, "GdipSetLineWrapMode", GdipSetLineWrapMode);
    RegisterLibraryEntry(lib, "GdipGetLineWrapMode", GdipGetLineWrapMode);
    RegisterLibraryEntry(lib, "GdipCreateHatchBrush", GdipCreateHatchBrush);
    RegisterLibraryEntry(lib, "GdipGetHatchStyle", GdipGetHatchStyle);
    RegisterLibraryEntry(lib, "GdipGetHatchForegroundColor", GdipGetHatchForegroundColor);
    RegisterLibraryEntry(lib, "GdipGetHatchBackgroundColor", GdipGetHatchBackgroundColor);

    // PenData holds its fill as a BrushData value, not a brush handle, so a pen does not need the
    // brush it was made from to stay alive.
    RegisterLibraryEntry(lib, "GdipCreatePen1", GdipCreatePen1);
    RegisterLibraryEntry(lib, "GdipCreatePen2", GdipCreatePen2);
    RegisterLibraryEntry(lib, "GdipClonePen", GdipClonePen);
    RegisterLibraryEntry(lib, "GdipDeletePen", GdipDeletePen);
    RegisterLibraryEntry(lib, "GdipGetPenFillType", GdipGetPenFillType);
    RegisterLibraryEntry(lib, "GdipSetPenBrushFill", GdipSetPenBrushFill);
    RegisterLibraryEntry(lib, "GdipGetPenBrushFill", GdipGetPenBrushFill);
    RegisterLibraryEntry(lib, "GdipSetPenColor", GdipSetPenColor);
    RegisterLibraryEntry(lib, "GdipGetPenColor", GdipGetPenColor);
    RegisterLibraryEntry(lib, "GdipSetPenMode", GdipSetPenMode);
    RegisterLibraryEntry(lib, "GdipGetPenMode", GdipGetPenMode);
    RegisterLibraryEntry(lib, "GdipSetPenWidth", GdipSetPenWidth);
    RegisterLibraryEntry(lib, "GdipGetPenWidth", GdipGetPenWidth);

    RegisterLibraryEntry(lib, "GdipCreateFromHDC", GdipCreateFromHDC);
    RegisterLibraryEntry(lib, "GdipDeleteGraphics", GdipDeleteGraphics);
    // On an image graphics the lent DC, its bitmap and the bitmap it displaced are kept in
    // GraphicsData, which has room for one loan at a time; each GdipGetDC needs its GdipReleaseDC.
    RegisterLibraryEntry(lib, "GdipGetDC", GdipGetDC);
    RegisterLibraryEntry(lib, "GdipReleaseDC", GdipReleaseDC);
    RegisterLibraryEntry(lib, "GdipGraphicsClear", GdipGraphicsClear);
    RegisterLibraryEntry(lib, "GdipDrawLineI", GdipDrawLineI);
    RegisterLibraryEntry(lib, "GdipFillRectangleI", GdipFillRectangleI);
    RegisterLibraryEntry(lib, "GdipFillRectangle", GdipFillRectangle);
    RegisterLibraryEntry(lib, "GdipDrawArcI", GdipDrawArcI);
    RegisterLibraryEntry(lib, "GdipDrawBezierI", GdipDrawBezierI);
    RegisterLibraryEntry(lib, "GdipDrawRectangleI", GdipDrawRectangleI);
    RegisterLibraryEntry(lib, "GdipDrawEllipseI", GdipDrawEllipseI);
    RegisterLibraryEntry(lib, "GdipDrawPieI", GdipDrawPieI);
    RegisterLibraryEntry(lib, "GdipDrawPolygonI", GdipDrawPolygonI);
    RegisterLibraryEntry(lib, "GdipDrawCurve2I", GdipDrawCurve2I);
    RegisterLibraryEntry(lib, "GdipDrawClosedCurve2I", GdipDrawClosedCurve2I);
    RegisterLibraryEntry(lib, "GdipFillPolygonI", GdipFillPolygonI);
    RegisterLibraryEntry(lib, "GdipFillEllipseI", GdipFillEllipseI);
    RegisterLibraryEntry(lib, "GdipFillPieI", GdipFillPieI);
    RegisterLibraryEntry(lib, "GdipFillClosedCurveI", GdipFillClosedCurveI);

    RegisterLibraryEntry(lib, "GdipLoadImageFromStream", GdipLoadImageFromStream);
    RegisterLibraryEntry(lib, "GdipCreateBitmapFromFile", GdipCreateBitmapFromFile);
    RegisterLibraryEntry(lib, "GdipCreateBitmapFromStream", GdipCreateBitmapFromStream);
    RegisterLibraryEntry(lib, "GdipCreateBitmapFromStreamICM", GdipCreateBitmapFromStreamICM);
    RegisterLibraryEntry(lib, "GdipCreateHBITMAPFromBitmap", GdipCreateHBITMAPFromBitmap);
    RegisterLibraryEntry(lib, "GdipLoadImageFromFile", GdipLoadImageFromFile);
    RegisterLibraryEntry(lib, "GdipGetImageDimension", GdipGetImageDimension);
    RegisterLibraryEntry(lib, "GdipDrawImageRectI", GdipDrawImageRectI);
    RegisterLibraryEntry(lib, "GdipDisposeImage", GdipDisposeImage);
    RegisterLibraryEntry(lib, "GdipGetImageEncodersSize", GdipGetImageEncodersSize);
    RegisterLibraryEntry(lib, "GdipGetImageEncoders", GdipGetImageEncoders);
    RegisterLibraryEntry(lib, "GdipSaveImageToStream", GdipSaveImageToStream);
    RegisterLibraryEntry(lib, "GdipCreateBitmapFromHBITMAP", GdipCreateBitmapFromHBITMAP);
    RegisterLibraryEntry(lib, "GdipGetEncoderParameterListSize", GdipGetEncoderParameterListSize);
    RegisterLibraryEntry(lib, "GdipGetEncoderParameterList", GdipGetEncoderParameterList);
    RegisterLibraryEntry(lib, "GdipCreateBitmapFromGdiDib", GdipCreateBitmapFromGdiDib);
    RegisterLibraryEntry(lib, "GdipCreateBitmapFromScan0", GdipCreateBitmapFromScan0);
    RegisterLibraryEntry(lib, "GdipBitmapLockBits", GdipBitmapLockBits);
    RegisterLibraryEntry(lib, "GdipBitmapUnlockBits", GdipBitmapUnlockBits);
    RegisterLibraryEntry(lib, "GdipDrawImageRectRectI", GdipDrawImageRectRectI);
    RegisterLibraryEntry(lib, "GdipDrawImageRectRect", GdipDrawImageRectRect);
    RegisterLibraryEntry(lib, "GdipDrawImagePointRect", GdipDrawImagePointRect);
    RegisterLibraryEntry(lib, "GdipCloneImage", GdipCloneImage);
    RegisterLibraryEntry(lib, "GdipSetInterpolationMode", GdipSetInterpolationMode);
    RegisterLibraryEntry(lib, "GdipGetInterpolationMode", GdipGetInterpolationMode);
    RegisterLibraryEntry(lib, "GdipCreateCachedBitmap", GdipCreateCachedBitmap);
    // Cached bitmaps hold ImageData as images do, but sit in their own table. Tables number their
    // objects independently from the same start, the first id being 0x10001, so a handle has
    // meaning only together with its kind and must be deleted through that kind's function.
    RegisterLibraryEntry(lib, "GdipDeleteCachedBitmap", GdipDeleteCachedBitmap);
    RegisterLibraryEntry(lib, "GdipDrawCachedBitmap", GdipDrawCachedBitmap);
    RegisterLibraryEntry(lib, "GdipCreateBitmapFromGraphics", GdipCreateBitmapFromGraphics);
    RegisterLibraryEntry(lib, "GdipGetImageGraphicsContext", GdipGetImageGraphicsContext);
    RegisterLibraryEntry(lib, "GdipGetImageWidth", GdipGetImageWidth);
    RegisterLibraryEntry(lib, "GdipGetImageHeight", GdipGetImageHeight);
    RegisterLibraryEntry(lib, "GdipSetCompositingMode", GdipSetCompositingMode);
    RegisterLibraryEntry(lib, "GdipGetCompositingMode", GdipGetCompositingMode);
    RegisterLibraryEntry(lib, "GdipSetCompositingQuality", GdipSetCompositingQuality);
    RegisterLibraryEntry(lib, "GdipGetCompositingQuality", GdipGetCompositingQuality);
    RegisterLibraryEntry(lib, "GdipSetSmoothingMode", GdipSetSmoothingMode);
    RegisterLibraryEntry(lib, "GdipGetSmoothingMode", GdipGetSmoothingMode);
    RegisterLibraryEntry(lib, "GdipCloneBitmapAreaI", GdipCloneBitmapAreaI);
}
