#include "platform/web/html_table_grid.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
bool IsRowGroup(litehtml::style_display display)
{
    return display == litehtml::display_table_row_group || display == litehtml::display_table_header_group ||
           display == litehtml::display_table_footer_group;
}

// Calls visit for each element under parent whose display is wanted, looking inside row groups
// as the engine does. A row group found inside a row is visited as a cell too: the engine may
// take the first one it enters for a cell.
template <class Visit>
void ForEachInTable(const litehtml::element& parent, litehtml::style_display wanted, const Visit& visit)
{
    for (std::size_t i = 0; i < parent.get_children_count(); ++i) {
        const litehtml::element::ptr child = parent.get_child(int(i));
        const litehtml::style_display display = child->get_display();
        if (IsRowGroup(display) && child->get_children_count() > 0) {
            if (wanted == litehtml::display_table_cell)
                visit(*child);
            ForEachInTable(*child, wanted, visit);
        } else if (display == wanted) {
            visit(*child);
        }
    }
}

// A cell's span as the engine reads it: the attribute's leading number, at least one.
std::uint64_t Span(const litehtml::element& cell, const char* name)
{
    return std::uint64_t(std::max(1L, std::atol(cell.get_attr(name, "1"))));
}

// Places one row's cells as the engine does and widens the shape by it. coveredUntil holds, by
// column, the first row no span from above reaches. False once the grid is over cellLimit.
bool PlaceRow(const litehtml::element& row, std::uint64_t rowIndex, std::vector<std::uint64_t>& coveredUntil,
              TableGridShape& shape, std::uint64_t cellLimit)
{
    std::uint64_t column = 0;
    bool within = true;
    ForEachInTable(row, litehtml::display_table_cell, [&](const litehtml::element& cell) {
        if (!within)
            return;
        // Each stand-in cell and the cell itself cost a look back over every row above.
        for (; column < coveredUntil.size() && coveredUntil[column] > rowIndex; ++column)
            shape.RowsScanned += rowIndex;
        shape.RowsScanned += rowIndex;
        if (const std::uint64_t rows = Span(cell, "rowspan"); rows > 1) {
            if (coveredUntil.size() <= column)
                coveredUntil.resize(column + 1);
            coveredUntil[column] = std::max(coveredUntil[column], rowIndex + rows);
        }
        column += Span(cell, "colspan");
        shape.Columns = std::max(shape.Columns, column);
        within = shape.Cells() <= cellLimit;
    });
    return within;
}
} // namespace

TableGridShape MeasureTableGrid(const litehtml::element& table, std::uint64_t cellLimit)
{
    std::vector<const litehtml::element*> rows;
    ForEachInTable(table, litehtml::display_table_row,
                   [&](const litehtml::element& row) { rows.push_back(&row); });
    TableGridShape shape;
    shape.Rows = rows.size();
    std::vector<std::uint64_t> coveredUntil;
    for (std::uint64_t r = 0; r < rows.size(); ++r)
        if (!PlaceRow(*rows[r], r, coveredUntil, shape, cellLimit))
            break;
    return shape;
}
