/*
 * Pins down the plain expression mode, which refuses input that the mask could not complete and
 * leaves separators to the user. Edits run through the fake editor's key routing, and a refusal
 * shows as an unchanged picture and one more beep. Head is the text before the caret and Tail the
 * text behind it, so tests check that both follow each move or edit. The last tests use the mode
 * without a host, for compile errors and formatting.
 */
#include "controls/editors/mask_edit_regex_modes.h"

#include "mask_edit_test_support.h"
#include "platform/user/sounds.h"

#include <gtest/gtest.h>

namespace {

// Refusals are counted by their beeps, so beeping is on. Case is ignored, so lower-case keys can
// match upper-case masks.
constexpr MaskModeSettings kBeeping{.CaseInsensitive = true, .BeepOnError = true};

struct RegExprEditor : MaskedEditor<TcxMaskEditRegExprMode>
{
    explicit RegExprEditor(std::string_view mask, MaskModeSettings settings = kBeeping)
        : MaskedEditor(mask, settings)
    {
    }

    // The caret stands where Head ends.
    void ExpectCaretAtHead() const
    {
        // This is stricter than ExpectInStep alone, which would also pass if Head and Tail were
        // split at the wrong place.
        ExpectInStep();
        EXPECT_EQ(int(TheMode->Head().size()), Edit.SelStart());
    }
};

} // namespace

TEST(MaskEditRegExprMode, TypingTakesOnlyWhatTheMaskCanStillComplete)
{
    RegExprEditor editor(R"(\d\d-\d\d)");
    editor.Edit.Show("");
    const int beeps = MessageBeepCount();
    // The "a" is dropped with one beep and the digits around it are kept.
    editor.Edit.Type("1a2");
    EXPECT_EQ(editor.Edit.Picture(), "12|");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    // The dash has to be typed, because this mode adds no separators.
    editor.Edit.Type("-3x4");
    EXPECT_EQ(editor.Edit.Picture(), "12-34|");
    EXPECT_EQ(MessageBeepCount(), beeps + 2);
    EXPECT_TRUE(editor.TheMode->IsValid(editor.Edit.InnerText()));
    EXPECT_FALSE(editor.TheMode->IsValid("12-3"));
    EXPECT_TRUE(editor.TheMode->IsValid(""));
    editor.ExpectCaretAtHead();

    // The text is full, so the 5 is still refused, but the count of beeps stays as it was.
    editor.Edit.Settings.BeepOnError = false;
    editor.Edit.Type("5");
    EXPECT_EQ(editor.Edit.Picture(), "12-34|");
    EXPECT_EQ(MessageBeepCount(), beeps + 2);
}

TEST(MaskEditRegExprMode, ACaseInsensitiveMaskFoldsRangesAndAlternatives)
{
    // A typed letter takes the case written in the mask, so "ab" becomes "AB" for a range and for
    // alternatives alike.
    for (const char* mask : {"[A-Z]+", "(A|B)+"}) {
        RegExprEditor editor(mask);
        editor.Edit.Show("");
        editor.Edit.Type("ab");
        EXPECT_EQ(editor.Edit.InnerText(), "AB") << mask;
    }
    RegExprEditor caseSensitive("[A-Z]+", {.CaseInsensitive = false});
    caseSensitive.Edit.Show("");
    caseSensitive.Edit.Type("aB");
    EXPECT_EQ(caseSensitive.Edit.InnerText(), "B");
}

TEST(MaskEditRegExprMode, CaretMovesKeepHeadAndTailInStep)
{
    RegExprEditor editor(R"(\d\d-\d\d)");
    editor.ShowAt("12-34", 5);
    // The caret goes from 5 to 4, 3, 0, 1, 5 and 4, and Head must have that length after each key.
    for (WORD key : {VK_LEFT, VK_LEFT, VK_HOME, VK_RIGHT, VK_END, VK_LEFT}) {
        editor.Edit.Key(key);
        editor.ExpectCaretAtHead();
    }
    EXPECT_EQ(editor.Edit.Picture(), "12-3|4");
    // Removing the 3 leaves "12-4", which more typing can still complete, so Backspace is allowed.
    editor.Edit.Type("\b");
    EXPECT_EQ(editor.Edit.Picture(), "12-|4");
    editor.Edit.Type("7");
    EXPECT_EQ(editor.Edit.Picture(), "12-7|4");
    editor.ExpectCaretAtHead();
}

TEST(MaskEditRegExprMode, TypingOrBackspaceThatWouldCutOffTheRestIsRefusedWithABeep)
{
    struct Case
    {
        const char* Mask;
        const char* Text;
        int Start, Length;
        const char* Keys;
        const char* Picture;
    };
    // Each edit would leave a rest that no longer fits: a 2 or a 4 on the dash's place, a dash on
    // the second digit's place, or a second comma. Refused selections stay selected.
    const Case cases[] = {
        {R"(\d\d-\d\d)", "12-34", 0, 0, "5", "|12-34"},
        {R"(\d\d-\d\d)", "12-34", 2, 0, "\b", "12|-34"},
        {R"(\d\d-\d\d)", "12-34", 1, 1, "\b", "1[2]-34"},
        {R"(\d\d-\d\d)", "12-34", 1, 3, "9", "1[2-3]4"},
        {R"(\d+(,\d+)?)", "12,34", 2, 0, ",", "12|,34"},
    };
    for (const Case& c : cases) {
        RegExprEditor editor(c.Mask);
        editor.ShowAt(c.Text, 5);
        // Going Home from the end makes the mode give the whole text back to Tail before the
        // selection is set.
        editor.Edit.Key(VK_HOME);
        editor.Select(c.Start, c.Length);
        const int beeps = MessageBeepCount();
        editor.Edit.Type(c.Keys);
        EXPECT_EQ(editor.Edit.Picture(), c.Picture) << c.Mask << " " << c.Keys;
        EXPECT_EQ(MessageBeepCount(), beeps + 1) << c.Mask << " " << c.Keys;
        editor.ExpectInStep();
    }

    // Where the rest still fits, Backspace removes the character before the caret.
    RegExprEditor editor(R"(\d+(,\d+)?)");
    editor.ShowAt("12,34", 2);
    editor.Edit.Type("\b");
    EXPECT_EQ(editor.Edit.Picture(), "1|,34");
    editor.ExpectInStep();
}

TEST(MaskEditRegExprMode, DeleteRefusesWithABeepWhenTheRestWouldNotFit)
{
    RegExprEditor editor(R"(\d\d-\d\d)");
    editor.ShowAt("12-34", 1);
    const int beeps = MessageBeepCount();
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "1|2-34");
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    editor.ExpectCaretAtHead();

    editor.Select(1, 1);
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "1[2]-34");
    EXPECT_EQ(MessageBeepCount(), beeps + 2);

    // Nothing follows the selected "34", so no rest can fail to fit and the deletion goes through.
    editor.Select(3, 2);
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "12-|");
    editor.ExpectCaretAtHead();
}

TEST(MaskEditRegExprMode, DeleteRemovesWhatTheRestStillFitsWithout)
{
    RegExprEditor editor(R"(\d+(,\d+)?)");
    editor.ShowAt("12,34", 1);
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "1|,34");
    // Without its comma the text is "134", which the first \d+ matches alone.
    editor.Edit.Key(VK_DELETE);
    EXPECT_EQ(editor.Edit.Picture(), "1|34");
    editor.ExpectCaretAtHead();
}

TEST(MaskEditRegExprMode, TypingOverASelectionReplacesIt)
{
    RegExprEditor editor(R"(\d\d-\d\d)");
    editor.ShowAt("12-34", 0);
    editor.Select(1, 1);
    editor.Edit.Type("7");
    EXPECT_EQ(editor.Edit.Picture(), "17|-34");
    editor.ExpectCaretAtHead();

    editor.Select(0, 1);
    // The refused "x" must not remove the selected 1.
    editor.Edit.Type("x");
    EXPECT_EQ(editor.Edit.Picture(), "[1]7-34");

    editor.Select(1, 1);
    editor.Edit.Type("9");
    EXPECT_EQ(editor.Edit.Picture(), "19|-34");
    editor.ExpectCaretAtHead();
}

TEST(MaskEditRegExprMode, PastedTextIsConsumedUpToTheCaret)
{
    RegExprEditor editor(R"(\d\d-\d\d)");
    editor.ShowAt("12-", 3);
    // The length has to be announced before SetText runs. The caret stands at 3, so Head must take
    // in two characters more and end at 5, and the length goes back to 0.
    editor.TheMode->SetPastedLength(2);
    editor.Edit.SetInnerEditDisplayValue("12-34"); // the inner edit pasted "34" at the caret
    // Setting the inner text put the caret at 0. The silent setter moves it back without reporting
    // a selection change to the mode.
    editor.Edit.SetSelStartSilently(3);
    editor.TheMode->SetText(editor.Edit.InnerText());
    EXPECT_EQ(editor.TheMode->Head(), "12-34");
    EXPECT_EQ(editor.TheMode->PastedLength(), 0);
    editor.Edit.SetSelStartSilently(5);
    editor.Edit.Type("\b");
    EXPECT_EQ(editor.Edit.Picture(), "12-3|");
    editor.ExpectCaretAtHead();
}

TEST(MaskEditRegExprMode, AMaskThatDoesNotCompileNamesEveryError)
{
    TcxMaskEditRegExprMode mode(nullptr, {});
    try {
        mode.SetEditMask("(a|");
        FAIL() << "compiled";
    } catch (const EcxMaskEditError& error) {
        EXPECT_TRUE(error.Message().starts_with("Regular expression errors:\r\n")) << error.Message();
    }
    // After a failed compile the mode formats to an empty text and accepts nothing, but it does
    // not throw.
    AnsiString text = "12";
    mode.GetFormattedText(text, false);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(mode.IsValid("a"));
}

TEST(MaskEditRegExprMode, FormattingKeepsTheCharactersTheMaskTakes)
{
    TcxMaskEditRegExprMode mode(nullptr, {.CaseInsensitive = true});
    mode.SetEditMask("(A|B)+");
    AnsiString text = "aXb";
    mode.GetFormattedText(text, false);
    EXPECT_EQ(text, "AB");
    // GetMaskedText keeps the same input whole, where formatting drops the X and raises the
    // letters.
    AnsiString masked = "aXb";
    mode.GetMaskedText(masked, true);
    EXPECT_EQ(masked, "aXb");
}
