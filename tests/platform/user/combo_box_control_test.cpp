/*
 * Drives combo boxes the way a program and a user would, with messages on one side and simulated
 * mouse and keys on the other, and checks selection, field text, dropped state and the order of
 * notifications to the parent. A combo is a field plus a list window, and outside the simple and
 * plain drop-down kinds the field is the combo itself rather than an edit control. The helpers
 * find the parts through CB_GETCOMBOBOXINFO. The parent's log accumulates, so tests clear it
 * between steps to see only what the last action caused.
 */
#include "platform/user/combo_box_control.h"

#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"
#include "standard_controls_test_support.h"

#include <string>

namespace {

class ComboBoxTest : public StandardControlTest
{
protected:
    // The height covers the field and the dropped list together, so for drop-down kinds it sets
    // how far the list may reach.
    HWND MakeCombo(DWORD style, std::initializer_list<const char*> items = {}, int height = 200, int x = 10)
    {
        HWND combo = Make(kComboBoxClassName, style, Bounds(x, 10, 150, height));
        for (const char* item : items)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        // Drops what was logged during creation and filling, so a test starts with an empty
        // record.
        ClearLog();
        return combo;
    }

    static COMBOBOXINFO Info(HWND combo)
    {
        COMBOBOXINFO info;
        EXPECT_TRUE(SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
        return info;
    }

    // Asks for the length first, then reserves one more byte for the terminator that CB_GETLBTEXT
    // writes and trims it off again. A bad index gives a negative length and the marker text.
    static std::string ItemText(HWND combo, int index)
    {
        const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
        if (length < 0)
            return "<err>";
        std::string text(size_t(length) + 1, '\0');
        SendMessage(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(size_t(length));
        return text;
    }

    // The screen point in the middle of a row of the dropped list.
    static TPoint ListRow(HWND combo, int row)
    {
        const HWND list = Info(combo).hwndList;
        const int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        // Half a row is added to land in the middle: for row 2 that is two and a half row heights
        // down. It holds only while the list is not scrolled.
        return test_driver::ScreenPointOf(list, TPoint{10, row * height + height / 2});
    }

    static TPoint ButtonPoint(HWND combo)
    {
        const COMBOBOXINFO info = Info(combo);
        // The button rectangle is relative to the combo, so its centre still has to be turned into
        // a screen point.
        return test_driver::ScreenPointOf(combo, TPoint{(info.rcButton.Left + info.rcButton.Right) / 2,
                                                        (info.rcButton.Top + info.rcButton.Bottom) / 2});
    }
};

TEST_F(ComboBoxTest, ItemMessagesPassToTheListAndTheFieldFollowsTheSelection)
{
    // Sorting ignores case, giving apple, Fig, pear; by plain byte order Fig would come first.
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_SORT, {"pear", "apple", "Fig"});
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ItemText(combo, 0), "apple");
    EXPECT_EQ(ItemText(combo, 1), "Fig");
    EXPECT_EQ(ItemText(combo, 5), "<err>");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(GetWindowTextString(combo), "pear");
    EXPECT_EQ(GetWindowTextString(Info(combo).hwndItem), "pear") << "the edit part shows it";
    // An index of -1 starts the search before the first item, so the whole list is covered.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("F")), 1);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("fig")), 1);
    // Unlike the two searches above, this one also selects what it finds, and the field follows.
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("ap")), 0);
    EXPECT_EQ(GetWindowTextString(combo), "apple");
    SendMessage(combo, CB_SETITEMDATA, 1, 77);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 77);
    // Clearing the selection returns CB_ERR although it works.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(GetWindowTextString(combo), "") << "no selection, empty field";
    // The result is the number of items left.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 2);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Notifications().empty()) << "the program's own changes notify nobody";
}

TEST_F(ComboBoxTest, DropDownKindsAreAsHighAsTheFieldAndKeepTheRestForTheList)
{
    struct Case
    {
        DWORD Style;
        bool HasEdit;
        bool ListIsChild;
    };
    const Case cases[] = {
        {CBS_SIMPLE, true, true},
        {CBS_DROPDOWN, true, false},
        {CBS_DROPDOWNLIST, false, false},
    };
    for (const Case& c : cases) {
        HWND combo = MakeCombo(c.Style, {"a"}, 200);
        RECT window;
        GetWindowRect(combo, &window);
        const COMBOBOXINFO info = Info(combo);
        // The field is one text line and 8 pixels more, whatever height was asked for.
        const int field = kLine + 8;
        // Only the simple kind takes the full 200, because its list is always part of the window.
        EXPECT_EQ(window.Height(), c.Style == CBS_SIMPLE ? 200 : field) << c.Style;
        // Without an edit part, hwndItem is the combo box itself.
        EXPECT_EQ(info.hwndItem != combo, c.HasEdit) << c.Style;
        // The list of a drop-down must reach beyond the combo's own window, so it is not a child;
        // the simple kind keeps its list inside.
        EXPECT_EQ(GetParent(info.hwndList) == combo && (GetWindowLong(info.hwndList, GWL_STYLE) & WS_CHILD) != 0,
                  c.ListIsChild)
            << c.Style;
        RECT dropped;
        SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        // The dropped rectangle reports the full height asked for, even while the window is only
        // as high as its field.
        EXPECT_EQ(dropped.Height(), 200) << c.Style;
        // Index -1 asks about the field instead of a list item.
        EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0), kLine);
        if (c.HasEdit) {
            EXPECT_EQ(GetDlgCtrlID(info.hwndItem), kComboEditId);
        }
        // Moving the combo box later asks for a new list height, never a taller field.
        MoveWindow(combo, 10, 10, 150, 100, TRUE);
        GetWindowRect(combo, &window);
        EXPECT_EQ(window.Height(), c.Style == CBS_SIMPLE ? 100 : field) << c.Style;
        DestroyWindow(combo);
        // A list that is not a child is not destroyed along with its parent, so the combo has to
        // do it. The handle was saved in info beforehand.
        EXPECT_FALSE(IsWindow(info.hwndList)) << "the list goes with its combo box";
    }
}

TEST_F(ComboBoxTest, ChoosingAnItemWithTheMouseClosesTheListAndNotifies)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"Alpha", "Beta", "Gamma"});
    const HWND list = Info(combo).hwndList;
    test_driver::Click(ButtonPoint(combo));
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), combo);
    RECT comboRect, listRect;
    GetWindowRect(combo, &comboRect);
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.Top, comboRect.Bottom) << "the list opens under the field";
    // The combo was made 200 high, but three rows need less and the list shrinks to them, with 2
    // pixels over.
    EXPECT_EQ(listRect.Height(), 3 * kLine + 2) << "no taller than its items";
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
    ClearLog();

    test_driver::MoveMouse(ListRow(combo, 0));
    // Rows count from 0, so this is Gamma.
    test_driver::Click(ListRow(combo, 2));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetWindowTextString(combo), "Gamma");
    // The list is already closed when the program hears of the new selection.
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // A capture left behind would keep sending mouse input to the wrong window.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), combo) << "the list never takes the focus";
}

TEST_F(ComboBoxTest, AClickOutsideCancelsAndKeepsTheSelection)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"Alpha", "Beta", "Gamma"});
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    test_driver::Click(ButtonPoint(combo));
    test_driver::MoveMouse(ListRow(combo, 2));  // hovering highlights without choosing
    ClearLog();
    // A point outside both the field and the list.
    test_driver::Click(TPoint{500, 350});
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    // No CBN_SELCHANGE: the hover only moved the highlight, and item 1 stays selected.
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, KeysOfADropDownList)
{
    // One key press and the state expected after it.
    struct Step
    {
        WORD Key;
        unsigned Modifiers;
        int Selected;
        bool Dropped;
        std::vector<WORD> Codes;
    };
    using test_driver::kAlt;
    // The rows build on each other, so their order matters. Escape, for example, goes back to item
    // 3, which was selected when F4 opened the list, and reports a change because the field had
    // already followed Up to item 2. Return keeps item 0 without another CBN_SELCHANGE, as Home
    // had reported it.
    const Step steps[] = {
        {VK_DOWN, 0, 0, false, {CBN_SELCHANGE}},
        {VK_DOWN, 0, 1, false, {CBN_SELCHANGE}},
        {VK_END, 0, 3, false, {CBN_SELCHANGE}},
        {VK_DOWN, 0, 3, false, {}},  // at the end already
        {VK_F4, 0, 3, true, {CBN_DROPDOWN}},
        {VK_UP, 0, 2, true, {CBN_SELCHANGE}},  // the field follows the highlight
        {VK_ESCAPE, 0, 3, false, {CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP}},
        {VK_DOWN, kAlt, 3, true, {CBN_DROPDOWN}},
        {VK_HOME, 0, 0, true, {CBN_SELCHANGE}},
        {VK_RETURN, 0, 0, false, {CBN_SELENDOK, CBN_CLOSEUP}},
    };
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"Alpha", "Beta", "Gamma", "Delta"}, 200);
    SetFocus(combo);
    // Taking the focus is itself notified and would otherwise appear in the first step.
    ClearLog();
    int n = 0;
    for (const Step& s : steps) {
        test_driver::PressKey(s.Key, s.Modifiers);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), s.Selected) << "step " << n;
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, s.Dropped) << "step " << n;
        EXPECT_EQ(Codes(), s.Codes) << "step " << n;
        ClearLog();
        ++n;
    }
    // Type-ahead goes through the list.
    test_driver::TypeText("g");
    // The letter selects by prefix while the list stays closed.
    EXPECT_EQ(GetWindowTextString(combo), "Gamma");
    EXPECT_EQ(Codes(), std::vector<WORD>{CBN_SELCHANGE});
}

TEST_F(ComboBoxTest, TheEditPartReportsChangesAndSelectsItsTextWhenDropped)
{
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {"Moscow", "Murmansk", "Omsk"});
    const HWND edit = Info(combo).hwndItem;
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit) << "the focus goes on to the edit part";
    test_driver::TypeText("Mu");
    EXPECT_EQ(GetWindowTextString(combo), "Mu");
    // One change and one update for each of the two letters typed.
    EXPECT_EQ(CountOf(CBN_EDITCHANGE), 2);
    EXPECT_EQ(CountOf(CBN_EDITUPDATE), 2);
    EXPECT_EQ(CountOf(CBN_SETFOCUS), 1);
    test_driver::PressKey(VK_F4);
    // Both Moscow and Murmansk begin with M; "Mu" matches only item 1, and Down then moves on to
    // Omsk.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "dropping finds the typed prefix";
    test_driver::PressKey(VK_DOWN);
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(GetWindowTextString(combo), "Omsk");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    DWORD start = 0, end = 0;
    // The two ends come back through pointers in wParam and lParam. Here they are 0 and 4, the
    // whole of "Omsk".
    SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    SendMessage(combo, CB_LIMITTEXT, 5, 0);
    // Puts the caret after the fourth character with nothing selected; otherwise typing would
    // replace the selected text instead of adding to it. Of "xyz" only x then fits within the
    // limit of 5.
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(4, 4));
    test_driver::TypeText("xyz");
    EXPECT_EQ(GetWindowTextString(combo), "Omskx") << "the limit holds for typing";
    SetFocus(FParent);
    // The focus was in the edit part, yet the parent hears of its loss once, from the combo box.
    EXPECT_EQ(CountOf(CBN_KILLFOCUS), 1);
}

TEST_F(ComboBoxTest, ASimpleComboShowsItsListAlways)
{
    HWND combo = MakeCombo(CBS_SIMPLE, {"one", "two", "three"}, 120);
    const HWND list = Info(combo).hwndList;
    EXPECT_TRUE(IsWindowVisible(list));
    // One and a half lines down is the middle of the second row.
    test_driver::Click(test_driver::ScreenPointOf(list, TPoint{10, kLine + kLine / 2}));
    EXPECT_EQ(GetWindowTextString(combo), "two");
    EXPECT_EQ(CountOf(CBN_SELCHANGE), 1);
    EXPECT_EQ(GetFocus(), Info(combo).hwndItem) << "the click leaves the focus in the edit part";
    // The message is accepted but has no effect on a list that is never closed.
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "nothing to drop";
    SetFocus(Info(combo).hwndItem);
    // The key goes to the edit part, which has the focus, and still moves the selection in the
    // list.
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(GetWindowTextString(combo), "three");
}

TEST_F(ComboBoxTest, OwnerDrawnCombosMeasureAndDrawThroughTheParent)
{
    // Must be set before the combo is made, because heights are asked for during creation. Item -1
    // stands for the field, which gets 18 while list rows get 22.
    MeasureAnswer = [](const MEASUREITEMSTRUCT& mis) { return mis.itemID == UINT(-1) ? 18 : 22; };
    HWND combo = Make(kComboBoxClassName, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, Bounds(10, 10, 150, 200));
    // At least one question for the field and one for the rows.
    ASSERT_GE(Measured.size(), 2u);
    for (const MEASUREITEMSTRUCT& mis : Measured) {
        EXPECT_EQ(mis.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(mis.CtlID, 7u);
    }
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0), 18);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 22);
    // Owner-drawn without stored strings, so lParam is kept as the item's data instead of being
    // read as a text pointer.
    SendMessage(combo, CB_ADDSTRING, 0, 1001);
    SendMessage(combo, CB_ADDSTRING, 0, 1002);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    // Earlier changes of selection and focus may have drawn already; only the forced redraw below
    // should count.
    Drawn.clear();
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // While closed, only the field is drawn, carrying the data of the selected item.
    ASSERT_EQ(Drawn.size(), 1u);
    EXPECT_EQ(Drawn[0].itemState & ODS_COMBOBOXEDIT, ODS_COMBOBOXEDIT);
    EXPECT_EQ(Drawn[0].itemState & ODS_SELECTED, ODS_SELECTED) << "focused: the field is highlighted";
    EXPECT_EQ(Drawn[0].itemData, 1002u);
    EXPECT_EQ(Drawn[0].hwndItem, combo);
    Drawn.clear();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // Forces the opened list to paint now, so its two rows are in the record before it is checked.
    UpdateWindow(Info(combo).hwndList);
    ASSERT_EQ(Drawn.size(), 2u) << "the list's items";
    EXPECT_EQ(Drawn[1].itemState & ODS_SELECTED, ODS_SELECTED);
    // This flag marks the field, so a row in the list must not carry it, though it is drawn for
    // the same combo box.
    EXPECT_EQ(Drawn[1].itemState & ODS_COMBOBOXEDIT, 0u);
    EXPECT_EQ(Drawn[1].CtlType, ODT_COMBOBOX);
    // Closes the list again, so the test does not end with it dropped.
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
