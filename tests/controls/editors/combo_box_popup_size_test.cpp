/*
 * Tests the size arithmetic of the drop-down popup on plain numbers, without a window. One
 * function snaps a dragged list to whole rows, two work out the height and preferred size of a
 * list with its scroll bars, and the last adds the frame and weighs the result against the user's,
 * requested and minimum sizes. Most tests run a table of named cases, and the name is traced so
 * that a failure tells which case broke.
 */
#include "controls/editors/combo_box_popup_size.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Both scroll bars get this thickness, so a 17 in an expected size can come from either one.
constexpr Integer kBar = 17;

// The widest item is kept 4 below the horizontal extent, so the two values stay distinct in the
// tests.
ComboListMetrics Metrics(const std::vector<Integer>& heights, Integer extent = 100)
{
    ComboListMetrics list;
    list.ItemHeights = heights;
    list.WidestItem = extent - 4;
    list.HorizontalExtent = extent;
    list.VScrollBarWidth = kBar;
    list.HScrollBarHeight = kBar;
    return list;
}

// ListSize is the size before the drag and Requested the size the pointer asks for; comparing them
// tells growing from shrinking. A MaxHeight of 0 means no limit.
struct SnapCase
{
    const char* Name;
    std::vector<Integer> Heights;
    TSize ListSize;
    TSize Requested;
    Integer MaxHeight;
    TSize Expected;
};

TEST(ComboBoxPopupSize, SnapsADraggedListOntoWholeRows)
{
    const std::vector<Integer> ten(10, 15);
    // With rows of 15, shrinking to 52 touches the fourth row and keeps it, giving 60, while
    // growing to 68 does not complete a fifth and stays at 60. At width 90 the extent of 100 no
    // longer fits, so the bar takes 17 of the 60; the remaining 43 snap to three rows, and 45 + 17
    // = 62.
    const SnapCase cases[] = {
        {"unchanged size stays", ten, {120, 120}, {120, 120}, 0, {120, 120}},
        {"exact fit of four rows", ten, {120, 120}, {120, 60}, 0, {120, 60}},
        {"shrinking keeps the row under the pointer", ten, {120, 120}, {120, 52}, 0, {120, 60}},
        {"growing stops before the row under the pointer", ten, {120, 60}, {120, 68}, 0, {120, 60}},
        {"the maximum holds rows back", ten, {120, 60}, {120, 150}, 100, {120, 90}},
        {"past the last item all rows", ten, {120, 60}, {120, 400}, 0, {120, 150}},
        {"a narrow list adds the horizontal bar", ten, {120, 120}, {90, 60}, 0, {90, 62}},
        {"the width keeps room for both bars", ten, {120, 120}, {10, 60}, 0, {34, 62}},
        {"variable heights", {10, 30, 20}, {120, 60}, {120, 35}, 0, {120, 40}},
        {"a maximum below one row keeps one row", ten, {120, 60}, {120, 80}, 10, {120, 15}},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ComboListMetrics list = Metrics(c.Heights);
        // The size is passed in as the request and overwritten with the snapped result, so each
        // case works on a copy.
        TSize size = c.Requested;
        SnapComboListSize(list, c.ListSize, size, c.MaxHeight);
        EXPECT_EQ(size.cx, c.Expected.cx);
        EXPECT_EQ(size.cy, c.Expected.cy);
    }
}

TEST(ComboBoxPopupSize, RowsHeightAddsTheHorizontalBarOnlyWhenTheTextIsWider)
{
    const std::vector<Integer> heights{10, 20, 30};
    const ComboListMetrics list = Metrics(heights);
    EXPECT_EQ(ComboListRowsHeight(list, 3, 100), 60);     // all rows: no vertical bar to take off
    EXPECT_EQ(ComboListRowsHeight(list, 2, 100), 30 + kBar);  // the vertical bar narrows it
    // Taking the vertical bar off leaves 117 - 17 = 100, exactly the extent, so no horizontal bar
    // is needed.
    EXPECT_EQ(ComboListRowsHeight(list, 2, 117), 30);
}

struct PopupCase
{
    const char* Name;
    Integer ItemCount;
    Integer Rows;
    Integer MaxHeight;
    Integer MaxWidth;
    TSize Expected;
};

TEST(ComboBoxPopupSize, PreferredListSizeFollowsRowsAndRoom)
{
    // Eight rows of 15 make 120, and the hidden rows add a bar to the width: 100 + 17 = 117. A
    // room of 50 holds three rows, 45. Three items in a room of 35 show only two, so the vertical
    // bar appears although the list is short.
    const PopupCase cases[] = {
        {"three items of eight rows: no scroll bar", 3, 8, 0, 0, {100, 45}},
        {"twenty items: eight rows and a scroll bar", 20, 8, 0, 0, {100 + kBar, 120}},
        {"a narrower room adds the horizontal bar", 20, 8, 0, 80, {80, 120 + kBar}},
        {"a lower room shows fewer rows", 20, 8, 50, 0, {100 + kBar, 45}},
        {"cut rows of a short list bring the scroll bar", 3, 8, 35, 0, {100 + kBar, 30}},
        {"no items", 0, 8, 0, 0, {100, 0}},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<Integer> heights(std::size_t(c.ItemCount), 15);
        const TSize size = ComboListPopupSize(Metrics(heights), c.Rows, c.MaxHeight, c.MaxWidth);
        EXPECT_EQ(size.cx, c.Expected.cx);
        EXPECT_EQ(size.cy, c.Expected.cy);
    }
}

// The base case gives a height of 120 + 1 + 18 = 139. Its width would be 100 + 2 = 102, but the
// editor's 150 is larger and wins.
TEST(ComboBoxPopupSize, WindowSizeTakesTheUsersSizeOrTheListsInTheFrame)
{
    ComboPopupSizeInput base;
    base.ClientExtent = {1, 1, 1, 18};  // a border of 1 and a panel of 17 at the bottom
    base.MinClientExtent = {40, 30};
    base.Preferred = {100, 120};
    base.EditWidth = 150;
    base.AutoSize = true;

    struct Case
    {
        const char* Name;
        // A plain function pointer is enough, since the lambdas capture nothing and change only
        // the input handed to them.
        void (*Adjust)(ComboPopupSizeInput&);
        TSize Expected;
    } cases[] = {
        {"auto size: at least the editor's width", [](ComboPopupSizeInput&) {}, {150, 139}},
        {"auto size wider than the editor", [](ComboPopupSizeInput& i) { i.Preferred.cx = 200; }, {202, 139}},
        {"a sizeable auto-sized popup takes a requested height",
         [](ComboPopupSizeInput& i) {
             // Only the height of the request counts here: the width of 300 is ignored and stays
             // at the editor's 150.
             i.Sizeable = true;
             i.Requested = {300, 90};
         },
         {150, 90}},
        {"the user's size", [](ComboPopupSizeInput& i) {
             i.Sizeable = true;
             i.UserSized = true;
             i.Requested = {300, 90};
         },
         {300, 90}},
        {"a user size needs a sizeable popup", [](ComboPopupSizeInput& i) {
             i.UserSized = true;
             i.Requested = {300, 90};
         },
         {150, 139}},
        {"no auto size: the requested width", [](ComboPopupSizeInput& i) {
             i.AutoSize = false;
             // A requested height of 0 counts as none, so the height still comes from the list.
             i.Requested = {60, 0};
         },
         {60, 139}},
        {"no auto size nor width: the editor's width", [](ComboPopupSizeInput& i) { i.AutoSize = false; },
         {150, 139}},
        {"minimums while sizeable", [](ComboPopupSizeInput& i) {
             i.Sizeable = true;
             i.Minimum = {400, 300};
         },
         {400, 300}},
        {"never below the smallest window", [](ComboPopupSizeInput& i) {
             i.Preferred = {0, 0};
             i.EditWidth = 10;
         },
         {40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts from a fresh copy of the base, so one case's adjustment does not carry over to
        // the next.
        ComboPopupSizeInput input = base;
        c.Adjust(input);
        const TSize size = ComboPopupWindowSize(input);
        EXPECT_EQ(size.cx, c.Expected.cx);
        EXPECT_EQ(size.cy, c.Expected.cy);
    }
}

}  // namespace
