/*
 * Lets the user edit a bar item's value in a modal form with an editor, a divider and two buttons.
 * The editor works on a copy of the item's settings, or comes from a filter helper when the kind
 * cannot edit in place, and the same route that loaded the value reads it back. The form is
 * measured only after its font, styles and editor are set up, because the pure layout function
 * takes character and editor sizes. The item's value is written only after OK.
 */
#include "controls/ribbon/bar_edit_value_dialog.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_edit_item.h"
#include "platform/classes/type_info.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_shapes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr auto kAutoSizing = TcxEditSupportedOperation(1);

// The look-and-feel code a bar paint style gives the dialog's editor and buttons.
int StyleValueOf(TdxBarManagerStyle style)
{
    // Styles not listed share code 0, which is also what an item without a manager gets, since the
    // caller then passes bmsStandard.
    switch (style) {
    case bmsFlat: return 2;
    case bmsXP: return 3;
    case bmsOffice11: return 4;
    default: return 0;
    }
}

void ApplyStyleValue(TcxLookAndFeel* lookAndFeel, int code)
{
    // Code 4 is set through the kind, with native drawing turned off first; the other codes go to
    // SetStyleValue as they are.
    if (code == 4) {
        lookAndFeel->SetNativeStyle(false);
        lookAndFeel->SetKind(lfOffice11);
    } else {
        lookAndFeel->SetStyleValue(code);
    }
}

// The item's handlers stay silent while the dialog edits: every event of the settings that holds
// a handler is cleared.
void ClearEventProperties(TcxCustomEditProperties* properties)
{
    // These five are cleared by name whether or not the type info lists them; the loop then covers
    // the method properties that the class of the actual kind lists.
    properties->OnButtonClick = {};
    properties->OnChange = {};
    properties->OnClosePopup = {};
    properties->OnEditValueChanged = {};
    properties->OnValidate = {};
    for (const TPropInfo* info : GetPropList(properties->ClassType(), tkMethods))
        if (GetMethodProp(properties, *info).IsAssigned())
            SetMethodProp(properties, *info, TMethod());
}
} // namespace

// Sizes follow the font. With 6 by 13 characters and a 121 by 21 editor, the button height is 65/3
// rounded to 22 and the margin 22/4 = 5. The two buttons need 10 + 144 = 154, more than 121, so
// the client width is 164. The editor ends at 26, the bevel spans 31 to 33, and the buttons span
// 38 to 60 in a client height of 65.
TBarEditValueDialogLayout CalcBarEditValueDialogLayout(int charWidth, int charHeight, int editorWidth,
                                                       int editorHeight)
{
    TBarEditValueDialogLayout l;
    l.ButtonHeight = MulDiv(charHeight, 5, 3);
    const int b = l.ButtonHeight;
    const int m = b / 4;
    l.Margin = m;
    l.ClientWidth = 2 * m + std::max(editorWidth, 2 * m + 24 * charWidth);
    l.ClientHeight = editorHeight + b + 4 * m + 2;
    l.Editor = Bounds(m, m, l.ClientWidth - 2 * m, editorHeight);
    l.Bevel = Bounds(m, editorHeight + 2 * m, l.ClientWidth - 2 * m, 2);
    const int top = editorHeight + 3 * m + 2;
    // Centres the pair with its gap of two margins: in a 164 wide client OK spans 5 to 77 and
    // Cancel 87 to 159.
    l.OkButton = Bounds((l.ClientWidth - 2 * m - 24 * charWidth) / 2, top, 12 * charWidth, b);
    l.CancelButton = Bounds(l.OkButton.Right + 2 * m, top, 12 * charWidth, b);
    return l;
}

// The item must exist and have active properties, while the link and the manager may be null. True
// means OK was chosen and the value written, even if it did not change.
bool ShowBarEditValueDialog(TcxCustomBarEditItem* item, TdxBarItemLink* link)
{
    TcxCustomEditProperties* properties = item->GetActiveProperties();
    TdxBarManager* manager = item->GetBarManager();
    const int styleCode = StyleValueOf(manager != nullptr ? manager->GetPaintStyle() : bmsStandard);
    auto form = std::make_unique<TCustomForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetCaption("Enter value");
    TCustomdxBarControl* bar = link != nullptr ? link->GetBarControl() : nullptr;
    if (bar != nullptr && bar->GetFont() != nullptr)
        form->GetFont()->Assign(bar->GetFont());
    else if (manager != nullptr)
        form->GetFont()->Assign(manager->GetFont());

    TcxCustomEdit* edit = nullptr;
    TClass helper = nullptr;
    if (properties->GetSupportedOperations().Contains(kInplaceEditing)) {
        edit = TcxCustomEdit::CreateInplace(properties->GetEditControlClass(), form.get(), false);
        // Assign copies the item's handlers along with its settings, so change events stay locked
        // until the copy is done. The handlers are then cleared on the editor's copy alone, and
        // before the value is set, so that loading it does not run them.
        edit->LockChangeEvents(true);
        edit->GetProperties()->Assign(properties);
        edit->LockChangeEvents(false, false);
        ClearEventProperties(edit->GetProperties());
        edit->SetParent(form.get());
        edit->SetEditValue(item->GetEditValue());
        if (properties->GetSupportedOperations().Contains(kOwnCaption))
            edit->SetText(link != nullptr ? link->GetCaption() : item->GetCaption());
    } else {
        helper = GetFilterEditsController().FindHelper(properties->ClassType());
        // A kind that neither edits in place nor has a filter helper cannot be edited here: say
        // which kind, so that the message tells the user something.
        if (helper == nullptr)
            throw Exception("The editor kind \"" + AnsiString(properties->ClassType()->Name) +
                            "\" cannot edit a value in a dialog");
        // The form is made the owner here, so the editor is freed with it on every way out, as the
        // bevel and buttons are.
        edit = GetFilterEdit(helper, properties);
        form->InsertComponent(edit);
        edit->SetParent(form.get());
        std::unique_ptr<TObject> instance(CreateObject(helper));
        static_cast<const TcxCustomFilterEditHelper*>(instance.get())->SetFilterValue(edit, properties,
                                                                                     item->GetEditValue());
    }
    edit->GetStyle()->SetHotTrack(false);
    ApplyStyleValue(edit->GetStyle()->GetLookAndFeel(), styleCode);

    auto* bevel = new TBevel(form.get());
    bevel->SetParent(form.get());
    auto* ok = new TcxButton(form.get());
    ok->SetParent(form.get());
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TcxButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    for (TcxButton* button : {ok, cancel})
        ApplyStyleValue(button->GetLookAndFeel(), styleCode);

    const int editorWidth = link != nullptr ? link->GetEffectiveWidth() : 121;
    if (properties->GetSpecialFeatures().Contains(kAutoSizing))
        edit->SetAutoSize(true);
    // The height feeds the layout, so it is read only once parent, style and auto size are set and
    // the window exists.
    edit->HandleNeeded();
    const int editorHeight = edit->GetHeight();

    TCanvas* canvas = form->GetCanvas();
    // The canvas must carry the form's font before the character size is measured.
    canvas->GetFont()->Assign(form->GetFont());
    const TBarEditValueDialogLayout l =
        CalcBarEditValueDialogLayout(canvas->TextWidth("0"), canvas->TextHeight("0"), editorWidth, editorHeight);
    form->SetClientWidth(l.ClientWidth);
    form->SetClientHeight(l.ClientHeight);
    form->SetPosition(poScreenCenter);
    form->SetActiveControl(edit);
    // The editor keeps Enter and Esc from the dialog's buttons: the form sees them first and
    // answers for the default and cancel buttons (a drop-down that is open keeps them).
    form->SetKeyPreview(true);
    TCustomForm* dialog = form.get();
    form->OnKeyDown = TKeyEvent([dialog, edit](TObject*, Word& key, TShiftState shift) {
        if (!shift.Empty() || edit->HasPopupWindow())
            return;
        if (key == VK_RETURN)
            dialog->SetModalResult(mrOk);
        else if (key == VK_ESCAPE)
            dialog->SetModalResult(mrCancel);
        else
            return;
        // Zeroing the key keeps the editor from handling it as well.
        key = 0;
    });
    edit->SetBoundsRect(l.Editor);
    bevel->SetBoundsRect(l.Bevel);
    ok->SetBoundsRect(l.OkButton);
    cancel->SetBoundsRect(l.CancelButton);

    if (form->ShowModal() != mrOk)
        return false;
    // A non-null helper class marks the filter route, whose value only the helper can read out of
    // the editor.
    if (helper != nullptr) {
        AnsiString text;
        Variant value;
        std::unique_ptr<TObject> instance(CreateObject(helper));
        static_cast<const TcxCustomFilterEditHelper*>(instance.get())->GetFilterValue(edit, properties, text, value);
        item->SetEditValue(value);
    } else {
        item->SetEditValue(edit->GetEditValue());
    }
    return true;
}

bool ShowBarEditValueDialog(TdxBarItemLink* link)
{
    // A null link or an item of another kind answers false without a dialog, just as a cancelled
    // one does.
    auto* item = link != nullptr ? dynamic_cast<TcxCustomBarEditItem*>(link->GetItem()) : nullptr;
    return item != nullptr && ShowBarEditValueDialog(item, link);
}
