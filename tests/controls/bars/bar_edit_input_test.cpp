/*
 * Drives edit and combo items on a test bar window with synthetic mouse and keyboard input and
 * checks what reaches the item. Text being typed or a row being stepped to lives in the control
 * and its editor window, and the item takes it over only on a commit such as Enter, Tab or a
 * picked row. Tests add their items first, show the window so that controls exist, and then send
 * input. A counter in the fixture records the items' change events, so a test can tell a single
 * commit from none or several.
 */
#include "controls/bars/bar_combo_list.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_registry.h"
#include "platform/user/display_backend.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_control_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Edits and combos on a test bar window, driven with synthetic input on the virtual clock.
class BarEditInputTest : public BarControlTest
{
protected:
    // The hook and the Alt flag are static members and would carry over into the next test. They
    // are reset before the base class takes the window down.
    void TearDown() override
    {
        TdxBarWinControl::KeyboardHook = nullptr;
        TdxBarWinControl::AltReleased = false;
        BarControlTest::TearDown();
    }
    // Makes an item, counts its change events in Changes and links it to the bar. The handler is
    // attached after the width is set and captures the fixture. Tests call this before ShowWindow.
    template <typename T>
    T* AddEdit(const char* name, int width = 100)
    {
        auto* item = NewItem<T>(name);
        item->SetWidth(width);
        item->OnChange = TNotifyEvent([this](TObject*) { ++Changes; });
        Bar->GetItemLinks()->AddItem(item);
        return item;
    }
    TdxBarCombo* AddCombo(const char* name, std::initializer_list<AnsiString> strings)
    {
        // Goes through AddEdit, so a combo's changes land in the same counter as those of the
        // edits.
        auto* combo = AddEdit<TdxBarCombo>(name, 120);
        for (const AnsiString& s : strings)
            combo->GetItems()->Add(s);
        return combo;
    }
    // Gives null when the item has no control or one of another kind. Editor uses the result
    // unchecked, so it needs a shown window.
    TdxBarWinControl* EditControl(TdxBarItem* item) { return dynamic_cast<TdxBarWinControl*>(ControlOf(item)); }
    HWND Editor(TdxBarItem* item) { return EditControl(item)->GetEditHandle(); }
    TPoint ScreenOfPart(TdxBarItem* item, int part)
    {
        // Part rectangles are in the bar window's client coordinates, while the mouse driver takes
        // screen points.
        const TRect r = ControlOf(item)->GetParts()[std::size_t(part)];
        return Window->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    void ClickOn(TdxBarItem* item) { test_driver::Click(Window->ScreenCentreOf(ControlOf(item))); }
    // Starts editing item by a click and types text into its editor.
    void TypeInto(TdxBarItem* item, const AnsiString& text)
    {
        // The click selects the whole old text, so what is typed replaces it. A failed assertion
        // here leaves only this helper: nothing is typed, but the calling test goes on.
        ClickOn(item);
        ASSERT_TRUE(EditControl(item)->GetFocused());
        ASSERT_EQ(GetFocus(), Editor(item));
        test_driver::TypeText(text);
    }
    TdxBarDropDownListBox* ListOf(TdxBarCombo* combo) { return combo->GetListBox(); }
    TPoint ScreenOfEntry(TdxBarCombo* combo, int index)
    {
        // The list is a window of its own, so its rows are converted with its own handle and not
        // the bar's. It has to be open for the point to mean anything.
        TdxBarDropDownListBox* list = ListOf(combo);
        const TRect r = list->ItemRect(index);
        POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        ClientToScreen(list->Handle(), &p);
        return p;
    }

    // One counter for all items of a test. Setting a text or an index in preparation may count
    // too, so tests that loop over cases set it back to zero after that.
    int Changes = 0;
};

// A combo whose control writes down every close-up notice it hears, with the state it hears it in.
class TCloseUpCombo : public TdxBarCombo
{
    // Adds nothing to its base. Being a class of its own lets the registry pair it with the
    // recording control while the record of TdxBarCombo stays as it is.
    DECLARE_CLASS(TCloseUpCombo, TdxBarCombo)
public:
    explicit TCloseUpCombo(TComponent* owner) : TdxBarCombo(owner) {}
};

struct CloseUpNotice
{
    bool ComboOpen;    // the item still dropped down when the control heard it
    bool ListShown;    // the list still on the screen
    bool ControlOpen;  // the control still marked dropped down
};

class TCloseUpComboControl : public TdxBarComboControl
{
    DECLARE_CLASS(TCloseUpComboControl, TdxBarComboControl)
public:
    explicit TCloseUpComboControl(TdxBarItemLink* link) : TdxBarComboControl(link) {}
    void CloseUp() override
    {
        // The three states are read at the moment of the call: looked at later, they would be
        // closed in any case and would say nothing about the order. The inherited method is not
        // called.
        auto* combo = static_cast<TdxBarCustomCombo*>(GetItem());
        Heard.push_back({combo->GetDroppedDown(), combo->GetListBox()->IsShown(), GetDroppedDown()});
    }
    // Static, so the notices can be read without the control and survive it. They have to be
    // cleared before each round.
    static inline std::vector<CloseUpNotice> Heard;
};
IMPLEMENT_CLASS(TCloseUpCombo)
IMPLEMENT_CLASS(TCloseUpComboControl)
} // namespace

TEST_F(BarEditInputTest, TypingAndEnterStoresTheTextWithOneChange)
{
    TdxBarEdit* edit = AddEdit<TdxBarEdit>("Edit");
    ShowWindow();
    int curChanges = 0;
    edit->OnCurChange = TNotifyEvent([&](TObject*) { ++curChanges; });
    TypeInto(edit, "Москва"_cp);
    // While typing, the item's own text stays as it was and only the current text follows the
    // editor. The current-change event comes once for each of the six characters, the change event
    // once for the whole commit.
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(edit->GetCurText(), "Москва"_cp);
    EXPECT_EQ(curChanges, 6);
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(edit->GetText(), "Москва"_cp);
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(EditControl(edit)->GetFocused());
    EXPECT_FALSE(IsWindowVisible(Editor(edit)));
    EXPECT_NE(GetFocus(), Editor(edit));
}

TEST_F(BarEditInputTest, EscapeAndClickingAwayKeepTheTextOnlyWhenTheManagerSavesAlways)
{
    // Esc drops the typed text even when the manager always saves. The switch matters only for
    // leaving by a click elsewhere, so just the last case ends with "new" and one change.
    struct Case
    {
        const char* Name;
        bool AlwaysSave;
        bool ByEscape;
        bool Kept;
    } cases[] = {{"Esc", false, true, false},
                 {"Esc, always save", true, true, false},
                 {"click away", false, false, false},
                 {"click away, always save", true, false, true}};
    TdxBarEdit* edit = AddEdit<TdxBarEdit>("Edit");
    TdxBarButton* other = AddButton("Other", "Other");
    ShowWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Setting the text may itself raise the change event, so the counter is cleared after it
        // and not before.
        edit->SetText("old");
        Changes = 0;
        Manager->FAlwaysSaveText = c.AlwaysSave;
        TypeInto(edit, "new");
        if (c.ByEscape)
            test_driver::PressKey(VK_ESCAPE);
        else
            ClickOn(other);
        EXPECT_FALSE(EditControl(edit)->GetFocused());
        EXPECT_EQ(edit->GetText(), c.Kept ? "new" : "old");
        EXPECT_EQ(Changes, c.Kept ? 1 : 0);
        EXPECT_FALSE(IsWindowVisible(Editor(edit)));
        // Esc leaves the edit selected on the bar, from the keyboard.
        if (c.ByEscape) {
            EXPECT_EQ(Window->GetSelectedControl(), ControlOf(edit));
        }
        // Takes the bar out of its active state, so that the next case starts from an ordinary
        // click again.
        Window->SetIsActive(false);
    }
}

TEST_F(BarEditInputTest, MaxLengthLimitsTheEditorAndLongTextIsReadWhole)
{
    TdxBarEdit* limited = AddEdit<TdxBarEdit>("Limited");
    limited->SetMaxLength(5);
    TdxBarEdit* unlimited = AddEdit<TdxBarEdit>("Unlimited");
    ShowWindow();
    // The limit holds in the editor already: the last three of the eight characters never get into
    // the current text, so Enter has nothing to cut.
    TypeInto(limited, "abcdefgh");
    EXPECT_EQ(limited->GetCurText(), "abcde");
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(limited->GetText(), "abcde");

    // Without a limit the whole text comes back, not the first 255 characters.
    const AnsiString longText(300, 'x');
    ClickOn(unlimited);
    // The text is put straight into the editor window instead of being typed. The 300 x's and the
    // two marker letters make 302 characters, and the markers at positions 300 and 301 show that
    // the end was read as well.
    SetWindowText(Editor(unlimited), (longText + "yz").c_str());
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(unlimited->GetText().size(), 302u);
    EXPECT_EQ(unlimited->GetText().substr(300), "yz");
}

TEST_F(BarEditInputTest, TabCommitsAndMovesToTheNextEdit)
{
    TdxBarEdit* first = AddEdit<TdxBarEdit>("First");
    TdxBarEdit* second = AddEdit<TdxBarEdit>("Second");
    ShowWindow();
    TypeInto(first, "one");
    // Tab does two things in one press: it stores the first text and moves the editing on. The
    // counter stays at 1, so entering the second edit is not a change.
    test_driver::PressKey(VK_TAB);
    EXPECT_EQ(first->GetText(), "one");
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(EditControl(second)->GetFocused());
    EXPECT_EQ(GetFocus(), Editor(second));
}

TEST_F(BarEditInputTest, AltAndF10GoToTheKeyboardHookAfterTheMenusClose)
{
    // The hook is a lambda without captures, which can reach this list only because it is static.
    // For the same reason it must be emptied by hand.
    static std::vector<WPARAM> hooked;
    hooked.clear();
    TdxBarWinControl::KeyboardHook = [](int, WPARAM key, LPARAM) -> LRESULT {
        hooked.push_back(key);
        return 1;
    };
    TdxBarEdit* edit = AddEdit<TdxBarEdit>("Edit");
    ShowWindow();
    TypeInto(edit, "ab");
    // Alt ends editing and takes the bar out of its active state, and the hook gets the key
    // exactly once. F10 below goes the same way. Neither key commits: after "ab" and "cd" the
    // item's text is still empty.
    test_driver::PressKey(VK_MENU);
    EXPECT_EQ(hooked, std::vector<WPARAM>{VK_MENU});
    EXPECT_TRUE(TdxBarWinControl::AltReleased);
    EXPECT_FALSE(EditControl(edit)->GetFocused());
    EXPECT_FALSE(Window->GetIsActive());

    hooked.clear();
    TypeInto(edit, "cd");
    test_driver::PressKey(VK_F10);
    EXPECT_EQ(hooked, std::vector<WPARAM>{VK_F10});
    EXPECT_FALSE(EditControl(edit)->GetFocused());
    EXPECT_EQ(edit->GetText(), "");
}

TEST_F(BarEditInputTest, ComboPressDragReleaseOnAnEntryPicksItAndCountsAUse)
{
    TdxBarCombo* combo = AddCombo("Combo", {"Арбатская"_cp, "Бауманская"_cp, "Выхино"_cp, "Динамо"_cp, "Измайловская"_cp});
    ShowWindow();
    // Uses are counted on the link, not on the item, so the count is read from the link before the
    // pick and compared after it.
    TdxBarItemLink* link = combo->GetLink(0);
    const int usesBefore = link->UseCount;
    // Press on the button and keep holding: the list opens under the combo with the press.
    const TPoint button = ScreenOfPart(combo, kEditPartButton);
    // Press and release are posted separately because Click would do both, and here the button has
    // to stay down while the pointer travels.
    test_driver::MoveMouse(button);
    PostNativeMouse(NativeMouseAction::Press, button);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(combo->GetDroppedDown());
    TdxBarDropDownListBox* list = ListOf(combo);
    ASSERT_TRUE(list->IsShown());
    // While the button is held the list tracks the pointer: the row under it becomes the selected
    // one before anything is released. Only the release turns row 2 into the combo's index and
    // text, with one change and one more use.
    EXPECT_TRUE(list->GetTracking());
    EXPECT_NE(GetWindowLong(list->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Drag into the list and release on the third entry.
    test_driver::MoveMouse(ScreenOfEntry(combo, 0));
    const TPoint third = ScreenOfEntry(combo, 2);
    test_driver::MoveMouse(third);
    EXPECT_EQ(list->GetItemIndex(), 2);
    PostNativeMouse(NativeMouseAction::Release, third);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(combo->GetText(), "Выхино"_cp);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(link->UseCount, usesBefore + 1);
}

TEST_F(BarEditInputTest, ComboButtonClickedLeavesTheListOpenAndASecondClickClosesIt)
{
    TdxBarCombo* combo = AddCombo("Combo", {"a", "b", "c"});
    ShowWindow();
    // A full click releases over the button and not over a row. That ends the tracking and the
    // mouse capture but leaves the list open, so the next click on a row counts as a fresh one.
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    EXPECT_TRUE(ListOf(combo)->IsShown());
    EXPECT_FALSE(ListOf(combo)->GetTracking());
    EXPECT_NE(GetCapture(), ListOf(combo)->Handle());
    // The list then takes a click of its own.
    test_driver::Click(ScreenOfEntry(combo, 1));
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 1);

    // The second click on the button must only close the list. If it also counted as a new press
    // on the button, the list would drop down again at once.
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(ListOf(combo)->IsShown());
}

TEST_F(BarEditInputTest, UpAndDownStepThroughTheStringsWithoutOpening)
{
    struct Case
    {
        const char* Name;
        bool ShowEditor;
    } cases[] = {{"with editor", true}, {"without editor", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each round needs a window whose controls are built for its own combo, so the old link
        // and window go first. The pointer is cleared because the fixture would otherwise still
        // hold the deleted window.
        Bar->GetItemLinks()->Clear();
        delete Window;
        Window = nullptr;
        TdxBarCombo* combo = AddCombo(c.ShowEditor ? "WithEditor" : "WithoutEditor", {"one", "two", "three"});
        // Set before ShowWindow, so the control starts out with the right kind of display.
        combo->FShowEditor = c.ShowEditor;
        combo->SetItemIndex(0);
        Changes = 0;
        ShowWindow();
        ClickOn(combo);
        auto* control = dynamic_cast<TdxBarComboControl*>(ControlOf(combo));
        ASSERT_TRUE(control->GetFocused());
        // Without an editor a click anywhere on the combo opens it: close it again first.
        if (combo->GetDroppedDown())
            test_driver::PressKey(VK_F4);
        ASSERT_FALSE(combo->GetDroppedDown());
        // From index 0 the three presses give 1, 2 and 2 again, and Up then gives 1. Stepping
        // moves only the control's index; the item keeps 0 until Enter copies the 1 over with a
        // single change.
        test_driver::PressKey(VK_DOWN);
        test_driver::PressKey(VK_DOWN);
        test_driver::PressKey(VK_DOWN);  // no fourth string: stays on the last
        EXPECT_EQ(control->GetCurIndex(), 2);
        EXPECT_FALSE(combo->GetDroppedDown());
        test_driver::PressKey(VK_UP);
        EXPECT_EQ(control->GetCurIndex(), 1);
        EXPECT_EQ(control->GetDisplayText(), "two");
        EXPECT_EQ(combo->GetItemIndex(), 0);  // nothing is committed while stepping
        test_driver::PressKey(VK_RETURN);
        EXPECT_EQ(combo->GetItemIndex(), 1);
        EXPECT_EQ(combo->GetText(), "two");
        EXPECT_EQ(Changes, 1);
    }
}

TEST_F(BarEditInputTest, KeysOfAnOpenListMoveItsSelectionAndEnterCommits)
{
    TdxBarCombo* combo = AddCombo("Combo", {"one", "two", "three"});
    ShowWindow();
    ClickOn(combo);
    // Alt+Down opens the list, where a plain Down would only step to the next string.
    test_driver::PressKey(VK_DOWN, test_driver::kAlt);
    ASSERT_TRUE(combo->GetDroppedDown());
    // No entry is selected yet: Down selects the top one first, then moves on from it.
    ASSERT_EQ(ListOf(combo)->GetItemIndex(), -1);
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(ListOf(combo)->GetItemIndex(), 1);
    // Moving in the open list already shows in the current text, but the item's index and the
    // change count wait for Enter.
    EXPECT_EQ(combo->GetCurText(), "two");
    test_driver::PressKey(VK_RETURN);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 1);
    EXPECT_EQ(Changes, 1);
}

TEST_F(BarEditInputTest, ReadOnlyCombosNeverDropDown)
{
    TdxBarCombo* combo = AddCombo("Combo", {"a", "b"});
    combo->FReadOnly = true;
    ShowWindow();
    // Both ways of opening are tried, the button and F4, and a read-only combo refuses each.
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    EXPECT_FALSE(combo->GetDroppedDown());
    test_driver::PressKey(VK_F4);
    EXPECT_FALSE(combo->GetDroppedDown());
}

TEST_F(BarEditInputTest, AComboDropsDownTheWindowItsHandlerSupplies)
{
    TdxBarCombo* combo = AddCombo("Combo", {"a", "b"});
    // The test makes this window and stays its owner: closing the combo only hides it, and the
    // test destroys it at the end.
    HWND popup = CreateWindowEx(0, "LISTBOX", "", WS_POPUP, 0, 0, 90, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    for (const char* s : {"x", "y", "z"})
        SendMessage(popup, LB_ADDSTRING, 0, LPARAM(s));
    // The handler reads this variable by reference, so the test switches from no window to the
    // popup without a new handler.
    HWND supplied = nullptr;
    combo->OnGetDropDownWindow = TdxBarGetDropDownWindowEvent([&](TCustomdxBarCombo*, HWND& w) { w = supplied; });
    int closeUps = 0;
    combo->OnCloseUp = TNotifyEvent([&](TObject*) { ++closeUps; });
    ShowWindow();

    // A handler that gives no window keeps the combo closed: its own list does not stand in.
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(ListOf(combo)->IsShown());

    supplied = popup;
    ClickOn(combo);
    test_driver::PressKey(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_FALSE(ListOf(combo)->IsShown());
    auto* control = dynamic_cast<TdxBarComboControl*>(ControlOf(combo));
    // The popup's left edge is the item's left plus the edit offset and its top is the item's
    // bottom. It keeps its own width of 90 instead of being stretched to the combo's 120.
    const TRect item = control->GetItemRect();
    const TPoint anchor = Window->ClientToScreen({item.Left + control->GetEditOffset(), item.Bottom});
    RECT wr{};
    GetWindowRect(popup, &wr);
    EXPECT_EQ(wr.Left, anchor.X);
    EXPECT_EQ(wr.Top, anchor.Y);
    EXPECT_EQ(wr.Right - wr.Left, 90);
    // The string combo's keys for a list reach the supplied window.
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(SendMessage(popup, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(control->GetCurIndex(), -1);

    test_driver::PressKey(VK_F4);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(closeUps, 1);
    DestroyWindow(popup);
}

TEST(BarComboKeys, KeysGoToTheDropDownWindowAsTheHandlerDecides)
{
    // A combo without owner, bar or window is enough here, because the decision depends only on
    // the key, the shift state and the handler.
    TCustomdxBarCombo combo(nullptr);
    struct Case
    {
        // Plain is the answer without a handler, Handled the one with it. They differ in two rows:
        // Esc goes from false to true and Down from true to false. The other keys pass through the
        // handler unchanged.
        Word Key;
        TShiftState Shift;
        bool Plain, Handled;
    } cases[] = {
        {VK_TAB, {}, false, false},   {VK_RETURN, {}, false, false}, {VK_ESCAPE, {}, false, true},
        {VK_DOWN, {}, true, false},   {'A', {}, true, true},         {VK_UP, {ssShift}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        // The handler of the previous case is taken off first, otherwise the plain answer would
        // still be changed by it.
        combo.OnCheckKeyForDropDownWindow = nullptr;
        EXPECT_EQ(combo.CheckKeyForDropDownWindow(c.Key, c.Shift), c.Plain);
        // The handler sees the plain answer: here it turns Down away and takes Esc.
        combo.OnCheckKeyForDropDownWindow =
            TdxBarCheckKeyForDropDownWindowEvent([&](TCustomdxBarCombo* sender, Word key, TShiftState, bool& accept) {
                EXPECT_EQ(sender, &combo);
                EXPECT_EQ(accept, c.Plain);
                if (key == VK_DOWN)
                    accept = false;
                if (key == VK_ESCAPE)
                    accept = true;
            });
        EXPECT_EQ(combo.CheckKeyForDropDownWindow(c.Key, c.Shift), c.Handled);
    }
    // Without a handler and a window of its kind the base has nothing to drop down.
    combo.OnGetDropDownWindow = nullptr;
    EXPECT_EQ(combo.GetDropDownHandle(), nullptr);
}

TEST_F(BarEditInputTest, APressOnTheFrameStartsEditingThatItsReleaseKeeps)
{
    TdxBarEdit* edit = AddEdit<TdxBarEdit>("Edit");
    edit->SetText("text");
    ShowWindow();
    const TRect r = ControlOf(edit)->GetItemRect();
    // One pixel inside the item's left edge is its frame and not the editor window, so the bar has
    // to start the editing itself and pass the focus on.
    test_driver::Click(Window->ClientToScreen({r.Left + 1, (r.Top + r.Bottom) / 2}));
    EXPECT_TRUE(EditControl(edit)->GetFocused());
    EXPECT_EQ(GetFocus(), Editor(edit));
    EXPECT_NE(GetCapture(), Editor(edit)) << "the release ends the press";
    // The one typed letter replaces all of "text", which shows that this way of starting selects
    // everything too.
    test_driver::TypeText("s");
    EXPECT_EQ(edit->GetCurText(), "s") << "the whole text was selected";
}

TEST_F(BarEditInputTest, TheWheelStepsAClosedComboAndScrollsAnOpenList)
{
    // Twelve strings, so that the open list has rows out of sight and room to scroll.
    TdxBarCombo* combo = AddCombo("Combo", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
    combo->SetItemIndex(0);
    ShowWindow();
    ClickOn(combo);
    auto* control = dynamic_cast<TdxBarComboControl*>(ControlOf(combo));
    const TPoint centre = Window->ScreenCentreOf(control);
    test_driver::Wheel(centre, -1);  // toward the user: the next string
    EXPECT_EQ(control->GetCurIndex(), 1);
    test_driver::Wheel(centre, 1);
    EXPECT_EQ(control->GetCurIndex(), 0);
    test_driver::PressKey(VK_F4);
    ASSERT_TRUE(combo->GetDroppedDown());
    // The top row is noted before the wheel turns. One notch then moves the view by one row and
    // leaves the control's index alone, while on the closed combo the same notch changed the
    // index.
    const Integer top = ListOf(combo)->GetTopIndex();
    test_driver::Wheel(centre, -1);
    EXPECT_EQ(ListOf(combo)->GetTopIndex(), top + 1);
    EXPECT_EQ(control->GetCurIndex(), 0) << "an open list scrolls instead";
}

TEST_F(BarEditInputTest, SizingWhileCustomizingKeepsTheCaptionAndTwentyPixels)
{
    TdxBarEdit* edit = AddEdit<TdxBarEdit>("Edit", 100);
    edit->SetCaption("Город"_cp);
    edit->SetShowCaption(true);
    ShowWindow();
    auto* control = dynamic_cast<TdxBarCustomEditControl*>(ControlOf(edit));
    const TRect r = control->GetItemRect();
    // A point two pixels from the right edge is a resize zone only in customizing mode. The middle
    // of the item is not one even then.
    EXPECT_FALSE(control->IsResizeZone({r.Right - 2, r.Top + 2})) << "only while customizing";
    Manager->SetCustomizing(true);
    ASSERT_TRUE(control->IsResizeZone({r.Right - 2, r.Top + 2}));
    EXPECT_FALSE(control->IsResizeZone({(r.Left + r.Right) / 2, r.Top + 2}));
    const int captionArea = control->GetCaptionAreaWidth();
    EXPECT_EQ(control->GetMinWidth(), captionArea + 20);
    control->StartResizing({r.Right - 2, r.Top + 2});
    // Pulling almost to the left edge would leave 3 pixels, so the width stops at the minimum: the
    // caption area plus 20.
    control->Resizing({r.Left + 3, r.Top + 2});
    EXPECT_EQ(control->GetSizingWidth(), captionArea + 20);
    // The width runs from the item's left edge to the pointer, not by the distance dragged: from
    // Right - 2 to Right + 40 is 42 pixels, yet the item grows by 40.
    control->Resizing({r.Right + 40, r.Top + 2});
    EXPECT_EQ(control->GetSizingWidth(), r.Width() + 40);
    // Ending with true keeps the new width. It goes to the link as its user width: the 100 the
    // item was given plus 40.
    control->EndResizing(true);
    EXPECT_EQ(edit->GetLink(0)->GetUserWidth(), 140);
    Manager->SetCustomizing(false);
}

TEST_F(BarEditInputTest, OnAVerticalBarAnEditIsAButtonThatRunsItsClick)
{
    TdxBarEdit* edit = AddEdit<TdxBarEdit>("Edit", 100);
    edit->SetCaption("Find"_cp);
    int clicks = 0;
    edit->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    // On a vertical bar the item shows as a button with its caption. The given width of 100 would
    // otherwise turn into its length, which is why the height is compared with 100.
    ShowWindow(true, {10, 10, 40, 200});
    TdxBarItemControl* control = ControlOf(edit);
    EXPECT_LT(control->GetItemRect().Height(), 100) << "as long as its caption, not its editor";
    ClickOn(edit);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EditControl(edit)->GetFocused());
    EXPECT_FALSE(IsWindowVisible(EditControl(edit)->GetEditHandle())) << "a button shows no editor";
}

TEST_F(BarEditInputTest, AnOpenListClosesWhenTheComboIsDisabledOrItsBarGoes)
{
    TdxBarCombo* combo = AddCombo("Combo", {"a", "b"});
    ShowWindow();
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    // Disabling must both close the list and end the editing, or a disabled combo would keep the
    // focus.
    combo->SetEnabled(false);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(ListOf(combo)->IsShown());
    EXPECT_FALSE(EditControl(combo)->GetFocused());

    combo->SetEnabled(true);
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    // The window goes while the list is open and takes the combo's control with it. The item lives
    // on, so it is asked for the state, and the pointer is cleared so that the fixture does not
    // use a deleted window.
    delete Window;
    Window = nullptr;
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(ListOf(combo)->IsShown());
}

// With owner-draw handlers the open list's rows take the handler's height and look.
TEST_F(BarEditInputTest, AComboListDrawsAndMeasuresItsRowsThroughTheHandlers)
{
    TdxBarCombo* combo = AddCombo("Combo", {"a", "b", "c"});
    std::vector<Integer> drawn;
    TCanvas* drawnOn = nullptr;
    // Every row is made 31 high, so three rows need a client height of at least 93.
    combo->OnMeasureItem = TdxBarMeasureItemEvent([](TdxBarCustomCombo*, Integer, Integer& height) { height = 31; });
    combo->OnDrawItem = TdxBarDrawItemEvent([&](TdxBarCustomCombo* sender, Integer index, TRect rect, TOwnerDrawState) {
        drawn.push_back(index);
        drawnOn = sender->GetListCanvas();
        // Row 1 gets a colour of its own, so the pixel read from its middle proves both that the
        // handler drew it and that it stands where ItemRect says.
        drawnOn->GetBrush()->SetColor(index == 1 ? clLime : clFuchsia);
        drawnOn->FillRect(rect);
    });
    ShowWindow();
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    test_driver::PumpUntilIdle();
    TdxBarDropDownListBox* list = ListOf(combo);
    EXPECT_EQ(list->ItemRect(1).Height(), 31);
    EXPECT_GE(list->GetClientRect().Height(), 3 * 31);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
    const TPoint row = ScreenOfEntry(combo, 1);
    EXPECT_EQ(test_driver::ReadPixel(row), COLORREF(ColorToRGB(clLime)));
    // The list is closed before the test ends, because both the list of drawn rows and the canvas
    // pointer used by the draw handler are locals of this test.
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    EXPECT_FALSE(combo->GetDroppedDown());
}

// Rows measured one by one keep their own heights: the list is as tall as their sum, each row
// stands where the ones above it end, and a click picks the row under the pointer.
TEST_F(BarEditInputTest, AComboListKeepsTheHeightMeasuredForEachRow)
{
    TdxBarCombo* combo = AddCombo("Combo", {"short", "tall", "middle", "plain"});
    const Integer heights[] = {18, 40, 27, 18};
    combo->OnMeasureItem =
        TdxBarMeasureItemEvent([&](TdxBarCustomCombo*, Integer index, Integer& height) { height = heights[index]; });
    ShowWindow();
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    TdxBarDropDownListBox* list = ListOf(combo);
    // Carries the expected top from row to row. With heights of 18, 40, 27 and 18 the rows start
    // 0, 18, 58 and 85 below the first, and the whole client height is 103.
    Integer top = list->ItemRect(0).Top;
    for (Integer i = 0; i < 4; ++i) {
        const TRect row = list->ItemRect(i);
        EXPECT_EQ(row.Top, top) << i;
        EXPECT_EQ(row.Height(), heights[i]) << i;
        top = row.Bottom;
    }
    EXPECT_EQ(list->GetClientRect().Height(), 18 + 40 + 27 + 18);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("bars_combo_variable_rows.png"));
    // The lower half of the tall row is where a list of equal rows would put the third one.
    const TRect tall = list->ItemRect(1);
    // The tall row covers 18 to 58 below the top of the first, so this click lands at 55 and must
    // still pick index 1.
    POINT p{(tall.Left + tall.Right) / 2, tall.Bottom - 3};
    ClientToScreen(list->Handle(), &p);
    test_driver::Click(p);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 1);

    // Without measuring the list goes back to rows of its font's height.
    combo->OnMeasureItem = nullptr;
    // The list was closed when the handler was removed, so it is opened again to be set up without
    // measuring. The same list object is reused and must drop its old row heights.
    test_driver::Click(ScreenOfPart(combo, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(list->GetStyle(), lbStandard);
    EXPECT_EQ(list->ItemRect(1).Height(), list->ItemRect(0).Height());
    EXPECT_LT(list->ItemRect(0).Height(), 40);
}

// The close-up notice end to end: the list drops, an entry is picked with the mouse (or the list
// is closed from the keyboard), and the control hears CloseUp once the item and its list are
// closed and the control no longer counts itself open.
TEST_F(BarEditInputTest, TheComboControlHearsTheCloseUpOncePickingOrClosingEndsTheDropDown)
{
    // The pairing has to be in place before ShowWindow builds the controls, otherwise the combo
    // would not get the recording one.
    RegisterBarItemClass(ClassOf<TCloseUpCombo>(), ClassOf<TCloseUpComboControl>(), false);
    struct Unregister
    {
        // A destructor does the unregistering, so it also happens when a failed assertion leaves
        // the test early and later tests do not find the extra record.
        ~Unregister() { UnregisterBarItemClass(ClassOf<TCloseUpCombo>()); }
    } unregister;
    auto* combo = AddEdit<TCloseUpCombo>("Combo", 120);
    for (const AnsiString& s : {"один"_cp, "два"_cp, "три"_cp})
        combo->GetItems()->Add(s);
    int closeUpEvents = 0;
    combo->OnCloseUp = TNotifyEvent([&](TObject*) { ++closeUpEvents; });
    ShowWindow();
    auto* control = dynamic_cast<TCloseUpComboControl*>(ControlOf(combo));
    // Confirms that the registry really made the recording control; with any other class the cast
    // gives null.
    ASSERT_NE(control, nullptr);
    auto& heard = TCloseUpComboControl::Heard;

    // The same item and control serve both rounds, so the notices and the event count are cleared
    // at the start of each. Opening the list must leave the notices empty, so whatever is found
    // later comes from the closing.
    for (const bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "picked with the mouse" : "closed with F4");
        heard.clear();
        closeUpEvents = 0;
        test_driver::Click(ScreenOfPart(combo, kEditPartButton));
        ASSERT_TRUE(combo->GetDroppedDown());
        ASSERT_TRUE(ListOf(combo)->IsShown());
        EXPECT_TRUE(heard.empty()) << "dropping down is no close-up";
        if (byMouse) {
            test_driver::Click(ScreenOfEntry(combo, 2));
            EXPECT_EQ(combo->GetItemIndex(), 2);
        } else {
            test_driver::PressKey(VK_F4);
        }
        EXPECT_FALSE(combo->GetDroppedDown());
        EXPECT_FALSE(ListOf(combo)->IsShown());
        EXPECT_FALSE(control->GetDroppedDown());
        EXPECT_EQ(closeUpEvents, 1);
        ASSERT_FALSE(heard.empty()) << "the control was not told";
        // The item's event must come exactly once, but the control may be told more than once.
        // Each notice is therefore checked: an early one, sent while the item, its list or the
        // control was still open, fails even if a correct one follows.
        for (const CloseUpNotice& n : heard) {
            EXPECT_FALSE(n.ComboOpen);
            EXPECT_FALSE(n.ListShown);
            EXPECT_FALSE(n.ControlOpen);
        }
    }
}
