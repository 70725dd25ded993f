/*
 * Edits dates as text with a drop-down calendar. The properties object converts between text and
 * date, lays out a value for display, and checks and corrects typed text. A kind without a time
 * still carries one along: FSavedTime keeps the time of day of the stored value, so that a new
 * date typed or set is joined with it while SaveTime is on. The buttons and the input kind follow
 * the calendar kind until assigned, and a change of settings rebuilds the edit mask. The calendar
 * is filled in SetupPopupWindow and answers through CalendarDateChosen.
 */
#include "controls/editors/specialised/date_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/format_controller.h"
#include "controls/editors/smart_date.h"
#include "controls/editors/specialised/date_edit_strings.h"
#include "controls/editors/specialised/numeric_filter_operators.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/editors/specialised/time_edit.h"
#include "platform/classes/class_registry.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_routines.h"
#include "platform/rtl/variant.h"
#include "platform/user/virtual_keys.h"

#include <cmath>

const TEnumInfo InputKindInfo{{"ikStandard", "ikMask", "ikRegExpr"}};
const TEnumInfo DateOnErrorInfo{{"deNoChange", "deToday", "deNull"}};
const TEnumInfo CalendarKindInfo{{"ckDate", "ckDateTime"}};
const TEnumInfo DateButtonInfo{{"btnClear", "btnNow", "btnToday", "btnOk"}};

namespace
{
bool IsDateValue(const Variant& value)
{
    // Plain numbers count as dates because a date is a day number with the time as its fraction.
    // Strings do not; callers parse those themselves.
    return VarType(value) == varDate || VarIsNumeric(value);
}

// Whole days plus a time of day, the time counted away from day 0.
TDateTime WithTime(TDateTime date, TDateTime time)
{
    // The date's own time is replaced, and of the time argument only the fraction is used, without
    // its sign. Day 10 with 0.25 gives 10.25, and day -2 with 0.25 gives -2.25: before day 0 the
    // fraction grows downwards, so adding it would name another day.
    const TDateTime day = DateOf(date);
    return day + (day >= 0 ? 1 : -1) * std::fabs(Frac(time));
}
} // namespace

// --- Assigned flags -------------------------------------------------------------------------

void TcxDateEditPropertiesValues::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TcxDateEditPropertiesValues*>(source)) {
        BeginUpdate();
        TcxTextEditPropertiesValues::Assign(source);
        SetDateButtons(other->FDateButtons);
        SetInputKind(other->FInputKind);
        EndUpdate();
        return;
    }
    TcxTextEditPropertiesValues::Assign(source);
}

void TcxDateEditPropertiesValues::RestoreDefaults()
{
    BeginUpdate();
    TcxTextEditPropertiesValues::RestoreDefaults();
    SetDateButtons(false);
    SetInputKind(false);
    EndUpdate();
}

template <> void ClassDescription<TcxDateEditPropertiesValues>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxDateEditPropertiesValues)

// --- Settings -------------------------------------------------------------------------------

TcxCustomDateEditProperties::TcxCustomDateEditProperties(TPersistent* owner) : TcxCustomPopupEditProperties(owner)
{
    BeginUpdate();
    SetCaseInsensitive(true);
    SetImmediateDropDown(false);
    SetPopupSizeable(false);
    UpdateEditMask();
    EndUpdate(false);
}

TClass TcxCustomDateEditProperties::GetAssignedValuesClass() const
{
    return ClassOf<TcxDateEditPropertiesValues>();
}

TcxDateEditPropertiesValues* TcxCustomDateEditProperties::GetDateAssignedValues() const
{
    return static_cast<TcxDateEditPropertiesValues*>(GetAssignedValues());
}

TClass TcxCustomDateEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxDateEdit>();
}

TClass TcxCustomDateEditProperties::GetPopupWindowClass() const
{
    return ClassOf<TcxDateEditPopupWindow>();
}

void TcxCustomDateEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomDateEditProperties*>(source);
    BeginUpdate();
    TcxCustomPopupEditProperties::Assign(source);
    if (other != nullptr) {
        FArrowsForYear = other->FArrowsForYear;
        // Both flags are cleared first, so a source that leaves a setting unassigned returns this
        // object to the default of its kind. The source's flags and fields are read directly
        // because its getters would answer with the effective value and hide whether it was
        // assigned.
        GetDateAssignedValues()->SetDateButtons(false);
        GetDateAssignedValues()->SetInputKind(false);
        if (other->GetDateAssignedValues()->GetDateButtons())
            SetDateButtons(other->FDateButtons);
        if (other->GetDateAssignedValues()->GetInputKind())
            SetInputKind(other->FInputKind);
        FDateOnError = other->FDateOnError;
        FKind = other->FKind;
        FSaveTime = other->FSaveTime;
        FShowTime = other->FShowTime;
        FWeekNumbers = other->FWeekNumbers;
        FYearsInMonthList = other->FYearsInMonthList;
        // These fields are written past their setters, and SetInputKind above may have built a
        // mask for the old kind. This call rebuilds the mask from the final values.
        Changed();
    }
    EndUpdate();
}

void TcxCustomDateEditProperties::Changed()
{
    // Should setting the mask itself report a change, the flag keeps that report from starting
    // UpdateEditMask again without end.
    if (!FUpdatingMask)
        UpdateEditMask();
    TcxCustomPopupEditProperties::Changed();
}

void TcxCustomDateEditProperties::UpdateEditMask()
{
    FUpdatingMask = true;
    TcxFormatController* controller = GetFormatController();
    const bool dateTime = FKind == ckDateTime;
    switch (GetInputKind()) {
    case ikMask:
        SetMaskKind(emkStandard);
        SetEditMask(dateTime ? controller->StandardDateTimeEditMask() : controller->StandardDateEditMask());
        break;
    case ikRegExpr:
        SetMaskKind(emkRegExprEx);
        SetEditMask(dateTime ? controller->RegExprDateTimeEditMask() : controller->RegExprDateEditMask());
        break;
    default:
        SetEditMask("");
        break;
    }
    FUpdatingMask = false;
}

TDateButtons TcxCustomDateEditProperties::GetDateButtons() const
{
    if (GetDateAssignedValues()->GetDateButtons())
        return FDateButtons;
    return FKind == ckDate ? TDateButtons{btnClear, btnToday} : TDateButtons{btnClear, btnNow};
}

void TcxCustomDateEditProperties::SetDateButtons(TDateButtons value)
{
    GetDateAssignedValues()->SetDateButtons(true);
    if (FDateButtons == value)
        return;
    FDateButtons = value;
    Changed();
}

bool TcxCustomDateEditProperties::IsDateButtonsStored() const
{
    return GetDateAssignedValues()->GetDateButtons();
}

TcxInputKind TcxCustomDateEditProperties::GetInputKind() const
{
    if (GetDateAssignedValues()->GetInputKind())
        return FInputKind;
    // While unassigned, a plain date is typed against the regular expression and a date with time
    // against the standard mask, so a change of Kind can switch the input kind too.
    return FKind == ckDate ? ikRegExpr : ikMask;
}

void TcxCustomDateEditProperties::SetInputKind(TcxInputKind value)
{
    // The flag is read before it is set. While unassigned, the effective input kind may differ
    // from FInputKind, so assigning the value already in the field can be a real change and needs
    // a new mask.
    const bool wasAssigned = GetDateAssignedValues()->GetInputKind();
    GetDateAssignedValues()->SetInputKind(true);
    if (FInputKind == value && wasAssigned)
        return;
    FInputKind = value;
    Changed();
}

bool TcxCustomDateEditProperties::IsInputKindStored() const
{
    return GetDateAssignedValues()->GetInputKind();
}

// Each generated setter ends in Changed, which rebuilds the mask. Kind depends on this, as both
// the mask and the default input kind differ between a date and a date with time.
#define CX_DATE_SETTER(Name, Type, Field)                                                                              \
    void TcxCustomDateEditProperties::Set##Name(Type value)                                                            \
    {                                                                                                                  \
        if (Field == value)                                                                                            \
            return;                                                                                                    \
        Field = value;                                                                                                 \
        Changed();                                                                                                     \
    }
CX_DATE_SETTER(ArrowsForYear, bool, FArrowsForYear)
CX_DATE_SETTER(DateOnError, TDateOnError, FDateOnError)
CX_DATE_SETTER(Kind, TcxCalendarKind, FKind)
CX_DATE_SETTER(SaveTime, bool, FSaveTime)
CX_DATE_SETTER(ShowTime, bool, FShowTime)
CX_DATE_SETTER(WeekNumbers, bool, FWeekNumbers)
CX_DATE_SETTER(YearsInMonthList, bool, FYearsInMonthList)
#undef CX_DATE_SETTER

bool TcxCustomDateEditProperties::IsValueBoundDefined(bool isMaximum)
{
    // A bound of 0 means not set. With a minimum of 100 and a maximum of 200 both apply, with 100
    // and 0 just the minimum does, and with 200 and 100 neither, as a maximum must lie above the
    // minimum.
    const double lowest = GetMinValue();
    const double highest = GetMaxValue();
    if (lowest != 0 && highest != 0)
        return highest > lowest;
    return (isMaximum ? highest : lowest) != 0;
}

std::unique_ptr<TcxMaskEditCustomMode> TcxCustomDateEditProperties::CreateMode(TcxEditMaskKind kind,
                                                                                MaskEditHost* edit) const
{
    if (kind != emkStandard)
        return TcxCustomPopupEditProperties::CreateMode(kind, edit);
    // The standard mask gets a mode of its own so that its blanks can depend on the date or time
    // part. It asks these properties for them through GetBlankCharAt, so they must outlive it.
    return std::make_unique<TcxDateEditMaskStandardMode>(edit, GetModeSettings(), this);
}

char TcxCustomDateEditProperties::GetBlankCharAt(int position, char maskBlank) const
{
    TcxFormatController* controller = GetFormatController();
    const TcxDateTimeFormatInfo& format =
        FKind == ckDateTime ? controller->DateTimeFormatInfo() : controller->DateFormatInfo();
    TcxDateTimeFormatItemKind kind = dtikString;
    int start = 0, length = 0, ampmKind = 0;
    if (!GetDateTimeFormatItemAt(format, FormatSettings(), position, kind, start, length, ampmKind))
        return maskBlank;
    if (kind == dtikTimeSuffix)
        return '\0';
    // Time places left alone hold 0 and so still form digits that can be read; date places keep
    // the mask's blank.
    return kind == dtikHour || kind == dtikMin || kind == dtikSec ? '0' : maskBlank;
}

char TcxDateEditMaskStandardMode::GetBlank(int position) const
{
    return FProperties->GetBlankCharAt(position, TcxMaskEditStandardMode::GetBlank(position));
}

AnsiString TcxCustomDateEditProperties::GetEmptyText(bool focused)
{
    if (!IsMasked())
        return {};
    Variant display;
    // The mask class is called by name. This class's own PrepareDisplayValue asks GetEmptyText for
    // an empty value, so calling it here would never end.
    TcxCustomMaskEditProperties::PrepareDisplayValue(Variant(AnsiString()), display, focused);
    AnsiString text = VarToStr(display);
    // The controller's own date-time mask shows the AM/PM designator already: it cannot be typed.
    TcxFormatController* controller = GetFormatController();
    if (FKind != ckDateTime || GetInputKind() != ikMask || GetEditMask() != controller->StandardDateTimeEditMask())
        return text;
    std::size_t width = 0;
    for (const TcxDateTimeFormatItem& item : controller->DateTimeFormatInfo().Items)
        if (item.Kind == dtikTimeSuffix)
            width = std::size_t(GetFormatItemWidth(item, FormatSettings()));
    // Day 1 at midnight is formatted only for its ending, the designator of midnight. With a width
    // of 2, the last two characters of the blank text are replaced by the last two of this one,
    // which relies on the designator standing last.
    const AnsiString dayOne = DateToText(1.0, focused);
    if (width > 0 && text.size() >= width && dayOne.size() >= width)
        text.replace(text.size() - width, width, dayOne.substr(dayOne.size() - width));
    return text;
}

void TcxCustomDateEditProperties::TextToDate(const AnsiString& text, Variant& value)
{
    value = Null();
    // Both blank forms are compared because the text may come from a focused or an unfocused
    // editor, and a mask's blank text need not be empty after trimming.
    if (TrimRight(text).empty() || text == GetEmptyText(true) || text == GetEmptyText(false))
        return;
    TDateTime date = NullDate;
    if (SmartTextToDate(text, date) && date != NullDate) {
        value = VarFromDateTime(date);
        return;
    }
    // Unreadable text turns into the current day only under deToday; the other settings leave Null
    // here, and ValidateDisplayValue tells them apart.
    if (FDateOnError == deToday)
        value = VarFromDateTime(FKind == ckDateTime ? Now() : Date());
}

bool TcxCustomDateEditProperties::NeedShowTime(bool focused, TDateTime date) const
{
    const bool hasTime = Frac(date) != 0;
    // A focused date-time editor with the mask shows the time even at midnight, so that its places
    // are there to be filled. A plain date shows its time while focused only in free text with
    // ShowTime on.
    if (focused) {
        if (FKind == ckDateTime)
            return hasTime || GetInputKind() == ikMask;
        return hasTime && FShowTime && GetInputKind() == ikStandard;
    }
    return FKind == ckDateTime || FShowTime;
}

AnsiString TcxCustomDateEditProperties::DateToText(TDateTime date, bool focused)
{
    const bool withTime = NeedShowTime(focused, date);
    if (!withTime)
        date = DateOf(date);
    AnsiString text;
    // A plain date with ShowTime on can get here with withTime set although it has no time; the
    // extra test leaves the time out then. Unfocused, 100.5 is shown with its time and 100.0 as
    // the date alone.
    DateTimeToText(focused && GetInputKind() != ikStandard, withTime && (FKind == ckDateTime || Frac(date) != 0), true,
                   text, date);
    return TrimRight(text);
}

void TcxCustomDateEditProperties::PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused)
{
    if (VarIsNull(editValue) || VarIsEmpty(editValue) || (VarIsStr(editValue) && VarToStr(editValue).empty()) ||
        VarIsNullDate(editValue)) {
        displayValue = Variant(GetEmptyText(isFocused));
        return;
    }
    TDateTime date = NullDate;
    if (VarIsStr(editValue)) {
        Variant parsed;
        TextToDate(VarToStr(editValue), parsed);
        // An unreadable string is an error here unless DateOnError made TextToDate answer with the
        // current day.
        if (VarIsNull(parsed) || VarIsNullDate(parsed))
            throw EConvertError(AnsiString(SDateEditConvertError));
        date = parsed.AsDouble();
    } else if (IsDateValue(editValue)) {
        date = editValue.AsDouble();
    } else {
        throw EConvertError(AnsiString(SDateEditConvertError));
    }
    AnsiString text = DateToText(date, isFocused);
    // The mask is laid over the text only while focused, as this is when it is typed into. The
    // mask class is called directly because this override would parse the text as a date once
    // more.
    if (isFocused && IsMasked()) {
        Variant masked;
        TcxCustomMaskEditProperties::PrepareDisplayValue(Variant(text), masked, true);
        text = VarToStr(masked);
    }
    displayValue = Variant(text);
}

bool TcxCustomDateEditProperties::IsDisplayValueValid(Variant& value, bool focused)
{
    if (IsMasked())
        return TcxCustomPopupEditProperties::IsDisplayValueValid(value, focused);
    const AnsiString text = VarToStr(value);
    if (TrimRight(text).empty())
        return true;
    TDateTime date = NullDate;
    return SmartTextToDate(text, date) && date != NullDate;
}

bool TcxCustomDateEditProperties::IsEditValueValid(const Variant& editValue, bool)
{
    if (VarIsNull(editValue) || VarIsEmpty(editValue) || IsDateValue(editValue))
        return true;
    if (!VarIsStr(editValue))
        return false;
    if (VarToStr(editValue).empty())
        return true;
    try {
        Variant parsed;
        TextToDate(VarToStr(editValue), parsed);
        return !VarIsNull(parsed) && !VarIsNullDate(parsed);
    } catch (const Exception&) {
        return false;
    }
}

void TcxCustomDateEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                       TcxCustomEdit* edit)
{
    auto* dateEdit = dynamic_cast<TcxCustomDateEdit*>(edit);
    const AnsiString text = VarToStr(displayValue);
    const bool empty = TrimRight(text).empty() || text == GetEmptyText(true);
    TDateTime date = NullDate;
    bool parseError = false;
    // A blank text is no error: it keeps NullDate and clears the value below.
    if (!empty)
        parseError = !SmartTextToDate(text, date) || date == NullDate;
    // A validate handler is asked first, with the error already raised. It may clear the error by
    // supplying another text, but that text must parse too. DateOnError plays no part then.
    if (parseError && edit != nullptr && edit->HasValidateHandler()) {
        errorText = TCaption(SDateEditInvalidDate);
        error = true;
        DoValidate(displayValue, errorText, edit, error);
        if (!error)
            parseError = !SmartTextToDate(VarToStr(displayValue), date) || date == NullDate;
        if (parseError) {
            error = true;
            return;
        }
    } else if (parseError) {
        // Without a handler the setting decides: deToday goes on to the bound checks with the
        // current date, deNull takes the path of a blank text, and deNoChange stays an error.
        switch (FDateOnError) {
        case deToday:
            date = FKind == ckDateTime ? Now() : Date();
            parseError = false;
            break;
        case deNull:
            date = NullDate;
            parseError = false;
            break;
        default: break;
        }
    }
    if (parseError) {
        error = true;
        errorText = TCaption(SDateEditInvalidDate);
        if (dateEdit != nullptr) {
            AnsiString current;
            dateEdit->GetDisplayValue(current);
            displayValue = Variant(current);
        }
        return;
    }
    if (date == NullDate) {
        // Clearing the text clears the value, a saved time included.
        if (dateEdit != nullptr)
            dateEdit->SetSavedTime(0);
        displayValue = Variant(GetEmptyText(true));
        return;
    }
    // Bounds are compared with the time included, so with a maximum of 100 the value 100.5 is
    // already too late.
    if (IsValueBoundDefined(false) && date < GetMinValue()) {
        error = true;
        errorText = GetValidateErrorText(1);
        return;
    }
    if (IsValueBoundDefined(true) && date > GetMaxValue()) {
        error = true;
        errorText = GetValidateErrorText(1);
        return;
    }
    // A typed time replaces the saved one. A date typed without a time leaves the saved time alone
    // while SaveTime is on, for PrepareEditValue to join it with the new date; with SaveTime off
    // it is reset.
    if (FKind == ckDate && dateEdit != nullptr) {
        if (Frac(date) != 0)
            dateEdit->SetSavedTime(Frac(std::fabs(date)));
        else if (!FSaveTime)
            dateEdit->SetSavedTime(0);
    }
    // The text is rebuilt from the date, so a short or loose entry comes out in the full format.
    displayValue = Variant(DateToText(date, true));
    if (IsMasked()) {
        Variant masked;
        TcxCustomMaskEditProperties::PrepareDisplayValue(displayValue, masked, true);
        displayValue = masked;
    }
}

template <>
void ClassDescription<TcxCustomDateEditProperties>::Describe(TClassTables& t)
{
    using C = TcxCustomDateEditProperties;
    t.Property("ArrowsForYear", &C::GetArrowsForYear, &C::SetArrowsForYear).Default(true);
    // The defaults of DateButtons and InputKind depend on Kind, so no constant default can be
    // given; their assigned flags decide whether they are written.
    t.Property("DateButtons", &C::GetDateButtons, &C::SetDateButtons, DateButtonInfo)
        .Stored(&C::IsDateButtonsStored);
    t.Property("DateOnError", &C::GetDateOnError, &C::SetDateOnError, DateOnErrorInfo).Default(deNoChange);
    t.Property("InputKind", &C::GetInputKind, &C::SetInputKind, InputKindInfo).Stored(&C::IsInputKindStored);
    t.Property("Kind", &C::GetKind, &C::SetKind, CalendarKindInfo).Default(ckDate);
    // The bounds are the inherited MaxValue and MinValue under the names of dates.
    t.Property("MaxDate", &C::GetOwnMaxValue, &C::SetMaxValue).Stored(&C::IsMaxValueStored);
    t.Property("MinDate", &C::GetOwnMinValue, &C::SetMinValue).Stored(&C::IsMinValueStored);
    t.Property("PostPopupValueOnTab", &C::GetPostPopupValueOnTab, &C::SetPostPopupValueOnTab).Default(false);
    t.Property("SaveTime", &C::GetSaveTime, &C::SetSaveTime).Default(true);
    t.Property("ShowTime", &C::GetShowTime, &C::SetShowTime).Default(true);
    t.Property("WeekNumbers", &C::GetWeekNumbers, &C::SetWeekNumbers).Default(false);
    t.Property("YearsInMonthList", &C::GetYearsInMonthList, &C::SetYearsInMonthList).Default(true);
}
IMPLEMENT_CLASS(TcxCustomDateEditProperties)

template <> void ClassDescription<TcxDateEditProperties>::Describe(TClassTables& t)
{
    PublishEditProperties(t,
                          "Alignment AssignedValues AutoSelect ButtonGlyph ClearKey ImeMode ImeName "
                          "UseLeftAlignmentOnEditing ValidateOnEnter OnChange OnCloseUp OnEditValueChanged "
                          "OnInitPopup OnPopup OnValidate",
                          {{"ValidateOnEnter", true}});
}
IMPLEMENT_CLASS(TcxDateEditProperties)

// --- The drop-down window -------------------------------------------------------------------

void TcxDateEditPopupWindow::KeyDown(Word& key, TShiftState shift)
{
    auto* edit = dynamic_cast<TcxCustomDateEdit*>(GetOwnerControl());
    TcxPopupCalendar* calendar = edit != nullptr ? edit->GetCalendar() : nullptr;
    // The calendar's child that holds the focus (the time editor's inner edit stands for it).
    TWinControl* active = GetActiveControl();
    // The active control may sit deeper, so the walk goes up until the parent is the calendar. It
    // ends at nullptr when the calendar itself or something outside it is active.
    while (calendar != nullptr && active != nullptr && active->GetParent() != calendar)
        active = active->GetParent();
    // The calendar itself handles its keys; its child controls hand these on to it.
    if (calendar != nullptr && active != nullptr) {
        const TShiftState modifiers = shift * TShiftState{ssShift, ssCtrl, ssAlt};
        Integer reason = -1;
        if (key == VK_ESCAPE) {
            TcxTimeEdit* time = calendar->GetTimeEdit();
            // Escape closes the calendar from a button or from a time editor that was not changed;
            // in a changed one the key goes on to the base window.
            if (dynamic_cast<TcxButton*>(active) != nullptr || (active == time && !time->IsModifiedAfterEnter()))
                reason = 3;
        } else if ((key == VK_UP || key == VK_DOWN) && modifiers == TShiftState{ssAlt}) {
            reason = 2;
        } else if (key == VK_F4 && !shift.Contains(ssAlt)) {
            // Alt+F4 is left to the base handling, as it is the system's close key.
            reason = 2;
        }
        if (reason >= 0) {
            // The reason is handed to the calendar; zeroing the key marks it as used, so it is not
            // handled twice.
            calendar->HidePopups(reason);
            key = 0;
            return;
        }
    }
    TcxPopupEditPopupWindow::KeyDown(key, shift);
}

template <> void ClassDescription<TcxDateEditPopupWindow>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxDateEditPopupWindow)

// --- The control ----------------------------------------------------------------------------

TcxCustomDateEdit::TcxCustomDateEdit(TComponent* owner)
    : TcxCustomDateEdit(owner, ClassOf<TcxCustomDateEditProperties>())
{
}

TcxCustomDateEdit::TcxCustomDateEdit(TComponent* owner, TClass propertiesClass)
    : TcxCustomPopupEdit(owner, DropDownEditKind(propertiesClass))
{
    // The edit creates the calendar and deletes it in the destructor; the properties merely point
    // to it. The handler captures this, so the calendar must not outlive the edit.
    FCalendar = new TcxPopupCalendar(this);
    FCalendar->OnHidePopup = [this](TObject*, Integer reason) { ClosePopupWithReason(reason); };
    GetDateProperties()->SetPopupControl(FCalendar);
}

TcxCustomDateEdit::~TcxCustomDateEdit()
{
    delete FCalendar;
    FCalendar = nullptr;
}

TcxCustomDateEditProperties* TcxCustomDateEdit::GetDateProperties() const
{
    return static_cast<TcxCustomDateEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomDateEditProperties* TcxCustomDateEdit::GetActiveDateProperties()
{
    return static_cast<TcxCustomDateEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

TDateTime TcxCustomDateEdit::GetDate()
{
    const Variant value = GetEditValue();
    if (VarIsNull(value) || VarIsEmpty(value))
        return NullDate;
    if (IsDateValue(value))
        return value.AsDouble();
    if (VarIsStr(value)) {
        Variant date;
        // A string value goes through the same conversion as typed text, so it too is joined with
        // FSavedTime.
        PrepareEditValue(value, date, InternalFocused());
        return VarIsNull(date) ? NullDate : date.AsDouble();
    }
    return NullDate;
}

void TcxCustomDateEdit::SetDate(TDateTime value)
{
    TcxCustomDateEditProperties* p = GetActiveDateProperties();
    if (value == NullDate) {
        InternalSetEditValueChecked(Null());
        return;
    }
    // A date with its own time is stored as it is. With a saved time of 0.25, setting day 100
    // stores 100.25, so changing the date in code does not lose the time.
    if (p->GetKind() == ckDate && Frac(value) == 0 && p->GetSaveTime())
        value = WithTime(value, FSavedTime);
    InternalSetEditValueChecked(VarFromDateTime(value));
}

void TcxCustomDateEdit::Clear()
{
    SetDate(NullDate);
}

void TcxCustomDateEdit::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    TcxCustomDateEditProperties* p = GetActiveDateProperties();
    p->TextToDate(VarToStr(displayValue), editValue);
    if (VarIsNull(editValue) || VarIsNullDate(editValue))
        return;
    TDateTime date = editValue.AsDouble();
    // The time comes from FSavedTime and replaces one in the text. ValidateDisplayValue puts a
    // typed time there, so it must run before this for that time to be stored.
    if (p->GetKind() == ckDate && p->GetSaveTime())
        date = WithTime(date, FSavedTime);
    editValue = VarFromDateTime(date);
}

void TcxCustomDateEdit::InternalGetEditingValue(Variant& value)
{
    PrepareEditValue(Variant(GetText()), value, true);
}

void TcxCustomDateEdit::InternalSetEditValue(const Variant& value, bool validateEditValue)
{
    if (IsDestroying())
        return;
    TcxCustomDateEditProperties* p = GetActiveDateProperties();
    // The saved time follows the value about to be stored: 100.75 makes it 0.75, and Null or an
    // unreadable string makes it 0. Callers that want to keep the old time must therefore join it
    // into the value beforehand, as SetDate and PrepareEditValue do.
    FSavedTime = 0;
    if (p->GetKind() == ckDate && p->GetSaveTime()) {
        if (IsDateValue(value)) {
            FSavedTime = std::fabs(Frac(value.AsDouble()));
        } else if (VarIsStr(value)) {
            TDateTime date = NullDate;
            if (SmartTextToDate(VarToStr(value), date) && date != NullDate)
                FSavedTime = std::fabs(Frac(date));
        }
    }
    TcxCustomPopupEdit::InternalSetEditValue(value, validateEditValue);
}

void TcxCustomDateEdit::InternalCheckEditorValueBounds()
{
    TcxCustomDateEditProperties* p = GetActiveDateProperties();
    const TDateTime date = GetDate();
    // An empty editor stays empty instead of being moved to a bound.
    if (date == NullDate)
        return;
    if (p->IsValueBoundDefined(false) && date < p->GetMinValue())
        SetDate(p->GetMinValue());
    else if (p->IsValueBoundDefined(true) && date > p->GetMaxValue())
        SetDate(p->GetMaxValue());
}

bool TcxCustomDateEdit::CanTypeCharAt(char& c, int position)
{
    TcxCustomDateEditProperties* p = GetActiveDateProperties();
    TcxFormatController* controller = GetFormatController();
    // Positions are looked up in the controller's date-time format, which is known to line up with
    // the text only under the controller's own mask; other masks are judged by the base class.
    if (p->GetKind() != ckDateTime || p->GetInputKind() != ikMask ||
        p->GetEditMask() != controller->StandardDateTimeEditMask())
        return TcxCustomPopupEdit::CanTypeCharAt(c, position);
    const TcxDateTimeFormatInfo& format = controller->DateTimeFormatInfo();
    TcxDateTimeFormatItemKind kind = dtikString;
    int start = 0, length = 0, ampmKind = 0;
    if (!GetDateTimeFormatItemAt(format, FormatSettings(), position, kind, start, length, ampmKind))
        return true;
    TcxTimePartInfo info;
    switch (kind) {
    case dtikHour: info.Part = tpHour; break;
    case dtikMin: info.Part = tpMin; break;
    case dtikSec: info.Part = tpSec; break;
    case dtikTimeSuffix: info.Part = tpAMPM; break;
    default: return true;
    }
    info.Start = start;
    info.Length = length;
    info.DesignatorKind = ampmKind;
    // An hour item whose text begins with "24" marks a 24-hour clock.
    for (const TcxDateTimeFormatItem& item : format.Items)
        if (item.Kind == dtikHour)
            info.Use24HourFormat = item.Text.starts_with("24");
    return TypeTimeCharacter(*this, c, position, info);
}

bool TcxCustomDateEdit::IsMaskActive()
{
    return InternalFocused() || IsValidating();
}

void TcxCustomDateEdit::DropDown()
{
    // Set again on each opening, in case the popup control in the properties has been changed
    // since the constructor.
    GetDateProperties()->SetPopupControl(FCalendar);
    TcxCustomPopupEdit::DropDown();
}

void TcxCustomDateEdit::CreatePopupWindow()
{
    TcxCustomPopupEdit::CreatePopupWindow();
    GetPopupWindow()->SetModalMode(false);
}

void TcxCustomDateEdit::SetupPopupWindow()
{
    TcxCustomPopupEdit::SetupPopupWindow();
    TcxCustomDateEditProperties* p = GetActiveDateProperties();
    // The handler is detached while the calendar is filled and attached again as the last step;
    // otherwise setting the date could pass for the user's choice and change the edit value.
    FCalendar->OnDateChosen = nullptr;
    FCalendar->GetCalendarLookAndFeel()->SetKind(GetPopupControlsLookAndFeel()->GetKind());
    FCalendar->SetFlat(GetPopupControlsLookAndFeel()->GetKind() != lfStandard);
    FCalendar->SetDateButtons(p->GetDateButtons());
    // The typed text's date while it is being edited, else the value's.
    FDateAtPopup = NullDate;
    if (InternalFocused() && IsModifiedAfterEnter()) {
        Variant typed;
        PrepareEditValue(Variant(GetText()), typed, true);
        if (!VarIsNull(typed))
            FDateAtPopup = typed.AsDouble();
    } else {
        FDateAtPopup = GetDate();
    }
    // Without a date the calendar opens at today, yet nothing is selected, as SetSelectDate below
    // gets NullDate.
    const TDateTime shown = FDateAtPopup == NullDate ? Date() : FDateAtPopup;
    FCalendar->SetKind(p->GetKind());
    FCalendar->SetArrowsForYear(p->GetArrowsForYear());
    FCalendar->SetWeekNumbers(p->GetWeekNumbers());
    FCalendar->SetYearsInMonthList(p->GetYearsInMonthList());
    if (p->GetKind() == ckDateTime) {
        const TcxDateTimeFormatInfo& info = GetFormatController()->TimeFormatInfo();
        TcxTimeEditTimeFormat format = tfHour;
        bool use24 = true;
        // The finest unit found decides the time editor's format: hours and minutes give
        // tfHourMin, and seconds give tfHourMinSec wherever they stand in the list. Without an
        // hour item the 24-hour clock is assumed.
        for (const TcxDateTimeFormatItem& item : info.Items) {
            if (item.Kind == dtikSec)
                format = tfHourMinSec;
            else if (item.Kind == dtikMin && format == tfHour)
                format = tfHourMin;
            else if (item.Kind == dtikHour)
                use24 = item.Text.starts_with("24");
        }
        FCalendar->GetTimeEdit()->GetProperties()->SetTimeFormat(format);
        FCalendar->GetTimeEdit()->GetProperties()->SetUse24HourFormat(use24);
        // Taking the fraction of the absolute value gives the right time before day 0 as well:
        // -2.25 is 0.25 into its day.
        FCalendar->GetTimeEdit()->SetTime(Frac(std::fabs(shown)));
    }
    FCalendar->SetFirstDate(DateOf(shown));
    FCalendar->SetSelectDate(FDateAtPopup == NullDate ? NullDate : DateOf(FDateAtPopup));
    FCalendar->EditDate = FCalendar->GetSelectDate();
    FCalendar->PostValueOnTab = p->GetPostPopupValueOnTab();
    FCalendar->GetFont()->Assign(GetStyle()->GetFont());
    FCalendar->GetFont()->SetColor(clBtnText);
    FCalendar->CalculateMetrics();
    FCalendar->OnDateChosen = TNotifyEvent(this, &TcxCustomDateEdit::CalendarDateChosen);
}

void TcxCustomDateEdit::PopupWindowShowed(TObject* sender)
{
    TcxCustomPopupEdit::PopupWindowShowed(sender);
    FCalendar->CalculateMetrics();
}

void TcxCustomDateEdit::CalendarDateChosen(TObject*)
{
    TcxCustomDateEditProperties* p = GetActiveDateProperties();
    TDateTime date = FCalendar->GetSelectDate();
    if (date != NullDate) {
        // A date-time kind takes the time from the time editor; a plain date with SaveTime keeps
        // the one it was opened with, so 100.75 and a click on day 110 give 110.75.
        if (p->GetKind() == ckDateTime)
            date = WithTime(date, FCalendar->GetTimeEdit()->GetTime());
        else if (p->GetSaveTime() && FDateAtPopup != NullDate)
            date = WithTime(date, FDateAtPopup);
    }
    const AnsiString text = date == NullDate ? p->GetEmptyText(true) : p->DateToText(date, true);
    // Choosing what is already there ends here, without asking DoEditing or storing anything.
    if (date == GetDate() && text == GetText())
        return;
    if (!DoEditing())
        return;
    // Change events are held until value, modified mark and selection are all set. The lock is
    // lifted on an exception too, since one left on would keep the editor's changes from being
    // reported.
    LockChangeEvents(true);
    try {
        if (date == NullDate) {
            FSavedTime = 0;
            InternalSetEditValueChecked(Null());
        } else {
            InternalSetEditValueChecked(VarFromDateTime(date));
        }
        SetModifiedAfterEnter(true);
        SelectAll();
    } catch (...) {
        LockChangeEvents(false);
        throw;
    }
    LockChangeEvents(false);
}

template <> void ClassDescription<TcxCustomDateEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomDateEdit)

TcxDateEdit::TcxDateEdit(TComponent* owner) : TcxCustomDateEdit(owner, ClassOf<TcxDateEditProperties>())
{
}

TcxDateEditProperties* TcxDateEdit::GetProperties() const
{
    return static_cast<TcxDateEditProperties*>(TcxCustomEdit::GetProperties());
}

void TcxDateEdit::SetProperties(TcxDateEditProperties* value)
{
    GetProperties()->Assign(value);
}

template <>
void ClassDescription<TcxDateEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxDateEdit::GetProperties, &TcxDateEdit::SetProperties);
}
IMPLEMENT_CLASS(TcxDateEdit)

// --- Filter helper and registration ---------------------------------------------------------

template <> void ClassDescription<TcxFilterDateEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterDateEditHelper)

TClass TcxFilterDateEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxDateEdit>();
}

void TcxFilterDateEditHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                   TcxCustomEditProperties* sourceProperties, bool keepButtons) const
{
    TcxFilterDropDownEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* date = dynamic_cast<TcxCustomDateEditProperties*>(properties);
    if (date == nullptr)
        return;
    // Assigning the buttons and the input kind fixes them for filter use, so they no longer follow
    // the kind. Through deNull, an unreadable filter text becomes no value instead of an error.
    date->SetDateButtons({btnClear, btnToday});
    date->SetDateOnError(deNull);
    date->SetInputKind(ikRegExpr);
    date->SetSaveTime(true);
}

TcxFilterOperators TcxFilterDateEditHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                        const TcxValueType*, bool extendedSet) const
{
    // The numeric operators are the base, asked for without their extended set even when
    // extendedSet is on; the loop then adds the 26 operators numbered 11 to 36.
    TcxFilterOperators operators = NumericFilterOperators(false);
    if (extendedSet)
        for (int number = 11; number <= 36; ++number)
            operators.Include(TcxFilterOperatorNumber(number));
    return operators;
}

void InitializeDateEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxDateEditProperties>(), AnsiString(kDateEditKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxDateEditProperties>(), ClassOf<TcxFilterDateEditHelper>());
    RegisterClasses({ClassOf<TcxDateEdit>()});
}

void FinalizeDateEditUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxDateEditProperties>(), ClassOf<TcxFilterDateEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxDateEditProperties>());
}
