/*
 * Tests the print, printer set-up and page set-up dialogs, and the two record-based calls
 * PageSetupDlg and DocumentProperties. The dialogs run either through their real forms with
 * ExecuteWith or from a queued answer, and what they choose is then read from the dialog and from
 * Printer(), the one printer object the application shares. The record-based calls work on
 * settings blocks that the caller holds and must leave that printer unchanged. The fixture
 * discards the printer before and after each test, so paper, copies and orientation do not carry
 * over.
 */
#include "dialogs_test_support.h"

#include "platform/forms/cups_printers.h"
#include "platform/forms/print_dialogs.h"
#include "platform/forms/std_combo_box.h"
#include "platform/gdi/device_caps.h"
#include "platform/rtl/global_memory.h"

namespace
{
// The application's printer made afresh over a print system that lists one queue, "office"; no
// command other than the listing is answered.
class PrintDialogsTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // The fake runner is installed before the old printer is dropped, so the next use of
        // Printer() builds its list from the one fake queue and not from the machine's own.
        SetCommandRunner([](const std::vector<std::string>& arguments) {
            return arguments[0] == "lpstat" ? CommandResult{0, "office\n"} : CommandResult{};
        });
        FreePrinter();
    }
    void TearDown() override
    {
        // The printer built over the fake queue goes first, then the runner is reset, the reverse
        // of SetUp.
        FreePrinter();
        SetCommandRunner(nullptr);
        DialogsTest::TearDown();
    }

    // Picks an entry of a drop-down list combo by keys, as a user does.
    static void PickDown(const char* path, int steps)
    {
        // Keys go to the control with the focus, so the combo must take it before Down is pressed.
        static_cast<TWinControl*>(Find(path))->SetFocus();
        for (int i = 0; i < steps; ++i)
            form_test_driver::PressKey(VK_DOWN);
    }
};
}  // namespace

TEST_F(PrintDialogsTest, PrintDialogChoosesPrinterCopiesAndPages)
{
    TPrintDialog dialog(nullptr);
    // Only the page range is offered, so the form must disable the selection choice and hide
    // printing to a file.
    dialog.SetOptions({poPageNums});
    dialog.SetMinPage(1);
    dialog.SetMaxPage(5);
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            EXPECT_EQ(form_test_driver::FindForm("PrintDialogForm")->GetText(), "Печать"_cp);
            // "PDF" heads the list although the listing command names only "office". One Down
            // therefore reaches "office", which is printer index 1 after the run.
            EXPECT_EQ(form_test_driver::ReadText(Find("PrintDialogForm.PrinterCombo")), "PDF");
            EXPECT_FALSE(Find("PrintDialogForm.SelectionRadio")->GetEnabled());
            EXPECT_FALSE(Find("PrintDialogForm.PrintToFileCheck")->GetVisible());
            EXPECT_EQ(form_test_driver::ReadText(Find("PrintDialogForm.CopiesEdit")), "1");
            PickDown("PrintDialogForm.PrinterCombo", 1);
            EXPECT_EQ(form_test_driver::ReadText(Find("PrintDialogForm.PrinterCombo")), "office");
            Retype(Find("PrintDialogForm.CopiesEdit"), "3");
            form_test_driver::Click(Find("PrintDialogForm.CollateCheck"));
            form_test_driver::Click(Find("PrintDialogForm.PagesRadio"));
            Retype(Find("PrintDialogForm.FromEdit"), "2");
            Retype(Find("PrintDialogForm.ToEdit"), "4");
            form_test_driver::Click(Find("PrintDialogForm.OKButton"));
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetCopies(), 3);
    EXPECT_TRUE(dialog.GetCollate());
    EXPECT_EQ(dialog.GetPrintRange(), prPageNums);
    EXPECT_EQ(dialog.GetFromPage(), 2);
    EXPECT_EQ(dialog.GetToPage(), 4);
    EXPECT_EQ(Printer()->GetPrinterIndex(), 1);
    // The number of copies goes to both the dialog and the shared printer.
    EXPECT_EQ(Printer()->GetCopies(), 3);
}

TEST_F(PrintDialogsTest, PrintDialogRefusesBadCopiesAndPageRanges)
{
    struct Case
    {
        const char* Copies;
        const char* From;  // nullptr: all pages
        const char* To;
        const char* Message;
    };
    // The bad copies are zero and a word. The bad ranges are one that runs backwards (4 to 2), one
    // past the last page (9 of 5) and one that is not a number. No minimum page is set, and the
    // message still gives 1 as the lower end.
    const Case cases[] = {
        {"0", nullptr, nullptr, "Число копий должно быть от 1 до 9999."},
        {"два", nullptr, nullptr, "Число копий должно быть от 1 до 9999."},
        {"1", "4", "2", "Номера страниц должны быть в пределах от 1 до 5."},
        {"1", "1", "9", "Номера страниц должны быть в пределах от 1 до 5."},
        {"1", "x", "", "Номера страниц должны быть в пределах от 1 до 5."},
    };
    for (const Case& c : cases) {
        TPrintDialog dialog(nullptr);
        dialog.SetOptions({poPageNums});
        dialog.SetMaxPage(5);
        ClearShownMessageBoxes();
        const bool chosen = ExecuteWith(dialog, {
            [&] {
                Retype(Find("PrintDialogForm.CopiesEdit"), Utf8ToCp1251(c.Copies));
                if (c.From != nullptr) {
                    form_test_driver::Click(Find("PrintDialogForm.PagesRadio"));
                    Retype(Find("PrintDialogForm.FromEdit"), c.From);
                    Retype(Find("PrintDialogForm.ToEdit"), c.To);
                }
                // Queued before Enter, since Enter opens the message box and waits for its answer.
                form_test_driver::AnswerMessageBox(mrOk);
                form_test_driver::PressKey(VK_RETURN);
                // A refusal leaves the form open, so the step has to cancel it or the run would
                // not end. The single box counted below also shows that Cancel does not check the
                // fields again.
                form_test_driver::Click(Find("PrintDialogForm.CancelButton"));
            },
        });
        EXPECT_FALSE(chosen) << c.Message;
        ASSERT_EQ(ShownMessageBoxes().size(), 1u) << c.Message;
        EXPECT_EQ(ShownMessageBoxes()[0].Text, Utf8ToCp1251(c.Message));
    }
    EXPECT_EQ(Printer()->GetCopies(), 1) << "a cancelled dialog leaves the printer alone";
}

TEST_F(PrintDialogsTest, PrinterSetupSetsPaperAndOrientation)
{
    TPrinterSetupDialog dialog(nullptr);
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            EXPECT_EQ(form_test_driver::ReadText(Find("PrinterSetupDialogForm.PaperCombo")), "A4");
            EXPECT_TRUE(Find("PrinterSetupDialogForm.PrinterCombo")->GetEnabled());
            // Two steps down from "A4" reach "A5" in the paper list.
            PickDown("PrinterSetupDialogForm.PaperCombo", 2);
            EXPECT_EQ(form_test_driver::ReadText(Find("PrinterSetupDialogForm.PaperCombo")), "A5");
            form_test_driver::Click(Find("PrinterSetupDialogForm.LandscapeRadio"));
            form_test_driver::Click(Find("PrinterSetupDialogForm.OKButton"));
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(Printer()->GetPaperSize(), DMPAPER_A5);
    EXPECT_EQ(Printer()->GetOrientation(), poLandscape);
    // A5 is 148 x 210 mm, and landscape puts the long side across. The figure fits 600 dots to the
    // inch: 210 * 600 / 25.4 is 4960.6, rounded to 4961.
    EXPECT_EQ(GetDeviceCaps(Printer()->GetHandle(), PHYSICALWIDTH), 4961);  // 210 mm across

    // The same three settings come from a queued answer this time, and they must reach the printer
    // just as they do through the form.
    SetNextDialogAnswer(AnswerPrinterSetup(1, DMPAPER_LETTER, poPortrait));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(Printer()->GetPrinterIndex(), 1);
    EXPECT_EQ(Printer()->GetPaperSize(), DMPAPER_LETTER);
    EXPECT_EQ(Printer()->GetOrientation(), poPortrait);
}

TEST_F(PrintDialogsTest, PageSetupTakesMarginsInMillimetresAndChecksThem)
{
    TPageSetupDialog dialog(nullptr);
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            EXPECT_EQ(form_test_driver::ReadText(Find("PageSetupDialogForm.LeftEdit")), "25");
            Retype(Find("PageSetupDialogForm.LeftEdit"), "150");
            Retype(Find("PageSetupDialogForm.RightEdit"), "70");  // 220 mm on 210 mm paper
            form_test_driver::AnswerMessageBox(mrOk);
            form_test_driver::Click(Find("PageSetupDialogForm.OKButton"));
            // A failed assertion inside a step leaves only that step, not the whole test.
            ASSERT_EQ(ShownMessageBoxes().size(), 1u);
            EXPECT_EQ(ShownMessageBoxes()[0].Text,
                      "Поля перекрываются или выходят за пределы бумаги.\nВведите другие значения полей."_cp);
            // A comma and a point are both read as the decimal sign. The results are kept in
            // hundredths of a millimetre, so 12,5 becomes 1250 and 10.25 becomes 1025.
            Retype(Find("PageSetupDialogForm.LeftEdit"), "12,5");
            Retype(Find("PageSetupDialogForm.RightEdit"), "10.25");
            form_test_driver::Click(Find("PageSetupDialogForm.LandscapeRadio"));
            form_test_driver::Click(Find("PageSetupDialogForm.OKButton"));
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetMarginLeft(), 1250);
    EXPECT_EQ(dialog.GetMarginRight(), 1025);
    // The top margin was not touched and keeps its starting 25 mm.
    EXPECT_EQ(dialog.GetMarginTop(), 2500);
    // A4 turned to landscape swaps its sides, 297 mm across and 210 mm down.
    EXPECT_EQ(dialog.GetPageWidth(), 29700);
    EXPECT_EQ(dialog.GetPageHeight(), 21000);
    EXPECT_EQ(Printer()->GetOrientation(), poLandscape);

    // Minimum margins from the printer's unprintable edge; inches as the unit.
    Printer()->SetPhysicalOffsetMm(5);
    dialog.SetUnits(pmInches);
    dialog.SetOptions({psoDefaultMinMargins, psoDisablePrinter});
    ClearShownMessageBoxes();
    const bool again = ExecuteWith(dialog, {
        [&] {
            EXPECT_FALSE(Find("PageSetupDialogForm.PrinterButton")->GetEnabled());
            // The form goes on showing millimetres although the dialog's unit is now the inch:
            // 25,4 is exactly one inch, not the 25 of the first run.
            EXPECT_EQ(form_test_driver::ReadText(Find("PageSetupDialogForm.TopEdit")), "25,4");
            Retype(Find("PageSetupDialogForm.TopEdit"), "4");
            form_test_driver::AnswerMessageBox(mrOk);
            form_test_driver::PressKey(VK_RETURN);
            EXPECT_EQ(ShownMessageBoxes().size(), 1u) << "4 mm is inside the unprintable edge";
            // The refused form is still open, and Escape ends the run without a choice.
            form_test_driver::PressKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(again);
}

TEST_F(PrintDialogsTest, PageSetupRecordCarriesSettingsBlocksWithoutTouchingThePrinter)
{
    // Counted before the call that hands out global blocks, and compared at the end to show that
    // freeing the two handles releases everything.
    const std::size_t blocks = GlobalBlockCount();
    PAGESETUPDLG setup;
    setup.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    setup.rtMargin = {1000, 1000, 1000, 1000};
    SetNextDialogAnswer(AnswerPageSetup({1500, 1000, 1000, 2000}));
    ASSERT_TRUE(PageSetupDlg(&setup));
    // The margins and the paper size come back in the unit the flags name, hundredths of a
    // millimetre, so A4 reads 21000 x 29700.
    EXPECT_EQ(setup.rtMargin, (TRect{1500, 1000, 1000, 2000}));
    EXPECT_EQ(setup.ptPaperSize, (TPoint{21000, 29700}));
    // Both handles are used further down, so the test must stop if either was not made.
    ASSERT_NE(setup.hDevMode, nullptr);
    ASSERT_NE(setup.hDevNames, nullptr);
    EXPECT_EQ(DevNamesDevice(setup.hDevNames), "PDF");

    // The caller turns the paper in the block; the next dialog starts from it.
    auto* mode = static_cast<DEVMODE*>(GlobalLock(setup.hDevMode));
    mode->dmPaperSize = DMPAPER_A5;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    // The mask tells the reader which members of the block are set. Paper and orientation have to
    // be named in it to take effect.
    mode->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    // The lock is released before the handle goes back into the next call.
    GlobalUnlock(setup.hDevMode);
    // No answer is queued, because with PSD_RETURNDEFAULT the call fills in the record without
    // showing a dialog.
    setup.Flags = PSD_RETURNDEFAULT | PSD_INTHOUSANDTHSOFINCHES;
    ASSERT_TRUE(PageSetupDlg(&setup));
    // The fractions are cut off, not rounded: 210 / 25.4 is 8.2677 inches and gives 8267, and 148
    // / 25.4 is 5.8267 inches and gives 5826.
    EXPECT_EQ(setup.ptPaperSize, (TPoint{8267, 5826}));  // 210 x 148 mm in thousandths of an inch
    EXPECT_EQ(Printer()->GetPaperSize(), DMPAPER_A4) << "the printer is the caller's to change";

    setup.Flags = 0;
    SetNextDialogAnswer(AnswerCancel());
    EXPECT_FALSE(PageSetupDlg(&setup));
    PAGESETUPDLG wrongSize;
    // The structure size is checked first, so a record of the wrong size is refused, and so is a
    // null pointer on the next call.
    wrongSize.lStructSize = 4;
    EXPECT_FALSE(PageSetupDlg(&wrongSize));
    EXPECT_FALSE(PageSetupDlg(nullptr));
    // The caller owns the two blocks and has to free them, even after a cancelled call.
    GlobalFree(setup.hDevMode);
    GlobalFree(setup.hDevNames);
    EXPECT_EQ(GlobalBlockCount(), blocks);
}

TEST_F(PrintDialogsTest, DocumentPropertiesEditsACopyOfTheSettings)
{
    // With no mode flags the call only tells how large a settings buffer must be. An unknown
    // printer name gives -1.
    EXPECT_EQ(DocumentProperties(nullptr, nullptr, "PDF", nullptr, nullptr, 0), LONG(sizeof(DEVMODE)));
    EXPECT_EQ(DocumentProperties(nullptr, nullptr, "Elsewhere", nullptr, nullptr, 0), -1);
    DEVMODE input;
    // Only the copies are marked as set, so the 4 has to pass through to the output while paper
    // and orientation come from the queued answer.
    input.dmFields = DM_COPIES;
    input.dmCopies = 4;
    DEVMODE output;
    SetNextDialogAnswer(AnswerPrinterSetup(0, DMPAPER_A5, poLandscape));
    EXPECT_EQ(DocumentProperties(nullptr, nullptr, "office", &output, &input, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER),
              IDOK);
    // The answer names printer index 0, but the call was made for "office", and the device asked
    // for must stay in the output.
    EXPECT_STREQ(output.dmDeviceName, "office");
    EXPECT_EQ(output.dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(output.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(output.dmCopies, 4);
    EXPECT_EQ(Printer()->GetPrinterIndex(), 0) << "a detached set-up keeps the printer";
    EXPECT_EQ(Printer()->GetOrientation(), poPortrait);

    // Through the form: the printer is fixed there; Cancel answers IDCANCEL and leaves output.
    output.dmPaperSize = 0;
    // DocumentProperties does not return while its form is open, so the checks and the Escape key
    // are queued beforehand and run from inside that wait.
    test_driver::QueueIdleAction([] {
        EXPECT_FALSE(Find("PrinterSetupDialogForm.PrinterCombo")->GetEnabled());
        EXPECT_EQ(form_test_driver::ReadText(Find("PrinterSetupDialogForm.PrinterCombo")), "office");
        form_test_driver::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(DocumentProperties(nullptr, nullptr, "office", &output, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER), IDCANCEL);
    EXPECT_EQ(output.dmPaperSize, 0);
}
