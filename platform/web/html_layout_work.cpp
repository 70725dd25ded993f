#include "platform/web/html_layout_work.h"

#include "platform/web/html_table_grid.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <vector>

namespace {
// The passes a table gives the content of its cells.
constexpr std::uint64_t kPassesPerTable = 3;
// Setting a word or blank on a line takes some twenty times the work of placing an empty box or
// visiting one cell of a table's grid, which count one (measured on pages of each).
constexpr std::uint64_t kTextWeight = 20;
// Looking back over one row while a grid is built is a small fraction of that (measured on tall
// tables).
constexpr std::uint64_t kRowsScannedPerUnit = 32;

bool IsTable(const litehtml::element& element)
{
    const litehtml::style_display display = element.get_display();
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

// Counts the page's cost element by element and answers whether a limit has been passed.
class CostCount
{
public:
    explicit CostCount(const HtmlLimits& limits) : FLimits(limits) {}

    // One element, laid out passes times.
    bool Exceeds(const litehtml::element& element, std::uint64_t passes)
    {
        if (IsTable(element))
            return TableExceeds(element, passes);
        return AddWork(passes, element.get_display() == litehtml::display_inline_text ? kTextWeight : 1);
    }

private:
    bool TableExceeds(const litehtml::element& table, std::uint64_t passes)
    {
        const TableGridShape grid = MeasureTableGrid(table, FLimits.MaxTableCells - FCells);
        FCells += grid.Cells();
        if (FCells > FLimits.MaxTableCells)
            return true;
        return AddWork(1, grid.RowsScanned / kRowsScannedPerUnit) ||
               AddWork(passes, std::max<std::uint64_t>(1, grid.Cells()));
    }

    // Weights and passes are kept no larger than the limit + 1, enough to answer without overflow.
    bool AddWork(std::uint64_t passes, std::uint64_t weight)
    {
        FWork += passes * std::min(weight, FLimits.MaxLayoutWork + 1);
        return FWork > FLimits.MaxLayoutWork;
    }

    const HtmlLimits& FLimits;
    std::uint64_t FCells = 0;
    std::uint64_t FWork = 0;
};
} // namespace

bool LayoutCostExceeds(const litehtml::element& root, const HtmlLimits& limits)
{
    const std::uint64_t passCap = limits.MaxLayoutWork + 1;
    CostCount count(limits);
    // Walked with a stack of its own: the engine adds wrapping boxes to the checked depth.
    std::vector<std::pair<const litehtml::element*, std::uint64_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [element, passes] = pending.back();
        pending.pop_back();
        if (count.Exceeds(*element, passes))
            return true;
        const std::uint64_t inner = IsTable(*element) ? std::min(passes * kPassesPerTable, passCap) : passes;
        for (std::size_t i = 0; i < element->get_children_count(); ++i)
            pending.emplace_back(element->get_child(int(i)).get(), inner);
    }
    return false;
}
