#pragma once

#include "controls/navbar/views/navbar_base_views.h"

// The compact tool box: one active group with thin captions, small images only, links that react
// over their whole width, the two scroll buttons as squares at the right end of the caption bars,
// and a hint that shows a hovered link at full width when its caption does not fit.

class TdxNavBarVSToolBoxViewInfo : public TdxNavBarBaseViewInfo
{
public:
    using TdxNavBarBaseViewInfo::TdxNavBarBaseViewInfo;

    Integer GroupCaptionPadding() const override { return 4; }
    Integer DefaultSpaceBetweenGroups() const override { return 1; }
    Integer LinksSpacing() const override { return 2; }
    bool ReservesCaptionButtonSpace() const override { return true; }
    bool HasLargeLinkImages() const override { return false; }
    bool HitTestsWholeLink() const override { return true; }
    void CalcTopScrollButtonRect(TRect& r) override;
    void CalcBottomScrollButtonRect(TRect& r) override;
    void GetLinkHintText(TdxNavBarItemLink* link, AnsiString& s) override;
    void CalcLinkHintRect(TdxNavBarItemLink* link, TRect& r) override;

    void AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style) override;
};

class TdxNavBarVSToolBoxLinkViewInfo : public TdxNavBarLinkViewInfo
{
public:
    using TdxNavBarLinkViewInfo::TdxNavBarLinkViewInfo;

    void GetSelectionRect(TRect& r) override;
};

class TdxNavBarVSToolBoxPainter : public TdxNavBarFlatPainter
{
    DECLARE_CLASS(TdxNavBarVSToolBoxPainter, TdxNavBarFlatPainter)

public:
    using TdxNavBarFlatPainter::TdxNavBarFlatPainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarVSToolBoxViewInfo(this); }
    TdxNavBarLinkViewInfo* CreateLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link,
                                             bool captionVisible, bool imageVisible) override
    {
        return new TdxNavBarVSToolBoxLinkViewInfo(groupViewInfo, link, captionVisible, imageVisible);
    }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarVSToolBoxButtonPainter>(); }
    TClass SelectionPainterClass() const override { return ClassOf<TdxNavBarVSToolBoxSelectionPainter>(); }
    // The hovered link drawn again in the hint window, at the hint's width.
    void DrawLinkHint() override;
};
