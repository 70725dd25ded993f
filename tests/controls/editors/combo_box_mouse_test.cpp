/*
 * Drives combo boxes with simulated mouse input and checks the item, text and drop-down state that
 * result. The tests build a combo on a shown form, turn positions in the list, the button or the
 * size grip into screen points, and send clicks, drags or moves there. List positions can be
 * measured only while the list is open, so a gesture that starts with a closed list is preceded by
 * an F4 to measure and an Escape to close again.
 */
#include "tests/controls/editors/combo_box_test_support.h"

#include <iostream>

namespace
{

// Adds the heights of the rows from the top visible one to the one before index, then half of the
// row itself. With rows of 15 and the list scrolled to the top, index 4 gives 60 + 7 = 67. An
// index above the top row adds nothing in the loop, so the point would land in the top row
// instead.
TPoint ListPoint(TcxComboBox* comboBox, Integer index)
{
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    Integer top = 0;
    for (Integer i = list->GetTopIndex(); i < index; ++i)
        top += list->GetItemHeight(i);
    return form_test_driver::ScreenPointOf(list, TPoint{20, top + list->GetItemHeight(index) / 2});
}

TEST_F(ComboBoxFormTest, RevertableDoubleClickStepsToTheNextItemAndWrapsRound)
{
    TcxComboBox* comboBox = Build(3);
    comboBox->SetItemIndex(1);
    form_test_driver::DoubleClick(comboBox);
    EXPECT_EQ(comboBox->GetItemIndex(), 1) << "not without Revertable";
    // With items 0 to 2 and item 1 chosen, the first double click steps to 2 and the next one
    // wraps to 0.
    comboBox->GetProperties()->SetRevertable(true);
    form_test_driver::DoubleClick(comboBox);
    EXPECT_FALSE(comboBox->GetDroppedDown());
    EXPECT_EQ(comboBox->GetText(), "Item 0002");
    form_test_driver::DoubleClick(comboBox);
    EXPECT_EQ(comboBox->GetText(), "Item 0000");
    EXPECT_TRUE(comboBox->GetModifiedAfterEnter());
}

TEST_F(ComboBoxFormTest, AClickOnAnItemTakesItButBelowTheLastItemTheListStaysOpen)
{
    TcxComboBox* comboBox = Build(3);
    comboBox->GetProperties()->SetDropDownSizeable(true);
    // The minimum height makes the popup taller than three rows need, which leaves blank space
    // below the last item to click in.
    comboBox->GetProperties()->SetPopupMinHeight(150);
    Press(VK_F4);
    ASSERT_TRUE(comboBox->GetDroppedDown());
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    // The list's own GetHeight takes a row count and hides the inherited one without arguments, so
    // the actual height is read through the base class.
    const TControl& listControl = *list;
    // The click below goes 5 pixels past the last row, so it misses the rows only if the list
    // really has spare room there.
    ASSERT_GT(listControl.GetHeight(), list->GetHeight(3) + 10);
    test_driver::Click(form_test_driver::ScreenPointOf(list, TPoint{20, list->GetHeight(3) + 5}));
    EXPECT_TRUE(comboBox->GetDroppedDown());
    test_driver::Click(ListPoint(comboBox, 1));
    EXPECT_FALSE(comboBox->GetDroppedDown());
    EXPECT_EQ(comboBox->GetCloseReason(), crEnter);
    EXPECT_EQ(comboBox->GetText(), "Item 0001");
}

TEST_F(ComboBoxFormTest, ADragFromTheButtonIntoTheListPicksTheItemReleasedOn)
{
    TcxComboBox* comboBox = Build(20, lsFixedList);
    Press(VK_F4);
    const TPoint item = ListPoint(comboBox, 4);
    Press(VK_ESCAPE);
    const TPoint button = form_test_driver::ScreenPointOf(comboBox, TPoint{comboBox->GetWidth() - 8, 10});
    test_driver::Drag(button, item, 6);
    EXPECT_FALSE(comboBox->GetDroppedDown());
    EXPECT_EQ(comboBox->GetText(), "Item 0004");
}

}  // namespace

namespace
{

// Drags the popup's size grip by dy pixels.
void DragGrip(TcxComboBox* comboBox, Integer dy)
{
    TcxCustomEditPopupWindow* popup = comboBox->GetPopupWindow();
    const TRect zone = popup->GetEditViewInfo()->SizeGripZone;
    const TPoint grip{(zone.Left + zone.Right) / 2, (zone.Top + zone.Bottom) / 2};
    const TPoint from = form_test_driver::ScreenPointOf(popup, grip);
    test_driver::Drag(from, TPoint{from.X, from.Y + dy}, 5);
}

TEST_F(ComboBoxFormTest, ASizeablePopupSnapsToWholeRowsAndReopensAtTheChosenSize)
{
    TcxComboBox* comboBox = Build(20);
    comboBox->GetProperties()->SetDropDownSizeable(true);
    Press(VK_F4);
    TcxCustomEditPopupWindow* popup = comboBox->GetPopupWindow();
    ASSERT_TRUE(popup->GetSysPanelStyle());
    ASSERT_TRUE(popup->GetSizeable());
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    const TControl& listControl = *list;
    const Integer row = list->GetItemHeight(0);
    ASSERT_EQ(listControl.GetHeight(), 8 * row);

    // Counted in rows from 8: 2.5 down asks for 10.5 and snaps to 10, 1.33 up asks for 8.67 and
    // snaps to 9, and a further third is too little to add a row, so 9 remain.
    for (Integer dy : {2 * row + row / 2, -(row + row / 3), row / 3}) {
        SCOPED_TRACE(dy);
        const Integer before = listControl.GetHeight();
        DragGrip(comboBox, dy);
        ASSERT_TRUE(comboBox->GetDroppedDown());
        EXPECT_EQ(listControl.GetHeight() % row, 0) << listControl.GetHeight();
        EXPECT_LE(std::abs(listControl.GetHeight() - before - dy), row);
    }
    const Integer chosenRows = listControl.GetHeight() / row;
    EXPECT_EQ(chosenRows, 9);
    const TSize chosen{popup->GetWidth(), popup->GetHeight()};
    Press(VK_ESCAPE);
    EXPECT_EQ(comboBox->GetProperties()->GetPopupHeight(), chosen.cy);

    Press(VK_F4);
    // The popup pointer was fetched before the list closed, so this relies on the same window
    // being kept for the next opening.
    EXPECT_EQ(popup->GetWidth(), chosen.cx);
    EXPECT_EQ(popup->GetHeight(), chosen.cy);
    EXPECT_EQ(listControl.GetHeight(), chosenRows * row);
}

}  // namespace

namespace
{

TEST_F(ComboBoxFormTest, AClickIsReportedOnlyThroughTheValueItChanges)
{
    TcxComboBox* comboBox = Build(5);
    int clicks = 0;
    int valueChanges = 0;
    comboBox->OnClick = [&clicks](TObject*) { ++clicks; };
    comboBox->GetProperties()->OnEditValueChanged = [&valueChanges](TObject*) { ++valueChanges; };
    // This click lands on the editor and changes no value, so the click event has to stay silent.
    form_test_driver::Click(comboBox);
    EXPECT_EQ(clicks, 0);
    Press(VK_F4);
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    test_driver::Click(form_test_driver::ScreenPointOf(list, TPoint{20, list->GetItemHeight(0) / 2}));
    EXPECT_EQ(comboBox->GetText(), "Item 0000");
    EXPECT_EQ(valueChanges, 1);
    Press(VK_DOWN);
    EXPECT_EQ(comboBox->GetText(), "Item 0001");
    EXPECT_EQ(clicks, 1) << "a step by key is a value change, reported as a click";
}

}  // namespace

namespace
{

TEST_F(ComboBoxFormTest, AListOpeningUnderThePointerKeepsItsItemUntilThePointerMovesOn)
{
    TcxComboBox* comboBox = Build(20);
    comboBox->SetItemIndex(2);
    Press(VK_F4);
    const TPoint overItem6 = ListPoint(comboBox, 6);
    Press(VK_ESCAPE);
    // The pointer is parked over the place of item 6 while the list is closed, so that the list
    // then opens beneath it.
    test_driver::MoveMouse(overItem6);
    Press(VK_F4);
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    ASSERT_TRUE(comboBox->GetDroppedDown());
    // Both one-pixel moves stay within row 6, so the checks differ only in whether the list has
    // already seen a move.
    test_driver::MoveMouse(TPoint{overItem6.X + 1, overItem6.Y});
    EXPECT_EQ(list->GetItemIndex(), 2) << "the first move is the list's own appearing";
    test_driver::MoveMouse(TPoint{overItem6.X + 2, overItem6.Y});
    EXPECT_EQ(list->GetItemIndex(), 6);
}

}  // namespace
