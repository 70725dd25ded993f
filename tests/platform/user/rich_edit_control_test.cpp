#include "platform/gdi/device_context.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/sounds.h"
#include "platform/user/rich_edit_layout.h"
#include "platform/user/virtual_keys.h"
#include "rich_edit_test_support.h"

#include <filesystem>

namespace {

using test_driver::kCtrl;
using test_driver::kShift;

TEST_F(HeadlessWindowTest, LoadingALibraryRegistersItsClasses)
{
    WNDCLASS probe;
    EXPECT_FALSE(GetClassInfo(nullptr, "RICHEDIT20A", &probe));
    // Each library brings its own names; a machine with only the oldest has only "RICHEDIT".
    struct Case
    {
        const char* Library;
        const char* Present;
        const char* Absent;
    };
    const Case cases[] = {
        {"Riched32.dll", "RICHEDITA", "RICHEDIT20A"},
        {"Riched20.dll", "RICHEDIT30", "RICHEDIT50A"},
        {"Msftedit.dll", "RICHEDIT50A", nullptr},
    };
    std::vector<HMODULE> modules;
    for (const Case& c : cases) {
        modules.push_back(LoadLibrary(c.Library));
        ASSERT_NE(modules.back(), nullptr) << c.Library;
        EXPECT_TRUE(GetClassInfo(nullptr, c.Present, &probe)) << c.Library;
        EXPECT_EQ(probe.lpfnWndProc, &RichEditWindowProc);
        if (c.Absent) {
            EXPECT_FALSE(GetClassInfo(nullptr, c.Absent, &probe)) << c.Library;
        }
    }
    for (const char* name : {"RICHEDIT", "RICHEDIT20", "RICHEDIT41A", "RICHEDIT50"})
        EXPECT_TRUE(GetClassInfo(nullptr, name, &probe)) << name;
    for (HMODULE module : modules)
        FreeLibrary(module);
}

TEST_F(RichEditTest, LineBreaksFollowTheClassVersion)
{
    struct Case
    {
        const char* ClassName;
        LRESULT InsideLength;  // "ab" break "c" counted inside
        const char* GetTextEx;  // EM_GETTEXTEX without GT_USECRLF
    };
    const Case cases[] = {
        {"RICHEDIT20A", 4, "ab\rc"},
        {"RICHEDIT50A", 4, "ab\rc"},
    };
    HMODULE old = LoadLibrary("Riched32.dll");
    HMODULE newest = LoadLibrary("Msftedit.dll");
    for (const Case& c : cases) {
        HWND rich = MakeRich(0, c.ClassName);
        SetWindowText(rich, "ab\r\nc");
        GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS};
        EXPECT_EQ(SendMessage(rich, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0), c.InsideLength);
        EXPECT_EQ(SendMessage(rich, WM_GETTEXTLENGTH, 0, 0), 5);
        EXPECT_EQ(Text(rich), "ab\r\nc");
        char buffer[16] = {};
        GETTEXTEX get{sizeof(buffer), GT_DEFAULT};
        EXPECT_EQ(SendMessage(rich, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer)), 4);
        EXPECT_STREQ(buffer, c.GetTextEx);
        SetSel(rich, 3, 3);
        EXPECT_EQ(Sel(rich), std::make_pair(3, 3));  // just after the break
        DestroyWindow(rich);
    }
    // Version 100 keeps CR LF inside: the break counts two, and no position splits it.
    HWND rich = MakeRich(0, "RICHEDIT");
    SetWindowText(rich, "ab\nc");
    GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS};
    EXPECT_EQ(SendMessage(rich, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0), 5);
    EXPECT_EQ(Text(rich), "ab\r\nc");
    SetSel(rich, 3, 3);
    EXPECT_EQ(Sel(rich), std::make_pair(2, 2));
    SetSel(rich, 4, 4);
    SendMessage(rich, WM_CHAR, 'x', 0);
    EXPECT_EQ(Text(rich), "ab\r\nxc");
    DestroyWindow(rich);
    FreeLibrary(old);
    FreeLibrary(newest);
}

TEST_F(RichEditTest, StreamsTextAndRtfThroughTheCallbackInChunks)
{
    HWND rich = MakeRich();
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Test Fixed;}}"
                            "\\f0\\fs24 \\'cf\\'f0\\'e8\\b \\'e2\\'e5\\'f2\\b0\\par second}";
    EXPECT_EQ(StreamIn(rich, rtf, SF_RTF), std::make_pair(LRESULT(13), DWORD(0)));
    EXPECT_EQ(Text(rich), "Привет\r\nsecond"_cp);
    SetSel(rich, 3, 6);
    EXPECT_TRUE(CharFormat(rich).dwEffects & CFE_BOLD);
    EXPECT_EQ(CharFormat(rich).yHeight, 240);

    // Out and in again: the same document.
    const std::string saved = StreamOut(rich, SF_RTF);
    EXPECT_NE(saved.find("\\b "), std::string::npos);
    HWND copy = MakeRich();
    StreamIn(copy, saved, SF_RTF);
    EXPECT_EQ(StreamOut(copy, SF_RTF), saved);
    EXPECT_EQ(StreamOut(copy, SF_TEXT), "Привет\r\nsecond"_cp);

    // Text in: every kind of line break becomes a paragraph.
    StreamIn(rich, "one\rtwo\nthree\r\nfour", SF_TEXT);
    EXPECT_EQ(Text(rich), "one\r\ntwo\r\nthree\r\nfour");
    // Bytes that are not RTF load as plain text.
    EXPECT_EQ(StreamIn(rich, "not {\\rtf at all", SF_RTF).second, 0u);
    EXPECT_EQ(Text(rich), "not {\\rtf at all");
    // The selection alone is replaced or written with SFF_SELECTION.
    SetSel(rich, 4, 9);
    StreamIn(rich, "{\\rtf1 new}", SF_RTF | SFF_SELECTION);
    EXPECT_EQ(Text(rich), "not new at all");
    SetSel(rich, 4, 7);
    EXPECT_EQ(StreamOut(rich, SF_TEXT | SFF_SELECTION), "new");
    // A callback error stops the stream and is reported; what came before it is kept.
    EXPECT_EQ(StreamIn(rich, "partial", SF_TEXT, 99).second, 99u);
    EXPECT_EQ(Text(rich), "partial");
    DestroyWindow(copy);
    DestroyWindow(rich);
}

// A size set through the messages is one RTF can hold, so saving and loading keep it.
TEST_F(RichEditTest, ASizeSetBetweenHalfPointsSurvivesSavingAndLoading)
{
    HWND rich = MakeRich();
    SetWindowText(rich, "sized");
    SetSel(rich, 0, 5);
    CHARFORMAT2 format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE;
    format.yHeight = 165;
    SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    const LONG shown = CharFormat(rich).yHeight;
    HWND copy = MakeRich();
    StreamIn(copy, StreamOut(rich, SF_RTF), SF_RTF);
    SetSel(copy, 0, 5);
    EXPECT_EQ(CharFormat(copy).yHeight, shown);
    DestroyWindow(copy);
    DestroyWindow(rich);
}

TEST_F(RichEditTest, TypingSelectingFormattingUndoAndRedo)
{
    HWND rich = MakeRich();
    SetFocus(rich);
    test_driver::TypeText("Мир"_cp);
    test_driver::PressKey(VK_RETURN);
    test_driver::TypeText("hello world");
    EXPECT_EQ(Text(rich), "Мир\r\nhello world"_cp);
    EXPECT_EQ(Sel(rich), std::make_pair(15, 15));

    // Ctrl+Shift+Left selects the last word; bold and red go on it.
    test_driver::PressKey(VK_LEFT, kCtrl | kShift);
    EXPECT_EQ(Sel(rich), std::make_pair(10, 15));
    SetEffects(rich, CFM_BOLD | CFM_COLOR, CFE_BOLD, RGB(200, 0, 0));
    CHARFORMAT2 format = CharFormat(rich);
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(format.crTextColor, RGB(200, 0, 0));
    // A selection of mixed formats reports the differing parts as unknown.
    SetSel(rich, 6, 15);
    EXPECT_FALSE(CharFormat(rich).dwMask & CFM_BOLD);
    EXPECT_TRUE(CharFormat(rich).dwMask & CFM_ITALIC);

    // Undo takes the formatting off, then the typed word; redo puts them back.
    EXPECT_TRUE(SendMessage(rich, EM_UNDO, 0, 0));
    SetSel(rich, 10, 15);
    EXPECT_FALSE(CharFormat(rich).dwEffects & CFE_BOLD);
    EXPECT_TRUE(SendMessage(rich, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(rich), "Мир\r\n"_cp);
    EXPECT_TRUE(SendMessage(rich, EM_CANREDO, 0, 0));
    test_driver::PressKey('Y', kCtrl);
    EXPECT_EQ(Text(rich), "Мир\r\nhello world"_cp);
    EXPECT_TRUE(SendMessage(rich, EM_REDO, 0, 0));
    SetSel(rich, 10, 15);
    EXPECT_TRUE(CharFormat(rich).dwEffects & CFE_BOLD);
    EXPECT_FALSE(SendMessage(rich, EM_CANREDO, 0, 0));

    // Typing over a selection takes its first character's format; Back deletes one character.
    test_driver::TypeText("W");
    EXPECT_EQ(Text(rich), "Мир\r\nhello W"_cp);
    SetSel(rich, 10, 11);
    EXPECT_TRUE(CharFormat(rich).dwEffects & CFE_BOLD);
    SetSel(rich, 11, 11);
    test_driver::PressKey(VK_BACK);
    test_driver::PressKey(VK_BACK);
    EXPECT_EQ(Text(rich), "Мир\r\nhello"_cp);
    // Back at a paragraph's start joins it to the one before.
    test_driver::PressKey(VK_HOME);
    test_driver::PressKey(VK_BACK);
    EXPECT_EQ(Text(rich), "Мирhello"_cp);
    DestroyWindow(rich);
}

TEST_F(RichEditTest, CtrlLettersToggleTheirEffectOnTheSelectionAndKeepItsText)
{
    HWND rich = MakeRich();
    SetFocus(rich);
    struct Case
    {
        WORD Key;
        DWORD Effect;
    };
    const Case cases[] = {{'B', CFE_BOLD}, {'I', CFE_ITALIC}, {'U', CFE_UNDERLINE}};
    for (const Case& c : cases) {
        SetWindowText(rich, "one two");
        SetSel(rich, 4, 7);
        test_driver::PressKey(c.Key, kCtrl);
        EXPECT_EQ(Text(rich), "one two") << char(c.Key);
        EXPECT_EQ(Sel(rich), std::make_pair(4, 7)) << char(c.Key);
        EXPECT_TRUE(CharFormat(rich).dwEffects & c.Effect) << char(c.Key);
        test_driver::PressKey(c.Key, kCtrl);
        EXPECT_FALSE(CharFormat(rich).dwEffects & c.Effect) << char(c.Key);
    }
    // Tab itself still types a tab over the selection.
    test_driver::PressKey(VK_TAB);
    EXPECT_EQ(Text(rich), "one \t");
    DestroyWindow(rich);
}

TEST_F(RichEditTest, KeyboardMovesByCharacterWordLineAndDocument)
{
    HWND rich = MakeRich(0, "RICHEDIT20A", 200);  // 24 characters a line
    SetWindowText(rich, "alpha beta gamma\r\nsecond paragraph here and it wraps at the edge");
    SetFocus(rich);
    struct Case
    {
        int Start;
        WORD Key;
        unsigned Modifiers;
        int Anchor;
        int Caret;
    };
    const Case cases[] = {
        {0, VK_RIGHT, test_driver::kNoModifier, 1, 1},
        {0, VK_RIGHT, kCtrl, 6, 6},
        {16, VK_RIGHT, test_driver::kNoModifier, 17, 17},  // over the paragraph break
        {17, VK_LEFT, test_driver::kNoModifier, 16, 16},
        {17, VK_LEFT, kCtrl, 16, 16},
        {8, VK_HOME, kShift, 8, 0},
        {8, VK_END, test_driver::kNoModifier, 16, 16},
        {3, VK_DOWN, test_driver::kNoModifier, 20, 20},
        {20, VK_UP, test_driver::kNoModifier, 3, 3},
        {20, VK_END, kCtrl, 63, 63},
        {30, VK_HOME, kCtrl | kShift, 30, 0},
    };
    for (const Case& c : cases) {
        SetSel(rich, c.Start, c.Start);
        test_driver::PressKey(c.Key, c.Modifiers);
        const auto sel = Sel(rich);
        CHARRANGE range;
        SendMessage(rich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        EXPECT_EQ(sel, std::make_pair(std::min(c.Anchor, c.Caret), std::max(c.Anchor, c.Caret)))
            << c.Start << " key " << c.Key;
    }
    // The second paragraph wraps at a word: End stops before the wrapped line's last blank.
    EXPECT_EQ(SendMessage(rich, EM_GETLINECOUNT, 0, 0), 3);
    SetSel(rich, 20, 20);
    test_driver::PressKey(VK_END);
    EXPECT_EQ(Sel(rich).first, SendMessage(rich, EM_LINEINDEX, 2, 0) - 1);
    DestroyWindow(rich);
}

TEST_F(RichEditTest, MouseSelectsByClickDragDoubleClickAndSelectionBar)
{
    HWND rich = MakeRich(ES_SELECTIONBAR);
    SetWindowText(rich, "one two three\r\nfour");
    const int left = kRichLeftMargin + kSelectionBarWidth;
    auto at = [&](int x, int y) { return test_driver::ScreenPointOf(rich, {left + x, y}); };
    test_driver::Click(at(4 * kAdvance + 1, 4));
    EXPECT_EQ(GetFocus(), rich);
    EXPECT_EQ(Sel(rich), std::make_pair(4, 4));
    test_driver::AdvanceClock(1000);  // so that the drag's press is no double click
    test_driver::Drag(at(4 * kAdvance, 4), at(2 * kAdvance, kLine + 4));
    EXPECT_EQ(Sel(rich), std::make_pair(4, 16));
    test_driver::DoubleClick(at(5 * kAdvance, 4));
    EXPECT_EQ(Sel(rich), std::make_pair(4, 8));  // "two " with its blank
    // A click in the selection bar takes the line with its break.
    test_driver::Click(test_driver::ScreenPointOf(rich, {2, 4}));
    EXPECT_EQ(Sel(rich), std::make_pair(0, 14));
    DestroyWindow(rich);
}

TEST_F(RichEditTest, ClipboardKeepsTextAndFormatting)
{
    HWND rich = MakeRich();
    SetWindowText(rich, "plain bold");
    SetSel(rich, 6, 10);
    SetEffects(rich, CFM_BOLD, CFE_BOLD);
    SetFocus(rich);
    test_driver::PressKey('C', kCtrl);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(text))), "bold");
    GlobalUnlock(reinterpret_cast<HGLOBAL>(text));
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat(kRichTextClipboardFormat)));
    CloseClipboard();
    EXPECT_TRUE(SendMessage(rich, EM_CANPASTE, 0, 0));

    test_driver::PressKey(VK_HOME, kCtrl);
    test_driver::PressKey('V', kCtrl);
    EXPECT_EQ(Text(rich), "boldplain bold");
    SetSel(rich, 0, 4);
    EXPECT_TRUE(CharFormat(rich).dwEffects & CFE_BOLD);
    test_driver::PressKey('X', kCtrl);
    EXPECT_EQ(Text(rich), "plain bold");
    SetSel(rich, 5, 5);
    SendMessage(rich, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(rich), "plainbold bold");

    // Plain text from another program pastes in the format at the caret.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(block), "x\r\ny!", 6);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SetSel(rich, 0, 0);
    SendMessage(rich, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(rich), "x\r\ny!plainbold bold");
    DestroyWindow(rich);
}

TEST_F(RichEditTest, ReadOnlyAndTheLimitStopTheUserButNotThePrograms)
{
    HWND rich = MakeRich(ES_READONLY);
    SetWindowText(rich, "fixed");
    SetFocus(rich);
    ResetSoundLog();
    test_driver::TypeText("x");
    test_driver::PressKey(VK_DELETE);
    EXPECT_EQ(Text(rich), "fixed");
    EXPECT_EQ(MessageBeepCount(), 2);
    EXPECT_FALSE(SendMessage(rich, EM_CANPASTE, 0, 0));
    SendMessage(rich, EM_SETREADONLY, FALSE, 0);

    SendMessage(rich, EM_EXLIMITTEXT, 0, 7);
    SetSel(rich, 5, 5);
    ClearNotifications();
    test_driver::TypeText("abc");
    EXPECT_EQ(Text(rich), "fixedab");
    EXPECT_EQ(Commands(), std::vector<UINT>({EN_MAXTEXT}));
    SendMessage(rich, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("beyond"));
    EXPECT_EQ(Text(rich), "fixedabbeyond");
    DestroyWindow(rich);
}

TEST_F(RichEditTest, NotificationsFollowTheEventMask)
{
    HWND rich = MakeRich();
    SetFocus(rich);
    ClearNotifications();
    test_driver::TypeText("a");
    EXPECT_TRUE(Commands().empty());  // no EN_CHANGE without ENM_CHANGE
    EXPECT_TRUE(FNotifications.empty());

    SendMessage(rich, EM_SETEVENTMASK, 0, 0x2D0001);  // what the note editor asks for
    EXPECT_EQ(SendMessage(rich, EM_GETEVENTMASK, 0, 0), 0x2D0001);
    ClearNotifications();
    test_driver::TypeText("b");
    EXPECT_EQ(Commands(), std::vector<UINT>({EN_CHANGE}));
    EXPECT_EQ(FNotifications, std::vector<UINT>({EN_MSGFILTER, EN_MSGFILTER, EN_SELCHANGE, EN_MSGFILTER}));
    EXPECT_EQ(FLastSelChange.cpMin, 2);

    // A new line grows the content: EN_REQUESTRESIZE with the height it needs.
    ClearNotifications();
    SendMessage(rich, WM_CHAR, '\r', 0);
    EXPECT_NE(std::find(FNotifications.begin(), FNotifications.end(), UINT(EN_REQUESTRESIZE)), FNotifications.end());
    EXPECT_EQ(FLastResize.Height(), 2 * kLine);

    // A parent that answers EN_MSGFILTER non-zero keeps the key from the control.
    FNotifyAnswer = [](const NMHDR& header) { return header.code == EN_MSGFILTER ? 1 : 0; };
    test_driver::TypeText("z");
    EXPECT_EQ(Text(rich), "ab\r\n");
    DestroyWindow(rich);
}

TEST_F(RichEditTest, TextModeChangesOnlyWhileEmpty)
{
    HWND rich = MakeRich();
    EXPECT_EQ(SendMessage(rich, EM_GETTEXTMODE, 0, 0), LRESULT(TM_RICHTEXT | TM_MULTILEVELUNDO));
    SetWindowText(rich, "text");
    EXPECT_NE(SendMessage(rich, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
    SetWindowText(rich, "");
    EXPECT_EQ(SendMessage(rich, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
    EXPECT_EQ(SendMessage(rich, EM_GETTEXTMODE, 0, 0), LRESULT(TM_PLAINTEXT | TM_MULTILEVELUNDO));
    // Plain text: one format for everything, and RTF loses its formatting.
    StreamIn(rich, "{\\rtf1 a\\b b}", SF_RTF);
    EXPECT_EQ(Text(rich), "ab");
    SetSel(rich, 0, 1);
    SetEffects(rich, CFM_ITALIC, CFE_ITALIC);
    SetSel(rich, 1, 2);
    EXPECT_TRUE(CharFormat(rich).dwEffects & CFE_ITALIC);
    EXPECT_FALSE(CharFormat(rich).dwEffects & CFE_BOLD);
    DestroyWindow(rich);
}

TEST_F(RichEditTest, ParagraphFormatsMoveTheText)
{
    HWND rich = MakeRich(0, "RICHEDIT20A", 200);
    SetWindowText(rich, "ab\r\ncd");
    PARAFORMAT para;
    para.dwMask = PFM_ALIGNMENT;
    para.wAlignment = PFA_RIGHT;
    SetSel(rich, 0, 0);
    SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
    para.dwMask = PFM_STARTINDENT | PFM_NUMBERING;
    para.dxStartIndent = 1440 / 2;  // half an inch: 48 pixels
    para.wNumbering = PFN_BULLET;
    SetSel(rich, 3, 3);
    SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
    TPoint first;
    SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    TPoint second;
    SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&second), 3);
    const TRect rect = {0, 0, 200, 0};
    EXPECT_EQ(first.X, rect.Right - kRichLeftMargin - 2 * kAdvance);
    EXPECT_EQ(second.X, kRichLeftMargin + 48);  // the bullet hangs in the indent before it
    PARAFORMAT read;
    SetSel(rich, 0, 5);
    EXPECT_EQ(SendMessage(rich, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read)) & PFM_ALIGNMENT, 0);
    SetSel(rich, 4, 4);
    SendMessage(rich, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.wNumbering, PFN_BULLET);
    EXPECT_EQ(read.dxStartIndent, 720);
    EXPECT_TRUE(SendMessage(rich, EM_UNDO, 0, 0));
    SendMessage(rich, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.wNumbering, 0);
    DestroyWindow(rich);
}

// A justified paragraph's wrapped lines reach the right edge with wider spaces; its last line
// and a line closed by a line break stay as a left-aligned line.
TEST_F(RichEditTest, JustifiedLinesReachTheRightEdge)
{
    HWND rich = MakeRich(0, "RICHEDIT20A", 200, kLine * 5);
    SetWindowText(rich, "aa bb cc dd ee ff gg hh ii jj kk ll mm\vnn oo pp qq rr ss tt uu vv ww xx yy zz 11 22");
    auto x = [rich](int pos) {
        TPoint at;
        SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), pos);
        return at.X;
    };
    auto lineStart = [rich](int line) { return static_cast<int>(SendMessage(rich, EM_LINEINDEX, line, 0)); };
    auto align = [rich](WORD alignment) {
        PARAFORMAT para;
        para.dwMask = PFM_ALIGNMENT;
        para.wAlignment = alignment;
        SetSel(rich, 0, 0);
        SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
    };
    const int second = lineStart(1);
    const int lastLine = static_cast<int>(SendMessage(rich, EM_GETLINECOUNT, 0, 0)) - 1;
    ASSERT_GE(lastLine, 3);
    const int lastChar = GetWindowTextLength(rich) - 1;
    const int breakLineEnd = lineStart(2) - 2;  // "mm" before the line break
    const int leftLastChar = x(lastChar);
    const int leftBreakLineEnd = x(breakLineEnd);
    align(PFA_RIGHT);
    const int rightEdge = x(second - 2) + kAdvance;  // the first line's last letter, right-aligned
    align(PFA_JUSTIFY);
    EXPECT_EQ(x(0), kRichLeftMargin);
    EXPECT_EQ(x(second - 2) + kAdvance, rightEdge);
    EXPECT_EQ(x(lineStart(1)), kRichLeftMargin);
    // Every space of the first line took a share: the words' own letters keep their width.
    for (int pos = 0; pos + 1 < second - 1; pos += 3)
        EXPECT_EQ(x(pos + 1) - x(pos), kAdvance) << pos;
    EXPECT_GT(x(3) - x(0), 3 * kAdvance);
    EXPECT_EQ(x(breakLineEnd), leftBreakLineEnd);
    EXPECT_EQ(x(lastChar), leftLastChar);
    // The caret finds the characters where they are drawn.
    const TPoint inLetter{x(second - 2) + 2, 2};
    EXPECT_EQ(SendMessage(rich, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&inLetter)), second - 2);
    DestroyWindow(rich);
}

TEST_F(RichEditTest, JustifiedNoteAsTheUserSeesIt)
{
    HWND rich = CreateWindowEx(WS_EX_CLIENTEDGE, "RICHEDIT20A", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10,
                               340, 170, FParent, nullptr, nullptr, nullptr);
    ASSERT_NE(rich, nullptr);
    const AnsiString note = "Справочник хранит сведения об организациях города: адреса, телефоны, часы работы "
                        "и заметки сотрудников. Выровненный по ширине абзац заполняет строку от края до края.\r\n"
                        "Последняя строка абзаца остаётся у левого края."_cp;
    SetWindowText(rich, note.c_str());
    PARAFORMAT para;
    para.dwMask = PFM_ALIGNMENT;
    para.wAlignment = PFA_JUSTIFY;
    SetSel(rich, 0, GetWindowTextLength(rich));
    SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
    SetSel(rich, 0, 0);
    test_driver::PumpUntilIdle();
    const std::filesystem::path path =
        std::filesystem::canonical("/proc/self/exe").parent_path() / "rich_edit_justified.png";
    EXPECT_TRUE(test_driver::Screenshot(path.string())) << path;
    DestroyWindow(rich);
}

TEST_F(RichEditTest, ScrollsWithBarsWheelAndCaret)
{
    HWND rich = MakeRich(WS_VSCROLL, "RICHEDIT20A", 200, kLine * 4);
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    SetWindowText(rich, text.c_str());
    SetFocus(rich);  // the wheel turns the focused window
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(rich, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 21 * kLine - 1);
    EXPECT_EQ(info.nPage, UINT(4 * kLine));
    SendMessage(rich, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessage(rich, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(GetScrollPos(rich, SB_VERT), 4 * kLine);
    EXPECT_EQ(SendMessage(rich, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    test_driver::Wheel(test_driver::ScreenPointOf(rich), -1);
    EXPECT_EQ(GetScrollPos(rich, SB_VERT), 7 * kLine);
    SendMessage(rich, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(GetScrollPos(rich, SB_VERT), 17 * kLine);
    // Moving the caret to the start brings it into view.
    test_driver::PressKey(VK_HOME, kCtrl);
    EXPECT_EQ(GetScrollPos(rich, SB_VERT), 0);
    test_driver::PressKey(VK_NEXT);
    EXPECT_GT(GetScrollPos(rich, SB_VERT), 0);
    DestroyWindow(rich);
}

TEST_F(RichEditTest, BackgroundColourAndLinks)
{
    HWND rich = MakeRich();
    SetWindowText(rich, "see http://example.org now");
    EXPECT_EQ(SendMessage(rich, EM_SETBKGNDCOLOR, FALSE, RGB(255, 255, 200)), LRESULT(GetSysColor(COLOR_WINDOW)));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(test_driver::ReadWindowPixel(rich, {150, 50}), RGB(255, 255, 200));
    EXPECT_EQ(SendMessage(rich, EM_SETBKGNDCOLOR, TRUE, 0), LRESULT(RGB(255, 255, 200)));

    SendMessage(rich, EM_AUTOURLDETECT, TRUE, 0);
    SendMessage(rich, EM_SETEVENTMASK, 0, ENM_LINK);
    test_driver::Click(test_driver::ScreenPointOf(rich, {kRichLeftMargin + 8 * kAdvance, 4}));
    EXPECT_NE(std::find(FNotifications.begin(), FNotifications.end(), UINT(EN_LINK)), FNotifications.end());
    EXPECT_EQ(FLastLink.cpMin, 4);
    EXPECT_EQ(FLastLink.cpMax, 22);
    DestroyWindow(rich);
}

}  // namespace

namespace {

// A note as a user makes it, in the screen's own fonts: typed, selected by mouse and keyboard,
// made bold and coloured, with a bullet list, a centred title and a link. The picture is written
// into the build folder to be looked at.
TEST_F(RichEditTest, NoteAsTheUserSeesIt)
{
    HWND rich = CreateWindowEx(WS_EX_CLIENTEDGE, "RICHEDIT20A", "",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_SELECTIONBAR, 10, 10, 380, 140,
                               FParent, nullptr, nullptr, nullptr);
    ASSERT_NE(rich, nullptr);
    SendMessage(rich, EM_AUTOURLDETECT, TRUE, 0);
    SetFocus(rich);
    test_driver::TypeText("Заметка об организации"_cp);
    test_driver::PressKey(VK_RETURN);
    test_driver::TypeText("Работает ежедневно с 9:00 до 18:00, без перерыва."_cp);
    test_driver::PressKey(VK_RETURN);
    test_driver::TypeText("Contact: http://example.org or call 123-45-67."_cp);
    test_driver::PressKey(VK_RETURN);
    test_driver::TypeText("Первый пункт"_cp);
    test_driver::PressKey(VK_RETURN);
    test_driver::TypeText("Второй пункт, italic"_cp);
    const auto [start, end] = Sel(rich);
    EXPECT_EQ(start, end);

    // The title: selected with Shift+Home on its line, bold, larger, centred.
    test_driver::PressKey(VK_HOME, kCtrl);
    test_driver::PressKey(VK_END, kShift);
    CHARFORMAT2 title;
    title.dwMask = CFM_BOLD | CFM_SIZE | CFM_COLOR;
    title.dwEffects = CFE_BOLD;
    title.yHeight = 280;
    title.crTextColor = RGB(0, 0, 128);
    SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&title));
    PARAFORMAT centre;
    centre.dwMask = PFM_ALIGNMENT;
    centre.wAlignment = PFA_CENTER;
    SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&centre));

    // "ежедневно" picked by a double click, red on yellow.
    const AnsiString text = Text(rich);
    const int word = static_cast<int>(text.find("ежедневно"_cp)) - 1;  // one CR LF before it counts one
    TPoint at;
    SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), word + 2);
    test_driver::AdvanceClock(1000);
    test_driver::DoubleClick(test_driver::ScreenPointOf(rich, {at.X, at.Y + 4}));
    CHARFORMAT2 marked;
    marked.dwMask = CFM_COLOR | CFM_BACKCOLOR | CFM_UNDERLINE;
    marked.dwEffects = CFE_UNDERLINE;
    marked.crTextColor = RGB(200, 0, 0);
    marked.crBackColor = RGB(255, 240, 120);
    SendMessage(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&marked));
    EXPECT_EQ(RichText(rich, Sel(rich)), "ежедневно "_cp);

    // The last two paragraphs become a bullet list, "italic" italic, and the caret drags a
    // selection over "Первый".
    const int list = static_cast<int>(text.find("Первый"_cp)) - 3;
    SetSel(rich, list, list + 30);
    PARAFORMAT bullets;
    bullets.dwMask = PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET;
    bullets.wNumbering = PFN_BULLET;
    bullets.dxStartIndent = 200;
    bullets.dxOffset = 250;
    SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&bullets));
    SetSel(rich, GetWindowTextLength(rich) - 4 - 6, GetWindowTextLength(rich) - 4);
    SetEffects(rich, CFM_ITALIC, CFE_ITALIC);
    TPoint from;
    SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&from), list);
    TPoint to;
    SendMessage(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&to), list + 6);
    test_driver::AdvanceClock(1000);
    test_driver::Drag(test_driver::ScreenPointOf(rich, {from.X + 1, from.Y + 4}),
                      test_driver::ScreenPointOf(rich, {to.X, to.Y + 4}));
    EXPECT_EQ(RichText(rich, Sel(rich)), "Первый"_cp);

    test_driver::PumpUntilIdle();
    const std::filesystem::path path = std::filesystem::canonical("/proc/self/exe").parent_path() / "rich_edit_note.png";
    EXPECT_TRUE(test_driver::Screenshot(path.string())) << path;
    // The selection shows in the highlight colour, the marked word on its yellow.
    EXPECT_EQ(test_driver::ReadWindowPixel(rich, {from.X + 2, from.Y + 1}), GetSysColor(COLOR_HIGHLIGHT));
    // The selection bar's style bit is WS_MAXIMIZE's too, yet the window keeps its bounds.
    RECT frame{};
    GetWindowRect(rich, &frame);
    EXPECT_EQ(frame, (TRect{10, 10, 390, 150}));
    DestroyWindow(rich);
}

}  // namespace

namespace {

// Without wrapping the horizontal range follows the widest line, also when it goes away.
TEST_F(RichEditTest, HorizontalRangeFollowsTheWidestLine)
{
    HWND rich = MakeRich(WS_HSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL, "RICHEDIT20A", 200);
    SetWindowText(rich, ("short\r\n" + std::string(50, 'w') + "\r\nmiddle line").c_str());
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(rich, SB_HORZ, &info);
    EXPECT_EQ(info.nMax, 50 * kAdvance);
    SetSel(rich, 6, 57);  // the long paragraph with its break
    SendMessage(rich, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(rich), "short\r\nmiddle line");
    GetScrollInfo(rich, SB_HORZ, &info);
    EXPECT_EQ(info.nMax, 11 * kAdvance);
    SetFocus(rich);
    test_driver::PressKey(VK_END, kCtrl);
    test_driver::TypeText(std::string(40, 'x'));
    GetScrollInfo(rich, SB_HORZ, &info);
    EXPECT_EQ(info.nMax, 51 * kAdvance);
    EXPECT_GT(GetScrollPos(rich, SB_HORZ), 0);  // the caret at the end is in view
    DestroyWindow(rich);
}

}  // namespace

// A document of many formats keeps a bounded number of fonts, and trimming lets go of the ones
// used longest ago, never of one in use a moment ago.
TEST_F(HeadlessWindowTest, TheFontCacheLetsGoOfTheFontsUsedLongestAgo)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    {
        RichFontCache cache(96);
        auto formatOfSize = [](int halfPoints) {
            RichCharFormat format;
            format.SizeTwips = halfPoints * 10;
            return format;
        };
        for (int size = 1; size <= 300; ++size)
            cache.Get(formatOfSize(size), dc);
        const HFONT kept = cache.Get(formatOfSize(1), dc).Font;
        cache.Trim(100);
        EXPECT_EQ(cache.Size(), 100u);
        // The one just used and the newest made are still there, the same fonts.
        EXPECT_EQ(cache.Get(formatOfSize(1), dc).Font, kept);
        EXPECT_EQ(cache.Size(), 100u);
        EXPECT_NE(cache.Get(formatOfSize(300), dc).Font, nullptr);
        EXPECT_EQ(cache.Size(), 100u);
        // One of the oldest is made again.
        cache.Get(formatOfSize(2), dc);
        EXPECT_EQ(cache.Size(), 101u);
        cache.Trim(200);
        EXPECT_EQ(cache.Size(), 101u);
    }
    DeleteDC(dc);
}
