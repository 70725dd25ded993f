/*
 * Declares the painter that gives buttons, check boxes, headers, scroll bars and the size grip
 * their themed look, as overrides that callers reach through a base painter pointer. Drawing and
 * measuring are overridden side by side: the border, expand button and sort arrow sizes come from
 * the same class that draws those parts, so a change to one has to be matched in the other.
 * Operations not redeclared here keep the behaviour of the standard painter. The class body lists
 * no data members, so a theme handle is not kept in the object.
 */
#pragma once

#include "controls/foundation/painter_standard.h"
#include "platform/user/absent_libraries.h"

// Draws through the visual-styles library; each operation whose theme cannot be opened (always, on
// this desktop) falls back to the standard drawing.
class TcxWinXPLookAndFeelPainter : public TcxStandardLookAndFeelPainter
{
    DECLARE_CLASS(TcxWinXPLookAndFeelPainter, TcxStandardLookAndFeelPainter)

public:
    // Header text through the theme, placed as TcxCanvas::DrawText places multi-line text.
    virtual void DrawThemeHeaderText(TcxCanvas* canvas, HTHEME theme, int part, int state, const TRect& textR,
                                     const TcxTextOptions& options, bool showPrefix, const AnsiString& text,
                                     TFont* font, TColor textColor);

    TcxLookAndFeelStyle GetPainterStyle() override;
    TColor ColorQuery33() override;
    TColor ColorQuery35() override;
    void DrawScrollBarArrowButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
                                  TcxArrowDirection direction, bool drawFace) override;
    void DrawButtonFace(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    int GetBorderSize() override;
    void DrawBorder(TcxCanvas* canvas, const TRect& r) override;
    // C++ takes a default argument from the static type of the caller's pointer, not from the
    // object. The default here must therefore stay equal to the one in the base classes, or the
    // same call would measure a different state depending on the pointer used.
    int GetButtonBorderSize(TcxButtonState state = cxbsNormal) override;
    TColor GetButtonColor(TcxButtonState state) override;
    int ButtonExtraMetric() override;
    int GetButtonPressedOffset() override;
    TColor GetButtonTextColor(TcxButtonState state, TColor color = clDefault) override;
    // The rectangle comes by value, so an implementation can shrink it step by step without
    // changing the caller's copy.
    void DrawButton(TcxCanvas* canvas, TRect r, const AnsiString& caption, TcxButtonState state,
                    bool drawBorder = true, TColor faceColor = clDefault, TColor textColor = clDefault) override;
    void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = clDefault) override;
    bool ExpandButtonFlag() override;
    int GetExpandButtonSize() override;
    bool ShowsHotParts() override;
    int CheckBoxBorderWidth() override;
    void DrawCheckTick(TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked,
                       TColor tickColor) override;
    void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
    // The trailing defaults let a caller stop at bkColor: it then passes an empty background event
    // and false for both flags.
    void DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxNeighbors neighbors, TcxBorders borders,
                    TcxButtonState state, const TcxTextOptions& options, const AnsiString& text, TFont* font,
                    TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground = {},
                    bool rightEdge = false, bool lastFlag = false) override;
    void InvertHeaderRect(TcxCanvas* canvas, const TRect& r) override;
    void DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending) override;
    bool HeaderFlagSecond() override;
    TSize SortArrowSize() override;
    int GetFooterBorderSize() override;
    int GetFooterSeparatorSize() override;
    bool FooterFlag() override;
    void DrawSmallCloseButton(TcxCanvas* canvas, TRect r, TcxButtonState state) override;
    void DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state, bool useBlueArrow) override;
    void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
                           TcxButtonState state) override;
    void PaintSizeGrip(TcxCanvas* canvas, const TRect& r, TColor bkColor) override;
    void DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state) override;
};
