/*
 * Drives a rich text editor on a shown form and compares what its lines, its edit value and its
 * inner window say about the same document. Documents come in through GetRichLines or
 * SetEditValue, while Select, FormatAt and Bold send messages straight to the inner window, as a
 * user's keys or a toolbar would. Some properties make that window again, so a handle from Inner
 * holds only until then. Later tests switch the available rich edit libraries, paint without the
 * editor's window and send settings through form descriptions. Character positions in the tests
 * count a line break as one character.
 */
#include "controls/editors/specialised/rich_edit.h"

#include "controls/editors/edit_errors.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/scroll_bar.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/menus.h"
#include "platform/forms/message_box.h"
#include "platform/forms/colors.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/streams.h"
#include "platform/user/clipboard.h"
#include "platform/user/rich_edit.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/support/test_data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{

using form_test_driver::TypeText;
using test_driver::kCtrl;
using test_driver::kShift;

// A Russian note with a bold heading, a red word and empty lines.
const std::string kHeadedNote = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}"
                          "{\\colortbl;\\red192\\green0\\blue0;}"
                          "\\f0\\fs20 \\b \\'c7\\'e0\\'ec\\'e5\\'f2\\'ea\\'e0\\b0\\par"
                          "\\par "
                          "\\'d2\\'e5\\'eb\\'e5\\'f4\\'ee\\'ed \\cf1 \\'ef\\'ee\\'f1\\'f2\\'ee\\'ff\\'ed\\'ed\\'fb\\'e9\\cf0 .\\par"
                          "\\par "
                          "\\'ca\\'ee\\'ed\\'e5\\'f6\\par}";

// Binary mode writes the bytes as they are, with no translation of line breaks. The stream closes
// when the function returns, so the file can be read right after the call.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

class RichEditFormTest : public SpecialisedFormTest
{
protected:
    // The rectangle gives edges, not sizes: the default makes an editor 300 wide and 160 high at
    // (10, 10). The form owns the editor, so a test may leave it there or delete it early.
    TcxRichEdit* Build(const TRect& r = {10, 10, 310, 170})
    {
        auto* edit = new TcxRichEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        ShowForm();
        return edit;
    }
    // The queue is run empty so that the messages the focus change brings are handled before the
    // test sends keys or reads state.
    static void Focus(TWinControl* control)
    {
        control->SetFocus();
        test_driver::PumpUntilIdle();
    }
    // Asked for on each use rather than stored, because changing a property such as SelectionBar
    // replaces the window.
    static HWND Inner(TcxRichEdit* edit) { return edit->GetRichInnerEdit()->GetHandle(); }
    // The end is exclusive: 0 to 7 takes the first seven characters. Equal ends only place the
    // caret.
    static void Select(TcxRichEdit* edit, LONG from, LONG to)
    {
        CHARRANGE range{from, to};
        SendMessage(Inner(edit), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    // Selects just the one character, so the answer is not a mix of several formats. The selection
    // stays there afterwards: a test that needs another one has to set it again.
    static CHARFORMAT FormatAt(TcxRichEdit* edit, LONG at)
    {
        Select(edit, at, at + 1);
        CHARFORMAT format;
        SendMessage(Inner(edit), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }
    // The mask names what is to change, so colour and font stay as they are. It works on the
    // current selection, which the caller sets first.
    static void Bold(HWND wnd)
    {
        CHARFORMAT bold;
        bold.dwMask = CFM_BOLD;
        bold.dwEffects = CFE_BOLD;
        SendMessage(wnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
    }
    // Loads through the lines, the same way a file is loaded, and not through the edit value.
    static void LoadNote(TcxRichEdit* edit)
    {
        TStringStream source(kHeadedNote);
        edit->GetRichLines()->LoadFromStream(&source);
    }
};

// The program's note: loaded from the organisation's folder when the file is there, cleared when
// it is not, written back when it has text and deleted when it is empty.
TEST_F(RichEditFormTest, TheCardsNoteLoadsAndSavesThroughLines)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rich_edit_card_note";
    // Leftovers of an earlier run go first, so the file found later can only be this test's own.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "_note.rtf";
    WriteFile(file, kHeadedNote);

    TcxRichEdit* edit = Build();
    TStrings* lines = edit->GetRichLines();
    EXPECT_TRUE(VarIsNull(edit->GetEditValue())) << "Null until a value is set";
    lines->LoadFromFile(file.string());
    // The note has five paragraphs, two of them empty. The break after the last one starts no
    // further line.
    ASSERT_EQ(lines->Count(), 5) << lines->Text();
    EXPECT_EQ(lines->Strings(0), "Заметка"_cp);
    EXPECT_EQ(lines->Strings(1), "");
    EXPECT_EQ(lines->Strings(2), "Телефон постоянный."_cp);
    EXPECT_EQ(lines->Strings(4), "Конец"_cp);
    // Loading from a file is not a change made by the user.
    EXPECT_FALSE(edit->GetModifiedAfterEnter());
    const std::string value = VarToStr(edit->GetEditValue());
    EXPECT_TRUE(IsRichText(value)) << "the value is the document's rich text";
    EXPECT_NE(value.find("\\b"), std::string::npos);

    // Leaving the organisation writes the note back; another editor reads it equal.
    lines->SaveToFile(file.string());
    const std::string saved = FileBytes(file);
    TcxRichEdit* other = Build({10, 180, 310, 280});
    other->GetRichLines()->LoadFromFile(file.string());
    EXPECT_EQ(other->GetRichLines()->Text(), lines->Text());
    EXPECT_EQ(VarToStr(other->GetEditValue()), VarToStr(edit->GetEditValue())) << "formatting and all";
    EXPECT_NE(FormatAt(other, 1).dwEffects & CFE_BOLD, 0u);
    // The heading and its break take positions 0 to 7, the empty line's break 8, and the first
    // word with its space 9 to 16. The red word starts at 17, so 18 is its second letter.
    EXPECT_EQ(FormatAt(other, 18).crTextColor, RGB(192, 0, 0)) << "the red word stays red";

    // The next organisation has no note: the lines are cleared, and an empty note is no file.
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    if (lines->Text().empty())
        std::filesystem::remove(file);
    EXPECT_FALSE(std::filesystem::exists(file));

    // The external reader is optional. The skip comes after the checks that do not need it, so
    // those run on every machine.
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unrtf is not installed";
    // The file was deleted above, so the bytes saved earlier are written back for the other
    // reader.
    WriteFile(file, saved);
    // Its text output cuts code points to a byte; its HTML keeps them.
    const std::filesystem::path html = dir / "note.html";
    const std::string command = "unrtf --html " + file.string() + " > " + html.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string read = FileBytes(html);
    // The HTML names each Cyrillic letter by its decimal code point, so the word is looked for in
    // that form.
    EXPECT_NE(read.find("&#1050;&#1086;&#1085;&#1077;&#1094;"), std::string::npos) << "another reader finds the last word";
    EXPECT_NE(read.find("<b>&#1047;"), std::string::npos) << "and the bold heading";
}

TEST_F(RichEditFormTest, TheValueIsTheDocumentAndNullUntilSet)
{
    TcxRichEdit* edit = Build();
    EXPECT_TRUE(VarIsNull(edit->GetEditValue()));
    edit->SetEditValue(Variant(AnsiString(kHeadedNote)));
    EXPECT_FALSE(VarIsNull(edit->GetEditValue()));
    EXPECT_EQ(edit->GetRichLines()->Count(), 5);
    EXPECT_NE(FormatAt(edit, 1).dwEffects & CFE_BOLD, 0u) << "the value loads as rich text";
    // Null is a state of its own: it empties the lines, and the value reads back as Null rather
    // than as an empty string.
    edit->SetEditValue(Null());
    EXPECT_TRUE(VarIsNull(edit->GetEditValue()));
    EXPECT_EQ(edit->GetRichLines()->Count(), 0);

    // With PlainText the value is the text itself.
    edit->GetProperties()->SetPlainText(true);
    edit->SetEditValue(Variant(AnsiString("one\r\ntwo")));
    // The value gets no final line break added, unlike the text of the lines, which ends its last
    // line with one.
    EXPECT_EQ(VarToStr(edit->GetEditValue()), "one\r\ntwo");
    EXPECT_EQ(edit->GetProperties()->GetDisplayText(Variant(AnsiString(kHeadedNote))).substr(0, 5), u"{\\rtf")
        << "plain text shows as it is";
    // PlainText is still on here, so this shows memo mode winning over it when the display text is
    // made.
    edit->GetProperties()->SetMemoMode(true);
    EXPECT_EQ(edit->GetProperties()->GetDisplayText(Variant(AnsiString(kHeadedNote))), u"Заметка")
        << "rich text in memo mode shows as its first line of plain text";
    // Fresh properties, with neither plain text nor memo mode set, also reduce rich text to its
    // first line, and need no editor for it.
    TcxRichEditProperties rich(nullptr);
    EXPECT_EQ(rich.GetDisplayText(Variant(AnsiString(kHeadedNote))), u"Заметка");
}

TEST_F(RichEditFormTest, TypedAndFormattedTextBecomesTheValue)
{
    TcxRichEdit* edit = Build();
    Focus(edit);
    int changes = 0;
    edit->GetProperties()->OnEditValueChanged = [&changes](TObject*) { ++changes; };
    TypeText("Заметка"_cp);
    // The first Enter ends the heading, the second leaves an empty line, so the text typed next is
    // the third line.
    form_test_driver::PressKey(VK_RETURN);
    form_test_driver::PressKey(VK_RETURN);
    TypeText("Телефон постоянный"_cp);
    ASSERT_EQ(edit->GetRichLines()->Count(), 3);
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "Заметка"_cp);
    EXPECT_EQ(edit->GetRichLines()->Strings(1), "");
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(edit->GetModifiedAfterEnter());

    // Formatted as a toolbar would: the selection's format, with the focus inside.
    Select(edit, 0, 7);
    Bold(Inner(edit));
    // The heading and its break take 0 to 7, the empty line's break 8, the first word and the
    // space 9 to 16. The second word therefore runs from 17 to 26, and 27 is the exclusive end.
    Select(edit, 17, 27);
    CHARFORMAT red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(192, 0, 0);
    SendMessage(Inner(edit), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&red));
    EXPECT_NE(FormatAt(edit, 1).dwEffects & CFE_BOLD, 0u);
    // Position 10 lies in the third line's first word, outside the bold range.
    EXPECT_EQ(FormatAt(edit, 10).dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(FormatAt(edit, 20).crTextColor, RGB(192, 0, 0));
    const std::string value = VarToStr(edit->GetEditValue());
    // The space ends the control word, so "\blue" in the colour table cannot pass for bold.
    EXPECT_NE(value.find("\\b "), std::string::npos) << value;
    EXPECT_NE(value.find("\\red192\\green0\\blue0"), std::string::npos) << value;
    // FormatAt left a character selected. The caret goes to the end so that the picture shows no
    // selection.
    Select(edit, 27, 27);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("rich_note_typed.png"));

    // Another organisation's note loaded into the focused editor is no change of the user's.
    LoadNote(edit);
    // The flag was set by the typing above and the focus never left, so it is the load itself that
    // clears it.
    EXPECT_FALSE(edit->GetModifiedAfterEnter());
    EXPECT_EQ(edit->GetRichLines()->Count(), 5);
}

// A refusal to edit (read-only, or OnEditing saying no) cancels the message it was asked about.
TEST_F(RichEditFormTest, AnEditingRefusalCancelsReplacingAndFormatting)
{
    struct Case
    {
        const char* Name;
        bool ReadOnly;
        bool Allow;
        bool Changed;
    };
    // Each refusing case has a single reason: in the read-only one OnEditing would have agreed.
    const Case cases[] = {{"allowed", false, true, true},
                          {"OnEditing refuses", false, false, false},
                          {"read-only", true, true, false}};
    for (const Case& c : cases) {
        TcxRichEdit* edit = Build();
        edit->SetEditValue(Variant(AnsiString("alpha beta")));
        edit->GetProperties()->SetReadOnly(c.ReadOnly);
        // The handler keeps a reference to the case, which outlives the editor because the editor
        // is deleted at the end of the pass.
        edit->SetOnEditing([&c](TObject*, bool& allow) { allow = c.Allow; });
        Focus(edit);
        const HWND wnd = Inner(edit);

        Select(edit, 0, 5);
        SendMessage(wnd, EM_REPLACESEL, TRUE, LPARAM("gamma"));
        EXPECT_EQ(edit->GetRichLines()->Strings(0), c.Changed ? "gamma beta" : "alpha beta") << c.Name;

        // The replacement is as long as the word it replaces, so the second word lies at 6 to 10
        // whether or not the change went through.
        Select(edit, 6, 10);
        Bold(wnd);
        EXPECT_EQ((FormatAt(edit, 7).dwEffects & CFE_BOLD) != 0, c.Changed) << c.Name;

        PARAFORMAT centre;
        centre.dwMask = PFM_ALIGNMENT;
        centre.wAlignment = PFA_CENTER;
        // The caret is enough here: paragraph formatting applies to the whole paragraph it stands
        // in.
        Select(edit, 0, 0);
        SendMessage(wnd, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&centre));
        PARAFORMAT now;
        SendMessage(wnd, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&now));
        EXPECT_EQ(now.wAlignment == PFA_CENTER, c.Changed) << c.Name;
        delete edit;
    }
}

// The inner window's protected-text and clipboard questions reach the editor's own events; the
// clipboard one is not asked while the editor itself goes.
TEST_F(RichEditFormTest, ProtectedTextAndTheClipboardAskTheEditorsEvents)
{
    TcxRichEdit* edit = Build();
    std::vector<std::string> asked;
    bool allow = false;
    // The handler reads allow by reference, so the test can turn from refusing to agreeing without
    // setting it again.
    edit->GetProperties()->OnProtectChange = [&](TObject* sender, Integer start, Integer end, bool& allowChange) {
        EXPECT_EQ(sender, edit);
        asked.push_back("protected " + std::to_string(start) + "-" + std::to_string(end));
        allowChange = allow;
    };
    edit->GetProperties()->OnSaveClipboard = [&](TObject* sender, Integer, Integer chars, bool&) {
        EXPECT_EQ(sender, edit);
        asked.push_back("save " + std::to_string(chars));
    };
    edit->SetEditValue(Variant(AnsiString("open locked")));
    Focus(edit);
    // Positions 5 to 11 cover the second word, leaving the first one open to change.
    Select(edit, 5, 11);
    CHARFORMAT protect;
    protect.dwMask = CFM_PROTECTED;
    protect.dwEffects = CFE_PROTECTED;
    SendMessage(Inner(edit), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&protect));

    Select(edit, 7, 9);
    test_driver::PressKey(VK_DELETE);
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "open locked") << "refused";
    allow = true;
    // An empty selection inside the protected run counts as touching it: typing at 7 asks about
    // the range 7-7, and then puts the x before the c.
    Select(edit, 7, 7);
    test_driver::TypeText("x");
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "open loxcked");
    // One question per attempt, the refused one included.
    EXPECT_EQ(asked, (std::vector<std::string>{"protected 7-9", "protected 7-7"}));

    // Making the window again lets the copied text go from the old one: the editor is asked.
    asked.clear();
    Select(edit, 0, 4);
    SendMessage(Inner(edit), WM_COPY, 0, 0);
    edit->GetProperties()->SetSelectionBar(true);
    EXPECT_EQ(asked, std::vector<std::string>{"save 4"});
    asked.clear();
    // The window is a new one by now, so the text is selected and copied again. Otherwise this
    // window would have no copied text to ask about when it goes.
    Select(edit, 0, 4);
    SendMessage(Inner(edit), WM_COPY, 0, 0);
    delete edit;
    EXPECT_TRUE(asked.empty()) << "not asked while the editor goes";
}

TEST_F(RichEditFormTest, ReadOnlyRefusesPasteCutAndTypingButCopies)
{
    TcxRichEdit* edit = Build();
    edit->SetEditValue(Variant(AnsiString("keep me")));
    edit->GetProperties()->SetReadOnly(true);
    Focus(edit);
    ASSERT_TRUE(SetClipboardText(nullptr, "pasted"));
    // With the caret at the end, anything let through would show after the text. The shortcut, the
    // paste message and a typed letter are tried in turn.
    form_test_driver::PressKey(VK_END, kCtrl);
    form_test_driver::PressKey(WORD('V'), kCtrl);
    SendMessage(Inner(edit), WM_PASTE, 0, 0);
    TypeText("x");
    EXPECT_EQ(edit->GetRichLines()->Text(), "keep me\r\n");

    Select(edit, 0, 4);
    SendMessage(Inner(edit), WM_CUT, 0, 0);
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "keep me") << "a refused cut copies instead";
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(10, 200, 100, 21);
    // A plain edit shows what the clipboard holds now: the refused cut has put its four characters
    // in place of the earlier text.
    other->PasteFromClipboard();
    EXPECT_EQ(other->GetText(), "keep");

    // The standard menu offers only what the editor may do now.
    TPopupMenu* menu = edit->GetStandardPopupMenu();
    edit->UpdateStandardPopupMenu(menu);
    TMenuItem* items = menu->GetItems();
    ASSERT_EQ(items->Count(), 9);
    const AnsiString captions[] = {"&Отменить"_cp, "&Повторить"_cp, "-", "&Вырезать"_cp, "&Копировать"_cp,
                                    "Вст&авить"_cp, "&Удалить"_cp, "-", "В&ыделить всё"_cp};
    // Separators count as items and are enabled. Of the commands only Copy, with four characters
    // still selected, and Select All remain; Paste is off although the clipboard holds text.
    const bool enabled[] = {false, false, true, false, true, false, false, true, true};
    for (Integer i = 0; i < 9; ++i) {
        EXPECT_EQ(items->Items(i)->GetCaption(), captions[i]);
        EXPECT_EQ(items->Items(i)->GetEnabled(), enabled[i]) << captions[i];
    }
    edit->GetProperties()->SetReadOnly(false);
    // The items get their enabled state in this call, so it is repeated after the property
    // changes. The selection from before still stands, which is what lets Cut come back.
    edit->UpdateStandardPopupMenu(menu);
    EXPECT_TRUE(items->Items(3)->GetEnabled()) << "Cut once the editor may change";
    EXPECT_TRUE(items->Items(5)->GetEnabled()) << "Paste with text on the clipboard";
}

TEST_F(RichEditFormTest, TheStandardMenuRunsTheEditorsCommands)
{
    TcxRichEdit* edit = Build();
    edit->SetEditValue(Variant(AnsiString("one two")));
    Focus(edit);
    // The commands are reached by index, separators included: 0 is Undo, 1 Redo, 6 Delete and 8
    // Select All. The items can be kept because the editor hands out the same menu each time.
    TMenuItem* items = edit->GetStandardPopupMenu()->GetItems();
    EXPECT_EQ(edit->GetStandardPopupMenu(), edit->GetStandardPopupMenu()) << "made once";
    items->Items(8)->Click();
    EXPECT_EQ(edit->GetRichInnerEdit()->GetSelLength(), 7) << "Select All";
    // Takes the first word with its space, so that exactly the second word is left.
    Select(edit, 0, 4);
    items->Items(6)->Click();
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "two") << "Delete";
    edit->UpdateStandardPopupMenu(edit->GetStandardPopupMenu());
    ASSERT_TRUE(items->Items(0)->GetEnabled()) << "Undo after a change";
    items->Items(0)->Click();
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "one two");
    edit->UpdateStandardPopupMenu(edit->GetStandardPopupMenu());
    ASSERT_TRUE(items->Items(1)->GetEnabled()) << "Redo after an undo";
    items->Items(1)->Click();
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "two");
}

// Changing the memo mode or the selection bar makes the window again; plain text survives it.
TEST_F(RichEditFormTest, MakingTheWindowAgainKeepsPlainTextAndMemoModeIsPlain)
{
    TcxRichEdit* edit = Build();
    // The control object stays the same while its window is replaced, so this pointer can be kept
    // where a handle cannot.
    TcxRichInnerEdit* inner = edit->GetRichInnerEdit();
    edit->GetProperties()->SetPlainText(true);
    const HWND before = Inner(edit);
    edit->GetProperties()->SetSelectionBar(true);
    EXPECT_NE(Inner(edit), before) << "a new window";
    EXPECT_TRUE(inner->GetPlainText());
    edit->SetEditValue(Variant(AnsiString("x")));
    TPoint at;
    // A rich edit writes the position through the first parameter and takes the character index,
    // here 0, in the second.
    SendMessage(Inner(edit), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 0);
    EXPECT_GE(at.X, kSelectionBarWidth) << "the text starts right of the selection bar";

    // Turned off first, so that plain text in the inner edit can only come from memo mode.
    edit->GetProperties()->SetPlainText(false);
    edit->GetProperties()->SetMemoMode(true);
    EXPECT_TRUE(inner->GetPlainText()) << "memo mode is plain text";
    EXPECT_NE(SendMessage(Inner(edit), EM_GETTEXTMODE, 0, 0) & TM_PLAINTEXT, 0);
    SendMessage(Inner(edit), WM_SETTEXT, 0, LPARAM(kHeadedNote.c_str()));
    EXPECT_EQ(edit->GetRichLines()->Strings(0), "Заметка"_cp) << "rich text shows as its text";
    // Seven letters are seven bytes in the ANSI code page. The value starts with the word itself,
    // not with rich text markup.
    EXPECT_EQ(VarToStr(edit->GetEditValue()).substr(0, 7), "Заметка"_cp);
}

// In memo mode a text that ends with a line break has an empty last line the window counts but
// the lines do not: asking its length answers 0 instead of raising inside the window procedure.
TEST_F(RichEditFormTest, MemoModeMeasuresTheEmptyLastLine)
{
    TcxRichEdit* edit = Build();
    edit->GetProperties()->SetMemoMode(true);
    SendMessage(Inner(edit), WM_SETTEXT, 0, LPARAM("one\r\ntwo\r\n"));
    const LRESULT count = SendMessage(Inner(edit), EM_GETLINECOUNT, 0, 0);
    // Two lines of text and the empty one after the final break.
    ASSERT_EQ(count, 3);
    // EM_LINELENGTH takes a character position, not a line number, so the start of the last line
    // is looked up first.
    const LRESULT lastStart = SendMessage(Inner(edit), EM_LINEINDEX, WPARAM(count - 1), 0);
    // A raise inside the window procedure would show the application's error box and answer 0 all
    // the same: the box is answered so that it cannot wait, and counted.
    ClearShownMessageBoxes();
    QueueMessageBoxAnswer(mrOk);
    EXPECT_EQ(SendMessage(Inner(edit), EM_LINELENGTH, WPARAM(lastStart), 0), 0);
    // Position 0 lies in the first line, whose three characters are counted without the break.
    EXPECT_EQ(SendMessage(Inner(edit), EM_LINELENGTH, 0, 0), 3);
    EXPECT_TRUE(ShownMessageBoxes().empty()) << ShownMessageBoxes().front().Text;
    ClearMessageBoxAnswers();
}

TEST_F(RichEditFormTest, BothPaintedScrollBarsFollowTheDocument)
{
    TcxRichEdit* edit = Build();
    // Without wrapping, the long lines overflow to the right, and forty of them overflow
    // downwards, so both bars have something to scroll.
    edit->GetProperties()->SetWordWrap(false);
    edit->GetProperties()->SetScrollBars(ssBoth);
    AnsiString text;
    for (int line = 0; line < 40; ++line)
        text += AnsiString("строка номер "_cp) + AnsiString(std::to_string(line)) + std::string(60, 'w') + "\r\n";
    edit->GetProperties()->SetPlainText(true);
    edit->SetEditValue(Variant(text));
    test_driver::PumpUntilIdle();
    TcxScrollBar* down = edit->GetVScrollBar();
    TcxScrollBar* across = edit->GetHScrollBar();
    ASSERT_NE(down, nullptr);
    ASSERT_NE(across, nullptr);
    ASSERT_TRUE(down->GetVisible());
    ASSERT_TRUE(across->GetVisible());

    const TRect arrow = down->GetLayout().Rect(sbpLineDown);
    // Two pixels inside the arrow's corner, so the click lands on the arrow and not on its edge.
    test_driver::Click(form_test_driver::ScreenPointOf(down, {arrow.Left + 2, arrow.Top + 2}));
    test_driver::PumpUntilIdle();
    EXPECT_GT(GetScrollPos(Inner(edit), SB_VERT), 0);
    // The painted bar and the window's own scroll position are two separate values, and a click on
    // the first has to move both alike.
    EXPECT_EQ(down->GetPosition(), GetScrollPos(Inner(edit), SB_VERT));

    const TRect thumb = across->GetLayout().Rect(sbpThumbnail);
    // Drags the thumb 40 pixels to the right at an unchanged height.
    form_test_driver::Drag(across, {thumb.Left + 2, thumb.Top + 2}, {thumb.Left + 42, thumb.Top + 2});
    EXPECT_GT(GetScrollPos(Inner(edit), SB_HORZ), 0) << "the dragged thumb moved the text";
    EXPECT_EQ(across->GetPosition(), GetScrollPos(Inner(edit), SB_HORZ));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("rich_edit_scroll_bars.png"));
}

// The rich edit libraries present choose the class; the oldest breaks lines with CR LF.
TEST_F(RichEditFormTest, TheNewestClassPresentIsChosen)
{
    struct Case
    {
        bool Msftedit;
        bool Riched20;
        bool Riched32;
        Integer Version;
    };
    // A class stays registered once its library was loaded: the newest libraries come last.
    const Case cases[] = {{false, false, true, 100}, {false, true, true, 300}, {true, true, true, 500}};
    // Only sets which libraries can be found. The choice of class is made again once
    // FinalizeRichEditUnit has run and a window is made.
    const auto makeAvailable = [](bool msftedit, bool riched20, bool riched32) {
        SetLibraryAvailable("Msftedit.dll", msftedit);
        SetLibraryAvailable("Riched20.dll", riched20);
        SetLibraryAvailable("Riched32.dll", riched32);
    };
    // Its destructor makes all three libraries available again however the test ends, so the tests
    // after it are not left without one. It is declared after makeAvailable, which it refers to,
    // and so is destroyed before it.
    struct Restore
    {
        std::function<void()> Action;
        ~Restore() { Action(); }
    } restore{[&makeAvailable] { makeAvailable(true, true, true); }};

    // Without any library the window cannot be made.
    FinalizeRichEditUnit();
    makeAvailable(false, false, false);
    {
        // Build is not used here: it shows the form, and the window would then be made outside the
        // check for the exception.
        auto* edit = new TcxRichEdit(Form);
        edit->SetParent(Form);
        EXPECT_THROW(edit->GetRichInnerEdit()->HandleNeeded(), EcxEditError);
        delete edit;
    }
    for (const Case& c : cases) {
        // Each pass drops the previous choice before the set of libraries changes, so that the
        // next window chooses anew.
        FinalizeRichEditUnit();
        makeAvailable(c.Msftedit, c.Riched20, c.Riched32);
        TcxRichEdit* edit = Build();
        TcxRichInnerEdit* inner = edit->GetRichInnerEdit();
        inner->HandleNeeded();
        EXPECT_EQ(inner->GetRichVersion(), c.Version);
        // Of the three versions only 100 lies below 200, so the first pass expects two characters
        // and the others one.
        EXPECT_EQ(inner->GetRichLines()->GetLineBreak(), c.Version < 200 ? "\r\n" : "\r");
        // Enter without WantReturns makes no line in the newer classes; the oldest breaks it itself.
        edit->GetProperties()->SetWantReturns(false);
        edit->SetEditValue(Variant(AnsiString("ab")));
        Focus(edit);
        SendMessage(Inner(edit), WM_KEYDOWN, VK_RETURN, 0);
        // A message sent directly does not pass through the message loop, which would turn the key
        // into a character, so the character is sent as well.
        SendMessage(Inner(edit), WM_CHAR, '\r', 0);
        // In version 100 the break splits the text into two lines although WantReturns is off. In
        // 300 and 500 it stays one line.
        EXPECT_EQ(edit->GetRichLines()->Count(), c.Version < 200 ? 2 : 1) << c.Version;
        delete edit;
    }
}

// An in-place editor without the focus shows its document painted by the hidden edit.
TEST_F(RichEditFormTest, AnInplaceNoteIsPaintedWithoutItsWindow)
{
    TcxRichEditProperties properties(nullptr);
    TcxEditStyle style(nullptr, cxsiNormal);
    CanvasBitmap target(240, 120, clWhite);
    TcxCustomRichEditViewInfo viewInfo;
    // No editor is built: properties, style, value and view info are all the painting gets.
    PaintInplace(target.Canvas.get(), &properties, &style, {0, 0, 240, 120}, Variant(AnsiString(kHeadedNote)), viewInfo);
    int red = 0;
    int dark = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x) {
            const COLORREF c = ColorToRGB(target.At(x, y));
            // Wide limits let the smoothed edges of letters vary: the note's red of 192, 0, 0
            // counts as red, black as dark, and the white background as neither. Each comparison
            // adds 0 or 1.
            red += GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90;
            dark += GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90;
        }
    EXPECT_GT(red, 20) << "the red word";
    EXPECT_GT(dark, 100) << "the black text";
    // The painting leaves its picture in the view info, marked as current and as wide as the text
    // area.
    EXPECT_FALSE(viewInfo.CacheDirty);
    EXPECT_EQ(viewInfo.CacheWidth, viewInfo.TextPart.TextRect.Width());
    SaveScreenshot(target.Bitmap, "rich_note_inplace");
}

TEST_F(RichEditFormTest, ARussianNoteEditorScreenshot)
{
    auto* label = new TcxRichEdit(Form);
    label->SetParent(Form);
    label->SetBounds(10, 10, 370, 250);
    label->GetProperties()->SetScrollBars(ssVertical);
    ShowForm();
    LoadNote(label);
    Focus(label);
    // Puts the caret at the start with nothing selected, so that the picture shows the note's own
    // colours.
    Select(label, 0, 0);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("rich_note_editor.png"));
}

// Holds a rich editor as a form description does.
class TRichEditRoot : public TForm
{
    // Gives the form a class of its own, by which the description can name its root object.
    DECLARE_CLASS(TRichEditRoot, TForm)

public:
    using TForm::TForm;
};

}  // namespace

// A specialisation has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed for it and opened again below. The body is empty because the form adds no
// properties of its own.
template <> void ClassDescription<TRichEditRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TRichEditRoot)

namespace
{

TEST_F(RichEditFormTest, SettingsRoundTripThroughFormDescriptionsWithOnlyWhatDiffers)
{
    // The reader makes components by class name, so the class has to be registered before the
    // description is read.
    RegisterClasses({ClassOf<TcxRichEdit>()});
    TRichEditRoot root(nullptr);
    ReadComponentText(&root, "object Root: TRichEditRoot\n"
                             "  object Note: TcxRichEdit\n"
                             "    Properties.ScrollBars = ssBoth\n"
                             "    Properties.HideScrollBars = False\n"
                             "    Properties.SelectionBar = True\n"
                             "    Properties.PlainText = True\n"
                             "    Lines.Strings = (\n"
                             "      'first'\n"
                             "      ''\n"
                             "      'third')\n"
                             "  end\n"
                             "  object Plain: TcxRichEdit\n"
                             "  end\n"
                             "end\n");
    auto* note = dynamic_cast<TcxRichEdit*>(root.FindComponent("Note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetProperties()->GetScrollBars(), ssBoth);
    EXPECT_FALSE(note->GetProperties()->GetHideScrollBars());
    // The inner edit is asked too, not just the properties: the settings have to reach it.
    EXPECT_TRUE(note->GetRichInnerEdit()->GetSelectionBar());
    EXPECT_TRUE(note->GetRichInnerEdit()->GetPlainText());
    ASSERT_EQ(note->GetRichLines()->Count(), 3);
    EXPECT_EQ(note->GetRichLines()->Strings(2), "third");

    const AnsiString text = WriteComponentText(&root);
    EXPECT_NE(text.find("HideScrollBars = False"), AnsiString::npos) << text;
    EXPECT_NE(text.find("SelectionBar = True"), AnsiString::npos) << text;
    EXPECT_NE(text.find("'third'"), AnsiString::npos) << text;
    // This is the last object in the description, so a "Properties." found after it could only be
    // one of its own settings.
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos);
    EXPECT_EQ(text.find("Properties.", plainAt), AnsiString::npos) << "defaults are not written";
}

// A form stores the note once, as its value: the formatting reads back, not lost under its lines.
TEST_F(RichEditFormTest, AFormattedNoteReadsBackFromAFormDescriptionWithItsFormatting)
{
    RegisterClasses({ClassOf<TcxRichEdit>()});
    TRichEditRoot root(nullptr);
    auto* note = new TcxRichEdit(&root);
    // The name goes into the description and is what FindComponent looks for after reading.
    static_cast<TComponent*>(note)->SetName("Note");
    note->SetParent(&root);
    // This form is never shown, so its window is asked for explicitly before the document is set.
    root.HandleNeeded();
    note->SetEditValue(Variant(AnsiString(kHeadedNote)));
    const AnsiString text = WriteComponentText(&root);

    TRichEditRoot again(nullptr);
    ReadComponentText(&again, text);
    again.HandleNeeded();
    auto* read = dynamic_cast<TcxRichEdit*>(again.FindComponent("Note"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRichLines()->Text(), note->GetRichLines()->Text());
    EXPECT_NE(FormatAt(read, 1).dwEffects & CFE_BOLD, 0u) << text;
    // Writing what was read must give the same description to the character, so a second trip
    // neither loses nor adds anything.
    EXPECT_EQ(WriteComponentText(&again), text);
}

}  // namespace
