/*
 * Checks how each kind of map object is streamed, numbered, measured and hit by a point. One
 * hand-built stream holding all ten kinds is loaded through a list, which picks the class by the
 * kind byte, and must be saved again unchanged. Other tests call single objects directly, where
 * the body starts with the id and has no kind byte. The hit tests pass a null view, so they cover
 * only what an object can decide from its own geometry.
 */
#include "map/map_layers.h"
#include "map/map_objects.h"

#include "map/map_stream.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

namespace {

// Every object kind once, in bounds order (Left ascending), so that a save writes them back in
// the same order.
Bytes EveryKindList()
{
    ByteBuilder b;
    // The count must match the number of objects below; change both together.
    b.I32(10);
    b.U8(1).I32(1).Pt(0, 0).Str("A").I32(33).I32(0xFF).I32(10);              // point
    b.U8(2).I32(2).Pt(10, 0).Pt(15, 5);                                      // line
    // Two parts, each led by its own point count: two points, then one. The flag byte closes the
    // body.
    b.U8(3).I32(3).I32(2).I32(2).Pt(20, 0).Pt(25, 5).I32(1).Pt(21, 1).U8(7); // polyline, flag 7
    // Laid out like a polyline, with eight more bytes after the flag. They are not zero, so a
    // writer that dropped or cleared them would be noticed.
    b.U8(4)
        .I32(4)
        .I32(1)
        .I32(3)
        .Pt(30, 0)
        .Pt(35, 0)
        .Pt(35, 5)
        .U8(0)                                              // region
        .Raw({1, 2, 3, 4, 5, 6, 7, 8});                     // reserved
    b.U8(5).I32(5).Pt(40, 0).Pt(45, 5).F32(0.5f).F32(1.5f); // arc
    b.U8(6)
        .I32(6)
        .Pt(50, 0)
        .Pt(60, 5)
        .Str("Текст"_cp) // text
        .Font("Courier New", 3, 0x00FF00, 0x1FFFFFFF, 1, 2, 30)
        .Raw({9, 10, 11, 12, 13, 14, 15, 16})
        .I32(77);                              // reserved 1, 2
    b.U8(7).I32(7).Pt(70, 0).Pt(75, 5);        // rectangle
    b.U8(8).I32(8).Pt(80, 0).Pt(85, 5).F32(4); // rounded rectangle
    b.U8(9).I32(9).Pt(90, 0).Pt(95, 5);        // ellipse
    // The point fields come twice in a row, and the last byte is the one GetShowName reports.
    b.U8(10)
        .I32(10)
        .Pt(100, 0)
        .Str("Name")
        .I32(164)
        .I32(0)
        .I32(18) // named point
        .Pt(100, 0)
        .Str("Name")
        .I32(164)
        .I32(0)
        .I32(18)
        .U8(1);
    return b.Data;
}

} // namespace

TEST(MapObjects, EveryKindRoundTripsByteExactly)
{
    TMemoryStream in;
    LoadBytes(in, EveryKindList());
    ThsMapObjectList list(true);
    list.LoadFromStream(&in);
    ASSERT_EQ(list.GetCount(), 10);
    for (Integer i = 0; i < 10; ++i) {
        EXPECT_EQ(list.GetItem(i)->GetKind(), i + 1) << i;
        EXPECT_EQ(list.GetItem(i)->GetId(), i + 1) << i;
    }
    // The cast proves that the kind byte led to the right class, which the kind number alone would
    // not.
    auto* point = dynamic_cast<TFloatPointMapObject*>(list.GetItem(0));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetText(), "A");
    EXPECT_EQ(point->GetSign(), 33);
    auto* poly = dynamic_cast<ThsPolyLineMapObject*>(list.GetItem(2));
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetPartCount(), 2);
    // Despite its name, the method returns a container for the given part and not a number; part 1
    // has one entry.
    EXPECT_EQ(poly->GetPointCount(1).size(), 1u);
    EXPECT_EQ(poly->GetFlag(), 7);
    auto* text = dynamic_cast<ThsTextMapObject*>(list.GetItem(5));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Текст"_cp);
    EXPECT_EQ(text->GetFont().Name, "Courier New");
    EXPECT_EQ(text->GetFont().Angle, 30);
    auto* named = dynamic_cast<ThsNamedPointMapObject*>(list.GetItem(9));
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->GetShowName());

    EXPECT_FALSE(list.GetSorted()) << "a read list is not known to be sorted";
    TMemoryStream out;
    // Saving puts the list in bounds order, which leaves this one as it was because its Left
    // values already rise.
    list.SaveToStream(&out);
    EXPECT_EQ(StreamBytes(out), EveryKindList());
}

TEST(MapObjects, NamedPointBodyHoldsThePointFieldsTwice)
{
    ThsNamedPointMapObject named(3);
    named.SetPoint({1, 2});
    named.SetText("abc");
    ThsMapObjectList list(false);
    // The object lives on the stack, so the list must not own it; Clear(false) then takes it off
    // undeleted before the list ends.
    list.Add(&named, false);
    TMemoryStream out;
    list.SaveToStream(&out);
    list.Clear(false);
    // Count, then the kind byte and the body.
    EXPECT_EQ(StreamBytes(out).size(), 4u + 1 + 4 + 2 * (8 + 4 + 3 + 12) + 1);
}

TEST(MapObjects, ReadingRaisesTheObjectCounterPastItsId)
{
    // The counter is global, so the test sets it to a known value first.
    NextMapObjectId = 5;
    TMemoryStream in;
    LoadBytes(in, ByteBuilder().I32(7).Pt(1, 1).Pt(2, 2).Data);
    ThsLineMapObject line(-1);
    line.ReadFromStream(&in);
    // Id 7 is not below the counter at 5, so the counter becomes 7 + 1. Id 3 further down is below
    // 8 and must not pull it back, or new objects could repeat ids in use.
    EXPECT_EQ(NextMapObjectId, 8);
    LoadBytes(in, ByteBuilder().I32(3).Pt(1, 1).Pt(2, 2).Data);
    line.ReadFromStream(&in);
    EXPECT_EQ(NextMapObjectId, 8);
}

TEST(MapObjects, EmptyPolylineBoundsSizeAndBody)
{
    ThsPolyLineMapObject poly(4);
    const TFloatRect b = poly.GetBounds();
    EXPECT_EQ(b.Left + b.Top + b.Right + b.Bottom, 0);
    // This is not the length of the body, which takes 9 bytes below: id 4, part count 4 and flag
    // 1.
    EXPECT_EQ(poly.GetDataSize(), 8);
    TMemoryStream out;
    poly.WriteToStream(&out);
    EXPECT_EQ(StreamBytes(out), ByteBuilder().I32(4).I32(0).U8(0).Data);
    EXPECT_THROW(poly.GetPointCount(-1), EhsMapError);
    // With no parts, even index 0 is out of range.
    EXPECT_THROW(poly.GetPointCount(0), EhsMapError);
    // EXPECT_THROW does not hand over the exception, so the call is repeated to read its message.
    try {
        poly.GetPointCount(0);
    } catch (const EhsMapError& e) {
        EXPECT_EQ(e.Message(), "ThsPolyLineMapObject.GetPointCount: Index out of bounds.");
    }
}

TEST(MapObjects, SetRectNormalisesAndRepeatsSilently)
{
    TFloatRectMapObject rect(1);
    int notices = 0;
    // The comparison adds 1 or 0, so notices for other reasons are not counted.
    rect.OnChange = [&](TObject*, Integer, Byte reason) { notices += reason == kObjectChanged; };
    // The corners come in reverse, 10 to 2 and 8 to 4, and are swapped so that Left <= Right and
    // Top <= Bottom.
    rect.SetRect({10, 8, 2, 4});
    const TFloatRect r = rect.GetRect();
    EXPECT_EQ(r.Left, 2);
    EXPECT_EQ(r.Top, 4);
    EXPECT_EQ(r.Right, 10);
    EXPECT_EQ(r.Bottom, 8);
    const int after = notices;
    EXPECT_GT(after, 0);
    // This equals the rectangle as stored after the swap, so nothing changes and no notice may go
    // out.
    rect.SetRect({2, 4, 10, 8});
    EXPECT_EQ(notices, after);
}

TEST(MapObjects, HitTestsThatNeedNoView)
{
    ThsRegionMapObject region(1);
    region.SetParts({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{20, 20}, {30, 20}, {30, 30}}});
    EXPECT_TRUE(region.HitTest(nullptr, {5, 5}));
    EXPECT_TRUE(region.HitTest(nullptr, {28, 22}));
    // The point lies inside the box around both parts, (0, 0) to (30, 30), but in neither part.
    EXPECT_FALSE(region.HitTest(nullptr, {15, 15}));

    TFloatRectMapObject rect(2);
    rect.SetRect({0, 0, 10, 10});
    // The edge itself counts as a hit.
    EXPECT_TRUE(rect.HitTest(nullptr, {10, 5}));
    EXPECT_FALSE(rect.HitTest(nullptr, {10.1f, 5}));

    ThsEllipseMapObject ellipse(3);
    ellipse.SetRect({0, 0, 10, 10});
    // Without a view, the middle of the box hits neither the ellipse nor the arc.
    EXPECT_FALSE(ellipse.HitTest(nullptr, {5, 5}));
    ThsArcMapObject arc(4);
    arc.SetStartPoint({0, 0});
    arc.SetEndPoint({10, 10});
    EXPECT_FALSE(arc.HitTest(nullptr, {5, 5}));

    ThsLineMapObject line(5);
    line.SetStartPoint({0, 0});
    line.SetEndPoint({10, 0});
    // A line is hit from a little way off: 1.5 units still count, 2.5 do not.
    EXPECT_TRUE(line.HitTest(nullptr, {5, 1.5f}));
    EXPECT_FALSE(line.HitTest(nullptr, {5, 2.5f}));
}

TEST(MapObjects, TextPickAreaTurnsWithTheFont)
{
    ThsTextMapObject text(1);
    text.SetRect({0, 0, 10, 4});
    EXPECT_TRUE(text.HitTest(nullptr, {5, 2}));
    EXPECT_FALSE(text.HitTest(nullptr, {5, 6}));
    ThsFontData font = DefaultLabelFont();
    font.Angle = 90;
    text.SetFont(font);
    // Turned by -90 degrees about (10, 0): the box now spans x 10..14 and y 0..10.
    EXPECT_TRUE(text.HitTest(nullptr, {12, 5}));
    // This point hit before the turn and now lies left of the box, which starts at x 10.
    EXPECT_FALSE(text.HitTest(nullptr, {5, 2}));
}
