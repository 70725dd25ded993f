#pragma once

#include "controls/navbar/navbar_view_info.h"
#include "controls/navbar/views/navbar_painter.h"

// The side bar with one active group: every group has a caption button, the active group's links
// fill the height the other captions leave, and the captions of the groups after it sit at the
// bottom of the bar. A click on another caption makes that group active.

class TdxNavBarBaseViewInfo : public TdxNavBarViewInfo
{
public:
    using TdxNavBarViewInfo::TdxNavBarViewInfo;

    bool IsGroupActive(TdxNavBarGroup* group) const override;
    void ExpandGroup(TdxNavBarGroup* group) override;
    // The active group stays open.
    void CollapseGroup(TdxNavBarGroup*) override {}
    void MakeLinkVisible(TdxNavBarItemLink* link) override;
    void MakeGroupVisible(TdxNavBarGroup* group) override;
    void CalculateBounds() override;

    // The height the active group keeps even when that pushes the following captions out of
    // sight: room for both scroll buttons, or for the link shown first.
    virtual Integer MinActiveGroupHeight();
    // Gives the active group the height the captions leave (at least its minimum) and moves the
    // captions after it to the bottom.
    virtual void FitActiveGroup();
};

class TdxNavBarBasePainter : public TdxNavBarPainter
{
    DECLARE_CLASS(TdxNavBarBasePainter, TdxNavBarPainter)

public:
    using TdxNavBarPainter::TdxNavBarPainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarBaseViewInfo(this); }
    TClass BackgroundPainterClass() const override { return ClassOf<TdxNavBarBackgroundPainter>(); }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarButtonPainter>(); }
    TClass GroupBackgroundPainterClass() const override { return ClassOf<TdxNavBarGroupBackgroundPainter>(); }
    TClass ImagePainterClass() const override { return ClassOf<TdxNavBarImagePainter>(); }
    TClass SelectionPainterClass() const override { return ClassOf<TdxNavBarSelectionPainter>(); }
    TClass ScrollButtonsPainterClass() const override { return ClassOf<TdxNavBarScrollButtonsPainter>(); }
    TClass DropTargetGroupPainterClass() const override { return ClassOf<TdxNavBarDropTargetGroupPainter>(); }
    TClass DropTargetLinkPainterClass() const override { return ClassOf<TdxNavBarDropTargetLinkPainter>(); }
};

class TdxNavBarFlatPainter : public TdxNavBarBasePainter
{
    DECLARE_CLASS(TdxNavBarFlatPainter, TdxNavBarBasePainter)

public:
    using TdxNavBarBasePainter::TdxNavBarBasePainter;

    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarFlatButtonPainter>(); }
};
