/*
 * Evens out the rows of a tab strip by moving one tab at a time between neighbouring rows. Balance
 * repeats the passes, and each pass tries Move on a copy of the spans. The caller's spans are
 * replaced only when the total deviation falls, so a failed pass leaves them untouched. Spans
 * include both ends and are taken to hold at least one tab.
 */
#include "controls/pagecontrol/row_balance.h"

#include <cmath>
#include <limits>

int TabRowBalancer::Length(const LineSpan& span) const
{
    int sum = 0;
    for (int i = span.First; i <= span.Last; ++i)
        sum += FExtents[i];
    // Gaps lie only between tabs: 30, 40 and 50 with a gap of 2 give 124.
    return sum + FG * (span.Last - span.First);
}

double TabRowBalancer::Deviation(const LineSpan& span) const
{
    const int shortfall = FW - Length(span);
    // 2^1024 is beyond a double. An overfull row gives a fraction instead: 3 too long is 0.125.
    if (shortfall >= 1024)
        return std::numeric_limits<double>::infinity();
    return std::ldexp(1.0, shortfall);
}

double TabRowBalancer::Total(const std::vector<LineSpan>& spans) const
{
    double sum = 0;
    for (const LineSpan& span : spans)
        sum += Deviation(span);
    return sum;
}

bool TabRowBalancer::Move(std::vector<LineSpan>& spans, int r, int direction) const
{
    const int other = r + direction;
    if (other < 0 || other >= int(spans.size()) || spans[other].First == spans[other].Last)
        return false;
    LineSpan row = spans[r];
    LineSpan neighbour = spans[other];
    if (direction < 0) {
        --row.First;
        --neighbour.Last;
    } else {
        ++row.Last;
        ++neighbour.First;
    }
    // Infinity is not less than infinity, so a row still 1024 or more short after the move is
    // refused.
    if (!(Deviation(row) < Deviation(spans[r])) || Length(row) > FW)
        return false;
    spans[r] = row;
    spans[other] = neighbour;
    return true;
}

bool TabRowBalancer::PassA(std::vector<LineSpan>& spans) const
{
    std::vector<LineSpan> copy = spans;
    const double d0 = Total(spans);
    int r = int(copy.size()) - 1;
    while (r >= 0) {
        const double d1 = Total(copy);
        // The same row goes on pulling while the total does not rise. A move that raises it stays
        // in the copy, which is still accepted if its total ends below d0.
        if (Move(copy, r, -1) && !(Total(copy) > d1))
            continue;
        if (Total(copy) < d0) {
            spans = std::move(copy);
            return true;
        }
        --r;
    }
    return false;
}

bool TabRowBalancer::PassB(std::vector<LineSpan>& spans, int direction) const
{
    for (int r = 0; r < int(spans.size()); ++r) {
        std::vector<LineSpan> copy = spans;
        Move(copy, r, direction);
        if (Total(copy) < Total(spans)) {
            spans = std::move(copy);
            return true;
        }
    }
    return false;
}

void TabRowBalancer::Balance(std::vector<LineSpan>& spans, std::vector<std::string>* trace) const
{
    const auto run = [&](const char* name, bool success) {
        if (trace != nullptr)
            trace->push_back(std::string(name) + (success ? "+" : "-"));
        return success;
    };
    // A success restarts at pass A. Each one strictly lowers the total, so the loop ends.
    while (run("A", PassA(spans)) || run("B+1", PassB(spans, +1)) || run("B-1", PassB(spans, -1))) {
    }
}
