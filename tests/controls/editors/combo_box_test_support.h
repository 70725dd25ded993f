#pragma once

#include "controls/editors/combo_box.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/string_list.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <cstdio>
#include <string>

// "Item 0000", "Item 0001", ...: sorted, so a typed prefix finds the first of a run.
inline AnsiString NumberedItem(int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "Item %04d", index);
    return AnsiString(text);
}

inline TcxCustomComboBoxListBox* ListOf(TcxComboBox* comboBox)
{
    return comboBox->GetComboLookupData()->GetComboListBox();
}

// A form with a combo box (and a plain edit after it in the tab order) under the headless
// display and the virtual clock.
class ComboBoxFormTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeComboBoxUnit();
    }
    void TearDown() override
    {
        FinalizeComboBoxUnit();
        EditFormTest::TearDown();
    }
    TcxComboBox* Build(int itemCount, TcxEditDropDownListStyle style = lsEditList, int top = 10)
    {
        auto* comboBox = new TcxComboBox(Form);
        comboBox->SetParent(Form);
        comboBox->SetBounds(10, top, 160, 21);
        comboBox->GetProperties()->SetDropDownListStyle(style);
        TStrings* items = comboBox->GetProperties()->GetItems();
        items->BeginUpdate();
        for (int i = 0; i < itemCount; ++i)
            items->Add(NumberedItem(i));
        items->EndUpdate();
        if (Next == nullptr) {
            Next = new TEdit(Form);
            Next->SetParent(Form);
            Next->SetBounds(10, 240, 160, 21);
        }
        ShowForm();
        comboBox->SetFocus();
        test_driver::PumpUntilIdle();
        return comboBox;
    }
    static void Press(WORD key, unsigned modifiers = test_driver::kNoModifier)
    {
        form_test_driver::PressKey(key, modifiers);
    }

    TEdit* Next = nullptr;
};
