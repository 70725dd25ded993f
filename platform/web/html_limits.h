#pragma once

#include "platform/rtl/exceptions.h"

#include <cstddef>
#include <cstdint>

// A page or a picture the control refuses to show. The message says why, in Russian.
class EWebBrowserError : public Exception
{
public:
    using Exception::Exception;
};

// Bounds on what one page may cost. Pages come from files anyone can put in the region's folder,
// so every one of these is checked before the work it bounds is done.
struct HtmlLimits
{
    // Bytes of page text, after decoding to UTF-8. The largest information pages are a few
    // hundred kilobytes; this leaves room for a generous page and stops a runaway one.
    std::size_t MaxDocumentBytes = 8u << 20;
    // Depth of the element tree. Layout and drawing recurse once per level.
    int MaxNestingDepth = 128;
    // Elements the layout engine makes: the page's elements, and of its text every word, every
    // blank character and every ideograph. Styling time and memory grow with them, a kilobyte or
    // more each.
    std::size_t MaxNodes = 200'000;
    // Cells of all tables' grids together, rows by columns (spans widen a row). Layout keeps
    // every cell of a grid, empty or not, and builds them before the page can be costed; this
    // many take about a tenth of a second.
    std::uint64_t MaxTableCells = 100'000;
    // Layout work the styled page is estimated to take (html_layout_work.h): boxes, words and
    // table grid cells, each once per layout pass it gets. Nested tables multiply their content's
    // passes; a page at this bound lays out in about a second at most, one far past it could
    // take minutes.
    std::uint64_t MaxLayoutWork = 16'000'000;
    // A picture wider or taller than this, or with more pixels, is not drawn.
    int MaxImageSide = 8192;
    std::size_t MaxImagePixels = 16u << 20;
    // Bytes of one picture or style sheet file read from disk.
    std::size_t MaxResourceBytes = 16u << 20;
    // Style sheets one page may read, by links and imports together; more are left out.
    std::size_t MaxStyleSheets = 64;
    // Pictures one page may load; more are left out.
    std::size_t MaxImages = 512;
    // Width and height in pixels that a laid-out page may reach; layout beyond them is cut.
    int MaxLayoutExtent = 1 << 20;
};
