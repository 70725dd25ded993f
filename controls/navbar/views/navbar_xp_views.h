#pragma once

#include "controls/navbar/views/navbar_explorer_bar.h"
#include "controls/navbar/views/navbar_office_views.h"

// The views that take their look from the visual styles when a theme is active and fall back to
// system colours otherwise: XP1 (view 6) and XP2 (view 7) with one active group, and the XP
// explorer bar (view 11) in the colours, fonts and pictures of the shell's explorer-bar style.

// Theme properties and explorer-bar parts the views read.
inline constexpr int kTmtBorderColor = 3801;
inline constexpr int kTmtFillColor = 3802;
inline constexpr int kTmtGradientColor1 = 3810;
inline constexpr int kTmtGradientColor2 = 3811;
inline constexpr int kEbpHeaderBackground = 1;
inline constexpr int kEbpNormalGroupBackground = 5;
inline constexpr int kEbpNormalGroupHead = 8;
inline constexpr int kEbpSpecialGroupHead = 12;

// A colour pair of an explorer-bar part: its fill colour twice, else its two gradient colours;
// false when the theme gives neither.
bool ExplorerBarThemePair(int part, int state, TColor& color1, TColor& color2);

// --- View 6 ------------------------------------------------------------------------------------------

class TdxNavBarXP1ViewInfo : public TdxNavBarBaseViewInfo
{
public:
    using TdxNavBarBaseViewInfo::TdxNavBarBaseViewInfo;

    void AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style) override;
};

class TdxNavBarXP1GroupViewInfo : public TdxNavBarGroupViewInfo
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

private:
    bool BackgroundMissing();
    bool CaptionMissing();
};

class TdxNavBarXP1Painter : public TdxNavBarFlatPainter
{
    DECLARE_CLASS(TdxNavBarXP1Painter, TdxNavBarFlatPainter)

public:
    using TdxNavBarFlatPainter::TdxNavBarFlatPainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarXP1ViewInfo(this); }
    TdxNavBarGroupViewInfo* CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                               bool captionVisible, bool itemsVisible) override
    {
        return new TdxNavBarXP1GroupViewInfo(viewInfo, group, captionVisible, itemsVisible);
    }
    TClass SelectionPainterClass() const override { return ClassOf<TdxNavBarXPSelectionPainter>(); }
    TClass ScrollButtonsPainterClass() const override { return ClassOf<TdxNavBarXPScrollButtonsPainter>(); }
    // The caption's gradient runs from a light tint of its colour to the colour, or to a lighter
    // tint for the hot-tracked group.
    void DrawGroupCaptionButton(TdxNavBarGroupViewInfo* group) override;
};

// --- View 7 ------------------------------------------------------------------------------------------

class TdxNavBarXP2Painter : public TdxNavBarOffice1Painter
{
    DECLARE_CLASS(TdxNavBarXP2Painter, TdxNavBarOffice1Painter)

public:
    using TdxNavBarOffice1Painter::TdxNavBarOffice1Painter;

    TClass BackgroundPainterClass() const override { return ClassOf<TdxNavBarXPBackgroundPainter>(); }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarXPButtonPainter>(); }
    TClass GroupBackgroundPainterClass() const override { return ClassOf<TdxNavBarXPGroupBackgroundPainter>(); }
    TClass SelectionPainterClass() const override { return ClassOf<TdxNavBarXPSelectionPainter>(); }
    TClass ScrollButtonsPainterClass() const override { return ClassOf<TdxNavBarXPScrollButtonsPainter>(); }
};

// --- View 11 -----------------------------------------------------------------------------------------

class TdxNavBarXPExplorerBarViewInfo : public TdxNavBarExplorerBarViewInfo
{
public:
    explicit TdxNavBarXPExplorerBarViewInfo(TdxNavBarCustomPainter* painter);
    ~TdxNavBarXPExplorerBarViewInfo() override;

    void CreateColors() override;
    void RefreshColors() override;
    void ReleaseColors() override;
    Integer CaptionSignSize() const override;
    TColor BackgroundBackColor() override;
    TColor BackgroundBackColor2() override;
    Byte BackgroundAlphaBlending() override;
    Byte BackgroundAlphaBlending2() override;
    TdxBarStyleGradientMode BackgroundGradientMode() override;
};

class TdxNavBarXPExplorerBarGroupViewInfo : public TdxNavBarGroupViewInfo
{
public:
    using TdxNavBarGroupViewInfo::TdxNavBarGroupViewInfo;

    TColor BorderColor() override;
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
    TFont* CaptionFont() override;
    TColor CaptionFontColor() override;

private:
    bool BackgroundPair(TColor& color1, TColor& color2);
    bool CaptionPair(TColor& color1, TColor& color2);
};

class TdxNavBarXPExplorerBarLinkViewInfo : public TdxNavBarLinkViewInfo
{
public:
    using TdxNavBarLinkViewInfo::TdxNavBarLinkViewInfo;

    TFont* Font() override;
    TColor FontColor() override;
};

// The shell style's background picture stretched over the bar; without the theme or the picture
// the inherited drawing.
class TdxNavBarXPExplorerBarBackgroundPainter : public TdxNavBarBackgroundPainter
{
    DECLARE_CLASS(TdxNavBarXPExplorerBarBackgroundPainter, TdxNavBarBackgroundPainter)

protected:
    void DoDrawBackground(TCanvas* canvas, const TRect& r, TPicture* picture, bool eraseBackground,
                          TColor backgroundColor, TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                          TdxBarStyleGradientMode mode) override;
};

// The shell style's caption picture stretched over the caption.
class TdxNavBarXPExplorerBarButtonPainter : public TdxNavBarExplorerButtonPainter
{
    DECLARE_CLASS(TdxNavBarXPExplorerBarButtonPainter, TdxNavBarExplorerButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// The shell style's sign pictures, by expansion, hot tracking and the special group.
class TdxNavBarXPExplorerBarSignPainter : public TdxNavBarExplorerBarSignPainter
{
    DECLARE_CLASS(TdxNavBarXPExplorerBarSignPainter, TdxNavBarExplorerBarSignPainter)

protected:
    void DoDrawSign(TCanvas* canvas, const TRect& r, TColor foreColor, TColor backColor1, TColor backColor2,
                    TdxNavBarElementState state) override;
};

// The shell-style picture id of the sign for a state: expanded or collapsed, hot or not, the
// special group's own when loaded.
int XPExplorerBarSignBitmapId(TdxNavBarElementState state);

class TdxNavBarXPExplorerBarPainter : public TdxNavBarExplorerBarPainter
{
    DECLARE_CLASS(TdxNavBarXPExplorerBarPainter, TdxNavBarExplorerBarPainter)

public:
    using TdxNavBarExplorerBarPainter::TdxNavBarExplorerBarPainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarXPExplorerBarViewInfo(this); }
    TdxNavBarGroupViewInfo* CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                               bool captionVisible, bool itemsVisible) override
    {
        return new TdxNavBarXPExplorerBarGroupViewInfo(viewInfo, group, captionVisible, itemsVisible);
    }
    TdxNavBarLinkViewInfo* CreateLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link,
                                             bool captionVisible, bool imageVisible) override
    {
        return new TdxNavBarXPExplorerBarLinkViewInfo(groupViewInfo, link, captionVisible, imageVisible);
    }
    TClass BackgroundPainterClass() const override { return ClassOf<TdxNavBarXPExplorerBarBackgroundPainter>(); }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarXPExplorerBarButtonPainter>(); }
    TClass SignPainterClass() const override { return ClassOf<TdxNavBarXPExplorerBarSignPainter>(); }
};
