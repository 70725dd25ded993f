/*
 * Checks the helpers that turn links into full addresses, sort addresses into kinds, convert
 * between local paths and file addresses, and decode page bytes to UTF-8. The address tests
 * compare exact strings, so each slash and escape counts. Cyrillic literals marked _cp hold
 * Windows-1251 bytes, and Cp1251ToUtf8 gives the text that decoding is expected to produce.
 */
#include "platform/rtl/cp1251.h"
#include "platform/web/html_text.h"

#include <gtest/gtest.h>

TEST(LinkAddress, BlanksAreEscapedAndABareHostGetsItsRootSlash)
{
    struct Case
    {
        AnsiString Href;
        AnsiString Expected;
    };
    // Only blanks are escaped here; Cyrillic letters stay as they are. The root slash is added
    // when nothing follows the host, so a path or "/?q=1" is left alone, as is mailto, which has
    // no host part.
    const Case cases[] = {
        {"rubric://Аптеки и оптика"_cp, "rubric://Аптеки%20и%20оптика/"_cp},
        {"map://1234", "map://1234/"},
        {"mailto:office@example.ru", "mailto:office@example.ru"},
        {"http://www.example.ru", "http://www.example.ru/"},
        {"http://www.example.ru/a b.html", "http://www.example.ru/a%20b.html"},
        {"http://host/?q=1", "http://host/?q=1"},
        {"file:///work/about/version.html", "file:///work/about/version.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkAddress(c.Href), c.Expected) << Cp1251ToUtf8(c.Href);
}

TEST(ResolveAddress, RelativeLinksResolveAgainstAPageFileOnly)
{
    struct Case
    {
        AnsiString Base;
        AnsiString Href;
        AnsiString Expected;
    };
    // The page's file name is dropped before joining: from /app/about/index.html,
    // "../base/78/logo.gif" also climbs out of about and gives /app/base/78/logo.gif. A link with
    // its own scheme passes through unchanged, and so does every link when the base is
    // about:blank.
    const Case cases[] = {
        {"file:///app/about/index.html", "version.html", "file:///app/about/version.html"},
        {"file:///app/about/index.html", "../base/78/logo.gif", "file:///app/base/78/logo.gif"},
        {"file:///app/about/index.html", "/etc/page.html", "file:///etc/page.html"},
        {"file:///app/about/index.html", "pics\\a b.png", "file:///app/about/pics/a%20b.png"},
        {"file:///app/about/index.html", "map://7", "map://7"},
        {"about:blank", "version.html", "version.html"},
        {"about:blank", "rubric://Кафе"_cp, "rubric://Кафе"_cp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveAddress(c.Base, c.Href), c.Expected) << c.Base << " + " << c.Href;
}

TEST(KindOfAddress, OnlyLocalFilesAndBlankStayOnThisMachine)
{
    EXPECT_EQ(KindOfAddress("about:blank"), AddressKind::Blank);
    EXPECT_EQ(KindOfAddress("ABOUT:BLANK"), AddressKind::Blank);
    EXPECT_EQ(KindOfAddress("file:///app/a.html"), AddressKind::LocalFile);
    EXPECT_EQ(KindOfAddress("/app/a.html"), AddressKind::LocalFile);
    // The scheme alone does not make a page blank: about:search is outside. A host name without a
    // scheme is outside too, while a path starting with a slash counts as local.
    for (const char* outside : {"http://maps.example/showmap.php?address=x", "https://a", "ftp://b",
                                "about:search", "www.example.ru", "javascript:alert(1)"})
        EXPECT_EQ(KindOfAddress(outside), AddressKind::Outside) << outside;
}

TEST(LocalPathOfAddress, SchemeAndExtraSlashesGoAndEscapesAreDecoded)
{
    EXPECT_EQ(LocalPathOfAddress("file:///app/a%20b/c.html"), "/app/a b/c.html");
    // The program writes "file:///" and a full path, which starts with a slash of its own.
    EXPECT_EQ(LocalPathOfAddress("file:////app/about/index.html"), "/app/about/index.html");
    EXPECT_EQ(LocalPathOfAddress("file:///app\\html\\7\\default.html"), "/app/html/7/default.html");
    // The fragment names a place within the page, not part of the file name, so it is cut off.
    EXPECT_EQ(LocalPathOfAddress("file:///app/a.html#part"), "/app/a.html");
    // The way back escapes the blank again and yields three slashes, the third being the path's
    // own.
    EXPECT_EQ(AddressOfLocalPath("/app/a b.html"), "file:///app/a%20b.html");
}

TEST(DecodePageBytes, TheMetaCharsetChoosesWindows1251ElseUtf8)
{
    const AnsiString cyrillic = "Карточка"_cp;
    const std::string utf8 = Cp1251ToUtf8(cyrillic);
    const std::string declared1251 =
        "<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1251\"></head>";
    // The tag is plain ASCII, the same bytes in both encodings, so only the text after it changes.
    // The declaration itself is kept and still names Windows-1251.
    EXPECT_EQ(DecodePageBytes(declared1251 + cyrillic), declared1251 + utf8);
    EXPECT_EQ(DecodePageBytes("<meta charset='cp1251'>" + cyrillic), "<meta charset='cp1251'>" + utf8);
    const std::string declaredUtf8 = "<meta charset=\"utf-8\">";
    EXPECT_EQ(DecodePageBytes(declaredUtf8 + utf8), declaredUtf8 + utf8);
    EXPECT_EQ(DecodePageBytes(utf8), utf8) << "no meta tag: UTF-8";
    EXPECT_FALSE(DeclaresWindows1251("<p>charset=windows-1251</p>")) << "only a meta tag declares";
}
