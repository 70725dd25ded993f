/*
 * Splits a flat look into many small virtual methods: colours, measurements and single drawing
 * steps. Code that holds a TcxCustomLookAndFeelPainter pointer asks for a size, lays out its parts
 * and then calls the matching drawing method, so both answers must come from the same painter. A
 * derived painter can replace one colour getter and leave the drawing alone. Methods that take
 * TRect by value work on their own copy, and the caller's rectangle stays as it was.
 */
#pragma once

#include "controls/foundation/painter.h"

// Flat one-pixel frames; hot and pressed elements take mixtures of the highlight colour.
class TcxUltraFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter
{
    DECLARE_CLASS(TcxUltraFlatLookAndFeelPainter, TcxCustomLookAndFeelPainter)

public:
    // The four colours the Office 2003 painter replaces with its scheme's.
    virtual TColor GetStateBorderColor(TcxButtonState state);
    // Colours the tab pane and the ordinary tab edges.
    virtual TColor GetButtonShadowColor();
    // Used by DrawTabFrame for the one edge that stands out from the others.
    virtual TColor GetButtonTextColorFlat();
    // Used for the frame of a hot button group and for the lines beside an active button within
    // it.
    virtual TColor GetHotBorderColor();

    TcxLookAndFeelStyle GetPainterStyle() override;
    TColor ColorQuery33() override;
    int GetBorderSize() override;
    void DrawBorder(TcxCanvas* canvas, const TRect& r) override;
    int GetButtonBorderSize(TcxButtonState state = cxbsNormal) override;
    TColor GetButtonColor(TcxButtonState state) override;
    // The result is empty only if r itself is empty.
    TRect CalcButtonFocusRect(TcxCanvas* canvas, const TRect& r) override;
    // Returns widths for the four sides packed in a TRect; index counts from 0 to count - 1.
    TRect CalcButtonGroupBorders(int count, int index) override;
    int ButtonExtraMetric() override;
    int GetButtonPressedOffset() override;
    TColor GetButtonTextColor(TcxButtonState state, TColor color = clDefault) override;
    // Returns cxbsNormal for any input, so symbols do not follow the button's state.
    TcxButtonState GetButtonSymbolState(TcxButtonState state) override;
    void DrawButtonInGroup(TcxCanvas* canvas, TRect r, TcxButtonState state, int count, int index,
                           TColor frameColor) override;
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    void DrawButtonGroupBorder(TcxCanvas* canvas, const TRect& r, bool dark, bool hot) override;
    // Changes the canvas beyond drawing: r is left out of the clip region on return. Callers that
    // want to paint there again must restore the clip themselves.
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = clDefault) override;
    int GetExpandButtonSize() override;
    bool ShowsHotParts() override;
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    void DrawHeaderSimple(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxNeighbors neighbors,
                          TcxBorders borders, TcxButtonState state, const TcxTextOptions& options,
                          const AnsiString& text, TFont* font, TColor textColor, TColor bkColor,
                          const TcxDrawBackgroundEvent& onDrawBackground = {}) override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) override;
    void DrawHeaderSectionBorder(TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state) override;
    // Leaves the canvas font colour set to textColor, and the canvas font changed when a font is
    // given.
    void DrawHeaderSectionContent(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxButtonState state,
                                  const TcxTextOptions& options, const AnsiString& text, TFont* font, TColor textColor,
                                  TColor bkColor) override;
    void DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending) override;
    TcxBorders HeaderBorderSides(TcxNeighbors neighbors) override;
    int HeaderBorderWidth() override;
    TSize SortArrowSize() override;
    TcxBorders FooterCellBorderSides() override;
    int GetFooterBorderSize() override;
    int GetFooterCellBorderSize() override;
    int GetFooterSeparatorSize() override;
    void DrawFooterBorder(TcxCanvas* canvas, const TRect& r) override;
    void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r) override;
    void DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state, bool useBlueArrow) override;
    TSize GetSmallCloseButtonSize() override;
    void DrawTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders borders, bool variant) override;
    void DrawTabPane(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical) override;
    // The width is 1 for both orientations. DrawTabPane uses it as line thickness and DrawTabFrame
    // as the amount to trim, so a new value affects both.
    int TabBorderWidth(bool vertical) override;
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
                           TcxButtonState state) override;
    void DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    void DrawEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background, bool horizontal) override;
};

// The hot and pressed colours: mixtures of face, highlight and window colours.
TColor GetUltraFlatHotColor();
// Both functions mix the colour again on each call and store nothing themselves.
TColor GetUltraFlatPressedColor();
