/*
 * These tests drive the lookup combo through its properties, its editor, its drop-down grid and
 * its select dialog, with simulated keys, mouse messages and clock. The combos look up a shared
 * list of towns, and the cursor of that data set links the parts: setting a key, typing, or moving
 * in the grid moves it, and the editor's text follows. Many checks therefore read the record
 * number. Steps within a test build on one another, so the order of keys and clicks matters.
 */
#include "platform/forms/db_errors.h"
#include "platform/user/edit_control.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/ribbon/lookup_combo_test_support.h"

#include <gtest/gtest.h>

namespace
{
TEST_F(LookupCombos, FieldsResolveFromTheLists)
{
    struct Case
    {
        const char* ListField;
        Integer Index;
        const char* Expected;
        std::size_t Count;
    };
    // The index picks a field from the list, counted from zero. Two names allow 0 and 1, so 5
    // falls back to Name. In the last case the blanks are trimmed and the empty piece after the
    // semicolon is not counted, which leaves one field.
    const Case cases[] = {
        {"", 0, "Id", 1},               // no list field: the key field
        {"Name;Region", 5, "Name", 2},  // an index past the list: the first
        {"Name;Region", 1, "Region", 2},
        {" Region ;", 0, "Region", 1},
    };
    for (const Case& c : cases) {
        auto* combo = NewLookup("lcFields", c.ListField);
        combo->SetListFieldIndex(c.Index);
        ASSERT_NE(combo->GetListFieldObject(), nullptr) << c.ListField;
        EXPECT_EQ(combo->GetListFieldObject()->GetFieldName(), c.Expected) << c.ListField;
        EXPECT_EQ(combo->GetListFields().size(), c.Count) << c.ListField;
        EXPECT_TRUE(combo->IsLookupActive());
        // Each round makes a combo of the same name, so the previous one is deleted first.
        delete combo;
    }
    auto* combo = NewLookup("lcRules");
    combo->SetListFieldIndex(1);
    // The index is 1 beforehand so that an ignored value can be told from one reset to zero.
    combo->SetListFieldIndex(-1);
    EXPECT_EQ(combo->GetListFieldIndex(), 1) << "a negative index is ignored";
    combo->SetRowCount(0);
    EXPECT_EQ(combo->GetRowCount(), 7) << "fewer than one row is ignored";
    EXPECT_THROW(combo->SetListField("Name;Town"), EDSError) << "an unknown list field propagates";
    // A valid list is restored after the exception, so the key check below starts from fields that
    // resolve.
    combo->SetListField("Name");
    combo->SetKeyValue(3);
    combo->SetKeyField("");
    EXPECT_TRUE(VarIsNull(combo->GetKeyValue())) << "without a key field there is no key";
}

TEST_F(LookupCombos, KeyValueShowsItsRecordAndTellsOnce)
{
    auto* combo = NewLookup("lcKey");
    int changes = 0;
    combo->OnKeyValueChange = TNotifyEvent([&](TObject*) { ++changes; });
    combo->SetKeyValue(3);
    EXPECT_EQ(combo->GetText(), "Котлас"_cp);
    EXPECT_EQ(Towns->FieldByName("Id")->GetAsInteger(), 3);
    EXPECT_EQ(changes, 1);
    combo->SetKeyValue(3);
    EXPECT_EQ(changes, 1) << "an equal key changes nothing";
    // A key that is not there: the first record and its text.
    combo->SetKeyValue(99);
    // A missing key still counts as a change, so the counter goes from 1 to 2 although no record
    // matches.
    EXPECT_EQ(Towns->GetRecNo(), 1);
    EXPECT_EQ(combo->GetText(), "Архангельск"_cp);
    EXPECT_EQ(changes, 2);
    // The text follows a data change that shows the key's record.
    combo->SetKeyValue(6);
    combo->SetText("?");
    // Next and Prior cancel out, and the controls hear of it only when they are enabled again. The
    // combo thus gets its data change with the cursor on key 6, and replaces the question mark
    // with that record's text.
    Towns->DisableControls();
    Towns->Next();
    Towns->Prior();
    Towns->EnableControls();
    EXPECT_EQ(combo->GetText(), "Петрозаводск"_cp);
    // A source that goes leaves the combo without one.
    Source.reset();
    EXPECT_EQ(combo->GetListSource(), nullptr);
    EXPECT_FALSE(combo->IsLookupActive());
}

TEST_F(LookupCombos, IncrementalSearchMatchesDropsAndClears)
{
    auto* combo = NewLookup("lcSearch");
    auto* control = Focus(combo);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->GetFocused());

    test_driver::TypeText("с"_cp);
    // The search ignores case and takes the first match. One typed letter stays unselected and the
    // completed rest, positions 1 to 12, is selected, so the next letter replaces it and extends
    // the search.
    EXPECT_EQ(control->EditText(), "Северодвинск"_cp);
    EXPECT_EQ(Selection(control), std::make_pair(DWORD(1), DWORD(12)));
    EXPECT_FALSE(combo->GetDroppedDown());
    test_driver::TypeText("ы"_cp);
    EXPECT_EQ(control->EditText(), "Сыктывкар"_cp);
    EXPECT_EQ(Towns->FieldByName("Id")->GetAsInteger(), 8);

    // No town begins "сыж": the character is dropped and the list opens.
    test_driver::TypeText("ж"_cp);
    EXPECT_EQ(combo->GetSearchText(), "сы"_cp);
    EXPECT_EQ(control->EditText(), "Сыктывкар"_cp);
    EXPECT_TRUE(combo->GetDroppedDown());

    // Backspace inside a search drops its last character and selects the rest again.
    test_driver::PressKey(VK_BACK);
    // The text stays on the nine-letter Сыктывкар, which still begins with the shorter search. The
    // search does not return to Северодвинск, the first match for that letter.
    EXPECT_EQ(combo->GetSearchText(), "с"_cp);
    EXPECT_EQ(Selection(control), std::make_pair(DWORD(1), DWORD(9)));
    // Backspace over the whole text clears it and the search.
    SendMessage(control->GetEditHandle(), EM_SETSEL, 0, -1);
    test_driver::PressKey(VK_BACK);
    EXPECT_EQ(control->EditText(), "");
    EXPECT_FALSE(combo->IsSearching());

    // A first character that matches nothing clears the search.
    test_driver::PressKey(VK_ESCAPE);
    test_driver::Click(PartCentre(control, kEditPartBox));
    test_driver::TypeText("щ"_cp);
    EXPECT_FALSE(combo->IsSearching());
    EXPECT_EQ(control->EditText(), "");
    EXPECT_TRUE(combo->GetDroppedDown());
    test_driver::PressKey(VK_ESCAPE);
}

TEST_F(LookupCombos, ImmediateDropDownOpensOnAMatch)
{
    auto* combo = NewLookup("lcImmediate");
    // Without this flag a matching letter leaves the list closed, as the search test above checks.
    // With it the first match, Вологда in record 2, opens the list.
    combo->FImmediateDropDown = true;
    auto* control = Focus(combo);
    ASSERT_NE(control, nullptr);
    test_driver::TypeText("в"_cp);
    EXPECT_EQ(control->EditText(), "Вологда"_cp);
    EXPECT_TRUE(combo->GetDroppedDown());
    // The grid moved with the search.
    EXPECT_EQ(combo->GetGrid()->GetDataLink()->GetDataSet()->GetRecNo(), 2);
    test_driver::PressKey(VK_ESCAPE);
}

TEST_F(LookupCombos, DropDownShowsTheKeyFieldWithoutListField)
{
    auto* combo = NewLookup("lcKeyOnly", "");
    auto* control = Focus(combo);
    ASSERT_NE(control, nullptr);
    control->SetDroppedDown(true);
    TdxBarPopupLookupControl* grid = combo->GetGrid();
    ASSERT_TRUE(combo->GetDroppedDown());
    ASSERT_NE(grid->GetDisplayField(), nullptr);
    // The grid falls back to the key field just as the combo's own list field does when no list is
    // given.
    EXPECT_EQ(grid->GetDisplayField()->GetFieldName(), "Id");
    EXPECT_TRUE(IsWindowVisible(grid->Handle()));
    control->SetDroppedDown(false);
    EXPECT_FALSE(IsWindowVisible(grid->Handle()));
}

TEST_F(LookupCombos, GridRowsKeysAndScrollBar)
{
    auto* combo = NewLookup("lcGrid", "Name;Region");
    auto* control = Focus(combo);
    ASSERT_NE(control, nullptr);
    control->SetDroppedDown(true);
    TdxBarPopupLookupControl* grid = combo->GetGrid();
    const int rowHeight = grid->RowHeight();
    EXPECT_EQ(grid->GetClientHeight(), 7 * rowHeight) << "RowCount rows of the font";
    // This counts the records the grid holds for its rows, 7, and not the 9 in the data set.
    EXPECT_EQ(grid->GetRecordCount(), 7);
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    GetScrollInfo(grid->Handle(), SB_VERT, &info);
    EXPECT_EQ(info.nMin, 1);
    // A scroll bar's thumb reaches at most nMax - nPage + 1. With 9 records and 7 rows that is 15
    // - 7 + 1 = 9, so the thumb position can equal the record number from the first to the last.
    EXPECT_EQ(info.nMax, 9 + 7 - 1);
    EXPECT_EQ(info.nPage, 7u);
    EXPECT_EQ(info.nPos, 1);

    struct Step
    {
        WORD Key;
        Integer RecNo;
    };
    // Each step starts where the one before it ended, from record 1. A page moves by 6, one less
    // than the rows shown: 1 to 7, and later 8 to 2. Left and Right act as Up and Down.
    const Step steps[] = {{VK_NEXT, 7}, {VK_DOWN, 8}, {VK_PRIOR, 2}, {VK_END, 9}, {VK_LEFT, 8}, {VK_HOME, 1}, {VK_RIGHT, 2}};
    for (const Step& step : steps) {
        test_driver::PressKey(step.Key);
        EXPECT_EQ(Towns->GetRecNo(), step.RecNo) << "key " << step.Key;
        EXPECT_EQ(control->EditText(), Towns->FieldByName("Name")->GetAsString()) << "key " << step.Key;
        // Moving by key leaves the whole text selected, unlike a search, which leaves its typed
        // part unselected.
        const auto [start, end] = Selection(control);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, DWORD(control->EditText().size()));
    }

    // A data set that cannot tell its position: five stops.
    Towns->SetSequenced(false);
    struct Stop
    {
        void (*Move)(TDataSet&);
        int Pos;
    };
    // The thumb has only three places here: 0 on the first record, 4 on the last and 2 for
    // anything between. The lambdas capture nothing, so they convert to plain function pointers.
    const Stop stops[] = {{[](TDataSet& s) { s.First(); }, 0}, {[](TDataSet& s) { s.Next(); }, 2}, {[](TDataSet& s) { s.Last(); }, 4}};
    for (const Stop& stop : stops) {
        stop.Move(*Towns);
        GetScrollInfo(grid->Handle(), SB_VERT, &info);
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, 4);
        EXPECT_EQ(info.nPos, stop.Pos);
    }
    control->SetDroppedDown(false);
}

TEST_F(LookupCombos, AutoScrollPeriodGrowsShorterWithDistance)
{
    struct Case
    {
        int Distance, Period;
    };
    // The period is 200 - 15 x distance, never below zero: distance 10 gives 50, 13 gives 5, and
    // 14 would give -10 and so becomes 0.
    const Case cases[] = {{0, 200}, {1, 185}, {10, 50}, {13, 5}, {14, 0}, {40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TdxBarPopupLookupControl::AutoScrollPeriod(c.Distance), c.Period) << c.Distance;

    auto* combo = NewLookup("lcTrack");
    auto* control = Focus(combo);
    ASSERT_NE(control, nullptr);
    control->SetDroppedDown(true);
    TdxBarPopupLookupControl* grid = combo->GetGrid();
    HWND wnd = grid->Handle();
    const int height = grid->GetClientHeight();
    // The press lands in the first row. It starts the tracking that the later mouse moves depend
    // on and leaves record 1 current.
    SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 2));
    ASSERT_TRUE(grid->IsTracking());
    EXPECT_EQ(Towns->GetRecNo(), 1);
    // One pixel below the rows: a step at once, then one every 185 ms.
    SendMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, height));
    // The rows end at height - 1, so a pointer at y = height is at distance 1.
    EXPECT_EQ(Towns->GetRecNo(), 2);
    test_driver::AdvanceClock(184);
    EXPECT_EQ(Towns->GetRecNo(), 2);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(Towns->GetRecNo(), 3);
    EXPECT_EQ(control->EditText(), "Котлас"_cp);
    // Fourteen pixels below: no delay of its own, the platform's shortest timer.
    SendMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, height + 13));
    // The offset of 13 makes the distance 14, whose period is 0. The move itself takes one step, 3
    // to 4, and the next one comes after 10 ms.
    EXPECT_EQ(Towns->GetRecNo(), 4);
    test_driver::AdvanceClock(10);
    EXPECT_EQ(Towns->GetRecNo(), 5);
    // Back inside: the timer stops and the row under the pointer is taken.
    SendMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 2));
    EXPECT_FALSE(grid->IsScrollTimerOn());
    const Integer shown = Towns->GetRecNo();
    // A timer still running at either period would have fired several times or at least twice in
    // this span.
    test_driver::AdvanceClock(500);
    EXPECT_EQ(Towns->GetRecNo(), shown);
    // A release on a shown row chooses it and closes the drop-down.
    SendMessage(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 2));
    EXPECT_FALSE(grid->IsTracking());
    // Comparing the key with a record number works because the towns' Ids match their positions,
    // as Котлас is both key 3 and record 3.
    EXPECT_EQ(combo->GetKeyValue(), Variant(shown));
    EXPECT_FALSE(combo->GetDroppedDown());
}

TEST_F(LookupCombos, ResizedDropDownKeepsRowsAndWidthForTheNext)
{
    auto* combo = NewLookup("lcResize", "Name;Region");
    auto* control = Focus(combo);
    ASSERT_NE(control, nullptr);
    control->SetDroppedDown(true);
    TdxBarPopupLookupControl* grid = combo->GetGrid();
    const int rowHeight = grid->RowHeight();
    const int strip = grid->StripHeight();
    EXPECT_GT(strip, 0) << "a resizable drop-down has the grip strip";
    RECT before{};
    GetWindowRect(grid->Handle(), &before);
    // A height between rows snaps down to whole rows; the top stays below the editor.
    SetWindowPos(grid->Handle(), nullptr, 0, 0, 260, strip + 4 * rowHeight + 2 + rowHeight / 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetWindowRect(grid->Handle(), &after);
    // With rows 16 high and a strip of 12, the request is 12 + 64 + 2 + 8 = 86 and the window ends
    // at 78: the half row is dropped.
    EXPECT_EQ(after.Bottom - after.Top, strip + 4 * rowHeight + 2);
    EXPECT_EQ(after.Top, before.Top);
    EXPECT_EQ(grid->GetRowCount(), 4);
    control->SetDroppedDown(false);
    // The combo's row count and width are read after closing, and the next opening must come up
    // with them.
    EXPECT_EQ(combo->GetRowCount(), 4);
    EXPECT_EQ(combo->FPopupWidth, 260);
    control->SetDroppedDown(true);
    GetWindowRect(grid->Handle(), &after);
    EXPECT_EQ(after.Right - after.Left, 260);
    EXPECT_EQ(after.Bottom - after.Top, strip + 4 * rowHeight + 2);
    control->SetDroppedDown(false);
}

TEST_F(LookupCombos, SelectValueDialogSearchesAndTakesTheRecord)
{
    auto* combo = NewLookup("lcDialog", "Name;Region");
    Toolbar({combo});
    combo->SetKeyValue(2);
    bool sawDialog = false;
    AnsiString typed;
    // Click does not return until the dialog closes, so what happens inside it has to be queued
    // beforehand and runs while the dialog is idle.
    test_driver::QueueIdleAction([&] {
        sawDialog = combo->GetDialogGrid() != nullptr;
        // The edit starts with the item's text and searches as the combo's editor does; the
        // keys that move a drop-down move the dialog's grid.
        HWND edit = test_driver::FindWindowByText("Вологда"_cp);
        // The letter's code page byte is above 127. Without the cast a signed char would be
        // extended to a negative value and arrive as another character.
        SendMessage(edit, WM_CHAR, static_cast<unsigned char>("м"_cp[0]), 0);
        // The text is read before the Down key, which moves on from Мурманск to the next record,
        // Онега with key 5.
        typed = test_driver::ReadText(edit);
        SendMessage(edit, WM_KEYDOWN, VK_DOWN, 0);
        test_driver::Click(test_driver::FindWindowByText("OK"));
    });
    bool leftOpen = false;
    // This runs only if the dialog is still there after the first action. It cancels the dialog,
    // so a failing OK is reported instead of blocking the test forever.
    test_driver::QueueIdleAction([&] {
        leftOpen = true;
        test_driver::Click(test_driver::FindWindowByText("Cancel"));
    });
    combo->Click();
    // When OK worked, the fallback is still queued and must not reach the next dialog.
    test_driver::ClearIdleActions();
    EXPECT_FALSE(leftOpen) << "OK closes the dialog";
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(typed, "Мурманск"_cp);
    EXPECT_EQ(combo->GetKeyValue(), Variant(5));
    EXPECT_EQ(combo->GetText(), "Онега"_cp);
    EXPECT_EQ(combo->GetDialogGrid(), nullptr);

    test_driver::QueueIdleAction([] { test_driver::Click(test_driver::FindWindowByText("Cancel")); });
    test_driver::QueueIdleAction([&] {
        leftOpen = true;
        test_driver::Click(test_driver::FindWindowByText("Cancel"));
    });
    combo->Click();
    test_driver::ClearIdleActions();
    EXPECT_FALSE(leftOpen) << "Cancel closes the dialog";
    EXPECT_EQ(combo->GetKeyValue(), Variant(5)) << "Cancel keeps the key";

}

TEST(LookupComboDialog, LayoutFollowsTheEditHeight)
{
    // Edit 21 high: f = 5, BH = 21 x 43 / 42 = 22 (rounded), BW = 22 x 13 / 4 = 72 (rounded).
    const auto l = TdxBarLookupCombo::CalcDialogLayout(21, 121, 100);
    // With f = 5 the edit ends at 5 + 121 = 126 and the grid starts at 26 + 5 = 31. The buttons
    // start at 126 + 5 = 131 and end at 131 + 72 = 203, and one more gap gives the client width of
    // 208.
    EXPECT_EQ(l.Edit, (TRect{5, 5, 126, 26}));
    EXPECT_EQ(l.Grid, (TRect{5, 31, 126, 131}));
    EXPECT_EQ(l.OkButton, (TRect{131, 5, 203, 27}));
    EXPECT_EQ(l.CancelButton, (TRect{131, 32, 203, 54}));
    EXPECT_EQ(l.ClientWidth, 208);
    EXPECT_EQ(l.ClientHeight, 136);
    // Here the arguments after the edit height are the client size, not the grid's. The buttons
    // keep their size and stay 5 from the right edge, 300 - 5 = 295, while edit and grid take the
    // remaining width and the grid ends at 200 - 5 = 195.
    const auto r = TdxBarLookupCombo::RelayoutDialog(21, 300, 200);
    EXPECT_EQ(r.Edit, (TRect{5, 5, 218, 26}));  // 300 - 72 - 15 wide
    EXPECT_EQ(r.Grid, (TRect{5, 31, 218, 195}));
    EXPECT_EQ(r.OkButton, (TRect{223, 5, 295, 27}));
    EXPECT_EQ(r.CancelButton, (TRect{223, 32, 295, 54}));
}
} // namespace
