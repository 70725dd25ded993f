/*
 * Drives a focused drop-down editor with real key presses, clicks, pastes and direct calls, and
 * checks whether the popup is open, why it closed and where the input went. AddDropDown supplies
 * the editor with the focus, and OpenPopup's steps, a request followed by a pump, recur because
 * opening goes through the message queue. GetCloseReason keeps the reason of the last close, so
 * tests compare it only after a step that closed the popup. Tests with a modal loop queue the
 * action that ends it beforehand.
 */
#include "platform/forms/form_test_driver.h"
#include "platform/forms/menus.h"
#include "platform/user/display_backend.h"
#include "platform/user/menus.h"
#include "platform/user/clipboard.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/dropdown_test_support.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using test_driver::kAlt;
using test_driver::kCtrl;
using test_driver::kNoModifier;

// One step of a continuous sequence: whether a key opens or closes depends on the state the
// previous step left.
struct DropDownKeyStep
{
    std::string Name;
    WORD Key;
    unsigned Modifiers;
    bool OpenAfter;
    Integer Reason;  // the close reason after the step when it closed the popup, else -1
};

TEST_F(DropDownFormTest, KeysOpenAcceptAndCancelThePopupWithTheirCloseReasons)
{
    TTestDropDownEdit* editor = AddDropDown();
    std::vector<Integer> closeUps;
    // Records the reasons in order, so the test can compare the event with GetCloseReason and
    // count how often it fired.
    editor->GetProperties()->OnClosePopup = [&](TObject*, Integer reason) { closeUps.push_back(reason); };
    const std::vector<DropDownKeyStep> steps = {
        {"F4 opens", VK_F4, kNoModifier, true, -1},
        {"F4 closes", VK_F4, kNoModifier, false, crClose},
        {"Alt+Down opens", VK_DOWN, kAlt, true, -1},
        {"Enter accepts", VK_RETURN, kNoModifier, false, crEnter},
        {"Alt+Up opens", VK_UP, kAlt, true, -1},
        {"Escape cancels", VK_ESCAPE, kNoModifier, false, crCancel},
    };
    for (const DropDownKeyStep& step : steps) {
        Press(step.Key, step.Modifiers);
        EXPECT_EQ(editor->GetDroppedDown(), step.OpenAfter) << step.Name;
        if (step.Reason != -1) {
            EXPECT_EQ(editor->GetCloseReason(), step.Reason) << step.Name;
            // Guards the call to back(), which is undefined on an empty vector.
            ASSERT_FALSE(closeUps.empty()) << step.Name;
            EXPECT_EQ(closeUps.back(), step.Reason) << step.Name << ": the close event hears the same reason";
        }
    }
    // Three of the six steps close the popup, and a close must fire the event once, not twice.
    EXPECT_EQ(closeUps.size(), 3u);
}

// One key tried on a freshly opened popup, so unlike the steps above the rows do not depend on
// each other.
struct OpenKeyRow
{
    std::string Name;
    WORD Key;
    unsigned Modifiers;
    Integer Reason;  // -1: the popup stays open
};

// The popup's hook eats the press of Alt itself while the popup is open; the arrows pressed with
// it must still reach the editor as Alt combinations.
TEST_F(DropDownFormTest, EachKeyOfTheOpenPopupClosesWithItsReasonOrPassesOn)
{
    TTestDropDownEdit* editor = AddDropDown();
    const std::vector<OpenKeyRow> rows = {
        {"Alt+Up", VK_UP, kAlt, crClose},
        {"Alt+Down", VK_DOWN, kAlt, crClose},
        {"F4", VK_F4, kNoModifier, crClose},
        {"Enter", VK_RETURN, kNoModifier, crEnter},
        {"Escape", VK_ESCAPE, kNoModifier, crCancel},
        {"Alt+Enter", VK_RETURN, kAlt, -1},
        {"Down", VK_DOWN, kNoModifier, -1},
    };
    for (const OpenKeyRow& row : rows) {
        // Rows with reason -1 leave the popup open. Without this close the next F4 would shut the
        // popup instead of opening it.
        editor->CloseUp(crUnknown);
        Press(VK_F4);
        ASSERT_TRUE(editor->GetDroppedDown()) << row.Name;
        Press(row.Key, row.Modifiers);
        // Alt+Enter and plain Down must leave the popup open, although Enter and Alt+Down close
        // it.
        EXPECT_EQ(editor->GetDroppedDown(), row.Reason == -1) << row.Name;
        if (row.Reason != -1) {
            EXPECT_EQ(editor->GetCloseReason(), row.Reason) << row.Name;
        }
    }
}

// Alt+F4 belongs to the form even while the popup is open. Pressed for real it would close the
// test's form, so the editor's rule is asked directly.
TEST_F(DropDownFormTest, AltF4IsLeftToTheFormWhileThePopupIsOpen)
{
    TTestDropDownEdit* editor = AddDropDown();
    Press(VK_F4);
    ASSERT_TRUE(editor->GetDroppedDown());
    // The key is passed by reference and a handler can change it to mark it as taken, so an
    // unchanged VK_F4 means the form still gets it.
    Word key = VK_F4;
    editor->DoEditKeyDown(key, TShiftState{ssAlt});
    EXPECT_EQ(key, VK_F4);
    EXPECT_TRUE(editor->GetDroppedDown());
}

// Whether pressing key with modifiers asks the form's window for its menu; a menu loop that
// started is left again with Escape.
bool ReachesTheMenu(TCustomForm* form, WORD key, unsigned modifiers)
{
    // Clears earlier messages so that only those of this key press are counted.
    gFormLog.clear();
    // A menu opened by the keyboard runs its own loop inside PressKey. The Escape has to be queued
    // first, or the call would not come back.
    test_driver::QueueIdleAction([] {
        PostNativeKey(VK_ESCAPE, true);
        PostNativeKey(VK_ESCAPE, false);
    });
    form_test_driver::PressKey(key, modifiers);
    // If no menu loop ran, the Escape may still be waiting. It must be dropped before the pump,
    // because it would close the drop-down popup that the caller expects to stay open.
    test_driver::ClearIdleActions();
    test_driver::PumpUntilIdle();
    const std::vector<UINT> messages = MessagesOf(form);
    // Windows asks for a menu from the keyboard through WM_SYSCOMMAND, so one such message to the
    // form is enough.
    return std::count(messages.begin(), messages.end(), UINT(WM_SYSCOMMAND)) > 0;
}

// Alt reaches the editor with its arrows, but neither a lone Alt nor Alt with a letter may reach
// the form's menu while the popup is open.
TEST_F(DropDownFormTest, AltReachesNoMenuWhileThePopupIsOpenYetAltUpStillClosesIt)
{
    InitializeMenus();
    auto* menu = new TMainMenu(Form);
    auto* file = new TMenuItem(Form);
    file->SetCaption("&File");
    menu->GetItems()->Add(file);
    Form->SetMenu(menu);
    TTestDropDownEdit* editor = AddDropDown();
    // These two checks with the popup closed show that the probe does detect the menu; without
    // them the two negative results below would prove little.
    ASSERT_TRUE(ReachesTheMenu(Form, 'F', kAlt)) << "with the popup closed Alt+F is the menu's";
    ASSERT_TRUE(ReachesTheMenu(Form, VK_MENU, kNoModifier)) << "and so is a lone Alt";

    Press(VK_F4);
    ASSERT_TRUE(editor->GetDroppedDown());
    EXPECT_FALSE(ReachesTheMenu(Form, 'F', kAlt));
    EXPECT_FALSE(ReachesTheMenu(Form, VK_MENU, kNoModifier));
    // Makes sure the probes themselves did not close the popup, so the close below is due to
    // Alt+Up.
    ASSERT_TRUE(editor->GetDroppedDown());
    Press(VK_UP, kAlt);
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetCloseReason(), crClose);
}

TEST_F(DropDownFormTest, OnlyTheAcceptingReasonsTakeTheListsItem)
{
    TTestDropDownEdit* editor = AddDropDown();
    editor->GetProperties()->GetLookupItems()->Add("Омск"_cp);
    editor->GetProperties()->GetLookupItems()->Add("Томск"_cp);
    ASSERT_NE(editor->GetLookupData(), nullptr);
    // Tab, the closing key and Enter take over the list's item; cancelling and an unknown reason
    // leave the text empty.
    const std::pair<Integer, bool> rows[] = {
        {crUnknown, false}, {crCancel, false}, {crTab, true}, {crClose, true}, {crEnter, true}};
    for (const auto& [reason, takes] : rows) {
        editor->SetText("");
        // Clears the text and the list's choice left by the previous row, which could otherwise
        // pass for a result of this one.
        editor->GetLookupData()->SelectItem(-1);
        editor->DropDown();
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(editor->GetDroppedDown());
        // Index 1 is the second item added, so a wrongly taken first item would also be noticed.
        editor->GetLookupData()->SetListItemIndex(1);
        editor->CloseUp(reason);
        EXPECT_EQ(editor->GetText(), takes ? "Томск"_cp : ""_cp) << "reason " << reason;
    }
}

TEST_F(DropDownFormTest, EnterOnAReadOnlyEditorCancelsInsteadOfAccepting)
{
    TTestDropDownEdit* editor = AddDropDown();
    // The same key gives crEnter on an editable one, so the changed reason comes from this setting
    // alone.
    editor->GetProperties()->SetReadOnly(true);
    Press(VK_F4);
    ASSERT_TRUE(editor->GetDroppedDown());
    Press(VK_RETURN);
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetCloseReason(), crCancel);
}

TEST_F(DropDownFormTest, EscapeThatClosesThePopupNeverReachesTheInnerEditButASecondOneDoes)
{
    TTestDropDownEdit* editor = AddDropDown();
    std::string pressed;
    auto* inner = static_cast<TCustomEdit*>(editor->GetInnerEdit()->InnerControlObject());
    // The handler sits on the inner control, so it hears only characters that get that far.
    // Escape, character 27, is written as "E" to stay readable in a failure message.
    inner->OnKeyPress = [&](TObject*, char& key) { pressed += key == 27 ? "E" : std::string(1, key); };
    Press(VK_F4);
    ASSERT_TRUE(editor->GetDroppedDown());
    Press(VK_ESCAPE);
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(pressed, "") << "the Escape character of the close is swallowed";
    // The popup is closed now, so the same key has nothing to cancel and passes through.
    Press(VK_ESCAPE);
    EXPECT_EQ(pressed, "E") << "with the popup closed Escape goes to the base handling";
}

TEST_F(DropDownFormTest, AltF4IsNotTakenAndOtherKeysPassWhileClosed)
{
    TTestDropDownEdit* editor = AddDropDown();
    for (const auto& [key, shift] : std::vector<std::pair<Word, TShiftState>>{
             {VK_F4, TShiftState{ssAlt}}, {VK_DOWN, TShiftState{}}, {VK_RETURN, TShiftState{ssAlt}}}) {
        // DoEditKeyDown takes a modifiable reference, while the loop's key is constant and is
        // needed for the message.
        Word k = key;
        editor->DoEditKeyDown(k, shift);
        // Opening is queued, so without this pump the check would pass even if the key had
        // requested the popup.
        test_driver::PumpUntilIdle();
        EXPECT_FALSE(editor->GetDroppedDown()) << "key " << key;
    }
    Word altF4 = VK_F4;
    editor->DoEditKeyDown(altF4, TShiftState{ssAlt});
    EXPECT_EQ(altF4, VK_F4) << "Alt+F4 is left to the form";
}

TEST_F(DropDownFormTest, TabAcceptsTheOpenPopupOnlyWithPostPopupValueOnTab)
{
    TTestDropDownEdit* editor = AddDropDown();
    Press(VK_F4);
    ASSERT_TRUE(editor->GetDroppedDown());
    Press(VK_TAB);
    EXPECT_FALSE(editor->GetDroppedDown());
    // Tab is an ordinary move of the focus here: the editor loses it, and that loss closes the
    // popup without accepting anything.
    EXPECT_EQ(editor->GetCloseReason(), crUnknown) << "without the setting Tab leaves and loses the focus";
    EXPECT_EQ(GetFocus(), Next->GetHandle());

    test_driver::AdvanceClock(1000);  // a second click on the spot at once would be a double click
    form_test_driver::Click(editor);
    // With the setting on, the same Tab press closes the popup as an acceptance, with reason
    // crTab.
    editor->GetProperties()->SetPostPopupValueOnTab(true);
    Press(VK_F4);
    ASSERT_TRUE(editor->GetDroppedDown());
    Press(VK_TAB);
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetCloseReason(), crTab);
}

TEST_F(DropDownFormTest, LosingTheFocusClosesWithReasonZero)
{
    TTestDropDownEdit* editor = AddDropDown();
    Press(VK_F4);
    ASSERT_TRUE(editor->GetDroppedDown());
    // This first round leaves crClose as the stored reason. When crUnknown appears after the
    // click, it must have been written by the loss of focus and cannot be a leftover.
    Press(VK_F4);
    ASSERT_EQ(editor->GetCloseReason(), crClose);
    Press(VK_F4);
    form_test_driver::Click(Next);
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetCloseReason(), crUnknown);
}

TEST_F(DropDownFormTest, ClosingByCodeAcceptsNothingAndASecondOpenRequestIsIgnored)
{
    TTestDropDownEdit* editor = AddDropDown();
    int popups = 0;
    // Counts real openings, which the state alone would not show, since two openings in a row also
    // end with an open popup.
    editor->GetProperties()->OnPopup = [&](TObject*) { ++popups; };
    editor->SetDroppedDown(true);
    editor->SetDroppedDown(true);  // the first request still waits in the queue
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(editor->GetDroppedDown());
    EXPECT_EQ(popups, 1);
    // Unlike opening, closing takes effect at once, so no pump is needed before the check.
    editor->SetDroppedDown(false);
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetCloseReason(), crUnknown);
}

TEST_F(DropDownFormTest, TypingOpensThePopupWithImmediateDropDownAndTheCharacterStaysInTheText)
{
    TTestDropDownEdit* editor = AddDropDown();
    form_test_driver::TypeText("a");
    EXPECT_TRUE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetText(), "a");
    // Closes the popup but keeps the "a", so the second part starts closed and ends with "ab".
    Press(VK_ESCAPE);

    editor->GetProperties()->SetImmediateDropDown(false);
    form_test_driver::TypeText("b");
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetText(), "ab");
}

TEST_F(DropDownFormTest, AFocusTakingPopupGetsTheTypedCharacterInsteadOfTheText)
{
    TTestDropDownEdit* editor = AddDropDown();
    editor->TestProperties()->CapturesFocus = true;
    // A focus-taking popup runs its own loop until it closes: close it from there.
    test_driver::QueueIdleAction([&] {
        // The action can run before the popup is up, and closing is only wanted once it is open.
        if (editor->GetDroppedDown())
            editor->CloseUp(crEnter);
    });
    form_test_driver::TypeText("x");
    // The popup's edit is created on demand, so this stops the test before a null pointer is used.
    ASSERT_NE(editor->PopupEdit(), nullptr);
    EXPECT_EQ(editor->PopupEdit()->GetText(), "x") << "the popup's focused control got the character";
    EXPECT_EQ(editor->GetText(), "");
    EXPECT_EQ(editor->GetCloseReason(), crEnter);
}

TEST_F(DropDownFormTest, APasteThatChangesTheTextOpensThePopup)
{
    TTestDropDownEdit* editor = AddDropDown();
    ASSERT_TRUE(SetClipboardText(nullptr, "Томск"_cp));
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "Томск"_cp);
    EXPECT_TRUE(editor->GetDroppedDown());
    Press(VK_ESCAPE);
    // Selecting everything makes the paste replace the text with an equal one. What opens the
    // popup is a change of the text and not the paste itself.
    editor->SelectAll();
    Press('V', kCtrl);  // the same text over itself: nothing changes, nothing opens
    EXPECT_EQ(editor->GetText(), "Томск"_cp);
    EXPECT_FALSE(editor->GetDroppedDown());
}

TEST_F(DropDownFormTest, AClickOnTheDropDownButtonOpensAndASecondClickCloses)
{
    TTestDropDownEdit* editor = AddDropDown();
    // Six pixels in from the right edge and at half height, which lies on the button: with a width
    // of 150 the x is 144.
    const TPoint button{editor->GetWidth() - 6, editor->GetHeight() / 2};
    test_driver::Click(editor->ClientToScreen(button));
    EXPECT_TRUE(editor->GetDroppedDown());
    // The press both lies outside the popup and hits the button that opens it, so the close and
    // the button's own action must not cancel each other out.
    test_driver::Click(editor->ClientToScreen(button));
    EXPECT_FALSE(editor->GetDroppedDown()) << "the click that closed the popup does not open it again";
}

TEST_F(DropDownFormTest, AnExceptionInOnInitPopupLeavesThePopupClosedAndUninitialised)
{
    TTestDropDownEdit* editor = AddDropDown();
    editor->GetProperties()->OnInitPopup = [](TObject*) { throw std::runtime_error("no list"); };
    // The exception comes straight out of DropDown, so the initialising event runs inside this
    // call and not later from the queue.
    EXPECT_THROW(editor->DropDown(), std::runtime_error);
    // Works off the queue to show that the failed attempt left no opening request behind.
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(editor->GetDroppedDown());
    // The popup must not count as initialised after the failure, or the next opening could skip
    // its preparation.
    EXPECT_FALSE(editor->IsPopupInitialized());

    editor->GetProperties()->OnInitPopup = nullptr;
    editor->DropDown();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(editor->GetDroppedDown()) << "the next opening runs normally";
}


TEST_F(DropDownFormTest, ThePopupFollowsTheEditorsReadingOrderAndNoHintShowsWhileItIsOpen)
{
    TTestDropDownEdit* editor = AddDropDown();
    // The popup window already exists before the first opening, so it can follow changes of the
    // reading order while closed.
    ASSERT_NE(editor->GetPopupWindow(), nullptr);
    EXPECT_EQ(editor->GetPopupWindow()->GetBiDiMode(), bdLeftToRight);
    editor->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(editor->GetPopupWindow()->GetBiDiMode(), bdRightToLeft);
    // Switching back shows that the popup follows in both directions and does not just take over
    // the first change.
    editor->SetBiDiMode(bdLeftToRight);
    EXPECT_EQ(editor->GetPopupWindow()->GetBiDiMode(), bdLeftToRight);

    EXPECT_EQ(editor->Perform(CM_HINTSHOW, 0, 0), 0);
    Press(VK_F4, kNoModifier);
    ASSERT_TRUE(editor->GetDroppedDown());
    EXPECT_EQ(editor->Perform(CM_HINTSHOW, 0, 0), 1) << "the hint is refused while the popup is open";
    Press(VK_ESCAPE, kNoModifier);
    // The refusal ends with the popup, so hints work again after the close.
    EXPECT_EQ(editor->Perform(CM_HINTSHOW, 0, 0), 0);
}

}  // namespace
