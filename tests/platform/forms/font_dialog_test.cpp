/*
 * Runs the font dialog with scripted steps and checks what it takes from its form, what it refuses
 * and what it applies early. ExecuteWith gets the actions to perform on the open dialog, which
 * find its controls by path, type or click, and finally close it. The tests then look at the
 * returned answer and the dialog's font. Face names come from the screen's or printer's own list,
 * so most checks do not depend on which fonts are installed.
 */
#include "dialogs_test_support.h"

#include "platform/forms/font_dialog.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_list_box.h"

namespace
{
// The cast is unchecked, so the path must name a list box.
TCustomListBox* List(const char* path)
{
    return static_cast<TCustomListBox*>(form_test_driver::FindControl(path));
}
}  // namespace

TEST_F(DialogsTest, FontDialogTakesFaceStyleSizeAndEffectsFromItsForm)
{
    TStrings* fonts = Screen()->Fonts();
    // Two faces are needed: item 0 is the font the dialog starts with and item 1 the one chosen.
    ASSERT_GT(fonts->Count(), 1);
    const AnsiString wanted = fonts->Strings(1);
    TFontDialog dialog(nullptr);
    dialog.GetFont()->SetName(fonts->Strings(0));
    dialog.GetFont()->SetSize(10);
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            EXPECT_EQ(form_test_driver::FindForm("FontDialogForm")->GetText(), "Шрифт"_cp);
            EXPECT_TRUE(List("FontDialogForm.FaceList")->GetItems()->Equals(*fonts));
            EXPECT_EQ(List("FontDialogForm.FaceList")->GetItemIndex(), 0);
            EXPECT_EQ(List("FontDialogForm.StyleList")->GetItemIndex(), 0);
            EXPECT_EQ(form_test_driver::ReadText(Find("FontDialogForm.SizeEdit")), "10");
            // Typing a face selects it in the list; a click on the list takes its name.
            Retype(Find("FontDialogForm.FaceEdit"), wanted);
            EXPECT_EQ(List("FontDialogForm.FaceList")->GetItemIndex(), 1);
            ClickItem(List("FontDialogForm.FaceList"), 0);
            EXPECT_EQ(form_test_driver::ReadText(Find("FontDialogForm.FaceEdit")), fonts->Strings(0));
            // The click on item 0 just before undid the typed face, so item 1 is picked again to
            // end on the wanted name.
            ClickItem(List("FontDialogForm.FaceList"), 1);
            // Item 3 of the style list stands for bold and italic together. The underline check
            // adds the third style expected at the end.
            ClickItem(List("FontDialogForm.StyleList"), 3);
            ClickItem(List("FontDialogForm.SizeList"), 5);
            EXPECT_EQ(form_test_driver::ReadText(Find("FontDialogForm.SizeEdit")), "14");
            form_test_driver::Click(Find("FontDialogForm.UnderlineCheck"));
            // The combo needs the focus for the Down key to reach it. One step down selects
            // maroon, which is read back from the font as clMaroon.
            static_cast<TWinControl*>(Find("FontDialogForm.ColorCombo"))->SetFocus();
            form_test_driver::PressKey(VK_DOWN);
            EXPECT_EQ(form_test_driver::ReadText(Find("FontDialogForm.ColorCombo")), "Бордовый"_cp);
        },
        [&] { form_test_driver::Click(Find("FontDialogForm.OKButton")); },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetFont()->GetName(), wanted);
    EXPECT_EQ(dialog.GetFont()->GetSize(), 14);
    EXPECT_EQ(dialog.GetFont()->GetStyle(), (TFontStyles{fsBold, fsItalic, fsUnderline}));
    EXPECT_EQ(dialog.GetFont()->GetColor(), clMaroon);
}

TEST_F(DialogsTest, FontDialogRefusesUnknownFacesAndSizesOutOfRange)
{
    // One refused input: the options in force, what is typed, and the message that OK must bring
    // up.
    struct Case
    {
        TFontDialogOptions Options;
        const char* Face;  // nullptr: keep the listed face
        const char* Size;
        const char* Message;
    };
    const Case cases[] = {
        {{fdForceFontExist}, "Нет такого шрифта", "10", "Шрифт с таким именем не существует.\nВыберите шрифт из списка."},
        {{}, nullptr, "десять", "Размер должен быть числом."},
        {{fdLimitSize}, nullptr, "20", "Размер должен быть в пределах от 8 до 12 пунктов."},
    };
    for (const Case& c : cases) {
        TFontDialog dialog(nullptr);
        dialog.SetOptions(c.Options);
        // The limits are set in each case but count only with fdLimitSize, so 20 is refused in the
        // third case for being above 12.
        dialog.SetMinFontSize(8);
        dialog.SetMaxFontSize(12);
        dialog.GetFont()->SetName(Screen()->Fonts()->Strings(0));
        dialog.GetFont()->SetSize(9);
        // Boxes recorded in an earlier case would otherwise be counted in the check for exactly
        // one.
        ClearShownMessageBoxes();
        const bool chosen = ExecuteWith(dialog, {
            [&] {
                if (c.Options.Contains(fdLimitSize)) {
                    // The sizes left are 8, 9, 10, 11 and 12.
                    EXPECT_EQ(List("FontDialogForm.SizeList")->GetItems()->Count(), 5) << "8 to 12 only";
                }
                if (c.Face != nullptr)
                    Retype(Find("FontDialogForm.FaceEdit"), Utf8ToCp1251(c.Face));
                Retype(Find("FontDialogForm.SizeEdit"), Utf8ToCp1251(c.Size));
                // The answer is set up before the click, since the click on OK is what brings the
                // message box up.
                form_test_driver::AnswerMessageBox(mrOk);
                form_test_driver::Click(Find("FontDialogForm.OKButton"));
                EXPECT_NE(form_test_driver::FindForm("FontDialogForm"), nullptr) << "the dialog stays open";
                // The refused OK leaves the dialog running, so it has to be cancelled for
                // ExecuteWith to return, and the answer is then false.
                form_test_driver::Click(Find("FontDialogForm.CancelButton"));
            },
        });
        EXPECT_FALSE(chosen) << c.Message;
        ASSERT_EQ(ShownMessageBoxes().size(), 1u) << c.Message;
        EXPECT_EQ(ShownMessageBoxes()[0].Text, Utf8ToCp1251(c.Message));
        // The refused size was never written to the font, which keeps the 9 it had before.
        EXPECT_EQ(dialog.GetFont()->GetSize(), 9);
    }
}

TEST_F(DialogsTest, FontDialogApplyButtonAndQueuedAnswers)
{
    TFontDialog dialog(nullptr);
    dialog.SetOptions({fdApplyButton});
    // With the printer as device the face list is filled from the printer's fonts, as checked
    // below, instead of the screen's.
    dialog.SetDevice(TFontDialogDevice::fdPrinter);
    dialog.GetFont()->SetName(Screen()->Fonts()->Strings(0));
    HWND applied = nullptr;
    dialog.OnApply = [&](TObject* sender, HWND wnd) {
        EXPECT_EQ(sender, &dialog);
        applied = wnd;
    };
    ExecuteWith(dialog, {[&] {
        EXPECT_FALSE(Find("FontDialogForm.EffectsGroup")->GetVisible()) << "no fdEffects";
        EXPECT_TRUE(List("FontDialogForm.FaceList")->GetItems()->Equals(*Printer()->Fonts()));
        Retype(Find("FontDialogForm.SizeEdit"), "16");
        form_test_driver::Click(Find("FontDialogForm.ApplyButton"));
        EXPECT_EQ(applied, dialog.GetHandle());
        EXPECT_EQ(dialog.GetFont()->GetSize(), 16) << "Apply takes the choice at once";
        // Escape closes the dialog after the choice has been applied.
        form_test_driver::PressKey(VK_ESCAPE);
    }});
    EXPECT_NE(applied, nullptr);

    // Kept for the last check: the queued answer asks for red, but without fdEffects the font must
    // keep this colour.
    const TColor color = dialog.GetFont()->GetColor();
    // The queued answer stands in for the user, so Execute returns true with no steps given and
    // takes the face, size and style from it.
    SetNextDialogAnswer(AnswerFontDialog("Courier New", 11, {fsBold}, clRed));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.GetFont()->GetName(), "Courier New");
    EXPECT_EQ(dialog.GetFont()->GetSize(), 11);
    EXPECT_EQ(dialog.GetFont()->GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(dialog.GetFont()->GetColor(), color) << "the colour needs fdEffects";
}
