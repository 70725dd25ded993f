/*
 * Carries out drags of groups, links and items within a bar and between bars of the process. One
 * global drag object holds what is dragged and where it would land; the bars answer their drag
 * queries from it. On each move DragOver refreshes the target and then asks the operation for the
 * dragged kind whether a drop is welcome; DragDrop refreshes it once more and changes the model.
 * The object holds plain pointers, so free notifications and the Forget calls must clear them when
 * something dies in mid-drag.
 */
#include "controls/navbar/navbar_drag_drop.h"

#include "controls/foundation/cx_timer.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_view_info.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <memory>

IMPLEMENT_CLASS(TdxNavBarDragObject)
IMPLEMENT_CLASS(TdxDragObject)

namespace
{

// Null means that no bar drag is under way. There is one for the whole process, so two bar drags
// cannot overlap.
std::unique_ptr<TdxNavBarDragObject> gDragObject;

bool CtrlHeld()
{
    // GetKeyState sets the high bit while the key is down, which makes the returned SHORT
    // negative.
    return GetKeyState(VK_CONTROL) < 0;
}

}  // namespace

// --- The drag object ---------------------------------------------------------------------------

TdxNavBarDragObject::TdxNavBarDragObject(TdxCustomNavBar* sourceBar, TdxNavBarItem* item, TdxNavBarItemLink* link,
                                         TdxNavBarGroup* group)
    : TComponent(nullptr), FSourceBar(sourceBar), FDraggedGroup(group), FDraggedLink(link), FItem(item)
{
    // The item and the group announce their end through free notifications. The link is not
    // registered, so it has to be cleared by ForgetLink or together with its group.
    if (FItem != nullptr)
        FItem->FreeNotification(this);
    if (FDraggedGroup != nullptr)
        FDraggedGroup->FreeNotification(this);
}

TdxNavBarDragObject::~TdxNavBarDragObject()
{
    if (FItem != nullptr)
        FItem->RemoveFreeNotification(this);
    if (FDraggedGroup != nullptr)
        FDraggedGroup->RemoveFreeNotification(this);
    // Comes last because SetTargetGroup leaves the registration alone when the target is the
    // dragged group; the lines above have already removed it.
    SetTargetGroup(nullptr);
}

TdxNavBarItem* TdxNavBarDragObject::DraggedItem() const
{
    if (FItem != nullptr)
        return FItem;
    // Ctrl is read at each call, so pressing or releasing it in mid-drag switches the same link
    // between a copy and a move.
    if (FDraggedLink != nullptr && CtrlHeld())
        return FDraggedLink->GetItem();
    return nullptr;
}

void TdxNavBarDragObject::SetTargetGroup(TdxNavBarGroup* group)
{
    // Also keeps a pointer that rests on one group from registering again at each move.
    if (group == FTargetGroup)
        return;
    // The dragged group keeps its own notification: never remove it through the target.
    if (FTargetGroup != nullptr && FTargetGroup != FDraggedGroup)
        FTargetGroup->RemoveFreeNotification(this);
    FTargetGroup = group;
    if (FTargetGroup != nullptr)
        FTargetGroup->FreeNotification(this);
}

void TdxNavBarDragObject::UpdateTarget(TdxCustomNavBar* bar, const TPoint& p)
{
    // Cleared first, so that the early returns below cannot leave link neighbours or an index from
    // an earlier position.
    FTargetLinkBefore = nullptr;
    FTargetLinkAfter = nullptr;
    FDropIndex = -1;
    TdxNavBarViewInfo* info = bar->ViewInfo();
    if (FDraggedGroup != nullptr) {
        // The whole group counts as a target: the caption is tried first, then its items area. The
        // drop index stays -1, as a group does not land between links.
        TdxNavBarGroupViewInfo* target = info->GetGroupViewInfoAtCaptionPos(p);
        if (target == nullptr)
            target = info->GetGroupViewInfoAtItemsPos(p);
        // A group that is already being destroyed is not taken, since the pointer to it would soon
        // be invalid.
        SetTargetGroup(target != nullptr && !target->Group()->ComponentState().Contains(csDestroying) ? target->Group()
                                                                                                     : nullptr);
        return;
    }
    if (FDraggedLink == nullptr && FItem == nullptr) {
        SetTargetGroup(nullptr);
        return;
    }
    TdxNavBarGroup* group = nullptr;
    // Fills in the group and the two neighbouring links and returns the index between them. The
    // group goes through a local so that SetTargetGroup can move the free notification along.
    FDropIndex = info->DropTargetAt(p, group, FTargetLinkAfter, FTargetLinkBefore);
    SetTargetGroup(group);
}

void TdxNavBarDragObject::ForgetLink(TdxNavBarItemLink* link)
{
    if (FDraggedLink == link)
        FDraggedLink = nullptr;
    if (FTargetLinkBefore == link)
        FTargetLinkBefore = nullptr;
    if (FTargetLinkAfter == link)
        FTargetLinkAfter = nullptr;
}

void TdxNavBarDragObject::ForgetBar(TdxCustomNavBar* bar)
{
    if (FSourceBar == bar)
        FSourceBar = nullptr;
}

void TdxNavBarDragObject::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    // These are separate tests, not a chain, because one group can be both the dragged one and the
    // target, and then both sets of pointers must go.
    if (component == FItem)
        FItem = nullptr;
    if (component == FDraggedGroup) {
        FDraggedGroup = nullptr;
        FDraggedLink = nullptr;  // its links go with it
    }
    if (component == FTargetGroup) {
        FTargetGroup = nullptr;
        FTargetLinkBefore = nullptr;
        FTargetLinkAfter = nullptr;
        FDropIndex = -1;
    }
}

TdxNavBarDragObject* NavBarDragObject()
{
    return gDragObject.get();
}

bool BeginNavBarDrag(TdxNavBarDragObject* object)
{
    // Takes ownership at once, whatever the outcome: if a drag is already running, the new object
    // is deleted on return, so the caller must not touch it after false.
    std::unique_ptr<TdxNavBarDragObject> owned(object);
    if (gDragObject != nullptr)
        return false;
    gDragObject = std::move(owned);
    return true;
}

void EndNavBarDrag()
{
    // Does nothing when no drag is running, so it may be called more than once.
    gDragObject.reset();
}

// --- The platform drag object ------------------------------------------------------------------

TCursor TdxDragObject::GetDragCursor(bool accepted, Integer x, Integer y)
{
    if (accepted)
        if (auto* bar = dynamic_cast<TdxCustomNavBar*>(GetDragTarget())) {
            // The cursor comes from the bar under the pointer, not from the one where the drag
            // began. A drag that carries an item, Ctrl on a link included, shows the copy cursor.
            TdxNavBarDragObject* drag = NavBarDragObject();
            return drag != nullptr && drag->DraggedItem() != nullptr ? bar->GetDragCopyCursor() : bar->GetDragCursor();
        }
    return TcxDragControlObject::GetDragCursor(accepted, x, y);
}

// --- The bar's drag state ----------------------------------------------------------------------

bool TdxCustomNavBar::IsDragging() const
{
    return NavBarDragObject() != nullptr || FDragging;
}

TdxNavBarGroup* TdxCustomNavBar::DraggedGroup() const
{
    if (TdxNavBarDragObject* drag = NavBarDragObject())
        return drag->DraggedGroup();
    return FDragging ? FPressedGroup : nullptr;
}

TdxNavBarItemLink* TdxCustomNavBar::DraggedLink() const
{
    if (TdxNavBarDragObject* drag = NavBarDragObject())
        return drag->DraggedLink();
    return FDragging ? FPressedLink : nullptr;
}

TdxNavBarItem* TdxCustomNavBar::DraggedItem() const
{
    if (TdxNavBarDragObject* drag = NavBarDragObject())
        return drag->DraggedItem();
    return FDraggedItem;
}

void TdxCustomNavBar::SetDraggedItem(TdxNavBarItem* item)
{
    // The old registration is removed before the pointer changes; afterwards the bar would no
    // longer know which item to unregister from.
    if (FDraggedItem != nullptr)
        FDraggedItem->RemoveFreeNotification(this);
    FDraggedItem = item;
    if (item != nullptr)
        item->FreeNotification(this);
}

TdxNavBarGroup* TdxCustomNavBar::TargetGroup() const
{
    TdxNavBarDragObject* drag = NavBarDragObject();
    return drag != nullptr ? drag->TargetGroup() : nullptr;
}

TdxNavBarItemLink* TdxCustomNavBar::TargetLinkBefore() const
{
    TdxNavBarDragObject* drag = NavBarDragObject();
    return drag != nullptr ? drag->TargetLinkBefore() : nullptr;
}

TdxNavBarItemLink* TdxCustomNavBar::TargetLinkAfter() const
{
    TdxNavBarDragObject* drag = NavBarDragObject();
    return drag != nullptr ? drag->TargetLinkAfter() : nullptr;
}

Integer TdxCustomNavBar::DropIndex() const
{
    TdxNavBarDragObject* drag = NavBarDragObject();
    return drag != nullptr ? drag->DropIndex() : -1;
}

// --- Start, over, drop ---------------------------------------------------------------------------

namespace
{

// The target is read from the layout, which lags a change until the next paint (a link freed by
// the last drop may still have its layout object): a pending layout is brought up to date first.
bool LayoutReadyForDrag(TdxCustomNavBar* bar)
{
    if (!bar->Painter()->IsLayoutReady())
        bar->Update();
    return bar->Painter()->IsLayoutReady();
}

}  // namespace

void TdxCustomNavBar::DoStartDrag(TDragObject*& dragObject)
{
    // The base class goes first, and an object that it supplies is used as it is.
    TCustomPanel::DoStartDrag(dragObject);
    if (dragObject != nullptr)
        return;
    // Kept until the next drag or the bar's end: the drag manager still reads it after the end.
    FDragObject = std::make_unique<TdxDragObject>(this);
    // The caller gets a borrowed pointer; the bar keeps ownership and must not be asked to hand it
    // over.
    dragObject = FDragObject.get();
}

void TdxCustomNavBar::DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    TdxNavBarDragObject* drag = NavBarDragObject();
    // Without a bar drag object, something foreign is being dragged, and the panel's usual
    // handling applies.
    if (drag == nullptr || FPainter == nullptr) {
        TCustomPanel::DragOver(source, x, y, state, accept);
        return;
    }
    if (!LayoutReadyForDrag(this)) {
        // Refused for now, because no target can be worked out; a handler may still decide
        // otherwise.
        accept = false;
        if (OnDragOver)
            OnDragOver(this, source, x, y, state, accept);
        return;
    }
    const TPoint p{x, y};
    if (state == dsDragLeave) {
        // The pointer left: no target shows here and no group waits for it.
        FMousePoint = TPoint{-1, -1};
        FActivateGroupTimer->SetEnabled(false);
        FActivateGroupWaiting = nullptr;
    } else {
        FMousePoint = p;
    }
    // Must come before the Do...DragOver calls, which read the target back through TargetGroup and
    // the two link neighbours.
    drag->UpdateTarget(this, p);
    accept = false;
    FTopScrollButtonPressed = false;
    FBottomScrollButtonPressed = false;
    if (FPressedLookGroup != nullptr || FPressedLookLink != nullptr) {
        FPressedLookGroup = nullptr;
        FPressedLookLink = nullptr;
        InvalidateAll(doRedraw);
    }
    TdxNavBarViewInfo* info = ViewInfo();
    if (info->IsTopScrollButtonVisible() || info->IsBottomScrollButtonVisible())
        InvalidateScrollButtons();
    if (state != dsDragLeave) {
        // The item is tested before the link because with Ctrl held both are present. In the other
        // order a copy would be treated as a move.
        if (TdxNavBarItem* item = drag->DraggedItem(); item != nullptr && FDragDropFlags.Contains(fAllowDropLink))
            DoItemDragOver(item, accept);
        else if (TdxNavBarItemLink* link = drag->DraggedLink(); link != nullptr && FDragDropFlags.Contains(fAllowDropLink))
            DoLinkDragOver(link, accept);
        else if (TdxNavBarGroup* group = drag->DraggedGroup(); group != nullptr && FDragDropFlags.Contains(fAllowDropGroup))
            DoGroupDragOver(group, accept);
    } else {
        InvalidateAll(doRedraw);
    }
    // Runs last and gets the answer reached so far, so the handler has the final say.
    if (OnDragOver)
        OnDragOver(this, source, x, y, state, accept);
}

// Over a scroll button the links scroll while the pointer stays there; over a caption the group
// waits to be activated.
static void FollowDragOverLinks(TdxNavBarViewInfo* info, const TPoint& p, TcxTimer* scrollTimer, TcxTimer* activateTimer,
                                TdxNavBarGroup*& waiting)
{
    // Scroll buttons win over captions, so a group is not set waiting while the links scroll.
    if (info->IsInTopScrollButton(p) || info->IsInBottomScrollButton(p)) {
        if (!scrollTimer->GetEnabled())
            scrollTimer->SetEnabled(true);
        return;
    }
    if (TdxNavBarGroup* group = info->GroupAt(p)) {
        waiting = group;
        // Switching the timer off and on starts the wait afresh at each move, so the group opens
        // once the pointer has come to rest on its caption.
        activateTimer->SetEnabled(false);
        activateTimer->SetEnabled(true);
    }
}

void TdxCustomNavBar::DoLinkDragOver(TdxNavBarItemLink* link, bool& accept)
{
    FollowDragOverLinks(ViewInfo(), FMousePoint, FScrollTimer, FActivateGroupTimer, FActivateGroupWaiting);
    // A drop directly before or after the link itself would leave it where it is, so it is
    // refused.
    accept = TargetGroup() != nullptr && link != TargetLinkBefore() && link != TargetLinkAfter();
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::DoItemDragOver(TdxNavBarItem*, bool& accept)
{
    FollowDragOverLinks(ViewInfo(), FMousePoint, FScrollTimer, FActivateGroupTimer, FActivateGroupWaiting);
    // No neighbour test here: an item makes a new link, which is a real change even beside a link
    // to the same item.
    accept = TargetGroup() != nullptr;
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::DoGroupDragOver(TdxNavBarGroup* group, bool& accept)
{
    accept = TargetGroup() != nullptr && TargetGroup() != group;
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::DragDrop(TObject* source, Integer x, Integer y)
{
    TdxNavBarDragObject* drag = NavBarDragObject();
    if (drag == nullptr || FPainter == nullptr || !LayoutReadyForDrag(this)) {
        TCustomPanel::DragDrop(source, x, y);
        return;
    }
    const TPoint p{x, y};
    FActivateGroupTimer->SetEnabled(false);
    FActivateGroupWaiting = nullptr;
    FPressedLookGroup = nullptr;
    FPressedLookLink = nullptr;
    FMousePoint = p;
    TdxNavBarViewInfo* info = ViewInfo();
    FHotTrackedLink = info->LinkAt(p);
    FHotTrackedGroup = info->GroupAt(p);
    // Worked out again for the drop point, since the last DragOver may have seen another position
    // or an older layout.
    drag->UpdateTarget(this, p);
    if (TdxNavBarItem* item = drag->DraggedItem(); item != nullptr && FDragDropFlags.Contains(fAllowDropLink))
        DoItemDragDrop(item);
    else if (TdxNavBarItemLink* link = drag->DraggedLink(); link != nullptr && FDragDropFlags.Contains(fAllowDropLink))
        DoLinkDragDrop(link);
    else if (TdxNavBarGroup* group = drag->DraggedGroup(); group != nullptr && FDragDropFlags.Contains(fAllowDropGroup))
        DoGroupDragDrop(group);
    // Called after the model has changed, so whatever the base class triggers sees the groups and
    // links in their new places.
    TCustomPanel::DragDrop(source, x, y);
}

void TdxCustomNavBar::DoLinkDragDrop(TdxNavBarItemLink* link)
{
    // Index and target are read before the model is touched, since changing links can alter what
    // the drag object reports.
    const Integer index = DropIndex();
    TdxNavBarGroup* target = TargetGroup();
    if (index == -1 || target == nullptr)
        return;
    TdxNavBarGroup* source = link->GetGroup();
    // Within one group, dragging link 0 to place 2 sets index 1, because the links behind it close
    // up first. Dragging link 3 to place 1 sets index 1 unchanged.
    if (source == target) {
        // The link leaves its place first: a place after it moves up by one.
        link->SetIndex(link->Index() < index ? index - 1 : index);
    } else {
        // Fetched while the link still exists: across groups the move is a new link to the same
        // item, followed by removal of the old one.
        TdxNavBarItem* item = link->GetItem();
        if (source != nullptr)
            source->SetSelectedLinkIndex(-1);
        TdxNavBarItemLink* copy = target->CreateLink(item);
        copy->SetIndex(index);
        // The old link goes last and must not be used after this call.
        if (source != nullptr)
            source->RemoveLink(link->Index());
    }
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::DoItemDragDrop(TdxNavBarItem* item)
{
    TdxNavBarGroup* target = TargetGroup();
    if (target == nullptr)
        return;
    TdxNavBarItemLink* link = target->CreateLink(item);
    // With no index the new link stays where CreateLink put it; unlike a moved link, an item is
    // accepted by a group without an exact place.
    if (DropIndex() >= 0)
        link->SetIndex(DropIndex());
}

void TdxCustomNavBar::DoGroupDragDrop(TdxNavBarGroup* group)
{
    if (TdxNavBarGroup* target = TargetGroup())
        group->SetIndex(target->GetIndex());
}
