/*
 * Ties the palette-backed view infos to the painter that creates them. The painter's factory
 * methods decide which classes describe the bar, its groups and its links, and its class getters
 * choose the button and sign painters. During drawing the painter asks those view infos for
 * colours, and each override chooses between style and palette at that moment.
 */
#pragma once

#include "controls/navbar/views/navbar_explorer_bar.h"

// The task pane view: an explorer bar whose background, group areas, captions and texts take the
// task pane's palette wherever the bar's styles leave a colour unset.

class TdxNavBarOffice11ViewInfo : public TdxNavBarExplorerBarViewInfo
{
public:
    // Takes a hold on the palette that the destructor gives back, so the palette lives at least as
    // long as this object.
    explicit TdxNavBarOffice11ViewInfo(TdxNavBarCustomPainter* painter);
    ~TdxNavBarOffice11ViewInfo() override;

    void CreateColors() override;
    void RefreshColors() override;
    void ReleaseColors() override;
    // These five getters share one test and switch to the palette together.
    TColor BackgroundBackColor() override;
    TColor BackgroundBackColor2() override;
    Byte BackgroundAlphaBlending() override;
    Byte BackgroundAlphaBlending2() override;
    TdxBarStyleGradientMode BackgroundGradientMode() override;

    void AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderActiveStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemStyle(TdxBaseNavBarStyle* style) override;

private:
    // Evaluated on every call and not cached, so a changed style counts from the next read.
    bool StyleColorsMissing();
};

// Background and caption are judged apart: a group whose style sets only the caption colours still
// gets the palette background.
class TdxNavBarOffice11GroupViewInfo : public TdxNavBarGroupViewInfo
{
public:
    using TdxNavBarGroupViewInfo::TdxNavBarGroupViewInfo;

    TColor BackgroundBackColor() override;
    TColor BackgroundBackColor2() override;
    Byte BackgroundAlphaBlending() override;
    Byte BackgroundAlphaBlending2() override;
    TdxBarStyleGradientMode BackgroundGradientMode() override;
    TColor CaptionBackColor() override;
    TColor CaptionBackColor2() override;
    Byte CaptionAlphaBlending() override;
    Byte CaptionAlphaBlending2() override;
    TdxBarStyleGradientMode CaptionGradientMode() override;
    TColor BorderColor() override;
    TColor CaptionFontColor() override;

private:
    bool BackgroundMissing();
    bool CaptionMissing();
};

// Only the text colour has a fallback here; everything else about a link comes from the base
// class.
class TdxNavBarOffice11LinkViewInfo : public TdxNavBarLinkViewInfo
{
public:
    using TdxNavBarLinkViewInfo::TdxNavBarLinkViewInfo;

    TColor FontColor() override;
};

class TdxNavBarOffice11Painter : public TdxNavBarExplorerBarPainter
{
    DECLARE_CLASS(TdxNavBarOffice11Painter, TdxNavBarExplorerBarPainter)

public:
    using TdxNavBarExplorerBarPainter::TdxNavBarExplorerBarPainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarOffice11ViewInfo(this); }
    // Must return the palette-aware class; with a plain group view info, colours left at clNone
    // would reach the painting code unchanged.
    TdxNavBarGroupViewInfo* CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                               bool captionVisible, bool itemsVisible) override
    {
        return new TdxNavBarOffice11GroupViewInfo(viewInfo, group, captionVisible, itemsVisible);
    }
    TdxNavBarLinkViewInfo* CreateLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link,
                                             bool captionVisible, bool imageVisible) override
    {
        return new TdxNavBarOffice11LinkViewInfo(groupViewInfo, link, captionVisible, imageVisible);
    }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarOffice11ButtonPainter>(); }
    TClass SignPainterClass() const override { return ClassOf<TdxNavBarOffice11SignPainter>(); }
};
