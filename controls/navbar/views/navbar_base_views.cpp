/*
 * Lays out a side bar in which one group is open and fills the height the captions leave. The base
 * class places the groups first; FitActiveGroup then grows or shrinks the active one and shifts
 * the groups after it. Expanding or showing a group only changes the bar's active group, while
 * showing a link also scrolls its group to that link.
 */
#include "controls/navbar/views/navbar_base_views.h"

#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_items.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxNavBarBasePainter)
IMPLEMENT_CLASS(TdxNavBarFlatPainter)

bool TdxNavBarBaseViewInfo::IsGroupActive(TdxNavBarGroup* group) const
{
    return group == Bar()->ActiveGroup();
}

void TdxNavBarBaseViewInfo::ExpandGroup(TdxNavBarGroup* group)
{
    if (Bar()->GetActiveGroupIndex() != group->GetIndex())
        Bar()->SetActiveGroup(group);
}

void TdxNavBarBaseViewInfo::MakeLinkVisible(TdxNavBarItemLink* link)
{
    TdxNavBarGroup* group = link->GetGroup();
    // The link is looked up among the layouts below, so they are rebuilt and measured for the new
    // active group first.
    if (group != nullptr && group != Bar()->ActiveGroup()) {
        Bar()->SetActiveGroup(group);
        CreateInfo();
        CalculateBounds();
    }
    TdxNavBarLinkViewInfo* info = LinkViewInfoOf(link);
    if (info == nullptr)
        return;
    // The layouts scroll by the links' own indexes (the links of hidden items have no layout), so
    // the link's index, not its place among the layouts, brings it to the top.
    info->GroupViewInfo()->Group()->SetTopVisibleLinkIndex(link->Index());
    Bar()->InvalidateAll(doRecreate);
}

void TdxNavBarBaseViewInfo::MakeGroupVisible(TdxNavBarGroup* group)
{
    Bar()->SetActiveGroup(group);
}

void TdxNavBarBaseViewInfo::CalculateBounds()
{
    // The fit works on the rectangles the base has just set, and the hosted controls are placed
    // last, on the final ones.
    TdxNavBarViewInfo::CalculateBounds();
    FitActiveGroup();
    PlaceGroupControls();
}

Integer TdxNavBarBaseViewInfo::MinActiveGroupHeight()
{
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    if (active == nullptr)
        return 0;
    Integer height = 2 * ScrollButtonHeight() + 3 * ScrollButtonVerticalMargin();
    TdxNavBarGroup* group = active->Group();
    const Integer top = group->GetTopVisibleLinkIndex();
    TdxNavBarLinkViewInfo* first = top >= 0 && top < group->LinkCount() ? active->LinkViewInfoOf(group->Links(top))
                                                                        : nullptr;
    if (first != nullptr) {
        const TRect& r = first->Rect();
        height = std::max<Integer>(height, (r.Bottom - r.Top) + LinksSpacing());
    }
    return height;
}

void TdxNavBarBaseViewInfo::FitActiveGroup()
{
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    if (GroupCount() == 0 || active == nullptr)
        return;
    Integer free = ClientHeight() - Groups(GroupCount() - 1)->Rect().Bottom;
    const Integer itemsHeight = active->ItemsRect().Bottom - active->ItemsRect().Top;
    const Integer minimum = MinActiveGroupHeight();
    // Example: client 400, last caption ending at 300 and items of 150 give free 100, so items of
    // 250. With client 200, free is -100; if the minimum is 80 it becomes -70, and the last
    // caption ends at 230, below the edge.
    if (itemsHeight + free < minimum)
        free = minimum - itemsHeight;
    active->Grow(0, free);
    bool after = false;
    for (Integer i = 0; i < GroupCount(); ++i) {
        if (after)
            Groups(i)->Offset(0, free);
        if (Groups(i) == active)
            after = true;
    }
    CalcScrollButtonRects();
}
