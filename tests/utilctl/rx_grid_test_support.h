/*
 * Puts a real grid on a shown form, so that tests drive it with posted mouse and key input and
 * read back pixels, rectangles and texts. Texts is the one store of cell contents: the two grid
 * events read and write it, and Text() lets a test fill or check a cell directly. The input
 * helpers pump the messages before they return, so a test can check the result on its next line.
 * SetUp must have run first, because Form and Grid are null until then.
 */
#pragma once

#include "utilctl/rx_draw_grid.h"
#include "utilctl/rx_inplace_edit.h"
#include "utilctl/utilctl_startup.h"

#include "platform/user/sounds.h"
#include "tests/platform/forms/forms_app_test_support.h"

#include <map>
#include <utility>
#include <vector>

// A utility grid on a shown form: no border and no scroll bars, 5 columns of 40 pixels and 6 rows
// of the grid's default 18, one fixed row and column. It keeps a text per cell for the editor
// and counts what the grid reports.
class RxGridTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        // TearDown undoes this call and the next one in reverse order, once the form is gone.
        InitializeUtilityRoutines();
        RegisterRxGridClasses();
        Form = new TForm(nullptr);
        Form->SetBounds(50, 50, 320, 240);
        Grid = new TRxDrawGrid(Form);
        Grid->SetName("dgTest");
        Grid->SetBorderStyle(bsNone);
        Grid->SetScrollBars(ssNone);
        Grid->SetBounds(0, 0, 206, 120);
        Grid->SetDefaultColWidth(40);
        Grid->SetColCount(5);
        Grid->SetRowCount(6);
        Grid->SetParent(Form);
        Grid->OnGetEditText = TGetEditEvent([this](TObject*, Integer col, Integer row, AnsiString& value) {
            // Indexing the map adds an empty text for a cell no test has filled, so asking for one
            // cannot fail.
            value = Texts[{col, row}];
        });
        Grid->OnSetEditText =
            TSetEditEvent([this](TObject*, Integer col, Integer row, const AnsiString& value) {
                Texts[{col, row}] = value;
                ++SetTextCount;
            });
        Form->Show();
        test_driver::PumpUntilIdle();
        // Comes last, so that sounds logged while the form was built and shown do not count in a
        // test.
        ResetSoundLog();
    }

    void TearDown() override
    {
        // The grid goes with the form that owns it. Its handlers capture this fixture, so the form
        // has to go while the fixture still lives.
        delete Form;
        test_driver::PumpUntilIdle();
        UnregisterRxGridClasses();
        FinalizeUtilityRoutines();
        FormsAppTest::TearDown();
    }

public:
    AnsiString& Text(Integer col, Integer row) { return Texts[{col, row}]; }
    HWND Wnd() { return Grid->GetHandle(); }
    TPoint Screen(Integer x, Integer y) { return test_driver::ScreenPointOf(Wnd(), TPoint{x, y}); }
    TPoint CellCenter(Integer col, Integer row)
    {
        const TRect r = Grid->CellRect(col, row);
        return Screen((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Lets the double-click time pass, so that two presses in a row are two clicks.
    void Settle()
    {
        test_driver::PumpUntilIdle();
        test_driver::AdvanceClock(1000);
        test_driver::PumpUntilIdle();
    }
    void Press(const TPoint& screen, MouseButton button = MouseButton::Left)
    {
        // The pointer is moved first, so the press comes from where it already stands. There is no
        // Settle here: the button stays down and the virtual clock is not advanced, which lets a
        // test look at the held state.
        PostNativeMouse(NativeMouseAction::Move, screen);
        PostNativeMouse(NativeMouseAction::Press, screen, button);
        test_driver::PumpUntilIdle();
    }
    void MoveTo(const TPoint& screen)
    {
        PostNativeMouse(NativeMouseAction::Move, screen);
        test_driver::PumpUntilIdle();
    }
    void Release(const TPoint& screen, MouseButton button = MouseButton::Left)
    {
        PostNativeMouse(NativeMouseAction::Move, screen);
        PostNativeMouse(NativeMouseAction::Release, screen, button);
        Settle();
    }
    void Key(WORD key, unsigned modifiers = test_driver::kNoModifier)
    {
        test_driver::PressKey(key, modifiers);
        Settle();
    }
    void Focus()
    {
        Grid->SetFocus();
        test_driver::PumpUntilIdle();
    }
    COLORREF Pixel(Integer x, Integer y) { return test_driver::ReadWindowPixel(Wnd(), TPoint{x, y}); }
    void EnableEditing(TGridOptions extra = {})
    {
        Text(1, 1) = "abc";
        Text(1, 2) = "second";
        // Adds to the options the grid already has. The two texts are stored first, so an editor
        // opened on either cell finds them.
        Grid->SetOptions(Grid->GetOptions() + TGridOptions{goEditing} + extra);
        Focus();
    }
    // Null when the grid has no editor yet or one of another class. EditorShowing checks for that
    // first; EditorText relies on an editor being there.
    TRxInplaceEdit* Editor() { return dynamic_cast<TRxInplaceEdit*>(Grid->GetInplaceEditor()); }
    bool EditorShowing()
    {
        return Editor() != nullptr && Editor()->IsShown() && IsWindowVisible(Editor()->GetHandle());
    }
    AnsiString EditorText() { return test_driver::ReadText(Editor()->GetHandle()); }

    TForm* Form = nullptr;
    TRxDrawGrid* Grid = nullptr;
    std::map<std::pair<Integer, Integer>, AnsiString> Texts;
    // Counts writes by the grid only; a test that writes through Text() leaves it alone.
    int SetTextCount = 0;
};
