#pragma once

#include "controls/pagecontrol/painters/standard_painter.h"

// Tabs as flat cells of a band: inactive tabs in the face-light colour set apart by thin lines,
// the main tab in the face colour joined to the page, each row closed towards the page by a strip
// of lines, and the page framed on three sides.
class TcxPCExtraFlatPainter : public TcxPCStandardPainter
{
    DECLARE_CLASS(TcxPCExtraFlatPainter, TcxPCStandardPainter)

public:
    using TcxPCStandardPainter::TcxPCStandardPainter;

    // --- Own virtual operations, in slot order -----------------------------------------------
    virtual int GetRowBorderLineCount() { return 3; }
    virtual void GetMainTabFocusRect(TRect& r);
    // Distances of a separator from the top and bottom (left and right for side rows) of its tab.
    virtual void GetTabSeparatorMargins(TPoint& margins) { margins = {2, 2}; }
    virtual void FillTabBackground(TcxCanvas* canvas, const TRect& r, int visibleIndex);
    virtual void AdjustPageClientMargins(TabMargins& margins);
    virtual TColor GetMainRowBandColor();
    virtual void GetMainRowBandRect(TRect& r);
    virtual void GetTabRowRect(int visibleIndex, bool whole, TRect& r);
    virtual int GetTabsGap() { return 1; }
    virtual TColor GetInactiveTabColor() { return FaceLightColor(); }
    virtual bool IsFrameOffset() { return false; }
    virtual void DrawMainTabBorder(TRect& r);
    // Draws a separator over the row's fill.
    virtual void DrawTabSeparator(const TRect& r);
    // Draws the separators of a row, by default one by one.
    virtual void DrawTabSeparators(const std::vector<TRect>& separators);
    // Draws the row border lines; r loses them on its page side.
    virtual void DrawRowBorder(TRect& r, int row);

    // --- Class answers ------------------------------------------------------------------------
    TcxPCStyleID GetStyleID() override { return 5; }
    AnsiString GetStyleName() override { return "ExtraFlat"; }
    bool HasLookAndFeel(TcxLookAndFeel*) override { return false; }
    bool TabsJoinPage() override { return true; }
    bool AllowsMultiSelect() override { return false; }
    bool ShiftsPressedContent() override { return false; }

    // --- Metrics ------------------------------------------------------------------------------
    int CalculateTabNormalWidth(TcxTab* tab) override;
    int GetMinTabNormalWidth(int visibleIndex) override { return GetTabNonTextWidth(visibleIndex); }
    int GetTabNonTextWidth(int visibleIndex) override;
    int GetMinTabHeight() override { return 17; }
    int CalculateTabNormalHeight() override;
    int GetTabHeightByContent() override { return TcxPCStandardPainter::GetTabHeightByContent() - 3; }
    void GetTabCorrection(int visibleIndex, TabRectAdjust& adjust) override;
    void GetTabImageMargins(int visibleIndex, TabMargins& margins) override;
    void GetTabTextMargins(int visibleIndex, TabMargins& margins) override;
    void GetTabContentOffsets(int visibleIndex, DistancePair& offsets) override;
    void GetTabContentOffsetsNarrow(int visibleIndex, DistancePair& offsets) override
    {
        GetTabContentOffsets(visibleIndex, offsets);
    }
    void GetTabsDistance(DistancePair& distance) override;
    int GetFrameWidth() override { return 1; }
    TColor GetTabColor(int visibleIndex) override;
    TColor GetPageClientAreaColor() override;
    TColor GetControlColor() override { return clBtnFace; }
    void GetPageClientMargins(TabMargins& margins) override;
    void GetFrameMargins(TabMargins& margins) override;
    void CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout) override;

    // --- Navigator ----------------------------------------------------------------------------
    int GetNavigatorButtonsDistance(TcxPCNavigatorButton a, TcxPCNavigatorButton b) override;
    int GetNavigatorEdgeOffset() override { return 6; }
    int GetNavigatorSideOffset() override { return IsFrameOffset() ? GetFrameWidth() + 1 : 1; }
    int GetNavigatorButtonHeight() override { return 13; }
    int GetNavigatorButtonWidth(TcxPCNavigatorButton) override { return 13; }
    TColor GetNavigatorButtonColor(TcxPCNavigatorButtonState state) override;
    TColor GetNavigatorGlyphColor(TcxPCNavigatorButtonState state) override;
    void GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors) override;
    void GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset) override;
    void DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state) override;

    // --- Painting -----------------------------------------------------------------------------
    void PaintContent() override;
    void PaintFrame() override;
    void DrawFrameBorder() override;
    void PaintTabs() override;
    void DrawTabBody(int visibleIndex) override;
    void RepaintTab(int visibleIndex, TcxPCTabChangeKind kind) override;

    // The colours of DrawMainTabBorder and DrawFrameBorder (light, dark).
    virtual TColor MainTabLightColor() { return clWhite; }
    virtual TColor MainTabDarkColor() { return clBlack; }
    virtual TColor FrameLightColor() { return clBtnHighlight; }
    virtual TColor FrameDarkColor() { return clBtnShadow; }

    // The row that holds the main tab, or the row next to the page without one.
    int MainRow();

protected:
    bool HasRows();
    // The separator strip after (or before, in a reversed row) a tab.
    TRect SeparatorRect(int visibleIndex);
    bool NeedsSeparator(int visibleIndex);
    // The first shown row's strip, stretched over the control (the navigator's gradient lines up).
    TRect FirstRowRect();
    TRect StretchRowRect(TRect r);
    // The sides of the page and of a row by the tab position: the page side of tabs at the top is
    // their bottom.
    TcxFrameSide PageSide(int tabSide) const;
    // The content of a transparent tab, whose body draws nothing over it, leaves the clip in one
    // cut before the row's fill instead of one cut per rectangle.
    void CutTabContentFromClip(const TRect& r) override;
    // A transparent tab's caption is drawn over the row's fill, the main tab's over its body's
    // fill, when that fill gives exactly the pixels of the caption's own background.
    bool LeavesCaptionToBackground(int visibleIndex) override;
    virtual bool RowFillLiesUnderCaption(int) { return false; }
    virtual bool BodyFillLiesUnderCaption(int) { return false; }
    // What the row being painted fills with its background, inside its border lines.
    const TRect& RowFill() const { return FRowFill; }

private:
    void PaintRow(int row, const LineSpan& span);
    TRect RowFillRect(TRect rowRect);
    void CutRowPartsFromClip();
    std::vector<TRect> FRowCuts;
    TRect FRowFill;
    bool FCollectingTabCuts = false;  // while a transparent tab of the row is drawn
};

class TcxPCUltraFlatPainter : public TcxPCExtraFlatPainter
{
    DECLARE_CLASS(TcxPCUltraFlatPainter, TcxPCExtraFlatPainter)

public:
    using TcxPCExtraFlatPainter::TcxPCExtraFlatPainter;

    TcxPCStyleID GetStyleID() override { return 6; }
    AnsiString GetStyleName() override { return "UltraFlat"; }
    bool HasLookAndFeel(TcxLookAndFeel* lookAndFeel) override;

    int GetNavigatorButtonsDistance(TcxPCNavigatorButton a, TcxPCNavigatorButton b) override;
    int GetNavigatorEdgeOffset() override { return 3; }
    int GetNavigatorButtonHeight() override { return 15; }
    int GetNavigatorButtonWidth(TcxPCNavigatorButton kind) override;
    TColor GetNavigatorButtonColor(TcxPCNavigatorButtonState state) override;
    void GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors) override;
    void GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset) override
    {
        TcxPCStandardPainter::GetNavigatorGlyphOffset(kind, offset);
    }
    void DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state) override;
    void GetMainTabFocusRect(TRect& r) override;
    TColor MainTabLightColor() override { return clBlack; }
    TColor FrameLightColor() override { return clBtnShadow; }
    void DrawRowBorder(TRect& r, int row) override;
};

// The look-and-feel's painter style for the tab theme (flat 0, standard 1, ultra-flat 2, native 3,
// Office 2003 4).
int TabPainterStyleOf(TcxLookAndFeel* lookAndFeel);
