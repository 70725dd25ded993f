/*
 * Runs the mask editor in a real form with real key, mouse and clipboard input. A test builds an
 * editor with a mask, sends it keys, and compares a picture of the text in which the caret or
 * selection is marked. A standard mask keeps a template of fixed length and overwrites its places,
 * while a regular expression lets the text grow and refuses what cannot fit. Other tests cover
 * read-only editors, an empty mask, changes of mask kind and the filter helper. The mask unit is
 * started after the base fixture and finalized before it.
 */
#include "controls/editors/mask_edit.h"

#include "platform/forms/form_test_driver.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"
#include "tests/controls/editors/editor_keys_test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

using form_test_driver::TypeText;
using test_driver::kCtrl;
using test_driver::kShift;

// Returns an empty text when the clipboard cannot be opened or holds no text. The handle belongs
// to the clipboard, so it is unlocked but not freed.
AnsiString ClipboardText()
{
    AnsiString text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        HGLOBAL block = reinterpret_cast<HGLOBAL>(data);
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The block can be larger than its text, so the length is taken up to the first zero
            // and never past the end of the block.
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

// A form with a masked editor and, after it in the tab order, a plain edit.
class MaskEditFormTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeMaskEditUnit();
    }
    void TearDown() override
    {
        FinalizeMaskEditUnit();
        EditFormTest::TearDown();
    }
    TcxMaskEdit* Build(std::string_view mask, TcxEditMaskKind kind = emkStandard, int top = 10)
    {
        auto* editor = new TcxMaskEdit(Form);
        editor->SetParent(Form);
        editor->SetBounds(10, top, 200, 21);
        // The kind goes before the mask, because a switch between standard and expression kinds
        // clears a mask already set.
        editor->GetProperties()->SetMaskKind(kind);
        editor->GetProperties()->SetEditMask(AnsiString(mask));
        // Made once, on the first call, and kept as the place where Tab lands after leaving the
        // editor.
        if (Next == nullptr) {
            Next = new TEdit(Form);
            Next->SetParent(Form);
            Next->SetBounds(10, 200, 200, 21);
        }
        ShowForm();
        // The click gives the editor the focus, without which the keys of the tests would go
        // elsewhere.
        form_test_driver::Click(editor);
        return editor;
    }
    // The text with the selection: "12|-34" for a caret, "12[-]34" for a selection.
    static std::string Picture(TcxMaskEdit* editor)
    {
        std::string picture = editor->GetText();
        const auto start = std::size_t(editor->GetSelStart());
        const auto length = std::size_t(editor->GetSelLength());
        if (length == 0)
            return picture.insert(start, "|");
        // The closing bracket goes in first; the opening one would shift the end by one. For
        // "12-34" with start 2 and length 1 the steps are "12-]34" and then "12[-]34".
        picture.insert(start + length, "]");
        return picture.insert(start, "[");
    }

    TEdit* Next = nullptr;
};

struct KeyRow
{
    std::string Action; // "L" "R" "H" "E" "^L" "^R" "BS" "DEL" "S-DEL", or "T:<chars>" typed
    std::string Picture;
};

void Step(const std::string& action)
{
    if (action == "L") Press(VK_LEFT);
    else if (action == "R") Press(VK_RIGHT);
    else if (action == "^L") Press(VK_LEFT, kCtrl);
    else if (action == "^R") Press(VK_RIGHT, kCtrl);
    else if (action == "H") Press(VK_HOME);
    else if (action == "E") Press(VK_END);
    else if (action == "BS") Press(VK_BACK);
    else if (action == "DEL") Press(VK_DELETE);
    else if (action == "S-DEL") Press(VK_DELETE, kShift);
    else if (action.starts_with("T:")) TypeText(AnsiString(action.substr(2)));
    else FAIL() << "unknown step " << action;
}

TEST_F(MaskEditFormTest, KeysMoveTheOneCharacterCursorOfAStandardMaskOverItsLiterals)
{
    TcxMaskEdit* editor = Build("00-00");
    editor->SetText("12-34");
    Press(VK_HOME);
    // Each row continues from the one before. Typing 98 on "[1]2-34" replaces both digits, and the
    // cursor then jumps the dash to the 3. Backspace jumps back over the dash and blanks the 8,
    // giving "9[_]-34". Neither x nor the dash fits a digit place, so typing them changes nothing.
    const std::vector<KeyRow> rows = {
        {"H", "[1]2-34"},   {"R", "1[2]-34"},   {"R", "12-[3]4"},  {"R", "12-3[4]"}, {"R", "12-34|"},
        {"R", "12-34|"},    {"L", "12-3[4]"},   {"L", "12-[3]4"},  {"L", "1[2]-34"}, {"^L", "[1]2-34"},
        {"^R", "12-34|"},   {"T:7", "12-34|"},  {"H", "[1]2-34"},  {"T:98", "98-[3]4"}, {"BS", "9[_]-34"},
        {"T:x-", "9[_]-34"}, {"R", "9_-[3]4"},  {"DEL", "9_-[_]4"}, {"T:5", "9_-5[4]"}, {"S-DEL", "9_-5[_]"}, {"L", "9_-[5]_"}, {"S-DEL", "9_-[_]_"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Step(rows[i].Action);
        EXPECT_EQ(Picture(editor), rows[i].Picture) << "row " << i << ": " << rows[i].Action;
    }
}

TEST_F(MaskEditFormTest, ADateMaskIsTypedOverItsBlanksAndStoredWithItsLiterals)
{
    TcxMaskEdit* editor = Build("!99/99/0000;1;_");
    Press(VK_HOME);
    EXPECT_EQ(Picture(editor), "[_]_.__.____") << "the focused editor shows the blank template";
    TypeText("1a2");
    EXPECT_EQ(Picture(editor), "12.[_]_.____") << "a letter is refused where a digit goes";
    // The stored form keeps the separators but has a space for each blank that the screen shows as
    // an underscore.
    EXPECT_EQ(editor->GetMaskedText(), "12.  .    ") << "the stored form follows every change";
    TypeText("252024");
    EXPECT_EQ(Picture(editor), "12.25.2024|");
    // The value is read after the focus has moved on, so this checks what leaving the editor
    // stores.
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Next->GetHandle());
    EXPECT_EQ(VarToStr(editor->GetEditValue()), "12.25.2024");
}

TEST_F(MaskEditFormTest, ARegularExpressionRefusesACharacterThatCannotCompleteIt)
{
    TcxMaskEdit* editor = Build(R"(\d\d-\d\d)", emkRegExpr);
    // An expression shows no template and no one-character selection: the text grows at a plain
    // caret. The x is dropped and typing goes on with the 2.
    TypeText("1x2");
    EXPECT_EQ(Picture(editor), "12|");
    TypeText("-a3");
    EXPECT_EQ(Picture(editor), "12-3|");
    TypeText("45");
    EXPECT_EQ(Picture(editor), "12-34|") << "nothing is taken past a complete text";

    // A paste over the selection is taken as typed: the character that cannot fit is left out.
    Press(VK_HOME);
    Press(VK_END, kShift);
    ASSERT_TRUE(SetClipboardText(nullptr, "98-7x6"));
    Press('V', kCtrl);
    EXPECT_EQ(Picture(editor), "98-76|");
}

TEST_F(MaskEditFormTest, AClickSelectsTheCharacterUnderTheMouse)
{
    TcxMaskEdit* editor = Build("00-00");
    editor->SetText("12-34");
    test_driver::Click(editor->ClientToScreen(TPoint{5, 10}));
    EXPECT_EQ(Picture(editor), "[1]2-34");
}

TEST_F(MaskEditFormTest, UpDownAndTheEdgesAreOfferedToAHostAndEnterIsLeftAlone)
{
    TcxMaskEdit* editor = Build("00-00");
    std::vector<Word> offered;
    // The handler records just the keys the editor passes on. Home and Right below move the cursor
    // inside the text and do not appear in the list.
    editor->SetOnAfterKeyDown([&](TObject*, Word& key, TShiftState) { offered.push_back(key); });
    editor->SetText("12-34");
    Press(VK_HOME);
    Press(VK_RIGHT);
    const std::string before = Picture(editor);
    Press(VK_UP);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(Picture(editor), before) << "Up and Down never reach the inner edit";
    // The cursor stands on the 2. The first Left moves it to the 1 and is used up by the editor;
    // the second has nowhere to go and is offered to the host.
    Press(VK_LEFT);
    Press(VK_LEFT);
    EXPECT_EQ(offered, (std::vector<Word>{VK_UP, VK_DOWN, VK_LEFT})) << "Left at the first place lets a grid move on";
}

TEST_F(MaskEditFormTest, PasteOverwritesFromTheCaretAndCutBlanksTheSelection)
{
    TcxMaskEdit* editor = Build("00-00");
    Press(VK_HOME);
    // The pasted text has no dash. Its digits flow around the literal, two on either side.
    ASSERT_TRUE(SetClipboardText(nullptr, "1234"));
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "12-34");
    editor->SelectText(0, 2);
    Press('X', kCtrl);
    // A cut leaves the places standing as blanks, so the 34 does not move to the left.
    EXPECT_EQ(editor->GetText(), "__-34");
    EXPECT_EQ(ClipboardText(), "12");
}

TEST_F(MaskEditFormTest, AReadOnlyMaskedEditorKeepsItsTextAgainstEveryEditingKey)
{
    TcxMaskEdit* editor = Build("00-00");
    editor->SetText("12-34");
    editor->GetProperties()->SetReadOnly(true);
    Press(VK_HOME);
    // 99 would fit the mask, so the paste below fails to change the text because of the read-only
    // setting and not because of its content.
    ASSERT_TRUE(SetClipboardText(nullptr, "99"));
    EXPECT_EQ(editor->GetText(), "12-34") << "a settings change never blanks a value already there";
    TypeText("5");
    Press(VK_DELETE);
    Press(VK_DELETE, kShift);
    Press(VK_BACK);
    Press('X', kCtrl);
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "12-34");
    EXPECT_FALSE(editor->GetModifiedAfterEnter());
}

TEST_F(MaskEditFormTest, WithoutAMaskItIsThePlainTextEditorUnderMaxLength)
{
    // A mask of blanks counts as no mask.
    TcxMaskEdit* editor = Build(" ");
    editor->GetProperties()->SetMaxLength(4);
    TypeText("abcdef");
    EXPECT_EQ(editor->GetText(), "abcd");
    // Backspace leaves "abc", one short of the limit of 4, so the paste has room for the x and
    // loses the rest.
    Press(VK_BACK);
    ASSERT_TRUE(SetClipboardText(nullptr, "xyz"));
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "abcx") << "a paste cuts what it inserts, never the text already there";
}

TEST_F(MaskEditFormTest, SwitchingBetweenStandardAndExpressionMasksClearsTheMaskUnlessBothAreAssigned)
{
    TcxMaskEdit* editor = Build("00-00");
    editor->GetProperties()->SetMaskKind(emkRegExpr);
    EXPECT_EQ(editor->GetProperties()->GetEditMask(), "");
    EXPECT_EQ(editor->GetMode()->GetMaskKind(), emkRegExpr);

    TcxMaskEditProperties source(nullptr);
    // Kind before mask here too, or the switch would clear it. Assign then carries both over
    // together, and the editor's mode follows.
    source.SetMaskKind(emkStandard);
    source.SetEditMask("000");
    editor->GetProperties()->Assign(&source);
    EXPECT_EQ(editor->GetProperties()->GetEditMask(), "000");
    EXPECT_EQ(editor->GetMode()->GetMaskKind(), emkStandard);
    EXPECT_EQ(editor->GetMode()->EditMask(), "000");

    editor->GetProperties()->SetMaskKind(emkRegExprEx);
    editor->GetProperties()->SetEditMask("[a-z]+");
    editor->GetProperties()->SetMaskKind(emkRegExpr);
    EXPECT_EQ(editor->GetProperties()->GetEditMask(), "[a-z]+") << "the two expression kinds share masks";
}

TEST_F(MaskEditFormTest, RegistersTheKindAndAFilterHelperThatKeepsPatternsOffMaskedTexts)
{
    EXPECT_TRUE(GetEditorKindRegistry().FindByClassName("TcxMaskEditProperties") != nullptr);
    TcxFilterMaskEditHelper helper;
    TcxMaskEditProperties properties(nullptr);
    TcxMaskEditProperties source(nullptr);
    source.SetMaskKind(emkRegExpr);
    source.SetEditMask(R"(\d+)");
    // The source is a plain expression, but the filter's properties come out as the extended kind,
    // with automatic selection turned off.
    helper.InitializeProperties(&properties, &source, false);
    EXPECT_EQ(properties.GetMaskKind(), emkRegExprEx);
    EXPECT_FALSE(properties.GetAutoSelect());
    const TcxFilterOperators operators = helper.GetSupportedFilterOperators(&properties, nullptr, false);
    EXPECT_TRUE(operators.Contains(TcxFilterOperatorNumber(10)));
    EXPECT_FALSE(operators.Contains(TcxFilterOperatorNumber(7)));
}

} // namespace
