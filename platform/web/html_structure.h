#pragma once

#include "platform/web/html_limits.h"

#include <string>
#include <string_view>

// The most columns or rows one table cell may span, as browsers clamp "colspan": layout time
// grows with the spans of nested tables.
inline constexpr int kMaxTableSpan = 1000;

// Checks a page's size, element tree depth and node count against the limits, and raises
// EWebBrowserError naming the first limit it breaks. The tree is the one an HTML parser builds
// after its error recovery, which is the tree layout will recurse over. Answers the page as
// layout should get it: spans above kMaxTableSpan written as kMaxTableSpan, and no style
// attribute on the root element (the root must stay a block, tests/data/html/crashers).
std::string PrepareHtmlForLayout(std::string_view utf8Page, const HtmlLimits& limits);
