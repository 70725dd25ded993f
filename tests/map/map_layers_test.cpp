/*
 * Checks that an object list and a layer keep, order, save and reload map objects exactly, mostly
 * by comparing saved bytes with streams built by hand. Several tests save to a memory stream or
 * file, load the result into a fresh object and compare again. A list is flagged as sorted by
 * saving, and loses that flag when it is loaded or when one of its objects moves. Damaged input
 * has to raise EhsMapError and leave no objects behind.
 */
#include "map/map_layers.h"

#include "map/map_strings.h"
#include "map_test_support.h"

#include <array>

#include <gtest/gtest.h>

namespace {

// Whoever calls this must hand the line to an owning list at once; no test here deletes one
// itself.
ThsLineMapObject* NewLine(Integer id, float x1, float y1, float x2, float y2)
{
    auto* line = new ThsLineMapObject(id);
    line->SetStartPoint({x1, y1});
    line->SetEndPoint({x2, y2});
    return line;
}

// The list stream of lines: count, then kind 2, id and the two points of each.
Bytes LineList(std::initializer_list<std::array<float, 5>> lines)
{
    // The id travels as a float, so it must be a whole number that a float holds exactly. One line
    // makes 25 bytes: count 4, kind 1, id 4 and four floats of 4.
    ByteBuilder b;
    b.I32(std::int32_t(lines.size()));
    for (const auto& l : lines)
        b.U8(2).I32(std::int32_t(l[0])).Pt(l[1], l[2]).Pt(l[3], l[4]);
    return b.Data;
}

} // namespace

TEST(MapObjectList, DeleteByIdKeepsTheOrderOfTheOthers)
{
    int freed = 0; // outlives the list, which frees the rest at its end
    // Raises the test's counter on destruction, so that a real deletion can be told from an object
    // merely taken off the list.
    struct Counted : ThsLineMapObject
    {
        Counted(Integer id, int& counter) : ThsLineMapObject(id), Counter(counter) {}
        ~Counted() override { ++Counter; }
        int& Counter;
    };
    ThsMapObjectList list(true);
    for (Integer id : {1, 2, 3, 4})
        list.Add(new Counted(id, freed), true);
    list.DeleteById(2);
    EXPECT_EQ(freed, 1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(0)->GetId(), 1);
    EXPECT_EQ(list.GetItem(1)->GetId(), 3);
    EXPECT_EQ(list.GetItem(2)->GetId(), 4);
    // An id that no object has changes nothing: no removal and no deletion.
    list.DeleteById(99);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(freed, 1);
}

TEST(MapObjectList, SetCountLeavesSlack)
{
    ThsMapObjectList list(false);
    list.SetCount(3);
    // The capacity is the count plus 500 spare slots, 3 + 500 = 503, but a count of zero gives up
    // the slack as well.
    EXPECT_EQ(list.GetCapacity(), 503);
    list.SetCount(0);
    EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(MapObjectList, SavesInBoundsOrderAndReadsBackUnsorted)
{
    ThsMapObjectList list(true);
    list.Add(NewLine(1, 5, 0, 6, 1), true);
    list.Add(NewLine(2, 1, 0, 9, 1), true);
    list.Add(NewLine(3, 1, 0, 3, 2), true);
    list.Add(NewLine(4, 1, 0, 3, 1), true);
    TMemoryStream out;
    list.SaveToStream(&out);
    EXPECT_EQ(StreamBytes(out),
              LineList({{4, 1, 0, 3, 1}, {3, 1, 0, 3, 2}, {2, 1, 0, 9, 1}, {1, 5, 0, 6, 1}}))
        << "Left, then Right, then Top, then Bottom";
    EXPECT_TRUE(list.GetSorted());

    // Writing left the position at the end, and loading starts from the current position.
    out.SetPosition(0);
    ThsMapObjectList back(true);
    back.LoadFromStream(&out);
    // The flag stays clear even though these bytes happen to arrive in sorted order.
    EXPECT_FALSE(back.GetSorted());
    const TFloatRect b = back.GetBounds();
    EXPECT_EQ(b.Left, 1);
    EXPECT_EQ(b.Right, 9);
    EXPECT_EQ(b.Bottom, 2);
}

// A moved object must not be cut off by the sorted drawing: its change clears the sorted flag.
TEST(MapObjectList, GeometryChangeClearsSorted)
{
    ThsMapObjectList list(true);
    list.Add(NewLine(1, 0, 0, 1, 1), true);
    list.Add(NewLine(2, 5, 0, 6, 1), true);
    list.Sort();
    ASSERT_TRUE(list.GetSorted());
    auto* first = static_cast<ThsLineMapObject*>(list.GetItem(0));
    // The line moves from the lowest Left, 0, to Left 100, behind the other at Left 5, so the
    // order made by Sort no longer holds.
    first->SetStartPoint({100, 0});
    first->SetEndPoint({101, 1});
    EXPECT_FALSE(list.GetSorted());
    EXPECT_EQ(list.LastCandidate({99, 0, 102, 1}), 1) << "the plain loop visits every object";
    EXPECT_EQ(list.GetBounds().Right, 101) << "the union follows the object";
}

TEST(MapObjectList, UnknownKindAndImpossibleCountsAreRefused)
{
    struct Case
    {
        const char* What;
        Bytes Data;
    };
    // Kinds 0 and 11 lie just outside the valid 1 to 10. The counts claim more than the bytes that
    // follow, and 0x7FFFFFFF would also overflow a 32-bit size calculation. The cut point has its
    // x but no y.
    const Case cases[] = {
        {"kind 11", ByteBuilder().I32(1).U8(11).I32(1).Data},
        {"kind 0", ByteBuilder().I32(1).U8(0).I32(1).Data},
        {"count beyond the data", ByteBuilder().I32(1000000).U8(2).Data},
        {"negative count", ByteBuilder().I32(-1).Data},
        {"part count beyond the data", ByteBuilder().I32(1).U8(3).I32(1).I32(0x7FFFFFFF).Data},
        {"point count beyond the data", ByteBuilder().I32(1).U8(3).I32(1).I32(1).I32(1000).Data},
        {"cut inside a point", ByteBuilder().I32(1).U8(2).I32(1).Pt(1, 2).F32(3).Data},
        {"string longer than the data", ByteBuilder().I32(1).U8(1).I32(1).Pt(0, 0).I32(500).Data},
    };
    for (const Case& c : cases) {
        TMemoryStream in;
        LoadBytes(in, c.Data);
        ThsMapObjectList list(true);
        // Only EhsMapError passes, so a std::bad_alloc from reserving room for a huge count would
        // fail the test.
        EXPECT_THROW(list.LoadFromStream(&in), EhsMapError) << c.What;
        EXPECT_EQ(list.GetCount(), 0) << c.What << ": no half-read list";
        // A load that throws must still end any update it began.
        EXPECT_FALSE(list.IsUpdating()) << c.What;
    }
}

TEST(MapLayer, HeaderBytesAtTheirOffsets)
{
    ThsMapLayer layer;
    layer.SetId(42);
    layer.SetName("Streets");
    layer.SetUseScale(true);
    layer.SetScaleMin(10);
    layer.SetScaleMax(50);
    layer.SetPen({3, 2, 0x0000FF});
    layer.SetDoubleLine(true);
    layer.SetPen2({1, 0, 0xFFFFFF});
    layer.SetLineScalable(true);
    layer.SetLineMetricWidth(7.5f);
    layer.SetBrush({0x00FF00, 0x1FFFFFFF, 4});
    layer.SetFont({"Tahoma", 1, 0x111111, 0x222222, 0, 2, 15});
    layer.SetLabelLineStyle(1);
    layer.SetSignType(65);
    layer.SetSignColor(0x333333);
    layer.SetSignSize(12);
    // The flags byte is expected as 7, three bits, while this call sets one; the other two are on
    // without being asked for here.
    layer.SetFlag(kLayerEditable, true);
    layer.GetObjects()->Add(NewLine(9, 0, 0, 1, 1), true);

    const Bytes expected = ByteBuilder()
                               .I32(42)
                               .Str("Streets")
                               .U8(1)
                               .F32(10)
                               .F32(50)
                               .I32(3)
                               .U8(2)
                               .I32(0x0000FF)
                               .U8(1)
                               .I32(1)
                               .U8(0)
                               .I32(0xFFFFFF)
                               .U8(1)
                               .F32(7.5f)
                               .I32(0x00FF00)
                               .I32(0x1FFFFFFF)
                               .U8(4)
                               .Font("Tahoma", 1, 0x111111, 0x222222, 0, 2, 15)
                               .I32(1)
                               .I32(65)
                               .I32(0x333333)
                               .I32(12)
                               .U8(7)
                               .Raw(LineList({{9, 0, 0, 1, 1}}))
                               .Data;
    TMemoryStream out;
    layer.SaveToStream(&out);
    const Bytes written = StreamBytes(out);
    EXPECT_EQ(written, expected);
    // The object count follows 92 + N + F header bytes.
    EXPECT_EQ(written[92 + 7 + 6], 1);

    out.SetPosition(0);
    ThsMapLayer back;
    back.LoadFromStream(&out);
    TMemoryStream again;
    // Saving the reloaded layer compares every header field at once: one that was read wrongly
    // would change these bytes.
    back.SaveToStream(&again);
    EXPECT_EQ(StreamBytes(again), expected);
    EXPECT_TRUE(back.GetFlag(kLayerEditable));
}

TEST(MapLayer, FlagsIgnoreBitsAboveSeven)
{
    ThsMapLayer layer;
    const Byte before = layer.GetFlags();
    // The flags fill one byte, bits 0 to 7, so 8 and 9 must neither be stored nor wrap round to a
    // lower bit.
    layer.SetFlag(9, true);
    layer.ToggleFlag(8);
    EXPECT_EQ(layer.GetFlags(), before);
    layer.ToggleFlag(kLayerVisible);
    EXPECT_FALSE(layer.IsVisible());
    layer.ToggleFlag(kLayerVisible);
    EXPECT_TRUE(layer.IsVisible());
}

TEST(MapLayer, LayerFileRoundTripMissingAndCorrupt)
{
    TempFolder folder;
    const Bytes file = ByteBuilder().DefaultHeader(2030, "Notes").Raw(LineList({{5, 1, 1, 2, 2}})).Data;
    const std::string path = folder.File("notes.lr");
    WriteFileBytes(path, file);

    ThsMapLayer layer;
    layer.LoadFromFile(path);
    ASSERT_EQ(layer.GetObjectCount(), 1);
    layer.SaveToFile(folder.File("copy.lr"));
    ThsMapLayer copy;
    copy.LoadFromFile(folder.File("copy.lr"));
    TMemoryStream out;
    copy.SaveToStream(&out);
    EXPECT_EQ(StreamBytes(out), file);

    // A missing file raises no error, unlike a damaged one below.
    layer.LoadFromFile(folder.File("missing.lr"));
    EXPECT_EQ(layer.GetObjectCount(), 1) << "a missing file keeps the layer as it is";

    const std::string broken = folder.File("broken.lr");
    // Three bytes less cuts into the last float of the line's end point, so the header reads well
    // and the failure comes inside the object.
    WriteFileBytes(broken, Bytes(file.begin(), file.end() - 3));
    try {
        layer.LoadFromFile(broken);
        FAIL() << "a cut file must not load";
    } catch (const EhsMapError& e) {
        EXPECT_NE(e.Message().find("ThsMapLayer.LoadFromFile: "), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(broken), std::string::npos) << "the message names the file";
    }
    // The object held before the failed load is gone too.
    EXPECT_EQ(layer.GetObjectCount(), 0) << "never half-loaded";
}
