/*
 * Checks the table that says where each skin part lies in its atlas picture. A row describes one
 * element, and expanding it gives parts with a slot, an ID and a source rectangle. The tests cover
 * bounds and unique IDs over all parts, worked expansions of chosen rows, and the order of the
 * rows.
 */
#include "controls/ribbon/ribbon_skin_parts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

TEST(RibbonSkinParts, EveryPartLiesInsideItsAtlasAndIdsAreUnique)
{
    std::set<int> ids;
    for (const TdxRibbonPart& part : RibbonParts()) {
        const TSize atlas = RibbonAtlasSize(part.Row->Atlas);
        EXPECT_GE(part.Source.Left, 0) << part.Row->Element << " " << part.Slot;
        EXPECT_GE(part.Source.Top, 0) << part.Row->Element << " " << part.Slot;
        EXPECT_LE(part.Source.Right, atlas.cx) << part.Row->Element << " " << part.Slot;
        EXPECT_LE(part.Source.Bottom, atlas.cy) << part.Row->Element << " " << part.Slot;
        // insert reports false in second when the ID is already in the set, which catches
        // duplicates across rows as well as within one.
        EXPECT_TRUE(ids.insert(part.ID).second) << "ID " << part.ID << " twice (" << part.Row->Element << ")";
        // Opposite margins may meet but not overlap inside the source rectangle.
        const TRect& m = part.Row->Margins;
        EXPECT_LE(m.Left + m.Right, part.Source.Width()) << part.Row->Element;
        EXPECT_LE(m.Top + m.Bottom, part.Source.Height()) << part.Row->Element;
    }
    // Without this an empty part list would pass, as the loop would check nothing.
    EXPECT_GT(ids.size(), 200u);
}

TEST(RibbonSkinParts, StateRowsTakeIdFirstPlusStateAndFollowTheirOrder)
{
    // Holds pointers to the rows and views of their names, so the table must outlive the loop that
    // fills it.
    std::map<std::string_view, const TdxRibbonPartRow*> rows;
    for (const TdxRibbonPartRow& row : RibbonPartRows())
        rows[row.Element] = &row;
    struct Case
    {
        std::string_view element;
        int index, slot, id;
        TRect source;
    };
    // ID minus slot is constant within a row: "button" gives 192 - 2 = 198 - 8 = 190. Index and
    // slot differ where a row skips leading slots. Two slots may share a picture, as button slots
    // 2 and 3 do, and pictures need not follow slot order: collapsed group slot 4 lies above slot
    // 3.
    const Case cases[] = {
        {"button", 0, 2, 192, {99, 155, 121, 177}},
        {"button", 1, 3, 193, {99, 155, 121, 177}},
        {"button", 6, 8, 198, {99, 243, 121, 265}},
        {"collapsed group", 2, 3, 166, {25, 255, 32, 340}},
        {"collapsed group", 3, 4, 167, {25, 170, 32, 255}},
        {"drop-down arrow", 8, 8, 126, {0, 241, 5, 245}},
        {"tab group background", 1, 2, 273, {74, 350, 82, 418}},
        {"caption glyph 3", 2, 2, 34, {30, 18, 39, 27}},
        {"caption button background", 2, 2, 19, {25, 87, 50, 112}},
        {"quick-access button, second set", 6, 8, 117, {23, 372, 45, 394}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(rows.count(c.element)) << c.element;
        const auto parts = ExpandRibbonPartRow(*rows[c.element]);
        // Fatal because the next lines index the vector.
        ASSERT_LT(c.index, int(parts.size())) << c.element;
        EXPECT_EQ(parts[c.index].Slot, c.slot) << c.element;
        EXPECT_EQ(parts[c.index].ID, c.id) << c.element;
        EXPECT_EQ(parts[c.index].Source, c.source) << c.element;
    }
}

TEST(RibbonSkinParts, FormPartsComeFirstThenCommonThenScheme)
{
    const auto& rows = RibbonPartRows();
    // Compares the numeric values of the atlas enum, so reordering the enum breaks this as surely
    // as reordering the rows. Equal neighbours are fine.
    int last = 0;
    for (const TdxRibbonPartRow& row : rows) {
        EXPECT_GE(int(row.Atlas), last) << row.Element;
        last = int(row.Atlas);
    }
    EXPECT_EQ(rows.front().FirstID, 0);  // the active caption is part 0
}
