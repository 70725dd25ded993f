#pragma once

#include "controls/pagecontrol/painters/slanted_painter.h"

// Notebook-divider tabs: a long slanted left side, a rounded right corner, outline pixels
// softened towards what lies under them, and the OneNote colours of the Office 2003 scheme.
// Captions are never turned.
class TcxPCOneNotePainter : public TcxPCSlantedPainter
{
    DECLARE_CLASS(TcxPCOneNotePainter, TcxPCSlantedPainter)

public:
    using TcxPCSlantedPainter::TcxPCSlantedPainter;

    TcxPCStyleID GetStyleID() override { return 10; }
    AnsiString GetStyleName() override { return "OneNote"; }
    bool AllowRotate() override { return false; }
    bool HasHotGradientOnMain() override { return true; }
    TcxTabSlantPositions GetSlantedSides() override { return {spLeft}; }
    TColor SlantFrameColor() override { return OneNoteSchemeColor(0); }
    int GetCutValue() override { return CalculateTabNormalHeight() + 2; }
    int GetMinShapeWidth() override { return FCutValue + 4; }
    void GetTabContentOffsets(int visibleIndex, DistancePair& offsets) override;
    void GetTabImageMargins(int, TabMargins& margins) override { margins = {0, 3, 0, 1}; }
    void GetTabTextMargins(int, TabMargins& margins) override { margins = {0, 4, 0, 1}; }
    void GetTabsDistance(DistancePair& distance) override { distance = {5 - FCutValue, -3}; }
    // Four pixels at both ends of the row.
    void GetTabsRegionMargins(TRect& margins) override
    {
        margins = IsHorizontalRows() ? TRect{4, 0, 4, 0} : TRect{0, 4, 0, 4};
    }
    int GetNavigatorEdgeOffset() override { return 0; }
    void DrawTabHighlight(int) override {}
    void DrawTabFrame(int visibleIndex, const TRect& r) override;
    void DrawTabJoin(int visibleIndex) override;
    std::unique_ptr<TcxRegion> CreateTabRegion(int visibleIndex, bool fill) override;

    // The outline of a tab on top in r (its top frame): the fill shape's five points with fill,
    // else the outer shape's seven (eight on the right side), for the side the tab lies on.
    static TPoints OneNoteShapePoints(const TRect& r, int side, bool fill);
    // The rectangle each shape of the side is built on, from the tab's rectangle.
    static TRect OneNoteShapeRect(const TRect& r, int side, bool fill);
};
