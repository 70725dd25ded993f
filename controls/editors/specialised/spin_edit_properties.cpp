/*
 * Holds the settings of a spin editor and the arithmetic behind its steps. Each setter that finds
 * a real change calls Changed, which first brings the number of edit buttons into line with the
 * spin button settings and then runs the inherited notification. A step goes from GetSpinnedValue
 * through AddDelta, which asks GetDeltaToBound how far the value may move and the bounds mode what
 * to do beyond that. Typed text goes through StrToValue and comes back through PlainText, with
 * ValidateDisplayValue applying the bounds. The numeric work depends on GetValueType, so bounds,
 * increments and results are rounded and range-checked for that type.
 */
#include "controls/editors/specialised/spin_edit_properties.h"

#include "controls/editors/edit_published.h"
#include "controls/editors/specialised/spin_edit.h"

#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_default_values.h"
#include "platform/classes/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/variant.h"

#include <algorithm>
#include <cmath>
#include <limits>

using enum TcxSpinEditValueType;

const TEnumInfo SpinEditValueTypeInfo{{"vtInt", "vtFloat"}};
const TEnumInfo SpinEditButtonsPositionInfo{{"sbpHorzLeftRight", "sbpHorzRight", "sbpVert"}};

namespace
{
// A little below the largest finite double, about 1.797e308, so an infinite value fails a
// comparison against it.
constexpr double kFloatLimit = 1.7e308;
// The ends of a signed 32-bit integer, held as doubles so a number can be compared before it is
// cast. Both are exact in a double.
constexpr double kIntLowest = -2147483648.0;
constexpr double kIntHighest = 2147483647.0;
} // namespace

// 2.5 gives 2 and 3.5 gives 4. Bounds, increments and values all round through here, so they agree
// on ties.
double RoundHalfToEven(double value)
{
    return std::nearbyint(value);  // the default rounding mode goes to the even neighbour
}

// --- Spin buttons ---------------------------------------------------------------------------

TcxSpinEditButtons::TcxSpinEditButtons(TcxCustomSpinEditProperties* owner) : FOwner(owner) {}

// A source of another class is left to the inherited Assign. Otherwise the owner's update bracket
// spans the three setters, each of which may call Changed on the owner.
void TcxSpinEditButtons::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxSpinEditButtons*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FOwner->BeginUpdate();
    SetPosition(other->FPosition);
    SetShowFastButtons(other->FShowFastButtons);
    SetVisible(other->FVisible);
    FOwner->EndUpdate();
}

void TcxSpinEditButtons::SetPosition(TcxSpinEditButtonsPosition value)
{
    if (FPosition == value)
        return;
    FPosition = value;
    FOwner->Changed();
}

// The owner's Changed reads this flag through GetSpinButtonCount and grows the set from two
// buttons to four, or shrinks it again.
void TcxSpinEditButtons::SetShowFastButtons(bool value)
{
    if (FShowFastButtons == value)
        return;
    FShowFastButtons = value;
    FOwner->Changed();
}

// Hiding takes the owner's wanted button count to 0, so its Changed deletes the edit buttons
// rather than merely not drawing them.
void TcxSpinEditButtons::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    FOwner->Changed();
}

template <>
void ClassDescription<TcxSpinEditButtons>::Describe(TClassTables& t)
{
    using C = TcxSpinEditButtons;
    t.Property("Position", &C::GetPosition, &C::SetPosition, SpinEditButtonsPositionInfo).Default(sbpVert);
    t.Property("ShowFastButtons", &C::GetShowFastButtons, &C::SetShowFastButtons).Default(false);
    t.Property("Visible", &C::GetVisible, &C::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TcxSpinEditButtons)

// --- Assigned values ------------------------------------------------------------------------

void TcxSpinEditPropertiesValues::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TcxSpinEditPropertiesValues*>(source)) {
        BeginUpdate();
        TcxTextEditPropertiesValues::Assign(source);
        SetValueType(other->FValueType);
        EndUpdate();
        return;
    }
    TcxTextEditPropertiesValues::Assign(source);
}

// Clearing the flag does not touch the type stored in the properties. It makes their GetValueType
// ignore that type and go back to the provider.
void TcxSpinEditPropertiesValues::RestoreDefaults()
{
    BeginUpdate();
    TcxTextEditPropertiesValues::RestoreDefaults();
    SetValueType(false);
    EndUpdate();
}

template <>
void ClassDescription<TcxSpinEditPropertiesValues>::Describe(TClassTables& t)
{
    using C = TcxSpinEditPropertiesValues;
    t.Property("ValueType", &C::GetValueType, &C::SetValueType).Default(false);
}
IMPLEMENT_CLASS(TcxSpinEditPropertiesValues)

// --- Properties -----------------------------------------------------------------------------

TcxCustomSpinEditProperties::TcxCustomSpinEditProperties(TPersistent* owner)
    : TcxCustomMaskEditProperties(owner), FSpinButtons(std::make_unique<TcxSpinEditButtons>(this))
{
    // Changed leaves the buttons alone while FSpinButtons is null, so this has to come after the
    // initializer list has created it.
    BeginUpdate();
    Changed();  // makes the two spin buttons
    EndUpdate(false);
}

TcxCustomSpinEditProperties::~TcxCustomSpinEditProperties() = default;

TClass TcxCustomSpinEditProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxSpinEditPropertiesValues>();
}

TClass TcxCustomSpinEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxSpinEdit>();
}

TClass TcxCustomSpinEditProperties::GetViewDataClass() const
{
    return ClassOf<TcxSpinEditViewData>();
}

TClass TcxCustomSpinEditProperties::GetViewInfoClass() const
{
    return ClassOf<TcxSpinEditViewInfo>();
}

TcxSpinEditPropertiesValues* TcxCustomSpinEditProperties::GetSpinAssignedValues() const
{
    // The unchecked cast relies on GetAssignedValuesClass naming this class. A descendant that
    // overrides that method must name a class derived from TcxSpinEditPropertiesValues.
    return static_cast<TcxSpinEditPropertiesValues*>(GetAssignedValues());
}

void TcxCustomSpinEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomSpinEditProperties*>(source);
    if (other == nullptr) {
        TcxCustomMaskEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    SetDefaultValuesProvider(other->GetDefaultValuesProvider());
    // SetValueType marks the type as assigned, so it is called just when the source's type was
    // assigned too. Copying the result of the source's GetValueType instead would turn a type
    // inherited from a provider into a fixed one.
    GetSpinAssignedValues()->SetValueType(false);
    if (other->GetSpinAssignedValues()->GetValueType())
        SetValueType(other->FValueType);
    TcxCustomMaskEditProperties::Assign(source);
    // The fields are written directly, without their setters, so one Changed after the last of
    // them covers them all.
    FCanEdit = other->FCanEdit;
    FCircular = other->FCircular;
    FExceptionOnInvalidInput = other->FExceptionOnInvalidInput;
    FIncrement = other->FIncrement;
    FLargeIncrement = other->FLargeIncrement;
    FSpinButtons->Assign(other->FSpinButtons.get());
    FUseCtrlIncrement = other->FUseCtrlIncrement;
    OnGetValue = other->OnGetValue;
    Changed();
    EndUpdate();
}

void TcxCustomSpinEditProperties::Changed()
{
    if (FSpinButtons) {
        // The edit buttons are the spin buttons: exactly as many as the layout asks for.
        // Held back as an update, not by the change lock: the lock's own state is not the same
        // as "locked", which also counts updates, and restoring that would leave it set.
        TcxEditButtons* buttons = GetButtons();
        BeginUpdate();
        const int wanted = GetSpinButtonCount();
        // Going from four buttons to two deletes the first one twice. With hidden spin buttons
        // wanted is 0 and the list is emptied.
        while (buttons->Count() < wanted)
            buttons->Add();
        while (buttons->Count() > wanted)
            buttons->Delete(0);
        EndUpdate(false);
    }
    TcxCustomMaskEditProperties::Changed();
}

// Visible outranks ShowFastButtons: hidden buttons count 0 even when the fast ones are switched
// on.
int TcxCustomSpinEditProperties::GetSpinButtonCount() const
{
    if (!FSpinButtons->GetVisible())
        return 0;
    return FSpinButtons->GetShowFastButtons() ? 4 : 2;
}

void TcxCustomSpinEditProperties::SetCanEdit(bool value)
{
    if (FCanEdit == value)
        return;
    FCanEdit = value;
    Changed();
}

void TcxCustomSpinEditProperties::SetCircular(bool value)
{
    if (FCircular == value)
        return;
    FCircular = value;
    Changed();
}

// Zero, negative and NaN increments are stored as given. GetSpinIncrement deals with them when a
// step is made.
void TcxCustomSpinEditProperties::SetIncrement(double value)
{
    if (FIncrement == value)
        return;
    FIncrement = value;
    Changed();
}

void TcxCustomSpinEditProperties::SetLargeIncrement(double value)
{
    if (FLargeIncrement == value)
        return;
    FLargeIncrement = value;
    Changed();
}

// An assigned type comes first, then the provider's kind, then vtFloat when there is no provider.
// FValueType means something only while the assigned flag is set, so numeric code has to ask this
// getter and not the field.
TcxSpinEditValueType TcxCustomSpinEditProperties::GetValueType() const
{
    if (GetSpinAssignedValues()->GetValueType())
        return FValueType;
    // A provider reports a floating-point field with a non-zero value kind; the edit control's own
    // provider reports none, so a stand-alone editor is integer.
    if (IcxEditDefaultValuesProvider* provider = GetDefaultValuesProvider())
        return provider->ProvidedValueKind() != 0 ? vtFloat : vtInt;
    return vtFloat;
}

void TcxCustomSpinEditProperties::SetValueType(TcxSpinEditValueType value)
{
    // The flag is tested as well as the value. If FValueType already holds vtInt but is unassigned
    // while a provider reports a float, setting vtInt must still go through to pin the type.
    if (GetSpinAssignedValues()->GetValueType() && FValueType == value)
        return;
    FValueType = value;
    GetSpinAssignedValues()->SetValueType(true);
    Changed();
}

// Follows the flag, not the value, so a type that merely comes from the provider is not stored as
// an explicit choice.
bool TcxCustomSpinEditProperties::IsValueTypeStored() const
{
    return GetSpinAssignedValues()->GetValueType();
}

// Circular wins over spinning to the bound; CanSpinToBound is asked only when FCircular is off.
TcxSpinBoundsMode TcxCustomSpinEditProperties::GetSpinBoundsMode() const
{
    if (FCircular)
        return sbmCircular;
    return CanSpinToBound() ? sbmToBound : sbmStop;
}

double TcxCustomSpinEditProperties::GetValueTypeLimit(bool lowest) const
{
    if (GetValueType() == vtInt)
        return lowest ? kIntLowest : kIntHighest;
    return lowest ? -kFloatLimit : kFloatLimit;
}

// NaN fails both comparisons and so counts as out of range.
bool TcxCustomSpinEditProperties::IsInValueTypeRange(double value) const
{
    return value >= GetValueTypeLimit(true) && value <= GetValueTypeLimit(false);
}

// Rounds but does not check the range. A number that may lie outside the integer range has to be
// clamped first or go through ConvertToValueType, which throws.
double TcxCustomSpinEditProperties::DoubleAsValueType(double value) const
{
    return GetValueType() == vtInt ? RoundHalfToEven(value) : value;
}

Variant TcxCustomSpinEditProperties::ConvertToValueType(const Variant& value)
{
    const double number = value.AsDouble();
    if (GetValueType() == vtFloat)
        return Variant(number);
    const double rounded = RoundHalfToEven(number);
    // Tested after rounding: 2147483647.4 passes, while 2147483647.5 rounds to 2147483648 and
    // throws. The condition is negated so that NaN throws too instead of reaching the cast to
    // Integer, whose result would be undefined.
    if (!(rounded >= kIntLowest && rounded <= kIntHighest))
        throw EConvertError("Could not convert variant of type (Double) into type (Integer)");
    return Variant(Integer(rounded));
}

// Null, text and other non-numeric values pass through unchanged; a number can still throw from
// ConvertToValueType.
Variant TcxCustomSpinEditProperties::ApplyValueType(const Variant& value)
{
    return VarIsNumeric(value) ? ConvertToValueType(value) : value;
}

// A bound the value type cannot hold (a maximum of 1e10 on an integer spin, or NaN) is the type's
// own limit: converted as it stands it failed on every step.
double TcxCustomSpinEditProperties::ClampToValueType(double value, bool lowest) const
{
    // std::clamp would hand NaN back, since its comparisons are false for it, so NaN is caught
    // first.
    if (std::isnan(value))
        return GetValueTypeLimit(lowest);
    return std::clamp(value, GetValueTypeLimit(true), GetValueTypeLimit(false));
}

// An undefined bound becomes the type's limit, so callers can compare without asking whether a
// bound is set. Clamping comes before rounding and converting, which keeps an oversized bound from
// throwing: 1e10 on an integer spin gives 2147483647. A fractional bound is rounded, so 9.5 gives
// 10 and 8.5 gives 8.
Variant TcxCustomSpinEditProperties::GetTypedMaxValue()
{
    const double bound = IsValueBoundDefined(true) ? GetMaxValue() : GetValueTypeLimit(false);
    return ConvertToValueType(Variant(DoubleAsValueType(ClampToValueType(bound, false))));
}

Variant TcxCustomSpinEditProperties::GetTypedMinValue()
{
    const double bound = IsValueBoundDefined(false) ? GetMinValue() : GetValueTypeLimit(true);
    return ConvertToValueType(Variant(DoubleAsValueType(ClampToValueType(bound, true))));
}

// Null, empty and the empty string become 0 of the value type. Other text must parse, or
// EConvertError is thrown. The result is not held to the minimum and maximum.
Variant TcxCustomSpinEditProperties::ConvertToTypedValue(const Variant& value)
{
    if (VarIsNull(value) || VarIsEmpty(value) || (VarIsStr(value) && VarToStr(value).empty()))
        return ConvertToValueType(Variant(0));
    if (VarIsStr(value)) {
        Variant parsed;
        if (!StrToValue(VarToStr(value), parsed))
            throw EConvertError("'" + VarToStr(value) + "' is not a valid number");
        return ConvertToValueType(parsed);
    }
    return ConvertToValueType(value);
}

// Reports failure by its result, not by an exception, and value is then Null because it is reset
// first. On an integer spin "2.5" is refused, not rounded.
bool TcxCustomSpinEditProperties::StrToValue(const AnsiString& text, Variant& value)
{
    value = Null();
    if (GetValueType() == vtInt) {
        Integer number = 0;
        if (!TryStrToInt(text, number))
            return false;
        value = Variant(number);
        return true;
    }
    Extended parsed = 0;
    if (!TryStrToFloat(text, parsed, FormatSettings()))
        return false;
    // Compared as the double it becomes, so the limit typed in full is taken.
    const double number = double(parsed);
    // Written as a negated range test so that NaN is refused along with infinities and numbers
    // that are too large.
    if (!(number >= -kFloatLimit && number <= kFloatLimit))
        return false;
    value = Variant(number);
    return true;
}

// Compares with the bounds as they were set, not the typed ones, so on an integer spin the result
// may still carry a fraction. The callers here pass it on to ApplyValueType for that reason.
Variant TcxCustomSpinEditProperties::ClampValue(const Variant& value)
{
    if (!VarIsNumeric(value))
        return value;
    const double number = value.AsDouble();
    if (IsValueBoundDefined(false) && number < GetMinValue())
        return Variant(GetMinValue());
    if (IsValueBoundDefined(true) && number > GetMaxValue())
        return Variant(GetMaxValue());
    return value;
}

// On an integer spin an increment of 0.4 rounds to 0 and is raised to 1, and -0.4 becomes -1; an
// increment of exactly 0 stays 0. The down kinds negate the step, so a negative increment makes
// the down button count up.
double TcxCustomSpinEditProperties::GetSpinIncrement(TcxSpinKind kind) const
{
    const double increment = kind == skFastDown || kind == skFastUp ? FLargeIncrement : FIncrement;
    double step = DoubleAsValueType(increment);
    // An increment that rounds to nothing, or is no number at all, would leave the spin buttons
    // dead.
    if (std::isnan(step))
        step = 1;
    else if (step == 0 && increment != 0)
        step = increment > 0 ? 1 : -1;
    return kind == skDown || kind == skFastDown ? -step : step;
}

// Gives the signed distance from value to a bound: for 3 in 0..10 it is -3 to the lower and 7 to
// the upper. Numbers of the same sign can be subtracted without overflow. Otherwise t tells
// whether the distance would pass the type's limit, and the limit is returned instead. With float
// bounds of -1.7e308 and 1.7e308 and a value of 1e308, the lower distance would overflow to minus
// infinity; t is 1e308, so -1.7e308 is returned.
double TcxCustomSpinEditProperties::GetDeltaToBound(double value, bool lower)
{
    const double bound = (lower ? GetTypedMinValue() : GetTypedMaxValue()).AsDouble();
    const double limit = GetValueTypeLimit(lower);
    if ((bound > 0 && value > 0) || (bound < 0 && value < 0))
        return bound - value;
    const double t = limit - bound + value;
    if ((t < 0 && value < 0) || (t > 0 && value > 0))
        return limit;
    return bound - value;
}

// Expects value to lie within the bounds, which GetSpinnedValue sees to, and changes it in place;
// on false it is untouched. The step is compared with the distances to the bounds before anything
// is added, so the sum cannot overflow first.
bool TcxCustomSpinEditProperties::AddDelta(double& value, double delta)
{
    delta = DoubleAsValueType(delta);
    const double lo = GetDeltaToBound(value, true);
    const double hi = GetDeltaToBound(value, false);
    if (delta >= lo && delta <= hi) {
        value += delta;
        return true;
    }
    switch (GetSpinBoundsMode()) {
    case sbmStop:
        return false;
    case sbmToBound:
        // Also returns true when value already stands on the bound: a further step up from a
        // maximum of 10 yields 10 again.
        value = (delta < lo ? GetTypedMinValue() : GetTypedMaxValue()).AsDouble();
        return true;
    case sbmCircular: {
        // Round the range as often as the step needs: a page step longer than a short range
        // still lands inside it. One past the maximum is the minimum, as a clock's minutes go.
        const double min = GetTypedMinValue().AsDouble();
        const double max = GetTypedMaxValue().AsDouble();
        const double span = max - min + 1;
        // A maximum at least one below the minimum leaves no range to go round, and fmod needs a
        // nonzero divisor.
        if (!(span > 0))
            return false;
        // In 0..10 the span is 11. From 9 a step of 5 gives fmod(14, 11) = 3. From 2 a step of -5
        // gives -3, because fmod keeps the sign, and adding the span makes it 8.
        double offset = std::fmod(value - min + delta, span);
        if (offset < 0)
            offset += span;
        // With fractions the offset can fall between the maximum and the end of the span: 9.5 plus
        // 1 in 0..10 gives 10.5, which goes to the minimum.
        value = min + offset > max ? min : min + offset;
        return true;
    }
    }
    return false;
}

bool TcxCustomSpinEditProperties::GetSpinnedValue(TcxSpinKind kind, const Variant& current, Variant& value)
{
    return GetSpinnedValue(kind, current, value, GetSpinIncrement(kind));
}

// The increment comes in already signed. The kind decides what happens to a value outside the
// bounds and the increment what happens inside them, so a caller passing its own step must keep
// the two in the same direction. On false, value is left as it was.
bool TcxCustomSpinEditProperties::GetSpinnedValue(TcxSpinKind kind, const Variant& current, Variant& value,
                                                  double increment)
{
    const double min = GetTypedMinValue().AsDouble();
    const double max = GetTypedMaxValue().AsDouble();
    const bool up = kind == skUp || kind == skFastUp;
    const bool circular = GetSpinBoundsMode() == sbmCircular;
    // A current value that is not a number, such as Null, steps from 0, which may itself lie
    // outside the bounds.
    double number = VarIsNumeric(current) ? current.AsDouble() : 0;
    // A value outside the bounds is brought to an end of the range instead of being stepped. With
    // 10..20 and a current 0, up gives 10; down gives 20 when circular and otherwise fails.
    if (number < min) {
        if (up)
            number = min;
        else if (circular)
            number = max;
        else
            return false;
    } else if (number > max) {
        if (!up)
            number = max;
        else if (circular)
            number = min;
        else
            return false;
    } else if (!AddDelta(number, increment)) {
        return false;
    }
    value = ApplyValueType(Variant(number));
    return true;
}

// Judges only whether the value can be converted, not whether it lies within the minimum and
// maximum. On an integer spin the number 2.5 passes, because PlainText rounds it to "2", while the
// text "2.5" fails in StrToValue.
bool TcxCustomSpinEditProperties::IsEditValueValid(const Variant& editValue, bool)
{
    try {
        Variant value = editValue;
        if (VarIsNull(value) || VarIsEmpty(value) || VarType(value) == varDate ||
            (VarIsStr(value) && VarToStr(value).empty())) {
            // accepted as they are
        } else if (VarIsStr(value) || VarIsNumeric(value)) {
            if (!StrToValue(VarIsStr(value) ? VarToStr(value) : PlainText(value), value))
                return false;
        } else {
            return false;
        }
        // The result is dropped; the call is made for the exception it throws when the value does
        // not fit the type, which the handler turns into false.
        ApplyValueType(ConvertToTypedValue(value));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void TcxCustomSpinEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                       TcxCustomEdit* edit)
{
    const AnsiString text = VarToStr(displayValue);
    Variant value;
    bool rejected = false;
    // The spin editor knows whether its text was typed, so it supplies the value when there is
    // one. Without it the text is parsed here, and empty text leaves value unset without being
    // rejected.
    if (auto* spin = dynamic_cast<TcxCustomSpinEdit*>(edit))
        rejected = !spin->GetValidationValue(text, value, errorText);
    else if (!text.empty())
        rejected = !StrToValue(text, value);
    if (!rejected) {
        // No value counts as 0 moved into the bounds, so with a minimum of 5 an empty text
        // validates as 5.
        if (VarIsNull(value) || VarIsEmpty(value))
            value = ApplyValueType(ClampValue(Variant(Integer(0))));
        const Variant lowest = GetTypedMinValue();
        const Variant highest = GetTypedMaxValue();
        const double number = value.AsDouble();
        const bool outside = number < lowest.AsDouble() || number > highest.AsDouble();
        // FExceptionOnInvalidInput chooses between refusing a number outside the bounds and moving
        // it to the nearer one. With a maximum of 100, 250 is either an error or becomes 100.
        if (outside && FExceptionOnInvalidInput) {
            rejected = true;
            errorText = GetValidateErrorText(1);  // "Value out of bounds"
        } else if (outside) {
            value = number < lowest.AsDouble() ? lowest : highest;
        }
        // Also reached for a number refused for its bounds, which is then shown in plain form.
        // Text that is no number skips this block and stays as typed.
        displayValue = Variant(PlainText(value));
    }
    // The numeric bound check of the text editors is not used: the verdict above stands, and the
    // validate handlers are asked after it.
    DoValidate(displayValue, errorText, edit, error);
    // Joined in after the handlers have run, so they can add an error but cannot clear a rejection
    // made above.
    error = error || rejected;
}

// Writes the number without any display format. The integer branch can throw EConvertError for a
// number beyond the integer range. The float branch uses the same FormatSettings as StrToValue, so
// the decimal separator it writes can be read back.
AnsiString TcxCustomSpinEditProperties::PlainText(const Variant& value)
{
    if (VarType(value) == varInteger || GetValueType() == vtInt)
        return IntToStr(Integer(ConvertToValueType(value).AsDouble()));
    return FloatToStr(value.AsDouble(), FormatSettings());
}

// The mask is checked first, and its verdict is final when the text is not to be parsed as a
// number. Empty text passes.
bool TcxCustomSpinEditProperties::IsDisplayValueValid(Variant& value, bool focused)
{
    if (!TcxCustomMaskEditProperties::IsDisplayValueValid(value, focused))
        return false;
    if (!ParsesDisplayValueAsNumber())
        return true;
    try {
        const AnsiString text = VarToStr(value);
        if (text.empty())
            return true;
        Variant parsed;
        if (!StrToValue(text, parsed))
            return false;
        const double number = parsed.AsDouble();
        // A number outside the bounds is not refused here, only rewritten in plain form; it is
        // ValidateDisplayValue that rejects or clamps it. Text within the bounds is left exactly
        // as typed.
        if (number < GetTypedMinValue().AsDouble() || number > GetTypedMaxValue().AsDouble())
            value = Variant(PlainText(parsed));
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// The empty value is text, not a number: "0", or the nearer bound when 0 lies outside, such as "5"
// for a minimum of 5.
void TcxCustomSpinEditProperties::GetEmptyEditValue(Variant& value)
{
    value = Variant(PlainText(ApplyValueType(ClampValue(Variant(0)))));
}

template <>
void ClassDescription<TcxCustomSpinEditProperties>::Describe(TClassTables& t)
{
    using C = TcxCustomSpinEditProperties;
    t.Property("CanEdit", &C::GetCanEdit, &C::SetCanEdit).Default(true);
    t.Property("ExceptionOnInvalidInput", &C::GetExceptionOnInvalidInput, &C::SetExceptionOnInvalidInput)
        .Default(false);
    t.Property("Increment", &C::GetIncrement, &C::SetIncrement).Stored(&C::IsIncrementStored);
    t.Property("LargeIncrement", &C::GetLargeIncrement, &C::SetLargeIncrement).Stored(&C::IsLargeIncrementStored);
    t.Property("SpinButtons", &C::GetSpinButtons, &C::SetSpinButtons);
    t.Property("UseCtrlIncrement", &C::GetUseCtrlIncrement, &C::SetUseCtrlIncrement).Default(false);
    t.Property("ValueType", &C::GetValueType, &C::SetValueType, SpinEditValueTypeInfo).Stored(&C::IsValueTypeStored);
}
IMPLEMENT_CLASS(TcxCustomSpinEditProperties)

template <>
void ClassDescription<TcxSpinEditProperties>::Describe(TClassTables& t)
{
    using C = TcxSpinEditProperties;
    // The bounds are published here and not by TcxCustomSpinEditProperties, so another descendant
    // of that class can leave them out.
    t.Property("MaxValue", &C::GetOwnMaxValue, &C::SetMaxValue).Stored(&C::IsMaxValueStored);
    t.Property("MinValue", &C::GetOwnMinValue, &C::SetMinValue).Stored(&C::IsMinValueStored);
    // The literals join into one space-separated list, so the space ending a line is needed:
    // without it EchoMode and EditFormat would merge into one name. The compiler does not check
    // the names.
    PublishEditProperties(t,
                          "Alignment AssignedValues AutoSelect BeepOnError ClearKey DisplayFormat EchoMode "
                          "EditFormat HideSelection ImeMode ImeName PasswordChar UseDisplayFormatWhenEditing "
                          "UseLeftAlignmentOnEditing ValidateOnEnter OnChange OnEditValueChanged OnValidate",
                          {{"ValidateOnEnter", true}});
    t.Field("OnGetValue", &C::OnGetValue);
}
IMPLEMENT_CLASS(TcxSpinEditProperties)
