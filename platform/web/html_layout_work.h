#pragma once

#include <cstdint>

namespace litehtml {
class element;
}

// How much work laying out a styled page will take, counted before layout starts.
//
// The layout engine lays out a table's cells several times (for their narrowest width, their
// widest, then at the width chosen), and each of those passes lays out again every table inside
// them: the work under a table grows about three times with every table around it, so a few
// dozen nested tables would take longer than anyone waits. A table's own passes walk its grid of
// rows by columns, which column spans widen. The estimate counts every element once per pass it
// will get, and a table its grid cells on each of its passes; tables made by a style sheet count
// as those made by tags.
//
// Answers whether the estimate goes above limit; the count stops there.
bool LayoutWorkExceeds(const litehtml::element& root, std::uint64_t limit);
