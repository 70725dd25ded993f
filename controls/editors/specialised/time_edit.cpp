/*
 * Edits a time of day inside a date-time value, on top of the spin and mask editors. The edit
 * value is a day number plus a fraction; InternalSetEditValue keeps the day in FSavedDate, and
 * text or seconds coming back are joined to it, so changing the time keeps the date. Stepping
 * works on whole seconds since midnight through GetValue, SetValue and GetSpinIncrement, with the
 * caret choosing the part that moves. Typed characters pass through CanTypeCharAt, which may
 * rewrite the text itself before it answers. InitializeTimeEditUnit and FinalizeTimeEditUnit
 * register and unregister the editor kind and its filter helper.
 */
#include "controls/editors/specialised/time_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/specialised/date_edit_strings.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_published.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/variant.h"

#include <cctype>
#include <cmath>
#include <memory>

namespace
{
constexpr int kHalfDay = kSecondsPerDay / 2;

// Returned by reference so that the unit's initialization can fill the slot and its finalization
// empty it; it holds null outside that span.
std::unique_ptr<TcxTimeEditFormatListener>& FormatListener()
{
    static std::unique_ptr<TcxTimeEditFormatListener> listener;
    return listener;
}

// The edit value of a date part and a time of day: the time counts away from day 0, as dates
// before it run backwards.
TDateTime JoinDateAndTime(TDateTime date, TDateTime time)
{
    // Only the fraction of time counts. Day -2 with 0.25 gives -2.25, which is 06:00 on day -2;
    // adding 0.25 would give -1.75 and land on another day.
    return date + (date >= 0 ? 1 : -1) * std::fabs(Frac(time));
}

char FoldCase(char c)
{
    const AnsiString folded = AnsiUpperCase(std::string_view(&c, 1));
    return folded.empty() ? c : folded[0];
}
} // namespace

TcxCustomTimeEdit::TcxCustomTimeEdit(TComponent* owner)
    : TcxCustomTimeEdit(owner, SpinEditKind(ClassOf<TcxCustomTimeEditProperties>()))
{
}

// The kind must be built on a TcxCustomTimeEditProperties class or a descendant, because the
// property getters below cast without a check.
TcxCustomTimeEdit::TcxCustomTimeEdit(TComponent* owner, const TcxCustomEditKind& kind) : TcxCustomSpinEdit(owner, kind)
{
}

TcxCustomTimeEditProperties* TcxCustomTimeEdit::GetTimeProperties() const
{
    return static_cast<TcxCustomTimeEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomTimeEditProperties* TcxCustomTimeEdit::GetActiveTimeProperties()
{
    return static_cast<TcxCustomTimeEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

// Leaves midnight on the saved date, not a null value.
void TcxCustomTimeEdit::Clear()
{
    SetTime(0);
}

// Text that is no time yields the current edit value from PrepareEditValue, and 0 when that is
// neither a number nor a date. The result may still carry the saved date, so GetTime strips it.
TDateTime TcxCustomTimeEdit::TimeOfText(const AnsiString& text)
{
    Variant value;
    PrepareEditValue(Variant(text), value, true);
    return VarIsNumeric(value) || VarType(value) == varDate ? value.AsDouble() : 0;
}

// While the editor has the focus the text is ahead of the edit value, so the text is read;
// otherwise the stored value is, be it a string, a number or a date. A null value gives midnight.
TDateTime TcxCustomTimeEdit::GetTime()
{
    TDateTime time = 0;
    if (InternalFocused()) {
        time = TimeOfText(GetText());
    } else {
        const Variant value = GetEditValue();
        if (VarIsStr(value))
            GetActiveTimeProperties()->TextToTime(VarToStr(value), time);
        else if (VarIsNumeric(value) || VarType(value) == varDate)
            time = value.AsDouble();
    }
    // Drops the day and the sign, since a value before day 0 has a negative fraction: -2.25 gives
    // 0.25.
    return std::fabs(Frac(time));
}

void TcxCustomTimeEdit::SetTime(TDateTime value)
{
    InternalSetEditValueChecked(VarFromDateTime(JoinDateAndTime(FSavedDate, value)));
}

Variant TcxCustomTimeEdit::GetValue()
{
    // Rounding can reach a full day: a time half a second or less before midnight becomes 86400,
    // which is returned as 0 so that the result stays within 0 to 86399.
    const int seconds = int(std::lround(GetTime() * kSecondsPerDay));
    return Variant(Integer(seconds >= kSecondsPerDay ? 0 : seconds));
}

// Takes seconds, the unit GetValue returns; 3600 sets 01:00. A value that is not numeric is
// ignored.
void TcxCustomTimeEdit::SetValue(const Variant& value)
{
    if (VarIsNumeric(value))
        SetTime(value.AsDouble() / kSecondsPerDay);
}

// The value is in seconds; one that is not numeric is shown as midnight.
AnsiString TcxCustomTimeEdit::ValueToDisplayText(const Variant& value)
{
    const TDateTime time = VarIsNumeric(value) ? value.AsDouble() / kSecondsPerDay : 0;
    Variant display;
    GetActiveTimeProperties()->PrepareDisplayValue(VarFromDateTime(JoinDateAndTime(FSavedDate, time)), display,
                                                   InternalFocused());
    return VarToStr(display);
}

// Turns text into an edit value on the saved date. Empty text counts as midnight, so with a saved
// date of 5 it gives 5.0.
void TcxCustomTimeEdit::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    const AnsiString text = VarToStr(displayValue);
    TDateTime time = 0;
    if (!text.empty() && !GetActiveTimeProperties()->TextToTime(text, time)) {
        // A text that is no time leaves the value as it was; validation says why.
        editValue = GetEditValue();
        return;
    }
    const TDateTime value = JoinDateAndTime(FSavedDate, time);
    // A result of exactly 0 is returned as a plain floating-point zero instead of a date variant.
    editValue = value != 0 ? VarFromDateTime(value) : Variant(0.0);
}

void TcxCustomTimeEdit::InternalGetEditingValue(Variant& value)
{
    PrepareEditValue(Variant(GetText()), value, true);
}

void TcxCustomTimeEdit::InternalSetEditValue(const Variant& value, bool validateEditValue)
{
    TcxCustomTimeEditProperties* p = GetActiveTimeProperties();
    // The old date is dropped first, so a null, empty or refused value leaves day 0. The new one
    // is in place before the inherited call, so a conversion made during that call already joins
    // to it.
    FSavedDate = 0;
    if (!VarIsNull(value) && !VarIsEmpty(value) && (!validateEditValue || p->IsEditValueValid(value, IsInplace()))) {
        TDateTime date = 0;
        if (VarIsStr(value))
            TryStrToDateTime(VarToStr(value), date);
        else if (VarIsNumeric(value) || VarType(value) == varDate)
            date = value.AsDouble();
        FSavedDate = DateOf(date);
    }
    TcxCustomSpinEdit::InternalSetEditValue(value, validateEditValue);
}

void TcxCustomTimeEdit::InternalSetDisplayValue(const Variant& value)
{
    // On a 12-hour clock an empty text would be padded through the mask; it stays empty.
    if (!GetActiveTimeProperties()->GetUse24HourFormat() && VarToStr(value).empty()) {
        TcxCustomTextEdit::SetInnerEditDisplayValue(value);
        return;
    }
    TcxCustomSpinEdit::InternalSetDisplayValue(value);
}

void TcxCustomTimeEdit::DoEditKeyPress(char& key)
{
    // The mask judges every character; the spin editor's number filter does not apply.
    TcxCustomMaskEdit::DoEditKeyPress(key);
}

// The step is in seconds and its sign gives the direction. A fast step is ten times larger for
// minutes and seconds, 600 and 10, but stays 3600 for hours.
double TcxCustomTimeEdit::GetSpinIncrement(TcxSpinKind kind)
{
    TcxCustomTimeEditProperties* p = GetActiveTimeProperties();
    // The selection start counts from 0 and text positions from 1, hence the + 1.
    const TcxTimePart part = p->GetTimePart(GetSelStart() + 1);
    // On the designator the direction of the spin is ignored: both ways switch between the halves
    // of the day. 13:00 is 46800, so the step is -43200 and gives 01:00; from there the step is
    // +43200.
    if (part == tpAMPM)
        return GetValue().AsDouble() >= kHalfDay ? -kHalfDay : kHalfDay;
    const bool fast = kind == skFastDown || kind == skFastUp;
    double step = part == tpHour ? 3600 : part == tpMin ? 60 : 1;
    if (fast && part != tpHour)
        step *= 10;
    return kind == skDown || kind == skFastDown ? -step : step;
}

void TcxCustomTimeEdit::DoSpin(TcxSpinKind kind)
{
    if (!HandleAllocated()) {
        TcxCustomSpinEdit::DoSpin(kind);
        return;
    }
    TcxCustomTimeEditProperties* p = GetActiveTimeProperties();
    // The caret is read before the spin because setting the new text can move it, and the
    // selection made afterwards must fall on the part that was stepped.
    const int caret = GetSelStart();
    // Picks the second digit of the two-digit group at the caret: index 1, 4 or 7 in a text such
    // as 12:34:56. A caret at 3 selects index 4, the last minute digit.
    int start = caret < 2 ? 1 : caret < 5 ? 4 : 7;
    int length = 1;
    if (p->GetTimePart(caret + 1) == tpAMPM) {
        const AnsiString text = GetText();
        // The designator follows the numeric part and any blanks: with 8 numeric characters and
        // one blank it starts at index 9.
        start = p->GetNumericPartLength();
        while (start < int(text.size()) && text[std::size_t(start)] == ' ')
            ++start;
        const TFormatSettings& fs = FormatSettings();
        length = int((GetValue().AsDouble() >= kHalfDay ? fs.TimePMString : fs.TimeAMString).size());
    }
    TcxCustomSpinEdit::DoSpin(kind);
    SelectText(start, length);
}

namespace
{
// Writes part over the text from start, keeping the selection start.
void ReplaceText(TcxCustomMaskEdit& edit, int start, const AnsiString& part)
{
    AnsiString text = edit.InnerText();
    // Short text is padded with zeros so that the replacement never starts past its end.
    if (text.size() < std::size_t(start) + part.size())
        text.resize(std::size_t(start) + part.size(), '0');
    text.replace(std::size_t(start), part.size(), part);
    const int selStart = edit.SelStart();
    edit.SetInnerEditDisplayValue(text);
    edit.SetSelStart(selStart);
}

bool TypeDigit(TcxCustomMaskEdit& edit, char& c, int position, const TcxTimePartInfo& info);
bool TypeDesignator(TcxCustomMaskEdit& edit, char& c, const TcxTimePartInfo& info);
} // namespace

// Works on any mask editor, with the part described by info. True lets the caller go on and type
// c, which may have been changed, at the selection. False means there is nothing left to type: the
// character was refused, or the text was already rewritten here.
bool TypeTimeCharacter(TcxCustomMaskEdit& edit, char& c, int position, const TcxTimePartInfo& info)
{
    return info.Part == tpAMPM ? TypeDesignator(edit, c, info) : TypeDigit(edit, c, position, info);
}

namespace
{

bool TypeDigit(TcxCustomMaskEdit& edit, char& c, int position, const TcxTimePartInfo& info)
{
    if (!std::isdigit(Byte(c)))
        return false;
    const int start = info.Start - 1;
    AnsiString part = edit.InnerText().substr(std::size_t(start), 2);
    part.resize(2, '0');
    // Both positions count from 1, so index is 0 for the first digit of the part and 1 for the
    // second.
    const int index = position - info.Start;
    // Tries the digit in place first. If the two digits form a number within the part's range, the
    // text needs no change and the character is simply accepted.
    AnsiString candidate = part;
    candidate[std::size_t(index)] = c;
    const int lowest = info.Part == tpHour && !info.Use24HourFormat ? 1 : 0;
    const int highest = info.Part == tpHour ? (info.Use24HourFormat ? 23 : 12) : 59;
    const int number = (candidate[0] - '0') * 10 + (candidate[1] - '0');
    if (std::isdigit(Byte(candidate[0])) && std::isdigit(Byte(candidate[1])) && number >= lowest &&
        number <= highest)
        return true;
    if (index == 0) {
        const char maxFirst = char('0' + highest / 10);
        // Reached when a leading 0 would not fit, as on a 12-hour clock with 10, where 00 is too
        // low. The old first digit moves to second place, giving 01.
        if (c == '0') {
            ReplaceText(edit, start, AnsiString("0") + part[0]);
            edit.SetSelStart(start + 1);
            return false;
        }
        if (c > maxFirst) {
            // Typed into the second place behind a leading zero.
            ReplaceText(edit, start, "0");
            edit.SetSelStart(start + 1);
            return true;
        }
        // The digit can lead, but not with the old second digit: 2 typed over the first digit of
        // 19 on a 24-hour clock would give 29, so 20 is written and the caret waits on the second
        // place.
        ReplaceText(edit, start, AnsiString(1, c) + "0");
        edit.SetSelStart(start + 1);
        return false;
    }
    // A second 0 that fails the range test, such as 00 on a 12-hour clock, is refused. Another
    // digit replaces the first with 0: 5 typed after 1 gives 05 instead of 15.
    if (c == '0')
        return false;
    ReplaceText(edit, start, "0");
    return true;
}

bool TypeDesignator(TcxCustomMaskEdit& edit, char& c, const TcxTimePartInfo& info)
{
    const TFormatSettings& fs = FormatSettings();
    const AnsiString am = AnsiUpperCase(fs.TimeAMString);
    const AnsiString pm = AnsiUpperCase(fs.TimePMString);
    // k is the length of the prefix the two designators share, ignoring case. Before it a
    // character decides nothing, at it the character chooses the designator, and after it the
    // character must match what is shown. For AM and PM k is 0.
    std::size_t k = 0;
    while (k < am.size() && k < pm.size() && am[k] == pm[k])
        ++k;
    const AnsiString text = edit.InnerText();
    std::size_t designatorStart = std::size_t(info.Start - 1);
    while (designatorStart < text.size() && text[designatorStart] == ' ')
        ++designatorStart;
    // A caret in front of the designator counts as offset 0 instead of wrapping below zero.
    const std::size_t offset = std::size_t(edit.SelStart()) - std::min(designatorStart, std::size_t(edit.SelStart()));
    const char folded = FoldCase(c);
    if (offset < k) {
        if (folded != am[offset])
            return false;
        // The character takes the case used in the format settings, whichever case was typed.
        c = fs.TimeAMString[offset];
        return true;
    }
    if (offset > k) {
        const std::size_t at = designatorStart + offset;
        if (at >= text.size() || folded != FoldCase(text[at]))
            return false;
        c = text[at];
        return true;
    }
    AnsiString designator;
    // The size tests matter when one designator is empty or a prefix of the other, as k then
    // equals its length.
    if (k < am.size() && folded == am[k])
        designator = fs.TimeAMString;
    else if (k < pm.size() && folded == pm[k])
        designator = fs.TimePMString;
    else
        return false;
    const int selStart = edit.SelStart();
    // Replaces everything from the designator on: p typed at the A of 01:00:00 AM writes 01:00:00
    // PM at once, so false is returned and the mask adds nothing.
    edit.SetInnerEditDisplayValue(text.substr(0, designatorStart) + designator);
    edit.SetSelStart(selStart);
    edit.SetSelStart(int(designatorStart) + 2);
    return false;
}
} // namespace

bool TcxCustomTimeEdit::CanTypeCharAt(char& c, int position)
{
    TcxTimePartInfo info;
    GetActiveTimeProperties()->GetTimePartInfo(position, info);
    return TypeTimeCharacter(*this, c, position, info);
}

template <>
void ClassDescription<TcxCustomTimeEdit>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxCustomTimeEdit)

TcxTimeEdit::TcxTimeEdit(TComponent* owner) : TcxCustomTimeEdit(owner, SpinEditKind(ClassOf<TcxTimeEditProperties>()))
{
}

TcxTimeEditProperties* TcxTimeEdit::GetProperties() const
{
    return static_cast<TcxTimeEditProperties*>(TcxCustomEdit::GetProperties());
}

// The editor keeps its own properties object and passes value to its Assign.
void TcxTimeEdit::SetProperties(TcxTimeEditProperties* value)
{
    GetProperties()->Assign(value);
}

template <>
void ClassDescription<TcxTimeEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxTimeEdit::GetProperties, &TcxTimeEdit::SetProperties);
    // The edit value holds the same and is what is written.
    PublishThrough<TcxTimeEdit, TDateTime>(
        t, "Time", [](TcxTimeEdit& e) { return e.GetTime(); },
        [](TcxTimeEdit& e, TDateTime v) { e.SetTime(v); })
        .Stored(false);
}
IMPLEMENT_CLASS(TcxTimeEdit)

// --- Filter helper and registration ---------------------------------------------------------

template <> void ClassDescription<TcxFilterTimeEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterTimeEditHelper)

TClass TcxFilterTimeEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxTimeEdit>();
}

void TcxFilterTimeEditHelper::InitializeFilterEdit(TcxCustomEdit* edit, TcxCustomEditProperties* sourceProperties) const
{
    TcxFilterSpinEditHelper::InitializeFilterEdit(edit, sourceProperties);
    // A filter's time editor starts at midnight; an editor of another class keeps what the
    // inherited setup gave it.
    if (auto* timeEdit = dynamic_cast<TcxCustomTimeEdit*>(edit))
        timeEdit->SetTime(0);
}

void InitializeTimeEditUnit()
{
    RebuildTimeEditMasks();
    FormatListener() = std::make_unique<TcxTimeEditFormatListener>();
    GetEditorKindRegistry().Register(ClassOf<TcxTimeEditProperties>(), AnsiString(kTimeEditKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxTimeEditProperties>(), ClassOf<TcxFilterTimeEditHelper>());
    RegisterClasses({ClassOf<TcxTimeEdit>()});
}

// Removes the filter pair before the editor kind, the reverse of the order in which they were
// registered, and releases the listener last.
void FinalizeTimeEditUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxTimeEditProperties>(), ClassOf<TcxFilterTimeEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxTimeEditProperties>());
    FormatListener().reset();
}
