/*
 * Tests the mask modes through a fake edit, so keys, typed characters and clicks reach the mode
 * without a form. Key tables run step by step on one edit and compare a picture of its text and
 * selection. Other tests follow a text from typing to its stored form and validity, play the two
 * halves of a paste by hand, and use a mode that has no edit at all.
 */
#include "controls/editors/mask_edit_modes.h"

#include "mask_edit_test_support.h"
#include "platform/user/sounds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One step of a key table: "L" "R" "H" "E" "BS" "DEL" "^L" (Ctrl+Left) "^R", "T:<chars>" types,
// "C:<n>" clicks before character n.
void Step(FakeMaskEdit& edit, const std::string& action)
{
    // Backspace is sent as a typed character and Delete as a key, so the two reach the mode by
    // different routes.
    if (action == "L") edit.Key(VK_LEFT);
    else if (action == "R") edit.Key(VK_RIGHT);
    else if (action == "^L") edit.Key(VK_LEFT, {ssCtrl});
    else if (action == "^R") edit.Key(VK_RIGHT, {ssCtrl});
    else if (action == "H") edit.Key(VK_HOME);
    else if (action == "E") edit.Key(VK_END);
    else if (action == "DEL") edit.Key(VK_DELETE);
    else if (action == "BS") edit.Type("\b");
    else if (action.starts_with("T:")) edit.Type(action.substr(2));
    else if (action.starts_with("C:")) edit.SetSelStart(std::stoi(action.substr(2)));
    else FAIL() << "unknown step " << action;
}

struct ModeKeyRow
{
    std::string Action;
    std::string Picture;
};

void RunTable(FakeMaskEdit& edit, const std::vector<ModeKeyRow>& rows)
{
    // The edit is not reset between rows, so each picture depends on the steps above it, and one
    // wrong row can make later ones fail.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Step(edit, rows[i].Action);
        EXPECT_EQ(edit.Picture(), rows[i].Picture) << "row " << i << ": " << rows[i].Action;
    }
}

// GetFormattedText works in place: given an empty text, it fills in the blank template of the
// mask.
AnsiString EmptyTemplate(TcxMaskEditCustomMode& mode)
{
    AnsiString text;
    mode.GetFormattedText(text, true);
    return text;
}

} // namespace

TEST(MaskEditStandardMode, KeysMoveAOneCharacterCursorOverTheLiterals)
{
    MaskedEditor<TcxMaskEditStandardMode> editor("00-00");
    // The position 3 is a caret, which the mode widens to a selection of the character after it.
    editor.Edit.Show("12-34", 3);
    EXPECT_EQ(editor.Edit.Picture(), "12-[3]4");
    // A click can rest on the dash, which the arrow keys skip: "9_[-]_4". Typing 5 there moves on
    // to the next digit place and gives "9_-5[4]". In the last row Backspace goes back over the
    // dash to a place that is already blank, so only the cursor changes.
    RunTable(editor.Edit, {
                              {"L", "1[2]-34"},
                              {"R", "12-[3]4"},
                              {"L", "1[2]-34"},
                              {"L", "[1]2-34"},
                              {"L", "[1]2-34"},
                              {"R", "1[2]-34"},
                              {"R", "12-[3]4"},
                              {"R", "12-3[4]"},
                              {"R", "12-34|"},
                              {"R", "12-34|"},
                              {"H", "[1]2-34"},
                              {"E", "12-34|"},
                              {"^L", "[1]2-34"},
                              {"^R", "12-34|"},
                              {"T:7", "12-34|"},
                              {"H", "[1]2-34"},
                              {"T:98", "98-[3]4"},
                              {"BS", "9[_]-34"},
                              {"T:x-", "9[_]-34"},
                              {"R", "9_-[3]4"},
                              {"DEL", "9_-[_]4"},
                              {"C:2", "9_[-]_4"},
                              {"T:5", "9_-5[4]"},
                              {"C:3", "9_-[5]4"},
                              {"BS", "9[_]-54"},
                          });
}

TEST(MaskEditStandardMode, LeftAtTheFirstPositionLetsAGridLeaveTheCell)
{
    MaskedEditor<TcxMaskEditStandardMode> editor("00-00");
    // The cursor starts on the 2, so the first Left still has a place to go and the host hears
    // nothing. The second one is passed on, as is Up, and neither moves the cursor.
    editor.Edit.Show("12-34", 1);
    editor.Edit.Key(VK_LEFT);
    EXPECT_EQ(editor.Edit.AfterKeyDownCount, 0);
    editor.Edit.Key(VK_LEFT);
    EXPECT_EQ(editor.Edit.AfterKeyDownCount, 1);
    editor.Edit.Key(VK_UP);
    EXPECT_EQ(editor.Edit.AfterKeyDownCount, 2);
    EXPECT_EQ(editor.Edit.Picture(), "[1]2-34");
}

TEST(MaskEditStandardMode, TypingFillsStandardMasksAndGivesTheirStoredValue)
{
    struct Case
    {
        const char* Mask;
        const char* Typed;
        const char* Shown;
        const char* Stored;
        bool Valid;
    };
    // Refused characters are skipped without using up a place: "1a2/b5" enters 1, 2 and 5 and
    // shows "12.5_.____". With ";0" the dash is left out of the stored text, but blanks stay as
    // spaces, so "555-1___" is stored as "5551   ".
    const Case cases[] = {
        {"!99/99/0000;1;_", "12252024", "12.25.2024", "12.25.2024", true},
        {"!99/99/0000;1;_", "1225", "12.25.____", "12.25.    ", false},
        {"!99/99/0000;1;_", "1a2/b5", "12.5_.____", "12.5 .    ", false},
        {"000-0000;0", "5551234", "555-1234", "5551234", true},
        {"000-0000;0", "55-5x1", "555-1___", "5551   ", false},
    };
    // '/' stands for the locale's date separator, '.' here.
    for (const Case& c : cases) {
        MaskedEditor<TcxMaskEditStandardMode> editor(c.Mask);
        // Typing overwrites places in a template, so the blank one is shown first.
        editor.Edit.Show(EmptyTemplate(*editor.TheMode));
        editor.Edit.Type(c.Typed);
        EXPECT_EQ(editor.Edit.InnerText(), c.Shown) << c.Mask << " " << c.Typed;
        // A copy, because GetMaskedText changes its argument while the validity check below needs
        // the shown text.
        AnsiString stored = editor.Edit.InnerText();
        editor.TheMode->GetMaskedText(stored, true);
        EXPECT_EQ(stored, c.Stored) << c.Mask << " " << c.Typed;
        EXPECT_EQ(editor.TheMode->IsValid(editor.Edit.InnerText()), c.Valid) << c.Mask << " " << c.Typed;
    }
}

TEST(MaskEditStandardMode, IgnoreMaskBlankAcceptsOnlyTheUntouchedTemplate)
{
    MaskedEditor<TcxMaskEditStandardMode> editor("00-00", {.IgnoreMaskBlank = true});
    EXPECT_TRUE(editor.TheMode->IsValid("__-__"));
    EXPECT_FALSE(editor.TheMode->IsValid("1_-__"));
    // The mode follows the setting as it stands at the time of the check, so the same object now
    // refuses the blank template.
    editor.Edit.Settings.IgnoreMaskBlank = false;
    EXPECT_FALSE(editor.TheMode->IsValid("__-__"));
}

TEST(MaskEditStandardMode, PasteOverwritesFromTheCaretAndSkipsALiteral)
{
    MaskedEditor<TcxMaskEditStandardMode> editor("00-00");
    editor.Edit.Show("__-__", 0);
    // The order matters: the length comes first, so that BeforePaste can select that many places
    // from the caret for the pasted text to replace. AfterPaste then moves the cursor past the
    // dash to the next free place.
    editor.TheMode->SetPastedLength(2);
    editor.TheMode->BeforePaste();
    EXPECT_EQ(editor.Edit.Picture(), "[__]-__");
    editor.Edit.SetInnerEditDisplayValue("12-__"); // the inner edit replaced the selection
    editor.TheMode->AfterPaste();
    EXPECT_EQ(editor.Edit.Picture(), "12-[_]_");
}

TEST(MaskEditStandardMode, AMaskWithoutEditorAsksNothingOfAnEditValue)
{
    // With a null edit the mode can still format a stored value for display, putting back the dash
    // that ";0" left out.
    TcxMaskEditStandardMode displayMode(nullptr, {});
    displayMode.SetEditMask("000-0000;0");
    EXPECT_TRUE(displayMode.NeedUpdateEditValue());
    AnsiString text = "5551234";
    displayMode.GetFormattedText(text, false);
    EXPECT_EQ(text, "555-1234");
    // Tabs and line breaks count as blank too, but a single mask character among spaces makes a
    // mask.
    EXPECT_TRUE(IsEmptyMask(" \t\r\n"));
    EXPECT_FALSE(IsEmptyMask(" 0 "));
}
