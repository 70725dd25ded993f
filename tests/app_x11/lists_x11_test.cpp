// The favourites and the found list's print under X11: a section made and an organisation added
// to it through the dialogs by mouse, the list printed on the PDF printer from its preview.
#include "tests/app_x11/x11_program_test.h"

#include "controls/editors/memo.h"
#include "controls/editors/specialised/list_box.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_buttons.h"
#include "report/report.h"
#include "report/report_preview.h"
#include "report/report_print_dialog.h"
#include "report/report_printer.h"
#include "report/report_toolbar.h"
#include "utilctl/rx_draw_grid.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Drives the favourites dialogs and the print preview by mouse and keys, then checks the outcome
// in the program's own data and in the PDF written. A test hands RunOnCity a list of steps. Input
// sent at the end of a step shows its effect in the next one, so values are stored in locals on
// the way and mostly compared after the run. The modal forms open and close between steps, so the
// steps look them up afresh instead of keeping pointers.
class ListsX11Test : public X11ProgramTest
{
protected:
    // Finds a control by a dotted path such as "fmSetFavoritesNameDlg.btnOK". A miss is reported
    // here but null is still returned, because EXPECT does not leave the function, so a caller
    // that uses the control itself must test it.
    static TControl* DialogPart(const char* form, const char* name)
    {
        TControl* part = form_test_driver::FindControl(AnsiString(form) + "." + name);
        EXPECT_NE(part, nullptr) << form << "." << name;
        return part;
    }
    // Takes a grid row, which is one more than the index in the found list: index 2 is shown in
    // row 3. The point is the middle of the cell in column 1.
    static TPoint FoundRowPoint(Integer row)
    {
        auto* list = Find<TRxDrawGrid>("dgOrgList");
        const TRect r = list->CellRect(1, row);
        return PointOf(list, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
};

TEST_F(ListsX11Test, ASectionIsMadeAndAnOrganisationAddedByClickingTheSelectedSection)
{
    // With both counts left at -1 the test fails, as -1 is not the expected -1 + 1 = 0, so steps
    // that never ran cannot pass for success.
    Integer sectionsBefore = -1, sectionsAfter = -1, record = -1, clickedSection = -1;
    bool addEnabled = false, added = false;
    RunOnCity({[this] { Hands().Click(TabPoint("Избранное"_cp)); },
               [this] { Hands().Click(ItemPoint("bbFavoritesAdd")); },
               [&] {
                   sectionsBefore = Favourites()->GetCount();
                   Hands().Click(CentreOf(DialogPart("fmSetFavoritesNameDlg", "mName")));
                   Hands().Type("Мои аптеки");
                   Hands().Click(CentreOf(DialogPart("fmSetFavoritesNameDlg", "btnOK")));
               },
               [&] {
                   // Counted one step after the click on the OK button, when the program has had
                   // its turn to handle it.
                   sectionsAfter = Favourites()->GetCount();
                   Hands().Click(TabPoint("Найденное"_cp));
               },
               [&] {
                   // The record is noted before the click so that the last step can look up the
                   // same organisation in the favourites.
                   record = OrgList()->GetRecordIndex(2);
                   Hands().Click(FoundRowPoint(3));
               },
               [this] { Hands().Click(ItemPoint("bbListAddToFavorites")); },
               [&] {
                   // The cast gives null both for a missing control and for one of another type,
                   // so one check covers the two.
                   auto* list = dynamic_cast<TcxListBox*>(DialogPart("fmGetFavoritesGroupDlg", "lbFavoritesGroup"));
                   ASSERT_NE(list, nullptr);
                   ASSERT_GT(list->GetCount(), 0);
                   // A user with the right section already selected clicks it all the same.
                   const Integer line = list->GetItemIndex() >= 0 ? list->GetItemIndex() : list->GetCount() - 1;
                   clickedSection = line;
                   Hands().Click(ListItemPoint(list->GetInnerListBox(), line));
               },
               [&] {
                   TControl* ok = DialogPart("fmGetFavoritesGroupDlg", "btnOK");
                   ASSERT_NE(ok, nullptr);
                   addEnabled = ok->GetEnabled();
                   // A disabled button would leave the modal dialog open, so Escape is sent
                   // instead and the stored flag fails the test at the end.
                   if (addEnabled)
                       Hands().Click(CentreOf(ok));
                   else
                       Hands().Key(XK_Escape);
               },
               [&] {
                   // The call needs somewhere to put the sections, but only its result is checked.
                   TIndexArray sections;
                   added = Favourites()->FindSectionsWithOrg(record, sections);
               }});
    EXPECT_EQ(sectionsAfter, sectionsBefore + 1);
    EXPECT_GE(clickedSection, 0);
    EXPECT_TRUE(addEnabled) << "a click on a section enables the add button";
    EXPECT_TRUE(added);
}

TEST_F(ListsX11Test, TheFoundListPrintsOnThePdfPrinterFromItsPreview)
{
    const std::string pdf = TempRoot + "found_list.pdf";
    int previewIndex = -1, mainIndex = -1;
    RunOnCity({[this] { Hands().Click(TabPoint("Найденное"_cp)); },
               [this] { Hands().Click(ItemPoint("bbListPrint")); },
               [&] {
                   auto* preview = dynamic_cast<TfrPreviewForm*>(InnermostModalForm());
                   ASSERT_NE(preview, nullptr) << "the preview is shown";
                   // Both positions must be taken while the preview is open. A higher index is
                   // nearer the top of the stack.
                   previewIndex = StackIndexOf(preview->GetHandle());
                   mainIndex = StackIndexOf(MainWindow()->GetHandle());
                   // The printer a user picked before: the platform's PDF printer, to a file.
                   Find<TfrReport>("ListReport")->ShowPrintDialog = false;
                   FrPrinter().SetPrinterIndex(0);
                   // The printer and the file name have to be set before the click, since the
                   // click starts the printing.
                   Printer()->SetOutputFileName(pdf);
                   Hands().Click(CentreOf(preview->PrintBtn));
               },
               [this] {
                   auto* preview = dynamic_cast<TfrPreviewForm*>(InnermostModalForm());
                   ASSERT_NE(preview, nullptr) << "the preview stays after the print";
                   Hands().Click(CentreOf(preview->ExitBtn));
               }});
    EXPECT_GT(previewIndex, mainIndex) << "the preview is above the main window";
    // If the file is missing the stream yields nothing, and the comparison of the empty string
    // with "%PDF-" fails with the message instead of throwing.
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0) << "no PDF written to " << pdf;
    EXPECT_NE(bytes.find("/Page"), std::string::npos);
}

// The print dialog as a user fills it: page numbers "2-3" and two copies typed into their fields,
// Enter; the file holds those pages twice, collated. Escape then closes the preview, and the main
// window has the keyboard again.
TEST_F(ListsX11Test, ThePrintDialogPrintsTheTypedPagesAndCopiesAndEscapeGivesTheKeysBack)
{
    const std::string pdf = TempRoot + "pages.pdf";
    bool dialogShown = false, previewAfterPrint = false, mainHasKeys = false;
    RunOnCity({[this] { Hands().Click(TabPoint("Найденное"_cp)); },
               [this] { Hands().Click(ItemPoint("bbListPrint")); },
               [&] {
                   auto* preview = dynamic_cast<TfrPreviewForm*>(InnermostModalForm());
                   ASSERT_NE(preview, nullptr) << "the preview is shown";
                   FrPrinter().SetPrinterIndex(0);
                   // ShowPrintDialog is not switched off in this test, so the click below leads to
                   // the print dialog first.
                   Printer()->SetOutputFileName(pdf);
                   Hands().Click(CentreOf(preview->PrintBtn));
               },
               [&] {
                   dialogShown = dynamic_cast<TfrPrintForm*>(InnermostModalForm()) != nullptr;
                   ASSERT_TRUE(dialogShown) << "the print dialog is shown";
                   // "2-3" is typed with no further click, so it relies on this click to bring the
                   // keys to where the pages are entered.
                   Hands().Click(CentreOf(DialogPart("frPrintForm", "RB3")));
                   Hands().Type("2-3");
                   Hands().Click(CentreOf(DialogPart("frPrintForm", "E1")));
                   // Selects what is there so that the typed "2" replaces it; added to a "1" it
                   // would give 12 or 21.
                   Hands().Key(XK_a, xtest::kCtrl);
                   Hands().Type("2");
               },
               [this] { Hands().Key(XK_Return); },
               [&] {
                   previewAfterPrint = dynamic_cast<TfrPreviewForm*>(InnermostModalForm()) != nullptr;
                   Hands().Key(XK_Escape);
               },
               [&] {
                   EXPECT_EQ(InnermostModalForm(), nullptr) << "Escape closes the preview";
                   // FocusWindow gives an X window id, so the main window is looked up by its
                   // title to get an id to compare with.
                   mainHasKeys = FocusWindow() == WindowTitled(NativeTitle(MainWindow()->GetHandle())).Id;
               }});
    EXPECT_TRUE(previewAfterPrint) << "the preview stays after the print";
    EXPECT_TRUE(mainHasKeys) << "the main window has the keyboard after the preview";
    // The final "-" sends the text to standard output, from where it comes back in Output.
    const CommandResult text = RunCommand({"pdftotext", "-layout", pdf, "-"});
    // A negative code is taken as a program that could not be started. The checks above have
    // already been made and still count when the test is skipped here.
    if (text.ExitCode < 0)
        GTEST_SKIP() << "pdftotext is not installed: the printed pages cannot be read back";
    // Pages are separated by form feeds; the last "стр. " of a page is its number in the footer
    // (addresses have their own).
    std::vector<std::string> numbers;
    const std::string mark = "стр. ";
    std::size_t begin = 0;
    // pdftotext ends every page with a form feed, the last one too, so "A\fB\f" gives the pages A
    // and B and nothing is lost after the loop.
    for (std::size_t end; (end = text.Output.find('\f', begin)) != std::string::npos; begin = end + 1) {
        const std::string page = text.Output.substr(begin, end - begin);
        // Positions count bytes: the mark takes 8 in UTF-8, so for "стр. 2" followed by a line
        // break the digits run from at + 8 to at + 9 and "2" is kept. If digits end the page, the
        // length is huge and substr stops at the end.
        const std::size_t at = page.rfind(mark);
        if (at != std::string::npos)
            numbers.push_back(page.substr(at + mark.size(), page.find_first_not_of("0123456789", at + mark.size()) -
                                                                (at + mark.size())));
    }
    // The order proves the collating: uncollated copies would read 2, 2, 3, 3.
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "2", "3"})) << text.Output.substr(0, 400);
}
} // namespace
