#pragma once

#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_skin_interface.h"

// Part and colour ids of the skin, in their one number space.
namespace skin_part
{
inline constexpr int kBar = 1;                 // toolbar background, floating frame and caption
inline constexpr int kButton = 3;              // small button face, selected menu row, editor button frame
inline constexpr int kSplitArrow = 4;          // arrow part of a small split button
inline constexpr int kSplitMain = 5;           // main part of a small split button
inline constexpr int kLargeButton = 6;
inline constexpr int kLargeSplitArrow = 7;
inline constexpr int kLargeSplitMain = 8;
inline constexpr int kEditButton = 11;         // background of a hosted editor's button
inline constexpr int kProgressBackground = 30;
inline constexpr int kProgressFill = 31;
inline constexpr int kProgressFrame = 32;
inline constexpr int kMark = 336;
inline constexpr int kMarkAlternative = 337;
inline constexpr int kDropDownArrow = 340;
inline constexpr int kLargeMenuArrow = 350;
inline constexpr int kSmallArrow = 360;
inline constexpr int kDetachBar = 370;
inline constexpr int kMenuGlyphColumn = 380;
inline constexpr int kMenuItemArea = 390;
inline constexpr int kMenuSeparator = 400;
inline constexpr int kMenuDivider = 410;
inline constexpr int kCheckBehindGlyph = 430;
inline constexpr int kCheckNoGlyph = 440;
inline constexpr int kExpandArrows = 442;
inline constexpr int kScrollButton = 446;
inline constexpr int kMenuOutline = 450;
inline constexpr int kAppMenuOutline = 451;
inline constexpr int kAppMenuTop = 452;
inline constexpr int kAppMenuBottom = 453;
inline constexpr int kGroupButton = 460;
inline constexpr int kGroupLeftBorder = 470;
inline constexpr int kGroupSeparator = 480;
inline constexpr int kGroupRightBorder = 490;
inline constexpr int kGroupSplitSeparator = 500;
} // namespace skin_part

namespace skin_color
{
inline constexpr int kEditBackground = 9;
inline constexpr int kEditBorder = 10;
inline constexpr int kEditorButtonFrame = 12;
inline constexpr int kSpinButton = 13;
inline constexpr int kSeparatorBackground = 20;
inline constexpr int kItemText = 335;
inline constexpr int kDetachFill = 375;
inline constexpr int kExtraPaneFill = 395;
inline constexpr int kLargeItemDivider = 420;
inline constexpr int kEditorButtonArrow = 425;
inline constexpr int kAppMenuSide = 454;
inline constexpr int kAppMenuInnerFrame = 455;
inline constexpr int kAppMenuOuterFrame = 456;
} // namespace skin_color

// The states the painter sends with item parts.
namespace skin_state
{
inline constexpr int kNormal = 0, kDisabled = 1, kHot = 2, kSelected = 3, kPressed = 4, kDroppedDown = 5,
                     kDown = 6, kDownHot = 7, kSelectedDisabled = 8;
} // namespace skin_state

// The bar painter that asks a skin to paint numbered parts in numbered states instead of drawing
// edges and fills itself. The skin object is handed over at construction and is neither owned nor
// freed; its IdxSkin interface is asked for at every use, so a skin object that switches its
// current skin is followed at once, and one without the interface leaves every skinned part
// undrawn. The ribbon's bar painters derive from this one and give it the skin object.
class TdxBarSkinnedPainter : public TdxBarOffice11Painter
{
    DECLARE_CLASS(TdxBarSkinnedPainter, TdxBarOffice11Painter)

public:
    explicit TdxBarSkinnedPainter(TObject* skin = nullptr) : FSkin(skin) {}

    TObject* GetSkinObject() const { return FSkin; }
    // The skin interface of the skin object; empty when it has none.
    InterfacePtr<IdxSkin> GetSkin() const;

    // --- The states ---------------------------------------------------------------------------------
    // Parts of static items, edits and edit buttons.
    static int GetGeneralState(const TdxBarItemControlDrawParams* params, int partIndex);
    // A button face: part 0 the main part, 1 the arrow part of a split drop-down button.
    static int GetPartState(const TdxBarItemControlDrawParams* params, int partIndex);
    // The parts of an edit (kEditPartBox, kEditPartButton, kEditPartExtra).
    int GetEditPartState(TdxBarItemControlDrawParams* params, int partIndex);
    // A spin button (1 upper, 2 lower).
    static int GetSpinPartState(const TdxBarItemControlDrawParams* params, int partIndex);
    static int GetBarState(TCustomdxBarControl* barControl);
    static int GetMarkPartState(TCustomdxBarControl* barControl);

    // --- Overrides of the painter table --------------------------------------------------------------
    // Bars.
    bool UsesSkin() override;
    void DrawBarControlBackground(TCustomdxBarControl* barControl) override;
    bool FillsBarControlBackground() override { return false; }
    void DrawBarNonClient(TCustomdxBarControl* barControl, HDC dc) override;
    void GetFloatingCaptionRect(const TRect& r, TRect& caption) override;
    void GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                          bool hasScrollArrows) override;
    int GetStyleMetric() override;
    void DrawBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush, const TRect& origin,
                           const TRect& r) override;
    void DrawDockedBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                 const TRect& origin, const TRect& r) override;
    void DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                          const TRect& r) override;
    void DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    void AfterResize(HWND wnd, const TRect& windowRect, bool popup) override;
    int GetEmptyBarHeight() override;
    int GetEmptyBarWidth(TCustomdxBarControl* barControl) override;

    // Buttons.
    void DrawButtonLikeControl(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, bool glyphHidden,
                          int iconSize, const TRect& r) override;
    void DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush) override;
    void DrawDropDownButtonPart(TdxBarItemControlDrawParams* params, TRect r) override;
    void DrawDropDownArrowPart(TdxBarItemControlDrawParams* params, TRect r) override;
    void CorrectLargeTextRect(TdxBarItemControlDrawParams* params, TRect& layout) override;
    void CalcItemTextRect(TdxBarItemControlDrawParams* params, TRect& r, unsigned& align,
                          const TRect& glyphRect) override;
    void CalcCaptionSize(TdxBarItemControlDrawParams* params, TRect& r) override;
    void CalcTextRect(TdxBarItemControlDrawParams* params, int& x) override;
    int GetButtonHeightIndent() override;
    int GetButtonWidthIndent() override;
    int AddButtonHeightIndent(int a) override;
    int AddButtonWidthIndent(int a) override;
    void GetMinButtonSize(TSize& size) override;
    int GetButtonArrowWidth(TdxBarManager* manager) override;
    int GetButtonSizeExtra() override;
    int GetDropDownButtonWidthExtra() override;
    int GetGlyphScale(TCustomdxBarControl* barControl, int charWidth) override;
    void FillItemBackgroundRect(TdxBarItemControl* control, HDC dc, bool solid, HBRUSH brush, const TRect& r) override;

    // Text.
    int GetTextHeight(TcxCanvas* canvas) override;
    TColor GetTextColor(TdxBarItemControl* control, bool selected, bool flat) override;
    TColor GetEnabledTextColor(TdxBarItemControl* control, bool selected, bool flat) override;
    void GetDisabledTextColors(TdxBarItemControl* control, bool selected, TColor& shadow, TColor& text,
                               bool flat) override;
    void GetItemMargins(TRect& r) override;
    void CalcLargeGlyphRect(TdxBarItemControl* control, const TSize& glyphSize, TRect& r, TdxBarGlyphLayout layout,
                            bool captionShown, bool vertical) override;

    // Menus.
    void DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawSubMenuBackground(TCustomdxBarControl* menu, HDC dc, TColor color, HBRUSH brush, const TRect& r) override;
    void DrawSubMenuScrollArea(TCustomdxBarControl* menu, bool bottom) override;
    void DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params, const TRect& r,
                                  TcxCanvas* canvas) override;
    void DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r) override;
    void DrawExpandArrows(TCustomdxBarControl* menu, HDC dc, bool hot, const TRect& r) override;
    void DrawExpandButtonFrame(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawScrollButtonBackground(TCustomdxBarControl* menu, bool bottom) override;
    bool GetSubMenuBorderExtra() override;
    int GetScrollButtonHeight(TCustomdxBarControl* menu) override;
    void CalcScrollArrowSize(int textHeight, int& size, int& rest) override;
    int GetSubMenuSeparatorSize() override;
    int GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu) override;
    int GetSubMenuItemHeight(TCustomdxBarControl* menu) override;
    int GetSubMenuItemTextPadding() override;
    int GetSubMenuItemFramePadding() override;
    int GetSubMenuTextHeight(TcxCanvas* canvas) override;
    int GetSubMenuTextIndent(TdxBarItemControlDrawParams* params) override;
    int GetMinItemHeight() override;
    void AdjustSubMenuItemHeight(int& n) override;
    int GetSeparatorSize(TdxBarItemControlDrawParams* params) override;

    // The application menu.
    void DrawApplicationMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r) override;
    void DrawApplicationMenuBackground(TCustomdxBarControl* menu, TcxCanvas* canvas, const TRect& r,
                                       HBRUSH brush) override;
    void GetApplicationMenuMargins(TRect& r) override;
    void DrawExtraMenuBackground(TCustomdxBarControl* control, TcxCanvas* canvas, TColor color, HBRUSH brush,
                                 const TRect& r) override;
    void DrawExtraMenuSeparator(TCustomdxBarControl* control, TcxCanvas* canvas, bool horizontal, HBRUSH brush,
                                const TRect& r) override;

    // Hints: drawn in the screen-tip look through the skin.
    TObject* CreateHintViewInfo(TdxBarManager* manager, const AnsiString& text, TObject* screenTip,
                                const AnsiString& shortCut = {}) override;
    using TdxBarOffice11Painter::GetHintPosition;
    TPoint GetHintPosition(TCustomdxBarControl* barControl, const TRect& itemRect, int hintHeight,
                           const TPoint& p0) override;

    // Edits.
    TdxBarManagerStyle GetEditorPaintStyle(TdxBarManager* manager) override;
    TColor GetEditBackgroundColor(TdxBarItemControlDrawParams* params) override;
    void DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r) override;
    void DrawEditCaption(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawEditCaptionArea(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawEditFrame(HDC dc, TColor color, const TRect& r) override;
    bool EditHasBorder() override;
    bool IsEditHot(TdxBarItemControlDrawParams* params) override;
    bool ReducesWrappedEditHeight() override;
    bool IsEditFocused(TdxBarItemControlDrawParams* params) override;
    bool PaintsEditorButtonContent() override;
    bool PaintsEditorButtonBackground(int state) override;
    bool IsEditCaptionPainted() override;
    bool IsEditSelected(TdxBarItemControlDrawParams* params) override;
    void DrawEditorButtonBackground(TdxBarItemControlDrawParams* params, int state, HBRUSH brush,
                                    const TRect& r) override;
    void DrawEditorButtonContent(TdxBarItemControlDrawParams* params, int state, const TRect& r) override;
    void DrawComboDropDownButton(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void DrawEllipsisButton(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void GetComboButtonRect(TRect& r) override;
    void GetSpinButtonMargins(TdxBarItemControlDrawParams* params, TRect& r) override;
    void GetSpinButtonBorders(TRect& r) override;

    // Spin buttons.
    void DrawSpinButton(TdxBarItemControlDrawParams* params, const TRect& r, int part) override;
    void FillSpinButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r) override;
    TColor GetSpinButtonColor() override;
    void CalcSpinButtonPos(TdxBarItemControlDrawParams* params, const TRect& r, TPoint& p, int part) override;
    void GetSpinArrowSize(int h, TSize& size) override;
    void CalcSpinButtonRect(const TRect& r, int part, TRect& button) override;
    void CalcSpinParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r) override;
    void AdjustSpinEditRect(TdxBarItemControlDrawParams* params, TRect& r) override;
    void AdjustColorComboRect(TRect& r) override;

    // Progress bars, statics and separators.
    void DrawProgressFrame(TdxBarItemControlDrawParams* params, const TRect& r) override;
    void FillProgressRect(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush) override;
    void FillProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush) override;
    void DrawStaticBorder(TdxBarItemControlDrawParams* params, TRect& r) override;
    bool HasStaticBackgroundColor(TdxBarItemControlDrawParams* params) override;
    void DrawSeparatorBackground(TdxBarItemControlDrawParams* params, const TRect& r) override;

    // Others.
    void DrawArrowAt(TdxBarItemControlDrawParams* params, const TPoint& p, int direction) override;
    void FillRectByColor(TcxCanvas* canvas, const TRect& r, TColor color) override;

    // --- Operations of its own ------------------------------------------------------------------------
    // The caption of an item: one line, or for large items the lines that fit the width (at least
    // kLargeCaptionLines) with the arrow spacer and glyph after the last line of a drop-down item.
    virtual void DrawSkinItemText(TdxBarItemControlDrawParams* params, const TRect& r, unsigned flags);
    static constexpr int kLargeCaptionLines = 2;

protected:
    // Paints one part when the skin object has the interface; nothing otherwise.
    void DrawPart(HDC dc, const TRect& r, int partId, int state) const;
    TColor PartColor(int colorId, int state) const;
    // The three bands of a menu background inside inner, clipped to area.
    void DrawMenuBands(TCustomdxBarControl* menu, HDC dc, const TRect& area);
    // A line two pixels thick centred in r: first the top (left) row, then the second.
    static void DrawTwoPixelLine(HDC dc, const TRect& r, bool horizontal, TColor first, TColor second);
    // The button faces of a toolbar button, with the edges of button groups.
    void DrawButtonFaces(TdxBarItemControlDrawParams* params, const TRect& r);

private:
    TObject* FSkin;  // link; the ribbon owns the skin object and outlives its painters
};
