/*
 * Checks a month calendar: its date arithmetic against the standard library, then its reaction to
 * keys, mouse and timers, and finally its painting. The arithmetic tests sweep two centuries of
 * months and need no window. The others build a calendar on the fixture's form, post native mouse
 * actions and pump the message queue before reading the result, because posted input has no effect
 * until it is processed. Repeats and scrolling are timed by a test clock that is moved by hand.
 * Painting is checked by reading pixels from bitmaps, and some tests save pictures.
 */
#include "controls/editors/specialised/calendar.h"

#include "controls/editors/format_controller.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/editors/specialised/time_edit.h"
#include "controls/foundation/control_routines.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <chrono>

namespace
{
using namespace std::chrono;

// TDateTime counts days from 30 December 1899, so 1 January 1900 is day 2.
constexpr sys_days kDayZero = sys_days{1899y / 12 / 30};

// Gives a whole number with no time of day, which a double holds exactly; that is why the sweeps
// below may compare with ==.
TDateTime ToDateTime(sys_days day)
{
    return double((day - kDayZero).count());
}

// The first day of week 1 of a year by a rule, the week starting on weekday start (0 Sunday).
sys_days FirstWeekStart(int year, TcxFirstWeekOfYear rule, unsigned start)
{
    const sys_days jan1 = sys_days{std::chrono::year(year) / January / 1};
    // Counts the days from the start of the week to 1 January. The added 7 keeps the unsigned
    // subtraction from wrapping: a Sunday in a week that starts on Monday gives (0 + 7 - 1) % 7 =
    // 6.
    const int index = int((weekday(jan1).c_encoding() + 7 - start) % 7);
    switch (rule) {
    // With index 3 the first full week starts 4 days later, on 5 January.
    case fwyFirstFullWeek: return index == 0 ? jan1 : jan1 + days(7 - index);
    // An index of at most 3 leaves at least four days of that week in the new year. 1 January 2004
    // was a Thursday, index 3 with Monday first, so week 1 of 2004 starts on 29 December 2003.
    case fwyFirstFourDays: return index <= 3 ? jan1 - days(index) : jan1 + days(7 - index);
    // Under fwyJan1 the week holding 1 January is week 1, however few of its days lie in the new
    // year.
    default: return jan1 - days(index);
    }
}

int ChronoWeekNumber(sys_days day, TcxFirstWeekOfYear rule, unsigned start)
{
    const int y = int(year_month_day(day).year());
    // The last days of December can already belong to week 1 of the next year, so that year is
    // tried first.
    if (day >= FirstWeekStart(y + 1, rule, start))
        return 1;
    // Days before week 1 of their own year count on from the previous year. With Monday first and
    // the four-day rule, week 1 of 2005 starts on 3 January, so 1 January 2005 is counted from 29
    // December 2003: 369 days, 369 / 7 + 1 = week 53.
    const sys_days first = day >= FirstWeekStart(y, rule, start) ? FirstWeekStart(y, rule, start)
                                                                  : FirstWeekStart(y - 1, rule, start);
    return int((day - first).count() / 7 + 1);
}

TEST(CalendarGrid, EveryMonthFrom1900To2100MatchesTheCalendarOfTheStandardLibrary)
{
    for (unsigned start : {0u, 1u}) {  // Sunday, Monday
        for (int y = 1900; y <= 2100; ++y)
            for (unsigned m = 1; m <= 12; ++m) {
                const sys_days first = sys_days{std::chrono::year(y) / month(m) / 1};
                // February 2004 starts on a Sunday. With Sunday first the index is 0 and the grid
                // begins a full week earlier, on 25 January; with Monday first the index is 6 and
                // it begins on 26 January.
                const unsigned index = (weekday(first).c_encoding() + 7 - start) % 7;
                // A month starting on the week's first day shows the whole week before it.
                const sys_days expected = first - days(index == 0 ? 7 : index);
                ASSERT_EQ(CalendarGridStart(ToDateTime(first), int(start)), ToDateTime(expected))
                    << y << "-" << m << " start " << start;
            }
    }
}

TEST(CalendarGrid, WeekNumbersOfEveryRowMatchTheStandardLibraryUnderTheThreeRules)
{
    for (TcxFirstWeekOfYear rule : {fwyJan1, fwyFirstFullWeek, fwyFirstFourDays})
        for (unsigned start : {0u, 1u})
            for (int y = 1900; y <= 2100; ++y)
                for (unsigned m = 1; m <= 12; ++m) {
                    const sys_days first = sys_days{std::chrono::year(y) / month(m) / 1};
                    const TDateTime gridStart = CalendarGridStart(ToDateTime(first), int(start));
                    for (int row = 0; row < 6; ++row) {
                        // Turns the grid's day number back into a calendar day. Grid starts are
                        // whole numbers, so the cast loses nothing, even for negative ones:
                        // January 1900 with Monday first begins on day -5, 25 December 1899.
                        const sys_days day = kDayZero + days(int(gridStart) + 7 * row);
                        ASSERT_EQ(GetWeekNumber(int(start), rule, ToDateTime(day)), ChronoWeekNumber(day, rule, start))
                            << "rule " << rule << " start " << start << " " << y << "-" << m << " row " << row;
                    }
                }
}

TEST(CalendarGrid, DayInitialsAndImpossibleDates)
{
    EXPECT_EQ(CalendarDayInitial("Пн"_cp, RUSSIAN_CHARSET), "П"_cp[0]);
    EXPECT_EQ(CalendarDayInitial("Mon", GB2312_CHARSET), 'M');
    // The same four bytes give their last byte under the GB2312 charset and their first under the
    // Russian one. "Mon" keeps its M under GB2312, so the charset alone does not decide.
    EXPECT_EQ(CalendarDayInitial("\xD6\xDC\xD2\xBB", GB2312_CHARSET), '\xBB') << "the last character";
    EXPECT_EQ(CalendarDayInitial("\xD6\xDC\xD2\xBB", RUSSIAN_CHARSET), '\xD6');
    // A date that does not exist comes back as a marker value and not as an error; 29 February
    // 2004 passes because 2004 is a leap year.
    EXPECT_EQ(SafeEncodeDate(2004, 2, 30), kImpossibleDate);
    EXPECT_EQ(SafeEncodeDate(10000, 1, 1), kImpossibleDate);
    EXPECT_EQ(SafeEncodeDate(2004, 2, 29), EncodeDate(2004, 2, 29));
    // 1 January 100 is a Friday, like 1 January 2100, since the calendar repeats every 400 years.
    // With 5 as the first weekday the month starts its week, and the usual rule would step back
    // seven days; the result stays at the date itself instead.
    EXPECT_EQ(CalendarGridStart(EncodeDate(100, 1, 1), 5), EncodeDate(100, 1, 1))
        << "no week before the first date there is";
}

class CalendarTest : public SpecialisedFormTest
{
protected:
    // The object is a TcxPopupCalendar behind a base class pointer, and the static_cast in
    // AClickedDayIsChosenAndAsksToClose relies on that. The form is the parent even when another
    // owner is given.
    TcxCustomCalendar* MakeCalendar(int left, int top, TComponent* owner = nullptr)
    {
        auto* calendar = new TcxPopupCalendar(owner != nullptr ? owner : Form);
        calendar->SetParent(Form);
        calendar->SetLeft(left);
        calendar->SetTop(top);
        return calendar;
    }
    // The month list, opened by a press on the month's title.
    static TcxMonthListBox* PressOnTheTitle(TcxCustomCalendar* calendar)
    {
        // Move and Press are posted without a Release, so the button is still down when the list
        // is returned. Callers end the tracking themselves, with Finish or ClosePopup.
        const TPoint title = Centre(calendar, calendar->GetMonthTitleRect());
        PostNativeMouse(NativeMouseAction::Move, title);
        PostNativeMouse(NativeMouseAction::Press, title);
        test_driver::PumpUntilIdle();
        return calendar->GetMonthList();
    }
    // Converts the middle of a rectangle in the calendar's client area to screen coordinates,
    // which native mouse input needs.
    static TPoint Centre(TcxCustomCalendar* calendar, const TRect& r)
    {
        return test_driver::ScreenPointOf(calendar->GetHandle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
};

TEST_F(CalendarTest, KeysMoveTheSelectionWithinAndAcrossMonths)
{
    TcxCustomCalendar* calendar = MakeCalendar(10, 10);
    ShowForm();
    calendar->SetFocus();
    test_driver::PumpUntilIdle();
    struct Case
    {
        TDateTime From;
        WORD Key;
        unsigned Modifiers;
        TDateTime To;
    };
    // Page Down and Page Up keep the day of the month where they can and otherwise take the last
    // day: 31 January goes to 29 February in 2004 and to 28 February in 2003. The plain arrows
    // step over the month's end, as from 29 February to 1 March.
    const Case cases[] = {
        {EncodeDate(2004, 2, 10), VK_END, test_driver::kCtrl, EncodeDate(2004, 2, 29)},
        {EncodeDate(2004, 2, 10), VK_HOME, test_driver::kCtrl, EncodeDate(2004, 2, 1)},
        {EncodeDate(2004, 1, 31), VK_NEXT, 0, EncodeDate(2004, 2, 29)},
        {EncodeDate(2003, 1, 31), VK_NEXT, 0, EncodeDate(2003, 2, 28)},
        {EncodeDate(2004, 3, 31), VK_PRIOR, 0, EncodeDate(2004, 2, 29)},
        {EncodeDate(2004, 2, 10), VK_LEFT, 0, EncodeDate(2004, 2, 9)},
        {EncodeDate(2004, 2, 29), VK_RIGHT, 0, EncodeDate(2004, 3, 1)},
        {EncodeDate(2004, 2, 10), VK_DOWN, 0, EncodeDate(2004, 2, 17)},
        {EncodeDate(2004, 2, 10), VK_UP, 0, EncodeDate(2004, 2, 3)},
    };
    for (const Case& c : cases) {
        // The start date is set anew for each key, so no case depends on where the previous one
        // ended.
        calendar->SetSelectDate(c.From);
        test_driver::PressKey(c.Key, c.Modifiers);
        EXPECT_EQ(calendar->GetSelectDate(), c.To) << c.Key;
        // The displayed month has to follow the selection; comparing with the first of the target
        // month catches a selection that moves out of view.
        EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(GetDateYear(c.To), GetDateMonth(c.To), 1)) << c.Key;
    }
}

TEST_F(CalendarTest, AHeldArrowMovesAtOnceAndEvery200MillisecondsWhileOnIt)
{
    TcxCustomCalendar* calendar = MakeCalendar(10, 10);
    calendar->SetSelectDate(EncodeDate(2004, 1, 15));
    ShowForm();
    const TPoint next = Centre(calendar, calendar->GetArrowRect(cmNextMonth));
    PostNativeMouse(NativeMouseAction::Move, next);
    PostNativeMouse(NativeMouseAction::Press, next);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(2004, 2, 1)) << "at once";
    // One millisecond short of the interval nothing may happen; the next millisecond completes the
    // 200.
    test_driver::AdvanceClock(199);
    EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(2004, 2, 1));
    test_driver::AdvanceClock(1);
    EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(2004, 3, 1)) << "200 ms";
    test_driver::AdvanceClock(200);
    EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(2004, 4, 1)) << "400 ms";
    // Off the arrow the repeat waits.
    PostNativeMouse(NativeMouseAction::Move, Centre(calendar, calendar->GetCellRect(3, 3)));
    test_driver::PumpUntilIdle();
    // Two full intervals pass with the pointer over a day cell, and the month stays at April.
    test_driver::AdvanceClock(400);
    EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(2004, 4, 1));
    PostNativeMouse(NativeMouseAction::Release, Centre(calendar, calendar->GetCellRect(3, 3)));
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(calendar->IsArrowRepeating());
    // The arrows move only the displayed month: it went from January to April while the selection
    // stayed on 15 January.
    EXPECT_EQ(calendar->GetSelectDate(), EncodeDate(2004, 1, 15)) << "the release after a repeat picks nothing";

    const TPoint previousYear = Centre(calendar, calendar->GetArrowRect(cmPrevYear));
    PostNativeMouse(NativeMouseAction::Move, previousYear);
    // Press and release follow each other without moving the clock, so only the immediate step
    // happens: April 2004 becomes April 2003.
    PostNativeMouse(NativeMouseAction::Press, previousYear);
    PostNativeMouse(NativeMouseAction::Release, previousYear);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(2003, 4, 1));
}

TEST_F(CalendarTest, AClickedDayIsChosenAndAsksToClose)
{
    auto* calendar = static_cast<TcxPopupCalendar*>(MakeCalendar(10, 10));
    calendar->SetSelectDate(EncodeDate(2004, 2, 10));
    int chosen = 0;
    std::vector<Integer> reasons;
    calendar->OnDateChosen = [&](TObject*) { ++chosen; };
    calendar->OnHidePopup = [&](TObject*, Integer reason) { reasons.push_back(reason); };
    ShowForm();
    // Row 0 of February 2004 with Monday first starts on 26 January.
    const TPoint cell = Centre(calendar, calendar->GetCellRect(0, 0));
    calendar->SetFocus();
    test_driver::PumpUntilIdle();
    // Anything reported while the form was shown and focused is dropped, so the counts below
    // belong to the click alone.
    reasons.clear();
    chosen = 0;
    PostNativeMouse(NativeMouseAction::Move, cell);
    PostNativeMouse(NativeMouseAction::Press, cell);
    PostNativeMouse(NativeMouseAction::Release, cell);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(calendar->GetSelectDate(), calendar->GetDateOfCell(0, 0));
    EXPECT_EQ(chosen, 1);
    // Comparing the whole vector also proves that the request to close came exactly once.
    EXPECT_EQ(reasons, std::vector<Integer>{4});

    struct KeyCase
    {
        WORD Key;
        unsigned Modifiers;
        Integer Reason;
    };
    // Enter gives the same reason as a clicked day, and Alt+Down the same as F4; Escape has one of
    // its own.
    for (const KeyCase& k : {KeyCase{VK_RETURN, 0, 4}, KeyCase{VK_ESCAPE, 0, 3}, KeyCase{VK_DOWN, test_driver::kAlt, 2},
                             KeyCase{VK_F4, 0, 2}}) {
        reasons.clear();
        test_driver::PressKey(k.Key, k.Modifiers);
        EXPECT_EQ(reasons, std::vector<Integer>{k.Reason}) << k.Key;
    }
}

TEST_F(CalendarTest, TheMonthListScrollsFasterTheFurtherThePointerIsBelowIt)
{
    TcxCustomCalendar* calendar = MakeCalendar(10, 10);
    calendar->SetSelectDate(EncodeDate(2004, 6, 15));
    ShowForm();
    TcxMonthListBox* list = PressOnTheTitle(calendar);
    ASSERT_TRUE(list->GetVisible());
    EXPECT_TRUE(list->IsYearsMode());
    // The list opens with the calendar's month in its middle part: June is 6, and 6 - 3 makes
    // March the top row.
    EXPECT_EQ(list->GetTopMonth(), 3) << "three months before June";
    const int item = list->ItemHeight();
    struct Case
    {
        int Below;  // pixels under the list
        Cardinal Interval;
    };
    // The interval shortens with each row height between the pointer and the list: 500 ms just
    // below it, then 250, 100 and 50 ms beyond one, two and three rows.
    for (const Case& c : {Case{1, 500}, Case{item + 1, 250}, Case{2 * item + 1, 100}, Case{3 * item + 5, 50}}) {
        // Rows of pixels inside the list end at GetHeight() - 1, so a Below of 1 is the first
        // pixel outside.
        list->TrackPoint({5, list->GetHeight() + c.Below - 1});
        EXPECT_TRUE(list->IsScrolling());
        EXPECT_EQ(list->ScrollInterval(), c.Interval) << c.Below;
    }
    // The clock stood still during the loop, and the last case left the 50 ms interval running: 50
    // ms scroll one month, another 100 ms two more.
    const int top = list->GetTopMonth();
    test_driver::AdvanceClock(50);
    EXPECT_EQ(list->GetTopMonth(), top + 1);
    test_driver::AdvanceClock(100);
    EXPECT_EQ(list->GetTopMonth(), top + 3) << "every 50 ms";
    // Back inside, the row under the pointer is picked; the release shows its month.
    list->TrackPoint({5, 1 + item / 2});
    EXPECT_FALSE(list->IsScrolling());
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    Word year = 0, month = 0;
    // The top row's month is asked for while the list is still open; the calendar must show the
    // same month after Finish.
    list->ItemMonth(0, year, month);
    list->Finish();
    EXPECT_FALSE(list->GetVisible());
    EXPECT_EQ(calendar->GetFirstDate(), EncodeDate(year, month, 1));
}

TEST_F(CalendarTest, TheMonthListStaysOnTheWorkAreaAtTheTopOfTheScreen)
{
    TcxCustomCalendar* calendar = MakeCalendar(10, 0);
    ShowForm();
    // The calendar sits at the top of the form and the form goes to the top of the work area,
    // which leaves no room above the title for half a list.
    Form->SetBounds(Form->GetLeft(), GetMonitorWorkArea({0, 0}).Top, Form->GetWidth(), Form->GetHeight());
    test_driver::PumpUntilIdle();
    TcxMonthListBox* list = PressOnTheTitle(calendar);
    ASSERT_TRUE(list->GetVisible());
    const TRect area = GetMonitorWorkArea(Centre(calendar, calendar->GetMonthTitleRect()));
    EXPECT_GE(list->GetTop(), area.Top) << "centred on the title it began above the screen";
    EXPECT_LE(list->GetTop() + list->GetHeight(), area.Bottom);
    // The mouse button was never released, so the list is closed explicitly, without picking a
    // month.
    list->ClosePopup();
}

TEST_F(CalendarTest, ButtonsClearOrPickTodayAndTheDateTimeKindAddsTheClock)
{
    TcxCustomCalendar* calendar = MakeCalendar(10, 10);
    ShowForm();
    calendar->SetSelectDate(EncodeDate(2004, 2, 10));
    calendar->DoButtonClick(btnClear);
    EXPECT_EQ(calendar->GetSelectDate(), NullDate);
    calendar->DoButtonClick(btnToday);
    EXPECT_EQ(calendar->GetSelectDate(), Date());
    EXPECT_TRUE(calendar->GetButton(btnToday)->GetVisible());
    EXPECT_FALSE(calendar->GetButton(btnNow)->GetVisible());
    const int dateWidth = calendar->GetWidth();

    calendar->SetKind(ckDateTime);
    // btnToday is not in this set, yet the loop below still expects it at tab order 1: the order
    // is numbered over all four buttons, shown or not.
    calendar->SetDateButtons({btnClear, btnNow});
    EXPECT_GT(calendar->GetWidth(), dateWidth);
    EXPECT_TRUE(calendar->GetClock()->GetVisible());
    EXPECT_TRUE(calendar->GetTimeEdit()->GetVisible());
    EXPECT_TRUE(calendar->GetButton(btnOk)->GetVisible());
    EXPECT_TRUE(calendar->GetButton(btnNow)->GetVisible());
    // The time editor, Today, Now, Clear and OK are tab stops in that order; the calendar is none.
    EXPECT_FALSE(calendar->GetTabStop());
    EXPECT_TRUE(calendar->GetButton(btnOk)->GetTabStop());
    const TCalendarButton order[] = {btnToday, btnNow, btnClear, btnOk};
    EXPECT_EQ(calendar->GetTimeEdit()->GetTabOrder(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calendar->GetButton(order[i])->GetTabOrder(), i + 1) << i;
    // OK joins the editor's time to the selected day: 10:30 is 0.4375 of a day, and 10 February
    // 2004 is day 38027, so the selection becomes 38027.4375.
    calendar->GetTimeEdit()->SetTime(EncodeTime(10, 30, 0, 0));
    calendar->SetSelectDate(EncodeDate(2004, 2, 10));
    calendar->DoButtonClick(btnOk);
    // Fractions of a day are rounded in binary, so the comparison allows 1e-9 days, under a tenth
    // of a millisecond.
    EXPECT_NEAR(calendar->GetSelectDate(), EncodeDate(2004, 2, 10) + EncodeTime(10, 30, 0, 0), 1e-9);
    EXPECT_NEAR(calendar->GetClock()->GetTime(), EncodeTime(10, 30, 0, 0), 1e-9);
}

// The theme's header item as a fake draws it: a light blue band with a darker bottom line. The
// calendar's push buttons draw themed parts too: only parts of the header's size are recorded.
std::vector<std::pair<int, int>> ThemedHeaderParts;
// Has to be set before painting; while it is still zero, no header part matches and none is
// recorded.
TSize ThemedHeaderSize;
HRESULT DrawFakeHeaderPart(HTHEME, HDC dc, int part, int state, const TRect* rect, const TRect*)
{
    if (rect->Width() == ThemedHeaderSize.cx && rect->Height() == ThemedHeaderSize.cy)
        ThemedHeaderParts.push_back({part, state});
    // A COLORREF keeps blue in its high byte: 0xF5E6D8 is red D8, green E6, blue F5, hence light
    // blue. FillRect does not take over the brush, so each one is deleted after use.
    HBRUSH band = CreateSolidBrush(0xF5E6D8);
    FillRect(dc, rect, band);
    DeleteObject(band);
    HBRUSH line = CreateSolidBrush(0xB99D7F);
    const TRect bottom{rect->Left, rect->Bottom - 2, rect->Right, rect->Bottom};
    FillRect(dc, &bottom, line);
    DeleteObject(line);
    return 0;
}

TEST_F(CalendarTest, InNativeStyleTheHeaderIsTheThemesHeaderItem)
{
    InstallFakeThemeDrawing(&DrawFakeHeaderPart);
    Form->SetBounds(0, 0, 500, 240);
    TcxCustomCalendar* calendar = MakeCalendar(8, 8);
    calendar->SetSelectDate(EncodeDate(2004, 2, 10));
    ShowForm();
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(2 * calendar->GetWidth() + 30, calendar->GetHeight() + 20);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    const TRect header = calendar->GetHeaderRect();
    ThemedHeaderSize = {header.Width(), header.Height()};
    // Left of the first arrow, clear of the titles: only the background shows there.
    const TPoint probe{header.Left + 2, (header.Top + header.Bottom) / 2};
    struct Case
    {
        bool Native;
        std::vector<std::pair<int, int>> Parts;
        TColor Background;
    };
    // Without native style no themed part of the header's size may be drawn and the button face
    // shows; with it exactly one is drawn, part 1 in state 1, and the probe sees the band's
    // colour.
    const Case cases[] = {{false, {}, TColor(ColorToRGB(clBtnFace))}, {true, {{1, 1}}, TColor(0xF5E6D8)}};
    int x = 10;
    for (const Case& c : cases) {
        calendar->GetCalendarLookAndFeel()->SetNativeStyle(c.Native);
        test_driver::PumpUntilIdle();
        // Pumping can repaint the visible form through the fake and record parts, so the record is
        // emptied after it, just before the one PaintTo that is checked.
        ThemedHeaderParts.clear();
        TBitmap one;
        one.SetPixelFormat(pf32bit);
        one.SetSize(calendar->GetWidth(), calendar->GetHeight());
        calendar->PaintTo(one.GetCanvas()->GetHandle(), 0, 0);
        EXPECT_EQ(ThemedHeaderParts, c.Parts) << c.Native;
        EXPECT_EQ(TColor(ColorToRGB(one.GetCanvas()->GetPixels(probe.X, probe.Y))), c.Background) << c.Native;
        sheet.GetCanvas()->Draw(x, 10, &one);
        x += calendar->GetWidth() + 10;
    }
    SaveScreenshot(sheet, "calendar_themed_header");
    // The form and its calendar go while the fake theme is still installed; the pointer is then
    // cleared, because the fixture keeps it beyond this test.
    delete Form;
    Form = nullptr;
    FakeTheme::Remove();
}

TEST_F(CalendarTest, DayNumbersEndThreePixelsLeftOfTheirCellsRightEdge)
{
    Form->SetBounds(0, 0, 300, 240);
    TcxCustomCalendar* calendar = MakeCalendar(8, 8);
    calendar->SetSelectDate(EncodeDate(2004, 2, 10));
    ShowForm();
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(calendar->GetWidth(), calendar->GetHeight());
    calendar->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    // Text in the window text colour on the window colour: ink is any dark pixel, smoothed edges too.
    const auto isInk = [&picture](int x, int y) {
        const auto rgb = unsigned(ColorToRGB(picture.GetCanvas()->GetPixels(x, y)));
        // The three channels together must stay below 384, an average below 128: grey 127 sums to
        // 381 and is ink, grey 128 sums to 384 and is not.
        return (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF) < 3 * 128;
    };
    // The rightmost column of the cell that holds ink, counted from the cell's right edge.
    const auto inkGap = [&](Word day) {
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 7; ++column) {
                if (calendar->GetDateOfCell(row, column) != EncodeDate(2004, 2, day))
                    continue;
                const TRect cell = calendar->GetCellRect(row, column);
                // Columns are scanned from the right, and the first one with ink decides. Ink in
                // the last column gives 1, so a result of 4 means three empty columns.
                for (int x = cell.Right - 1; x >= cell.Left; --x)
                    for (int y = cell.Top; y < cell.Bottom; ++y)
                        if (isInk(x, y))
                            return cell.Right - x;
            }
        // Reached when the day is not in the grid or its cell holds no ink; the lower bound below
        // then fails.
        return -1;
    };
    // Both numbers end in the same glyph: right-aligned, they end in the same column of their cells.
    const int one = inkGap(5), two = inkGap(25);
    EXPECT_EQ(one, two);
    EXPECT_GT(one, 3) << "the text ends 3 pixels before the edge, its glyph's ink no later";
    EXPECT_LE(one, 6);
}

TEST_F(CalendarTest, ContactSheet)
{
    Form->SetBounds(0, 0, 720, 420);
    TcxCustomCalendar* today = MakeCalendar(8, 8);
    today->SetSelectDate(NullDate);
    // With no date selected, the displayed month is set explicitly to the current one, so this
    // part of the picture changes with the day of the run.
    today->SetFirstDate(Date());
    TcxCustomCalendar* weeks = MakeCalendar(230, 8);
    weeks->SetWeekNumbers(true);
    weeks->SetArrowsForYear(false);
    weeks->SetSelectDate(EncodeDate(2004, 2, 10));
    weeks->GetCalendarLookAndFeel()->SetKind(lfOffice11);
    TcxCustomCalendar* dateTime = MakeCalendar(8, 200);
    dateTime->SetKind(ckDateTime);
    dateTime->SetDateButtons({btnClear, btnNow, btnToday});
    dateTime->GetTimeEdit()->SetTime(EncodeTime(14, 25, 40, 0));
    dateTime->SetSelectDate(EncodeDate(2004, 3, 5));
    ShowForm();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("calendars.png")));
    // The month list open over the second calendar's title.
    const TPoint title = Centre(weeks, weeks->GetMonthTitleRect());
    PostNativeMouse(NativeMouseAction::Move, title);
    PostNativeMouse(NativeMouseAction::Press, title);
    test_driver::PumpUntilIdle();
    // Two row heights and a little more put the pointer on the third row, so the picture shows the
    // list with a row picked.
    weeks->GetMonthList()->TrackPoint({5, 2 * weeks->GetMonthList()->ItemHeight() + 3});
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("calendar_month_list.png")));
    // The list is closed before the button comes up, so the release does not end the tracking with
    // a choice.
    weeks->GetMonthList()->ClosePopup();
    PostNativeMouse(NativeMouseAction::Release, title);
    test_driver::PumpUntilIdle();
}

} // namespace
