/*
 * Makes a row of groups fit a width by trying stronger and stronger steps and measuring after each
 * one: full layout, smaller item levels, then collapsing. The outer function finishes the groups
 * on success, failure or exception.
 */
#include "controls/ribbon/ribbon_group_fitting.h"

namespace
{
bool FitGroups(const std::vector<IdxRibbonGroupFitTarget*>& groups, int width, int gap)
{
    for (IdxRibbonGroupFitTarget* group : groups)
        group->PrepareLayout();
    for (IdxRibbonGroupFitTarget* group : groups)
        group->CalculateLayout();
    if (RibbonGroupsFit(groups, width, gap))
        return true;
    for (IdxRibbonGroupFitTarget* group : groups)
        group->PrepareReducing();
    // The level is the outer loop, so every group is offered one level before the next level is
    // tried on any.
    for (TdxBarItemViewLevel level : {ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly})
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            while ((*it)->ReduceWidth(level))
                if (RibbonGroupsFit(groups, width, gap))
                    return true;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (!(*it)->CanCollapse())
            continue;
        (*it)->Collapse();
        if (RibbonGroupsFit(groups, width, gap))
            return true;
    }
    return false;
}
} // namespace

bool RibbonGroupsFit(const std::vector<IdxRibbonGroupFitTarget*>& groups, int width, int gap)
{
    int right = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        right += groups[i]->GetWidth();
        // Tested before the gap is added, so no gap counts after the last group: two groups of 100
        // with gap 2 fit 202, not 201.
        if (right > width)
            return false;
        right += gap;
    }
    return true;
}

bool FitRibbonGroups(const std::vector<IdxRibbonGroupFitTarget*>& groups, int width, int gap)
{
    bool fits = false;
    try {
        fits = FitGroups(groups, width, gap);
    } catch (...) {
        for (IdxRibbonGroupFitTarget* group : groups)
            group->FinishLayout();
        throw;
    }
    for (IdxRibbonGroupFitTarget* group : groups)
        group->FinishLayout();
    return fits;
}
