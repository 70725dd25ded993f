/*
 * Lays out and paints a combo box cell directly through its view data and view info, with no
 * control behind it. Each layout turns a value into an item index; only a fixed list whose value
 * is an item is passed to the draw handler, and other cells are drawn as text.
 */
#include "controls/editors/combo_box.h"

#include "platform/rtl/string_list.h"
#include "tests/controls/editors/edit_view_test_support.h"

namespace
{

// A combo box painted as a cell, with no editor control: in lsFixedList the properties' own
// handler draws the value's item.
class ComboBoxViewDataTest : public EditViewTest
{
protected:
    void TearDown() override
    {
        // The view data was created from the properties, so it goes first, while they still exist.
        ViewData.reset();
        Combo.reset();  // its format listener keeps a message window
        EditViewTest::TearDown();
    }
    void Lay(const Variant& value)
    {
        // Created anew for each value, so a list style changed between two calls is taken up.
        // Calculate comes before the value is set, and both write into the same ViewInfo.
        ViewData = TcxCustomEditViewData::CreateOf(ClassOf<TcxCustomComboBoxViewData>(), &ComboProperties,
                                                   Style.get(), /*isInplace=*/true);
        ViewData->Calculate(Canvas.Canvas.get(), {0, 0, 120, 21}, {-1, -1}, 0, {}, &ViewInfo, false);
        ViewData->EditValueToDrawValue(Canvas.Canvas.get(), value, &ViewInfo);
    }
    std::unique_ptr<TcxComboBoxProperties> Combo = std::make_unique<TcxComboBoxProperties>(nullptr);
    // Bound to the object above, so it must be declared after it and must not be used once
    // TearDown has released it.
    TcxComboBoxProperties& ComboProperties = *Combo;
    TcxCustomComboBoxViewInfo ViewInfo;
};

TEST_F(ComboBoxViewDataTest, AFixedListCellIsDrawnAsItsItemByTheHandler)
{
    for (const AnsiString& item : {"Тверь"_cp, "Тула"_cp, "Тюмень"_cp})
        ComboProperties.GetItems()->Add(item);
    std::vector<Integer> drawn;
    ComboProperties.OnDrawItem = [&drawn](TcxCustomComboBox* control, TcxCanvas*, Integer index, const TRect&,
                                          TOwnerDrawState state) {
        // A cell has no editor to hand over, so a draw handler must cope with a null control.
        EXPECT_EQ(control, nullptr);
        EXPECT_TRUE(state.Contains(odComboBoxEdit));
        drawn.push_back(index);
    };

    Lay(Variant("Тула"_cp));
    EXPECT_TRUE(static_cast<TcxCustomComboBoxViewData&>(*ViewData).HasComboBoxLook());
    EXPECT_TRUE(ViewInfo.TextPart.ComboBoxLook);
    EXPECT_EQ(ViewInfo.ItemIndex, -1) << "an editable list draws its text";
    ComboProperties.SetDropDownListStyle(lsFixedList);
    Lay(Variant("Тула"_cp));
    EXPECT_EQ(ViewInfo.ItemIndex, 1);
    EXPECT_TRUE(ViewInfo.TextPart.CustomDrawing);
    ViewInfo.PaintOn(Canvas.Canvas.get());
    // One paint makes one call, for index 1. The earlier layouts have added nothing, since laying
    // out does not draw.
    EXPECT_EQ(drawn, std::vector<Integer>{1});

    Lay(Variant("Псков"_cp));
    // The view info still held index 1 from the previous layout, so this also shows that an old
    // match is cleared.
    EXPECT_EQ(ViewInfo.ItemIndex, -1) << "a value that is no item is drawn as text";
    EXPECT_FALSE(ViewInfo.TextPart.CustomDrawing);
}

}  // namespace
