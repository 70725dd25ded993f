/*
 * Checks a radio group that turns its item strings into buttons, from their layout in columns to
 * the checked index, the keyboard and the enabled state. The fixture builds a group of five items
 * and logs the item index at each OnClick. The tests compare that log with the index and the
 * buttons' checked state to tell user input, which raises the event, from changes made by code,
 * which do not.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_more_controls.h"
#include "platform/forms/std_radio_group.h"
#include "platform/user/virtual_keys.h"

namespace
{
class StdRadioGroup : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FGroup = new TRadioGroup(FRoot);
        FGroup->SetParent(FRoot);
        FGroup->SetBounds(10, 10, 210, 110);
        FGroup->SetText("Scale");
        FGroup->GetItems()->SetText("One\nTwo\nThree\nFour\nFive");
        // The index is read back from the group, not passed in, so the log also proves that the
        // group has its new index by the time the event is raised.
        FGroup->OnClick = TNotifyEvent([this](TObject*) { FClicks.push_back(FGroup->GetItemIndex()); });
        test_driver::PumpUntilIdle();
    }
    TRadioGroup* FGroup = nullptr;
    std::vector<Integer> FClicks;
};

TEST_F(StdRadioGroup, ItemsBecomeButtonsLaidOutInColumns)
{
    ASSERT_EQ(FGroup->ButtonCount(), 5);
    EXPECT_EQ(FGroup->Buttons(2)->GetText(), "Three");
    const Integer textHeight = FGroup->GetCanvas()->TextHeight("0");
    // Columns fill top to bottom, then left to right; each button is a row of equal height, and
    // the rows stay inside the frame below the caption.
    struct Case
    {
        Integer Columns;
        Integer PerColumn;
        Integer ColumnWidth;
    };
    // PerColumn is the item count over the columns, rounded up: 5 items in 2 columns give 3, in 3
    // columns 2. ColumnWidth shares out 200 of the 210 pixels, rounded down: 200 / 3 = 66.
    const Case cases[] = {{1, 5, 200}, {2, 3, 100}, {3, 2, 66}};
    for (const Case& c : cases) {
        FGroup->SetColumns(c.Columns);
        const Integer rowHeight = FGroup->Buttons(0)->GetHeight();
        for (Integer i = 0; i < 5; ++i) {
            const TGroupButton* button = FGroup->Buttons(i);
            // With 2 columns, item 4 is in column 4 / 3 = 1 and row 4 % 3 = 1, so its left edge is
            // 8 + 100 = 108.
            const Integer column = i / c.PerColumn;
            const Integer row = i % c.PerColumn;
            EXPECT_EQ(button->GetLeft(), 8 + column * c.ColumnWidth) << c.Columns << " columns, item " << i;
            EXPECT_EQ(button->GetWidth(), c.ColumnWidth) << c.Columns << " columns, item " << i;
            EXPECT_EQ(button->GetHeight(), rowHeight);
            // Tops are measured from the first button of the same column, which keeps the height
            // of the caption font out of the expected value.
            EXPECT_EQ(button->GetTop(), FGroup->Buttons(column * c.PerColumn)->GetTop() + row * rowHeight);
            EXPECT_TRUE(button->GetVisible());
        }
        EXPECT_GT(FGroup->Buttons(0)->GetTop(), textHeight);
        EXPECT_LE(FGroup->Buttons(c.PerColumn - 1)->GetBoundsRect().Bottom, 110 - 4);
        // The rows must also use the height they have. The slack of one pixel per row allows for a
        // row height rounded down to whole pixels.
        EXPECT_GE(rowHeight * c.PerColumn, 110 - textHeight - 5 - c.PerColumn);
    }
}

TEST_F(StdRadioGroup, AUsersClickChecksOneAndRaisesOnClickButCodeDoesNot)
{
    FGroup->SetItemIndex(1);
    EXPECT_TRUE(FGroup->Buttons(1)->GetChecked());
    EXPECT_TRUE(FClicks.empty());
    form_test_driver::Click(FGroup->Buttons(3));
    EXPECT_EQ(FGroup->GetItemIndex(), 3);
    EXPECT_FALSE(FGroup->Buttons(1)->GetChecked());
    EXPECT_TRUE(FGroup->Buttons(3)->GetChecked());
    // The log holds the click on button 3 but not the earlier SetItemIndex(1).
    EXPECT_EQ(FClicks, (std::vector<Integer>{3}));
    // An index of -1 means that no button is checked.
    FGroup->SetItemIndex(-1);
    EXPECT_FALSE(FGroup->Buttons(3)->GetChecked());
    FGroup->SetItemIndex(99);  // beyond the items: the last one
    EXPECT_EQ(FGroup->GetItemIndex(), 4);
    // Neither -1 nor the clamped 99 added to the log; its one entry is still the mouse click.
    EXPECT_EQ(FClicks.size(), 1u);
}

TEST_F(StdRadioGroup, ChangingTheItemsRemakesTheButtonsAndKeepsAValidIndex)
{
    FGroup->SetItemIndex(4);
    // The checked item is the one deleted. Indexes now end at 3, so the index falls back to 3 and
    // that button takes the check.
    FGroup->GetItems()->Delete(4);
    EXPECT_EQ(FGroup->ButtonCount(), 4);
    EXPECT_EQ(FGroup->GetItemIndex(), 3);
    EXPECT_TRUE(FGroup->Buttons(3)->GetChecked());
    FGroup->GetItems()->Put(0, "First");
    EXPECT_EQ(FGroup->Buttons(0)->GetText(), "First");
    // With no items left there is no valid index to fall back to, so it becomes -1.
    FGroup->GetItems()->Clear();
    EXPECT_EQ(FGroup->ButtonCount(), 0);
    EXPECT_EQ(FGroup->GetItemIndex(), -1);
}

TEST_F(StdRadioGroup, ArrowsMoveTheCheckBetweenButtonsThatAreOneTabStop)
{
    // Until one is checked the first button is the group's tab stop; then the checked one is.
    for (Integer i = 0; i < 5; ++i)
        EXPECT_EQ(FGroup->Buttons(i)->GetTabStop(), i == 0) << "button " << i;
    FGroup->SetItemIndex(1);
    for (Integer i = 0; i < 5; ++i)
        EXPECT_EQ(FGroup->Buttons(i)->GetTabStop(), i == 1) << "button " << i;

    FGroup->Buttons(3)->SetEnabled(false);
    // The arrow keys start from the focused button, so focus has to be on the checked one before
    // the first key.
    FGroup->Buttons(1)->SetFocus();
    struct Case
    {
        WORD Key;
        Integer Expected;  // the checked, focused button after the key
    };
    // Disabled buttons are passed over; the ends wrap round.
    const Case cases[] = {{VK_DOWN, 2}, {VK_RIGHT, 4}, {VK_DOWN, 0}, {VK_UP, 4}, {VK_LEFT, 2}, {VK_UP, 1}};
    std::vector<Integer> expectedClicks;
    for (const Case& c : cases) {
        form_test_driver::PressKey(c.Key);
        EXPECT_EQ(FGroup->GetItemIndex(), c.Expected) << "key " << c.Key;
        EXPECT_TRUE(FGroup->Buttons(c.Expected)->Focused()) << "key " << c.Key;
        for (Integer i = 0; i < 5; ++i) {
            EXPECT_EQ(FGroup->Buttons(i)->GetChecked(), i == c.Expected) << "key " << c.Key << ", button " << i;
            EXPECT_EQ(FGroup->Buttons(i)->GetTabStop(), i == c.Expected) << "key " << c.Key << ", button " << i;
        }
        expectedClicks.push_back(c.Expected);
    }
    // An arrow key counts as user input: each one raised OnClick once, with the new index. Setting
    // the index and the focus beforehand added nothing.
    EXPECT_EQ(FClicks, expectedClicks);
}

TEST_F(StdRadioGroup, DisablingTheGroupDisablesItsButtons)
{
    FGroup->SetEnabled(false);
    // The buttons' own enabled state is read here, so the group has to pass its state on to them
    // and not just ignore input itself.
    for (Integer i = 0; i < FGroup->ButtonCount(); ++i)
        EXPECT_FALSE(FGroup->Buttons(i)->GetEnabled());
    FGroup->SetEnabled(true);
    EXPECT_TRUE(FGroup->Buttons(0)->GetEnabled());
}
}  // namespace

namespace
{
TEST_F(StdRadioGroup, AGroupWithoutAWindowTakesItemsAndLaysThemOut)
{
    auto* loose = new TRadioGroup(FRoot);  // not on the root: no window can be made
    loose->SetBounds(0, 0, 100, 60);
    loose->GetItems()->SetText("x\ny");
    EXPECT_EQ(loose->ButtonCount(), 2);
    // Checked after the items are set and the buttons counted, to show that neither step needs or
    // creates a window.
    EXPECT_FALSE(loose->HandleAllocated());
    EXPECT_GT(loose->Buttons(1)->GetTop(), loose->Buttons(0)->GetTop());
}
}  // namespace
