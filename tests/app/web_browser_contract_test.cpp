// What the program's windows rely on of the browser control, checked against TWebBrowser: the
// addresses they pass, the written document, Busy, the events and the print command.

#include "tests/platform/web/web_test_support.h"

#include "tests/app/card_test_region.h"

#include "app/org_card_html.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/print_dialogs.h"

#include <gtest/gtest.h>

namespace
{
using WebBrowserContract = WebBrowserTest;
} // namespace

TEST_F(WebBrowserContract, LocalPagesAndTheBlankPageLoadWithADocument)
{
    // There is no document until the first navigation, so callers have to load a page, if only the
    // blank one, before they write.
    EXPECT_EQ(Browser->GetDocument(), nullptr);
    Browser->Navigate("about:blank");
    EXPECT_NE(Browser->GetDocument(), nullptr);
    // Navigate has finished loading by the time it returns; the caller need not wait.
    EXPECT_FALSE(Browser->GetBusy());
    // "file:///" followed by the program's own path, as the windows build it.
    PageFile("default.html", "<html><head><title>Об организации</title></head></html>");
    Browser->Navigate("file:///" + Path("default.html"));
    EXPECT_EQ(Browser->GetLocationName(), "Об организации"_cp);
    EXPECT_EQ(EventsStartingWith("before").back(), "before file:///" + Path("default.html"));
}

TEST_F(WebBrowserContract, TheWrittenDocumentShowsAtCloseAndBusyLastsUntilThen)
{
    ASSERT_TRUE(WriteHtmlToBrowser("<html><head><title>Первая</title></head></html>"_cp, Browser));
    EXPECT_EQ(Browser->GetLocationName(), "Первая"_cp);
    // Written straight to the document and left open, unlike the first page, to show the state
    // between write and close.
    Browser->GetDocument()->write(VarArrayOf({Variant("<html><head><title>Вторая</title></head></html>"_cp)}));
    EXPECT_TRUE(Browser->GetBusy());
    Browser->GetDocument()->close();
    EXPECT_FALSE(Browser->GetBusy());
    EXPECT_EQ(Browser->GetLocationName(), "Вторая"_cp);
    // -1 when the written document opens and when it closes.
    EXPECT_FALSE(EventsStartingWith("command -1").empty());
}

TEST_F(WebBrowserContract, LinksArriveWithEncodedBlanksAndARootSlashAndCanBeRefused)
{
    WriteDocument("<html><body><p><a href=\"rubric://Аптеки и оптика\">Аптеки и оптика</a></p>"
                  "<p><a href=\"http://x.example\" target=\"_blank\">окно</a></p></body></html>"_cp);
    // Refusing both keeps the blank page in place and stops the second link from opening a window.
    CancelNavigation = true;
    CancelNewWindow = true;
    Events.clear();
    test_driver::Click(LinkPointOf(Browser, "rubric://"));
    ASSERT_FALSE(EventsStartingWith("before").empty());
    // The blanks become %20 and a slash is added after the name, but the Cyrillic letters arrive
    // unescaped. ClassifyCardLink has to undo this form.
    EXPECT_EQ(EventsStartingWith("before").back(), "before rubric://Аптеки%20и%20оптика/"_cp);
    EXPECT_EQ(Browser->GetLocationURL(), "about:blank") << "a refused link leaves the page";
    Events.clear();
    // With navigation allowed again, the target "_blank" link is seen to raise the new window
    // event, exactly once.
    CancelNavigation = false;
    test_driver::Click(LinkPointOf(Browser, "http://"));
    EXPECT_EQ(EventsStartingWith("newwindow").size(), 1u);
}

TEST_F(WebBrowserContract, PrintingWithThePromptGoesToThePrinter)
{
    // A negative exit code means that the tool could not be started; any other code shows it is
    // there.
    if (RunCommand({"pdftotext", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    PageFile("default.html", "<html><body><p>Часы работы: 9-18</p></body></html>");
    Browser->Navigate("file:///" + Path("default.html"));
    // The job goes to a file whose text can be read back.
    Printer()->SetOutputFileName(Path("page.pdf"));
    // The answer must be waiting before ExecWB, which asks through the print dialog.
    SetNextDialogAnswer(AnswerPrintDialog(1));
    Browser->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER);
    // The final "-" sends the text to standard output, in UTF-8 so that it compares with the
    // literal below.
    const CommandResult text = RunCommand({"pdftotext", "-enc", "UTF-8", NativePath(Path("page.pdf")), "-"});
    EXPECT_NE(text.Output.find("Часы работы: 9-18"), std::string::npos) << text.Output;
}
