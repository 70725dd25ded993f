/*
 * Tests the combo box on a form through simulated keys, wheel turns and typing, with the list
 * closed and open. Most tests build a box with a given number of items, send input, and compare
 * the box's text with the list's selection, size or scroll position. Many repeat this for the
 * three list styles, deleting the box at the end of a pass so that the next starts from a fresh
 * one. The central rule is that moves in an open list leave the text alone until the list is
 * closed by a key that accepts them.
 */
#include "controls/foundation/scroll_bar.h"
#include "platform/user/list_box_control.h"
#include "platform/user/system_metrics.h"
#include "tests/controls/editors/combo_box_test_support.h"

#include <vector>

namespace
{

using form_test_driver::TypeText;

struct KeyStep
{
    WORD Key;
    const char* Text;  // the editor's text after the key
};

// The keys are sent without naming a control, so the combo box must already have the focus; the
// parameter is used just to read the text. Step numbers in a failure count from 0.
void RunSteps(TcxComboBox* comboBox, const std::vector<KeyStep>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        form_test_driver::PressKey(steps[i].Key);
        EXPECT_EQ(comboBox->GetText(), steps[i].Text) << "step " << i;
    }
}

TEST_F(ComboBoxFormTest, KeysStepThroughAThousandItemsOfAClosedComboBoxInEveryListStyle)
{
    // With no item chosen, the first Down takes item 0. A page is 7 items, one less than the 8
    // rows shown: 1 to 8 to 15, then back to 8. Page Up from 7 lands on 0, and Up stays there.
    const std::vector<KeyStep> editSteps = {
        {VK_DOWN, "Item 0000"}, {VK_DOWN, "Item 0001"}, {VK_NEXT, "Item 0008"}, {VK_NEXT, "Item 0015"},
        {VK_PRIOR, "Item 0008"}, {VK_UP, "Item 0007"},  {VK_PRIOR, "Item 0000"}, {VK_UP, "Item 0000"},
    };
    for (TcxEditDropDownListStyle style : {lsEditList, lsEditFixedList, lsFixedList}) {
        SCOPED_TRACE(style);
        TcxComboBox* comboBox = Build(1000, style);
        RunSteps(comboBox, editSteps);
        EXPECT_FALSE(comboBox->GetDroppedDown());
        delete comboBox;
    }
    TcxComboBox* fixed = Build(1000, lsFixedList);
    // Down at the last item, 999, stays put, and Page Up goes 7 back to 992.
    RunSteps(fixed, {{VK_END, "Item 0999"}, {VK_DOWN, "Item 0999"}, {VK_PRIOR, "Item 0992"}, {VK_HOME, "Item 0000"}});
    EXPECT_EQ(fixed->GetItemIndex(), 0);
}

TEST_F(ComboBoxFormTest, KeysInTheOpenListMoveItsSelectionUntilEnterTakesIt)
{
    for (TcxEditDropDownListStyle style : {lsEditList, lsEditFixedList, lsFixedList}) {
        SCOPED_TRACE(style);
        TcxComboBox* comboBox = Build(1000, style);
        Press(VK_F4);
        ASSERT_TRUE(comboBox->GetDroppedDown());
        // The pointer is fetched once and used again after the list closes and reopens, so the
        // test relies on the box keeping the same list object.
        TcxCustomComboBoxListBox* list = ListOf(comboBox);
        // The list goes to 0, 1, 8 and then 7, while the text stays empty because nothing has been
        // accepted yet.
        RunSteps(comboBox, {{VK_DOWN, ""}, {VK_DOWN, ""}, {VK_NEXT, ""}, {VK_UP, ""}});
        EXPECT_EQ(list->GetItemIndex(), 7);
        Press(VK_RETURN);
        EXPECT_FALSE(comboBox->GetDroppedDown());
        EXPECT_EQ(comboBox->GetCloseReason(), crEnter);
        EXPECT_EQ(comboBox->GetText(), "Item 0007");

        Press(VK_F4);
        EXPECT_EQ(list->GetItemIndex(), 7);  // the list opens on the current item
        Press(VK_NEXT);
        Press(VK_ESCAPE);
        EXPECT_EQ(comboBox->GetCloseReason(), crCancel);
        EXPECT_EQ(comboBox->GetText(), "Item 0007");

        Press(VK_F4);
        // Down gives item 8, which also shows that Escape undid the Page Down: the list reopened
        // on 7 and not on the row it had been moved to.
        Press(VK_DOWN);
        Press(VK_F4);  // toggling closed takes the list's item too
        EXPECT_EQ(comboBox->GetCloseReason(), crClose);
        EXPECT_EQ(comboBox->GetText(), "Item 0008");
        delete comboBox;
    }
}

TEST_F(ComboBoxFormTest, TheWheelStepsAClosedComboBoxAndScrollsAnOpenList)
{
    for (TcxEditDropDownListStyle style : {lsEditList, lsEditFixedList, lsFixedList}) {
        SCOPED_TRACE(style);
        TcxComboBox* comboBox = Build(1000, style);
        const TPoint centre = form_test_driver::ScreenPointOf(comboBox);
        // A negative turn steps down: the first takes item 0 and the second item 1.
        test_driver::Wheel(centre, -1);
        test_driver::Wheel(centre, -1);
        EXPECT_EQ(comboBox->GetText(), "Item 0001");
        test_driver::Wheel(centre, 1);
        EXPECT_EQ(comboBox->GetText(), "Item 0000");

        Press(VK_F4);
        TcxCustomComboBoxListBox* list = ListOf(comboBox);
        // The wheel is turned over the list itself. It moves the top row and must leave the chosen
        // item as it was.
        test_driver::Wheel(form_test_driver::ScreenPointOf(list), -1);
        EXPECT_TRUE(comboBox->GetDroppedDown());
        EXPECT_GT(list->GetTopIndex(), 0);
        EXPECT_EQ(comboBox->GetText(), "Item 0000");
        Press(VK_ESCAPE);
        delete comboBox;
    }
}

TEST_F(ComboBoxFormTest, TypingCompletesFromTheItemsByListStyle)
{
    TcxComboBox* free = Build(1000, lsEditList);
    // Keeps the list closed while typing, so that completion is tested by itself.
    free->GetProperties()->SetImmediateDropDown(false);
    // Matching ignores case, and the text takes the item's own spelling. The first item that fits
    // is "Item 0500"; its untyped tail "00" is selected, so the next character replaces it.
    TypeText("item 05");
    EXPECT_EQ(free->GetText(), "Item 0500");
    EXPECT_EQ(free->GetSelText(), "00");
    TypeText("x");
    EXPECT_EQ(free->GetText(), "Item 05x");
    delete free;

    TcxComboBox* restricted = Build(1000, lsEditFixedList);
    restricted->GetProperties()->SetImmediateDropDown(false);
    // No item starts with "Item 07x", so the x is refused and the completion made after the 7
    // stays, tail selected.
    TypeText("Item 07x");
    EXPECT_EQ(restricted->GetText(), "Item 0700");
    EXPECT_EQ(restricted->GetSelText(), "00");
    delete restricted;

    TcxComboBox* fixed = Build(1000, lsFixedList);
    fixed->GetProperties()->SetImmediateDropDown(false);
    // No item starts with x, so the text stays empty, and the typing that follows begins a new
    // match.
    TypeText("x");
    EXPECT_EQ(fixed->GetText(), "");
    TypeText("Item 09");
    EXPECT_EQ(fixed->GetText(), "Item 0900");
    EXPECT_EQ(fixed->GetSelText(), "00");
}

TEST_F(ComboBoxFormTest, TypingOpensTheListOnTheCompletedItem)
{
    TcxComboBox* comboBox = Build(1000, lsEditList);
    TypeText("Item 04");
    ASSERT_TRUE(comboBox->GetDroppedDown());
    EXPECT_EQ(ListOf(comboBox)->GetItemIndex(), 400);
    Press(VK_RETURN);
    EXPECT_EQ(comboBox->GetText(), "Item 0400");
}

TEST_F(ComboBoxFormTest, TheListIsAsHighAsItsRowsAndScrollsOnlyWhenMoreFollow)
{
    struct Case
    {
        int Items;
        int Rows;
        bool ScrollBar;
    };
    // The row count is the smaller of the item count and 8. The pair 8 and 9 marks the border: the
    // scroll bar appears with the first item that doesn't fit.
    for (const Case& c : {Case{3, 3, false}, Case{20, 8, true}, Case{8, 8, false}, Case{9, 8, true}}) {
        SCOPED_TRACE(c.Items);
        TcxComboBox* comboBox = Build(c.Items);
        Press(VK_F4);
        TcxCustomComboBoxListBox* list = ListOf(comboBox);
        // The list class has its own GetHeight taking a row count, which hides the control's
        // GetHeight without arguments; the base reference reaches the latter.
        const TControl& listControl = *list;
        EXPECT_EQ(listControl.GetHeight(), c.Rows * list->GetItemHeight(0));
        EXPECT_EQ(list->GetVScrollBar()->GetVisible(), c.ScrollBar);
        Press(VK_ESCAPE);
        delete comboBox;
    }
}

TEST_F(ComboBoxFormTest, AnEmptyComboBoxDoesNotOpen)
{
    TcxComboBox* comboBox = Build(0);
    Press(VK_F4);
    EXPECT_FALSE(comboBox->GetDroppedDown());
}

}  // namespace

namespace
{

TEST_F(ComboBoxFormTest, TheListOpensScrolledToTheCurrentItemWithItSelected)
{
    TcxComboBox* comboBox = Build(1000);
    comboBox->SetItemIndex(500);
    Press(VK_F4);
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    // Asks the list's window directly, so the selection checked is the one the window holds.
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETCURSEL, 0, 0), 500);
    // The two checks put item 500 among the 8 visible rows, which allows a top row from 493 to
    // 500.
    const Integer top = list->GetTopIndex();
    EXPECT_LE(top, 500);
    EXPECT_LT(500, top + 8);
    Press(VK_ESCAPE);
    comboBox->SetItemIndex(5);
    Press(VK_F4);
    Press(VK_DOWN);
    Press(VK_ESCAPE);  // the list goes back to the current item
    // The row count changes between two openings, so the list must work out its scroll position
    // again: with 5 rows, item 5 is visible for a top row from 1 to 5.
    comboBox->GetProperties()->SetDropDownRows(5);
    comboBox->GetProperties()->SetDropDownSizeable(true);
    Press(VK_F4);
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETCURSEL, 0, 0), 5);
    EXPECT_LE(list->GetTopIndex(), 5);
    EXPECT_LT(5, list->GetTopIndex() + 5);
}

}  // namespace

namespace
{

TEST_F(ComboBoxFormTest, WideItemsWidenAnAutoWidthListAndScrollAFixedWidthOne)
{
    TcxComboBox* comboBox = Build(3);
    const AnsiString wide(60, 'W');
    comboBox->GetProperties()->GetItems()->Add(wide);
    Press(VK_F4);
    TcxCustomEditPopupWindow* popup = comboBox->GetPopupWindow();
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    // The wide text was added after three items, so its index is 3.
    const Integer widest = list->GetItemWidth(3);
    EXPECT_GE(popup->GetWidth(), widest + 4);
    EXPECT_EQ(list->GetHorizontalExtent(), widest + 4);
    const TControl& listControl = *list;
    // Exactly four rows high: the popup has grown to fit the text, so no room is taken for a
    // horizontal scroll bar.
    EXPECT_EQ(listControl.GetHeight(), list->GetHeight(4));
    Press(VK_ESCAPE);

    comboBox->GetProperties()->SetDropDownAutoWidth(false);
    Press(VK_F4);
    EXPECT_EQ(popup->GetWidth(), comboBox->GetWidth());
    EXPECT_EQ(listControl.GetHeight(), list->GetHeight(4) + GetSystemMetrics(SM_CYHSCROLL))
        << "the rows stay whole above the horizontal scroll bar";
}

}  // namespace

namespace
{

// A dialog that reacts to OnChange must hear every way the user changes the item: picking from
// the open list, stepping the closed box by keys, and typing a completion.
TEST_F(ComboBoxFormTest, EveryChangeOfTheItemIsReportedOnce)
{
    for (TcxEditDropDownListStyle style : {lsEditList, lsEditFixedList, lsFixedList}) {
        SCOPED_TRACE(style);
        TcxComboBox* comboBox = Build(20, style);
        int changes = 0;
        int valueChanges = 0;
        comboBox->GetProperties()->OnChange = [&](TObject*) { ++changes; };
        comboBox->GetProperties()->OnEditValueChanged = [&](TObject*) { ++valueChanges; };
        Press(VK_F4);
        // Moving in the open list must not count as a change: after Enter the total is 1, not 2.
        Press(VK_DOWN);
        Press(VK_RETURN);
        EXPECT_EQ(comboBox->GetText(), "Item 0000");
        EXPECT_EQ(changes, 1) << "picked from the list";
        Press(VK_DOWN);
        EXPECT_EQ(comboBox->GetText(), "Item 0001");
        EXPECT_EQ(changes, 2) << "stepped by a key";
        EXPECT_EQ(valueChanges, 2);
        // From item 1 to 2 and back again. Returning to an earlier item counts too, so the total
        // goes from 2 to 4.
        Press(VK_DOWN);
        Press(VK_UP);
        EXPECT_EQ(changes, 4);
        delete comboBox;
    }
}

}  // namespace
