/*
 * Holds the computed geometry and the resolved style values of a navigation bar, from which its
 * painter draws. The bar-level object owns group objects, and these own link objects; the levels
 * keep their own rectangles and plain pointers back to the bar, painter and model items. Groups
 * have to be created before bounds are calculated, and contained controls are placed last. Style
 * values are not stored but looked up on request, through a style item laid over a default style.
 * Metrics, feature switches and style values are virtual with plain defaults, so a view overrides
 * just what differs.
 */
#pragma once

#include "controls/navbar/navbar_styles.h"
#include "controls/navbar/navbar_types.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/picture.h"

#include <memory>
#include <vector>

class TCustomImageList;
class TdxNavBarGroupControl;

// Where an element takes its values: a style item (may be nullptr) over a default style.
struct TdxNavBarStyleSource
{
    TdxNavBarStyleItem* Item = nullptr;
    // The getters below dereference the resolved style without a null test, so a source needs a
    // default style whenever Item cannot answer.
    const TdxBaseNavBarStyle* Default = nullptr;

    // Resolution is done per value, not per style: the flag names the one value asked for. An item
    // that assigns only a back colour can thus supply BackColor while Font still comes from
    // Default.
    const TdxBaseNavBarStyle* For(TdxBarStyleAssignedValue value) const { return ResolveStyle(Item, Default, value); }
    TPicture* Image() const { return For(savImage)->GetImage(); }
    TColor BackColor() const { return For(savBackColor)->GetBackColor(); }
    TColor BackColor2() const { return For(savBackColor2)->GetBackColor2(); }
    Byte AlphaBlending() const { return For(savAlphaBlending)->GetAlphaBlending(); }
    Byte AlphaBlending2() const { return For(savAlphaBlending2)->GetAlphaBlending2(); }
    TdxBarStyleGradientMode GradientMode() const { return For(savGradientMode)->GetGradientMode(); }
    TFont* Font() const { return For(savFont)->GetFont(); }
    TdxBarStyleHAlignment HAlignment() const { return For(savHAlignment)->GetHAlignment(); }
    TdxBarStyleVAlignment VAlignment() const { return For(savVAlignment)->GetVAlignment(); }
};

// The six fill values every element style answers, virtual so that a view can override any one.
#define DX_NAVBAR_FILL_VALUES(Prefix, Source)                                                       \
    virtual TPicture* Prefix##Image() { return Source.Image(); }                                  \
    virtual TColor Prefix##BackColor() { return Source.BackColor(); }                             \
    virtual TColor Prefix##BackColor2() { return Source.BackColor2(); }                           \
    virtual Byte Prefix##AlphaBlending() { return Source.AlphaBlending(); }                       \
    virtual Byte Prefix##AlphaBlending2() { return Source.AlphaBlending2(); }                     \
    virtual TdxBarStyleGradientMode Prefix##GradientMode() { return Source.GradientMode(); }

// The text flags of a horizontal and vertical alignment, single line with end ellipsis.
unsigned AlignmentTextFlags(TdxBarStyleHAlignment h, TdxBarStyleVAlignment v);
// The text-metric height of a font, measured on the screen.
int FontTextHeight(TFont* font);

// The geometry of one shown link.
class TdxNavBarLinkViewInfo
{
public:
    // The painter's CreateLinkViewInfo calls this and passes both visibility flags through
    // unchanged.
    TdxNavBarLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link, bool captionVisible,
                          bool imageVisible);
    // Virtual because the group deletes its links through pointers to this base class; a derived
    // link would otherwise not be destroyed properly.
    virtual ~TdxNavBarLinkViewInfo();

    virtual void CalculateBounds(Integer x, Integer y);
    virtual void Offset(Integer dx, Integer dy);
    virtual Integer CaptionHeight();
    virtual unsigned DrawTextFlags();
    virtual Integer ImageHeight();
    virtual Integer ImageWidth();
    virtual TdxNavBarStyleItem* Style();
    virtual TdxBaseNavBarStyle* DefaultStyle();
    virtual TFont* Font();
    virtual TColor FontColor();
    virtual Integer ImageIndex();
    virtual TCustomImageList* ImageList();
    virtual void GetSelectionRect(TRect& r);

    TdxNavBarElementState State() const;
    bool IsImageVisible() const;
    bool IsCaptionVisible() const { return FCaptionVisible; }

    TdxNavBarGroupViewInfo* GroupViewInfo() const { return FGroupViewInfo; }
    TdxCustomNavBar* Bar() const { return FBar; }
    TdxNavBarCustomPainter* Painter() const { return FPainter; }
    TdxNavBarViewInfo* ViewInfo() const { return FViewInfo; }
    TdxNavBarItemLink* Link() const { return FLink; }
    TdxNavBarItem* Item() const { return FItem; }
    const TRect& Rect() const { return FRect; }
    const TRect& ImageRect() const { return FImageRect; }
    const TRect& CaptionRect() const { return FCaptionRect; }

protected:
    // Plain back pointers that keep nothing alive. The group owns this link through FLinks, so a
    // link must not be used after its group has gone.
    TdxNavBarGroupViewInfo* FGroupViewInfo;
    TdxCustomNavBar* FBar;
    TdxNavBarCustomPainter* FPainter;
    TdxNavBarViewInfo* FViewInfo;
    TdxNavBarItemLink* FLink;
    TdxNavBarItem* FItem;
    // Owned here and freed with the link, so a pointer to this font must not be kept longer than
    // the link itself.
    std::unique_ptr<TFont> FFont;
    TRect FRect{};
    TRect FImageRect{};
    // Has no initialiser, unlike the rectangles, and neither has FCaptionVisible, so a constructor
    // must set both before they are read.
    bool FImageVisible;
    TRect FCaptionRect{};
    bool FCaptionVisible;
};

// The geometry of one shown group.
class TdxNavBarGroupViewInfo
{
public:
    TdxNavBarGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group, bool captionVisible, bool itemsVisible);
    // Virtual because the bar's FGroups deletes groups through this type. Destroying a group also
    // destroys its links.
    virtual ~TdxNavBarGroupViewInfo();

    virtual void PlaceControl();
    virtual void CreateLinks();
    virtual void CalculateBounds(Integer x, Integer y);
    virtual void Offset(Integer dx, Integer dy);
    virtual void Grow(Integer dx, Integer dy);
    virtual Integer CaptionHeight();
    virtual unsigned CaptionDrawTextFlags();
    virtual Integer CaptionImageHeight();
    virtual Integer CaptionImageWidth();
    // Follows the virtual caption value, so a view that overrides CaptionBackColor2 changes the
    // group border as well unless it overrides this too.
    virtual TColor BorderColor() { return CaptionBackColor2(); }
    // Expands to BackgroundImage, BackgroundBackColor and the four other fill values. The source
    // expression is pasted into each body, so BackgroundStyle runs again on each query and no
    // result is cached here.
    DX_NAVBAR_FILL_VALUES(Background, BackgroundStyle())
    virtual TdxNavBarStyleItem* CaptionStyle();
    virtual TdxBaseNavBarStyle* CaptionDefaultStyle();
    // clNone stands for the absence of a colour; a view that wants a border colour for its
    // captions overrides this.
    virtual TColor CaptionBorderColor() { return clNone; }
    DX_NAVBAR_FILL_VALUES(Caption, CaptionSource())
    virtual TFont* CaptionFont();
    // Reads the colour from the font object, so CaptionFont must not return nullptr. An override
    // of CaptionFont therefore brings its colour along.
    virtual TColor CaptionFontColor() { return CaptionFont()->GetColor(); }
    // The sign takes the text colour by way of the virtual CaptionFontColor, so recolouring the
    // text recolours the sign too.
    virtual TColor CaptionSignColor() { return CaptionFontColor(); }
    virtual TdxBarStyleHAlignment CaptionHAlignment() { return CaptionSource().HAlignment(); }
    virtual TdxBarStyleVAlignment CaptionVAlignment() { return CaptionSource().VAlignment(); }
    DX_NAVBAR_FILL_VALUES(Control, ControlSource())
    virtual Integer ImageIndex();
    virtual TCustomImageList* ImageList();

    // An empty group gives 0, so a loop from 0 to LinkCount() - 1 does not run at all.
    Integer LinkCount() const { return Integer(FLinks.size()); }
    // The index is not checked and must lie in 0 to LinkCount() - 1. A value of -1 would turn into
    // a huge unsigned number in the cast and read outside the vector. The group keeps ownership of
    // the returned link.
    TdxNavBarLinkViewInfo* Links(Integer index) const { return FLinks[std::size_t(index)].get(); }
    TdxNavBarLinkViewInfo* LinkViewInfoOf(TdxNavBarItemLink* link) const;
    TdxNavBarElementState State() const;
    bool IsCaptionVisible() const;
    bool IsContentVisible() const;
    TdxNavBarGroupControl* Control() const;
    TRect ControlRect() const;
    bool UsesSmallCaptionImages() const;
    bool UsesSmallLinkImages() const;
    bool IsIconView() const;
    bool IsCaptionImageVisible() const;
    bool IsCaptionSignVisible() const;

    TdxNavBarViewInfo* ViewInfo() const { return FViewInfo; }
    TdxNavBarGroup* Group() const { return FGroup; }
    TdxCustomNavBar* Bar() const { return FBar; }
    TdxNavBarCustomPainter* Painter() const { return FPainter; }
    const TRect& CaptionRect() const { return FCaptionRect; }
    const TRect& CaptionImageRect() const { return FCaptionImageRect; }
    const TRect& CaptionSignRect() const { return FCaptionSignRect; }
    const TRect& CaptionTextRect() const { return FCaptionTextRect; }
    const TRect& ItemsRect() const { return FItemsRect; }
    const TRect& Rect() const { return FRect; }

protected:
    // These three return a source by value. It is just two pointers, so building one for each
    // query copies no style.
    TdxNavBarStyleSource BackgroundStyle();
    TdxNavBarStyleSource CaptionSource();
    TdxNavBarStyleSource ControlSource();

    TdxNavBarViewInfo* FViewInfo;
    // Owns the links. Clearing or replacing an entry destroys its link and leaves pointers
    // obtained from Links dangling.
    std::vector<std::unique_ptr<TdxNavBarLinkViewInfo>> FLinks;
    TdxNavBarGroup* FGroup;
    TdxCustomNavBar* FBar;
    TdxNavBarCustomPainter* FPainter;
    // Neither this flag nor FItemsVisible has an initialiser; a constructor must set both.
    bool FCaptionVisible;
    bool FItemsVisible;
    std::unique_ptr<TFont> FCaptionFont;
    // The rectangles start out empty, so a freshly created group covers no area until its bounds
    // are calculated.
    TRect FCaptionRect{};
    TRect FCaptionImageRect{};
    TRect FCaptionSignRect{};
    TRect FCaptionTextRect{};
    TRect FItemsRect{};
    TRect FRect{};
};

// The geometry of a whole bar in its view: groups, scroll buttons, hit tests, drop positions,
// hints and the style values of every element.
class TdxNavBarViewInfo
{
public:
    // The painter passes itself in and holds the result, so FPainter is a back pointer without
    // ownership. Virtual calls made while this constructor runs reach the versions of this class,
    // not those of a derived view; values that depend on the view have to be read later.
    explicit TdxNavBarViewInfo(TdxNavBarCustomPainter* painter);
    virtual ~TdxNavBarViewInfo();

    // Class-level values.
    virtual void CreateColors() {}
    // The three colour hooks are empty here, so a view that keeps no colours of its own need not
    // override them.
    virtual void RefreshColors() {}
    virtual void ReleaseColors() {}
    // The metrics are virtual methods, not constants, so code that asks through this base class
    // gets the numbers of the actual view. Read them by calling the method rather than by copying
    // the defaults.
    virtual Integer GroupControlBorder() const { return 0; }
    virtual Integer GroupCaptionPadding() const { return 6; }
    virtual Integer CaptionImageTextGap() const { return 4; }
    virtual Integer GroupCaptionImageIndent() const { return 0; }
    virtual Integer DefaultSpaceBetweenGroups() const { return 0; }
    virtual Integer CaptionSignSize() const { return 16; }
    virtual Integer GroupHorizontalEdge() const { return 0; }
    virtual Integer LinksSpacing() const { return 8; }
    virtual Integer LargeLinkSpacing() const { return 6; }
    virtual Integer SmallLinkSpacing() const { return 6; }
    virtual Integer AuxiliaryIndent() const { return 4; }
    virtual Integer LinkIndent() const { return 4; }
    virtual Integer LinkImageGap() const { return 4; }
    virtual Integer DropArrowHeight() const { return 8; }
    virtual Integer DropArrowLength() const { return 6; }
    virtual Integer AuxiliaryOffset() const { return 8; }
    virtual Integer ScrollButtonVerticalMargin() const { return 6; }
    virtual Integer ScrollButtonHorizontalMargin() const { return 6; }
    virtual Integer ScrollButtonHeight() const { return 16; }
    virtual Integer ScrollButtonWidth() const { return 16; }

    // From here on come switches that describe what a view supports. The defaults describe a plain
    // view, and a derived view overrides those in which it differs.
    virtual bool UsesActiveGroup() const { return true; }
    virtual bool HasSpecialGroup() const { return false; }
    virtual bool ReservesCaptionButtonSpace() const { return false; }
    virtual bool CanShowGroupCaptionImage() const { return false; }
    virtual bool HasCaptionSigns() const { return false; }
    virtual bool CanShowAsIconView() const { return true; }
    virtual bool HonoursShowCaption() const { return false; }
    virtual bool IsGroupContentShown(TdxNavBarGroup* group) const;
    virtual bool GroupCaptionFitsImage() const { return false; }
    virtual bool HasLargeCaptionImages() const { return true; }
    virtual bool HasLargeLinkImages() const { return true; }
    virtual bool HitTestsWholeLink() const { return false; }
    // Paint calls this directly after CalculateBounds, so the rectangles are up to date when the
    // controls are placed. An override may rely on that order.
    virtual void PlaceGroupControls();
    virtual bool RecalcOnlyOnResize() const { return true; }
    virtual void CalcTopScrollButtonRect(TRect& r);
    virtual void CalcBottomScrollButtonRect(TRect& r);
    virtual void CalcHint();
    virtual void CalcHintRect(TRect& r);
    virtual void GetHintText(AnsiString& s);
    virtual void CalcGroupHintRect(TdxNavBarGroup* group, TRect& r);
    virtual void GetGroupHintText(TdxNavBarGroup* group, AnsiString& s);
    virtual void CalcLinkHintRect(TdxNavBarItemLink* link, TRect& r);
    virtual void GetLinkHintText(TdxNavBarItemLink* link, AnsiString& s);
    // The argument is not read, so the answer is false for any group, nullptr included, until a
    // view overrides it.
    virtual bool IsGroupActive(TdxNavBarGroup*) const { return false; }
    virtual void GroupCaptionClick(TdxNavBarGroup* group);
    // Expanding, collapsing, the overflow menu and scrolling into view do nothing by default.
    // Callers can therefore invoke them on any view without first asking what kind it is.
    virtual void ExpandGroup(TdxNavBarGroup*) {}
    virtual void CollapseGroup(TdxNavBarGroup*) {}
    virtual void ShowOverflowMenu(Integer, Integer) {}
    virtual void MakeLinkVisible(TdxNavBarItemLink*) {}
    virtual void MakeGroupVisible(TdxNavBarGroup*) {}
    // Runs in Paint before CalculateBounds when a rebuild is pending. Such a request also marks
    // the bounds as pending, because new groups and links start with empty rectangles.
    virtual void CreateInfo();
    // May run repeatedly on the same groups and links, since a recalculation does not imply a
    // rebuild. An override must therefore cope with rectangles still filled from the previous run.
    virtual void CalculateBounds();
    virtual void CalcScrollButtonRects();
    virtual void ClearRects();

    // The index given to BarStyle selects the bar's own style, and the ds constant selects the
    // default beneath it. Both must mean the same element, or values the own style leaves open
    // would come from an unrelated default.
    DX_NAVBAR_FILL_VALUES(Background, StyleSource(BarStyle(0), dsBackground))
    virtual TColor ScrollButtonsBorderColor() { return clNone; }
    // Supplies the item half of the source behind the BottomScrollButton values. It may return
    // nullptr, in which case the default style answers.
    virtual TdxNavBarStyleItem* BottomScrollButtonStyle();
    virtual TdxBaseNavBarStyle* BottomScrollButtonDefaultStyle();
    // The parentheses around the source are needed: the preprocessor does not treat braces as
    // grouping, so the comma between the two calls would otherwise split this into three macro
    // arguments.
    DX_NAVBAR_FILL_VALUES(BottomScrollButton, (TdxNavBarStyleSource{BottomScrollButtonStyle(), BottomScrollButtonDefaultStyle()}))
    virtual TdxNavBarStyleItem* TopScrollButtonStyle();
    virtual TdxBaseNavBarStyle* TopScrollButtonDefaultStyle();
    DX_NAVBAR_FILL_VALUES(TopScrollButton, (TdxNavBarStyleSource{TopScrollButtonStyle(), TopScrollButtonDefaultStyle()}))
    DX_NAVBAR_FILL_VALUES(Hint, StyleSource(BarStyle(1), dsHint))
    virtual TFont* HintFont() { return StyleSource(BarStyle(1), dsHint).Font(); }
    virtual TColor DropTargetLinkBackColor() { return StyleSource(BarStyle(3), dsDropTargetLink).BackColor(); }
    DX_NAVBAR_FILL_VALUES(DropTargetGroup, StyleSource(BarStyle(2), dsDropTargetGroup))
    DX_NAVBAR_FILL_VALUES(NavigationPaneHeader, StyleSource(BarStyle(7), dsNavigationPaneHeader))
    virtual TFont* NavigationPaneHeaderFont();
    // Needs a font from NavigationPaneHeaderFont, as the result is dereferenced unchecked.
    virtual TColor NavigationPaneHeaderFontColor() { return NavigationPaneHeaderFont()->GetColor(); }
    virtual TdxBarStyleHAlignment NavigationPaneHeaderHAlignment() { return StyleSource(BarStyle(7), dsNavigationPaneHeader).HAlignment(); }
    virtual TdxBarStyleVAlignment NavigationPaneHeaderVAlignment() { return StyleSource(BarStyle(7), dsNavigationPaneHeader).VAlignment(); }
    // The bar has no style reference for the overflow panel, so the item is nullptr and all its
    // values come from the default group-header style.
    DX_NAVBAR_FILL_VALUES(OverflowPanel, StyleSource(nullptr, dsGroupHeader))
    virtual TFont* OverflowPanelFont() { return StyleSource(nullptr, dsGroupHeader).Font(); }
    virtual TColor OverflowPanelFontColor() { return OverflowPanelFont()->GetColor(); }
    // The splitter borrows the header's colours, blending and gradient through virtual calls, so
    // overriding a header value also changes the splitter. The header's picture is not passed on.
    virtual TColor SplitterBackColor() { return NavigationPaneHeaderBackColor(); }
    virtual TColor SplitterBackColor2() { return NavigationPaneHeaderBackColor2(); }
    virtual Byte SplitterAlphaBlending() { return NavigationPaneHeaderAlphaBlending(); }
    virtual Byte SplitterAlphaBlending2() { return NavigationPaneHeaderAlphaBlending2(); }
    virtual TdxBarStyleGradientMode SplitterGradientMode() { return NavigationPaneHeaderGradientMode(); }

    // The view's values of default style index, after the style was reset to the neutral values.
    void AssignDefaultStyleValues(Integer index, TdxBaseNavBarStyle* style);
    // The hooks below receive a style that already holds the neutral values, so an override has to
    // set just those that differ.
    virtual void AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultButtonStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultButtonPressedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultButtonHotTrackedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupControlStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupHeaderActiveStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupHeaderActiveHotTrackedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupHeaderActivePressedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupHeaderHotTrackedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultGroupHeaderPressedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultHintStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultItemStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultItemHotTrackedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultItemPressedStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultDropTargetGroupStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultDropTargetLinkStyle(TdxBaseNavBarStyle* style);
    virtual void AssignDefaultNavigationPaneHeaderStyle(TdxBaseNavBarStyle* style);

    virtual TdxNavBarGroupViewInfo* GetGroupViewInfoAtCaptionPos(const TPoint& p);
    virtual TdxNavBarGroupViewInfo* GetGroupViewInfoAtItemsPos(const TPoint& p);
    virtual TdxNavBarLinkViewInfo* LinkAtPoint(const TPoint& p);
    virtual TdxNavBarLinkViewInfo* LinkHitTest(const TPoint& p);
    // The group and its neighbouring links come back through the reference parameters. They are
    // view infos owned by this object, so they must not be kept across a rebuild.
    virtual Integer GetDropTargetLinks(const TPoint& p, TdxNavBarGroupViewInfo*& group, TdxNavBarLinkViewInfo*& next,
                                       TdxNavBarLinkViewInfo*& previous);
    virtual Integer CalcIconViewDropPosition(const TPoint& p, TdxNavBarGroupViewInfo*& group,
                                             TdxNavBarLinkViewInfo*& next, TdxNavBarLinkViewInfo*& previous);
    // The tests for header, splitter and overflow panel answer false for any point, so hit testing
    // can ask them on views that have no such parts.
    virtual bool IsOnHeader(const TPoint&) { return false; }
    virtual bool IsOnSplitter(const TPoint&) { return false; }
    virtual bool IsOnOverflowPanel(const TPoint&) { return false; }
    virtual bool IsSplitterStepDown(const TPoint&) { return false; }
    virtual bool IsSplitterStepUp(const TPoint&) { return false; }
    virtual bool IsOnOverflowMoreButton(const TPoint&) { return false; }
    // -1 means that no button was hit, which leaves 0 free as a valid index. Test for a negative
    // result, not for zero.
    virtual Integer OverflowButtonAt(const TPoint&) { return -1; }
    virtual TdxNavBarGroup* OverflowButtonGroup(const TPoint&) { return nullptr; }
    virtual Integer HintPause() const { return 1000; }

    TdxNavBarGroupViewInfo* ActiveGroupViewInfo() const;
    TdxNavBarGroupViewInfo* GroupViewInfoOf(TdxNavBarGroup* group) const;
    TdxNavBarLinkViewInfo* LinkViewInfoOf(TdxNavBarItemLink* link) const;
    Integer GroupCount() const { return Integer(FGroups.size()); }
    // Unchecked like Links on a group: the index must lie in 0 to GroupCount() - 1, and the group
    // stays owned by this object.
    TdxNavBarGroupViewInfo* Groups(Integer index) const { return FGroups[std::size_t(index)].get(); }
    TdxNavBarGroup* GroupAt(const TPoint& p);
    TdxNavBarItemLink* LinkAt(const TPoint& p);
    bool IsTopScrollButtonVisible() const;
    bool IsBottomScrollButtonVisible() const;
    bool IsInTopScrollButton(const TPoint& p) const;
    bool IsInBottomScrollButton(const TPoint& p) const;
    TdxNavBarElementState TopScrollButtonState() const;
    TdxNavBarElementState BottomScrollButtonState() const;
    Integer LargeImageWidth() const;
    Integer LargeImageHeight() const;
    Integer SmallImageWidth() const;
    Integer SmallImageHeight() const;
    // Paint uses the client width and height both to size the offscreen bitmap and to copy it to
    // the bar, so they decide how much of the bar is painted.
    Integer ClientWidth() const;
    Integer ClientHeight() const;
    Integer GroupGap() const;
    unsigned HeaderTextFlags();
    // Reports the bar's own groups and links instead of view infos, unlike GetDropTargetLinks.
    Integer DropTargetAt(const TPoint& p, TdxNavBarGroup*& group, TdxNavBarItemLink*& next,
                         TdxNavBarItemLink*& previous);

    TdxNavBarCustomPainter* Painter() const { return FPainter; }
    TdxCustomNavBar* Bar() const { return FBar; }
    // Returns a reference to the live member, which changes with the next calculation. Copy the
    // rectangle if the old value is still needed.
    const TRect& TopScrollButtonRect() const { return FTopScrollButtonRect; }
    const TRect& BottomScrollButtonRect() const { return FBottomScrollButtonRect; }
    const TRect& HintRect() const { return FHintRect; }
    const AnsiString& HintText() const { return FHintText; }
    // A nullptr item is allowed, as the overflow panel shows; the source then rests on the default
    // style alone.
    TdxNavBarStyleSource StyleSource(TdxNavBarStyleItem* item, Integer defaultIndex) const;

protected:
    // The bar's style references: 0 background, 1 hint, 2 drop-target group, 3 drop-target link,
    // 4 button, 5 button hot, 6 button pressed, 7 navigation-pane header.
    TdxNavBarStyleItem* BarStyle(int index) const;
    bool IsTopScrollButtonDisabled() const;
    bool IsBottomScrollButtonDisabled() const;

    TdxNavBarCustomPainter* FPainter;
    TdxCustomNavBar* FBar;
    // The root of ownership: groups hold their links, so clearing this vector destroys the whole
    // layout and invalidates any group or link view info handed out before.
    std::vector<std::unique_ptr<TdxNavBarGroupViewInfo>> FGroups;
    std::unique_ptr<TFont> FHeaderFont;
    TRect FTopScrollButtonRect{};
    TRect FBottomScrollButtonRect{};
    TRect FHintRect{};
    AnsiString FHintText;
};
