#pragma once

#include "tests/app/program_test_support.h"

#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/test_driver.h"
#include "utilctl/rx_draw_grid.h"

#include <filesystem>
#include <string>

// The main window's lists driven where a user sees them: cells clicked, keys pressed into a
// grid, ribbon items clicked.
class MainWindowListsTest : public ProgramTest
{
protected:
    static TRxDrawGrid* Grid(const char* name) { return Find<TRxDrawGrid>(name); }

    static TPoint CellPoint(TRxDrawGrid* grid, Integer col, Integer row)
    {
        const TRect cell = grid->CellRect(col, row);
        return form_test_driver::ScreenPointOf(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    }
    static void ClickCell(TRxDrawGrid* grid, Integer col, Integer row)
    {
        test_driver::Click(CellPoint(grid, col, row));
        test_driver::PumpUntilIdle();
    }
    static void DoubleClickCell(TRxDrawGrid* grid, Integer col, Integer row)
    {
        test_driver::DoubleClick(CellPoint(grid, col, row));
        test_driver::PumpUntilIdle();
    }
    // The grid takes the focus as a user gives it: a click on its current row, off the tick boxes.
    static void FocusGrid(TRxDrawGrid* grid)
    {
        if (!grid->Focused())
            ClickCell(grid, grid->GetCol() == 0 ? 1 : grid->GetCol(), grid->GetRow());
    }
    static void PressInto(TRxDrawGrid* grid, WORD key)
    {
        FocusGrid(grid);
        form_test_driver::PressKey(key);
        test_driver::PumpUntilIdle();
    }
    static void TypeInto(TRxDrawGrid* grid, const AnsiString& text)
    {
        FocusGrid(grid);
        form_test_driver::TypeText(text);
        test_driver::PumpUntilIdle();
    }
    static void ClickItem(const char* name)
    {
        EXPECT_TRUE(ribbon_test_driver::ClickItem(Window(), name)) << name;
        test_driver::PumpUntilIdle();
    }
    static void SetItemValue(const char* name, const Variant& value)
    {
        try {
            Find<TcxBarEditItem>(name)->SetEditValue(value);
        } catch (const Exception& e) {
            ADD_FAILURE() << name << ": " << e.Message().c_str();
        }
        test_driver::PumpUntilIdle();
    }
    static void Advance(DWORD milliseconds)
    {
        test_driver::AdvanceClock(milliseconds);
        test_driver::PumpUntilIdle();
    }

    // The rubric shown on a grid row.
    static AnsiString RubricAt(Integer row)
    {
        TRubricRecord record;
        RubricList()->GetRubric(row - 1, record);
        return AnsiString(record.Name());
    }
    static AnsiString CurrentRubric() { return RubricAt(Grid("dgRubrics")->GetRow()); }
    static Integer RowOfRubric(const AnsiString& name)
    {
        for (Integer row = 1; row <= RubricList()->GetCount(); ++row)
            if (RubricAt(row) == name)
                return row;
        return -1;
    }
    // Brings a rubric into view and makes it current.
    static void SelectRubric(const AnsiString& name)
    {
        TRxDrawGrid* grid = Grid("dgRubrics");
        const Integer row = RowOfRubric(name);
        ASSERT_GT(row, 0) << name.c_str();
        grid->SetRow(row);
        test_driver::PumpUntilIdle();
    }

    // A screenshot of the whole screen, to be looked at.
    static void Shot(const char* name)
    {
        test_driver::PumpUntilIdle();
        const std::filesystem::path folder = "/tmp/shots/w-lists";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(test_driver::Screenshot((folder / name).string()));
    }
};
