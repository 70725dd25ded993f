// The date routines, the navigator's grid, keys and mouse, and the date combo on a toolbar.
#include "controls/ribbon/bar_date_combo.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/display_backend.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
// Lets tests give plain int values where EncodeDate takes Word. The result has no time part, so
// dates can be compared for equality.
TDateTime D(int y, int m, int d)
{
    return EncodeDate(Word(y), Word(m), Word(d));
}

// Reads fixed columns: "2010-05-11" gives 2010 from position 0, 5 from position 5 and 11 from
// position 8. The separators between them are not checked.
TDateTime IsoDate(const std::string& text)
{
    return D(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
}

// The navigator's first day for the life of a test.
class FirstDayScope
{
public:
    // The old value is saved in the initialiser, which runs before the body sets the new one.
    explicit FirstDayScope(int day) : FSaved(CalendarFirstDayOfWeek()) { SetCalendarFirstDayOfWeek(day); }
    ~FirstDayScope() { SetCalendarFirstDayOfWeek(FSaved); }

private:
    int FSaved;
};

TEST(DateRoutines, MonthLengthsDayClampAndMonthSteps)
{
    struct Case
    {
        int Year, Month, Days;
    };
    // The leap year cases cover the century rule: 2012 and 2000 have 29 days in February, while
    // 1900, divisible by 100 but not by 400, has 28.
    for (const Case c : {Case{2010, 1, 31}, Case{2010, 2, 28}, Case{2012, 2, 29}, Case{1900, 2, 28},
                         Case{2000, 2, 29}, Case{2010, 4, 30}, Case{2010, 12, 31}})
        EXPECT_EQ(CalendarDaysInMonth(c.Year, c.Month), c.Days) << c.Year << "-" << c.Month;
    // The day is limited at both ends: 31 becomes February's 28, and 0 or a negative day becomes
    // 1.
    EXPECT_EQ(CalendarClampDay(2010, 2, 31), 28);
    EXPECT_EQ(CalendarClampDay(2010, 2, 0), 1);
    EXPECT_EQ(CalendarClampDay(2010, 2, -5), 1);

    struct Step
    {
        int Year, Month, Count, WantYear, WantMonth;
    };
    // Steps may cross several years in either direction. From May 2010, 17 months back is December
    // 2008 and 20 months on is January 2012; a count of 0 changes nothing.
    for (const Step s : {Step{2010, 1, -1, 2009, 12}, Step{2010, 12, 1, 2011, 1}, Step{2010, 5, -17, 2008, 12},
                         Step{2010, 5, 20, 2012, 1}, Step{2010, 5, 0, 2010, 5}}) {
        int y = s.Year, m = s.Month;
        // Year and month are passed by reference and changed in place, hence the copies made for
        // each case.
        CalendarAddMonths(y, m, s.Count);
        // Joins year and month into one number for a single comparison, such as 200812 for
        // December 2008.
        EXPECT_EQ(y * 100 + m, s.WantYear * 100 + s.WantMonth) << s.Count;
    }
}

TEST(DateRoutines, TextAndDate)
{
    EXPECT_EQ(CalendarDateToText(kNullDate), "");
    EXPECT_EQ(CalendarDateToText(D(2010, 5, 11)), "11.05.2010");
    struct Case
    {
        const char* Text;
        TDateTime Date;
    };
    // Dots and spaces both separate the parts, outer blanks are ignored and leading zeros may be
    // missing. An impossible day, stray letters or an empty text give the null date and raise
    // nothing.
    for (const Case c : {Case{"11.05.2010", D(2010, 5, 11)}, Case{"11 05 2010", D(2010, 5, 11)},
                         Case{" 1.2.2011 ", D(2011, 2, 1)}, Case{"", kNullDate}, Case{"31.02.2010", kNullDate},
                         Case{"abc", kNullDate}, Case{"11.05.2010x", kNullDate}})
        EXPECT_EQ(CalendarTextToDate(c.Text), c.Date) << c.Text;
}

TEST(DateRoutines, FirstDayOfWeekIsTheLocaleDigitPlusOne)
{
    // Sets the value that is already there; its use is to put it back at the end, as the calls
    // below change a setting shared by all navigators.
    FirstDayScope keep(CalendarFirstDayOfWeek());
    ReadCalendarFirstDayOfWeek();
    EXPECT_EQ(CalendarFirstDayOfWeek(), 1);  // the Russian locale: Monday
    TFormatSettings sunday = FormatSettings();
    // The locale counts from Monday as 0, so 6 is Sunday. One more would be 7, which wraps round
    // to 0, the calendar's number for Sunday.
    sunday.FirstDayOfWeek = 6;
    {
        FormatSettingsScope scope(sunday);
        ReadCalendarFirstDayOfWeek();
        EXPECT_EQ(CalendarFirstDayOfWeek(), 0);
    }
    // Columns: 1 May 2010 is a Saturday.
    SetCalendarFirstDayOfWeek(1);
    // With Monday in column 0 a Saturday falls in column 5, and Monday 3 May starts the next row.
    EXPECT_EQ(CalendarColumnOf(D(2010, 5, 1)), 5);
    EXPECT_EQ(CalendarColumnOf(D(2010, 5, 3)), 0);
    SetCalendarFirstDayOfWeek(0);
    // With Sunday first the same Saturday moves to the last column, and Sunday 2 May starts a row.
    EXPECT_EQ(CalendarColumnOf(D(2010, 5, 1)), 6);
    EXPECT_EQ(CalendarColumnOf(D(2010, 5, 2)), 0);
}

// Runs the navigator and combo tests with Monday as the first day of the week. The cell positions
// used in them, such as column 2 of row 3 for 19 May 2010, hold for that setting alone.
class DateCombo : public ExtraItems2
{
protected:
    void SetUp() override
    {
        ExtraItems2::SetUp();
        SetCalendarFirstDayOfWeek(1);
    }
    TdxBarDateCombo* NewDateCombo(const char* name)
    {
        auto* combo = NewItem<TdxBarDateCombo>(name);
        combo->SetWidth(150);
        return combo;
    }
    // Opens the drop-down of a combo on a toolbar by its button.
    TdxBarDateNavigator* DropDown(TdxBarDateCombo* combo)
    {
        // The combo must already be on a toolbar, as the press goes to the button of its control
        // there. The navigator is returned whether or not the press opened it, so tests check the
        // dropped-down state themselves.
        auto* control = ControlOf<TdxBarDateComboControl>(combo);
        const TPoint button = PartCentre(control, kEditPartButton);
        Press(button);
        Release(button);
        return combo->GetNavigator();
    }
    // Cell and button rectangles are in the navigator's client coordinates, while Press, MoveTo
    // and Release take screen points.
    static TPoint OnNavigator(TdxBarDateNavigator* nav, const TPoint& client)
    {
        return test_driver::ScreenPointOf(nav->Handle(), client);
    }
    static TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
};

TEST_F(DateCombo, RegisteredAfterTheFontNameCombo)
{
    const auto table = ExtraBarItemRegistrations();
    // Stops the test before table[4] is read from a table that is too short.
    ASSERT_GT(table.size(), 4u);
    EXPECT_EQ(table[3].first, ClassOf<TdxBarFontNameCombo>());
    EXPECT_EQ(table[4].first, ClassOf<TdxBarDateCombo>());
    EXPECT_EQ(table[4].second, ClassOf<TdxBarDateComboControl>());
    auto* combo = NewDateCombo("dcRegistered");
    Toolbar({combo});
    EXPECT_NE(ControlOf<TdxBarDateComboControl>(combo), nullptr);
}

TEST_F(DateCombo, GridsMatchTheCalendarTableWithMondayFirst)
{
    std::ifstream table(std::string(RIBBON_SOURCE_ROOT) + "/tests/controls/ribbon/data/date_grids_monday.txt");
    ASSERT_TRUE(table.is_open());
    // Has no owner and is never shown here; the grid can be asked for its dates and cells all the
    // same.
    TdxBarDateNavigator nav(nullptr);
    std::string line;
    int months = 0;
    while (std::getline(table, line)) {
        // Blank lines and lines starting with # are skipped. Any other line holds a year, a month
        // and the dates of that month's grid in reading order.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        int year = 0, month = 0;
        in >> year >> month;
        // A day in the middle of the month is given on purpose: the grid must come from the month,
        // not from that day.
        nav.SetFirstDate(D(year, month, 17));
        std::vector<TDateTime> dates;
        std::string iso;
        while (in >> iso)
            dates.push_back(IsoDate(iso));
        // Six rows of seven days, whatever the length of the month.
        ASSERT_EQ(dates.size(), 42u) << line;
        EXPECT_EQ(nav.GetFirstVisibleDate(), dates.front()) << year << "-" << month;
        EXPECT_EQ(nav.GetLastVisibleDate(), dates.back()) << year << "-" << month;
        // The index runs along the rows, so cell 23 is column 23 % 7 = 2 in row 23 / 7 = 3. Asking
        // for the date at the cell's centre checks the cell rectangles and the hit test together.
        for (int i = 0; i < 42; ++i)
            ASSERT_EQ(nav.GetDateAtPos(Centre(nav.GetDayCellRect(i % 7, i / 7))), dates[std::size_t(i)])
                << year << "-" << month << " cell " << i;
        ++months;
    }
    // Counts the months read, 372 in all, so a shortened table cannot pass unnoticed.
    EXPECT_EQ(months, 31 * 12);

    // May 2010 starts on 26 April; February 2010 begins on a Monday and shows the week before.
    nav.SetFirstDate(D(2010, 5, 11));
    // 1 May 2010 is a Saturday, so its row starts on the Monday five days earlier.
    EXPECT_EQ(nav.GetFirstVisibleDate(), D(2010, 4, 26));
    nav.SetFirstDate(D(2010, 2, 1));
    EXPECT_EQ(nav.GetFirstVisibleDate(), D(2010, 1, 25));
    // Outside the grid there is no date.
    EXPECT_EQ(nav.GetDateAtPos({1, 1}), kNullDate);
}

TEST_F(DateCombo, NavigatorMetricsFollowItsFont)
{
    TdxBarDateNavigator nav(nullptr);
    nav.GetFont()->SetSize(8);
    nav.CalcMetrics();
    TBitmap probe;
    probe.SetSize(4, 4);
    // The probe measures text in the navigator's own font, so the expected sizes hold for whatever
    // font the machine provides.
    probe.GetCanvas()->GetFont()->Assign(nav.GetFont());
    const int zw = probe.GetCanvas()->TextWidth("0"), zh = probe.GetCanvas()->TextHeight("0");
    EXPECT_EQ(nav.ColWidth, 3 * zw);
    EXPECT_EQ(nav.SideIndent, 2 * zw);
    EXPECT_EQ(nav.RowHeight, zh + 2);
    EXPECT_EQ(nav.HeaderHeight, zh + 5);  // the sunken border adds one
    EXPECT_EQ(nav.DayNamesHeight, zh + 3);
    EXPECT_EQ(nav.TodayWidth, probe.GetCanvas()->TextWidth("Today") + 3 * zw);
    EXPECT_EQ(nav.ButtonOffset, 4);
    EXPECT_EQ(nav.ButtonHeight, 20);
    EXPECT_EQ(nav.ButtonAreaHeight, 6 + 20 + 4);

    const TSize frame = nav.NonClientSize();
    TSize size = nav.CalcSize();
    // Two side indents of 2 * zw and seven columns of 3 * zw make 4 * zw + 21 * zw. The frame is
    // added because CalcSize answers the size of the whole window.
    EXPECT_EQ(size.cx, frame.cx + 4 * zw + 21 * zw);
    EXPECT_EQ(size.cy, frame.cy + nav.HeaderHeight + nav.DayNamesHeight + 6 * nav.RowHeight + 1);
    nav.SetIsPopup(true);
    // One of the two buttons is enough for a popup to reserve the button area.
    nav.ShowTodayButton = false;
    nav.ShowClearButton = true;
    EXPECT_EQ(nav.CalcSize().cy - nav.NonClientSize().cy, size.cy - frame.cy + nav.ButtonAreaHeight);
    nav.SetBorderStyle(0);
    nav.SetIsPopup(false);
    nav.CalcMetrics();
    EXPECT_EQ(nav.HeaderHeight, zh + 4);
    // Without the sunken border the header is one pixel lower, and the extra pixels at the end go
    // from 1 to 2.
    EXPECT_EQ(nav.CalcSize().cy - nav.NonClientSize().cy,
              nav.HeaderHeight + nav.DayNamesHeight + 6 * nav.RowHeight + 2);
}

TEST_F(DateCombo, KeysMoveTheSelection)
{
    TdxBarDateNavigator nav(nullptr);
    struct Case
    {
        TDateTime From;
        Word Key;
        TDateTime To;
    };
    // Page keys keep the day where they can and limit it to the new month's length, so 31 January
    // goes to 28 or 29 February. Home and End go to the ends of the week: from Thursday 13 May
    // 2010 to Monday the 10th and Sunday the 16th.
    for (const Case c : {Case{D(2010, 1, 31), VK_NEXT, D(2010, 2, 28)}, Case{D(2012, 1, 31), VK_NEXT, D(2012, 2, 29)},
                         Case{D(2010, 3, 31), VK_PRIOR, D(2010, 2, 28)}, Case{D(2010, 1, 15), VK_PRIOR, D(2009, 12, 15)},
                         Case{D(2010, 5, 13), VK_HOME, D(2010, 5, 10)}, Case{D(2010, 5, 13), VK_END, D(2010, 5, 16)},
                         Case{D(2010, 5, 13), VK_LEFT, D(2010, 5, 12)}, Case{D(2010, 5, 31), VK_RIGHT, D(2010, 6, 1)},
                         Case{D(2010, 5, 13), VK_UP, D(2010, 5, 6)}, Case{D(2010, 5, 13), VK_DOWN, D(2010, 5, 20)}}) {
        // Sets the start afresh, so no case depends on where the last key led.
        nav.SetSelStart(c.From);
        EXPECT_TRUE(nav.HandleKey(c.Key, {}));
        EXPECT_EQ(nav.GetSelStart(), c.To) << DateToStr(c.From) << " key " << c.Key;
        // The shown month follows the selection.
        EXPECT_LE(nav.GetFirstVisibleDate(), c.To);
        EXPECT_GE(nav.GetLastVisibleDate(), c.To);
    }
    // A key the navigator has no use for answers false.
    EXPECT_FALSE(nav.HandleKey('A', {}));
}

TEST_F(DateCombo, ClampLimitsAndTheNullDate)
{
    auto* combo = NewDateCombo("dcClamp");
    // Without the weekday in front, the text is the bare date and can be compared with short
    // literals.
    combo->SetShowDayText(false);
    combo->SetMaxDate(D(2010, 5, 20));
    combo->SetMinDate(D(2010, 5, 10));
    // Text is parsed and then brought within the bounds, so a date past the end shows as MaxDate
    // and one before the start as MinDate.
    combo->SetText("15.06.2010");
    EXPECT_EQ(combo->GetText(), "20.05.2010");
    combo->SetText("01.01.2010");
    EXPECT_EQ(combo->GetText(), "10.05.2010");
    // The null date is never limited.
    combo->SetDate(kNullDate);
    EXPECT_EQ(combo->GetText(), "");
    // A MinDate after MaxDate becomes MaxDate and the other way round.
    combo->SetMinDate(D(2010, 6, 1));
    EXPECT_EQ(combo->GetMinDate(), D(2010, 5, 20));
    // MinDate was cut to 20 May by the step above, so a MaxDate of 1 January is raised to 20 May.
    combo->SetMaxDate(D(2010, 1, 1));
    EXPECT_EQ(combo->GetMaxDate(), D(2010, 5, 20));

    // Both 0: no limit. One bound alone limits its side only.
    combo->SetMinDate(0);
    combo->SetMaxDate(0);
    combo->SetText("01.01.1990");
    EXPECT_EQ(combo->GetText(), "01.01.1990");
    // The held date of 1990 lies below the new upper bound and there is no lower one, so it stays.
    // The date of 2020 tried afterwards is cut to 20 May 2010.
    combo->SetMaxDate(D(2010, 5, 20));
    EXPECT_EQ(combo->GetText(), "01.01.1990");
    combo->SetDate(kNullDate);
    EXPECT_EQ(combo->GetText(), "");
    combo->SetText("01.01.2020");
    EXPECT_EQ(combo->GetText(), "20.05.2010");

    // A MinDate set at run time while MaxDate is not set is kept.
    auto* other = NewDateCombo("dcMinFirst");
    other->SetMinDate(D(2010, 5, 10));
    EXPECT_EQ(other->GetMinDate(), D(2010, 5, 10));
    // Setting the upper bound later must not disturb a lower bound that lies before it.
    other->SetMaxDate(D(2010, 5, 20));
    EXPECT_EQ(other->GetMinDate(), D(2010, 5, 10));
}

TEST_F(DateCombo, DayTextAndStartDate)
{
    auto* combo = NewDateCombo("dcDayText");
    EXPECT_TRUE(combo->GetShowDayText());
    EXPECT_EQ(combo->GetDateOnStart(), bdsToday);
    EXPECT_EQ(combo->GetDate(), Date());
    // The weekday word is taken off before the date is read. Giving a date also changes the start
    // date setting from today to custom.
    combo->SetText("Вт 11.05.2010"_cp);
    EXPECT_EQ(combo->GetDate(), D(2010, 5, 11));
    EXPECT_EQ(combo->GetText(), "Вт 11.05.2010"_cp);
    EXPECT_EQ(combo->GetDateOnStart(), bdsCustom);
    // Without the day text nothing is stripped: a leading word spoils the text.
    combo->SetShowDayText(false);
    EXPECT_EQ(combo->GetText(), "11.05.2010");
    EXPECT_EQ(combo->DateOfText("Вт 11.05.2010"_cp), kNullDate);
    EXPECT_EQ(combo->DateOfText("11 05 2010"), D(2010, 5, 11));
    // Text that holds no date leaves the combo empty; the earlier date is not kept.
    combo->SetText("garbage");
    EXPECT_EQ(combo->GetText(), "");

    // Changing the start date setting acts at once: the null date empties the text, and today puts
    // the current date back.
    combo->SetDateOnStart(bdsNullDate);
    EXPECT_EQ(combo->GetText(), "");
    EXPECT_EQ(combo->GetDateOnStart(), bdsNullDate);
    combo->SetDateOnStart(bdsToday);
    EXPECT_EQ(combo->GetDate(), Date());
    EXPECT_EQ(combo->GetDateOnStart(), bdsToday);
}

TEST_F(DateCombo, StoredBoundsTextAndStartDate)
{
    auto* custom = NewDateCombo("dcCustom");
    custom->SetMaxDate(D(2010, 5, 20));
    custom->SetMinDate(D(2010, 5, 10));
    custom->SetText("Ср 12.05.2010"_cp);
    auto* plain = NewDateCombo("dcPlain");
    plain->SetShowDayText(false);
    plain->SetDateOnStart(bdsNullDate);
    // Both combos go into one text, so the searches below cover the custom and the plain one
    // together.
    const AnsiString text = WriteComponentText(Form);
    // Text only for a custom start date; bounds only when set; the default start date not at all.
    EXPECT_NE(text.find("DateOnStart = bdsCustom"), AnsiString::npos) << text;
    EXPECT_NE(text.find("DateOnStart = bdsNullDate"), AnsiString::npos) << text;
    EXPECT_NE(text.find("ShowDayText = False"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("Text = ''"), AnsiString::npos) << text;
    EXPECT_NE(text.find(" Text = "), AnsiString::npos) << text;
    // The first and last match being the same proves a single entry. The leading space keeps
    // "ShowDayText = " from matching.
    EXPECT_EQ(text.find(" Text = "), text.rfind(" Text = ")) << text;  // once: the custom one
    EXPECT_EQ(text.find("bdsToday"), AnsiString::npos) << text;
    EXPECT_LT(text.find("MaxDate"), text.find("MinDate")) << text;

    TBarsTestForm again(nullptr);
    ReadComponentText(&again, text);
    auto* readCustom = dynamic_cast<TdxBarDateCombo*>(again.FindComponent("dcCustom"));
    auto* readPlain = dynamic_cast<TdxBarDateCombo*>(again.FindComponent("dcPlain"));
    // A combo that is missing from the form that was read, or has another type, gives null from
    // the casts above and stops the test here.
    ASSERT_TRUE(readCustom && readPlain);
    EXPECT_EQ(readCustom->GetDate(), D(2010, 5, 12));
    EXPECT_EQ(readCustom->GetMinDate(), D(2010, 5, 10));
    EXPECT_EQ(readCustom->GetMaxDate(), D(2010, 5, 20));
    EXPECT_EQ(readCustom->GetDateOnStart(), bdsCustom);
    EXPECT_EQ(readPlain->GetText(), "");
    EXPECT_FALSE(readPlain->GetShowDayText());
    EXPECT_EQ(readPlain->GetDateOnStart(), bdsNullDate);
    // Writing the second form must give the same text again, which also catches a property that
    // reading has altered.
    EXPECT_EQ(WriteComponentText(&again), text);
}

TEST_F(DateCombo, DropDownPicksADateWithTheMouse)
{
    auto* combo = NewDateCombo("dcPick");
    combo->SetDate(D(2010, 5, 11));
    Toolbar({combo});
    TdxBarDateNavigator* nav = DropDown(combo);
    ASSERT_TRUE(nav->HandleAllocated());
    ASSERT_TRUE(IsWindowVisible(nav->Handle()));
    EXPECT_TRUE(combo->GetDroppedDown());
    // Opening hands the combo's date to the navigator, which shows the month around it.
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 11));
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 5, 1));
    // Keys typed in the editor go to the drop-down; Enter chooses.
    test_driver::PressKey(VK_END, test_driver::kCtrl);
    // Ctrl with End or Home goes to the ends of the month, where the plain keys go to the ends of
    // the week.
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 31));
    test_driver::PressKey(VK_HOME, test_driver::kCtrl);
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 1));
    test_driver::PressKey(VK_NEXT);
    EXPECT_EQ(nav->GetSelStart(), D(2010, 6, 1));
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 5, 1));  // 1 June is in May's last row
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(combo->GetDate(), D(2010, 6, 1));
    EXPECT_FALSE(combo->GetDroppedDown());
    auto* control = ControlOf<TdxBarDateComboControl>(combo);
    // Whether the control keeps the focus after Enter is left open; if it does, the editor must
    // show the text of the chosen date.
    if (control->GetFocused()) {
        EXPECT_EQ(control->EditText(), combo->GetText());
    }

    combo->SetDate(D(2010, 5, 11));
    nav = DropDown(combo);
    ASSERT_TRUE(combo->GetDroppedDown());
    // The grid's first row is 26 April .. 2 May; 19 May is row 3, column 2.
    const TPoint cell = OnNavigator(nav, Centre(nav->GetDayCellRect(2, 3)));
    Press(cell);
    Release(cell);
    EXPECT_EQ(combo->GetDate(), D(2010, 5, 19));
    EXPECT_FALSE(combo->GetDroppedDown());
    // Closing hides the navigator's window but keeps it, so its handle can still be asked.
    EXPECT_FALSE(IsWindowVisible(nav->Handle()));
}

TEST_F(DateCombo, DraggingFollowsThePointerAndLeavingRestores)
{
    auto* combo = NewDateCombo("dcDrag");
    combo->SetDate(D(2010, 5, 11));
    Toolbar({combo});
    TdxBarDateNavigator* nav = DropDown(combo);
    // Column 3 of row 2 is cell 17, and 17 days after 26 April is 13 May. The button stays down
    // until the Release below, which makes the moves a drag.
    Press(OnNavigator(nav, Centre(nav->GetDayCellRect(3, 2))));  // 13 May
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 13));
    MoveTo(OnNavigator(nav, Centre(nav->GetDayCellRect(5, 3))));  // 22 May
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 22));
    EXPECT_EQ(nav->GetSelFinish(), D(2010, 5, 22));  // always one day
    // Off the window the selection returns to where it was before the press; a release there
    // chooses nothing.
    const TPoint outside = OnNavigator(nav, {nav->GetClientRect().Right + 20, 5});
    MoveTo(outside);
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 11));
    Release(outside);
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 11));
    EXPECT_EQ(combo->GetDate(), D(2010, 5, 11));
}

TEST_F(DateCombo, TodayAndClearButtons)
{
    auto* combo = NewDateCombo("dcButtons");
    combo->SetShowDayText(false);
    combo->SetMaxDate(D(2010, 5, 20));
    combo->SetText("11.05.2010");
    Toolbar({combo});

    // Released off the pressed button: nothing changes.
    TdxBarDateNavigator* nav = DropDown(combo);
    const TPoint today = OnNavigator(nav, Centre(nav->GetTodayButtonRect()));
    Press(today);
    EXPECT_TRUE(nav->TodayPressed);
    // This cell is 20 May, a date that could be chosen, so the unchanged text below shows that a
    // press begun on a button cannot end as a pick in the grid.
    const TPoint off = OnNavigator(nav, Centre(nav->GetDayCellRect(3, 3)));
    MoveTo(off);
    // The button stops being hot once the pointer leaves it, though the press is not over until
    // the release.
    EXPECT_FALSE(nav->TodayHot);
    Release(off);
    EXPECT_FALSE(nav->TodayPressed);
    EXPECT_EQ(combo->GetText(), "11.05.2010");

    // Today, beyond MaxDate, is limited; Clear empties the text (never 30.12.1899).
    if (!combo->GetDroppedDown())
        nav = DropDown(combo);
    Press(OnNavigator(nav, Centre(nav->GetTodayButtonRect())));
    Release(OnNavigator(nav, Centre(nav->GetTodayButtonRect())));
    // The smaller of the two dates is expected, so the check holds whatever day the test runs on.
    EXPECT_EQ(combo->GetDate(), std::min(Date(), D(2010, 5, 20)));
    EXPECT_FALSE(combo->GetDroppedDown());
    // Choosing today closed the drop-down, so it has to be opened again for the other button.
    nav = DropDown(combo);
    Press(OnNavigator(nav, Centre(nav->GetClearButtonRect())));
    Release(OnNavigator(nav, Centre(nav->GetClearButtonRect())));
    EXPECT_EQ(combo->GetText(), "");
    EXPECT_EQ(combo->GetDate(), kNullDate);
}

TEST_F(DateCombo, ArrowsRepeatEvery170Milliseconds)
{
    auto* combo = NewDateCombo("dcArrows");
    combo->SetDate(D(2010, 5, 11));
    Toolbar({combo});
    TdxBarDateNavigator* nav = DropDown(combo);
    const TPoint left = OnNavigator(nav, Centre(nav->GetLeftArrowRect()));
    // The press itself makes the first step, from May to April; the timer adds the repeats.
    Press(left);
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 4, 1));
    test_driver::AdvanceClock(169);
    // One millisecond short of the period nothing may have moved, and the next millisecond brings
    // March.
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 4, 1));
    test_driver::AdvanceClock(1);
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 3, 1));
    // Twice 170 milliseconds, so two more steps, from March to January.
    test_driver::AdvanceClock(340);
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 1, 1));
    Release(left);
    // Releasing the arrow stops the timer, and the 500 milliseconds that follow must leave January
    // in place.
    EXPECT_EQ(nav->GetArrowTimer(), 0u);
    test_driver::AdvanceClock(500);
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 1, 1));
    // The selection is untouched and the drop-down still open.
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetDate(), D(2010, 5, 11));

    const TPoint right = OnNavigator(nav, Centre(nav->GetRightArrowRect()));
    Press(right);
    // A press and release with no time passing between them moves by a single month.
    Release(right);
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 2, 1));
}

TEST_F(DateCombo, MonthListScrollPeriodsAndChoice)
{
    struct Case
    {
        int Distance, Step;
        UINT Period;
    };
    // The step grows with the distance from the list, up to 4, and takes its sign from the
    // direction, while the period falls from 500 to 50 milliseconds. At distance 0 there is no
    // step and no period.
    for (const Case c : {Case{1, 1, 500}, Case{11, 1, 500}, Case{12, 2, 250}, Case{30, 3, 100}, Case{36, 4, 50},
                         Case{200, 4, 50}, Case{-1, -1, 500}, Case{-12, -2, 250}, Case{-30, -3, 100}, Case{0, 0, 0}}) {
        EXPECT_EQ(TAMonthListBox::ScrollStep(c.Distance), c.Step) << c.Distance;
        EXPECT_EQ(TAMonthListBox::ScrollPeriod(c.Step), c.Period) << c.Distance;
    }

    auto* combo = NewDateCombo("dcMonths");
    combo->SetDate(D(2010, 5, 11));
    Toolbar({combo});
    TdxBarDateNavigator* nav = DropDown(combo);
    const TPoint caption = OnNavigator(nav, Centre(nav->GetHeaderRect()));
    // The button is held from here to the release over row 2; the month list lives for as long as
    // that.
    Press(caption);
    TAMonthListBox* list = nav->GetMonthList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(IsWindowVisible(list->Handle()));
    EXPECT_EQ(list->GetDate(), D(2010, 2, 1));  // three months before May

    // 30 pixels below the list: one month every 100 ms.
    const TPoint below = test_driver::ScreenPointOf(list->Handle(), {10, list->GetClientRect().Bottom + 29});
    // The client bottom is already the first line outside, so adding 29 to it gives a distance of
    // 30, which is step 3.
    MoveTo(below);
    EXPECT_EQ(list->GetScrollStep(), 3);
    // With the pointer outside the list no row is marked.
    EXPECT_EQ(list->GetSelectedRow(), -1);
    test_driver::AdvanceClock(99);
    EXPECT_EQ(list->GetDate(), D(2010, 2, 1));
    test_driver::AdvanceClock(1);
    EXPECT_EQ(list->GetDate(), D(2010, 3, 1));
    // Two periods of 100 milliseconds, so two months, from March to May. The step of 3 sets the
    // pace and not the number of months.
    test_driver::AdvanceClock(200);
    EXPECT_EQ(list->GetDate(), D(2010, 5, 1));
    // Just above: backwards every 500 ms.
    MoveTo(test_driver::ScreenPointOf(list->Handle(), {10, -1}));
    EXPECT_EQ(list->GetScrollStep(), -1);
    test_driver::AdvanceClock(499);
    EXPECT_EQ(list->GetDate(), D(2010, 5, 1));
    test_driver::AdvanceClock(1);
    EXPECT_EQ(list->GetDate(), D(2010, 4, 1));
    // Back in the list: scrolling stops and the row under the pointer is chosen on release.
    const TPoint row2 = test_driver::ScreenPointOf(list->Handle(), {10, 2 * list->GetRowHeight() + 1});
    MoveTo(row2);
    EXPECT_EQ(list->GetScrollStep(), 0);
    EXPECT_EQ(list->GetSelectedRow(), 2);
    // Twice the longest period passes without a move, so the scroll timer must be off.
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(list->GetDate(), D(2010, 4, 1));
    Release(row2);
    EXPECT_EQ(nav->GetMonthList(), nullptr);
    // The list starts at April, so row 2 is June. The list itself is gone once the button is
    // released.
    EXPECT_EQ(nav->GetFirstDate(), D(2010, 6, 1));
    // Picking a month neither chooses a date nor closes the drop-down.
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(nav->GetSelStart(), D(2010, 5, 11));
    EXPECT_EQ(combo->GetDate(), D(2010, 5, 11));
}

TEST_F(DateCombo, PlusAndMinusStepTheEditedDate)
{
    auto* combo = NewDateCombo("dcPlus");
    combo->SetDate(D(2010, 5, 11));
    Toolbar({combo});
    auto* control = ControlOf<TdxBarDateComboControl>(combo);
    const TRect r = ScreenRectOf(control);
    // A third of the way across falls on the text and not on the drop-down button, so the click
    // gives the editor the focus.
    test_driver::Click(TPoint{r.Left + r.Width() / 3, (r.Top + r.Bottom) / 2});
    ASSERT_TRUE(control->GetFocused());
    // The character goes straight to the editor's window. It must change the date and not appear
    // in the text.
    SendMessage(control->GetEditHandle(), WM_CHAR, '+', 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(control->EditText(), combo->DateText(D(2010, 5, 12)));
    EXPECT_EQ(control->EditText(), "Ср 12.05.2010"_cp);
    SendMessage(control->GetEditHandle(), WM_CHAR, '-', 0);
    SendMessage(control->GetEditHandle(), WM_CHAR, '-', 0);
    test_driver::PumpUntilIdle();
    // Two steps back from Wednesday the 12th give Monday the 10th, and the weekday in the text
    // follows.
    EXPECT_EQ(control->EditText(), "Пн 10.05.2010"_cp);
}

TEST_F(DateCombo, DialogTakesTheEditedDateOnOk)
{
    auto* combo = NewDateCombo("dcDialog");
    combo->SetDate(D(2010, 5, 11));
    bool shown = false;
    // Click shows the dialog and returns after it closes, so whatever is to happen inside it must
    // be queued beforehand.
    test_driver::QueueIdleAction([&] {
        shown = test_driver::FindWindowByText("Select the date") != nullptr;
        ASSERT_NE(combo->GetDialogNavigator(), nullptr);
        EXPECT_EQ(combo->GetDialogNavigator()->GetSelStart(), D(2010, 5, 11));
        // Text typed into the dialog's editor moves the navigator's selection when it can be read
        // as a date.
        combo->GetDialogEdit()->SetText("20.06.2010");
        EXPECT_EQ(combo->GetDialogNavigator()->GetSelStart(), D(2010, 6, 20));
        combo->GetDialogEdit()->SetText("not a date");  // ignored
        EXPECT_EQ(combo->GetDialogNavigator()->GetSelStart(), D(2010, 6, 20));
        combo->GetDialogEdit()->SetText("21.06.2010");
        test_driver::Click(test_driver::FindWindowByText("OK"));
    });
    combo->Click();
    // Drops actions that did not run, so that they cannot fire in a later dialog.
    test_driver::ClearIdleActions();
    // Shows that the queued action really ran and found the dialog; without this its checks could
    // be skipped in silence.
    EXPECT_TRUE(shown);
    EXPECT_EQ(combo->GetDate(), D(2010, 6, 21));
    // The dialog's navigator exists just while the dialog is open.
    EXPECT_EQ(combo->GetDialogNavigator(), nullptr);

    combo->SetDate(D(2010, 5, 11));
    test_driver::QueueIdleAction([&] {
        // Clear and Today change the dialog's own controls and leave it open. Cancel then drops
        // both changes, so the combo keeps 11 May.
        test_driver::Click(test_driver::FindWindowByText("Clear"));
        EXPECT_EQ(combo->GetDialogNavigator()->GetSelStart(), kNullDate);
        test_driver::Click(test_driver::FindWindowByText("Today"));
        EXPECT_EQ(combo->GetDialogEdit()->GetText(), combo->DateText(Date()));
        test_driver::Click(test_driver::FindWindowByText("Cancel"));
    });
    combo->Click();
    test_driver::ClearIdleActions();
    EXPECT_EQ(combo->GetDate(), D(2010, 5, 11));
}

TEST_F(DateCombo, DialogDoubleClickOnADateMeansOk)
{
    auto* combo = NewDateCombo("dcDialogDouble");
    combo->SetShowDayText(false);
    combo->SetDate(D(2010, 5, 11));
    test_driver::QueueIdleAction([&] {
        TdxBarDateNavigator* nav = combo->GetDialogNavigator();
        ASSERT_NE(nav, nullptr);
        // The dialog has its own Today and Clear buttons, so the navigator in it shows none.
        EXPECT_FALSE(nav->HasButtons());
        // Cell 4 * 7 + 2 = 30, counted from 26 April.
        const TRect cell = nav->GetDayCellRect(2, 4);  // 26 May
        test_driver::DoubleClick(test_driver::ScreenPointOf(nav->Handle(), {(cell.Left + cell.Right) / 2,
                                                                             (cell.Top + cell.Bottom) / 2}));
    });
    // A way out if the double click did not close the dialog: Cancel ends the modal loop, and the
    // check of the text then fails where the test would otherwise hang.
    test_driver::QueueIdleAction([&] {
        if (combo->GetDialogNavigator() != nullptr)
            test_driver::Click(test_driver::FindWindowByText("Cancel"));
    });
    combo->Click();
    test_driver::ClearIdleActions();
    EXPECT_EQ(combo->GetText(), "26.05.2010");
}

TEST_F(DateCombo, DialogLayout)
{
    TdxBarDateNavigator nav(nullptr);
    // The two sizes are written straight into the fields and CalcMetrics is not called, so the
    // layout does not depend on a font.
    nav.TodayWidth = 60;
    nav.ButtonHeight = 24;
    const auto l = TdxBarDateCombo::CalcDialogLayout(nav, {150, 140}, 21);
    // BW 90, BH 28, f 6.
    EXPECT_EQ(l.ClientWidth, 150 + 90 + 18);
    // The editor, the navigator and three gaps of 6 make 21 + 140 + 18 = 179, the height from
    // which the lower buttons are placed.
    EXPECT_EQ(l.ClientHeight, 21 + 140 + 18);
    EXPECT_EQ(l.Edit, (TRect{6, 6, 156, 27}));
    EXPECT_EQ(l.Navigator, (TRect{6, 33, 156, 173}));
    // The button column starts one gap right of the navigator, at 156 + 6 = 162, and is 90 wide.
    EXPECT_EQ(l.Ok, (TRect{162, 6, 252, 34}));
    EXPECT_EQ(l.Cancel, (TRect{162, 40, 252, 68}));
    // Today and Clear are stacked up from the bottom edge. Clear ends at 179 - 6 = 173, level with
    // the navigator, and Today ends one gap above it at 139.
    EXPECT_EQ(l.Today, (TRect{162, 179 - 12 - 56, 252, 179 - 12 - 28}));
    EXPECT_EQ(l.Clear, (TRect{162, 179 - 6 - 28, 252, 179 - 6}));
}
} // namespace
