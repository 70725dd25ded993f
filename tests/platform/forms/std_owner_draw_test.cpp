#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_list_box.h"
#include "platform/user/combo_box_control.h"

#include <map>

namespace
{
// What one draw request gave the handler.
struct DrawCall
{
    Integer Index;
    TRect Rect;
    TOwnerDrawState State;
    TColor BrushColor;  // as the canvas was prepared for the item
};

class StdOwnerDraw : public StdControlsRootTest
{
protected:
    // A draw handler that records each call and paints item 1 green.
    template <class Box>
    void RecordDrawing(Box* box)
    {
        box->OnDrawItem = TDrawItemEvent([this, box](TWinControl*, Integer index, TRect rect, TOwnerDrawState state) {
            FCalls.push_back({index, rect, state, box->GetCanvas()->GetBrush()->GetColor()});
            if (index == 1)
                box->GetCanvas()->GetBrush()->SetColor(clLime);
            box->GetCanvas()->FillRect(rect);
        });
    }
    TListBox* MakeList(TListBoxStyle style)
    {
        auto* list = new TListBox(FRoot);
        list->SetStyle(style);
        list->SetItemHeight(20);
        for (const char* item : {"red", "green", "blue"})
            list->GetItems()->Add(item);
        list->SetBounds(10, 10, 150, 120);
        return list;
    }
    // Shows a box once its handlers are in place: its window is made as it joins the root.
    void Place(TWinControl* box)
    {
        box->SetParent(FRoot);
        test_driver::PumpUntilIdle();
    }
    // The last draw call of an item, by index.
    std::map<Integer, DrawCall> LastCalls() const
    {
        std::map<Integer, DrawCall> last;
        for (const DrawCall& call : FCalls)
            last[call.Index] = call;
        return last;
    }
    std::vector<DrawCall> FCalls;
};

TEST_F(StdOwnerDraw, AFixedListDrawsEachItemInItsRowThroughOnDrawItem)
{
    TListBox* list = MakeList(lbOwnerDrawFixed);
    RecordDrawing(list);
    Place(list);
    const Integer width = list->GetClientWidth();
    std::map<Integer, DrawCall> last = LastCalls();
    ASSERT_EQ(last.size(), 3u);
    for (Integer i = 0; i < 3; ++i)
        EXPECT_EQ(last[i].Rect, (TRect{0, 20 * i, width, 20 * i + 20})) << "item " << i;
    EXPECT_EQ(form_test_driver::ReadPixel(list, {5, 25}), RGB(0, 255, 0));
    EXPECT_EQ(list->ItemAtPos({5, 45}, true), 2);
    EXPECT_EQ(list->ItemAtPos({5, 75}, true), -1);
    EXPECT_EQ(list->ItemAtPos({5, 75}, false), 3);
    EXPECT_EQ(list->ItemRect(3), (TRect{0, 60, width, 80}));

    // A selected item comes with the highlight colour prepared and the selected state.
    FCalls.clear();
    list->SetFocus();
    form_test_driver::Click(list, MouseButton::Left);
    test_driver::Click(form_test_driver::ScreenPointOf(list, {5, 25}));
    last = LastCalls();
    ASSERT_TRUE(last.count(1));
    EXPECT_TRUE(last[1].State.Contains(odSelected));
    EXPECT_TRUE(last[1].State.Contains(odFocused));
    EXPECT_EQ(last[1].BrushColor, clHighlight);
    EXPECT_EQ(list->GetItemIndex(), 1);
}

TEST_F(StdOwnerDraw, AVariableListAsksEachItemsHeight)
{
    TListBox* list = MakeList(lbOwnerDrawVariable);
    std::vector<Integer> measured;
    list->OnMeasureItem = TMeasureItemEvent([&measured](TWinControl*, Integer index, Integer& height) {
        EXPECT_EQ(height, 20);  // the list's item height to start from
        measured.push_back(index);
        height = 10 + 5 * index;
    });
    Place(list);
    EXPECT_EQ(measured, (std::vector<Integer>{0, 1, 2}));
    EXPECT_EQ(list->ItemRect(0).Height(), 10);
    EXPECT_EQ(list->ItemRect(2).Top, 25);
    EXPECT_EQ(list->ItemRect(2).Height(), 20);
    EXPECT_EQ(list->ItemAtPos({5, 12}, true), 1);
    // A recreated window measures again and keeps the items.
    measured.clear();
    list->SetSorted(true);
    EXPECT_EQ(measured.size(), 3u);
    EXPECT_EQ(list->GetItems()->Strings(0), "blue");
}

TEST_F(StdOwnerDraw, WithoutAHandlerTheItemsTextIsDrawn)
{
    TListBox* list = MakeList(lbOwnerDrawFixed);
    Place(list);
    int inked = 0;
    for (Integer y = 0; y < 20; ++y)
        for (Integer x = 0; x < 40; ++x)
            inked += form_test_driver::ReadPixel(list, {x, y}) != RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(inked, 10);
}

TEST_F(StdOwnerDraw, AnOwnerDrawnComboDrawsItsFieldAndItsList)
{
    auto* combo = new TComboBox(FRoot);
    combo->SetStyle(csOwnerDrawVariable);
    combo->SetItemHeight(18);
    for (const char* item : {"red", "green", "blue"})
        combo->GetItems()->Add(item);
    std::vector<Integer> measured;
    combo->OnMeasureItem = TMeasureItemEvent([&measured](TWinControl*, Integer index, Integer& height) {
        measured.push_back(index);
        height = index < 0 ? 18 : 12 + index;
    });
    RecordDrawing(combo);
    combo->SetParent(FRoot);
    combo->SetBounds(10, 10, 150, 24);
    combo->SetItemIndex(1);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(combo->GetItemHeight(), 18);
    // The field (item -1) and each item of the list are measured.
    EXPECT_NE(std::find(measured.begin(), measured.end(), -1), measured.end());
    EXPECT_NE(std::find(measured.begin(), measured.end(), 2), measured.end());
    std::map<Integer, DrawCall> last = LastCalls();
    ASSERT_TRUE(last.count(1));
    EXPECT_TRUE(last[1].State.Contains(odComboBoxEdit));

    FCalls.clear();
    combo->SetDroppedDown(true);
    test_driver::PumpUntilIdle();
    // The open list draws its items itself: without the field's mark, the chosen one selected.
    bool listDrewChosen = false;
    for (const DrawCall& call : FCalls)
        listDrewChosen |= !call.State.Contains(odComboBoxEdit) && call.Index == 1 && call.State.Contains(odSelected);
    EXPECT_TRUE(listDrewChosen);
    combo->SetDroppedDown(false);
    test_driver::PumpUntilIdle();
}

TEST_F(StdOwnerDraw, AnOpenComboListDrawsEveryVisibleItemAndHighlightsTheHotOne)
{
    auto* combo = new TComboBox(FRoot);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(16);
    for (const char* item : {"red", "green", "blue", "cyan"})
        combo->GetItems()->Add(item);
    RecordDrawing(combo);
    combo->SetParent(FRoot);
    combo->SetBounds(10, 10, 150, 24);  // a form's height: the open list's comes from DropDownCount
    combo->SetItemIndex(2);
    test_driver::PumpUntilIdle();

    FCalls.clear();
    combo->SetDroppedDown(true);
    test_driver::PumpUntilIdle();
    COMBOBOXINFO info;
    ASSERT_TRUE(SendMessage(combo->GetHandle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    TRect listClient;
    GetClientRect(info.hwndList, &listClient);
    std::map<Integer, DrawCall> last;
    for (const DrawCall& call : FCalls)
        if (!call.State.Contains(odComboBoxEdit))
            last[call.Index] = call;
    ASSERT_EQ(last.size(), 4u);
    for (Integer i = 0; i < 4; ++i) {
        EXPECT_EQ(last[i].Rect, (TRect{0, 16 * i, listClient.Right, 16 * i + 16})) << "item " << i;
        EXPECT_EQ(last[i].State.Contains(odSelected), i == 2) << "item " << i;
    }

    // The item under the pointer becomes the hot one: it is drawn selected, the old one not.
    FCalls.clear();
    test_driver::MoveMouse(test_driver::ScreenPointOf(info.hwndList, {5, 16 + 5}));
    test_driver::PumpUntilIdle();
    last.clear();
    for (const DrawCall& call : FCalls)
        last[call.Index] = call;
    ASSERT_TRUE(last.count(1) && last.count(2));
    EXPECT_TRUE(last[1].State.Contains(odSelected));
    EXPECT_EQ(last[1].BrushColor, clHighlight);
    EXPECT_FALSE(last[2].State.Contains(odSelected));
    EXPECT_EQ(last[2].BrushColor, clWindow);
    combo->SetDroppedDown(false);
    test_driver::PumpUntilIdle();

    // Fewer rows than items: the list is DropDownCount rows high.
    combo->SetDropDownCount(2);
    combo->SetDroppedDown(true);
    test_driver::PumpUntilIdle();
    GetClientRect(info.hwndList, &listClient);
    EXPECT_EQ(listClient.Height(), 2 * 16);
    combo->SetDroppedDown(false);
    test_driver::PumpUntilIdle();
}
}  // namespace
