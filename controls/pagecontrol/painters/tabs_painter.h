#pragma once

#include "controls/pagecontrol/painters/standard_painter.h"
#include "platform/forms/bitmap.h"

#include <memory>

// Classic notebook tabs: raised tabs with cut corners in the four 3D system colours, the main tab
// larger than the others and joined to a raised page frame.
class TcxPCTabsPainter : public TcxPCStandardPainter
{
    DECLARE_CLASS(TcxPCTabsPainter, TcxPCStandardPainter)

public:
    using TcxPCStandardPainter::TcxPCStandardPainter;

    // --- Own virtual operations, in slot order -----------------------------------------------
    virtual void GetTabCornerColors(int visibleIndex, TColor& first, TColor& second);
    virtual void DrawTabCorners(int visibleIndex);
    virtual void DrawTabOutline(int visibleIndex);

    TcxPCStyleID GetStyleID() override { return 1; }
    AnsiString GetStyleName() override { return "Tabs"; }
    TcxPCStandardStyle GetStandardStyle() override { return tsTabs; }
    bool HasLookAndFeel(TcxLookAndFeel* lookAndFeel) override;
    bool IsNativeStyleFor(TcxLookAndFeel* lookAndFeel) override;
    bool IsFrameVisible() override { return true; }
    bool IsTabHit(int, int, int) override { return true; }
    void GetTabCorrection(int visibleIndex, TabRectAdjust& adjust) override;
    TColor GetTabColor(int visibleIndex) override;
    std::unique_ptr<TcxRegion> GetTabClipRegion(int visibleIndex) override;
    bool GetTabClipRect(int, TRect&) override { return false; }
    int GetTabClipOperation(int visibleIndex) override;
    void InvalidateTab(int visibleIndex) override;
    void GetTabImageMargins(int visibleIndex, TabMargins& margins) override;
    void GetTabTextMargins(int visibleIndex, TabMargins& margins) override;
    void GetTabImageOnlyOffsets(int visibleIndex, DistancePair& offsets) override;
    void GetTabContentOffsets(int visibleIndex, DistancePair& offsets) override;
    void GetTabContentOffsetsNarrow(int visibleIndex, DistancePair& offsets) override
    {
        GetTabContentOffsets(visibleIndex, offsets);
    }
    int GetTabHeightByContent() override;
    void GetFrameMargins(TabMargins& margins) override;
    void GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset) override;
    void CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout) override;
    void PaintTabs() override;
    void DrawTabBody(int visibleIndex) override;
    void RepaintTab(int visibleIndex, TcxPCTabChangeKind kind) override;

    // --- The themed path --------------------------------------------------------------------------
    bool IsNativePainter() override;
    void GetTabThemeParts(int visibleIndex, int& part, int& state) override;
    int GetNavigatorButtonHeight() override;
    int GetNavigatorButtonWidth(TcxPCNavigatorButton kind) override;
    void GetPageClientMargins(TabMargins& margins) override;
    void Paint() override;
    void PaintFrame() override;
    void DrawNativeTabBackground(int visibleIndex) override;
    void StoreTabContentRects(int visibleIndex, const TRect& imageRect, const TRect& textRect) override;
    void DrawNavigatorButton(TcxPCNavigatorButton kind, const TRect& r) override;
    // The content margins of the themed tab pane, for tabs on top.
    TabMargins GetThemedTabPaneMargins();
    // The rectangle the themed pane is drawn over: the page frame, at least as large as the
    // pane's margins.
    TRect ThemedPaneRect();
    // The control's background behind the pane and the tabs while a themed paint runs (nil
    // otherwise).
    TBitmap* NativeBackground() const { return FNativeBackground.get(); }

protected:
    // The tab's rectangle grown by one pixel towards the page.
    TRect RectTowardsPage(int visibleIndex, TRect r);
    // The line of pixels that joins the main tab to the page.
    void DrawMainTabJoin(int visibleIndex);
    // The themed pane over r on canvas, its partly transparent parts over the parent's
    // background (ParentBackground) or the control's colour.
    void DrawThemedPane(TcxCanvas* canvas, const TRect& r);

private:
    std::unique_ptr<TBitmap> FNativeBackground;
};

// The flat variant of the tabs style: the same shapes with single lines, never themed.
class TcxPCFlatPainter : public TcxPCTabsPainter
{
    DECLARE_CLASS(TcxPCFlatPainter, TcxPCTabsPainter)

public:
    using TcxPCTabsPainter::TcxPCTabsPainter;

    TcxPCStyleID GetStyleID() override { return 7; }
    AnsiString GetStyleName() override { return "Flat"; }
    bool HasLookAndFeel(TcxLookAndFeel* lookAndFeel) override;
    bool IsNativePainter() override { return false; }
    int GetFrameWidth() override { return 1; }
    std::unique_ptr<TcxRegion> GetTabClipRegion(int visibleIndex) override;
    int GetTabClipOperation(int) override { return 3; }
    int GetNavigatorButtonHeight() override { return 18; }
    int GetNavigatorButtonWidth(TcxPCNavigatorButton kind) override;
    void GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset) override;
    void DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state) override;
    void DrawFrameLines(const TRect& r) override;
    void DrawTabOutline(int visibleIndex) override;
};
