#pragma once

#include "controls/pagecontrol/tab_painter.h"

#include <cstdint>
#include <span>
#include <vector>

class TcxRegion;

// --- Shared drawing routines of the tab styles -----------------------------------------------------

using TPoints = std::vector<TPoint>;
// One byte per edge of a shape walked clockwise on the screen: 0 left side (upwards), 1 upper-left
// slant, 2 top (rightwards), 3 upper-right slant, 4 right side (downwards), 5 lower-right slant,
// 6 bottom (leftwards), 7 lower-left slant.
using TLinePositions = std::vector<std::uint8_t>;

void AppendShapePoints(TPoints& points, TLinePositions& positions, const TPoints& sourcePoints,
                       const TLinePositions& sourcePositions);
bool IsLinePositionIn(std::uint8_t position, const TLinePositions& positions);
// A winding polygon region whose edges first move their end points by their line positions:
// with inner only the left and top edges (0, 1, 2, 7), else the right and bottom ones (3 to 6).
std::unique_ptr<TcxRegion> CreateShapeRegion(TPoints points, const TLinePositions& positions, bool inner);
// The polygon's region by the pixels whose top-left points lie inside it (winding fill): a pixel
// on a left or top edge is in, one on a right or bottom edge is out.
std::unique_ptr<TcxRegion> PolygonRegionAtPoints(const TPoints& points);

// The sides of DrawFrameSides, drawn in the order given.
enum TcxFrameSide : unsigned char
{
    fsLeft,
    fsTop,
    fsRight,
    fsBottom
};
struct FrameSide
{
    TcxFrameSide Side;
    TColor Color;
};
// A one-pixel line along each side in turn, each drawn side of r moving inwards by one; with
// exclude, the band between the given and the shrunk rectangle leaves the clip region.
void DrawFrameSides(TcxCanvas* canvas, TRect& r, std::initializer_list<FrameSide> sides, bool exclude);

void GetOrientedSize(const TRect& r, bool horizontal, int& length, int& thickness);
TRect GetClientBounds(TControl* control);
// Hue in degrees 0-360, saturation and brightness in percent.
void ColorToHSB(TColor color, double& hue, double& saturation, double& brightness);
TColor HSBToColor(double hue, double saturation, double brightness);
// The colour with its brightness multiplied by (100 + percent) / 100, capped at 100 %.
TColor ChangeBrightness(TColor color, int percent);
TPoint SwapPoint(const TPoint& p);

// The button face made lighter by 20 on each channel: the flat styles' inactive tabs.
TColor FaceLightColor();
// The four colours of the OneNote style for the current Office 2003 scheme.
TColor OneNoteSchemeColor(int index);
// Recomputes the two cached colour sets (done at start and on every system colour change).
void RefreshPainterColors();

// Fills each rectangle in its own colour, all in one call to the platform where it can.
void FillColorRuns(TcxCanvas* canvas, std::span<const TRect> runs, std::span<const COLORREF> colors);
// A colour that stands for itself, not for no colour (clNone) or the canvas's brush (clDefault).
inline bool IsPlainColor(TColor color) { return color != clNone && color != clDefault; }
// FillRectColor's fill without the canvas's brush, which it leaves as it is: a solid colour needs
// no brush made and selected.
void FillRectPlain(TcxCanvas* canvas, const TRect& r, TColor color);
// The lines of target, each in the colour the gradient over reference gives it, a run of one
// colour in one fill: a part of a larger gradient without painting the rest.
void FillGradientLines(TcxCanvas* canvas, const TRect& reference, const TRect& target, TColor first, TColor second,
                       bool horizontal);
// The runs FillGradientLines fills, with their colours.
void GradientLineRuns(const TRect& reference, const TRect& target, TColor first, TColor second, bool horizontal,
                      std::vector<TRect>& runs, std::vector<COLORREF>& colors);
// A frame one pixel wide around the inside of r, its sides in one call.
void FrameRectRuns(TcxCanvas* canvas, const TRect& r, TColor color);
// Turns strip, a gradient across the tab row in control coordinates, into the frame of the
// caption bitmap (of the size given) of textRect, swapping the colours where the bitmap runs
// against the screen; answers whether the gradient then runs along the bitmap's X.
bool CaptionGradientFrame(TcxCustomTabControl* control, const TRect& textRect, TSize size, TRect& strip,
                          TColor& first, TColor& second);
// Paints a caption bitmap of that size with its part of the gradient over strip.
void FillCaptionGradient(TcxCustomTabControl* control, TcxCanvas* canvas, TSize size, const TRect& textRect,
                         TRect strip, TColor first, TColor second);

// --- Navigator glyphs ---------------------------------------------------------------------------

enum TcxPCGlyphDirection : unsigned char
{
    gdUp,
    gdDown,
    gdLeft,
    gdRight
};
// A filled triangle of size 5 (arrows: 5 x 9, 9 x 5 turned) or 4 (go dialog: 7 x 4).
void DrawTriangleGlyph(TcxCanvas* canvas, TPoint origin, TcxPCGlyphDirection direction, int size, TColor fill,
                       TColor outline);
// The close cross: 9 x 9 three pixels thick, or the small one 8 x 7 (7 x 8 vertical) two thick.
void DrawCloseGlyph(TcxCanvas* canvas, TPoint origin, TColor color, bool small, bool vertical);

// --- The standard painter -----------------------------------------------------------------------

struct TcxPCNavigatorButtonPosition
{
    TcxPCNavigatorButton Kind;
    TRect Bounds;
};
using TcxPCNavigatorButtonPositions = std::vector<TcxPCNavigatorButtonPosition>;
using TcxPCNavigatorButtonA = std::vector<TcxPCNavigatorButton>;

// The colours a navigator glyph is drawn in.
struct TcxPCNavigatorGlyphColors
{
    TColor Fill = clBtnText;
    TColor Outline = clBtnText;
    bool Enabled = true;
    bool SmallClose = false;
};

// The base of every concrete tab style: the navigator (arrows, go-dialog and close buttons), the
// tab metrics of the three standard styles, the clip discipline of tab drawing, the double 3D
// frame and the final fill of what no part covered.
class TcxPCStandardPainter : public TcxPCCustomPainter
{
    DECLARE_CLASS(TcxPCStandardPainter, TcxPCCustomPainter)

public:
    explicit TcxPCStandardPainter(TcxCustomTabControl* control);
    ~TcxPCStandardPainter() override;

    // --- Own virtual operations, in slot order -----------------------------------------------
    virtual void DrawTab(int visibleIndex);
    // Draws a transparent tab whose content lies inside its rectangular clip without saving,
    // cutting and restoring the clip (which would change no pixel); false when it does not apply.
    bool DrawTransparentTabUnclipped(int visibleIndex);
    virtual void GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors);
    virtual void CalculateNavigatorRegion(TcxPCNavigatorButtons shown);
    virtual void CalculateNavigatorButtons(TcxPCNavigatorButtons shown);
    virtual int GetNavigatorRegionWidth(TcxPCNavigatorButtons shown);
    virtual TColor GetNavigatorButtonColor(TcxPCNavigatorButtonState) { return clBtnFace; }
    virtual TColor GetNavigatorGlyphColor(TcxPCNavigatorButtonState state);
    virtual void GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset);
    virtual int GetNavigatorButtonHeight() { return 20; }
    virtual int GetNavigatorButtonWidth(TcxPCNavigatorButton kind);
    virtual int GetMinTabHeight();
    virtual int GetMinTabWidth() { return 42; }
    virtual TColor GetControlColor();
    virtual int GetMinFrameSize() { return 2 * GetFrameWidth(); }
    virtual int GetTabNonTextWidth(int visibleIndex);
    virtual void GetTabsRegionMargins(TRect& margins) { margins = {}; }
    virtual int GetTabHeightByContent();
    virtual void DrawNavigatorButton(TcxPCNavigatorButton kind, const TRect& r);
    virtual void FillNavigatorButton(const TRect& r, TcxPCNavigatorButtonState state);
    virtual void DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state);
    virtual void DrawFrameLines(const TRect& r);
    virtual void DrawTabBody(int visibleIndex);
    virtual void DrawNativeTabBackground(int) {}
    virtual void GetNavigatorButtonOrder(TcxPCNavigatorButtons shown, TcxPCNavigatorButtonA& order);

    // --- Answers to the painter interface ----------------------------------------------------
    int CalculateTabNormalWidth(TcxTab* tab) override;
    int GetMinTabNormalWidth(int visibleIndex) override;
    int CalculateTabNormalHeight() override;
    void GetTabImageMargins(int visibleIndex, TabMargins& margins) override;
    void GetTabTextMargins(int visibleIndex, TabMargins& margins) override;
    void GetTabImageOnlyOffsets(int, DistancePair& offsets) override { offsets = {}; }
    int GetImageTextDistance(int) override { return 6; }
    int GetFrameWidth() override { return 2; }
    void GetTabsDistance(DistancePair& distance) override;
    bool IsTabPressed(int visibleIndex) override;
    void StoreTabContentRects(int visibleIndex, const TRect& imageRect, const TRect& textRect) override;
    void GetReservedDistances(DistancePair& pair) override { pair = {}; }
    bool GetNavigatorButtonAt(int x, int y, TcxPCNavigatorButton& button) override;
    void GetGoDialogButtonBounds(TRect& bounds) override;
    void GetGoDialogPosition(TSize size, TPoint& point) override;
    void InvalidateNavigatorButton(TcxPCNavigatorButton button, TcxPCNavigatorButtonState previous) override;
    void InvalidateNavigatorRegion() override;
    void RepaintTab(int visibleIndex, TcxPCTabChangeKind kind) override;
    void CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout) override;
    void Paint() override;
    void PaintNavigatorButtons() override;
    void PaintTabs() override;
    void DrawFrameBorder() override;
    bool TabsJoinPage() override { return GetStandardStyle() == tsTabs; }
    bool AllowsMultiSelect() override { return GetStandardStyle() != tsTabs; }
    bool ShiftsPressedContent() override { return GetStandardStyle() != tsTabs; }

    // --- Reads for descendants and tests ------------------------------------------------------
    const TcxPCNavigatorButtonPositions& NavigatorButtons() const { return FNavigatorButtons; }
    TRect NavigatorRegion() const { return FNavigatorRegion; }
    TRect NavigatorButtonBounds(TcxPCNavigatorButton kind) const;
    // clHighlight for a highlighted tab, else the tab's own colour, else mainColor for the main
    // tab and otherColor for the rest.
    TColor ChosenTabColor(int visibleIndex, TColor mainColor, TColor otherColor);
    // The focus rectangle one pixel inside r, for the main tab of a focused enabled control.
    void DrawTabFocusRect(int visibleIndex, const TRect& r);
    // The glyph of a navigator button at origin in the given colours (embossed when disabled).
    void DrawNavigatorGlyph(TcxPCNavigatorButton kind, TPoint origin, const TcxPCNavigatorGlyphColors& colors);
    // The one-pixel border of the flat styles: outer lines only.
    void DrawThinNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state);
    bool IsHorizontalRows() const;
    TcxTabPosition TabPosition() const;
    // The navigator sits at the start of the row (left, or top for side rows).
    bool IsNavigatorAtStart() const;
    virtual TcxPCNavigatorButtonState ButtonState(TcxPCNavigatorButton kind) const;
    TcxPCTabChangeKind LastChangeKind() const { return FLastChangeKind; }

protected:
    // Turns margins given for tabs on top to the control's TabPosition.
    TabMargins TurnMargins(const TabMargins& canonical) const;
    // The tab region for the navigator shown, given the region the style starts from.
    void TakeNavigatorFromRegion(TRect& region, TcxPCNavigatorButtons shown);
    TcxPCGlyphDirection ArrowDirection(TcxPCNavigatorButton kind) const;
    // The glyph offsets of the notebook and button styles, fixed for a 20-pixel button; pressed
    // glyphs one pixel right and down.
    void GetFixedNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset);

    TRect FNavigatorRegion;
    TcxPCNavigatorButtonPositions FNavigatorButtons;
    TcxPCTabChangeKind FLastChangeKind = tckContent;
};

// The glyph colour of a hot navigator button: the system hot-light colour where the system has
// one, pure blue elsewhere.
TColor NavigatorHotGlyphColor();
