/*
 * Feeds masked editors long runs of seeded random input and checks them after each step.
 * TypeAtRandom starts from the formatted empty text, performs one random action per step and calls
 * the check it was given. The expression modes share one check and the standard mode has its own.
 */
#include "controls/editors/mask_edit_regex_ex_mode.h"

#include "mask_edit_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Drives an editor with seeded random keys, clicks and selections, checking it after each step.
template <class Mode, class Check>
void TypeAtRandom(std::string_view mask, std::string_view alphabet, unsigned seed, Check check)
{
    // With this setting the expression check expects IsValid to accept half-typed texts too, which
    // a run passes through all the time.
    MaskedEditor<Mode> editor(mask, {.IgnoreMaskBlank = true});
    AnsiString empty;
    // Formatting first gives a standard mask its full template, so the width check already holds
    // at the first step.
    editor.TheMode->GetFormattedText(empty, true);
    editor.Edit.Show(empty);
    std::mt19937 random(seed);
    const WORD keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE};
    for (int step = 0; step < 3000; ++step) {
        const int length = int(editor.Edit.InnerText().size());
        const std::string before = editor.Edit.Picture();
        // Cases 3 to 5 fall to the default, so about half of the steps type a character. Shift
        // with Delete goes through the fake editor's Cut.
        switch (random() % 6) {
        case 0: editor.Edit.Key(keys[random() % 5], random() % 4 == 0 ? TShiftState{ssShift} : TShiftState{}); break;
        case 1: editor.Edit.Type("\b"); break;
        // The + 1 lets the caret stand behind the last character and keeps the divisor at 1 or
        // more when the text is empty.
        case 2: editor.Select(int(random() % (length + 1)), int(random() % 3)); break;
        default: editor.Edit.Type(std::string(1, alphabet[random() % alphabet.size()])); break;
        }
        // A failed ASSERT inside the check leaves only the check itself. This wrapper ends the run
        // as well.
        ASSERT_NO_FATAL_FAILURE(check(editor)) << mask << " step " << step << " from " << before << " to "
                                               << editor.Edit.Picture();
    }
}

// A regular-expression text is one the mask can still complete, and Head + Tail is the text.
template <class Mode>
void CheckRegExprEditor(MaskedEditor<Mode>& editor)
{
    const AnsiString text = editor.Edit.InnerText();
    ASSERT_TRUE(editor.TheMode->IsValid(text));
    ASSERT_EQ(editor.TheMode->Head() + editor.TheMode->Tail(), text);
}

// A standard-mask text keeps the template's width and formats to itself.
void CheckStandardEditor(MaskedEditor<TcxMaskEditStandardMode>& editor)
{
    const AnsiString text = editor.Edit.InnerText();
    ASSERT_EQ(int(text.size()), editor.TheMode->Mask().Count());
    AnsiString formatted = text;
    editor.TheMode->GetFormattedText(formatted, true);
    ASSERT_EQ(formatted, text);
}

} // namespace

TEST(MaskEditRandomKeys, TheTextAlwaysStaysCompletable)
{
    const char* masks[] = {R"(\d\d-\d\d)", R"(\d+(,\d+)?)", "'('\\d\\d')'", R"(\d\d:\d\d)", "[A-Z]+(-\\d{1,3})?"};
    // Three seeds, five masks and two modes at 3000 steps each make 90,000 steps.
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const char* mask : masks) {
            TypeAtRandom<TcxMaskEditRegExprMode>(mask, "0123456789-,:()aZx", seed,
                                                 CheckRegExprEditor<TcxMaskEditRegExprMode>);
            TypeAtRandom<TcxMaskEditRegExprExMode>(mask, "0123456789-,:()aZx", seed,
                                                   CheckRegExprEditor<TcxMaskEditRegExprExMode>);
        }
}

TEST(MaskEditRandomKeys, AStandardMaskKeepsItsTemplate)
{
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const char* mask : {"!99/99/0000;1;_", "000-0000;0", ">LL-00<ll;1;*"})
            TypeAtRandom<TcxMaskEditStandardMode>(mask, "0123456789-/aZx ", seed, CheckStandardEditor);
}
