// Takes any bytes as text another program offers on the clipboard (UTF-8 as the desktop sends it)
// and pastes it into the program's kinds of text field: the platform's edit and memo, the text,
// masked (standard and regular-expression masks), currency and memo editors. Any text may be
// refused or cut, but never crash a field or leave one holding more than its limit.
#include "stored_input.h"

#include "controls/editors/editors_unit.h"
#include "controls/editors/mask_edit.h"
#include "controls/editors/mask_edit_properties.h"
#include "controls/editors/memo.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/specialised/currency_edit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_memo.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/verify.h"
#include "platform/user/clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
constexpr int kFieldLimit = 40;

// Both text formats the clipboard answers hold the text and end within their blocks.
void CheckClipboardText()
{
    if (!OpenClipboard(nullptr))
        return;
    for (UINT format : {CF_TEXT, CF_UNICODETEXT})
        if (auto* block = static_cast<HGLOBAL>(GetClipboardData(format))) {
            const std::size_t size = GlobalSize(block);
            const auto* bytes = static_cast<const char*>(GlobalLock(block));
            Verify(bytes != nullptr && size > 0);
            Verify(bytes[size - 1] == '\0' && (format == CF_TEXT || (size >= 2 && bytes[size - 2] == '\0')));
            GlobalUnlock(block);
        }
    CloseClipboard();
}

template <typename Edit>
Edit* Field(TForm* form, int top)
{
    auto* edit = new Edit(form);
    edit->SetParent(form);
    edit->SetBounds(10, top, 200, 24);
    return edit;
}

// Made once and kept, as the rich edit target keeps its host.
TForm* FieldsForm()
{
    auto* form = new TForm(nullptr);
    form->SetBounds(50, 50, 300, 400);
    Field<TEdit>(form, 10)->SetMaxLength(kFieldLimit);
    Field<TMemo>(form, 40);
    Field<TcxTextEdit>(form, 70)->GetProperties()->SetMaxLength(kFieldLimit);
    auto* phone = Field<TcxMaskEdit>(form, 100);
    phone->GetProperties()->SetEditMask("!999-99-99;1;_");
    auto* mail = Field<TcxMaskEdit>(form, 130);
    mail->GetProperties()->SetMaskKind(emkRegExpr);
    mail->GetProperties()->SetEditMask("[a-z0-9._]+@[a-z0-9.]+");
    Field<TcxCurrencyEdit>(form, 160);
    Field<TcxMemo>(form, 190);
    form->Show();
    return form;
}

void PasteInto(TControl* control)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
        edit->SelectAll();
        edit->PasteFromClipboard();
        if (edit->GetMaxLength() > 0)
            Verify(Integer(edit->GetText().size()) <= edit->GetMaxLength());
    } else if (auto* editor = dynamic_cast<TcxCustomEdit*>(control)) {
        editor->SelectAll();
        editor->PasteFromClipboard();
        if (auto* text = dynamic_cast<TcxTextEdit*>(editor))
            Verify(Integer(text->GetText().size()) <= kFieldLimit);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeHeadlessForms();
    static const bool editors = (InitializeFoundationDrawing(), InitializeControlUnit(), InitializeLookAndFeelUnit(),
                                 InitializeContainerUnit(), InitializeEditorsUnit(), true);
    (void)editors;
    if (size > 64 * 1024)
        return 0;
    static TForm* form = FieldsForm();
    ReceiveForeignClipboardText(std::string(reinterpret_cast<const char*>(data), size));
    CheckClipboardText();
    for (Integer i = 0; i < form->ControlCount(); ++i) {
        try {
            PasteInto(form->Controls(i));
        } catch (const Exception&) {
        }
    }
    return 0;
}
