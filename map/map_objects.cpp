/*
 * Implements the shapes placed on a map: how they store their geometry, work out bounds, read and
 * write their bodies, draw themselves and answer whether a point hits them. Most setters compare
 * the new value with the stored one, store it, drop the cached bounds if the geometry moved, and
 * report through Changed to OnChange. Drawing is reported by the same event under a different
 * reason. A derived shape calls its base reader or writer first and then handles its own fields,
 * so both sides must keep the same field order. The body does not hold the kind, so a caller has
 * to pick the class through CreateMapObject before reading.
 */
#include "map/map_objects.h"

#include "map/map_stream.h"
#include "map/map_strings.h"
#include "map/map_surface.h"
#include "platform/rtl/streams.h"

#include <numbers>

// Shared by all objects; reading an object from a stream moves it past the id read, so that ids
// handed out from it later do not collide with loaded ones.
Integer NextMapObjectId = 0;

IMPLEMENT_CLASS(ThsGenericMapObject)
IMPLEMENT_CLASS(TFloatPointMapObject)
IMPLEMENT_CLASS(ThsNamedPointMapObject)
IMPLEMENT_CLASS(ThsLineMapObject)
IMPLEMENT_CLASS(ThsArcMapObject)
IMPLEMENT_CLASS(TFloatRectMapObject)
IMPLEMENT_CLASS(ThsTextMapObject)
IMPLEMENT_CLASS(ThsRoundRectMapObject)
IMPLEMENT_CLASS(ThsEllipseMapObject)
IMPLEMENT_CLASS(ThsPolyLineMapObject)
IMPLEMENT_CLASS(ThsRegionMapObject)

// ---- base ----------------------------------------------------------------------------------------

void ThsGenericMapObject::SetKind(Byte kind)
{
    // Derived constructors run after their base's, so an arc is first kKindLine and then kKindArc;
    // the last call decides the kind.
    if (kind == FKind)
        return;
    FKind = kind;
    Changed(kObjectChanged);
}

void ThsGenericMapObject::Changed(Byte reason)
{
    // Listeners get both edits and drawings here and have to tell them apart by reason; a listener
    // that repaints on kObjectDrawn would draw again and again.
    if (OnChange)
        OnChange(this, FId, reason);
}

void ThsGenericMapObject::WriteToStream(MapWriter& writer)
{
    writer.WriteI32(FId);
}

void ThsGenericMapObject::ReadFromStream(MapReader& reader)
{
    FId = reader.ReadI32();
    // With the counter at 10, reading id 41 moves it to 42, while reading id 5 leaves it alone.
    // INT32_MAX is kept as it is because adding one would overflow a signed integer.
    if (FId >= NextMapObjectId)
        NextMapObjectId = FId == INT32_MAX ? FId : FId + 1;
}

void ThsGenericMapObject::WriteToStream(TStream* stream)
{
    MapWriter writer(*stream);
    WriteToStream(writer);
    // Flushing comes after the whole body, since the writer is local and ends with this method.
    writer.Flush();
}

void ThsGenericMapObject::ReadFromStream(TStream* stream)
{
    // The reader is given the object's class name with the method name, so the label tells which
    // kind of object was being read.
    MapReader reader(*stream, ClassName() + ".ReadFromStream");
    ReadFromStream(reader);
    reader.Finish();
}

bool ObjectIntersectsRect(ThsGenericMapObject* object, const TFloatRect& rect)
{
    // Compares boxes only. A line from (0,0) to (10,10) counts as meeting the rectangle
    // (8,0)-(9,1), although the line itself passes outside it.
    return FloatRectsIntersect(rect, object->GetBounds());
}

std::unique_ptr<ThsGenericMapObject> CreateMapObject(Byte kind, Integer id)
{
    // An unknown kind gives nullptr instead of an error, so callers have to check the result. A
    // new shape needs a case here, or it cannot be created from its kind.
    switch (kind) {
    case kKindPoint:
        return std::make_unique<TFloatPointMapObject>(id);
    case kKindLine:
        return std::make_unique<ThsLineMapObject>(id);
    case kKindPolyLine:
        return std::make_unique<ThsPolyLineMapObject>(id);
    case kKindRegion:
        return std::make_unique<ThsRegionMapObject>(id);
    case kKindArc:
        return std::make_unique<ThsArcMapObject>(id);
    case kKindText:
        return std::make_unique<ThsTextMapObject>(id);
    case kKindRect:
        return std::make_unique<TFloatRectMapObject>(id);
    case kKindRoundRect:
        return std::make_unique<ThsRoundRectMapObject>(id);
    case kKindEllipse:
        return std::make_unique<ThsEllipseMapObject>(id);
    case kKindNamedPoint:
        return std::make_unique<ThsNamedPointMapObject>(id);
    default:
        return nullptr;
    }
}

// ---- points --------------------------------------------------------------------------------------

TFloatPointMapObject::TFloatPointMapObject(Integer id) : ThsGenericMapObject(id)
{
    SetKind(kKindPoint);
}

void TFloatPointMapObject::SetPoint(const TFloatPoint& point)
{
    if (FloatPointsEqual(point, FPoint))
        return;
    FPoint = point;
    // The cached bounds go before the notification, so a listener that asks for them while
    // handling the change gets the new box.
    InvalidateBounds();
    Changed(kObjectChanged);
}

void TFloatPointMapObject::SetText(const AnsiString& text)
{
    if (text == FText)
        return;
    FText = text;
    Changed(kObjectChanged);
}

void TFloatPointMapObject::SetSign(Integer sign)
{
    if (sign == FSign)
        return;
    FSign = sign;
    Changed(kObjectChanged);
}

void TFloatPointMapObject::SetColor(Integer color)
{
    if (color == FColor)
        return;
    FColor = color;
    Changed(kObjectChanged);
}

void TFloatPointMapObject::SetSize(Integer size)
{
    if (size == FSize)
        return;
    FSize = size;
    Changed(kObjectChanged);
}

void TFloatPointMapObject::CalcBounds(TFloatRect& rect)
{
    // Widens the single point by kMapEpsilon on each side instead of giving a box of zero size.
    rect = {FPoint.X - kMapEpsilon, FPoint.Y - kMapEpsilon, FPoint.X + kMapEpsilon, FPoint.Y + kMapEpsilon};
}

void TFloatPointMapObject::WritePointFields(MapWriter& writer)
{
    // ReadPointFields must take these fields in the same order. The named point writes them a
    // second time through this method, so a field added here appears twice in its body.
    writer.WritePoint(FPoint);
    writer.WriteString(FText);
    writer.WriteI32(FSign);
    writer.WriteI32(FColor);
    writer.WriteI32(FSize);
}

void TFloatPointMapObject::ReadPointFields(MapReader& reader)
{
    FPoint = reader.ReadPoint();
    FText = reader.ReadString();
    FSign = reader.ReadI32();
    FColor = reader.ReadI32();
    FSize = reader.ReadI32();
    // The fields were set directly, not through the setters, so the old bounds must be dropped
    // here. Notifying is left to the calling ReadFromStream.
    InvalidateBounds();
}

void TFloatPointMapObject::WriteToStream(MapWriter& writer)
{
    ThsGenericMapObject::WriteToStream(writer);
    WritePointFields(writer);
}

void TFloatPointMapObject::ReadFromStream(MapReader& reader)
{
    ThsGenericMapObject::ReadFromStream(reader);
    ReadPointFields(reader);
    Changed(kObjectChanged);
}

void TFloatPointMapObject::Draw(ThsMapSurface* surface)
{
    // A plain point passes an empty string, so its FText is stored and saved but not drawn.
    surface->DrawPointSign(FPoint, FSign, AnsiString(), DefaultSignFont(), FColor, FSize);
    Changed(kObjectDrawn);
}

bool TFloatPointMapObject::HitTest(ThsMapSurface* surface, const TFloatPoint& point)
{
    // Both points are converted to window coordinates first, so the tolerance of 5 stays the same
    // on screen at any zoom. This needs a real surface, unlike the tests that work in map units.
    return WindowPointsNear(surface->MapPointToWindowPoint(FPoint), surface->MapPointToWindowPoint(point), 5);
}

ThsNamedPointMapObject::ThsNamedPointMapObject(Integer id) : TFloatPointMapObject(id)
{
    SetKind(kKindNamedPoint);
}

void ThsNamedPointMapObject::SetShowName(bool value)
{
    if (value == FShowName)
        return;
    FShowName = value;
    Changed(kObjectChanged);
}

// The body holds the point fields twice; both copies are the same values.
void ThsNamedPointMapObject::WriteToStream(MapWriter& writer)
{
    TFloatPointMapObject::WriteToStream(writer);
    WritePointFields(writer);
    writer.WriteBool(FShowName);
}

void ThsNamedPointMapObject::ReadFromStream(MapReader& reader)
{
    TFloatPointMapObject::ReadFromStream(reader);
    ReadPointFields(reader); // the second copy wins
    FShowName = reader.ReadBool();
    // The base reader has already reported a change, before the second copy and FShowName were
    // read; this call reports the finished object.
    Changed(kObjectChanged);
}

void ThsNamedPointMapObject::Draw(ThsMapSurface* surface)
{
    if (FShowName && !FText.empty()) {
        // With the name shown, the surface's control font color and size take the place of FColor
        // and FSize. A hidden or empty name falls through to the plain sign below.
        surface->DrawPointSign(FPoint, FSign, FText, surface->GetCurrentFont(),
                               surface->GetControlFontColor(), surface->GetControlFontSize());
        Changed(kObjectDrawn);
        return;
    }
    TFloatPointMapObject::Draw(surface);
}

// ---- lines and rectangles ------------------------------------------------------------------------

ThsLineMapObject::ThsLineMapObject(Integer id) : ThsGenericMapObject(id)
{
    SetKind(kKindLine);
}

void ThsLineMapObject::SetStartPoint(const TFloatPoint& point)
{
    if (FloatPointsEqual(point, FStartPoint))
        return;
    FStartPoint = point;
    InvalidateBounds();
    Changed(kObjectChanged);
}

void ThsLineMapObject::SetEndPoint(const TFloatPoint& point)
{
    if (FloatPointsEqual(point, FEndPoint))
        return;
    FEndPoint = point;
    InvalidateBounds();
    Changed(kObjectChanged);
}

void ThsLineMapObject::CalcBounds(TFloatRect& rect)
{
    // The end points may lie in any order. A line from (8,2) to (3,6) gets the box (3,2)-(8,6),
    // while the stored points keep their direction.
    rect = FloatRectFromPoints(FStartPoint, FEndPoint);
    NormalizeFloatRect(rect);
}

void ThsLineMapObject::WriteToStream(MapWriter& writer)
{
    ThsGenericMapObject::WriteToStream(writer);
    writer.WritePoint(FStartPoint);
    writer.WritePoint(FEndPoint);
}

void ThsLineMapObject::ReadFromStream(MapReader& reader)
{
    ThsGenericMapObject::ReadFromStream(reader);
    FStartPoint = reader.ReadPoint();
    FEndPoint = reader.ReadPoint();
    InvalidateBounds();
    Changed(kObjectChanged);
}

void ThsLineMapObject::Draw(ThsMapSurface* surface)
{
    surface->DrawLine(FStartPoint, FEndPoint);
    Changed(kObjectDrawn);
}

namespace {

// Nothing farther than the pick band from an object's bounds can be near it; the cheap test spares
// the band geometry for almost every object of a layer.
bool NearBounds(const TFloatPoint& point, TFloatRect bounds, Single margin)
{
    // The comparisons below need Left <= Right and Top <= Bottom; bounds is a copy, so the
    // caller's rectangle is not changed.
    NormalizeFloatRect(bounds);
    return point.X >= bounds.Left - margin && point.X <= bounds.Right + margin &&
           point.Y >= bounds.Top - margin && point.Y <= bounds.Bottom + margin;
}

// Slightly wider than the pick band, so that rounding at its edge does not reject a point the
// exact test would accept.
constexpr Single kBandMargin = kLinePickHalfWidth + 0.01f;

} // namespace

bool ThsLineMapObject::HitTest(ThsMapSurface*, const TFloatPoint& point)
{
    // The test works in map units and ignores the surface, so the pick distance does not follow
    // the zoom.
    if (!NearBounds(point, GetBounds(), kBandMargin))
        return false;
    return PointNearSegment(point, FStartPoint, FEndPoint);
}

ThsArcMapObject::ThsArcMapObject(Integer id) : ThsLineMapObject(id)
{
    SetKind(kKindArc);
}

void ThsArcMapObject::SetAngles(Single startAngle, Single endAngle)
{
    // Both angles are set in one call, so changing the pair sends a single notification.
    if (startAngle == FStartAngle && endAngle == FEndAngle)
        return;
    FStartAngle = startAngle;
    FEndAngle = endAngle;
    Changed(kObjectChanged);
}

void ThsArcMapObject::WriteToStream(MapWriter& writer)
{
    ThsLineMapObject::WriteToStream(writer);
    writer.WriteSingle(FStartAngle);
    writer.WriteSingle(FEndAngle);
}

void ThsArcMapObject::ReadFromStream(MapReader& reader)
{
    ThsLineMapObject::ReadFromStream(reader);
    FStartAngle = reader.ReadSingle();
    FEndAngle = reader.ReadSingle();
    Changed(kObjectChanged);
}

void ThsArcMapObject::Draw(ThsMapSurface* surface)
{
    // The two inherited line points serve as opposite corners of the rectangle the arc is drawn
    // in.
    surface->DrawArc(FloatRectFromPoints(FStartPoint, FEndPoint), FStartAngle, FEndAngle);
    Changed(kObjectDrawn);
}

TFloatRectMapObject::TFloatRectMapObject(Integer id) : ThsLineMapObject(id)
{
    SetKind(kKindRect);
}

void TFloatRectMapObject::SetRect(TFloatRect rect)
{
    // After this the start point is the top left corner and the end point the bottom right,
    // whichever way the caller dragged the rectangle.
    NormalizeFloatRect(rect);
    if (FloatPointsEqual(rect.TopLeft(), FStartPoint) && FloatPointsEqual(rect.BottomRight(), FEndPoint))
        return;
    // Each point setter notifies on its own, so a listener can be called up to three times, and
    // during the first call the end point is still the old one.
    SetStartPoint(rect.TopLeft());
    SetEndPoint(rect.BottomRight());
    Changed(kObjectChanged);
}

void TFloatRectMapObject::Draw(ThsMapSurface* surface)
{
    surface->DrawRect(GetRect());
    Changed(kObjectDrawn);
}

bool TFloatRectMapObject::HitTest(ThsMapSurface*, const TFloatPoint& point)
{
    // The whole inside counts as a hit, not just the outline.
    return PointInFloatRect(point, GetRect());
}

ThsTextMapObject::ThsTextMapObject(Integer id) : TFloatRectMapObject(id), FFont(DefaultLabelFont())
{
    SetKind(kKindText);
}

void ThsTextMapObject::SetText(const AnsiString& text)
{
    if (text == FText)
        return;
    FText = text;
    Changed(kObjectChanged);
}

void ThsTextMapObject::SetFont(const ThsFontData& font)
{
    if (FontDataEquals(font, FFont))
        return;
    FFont = font;
    Changed(kObjectChanged);
}

void ThsTextMapObject::WriteToStream(MapWriter& writer)
{
    TFloatRectMapObject::WriteToStream(writer);
    writer.WriteString(FText);
    writer.WriteFont(FFont);
    // The reserved fields are written back as they were read, so loading and saving keeps their
    // contents and the length of the body.
    writer.WriteBytes(FReserved1.data(), FReserved1.size());
    writer.WriteI32(FReserved2);
}

void ThsTextMapObject::ReadFromStream(MapReader& reader)
{
    TFloatRectMapObject::ReadFromStream(reader);
    FText = reader.ReadString();
    FFont = reader.ReadFont();
    reader.ReadBytes(FReserved1.data(), FReserved1.size());
    FReserved2 = reader.ReadI32();
    Changed(kObjectChanged);
}

void ThsTextMapObject::Draw(ThsMapSurface* surface)
{
    // DrawTextBlock takes no font, so the object's font has to be selected first.
    surface->SetFont(FFont);
    surface->DrawTextBlock(GetRect(), FText);
    Changed(kObjectDrawn);
}

bool ThsTextMapObject::HitTest(ThsMapSurface* surface, const TFloatPoint& point)
{
    if (!InTurnedBox(point))
        return false;
    // Without a surface only the geometry decides. With one, the test below also selects this
    // object's font on the surface and does not restore the previous one.
    if (surface == nullptr)
        return true;
    // A text the view leaves out as too small to read is not there for the user to point at.
    surface->SetFont(FFont);
    return surface->ShowsTextBlock(GetRect(), FText);
}

bool ThsTextMapObject::InTurnedBox(const TFloatPoint& point) const
{
    const TFloatPoint s = FStartPoint;
    const TFloatPoint e = FEndPoint;
    // However turned, the box stays within its diagonal of the corner it turns about.
    const double dx = double(e.X) - s.X;
    const double dy = double(e.Y) - s.Y;
    const double px = double(point.X) - e.X;
    const double py = double(point.Y) - s.Y;
    // Compares squared lengths to avoid a root; the small extras absorb rounding. For corners
    // (0,0) and (3,4) the squared diagonal is 25 and the pivot is (3,0), so the point (9,0) with
    // 36 is rejected before the polygon is built.
    if (px * px + py * py > (dx * dx + dy * dy) * 1.0001 + 1e-6)
        return false;
    // The ring is closed by repeating its first corner. Index 3 is (e.X, s.Y), the pivot used
    // below and in the distance test above, so reordering the corners would turn the box about the
    // wrong one.
    const TFloatPoints ring{{s.X, s.Y}, {s.X, e.Y}, {e.X, e.Y}, {e.X, s.Y}, {s.X, s.Y}};
    // FFont.Angle is in degrees and its sign is reversed for RotatePoints: 90 becomes -pi/2.
    const Extended angle = -Extended(FFont.Angle) * std::numbers::pi_v<long double> / 180;
    return PointInPolygon(point, RotatePoints(ring[3], ring, angle));
}

ThsRoundRectMapObject::ThsRoundRectMapObject(Integer id) : TFloatRectMapObject(id)
{
    SetKind(kKindRoundRect);
}

void ThsRoundRectMapObject::SetCorner(Single corner)
{
    if (corner == FCorner)
        return;
    FCorner = corner;
    Changed(kObjectChanged);
}

void ThsRoundRectMapObject::WriteToStream(MapWriter& writer)
{
    TFloatRectMapObject::WriteToStream(writer);
    writer.WriteSingle(FCorner);
}

void ThsRoundRectMapObject::ReadFromStream(MapReader& reader)
{
    TFloatRectMapObject::ReadFromStream(reader);
    FCorner = reader.ReadSingle();
    Changed(kObjectChanged);
}

void ThsRoundRectMapObject::Draw(ThsMapSurface* surface)
{
    surface->DrawRoundRect(GetRect(), FCorner);
    Changed(kObjectDrawn);
}

ThsEllipseMapObject::ThsEllipseMapObject(Integer id) : TFloatRectMapObject(id)
{
    SetKind(kKindEllipse);
}

void ThsEllipseMapObject::Draw(ThsMapSurface* surface)
{
    surface->DrawEllipse(GetRect());
    Changed(kObjectDrawn);
}

// ---- polylines and regions -----------------------------------------------------------------------

ThsPolyLineMapObject::ThsPolyLineMapObject(Integer id) : ThsGenericMapObject(id)
{
    SetKind(kKindPolyLine);
}

const TFloatPoints& ThsPolyLineMapObject::GetPointCount(Integer index) const
{
    // Despite its name this returns the points of one part, not a number. Valid indexes run from 0
    // to GetPartCount() - 1; the reference is good only until the parts are replaced.
    if (index < 0 || index >= GetPartCount())
        RaiseMapError(this, "GetPointCount", SMapIndexOutOfBounds);
    return FParts[std::size_t(index)];
}

void ThsPolyLineMapObject::SetParts(ThsPolyPoints parts)
{
    // Takes the parts by value and moves them in, so a caller can hand over its vectors without a
    // copy. There is no comparison with the old parts, so each call notifies.
    FParts = std::move(parts);
    InvalidateBounds();
    Changed(kObjectChanged);
}

void ThsPolyLineMapObject::CalcBounds(TFloatRect& rect)
{
    rect = {};
    bool first = true;
    for (const TFloatPoints& part : FParts) {
        if (part.empty())
            continue;
        const TFloatRect b = FloatPointsBounds(part);
        if (first) {
            // The first part with points seeds the box. Starting from the zero rectangle would
            // pull in the origin: parts spanning X 5 to 8 and 7 to 12 give 5 to 12, not 0 to 12.
            // Without points the result stays zero.
            rect = b;
            first = false;
            continue;
        }
        rect.Left = std::min(rect.Left, b.Left);
        rect.Top = std::min(rect.Top, b.Top);
        rect.Right = std::max(rect.Right, b.Right);
        rect.Bottom = std::max(rect.Bottom, b.Bottom);
    }
}

Integer ThsPolyLineMapObject::GetDataSize()
{
    Int64 points = 0;
    for (const TFloatPoints& part : FParts)
        points += Int64(part.size());
    // Summed in 64 bits and narrowed at the end. Two parts with 3 and 5 points give 8 + 8 + 64 =
    // 80.
    return Integer(8 + 4 * Int64(FParts.size()) + 8 * points);
}

void ThsPolyLineMapObject::WriteToStream(MapWriter& writer)
{
    ThsGenericMapObject::WriteToStream(writer);
    writer.WriteI32(Integer(FParts.size()));
    for (const TFloatPoints& part : FParts) {
        writer.WriteI32(Integer(part.size()));
        for (const TFloatPoint& p : part)
            writer.WritePoint(p);
    }
    writer.WriteU8(FFlag);
}

void ThsPolyLineMapObject::ReadFromStream(MapReader& reader)
{
    ThsGenericMapObject::ReadFromStream(reader);
    const Integer partCount = reader.ReadI32();
    // The check has to come before the allocation: a negative count cast to size_t would turn into
    // a huge one. A part takes at least 4 bytes, its own point count, and a point takes 8.
    reader.RequireCount(partCount, 4, SMapBadPartCount);
    FParts.assign(std::size_t(partCount), TFloatPoints());
    for (TFloatPoints& part : FParts) {
        const Integer pointCount = reader.ReadI32();
        reader.RequireCount(pointCount, 8, SMapBadPointCount);
        part.resize(std::size_t(pointCount));
        for (TFloatPoint& p : part)
            p = reader.ReadPoint();
    }
    FFlag = reader.ReadU8();
    InvalidateBounds();
}

void ThsPolyLineMapObject::Draw(ThsMapSurface* surface)
{
    for (const TFloatPoints& part : FParts)
        surface->DrawPolyline(part);
    Changed(kObjectDrawn);
}

bool ThsPolyLineMapObject::HitTest(ThsMapSurface*, const TFloatPoint& point)
{
    // The bounds cover all parts, so one test can spare the walk through each segment.
    if (!NearBounds(point, GetBounds(), kBandMargin))
        return false;
    for (const TFloatPoints& part : FParts)
        if (PointNearPolyline(point, part))
            return true;
    return false;
}

ThsRegionMapObject::ThsRegionMapObject(Integer id) : ThsPolyLineMapObject(id)
{
    SetKind(kKindRegion);
}

void ThsRegionMapObject::WriteToStream(MapWriter& writer)
{
    ThsPolyLineMapObject::WriteToStream(writer);
    writer.WriteBytes(FReserved.data(), FReserved.size());
}

void ThsRegionMapObject::ReadFromStream(MapReader& reader)
{
    ThsPolyLineMapObject::ReadFromStream(reader);
    reader.ReadBytes(FReserved.data(), FReserved.size());
    // The polyline reader sends no notification itself, so this is the only one for a region, sent
    // once its reserved bytes are in.
    Changed(kObjectChanged);
}

void ThsRegionMapObject::Draw(ThsMapSurface* surface)
{
    surface->DrawRegion(FParts);
    Changed(kObjectDrawn);
}

bool ThsRegionMapObject::HitTest(ThsMapSurface*, const TFloatPoint& point)
{
    // A region is hit by its inside, not by nearness to its outline, so kMapEpsilon is enough
    // margin here instead of the pick band.
    if (!NearBounds(point, GetBounds(), kMapEpsilon))
        return false;
    // Being inside one part is enough, so a part lying within another does not act as a hole when
    // picking.
    for (Integer i = 0; i < GetPartCount(); ++i)
        if (PointInPolygon(point, GetPointCount(i)))
            return true;
    return false;
}
