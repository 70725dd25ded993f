/*
 * Drives the modal text dialogs behind InputQuery and InputBox. Each call returns only when its
 * dialog closes, so the test queues an idle action first; that action runs while the dialog is
 * open, inspects or types into it, and closes it with a button or a key.
 */
#include "forms_app_test_support.h"

#include "platform/forms/input_box.h"

using form_test_driver::FindControl;

class InputBoxTest : public FormsAppTest
{
};

TEST_F(InputBoxTest, OkGivesTheTypedTextAndCancelKeepsTheValue)
{
    AnsiString value = "Невский"_cp;
    test_driver::QueueIdleAction([] {
        TControl* edit = FindControl("InputBoxForm.ValueEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(form_test_driver::ReadText(edit), "Невский"_cp);
        EXPECT_EQ(form_test_driver::ReadCaption(FindControl("InputBoxForm.OKButton")), "ОК"_cp);
        EXPECT_EQ(form_test_driver::ReadCaption(FindControl("InputBoxForm.CancelButton")), "Отмена"_cp);
        // The starting text is selected, so typing replaces it.
        form_test_driver::TypeText("Литейный"_cp);
        EXPECT_TRUE(form_test_driver::Screenshot("input_box.png"));
        form_test_driver::Click(FindControl("InputBoxForm.OKButton"));
    });
    // The value goes in as the starting text and comes back changed only on OK; the cancelled call
    // below drops the typed text and returns false.
    EXPECT_TRUE(InputQuery("Улица"_cp, "Название улицы:"_cp, value));
    EXPECT_EQ(value, "Литейный"_cp);

    test_driver::QueueIdleAction([] {
        form_test_driver::TypeText("другое"_cp);
        form_test_driver::Click(FindControl("InputBoxForm.CancelButton"));
    });
    EXPECT_FALSE(InputQuery("Улица"_cp, "Название улицы:"_cp, value));
    EXPECT_EQ(value, "Литейный"_cp);
}

TEST_F(InputBoxTest, InputBoxAnswersTheDefaultWhenCancelledAndALongPromptWidensTheDialog)
{
    const AnsiString prompt = "Введите название организации, с которой начинается список найденных"_cp;
    test_driver::QueueIdleAction([] {
        TControl* label = FindControl("InputBoxForm.PromptLabel");
        TCustomForm* form = form_test_driver::FindForm("InputBoxForm");
        ASSERT_NE(label, nullptr);
        // The label's right edge must lie inside the client area, so the dialog has to grow with
        // the prompt.
        EXPECT_LE(label->GetLeft() + label->GetWidth(), form->GetClientWidth());
        form_test_driver::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(InputBox("", prompt, "по умолчанию"_cp), "по умолчанию"_cp);
}
