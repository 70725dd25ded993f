#pragma once

#include <cstdint>

namespace litehtml {
class element;
}

// The grid the layout engine will build for a styled table, measured without building it.
//
// The engine keeps a cell for every row by every column, empty or not. A row is as wide as its
// cells' column spans added up, and wider where a cell of a row above spans down into it: the
// engine puts a stand-in cell there before each cell of the row. To place every cell and stand-in
// it looks back over all the rows above, so building a tall table grows with its rows squared.
struct TableGridShape
{
    std::uint64_t Rows = 0;
    std::uint64_t Columns = 0;
    // Rows looked back over while the cells were placed.
    std::uint64_t RowsScanned = 0;

    std::uint64_t Cells() const { return Rows * Columns; }
};

// Rows and cells are those the engine finds: rows directly in the table or in its row groups, by
// their computed display, and cells the same way in each row; spans are read from the attributes
// the engine reads. Measuring stops, the shape already larger, once the grid has more than
// cellLimit cells.
TableGridShape MeasureTableGrid(const litehtml::element& table, std::uint64_t cellLimit);
