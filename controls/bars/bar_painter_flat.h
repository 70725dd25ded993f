#pragma once

#include "controls/bars/bar_painter.h"

// The flat look: no 3-D edges; hot and checked items get a one-pixel selection frame and light
// mixes of the system colours; menus are window-coloured with a glyph column in a lightened face;
// a button whose drop-down menu is open merges with the menu (its frame stays open on that side).
class TdxBarFlatPainter : public TdxBarPainter
{
    DECLARE_CLASS(TdxBarFlatPainter, TdxBarPainter)
public:
    TdxBarFlatPainter() = default;

    // Metrics.
    bool IsFlatButtons() override;
    bool GetFlatStyleFlag(TCustomdxBarControl* barControl) override;
    bool BarAllowQuickCustomizing(TCustomdxBarControl* barControl) override;
    int GetCaptionButtonsExtra() override;
    int GetDropDownMenuOffset() override;
    int GetMarkIndent() override;
    bool IsFlatLook() override;
    void GetButtonBorders(TRect& r, int& extra) override;
    TPoint GetButtonOffsets() override;
    int GetButtonSizeExtra() override;
    int GetButtonArrowWidth(TdxBarManager* manager) override;
    int GetLargeButtonArrowWidth(TdxBarManager* manager) override;
    int GetItemTextIndent(TdxBarItemControl* control) override;
    int GetMenuItemExtraHeight(TdxBarItemControl* control) override;
    int GetFingerIndent() override;
    int GetFingerWidth() override;
    int SubMenuBeginGroupIndent() override;
    int GetBarSeparatorSize() override;
    int GetBarSeparatorOffset() override;
    int GetEmptyBarHeight() override;
    bool BarHasShadow(TCustomdxBarControl* barControl) override;
    HBRUSH GetBarBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetDockedBarBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetCheckedBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetPressedBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetHotBrush(TCustomdxBarControl* barControl) override;
    HBRUSH GetBackgroundBrushEx(TCustomdxBarControl* barControl) override;
    HBRUSH GetSubMenuBrush(TCustomdxBarControl* menu) override;
    void GetSubMenuFrameBrush(TCustomdxBarControl* menu, HBRUSH& brush) override;
    int GetSubMenuTextIndent(TdxBarItemControlDrawParams* params) override;
    int GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu) override;
    int GetSubMenuItemSpacing() override;
    int GetSubMenuBorderSize() override;
    int GetSubMenuSeparatorSize() override;
    void CalcSubMenuSeparatorRect(TCustomdxBarControl* menu, TdxBarItemControl* item, TRect& r,
                                  const TRect& itemRect) override;
    void AdjustSubMenuItemHeight(int& n) override;
    void AdjustSubMenuItemWidth(int& n) override;
    int GetSubMenuTextHeight(TcxCanvas* canvas) override;
    int GetMinItemHeight() override;
    void DeflateSubMenuRect(TCustomdxBarControl* menu, TRect& r) override;
    void CalcSubMenuGlyphSize(TcxCanvas* canvas, int textHeight, int& markHeight, int& glyphSize) override;
    int GetCheckSize(int h) override;
    int GetComboExtra() override;
    void GetEditBorderRect(TRect& r) override;
    int GetEditIndent() override;
    int GetEditCaptionSpacing() override;
    int GetEditCaptionIndent() override;
    void GetEditMargins(TRect& r) override;
    HBRUSH GetEditBrush(TdxBarItemControl* control) override;
    DWORD GetEditTextFlags() override;
    bool IsEditCaptionSelected() override;
    bool IsFlatMenuEdit() override;
    bool IsEditSelected(TdxBarItemControlDrawParams* params) override;
    void CalcSpinParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r) override;
    int GetInPlaceSubItemExtra() override;
    TColor GetCaptionColor(bool active) override;
    TColor GetCaptionGlyphColor(TCustomdxBarControl* barControl, int state) override;
    int GetMarkElementColorIndex(TCustomdxBarControl* barControl) override;
    void GetFloatingCaptionTextOffset(TCustomdxBarControl* barControl, int& x, TRect& r) override;
    void CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r) override;
    void AdjustListItemTextRect(TRect& r) override;

    // Drawing.
    void DrawButtonLikeControl(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, bool glyphHidden,
                          int iconSize, const TRect& r) override;
    HBRUSH GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates& states) override;
    void GetItemColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& textColor) override;
    void DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, HBRUSH brush,
                          const TRect& r) override;
    void DrawCheckMark(TdxBarItemControl* control, HDC dc, int scale, int y, int x) override;
    void DrawArrowAt(TdxBarItemControlDrawParams* params, const TPoint& p, int direction) override;
    void DrawLowered(HDC dc, TRect& r) override;
    void DrawEditButtonFace(TdxBarItemControl* control, HDC dc, bool pressed, bool raised, bool enabled,
                            const TRect& r) override;
    void DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush) override;
    void DrawComboButtonFace(TdxBarItemControl* control, HDC dc, int orientation, HBRUSH brush, bool selected,
                             bool pressed, const TRect& r) override;
    void GetComboButtonColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& color) override;
    void DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r) override;
    void DrawEditCaption(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void PrepareEditWindow(TdxBarItemControl* editControl, HWND wnd) override;
    void SelectAllEditText(TdxBarItemControl* editControl, HWND wnd, bool flag) override;
    void DrawPushButton(HDC dc, bool pressed, const AnsiString& text, const TRect& r) override;
    void DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                          const TRect& r) override;
    void DrawCaptionDropButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    void DrawCloseButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    void DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawMarkState(TCustomdxBarControl* barControl, HDC dc, const TRect& r, int state) override;
    void DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width, const TRect& r) override;
    void DrawExpandButtonFrame(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawScrollButtonSeparator(TCustomdxBarControl* menu, bool bottom) override;
    void DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params, const TRect& r,
                                  TcxCanvas* canvas) override;
    void DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r) override;
    void DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r) override;

    // The operations the flat look adds to the table, in their order.
    virtual void DrawItemFrame(TdxBarItemControl* control, HDC dc, bool down, bool selected, int orientation,
                               HBRUSH brush, const TRect& r);
    virtual void DrawSelectionFrame(HDC dc, const TRect& r);
    virtual HBRUSH GetItemNormalBrush(TdxBarItemControl* control);
    virtual HBRUSH GetStaticBorderBrush(TdxBarItemControl* control, int style);
    virtual void DrawOpenMenuMarkFrame(TCustomdxBarControl* barControl, HDC dc, TCustomdxBarControl* menu,
                                       const TRect& r);
    virtual void DrawOpenMenuButtonFrame(TCustomdxBarControl* barControl, HDC dc, TCustomdxBarControl* menu,
                                         TdxBarItemControl* control, const TRect& r);
    virtual void DrawFlatBorder(TCustomdxBarControl* barControl, HDC dc, const TRect& r);
    virtual void FillOpenMenuButton(TCustomdxBarControl* barControl, HDC dc, TdxBarItemControl* control,
                                    const TRect& r, const TRect& bounds);
    virtual TColor GetMenuSeparatorColor();

protected:
    // A toolbar button that shows its caption beside a small glyph: its face (fill and frame) spans
    // the whole button, not only the glyph square.
    static bool HasCaptionFace(TdxBarItemControlDrawParams* params);
    // The one-pixel ring round a menu row that is not selected, and the fills of the row round its
    // glyph column; the Office 2003 look gives them its colours.
    virtual void DrawMenuRowRing(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void FillMenuRow(TdxBarItemControlDrawParams* params, const TdxBarButtonStates& states, const TRect& r,
                             const TRect& glyphColumn);
    // The caption and right-aligned shortcut of a menu row, left from r.Left. The menus' own text
    // operation replaces this seam once the sub-menu window lands.
    virtual void DrawMenuRowText(TdxBarItemControlDrawParams* params, const TRect& r);
    // Brush n (0 border, 1 bar, 2 checked, 3 pressed, 4 selected) of the control's manager; the
    // button face when no manager is at hand.
    static HBRUSH FlatBrush(TCustomdxBarControl* barControl, int index);
};

// The Office 2003 painter derives from this one; included last so either header may come first.
#include "controls/bars/bar_painter_office2003.h"
