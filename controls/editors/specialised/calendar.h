#pragma once

#include "controls/editors/date_routines.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/cx_control.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"

#include <array>
#include <memory>

class TcxButton;
class TcxTimer;
class TcxTimeEdit;
class TcxCustomCalendar;

// An owner-drawn month calendar: a header with the month and year and navigation arrows, the
// day initials, six weeks of days, optional week numbers and a band of push buttons. Its
// date-and-time kind adds a clock and a time editor.

enum TcxCalendarKind
{
    ckDate,
    ckDateTime
};

// The calendar's buttons; the first three are the ones a date editor chooses.
enum TCalendarButton
{
    btnClear,
    btnNow,
    btnToday,
    btnOk
};
using TDateButton = TCalendarButton;
using TDateButtons = TSet<TDateButton>;

// The date in the first cell of the grid for a month starting on firstDate: the week holding
// the 1st, or the whole week before it when the month starts on the first day of the week (not
// before 1 January 100).
TDateTime CalendarGridStart(TDateTime firstDate, int startOfWeek);
// The initial shown for a short day name: its last character for a name that does not start
// with an ASCII character in a font whose script reads so (GB2312, Big5, Arabic), else its first.
char CalendarDayInitial(const AnsiString& shortDayName, Byte charset);
// A date from year, month and day, or the impossible date (-699999) when there is none.
TDateTime SafeEncodeDate(int year, int month, int day);
inline constexpr TDateTime kImpossibleDate = -699999.0;
// 1 January 100 to the end of 31 December 9999.
bool IsCalendarDate(TDateTime date);

// The sizes the calendar takes from its font.
struct TcxCalendarMetrics
{
    int ColWidth = 0;
    int SideWidth = 0;
    int RowHeight = 0;
    int DaysOfWeekHeight = 0;
    int HeaderHeight = 0;
    int WeekNumberWidth = 0;
    int WeekNumberColumn = 0;
    int ButtonHeight = 0;
    int ButtonWidth = 0;
    int ButtonMargin = 0;
    int BottomBandHeight = 0;
    int TopInset = 0;
    int Width = 0;
    int Height = 0;
};

// The parts of the header the mouse can be over.
enum TcxCalendarHeaderPart : Byte
{
    chpNone,
    chpMonthTitle,
    chpYearTitle
};

// The navigation kinds: 0 previous month, 1 next month, 2 previous year, 3 next year.
enum TcxCalendarMove
{
    cmPrevMonth,
    cmNextMonth,
    cmPrevYear,
    cmNextYear
};

// The small popup list of months the month title opens; in years mode it shows seven months
// across years and scrolls while the mouse is held above or below it.
class TcxMonthListBox : public TcxCustomPopupWindow
{
    DECLARE_CLASS(TcxMonthListBox, TcxCustomPopupWindow)

public:
    explicit TcxMonthListBox(TcxCustomCalendar* calendar);
    ~TcxMonthListBox() override;

    TcxLookAndFeel* GetLookAndFeel();
    void Popup(TWinControl* focusedControl) override;
    bool IsYearsMode() const;
    int ItemCount() const { return IsYearsMode() ? 7 : 12; }
    int ItemHeight() const;
    // The year and month of an item.
    void ItemMonth(int index, Word& year, Word& month) const;
    int GetSelectedIndex() const { return FSelected; }
    int GetTopYear() const { return FTopYear; }
    int GetTopMonth() const { return FTopMonth; }
    bool IsScrolling() const;
    Cardinal ScrollInterval() const;
    // The pointer at a client point: selects, or scrolls when above or below the list.
    void TrackPoint(const TPoint& p);
    // The release: the calendar shows the selected month (when one is), and the list closes.
    void Finish();

protected:
    void CalculatePosition(TPoint& pos) override;
    void CalculateSize() override;
    void Paint() override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void DoClosed() override;

private:
    void ScrollTimerHandler(TObject* sender);
    void Scroll(int delta);
    void StopScrolling();

    TcxCustomCalendar* FCalendar;
    std::unique_ptr<TcxTimer> FScrollTimer;
    int FTopYear = 2000;
    int FTopMonth = 1;
    int FSelected = -1;
    int FScrollDirection = 0;
};

// The analog clock of the date-and-time calendar.
class TcxClock : public TcxControl
{
    DECLARE_CLASS(TcxClock, TcxControl)

public:
    explicit TcxClock(TComponent* owner);
    TDateTime GetTime() const { return FTime; }
    void SetTime(TDateTime value);
    TColor GetMinuteDotColor() const { return FMinuteDotColor; }
    void SetMinuteDotColor(TColor value);

protected:
    void Paint() override;

private:
    TDateTime FTime = 0;
    TColor FMinuteDotColor = clWindow;
};

using TcxCalendarHidePopupEvent = TDelegate<void(TObject* sender, Integer reason)>;

class TcxCustomCalendar : public TcxControl
{
    DECLARE_CLASS(TcxCustomCalendar, TcxControl)

public:
    explicit TcxCustomCalendar(TComponent* owner);
    ~TcxCustomCalendar() override;

    virtual void CalculateMetrics();
    const TcxCalendarMetrics& Metrics() const { return FMetrics; }
    virtual TDateTime GetLastDate() const;
    virtual TDateTime GetFirstVisibleDate() const;
    virtual TDateTime GetLastVisibleDate() const;
    // The date of the cell in a row (0-5) and column (0-6).
    TDateTime GetDateOfCell(int row, int column) const;
    // The null date when no cell is hit.
    virtual TDateTime GetDateAtPoint(const TPoint& p) const;
    TRect GetCellRect(int row, int column) const;
    TRect GetHeaderRect() const;
    TRect GetMonthTitleRect() const { return FMonthTitle; }
    TRect GetYearTitleRect() const { return FYearTitle; }
    // The rectangle of an arrow by its move kind; empty when it is not shown.
    TRect GetArrowRect(TcxCalendarMove move) const { return FArrows[move]; }
    // Stops the timers, hides the month list; the popup calendar also asks to close.
    virtual void HidePopups(Integer reason);
    void MoveMonth(TcxCalendarMove move);
    virtual void SetFirstDate(TDateTime value);
    virtual void SetSelectDate(TDateTime value);
    TDateTime GetFirstDate() const { return FFirstDate; }
    TDateTime GetSelectDate() const { return FSelectDate; }
    TcxCalendarHeaderPart GetHotPart() const { return FHotPart; }
    bool IsArrowRepeating() const;
    TcxMonthListBox* GetMonthList() const { return FMonthList.get(); }
    TcxButton* GetButton(TCalendarButton button) const { return FButtons[button]; }
    TcxTimeEdit* GetTimeEdit() const { return FTimeEdit; }
    TcxClock* GetClock() const { return FClock; }
    // The button's work: clear, now, today or OK.
    void DoButtonClick(TCalendarButton button);

    bool GetArrowsForYear() const { return FArrowsForYear; }
    void SetArrowsForYear(bool value);
    bool GetYearsInMonthList() const { return FYearsInMonthList; }
    void SetYearsInMonthList(bool value) { FYearsInMonthList = value; }
    bool GetWeekNumbers() const { return FWeekNumbers; }
    void SetWeekNumbers(bool value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool value);
    TcxCalendarKind GetKind() const { return FKind; }
    void SetKind(TcxCalendarKind value);
    TDateButtons GetDateButtons() const { return FDateButtons; }
    void SetDateButtons(TDateButtons value);
    // The look of the header, the frame and the buttons.
    TcxLookAndFeel* GetCalendarLookAndFeel() const { return FLookAndFeel.get(); }

    TNotifyEvent OnDateChosen;

protected:
    virtual int GetTimeAreaMargin() const;
    virtual TPoint GetButtonsOffset() const;
    virtual void UpdateHotPart(const TPoint& p);
    void InternalSetSelectDate(TDateTime value, bool moveToMonth);
    void DateChosen();
    // Where the month grid starts (the date-and-time kind puts a band above it).
    TPoint GridOrigin() const;

    bool CanResize(Integer& newWidth, Integer& newHeight) override;
    void Paint() override;
    void InitControl() override;
    void FontChanged() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseLeave(TControl* control) override;
    void DblClick() override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;

private:
    void LayOutHeader();
    void LayOutButtons();
    void LayOutTimeArea();
    void PaintHeader(TcxCanvas* canvas);
    void PaintDays(TcxCanvas* canvas);
    void PaintDateTimeBand(TcxCanvas* canvas);
    void ArrowTimerHandler(TObject* sender);
    void ButtonClickHandler(TObject* sender);
    void TimeChangeHandler(TObject* sender);
    int ArrowAt(const TPoint& p) const;
    TcxCalendarHeaderPart TitleAt(const TPoint& p) const;

    TcxCalendarMetrics FMetrics;
    std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
    std::unique_ptr<TcxTimer> FArrowTimer;
    std::unique_ptr<TcxMonthListBox> FMonthList;
    std::array<TcxButton*, 4> FButtons{};
    TcxTimeEdit* FTimeEdit = nullptr;
    TcxClock* FClock = nullptr;
    std::array<TRect, 4> FArrows{};
    TRect FMonthTitle;
    TRect FYearTitle;
    bool FArrowsForYear = true;
    bool FYearsInMonthList = true;
    bool FWeekNumbers = false;
    bool FFlat = true;
    TcxCalendarKind FKind = ckDate;
    TDateButtons FDateButtons{btnClear, btnToday};
    TDateTime FSelectDate = 0;
    TDateTime FFirstDate = 0;
    TcxCalendarHeaderPart FHotPart = chpNone;
    int FRepeatingArrow = -1;
    bool FArrowRepeated = false;
};

// The calendar of a date editor's drop-down: the keys and close reasons of a popup.
class TcxPopupCalendar : public TcxCustomCalendar
{
    DECLARE_CLASS(TcxPopupCalendar, TcxCustomCalendar)

public:
    using TcxCustomCalendar::TcxCustomCalendar;
    void HidePopups(Integer reason) override;
    // The date the calendar returns to when the held mouse leaves it.
    TDateTime EditDate = NullDate;
    bool PostValueOnTab = false;
    TcxCalendarHidePopupEvent OnHidePopup;
    TKeyEvent OnTabKey;

protected:
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
};
