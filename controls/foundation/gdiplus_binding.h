/*
 * Declares a table of function pointers through which the controls reach the flat GDI+ API, with
 * the calls that fill, hand out and retire it. Code that is about to use GDI+ asks
 * GdiPlusAvailable() first and then calls through GdiPlus(), as a null entry cannot be called. The
 * image, brush and graphics destructors read the same table after a shutdown, and take a null
 * delete entry as the sign that there is nothing left to call. Objects still in use should
 * therefore be released before FinalizeGdiPlus.
 */
#pragma once

#include "platform/gdi/gdiplus.h"
#include "platform/rtl/geometry.h"

// The flat GDI+ entry points the controls use, bound by name from the library when GDI+ is first
// needed. Each member has the type of the platform function of the same name.
struct TdxGdiPlusEntries
{
    // The :: makes decltype name the platform function and not the member being declared. The
    // operand of decltype is not evaluated, so these declarations call nothing and only borrow the
    // signature and calling convention.
    decltype(&::GdipAlloc) GdipAlloc = nullptr;
    // Wrapper memory copies this pointer into the header of each block taken from GdipAlloc, so
    // delete does not have to consult the table.
    decltype(&::GdipFree) GdipFree = nullptr;
    // Start-up yields a token that GdiplusShutdown needs back, so the two calls belong together as
    // a pair.
    decltype(&::GdiplusStartup) GdiplusStartup = nullptr;
    decltype(&::GdiplusShutdown) GdiplusShutdown = nullptr;
    // A cloned brush is a separate native object and needs its own GdipDeleteBrush;
    // TdxGPBrush::Clone gives it to a new wrapper for that.
    decltype(&::GdipCloneBrush) GdipCloneBrush = nullptr;
    // Tested for null by ~TdxGPBrush before the call, so it has to be null again once the library
    // is gone.
    decltype(&::GdipDeleteBrush) GdipDeleteBrush = nullptr;
    decltype(&::GdipGetBrushType) GdipGetBrushType = nullptr;
    decltype(&::GdipCreateSolidFill) GdipCreateSolidFill = nullptr;
    decltype(&::GdipSetSolidFillColor) GdipSetSolidFillColor = nullptr;
    decltype(&::GdipGetSolidFillColor) GdipGetSolidFillColor = nullptr;
    decltype(&::GdipCreateLineBrushFromRectI) GdipCreateLineBrushFromRectI = nullptr;
    decltype(&::GdipGetLineRectI) GdipGetLineRectI = nullptr;
    decltype(&::GdipSetLineColors) GdipSetLineColors = nullptr;
    decltype(&::GdipGetLineColors) GdipGetLineColors = nullptr;
    decltype(&::GdipSetLineWrapMode) GdipSetLineWrapMode = nullptr;
    decltype(&::GdipGetLineWrapMode) GdipGetLineWrapMode = nullptr;
    decltype(&::GdipCreateHatchBrush) GdipCreateHatchBrush = nullptr;
    decltype(&::GdipGetHatchStyle) GdipGetHatchStyle = nullptr;
    decltype(&::GdipGetHatchForegroundColor) GdipGetHatchForegroundColor = nullptr;
    decltype(&::GdipGetHatchBackgroundColor) GdipGetHatchBackgroundColor = nullptr;
    // GdipCreatePen1 makes a pen from a colour, GdipCreatePen2 from a brush.
    decltype(&::GdipCreatePen1) GdipCreatePen1 = nullptr;
    decltype(&::GdipCreatePen2) GdipCreatePen2 = nullptr;
    decltype(&::GdipClonePen) GdipClonePen = nullptr;
    decltype(&::GdipDeletePen) GdipDeletePen = nullptr;
    decltype(&::GdipGetPenFillType) GdipGetPenFillType = nullptr;
    decltype(&::GdipSetPenBrushFill) GdipSetPenBrushFill = nullptr;
    decltype(&::GdipGetPenBrushFill) GdipGetPenBrushFill = nullptr;
    decltype(&::GdipSetPenColor) GdipSetPenColor = nullptr;
    decltype(&::GdipGetPenColor) GdipGetPenColor = nullptr;
    decltype(&::GdipSetPenMode) GdipSetPenMode = nullptr;
    decltype(&::GdipGetPenMode) GdipGetPenMode = nullptr;
    decltype(&::GdipSetPenWidth) GdipSetPenWidth = nullptr;
    decltype(&::GdipGetPenWidth) GdipGetPenWidth = nullptr;
    decltype(&::GdipCreateFromHDC) GdipCreateFromHDC = nullptr;
    decltype(&::GdipDeleteGraphics) GdipDeleteGraphics = nullptr;
    // While a DC obtained here is held, the graphics object is busy and drawing calls on it fail,
    // so GdipReleaseDC has to come before the next drawing call.
    decltype(&::GdipGetDC) GdipGetDC = nullptr;
    decltype(&::GdipReleaseDC) GdipReleaseDC = nullptr;
    decltype(&::GdipGraphicsClear) GdipGraphicsClear = nullptr;
    decltype(&::GdipDrawLineI) GdipDrawLineI = nullptr;
    decltype(&::GdipFillRectangleI) GdipFillRectangleI = nullptr;
    decltype(&::GdipDrawArcI) GdipDrawArcI = nullptr;
    decltype(&::GdipDrawBezierI) GdipDrawBezierI = nullptr;
    decltype(&::GdipDrawRectangleI) GdipDrawRectangleI = nullptr;
    decltype(&::GdipDrawEllipseI) GdipDrawEllipseI = nullptr;
    decltype(&::GdipDrawPieI) GdipDrawPieI = nullptr;
    decltype(&::GdipDrawPolygonI) GdipDrawPolygonI = nullptr;
    decltype(&::GdipDrawCurve2I) GdipDrawCurve2I = nullptr;
    decltype(&::GdipDrawClosedCurve2I) GdipDrawClosedCurve2I = nullptr;
    decltype(&::GdipFillPolygonI) GdipFillPolygonI = nullptr;
    decltype(&::GdipFillEllipseI) GdipFillEllipseI = nullptr;
    decltype(&::GdipFillPieI) GdipFillPieI = nullptr;
    decltype(&::GdipFillClosedCurveI) GdipFillClosedCurveI = nullptr;
    decltype(&::GdipLoadImageFromStream) GdipLoadImageFromStream = nullptr;
    decltype(&::GdipCreateBitmapFromFile) GdipCreateBitmapFromFile = nullptr;
    // The decoder may go back to the stream after this returns, so the stream has to live as long
    // as the bitmap; TdxGPImage keeps a reference for that reason.
    decltype(&::GdipCreateBitmapFromStream) GdipCreateBitmapFromStream = nullptr;
    decltype(&::GdipCreateBitmapFromStreamICM) GdipCreateBitmapFromStreamICM = nullptr;
    // The HBITMAP is a new GDI object that belongs to the caller, independent of the GDI+ image it
    // was made from.
    decltype(&::GdipCreateHBITMAPFromBitmap) GdipCreateHBITMAPFromBitmap = nullptr;
    decltype(&::GdipLoadImageFromFile) GdipLoadImageFromFile = nullptr;
    // Reports the size as REAL values, which TdxPNGImage converts to whole pixels.
    decltype(&::GdipGetImageDimension) GdipGetImageDimension = nullptr;
    decltype(&::GdipDrawImageRectI) GdipDrawImageRectI = nullptr;
    decltype(&::GdipDisposeImage) GdipDisposeImage = nullptr;
    // Must be called before GdipGetImageEncoders: it gives the record count and the buffer size in
    // bytes, which is more than count records because the strings they point to share the buffer.
    decltype(&::GdipGetImageEncodersSize) GdipGetImageEncodersSize = nullptr;
    decltype(&::GdipGetImageEncoders) GdipGetImageEncoders = nullptr;
    decltype(&::GdipSaveImageToStream) GdipSaveImageToStream = nullptr;
    decltype(&::GdipCreateBitmapFromHBITMAP) GdipCreateBitmapFromHBITMAP = nullptr;
    decltype(&::GdipGetEncoderParameterListSize) GdipGetEncoderParameterListSize = nullptr;
    decltype(&::GdipGetEncoderParameterList) GdipGetEncoderParameterList = nullptr;
    decltype(&::GdipCreateBitmapFromGdiDib) GdipCreateBitmapFromGdiDib = nullptr;
    // Uses the caller's pixel memory in place when given a pointer, so that memory must outlive
    // the bitmap.
    decltype(&::GdipCreateBitmapFromScan0) GdipCreateBitmapFromScan0 = nullptr;
    // Each successful lock needs a matching GdipBitmapUnlockBits with the same BitmapData.
    decltype(&::GdipBitmapLockBits) GdipBitmapLockBits = nullptr;
    decltype(&::GdipBitmapUnlockBits) GdipBitmapUnlockBits = nullptr;
    decltype(&::GdipDrawImageRectRectI) GdipDrawImageRectRectI = nullptr;
    // The REAL variant, with separate source and destination rectangles, is the one
    // TdxPNGImage::DrawImage uses to stretch.
    decltype(&::GdipDrawImageRectRect) GdipDrawImageRectRect = nullptr;
    decltype(&::GdipDrawImagePointRect) GdipDrawImagePointRect = nullptr;
    decltype(&::GdipCloneImage) GdipCloneImage = nullptr;
    decltype(&::GdipSetInterpolationMode) GdipSetInterpolationMode = nullptr;
    decltype(&::GdipGetInterpolationMode) GdipGetInterpolationMode = nullptr;
    decltype(&::GdipCreateCachedBitmap) GdipCreateCachedBitmap = nullptr;
    decltype(&::GdipDeleteCachedBitmap) GdipDeleteCachedBitmap = nullptr;
    decltype(&::GdipDrawCachedBitmap) GdipDrawCachedBitmap = nullptr;
    decltype(&::GdipCreateBitmapFromGraphics) GdipCreateBitmapFromGraphics = nullptr;
    decltype(&::GdipGetImageGraphicsContext) GdipGetImageGraphicsContext = nullptr;
    decltype(&::GdipGetImageWidth) GdipGetImageWidth = nullptr;
    decltype(&::GdipGetImageHeight) GdipGetImageHeight = nullptr;
    decltype(&::GdipSetCompositingMode) GdipSetCompositingMode = nullptr;
    decltype(&::GdipGetCompositingMode) GdipGetCompositingMode = nullptr;
    decltype(&::GdipSetCompositingQuality) GdipSetCompositingQuality = nullptr;
    decltype(&::GdipGetCompositingQuality) GdipGetCompositingQuality = nullptr;
    decltype(&::GdipSetSmoothingMode) GdipSetSmoothingMode = nullptr;
    decltype(&::GdipGetSmoothingMode) GdipGetSmoothingMode = nullptr;
    decltype(&::GdipCloneBitmapAreaI) GdipCloneBitmapAreaI = nullptr;
};

// Loads GDI+, binds every entry and starts it, on the first call. A load that failed (no library,
// a missing entry, a failed start-up) is remembered and its library reference dropped at once:
// later calls answer false without loading again, until FinalizeGdiPlus.
bool GdiPlusAvailable();
// The bound entries; every member is set while GdiPlusAvailable() is true.
const TdxGdiPlusEntries& GdiPlus();
// Shuts GDI+ down when it was started and frees the library; the next GdiPlusAvailable loads again.
void FinalizeGdiPlus();

// GpRect holds a width and a height where TRect holds right and bottom edges, so the fields cannot
// be copied one for one.
GpRect RectToGdipRect(const TRect& r);
