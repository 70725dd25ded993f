/*
 * Builds three painters as a chain in which each step replaces only what differs. The first brings
 * its own view info and button painter, the second adds a selection painter, and the third keeps
 * both painters but creates another view info and link view info. A change to the first painter or
 * its view info therefore reaches the later ones unless they override it.
 */
#pragma once

#include "controls/navbar/views/navbar_base_views.h"

// The Office views: the base side bar with office button faces, a little more caption padding
// and button-face colours; view 3 highlights links flat, view 4 spaces large links wider and
// reacts over the whole link.

class TdxNavBarOffice1ViewInfo : public TdxNavBarBaseViewInfo
{
public:
    using TdxNavBarBaseViewInfo::TdxNavBarBaseViewInfo;

    // Metrics are virtual constants, so a derived view changes its layout by overriding the number
    // alone.
    Integer GroupCaptionPadding() const override { return 8; }
    Integer DefaultSpaceBetweenGroups() const override { return 1; }

    void AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style) override;
};

// Inherits the default styles as well as the caption padding and group spacing of its base; just
// the link metrics and hit testing differ.
class TdxNavBarOffice3ViewInfo : public TdxNavBarOffice1ViewInfo
{
public:
    using TdxNavBarOffice1ViewInfo::TdxNavBarOffice1ViewInfo;

    Integer LargeLinkSpacing() const override { return 16; }
    bool HitTestsWholeLink() const override { return true; }
};

// A link whose selection frame is its whole rectangle, one pixel in.
class TdxNavBarOffice3LinkViewInfo : public TdxNavBarLinkViewInfo
{
public:
    using TdxNavBarLinkViewInfo::TdxNavBarLinkViewInfo;

    void GetSelectionRect(TRect& r) override;
};

class TdxNavBarOffice1Painter : public TdxNavBarBasePainter
{
    DECLARE_CLASS(TdxNavBarOffice1Painter, TdxNavBarBasePainter)

public:
    using TdxNavBarBasePainter::TdxNavBarBasePainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarOffice1ViewInfo(this); }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarOfficeButtonPainter>(); }
};

// Creates no view info of its own, so layout and default styles are exactly those of the base
// painter.
class TdxNavBarOffice2Painter : public TdxNavBarOffice1Painter
{
    DECLARE_CLASS(TdxNavBarOffice2Painter, TdxNavBarOffice1Painter)

public:
    using TdxNavBarOffice1Painter::TdxNavBarOffice1Painter;

    TClass SelectionPainterClass() const override { return ClassOf<TdxNavBarUltraFlatSelectionPainter>(); }
};

class TdxNavBarOffice3Painter : public TdxNavBarOffice2Painter
{
    DECLARE_CLASS(TdxNavBarOffice3Painter, TdxNavBarOffice2Painter)

public:
    using TdxNavBarOffice2Painter::TdxNavBarOffice2Painter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarOffice3ViewInfo(this); }
    // Needed for the inset selection frame: the selection painter draws whatever rectangle the
    // link view info reports.
    TdxNavBarLinkViewInfo* CreateLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link,
                                             bool captionVisible, bool imageVisible) override
    {
        return new TdxNavBarOffice3LinkViewInfo(groupViewInfo, link, captionVisible, imageVisible);
    }
};
