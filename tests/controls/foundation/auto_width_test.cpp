/*
 * Checks how a set of items shares out an available width. Distribute builds the items from one
 * table row, runs Calculate and reads back every AutoWidth, so a new case needs just its inputs
 * and expected widths. The object keeps the items that NewItem hands out, and their widths,
 * minimums and fixed flags are filled in before Calculate reads them.
 */
#include "controls/foundation/auto_width.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct ItemSetup
{
    Integer MinWidth;
    Integer Width;
    bool Fixed;
};

std::vector<Integer> Distribute(Integer available, const std::vector<ItemSetup>& setups)
{
    TcxAutoWidthObject object(Integer(setups.size()));
    object.AvailableWidth = available;
    for (const ItemSetup& setup : setups) {
        TcxAutoWidthItem* item = object.NewItem();
        // A new item starts at -1, which tells a width that Calculate never set from a real result
        // of 0.
        EXPECT_EQ(item->AutoWidth, -1);
        item->MinWidth = setup.MinWidth;
        item->Width = setup.Width;
        item->Fixed = setup.Fixed;
    }
    object.Calculate();
    std::vector<Integer> widths;
    for (Integer i = 0; i < object.GetItemCount(); ++i)
        widths.push_back(object.GetItemByIndex(i)->AutoWidth);
    return widths;
}

}  // namespace

TEST(AutoWidthObject, DistributesInProportionRespectingMinimumsAndFixedItems)
{
    struct Case
    {
        const char* Name;
        Integer Available;
        std::vector<ItemSetup> Items;
        std::vector<Integer> Expected;
    };
    // In the second row 10 parts of 60 would give the first item about 17, below its minimum of
    // 40. It is pinned at 40 and the remaining 60 are split 20 to 30, which gives 24 and 36.
    const Case cases[] = {
        {"proportional shares", 100, {{0, 10, false}, {0, 20, false}, {0, 30, false}}, {17, 33, 50}},
        {"minimum above share", 100, {{40, 10, false}, {0, 20, false}, {0, 30, false}}, {40, 24, 36}},
        {"all fixed", 100, {{0, 10, true}, {0, 20, true}}, {10, 20}},
        {"fixed item taken out first", 100, {{0, 40, true}, {0, 10, false}, {0, 20, false}}, {40, 20, 40}},
        {"shares fill a shrunken width", 30, {{0, 50, false}, {0, 50, false}}, {15, 15}},
        // The only wide item is pinned to its minimum, leaving no width to share; the zero-width
        // item (its minimum below its zero share) is never handed a share and gets its minimum
        // instead of staying at -1.
        {"unreached item gets its minimum", 100, {{120, 10, false}, {-5, 0, false}}, {120, -5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Distribute(c.Available, c.Items), c.Expected) << c.Name;
}

TEST(AutoWidthObject, TotalWidthAndClear)
{
    TcxAutoWidthObject object(2);
    object.NewItem()->Width = 7;
    object.NewItem()->Width = 5;
    EXPECT_EQ(object.GetTotalWidth(), 12);
    object.Clear();
    EXPECT_EQ(object.GetItemCount(), 0);
}
