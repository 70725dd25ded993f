#pragma once

#include "tests/platform/forms/controls_test_support.h"

#include "platform/forms/grids.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"

#include <map>
#include <utility>

// A draw grid on a root panel with no border and no scroll bars, so that client and window
// coordinates agree: 5 columns of 40 pixels and 6 rows of 20, one pixel lines, one fixed row and
// column. It records the cells it is asked to draw and keeps a text per cell for the editor.
class GridTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        Root = CreateRoot();
        Grid = new TDrawGrid(Root);
        Grid->SetBorderStyle(bsNone);
        Grid->SetScrollBars(ssNone);
        Grid->SetBounds(0, 0, 206, 126);
        Grid->SetDefaultColWidth(40);
        Grid->SetDefaultRowHeight(20);
        Grid->SetColCount(5);
        Grid->SetRowCount(6);
        Grid->SetParent(Root);
        Grid->OnDrawCell = TDrawCellEvent([this](TObject*, Integer col, Integer row, TRect, TGridDrawState state) {
            Drawn.push_back({col, row});
            States[{col, row}] = state;
        });
        Grid->OnGetEditText = TGetEditEvent([this](TObject*, Integer col, Integer row, AnsiString& value) {
            value = Texts[{col, row}];
        });
        Grid->OnSetEditText = TSetEditEvent([this](TObject*, Integer col, Integer row, const AnsiString& value) {
            Texts[{col, row}] = value;
            ++SetTextCount;
        });
        test_driver::PumpUntilIdle();
        Drawn.clear();
    }

    void TearDown() override
    {
        delete Root;
        ControlsTest::TearDown();
    }

public:
    AnsiString& Text(Integer col, Integer row) { return Texts[{col, row}]; }
    TGridDrawState StateOf(Integer col, Integer row) { return States[{col, row}]; }
    // Runs what is queued and lets the double-click time pass, so that two presses in a row
    // are two clicks.
    void Settle()
    {
        test_driver::PumpUntilIdle();
        test_driver::AdvanceClock(1000);
        test_driver::PumpUntilIdle();
    }
    HWND Wnd() { return Grid->GetHandle(); }
    TPoint Screen(Integer x, Integer y) { return test_driver::ScreenPointOf(Wnd(), TPoint{x, y}); }
    // The middle of a cell, in screen coordinates.
    TPoint CellCenter(Integer col, Integer row)
    {
        const TRect r = Grid->CellRect(col, row);
        return Screen((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    COLORREF Pixel(Integer x, Integer y) { return test_driver::ReadWindowPixel(Wnd(), TPoint{x, y}); }
    void Focus()
    {
        Grid->SetFocus();
        test_driver::PumpUntilIdle();
    }
    void Key(WORD key, unsigned modifiers = test_driver::kNoModifier)
    {
        test_driver::PressKey(key, modifiers);
        Settle();
    }

    TPanel* Root = nullptr;
    TDrawGrid* Grid = nullptr;
    std::vector<TGridCoord> Drawn;
    std::map<std::pair<Integer, Integer>, TGridDrawState> States;
    std::map<std::pair<Integer, Integer>, AnsiString> Texts;
    int SetTextCount = 0;
};
