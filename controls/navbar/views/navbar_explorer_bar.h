/*
 * Declares the view infos and painters of the plain, ultra flat and advanced explorer bars. A
 * painter acts as the factory: it creates the view info for the whole bar and names the classes
 * that draw its parts, while the view info holds layout, scrolling and default styles. The
 * advanced painter also creates its own group and link infos, whose getters replace missing style
 * colours with palette colours. Layout code is shared, since the advanced view info inherits
 * CreateInfo and CalculateBounds and reaches the right group class through the painter.
 */
#pragma once

#include "controls/navbar/navbar_view_info.h"
#include "controls/navbar/views/navbar_painter.h"

// The explorer bar views: every visible group stacked, each expanded one showing its links in a
// frame under its caption, and the whole bar scrolling with the window's scroll bar.

class TdxNavBarExplorerBarViewInfo : public TdxNavBarViewInfo
{
public:
    using TdxNavBarViewInfo::TdxNavBarViewInfo;

    Integer GroupControlBorder() const override { return 1; }
    Integer GroupCaptionPadding() const override { return 12; }
    Integer DefaultSpaceBetweenGroups() const override { return 4; }
    // Also the scroll bar's small step, set in UpdateScrollBar, so a new value changes both the
    // sign and the distance of one scroll click.
    Integer CaptionSignSize() const override { return 18; }
    Integer GroupHorizontalEdge() const override { return 10; }
    // CreateInfo builds every visible group with its items, so no single group is singled out for
    // display.
    bool UsesActiveGroup() const override { return false; }
    bool HasSpecialGroup() const override { return true; }
    bool CanShowGroupCaptionImage() const override { return true; }
    bool HasCaptionSigns() const override { return true; }
    bool CanShowAsIconView() const override { return false; }
    bool HonoursShowCaption() const override { return true; }
    bool IsGroupContentShown(TdxNavBarGroup* group) const override;
    // Returns the expanded state, the same answer as IsGroupContentShown.
    bool IsGroupActive(TdxNavBarGroup* group) const override;
    void ExpandGroup(TdxNavBarGroup* group) override;
    void CollapseGroup(TdxNavBarGroup* group) override;
    void MakeLinkVisible(TdxNavBarItemLink* link) override;
    void MakeGroupVisible(TdxNavBarGroup* group) override;
    void CreateInfo() override;
    // Needs the infos from CreateInfo. It can re-enter itself once through UpdateScrollBar, so an
    // override has to tolerate being called twice for one layout.
    void CalculateBounds() override;
    // Shows, sizes or hides the window's scroll bar for the content and scrolls the groups.
    virtual void UpdateScrollBar();

    void AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderActiveStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style) override;
    // Starts from the item style and adds an underline. The advanced view keeps this version,
    // where the copied clNone font colour leads to the hot palette colour.
    void AssignDefaultItemHotTrackedStyle(TdxBaseNavBarStyle* style) override;

    // How many times the last calculation laid the groups out (1, or 2 when the scroll bar's
    // visibility changed the client width).
    Integer LastCalculationPasses() const { return FPasses; }

private:
    // Here top is a client coordinate as currently scrolled, not an offset into the content.
    void ScrollTo(TdxNavBarGroupViewInfo* group, Integer top);
    // True just while the nested second pass runs. It stops a third pass and keeps FPasses from
    // being reset.
    bool FRecalculating = false;
    Integer FPasses = 0;
};

// The page of the scroll bar for content higher than the client: H x H / content, rounded to
// the nearest integer, ties to even.
Integer ExplorerBarScrollPage(Integer clientHeight, Integer content);

// Each CreateViewInfo call returns a new object and the painter keeps no pointer to it, so the
// receiver is responsible for its lifetime. The other overrides hand out class references, not
// instances.
class TdxNavBarExplorerBarPainter : public TdxNavBarPainter
{
    DECLARE_CLASS(TdxNavBarExplorerBarPainter, TdxNavBarPainter)

public:
    using TdxNavBarPainter::TdxNavBarPainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarExplorerBarViewInfo(this); }
    TClass BackgroundPainterClass() const override { return ClassOf<TdxNavBarBackgroundPainter>(); }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarExplorerButtonPainter>(); }
    TClass GroupBackgroundPainterClass() const override { return ClassOf<TdxNavBarGroupBackgroundPainter>(); }
    TClass GroupBorderPainterClass() const override { return ClassOf<TdxNavBarExplorerBarBorderPainter>(); }
    TClass ImagePainterClass() const override { return ClassOf<TdxNavBarImagePainter>(); }
    TClass SignPainterClass() const override { return ClassOf<TdxNavBarExplorerBarSignPainter>(); }
    TClass DropTargetGroupPainterClass() const override { return ClassOf<TdxNavBarDropTargetGroupPainter>(); }
    TClass DropTargetLinkPainterClass() const override { return ClassOf<TdxNavBarDropTargetLinkPainter>(); }
};

// Differs from the plain explorer bar in the selection painter alone; layout, view info and
// default styles are inherited.
class TdxNavBarUltraFlatExplorerBarPainter : public TdxNavBarExplorerBarPainter
{
    DECLARE_CLASS(TdxNavBarUltraFlatExplorerBarPainter, TdxNavBarExplorerBarPainter)

public:
    using TdxNavBarExplorerBarPainter::TdxNavBarExplorerBarPainter;

    TClass SelectionPainterClass() const override { return ClassOf<TdxNavBarUltraFlatSelectionPainter>(); }
};

// Choose(a, b, state): disabled a light tint of a, hot, pressed or selected b, else a.
TColor ChooseStateColor(TColor normal, TColor hot, TdxNavBarElementState state);

// Adds a palette with a lifetime tied to the object: acquired in the constructor, released in the
// destructor. Layout is inherited apart from the larger caption sign. Getters check the style
// colours on each call, so a style change takes effect without any cached value to reset.
class TdxNavBarAdvExplorerBarViewInfo : public TdxNavBarExplorerBarViewInfo
{
public:
    explicit TdxNavBarAdvExplorerBarViewInfo(TdxNavBarCustomPainter* painter);
    ~TdxNavBarAdvExplorerBarViewInfo() override;

    void CreateColors() override;
    void RefreshColors() override;
    void ReleaseColors() override;
    // Raises the small scroll step to 22 as well, because UpdateScrollBar asks this virtual
    // method.
    Integer CaptionSignSize() const override { return 22; }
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
    void AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style) override;

private:
    // True when either background colour of the style is clNone; the five background getters all
    // depend on it, so they switch together.
    bool StyleColorsMissing();
};

// Colour rules for one group. Background and caption are tested separately, so a style may set the
// caption colours and still get the palette background, or the reverse.
class TdxNavBarAdvExplorerBarGroupViewInfo : public TdxNavBarGroupViewInfo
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
    TColor CaptionSignColor() override;

private:
    bool BackgroundMissing();
    bool CaptionMissing();
    // Read from the state on each call, so a group that becomes special changes its caption, text
    // and sign colours without being rebuilt.
    bool Special() const { return State().Contains(esSpecial); }
};

class TdxNavBarAdvExplorerBarLinkViewInfo : public TdxNavBarLinkViewInfo
{
public:
    using TdxNavBarLinkViewInfo::TdxNavBarLinkViewInfo;

    // The style's font colour wins in every state, disabled and hot included; the palette is used
    // just for clNone.
    TColor FontColor() override;
};

class TdxNavBarAdvExplorerBarPainter : public TdxNavBarExplorerBarPainter
{
    DECLARE_CLASS(TdxNavBarAdvExplorerBarPainter, TdxNavBarExplorerBarPainter)

public:
    using TdxNavBarExplorerBarPainter::TdxNavBarExplorerBarPainter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarAdvExplorerBarViewInfo(this); }
    // CreateInfo calls this through the painter, which is how the inherited layout code gets
    // groups with the palette rules. The link factory below plays the same part for links.
    TdxNavBarGroupViewInfo* CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                               bool captionVisible, bool itemsVisible) override
    {
        return new TdxNavBarAdvExplorerBarGroupViewInfo(viewInfo, group, captionVisible, itemsVisible);
    }
    TdxNavBarLinkViewInfo* CreateLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link,
                                             bool captionVisible, bool imageVisible) override
    {
        return new TdxNavBarAdvExplorerBarLinkViewInfo(groupViewInfo, link, captionVisible, imageVisible);
    }
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarAdvExplorerButtonPainter>(); }
    TClass SignPainterClass() const override { return ClassOf<TdxNavBarAdvExplorerBarSignPainter>(); }
};
