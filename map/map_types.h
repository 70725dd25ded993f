#pragma once

#include "platform/forms/colors.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

class TStream;
class TObject;

// Value types shared by the map engine and the directory, and the stateless routines over them.
// Map coordinates are Singles in map units (a unit is a metre); Y grows northward on the map and
// downward in pixels.

struct TFloatPoint
{
    Single X = 0;
    Single Y = 0;
};

struct TFloatRect
{
    Single Left = 0;
    Single Top = 0;
    Single Right = 0;
    Single Bottom = 0;

    TFloatPoint TopLeft() const { return {Left, Top}; }
    TFloatPoint BottomRight() const { return {Right, Bottom}; }
};

using TFloatPoints = std::vector<TFloatPoint>;
using ThsPolyPoints = std::vector<TFloatPoints>;
using TPoints = std::vector<TPoint>;
using TIndexArray = std::vector<Integer>;

struct ThsFontData
{
    AnsiString Name;
    Integer Style = 0; // 1 bold, 2 italic, 4 underline
    Integer Color = 0;
    Integer BackColor = clNone; // clNone: transparent
    Integer Spacing = 0;        // 0 single, 1 one and a half, 2 double; kept, never drawn
    Byte Alignment = 0;         // 0 left, 1 right, 2 centre
    Single Angle = 0;           // degrees, counter-clockwise
};

// Pen and brush records compare bytewise, as they are stored: field by field is the same thing.
struct ThsPenData
{
    Integer Width = 1;
    Byte Style = 0; // TPenStyle order
    Integer Color = 0;
};

struct ThsBrushData
{
    Integer Color = 0x00FFFFFF;
    Integer BackColor = clNone; // background of hatched fills; clNone or white: none
    Byte Style = 0;             // TBrushStyle order
};

inline constexpr Single kMapEpsilon = 1e-5f;
// Half the width of the band around polylines and lines that picks them, in map units.
inline constexpr Single kLinePickHalfWidth = 2.0f;

ThsFontData DefaultLabelFont();
ThsFontData DefaultSignFont();
inline constexpr ThsPenData kDefaultPen{1, 0, 0};
inline constexpr ThsBrushData kDefaultBrush{0x00FFFFFF, clNone, 0};

// Every check of the map engine fails with this class. The message is
// "<class name>.<operation>: <reason>".
class EhsMapError : public Exception
{
public:
    using Exception::Exception;
};

[[noreturn]] void RaiseMapError(std::string_view className, std::string_view method, std::string_view reason);
[[noreturn]] void RaiseMapError(const TObject* sender, std::string_view method, std::string_view reason);

// Stream forms shared by the layer file, the map file and the favourites file. These write and read
// straight through the stream; the map readers use MapReader (map_stream.h), which bounds lengths.
void WriteStreamString(TStream* stream, const AnsiString& text);
AnsiString ReadStreamString(TStream* stream);
// The same, bounded by the stream's size as the caller took it once: a file stream asks the system
// for its size each time, which costs more than the string for a reader of thousands of them.
AnsiString ReadStreamString(TStream* stream, Int64 streamSize);
void WriteFontDataToStream(TStream* stream, const ThsFontData& font);
void ReadFontDataFromStream(TStream* stream, ThsFontData& font);

// The caller owns the font: it selects it, and deletes it after deselecting.
HFONT CreateMapFont(const ThsFontData& font, Integer height);
LOGFONT MapLogFont(const ThsFontData& font, Integer height);

bool PenDataEquals(const ThsPenData& a, const ThsPenData& b);
bool BrushDataEquals(const ThsBrushData& a, const ThsBrushData& b);
bool FontDataEquals(const ThsFontData& a, const ThsFontData& b);

// Geometry.
TFloatPoint MakeFloatPoint(Single x, Single y);
TFloatRect MakeFloatRect(Single left, Single top, Single right, Single bottom);
TFloatRect FloatRectFromPoints(const TFloatPoint& a, const TFloatPoint& b);
void NormalizeFloatRect(TFloatRect& rect);
void NormalizeRect(TRect& rect);
Single FloatRectWidth(const TFloatRect& rect);
Single FloatRectHeight(const TFloatRect& rect);
int FloatSign(Single value);
TFloatPoint SubtractFloatPoints(const TFloatPoint& a, const TFloatPoint& b);
TFloatRect OffsetFloatRect(const TFloatRect& rect, Single dx, Single dy);
TRect ShiftRect(int dx, int dy, const TRect& rect);
Single FloatPointDistance(const TFloatPoint& a, const TFloatPoint& b);
Single DistanceKm(const TFloatPoint& a, const TFloatPoint& b);
bool FloatEquals(Single a, Single b);
bool FloatIsZero(Single value);
bool FloatPointsEqual(const TFloatPoint& a, const TFloatPoint& b);
bool FloatRectsEqual(TFloatRect a, TFloatRect b);
bool FloatRectsIntersect(TFloatRect a, TFloatRect b);
bool PointInFloatRect(const TFloatPoint& point, TFloatRect rect);
bool PointInCircle(const TFloatPoint& centre, const TFloatPoint& point, Single radius);
TFloatRect FloatPointsBounds(const TFloatPoints& points);
Single TriangleArea(const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c);
TFloatPoints RotatePoints(const TFloatPoint& centre, const TFloatPoints& points, Extended angle);
TFloatPoint UnitVector(const TPoint& a, const TPoint& b);
bool WindowPointsNear(const TPoint& a, const TPoint& b, Extended tolerance);
int PointQuadrant(const TFloatPoint& origin, const TFloatPoint& point);
bool PointLeftOfEdge(const TFloatPoint& point, const TFloatPoint& a, const TFloatPoint& b);
bool PointInPolygon(const TFloatPoint& point, const TFloatPoints& ring);
bool PointNearPolyline(const TFloatPoint& point, const TFloatPoints& part);
bool PointNearSegment(const TFloatPoint& point, const TFloatPoint& a, const TFloatPoint& b);

// Text forms for search descriptions and point information.
AnsiString FloatPointToStr(const TFloatPoint& point);
AnsiString FloatRectToStr(const TFloatRect& rect);
AnsiString CircleToStr(const TFloatRect& rect, Single radius);

// Small routines.
int FindInIndexArray(Integer key, const TIndexArray& array); // -2 when absent
bool IndexArrayContains(Integer value, const TIndexArray& array);
bool IntInArray(Integer key, std::initializer_list<Integer> values);
inline Integer IfThenInt(bool condition, Integer a, Integer b)
{
    return condition ? a : b;
}
inline AnsiString IfThenStr(bool condition, const AnsiString& a, const AnsiString& b)
{
    return condition ? a : b;
}
inline Variant IfThenVariant(bool condition, const Variant& a, const Variant& b)
{
    return condition ? a : b;
}

// '*' any run, '?' one character, no escape; see map_types.cpp for the final-segment rule.
bool MatchesMask(const AnsiString& text, const AnsiString& mask, bool ignoreCase);
