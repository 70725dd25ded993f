#pragma once

#include "platform/web/html_limits.h"

#include <string_view>

// Checks a page's size, element tree depth and node count against the limits before it is laid
// out, and raises EWebBrowserError naming the first limit it breaks. The tree is the one an HTML
// parser builds after its error recovery, which is the tree layout will recurse over.
void CheckHtmlStructure(std::string_view utf8Page, const HtmlLimits& limits);
