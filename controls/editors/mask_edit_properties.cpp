/*
 * Stores the mask settings, publishes them, creates the mask mode for each kind, and formats and
 * validates values without needing an editor. GetEditMask settles which mask applies, and
 * GetDisplayMode keeps an editorless mode for it that PrepareDisplayValue and ValidateDisplayValue
 * share. That mode holds a copy of the settings, so a setter that alters one has to reach
 * Changed(), which discards it. While no mask is in force, the overrides fall back to the plain
 * text editor's behaviour.
 */
#include "controls/editors/mask_edit_properties.h"

#include "controls/editors/edit_default_values.h"
#include "controls/editors/mask_edit_regex_ex_mode.h"
#include "platform/rtl/variant.h"

namespace {

constexpr std::string_view SMaskEditInvalidEditValue = "The edit value is invalid";

} // namespace

// The names stand in the order of the TcxEditMaskKind values; keep the two in step.
const TEnumInfo EditMaskKindInfo{{"emkStandard", "emkRegExpr", "emkRegExprEx"}};

// Publishes nothing, so a descendant chooses its own properties, as TcxMaskEditProperties does
// below.
template <> void ClassDescription<TcxCustomMaskEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomMaskEditProperties)

template <> void ClassDescription<TcxMaskEditProperties>::Describe(TClassTables& t)
{
    using P = TcxMaskEditProperties;
    t.Property("AlwaysShowBlanksAndLiterals", &P::GetAlwaysShowBlanksAndLiterals,
               &P::SetAlwaysShowBlanksAndLiterals)
        .Default(false);
    t.Property("CaseInsensitive", &P::GetCaseInsensitive, &P::SetCaseInsensitive).Default(true);
    t.Property("EditMask", &P::GetEditMask, &P::SetEditMask);
    t.Property("IgnoreMaskBlank", &P::GetIgnoreMaskBlank, &P::SetIgnoreMaskBlank).Default(false);
    t.Property("MaskKind", &P::GetMaskKind, &P::SetMaskKind, EditMaskKindInfo).Default(emkStandard);
    t.Property("ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
}
IMPLEMENT_CLASS(TcxMaskEditProperties)

TcxCustomMaskEditProperties::TcxCustomMaskEditProperties(TPersistent* owner) : TcxCustomTextEditProperties(owner)
{
    // Must agree with the default of true declared for ValidateOnEnter above.
    SetValidateOnEnter(true);
}

TcxCustomMaskEditProperties::~TcxCustomMaskEditProperties() = default;

template <typename T> void TcxCustomMaskEditProperties::SetAndNotify(T& field, const T& value)
{
    // Setting an equal value sends no notification and so keeps the display mode.
    if (field == value)
        return;
    field = value;
    Changed();
}

void TcxCustomMaskEditProperties::Assign(TPersistent* source)
{
    auto* maskSource = dynamic_cast<TcxCustomMaskEditProperties*>(source);
    if (!maskSource) {
        TcxCustomTextEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        TcxCustomTextEditProperties::Assign(source);
        // The kind goes before the mask, because SetEditMask compiles the mask under the current
        // kind and a regular expression could fail as a standard mask.
        SetMaskKind(maskSource->FMaskKind);
        // Takes the source's effective mask, which may come from its default values provider, and
        // makes it this object's own.
        SetEditMask(maskSource->GetEditMask());
        SetCaseInsensitive(maskSource->FCaseInsensitive);
        SetIgnoreMaskBlank(maskSource->FIgnoreMaskBlank);
        SetAlwaysShowBlanksAndLiterals(maskSource->FAlwaysShowBlanksAndLiterals);
    } catch (...) {
        // Balances BeginUpdate before the exception travels on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TcxCustomMaskEditProperties::Changed()
{
    // Dropped before the base notifies, so that whoever reacts by asking for the display mode gets
    // one with the new settings.
    FDisplayMode.reset();
    TcxCustomTextEditProperties::Changed();
}

void TcxCustomMaskEditProperties::SetMaskKind(TcxEditMaskKind value)
{
    SetAndNotify(FMaskKind, value);
}

void TcxCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool value)
{
    SetAndNotify(FAlwaysShowBlanksAndLiterals, value);
}

void TcxCustomMaskEditProperties::SetIgnoreMaskBlank(bool value)
{
    SetAndNotify(FIgnoreMaskBlank, value);
}

// Upper or lower casing folds the case anyway.
void TcxCustomMaskEditProperties::SetCaseInsensitive(bool value)
{
    // Passing false while the character case is upper or lower still stores true. Changed() runs
    // even if the value stays the same.
    FCaseInsensitive = GetCharCase() != ecNormal || value;
    Changed();
}

void TcxCustomMaskEditProperties::SetCharCase(TEditCharCase value)
{
    // Set ahead of the base call, so it already holds when that call reports the change. Going
    // back to ecNormal does not restore an earlier false.
    if (value != ecNormal)
        FCaseInsensitive = true;
    TcxCustomTextEditProperties::SetCharCase(value);
}

AnsiString TcxCustomMaskEditProperties::GetEditMask() const
{
    // The provider's mask stands in only for the standard kind with a blank mask of its own; a
    // mask set here wins.
    if (FMaskKind == emkStandard && IsEmptyMask(FEditMask) && GetDefaultValuesProvider() != nullptr)
        return GetDefaultValuesProvider()->ProvidedEditMask();
    return FEditMask;
}

void TcxCustomMaskEditProperties::SetEditMask(const AnsiString& value)
{
    // Compared with the effective mask: setting the text the provider already supplies stores it
    // as this object's own, without a notification since the mask in force stays the same.
    if (value == GetEditMask()) {
        FEditMask = value;
        return;
    }
    // Compiling on a throwaway mode before the assignment means that a rejected mask leaves the
    // old one in place.
    CreateMode(FMaskKind, nullptr)->SetEditMask(value); // raises for a mask that does not compile
    FEditMask = value;
    Changed();
}

// A masked editor keeps its length to the mask.
void TcxCustomMaskEditProperties::MaxLengthChanged()
{
    if (!IsMasked()) {
        TcxCustomTextEditProperties::MaxLengthChanged();
        return;
    }
    // Ends the recursion when SetMaxLength(0) leads back here.
    if (FResettingMaxLength)
        return;
    FResettingMaxLength = true;
    BeginUpdate();
    SetMaxLength(0);
    EndUpdate();
    FResettingMaxLength = false;
}

TcxEditDisplayFormatOptions TcxCustomMaskEditProperties::GetDisplayFormatOptions() const
{
    return IsMasked() ? TcxEditDisplayFormatOptions{} : TcxCustomTextEditProperties::GetDisplayFormatOptions();
}

bool TcxCustomMaskEditProperties::IsEditValueValid(const Variant& editValue, bool isInplace)
{
    // With a mask the edit value passes here; the mask is checked on the display text in
    // ValidateDisplayValue.
    return IsMasked() || TcxCustomTextEditProperties::IsEditValueValid(editValue, isInplace);
}

TClass TcxCustomMaskEditProperties::GetLookupDataClass()
{
    return IsMasked() ? nullptr : TcxCustomTextEditProperties::GetLookupDataClass();
}

MaskModeSettings TcxCustomMaskEditProperties::GetModeSettings() const
{
    // Filled by position, so the order must follow MaskModeSettings; swapped bools would still
    // compile.
    return {FCaseInsensitive, FIgnoreMaskBlank, GetBeepOnError(), GetCharCase()};
}

std::unique_ptr<TcxMaskEditCustomMode> TcxCustomMaskEditProperties::CreateMode(TcxEditMaskKind kind,
                                                                                MaskEditHost* edit) const
{
    // A mode without an editor works from this copy, while one with an editor asks its host each
    // time.
    const MaskModeSettings settings = GetModeSettings();
    switch (kind) {
    case emkRegExpr: return std::make_unique<TcxMaskEditRegExprMode>(edit, settings);
    case emkRegExprEx: return std::make_unique<TcxMaskEditRegExprExMode>(edit, settings);
    default: return std::make_unique<TcxMaskEditStandardMode>(edit, settings);
    }
}

// Made again when the kind or the mask no longer match it.
TcxMaskEditCustomMode& TcxCustomMaskEditProperties::GetDisplayMode()
{
    const AnsiString mask = GetEditMask();
    // The mask is compared as well because a provider's mask can differ from one call to the next
    // without Changed() running here.
    if (!FDisplayMode || FDisplayMode->GetMaskKind() != FMaskKind || FDisplayMode->EditMask() != mask) {
        FDisplayMode = CreateMode(FMaskKind, nullptr);
        FDisplayMode->SetEditMask(mask);
    }
    return *FDisplayMode;
}

void TcxCustomMaskEditProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused)
{
    // Out of focus, a display format supplied with the data takes precedence over the mask.
    const bool dataFormatsIt = !isFocused && GetDefaultValuesProvider() != nullptr &&
                               !GetDefaultValuesProvider()->ProvidedDisplayFormat().empty();
    if (!IsMasked() || dataFormatsIt) {
        TcxCustomTextEditProperties::PrepareDisplayValue(editValue, displayValue, isFocused);
        return;
    }
    AnsiString text = VarToStr(editValue);
    TcxMaskEditCustomMode& mode = GetDisplayMode();
    // Only a standard mask that is out of focus, with AlwaysShowBlanksAndLiterals off, shows the
    // masked text; the other cases show the full mask layout.
    if (isFocused || FMaskKind != emkStandard || FAlwaysShowBlanksAndLiterals)
        mode.GetFormattedText(text, false);
    else
        mode.GetMaskedText(text, false);
    displayValue = Variant(text);
}

void TcxCustomMaskEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                       TcxCustomEdit* edit)
{
    // Validity depends on the mask and these settings only, so the display mode answers for the
    // editor's own mode.
    const bool maskRejects = !error && IsMasked() && !GetDisplayMode().IsValid(VarToStr(displayValue));
    // An error passed in skips the mask check and keeps its own text. The message is set before
    // the base call, which receives it by reference.
    if (maskRejects)
        errorText = TCaption(SMaskEditInvalidEditValue);
    TcxCustomTextEditProperties::ValidateDisplayValue(displayValue, errorText, error, edit);
    // The base check starts from "no error" for the validate handlers; the mask's verdict stands.
    error = error || maskRejects;
}
