/*
 * Opens finished HTML pages in the browser control and checks their title, text and, for the card,
 * background colour and page height. Local pages are loaded by file address, while the card is
 * written into a blank document. The fixture adds imaging and a screenshot folder to the base
 * fixture's form and browser, so its base set-up has to run before a test touches Browser. Tests
 * that depend on the built sample set skip themselves when it is absent.
 */
#include "web_test_support.h"

#include "imaging/imaging_startup.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/program_paths.h"
#include "sample_card_page.h"
#include "tests/support/test_data.h"

#include <filesystem>

namespace {
// The real pages: the sample region's about and information pages, which the build writes
// beside the programs, and a generated card. Each is shown in the control and the screen is
// kept as a PNG in the build folder (web_screenshots/), for a person to look at.
class WebPagesTest : public WebBrowserTest
{
protected:
    void SetUp() override
    {
        WebBrowserTest::SetUp();
        InitializeImaging();
        std::filesystem::create_directories(NativePath(ShotFolder()));
    }
    void TearDown() override
    {
        FinalizeImaging();
        WebBrowserTest::TearDown();
    }

    static AnsiString AppFolder() { return ExpandFileName(ProgramFolder() + "/../app"); }
    static AnsiString ShotFolder() { return ProgramFolder() + "/web_screenshots"; }

    void Shoot(const std::string& name)
    {
        // Pending window messages are handled first so that the picture shows the finished page. A
        // failed capture is reported by name, but the test goes on to its next page.
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(test_driver::Screenshot(NativePath(ShotFolder() + "/" + name + ".png"))) << name;
    }
};
} // namespace

TEST_F(WebPagesTest, TheAboutPagesOfTheSampleSetRenderAndLinkToEachOther)
{
    const AnsiString about = AppFolder() + "/about/";
    if (!FileExists(about + "index.html"))
        GTEST_SKIP() << "the sample set is not built beside the tests";
    Browser->SetBounds(0, 0, 440, 320);
    Browser->Navigate("file:///" + about + "index.html");
    EXPECT_EQ(Browser->GetLocationName(), "О программе"_cp);
    EXPECT_NE(Browser->GetView().GetText().find("Справочник организаций региона."_cp), AnsiString::npos);
    Shoot("about_index");
    for (const char* page : {"advertisement", "version"}) {
        Browser->Navigate("file:///" + about + page + ".html");
        EXPECT_FALSE(Browser->GetView().GetText().empty()) << page;
        Shoot(std::string("about_") + page);
    }
}

TEST_F(WebPagesTest, AnInformationPageOfTheSampleRegionRenders)
{
    const std::filesystem::path html(NativePath(AppFolder() + "/base/78/html"));
    if (!std::filesystem::exists(html))
        GTEST_SKIP() << "the sample set is not built beside the tests";
    // Directory order is unspecified, so this may be the page of whichever organisation is listed
    // first. The checks below must therefore hold for each of them.
    const std::filesystem::path page = std::filesystem::directory_iterator(html)->path() / "default.html";
    Browser->SetBounds(0, 0, 440, 320);
    Browser->Navigate("file:///" + SystemPath(page.string()));
    EXPECT_EQ(Browser->GetLocationName(), "Об организации"_cp);
    EXPECT_NE(Browser->GetView().GetText().find("часы работы"_cp), AnsiString::npos);
    Shoot("information_page");
}

TEST_F(WebPagesTest, AGeneratedCardWithALogoRendersOnItsBackgroundAndItsLinksReport)
{
    // copy_file throws if the target exists, so this relies on the scratch folder not yet holding
    // a logo.gif.
    std::filesystem::copy_file(TestDataPath("gifsuite/static_transparent.gif"), NativePath(Path("logo.gif")));
    // The program writes into about:blank; the logo is named by its full address.
    Browser->SetBounds(0, 0, 345, 330);
    WriteDocument(SampleCardPage(AddressOfLocalPath(Path("logo.gif"))));
    const AnsiString text = Browser->GetView().GetText();
    // The page text and the expected strings are both in code page 1251, so find compares them
    // directly; the conversion to UTF-8 serves just the failure message.
    for (const AnsiString& expected :
         {"Аптека «Здоровье»"_cp, "Невский проспект, 28"_cp, "(812) 312-45-67"_cp,
          "Круглосуточно, без выходных"_cp, "Медицинская техника"_cp})
        EXPECT_NE(text.find(expected), AnsiString::npos) << Cp1251ToUtf8(expected);
    // The point two pixels in from the top left corner is meant to lie clear of the content, so it
    // shows the card's own background.
    EXPECT_EQ(test_driver::ReadWindowPixel(Browser->GetHandle(), TPoint{2, 2}), RGB(0xFF, 0xFF, 0x9B));
    EXPECT_GT(Browser->GetView().GetPageHeight(), 150) << "the logo and both rubric tables take room";
    Shoot("card_page");
}

TEST_F(WebPagesTest, TheOutsidePagePlaceholderRenders)
{
    Browser->SetBounds(0, 0, 440, 320);
    // The space and the Cyrillic letters are passed unescaped. The control is expected to end on
    // its own "unavailable" page, which the title check recognises.
    Browser->Navigate("http://maps.example.ru/showmap.php?address=Невский проспект, 28"_cp);
    EXPECT_EQ(Browser->GetLocationName(), "Страница недоступна"_cp);
    Shoot("outside_page");
}
