/*
 * Splits the drawing of a navigation bar into interchangeable painters, one family per kind of
 * element, so an element's look changes by passing another class. A call enters through a family's
 * public static function with the chosen class as first argument and ends in that class's
 * protected DoDraw method, with geometry, colours, pictures and state all passed as arguments. The
 * free functions in the middle hold the gradient, background and theme work that the families have
 * in common. Scroll buttons take a second class reference, so one painter can draw by way of
 * another. The painters declare no data fields, and must stay that way, because one instance per
 * class serves all elements.
 */
#pragma once

#include "controls/navbar/navbar_types.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"

#include <functional>

// Only pointers to these four appear in the declarations below, so forward declarations are enough
// here; code that calls into a canvas, picture or font needs the full headers.
class TCanvas;
class TCustomImageList;
class TFont;
class TPicture;

// The element painters: stateless classes used only through their class references. Each base
// has one public class-level operation that forwards to a protected virtual one, empty in the
// base; a concrete painter overrides the virtual one. The platform keeps one shared stateless
// instance per class for the virtual dispatch (ClassInstance); no painter object is made per
// element.

class TdxBaseImagePainter : public TObject
{
    // The second argument repeats the direct C++ base. Change both together when a painter is
    // moved to another parent.
    DECLARE_CLASS(TdxBaseImagePainter, TObject)

public:
    // A C++ static member doesn't know through which class name it was called, so the painter is
    // chosen by cls alone: TdxNavBarImagePainter::DrawImage with another class in cls draws with
    // that other class. The class in cls must descend from this base, since the call ends in
    // DoDrawImage.
    static void DrawImage(TClass cls, TCanvas* canvas, TCustomImageList* images, Integer imageIndex, TRect r,
                          bool enabled);

protected:
    // Empty rather than pure virtual, so the base can still be instantiated and passed as a class
    // reference. Passing the base itself is therefore a valid way to draw nothing.
    virtual void DoDrawImage(TCanvas*, TCustomImageList*, Integer, const TRect&, bool) {}
};

// The selection family gets one colour and the element state; any further shades an override needs
// have to be derived from these two.
class TdxBaseSelectionPainter : public TObject
{
    DECLARE_CLASS(TdxBaseSelectionPainter, TObject)

public:
    // The rectangle is taken by value here and handed on as a const reference, so no override can
    // change the caller's rectangle.
    static void DrawSelection(TClass cls, TCanvas* canvas, TRect r, TColor backColor, TdxNavBarElementState state);

protected:
    virtual void DoDrawSelection(TCanvas*, const TRect&, TColor, TdxNavBarElementState) {}
};

class TdxBaseBackgroundPainter : public TObject
{
    DECLARE_CLASS(TdxBaseBackgroundPainter, TObject)

public:
    // The only family with an erase flag and a separate background colour. The parameters match
    // those of DrawNavBarBackground one for one, after cls.
    static void DrawBackground(TClass cls, TCanvas* canvas, TRect r, TPicture* picture, bool eraseBackground,
                               TColor backgroundColor, TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                               TdxBarStyleGradientMode mode);

protected:
    // The parameters are unnamed because the body is empty; the static function above gives their
    // meaning. The three colours run background, color1, color2, and the two bytes alpha1, alpha2.
    // An override that swaps two of the same type still compiles, so check the order by hand.
    virtual void DoDrawBackground(TCanvas*, const TRect&, TPicture*, bool, TColor, TColor, TColor, Byte, Byte,
                                  TdxBarStyleGradientMode)
    {
    }
};

// Unlike the whole bar's background, a group's background comes without an erase flag or
// background colour, so an override has no erase colour from the caller to fall back on.
class TdxBaseGroupBackgroundPainter : public TObject
{
    DECLARE_CLASS(TdxBaseGroupBackgroundPainter, TObject)

public:
    static void DrawGroupBackground(TClass cls, TCanvas* canvas, TRect r, TPicture* picture, TColor color1,
                                    TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode);

protected:
    virtual void DoDrawGroupBackground(TCanvas*, const TRect&, TPicture*, TColor, TColor, Byte, Byte,
                                       TdxBarStyleGradientMode)
    {
    }
};

class TdxBaseGroupBorderPainter : public TObject
{
    DECLARE_CLASS(TdxBaseGroupBorderPainter, TObject)

public:
    // withCaption tells the painter whether a caption sits above the client area, which decides if
    // the frame needs a top edge of its own.
    static void DrawGroupBorder(TClass cls, TCanvas* canvas, TRect r, TColor borderColor, bool withCaption);

protected:
    virtual void DoDrawGroupBorder(TCanvas*, const TRect&, TColor, bool) {}
};

class TdxBaseSignPainter : public TObject
{
    DECLARE_CLASS(TdxBaseSignPainter, TObject)

public:
    static void DrawSign(TClass cls, TCanvas* canvas, TRect r, TColor foreColor, TColor backColor1,
                         TColor backColor2, TdxNavBarElementState state);

protected:
    // Three colours in a row, in the order foreground, first back colour, second back colour; the
    // compiler can't catch a mix-up between them.
    virtual void DoDrawSign(TCanvas*, const TRect&, TColor, TColor, TColor, TdxNavBarElementState) {}
};

class TdxBaseHintPainter : public TObject
{
    DECLARE_CLASS(TdxBaseHintPainter, TObject)

public:
    // The text is taken by value and passed to the virtual method by const reference. The font
    // comes as an argument because the painter has no field to keep one in.
    static void DrawHint(TClass cls, TCanvas* canvas, TRect r, AnsiString hint, TPicture* picture, TColor color1,
                         TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TFont* font);

protected:
    virtual void DoDrawHint(TCanvas*, const TRect&, const AnsiString&, TPicture*, TColor, TColor, Byte, Byte,
                            TdxBarStyleGradientMode, TFont*)
    {
    }
};

class TdxBaseButtonPainter : public TObject
{
    DECLARE_CLASS(TdxBaseButtonPainter, TObject)

public:
    // Besides the fill arguments shared with the backgrounds, a button gets a border colour and a
    // state, so one override can draw the normal, hot or pressed look without remembering anything
    // between calls.
    static void DrawButton(TClass cls, TCanvas* canvas, TRect r, TPicture* picture, TColor color1, TColor color2,
                           Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                           TdxNavBarElementState state);

protected:
    virtual void DoDrawButton(TCanvas*, const TRect&, TPicture*, TColor, TColor, Byte, Byte, TdxBarStyleGradientMode,
                              TColor, TdxNavBarElementState)
    {
    }
};

class TdxBaseScrollButtonsPainter : public TObject
{
    DECLARE_CLASS(TdxBaseScrollButtonsPainter, TObject)

public:
    // Two class references with different roles: cls picks the scroll button painter,
    // buttonPainter picks the class that draws the face, so it should be a TdxBaseButtonPainter
    // descendant. Both have type TClass, so the compiler won't notice them being swapped. There is
    // no picture argument although DrawButton expects one; the scroll painter has to supply that
    // itself.
    static void DrawBottomButton(TClass cls, TCanvas* canvas, TRect r, TClass buttonPainter, TColor color1,
                                 TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode,
                                 TColor borderColor, TdxNavBarElementState state);
    static void DrawTopButton(TClass cls, TCanvas* canvas, TRect r, TClass buttonPainter, TColor color1,
                              TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode,
                              TColor borderColor, TdxNavBarElementState state);

protected:
    // Top and bottom are separate virtual methods. A descendant that overrides just one keeps the
    // inherited drawing for the other, which would leave the two buttons in different styles.
    virtual void DoDrawBottomButton(TCanvas*, const TRect&, TClass, TColor, TColor, Byte, Byte,
                                    TdxBarStyleGradientMode, TColor, TdxNavBarElementState)
    {
    }
    virtual void DoDrawTopButton(TCanvas*, const TRect&, TClass, TColor, TColor, Byte, Byte, TdxBarStyleGradientMode,
                                 TColor, TdxNavBarElementState)
    {
    }
};

class TdxBaseDropTargetLinkPainter : public TObject
{
    DECLARE_CLASS(TdxBaseDropTargetLinkPainter, TObject)

public:
    // Takes six finished points instead of a rectangle, so the caller works out the shape of the
    // mark and the painter only draws it. The points are told apart by position alone, so their
    // order is part of the contract.
    static void DrawDropTargetLink(TClass cls, TCanvas* canvas, TPoint p1, TPoint p2, TPoint p3, TPoint p4,
                                   TPoint p5, TPoint p6, TColor color);

protected:
    virtual void DoDrawDropTargetLink(TCanvas*, const TPoint&, const TPoint&, const TPoint&, const TPoint&,
                                      const TPoint&, const TPoint&, TColor)
    {
    }
};

class TdxBaseDropTargetGroupPainter : public TObject
{
    DECLARE_CLASS(TdxBaseDropTargetGroupPainter, TObject)

public:
    // Takes the gradient arguments but no picture, border colour or state, so the mark can differ
    // only by its colours, alphas and mode.
    static void DrawDropTargetGroup(TClass cls, TCanvas* canvas, TRect r, TColor color1, TColor color2, Byte alpha1,
                                    Byte alpha2, TdxBarStyleGradientMode mode);

protected:
    virtual void DoDrawDropTargetGroup(TCanvas*, const TRect&, TColor, TColor, Byte, Byte, TdxBarStyleGradientMode)
    {
    }
};

// --- The drawing the concrete painters share ------------------------------------------------

// One cell of the GDI gradient: its rectangle and its solid colour.
using TdxGradientCellProc = std::function<void(const TRect& cell, TColor color)>;
// The GDI gradient's cells of r, at most 256 x 256, in row order (empty cells skipped). Equal
// colours give the whole rectangle as one cell.
void ForEachGradientCell(const TRect& r, TColor color1, TColor color2, TdxBarStyleGradientMode mode,
                         const TdxGradientCellProc& proc);
// Fills r with the GDI gradient (opaque).
void FillGdiGradient(HDC dc, const TRect& r, TColor color1, TColor color2, TdxBarStyleGradientMode mode);
// The background routine: the picture tiled, else the erase fill, then the colour layer.
void DrawNavBarBackground(TCanvas* canvas, const TRect& r, TPicture* picture, bool eraseBackground,
                          TColor backgroundColor, TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                          TdxBarStyleGradientMode mode);
// Draws the part and state of a themed element; false when the type has no theme.
bool DrawNavBarThemeElement(TCanvas* canvas, const TRect& r, Integer themeType, Integer partId, Integer stateId);

// Light(c, p) and Dark(c, p) of the painters' line tables.
TColor NavBarLight(TColor color, int percent);
TColor NavBarDark(TColor color, int percent);

// --- Concrete painters --------------------------------------------------------------------------

class TdxNavBarBackgroundPainter : public TdxBaseBackgroundPainter
{
    DECLARE_CLASS(TdxNavBarBackgroundPainter, TdxBaseBackgroundPainter)

protected:
    // The override keyword makes the compiler reject this method if its parameter types drift from
    // the base. Without it, a mismatch would create a new method and the empty base version would
    // run, drawing nothing.
    void DoDrawBackground(TCanvas* canvas, const TRect& r, TPicture* picture, bool eraseBackground,
                          TColor backgroundColor, TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                          TdxBarStyleGradientMode mode) override;
};

// A tab control's themed body; without a theme the inherited drawing.
class TdxNavBarXPBackgroundPainter : public TdxNavBarBackgroundPainter
{
    // Derives from the plain background painter, not from the base, because the fallback without a
    // theme is the inherited call. With the base as parent that fallback would reach an empty
    // body.
    DECLARE_CLASS(TdxNavBarXPBackgroundPainter, TdxNavBarBackgroundPainter)

protected:
    void DoDrawBackground(TCanvas* canvas, const TRect& r, TPicture* picture, bool eraseBackground,
                          TColor backgroundColor, TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                          TdxBarStyleGradientMode mode) override;
};

class TdxNavBarGroupBackgroundPainter : public TdxBaseGroupBackgroundPainter
{
    DECLARE_CLASS(TdxNavBarGroupBackgroundPainter, TdxBaseGroupBackgroundPainter)

protected:
    void DoDrawGroupBackground(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2,
                               Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode) override;
};

// Has the plain group background painter as parent, so an inherited call from this override ends
// in real drawing and not in the empty base method.
class TdxNavBarXPGroupBackgroundPainter : public TdxNavBarGroupBackgroundPainter
{
    DECLARE_CLASS(TdxNavBarXPGroupBackgroundPainter, TdxNavBarGroupBackgroundPainter)

protected:
    void DoDrawGroupBackground(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2,
                               Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode) override;
};

// A one-pixel frame around a group's client area; the caption closes it at the top.
class TdxNavBarExplorerBarBorderPainter : public TdxBaseGroupBorderPainter
{
    // Descends straight from the empty base, so an inherited call here would draw nothing; the
    // override has to produce the whole frame.
    DECLARE_CLASS(TdxNavBarExplorerBarBorderPainter, TdxBaseGroupBorderPainter)

protected:
    void DoDrawGroupBorder(TCanvas* canvas, const TRect& r, TColor borderColor, bool withCaption) override;
};

// The only concrete painter of the image family. Image list, index and enabled flag arrive with
// each call, so the same instance can serve elements with different image lists.
class TdxNavBarImagePainter : public TdxBaseImagePainter
{
    DECLARE_CLASS(TdxNavBarImagePainter, TdxBaseImagePainter)

protected:
    void DoDrawImage(TCanvas* canvas, TCustomImageList* images, Integer imageIndex, const TRect& r,
                     bool enabled) override;
};

// Parent of the XP selection painter further down, so a change to this drawing can also show there
// wherever that class calls the inherited method.
class TdxNavBarSelectionPainter : public TdxBaseSelectionPainter
{
    DECLARE_CLASS(TdxNavBarSelectionPainter, TdxBaseSelectionPainter)

protected:
    void DoDrawSelection(TCanvas* canvas, const TRect& r, TColor backColor, TdxNavBarElementState state) override;
};

// A sibling of the plain selection painter, not a descendant: changes to one don't reach the
// other.
class TdxNavBarUltraFlatSelectionPainter : public TdxBaseSelectionPainter
{
    DECLARE_CLASS(TdxNavBarUltraFlatSelectionPainter, TdxBaseSelectionPainter)

protected:
    void DoDrawSelection(TCanvas* canvas, const TRect& r, TColor backColor, TdxNavBarElementState state) override;
};

class TdxNavBarVSToolBoxSelectionPainter : public TdxBaseSelectionPainter
{
    DECLARE_CLASS(TdxNavBarVSToolBoxSelectionPainter, TdxBaseSelectionPainter)

protected:
    void DoDrawSelection(TCanvas* canvas, const TRect& r, TColor backColor, TdxNavBarElementState state) override;
};

// Unlike the ultra flat and tool box variants, this one inherits from the plain selection painter
// and so has a working drawing to call.
class TdxNavBarXPSelectionPainter : public TdxNavBarSelectionPainter
{
    DECLARE_CLASS(TdxNavBarXPSelectionPainter, TdxNavBarSelectionPainter)

protected:
    void DoDrawSelection(TCanvas* canvas, const TRect& r, TColor backColor, TdxNavBarElementState state) override;
};

// Two chevrons, up for an expanded group, down for a collapsed one.
class TdxNavBarExplorerBarSignPainter : public TdxBaseSignPainter
{
    DECLARE_CLASS(TdxNavBarExplorerBarSignPainter, TdxBaseSignPainter)

protected:
    void DoDrawSign(TCanvas* canvas, const TRect& r, TColor foreColor, TColor backColor1, TColor backColor2,
                    TdxNavBarElementState state) override;
    // An extra virtual step introduced at this level, not in TdxBaseSignPainter, so it has no
    // static entry and is reached only from painter code. It gets the rectangle and state but no
    // colours. The two descendants below override DoDrawSign alone and inherit this method as it
    // is.
    virtual void DrawSignBackground(TCanvas* canvas, const TRect& r, TdxNavBarElementState state);
};

// The advanced explorer bar's sign bitmaps, recoloured over the canvas.
class TdxNavBarAdvExplorerBarSignPainter : public TdxNavBarExplorerBarSignPainter
{
    // Replaces DoDrawSign as a whole; the chevrons of the parent appear only if the override calls
    // the inherited method.
    DECLARE_CLASS(TdxNavBarAdvExplorerBarSignPainter, TdxNavBarExplorerBarSignPainter)

protected:
    void DoDrawSign(TCanvas* canvas, const TRect& r, TColor foreColor, TColor backColor1, TColor backColor2,
                    TdxNavBarElementState state) override;
};

// The task pane's sign bitmaps, their ramp recoloured between the two back colours.
class TdxNavBarOffice11SignPainter : public TdxNavBarExplorerBarSignPainter
{
    DECLARE_CLASS(TdxNavBarOffice11SignPainter, TdxNavBarExplorerBarSignPainter)

protected:
    void DoDrawSign(TCanvas* canvas, const TRect& r, TColor foreColor, TColor backColor1, TColor backColor2,
                    TdxNavBarElementState state) override;
};

// Receives everything for the hint in one call: text, font and the same fill arguments as a group
// background.
class TdxNavBarHintPainter : public TdxBaseHintPainter
{
    DECLARE_CLASS(TdxNavBarHintPainter, TdxBaseHintPainter)

protected:
    void DoDrawHint(TCanvas* canvas, const TRect& r, const AnsiString& hint, TPicture* picture, TColor color1,
                    TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TFont* font) override;
};

// Button faces: the background routine, then each class's lines.
class TdxNavBarButtonPainter : public TdxBaseButtonPainter
{
    DECLARE_CLASS(TdxNavBarButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// The flat, office, tool box and explorer faces are siblings under the empty base, so each must
// draw its complete face, and a change to one leaves the others alone.
class TdxNavBarFlatButtonPainter : public TdxBaseButtonPainter
{
    DECLARE_CLASS(TdxNavBarFlatButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// Also the parent of the XP button painter, so check that class when changing this face.
class TdxNavBarOfficeButtonPainter : public TdxBaseButtonPainter
{
    DECLARE_CLASS(TdxNavBarOfficeButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

class TdxNavBarVSToolBoxButtonPainter : public TdxBaseButtonPainter
{
    DECLARE_CLASS(TdxNavBarVSToolBoxButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// Inherits from the office face, which is what an inherited call from this override would draw.
class TdxNavBarXPButtonPainter : public TdxNavBarOfficeButtonPainter
{
    DECLARE_CLASS(TdxNavBarXPButtonPainter, TdxNavBarOfficeButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

class TdxNavBarExplorerButtonPainter : public TdxBaseButtonPainter
{
    DECLARE_CLASS(TdxNavBarExplorerButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// The background routine with the two upper corners cut.
class TdxNavBarAdvExplorerButtonPainter : public TdxBaseButtonPainter
{
    // The parent is the empty base and not the explorer button painter, despite the similar names,
    // so changes to that painter have no effect here.
    DECLARE_CLASS(TdxNavBarAdvExplorerButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// Adds no override, so it draws exactly as the advanced explorer button and follows each change
// made there. What it adds is a class reference of its own, which lets a separate override be put
// in later without touching the callers.
class TdxNavBarOffice11ButtonPainter : public TdxNavBarAdvExplorerButtonPainter
{
    DECLARE_CLASS(TdxNavBarOffice11ButtonPainter, TdxNavBarAdvExplorerButtonPainter)
};

// Not related to the Office11 button above by inheritance: it goes back to the empty base and
// needs a full drawing of its own.
class TdxNavBarOffice11NavPaneButtonPainter : public TdxBaseButtonPainter
{
    DECLARE_CLASS(TdxNavBarOffice11NavPaneButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// Independent of the navigation pane button just above; the two share only the base, so a change
// meant for both has to be made twice.
class TdxNavBarOffice11NavPaneGroupButtonPainter : public TdxBaseButtonPainter
{
    DECLARE_CLASS(TdxNavBarOffice11NavPaneGroupButtonPainter, TdxBaseButtonPainter)

protected:
    void DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                      Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state) override;
};

// The button face through the button painter class, then the arrow.
class TdxNavBarScrollButtonsPainter : public TdxBaseScrollButtonsPainter
{
    DECLARE_CLASS(TdxNavBarScrollButtonsPainter, TdxBaseScrollButtonsPainter)

protected:
    // The face is drawn first because the arrow lies on top of it; in the other order an opaque
    // face would cover the arrow.
    void DoDrawBottomButton(TCanvas* canvas, const TRect& r, TClass buttonPainter, TColor color1, TColor color2,
                            Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                            TdxNavBarElementState state) override;
    void DoDrawTopButton(TCanvas* canvas, const TRect& r, TClass buttonPainter, TColor color1, TColor color2,
                         Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                         TdxNavBarElementState state) override;
};

// Overrides both directions, so top and bottom stay in the same style, while the plain scroll
// painter remains available through inherited calls.
class TdxNavBarXPScrollButtonsPainter : public TdxNavBarScrollButtonsPainter
{
    DECLARE_CLASS(TdxNavBarXPScrollButtonsPainter, TdxNavBarScrollButtonsPainter)

protected:
    void DoDrawBottomButton(TCanvas* canvas, const TRect& r, TClass buttonPainter, TColor color1, TColor color2,
                            Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                            TdxNavBarElementState state) override;
    void DoDrawTopButton(TCanvas* canvas, const TRect& r, TClass buttonPainter, TColor color1, TColor color2,
                         Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                         TdxNavBarElementState state) override;
};

class TdxNavBarDropTargetLinkPainter : public TdxBaseDropTargetLinkPainter
{
    DECLARE_CLASS(TdxNavBarDropTargetLinkPainter, TdxBaseDropTargetLinkPainter)

protected:
    // Repeats the six points in the order of the static entry; renumbering them here alone would
    // compile and change the shape.
    void DoDrawDropTargetLink(TCanvas* canvas, const TPoint& p1, const TPoint& p2, const TPoint& p3, const TPoint& p4,
                              const TPoint& p5, const TPoint& p6, TColor color) override;
};

class TdxNavBarDropTargetGroupPainter : public TdxBaseDropTargetGroupPainter
{
    DECLARE_CLASS(TdxNavBarDropTargetGroupPainter, TdxBaseDropTargetGroupPainter)

protected:
    // The rectangle is const, so an override that needs a smaller area, for instance for a line
    // inside the group, has to work on a copy.
    void DoDrawDropTargetGroup(TCanvas* canvas, const TRect& r, TColor color1, TColor color2, Byte alpha1,
                               Byte alpha2, TdxBarStyleGradientMode mode) override;
};

// The two arrows of the scroll buttons as (apex, base left, base right), for tests and painters.
struct TdxScrollArrow
{
    // The tip of the triangle. The other two corners share one row, so they are kept as one y and
    // two x values: with Apex (10, 12), BaseY 8, BaseLeft 6 and BaseRight 14, the corners are (10,
    // 12), (6, 8) and (14, 8). As y grows downwards on screen, a BaseY smaller than Apex.Y means
    // the arrow points down.
    TPoint Apex;
    Integer BaseY;
    Integer BaseLeft;
    Integer BaseRight;
};
// Gives the geometry without a canvas, so a test can check the corners without drawing, and
// painters that use it agree on the position. The result depends on the rectangle and the
// direction alone as far as its arguments go; colour and state aren't passed in.
TdxScrollArrow ScrollButtonArrow(const TRect& r, bool down);
