/*
 * Declares the layout model of the ribbon in three levels: TdxRibbonViewInfo for the whole
 * control, the tab row it owns, and one object per visible tab header owned by the row. Calculate
 * on the top level fills the stored rectangles and rebuilds the headers; painting and mouse code
 * can then read them through the getters. The Are... and Is...Shown predicates work from the
 * ribbon's present state instead of stored results. Measures and calculation steps are virtual, so
 * a derived view can replace one of them while the order stays fixed in Calculate.
 */
#pragma once

#include "platform/forms/graphics_objects.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <memory>
#include <vector>

class TcxCanvas;
class TdxCustomRibbon;
class TdxRibbonTab;
class TdxRibbonTabPainter;
class TdxRibbonTabsViewInfo;
class TdxRibbonViewInfo;

// Hit codes of the ribbon's parts.
enum TdxRibbonHitPart : unsigned char
{
    rhpNone = 0,
    rhpTab = 1,
    rhpApplicationButton = 2,
    rhpTabScrollLeft = 3,
    rhpTabScrollRight = 4,
    rhpGroupScrollLeft = 5,
    rhpGroupScrollRight = 6,
    rhpHelpButton = 7,
    // The MDI codes must stay consecutive in this order, because HitTest adds the button's index
    // to the first one.
    rhpMDIMinimize = 8,
    rhpMDIRestore = 9,
    rhpMDIClose = 10,
};

// A default object means that no part was hit. Tab is not owned, and stays nullptr for all parts
// but a tab header.
struct TdxRibbonHitInfo
{
    TdxRibbonHitPart Part = rhpNone;
    TdxRibbonTab* Tab = nullptr;  // for rhpTab
};

// Layout constants of the ribbon (pixels).
namespace RibbonMetrics
{
inline constexpr int TabOptimalExtra = 27;     // caption width + this
inline constexpr int TabMinimumExtra = 10;     // first three characters + this
// A lower limit for captions whose first three characters are very narrow.
inline constexpr int TabMinimumWidth = 27;
// An optimal header less the full budget is 27 - 17 = 10 pixels wider than its caption, the same
// extra that the minimum width adds to three characters.
inline constexpr int TabShrinkBudget = 17;     // per tab, before the row scrolls
inline constexpr int TabRowMinLeft = 8;
inline constexpr int TabRowRightMargin = 6;
inline constexpr int TabTextIndentX = 5;
inline constexpr int TabTextIndentY = 4;
// Below either of these form sizes the ribbon hides itself at run time.
inline constexpr int HiddenMinWidth = 300;
inline constexpr int HiddenMinHeight = 250;
inline constexpr int DesignPlaceholderHeight = 24;
// Space between the groups area's edge and its content; top and bottom are also added to the group
// height.
inline constexpr TRect GroupsAreaOffsets{4, 3, 4, 4};
} // namespace RibbonMetrics

// One tab header of the row.
class TdxRibbonTabViewInfo
{
public:
    explicit TdxRibbonTabViewInfo(TdxRibbonTab* tab);
    // Defined in the .cpp file, where the painter's type is complete.
    virtual ~TdxRibbonTabViewInfo();
    // Not copyable: each header owns its painter.
    TdxRibbonTabViewInfo(const TdxRibbonTabViewInfo&) = delete;
    TdxRibbonTabViewInfo& operator=(const TdxRibbonTabViewInfo&) = delete;

    // Measures the caption with the tab-header font on canvas.
    virtual void CalculateWidths(TcxCanvas* canvas);
    // Stores the header's final place and derives the text and separator rectangles from it, so it
    // must be called again after any change to the width or to HasSeparator.
    virtual void Calculate(const TRect& bounds, BYTE separatorAlpha);
    // 0 normal, 1 hot, 2 active, 3 active and hot, 4 selected by keyboard navigation.
    virtual int GetState() const;

    TdxRibbonTab* GetTab() const { return FTab; }
    TdxRibbonTabPainter* GetPainter() const { return FPainter.get(); }
    bool HasSeparator() const { return FHasSeparator; }
    void SetHasSeparator(bool value) { FHasSeparator = value; }
    int GetMinWidth() const { return FMinWidth; }
    int GetOptimalWidth() const { return FOptimalWidth; }
    int GetTextWidth() const { return FTextWidth; }
    // The width the row gives the header (set before Calculate).
    int GetWidth() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    const TRect& GetBounds() const { return FBounds; }
    const TRect& GetTextBounds() const { return FTextBounds; }
    const TRect& GetSeparatorBounds() const { return FSeparatorBounds; }
    BYTE GetSeparatorAlpha() const { return FSeparatorAlpha; }
    // Sets the measured widths directly: what CalculateWidths computes from a caption's width.
    void SetMeasuredWidths(int textWidth, int firstThreeWidth);

protected:
    // Overriding these two changes the inner parts without touching how the row places the header.
    virtual TRect GetTextBoundsFor(const TRect& bounds) const;
    virtual TRect GetSeparatorBoundsFor(const TRect& bounds, BYTE alpha) const;

private:
    std::unique_ptr<TdxRibbonTabPainter> FPainter;
    // Not owned. The constructor accepts null, but measuring and GetState use it unchecked.
    TdxRibbonTab* FTab;
    bool FHasSeparator = false;
    int FMinWidth = 0;
    int FOptimalWidth = 0;
    TRect FTextBounds;
    int FTextWidth = 0;
    // The same value for the whole row; it grows as the headers are squeezed.
    BYTE FSeparatorAlpha = 0;
    TRect FSeparatorBounds;
    int FWidth = 0;
    TRect FBounds;
};

// The tab row: headers at their optimal widths, shrunk with fading separators, or scrolling.
class TdxRibbonTabsViewInfo
{
public:
    explicit TdxRibbonTabsViewInfo(TdxRibbonViewInfo* owner);
    virtual ~TdxRibbonTabsViewInfo();
    TdxRibbonTabsViewInfo(const TdxRibbonTabsViewInfo&) = delete;
    TdxRibbonTabsViewInfo& operator=(const TdxRibbonTabsViewInfo&) = delete;

    // Drops the headers but keeps the scroll offset and mode for the next layout.
    void Clear();
    // Takes ownership. The header has no place until the next Calculate or Layout.
    void Add(std::unique_ptr<TdxRibbonTabViewInfo> item);
    int Count() const { return static_cast<int>(FItems.size()); }
    // The index is not checked; it must lie between 0 and Count() - 1.
    TdxRibbonTabViewInfo* Items(int index) const { return FItems[static_cast<std::size_t>(index)].get(); }
    TdxRibbonTabViewInfo* Find(const TdxRibbonTab* tab) const;

    // Measures every header, then lays the row out.
    virtual void Calculate(const TRect& bounds);
    // Lays the row out from widths already measured.
    void Layout(const TRect& bounds);
    // Uses the places of the last layout, so a tab added since then is not found and nothing
    // happens.
    void MakeTabVisible(TdxRibbonTab* tab);
    // Clamps the value to the range of the last layout and notifies the ribbon only if the offset
    // really changes.
    void SetScrollOffset(int value);

    const TRect& GetBounds() const { return FBounds; }
    bool HasButtonsAfter() const { return FHasButtonsAfter; }
    void SetHasButtonsAfter(bool value) { FHasButtonsAfter = value; }
    bool IsLeftButtonShown() const { return FLeftButtonShown; }
    bool IsRightButtonShown() const { return FRightButtonShown; }
    bool IsScrolling() const { return FScrolling; }
    const TRect& GetLeftButtonBounds() const { return FLeftButtonBounds; }
    const TRect& GetRightButtonBounds() const { return FRightButtonBounds; }
    int GetScrollOffset() const { return FScrollOffset; }
    int GetMaxScrollOffset() const { return FMaxScrollOffset; }
    BYTE GetSeparatorAlpha() const { return FSeparatorAlpha; }
    // The row less the shown scroll buttons: where headers are clipped and hit.
    TRect GetHeadersArea() const;
    int GetScrollButtonWidth() const;
    TdxRibbonViewInfo* GetOwner() const { return FOwner; }

protected:
    // Layout calls just one of these three. Each must set the widths, the scroll state and the
    // separator alpha, and then place the headers.
    virtual void CalculateOptimal();
    virtual void CalculateShrunk();
    virtual void CalculateScrolling();

private:
    void PlaceHeaders(int left);

    TRect FBounds;
    // Input to the layout: whether the help or MDI buttons stand to the right of the row.
    bool FHasButtonsAfter = false;
    // Not owned; gives the row its height, its canvas and the ribbon to notify.
    TdxRibbonViewInfo* FOwner;
    bool FLeftButtonShown = false;
    bool FRightButtonShown = false;
    bool FScrolling = false;
    TRect FLeftButtonBounds;
    TRect FRightButtonBounds;
    // Pixels by which the headers are moved left, kept between 0 and FMaxScrollOffset; 0 whenever
    // the row does not scroll.
    int FScrollOffset = 0;
    int FMaxScrollOffset = 0;
    BYTE FSeparatorAlpha = 0;
    // Sums over all headers from the last Layout; comparing them with the row's width picks the
    // layout.
    int FTotalMinWidth = 0;
    int FTotalOptimalWidth = 0;
    std::vector<std::unique_ptr<TdxRibbonTabViewInfo>> FItems;
};

// The ribbon's geometry, recalculated on every change.
class TdxRibbonViewInfo
{
public:
    explicit TdxRibbonViewInfo(TdxCustomRibbon* ribbon);
    virtual ~TdxRibbonViewInfo();
    TdxRibbonViewInfo(const TdxRibbonViewInfo&) = delete;
    TdxRibbonViewInfo& operator=(const TdxRibbonViewInfo&) = delete;

    // Also changes things outside this object: it updates fonts, places the dock controls and may
    // flip the ribbon's hidden flag.
    virtual void Calculate(const TRect& bounds);
    TdxRibbonHitInfo HitTest(int x, int y) const;

    // --- Predicates (ignoreHidden disregards the ribbon's hidden flag) ------------------------
    bool IsRibbonHidden() const;
    bool CanShowParts(bool ignoreHidden = false) const;
    bool AreTabsShown(bool ignoreHidden = false) const;
    bool IsQuickAccessToolbarShown(bool ignoreHidden = false) const;
    bool IsQuickAccessToolbarBelow() const;
    bool AreGroupsShown(bool ignoreHidden = false) const;
    bool IsApplicationButtonShown(bool ignoreHidden = false) const;
    bool IsQuickAccessToolbarInCaption(bool ignoreHidden = false) const;
    bool IsHelpButtonShown() const;
    bool AreMDIButtonsShown() const;
    bool HasNonClient() const { return FNonClient; }

    // --- Measures ------------------------------------------------------------------------------
    virtual int GetRibbonHeight();
    virtual int GetCaptionHeight() const;
    virtual int GetTabsHeight() const;
    virtual int GetGroupsAreaHeight(bool force = false) const;
    int GetTopOffset() const;
    virtual TRect GetApplicationButtonArea() const;
    // Gives the rectangle without checking that the button is shown; GetApplicationButtonRect
    // returns the stored one, which is empty in that case.
    virtual TRect GetApplicationButtonBounds() const;
    virtual TSize GetScaledApplicationButtonSize() const;
    virtual TRect GetApplicationButtonMargins() const;
    // Keyboard selection returns 1 and overrides the state the ribbon keeps.
    virtual int GetApplicationButtonState() const;
    // A new region (the caller deletes it) or nullptr when the button is not shown.
    virtual HRGN CreateApplicationButtonRegion() const;
    virtual AnsiString GetCaption() const;
    virtual AnsiString GetDocumentName() const;
    virtual TRect GetCaptionArea() const;
    virtual TRect GetCaptionTextBounds() const;
    virtual TRect GetQuickAccessToolbarMargins(bool ignoreHidden = false) const;
    // Counts the margins in, so the links get this width less the left and right margin.
    int GetQuickAccessToolbarMaxWidth() const;
    virtual TSize GetQuickAccessToolbarSize() const;
    virtual int GetQuickAccessToolbarLeft() const;
    virtual int GetQuickAccessToolbarTop() const;
    virtual int GetQuickAccessToolbarWidth() const;
    virtual int GetQuickAccessToolbarHeight() const;
    virtual TRect GetQuickAccessToolbarBounds() const;
    virtual TRect GetQuickAccessToolbarClientBounds() const;
    virtual TRect GetGroupsAreaBounds() const;
    virtual TRect GetGroupsSiteClientBounds() const;
    virtual TRect GetGroupsAreaOffsets() const { return RibbonMetrics::GroupsAreaOffsets; }
    virtual TRect GetTabsBounds() const;

    // --- Results of the last Calculate ---------------------------------------------------------
    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    TdxRibbonTabsViewInfo* GetTabsViewInfo() const { return FTabsViewInfo.get(); }
    const TRect& GetBounds() const { return FBounds; }
    const TRect& GetApplicationButtonAreaRect() const { return FApplicationButtonArea; }
    const TRect& GetApplicationButtonRect() const { return FApplicationButtonBounds; }
    const TRect& GetCaptionTextRect() const { return FCaptionTextBounds; }
    const TRect& GetHelpButtonBounds() const { return FHelpButtonBounds; }
    const TRect& GetGroupsSiteBounds() const { return FGroupsSiteBounds; }
    const TRect& GetGroupsSiteClient() const { return FGroupsAreaClientBounds; }
    // Index 0 is minimise, 1 restore and 2 close; it is not checked.
    const TRect& GetMDIButtonBounds(int index) const { return FMDIButtons[index]; }
    // 0 normal, 3 disabled: the child's system menu disables the button's command.
    int GetMDIButtonEnabledState(int index) const { return FMDIButtonDisabled[index] ? 3 : 0; }
    bool IsMDIButtonEnabled(int index) const { return !FMDIButtonDisabled[index]; }
    const TRect& GetQuickAccessToolbarRect() const { return FQuickAccessToolbarBounds; }
    // True when the last GetRibbonHeight returned the placeholder height instead of a real one.
    bool IsDesignEmpty() const { return FDesignEmpty; }
    // The ribbon height the last Calculate gave.
    int GetHeight() const { return FHeight; }

protected:
    // Steps of Calculate. Each one reads results of those before it, so an override must still
    // fill its rectangles, or clear them when the part is not shown.
    virtual void CalculateApplicationButton();
    virtual void CalculateQuickAccessToolbar();
    virtual void CalculateCaption();
    virtual void CalculateGroupsArea();
    virtual void CalculateTabs();
    virtual void CalculateMDIButtons();
    virtual void CalculateHelpButton();
    // Called for each visible tab on every Calculate; override it to use another header class. The
    // row takes ownership of the result.
    virtual std::unique_ptr<TdxRibbonTabViewInfo> CreateTabViewInfo(TdxRibbonTab* tab);

private:
    // Looks at the headers in the row, not at the ribbon's tab collection, so invisible tabs do
    // not count.
    bool HasTabHeaders() const;
    // Where the caption's content must end: the caption buttons' left edge on a ribbon form.
    int GetCaptionRight() const;

    // The button with its margins; the caption, toolbar and tab row start from its right edge.
    TRect FApplicationButtonArea;
    TRect FApplicationButtonBounds;
    TRect FBounds;
    bool FDesignEmpty = false;
    int FHeight = 0;
    TRect FCaptionTextBounds;
    TRect FHelpButtonBounds;
    TRect FGroupsSiteBounds;
    TRect FMDIButtons[3];
    // The middle entry, restore, stays false.
    bool FMDIButtonDisabled[3] = {};
    // Size of the toolbar's links without margins. The margins in the caption are computed from
    // its height, so it is set before the bounds.
    TSize FQuickAccessToolbarContent{0, 0};
    TRect FQuickAccessToolbarBounds;
    TdxCustomRibbon* FRibbon;
    // True when the ribbon draws the form's caption itself. It is refreshed at the start of each
    // Calculate, and decides whether a caption height is added on top.
    bool FNonClient = false;
    TRect FGroupsAreaClientBounds;
    // Created with the view and never replaced, which is how the scroll offset outlives the
    // headers.
    std::unique_ptr<TdxRibbonTabsViewInfo> FTabsViewInfo;
};
