/*
 * Builds combo boxes filled with city names, checks a few texts, pixels and row positions, and
 * saves a picture of each state. The fixture adds the combos before the form is shown; focus and
 * key presses then bring them into the state to capture. Tests refer to cities by index, so the
 * order of the names is part of what they check.
 */
#include "controls/foundation/canvas.h"
#include "controls/foundation/look_and_feel.h"
#include "tests/controls/editors/combo_box_test_support.h"

#include <array>

// Combo boxes as a user sees them, written into the build folder: closed in each list style,
// dropped down, sizeable with its grip, and owner-drawn rows.
namespace
{

// Listed in alphabetical order; the tests count on index 3 and index 6 naming the same city here
// and in the combo.
const std::array<AnsiString, 12> kCities = {
    "Барнаул"_cp, "Владивосток"_cp, "Волгоград"_cp, "Екатеринбург"_cp, "Иркутск"_cp, "Казань"_cp,
    "Москва"_cp,  "Новосибирск"_cp, "Омск"_cp,      "Самара"_cp,       "Томск"_cp,   "Уфа"_cp,
};

class ComboBoxScreenshotTest : public ComboBoxFormTest
{
protected:
    // Can be called several times before ShowForm, with a different top for each combo so that
    // they do not overlap. The form is passed as owner and also set as parent, and without a
    // parent the combo would not appear on it.
    TcxComboBox* AddCombo(int top, TcxEditDropDownListStyle style)
    {
        auto* comboBox = new TcxComboBox(Form);
        comboBox->SetParent(Form);
        comboBox->SetBounds(20, top, 200, 21);
        comboBox->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        comboBox->GetProperties()->SetDropDownListStyle(style);
        for (const AnsiString& city : kCities)
            comboBox->GetProperties()->GetItems()->Add(city);
        return comboBox;
    }
};

// Returns a reference into the array without a range check, so the index must be from 0 to 11.
const AnsiString& City(std::size_t index)
{
    return kCities[index];
}

TEST_F(ComboBoxScreenshotTest, ClosedInEachListStyle)
{
    Form->SetCaption("Combo boxes");
    Form->SetBounds(20, 20, 260, 170);
    TcxComboBox* free = AddCombo(20, lsEditList);
    TcxComboBox* restricted = AddCombo(56, lsEditFixedList);
    TcxComboBox* fixed = AddCombo(92, lsFixedList);
    // This name is deliberately not among the items: an editable list has to keep text that
    // matches none of them.
    free->SetText("Новгород"_cp);
    restricted->SetItemIndex(3);
    fixed->SetItemIndex(6);
    ShowForm();
    // Just one combo can have the focus, which is why the fixed list shows the highlight colour
    // below and the restricted one the window colour.
    fixed->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(free->GetText(), "Новгород"_cp);
    EXPECT_EQ(restricted->GetText(), City(3));
    EXPECT_EQ(fixed->GetText(), City(6));
    // A focused fixed list shows its text selected, drawn by the editor rather than a caret.
    EXPECT_EQ(form_test_driver::ReadPixel(fixed, TPoint{150, 10}), ColorToRGB(clHighlight));
    EXPECT_EQ(form_test_driver::ReadPixel(restricted, TPoint{150, 10}), ColorToRGB(clWindow));
    EXPECT_TRUE(test_driver::Screenshot("combo_boxes_closed.png"));
}

TEST_F(ComboBoxScreenshotTest, DroppedDownAndSizeable)
{
    Form->SetCaption("Combo box list");
    Form->SetBounds(20, 20, 260, 260);
    TcxComboBox* comboBox = AddCombo(20, lsEditList);
    comboBox->SetItemIndex(5);
    ShowForm();
    comboBox->SetFocus();
    Press(VK_F4);
    // Steps from item 5 to item 6 in the open list; the Escape below drops that step, so the later
    // check looks for row 5 again.
    Press(VK_DOWN);
    ASSERT_TRUE(comboBox->GetDroppedDown());
    EXPECT_TRUE(test_driver::Screenshot("combo_box_dropped_down.png"));
    Press(VK_ESCAPE);

    comboBox->GetProperties()->SetDropDownSizeable(true);
    comboBox->GetProperties()->SetDropDownRows(5);
    Press(VK_F4);
    ASSERT_TRUE(comboBox->GetPopupWindow()->GetSysPanelStyle());
    const Integer top = ListOf(comboBox)->GetTopIndex();
    // With five rows showing, row 5 is visible when the top row is anywhere from 1 to 5.
    EXPECT_TRUE(top <= 5 && 5 < top + 5) << "the current row is in view";
    EXPECT_TRUE(test_driver::Screenshot("combo_box_sizeable.png"));
}

TEST_F(ComboBoxScreenshotTest, OwnerDrawnRows)
{
    Form->SetCaption("Owner-drawn combo box");
    Form->SetBounds(20, 20, 260, 260);
    TcxComboBox* comboBox = AddCombo(20, lsFixedList);
    // Static, so the captureless draw handler can use the colours.
    static constexpr std::array<TColor, 4> kSwatches = {TColor(0x3050C0), TColor(0x30A040), TColor(0xC07020),
                                                        TColor(0x8030A0)};
    TcxComboBoxProperties* properties = comboBox->GetProperties();
    properties->OnMeasureItem = [](TcxCustomComboBox*, Integer index, TcxCanvas*, Integer& height) {
        // Rows 0, 4 and 8 are 26 high and the others 18, which is why item 4 is measured below.
        height = index % 4 == 0 ? 26 : 18;
    };
    properties->OnDrawItem = [](TcxCustomComboBox*, TcxCanvas* canvas, Integer index, const TRect& rect,
                                TOwnerDrawState state) {
        canvas->FillRect(rect);
        // A square inset by 3 on each side: a row of 18 gets a swatch of 12 by 12, and a row of 26
        // one of 20 by 20.
        const TRect swatch{rect.Left + 3, rect.Top + 3, rect.Left + 3 + rect.Height() - 6, rect.Bottom - 3};
        // Colours repeat every four items, so item 5 gets the second one.
        canvas->FillRectColor(swatch, kSwatches[std::size_t(index) % kSwatches.size()]);
        canvas->FrameRect(swatch, clBlack);
        const TRect textRect{swatch.Right + 5, rect.Top, rect.Right, rect.Bottom};
        // With a clear brush the text is drawn without filling its background over the row.
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->DrawText(City(std::size_t(index)), textRect, tfLeft | tfCenterV | tfSingleLine);
        if (state.Contains(odComboBoxEdit))
            canvas->GetBrush()->SetStyle(bsSolid);
    };
    comboBox->SetItemIndex(2);
    ShowForm();
    comboBox->SetFocus();
    Press(VK_F4);
    Press(VK_DOWN);
    ASSERT_TRUE(comboBox->GetDroppedDown());
    EXPECT_EQ(ListOf(comboBox)->GetItemHeight(4), 26);
    EXPECT_TRUE(test_driver::Screenshot("combo_box_owner_drawn.png"));
}

}  // namespace
