#include "controls/editors/mask_edit_regex_ex_mode.h"

#include "mask_edit_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Drives an editor with seeded random keys, clicks and selections; after each step the text must
// be one the mask can still complete, and Head + Tail must be the text.
template <class Mode>
void TypeAtRandom(std::string_view mask, std::string_view alphabet, unsigned seed)
{
    MaskedEditor<Mode> editor(mask, {.IgnoreMaskBlank = true});
    editor.Edit.Show("");
    std::mt19937 random(seed);
    const WORD keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE};
    for (int step = 0; step < 3000; ++step) {
        const int length = int(editor.Edit.InnerText().size());
        const std::string before = editor.Edit.Picture();
        switch (random() % 6) {
        case 0: editor.Edit.Key(keys[random() % 5], random() % 4 == 0 ? TShiftState{ssShift} : TShiftState{}); break;
        case 1: editor.Edit.Type("\b"); break;
        case 2: editor.Select(int(random() % (length + 1)), int(random() % 3)); break;
        default: editor.Edit.Type(std::string(1, alphabet[random() % alphabet.size()])); break;
        }
        const AnsiString text = editor.Edit.InnerText();
        ASSERT_TRUE(editor.TheMode->IsValid(text)) << mask << " step " << step << " from " << before << " to "
                                                   << editor.Edit.Picture();
        ASSERT_EQ(editor.TheMode->Head() + editor.TheMode->Tail(), text)
            << mask << " step " << step << " from " << before << " to " << editor.Edit.Picture();
    }
}

} // namespace

TEST(MaskEditRandomKeys, TheTextAlwaysStaysCompletable)
{
    const char* masks[] = {R"(\d\d-\d\d)", R"(\d+(,\d+)?)", "'('\\d\\d')'", R"(\d\d:\d\d)", "[A-Z]+(-\\d{1,3})?"};
    for (unsigned seed = 1; seed <= 3; ++seed)
        for (const char* mask : masks) {
            TypeAtRandom<TcxMaskEditRegExprMode>(mask, "0123456789-,:()aZx", seed);
            TypeAtRandom<TcxMaskEditRegExprExMode>(mask, "0123456789-,:()aZx", seed);
        }
}
