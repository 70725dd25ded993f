#pragma once

#include "platform/web/html_limits.h"

namespace litehtml {
class element;
}

// What laying out a styled page will cost, counted before the layout engine builds its table
// grids, while nothing yet has grown with them.
//
// Memory: the grids of all tables together, rows by columns (html_table_grid.h), against
// MaxTableCells. Tables count by their computed display, so a grid a style sheet makes out of
// ordinary elements counts as one made by tags.
//
// Time, against MaxLayoutWork: the engine lays out a table's cells several times (for their
// narrowest width, their widest, then at the width chosen), and each of those passes lays out
// again every table inside them: the work under a table grows about three times with every table
// around it. The estimate counts every element once per pass it will get, a table its grid cells
// on each of its passes, and the building of each grid once.
//
// Answers whether either goes above its limit; the count stops there.
bool LayoutCostExceeds(const litehtml::element& root, const HtmlLimits& limits);
