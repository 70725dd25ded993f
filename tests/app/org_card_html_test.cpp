/*
 * Checks the page written for an organisation's card and its way into a browser. Build turns an
 * organisation's code into its row and has BuildOrgCardHtml fill the page, Rubrics and Info, which
 * the tests compare with golden files, plain texts and links read back. The last two tests hand
 * such a page to a TWebBrowser, once with a document to write into and once with navigation
 * refused.
 */
#include "app/org_card_html.h"

#include "tests/app/card_test_region.h"
#include "tests/support/test_data.h"

#include "app/web_links.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/string_list.h"
#include "platform/web/html_document.h"
#include "platform/web/web_browser.h"

#include <gtest/gtest.h>

namespace
{

class OrgCardHtmlTest : public CardRegionTest
{
protected:
    AnsiString Build(Integer code)
    {
        AnsiString html;
        // Only Info is cleared here. Rubrics goes in as the previous page left it, so an empty
        // list after a second Build shows that BuildOrgCardHtml empties it itself.
        Info = {};
        BuildOrgCardHtml(RowOfCode(code), html, Rubrics, Info);
        return html;
    }

    TStringList Rubrics;
    OrgCardInfo Info;
};

} // namespace

TEST(ColorToHtml, RoundsHalvesToEvenAndClamps)
{
    struct Case { TColor Color; float Factor; const char* Expected; };
    // The low byte of a TColor is red, so 0x0A0B0C has blue 0A and red 0C and is written the other
    // way round. For clNavy 153.6 rounds to 154, which is 9A.
    const Case cases[] = {
        {0x009BFFFF, 1.0f, "#FFFF9B"},
        {clNavy, 1.2f, "#00009A"},     // 128 * 1.2 = 153.6
        {clWhite, 1.2f, "#FFFFFF"},    // 306 is kept to 255
        {0x000000, 1.2f, "#000000"},
        {0x050301, 0.5f, "#000202"},   // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
        {0x0A0B0C, 1.0f, "#0C0B0A"},   // red first, two digits each
    };
    for (const Case& c : cases) {
        AnsiString text;
        ColorToHtml(c.Color, text, c.Factor);
        EXPECT_EQ(text, c.Expected) << std::hex << c.Color << " x " << c.Factor;
    }
}

// Each organisation of the card region against its page written out by hand.
TEST_F(OrgCardHtmlTest, PagesMatchTheirGoldenFilesByte_for_byte)
{
    struct Case { Integer Code; const char* Golden; };
    const Case cases[] = {
        {card_region::kPictured, "app/card/org101_pictured.html"},
        {card_region::kInfoPage, "app/card/org102_info_page.html"},
        {card_region::kMarked, "app/card/org103_marked.html"},
        {card_region::kPlain, "app/card/org104_plain.html"},
    };
    for (const Case& c : cases) {
        const std::string golden = FileBytes(OwnTestDataPath(c.Golden));
        // Stops on an empty golden file, which an empty page would otherwise match.
        ASSERT_FALSE(golden.empty()) << c.Golden;
        EXPECT_EQ(Cp1251ToUtf8(Build(c.Code)), golden) << c.Golden;
    }
}

TEST_F(OrgCardHtmlTest, TellsTheWindowTheRubricsAddressAndMapText)
{
    Build(card_region::kPictured);
    ASSERT_EQ(Rubrics.Count(), 2);
    EXPECT_EQ(Rubrics[0], "Аптеки и оптика"_cp);
    // These texts are plain, not HTML: the quotes and ampersand here and the angle brackets of the
    // address come unescaped.
    EXPECT_EQ(Rubrics[1], "Линзы/очки \"Взгляд\" & 100%"_cp);
    EXPECT_EQ(Info.AddressText, "191186, Санкт-Петербург, Невский пр., 1 <вход со двора>"_cp);
    EXPECT_EQ(Info.MapInfoText, "Нажмите на адрес организации для просмотра карты"_cp);
    Build(card_region::kPlain);
    EXPECT_EQ(Rubrics.Count(), 0);
    EXPECT_EQ(Info.MapInfoText, "нет данных о местоположении на карте"_cp);
}

TEST_F(OrgCardHtmlTest, EachHighlightTestAloneColoursThePage)
{
    const AnsiString highlighted = "background-color: #FFFF9B"_cp;
    // The information page alone: without it the plain background shows.
    EXPECT_NE(Build(card_region::kInfoPage).find(highlighted), AnsiString::npos);
    // The list is shared and consulted when a page is built, so clearing it turns the same
    // organisation's next page plain.
    InfoPageCodes()->Clear();
    EXPECT_EQ(Build(card_region::kInfoPage).find(highlighted), AnsiString::npos);
    // The coloured line alone, and the logo alone (the pictured one has coloured lines too, but
    // the picture index is asked first).
    EXPECT_NE(Build(card_region::kMarked).find(highlighted), AnsiString::npos);
    EXPECT_NE(Build(card_region::kPictured).find(highlighted), AnsiString::npos);
}

// One rubric of the pictured organisation holds a slash, quotes, an ampersand and a percent sign.
// The classifier has to give these back unchanged and drop just the one slash added at the end.
TEST_F(OrgCardHtmlTest, RubricLinksReadBackAsTheSameName)
{
    Build(card_region::kPictured);
    for (Integer i = 0; i < Rubrics.Count(); ++i) {
        // What the browser reports: the link as written plus the root slash.
        const CardLink link = ClassifyCardLink(RubricLinkAddress(Rubrics[i]) + "/");
        EXPECT_EQ(link.Kind, CardLinkKind::Rubric);
        EXPECT_EQ(link.Target, Rubrics[i]);
    }
}

TEST_F(OrgCardHtmlTest, ARowOutsideTheFoundSetRaisesAndWritesNoPage)
{
    AnsiString html;
    // Rows count from 0, so the organisation count is the first row past the end.
    EXPECT_THROW(BuildOrgCardHtml(OrgList()->GetOrgCount(), html, Rubrics, Info), Exception);
    EXPECT_TRUE(html.empty());
}

TEST_F(OrgCardHtmlTest, WritesThePageIntoTheBrowserDocument)
{
    TForm form(nullptr);
    // The form owns the browser and frees it at the end of the test.
    auto* browser = new TWebBrowser(&form);
    browser->SetParent(&form);
    std::vector<AnsiString> navigations;
    browser->OnBeforeNavigate2 = [&](TObject*, const AnsiString& url, bool&) { navigations.push_back(url); };
    const AnsiString page = Build(card_region::kPictured);
    ASSERT_TRUE(WriteHtmlToBrowser(page, browser));
    // The blank page gives the browser a document, and the card is then written into it without a
    // navigation of its own.
    EXPECT_EQ(navigations, std::vector<AnsiString>{"about:blank"});
    EXPECT_EQ(browser->GetLocationName(), "Карточка организации"_cp);
    EXPECT_FALSE(browser->GetBusy());
    // A second page goes into the same document without another navigation.
    ASSERT_TRUE(WriteHtmlToBrowser(Build(card_region::kPlain), browser));
    EXPECT_EQ(navigations.size(), 1u);
}

TEST_F(OrgCardHtmlTest, TheWaitForADocumentEndsAfterFiveSecondsOnTheClock)
{
    TForm form(nullptr);
    auto* browser = new TWebBrowser(&form);
    browser->SetParent(&form);
    // Refusing every navigation leaves the browser without a document for good.
    browser->OnBeforeNavigate2 = [](TObject*, const AnsiString&, bool& cancel) { cancel = true; };
    const DWORD start = GetTickCount(); // the headless display's virtual clock
    EXPECT_FALSE(WriteHtmlToBrowser(Build(card_region::kPlain), browser));
    // The lower bound shows that the whole wait was spent, the upper one that it ended less than
    // 100 ms later.
    EXPECT_GE(GetTickCount() - start, kDocumentWaitMs);
    EXPECT_LT(GetTickCount() - start, kDocumentWaitMs + 100);
    EXPECT_EQ(browser->GetDocument(), nullptr);
}
