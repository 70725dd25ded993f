/*
 * Builds a modal dialog with a prompt, one edit field and two buttons, and hands back the typed
 * text. InputBox can ignore the answer of InputQuery, because its copy of the default is unchanged
 * unless the user confirms.
 */
#include "platform/forms/input_box.h"

#include "platform/forms/dialogs.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_edit.h"

#include <algorithm>

namespace
{
constexpr int kMargin = 8;
constexpr int kMinClientWidth = 300;
constexpr int kEditHeight = 21;
constexpr int kClientHeight = 96;
}

bool InputQuery(const AnsiString& caption, const AnsiString& prompt, AnsiString& value)
{
    TDialogForm form("InputBoxForm", caption, kMinClientWidth, kClientHeight);
    form.OKButton()->SetText(AnsiString(SMsgDlgOK));
    TControl* label = form.AddLabel("PromptLabel", prompt, kMargin, kMargin);
    // A long prompt widens the dialog rather than being cut.
    const int clientWidth = std::max(kMinClientWidth, label->GetWidth() + 2 * kMargin);
    if (clientWidth > kMinClientWidth) {
        // A label 400 wide needs a client width of 416, so both buttons move right by 116 and keep
        // their distance from the right edge.
        const int grow = clientWidth - kMinClientWidth;
        form.SetClientWidth(clientWidth);
        for (TWinControl* button : {form.OKButton(), form.CancelButton()})
            button->SetLeft(button->GetLeft() + grow);
    }
    auto* edit = form.Add<TEdit>("ValueEdit", kMargin, label->GetTop() + label->GetHeight() + 4,
                                 clientWidth - 2 * kMargin, kEditHeight);
    edit->SetText(value);
    // Selected after the text is set, so that typing replaces the starting value.
    edit->SelectAll();
    form.SetActiveControl(edit);
    if (form.ShowModal() != mrOk)
        return false;
    value = edit->GetText();
    return true;
}

AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultValue)
{
    AnsiString value = defaultValue;
    InputQuery(caption, prompt, value);
    return value;
}
