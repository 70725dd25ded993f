#include "platform/web/html_table_element_private.h"

#include <litehtml/table.h>

HtmlTableElement::HtmlTableElement(const std::shared_ptr<litehtml::document>& document) : el_table(document) {}

int HtmlTableElement::render(int x, int y, int max_width, bool second_pass)
{
    PercentagesToPixels(max_width);
    const int width = el_table::render(x, y, max_width, second_pass);
    RestorePercentages();
    return width;
}

// The engine spreads a table of fixed width over its columns less the spacing between them; a
// table of automatic width has no width to take a share of before its columns are known.
void HtmlTableElement::PercentagesToPixels(int maxWidth)
{
    if (!m_grid || m_css_width.is_predefined() || m_grid->cols_count() < 2)
        return;
    calc_outlines(maxWidth);
    const int columns = m_grid->cols_count();
    const int spacing = m_border_collapse == litehtml::border_collapse_separate ? m_border_spacing_x * (columns + 1) : 0;
    const int shared = calc_width(maxWidth) - m_padding.width() - m_borders.width() - spacing;
    if (shared <= 0)
        return;
    for (int col = 0; col < columns; ++col) {
        litehtml::css_length& width = m_grid->column(col).css_width;
        if (width.is_predefined() || width.units() != litehtml::css_units_percentage)
            continue;
        FPercentColumns.emplace_back(col, width);
        width.set_value(float(width.calc_percent(shared)), litehtml::css_units_px);
    }
}

void HtmlTableElement::RestorePercentages()
{
    for (const auto& [col, width] : FPercentColumns)
        m_grid->column(col).css_width = width;
    FPercentColumns.clear();
}
