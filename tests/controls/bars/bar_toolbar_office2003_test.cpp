#include "controls/bars/bar_office2003_colors.h"
#include "controls/bars/bar_painter.h"
#include "platform/gdi/drawing.h"
#include "platform/user/test_driver.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class Office2003Toolbar : public ToolbarTest
{
protected:
    // A docked toolbar of two buttons in the Office 2003 look, showing its mark; null when not made.
    TdxBarControl* NewToolbarWithMark()
    {
        Manager->SetStyle(bmsOffice11);
        TdxBarControl* window = WindowOf(NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp}));
        return window != nullptr && window->IsMarkVisible() ? window : nullptr;
    }
};

// The gradient reaches past the mark across the bar, so its visible ends lie a step inside the
// end colours.
bool office2003ToolbarNear(COLORREF seen, TColor wanted)
{
    const COLORREF w = ColorToRGB(wanted);
    return std::abs(GetRValue(seen) - GetRValue(w)) <= 8 && std::abs(GetGValue(seen) - GetGValue(w)) <= 8 &&
           std::abs(GetBValue(seen) - GetBValue(w)) <= 8;
}

// A real docked toolbar in the Office 2003 look paints its own mark button: the gradient of the
// mark's state from its top colour to its bottom colour, in every state.
TEST_F(Office2003Toolbar, DockedToolbarPaintsItsMarkButtonInEveryState)
{
    TdxBarControl* window = NewToolbarWithMark();
    ASSERT_NE(window, nullptr);
    TRect mark;
    window->GetPainter()->CalcBarInnerRect(window, mark);
    ASSERT_FALSE(IsRectEmpty(mark));
    struct StateColors
    {
        int State, Top, Bottom;
    };
    for (const StateColors c : {StateColors{0, 5, 4}, StateColors{1, 7, 6}}) {
        window->SetMarkState(c.State);
        test_driver::PumpUntilIdle();
        const int x = mark.Left + 4;
        EXPECT_TRUE(office2003ToolbarNear(test_driver::ReadWindowPixel(window->Handle(), {x, mark.Top}),
                                          BarOffice11Color(c.Top)))
            << "state " << c.State;
        EXPECT_TRUE(office2003ToolbarNear(test_driver::ReadWindowPixel(window->Handle(), {x, mark.Bottom - 1}),
                                          BarOffice11Color(c.Bottom)))
            << "state " << c.State;
        EXPECT_TRUE(test_driver::Screenshot("bars_office2003_toolbar_mark" + std::to_string(c.State) + ".png"));
    }
}

// The whole window as the screen shows it, frame included.
std::vector<COLORREF> windowPicture(HWND wnd)
{
    RECT r;
    ::GetWindowRect(wnd, &r);
    std::vector<COLORREF> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            pixels.push_back(test_driver::ReadPixel({x, y}));
    return pixels;
}

// The client area as the window's surface holds it, row by row.
std::vector<COLORREF> clientPicture(HWND wnd)
{
    RECT r;
    GetClientRect(wnd, &r);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.Bottom; ++y)
        for (int x = 0; x < r.Right; ++x)
            pixels.push_back(test_driver::ReadWindowPixel(wnd, {x, y}));
    return pixels;
}

// The mark's hot and idle looks come and go by repainting the mark alone: the window then shows
// what a repaint of the whole window, frame and client, shows in the same state.
TEST_F(Office2003Toolbar, MarkStateChangeShowsWhatAWholeRepaintShows)
{
    TdxBarControl* window = NewToolbarWithMark();
    ASSERT_NE(window, nullptr);
    std::vector<COLORREF> looks[2];
    for (const int state : {1, 0}) {
        window->SetMarkState(state);
        test_driver::PumpUntilIdle();
        ASSERT_EQ(window->GetMarkState(), state);
        const std::vector<COLORREF> shown = windowPicture(window->Handle());
        RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(shown, windowPicture(window->Handle())) << "state " << state;
        looks[state] = shown;
    }
    EXPECT_NE(looks[1], looks[0]) << "the hot mark shows";
}

// A repaint draws the bar's controls, then its separators and mark, each kept off what was drawn
// before it. Repainted whole, the bar shows every control as a repaint of that control alone
// shows it: nothing drawn later covers it, however many controls the repaint drew before.
TEST_F(Office2003Toolbar, EachControlShowsInAWholeRepaintAsInItsOwn)
{
    TdxBarControl* window = NewToolbarWithMark();
    ASSERT_NE(window, nullptr);
    TdxBar* bar = window->GetBar();
    bar->GetItemLinks()->AddItem(NewButton("Печать"_cp));
    bar->GetItemLinks()->GetLink(1)->SetBeginGroup(true);
    bar->GetItemLinks()->GetLink(2)->SetBeginGroup(true);
    test_driver::PumpUntilIdle();
    ASSERT_GT(window->GetViewInfo()->GetSeparatorCount(), 0);
    const HWND wnd = window->Handle();
    auto client = [&] { return clientPicture(wnd); };
    InvalidateRect(wnd, nullptr, FALSE);
    test_driver::PumpUntilIdle();
    const std::vector<COLORREF> whole = client();
    for (int i = 0; i < bar->GetItemLinks()->Count(); ++i) {
        SCOPED_TRACE(i);
        const TRect r = bar->GetItemLinks()->GetLink(i)->GetControl()->GetItemRect();
        InvalidateRect(wnd, &r, FALSE);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(client(), whole);
    }
}

// A repaint queued for rectangles far apart (an item and the mark, the items at both ends) has a
// clip box spanning everything between them. Over a window blacked out beforehand, such a repaint
// shows within its rectangles what a whole repaint shows and leaves the rest as it was.
TEST_F(Office2003Toolbar, RepaintOfRectanglesFarApartShowsWithinThemWhatAWholeRepaintShows)
{
    TdxBarControl* window = NewToolbarWithMark();
    ASSERT_NE(window, nullptr);
    TdxBar* bar = window->GetBar();
    for (const AnsiString& caption : {"Печать"_cp, "Выход"_cp})
        bar->GetItemLinks()->AddItem(NewButton(caption));
    test_driver::PumpUntilIdle();
    const HWND wnd = window->Handle();
    RECT client;
    GetClientRect(wnd, &client);
    auto picture = [&] { return clientPicture(wnd); };
    InvalidateRect(wnd, nullptr, FALSE);
    test_driver::PumpUntilIdle();
    const std::vector<COLORREF> whole = picture();
    auto item = [&](int i) { return bar->GetItemLinks()->GetLink(i)->GetControl()->GetItemRect(); };
    TRect mark;
    window->GetPainter()->CalcBarInnerRect(window, mark);
    ASSERT_FALSE(IsRectEmpty(mark));
    const TRect first = item(0), second = item(1), last = item(3);
    ASSERT_GT(last.Left, first.Right) << "an item lies between";
    const std::vector<std::vector<TRect>> cases = {
        {first, last},
        {first, mark},
        {second, mark},
        {{first.Left + 2, first.Top + 2, first.Left + 6, first.Bottom - 2}, {last.Right - 4, last.Top, last.Right, last.Top + 5}},
    };
    const COLORREF black = RGB(0, 0, 0);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        HDC dc = GetDC(wnd);
        const TRect all{0, 0, client.Right, client.Bottom};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(wnd, dc);
        for (const TRect& r : cases[c])
            InvalidateRect(wnd, &r, FALSE);
        test_driver::PumpUntilIdle();
        const std::vector<COLORREF> shown = picture();
        int repainted = 0, left = 0;
        for (int y = 0; y < client.Bottom; ++y)
            for (int x = 0; x < client.Right; ++x) {
                const std::size_t at = std::size_t(y) * std::size_t(client.Right) + std::size_t(x);
                const bool inside = std::any_of(cases[c].begin(), cases[c].end(),
                                                [&](const TRect& r) { return PtInRect(r, TPoint{x, y}); });
                repainted += inside && shown[at] == whole[at] ? 1 : 0;
                left += !inside && shown[at] == black ? 1 : 0;
                if (inside ? shown[at] != whole[at] : shown[at] != black) {
                    ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " not as in a whole repaint" : " repainted");
                    return;
                }
            }
        EXPECT_GT(repainted, 0);
        EXPECT_GT(left, 0);
    }
}

// The main-menu bar has no gradient of its own: the dock's background runs on through it, behind
// its items as beside them, so each column of its client area shows the dock colour of the band
// above it.
TEST_F(Office2003Toolbar, MainMenuBarContinuesTheDock)
{
    Manager->SetStyle(bmsOffice11);
    TdxBar* menu = NewToolbar("Меню"_cp.c_str(), {"Файл"_cp, "Правка"_cp});
    menu->SetIsMainMenu(true);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(menu);
    ASSERT_NE(window, nullptr);
    const TRect first = menu->GetItemLinks()->GetLink(0)->GetControl()->GetItemRect();
    const TPoint client = window->ClientToScreen({0, 0});
    RECT outer;
    ::GetWindowRect(window->Handle(), &outer);
    ASSERT_GE(client.Y - outer.Top, 2) << "the dock band above the client area";
    for (const int x : {first.Left + 1, first.Right - 2, window->GetClientWidth() / 2}) {
        const COLORREF dock = test_driver::ReadPixel({client.X + x, outer.Top});
        EXPECT_EQ(test_driver::ReadPixel({client.X + x, client.Y}), dock) << "column " << x;
    }
    EXPECT_TRUE(test_driver::Screenshot("bars_office2003_main_menu.png"));
}
} // namespace
