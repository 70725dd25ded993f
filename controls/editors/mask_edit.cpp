// The masked editor control: its mode, the keys, characters, clipboard, mouse and selection it
// hands to that mode, the value shown and stored through the mask, and the kind's registration.
#include "controls/editors/mask_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/mask_edit_keys.h"
#include "controls/editors/variant_routines.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <utility>

namespace
{

constexpr std::string_view kMaskEditKindText = "MaskEdit|Represents a generic masked edit control.";

// The two editor classes here differ only in the properties class they pass in; the inner edit
// class and the view info creator are the same for both.
TcxCustomEditKind MaskEditKind(TClass propertiesClass)
{
    return {propertiesClass, ClassOf<TcxCustomInnerTextEdit>(), nullptr, nullptr, nullptr,
            &CreateContainerViewInfoOf<TcxCustomTextEditViewInfo>};
}

// Standard masks and regular expressions cannot serve each other.
bool CrossesMaskFamilies(TcxEditMaskKind from, TcxEditMaskKind to)
{
    // True when exactly one side is emkStandard: emkStandard to emkRegExpr gives true != false, so
    // the families are crossed, while emkRegExpr to emkRegExprEx gives false != false and the mask
    // text can stay.
    return (from == emkStandard) != (to == emkStandard);
}

}  // namespace

template <> void ClassDescription<TcxCustomMaskEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomMaskEdit)

template <> void ClassDescription<TcxMaskEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxMaskEdit)

TcxCustomMaskEdit::TcxCustomMaskEdit(TComponent* owner)
    : TcxCustomMaskEdit(owner, MaskEditKind(ClassOf<TcxCustomMaskEditProperties>()))
{
}

TcxCustomMaskEdit::TcxCustomMaskEdit(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomTextEdit(owner, kind)
{
    // The mode has to exist before the two calls below, which both read FMode. It starts as
    // emkStandard whatever the properties say; PropertiesChanged then replaces it if their kind
    // differs.
    FMode = GetMaskProperties()->CreateMode(emkStandard, this);
    FShiftSelecting = false;
    RefreshEmptyString();
    PropertiesChanged(GetProperties());
}

TcxCustomMaskEdit::~TcxCustomMaskEdit() = default;

// The cast is unchecked, so a kind passed to the constructor must name a properties class derived
// from TcxCustomMaskEditProperties.
TcxCustomMaskEditProperties* TcxCustomMaskEdit::GetMaskProperties() const
{
    return static_cast<TcxCustomMaskEditProperties*>(GetProperties());
}

TcxCustomMaskEditProperties* TcxCustomMaskEdit::GetActiveMaskProperties()
{
    return static_cast<TcxCustomMaskEditProperties*>(GetActiveProperties());
}

bool TcxCustomMaskEdit::IsMasked()
{
    // Without a mode the answer is false, which sends the callers down the plain text editor's
    // path. The mask is looked up in the properties and not in the mode, so the two can disagree
    // while ApplyToMode is still bringing them together.
    return FMode && GetActiveMaskProperties()->IsMasked();
}

// Keeps the properties' empty string in step with the mask: the mode's empty value with a mask, an
// empty text without one, so that nothing of a removed mask lingers. It has to run again after a
// change of kind or mask.
void TcxCustomMaskEdit::RefreshEmptyString()
{
    AnsiString empty;
    if (IsMasked())
        FMode->GetEmptyValue(empty);
    GetActiveMaskProperties()->SetEmptyString(empty);
}

// Rebuilds the cached text that GetEditingText returns, from what the inner edit holds now. The
// mode converts the string in place. Code that changes the inner text without reaching this method
// leaves the cache stale.
void TcxCustomMaskEdit::RefreshMaskedText()
{
    FMaskedText = InnerText();
    if (IsMasked())
        FMode->GetMaskedText(FMaskedText, true);
}

// --- Settings ----------------------------------------------------------------------------------

void TcxCustomMaskEdit::ReplaceMode(TcxEditMaskKind kind)
{
    // The new mode is told only its kind and its host, so the caller must hand it the mask
    // afterwards.
    FMode = GetActiveMaskProperties()->CreateMode(kind, this);
}

// Here mask is the text read before a change of kind, and clearedMask is the same text if that
// change blanked the property, otherwise empty. With kind and mask "M" assigned together across
// families, both arguments are "M": the mode takes it first, then the property gets it back.
void TcxCustomMaskEdit::ApplyMaskChange(const AnsiString& mask, const AnsiString& clearedMask)
{
    TcxCustomMaskEditProperties* properties = GetActiveMaskProperties();
    properties->SetMaxLength(0);
    // Read before SetEditMask overwrites it, since the branch below must know whether a mask has
    // just been removed.
    const bool hadMask = !IsEmptyMask(FMode->EditMask());
    FMode->SetEditMask(mask);
    // A kind and a mask assigned in one update both survive the kind's change.
    if (!clearedMask.empty())
        properties->SetEditMask(clearedMask);
    if (!IsEmptyMask(mask)) {
        // A removed standard mask may leave one character selected. Only that exact length is
        // handled, and the start is rewritten silently so that the mode is not told of a selection
        // change.
        FMode->ShowEditValue();
    } else if (hadMask && FMode->GetMaskKind() == emkStandard && InnerEditHasWindow() && SelLength() == 1) {
        SetSelStartSilently(SelStart());
    }
    RefreshEmptyString();
}

void TcxCustomMaskEdit::PropertiesChanged(TObject* sender)
{
    // Before the mode exists and while the editor is being destroyed there is nothing to bring in
    // step, so only the inherited handling runs.
    if (!FMode || IsEditDestroying()) {
        TcxCustomTextEdit::PropertiesChanged(sender);
        return;
    }
    TcxCustomMaskEditProperties* properties = GetActiveMaskProperties();
    const MaskChanges changes = ApplyToMode(*properties);
    TcxCustomTextEdit::PropertiesChanged(sender);
    // The selection goes back only after the inherited handler, so whatever that handler did to it
    // is undone: a saved start of 3 and length of 2 are written in that order.
    if (changes.RestoreSelection) {
        SetSelStartSilently(changes.SavedStart);
        SetSelLengthSilently(changes.SavedLength);
    }
    // Recorded last, because ApplyToMode detects a change of echo mode by comparing with this
    // field; an earlier update would hide the change and lose the selection.
    FAppliedEchoMode = properties->GetEchoMode();
    if (changes.Any)
        RefreshMaskedText();
}

// Brings the mode in step with the settings, their change notifications held back meanwhile.
TcxCustomMaskEdit::MaskChanges TcxCustomMaskEdit::ApplyToMode(TcxCustomMaskEditProperties& properties)
{
    const bool wasLocked = properties.IsChangeLocked();
    // The setters called below act on these same properties and could otherwise lead back into
    // PropertiesChanged halfway through. The former state is restored instead of false, so a lock
    // held by an outer caller stays in force.
    properties.SetChangeLocked(true);
    TcxEditScopeExit unlock([&properties, wasLocked] { properties.SetChangeLocked(wasLocked); });

    const AnsiString mask = properties.GetEditMask();
    // All three comparisons are made before anything is altered, since ReplaceMode discards the
    // mode they compare with. A change of locale format counts as a mask change even when the mask
    // text is the same, so the mode takes the text again.
    const bool maskChanged = FMode->EditMask() != mask || properties.IsLocaleFormatChanging();
    const bool kindChanged = FMode->GetMaskKind() != properties.GetMaskKind();
    const bool caseChanged = FMode->AppliedCharCase != properties.GetCharCase();

    AnsiString clearedMask;
    if (kindChanged) {
        // A mask of one family means nothing to the other, so the property is blanked. If only the
        // kind was changed, the old mode still holds the same mask, maskChanged is false and the
        // property stays blank; a mask assigned along with the kind is put back by
        // ApplyMaskChange.
        if (CrossesMaskFamilies(FMode->GetMaskKind(), properties.GetMaskKind())) {
            clearedMask = mask;
            properties.SetEditMask("");
        }
        ReplaceMode(properties.GetMaskKind());
        FMode->SetEditMask(properties.GetEditMask());
        if (!IsEmptyMask(properties.GetEditMask()))
            FMode->ShowEditValue();
        RefreshEmptyString();
    }
    if (maskChanged)
        ApplyMaskChange(mask, clearedMask);
    // Only the return to ecNormal needs work here: the inner edit drops its case setting and the
    // text is shown afresh from the edit value. For other cases just the applied case is recorded
    // below.
    if (caseChanged && properties.GetCharCase() == ecNormal) {
        if (IcxInnerTextEdit* inner = GetInnerTextEdit())
            inner->SetCharCase(ecNormal);
        FMode->ShowEditValue();
    }
    FMode->AppliedCharCase = properties.GetCharCase();
    // The window tests come first because SelStart and SelLength use the inner edit without
    // checking for it. Without a window both saved numbers are 0 and are not used.
    const bool restoreSelection = properties.GetEchoMode() != FAppliedEchoMode && HandleAllocated() && InnerEditHasWindow();
    const int savedStart = restoreSelection ? SelStart() : 0;
    const int savedLength = restoreSelection ? SelLength() : 0;
    // A mask set before the inner edit existed leaves its empty value pending. Only an empty text
    // takes it: a value written since (by code or by the user) must never be blanked by a later
    // settings change.
    const Variant editValue = GetEditValue();
    // The first test leaves a null value alone once the inner edit is available; before that, null
    // and empty are treated alike.
    if ((IsInnerEditUnavailable() || !VarIsNull(editValue)) && VarToStr(editValue).empty() && IsMasked())
        FMode->UpdateEditValue();
    return {kindChanged || maskChanged || caseChanged, restoreSelection, savedStart, savedLength};
}

void TcxCustomMaskEdit::Loaded()
{
    // The inherited call goes first: while the editor counts as loading, InternalSetDisplayValue
    // passes the text on without the mask. Afterwards the loaded text is put through the mask
    // once, with change events locked so that loading is not reported as an edit.
    TcxCustomTextEdit::Loaded();
    if (!IsMasked())
        return;
    LockChangeEvents(true);
    TcxEditScopeExit unlock([this] { LockChangeEvents(false); });
    SetTextAsDisplayValue();
}

void TcxCustomMaskEdit::SetTextAsDisplayValue()
{
    InternalSetDisplayValue(Variant(GetText()));
}

// --- Display and value ---------------------------------------------------------------------------

void TcxCustomMaskEdit::DataChange(TObject* sender)
{
    // The cache is renewed before the inherited handler, so that code it calls which asks for the
    // editing text gets the new one.
    RefreshMaskedText();
    TcxCustomTextEdit::DataChange(sender);
}

void TcxCustomMaskEdit::InternalSetDisplayValue(const Variant& value)
{
    if (!IsMasked() || IsLoading()) {
        TcxCustomTextEdit::InternalSetDisplayValue(value);
        return;
    }
    AnsiString text = VarToStr(value);
    // A focused editor, a regular expression mode or the setting to show blanks and literals takes
    // the formatted text; an unfocused standard mask without that setting takes the masked text.
    if (InternalFocused() || IsRegExprMode() || GetActiveMaskProperties()->GetAlwaysShowBlanksAndLiterals())
        FMode->GetFormattedText(text, true);
    else
        FMode->GetMaskedText(text, true);
    TcxCustomTextEdit::InternalSetDisplayValue(Variant(text));
    // The mode receives the text read back from the editor and not the local string, so it follows
    // what the inherited method really stored.
    if (IsMaskActive())
        FMode->SetText(GetText());
}

void TcxCustomMaskEdit::SynchronizeDisplayValue()
{
    TcxCustomTextEdit::SynchronizeDisplayValue();
    if (IsMasked() && IsMaskActive())
        FMode->SetText(GetText());
}

void TcxCustomMaskEdit::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused)
{
    if (!IsMasked()) {
        TcxCustomTextEdit::PrepareEditValue(displayValue, editValue, focused);
        return;
    }
    TcxCustomMaskEditProperties* properties = GetActiveMaskProperties();
    // The regular expression test must stay in front: it keeps the cast to the standard mode from
    // being reached with a mode of the other family. An unfocused standard mask gets here with
    // true only if blanks and literals are shown and the mask does not save its literals.
    const bool keepsLiterals = IsRegExprMode() || focused ||
                               (properties->GetAlwaysShowBlanksAndLiterals() &&
                                !static_cast<TcxMaskEditStandardMode&>(*FMode).Mask().GetSaveLiteralCharacters());
    if (!keepsLiterals) {
        TcxCustomTextEdit::PrepareEditValue(displayValue, editValue, focused);
        return;
    }
    // The value is built by the mode from the displayed text, whereas the branches above leave the
    // conversion to the text editor.
    AnsiString text = VarToStr(displayValue);
    FMode->GetMaskedText(text, true);
    editValue = Variant(text);
}

void TcxCustomMaskEdit::GetEditingText(AnsiString& text)
{
    if (IsMasked())
        text = FMaskedText;
    else
        TcxCustomTextEdit::GetEditingText(text);
}

bool TcxCustomMaskEdit::SetEditingText(const AnsiString& text)
{
    if (!IsMasked())
        return TcxCustomTextEdit::SetEditingText(text);
    // The value is set first and the cache rebuilt from the result, so GetEditingText called right
    // afterwards agrees with it.
    TcxCustomTextEdit::InternalSetEditValueChecked(Variant(text));
    RefreshMaskedText();
    return true;
}

// The text the mode writes while it serves a key, a character or the clipboard in the focused
// editor is the user's own edit: it marks the editor modified, and leaving takes it.
template <typename Action> void TcxCustomMaskEdit::AsUserEdit(Action action)
{
    // A mark already set by an outer call survives even without focus, and the scope exit puts the
    // former state back if the action throws.
    const bool wasUserEdit = IsUserEdit();
    SetUserEdit(wasUserEdit || InternalFocused());
    TcxEditScopeExit restore([this, wasUserEdit] { SetUserEdit(wasUserEdit); });
    action();
}

// --- Keys ----------------------------------------------------------------------------------------

void TcxCustomMaskEdit::DoEditKeyDown(Word& key, TShiftState shift)
{
    if (!IsMasked() || IsClearOrClickKey(key, shift) || key == VK_TAB) {
        TcxCustomTextEdit::DoEditKeyDown(key, shift);
        return;
    }
    // A refused key still gets its after-key event before it is zeroed, and the mode does not see
    // it.
    if (!AllowKeyDown(key, shift)) {
        DoAfterKeyDown(key, shift);
        key = 0;
        return;
    }
    MaskKeyOutcome outcome;
    AsUserEdit([&] { outcome = RouteMaskKeyDown(*FMode, *this, key, shift, HasPopupWindow()); });
    if (outcome.FireAfterKeyDown) {
        // The event works on a copy, so a handler that changes the key cannot alter what is passed
        // on below.
        Word reported = key;
        DoAfterKeyDown(reported, shift);
    }
    if (!outcome.PassOn) {
        key = 0;
        return;
    }
    TcxCustomTextEdit::DoEditKeyDown(key, shift);
}

void TcxCustomMaskEdit::DoEditKeyPress(char& key)
{
    if (!IsMasked()) {
        TcxCustomTextEdit::DoEditKeyPress(key);
        return;
    }
    // Tab and Escape skip the key press handling, so they cannot be refused here, but they still
    // go to the mode.
    if (key != '\t' && key != '\x1B' && !HandleEditKeyPress(key)) {
        key = 0;
        return;
    }
    MaskCharOutcome outcome = MaskCharOutcome::Drop;
    AsUserEdit([&] { outcome = RouteMaskKeyPress(*FMode, key); });
    // Zeroing the key stops it. PassToInnerEdit leaves it untouched for the inner edit and
    // bypasses the text editor's handling, which PassToTextEditor asks for.
    switch (outcome) {
    case MaskCharOutcome::Drop: key = 0; break;
    case MaskCharOutcome::PassToTextEditor: TcxCustomTextEdit::DoEditKeyPress(key); break;
    case MaskCharOutcome::PassToInnerEdit: break;
    }
}

void TcxCustomMaskEdit::KeyDown(Word& key, TShiftState shift)
{
    // FInternalKey is set while SendToInnerEdit runs; a key the mode makes for itself is thus not
    // reported as one the user pressed. KeyPress and KeyUp follow the same rule.
    if (!FInternalKey)
        TcxCustomTextEdit::KeyDown(key, shift);
}

void TcxCustomMaskEdit::KeyPress(char& key)
{
    if (!FInternalKey)
        TcxCustomTextEdit::KeyPress(key);
}

void TcxCustomMaskEdit::KeyUp(Word& key, TShiftState shift)
{
    if (!FInternalKey)
        TcxCustomTextEdit::KeyUp(key, shift);
}

// --- Clipboard -----------------------------------------------------------------------------------

void TcxCustomMaskEdit::SetSelText(const AnsiString& text)
{
    if (!IsMasked()) {
        TcxCustomTextEdit::SetSelText(text);
        return;
    }
    AsUserEdit([&] {
        // The mode learns the length of the new text, 5 for a five-character paste, before the
        // insertion starts. BeforePaste and AfterPaste must enclose the inherited call, as the
        // mode prepares for the text and then settles the result.
        FMode->SetPastedLength(int(text.size()));
        FMode->BeforePaste();
        TcxCustomTextEdit::SetSelText(text);
        FMode->AfterPaste();
    });
}

void TcxCustomMaskEdit::CutToClipboard()
{
    if (!IsMasked()) {
        TcxCustomTextEdit::CutToClipboard();
        return;
    }
    // A focused editor must be allowed to edit first; a refusal leaves both the clipboard and the
    // text as they were.
    if (InternalFocused() && !DoEditing())
        return;
    // Copying has to precede the deletion, which takes the selected text away. The mode then
    // decides whether the inner edit still needs a backspace character to finish the job.
    CopyToClipboard();
    AsUserEdit([&] {
        if (FMode->PressDelete())
            SendChar('\b');
    });
}

// --- Mouse and selection -------------------------------------------------------------------------

void TcxCustomMaskEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (IsMasked() && button == mbLeft)
        FMode->UpdateSelection();
    TcxCustomTextEdit::MouseDown(button, shift, x, y);
}

void TcxCustomMaskEdit::MouseMove(TShiftState shift, Integer x, Integer y)
{
    if (IsMasked() && shift.Contains(ssLeft)) {
        // The flag is raised just for the mode's update during a drag with the left button, and
        // its former value is back before the inherited handler runs.
        const bool was = std::exchange(FShiftSelecting, true);
        FMode->UpdateSelection();
        FShiftSelecting = was;
    }
    TcxCustomTextEdit::MouseMove(shift, x, y);
}

void TcxCustomMaskEdit::DblClick()
{
    if (IsMasked())
        FMode->PrepareSelectAll();
    TcxCustomTextEdit::DblClick();
}

void TcxCustomMaskEdit::DoEnter()
{
    // The mode is prepared before the inherited method handles the entry; without auto-select it
    // is left alone.
    if (IsMasked() && GetActiveMaskProperties()->GetAutoSelect())
        FMode->PrepareSelectAll();
    TcxCustomTextEdit::DoEnter();
}

void TcxCustomMaskEdit::InnerEditSelChanged(TObject* sender)
{
    TcxCustomTextEdit::InnerEditSelChanged(sender);
    // Selection changes made through the silent setters stop here. Otherwise a mode adjusting the
    // selection would be called again for its own change.
    if (!FSilentSelection && IsMasked())
        FMode->UpdateSelection();
}

// Must choose its path by the same test as UnlockInnerEditRepainting, so that a lock is released
// the way it was taken. WM_SETREDRAW keeps no count: one message with 1 ends any number of locks.
void TcxCustomMaskEdit::LockInnerEditRepainting()
{
    if (!InnerEditHasWindow() || !IsMasked()) {
        TcxCustomTextEdit::LockInnerEditRepainting();
        return;
    }
    SendMessage(GetInnerEdit()->InnerControlObject()->GetHandle(), WM_SETREDRAW, 0, 0);
}

void TcxCustomMaskEdit::UnlockInnerEditRepainting()
{
    if (!InnerEditHasWindow() || !IsMasked()) {
        TcxCustomTextEdit::UnlockInnerEditRepainting();
        return;
    }
    TWinControl* inner = GetInnerEdit()->InnerControlObject();
    SendMessage(inner->GetHandle(), WM_SETREDRAW, 1, 0);
    // Changes made while redrawing was off have not been painted, so the whole inner edit is
    // marked for repainting.
    inner->Invalidate();
}

// --- MaskEditHost --------------------------------------------------------------------------------

MaskModeSettings TcxCustomMaskEdit::MaskSettings() const
{
    return GetMaskProperties()->GetModeSettings();
}

bool TcxCustomMaskEdit::InnerEditHasWindow() const
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    // HandleAllocated only asks whether a window exists; reading the handle instead would create
    // one.
    return inner != nullptr && inner->InnerControlObject()->HandleAllocated();
}

AnsiString TcxCustomMaskEdit::InnerText() const
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    return inner != nullptr ? inner->GetText() : AnsiString();
}

// Needs an existing inner edit, as do the other selection methods, whereas InnerText answers with
// an empty text without one. Callers in this unit test InnerEditHasWindow beforehand.
int TcxCustomMaskEdit::SelStart() const
{
    return GetInnerTextEdit()->GetSelStart();
}

int TcxCustomMaskEdit::SelLength() const
{
    return GetInnerTextEdit()->GetSelLength();
}

void TcxCustomMaskEdit::SetSelStart(int value)
{
    GetInnerTextEdit()->SetSelStart(value);
}

void TcxCustomMaskEdit::SetSelLength(int value)
{
    GetInnerTextEdit()->SetSelLength(value);
}

template <typename Action> void TcxCustomMaskEdit::Silently(Action action)
{
    // The old value is kept and restored instead of false, so a silent change nested in another
    // does not end the outer one's silence early.
    const bool was = std::exchange(FSilentSelection, true);
    TcxEditScopeExit restore([this, was] { FSilentSelection = was; });
    action(*GetInnerTextEdit());
}

void TcxCustomMaskEdit::SetSelStartSilently(int value)
{
    Silently([value](IcxInnerTextEdit& inner) { inner.SetSelStart(value); });
}

void TcxCustomMaskEdit::SetSelLengthSilently(int value)
{
    Silently([value](IcxInnerTextEdit& inner) { inner.SetSelLength(value); });
}

void TcxCustomMaskEdit::SendToInnerEdit(UINT message, WPARAM wParam)
{
    if (!InnerEditHasWindow())
        return;
    const bool was = std::exchange(FInternalKey, true);
    TcxEditScopeExit restore([this, was] { FInternalKey = was; });
    // SendMessage returns only after the inner edit has handled the message, so the flag covers
    // all of that handling. A posted message would arrive after the flag had been restored and
    // count as a user's key.
    SendMessage(GetInnerEdit()->InnerControlObject()->GetHandle(), message, wParam, 0);
}

void TcxCustomMaskEdit::SendKeyDown(WORD key)
{
    SendToInnerEdit(WM_KEYDOWN, key);
}

void TcxCustomMaskEdit::SendChar(char c)
{
    // The cast keeps characters above 127 positive: where char is signed, the byte 0xE9 is -23 and
    // would widen to a huge WPARAM, while Byte gives 233.
    SendToInnerEdit(WM_CHAR, Byte(c));
}

void TcxCustomMaskEdit::SetInnerEditDisplayValue(const AnsiString& text)
{
    TcxCustomTextEdit::SetInnerEditDisplayValue(Variant(text));
}

void TcxCustomMaskEdit::InternalSetEditValueChecked(const AnsiString& value)
{
    TcxCustomTextEdit::InternalSetEditValueChecked(Variant(value));
}

bool TcxCustomMaskEdit::CanTypeCharAt(char&, int)
{
    return true;
}

bool TcxCustomMaskEdit::IsModifiedAfterEnter() const
{
    return const_cast<TcxCustomMaskEdit*>(this)->GetModifiedAfterEnter();
}

// Works out the text from the stored edit value, not from what the inner edit shows, so the two
// can differ while the user is typing. The focus state is passed along because the display form
// may depend on it.
AnsiString TcxCustomMaskEdit::EditValueDisplayText() const
{
    auto* self = const_cast<TcxCustomMaskEdit*>(this);
    Variant displayValue;
    self->PrepareDisplayValue(self->GetEditValue(), displayValue, self->InternalFocused());
    return VarToStr(displayValue);
}

// --- The published editor ------------------------------------------------------------------------

TcxMaskEdit::TcxMaskEdit(TComponent* owner) : TcxCustomMaskEdit(owner, MaskEditKind(ClassOf<TcxMaskEditProperties>()))
{
}

TcxMaskEditProperties* TcxMaskEdit::GetProperties() const
{
    // The cast holds because the constructor names TcxMaskEditProperties as the kind's properties
    // class.
    return static_cast<TcxMaskEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxMaskEditProperties* TcxMaskEdit::GetActiveProperties()
{
    return static_cast<TcxMaskEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxMaskEdit::SetProperties(TcxMaskEditProperties* value)
{
    // Copies the settings into the editor's own properties object; the pointer passed in is not
    // kept.
    GetProperties()->Assign(value);
}

// --- Filter editors and registration -------------------------------------------------------------

template <> void ClassDescription<TcxFilterMaskEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterMaskEditHelper)

TClass TcxFilterMaskEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxMaskEdit>();
}

void TcxFilterMaskEditHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                   TcxCustomEditProperties* sourceProperties,
                                                   bool keepButtons) const
{
    // The inherited method goes first, so that the kind and mask examined below are those it has
    // set up. Properties of another class keep just what it did.
    TcxFilterTextEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* maskProperties = dynamic_cast<TcxCustomMaskEditProperties*>(properties);
    if (maskProperties == nullptr)
        return;
    // A filter value may be typed in part, which the plain expression would refuse.
    if (maskProperties->GetMaskKind() == emkRegExpr)
        maskProperties->SetMaskKind(emkRegExprEx);
    // Auto-select ends up off with a mask and on without one, whatever the source properties had.
    maskProperties->SetAutoSelect(!maskProperties->IsMasked());
}

TcxFilterOperators TcxFilterMaskEditHelper::GetSupportedFilterOperators(TcxCustomEditProperties* properties,
                                                                        const TcxValueType* valueType,
                                                                        bool extendedSet) const
{
    TcxFilterOperators operators =
        TcxFilterTextEditHelper::GetSupportedFilterOperators(properties, valueType, extendedSet);
    // A pattern cannot be typed into a masked text.
    auto* maskProperties = dynamic_cast<TcxCustomMaskEditProperties*>(properties);
    if (maskProperties != nullptr && maskProperties->IsMasked())
        operators -= TcxFilterOperators{TcxFilterOperatorNumber(7), TcxFilterOperatorNumber(8)};
    return operators;
}

void InitializeMaskEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxMaskEditProperties>(), AnsiString(kMaskEditKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxMaskEditProperties>(), ClassOf<TcxFilterMaskEditHelper>());
}

// Undoes the registration in reverse order, with the same classes as InitializeMaskEditUnit; a
// pair added there needs its removal here.
void FinalizeMaskEditUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxMaskEditProperties>(), ClassOf<TcxFilterMaskEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxMaskEditProperties>());
}
