#pragma once

#include "controls/foundation/drag_control_object.h"
#include "platform/classes/component.h"

class TdxCustomNavBar;
class TdxNavBarGroup;
class TdxNavBarItem;
class TdxNavBarItemLink;

// What a drag of a link, a group or an item carries, and where it would land on the bar under
// the pointer. One exists while a drag from any bar (or an item dragged in from outside) is under
// way; every bar of the process answers its drag state from it.
//
// It is a component so that the groups and items it names tell it when they go; links are not
// components, so the bars forget a freed link here (ForgetLink).
class TdxNavBarDragObject : public TComponent
{
    DECLARE_CLASS(TdxNavBarDragObject, TComponent)

public:
    TdxNavBarDragObject(TdxCustomNavBar* sourceBar, TdxNavBarItem* item, TdxNavBarItemLink* link,
                        TdxNavBarGroup* group);
    ~TdxNavBarDragObject() override;

    TdxCustomNavBar* SourceBar() const { return FSourceBar; }
    TdxNavBarGroup* DraggedGroup() const { return FDraggedGroup; }
    TdxNavBarItemLink* DraggedLink() const { return FDraggedLink; }
    // The item given at creation; else, while Ctrl is held, the dragged link's item (a copy).
    TdxNavBarItem* DraggedItem() const;

    TdxNavBarGroup* TargetGroup() const { return FTargetGroup; }
    TdxNavBarItemLink* TargetLinkBefore() const { return FTargetLinkBefore; }
    TdxNavBarItemLink* TargetLinkAfter() const { return FTargetLinkAfter; }
    Integer DropIndex() const { return FDropIndex; }

    // Finds the target on bar at its client point: for a group, the group whose caption (else
    // whose links area) is there; for a link or an item, the drop position between two links.
    void UpdateTarget(TdxCustomNavBar* bar, const TPoint& p);
    void ForgetLink(TdxNavBarItemLink* link);
    void ForgetBar(TdxCustomNavBar* bar);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void SetTargetGroup(TdxNavBarGroup* group);

    TdxCustomNavBar* FSourceBar;
    TdxNavBarGroup* FDraggedGroup;
    TdxNavBarItemLink* FDraggedLink;
    TdxNavBarItem* FItem;
    TdxNavBarGroup* FTargetGroup = nullptr;
    TdxNavBarItemLink* FTargetLinkBefore = nullptr;
    TdxNavBarItemLink* FTargetLinkAfter = nullptr;
    Integer FDropIndex = -1;
};

// The drag object of the drag under way in this process, or nullptr.
TdxNavBarDragObject* NavBarDragObject();
// Starts a drag state (replacing none: a second one while one exists is refused and freed).
// Answers whether the object became the process's one.
bool BeginNavBarDrag(TdxNavBarDragObject* object);
// Frees the drag state; nothing when there is none.
void EndNavBarDrag();

// The platform drag object a bar hands to the drag manager: over a bar that accepts, that bar's
// DragCopyCursor while an item is carried (Ctrl held on a link) else its DragCursor.
class TdxDragObject : public TcxDragControlObject
{
    DECLARE_CLASS(TdxDragObject, TcxDragControlObject)

public:
    using TcxDragControlObject::TcxDragControlObject;

    TCursor GetDragCursor(bool accepted, Integer x, Integer y) override;
};
