/*
 * Drives a combo box with simulated keys, typing and mouse clicks and checks which events follow
 * and in what order. Tests about order let their handlers append words to one shared list, which
 * is then compared as a whole. Messages are pumped before results that may depend on queued work.
 * The last test checks that the content outlives the window when the style changes.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/virtual_keys.h"

namespace
{
class StdComboBox : public StdControlsRootTest
{
protected:
    // The root panel owns the combo, so the tests do not delete it. Items are added before it has
    // a parent, and no item is selected at first.
    TComboBox* MakeCombo(TComboBoxStyle style)
    {
        auto* combo = new TComboBox(FRoot);
        combo->SetStyle(style);
        for (const char* item : {"red", "green", "blue"})
            combo->GetItems()->Add(item);
        combo->SetParent(FRoot);
        combo->SetBounds(10, 10, 150, 21);
        return combo;
    }
};

TEST_F(StdComboBox, KeysInADropDownListSelectAndRaiseOnSelectThenOnChange)
{
    TComboBox* combo = MakeCombo(csDropDownList);
    std::vector<std::string> events;
    combo->OnSelect = TNotifyEvent([&events](TObject*) { events.push_back("select"); });
    combo->OnChange = TNotifyEvent([&events](TObject*) { events.push_back("change"); });
    combo->SetFocus();
    // With nothing selected yet, Down goes to the first item, so the index becomes 0 and the text
    // "red".
    test_driver::PressKey(VK_DOWN);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(combo->GetItemIndex(), 0);
    EXPECT_EQ(combo->GetText(), "red");
    EXPECT_EQ(events, (std::vector<std::string>{"select", "change"}));
}

TEST_F(StdComboBox, AChoiceByKeyOrFromTheOpenListIsAClickBeforeItIsSelected)
{
    TComboBox* combo = MakeCombo(csDropDownList);
    std::vector<std::string> events;
    combo->OnClick = TNotifyEvent([&events](TObject*) { events.push_back("click"); });
    combo->OnSelect = TNotifyEvent([&events](TObject*) { events.push_back("select"); });
    combo->SetFocus();
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "select"}));
    // Cleared between the ways of choosing, so that each is judged by its own events.
    events.clear();
    combo->SetDroppedDown(true);
    test_driver::PumpUntilIdle();
    COMBOBOXINFO info;
    // The dropped list is a window of its own; its handle is needed to find a row and click on it.
    ASSERT_TRUE(SendMessage(combo->GetHandle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    RECT item{};
    // Rows count from 0, so 2 is "blue". The rectangle is in the list's own coordinates, and
    // ScreenPointOf turns a point just inside it into a screen position.
    SendMessage(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    test_driver::Click(test_driver::ScreenPointOf(info.hwndList, {item.Left + 5, item.Top + 2}));
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"click", "select"}));
    // Setting the index from code is no click.
    events.clear();
    // The index really moves from 2 to 0, so the empty event list is not due to nothing having
    // changed.
    combo->SetItemIndex(0);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(events.empty());
}

TEST_F(StdComboBox, DroppingDownAndClosingRaiseTheirEvents)
{
    TComboBox* combo = MakeCombo(csDropDown);
    std::vector<std::string> events;
    combo->OnDropDown = TNotifyEvent([&events](TObject*) { events.push_back("drop"); });
    combo->OnCloseUp = TNotifyEvent([&events](TObject*) { events.push_back("close"); });
    // Dropping and closing from code do raise their events, unlike setting the index from code.
    combo->SetDroppedDown(true);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(combo->GetDroppedDown());
    combo->SetDroppedDown(false);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"drop", "close"}));
}

TEST_F(StdComboBox, TypingInTheEditPartRaisesOnChange)
{
    TComboBox* combo = MakeCombo(csDropDown);
    int changes = 0;
    combo->OnChange = TNotifyEvent([&changes](TObject*) { ++changes; });
    combo->SetFocus();
    test_driver::TypeText("gr");
    test_driver::PumpUntilIdle();
    // The text stays as typed although the item "green" begins the same way, and each of the two
    // letters raises one change.
    EXPECT_EQ(combo->GetText(), "gr");
    EXPECT_EQ(changes, 2);
}

TEST_F(StdComboBox, ItemsAndIndexSurviveAStyleChange)
{
    TComboBox* combo = MakeCombo(csDropDown);
    combo->SetItemIndex(2);
    // The items, the index and the text have to be carried from the old window to the new one.
    combo->SetStyle(csDropDownList);  // a new window
    EXPECT_EQ(combo->GetItems()->Count(), 3);
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(combo->GetText(), "blue");
    // Deleting "red" moves "green" to the front, which shows that the items can still be edited
    // after the change.
    combo->GetItems()->Delete(0);
    EXPECT_EQ(combo->GetItems()->Strings(0), "green");
}
}  // namespace
