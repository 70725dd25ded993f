/*
 * Pins down the expression mode that writes forced characters by itself: where the mask allows
 * just one next character, typing adds it. Keys pass through the fake editor's routing to the
 * mode, and the resulting text and caret are compared as a picture. MessageBeepCount is a running
 * total, so tests note it first and compare the difference. ExpectInStep then confirms that Head
 * and Tail still make up the text.
 */
#include "controls/editors/mask_edit_regex_ex_mode.h"

#include "mask_edit_test_support.h"
#include "platform/user/sounds.h"

#include <gtest/gtest.h>

namespace {

// Beeping is on by default here, so that refused keys can be counted.
struct RegExprExEditor : MaskedEditor<TcxMaskEditRegExprExMode>
{
    explicit RegExprExEditor(std::string_view mask, MaskModeSettings settings = {.BeepOnError = true})
        : MaskedEditor(mask, settings)
    {
    }
};

} // namespace

TEST(MaskEditRegExprExMode, ForcedSeparatorsAreTypedAndRemovedWithTheCharacterBefore)
{
    RegExprExEditor editor(R"(\d\d:\d\d)");
    editor.Edit.Show("");
    editor.Edit.Type("12");
    EXPECT_EQ(editor.Edit.Picture(), "12:|");
    // Backspace takes the colon and the 2 together. Without the colon alone, the text "12" would
    // force it straight back.
    editor.Edit.Type("\b");
    EXPECT_EQ(editor.Edit.Picture(), "1|");
    editor.Edit.Type("2");
    // The caret crosses the separator together with its digit, in both directions: from 3 to 1,
    // then from 1 to 3.
    editor.Edit.Key(VK_LEFT);
    EXPECT_EQ(editor.Edit.Picture(), "1|2:");
    editor.Edit.Key(VK_RIGHT);
    EXPECT_EQ(editor.Edit.Picture(), "12:|");
    editor.Edit.Type("3a4");
    EXPECT_EQ(editor.Edit.Picture(), "12:34|");
    editor.ExpectInStep();
    EXPECT_TRUE(editor.TheMode->IsValid("12:34"));
    EXPECT_FALSE(editor.TheMode->IsValid("12:3"));
    EXPECT_TRUE(editor.TheMode->IsValid(""));
}

TEST(MaskEditRegExprExMode, AForcedStartIsTheEmptyTextAndCannotBeDeleted)
{
    RegExprExEditor editor("'('\\d\\d')'");
    // This mask can only begin with "(", so that is its empty text, and a truly empty string is
    // invalid unless IgnoreMaskBlank is set.
    AnsiString empty;
    editor.TheMode->GetEmptyValue(empty);
    EXPECT_EQ(empty, "(");
    EXPECT_TRUE(editor.TheMode->IsValid("("));
    EXPECT_FALSE(editor.TheMode->IsValid(""));
    // The mode asks its host for the settings, so a change here works without building a new mode.
    editor.Edit.Settings.IgnoreMaskBlank = true;
    EXPECT_TRUE(editor.TheMode->IsValid(""));

    editor.ShowAt("(", 1);
    const int beeps = MessageBeepCount();
    editor.Edit.Type("\b");
    EXPECT_EQ(editor.Edit.Picture(), "(|");
    editor.Edit.Key(VK_HOME);
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "|(");
    // One beep for Backspace behind the bracket and one for Delete in front of it.
    EXPECT_EQ(MessageBeepCount(), beeps + 2);
    editor.Edit.Key(VK_END);
    editor.Edit.Type("12");
    EXPECT_EQ(editor.Edit.Picture(), "(12)|");
    editor.ExpectInStep();
}

TEST(MaskEditRegExprExMode, DeleteRefusesWithABeepWhenTheRestWouldNotFit)
{
    RegExprExEditor editor(R"(\d\d:\d\d)");
    editor.ShowAt("12:34", 1);
    const int beeps = MessageBeepCount();
    // Without the 2 the text would be "1:34", with a colon where the second digit belongs.
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "1|2:34");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);

    editor.Select(1, 2);
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.InnerText(), "12:34");
    EXPECT_EQ(MessageBeepCount(), beeps + 2);

    // Deleting the 3 is allowed, because the 4 can move into its place.
    editor.Edit.SetSelStart(3);
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "12:|4");
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "12:|");
    editor.ExpectInStep();

    // What is left after "12:" goes still fits, and gets its separator back.
    editor.ShowAt("12:34", 0);
    editor.Select(0, 2);
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "|34:");
    editor.ExpectInStep();
}

TEST(MaskEditRegExprExMode, TypingOrBackspaceThatWouldCutOffTheRestIsRefusedWithABeep)
{
    struct Case
    {
        int Start, Length;
        const char* Keys;
        const char* Picture;
        int Beeps;
    };
    // Typing 5 in front would push the 2 onto the colon's place. Backspace behind the colon would
    // take "2:" and leave "134", where the 4 stands in that place.
    const Case cases[] = {
        {0, 0, "5", "|12:34", 1},
        {3, 0, "\b", "12:|34", 1},
        {1, 1, "\b", "1[2:]34", 1},  // the selection takes the separator after it
        {1, 1, "7", "17:|34", 0},  // what follows still fits: typed
    };
    for (const Case& c : cases) {
        RegExprExEditor editor(R"(\d\d:\d\d)");
        // The caret starts at the end and then goes Home, so the mode has moved through the whole
        // text before the selection is made.
        editor.ShowAt("12:34", 5);
        editor.Edit.Key(VK_HOME);
        editor.Select(c.Start, c.Length);
        const int beeps = MessageBeepCount();
        editor.Edit.Type(c.Keys);
        EXPECT_EQ(editor.Edit.Picture(), c.Picture) << c.Start << " " << c.Keys;
        EXPECT_EQ(MessageBeepCount(), beeps + c.Beeps) << c.Start << " " << c.Keys;
        editor.ExpectInStep();
    }
}

TEST(MaskEditRegExprExMode, ASelectionIsReplacedAndTheForcedCharactersFollow)
{
    RegExprExEditor editor(R"(\d\d:\d\d)");
    editor.ShowAt("12:34", 0);
    editor.Select(3, 1);
    editor.Edit.Type("5");
    EXPECT_EQ(editor.Edit.Picture(), "12:5|4");
    editor.Select(1, 1); // the separator after "2" joins the selection
    editor.Edit.Type("7");
    EXPECT_EQ(editor.Edit.Picture(), "17:|54");
    editor.ExpectInStep();

    editor.Select(0, 2);
    // Left collapses the selection to its start. The two Right keys then pass the 1, and the 7
    // with its colon.
    editor.Edit.Key(VK_LEFT);
    EXPECT_EQ(editor.Edit.Picture(), "|17:54");
    editor.Edit.Key(VK_RIGHT);
    editor.Edit.Key(VK_RIGHT);
    EXPECT_EQ(editor.Edit.Picture(), "17:|54");
    editor.ExpectInStep();
}

TEST(MaskEditRegExprExMode, AfterASelectionIsTakenOutTheExpressionFollowsHead)
{
    RegExprExEditor editor("'('\\d\\d')'");
    editor.ShowAt("(12)", 0);
    editor.Select(0, 4);
    const int beeps = MessageBeepCount();
    // A refused character must leave the selected text in place, although the whole of it would
    // have been replaced.
    editor.Edit.Type("x");
    EXPECT_EQ(editor.Edit.InnerText(), "(12)");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    // Backspace over everything falls back to the forced start and not to an empty text.
    editor.Edit.Type("\b");
    EXPECT_EQ(editor.Edit.Picture(), "(|");
    editor.Edit.Type("34");
    EXPECT_EQ(editor.Edit.Picture(), "(34)|");

    editor.Select(0, 4);
    editor.Edit.Type("5");
    EXPECT_EQ(editor.Edit.Picture(), "(5|");
    editor.ExpectInStep();
}

TEST(MaskEditRegExprExMode, EndStopsBeforeForcedCharactersThatTypingThenAdds)
{
    RegExprExEditor editor(R"(\d\d:\d\d)");
    editor.ShowAt("12", 0);
    // End adds nothing to the shown "12". The missing colon is put in only when the 3 is typed
    // after it.
    editor.Edit.Key(VK_END);
    editor.Edit.Type("3");
    EXPECT_EQ(editor.Edit.Picture(), "12:3|");
    editor.ExpectInStep();
}

TEST(MaskEditRegExprExMode, ADisplayModeFormatsWithTheForcedCharacters)
{
    // The null host shows that formatting needs no editor: the closing bracket is added from the
    // expression alone.
    TcxMaskEditRegExprExMode mode(nullptr, {});
    mode.SetEditMask("'('\\d\\d')'");
    EXPECT_TRUE(mode.NeedUpdateEditValue());
    AnsiString text = "(12";
    mode.GetFormattedText(text, false);
    EXPECT_EQ(text, "(12)");
    EXPECT_EQ(mode.GetMaskKind(), emkRegExprEx);
}
