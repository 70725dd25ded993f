/*
 * Lays out and paints the navigation pane. The painter class is the entry point: it creates the
 * view info and the group view infos, then reads rectangles, overflow buttons and colours back
 * from them while drawing. The view info keeps the results of the layout as fields, and the
 * painter takes these as they are, so a layout has to be finished before painting starts. Metrics
 * and drawing steps are virtual, so a descendant can change one of them and keep the rest.
 */
#pragma once

#include "controls/navbar/views/navbar_office_views.h"

#include <memory>
#include <vector>

// The header holds these types by pointer only, so forward declarations are enough and the menu
// and image list headers stay out of it.
class TPopupMenu;
class TCustomImageList;
class TImageList;

// The navigation pane: a header with the active group's caption, the active group's links, a
// splitter, one caption button per further group, and at the bottom an overflow panel of small
// buttons for the groups there is no room for, with a more button that opens the customisation
// menu.

// String resources of the pane.
inline constexpr Integer sdxNavPaneConfigureButtons = 56403;
inline constexpr Integer sdxNavPaneShowMoreButtons = 56404;
inline constexpr Integer sdxNavPaneShowFewerButtons = 56405;
inline constexpr Integer sdxNavPaneAddOrRemoveButtons = 56406;

// A group shown as a button in the overflow panel.
struct TdxNavBarOverflowButton
{
    // Not owned: the struct has no destructor, so the group must outlive the button entry. The
    // painter compares this pointer with the bar's active group to choose the button's colours.
    TdxNavBarGroup* Group = nullptr;
    // An image from the list is drawn into this rectangle, while the default picture uses only its
    // left and top and keeps its own size.
    TRect ImageBounds{};
    // The area that is filled when the button is hot, pressed or stands for the active group.
    TRect Bounds{};
};

// Holds the state of the pane between layout and painting. The painter indexes the overflow list
// and compares these rectangles with each other, so the list, the shown count and the bounds must
// be updated together.
class TdxNavBarOffice11NavPaneViewInfo : public TdxNavBarOffice3ViewInfo
{
public:
    explicit TdxNavBarOffice11NavPaneViewInfo(TdxNavBarCustomPainter* painter);
    ~TdxNavBarOffice11NavPaneViewInfo() override;

    // --- The pane's own metrics and steps ---------------------------------------------------------
    virtual Integer OverflowPanelPadding() const { return 8; }
    virtual Integer MoreButtonWidth() const { return 20; }
    virtual Integer MoreButtonSpacing() const { return 0; }
    virtual Integer OverflowButtonPadding() const { return 2; }
    // Applied on both sides of a menu image, so with images 16 wide the image column is 2 * 3 + 16
    // = 22 wide.
    virtual Integer MenuImageMargin() const { return 3; }
    // The gap between the image column and the caption: a column that ends at 22 puts the text at
    // 26.
    virtual Integer MenuTextIndent() const { return 4; }
    virtual void CalcOverflowHintRect(TRect& r);
    virtual void GetOverflowHintText(AnsiString& s);
    virtual void CreateGroupInfos();
    // Moves groups from the last layout backwards into the overflow list until it holds count.
    virtual void MoveGroupsToOverflow(Integer count, bool clear);
    virtual void CalcHeaderBounds(Integer left, Integer top);
    virtual void CalcOverflowPanelBounds(Integer left, Integer top);
    virtual void CalcSplitterBounds(Integer left, Integer top);
    virtual Integer HeaderHeight();
    virtual Integer OverflowPanelHeight() const;
    virtual Integer OverflowImageHeight() const;
    virtual Integer OverflowImageWidth() const;
    // The result may be null; the painter then draws the default picture for each shown button.
    virtual TCustomImageList* OverflowImageList() const;
    // An index below zero or past the end of the image list is allowed and also selects the
    // default picture.
    virtual Integer OverflowImageIndex(TdxNavBarGroup* group) const;
    // The painter uses the top row for a white line, so a height of 7 leaves 6 rows for the
    // gradient.
    virtual Integer SplitterHeight() const { return 7; }
    virtual void BuildCustomizeMenu();

    // --- Overrides of the layout ----------------------------------------------------------------
    void CreateColors() override;
    void RefreshColors() override;
    void ReleaseColors() override;
    Integer GroupCaptionPadding() const override { return 4; }
    Integer GroupCaptionImageIndent() const override { return 4; }
    Integer DefaultSpaceBetweenGroups() const override { return 0; }
    Integer GroupHorizontalEdge() const override { return 1; }
    bool CanShowAsIconView() const override { return false; }
    bool CanShowGroupCaptionImage() const override { return true; }
    bool GroupCaptionFitsImage() const override { return true; }
    bool RecalcOnlyOnResize() const override { return false; }
    void CreateInfo() override;
    void CalculateBounds() override;
    void ClearRects() override;
    void FitActiveGroup() override;
    void GetHintText(AnsiString& s) override;
    void CalcHintRect(TRect& r) override;

    bool IsOnHeader(const TPoint& p) override;
    bool IsOnSplitter(const TPoint& p) override;
    bool IsOnOverflowPanel(const TPoint& p) override;
    bool IsSplitterStepDown(const TPoint& p) override;
    bool IsSplitterStepUp(const TPoint& p) override;
    bool IsOnOverflowMoreButton(const TPoint& p) override;
    Integer OverflowButtonAt(const TPoint& p) override;
    TdxNavBarGroup* OverflowButtonGroup(const TPoint& p) override;
    void ShowOverflowMenu(Integer x, Integer y) override;
    TdxNavBarGroupViewInfo* GetGroupViewInfoAtItemsPos(const TPoint& p) override;
    Integer GetDropTargetLinks(const TPoint& p, TdxNavBarGroupViewInfo*& group, TdxNavBarLinkViewInfo*& next,
                               TdxNavBarLinkViewInfo*& previous) override;

    TColor ScrollButtonsBorderColor() override;
    TColor TopScrollButtonBackColor() override;
    TColor TopScrollButtonBackColor2() override;
    Byte TopScrollButtonAlphaBlending() override;
    Byte TopScrollButtonAlphaBlending2() override;
    TdxBarStyleGradientMode TopScrollButtonGradientMode() override;
    TColor BottomScrollButtonBackColor() override;
    TColor BottomScrollButtonBackColor2() override;
    Byte BottomScrollButtonAlphaBlending() override;
    Byte BottomScrollButtonAlphaBlending2() override;
    TdxBarStyleGradientMode BottomScrollButtonGradientMode() override;
    // DrawHeader reads the colours, alphas and gradient mode at each paint. The font colour is
    // used by DrawHeaderText, where it replaces the colour that comes with the header font.
    TColor NavigationPaneHeaderBackColor() override;
    TColor NavigationPaneHeaderBackColor2() override;
    Byte NavigationPaneHeaderAlphaBlending() override;
    Byte NavigationPaneHeaderAlphaBlending2() override;
    TdxBarStyleGradientMode NavigationPaneHeaderGradientMode() override;
    TColor NavigationPaneHeaderFontColor() override;
    TColor OverflowPanelBackColor() override;
    TColor OverflowPanelBackColor2() override;
    Byte OverflowPanelAlphaBlending() override;
    Byte OverflowPanelAlphaBlending2() override;
    TdxBarStyleGradientMode OverflowPanelGradientMode() override;
    // Only colours and gradient mode are overridden for the splitter; the two alpha values that
    // DrawSplitter also asks for are inherited.
    TColor SplitterBackColor() override;
    TColor SplitterBackColor2() override;
    TdxBarStyleGradientMode SplitterGradientMode() override;

    void AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultButtonStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style) override;
    void AssignDefaultNavigationPaneHeaderStyle(TdxBaseNavBarStyle* style) override;

    // --- Fields ---------------------------------------------------------------------------------
    const TRect& HeaderBounds() const { return FHeaderBounds; }
    // Counts the whole list, including groups that are in it but not painted; OverflowShownCount
    // gives the painted part.
    Integer OverflowButtonCount() const { return Integer(FOverflowButtons.size()); }
    // The index is not checked, so callers must keep it from 0 to OverflowButtonCount() - 1.
    const TdxNavBarOverflowButton& OverflowButtons(Integer index) const { return *FOverflowButtons[std::size_t(index)]; }
    const TRect& OverflowBounds() const { return FOverflowBounds; }
    const TRect& MoreButtonBounds() const { return FMoreButtonBounds; }
    Integer OverflowShownCount() const { return FOverflowShownCount; }
    const TRect& SplitterBounds() const { return FSplitterBounds; }
    TPopupMenu* CustomizeMenu() const { return FCustomizeMenu; }
    TImageList* MenuImages() const { return FMenuImages; }

private:
    bool ScrollButtonColorsMissing(bool top);
    TColor ScrollButtonColor(bool top, bool second);
    bool HeaderColorsMissing();
    bool OverflowColorsMissing();
    void ShiftLowerParts(Integer dy, bool overflowOnly);
    // Naming the parameter type with the class keyword declares TMenuItem in the enclosing
    // namespace, so it needs no forward declaration above.
    void AddMenuItem(class TMenuItem* parent, const AnsiString& caption, Integer imageIndex, bool enabled,
                     bool checked);

    TRect FHeaderBounds{};
    // Owns the buttons. Since each one is allocated separately, a reference from OverflowButtons
    // stays valid when the vector grows, but not once its entry is removed.
    std::vector<std::unique_ptr<TdxNavBarOverflowButton>> FOverflowButtons;
    TRect FOverflowBounds{};
    // The more button is painted only if its left edge lies to the right of the panel's left edge.
    // While both rectangles are still zero, nothing is drawn.
    TRect FMoreButtonBounds{};
    // Must not exceed the size of FOverflowButtons, because the paint loop runs up to this count
    // and indexes the list unchecked.
    Integer FOverflowShownCount = 0;
    // An empty rectangle means there is no splitter to draw.
    TRect FSplitterBounds{};
    // This and the image list below are raw pointers that start as null, so destroying the fields
    // does not free them and the accessors can return null.
    TPopupMenu* FCustomizeMenu = nullptr;
    TImageList* FMenuImages = nullptr;
};

// Supplies the caption colours, alphas and gradient mode that the painter's DrawGroupCaptionButton
// passes on together with the group's state.
class TdxNavBarOffice11NavPaneGroupViewInfo : public TdxNavBarGroupViewInfo
{
public:
    using TdxNavBarGroupViewInfo::TdxNavBarGroupViewInfo;

    TColor CaptionBorderColor() override;
    TColor CaptionBackColor() override;
    TColor CaptionBackColor2() override;
    Byte CaptionAlphaBlending() override;
    Byte CaptionAlphaBlending2() override;
    TdxBarStyleGradientMode CaptionGradientMode() override;

private:
    bool CaptionMissing();
    TColor StateColor(bool second);
};

class TdxNavBarOffice11NavPanePainter : public TdxNavBarOffice3Painter
{
    DECLARE_CLASS(TdxNavBarOffice11NavPanePainter, TdxNavBarOffice3Painter)

public:
    using TdxNavBarOffice3Painter::TdxNavBarOffice3Painter;

    // PaneInfo depends on this type: a descendant that overrides the method must still return a
    // TdxNavBarOffice11NavPaneViewInfo or a class derived from it.
    TdxNavBarViewInfo* CreateViewInfo() override { return new TdxNavBarOffice11NavPaneViewInfo(this); }
    TdxNavBarGroupViewInfo* CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                               bool captionVisible, bool itemsVisible) override
    {
        return new TdxNavBarOffice11NavPaneGroupViewInfo(viewInfo, group, captionVisible, itemsVisible);
    }
    // Used for the highlights in DrawMenuItem. Group captions and the overflow panel name their
    // own painter class, so overriding this does not affect them.
    TClass ButtonPainterClass() const override { return ClassOf<TdxNavBarOffice11NavPaneButtonPainter>(); }

    void DrawControl() override;
    void DrawGroupCaptionButton(TdxNavBarGroupViewInfo* group) override;
    void DrawHint() override;
    virtual void DrawBorder();
    virtual void DrawHeader();
    virtual void DrawHeaderText();
    virtual void DrawOverflowPanel();
    virtual void DrawMoreButton();
    virtual void DrawOverflowButtons();
    virtual void DrawOverflowPanelHint();
    virtual void DrawSplitter();
    virtual void DrawSplitterSign();
    // Draws one menu row on the canvas it is given. In state, esSelected marks the highlighted
    // row, esActive a checked one and esDisabled a greyed one; the caption "-" gives a separator.
    virtual void DrawMenuItem(TCanvas* canvas, const TRect& r, TdxNavBarElementState state, const AnsiString& caption,
                              Integer imageIndex, TCustomImageList* images);

    // The cast is unchecked and relies on CreateViewInfo.
    TdxNavBarOffice11NavPaneViewInfo* PaneInfo() { return static_cast<TdxNavBarOffice11NavPaneViewInfo*>(ViewInfo()); }
};
