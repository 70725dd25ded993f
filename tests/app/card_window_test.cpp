/*
 * Drives the organisation card window with clicks, keys and direct calls to its handlers, and
 * checks what it shows, writes, prints and asks for. Each test hands OpenCard a list of steps,
 * which run from idle moments while ShowOrgCard keeps the card modal, so code after OpenCard sees
 * the state the closed card left. Some step has to close the card, directly or through the command
 * under test. Dialog and message box answers are queued before the action that raises them. Hooks
 * and the shell recorder append to the fixture's vectors, which the tests compare afterwards.
 */
#include "app/card_window.h"

#include "tests/app/card_test_region.h"
#include "tests/app/card_window_units.h"
#include "tests/app/map_test_support.h"
#include "tests/report/report_pdf_text.h"

#include "app/app_resources.h"
#include "controls/bars/bar.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bars_startup.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/pagecontrol/painters/painters_registration.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/status_bar.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "imaging/imaging_startup.h"
#include "map/map_surface.h"
#include "platform/forms/actions.h"
#include "platform/forms/cups_printers.h"
#include "platform/forms/dialogs_startup.h"
#include "platform/forms/menus.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/print_dialogs.h"
#include "platform/forms/printer.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_more_controls.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/shell.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/web/html_text.h"
#include "tests/support/test_data.h"
#include "platform/rtl/string_list.h"
#include "platform/web/html_view.h"
#include "platform/web/web_browser.h"
#include "report/report.h"
#include "report/report_preview.h"
#include "report/report_printer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// The card window on the card region with every library it is made of started, the main
// window's part played by recording hooks and the shell's calls recorded.
class CardWindowTest : public CardRegionTest
{
protected:
    void SetUp() override
    {
        CardRegionTest::SetUp();
        StartCardWindowUnits();
        // Calls are kept in order, so back() is the latest one and the size shows whether an
        // action made exactly one call.
        SetShellExecuteRecorder([this](const AnsiString& verb, const AnsiString& target) {
            ShellCalls.emplace_back(verb, target);
        });
        CardWindowHooks hooks;
        // The name is read when the card asks for it, so a test chooses the scheme by setting
        // SchemeName before it opens the card.
        hooks.ColorSchemeName = [this] { return SchemeName; };
        hooks.SearchRubric = [this](const AnsiString& name) { RubricSearches.push_back(name); };
        // Plays the section dialog: it records how it was called, hands back ChosenSection and
        // reports a choice only when that is not negative. With the default of -1 no section is
        // chosen.
        hooks.SelectFavoritesSection = [this](Integer& section, bool addMode, const TIndexArray& filter, TColor) {
            FavouriteDialogs.push_back({addMode, filter});
            section = ChosenSection;
            return ChosenSection >= 0;
        };
        SetCardWindowHooks(hooks);
    }

    // The window goes first, while the hooks, the control units and the region data it was working
    // with still exist. The hooks and the recorder capture this fixture, so they must be removed
    // before it is destroyed.
    void TearDown() override
    {
        FreeCardWindow();
        SetCardWindowHooks({});
        SetShellExecuteRecorder(nullptr);
        StopCardWindowUnits();
        CardRegionTest::TearDown();
    }

    // Opens the card of an organisation and runs the steps while it is shown, one per idle
    // moment. A card still open after them fails the test and is closed without its note.
    void OpenCard(Integer code, const std::vector<std::function<void()>>& steps)
    {
        // Queued before the card is shown, because ShowOrgCard returns only after the card has
        // closed. The check for a card left open is queued last and so runs after every step.
        for (const auto& step : steps)
            test_driver::QueueIdleAction(step);
        test_driver::QueueIdleAction([] {
            if (CardWindow() != nullptr && CardWindow()->GetVisible()) {
                ADD_FAILURE() << "the card was left open";
                CardComponent<TcxRichEdit>("reNote")->GetRichLines()->Clear();
                CardWindow()->SetModalResult(mrCancel);
            }
        });
        // ShowOrgCard takes a row of the organisation list, not a code.
        ShowOrgCard(RowOfCode(code));
        // A card closed by its last step may leave the check above unrun. Dropping it here keeps
        // it from running during the next card.
        test_driver::ClearIdleActions();
    }

    // Only asks the card to close. The modal loop acts on it after the step returns, and the card
    // may refuse, as it does when the note's folder cannot be made.
    static void Close() { CardWindow()->SetModalResult(mrOk); }

    static std::vector<AnsiString> ListedFiles()
    {
        std::vector<AnsiString> names;
        TStrings* items = CardComponent<TcxListBox>("lbFiles")->GetItems();
        for (Integer i = 0; i < items->Count(); ++i)
            names.push_back(items->Strings(i));
        return names;
    }

    static std::string Native(const AnsiString& path) { return NativePath(path); }
    static std::string Read(const AnsiString& path) { return FileBytes(NativePath(path)); }

    // Paints what the step before changed, then writes the screen.
    void Screenshot(const char* name) const
    {
        test_driver::PumpUntilIdle();
        // The picture is written beside the running test program, whatever the current directory
        // is.
        EXPECT_TRUE(test_driver::Screenshot(
            (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string()));
    }

    // The screen rectangle of a control.
    static TRect ScreenRectOf(TControl* control)
    {
        const TPoint origin = control->ClientToScreen(TPoint{0, 0});
        return Bounds(origin.X, origin.Y, control->GetWidth(), control->GetHeight());
    }

    // The captions of the commands on the card's shown bars that the user cannot see: behind a
    // chevron, cut by their bar, or off the window.
    static std::vector<AnsiString> CommandsOutOfSight()
    {
        test_driver::PumpUntilIdle();
        std::vector<AnsiString> hidden;
        const TRect window = ScreenRectOf(CardWindow());
        for (const char* name : {"dxBarManager1Bar2", "barBrowse", "barMap", "barGoogleMap"}) {
            auto* bar = CardComponent<TdxBar>(name);
            if (!bar->GetVisible())
                continue;
            TdxBarControl* control = bar->GetBarControl();
            // A bar can be marked visible and still have no window on the screen. All its commands
            // then count as out of sight.
            const bool barShown = control != nullptr && control->HandleAllocated() &&
                                  IsWindowVisible(control->GetHandle());
            const TRect barRect = barShown ? ScreenRectOf(control) : TRect{};
            TdxBarItemLinks* links = bar->GetItemLinks();
            for (Integer i = 0; i < links->Count(); ++i) {
                TdxBarItemLink* link = links->GetLink(i);
                const TRect item = link->GetItemRect();
                // A link without a control or with an empty rectangle was not laid out on the bar.
                // Item rectangles are relative to the bar, so its screen origin is added before
                // comparing with the window: an item ending at 80 on a bar that starts at 100 ends
                // at 180.
                const bool seen = barShown && link->GetControl() != nullptr && item.Width() > 0 &&
                                  item.Right <= control->GetClientWidth() && barRect.Left + item.Right <= window.Right &&
                                  barRect.Top + item.Bottom <= window.Bottom;
                if (!seen)
                    hidden.push_back(link->GetCaption());
            }
        }
        return hidden;
    }

    // The parts of the "Мои данные" page that overlap the part above them or leave the page.
    static std::vector<std::string> MyDataPageFaults()
    {
        test_driver::PumpUntilIdle();
        std::vector<std::string> faults;
        auto* page = CardComponent<TControl>("tsMyData");
        // Listed from top to bottom. Comparing each part with the one before it is enough: if each
        // begins at or below the end of its predecessor, no two parts of the column can overlap.
        const char* column[] = {"Label1", "reNote", "Label3", "lbFiles", "Label2"};
        for (std::size_t i = 0; i < std::size(column); ++i) {
            const TRect part = CardComponent<TControl>(column[i])->GetBoundsRect();
            if (part.Top < 0 || part.Bottom > page->GetClientHeight() || part.Right > page->GetClientWidth())
                faults.push_back(std::string(column[i]) + " leaves the page");
            // Touching is allowed: a part ending at 120 and the next starting at 120 pass, while a
            // start at 119 is reported.
            if (i > 0 && CardComponent<TControl>(column[i - 1])->GetBoundsRect().Bottom > part.Top)
                faults.push_back(std::string(column[i]) + " overlaps " + column[i - 1]);
        }
        // Label4 stands beside Label2 rather than below it, so it is checked for the same top
        // instead of being part of the column.
        if (CardComponent<TControl>("Label4")->GetTop() != CardComponent<TControl>("Label2")->GetTop())
            faults.push_back("Label4 leaves Label2's line");
        return faults;
    }

    // One call of the section hook: whether it was for adding, and the sections it was given as a
    // filter.
    struct FavouriteDialog
    {
        bool AddMode;
        TIndexArray Filter;
    };
    std::vector<std::pair<AnsiString, AnsiString>> ShellCalls;
    std::vector<AnsiString> RubricSearches;
    std::vector<FavouriteDialog> FavouriteDialogs;
    // Stays negative unless a test chooses a section, so the hook reports no choice by default.
    Integer ChosenSection = -1;
    AnsiString SchemeName = "Silver";
};

} // namespace

TEST_F(CardWindowTest, AnOrganisationWithAnInformationPageOpensOnIt)
{
    // Expectations inside a step that never ran would pass unnoticed, so the flag proves that the
    // step was reached.
    bool checked = false;
    OpenCard(card_region::kInfoPage, {[&] {
        auto* pages = CardComponent<TcxPageControl>("pcCard");
        EXPECT_EQ(pages->GetActivePageIndex(), 0);
        EXPECT_TRUE(pages->Pages(0)->GetEnabled());
        EXPECT_TRUE(CardComponent<TdxBar>("barBrowse")->GetVisible());
        EXPECT_EQ(CardWindow()->CurrentBrowser(), CardComponent<TWebBrowser>("wbInfoPage"));
        EXPECT_EQ(LocalPathOfAddress(CardComponent<TWebBrowser>("wbInfoPage")->GetLocationURL()),
                  RegionFolder() + "html/102/default.html");
        EXPECT_EQ(CardComponent<TdxRibbon>("Ribbon")->GetColorSchemeName(), "Silver");
        Screenshot("card_information_page.png");
        checked = true;
        Close();
    }});
    EXPECT_TRUE(checked);
}

// The window is kept from card to card, and so is its information page browser: going back from
// one organisation's page must never show the page of the organisation shown before.
TEST_F(CardWindowTest, BackOnAnInformationPageNeverLeadsToAnotherOrganisation)
{
    // Gives kPlain, code 104, an information page of its own in the user's folder. Without it the
    // second card would have no page for the browser to move to.
    const AnsiString folder = UserRegionFolder() + "html/104";
    ASSERT_TRUE(ForceDirectories(folder));
    WriteBytes(folder + "/default.html", "<html><body><p>Plain</p></body></html>");
    auto browser = [] { return CardComponent<TWebBrowser>("wbInfoPage"); };
    auto back = [] { return CardComponent<TAction>("actnGoBack"); };
    std::vector<std::pair<bool, bool>> backOffered; // the browser's and the command's, per card
    // The first organisation comes back at the end, so the history is tested both on leaving its
    // page and on returning to it.
    for (const Integer code : {card_region::kInfoPage, card_region::kPlain, card_region::kInfoPage}) {
        OpenCard(code, {[&] {
            backOffered.emplace_back(browser()->CanGoBack(), back()->GetEnabled());
            // Run directly although the command should be disabled, so that a history entry left
            // by the previous card would be followed and noticed.
            CardWindow()->actnGoBackExecute(nullptr);
            // The slashes on both sides make the whole folder name match, so 104 is not found
            // inside a longer number.
            EXPECT_NE(LocalPathOfAddress(browser()->GetLocationURL()).find("/" + std::to_string(code) + "/"),
                      std::string::npos)
                << "card " << code << " shows " << browser()->GetLocationURL();
            Close();
        }});
    }
    const std::vector<std::pair<bool, bool>> none(3, {false, false});
    EXPECT_EQ(backOffered, none);
}

TEST_F(CardWindowTest, TheInformationPagePrintsThroughTheBrowser)
{
    // A negative exit code means here that the tool could not be run at all, so the test is
    // skipped and not failed.
    if (RunCommand({"pdftotext", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    Printer()->SetOutputFileName(Path("info.pdf"));
    OpenCard(card_region::kInfoPage, {[&] {
        // The print dialog is raised inside actnPrintExecute, so its answer must be in place
        // before the call.
        SetNextDialogAnswer(AnswerPrintDialog(1));
        CardWindow()->actnPrintExecute(nullptr);
        Close();
    }});
    const CommandResult text = RunCommand({"pdftotext", "-enc", "UTF-8", NativePath(Path("info.pdf")), "-"});
    EXPECT_NE(text.Output.find("Ромашка"), std::string::npos) << text.Output;
}

// Printed from the card page, the card reaches the PDF printer with the organisation's name,
// address and every phone, in Russian; the region has no map, so it prints no map picture.
TEST_F(CardWindowTest, TheCardPrintsItsNameAddressAndPhonesToPdf)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed";
    const AnsiString pdf = Path("card.pdf");
    AnsiString name, address;
    // Set by the second step, which runs while the first is still inside actnPrintExecute: the
    // preview is modal and has idle moments of its own. The flag is therefore already true when
    // that call returns, and the first step can check it and close the card.
    bool printed = false;
    OpenCard(card_region::kPictured, {[&] {
                                          TOrgRecord org;
                                          OrgList()->GetOrgByCode(card_region::kPictured, org);
                                          name = AnsiString(org.Name());
                                          // Name and address are taken from the directory, so the
                                          // PDF is compared with what the program itself composes
                                          // and not with a second copy of the sample data.
                                          OrgList()->GetAddressText(RowOfCode(card_region::kPictured), address);
                                          CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(1);
                                          // The card report's preview; the next step prints it.
                                          CardWindow()->actnPrintExecute(nullptr);
                                          EXPECT_TRUE(printed);
                                          Close();
                                      },
                                      [&] {
                                          // The preview is a form of its own above the card, so it
                                          // is found as the innermost modal form. If it is
                                          // missing, the assertion leaves only this step and the
                                          // flag stays false.
                                          auto* preview = dynamic_cast<TfrPreviewForm*>(InnermostModalForm());
                                          ASSERT_NE(preview, nullptr) << "the card report's preview is shown";
                                          // As the preview's print button does, on the PDF printer.
                                          CardComponent<TfrReport>("CardReport")->ShowPrintDialog = false;
                                          FrPrinter().SetPrinterIndex(0);
                                          Printer()->SetOutputFileName(pdf);
                                          preview->Print();
                                          preview->Close();
                                          printed = true;
                                      }});
    std::filesystem::create_directories("/tmp/shots/w-happ2");
    // A picture of the first page for a person to look at. The checks below read the text of the
    // PDF instead.
    RunTool("pdftoppm -png -r 60 -f 1 -l 1 '" + NativePath(pdf) + "' /tmp/shots/w-happ2/card_printed");
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& text = pages[0];
    EXPECT_NE(text.find("Карточка организации"), std::string::npos) << text;
    EXPECT_NE(text.find(Cp1251ToUtf8(name)), std::string::npos) << text;
    EXPECT_NE(text.find(Cp1251ToUtf8(address)), std::string::npos) << text;
    // The numbers belong to rubric 10, to rubric 11 and to the entry stored with rubric 0, so a
    // report limited to one rubric would fail here.
    for (const char* phone : {"(812) 312-45-67", "(812) 312-45-68", "(921) 000-00-01", "(812) 312-45-69"})
        EXPECT_NE(text.find(phone), std::string::npos) << phone << "\n" << text;
    EXPECT_NE(text.find("Аптеки и оптика"), std::string::npos) << text;
}

// The card region has no map. An organisation with a map position there is offered the web map, as
// one without a position is: when the card opens and again from its address link; no card map shows.
TEST_F(CardWindowTest, InARegionWithoutAMapAPositionedOrganisationIsOfferedTheWebMap)
{
    // The rest of the test means something only while the region has no map, so this is asserted
    // first.
    ASSERT_EQ(RegionMap(), nullptr);
    OpenCard(card_region::kPictured, {[&] {
        auto* webMapBar = CardComponent<TdxBar>("barGoogleMap");
        auto* mapView = CardComponent<ThsMapSurface>("msMap");
        EXPECT_EQ(CardComponent<TLabel>("lMapInfo")->GetCaption(),
                  "Нажмите на адрес организации для просмотра карты"_cp);
        // The caption above is checked before the delayed map step, the bars after it. Moving the
        // test clock by 500 ms triggers that step.
        test_driver::AdvanceClock(500);
        EXPECT_TRUE(webMapBar->GetVisible());
        EXPECT_FALSE(CardComponent<TdxBar>("barMap")->GetVisible());
        EXPECT_FALSE(mapView->GetVisible());
        EXPECT_EQ(mapView->GetMap(), nullptr);

        // Hidden again by hand, so that only the click on the address link can account for the bar
        // being visible afterwards.
        webMapBar->SetVisible(false);
        test_driver::Click(LinkPointOf(CardComponent<TWebBrowser>("wbOrgCard"), "map://"));
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(webMapBar->GetVisible()) << "the address link offers the web map again";
        EXPECT_FALSE(mapView->GetVisible());
        EXPECT_TRUE(CardWindow()->GetVisible());

        CardWindow()->bbShowOnGoogleMapClick(nullptr);
        EXPECT_TRUE(CardComponent<TWebBrowser>("wbMap")->GetVisible());
        Screenshot("card_positioned_without_region_map.png");
        Close();
    }});
}

// An information page prints with its pictures, transparent GIF and PNG with alpha among them.
TEST_F(CardWindowTest, TheInformationPagePrintsWithItsPictures)
{
    if (RunCommand({"pdfimages", "-v"}).ExitCode < 0)
        GTEST_SKIP() << "pdfimages is not installed";
    const AnsiString folder = UserRegionFolder() + "html/102";
    ASSERT_TRUE(ForceDirectories(folder));
    // copy_file throws when the target exists. This works because every test starts with a user
    // folder of its own.
    std::filesystem::copy_file(TestDataPath("gifsuite/static_transparent.gif"), Native(folder + "/logo.gif"));
    std::filesystem::copy_file(TestDataPath("pngsuite/basn6a08.png"), Native(folder + "/photo.png"));
    // A page in the user's folder takes the place of the program's page for the same organisation,
    // which is how the pictures get into the printed page.
    WriteBytes(folder + "/default.html", "<html><body><p>Logo</p><img src=\"logo.gif\"><img src=\"photo.png\"></body></html>");
    Printer()->SetOutputFileName(Path("pictures.pdf"));
    OpenCard(card_region::kInfoPage, {[&] {
        SetNextDialogAnswer(AnswerPrintDialog(1));
        CardWindow()->actnPrintExecute(nullptr);
        Close();
    }});
    const CommandResult images = RunCommand({"pdfimages", "-list", Native(Path("pictures.pdf"))});
    // A header of two lines, then a line for each picture.
    EXPECT_GE(std::count(images.Output.begin(), images.Output.end(), '\n'), 4) << images.Output;
}

TEST_F(CardWindowTest, TheUsersOwnInformationPageWinsOverTheProgramsOne)
{
    // The same relative path as the program's page, html/102/default.html, but below the user's
    // region folder.
    const AnsiString folder = UserRegionFolder() + "html/102";
    ASSERT_TRUE(ForceDirectories(folder));
    WriteBytes((folder + "/default.html"), "<html><body>Своя страница</body></html>");
    OpenCard(card_region::kInfoPage, {[&] {
        EXPECT_EQ(LocalPathOfAddress(CardComponent<TWebBrowser>("wbInfoPage")->GetLocationURL()),
                  folder + "/default.html");
        Close();
    }});
}

TEST_F(CardWindowTest, WithoutAnInformationPageTheCardShowsAndTheFirstTabIsDisabled)
{
    OpenCard(card_region::kPlain, {[&] {
        auto* pages = CardComponent<TcxPageControl>("pcCard");
        // The first page is for the information page, which this organisation lacks, so the card
        // starts on the second one, index 1.
        EXPECT_EQ(pages->GetActivePageIndex(), 1);
        EXPECT_FALSE(pages->Pages(0)->GetEnabled());
        EXPECT_FALSE(CardComponent<TdxBar>("barBrowse")->GetVisible());
        // This organisation's MapX is -5, which the card treats as no position. One with a
        // position shows an invitation to click the address here instead.
        EXPECT_EQ(CardComponent<TLabel>("lMapInfo")->GetCaption(), "нет данных о местоположении на карте"_cp);
        EXPECT_FALSE(CardComponent<TdxBar>("barGoogleMap")->GetVisible());
        // The map shows half a second after the window: here only the web map command.
        test_driver::AdvanceClock(500);
        EXPECT_TRUE(CardComponent<TdxBar>("barGoogleMap")->GetVisible());
        Screenshot("card_without_position.png");
        Close();
    }});
}

// The browser cannot reach the web map: its own page names the address, and its link opens the
// outside map page in the system's browser while the page stays.
TEST_F(CardWindowTest, TheWebMapPageNamesTheAddressAndItsLinkOpensTheSystemBrowser)
{
    // The address as percent-encoded UTF-8, although the program holds it in code page 1251. It
    // starts with the postal index, because the fixture switches that on, and ends in house 4,
    // from code 104.
    const AnsiString mapAddress =
        "http://www.kestor.ru/showmap.php?address=191186%2C%20%D0%A1%D0%B0%D0%BD%D0%BA%D1%82-%D0%9F%D0%B5"
        "%D1%82%D0%B5%D1%80%D0%B1%D1%83%D1%80%D0%B3%2C%20%D0%9D%D0%B5%D0%B2%D1%81%D0%BA%D0%B8%D0%B9%20"
        "%D0%BF%D1%80.%2C%204";
    OpenCard(card_region::kPlain, {[&] {
        CardWindow()->bbShowOnGoogleMapClick(nullptr);
        auto* map = CardComponent<TWebBrowser>("wbMap");
        EXPECT_TRUE(map->GetVisible());
        Screenshot("card_web_map.png");
        // Selecting everything and reading the selection gives the page's text as the user sees
        // it, without its markup.
        map->SelectAll();
        const AnsiString page = map->GetSelectedText();
        map->GetView().ClearSelection();
        EXPECT_NE(page.find("191186, Санкт-Петербург, Невский пр., 4"_cp), AnsiString::npos) << page;
        // This text would belong to the browser's own page for an address it cannot reach. Its
        // absence shows that the card supplied a page instead.
        EXPECT_EQ(page.find("Страница недоступна"_cp), AnsiString::npos) << page;
        test_driver::Click(LinkPointOf(map, "http://"));
        test_driver::PumpUntilIdle();
        // The whole list is compared, so a second call for the same click would fail as well as a
        // wrong address.
        EXPECT_EQ(ShellCalls, (std::vector<std::pair<AnsiString, AnsiString>>{{"open", mapAddress}}));
        map->SelectAll();
        EXPECT_NE(map->GetSelectedText().find("191186"), AnsiString::npos) << "the page stays";
        Close();
    }});
}

// The pane beside the card shows its message, in its middle, only while no map is shown there:
// a map shown takes the whole pane, and hiding it brings the message back.
TEST_F(CardWindowTest, TheMapPanesMessageShowsOnlyWhileNoMapDoes)
{
    OpenCard(card_region::kPlain, {[&] {
        test_driver::AdvanceClock(500);
        test_driver::PumpUntilIdle();
        auto* message = CardComponent<TLabel>("lMapInfo");
        auto* pane = CardComponent<TControl>("tsCard");
        auto* webMap = CardComponent<TControl>("wbMap");
        EXPECT_EQ(message->GetCaption(), "нет данных о местоположении на карте"_cp);
        EXPECT_TRUE(message->GetVisible());
        // The label must cover most of the pane for its text to stand in the middle: in a pane 400
        // pixels high it has to be taller than 300.
        EXPECT_GT(message->GetHeight(), pane->GetClientHeight() * 3 / 4);
        EXPECT_GT(message->GetWidth(), pane->GetClientWidth() / 3);
        Screenshot("card_without_position_pane.png");
        CardWindow()->bbShowOnGoogleMapClick(nullptr);
        test_driver::PumpUntilIdle();
        EXPECT_FALSE(message->GetVisible());
        EXPECT_EQ(webMap->GetBoundsRect().Bottom, pane->GetClientHeight()) << "the map takes the whole pane";
        Screenshot("card_web_map_pane.png");
        // Hidden directly on the control and not through a command, so the message has to follow
        // the map's visibility itself.
        webMap->SetVisible(false);
        EXPECT_TRUE(message->GetVisible());
        EXPECT_GT(message->GetHeight(), pane->GetClientHeight() * 3 / 4);
        Close();
    }});
    // The next card starts with the map hidden again: the message fills the pane.
    OpenCard(card_region::kPlain, {[&] {
        // Checked without moving the clock, so this is the state at opening, before the delayed
        // map step has run. The window is the one the first card left with its web map used.
        EXPECT_TRUE(CardComponent<TLabel>("lMapInfo")->GetVisible());
        EXPECT_GT(CardComponent<TLabel>("lMapInfo")->GetHeight(), 40);
        Close();
    }});
}

// Every command of the card stays in sight at the card's own size with each of its bars shown,
// in every colour scheme.
TEST_F(CardWindowTest, EveryCommandOfTheCardIsInSightWithEveryBarShown)
{
    for (const char* scheme : {"Blue", "Black", "Silver"}) {
        SchemeName = scheme;
        for (const char* mapBar : {"barMap", "barGoogleMap"}) {
            // An organisation with an information page is used because its card also shows
            // barBrowse, which makes the row of bars as full as it gets with each map bar.
            OpenCard(card_region::kInfoPage, {[&] {
                EXPECT_TRUE(CardComponent<TdxBar>("barBrowse")->GetVisible());
                CardComponent<TdxBar>(mapBar)->SetVisible(true);
                // Comparing with an empty list, instead of testing for emptiness, prints the
                // captions of the hidden commands when the check fails.
                EXPECT_EQ(CommandsOutOfSight(), std::vector<AnsiString>{}) << scheme << ", " << mapBar;
                // The file name holds only the scheme, so one picture is taken for each scheme and
                // not for each bar.
                if (std::string_view(mapBar) == "barMap")
                    Screenshot((std::string("card_bars_") + scheme + ".png").c_str());
                Close();
            }});
        }
    }
}

// The note, the file list and the file commands keep their order and stay on the page from the
// form's size up to a large screen's.
TEST_F(CardWindowTest, TheUsersDataPageKeepsItsPartsApartAtEverySize)
{
    OpenCard(card_region::kPlain, {[&] {
        CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(2);
        EXPECT_EQ(MyDataPageFaults(), std::vector<std::string>{}) << "at the form's size";
        Screenshot("card_my_data.png");
        // The page is measured again after every change of size, since anchored parts can start to
        // overlap or leave the page only at some sizes.
        CardWindow()->SetBounds(0, 0, 1280, 1024);
        EXPECT_EQ(MyDataPageFaults(), std::vector<std::string>{}) << "at 1280 x 1024";
        CardWindow()->SetWindowState(wsMaximized);
        EXPECT_EQ(MyDataPageFaults(), std::vector<std::string>{}) << "maximised";
        Screenshot("card_my_data_maximised.png");
        CardWindow()->SetWindowState(wsNormal);
        Close();
    }});
}

TEST_F(CardWindowTest, ClickingTheRubricLinkSearchesItAndClosesTheCard)
{
    // There is no closing step: the link itself must close the card. If it does not, the check at
    // the end of OpenCard reports the card as left open.
    OpenCard(card_region::kPictured, {[&] {
        Screenshot("card_highlighted.png");
        test_driver::Click(LinkPointOf(CardComponent<TWebBrowser>("wbOrgCard"), "rubric://"));
    }});
    EXPECT_EQ(RubricSearches, std::vector<AnsiString>{"Аптеки и оптика"_cp});
    // The window object outlives its card, so it can still be asked whether it is visible.
    EXPECT_FALSE(CardWindow()->GetVisible());

    // From the keyboard: the card opens with its page focused, Tab walks its links and Enter
    // follows the rubric's.
    RubricSearches.clear();
    OpenCard(card_region::kPictured, {[&] {
        auto* page = CardComponent<TWebBrowser>("wbOrgCard");
        // The keys below go to whatever has the focus. Without this assertion a wrong focus would
        // show up only as a missing search.
        ASSERT_EQ(GetFocus(), page->GetHandle());
        const std::vector<HtmlLinkBox> links = page->GetView().Links();
        const auto rubric = std::find_if(links.begin(), links.end(),
                                         [](const HtmlLinkBox& link) { return link.Href.starts_with("rubric://"); });
        ASSERT_NE(rubric, links.end());
        // One Tab for each link up to and including the rubric's, since the first Tab lands on the
        // first link. If the rubric is the third link, Tab is pressed three times.
        for (auto link = links.begin(); link <= rubric; ++link)
            test_driver::PressKey(VK_TAB);
        test_driver::PressKey(VK_RETURN);
    }});
    EXPECT_EQ(RubricSearches, std::vector<AnsiString>{"Аптеки и оптика"_cp});
    EXPECT_FALSE(CardWindow()->GetVisible());
}

TEST_F(CardWindowTest, TheMailLinkMakesOneShellCall)
{
    OpenCard(card_region::kPictured, {[&] {
        test_driver::Click(LinkPointOf(CardComponent<TWebBrowser>("wbOrgCard"), "mailto:"));
        // Comparing the whole list catches a link that is opened twice, once by the card and once
        // by the browser.
        EXPECT_EQ(ShellCalls, (std::vector<std::pair<AnsiString, AnsiString>>{
                                  {"open", "mailto:info@zdorovie.example"}}));
        // The card stays as it was.
        EXPECT_EQ(CardComponent<TWebBrowser>("wbOrgCard")->GetLocationName(), "Карточка организации"_cp);
        Close();
    }});
}

TEST_F(CardWindowTest, ANoteIsKeptAndAnEmptiedOneLeavesNothing)
{
    const AnsiString folder = OrgFolderOf(card_region::kPictured);
    // Closing is a step of its own, so the typed text is handled in the idle moment between the
    // two.
    OpenCard(card_region::kPictured, {[&] { TypeCardNote("Позвонить в пятницу"_cp); }, [&] { Close(); }});
    ASSERT_TRUE(FileExists(folder + "/_note.rtf"));
    OpenCard(card_region::kPictured, {[&] {
        EXPECT_NE(CardNoteText().find("Позвонить в пятницу"_cp), AnsiString::npos);
        // Emptied by the user: the file goes.
        CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(2);
        auto* note = CardComponent<TcxRichEdit>("reNote");
        // EM_SETSEL from 0 to -1 selects the whole text and WM_CLEAR deletes it. Both go to the
        // inner edit window, where the user's own keys would arrive.
        SendMessage(note->GetRichInnerEdit()->GetHandle(), EM_SETSEL, 0, -1);
        SendMessage(note->GetRichInnerEdit()->GetHandle(), WM_CLEAR, 0, 0);
        Close();
    }});
    EXPECT_FALSE(FileExists(folder + "/_note.rtf"));
    // An organisation without a note gets no folder.
    OpenCard(card_region::kPlain, {[&] { Close(); }});
    // The folder is made only when there is something to store in it, so merely opening and
    // closing a card leaves no trace.
    EXPECT_FALSE(DirectoryExists(OrgFolderOf(card_region::kPlain)));
}

// A soft break typed with Shift+Enter is kept with the note, and so are later edits of it.
TEST_F(CardWindowTest, ANoteWithASoftBreakIsKept)
{
    const AnsiString note = OrgFolderOf(card_region::kPictured) + "/_note.rtf";
    OpenCard(card_region::kPictured, {[&] {
                                          TypeCardNote("line one");
                                          test_driver::PressKey(VK_RETURN, test_driver::kShift);
                                          test_driver::TypeText("line two");
                                      },
                                      [&] { Close(); }});
    ASSERT_TRUE(FileExists(note));
    // The streamed text is evaluated only when the check fails, which is exactly when the list has
    // a first element.
    EXPECT_TRUE(ShownMessageBoxes().empty()) << ShownMessageBoxes().front().Text;
    OpenCard(card_region::kPictured, {[&] {
                                          // The soft break comes back as a vertical tab inside one
                                          // paragraph, while the end of the paragraph reads as a
                                          // carriage return and line feed.
                                          EXPECT_EQ(CardNoteText(), "line one\vline two\r\n");
                                          // Long after the last click: this one places the caret.
                                          test_driver::AdvanceClock(2000);
                                          TypeCardNote("more ");
                                      },
                                      [&] { Close(); }});
    OpenCard(card_region::kPictured, {[&] {
        // Only fragments are looked for, because the place where "more " was inserted depends on
        // where the click put the caret.
        EXPECT_NE(CardNoteText().find("more "), AnsiString::npos) << CardNoteText();
        EXPECT_NE(CardNoteText().find("two"), AnsiString::npos) << CardNoteText();
        Close();
    }});
}

// A note file that cannot be opened (a socket standing in its place), or one beyond the size the
// card opens, is said so and left as it is: the note cannot be typed into, and closing the card
// writes nothing over it.
TEST_F(CardWindowTest, AnUnreadableNoteIsNeverWrittenOver)
{
    const AnsiString folder = OrgFolderOf(card_region::kPictured);
    ASSERT_TRUE(ForceDirectories(folder));
    const std::string note = Native(folder + "/_note.rtf");
    // Just over the limit: 7 characters of opening, 1048576 letters and the closing brace make
    // 1048584 bytes, 8 more than 1 MB.
    const std::string oversized = "{\\rtf1 " + std::string(1 << 20, 'a') + "}";
    struct Case
    {
        const char* Name;
        AnsiString Reason;  // what the message says after the file's name
    };
    const Case cases[] = {{"a socket", ""}, {"over 1 MB", "Заметка больше 1 МБ"_cp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the previous case left, since bind fails when something already exists at
        // the path.
        std::filesystem::remove(note);
        int socketHandle = -1;
        if (c.Reason.empty()) {
            // Binding creates a socket file at the note's path. Opening such a file fails on Linux
            // even for root, unlike a file whose read permission was removed.
            socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(socketHandle, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // A socket address has a short fixed path buffer. The strict comparison leaves room
            // for the terminating zero that is copied along with the path.
            ASSERT_LT(note.size(), sizeof(address.sun_path));
            std::memcpy(address.sun_path, note.c_str(), note.size() + 1);
            ASSERT_EQ(::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        } else {
            WriteBytes(folder + "/_note.rtf", oversized);
        }
        // Messages of the previous case are dropped, so that the first one in the list belongs to
        // this case.
        ClearShownMessageBoxes();
        // Queued before the card opens, because the message comes up when the note is read, ahead
        // of the first step.
        QueueMessageBoxAnswer(mrOk);
        OpenCard(card_region::kPictured, {[&] { TypeCardNote("word"); }, [&] {
                                              EXPECT_EQ(CardNoteText(), "");
                                              Close();
                                          }});
        // Closing the descriptor does not remove the socket file, so the check below can still
        // tell whether the note's place was overwritten.
        if (socketHandle >= 0)
            ::close(socketHandle);
        ASSERT_FALSE(ShownMessageBoxes().empty());
        const AnsiString& message = ShownMessageBoxes().front().Text;
        // A position of 0 means that the message starts with this text. The rest of it varies with
        // the file and the reason.
        EXPECT_EQ(message.find("Не удалось прочитать заметку"_cp), 0u) << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        if (socketHandle >= 0)
            EXPECT_TRUE(std::filesystem::is_socket(note)) << "the unread note was replaced";
        else
            EXPECT_EQ(Read(folder + "/_note.rtf"), oversized) << "the unread note was replaced";
    }
    // The next card's note can be typed into again.
    OpenCard(card_region::kPlain, {[&] { TypeCardNote("word"); }, [&] {
                                       EXPECT_EQ(CardNoteText(), "word\r\n");
                                       // Emptied before the card closes, so no note is stored for
                                       // this organisation.
                                       CardComponent<TcxRichEdit>("reNote")->GetRichLines()->Clear();
                                       Close();
                                   }});
}

// The note's own file name is refused as an attachment, with a message and no question, and the
// note stays as it was.
TEST_F(CardWindowTest, AFileNamedAsTheNoteIsNotAttached)
{
    const AnsiString folder = OrgFolderOf(card_region::kMarked);
    ASSERT_TRUE(ForceDirectories(folder));
    WriteBytes(folder + "/_note.rtf", "{\\rtf1 my note}");
    // Makes a file of the same name in the test's own folder, to be picked in the file dialog as
    // the attachment.
    MakeFile("_note.rtf");
    OpenCard(card_region::kMarked, {[&] {
        SetNextDialogAnswer(AnswerFileDialog(Path("_note.rtf")));
        QueueMessageBoxAnswer(mrOk);
        CardWindow()->Label2Click(nullptr);
        EXPECT_TRUE(ListedFiles().empty());
        Close();
    }});
    // Exactly one message box means that the refusal came without the question about overwriting
    // an existing file.
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text.find("Файл \"_note.rtf\" не добавлен"_cp), 0u) << ShownMessageBoxes()[0].Text;
    EXPECT_EQ(Read(folder + "/_note.rtf"), "{\\rtf1 my note}");
}

TEST_F(CardWindowTest, AFolderThatCannotBeMadeKeepsTheCardOpenWithItsNote)
{
    // A file stands where the organisation's folder would be made.
    const AnsiString folder = OrgFolderOf(card_region::kPictured);
    // Only the parent folder is made. The organisation's own folder name must stay free for the
    // plain file that is to block it.
    ASSERT_TRUE(ForceDirectories(UserRegionFolder()));
    WriteBytes(folder, "in the way");
    int closes = 0;
    OpenCard(card_region::kPictured, {[&] { TypeCardNote("Важно"_cp); },
                                      [&] {
                                          // Closing saves the note, which first needs the folder.
                                          // The failure raises a message box whose answer has to
                                          // be waiting.
                                          QueueMessageBoxAnswer(mrOk);
                                          ++closes;
                                          Close();
                                      },
                                      [&] {
                                          // This step runs at all only because the refused close
                                          // kept the modal loop going. Otherwise closes would stay
                                          // at 1.
                                          EXPECT_TRUE(CardWindow()->GetVisible()) << "the note would be lost";
                                          EXPECT_NE(CardNoteText().find("Важно"_cp), AnsiString::npos);
                                          // With the obstacle gone the second attempt can make the
                                          // folder, and the same note, never typed again, is
                                          // written into it.
                                          DeleteFile(folder);
                                          ++closes;
                                          Close();
                                      }});
    EXPECT_EQ(closes, 2);
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().front().Text.find("Не удалось создать папку "_cp + folder), 0u);
    EXPECT_TRUE(FileExists(folder + "/_note.rtf"));
}

TEST_F(CardWindowTest, ACorruptNoteIsShownAsFarAsItReadsAndLeftAlone)
{
    const AnsiString folder = OrgFolderOf(card_region::kPictured);
    ASSERT_TRUE(ForceDirectories(folder));
    // Two groups are opened and neither is closed, so the text ends in the middle of the document.
    const std::string corrupt = "{\\rtf1\\ansi Начало заметки {\\b жирно";
    WriteBytes((folder + "/_note.rtf"), corrupt);
    OpenCard(card_region::kPictured, {[&] { Close(); }});
    // The card was closed without an edit, so the file must be the same byte for byte. Saving what
    // could be read would have changed it.
    EXPECT_EQ(Read((folder + "/_note.rtf")), corrupt);
}

TEST_F(CardWindowTest, FilesAreAddedReplacedOnlyWhenAllowedRemovedAndOpened)
{
    MakeFile("Прайс.txt"_cp);
    const AnsiString folder = OrgFolderOf(card_region::kMarked);
    OpenCard(card_region::kMarked, {[&] {
        CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(2);
        SetNextDialogAnswer(AnswerFileDialog(Path("Прайс.txt"_cp)));
        CardWindow()->Label2Click(nullptr);
        EXPECT_EQ(ListedFiles(), std::vector<AnsiString>{"Прайс.txt"_cp});
        // The same name again: asked, and No leaves the file.
        WriteBytes((Path("Прайс.txt"_cp)), "new");
        SetNextDialogAnswer(AnswerFileDialog(Path("Прайс.txt"_cp)));
        QueueMessageBoxAnswer(mrNo);
        CardWindow()->Label2Click(nullptr);
        EXPECT_EQ(Read((folder + "/Прайс.txt"_cp)), "x");
        EXPECT_EQ(ShownMessageBoxes().back().Text, "Файл Прайс.txt уже существует, перезаписать?"_cp);
        EXPECT_EQ(ShownMessageBoxes().back().Caption, "Выбор файла"_cp);
        SetNextDialogAnswer(AnswerFileDialog(Path("Прайс.txt"_cp)));
        QueueMessageBoxAnswer(mrYes);
        CardWindow()->Label2Click(nullptr);
        EXPECT_EQ(Read((folder + "/Прайс.txt"_cp)), "new");
        // The note's file never shows; a name differing from it in case does.
        WriteBytes((folder + "/_note.rtf"), "{\\rtf1 }");
        // Linux keeps the two names apart as separate files, so only an exact match may be left
        // out of the list.
        WriteBytes((folder + "/_Note.rtf"), "x");
        CardComponent<TcxListBox>("lbFiles")->SetItemIndex(0);
        CardWindow()->UpdateFileList();
        const std::vector<AnsiString> listed = ListedFiles();
        // The folder holds three files and the note is left out, which leaves the attachment and
        // the name that differs in case.
        EXPECT_EQ(listed.size(), 2u);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "_note.rtf"), 0);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "_Note.rtf"), 1);
        // A double click on the file opens it with the desktop's handler.
        auto* files = CardComponent<TcxListBox>("lbFiles");
        const Integer price = files->GetItems()->IndexOf("Прайс.txt"_cp);
        // The item's rectangle is relative to the inner list box, so that window's handle is used
        // to turn the point into a screen position a little inside the item.
        const TRect item = files->GetInnerListBox()->ItemRect(price);
        test_driver::DoubleClick(
            test_driver::ScreenPointOf(files->GetInnerListBox()->GetHandle(), {item.Left + 10, item.Top + 4}));
        ASSERT_FALSE(ShellCalls.empty());
        EXPECT_EQ(ShellCalls.back(), std::make_pair(AnsiString("open"), folder + "/Прайс.txt"_cp));
        // The double click also chooses the file, and the removal below acts on this choice.
        EXPECT_EQ(files->GetItemIndex(), price);
        Screenshot("card_my_data.png");
        // Removed after the question.
        QueueMessageBoxAnswer(mrYes);
        CardWindow()->Label4Click(nullptr);
        EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить файл Прайс.txt ?"_cp);
        EXPECT_FALSE(FileExists(folder + "/Прайс.txt"_cp));
        EXPECT_EQ(ListedFiles(), std::vector<AnsiString>{"_Note.rtf"});
        Close();
    }});
}

// The commands under the file list are links that take no focus: from the keyboard the list
// itself adds (Insert), opens (Enter) and removes (Delete, after the question) its files.
TEST_F(CardWindowTest, TheFileListAddsOpensAndRemovesFilesFromTheKeyboard)
{
    MakeFile("Прайс.txt"_cp);
    MakeFile("Схема.txt"_cp);
    const AnsiString folder = OrgFolderOf(card_region::kMarked);
    OpenCard(card_region::kMarked, {[&] {
        CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(2);
        auto* files = CardComponent<TcxListBox>("lbFiles");
        // The keys are handled by the list, so it must have the focus before the first Insert.
        files->SetFocus();
        // Each file added is the chosen one: Enter and Delete act on it without a pick.
        for (const AnsiString& name : {"Схема.txt"_cp, "Прайс.txt"_cp}) {
            SetNextDialogAnswer(AnswerFileDialog(Path(name)));
            test_driver::PressKey(VK_INSERT);
            // Must hold before the next check, which uses the index to read a name: -1 would be
            // outside the list.
            ASSERT_GE(files->GetItemIndex(), 0) << name;
            // The check goes by name and not by position, so it holds wherever the list puts a
            // newly added file.
            EXPECT_EQ(files->GetItems()->Strings(files->GetItemIndex()), name);
        }
        // Prays on the file added last, which is the chosen one after the loop.
        test_driver::PressKey(VK_RETURN);
        ASSERT_EQ(ShellCalls.size(), 1u);
        EXPECT_EQ(ShellCalls.back(), std::make_pair(AnsiString("open"), folder + "/Прайс.txt"_cp));
        QueueMessageBoxAnswer(mrYes);
        test_driver::PressKey(VK_DELETE);
        EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить файл Прайс.txt ?"_cp);
        EXPECT_FALSE(FileExists(folder + "/Прайс.txt"_cp));
        EXPECT_EQ(ListedFiles(), std::vector<AnsiString>{"Схема.txt"_cp});
        EXPECT_TRUE(CardWindow()->GetVisible()) << "Enter opened the file, not closed the card";
        Close();
    }});
}

// Entered by the keyboard, the list marks its first file with the focus but chooses none: Enter
// and Delete act on the file marked, not on nothing.
TEST_F(CardWindowTest, TheKeysOfTheFileListActOnTheFileItsFocusMarks)
{
    const AnsiString folder = OrgFolderOf(card_region::kMarked);
    ASSERT_TRUE(ForceDirectories(folder));
    // Written before the card opens, so the list is filled from the folder and no adding has
    // chosen the file.
    std::ofstream(Native(folder + "/Прайс.txt"_cp), std::ios::binary) << "цены";
    OpenCard(card_region::kMarked, {[&] {
        CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(2);
        auto* files = CardComponent<TcxListBox>("lbFiles");
        files->SetFocus();
        ASSERT_EQ(files->GetItemIndex(), -1) << "a card opens with no file chosen";
        test_driver::PressKey(VK_RETURN);
        ASSERT_EQ(ShellCalls.size(), 1u);
        EXPECT_EQ(ShellCalls.back(), std::make_pair(AnsiString("open"), folder + "/Прайс.txt"_cp));
        // Enter may have chosen the file, so the choice is taken back to give Delete the same
        // start with nothing chosen.
        files->SetItemIndex(-1);
        QueueMessageBoxAnswer(mrYes);
        test_driver::PressKey(VK_DELETE);
        EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить файл Прайс.txt ?"_cp);
        EXPECT_FALSE(FileExists(folder + "/Прайс.txt"_cp));
        Close();
    }});
}

TEST_F(CardWindowTest, FilesWhoseNamesAreNoTextOfTheCodePageAreListedOpenedAndRemoved)
{
    const AnsiString folder = OrgFolderOf(card_region::kMarked);
    ASSERT_TRUE(ForceDirectories(folder));
    // Bytes that are no UTF-8, and UTF-8 the code page lacks.
    const std::string broken = Native(folder) + "/\xff\xfe\xd0.txt";
    // Three bytes that form a single character outside code page 1251, so the list shows one
    // question mark: "?.txt".
    const std::string foreign = Native(folder) + "/\xe4\xb8\xad.txt";
    for (const std::string& path : {broken, foreign})
        std::ofstream(path, std::ios::binary) << "содержимое";
    OpenCard(card_region::kMarked, {[&] {
        CardComponent<TcxPageControl>("pcCard")->SetActivePageIndex(2);
        std::vector<AnsiString> listed = ListedFiles();
        // The order in which a folder gives its files is not fixed. After sorting, "?.txt" comes
        // first because a dot sorts before a question mark.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<AnsiString>{"?.txt", "???.txt"}));
        auto* files = CardComponent<TcxListBox>("lbFiles");
        for (const std::string& path : {broken, foreign}) {
            // SystemPath gives the name in the form the list shows it, with question marks, so it
            // can be looked up there.
            files->SetItemIndex(files->GetItems()->IndexOf(SystemPath(std::filesystem::path(path).filename().string())));
            ShellCalls.clear();
            CardWindow()->lbFilesDblClick(nullptr);
            ASSERT_EQ(ShellCalls.size(), 1u);
            std::error_code error;
            // The displayed name has lost the original bytes, so the check asks whether the opened
            // path leads to the very same file. With the error argument a missing file gives false
            // instead of an exception.
            EXPECT_TRUE(std::filesystem::equivalent(Native(ShellCalls[0].second), path, error)) << ShellCalls[0].second;
            QueueMessageBoxAnswer(mrYes);
            CardWindow()->Label4Click(nullptr);
            // Removal must also reach the real file behind the displayed name, not look for one
            // named with question marks.
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        EXPECT_TRUE(ListedFiles().empty());
        Close();
    }});
}

TEST_F(CardWindowTest, FailedCopiesAreReportedWithTheirReason)
{
    // A folder of the file's name in the organisation's folder: the copy cannot take its place.
    MakeFile("Прайс.txt"_cp);
    const AnsiString folder = OrgFolderOf(card_region::kMarked);
    ASSERT_TRUE(ForceDirectories(folder + "/Прайс.txt"_cp));
    OpenCard(card_region::kMarked, {[&] {
        SetNextDialogAnswer(AnswerFileDialog(Path("Прайс.txt"_cp)));
        QueueMessageBoxAnswer(mrOk);
        CardWindow()->Label2Click(nullptr);
        Close();
    }});
    // A single message box means that the failure alone was reported, without a question about
    // overwriting first.
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text.find("Не удалось скопировать файл \""_cp + Path("Прайс.txt"_cp)), 0u);
    EXPECT_TRUE(DirectoryExists(folder + "/Прайс.txt"_cp));
}

TEST_F(CardWindowTest, RemovingAnOrganisationInNoSectionOnlySaysSo)
{
    OpenCard(card_region::kPlain, {[&] {
        QueueMessageBoxAnswer(mrOk);
        CardWindow()->bbCardRemoveFromFavoritesClick(nullptr);
        Close();
    }});
    // The organisation is in no section, so there is nothing to choose from and the section dialog
    // must not be asked for.
    EXPECT_TRUE(FavouriteDialogs.empty());
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "Организация не была добавлена в избранное"_cp);
    EXPECT_EQ(ShownMessageBoxes()[0].Caption, "Удалить из избранного"_cp);
}

TEST_F(CardWindowTest, FavouritesAreAddedAndRemovedThroughTheSectionDialog)
{
    ASSERT_GT(OrgSelections()->GetCount(), 0);
    // The hook now hands back the first section both times, for the adding and for the removal.
    ChosenSection = 0;
    // Sections are searched by the organisation's index in the list and not by its code, so the
    // code is translated first.
    const Integer recordIndex = OrgList()->IndexOfCode(card_region::kPlain);
    OpenCard(card_region::kPlain, {[&] {
        CardWindow()->bbCardAddToFavoritesClick(nullptr);
        QueueMessageBoxAnswer(mrOk);
        CardWindow()->bbCardRemoveFromFavoritesClick(nullptr);
        Close();
    }});
    ASSERT_EQ(FavouriteDialogs.size(), 2u);
    EXPECT_TRUE(FavouriteDialogs[0].AddMode);
    EXPECT_FALSE(FavouriteDialogs[1].AddMode);
    // For a removal the dialog is given the sections that hold the organisation, here only section
    // 0, to which it was just added.
    EXPECT_EQ(FavouriteDialogs[1].Filter, TIndexArray{0});
    TIndexArray sections;
    EXPECT_FALSE(OrgSelections()->FindSectionsWithOrg(recordIndex, sections));
    EXPECT_EQ(ShownMessageBoxes().back().Text,
              "Выбранная организация удалена из раздела "_cp + OrgSelections()->Item(0).Text);
}

TEST_F(CardWindowTest, BrowserCommandStatesDriveTheNavigationActions)
{
    OpenCard(card_region::kInfoPage, {[&] {
        // The browser's event handlers are called directly, so the states of the commands are set
        // without any real navigation.
        CardWindow()->wbInfoPageCommandStateChange(nullptr, CSC_NAVIGATEBACK, true);
        CardWindow()->wbInfoPageCommandStateChange(nullptr, CSC_NAVIGATEFORWARD, true);
        EXPECT_TRUE(CardComponent<TAction>("actnGoBack")->GetEnabled());
        EXPECT_TRUE(CardComponent<TAction>("actnGoForward")->GetEnabled());
        CardWindow()->wbInfoPageCommandStateChange(nullptr, CSC_NAVIGATEBACK, false);
        EXPECT_FALSE(CardComponent<TAction>("actnGoBack")->GetEnabled());
        CardWindow()->wbInfoPageCommandStateChange(nullptr, CSC_UPDATECOMMANDS, false);
        EXPECT_FALSE(CardComponent<TAction>("actnStop")->GetEnabled());
        bool cancel = false;
        // Setting cancel to true refuses the new window, so a page cannot open one outside the
        // card.
        CardWindow()->wbInfoPageNewWindow2(nullptr, cancel);
        EXPECT_TRUE(cancel);
        // The handler passes the browser's status text on as the hint of the information page
        // browser.
        CardWindow()->wbInfoPageStatusTextChange(nullptr, "map://101/");
        EXPECT_EQ(CardComponent<TWebBrowser>("wbInfoPage")->GetHint(), "map://101/");
        Close();
    }});
}
