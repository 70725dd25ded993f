/*
 * Puts a popup edit with a filled panel on a form and takes two pictures of it in each of two
 * looks, closed and dropped down. The open popup runs its own loop inside the F4 key press, so the
 * second picture cannot be taken by the next statement. An idle action queued beforehand takes it
 * and then closes the popup, which lets the test go on.
 */
#include "controls/editors/popup_edit.h"

#include "controls/editors/edit_style.h"

#include "controls/foundation/look_and_feel.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_list_box.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"

namespace
{

// A department picker as a form would hold it: a search field, the list and the two buttons, on
// a panel that the popup edit shows in its popup.
TPanel* MakeDepartmentPicker(TForm* form)
{
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 240, 170);
    panel->SetBevelOuter(bvNone);
    // Until the popup borrows it the panel sits on the form, where it would cover the editor in
    // the picture of the closed state.
    panel->SetVisible(false);
    auto* label = new TLabel(form);
    label->SetParent(panel);
    label->SetBounds(8, 10, 50, 16);
    label->SetCaption("Поиск:"_cp);
    auto* search = new TEdit(form);
    search->SetParent(panel);
    search->SetBounds(60, 6, 172, 21);
    auto* list = new TListBox(form);
    list->SetParent(panel);
    list->SetBounds(8, 34, 224, 96);
    for (const AnsiString& department : {"Бухгалтерия"_cp, "Отдел кадров"_cp, "Отдел продаж"_cp,
                                         "Склад"_cp, "Юридический отдел"_cp})
        list->GetItems()->Add(department);
    list->SetItemIndex(1);
    // Each caption comes with its button's left edge. At 68 pixels wide the first ends at 160,
    // four short of the second, and the second ends at 232, in line with the list.
    const std::pair<AnsiString, int> buttons[] = {{AnsiString("OK"), 92}, {"Отмена"_cp, 164}};
    for (const auto& [caption, left] : buttons) {
        auto* button = new TButton(form);
        button->SetParent(panel);
        button->SetBounds(left, 138, 68, 24);
        button->SetCaption(caption);
    }
    return panel;
}

class PopupEditScreenshotTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializePopupEditUnit();
    }
    void TearDown() override
    {
        // A queued action refers to locals of the test, so none may be left to run while the rest
        // is taken down.
        test_driver::ClearIdleActions();
        FinalizePopupEditUnit();
        EditFormTest::TearDown();
    }
};

// The Office 2003 look with its single-line popup border, and the standard look with the 3-D
// frame (asked for: a standalone editor would take a single line) and the system panel
// holding the size grip.
TEST_F(PopupEditScreenshotTest, PopupEditClosedAndDroppedDown)
{
    struct Look
    {
        TcxLookAndFeelKind Kind;
        std::string Name;
        bool SysPanel;
    };
    for (const Look& look : {Look{lfOffice11, "popup_edit", false}, Look{lfStandard, "popup_edit_standard", true}}) {
        Form->SetCaption("Popup edit");
        Form->SetBounds(20, 20, 320, 300);
        auto* editor = new TcxPopupEdit(Form);
        editor->SetParent(Form);
        editor->SetBounds(20, 20, 240, 21);
        editor->GetStyle()->GetLookAndFeel()->SetKind(look.Kind);
        editor->SetEditValue(Variant("Отдел кадров"_cp));
        editor->GetProperties()->SetPopupSysPanelStyle(look.SysPanel);
        if (look.Kind == lfStandard)
            static_cast<TcxEditStyle*>(editor->GetStyle())->SetPopupBorderStyle(epbsFrame3D);
        editor->GetProperties()->SetPopupControl(MakeDepartmentPicker(Form));
        ShowForm();
        form_test_driver::Click(editor);
        EXPECT_TRUE(test_driver::Screenshot(look.Name + "_closed.png"));

        bool shot = false;
        test_driver::QueueIdleAction([&] {
            // The action may get a turn before the popup is open, and then it must do nothing.
            if (!editor->GetDroppedDown())
                return;
            shot = test_driver::Screenshot(look.Name + "_dropped_down.png");
            // Without this request the popup would stay open and the key press below would not
            // come back.
            editor->ClosePopupWithReason(crCancel);
        });
        form_test_driver::PressKey(VK_F4);
        test_driver::PumpUntilIdle();
        // The action captured shot and editor by reference, and both are about to go.
        test_driver::ClearIdleActions();
        // Fails as well when the popup never opened, since shot is set only inside the action.
        EXPECT_TRUE(shot) << look.Name;
        // The next look puts its own editor in the same place.
        delete editor;
    }
}

}  // namespace
