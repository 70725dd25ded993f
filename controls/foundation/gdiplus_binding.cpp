/*
 * Loads GDI+ when it is first asked for and shares one table of its functions. GdiPlusAvailable
 * does the loading, the look-ups and the start-up, and remembers the outcome either way. Callers
 * must get true from it before they call through GdiPlus(), which only hands out the table.
 * FinalizeGdiPlus shuts the library down and clears the record, after which the next question
 * starts a fresh attempt.
 */
#include "controls/foundation/gdiplus_binding.h"

#include "controls/foundation/late_binding.h"

namespace {
// How far loading got: not tried, running, or failed (and not to be tried again until finalised).
enum class GdiPlusState
{
    NotLoaded,
    // The library is loaded, the table is complete and Token belongs to a successful start.
    Available,
    // The library has been released again and the other fields are back at their defaults.
    Failed,
};

// All that loading acquires sits in one record, so assigning a fresh GdiPlusBinding clears handle,
// token and table together.
struct GdiPlusBinding
{
    GdiPlusState State = GdiPlusState::NotLoaded;
    HMODULE Library = nullptr;
    // Written by GdiplusStartup; GdiplusShutdown needs the same value back.
    std::uintptr_t Token = 0;
    TdxGdiPlusEntries Entries;
};

GdiPlusBinding& Binding()
{
    // Created on the first call, so it is ready however early that comes, and everything below
    // works on this one object.
    static GdiPlusBinding binding;
    return binding;
}

// Binds in order and stops at the first missing entry, whose successors are not looked up.
bool BindEntries(HMODULE library, TdxGdiPlusEntries& e)
{
    // One missing name fails the whole binding, so an entry added here becomes a condition for
    // using GDI+ at all. Each name must stand beside the field of the same function. After a
    // failure the entries before the gap are filled in, and GdiPlusAvailable clears them.
    return
        BindEntry(library, "GdipAlloc", e.GdipAlloc) &&
        BindEntry(library, "GdipFree", e.GdipFree) &&
        BindEntry(library, "GdiplusStartup", e.GdiplusStartup) &&
        BindEntry(library, "GdiplusShutdown", e.GdiplusShutdown) &&
        BindEntry(library, "GdipCloneBrush", e.GdipCloneBrush) &&
        BindEntry(library, "GdipDeleteBrush", e.GdipDeleteBrush) &&
        BindEntry(library, "GdipGetBrushType", e.GdipGetBrushType) &&
        BindEntry(library, "GdipCreateSolidFill", e.GdipCreateSolidFill) &&
        BindEntry(library, "GdipSetSolidFillColor", e.GdipSetSolidFillColor) &&
        BindEntry(library, "GdipGetSolidFillColor", e.GdipGetSolidFillColor) &&
        BindEntry(library, "GdipCreateLineBrushFromRectI", e.GdipCreateLineBrushFromRectI) &&
        BindEntry(library, "GdipGetLineRectI", e.GdipGetLineRectI) &&
        BindEntry(library, "GdipSetLineColors", e.GdipSetLineColors) &&
        BindEntry(library, "GdipGetLineColors", e.GdipGetLineColors) &&
        BindEntry(library, "GdipSetLineWrapMode", e.GdipSetLineWrapMode) &&
        BindEntry(library, "GdipGetLineWrapMode", e.GdipGetLineWrapMode) &&
        BindEntry(library, "GdipCreateHatchBrush", e.GdipCreateHatchBrush) &&
        BindEntry(library, "GdipGetHatchStyle", e.GdipGetHatchStyle) &&
        BindEntry(library, "GdipGetHatchForegroundColor", e.GdipGetHatchForegroundColor) &&
        BindEntry(library, "GdipGetHatchBackgroundColor", e.GdipGetHatchBackgroundColor) &&
        BindEntry(library, "GdipCreatePen1", e.GdipCreatePen1) &&
        BindEntry(library, "GdipCreatePen2", e.GdipCreatePen2) &&
        BindEntry(library, "GdipClonePen", e.GdipClonePen) &&
        BindEntry(library, "GdipDeletePen", e.GdipDeletePen) &&
        BindEntry(library, "GdipGetPenFillType", e.GdipGetPenFillType) &&
        BindEntry(library, "GdipSetPenBrushFill", e.GdipSetPenBrushFill) &&
        BindEntry(library, "GdipGetPenBrushFill", e.GdipGetPenBrushFill) &&
        BindEntry(library, "GdipSetPenColor", e.GdipSetPenColor) &&
        BindEntry(library, "GdipGetPenColor", e.GdipGetPenColor) &&
        BindEntry(library, "GdipSetPenMode", e.GdipSetPenMode) &&
        BindEntry(library, "GdipGetPenMode", e.GdipGetPenMode) &&
        BindEntry(library, "GdipSetPenWidth", e.GdipSetPenWidth) &&
        BindEntry(library, "GdipGetPenWidth", e.GdipGetPenWidth) &&
        BindEntry(library, "GdipCreateFromHDC", e.GdipCreateFromHDC) &&
        BindEntry(library, "GdipDeleteGraphics", e.GdipDeleteGraphics) &&
        BindEntry(library, "GdipGetDC", e.GdipGetDC) &&
        BindEntry(library, "GdipReleaseDC", e.GdipReleaseDC) &&
        BindEntry(library, "GdipGraphicsClear", e.GdipGraphicsClear) &&
        BindEntry(library, "GdipDrawLineI", e.GdipDrawLineI) &&
        BindEntry(library, "GdipFillRectangleI", e.GdipFillRectangleI) &&
        BindEntry(library, "GdipDrawArcI", e.GdipDrawArcI) &&
        BindEntry(library, "GdipDrawBezierI", e.GdipDrawBezierI) &&
        BindEntry(library, "GdipDrawRectangleI", e.GdipDrawRectangleI) &&
        BindEntry(library, "GdipDrawEllipseI", e.GdipDrawEllipseI) &&
        BindEntry(library, "GdipDrawPieI", e.GdipDrawPieI) &&
        BindEntry(library, "GdipDrawPolygonI", e.GdipDrawPolygonI) &&
        BindEntry(library, "GdipDrawCurve2I", e.GdipDrawCurve2I) &&
        BindEntry(library, "GdipDrawClosedCurve2I", e.GdipDrawClosedCurve2I) &&
        BindEntry(library, "GdipFillPolygonI", e.GdipFillPolygonI) &&
        BindEntry(library, "GdipFillEllipseI", e.GdipFillEllipseI) &&
        BindEntry(library, "GdipFillPieI", e.GdipFillPieI) &&
        BindEntry(library, "GdipFillClosedCurveI", e.GdipFillClosedCurveI) &&
        BindEntry(library, "GdipLoadImageFromStream", e.GdipLoadImageFromStream) &&
        BindEntry(library, "GdipCreateBitmapFromFile", e.GdipCreateBitmapFromFile) &&
        BindEntry(library, "GdipCreateBitmapFromStream", e.GdipCreateBitmapFromStream) &&
        BindEntry(library, "GdipCreateBitmapFromStreamICM", e.GdipCreateBitmapFromStreamICM) &&
        BindEntry(library, "GdipCreateHBITMAPFromBitmap", e.GdipCreateHBITMAPFromBitmap) &&
        BindEntry(library, "GdipLoadImageFromFile", e.GdipLoadImageFromFile) &&
        BindEntry(library, "GdipGetImageDimension", e.GdipGetImageDimension) &&
        BindEntry(library, "GdipDrawImageRectI", e.GdipDrawImageRectI) &&
        BindEntry(library, "GdipDisposeImage", e.GdipDisposeImage) &&
        BindEntry(library, "GdipGetImageEncodersSize", e.GdipGetImageEncodersSize) &&
        BindEntry(library, "GdipGetImageEncoders", e.GdipGetImageEncoders) &&
        BindEntry(library, "GdipSaveImageToStream", e.GdipSaveImageToStream) &&
        BindEntry(library, "GdipCreateBitmapFromHBITMAP", e.GdipCreateBitmapFromHBITMAP) &&
        BindEntry(library, "GdipGetEncoderParameterListSize", e.GdipGetEncoderParameterListSize) &&
        BindEntry(library, "GdipGetEncoderParameterList", e.GdipGetEncoderParameterList) &&
        BindEntry(library, "GdipCreateBitmapFromGdiDib", e.GdipCreateBitmapFromGdiDib) &&
        BindEntry(library, "GdipCreateBitmapFromScan0", e.GdipCreateBitmapFromScan0) &&
        BindEntry(library, "GdipBitmapLockBits", e.GdipBitmapLockBits) &&
        BindEntry(library, "GdipBitmapUnlockBits", e.GdipBitmapUnlockBits) &&
        BindEntry(library, "GdipDrawImageRectRectI", e.GdipDrawImageRectRectI) &&
        BindEntry(library, "GdipDrawImageRectRect", e.GdipDrawImageRectRect) &&
        BindEntry(library, "GdipDrawImagePointRect", e.GdipDrawImagePointRect) &&
        BindEntry(library, "GdipCloneImage", e.GdipCloneImage) &&
        BindEntry(library, "GdipSetInterpolationMode", e.GdipSetInterpolationMode) &&
        BindEntry(library, "GdipGetInterpolationMode", e.GdipGetInterpolationMode) &&
        BindEntry(library, "GdipCreateCachedBitmap", e.GdipCreateCachedBitmap) &&
        BindEntry(library, "GdipDeleteCachedBitmap", e.GdipDeleteCachedBitmap) &&
        BindEntry(library, "GdipDrawCachedBitmap", e.GdipDrawCachedBitmap) &&
        BindEntry(library, "GdipCreateBitmapFromGraphics", e.GdipCreateBitmapFromGraphics) &&
        BindEntry(library, "GdipGetImageGraphicsContext", e.GdipGetImageGraphicsContext) &&
        BindEntry(library, "GdipGetImageWidth", e.GdipGetImageWidth) &&
        BindEntry(library, "GdipGetImageHeight", e.GdipGetImageHeight) &&
        BindEntry(library, "GdipSetCompositingMode", e.GdipSetCompositingMode) &&
        BindEntry(library, "GdipGetCompositingMode", e.GdipGetCompositingMode) &&
        BindEntry(library, "GdipSetCompositingQuality", e.GdipSetCompositingQuality) &&
        BindEntry(library, "GdipGetCompositingQuality", e.GdipGetCompositingQuality) &&
        BindEntry(library, "GdipSetSmoothingMode", e.GdipSetSmoothingMode) &&
        BindEntry(library, "GdipGetSmoothingMode", e.GdipGetSmoothingMode) &&
        BindEntry(library, "GdipCloneBitmapAreaI", e.GdipCloneBitmapAreaI);
}

// On failure b is left as far as it got, possibly with the library loaded; cleaning up is the
// caller's job.
bool Load(GdiPlusBinding& b)
{
    b.Library = LoadLibrary("gdiplus.dll");
    // The handle is tested first, so no entry is looked up in a library that didn't load.
    if (b.Library == nullptr || !BindEntries(b.Library, b.Entries))
        return false;
    const GdiplusStartupInput input;
    // The null argument is the start-up output, which GDI+ needs only when its background thread
    // is suppressed. Loading counts as successful only if this call returns Ok.
    return b.Entries.GdiplusStartup(&b.Token, &input, nullptr) == Ok;
}
} // namespace

bool GdiPlusAvailable()
{
    GdiPlusBinding& b = Binding();
    // Later calls answer from the stored state, so a failed load isn't repeated each time
    // something is drawn.
    if (b.State != GdiPlusState::NotLoaded)
        return b.State == GdiPlusState::Available;
    if (Load(b)) {
        b.State = GdiPlusState::Available;
        return true;
    }
    // The handle is null if the DLL itself wasn't found; after a missing entry or a refused start
    // it is still held and has to be released.
    if (b.Library != nullptr)
        FreeLibrary(b.Library);
    // Drops the pointers into the library that was just released.
    b = GdiPlusBinding{};
    // Has to follow the reset, which puts the state back to NotLoaded and would bring a new
    // attempt on every call.
    b.State = GdiPlusState::Failed;
    return false;
}

// Loads nothing by itself. The reference stays valid for good, but the entries behind it are
// cleared by FinalizeGdiPlus, so a function pointer copied out of the table must not outlive that
// call.
const TdxGdiPlusEntries& GdiPlus()
{
    return Binding().Entries;
}

void FinalizeGdiPlus()
{
    GdiPlusBinding& b = Binding();
    // Only a successful start has a token to give back. The call must come before FreeLibrary,
    // since its code lives in that library.
    if (b.State == GdiPlusState::Available)
        b.Entries.GdiplusShutdown(b.Token);
    // After a failed load the handle is already null, so the library isn't released twice.
    if (b.Library != nullptr)
        FreeLibrary(b.Library);
    // The state returns to NotLoaded, also from Failed, so GDI+ can be tried again; a second call
    // in a row finds nothing to do.
    b = GdiPlusBinding{};
}

GpRect RectToGdipRect(const TRect& r)
{
    // GpRect holds width and height where TRect holds the far edges: 10, 20, 110, 70 becomes 10,
    // 20, 100, 50. A rectangle with swapped edges gives negative sizes, which are passed on
    // unchanged.
    return GpRect{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}
