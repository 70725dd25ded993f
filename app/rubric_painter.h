#pragma once

#include "platform/forms/grids.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"

#include <span>
#include <vector>

class TCanvas;
class TCustomImageList;
class TDrawGrid;
class TImgCache;
class TRubricList;

// What the rubric grid draws from: the rubric list, the rubric pictures, the main window's image
// lists (the sort arrows, the small images with the tick boxes); any may be nullptr.
struct RubricGridSources
{
    TRubricList* Rubrics = nullptr;
    TImgCache* Pictures = nullptr;
    TCustomImageList* SortImages = nullptr;
    TCustomImageList* SmallImages = nullptr;
};

inline constexpr Integer kRubricTickedImage = 58;
inline constexpr Integer kRubricUntickedImage = 57;

// Draws the rubric grid's cells (column 0 the tick, column 1 the rubric) on a canvas that carries
// the grid's font and, for the state, the grid's colours; the grid's row r shows rubric row r - 1.
class RubricPainter
{
public:
    explicit RubricPainter(const RubricGridSources& sources) : FSources(sources) {}

    // Keyword rows are drawn in blue while the rubricator shows them.
    void SetShowKeywords(bool value) { FShowKeywords = value; }
    // Whether the grid holds the focus, for the colours of the selected row.
    void DrawCell(TCanvas* canvas, Integer col, Integer row, const TRect& rect, TGridDrawState state,
                  bool gridFocused);
    // The height row needs with the grid's column widths and default row height.
    Integer RowHeight(TCanvas* canvas, Integer row, std::span<const Integer> colWidths,
                      Integer defaultHeight);
    // Every rubric row's height; with none shown the first row takes the default height again.
    void UpdateRowHeights(TDrawGrid* grid);

private:
    RubricGridSources FSources;
    std::vector<Integer> FColWidths; // scratch of UpdateRowHeights
    bool FShowKeywords = true;
};
