#pragma once

#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "tests/controls/bars/bars_test_support.h"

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
    TdxDockControl* Site(TdxBarDockingStyle style) { return Manager->FindDockSite(style); }
    // A screen point of a window, in window (not client) coordinates.
    TPoint WindowPoint(TWinControl* control, int x, int y)
    {
        RECT r;
        ::GetWindowRect(control->Handle(), &r);
        return {r.Left + x, r.Top + y};
    }

private:
    int FItemCount = 0;
};
