/*
 * Drives an image combo box on a real form through keys, typed letters and mouse clicks, and
 * checks the value, the text, the flag and the drop-down list. Build makes the focused combo from
 * a table of countries, in which the item's value is a code that differs from its index. Tests
 * then open the popup with F4, look at the list through ListOf and close it again. Expected sizes
 * are computed from the list's own font and the system metrics, so they hold on machines with
 * other fonts. The last test checks registration and the filter helper without showing a form.
 */
#include "controls/editors/image_combo_box.h"

#include "controls/editors/image_combo_box_layout.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"
#include "tests/controls/editors/image_combo_box_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Country codes with their names and flags.
struct Country
{
    int Code;
    const char* Name;  // UTF-8
};
// The order is part of the tests: positions pair countries with flags, and the checks name indexes
// such as 3 for code 380 and 6 for code 752.
const Country kCountries[] = {{643, "Россия"}, {250, "Франция"}, {276, "Германия"}, {380, "Италия"},
                              {804, "Украина"}, {392, "Япония"}, {752, "Швеция"}, {246, "Финляндия"}};

// The literals here are UTF-8 while the controls hold code page 1251, so both the texts put in and
// the texts expected pass through this.
AnsiString Cp(const char* utf8)
{
    return Utf8ToCp1251(utf8);
}

// A form with an image combo box of countries and flags.
class ImageComboFormTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeImageComboBoxUnit();
        Images = new TCustomImageList(Form);
        flag_images::AddFlags(*Images);
    }
    void TearDown() override
    {
        FinalizeImageComboBoxUnit();
        EditFormTest::TearDown();
    }
    // Takes the first items of the table, so countries must not exceed its eight rows. The items
    // are in place before the form is shown, and the combo has the focus on return, so Press
    // reaches it directly.
    TcxImageComboBox* Build(int countries = int(std::size(kCountries)), int width = 180)
    {
        auto* combo = new TcxImageComboBox(Form);
        combo->SetParent(Form);
        combo->SetBounds(10, 10, width, 21);
        TcxImageComboBoxProperties* properties = combo->GetProperties();
        properties->SetImages(Images);
        for (int i = 0; i < countries; ++i) {
            TcxImageComboBoxItem* item = properties->GetItems()->Add();
            item->SetValue(Variant(kCountries[i].Code));
            item->SetDescription(Cp(kCountries[i].Name));
        }
        ShowForm();
        combo->SetFocus();
        test_driver::PumpUntilIdle();
        return combo;
    }
    // The cast is unchecked and relies on the combo being an image combo box. The tests ask for
    // the list while the popup is open.
    static TcxImageComboBoxListBox* ListOf(TcxImageComboBox* combo)
    {
        return static_cast<TcxImageComboBoxListBox*>(combo->GetLookupData()->GetListBox());
    }
    static void Press(WORD key) { form_test_driver::PressKey(key); }

    TCustomImageList* Images = nullptr;
};

TEST_F(ImageComboFormTest, TheValueSelectsItsItemAndShowsItsDescription)
{
    TcxImageComboBox* combo = Build();
    combo->GetProperties()->SetDefaultDescription(Cp("(не выбрано)"));
    combo->SetEditValue(Variant(380));
    EXPECT_EQ(combo->GetItemIndex(), 3);
    EXPECT_EQ(combo->GetText(), Cp("Италия"));
    auto* viewInfo = static_cast<TcxImageComboBoxViewInfo*>(combo->GetEditViewInfo());
    // No item was given an image index, so the item's own position picks the flag.
    EXPECT_EQ(viewInfo->ImageIndex, 3);

    // No item has this value: the index and the image both become -1, and the default description
    // takes the place of the text.
    combo->SetEditValue(Variant(999));
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(combo->GetText(), Cp("(не выбрано)"));
    EXPECT_EQ(viewInfo->ImageIndex, -1);

    // The reverse direction: choosing an index writes that item's code, 250, into the edit value.
    combo->SetItemIndex(1);
    EXPECT_EQ(VarToStr(combo->GetEditValue()), "250") << "the value is the current item's";
}

TEST_F(ImageComboFormTest, KeysAndTypedLettersPickItemsOfTheFixedList)
{
    TcxImageComboBox* combo = Build();
    struct Step
    {
        WORD Key;
        char Typed;
        int Value;
    };
    // Nothing is selected at first, so the first Down lands on index 0. The next keys go to 1, to
    // 7 with End, to 6 with Up and back to 0 with Home. A zero Key marks a step that types a
    // letter.
    const Step steps[] = {
        {VK_DOWN, 0, 643}, {VK_DOWN, 0, 250}, {VK_END, 0, 246}, {VK_UP, 0, 752}, {VK_HOME, 0, 643},
        {0, 'j', 643},  // no description starts so: nothing changes
    };
    for (const Step& step : steps) {
        if (step.Key != 0)
            Press(step.Key);
        else
            form_test_driver::TypeText(AnsiString(1, step.Typed));
        EXPECT_EQ(VarToStr(combo->GetEditValue()), std::to_string(step.Value)) << "key " << step.Key;
    }
    form_test_driver::TypeText(Cp("Ш"));
    EXPECT_EQ(combo->GetItemIndex(), 6) << "a letter picks the first item it starts";
    EXPECT_EQ(combo->GetText(), Cp("Швеция"));
    // The editing value already follows the typed letter; ValidateEdit then has to store the code
    // and not the description.
    Variant editing;
    combo->GetEditingValue(editing);
    EXPECT_EQ(VarToStr(editing), "752");
    ASSERT_TRUE(combo->ValidateEdit(true));
    EXPECT_EQ(VarToStr(combo->GetEditValue()), "752") << "the picked item's value, not its text";
}

TEST_F(ImageComboFormTest, ListRowsAreOneLineOrTheWrappedDescriptionAndNeverLowerThanTheImage)
{
    TcxImageComboBox* combo = Build(3, 120);
    // The fourth item, index 3, is much too long for the 120-pixel editor, while the three before
    // it fit on one line.
    TcxImageComboBoxItem* longItem = combo->GetProperties()->GetItems()->Add();
    longItem->SetValue(Variant(1));
    longItem->SetDescription(Cp("Союз Советских Социалистических Республик"));
    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    TcxImageComboBoxListBox* list = ListOf(combo);
    TCanvas* canvas = list->GetCanvas();
    canvas->SetFont(list->GetFont());
    const int lineHeight = canvas->TextHeight("Wg");
    // A row is as high as the taller of the text line and the flag, with 2 pixels added to either.
    const int oneLineRow = std::max(lineHeight + 2, flag_images::kSize + 2);
    EXPECT_EQ(list->GetItemHeight(0), oneLineRow);
    EXPECT_EQ(list->GetItemHeight(3), oneLineRow) << "single-line rows without MultiLineText";
    Press(VK_ESCAPE);

    // Changed while the popup is closed, so the next F4 lays the list out with the new setting.
    combo->GetProperties()->SetMultiLineText(true);
    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    EXPECT_GT(list->GetTextWidth(), 0);
    EXPECT_EQ(list->GetItemHeight(0), oneLineRow) << "a short description stays one line";
    const int wrapped = list->GetItemHeight(3);
    EXPECT_GE(wrapped, 3 * lineHeight + 2) << "the long description wraps in a 120-pixel popup";
    // Taking off the same 2 pixels must leave a whole number of text lines, so no line is cut at
    // the bottom of the row.
    EXPECT_EQ((wrapped - 2) % lineHeight, 0) << "whole lines";
    const TControl& listControl = *list;
    EXPECT_EQ(listControl.GetHeight(), 3 * oneLineRow + wrapped) << "the list is as high as its rows";
    EXPECT_EQ(combo->GetPopupWindow()->GetWidth(), combo->GetWidth()) << "wrapped rows take the editor's width";
    Press(VK_ESCAPE);
}

TEST_F(ImageComboFormTest, ManyWrappedRowsLeaveRoomForTheScrollBar)
{
    // Eight items against four visible rows force the scroll bar.
    TcxImageComboBox* combo = Build(8, 140);
    combo->GetProperties()->SetMultiLineText(true);
    combo->GetProperties()->SetDropDownRows(4);
    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    TcxImageComboBoxListBox* list = ListOf(combo);
    EXPECT_TRUE(list->HasVScrollBar());
    // The extent holds the widths of the popup's borders and not coordinates, which is why Left
    // and Right are both subtracted below.
    const TRect extent = combo->GetPopupWindow()->GetEditViewInfo()->ClientExtent();
    EXPECT_EQ(list->GetTextWidth(), combo->GetWidth() - extent.Left - extent.Right - GetSystemMetrics(SM_CXVSCROLL));
    Press(VK_ESCAPE);
}

TEST_F(ImageComboFormTest, ThePopupIsWideEnoughForTheImageAndTheWidestDescription)
{
    struct Case
    {
        int Countries;
        int Rows;
    };
    // Four items in eight rows, and eight items in four rows (with the scroll bar).
    for (const Case& c : {Case{4, 8}, Case{8, 4}}) {
        // The 60-pixel editor is meant to be narrower than the contents, so that the widest row
        // decides the popup's width.
        TcxImageComboBox* combo = Build(c.Countries, 60);
        combo->GetProperties()->SetDropDownRows(c.Rows);
        Press(VK_F4);
        ASSERT_TRUE(combo->GetDroppedDown());
        TcxImageComboBoxListBox* list = ListOf(combo);
        TCanvas* canvas = list->GetCanvas();
        canvas->SetFont(list->GetFont());
        int widest = 0;
        for (int i = 0; i < c.Countries; ++i)
            widest = std::max(widest, canvas->TextWidth(Cp(kCountries[i].Name)));
        // A row needs the flag, 8 more pixels and the widest name.
        int expected = flag_images::kSize + 8 + widest;
        // The bar takes width when items outnumber rows: eight items in four rows add it, four
        // items in eight do not.
        if (c.Countries > c.Rows)
            expected += GetSystemMetrics(SM_CXVSCROLL);
        EXPECT_EQ(list->GetMaxItemWidth(), expected);
        const TRect extent = combo->GetPopupWindow()->GetEditViewInfo()->ClientExtent();
        EXPECT_EQ(combo->GetPopupWindow()->GetWidth(), expected + extent.Left + extent.Right) << c.Countries;
        Press(VK_ESCAPE);
        // Removed so that the combo of the next round does not share the form and the same
        // position with this one.
        delete combo;
    }
}

TEST_F(ImageComboFormTest, TheListOpensOnTheItemOfTheValue)
{
    TcxImageComboBox* combo = Build();
    // One value from the middle of the list, one at its start, and one that no item has, which
    // must open the list with nothing selected.
    for (const int value : {276, 643, 999}) {
        combo->SetEditValue(Variant(value));
        Press(VK_F4);
        ASSERT_TRUE(combo->GetDroppedDown());
        const int expected = value == 276 ? 2 : value == 643 ? 0 : -1;
        EXPECT_EQ(ListOf(combo)->GetItemIndex(), expected) << value;
        Press(VK_ESCAPE);
        EXPECT_EQ(combo->GetItemIndex(), expected) << "Escape keeps the value " << value;
    }
}

TEST_F(ImageComboFormTest, AnItemPickedInTheListGivesItsValue)
{
    TcxImageComboBox* combo = Build();
    combo->SetEditValue(Variant(643));
    Press(VK_F4);
    // From index 0 two steps down reach index 2, which is code 276; Enter then closes the popup
    // and takes that item.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(VarToStr(combo->GetEditValue()), "276");
    EXPECT_EQ(combo->GetText(), Cp("Германия"));

    Press(VK_F4);
    TcxImageComboBoxListBox* list = ListOf(combo);
    const TRect row = list->ItemRect(5);
    // The row rectangle is in the list's own coordinates and the mouse needs screen ones. The
    // point is 30 pixels in from the left and halfway down the row, away from its edges.
    test_driver::Click(form_test_driver::ScreenPointOf(list, TPoint{row.Left + 30, (row.Top + row.Bottom) / 2}));
    EXPECT_FALSE(combo->GetDroppedDown());
    // A click on a row closes with the same reason as the Enter key.
    EXPECT_EQ(combo->GetCloseReason(), crEnter);
    EXPECT_EQ(VarToStr(combo->GetEditValue()), "392");
}

TEST_F(ImageComboFormTest, OnlyTheImageShowsWithoutDescriptions)
{
    TcxImageComboBox* combo = Build();
    combo->SetEditValue(Variant(250));
    combo->GetProperties()->SetShowDescriptions(false);
    auto* viewInfo = static_cast<TcxImageComboBoxViewInfo*>(combo->GetEditViewInfo());
    EXPECT_EQ(viewInfo->TextPart.Text, "");
    EXPECT_EQ(viewInfo->ImageIndex, 1);
    const TRect client = viewInfo->ClientRect;
    // The halves are taken as fractions and one pixel of difference is allowed, since an odd
    // remainder cannot be split evenly.
    EXPECT_NEAR((viewInfo->ImageRect.Left + viewInfo->ImageRect.Right) / 2.0, (client.Left + client.Right) / 2.0, 1.0)
        << "centred";
}

TEST_F(ImageComboFormTest, TheImagePaintsBesideTheTextAndAnImageIndexOutsideTheListPaintsNothing)
{
    TcxImageComboBox* combo = Build();
    TcxImageComboBoxItem* russia = combo->GetProperties()->GetItems()->GetItem(0);
    russia->SetImageIndex(0);
    combo->SetEditValue(Variant(643));
    Form->SetFocus();  // the editor unfocused: no focus frame over the image
    test_driver::PumpUntilIdle();
    auto* viewInfo = static_cast<TcxImageComboBoxViewInfo*>(combo->GetEditViewInfo());
    const TRect image = viewInfo->ImageRect;
    const TRect text = viewInfo->TextPart.TextRect;
    const TPoint middle{(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2};
    // The colours of a flag are listed by stripe, so entry 1 is the stripe that crosses the middle
    // point.
    EXPECT_EQ(form_test_driver::ReadPixel(combo, middle), ColorToRGB(flag_images::kFlags[0].Colours.begin()[1]))
        << "the blue middle stripe of the flag";
    EXPECT_GE(text.Left, image.Right + 2);

    // Index 20 lies past the end of the image list. The room for the image stays reserved, so
    // neither rectangle moves, and the middle point shows the plain background.
    russia->SetImageIndex(20);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(viewInfo->ImageRect, image);
    EXPECT_EQ(viewInfo->TextPart.TextRect, text) << "the text keeps its place";
    EXPECT_EQ(form_test_driver::ReadPixel(combo, middle), ColorToRGB(viewInfo->BackgroundColor));
}

TEST_F(ImageComboFormTest, OfTwoItemsWithOneValueTheFirstIsShown)
{
    TcxImageComboBox* combo = Build(3);
    // The twin is appended at index 3 with the value that index 1 already has, so a search from
    // the end would find the wrong one.
    TcxImageComboBoxItem* twin = combo->GetProperties()->GetItems()->Add();
    twin->SetValue(Variant(250));
    twin->SetDescription(Cp("Франция (вторая)"));
    combo->SetEditValue(Variant(250));
    EXPECT_EQ(combo->GetItemIndex(), 1);
    EXPECT_EQ(combo->GetText(), Cp("Франция"));
}

TEST_F(ImageComboFormTest, TheKindAndItsFilterHelperAreRegistered)
{
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("ImageComboBox"), ClassOf<TcxImageComboBoxProperties>());
    const TcxFilterImageComboBoxHelper helper{};
    EXPECT_EQ(helper.GetFilterEditClass(), ClassOf<TcxImageComboBox>());
    const TcxFilterOperators basic = helper.GetSupportedFilterOperators(nullptr, nullptr, false);
    const TcxFilterOperators extended = helper.GetSupportedFilterOperators(nullptr, nullptr, true);
    // Goes through all fourteen operator numbers, so an operator too many fails as well as a
    // missing one. The extended set must be the basic one plus 13 and 14.
    for (int n = 1; n <= 14; ++n) {
        const bool inBasic = n == 1 || n == 2 || n == 9 || n == 10;
        EXPECT_EQ(basic.Contains(TcxFilterOperatorNumber(n)), inBasic) << n;
        EXPECT_EQ(extended.Contains(TcxFilterOperatorNumber(n)), inBasic || n == 13 || n == 14) << n;
    }
    TcxImageComboBoxProperties filterProperties(nullptr);
    // Both flags are set to the opposite of what is expected, so the checks below prove that the
    // helper turned them on and did not just find them so.
    filterProperties.SetShowDescriptions(false);
    filterProperties.SetImmediateDropDown(false);
    TcxImageComboBoxProperties source(nullptr);
    helper.InitializeProperties(&filterProperties, &source, false);
    EXPECT_EQ(filterProperties.GetDropDownListStyle(), lsFixedList);
    EXPECT_TRUE(filterProperties.GetImmediateDropDown());
    EXPECT_TRUE(filterProperties.GetShowDescriptions());
}

}  // namespace
