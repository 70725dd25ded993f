/*
 * Checks how a combo box list uses the measure and draw handlers of its properties. A measure
 * handler gives each row its own height and a variable-height list; a draw handler alone gives
 * rows of the fixed item height. The handlers record item indexes in a log, which the tests read
 * after pumping messages, because painting happens only then.
 */
#include "controls/foundation/canvas.h"
#include "platform/user/list_box_control.h"
#include "tests/controls/editors/combo_box_test_support.h"

#include <set>
#include <vector>

namespace
{

Integer RowHeight(Integer index)
{
    // Heights repeat as 12, 18, 24, so the first five rows add up to 12 + 18 + 24 + 12 + 18 = 84.
    return 12 + (index % 3) * 6;
}

// Measures rows of three heights and records what is drawn.
struct OwnerDrawLog
{
    // A set, because a row may be painted more than once and only whether it was drawn matters.
    std::set<Integer> ListItems;
    // Kept in painting order, so the last entry is the item shown by the latest repaint.
    std::vector<Integer> EditItems;
    void Attach(TcxComboBoxProperties* properties)
    {
        properties->OnMeasureItem = [](TcxCustomComboBox*, Integer index, TcxCanvas*, Integer& height) {
            height = RowHeight(index);
        };
        properties->OnDrawItem = [this](TcxCustomComboBox*, TcxCanvas* canvas, Integer index, const TRect& rect,
                                        TOwnerDrawState state) {
            if (state.Contains(odComboBoxEdit))
                EditItems.push_back(index);
            else
                ListItems.insert(index);
            canvas->FillRect(rect);
        };
    }
};

TEST_F(ComboBoxFormTest, OwnerMeasuredRowsGiveTheListItsHeightAndVariableRows)
{
    TcxComboBox* comboBox = Build(20, lsFixedList);
    OwnerDrawLog log;
    log.Attach(comboBox->GetProperties());
    comboBox->GetProperties()->SetDropDownRows(5);
    Press(VK_F4);
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetStyle(), lbOwnerDrawVariable);
    Integer expected = 0;
    for (Integer i = 0; i < 5; ++i) {
        EXPECT_EQ(list->GetItemHeight(i), RowHeight(i));
        RECT row{};
        // Asks the list box window itself, which shows that the measured heights reached it and
        // not just the control's own bookkeeping.
        SendMessage(list->GetHandle(), LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&row));
        EXPECT_EQ(row.Bottom - row.Top, RowHeight(i)) << "row " << i;
        expected += RowHeight(i);
    }
    const TControl& listControl = *list;
    EXPECT_EQ(listControl.GetHeight(), expected);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(log.ListItems.contains(0));
    EXPECT_TRUE(log.ListItems.contains(4));
    EXPECT_FALSE(log.ListItems.contains(10)) << "only visible rows are drawn";
    // No item is chosen at first, so two steps down lead to index 1.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(comboBox->GetItemIndex(), 1);

    // Drops the entries from earlier paints, so that what follows can come only from this repaint.
    log.EditItems.clear();
    comboBox->Invalidate();
    test_driver::PumpUntilIdle();
    ASSERT_FALSE(log.EditItems.empty()) << "the fixed list's text is the handler's to draw";
    EXPECT_EQ(log.EditItems.back(), 1);
}

TEST_F(ComboBoxFormTest, WithoutAMeasureHandlerRowsTakeTheItemHeight)
{
    TcxComboBox* comboBox = Build(20);
    comboBox->GetProperties()->SetItemHeight(24);
    OwnerDrawLog log;
    comboBox->GetProperties()->OnDrawItem = [&log](TcxCustomComboBox*, TcxCanvas*, Integer index, const TRect& rect,
                                                   TOwnerDrawState state) {
        EXPECT_EQ(rect.Height(), 24);
        log.ListItems.insert(index);
        EXPECT_FALSE(state.Contains(odComboBoxEdit));
    };
    Press(VK_F4);
    TcxCustomComboBoxListBox* list = ListOf(comboBox);
    EXPECT_EQ(list->GetStyle(), lbOwnerDrawFixed);
    const TControl& listControl = *list;
    EXPECT_EQ(listControl.GetHeight(), 8 * 24);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(log.ListItems.empty());
    // The check sits in the handler: if this repaint called it for the edit part, its
    // odComboBoxEdit expectation would fail.
    comboBox->Invalidate();
    test_driver::PumpUntilIdle();  // an editable list draws its text itself
}

}  // namespace
