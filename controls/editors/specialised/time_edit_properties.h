#pragma once

#include "controls/editors/format_controller.h"
#include "controls/editors/specialised/spin_edit_properties.h"

#include <memory>

// The settings of the time editor: a spin editor whose value is the seconds since midnight
// (0 to 86399), typed and shown through a fixed-width mask of hours, minutes, seconds and, on a
// 12-hour clock, the locale's AM/PM designator.

enum TcxTimeEditTimeFormat
{
    tfHourMinSec,
    tfHourMin,
    tfHour
};
extern const TEnumInfo TimeEditTimeFormatInfo;

// The parts of a time text.
enum TcxTimePart
{
    tpHour,
    tpMin,
    tpSec,
    tpAMPM
};

// What the typing rules need to know of a position: the part there, where it starts (1-based),
// its length, how the designator is written (2: the locale's own strings) and the clock.
struct TcxTimePartInfo
{
    TcxTimePart Part = tpHour;
    int Start = 1;
    int Length = 2;
    int DesignatorKind = 2;
    bool Use24HourFormat = true;
};

// The display format (FormatDateTime picture) and edit mask of a time format and clock.
AnsiString TimeEditDisplayFormat(TcxTimeEditTimeFormat format, bool use24HourFormat);
AnsiString TimeEditMask(TcxTimeEditTimeFormat format, bool use24HourFormat);
// Rebuilds the 12-hour masks from the locale's PM designator: every blank of it stays a blank,
// every other character becomes an optional character of the mask.
void RebuildTimeEditMasks();
// The seconds of a day.
inline constexpr int kSecondsPerDay = 86400;

class TcxCustomTimeEditProperties;

// The standard mask mode of the time editor: deleting writes "0" in a time part and leaves the
// designator alone.
class TcxTimeEditMaskMode : public TcxMaskEditStandardMode
{
public:
    TcxTimeEditMaskMode(MaskEditHost* edit, const MaskModeSettings& settings,
                        const TcxCustomTimeEditProperties* properties)
        : TcxMaskEditStandardMode(edit, settings), FProperties(properties)
    {
    }
    char GetBlank(int position) const override;

private:
    const TcxCustomTimeEditProperties* FProperties;
};

// The assigned flags of the time settings. The settings assign their value type, bounds and text
// length as they are made, and publish none of those values but the type, so the flags
// themselves are what a form stores: a form writes each flag that differs from how the settings
// start.
class TcxTimeEditPropertiesValues : public TcxSpinEditPropertiesValues
{
    DECLARE_CLASS(TcxTimeEditPropertiesValues, TcxSpinEditPropertiesValues)

public:
    using TcxSpinEditPropertiesValues::TcxSpinEditPropertiesValues;
};

class TcxCustomTimeEditProperties : public TcxCustomSpinEditProperties
{
    DECLARE_CLASS(TcxCustomTimeEditProperties, TcxCustomSpinEditProperties)

public:
    explicit TcxCustomTimeEditProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;
    TClass GetAssignedValuesClass() const override;
    TcxEditDisplayFormatOptions GetDisplayFormatOptions() const override
    {
        return {dfoDataDisplayFormat, dfoNotForCurrency};
    }
    TClass GetEditControlClass() const override;
    bool IsEditValueValid(const Variant& editValue, bool isInplace) override;
    // The text of a value: the editor's format while focused (or when the unfocused text uses
    // it), else the locale's time or date-and-time text. A value that cannot be read as a time
    // shows as it stands.
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    // A text that is no time is refused with "Could not convert to time".
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;
    void GetEmptyEditValue(Variant& value) override;
    bool IsEditValueNumeric() override { return false; }
    bool IsDisplayValueValid(Variant& value, bool focused) override;
    bool CanSpinToBound() const override { return false; }
    bool ParsesDisplayValueAsNumber() const override { return false; }
    Variant ConvertToTypedValue(const Variant&) override { return Variant(Integer(0)); }
    bool PreserveSelectionOnSpin() const override { return true; }
    std::unique_ptr<TcxMaskEditCustomMode> CreateMode(TcxEditMaskKind kind, MaskEditHost* edit) const override;

    // Applies the mask of the format table again (the locale changed).
    void FormatChanged() override;
    AnsiString GetDisplayFormat() const { return TimeEditDisplayFormat(FTimeFormat, FUse24HourFormat); }
    // The text of a time of day in the editor's format, trailing blanks cut.
    AnsiString FormatTime(TDateTime time) const;
    // Reads a time text as the editor writes it (the designator may stand without a blank);
    // false when it is no time.
    bool TextToTime(const AnsiString& text, TDateTime& time) const;
    // The length of the hours-minutes-seconds part: 8, 5 or 2.
    int GetNumericPartLength() const { return (3 - int(FTimeFormat)) * 3 - 1; }
    TcxTimePart GetTimePart(int position) const;
    void GetTimePartInfo(int position, TcxTimePartInfo& info) const;
    int GetTimePartLength(TcxTimePart) const { return 2; }
    int GetTimePartStart(TcxTimePart part) const;

    TcxTimeEditTimeFormat GetTimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(TcxTimeEditTimeFormat value);
    bool GetUse24HourFormat() const { return FUse24HourFormat; }
    void SetUse24HourFormat(bool value);
    bool GetShowDate() const { return FShowDate; }
    void SetShowDate(bool value);
    bool GetUseTimeFormatWhenUnfocused() const { return FUseTimeFormatWhenUnfocused; }
    void SetUseTimeFormatWhenUnfocused(bool value);
    bool GetAutoCorrectHours() const { return FAutoCorrectHours; }
    void SetAutoCorrectHours(bool value) { FAutoCorrectHours = value; }

private:
    void ApplyEditMask();

    TcxTimeEditTimeFormat FTimeFormat = tfHourMinSec;
    bool FUse24HourFormat = true;
    bool FShowDate = false;
    bool FUseTimeFormatWhenUnfocused = true;
    bool FAutoCorrectHours = true;
};

class TcxTimeEditProperties : public TcxCustomTimeEditProperties
{
    DECLARE_CLASS(TcxTimeEditProperties, TcxCustomTimeEditProperties)

public:
    using TcxCustomTimeEditProperties::TcxCustomTimeEditProperties;
};

// Rebuilds the 12-hour masks whenever the locale's formats change.
class TcxTimeEditFormatListener : public IcxFormatListener
{
public:
    TcxTimeEditFormatListener();
    ~TcxTimeEditFormatListener() override;
    void FormatChanged() override { RebuildTimeEditMasks(); }
};
