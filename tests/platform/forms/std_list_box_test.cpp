/*
 * Exercises the list box through its items, selection, colours, tab stops and border, mixing calls
 * on the control with window messages and simulated mouse and keyboard input. The fixture builds a
 * filled list on FRoot and turns an item index into a screen point to click. Simulated input is
 * followed by pumping the message queue before the outcome is read.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_memo.h"
#include "platform/forms/std_scroll_box.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/list_box_control.h"
#include "platform/user/virtual_keys.h"

namespace
{
class StdListBox : public StdControlsRootTest
{
protected:
    // The items go in while the list still has no parent, so the tests built on this helper also
    // depend on them being carried into the window made later.
    TListBox* MakeList(std::initializer_list<const char*> items)
    {
        auto* list = new TListBox(FRoot);
        for (const char* item : items)
            list->GetItems()->Add(item);
        list->SetParent(FRoot);
        list->SetBounds(10, 10, 150, 120);
        return list;
    }
    // The screen point of an item's middle.
    TPoint ItemPoint(TListBox* list, Integer index)
    {
        TRect rect{};
        // The rectangle comes back in client coordinates, hence the conversion below. Five pixels
        // from the left edge is on the row whatever the length of its text.
        SendMessage(list->GetHandle(), LB_GETITEMRECT, WPARAM(index), LPARAM(&rect));
        return test_driver::ScreenPointOf(list->GetHandle(), {rect.Left + 5, (rect.Top + rect.Bottom) / 2});
    }
};

TEST_F(StdListBox, ItemsAddedBeforeTheWindowExistsAreShownSortedWhenAsked)
{
    auto* list = new TListBox(FRoot);
    list->SetSorted(true);
    list->GetItems()->Add("pear");
    list->GetItems()->Add("apple");
    list->GetItems()->Add("fig");
    // Set while there is no window yet; the index must still read 1 once the window exists.
    list->SetItemIndex(1);
    list->SetParent(FRoot);
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(list->GetItems()->Strings(0), "apple");
    EXPECT_EQ(list->GetItems()->Strings(2), "pear");
    EXPECT_EQ(list->GetItemIndex(), 1);
    // In a sorted list Add picks the place itself: banana lands between apple and fig, at index 1,
    // not at the end.
    list->GetItems()->Add("banana");
    EXPECT_EQ(list->GetItems()->Strings(1), "banana");
}

TEST_F(StdListBox, ClickingAnItemSelectsItAndRaisesOnClick)
{
    TListBox* list = MakeList({"one", "two", "three"});
    int clicks = 0;
    list->OnClick = TNotifyEvent([&clicks](TObject*) { ++clicks; });
    test_driver::Click(ItemPoint(list, 2));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(list->GetItemIndex(), 2);
    EXPECT_TRUE(list->GetSelected(2));
    EXPECT_FALSE(list->GetSelected(0));
    EXPECT_EQ(clicks, 1);
    // The click has given the list the focus, so the key reaches it. Moving the selection from 2
    // to 1 by keyboard counts as a click too, which makes the total 2.
    test_driver::PressKey(VK_UP);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(list->GetItemIndex(), 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(StdListBox, MultiSelectKeepsSeveralSelectedAcrossARecreatedWindowOfItems)
{
    TListBox* list = MakeList({"a", "b", "c", "d"});
    list->SetMultiSelect(true);  // recreates the window; the items must survive
    ASSERT_EQ(list->GetItems()->Count(), 4);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_EQ(list->GetSelCount(), 2);
    EXPECT_TRUE(list->GetSelected(2));
    EXPECT_FALSE(list->GetSelected(1));
    EXPECT_THROW(list->GetSelected(9), EListError);
}

TEST_F(StdListBox, DeletingAndInsertingKeepTheOrder)
{
    TListBox* list = MakeList({"a", "c"});
    // The list goes from a, c to a, b, c and then, with the first item deleted, to b, c.
    list->GetItems()->Insert(1, "b");
    list->GetItems()->Delete(0);
    ASSERT_EQ(list->GetItems()->Count(), 2);
    EXPECT_EQ(list->GetItems()->Strings(0), "b");
    EXPECT_EQ(list->GetItems()->Strings(1), "c");
    EXPECT_THROW(list->GetItems()->Delete(5), EStringListError);
    list->Clear();
    EXPECT_EQ(list->GetItems()->Count(), 0);
    EXPECT_EQ(list->GetItemIndex(), -1);
}

TEST_F(StdListBox, BoxesOfTheWindowColourKeepItOnAColouredParent)
{
    std::vector<TWinControl*> boxes{new TListBox(FRoot), new TComboBox(FRoot), new TScrollBox(FRoot),
                                    new TEdit(FRoot), new TMemo(FRoot)};
    for (TWinControl* box : boxes)
        box->SetParent(FRoot);
    // The colour changes after the boxes have joined the parent, so a box that still followed its
    // parent would turn red here.
    FRoot->SetColor(clRed);
    for (TWinControl* box : boxes) {
        EXPECT_FALSE(box->GetParentColor()) << box->ClassName();
        EXPECT_EQ(box->GetColor(), clWindow) << box->ClassName();
        EXPECT_EQ(box->GetBrush()->GetColor(), clWindow) << box->ClassName();
    }
}

TEST_F(StdListBox, TabWidthPlacesTheTextAfterATabAndBorderStyleNoneDropsTheBorder)
{
    TListBox* list = MakeList({"\tW"});
    test_driver::PumpUntilIdle();
    // The first inked column of the first row, or -1.
    const auto firstInk = [list]() {
        // Columns are the outer loop, so the first pixel that is not white is the leftmost one in
        // the row, whatever its height.
        for (Integer x = 0; x < list->GetClientWidth(); ++x)
            for (Integer y = 0; y < list->GetItemHeight(); ++y)
                if (form_test_driver::ReadPixel(list, {x, y}) != RGB(255, 255, 255))
                    return x;
        return Integer(-1);
    };
    // Tab stops are in dialog units, a quarter of the average character width each: 16 puts the W
    // about four characters in, 64 about sixteen.
    list->SetTabWidth(16);
    test_driver::PumpUntilIdle();
    const Integer narrow = firstInk();
    list->SetTabWidth(64);
    test_driver::PumpUntilIdle();
    const Integer wide = firstInk();
    // Also rules out -1, the result when nothing was drawn, which would make the comparison below
    // meaningless.
    ASSERT_GT(narrow, 0);
    // 48 dialog units more: twelve average characters further right.
    EXPECT_GT(wide, narrow + 40);
    EXPECT_EQ(list->GetItems()->Strings(0), "\tW");

    // The border takes two pixels on each side, so 150 leaves 146; without it the client area is
    // the full width.
    EXPECT_EQ(list->GetClientWidth(), 150 - 4);
    list->SetBorderStyle(bsNone);
    EXPECT_EQ(list->GetClientWidth(), 150);
    EXPECT_EQ(list->GetItems()->Count(), 1);
}
}  // namespace
