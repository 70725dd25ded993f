#pragma once

#include "platform/forms/custom_control.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/date_time.h"

#include <memory>
#include <string_view>

class TdxBarDateCombo;
class TdxBarPainter;

// --- Date routines of the date items -----------------------------------------------------------

// The value the date items use for "no date".
inline constexpr TDateTime kNullDate = -700000;

inline constexpr std::string_view SdxBarDateToday = "Today";
inline constexpr std::string_view SdxBarDateClear = "Clear";

// Days of a month (February + 1 in leap years); a day clamped into 1 .. days of its month.
int CalendarDaysInMonth(int year, int month);
int CalendarClampDay(int year, int month, int day);
// Moves (year, month) by count months, the month kept in 1..12.
void CalendarAddMonths(int& year, int& month, int count);
// The user's short date; empty for the null date.
AnsiString CalendarDateToText(TDateTime date);
// A date text with "." or blanks between its numbers; the null date when it does not parse.
TDateTime CalendarTextToDate(const AnsiString& text);

// The first day of the week: 0 Sunday, 1 Monday .. 6 Saturday. Read from the locale's digit
// (0 Monday .. 6 Sunday) plus one, 7 wrapping to 0; Sunday when the locale does not say.
int CalendarFirstDayOfWeek();
void SetCalendarFirstDayOfWeek(int value);
void ReadCalendarFirstDayOfWeek();
// The column of a date in a week row, 0..6.
int CalendarColumnOf(TDateTime date);

// --- Calendar base ---------------------------------------------------------------------------------

// A window that holds a date selection and tracks the left button over its dates. The selection
// runs from the smaller to the larger of SelAnchor and SelEnd (SelAnchor alone when SelEnd is the
// null date).
class TdxBarCustomCalendar : public TCustomControl
{
    DECLARE_CLASS(TdxBarCustomCalendar, TCustomControl)

public:
    explicit TdxBarCustomCalendar(TComponent* owner);

    // --- Virtual operations, in slot order ---------------------------------------------------
    virtual int GetBorderStyle();
    virtual TDateTime GetFirstVisibleDate();
    virtual TDateTime GetLastVisibleDate();
    virtual TDateTime GetLastDate() = 0;
    virtual TDateTime GetSelStart();
    virtual TDateTime GetSelFinish();
    virtual void SetFirstDate(TDateTime value);
    virtual void SetSelStart(TDateTime value);
    virtual void SetSelFinish(TDateTime value);
    virtual void EnsureSelectionVisible() = 0;
    virtual TDateTime GetDateAtPos(const TPoint& p) = 0;

    TDateTime GetFirstDate() const { return FFirstDate; }
    // 0 none, 1 sunken (initial), 2 flat; a change recreates the window.
    void SetBorderStyle(int value);
    void DateSelected();
    // Ends a tracking in progress as a release off the window would.
    void CancelMouse();
    TNotifyEvent OnDateSelected;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    // The left button, in client coordinates.
    virtual void LeftButtonDown(const TPoint& p, bool doubleClick);
    virtual void LeftButtonMove(const TPoint& p, bool buttonHeld);
    virtual void LeftButtonUp(const TPoint& p);
    virtual void TimerTick(UINT_PTR) {}
    virtual void FontChanged() {}
    virtual void Resized() {}
    bool IsDateAt(const TPoint& p) { return GetDateAtPos(p) != kNullDate; }
    // Whether p lies in the client area.
    bool InClient(const TPoint& p);

    TDateTime FSavedSelStart = kNullDate;
    TDateTime FFirstDate = 0;
    TDateTime FSelAnchor = 0;
    TDateTime FSelEnd = kNullDate;
    int FBorderStyle = 1;
    bool FTracking = false;
};

class TAMonthListBox;

// The one-month drop-down calendar of a date combo (and of its dialog): a caption with arrows,
// one-letter day names, 6 x 7 days starting with the week before the month's first, and Today and
// Clear buttons when dropped down. Its selection is always one day.
class TdxBarDateNavigator : public TdxBarCustomCalendar
{
    DECLARE_CLASS(TdxBarDateNavigator, TdxBarCustomCalendar)

public:
    explicit TdxBarDateNavigator(TComponent* owner);
    ~TdxBarDateNavigator() override;

    int GetBorderStyle() override;
    TDateTime GetFirstVisibleDate() override;
    TDateTime GetLastVisibleDate() override;
    TDateTime GetLastDate() override;
    void SetFirstDate(TDateTime value) override;
    void SetSelFinish(TDateTime value) override;
    void EnsureSelectionVisible() override;
    TDateTime GetDateAtPos(const TPoint& p) override;

    // Metrics from the font (a "0" and the two button captions); then the navigator sizes itself.
    void CalcMetrics();
    TSize CalcSize();
    // The window's frame (client to window size) for the current styles.
    TSize NonClientSize();
    // The keys of the drop-down: answers whether the key moved or chose.
    bool HandleKey(Word key, TShiftState shift);
    // Stops the arrow timer, closes the month list and releases the push buttons.
    void CancelTracking();
    TdxBarPainter* GetPainter();

    // Geometry in client coordinates.
    TRect GetHeaderRect();
    TRect GetLeftArrowRect();
    TRect GetRightArrowRect();
    TRect GetGridRect();
    TRect GetDayCellRect(int col, int row);
    TRect GetTodayButtonRect();
    TRect GetClearButtonRect();
    bool HasButtons() const { return FIsPopup && (ShowTodayButton || ShowClearButton); }

    TdxBarDateCombo* Combo = nullptr;
    int ColWidth = 0, SideIndent = 0, RowHeight = 0, HeaderHeight = 0, DayNamesHeight = 0;
    int TodayWidth = 0, ClearWidth = 0, ButtonOffset = 0, ButtonHeight = 0, ButtonAreaHeight = 0;
    bool ShowTodayButton = true;
    bool ShowClearButton = false;
    bool TodayPressed = false, TodayHot = false, ClearPressed = false, ClearHot = false;
    // Set by the dialog: a double click on a date closes it with OK.
    TNotifyEvent OnDateDoubleClick;

    void SetIsPopup(bool value) { FIsPopup = value; }
    // Drops the window so that the next one is made for a new owner.
    void ReleaseWindow()
    {
        if (HandleAllocated())
            DestroyHandle();
    }
    bool GetIsPopup() const { return FIsPopup; }
    TAMonthListBox* GetMonthList() const { return FMonthList.get(); }
    UINT_PTR GetArrowTimer() const { return FArrowTimer; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    void Paint() override;
    void LeftButtonDown(const TPoint& p, bool doubleClick) override;
    void LeftButtonMove(const TPoint& p, bool buttonHeld) override;
    void LeftButtonUp(const TPoint& p) override;
    void TimerTick(UINT_PTR id) override;
    void FontChanged() override;
    void Resized() override;

private:
    void ShiftMonth(int delta);
    void OpenMonthList();
    void CloseMonthList(bool apply);
    void SetButtonHot(bool today, bool hot);
    void DrawArrow(TCanvas* canvas, const TRect& header, bool left);
    void PaintNonClient();

    bool FIsPopup = false;
    std::unique_ptr<TAMonthListBox> FMonthList;
    UINT_PTR FArrowTimer = 0;
    bool FSizing = false;
};

// The list of seven months a press on the caption opens: dragging picks a month, and holding the
// pointer above or below it scrolls it, faster the farther away.
class TAMonthListBox : public TCustomControl
{
    DECLARE_CLASS(TAMonthListBox, TCustomControl)

public:
    explicit TAMonthListBox(TdxBarDateNavigator* navigator);
    ~TAMonthListBox() override;

    // The first month shown.
    TDateTime GetDate() const { return FDate; }
    void SetDate(TDateTime value);
    int GetSelectedRow() const { return FSelectedRow; }
    // The first day of the selected month, or the null date.
    TDateTime GetSelectedDate();
    int GetRowHeight() const { return FRowHeight; }
    // The pointer at p (list client coordinates): selects a row or scrolls.
    void TrackPointer(const TPoint& p);
    // The scroll step for a pointer d pixels outside the list (negative above): sign(d) + d div
    // 12, limited to 4 either way, and the timer period of its size.
    static int ScrollStep(int distance);
    static UINT ScrollPeriod(int step);
    int GetScrollStep() const { return FScrollStep; }
    void ShowAt(const TRect& captionOnScreen);

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
    void Paint() override;

private:
    void StopTimer();

    TdxBarDateNavigator* FNavigator;
    TDateTime FDate = kNullDate;
    int FRowHeight = 0;
    int FSelectedRow = -1;
    int FScrollStep = 0;
    UINT_PTR FTimerId = 0;
};
