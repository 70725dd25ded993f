/*
 * Drives the browser control through the WebBrowserTest fixture as a user and a host program
 * would. A test loads a page, by writing it into the document or navigating to a file, then sends
 * mouse, key or command input and pumps messages before it looks at the result. What the control
 * raises is collected in Events as text lines such as "before ...", "status ..." or "command ...",
 * and a test usually clears that list just before the step it checks. CancelNavigation and
 * CancelNewWindow set the host's answer, so they must be set before the click or key they are
 * meant for.
 */
#include "web_test_support.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/print_dialogs.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/control_messages.h"
#include "platform/gdi/region.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/clipboard.h"
#include "platform/forms/cups_printers.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"
#include "platform/user/virtual_keys.h"

namespace {
// A page whose one link fills the top left 200 by 20 pixels, so a test knows where to click.
AnsiString LinkPage(const AnsiString& href, const AnsiString& extra = {})
{
    // The extra text lands directly behind the closing quote of href, so it has to begin with a
    // space, as in " title=...". With no body margin and a block link, the link covers x 0 to 200
    // and y 0 to 20: a click at (10, 10) hits it and a pointer at (10, 200) is well below it.
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
           "<style>body { margin: 0; } a { display: block; width: 200px; height: 20px; }</style></head>"
           "<body><a href=\"" +
           href + "\"" + extra + ">ссылка</a><p>текст страницы</p></body></html>"_cp;
}

// A page tall enough to scroll: numbered lines of 20 pixels.
std::string TallPage(int lines)
{
    // The zero margin makes the page height exactly lines * 20, which the scrolling test counts
    // on: 100 lines give 2000 pixels.
    std::string page = "<html><body style=\"margin:0\">";
    for (int i = 0; i < lines; ++i)
        page += "<div style=\"height:20px\">line " + std::to_string(i) + "</div>";
    return page + "</body></html>";
}
} // namespace

// No messages are pumped between Navigate and the checks, so the blank page has to be complete
// when the call returns. Before the first navigation there is no document at all, and callers must
// expect a null pointer.
TEST_F(WebBrowserTest, AboutBlankGivesAnEmptyDocumentAtOnce)
{
    EXPECT_EQ(Browser->GetDocument(), nullptr);
    Browser->Navigate("about:blank");
    ASSERT_NE(Browser->GetDocument(), nullptr);
    EXPECT_FALSE(Browser->GetBusy());
    EXPECT_EQ(Browser->GetLocationURL(), "about:blank");
    EXPECT_EQ(Browser->GetView().GetText(), "");
    EXPECT_EQ(Events.front(), "before about:blank");
}

TEST_F(WebBrowserTest, AWrittenDocumentShowsWhenClosedAndIsBusyUntilThen)
{
    Browser->Navigate("about:blank");
    THTMLDocument* document = Browser->GetDocument();
    // The first piece stops in the middle of a paragraph and the second goes on from there. The
    // pieces have to be taken as one stream, or the word and its continuation would not come out
    // as a single line of text.
    document->write(VarArrayOf({Variant("<html><head><title>Карточка</title></head><body><p>Первая"_cp)}));
    EXPECT_TRUE(Browser->GetBusy());
    document->write(VarArrayOf({Variant(" строка</p></body></html>"_cp)}));
    document->close();
    // Closing ends the busy state at once, again without pumping messages.
    EXPECT_FALSE(Browser->GetBusy());
    EXPECT_EQ(Browser->GetView().GetText(), "Первая строка"_cp);
    EXPECT_EQ(Browser->GetLocationName(), "Карточка"_cp);
    // Writing again after the close starts a new document in place of the old one.
    WriteDocument("<p>Вторая</p>"_cp);
    EXPECT_EQ(Browser->GetView().GetText(), "Вторая"_cp);
    EXPECT_FALSE(Browser->CanGoBack()) << "writing adds nothing to the history";
}

TEST_F(WebBrowserTest, ALinkClickRaisesBeforeNavigate2WithTheEscapedAddressAndCancelKeepsThePage)
{
    WriteDocument(LinkPage("rubric://Аптеки и оптика"_cp));
    // Loading the page raises events of its own; they are dropped here so that the comparison
    // below sees those of the click alone.
    Events.clear();
    CancelNavigation = true;
    test_driver::Click(ScreenAt(10, 10));
    test_driver::PumpUntilIdle();
    // Both spaces turn into %20 while the Cyrillic letters stay as they are, and a slash is added
    // because the address has nothing after its host part. A program that reads the rubric name
    // back has to undo both.
    EXPECT_EQ(EventsStartingWith("before"),
              std::vector<AnsiString>{"before rubric://Аптеки%20и%20оптика/"_cp});
    EXPECT_EQ(Browser->GetLocationURL(), "about:blank");
    // The text of two neighbouring blocks is joined with a CR LF pair.
    EXPECT_EQ(Browser->GetView().GetText(), "ссылка\r\nтекст страницы"_cp);

    // The program's other schemes come back as written, and a "map://" code gets its slash.
    struct Case
    {
        AnsiString Href;
        AnsiString Reported;
    };
    // The slash goes to addresses with "//" and no path, so the map and http cases gain one and
    // the mailto case does not.
    const Case cases[] = {{"map://1234", "before map://1234/"},
                          {"mailto:office@example.ru", "before mailto:office@example.ru"},
                          {"http://www.example.ru", "before http://www.example.ru/"}};
    // CancelNavigation is still set from above, so no pass leaves its page, and each pass writes a
    // fresh one with the next address.
    for (const Case& c : cases) {
        WriteDocument(LinkPage(c.Href));
        Events.clear();
        test_driver::Click(ScreenAt(10, 10));
        test_driver::PumpUntilIdle();
        EXPECT_EQ(EventsStartingWith("before"), std::vector<AnsiString>{c.Reported});
    }
}

// From the keyboard Tab walks the links, each framed in turn (Shift+Tab back), Enter follows
// the framed one as a click does, and on the last link Tab is left to the window.
TEST_F(WebBrowserTest, TabWalksTheLinksAndEnterFollowsTheOneWithTheFocus)
{
    // The edit gives the focus somewhere else to go. Form is passed as its owner and frees it, so
    // the test doesn't delete it.
    auto* next = new TEdit(Form);
    next->SetParent(Form);
    next->SetBounds(0, 310, 100, 20);
    WriteDocument("<html><body><p>текст <a href=\"rubric://Аптеки\">первая</a></p>"
                  "<p><a href=\"mailto:office@example.ru\">вторая</a> текст</p></body></html>"_cp);
    Browser->SetFocus();
    test_driver::PumpUntilIdle();
    // Links come in document order, which is also the order Tab takes; the check of the Top values
    // confirms that the first one is higher on the page.
    const std::vector<HtmlLinkBox> links = Browser->GetView().Links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].Href, "rubric://Аптеки"_cp);
    EXPECT_LT(links[0].Box.Top, links[1].Box.Top);
    CancelNavigation = true;
    // Moves the frame with Tab, follows the framed link with Enter and returns the address
    // reported. Since the navigation is cancelled, page and frame survive, so each call continues
    // from where the last one stopped. With no event it returns an empty string instead of calling
    // front() on an empty vector.
    const auto followed = [&](unsigned modifiers, const char* key) {
        Events.clear();
        test_driver::PressKey(VK_TAB, modifiers);
        test_driver::PressKey(VK_RETURN);
        test_driver::PumpUntilIdle();
        const std::vector<AnsiString> before = EventsStartingWith("before");
        EXPECT_EQ(before.size(), 1u) << key;
        return before.empty() ? AnsiString() : before.front();
    };
    EXPECT_EQ(followed(test_driver::kNoModifier, "first Tab"), "before rubric://Аптеки/"_cp);
    EXPECT_EQ(followed(test_driver::kNoModifier, "second Tab"), "before mailto:office@example.ru");
    EXPECT_EQ(followed(test_driver::kShift, "Shift+Tab"), "before rubric://Аптеки/"_cp);
    // All this walking stayed inside the browser: the focus has not moved to the edit.
    EXPECT_EQ(GetFocus(), Browser->GetHandle());
    // On the last link Tab is no longer the browser's: the window moves the focus on.
    test_driver::PressKey(VK_TAB);
    // Shift+Tab had gone back to the first link, so the Tab just pressed framed the second and
    // last one. A zero answer to CM_WANTSPECIALKEY leaves the key to the form's own handling,
    // while the 1 for Enter shows that a link is still framed.
    EXPECT_EQ(Browser->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
    EXPECT_EQ(Browser->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 1);
    // Losing the focus and getting it back by SetFocus drops the frame. The answers therefore
    // swap: Tab is wanted again, Enter is not.
    next->SetFocus();
    Browser->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_NE(Browser->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0) << "entered again, Tab starts at the first link";
    EXPECT_EQ(Browser->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 0);
    // Without a framed link Enter follows nothing.
    Events.clear();
    Browser->SetFocus();
    test_driver::PressKey(VK_RETURN);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(EventsStartingWith("before").empty());
}

// A link's title shows as a tip after the hint pause while the pointer rests on it, and goes when
// the pointer leaves, a button is pressed or the browser's window is hidden under the pointer.
TEST_F(WebBrowserTest, ALinksTitleShowsAsATipWhileThePointerRestsOnIt)
{
    WriteDocument(LinkPage("map://1552"_cp, " title=\"Показать на карте\""_cp));
    // The click further down would otherwise leave the page while its tips are being checked.
    CancelNavigation = true;
    // Moves the pointer and then advances the test clock by the hint pause, so the tip is due
    // without any real waiting.
    const auto restOn = [&](int x, int y) {
        test_driver::MoveMouse(ScreenAt(x, y));
        test_driver::AdvanceClock(Application()->HintPause);
    };
    restOn(10, 10);
    EXPECT_EQ(Browser->GetTitleTipText(), "Показать на карте"_cp);
    restOn(10, 200);
    EXPECT_EQ(Browser->GetTitleTipText(), "") << "off the link";
    restOn(12, 10);
    EXPECT_EQ(Browser->GetTitleTipText(), "Показать на карте"_cp) << "back on the link";
    test_driver::Click(ScreenAt(12, 10));
    EXPECT_EQ(Browser->GetTitleTipText(), "") << "a press";
    // Leaves the link and enters it again, so that the tip the press took away can come back after
    // a new pause.
    test_driver::MoveMouse(ScreenAt(10, 200));
    restOn(10, 10);
    ASSERT_EQ(Browser->GetTitleTipText(), "Показать на карте"_cp);
    Form->Hide();
    // No mouse move follows the hiding; time passing on the test clock has to be enough for the
    // tip to go.
    test_driver::AdvanceClock(200);
    EXPECT_EQ(Browser->GetTitleTipText(), "") << "the window closed under the pointer";
    // Text without a title shows none.
    Form->Show();
    WriteDocument(LinkPage("map://1552"_cp));
    // The pointer first rests off the link, so the next move enters the link of the newly written
    // page.
    restOn(10, 200);
    restOn(10, 10);
    EXPECT_EQ(Browser->GetTitleTipText(), "");
    // Without this check the empty tip would prove little, as a pointer that missed the link gives
    // the same result.
    EXPECT_EQ(EventsStartingWith("status").back(), "status map://1552/") << "the pointer is on the link";
}

// Entered by Tab the browser frames its first link at once, by Shift+Tab its last, so Enter
// follows it without a second key; entered otherwise it frames none.
TEST_F(WebBrowserTest, EnteredByTabTheBrowserFramesTheLinkOnItsSide)
{
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(0, 310, 100, 20);
    WriteDocument("<html><body><p><a href=\"rubric://Аптеки\">первая</a></p>"
                  "<p><a href=\"mailto:office@example.ru\">вторая</a></p></body></html>"_cp);
    CancelNavigation = true;
    // Unlike the helper in the Tab test above, this one presses Enter alone, so it shows which
    // link was framed by the entry itself. An empty result means no link was framed.
    const auto followed = [&] {
        Events.clear();
        form_test_driver::PressKey(VK_RETURN);
        test_driver::PumpUntilIdle();
        return EventsStartingWith("before");
    };
    Browser->SetFocus();
    test_driver::PumpUntilIdle();
    // Focus set by code frames nothing, so the three presses go to the first link, to the second,
    // and out to the edit.
    for (int i = 0; i < 3; ++i)
        form_test_driver::PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), edit->GetHandle()) << "past the last link";
    // From the edit Tab comes round to the browser and enters it from the front, which frames the
    // first link.
    form_test_driver::PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), Browser->GetHandle());
    EXPECT_EQ(followed(), std::vector<AnsiString>{"before rubric://Аптеки/"_cp}) << "Tab";
    // The frame is on the first link, so one step back leaves the browser. The next Shift+Tab
    // enters it from behind and frames the last link.
    form_test_driver::PressKey(VK_TAB, test_driver::kShift);
    ASSERT_EQ(GetFocus(), edit->GetHandle()) << "before the first link";
    form_test_driver::PressKey(VK_TAB, test_driver::kShift);
    ASSERT_EQ(GetFocus(), Browser->GetHandle());
    EXPECT_EQ(followed(), std::vector<AnsiString>{"before mailto:office@example.ru"}) << "Shift+Tab";
    edit->SetFocus();
    // The point is away from both links, so the click gives the browser the focus and follows
    // nothing.
    test_driver::Click(ScreenAt(300, 250));
    test_driver::PumpUntilIdle();
    ASSERT_EQ(GetFocus(), Browser->GetHandle());
    EXPECT_EQ(Browser->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 0) << "a click frames no link";
}

TEST_F(WebBrowserTest, AnUncancelledLinkNavigatesToItsPage)
{
    // The target is saved first because its address is needed for the comparison. The link holds
    // just the file name, space included, so it has to be resolved against the address of the
    // first page and come out exactly as PageFile returned it.
    const AnsiString second = PageFile("second page.html", "<html><body><p>second</p></body></html>");
    const AnsiString first = PageFile("first.html", LinkPage("second page.html"));
    Browser->Navigate(first);
    Events.clear();
    test_driver::Click(ScreenAt(10, 10));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(EventsStartingWith("before"), std::vector<AnsiString>{"before " + second});
    EXPECT_EQ(Browser->GetLocationURL(), second);
    EXPECT_EQ(Browser->GetView().GetText(), "second");
}

TEST_F(WebBrowserTest, ALinkAskingForANewWindowIsRefusedWhenTheProgramCancels)
{
    const AnsiString target = PageFile("target.html", "<p>target</p>");
    // Two separate questions reach the program here: the navigation itself, which it allows, and
    // the new window, which it refuses. One event of each kind is expected, and the refusal must
    // not make the page open in this window instead.
    WriteDocument(LinkPage(target, " target=\"_blank\""));
    Events.clear();
    CancelNewWindow = true;
    test_driver::Click(ScreenAt(10, 10));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(EventsStartingWith("before").size(), 1u);
    EXPECT_EQ(EventsStartingWith("newwindow").size(), 1u);
    EXPECT_EQ(Browser->GetLocationURL(), "about:blank");
}

TEST_F(WebBrowserTest, HoveringALinkShowsItsAddressAsStatusTextUntilTheMouseLeavesIt)
{
    WriteDocument(LinkPage("map://77"));
    Events.clear();
    // Both moves stay on the same link, so the address is reported once, not once for each move.
    test_driver::MoveMouse(ScreenAt(20, 10));
    test_driver::MoveMouse(ScreenAt(30, 12));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(EventsStartingWith("status"), std::vector<AnsiString>{"status map://77/"});
    EXPECT_EQ(Browser->GetCursor(), crHandPoint);
    test_driver::MoveMouse(ScreenAt(20, 150));
    test_driver::PumpUntilIdle();
    // Leaving the link reports an empty status text, hence the entry that ends in a space. The
    // extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(EventsStartingWith("status"), (std::vector<AnsiString>{"status map://77/", "status "}));
    EXPECT_EQ(Browser->GetCursor(), crDefault);
}

TEST_F(WebBrowserTest, BackAndForwardWalkTheHistoryAndReportTheirCommandStates)
{
    const AnsiString one = PageFile("one.html", "<p>one</p>");
    const AnsiString two = PageFile("two.html", "<p>two</p>");
    Browser->Navigate(one);
    Events.clear();
    Browser->Navigate(two);
    // In these lines command 1 stands for Forward and command 2 for Back, followed by 1 when it is
    // available and 0 when not. After the second page Back is possible and Forward is not. The
    // order of the lines is part of the check.
    EXPECT_EQ(EventsStartingWith("command"),
              (std::vector<AnsiString>{"command -1 1", "command 1 0", "command 2 1", "command -1 1"}));
    Events.clear();
    // Back on the first page the two states swap. Going back also asks the program first, with the
    // same "before" event as any other navigation.
    Browser->GoBack();
    EXPECT_EQ(Browser->GetView().GetText(), "one");
    EXPECT_EQ(EventsStartingWith("command 1"), std::vector<AnsiString>{"command 1 1"});
    EXPECT_EQ(EventsStartingWith("command 2"), std::vector<AnsiString>{"command 2 0"});
    EXPECT_EQ(EventsStartingWith("before"), std::vector<AnsiString>{"before " + one});
    Events.clear();
    Browser->GoBack(); // nothing further back: nothing happens
    // At the start of the history even the "before" event must be missing, so a host sees no sign
    // of the call.
    EXPECT_TRUE(Events.empty());
    Browser->GoForward();
    EXPECT_EQ(Browser->GetView().GetText(), "two");
    EXPECT_EQ(EventsStartingWith("command 1"), std::vector<AnsiString>{"command 1 0"});
    EXPECT_EQ(EventsStartingWith("command 2"), std::vector<AnsiString>{"command 2 1"});
    // A new page cuts the forward part of the history off.
    Browser->GoBack();
    // From page one, with two ahead, the new page replaces two: the history is now one, three,
    // with three shown.
    Browser->Navigate(PageFile("three.html", "<p>three</p>"));
    EXPECT_FALSE(Browser->CanGoForward());
    EXPECT_TRUE(Browser->CanGoBack());
    // Cleared between the back and the forward part, the history keeps only the page shown.
    Browser->GoBack();
    // Page one is shown again with three ahead of it. Clearing reports both commands as
    // unavailable, though Back already was at this point.
    Events.clear();
    Browser->ClearHistory();
    EXPECT_EQ(EventsStartingWith("command"), (std::vector<AnsiString>{"command 1 0", "command 2 0"}));
    EXPECT_FALSE(Browser->CanGoBack());
    EXPECT_FALSE(Browser->CanGoForward());
    EXPECT_EQ(Browser->GetView().GetText(), "one");
    EXPECT_EQ(Browser->GetLocationURL(), one);
    Browser->Navigate(two);
    Browser->GoBack();
    EXPECT_EQ(Browser->GetView().GetText(), "one") << "the page shown when cleared is where Back leads";
}

TEST_F(WebBrowserTest, OutsideAddressesAndMissingFilesShowTheControlsOwnPages)
{
    // The address is not loaded; the control shows a page of its own in place of it, and is no
    // longer busy when the call returns.
    Browser->Navigate("http://maps.example.ru/showmap.php?address=Невский проспект, 1"_cp);
    EXPECT_FALSE(Browser->GetBusy());
    const AnsiString outside = Browser->GetView().GetText();
    // The page text is CP1251, so it is converted to UTF-8 for a readable failure message.
    EXPECT_NE(outside.find("Страница недоступна"_cp), AnsiString::npos) << Cp1251ToUtf8(outside);
    EXPECT_NE(outside.find("Невский проспект"_cp), AnsiString::npos) << "the address is named";
    Browser->GoSearch();
    EXPECT_NE(Browser->GetView().GetText().find("Страница недоступна"_cp), AnsiString::npos);
    // The file is deliberately not created, so this local address leads to the second of the
    // control's own pages, with a different message.
    Browser->Navigate(AddressOfLocalPath(Path("нет такой.html"_cp)));
    const AnsiString missing = Browser->GetView().GetText();
    EXPECT_NE(missing.find("Файл не найден"_cp), AnsiString::npos) << Cp1251ToUtf8(missing);
}

TEST_F(WebBrowserTest, ScrollingRepaintsOnlyTheStripThatComesIntoView)
{
    Browser->Navigate(PageFile("tall.html", TallPage(100)));
    test_driver::PumpUntilIdle();
    const HWND wnd = Browser->GetHandle();
    TRect update{};
    // An area still waiting to be painted would be merged with the strip uncovered below and make
    // the rectangle check meaningless.
    ASSERT_FALSE(GetUpdateRect(wnd, &update, FALSE)) << "painted before the test scrolls";
    const TRect client = Browser->GetClientRect();

    Browser->ScrollTo(0, 40);
    EXPECT_EQ(Browser->GetScrollPosition().Y, 40);
    ASSERT_TRUE(GetUpdateRect(wnd, &update, FALSE));
    // Scrolling down by 40 moves the picture up by 40, so what remains to paint is the full width
    // of the bottom 40 pixels. With a client height of 300 that would be rows 260 to 300.
    EXPECT_EQ(update, (TRect{0, client.Height() - 40, client.Width(), client.Height()}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetScrollPos(wnd, SB_VERT), 40);

    // The wheel, the keyboard and the scroll bar move the page too, and stop at its ends.
    Browser->SetFocus();
    // One wheel notch towards the user moves the page by 60, from 40 to 100; the Down key then
    // adds 20 and gives 120.
    test_driver::Wheel(ScreenAt(50, 50), -1);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Browser->GetScrollPosition().Y, 100);
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Browser->GetScrollPosition().Y, 120);
    test_driver::PressKey(VK_END);
    // The last position is the page height less the visible height, 100 * 20 - client height, so
    // the final line sits at the bottom edge.
    EXPECT_EQ(Browser->GetScrollPosition().Y, 2000 - client.Height());
    SendMessage(wnd, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(Browser->GetScrollPosition().Y, 0);
    // The page is already at its top, so a notch upwards must not produce a negative position.
    test_driver::Wheel(ScreenAt(50, 50), 1);
    EXPECT_EQ(Browser->GetScrollPosition().Y, 0);
}

TEST_F(WebBrowserTest, DraggingSelectsTextAndCtrlCCopiesIt)
{
    WriteDocument("<body style=\"margin:0\"><p style=\"margin:0\">первая строка</p>"
                  "<p style=\"margin:0\">вторая строка</p></body>"_cp);
    // The drag runs along the first line and ends beyond its text. The selection takes that line
    // to its end and nothing of the second.
    test_driver::Drag(ScreenAt(0, 2), ScreenAt(390, 2));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Browser->GetSelectedText(), "первая строка"_cp);
    test_driver::PressKey('C', test_driver::kCtrl);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle belongs to the clipboard: it is locked, read and unlocked but not freed, and the
    // text has to be read before CloseClipboard.
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    const char* text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(data)));
    EXPECT_EQ(AnsiString(text), "первая строка"_cp);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(data));
    CloseClipboard();
    test_driver::PressKey('A', test_driver::kCtrl);
    EXPECT_EQ(Browser->GetSelectedText(), "первая строка\r\nвторая строка"_cp);
    // A click is no drag: it clears the selection.
    test_driver::Click(ScreenAt(50, 100));
    EXPECT_EQ(Browser->GetSelectedText(), "");
}

TEST_F(WebBrowserTest, PrintingWithThePromptGivesAPdfWhoseTextReadsBack)
{
    // A negative exit code means that the tool could not be run, and the test is then skipped
    // rather than failed.
    if (RunCommand({"pdftotext", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    WriteDocument("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                  "</head><body><h3>Аптека на Невском</h3><p>Телефон 123-45-67</p></body></html>"_cp);
    Printer()->SetOutputFileName(Path("card.pdf"));
    // The answer has to be set before ExecWB, since the dialog is opened and answered inside that
    // call.
    SetNextDialogAnswer(AnswerCancel());
    Browser->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER);
    EXPECT_FALSE(FileExists(Path("card.pdf"))) << "a cancelled dialog prints nothing";

    SetNextDialogAnswer(AnswerPrintDialog(1));
    Browser->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER);
    // The cancelled attempt was shown to leave no file, so this one must come from the second
    // print.
    ASSERT_TRUE(FileExists(Path("card.pdf")));
    // The final "-" sends the text to standard output. It is asked for in UTF-8, which is why the
    // strings searched for below go without _cp.
    const CommandResult text = RunCommand({"pdftotext", "-enc", "UTF-8", NativePath(Path("card.pdf")), "-"});
    EXPECT_EQ(text.ExitCode, 0);
    EXPECT_NE(text.Output.find("Аптека на Невском"), std::string::npos) << text.Output;
    EXPECT_NE(text.Output.find("Телефон 123-45-67"), std::string::npos) << text.Output;
}

namespace
{
// A small red picture for the printed pages to carry.
void WriteRedPicture(const std::string& path)
{
    // The bitmap gets its size before anything is drawn, and the rectangle covers all 40 by 30
    // pixels, so no part keeps an undefined colour.
    TBitmap picture;
    picture.SetSize(40, 30);
    picture.GetCanvas()->GetBrush()->SetColor(clRed);
    picture.GetCanvas()->FillRect(TRect{0, 0, 40, 30});
    picture.SaveToFile(path);
}
} // namespace

// A page's pictures print with its text, and the job is named after the page.
TEST_F(WebBrowserTest, APrintedPageKeepsItsPicturesAndItsTitle)
{
    if (RunCommand({"pdfimages", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdfimages is not installed";
    // The picture has to be on disk before the page that names it is loaded.
    WriteRedPicture(Path("logo.bmp"));
    Browser->Navigate(PageFile("page.html", "<html><head><title>Logo</title></head><body><p>Text</p>"
                                            "<img src=\"logo.bmp\"></body></html>"));
    Printer()->SetOutputFileName(Path("pictured.pdf"));
    SetNextDialogAnswer(AnswerPrintDialog(1));
    Browser->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER);
    ASSERT_TRUE(FileExists(Path("pictured.pdf")));
    // The title comes from the page's title tag, not from its file name.
    EXPECT_EQ(Printer()->GetTitle(), "Logo");
    // With -list the tool prints a table of the pictures found in the PDF and extracts nothing.
    const CommandResult images = RunCommand({"pdfimages", "-list", NativePath(Path("pictured.pdf"))});
    EXPECT_EQ(images.ExitCode, 0);
    // A header of two lines, then a line for each picture.
    EXPECT_GE(std::count(images.Output.begin(), images.Output.end(), '\n'), 3) << images.Output;
}

// A written document (address "about:blank") names its pictures relative to the folder its base
// gives: they print as they show.
TEST_F(WebBrowserTest, AWrittenDocumentPrintsItsRelativePictures)
{
    if (RunCommand({"pdfimages", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdfimages is not installed";
    WriteRedPicture(Path("logo.bmp"));
    // The blank address gives a bare file name nothing to be resolved against, so the base tag
    // supplies the test's folder. Printing has to honour it as well: if it were lost on the way to
    // the printer, the picture would be missing from the PDF.
    WriteDocument("<html><head><base href=\"" + AddressOfLocalPath(Path("")) +
                  "\"></head><body><p>Сведения</p><img src=\"logo.bmp\"></body></html>"_cp);
    ASSERT_EQ(Browser->GetLocationURL(), "about:blank");
    Printer()->SetOutputFileName(Path("written.pdf"));
    SetNextDialogAnswer(AnswerPrintDialog(1));
    Browser->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER);
    ASSERT_TRUE(FileExists(Path("written.pdf")));
    const CommandResult images = RunCommand({"pdfimages", "-list", NativePath(Path("written.pdf"))});
    EXPECT_EQ(images.ExitCode, 0);
    // Two header lines and one picture make three line ends, so a PDF without the picture gives 2
    // and fails.
    EXPECT_GE(std::count(images.Output.begin(), images.Output.end(), '\n'), 3) << images.Output;
}
