/*
 * Drives a real colour combo box on a shown form, by key presses and mouse clicks, and checks its
 * value, text, recent and custom colours, list row heights and screen pixels. Most form tests
 * start from one shared set-up of a focused, red combo with a fixed X11 list, then change its
 * properties and act on it. Pixel tests compare what the screen shows after a partial repaint with
 * what a full repaint shows, so pending messages have to be pumped before a reading. Two tests go
 * another way: one paints in place onto a bitmap with no combo at all, and the last sends settings
 * through form description text and back.
 */
#include "controls/editors/specialised/color_combo_box.h"

#include "controls/editors/combo_box_popup_size.h"
#include "controls/editors/ext_edit_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"

#include "platform/forms/color_dialog.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_edit.h"
#include "platform/gdi/region.h"
#include "platform/gdi/drawing.h"
#include "platform/user/list_box_control.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace
{

// Adds the combo set-up and two short helpers to the shared form fixture. Tests that call Build()
// can rely on a shown form, a focused combo and an empty message queue.
class ColorComboFormTest : public SpecialisedFormTest
{
protected:
    // The point dialog's colour combo: a fixed X11 list, 49 pixels wide, red to begin with.
    TcxColorComboBox* Build()
    {
        // The form is both owner and parent: the parent gives the combo a window to live in, which
        // the focus, key and pixel checks need. The drop-down width of 49 matches the editor's own
        // width, with automatic widening off. Focus comes after ShowForm(), and the final pump
        // lets the first paint finish before a test draws on the screen or reads from it.
        auto* combo = new TcxColorComboBox(Form);
        combo->SetParent(Form);
        TcxColorComboBoxProperties* properties = combo->GetProperties();
        properties->SetColorComboStyle(cxccsComboList);
        properties->SetPrepareList(cxplX11);
        properties->SetDropDownAutoWidth(false);
        properties->SetDropDownWidth(49);
        combo->SetBounds(10, 10, 49, 21);
        combo->SetColorValue(clRed);
        ShowForm();
        combo->SetFocus();
        test_driver::PumpUntilIdle();
        return combo;
    }
    // Takes no control: the key goes wherever the focus is, which is why Build() focuses the combo
    // first.
    static void Press(WORD key) { form_test_driver::PressKey(key); }
    // Reads the stored edit value rather than the colour property. The two differ when the value
    // is empty, as the property then gives the default colour.
    static Integer Value(TcxCustomEdit* edit) { return edit->GetEditValue().AsInteger(); }
};

// Follows one combo through three drops, picking by keys, picking by mouse, then cancelling. Each
// part depends on the recent colours left by the one before, so the steps can't be reordered.
TEST_F(ColorComboFormTest, PickingByKeysPutsThePickFirstOnReopening)
{
    TcxColorComboBox* combo = Build();
    EXPECT_EQ(combo->GetColorValue(), clRed);
    EXPECT_EQ(combo->GetText(), "clRed") << "named by the platform's constants, the default convention";
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    EXPECT_EQ(properties->GetColorItems()->Count(), 138) << "Cyan and Magenta repeat Aqua and Fuchsia";

    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    // The list opens on the current value, red, so one step down reaches the colour that follows
    // red in the X11 table.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_FALSE(combo->GetDroppedDown());
    // A TColor holds blue, green, red from the high byte down: 0x8F8FBC is red 0xBC = 188, green
    // 0x8F = 143, blue 0x8F = 143. That gives the text 188.143.143 expected for its row below.
    const TColor rosyBrown = TColor(0x8F8FBC);
    EXPECT_EQ(combo->GetColorValue(), rosyBrown);
    ASSERT_EQ(properties->GetRecentColors()->Count(), 1);
    EXPECT_EQ(properties->GetRecentColors()->Item(0)->GetColor(), rosyBrown);

    // The button drops the list again: the recent colour leads it and is the one selected.
    test_driver::Click(form_test_driver::ScreenPointOf(combo, TPoint{combo->GetClientWidth() - 5, 10}));
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(combo->GetDroppedDown());
    TcxCustomEditListBox* list = combo->GetLookupData()->GetListBox();
    EXPECT_EQ(list->GetItemIndex(), 0);
    AnsiString first;
    list->GetItemText(0, first);
    EXPECT_EQ(first, "188.143.143") << "no platform constant: its RGB";
    // With one recent colour, row 0 is the last recent row and row 1 an ordinary one, so the
    // difference is just the separator's 3 pixels.
    EXPECT_EQ(list->GetItemHeight(0), list->GetItemHeight(1) + 3) << "the last recent row carries the separator";
    // A click on a row picks it and closes the list; the pick leads the recent colours.
    Press(VK_HOME);
    // Row 0 holds the single recent colour, so row 1 is the first colour of the table itself. The
    // click lands halfway down the row, clear of its edges.
    const TRect row = list->ItemRect(1);
    test_driver::Click(form_test_driver::ScreenPointOf(list, TPoint{10, (row.Top + row.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedDown());
    const TColor aliceBlue = TColor(0xFFF8F0);
    EXPECT_EQ(combo->GetColorValue(), aliceBlue);
    ASSERT_EQ(properties->GetRecentColors()->Count(), 2);
    EXPECT_EQ(properties->GetRecentColors()->Item(0)->GetColor(), aliceBlue);
    EXPECT_EQ(combo->GetItemIndex(), 0) << "the value now shows as the first recent row";

    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    // The list window keeps its rows between drops: the separator moved to the second row.
    const HWND listWindow = list->GetHandle();
    // Asks the list window directly instead of calling GetItemHeight(), so the check covers the
    // heights the window really lays its rows out with.
    const auto rowHeight = [listWindow](int row) { return SendMessage(listWindow, LB_GETITEMHEIGHT, WPARAM(row), 0); };
    EXPECT_EQ(rowHeight(0), rowHeight(2));
    // Two recent colours now fill rows 0 and 1. Row 2 is an ordinary row and serves as the measure
    // for both.
    EXPECT_EQ(rowHeight(1), rowHeight(2) + 3);
    // Moves the selection off the current value first, so that Escape has a different choice to
    // throw away.
    Press(VK_DOWN);
    Press(VK_ESCAPE);
    EXPECT_EQ(combo->GetColorValue(), aliceBlue) << "a cancelled list changes nothing";
    EXPECT_EQ(properties->GetRecentColors()->Count(), 2);
    EXPECT_EQ(properties->GetRecentColors()->Item(0)->GetColor(), aliceBlue);
}

// Counts the height messages that reach the list window during a drop. The cases run on the same
// combo and build on each other: the second recent colour added by one case is still there for the
// later ones, which is why the separator stays on row 1 from then on.
TEST_F(ColorComboFormTest, AReopenedListTellsItsWindowOnlyTheRowHeightsThatChanged)
{
    TcxColorComboBox* combo = Build();
    // The first pick leaves one recent colour, and the second drop, cancelled, gives the window
    // row heights that include its separator. The first case can then expect a further drop to
    // send nothing.
    Press(VK_F4);
    Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_EQ(combo->GetProperties()->GetRecentColors()->Count(), 1);
    Press(VK_F4);
    Press(VK_ESCAPE);
    TcxCustomEditListBox* list = combo->GetLookupData()->GetListBox();
    ASSERT_NE(list, nullptr);

    int heightMessages = 0;
    const TWndMethod original = list->WindowProc;
    // Both reading and setting a height count. The message is always passed on to the original
    // procedure, so the list works as usual while it is watched.
    list->WindowProc = TWndMethod([&heightMessages, original](TMessage& message) {
        if (message.Msg == LB_GETITEMHEIGHT || message.Msg == LB_SETITEMHEIGHT)
            ++heightMessages;
        original(message);
    });
    const auto rowHeight = [list](int row) {
        return Integer(SendMessage(list->GetHandle(), LB_GETITEMHEIGHT, WPARAM(row), 0));
    };
    // Row 1 lies below the only recent colour at this point, so its height is free of the
    // separator and can be the base for all cases.
    const Integer plain = list->GetItemHeight(1);

    struct Case
    {
        const char* What;
        std::function<void()> Before;
        int Messages; // height messages the drop sends; -1: any number
        int SeparatorRow;
    };
    const Case cases[] = {
        {"nothing changed since the last drop", [] {}, 0, 0},
        {"a second recent colour moves the separator down a row",
         [] {
             // Picks the last colour of the list, which becomes the second recent one. Row 0 then
             // loses the 3 pixels and row 1 gains them, in line with the two messages expected on
             // the next drop.
             Press(VK_F4);
             Press(VK_END);
             Press(VK_RETURN);
         },
         2, 1},
        {"a new window measured every row itself",
         [list] {
             // Asking for the handle makes sure the new window exists before the counter is
             // cleared, so messages sent while it is being created don't count against the drop.
             list->RecreateWindow();
             list->GetHandle();
         },
         0, 1},
        {"rows inserted by the window's own message are asked again",
         [list] {
             // The insertion and deletion cancel out, leaving the same number of rows. Comparing
             // row counts alone would not reveal that the window's rows had been touched.
             SendMessage(list->GetHandle(), LB_INSERTSTRING, 0, LPARAM(""));
             SendMessage(list->GetHandle(), LB_DELETESTRING, 0, 0);
         },
         -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Before();
        // Cleared after Before(), which may open the list itself, so that only the drop below is
        // counted.
        heightMessages = 0;
        Press(VK_F4);
        ASSERT_TRUE(combo->GetDroppedDown());
        if (c.Messages >= 0) {
            // Has to come before the row loop, since rowHeight() sends LB_GETITEMHEIGHT through
            // the same hook and raises the counter.
            EXPECT_EQ(heightMessages, c.Messages);
        }
        const int rows = list->GetItems()->Count();
        ASSERT_GT(rows, 3);
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(rowHeight(row), row == c.SeparatorRow ? plain + 3 : plain) << "row " << row;
        Press(VK_ESCAPE);
    }
    // The hook writes to heightMessages, a local variable, by reference. The list lives on with
    // the form, so it gets its own procedure back before that variable goes out of scope.
    list->WindowProc = original;
}

// The list keeps its rows' measurements between drops: every change of what they were measured
// from makes the next drop measure them again.
TEST_F(ColorComboFormTest, AReopenedListIsMeasuredAgainAfterItsRowsChange)
{
    TcxColorComboBox* combo = Build();
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    // One drop and cancel beforehand gives the list measurements to keep. Without them the first
    // case would see a first measurement, not a renewed one.
    Press(VK_F4);
    Press(VK_ESCAPE);
    TcxCustomEditListBox* list = combo->GetLookupData()->GetListBox();
    ASSERT_NE(list, nullptr);

    // The changes add up from case to case: the larger font, for instance, is tried with
    // hexadecimal texts, a custom colour, a recent colour and higher rows already in place.
    struct Case
    {
        const char* What;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"hexadecimal values", [properties] { properties->SetColorValueFormat(cxcvHexadecimal); }},
        {"the tables' own names", [properties] { properties->SetNamingConvention(cxncNone); }},
        {"a custom colour with a long name",
         [properties] { properties->GetCustomColors()->AddColor(TColor(0x123456), "A custom colour named at length"); }},
        {"a recent colour", [properties] { properties->AddMRUColor(clBlue); }},
        {"a renamed colour",
         [properties] { properties->GetColorItems()->Item(5)->SetDescription("Renamed to something much longer"); }},
        {"higher rows", [properties] { properties->SetItemHeight(25); }},
        {"a larger font", [combo] { combo->GetStyle()->GetFont()->SetSize(14); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Change();
        Press(VK_F4);
        ASSERT_TRUE(combo->GetDroppedDown());
        const int rows = list->GetItems()->Count();
        // The list has to show as many rows as the properties count, also after the cases that add
        // a custom or a recent colour.
        ASSERT_EQ(rows, properties->ListCount());
        // Each row measured afresh, beside what the drop gave the window.
        Integer widest = 0;
        for (int row = 0; row < rows; ++row) {
            widest = std::max(widest, list->GetItemWidth(row));
            EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETITEMHEIGHT, WPARAM(row), 0), list->GetItemHeight(row))
                << "row " << row;
        }
        // The scrollable width is the widest row text plus the text padding and the colour box. A
        // width kept from an earlier drop would fail here after a longer name or a larger font.
        EXPECT_EQ(list->GetHorizontalExtent(), widest + kComboItemTextPadding + properties->GetColorBoxWidth());
        Press(VK_ESCAPE);
    }
}

// Adds its two recent colours through the properties instead of by picking, so the editor's value
// stays red while the list has a recent part to show.
TEST_F(ColorComboFormTest, DroppedListAtWidth49)
{
    TcxColorComboBox* combo = Build();
    combo->GetProperties()->AddMRUColor(clBlue);
    combo->GetProperties()->AddMRUColor(TColor(0x00A5FF));
    Press(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    test_driver::PumpUntilIdle();
    // The swatch of the closed editor shows the value's colour.
    EXPECT_EQ(form_test_driver::ReadPixel(combo, TPoint{10, 10}), COLORREF(clRed));
    EXPECT_TRUE(test_driver::Screenshot("color_combo_x11_dropped.png"));
    // The recently used colours at the top, under them the separator.
    Press(VK_HOME);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("color_combo_x11_recent.png"));
    Press(VK_ESCAPE);
}

// What the screen shows of the editor, row by row.
std::vector<COLORREF> EditorPixels(TControl* combo)
{
    // Filled row by row, so the pixel at (x, y) has index y * width + x. In an editor 49 pixels
    // wide, (10, 10) is at 10 * 49 + 10 = 500. The repaint tests work out their indices the same
    // way.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < combo->GetHeight(); ++y)
        for (int x = 0; x < combo->GetWidth(); ++x)
            pixels.push_back(form_test_driver::ReadPixel(combo, {x, y}));
    return pixels;
}

// Opening and closing the list repaints only the parts of the editor whose look changes; what the
// screen shows then must be what a whole repaint of the editor shows. A mark drawn on the screen
// inside the colour box tells whether the box was repainted.
TEST_F(ColorComboFormTest, OpeningAndClosingTheListShowWhatAWholeRepaintShows)
{
    // The cases share one combo, so a colour picked or set in one is the starting value of the
    // next. The expected box colour is therefore read from the combo and not written in the table.
    struct Case
    {
        const char* Name;
        bool Descriptions;
        std::vector<WORD> CloseKeys;
        int BoxKeptOnClosing; // 1 kept, 0 repainted, -1 either (the list's choice written again)
        TColor SetAsItOpens = clNone; // a colour the list's opening handler gives the editor
    };
    const Case cases[] = {
        {"escape", true, {VK_ESCAPE}, 1},
        {"closed by F4", true, {VK_F4}, -1},
        {"next colour picked", true, {VK_DOWN, VK_RETURN}, 0},
        {"box only, escape", false, {VK_ESCAPE}, 1},
        {"colour set as the list opens", true, {VK_ESCAPE}, 1, clBlue},
    };
    TcxColorComboBox* combo = Build();
    const COLORREF mark = RGB(1, 2, 3);
    for (const Case& c : cases) {
        combo->GetProperties()->SetShowDescriptions(c.Descriptions);
        // Changing the descriptions can move the box and ask for a repaint. Letting that finish
        // first gives the final box position and keeps a late paint from wiping out the mark.
        test_driver::PumpUntilIdle();
        const TRect box = static_cast<TcxCustomColorComboBoxViewInfo*>(combo->GetEditViewInfo())->ColorBoxRect;
        const TPoint inBox{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
        const std::size_t markAt = std::size_t(inBox.Y) * combo->GetWidth() + inBox.X;
        auto check = [&](const char* when, int markKept) {
            // The screen is read before Invalidate(), as the full repaint that follows replaces
            // what is being tested.
            const std::vector<COLORREF> shown = EditorPixels(combo);
            if (markKept != -1) {
                EXPECT_EQ(shown[markAt] == mark, markKept == 1) << c.Name << ", " << when << ": the box repainted or not";
            }
            combo->Invalidate();
            test_driver::PumpUntilIdle();
            const std::vector<COLORREF> whole = EditorPixels(combo);
            int differing = 0;
            // The marked pixel is left out of the count: where the box was rightly not repainted
            // it still has the mark's colour and would differ from the full repaint.
            for (std::size_t i = 0; i < whole.size(); ++i)
                differing += i != markAt && shown[i] != whole[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << c.Name << ", " << when;
            // After the full repaint the mark must be gone and the box must show the current
            // value. This also confirms that the mark really was inside the box.
            EXPECT_EQ(whole[markAt], ColorToRGB(combo->GetColorValue())) << c.Name << ", " << when;
        };
        // Draws straight on the window without invalidating it, so the mark stays until the editor
        // paints over it.
        auto markBox = [&] {
            const HDC dc = GetDC(combo->GetHandle());
            SetPixel(dc, inBox.X, inBox.Y, mark);
            ReleaseDC(combo->GetHandle(), dc);
            ASSERT_EQ(form_test_driver::ReadPixel(combo, inBox), mark) << "the mark on the screen";
        };
        markBox();
        combo->GetProperties()->OnPopup = [&](TObject*) {
            if (c.SetAsItOpens != clNone)
                combo->SetColorValue(c.SetAsItOpens);
        };
        Press(VK_F4);
        ASSERT_TRUE(combo->GetDroppedDown()) << c.Name;
        test_driver::PumpUntilIdle();
        // Opening alone must leave the box as it was, so the mark survives. When the handler sets
        // a new colour the box has to be repainted and the mark goes.
        check("dropped", c.SetAsItOpens == clNone ? 1 : 0);
        // The full repaint inside check() removed the first mark, so closing needs a new one.
        markBox();
        for (WORD key : c.CloseKeys)
            Press(key);
        ASSERT_FALSE(combo->GetDroppedDown()) << c.Name;
        test_driver::PumpUntilIdle();
        check("closed", c.BoxKeptOnClosing);
    }
}

// A repaint leaves the colour box out when the area it repaints misses the box. For each area the
// editor shows there what a whole repaint shows, and leaves the rest of the screen as it was (a
// mark drawn over the editor beforehand).
TEST_F(ColorComboFormTest, RepaintingPartOfTheEditorShowsWhatAWholeRepaintShowsThere)
{
    TcxColorComboBox* combo = Build();
    const TRect box = static_cast<TcxCustomColorComboBoxViewInfo*>(combo->GetEditViewInfo())->ColorBoxRect;
    ASSERT_FALSE(IsRectEmpty(box));
    // Starts at 0, 0, so all.Right and all.Bottom also serve as the width and height in the index
    // sums and loops below.
    const TRect all{0, 0, combo->GetWidth(), combo->GetHeight()};
    combo->Invalidate();
    test_driver::PumpUntilIdle();
    const std::vector<COLORREF> whole = EditorPixels(combo);
    // Makes sure the reference picture shows a red box centre before the cases rely on it.
    ASSERT_EQ(whole[std::size_t((box.Top + box.Bottom) / 2) * all.Right + (box.Left + box.Right) / 2],
              ColorToRGB(clRed));
    const COLORREF mark = RGB(1, 2, 3);
    // The area to repaint is Area less Excluded. An empty Excluded takes nothing away, both in the
    // region and in the PtInRect() test further down.
    struct Case
    {
        const char* Name;
        TRect Area;
        TRect Excluded;
    };
    const Case cases[] = {
        {"beside the box", {box.Right, 0, all.Right, all.Bottom}, {}},
        {"through the box", {(box.Left + box.Right) / 2, 0, all.Right, all.Bottom}, {}},
        {"round the box", all, box},
        {"round the box's fill", all, {box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2}},
        {"the box alone", box, {}},
    };
    for (const Case& c : cases) {
        const HDC dc = GetDC(combo->GetHandle());
        const HBRUSH brush = CreateSolidBrush(mark);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(combo->GetHandle(), dc);
        // The corners outside the editor's shape keep what lies beneath it.
        const std::vector<COLORREF> marked = EditorPixels(combo);
        const HRGN area = CreateRectRgnIndirect(&c.Area);
        const HRGN excluded = CreateRectRgnIndirect(&c.Excluded);
        // Regions allow shapes a rectangle can't describe, such as the whole editor with a hole
        // where the box is.
        CombineRgn(area, area, excluded, RGN_DIFF);
        // FALSE asks for no background erase, so what appears in the area comes from the editor's
        // painting. The call doesn't take over the region, which is why both handles are deleted
        // here.
        InvalidateRgn(combo->GetHandle(), area, FALSE);
        DeleteObject(area);
        DeleteObject(excluded);
        test_driver::PumpUntilIdle();
        const std::vector<COLORREF> shown = EditorPixels(combo);
        int differing = 0;
        for (int y = 0; y < all.Bottom; ++y)
            for (int x = 0; x < all.Right; ++x) {
                const std::size_t at = std::size_t(y) * all.Right + x;
                // PtInRect() leaves out the right and bottom edges, just as a rectangular region
                // does, so this test and the invalidated region agree to the pixel.
                const bool repainted = PtInRect(c.Area, {x, y}) && !PtInRect(c.Excluded, {x, y});
                // Inside the area the full repaint is the model, outside it the marked screen is.
                // Painting too little and painting too much both show up as differences.
                differing += shown[at] != (repainted ? whole[at] : marked[at]) ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << c.Name;
    }
}

// Deleting empties the edit value, while the colour property falls back to a default. Code that
// must tell "no colour" from clWindow therefore has to look at the edit value.
TEST_F(ColorComboFormTest, DeleteClearsTheColour)
{
    TcxColorComboBox* combo = Build();
    Press(VK_DELETE);
    EXPECT_TRUE(IsVarNullOrEmpty(combo->GetEditValue()));
    EXPECT_EQ(combo->GetColorValue(), clWindow) << "no colour shows the default colour";
    EXPECT_EQ(combo->GetText(), combo->GetProperties()->GetDefaultDescription());
}

TEST_F(ColorComboFormTest, AFocusedComboWithoutDescriptionsShowsItsFocusRoundTheBox)
{
    TcxColorComboBox* combo = Build();
    // Gives the focus somewhere to go for the case in which the combo is not focused.
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(10, 40, 80, 21);
    struct Case
    {
        bool ShowDescriptions, Focused;
        Integer Width;
        bool Dotted;
    };
    // A box no wider than its swatch has no room for the name, whose focus would not be seen.
    const Case cases[] = {
        {false, true, 80, true}, {false, false, 80, false}, {true, true, 80, false}, {true, true, 49, true}};
    // Size, descriptions and focus are all set before the pump, so the view info and the pixels
    // read afterwards belong to the same state.
    for (const Case& c : cases) {
        combo->SetBounds(10, 10, c.Width, 21);
        combo->GetProperties()->SetShowDescriptions(c.ShowDescriptions);
        (c.Focused ? static_cast<TWinControl*>(combo) : other)->SetFocus();
        test_driver::PumpUntilIdle();
        const TRect content = static_cast<TcxCustomColorComboBoxViewInfo*>(combo->GetEditViewInfo())->ContentRect;
        // Looks for the button text colour along the top line of the content. A focus rectangle is
        // dotted, so the check asks for at least one such pixel and not for a full line.
        int dots = 0;
        for (int x = content.Left; x < content.Right; ++x)
            dots += form_test_driver::ReadPixel(combo, {x, content.Top}) == ColorToRGB(clBtnText) ? 1 : 0;
        EXPECT_EQ(dots > 0, c.Dotted) << c.ShowDescriptions << " " << c.Focused << " " << c.Width << ": " << dots;
    }
    combo->SetBounds(10, 10, 80, 21);
    combo->GetProperties()->SetShowDescriptions(false);
    combo->SetFocus();
    test_driver::PumpUntilIdle();
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(combo->GetWidth(), combo->GetHeight());
    combo->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(picture, "color_combo_focused");
}

// The same key as in DeleteClearsTheColour. The edit value is checked as well, because the colour
// property alone can't show whether the value was emptied.
TEST_F(ColorComboFormTest, ReadOnlyRefusesDelete)
{
    TcxColorComboBox* combo = Build();
    combo->GetProperties()->SetReadOnly(true);
    Press(VK_DELETE);
    EXPECT_EQ(combo->GetColorValue(), clRed);
    EXPECT_FALSE(IsVarNullOrEmpty(combo->GetEditValue()));
}

TEST_F(ColorComboFormTest, PaintedInPlaceTheBoxFollowsTheDefaultColourStyle)
{
    TcxColorComboBoxProperties properties(nullptr);
    properties.SetColorComboStyle(cxccsComboEdit);
    properties.SetDefaultColor(clYellow);
    TcxEditStyle style(nullptr, cxsiNormal);
    style.SetColor(clWhite);
    const TColor unlisted = TColor(0x123456);
    // Hatched means the colour's lines over the style's background, None that the box rectangle is
    // empty.
    enum class Box { Filled, Hatched, None };
    struct Case
    {
        TcxDefaultColorStyle DefaultStyle;
        TColor Value;
        bool Descriptions;
        Box Expected;
        TColor Colour; // the box's colour, when there is one
    };
    const Case cases[] = {
        {cxdcColor, clRed, true, Box::Filled, clRed},          // a listed colour is always a plain fill
        {cxdcText, clRed, true, Box::Filled, clRed},
        {cxdcColor, unlisted, true, Box::Filled, unlisted},    // an editable combo shows its own colour
        {cxdcClear, unlisted, true, Box::Filled, clWhite},     // the background only
        {cxdcHatched, unlisted, true, Box::Hatched, unlisted}, // hatched over the background
        {cxdcText, unlisted, true, Box::None, clWhite},        // no box: the name takes the room
        {cxdcColor, clRed, false, Box::Filled, clRed},         // no names: the box fills the editor
    };
    for (const Case& c : cases) {
        properties.SetDefaultColorStyle(c.DefaultStyle);
        properties.SetShowDescriptions(c.Descriptions);
        // Starts out fuchsia, which no case expects. A pixel inside the box that the painting
        // misses is counted as "other" and fails the case.
        CanvasBitmap target(120, 20, clFuchsia);
        TcxCustomColorComboBoxViewInfo viewInfo;
        PaintInplace(target.Canvas.get(), &properties, &style, {0, 0, 120, 20}, Variant(Integer(c.Value)), viewInfo);
        const std::string what = "style " + std::to_string(int(c.DefaultStyle)) + " value " +
                                 std::to_string(int(c.Value)) + (c.Descriptions ? " named" : " unnamed");
        const TRect box = viewInfo.ColorBoxRect;
        if (c.Expected == Box::None) {
            EXPECT_TRUE(IsRectEmpty(box)) << what;
            continue;
        }
        ASSERT_FALSE(IsRectEmpty(box)) << what;
        // With names the box has a fixed width of 30, without them it takes the whole content.
        EXPECT_EQ(box.Width(), c.Descriptions ? 30 : viewInfo.ContentRect.Width()) << what;
        int colour = 0, background = 0, other = 0;
        // Stays 2 pixels inside the box so that the frame isn't counted as part of the fill.
        for (int y = box.Top + 2; y < box.Bottom - 2; ++y)
            for (int x = box.Left + 2; x < box.Right - 2; ++x) {
                const TColor pixel = target.At(x, y);
                // Tested before white on purpose: for cxdcClear the expected colour is white
                // itself, and its pixels then count as colour, not as background.
                if (pixel == c.Colour)
                    ++colour;
                else if (pixel == clWhite)
                    ++background;
                else
                    ++other;
            }
        EXPECT_EQ(other, 0) << what;
        if (c.Expected == Box::Filled) {
            EXPECT_GT(colour, 0) << what;
            if (c.Colour != clWhite) {
                EXPECT_EQ(background, 0) << what;
            }
        } else {
            EXPECT_GT(colour, 0) << what << ": the hatch";
            EXPECT_GT(background, colour) << what << ": the background between the hatch lines";
        }
        EXPECT_EQ(target.At(box.Left + 1, box.Top + 1), ColorToRGB(clBtnShadow)) << what << ": the frame";
    }
}

TEST_F(ColorComboFormTest, TheEllipsisButtonAddsTheDialogsColour)
{
    TcxColorComboBox* combo = Build();
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    properties->SetAllowSelectColor(true);
    const TColor custom = TColor(0x123456);
    // The dialog shown: it and its controls belong to the editor while it is open, the form not.
    bool dialogIsPartOfTheEditor = false;
    // These flags start at the opposite of what is expected, so the test also fails if the queued
    // action never runs.
    bool buttonIsPartOfTheEditor = false;
    bool formIsPartOfTheEditor = true;
    bool editorFocusedMeanwhile = false;
    // Queued beforehand because the click returns only after the dialog has closed. The action
    // runs while the dialog is open, looks at it and then ends it.
    test_driver::QueueIdleAction([&] {
        TColorDialog* dialog = combo->GetColorDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetForm(), nullptr);
        EXPECT_EQ(dialog->GetColor(), clRed) << "the dialog starts at the editor's colour";
        dialogIsPartOfTheEditor = combo->IsChildWindow(dialog->GetHandle());
        auto* ok = dynamic_cast<TWinControl*>(dialog->GetForm()->FindComponent("OKButton"));
        buttonIsPartOfTheEditor = ok != nullptr && combo->IsChildWindow(ok->GetHandle());
        formIsPartOfTheEditor = combo->IsChildWindow(Form->GetHandle());
        editorFocusedMeanwhile = combo->IsFocused();
        // Another colour is chosen before cancelling, so the editor staying red shows that the
        // dialog's choice was dropped.
        dialog->SetColor(TColor(0x345678));
        dialog->GetForm()->SetModalResult(mrCancel);
    });
    combo->DoButtonClick(1);
    test_driver::ClearIdleActions();
    EXPECT_TRUE(dialogIsPartOfTheEditor);
    EXPECT_TRUE(buttonIsPartOfTheEditor);
    EXPECT_FALSE(formIsPartOfTheEditor);
    EXPECT_TRUE(editorFocusedMeanwhile) << "the open dialog keeps the editor focused";
    EXPECT_EQ(combo->GetColorValue(), clRed) << "a cancelled dialog changes nothing";

    // From here on a prepared answer stands in for working the dialog by hand.
    SetNextDialogAnswer(AnswerColorDialog(custom));
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), custom);
    ASSERT_EQ(properties->GetCustomColors()->Count(), 1);
    EXPECT_EQ(properties->GetColorItems()->Item(0)->GetColor(), custom) << "custom colours lead the list";
    EXPECT_EQ(properties->GetRecentColors()->Item(0)->GetColor(), custom);

    SetNextDialogAnswer(AnswerCancel());
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), custom) << "a cancelled dialog changes nothing";
    EXPECT_EQ(properties->GetCustomColors()->Count(), 1);
}

// Runs the same button twice, first with no handler and then with one that supplies a colour.
TEST_F(ColorComboFormTest, CustomDialogTypeNeedsAColourFromTheHandler)
{
    TcxColorComboBox* combo = Build();
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    properties->SetColorDialogType(cxcdtCustom);
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), clRed) << "no colour supplied: nothing changes";
    EXPECT_EQ(properties->GetCustomColors()->Count(), 0);

    // The handler hands its colour back through the reference parameters. The description "Own"
    // doesn't become the editor's text, since the default naming convention goes by platform
    // constants.
    properties->OnSelectCustomColor = [](TObject*, TColor& color, AnsiString& description, bool&) {
        color = TColor(0x654321);
        description = "Own";
    };
    combo->DoButtonClick(1);
    EXPECT_EQ(combo->GetColorValue(), TColor(0x654321));
    // 0x654321 holds red 0x21 = 33, green 0x43 = 67 and blue 0x65 = 101.
    EXPECT_EQ(combo->GetText(), "33.67.101") << "no platform constant: its RGB";
}

TEST_F(ColorComboFormTest, ReloadingTheListKeepsAListedColourAndNeverPosts)
{
    TcxColorComboBox* combo = Build();
    int posts = 0;
    combo->SetOnPostEditValue([&posts](TObject*) { ++posts; });
    // With immediate posting on, a change treated as the user's own would reach the handler and
    // raise the count.
    combo->GetProperties()->SetImmediatePost(true);

    combo->GetProperties()->SetPrepareList(cxplHTML4);
    EXPECT_EQ(combo->GetColorValue(), clRed) << "red is an HTML colour too";
    EXPECT_EQ(Value(combo), Integer(clRed));

    // Goes back to the larger table to choose a colour that HTML4 lacks. The second reload then
    // empties the value, still without a post.
    combo->GetProperties()->SetPrepareList(cxplX11);
    combo->SetColorValue(TColor(0x8F8FBC));
    combo->GetProperties()->SetPrepareList(cxplHTML4);
    EXPECT_TRUE(IsVarNullOrEmpty(combo->GetEditValue())) << "RosyBrown left the list";
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(posts, 0);
}

// A stored colour box as wide as the integers allow: the combo is measured and painted without
// overflowing, its box no wider than a screen could show.
TEST_F(ColorComboFormTest, AColourBoxAsWideAsTheIntegersIsMeasuredAndPainted)
{
    TcxColorComboBox* combo = Build();
    TcxColorComboBoxProperties* properties = combo->GetProperties();
    properties->SetShowDescriptions(true);
    properties->SetColorBoxWidth(std::numeric_limits<Integer>::max());
    CanvasBitmap canvas(8, 8);
    TSize size{};
    properties->GetEditSize(canvas.Canvas.get(), combo->GetEditValue(), {}, size, false);
    // No 32-bit width exceeds 2147483647, so this can hold only if the properties report a smaller
    // box than the one stored above.
    EXPECT_GT(size.cx, properties->GetColorBoxWidth());
    // The 100 pixels leave room for what the combo adds around its box.
    EXPECT_LE(size.cx, kMaxColorBoxWidth + 100);
    combo->Invalidate();
    test_driver::PumpUntilIdle();
}

TEST_F(ColorComboFormTest, TheKindIsRegistered)
{
    // The space at the end is part of the registered description, so it has to be in the search
    // text too.
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("ColorComboBox "), ClassOf<TcxColorComboBoxProperties>());
}

}  // namespace

namespace
{

// A form class of its own for the description text to name as its root.
class TColorComboRoot : public TForm
{
    DECLARE_CLASS(TColorComboRoot, TForm)

public:
    using TForm::TForm;
};

}  // namespace

// The root adds no properties. The unnamed namespace is closed around these lines because a
// template can't be specialised from inside an unrelated namespace.
template <> void ClassDescription<TColorComboRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TColorComboRoot)

namespace
{

TEST_F(ColorComboFormTest, SettingsRoundTripThroughFormDescriptionsWithOnlyWhatDiffers)
{
    // The text names the combo's class, and the reader needs it registered to create the object
    // from that name.
    RegisterClasses({ClassOf<TcxColorComboBox>()});
    TColorComboRoot root(nullptr);
    // Point sets values that differ from the defaults along with two older entries, PrepareInfo
    // and Items, while Plain sets nothing. The number 1193046 is 0x123456 in decimal.
    ReadComponentText(&root, "object Root: TColorComboRoot\n"
                             "  object Point: TcxColorComboBox\n"
                             "    Properties.ColorComboStyle = cxccsComboList\n"
                             "    Properties.PrepareList = cxplX11\n"
                             "    Properties.DropDownAutoWidth = False\n"
                             "    Properties.DropDownWidth = 49\n"
                             "    Properties.PrepareInfo = 'dropped'\n"
                             "    Properties.Items = <\n"
                             "      item\n"
                             "        Color = 1193046\n"
                             "        Description = 'Own'\n"
                             "      end>\n"
                             "    ColorValue = clRed\n"
                             "    Width = 49\n"
                             "  end\n"
                             "  object Plain: TcxColorComboBox\n"
                             "  end\n"
                             "end\n");
    auto* point = dynamic_cast<TcxColorComboBox*>(root.FindComponent("Point"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetColorValue(), clRed);
    EXPECT_EQ(point->GetProperties()->GetPrepareList(), cxplX11);
    ASSERT_EQ(point->GetProperties()->GetCustomColors()->Count(), 1) << "the old Items are the custom colours";
    EXPECT_EQ(point->GetProperties()->GetColorItems()->Item(0)->GetColor(), TColor(0x123456));

    const AnsiString text = WriteComponentText(&root);
    EXPECT_NE(text.find("ColorValue = clRed"), AnsiString::npos) << text;
    EXPECT_NE(text.find("PrepareList = cxplX11"), AnsiString::npos) << text;
    EXPECT_NE(text.find("DropDownWidth = 49"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("PrepareInfo"), AnsiString::npos) << "read and dropped";
    EXPECT_EQ(text.find("Properties.Items"), AnsiString::npos) << "written as CustomColors";
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos);
    // The search starts at Plain, as Point comes earlier in the text and does have a ColorValue.
    EXPECT_EQ(text.find("ColorValue", plainAt), AnsiString::npos) << "the default colour is not written";

    // Reading the written text into a second root shows that the custom colour survives under its
    // new name as well as under the old Items.
    TColorComboRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxColorComboBox*>(again.FindComponent("Point"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetColorValue(), clRed);
    EXPECT_EQ(reread->GetProperties()->GetCustomColors()->Count(), 1);
    EXPECT_EQ(reread->GetProperties()->GetColorComboStyle(), cxccsComboList);
}

}  // namespace
