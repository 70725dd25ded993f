/*
 * Draws and runs a month calendar, with a drop-down month list, an analogue clock for the
 * date-and-time kind, and a popup variant that reports closing and keys to its host.
 * CalculateMetrics derives every size from the font, fixes the control's bounds and then lays out
 * header, buttons and time area, so painting and hit testing work from the same rectangles. Two
 * dates drive it: FFirstDate, the first of the month on show, and FSelectDate, which may be
 * NullDate. Mouse, keyboard, wheel, buttons and month list change them through SetFirstDate and
 * InternalSetSelectDate, which check the range and repaint. DateChosen then announces a final
 * choice, and HidePopups stops the arrow timer and closes the month list.
 */
#include "controls/editors/specialised/calendar.h"

#include "controls/editors/format_controller.h"
#include "controls/editors/specialised/date_edit_strings.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/editors/specialised/time_edit.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/cx_timer.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/visual_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_published.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/numbers.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Milliseconds between two month steps while a header arrow is held down.
constexpr Cardinal kArrowRepeat = 200;
constexpr TColor kTodayFrameColor = TColor(0x000080);  // RGB(128, 0, 0)

// Rounds to the nearest whole number, halves away from zero: 10 * 3 / 4 is 7.5 and gives 8, 9 * 5
// / 4 is 11.25 and gives 11. The product is formed in double, so it cannot overflow an int; c must
// not be 0.
int MulDivInt(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

// In screen coordinates, for handlers that are given no mouse position; they convert it with
// ScreenToClient before hit testing.
TPoint CursorPosition()
{
    TPoint p;
    GetCursorPos(&p);
    return p;
}

TDateTime DateOnly(TDateTime date)
{
    return DateOf(date);
}

// Month and year of a date.
void YearMonthOf(TDateTime date, Word& year, Word& month)
{
    Word day = 0;
    DecodeDate(date, year, month, day);
}

// The triangle is 2 * size high and about size wide, centred in r. For a 16 by 16 arrow, size is
// min(16 / 2 - 1, 16 / 2) = 7 and half is 3, so the points reach 7 pixels above and below the
// centre. The lower bound of 2 keeps a tiny arrow visible.
void FillTriangle(TcxCanvas* canvas, const TRect& r, bool left, TColor color)
{
    const int size = std::max(2, std::min(r.Height() / 2 - 1, r.Width() / 2));
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    const int half = size / 2;
    TPoint points[3];
    if (left)
        points[0] = {cx - half, cy}, points[1] = {cx + half, cy - size}, points[2] = {cx + half, cy + size};
    else
        points[0] = {cx + half, cy}, points[1] = {cx - half, cy - size}, points[2] = {cx - half, cy + size};
    canvas->GetCanvas()->GetPen()->SetColor(color);
    canvas->SetBrushColor(color);
    canvas->Polygon(points);
}

// The month runs from 1 to 12 while the name table starts at 0; a month of 0 would index far
// outside it.
AnsiString LongMonthName(Word month)
{
    return FormatSettings().LongMonthNames[std::size_t(month - 1)];
}
} // namespace

// Gives kImpossibleDate instead of failing, for 30 February as well as for a year stepped past
// either end. The ranges are tested before the casts to Word because a cast wraps: year 67560
// would otherwise turn into 2024.
TDateTime SafeEncodeDate(int year, int month, int day)
{
    TDateTime date = 0;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        !TryEncodeDate(Word(year), Word(month), Word(day), date))
        return kImpossibleDate;
    return date;
}

// The upper end is the midnight after 31 December 9999 and is itself excluded, so a time during
// that last day still counts. Both limits are worked out once, on the first call.
bool IsCalendarDate(TDateTime date)
{
    static const TDateTime first = GetMinDate();
    static const TDateTime end = EncodeDate(9999, 12, 31) + 1;
    return date >= first && date < end;
}

// Puts at least one day of the previous month before the first. If the first falls on column 3,
// the grid starts 3 days earlier; if it falls on column 0, the grid starts a full week earlier and
// the first stands in the second row. Even then 7 + 31 = 38 days fit the 42 cells. The earliest
// month is the exception: it is not pushed back a week.
TDateTime CalendarGridStart(TDateTime firstDate, int startOfWeek)
{
    const int index = GetDayOfWeekIndex(firstDate, startOfWeek);
    TDateTime start = firstDate - index;
    if (index == 0 && GetMinDate() < firstDate)
        start -= 7;
    return start;
}

// Works on single bytes: the first one, or the last one for a non-ASCII name in the three
// character sets listed. An empty name gives a blank, since front() and back() need at least one
// character.
char CalendarDayInitial(const AnsiString& shortDayName, Byte charset)
{
    if (shortDayName.empty())
        return ' ';
    // The cast matters where char is signed: a byte of 128 or more would compare as negative and
    // pass for ASCII.
    const bool ascii = Byte(shortDayName.front()) < 128;
    const bool readsFromRight = charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET || charset == ARABIC_CHARSET;
    return !ascii && readsFromRight ? shortDayName.back() : shortDayName.front();
}

// --- Month list -----------------------------------------------------------------------------

TcxMonthListBox::TcxMonthListBox(TcxCustomCalendar* calendar) : TcxCustomPopupWindow(calendar), FCalendar(calendar)
{
    SetCaptureKeyboard(false);
    SetModalMode(false);
    SetPopupBorderStyle(pbsNone);
    // The timer has no owner component; the unique_ptr alone frees it. It stays off until
    // TrackPoint finds the mouse above or below the list.
    FScrollTimer = std::make_unique<TcxTimer>(nullptr);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetOnTimer(TNotifyEvent(this, &TcxMonthListBox::ScrollTimerHandler));
}

TcxMonthListBox::~TcxMonthListBox() = default;

TcxLookAndFeel* TcxMonthListBox::GetLookAndFeel()
{
    return FCalendar->GetCalendarLookAndFeel();
}

// Decides between two lists. In years mode the rows run across year ends, show the year and can
// scroll, and the window captures the mouse. Otherwise the list starts at January of the displayed
// year and stays put; that takes both year arrows in the header and GetYearsInMonthList being off.
bool TcxMonthListBox::IsYearsMode() const
{
    return !FCalendar->GetArrowsForYear() || FCalendar->GetYearsInMonthList();
}

// Follows the calendar's header, so the rows grow with the calendar's font.
int TcxMonthListBox::ItemHeight() const
{
    return FCalendar->Metrics().HeaderHeight - 2;
}

// Carries months past December into the next year: with November 2024 on top, index 3 gives month
// 14, which becomes February 2025. The clamp keeps the cast to Word from wrapping; callers treat a
// year outside 100 to 9999 as a row without a month.
void TcxMonthListBox::ItemMonth(int index, Word& year, Word& month) const
{
    int y = FTopYear;
    int m = FTopMonth + index;
    while (m > 12)
        m -= 12, ++y;
    year = Word(std::clamp(y, 0, 65535));
    month = Word(m);
}

void TcxMonthListBox::Popup(TWinControl* focusedControl)
{
    Word year = 0, month = 0;
    YearMonthOf(FCalendar->GetFirstDate(), year, month);
    FTopYear = year;
    FTopMonth = month;
    if (IsYearsMode()) {
        // Steps back three months so that the displayed month becomes the fourth row: for March
        // 2024 the list begins with December 2023.
        for (int i = 0; i < 3; ++i)
            if (--FTopMonth < 1)
                FTopMonth = 12, --FTopYear;
    } else {
        FTopMonth = 1;
    }
    // No row is selected at first, so releasing the button without pointing at one closes the list
    // and leaves the month alone.
    FSelected = -1;
    FScrollDirection = 0;
    TcxCustomPopupWindow::Popup(focusedControl);
    // Needs the window handle, hence after the inherited Popup. Without the capture, moves outside
    // the window would not arrive and TrackPoint could never start scrolling. DoClosed gives the
    // capture back.
    if (IsYearsMode() && HandleAllocated())
        SetCapture(GetHandle());
}

// The extra 2 pixels each way hold the one-pixel frame that Paint draws; the rows start at 1 for
// the same reason.
void TcxMonthListBox::CalculateSize()
{
    SetBounds(GetLeft(), GetTop(), 6 * FCalendar->Metrics().ColWidth + 2, ItemCount() * ItemHeight() + 2);
}

// Centres the list over the month title, in screen coordinates. It uses the window's current width
// and height, so the size has to be set before the position is asked for.
void TcxMonthListBox::CalculatePosition(TPoint& pos)
{
    const TRect title = FCalendar->GetMonthTitleRect();
    const TPoint centre = FCalendar->ClientToScreen({(title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2});
    pos = {centre.X - GetWidth() / 2, centre.Y - GetHeight() / 2};
}

void TcxMonthListBox::Paint()
{
    TcxCanvas* canvas = GetCxCanvas();
    const TRect client = GetClientRect();
    canvas->FrameRect(client, clBlack);
    canvas->SetFont(FCalendar->GetFont());
    const TColor calendarColor = FCalendar->GetColor();
    for (int i = 0; i < ItemCount(); ++i) {
        const TRect r{1, 1 + i * ItemHeight(), client.Right - 1, 1 + (i + 1) * ItemHeight()};
        const bool selected = i == FSelected;
        canvas->FillRectColor(r, selected ? clWindowText : calendarColor);
        Word year = 0, month = 0;
        ItemMonth(i, year, month);
        // A row outside the years 100 to 9999 stays blank but keeps its place; TrackPoint refuses
        // to select it by the same test.
        if (year < 100 || year > 9999)
            continue;
        AnsiString text = LongMonthName(month);
        if (IsYearsMode())
            text += " " + IntToStr(year);
        canvas->SetFont(FCalendar->GetFont());
        // The selected row swaps the two colours: its background is the window text colour and its
        // text the calendar's colour.
        canvas->GetCanvas()->GetFont()->SetColor(selected ? calendarColor : clWindowText);
        canvas->GetCanvas()->GetBrush()->SetStyle(bsClear);
        canvas->DrawText(text, r, tfCenterH | tfCenterV | tfSingleLine);
    }
}

bool TcxMonthListBox::IsScrolling() const
{
    return FScrollTimer->GetEnabled();
}

Cardinal TcxMonthListBox::ScrollInterval() const
{
    return FScrollTimer->GetInterval();
}

// Clears the direction as well as the timer, so a tick that still arrives finds 0 in
// ScrollTimerHandler and moves nothing.
void TcxMonthListBox::StopScrolling()
{
    FScrollTimer->SetEnabled(false);
    FScrollDirection = 0;
}

// Sorts the point into three zones: inside the list it selects a row, to the left or right it only
// stops scrolling, and above or below it scrolls in years mode. Outside the list no row stays
// selected, so releasing there changes nothing.
void TcxMonthListBox::TrackPoint(const TPoint& p)
{
    const TRect client = GetClientRect();
    int selected = -1;
    if (PtInRect(client, p)) {
        StopScrolling();
        // The 1 taken off is the frame. With rows of 16 pixels, y = 40 gives 39 / 16 = 2, the
        // third row. The clamp assigns the bottom frame pixel to the last row, and the divisor is
        // kept at 1 or more.
        const int index = std::clamp((p.Y - 1) / std::max(ItemHeight(), 1), 0, ItemCount() - 1);
        Word year = 0, month = 0;
        ItemMonth(index, year, month);
        if (year >= 100 && year <= 9999)
            selected = index;
    } else if (p.Y >= client.Top && p.Y < client.Bottom) {
        StopScrolling();
    } else if (IsYearsMode()) {
        const bool above = p.Y < client.Top;
        // Distance from the edge in whole rows, which picks the speed: 30 pixels above the list
        // with 16-pixel rows is 1, so a step every 250 ms. Three rows or more give the fastest, 50
        // ms.
        const int distance = (above ? client.Top - p.Y : p.Y - client.Bottom + 1) / std::max(ItemHeight(), 1);
        static constexpr Cardinal kIntervals[] = {500, 250, 100, 50};
        const Cardinal interval = kIntervals[std::min(distance, 3)];
        FScrollDirection = above ? -1 : 1;
        // Touches the timer only when something changes; setting it anew on each mouse move could
        // keep putting off the next tick.
        if (FScrollTimer->GetInterval() != interval || !FScrollTimer->GetEnabled()) {
            FScrollTimer->SetInterval(interval);
            FScrollTimer->SetEnabled(true);
        }
    }
    if (selected != FSelected) {
        FSelected = selected;
        Invalidate();
    }
}

// Moves the list by one month; delta must be -1 or 1, since the carry handles a single year change
// only.
void TcxMonthListBox::Scroll(int delta)
{
    Word year = 0, month = 0;
    // Looks at the month about to come into view, next to the first row going up or next to the
    // last going down, before anything moves. With January 100 on top, a step up would bring
    // December 99, so the list stays.
    ItemMonth(delta < 0 ? 0 : ItemCount() - 1, year, month);
    int y = year, m = month + delta;
    if (m < 1)
        m = 12, --y;
    if (m > 12)
        m = 1, ++y;
    if (y < 100 || y > 9999)
        return;
    FTopMonth += delta;
    if (FTopMonth < 1)
        FTopMonth = 12, --FTopYear;
    if (FTopMonth > 12)
        FTopMonth = 1, ++FTopYear;
    Invalidate();
}

void TcxMonthListBox::ScrollTimerHandler(TObject*)
{
    if (FScrollDirection != 0)
        Scroll(FScrollDirection);
}

// Applies the row under the mouse and closes. It changes only the month on show; the calendar's
// selected date stays as it was.
void TcxMonthListBox::Finish()
{
    StopScrolling();
    if (FSelected >= 0) {
        Word year = 0, month = 0;
        ItemMonth(FSelected, year, month);
        FCalendar->SetFirstDate(SafeEncodeDate(year, month, 1));
    }
    ClosePopup();
}

void TcxMonthListBox::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxCustomPopupWindow::MouseMove(shift, x, y);
    TrackPoint({x, y});
}

void TcxMonthListBox::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxCustomPopupWindow::MouseUp(button, shift, x, y);
    // The release counts wherever it happens, as the capture also delivers releases outside the
    // window; there FSelected is -1 and the list simply closes.
    if (button == mbLeft)
        Finish();
}

void TcxMonthListBox::DoClosed()
{
    // Done here and not just in Finish, so the timer also stops when the list is closed by Escape
    // or by HidePopups.
    StopScrolling();
    // Releases the mouse only if this window still holds it; another window may have taken the
    // capture meanwhile.
    if (HandleAllocated() && GetCapture() == GetHandle())
        ReleaseCapture();
    TcxCustomPopupWindow::DoClosed();
}

template <> void ClassDescription<TcxMonthListBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxMonthListBox)

// --- Clock ----------------------------------------------------------------------------------

TcxClock::TcxClock(TComponent* owner) : TcxControl(owner)
{
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(false);
    // The control promises to paint its whole area, which Paint keeps by filling everything around
    // the dots.
    SetControlStyle({csOpaque});
}

void TcxClock::SetTime(TDateTime value)
{
    // Drops the date and keeps the time of day, so a full date and time may be passed in. The
    // absolute value is for days before the zero date, whose fraction is negative: -1.25 means
    // 6:00 and becomes 0.25.
    value = std::fabs(Frac(value));
    if (value == FTime)
        return;
    FTime = value;
    Invalidate();
}

void TcxClock::SetMinuteDotColor(TColor value)
{
    if (FMinuteDotColor == value)
        return;
    FMinuteDotColor = value;
    Invalidate();
}

void TcxClock::Paint()
{
    TcxCanvas* canvas = GetCxCanvas();
    const int w = GetWidth(), h = GetHeight();
    // Two pixels less than half the size leave room for the dots, which reach one pixel beyond
    // their centre. Separate radii let the face become an ellipse when the control is not square.
    const double rx = w / 2.0 - 2, ry = h / 2.0 - 2;
    const TPoint centre{w / 2, h / 2};
    canvas->PushClipRegion();
    // Twelve dots, one for each 5 minutes. Angle 0 points to 3 o'clock, and as y grows downwards,
    // larger angles run clockwise.
    for (int i = 0; i < 60; i += 5) {
        const double a = i * 2 * std::numbers::pi / 60;
        const int x = centre.X + int(std::lround(rx * std::cos(a)));
        const int y = centre.Y + int(std::lround(ry * std::sin(a)));
        // A raised dot: light above and left, dark below and right.
        canvas->FillRectColor({x - 1, y - 1, x + 2, y}, clAqua);
        canvas->FillRectColor({x - 1, y, x, y + 2}, clAqua);
        canvas->FillRectColor({x, y + 1, x + 2, y + 2}, clBtnText);
        canvas->FillRectColor({x + 1, y, x + 2, y + 1}, clBtnText);
        canvas->SetPixel(x, y, clTeal);
        // Cuts the finished dot out of the clip region so that the background fill after the loop
        // goes around it instead of over it.
        canvas->ExcludeRectFromClip({x - 1, y - 1, x + 2, y + 2});
    }
    canvas->FillRectColor(GetClientRect(), GetColor());
    // Must come before the hands, which would otherwise be cut wherever they cross a dot.
    canvas->PopClipRegion();

    Word hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(FTime, hour, minute, second, msec);
    // Draws a kite of four points: the tip, one point a quarter turn to each side of the centre,
    // and the tail opposite the tip. Length and tail are fractions of the radius, while width is
    // in pixels.
    auto hand = [&](double angle, double width, double length, double tail) {
        auto at = [&](double a, double scale) {
            return TPoint{centre.X + int(std::lround(scale * rx * std::cos(a))),
                          centre.Y + int(std::lround(scale * ry * std::sin(a)))};
        };
        const double halfWidth = width / 2;
        const TPoint points[4] = {
            at(angle, length),
            {centre.X + int(std::lround(halfWidth * std::cos(angle + std::numbers::pi / 2))),
             centre.Y + int(std::lround(halfWidth * std::sin(angle + std::numbers::pi / 2)))},
            at(angle + std::numbers::pi, tail),
            {centre.X + int(std::lround(halfWidth * std::cos(angle - std::numbers::pi / 2))),
             centre.Y + int(std::lround(halfWidth * std::sin(angle - std::numbers::pi / 2)))},
        };
        canvas->GetCanvas()->GetPen()->SetColor(clTeal);
        canvas->SetBrushColor(clTeal);
        canvas->Polygon(points);
    };
    // Seconds since 12 o'clock over the 43200 of a full turn, less 10800 because angle 0 is at 3
    // o'clock. At 6:00 that is (21600 - 10800) / 43200, a quarter turn, pointing down. Minutes and
    // seconds are counted in, so the hand creeps between the hours.
    hand(((hour % 12) * 3600 + minute * 60 + second - 10800) * 2 * std::numbers::pi / 43200, 9, 0.75, 0.15);
    // Same scheme for one hour: 3600 seconds make a turn, and 900 are taken off since 15 minutes
    // lie at angle 0.
    hand((minute * 60 + second - 900) * 2 * std::numbers::pi / 3600, 7, 0.85, 0.2);
    const double a = (second - 15) * 2 * std::numbers::pi / 60;
    canvas->GetCanvas()->GetPen()->SetColor(clRed);
    canvas->MoveTo(centre.X, centre.Y);
    canvas->LineTo(centre.X + int(std::lround(0.9 * rx * std::cos(a))), centre.Y + int(std::lround(0.9 * ry * std::sin(a))));
}

template <> void ClassDescription<TcxClock>::Describe(TClassTables& t)
{
    PublishControlProperties(t, "Color");
    t.Property("MinuteDotColor", &TcxClock::GetMinuteDotColor, &TcxClock::SetMinuteDotColor)
        .Default(clWindow)
        .NamedValues(ColorIdentMap);
    t.Property("Time", &TcxClock::GetTime, &TcxClock::SetTime);
}
IMPLEMENT_CLASS(TcxClock)

// --- Calendar -------------------------------------------------------------------------------

TcxCustomCalendar::TcxCustomCalendar(TComponent* owner)
    : TcxControl(owner), FLookAndFeel(std::make_unique<TcxLookAndFeel>(this))
{
    // csCaptureMouse keeps moves and the release coming while a button is held, even outside the
    // calendar; the arrow repeat and the popup's drag-out handling depend on it.
    SetControlStyle({csCaptureMouse, csOpaque});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    // Claims arrows and Tab as input for KeyDown, where they would otherwise be used to move
    // between controls.
    SetKeys({kAll, kArrows, kChars, kTab});
    FSelectDate = Date();
    Word year = 0, month = 0;
    YearMonthOf(FSelectDate, year, month);
    // FFirstDate must be the first of a month at midnight: GetLastDate, the grid start and the
    // greying of other months all build on that.
    FFirstDate = EncodeDate(year, month, 1);
    FArrowTimer = std::make_unique<TcxTimer>(nullptr);
    FArrowTimer->SetEnabled(false);
    FArrowTimer->SetInterval(kArrowRepeat);
    FArrowTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomCalendar::ArrowTimerHandler));
    FMonthList = std::make_unique<TcxMonthListBox>(this);
    static constexpr std::string_view kCaptions[] = {SCalendarButtonClear, SCalendarButtonNow, SCalendarButtonToday,
                                                     SCalendarButtonOk};
    // The captions stand in the order of TCalendarButton. The loop index becomes both the array
    // position and the tag, which ButtonClickHandler turns back into the button, so the order here
    // and in LayOutButtons must match the enumeration.
    for (int i = 0; i < 4; ++i) {
        // Owned by the calendar as a component, which frees it; the array only refers to it. The
        // same goes for the time editor and the clock.
        auto* button = new TcxButton(this);
        button->SetCaption(TCaption(kCaptions[i]));
        button->SetTag(i);
        button->SetTabStop(false);
        button->SetVisible(false);
        button->GetOwnLookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
        button->OnClick = TNotifyEvent(this, &TcxCustomCalendar::ButtonClickHandler);
        FButtons[std::size_t(i)] = button;
    }
    FButtons[btnOk]->SetDefault(true);
    FTimeEdit = new TcxTimeEdit(this);
    FTimeEdit->GetProperties()->SetCircular(true);
    FTimeEdit->SetVisible(false);
    FTimeEdit->GetProperties()->OnChange = TNotifyEvent(this, &TcxCustomCalendar::TimeChangeHandler);
    FClock = new TcxClock(this);
    FClock->SetVisible(false);
    // Has to come last, as it measures and places the children created above.
    CalculateMetrics();
}

TcxCustomCalendar::~TcxCustomCalendar()
{
    // The timer and the list both call back into the calendar, so they are removed first, while
    // its other members still exist.
    FArrowTimer.reset();
    FMonthList.reset();
}

void TcxCustomCalendar::InitControl()
{
    TcxControl::InitControl();
    // The constructor only creates the children; they receive their parent here.
    for (TcxButton* button : FButtons)
        button->SetParent(this);
    FTimeEdit->SetParent(this);
    FClock->SetParent(this);
    // The time editor first, then Today, Now, Clear and OK.
    FTimeEdit->SetTabOrder(0);
    FButtons[btnToday]->SetTabOrder(1);
    FButtons[btnNow]->SetTabOrder(2);
    FButtons[btnClear]->SetTabOrder(3);
    FButtons[btnOk]->SetTabOrder(4);
    // Measures and lays out once more now that the children have a parent, since the time editor's
    // height goes into the calendar's own.
    FontChanged();
}

void TcxCustomCalendar::FontChanged()
{
    CalculateMetrics();
    TcxControl::FontChanged();
}

int TcxCustomCalendar::GetTimeAreaMargin() const
{
    return GetFont()->GetSize() / 2;
}

TPoint TcxCustomCalendar::GetButtonsOffset() const
{
    const int offset = MulDivInt(GetFont()->GetSize(), 3, 4);
    return {offset, offset};
}

// Works in three steps that depend on each other: it fills FMetrics from the font, sizes the
// control to it, and then lets the three layout methods place things from FMetrics. Each property
// that affects size or look ends up here, so calling it also repaints.
void TcxCustomCalendar::CalculateMetrics()
{
    TcxScreenCanvas screen;
    screen.SetFont(GetFont());
    const int size = GetFont()->GetSize();
    const int zeroWidth = screen.GetTextWidth("0");
    const int zeroHeight = screen.GetTextHeight("0");
    TcxCalendarMetrics& m = FMetrics;
    m.ColWidth = 3 * zeroWidth;
    m.SideWidth = 2 * zeroWidth;
    m.RowHeight = zeroHeight + 2;
    m.DaysOfWeekHeight = m.RowHeight + 1;
    const bool office = FLookAndFeel->GetKind() == lfOffice11;
    m.HeaderHeight = zeroHeight + 5 - (FKind == ckDate && office ? 1 : 0);
    // The same two-thirds font size that PaintDays uses for the week numbers; change both
    // together.
    m.WeekNumberWidth = MeasureFontTextWidth(GetFont(), "99", MulDivInt(size, 2, 3));
    m.WeekNumberColumn = FWeekNumbers ? m.WeekNumberWidth + 3 + 1 + 1 : 0;
    m.ButtonHeight = MulDivInt(screen.GetTextHeight("Wg"), 20, 13) + 1;
    int widest = 0;
    for (int i = 0; i < 4; ++i)
        if (FButtons[std::size_t(i)] != nullptr && FButtons[std::size_t(i)]->GetVisible())
            widest = std::max(widest, screen.GetTextWidth(AnsiString(FButtons[std::size_t(i)]->GetCaption())));
    m.ButtonWidth = widest + m.ColWidth;
    m.ButtonMargin = size / 2;
    if (FKind == ckDate) {
        m.BottomBandHeight = MulDivInt(size, 3, 4) + m.ButtonHeight + m.ButtonMargin;
    } else {
        const int g = MulDivInt(size, 5, 4);
        // Adds 1 more for an odd g so that the space left around the buttons halves evenly. With
        // size 9, g is 11 and the band is 13 pixels taller than a button; the margin computed from
        // it is (13 - 1) / 2 = 6.
        m.BottomBandHeight = g + 1 + (g % 2 != 0 ? 1 : 0) + m.ButtonHeight;
    }
    m.TopInset = FKind == ckDate && office ? 2 : 0;
    // With a "0" of 6 by 13 pixels and no week numbers: columns of 18, sides of 12, so 24 + 126 =
    // 150 wide. The height is 16 for the initials, 90 for six rows, 18 for the header and 1 more,
    // 125 before the additions below.
    const int gridWidth = m.WeekNumberColumn + 2 * m.SideWidth + 7 * m.ColWidth;
    m.Width = gridWidth;
    m.Height = m.DaysOfWeekHeight + 6 * m.RowHeight + m.HeaderHeight + 1;
    // The date-and-time kind always has the band because OK always shows there. The Now button
    // does not count for the plain kind, which never displays it.
    const bool band = FKind == ckDateTime || FDateButtons.Contains(btnToday) || FDateButtons.Contains(btnClear);
    if (band)
        m.Height += m.BottomBandHeight;
    if (FKind == ckDateTime) {
        const TPoint offset = GetButtonsOffset();
        // The second header height is for the strip across the top in which PaintDateTimeBand
        // writes date and time.
        m.Height += m.HeaderHeight + offset.Y + GetTimeAreaMargin();
        // The clock's side follows from the height; the time area takes the larger of it and
        // the time editor.
        const int margin = (m.BottomBandHeight - m.ButtonHeight - 1) / 2;
        const int editHeight = FTimeEdit != nullptr ? FTimeEdit->GetHeight() : m.RowHeight + 6;
        // LayOutTimeArea repeats this formula to place the clock, so both must stay in step.
        const int side = m.Height - m.HeaderHeight - offset.Y - m.BottomBandHeight - editHeight - 3 * margin;
        const int editWidth = MeasureFontTextWidth(GetFont(), "00:00:00") + 2 * zeroWidth + 24;
        m.Width += 2 * offset.X + m.ColWidth + 2 * margin + std::max(side, editWidth);
    } else {
        m.Height += 1;
    }
    m.Height += m.TopInset;
    // Sets the bounds only on a difference, which spares a needless resize; CanResize holds any
    // later request to the same numbers.
    if (GetWidth() != m.Width || GetHeight() != m.Height)
        SetBounds(GetLeft(), GetTop(), m.Width, m.Height);
    LayOutHeader();
    LayOutButtons();
    LayOutTimeArea();
    Invalidate();
}

// Until a width has been computed, the requested size is passed on unchanged.
bool TcxCustomCalendar::CanResize(Integer& newWidth, Integer& newHeight)
{
    // The calendar always takes its computed size.
    if (FMetrics.Width > 0) {
        newWidth = FMetrics.Width;
        newHeight = FMetrics.Height;
    }
    return TcxControl::CanResize(newWidth, newHeight);
}

// The top left corner of the header, from which header, cells and week numbers are all measured.
// In the date-and-time kind it lies below the top strip and is moved in by the button offset.
TPoint TcxCustomCalendar::GridOrigin() const
{
    if (FKind == ckDateTime) {
        const TPoint offset = GetButtonsOffset();
        return {offset.X, FMetrics.HeaderHeight + offset.Y};
    }
    return {0, FMetrics.TopInset};
}

TRect TcxCustomCalendar::GetHeaderRect() const
{
    const TPoint o = GridOrigin();
    const int width = FMetrics.WeekNumberColumn + 2 * FMetrics.SideWidth + 7 * FMetrics.ColWidth;
    return {o.X, o.Y, o.X + width, o.Y + FMetrics.HeaderHeight};
}

void TcxCustomCalendar::LayOutHeader()
{
    const TRect header = GetHeaderRect();
    const int arrowWidth = FMetrics.ColWidth - 2;
    // An empty rectangle means that the arrow does not exist; ArrowAt and PaintHeader rely on it,
    // so the old positions have to be wiped before a layout with only two arrows.
    FArrows = {};
    TcxScreenCanvas screen;
    screen.SetFont(GetFont());
    if (!FArrowsForYear) {
        FArrows[cmPrevMonth] = {header.Left + 1, header.Top + 1, header.Left + 1 + arrowWidth, header.Bottom - 1};
        FArrows[cmNextMonth] = {header.Right - 1 - arrowWidth, header.Top + 1, header.Right - 1, header.Bottom - 1};
        FMonthTitle = {FArrows[cmPrevMonth].Right, header.Top, FArrows[cmNextMonth].Left, header.Bottom};
        FYearTitle = {};
        return;
    }
    int longestMonth = 0;
    for (const AnsiString& name : FormatSettings().LongMonthNames)
        longestMonth = std::max(longestMonth, screen.GetTextWidth(name));
    const int yearWidth = screen.GetTextWidth("9999");
    const int inner = header.Width() - 2;
    // Space left over is shared in proportion to the text widths. With 148 pixels inside, arrows
    // of 16, a longest month of 54 and a year of 24, 6 are free and the month gets 54 + 6 * 54 /
    // 78 = 58. Measuring the longest name keeps the arrows still when the month changes.
    const int free = std::max(0, inner - 4 * arrowWidth - longestMonth - yearWidth);
    const int monthWidth = longestMonth + (longestMonth + yearWidth > 0 ? free * longestMonth / (longestMonth + yearWidth) : 0);
    int x = header.Left + 1;
    FArrows[cmPrevMonth] = {x, header.Top + 1, x + arrowWidth, header.Bottom - 1};
    x += arrowWidth;
    FMonthTitle = {x, header.Top, x + monthWidth, header.Bottom};
    x += monthWidth;
    FArrows[cmNextMonth] = {x, header.Top + 1, x + arrowWidth, header.Bottom - 1};
    x += arrowWidth;
    FArrows[cmPrevYear] = {x, header.Top + 1, x + arrowWidth, header.Bottom - 1};
    x += arrowWidth;
    // Set from the right edge and not from x, so the pixels lost in rounding go to the year title
    // between the arrows.
    FArrows[cmNextYear] = {header.Right - 1 - arrowWidth, header.Top + 1, header.Right - 1, header.Bottom - 1};
    FYearTitle = {x, header.Top, FArrows[cmNextYear].Left, header.Bottom};
}

void TcxCustomCalendar::LayOutButtons()
{
    if (FButtons[0] == nullptr)
        return;
    const TcxCalendarMetrics& m = FMetrics;
    const bool dateTime = FKind == ckDateTime;
    // Indexed by TCalendarButton. Now appears only with a time, and OK appears with a time
    // whatever the DateButtons say.
    bool shown[4] = {FDateButtons.Contains(btnClear), dateTime && FDateButtons.Contains(btnNow),
                     FDateButtons.Contains(btnToday), dateTime};
    for (int i = 0; i < 4; ++i) {
        FButtons[std::size_t(i)]->SetVisible(shown[i]);
        // In the plain kind the buttons stay out of the tab order and the calendar itself keeps
        // the focus.
        FButtons[std::size_t(i)]->SetTabStop(dateTime && shown[i]);
    }
    const int width = m.ButtonWidth + 1;
    if (!dateTime) {
        const int top = m.Height - m.BottomBandHeight + m.ButtonMargin;
        if (shown[btnToday] && shown[btnClear]) {
            // Equal gaps left, between and right: a width of 150 and buttons of 50 give 50 / 3 =
            // 16, with Today at 16 and Clear at 84.
            const int gap = (m.Width - 2 * m.ButtonWidth) / 3;
            FButtons[btnToday]->SetBounds(gap, top, width, m.ButtonHeight);
            FButtons[btnClear]->SetBounds(m.Width - gap - m.ButtonWidth, top, width, m.ButtonHeight);
        } else {
            const TCalendarButton only = shown[btnToday] ? btnToday : btnClear;
            FButtons[only]->SetBounds((m.Width - m.ButtonWidth) / 2, top, width, m.ButtonHeight);
        }
        return;
    }
    const int g = MulDivInt(GetFont()->GetSize(), 5, 4);
    const int margin = (m.BottomBandHeight - m.ButtonHeight - 1) / 2;
    const int top = m.Height - m.BottomBandHeight + 1 + margin;
    // Gathered in display order. OK is always among them in this kind, so back() further down has
    // an element.
    std::vector<TcxButton*> visible;
    for (TCalendarButton b : {btnToday, btnNow, btnClear, btnOk})
        if (shown[b])
            visible.push_back(FButtons[b]);
    const int lastLeft = m.Width - g - m.ButtonWidth - 1;
    // Two buttons sit side by side at the right. With any other number, all but the last line up
    // from the left and OK takes the right end.
    if (visible.size() == 2) {
        visible[0]->SetBounds(lastLeft - (g + m.ButtonWidth + 1), top, width, m.ButtonHeight);
    } else {
        for (std::size_t i = 0; i + 1 < visible.size(); ++i)
            visible[i]->SetBounds(g + int(i) * (g + m.ButtonWidth + 1), top, width, m.ButtonHeight);
    }
    visible.back()->SetBounds(lastLeft, top, width, m.ButtonHeight);
}

void TcxCustomCalendar::LayOutTimeArea()
{
    if (FTimeEdit == nullptr)
        return;
    const bool dateTime = FKind == ckDateTime;
    FTimeEdit->SetVisible(dateTime);
    FClock->SetVisible(dateTime);
    FTimeEdit->SetTabStop(dateTime);
    if (!dateTime)
        return;
    const TcxCalendarMetrics& m = FMetrics;
    const TPoint offset = GetButtonsOffset();
    const int margin = (m.BottomBandHeight - m.ButtonHeight - 1) / 2;
    // Never below 8 pixels, so a small font still leaves the clock a usable square.
    const int side = std::max(8, m.Height - m.HeaderHeight - offset.Y - m.BottomBandHeight - FTimeEdit->GetHeight() -
                                     3 * margin);
    FClock->SetBounds(m.Width - offset.X - margin - side, offset.Y + m.HeaderHeight + margin, side, side);
    const int editWidth = MeasureFontTextWidth(GetFont(), "00:00:00") + 2 * MeasureFontTextWidth(GetFont(), "0") + 24;
    // The strip is the clock with a margin on each side, and the time editor is centred in it
    // beneath the clock.
    const int strip = side + 2 * margin;
    FTimeEdit->SetBounds(m.Width - offset.X - strip + (strip - editWidth) / 2,
                         m.Height - m.BottomBandHeight - FTimeEdit->GetHeight() - margin, editWidth,
                         FTimeEdit->GetHeight());
}

// Midnight of the last day: a month of 31 days ends 30 days after its first.
TDateTime TcxCustomCalendar::GetLastDate() const
{
    Word year = 0, month = 0;
    YearMonthOf(FFirstDate, year, month);
    return FFirstDate + DaysPerMonth(year, month) - 1;
}

// Rows run from 0 to 5 and columns from 0 to 6. Cells at the edges of the calendar's range can
// give a date outside it, so callers test with IsCalendarDate.
TDateTime TcxCustomCalendar::GetDateOfCell(int row, int column) const
{
    return CalendarGridStart(FFirstDate, GetFormatController()->StartOfWeek()) + 7 * row + column;
}

TDateTime TcxCustomCalendar::GetFirstVisibleDate() const
{
    return GetDateOfCell(0, 0);
}

TDateTime TcxCustomCalendar::GetLastVisibleDate() const
{
    return GetDateOfCell(5, 6);
}

TRect TcxCustomCalendar::GetCellRect(int row, int column) const
{
    const TPoint o = GridOrigin();
    const int left = o.X + FMetrics.WeekNumberColumn + FMetrics.SideWidth + column * FMetrics.ColWidth;
    const int top = o.Y + FMetrics.HeaderHeight + FMetrics.DaysOfWeekHeight + row * FMetrics.RowHeight;
    return {left, top, left + FMetrics.ColWidth, top + FMetrics.RowHeight};
}

// Days of the neighbouring months count too, as they have cells of their own. A point beside the
// cells, or on a cell left blank at the end of the range, gives NullDate.
TDateTime TcxCustomCalendar::GetDateAtPoint(const TPoint& p) const
{
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            if (PtInRect(GetCellRect(row, column), p)) {
                const TDateTime date = GetDateOfCell(row, column);
                return IsCalendarDate(date) ? date : NullDate;
            }
    return NullDate;
}

// The index doubles as the TcxCalendarMove to carry out; -1 means no arrow.
int TcxCustomCalendar::ArrowAt(const TPoint& p) const
{
    for (int i = 0; i < 4; ++i)
        if (!IsRectEmpty(FArrows[std::size_t(i)]) && PtInRect(FArrows[std::size_t(i)], p))
            return i;
    return -1;
}

TcxCalendarHeaderPart TcxCustomCalendar::TitleAt(const TPoint& p) const
{
    if (PtInRect(FMonthTitle, p))
        return chpMonthTitle;
    if (!IsRectEmpty(FYearTitle) && PtInRect(FYearTitle, p))
        return chpYearTitle;
    return chpNone;
}

void TcxCustomCalendar::UpdateHotPart(const TPoint& p)
{
    TcxCalendarHeaderPart part = chpNone;
    // Nothing lights up while the month list is open or a button is held with the mouse captured.
    // Only the header is invalidated on a change, since the titles are all that differ.
    if (!FMonthList->GetVisible() && GetCapture() != GetHandle())
        part = TitleAt(p);
    if (part == FHotPart)
        return;
    FHotPart = part;
    if (HandleAllocated()) {
        const TRect header = GetHeaderRect();
        InvalidateRect(GetHandle(), &header, false);
    }
}

// Changes the month on show and leaves the selected date alone. The year is carried over December
// and January; past year 1 or 9999, SafeEncodeDate answers with kImpossibleDate.
void TcxCustomCalendar::MoveMonth(TcxCalendarMove move)
{
    Word year = 0, month = 0;
    YearMonthOf(FFirstDate, year, month);
    int y = year, m = month;
    switch (move) {
    case cmPrevMonth: if (--m < 1) m = 12, --y; break;
    case cmNextMonth: if (++m > 12) m = 1, ++y; break;
    case cmPrevYear: --y; break;
    case cmNextYear: ++y; break;
    }
    SetFirstDate(SafeEncodeDate(y, m, 1));
}

void TcxCustomCalendar::SetFirstDate(TDateTime value)
{
    if (value != NullDate && !IsCalendarDate(value))
        return;
    Word year = 0, month = 0;
    YearMonthOf(value, year, month);
    // Any day of a month may be passed in; it is brought back to the first. A date in the month
    // already shown therefore ends at the next test without a repaint.
    value = EncodeDate(year, month, 1);
    if (value == FFirstDate)
        return;
    FFirstDate = value;
    Invalidate();
}

// The mouse handlers pass false for moveToMonth: a click on a greyed day must not shift the grid
// under the pointer while the button is down. NullDate clears the selection and keeps the month on
// show.
void TcxCustomCalendar::InternalSetSelectDate(TDateTime value, bool moveToMonth)
{
    if (value != NullDate && !IsCalendarDate(value))
        return;
    if (value != FSelectDate)
        FSelectDate = value;
    if (moveToMonth && value != NullDate)
        SetFirstDate(value);
    Invalidate();
}

void TcxCustomCalendar::SetSelectDate(TDateTime value)
{
    InternalSetSelectDate(value, true);
}

void TcxCustomCalendar::DateChosen()
{
    if (OnDateChosen)
        OnDateChosen(this);
}

bool TcxCustomCalendar::IsArrowRepeating() const
{
    return FArrowTimer->GetEnabled();
}

// The base version ignores the reason and only ends what is running; TcxPopupCalendar passes the
// reason on to its host.
void TcxCustomCalendar::HidePopups(Integer)
{
    FArrowTimer->SetEnabled(false);
    FRepeatingArrow = -1;
    if (FMonthList->GetVisible())
        FMonthList->ClosePopup();
}

void TcxCustomCalendar::SetArrowsForYear(bool value)
{
    if (FArrowsForYear == value)
        return;
    FArrowsForYear = value;
    CalculateMetrics();
}

void TcxCustomCalendar::SetWeekNumbers(bool value)
{
    if (FWeekNumbers == value)
        return;
    FWeekNumbers = value;
    CalculateMetrics();
}

void TcxCustomCalendar::SetFlat(bool value)
{
    if (FFlat == value)
        return;
    FFlat = value;
    // Flatness changes no size; the call serves for the repaint at its end.
    CalculateMetrics();
}

void TcxCustomCalendar::SetKind(TcxCalendarKind value)
{
    if (FKind == value)
        return;
    FKind = value;
    // With a time, the focus goes to the time editor and the buttons instead of the calendar
    // itself.
    SetTabStop(value == ckDate);
    CalculateMetrics();
}

void TcxCustomCalendar::SetDateButtons(TDateButtons value)
{
    if (FDateButtons == value)
        return;
    FDateButtons = value;
    CalculateMetrics();
}

// --- Painting -------------------------------------------------------------------------------

void TcxCustomCalendar::Paint()
{
    TcxCanvas* canvas = GetCxCanvas();
    canvas->FillRectColor(GetClientRect(), GetColor());
    canvas->SetFont(GetFont());
    if (FKind == ckDateTime)
        PaintDateTimeBand(canvas);
    PaintHeader(canvas);
    PaintDays(canvas);
}

void TcxCustomCalendar::PaintDateTimeBand(TcxCanvas* canvas)
{
    const TRect band{0, 0, GetWidth(), FMetrics.HeaderHeight};
    const bool office = FLookAndFeel->GetKind() == lfOffice11;
    canvas->FillRectColor(band, clBtnFace);
    canvas->FrameRect(band, office ? TColor(0x00C56A31) : clBtnShadow);
    // Shows today while nothing is selected. The time comes from the editor and not from
    // FSelectDate, so the strip follows each edit before OK is pressed.
    TDateTime value = FSelectDate == NullDate ? Date() : DateOnly(FSelectDate);
    value += FTimeEdit->GetTime();
    canvas->GetCanvas()->GetBrush()->SetStyle(bsClear);
    canvas->GetCanvas()->GetFont()->SetColor(clBtnText);
    canvas->DrawText(DateTimeToStr(value), band, tfCenterH | tfCenterV | tfSingleLine);
}

void TcxCustomCalendar::PaintHeader(TcxCanvas* canvas)
{
    const TRect header = GetHeaderRect();
    const bool office = FLookAndFeel->GetKind() == lfOffice11;
    const TColor headerColor = office ? TColor(0x00F7D6BA) : clBtnFace;
    // In native style the theme's header item is the background, and its own frame.
    constexpr int kHeaderItemPart = 1, kHeaderItemNormal = 1;
    const HTHEME theme = FLookAndFeel->GetNativeStyle() ? GetThemeHandle(totHeader) : nullptr;
    // No handle, because native style is off or the theme gives none, leads to the hand-drawn
    // header, whose border depends on the kind and on FFlat.
    if (theme != nullptr) {
        DrawThemeBackground(theme, canvas->GetHandle(), kHeaderItemPart, kHeaderItemNormal, header);
    } else {
        canvas->FillRectColor(header, headerColor);
        if (FKind == ckDateTime)
            canvas->FrameRect(header, office ? TColor(0x00C56A31) : clBtnShadow);
        else if (FFlat)
            canvas->FillRectColor({header.Left, header.Bottom - 1, header.Right, header.Bottom},
                                  office ? TColor(0x00C56A31) : clBtnText);
        else
            canvas->DrawEdge(header, true, true);
    }
    for (int i = 0; i < 4; ++i)
        if (!IsRectEmpty(FArrows[std::size_t(i)]))
            FillTriangle(canvas, FArrows[std::size_t(i)], i == cmPrevMonth || i == cmPrevYear, clBtnText);
    Word year = 0, month = 0;
    YearMonthOf(FFirstDate, year, month);
    canvas->GetCanvas()->GetBrush()->SetStyle(bsClear);
    auto title = [&](const TRect& r, const AnsiString& text, TcxCalendarHeaderPart part) {
        canvas->GetCanvas()->GetFont()->SetColor(FHotPart == part ? clHotLight : clBtnText);
        canvas->DrawText(text, r, tfCenterH | tfCenterV | tfSingleLine);
    };
    if (FArrowsForYear) {
        title(FMonthTitle, LongMonthName(month), chpMonthTitle);
        title(FYearTitle, IntToStr(year), chpYearTitle);
    } else {
        title(FMonthTitle, LongMonthName(month) + " " + IntToStr(year), chpMonthTitle);
    }
}

void TcxCustomCalendar::PaintDays(TcxCanvas* canvas)
{
    const TcxCalendarMetrics& m = FMetrics;
    const TRect header = GetHeaderRect();
    const int startOfWeek = GetFormatController()->StartOfWeek();
    const TFormatSettings& fs = FormatSettings();
    TCanvas* target = canvas->GetCanvas();
    target->GetBrush()->SetStyle(bsClear);
    // Day initials.
    target->GetFont()->SetColor(clWindowText);
    const int namesTop = header.Bottom;
    for (int column = 0; column < 7; ++column) {
        // Wraps round the week: with a start of 1, column 6 gives (1 + 6) % 7 = 0.
        const int weekday = (startOfWeek + column) % 7;
        const char initial = CalendarDayInitial(fs.ShortDayNames[std::size_t(weekday)], GetFont()->GetCharset());
        // Borrows the first row's cell for the horizontal position and the 3-pixel right margin,
        // so each initial lines up with the numbers below it.
        TRect r = GetCellRect(0, column);
        r.Top = namesTop;
        r.Bottom = namesTop + m.DaysOfWeekHeight - 1;
        r.Right -= 3;
        canvas->DrawText(AnsiString(1, initial), r, tfRight | tfCenterV | tfSingleLine);
    }
    // The line under the initials.
    const TRect gridArea{header.Left + m.WeekNumberColumn + m.SideWidth, namesTop,
                         header.Left + m.WeekNumberColumn + m.SideWidth + 7 * m.ColWidth, namesTop};
    const int lineY = namesTop + m.DaysOfWeekHeight - 2;
    canvas->FillRectColor({gridArea.Left, lineY, gridArea.Right, lineY + 1}, clBtnShadow);
    canvas->FillRectColor({gridArea.Left, lineY + 1, gridArea.Right, lineY + 2}, clWindow);

    const TDateTime today = Date();
    // The cells are midnights, so the time of day has to go or no cell would equal the selection.
    const TDateTime selected = FSelectDate == NullDate ? NullDate : DateOnly(FSelectDate);
    const TDateTime gridStart = CalendarGridStart(FFirstDate, startOfWeek);
    const TDateTime monthEnd = GetLastDate();
    TColor fontColor = clNone;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column) {
            const TDateTime date = gridStart + 7 * row + column;
            if (!IsCalendarDate(date))
                continue;
            const TRect cell = GetCellRect(row, column);
            TRect r = cell;
            // Today's frame is drawn first and the rectangle shrunk by a pixel, so a highlight on
            // the same day stays inside the frame.
            if (date == today) {
                canvas->FrameRect(r, kTodayFrameColor);
                InflateRect(r, -1, -1);
            }
            // Without a selection today is highlighted, matching KeyDown, which also starts from
            // today then.
            const bool isSelected = date == selected || (selected == NullDate && date == today);
            TColor text = date >= FFirstDate && date <= monthEnd ? clWindowText : clGrayText;
            if (isSelected) {
                canvas->FillRectColor(r, clHighlight);
                text = clHighlightText;
            }
            // A font change realizes a new font: only when the colour differs.
            if (text != fontColor) {
                target->GetFont()->SetColor(text);
                fontColor = text;
            }
            // Set again after the fills so that the number is drawn without a background of its
            // own.
            target->GetBrush()->SetStyle(bsClear);
            TRect textRect = cell;
            textRect.Right -= 3;
            Word year = 0, month = 0, day = 0;
            DecodeDate(date, year, month, day);
            canvas->DrawText(IntToStr(day), textRect, tfRight | tfCenterV | tfSingleLine);
        }
    if (FWeekNumbers) {
        const int x = header.Left + m.WeekNumberColumn;
        const int top = GetCellRect(0, 0).Top;
        canvas->FillRectColor({x - 2, top, x - 1, top + 6 * m.RowHeight}, clBtnShadow);
        target->GetFont()->SetSize(MulDivInt(GetFont()->GetSize(), 2, 3));
        target->GetFont()->SetColor(clWindowText);
        target->GetBrush()->SetStyle(bsClear);
        for (int row = 0; row < 6; ++row) {
            const TDateTime first = GetDateOfCell(row, 0);
            // A row whose first day lies outside the range gets no number, as the number is worked
            // out from that day.
            if (!IsCalendarDate(first))
                continue;
            const int week = GetWeekNumber(startOfWeek, TcxFirstWeekOfYear(GetFormatController()->FirstWeekOfYear()), first);
            const TRect r{header.Left + 1, top + row * m.RowHeight, x - 3, top + (row + 1) * m.RowHeight};
            canvas->DrawText(IntToStr(week), r, tfRight | tfCenterV | tfSingleLine);
        }
        // Puts the full size back on the shared canvas font after the small week numbers.
        target->GetFont()->SetSize(GetFont()->GetSize());
    }
    const bool buttons = FDateButtons.Contains(btnToday) || FDateButtons.Contains(btnClear);
    if (FKind == ckDate && buttons) {
        const int y = m.Height - m.BottomBandHeight;
        canvas->FillRectColor({gridArea.Left, y, gridArea.Right, y + 1}, clBtnShadow);
    }
}

// --- Input ----------------------------------------------------------------------------------

void TcxCustomCalendar::KeyDown(Word& key, TShiftState shift)
{
    const TDateTime current = FSelectDate == NullDate ? Date() : FSelectDate;
    const TDateTime date = DateOnly(current);
    // The time of day is put aside so that the steps work on whole days, and is added again for
    // the date-and-time kind.
    const TDateTime time = current - date;
    const int startOfWeek = GetFormatController()->StartOfWeek();
    Word year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    // Alt with Up or Down must not move the selection, because the popup calendar closes on it.
    const bool altAlone = shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && !shift.Contains(ssShift);
    TDateTime target = NullDate;
    switch (key) {
    case VK_LEFT: target = date - 1; break;
    case VK_RIGHT: target = date + 1; break;
    case VK_UP: if (!altAlone) target = date - 7; break;
    case VK_DOWN: if (!altAlone) target = date + 7; break;
    case VK_PRIOR:
    case VK_NEXT: {
        // The day goes through CheckDay because the new month may be shorter, as when going from
        // 31 March to February. The year is tested first, since the casts to Word could not carry
        // a year below 0.
        int y = year, m = month + (key == VK_PRIOR ? -1 : 1);
        if (m < 1) m = 12, --y;
        if (m > 12) m = 1, ++y;
        if (y >= 1 && y <= 9999)
            target = SafeEncodeDate(y, m, CheckDay(Word(y), Word(m), day));
        break;
    }
    case VK_HOME:
        // With weeks from Monday, a Wednesday has index 2: Home goes back 2 days, and End goes 6 -
        // 2 = 4 days on to Sunday. With Ctrl both work on the month instead.
        target = shift.Contains(ssCtrl) ? EncodeDate(year, month, 1) : date - GetDayOfWeekIndex(date, startOfWeek);
        break;
    case VK_END:
        target = shift.Contains(ssCtrl) ? EncodeDate(year, month, DaysPerMonth(year, month))
                                        : date + 6 - GetDayOfWeekIndex(date, startOfWeek);
        break;
    default: break;
    }
    // NullDate means that the key was none of these. SetSelectDate also turns to the new date's
    // month, so the selection stays in view.
    if (target != NullDate && target != kImpossibleDate)
        SetSelectDate(target + (FKind == ckDateTime ? time : 0));
    TcxControl::KeyDown(key, shift);
}

void TcxCustomCalendar::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    const TPoint p{x, y};
    UpdateHotPart(p);
    // Arrows come before the title and the days. The first step happens at once, and the timer
    // supplies the rest while the button stays down.
    const int arrow = ArrowAt(p);
    if (arrow >= 0) {
        FRepeatingArrow = arrow;
        MoveMonth(TcxCalendarMove(arrow));
        // Off and on again, so that the first repeat comes a full interval after this press.
        FArrowTimer->SetEnabled(false);
        FArrowTimer->SetEnabled(true);
        return;
    }
    if (TitleAt(p) == chpMonthTitle) {
        FMonthList->Popup(this);
        return;
    }
    const TDateTime date = GetDateAtPoint(p);
    // Keeps the selected time of day in the date-and-time kind. The month stays put until the
    // button is released.
    if (date != NullDate)
        InternalSetSelectDate(date + (FKind == ckDateTime && FSelectDate != NullDate ? Frac(FSelectDate) : 0), false);
}

void TcxCustomCalendar::ArrowTimerHandler(TObject*)
{
    if (FRepeatingArrow < 0 || !HandleAllocated())
        return;
    const TPoint p = ScreenToClient(CursorPosition());
    // Stepping pauses while the mouse is off the arrow and goes on when it returns, because
    // FRepeatingArrow is kept until the release.
    if (ArrowAt(p) == FRepeatingArrow)
        MoveMonth(TcxCalendarMove(FRepeatingArrow));
}

void TcxCustomCalendar::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseMove(shift, x, y);
    const TPoint p{x, y};
    UpdateHotPart(p);
    // Dragging selects the day under the mouse, except while an arrow repeats or the month list is
    // open. Moves within the selected day are dropped to avoid repaints.
    if (shift.Contains(ssLeft) && !FArrowTimer->GetEnabled() && !FMonthList->GetVisible()) {
        const TDateTime date = GetDateAtPoint(p);
        if (date != NullDate && date != DateOnly(FSelectDate))
            InternalSetSelectDate(date, false);
    }
}

void TcxCustomCalendar::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseUp(button, shift, x, y);
    if (button != mbLeft)
        return;
    // A release that ends an arrow press does nothing more; otherwise, with the mouse now over a
    // day, it would choose that day.
    if (FArrowTimer->GetEnabled() || FRepeatingArrow >= 0) {
        FArrowTimer->SetEnabled(false);
        FRepeatingArrow = -1;
        return;
    }
    const TPoint p{x, y};
    // Here a click only selects, and the release turns to the month of the selected day. The
    // choice is made with a double click or one of the buttons.
    if (FKind == ckDateTime) {
        if (FSelectDate != NullDate)
            SetFirstDate(FSelectDate);
        return;
    }
    if (!PtInRect(GetClientRect(), p) || TitleAt(p) != chpNone)
        return;
    // Looked up before HidePopups, which can run the host's handler and change what is shown.
    const bool onDay = GetDateAtPoint(p) != NullDate;
    HidePopups(4);
    if (onDay)
        DateChosen();
}

void TcxCustomCalendar::MouseLeave(TControl* control)
{
    TcxControl::MouseLeave(control);
    if (FHotPart != chpNone) {
        FHotPart = chpNone;
        Invalidate();
    }
}

void TcxCustomCalendar::DblClick()
{
    TcxControl::DblClick();
    if (FKind != ckDateTime)
        return;
    // A double click brings no coordinates, so the cursor position is read. The time is then taken
    // from the editor.
    const TDateTime date = GetDateAtPoint(ScreenToClient(CursorPosition()));
    if (date == NullDate)
        return;
    InternalSetSelectDate(date + FTimeEdit->GetTime(), false);
    HidePopups(4);
    DateChosen();
}

// Turning the wheel away from the user goes back in time, by months over the month title and by
// years over the year title. Each call is one step, however large the delta; elsewhere the
// inherited handling applies.
bool TcxCustomCalendar::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    const TPoint p = ScreenToClient(mousePos);
    const TcxCalendarHeaderPart part = FMonthList->GetVisible() ? chpNone : TitleAt(p);
    if (part == chpNone)
        return TcxControl::DoMouseWheel(shift, wheelDelta, mousePos);
    const bool away = wheelDelta > 0;
    if (part == chpMonthTitle)
        MoveMonth(away ? cmPrevMonth : cmNextMonth);
    else
        MoveMonth(away ? cmPrevYear : cmNextYear);
    return true;
}

void TcxCustomCalendar::ButtonClickHandler(TObject* sender)
{
    if (auto* button = dynamic_cast<TcxButton*>(sender))
        DoButtonClick(TCalendarButton(button->Tag()));
}

void TcxCustomCalendar::DoButtonClick(TCalendarButton button)
{
    TDateTime value = NullDate;
    const TDateTime clock = FKind == ckDateTime ? FTimeEdit->GetTime() : 0;
    // Before the zero date the time counts away from zero, so it is subtracted: day -2 at 6:00 is
    // -2.25, where adding would give -1.75, a different day.
    auto withTime = [&](TDateTime date) { return date + (date >= 0 ? clock : -clock); };
    switch (button) {
    case btnClear: value = NullDate; break;
    case btnNow: value = Now(); break;
    case btnToday: value = withTime(Date()); break;
    case btnOk: value = withTime(FSelectDate == NullDate ? Date() : DateOnly(FSelectDate)); break;
    }
    // Clock and editor take over the time of the new value, which matters for Now. The absolute
    // fraction is the time of day for negative dates as well.
    if (value != NullDate && FKind == ckDateTime) {
        FClock->SetTime(value);
        FTimeEdit->SetTime(Frac(std::fabs(value)));
    }
    SetSelectDate(value);
    DateChosen();
    HidePopups(4);
}

void TcxCustomCalendar::TimeChangeHandler(TObject*)
{
    FClock->SetTime(FTimeEdit->GetTime());
    // Only the top strip shows the time, so the days are not painted again with each change.
    if (FKind == ckDateTime && HandleAllocated()) {
        const TRect band{0, 0, GetWidth(), FMetrics.HeaderHeight};
        InvalidateRect(GetHandle(), &band, false);
    }
}

template <> void ClassDescription<TcxCustomCalendar>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomCalendar)

// --- Popup calendar -------------------------------------------------------------------------

void TcxPopupCalendar::HidePopups(Integer reason)
{
    // Timer and month list are stopped before the host hears of it, so its handler finds nothing
    // still running.
    TcxCustomCalendar::HidePopups(reason);
    if (OnHidePopup)
        OnHidePopup(this, reason);
}

void TcxPopupCalendar::KeyDown(Word& key, TShiftState shift)
{
    // Kept from before the inherited call, in which a key handler may change key.
    const Word pressed = key;
    TcxCustomCalendar::KeyDown(key, shift);
    // The intersection leaves only the three modifier keys, so a held mouse button does not spoil
    // the comparison with Alt alone.
    const TShiftState modifiers = shift * TShiftState{ssShift, ssCtrl, ssAlt};
    switch (pressed) {
    case VK_TAB:
        // With a time, Tab walks through the time editor and the buttons and is not reported to
        // the host.
        if (GetKind() == ckDateTime)
            break;
        if (PostValueOnTab)
            DateChosen();
        if (OnTabKey) {
            // The handler gets a copy, so whatever it does to the key does not reach the caller.
            Word tab = VK_TAB;
            OnTabKey(this, tab, shift);
        }
        break;
    case VK_RETURN:
        // While the month list is open, Enter does nothing here. Otherwise the popup is hidden
        // first and the date announced after it, the same order as on a mouse release.
        if (!GetMonthList()->GetVisible()) {
            HidePopups(4);
            DateChosen();
        }
        break;
    case VK_ESCAPE:
        // Escape closes just the list when it is the open January-based one. In years mode, or
        // with no list open, the whole popup is hidden with reason 3.
        if (GetMonthList()->IsYearsMode() || !GetMonthList()->GetVisible())
            HidePopups(3);
        else
            GetMonthList()->ClosePopup();
        break;
    case VK_UP:
    case VK_DOWN:
        if (modifiers == TShiftState{ssAlt})
            HidePopups(2);
        break;
    case VK_F4:
        // Alt+F4 is left alone, as it is the system's key for closing the window.
        if (!shift.Contains(ssAlt))
            HidePopups(2);
        break;
    default: break;
    }
}

void TcxPopupCalendar::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxCustomCalendar::MouseMove(shift, x, y);
    // Dragging out of the calendar goes back to EditDate, if there is one; the inherited handler
    // finds no day outside and would leave the last one selected. While an arrow repeats, leaving
    // the calendar changes nothing.
    if (shift.Contains(ssLeft) && !IsArrowRepeating() && !PtInRect(GetClientRect(), TPoint{x, y}) &&
        GetSelectDate() != EditDate && EditDate != NullDate) {
        InternalSetSelectDate(EditDate, false);
    }
}

template <> void ClassDescription<TcxPopupCalendar>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxPopupCalendar)
