#pragma once

#include "controls/editors/popup_edit.h"
#include "controls/editors/popup_edit_properties.h"
#include "controls/editors/popup_edit_window.h"
#include "controls/editors/specialised/calendar.h"

// The date editor: a popup edit whose text is a date (optionally with a time) and whose
// drop-down holds a calendar. Typed text is read as free text with date phrases, through a
// standard mask or through a regular-expression mask.

enum TcxInputKind
{
    ikStandard,
    ikMask,
    ikRegExpr
};
extern const TEnumInfo InputKindInfo;

enum TDateOnError
{
    deNoChange,
    deToday,
    deNull
};
extern const TEnumInfo DateOnErrorInfo;
extern const TEnumInfo CalendarKindInfo;

class TcxDateEditPropertiesValues : public TcxTextEditPropertiesValues
{
    DECLARE_CLASS(TcxDateEditPropertiesValues, TcxTextEditPropertiesValues)

public:
    using TcxTextEditPropertiesValues::TcxTextEditPropertiesValues;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    bool GetDateButtons() const { return FDateButtons; }
    void SetDateButtons(bool value) { SetFlag(FDateButtons, value); }
    bool GetInputKind() const { return FInputKind; }
    void SetInputKind(bool value) { SetFlag(FInputKind, value); }

private:
    bool FDateButtons = false;
    bool FInputKind = false;
};

class TcxCustomDateEdit;
class TcxCustomDateEditProperties;

// The standard mask mode of the date editor: deleting writes "0" in a time part, leaves the
// designator alone and blanks the date.
class TcxDateEditMaskStandardMode : public TcxMaskEditStandardMode
{
public:
    TcxDateEditMaskStandardMode(MaskEditHost* edit, const MaskModeSettings& settings,
                                const TcxCustomDateEditProperties* properties)
        : TcxMaskEditStandardMode(edit, settings), FProperties(properties)
    {
    }
    char GetBlank(int position) const override;

private:
    const TcxCustomDateEditProperties* FProperties;
};

class TcxCustomDateEditProperties : public TcxCustomPopupEditProperties
{
    DECLARE_CLASS(TcxCustomDateEditProperties, TcxCustomPopupEditProperties)

public:
    explicit TcxCustomDateEditProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;
    TClass GetAssignedValuesClass() const override;
    TcxEditDisplayFormatOptions GetDisplayFormatOptions() const override
    {
        return {dfoDataDisplayFormat, dfoNotForCurrency};
    }
    TClass GetEditControlClass() const override;
    TClass GetPopupWindowClass() const override;
    void Changed() override;
    bool IsEditValueValid(const Variant& editValue, bool isInplace) override;
    // Null, an empty text or the null date show the empty text; a value that is no date raises
    // "Could not convert to date".
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;
    bool IsEditValueNumeric() override { return true; }
    // A bound of 0 is none; two bounds apply only when the maximum is above the minimum.
    bool IsValueBoundDefined(bool isMaximum) override;
    bool IsDisplayValueValid(Variant& value, bool focused) override;
    std::unique_ptr<TcxMaskEditCustomMode> CreateMode(TcxEditMaskKind kind, MaskEditHost* edit) const override;
    // The blank a deleted character leaves at a 1-based position: "0" in a time part, none in
    // the designator, the mask's blank elsewhere.
    char GetBlankCharAt(int position, char maskBlank) const;

    void UpdateEditMask();
    AnsiString GetEmptyText(bool focused);
    // Null for the empty text; the date of a text, today (or now) for an unreadable one under
    // deToday, else Null.
    void TextToDate(const AnsiString& text, Variant& value);
    bool NeedShowTime(bool focused, TDateTime date) const;
    // The text of a date as the editor shows it focused (editing) or not.
    AnsiString DateToText(TDateTime date, bool focused);

    bool GetArrowsForYear() const { return FArrowsForYear; }
    void SetArrowsForYear(bool value);
    TDateButtons GetDateButtons() const;
    void SetDateButtons(TDateButtons value);
    bool IsDateButtonsStored() const;
    TDateOnError GetDateOnError() const { return FDateOnError; }
    void SetDateOnError(TDateOnError value);
    TcxInputKind GetInputKind() const;
    void SetInputKind(TcxInputKind value);
    bool IsInputKindStored() const;
    TcxCalendarKind GetKind() const { return FKind; }
    void SetKind(TcxCalendarKind value);
    TDateTime GetMaxDate() { return GetMaxValue(); }
    void SetMaxDate(TDateTime value) { SetMaxValue(value); }
    TDateTime GetMinDate() { return GetMinValue(); }
    void SetMinDate(TDateTime value) { SetMinValue(value); }
    bool GetSaveTime() const { return FSaveTime; }
    void SetSaveTime(bool value);
    bool GetShowTime() const { return FShowTime; }
    void SetShowTime(bool value);
    bool GetWeekNumbers() const { return FWeekNumbers; }
    void SetWeekNumbers(bool value);
    bool GetYearsInMonthList() const { return FYearsInMonthList; }
    void SetYearsInMonthList(bool value);
    TcxDateEditPropertiesValues* GetDateAssignedValues() const;

private:
    bool FArrowsForYear = true;
    TDateButtons FDateButtons{btnClear, btnToday};
    TDateOnError FDateOnError = deNoChange;
    TcxInputKind FInputKind = ikRegExpr;
    TcxCalendarKind FKind = ckDate;
    bool FSaveTime = true;
    bool FShowTime = true;
    bool FWeekNumbers = false;
    bool FYearsInMonthList = true;
    bool FUpdatingMask = false;
};

class TcxDateEditProperties : public TcxCustomDateEditProperties
{
    DECLARE_CLASS(TcxDateEditProperties, TcxCustomDateEditProperties)

public:
    using TcxCustomDateEditProperties::TcxCustomDateEditProperties;
};

// The date editor's drop-down: the keys that close the calendar also close it from the
// calendar's buttons and its time editor.
class TcxDateEditPopupWindow : public TcxPopupEditPopupWindow
{
    DECLARE_CLASS(TcxDateEditPopupWindow, TcxPopupEditPopupWindow)

public:
    using TcxPopupEditPopupWindow::TcxPopupEditPopupWindow;

protected:
    void KeyDown(Word& key, TShiftState shift) override;
};

class TcxCustomDateEdit : public TcxCustomPopupEdit
{
    DECLARE_CLASS(TcxCustomDateEdit, TcxCustomPopupEdit)

public:
    explicit TcxCustomDateEdit(TComponent* owner);
    ~TcxCustomDateEdit() override;

    TcxCustomDateEditProperties* GetDateProperties() const;
    TcxCustomDateEditProperties* GetActiveDateProperties();
    TcxPopupCalendar* GetCalendar() const { return FCalendar; }

    // The null date for no value.
    TDateTime GetDate();
    void SetDate(TDateTime value);
    TDateTime GetSavedTime() const { return FSavedTime; }
    void SetSavedTime(TDateTime value) { FSavedTime = value; }
    TDateTime GetDateAtPopup() const { return FDateAtPopup; }

    void Clear() override;
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void DropDown() override;
    // In the controller's own date-time mask the time parts follow the time editor's typing rules.
    bool CanTypeCharAt(char& c, int position) override;

protected:
    TcxCustomDateEdit(TComponent* owner, TClass propertiesClass);

    void InternalGetEditingValue(Variant& value) override;
    void InternalSetEditValue(const Variant& value, bool validateEditValue) override;
    void InternalCheckEditorValueBounds() override;
    bool IsMaskActive() override;
    void SetTextAsDisplayValue() override {}
    void SetupPopupWindow() override;
    void CreatePopupWindow() override;
    void PopupWindowShowed(TObject* sender) override;

private:
    void CalendarDateChosen(TObject* sender);

    TcxPopupCalendar* FCalendar = nullptr;
    TDateTime FDateAtPopup = NullDate;
    TDateTime FSavedTime = 0;
};

class TcxDateEdit : public TcxCustomDateEdit
{
    DECLARE_CLASS(TcxDateEdit, TcxCustomDateEdit)

public:
    explicit TcxDateEdit(TComponent* owner);
    TcxDateEditProperties* GetProperties() const;
    void SetProperties(TcxDateEditProperties* value);
};

// A date column is filtered with a date editor that clears unreadable text and keeps times.
class TcxFilterDateEditHelper : public TcxFilterDropDownEditHelper
{
    DECLARE_CLASS(TcxFilterDateEditHelper, TcxFilterDropDownEditHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

void InitializeDateEditUnit();
void FinalizeDateEditUnit();
