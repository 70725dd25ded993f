#pragma once

#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "tests/controls/bars/bars_test_support.h"

#include <cstdlib>
#include <string>

// A shown form with a bar manager whose toolbars are real toolbar windows in its dock sites.
class ToolbarTest : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
        Form->SetBounds(100, 50, 520, 320);
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    // A button showing its caption (the base look draws no faces, so the text is what shows).
    TdxBarButton* NewButton(const AnsiString& caption)
    {
        const std::string name = "bb" + std::to_string(++FItemCount);
        auto* button = NewItem<TdxBarButton>(name.c_str(), caption.c_str());
        button->SetPaintStyle(psCaption);
        return button;
    }
    // A visible toolbar with the given captions, docked in a row of a site.
    TdxBar* NewToolbar(const char* caption, std::initializer_list<AnsiString> buttons,
                       TdxBarDockingStyle style = dsTop, int row = 0, int offset = 0)
    {
        TdxBar* bar = NewBar(caption);
        for (const AnsiString& text : buttons)
            bar->GetItemLinks()->AddItem(NewButton(text));
        bar->SetDockingStyle(style);
        if (style == dsLeft || style == dsRight)
            bar->SetDockedTop(offset);
        else
            bar->SetDockedLeft(offset);
        bar->SetRow(row);
        bar->SetVisible(true);
        test_driver::PumpUntilIdle();
        return bar;
    }
    TdxBarControl* WindowOf(TdxBar* bar) { return bar->GetBarControl(); }
    // Whether upper lies above lower in the z-order of their siblings.
    static bool IsWindowAbove(HWND upper, HWND lower)
    {
        for (HWND wnd = GetWindow(upper, GW_HWNDNEXT); wnd != nullptr; wnd = GetWindow(wnd, GW_HWNDNEXT))
            if (wnd == lower)
                return true;
        return false;
    }
    TdxDockControl* Site(TdxBarDockingStyle style) { return Manager->FindDockSite(style); }
    // A screen point of a window, in window (not client) coordinates.
    TPoint WindowPoint(TWinControl* control, int x, int y)
    {
        RECT r;
        ::GetWindowRect(control->Handle(), &r);
        return {r.Left + x, r.Top + y};
    }

    // The pixels of a colour inside a client rectangle of a window, as the screen shows them; with
    // a tolerance, each channel may differ by that much (smoothed text).
    static int CountPixels(TWinControl* window, TRect r, TColor color, int tolerance = 0)
    {
        MapWindowPoints(window->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        const COLORREF wanted = ColorToRGB(color);
        auto near = [&](COLORREF c) {
            return std::abs(int(GetRValue(c)) - int(GetRValue(wanted))) <= tolerance &&
                   std::abs(int(GetGValue(c)) - int(GetGValue(wanted))) <= tolerance &&
                   std::abs(int(GetBValue(c)) - int(GetBValue(wanted))) <= tolerance;
        };
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                count += near(test_driver::ReadPixel({x, y})) ? 1 : 0;
        return count;
    }

private:
    int FItemCount = 0;
};
