/*
 * Declares the drawing interface that controls use for borders, buttons, check boxes, headers,
 * footers, tabs and scroll bars, together with the small value types those calls take. A caller
 * gets the instance of a painter class from PainterOf, asks its metric and rectangle methods how
 * much room a part needs, then calls the matching Draw method on a canvas. Sizes and drawing are
 * separate virtual calls, so a subclass that changes an edge's thickness has to change both, or
 * laid-out content and painted edge no longer meet. What a call depends on arrives as arguments.
 */
#pragma once

#include "controls/foundation/canvas.h"
#include "controls/foundation/foundation_fwd.h"
#include "platform/forms/colors.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/object.h"

// Only pointers to these types appear below, so forward declarations are enough; a source file
// that uses their members needs the full headers.
class TFont;
class TBitmap;
class TCustomImageList;

// The look-and-feel painters. A painter is a class whose operations are all class-level: no painter
// is made by callers; a look-and-feel hands out the painter class of its kind, and the operations
// run on the one stateless instance the metaclass keeps (PainterOf). The base class gives every
// operation a default; the standard, flat, ultra-flat, Office 2003 and themed painters override them.

enum TcxLookAndFeelKind : unsigned char
{
    // Zero, so a zero-filled kind reads as flat and not as standard.
    lfFlat,
    lfStandard,
    lfUltraFlat,
    lfOffice11
};

// GetPainterStyle codes.
enum TcxLookAndFeelStyle : unsigned char
{
    lfsFlat,
    lfsStandard,
    lfsUltraFlat,
    // Has no counterpart in TcxLookAndFeelKind and shifts what follows: lfsOffice11 is 4 here,
    // while lfOffice11 is 3 there.
    lfsNative,
    lfsOffice11
};
// Convert with this function and not with a cast. The first three values agree in both enums, but
// a cast turns lfsNative (3) into lfOffice11 (3), and lfsOffice11 (4) into a number past the last
// kind.
TcxLookAndFeelKind PainterStyleToKind(TcxLookAndFeelStyle style);

enum TcxArrowDirection : unsigned char
{
    adUp,
    adDown,
    adLeft,
    adRight
};

enum TcxScrollBarPart : unsigned char
{
    // Stands for no part at all; the flat scroll-bar drawing returns at once when it gets this
    // value.
    sbpNone,
    sbpLineUp,    // the first arrow button, up or left
    sbpLineDown,  // the second, down or right
    sbpThumbnail,
    sbpPageUp,    // the page area before the thumb
    sbpPageDown
};
// The arrow of an arrow-button part of a vertical or horizontal bar.
TcxArrowDirection ScrollBarPartArrow(bool horizontal, TcxScrollBarPart part);

// The sides on which a header cell touches another.
enum TcxNeighbor : unsigned char
{
    // The sides travel as a set because a cell can touch several others: in a row of three headers
    // the middle one has nLeft and nRight, the first only nRight.
    nLeft,
    nTop,
    nRight,
    nBottom
};
using TcxNeighbors = TSet<TcxNeighbor>;

enum TcxIndicatorKind : unsigned char
{
    ikNone,
    ikArrow,
    ikEdit,
    ikInsert,
    ikMultiDot,
    ikMultiArrow,
    ikFilter
};

// How a header, section or footer text is placed.
struct TcxTextOptions
{
    // The order of these members matters, because the struct is also filled by position:
    // {taCenter, taVerticalCenter, false, false} asks for centred text on a single line without an
    // ellipsis.
    TAlignment AlignH = taLeftJustify;
    TVerticalAlignment AlignV = taVerticalCenter;
    bool MultiLine = false;
    bool ShowEndEllipsis = false;
};
unsigned TextOptionsToFlags(const TcxTextOptions& options);

// The look of a header with arrows: background pair, font and text colour.
struct TcxViewParams
{
    // Both pointers are borrowed. The struct frees nothing, so the bitmap and the font have to
    // outlive the drawing call they are passed to.
    TBitmap* Bitmap = nullptr;
    TColor Color = clDefault;
    TFont* Font = nullptr;
    TColor TextColor = clDefault;
};

// Answers true when it drew the background itself; an unassigned one counts as false.
using TcxDrawBackgroundEvent = TDelegate<bool(TcxCanvas* canvas, const TRect& r)>;

// No operation is pure, so a subclass overrides what looks or measures differently and inherits
// the rest. Operations call one another through virtual dispatch: the flat expand button is
// painted by DrawButton, and the flat check border asks CheckBoxInteriorColor, so overriding one
// method can change several parts. Don't add members that hold data of one control, because a
// single instance serves all callers of its class.
class TcxCustomLookAndFeelPainter : public TObject
{
    // A painter class repeats this line with its own name and base and has a matching
    // IMPLEMENT_CLASS in its source file.
    DECLARE_CLASS(TcxCustomLookAndFeelPainter, TObject)

public:
    // General.
    virtual void FillBackground(TcxCanvas* canvas, const TRect& r, bool useBitmap, TColor color, TBitmap* bitmap);
    virtual void DrawDropDownArrow(TcxCanvas* canvas, const TRect& r, TColor color);
    // r is the area to fill and textR the place for the text, so the caller decides the margins.
    // In the Office 2003 painter the callback is asked first and replaces just the fill; the text
    // is written in either case. footerCell lets one method serve headers and footer cells, which
    // differ in their background.
    virtual void DrawHeaderContent(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxButtonState state,
                                   const TcxTextOptions& options, const AnsiString& text, TFont* font,
                                   TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground,
                                   bool footerCell);
    virtual TRect CalcFooterCellContentRect(const TRect& r);
    virtual TRect CalcFooterCellTextRect(const TRect& r);
    // An override answers a fixed code, such as lfsFlat or lfsOffice11, which PainterStyleToKind
    // maps to a kind.
    virtual TcxLookAndFeelStyle GetPainterStyle();

    // Colours.
    virtual TColor ColorQuery1();
    virtual TColor ColorQuery2();
    virtual TColor ColorQuery3();
    virtual TColor ColorQuery4();
    virtual TColor ColorQuery5();
    virtual TColor ColorQuery6();
    virtual TColor ColorQuery7();
    virtual TColor ColorQuery8();
    virtual TColor ColorQuery9();
    virtual TColor ColorQuery10();
    virtual TColor ColorQuery11();
    virtual TColor ColorQuery12();
    virtual TColor ColorQuery13();
    virtual TColor ColorQuery14();
    virtual TColor ColorQuery15();
    virtual TColor ColorQuery16();
    virtual TColor ColorQuery17();
    virtual TColor ColorQuery18();
    virtual TColor ColorQuery19();
    virtual TColor ColorQuery20();
    virtual TColor ColorQuery21();
    virtual TColor ColorQuery22();
    virtual TColor ColorQuery23();
    virtual TColor ColorQuery24();
    virtual TColor ColorQuery25();
    virtual TColor ColorQuery26();
    virtual TColor ColorQuery27();
    virtual TColor GetSchemeFaceColor();
    virtual TColor GetSelectionColor();
    // Belongs with GetSelectionColor. Override the two as a pair, or selected text may be hard to
    // read on its background.
    virtual TColor GetSelectionTextColor();
    virtual TColor ColorQuery31();
    virtual TColor ColorQuery32();
    virtual TColor ColorQuery33();
    virtual TColor ColorQuery34();
    virtual TColor ColorQuery35();
    virtual TColor ColorQuery36();
    virtual TColor ColorQuery37();
    virtual TColor ColorQuery38();
    virtual TColor ColorQuery39();
    virtual TColor ColorQuery40();
    virtual TColor ColorQuery41();
    virtual TColor ColorQuery42();
    virtual TColor ColorQuery43();
    virtual TColor ColorQuery44();
    virtual TColor ColorQuery45();
    virtual TColor ColorQuery46();
    virtual TColor ColorQuery47();
    virtual TColor ColorQuery48();
    virtual TColor ColorQuery49();
    virtual TColor ColorQuery50();
    virtual TColor ColorQuery51();
    virtual TColor ColorQuery52();
    virtual TColor ColorQuery53();
    virtual TColor ColorQuery54();
    virtual TColor ColorQuery55();
    virtual TColor ColorQuery56();
    virtual TColor ColorQuery57();

    // Arrows, borders and buttons.
    virtual void DrawFilledArrow(TcxCanvas* canvas, const TRect& r, TColor color, TcxArrowDirection direction);
    virtual void DrawScrollBarArrowButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
                                          TcxArrowDirection direction, bool drawFace);
    virtual void DrawButtonFace(TcxCanvas* canvas, const TRect& r, TcxButtonState state);
    // Draws over a face that is already there: the flat scroll-bar buttons call DrawButton first,
    // then this with the same state.
    virtual void DrawStateArrow(TcxCanvas* canvas, const TRect& r, TcxButtonState state, TcxArrowDirection direction);
    // Has to equal the thickness that DrawBorder paints. The flat painter answers 1 and draws a
    // single frame.
    virtual int GetBorderSize();
    virtual void DrawBorder(TcxCanvas* canvas, const TRect& r);
    virtual TRect CalcButtonBackgroundRect(const TRect& r);
    // The border can depend on the state: a flat default button has 2 pixels, in other states 1. A
    // default argument is taken from the static type of the pointer and not from the override, so
    // overrides should repeat the same default.
    virtual int GetButtonBorderSize(TcxButtonState state = cxbsNormal);
    // Also colours more than buttons: the Office 2003 painter fills hot, pressed and disabled
    // check boxes with it.
    virtual TColor GetButtonColor(TcxButtonState state);
    virtual TRect CalcButtonFocusRect(TcxCanvas* canvas, const TRect& r);
    virtual TRect CalcButtonGroupBorders(int count, int index);
    virtual int ButtonExtraMetric();
    virtual int GetButtonPressedOffset();
    // The colour passed in is not binding; the Office 2003 painter ignores it and goes by the
    // state alone.
    virtual TColor GetButtonTextColor(TcxButtonState state, TColor color = clDefault);
    virtual TcxButtonState GetButtonSymbolState(TcxButtonState state);
    // r is passed by value, so an implementation can shrink it step by step without touching the
    // caller's rectangle. An empty caption gives a bare button, which is how the flat painter
    // builds expand buttons and scroll-bar parts.
    virtual void DrawButton(TcxCanvas* canvas, TRect r, const AnsiString& caption, TcxButtonState state,
                            bool drawBorder = true, TColor faceColor = clDefault, TColor textColor = clDefault);
    virtual void DrawButtonInGroup(TcxCanvas* canvas, TRect r, TcxButtonState state, int count, int index,
                                   TColor frameColor);
    // Paints the ring whose thickness GetButtonBorderSize reports for the same state, so both have
    // to treat the states alike.
    virtual void DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state);
    virtual void DrawButtonGroupBorder(TcxCanvas* canvas, const TRect& r, bool dark, bool hot);

    // Expand buttons, check boxes and radio buttons.
    virtual void DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color = clDefault);
    virtual bool ExpandButtonFlag();
    virtual void DrawGroupExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TcxButtonState state);
    // The two colours are hints as well; the Office 2003 painter draws its ordinary expand button
    // here and uses neither.
    virtual void DrawSmallExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor borderColor,
                                       TColor color = clDefault);
    // The flat and Office 2003 painters answer 11. An odd size has one middle row and column,
    // index 5 of 0 to 10, on which a plus or minus sign can be centred.
    virtual int GetExpandButtonSize();
    virtual int GetGroupExpandButtonSize();
    virtual bool ShowsHotParts();
    virtual bool IsPointInGroupExpandButton(const TRect& r, const TPoint& p);
    // Must agree with what DrawSmallExpandButton paints. The Office 2003 painter redirects both to
    // the ordinary expand button.
    virtual int MeasureSmallExpandButton();
    virtual int CheckBoxBorderWidth();
    // The flat check border paints its inner ring in this colour so that the ring merges with the
    // interior; a change here therefore reaches the border too.
    virtual TColor CheckBoxInteriorColor(TcxButtonState state);
    virtual TSize CheckBoxImageSize();
    virtual void DrawCheckTick(TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked,
                               TColor tickColor);
    virtual void DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state);
    virtual void DrawCheckButton(TcxCanvas* canvas, TRect r, TcxButtonState state, bool checked);
    // Takes a corner point and no rectangle, so a caller that needs the extent has to ask
    // RadioImageSize.
    virtual void DrawRadioButton(TcxCanvas* canvas, int x, int y, TcxButtonState state, bool checked, bool focused,
                                 TColor brushColor, bool isDesigning = false);
    virtual TSize RadioImageSize();

    // Headers.
    virtual void DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxNeighbors neighbors,
                            TcxBorders borders, TcxButtonState state, const TcxTextOptions& options,
                            const AnsiString& text, TFont* font, TColor textColor, TColor bkColor,
                            const TcxDrawBackgroundEvent& onDrawBackground = {}, bool rightEdge = false,
                            bool lastFlag = false);
    virtual void DrawHeaderSimple(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxNeighbors neighbors,
                                  TcxBorders borders, TcxButtonState state, const TcxTextOptions& options,
                                  const AnsiString& text, TFont* font, TColor textColor, TColor bkColor,
                                  const TcxDrawBackgroundEvent& onDrawBackground = {});
    // The two sets are not interchangeable. The flat painter goes by neighbors alone, while the
    // Office 2003 painter uses borders to choose the sides and neighbors to shorten the lines
    // between adjoining headers.
    virtual void DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors, TcxBorders borders);
    // Works as a finishing step: the Office 2003 painter calls it after the whole header is drawn
    // to show a pressed section.
    virtual void InvertHeaderRect(TcxCanvas* canvas, const TRect& r);
    virtual void DrawHeaderSection(TcxCanvas* canvas, const TRect& r, const TRect& textR, TcxNeighbors neighbors,
                                   TcxBorders borders, TcxButtonState state, const TcxTextOptions& options,
                                   const AnsiString& text, TFont* font, TColor textColor, TColor bkColor);
    // Unlike DrawHeaderBorder, this takes the button state, because a section can look pushed in.
    virtual void DrawHeaderSectionBorder(TcxCanvas* canvas, const TRect& r, TcxBorders borders, TcxButtonState state);
    virtual void DrawHeaderSectionContent(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                          TcxButtonState state, const TcxTextOptions& options,
                                          const AnsiString& text, TFont* font, TColor textColor, TColor bkColor);
    virtual void DrawHeaderSectionText(TcxCanvas* canvas, const TRect& textR, TcxButtonState state,
                                       const TcxTextOptions& options, const AnsiString& text, TFont* font,
                                       TColor textColor);
    virtual void DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending);
    // Turns the neighbours into the sides that need a line, in the form the borders arguments
    // take. The Office 2003 painter answers all four sides whatever the neighbours are.
    virtual TcxBorders HeaderBorderSides(TcxNeighbors neighbors);
    virtual int HeaderBorderWidth();
    virtual TRect CalcHeaderOuterRect(const TRect& r, TcxNeighbors neighbors, TcxBorders borders);
    virtual TRect CalcHeaderContentRect(const TRect& r, TcxBorders borders);
    virtual bool HeaderFlagFirst();
    virtual int CalcHeaderHeight(int textHeight);
    virtual int HeaderSectionBorderWidth(TcxButtonState state);
    virtual TRect CalcHeaderSectionTextRect(const TRect& r, TcxButtonState state);
    virtual TRect CalcHeaderSectionContentRect(const TRect& r, TcxButtonState state);
    virtual int CalcHeaderWidth(TcxCanvas* canvas, TcxBorders borders, const AnsiString& text, TFont* font);
    virtual bool HeaderFlagSecond();
    virtual TSize SortArrowAreaSize();
    // Read by DrawSortArrow in the flat and Office 2003 painters, so space reserved from this size
    // fits the arrow they draw.
    virtual TSize SortArrowSize();
    virtual void DrawFooterBackground(TcxCanvas* canvas, const TRect& r, bool useBitmap, TColor color,
                                      TBitmap* bitmap);
    virtual TcxBorders FooterCellBorderSides();

    // Footers, small buttons, tabs, indicators and the rest.
    virtual int GetFooterBorderSize();
    virtual int GetFooterCellBorderSize();
    virtual int GetFooterSeparatorSize();
    virtual bool FooterFlag();
    virtual TColor GetFooterSeparatorColor();
    virtual int FooterMetric();
    virtual void DrawFooterCell(TcxCanvas* canvas, const TRect& r, TAlignment alignH, TVerticalAlignment alignV,
                                bool multiLine, const AnsiString& text, TFont* font, TColor textColor, TColor bkColor,
                                const TcxDrawBackgroundEvent& onDrawBackground = {});
    virtual void DrawFooterBorder(TcxCanvas* canvas, const TRect& r);
    virtual void DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r);
    // Takes the background as one value, a bitmap together with a colour, where FillBackground
    // takes them as separate arguments.
    virtual void DrawFooterContent(TcxCanvas* canvas, const TRect& r, const TcxBackground& background);
    virtual void DrawFooterSeparator(TcxCanvas* canvas, const TRect& r);
    virtual void DrawCheckButtonCell(TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked);
    virtual void DrawSmallCloseButton(TcxCanvas* canvas, TRect r, TcxButtonState state);
    virtual void DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state, bool useBlueArrow);
    virtual void RepeatFillBackground(TcxCanvas* canvas, const TRect& r, bool useBitmap, TColor color,
                                      TBitmap* bitmap);
    virtual TSize GetCheckImageSize();
    virtual TSize GetSmallCloseButtonSize();
    virtual TPoint SmallButtonMetric();
    virtual bool SmallButtonFlag();
    virtual void DrawTab(TcxCanvas* canvas, const TRect& r, unsigned char unreadFlag, const AnsiString& text,
                         TcxButtonState state, bool vertical, TFont* font, TColor textColor, TColor bkColor,
                         bool showPrefix);
    virtual void DrawTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders borders, bool variant);
    virtual void DrawTabPane(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical);
    virtual int GetTabMetricFirst();
    virtual int GetTabMetricSecond();
    virtual int TabBorderWidth(bool vertical);
    virtual void DrawIndicatorLines(TcxCanvas* canvas, const TRect& r, TColor color);
    virtual void DrawIndicatorImage(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind);
    virtual void DrawIndicatorItem(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind, TColor bkColor,
                                   const TcxDrawBackgroundEvent& onDrawBackground = {});
    virtual void DrawIndicatorItemSimple(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind, TColor bkColor,
                                         const TcxDrawBackgroundEvent& onDrawBackground = {});
    virtual bool IndicatorFlag();
    // Paints one part at a time with a state of its own, so a bar can show one pressed arrow
    // button beside normal parts.
    virtual void DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r, TcxScrollBarPart part,
                                   TcxButtonState state);
    virtual TSize SizeGripExtent();
    // The Office 2003 painter fills r with bkColor before it draws the grip, so earlier content of
    // r is lost.
    virtual void PaintSizeGrip(TcxCanvas* canvas, const TRect& r, TColor bkColor);
    // arrows: 1 left, 2 right, 3 both.
    virtual void DrawHeaderWithArrows(TcxCanvas* canvas, const TRect& r, const AnsiString& text,
                                      TcxNeighbors neighbors, const TcxViewParams& viewParams, int arrows,
                                      int arrowOffset, const TcxDrawBackgroundEvent& onDrawBackground = {});
    // Need not match DrawBorder: the Office 2003 painter frames the two in different palette
    // colours.
    virtual void DrawSimpleBorder(TcxCanvas* canvas, const TRect& r);
    virtual void DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state);
    // horizontal names the direction in which the band runs. In the flat painter a horizontal band
    // gets its lines at the top and bottom, a vertical one at the left and right.
    virtual void DrawEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background, bool horizontal);

    // Reserved for skin painters, which this system never has: only neutral answers.
    virtual int Reserved1();
    virtual void Reserved2();
    virtual int Reserved3();
    virtual TColor Reserved4();
    virtual void Reserved5(TcxCanvas* canvas, const TPoint& p, TCustomImageList* images, int index);
    virtual TSize Reserved6();
    virtual void Reserved7();
    virtual void Reserved8();
    virtual TRect Reserved9();
    virtual TColor Reserved10();
    virtual void Reserved11();
    virtual void Reserved12();
    virtual void Reserved13();
    virtual TRect Reserved14();
    virtual TColor Reserved15();
    virtual void Reserved16();
    virtual void Reserved17();
    virtual TSize Reserved18();
    virtual TColor Reserved19();
    virtual int Reserved20();
    virtual void Reserved21();
    virtual TSize Reserved22();
};

using TcxLookAndFeelPainterClass = TClass;

// The one instance a painter class keeps for its class-level operations.
TcxCustomLookAndFeelPainter* PainterOf(TcxLookAndFeelPainterClass painterClass);
