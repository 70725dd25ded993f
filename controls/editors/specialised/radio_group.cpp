// The radio group: items with values, the chosen item as the edit value, and its radio buttons.
#include "controls/editors/specialised/radio_group.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/lookup_data.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/radio_images.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/application.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_published.h"
#include "platform/gdi/device_context.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace {

constexpr std::string_view kRadioGroupKindText = "RadioGroup|Represents a group of radio buttons";

// Both group constructors that name a settings class come through here, so TcxCustomRadioGroup and
// TcxRadioGroup differ in their settings class but share one view info factory.
TcxCustomEditKind RadioGroupKind(TClass propertiesClass)
{
    TcxCustomEditKind kind;
    kind.PropertiesClass = propertiesClass;
    kind.ViewInfoClass = CreateContainerViewInfoOf<TcxCustomRadioGroupViewInfo>;
    return kind;
}

} // namespace

// --- Items ---------------------------------------------------------------------------------------

template <> void ClassDescription<TcxRadioGroupItem>::Describe(TClassTables& t)
{
    using I = TcxRadioGroupItem;
    t.Property("Value", &I::GetValue, &I::SetValue).Stored(&I::IsValueStored);
}
IMPLEMENT_CLASS(TcxRadioGroupItem)

TcxRadioGroupItem::TcxRadioGroupItem(TCollection* collection) : TcxButtonGroupItem(collection) {}

// Copies the value when the source is also a radio item and leaves the rest to the base class. A
// source of another class keeps this item's value as it is.
void TcxRadioGroupItem::Assign(TPersistent* source)
{
    if (auto* item = dynamic_cast<TcxRadioGroupItem*>(source))
        SetValue(item->FValue);
    TcxButtonGroupItem::Assign(source);
}

// The type is compared before the value, so replacing the integer 1 with the string "1" counts as
// a change although the two may compare equal as variants.
void TcxRadioGroupItem::SetValue(const Variant& value)
{
    if (VarType(FValue) == VarType(value) && VarEqualsSameType(FValue, value))
        return;
    FValue = value;
    // False reports a change of this one item rather than of the whole collection.
    Changed(false);
}

// --- Settings ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomRadioGroupProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomRadioGroupProperties;
    t.Property("DefaultCaption", &P::GetDefaultCaption, &P::SetDefaultCaption).Stored(&P::IsDefaultCaptionStored);
    t.Property("DefaultValue", &P::GetDefaultValue, &P::SetDefaultValue).Stored(&P::IsDefaultValueStored);
}
IMPLEMENT_CLASS(TcxCustomRadioGroupProperties)

template <> void ClassDescription<TcxRadioGroupProperties>::Describe(TClassTables& t)
{
    PublishEditProperties(t, "AssignedValues ClearKey OnChange OnEditValueChanged");
}
IMPLEMENT_CLASS(TcxRadioGroupProperties)

TcxCustomRadioGroupProperties::TcxCustomRadioGroupProperties(TPersistent* owner)
    : TcxCustomButtonGroupProperties(owner, ClassOf<TcxRadioGroupItem>())
{
}

// A source that is not a radio group's settings goes to the base class alone. Otherwise the
// inherited settings, the default caption and the default value are copied inside one
// BeginUpdate/EndUpdate pair.
void TcxCustomRadioGroupProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomRadioGroupProperties*>(source);
    if (other == nullptr) {
        TcxCustomButtonGroupProperties::Assign(source);
        return;
    }
    BeginUpdate();
    // Runs on every way out, so an exception during the copying cannot leave the settings locked
    // in an update.
    TcxEditScopeExit done([this] { EndUpdate(); });
    TcxCustomButtonGroupProperties::Assign(source);
    SetDefaultCaption(other->FDefaultCaption);
    SetDefaultValue(other->FDefaultValue);
}

void TcxCustomRadioGroupProperties::SetDefaultCaption(const AnsiString& value)
{
    if (FDefaultCaption == value)
        return;
    FDefaultCaption = value;
    Changed();
}

// As with an item's value, a new type alone is a change: the integer 0 replaced by the string "0"
// is stored and reported.
void TcxCustomRadioGroupProperties::SetDefaultValue(const Variant& value)
{
    if (VarType(FDefaultValue) == VarType(value) && VarEqualsSameType(FDefaultValue, value))
        return;
    FDefaultValue = value;
    Changed();
}

// Finds the item an edit value stands for, or -1. An item with a value of its own is compared by
// that value, and one without by its caption. With items "A" (no value) and "B" (value 5), "A"
// gives 0 and 5 gives 1, while B's caption is not looked at. The first match wins, so a later
// duplicate is not reached.
int TcxCustomRadioGroupProperties::GetRadioGroupItemIndex(const Variant& value) const
{
    // A null value leaves the text empty. The null test inside the loop then keeps it from
    // matching an item that has neither a value nor a caption.
    const AnsiString text = VarIsNull(value) ? AnsiString() : VarToStr(value);
    for (int i = 0; i < GetItems()->Count(); ++i) {
        const TcxRadioGroupItem* item = GetItem(i);
        if (VarIsNull(item->GetValue()) ? item->GetCaption() == text && !VarIsNull(value)
                                        : VarEquals(item->GetValue(), value))
            return i;
    }
    return -1;
}

// The way back from GetRadioGroupItemIndex: the item's value, or its caption when it has none. An
// index out of range, -1 included, gives the default value instead of null. When two items share a
// value, the index of the second does not survive the round trip: it comes back as the first.
Variant TcxCustomRadioGroupProperties::GetEditValueOfIndex(int index) const
{
    if (index < 0 || index >= GetItems()->Count())
        return FDefaultValue;
    const TcxRadioGroupItem* item = GetItem(index);
    return VarIsNull(item->GetValue()) ? Variant(item->GetCaption()) : item->GetValue();
}

TClass TcxCustomRadioGroupProperties::GetViewDataClass() const { return ClassOf<TcxCustomRadioGroupViewData>(); }
TClass TcxCustomRadioGroupProperties::GetViewInfoClass() const { return ClassOf<TcxCustomRadioGroupViewInfo>(); }
TClass TcxCustomRadioGroupProperties::GetEditControlClass() const { return ClassOf<TcxRadioGroup>(); }

// Values are equal here when they choose the same item. Two different values that match no item
// also compare equal, since both give -1.
bool TcxCustomRadioGroupProperties::CompareDisplayValues(const Variant& value1, const Variant& value2)
{
    return GetRadioGroupItemIndex(value1) == GetRadioGroupItemIndex(value2);
}

// A value that matches no item, null among them, is shown as the default caption.
WideString TcxCustomRadioGroupProperties::GetDisplayText(const Variant& editValue, bool, bool)
{
    const int index = GetRadioGroupItemIndex(editValue);
    return Variant(index < 0 ? FDefaultCaption : GetItem(index)->GetCaption()).AsWideString();
}

TcxEditSupportedOperations TcxCustomRadioGroupProperties::GetSupportedOperations() const
{
    TcxEditSupportedOperations operations = TcxCustomButtonGroupProperties::GetSupportedOperations();
    operations.Include(TcxEditSupportedOperation(4));
    operations.Include(TcxEditSupportedOperation(9));
    return operations;
}

// The display value of a radio group is the item's index, not its text, with -1 for no match.
// TcxCustomRadioGroup::PrepareEditValue reads it back as an integer, so the two must keep to the
// same form.
void TcxCustomRadioGroupProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool)
{
    displayValue = Integer(GetRadioGroupItemIndex(editValue));
}

int TcxCustomRadioGroupProperties::GetColumnCount() const
{
    return PlainButtonGroupColumns(GetColumns(), GetItems()->Count());
}

// --- View ----------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomRadioGroupViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomRadioGroupViewInfo)

void TcxCustomRadioGroupViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxButtonGroupViewInfo::Assign(source);
    if (auto* other = dynamic_cast<const TcxCustomRadioGroupViewInfo*>(&source))
        ItemIndex = other->ItemIndex;
}

// The image is drawn checked when the index equals ItemIndex, which EditValueToDrawValue sets
// beforehand; the windowed buttons are not asked. The index is not tested here, so it has to lie
// within GroupButtons.
void TcxCustomRadioGroupViewInfo::DrawButtonImage(TcxCanvas* canvas, int index, const TRect& glyphRect)
{
    const TcxButtonGroupButtonInfo& button = GroupButtons[std::size_t(index)];
    DrawRadioButtonImage(canvas, glyphRect.Left, glyphRect.Top, clDefault, ButtonKind, button.State,
                         index == ItemIndex, false, IsDesigning);
}

template <> void ClassDescription<TcxCustomRadioGroupViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomRadioGroupViewData)

void TcxCustomRadioGroupViewData::EditValueToDrawValue(TcxCanvas*, const Variant& value,
                                                       TcxCustomEditViewInfo* viewInfo)
{
    auto* info = static_cast<TcxCustomRadioGroupViewInfo*>(viewInfo);
    // A preview shows the first button as chosen whatever the value is. Otherwise the index may be
    // -1, and then no button is drawn checked.
    info->ItemIndex =
        IsPreview ? 0 : static_cast<TcxCustomRadioGroupProperties*>(GetProperties())->GetRadioGroupItemIndex(value);
}

TcxButtonGroupMetrics TcxCustomRadioGroupViewData::GetButtonMetrics() const
{
    return IsInplace() ? TcxButtonGroupMetrics{1, -2, 0} : TcxButtonGroupMetrics{6, -6, 0};
}

TSize TcxCustomRadioGroupViewData::GetGlyphSize() const
{
    return RadioButtonImageSize();
}

// --- The buttons ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomRadioGroupButton>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomRadioGroupButton)

TcxCustomRadioGroupButton::TcxCustomRadioGroupButton(TComponent* owner)
    : TcxRadioButton(owner), FGroup(static_cast<TcxCustomRadioGroup*>(owner))
{
    // The button follows the look and feel of the group's style. FGroup comes from a static cast
    // of the owner, so a button has to be created with a radio group as its owner.
    GetOwnLookAndFeel()->SetMasterLookAndFeel(FGroup->GetStyle()->GetLookAndFeel());
}

// The link to the group's look and feel is cut here while the button's own one still exists: it
// belongs to the base class, which is destroyed after this body.
TcxCustomRadioGroupButton::~TcxCustomRadioGroupButton()
{
    GetOwnLookAndFeel()->SetMasterLookAndFeel(nullptr);
}

// Used when the group moves the check mark to match its value. FIsSettingFromGroup makes a
// SetChecked that arrives meanwhile take the plain path instead of reporting back to the group,
// and FClicksDisabled keeps the change from raising a click.
void TcxCustomRadioGroupButton::SetCheckedFromGroup(bool value)
{
    FIsSettingFromGroup = true;
    FClicksDisabled = true;
    // Both flags fall even when the base class throws; left up, they would stop later choices from
    // reaching the group.
    TcxEditScopeExit restore([this] {
        FClicksDisabled = false;
        FIsSettingFromGroup = false;
    });
    TcxRadioButton::SetChecked(value);
}

// A button going from unchecked to checked outside SetCheckedFromGroup is a choice, and the group
// is told through ButtonCheckedByUser so that its value follows. Unchecking, or checking a button
// that is already checked, leaves the group's value alone.
void TcxCustomRadioGroupButton::SetChecked(bool value)
{
    if (FIsSettingFromGroup || !value || GetChecked()) {
        TcxRadioButton::SetChecked(value);
        return;
    }
    {
        // Clicks are held back just for the check itself. The block closes before the group is
        // told, so they are enabled again while the group takes over the new value.
        FClicksDisabled = true;
        TcxEditScopeExit restore([this] { FClicksDisabled = false; });
        TcxRadioButton::SetChecked(true);
    }
    FGroup->ButtonCheckedByUser(this);
}

bool TcxCustomRadioGroupButton::CanFocus()
{
    return FGroup->CanFocus() && TcxRadioButton::CanFocus();
}

// The group's own click is raised through its buttons, but not while the group is being read from
// a form.
void TcxCustomRadioGroupButton::Click()
{
    TcxRadioButton::Click();
    if (!FGroup->ComponentState().Contains(csLoading) && !FGroup->ComponentState().Contains(csReading))
        FGroup->Click();
}

void TcxCustomRadioGroupButton::ButtonClicked()
{
    // The window's click checks the button only when the group may take the change.
    if (FInCommand)
        return;
    // A click that arrives while an earlier one is still being handled is dropped by the test
    // above.
    FInCommand = true;
    TcxEditScopeExit done([this] { FInCommand = false; });
    try {
        // A button already checked needs no permission, as the value will not change. For the
        // others MayModify is asked first, so DoEditing does not run for a group that cannot be
        // changed.
        if (GetChecked() || (FGroup->MayModify() && FGroup->DoEditing()))
            TcxRadioButton::ButtonClicked();
    } catch (const Exception&) {
        // The error goes to the application's handler, so it does not travel on through the code
        // that delivered the click.
        Application()->HandleException(this);
    }
}

// In an inplace group the focus just lands on the button and the value stays as it was. Elsewhere
// an unchecked button is checked through SetChecked, which also sets the group's value.
void TcxCustomRadioGroupButton::DoEnter()
{
    TcxRadioButton::DoEnter();
    FGroup->Invalidate();
    // Moving the focus onto a button (arrows, Tab, the accelerator) chooses it.
    if (!GetChecked() && !FGroup->IsInplace() && FGroup->MayModify() && FGroup->DoEditing())
        SetChecked(true);
}

void TcxCustomRadioGroupButton::DoExit()
{
    TcxRadioButton::DoExit();
    FGroup->Invalidate();
}

// Space and Backspace are swallowed when the group may not be changed; setting the key to zero
// marks it as used. Other keys pass on to the base class.
void TcxCustomRadioGroupButton::KeyPress(char& key)
{
    if ((key == ' ' || key == '\b') && !FGroup->MayModify()) {
        key = 0;
        return;
    }
    TcxRadioButton::KeyPress(key);
}

void TcxCustomRadioGroupButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press on a button of a group that drags itself drags the group, not the button.
        if (FGroup->GetDragMode() == dmAutomatic && !FGroup->ComponentState().Contains(csDesigning)) {
            // False lets the drag wait until the mouse has moved far enough, so a plain press does
            // not start one. The return keeps the press from the button, which is therefore
            // neither pressed nor checked.
            FGroup->BeginDrag(false);
            return;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The focus coming or going between the group and its buttons is no change for the group.
        const bool fromGroup = FGroup->HandleAllocated() && HWND(message.WParam) == FGroup->GetHandle();
        // Handlers that run during the base call may destroy the group, and the buttons it owns go
        // with it. The guard is a local, so asking it first avoids reading FGroup from a button
        // that is gone.
        TcxObjectLinkGuard group(FGroup);
        TcxRadioButton::WndProc(message);
        if (!fromGroup && group.Alive() && !FGroup->IsDestroying())
            FGroup->FocusChanged();
        return;
    }
    case WM_GETDLGCODE:
        TcxRadioButton::WndProc(message);
        // With WantTabKey the button receives Tab as an ordinary key. Ctrl+Tab is left out, so it
        // stays available for moving the focus. The flags are added after the base class has
        // filled in its result.
        if (FGroup->WantTabKey() && !KeyboardStateToShiftState().Contains(ssCtrl))
            message.Result |= DLGC_WANTTAB;
        // In place, the arrows arrive as key presses. Otherwise dialog navigation uses them to
        // move between the buttons.
        if (FGroup->IsInplace())
            message.Result |= DLGC_WANTARROWS;
        return;
    default:
        break;
    }
    TcxRadioButton::WndProc(message);
}

bool TcxCustomRadioGroupButton::IsInplace()
{
    return FGroup->IsInplace();
}

bool TcxCustomRadioGroupButton::IsNativeBackground()
{
    return FGroup->IsNativeBackground();
}

bool TcxCustomRadioGroupButton::IsNativeStyle()
{
    return TcxRadioButton::IsNativeStyle();
}

bool TcxCustomRadioGroupButton::IsTransparent()
{
    return FGroup->GetTransparent() && !FGroup->IsInplace();
}

// A background drawn by the host's event counts as a parent background too, which matches the
// second path in FillBackground.
bool TcxCustomRadioGroupButton::UsesParentBackground()
{
    return TcxRadioButton::UsesParentBackground() || FGroup->GetEditViewInfo()->QueryBackgroundDrawnByEvent();
}

bool TcxCustomRadioGroupButton::FillBackground(TcxCanvas* canvas)
{
    TcxCustomEditViewInfo* groupInfo = FGroup->GetEditViewInfo();
    if (!groupInfo->QueryBackgroundDrawnByEvent())
        return TcxRadioButton::FillBackground(canvas);
    // The host draws in the group's coordinates.
    const HDC dc = canvas->GetHandle();
    TPoint origin{};
    GetWindowOrgEx(dc, &origin);
    // Shifts the window origin by the button's place in the group. For a button at (10, 20) and an
    // origin of (0, 0) the new origin is (10, 20), so what the host draws at (10, 20) lands in the
    // button's top left corner.
    SetWindowOrgEx(dc, origin.X + GetLeft(), origin.Y + GetTop(), nullptr);
    // The old origin is put back before the caller goes on painting in the button's own
    // coordinates.
    TcxEditScopeExit restore([dc, origin] { SetWindowOrgEx(dc, origin.X, origin.Y, nullptr); });
    groupInfo->HasBackgroundEventDrawn(canvas);
    return true;
}

// --- The group -----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomRadioGroup>::Describe(TClassTables& t)
{
    using G = TcxCustomRadioGroup;
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("ItemIndex", &G::GetItemIndex, &G::SetItemIndex).Default(-1);
}
IMPLEMENT_CLASS(TcxCustomRadioGroup)

TcxCustomRadioGroup::TcxCustomRadioGroup(TComponent* owner)
    : TcxCustomRadioGroup(owner, RadioGroupKind(ClassOf<TcxCustomRadioGroupProperties>()))
{
}

TcxCustomRadioGroup::TcxCustomRadioGroup(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomButtonGroup(owner, kind)
{
    // The buttons come from the items: the group takes no other children.
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable});
    SetBounds(GetLeft(), GetTop(), 185, 105);
}

TcxCustomRadioGroupProperties* TcxCustomRadioGroup::GetRadioProperties() const
{
    return static_cast<TcxCustomRadioGroupProperties*>(GetProperties());
}

TcxCustomRadioGroupProperties* TcxCustomRadioGroup::GetActiveRadioProperties()
{
    return static_cast<TcxCustomRadioGroupProperties*>(GetActiveProperties());
}

TcxCustomRadioGroupButton* TcxCustomRadioGroup::GetRadioButton(int index) const
{
    // The cast rests on CreateButton, which makes buttons of this type; an override of it has to
    // return the same type or one derived from it.
    return static_cast<TcxCustomRadioGroupButton*>(GetButton(index));
}

// True in the states where the index is kept in FStoredItemIndex rather than read from the
// buttons. While a form is being read, the index may arrive before the items that make the
// buttons.
bool TcxCustomRadioGroup::IsStoringIndex() const
{
    const TComponentState state = ComponentState();
    return state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csUpdating) ||
           state.Contains(csDesigning);
}

int TcxCustomRadioGroup::CheckedButtonIndex() const
{
    for (int i = 0; i < ButtonCount(); ++i)
        if (GetRadioButton(i)->GetChecked())
            return i;
    return -1;
}

Integer TcxCustomRadioGroup::GetItemIndex() const
{
    return IsStoringIndex() ? FStoredItemIndex : CheckedButtonIndex();
}

// Outside loading, the index is turned into an edit value and set through InternalSetEditValue, so
// the check mark follows the value and not the other way round.
void TcxCustomRadioGroup::SetItemIndex(Integer value)
{
    const TComponentState state = ComponentState();
    if (state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csUpdating)) {
        // Applied, and clamped, when loading ends.
        FStoredItemIndex = value;
        return;
    }
    // With three buttons, 7 becomes 2 and -5 becomes -1. Without buttons both bounds are -1, so
    // any index becomes -1.
    const Integer index = std::clamp<Integer>(value, -1, ButtonCount() - 1);
    Variant editValue;
    // For -1 this yields the default value. If that value matches an item, setting the index to -1
    // ends with that item chosen.
    PrepareEditValue(index, editValue, InternalFocused());
    SetValueOfIndex(editValue, false);
    // InternalSetEditValue does not reach UpdateCheckedButton when the right button is already
    // checked, so the design-time index is stored here as well.
    if (state.Contains(csDesigning))
        FStoredItemIndex = index;
}

// The display value must hold an item index, as PrepareDisplayValue writes it.
void TcxCustomRadioGroup::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    editValue = GetActiveRadioProperties()->GetEditValueOfIndex(displayValue.AsInteger());
}

// Choices by the user, by index and by value meet here. The base class takes the value first, then
// the item it stands for is compared with the checked button, and a difference moves the check
// mark and reports a change.
void TcxCustomRadioGroup::InternalSetEditValue(const Variant& value, bool validateEditValue)
{
    LockChangeEvents(true);
    {
        TcxEditScopeExit unlock([this] { LockChangeEvents(false); });
        TcxCustomButtonGroup::InternalSetEditValue(value, validateEditValue);
        const int index = GetActiveRadioProperties()->GetRadioGroupItemIndex(value);
        // A button chosen by the user is checked before the value arrives, so comparing indexes
        // would find no difference; the flag makes it count as a change. Without the flag, going
        // from one value that matches no item to another does not enter this branch, as both sides
        // are -1.
        if (FSettingFromButton || index != CheckedButtonIndex()) {
            UpdateCheckedButton(index, FSettingFromButton);
            UserModified();
            DoChange();
        } else if (!IsUserEdit()) {
            // Nothing moved and the user is not editing, so the value just set counts as
            // unmodified.
            SetModified(false);
        }
    }
    if (HandleAllocated())
        RefreshAtCursor();
}

// The earlier flag is put back rather than cleared, so a call made while another one is under way
// does not change how the outer one goes on.
void TcxCustomRadioGroup::SetValueOfIndex(const Variant& value, bool fromButton)
{
    const bool previous = FSettingFromButton;
    FSettingFromButton = fromButton;
    TcxEditScopeExit restore([this, previous] { FSettingFromButton = previous; });
    InternalSetEditValue(value, true);
}

// Brings the check mark in line with the index. When the change came from a button, that button is
// already checked and just the focus may need to move. An index outside the buttons clears the
// current check mark. The focus moves only when the group already has it, so setting a value in
// code does not take it from another control.
void TcxCustomRadioGroup::UpdateCheckedButton(int index, bool fromButton)
{
    if (fromButton) {
        if (index >= 0 && index < ButtonCount() && IsGroupFocused() && !GetButton(index)->Focused())
            GetButton(index)->SetFocus();
    } else if (index < 0 || index >= ButtonCount()) {
        const int checked = CheckedButtonIndex();
        if (checked >= 0)
            GetRadioButton(checked)->SetCheckedFromGroup(false);
    } else {
        // Checked before it gets the focus: DoEnter treats focus arriving on an unchecked button
        // as a choice and would send it back through ButtonCheckedByUser.
        GetRadioButton(index)->SetCheckedFromGroup(true);
        if (IsGroupFocused() && GetButton(index)->CanFocus())
            GetButton(index)->SetFocus();
    }
    if (IsStoringIndex())
        FStoredItemIndex = index;
}

// Turns a button's new check mark into the group's value. The button is already checked on entry,
// and FSettingFromButton passes that on to InternalSetEditValue.
void TcxCustomRadioGroup::ButtonCheckedByUser(TcxCustomRadioGroupButton* button)
{
    const int index = IndexOfButton(button);
    // Read before the value changes, because handlers of the change may move the focus, and the
    // test for posting below needs the state at the time of the choice.
    const bool focused = IsGroupFocused();
    LockChangeEvents(true);
    {
        TcxEditScopeExit unlock([this] {
            SetUserEdit(false);
            LockChangeEvents(false);
        });
        // A button checked in code while the focus is elsewhere is not treated as an edit by the
        // user.
        SetUserEdit(focused);
        const bool previous = FSettingFromButton;
        FSettingFromButton = true;
        // Declared after the unlock guard and so run before it: the flag is restored first, then
        // the user-edit mark and the event lock are released.
        TcxEditScopeExit restore([this, previous] { FSettingFromButton = previous; });
        InternalSetEditValueChecked(GetActiveRadioProperties()->GetEditValueOfIndex(index));
    }
    // Posting waits until the lock and the flags are released. The tests run from left to right,
    // so validation takes place just when a post would follow.
    if (focused && GetActiveRadioProperties()->GetImmediatePost() && CanPostEditValue() && ValidateEdit(true))
        PostEditValue();
}

bool TcxCustomRadioGroup::MayModify()
{
    return CanModify();
}

TWinControl* TcxCustomRadioGroup::CreateButton()
{
    // The group passes itself as the owner, which the button's constructor casts to its FGroup.
    return new TcxCustomRadioGroupButton(this);
}

void TcxCustomRadioGroup::UpdateButtons()
{
    // Taken before the base class updates the buttons, because at run time the index is read from
    // those same buttons and could be lost with them.
    const int index = GetItemIndex();
    TcxCustomButtonGroup::UpdateButtons();
    TcxCustomRadioGroupProperties* properties = GetActiveRadioProperties();
    for (int i = 0; i < ButtonCount(); ++i) {
        // Item i supplies the caption of button i, so the base class must already have brought the
        // number of buttons in line with the items.
        GetRadioButton(i)->SetText(properties->GetItem(i)->GetCaption());
        GetRadioButton(i)->SetWordWrap(properties->GetWordWrap());
        GetRadioButton(i)->SetDragMode(GetDragMode());
        GetRadioButton(i)->SetDragKind(GetDragKind());
    }
    // The earlier choice is put back if its button still exists. With index 3 and three buttons
    // left, 3 < 3 fails and nothing is restored. An index of -1 passes the test and clears a check
    // mark that should not be there.
    const TComponentState state = ComponentState();
    if (!state.Contains(csLoading) && !state.Contains(csReading) && !state.Contains(csUpdating) &&
        index < ButtonCount() && CheckedButtonIndex() != index)
        UpdateCheckedButton(index, false);
    // A group that is not bound and has no value takes its default value, as a loaded one does, so
    // that what a form description stores of it reads back the same.
    if (!IsStoringIndex() && !IsDataAware() && CheckedButtonIndex() < 0 && VarIsNull(GetEditValue()) &&
        !VarIsNull(properties->GetDefaultValue())) {
        LockChangeEvents(true);
        TcxEditScopeExit unlock([this] { LockChangeEvents(false); });
        // The default value is set without validation.
        InternalSetEditValue(properties->GetDefaultValue(), false);
    }
}

void TcxCustomRadioGroup::UpdateButtonsStyle()
{
    // Runs first so that the look, the disabled colour and the transparency set below have the
    // last word.
    TcxCustomButtonGroup::UpdateButtonsStyle();
    // This view data is built just to learn the button kind and is freed on return.
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    const TcxLookAndFeelKind kind = static_cast<TcxButtonGroupViewData*>(viewData.get())->ButtonKind();
    for (int i = 0; i < ButtonCount(); ++i) {
        TcxCustomRadioGroupButton* button = GetRadioButton(i);
        button->GetOwnLookAndFeel()->SetKind(kind);
        if (!button->GetEnabled())
            button->GetFont()->SetColor(GetStyleDisabled()->GetTextColor());
        button->SetTransparent(GetTransparent());
    }
}

void TcxCustomRadioGroup::ArrangeButtons()
{
    // The buttons are repainted below even when arranging them leaves their bounds unchanged.
    TcxCustomButtonGroup::ArrangeButtons();
    for (int i = 0; i < ButtonCount(); ++i)
        GetButton(i)->Invalidate();
}

void TcxCustomRadioGroup::SelectFirstChild()
{
    if (ButtonCount() > 0 && GetButton(0)->CanFocus())
        GetButton(0)->SetFocus();
}

// The focus goes to the chosen button. With nothing chosen, or a chosen button that cannot take
// it, the base class handles the request for the group itself.
void TcxCustomRadioGroup::SetFocus()
{
    const int checked = CheckedButtonIndex();
    if (checked >= 0 && GetButton(checked)->CanFocus())
        GetButton(checked)->SetFocus();
    else
        TcxCustomButtonGroup::SetFocus();
}

// Unlike SetFocus, this falls back on the first button when nothing is chosen. In a group that is
// not in place, that focus also checks the button through DoEnter. Without buttons it does
// nothing, since 0 < 0 fails.
void TcxCustomRadioGroup::FocusCheckedButton()
{
    const int checked = CheckedButtonIndex();
    const int target = checked >= 0 ? checked : 0;
    if (target < ButtonCount() && GetButton(target)->CanFocus())
        GetButton(target)->SetFocus();
}

void TcxCustomRadioGroup::Activate(TcxCustomEditData*& editData)
{
    TcxCustomButtonGroup::Activate(editData);
    // Comes after the base class has activated the editor, and moves the focus on from the frame
    // to a button.
    FocusCheckedButton();
}

void TcxCustomRadioGroup::SetDragMode(TDragMode value)
{
    // The base class stores the mode first; the buttons then get the same mode and the group's
    // drag kind, as UpdateButtons also gives them.
    TcxCustomButtonGroup::SetDragMode(value);
    for (int i = 0; i < ButtonCount(); ++i) {
        GetButton(i)->SetDragMode(value);
        GetButton(i)->SetDragKind(GetDragKind());
    }
}

void TcxCustomRadioGroup::ParentBackgroundChanged()
{
    TcxCustomButtonGroup::ParentBackgroundChanged();
    for (int i = 0; i < ButtonCount(); ++i)
        GetRadioButton(i)->SetParentBackground(GetParentBackground());
}

void TcxCustomRadioGroup::WndProc(TMessage& message)
{
    // WParam carries the button's index. It is checked on arrival, so a message naming a button
    // that does not exist is consumed without effect.
    if (message.Msg == kRadioGroupFocusButtonMessage) {
        const auto index = Integer(message.WParam);
        if (index >= 0 && index < ButtonCount() && GetButton(index)->CanFocus())
            GetButton(index)->SetFocus();
        return;
    }
    TcxCustomButtonGroup::WndProc(message);
}

void TcxCustomRadioGroup::GetTabOrderList(TWinControlList& list)
{
    // Tab reaches the chosen button, never the frame; a group with nothing chosen is passed by.
    std::erase(list, static_cast<TWinControl*>(this));
    LeaveHostOutOfTabOrder(list);
    // A focused group lists its buttons even with TabStop off, so that the focused button still
    // has a place in the order from which Tab can move on.
    if (!(GetTabStop() || IsGroupFocused()) || CheckedButtonIndex() < 0)
        return;
    for (int i = 0; i < ButtonCount(); ++i)
        if (GetButton(i)->GetEnabled())
            list.push_back(GetButton(i));
}

// The frame counts as focused only while none of its buttons has the focus.
bool TcxCustomRadioGroup::IsContainerFocused()
{
    return FocusedButtonIndex() < 0 && TcxCustomButtonGroup::IsContainerFocused();
}

void TcxCustomRadioGroup::Loaded()
{
    // Must come first: it ends the loading state, and while that lasts SetItemIndex would merely
    // store the index again instead of applying it.
    TcxCustomButtonGroup::Loaded();
    {
        // Change events and clicks are held back while the loaded value is put in place.
        LockChangeEvents(true);
        LockClick(true);
        TcxEditScopeExit unlock([this] {
            LockClick(false);
            LockChangeEvents(false);
        });
        // A group that is not bound starts from its default value. A stored index of -1 leads to
        // the same value, because GetEditValueOfIndex gives the default for it.
        if (!IsDataAware())
            InternalSetEditValue(GetActiveRadioProperties()->GetDefaultValue(), false);
        SetItemIndex(FStoredItemIndex);
    }
    // Runs after the locks are released and gives the buttons their captions, word wrap and drag
    // settings from the loaded items.
    UpdateButtons();
}

template <> void ClassDescription<TcxRadioGroup>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxRadioGroup::GetProperties, &TcxRadioGroup::SetProperties);
    PublishControlProperties(
        t,
        "Align Anchors BiDiMode Constraints Ctl3D DragCursor DragKind DragMode "
        "ParentBackground ParentBiDiMode ParentCtl3D ParentShowHint PopupMenu ShowHint TabStop "
        "Visible OnClick OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
        "OnStartDock OnStartDrag",
        {{"TabStop", true}});
    PublishEditControlProperties(t, "ParentColor ParentFont OnEditing");
}
IMPLEMENT_CLASS(TcxRadioGroup)

TcxRadioGroup::TcxRadioGroup(TComponent* owner)
    : TcxCustomRadioGroup(owner, RadioGroupKind(ClassOf<TcxRadioGroupProperties>()))
{
}

TcxRadioGroupProperties* TcxRadioGroup::GetProperties() const
{
    return static_cast<TcxRadioGroupProperties*>(TcxCustomEdit::GetProperties());
}

void TcxRadioGroup::SetProperties(TcxRadioGroupProperties* value)
{
    // The settings are copied into the group's own object; the group does not take over the one
    // passed in.
    GetProperties()->Assign(value);
}

// --- Filter helper -------------------------------------------------------------------------------

template <> void ClassDescription<TcxFilterRadioGroupHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterRadioGroupHelper)

void TcxFilterRadioGroupHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                     TcxCustomEditProperties* sourceProperties,
                                                     bool keepButtons) const
{
    // The filter edits a radio group through a combo box. If either side is of another class, what
    // the base class has set up is left as it is.
    TcxFilterComboBoxHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* combo = dynamic_cast<TcxCustomComboBoxProperties*>(properties);
    auto* radio = dynamic_cast<TcxCustomRadioGroupProperties*>(sourceProperties);
    if (combo == nullptr || radio == nullptr)
        return;
    combo->GetItems()->Clear();
    // The captions go in item by item, so a position in the list is also the item's index in the
    // group. GetFilterValue and SetFilterValue depend on that order.
    for (int i = 0; i < radio->GetItems()->Count(); ++i)
        combo->GetItems()->Add(radio->GetItem(i)->GetCaption());
    combo->SetDropDownListStyle(lsFixedList);
    combo->SetDefaultValuesProvider(nullptr);
    // Removes the event handlers from the combo's settings, so that those of the edited group are
    // not called from the filter.
    ClearPropertiesEvents(combo);
}

// Reads the chosen position from the combo's lookup data and turns it into a value and its text.
// An edit without lookup data counts as -1 and gives the default value and default caption.
// Settings of another class give null and an empty text.
void TcxFilterRadioGroupHelper::GetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                                               AnsiString& displayText, Variant& value) const
{
    auto* radio = dynamic_cast<TcxCustomRadioGroupProperties*>(properties);
    auto* textEdit = dynamic_cast<TcxCustomTextEdit*>(edit);
    const int index = textEdit != nullptr && textEdit->GetLookupData() != nullptr
                          ? textEdit->GetLookupData()->GetCurrentKeyIndex()
                          : -1;
    if (radio == nullptr) {
        value = Null();
        displayText.clear();
        return;
    }
    if (index < 0 || index >= radio->GetItems()->Count()) {
        value = radio->GetDefaultValue();
        displayText = radio->GetDefaultCaption();
        return;
    }
    value = radio->GetEditValueOfIndex(index);
    displayText = radio->GetItem(index)->GetCaption();
}

// The reverse of GetFilterValue: the key handed to the lookup data is the item's index, or -1 for
// a value that matches no item.
void TcxFilterRadioGroupHelper::SetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                                               const Variant& value) const
{
    auto* radio = dynamic_cast<TcxCustomRadioGroupProperties*>(properties);
    auto* textEdit = dynamic_cast<TcxCustomTextEdit*>(edit);
    if (radio == nullptr || textEdit == nullptr || textEdit->GetLookupData() == nullptr)
        return;
    textEdit->GetLookupData()->SetCurrentKey(radio->GetRadioGroupItemIndex(value));
}

TcxFilterOperators TcxFilterRadioGroupHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                          const TcxValueType*,
                                                                          bool extendedSet) const
{
    // The set is built from empty, without asking the base class: four operators, and two more for
    // the extended set.
    TcxFilterOperators operators;
    for (int bit : {1, 2, 9, 10})
        operators.Include(TcxFilterOperatorNumber(bit));
    if (extendedSet) {
        operators.Include(TcxFilterOperatorNumber(13));
        operators.Include(TcxFilterOperatorNumber(14));
    }
    return operators;
}

// Registers the published settings class as an editor kind and pairs it with its filter helper.
// FinalizeRadioGroupUnit undoes both steps in reverse order and has to name the same classes.
void InitializeRadioGroupUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxRadioGroupProperties>(), AnsiString(kRadioGroupKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxRadioGroupProperties>(), ClassOf<TcxFilterRadioGroupHelper>());
}

void FinalizeRadioGroupUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxRadioGroupProperties>(), ClassOf<TcxFilterRadioGroupHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxRadioGroupProperties>());
}
