#pragma once

#include "controls/foundation/painter.h"

// One-pixel 3-D edges instead of the standard two-pixel ones.
class TcxFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter
{
    DECLARE_CLASS(TcxFlatLookAndFeelPainter, TcxCustomLookAndFeelPainter)

public:
    TcxLookAndFeelStyle GetPainterStyle() override;
    int GetBorderSize() override;
    void DrawBorder(TcxCanvas* canvas, const TRect& r) override;
    int GetButtonBorderSize(TcxButtonState state = cxbsNormal) override;
    int ButtonExtraMetric() override;
    int GetButtonPressedOffset() override;
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = clDefault) override;
    int GetExpandButtonSize() override;
    bool ShowsHotParts() override;
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) override;
    void DrawHeaderSectionBorder(TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) override;
    void DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending) override;
    int HeaderBorderWidth() override;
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
    void DrawEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background, bool horizontal) override;
};

// The flat and ultra-flat scroll-bar parts: buttons with state arrows, and the page pattern;
// shrinkArrow moves the arrow inside the button's border.
void DrawFlatScrollBarPart(TcxCanvas* canvas, TcxCustomLookAndFeelPainter* painter, bool horizontal, const TRect& r,
                           TcxScrollBarPart part, TcxButtonState state, bool shrinkArrow);
// A one-pixel line on both long edges of a band; r then shrinks past them (and grows by one along).
void DrawBandLines(TcxCanvas* canvas, TRect& r, bool horizontal, TColor first, TColor second);
// The band lines, then the background between them.
void DrawFlatEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background, bool horizontal, TColor first,
                       TColor second);
