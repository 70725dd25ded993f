/*
 * Declares a painter that sits behind the TdxBarPainter interface, so bar code calls the base's
 * virtual methods and gets this look without knowing the class. Apart from the constructor and
 * Metrics, every method listed here overrides one of the base. They fall into two groups: queries
 * that hand back sizes, margins, brushes and colours, and Draw and Fill calls that paint with what
 * the caller passes in. The two must agree, because a part drawn larger than the size reported for
 * it runs over its neighbours.
 */
#pragma once

#include "controls/bars/bar_painter.h"

// The look of the operating system's visual styles: every face, gripper, separator, caption
// button, edit frame, spin button and progress bar is a part of a theme class drawn in a numbered
// state. A manager draws with it only while visual styles are available (the themed style falls
// back to the default look otherwise). The theme metrics are read once per painter made, into
// values all XP painters share.
class TdxBarXPPainter : public TdxBarPainter
{
    DECLARE_CLASS(TdxBarXPPainter, TdxBarPainter)
public:
    // Making another painter renews the numbers for the painters already in use as well, so a
    // layout worked out before that may no longer match what they report.
    TdxBarXPPainter();

    // The theme metrics, as the last XP painter made read them.
    struct TThemeMetrics
    {
        // Each member has an initialiser, so a struct that has not been filled yet reads as zero
        // sizes and empty rectangles, not as random values.
        int ToolbarSeparatorSize = 0;
        TSize CaptionButtonSize{};
        int ButtonHeightIndent = 0;
        int ComboButtonWidth = 0;
        TRect EditBorder{};
        int GripperWidth = 0;
        int ProgressMinHeight = 0;
        int MenuSeparatorSize = 0;
        TSize StatusGripperSize{};
    };
    // The result is a reference to shared values, not a snapshot. Code that needs the same numbers
    // before and after another painter is made has to copy the struct.
    static const TThemeMetrics& Metrics();

    // Constants.
    bool MakeDisabledImagesFaded(TCustomdxBarControl* barControl) override;
    bool HasGradientBackground() override;
    bool BarAllowQuickCustomizing(TCustomdxBarControl* barControl) override;
    bool IsFlatLook() override;
    int GetCaptionExtra() override;
    int GetCaptionButtonsExtra() override;
    int GetMarkIndent() override;
    int GetFingerIndent() override;
    int GetDockedBorderWidth() override;
    int GetDropDownButtonWidthExtra() override;
    int GetPressedGlyphShift() override;
    int GetDownGlyphShift(TdxBarItemControl* control, bool pressed) override;
    // Both arguments are references to the caller's variables, so the answer comes back through r
    // and extra together and there is no return value to test.
    void GetButtonBorders(TRect& r, int& extra) override;
    TPoint GetButtonOffsets() override;
    int GetSubMenuItemSpacing() override;
    int GetSubMenuBorderSize() override;
    // Works on the caller's height in place, so calling it twice on the same variable can apply
    // the adjustment twice.
    void AdjustSubMenuItemHeight(int& n) override;
    int GetEditIndent() override;
    int GetEditCaptionSpacing() override;
    void GetEditMargins(TRect& r) override;
    void GetSpinButtonMargins(TdxBarItemControlDrawParams* params, TRect& r) override;
    void GetSpinButtonBorders(TRect& r) override;
    int GetEllipsisDotsOffset(int a) override;
    void AdjustListItemTextRect(TRect& r) override;

    // Theme metrics.
    int GetBarSeparatorSize() override;
    int GetBarSeparatorOffset() override;
    // The size is delivered through the reference, while the plain widths and heights around it
    // are return values.
    void GetCaptionButtonSizeXY(TSize& size) override;
    int GetButtonHeightIndent() override;
    int GetButtonWidthIndent() override;
    int GetGlyphScale(TCustomdxBarControl* barControl, int charWidth) override;
    void GetEditBorderRect(TRect& r) override;
    int GetFingerOffset() override;
    int GetFingerWidth() override;
    int GetProgressBarMinHeight() override;
    void GetScrollArrowSize(TdxBarManager* manager, TSize& size) override;
    int GetSubMenuSeparatorSize() override;
    int GetSeparatorLineSize() override;
    int GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu) override;
    int GetButtonArrowWidth(TdxBarManager* manager) override;
    int GetLargeButtonArrowWidth(TdxBarManager* manager) override;
    int GetDropDownNCHeight() override;

    // Brushes and colours.
    HBRUSH GetBarBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetDockedBarBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetCheckedBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetPressedBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetHotBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetSubMenuBrush(TCustomdxBarControl* menu) override;
    // Unlike the other brush queries, this one answers through its last argument, so the caller
    // needs a variable to receive the handle.
    void GetSubMenuFrameBrush(TCustomdxBarControl* menu, HBRUSH& brush) override;
    HBRUSH GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates& states) override;
    HBRUSH GetEditBrush(TdxBarItemControl* control) override;
    TColor GetEditBackColorFocused() override;
    TColor GetEditBackColor(TdxBarItemControlDrawParams* params) override;
    TColor GetEditTextColor() override;
    TColor GetEditDisabledTextColor() override;
    TColor GetProgressBarColor() override;
    bool BarHasShadow(TCustomdxBarControl* barControl) override;

    // Buttons, glyphs and text.
    bool IsPressedLook(int orientation, bool pressed) override;
    bool SkipsPressedTextShift(TdxBarItemControl* control) override;
    // Takes both flags and moves the caller's rectangle itself. Text and glyph code that needs the
    // unshifted rectangle afterwards must keep its own copy.
    void ShiftRectForState(bool down, bool pressed, TRect& r) override;
    void ShiftRectIfPressed(bool pressed, TRect& r) override;
    void DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, HBRUSH brush,
                          const TRect& r) override;
    void DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush) override;
    // The rectangle is taken by value, so the method may trim or move it freely and the caller's
    // copy stays as it was.
    void DrawDropDownArrowPart(TdxBarItemControlDrawParams* params, TRect r) override;
    // The picture can be named in two ways, as an index into images or as a bitmap of its own, and
    // both sets of arguments travel in every call. As r is a copy, inflating it does not reach the
    // caller.
    void DrawGlyph(TdxBarItemControl* control, HDC dc, int imageIndex, const TdxBarButtonStates& states,
                   TCustomImageList* images, TBitmap* glyph, TRect r, bool inflate, HBRUSH brush) override;
    void DrawEllipsisDot(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawEllipsisButton(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r) override;
    // Mind the order: y stands before x. Both are plain ints, so a call with the two swapped still
    // compiles and only shows as a mark in the wrong place.
    void DrawCheckMark(TdxBarItemControl* control, HDC dc, int scale, int y, int x) override;
    // The rectangle is a non-const reference, so it may come back changed; pass a copy if the
    // outer edge is still needed.
    void DrawLowered(HDC dc, TRect& r) override;

    // Bars, dock sites and floating toolbars.
    void FillDockBackground(TControl* control, HDC dc, TColor color, HBRUSH brush, const TRect& origin,
                            const TRect& r) override;
    void FillStatusBarBackground(TControl* control, HDC dc, TColor color, HBRUSH brush, const TRect& bounds,
                                 const TRect& r) override;
    void DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                          const TRect& r) override;
    void DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawResizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    // Rewrites r in place, whereas DrawBarNonClientArea gets its rectangle as const. A change to
    // the border drawn there calls for the same change here, or the items overlap the border.
    void CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r) override;
    // The width is a reference in the middle of the list, so it needs a variable, not a literal,
    // and may hold another value after the call.
    void DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width, const TRect& r) override;
    void FillCaptionBackground(TControl* control, HDC dc, HBRUSH brush, const TRect& r) override;
    void GetFloatingCaptionTextOffset(TCustomdxBarControl* barControl, int& x, TRect& r) override;
    void DrawCloseButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    // Here the rectangle precedes the device context, the reverse of the neighbouring methods, and
    // the two flags at the end are hot first, then pressed.
    void DrawMDIButton(TCustomdxBarControl* barControl, int kind, const TRect& r, HDC dc, bool hot,
                       bool pressed) override;

    // Menus.
    void DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH brush, const TRect& r) override;
    void DeflateSubMenuRect(TCustomdxBarControl* menu, TRect& r) override;
    // r is the result and itemRect the input. Only itemRect is const, so exchanging them would
    // overwrite the item's own rectangle.
    void CalcSubMenuSeparatorRect(TCustomdxBarControl* menu, TdxBarItemControl* item, TRect& r,
                                  const TRect& itemRect) override;
    void DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params, const TRect& r,
                                  TcxCanvas* canvas) override;
    void DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r) override;

    // Edits, combos, spins, drop-down windows, push buttons and progress bars.
    int GetComboExtra() override;
    DWORD GetEditTextFlags() override;
    void PrepareEditWindow(TdxBarItemControl* editControl, HWND wnd) override;
    void SelectAllEditText(TdxBarItemControl* editControl, HWND wnd, bool flag) override;
    // Takes r as a non-const reference, so what is drawn after the border should use the rectangle
    // as this call leaves it.
    void DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r) override;
    bool IsEditSelected(TdxBarItemControlDrawParams* params) override;
    void DrawComboDropDownButton(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawSpinButtonFrames(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawSpinButton(TdxBarItemControlDrawParams* params, const TRect& r, int part) override;
    // Besides painting, the call can write gripRect and closeRect, which lets the caller test the
    // mouse against the same places that were drawn. Both must be variables that live on after the
    // call.
    void DrawDropDownWindowFrame(HDC dc, HWND wnd, bool sizable, int corner, TRect& gripRect, TRect& closeRect,
                                 bool closeHot, bool closeDown) override;
    void DrawPushButton(HDC dc, bool pressed, const AnsiString& text, const TRect& r) override;
    void DrawProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, TColor color) override;
};
