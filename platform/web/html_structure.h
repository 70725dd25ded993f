#pragma once

#include "platform/web/html_limits.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The most columns or rows one table cell may span, as browsers clamp "colspan": layout time
// grows with the spans of nested tables.
inline constexpr int kMaxTableSpan = 1000;

struct GumboInternalOutput;

// A page parsed once for layout. The tree is the one the HTML parser builds after its error
// recovery, which is the tree layout will recurse over; it is checked against the limits (size,
// element depth, the elements layout will make of it, table grid cells) and EWebBrowserError
// names the first limit broken. The tree is
// corrected as layout should get it: spans above kMaxTableSpan become kMaxTableSpan, and the root
// element loses its style attribute (the root must stay a block, tests/data/html/crashers).
class ParsedHtml
{
public:
    ParsedHtml(std::string_view utf8Page, const HtmlLimits& limits);
    ~ParsedHtml();
    ParsedHtml(const ParsedHtml&) = delete;
    ParsedHtml& operator=(const ParsedHtml&) = delete;

    // Calls build with the page text. The layout engine's parse of that text inside build gets
    // this tree instead of parsing the page again; the tree is then the engine's. True when it
    // was taken so.
    bool HandOver(const std::function<void(const char*)>& build);
    // Every value of the attributes so named, in document order.
    std::vector<std::string> AttributeValues(std::string_view name) const;

    // How many pages the parser has been started on in this thread: a page refused by the scan
    // before parsing leaves it as it was.
    static std::size_t ParserRuns();

private:
    std::string FText;
    GumboInternalOutput* FTree = nullptr;
};
