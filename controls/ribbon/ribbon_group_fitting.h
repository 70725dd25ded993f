#pragma once

#include "controls/bars/bar_item_link.h"

#include <vector>

class TControl;

// What fitting a tab's groups asks of one group: the groups dock control's view info answers for
// each group window it holds.
class IdxRibbonGroupFitTarget
{
public:
    virtual ~IdxRibbonGroupFitTarget() = default;
    // Starts a pass: items collected, a calculator made and initialised, the group expanded.
    virtual void PrepareLayout() = 0;
    // Lays the group out at its current levels (or at its collapsed size).
    virtual void CalculateLayout() = 0;
    // The group's whole size: content plus frame, or the collapsed size.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual void PrepareReducing() = 0;
    virtual bool ReduceWidth(TdxBarItemViewLevel upToViewLevel) = 0;
    // The tab group allows collapsing.
    virtual bool CanCollapse() = 0;
    // Collapses the group and recalculates it to the collapsed size.
    virtual void Collapse() = 0;
    // Ends the pass: the calculator goes and the item rectangles reach the links.
    virtual void FinishLayout() = 0;
    // The group's window, placed by the dock site; nullptr when it has none.
    virtual TControl* GetBarControl() = 0;
};

// Whether the groups, side by side with gap pixels between them, stay within width.
bool RibbonGroupsFit(const std::vector<IdxRibbonGroupFitTarget*>& groups, int width, int gap);

// Lays a tab's groups out and makes them fit width: large items turn small, then columns narrow
// level by level, the last group first; at last collapsible groups collapse from the last one.
// Every group finishes its pass, also when an exception passes. Returns whether the groups fit.
bool FitRibbonGroups(const std::vector<IdxRibbonGroupFitTarget*>& groups, int width, int gap);
