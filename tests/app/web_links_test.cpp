/*
 * Checks how the card's links are sorted, decoded, written and opened. ClassifyCardLink goes by
 * the scheme at the start of the address and returns a kind with a target. Rubric links make a
 * round trip: RubricLinkAddress escapes the name, the browser may add a slash, and
 * ClassifyCardLink gives the name back. The last test puts a recorder in the shell's place to see
 * what would be opened.
 */
#include "app/web_links.h"

#include "platform/rtl/shell.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(CardLinks, OnlyTheSchemeAtTheStartCounts)
{
    struct Case { const char* Url; CardLinkKind Kind; const char* Target; };
    // Web and mail targets are the address unchanged, even the upper case of "HTTPS", which still
    // counts as the scheme. Other means a scheme that is not the card's, Refused one of the card's
    // with a malformed address. Both have an empty target, so there is nothing to open by mistake.
    const Case cases[] = {
        {"http://www.zdorovie.example/", CardLinkKind::Web, "http://www.zdorovie.example/"},
        {"HTTPS://shop.example:8080/a/b?x=1&y=%20#top", CardLinkKind::Web,
         "HTTPS://shop.example:8080/a/b?x=1&y=%20#top"},
        {"mailto:info@zdorovie.example", CardLinkKind::Mail, "mailto:info@zdorovie.example"},
        {"mailto:first.last+tag@mail.example?subject=Hi", CardLinkKind::Mail,
         "mailto:first.last+tag@mail.example?subject=Hi"},
        {"map://101/", CardLinkKind::Map, ""},
        {"about:blank", CardLinkKind::Other, ""},
        {"file:///tmp/page.html", CardLinkKind::Other, ""},
        // A record text holding both schemes opens nothing twice: it is neither.
        {"x mailto:a@b.example http://evil.example/", CardLinkKind::Other, ""},
        {"http://evil.example/mailto:a@b.example", CardLinkKind::Web, "http://evil.example/mailto:a@b.example"},
        // Malformed addresses of the card's schemes are refused.
        {"http://", CardLinkKind::Refused, ""},
        {"http://host name/", CardLinkKind::Refused, ""},
        {"http://-rm -rf/", CardLinkKind::Refused, ""},
        {"http://a..b/", CardLinkKind::Refused, ""},
        {"http://ok.example/\"quoted\"", CardLinkKind::Refused, ""},
        {"http://ok.example:port/", CardLinkKind::Refused, ""},
        {"mailto:", CardLinkKind::Refused, ""},
        {"mailto:no-at-sign.example", CardLinkKind::Refused, ""},
        {"mailto:a@b@c.example", CardLinkKind::Refused, ""},
        {"mailto:a@b.example?subject=two words", CardLinkKind::Refused, ""},
        {"mailto:@b.example", CardLinkKind::Refused, ""},
    };
    for (const Case& c : cases) {
        const CardLink link = ClassifyCardLink(c.Url);
        // Compared as int so that a failure prints readable numbers.
        EXPECT_EQ(int(link.Kind), int(c.Kind)) << c.Url;
        EXPECT_EQ(link.Target, c.Target) << c.Url;
    }
}

TEST(CardLinks, RubricNamesArePercentDecodedInFull)
{
    struct Case { AnsiString Url; AnsiString Name; };
    // Only one slash at the end is cut, and an escaped one survives as part of the name. In "%2/"
    // the slash goes first, and the incomplete escape "%2" stays as it is.
    const Case cases[] = {
        // The browser's own form of a link written with blanks.
        {"rubric://Аптеки%20и%20оптика/"_cp, "Аптеки и оптика"_cp},
        // UTF-8 escapes, as the card writes them; the last slash is the browser's.
        {"rubric://%D0%90%D0%B1%20%2F%20%22%D0%B2%22%20%26%20100%25/", "Аб / \"в\" & 100%"_cp},
        // CP1251 escapes, which are not UTF-8.
        {"rubric://%C0%E1%E2/", "Абв"_cp},
        // No slash added: nothing is cut.
        {"rubric://Кафе"_cp, "Кафе"_cp},
        // A lone percent sign stays.
        {"rubric://100%/", "100%"},
        {"rubric://%2/", "%2"},
        {"rubric:///", ""},
    };
    for (const Case& c : cases) {
        const CardLink link = ClassifyCardLink(c.Url);
        EXPECT_EQ(int(link.Kind), int(CardLinkKind::Rubric)) << c.Url;
        EXPECT_EQ(link.Target, c.Name) << c.Url;
    }
}

TEST(CardLinks, RubricLinksEncodeEverythingButLettersAndDigits)
{
    // Each Cyrillic letter is two bytes in UTF-8 and so two escapes. The slash becomes %2F, which
    // keeps it apart from the slash the browser adds.
    EXPECT_EQ(RubricLinkAddress("Аб в/г"_cp), "rubric://%D0%90%D0%B1%20%D0%B2%2F%D0%B3");
    // The hyphen, underscore, full stop and tilde are kept as well: a URL may hold them unescaped.
    EXPECT_EQ(RubricLinkAddress("Cafe-1_a.b~"), "rubric://Cafe-1_a.b~");
}

TEST(CardLinks, TheWebMapAddressIsEncoded)
{
    // The ampersand must become %26, or it would end the address parameter and cut off the rest.
    EXPECT_EQ(WebMapAddress("http://maps.example", "191186, Невский пр., 1 & <двор>"_cp),
              "http://maps.example/showmap.php?address=191186%2C%20%D0%9D%D0%B5%D0%B2%D1%81%D0%BA%D0%B8%D0%B9%20"
              "%D0%BF%D1%80.%2C%201%20%26%20%3C%D0%B4%D0%B2%D0%BE%D1%80%3E");
    // A base address that already ends in a slash does not get a second one.
    EXPECT_EQ(WebMapAddress("http://maps.example/", "a b"), "http://maps.example/showmap.php?address=a%20b");
}

TEST(CardLinks, ThePublisherMailLinksCarryTheirSubjectsEncoded)
{
    // Blanks are written as %20 and not as plus signs, which mail programs may show literally in
    // the subject.
    EXPECT_EQ(NewOrganisationMailLink(),
              "mailto:info@kestor.ru?subject=Kestor%20-%20%D0%B2%D0%BD%D0%B5%D1%81%D0%B5%D0%BD%D0%B8%D0%B5%20"
              "%D0%B7%D0%B0%D0%BF%D0%B8%D1%81%D0%B8%20%D0%B2%20%D0%91%D0%94");
    EXPECT_EQ(FeedbackMailLink(), "mailto:info@kestor.ru?subject=Kestor%20-%20%D0%BE%D0%B1%D1%80%D0%B0%D1%82%D0%BD"
                                  "%D0%B0%D1%8F%20%D1%81%D0%B2%D1%8F%D0%B7%D1%8C");
    for (const AnsiString& link : {NewOrganisationMailLink(), FeedbackMailLink()}) {
        EXPECT_TRUE(IsWellFormedMailAddress(link)) << link;
        // What follows the first "=" is the subject. Its first nine characters are plain ASCII, so
        // the comparison does not depend on how the Cyrillic part is decoded.
        EXPECT_EQ(PercentDecode(link.substr(link.find('=') + 1)).substr(0, 9), "Kestor - ");
    }
}

TEST(CardLinks, OpeningGoesThroughTheShellsOpenVerbOnce)
{
    std::vector<std::pair<AnsiString, AnsiString>> calls;
    // The recorder holds a reference to calls, so it has to be removed before the test returns.
    SetShellExecuteRecorder([&](const AnsiString& verb, const AnsiString& target) { calls.emplace_back(verb, target); });
    EXPECT_TRUE(OpenWithShell("mailto:info@kestor.ru"));
    SetShellExecuteRecorder(nullptr);
    // Stops the test here if nothing was recorded, since the next line reads the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(AnsiString("open"), AnsiString("mailto:info@kestor.ru")));
}
