#include "platform/web/html_layout_work.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// The passes a table gives the content of its cells.
constexpr std::uint64_t kPassesPerTable = 3;
// Setting a word or blank on a line takes some twenty times the work of placing an empty box or
// visiting one cell of a table's grid, which count one (measured on pages of each).
constexpr std::uint64_t kTextWeight = 20;

bool IsTable(const litehtml::element& element)
{
    const litehtml::style_display display = element.get_display();
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

bool IsRowGroup(litehtml::style_display display)
{
    return display == litehtml::display_table_row_group || display == litehtml::display_table_header_group ||
           display == litehtml::display_table_footer_group;
}

// Columns one row spans: its cells' spans added up.
std::uint64_t RowWidth(const litehtml::element& row)
{
    std::uint64_t columns = 0;
    for (std::size_t i = 0; i < row.get_children_count(); ++i) {
        const litehtml::element::ptr cell = row.get_child(int(i));
        if (cell->get_display() == litehtml::display_table_cell)
            columns += std::uint64_t(std::max(1L, std::atol(cell->get_attr("colspan", "1"))));
    }
    return columns;
}

// Rows by columns of a table's grid, at least one.
std::uint64_t GridCells(const litehtml::element& table)
{
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
    const auto addRow = [&](const litehtml::element& row) {
        ++rows;
        columns = std::max(columns, RowWidth(row));
    };
    for (std::size_t i = 0; i < table.get_children_count(); ++i) {
        const litehtml::element::ptr child = table.get_child(int(i));
        const litehtml::style_display display = child->get_display();
        if (display == litehtml::display_table_row)
            addRow(*child);
        else if (IsRowGroup(display))
            for (std::size_t j = 0; j < child->get_children_count(); ++j)
                if (const litehtml::element::ptr row = child->get_child(int(j));
                    row->get_display() == litehtml::display_table_row)
                    addRow(*row);
    }
    return std::max<std::uint64_t>(1, rows * columns);
}

std::uint64_t Weight(const litehtml::element& element)
{
    if (IsTable(element))
        return GridCells(element);
    return element.get_display() == litehtml::display_inline_text ? kTextWeight : 1;
}
} // namespace

bool LayoutWorkExceeds(const litehtml::element& root, std::uint64_t limit)
{
    // Passes are kept no larger than limit + 1, which is enough to answer and cannot overflow.
    const std::uint64_t cap = limit + 1;
    std::uint64_t work = 0;
    // Walked with a stack of its own: the engine adds wrapping boxes to the checked depth.
    std::vector<std::pair<const litehtml::element*, std::uint64_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [element, passes] = pending.back();
        pending.pop_back();
        const bool table = IsTable(*element);
        work += passes * std::min(Weight(*element), cap);
        if (work > limit)
            return true;
        const std::uint64_t inner = table ? std::min(passes * kPassesPerTable, cap) : passes;
        for (std::size_t i = 0; i < element->get_children_count(); ++i)
            pending.emplace_back(element->get_child(int(i)).get(), inner);
    }
    return false;
}
