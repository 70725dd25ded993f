/*
 * Checks NestingMayExceed, which judges from the text of a page whether its elements nest deeper
 * than a given limit. The first test runs a table of pages, most of them a fragment repeated 30
 * times against a limit of 20, so the answer turns on whether the fragments pile up or close one
 * another. The second test pins the boundary itself and pages that hold no finished tag.
 */
#include "platform/web/html_nesting_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Joins copies of the piece end to end; a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(HtmlNestingScan, CountsOnlyWhatStaysOpen)
{
    struct Case
    {
        const char* What;
        std::string Page;
        bool Exceeds;
    };
    // Three rounds of 15 opening and 15 closing tags peak at 15 open, but would reach 45 if the
    // capital end tags went unmatched. The 1000 stray end tags add nothing, which leaves only the
    // 10 blocks after them.
    const Case cases[] = {
        {"unclosed blocks", Repeat("<div>", 30), true},
        {"closed blocks", Repeat("<div>x</div>", 30), false},
        {"end tags in capitals", Repeat(Repeat("<div>", 15) + Repeat("</DIV>", 15), 3), false},
        {"an end tag closes what was opened inside", Repeat("<div><span><font>x</div>", 30), false},
        {"a self-closing flag does not close an element", Repeat("<div/>", 30), true},
        {"unclosed formatting", Repeat("<b>", 30), true},
        {"paragraphs and list items close their own kind", Repeat("<p><b>x<li>y", 30), false},
        {"cells close what was left open in them", "<table>" + Repeat("<tr><td><font>x<td><font>y", 30), false},
        {"void elements", Repeat("<br><img src=a><hr/><input>", 30), false},
        {"comments", "<!--" + Repeat("<div>", 30) + "-->", false},
        {"raw text", "<script>" + Repeat("<div>", 30) + "</SCRIPT ><p>", false},
        {"quoted attribute values", Repeat("<span title=\"><div>\" class='<div>'>x</span>", 30), false},
        {"a quote inside an unquoted value opens nothing", "<span title=x'y>" + Repeat("<div>", 30), true},
        {"stray end tags", Repeat("</div></b>", 1000) + Repeat("<div>", 10), false},
        {"text without tags", Repeat("a < b > c ", 100), false},
        {"nested definition lists", Repeat("<dl><dd>", 30), true},
        {"nested lists", Repeat("<ul><li>", 30), true},
        {"items of one list", "<ul>" + Repeat("<li><b>x", 30), false},
        {"terms and definitions of one list", "<dl>" + Repeat("<dt>x<dd><i>y", 30), false},
        {"markup inside noscript", "<noscript>" + Repeat("<div>", 30), true},
        {"a paragraph in a cell leaves the outer one open", Repeat("<p><table><tr><td>", 10), true},
        {"a row ends the cell before it", "<table>" + Repeat("<tr><td><b>x", 30), false},
        // A block closes the paragraph open before it, so the blocks nest and the paragraphs do not.
        {"blocks, each holding a paragraph", Repeat("<div><p>", 30), true},
        {"sections, each holding a paragraph", Repeat("<section><p>x", 30), true},
        {"quotes, each holding a paragraph", Repeat("<blockquote><p>", 30), true},
        {"paragraphs, each followed by a block", Repeat("<p><div>", 30), true},
        {"headings after paragraphs", Repeat("<p>x<h2>y</h2>", 30), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NestingMayExceed(c.Page, 20), c.Exceeds) << c.What;
}

TEST(HtmlNestingScan, StopsAtTheLimit)
{
    // The limit is inclusive: 20 open elements still fit a limit of 20, the 21st exceeds it.
    EXPECT_FALSE(NestingMayExceed(Repeat("<div>", 20), 20));
    EXPECT_TRUE(NestingMayExceed(Repeat("<div>", 21), 20));
    // With a limit of zero a single counted element would already give true, so these pages must
    // count none.
    EXPECT_FALSE(NestingMayExceed("", 0));
    EXPECT_FALSE(NestingMayExceed("<", 0));
    // The parser drops a tag the page ends in.
    EXPECT_FALSE(NestingMayExceed("<div", 0));
    // The quote is never closed, so the > belongs to the value and the tag stays unfinished.
    EXPECT_FALSE(NestingMayExceed("<div title='>", 0));
}
} // namespace
