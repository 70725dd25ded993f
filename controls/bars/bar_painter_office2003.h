/*
 * Declares a painter that overrides the flat look's metrics, brushes, colours and drawing steps
 * one method at a time. The class declares no fields, so what a call works on comes in through its
 * arguments: the bar, menu or item, the device context, the brush and the rectangles. Questions
 * are answered by return value or through reference parameters, while the drawing methods return
 * nothing and put their result on the given device context. A few operations have no counterpart
 * in the base: the virtual ones can be replaced by a derived look, the others are bound at compile
 * time.
 */
#pragma once

#include "controls/bars/bar_painter_flat.h"

// The Office 2003 look over the flat one: docks and toolbars in colour gradients, toolbars with
// rounded ends and a dark bottom line, a gradient mark button with its glyph drawn pixel by pixel,
// a dotted finger, warm gradients for hot, pressed and checked buttons, menus with a gradient glyph
// column. Every colour is an entry of the scheme table (bar_office2003_colors.h).
class TdxBarOffice11Painter : public TdxBarFlatPainter
{
    // The second argument repeats the base named in the class head, so a change of base has to be
    // made in both places.
    DECLARE_CLASS(TdxBarOffice11Painter, TdxBarFlatPainter)
public:
    // There are no fields here to initialise, so construction amounts to what the base class does.
    TdxBarOffice11Painter() = default;

    // Metrics and colours.
    int GetFrameWidth() override;
    // The override keyword ties each such method to a virtual one in the base. If a signature
    // changes on one side only, the build stops, instead of calls quietly going to the flat
    // version.
    int GetFrameHeight() override;
    int GetBorderExtra() override;
    int GetFingerIndent() override;
    int GetGlyphScale(TCustomdxBarControl* barControl, int charWidth) override;
    bool HasGradientBackground() override;
    // Menus and other popup windows cast a shadow; floating toolbars do not.
    bool BarHasShadow(TCustomdxBarControl* barControl) override;
    bool SubMenuBackgroundHasGlyphColumn() override;
    bool MakeDisabledImagesFaded(TCustomdxBarControl* barControl) override;
    bool AllowsGlyphShadow() override;
    // An HBRUSH is a bare GDI handle and its type does not say who deletes it. Settle in the
    // implementation whether a brush is shared or made for the call before changing how it is
    // obtained: deleting a shared one breaks later painting, and making one per call without
    // deleting it leaks GDI objects.
    HBRUSH GetBarBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetBackgroundBrushEx(TCustomdxBarControl* barControl) override;
    HBRUSH GetSubMenuBrush(TCustomdxBarControl* menu) override;
    HBRUSH GetDockedBarBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetCheckedBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetPressedBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetHotBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetControlBrush(TControl* control) override;
    TColor GetCaptionColor(bool active) override;
    TColor GetActiveCaptionTextColor() override;
    TColor GetCaptionGlyphColor(TCustomdxBarControl* barControl, int state) override;
    TColor GetTextColor(TdxBarItemControl* control, bool selected, bool flat) override;
    void GetDisabledTextColors(TdxBarItemControl* control, bool selected, TColor& shadow, TColor& text,
                               bool flat) override;
    // Both the brush and the text colour come back through references, so a path that sets only
    // one leaves the caller's old value in the other.
    void GetItemColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& textColor) override;
    void GetComboButtonColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& color) override;
    TColor GetEditBackColor(TdxBarItemControlDrawParams* params) override;
    TColor GetEditTextColor() override;
    TColor GetEditDisabledTextColor() override;
    // The caller's rectangle is changed in place, so a caller that still needs the original must
    // copy it first.
    void GetEditBorderRect(TRect& r) override;
    bool IsEditHot(TdxBarItemControlDrawParams* params) override;
    bool IsEditSelected(TdxBarItemControlDrawParams* params) override;
    bool IsEditCaptionPainted() override;
    bool PaintsEditorButtonBackground(int state) override;
    TColor GetSpinButtonColor() override;
    HBRUSH GetStaticBorderBrush(TdxBarItemControl* control, int style) override;
    TColor GetMenuSeparatorColor() override;
    HBRUSH GetItemNormalBrush(TdxBarItemControl* control) override;
    int GetProgressExtra(TdxBarItemControlDrawParams* params) override;
    int GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu) override;
    void DeflateSubMenuRect(TCustomdxBarControl* menu, TRect& r) override;
    // The text height is input only; the mark height and the glyph size are the two results,
    // handed back through the references.
    void CalcSubMenuGlyphSize(TcxCanvas* canvas, int textHeight, int& markHeight, int& glyphSize) override;
    void GetSingleBorderRect(TdxBar* bar, TdxBarDockingStyle style, TRect& r) override;
    void GetDockedBorderWidths(TCustomdxBarControl* barControl, TRect& r) override;
    void CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r) override;
    void InvalidateMark(TCustomdxBarControl* barControl) override;
    int GetStatusBarTopIndent(TdxBarManager* manager) override;
    void GetScrollArrowSize(TdxBarManager* manager, TSize& size) override;
    // Here bounds comes before r, while FillOpenMenuButton takes r before bounds. Both are const
    // TRect&, so the compiler does not notice a swap.
    void FillStatusBarBackground(TControl* control, HDC dc, TColor color, HBRUSH brush, const TRect& bounds,
                                 const TRect& r) override;
    void DrawResizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawBackgroundWithSizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawBarBackgroundRect(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawPushButton(HDC dc, bool pressed, const AnsiString& text, const TRect& r) override;

    // Drawing.
    void FillDockBackground(TControl* control, HDC dc, TColor color, HBRUSH brush, const TRect& origin,
                            const TRect& r) override;
    // A gradient's colour at a point depends on its place in the whole span, so a part cannot be
    // painted from its own rectangle alone. In a left to right gradient from 0 to 200, a part that
    // starts at 100 has to begin with the halfway colour, not the first one.
    void FillDockControlBackground(TControl* control, HDC dc, TColor color, HBRUSH brush, const TRect& origin,
                                   const TRect& r) override;
    void DrawDockedBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                 const TRect& origin, const TRect& r) override;
    void FillBarEmptyArea(TCustomdxBarControl* barControl, HDC dc) override;
    void DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    // The width is a reference and may differ after the call, while r stays as it was.
    void DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width, const TRect& r) override;
    // Unlike in DrawFloatingFrame, r can be changed here, so code that runs after this call must
    // not assume it still holds the rectangle passed in.
    void DrawFloatingCaption(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, bool active, TRect& r) override;
    void DrawCaptionButton(TCustomdxBarControl* barControl, HDC dc, int state, const TRect& r) override;
    void DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    void DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                          const TRect& r) override;
    void DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, HBRUSH brush,
                          const TRect& r) override;
    // The rectangle is passed by value, so the method can shift or shrink its copy without
    // affecting the caller.
    void DrawGlyph(TdxBarItemControl* control, HDC dc, int imageIndex, const TdxBarButtonStates& states,
                   TCustomImageList* images, TBitmap* glyph, TRect r, bool inflate, HBRUSH brush) override;
    void DrawArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool flat) override;
    // Takes the arguments of DrawArrow in the same order, with the size added last.
    void DrawSizedArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool flat,
                        int size) override;
    void DrawSubMenuBackground(TCustomdxBarControl* menu, HDC dc, TColor color, HBRUSH brush, const TRect& r) override;
    void DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params, const TRect& r,
                                  TcxCanvas* canvas) override;
    void DrawExpandArrows(TCustomdxBarControl* menu, HDC dc, bool hot, const TRect& r) override;
    void DrawMarkState(TCustomdxBarControl* barControl, HDC dc, const TRect& r, int state) override;
    void DrawEditFrame(HDC dc, TColor color, const TRect& r) override;
    // This one can change the caller's r, whereas DrawEditFrame only reads its rectangle.
    void DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r) override;
    void DrawEditButtonFace(TdxBarItemControl* control, HDC dc, bool pressed, bool raised, bool enabled,
                            const TRect& r) override;
    void DrawComboButtonFace(TdxBarItemControl* control, HDC dc, int orientation, HBRUSH brush, bool selected,
                             bool pressed, const TRect& r) override;
    void DrawEditorButtonBackground(TdxBarItemControlDrawParams* params, int state, HBRUSH brush,
                                    const TRect& r) override;
    // The flags come before the orientation here and after the brush in DrawComboButtonFace. As
    // bool and int convert to each other silently, arguments in the wrong order can still compile.
    void DrawItemFrame(TdxBarItemControl* control, HDC dc, bool down, bool selected, int orientation, HBRUSH brush,
                       const TRect& r) override;
    void DrawSelectionFrame(HDC dc, const TRect& r) override;
    void DrawFlatBorder(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    void FillOpenMenuButton(TCustomdxBarControl* barControl, HDC dc, TdxBarItemControl* control, const TRect& r,
                            const TRect& bounds) override;
    void DrawSeparatorBackground(TdxBarItemControlDrawParams* params, const TRect& r) override;

    // The operations the Office 2003 look adds.
    virtual void DrawDotGrip(TCustomdxBarControl* barControl, HDC dc, bool vertical, const TRect& r);
    // Being new at this level, it can be called only through a pointer to this class or one
    // derived from it, not through a flat painter pointer.
    virtual int GetFingerExtraIndent();

protected:
    // Menu rows as the flat look lays them out, in this look's colours.
    void DrawMenuRowRing(TdxBarItemControlDrawParams* params, const TRect& r) override;
    // The glyph column comes as a rectangle of its own beside the row's r, so the two parts can be
    // filled differently.
    void FillMenuRow(TdxBarItemControlDrawParams* params, const TdxBarButtonStates& states, const TRect& r,
                     const TRect& glyphColumn) override;

private:
    // Takes the same arguments in the same order as DrawDockedBarBackground, so they can be passed
    // on unchanged. It is private and not virtual, so a derived look changes the result by
    // overriding the public drawing methods.
    void ContinueDockBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                const TRect& origin, const TRect& r);

public:
    // The finger (dotted grip) rectangle of a docked bar in the window rectangle r.
    TRect CalcFingerRect(TCustomdxBarControl* barControl, const TRect& r);
};
