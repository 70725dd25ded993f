/*
 * Gives bars, docks, menus and item controls one polymorphic interface for their sizes, colours
 * and drawing, so that a style changes the look by overriding single operations. Operations build
 * on one another: borders come from frame and caption metrics, and marks and separators ask for
 * their colours and offsets. Results often come back through reference arguments, and some
 * rectangles hold four side widths instead of a position. The small state record and the
 * orientation and paint-part constants carry the facts of one item between the drawing steps. The
 * style headers come at the end because a derived class needs the complete base before it.
 */
#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"
#include "platform/rtl/windows_types.h"

// Pointers to these classes are all this header needs, so naming them is enough; code that calls
// their members includes their own headers.
class TBitmap;
class TControl;
class TCustomImageList;
class TcxCanvas;
class TCustomdxBarControl;
class TdxBarItemControl;
class TdxBarItemControlDrawParams;

// Where a large glyph sits beside its caption.
enum TdxBarGlyphLayout : unsigned char
{
    // CalcLargeGlyphRect takes one of these values. They count up from 0 in this order, so a new
    // value belongs at the end if the existing numbers are to stay.
    glLeft,
    glRight,
    glTop,
    glBottom
};

// The facts a button face is drawn from, passed through the glyph and border operations.
struct TdxBarButtonStates
{
    // This is the one flag that starts as true. A record made without further settings therefore
    // describes an enabled, idle button on a horizontal bar.
    bool Enabled = true;
    bool Selected = false;
    bool Pressed = false;
    // Down and Pressed are independent, and a checked button can be pressed as well. Code that
    // chooses a look has to allow for both being set.
    bool Down = false;
    bool DroppedDown = false;
    bool ArrowPart = false;
    bool Lowered = false;
    bool RarelyUsed = false;
    bool OwnColor = false;
    bool GlyphShadow = false;
    // The field is a plain int, so the compiler does not check it; the kBarOrientation constants
    // below carry the same three values and should be used to set it.
    int Orientation = 0;  // 0 horizontal bar, 1 menu, 2 vertical bar
};

// The draw-parameter orientations.
inline constexpr int kBarOrientationHorizontal = 0;
inline constexpr int kBarOrientationMenu = 1;
inline constexpr int kBarOrientationVertical = 2;
// Paint parts.
inline constexpr unsigned char kPaintPartGlyph = 1;
// The values are separate bits, so glyph and caption together are 1 | 2 = 3 in the paintParts byte
// of DrawGlyphAndTextInRect. A further part would need 4, not 3.
inline constexpr unsigned char kPaintPartCaption = 2;

// The painter interface of the bar library: one ordered table of virtual operations for the
// metrics, colours and drawing of bars, docks, floating frames, menus and every item kind. The
// order is fixed; every style painter keeps it and only overrides. A painter holds no state: each
// operation works on its arguments, on system colours and metrics read at the call, and on
// brushes owned by others (returned brushes are borrowed; a brush an operation makes for itself is
// deleted before it returns; clip regions it changes are restored).
//
// The base answers are a plain classic look with no 3-D edges. Menu operations whose drawing
// needs the menu window do nothing here until that window exists; their metrics are answered.
class TdxBarPainter : public TObject
{
    // The counterpart of IMPLEMENT_CLASS(TdxBarPainter) in the source file; a derived painter that
    // takes part in the class tables needs a pair of its own.
    DECLARE_CLASS(TdxBarPainter, TObject)

public:
    TdxBarPainter() = default;

    // The brush is the one the bar control answers, not a direct call to this painter's
    // GetBarBrush, so a choice made by the control itself is respected.
    virtual void DrawBarControlBackground(TCustomdxBarControl* barControl);
    // True when DrawBarControlBackground does no more than fill the client area with the bar's
    // brush; an override drawing anything else answers false.
    virtual bool FillsBarControlBackground() { return true; }
    virtual void DrawBarNonClient(TCustomdxBarControl* barControl, HDC dc);
    // The base reads r once, before anything is changed, so the same variable may be passed for
    // both arguments. An override should keep to that if callers come to rely on it.
    virtual void GetFloatingCaptionRect(const TRect& r, TRect& caption);
    virtual bool UsesSkin();
    virtual void CalcItemTextRect(TdxBarItemControlDrawParams* params, TRect& r, unsigned& align, const TRect& glyphRect);
    virtual void DrawButtonBorder(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, HBRUSH brush,
                                  const TRect& r);
    // The position is passed as y before x, after the scale. All three are ints, so swapped
    // arguments compile without a word; DrawComboArrow and DrawDownTriangle share this order.
    virtual void DrawCheckMark(TdxBarItemControl* control, HDC dc, int scale, int y, int x);
    // r is passed by value, so an implementation can narrow its copy while the caller's rectangle
    // stays as it was.
    virtual void DrawEmptyGlyphArea(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, bool inflate,
                                    HBRUSH brush, TRect r);
    virtual void DrawGlyph(TdxBarItemControl* control, HDC dc, int imageIndex, const TdxBarButtonStates& states,
                           TCustomImageList* images, TBitmap* glyph, TRect r, bool inflate, HBRUSH brush);
    virtual void DrawArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool flat);
    virtual void DrawSizedArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool flat, int size);
    virtual TColor GetTextColor(TdxBarItemControl* control, bool selected, bool flat);
    // The shadow colour comes before the text colour here, while GetItemTextColors returns the
    // text first. Both are TColor references, so mixing up the order goes unnoticed by the
    // compiler.
    virtual void GetDisabledTextColors(TdxBarItemControl* control, bool selected, TColor& shadow, TColor& text,
                                       bool flat);
    virtual TColor GetEnabledTextColor(TdxBarItemControl* control, bool selected, bool flat);
    // flat stands before selected in this signature, the reverse of GetTextColor and
    // GetEnabledTextColor. Check the order when passing these flags on from one to another.
    virtual void GetItemTextColors(TdxBarItemControl* control, bool enabled, TColor& text, TColor& shadow, bool flat,
                                   bool selected);
    virtual bool MakeDisabledImagesFaded(TCustomdxBarControl* barControl);
    virtual bool HasTransparentButtonFaces(TdxBarItemControl* control, HBRUSH brush, const TRect& r);
    virtual bool SubMenuBackgroundHasGlyphColumn();
    virtual bool IsPressedLook(int orientation, bool flag);
    virtual bool SkipsPressedTextShift(TdxBarItemControl* control);
    // The base places the hint 20 pixels below p0 and does not look at the item's rectangle. The
    // form with a height calls this one, so overriding this form serves both. A derived class that
    // declares one of the two hides the other name for calls made through that class, unless it
    // adds a using declaration.
    virtual TPoint GetHintPosition(TCustomdxBarControl* barControl, const TRect& itemRect, const TPoint& p0);
    // The same with the height of the hint to be shown (a hint near the screen's bottom goes above).
    virtual TPoint GetHintPosition(TCustomdxBarControl* barControl, const TRect& itemRect, int hintHeight,
                                   const TPoint& p0);
    // The view info of a bar hint (CreateBarHintViewInfo): the base look passes no skin.
    // The shortcut text stays apart from the hint so that a tip's header can keep it; callers
    // that joined it to the hint pass none.
    virtual TObject* CreateHintViewInfo(TdxBarManager* manager, const AnsiString& text, TObject* screenTip,
                                        const AnsiString& shortCut = {});
    // True below a height of 17, so 16 is thin and 17 is not. The answer moves the mark on short
    // bars: DrawMark lowers its triangle by one pixel and DrawMarkChevron starts its strokes at 3
    // in place of 4.
    virtual bool IsThinBar(const TRect& r);
    // The flag selects between the system's active and inactive caption colour.
    // DrawFloatingCaption passes the bar's real state, while DrawCaptionButton asks for the active
    // colour.
    virtual TColor GetCaptionColor(bool active);
    virtual TColor GetActiveCaptionTextColor();
    // state is the bar's mark state as DrawCaptionDropArrow reads it. The base answers the caption
    // text colour for every state; a style with a hot or pressed arrow tells them apart here.
    virtual TColor GetCaptionGlyphColor(TCustomdxBarControl* barControl, int state);
    virtual void DrawResizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r);
    virtual void DrawCaptionDropArrow(TCustomdxBarControl* barControl, HDC dc, const TRect& r);
    // x is the coordinate along the bar: a real x on horizontal bars, but a y on vertical ones,
    // where the method turns the shape and places it from the right edge. An override has to make
    // the same distinction.
    virtual void DrawMarkChevron(TCustomdxBarControl* barControl, HDC dc, int x, int state);
    virtual void DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r);
    virtual void DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r);
    // x comes in with the default start of the text and keeps it when the bar has no caption
    // buttons; otherwise it becomes 3 pixels past their right edge. r is writable too, and
    // DrawFloatingCaption goes on to centre and clip the text with it, so a change made here takes
    // effect there.
    virtual void GetFloatingCaptionTextOffset(TCustomdxBarControl* barControl, int& x, TRect& r);
    // The answer is a system colour index such as COLOR_BTNTEXT, not a TColor. DrawMark adds the
    // high bit itself, so an override that returned a finished colour would be turned into
    // something else.
    virtual int GetMarkElementColorIndex(TCustomdxBarControl* barControl);
    virtual void GetItemMargins(TRect& r);
    virtual void CalcCaptionSize(TdxBarItemControlDrawParams* params, TRect& r);
    virtual void CalcTextRect(TdxBarItemControlDrawParams* params, int& x);
    virtual void DrawEllipsisDot(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawEllipsisDots(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual int GetEllipsisDotsOffset(int a);
    virtual void CalcEllipsisButtonRect(TdxBarItemControlDrawParams* params, const TRect& r, TRect& button);
    virtual void DrawComboArrow(TdxBarItemControl* control, HDC dc, TColor color, int size, int y, int x);
    virtual void DrawDownTriangle(TdxBarItemControl* control, HDC dc, TColor color, int size, int y, int x);
    virtual void FillRectByColor(TcxCanvas* canvas, const TRect& r, TColor color);
    virtual void DrawScrollArrow(TCustomdxBarControl* menu, HDC dc, int direction, TColor color);
    virtual void DrawSubMenuScrollButton(TCustomdxBarControl* menu, bool bottom);
    virtual void DrawScrollButtonBackground(TCustomdxBarControl* menu, bool bottom);
    virtual void DrawScrollButtonSeparator(TCustomdxBarControl* menu, bool bottom);
    virtual void GetScrollButtonRect(TCustomdxBarControl* menu, bool bottom, TRect& r);
    virtual int GetScrollButtonHeight(TCustomdxBarControl* menu);
    // size and rest are both results, and both are int references, so their order at the call has
    // to be watched.
    virtual void CalcScrollArrowSize(int textHeight, int& size, int& rest);
    virtual void DrawExpandArrows(TCustomdxBarControl* menu, HDC dc, bool hot, const TRect& r);
    virtual void DrawExpandButton(TCustomdxBarControl* menu, const TRect& r, bool hot);
    virtual void DrawExpandButtonFrame(TCustomdxBarControl* menu, HDC dc, const TRect& r);
    // The answer is a yes or no despite the wording of the name. Used in a sum it counts as 0 or
    // 1.
    virtual bool GetSubMenuBorderExtra();
    virtual void AdjustListItemTextRect(TRect& r);
    virtual void DrawArrowAt(TdxBarItemControlDrawParams* params, const TPoint& p, int direction);
    virtual void DrawCenteredText(HDC dc, const TRect& r, bool opaque, const AnsiString& text, int shift);
    // The slot of the virtual constructor: runs once after the shared instance is made. Painters
    // hold no state, so no painter has anything to set up.
    virtual void Create();
    virtual void CorrectLargeTextRect(TdxBarItemControlDrawParams* params, TRect& layout);
    // parts is a bare pointer without a length, here and in the three operations that follow.
    // Caller and override must agree on how many rectangles it leads to, or the override writes
    // past the end.
    virtual void CalcEllipsisEditParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r);
    virtual void CalcComboParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r);
    virtual void CalcEditParts(TdxBarItemControlDrawParams* params, TRect* parts);
    virtual void CalcSpinParts(TdxBarItemControlDrawParams* params, TRect* parts, const TRect& r);
    // The base accepts a null bar and a null barControl. Without a bar a docked request is
    // measured as if docked at the top, and without a control no mark is assumed, so
    // GetBorderExtra is used in place of GetFingerWidth.
    virtual void GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                                  bool hasScrollArrows);
    virtual int GetStyleMetric();
    virtual int GetEmptyBarHeight();
    // The control is read without a test and must not be null; its item links may be.
    virtual int GetEmptyBarWidth(TCustomdxBarControl* barControl);
    virtual int GetItemTextIndent(TdxBarItemControl* control);
    virtual int GetTextHeight(TcxCanvas* canvas);
    virtual int GetDefaultIndent();
    virtual void CalcLargeGlyphRect(TdxBarItemControl* control, const TSize& glyphSize, TRect& r,
                                    TdxBarGlyphLayout layout, bool captionShown, bool vertical);
    virtual void FillItemBackgroundRect(TdxBarItemControl* control, HDC dc, bool solid, HBRUSH brush, const TRect& r);
    virtual void DrawItemFrameRect(TdxBarItemControl* control, HDC dc, bool solid, HBRUSH brush, const TRect& r);
    virtual void DrawDisabledEllipsisDot(TdxBarItemControl* control, HDC dc, const TRect& r);
    virtual void DrawItemBarBackground(TdxBarItemControl* control, TcxCanvas* canvas, HBRUSH brush, const TRect& r);
    // textRect is the one rectangle here that an implementation can change for the caller;
    // glyphArea and r are read-only.
    virtual void DrawGlyphAndTextInRect(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                        bool glyphHidden, int iconSize, unsigned char paintParts, TRect& textRect,
                                        const TRect& glyphArea, const TRect& r);
    virtual void DrawGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                  bool glyphHidden, int iconSize, const TRect& r);
    virtual void DrawContainerItem(TdxBarItemControlDrawParams* params, const TRect& r);
    // Five booleans follow one another between flags and align: flatText, clip, vertical,
    // selected, enabled. The compiler accepts them in any order, and it also converts silently
    // between them and the unsigned arguments on both sides.
    virtual void DrawItemText(TdxBarItemControl* control, HDC dc, unsigned flags, bool flatText, bool clip,
                              bool vertical, bool selected, bool enabled, unsigned align, TRect r,
                              const AnsiString& text);
    virtual void DrawLowered(HDC dc, TRect& r);
    virtual void DrawEditButtonFace(TdxBarItemControl* control, HDC dc, bool pressed, bool raised, bool enabled,
                                    const TRect& r);
    virtual void GetItemColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& textColor);
    virtual void GetButtonBorders(TRect& r, int& extra);
    virtual HBRUSH GetItemBrush(TdxBarItemControl* control, const TdxBarButtonStates& states);
    virtual int GetPressedGlyphShift();
    // The shift of a down (checked) button's glyph; pressed tells whether it is pressed too.
    virtual int GetDownGlyphShift(TdxBarItemControl* control, bool pressed);
    virtual bool IsFlatButtons();
    virtual bool UseFlatTextColors();
    virtual bool AllowsGlyphShadow();
    virtual int GetButtonSizeExtra();
    virtual int GetMenuItemExtraHeight(TdxBarItemControl* control);
    virtual int GetFingerIndent();
    // GetBarBorderRect and GetFloatingCaptionRect both start from this width and GetFrameHeight.
    // An override therefore moves the bar's contents and its caption together, which keeps them
    // from overlapping.
    virtual int GetFrameWidth();
    virtual int GetFrameHeight();
    // The width a docked bar without a visible mark gets on its leading side, where GetFingerWidth
    // would otherwise count: the left of a horizontal bar, the top of a vertical one.
    virtual int GetBorderExtra();
    virtual int GetFingerWidth();
    virtual int GetFingerOffset();
    virtual int GetButtonArrowWidth(TdxBarManager* manager);
    virtual int GetLargeButtonArrowWidth(TdxBarManager* manager);
    virtual int SubMenuBeginGroupIndent();
    // The base fills without any bitmap. FillDockControlBackground differs in this, as it uses the
    // manager's bar bitmap when its control is a bar.
    virtual void FillDockBackground(TControl* control, HDC dc, TColor color, HBRUSH brush, const TRect& origin,
                                    const TRect& r);
    virtual bool HasGradientBackground();
    virtual bool GetFlatStyleFlag(TCustomdxBarControl* barControl);
    // The base returns null for a control that is not a bar control, so test the answer before
    // filling with it.
    virtual HBRUSH GetControlBrush(TControl* control);
    virtual void DrawDockedBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                         const TRect& origin, const TRect& r);
    virtual void FillDockControlBackground(TControl* control, HDC dc, TColor color, HBRUSH brush,
                                           const TRect& origin, const TRect& r);
    virtual void FillBarEmptyArea(TCustomdxBarControl* barControl, HDC dc);
    virtual bool BarHasShadow(TCustomdxBarControl* barControl);
    // GetDockedBarBrush falls back on this brush, and GetBackgroundBrushEx on GetDockedBarBrush. A
    // style that overrides this one alone changes all three.
    virtual HBRUSH GetBarBrush(TCustomdxBarControl* barControl);
    virtual HBRUSH GetDockedBarBrush(TCustomdxBarControl* barControl);
    virtual HBRUSH GetCheckedBrush(TCustomdxBarControl* barControl);
    virtual HBRUSH GetPressedBrush(TCustomdxBarControl* barControl);
    virtual HBRUSH GetHotBrush(TCustomdxBarControl* barControl);
    virtual int GetGlyphScale(TCustomdxBarControl* barControl, int charWidth);
    virtual int CalcEditControlHeight(TCustomdxBarControl* barControl, int textHeight);
    virtual TPoint GetButtonOffsets();
    // Does nothing in the base; popup lets an override treat menu windows and bars differently.
    virtual void AfterResize(HWND wnd, const TRect& windowRect, bool popup);
    virtual int GetCaptionButtonsExtra();
    // With false, as in the base, DrawMark leaves out the drop triangle. The chevrons do not
    // depend on this answer but on whether some of the bar's items did not fit.
    virtual bool BarAllowQuickCustomizing(TCustomdxBarControl* barControl);
    // Derived from GetBarSeparatorSize, so a style that changes just the size still gets its line
    // in the middle: a size of 8 gives an offset of 3.
    virtual int GetBarSeparatorOffset();
    virtual int GetBarSeparatorSize();
    // The base puts GetDockedBorderWidth on all four sides. Override that method for an even
    // border and this one when the sides differ; r holds widths, not coordinates.
    virtual void GetDockedBorderWidths(TCustomdxBarControl* barControl, TRect& r);
    virtual int GetDockedBorderWidth();
    // Answers 2 for all sides. GetBarBorderRect calls this with a null bar when it has none, so an
    // override that looks at the bar must test it first.
    virtual void GetSingleBorderRect(TdxBar* bar, TdxBarDockingStyle style, TRect& r);
    // GetBarBorderRect reserves this height, while GetFloatingCaptionRect uses
    // GetSmallCaptionHeight. The difference is the row DrawFloatingCaption paints below its
    // rectangle, so keep the two apart by at least that one pixel.
    virtual int GetFloatingCaptionHeight();
    virtual void FillCaptionBackground(TControl* control, HDC dc, HBRUSH brush, const TRect& r);
    virtual int GetSmallCaptionHeight();
    // Doubles as a switch: DrawFloatingCaption calls FillCaptionBackground just when this is not
    // 0. Overriding the fill alone has no effect there while this still answers 0.
    virtual int GetCaptionExtra();
    virtual void GetCaptionButtonSizeXY(TSize& size);
    // r is the part to paint, and origin fixes where a tiled bitmap starts. Repainting a small
    // part needs the same origin as painting the whole bar, or the pattern jumps at the edge of
    // the part.
    virtual void DrawBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor color, HBRUSH brush,
                                   const TRect& origin, const TRect& r);
    virtual void DrawBarSeparator(TCustomdxBarControl* barControl, HDC dc, bool horizontal, HBRUSH brush,
                                  const TRect& r);
    // The state is 0 for idle, 1 for hot and another value for pressed. In the last two the base
    // fills all of the inside, so a glyph on the button has to be drawn after this call.
    virtual void DrawCaptionButton(TCustomdxBarControl* barControl, HDC dc, int state, const TRect& r);
    virtual void DrawCloseButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r);
    virtual void DrawBarNonClientArea(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r);
    // width is passed by reference so that an override can hand a value back; the base draws
    // nothing and leaves it as it came.
    virtual void DrawFloatingFrame(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, int& width, const TRect& r);
    virtual void DrawFloatingCaption(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, bool active, TRect& r);
    virtual void DrawCaptionDropButton(TCustomdxBarControl* barControl, HDC dc, const TRect& r);
    virtual void DrawMarkButton(TCustomdxBarControl* barControl, TcxCanvas* canvas, HBRUSH brush, const TRect& r);
    virtual void DrawMDIButton(TCustomdxBarControl* barControl, int kind, const TRect& r, HDC dc, bool hot,
                               bool pressed);
    virtual void DrawBackgroundWithSizeGrip(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r);
    virtual void DrawBarBackgroundRect(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r);
    virtual int GetFloatingBorderExtraX();
    virtual void CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r);
    // InvalidateMark uses this as the area to repaint on a docked bar. The base answers an empty
    // rectangle, so a style that draws a mark there must override this, or the mark does not
    // refresh when its state changes. CalcBarSizingRect returns the same rectangle until it is
    // overridden itself.
    virtual void CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r);
    virtual void InvalidateMark(TCustomdxBarControl* barControl);
    // Added to the frame and caption at the top of a floating bar, as GetFloatingBorderExtraX is
    // on both sides and GetFloatingBorderExtraBottom below. Quick controls get none of the three.
    virtual int GetFloatingBorderExtraTop();
    virtual int GetFloatingBorderExtraBottom();
    virtual bool IsStandardFamily();
    virtual bool IsStandardFamilyEx();
    virtual int GetMarkSize();
    virtual int GetMarkThickness();
    // bounds is the whole bar in its own coordinates, and r the part to paint. A style with a
    // gradient has to work out its colours from bounds, as a gradient fitted to r would change
    // with every partial repaint.
    virtual void FillStatusBarBackground(TControl* control, HDC dc, TColor color, HBRUSH brush, const TRect& bounds,
                                         const TRect& r);
    // Besides the arrows this sets two other sizes: the width GetBarBorderRect keeps free on the
    // right of a borderless docked bar that scrolls, and the height of the grip strip in
    // DrawBackgroundWithSizeGrip.
    virtual void GetScrollArrowSize(TdxBarManager* manager, TSize& size);
    // Counts for docked status bars without a border; GetBarBorderRect adds it to the top side
    // there and nowhere else.
    virtual int GetStatusBarTopIndent(TdxBarManager* manager);
    virtual HBRUSH GetBackgroundBrushEx(TCustomdxBarControl* barControl);
    // Changes r in place and returns its new right edge, so that a caller can place the next part
    // from there.
    virtual int CalcSquareRect(TRect& r);
    virtual void DrawMarkState(TCustomdxBarControl* barControl, HDC dc, const TRect& r, int state);
    virtual int GetMarkIndent();
    // The base takes the size from the bar's FEmptyWidth and answers 0 when the item has no
    // control or the control no bar.
    virtual int GetSeparatorSize(TdxBarItemControlDrawParams* params);
    virtual void GetCaptionTextMargins(TRect& r);
    virtual int GetButtonHeightIndent();
    virtual int GetButtonWidthIndent();
    virtual int AddButtonHeightIndent(int a);
    virtual int AddButtonWidthIndent(int a);
    virtual void CalcButtonSize(int glyphSize, int textHeight, TSize& size);
    virtual void GetMinButtonSize(TSize& size);
    // Changes n in place. The base GetEmptyBarWidth also passes its width through this, so an
    // override meant for menu rows changes the width of empty bars as well.
    virtual void AdjustSubMenuItemHeight(int& n);
    virtual void AdjustSubMenuItemWidth(int& n);
    virtual int GetDropDownMenuOffset();
    // r is moved in place, as in ShiftRectIfPressed. Calling either twice for one drawing can
    // shift the rectangle twice.
    virtual void ShiftRectForState(bool down, bool pressed, TRect& r);
    virtual void ShiftRectIfPressed(bool pressed, TRect& r);
    virtual void DrawButtonLikeControl(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush);
    // The rectangle is a copy here and in DrawDropDownArrowPart, so each can be adjusted inside
    // without disturbing the layout the caller goes on using.
    virtual void DrawDropDownButtonPart(TdxBarItemControlDrawParams* params, TRect r);
    virtual void DrawDropDownArrowPart(TdxBarItemControlDrawParams* params, TRect r);
    virtual int GetDropDownButtonWidthExtra();
    virtual void GetComboButtonRect(TRect& r);
    virtual void DrawComboDropDownButton(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawComboButtonFace(TdxBarItemControl* control, HDC dc, int orientation, HBRUSH brush, bool selected,
                                     bool pressed, const TRect& r);
    virtual void GetComboButtonColors(TdxBarItemControlDrawParams* params, HBRUSH& brush, TColor& color);
    virtual int GetComboExtra();
    virtual void DrawEditFrame(HDC dc, TColor color, const TRect& r);
    virtual bool ReservesRecentItemsLine();
    virtual int GetSubMenuTextIndent(TdxBarItemControlDrawParams* params);
    virtual int GetSubMenuItemSpacing();
    virtual int GetSubMenuSeparatorSize();
    virtual int GetSubMenuTotalBorder();
    virtual int GetSubMenuOuterBorder();
    virtual int GetSubMenuBorderSize();
    // markHeight comes back before glyphSize. Both are int references, so exchanged variables
    // would compile and give a wrong layout.
    virtual void CalcSubMenuGlyphSize(TcxCanvas* canvas, int textHeight, int& markHeight, int& glyphSize);
    virtual void GetSubMenuBorderRect(TCustomdxBarControl* menu, TRect& r);
    virtual int GetSubMenuGlyphColumnWidth(TCustomdxBarControl* menu);
    virtual int GetSubMenuItemHeight(TCustomdxBarControl* menu);
    virtual int CalcSubMenuItemHeight(TCustomdxBarControl* menu);
    virtual int GetSubMenuItemTextPadding();
    virtual int GetSubMenuItemFramePadding();
    virtual int GetCheckSize(int h);
    virtual int GetSubMenuHeaderExtra();
    virtual int GetMinItemHeight();
    virtual void CalcSubMenuSeparatorRect(TCustomdxBarControl* menu, TdxBarItemControl* item, TRect& r,
                                          const TRect& itemRect);
    virtual void DeflateSubMenuRect(TCustomdxBarControl* menu, TRect& r);
    virtual void DrawSubMenuScrollArea(TCustomdxBarControl* menu, bool bottom);
    virtual void DrawSubMenuBackground(TCustomdxBarControl* menu, HDC dc, TColor color, HBRUSH brush, const TRect& r);
    virtual void DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r);
    virtual void DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH brush, const TRect& r);
    virtual void DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& r);
    virtual void DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params,
                                          const TRect& r, TcxCanvas* canvas);
    virtual void DrawSubMenuRecentItemsMark(TCustomdxBarControl* menu, TdxBarItemControl* item, const TRect& r,
                                            HDC dc);
    virtual void DrawMenuSeparatorLine(TcxCanvas* canvas, const TRect& r);
    virtual void GetSubMenuFrameBrush(TCustomdxBarControl* menu, HBRUSH& brush);
    virtual int GetSubMenuTextHeight(TcxCanvas* canvas);
    virtual HBRUSH GetSubMenuBrush(TCustomdxBarControl* menu);
    virtual void DrawApplicationMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r);
    virtual void DrawApplicationMenuBackground(TCustomdxBarControl* menu, TcxCanvas* canvas, const TRect& r,
                                               HBRUSH brush);
    virtual void GetApplicationMenuMargins(TRect& r);
    virtual void DrawExtraMenuBackground(TCustomdxBarControl* control, TcxCanvas* canvas, TColor color, HBRUSH brush,
                                         const TRect& r);
    virtual void DrawExtraMenuSeparator(TCustomdxBarControl* control, TcxCanvas* canvas, bool horizontal,
                                        HBRUSH brush, const TRect& r);
    virtual void DrawListItem(TdxBarItem* item, TdxBarItemLink* link, const TRect& r, TcxCanvas* canvas);
    virtual TdxBarManagerStyle GetEditorPaintStyle(TdxBarManager* manager);
    virtual TColor GetEditBackColorFocused();
    virtual TColor GetEditBackColor(TdxBarItemControlDrawParams* params);
    virtual TColor GetEditBackgroundColor(TdxBarItemControlDrawParams* params);
    virtual TColor GetEditTextColor();
    virtual TColor GetEditDisabledTextColor();
    virtual TColor GetEditFontColor(TdxBarItemControl* editControl);
    // Returns the text colour first and the background second, both as TColor references.
    virtual void GetEditColors(TdxBarItemControl* editControl, TColor& text, TColor& back);
    virtual void DrawEditorButtonBackground(TdxBarItemControlDrawParams* params, int state, HBRUSH brush,
                                            const TRect& r);
    virtual void DrawEditorButtonContent(TdxBarItemControlDrawParams* params, int state, const TRect& r);
    virtual bool EditHasBorder();
    virtual bool ReducesWrappedEditHeight();
    virtual bool IsEditFocused(TdxBarItemControlDrawParams* params);
    virtual bool PaintsEditorButtonContent();
    virtual bool PaintsEditorButtonBackground(int state);
    virtual void DrawComboText(TdxBarItemControl* combo, TcxCanvas* canvas, const TRect& r, int index);
    virtual void DrawEditLikeControl(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void GetEditBorderRect(TRect& r);
    virtual void DrawEditBorder(TdxBarItemControlDrawParams* params, TRect& r);
    virtual void DrawEditCaptionPart(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawEditCaption(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawEditCaptionArea(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual bool IsEditHot(TdxBarItemControlDrawParams* params);
    virtual bool IsEditSelected(TdxBarItemControlDrawParams* params);
    virtual void DrawEditText(TdxBarItemControl* editControl, HDC dc, const TRect& r);
    virtual DWORD GetEditTextFlags();
    virtual bool IsEditCaptionPainted();
    virtual void GetEditPartMargins(TdxBarItemControlDrawParams* params, int part, TRect& r);
    virtual int GetEditCaptionOffset(TdxBarItemControlDrawParams* params);
    virtual int GetEditCaptionIndent();
    virtual int GetEditIndent();
    virtual int GetEditCaptionSpacing();
    virtual void GetEditMargins(TRect& r);
    virtual HBRUSH GetEditBrush(TdxBarItemControl* control);
    virtual bool IsEditCaptionSelected();
    virtual void PrepareEditWindow(TdxBarItemControl* editControl, HWND wnd);
    virtual void SelectAllEditText(TdxBarItemControl* editControl, HWND wnd, bool flag);
    virtual bool IsFlatMenuEdit();
    virtual void AdjustColorComboRect(TRect& r);
    virtual void DrawEllipsisButton(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawSpinButtonFrames(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void GetSpinButtonMargins(TdxBarItemControlDrawParams* params, TRect& r);
    virtual bool HasSpinPart(TdxBarItemControlDrawParams* params);
    // The corner found here is an int reference, while DrawDropDownWindowFrame takes its corner by
    // value. Pass on the one that came back, so that the grip is drawn where the window was laid
    // out for it.
    virtual void CalcDropDownWindowRect(HWND wnd, TRect& r, bool withGrip, TdxBarItem* item, int& corner);
    // closeHot and closeDown are the state of the grip strip's close button (pushed when both).
    // The frame of a drop-down window on a DC of the whole window; a sizable one has the strip
    // with the size grip at the corner and the close button, whose screen rectangles come back
    // (both empty without the strip).
    virtual void DrawDropDownWindowFrame(HDC dc, HWND wnd, bool sizable, int corner, TRect& gripRect,
                                         TRect& closeRect, bool closeHot, bool closeDown);
    virtual int GetDropDownNCHeight();
    virtual bool IsFlatLook();
    virtual void DrawPushButton(HDC dc, bool pressed, const AnsiString& text, const TRect& r);
    virtual TColor GetSpinButtonColor();
    virtual void CalcSpinButtonPos(TdxBarItemControlDrawParams* params, const TRect& r, TPoint& p, int part);
    virtual void AdjustSpinEditRect(TdxBarItemControlDrawParams* params, TRect& r);
    virtual void GetSpinArrowSize(int h, TSize& size);
    virtual void CalcSpinButtonRect(const TRect& r, int part, TRect& button);
    virtual void GetSpinButtonBorders(TRect& r);
    // part selects the piece of the spin button, as in CalcSpinButtonRect and CalcSpinButtonPos.
    // Use the same number in all three for one piece, so that its position, arrow and face belong
    // together.
    virtual void DrawSpinButton(TdxBarItemControlDrawParams* params, const TRect& r, int part);
    virtual void FillSpinButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual TColor GetProgressBarColor();
    virtual int GetProgressBarMinHeight();
    virtual void DrawProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, TColor color);
    virtual void DrawProgressFrame(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void FillProgressRect(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush);
    virtual void FillProgressBar(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH brush);
    virtual int GetProgressExtra(TdxBarItemControlDrawParams* params);
    virtual int GetInPlaceSubItemExtra();
    virtual HBRUSH GetInPlaceSubItemBrush();
    virtual void DrawInPlaceSubItem(TdxBarItemControl* control, HDC dc, const TRect& r, bool expanded, bool hot);
    // r is writable, unlike in DrawStaticControl, so an override can hand back the room left
    // inside the border. A caller that still needs the outer rectangle keeps a copy.
    virtual void DrawStaticBorder(TdxBarItemControlDrawParams* params, TRect& r);
    virtual void DrawStaticControl(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawStaticLikeControl(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual bool HasStaticBackgroundColor(TdxBarItemControlDrawParams* params);
    virtual void GetStaticCaptionMargins(TRect& r);
    virtual int GetSeparatorLineSize();
    virtual void DrawSeparatorBackground(TdxBarItemControlDrawParams* params, const TRect& r);
    virtual void DrawSeparatorControl(TdxBarItemControlDrawParams* params, const TRect& r);

    // Shared routines (not operations of the table).
    // The glyph of an item at its current icon size and view level, with no separate arrow part.
    void DrawItemGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states, const TRect& r);
    // A menu item's caption (bold and above its description for large items) and its shortcut,
    // right-aligned and clipped before the right edge; style painters call it after the glyph.
    void DrawMenuItemText(TdxBarItemControlDrawParams* params, TRect r);
    // The check-mark box drawn for a down menu item without image: scale 1 (9 x 7) below font
    // size 16, scale 2 (18 x 14) from there on.
    static void CheckMarkBox(int fontSize, int& scale, TSize& box);
};

// The style painters live in their own headers, included here
// so that every user of the painter table sees the whole family.
#include "controls/bars/bar_painter_flat.h"
#include "controls/bars/bar_painter_standard.h"
#include "controls/bars/bar_painter_xp.h"
