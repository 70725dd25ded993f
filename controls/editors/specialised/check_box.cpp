// The check box editor: its state from the edit value, toggling by mouse, space and accelerator,
// the action link and the filter helper.
#include "controls/editors/specialised/check_box.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/lookup_data.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/actions.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_published.h"
#include "platform/forms/mouse.h"
#include "platform/forms/shortcuts.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"

namespace {

// Both constructors build their kind here and differ only in the properties class. The style and
// view classes set here are what the static casts in GetCheckProperties and CheckViewInfo rely on.
TcxCustomEditKind CheckBoxKind(TClass propertiesClass)
{
    TcxCustomEditKind kind;
    kind.PropertiesClass = propertiesClass;
    kind.StyleClass = CreateContainerStyleOf<TcxCheckBoxStyle>;
    kind.ViewInfoClass = CreateContainerViewInfoOf<TcxCustomCheckBoxViewInfo>;
    return kind;
}

} // namespace

// --- Style and action link ------------------------------------------------------------------------

template <> void ClassDescription<TcxCheckBoxStyle>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCheckBoxStyle)

template <> void ClassDescription<TcxCheckBoxActionLink>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCheckBoxActionLink)

TcxCheckBoxActionLink::TcxCheckBoxActionLink(TcxCustomCheckBox* client) : TControlActionLink(client) {}

// The cast holds because the constructor takes nothing but a TcxCustomCheckBox as its client.
TcxCustomCheckBox* TcxCheckBoxActionLink::CheckBox() const
{
    return static_cast<TcxCustomCheckBox*>(Client());
}

bool TcxCheckBoxActionLink::IsCheckedLinked() const
{
    // The action tells its links after its own Checked has changed, so the box is compared with
    // nothing: a box that is not grayed follows its action.
    return TControlActionLink::IsCheckedLinked() && CheckBox()->GetState() != cbsGrayed;
}

// Carries the action's checked state into the box. A grayed box fails IsCheckedLinked and keeps
// its state. Click and change events are locked around the assignment, because
// InternalSetEditValue raises both on a state change and the action would otherwise hear its own
// change come back as a user click.
void TcxCheckBoxActionLink::SetChecked(bool value)
{
    if (!IsCheckedLinked())
        return;
    TcxCustomCheckBox* checkBox = CheckBox();
    checkBox->LockClick(true);
    checkBox->LockChangeEvents(true, false);
    TcxEditScopeExit unlock([checkBox] {
        checkBox->LockChangeEvents(false, false);
        checkBox->LockClick(false);
    });
    checkBox->SetChecked(value);
}

// --- The control ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomCheckBox>::Describe(TClassTables& t)
{
    using C = TcxCustomCheckBox;
    t.Property("Action", &C::GetAction, &C::SetAction);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    // Checked is not stored because it is only another view of State, which is streamed under the
    // rule in IsStateStored.
    t.Property("Checked", &C::GetChecked, &C::SetChecked).Stored(false);
    t.Property("State", &C::GetState, &C::SetState, CheckBoxEditStateInfo).Stored(&C::IsStateStored);
}
IMPLEMENT_CLASS(TcxCustomCheckBox)

TcxCustomCheckBox::TcxCustomCheckBox(TComponent* owner)
    : TcxCustomCheckBox(owner, CheckBoxKind(ClassOf<TcxCustomCheckBoxProperties>()))
{
}

TcxCustomCheckBox::TcxCustomCheckBox(TComponent* owner, const TcxCustomEditKind& kind) : TcxCustomEdit(owner, kind)
{
    InitializeCheckBox();
}

TcxCustomCheckBox::~TcxCustomCheckBox() = default;

// Without csDoubleClicks the second press of a quick pair counts as an ordinary press, so two fast
// clicks toggle twice. The box starts from the unchecked value of its properties, with clicks
// locked so that construction does not raise one.
void TcxCustomCheckBox::InitializeCheckBox()
{
    TControlStyle style = GetControlStyle();
    style.Exclude(csDoubleClicks);
    SetControlStyle(style);
    SetWidth(121);
    LockClick(true);
    InternalSetEditValue(GetCheckProperties()->GetValueUnchecked(), false);
    LockClick(false);
}

TcxCustomCheckBoxProperties* TcxCustomCheckBox::GetCheckProperties() const
{
    return static_cast<TcxCustomCheckBoxProperties*>(GetProperties());
}

TcxCustomCheckBoxProperties* TcxCustomCheckBox::GetActiveCheckProperties()
{
    return static_cast<TcxCustomCheckBoxProperties*>(GetActiveProperties());
}

TcxCustomCheckBoxViewInfo* TcxCustomCheckBox::CheckViewInfo() const
{
    return static_cast<TcxCustomCheckBoxViewInfo*>(GetEditViewInfo());
}

// The box keeps no state of its own: it is worked out on each call from the edit value and the
// active properties. A change to either can therefore change the result, which is why
// InternalSetEditValue and PropertiesChanged both compare states.
TcxCheckBoxState TcxCustomCheckBox::GetState() const
{
    auto* self = const_cast<TcxCustomCheckBox*>(this);
    return self->GetActiveCheckProperties()->GetState(self->GetEditValue());
}

// While the component is loading, the value is only recorded, since the properties that map a
// state to an edit value may not have been read yet; Loaded applies it. After that, a state equal
// to the current one does nothing, and any other is turned into an edit value by PrepareEditValue
// and set through the checked path.
void TcxCustomCheckBox::SetState(TcxCheckBoxState value)
{
    if (IsLoading()) {
        FLoadedState = value;
        FHasLoadedState = true;
        return;
    }
    if (value == GetState())
        return;
    Variant editValue;
    PrepareEditValue(Integer(value), editValue, InternalFocused());
    InternalSetEditValueChecked(editValue);
}

// The state is written only when it differs from what the box would have anyway: the action's
// checked state, or unchecked without an action. A checked box with a checked action is not
// stored, an unchecked box with that same action is, and a grayed one is stored in either case.
bool TcxCustomCheckBox::IsStateStored() const
{
    auto* action = dynamic_cast<TCustomAction*>(GetAction());
    if (action == nullptr)
        return GetState() != cbsUnchecked;
    return GetState() != (action->GetChecked() ? cbsChecked : cbsUnchecked);
}

// The display value is the ordinal of a TcxCheckBoxState, as SetState passes it. The result is
// whatever value the properties assign to that state.
void TcxCustomCheckBox::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    editValue = GetActiveCheckProperties()->GetValueOfState(TcxCheckBoxState(displayValue.AsInteger()));
}

// Moves to the next state as a user edit. With grayed allowed the cycle is unchecked, grayed,
// checked, unchecked; without it, unchecked and checked alternate, and a box that is already
// grayed goes to checked.
void TcxCustomCheckBox::Toggle()
{
    LockChangeEvents(true);
    SetUserEdit(true);
    {
        // The inner block ends the user-edit mark and the event lock before the posting below, so
        // validation and posting run with both restored.
        TcxEditScopeExit restore([this] {
            SetUserEdit(false);
            LockChangeEvents(false);
        });
        TcxCheckBoxState next = cbsUnchecked;
        switch (GetState()) {
        case cbsUnchecked:
            next = GetActiveCheckProperties()->GetAllowGrayed() ? cbsGrayed : cbsChecked;
            break;
        case cbsChecked:
            next = cbsUnchecked;
            break;
        case cbsGrayed:
            next = cbsChecked;
            break;
        }
        SetState(next);
    }
    // The order of the tests matters: ValidateEdit runs only when immediate posting is on and the
    // value can be posted.
    if (GetActiveCheckProperties()->GetImmediatePost() && CanPostEditValue() && ValidateEdit(true))
        PostEditValue();
}

// Repaints the check image alone, without erasing the background. Before the window handle exists
// there is nothing to invalidate.
void TcxCustomCheckBox::InvalidateCheck()
{
    if (!HandleAllocated())
        return;
    TRect r = CheckViewInfo()->CheckImageRect;
    InvalidateRect(GetHandle(), &r, false);
}

// Value changes and key presses bring no mouse coordinates, so the real cursor position and the
// current shift keys are used to refresh the view.
void TcxCustomCheckBox::RefreshCheckAtCursor()
{
    RefreshContainer(ScreenToClient(Mouse()->GetCursorPos()), 0, KeyboardStateToShiftState(), true);
}

// Compares the state on both sides of the base call, because different edit values can stand for
// the same state. Only a real change of state updates the view and raises Click and then DoChange;
// the view is updated first, so handlers find it in step with the value.
void TcxCustomCheckBox::InternalSetEditValue(const Variant& value, bool validateEditValue)
{
    const TcxCheckBoxState before = GetState();
    TcxCustomEdit::InternalSetEditValue(value, validateEditValue);
    const TcxCheckBoxState after = GetState();
    if (after != before) {
        CheckViewInfo()->CheckBoxState = after;
        InvalidateCheck();
        Click();
        DoChange();
    }
    // This also runs from the constructor, where there may be no window to refresh yet.
    if (HandleAllocated())
        RefreshCheckAtCursor();
}

void TcxCustomCheckBox::PropertiesChanged(TObject* sender)
{
    TcxCustomCheckBoxProperties* properties = GetActiveCheckProperties();
    // A caption set through the properties is passed to the control's text once, then marked as
    // taken so that later property changes do not overwrite newer text.
    if (properties->HasPendingCaption()) {
        SetText(properties->GetCaption());
        properties->ClearPendingCaption();
    }
    // New properties can give the same edit value another meaning, for example when the checked
    // value changes. GetState already answers with the new properties, so the state held by the
    // view serves as the old one.
    const TcxCheckBoxState state = GetState();
    if (CheckViewInfo()->CheckBoxState != state) {
        CheckViewInfo()->CheckBoxState = state;
        InvalidateCheck();
        if (!IsChangeEventsLocked()) {
            Click();
            DoChange();
        }
    }
    TcxCustomEdit::PropertiesChanged(sender);
}

// Applies the state recorded by SetState during loading. Without one, a box that is not data-aware
// becomes unchecked, while a data-aware box keeps the value it has. Clicks and change events stay
// locked throughout, so loading does not look like a user action.
void TcxCustomCheckBox::Loaded()
{
    FIsLoadingCompletion = true;
    LockChangeEvents(true);
    LockClick(true);
    TcxEditScopeExit done([this] {
        LockClick(false);
        LockChangeEvents(false);
        FIsLoadingCompletion = false;
    });
    // The base call comes first: as long as IsLoading holds, SetState would only record the value
    // again.
    TcxCustomEdit::Loaded();
    if (FHasLoadedState)
        SetState(FLoadedState);
    else if (!IsDataAware())
        SetState(cbsUnchecked);
}

void TcxCustomCheckBox::SetAction(TBasicAction* value)
{
    // The link is set before the action's state is taken over. IsLoading is passed as
    // checkDefaults, so during loading a box that is already checked keeps its state.
    FActionLink.SetAction(this, value);
    if (value != nullptr)
        ActionChange(value, IsLoading());
}

// A state read while loading takes precedence over the action's, up to the end of Loaded. Senders
// that are not a TCustomAction are ignored. The locks serve the same purpose as in the link's
// SetChecked.
void TcxCustomCheckBox::ActionChange(TObject* sender, bool checkDefaults)
{
    if ((IsLoading() || FIsLoadingCompletion) && FHasLoadedState)
        return;
    auto* action = dynamic_cast<TCustomAction*>(sender);
    if (action == nullptr || (checkDefaults && GetChecked()))
        return;
    LockClick(true);
    LockChangeEvents(true, false);
    TcxEditScopeExit unlock([this] {
        LockChangeEvents(false, false);
        LockClick(false);
    });
    SetChecked(action->GetChecked());
}

void TcxCustomCheckBox::Notification(TComponent* component, TOperation operation)
{
    TcxCustomEdit::Notification(component, operation);
    FActionLink.Notification(component, operation);
}

// Space only presses the button here; the toggle waits for DoEditKeyUp. Auto-repeat has no further
// effect, because a pressed button is neither normal nor hot. Space does not reach the base
// handler, and the key is cleared only when it pressed the button.
void TcxCustomCheckBox::DoEditKeyDown(Word& key, TShiftState shift)
{
    if (key == VK_SPACE) {
        const TcxCheckButtonState shown = CheckViewInfo()->CheckButtonState;
        if (shown == cbsNormal || shown == cbsHot) {
            FIsSpacePressed = true;
            CheckViewInfo()->CheckButtonState = cbsPressed;
            InvalidateCheck();
            RefreshCheckAtCursor();
            key = 0;
        }
        return;
    }
    TcxCustomEdit::DoEditKeyDown(key, shift);
}

void TcxCustomCheckBox::DoEditKeyUp(Word& key, TShiftState shift)
{
    if (key == VK_SPACE && CheckViewInfo()->CheckButtonState == cbsPressed) {
        FIsSpacePressed = false;
        // The button leaves the pressed state before Toggle, whose refresh could otherwise see a
        // change from pressed to hot and have ProcessViewInfoChanges toggle a second time.
        CheckViewInfo()->CheckButtonState = cbsNormal;
        InvalidateCheck();
        Toggle();
        return;
    }
    TcxCustomEdit::DoEditKeyUp(key, shift);
}

// Applies to an in-place editor. If the key-down has already pressed the button, the state is not
// normal and the toggle is left to the key-up, so one keystroke does not count twice. The
// character is swallowed in both cases.
void TcxCustomCheckBox::DoEditKeyPress(char& key)
{
    if (key == ' ' && IsInplace()) {
        if (CheckViewInfo()->CheckButtonState == cbsNormal)
            Toggle();
        key = 0;
        return;
    }
    TcxCustomEdit::DoEditKeyPress(key);
}

void TcxCustomCheckBox::DoExit()
{
    FIsSpacePressed = false;
    TcxCustomEdit::DoExit();
}

void TcxCustomCheckBox::GetEditSizeProperties(TcxEditSizeProperties& sizeProperties)
{
    sizeProperties.Height = -1;
    sizeProperties.MaxLineCount = GetActiveCheckProperties()->GetMultiLine() ? 0 : 1;
    // Only the text rectangle counts, not the check image: a text part from 20 to 121 gives a
    // width of 101.
    sizeProperties.Width = CheckViewInfo()->TextPart.TextRect.Right - CheckViewInfo()->TextPart.TextRect.Left;
}

bool TcxCustomCheckBox::IsNativeBackground()
{
    return GetEditViewInfo()->NativeStyle && GetParentBackground() && !IsInplace() && !GetTransparent();
}

// This is the mouse toggle. A button that goes from pressed to hot was released with the pointer
// still over it; a change from pressed to any other state does not toggle.
void TcxCustomCheckBox::ProcessViewInfoChanges(TcxContainerViewInfo* oldViewInfo, bool)
{
    auto* previous = static_cast<TcxCustomCheckBoxViewInfo*>(oldViewInfo);
    if (previous->CheckButtonState == cbsPressed && CheckViewInfo()->CheckButtonState == cbsHot)
        Toggle();
}

TcxContainerStyleValues TcxCustomCheckBox::GetUnusedStyleValues() const
{
    TcxContainerStyleValues values = TcxCustomEdit::GetUnusedStyleValues();
    values.Include(csvEdges);
    return values;
}

void TcxCustomCheckBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_LBUTTONUP: {
        // The release toggles through the view's state; the platform's own click would be a second one.
        TControlState state = GetControlState();
        state.Exclude(csClicked);
        SetControlState(state);
        break;
    }
    case CM_DIALOGCHAR:
        // SetFocus can fail, for instance when another control refuses to give up the focus, so
        // the box toggles only if it really has it. The accelerator is reported as handled either
        // way.
        if (IsAccel(Word(message.WParam), GetText()) && CanFocus()) {
            SetFocus();
            if (Focused())
                Toggle();
            message.Result = 1;
            return;
        }
        break;
    case CM_TEXTCHANGED:
        TcxCustomEdit::WndProc(message);
        // The view holds its own copy of the caption, which is refreshed once the base has
        // processed the change.
        CheckViewInfo()->TextPart.Text = GetText();
        Invalidate();
        return;
    case CM_PARENTCOLORCHANGED:
        TcxCustomEdit::WndProc(message);
        // A native box on its parent's background shows the parent's color, so it must be
        // repainted when that changes.
        if (GetEditViewInfo()->NativeStyle && GetParentBackground())
            Invalidate();
        return;
    default:
        break;
    }
    TcxCustomEdit::WndProc(message);
}

// --- The published check box ----------------------------------------------------------------------

template <> void ClassDescription<TcxCheckBox>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxCheckBox::GetProperties, &TcxCheckBox::SetProperties);
    PublishControlProperties(
        t,
        "Align Anchors Constraints DragCursor DragKind DragMode ParentBackground "
        "ParentShowHint PopupMenu ShowHint TabStop Visible OnClick OnContextPopup OnDragDrop "
        "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
        "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag",
        {{"ParentBackground", true}, {"TabStop", true}});
    PublishEditControlProperties(t, "ParentColor ParentFont OnEditing");
}
IMPLEMENT_CLASS(TcxCheckBox)

TcxCheckBox::TcxCheckBox(TComponent* owner) : TcxCustomCheckBox(owner, CheckBoxKind(ClassOf<TcxCheckBoxProperties>()))
{
}

TcxCheckBoxProperties* TcxCheckBox::GetProperties() const
{
    return static_cast<TcxCheckBoxProperties*>(TcxCustomEdit::GetProperties());
}

TcxCheckBoxProperties* TcxCheckBox::GetActiveProperties()
{
    return static_cast<TcxCheckBoxProperties*>(TcxCustomEdit::GetActiveProperties());
}

// Copies the settings into the box's own properties object; the caller's object is not adopted.
void TcxCheckBox::SetProperties(TcxCheckBoxProperties* value)
{
    GetProperties()->Assign(value);
}

// --- Filter helper --------------------------------------------------------------------------------

template <> void ClassDescription<TcxFilterCheckBoxHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterCheckBoxHelper)

void TcxFilterCheckBoxHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                   TcxCustomEditProperties* sourceProperties, bool keepButtons) const
{
    TcxFilterComboBoxHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* combo = dynamic_cast<TcxCustomComboBoxProperties*>(properties);
    auto* check = dynamic_cast<TcxCustomCheckBoxProperties*>(sourceProperties);
    if (combo == nullptr || check == nullptr)
        return;
    // The order of the two items is a contract with GetFilterValue and SetFilterValue: index 0 is
    // checked, index 1 is unchecked. The items are replaced after the base call, which may have
    // filled the combo from the source properties.
    combo->GetItems()->Clear();
    combo->GetItems()->Add(check->GetDisplayTextOfState(cbsChecked));
    combo->GetItems()->Add(check->GetDisplayTextOfState(cbsUnchecked));
    combo->SetDropDownListStyle(lsFixedList);
    combo->SetDefaultValuesProvider(nullptr);
    ClearPropertiesEvents(combo);
}

// Turns the chosen item back into an edit value: index 0 gives the checked value, index 1 the
// unchecked one. With no selection, another index or unsuitable objects, the result is Null with
// an empty text.
void TcxFilterCheckBoxHelper::GetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                                             AnsiString& displayText, Variant& value) const
{
    auto* check = dynamic_cast<TcxCustomCheckBoxProperties*>(properties);
    auto* textEdit = dynamic_cast<TcxCustomTextEdit*>(edit);
    const Integer index = textEdit != nullptr && textEdit->GetLookupData() != nullptr
                              ? textEdit->GetLookupData()->GetCurrentKeyIndex()
                              : -1;
    if (check == nullptr || index < 0 || index > 1) {
        value = Null();
        displayText.clear();
        return;
    }
    value = index == 0 ? check->GetValueChecked() : check->GetValueUnchecked();
    displayText = check->GetDisplayTextOfState(check->GetState(value));
}

void TcxFilterCheckBoxHelper::SetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                                             const Variant& value) const
{
    auto* check = dynamic_cast<TcxCustomCheckBoxProperties*>(properties);
    auto* textEdit = dynamic_cast<TcxCustomTextEdit*>(edit);
    if (check == nullptr || textEdit == nullptr || textEdit->GetLookupData() == nullptr)
        return;
    const TcxCheckBoxState state = check->GetState(value);
    // The inverse of GetFilterValue. A grayed state has no item in the list, so it selects -1,
    // meaning none.
    textEdit->GetLookupData()->SetCurrentKey(state == cbsChecked ? 0 : state == cbsUnchecked ? 1 : -1);
}

// The same four operators are offered whatever the properties and value type, since the parameters
// are not used.
TcxFilterOperators TcxFilterCheckBoxHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                        const TcxValueType*, bool) const
{
    TcxFilterOperators operators;
    for (int bit : {1, 2, 9, 10})
        operators.Include(TcxFilterOperatorNumber(bit));
    return operators;
}

void InitializeCheckBoxUnit()
{
    BuildCheckTickMask();
    GetEditorKindRegistry().Register(ClassOf<TcxCheckBoxProperties>(), AnsiString(kCheckBoxKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxCheckBoxProperties>(), ClassOf<TcxFilterCheckBoxHelper>());
}

// Undoes InitializeCheckBoxUnit in reverse order, so the registrations are gone before the tick
// mask is freed.
void FinalizeCheckBoxUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxCheckBoxProperties>(), ClassOf<TcxFilterCheckBoxHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxCheckBoxProperties>());
    FreeCheckTickMask();
}
