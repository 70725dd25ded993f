/*
 * Checks a time editor from its masks up to its storage in a form description. The masks are
 * worked out ahead from the locale's settings, so a test that switches to a 12-hour clock rebuilds
 * them before it makes an editor or reads a mask. The first tests ask the mask functions and the
 * properties directly; later ones place the selection in a focused editor, press or type a key and
 * compare the text, the selection and the seconds since midnight. The last group writes settings
 * and values out as text, reads them into a new root and compares the two, and a contact sheet
 * closes the file.
 */
#include "controls/editors/specialised/time_edit.h"

#include "controls/editors/edit_kinds.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <cmath>
#include <utility>

namespace
{

// A US-like clock: AM and PM designators, a 12-hour long time.
TFormatSettings TwelveHourLocale(const char* am = "AM", const char* pm = "PM")
{
    // Starts from the current settings and replaces just the time fields, so dates keep the format
    // they had. The contact sheet relies on that for its day.month.year text.
    TFormatSettings settings = FormatSettings();
    settings.TimeAMString = am;
    settings.TimePMString = pm;
    settings.LongTimeFormat = "h:mm:ss AMPM";
    settings.ShortTimeFormat = "h:mm AMPM";
    return settings;
}

// Gives a fraction of a day, 0.25 for six o'clock, so adding it to an EncodeDate result makes a
// full date and time.
TDateTime At(int hour, int minute, int second)
{
    return EncodeTime(Word(hour), Word(minute), Word(second), 0);
}

class TimeEditTest : public SpecialisedFormTest
{
protected:
    // Shows the form and leaves the focus in the new editor, so other controls a test needs on the
    // form are made before this call. The clock is chosen before the value is set, so the first
    // text already has the right form.
    TcxTimeEdit* MakeFocusedEdit(TDateTime value, bool use24 = true)
    {
        auto* edit = new TcxTimeEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 10, 140, 21);
        edit->GetProperties()->SetUse24HourFormat(use24);
        edit->SetEditValue(VarFromDateTime(value));
        ShowForm();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        return edit;
    }
    // The spin value of a time editor counts seconds since midnight: 10:21:30 is 37290.
    static int Seconds(TcxTimeEdit* edit) { return int(edit->GetValue().AsDouble()); }
};

TEST(TimeEditMasks, TwelveHourMasksFollowTheLocalesDesignator)
{
    struct Case
    {
        const char* Pm;
        const char* Masks[3];
    };
    // The mask has one c for each character of the designator: two for "PM", three for "p.m". An
    // empty designator takes the space before it away as well.
    const Case cases[] = {
        {"PM", {"00:00:00 cc;1;0", "00:00 cc;1;0", "00 cc;1;0"}},
        {"p.m", {"00:00:00 ccc;1;0", "00:00 ccc;1;0", "00 ccc;1;0"}},
        {"", {"00:00:00;1;0", "00:00;1;0", "00;1;0"}},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case has its own locale. Setting the locale does not
        // change masks already built, so the rebuild has to follow it.
        FormatSettingsScope scope(TwelveHourLocale("AM", c.Pm));
        RebuildTimeEditMasks();
        // The format's number is also the index into Masks, which ties the order of the three
        // masks in a case to the order of the enum.
        for (int f = tfHourMinSec; f <= tfHour; ++f)
            EXPECT_EQ(TimeEditMask(TcxTimeEditTimeFormat(f), false), c.Masks[f]) << c.Pm << " format " << f;
    }
    // The last scope ended with the loop, so this builds the masks from the ordinary settings
    // again.
    RebuildTimeEditMasks();
    EXPECT_EQ(TimeEditMask(tfHourMin, true), "00:00;1;0");
    EXPECT_EQ(TimeEditDisplayFormat(tfHourMinSec, false), "hh:nn:ss ampm");
}

TEST(TimeEditParts, ThePartUnderAPositionAndWhereEachStarts)
{
    FormatSettingsScope scope(TwelveHourLocale());
    RebuildTimeEditMasks();
    // Asked without an editor: the parts follow from the time format and the clock alone.
    TcxTimeEditProperties p(nullptr);
    // 24-hour "hh:nn:ss": a separator belongs to the part after it; past the end is seconds.
    const TcxTimePart expected24[] = {tpHour, tpHour, tpMin, tpMin, tpMin, tpSec, tpSec, tpSec, tpSec};
    for (int position = 1; position <= 9; ++position)
        EXPECT_EQ(p.GetTimePart(position), expected24[position - 1]) << position;
    // On the 12-hour clock the space at position 9 belongs to the designator after it, just as a
    // colon belongs to the part it precedes. The designator itself starts one further on, at 10.
    p.SetUse24HourFormat(false);
    EXPECT_EQ(p.GetTimePart(8), tpSec);
    EXPECT_EQ(p.GetTimePart(9), tpAMPM);
    EXPECT_EQ(p.GetTimePartStart(tpAMPM), 10);
    // Without the seconds the designator moves up by three places, from 10 to 7, while the minutes
    // still start at 4.
    p.SetTimeFormat(tfHourMin);
    EXPECT_EQ(p.GetTimePart(6), tpAMPM);
    EXPECT_EQ(p.GetTimePartStart(tpAMPM), 7);
    EXPECT_EQ(p.GetTimePartStart(tpMin), 4);
    p.SetTimeFormat(tfHour);
    EXPECT_EQ(p.GetTimePartStart(tpAMPM), 4);
    EXPECT_EQ(p.GetEditMask(), "00 cc;1;0");
}

TEST_F(TimeEditTest, ArrowsStepThePartUnderTheCaretAndStopAtTheDaysEnds)
{
    struct Case
    {
        TDateTime Start;
        int Caret;
        WORD Key;
        bool Circular;
        int After;  // seconds
    };
    // The caret counts from 0, so 4 is the second digit of the minutes and 7 that of the seconds.
    // Up there turns 10:20:30 into 10:21:30. At an end of the day the value stops, at 86399 or 0,
    // unless Circular is set: then a second past 23:59:59 is 0, and an hour before midnight is
    // 23:00:00, or 82800.
    const Case cases[] = {
        {At(10, 20, 30), 4, VK_UP, false, 10 * 3600 + 21 * 60 + 30},
        {At(10, 20, 30), 4, VK_PRIOR, false, 10 * 3600 + 30 * 60 + 30},   // fast: ten minutes
        {At(10, 20, 30), 0, VK_PRIOR, false, 11 * 3600 + 20 * 60 + 30},   // fast hours stay one hour
        {At(10, 20, 30), 7, VK_NEXT, false, 10 * 3600 + 20 * 60 + 20},    // ten seconds down
        {At(23, 59, 59), 7, VK_UP, false, 86399},
        {At(23, 59, 59), 7, VK_UP, true, 0},
        {At(0, 0, 0), 0, VK_DOWN, false, 0},
        {At(0, 0, 0), 0, VK_DOWN, true, 23 * 3600},
    };
    TcxTimeEdit* edit = MakeFocusedEdit(0);
    for (const Case& c : cases) {
        edit->GetProperties()->SetCircular(c.Circular);
        edit->SetEditValue(VarFromDateTime(c.Start));
        // Set after the value, so a selection left by the case before can't decide which part is
        // stepped.
        edit->SelectText(c.Caret, 1);
        test_driver::PressKey(c.Key);
        EXPECT_EQ(Seconds(edit), c.After) << "caret " << c.Caret << " key " << c.Key << " circular " << c.Circular;
    }
    // Wraps once more, this time to check the text and the selection. A step rewrites the whole
    // text, so the selected digit has to be put back for the next key to reach the same part.
    edit->GetProperties()->SetCircular(true);
    edit->SetEditValue(VarFromDateTime(At(23, 59, 59)));
    edit->SelectText(7, 1);
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(edit->GetText(), "00:00:00");
    EXPECT_EQ(edit->GetSelStart(), 7) << "the seconds' second digit stays selected";
    EXPECT_EQ(edit->GetSelLength(), 1);
}

TEST_F(TimeEditTest, ADateTimeKeepsItsDateWhenItsTimeIsStepped)
{
    const TDateTime fifthOfMarch = EncodeDate(2004, 3, 5) + At(14, 0, 0);
    TcxTimeEdit* edit = MakeFocusedEdit(fifthOfMarch);
    EXPECT_EQ(edit->GetText(), "14:00:00");
    edit->SelectText(0, 1);
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(edit->GetText(), "15:00:00");
    const Variant value = edit->GetEditValue();
    // The date is the whole part of the number and the time its fraction, and the step may touch
    // the fraction alone. The tolerance is a part of a day, under a tenth of a millisecond, which
    // leaves room for floating-point rounding.
    EXPECT_NEAR(value.AsDouble(), EncodeDate(2004, 3, 5) + At(15, 0, 0), 1e-9);
    // Setting a time from code keeps the date too; replacing the whole value would leave a bare
    // 8:30 with the date gone.
    edit->SetTime(At(8, 30, 0));
    EXPECT_NEAR(edit->GetEditValue().AsDouble(), EncodeDate(2004, 3, 5) + At(8, 30, 0), 1e-9);
}

TEST_F(TimeEditTest, TheDesignatorStepsToTheOtherHalfOfTheDayBothWays)
{
    FormatSettingsScope scope(TwelveHourLocale());
    RebuildTimeEditMasks();
    TcxTimeEdit* edit = MakeFocusedEdit(At(11, 0, 0), false);
    EXPECT_EQ(edit->GetText(), "11:00:00 AM");
    // Index 9 is the first letter of the designator: eight characters of time and a space come
    // before it. One letter is selected here, but the step selects both.
    edit->SelectText(9, 1);
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(edit->GetText(), "11:00:00 PM");
    EXPECT_EQ(Seconds(edit), 23 * 3600);
    EXPECT_EQ(edit->GetSelStart(), 9);
    EXPECT_EQ(edit->GetSelLength(), 2) << "the designator is selected";
    // Another Up at 23:00 would pass the end of the day if it added twelve hours again. It takes
    // them off instead, back to 11:00, and Down in the morning adds them.
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(edit->GetText(), "11:00:00 AM") << "from the afternoon it goes down whatever the key";
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(edit->GetText(), "11:00:00 PM");
    RebuildTimeEditMasks();
}

TEST_F(TimeEditTest, TypingDigitsKeepsEachPartInItsRange)
{
    struct Case
    {
        TDateTime Start;
        int Caret;
        const char* Typed;
        const char* Text;
        int CaretAfter;
    };
    // The caret after a digit shows whether the part is finished. After "3" the hour is complete
    // as 03, so the caret jumps over the colon to 3; after "1" the hour's second digit is still
    // open, so it stops at 1. Minutes follow the same rule: 5 at index 4 makes 35 and moves on to
    // the seconds at 6.
    const Case cases[] = {
        {At(12, 0, 0), 0, "3", "03:00:00", 3},   // 32 is no hour: a leading zero
        {At(20, 0, 0), 1, "5", "05:00:00", 3},   // 25 is no hour: the first digit becomes 0
        {At(12, 0, 0), 0, "1", "12:00:00", 1},   // 12 stays an hour
        {At(19, 0, 0), 0, "2", "20:00:00", 1},   // 29 is no hour: 2 then 0
        {At(10, 0, 0), 1, "0", "10:00:00", 3},   // 10 is fine
        {At(10, 30, 0), 3, "7", "10:07:00", 6},  // minutes: 70 is none
        {At(10, 30, 0), 4, "5", "10:35:00", 6},
    };
    TcxTimeEdit* edit = MakeFocusedEdit(0);
    for (const Case& c : cases) {
        // Each case starts from its own value, because the outcome depends on the digit that
        // stays: typing 2 over 19 gives 20, not 29.
        edit->SetEditValue(VarFromDateTime(c.Start));
        edit->SelectText(c.Caret, 1);
        test_driver::TypeText(c.Typed);
        EXPECT_EQ(edit->GetText(), c.Text) << c.Typed << " at " << c.Caret;
        EXPECT_EQ(edit->GetSelStart(), c.CaretAfter) << c.Typed << " at " << c.Caret;
    }
}

TEST_F(TimeEditTest, TypingTheDesignatorPicksAMOrPM)
{
    FormatSettingsScope scope(TwelveHourLocale());
    RebuildTimeEditMasks();
    TcxTimeEdit* edit = MakeFocusedEdit(At(9, 15, 0), false);
    EXPECT_EQ(edit->GetText(), "09:15:00 AM");
    edit->SelectText(9, 1);
    // One letter picks the half of the day and the clock reading stays: 9:15 becomes 21:15, which
    // is 76500 seconds.
    test_driver::TypeText("p");
    EXPECT_EQ(edit->GetText(), "09:15:00 PM");
    EXPECT_EQ(Seconds(edit), 21 * 3600 + 15 * 60);
    // Selected again before each letter, so the test does not depend on where the letter before
    // left the caret.
    edit->SelectText(9, 1);
    test_driver::TypeText("x");
    EXPECT_EQ(edit->GetText(), "09:15:00 PM") << "neither designator starts so";
    edit->SelectText(9, 1);
    test_driver::TypeText("a");
    EXPECT_EQ(edit->GetText(), "09:15:00 AM");
    RebuildTimeEditMasks();
}

TEST_F(TimeEditTest, DeletingZeroesADigitAndLeavesTheDesignator)
{
    FormatSettingsScope scope(TwelveHourLocale());
    RebuildTimeEditMasks();
    TcxTimeEdit* edit = MakeFocusedEdit(At(11, 45, 0), false);
    ASSERT_EQ(edit->GetText(), "11:45:00 AM");
    // Index 3 is the 4 of 45. Deleting turns it into 0 instead of closing the gap, which keeps the
    // text as long as its mask.
    edit->SelectText(3, 1);
    test_driver::PressKey(VK_DELETE);
    EXPECT_EQ(edit->GetText(), "11:05:00 AM");
    // Both letters are selected, yet nothing changes: the designator has no zero to fall back to,
    // and without it the half of the day would be lost.
    edit->SelectText(9, 2);
    test_driver::PressKey(VK_DELETE);
    EXPECT_EQ(edit->GetText(), "11:05:00 AM");
    RebuildTimeEditMasks();
}

TEST_F(TimeEditTest, NullAndUnreadableValuesShowWhatTheyAre)
{
    // Made before the focused editor, which shows the form and takes the focus, so this one shows
    // its text as an editor without the focus does.
    auto* unfocused = new TcxTimeEdit(Form);
    unfocused->SetParent(Form);
    unfocused->SetBounds(10, 40, 140, 21);
    TcxTimeEdit* edit = MakeFocusedEdit(0);
    TcxTimeEditProperties* p = edit->GetProperties();

    Variant shown;
    // The last argument says whether the editor has the focus. With it, a null becomes a zero
    // time, giving the mask digits to type over; without it, a null shows as nothing.
    p->PrepareDisplayValue(Null(), shown, true);
    EXPECT_EQ(VarToStr(shown), "00:00:00");
    p->PrepareDisplayValue(Null(), shown, false);
    EXPECT_EQ(VarToStr(shown), "");
    // A text that is no time is shown as it stands, not as the current time.
    p->PrepareDisplayValue(Variant(AnsiString("полдень")), shown, false);
    EXPECT_EQ(VarToStr(shown), AnsiString("полдень"));
    // A text that does read as a time is brought into the editor's format, so 7:05 gains a leading
    // zero and its seconds.
    p->PrepareDisplayValue(Variant(AnsiString("7:05")), shown, false);
    EXPECT_EQ(VarToStr(shown), "07:05:00");

    unfocused->SetEditValue(Null());
    EXPECT_EQ(unfocused->GetText(), "");
}

TEST_F(TimeEditTest, AnUnreadableTextIsRefusedAndLeavesTheValue)
{
    TcxTimeEdit* edit = MakeFocusedEdit(At(8, 0, 0));
    TcxTimeEditProperties* p = edit->GetProperties();
    struct Case
    {
        const char* Text;
        bool Error;
    };
    // Both bad texts fit the mask, which asks for digits and no more, so they have to be caught by
    // reading them as a time. 24:00:00 is refused as well: the last time of a day is 23:59:59.
    const Case cases[] = {{"08:30:00", false}, {"99:99:99", true}, {"24:00:00", true}};
    for (const Case& c : cases) {
        Variant display = Variant(AnsiString(c.Text));
        TCaption errorText;
        bool error = false;
        p->ValidateDisplayValue(display, errorText, error, edit);
        EXPECT_EQ(error, c.Error) << c.Text;
        if (c.Error) {
            EXPECT_EQ(errorText, "Не удалось прочитать время"_cp) << c.Text;
        }
    }
    Variant value;
    // A text that can't be read yields the value the editor already holds, here 8:00. Falling back
    // to 0 would quietly turn a typing mistake into midnight.
    edit->PrepareEditValue(Variant(AnsiString("99:99:99")), value, true);
    EXPECT_NEAR(value.AsDouble(), At(8, 0, 0), 1e-9) << "not midnight";
}

// A form class of its own, named in the form descriptions below as the class of their root object.
class TTimeRoot : public TForm
{
    DECLARE_CLASS(TTimeRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// Stands outside the unnamed namespace because a template may be specialised only in a namespace
// that encloses it. The body is empty, as the class adds no stored property of its own.
template <> void ClassDescription<TTimeRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TTimeRoot)

namespace
{

TEST_F(TimeEditTest, TheKindIsRegisteredAndSettingsRoundTripThroughAFormDescription)
{
    // The kind must be found by its description, and each properties class must lead to its own
    // filter helper. The time editor gets its own one, not the spin editor's.
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("TimeEdit"), ClassOf<TcxTimeEditProperties>());
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TcxTimeEditProperties>()),
              ClassOf<TcxFilterTimeEditHelper>());
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TcxSpinEditProperties>()),
              ClassOf<TcxFilterSpinEditHelper>());

    TTimeRoot root(nullptr);
    // Start has three settings to carry round; Plain has none and shows what an untouched editor
    // writes.
    ReadComponentText(&root, "object Root: TTimeRoot\n"
                             "  object Start: TcxTimeEdit\n"
                             "    Properties.TimeFormat = tfHourMin\n"
                             "    Properties.ShowDate = True\n"
                             "    Properties.AutoCorrectHours = False\n"
                             "  end\n"
                             "  object Plain: TcxTimeEdit\n"
                             "  end\n"
                             "end\n");
    auto* start = dynamic_cast<TcxTimeEdit*>(root.FindComponent("Start"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetProperties()->GetTimeFormat(), tfHourMin);
    // The description does not mention the mask, so it has to follow from the time format that was
    // read.
    EXPECT_EQ(start->GetProperties()->GetEditMask(), "00:00;1;0");
    const AnsiString text = WriteComponentText(&root);
    // The search starts at Plain because Start, written before it, rightly has some of these
    // names. Plain is the last object, so what follows belongs to it.
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos) << text;
    for (const char* name : {"TimeFormat", "ShowDate", "AutoCorrectHours", "Use24HourFormat", "Increment"})
        EXPECT_EQ(text.find(name, plainAt), AnsiString::npos) << name << " is stored at its default\n" << text;

    // Reads what was written, not the text typed above, into a second root. A setting lost in
    // writing or in reading would be back at its default here.
    TTimeRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxTimeEdit*>(again.FindComponent("Start"));
    ASSERT_NE(reread, nullptr) << text;
    EXPECT_EQ(reread->GetProperties()->GetTimeFormat(), tfHourMin);
    EXPECT_TRUE(reread->GetProperties()->GetShowDate());
    EXPECT_FALSE(reread->GetProperties()->GetAutoCorrectHours());
}

// The value type and the bounds are assigned when the settings are made; a cleared flag must
// read back cleared, and a flag left as made must write nothing. (The text length's flag follows
// the mask, which sets it again.)
TEST_F(TimeEditTest, AssignedValuesReadBackAsWritten)
{
    using Flag = std::pair<bool (TcxSpinEditPropertiesValues::*)() const, void (TcxSpinEditPropertiesValues::*)(bool)>;
    // Each row pairs a flag's name with the pointers to its getter and setter, so one loop can run
    // the same round trip for all five.
    const std::pair<const char*, Flag> flags[] = {
        {"ValueType", {&TcxSpinEditPropertiesValues::GetValueType, &TcxSpinEditPropertiesValues::SetValueType}},
        {"MinValue", {&TcxSpinEditPropertiesValues::GetMinValue, &TcxSpinEditPropertiesValues::SetMinValue}},
        {"MaxValue", {&TcxSpinEditPropertiesValues::GetMaxValue, &TcxSpinEditPropertiesValues::SetMaxValue}},
        {"ReadOnly", {&TcxSpinEditPropertiesValues::GetReadOnly, &TcxSpinEditPropertiesValues::SetReadOnly}},
        {"DisplayFormat", {&TcxSpinEditPropertiesValues::GetDisplayFormat, &TcxSpinEditPropertiesValues::SetDisplayFormat}},
    };
    for (const auto& [name, flag] : flags) {
        TTimeRoot root(nullptr);
        auto* edit = new TcxTimeEdit(&root);
        // The name is what FindComponent looks for after the text has been read back.
        static_cast<TComponent*>(edit)->SetName("Start");
        edit->SetParent(&root);
        // An editor left as it was made must write no flags, although some of them are already set
        // by then.
        EXPECT_EQ(WriteComponentText(&root).find("AssignedValues"), AnsiString::npos) << name;
        auto* values = edit->GetProperties()->GetSpinAssignedValues();
        // The flag is turned to the opposite of whatever it was made with, so one check covers
        // both kinds: a set flag has to come back cleared and a cleared one set.
        const bool made = (values->*flag.first)();
        (values->*flag.second)(!made);

        TTimeRoot again(nullptr);
        const AnsiString text = WriteComponentText(&root);
        ReadComponentText(&again, text);
        auto* reread = dynamic_cast<TcxTimeEdit*>(again.FindComponent("Start"));
        ASSERT_NE(reread, nullptr) << text;
        EXPECT_EQ((reread->GetProperties()->GetSpinAssignedValues()->*flag.first)(), !made) << name << "\n" << text;
    }
}

// A form stores the edit value; read back it is the value again, shown as the same value set by
// code is, whether or not it reads as a time.
TEST_F(TimeEditTest, AStoredValueReadsBackAsItWasAndShowsAsWhenSetByCode)
{
    // One text is no time and the other is, so both ways of showing a value are covered.
    for (const char* stored : {"noon", "7:05"}) {
        TTimeRoot root(nullptr);
        ReadComponentText(&root, AnsiString("object Root: TTimeRoot\n  object Start: TcxTimeEdit\n    EditValue = '") +
                                     stored + "'\n  end\nend\n");
        auto* read = dynamic_cast<TcxTimeEdit*>(root.FindComponent("Start"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(VarToStr(read->GetEditValue()), stored);
        // Gets the same text through code and serves as the measure. Comparing the two editors
        // keeps the test free of the exact text shown; it asks just that reading a form and
        // setting the value agree.
        auto* set = new TcxTimeEdit(&root);
        set->SetParent(&root);
        set->SetEditValue(Variant(AnsiString(stored)));
        EXPECT_EQ(read->GetText(), set->GetText()) << stored;
    }
}

TEST_F(TimeEditTest, ContactSheet)
{
    // Every format on both clocks, US-like; a Russian 24-hour row; one focused, one disabled.
    FormatSettingsScope scope(TwelveHourLocale());
    RebuildTimeEditMasks();
    Form->SetBounds(0, 0, 470, 170);
    // An afternoon time, so the 12-hour row has to convert it: 14:05:30 is 02:05:30 PM there.
    const TDateTime value = EncodeDate(2004, 3, 5) + At(14, 5, 30);
    TcxTimeEdit* focused = nullptr;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            auto* edit = new TcxTimeEdit(Form);
            edit->SetParent(Form);
            edit->SetBounds(8 + col * 152, 8 + row * 30, 144, 21);
            // The first row has the 12-hour clock and the second the 24-hour one. The column
            // number serves as the time format, from hours, minutes and seconds down to hours
            // alone.
            edit->GetProperties()->SetUse24HourFormat(row == 1);
            edit->GetProperties()->SetTimeFormat(TcxTimeEditTimeFormat(col));
            edit->SetEditValue(VarFromDateTime(value));
            if (row == 0 && col == 0)
                focused = edit;
        }
    auto* dated = new TcxTimeEdit(Form);
    dated->SetParent(Form);
    dated->SetBounds(8, 68, 144, 21);
    dated->GetProperties()->SetShowDate(true);
    // Without the focus this editor leaves its time format and shows the locale's long time. That
    // is why the text expected below has "2:05:30" with no leading zero, behind the date.
    dated->GetProperties()->SetUseTimeFormatWhenUnfocused(false);
    dated->SetEditValue(VarFromDateTime(value));
    auto* disabled = new TcxTimeEdit(Form);
    disabled->SetParent(Form);
    disabled->SetBounds(160, 68, 144, 21);
    disabled->GetProperties()->GetSpinButtons()->SetShowFastButtons(true);
    disabled->SetEditValue(VarFromDateTime(At(9, 0, 0)));
    disabled->SetEnabled(false);
    auto* empty = new TcxTimeEdit(Form);
    empty->SetParent(Form);
    empty->SetBounds(312, 68, 144, 21);
    empty->SetEditValue(Null());
    ShowForm();
    focused->SetFocus();
    test_driver::PumpUntilIdle();
    // Index 4 is in the minutes, so Up makes 02:05:30 into 02:06:30. The key comes before the
    // screenshot, which therefore shows the stepped time and its selection.
    focused->SelectText(4, 1);
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(focused->GetText(), "02:06:30 PM");
    EXPECT_EQ(dated->GetText(), "05.03.2004 2:05:30 PM");
    EXPECT_EQ(empty->GetText(), "");
    // The picture is there to be looked at; what is checked is that it could be saved.
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("time_edits.png")));
    RebuildTimeEditMasks();
}

} // namespace
