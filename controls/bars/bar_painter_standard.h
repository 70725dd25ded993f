#pragma once

#include "controls/bars/bar_painter.h"

// The classic 3-D look: hot buttons get a raised edge, pressed and checked ones a sunken edge, a
// checked button's face is the dithered highlight pattern, the finger is a double grip bar and a
// floating bar has a raised frame with the system's caption buttons. Holds no state.
class TdxBarStandardPainter : public TdxBarPainter
{
    DECLARE_CLASS(TdxBarStandardPainter, TdxBarPainter)
public:
    TdxBarStandardPainter() = default;

    // Metrics.
    int GetPressedGlyphShift() override;
    int GetDownGlyphShift(TdxBarItemControl* control, bool pressed) override;
    int GetButtonSizeExtra() override;
    int GetFingerIndent() override;
    int GetFingerWidth() override;
    int SubMenuBeginGroupIndent() override;
    int GetSubMenuHeaderExtra() override;
    int GetFloatingBorderExtraX() override;
    int GetFloatingBorderExtraTop() override;
    int GetFloatingBorderExtraBottom() override;
    int GetEmptyBarHeight() override;
    int GetComboExtra() override;
    bool IsThinBar(const TRect& r) override;
    bool HasTransparentButtonFaces(TdxBarItemControl* control, HBRUSH brush, const TRect& r) override;
    bool IsStandardFamily() override;
    bool IsStandardFamilyEx() override;
    bool ReservesRecentItemsLine() override;
    void GetSubMenuBorderRect(TCustomdxBarControl* menu, TRect& r) override;
    void PrepareEditWindow(TdxBarItemControl* editControl, HWND wnd) override;

    // Drawing.
    void DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, HBRUSH brush,
                          const TRect& r) override;
    HBRUSH GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates& states) override;
    void ShiftRectForState(bool down, bool pressed, TRect& r) override;
    void ShiftRectIfPressed(bool pressed, TRect& r) override;
    void DrawLowered(HDC dc, TRect& r) override;
    void DrawCheckMark(TdxBarItemControl* control, HDC dc, int scale, int y, int x) override;
    void DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush) override;
    void DrawComboButtonFace(TdxBarItemControl* control, HDC dc, int orientation, HBRUSH brush, bool selected,
                             bool pressed, const TRect& r) override;
    void DrawComboArrow(TdxBarItemControl* control, HDC dc, TColor color, int size, int y, int x) override;
    void DrawEditButtonFace(TdxBarItemControl* control, HDC dc, bool pressed, bool raised, bool enabled,
                            const TRect& r) override;
    void DrawEditFrame(HDC dc, TColor color, const TRect& r) override;
    void DrawDisabledEllipsisDot(TdxBarItemControl* control, HDC dc, const TRect& r) override;
    void DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawSubMenuRecentItemsMark(TCustomdxBarControl* menu, TdxBarItemControl* item, const TRect& r,
                                    HDC dc) override;
    void DrawMarkChevron(TCustomdxBarControl* barControl, HDC dc, int x, int state) override;
    void DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r) override;
    void DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width, const TRect& r) override;
    void DrawCloseButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    void DrawMDIButton(TCustomdxBarControl* barControl, int kind, const TRect& r, HDC dc, bool hot,
                       bool pressed) override;

protected:
    // The docked border (a raised inner edge) round r; r comes back inside it.
    static void DrawDockedBorder(HDC dc, TRect& r);
    // One grip bar: a raised inner edge round a face-coloured inside, taken out of the clip so that
    // the bar's background leaves it alone.
    static void DrawGripBar(HDC dc, const TRect& r);
    // The finger's strip of the docked bar, `thickness` wide, `indent` from the inner border r.
    static TRect FingerStrip(TCustomdxBarControl* barControl, const TRect& r, int indent, int thickness);
};

#include "controls/bars/bar_painter_enhanced.h"
