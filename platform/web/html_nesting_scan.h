#pragma once

#include <string_view>

// A quick look at a page's tags, before the HTML parser runs, for how deep its elements would
// nest. The parser's tree building costs time with the depth of the open elements at each tag, so
// a page of thousands of unclosed elements would take seconds before the tree could be checked.
//
// The estimate leans low: an end tag closes everything down to the nearest open element of its
// name, and an element that may omit its end tag (a paragraph, a list item, a cell) closes the one
// of its name still open. Only void elements, text, comments and the content of raw-text elements
// are skipped. A page the estimate passes is still checked on the parsed tree.
//
// Answers whether the estimated depth goes above limit; the scan stops there.
bool NestingMayExceed(std::string_view page, int limit);
