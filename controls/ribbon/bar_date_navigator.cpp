/*
 * Draws and runs a one-month calendar of six weeks, as a popup under a date combo or as a child
 * window in its dialog, with a list of seven months that opens over the caption. The base class
 * turns mouse messages into LeftButtonDown, LeftButtonMove and LeftButtonUp under capture and
 * saves the selection at the press, so that a release elsewhere can restore it. The navigator
 * extends these for its arrows, caption and buttons, and feeds the pointer to the open month list.
 * CalcMetrics derives the sizes from the font and has to run before CalcSize, hit tests and Paint.
 * A choice leaves through OnDateSelected or OnDateDoubleClick.
 */
#include "controls/ribbon/bar_date_navigator.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/bar_date_combo.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/locale_info.h"
#include "platform/rtl/numbers.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <array>
#include <cmath>

// --- Date routines ----------------------------------------------------------------------------------

namespace
{
// Sunday is 0 and Saturday 6. There is one value for the whole program; the columns of the days
// and the day names above them both depend on it.
int gFirstDayOfWeek = 0;

inline constexpr UINT_PTR kArrowBackTimer = 1;
inline constexpr UINT_PTR kArrowForwardTimer = 2;
inline constexpr UINT kArrowRepeat = 170;
// Timer ids belong to a window, so this may equal kArrowBackTimer: the list has a window of its
// own.
inline constexpr UINT_PTR kMonthListTimer = 1;
inline constexpr TColor kTodayFrameColor = TColor(0x000080);  // RGB 128, 0, 0

TDateTime MonthStart(TDateTime date)
{
    Word y, m, d;
    DecodeDate(date, y, m, d);
    return EncodeDate(y, m, 1);
}

bool IsCtrlAlone()
{
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// The number of the month text "Май 2010" style: long month name, a blank and the year.
AnsiString MonthCaption(TDateTime date)
{
    Word y, m, d;
    DecodeDate(date, y, m, d);
    return FormatSettings().LongMonthNames[m - 1] + " " + IntToStr(y);
}
} // namespace

// A month outside 1 to 12 has 0 days. Full centuries are leap years only when 400 divides them, so
// February has 29 days in 2000 and 28 in 1900.
int CalendarDaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

int CalendarClampDay(int year, int month, int day)
{
    // std::clamp needs an upper limit that is not below the lower one, so the 0 days of a bad
    // month are lifted to 1. Day 31 in February 2010 gives 28.
    return std::clamp(day, 1, std::max(CalendarDaysInMonth(year, month), 1));
}

// Counts in months from year 0, so that crossing a year's end needs no case of its own: January
// 2010 and -1 make 24120 - 1 = 24119, which is year 2009 with remainder 11, December.
void CalendarAddMonths(int& year, int& month, int count)
{
    int index = year * 12 + (month - 1) + count;
    year = index / 12;
    month = index % 12 + 1;
    // Division rounds towards zero, so a negative index leaves a remainder below 0: index -1 gives
    // year 0 and month 0, which becomes December of year -1.
    if (month < 1) {
        month += 12;
        --year;
    }
}

AnsiString CalendarDateToText(TDateTime date)
{
    if (date == kNullDate)
        return {};
    SYSTEMTIME st{};
    DateTimeToSystemTime(date, st);
    char buffer[100] = {};
    // Without a format string the locale's short date is used. A failure answers 0 and ends as an
    // empty text.
    if (GetDateFormat(0, 0, &st, nullptr, buffer, int(sizeof(buffer))) <= 0)
        return {};
    return AnsiString(buffer);
}

// The null date stands for an empty text as well as for an unreadable one; a caller that has to
// tell them apart looks at the text, as the date dialog does.
TDateTime CalendarTextToDate(const AnsiString& text)
{
    // Numbers apart by dots, blanks or the locale's separator are joined with that separator
    // and read in the short date's order; any other character spoils the text.
    const char separator = FormatSettings().DateSeparator;
    AnsiString joined;
    // A separator is only noted here and written before the next digit, so leading and trailing
    // ones vanish and a run of them counts once: with "/" as the locale's separator, " 5. 3 2010."
    // becomes "5/3/2010".
    bool pendingSeparator = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (pendingSeparator && !joined.empty())
                joined += separator;
            pendingSeparator = false;
            joined += c;
        } else if (c == '.' || c == ' ' || c == separator || c == '/' || c == '-') {
            pendingSeparator = true;
        } else {
            return kNullDate;
        }
    }
    TDateTime date = 0;
    if (joined.empty() || !TryStrToDate(joined, date))
        return kNullDate;
    return date;
}

int CalendarFirstDayOfWeek()
{
    return gFirstDayOfWeek;
}

void SetCalendarFirstDayOfWeek(int value)
{
    // The second remainder lifts negative values: -1 becomes 6, Saturday.
    gFirstDayOfWeek = ((value % 7) + 7) % 7;
}

// Windows counts the locale's first day from Monday as 0, gFirstDayOfWeek from Sunday as 0, hence
// the shift by one: "0" gives 1, Monday, and "6" gives 0, Sunday. When the locale cannot be read,
// weeks start on Sunday.
void ReadCalendarFirstDayOfWeek()
{
    char buffer[4] = {};
    if (GetLocaleInfo(GetThreadLocale(), LOCALE_IFIRSTDAYOFWEEK, buffer, int(sizeof(buffer))) > 0 &&
        buffer[0] >= '0' && buffer[0] <= '6')
        gFirstDayOfWeek = (buffer[0] - '0' + 1) % 7;
    else
        gFirstDayOfWeek = 0;
}

// DayOfWeek counts Sunday as 1. With weeks from Monday, a Sunday gives 1 - 1 - 1 = -1, which the
// second remainder turns into 6, the last column.
int CalendarColumnOf(TDateTime date)
{
    return (((DayOfWeek(date) - 1 - gFirstDayOfWeek) % 7) + 7) % 7;
}

// --- Calendar base ---------------------------------------------------------------------------------

template <> void ClassDescription<TdxBarCustomCalendar>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarCustomCalendar)

TdxBarCustomCalendar::TdxBarCustomCalendar(TComponent* owner) : TCustomControl(owner)
{
    FFirstDate = Date();
    FSelAnchor = Date();
    SetControlStyle(GetControlStyle() + csDoubleClicks);
}

int TdxBarCustomCalendar::GetBorderStyle()
{
    return FBorderStyle;
}

TDateTime TdxBarCustomCalendar::GetFirstVisibleDate()
{
    return FFirstDate;
}

TDateTime TdxBarCustomCalendar::GetLastVisibleDate()
{
    return GetLastDate();
}

// FSelAnchor is where the selection began and FSelEnd where it was dragged to, in either order, so
// the smaller one is the start. A null FSelEnd leaves the anchor alone as the selection.
TDateTime TdxBarCustomCalendar::GetSelStart()
{
    if (FSelEnd == kNullDate)
        return FSelAnchor;
    return std::min(FSelAnchor, FSelEnd);
}

TDateTime TdxBarCustomCalendar::GetSelFinish()
{
    if (FSelEnd == kNullDate)
        return FSelAnchor;
    return std::max(FSelAnchor, FSelEnd);
}

void TdxBarCustomCalendar::SetFirstDate(TDateTime value)
{
    if (FFirstDate != value) {
        FFirstDate = value;
        Invalidate();
    }
}

void TdxBarCustomCalendar::SetSelStart(TDateTime value)
{
    FSelAnchor = value;
    // Cleared so that SetSelFinish sees a change. A date equal to the old end would otherwise
    // return early there, and the moved anchor would be neither brought into view nor painted.
    FSelEnd = kNullDate;
    SetSelFinish(value);
}

void TdxBarCustomCalendar::SetSelFinish(TDateTime value)
{
    if (value == FSelEnd)
        return;
    EnsureSelectionVisible();
    FSelEnd = value;
    EnsureSelectionVisible();
    Invalidate();
}

void TdxBarCustomCalendar::SetBorderStyle(int value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    // The border takes effect in CreateParams, so an existing window has to be made again; without
    // one, the next creation picks it up.
    if (HandleAllocated())
        RecreateWnd();
}

void TdxBarCustomCalendar::DateSelected()
{
    if (OnDateSelected)
        OnDateSelected(this);
}

// Ends a drag as if the button were released at (-1, -1). That point lies outside the client area,
// so LeftButtonUp restores the saved selection instead of reporting a choice. When no drag is
// going on, WndProc drops the release.
void TdxBarCustomCalendar::CancelMouse()
{
    if (HandleAllocated())
        SendMessage(Handle(), WM_LBUTTONUP, 0, PointToLParam({-1, -1}));
}

void TdxBarCustomCalendar::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
}

void TdxBarCustomCalendar::CreateWnd()
{
    TCustomControl::CreateWnd();
    // Has FontChanged run now that there is a window, whose frame can be measured.
    SendMessage(Handle(), CM_FONTCHANGED, 0, 0);
}

bool TdxBarCustomCalendar::InClient(const TPoint& p)
{
    return PtInRect(GetClientRect(), p);
}

void TdxBarCustomCalendar::LeftButtonDown(const TPoint& p, bool doubleClick)
{
    if (doubleClick)
        return;
    FSavedSelStart = GetSelStart();
    const TDateTime date = GetDateAtPos(p);
    if (date != kNullDate)
        SetSelStart(date);
}

// Outside the client area the selection goes back to the saved one without ending the drag: once
// the pointer is inside again, SetSelFinish follows it as before.
void TdxBarCustomCalendar::LeftButtonMove(const TPoint& p, bool buttonHeld)
{
    if (!buttonHeld || !FTracking)
        return;
    if (!InClient(p)) {
        SetSelStart(FSavedSelStart);
        return;
    }
    const TDateTime date = GetDateAtPos(p);
    if (date != kNullDate)
        SetSelFinish(date);
}

void TdxBarCustomCalendar::LeftButtonUp(const TPoint& p)
{
    if (InClient(p) && IsDateAt(p))
        DateSelected();
    else
        SetSelStart(FSavedSelStart);
}

void TdxBarCustomCalendar::WndProc(TMessage& message)
{
    switch (message.Msg) {
    // Claimed as done, because painting covers the whole client area and erasing first would
    // flicker.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A double click starts no drag, so FTracking stays off and the release after it is
        // ignored; the date is not chosen a second time.
        const bool doubleClick = message.Msg == WM_LBUTTONDBLCLK;
        if (!doubleClick) {
            FTracking = true;
            SetCapture(Handle());
        }
        LeftButtonDown(LParamToPoint(message.LParam), doubleClick);
        return;
    }
    case WM_MOUSEMOVE:
        LeftButtonMove(LParamToPoint(message.LParam), (message.WParam & MK_LBUTTON) != 0);
        return;
    case WM_LBUTTONUP: {
        const bool wasTracking = FTracking;
        // Cleared before ReleaseCapture: that call sends WM_CAPTURECHANGED at once, and with
        // FTracking still on CancelMouse would undo the choice that is just being made.
        FTracking = false;
        if (GetCapture() == Handle())
            ReleaseCapture();
        // A release whose press did not come here is dropped. The press that opens the drop-down
        // ends this way: the combo gives the navigator the capture, and letting go selects
        // nothing.
        if (wasTracking)
            LeftButtonUp(LParamToPoint(message.LParam));
        return;
    }
    case WM_CANCELMODE:
        CancelMouse();
        break;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the release will not arrive here and the drag
        // is cancelled.
        if (FTracking && HWND(message.LParam) != Handle())
            CancelMouse();
        break;
    case WM_TIMER:
        TimerTick(UINT_PTR(message.WParam));
        return;
    case WM_SIZE:
        TCustomControl::WndProc(message);
        Resized();
        return;
    default: break;
    }
    if (message.Msg == CM_FONTCHANGED) {
        TCustomControl::WndProc(message);
        FontChanged();
        return;
    }
    TCustomControl::WndProc(message);
}

// --- Navigator -------------------------------------------------------------------------------------

template <> void ClassDescription<TdxBarDateNavigator>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarDateNavigator)

TdxBarDateNavigator::TdxBarDateNavigator(TComponent* owner) : TdxBarCustomCalendar(owner)
{
    FFirstDate = MonthStart(Date());
    SetVisible(false);
    SetColor(clWindow);
    // Combo is not set yet, so the painter's look is unknown and these metrics are provisional;
    // the combo has them taken again before it shows the navigator.
    CalcMetrics();
}

TdxBarDateNavigator::~TdxBarDateNavigator()
{
    // An open month list points back to this navigator, so it has to be closed before the
    // navigator goes.
    CancelTracking();
}

// A popup takes the painter of the control it drops from and falls back to the manager's. The
// answer can be null, so callers have to test it.
TdxBarPainter* TdxBarDateNavigator::GetPainter()
{
    if (Combo == nullptr)
        return nullptr;
    if (FIsPopup)
        if (TdxBarItemControl* control = Combo->DroppedControl())
            if (TdxBarPainter* painter = control->GetPainter())
                return painter;
    TdxBarManager* manager = Combo->GetBarManager();
    return manager != nullptr ? manager->GetPainter() : nullptr;
}

// 0 is the system's sunken client edge, 1 a one-pixel sunken line and 2 a one-pixel flat line. A 1
// is answered as 2 under a flat-looking painter, so sizing and drawing ask this method rather than
// FBorderStyle.
int TdxBarDateNavigator::GetBorderStyle()
{
    TdxBarPainter* painter = GetPainter();
    if (FBorderStyle == 1 && painter != nullptr && painter->IsFlatLook())
        return 2;
    return FBorderStyle;
}

// When the month begins in the first column a whole week of the month before is put in front, so
// some of its days are in view for every month. With weeks from Sunday, May 2010 begins on a
// Saturday, column 6, and the grid on 25 April; August 2010 begins on a Sunday, column 0, and the
// grid on 25 July.
TDateTime TdxBarDateNavigator::GetFirstVisibleDate()
{
    const int column = CalendarColumnOf(FFirstDate);
    return FFirstDate - (column == 0 ? 7 : column);
}

// Comes to the first visible date plus 41. For May 2010 with weeks from Sunday, 31 May + 42 - 31 -
// 6 is 5 June; the last term takes off the extra leading week.
TDateTime TdxBarDateNavigator::GetLastVisibleDate()
{
    Word y, m, d;
    DecodeDate(FFirstDate, y, m, d);
    const int days = CalendarDaysInMonth(y, m);
    const int column = CalendarColumnOf(FFirstDate);
    return GetLastDate() + 42 - days - column - (column == 0 ? 7 : 0);
}

TDateTime TdxBarDateNavigator::GetLastDate()
{
    Word y, m, d;
    DecodeDate(FFirstDate, y, m, d);
    return EncodeDate(y, m, Word(CalendarDaysInMonth(y, m)));
}

// Keeps FFirstDate on the first of a month, which the column and last-date sums rely on. The null
// date is ignored, so the view keeps its month.
void TdxBarDateNavigator::SetFirstDate(TDateTime value)
{
    if (value == kNullDate)
        return;
    TdxBarCustomCalendar::SetFirstDate(MonthStart(value));
}

// Moves the anchor along with the end, so that a drag shifts one selected day instead of
// stretching a range. The anchor comes first, because the base method brings it into view.
void TdxBarDateNavigator::SetSelFinish(TDateTime value)
{
    FSelAnchor = value;
    TdxBarCustomCalendar::SetSelFinish(value);
}

void TdxBarDateNavigator::EnsureSelectionVisible()
{
    // With nothing selected, the month shown stays.
    if (FSelAnchor == kNullDate)
        return;
    if (FSelAnchor < GetFirstVisibleDate())
        SetFirstDate(IncMonth(MonthStart(FSelAnchor), -1));
    if (FSelAnchor > GetLastVisibleDate())
        SetFirstDate(FSelAnchor);
}

TRect TdxBarDateNavigator::GetHeaderRect()
{
    const TRect client = GetClientRect();
    return {0, 0, client.Right, HeaderHeight};
}

TRect TdxBarDateNavigator::GetLeftArrowRect()
{
    return {1, 1, ColWidth - 1, HeaderHeight - 1};
}

TRect TdxBarDateNavigator::GetRightArrowRect()
{
    const int width = GetClientRect().Right;
    return {width - ColWidth, 1, width - 1 - (GetBorderStyle() == 0 ? 1 : 0), HeaderHeight - 1};
}

TRect TdxBarDateNavigator::GetGridRect()
{
    const int top = HeaderHeight + DayNamesHeight;
    return {SideIndent, top, SideIndent + 7 * ColWidth, top + 6 * RowHeight};
}

TRect TdxBarDateNavigator::GetDayCellRect(int col, int row)
{
    const TRect grid = GetGridRect();
    const int x = grid.Left + col * ColWidth, y = grid.Top + row * RowHeight;
    return {x, y, x + ColWidth, y + RowHeight};
}

// Hidden buttons get an empty rectangle, which no point hits. Two buttons share the free width in
// three equal gaps: a client area 168 wide with buttons of 60 and 48 has gaps of 20, so Today runs
// from 20 to 80 and Clear, in the method below, from 100 to 148.
TRect TdxBarDateNavigator::GetTodayButtonRect()
{
    if (!FIsPopup || !ShowTodayButton)
        return {};
    const TRect client = GetClientRect();
    const int top = client.Bottom + ButtonOffset - ButtonAreaHeight;
    const int left = ShowClearButton ? (client.Right - TodayWidth - ClearWidth) / 3 : (client.Right - TodayWidth) / 2;
    return {left, top, left + TodayWidth, top + ButtonHeight};
}

TRect TdxBarDateNavigator::GetClearButtonRect()
{
    if (!FIsPopup || !ShowClearButton)
        return {};
    const TRect client = GetClientRect();
    const int top = client.Bottom + ButtonOffset - ButtonAreaHeight;
    int left = (client.Right - ClearWidth) / 2;
    if (ShowTodayButton) {
        const int gap = (client.Right - TodayWidth - ClearWidth) / 3;
        left = 2 * gap + TodayWidth;
    }
    return {left, top, left + ClearWidth, top + ButtonHeight};
}

// Days of the neighbouring months in the grid count as dates too; a point off the grid gives the
// null date. Column 2 in row 1 is the first visible date plus 9.
TDateTime TdxBarDateNavigator::GetDateAtPos(const TPoint& p)
{
    const TRect grid = GetGridRect();
    if (ColWidth <= 0 || RowHeight <= 0 || !PtInRect(grid, p))
        return kNullDate;
    const int column = (p.X - grid.Left) / ColWidth, row = (p.Y - grid.Top) / RowHeight;
    return GetFirstVisibleDate() + row * 7 + column;
}

// Measures in a memory device context, so it works before there is a window. The grid hangs on the
// size of the digit 0: if that is 6 by 13, a column is 18 wide, the side indent 12 and a row 15
// high.
void TdxBarDateNavigator::CalcMetrics()
{
    HDC dc = CreateCompatibleDC(nullptr);
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.GetFont()->Assign(GetFont());
    const TSize zero = canvas.TextExtent("0");
    ColWidth = 3 * zero.cx;
    SideIndent = 2 * zero.cx;
    RowHeight = zero.cy + 2;
    HeaderHeight = zero.cy + 4 + (GetBorderStyle() != 0 ? 1 : 0);
    DayNamesHeight = RowHeight + 1;
    TodayWidth = canvas.TextWidth(SdxBarDateToday) + ColWidth;
    ClearWidth = canvas.TextWidth(SdxBarDateClear) + ColWidth;
    const int size = GetFont()->GetSize();
    // Font size 8 gives an offset of 4, buttons 20 high and a strip of 6 + 20 + 4 = 30, which
    // leaves 4 pixels above the buttons and 6 below them.
    ButtonOffset = size / 2;
    ButtonHeight = MulDiv(size, 5, 2);
    ButtonAreaHeight = size * 3 / 4 + ButtonHeight + ButtonOffset;
    // The canvas has to let go of the context before it is deleted.
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
}

// An existing window is measured. Before that the frame is estimated from the styles that
// CreateParams will set, so the two have to be changed together.
TSize TdxBarDateNavigator::NonClientSize()
{
    if (HandleAllocated()) {
        RECT window, client;
        GetWindowRect(Handle(), &window);
        ::GetClientRect(Handle(), &client);
        return {(window.Right - window.Left) - (client.Right - client.Left),
                (window.Bottom - window.Top) - (client.Bottom - client.Top)};
    }
    int cx = 0, cy = 0;
    switch (GetBorderStyle()) {
    case 0:
        cx = 2 * GetSystemMetrics(SM_CXEDGE);
        cy = 2 * GetSystemMetrics(SM_CYEDGE);
        break;
    // One pixel on each side, the room that WM_NCCALCSIZE keeps for the line drawn by
    // PaintNonClient.
    default: cx = cy = 2; break;
    }
    if (FIsPopup && GetBorderStyle() != 2) {
        cx += 2 * GetSystemMetrics(SM_CXDLGFRAME);
        cy += 2 * GetSystemMetrics(SM_CYDLGFRAME);
    }
    return {cx, cy};
}

// With the digit of 6 by 13, font size 8 and a one-pixel border, the inside is 2 * 12 + 7 * 18 =
// 150 wide and 18 + 16 + 6 * 15 + 1 = 125 high, or 155 with the button strip.
TSize TdxBarDateNavigator::CalcSize()
{
    const TSize frame = NonClientSize();
    int height = frame.cy + HeaderHeight + DayNamesHeight + 6 * RowHeight + 1;
    if (GetBorderStyle() == 0)
        ++height;
    if (HasButtons())
        height += ButtonAreaHeight;
    return {frame.cx + 2 * SideIndent + 7 * ColWidth, height};
}

void TdxBarDateNavigator::FontChanged()
{
    CalcMetrics();
    Resized();
}

// The metrics alone decide the size, so any other size is put back. SetBounds leads here again
// through WM_SIZE, and FSizing stops that second round.
void TdxBarDateNavigator::Resized()
{
    if (FSizing)
        return;
    const TSize size = CalcSize();
    if (GetWidth() == size.cx && GetHeight() == size.cy)
        return;
    FSizing = true;
    SetBounds(GetLeft(), GetTop(), size.cx, size.cy);
    FSizing = false;
}

void TdxBarDateNavigator::CreateParams(TCreateParams& params)
{
    TdxBarCustomCalendar::CreateParams(params);
    // The frame follows GetBorderStyle alone, so what the base class may have set is cleared
    // first.
    params.Style &= ~WS_BORDER;
    params.ExStyle &= ~WS_EX_CLIENTEDGE;
    if (GetBorderStyle() == 0)
        params.ExStyle |= WS_EX_CLIENTEDGE;
    if (FIsPopup) {
        // A topmost tool window above the bars, owned by the bar window it drops from.
        params.Style &= ~WS_CHILD;
        params.Style |= WS_POPUP;
        if (GetBorderStyle() != 2)
            params.Style |= WS_DLGFRAME;
        params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        params.WindowClass.style |= CS_SAVEBITS;
        // The owner is given at creation, from the control that is dropped down at that moment.
        // When the combo later drops from another bar, it releases the window so that this runs
        // again.
        TdxBarItemControl* control = Combo != nullptr ? Combo->DroppedControl() : nullptr;
        TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
        params.WndParent = bar != nullptr && bar->HandleAllocated() ? bar->Handle() : nullptr;
    }
}

void TdxBarDateNavigator::CreateWnd()
{
    TdxBarCustomCalendar::CreateWnd();
    if (FIsPopup)
        CallWindowProc(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
}

// The system draws style 0. For the others the line lies one pixel outside the client area; a
// window's device context starts at the window's corner, hence the client origin less the window's
// position, less 1.
void TdxBarDateNavigator::PaintNonClient()
{
    const int style = GetBorderStyle();
    if (style == 0)
        return;
    RECT window;
    GetWindowRect(Handle(), &window);
    POINT origin{0, 0};
    ::ClientToScreen(Handle(), &origin);
    const TRect client = GetClientRect();
    TRect frame{origin.X - window.Left - 1, origin.Y - window.Top - 1, 0, 0};
    frame.Right = frame.Left + client.Width() + 2;
    frame.Bottom = frame.Top + client.Height() + 2;
    HDC dc = GetWindowDC(Handle());
    if (style == 1) {
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
    } else {
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    ReleaseDC(Handle(), dc);
}

void TdxBarDateNavigator::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEACTIVATE:
        if (FIsPopup) {
            // A click in the popup does not activate it, so the focus stays where it was.
            message.Result = MA_NOACTIVATE;
            return;
        }
        break;
    case WM_NCCALCSIZE: {
        TdxBarCustomCalendar::WndProc(message);
        // Both forms of this message begin with the window's rectangle, so the cast serves either.
        // The base class has already taken off the system's frame; one more pixel is kept for the
        // drawn line.
        auto* r = reinterpret_cast<RECT*>(message.LParam);
        if (r != nullptr && GetBorderStyle() != 0)
            InflateRect(*r, -1, -1);
        return;
    }
    case WM_NCPAINT:
        TdxBarCustomCalendar::WndProc(message);
        PaintNonClient();
        return;
    case WM_KEYDOWN:
        if (HandleKey(Word(message.WParam), KeyDataToShiftState(Longint(message.LParam))))
            return;
        break;
    case WM_LBUTTONDBLCLK: {
        const TPoint p = LParamToPoint(message.LParam);
        // Not for a popup, where the release of the first press has already made the choice. A
        // double click off the dates is passed on.
        if (!FIsPopup && IsDateAt(p) && OnDateDoubleClick) {
            OnDateDoubleClick(this);
            return;
        }
        break;
    }
    case WM_DESTROY:
        // Done while the handle is still valid, so that the timer can be killed and the capture
        // released.
        CancelTracking();
        break;
    default: break;
    }
    TdxBarCustomCalendar::WndProc(message);
}

void TdxBarDateNavigator::ShiftMonth(int delta)
{
    SetFirstDate(IncMonth(FFirstDate, delta));
    Invalidate();
}

// Looks at the button strip first, then at the dates through the base class, then at the caption,
// whose two end columns are the arrows and whose middle opens the month list.
void TdxBarDateNavigator::LeftButtonDown(const TPoint& p, bool doubleClick)
{
    if (doubleClick)
        return;
    if (HasButtons()) {
        const bool onToday = PtInRect(GetTodayButtonRect(), p), onClear = PtInRect(GetClearButtonRect(), p);
        if (onToday || onClear) {
            // A press on a button does not reach the base class, so the selection is saved here
            // for a release off the button.
            FSavedSelStart = GetSelStart();
            (onToday ? TodayPressed : ClearPressed) = true;
            (onToday ? TodayHot : ClearHot) = true;
            Invalidate();
            return;
        }
        if (p.Y >= GetClientRect().Bottom - ButtonAreaHeight)
            return;
    }
    // Also runs for a press on the caption, where it selects nothing but still saves the
    // selection.
    TdxBarCustomCalendar::LeftButtonDown(p, false);
    if (p.Y < 0 || p.Y >= HeaderHeight)
        return;
    const int width = GetClientRect().Right;
    if (p.X >= ColWidth && p.X < width - ColWidth) {
        OpenMonthList();
        return;
    }
    const bool back = PtInRect(GetLeftArrowRect(), p);
    const bool forward = PtInRect(GetRightArrowRect(), p);
    if (!back && !forward)
        return;
    // One month at once; the timer then repeats it while the button is held.
    ShiftMonth(back ? -1 : 1);
    if (FArrowTimer == 0)
        FArrowTimer = SetTimer(Handle(), back ? kArrowBackTimer : kArrowForwardTimer, kArrowRepeat, nullptr);
}

// The timer runs until the release. Off the arrow its ticks are only skipped, so coming back onto
// the arrow goes on turning months. The cursor is asked for each time, because a mouse at rest
// sends no moves.
void TdxBarDateNavigator::TimerTick(UINT_PTR id)
{
    if (FArrowTimer == 0 || (id != kArrowBackTimer && id != kArrowForwardTimer))
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    ::ScreenToClient(Handle(), &cursor);
    const TRect arrow = id == kArrowBackTimer ? GetLeftArrowRect() : GetRightArrowRect();
    if (PtInRect(arrow, {cursor.X, cursor.Y}))
        ShiftMonth(id == kArrowBackTimer ? -1 : 1);
}

void TdxBarDateNavigator::SetButtonHot(bool today, bool hot)
{
    bool& flag = today ? TodayHot : ClearHot;
    if (flag != hot) {
        flag = hot;
        Invalidate();
    }
}

// The press has decided the mode: a held arrow, the month list, a button or the dates. They are
// tested in this order, and a move serves just one of them.
void TdxBarDateNavigator::LeftButtonMove(const TPoint& p, bool buttonHeld)
{
    if (FArrowTimer != 0)
        return;
    if (FMonthList != nullptr) {
        // The navigator keeps the capture while the list is open, so the list gets the pointer
        // from here, turned into its own client coordinates.
        POINT q{p.X, p.Y};
        MapWindowPoints(Handle(), FMonthList->Handle(), &q, 1);
        FMonthList->TrackPointer({q.X, q.Y});
        return;
    }
    if (TodayPressed) {
        // Paint shows a button down while it is both pressed and hot, so sliding off lifts it
        // without ending the press.
        SetButtonHot(true, PtInRect(GetTodayButtonRect(), p));
        return;
    }
    if (ClearPressed) {
        SetButtonHot(false, PtInRect(GetClearButtonRect(), p));
        return;
    }
    TdxBarCustomCalendar::LeftButtonMove(p, buttonHeld && GetCapture() == Handle());
}

void TdxBarDateNavigator::LeftButtonUp(const TPoint& p)
{
    if (FArrowTimer != 0) {
        KillTimer(Handle(), FArrowTimer);
        FArrowTimer = 0;
        // The arrow has already turned the months, and the selection stays as it was.
        return;
    }
    TcxObjectLinkGuard self(this);
    // A release that closes the month list only turns to the month picked there.
    if (FMonthList != nullptr) {
        CloseMonthList(true);
        return;
    }
    bool onButton = false;
    if (TodayPressed || ClearPressed) {
        const bool today = TodayPressed;
        const bool hot = today ? TodayHot : ClearHot;
        // Reset before the handler runs: closing the popup calls CancelTracking, which then finds
        // no button left to undo.
        TodayPressed = ClearPressed = TodayHot = ClearHot = false;
        Invalidate();
        if (hot) {
            // The handler reads the choice through GetSelStart, so the button's date has to be
            // selected before DateSelected; for Clear that is the null date.
            SetSelStart(today ? Date() : kNullDate);
            onButton = true;
        }
    }
    // Nothing of the navigator is touched after DateSelected, whose handler may close or destroy
    // it. A release anywhere else puts the saved selection back.
    if (InClient(p) && (IsDateAt(p) || onButton))
        DateSelected();
    else if (self.Alive())
        SetSelStart(FSavedSelStart);
}

// Drops whatever gesture is going on without reporting a choice or restoring the selection. Each
// part is tested first, so it may be called at any time, also without a window.
void TdxBarDateNavigator::CancelTracking()
{
    if (HandleAllocated() && GetCapture() == Handle()) {
        // Off before the capture goes, so that WM_CAPTURECHANGED does not lead to CancelMouse.
        FTracking = false;
        ReleaseCapture();
    }
    FTracking = false;
    if (FArrowTimer != 0) {
        if (HandleAllocated())
            KillTimer(Handle(), FArrowTimer);
        FArrowTimer = 0;
    }
    if (FMonthList != nullptr)
        CloseMonthList(false);
    if (TodayPressed || ClearPressed || TodayHot || ClearHot) {
        TodayPressed = ClearPressed = TodayHot = ClearHot = false;
        if (HandleAllocated())
            Invalidate();
    }
}

void TdxBarDateNavigator::OpenMonthList()
{
    if (FMonthList != nullptr)
        return;
    FMonthList = std::make_unique<TAMonthListBox>(this);
    // Three months back puts the month shown into the middle of the seven rows: May 2010 lists
    // February to August.
    FMonthList->SetDate(IncMonth(FFirstDate, -3));
    TRect header = GetHeaderRect();
    POINT tl{header.Left, header.Top}, br{header.Right, header.Bottom};
    ::ClientToScreen(Handle(), &tl);
    ::ClientToScreen(Handle(), &br);
    FMonthList->ShowAt({tl.X, tl.Y, br.X, br.Y});
}

// A list has to be open; both callers test for it.
void TdxBarDateNavigator::CloseMonthList(bool apply)
{
    // Taken out of the member first, so that anything run by the list's destruction finds no list
    // open. The pick is read before the list is freed and is null when no row was under the
    // pointer; the month then stays.
    std::unique_ptr<TAMonthListBox> list = std::move(FMonthList);
    const TDateTime chosen = list->GetSelectedDate();
    list.reset();
    if (apply && chosen != kNullDate) {
        SetFirstDate(chosen);
        Invalidate();
    }
}

// The movement keys only move the selection; Enter reports it. True means the key is used up and
// WndProc passes it no further.
bool TdxBarDateNavigator::HandleKey(Word key, TShiftState)
{
    if (key == VK_RETURN) {
        if (FMonthList == nullptr)
            DateSelected();
        return true;
    }
    TDateTime current = GetSelStart();
    // With nothing selected the keys start from today, so Right gives tomorrow.
    if (current == kNullDate)
        current = Date();
    Word y, m, d;
    DecodeDate(current, y, m, d);
    const int column = CalendarColumnOf(current);
    TDateTime target;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        int year = y, month = m;
        CalendarAddMonths(year, month, key == VK_PRIOR ? -1 : 1);
        // EncodeDate needs a day that the month has: Page Down on 31 January gives 28 February, or
        // 29 in a leap year.
        target = EncodeDate(Word(year), Word(month), Word(CalendarClampDay(year, month, d)));
        break;
    }
    // Wednesday 12 May 2010 is in column 2 when weeks start on Monday, so Home goes to 10 May and
    // End to 16 May. With Ctrl alone they go to 1 and 31 May.
    case VK_HOME: target = IsCtrlAlone() ? EncodeDate(y, m, 1) : current - column; break;
    case VK_END: target = IsCtrlAlone() ? EncodeDate(y, m, Word(CalendarDaysInMonth(y, m))) : current + 6 - column; break;
    case VK_LEFT: target = current - 1; break;
    case VK_RIGHT: target = current + 1; break;
    case VK_UP: target = current - 7; break;
    case VK_DOWN: target = current + 7; break;
    default: return false;
    }
    SetSelStart(target);
    return true;
}

// An odd height gives the triangle a middle row for its tip: a header 18 high makes h 9 and half
// 4, so the tip lies 4 rows from either end of the base.
void TdxBarDateNavigator::DrawArrow(TCanvas* canvas, const TRect& header, bool left)
{
    int h = HeaderHeight / 2;
    if (h % 2 == 0)
        --h;
    if (h <= 0)
        return;
    const int top = header.Top + (header.Height() - h) / 2;
    const int half = h / 2;
    const int base = left ? header.Left + SideIndent - 1 : header.Right - SideIndent;
    const int tip = left ? base - half : base + half;
    const std::array<TPoint, 3> points{TPoint{base, top}, TPoint{base, top + h - 1}, TPoint{tip, top + half}};
    canvas->GetBrush()->SetColor(clBtnText);
    canvas->GetPen()->SetColor(clBtnText);
    canvas->Polygon(points);
}

void TdxBarDateNavigator::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->GetFont()->Assign(GetFont());
    const TRect client = GetClientRect();
    TdxBarPainter* painter = GetPainter();
    const bool flat = painter != nullptr && painter->IsFlatLook();
    const int style = GetBorderStyle();
    HDC dc = canvas->GetHandle();

    // Everything the parts leave is the control's colour.
    canvas->GetBrush()->SetColor(GetColor());
    // WM_ERASEBKGND clears nothing, so the whole client area has to be filled here.
    canvas->FillRect(client);

    // The month caption with its arrows.
    TRect header = GetHeaderRect();
    canvas->GetBrush()->SetColor(painter != nullptr ? painter->GetSpinButtonColor() : clBtnFace);
    canvas->FillRect(header);
    TRect inner = header;
    if (!flat) {
        DrawEdge(dc, &inner, BDR_RAISEDINNER, BF_RECT);
        InflateRect(inner, -1, -1);
    } else {
        canvas->GetPen()->SetColor(clBtnShadow);
        canvas->MoveTo(header.Left, header.Bottom - 1);
        canvas->LineTo(header.Right, header.Bottom - 1);
        inner.Bottom -= 1;
    }
    // Text is drawn with a clear brush to keep the colour behind it; the brush goes back to solid
    // for the fills that follow.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->SetColor(clBtnText);
    const AnsiString caption = MonthCaption(FFirstDate);
    const TSize captionSize = canvas->TextExtent(caption);
    canvas->TextOut(inner.Left + (inner.Width() - captionSize.cx) / 2, inner.Top + (inner.Height() - captionSize.cy) / 2,
                    caption);
    canvas->GetBrush()->SetStyle(bsSolid);
    DrawArrow(canvas, header, true);
    DrawArrow(canvas, header, false);

    // One-letter day names.
    const int namesTop = header.Bottom;
    const int charset = GetFont()->GetCharset();
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect({0, namesTop, client.Right, namesTop + DayNamesHeight});
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetFont()->SetColor(clWindowText);
    for (int i = 0; i < 7; ++i) {
        // The names are stored from Sunday, so with weeks from Monday the columns take the names 1
        // to 6 and then 0.
        const AnsiString& name = FormatSettings().ShortDayNames[(CalendarFirstDayOfWeek() + i) % 7];
        if (name.empty())
            continue;
        const AnsiString letter(1, IsNonLatinCharsetText(charset, name) ? name.back() : name.front());
        // The letter ends 3 pixels before the right edge of its column, as the day numbers below
        // it do.
        const int right = SideIndent + (i + 1) * ColWidth - 3;
        const TSize size = canvas->TextExtent(letter);
        canvas->TextOut(right - size.cx, namesTop + (DayNamesHeight - 2 - size.cy) / 2, letter);
    }
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetPen()->SetColor(clBtnShadow);
    canvas->MoveTo(8, namesTop + DayNamesHeight - 2);
    canvas->LineTo(client.Right - 8, namesTop + DayNamesHeight - 2);

    // The days.
    const TDateTime first = GetFirstVisibleDate(), today = Date();
    const TDateTime selStart = GetSelStart(), selFinish = GetSelFinish();
    Word y, month, d;
    DecodeDate(FFirstDate, y, month, d);
    TColor selectedBack = style != 0 ? clBtnFace : clHighlight;
    if (flat && Combo != nullptr && Combo->GetBarManager() != nullptr)
        selectedBack = Combo->GetBarManager()->GetFlatSelectedColor();
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col) {
            const TDateTime date = first + row * 7 + col;
            TRect cell = GetDayCellRect(col, row);
            // A null start means that nothing is selected, so it must not be compared as if it
            // were a date.
            const bool selected = selStart != kNullDate && date >= selStart && date <= selFinish;
            if (date == today) {
                canvas->GetBrush()->SetColor(kTodayFrameColor);
                canvas->FrameRect(cell);
                // The cell shrinks by a pixel on each side, so that the fill below leaves the
                // frame around today standing.
                InflateRect(cell, -1, -1);
            }
            canvas->GetBrush()->SetColor(selected ? selectedBack : GetColor());
            canvas->FillRect(cell);
            TColor text = clWindowText;
            // The highlight's text colour goes only with the highlight as background. Days of the
            // neighbouring months are grey unless selected.
            if (selected && !flat && selectedBack == clHighlight)
                text = clHighlightText;
            else if (!selected && MonthOf(date) != month)
                text = clGrayText;
            canvas->GetFont()->SetColor(text);
            canvas->GetBrush()->SetStyle(bsClear);
            const AnsiString number = IntToStr(DayOf(date));
            const TSize size = canvas->TextExtent(number);
            // The number is placed by the full cell, so that today's does not shift with the
            // shrunken one.
            const TRect full = GetDayCellRect(col, row);
            canvas->TextOut(full.Right - 3 - size.cx, full.Top + (full.Height() - size.cy) / 2, number);
            canvas->GetBrush()->SetStyle(bsSolid);
        }

    // Today and Clear.
    if (HasButtons()) {
        // The line takes the spare pixel row that CalcSize leaves between the grid and the strip.
        const int lineY = client.Bottom - ButtonAreaHeight - 1;
        canvas->GetPen()->SetColor(clBtnShadow);
        canvas->MoveTo(SideIndent, lineY);
        canvas->LineTo(client.Right - SideIndent, lineY);
        if (painter != nullptr) {
            if (ShowTodayButton)
                painter->DrawPushButton(dc, TodayPressed && TodayHot, AnsiString(SdxBarDateToday), GetTodayButtonRect());
            if (ShowClearButton)
                painter->DrawPushButton(dc, ClearPressed && ClearHot, AnsiString(SdxBarDateClear), GetClearButtonRect());
        }
    }
}

// --- Month list --------------------------------------------------------------------------------------

template <> void ClassDescription<TAMonthListBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TAMonthListBox)

TAMonthListBox::TAMonthListBox(TdxBarDateNavigator* navigator) : TCustomControl(nullptr), FNavigator(navigator)
{
    SetVisible(false);
    SetColor(clWindow);
    GetFont()->Assign(navigator->GetFont());
    // TrackPointer divides by this height, so it is at least 1.
    FRowHeight = std::max(navigator->HeaderHeight - 2, 1);
    SetBounds(0, 0, 2 * GetSystemMetrics(SM_CXBORDER) + 6 * navigator->ColWidth,
              2 * GetSystemMetrics(SM_CYBORDER) + 7 * FRowHeight);
}

TAMonthListBox::~TAMonthListBox()
{
    StopTimer();
}

void TAMonthListBox::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style &= ~WS_CHILD;
    params.Style |= WS_POPUP | WS_BORDER;
    params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    params.WindowClass.style |= CS_SAVEBITS;
    // Owned by the navigator's window, so the list stays above it and is destroyed with it.
    params.WndParent = FNavigator->HandleAllocated() ? FNavigator->Handle() : nullptr;
}

void TAMonthListBox::SetDate(TDateTime value)
{
    // From the first of a month, adding months cannot meet a day that the target month lacks.
    FDate = MonthStart(value);
    if (HandleAllocated())
        Invalidate();
}

// Row 0 is the month of FDate and each row below is one month later: with February 2010 on top,
// row 3 is May 2010. Row -1 means that no row is under the pointer.
TDateTime TAMonthListBox::GetSelectedDate()
{
    if (FSelectedRow < 0 || FDate == kNullDate)
        return kNullDate;
    return IncMonth(FDate, FSelectedRow);
}

// Centred on the caption, so that the middle row, which starts as the month shown, lies over it.
void TAMonthListBox::ShowAt(const TRect& caption)
{
    const int x = caption.Left + (caption.Width() - GetWidth()) / 2;
    const int y = caption.Top + (caption.Height() - GetHeight()) / 2;
    HandleNeeded();
    SetWindowPos(Handle(), HWND_TOPMOST, x, y, GetWidth(), GetHeight(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The step grows with the distance in pixels: 1 to 11 give 1, 12 to 23 give 2, 24 to 35 give 3 and
// anything further 4, with a minus sign above the list. Its size only sets the timer's period; a
// tick moves one month.
int TAMonthListBox::ScrollStep(int distance)
{
    if (distance == 0)
        return 0;
    const int k = (distance > 0 ? 1 : -1) + distance / 12;
    return std::clamp(k, -4, 4);
}

UINT TAMonthListBox::ScrollPeriod(int step)
{
    static constexpr UINT kPeriods[4] = {500, 250, 100, 50};
    const int size = std::abs(step);
    return size == 0 ? 0 : kPeriods[std::min(size, 4) - 1];
}

// The step is cleared along with the timer, so that the next equal step counts as new in
// TrackPointer and starts a timer again.
void TAMonthListBox::StopTimer()
{
    if (FTimerId != 0 && HandleAllocated())
        KillTimer(Handle(), FTimerId);
    FTimerId = 0;
    FScrollStep = 0;
}

void TAMonthListBox::TrackPointer(const TPoint& p)
{
    const TRect client = GetClientRect();
    if (PtInRect(client, p)) {
        StopTimer();
        const int row = std::clamp(p.Y / FRowHeight, 0, 6);
        if (row != FSelectedRow) {
            FSelectedRow = row;
            Invalidate();
        }
        return;
    }
    // Outside no row is selected, so a release there closes the list and the month stays.
    if (FSelectedRow != -1) {
        FSelectedRow = -1;
        Invalidate();
    }
    // Counts pixels past the edge, the first one outside being 1 below and -1 above. Beside the
    // list it stays 0 and nothing scrolls.
    int distance = 0;
    if (p.Y < 0)
        distance = p.Y;
    else if (p.Y >= client.Bottom)
        distance = p.Y + 1 - client.Bottom;
    const int step = ScrollStep(distance);
    // With the same step the running timer is left alone; starting it again at every mouse move
    // would keep putting off its tick.
    if (step == FScrollStep)
        return;
    StopTimer();
    // Set after StopTimer, which puts the step to 0.
    FScrollStep = step;
    if (step != 0)
        FTimerId = SetTimer(Handle(), kMonthListTimer, ScrollPeriod(step), nullptr);
}

void TAMonthListBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_MOUSEACTIVATE: message.Result = MA_NOACTIVATE; return;
    case WM_TIMER:
        // A tick may still be waiting in the queue after its timer was killed; it is ignored.
        if (FTimerId != 0 && FScrollStep != 0) {
            SetDate(IncMonth(FDate, FScrollStep > 0 ? 1 : -1));
            // Painted at once instead of when the queue runs empty, so that each month passed is
            // seen.
            UpdateWindow(Handle());
        }
        return;
    case WM_DESTROY: StopTimer(); break;
    default: break;
    }
    TCustomControl::WndProc(message);
}

void TAMonthListBox::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->GetFont()->Assign(GetFont());
    const TRect client = GetClientRect();
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(client);
    for (int row = 0; row < 7; ++row) {
        const TRect r{client.Left, row * FRowHeight, client.Right, (row + 1) * FRowHeight};
        const bool selected = row == FSelectedRow;
        if (selected) {
            canvas->GetBrush()->SetColor(clWindowText);
            canvas->FillRect(r);
        }
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->GetFont()->SetColor(selected ? GetColor() : clWindowText);
        // Uses the same row offset as GetSelectedDate, so that the month read is the month picked.
        const AnsiString text = FDate == kNullDate ? AnsiString() : MonthCaption(IncMonth(FDate, row));
        const TSize size = canvas->TextExtent(text);
        canvas->TextOut(r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, text);
        canvas->GetBrush()->SetStyle(bsSolid);
    }
}
