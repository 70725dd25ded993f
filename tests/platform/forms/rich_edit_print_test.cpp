/*
 * Prints long rich text to PDF and reads it back with pdftotext, once by driving EM_FORMATRANGE by
 * hand and once through the control's own Print method. The first way uses the fixture's printer,
 * the second the application's shared one. In both, the output file is named before the job
 * begins, and the tests skip when pdftotext cannot be started.
 */
#include "dialogs_test_support.h"

#include "platform/forms/cups_printers.h"
#include "platform/forms/printer.h"
#include "platform/forms/std_rich_edit.h"
#include "platform/gdi/device_caps.h"
#include "platform/rtl/libraries.h"
#include "platform/user/rich_edit.h"

#include <filesystem>
#include <string>

namespace
{

class RichEditPrintTest : public DialogsTest
{
protected:
    void TearDown() override
    {
        FPrinter.reset();
        DialogsTest::TearDown();
    }

    std::unique_ptr<TPrinter> FPrinter = std::make_unique<TPrinter>();
};

// A long note printed page by page through EM_FORMATRANGE onto the PDF printer: every page takes
// up where the last stopped, measuring agrees with printing, and pdftotext reads the text back.
TEST_F(RichEditPrintTest, LongNotePaginatesOntoPdfPages)
{
    if (RunCommand({"pdftotext", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    // Loading the library registers the window class, so it has to precede CreateWindowEx.
    HMODULE module = LoadLibrary("Riched20.dll");
    HWND rich = CreateWindowEx(0, "RICHEDIT20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(rich, nullptr);
    AnsiString note;
    for (int i = 1; i <= 150; ++i)
        note += "Строка "_cp + std::to_string(i) + " заметки об организации, достаточно длинная, чтобы переноситься по словам на узкой странице.\r"_cp;
    note += "Конец заметки."_cp;
    SetWindowText(rich, note.c_str());
    CHARFORMAT format;
    format.dwMask = CFM_FACE | CFM_SIZE;
    std::strcpy(format.szFaceName, "Arial");
    // Heights are in twips, twentieths of a point, so 240 is 12 points.
    format.yHeight = 240;
    SendMessage(rich, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    // The window's text length counts each of the 150 breaks as two characters, while positions
    // inside the control count one. Without the correction the loop would wait for a position that
    // is never reached.
    const LRESULT length = GetWindowTextLength(rich) - 150;  // breaks count one inside

    FPrinter->SetOutputFileName(Path("note.pdf"));
    FPrinter->BeginDoc();
    HDC dc = FPrinter->GetHandle();
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    EXPECT_EQ(dpi, TPrinter::kResolution);
    // Pixels become twips, 1440 to the inch: 4961 pixels at 600 dpi give 11906. The multiplication
    // comes first because 1440 / 600 alone would truncate to 2.
    const TRect page{0, 0, FPrinter->GetPageWidth() * 1440 / dpi, FPrinter->GetPageHeight() * 1440 / dpi};
    const TRect margins{720, 720, page.Right - 720, page.Bottom - 720};  // half an inch all round
    int pages = 0;
    LRESULT start = 0;
    while (start < length) {
        // A fresh record for each call, because the message writes the used area back into rc. The
        // end position -1 means up to the end of the text.
        FORMATRANGE measure{dc, dc, margins, page, {static_cast<LONG>(start), -1}};
        const LRESULT measured = SendMessage(rich, EM_FORMATRANGE, 0, reinterpret_cast<LPARAM>(&measure));
        FORMATRANGE print{dc, dc, margins, page, {static_cast<LONG>(start), -1}};
        // With 1 the text is drawn, with 0 only measured. Either way the result is the position
        // where the next page starts.
        const LRESULT next = SendMessage(rich, EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&print));
        EXPECT_EQ(measured, next);
        EXPECT_LE(print.rc.Bottom, margins.Bottom);  // the page's text fits inside its rectangle
        EXPECT_GT(print.rc.Bottom, margins.Top);
        // Stops the test at once if a page takes no text, since the loop would otherwise run
        // forever.
        ASSERT_GT(next, start) << "every page advances";
        start = next;
        ++pages;
        // Asked for only while text remains, so the document does not end with an empty page.
        if (start < length)
            FPrinter->NewPage();
    }
    // A null range tells the control to drop what it cached for the printer's device context, and
    // comes after the last page.
    SendMessage(rich, EM_FORMATRANGE, 0, 0);
    FPrinter->EndDoc();
    EXPECT_GE(pages, 3);

    const CommandResult text = RunCommand({"pdftotext", "-enc", "UTF-8", NativePath(Path("note.pdf")), "-"});
    ASSERT_EQ(text.ExitCode, 0);
    EXPECT_NE(text.Output.find("Строка 1 заметки об организации"), std::string::npos) << text.Output.substr(0, 300);
    EXPECT_NE(text.Output.find("Строка 150 заметки"), std::string::npos);
    EXPECT_NE(text.Output.find("Конец заметки."), std::string::npos);
    // Pages break between lines: no line is printed twice.
    EXPECT_EQ(text.Output.find("Строка 77 заметки"), text.Output.rfind("Строка 77 заметки"));
    // A copy beside the test program in the build folder, to be looked at.
    std::filesystem::copy_file(NativePath(Path("note.pdf")), std::filesystem::canonical("/proc/self/exe").parent_path() / "rich_edit_note.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    // The window goes before the library that holds its procedure.
    DestroyWindow(rich);
    FreeLibrary(module);
}

}  // namespace

namespace
{

// TRichEdit.Print sends its whole text to the printer page by page.
TEST_F(RichEditPrintTest, RichEditPrintsItsWholeText)
{
    if (RunCommand({"pdftotext", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    auto form = std::make_unique<TForm>(nullptr);
    auto* rich = new TRichEdit(form.get());
    rich->SetParent(form.get());
    AnsiString text;
    for (int i = 1; i <= 120; ++i)
        text += "Абзац "_cp + std::to_string(i) + "\r";
    rich->SetText(text + "Последний абзац"_cp);
    // Print takes no printer argument and uses the application's printer, so the file name is set
    // there and not on FPrinter.
    Printer()->SetOutputFileName(Path("wrapper.pdf"));
    rich->Print("Заметка"_cp);
    const CommandResult pdf = RunCommand({"pdftotext", "-enc", "UTF-8", NativePath(Path("wrapper.pdf")), "-"});
    ASSERT_EQ(pdf.ExitCode, 0);
    // The newline in the search keeps paragraphs such as 10 or 100 from matching as paragraph 1.
    EXPECT_NE(pdf.Output.find("Абзац 1\n"), std::string::npos) << pdf.Output.substr(0, 200);
    EXPECT_NE(pdf.Output.find("Последний абзац"), std::string::npos);
    EXPECT_NE(pdf.Output.find("\f"), std::string::npos) << "more than one page";
}

}  // namespace
