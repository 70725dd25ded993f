/*
 * Keeps brushes and pens as records in two tables and answers handles to them. One brush record
 * serves solid, gradient and hatch brushes, and its Type says which fields count. Nearly every
 * call has the same shape: look the handle up, check the arguments, then read or change the
 * record, so a refused call leaves both the record and the caller's output untouched. A pen holds
 * its own copy of a brush record as its fill, never a brush handle, so brushes and pens can be
 * changed and deleted in any order.
 */
#include "platform/gdi/gdiplus.h"

#include "platform/gdi/gdiplus_objects.h"

#include <cmath>

using namespace gdiplus_detail;

namespace {

// Finds a brush of the wanted type (any type when type < 0).
BrushData* FindBrush(GpBrush* handle, int type = -1)
{
    // The brush handle names are all aliases of one type, so the compiler accepts a hatch brush
    // where a solid one is meant; this check is what refuses it. Type 0 is a real type (solid),
    // hence the negative value for any type. An unknown handle and a wrong type both give nullptr,
    // and callers answer InvalidParameter for either.
    BrushData* brush = Brushes().Find(handle);
    return brush && (type < 0 || brush->Type == type) ? brush : nullptr;
}

// Callers check result for null first. The copy is complete before the table's Add runs, so data
// may refer to a record that is already in the table, as it does when cloning.
GpStatus AddBrush(const BrushData& data, GpBrush** result)
{
    *result = Brushes().Add(std::make_unique<BrushData>(data));
    return Ok;
}

// Shared by pen creation and GdipSetPenWidth so that both keep the same range. 0 and 1000000 pass;
// -0.5, 1000001, infinity and NaN are refused.
bool IsValidWidth(REAL width)
{
    return std::isfinite(width) && width >= 0 && width <= 1e6f;
}

} // namespace

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    if (!brush)
        return InvalidParameter;
    // Type keeps its default here, and the solid colour calls find this brush only if that default
    // is BrushTypeSolidColor.
    BrushData data;
    data.Color = color;
    return AddBrush(data, brush);
}

GpStatus GdipSetSolidFillColor(GpSolidFill* handle, ARGB color)
{
    BrushData* brush = FindBrush(handle, BrushTypeSolidColor);
    if (!brush)
        return InvalidParameter;
    brush->Color = color;
    return Ok;
}

GpStatus GdipGetSolidFillColor(GpSolidFill* handle, ARGB* color)
{
    BrushData* brush = FindBrush(handle, BrushTypeSolidColor);
    if (!brush || !color)
        return InvalidParameter;
    *color = brush->Color;
    return Ok;
}

GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, int mode, int wrapMode,
                                      GpLineGradient** brush)
{
    // The range tests rely on the constants being contiguous: modes 0..3 and wrap modes 0..4. They
    // come before the rectangle test, so a bad mode together with an empty rectangle answers
    // InvalidParameter, not OutOfMemory.
    if (!rect || !brush || mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal ||
        wrapMode < WrapModeTile || wrapMode > WrapModeClamp)
        return InvalidParameter;
    // A gradient needs extent along its direction; an empty rectangle has none.
    if (rect->Width <= 0 || rect->Height <= 0)
        return OutOfMemory;
    BrushData data;
    data.Type = BrushTypeLinearGradient;
    data.Rect = *rect;
    data.Color1 = color1;
    data.Color2 = color2;
    data.Mode = mode;
    data.WrapMode = wrapMode;
    return AddBrush(data, brush);
}

GpStatus GdipGetLineRectI(GpLineGradient* handle, GpRect* rect)
{
    BrushData* brush = FindBrush(handle, BrushTypeLinearGradient);
    if (!brush || !rect)
        return InvalidParameter;
    *rect = brush->Rect;
    return Ok;
}

GpStatus GdipSetLineColors(GpLineGradient* handle, ARGB color1, ARGB color2)
{
    // Rectangle, direction and wrap mode stay as they were. A pen made from this brush earlier
    // keeps the old colours.
    BrushData* brush = FindBrush(handle, BrushTypeLinearGradient);
    if (!brush)
        return InvalidParameter;
    brush->Color1 = color1;
    brush->Color2 = color2;
    return Ok;
}

GpStatus GdipGetLineColors(GpLineGradient* handle, ARGB* colors)
{
    BrushData* brush = FindBrush(handle, BrushTypeLinearGradient);
    if (!brush || !colors)
        return InvalidParameter;
    // The caller's array must have room for two values.
    colors[0] = brush->Color1;
    colors[1] = brush->Color2;
    return Ok;
}

GpStatus GdipSetLineWrapMode(GpLineGradient* handle, int wrapMode)
{
    BrushData* brush = FindBrush(handle, BrushTypeLinearGradient);
    // Same range as at creation, so a stored wrap mode is within 0..4 whichever call set it.
    if (!brush || wrapMode < WrapModeTile || wrapMode > WrapModeClamp)
        return InvalidParameter;
    brush->WrapMode = wrapMode;
    return Ok;
}

GpStatus GdipGetLineWrapMode(GpLineGradient* handle, int* wrapMode)
{
    BrushData* brush = FindBrush(handle, BrushTypeLinearGradient);
    if (!brush || !wrapMode)
        return InvalidParameter;
    *wrapMode = brush->WrapMode;
    return Ok;
}

GpStatus GdipCreateHatchBrush(int hatchStyle, ARGB foreColor, ARGB backColor, GpHatch** brush)
{
    // Accepts styles 0..5 only; 6 and above answer InvalidParameter and no brush is made.
    if (!brush || hatchStyle < HatchStyleHorizontal || hatchStyle > HatchStyleDiagonalCross)
        return InvalidParameter;
    BrushData data;
    data.Type = BrushTypeHatchFill;
    data.HatchStyle = hatchStyle;
    data.Fore = foreColor;
    data.Back = backColor;
    return AddBrush(data, brush);
}

GpStatus GdipGetHatchStyle(GpHatch* handle, int* hatchStyle)
{
    BrushData* brush = FindBrush(handle, BrushTypeHatchFill);
    if (!brush || !hatchStyle)
        return InvalidParameter;
    *hatchStyle = brush->HatchStyle;
    return Ok;
}

GpStatus GdipGetHatchForegroundColor(GpHatch* handle, ARGB* color)
{
    BrushData* brush = FindBrush(handle, BrushTypeHatchFill);
    if (!brush || !color)
        return InvalidParameter;
    *color = brush->Fore;
    return Ok;
}

GpStatus GdipGetHatchBackgroundColor(GpHatch* handle, ARGB* color)
{
    BrushData* brush = FindBrush(handle, BrushTypeHatchFill);
    if (!brush || !color)
        return InvalidParameter;
    *color = brush->Back;
    return Ok;
}

GpStatus GdipCloneBrush(GpBrush* handle, GpBrush** clone)
{
    BrushData* brush = FindBrush(handle);
    if (!brush || !clone)
        return InvalidParameter;
    return AddBrush(*brush, clone);
}

GpStatus GdipDeleteBrush(GpBrush* handle)
{
    // A second delete of the same handle finds nothing and answers InvalidParameter. Pens using
    // the brush are unaffected.
    return Brushes().Remove(handle) ? Ok : InvalidParameter;
}

GpStatus GdipGetBrushType(GpBrush* handle, int* type)
{
    BrushData* brush = FindBrush(handle);
    if (!brush || !type)
        return InvalidParameter;
    *type = brush->Type;
    return Ok;
}

// ---- Pens ----------------------------------------------------------------------------------------

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen)
{
    // Units 0..2 (world, display, pixel) are accepted. The unit is fixed here and in
    // GdipCreatePen2; no later call in this group changes it.
    if (!pen || !IsValidWidth(width) || unit < UnitWorld || unit > UnitPixel)
        return InvalidParameter;
    auto data = std::make_unique<PenData>();
    data->Fill.Color = color;
    data->Width = width;
    data->Unit = unit;
    *pen = Pens().Add(std::move(data));
    return Ok;
}

GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen)
{
    BrushData* fill = FindBrush(brush);
    if (!fill || !pen || !IsValidWidth(width) || unit < UnitWorld || unit > UnitPixel)
        return InvalidParameter;
    auto data = std::make_unique<PenData>();
    // Copies the whole record, so the caller may delete the brush as soon as the pen exists.
    data->Fill = *fill;
    data->Width = width;
    data->Unit = unit;
    *pen = Pens().Add(std::move(data));
    return Ok;
}

GpStatus GdipClonePen(GpPen* handle, GpPen** clone)
{
    PenData* pen = Pens().Find(handle);
    if (!pen || !clone)
        return InvalidParameter;
    *clone = Pens().Add(std::make_unique<PenData>(*pen));
    return Ok;
}

GpStatus GdipDeletePen(GpPen* handle)
{
    return Pens().Remove(handle) ? Ok : InvalidParameter;
}

GpStatus GdipGetPenFillType(GpPen* handle, int* type)
{
    PenData* pen = Pens().Find(handle);
    if (!pen || !type)
        return InvalidParameter;
    // Pen fill types share their numbers with the brush types.
    *type = pen->Fill.Type;
    return Ok;
}

GpStatus GdipSetPenBrushFill(GpPen* handle, GpBrush* brush)
{
    PenData* pen = Pens().Find(handle);
    BrushData* fill = FindBrush(brush);
    if (!pen || !fill)
        return InvalidParameter;
    // Replaces the fill only; width, unit and alignment are kept.
    pen->Fill = *fill;
    return Ok;
}

GpStatus GdipGetPenBrushFill(GpPen* handle, GpBrush** brush)
{
    PenData* pen = Pens().Find(handle);
    if (!pen || !brush)
        return InvalidParameter;
    // Changing the answered brush does not change the pen until it is handed back through
    // GdipSetPenBrushFill.
    return AddBrush(pen->Fill, brush);
}

GpStatus GdipSetPenColor(GpPen* handle, ARGB color)
{
    PenData* pen = Pens().Find(handle);
    if (!pen)
        return InvalidParameter;
    // Resets the whole fill first, so a pen with a gradient or hatch fill turns solid. Setting
    // Color alone would leave the old Type in place, and GdipGetPenColor would still answer
    // WrongState.
    pen->Fill = BrushData{};
    pen->Fill.Color = color;
    return Ok;
}

GpStatus GdipGetPenColor(GpPen* handle, ARGB* color)
{
    PenData* pen = Pens().Find(handle);
    if (!pen || !color)
        return InvalidParameter;
    // The handle is good but the fill has no single colour, so the status differs from that of a
    // bad argument. GdipGetPenFillType tells beforehand which case applies.
    if (!pen->Fill.IsSolid())
        return WrongState;
    *color = pen->Fill.Color;
    return Ok;
}

GpStatus GdipSetPenMode(GpPen* handle, int alignment)
{
    PenData* pen = Pens().Find(handle);
    // Only 0 (center) and 1 (inset) are accepted.
    if (!pen || alignment < PenAlignmentCenter || alignment > PenAlignmentInset)
        return InvalidParameter;
    pen->Alignment = alignment;
    return Ok;
}

GpStatus GdipGetPenMode(GpPen* handle, int* alignment)
{
    PenData* pen = Pens().Find(handle);
    if (!pen || !alignment)
        return InvalidParameter;
    *alignment = pen->Alignment;
    return Ok;
}

GpStatus GdipSetPenWidth(GpPen* handle, REAL width)
{
    PenData* pen = Pens().Find(handle);
    // A refused width leaves the previous one in force.
    if (!pen || !IsValidWidth(width))
        return InvalidParameter;
    pen->Width = width;
    return Ok;
}

GpStatus GdipGetPenWidth(GpPen* handle, REAL* width)
{
    PenData* pen = Pens().Find(handle);
    if (!pen || !width)
        return InvalidParameter;
    *width = pen->Width;
    return Ok;
}
