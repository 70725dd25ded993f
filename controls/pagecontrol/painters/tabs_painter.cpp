/*
 * Draws one family of page control tabs in two ways: by hand from tables of edge-relative points,
 * or through the system theme when IsNativePainter allows it. The classic path fills each tab on
 * the canvas, strokes its outline in palette colours, joins the main tab to the page and recolours
 * the cut corners. The themed path makes each tab as a bitmap: DrawNativeTabBackground creates and
 * turns it, and DrawTabBody turns it for the caption, blits it and frees it, so the two must run
 * in that order. FNativeBackground exists only while Paint runs, and the tab bitmaps are cut from
 * it. The flat painter reuses the classic path with its own outline table, a thinner button border
 * and no join to the page.
 */
#include "controls/pagecontrol/painters/tabs_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/parent_background.h"
#include "controls/foundation/visual_styles.h"
#include "controls/foundation/region.h"
#include "controls/pagecontrol/painters/flat_painters.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/gdi/blits.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>

namespace
{

// One table of these points fits a tab of any size, since each coordinate hangs on an edge and not
// on a width. In a rectangle {10, 0, 60, 20} the entry R -3, T 0 becomes the point (57, 0).
struct OutlinePoint
{
    // Coordinates as offsets from one of the rectangle's edges: L/T when the flag is false, R/B
    // when it is true.
    bool FromRight;
    int DX;
    bool FromBottom;
    int DY;
};

// Right and Bottom lie one past the last pixel, so an offset of -1 from them is the last column or
// row inside the rectangle, and 0 would already be outside.
TPoint Resolve(const TRect& r, const OutlinePoint& p)
{
    return {(p.FromRight ? r.Right : r.Left) + p.DX, (p.FromBottom ? r.Bottom : r.Top) + p.DY};
}

// Only 'R' and 'B' are tested; with another letter the offset counts from the left or top edge.
constexpr OutlinePoint P(char x, int dx, char y, int dy) { return {x == 'R', dx, y == 'B', dy}; }

struct OutlineLine
{
    int Color;  // index into the colour set of the style
    std::vector<OutlinePoint> Points;
};

// Strokes the lines in table order, so a later line wins where two share a pixel. The colour array
// must reach the highest index its table uses: four entries for TabsOutline, six for FlatOutline.
// Nothing checks this.
void DrawOutline(TcxPCCustomPainter* painter, const TRect& r, const std::vector<OutlineLine>& lines,
                 const TColor* colors)
{
    for (const OutlineLine& line : lines) {
        std::vector<TPoint> points;
        for (const OutlinePoint& p : line.Points)
            points.push_back(Resolve(r, p));
        painter->DrawPolyline(points.data(), int(points.size()), nullptr, colors[line.Color]);
    }
}

// Colours of the classic outline: H, Li, D, S.
enum
{
    // These values index the colour arrays of the two DrawTabOutline methods, so a change of order
    // here has to be made in both arrays as well.
    cH,
    cLi,
    cD,
    cS,
    // This and the next index occur in the flat table only; the classic array has four entries and
    // ends before them.
    cF,
    cFc
};

// Each side's table leaves the edge facing the page open: bottom for side 0, top for 1, right for
// 2, left for 3. Highlight colours run along the left and top edges and shadows along the right
// and bottom ones on every side, because the light stays put while the tab turns.
const std::vector<OutlineLine>& TabsOutline(int side)
{
    static const std::vector<OutlineLine> kOutlines[4] = {
        {{cH, {P('L', 0, 'B', -1), P('L', 0, 'T', 2), P('L', 2, 'T', 0), P('R', -3, 'T', 0)}},
         {cLi, {P('L', 1, 'B', -1), P('L', 1, 'T', 2), P('L', 2, 'T', 1), P('R', -3, 'T', 1)}},
         {cD, {P('R', -1, 'B', -1), P('R', -1, 'T', 2), P('R', -2, 'T', 1)}},
         {cS, {P('R', -2, 'B', -1), P('R', -2, 'T', 2)}}},
        {{cH, {P('L', 0, 'T', 0), P('L', 0, 'B', -3), P('L', 1, 'B', -2)}},
         {cLi, {P('L', 1, 'T', 0), P('L', 1, 'B', -3)}},
         {cD, {P('L', 2, 'B', -1), P('R', -3, 'B', -1), P('R', -1, 'B', -3), P('R', -1, 'T', 0)}},
         {cS, {P('L', 2, 'B', -2), P('R', -3, 'B', -2), P('R', -2, 'B', -3), P('R', -2, 'T', 0)}}},
        {{cH, {P('L', 0, 'B', -3), P('L', 0, 'T', 2), P('L', 2, 'T', 0), P('R', -1, 'T', 0)}},
         {cLi, {P('L', 1, 'B', -3), P('L', 1, 'T', 2), P('L', 2, 'T', 1), P('R', -1, 'T', 1)}},
         {cD, {P('L', 2, 'B', -2), P('L', 3, 'B', -1), P('R', -1, 'B', -1)}},
         {cS, {P('L', 1, 'B', -2), P('L', 2, 'B', -1), P('L', 3, 'B', -2), P('R', -1, 'B', -2)}}},
        {{cH, {P('L', 0, 'T', 0), P('R', -3, 'T', 0), P('R', -2, 'T', 1)}},
         {cLi, {P('L', 0, 'T', 1), P('R', -3, 'T', 1)}},
         {cD, {P('L', 0, 'B', -1), P('R', -3, 'B', -1), P('R', -1, 'B', -3), P('R', -1, 'T', 2)}},
         {cS, {P('L', 0, 'B', -2), P('R', -3, 'B', -2), P('R', -2, 'B', -3), P('R', -2, 'T', 2)}}},
    };
    // The mask keeps the index within the four tables for whatever number comes in.
    return kOutlines[side & 3];
}

// The flat outline, in its drawing order (top H, S, F; bottom and right H, S, F, Fc; left S, H, F).
const std::vector<OutlineLine>& FlatOutline(int side)
{
    // On sides 1 and 3 the inner line along the shadowed edge has a colour of its own, cFc, while
    // sides 0 and 2 run cF round the whole inside.
    static const std::vector<OutlineLine> kOutlines[4] = {
        {{cH, {P('L', 0, 'B', -1), P('L', 0, 'T', 2), P('L', 2, 'T', 0), P('R', -3, 'T', 0), P('R', -2, 'T', 1)}},
         {cS, {P('R', -1, 'T', 2), P('R', -1, 'B', -1)}},
         {cF, {P('L', 1, 'B', -1), P('L', 1, 'T', 2), P('L', 2, 'T', 1), P('R', -3, 'T', 1), P('R', -2, 'T', 2),
               P('R', -2, 'B', -1)}}},
        {{cH, {P('L', 0, 'T', 0), P('L', 0, 'B', -3), P('L', 1, 'B', -2)}},
         {cS, {P('L', 2, 'B', -1), P('R', -3, 'B', -1), P('R', -1, 'B', -3), P('R', -1, 'T', 0)}},
         {cF, {P('L', 1, 'T', 0), P('L', 1, 'B', -3)}},
         {cFc, {P('L', 2, 'B', -2), P('R', -3, 'B', -2), P('R', -2, 'B', -3), P('R', -2, 'T', 0)}}},
        {{cS, {P('R', -1, 'B', -1), P('L', 2, 'B', -1)}},
         {cH, {P('L', 1, 'B', -2), P('L', 0, 'B', -3), P('L', 0, 'T', 2), P('L', 2, 'T', 0), P('R', -1, 'T', 0)}},
         {cF, {P('R', -1, 'B', -2), P('L', 2, 'B', -2), P('L', 1, 'B', -3), P('L', 1, 'T', 2), P('L', 2, 'T', 1),
               P('R', -1, 'T', 1)}}},
        {{cH, {P('L', 0, 'T', 0), P('R', -3, 'T', 0), P('R', -2, 'T', 1)}},
         {cS, {P('R', -1, 'T', 2), P('R', -1, 'B', -3), P('R', -3, 'B', -1), P('L', 0, 'B', -1)}},
         {cF, {P('L', 0, 'T', 1), P('R', -3, 'T', 1)}},
         {cFc, {P('R', -2, 'T', 2), P('R', -2, 'B', -3), P('R', -3, 'B', -2), P('L', 0, 'B', -2)}}},
    };
    return kOutlines[side & 3];
}

}  // namespace

namespace
{

// Parts of the theme's Tab class: the pane, and the tab items by their place in the row.
constexpr int kPanePart = 9;
constexpr int kSmallCloseButtonPart = 19;  // of the Window class

// A quarter-turn code of TcxCanvas::RotateBitmap with its mirroring.
struct Turn
{
    int Angle;  // 0 none, 1 by 90 degrees, 2 by 270, 3 by 180
    bool Mirror;
};

// How a tab drawn as a top tab turns to its orientation code (1 to 12) before its content is
// drawn, and then, for vertical captions, from the caption's frame onto the screen.
constexpr Turn kTabTurns[13] = {{0, false}, {0, false}, {2, false}, {1, false}, {3, true}, {0, true}, {1, true},
                                {3, false}, {0, false}, {2, false}, {0, true}, {1, true}, {2, true}};
// Uses the angle codes of Turn and is read only for vertical captions. It follows the turn of
// kTabTurns: code 2 turns by 270 degrees there and by 90 here, a full circle, so the tab ends
// upright. Entry 0 only pads the table, so that codes 1 to 12 index it directly.
constexpr int kCaptionTurns[13] = {0, 0, 1, 2, 1, 2, 0, 1, 2, 0, 0, 1, 2};

// Where rectangle r of a w x h picture lands when the picture turns by angle (RotatePixels).
TRect TurnedRect(const TRect& r, int w, int h, int angle)
{
    // The sizes are those before the turn. In a 40 x 20 picture, {5, 2, 15, 10} turned by angle 1
    // lands at {2, 25, 10, 35} in the 20 x 40 result. Angle 3 falls to the default and is not
    // turned, which suffices because kCaptionTurns holds only 0, 1 and 2.
    switch (angle) {
    case 1: return {r.Top, w - r.Right, r.Bottom, w - r.Left};
    case 2: return {h - r.Bottom, r.Left, h - r.Top, r.Right};
    default: return r;
    }
}

}  // namespace

// --- TcxPCTabsPainter ----------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCTabsPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCTabsPainter)

bool TcxPCTabsPainter::HasLookAndFeel(TcxLookAndFeel* lookAndFeel)
{
    // One painter serves both looks; whether a given drawing is themed or classic is decided later
    // by IsNativePainter.
    const int style = TabPainterStyleOf(lookAndFeel);
    return style == lfsStandard || style == lfsNative;
}

// Looks at the setting alone. IsNativePainter also asks whether visual styles and the tab theme
// are there, so a style that is native here can still be drawn classically.
bool TcxPCTabsPainter::IsNativeStyleFor(TcxLookAndFeel* lookAndFeel) { return lookAndFeel->GetNativeStyle(); }

void TcxPCTabsPainter::GetTabCorrection(int visibleIndex, TabRectAdjust& adjust)
{
    // Indexed by side, with the offsets in the order left, top, right, bottom. The main tab grows
    // by two pixels on three sides and by one towards the page: on side 0, {10, 2, 60, 20} becomes
    // {8, 0, 62, 21}.
    static constexpr TabRectAdjust kMain[4] = {{-2, -2, 2, 1}, {-2, -1, 2, 2}, {-2, -2, 1, 2}, {-1, -2, 2, 2}};
    TcxTab* tab = VisibleTab(visibleIndex);
    adjust = tab->IsMainTab() ? kMain[tab->Side()] : TabRectAdjust{};
}

// Highlighting wins over a colour set for the tab, and clDefault stands for the button face.
TColor TcxPCTabsPainter::GetTabColor(int visibleIndex)
{
    if (VisibleTab(visibleIndex)->GetHighlighted())
        return clHighlight;
    const TColor defined = GetTabDefinedColor(visibleIndex);
    return defined == clDefault ? clBtnFace : defined;
}

// Adds the one row or column in which the main tab meets the page frame: on side 0, {10, 0, 60,
// 20} gets the bottom 21. The clip, the invalidated area and the size and place of the themed
// bitmap all come from here, so they agree to the pixel.
TRect TcxPCTabsPainter::RectTowardsPage(int visibleIndex, TRect r)
{
    switch (VisibleTab(visibleIndex)->Side()) {
    case 0: ++r.Bottom; break;
    case 1: --r.Top; break;
    case 2: ++r.Right; break;
    default: --r.Left; break;
    }
    return r;
}

std::unique_ptr<TcxRegion> TcxPCTabsPainter::GetTabClipRegion(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    TRect r = tab->ShownRect();
    if (!tab->IsMainTab())
        return std::make_unique<TcxRegion>(r);
    // The main tab's clip replaces the clip region, so it must not reach the pages themselves:
    // the themed pane's margins can be narrower than the tab's reach into the frame.
    auto region = std::make_unique<TcxRegion>(RectTowardsPage(visibleIndex, r));
    // Cuts the page area out after the rectangle was extended, so that the extra row survives only
    // where it lies on the frame.
    region->Combine(TcxRegion(GetDisplayRect()), roSubtract);
    return region;
}

// Belongs with GetTabClipRegion: under roSet nothing of the former clip remains, so the main tab
// can paint on a frame already excluded, and its region must be complete in itself. Other tabs
// intersect and stay behind what was cut out before them.
int TcxPCTabsPainter::GetTabClipOperation(int visibleIndex)
{
    return VisibleTab(visibleIndex)->IsMainTab() ? roSet : roIntersect;
}

// Takes in the row towards the page whether or not the tab is the main one at this moment, so the
// pixels DrawMainTabJoin may have left there are repainted too.
void TcxPCTabsPainter::InvalidateTab(int visibleIndex)
{
    InvalidateRect(RectTowardsPage(visibleIndex, VisibleTab(visibleIndex)->ShownRect()));
}

void TcxPCTabsPainter::GetTabImageMargins(int visibleIndex, TabMargins& margins)
{
    TcxPCStandardPainter::GetTabImageMargins(visibleIndex, margins);
    const int code = VisibleTab(visibleIndex)->OrientationCode();
    // GetTabTextMargins takes the same step for the same codes, so image and caption move
    // together; a change to one list of codes needs the other.
    if (code == 5 || code == 7 || code == 10)
        ++margins.Bottom;
}

void TcxPCTabsPainter::GetTabTextMargins(int visibleIndex, TabMargins& margins)
{
    TcxPCStandardPainter::GetTabTextMargins(visibleIndex, margins);
    TcxTab* tab = VisibleTab(visibleIndex);
    const int code = tab->OrientationCode();
    if (code == 5 || code == 7 || code == 10)
        ++margins.Bottom;
    // An image width of zero means no image stands before the caption, and only then does the main
    // tab's text get the two extra pixels.
    if (tab->IsMainTab() && GetRotatedImageSize().cx == 0)
        margins.Left += 2;
}

void TcxPCTabsPainter::GetTabImageOnlyOffsets(int visibleIndex, DistancePair& offsets)
{
    offsets = {};
    TcxTab* tab = VisibleTab(visibleIndex);
    if (FParentInfo->Rotate() && tab->IsMainTab()) {
        const int code = tab->OrientationCode();
        // The pair is mirrored for codes 3, 6 and 11, as in GetTabContentOffsets.
        offsets = code == 3 || code == 6 || code == 11 ? DistancePair{2, 1} : DistancePair{1, 2};
    }
}

void TcxPCTabsPainter::GetTabContentOffsets(int visibleIndex, DistancePair& offsets)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // Pressed content sits further in than the normal {3, 3}, which makes the tab look pushed
    // down.
    if (!IsTabPressed(visibleIndex))
        offsets = {3, 3};
    else
        offsets = FParentInfo->Rotate() ? DistancePair{4, 5} : DistancePair{5, 5};
    const int code = tab->OrientationCode();
    // The swap changes something only for a pressed, rotated tab, where {4, 5} becomes {5, 4}; the
    // other pairs have equal halves.
    if (code == 3 || code == 6 || code == 11)
        std::swap(offsets.First, offsets.Second);
}

int TcxPCTabsPainter::GetTabHeightByContent()
{
    return TcxPCStandardPainter::GetTabHeightByContent() - (FParentInfo->Rotate() ? 2 : 3);
}

void TcxPCTabsPainter::GetFrameMargins(TabMargins& margins)
{
    TcxPCStandardPainter::GetFrameMargins(margins);
    // The top margin shrinks only when a row of tabs is really shown; with hidden tabs or no rows
    // the standard frame stays whole.
    if (!FParentInfo->HideTabs() && FParentInfo->RowCount() > 0)
        --margins.Top;
}

void TcxPCTabsPainter::GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset)
{
    GetFixedNavigatorGlyphOffset(kind, offset);
}

void TcxPCTabsPainter::CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout)
{
    TRect region{0, 0, FParentInfo->Width(), FParentInfo->Height()};
    // The navigator's space must come off before the strip and row rectangles are derived from the
    // region. With several lines the tabs keep the full region.
    if (!FParentInfo->MultiLine())
        TakeNavigatorFromRegion(region, buttons);
    layout.TabStripRect = region;
    // Written for tabs on top and turned to the real position. The two pixels on three sides are
    // the room GetTabCorrection lets the main tab grow into; the page side needs none. A 300 x 200
    // control with tabs on top and no navigator gives the row space {2, 2, 298, 200} and a length
    // of 296.
    const TabMargins m = TurnMargins({2, 2, 2, 0});
    layout.RowSpaceRect = {region.Left + m.Left, region.Top + m.Top, region.Right - m.Right, region.Bottom - m.Bottom};
    layout.AvailableLength = IsHorizontalRows() ? layout.RowSpaceRect.Width() : layout.RowSpaceRect.Height();
    const bool nearFirst = TabPosition() == tpTop || TabPosition() == tpLeft;
    // One of the two extras is always zero: tabs on top or left give 1 and 0, tabs at the bottom
    // or right 0 and -1.
    layout.NearExtra = nearFirst ? 1 : 0;
    layout.FarExtra = nearFirst ? 0 : -1;
    DistancePair distance;
    GetTabsDistance(distance);
    layout.TabAreaGap = distance.Second;
    CalculateNavigatorButtons(buttons);
}

void TcxPCTabsPainter::PaintTabs()
{
    // Both ends of the range count, so last below first draws nothing, and a main tab scrolled out
    // of the range is skipped.
    int first, last;
    FParentControl->GetShownRange(first, last);
    const int main = FParentInfo->MainVisibleIndex();
    // The main tab first: its clip replaces the clip region so it may cover the frame's edge, and
    // taking it out afterwards keeps its neighbours off it.
    if (main >= first && main <= last && VisibleTab(main)->IsShown())
        DrawTab(main);
    for (int i = first; i <= last; ++i)
        if (i != main && VisibleTab(i)->IsShown())
            DrawTab(i);
}

void TcxPCTabsPainter::DrawTabBody(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (IsNativePainter()) {
        TBitmap* bitmap = tab->GetContentBitmap();
        // The bitmap comes from DrawNativeTabBackground; without it there is nothing to put on the
        // screen.
        if (bitmap == nullptr)
            return;
        // Must match the rectangle DrawNativeTabBackground sized the bitmap for, including the
        // main tab's extra row.
        TRect r = tab->TabRect();
        if (tab->IsMainTab())
            r = RectTowardsPage(visibleIndex, r);
        const int angle = FParentControl->IsVerticalText() ? kCaptionTurns[tab->OrientationCode()] : 0;
        // Taken before the turn, because TurnedRect works with the unturned size and the next call
        // may swap width and height.
        const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
        Canvas()->RotateBitmap(bitmap, angle, false);
        // The content rectangles were laid out in the bitmap; the tab's after-draw event gets them
        // on the control.
        for (TRect* content : {&FContentRects.ImageRect, &FContentRects.TextRect})
            if (!IsRectEmpty(*content)) {
                *content = TurnedRect(*content, w, h, angle);
                OffsetRect(*content, r.Left, r.Top);
            }
        Canvas()->DrawGraphic(r.Left, r.Top, bitmap);
        DrawTabFocusRect(visibleIndex, InflateRectBy(r, -1, -1));
        // The bitmap serves one drawing only; the next one starts with a new background.
        tab->FreeContentBitmap();
        return;
    }
    // Leaves a ring of two pixels for the outline, then gives them back towards the page, where
    // the outline is open. On side 0, {10, 0, 60, 20} is filled as {12, 2, 58, 20}.
    TRect r = InflateRectBy(tab->TabRect(), -2, -2);
    switch (tab->Side()) {
    case 0: r.Bottom += 2; break;
    case 1: r.Top -= 2; break;
    case 2: r.Right += 2; break;
    default: r.Left -= 2; break;
    }
    Canvas()->FillRectColor(r, GetTabColor(visibleIndex));
    if (tab->IsMainTab()) {
        // Keeps the focus rectangle one pixel off the page edge, where the fill runs right up to
        // the end of the tab.
        TRect focus = r;
        switch (tab->Side()) {
        case 0: --focus.Bottom; break;
        case 1: ++focus.Top; break;
        case 2: --focus.Right; break;
        default: ++focus.Left; break;
        }
        DrawTabFocusRect(visibleIndex, focus);
    }
    DrawTabOutline(visibleIndex);
}

void TcxPCTabsPainter::DrawTabOutline(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // In the order of cH, cLi, cD and cS.
    static constexpr TColor kColors[4] = {clBtnHighlight, cl3DLight, cl3DDkShadow, clBtnShadow};
    DrawOutline(this, tab->TabRect(), TabsOutline(tab->Side()), kColors);
    if (tab->IsMainTab())
        DrawMainTabJoin(visibleIndex);
    DrawTabCorners(visibleIndex);
}

// Paints the single line of pixels just outside the tab on the page side, over the frame's edge,
// so that the tab seems to open into the page. Its first and last pixels carry on the tab's own
// side lines.
void TcxPCTabsPainter::DrawMainTabJoin(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const TRect r = tab->TabRect();
    const int side = tab->Side();
    const bool horizontal = side == 0 || side == 1;
    // From here on s and e are the tab's start and end along the row, with e one past the last
    // pixel, and across is the fixed coordinate of the line. That lets one piece of code serve
    // rows and columns.
    const int s = horizontal ? r.Left : r.Top;
    const int e = horizontal ? r.Right : r.Bottom;
    const int edge = horizontal ? FParentInfo->Width() : FParentInfo->Height();
    const int across = side == 0 ? r.Bottom : side == 1 ? r.Top - 1 : side == 2 ? r.Right : r.Left - 1;
    const TColor face = GetTabColor(visibleIndex);
    TcxCanvas* canvas = Canvas();
    const auto pixel = [&](int at, TColor color) {
        if (horizontal)
            canvas->SetPixel(at, across, color);
        else
            canvas->SetPixel(across, at, color);
    };
    // Both ends are included, hence the + 1 in the rectangles. A tab too narrow to have a middle
    // gives to below from and draws nothing.
    const auto run = [&](int from, int to, TColor color) {
        if (to < from)
            return;
        canvas->FillRectColor(horizontal ? TRect{from, across, to + 1, across + 1} : TRect{across, from, across + 1, to + 1},
                              color);
    };
    // Here the line lies on the lit top or left edge of the frame. A tab from 10 to 60 in a
    // control 300 wide gets cl3DLight at 10 and 11 and its face colour from 12 to 59.
    if (side == 0 || side == 2) {
        // At the control's very start the tab's side and the frame's side are one line, so the
        // highlight has to run on through the join.
        if (s == 0) {
            pixel(0, clBtnHighlight);
            pixel(1, cl3DLight);
        } else {
            pixel(s, cl3DLight);
            pixel(s + 1, cl3DLight);
        }
        // At the control's far end the two shadow lines of the frame continue instead, and the
        // face stops before them at e - 3.
        if (e == edge) {
            run(s + 2, e - 3, face);
            pixel(e - 2, clBtnShadow);
            pixel(e - 1, cl3DDkShadow);
        } else {
            run(s + 2, e - 1, face);
        }
        return;
    }
    // On sides 1 and 3 the line lies on the shadowed edge. A tab from 10 to 60 in a control 300
    // wide gets its face from 10 to 57 and clBtnShadow at 58 and 59; the last pixel turns to
    // cl3DDkShadow only when the tab ends at the control's edge.
    int from = s;
    if (s == 0) {
        pixel(0, clBtnHighlight);
        pixel(1, cl3DLight);
        from = 2;
    }
    run(from, e - 3, face);
    pixel(e - 2, clBtnShadow);
    pixel(e - 1, e == edge ? cl3DDkShadow : clBtnShadow);
}

void TcxPCTabsPainter::GetTabCornerColors(int visibleIndex, TColor& first, TColor& second)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const int rows = FParentInfo->RowCount(), near = FParentInfo->NearRowCount();
    // An outer row has the control's background behind it, while rows further in have other tabs
    // there. With three rows, two of them near, display rows 0 and 2 are outer and row 1 gets the
    // button face.
    const bool outer = (tab->DisplayRow == 0 && near >= 1) || (tab->DisplayRow == rows - 1 && near < rows);
    const TColor color = FParentInfo->Color();
    first = second = outer ? color : clBtnFace;
    // The grown main tab sticks out past the end of its row, so as first or last tab its corner
    // there shows the control's colour even in an inner row.
    if (tab->IsMainTab() && !FParentInfo->Rotate()) {
        const std::vector<LineSpan> spans = FParentControl->GetDisplayRowSpans();
        // A display row without a span gets {-1, -1}, which matches no visible tab and leaves the
        // colours as they are.
        const LineSpan span = tab->DisplayRow < int(spans.size()) ? spans[tab->DisplayRow] : LineSpan{-1, -1};
        if (span.First == visibleIndex)
            first = color;
        if (span.Last == visibleIndex)
            second = color;
    }
    // DrawTabCorners puts the first colour at the upper end of a side tab; for the other rotations
    // the swap gives it to the lower end.
    if ((tab->Side() == 2 || tab->Side() == 3) && FParentControl->TextRotation() != 1)
        std::swap(first, second);
}

// Recolours the three pixels that each slant of the outline cuts off, at the two corners away from
// the page. For {10, 0, 60, 20} on side 0 they are (10, 1), (10, 0), (11, 0) and (58, 0), (59, 0),
// (59, 1).
void TcxPCTabsPainter::DrawTabCorners(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const TRect r = tab->TabRect();
    TColor first, second;
    GetTabCornerColors(visibleIndex, first, second);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    TPoint a[3], b[3];
    switch (tab->Side()) {
    case 0:
        a[0] = {L, T + 1}; a[1] = {L, T}; a[2] = {L + 1, T};
        b[0] = {R - 2, T}; b[1] = {R - 1, T}; b[2] = {R - 1, T + 1};
        break;
    case 1:
        a[0] = {L, B - 2}; a[1] = {L, B - 1}; a[2] = {L + 1, B - 1};
        b[0] = {R - 2, B - 1}; b[1] = {R - 1, B - 1}; b[2] = {R - 1, B - 2};
        break;
    case 2:
        a[0] = {L + 1, T}; a[1] = {L, T}; a[2] = {L, T + 1};
        b[0] = {L, B - 2}; b[1] = {L, B - 1}; b[2] = {L + 1, B - 1};
        break;
    default:
        a[0] = {R - 2, T}; a[1] = {R - 1, T}; a[2] = {R - 1, T + 1};
        b[0] = {R - 1, B - 2}; b[1] = {R - 1, B - 1}; b[2] = {R - 2, B - 1};
        break;
    }
    for (const TPoint& p : a)
        Canvas()->SetPixel(p.X, p.Y, first);
    for (const TPoint& p : b)
        Canvas()->SetPixel(p.X, p.Y, second);
}

void TcxPCTabsPainter::RepaintTab(int visibleIndex, TcxPCTabChangeKind kind)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // A tab that is not the main one after the change needs just its own rectangle repainted. The
    // kind is recorded here because the early return skips the base method.
    if (kind == tckMainTab && !tab->IsMainTab()) {
        FLastChangeKind = kind;
        InvalidateRect(tab->TabRect());
        return;
    }
    TcxPCStandardPainter::RepaintTab(visibleIndex, kind);
}

// --- The themed path ---------------------------------------------------------------------------


bool TcxPCTabsPainter::IsNativePainter()
{
    // Asked anew at every use, so a changed theme or setting takes effect at the next call. A
    // control being destroyed counts as classic, and its look and feel is then not touched.
    if (FParentControl == nullptr || FParentControl->ComponentState().Contains(csDestroying))
        return false;
    TcxLookAndFeel* lookAndFeel = FParentControl->GetLookAndFeel();
    return lookAndFeel != nullptr && lookAndFeel->GetNativeStyle() && AreVisualStylesAvailable() &&
           GetThemeHandle(totTab) != nullptr;
}

void TcxPCTabsPainter::GetTabThemeParts(int visibleIndex, int& part, int& state)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    state = GetThemeTabState(visibleIndex);
    enum { kMiddle, kLeftEdge, kRightEdge };
    int place = kMiddle;
    const std::vector<LineSpan> spans = FParentControl->GetDisplayRowSpans();
    const LineSpan span = tab->DisplayRow < int(spans.size()) ? spans[tab->DisplayRow] : LineSpan{-1, -1};
    // Only rows stretched to full width end at the right edge. In other layouts the right-edge
    // part goes to the last visible tab of the whole control, and only while it is not the main
    // tab.
    if (!FParentInfo->MultiLine() || FParentInfo->RaggedRight()) {
        if (span.First == visibleIndex)
            place = kLeftEdge;
        else if (visibleIndex == FParentControl->GetTabs()->VisibleCount() - 1 && !tab->IsMainTab())
            place = kRightEdge;
    } else if (span.First == visibleIndex) {
        // Tested before the last place, so a tab alone in its row gets the left-edge part.
        place = kLeftEdge;
    } else if (span.Last == visibleIndex) {
        place = kRightEdge;
    }
    // The row is chosen by main tab or not, the column by the place in the order of the enum: a
    // main tab that starts its row takes part 6.
    static constexpr int kParts[2][3] = {{1, 2, 3}, {5, 6, 7}};
    part = kParts[tab->IsMainTab() ? 1 : 0][place];
}

int TcxPCTabsPainter::GetNavigatorButtonHeight()
{
    return IsNativePainter() ? 17 : TcxPCStandardPainter::GetNavigatorButtonHeight();
}

int TcxPCTabsPainter::GetNavigatorButtonWidth(TcxPCNavigatorButton kind)
{
    if (!IsNativePainter())
        return TcxPCStandardPainter::GetNavigatorButtonWidth(kind);
    // The go-dialog button is as wide as the theme's own spin part; with no spin theme or a failed
    // query it falls back to 17 like the rest.
    TSize size;
    if (kind == nbGoDialog)
        if (HTHEME theme = GetThemeHandle(totSpin))
            if (GetThemePartSize(theme, Canvas()->GetHandle(), 2, 1, nullptr, TS_TRUE, size) == S_OK)
                return size.cx;
    return 17;
}

// Measures the margins by asking for the content area of a sample pane of 100 x 100: a content of
// {2, 2, 97, 96} means 2, 2, 3 and 4. If the theme cannot answer, all four are zero.
TabMargins TcxPCTabsPainter::GetThemedTabPaneMargins()
{
    TRect content;
    HTHEME theme = GetThemeHandle(totTab);
    if (theme == nullptr ||
        GetThemeBackgroundContentRect(theme, Canvas()->GetHandle(), kPanePart, 0, {0, 0, 100, 100}, content) != S_OK)
        return {};
    TabMargins margins{content.Left, content.Top, 100 - content.Right, 100 - content.Bottom};
    if (IsLunaOrRoyaleTheme()) {
        // These themes get the smaller of the left and top margins, doubled on the right and
        // bottom: 2, 2, 3, 4 becomes 2, 2, 4, 4.
        const int m = std::min(margins.Left, margins.Top);
        margins = {m, m, 2 * m, 2 * m};
    }
    return margins;
}

void TcxPCTabsPainter::GetPageClientMargins(TabMargins& margins)
{
    TcxPCStandardPainter::GetPageClientMargins(margins);
    if (!IsNativePainter())
        return;
    // The pane's margins lie on the screen; the page margins are given for tabs on top.
    const TabMargins p = GetThemedTabPaneMargins();
    // Each case moves the margin on the tabs' side into Top and turns the others with it. With
    // tabs on the left, screen margins 2, 3, 4, 5 (left, top, right, bottom) become 5, 2, 3, 4.
    TabMargins pane = p;
    switch (TabPosition()) {
    case tpBottom: pane = {p.Right, p.Bottom, p.Left, p.Top}; break;
    case tpLeft: pane = {p.Bottom, p.Left, p.Top, p.Right}; break;
    case tpRight: pane = {p.Top, p.Right, p.Bottom, p.Left}; break;
    default: break;
    }
    // Exchanges the classic frame width of 2 for the theme's: a pane margin of 4 adds two pixels,
    // and one of 0 takes two away.
    margins.Left += pane.Left - 2;
    margins.Top += pane.Top - 2;
    margins.Right += pane.Right - 2;
    margins.Bottom += pane.Bottom - 2;
}

// Never smaller than the pane's own margins, so a tiny page still gets a whole border. It grows to
// the right and down only: with margins of 2 and 4, a frame 3 wide becomes 6.
TRect TcxPCTabsPainter::ThemedPaneRect()
{
    TRect r = GetPageFrameRect();
    const TabMargins m = GetThemedTabPaneMargins();
    r.Right = std::max(r.Right, r.Left + m.Left + m.Right);
    r.Bottom = std::max(r.Bottom, r.Top + m.Top + m.Bottom);
    return r;
}

void TcxPCTabsPainter::DrawThemedPane(TcxCanvas* canvas, const TRect& r)
{
    HTHEME theme = GetThemeHandle(totTab);
    if (theme == nullptr)
        return;
    // What shows through a partly transparent pane must be painted before the pane itself.
    if (FParentControl->GetParentBackground() && IsThemeBackgroundPartiallyTransparent(theme, kPanePart, 0))
        DrawThemeParentBackgroundOnCanvas(FParentControl, canvas->GetCanvas(), r);
    else
        canvas->FillRectColor(r, FParentInfo->Color());
    DrawThemeBackground(theme, canvas->GetHandle(), kPanePart, 0, r);
}

void TcxPCTabsPainter::Paint()
{
    if (!IsNativePainter()) {
        TcxPCStandardPainter::Paint();
        return;
    }
    // The control's background with the pane on it: what shows round the themed tabs.
    const TRect client{0, 0, FParentInfo->Width(), FParentInfo->Height()};
    FNativeBackground = std::make_unique<TBitmap>();
    FNativeBackground->SetPixelFormat(pf32bit);
    FNativeBackground->SetSize(client.Width(), client.Height());
    try {
        TcxCanvas background(FNativeBackground->GetCanvas());
        if (FParentControl->GetParentBackground())
            DrawThemeParentBackgroundOnCanvas(FParentControl, FNativeBackground->GetCanvas(), client);
        else
            background.FillRectColor(client, FParentInfo->Color());
        DrawThemedPane(&background, ThemedPaneRect());
        // The base method has to run while FNativeBackground is alive, since the tab bitmaps copy
        // their surroundings from it.
        TcxPCStandardPainter::Paint();
    } catch (...) {
        // Dropped on failure too, so no later drawing outside Paint can pick up an outdated
        // picture.
        FNativeBackground.reset();
        throw;
    }
    FNativeBackground.reset();
}

void TcxPCTabsPainter::PaintFrame()
{
    if (!IsNativePainter()) {
        TcxPCStandardPainter::PaintFrame();
        return;
    }
    const TRect pane = ThemedPaneRect();
    DrawThemedPane(Canvas(), pane);
    // Keeps later drawing off the finished pane; the main tab still reaches over its edge, because
    // its clip replaces this one.
    Canvas()->ExcludeRectFromClip(pane);
}

void TcxPCTabsPainter::DrawNativeTabBackground(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    TRect r = tab->TabRect();
    if (tab->IsMainTab())
        r = RectTowardsPage(visibleIndex, r);
    const bool across = tab->Side() == 2 || tab->Side() == 3;
    // The theme part is always drawn as a top tab, so a side tab swaps its sizes first: one 21
    // wide and 80 high gets a bitmap of 80 x 21, which the turn at the end sets right.
    const int w = across ? r.Height() : r.Width(), h = across ? r.Width() : r.Height();
    tab->CreateContentBitmap();
    TBitmap* bitmap = tab->GetContentBitmap();
    bitmap->SetSize(w, h);
    HDC dc = bitmap->GetCanvas()->GetHandle();
    // Only for tabs on top, and not when rows can move to the opposite side, is the background
    // copied from behind the tab. Elsewhere the control's plain colour stands in, as it also does
    // outside Paint, when there is no background picture.
    const bool fromBackground = TabPosition() == tpTop && !(FParentInfo->MultiLine() && FParentInfo->ScrollOpposite());
    if (fromBackground && FNativeBackground != nullptr)
        BitBlt(dc, 0, 0, w, h, FNativeBackground->GetCanvas()->GetHandle(), r.Left, r.Top, SRCCOPY);
    else
        FillRectSolid(dc, {0, 0, w, h}, FParentInfo->Color());
    int part, state;
    GetTabThemeParts(visibleIndex, part, state);
    if (HTHEME theme = GetThemeHandle(totTab))
        DrawThemeBackground(theme, dc, part, state, {0, 0, w, h});
    // Turned before the content goes in, so image and caption are drawn in the caption's frame;
    // DrawTabBody makes the second turn for vertical text.
    const Turn turn = kTabTurns[tab->OrientationCode()];
    Canvas()->RotateBitmap(bitmap, turn.Angle, turn.Mirror);
}

void TcxPCTabsPainter::StoreTabContentRects(int visibleIndex, const TRect& imageRect, const TRect& textRect)
{
    // Works on copies, as the base method must receive the moved rectangles; an empty one stays as
    // it came, and DrawTabBody skips it as well.
    TRect image = imageRect, text = textRect;
    TcxTab* tab = VisibleTab(visibleIndex);
    const int code = tab->OrientationCode();
    // The content is laid out over the tab's own rectangle, but the main tab's bitmap is one pixel
    // larger towards the page; turned for these codes, that pixel is the bitmap's first row, so the
    // content moves down one pixel to lie on the tab where the classic path draws it.
    if (IsNativePainter() && tab->IsMainTab() && (code == 5 || code == 7 || code == 10))
        for (TRect* r : {&image, &text})
            if (!IsRectEmpty(*r))
                OffsetRect(*r, 0, 1);
    TcxPCStandardPainter::StoreTabContentRects(visibleIndex, image, text);
}

void TcxPCTabsPainter::DrawNavigatorButton(TcxPCNavigatorButton kind, const TRect& r)
{
    if (!IsNativePainter()) {
        TcxPCStandardPainter::DrawNavigatorButton(kind, r);
        return;
    }
    const TcxPCNavigatorButtonState buttonState = ButtonState(kind);
    // Indexed by the button's state. Hot and pressed stand the other way round in the theme, so
    // the numbers do not simply rise.
    static constexpr int kStates[4] = {1, 3, 2, 4};  // normal, pressed, hot, disabled
    // A disabled control shows every button disabled, whatever state the button itself is in.
    const int state = FParentControl->GetEnabled() ? kStates[buttonState] : 4;
    HTHEME theme;
    int part;
    if (kind == nbClose) {
        theme = GetThemeHandle(totWindow);
        part = kSmallCloseButtonPart;
    } else {
        theme = GetThemeHandle(totSpin);
        // Indexed by TcxPCGlyphDirection. Left and right are exchanged against the theme's order,
        // so gdLeft gives 4 and gdRight 3.
        static constexpr int kSpinParts[4] = {1, 2, 4, 3};  // up, down, left, right
        part = kSpinParts[ArrowDirection(kind)];
    }
    // IsNativePainter vouches for the tab theme only; the window or spin theme can still be
    // absent, and then the classic button is drawn.
    if (theme == nullptr) {
        TcxPCStandardPainter::DrawNavigatorButton(kind, r);
        return;
    }
    if (FParentControl->GetParentBackground() && IsThemeBackgroundPartiallyTransparent(theme, part, state))
        DrawThemeParentBackgroundCx(FParentControl, Canvas(), r);
    else
        Canvas()->FillRectColor(r, FParentInfo->Color());
    DrawThemeBackground(theme, Canvas()->GetHandle(), part, state, r);
}

// --- TcxPCFlatPainter ------------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCFlatPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCFlatPainter)

bool TcxPCFlatPainter::HasLookAndFeel(TcxLookAndFeel* lookAndFeel) { return TabPainterStyleOf(lookAndFeel) == lfsFlat; }

std::unique_ptr<TcxRegion> TcxPCFlatPainter::GetTabClipRegion(int visibleIndex)
{
    // The flat main tab draws no join, so its clip needs no row towards the page.
    return std::make_unique<TcxRegion>(VisibleTab(visibleIndex)->ShownRect());
}

int TcxPCFlatPainter::GetNavigatorButtonWidth(TcxPCNavigatorButton kind)
{
    if (kind == nbGoDialog)
        return IsHorizontalRows() ? 10 : 11;
    return 18;
}

void TcxPCFlatPainter::GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset)
{
    // The flat button border is one pixel wide, so the glyph moves one pixel up and left from its
    // place in the classic button.
    TcxPCTabsPainter::GetNavigatorGlyphOffset(kind, offset);
    offset.X -= 1;
    offset.Y -= 1;
}

void TcxPCFlatPainter::DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    // Exchanging light and shadow makes the pressed button look sunken.
    const bool pressed = state == nbsPressed;
    Canvas()->DrawTwoColorFrame(r, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnShadow);
    // Hands the caller the inside of the border through the reference.
    r = InflateRectBy(r, -1, -1);
}

void TcxPCFlatPainter::DrawFrameLines(const TRect& r) { Canvas()->DrawTwoColorFrame(r, clBtnHighlight, clBtnShadow); }

void TcxPCFlatPainter::DrawTabOutline(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // All six indexes need an entry, though FlatOutline uses neither cLi nor cD. The cF colour is
    // the tab's own at 1.85 times its brightness: 40 % becomes 74 %, and 60 % stops at the cap of
    // 100 %.
    const TColor colors[6] = {clBtnHighlight, cl3DLight, cl3DDkShadow, clBtnShadow,
                              ChangeBrightness(GetTabColor(visibleIndex), 85), clBtnFace};
    DrawOutline(this, tab->TabRect(), FlatOutline(tab->Side()), colors);
    DrawTabCorners(visibleIndex);
}
