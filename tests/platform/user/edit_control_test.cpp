/*
 * Tests the edit control in two layers. The first tests drive EditModel directly, with no window,
 * for limits, selection, undo and word boundaries. The rest create real "EDIT" windows in a
 * headless desktop, act on them with messages or simulated keys and mouse, and then read back
 * text, selection, character positions, pixels and the EN_ notifications logged by the parent.
 * MakeEdit empties that log, and tests clear it again after SetFocus when focus notifications
 * would get in the way.
 */
#include "platform/user/edit_control.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/caret.h"
#include "platform/user/clipboard.h"
#include "platform/user/edit_model.h"
#include "platform/user/edit_view.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/sounds.h"
#include "window_test_support.h"

#include <cstring>
#include <utility>
#include <vector>

// The test font advances 8 pixels a character and lines are 16 pixels high, so positions in
// these tables are plain arithmetic.
namespace {

constexpr int kAdvance = 8;
constexpr int kLine = 16;

using Kind = EditModel::ChangeKind;

// ---------------------------------------------------------------------------------------------
// The model alone.

TEST(EditModel, ReplaceSelectionKeepsToTheLimit)
{
    // The room for new text is the limit minus what remains once the selection is gone. "abc" with
    // nothing selected and a limit of 5 leaves 2, so "defgh" is cut to "de". With all of "abc"
    // selected and a limit of 4 the room is 4, giving "defg".
    struct Case
    {
        const char* Text;
        int Anchor;
        int Caret;
        const char* Insert;
        int Limit;
        const char* Expected;
        int ExpectedCaret;
        bool IsCut;
    };
    const Case cases[] = {
        {"abc", 1, 1, "XY", 10, "aXYbc", 3, false},
        {"abc", 0, 3, "XY", 10, "XY", 2, false},       // the selection goes
        {"abc", 3, 1, "", 10, "a", 1, false},         // a reversed selection is deleted the same
        {"abc", 3, 3, "defgh", 5, "abcde", 5, true},  // cut to the room left
        {"abc", 0, 3, "defgh", 4, "defg", 4, true},   // the replaced text makes room
        {"ab", 2, 2, "x\r\ny", 4, "abx", 3, true},    // never half a line break
        {"abcde", 5, 5, "x", 5, "abcde", 5, true},    // full: nothing goes in
    };
    for (const Case& c : cases) {
        EditModel model;
        model.SetText(c.Text);
        model.SetLimit(c.Limit);
        model.SetSelection(c.Anchor, c.Caret);
        // For "ab" plus "x\r\ny" with a limit of 4 the room is 2. "x\r" would fit, but it splits
        // the break, so only "x" goes in and the result counts as cut.
        const EditModel::ReplaceResult result = model.ReplaceSelection(c.Insert, true);
        EXPECT_EQ(model.Text(), c.Expected) << c.Text << " + " << c.Insert;
        EXPECT_EQ(model.Caret(), c.ExpectedCaret) << c.Text << " + " << c.Insert;
        EXPECT_FALSE(model.HasSelection());
        EXPECT_EQ(result.IsCut, c.IsCut) << c.Text << " + " << c.Insert;
    }
}

TEST(EditModel, SelectionNeverSplitsALineBreak)
{
    EditModel model;
    model.SetText("ab\r\ncd");
    // The text has CR at 2 and LF at 3, so position 3 lies inside the break and moves back to 2.
    model.SetSelection(3, 3);
    EXPECT_EQ(model.Caret(), 2);
    // Positions outside the text are clamped, here to 0 and to the length 6.
    model.SetSelection(-5, 100);
    EXPECT_EQ(model.SelStart(), 0);
    EXPECT_EQ(model.SelEnd(), 6);
}

TEST(EditModel, TypingUndoesAsOneStepAndUndoTwiceRedoes)
{
    EditModel model;
    model.SetText("x");
    model.SetSelection(1, 1);
    // Each letter arrives as a change of its own, as from the keyboard. The Typing kind lets
    // neighbouring changes merge into one undo step.
    for (char c : std::string("abc"))
        model.ReplaceSelection(std::string_view(&c, 1), true, Kind::Typing);
    EXPECT_EQ(model.Text(), "xabc");
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Text(), "x");
    EXPECT_EQ(model.Caret(), 1);
    // There is one step to go back to, and undoing swaps it: a second Undo puts the typed text in
    // again.
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Text(), "xabc");
    EXPECT_EQ(model.SelStart(), 1);  // the redone text comes back selected
    EXPECT_EQ(model.SelEnd(), 4);
}

TEST(EditModel, BackspacesUndoAsOneStepAndUnrecordedChangesForgetUndo)
{
    EditModel model;
    model.SetText("hello");
    // Selects (5, 4), (4, 3) and (3, 2) in turn, the way Backspace would, removing "o", "l" and
    // "l". The Deleting kind merges them into one step.
    for (int caret = 5; caret > 2; --caret) {
        model.SetSelection(caret, caret - 1);
        model.ReplaceSelection({}, true, Kind::Deleting);
    }
    EXPECT_EQ(model.Text(), "he");
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Text(), "hello");

    // After the Undo above there is still a step that could be redone. A change made without undo
    // must drop it, because its positions would no longer fit the text.
    model.ReplaceSelection("!", /*canUndo=*/false);
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Undo());
}

TEST(EditModel, WordsAreSeparatedByBlanksAndBreaks)
{
    EditModel model;
    // "one" is 0 to 3, two blanks follow, "two.x" is 5 to 10, CR LF takes 10 and 11, and "three"
    // is 12 to 17. A break is a stop of its own: going left from 12 ends at 10, not at 5.
    model.SetText("one  two.x\r\nthree");
    struct Case { int Pos; int Left; int Right; int WordStart; int WordEnd; };
    const Case cases[] = {
        {0, 0, 5, 0, 3},
        {2, 0, 5, 0, 3},
        {4, 0, 5, 3, 5},    // in the blanks: the blanks are the double-clicked "word"
        {7, 5, 10, 5, 10},  // punctuation is part of a word
        {10, 5, 12, 5, 10}, // at the end of a line: Right crosses the break
        {12, 10, 17, 12, 17},
        {17, 12, 17, 12, 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.WordLeft(c.Pos), c.Left) << c.Pos;
        EXPECT_EQ(model.WordRight(c.Pos), c.Right) << c.Pos;
        // Starts at -1, which is no valid position, so an answer that was never filled in shows up
        // as a failure.
        int start = -1;
        int end = -1;
        model.WordAt(c.Pos, start, end);
        EXPECT_EQ(start, c.WordStart) << c.Pos;
        EXPECT_EQ(end, c.WordEnd) << c.Pos;
    }
}

// ---------------------------------------------------------------------------------------------
// The window class.

class EditControlTest : public HeadlessWindowTest
{
protected:
    // The base class must be set up and the EDIT class registered before a test can create a
    // window. The font height is negative because that asks for a character height and not a cell
    // height.
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        RegisterEditClass();
        LOGFONT logFont;
        logFont.lfHeight = -kLine;
        std::strcpy(logFont.lfFaceName, kTestFontFace);
        FFont = CreateFontIndirect(&logFont);
        FParent = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
        ASSERT_NE(FParent, nullptr);
    }

    // Destroying the parent takes its child edits with it. Only then is the font deleted, since
    // the edits were still using it.
    void TearDown() override
    {
        DestroyWindow(FParent);
        DeleteObject(FFont);
        HeadlessWindowTest::TearDown();
    }

    // An edit without a border at (10, 10) in the parent, in the test font.
    HWND MakeEdit(DWORD style, const char* text = "", int width = 200, int height = kLine * 3)
    {
        // For a child window the menu argument is the control ID. Notifications looks for the same
        // 7, so the two must change together.
        HWND edit = CreateWindowEx(0, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, FParent,
                                   reinterpret_cast<HMENU>(std::intptr_t(7)), nullptr, nullptr);
        EXPECT_NE(edit, nullptr);
        SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), TRUE);
        // Drops whatever creation and WM_SETFONT caused, so tests see only the notifications of
        // their own actions.
        gMessageLog.clear();
        return edit;
    }

    // Asks through pointers because they carry full 32-bit positions, while the packed return
    // value has just 16 bits for each end. The smaller position comes first, so this does not tell
    // where the caret is.
    static std::pair<int, int> Sel(HWND edit)
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    // The EN_ codes the parent received from the edit, in order.
    static std::vector<WORD> Notifications(HWND edit)
    {
        std::vector<WORD> out;
        // WM_COMMAND carries the window in lParam, the control ID in the low word of wParam and
        // the code in the high word. All test edits share ID 7, so the handle is what tells two of
        // them apart.
        for (const LoggedMessage& m : LoggedOf(WM_COMMAND))
            if (reinterpret_cast<HWND>(m.LParam) == edit && LOWORD(m.WParam) == 7)
                out.push_back(HIWORD(m.WParam));
        return out;
    }

    // The block is one byte longer than the text for the terminating zero. Once SetClipboardData
    // takes the block the clipboard owns it, so it is not freed here.
    static void PutOnClipboard(const AnsiString& text)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }

    // The handle still belongs to the clipboard, so the text is copied out while the block is
    // locked and the clipboard open. An empty answer can mean no text or a clipboard that did not
    // open.
    static AnsiString ClipboardText()
    {
        AnsiString text;
        if (!OpenClipboard(nullptr))
            return text;
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(data)));
            GlobalUnlock(reinterpret_cast<HGLOBAL>(data));
        }
        CloseClipboard();
        return text;
    }

    // The halves go through SHORT so that a character scrolled off to the left gets a negative
    // coordinate. Without the cast -8 would read as 65528.
    static TPoint PosFromChar(HWND edit, int index)
    {
        const LRESULT answer = SendMessage(edit, EM_POSFROMCHAR, WPARAM(index), 0);
        return {static_cast<SHORT>(LOWORD(answer)), static_cast<SHORT>(HIWORD(answer))};
    }

    void ClickAt(HWND edit, int x, int y) { test_driver::Click(test_driver::ScreenPointOf(edit, {x, y})); }

    HWND FParent = nullptr;
    HFONT FFont = nullptr;
};

// A measure asked again for the text it measured last answers from what it kept: each answer
// equals a fresh measure's, across another text, a password character and another font.
TEST_F(EditControlTest, RepeatedMeasuresAnswerAsFreshOnes)
{
    LOGFONT logFont;
    logFont.lfHeight = -2 * kLine;
    std::strcpy(logFont.lfFaceName, kTestFontFace);
    const HFONT large = CreateFontIndirect(&logFont);
    struct Step
    {
        HFONT Font;
        char PasswordChar;
        const char* Text;
    };
    // The order matters: an immediate repeat, a return after another text, the same text with and
    // without a password character, the same text in a larger font, and at last an empty text.
    const Step steps[] = {
        {FFont, 0, "ab\tc"}, {FFont, 0, "ab\tc"}, {FFont, 0, "xy"},     {FFont, 0, "ab\tc"},
        {FFont, '*', "ab\tc"}, {FFont, 0, "ab\tc"}, {large, 0, "ab\tc"}, {large, 0, ""},
    };
    EditMeasure kept;
    // Begins with a value no step expects, and is then reused without clearing, so leftovers from
    // an earlier answer would show in the comparison.
    std::vector<int> keptAdvances{99};
    for (const Step& step : steps) {
        // Setting the font again could discard what was kept, so it is set only when it changes.
        // Repeated steps then really test the kept answer.
        if (kept.Font() != step.Font)
            kept.SetFont(step.Font);
        kept.SetPasswordChar(step.PasswordChar);
        kept.Advances(step.Text, keptAdvances);
        EditMeasure fresh;
        fresh.SetFont(step.Font);
        fresh.SetPasswordChar(step.PasswordChar);
        std::vector<int> freshAdvances;
        fresh.Advances(step.Text, freshAdvances);
        EXPECT_EQ(keptAdvances, freshAdvances) << step.Text << " " << int(step.PasswordChar);
    }
    DeleteObject(large);
}

TEST_F(EditControlTest, ReplaceSelLeavesTheCaretAfterTheTextAndNotifies)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "hello world");
    // Selects "world", 6 to 11. "there" is just as long, so the caret ends at 6 + 5 = 11.
    SendMessage(edit, EM_SETSEL, 6, 11);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("there"));
    EXPECT_EQ(GetWindowTextString(edit), "hello there");
    EXPECT_EQ(Sel(edit), std::make_pair(11, 11));
    EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

    // Undo puts the replaced word back, selected; EM_REPLACESEL without undo forgets the step.
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(GetWindowTextString(edit), "hello world");
    EXPECT_EQ(Sel(edit), std::make_pair(6, 11));
    // The undo left "world" selected, so this replaces that word and needs no new EM_SETSEL.
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("Мир"_cp.c_str()));
    EXPECT_EQ(GetWindowTextString(edit), "hello Мир"_cp);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
}

TEST_F(EditControlTest, SetSelAndGetSel)
{
    HWND edit = MakeEdit(ES_MULTILINE, "abc\r\ndef");
    struct Case { WPARAM Start; LPARAM End; int ExpectedStart; int ExpectedEnd; };
    // The text is 8 characters long with CR at 3 and LF at 4. The rows share one edit, and the
    // last row relies on the one before it having left the caret at 8.
    const Case cases[] = {
        {0, -1, 0, 8},                   // all
        {5, 2, 2, 5},                    // reversed: GETSEL answers in order
        {4, 4, 3, 3},                    // inside CR LF: moved before the break
        {2, 100, 2, 8},                  // clamped to the text
        {WPARAM(-1), 0, 8, 8},           // -1 drops the selection, the caret stays
    };
    for (const Case& c : cases) {
        SendMessage(edit, EM_SETSEL, c.Start, c.End);
        EXPECT_EQ(Sel(edit), std::make_pair(c.ExpectedStart, c.ExpectedEnd)) << c.Start << "," << c.End;
    }
    // With null pointers the answer comes packed in the return value alone.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(8, 8));
    EXPECT_TRUE(Notifications(edit).empty()) << "selecting changes no text";
}

TEST_F(EditControlTest, LimitTextCutsPastedAndTypedTextButNotSetText)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "ab");
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 5);
    SendMessage(edit, EM_SETSEL, 2, 2);
    // Six characters meet a room of 5 - 2 = 3, so "cde" goes in. EN_MAXTEXT comes before the two
    // change notifications.
    PutOnClipboard("cdefgh");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextString(edit), "abcde");
    EXPECT_EQ(Sel(edit), std::make_pair(5, 5));
    EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));

    SetFocus(edit);
    // SetFocus has just sent EN_SETFOCUS, which would spoil the exact comparison below.
    gMessageLog.clear();
    test_driver::TypeText("x");
    EXPECT_EQ(GetWindowTextString(edit), "abcde");
    // With no room left nothing changes, so EN_UPDATE and EN_CHANGE must stay away.
    EXPECT_EQ(Notifications(edit), std::vector<WORD>{EN_MAXTEXT});

    SetWindowText(edit, "longer than five");
    EXPECT_EQ(GetWindowTextString(edit), "longer than five");
    // 0 lifts the limit.
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), EditModel::kMaxLimit);
}

TEST_F(EditControlTest, UndoAfterTyping)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SetFocus(edit);
    test_driver::TypeText("abc");
    EXPECT_EQ(GetWindowTextString(edit), "abc");
    // The three letters were typed in a row and form one step, so a single Ctrl+Z removes them
    // all. WM_UNDO then brings them back.
    test_driver::PressKey('Z', test_driver::kCtrl);
    EXPECT_EQ(GetWindowTextString(edit), "");
    SendMessage(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(GetWindowTextString(edit), "abc");
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(GetWindowTextString(edit), "abc");
}

TEST_F(EditControlTest, MarginsAndAlignmentPlaceCharacters)
{
    // 200 pixels wide, margins 5 and 7: a format width of 188; "abcd" is 32 pixels.
    struct Case { DWORD Style; int FirstX; };
    // Centred text starts at 5 + 156 / 2 = 83, right-aligned text at 5 + 156 = 161.
    const Case cases[] = {
        {ES_LEFT, 5},
        {ES_CENTER, 5 + (188 - 32) / 2},
        {ES_RIGHT, 5 + 188 - 32},
    };
    for (const Case& c : cases) {
        HWND edit = MakeEdit(c.Style, "abcd");
        SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(5, 7));
        EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELRESULT(5, 7));
        RECT rect{};
        SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
        // The right edge is 200 - 7 = 193. The rectangle is in client coordinates, so the edit's
        // place in its parent plays no part.
        EXPECT_EQ(rect, (TRect{5, 0, 193, kLine * 3}));
        EXPECT_EQ(PosFromChar(edit, 0), (TPoint{c.FirstX, 0})) << c.Style;
        EXPECT_EQ(PosFromChar(edit, 3), (TPoint{c.FirstX + 3 * kAdvance, 0})) << c.Style;
        EXPECT_EQ(PosFromChar(edit, 4), (TPoint{c.FirstX + 4 * kAdvance, 0})) << c.Style;
        // Index 4, just after the last character, still has a position. Index 5 is past the end of
        // the text and answers -1.
        EXPECT_EQ(SendMessage(edit, EM_POSFROMCHAR, 5, 0), -1);
        // EM_CHARFROMPOS is the inverse, rounding to the nearer boundary.
        EXPECT_EQ(LOWORD(SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(c.FirstX + 2 * kAdvance + 3, 4))), 2);
        // A character is 8 pixels wide: 3 pixels in is nearer to its left boundary, index 2, and 5
        // pixels in is nearer to the next, index 3.
        EXPECT_EQ(LOWORD(SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(c.FirstX + 2 * kAdvance + 5, 4))), 3);
        DestroyWindow(edit);
    }
}

TEST_F(EditControlTest, SetRectMovesTheText)
{
    HWND edit = MakeEdit(ES_MULTILINE, "ab\r\ncd");
    const RECT rect{20, 4, 180, 40};
    SendMessage(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
    // Index 5 is "d", column 1 of the second line, so it sits at (20 + 8, 4 + 16) = (28, 20).
    EXPECT_EQ(PosFromChar(edit, 5), (TPoint{20 + kAdvance, 4 + kLine}));
    RECT back{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back, rect);
    SendMessage(edit, EM_SETRECT, 0, 0);  // back to the client area
    EXPECT_EQ(PosFromChar(edit, 5), (TPoint{kAdvance, kLine}));
}

TEST_F(EditControlTest, MultiLineLinesWrapAtWords)
{
    // 80 pixels hold ten characters; blanks stay at the end of the line they follow.
    HWND edit = MakeEdit(ES_MULTILINE, "hello world again\r\n\r\nabcdefghijklm", 80, kLine * 4);
    struct Line { int Index; int Length; const char* Text; };
    // "hello world" would take 11 characters, so the line breaks before "world". A word longer
    // than the line is split after ten. Lengths count the trailing blank but not CR LF, which is
    // why "again" starts at 12 and the empty line at 12 + 5 + 2 = 19.
    const Line lines[] = {
        {0, 6, "hello "}, {6, 6, "world "}, {12, 5, "again"}, {19, 0, ""}, {21, 10, "abcdefghij"}, {31, 3, "klm"},
    };
    ASSERT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 6);
    for (int i = 0; i < 6; ++i) {
        const Line& l = lines[i];
        EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, i, 0), l.Index) << i;
        // EM_LINELENGTH takes the index of a character in the line, not a line number.
        EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, l.Index, 0), l.Length) << i;
        EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, l.Index, 0), i) << i;
        EXPECT_EQ(SendMessage(edit, EM_EXLINEFROMCHAR, 0, l.Index), i) << i;
        char buffer[32] = {};
        // EM_GETLINE reads the buffer's capacity from its first two bytes. The copied text gets no
        // terminating zero, so the returned count has to bound the string.
        const WORD size = sizeof(buffer);
        std::memcpy(buffer, &size, sizeof(size));
        const LRESULT copied = SendMessage(edit, EM_GETLINE, i, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::string(buffer, std::size_t(copied)), l.Text) << i;
    }
    // The six lines are numbered 0 to 5, so 6 is past the end.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 6, 0), -1);
    EXPECT_EQ(PosFromChar(edit, 13), (TPoint{kAdvance, 2 * kLine}));

    // Caret line (-1), and the unselected rest of the selected lines.
    SendMessage(edit, EM_SETSEL, 8, 14);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, WPARAM(-1), 0), 12);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, WPARAM(-1), 0), 2 + 3);

    // With ES_AUTOHSCROLL nothing wraps.
    HWND wide = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, "hello world again\r\nx", 80);
    EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditControlTest, SingleLineKeys)
{
    struct Case
    {
        int Caret;
        WORD Key;
        unsigned Modifiers;
        const char* Text;
        int Start;
        int End;
    };
    using test_driver::kCtrl;
    using test_driver::kShift;
    const char* text = "one two three";
    // "two" starts at 4 and "three" at 8. Ctrl+Left goes to the start of the current word, and
    // from there to the word before. Down has no line to go to in a single-line edit and moves
    // right by one.
    const Case cases[] = {
        {5, VK_HOME, 0, text, 0, 0},
        {5, VK_END, 0, text, 13, 13},
        {5, VK_LEFT, 0, text, 4, 4},
        {5, VK_RIGHT, 0, text, 6, 6},
        {5, VK_LEFT, kCtrl, text, 4, 4},
        {4, VK_LEFT, kCtrl, text, 0, 0},
        {5, VK_RIGHT, kCtrl, text, 8, 8},
        {5, VK_RIGHT, kShift, text, 5, 6},
        {5, VK_END, kShift, text, 5, 13},
        {5, VK_HOME, kShift, text, 0, 5},
        {5, VK_LEFT, kCtrl | kShift, text, 4, 5},
        {5, VK_DOWN, 0, text, 6, 6},
        {5, VK_DELETE, 0, "one to three", 5, 5},
        {5, VK_BACK, 0, "one wo three", 4, 4},
        {0, VK_BACK, 0, text, 0, 0},
        {13, VK_DELETE, 0, text, 13, 13},
    };
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SetFocus(edit);
    for (const Case& c : cases) {
        // The deleting rows change the text, so text and caret are put back before each key.
        SetWindowText(edit, text);
        SendMessage(edit, EM_SETSEL, c.Caret, c.Caret);
        test_driver::PressKey(c.Key, c.Modifiers);
        EXPECT_EQ(GetWindowTextString(edit), c.Text) << "key " << c.Key << " mods " << c.Modifiers << " at " << c.Caret;
        EXPECT_EQ(Sel(edit), std::make_pair(c.Start, c.End))
            << "key " << c.Key << " mods " << c.Modifiers << " at " << c.Caret;
    }

    // A collapsing selection keeps the edge the arrow points at; Delete takes the selection.
    SetWindowText(edit, text);
    SendMessage(edit, EM_SETSEL, 4, 7);
    test_driver::PressKey(VK_LEFT);
    EXPECT_EQ(Sel(edit), std::make_pair(4, 4));
    // Takes the blank along with "two", so exactly one blank is left between the other words and
    // nine characters remain.
    SendMessage(edit, EM_SETSEL, 4, 8);
    test_driver::PressKey(VK_DELETE);
    EXPECT_EQ(GetWindowTextString(edit), "one three");
    test_driver::PressKey('A', kCtrl);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 9));
}

TEST_F(EditControlTest, MultiLineKeysKeepTheColumn)
{
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN, "abcdef\r\nab\r\nabcdefgh", 200, kLine * 5);
    SetFocus(edit);
    // The lines start at 0, 8 and 12, and the text ends at 20. The column aimed for, 5, survives
    // the stop on the short line: 8 + 2 = 10 is its end, and the next Down reaches 12 + 5 = 17.
    SendMessage(edit, EM_SETSEL, 5, 5);
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Sel(edit), std::make_pair(10, 10));  // the short line's end
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Sel(edit), std::make_pair(17, 17));  // back at column 5
    test_driver::PressKey(VK_UP, test_driver::kShift);
    // The anchor stays at 17 while the caret goes up to 10.
    EXPECT_EQ(Sel(edit), std::make_pair(10, 17));
    test_driver::PressKey(VK_HOME);
    EXPECT_EQ(Sel(edit), std::make_pair(8, 8));
    test_driver::PressKey(VK_END, test_driver::kCtrl);
    EXPECT_EQ(Sel(edit), std::make_pair(20, 20));
    test_driver::PressKey(VK_HOME, test_driver::kCtrl | test_driver::kShift);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 20));
    // Left from the start of a line steps over the whole CR LF.
    SendMessage(edit, EM_SETSEL, 8, 8);
    test_driver::PressKey(VK_LEFT);
    EXPECT_EQ(Sel(edit), std::make_pair(6, 6));
    test_driver::PressKey(VK_RIGHT);
    EXPECT_EQ(Sel(edit), std::make_pair(8, 8));
    // At the start of a line Backspace removes CR and LF together, so no half break is left
    // behind.
    test_driver::PressKey(VK_BACK);
    EXPECT_EQ(GetWindowTextString(edit), "abcdefab\r\nabcdefgh");
}

TEST_F(EditControlTest, ReturnBreaksTheLineOnlyWhereWanted)
{
    struct Case { DWORD Style; const char* Expected; };
    // Return goes in as CR LF only when both styles are present. In the other rows it adds nothing
    // and "b" follows "a" directly.
    const Case cases[] = {
        {ES_MULTILINE | ES_WANTRETURN, "a\r\nb"},
        {ES_MULTILINE, "ab"},
        {ES_AUTOHSCROLL, "ab"},
    };
    for (const Case& c : cases) {
        HWND edit = MakeEdit(c.Style);
        SetFocus(edit);
        test_driver::TypeText("a");
        test_driver::PressKey(VK_RETURN);
        test_driver::TypeText("b");
        EXPECT_EQ(GetWindowTextString(edit), c.Expected) << c.Style;
        DestroyWindow(edit);
    }
}

TEST_F(EditControlTest, StylesFilterWhatIsTyped)
{
    struct Case { DWORD Style; const char* Typed; const char* Expected; int Beeps; };
    // A refused character beeps once: "a" and "b" for the number style, all three letters for the
    // read-only one. Changing the case is no refusal and stays silent.
    const Case cases[] = {
        {ES_NUMBER, "a1b2", "12", 2},
        {ES_UPPERCASE, "abc", "ABC", 0},
        {ES_LOWERCASE, "AbC", "abc", 0},
        {ES_READONLY, "abc", "", 3},
    };
    for (const Case& c : cases) {
        HWND edit = MakeEdit(ES_AUTOHSCROLL | c.Style);
        SetFocus(edit);
        // The counter keeps running across rows, so only the difference belongs to this one.
        const int beeps = MessageBeepCount();
        test_driver::TypeText(c.Typed);
        EXPECT_EQ(GetWindowTextString(edit), c.Expected) << c.Style;
        EXPECT_EQ(MessageBeepCount() - beeps, c.Beeps) << c.Style;
        DestroyWindow(edit);
    }
    // Russian letters change case through the code page.
    HWND upper = MakeEdit(ES_AUTOHSCROLL | ES_UPPERCASE);
    // The letter is sent as its code page byte. The cast to BYTE keeps a negative char from being
    // sign-extended into a large WPARAM.
    SendMessage(upper, WM_CHAR, static_cast<BYTE>("ж"_cp[0]), 0);
    EXPECT_EQ(GetWindowTextString(upper), "Ж"_cp);
}

TEST_F(EditControlTest, ReadOnlyRefusesEditsButNotPrograms)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "abc");
    EXPECT_TRUE(SendMessage(edit, EM_SETREADONLY, TRUE, 0));
    EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
    // With everything selected, a cut, clear or paste that got through would be sure to change the
    // text.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_CUT, 0, 0);
    SendMessage(edit, WM_CLEAR, 0, 0);
    PutOnClipboard("zz");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextString(edit), "abc");
    // The whole text is still selected, so "xyz" replaces it all. The read-only style stops the
    // user's commands, not this message.
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("xyz"));
    EXPECT_EQ(GetWindowTextString(edit), "xyz");
    SendMessage(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditControlTest, ClipboardMessagesAndKeys)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "one two");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, 3);
    test_driver::PressKey('C', test_driver::kCtrl);
    EXPECT_EQ(ClipboardText(), "one");
    SendMessage(edit, EM_SETSEL, 4, 7);
    test_driver::PressKey('X', test_driver::kCtrl);
    EXPECT_EQ(ClipboardText(), "two");
    EXPECT_EQ(GetWindowTextString(edit), "one ");
    SendMessage(edit, EM_SETSEL, 0, 0);
    test_driver::PressKey('V', test_driver::kCtrl);
    EXPECT_EQ(GetWindowTextString(edit), "twoone ");
    // Cutting "one " leaves "two" with the caret at 3, so the paste that follows restores the same
    // text.
    SendMessage(edit, EM_SETSEL, 3, 7);
    test_driver::PressKey(VK_DELETE, test_driver::kShift);  // cut
    EXPECT_EQ(ClipboardText(), "one ");
    test_driver::PressKey(VK_INSERT, test_driver::kShift);  // paste
    EXPECT_EQ(GetWindowTextString(edit), "twoone ");
    SendMessage(edit, EM_SETSEL, 0, 3);
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), "two");
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(GetWindowTextString(edit), "one ");

    // A single line takes only the first line of what is pasted.
    PutOnClipboard("first\r\nsecond");
    // The clear above left the caret at 0, so "first" lands in front of "one ".
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextString(edit), "firstone ");
}

TEST_F(EditControlTest, PasswordShowsStarsAndKeepsTheTextOffTheClipboard)
{
    HWND edit = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
    EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    // Puts a known text on the clipboard, so that a refused copy can be told from one that emptied
    // it.
    PutOnClipboard("before");
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_COPY, 0, 0);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_EQ(GetWindowTextString(edit), "secret");
    // Character 0 ends the hiding and takes the ES_PASSWORD style away too. The selection is
    // untouched, so the next WM_COPY takes the whole text.
    SendMessage(edit, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_FALSE(GetWindowLong(edit, GWL_STYLE) & ES_PASSWORD);
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), "secret");
}

TEST_F(EditControlTest, MouseClickShiftClickDragAndDoubleClick)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "one two three");
    ClickAt(edit, 3 * kAdvance + 2, 5);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Sel(edit), std::make_pair(3, 3));
    EXPECT_EQ(Notifications(edit).front(), EN_SETFOCUS);
    ClickAt(edit, 6 * kAdvance + 6, 5);  // past the middle of "w": after it
    EXPECT_EQ(Sel(edit), std::make_pair(7, 7));

    // Shift is held down around the click and released after it. The earlier click at 7 stays the
    // anchor and the caret goes to 1, which reads back as (1, 7).
    PostNativeKey(VK_SHIFT, true);
    ClickAt(edit, 1 * kAdvance, 5);
    PostNativeKey(VK_SHIFT, false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Sel(edit), std::make_pair(1, 7));

    // The drag starts at x = 33, nearest to index 4, and ends at x = 124, past the text's end at
    // 104, so the caret stops at 13. The mouse capture must be given up when the button is
    // released.
    test_driver::Drag(test_driver::ScreenPointOf(edit, {4 * kAdvance + 1, 5}),
                      test_driver::ScreenPointOf(edit, {13 * kAdvance + 20, 5}));
    EXPECT_EQ(Sel(edit), std::make_pair(4, 13));
    EXPECT_EQ(GetCapture(), nullptr);

    // x = 74 falls inside "three", so the word from 8 to 13 is selected.
    test_driver::DoubleClick(test_driver::ScreenPointOf(edit, {9 * kAdvance + 2, 5}));
    EXPECT_EQ(Sel(edit), std::make_pair(8, 13));
}

TEST_F(EditControlTest, MouseInMultiLinePicksTheLine)
{
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, "abc\r\ndefgh\r\nij", 200, kLine * 3);
    ClickAt(edit, 4 * kAdvance + 1, kLine + 3);
    EXPECT_EQ(Sel(edit), std::make_pair(9, 9));
    ClickAt(edit, 150, 2 * kLine + 3);  // right of the last line: its end
    EXPECT_EQ(Sel(edit), std::make_pair(14, 14));
    // The low word is the character, 5 + 2 = 7, and the high word is its line.
    EXPECT_EQ(SendMessage(edit, EM_CHARFROMPOS, 0, MAKELPARAM(2 * kAdvance, kLine + 1)), MAKELRESULT(7, 1));
}

TEST_F(EditControlTest, FocusNotificationsAndCaret)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "abc");
    // Made before any focus change because MakeEdit clears the log. It has the same ID and place
    // as the first edit, so only the handle keeps its notifications out of the list checked below.
    HWND other = MakeEdit(ES_AUTOHSCROLL);
    SetFocus(edit);
    EXPECT_EQ(CaretOwner(), edit);
    SendMessage(edit, EM_SETSEL, 2, 2);
    TPoint caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(caret, (TPoint{2 * kAdvance, 0}));
    SetFocus(other);
    EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
    // There is one caret, and it moves to the edit that takes the focus.
    EXPECT_EQ(CaretOwner(), other);
}

TEST_F(EditControlTest, MultiLineScrolling)
{
    AnsiString text;
    // Builds ten lines, "0" to "9", joined by CR LF and with none after the last. That makes 9 * 3
    // + 1 = 28 characters.
    for (int i = 0; i < 10; ++i)
        text += (i ? "\r\n" : "") + AnsiString(1, char('0' + i));
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL, text.c_str(), 200, kLine * 3);
    EXPECT_TRUE(SendMessage(edit, EM_LINESCROLL, 0, 4));
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    EXPECT_EQ(PosFromChar(edit, SendMessage(edit, EM_LINEINDEX, 5, 0)), (TPoint{0, kLine}));
    SendMessage(edit, EM_LINESCROLL, 0, 100);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 7);  // the last line stays at the bottom
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &info));
    // The range ends at the last line's index. With a page of 3 the furthest position is 9 - 3 + 1
    // = 7, the same stop the view reached.
    EXPECT_EQ(info.nMax, 9);
    EXPECT_EQ(info.nPage, 3u);
    EXPECT_EQ(info.nPos, 7);

    // The caret brought into view; EM_SETSEL alone does not scroll.
    SendMessage(edit, EM_SETSEL, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 7);
    SendMessage(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    // The bar and the wheel scroll and tell the parent.
    SendMessage(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    // Only the bar's scroll is in the log: the EM_LINESCROLL and EM_SCROLLCARET calls before it
    // told the parent nothing.
    EXPECT_EQ(Notifications(edit), std::vector<WORD>{EN_VSCROLL});
    SetFocus(edit);
    // One notch towards the user moves three lines, from 1 to 4.
    test_driver::Wheel(test_driver::ScreenPointOf(edit), -1);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    // A page is three lines, so the view goes from 4 to 1. The answer holds the lines moved, -3,
    // in the low word and TRUE in the high word.
    EXPECT_EQ(MAKELRESULT(WORD(-3), TRUE), SendMessage(edit, EM_SCROLL, SB_PAGEUP, 0));

    // Page keys move the caret and the view by a page; the view stops with the last line at the
    // bottom. Line k starts at 3k.
    struct Step { WORD Key; int Caret; int FirstLine; };
    const Step steps[] = {
        {VK_NEXT, 9, 3}, {VK_NEXT, 18, 6}, {VK_NEXT, 27, 7}, {VK_NEXT, 28, 7}, {VK_PRIOR, 19, 4},
    };
    SendMessage(edit, EM_SETSEL, 0, 0);
    SendMessage(edit, EM_SCROLLCARET, 0, 0);
    for (const Step& s : steps) {
        test_driver::PressKey(s.Key);
        EXPECT_EQ(Sel(edit).second, s.Caret) << s.Key;
        EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), s.FirstLine) << s.Key;
    }
}

TEST_F(EditControlTest, HorizontalBarScrollsWithinTheWidestLine)
{
    // 26 characters are 208 pixels in a 200-pixel view; with the caret's column 9 may scroll off.
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, "abcdefghijklmnopqrstuvwxyz\r\nab", 200,
                         kLine * 4);
    // One step of the bar is one character width, 8 pixels.
    SendMessage(edit, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(PosFromChar(edit, 0).X, -kAdvance);
    EXPECT_EQ(Notifications(edit), std::vector<WORD>{EN_HSCROLL});
    // Five more columns would ask for 8 + 40 = 48 pixels. The view stops at 208 + 1 - 200 = 9.
    SendMessage(edit, EM_LINESCROLL, 5, 0);
    EXPECT_EQ(PosFromChar(edit, 0).X, -9);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    ASSERT_TRUE(GetScrollInfo(edit, SB_HORZ, &info));
    EXPECT_EQ(info.nPos, 9);
    SendMessage(edit, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(PosFromChar(edit, 0).X, 0);
}

TEST_F(EditControlTest, SingleLineScrollsSidewaysOnlyWithAutoHScroll)
{
    // 80 pixels: ten characters with room for the caret only with nine.
    HWND scrolling = MakeEdit(ES_AUTOHSCROLL, "", 80, kLine);
    SetFocus(scrolling);
    test_driver::TypeText("abcdefghijkl");
    EXPECT_EQ(GetWindowTextString(scrolling), "abcdefghijkl");
    // In a single-line edit this message answers the first visible character instead of a line.
    EXPECT_GT(SendMessage(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    const TPoint end = PosFromChar(scrolling, 12);
    // Twelve characters take 96 pixels, so the view has to scroll. The end of the text may be at
    // 79 at most, which leaves the caret a visible column.
    EXPECT_LE(end.X, 80 - 1);
    EXPECT_GE(end.X, 0);
    test_driver::PressKey(VK_HOME);
    EXPECT_EQ(SendMessage(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    HWND fixed = MakeEdit(0, "", 80, kLine);
    SetFocus(fixed);
    gMessageLog.clear();
    test_driver::TypeText("abcdefghijkl");
    // Nine characters take 72 pixels. A tenth would reach 80 and leave no column for the caret, so
    // the rest is refused.
    EXPECT_EQ(GetWindowTextString(fixed), "abcdefghi");
    const std::vector<WORD> codes = Notifications(fixed);
    // The log also holds the updates of the letters that went in, so the check is only that the
    // code occurs.
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
}

TEST_F(EditControlTest, SelectionIsPaintedOnlyWhileFocusedUnlessNoHideSel)
{
    struct Case { DWORD Style; bool IsFocused; bool IsHighlighted; };
    const Case cases[] = {
        {0, true, true},
        {0, false, false},
        {ES_NOHIDESEL, false, true},
    };
    for (const Case& c : cases) {
        HWND edit = MakeEdit(ES_AUTOHSCROLL | c.Style, "abcd");
        SendMessage(edit, EM_SETSEL, 1, 3);
        // Focusing the parent is how the edit is left without focus in this row.
        SetFocus(c.IsFocused ? edit : FParent);
        UpdateWindow(FParent);
        UpdateWindow(edit);
        // The last column of a glyph cell is background, so it shows the selection colour alone.
        const COLORREF inside = test_driver::ReadPixel(test_driver::ScreenPointOf(edit, {2 * kAdvance - 1, 8}));
        // The selection covers x from 8 to 24. The first sample, at 15, lies in it, and this one,
        // at 31, is in the last character, outside it.
        const COLORREF outside = test_driver::ReadPixel(test_driver::ScreenPointOf(edit, {4 * kAdvance - 1, 8}));
        EXPECT_EQ(inside == GetSysColor(COLOR_HIGHLIGHT), c.IsHighlighted) << c.Style << " " << c.IsFocused;
        EXPECT_EQ(outside, GetSysColor(COLOR_WINDOW));
        // The edits are all created in the same place, so this one has to go before the next is
        // sampled.
        DestroyWindow(edit);
    }
}

TEST_F(EditControlTest, ParentPicksTheColours)
{
    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    std::vector<UINT> asked;
    // The answer function refers to the local brush and vector, so it is removed before they go
    // away. The edit is destroyed while the function is still in place, and the brush is deleted
    // last.
    gRecorderAnswer = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC)
            return false;
        asked.push_back(msg);
        result = reinterpret_cast<LRESULT>(brush);
        return true;
    };
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "ab");
    UpdateWindow(edit);
    // x = 150 is far to the right of "ab", so only the background shows here.
    EXPECT_EQ(test_driver::ReadPixel(test_driver::ScreenPointOf(edit, {150, 8})), RGB(10, 200, 30));
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    UpdateWindow(edit);
    ASSERT_FALSE(asked.empty());
    // The first request comes from the edit while it could be changed, the last from painting it
    // again as read-only.
    EXPECT_EQ(asked.front(), WM_CTLCOLOREDIT);
    EXPECT_EQ(asked.back(), WM_CTLCOLORSTATIC);
    DestroyWindow(edit);
    gRecorderAnswer = nullptr;
    DeleteObject(brush);
}

TEST_F(EditControlTest, SetTextGetTextAndModify)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "Привет"_cp.c_str());
    // In the code page each of these letters is one byte, so the length is 6.
    EXPECT_EQ(GetWindowTextLength(edit), 6);
    char small[4] = {};
    // Four bytes hold three characters and the terminating zero. The zero is not counted in the
    // answer.
    EXPECT_EQ(GetWindowText(edit, small, sizeof(small)), 3);
    EXPECT_EQ(AnsiString(small), "При"_cp);
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SetWindowText(edit, "new");
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0)) << "new text starts unmodified";
    // Setting the text notifies the parent even though it clears the modified flag. Reading the
    // text and EM_SETMODIFY leave no trace in the log.
    EXPECT_EQ(Notifications(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(EditControlTest, SubclassersReachTheClassProcedure)
{
    HWND edit = MakeEdit(ES_AUTOHSCROLL, "abc");
    // Static because a lambda turned into a plain window procedure cannot capture anything. The
    // counter is set back to 0 below, since statics keep their value if the test runs again in the
    // same process.
    static WNDPROC previous = nullptr;
    static int replaced = 0;
    replaced = 0;
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (msg == EM_REPLACESEL)
                ++replaced;
            // All messages go on to the former procedure, including the counted one. Without this
            // call the text would not change and the edit would stop working.
            return CallWindowProc(previous, wnd, msg, wParam, lParam);
        })));
    EXPECT_EQ(previous, &EditWindowProc);
    SendMessage(edit, EM_SETSEL, 3, 3);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("d"));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(GetWindowTextString(edit), "abcd");
}

}  // namespace
