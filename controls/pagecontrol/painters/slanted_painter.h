#pragma once

#include "controls/pagecontrol/painters/standard_painter.h"

// The outline of a tab turned to the top: its points from the page-side left corner round to the
// page-side right corner, one line position per edge (the edge back along the page has none).
struct TcxPCTabShape
{
    TPoints Points;
    TLinePositions Positions;
};

// The shape of a tab on top in the rectangle r (left L, bottom B, W long and H high): each end a
// slant, a 6-pixel cut corner, a straight side or a small 2-pixel cut, by the slant settings.
TcxPCTabShape BuildSlantedShape(const TRect& r, TcxTabSlantKind kind, TcxTabSlantPositions positions, bool rotate);
// The rectangle a tab on the side (0 top, 1 bottom, 2 left, 3 right) takes when turned to the
// top: the same left and bottom, its length along the row and its thickness across.
TRect TopFrameRect(const TRect& r, int side);
// A top shape turned to the side within the tab's rectangle r: points transformed, their order
// reversed where the turn mirrors, line positions renamed for the side and the last point moved
// one pixel onwards, ready for CreateShapeRegion.
TcxPCTabShape TurnShape(const TcxPCTabShape& shape, const TRect& r, int side);

// Tabs with slanted sides or cut corners, as the control's TabSlants set them: neighbours
// overlap where their slants meet, each tab takes its page's colour in a gradient, and the hot and
// the main tab carry a highlight strip along their outer edge.
class TcxPCSlantedPainter : public TcxPCStandardPainter
{
    DECLARE_CLASS(TcxPCSlantedPainter, TcxPCStandardPainter)

public:
    using TcxPCStandardPainter::TcxPCStandardPainter;

    // --- Own virtual operations, in slot order -----------------------------------------------
    virtual bool HasHotGradientOnMain() { return false; }
    virtual void FillTabBackground(TcxCanvas* canvas, const TRect& r, bool reversed, bool horizontal,
                                   int visibleIndex);
    virtual void DrawTabJoin(int visibleIndex);
    virtual void GetTabGradientColors(int visibleIndex, TColor& first, TColor& second);
    virtual int GetMinShapeWidth();
    virtual TColor SlantFrameColor() { return clBtnShadow; }
    virtual TcxTabSlantPositions GetSlantedSides();
    virtual void GetImageExtent(int& width, int& height);
    virtual int GetCutValue();
    // The fill shape with fill, else the outer shape; in control coordinates.
    virtual std::unique_ptr<TcxRegion> CreateTabRegion(int visibleIndex, bool fill);
    virtual void DrawTabFrame(int visibleIndex, const TRect& r);
    virtual void DrawTabHighlight(int visibleIndex);

    // --- Class answers ------------------------------------------------------------------------
    TcxPCStyleID GetStyleID() override { return 9; }
    AnsiString GetStyleName() override { return "Slanted"; }
    bool HasLookAndFeel(TcxLookAndFeel*) override { return false; }
    bool UsePageColorForTab() override { return true; }
    bool IsTabPressed(int) override { return false; }

    // --- Metrics ------------------------------------------------------------------------------
    void PrepareLayout() override { FCutValue = GetCutValue(); }
    TColor GetTabColor(int visibleIndex) override;
    int GetFrameWidth() override { return 1; }
    int GetImageTextDistance(int) override { return 3; }
    int GetMinTabHeight() override { return 0; }
    int CalculateTabNormalWidth(TcxTab* tab) override;
    int GetMinTabNormalWidth(int visibleIndex) override { return GetTabNonTextWidth(visibleIndex); }
    int GetTabNonTextWidth(int visibleIndex) override;
    void GetTabContentOffsets(int visibleIndex, DistancePair& offsets) override;
    void GetTabContentOffsetsNarrow(int visibleIndex, DistancePair& offsets) override
    {
        GetTabContentOffsets(visibleIndex, offsets);
    }
    void GetTabImageMargins(int visibleIndex, TabMargins& margins) override;
    void GetTabTextMargins(int visibleIndex, TabMargins& margins) override;
    int GetTabHeightByContent() override;
    void GetTabsDistance(DistancePair& distance) override;
    void GetTabsRegionMargins(TRect& margins) override;
    void GetPageClientMargins(TabMargins& margins) override;
    bool IsTabHit(int visibleIndex, int x, int y) override;
    std::unique_ptr<TcxRegion> GetTabClipRegion(int visibleIndex) override;
    bool GetTabClipRect(int, TRect&) override { return false; }

    // --- Navigator ----------------------------------------------------------------------------
    int GetNavigatorButtonHeight() override { return 17; }
    int GetNavigatorButtonWidth(TcxPCNavigatorButton kind) override;
    int GetNavigatorButtonsDistance(TcxPCNavigatorButton a, TcxPCNavigatorButton b) override;
    int GetNavigatorTabsGap() override { return 1; }
    int GetNavigatorEdgeOffset() override { return 1; }
    int GetNavigatorSideOffset() override { return 0; }
    TColor GetNavigatorButtonColor(TcxPCNavigatorButtonState state) override;
    TColor GetNavigatorGlyphColor(TcxPCNavigatorButtonState state) override;
    void GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors) override;
    void DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state) override;

    // --- Painting -----------------------------------------------------------------------------
    void PaintTabs() override;
    void DrawTabBody(int visibleIndex) override;
    void DrawFrameBorder() override;
    void PrepareTabTextBitmap(TBitmap* bitmap, const TabContentRects& rects, int visibleIndex) override;
    bool CoversTabTextBitmap() override { return true; }
    void InvalidateTab(int visibleIndex) override;

    int CutValue() const { return FCutValue; }
    // The tab's shape turned to the top, in the tab's top frame.
    virtual TcxPCTabShape GetTabShape(int visibleIndex);
    // The one-pixel line between the tab and the page.
    TRect JoinLineRect(int visibleIndex);
    // The colour a point shows: that of the tab the control finds there, else the control's.
    TColor ColorUnder(int x, int y);
    // The row lines: along the page side, and at a slanted end of a row away from the page.
    // A row next to the page (pageRow) runs its line from one edge of the control to the other.
    void DrawRowLines(int row, bool pageRow);

protected:
    bool IsSlantKindCut();
    // The gradient a tab is filled with, from its outer edge towards the page (reversed: the
    // other way); false when it is filled in its plain colour.
    bool TabGradient(int visibleIndex, bool reversed, TColor& first, TColor& second);
    // The tab's rectangle and the shape transform of its side.
    TRect TabShapeRect(int visibleIndex, int& side);

    int FCutValue = 0;
};
