/*
 * Defines the shapes a map is made of, from points and lines to texts and regions, on one abstract
 * base. The base keeps the id, the kind code, the owning list and a cached bounding rectangle; a
 * shape supplies its bounds, its stream form, its drawing and its hit test. When a list is read, a
 * kind byte goes to CreateMapObject and the new object then takes in its own body through the
 * virtual ReadFromStream. Whatever moves a shape must mark its bounds stale, or GetBounds goes on
 * returning the old rectangle.
 */
#pragma once

#include "map/map_types.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/delegate.h"

#include <array>
#include <memory>

// Named here only by reference or pointer, so a user of this header does not pull in the stream
// and drawing headers.
class MapReader;
class MapWriter;
class ThsMapSurface;

// The program-wide counter from which new objects take their ids; every object read raises it
// past its own id.
extern Integer NextMapObjectId;

// Reasons an object gives its list when it reports.
inline constexpr Byte kObjectDrawn = 4;
inline constexpr Byte kObjectChanged = 5;

using ThsMapObjectEvent = TDelegate<void(TObject* sender, Integer id, Byte reason)>;

// Kind codes, stored as the byte in front of every object in a list stream.
inline constexpr Byte kKindPoint = 1;
// These numbers are part of the stored form: give one another meaning and streams already written
// come back as other shapes.
inline constexpr Byte kKindLine = 2;
inline constexpr Byte kKindPolyLine = 3;
inline constexpr Byte kKindRegion = 4;
inline constexpr Byte kKindArc = 5;
inline constexpr Byte kKindText = 6;
inline constexpr Byte kKindRect = 7;
inline constexpr Byte kKindRoundRect = 8;
inline constexpr Byte kKindEllipse = 9;
inline constexpr Byte kKindNamedPoint = 10;
// The highest code above; a new kind has to raise it as well.
inline constexpr Byte kMaxObjectKind = 10;

// Abstract: a concrete shape must have CalcBounds, GetDataSize, Draw and HitTest. The stream
// methods have base versions, so a shape without fields of its own can inherit them, as the
// ellipse takes the line's.
class ThsGenericMapObject : public TPersistent
{
    DECLARE_CLASS(ThsGenericMapObject, TPersistent)

public:
    explicit ThsGenericMapObject(Integer id) : FId(id) {}

    Integer GetId() const { return FId; }
    // Stores the number and nothing else: NextMapObjectId is not raised here, so the caller has to
    // keep ids apart.
    void SetId(Integer id) { FId = id; }
    Byte GetKind() const { return FKind; }
    void SetKind(Byte kind);

    // Calculates on the first call after a change and answers from the cache until the next one.
    // The flag is cleared after CalcBounds, so a calculation that throws is tried again. The
    // rectangle is returned by value and stays valid when the shape later moves.
    TFloatRect GetBounds()
    {
        if (FBoundsStale) {
            CalcBounds(FBounds);
            FBoundsStale = false;
        }
        return FBounds;
    }
    // Only sets the flag; the cost of CalcBounds falls on the next GetBounds, so several changes
    // in a row lead to one calculation.
    void InvalidateBounds() { FBoundsStale = true; }

    ThsMapObjectEvent OnChange;
    // The object list that owns the object and frees it, nullptr while none does; lists that only
    // reference the object (picking results) leave it alone.
    const TObject* OwnerList() const { return FOwnerList; }
    // Records the owner without adding the object to a list or taking it out of one; the list has
    // to keep the two in step.
    void SetOwnerList(const TObject* list) { FOwnerList = list; }

    virtual void Changed(Byte reason);
    // Receives the cached rectangle with its previous contents, so an override must set it
    // outright and not merge into it.
    virtual void CalcBounds(TFloatRect& rect) = 0;
    virtual Integer GetDataSize() = 0;
    virtual void WriteToStream(MapWriter& writer);
    virtual void ReadFromStream(MapReader& reader);
    virtual void Draw(ThsMapSurface* surface) = 0;
    virtual bool HitTest(ThsMapSurface* surface, const TFloatPoint& point) = 0;

    // The same stream body through a plain stream (the kind byte is not part of it).
    void WriteToStream(TStream* stream);
    void ReadFromStream(TStream* stream);

private:
    const TObject* FOwnerList = nullptr;
    Integer FId = 0;
    // 0 is none of the kind codes; it stands until SetKind is called.
    Byte FKind = 0;
    // Starts true because the constructor cannot call the derived CalcBounds: that part of the
    // object does not exist yet.
    bool FBoundsStale = true;
    TFloatRect FBounds;
};

bool ObjectIntersectsRect(ThsGenericMapObject* object, const TFloatRect& rect);

// Creates the class of a kind code, or nothing for a code outside 1..10.
std::unique_ptr<ThsGenericMapObject> CreateMapObject(Byte kind, Integer id);

class TFloatPointMapObject : public ThsGenericMapObject
{
    DECLARE_CLASS(TFloatPointMapObject, ThsGenericMapObject)

public:
    explicit TFloatPointMapObject(Integer id);

    const TFloatPoint& GetPoint() const { return FPoint; }
    void SetPoint(const TFloatPoint& point);
    const AnsiString& GetText() const { return FText; }
    void SetText(const AnsiString& text);
    Integer GetSign() const { return FSign; }
    // ThsMapSurface::DrawPointSign draws a square for a negative sign, even if there is a text.
    // From 0 up it uses the low byte as the character, so 300 gives character 44, and a text that
    // is not empty takes the character's place.
    void SetSign(Integer sign);
    Integer GetColor() const { return FColor; }
    void SetColor(Integer color);
    Integer GetSize() const { return FSize; }
    void SetSize(Integer size);

    void CalcBounds(TFloatRect& rect) override;
    // The same 8 for named points too, however long the text is.
    Integer GetDataSize() override { return 8; }
    // Overriding one overload hides the TStream overload of the same name; the using declarations
    // below bring it back for callers holding this type.
    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    bool HitTest(ThsMapSurface* surface, const TFloatPoint& point) override;
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

protected:
    void WritePointFields(MapWriter& writer);
    void ReadPointFields(MapReader& reader);

    TFloatPoint FPoint;
    AnsiString FText;
    Integer FSign = 0; // character of the sign font; negative: a small square
    Integer FColor = 0;
    // DrawPointSign takes a size in screen pixels and multiplies it by the picture's pixel ratio:
    // 12 at a ratio of 3 asks for a font height of 36.
    Integer FSize = 0;
};

class ThsNamedPointMapObject : public TFloatPointMapObject
{
    DECLARE_CLASS(ThsNamedPointMapObject, TFloatPointMapObject)

public:
    explicit ThsNamedPointMapObject(Integer id);

    bool GetShowName() const { return FShowName; }
    void SetShowName(bool value);

    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

private:
    bool FShowName = false;
};

class ThsLineMapObject : public ThsGenericMapObject
{
    DECLARE_CLASS(ThsLineMapObject, ThsGenericMapObject)

public:
    explicit ThsLineMapObject(Integer id);

    const TFloatPoint& GetStartPoint() const { return FStartPoint; }
    void SetStartPoint(const TFloatPoint& point);
    const TFloatPoint& GetEndPoint() const { return FEndPoint; }
    void SetEndPoint(const TFloatPoint& point);

    void CalcBounds(TFloatRect& rect) override;
    // The arc, rectangle, text, round rectangle and ellipse inherit this figure unchanged.
    Integer GetDataSize() override { return 20; }
    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    bool HitTest(ThsMapSurface* surface, const TFloatPoint& point) override;
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

protected:
    // The two points also serve the shapes derived from the line: for a rectangle they are the
    // opposite corners from which GetRect builds its result.
    TFloatPoint FStartPoint;
    TFloatPoint FEndPoint;
};

class ThsArcMapObject : public ThsLineMapObject
{
    DECLARE_CLASS(ThsArcMapObject, ThsLineMapObject)

public:
    explicit ThsArcMapObject(Integer id);

    Single GetStartAngle() const { return FStartAngle; }
    Single GetEndAngle() const { return FEndAngle; }
    void SetAngles(Single startAngle, Single endAngle);

    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    // An arc cannot be picked by a point; without this override the line's test would answer for
    // it.
    bool HitTest(ThsMapSurface*, const TFloatPoint&) override { return false; }
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

private:
    // ThsMapSurface::DrawArc places an angle a at twice a round the box's centre, anticlockwise
    // from the right. In a box 100 wide, pi/4 gives x = right - 100 * 0.5, the centre, and y = 50
    // above the centre.
    Single FStartAngle = 0; // radians
    Single FEndAngle = 0;
};

class TFloatRectMapObject : public ThsLineMapObject
{
    DECLARE_CLASS(TFloatRectMapObject, ThsLineMapObject)

public:
    explicit TFloatRectMapObject(Integer id);

    // Built anew from the two points at each call, so altering the result does not alter the
    // object; use SetRect for that.
    TFloatRect GetRect() const { return FloatRectFromPoints(FStartPoint, FEndPoint); }
    void SetRect(TFloatRect rect);

    // The stream methods are not overridden here, so the line's overloads, with the TStream ones
    // it brought back, stay visible without using declarations.
    void Draw(ThsMapSurface* surface) override;
    bool HitTest(ThsMapSurface* surface, const TFloatPoint& point) override;
};

class ThsTextMapObject : public TFloatRectMapObject
{
    DECLARE_CLASS(ThsTextMapObject, TFloatRectMapObject)

public:
    explicit ThsTextMapObject(Integer id);

    const AnsiString& GetText() const { return FText; }
    // LayoutTextLines starts a new line at a carriage return and skips a line feed right after it;
    // a line feed alone breaks nothing.
    void SetText(const AnsiString& text);
    const ThsFontData& GetFont() const { return FFont; }
    void SetFont(const ThsFontData& font);

    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    bool HitTest(ThsMapSurface* surface, const TFloatPoint& point) override;
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

private:
    // Whether the point lies in the box turned by the font's angle.
    bool InTurnedBox(const TFloatPoint& point) const;

    AnsiString FText;
    // The angle is in degrees, unlike the arc's radians. The font height comes from the box, not
    // from this data: two lines in a box 40 pixels high get 20 each, and the font 18 at a multiple
    // of 90 degrees or 16 at another angle.
    ThsFontData FFont;
    std::array<Byte, 8> FReserved1{}; // kept as read, written back unchanged
    Integer FReserved2 = 0;
};

class ThsRoundRectMapObject : public TFloatRectMapObject
{
    DECLARE_CLASS(ThsRoundRectMapObject, TFloatRectMapObject)

public:
    explicit ThsRoundRectMapObject(Integer id);

    Single GetCorner() const { return FCorner; }
    // DrawRoundRect uses the one value for both the width and the height of the corner curve.
    void SetCorner(Single corner);

    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

private:
    Single FCorner = 0; // pixels, not scaled with the view
};

class ThsEllipseMapObject : public TFloatRectMapObject
{
    DECLARE_CLASS(ThsEllipseMapObject, TFloatRectMapObject)

public:
    explicit ThsEllipseMapObject(Integer id);

    void Draw(ThsMapSurface* surface) override;
    // An ellipse cannot be picked by a point; this keeps the rectangle's test from answering for
    // its box.
    bool HitTest(ThsMapSurface*, const TFloatPoint&) override { return false; }
};

class ThsPolyLineMapObject : public ThsGenericMapObject
{
    DECLARE_CLASS(ThsPolyLineMapObject, ThsGenericMapObject)

public:
    explicit ThsPolyLineMapObject(Integer id);

    Integer GetPartCount() const { return Integer(FParts.size()); }
    // The points of part index; an index outside the parts raises EhsMapError.
    const TFloatPoints& GetPointCount(Integer index) const;
    const ThsPolyPoints& GetParts() const { return FParts; }
    // Taken by value, so a caller that no longer needs its points can move them in and spare a
    // copy.
    void SetParts(ThsPolyPoints parts);
    Byte GetFlag() const { return FFlag; }

    void CalcBounds(TFloatRect& rect) override;
    Integer GetDataSize() override;
    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    bool HitTest(ThsMapSurface* surface, const TFloatPoint& point) override;
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

protected:
    // Each part is a separate run of points with its own length; nothing joins the end of one to
    // the start of the next.
    ThsPolyPoints FParts;
    Byte FFlag = 0; // kept as read, written back unchanged
};

// ThsMapSurface::DrawRegion fills all rings at once by the alternate rule: a ring inside another
// is a hole, and a third inside that is filled again. A ring of fewer than three points is left
// out of the fill.
class ThsRegionMapObject : public ThsPolyLineMapObject
{
    DECLARE_CLASS(ThsRegionMapObject, ThsPolyLineMapObject)

public:
    explicit ThsRegionMapObject(Integer id);

    // The added 8 equals the size of FReserved.
    Integer GetDataSize() override { return ThsPolyLineMapObject::GetDataSize() + 8; }
    void WriteToStream(MapWriter& writer) override;
    void ReadFromStream(MapReader& reader) override;
    void Draw(ThsMapSurface* surface) override;
    bool HitTest(ThsMapSurface* surface, const TFloatPoint& point) override;
    using ThsGenericMapObject::ReadFromStream;
    using ThsGenericMapObject::WriteToStream;

private:
    std::array<Byte, 8> FReserved{}; // kept as read, written back unchanged
};
