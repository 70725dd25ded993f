/*
 * Turns time values into text and back for an editor whose mask, display picture and part
 * positions are all derived from two settings, the time format and the clock. Changing either one
 * picks a new mask from a table by format; the 12-hour table is shared by all settings objects and
 * is rebuilt from the locale's designator. Text goes through TextToTime on the way in and
 * FormatTime on the way out, and the validation methods build on these two. A mask is copied from
 * the table when it is applied, so after a locale change the table must be rebuilt before the
 * settings apply their masks again.
 */
#include "controls/editors/specialised/time_edit_properties.h"

#include "controls/editors/edit_published.h"
#include "controls/editors/specialised/date_edit_strings.h"
#include "controls/editors/specialised/time_edit.h"
#include "platform/classes/class_registry.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_routines.h"
#include "platform/rtl/variant.h"

#include <algorithm>
#include <array>
#include <cmath>

// The names stand in the order of TcxTimeEditTimeFormat, as do the picture and mask tables below,
// which are indexed by the enum value.
const TEnumInfo TimeEditTimeFormatInfo{{"tfHourMinSec", "tfHourMin", "tfHour"}};

namespace
{
// By time format; the 12-hour pictures first.
constexpr std::array<std::string_view, 3> k12HourFormats{"hh:nn:ss ampm", "hh:nn ampm", "hh ampm"};
constexpr std::array<std::string_view, 3> k24HourFormats{"hh:nn:ss", "hh:nn", "hh"};
// The suffix ";1;0" keeps the literals in the stored value and makes '0' the blank character, so
// an empty 24-hour text reads "00:00:00". The "LL" designator holds only until
// RebuildTimeEditMasks replaces it.
constexpr std::array<std::string_view, 3> kStored12HourMasks{"00:00:00 LL;1;0", "00:00 LL;1;0", "00 LL;1;0"};
constexpr std::array<std::string_view, 3> k24HourMasks{"00:00:00;1;0", "00:00;1;0", "00;1;0"};

std::array<AnsiString, 3>& TwelveHourMasks()
{
    // Built on the first call, so the table is ready even when it is first used while other static
    // objects are being constructed. It is returned by reference because RebuildTimeEditMasks
    // writes into it.
    static std::array<AnsiString, 3> masks{AnsiString(kStored12HourMasks[0]), AnsiString(kStored12HourMasks[1]),
                                           AnsiString(kStored12HourMasks[2])};
    return masks;
}

bool IsTimeValue(const Variant& value)
{
    return VarType(value) == varDate || VarIsNumeric(value);
}
} // namespace

AnsiString TimeEditDisplayFormat(TcxTimeEditTimeFormat format, bool use24HourFormat)
{
    return AnsiString(use24HourFormat ? k24HourFormats[format] : k12HourFormats[format]);
}

AnsiString TimeEditMask(TcxTimeEditTimeFormat format, bool use24HourFormat)
{
    return use24HourFormat ? AnsiString(k24HourMasks[format]) : TwelveHourMasks()[format];
}

void RebuildTimeEditMasks()
{
    // Noon is formatted because it yields the PM designator. The time takes the first eight
    // characters, so index 8 is the blank before the designator: "12:00:00 PM" gives the pattern "
    // cc".
    const AnsiString noon = FormatDateTime("hh:mm:ss AMPM", 0.5);
    AnsiString pattern;
    for (std::size_t i = 8; i < noon.size(); ++i)
        pattern += noon[i] == ' ' ? ' ' : 'c';
    // With an empty designator only the blank is left. Cutting it makes the 12-hour mask end after
    // the digits.
    pattern = TrimRight(pattern);
    for (std::size_t f = 0; f < kStored12HourMasks.size(); ++f) {
        // The length of the digits and separators: 8, 5 and 2 for f = 0, 1 and 2, the same formula
        // as GetNumericPartLength. The rest of the stored mask is dropped, so a second rebuild
        // does not add to the first.
        const std::size_t numeric = (3 - f) * 3 - 1;
        TwelveHourMasks()[f] = AnsiString(kStored12HourMasks[f].substr(0, numeric)) + pattern + ";1;0";
    }
}

TcxTimeEditFormatListener::TcxTimeEditFormatListener()
{
    GetFormatController()->AddListener(this);
}

TcxTimeEditFormatListener::~TcxTimeEditFormatListener()
{
    // Pairs with the constructor, so the controller does not go on calling a destroyed listener.
    GetFormatController()->RemoveListener(this);
}

// --- Settings -------------------------------------------------------------------------------

TcxCustomTimeEditProperties::TcxCustomTimeEditProperties(TPersistent* owner) : TcxCustomSpinEditProperties(owner)
{
    BeginUpdate();
    SetValueType(TcxSpinEditValueType::vtFloat);
    // Called directly because the fields already hold their defaults and the setters return early
    // on an unchanged value, so no setter would apply the first mask.
    ApplyEditMask();
    SetIgnoreMaskBlank(true);
    SetAlwaysShowBlanksAndLiterals(true);
    SetIncrement(1.0);
    SetMinValue(0);
    // The last second of the day, 86399; 86400 would be midnight of the next day.
    SetMaxValue(kSecondsPerDay - 1);
    EndUpdate(false);
}

TClass TcxCustomTimeEditProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxTimeEditPropertiesValues>();
}

TClass TcxCustomTimeEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxTimeEdit>();
}

// A source of another class gets only the inherited assignment. The time fields are copied
// directly and not through their setters, so the mask is built once, from the final pair of format
// and clock, and not from a mix of old and new.
void TcxCustomTimeEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomTimeEditProperties*>(source);
    BeginUpdate();
    TcxCustomSpinEditProperties::Assign(source);
    if (other != nullptr) {
        FTimeFormat = other->FTimeFormat;
        FUse24HourFormat = other->FUse24HourFormat;
        FShowDate = other->FShowDate;
        FUseTimeFormatWhenUnfocused = other->FUseTimeFormatWhenUnfocused;
        FAutoCorrectHours = other->FAutoCorrectHours;
        ApplyEditMask();
        Changed();
    }
    EndUpdate();
}

void TcxCustomTimeEditProperties::ApplyEditMask()
{
    SetEditMask(TimeEditMask(FTimeFormat, FUse24HourFormat));
}

void TcxCustomTimeEditProperties::FormatChanged()
{
    BeginUpdate();
    // Done before the inherited handling, so that it already finds the mask of the new locale.
    ApplyEditMask();
    TcxCustomSpinEditProperties::FormatChanged();
    EndUpdate();
}

void TcxCustomTimeEditProperties::SetTimeFormat(TcxTimeEditTimeFormat value)
{
    if (FTimeFormat == value)
        return;
    FTimeFormat = value;
    ApplyEditMask();
    Changed();
}

void TcxCustomTimeEditProperties::SetUse24HourFormat(bool value)
{
    if (FUse24HourFormat == value)
        return;
    FUse24HourFormat = value;
    ApplyEditMask();
    Changed();
}

void TcxCustomTimeEditProperties::SetShowDate(bool value)
{
    if (FShowDate == value)
        return;
    // The mask is left alone: the date appears only in unfocused text, which PrepareDisplayValue
    // builds without the mask.
    FShowDate = value;
    Changed();
}

void TcxCustomTimeEditProperties::SetUseTimeFormatWhenUnfocused(bool value)
{
    if (FUseTimeFormatWhenUnfocused == value)
        return;
    FUseTimeFormatWhenUnfocused = value;
    Changed();
}

AnsiString TcxCustomTimeEditProperties::FormatTime(TDateTime time) const
{
    // With an empty locale designator the 12-hour picture leaves its separating blank at the end,
    // which the trim removes.
    return TrimRight(FormatDateTime(GetDisplayFormat(), time));
}

bool TcxCustomTimeEditProperties::TextToTime(const AnsiString& text, TDateTime& time) const
{
    // The locale's own reading comes first, so text with a date in it is accepted too. What
    // follows handles text laid out by the mask, such as "01:30PM" with tfHourMin, which is cut
    // into "01:30" and "PM".
    if (TryStrToDateTime(text, time))
        return true;
    // The editor's own text: the numeric part, then the designator, blank or not.
    AnsiString numeric = text.substr(0, std::min<std::size_t>(text.size(), GetNumericPartLength()));
    // An hour alone gets minutes, so "07" is read as "07:00".
    if (numeric.size() == 2)
        numeric += ":00";
    if (!FUse24HourFormat && text.size() > std::size_t(GetNumericPartLength())) {
        const AnsiString rest = text.substr(GetNumericPartLength());
        const TFormatSettings& fs = FormatSettings();
        // AM is looked for anywhere in the rest, in either letter case. Other text that is not
        // blank counts as PM, and a blank designator adds nothing, so the hour is then read as it
        // stands.
        if (!fs.TimeAMString.empty() && AnsiPos(AnsiUpperCase(fs.TimeAMString), AnsiUpperCase(rest)) > 0)
            numeric += " " + fs.TimeAMString;
        else if (!TrimRight(rest).empty())
            numeric += " " + fs.TimePMString;
    }
    return TryStrToTime(numeric, time);
}

bool TcxCustomTimeEditProperties::IsEditValueValid(const Variant& editValue, bool)
{
    if (VarIsStr(editValue)) {
        // A copy, because IsDisplayValueValid rewrites its argument with the normalised text and
        // the edit value must stay as given.
        Variant text = editValue;
        return IsDisplayValueValid(text, true);
    }
    return VarIsNull(editValue) || VarIsEmpty(editValue) || IsTimeValue(editValue);
}

// On success the value is replaced by the time in the editor's format; on failure it is left
// untouched.
bool TcxCustomTimeEditProperties::IsDisplayValueValid(Variant& value, bool)
{
    TDateTime time = 0;
    if (!TextToTime(VarToStr(value), time))
        return false;
    value = Variant(FormatTime(time));
    return true;
}

void TcxCustomTimeEditProperties::GetEmptyEditValue(Variant& value)
{
    value = Variant(FormatTime(0));
}

void TcxCustomTimeEditProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused)
{
    if (VarIsNull(editValue) || VarIsEmpty(editValue)) {
        // A focused editor needs text that fills the mask, so a missing value starts at midnight;
        // unfocused it shows nothing.
        displayValue = Variant(isFocused ? FormatTime(0) : AnsiString());
        return;
    }
    if (!IsTimeValue(editValue) && !VarIsStr(editValue))
        throw EConvertError(AnsiString(STimeEditConvertError));
    TDateTime value = 0;
    if (VarIsStr(editValue)) {
        // What cannot be read as a time is shown as it stands, never as some other time.
        if (!TextToTime(VarToStr(editValue), value)) {
            displayValue = editValue;
            return;
        }
    } else {
        // A number is taken as days, with the time in the fraction: 0.25 shows as 06:00:00. It is
        // not a count of seconds.
        value = editValue.AsDouble();
    }
    // True when there is no date to show. With FShowDate on, 0.5 is a time only, while 45000.5 has
    // a date and is shown unfocused as date and time, whatever FUseTimeFormatWhenUnfocused says.
    const bool timeOnly = value == 0 || !FShowDate || DateOf(value) == 0;
    AnsiString text;
    if (isFocused || (FUseTimeFormatWhenUnfocused && timeOnly))
        text = FormatTime(value);
    else if (timeOnly)
        text = TimeToStr(value);
    else
        text = DateTimeToStr(value);
    displayValue = Variant(TrimRight(text));
}

void TcxCustomTimeEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                       TcxCustomEdit* edit)
{
    TDateTime time = 0;
    const AnsiString text = VarToStr(displayValue);
    // Worked out before the inherited call, which takes displayValue by reference and may change
    // it. Blank text passes here and is left to the mask check.
    const bool parses = TrimRight(text).empty() || TextToTime(text, time);
    // The spin editor's number check does not apply: the mask and the time do.
    TcxCustomMaskEditProperties::ValidateDisplayValue(displayValue, errorText, error, edit);
    // Text that is no time overrides the inherited result and message. An error found only by the
    // mask check keeps its own message if it has one.
    if (!parses) {
        error = true;
        errorText = TCaption(STimeEditConvertError);
    } else if (error && errorText.empty()) {
        errorText = TCaption(STimeEditConvertError);
    }
}

std::unique_ptr<TcxMaskEditCustomMode> TcxCustomTimeEditProperties::CreateMode(TcxEditMaskKind kind,
                                                                                MaskEditHost* edit) const
{
    if (kind != emkStandard)
        return TcxCustomSpinEditProperties::CreateMode(kind, edit);
    // The mode keeps a plain pointer to these settings to ask for time parts, so it must not
    // outlive them.
    return std::make_unique<TcxTimeEditMaskMode>(edit, GetModeSettings(), this);
}

char TcxTimeEditMaskMode::GetBlank(int position) const
{
    return FProperties->GetTimePart(position) == tpAMPM ? '\0' : '0';
}

int TcxCustomTimeEditProperties::GetTimePartStart(TcxTimePart part) const
{
    // The designator starts after the digits and one blank: 10, 7 or 4 by format. The other parts
    // are three characters apart: 1, 4 and 7.
    return part == tpAMPM ? 10 - 3 * int(FTimeFormat) : 3 * int(part) + 1;
}

TcxTimePart TcxCustomTimeEditProperties::GetTimePart(int position) const
{
    const int maxLength = const_cast<TcxCustomTimeEditProperties*>(this)->GetMaxLength();
    // A caret behind the last character belongs to the last part.
    if (maxLength > 0 && position > maxLength)
        position = maxLength;
    // This includes the blank before the designator: position 9 of "hh:nn:ss ampm" is already
    // tpAMPM.
    if (position > GetNumericPartLength() && !FUse24HourFormat)
        return tpAMPM;
    const AnsiString format = UpperCase(GetDisplayFormat());
    const int length = int(format.size());
    auto letterAt = [&](int p) { return format[std::size_t(std::clamp(p, 1, length) - 1)]; };
    // A separator belongs to the part after it. Position 3 of "HH:NN:SS" is ':', so position 4 is
    // read and gives tpMin.
    char letter = letterAt(position);
    if (letter != 'H' && letter != 'N' && letter != 'S')
        letter = letterAt(position + 1);
    return letter == 'H' ? tpHour : letter == 'N' ? tpMin : tpSec;
}

void TcxCustomTimeEditProperties::GetTimePartInfo(int position, TcxTimePartInfo& info) const
{
    info.Part = GetTimePart(position);
    info.Start = GetTimePartStart(info.Part);
    info.Length = GetTimePartLength(info.Part);
    info.DesignatorKind = 2;
    info.Use24HourFormat = FUse24HourFormat;
}

template <> void ClassDescription<TcxTimeEditPropertiesValues>::Describe(TClassTables& t)
{
    using V = TcxTimeEditPropertiesValues;
    t.Property("DisplayFormat", &V::GetDisplayFormat, &V::SetDisplayFormat).Default(false);
    t.Property("EditFormat", &V::GetEditFormat, &V::SetEditFormat).Default(false);
    // The mask sets the text length again whenever it is applied: nothing of the form's.
    t.Property("MaxLength", &V::GetMaxLength, &V::SetMaxLength).Stored(false);
    // These three flags start as true because the constructor assigns the bounds and the value
    // type.
    t.Property("MaxValue", &V::GetMaxValue, &V::SetMaxValue).Default(true);
    t.Property("MinValue", &V::GetMinValue, &V::SetMinValue).Default(true);
    t.Property("ValueType", &V::GetValueType, &V::SetValueType).Default(true);
}
IMPLEMENT_CLASS(TcxTimeEditPropertiesValues)

template <>
void ClassDescription<TcxCustomTimeEditProperties>::Describe(TClassTables& t)
{
    using C = TcxCustomTimeEditProperties;
    // The defaults of the time settings must match the field initialisers in the class: a property
    // at its default is not written to the form, so a new object has to start with the same value.
    t.Property("AutoCorrectHours", &C::GetAutoCorrectHours, &C::SetAutoCorrectHours).Default(true);
    t.Property("Circular", &C::GetCircular, &C::SetCircular).Default(false);
    t.Property("ShowDate", &C::GetShowDate, &C::SetShowDate).Default(false);
    t.Property("TimeFormat", &C::GetTimeFormat, &C::SetTimeFormat, TimeEditTimeFormatInfo).Default(tfHourMinSec);
    t.Property("Use24HourFormat", &C::GetUse24HourFormat, &C::SetUse24HourFormat).Default(true);
    t.Property("UseTimeFormatWhenUnfocused", &C::GetUseTimeFormatWhenUnfocused, &C::SetUseTimeFormatWhenUnfocused)
        .Default(true);
}
IMPLEMENT_CLASS(TcxCustomTimeEditProperties)

template <> void ClassDescription<TcxTimeEditProperties>::Describe(TClassTables& t)
{
    PublishEditProperties(
        t,
        "Alignment AutoSelect BeepOnError ClearKey HideSelection ImeMode ImeName UseLeftAlignmentOnEditing "
        "ValidateOnEnter OnChange OnEditValueChanged OnValidate",
        {{"ValidateOnEnter", true}});
    // Stored whole, unlike the other kinds' flags: no value of the time settings marks them.
    using P = TcxTimeEditProperties;
    t.Property("AssignedValues", &P::GetAssignedValues, &P::SetAssignedValues);
}
IMPLEMENT_CLASS(TcxTimeEditProperties)
