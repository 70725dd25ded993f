/*
 * Checks the parsers for page lists and copy counts directly, and the print dialog through
 * simulated clicks and keys. The dialog call blocks until the form closes, so Execute queues a
 * test's steps beforehand and they run inside the modal loop. What the user chose comes back in a
 * PrintChoice, which the test examines after the call. A fake command runner supplies the printer
 * queues, which puts PDF at index 0 and "Office" at index 1.
 */
#include "platform/forms/message_box.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/user/virtual_keys.h"
#include "report/report_print_dialog.h"
#include "report/report_print_pages.h"
#include "report/report_printer.h"
#include "tests/report/report_test_support.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace
{
// The print dialog over a print system that lists one queue, "Office", besides the PDF printer.
class ReportPrintDialogTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The old printer object goes first, and Printer() is called again once the runner is in
        // place, so the queue list comes from the fake lpstat and not from the machine running the
        // test.
        FreePrinter();
        SetCommandRunner([](const std::vector<std::string>& arguments) {
            // Any other command gets a default result, so no real program is started.
            return arguments.front() == "lpstat" ? CommandResult{0, "Office\n"} : CommandResult{};
        });
        FrPrinter().SetPrinterObject(Printer());
    }

    // Runs the dialog with steps for its modal loop; a last step closes a dialog left open.
    static bool Execute(const PrintChoice& proposed, PrintChoice& choice, const std::function<void()>& steps)
    {
        test_driver::QueueIdleAction(steps);
        // Queued behind the steps as a safety net: if they end without closing the form, the modal
        // call would otherwise never return and the test run would hang.
        test_driver::QueueIdleAction([] {
            if (TCustomForm* form = form_test_driver::FindForm("frPrintForm")) {
                ADD_FAILURE() << "the dialog was left open";
                form->SetModalResult(mrAbort);
            }
        });
        // The 4 is the current page number, which CurrentPageGivesItsNumber expects back as "4".
        const bool confirmed = ExecutePrintDialog(proposed, 4, choice);
        // Drops actions that did not get to run, so they can't fire in a later test's dialog.
        test_driver::ClearIdleActions();
        return confirmed;
    }

    static TControl* Find(const char* name)
    {
        TControl* control = form_test_driver::FindControl(AnsiString("frPrintForm.") + name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Replaces a field's text as a user would: the click moves the focus there, Ctrl+A selects the
    // old text and typing overwrites it.
    static void Retype(const char* name, const AnsiString& text)
    {
        form_test_driver::Click(Find(name));
        form_test_driver::PressKey('A', test_driver::kCtrl);
        form_test_driver::TypeText(text);
    }

    static AnsiString Text(const char* name) { return form_test_driver::ReadText(Find(name)); }
};
}

TEST(PageList, ReadsNumbersAndRangesAsNumbers)
{
    struct Case { const char* text; Integer pageCount; std::vector<Integer> printed; };
    // An empty list means all pages, and an open range runs to the last page. A backward range
    // such as "5-2" is accepted but selects nothing. Pages past the end are no error either:
    // "1,3,5-12" of 6 pages prints 1, 3, 5 and 6, and "7" of 6 prints none.
    const Case cases[] = {
        {"", 5, {1, 2, 3, 4, 5}},
        {"3-", 5, {3, 4, 5}},
        {"5-2", 5, {}},
        {"1, 3", 5, {1, 3}},
        {"03", 5, {3}},
        {"1,3,5-12", 6, {1, 3, 5, 6}},
        {" 2 - 4 ", 6, {2, 3, 4}},
        {"7", 6, {}},
        {"2-", 0, {}},
    };
    for (const Case& c : cases) {
        const std::optional<PageList> list = PageList::Parse(c.text, c.pageCount);
        ASSERT_TRUE(list.has_value()) << c.text;
        std::vector<Integer> printed;
        // Asks about existing pages alone, so with a page count of 0 the loop doesn't run and the
        // result is empty.
        for (Integer page = 1; page <= c.pageCount; ++page)
            if (list->Contains(page))
                printed.push_back(page);
        EXPECT_EQ(printed, c.printed) << c.text;
    }
}

TEST(PageList, RefusesWhatIsNotAPageList)
{
    // Covers empty items, a missing range start, zero as a page or a range end, and foreign
    // characters. "3-,5" fails because an open range may not be followed by another item, while
    // "03, 5-" passes in the dialog test below. 1000000000 is refused, though 999999999 is
    // accepted as a range end.
    for (const char* text : {"a", "1,,2", ",", "1,", "-3", "1-2-3", "0", "2-0", "1000000000", "99999999999999999999",
                             "3-,5", "1;2", "I"})
        EXPECT_FALSE(PageList::Parse(text, 10).has_value()) << text;
    // A range up to a huge page number costs nothing.
    const std::optional<PageList> wide = PageList::Parse("2-999999999", 10);
    ASSERT_TRUE(wide.has_value());
    // Contains doesn't cut the range to the 10 pages given to Parse; a caller has to stay within
    // the page count itself.
    EXPECT_TRUE(wide->Contains(999999999));
    EXPECT_FALSE(wide->Contains(1));
}

TEST(PageList, CopiesAreWholeNumbersFromOneTo9999)
{
    EXPECT_EQ(ParseCopies("2"), 2);
    EXPECT_EQ(ParseCopies(" 12 "), 12);
    EXPECT_EQ(ParseCopies("9999"), 9999);
    // Empty text is refused here, unlike an empty page list, which stands for all pages.
    for (const char* text : {"", "0", "10000", "-1", "2x", "1.5", "99999999999999"})
        EXPECT_FALSE(ParseCopies(text).has_value()) << text;
}

TEST_F(ReportPrintDialogTest, ChoosesPagesCopiesCollationAndPageKind)
{
    PrintChoice proposed;
    proposed.Copies = 1;
    proposed.Collate = false;
    PrintChoice choice;
    const bool confirmed = Execute(proposed, choice, [] {
        EXPECT_EQ(form_test_driver::FindForm("frPrintForm")->GetText(), "Print");
        EXPECT_EQ(Text("CB1"), "PDF");
        EXPECT_EQ(Text("CB2"), "All pages");
        EXPECT_EQ(form_test_driver::ReadCaption(Find("OKButton")), "OK");
        EXPECT_EQ(form_test_driver::ReadCaption(Find("CancelButton")), "Cancel");
        // The minus button stops at one copy; the plus button adds one.
        form_test_driver::Click(Find("DownButton"));
        EXPECT_EQ(Text("E1"), "1");
        form_test_driver::Click(Find("UpButton"));
        form_test_driver::Click(Find("UpButton"));
        EXPECT_EQ(Text("E1"), "3");
        // The collate label toggles the check box.
        form_test_driver::Click(Find("Label3"));
        // Collation was proposed as off, so one click on the label must turn it on.
        EXPECT_TRUE(static_cast<TCheckBox*>(Find("CollateCB"))->GetChecked());
        // Entering the page list picks "Pages".
        Retype("E2", "03, 5-");
        EXPECT_TRUE(static_cast<TRadioButton*>(Find("RB3"))->GetChecked());
        static_cast<TWinControl*>(Find("CB2"))->SetFocus();
        // The list starts at "All pages", so two steps down reach its third entry, which the
        // dialog returns as PrintPages 2.
        form_test_driver::PressKey(VK_DOWN);
        form_test_driver::PressKey(VK_DOWN);
        EXPECT_EQ(Text("CB2"), "Even pages");
        // Has to come before the click on OK, which closes the form.
        EXPECT_TRUE(form_test_driver::Screenshot((std::filesystem::current_path() / "report_print_dialog.png").string()));
        form_test_driver::Click(Find("OKButton"));
    });
    ASSERT_TRUE(confirmed);
    // The list comes back as typed, with its leading zero and space, not in a parsed form.
    EXPECT_EQ(choice.Pages, "03, 5-");
    EXPECT_EQ(choice.Copies, 3);
    EXPECT_TRUE(choice.Collate);
    EXPECT_EQ(choice.PrintPages, 2);
}

// Opened from the keyboard (Ctrl+P in the preview), the dialog has the keys in its first field, the
// printer; Tab walks the fields in their order and OK and Cancel come last. A user types a page
// list and prints with Return, never touching the mouse.
TEST_F(ReportPrintDialogTest, TheKeyboardAloneFillsAndConfirmsIt)
{
    // CB1 stands at both ends because Tab must wrap from the last button to the first field.
    const std::vector<AnsiString> order{"CB1", "PropButton", "RB1", "RB2", "RB3", "E2",
                                        "E1", "CollateCB", "CB2", "OKButton", "CancelButton", "CB1"};
    PrintChoice choice;
    std::vector<AnsiString> walked;
    const bool confirmed = Execute({}, choice, [&] {
        TCustomForm* form = form_test_driver::FindForm("frPrintForm");
        // Stops if no control has the focus; walked then stays shorter than order and the
        // comparison fails instead of a null pointer being used.
        for (std::size_t step = 0; step < order.size() && form->GetActiveControl() != nullptr; ++step) {
            // The first pass records the focus without pressing Tab, which proves that the dialog
            // opens on CB1.
            if (step > 0)
                form_test_driver::PressKey(VK_TAB);
            walked.push_back(form->GetActiveControl()->Name());
        }
        // With a wrong order the keys below would land in some other field, so the dialog is
        // cancelled here and the comparison after it reports the difference.
        if (walked != order) {
            form->SetModalResult(mrCancel);
            return;
        }
        // Back to the page numbers: Shift+Tab from the printer list passes Cancel, OK, the page
        // kind, collation and the copies.
        for (int step = 0; step < 6; ++step)
            form_test_driver::PressKey(VK_TAB, test_driver::kShift);
        form_test_driver::TypeText("2-3");
        // The focus is still in E2, so this also shows that Return confirms from an edit field.
        form_test_driver::PressKey(VK_RETURN);
    });
    EXPECT_EQ(walked, order);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(choice.Pages, "2-3");
}

TEST_F(ReportPrintDialogTest, CurrentPageGivesItsNumber)
{
    PrintChoice choice;
    ASSERT_TRUE(Execute({}, choice, [] {
        form_test_driver::Click(Find("RB2"));
        form_test_driver::Click(Find("OKButton"));
    }));
    EXPECT_EQ(choice.Pages, "4");
    EXPECT_EQ(choice.PrintPages, 0);
}

TEST_F(ReportPrintDialogTest, BadCopiesAndPageListsAreRefusedWithAMessage)
{
    struct Case { const char* copies; const char* pages; const char* message; };
    // A null page list leaves the page choice alone, so the copies are the one bad entry; the page
    // cases use a valid "1" for the same reason. The last case shows that empty text, which
    // PageList::Parse takes as all pages, is refused once RB3 is selected.
    const Case cases[] = {
        {"0", nullptr, "Number of copies must be a whole number from 1 to 9999"},
        {"two", nullptr, "Number of copies must be a whole number from 1 to 9999"},
        {"1", "1,,3", "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"},
        {"1", "x", "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"},
        {"1", "", "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below covers this case's message alone.
        ClearShownMessageBoxes();
        PrintChoice choice;
        const bool confirmed = Execute({}, choice, [&] {
            Retype("E1", c.copies);
            if (c.pages != nullptr) {
                form_test_driver::Click(Find("RB3"));
                Retype("E2", c.pages);
            }
            // The answer must be set up before the click, because the message box opens during the
            // click and waits for a reply.
            form_test_driver::AnswerMessageBox(mrOk);
            form_test_driver::Click(Find("OKButton"));
            // The dialog is still open after the message.
            EXPECT_NE(form_test_driver::FindForm("frPrintForm"), nullptr);
            form_test_driver::Click(Find("CancelButton"));
        });
        EXPECT_FALSE(confirmed) << c.message;
        ASSERT_EQ(ShownMessageBoxes().size(), 1u) << c.message;
        EXPECT_EQ(ShownMessageBoxes()[0].Text, c.message);
    }
}

TEST_F(ReportPrintDialogTest, CancelKeepsThePrinterChosenBefore)
{
    PrintChoice choice;
    const bool confirmed = Execute({}, choice, [] {
        static_cast<TWinControl*>(Find("CB1"))->SetFocus();
        form_test_driver::PressKey(VK_DOWN);
        EXPECT_EQ(Text("CB1"), "Office");
        EXPECT_EQ(FrPrinter().GetPrinterIndex(), 1) << "choosing a printer selects it at once";
        form_test_driver::Click(Find("CancelButton"));
    });
    EXPECT_FALSE(confirmed);
    // The choice took effect while the dialog was open, so Cancel has to undo it in both the
    // report's printer and the platform's.
    EXPECT_EQ(FrPrinter().GetPrinterIndex(), 0);
    EXPECT_EQ(Printer()->GetPrinterIndex(), 0);

    // Starts from index 0 again thanks to the cancelled run, so one step down reaches "Office";
    // this time OK keeps it.
    ASSERT_TRUE(Execute({}, choice, [] {
        static_cast<TWinControl*>(Find("CB1"))->SetFocus();
        form_test_driver::PressKey(VK_DOWN);
        form_test_driver::Click(Find("OKButton"));
    }));
    EXPECT_EQ(FrPrinter().GetPrinterIndex(), 1);
}
