// The month calendar repainted through the message loop, side by side with a control that paints
// the same header, day initials, 42 day numbers, selection, today frame and lines straight through
// the platform's canvas calls, with the same two push buttons as child windows, and with Cairo and
// Pango drawing the same on a surface. One iteration repaints the calendar once.
//
// A spin editor stepped by the Up key (value, text, inner edit and repaint), side by side with
// the platform's up-down control stepping its buddy edit on the same key, and Cairo and Pango
// drawing the edit and the arrows with each new value. One iteration is one step and the repaint
// it causes.
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/calendar.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_up_down.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include "bench/cairo_bench_support.h"
#include "bench/specialised_editors_bench_support.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// 10 February 2004. The two hand-drawn calendars write this month out themselves: month name 1,
// the title "2004" and the test m == 2. A different month or year here has to be changed there
// too. The date has no time of day, so a cell's date can be compared with it by ==.
const TDateTime kSelected = EncodeDate(2004, 2, 10);

// Expects a control whose form has been shown and pumped, so that the first paint is over before
// timing starts. Both windowed calendar cases go through this loop, which keeps their iterations
// alike.
void RepaintLoop(benchmark::State& state, TWinControl* control)
{
    for (auto _ : state) {
        // No rectangle and no region means the whole window, and RDW_ALLCHILDREN takes in the push
        // buttons. Without RDW_UPDATENOW this call just marks the area, and the painting happens
        // in the pump on the next line, so both belong to one iteration.
        RedrawWindow(control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
    }
}

void BM_CalendarRepaint(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        auto* calendar = new TcxCustomCalendar(form);
        calendar->SetParent(form);
        calendar->SetSelectDate(kSelected);
        form->Show();
        test_driver::PumpUntilIdle();
        RepaintLoop(state, calendar);
        delete form;
    });
}
BENCHMARK(BM_CalendarRepaint)->Unit(benchmark::kMicrosecond);

// Where a calendar paints its parts, taken from a calendar so that every case paints the same places.
struct TCalendarGeometry
{
    // The painters take three heights from it: DaysOfWeekHeight, Height and BottomBandHeight.
    TcxCalendarMetrics Metrics;
    std::array<TRect, 4> Arrows{};
    TRect MonthTitle, YearTitle, Header;
    // Row by row, seven to a week: row 2, column 3 is element 2 * 7 + 3 = 17. Cells[0] to Cells[6]
    // are the top row, from which the painters also derive the day initials and the ends of the
    // lines.
    std::array<TRect, 42> Cells{};
    // Same index as Cells: Dates[i] is the day shown in Cells[i].
    std::array<TDateTime, 42> Dates{};
    // Element 0 is Today and element 1 is Clear, in the order GeometryOf asks for them;
    // ButtonCaptions follows the same order.
    std::array<TRect, 2> Buttons{};
    std::array<AnsiString, 2> ButtonCaptions;
};

// Copies the places, dates and captions out of the model, so the painters ask it for nothing while
// they are timed. The callers select kSelected in the model first, because the cell dates have to
// be those of the month that the painters title.
TCalendarGeometry GeometryOf(TcxCustomCalendar* model)
{
    TCalendarGeometry g;
    g.Metrics = model->Metrics();
    for (int i = 0; i < 4; ++i)
        g.Arrows[std::size_t(i)] = model->GetArrowRect(TcxCalendarMove(i));
    g.MonthTitle = model->GetMonthTitleRect();
    g.YearTitle = model->GetYearTitleRect();
    g.Header = model->GetHeaderRect();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            g.Cells[std::size_t(r * 7 + c)] = model->GetCellRect(r, c);
            g.Dates[std::size_t(r * 7 + c)] = model->GetDateOfCell(r, c);
        }
    const TCalendarButton buttons[2] = {btnToday, btnClear};
    for (std::size_t b = 0; b < 2; ++b) {
        g.Buttons[b] = model->GetButton(buttons[b])->GetBoundsRect();
        g.ButtonCaptions[b] = model->GetButton(buttons[b])->GetCaption();
    }
    return g;
}

// The calendar's cells, texts and lines, painted with nothing but the platform's canvas.
class TPlainCalendar : public TCustomControl, public TCalendarGeometry
{
public:
    using TCustomControl::TCustomControl;

protected:
    // Paints from back to front: ground, header band, lines and arrows, then texts.
    // BM_CairoCalendarCells repeats these steps with the same offsets, so a change to the picture
    // here belongs there as well.
    void Paint() override
    {
        TCanvas* canvas = GetCanvas();
        const TFormatSettings& fs = FormatSettings();
        canvas->GetBrush()->SetColor(clWindow);
        canvas->FillRect(GetClientRect());
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->FillRect(Header);
        canvas->GetPen()->SetColor(clBtnText);
        // Bottom lies just outside the rectangle, so Bottom - 1 is the header's last row of
        // pixels.
        canvas->MoveTo(Header.Left, Header.Bottom - 1);
        canvas->LineTo(Header.Right, Header.Bottom - 1);
        canvas->GetBrush()->SetColor(clBtnText);
        for (const TRect& r : Arrows) {
            // Each triangle is built round the middle of its rectangle. For a rectangle from (0,
            // 0) to (16, 18) the middle is (8, 9) and the corners are (6, 9), (10, 5) and (10,
            // 13).
            const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
            const TPoint points[3] = {{cx - 2, cy}, {cx + 2, cy - 4}, {cx + 2, cy + 4}};
            canvas->Polygon(points);
        }
        // From here on text goes over what is already painted; with a solid brush each text would
        // also fill its own background.
        canvas->GetBrush()->SetStyle(bsClear);
        // The rectangle is taken by value because DrawText is handed a pointer to it, and the
        // caller's copy has to stay as it was. DT_VCENTER works only together with DT_SINGLELINE,
        // so the lambda adds both.
        auto text = [&](const AnsiString& s, TRect r, UINT flags) {
            DrawText(canvas->GetHandle(), s.c_str(), int(s.size()), &r, flags | DT_SINGLELINE | DT_VCENTER);
        };
        // The names are counted from 0, so 1 is February, the month of kSelected.
        text(fs.LongMonthNames[1], MonthTitle, DT_CENTER);
        text("2004", YearTitle, DT_CENTER);
        for (int c = 0; c < 7; ++c) {
            TRect r = Cells[std::size_t(c)];
            // The initials have no rectangles of their own: each is the top cell of its column
            // moved up by the height of the day-name row.
            OffsetRect(r, 0, -Metrics.DaysOfWeekHeight);
            r.Right -= 3;
            // The day names start with Sunday and the columns with Monday: column 0 takes name 1,
            // and column 6 takes (6 + 1) % 7 = 0, Sunday.
            text(fs.ShortDayNames[std::size_t((c + 1) % 7)].substr(0, 1), r, DT_RIGHT);
        }
        const int lineY = Cells[0].Top - 2;
        canvas->GetPen()->SetColor(clBtnShadow);
        canvas->MoveTo(Cells[0].Left, lineY);
        canvas->LineTo(Cells[6].Right, lineY);
        for (std::size_t i = 0; i < Cells.size(); ++i) {
            Word y = 0, m = 0, d = 0;
            DecodeDate(Dates[i], y, m, d);
            TRect r = Cells[i];
            // The 42 cells run beyond February's 29 days, so the days of the neighbouring months
            // are greyed.
            canvas->GetFont()->SetColor(m == 2 ? clWindowText : clGrayText);
            if (Dates[i] == kSelected) {
                // The fill needs a solid brush. The style goes back to clear straight afterwards,
                // or this number and those after it would be drawn on a highlighted background.
                canvas->GetBrush()->SetStyle(bsSolid);
                canvas->GetBrush()->SetColor(clHighlight);
                canvas->FillRect(r);
                canvas->GetBrush()->SetStyle(bsClear);
                canvas->GetFont()->SetColor(clHighlightText);
            }
            // Narrowed only after the fill, so the highlight covers the full cell while the number
            // keeps its three-pixel margin.
            r.Right -= 3;
            text(IntToStr(d), r, DT_RIGHT);
        }
        // The pen still has the clBtnShadow set for the line under the initials; nothing in the
        // loop over the cells changes it.
        canvas->MoveTo(Cells[0].Left, Metrics.Height - Metrics.BottomBandHeight);
        canvas->LineTo(Cells[6].Right, Metrics.Height - Metrics.BottomBandHeight);
    }
};

void BM_PlatformCalendarCells(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        // The geometry is taken from a calendar, so both paint the same places.
        auto* model = new TcxCustomCalendar(form);
        model->SetParent(form);
        model->SetSelectDate(kSelected);
        auto* plain = new TPlainCalendar(form);
        plain->SetParent(form);
        // Assigns just the geometry base of the control, leaving its window and control state
        // alone. It has to come before the buttons are made, since they take their captions and
        // bounds from it.
        static_cast<TCalendarGeometry&>(*plain) = GeometryOf(model);
        // The same size as the model, so rectangles measured inside the model fit here unchanged,
        // the buttons' included.
        plain->SetBounds(200, 0, model->GetWidth(), model->GetHeight());
        for (std::size_t b = 0; b < 2; ++b) {
            auto* button = new TButton(form);
            button->SetParent(plain);
            button->SetCaption(plain->ButtonCaptions[b]);
            button->SetBoundsRect(plain->Buttons[b]);
        }
        // The model has served its purpose once measured; hidden before the form is shown, it adds
        // no painting of its own.
        model->SetVisible(false);
        form->Show();
        test_driver::PumpUntilIdle();
        RepaintLoop(state, plain);
        delete form;
    });
}
BENCHMARK(BM_PlatformCalendarCells)->Unit(benchmark::kMicrosecond);

// The same header, arrows, titles, day initials, day numbers, selection, lines and the two
// buttons' faces and captions, drawn by Cairo and Pango on a surface of the calendar's size.
void BM_CairoCalendarCells(benchmark::State& state)
{
    // The form and the calendar exist only to be measured: the form is never shown and no messages
    // are pumped in the loop, so the time is that of the drawing calls alone.
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        auto* model = new TcxCustomCalendar(form);
        model->SetParent(form);
        model->SetSelectDate(kSelected);
        const TCalendarGeometry g = GeometryOf(model);
        const int width = model->GetWidth(), height = model->GetHeight();
        const TFormatSettings& fs = FormatSettings();
        TCairoPeer peer(width, height);
        cairo_t* cr = peer.Cr();
        using TAlign = TCairoPeer::TAlign;
        for (auto _ : state) {
            peer.Fill({0, 0, width, height}, clWindow);
            peer.Fill(g.Header, clBtnFace);
            peer.Line(g.Header.Left, g.Header.Bottom - 1, g.Header.Right, g.Header.Bottom - 1, clBtnText);
            for (const TRect& r : g.Arrows) {
                const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
                // No colour is set here: cairo_fill uses the source the context already has, so
                // what is drawn just before the arrows matters. It also clears the path, so each
                // triangle starts afresh.
                cairo_move_to(cr, cx - 2, cy);
                cairo_line_to(cr, cx + 2, cy - 4);
                cairo_line_to(cr, cx + 2, cy + 4);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            peer.Text(g.MonthTitle, fs.LongMonthNames[1], clBtnText, TAlign::Center);
            peer.Text(g.YearTitle, "2004", clBtnText, TAlign::Center);
            for (int c = 0; c < 7; ++c) {
                TRect r = g.Cells[std::size_t(c)];
                OffsetRect(r, 0, -g.Metrics.DaysOfWeekHeight);
                r.Right -= 3;
                peer.Text(r, fs.ShortDayNames[std::size_t((c + 1) % 7)].substr(0, 1), clWindowText, TAlign::Right);
            }
            const int lineY = g.Cells[0].Top - 2;
            peer.Line(g.Cells[0].Left, lineY, g.Cells[6].Right, lineY, clBtnShadow);
            for (std::size_t i = 0; i < g.Cells.size(); ++i) {
                Word y = 0, m = 0, d = 0;
                DecodeDate(g.Dates[i], y, m, d);
                TRect r = g.Cells[i];
                // The selected day's colour overrides the month's, as in TPlainCalendar, where the
                // highlight is likewise filled before the number is drawn.
                TColor color = m == 2 ? clWindowText : clGrayText;
                if (g.Dates[i] == kSelected) {
                    peer.Fill(r, clHighlight);
                    color = clHighlightText;
                }
                r.Right -= 3;
                peer.Text(r, IntToStr(d), color, TAlign::Right);
            }
            const int bandY = g.Metrics.Height - g.Metrics.BottomBandHeight;
            peer.Line(g.Cells[0].Left, bandY, g.Cells[6].Right, bandY, clBtnShadow);
            for (std::size_t b = 0; b < 2; ++b) {
                const TRect& r = g.Buttons[b];
                // There are no child windows here, so each button is painted by hand: face, dark
                // frame, a light line along the top and left just inside the frame, then the
                // caption.
                peer.Fill(r, clBtnFace);
                peer.Frame(r, cl3DDkShadow);
                peer.Line(r.Left + 1, r.Top + 1, r.Right - 2, r.Top + 1, clBtnHighlight);
                peer.Line(r.Left + 1, r.Top + 1, r.Left + 1, r.Bottom - 2, clBtnHighlight);
                peer.Text(r, g.ButtonCaptions[b], clBtnText, TAlign::Center);
            }
            peer.Flush();
        }
        delete form;
    });
}
BENCHMARK(BM_CairoCalendarCells)->Unit(benchmark::kMicrosecond);

void BM_SpinEditStep(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 100);
        auto* spin = new TcxSpinEdit(form);
        spin->SetParent(form);
        spin->SetBounds(10, 10, 120, 21);
        form->Show();
        // Key presses go to the focused window, so the editor takes the focus once the form is
        // visible, and the pump then settles the first paint before timing.
        spin->SetFocus();
        test_driver::PumpUntilIdle();
        for (auto _ : state) {
            test_driver::PressKey(VK_UP);
            benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
        }
        // Counts on the value starting at 0 and rising by 1 per key: after 500 iterations it must
        // be 500. A lost or doubled key would otherwise pass as a fast or slow result. The check
        // stands after the loop and is not timed.
        if (spin->GetValue().AsDouble() != double(state.iterations()))
            state.SkipWithError("the spin editor did not step once per key");
        delete form;
    });
}
BENCHMARK(BM_SpinEditStep)->Unit(benchmark::kMicrosecond);

void BM_PlatformUpDownStep(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 100);
        auto* edit = new TEdit(form);
        edit->SetParent(form);
        // 104 pixels, to which BM_CairoUpDownStep adds 16 for the arrows: 120 together, the width
        // of the spin editor above.
        edit->SetBounds(10, 10, 104, 21);
        auto* upDown = new TUpDown(form);
        upDown->SetParent(form);
        // The largest value a SmallInt holds, which puts off the moment when the position has to
        // be wound back.
        upDown->SetMax(32767);
        // Makes the edit the control's buddy: the edit has the focus and receives the key, and the
        // control steps and writes the new number into it.
        upDown->SetAssociate(edit);
        form->Show();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        SmallInt expected = 0;
        bool stepped = true;
        for (auto _ : state) {
            // At the maximum another Up key would change nothing and cause no repaint worth
            // timing. The position and the expected value go back to 0 together, outside the
            // timing, and the key below then steps to 1.
            if (upDown->GetPosition() == 32767) {
                state.PauseTiming();
                upDown->SetPosition(0);
                expected = 0;
                state.ResumeTiming();
            }
            test_driver::PressKey(VK_UP);
            benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
            // Once a step has failed, stepped stays false and expected is no longer advanced, so a
            // single miss anywhere in the run is reported after the loop.
            stepped = stepped && upDown->GetPosition() == ++expected;
        }
        if (!stepped)
            state.SkipWithError("the up-down control did not step once per key");
        delete form;
    });
}
BENCHMARK(BM_PlatformUpDownStep)->Unit(benchmark::kMicrosecond);

// Each step's value formatted and the picture it changes drawn by Cairo and Pango: the edit's
// frame, ground and text, and the two arrow buttons beside it.
void BM_CairoUpDownStep(benchmark::State& state)
{
    constexpr int kEditWidth = 104, kButtonWidth = 16, kHeight = 21;
    TCairoPeer peer(kEditWidth + kButtonWidth, kHeight);
    cairo_t* cr = peer.Cr();
    int value = 0;
    for (auto _ : state) {
        // Wraps like the control's range: 32766, 32767, 0, 1. The first value drawn is 1, as after
        // the first key press in the windowed cases.
        value = value == 32767 ? 0 : value + 1;
        const AnsiString text = IntToStr(value);
        peer.Frame({0, 0, kEditWidth, kHeight}, clBtnShadow);
        peer.Fill({1, 1, kEditWidth - 1, kHeight - 1}, clWindow);
        peer.Text({3, 1, kEditWidth - 1, kHeight - 1}, text, clWindowText);
        for (int half = 0; half < 2; ++half) {
            // The multiplication comes before the division, so the odd height leaves no gap: the
            // upper button runs from 0 to 21 / 2 = 10 and the lower from 10 to 42 / 2 = 21, one
            // pixel taller.
            const TRect r{kEditWidth, half * kHeight / 2, kEditWidth + kButtonWidth, (half + 1) * kHeight / 2};
            peer.Fill(r, clBtnFace);
            peer.Frame(r, clBtnShadow);
            const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
            // The sign turns the triangle over. In the upper button cy is 5, so the base lies at 7
            // and the tip at 3, pointing up; in the lower cy is 15, with the base at 13 and the
            // tip at 17, pointing down.
            const int dy = half == 0 ? -2 : 2;
            cairo_move_to(cr, cx - 3, cy - dy);
            cairo_line_to(cr, cx + 3, cy - dy);
            cairo_line_to(cr, cx, cy + dy);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        peer.Flush();
    }
}
BENCHMARK(BM_CairoUpDownStep)->Unit(benchmark::kMicrosecond);

} // namespace
