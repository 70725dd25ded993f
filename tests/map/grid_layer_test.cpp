/*
 * Checks how a grid layer derives its cells from the bounds and number of a list's objects, and
 * how it then finds and draws them. BuildGrid is enough for the tests of size and lookup, while
 * SetObjects also moves the objects out of the list into the cells. Cells that receive nothing
 * have no list, so code walking the grid must test for one first.
 */
#include "map/grid_layer.h"

#include "map/map.h"
#include "map/map_stream.h"
#include "map/map_surface.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

namespace {

ThsMapObjectList* SpreadPoints(ThsMapObjectList* list, int count, float width, float height)
{
    // count lines of no length on the diagonal from (0, 0) to (width, height): bounds exactly
    // (0, 0, width, height).
    for (int i = 0; i < count; ++i) {
        auto* line = new ThsLineMapObject(i);
        // Runs from 0 to 1: with 5 objects, number 1 gets 0.25 and lies at (250, 125) in 1000 x
        // 500. A single object would divide 0 by 0, so it is put at the origin.
        const float t = count == 1 ? 0.0f : float(i) / float(count - 1);
        line->SetStartPoint({t * width, t * height});
        line->SetEndPoint({t * width, t * height});
        list->Add(line, true);
    }
    return list;
}

ThsRegionMapObject* NewBox(Integer id, float left, float top, float right, float bottom)
{
    auto* region = new ThsRegionMapObject(id);
    region->SetParts({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}});
    return region;
}

} // namespace

class GridLayerTest : public MapTest
{
};

TEST_F(GridLayerTest, BuildGridSizesFromTheObjectCount)
{
    struct Case
    {
        int Count;
        float CellWidth;
        float CellHeight;
        Integer Cols;
        Integer Rows;
    };
    // Each side is divided by the square root of the count, and that root rounded up gives the
    // columns and rows. For 100 it is 10, so cells are 100 x 50; for 101 it is about 10.05, so
    // cells shrink to 99.5037 x 49.7519 and 11 are needed each way.
    const Case cases[] = {{100, 100, 50, 10, 10}, {101, 99.5037f, 49.7519f, 11, 11}};
    for (const Case& c : cases) {
        ThsMapObjectList list(true);
        SpreadPoints(&list, c.Count, 1000, 500);
        TGridLayer grid;
        grid.BuildGrid(&list);
        EXPECT_NEAR(grid.GetCellWidth(), c.CellWidth, 1e-3) << c.Count;
        EXPECT_NEAR(grid.GetCellHeight(), c.CellHeight, 1e-3) << c.Count;
        EXPECT_EQ(grid.GetCols(), c.Cols) << c.Count;
        EXPECT_EQ(grid.GetRows(), c.Rows) << c.Count;
    }
}

TEST_F(GridLayerTest, OneObjectGoesToCellZero)
{
    ThsMapObjectList list(true);
    list.Add(NewBox(1, 0, 0, 10, 10), true);
    TGridLayer grid;
    grid.SetObjects(&list);
    EXPECT_EQ(list.GetCount(), 0) << "the objects moved into the cells";
    // One object still gets two columns and two rows, although the square root of its count is 1.
    EXPECT_EQ(grid.GetCols(), 2);
    EXPECT_EQ(grid.GetRows(), 2);
    ASSERT_TRUE(grid.GetCell(0, 0).List);
    EXPECT_EQ(grid.GetCell(0, 0).List->GetCount(), 1);
    EXPECT_FALSE(grid.GetCell(1, 1).List) << "cells left empty have no list";
    EXPECT_EQ(grid.GetObjectCount(), 1);
}

TEST_F(GridLayerTest, ZeroExtentIsRefusedBeforeAnythingChanges)
{
    ThsMapObjectList list(true);
    list.Add(NewBox(1, 0, 0, 10, 10), true);
    list.Add(NewBox(2, 0, 0, 10, 10), true);
    TGridLayer grid;
    grid.SetObjects(&list);
    ASSERT_EQ(grid.GetObjectCount(), 2);

    ThsMapObjectList flat(true);
    auto* line = new ThsLineMapObject(3);
    line->SetStartPoint({0, 5});
    line->SetEndPoint({100, 5});
    flat.Add(line, true);
    // The line is 100 wide but 0 high, so no cell height can be derived. The refusal has to come
    // before objects move, or both the list and the old grid would be lost.
    EXPECT_THROW(grid.SetObjects(&flat), EhsMapError);
    EXPECT_EQ(flat.GetCount(), 1) << "the list keeps its objects";
    EXPECT_EQ(grid.GetObjectCount(), 2) << "the grid is as it was";
    EXPECT_EQ(grid.GetCols(), 2);
}

TEST_F(GridLayerTest, ColumnOfClampsAndNeedsAWidth)
{
    ThsMapObjectList list(true);
    SpreadPoints(&list, 100, 1000, 500);
    TGridLayer grid;
    grid.BuildGrid(&list);
    EXPECT_EQ(grid.ColumnOf(-500), 0);
    EXPECT_EQ(grid.ColumnOf(1e9f), grid.GetCols() - 1);
    // Cells are 100 wide and the nearest column is taken, not the one below, so 150 and 250 are
    // the two ends of column 2.
    EXPECT_EQ(grid.ColumnOf(150), 2) << "1.5 rounds to even";
    EXPECT_EQ(grid.ColumnOf(250), 2) << "2.5 rounds to even";
    // A grid that was not built has no cell size to divide by and answers -1.
    TGridLayer empty;
    EXPECT_EQ(empty.ColumnOf(0), -1);
    EXPECT_EQ(empty.RowOf(0), -1);
}

// The grid keeps objects by the cell of their centre; an object whose centre cell lies outside the
// window but whose extent reaches in must still be drawn.
TEST_F(GridLayerTest, DrawsObjectsReachingInFromOutsideCells)
{
    ThsMapObjectList list(true);
    for (int i = 0; i < 16; ++i)
        list.Add(NewBox(i, float(i % 4) * 100, float(i / 4) * 100, float(i % 4) * 100 + 10,
                        float(i / 4) * 100 + 10),
                 true);
    // A long box centred in the last column, reaching back to x = 5.
    list.Add(NewBox(100, 5, 150, 345, 160), true);
    TGridLayer grid;
    grid.SetObjects(&list);
    ThsMap map;
    map.AddLayer(new ThsMapLayer);
    ThsMapSurface surface(nullptr, 100, 100);
    surface.SetMap(&map);
    // The window ends at x = 40, while box 100 has its centre at (175, 155) and so is kept in a
    // cell further right. The small boxes miss the window's y range of 140 to 170.
    surface.SetWindow({0, 140, 40, 170});
    int drawn = 0;
    for (Integer c = 0; c < grid.GetCols(); ++c)
        for (Integer r = 0; r < grid.GetRows(); ++r)
            if (grid.GetCell(c, r).List)
                for (Integer i = 0; i < grid.GetCell(c, r).List->GetCount(); ++i)
                    grid.GetCell(c, r).List->GetItem(i)->OnChange = [&](TObject*, Integer id, Byte reason) {
                        drawn += reason == kObjectDrawn && id == 100;
                    };
    grid.DrawObjects(&surface);
    // Exactly one: the box spans several cells but must not be drawn once for each.
    EXPECT_EQ(drawn, 1);
}
