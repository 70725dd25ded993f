#pragma once

#include <litehtml/litehtml.h>
#include <litehtml/el_table.h>

#include <vector>

// Every <table> of a page. The layout engine sizes a column whose cells ask for a percentage of
// the table from their own layout at a guessed width; beside a row whose cell spans the other
// columns, that column can then come out narrower than its text, even of negative width, and its
// neighbours' text is drawn over it. The table knows its own width when it is laid out: it turns
// each percentage into the pixels it comes to, which the engine keeps as the column's width and
// never shrinks, and gives the percentages back afterwards, so the next layout (another width)
// computes them afresh.
class HtmlTableElement final : public litehtml::el_table
{
public:
    explicit HtmlTableElement(const std::shared_ptr<litehtml::document>& document);

    int render(int x, int y, int max_width, bool second_pass = false) override;

private:
    // The columns whose widths were percentages, with those percentages, while they are pixels.
    std::vector<std::pair<int, litehtml::css_length>> FPercentColumns;
    void PercentagesToPixels(int maxWidth);
    void RestorePercentages();
};
