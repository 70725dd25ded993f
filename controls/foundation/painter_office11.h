/*
 * Declares a painter that changes an inherited drawing style through overrides: colour queries,
 * border metrics and the drawing steps that use them. Composite defaults in
 * TcxCustomLookAndFeelPainter, such as DrawFooterCell and DrawIndicatorItem, call virtual steps,
 * so a footer cell or row indicator can pick up this look without an override of its own.
 * InitializePainters takes a reference on the scheme colours and FinalizePainters gives it back,
 * which keeps them computed while this painter reads them on each call.
 */
#pragma once

#include "controls/foundation/painter_ultraflat.h"

// The Office 2003 look: the ultra-flat drawing in the colours of the current Office 2003 scheme,
// with gradient headers, the scheme's expand buttons and dotted size grip.
class TcxOffice11LookAndFeelPainter : public TcxUltraFlatLookAndFeelPainter
{
    DECLARE_CLASS(TcxOffice11LookAndFeelPainter, TcxUltraFlatLookAndFeelPainter)

public:
    // These four are introduced here, not overridden, so they can be called only through this
    // class or a descendant, which may replace them.
    virtual TColor GetSchemeDarkColor();
    virtual TColor GetSchemeLineColor();
    virtual TColor GetSchemeLightLineColor();
    virtual TColor GetSchemeMidColor();

    // Serves two callers: the default DrawFooterCell passes footerCell as true, the default
    // DrawHeader passes false.
    void DrawHeaderContent(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxButtonState state,
                           const TcxTextOptions& options, const AnsiString& text, TFont* font, TColor textColor,
                           TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground, bool footerCell) override;
    TcxLookAndFeelStyle GetPainterStyle() override;
    TColor ColorQuery5() override;
    TColor ColorQuery6() override;
    TColor ColorQuery8() override;
    TColor ColorQuery9() override;
    TColor ColorQuery11() override;
    TColor ColorQuery12() override;
    TColor ColorQuery13() override;
    TColor ColorQuery15() override;
    TColor ColorQuery17() override;
    TColor GetSchemeFaceColor() override;
    TColor GetSelectionColor() override;
    TColor GetSelectionTextColor() override;
    TColor ColorQuery33() override;
    TColor ColorQuery34() override;
    TColor ColorQuery40() override;
    TColor ColorQuery42() override;
    TColor ColorQuery45() override;
    TColor ColorQuery47() override;
    void DrawBorder(TcxCanvas* canvas, const TRect& r) override;
    TColor GetButtonColor(TcxButtonState state) override;
    // Default arguments follow the static type of the caller's pointer, not the object, so this
    // value must stay equal to the one in the base declaration.
    TColor GetButtonTextColor(TcxButtonState state, TColor color = clDefault) override;
    void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = clDefault) override;
    bool ExpandButtonFlag() override;
    void DrawSmallExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor borderColor,
                               TColor color = clDefault) override;
    int GetExpandButtonSize() override;
    int MeasureSmallExpandButton() override;
    TColor CheckBoxInteriorColor(TcxButtonState state) override;
    void DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxNeighbors neighbors, TcxBorders borders,
                    TcxButtonState state, const TcxTextOptions& options, const AnsiString& text, TFont* font,
                    TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground = {},
                    bool rightEdge = false, bool lastFlag = false) override;
    void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders) override;
    void DrawHeaderSection(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxNeighbors neighbors,
                           TcxBorders borders, TcxButtonState state, const TcxTextOptions& options,
                           const AnsiString& text, TFont* font, TColor textColor, TColor bkColor) override;
    void DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending) override;
    // The sides and the width feed CalcHeaderOuterRect and CalcHeaderContentRect. They have to
    // agree with what DrawHeaderBorder paints, or the content overlaps the border or leaves a gap
    // beside it.
    TcxBorders HeaderBorderSides(TcxNeighbors neighbors) override;
    int HeaderBorderWidth() override;
    bool HeaderFlagSecond() override;
    TColor GetFooterSeparatorColor() override;
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
                           TcxButtonState state) override;
    void PaintSizeGrip(TcxCanvas* canvas, const TRect& r, TColor bkColor) override;
    void DrawHeaderWithArrows(TcxCanvas* canvas, const TRect& r, const AnsiString& text, TcxNeighbors neighbors,
                              const TcxViewParams& viewParams, int arrows, int arrowOffset,
                              const TcxDrawBackgroundEvent& onDrawBackground = {}) override;
    // The default forwards to DrawBorder; with this override the two borders can differ.
    void DrawSimpleBorder(TcxCanvas* canvas, const TRect& r) override;
    void DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    TColor GetStateBorderColor(TcxButtonState state) override;
    TColor GetButtonShadowColor() override;
    TColor GetButtonTextColorFlat() override;
    TColor GetHotBorderColor() override;
};
