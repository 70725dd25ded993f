/*
 * Covers the date editor from its settings up to its dropped calendar: which bounds apply, how
 * masks follow the locale, how typed text becomes a date and what happens to text that does not.
 * Typed text goes through validation, then DateOnError or a handler decides on an unreadable one,
 * and the result ends up as the edit value. Tests of the settings alone need no form; the others
 * use a fixture that builds editors on one and sends keys and mouse input to them. Tests that
 * change the locale refresh the shared format controller both inside the changed scope and after
 * it. The end of the code checks registration and the round trip through a form description.
 */
#include "controls/editors/specialised/date_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/format_controller.h"
#include "controls/editors/specialised/time_edit.h"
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

namespace
{

// Gives a time as a fraction of a day, to be added to an encoded date: At(10, 30) is 630 of 1440
// minutes, 0.4375.
TDateTime At(int hour, int minute)
{
    return EncodeTime(Word(hour), Word(minute), 0, 0);
}

class DateEditTest : public SpecialisedFormTest
{
protected:
    // Leaves the form unshown, so a test can place several editors, each at its own top, before
    // showing them together. The input kind is assigned even for ikStandard, since the settings'
    // own default for a date is ikRegExpr.
    TcxDateEdit* MakeEdit(int top = 10, TcxInputKind kind = ikStandard)
    {
        auto* edit = new TcxDateEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, top, 150, 21);
        edit->GetProperties()->SetInputKind(kind);
        return edit;
    }
    TcxDateEdit* MakeFocusedEdit(TcxInputKind kind = ikStandard)
    {
        TcxDateEdit* edit = MakeEdit(10, kind);
        ShowForm();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        return edit;
    }
    // Types text over the whole field and leaves it to validation.
    static bool TypeAndValidate(TcxDateEdit* edit, const AnsiString& text)
    {
        // Selecting everything makes the first key replace the old text instead of adding to it.
        edit->SelectAll();
        // Typing an empty text would send no keys and leave the old one standing, so the selection
        // is deleted with a key instead.
        if (text.empty())
            test_driver::PressKey(VK_DELETE);
        else
            test_driver::TypeText(text);
        // The result tells whether the text was accepted; tests rely on it for both outcomes.
        return edit->ValidateEdit(false);
    }
};

TEST(DateEditSettings, AZeroBoundIsNoBoundAndTwoApplyOnlyInOrder)
{
    TcxDateEditProperties p(nullptr);
    struct Case
    {
        TDateTime Min, Max;
        bool MinApplies, MaxApplies;
    };
    // A single bound applies by itself, but a pair whose minimum lies after its maximum switches
    // both off, as in the row from 2000 down to 1990. IsValueBoundDefined takes false for the
    // lower bound and true for the upper.
    const Case cases[] = {
        {0, EncodeDate(2000, 1, 1), false, true},
        {EncodeDate(2000, 1, 1), 0, true, false},
        {EncodeDate(1990, 1, 1), EncodeDate(2000, 1, 1), true, true},
        {EncodeDate(2000, 1, 1), EncodeDate(1990, 1, 1), false, false},
        {0, 0, false, false},
    };
    for (const Case& c : cases) {
        // Both bounds are written on each turn, zeros included, because the rows share one object
        // and a bound left over would change the answer.
        p.SetMinDate(c.Min);
        p.SetMaxDate(c.Max);
        EXPECT_EQ(p.IsValueBoundDefined(false), c.MinApplies) << c.Min << " " << c.Max;
        EXPECT_EQ(p.IsValueBoundDefined(true), c.MaxApplies) << c.Min << " " << c.Max;
    }
    EXPECT_EQ(p.GetInputKind(), ikRegExpr);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the buttons would split the macro's arguments.
    EXPECT_EQ(p.GetDateButtons(), (TDateButtons{btnClear, btnToday}));
    p.SetKind(ckDateTime);
    EXPECT_EQ(p.GetInputKind(), ikMask) << "the kind's default until assigned";
    EXPECT_EQ(p.GetDateButtons(), (TDateButtons{btnClear, btnNow}));
    EXPECT_EQ(p.GetEditMask(), GetFormatController()->StandardDateTimeEditMask());

    Variant shown;
    // Preparing a string for display raises an exception when it is no date, unlike the validation
    // further down, which reports through its error flag.
    EXPECT_THROW(p.PrepareDisplayValue(Variant(AnsiString("не дата")), shown, false), EConvertError);
}

TEST(DateEditSettings, TheEmptyDateTimeMaskShowsTheDesignator)
{
    TFormatSettings us = FormatSettings();
    us.ShortDateFormat = "MM/dd/yyyy";
    us.DateSeparator = '/';
    us.LongTimeFormat = "hh:mm:ss AMPM";
    us.TimeAMString = "AM";
    us.TimePMString = "PM";
    {
        FormatSettingsScope scope(us);
        // The controller keeps formats it has built from the locale, so changing the settings is
        // not enough: it has to rebuild inside the scope, and again after the scope has closed.
        GetFormatController()->Refresh();
        TcxDateEditProperties p(nullptr);
        p.SetKind(ckDateTime);
        ASSERT_EQ(p.GetInputKind(), ikMask);
        // Nothing has been entered, yet the empty mask already ends in a designator, so the time
        // part always has one of the two. The date kind has no time part and no designator.
        const AnsiString empty = p.GetEmptyText(true);
        EXPECT_TRUE(empty.ends_with("AM")) << empty;
        p.SetKind(ckDate);
        EXPECT_FALSE(p.GetEmptyText(true).ends_with("AM"));
    }
    GetFormatController()->Refresh();
}

TEST_F(DateEditTest, TheTimePartsOfTheDateTimeMaskFollowTheTimeTypingRules)
{
    TFormatSettings us = FormatSettings();
    us.ShortDateFormat = "MM/dd/yyyy";
    us.DateSeparator = '/';
    us.LongTimeFormat = "hh:mm:ss AMPM";
    us.TimeAMString = "AM";
    us.TimePMString = "PM";
    {
        FormatSettingsScope scope(us);
        GetFormatController()->Refresh();
        auto* edit = new TcxDateEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 10, 180, 21);
        edit->GetProperties()->SetKind(ckDateTime);
        // 14:25 is given on a 24-hour clock and has to appear as 02:25 with PM.
        edit->SetEditValue(VarFromDateTime(EncodeDate(2004, 3, 5) + At(14, 25)));
        ShowForm();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        const AnsiString text = edit->GetText();
        ASSERT_EQ(text, "03/05/2004 02:25:00 PM");
        struct Case
        {
            int Caret;
            const char* Typed;
            const char* Text;
        };
        // The rows build on one another, each starting from the text the one before left. In
        // "03/05/2004 02:25:00 PM" the month starts at 0, the day at 3, the hour at 11, the minute
        // at 14 and the designator at 20. The last row makes the month 13, which shows that the
        // mask takes any digit there.
        const Case cases[] = {
            {11, "3", "03/05/2004 03:25:00 PM"},  // 3 cannot begin a 12-hour hour: 03
            {14, "7", "03/05/2004 03:07:00 PM"},  // nor 7 a minute
            {20, "a", "03/05/2004 03:07:00 AM"},  // a picks AM
            {0, "1", "13/05/2004 03:07:00 AM"},   // the date part is the mask's alone
        };
        for (const Case& c : cases) {
            // Selects the one character that the key is to replace.
            edit->SelectText(c.Caret, 1);
            test_driver::TypeText(c.Typed);
            EXPECT_EQ(edit->GetText(), c.Text) << c.Typed << " at " << c.Caret;
        }
        // Deleting leaves 0 in a time part, nothing in the designator, a blank in the date.
        for (int caret : {15, 20, 21, 3}) {
            // Position 15 is the last digit of the minutes, so 07 becomes 00. Positions 20 and 21
            // are the designator, which stays AM. Position 3 is the first digit of the day, so 05
            // becomes a blank and a 5.
            edit->SelectText(caret, 1);
            test_driver::PressKey(VK_DELETE);
        }
        EXPECT_EQ(edit->GetText(), "13/ 5/2004 03:00:00 AM");
        // Deleted while the changed locale is still in force, so no editor holding its mask is
        // left when the formats are rebuilt below.
        delete edit;
    }
    GetFormatController()->Refresh();
}

TEST_F(DateEditTest, AnEditedDateKeepsTheTimeOfThePreviousValueUnderSaveTime)
{
    TcxDateEdit* edit = MakeFocusedEdit();
    for (bool saveTime : {true, false}) {
        edit->GetProperties()->SetSaveTime(saveTime);
        // Written again on each turn, because the date typed in the first turn has replaced the
        // value. The time 10:30 is what SaveTime should keep or drop.
        edit->SetEditValue(VarFromDateTime(EncodeDate(2004, 3, 5) + At(10, 30)));
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(TypeAndValidate(edit, "06.03.2004")) << saveTime;
        // With SaveTime the typed day gets the old 10:30, otherwise it is midnight.
        const TDateTime expected = EncodeDate(2004, 3, 6) + (saveTime ? At(10, 30) : 0);
        // The tolerance is in days: 1e-9 is less than a tenth of a millisecond, enough for the
        // rounding of an added time but far too little to hide a lost one.
        EXPECT_NEAR(edit->GetDate(), expected, 1e-9) << "SaveTime " << saveTime;
    }
}

TEST_F(DateEditTest, ClearingTheTextGivesNullEvenWithASavedTime)
{
    TcxDateEdit* edit = MakeFocusedEdit();
    edit->SetEditValue(VarFromDateTime(EncodeDate(2004, 3, 5) + At(10, 30)));
    edit->SetFocus();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(TypeAndValidate(edit, ""));
    EXPECT_TRUE(VarIsNull(edit->GetEditValue())) << VarToStr(edit->GetEditValue());
    EXPECT_EQ(edit->GetDate(), NullDate);
    // The saved time has to go as well, or the 10:30 of a cleared value would remain to be joined
    // to a date entered later.
    EXPECT_EQ(edit->GetSavedTime(), 0);
}

TEST_F(DateEditTest, AnUnreadableTextFollowsDateOnError)
{
    TcxDateEdit* edit = MakeFocusedEdit();
    edit->GetProperties()->SetKind(ckDateTime);
    edit->GetProperties()->SetInputKind(ikStandard);
    struct Case
    {
        TDateOnError OnError;
        bool Valid;
    };
    // deToday and deNull repair the text, so validation reports no error; deNoChange leaves it
    // unreadable and reports one.
    for (const Case& c : {Case{deToday, true}, Case{deNull, true}, Case{deNoChange, false}}) {
        edit->GetProperties()->SetDateOnError(c.OnError);
        edit->SetEditValue(VarFromDateTime(EncodeDate(2004, 3, 5)));
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        Variant display = Variant(AnsiString("qwerty"));
        TCaption errorText;
        bool error = false;
        edit->GetProperties()->ValidateDisplayValue(display, errorText, error, edit);
        EXPECT_EQ(error, !c.Valid) << c.OnError;
        Variant value;
        // Takes the display value as validation left it, so the two calls have to run in this
        // order on the same variable.
        edit->PrepareEditValue(display, value, true);
        switch (c.OnError) {
        case deToday:
            // Allows two seconds, as the clock moves on between the validation and this line. The
            // kind is date and time, so the time of day counts too.
            EXPECT_NEAR(value.AsDouble(), Now(), 2.0 / 86400) << "now, to the second";
            break;
        case deNull: EXPECT_TRUE(VarIsNull(value)); break;
        default: EXPECT_EQ(errorText, "Недопустимая дата"_cp); break;
        }
    }
}

TEST_F(DateEditTest, ATextThatIsOnlyANumberIsNoDateInEveryInputKind)
{
    TcxDateEdit* edit = MakeFocusedEdit();
    edit->GetProperties()->SetDateOnError(deNoChange);
    for (TcxInputKind kind : {ikStandard, ikMask, ikRegExpr}) {
        edit->GetProperties()->SetInputKind(kind);
        // A date is stored as a count of days, so each of these could pass for one if read as a
        // number: 25 would be 24 January 1900. The list covers a sign, a decimal comma and an
        // exponent as well as plain digits.
        for (const char* text : {"25", "3", "-7", "3,5", "1E5"}) {
            // Handing the text straight to validation avoids the mask, which could change or
            // refuse the characters if they were typed.
            Variant display = Variant(AnsiString(text));
            TCaption errorText;
            bool error = false;
            edit->GetProperties()->ValidateDisplayValue(display, errorText, error, edit);
            EXPECT_TRUE(error) << text << " in input kind " << int(kind);
            EXPECT_EQ(errorText, "Недопустимая дата"_cp) << text << " in input kind " << int(kind);
        }
    }
}

// The same as a user meets it: a number typed and validated as the field is left, through the
// mask or the regular expression that the input kind puts between the keys and the value, never
// becomes a date.
TEST_F(DateEditTest, ABareNumberTypedAndLeftIsNoDateInEveryInputKind)
{
    for (TcxInputKind kind : {ikStandard, ikMask, ikRegExpr}) {
        for (const char* text : {"25", "31", "-5"}) {
            // A new editor for each text and kind, deleted at the end of the turn, so neither a
            // value nor half-filled mask text carries over.
            TcxDateEdit* edit = MakeEdit(10, kind);
            // With deNull an unreadable text ends as null, so any date found below must have been
            // made from the number.
            edit->GetProperties()->SetDateOnError(deNull);
            ShowForm();
            edit->SetFocus();
            test_driver::PumpUntilIdle();
            test_driver::TypeText(text);
            // The result is not checked, because only the value that remains matters here.
            edit->ValidateEdit(false);
            test_driver::PumpUntilIdle();
            EXPECT_EQ(edit->GetDate(), NullDate) << text << " in input kind " << int(kind) << " gave "
                                                 << edit->GetDate();
            delete edit;
        }
    }
}

TEST_F(DateEditTest, AValidateHandlerDecidesOnAnUnreadableText)
{
    TcxDateEdit* edit = MakeFocusedEdit();
    // deToday makes the outcomes distinct: if DateOnError acted ahead of the handler, the date
    // would be today and not 1 January 2000.
    edit->GetProperties()->SetDateOnError(deToday);
    int calls = 0;
    bool fix = true;
    edit->GetProperties()->OnValidate = [&](TObject*, Variant& display, TCaption&, bool& error) {
        ++calls;
        // With fix off, the handler leaves the error flag as it received it, which is how it says
        // that the text stays invalid.
        if (fix) {
            display = Variant(AnsiString("01.01.2000"));
            error = false;
        }
    };
    ASSERT_TRUE(TypeAndValidate(edit, "qwerty"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edit->GetDate(), EncodeDate(2000, 1, 1)) << "the handler's text, not today";
    fix = false;
    EXPECT_FALSE(TypeAndValidate(edit, "qwerty")) << "left invalid by the handler, DateOnError does not step in";
    // One call more for one validation more: the handler is not run twice for the same text.
    EXPECT_EQ(calls, 2);
}

TEST_F(DateEditTest, AFreeTextDatePhraseAndBoundsAreRead)
{
    TcxDateEdit* edit = MakeFocusedEdit();
    ASSERT_TRUE(TypeAndValidate(edit, "today"));
    // DateOf drops any time of day, so only the day is compared.
    EXPECT_EQ(DateOf(edit->GetDate()), Date());
    ASSERT_TRUE(TypeAndValidate(edit, "10.02.2004"));
    EXPECT_EQ(edit->GetDate(), EncodeDate(2004, 2, 10));

    // The minimum is unset and the maximum applies alone. The text is 2 January, day first, one
    // day past it: it reads as a date, so the message is the one about limits and not the one
    // about an invalid date.
    edit->GetProperties()->SetMaxDate(EncodeDate(2000, 1, 1));
    Variant display = Variant(AnsiString("02.01.2000"));
    TCaption errorText;
    bool error = false;
    edit->GetProperties()->ValidateDisplayValue(display, errorText, error, edit);
    EXPECT_TRUE(error);
    EXPECT_EQ(errorText, "Значение вне допустимых пределов"_cp);
}

TEST_F(DateEditTest, TheDroppedCalendarTakesAClickedDayAndClosesByItsKeys)
{
    TcxDateEdit* edit = MakeFocusedEdit();
    edit->SetDate(EncodeDate(2004, 2, 10));
    struct KeyCase
    {
        WORD Key;
        unsigned Modifiers;
        bool Takes;  // the moved selection becomes the value
    };
    // Only Enter takes the moved selection. Escape, F4 and Alt+Down close the calendar and leave
    // the value, and the last two are also keys that open it.
    const KeyCase cases[] = {{VK_RETURN, 0, true}, {VK_ESCAPE, 0, false}, {VK_DOWN, test_driver::kAlt, false},
                             {VK_F4, 0, false}};
    for (const KeyCase& k : cases) {
        // Puts the date back after the Enter row, which leaves the 11th behind.
        edit->SetDate(EncodeDate(2004, 2, 10));
        test_driver::PressKey(VK_DOWN, test_driver::kAlt);
        ASSERT_TRUE(edit->GetDroppedDown()) << k.Key;
        // The arrow key below must reach the calendar and not the text field, so the calendar has
        // to have the focus.
        ASSERT_TRUE(edit->GetCalendar()->Focused()) << k.Key;
        EXPECT_EQ(edit->GetCalendar()->GetSelectDate(), EncodeDate(2004, 2, 10));
        // Moves the selection from the 10th to the 11th, which makes taking and leaving it tell
        // apart.
        test_driver::PressKey(VK_RIGHT);
        test_driver::PressKey(k.Key, k.Modifiers);
        test_driver::PumpUntilIdle();
        EXPECT_FALSE(edit->GetDroppedDown()) << k.Key;
        EXPECT_EQ(edit->GetDate(), k.Takes ? EncodeDate(2004, 2, 11) : EncodeDate(2004, 2, 10)) << k.Key;
    }

    // F4 opens it too; a click on a day takes that day and closes.
    test_driver::PressKey(VK_F4);
    ASSERT_TRUE(edit->GetDroppedDown());
    TcxPopupCalendar* calendar = edit->GetCalendar();
    // The rectangle is relative to the calendar while the posted mouse input needs screen
    // coordinates, so the middle of the cell is converted through the calendar's window.
    const TRect cell = calendar->GetCellRect(2, 2);
    const TPoint p = test_driver::ScreenPointOf(calendar->GetHandle(), {(cell.Left + cell.Right) / 2,
                                                                       (cell.Top + cell.Bottom) / 2});
    // The pointer is moved onto the cell first, then pressed and released there; the pump
    // afterwards lets the posted input be handled before anything is checked.
    PostNativeMouse(NativeMouseAction::Move, p);
    PostNativeMouse(NativeMouseAction::Press, p);
    PostNativeMouse(NativeMouseAction::Release, p);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(edit->GetDroppedDown());
    // The expected day comes from the calendar itself, so the test does not depend on which
    // weekday starts the row. The calendar is still asked after it has closed.
    EXPECT_EQ(DateOf(edit->GetDate()), calendar->GetDateOfCell(2, 2));
}

TEST_F(DateEditTest, TheCalendarsTimeEditorClosesTheDropDownByTheCalendarsKeys)
{
    TcxDateEdit* edit = MakeFocusedEdit(ikStandard);
    edit->GetProperties()->SetKind(ckDateTime);
    edit->SetDate(EncodeDate(2004, 3, 5) + At(14, 25));
    struct Case
    {
        WORD Key;
        unsigned Modifiers;
    };
    // Each turn opens the drop-down anew, as the key of the turn before has closed it.
    for (const Case& c : {Case{VK_ESCAPE, 0}, Case{VK_F4, 0}, Case{VK_UP, test_driver::kAlt}}) {
        test_driver::PressKey(VK_DOWN, test_driver::kAlt);
        ASSERT_TRUE(edit->GetDroppedDown());
        TcxTimeEdit* time = edit->GetCalendar()->GetTimeEdit();
        // The time editor starts with the time part of the edited value.
        EXPECT_NEAR(time->GetTime(), At(14, 25), 1e-9);
        time->SetFocus();
        test_driver::PumpUntilIdle();
        // The focus may rest on the time editor or on the control inside it; either will receive
        // the key.
        ASSERT_TRUE(time->Focused() || time->GetInnerControl()->Focused()) << c.Key;
        test_driver::PressKey(c.Key, c.Modifiers);
        test_driver::PumpUntilIdle();
        EXPECT_FALSE(edit->GetDroppedDown()) << c.Key;
    }
    EXPECT_NEAR(edit->GetDate(), EncodeDate(2004, 3, 5) + At(14, 25), 1e-9) << "none of them took a value";
}

TEST_F(DateEditTest, IdleAndDroppedPictures)
{
    // Makes room for the three editors and for a calendar dropped below them.
    Form->SetBounds(0, 0, 480, 400);
    TcxDateEdit* plain = MakeEdit(10, ikStandard);
    plain->SetDate(EncodeDate(2004, 3, 5));
    TcxDateEdit* empty = MakeEdit(40, ikRegExpr);
    empty->SetEditValue(Null());
    TcxDateEdit* dated = MakeEdit(70, ikMask);
    dated->GetProperties()->SetKind(ckDateTime);
    dated->SetEditValue(VarFromDateTime(EncodeDate(2004, 3, 5) + At(14, 25)));
    ShowForm();
    plain->SetFocus();
    test_driver::PumpUntilIdle();
    // As with the other two pictures, the check is that it could be taken; its content is not
    // compared.
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("date_edits.png")));
    test_driver::PressKey(VK_DOWN, test_driver::kAlt);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(plain->GetDroppedDown());
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("date_edit_dropped.png")));
    // Closes the first calendar before the focus moves, so the next picture shows just the one
    // with the time editor.
    test_driver::PressKey(VK_ESCAPE);
    test_driver::PumpUntilIdle();
    dated->SetFocus();
    test_driver::PumpUntilIdle();
    test_driver::PressKey(VK_DOWN, test_driver::kAlt);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(dated->GetDroppedDown());
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("date_edit_dropped_time.png")));
    test_driver::PressKey(VK_ESCAPE);
    test_driver::PumpUntilIdle();
}

// A form class of its own, so that the descriptions read and written below can name their root.
class TDateRoot : public TForm
{
    DECLARE_CLASS(TDateRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// Placed outside the unnamed namespace because a specialisation has to stand in a namespace
// enclosing its template. It adds no properties to those of the form.
template <> void ClassDescription<TDateRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TDateRoot)

namespace
{

TEST_F(DateEditTest, TheKindIsRegisteredAndSettingsRoundTripThroughAFormDescription)
{
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("DateEdit"), ClassOf<TcxDateEditProperties>());
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TcxDateEditProperties>()),
              ClassOf<TcxFilterDateEditHelper>());
    TDateRoot root(nullptr);
    // Birth sets four properties away from their defaults and Plain none, so the written text can
    // be checked for what is kept and what is left out.
    ReadComponentText(&root, "object Root: TDateRoot\n"
                             "  object Birth: TcxDateEdit\n"
                             "    Properties.InputKind = ikStandard\n"
                             "    Properties.DateOnError = deToday\n"
                             "    Properties.WeekNumbers = True\n"
                             "    Properties.DateButtons = [btnToday]\n"
                             "  end\n"
                             "  object Plain: TcxDateEdit\n"
                             "  end\n"
                             "end\n");
    auto* birth = dynamic_cast<TcxDateEdit*>(root.FindComponent("Birth"));
    ASSERT_NE(birth, nullptr);
    EXPECT_EQ(birth->GetProperties()->GetInputKind(), ikStandard);
    EXPECT_FALSE(birth->GetProperties()->IsMasked());
    const AnsiString text = WriteComponentText(&root);
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos) << text;
    EXPECT_EQ(birth->GetProperties()->GetDateButtons(), TDateButtons{btnToday});
    // Searched from Plain onwards, as Birth stands before it and does contain some of these names.
    for (const char* name : {"InputKind", "DateOnError", "WeekNumbers", "SaveTime", "Kind", "DateButtons"})
        EXPECT_EQ(text.find(name, plainAt), AnsiString::npos) << name << " is stored at its default\n" << text;
    TDateRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxDateEdit*>(again.FindComponent("Birth"));
    ASSERT_NE(reread, nullptr) << text;
    EXPECT_EQ(reread->GetProperties()->GetInputKind(), ikStandard);
    EXPECT_EQ(reread->GetProperties()->GetDateOnError(), deToday);
    EXPECT_TRUE(reread->GetProperties()->GetWeekNumbers());
    EXPECT_EQ(reread->GetProperties()->GetDateButtons(), TDateButtons{btnToday});
    // An empty set chosen on purpose is stored too, and read back empty, not as the default.
    reread->GetProperties()->SetDateButtons({});
    TDateRoot emptied(nullptr);
    // Writes the form with the emptied set and reads it into a third root, so the empty set has to
    // survive in the text itself.
    ReadComponentText(&emptied, WriteComponentText(&again));
    auto* none = dynamic_cast<TcxDateEdit*>(emptied.FindComponent("Birth"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetProperties()->GetDateButtons(), TDateButtons{});
    // Plain never had its buttons assigned and still gets the default pair, so an empty set and an
    // unassigned one stay distinct.
    EXPECT_EQ(dynamic_cast<TcxDateEdit*>(emptied.FindComponent("Plain"))->GetProperties()->GetDateButtons(),
              (TDateButtons{btnClear, btnToday}));
}

} // namespace
