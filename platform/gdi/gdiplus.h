#pragma once

#include "platform/gdi/stream_adapter.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The flat GDI+ functions the controls bind by name ("gdiplus" in the late-bound library table):
// graphics on a DC or an image, solid, hatch and linear gradient brushes, pens, simple shapes,
// bitmaps from memory, streams, files and GDI bitmaps, image drawing, and the encoder list.
// Every call answers a status and never throws; objects are handles into tables, so a stale or
// invented pointer answers InvalidParameter rather than reaching freed memory.
//
// Drawing honours the DC's origins and clip. Colours are ARGB (0xAARRGGBB, not premultiplied);
// pixels held by images are premultiplied for PixelFormat32bppPARGB.

enum GpStatus : int
{
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

using ARGB = std::uint32_t;
using REAL = float;
using PixelFormat = int;
using GpUnit = int;

inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

inline constexpr GpUnit UnitWorld = 0;
inline constexpr GpUnit UnitDisplay = 1;
inline constexpr GpUnit UnitPixel = 2;

// Interpolation: 5 samples the nearest pixel; 2, 4 and 7 are bicubic; the others bilinear.
inline constexpr int InterpolationModeDefault = 0;
inline constexpr int InterpolationModeLowQuality = 1;
inline constexpr int InterpolationModeHighQuality = 2;
inline constexpr int InterpolationModeBilinear = 3;
inline constexpr int InterpolationModeBicubic = 4;
inline constexpr int InterpolationModeNearestNeighbor = 5;
inline constexpr int InterpolationModeHighQualityBilinear = 6;
inline constexpr int InterpolationModeHighQualityBicubic = 7;

inline constexpr int CompositingModeSourceOver = 0;
inline constexpr int CompositingModeSourceCopy = 1;

// Smoothing 2 (high quality) and 4 (antialias) smooth shape edges; the others leave them hard.
inline constexpr int SmoothingModeDefault = 0;
inline constexpr int SmoothingModeHighSpeed = 1;
inline constexpr int SmoothingModeHighQuality = 2;
inline constexpr int SmoothingModeNone = 3;
inline constexpr int SmoothingModeAntiAlias = 4;

inline constexpr int LinearGradientModeHorizontal = 0;
inline constexpr int LinearGradientModeVertical = 1;
inline constexpr int LinearGradientModeForwardDiagonal = 2;
inline constexpr int LinearGradientModeBackwardDiagonal = 3;

inline constexpr int WrapModeTile = 0;
inline constexpr int WrapModeTileFlipX = 1;
inline constexpr int WrapModeTileFlipY = 2;
inline constexpr int WrapModeTileFlipXY = 3;
inline constexpr int WrapModeClamp = 4;

inline constexpr int BrushTypeSolidColor = 0;
inline constexpr int BrushTypeHatchFill = 1;
inline constexpr int BrushTypeLinearGradient = 4;

// Hatch styles 0..5 (horizontal, vertical, forward and backward diagonal, cross, diagonal cross);
// the many decorative styles beyond are not drawn and are refused.
inline constexpr int HatchStyleHorizontal = 0;
inline constexpr int HatchStyleVertical = 1;
inline constexpr int HatchStyleForwardDiagonal = 2;
inline constexpr int HatchStyleBackwardDiagonal = 3;
inline constexpr int HatchStyleCross = 4;
inline constexpr int HatchStyleDiagonalCross = 5;

inline constexpr int PenAlignmentCenter = 0;
inline constexpr int PenAlignmentInset = 1;

inline constexpr int FillModeAlternate = 0;
inline constexpr int FillModeWinding = 1;

inline constexpr UINT ImageLockModeRead = 1;
inline constexpr UINT ImageLockModeWrite = 2;
inline constexpr UINT ImageLockModeUserInputBuf = 4;

struct GpRect
{
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

struct GpRectF
{
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};

struct GpPoint
{
    int X = 0;
    int Y = 0;
};

struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
    friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;

// {557CF406-1A04-11D3-9A73-0000F81EF32E} and {557CF400-...}: the encoders' class ids as callers
// compare them.
inline constexpr CLSID kPngEncoderClsid{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr CLSID kBmpEncoderClsid{0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// One codec record. The strings are UTF-16 and live in the same buffer as the records, after
// them, as GdipGetImageEncodersSize counts them.
struct ImageCodecInfo
{
    CLSID Clsid;
    GUID FormatID;
    const char16_t* CodecName;
    const char16_t* DllName;
    const char16_t* FormatDescription;
    const char16_t* FilenameExtension;
    const char16_t* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

struct BitmapData
{
    UINT Width = 0;
    UINT Height = 0;
    int Stride = 0;
    PixelFormat Format = 0;
    void* Scan0 = nullptr;
    std::uintptr_t Reserved = 0;
};

struct GdiplusStartupInput
{
    std::uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput
{
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Opaque handles; each is an id in its table, never an address.
struct GpGraphics;
struct GpBrush;
struct GpPen;
struct GpImage;
struct GpCachedBitmap;
using GpBitmap = GpImage;
using GpSolidFill = GpBrush;
using GpLineGradient = GpBrush;
using GpHatch = GpBrush;
struct GpImageAttributes;
using DrawImageAbort = BOOL (*)(void*);

// ---- Start-up and memory -------------------------------------------------------------------------
GpStatus GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(std::uintptr_t token);
void* GdipAlloc(std::size_t size);
void GdipFree(void* pointer);

// ---- Brushes (gdiplus_brushes.cpp) ---------------------------------------------------------------
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
// A linear gradient over rect from color1 to color2; mode 0 runs left to right, 1 top to bottom,
// 2 from the top-left corner to the bottom-right, 3 from the top-right to the bottom-left. The
// brush repeats beyond the rectangle (wrap modes 0..3 tile, 4 clamps).
GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, int mode, int wrapMode,
                                      GpLineGradient** brush);
GpStatus GdipGetLineRectI(GpLineGradient* brush, GpRect* rect);
GpStatus GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2);
GpStatus GdipGetLineColors(GpLineGradient* brush, ARGB* colors);
GpStatus GdipSetLineWrapMode(GpLineGradient* brush, int wrapMode);
GpStatus GdipGetLineWrapMode(GpLineGradient* brush, int* wrapMode);
GpStatus GdipCreateHatchBrush(int hatchStyle, ARGB foreColor, ARGB backColor, GpHatch** brush);
GpStatus GdipGetHatchStyle(GpHatch* brush, int* hatchStyle);
GpStatus GdipGetHatchForegroundColor(GpHatch* brush, ARGB* color);
GpStatus GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* color);
GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone);
GpStatus GdipDeleteBrush(GpBrush* brush);
GpStatus GdipGetBrushType(GpBrush* brush, int* type);

// ---- Pens ----------------------------------------------------------------------------------------
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipClonePen(GpPen* pen, GpPen** clone);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipGetPenFillType(GpPen* pen, int* type);
GpStatus GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
// Answers a new brush (a copy) that the caller deletes.
GpStatus GdipGetPenBrushFill(GpPen* pen, GpBrush** brush);
GpStatus GdipSetPenColor(GpPen* pen, ARGB color);
GpStatus GdipGetPenColor(GpPen* pen, ARGB* color);
GpStatus GdipSetPenMode(GpPen* pen, int alignment);
GpStatus GdipGetPenMode(GpPen* pen, int* alignment);
GpStatus GdipSetPenWidth(GpPen* pen, REAL width);
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width);

// ---- Graphics (gdiplus_graphics.cpp) -------------------------------------------------------------
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
// For a graphics on a DC, that DC. For one on an image, a memory DC holding a copy of the pixels,
// written back to the image by GdipReleaseDC.
GpStatus GdipGetDC(GpGraphics* graphics, HDC* dc);
GpStatus GdipReleaseDC(GpGraphics* graphics, HDC dc);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, int mode);
GpStatus GdipGetInterpolationMode(GpGraphics* graphics, int* mode);
GpStatus GdipSetCompositingMode(GpGraphics* graphics, int mode);
GpStatus GdipGetCompositingMode(GpGraphics* graphics, int* mode);
GpStatus GdipSetCompositingQuality(GpGraphics* graphics, int quality);
GpStatus GdipGetCompositingQuality(GpGraphics* graphics, int* quality);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, int mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, int* mode);
GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color);

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, int count, int fillMode);
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height);
GpStatus GdipFillPieI(GpGraphics* graphics, GpBrush* brush, int x, int y, int width, int height, REAL startAngle,
                      REAL sweepAngle);
GpStatus GdipFillClosedCurveI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, int count);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, int x1, int y1, int x2, int y2);
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height);
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height);
GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height, REAL startAngle,
                      REAL sweepAngle);
GpStatus GdipDrawPieI(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height, REAL startAngle,
                      REAL sweepAngle);
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                         int y4);
GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, int count);
GpStatus GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, int count, REAL tension);
GpStatus GdipDrawClosedCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, int count, REAL tension);

// Image drawing. A destination pixel x reads the source at srcX + (x - dstX) * srcWidth /
// dstWidth, measured from pixel to pixel, so a stretched source reaches one pixel past its
// rectangle on the far side (clamped to the image). Callers that stretch a cell therefore pass a
// source one pixel smaller (see StretchedCellSource); a 1:1 draw copies exactly.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth,
                               REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit srcUnit,
                               const GpImageAttributes* attributes, DrawImageAbort callback, void* callbackData);
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, int dstX, int dstY, int dstWidth,
                                int dstHeight, int srcX, int srcY, int srcWidth, int srcHeight, GpUnit srcUnit,
                                const GpImageAttributes* attributes, DrawImageAbort callback, void* callbackData);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, int x, int y, int width, int height);
GpStatus GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcX, REAL srcY,
                                REAL srcWidth, REAL srcHeight, GpUnit srcUnit);

// The rule a caller applies before stretching one cell of a picture: a source extent above 1 that
// is smaller than the destination extent is taken one pixel smaller.
inline int StretchedCellSource(int sourceExtent, int destinationExtent)
{
    return sourceExtent > 1 && sourceExtent < destinationExtent ? sourceExtent - 1 : sourceExtent;
}

// ---- Images (gdiplus_images.cpp) -----------------------------------------------------------------
// scan0 nullptr: the bitmap owns zeroed pixels. Otherwise the bitmap draws on the caller's memory,
// which must outlive it. stride is in bytes (width * 4 or more; negative runs rows bottom-up).
GpStatus GdipCreateBitmapFromScan0(int width, int height, int stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap);
// BMP streams are read here; PNG streams through the codec SetGdiplusPngCodec installs.
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap);
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipCreateBitmapFromFile(const char16_t* fileName, GpBitmap** bitmap);
GpStatus GdipLoadImageFromFile(const char16_t* fileName, GpImage** image);
GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE palette, GpBitmap** result);
GpStatus GdipCreateBitmapFromGdiDib(const void* bitmapInfo, void* bits, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromGraphics(int width, int height, GpGraphics* graphics, GpBitmap** bitmap);
GpStatus GdipCloneBitmapAreaI(int x, int y, int width, int height, PixelFormat format, GpBitmap* source,
                              GpBitmap** clone);
GpStatus GdipCloneImage(GpImage* image, GpImage** clone);
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageDimension(GpImage* image, REAL* width, REAL* height);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
// A 32-bit DIB section with the image composed over background (ARGB; 0 keeps the alpha).
GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* result, ARGB background);
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                            BitmapData* data);
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data);
GpStatus GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cached);
GpStatus GdipDeleteCachedBitmap(GpCachedBitmap* cached);
GpStatus GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cached, int x, int y);

// ---- Encoders (gdiplus_encoders.cpp) -------------------------------------------------------------
// BMP is always listed; PNG once a PNG encoder is installed.
GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size);
GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);
GpStatus GdipGetEncoderParameterListSize(GpImage* image, const CLSID* encoder, UINT* size);
GpStatus GdipGetEncoderParameterList(GpImage* image, const CLSID* encoder, UINT size, void* buffer);
GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* encoder, const void* parameters);

// ---- PNG codec hook ------------------------------------------------------------------------------
// The drawing layer has no PNG codec of its own; the imaging library installs one at its start-up.
// Pixels are top-down rows of premultiplied 0xAARRGGBB values, width * height of them.
struct GdiplusPixels
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};
// Answers false for bytes it cannot decode (never throws out).
using GdiplusPngDecoder = std::function<bool(std::span<const std::uint8_t> bytes, GdiplusPixels& image)>;
using GdiplusPngEncoder = std::function<bool(const GdiplusPixels& image, std::vector<std::uint8_t>& bytes)>;
// Either may be empty to remove it.
void SetGdiplusPngCodec(GdiplusPngDecoder decoder, GdiplusPngEncoder encoder);

// Fills the "gdiplus" entries of the late-bound library table; called by InitializeGdi.
void RegisterGdiplusLibraryEntries();
// Frees every GDI+ object still alive (FinalizeGdi and tests).
void ClearGdiplusObjects();
// Objects alive now, so tests can see that every handle was released.
int GdiplusObjectCount();
