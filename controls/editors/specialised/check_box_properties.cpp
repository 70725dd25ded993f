// The check box's settings: its three values and their display texts, the check's place and looks.
#include "controls/editors/specialised/check_box_properties.h"

#include "controls/editors/edit_published.h"
#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/check_box_view.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/component.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/custom_panel.h"

// Turns a check box's edit value into one of three states, and a state back into its edit value or
// display text. GetState is the hub: display text, comparison and the prepared display value all
// go through it. Setters tell listeners of a change through Changed, and most do so only when the
// value really differs. The checked, grayed and unchecked values must stay distinct, so their
// setters share one test that is relaxed only while the owner is loading. Assign copies a whole
// set of properties inside one update bracket.
const TEnumInfo CheckBoxEditStateInfo{{"cbsUnchecked", "cbsChecked", "cbsGrayed"}};
const TEnumInfo CheckBoxNullStyleInfo{{"nssUnchecked", "nssInactive", "nssGrayedChecked"}};

template <> void ClassDescription<TcxCustomCheckBoxProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomCheckBoxProperties)

template <> void ClassDescription<TcxCheckBoxProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomCheckBoxProperties;
    // The alignment has no field in this class: reading, writing and the stored test all go to the
    // horizontal part of the inherited alignment object.
    t.Property("Alignment", &P::GetCheckAlignment, &P::SetCheckAlignment, AlignmentInfo)
        .Stored(&P::IsCheckAlignmentStored);
    t.Property("AllowGrayed", &P::GetAllowGrayed, &P::SetAllowGrayed).Default(false);
    t.Property("DisplayChecked", &P::GetDisplayChecked, &P::SetDisplayChecked).Stored(&P::IsDisplayCheckedStored);
    t.Property("DisplayGrayed", &P::GetDisplayGrayed, &P::SetDisplayGrayed).Stored(&P::IsDisplayGrayedStored);
    t.Property("DisplayUnchecked", &P::GetDisplayUnchecked, &P::SetDisplayUnchecked)
        .Stored(&P::IsDisplayUncheckedStored);
    t.Property("FullFocusRect", &P::GetFullFocusRect, &P::SetFullFocusRect).Default(false);
    t.Property("Glyph", &P::GetGlyph, &P::SetGlyph).Stored(&P::IsGlyphStored);
    t.Property("GlyphCount", &P::GetGlyphCount, &P::SetGlyphCount).Default(6);
    t.Property("ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
    t.Property("MultiLine", &P::GetMultiLine, &P::SetMultiLine).Default(false);
    t.Property("NullStyle", &P::GetNullStyle, &P::SetNullStyle, CheckBoxNullStyleInfo).Default(nssGrayedChecked);
    t.Property("UseAlignmentWhenInplace", &P::GetUseAlignmentWhenInplace, &P::SetUseAlignmentWhenInplace)
        .Default(false);
    // Each of the three values is written only when it differs from what the constructor sets:
    // true, Null and false.
    t.Property("ValueChecked", &P::GetValueChecked, &P::SetValueChecked).Stored(&P::IsValueCheckedStored);
    t.Property("ValueGrayed", &P::GetValueGrayed, &P::SetValueGrayed).Stored(&P::IsValueGrayedStored);
    t.Property("ValueUnchecked", &P::GetValueUnchecked, &P::SetValueUnchecked).Stored(&P::IsValueUncheckedStored);
    // Older descriptions carry the caption here; it is read, and the box writes its own.
    t.Property("Caption", &P::GetCaption, &P::SetCaption).Stored(false);
    PublishEditProperties(t, "AssignedValues ClearKey OnChange OnEditValueChanged");
}
IMPLEMENT_CLASS(TcxCheckBoxProperties)

TcxCustomCheckBoxProperties::TcxCustomCheckBoxProperties(TPersistent* owner)
    : TcxCustomEditProperties(owner), FValueChecked(true), FValueGrayed(Null()), FValueUnchecked(false)
{
}

// The glyph's handler points at this object, so it is detached before the members are destroyed; a
// notice sent while the bitmap goes down would otherwise reach a half-destroyed owner.
TcxCustomCheckBoxProperties::~TcxCustomCheckBoxProperties()
{
    if (FGlyph != nullptr)
        FGlyph->OnChange = nullptr;
}

template <typename T> void TcxCustomCheckBoxProperties::SetAndNotify(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

// An owner that is null or not a component counts as not loading, so the values are then checked
// at once.
bool TcxCustomCheckBoxProperties::IsLoading() const
{
    auto* component = dynamic_cast<TComponent*>(const_cast<TcxCustomCheckBoxProperties*>(this)->GetOwner());
    return component != nullptr && component->ComponentState().Contains(csLoading);
}

namespace {

// The type is compared first, so Integer 1 and Boolean true are different values here, and
// VarEqualsSameType is only reached with matching types.
bool SameValue(const Variant& a, const Variant& b)
{
    return VarType(a) == VarType(b) && VarEqualsSameType(a, b);
}

// Grayed alone may be Null. The set true, Null, false passes; 1, Null, 1 fails because checked and
// unchecked coincide.
bool AreValuesConsistent(const Variant& checked, const Variant& grayed, const Variant& unchecked)
{
    return !VarIsNull(checked) && !VarIsNull(unchecked) && !SameValue(checked, grayed) &&
           !SameValue(checked, unchecked) && !SameValue(grayed, unchecked);
}

} // namespace

// Tells whether value may replace own, which must be one of the three fields themselves because it
// is recognised by its address.
bool TcxCustomCheckBoxProperties::IsValueAcceptable(const Variant& value, const Variant& own, bool nullAllowed) const
{
    // While loading, values arrive one by one and may clash for a moment. A form that stores
    // checked as false and unchecked as true would otherwise lose the first, since unchecked is
    // still false when it is read.
    if (IsLoading())
        return true;
    if (!nullAllowed && VarIsNull(value))
        return false;
    for (const Variant* used : {&FValueChecked, &FValueGrayed, &FValueUnchecked})
        if (used != &own && SameValue(*used, value))
            return false;
    // Setting the value already held is turned down too, which spares listeners an empty
    // notification.
    return !SameValue(own, value);
}

// A refused value is dropped silently: the field keeps its old content and nothing is raised.
// Swapping true and false outside loading therefore needs a spare value in between, as each direct
// step clashes with the other field.
void TcxCustomCheckBoxProperties::SetValue(Variant& field, const Variant& value, bool nullAllowed)
{
    if (!IsValueAcceptable(value, field, nullAllowed))
        return;
    field = value;
    Changed();
}

void TcxCustomCheckBoxProperties::SetValueChecked(const Variant& value) { SetValue(FValueChecked, value, false); }
void TcxCustomCheckBoxProperties::SetValueGrayed(const Variant& value) { SetValue(FValueGrayed, value, true); }
void TcxCustomCheckBoxProperties::SetValueUnchecked(const Variant& value) { SetValue(FValueUnchecked, value, false); }

bool TcxCustomCheckBoxProperties::IsValueCheckedStored() const { return !SameValue(FValueChecked, Variant(true)); }
bool TcxCustomCheckBoxProperties::IsValueGrayedStored() const { return !VarIsNull(FValueGrayed); }
bool TcxCustomCheckBoxProperties::IsValueUncheckedStored() const { return !SameValue(FValueUnchecked, Variant(false)); }

void TcxCustomCheckBoxProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomCheckBoxProperties*>(source);
    if (other == nullptr) {
        TcxCustomEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        // The inherited settings are copied inside the bracket as well, so their changes belong to
        // the same update.
        TcxCustomEditProperties::Assign(source);
        SetCheckAlignment(other->GetCheckAlignment());
        SetAllowGrayed(other->FAllowGrayed);
        SetDisplayChecked(other->FDisplayChecked);
        SetDisplayGrayed(other->FDisplayGrayed);
        SetDisplayUnchecked(other->FDisplayUnchecked);
        SetFullFocusRect(other->FFullFocusRect);
        // The source's field is read rather than its GetGlyph, which would create an empty bitmap
        // in the source. A null here drops this object's glyph.
        SetGlyph(other->FGlyph.get());
        SetGlyphCount(other->FGlyphCount);
        SetMultiLine(other->FMultiLine);
        SetNullStyle(other->FNullStyle);
        SetUseAlignmentWhenInplace(other->FUseAlignmentWhenInplace);
        // The three go together, and only as a consistent set.
        if (AreValuesConsistent(other->FValueChecked, other->FValueGrayed, other->FValueUnchecked)) {
            // The fields are written directly because the setters compare with values not yet
            // replaced. Going from true, Null, false to false, Null, true, SetValueChecked(false)
            // would be refused against the old unchecked value.
            FValueChecked = other->FValueChecked;
            FValueGrayed = other->FValueGrayed;
            FValueUnchecked = other->FValueUnchecked;
            Changed();
        }
    } catch (...) {
        // BeginUpdate must be matched on the failing path too, or the properties would stay locked
        // in an update.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TcxCustomCheckBoxProperties::DefineProperties(TFiler& filer)
{
    TcxCustomEditProperties::DefineProperties(filer);
    // Older descriptions carry the caption here; it is read and handed on, never written.
    filer.DefineProperty(
        "Caption", [this](TReader& reader) { SetCaption(reader.ReadString()); }, nullptr, false);
}

TAlignment TcxCustomCheckBoxProperties::GetCheckAlignment() const
{
    return const_cast<TcxCustomCheckBoxProperties*>(this)->GetAlignment()->GetHorz();
}

void TcxCustomCheckBoxProperties::SetCheckAlignment(TAlignment value)
{
    GetAlignment()->SetHorz(value);
}

bool TcxCustomCheckBoxProperties::IsCheckAlignmentStored() const
{
    return const_cast<TcxCustomCheckBoxProperties*>(this)->GetAlignment()->IsHorzStored();
}

void TcxCustomCheckBoxProperties::SetAllowGrayed(bool value) { SetAndNotify(FAllowGrayed, value); }

void TcxCustomCheckBoxProperties::SetCaption(const AnsiString& value)
{
    // No comparison with the old text: an equal or empty caption still counts as handed over. The
    // flag is what tells an empty caption from none, and it is set before Changed so that
    // listeners already see it.
    FCaption = value;
    FHasPendingCaption = true;
    Changed();
}

void TcxCustomCheckBoxProperties::SetDisplayChecked(const AnsiString& value) { SetAndNotify(FDisplayChecked, value); }
void TcxCustomCheckBoxProperties::SetDisplayGrayed(const AnsiString& value) { SetAndNotify(FDisplayGrayed, value); }
void TcxCustomCheckBoxProperties::SetDisplayUnchecked(const AnsiString& value)
{
    SetAndNotify(FDisplayUnchecked, value);
}
void TcxCustomCheckBoxProperties::SetFullFocusRect(bool value) { SetAndNotify(FFullFocusRect, value); }
void TcxCustomCheckBoxProperties::SetMultiLine(bool value) { SetAndNotify(FMultiLine, value); }
void TcxCustomCheckBoxProperties::SetNullStyle(TcxCheckBoxNullValueShowingStyle value)
{
    SetAndNotify(FNullStyle, value);
}
void TcxCustomCheckBoxProperties::SetUseAlignmentWhenInplace(bool value)
{
    SetAndNotify(FUseAlignmentWhenInplace, value);
}

void TcxCustomCheckBoxProperties::SetGlyphCount(Integer value)
{
    if (FGlyphCount == value)
        return;
    FGlyphCount = value;
    // The count matters only together with a glyph, so without one it is kept but not announced.
    if (FGlyph != nullptr)
        Changed();
}

// The bitmap is created on first request, even from a const call, and stays owned by this object.
// The pointer returned dies with it or on SetGlyph(nullptr). The handler makes edits to the bitmap
// itself count as changes of the properties.
TBitmap* TcxCustomCheckBoxProperties::GetGlyph() const
{
    if (FGlyph == nullptr) {
        FGlyph = std::make_unique<TBitmap>();
        FGlyph->OnChange =
            TNotifyEvent(const_cast<TcxCustomCheckBoxProperties*>(this), &TcxCustomCheckBoxProperties::GlyphChanged);
    }
    return FGlyph.get();
}

void TcxCustomCheckBoxProperties::SetGlyph(TBitmap* value)
{
    if (value == nullptr) {
        if (FGlyph == nullptr)
            return;
        // Detached first, so that the only notice is the Changed below, sent when the glyph is
        // already gone.
        FGlyph->OnChange = nullptr;
        FGlyph.reset();
        Changed();
        return;
    }
    // The picture is copied and the caller keeps its bitmap. There is no Changed here because the
    // notice comes through the bitmap's OnChange.
    GetGlyph()->Assign(value);
}

bool TcxCustomCheckBoxProperties::IsGlyphStored() const
{
    // A glyph that was merely asked for exists but is empty, so a null test alone is not enough.
    return FGlyph != nullptr && !FGlyph->Empty();
}

void TcxCustomCheckBoxProperties::GlyphChanged(TObject*)
{
    Changed();
}

TcxCheckBoxState TcxCustomCheckBoxProperties::GetState(const Variant& editValue) const
{
    if (VarEquals(editValue, FValueChecked))
        return cbsChecked;
    if (VarEquals(editValue, FValueUnchecked))
        return cbsUnchecked;
    // FValueGrayed is not consulted: whatever matches neither of the other two values shows as
    // grayed, even if it is no legal value.
    return cbsGrayed;
}

Variant TcxCustomCheckBoxProperties::GetValueOfState(TcxCheckBoxState state) const
{
    switch (state) {
    case cbsChecked:
        return FValueChecked;
    case cbsGrayed:
        return FValueGrayed;
    default:
        return FValueUnchecked;
    }
}

// Returns a reference to the field, so a later change of that display text shows through it.
const AnsiString& TcxCustomCheckBoxProperties::GetDisplayTextOfState(TcxCheckBoxState state) const
{
    switch (state) {
    case cbsChecked:
        return FDisplayChecked;
    case cbsGrayed:
        return FDisplayGrayed;
    default:
        return FDisplayUnchecked;
    }
}

TClass TcxCustomCheckBoxProperties::GetViewDataClass() const { return ClassOf<TcxCustomCheckBoxViewData>(); }
TClass TcxCustomCheckBoxProperties::GetEditControlClass() const { return ClassOf<TcxCheckBox>(); }
TcxContainerStyleClass TcxCustomCheckBoxProperties::GetStyleClass() const
{
    return CreateContainerStyleOf<TcxCheckBoxStyle>;
}
TClass TcxCustomCheckBoxProperties::GetViewInfoClass() const { return ClassOf<TcxCustomCheckBoxViewInfo>(); }

bool TcxCustomCheckBoxProperties::CompareDisplayValues(const Variant& value1, const Variant& value2)
{
    // Values are equal when they show the same check, so two different values that both read as
    // grayed compare as equal.
    return GetState(value1) == GetState(value2);
}

WideString TcxCustomCheckBoxProperties::GetDisplayText(const Variant& editValue, bool, bool)
{
    return Variant(GetDisplayTextOfState(GetState(editValue))).AsWideString();
}

TcxEditSpecialFeatures TcxCustomCheckBoxProperties::GetSpecialFeatures() const
{
    TcxEditSpecialFeatures features = TcxCustomEditProperties::GetSpecialFeatures();
    features.Include(TcxEditSupportedOperation(2));
    return features;
}

TcxEditSupportedOperations TcxCustomCheckBoxProperties::GetSupportedOperations() const
{
    // Built from an empty set, so nothing is inherited here, unlike the special features above,
    // which extend the base class's.
    TcxEditSupportedOperations operations;
    for (int bit : {0, 2, 3, 5, 7, 8, 10})
        operations.Include(TcxEditSupportedOperation(bit));
    return operations;
}

bool TcxCustomCheckBoxProperties::IsEditValueValid(const Variant& editValue, bool isInplace)
{
    // Stricter than GetState, since the type must match as well. With the default values, Integer
    // 1 is rejected, while Null passes this part as the grayed value.
    return TcxCustomEditProperties::IsEditValueValid(editValue, isInplace) &&
           (SameValue(editValue, FValueChecked) || SameValue(editValue, FValueGrayed) ||
            SameValue(editValue, FValueUnchecked));
}

void TcxCustomCheckBoxProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool)
{
    // The display value is the state as a number, not its text; GetDisplayText supplies the text.
    displayValue = Integer(GetState(editValue));
}
