/*
 * Tests the text window inside an editor by sending it real keys and window messages. AddEditor
 * supplies a test editor whose public switches, such as Inplace, PopupShown and WantTab, stand for
 * the answers the inner edit asks of its host, and whose lists record what the host was told. Many
 * checks read the state back from the window itself, so they catch a setting that is stored but
 * never reaches it. Several tests run their cases on one editor in sequence, so the order of steps
 * matters.
 */
#include "controls/editors/inner_text_edit.h"

#include "platform/user/edit_control.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_styles.h"
#include "tests/controls/editors/inner_text_edit_test_support.h"

#include <functional>
#include <utility>

namespace
{

using InnerTextEditTest = TextEditFormTest;

// Asks for the handle on each call, so the style read belongs to the current window even if a
// setting has replaced it.
DWORD StyleOf(TWinControl* control)
{
    return DWORD(GetWindowLong(control->GetHandle(), GWL_STYLE));
}

TEST_F(InnerTextEditTest, WindowHasNoFrameAndOneSparePixelOnTheRight)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "abc");
    const HWND wnd = editor->Edit->GetHandle();
    EXPECT_EQ(StyleOf(editor->Edit) & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME), 0u);
    EXPECT_NE(StyleOf(editor->Edit) & ES_AUTOHSCROLL, 0u);
    EXPECT_EQ(GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // The low word is the left margin and the high word the right one: 0 and 1 pixel.
    EXPECT_EQ(SendMessage(wnd, EM_GETMARGINS, 0, 0), MAKELONG(0, 1));
    // A nonzero answer tells Windows that the background needs no further erasing.
    EXPECT_EQ(SendMessage(wnd, WM_ERASEBKGND, 0, 0), 1);
    // The text set before the window existed is in the window.
    EXPECT_EQ(test_driver::ReadText(wnd), "abc");
}

TEST_F(InnerTextEditTest, AlignmentPicksTheEditStyleUnlessEditingIsLeftAligned)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31});
    struct Case { TAlignment alignment; bool leftOnEditing; DWORD style; };
    // In the third row LeftOnEditing overrides the right alignment asked for. ES_LEFT is 0, so a
    // left-aligned edit is recognised by having neither of the two bits in the mask.
    const Case cases[] = {
        {taRightJustify, false, ES_RIGHT},
        {taCenter, false, ES_CENTER},
        {taRightJustify, true, ES_LEFT},
        {taLeftJustify, false, ES_LEFT},
    };
    for (const Case& c : cases) {
        editor->LeftOnEditing = c.leftOnEditing;
        editor->Inner()->SetAlignment(c.alignment);
        EXPECT_EQ(StyleOf(editor->Edit) & (ES_RIGHT | ES_CENTER), c.style) << "alignment " << c.alignment;
    }
    // A request that ends in the alignment the edit already has keeps the window.
    const HWND wnd = editor->Edit->GetHandle();
    editor->LeftOnEditing = true;
    // The last case left the edit left-aligned, and LeftOnEditing turns this request into left as
    // well. An unchanged handle shows that the window was not created anew.
    editor->Inner()->SetAlignment(taRightJustify);
    EXPECT_EQ(editor->Edit->GetHandle(), wnd);
}

TEST_F(InnerTextEditTest, PasswordEchoShowsAStarUnlessACharacterIsGiven)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "secret");
    IcxInnerTextEdit* inner = editor->Inner();
    // Reads the character from the window, so it shows what is really displayed; '\0' means plain
    // text.
    auto shown = [&] { return char(SendMessage(editor->Edit->GetHandle(), EM_GETPASSWORDCHAR, 0, 0)); };
    inner->SetPasswordChar('#');
    EXPECT_EQ(shown(), '\0') << "a password character alone does not hide the text";
    // Removes the character so that password mode has to fall back on its own star.
    inner->SetPasswordChar('\0');
    inner->SetEchoMode(eemPassword);
    EXPECT_EQ(shown(), '*');
    inner->SetPasswordChar('#');
    EXPECT_EQ(shown(), '#');
    inner->SetEchoMode(eemNormal);
    EXPECT_EQ(shown(), '\0');
    // Switching the echo mode back and forth must not lose the text.
    EXPECT_EQ(inner->GetText(), "secret");
}

TEST_F(InnerTextEditTest, OnlyKeysThatChangeNothingAreOfferedToTheHost)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "abc");
    // Setting the key to 0 is how the editor claims it, which keeps F2 from the host.
    editor->OnKeyDown = [](TObject*, Word& key, TShiftState) {
        if (key == VK_F2)
            key = 0;
    };
    editor->Edit->SetFocus();
    // The caret goes behind the last of three characters, so Right has nowhere to move while Left
    // does.
    editor->Inner()->SetSelStart(3);
    test_driver::PressKey(VK_RIGHT); // at the end: nothing moves
    test_driver::PressKey(VK_LEFT);  // the caret moves
    test_driver::PressKey(VK_F2);    // the editor takes it
    // Checked before the next key is pressed, since the flag describes the latest key.
    EXPECT_TRUE(editor->Inner()->GetKeyConsumed());
    test_driver::PressKey(VK_F3);
    // Left is missing because it moved the caret, and F2 because the editor took it.
    EXPECT_EQ(editor->AfterKeys, (std::vector<Word>{VK_RIGHT, VK_F3}));
}

TEST_F(InnerTextEditTest, ListKeysGoToTheOpenLookupList)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "abc");
    // A second editor plays the lookup list, as the inner edit needs just a window handle to send
    // keys to.
    TTestTextEditor* list = AddEditor({10, 50, 160, 71}, "list");
    std::vector<Word> listKeys;
    list->OnKeyDown = [&](TObject*, Word& key, TShiftState) { listKeys.push_back(key); };
    editor->LookupList = list->Edit->GetHandle();
    editor->Edit->SetFocus();
    // The list is closed at this point, so the key must not reach it, although its handle is
    // already known.
    test_driver::PressKey(VK_DOWN);
    editor->PopupShown = true;
    test_driver::PressKey(VK_DOWN);
    // End belongs to the text even while the list is open. Of the three presses, one arrives in
    // the list.
    test_driver::PressKey(VK_END);
    EXPECT_EQ(listKeys, (std::vector<Word>{VK_DOWN}));
}

TEST_F(InnerTextEditTest, EnterAndEscapeCharactersAreDroppedWhenTheEditorAskedForIt)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "abc");
    std::vector<char> reachedEdit;
    // Records the characters that get as far as the edit's own key press event; an empty list
    // means the character was dropped.
    editor->Edit->OnKeyPress = [&](TObject*, char& key) { reachedEdit.push_back(key); };
    editor->Edit->SetFocus();
    struct Case { bool inplace; bool swallow; bool beepOnEnter; WORD key; bool dropped; };
    // An in-place editor drops both Enter and Escape. Elsewhere the one-time swallow flag drops
    // Escape, and BeepOnEnter set to false drops Enter but lets Escape through.
    const Case cases[] = {
        {false, false, true, VK_RETURN, false},
        {true, false, true, VK_RETURN, true},
        {true, false, true, VK_ESCAPE, true},
        {false, true, true, VK_ESCAPE, true},
        {false, false, false, VK_RETURN, true},
        {false, false, false, VK_ESCAPE, false},
    };
    for (const Case& c : cases) {
        editor->Inplace = c.inplace;
        editor->SwallowKeyPress = c.swallow;
        editor->BeepOnEnter = c.beepOnEnter;
        // The list must be emptied for each case, or a character from an earlier one would hide a
        // drop.
        reachedEdit.clear();
        test_driver::PressKey(c.key);
        EXPECT_EQ(reachedEdit.empty(), c.dropped) << "key " << c.key << " inplace " << c.inplace;
        EXPECT_EQ(editor->Inner()->GetKeyConsumed(), c.dropped) << "key " << c.key;
        // The flag holds for one key press. Left set, it would also drop the next character.
        EXPECT_FALSE(editor->SwallowKeyPress) << "the flag is spent";
    }
}

TEST_F(InnerTextEditTest, ALetterCaseChangeCountsAsAChange)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "Abc");
    IcxInnerTextEdit* inner = editor->Inner();
    TcxCustomInnerTextEditPrevState state;
    SaveInnerTextEditState(inner, /*saveText=*/true, state);
    EXPECT_FALSE(IsInnerTextEditChanged(inner, state));
    inner->SetEditValue(Variant(AnsiString("abc")));
    // The selection is put back so that the letter case is the sole difference: "Abc" against
    // "abc".
    inner->SetSelStart(state.SelStart);
    inner->SetSelLength(state.SelLength);
    EXPECT_TRUE(IsInnerTextEditChanged(inner, state));
    // Without the text saved only the selection counts.
    SaveInnerTextEditState(inner, /*saveText=*/false, state);
    // The text is now quite different, but the state holds none to compare it with, so restoring
    // the selection is enough to count as unchanged.
    inner->SetEditValue(Variant(AnsiString("xyz")));
    inner->SetSelStart(state.SelStart);
    EXPECT_FALSE(IsInnerTextEditChanged(inner, state));
}

TEST_F(InnerTextEditTest, ClipboardMessagesRunTheEditorsOperationsAsTheUser)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "one two");
    const HWND wnd = editor->Edit->GetHandle();
    // Cutting "one" leaves " two". The selection 1 to 4 then covers "two", and pasting over it
    // gives " one".
    SendMessage(wnd, EM_SETSEL, 0, 3);
    SendMessage(wnd, WM_CUT, 0, 0);
    SendMessage(wnd, EM_SETSEL, 1, 4);
    SendMessage(wnd, WM_PASTE, 0, 0);
    EXPECT_EQ(editor->Inner()->GetText(), " one");
    // In a read-only edit the three messages together add a single call, a copy. Nothing is cut,
    // pasted or cleared.
    editor->Inner()->SetReadOnly(true);
    SendMessage(wnd, WM_CUT, 0, 0);
    SendMessage(wnd, WM_PASTE, 0, 0);
    SendMessage(wnd, WM_CLEAR, 0, 0);
    EXPECT_EQ(editor->Calls, (std::vector<std::string>{"cut as user", "paste as user", "copy as user"}));
    // The mark for a change made by the user must be lifted once the operation is over.
    EXPECT_FALSE(editor->UserEdit);
}

TEST_F(InnerTextEditTest, DialogCodeAsksForTabOnlyWhenTheEditorWantsIt)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31});
    const HWND wnd = editor->Edit->GetHandle();
    auto code = [&] { return SendMessage(wnd, WM_GETDLGCODE, 0, 0); };
    EXPECT_NE(code() & DLGC_WANTCHARS, 0);
    // Without a request from the editor, Tab is left to the form for moving the focus.
    EXPECT_EQ(code() & (DLGC_WANTTAB | DLGC_WANTALLKEYS), 0);
    editor->WantTab = true;
    EXPECT_NE(code() & DLGC_WANTTAB, 0);
    // In place, the edit asks for all keys, since they would otherwise be handled as dialog
    // navigation.
    editor->Inplace = true;
    EXPECT_NE(code() & DLGC_WANTALLKEYS, 0);
}

TEST_F(InnerTextEditTest, InputMethodCharacterKeepsTheSelectionUntilItArrives)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "abcdef");
    IcxInnerTextEdit* inner = editor->Inner();
    inner->SetReadOnly(true); // the characters change nothing, so the editor still shows its selection
    const HWND wnd = editor->Edit->GetHandle();
    SendMessage(wnd, EM_SETSEL, 1, 3);
    // A two-byte character packed into one word: 0x82 leads and 0x83 trails. The trail byte is
    // kept as the sign that a character is still on its way.
    SendMessage(wnd, WM_IME_CHAR, 0x8283, 0);
    EXPECT_EQ(inner->GetImeTrailByte(), '\x83');
    inner->SetSelStart(4); // goes to the cache while the character is composed
    // The inner edit answers with the cached 4 while the window still has its selection at 1.
    EXPECT_EQ(inner->GetSelStart(), 4);
    EXPECT_EQ(editor->Edit->GetSelStart(), 1);
    // The character arrives as two messages, one for each byte. After the second the trail byte is
    // cleared and the cached position goes to the window.
    SendMessage(wnd, WM_CHAR, 'x', 0);
    SendMessage(wnd, WM_CHAR, 'y', 0);
    EXPECT_EQ(inner->GetImeTrailByte(), '\0');
    EXPECT_EQ(editor->Edit->GetSelStart(), 4) << "the cached selection is put back";
}

// The editor reads the inner text again and again around a change; whatever the window is told,
// the next read shows the text the window now holds.
TEST_F(InnerTextEditTest, TheTextReadFollowsEveryChangeTheWindowMakes)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31}, "abc");
    IcxInnerTextEdit* inner = editor->Inner();
    const HWND wnd = editor->Edit->GetHandle();
    bool setAgain = false;
    editor->Edit->OnChange = [&](TObject*) {
        // The flag is cleared before the text is set again. That call raises OnChange once more,
        // and a flag still set would make the handler call itself without end.
        if (std::exchange(setAgain, false))
            SetWindowText(wnd, "45");
    };
    struct Case { const char* what; std::function<void()> change; const char* text; };
    // The cases build on each other. The third returns from "45" to "12", typing at position 2
    // makes "123", replacing the first character gives "x23", and undo brings back "123".
    const Case cases[] = {
        {"set", [&] { SetWindowText(wnd, "12"); }, "12"},
        {"set, and set again by its change handler", [&] { setAgain = true; SetWindowText(wnd, "12"); }, "45"},
        {"set once more", [&] { SetWindowText(wnd, "12"); }, "12"},
        {"typed", [&] { SendMessage(wnd, EM_SETSEL, 2, 2); SendMessage(wnd, WM_CHAR, '3', 0); }, "123"},
        {"replaced", [&] { SendMessage(wnd, EM_SETSEL, 0, 1); SendMessage(wnd, EM_REPLACESEL, TRUE, LPARAM("x")); }, "x23"},
        {"undone", [&] { SendMessage(wnd, EM_UNDO, 0, 0); }, "123"},
    };
    for (const Case& c : cases) {
        (void)inner->GetEditValue();
        // The read just before gives a remembered text the chance to go stale, which is what the
        // change must prevent. The second read afterwards checks that the first one did not
        // disturb the result.
        c.change();
        EXPECT_EQ(VarToStr(inner->GetEditValue()), c.text) << c.what;
        EXPECT_EQ(VarToStr(inner->GetEditValue()), c.text) << c.what << ", read again";
    }
}

TEST_F(InnerTextEditTest, PlacementLockKeepsTheBounds)
{
    TTestTextEditor* editor = AddEditor({10, 10, 160, 31});
    const TRect bounds = editor->Edit->GetBoundsRect();
    editor->Inner()->LockPlacement(true);
    // While the lock is held, a request for new bounds has no effect and is not reported as an
    // error.
    editor->Edit->SetBounds(0, 0, 20, 10);
    EXPECT_EQ(editor->Edit->GetBoundsRect(), bounds);
    editor->Inner()->LockPlacement(false);
    editor->Inner()->LockPlacement(false); // never below zero
    // One lock was met by two unlocks. The surplus one must not upset the count, so this move
    // takes effect.
    editor->Edit->SetBounds(0, 0, 20, 10);
    EXPECT_EQ(editor->Edit->GetWidth(), 20);
}

TEST_F(InnerTextEditTest, CaretIndexIsFoundFromTheCaretPosition)
{
    TTestTextEditor* editor = AddEditor({10, 10, 260, 31}, "Привет, world"_cp);
    editor->Edit->SetFocus();
    const HWND wnd = editor->Edit->GetHandle();
    // The text has 13 characters, so 13 is the position behind the last one, where no character
    // stands. Index 6 lies between the Cyrillic word and the comma.
    for (Integer index : {0, 1, 6, 12, 13}) {
        // Equal start and end select nothing and place the caret at that index.
        SendMessage(wnd, EM_SETSEL, index, index);
        EXPECT_EQ(GetCaretCharIndex(wnd), index);
    }
    // With no text there is no character to measure against, and the answer must still be 0.
    editor->Edit->SetText("");
    EXPECT_EQ(GetCaretCharIndex(wnd), 0);
}

}  // namespace
