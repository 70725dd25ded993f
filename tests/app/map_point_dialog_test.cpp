/*
 * Drives the map note dialog as a user would and checks both what it shows and what
 * EditMapPointNote hands back. Each test first queues a script with WhenModal and then makes the
 * modal call, which returns only once the script has closed the dialog with OK, Cancel or Escape.
 * What a script sees travels out through locals captured by reference, and the expectations on it
 * run after the call.
 */
#include "app/map_point_dialog.h"
#include "controls/editors/combo_box.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/edit_list_box.h"
#include "controls/editors/lookup_data.h"
#include "controls/editors/memo.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_buttons.h"
#include "tests/app/dialogs_test_support.h"

namespace
{
using MapPointDialog = AppDialogsTest;

template <typename T>
T* Part(TCustomForm* dialog, const char* name)
{
    // Gives nullptr both when the dialog has no component of that name and when it has one of
    // another type.
    return dynamic_cast<T*>(dialog->FindComponent(name));
}

TEST_F(MapPointDialog, OkWithoutChangesGivesTheDefaultNote)
{
    WhenModal([](TCustomForm* dialog) { form_test_driver::Click(Part<TButton>(dialog, "btnOK")); });
    MapPointNote note;
    ASSERT_TRUE(EditMapPointNote("", 16767935, note));
    EXPECT_EQ(note.Text, "");
    // The default sign is item 131 of the sign list, whose codes start at 33: 33 + 131 = 164.
    EXPECT_EQ(note.Sign, 164);
    // The low byte of a colour is red, so 255 is pure red, the colour the swatch test reads off
    // the screen.
    EXPECT_EQ(note.Color, 255);
    EXPECT_EQ(note.Size, 20);
}

TEST_F(MapPointDialog, ListsEverySignCodeFrom33To255InTheSymbolFont)
{
    std::vector<AnsiString> signs;
    AnsiString fontName, caption;
    Integer signIndex = -1;
    bool memoFocused = false;
    WhenModal([&](TCustomForm* dialog) {
        auto* list = Part<TcxComboBox>(dialog, "cbSign");
        TStrings* items = list->GetProperties()->GetItems();
        for (Integer i = 0; i < items->Count(); ++i)
            signs.push_back(items->Strings(i));
        signIndex = list->GetItemIndex();
        fontName = list->GetStyle()->GetFont()->GetName();
        caption = dialog->GetCaption();
        TWinControl* active = dialog->GetActiveControl();
        // The memo can pass the focus to an inner edit window, so a direct child of the memo
        // counts as the memo too.
        memoFocused = active != nullptr && (active == Part<TcxMemo>(dialog, "Memo") ||
                                            active->GetParent() == Part<TcxMemo>(dialog, "Memo"));
        list->SetDroppedDown(true);
        SaveScreen("map_point_signs_open");
        list->SetDroppedDown(false);
        form_test_driver::Click(Part<TButton>(dialog, "btnCancel"));
    });
    MapPointNote note;
    EXPECT_FALSE(EditMapPointNote("", 16767935, note));
    ASSERT_EQ(signs.size(), 223u);
    // Codes above 127 do not fit a signed char, but the cast keeps their byte: item 222 is 33 +
    // 222 = 255, the byte 0xFF.
    for (std::size_t i = 0; i < signs.size(); ++i)
        EXPECT_EQ(signs[i], AnsiString(1, char(33 + i))) << "item " << i;
    EXPECT_EQ(signIndex, 131);
    EXPECT_EQ(fontName, "Wingdings");
    EXPECT_EQ(caption, "Информация о точке"_cp);
    EXPECT_TRUE(memoFocused);
}

// The colour box is as narrow as its list and shows the colour itself.
TEST_F(MapPointDialog, TheColourBoxShowsTheColour)
{
    int width = 0;
    COLORREF shown = 0;
    WhenModal([&](TCustomForm* dialog) {
        auto* colour = Part<TcxColorComboBox>(dialog, "cbColor");
        width = colour->GetWidth();
        // The box must have finished painting before its pixel is read, or the colour could be
        // that of an earlier state of the screen.
        test_driver::PumpUntilIdle();
        shown = test_driver::ReadPixel(form_test_driver::ScreenPointOf(colour, {10, colour->GetHeight() / 2}));
        SaveScreen("map_point_colour");
        form_test_driver::Click(Part<TButton>(dialog, "btnCancel"));
    });
    MapPointNote note;
    EditMapPointNote("", 16767935, note);
    EXPECT_EQ(width, 49);
    EXPECT_EQ(shown, RGB(255, 0, 0));
}

// The colour box is a swatch wide, but its list drops wide enough to name every colour, with no
// scrolling sideways.
TEST_F(MapPointDialog, TheColourListIsWideEnoughForItsNames)
{
    Integer listWidth = 0, namesWidth = 0;
    // Starts true so that the final check fails unless the script has really looked at the open
    // list.
    bool sidewaysBar = true;
    WhenModal([&](TCustomForm* dialog) {
        auto* colour = Part<TcxColorComboBox>(dialog, "cbColor");
        colour->SetDroppedDown(true);
        test_driver::PumpUntilIdle();
        TcxCustomEditListBox* list = colour->GetLookupData()->GetListBox();
        listWidth = list->GetClientWidth();
        namesWidth = list->GetHorizontalExtent();
        sidewaysBar = list->GetHScrollBar() != nullptr && list->GetHScrollBar()->GetVisible();
        SaveScreen("map_point_colours_open");
        colour->SetDroppedDown(false);
        form_test_driver::Click(Part<TButton>(dialog, "btnCancel"));
    });
    MapPointNote note;
    EditMapPointNote("", 16767935, note);
    // Shows that the names really are wider than the 49-pixel box; without that the next
    // comparison would prove little.
    EXPECT_GT(namesWidth, 49);
    EXPECT_GE(listWidth, namesWidth);
    EXPECT_FALSE(sidewaysBar);
}

TEST_F(MapPointDialog, OkGivesWhatTheUserChoseAndCancelKeepsTheNote)
{
    WhenModal([](TCustomForm* dialog) {
        // No click comes first: the memo has the focus from the start, and the typed text replaces
        // the text the dialog was given instead of joining it.
        form_test_driver::TypeText("Вход со двора"_cp);
        Part<TcxComboBox>(dialog, "cbSign")->SetItemIndex(2);
        Part<TcxColorComboBox>(dialog, "cbColor")->SetColorValue(0x00FF0000);
        Part<TcxComboBox>(dialog, "cbSize")->SetItemIndex(6);
        form_test_driver::Click(Part<TButton>(dialog, "btnOK"));
    });
    MapPointNote note;
    ASSERT_TRUE(EditMapPointNote("Новая заметка"_cp, 16767935, note));
    EXPECT_EQ(note.Text, "Вход со двора"_cp);
    // Item 2 of the sign list: 33 + 2 = 35.
    EXPECT_EQ(note.Sign, 35);
    EXPECT_EQ(note.Color, 0x00FF0000);
    EXPECT_EQ(note.Size, 40);

    WhenModal([](TCustomForm* dialog) {
        Part<TcxComboBox>(dialog, "cbSize")->SetItemIndex(0);
        form_test_driver::PressKey(VK_ESCAPE);
    });
    // Copied before the call, so it keeps what the first dialog gave. The second one opens with an
    // empty text and has another size chosen, and neither may reach the note.
    const MapPointNote before = note;
    EXPECT_FALSE(EditMapPointNote("", 16767935, note));
    EXPECT_EQ(note.Size, before.Size);
    EXPECT_EQ(note.Text, before.Text);
}

TEST_F(MapPointDialog, OpensOnTheScreenWhateverPointOfTheMapWasClicked)
{
    const TRect workArea = Screen()->WorkAreaRect();
    // One point well inside the work area, one 5 pixels from its bottom right corner, and two
    // outside it, below to the left and above to the right.
    const TPoint points[] = {{workArea.Left + 40, workArea.Top + 30},
                             {workArea.Right - 5, workArea.Bottom - 5},
                             {workArea.Left - 300, workArea.Bottom + 200},
                             {workArea.Right + 50, workArea.Top - 400}};
    for (const TPoint& point : points) {
        TRect shown{};
        WhenModal([&shown](TCustomForm* dialog) {
            shown = dialog->GetBoundsRect();
            form_test_driver::PressKey(VK_ESCAPE);
        });
        MapPointNote note;
        EditMapPointNote("", 16767935, note, &point);
        EXPECT_GE(shown.Left, workArea.Left) << point.X << "," << point.Y;
        EXPECT_GE(shown.Top, workArea.Top) << point.X << "," << point.Y;
        EXPECT_LE(shown.Right, workArea.Right) << point.X << "," << point.Y;
        EXPECT_LE(shown.Bottom, workArea.Bottom) << point.X << "," << point.Y;
    }
    // A point well inside puts the dialog's corner on it.
    TRect shown{};
    WhenModal([&shown](TCustomForm* dialog) {
        shown = dialog->GetBoundsRect();
        form_test_driver::PressKey(VK_ESCAPE);
    });
    MapPointNote note;
    EditMapPointNote("", 16767935, note, &points[0]);
    EXPECT_EQ(shown.TopLeft(), points[0]);
}

} // namespace
