#pragma once

#include "controls/pagecontrol/pc_types.h"

#include <string>
#include <vector>

// Balances the rows of a multi-line tab strip: moves tabs between neighbouring rows while the
// total deviation D falls. A row of length len in a strip of W deviates by 2^(W - len) (in
// doubles; +infinity from W - len = 1024 on), so D is smallest for evenly filled rows.
class TabRowBalancer
{
public:
    // extents by visible index; w the row length, g the gap between tabs.
    TabRowBalancer(std::vector<int> extents, int w, int g) : FExtents(std::move(extents)), FW(w), FG(g) {}

    int Length(const LineSpan& span) const;
    double Deviation(const LineSpan& span) const;
    double Total(const std::vector<LineSpan>& spans) const;
    // Takes a tab from the neighbouring row into row r (direction -1: the last tab of row r-1,
    // +1: the first of row r+1) when that lowers row r's deviation and row r still fits; a move
    // that would empty the other row is impossible.
    bool Move(std::vector<LineSpan>& spans, int r, int direction) const;
    // Pass A walks back from the last row, pulling tabs down; pass B tries one move per row.
    bool PassA(std::vector<LineSpan>& spans) const;
    bool PassB(std::vector<LineSpan>& spans, int direction) const;
    // Repeats A, else B +1, else B -1 until none succeeds. The trace, when asked for, gets one
    // entry per pass tried: "A", "B+1" or "B-1", followed by "+" (success) or "-".
    void Balance(std::vector<LineSpan>& spans, std::vector<std::string>* trace = nullptr) const;

private:
    std::vector<int> FExtents;
    int FW;
    int FG;
};
