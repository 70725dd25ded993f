/*
 * Checks the list box from its height arithmetic up to painted windows. The height test calls
 * SnapListBoxHeight with plain numbers and needs no form. The form tests mostly start with Build,
 * which gives four cities on a shown form, and then act on two levels: settings go to the outer
 * TcxListBox, while mouse, keys and pixels go to its inner list box. Where painting or layout is
 * checked, the message queue is pumped first so that pending work is done.
 */
#include "controls/editors/specialised/list_box.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/scroll_bar.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/string_list.h"
#include "platform/user/list_box_control.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/list_box_test_support.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

#include <string>
#include <vector>

namespace {

TEST(ListBoxHeight, SnapsToWholeItemsWithMarginsAndTheHorizontalBar)
{
    // Requested is the height asked for and Expected the snapped one. For 100 the margins leave
    // 96, which holds 7 items of 13, so the result is 4 + 91 = 95. For 10 no item fits, yet one is
    // kept: 4 + 13 = 17.
    struct Case
    {
        Integer Requested;
        Integer Count;
        Integer ScrollWidth;
        Integer Expected;
    };
    // Items 13 high, margins 2 + 2, 121 wide, scroll bars 17 x 16.
    const Case cases[] = {
        {100, 20, 0, 95}, // 7 items
        {95, 20, 0, 95},  // exact
        {96, 20, 0, 95},
        {10, 20, 0, 17},                 // at least one item
        {100, 20, 200, 95},              // with the horizontal bar: 4 + 6 * 13 + 16 = 98
        {100, 3, 0, 95},                 // past the last item the default height goes on
        {2147483647, 20, 0, 2147483641}, // the last whole item below the largest height
        {2147483647, 0, 0, 2147483641},
    };
    for (const Case& c : cases) {
        TcxListBoxHeightParams params;
        params.Margins = {2, 2, 2, 2};
        params.Width = 121;
        params.VScrollWidth = 17;
        params.HScrollHeight = 16;
        params.ScrollWidth = c.ScrollWidth;
        params.Count = c.Count;
        // The same height comes back for whatever argument is passed, so rows past the last item
        // count as 13 too.
        params.ItemHeight = [](Integer) { return 13; };
        // A row with a scroll width is compared with 98 and its Expected column is not used. Seven
        // items would need 4 + 91 + 16 = 111, more than the 100 requested, so six remain.
        const Integer expected = c.ScrollWidth > 0 ? 98 : c.Expected;
        EXPECT_EQ(SnapListBoxHeight(c.Requested, params), expected) << c.Requested << " " << c.ScrollWidth;
    }
}

TEST_F(ListBoxFormTest, NewListBoxDefaults)
{
    // The list has neither owner nor parent, so these values come from construction alone.
    TcxListBox list(nullptr);
    EXPECT_EQ(list.GetWidth(), 121);
    EXPECT_EQ(list.GetHeight(), 97);
    EXPECT_TRUE(list.GetAutoComplete());
    EXPECT_EQ(list.GetAutoCompleteDelay(), 500u);
    EXPECT_EQ(list.GetItemIndex(), -1);
}

TEST_F(ListBoxFormTest, ItemsWithObjectsClearAndSelectionByCodeAndByMouse)
{
    TcxListBox* list = Build();
    TObject marker;
    list->AddItem("Новгород"_cp, &marker);
    EXPECT_EQ(list->GetCount(), 5);
    EXPECT_EQ(list->GetItems()->Objects(4), &marker);
    // Index 2 is set by code so that the later double click on row 1 has to change the selection.
    list->SetItemIndex(2);
    EXPECT_EQ(list->GetItemIndex(), 2);

    int clicks = 0, doubleClicks = 0;
    list->GetInnerListBox()->OnClick = [&clicks](TObject*) { ++clicks; };
    list->GetInnerListBox()->OnDblClick = [&doubleClicks](TObject*) { ++doubleClicks; };
    // The row height is measured, not assumed, because it depends on the font.
    const Integer itemHeight = list->GetInnerListBox()->ItemRect(1).Bottom - list->GetInnerListBox()->ItemRect(1).Top;
    form_test_driver::Click(list->GetInnerListBox());
    // The pause keeps the single click from counting as part of the double click that follows.
    test_driver::AdvanceClock(1000);
    // Three pixels below the first row lies inside the second one, which is index 1.
    test_driver::DoubleClick(form_test_driver::ScreenPointOf(list->GetInnerListBox(), {20, itemHeight + 3}));
    EXPECT_EQ(list->GetItemIndex(), 1);
    // A double click can raise OnClick as well, so just a lower bound is checked here, while
    // OnDblClick must come exactly once.
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);

    // The list-box messages sent to the container reach the inner list.
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETCOUNT, 0, 0), 5);
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxFormTest, ReadOnlyRefusesMouseKeysAndTypingButNotCode)
{
    TcxListBox* list = Build();
    list->SetItemIndex(0);
    list->SetReadOnly(true);
    form_test_driver::Click(list->GetInnerListBox());
    // The inner list still takes the focus when read-only, so the keys below do reach it and are
    // refused there.
    EXPECT_TRUE(list->GetInnerListBox()->Focused());
    for (WORD key : {VK_DOWN, VK_NEXT, VK_END})
        form_test_driver::PressKey(key);
    // Тверь at index 2 starts with this letter, so an accepted keystroke would move the selection
    // away from 0.
    form_test_driver::TypeText("Т"_cp);
    EXPECT_EQ(list->GetItemIndex(), 0);
    list->SetItemIndex(3);
    EXPECT_EQ(list->GetItemIndex(), 3);

    list->SetReadOnly(false);
    // The same kind of key moves from 3 to 2 once read-only is off, which shows that the refusal
    // above came from the setting.
    form_test_driver::PressKey(VK_UP);
    EXPECT_EQ(list->GetItemIndex(), 2);
}

TEST_F(ListBoxFormTest, AssigningItemsSelectsOnlyAnEmptyItem)
{
    TcxListBox* list = Build();
    TStringList items;
    items.Add("a");
    items.Add("b");
    list->SetItems(&items);
    // Neither "a" nor "b" equals the empty value, so nothing is selected. With the empty string
    // added as the third item, the match is at index 2.
    EXPECT_EQ(list->GetItemIndex(), -1);
    items.Add("");
    list->SetItems(&items);
    EXPECT_EQ(list->GetItemIndex(), 2) << "the unbound value reads as an empty text";
}

TEST_F(ListBoxFormTest, IntegralHeightSnapsUnlessAlignedToFill)
{
    TcxListBox* list = Build();
    // The owner-drawn fixed style is set first so that the item height of 13 governs the rows.
    list->SetListStyle(lbOwnerDrawFixed);
    list->SetItemHeight(13);
    list->SetIntegralHeight(true);
    const TRect margins = list->CalcBorderMargins();
    list->SetHeight(100);
    // Division drops the partial row. With margins of 2 and 2 it would be 96 / 13 = 7 items and a
    // height of 95.
    const Integer items = (100 - margins.Top - margins.Bottom) / 13;
    EXPECT_EQ(list->GetHeight(), margins.Top + margins.Bottom + items * 13);
    list->SetAlign(alClient);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(list->GetHeight(), Form->GetClientHeight()) << "a filling list is not snapped";
}

TEST_F(ListBoxFormTest, DrawItemHandlerReplacesTheStandardDrawing)
{
    TcxListBox* list = Build();
    std::vector<Integer> drawn;
    list->SetListStyle(lbOwnerDrawFixed);
    // The handler writes to a local vector, which has to outlive the painting done by the pump
    // below.
    list->SetOnDrawItem([&drawn](TcxListBox*, TcxCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState) {
        drawn.push_back(index);
        canvas->FillRectColor(r, clLime);
    });
    list->Invalidate();
    list->GetInnerListBox()->Invalidate();
    test_driver::PumpUntilIdle();
    // Four items are visible, and a row may be painted more than once, hence a lower bound.
    EXPECT_GE(drawn.size(), 4u);
    // The point lies in the first row, and lime can come only from the handler's own fill.
    EXPECT_EQ(form_test_driver::ReadPixel(list->GetInnerListBox(), {40, 3}), COLORREF(clLime));
    EXPECT_TRUE(test_driver::Screenshot("list_box_owner_drawn.png"));
}

} // namespace

namespace {

// The two lists of the program's windows: a dialog's list with a chosen item, and a card's list of
// attached files, read-only, with more files than fit.
TEST_F(ListBoxFormTest, ContactSheetOfListBoxes)
{
    Form->SetCaption("Списки"_cp);
    TcxListBox* groups = Build();
    groups->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
    groups->SetItemIndex(2);
    auto* files = new TcxListBox(Form);
    files->SetParent(Form);
    files->SetBounds(180, 10, 190, 120);
    files->GetStyle()->GetLookAndFeel()->SetKind(lfUltraFlat);
    // Twelve rows do not fit into a height of 120, which is what brings up the vertical scroll bar
    // checked below.
    for (int i = 1; i <= 12; ++i)
        files->AddItem("Договор аренды №"_cp + AnsiString(std::to_string(i)) + ".pdf", nullptr);
    files->SetReadOnly(true);
    // Selecting by code works although the list is already read-only.
    files->SetItemIndex(0);
    test_driver::PumpUntilIdle();
    groups->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(files->GetInnerListBox()->GetVScrollBar() != nullptr &&
                files->GetInnerListBox()->GetVScrollBar()->GetVisible());
    EXPECT_TRUE(test_driver::Screenshot("list_boxes.png"));
}

} // namespace
