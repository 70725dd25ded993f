/*
 * Keeps one list of dock-control classes and tests a site against it, counting descendants of a
 * listed class as well.
 */
#include "controls/bars/bar_holding_sites.h"

#include "controls/bars/bar_dock_control.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<TClass>& HoldingSiteClasses()
{
    static std::vector<TClass> classes;
    return classes;
}
} // namespace

void RegisterBarHoldingSiteClass(TClass siteClass)
{
    std::vector<TClass>& classes = HoldingSiteClasses();
    // Listed once however often it is registered, so a single unregistering call takes the class
    // out for all its registrants.
    if (std::find(classes.begin(), classes.end(), siteClass) == classes.end())
        classes.push_back(siteClass);
}

void UnregisterBarHoldingSiteClass(TClass siteClass)
{
    std::erase(HoldingSiteClasses(), siteClass);
}

bool IsBarHoldingSite(const TdxDockControl* site)
{
    if (site == nullptr)
        return false;
    const std::vector<TClass>& classes = HoldingSiteClasses();
    return std::any_of(classes.begin(), classes.end(), [site](TClass cls) { return site->InheritsFrom(cls); });
}
