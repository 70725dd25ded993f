/*
 * Declares the painter for the raised and sunken system look, with metrics and drawings that
 * override the common painter base. Callers ask a metric for the room an edge needs and then call
 * the drawing for that edge, so the two must agree state by state. The free functions at the end
 * get the canvas, and where needed the painter, as arguments and keep no state.
 */
#pragma once

#include "controls/foundation/painter.h"

// The 3-D Windows look: two-pixel raised and sunken edges.
class TcxStandardLookAndFeelPainter : public TcxCustomLookAndFeelPainter
{
    DECLARE_CLASS(TcxStandardLookAndFeelPainter, TcxCustomLookAndFeelPainter)

public:
    TcxLookAndFeelStyle GetPainterStyle() override;
    TColor ColorQuery35() override;
    int GetBorderSize() override;
    void DrawBorder(TcxCanvas* canvas, const TRect& r) override;
    // Depends on the state, because the default button has one more frame; content laid out with
    // the normal size would run under it.
    int GetButtonBorderSize(TcxButtonState state = cxbsNormal) override;
    int ButtonExtraMetric() override;
    int GetButtonPressedOffset() override;
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    // Also takes r out of the clip region, so later drawing cannot reach the button until the clip
    // is restored.
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = clDefault) override;
    void DrawGroupExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state) override;
    int GetExpandButtonSize() override;
    bool ShowsHotParts() override;
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) override;
    void DrawHeaderSectionBorder(TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) override;
    void DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending) override;
    int HeaderBorderWidth() override;
    // Gives 1 while pressed and 2 otherwise, the same number of lines DrawHeaderSectionBorder
    // paints.
    int HeaderSectionBorderWidth(TcxButtonState state) override;
    TSize SortArrowSize() override;
    int GetFooterBorderSize() override;
    int GetFooterCellBorderSize() override;
    int GetFooterSeparatorSize() override;
    void DrawFooterBorder(TcxCanvas* canvas, const TRect& r) override;
    void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) override;
    void DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state, bool useBlueArrow) override;
    void DrawTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders borders, bool variant) override;
    void DrawTabPane(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) override;
    int TabBorderWidth(bool vertical) override;
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
                           TcxButtonState state) override;
    void DrawHeaderWithArrows(TcxCanvas* canvas, const TRect& r, const AnsiString& text, TcxNeighbors neighbors,
                              const TcxViewParams& viewParams, int arrows, int arrowOffset,
                              const TcxDrawBackgroundEvent& onDrawBackground = {}) override;
    void DrawEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background, bool horizontal) override;
};

// Drawings the flat painter shares with the standard one.
void DrawStandardHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors);
// The frame and face are drawn directly; the painter supplies the arrow through its own
// DrawDropDownArrow.
void DrawStandardDropDownButton(TcxCanvas* canvas, TcxCustomLookAndFeelPainter* painter, TRect r,
                                TcxButtonState state, bool useBlueArrow);
// The side is tested against 0 to 3. The variant changes which side is shaded, 3 instead of 2, and
// how the ends of the strip are cut.
void DrawStandardTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders borders, bool variant);
void FillScrollBarPage(TcxCanvas* canvas, const TRect& r, bool pressed);
