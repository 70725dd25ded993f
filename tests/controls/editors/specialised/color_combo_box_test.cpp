#include "controls/editors/specialised/color_combo_box.h"

#include "controls/editors/ext_edit_routines.h"

#include "platform/forms/color_dialog.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

namespace
{

class ColorComboFormTest : public SpecialisedFormTest
{
protected:
    // The point dialog's colour combo: a fixed X11 list, 49 pixels wide, red to begin with.
    TcxColorComboBox* Build()
    {
        auto* combo = new TcxColorComboBox(Form);
        combo->SetParent(Form);
        TcxColorComboBoxProperties* properties = combo->GetProperties();
        properties->SetColorComboStyle(cxccsComboList);
        properties->SetPrepareList(cxplX11);
        properties->SetDropDownAutoWidth(false);
        properties->SetDropDownWidth(49);
        combo->SetBounds(10, 10, 49, 21);
        combo->SetColorValue(clRed);
        ShowForm();
        combo->SetFocus();
        test_driver::PumpUntilIdle();
        return combo;
    }
    static void Press(WORD key) { form_test_driver::PressKey(key); }
    static Integer Value(TcxCustomEdit* edit) { return edit->GetEditValue().AsInteger(); }
};

TEST_F(ColorComboFormTest, PickingByKeysPutsThePickFirstOnReopening)
{
    TcxColorComboBox* combo = Build();
    EXPECT_EQ(combo->GetColorValue(), clRed);
    EXPECT_EQ(combo->GetText(), "clRed") << "named by the platform's constants, the default convention";
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    EXPECT_EQ(properties->GetColorItems()->Count(), 138) << "Cyan and Magenta repeat Aqua and Fuchsia";

    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(combo->GetDroppedDown());
    const TColor rosyBrown = TColor(0x8F8FBC);
    EXPECT_EQ(combo->GetColorValue(), rosyBrown);
    ASSERT_EQ(properties->GetRecentColors()->Count(), 1);
    EXPECT_EQ(properties->GetRecentColors()->Item(0)->GetColor(), rosyBrown);

    // The button drops the list again: the recent colour leads it and is the one selected.
    form_test_driver::Click(combo, MouseButton::Left);
    test_driver::PumpUntilIdle();
    if (!combo->GetDroppedDown())
        Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetLookupData()->GetListBox()->GetItemIndex(), 0);
    AnsiString first;
    combo->GetLookupData()->GetListBox()->GetItemText(0, first);
    EXPECT_EQ(first, "188.143.143") << "no platform constant: its RGB";
    Press(VK_ESCAPE);
    EXPECT_EQ(combo->GetColorValue(), rosyBrown) << "a cancelled list changes nothing";
    EXPECT_EQ(properties->GetRecentColors()->Count(), 1);
}

TEST_F(ColorComboFormTest, DroppedListAtWidth49)
{
    TcxColorComboBox* combo = Build();
    combo->GetProperties()->AddMRUColor(clBlue);
    combo->GetProperties()->AddMRUColor(TColor(0x00A5FF));
    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    test_driver::PumpUntilIdle();
    // The swatch of the closed editor shows the value's colour.
    EXPECT_EQ(form_test_driver::ReadPixel(combo, TPoint{10, 10}), COLORREF(clRed));
    EXPECT_TRUE(test_driver::Screenshot("color_combo_x11_dropped.png"));
    // The recently used colours at the top, under them the separator.
    Press(VK_HOME);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("color_combo_x11_recent.png"));
    Press(VK_ESCAPE);
}

TEST_F(ColorComboFormTest, DeleteClearsTheColour)
{
    TcxColorComboBox* combo = Build();
    Press(VK_DELETE);
    EXPECT_TRUE(IsVarNullOrEmpty(combo->GetEditValue()));
    EXPECT_EQ(combo->GetColorValue(), clWindow) << "no colour shows the default colour";
    EXPECT_EQ(combo->GetText(), combo->GetProperties()->GetDefaultDescription());
}

TEST_F(ColorComboFormTest, TheEllipsisButtonAddsTheDialogsColour)
{
    TcxColorComboBox* combo = Build();
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    properties->SetAllowSelectColor(true);
    const TColor custom = TColor(0x123456);
    SetNextDialogAnswer(AnswerColorDialog(custom));
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), custom);
    ASSERT_EQ(properties->GetCustomColors()->Count(), 1);
    EXPECT_EQ(properties->GetColorItems()->Item(0)->GetColor(), custom) << "custom colours lead the list";
    EXPECT_EQ(properties->GetRecentColors()->Item(0)->GetColor(), custom);

    SetNextDialogAnswer(AnswerCancel());
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), custom) << "a cancelled dialog changes nothing";
    EXPECT_EQ(properties->GetCustomColors()->Count(), 1);
}

TEST_F(ColorComboFormTest, CustomDialogTypeNeedsAColourFromTheHandler)
{
    TcxColorComboBox* combo = Build();
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    properties->SetColorDialogType(cxcdtCustom);
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), clRed) << "no colour supplied: nothing changes";
    EXPECT_EQ(properties->GetCustomColors()->Count(), 0);

    properties->OnSelectCustomColor = [](TObject*, TColor& color, AnsiString& description, bool&) {
        color = TColor(0x654321);
        description = "Own";
    };
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), TColor(0x654321));
    EXPECT_EQ(combo->GetText(), "33.67.101") << "no platform constant: its RGB";
}

TEST_F(ColorComboFormTest, ReloadingTheListKeepsAListedColourAndNeverPosts)
{
    TcxColorComboBox* combo = Build();
    int posts = 0;
    combo->SetOnPostEditValue([&posts](TObject*) { ++posts; });
    combo->GetProperties()->SetImmediatePost(true);

    combo->GetProperties()->SetPrepareList(cxplHTML4);
    EXPECT_EQ(combo->GetColorValue(), clRed) << "red is an HTML colour too";
    EXPECT_EQ(Value(combo), Integer(clRed));

    combo->GetProperties()->SetPrepareList(cxplX11);
    combo->SetColorValue(TColor(0x8F8FBC));
    combo->GetProperties()->SetPrepareList(cxplHTML4);
    EXPECT_TRUE(IsVarNullOrEmpty(combo->GetEditValue())) << "RosyBrown left the list";
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(posts, 0);
}

TEST_F(ColorComboFormTest, TheKindIsRegistered)
{
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("ColorComboBox "), ClassOf<TcxColorComboBoxProperties>());
}

}  // namespace
