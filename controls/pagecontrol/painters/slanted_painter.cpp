/*
 * Measures, hit-tests and paints tabs whose ends are slants, cut corners or small 2-pixel cuts. A
 * shape is built as if the tab lay on top, in the frame from TopFrameRect, and then turned to the
 * real side: by TurnShape for regions, by the polyline call for the outline. Clipping and hit
 * tests use the same region. The metrics share FCutValue, which PrepareLayout sets from
 * GetCutValue, so it has to run before widths, offsets and distances are asked for. PaintTabs
 * draws the main tab first, then the rows from the page outwards, each with its line.
 */
#include "controls/pagecontrol/painters/slanted_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/region.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tabs.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>
#include <array>

// --- Shapes --------------------------------------------------------------------------------------

TcxPCTabShape BuildSlantedShape(const TRect& r, TcxTabSlantKind kind, TcxTabSlantPositions positions, bool rotate)
{
    const int L = r.Left, B = r.Bottom, W = r.Width(), H = r.Height();
    const bool anyPosition = !positions.Empty();
    // Turned captions switch slants off but leave cut corners in place.
    const auto slanted = [&](TcxTabSlantPosition p) { return positions.Contains(p) && !(rotate && kind == skSlant); };
    TcxPCTabShape shape;
    if (slanted(spLeft)) {
        // With r = {0, 0, 60, 20} a slant at both ends gives (0,19), (19,0), (40,0), (59,19): it
        // runs at 45 degrees and takes as much length as the tab is high. A cut corner on the left
        // gives (0,19), (0,6), (6,0) instead.
        if (kind == skSlant)
            AppendShapePoints(shape.Points, shape.Positions, {{L, B - 1}, {L + H - 1, B - H}}, {1});
        else
            AppendShapePoints(shape.Points, shape.Positions, {{L, B - 1}, {L, B + 6 - H}, {L + 6, B - H}}, {0, 1});
    } else if (kind == skCutCorner && anyPosition) {
        // Once one end has a cut corner, the other end is a plain square corner; the 2-pixel cut
        // below is for tabs with no cut corner chosen and for the unslanted end of a slanted tab.
        AppendShapePoints(shape.Points, shape.Positions, {{L, B - 1}, {L, B - H}}, {0});
    } else {
        AppendShapePoints(shape.Points, shape.Positions, {{L, B - 1}, {L, B + 2 - H}, {L + 2, B - H}}, {0, 1});
    }
    // The top edge joins points that the two ends append separately, so its position has to be
    // pushed between them to keep one position per edge, in drawing order.
    shape.Positions.push_back(2);  // the top edge, from the last left point to the first right one
    if (slanted(spRight)) {
        if (kind == skSlant)
            AppendShapePoints(shape.Points, shape.Positions, {{L + W - H, B - H}, {L + W - 1, B - 1}}, {3});
        else
            AppendShapePoints(shape.Points, shape.Positions,
                              {{L + W - 7, B - H}, {L + W - 1, B + 6 - H}, {L + W - 1, B - 1}}, {3, 4});
    } else if (kind == skCutCorner && anyPosition) {
        AppendShapePoints(shape.Points, shape.Positions, {{L + W - 1, B - H}, {L + W - 1, B - 1}}, {4});
    } else {
        AppendShapePoints(shape.Points, shape.Positions,
                          {{L + W - 3, B - H}, {L + W - 1, B + 2 - H}, {L + W - 1, B - 1}}, {3, 4});
    }
    return shape;
}

TRect TopFrameRect(const TRect& r, int side)
{
    if (side < 2)
        return r;
    // A tab on a side has its length in the height, so the two extents change places. The left tab
    // {0, 10, 20, 70} becomes {0, 50, 60, 70}: 60 long, 20 thick, with left and bottom unchanged.
    const int w = r.Height(), h = r.Width();
    return {r.Left, r.Bottom - h, r.Left + w, r.Bottom};
}

TcxPCTabShape TurnShape(const TcxPCTabShape& shape, const TRect& r, int side)
{
    // One row per side, indexed by the old position. On the left side the shape makes a quarter
    // turn, so up (0) becomes left (6). The bottom and right rows already include the reversed
    // direction of travel: at the bottom, up is mirrored to down and then walked backwards, which
    // is up (0) again.
    static constexpr std::array<std::array<std::uint8_t, 8>, 4> kRenamed{{
        {0, 1, 2, 3, 4, 5, 6, 7},
        {0, 7, 6, 5, 4, 3, 2, 1},
        {6, 7, 0, 1, 2, 3, 4, 5},
        {6, 5, 4, 3, 2, 1, 0, 7},
    }};
    // A line position is the direction in which its edge is walked, in eighths of a turn clockwise
    // from straight up: 0 is up, 2 right, 4 down, 6 left, and the odd ones are the diagonals
    // between them.
    static constexpr TPoint kOnwards[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    TcxPCTabShape turned = shape;
    for (TPoint& p : turned.Points)
        p = TcxPCCustomPainter::TransformPoint(r, p, side);
    // Bottom and right are mirror images, which would walk the outline the other way round. Points
    // and positions are reversed together so that each position still belongs to the edge between
    // its two points.
    if (side == 1 || side == 3) {
        std::reverse(turned.Points.begin(), turned.Points.end());
        std::reverse(turned.Positions.begin(), turned.Positions.end());
    }
    for (std::uint8_t& position : turned.Positions)
        position = kRenamed[std::size_t(side)][position & 7];
    if (!turned.Points.empty() && !turned.Positions.empty()) {
        // The step follows the last edge, so it must use the renamed position. For a tab on top
        // with a straight right side, (59,19) moves to (59,20); with a slant it moves to (60,20).
        const TPoint step = kOnwards[turned.Positions.back() & 7];
        turned.Points.back().X += step.X;
        turned.Points.back().Y += step.Y;
        // On the left side a shape that begins with a slant also has its first point moved one
        // pixel back along that slant, against direction 7, towards the page.
        if (side == 2 && turned.Positions.front() == 7) {
            ++turned.Points.front().X;
            ++turned.Points.front().Y;
        }
    }
    return turned;
}

// --- TcxPCSlantedPainter -------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCSlantedPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCSlantedPainter)

bool TcxPCSlantedPainter::IsSlantKindCut() { return FParentInfo->TabSlants()->GetKind() == skCutCorner; }

// Answers only for real slants in use. Cut corners and turned captions give the empty set, so such
// tabs do not overlap, get no extra region margin and have both corner pixels drawn by
// DrawTabJoin.
TcxTabSlantPositions TcxPCSlantedPainter::GetSlantedSides()
{
    TcxTabSlants* slants = FParentInfo->TabSlants();
    if (slants->GetKind() == skSlant && !FParentInfo->Rotate())
        return slants->GetPositions();
    return {};
}

// The length an end takes from the tab: 6 for a cut corner, and for a slant the horizontal run
// BuildSlantedShape gives it, 19 for a tab 20 high.
int TcxPCSlantedPainter::GetCutValue() { return IsSlantKindCut() ? 6 : CalculateTabNormalHeight() - 1; }

// The border counts on both sides of the image. Without images both results are zero, so callers
// can add them without asking first.
void TcxPCSlantedPainter::GetImageExtent(int& width, int& height)
{
    width = height = 0;
    if (!HasImages())
        return;
    const TSize size = GetImageSize();
    width = size.cx + 2 * FParentInfo->ImageBorder();
    height = size.cy + 2 * FParentInfo->ImageBorder();
}

// The least length that still holds both ends of the shape. With a cut value of 19, one slant
// needs 19 - 2 + 8 = 25 and two need 42; with cut corners of 6, one needs 6 + 1 + 4 = 11 and two
// need 16. Turned captions set no minimum.
int TcxPCSlantedPainter::GetMinShapeWidth()
{
    if (FParentInfo->Rotate())
        return 0;
    const TcxTabSlantPositions positions = FParentInfo->TabSlants()->GetPositions();
    const int n = int(positions.Contains(spLeft)) + int(positions.Contains(spRight));
    if (n == 0)
        return 8;
    if (!IsSlantKindCut())
        return FCutValue * n - 2 * n + 8;
    return FCutValue * n + GetFrameWidth() * (2 - n) + 4;
}

TColor TcxPCSlantedPainter::GetTabColor(int visibleIndex)
{
    return ChosenTabColor(visibleIndex, FParentInfo->Color(), FParentInfo->Color());
}

int TcxPCSlantedPainter::GetTabNonTextWidth(int visibleIndex)
{
    DistancePair offsets;
    GetTabContentOffsets(visibleIndex, offsets);
    int width = offsets.First + offsets.Second;
    // Index -1 stands for no particular tab and reserves image room whenever there are images.
    // With turned captions even a tab without an image gets that room.
    if (HasImages() && (visibleIndex == -1 || TabHasImage(visibleIndex) || FParentInfo->Rotate())) {
        int imageWidth, imageHeight;
        GetImageExtent(imageWidth, imageHeight);
        width += imageWidth;
    }
    // The minimum is applied before any caption is added. With two slants of 19 and no image, the
    // offsets make 38 and the shape needs 42, so a caption 50 wide leads to a tab of 92.
    return std::max(GetMinShapeWidth(), width);
}

int TcxPCSlantedPainter::CalculateTabNormalWidth(TcxTab* tab)
{
    if (!tab->GetVisible())
        return 0;
    // A fixed tab width wins over caption, image and minimum alike; an invisible tab has already
    // answered 0.
    if (FParentInfo->TabWidth() >= 1)
        return FParentInfo->TabWidth();
    const int visibleIndex = tab->GetVisibleIndex();
    int width = GetTabNonTextWidth(visibleIndex) + FParentControl->GetTextSize(tab, tab->GetCaption()).cx;
    // The gap between image and text is added here and not in GetTabNonTextWidth, under nearly the
    // same condition as the image room, so the two tests have to be kept in step.
    if (TabHasImage(visibleIndex) || (HasImages() && FParentInfo->Rotate()))
        width += GetImageTextDistance(visibleIndex);
    return std::max(width, GetMinTabNormalWidth(visibleIndex));
}

void TcxPCSlantedPainter::GetTabContentOffsets(int visibleIndex, DistancePair& offsets)
{
    const int rotation = FParentControl->TextRotation();
    const int frame = GetFrameWidth();
    TcxTabSlants* slants = FParentInfo->TabSlants();
    const TcxTabSlantPositions positions = slants->GetPositions();
    if (FParentInfo->Rotate()) {
        // With a frame of 1 this is {2, 6}, or {2, 7} when any corner is cut.
        offsets = {2, frame + 5 + (slants->GetKind() == skCutCorner && !positions.Empty() ? 1 : 0)};
        // Without a tab to ask, the control's own tab position decides the side. Tabs on the left
        // always swap the pair; those on top or at the bottom do so for one text rotation each.
        const int side = visibleIndex >= 0 ? VisibleTab(visibleIndex)->Side() : int(TabPosition());
        if ((side == 0 && rotation == 2) || (side == 1 && rotation == 1) || side == 2)
            std::swap(offsets.First, offsets.Second);
        return;
    }
    // A slanted end keeps the content clear of the whole slant. With only the left end slanted and
    // a cut value of 19 the pair is {19, 3}, and text rotation 2 turns it into {3, 19}.
    const int slantOffset = slants->GetKind() == skSlant ? FCutValue : 6;
    offsets.First = positions.Contains(spLeft) ? slantOffset : frame + 2;
    offsets.Second = positions.Contains(spRight) ? slantOffset : frame + 2;
    if (rotation == 2)
        std::swap(offsets.First, offsets.Second);
}

void TcxPCSlantedPainter::GetTabImageMargins(int, TabMargins& margins)
{
    const int frame = GetFrameWidth();
    if (!FParentInfo->Rotate()) {
        // The frame + 3 equals the depth of the strip that DrawTabHighlight paints, which keeps
        // the image below it; change the two together.
        margins = {0, frame + 3, 0, 1};
        return;
    }
    const int across = frame + (IsSlantKindCut() && !FParentInfo->TabSlants()->GetPositions().Empty() ? 2 : 1);
    margins = {0, across, 0, across};
}

void TcxPCSlantedPainter::GetTabTextMargins(int, TabMargins& margins)
{
    const int frame = GetFrameWidth();
    margins = FParentInfo->Rotate() ? TabMargins{0, frame + 3, 0, frame + 1} : TabMargins{0, frame + 4, 0, 1};
}

int TcxPCSlantedPainter::GetTabHeightByContent()
{
    // Text and image lie side by side, so the taller one decides. With upright captions 13 high
    // and images 16 high without a border, the text needs 13 + 5 + 1 = 19 and the image 16 + 4 + 1
    // = 21, so the result is 21.
    TabMargins text, image;
    GetTabTextMargins(-1, text);
    GetTabImageMargins(-1, image);
    int imageWidth, imageHeight;
    GetImageExtent(imageWidth, imageHeight);
    const int byImage = HasImages() ? imageHeight + image.Top + image.Bottom : 0;
    return std::max(GetMaxCaptionHeight() + text.Top + text.Bottom, byImage);
}

void TcxPCSlantedPainter::GetTabsDistance(DistancePair& distance)
{
    const TcxTabSlantPositions sides = GetSlantedSides();
    const int n = int(sides.Contains(spLeft)) + int(sides.Contains(spRight));
    // A negative distance is an overlap. Half the cut value is taken for each slanted end: with
    // 19, one slant gives -9 and two give -18, while straight ends stand 1 apart. The -3 is for
    // the other direction.
    distance = {n > 0 ? -(FCutValue / 2) * n : 1, -3};
    if (FParentInfo->Rotate())
        std::swap(distance.First, distance.Second);
}

void TcxPCSlantedPainter::GetTabsRegionMargins(TRect& margins)
{
    const TcxTabSlantPositions sides = GetSlantedSides();
    const int start = sides.Contains(spLeft) ? 1 : 0, end = sides.Contains(spRight) ? 1 : 0;
    // The start of a vertical row is its lower end, so the start margin goes to the bottom there.
    margins = IsHorizontalRows() ? TRect{start, 0, end, 0} : TRect{0, end, 0, start};
}

void TcxPCSlantedPainter::GetPageClientMargins(TabMargins& margins)
{
    TcxPCStandardPainter::GetPageClientMargins(margins);
    // The extra pixel is given only when no frame is drawn and tab rows are present. The second
    // one, at the bottom, needs rows on the opposite edge as well.
    if (IsFrameVisible() || FParentInfo->HideTabs() || FParentInfo->RowCount() == 0)
        return;
    ++margins.Top;
    if (FParentInfo->HasOppositeRows())
        ++margins.Bottom;
}

// --- Regions and hit tests ---------------------------------------------------------------------

TRect TcxPCSlantedPainter::TabShapeRect(int visibleIndex, int& side)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    side = tab->Side();
    return tab->TabRect();
}

TcxPCTabShape TcxPCSlantedPainter::GetTabShape(int visibleIndex)
{
    int side;
    const TRect r = TabShapeRect(visibleIndex, side);
    TcxTabSlants* slants = FParentInfo->TabSlants();
    // The shape is built on the full tab rectangle, not the shown part, so a partly scrolled tab
    // keeps its true outline and is cut off later by the clip.
    return BuildSlantedShape(TopFrameRect(r, side), slants->GetKind(), slants->GetPositions(), FParentInfo->Rotate());
}

std::unique_ptr<TcxRegion> TcxPCSlantedPainter::CreateTabRegion(int visibleIndex, bool fill)
{
    int side;
    const TRect r = TabShapeRect(visibleIndex, side);
    const TcxPCTabShape turned = TurnShape(GetTabShape(visibleIndex), r, side);
    return CreateShapeRegion(turned.Points, turned.Positions, fill);
}

// Lies just outside the tab's shown rectangle, on the page side: for a tab on top at {10, 0, 70,
// 20} it is {10, 20, 70, 21}. Anything clipped to the tab's rectangle therefore misses it.
TRect TcxPCSlantedPainter::JoinLineRect(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const TRect r = tab->ShownRect();
    switch (tab->Side()) {
    case 0: return {r.Left, r.Bottom, r.Right, r.Bottom + 1};
    case 1: return {r.Left, r.Top - 1, r.Right, r.Top};
    case 2: return {r.Right, r.Top, r.Right + 1, r.Bottom};
    default: return {r.Left - 1, r.Top, r.Left, r.Bottom};
    }
}

std::unique_ptr<TcxRegion> TcxPCSlantedPainter::GetTabClipRegion(int visibleIndex)
{
    std::unique_ptr<TcxRegion> region = CreateTabRegion(visibleIndex, false);
    TcxTab* tab = VisibleTab(visibleIndex);
    // The intersection has to come before the join line is added, because that line lies outside
    // the shown rectangle and would be cut away again.
    region->Combine(TcxRegion(tab->ShownRect()), roIntersect);
    if (tab->IsMainTab())
        region->Combine(TcxRegion(JoinLineRect(visibleIndex)), roAdd);
    return region;
}

// Tests the clip region and not the rectangle, so the empty corner beside a slant belongs to no
// tab, or to the neighbour that reaches into it. The main tab's join line counts as part of it.
bool TcxPCSlantedPainter::IsTabHit(int visibleIndex, int x, int y)
{
    if (!GetTabClipRegion(visibleIndex)->PtInRegionXY(x, y))
        return false;
    // Where shapes overlap the main tab wins: it is drawn over its neighbours.
    const int main = FParentInfo->MainVisibleIndex();
    // Only the tab directly before the main one is tested against it: with the main tab at 4, tab
    // 3 gives up the pixels they share.
    return main == -1 || main != visibleIndex + 1 || !GetTabClipRegion(main)->PtInRegionXY(x, y);
}

TColor TcxPCSlantedPainter::ColorUnder(int x, int y)
{
    const int visibleIndex = FParentControl->GetTabAtPoint(x, y);
    return visibleIndex != -1 ? GetTabColor(visibleIndex) : FParentInfo->Color();
}

void TcxPCSlantedPainter::InvalidateTab(int visibleIndex)
{
    // The extra pixel on each side takes in the join line, which lies outside the shown rectangle.
    InvalidateRect(InflateRectBy(VisibleTab(visibleIndex)->ShownRect(), 1, 1));
}

// --- Navigator -------------------------------------------------------------------------------------

int TcxPCSlantedPainter::GetNavigatorButtonWidth(TcxPCNavigatorButton kind)
{
    switch (kind) {
    case nbGoDialog: return 13;
    case nbClose: return 16;
    default: return 17;
    }
}

int TcxPCSlantedPainter::GetNavigatorButtonsDistance(TcxPCNavigatorButton a, TcxPCNavigatorButton b)
{
    return a == nbClose || b == nbClose ? 3 : 1;
}

TColor TcxPCSlantedPainter::GetNavigatorButtonColor(TcxPCNavigatorButtonState state)
{
    switch (state) {
    case nbsHot: return MixColors(clBtnFace, clWhite, 35);
    case nbsPressed: return MixColors(clBtnFace, clBlack, 90);
    default: return clBtnFace;
    }
}

TColor TcxPCSlantedPainter::GetNavigatorGlyphColor(TcxPCNavigatorButtonState state)
{
    // This test comes first, so a disabled control shows the shadow colour even for a button in
    // the pressed state.
    if (!FParentControl->GetEnabled() || state == nbsDisabled)
        return clBtnShadow;
    return state == nbsPressed ? MixColors(FParentInfo->Color(), clWhite, 10) : clBtnText;
}

void TcxPCSlantedPainter::GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors)
{
    colors.Fill = colors.Outline = GetNavigatorGlyphColor(ButtonState(kind));
    // Stays true even for a disabled button, whose look comes from the glyph colour chosen above.
    colors.Enabled = true;
    colors.SmallClose = kind == nbClose;
}

void TcxPCSlantedPainter::DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    Canvas()->FrameRect(r, state == nbsPressed || state == nbsHot ? clBlack : clBtnShadow);
    // The rectangle is handed back one pixel smaller on every side, so the caller goes on inside
    // the border.
    r = InflateRectBy(r, -1, -1);
}

// --- Painting ----------------------------------------------------------------------------------

void TcxPCSlantedPainter::GetTabGradientColors(int visibleIndex, TColor& first, TColor& second)
{
    // The first colour belongs to the outer edge of the tab and the second to the page side;
    // TabGradient does any swapping for the side.
    const TColor color = GetTabColor(visibleIndex);
    if (VisibleTab(visibleIndex)->IsHot()) {
        first = ChangeBrightness(color, 20);
        second = color;
    } else {
        first = ChangeBrightness(color, 13);
        second = ScaleColor(color, 90);
    }
}

bool TcxPCSlantedPainter::TabGradient(int visibleIndex, bool reversed, TColor& first, TColor& second)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // The main tab is filled plainly, to run into its page, unless it is hot and the style asks
    // for a gradient there.
    const bool hotMain = tab->IsMainTab() && tab->IsHot() && HasHotGradientOnMain();
    // On this way out neither colour is set, so callers may read them only after true.
    if ((tab->IsMainTab() && !hotMain) || !FParentInfo->Options().Contains(pcoGradient))
        return false;
    GetTabGradientColors(visibleIndex, first, second);
    const int side = tab->Side();
    // DrawTabBody asks for the reversed order on these two sides, and this swap cancels it. A hot
    // main tab thus runs from the first colour at the top or left to the second, whichever side it
    // lies on.
    if (hotMain && (side == 1 || side == 3))
        std::swap(first, second);
    if (reversed)
        std::swap(first, second);
    return true;
}

void TcxPCSlantedPainter::FillTabBackground(TcxCanvas* canvas, const TRect& r, bool reversed, bool horizontal,
                                           int visibleIndex)
{
    TColor first, second;
    if (TabGradient(visibleIndex, reversed, first, second))
        FillGradientRect(canvas->GetHandle(), r, first, second, horizontal);
    else
        canvas->FillRectColor(r, GetTabColor(visibleIndex));
}

void TcxPCSlantedPainter::PrepareTabTextBitmap(TBitmap* bitmap, const TabContentRects& rects, int visibleIndex)
{
    if (visibleIndex < 0 || bitmap == nullptr)
        return;
    TcxTab* tab = VisibleTab(visibleIndex);
    const int side = tab->Side();
    TColor first, second;
    TcxCanvas canvas(bitmap->GetCanvas());
    // Reverses on the same sides as DrawTabBody, so the background behind the caption runs the
    // same way as the tab around it.
    if (!TabGradient(visibleIndex, side == 1 || side == 3, first, second)) {
        canvas.FillRectColor({0, 0, bitmap->GetWidth(), bitmap->GetHeight()}, GetTabColor(visibleIndex));
        return;
    }
    // The caption covers only part of the tab, so its place and the whole tab rectangle are passed
    // along with the colours.
    FillCaptionGradient(FParentControl, &canvas, {bitmap->GetWidth(), bitmap->GetHeight()}, rects.TextRect,
                        tab->TabRect(), first, second);
}

void TcxPCSlantedPainter::DrawTabFrame(int visibleIndex, const TRect& r)
{
    // The untransformed shape is used, since the polyline call turns the points itself; a shape
    // from TurnShape would be turned twice.
    const TcxPCTabShape shape = GetTabShape(visibleIndex);
    DrawTransformedPolyline(r, shape.Points.data(), int(shape.Points.size()), SlantFrameColor(),
                            VisibleTab(visibleIndex)->Side());
}

void TcxPCSlantedPainter::DrawTabHighlight(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (!tab->IsHot() && !tab->IsMainTab())
        return;
    const TRect r = tab->TabRect();
    // For a tab on top at {10, 0, 70, 20} and a frame of 1 the strip is {10, 0, 70, 4}. It is a
    // plain rectangle, and the clip that DrawTabBody has set trims it to the slants.
    const int depth = GetFrameWidth() + 3;
    TRect strip;
    switch (tab->Side()) {
    case 0: strip = {r.Left, r.Top, r.Right, r.Top + depth}; break;
    case 1: strip = {r.Left, r.Bottom - depth, r.Right, r.Bottom}; break;
    case 2: strip = {r.Left, r.Top, r.Left + depth, r.Bottom}; break;
    default: strip = {r.Right - depth, r.Top, r.Right, r.Bottom}; break;
    }
    Canvas()->FillRectColor(strip, clHighlight);
    // Taking the strip out of the clip keeps the background fill that follows from painting over
    // it.
    Canvas()->ExcludeRectFromClip(strip);
}

void TcxPCSlantedPainter::DrawTabJoin(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const TRect line = JoinLineRect(visibleIndex);
    TcxCanvas* canvas = Canvas();
    // Covers the line between tab and page with the tab's colour, so that the main tab opens into
    // its page.
    canvas->FillRectColor(line, GetTabColor(visibleIndex));
    const int side = tab->Side();
    const TRect r = tab->ShownRect();
    const TRect top = TopFrameRect(r, side);
    const TcxTabSlantPositions slanted = GetSlantedSides();
    // A straight end carries its outline on across the join line, one pixel at each such end:
    // (10,20) and (69,20) for a shown rectangle {10, 0, 70, 20} on top. At a slanted end the line
    // keeps the tab's colour.
    if (!slanted.Contains(spLeft)) {
        const TPoint p = TransformPoint(r, {top.Left, top.Bottom}, side);
        canvas->SetPixel(p.X, p.Y, SlantFrameColor());
    }
    if (!slanted.Contains(spRight)) {
        const TPoint p = TransformPoint(r, {top.Right - 1, top.Bottom}, side);
        canvas->SetPixel(p.X, p.Y, SlantFrameColor());
    }
}

void TcxPCSlantedPainter::DrawTabBody(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const TRect r = tab->TabRect();
    const int side = tab->Side();
    TcxCanvas* canvas = Canvas();
    SaveClipRegion();
    try {
        // The order matters: the outline is drawn under the wider clip, then the clip narrows to
        // the fill shape, and the highlight goes before the background because it removes its
        // strip from the clip.
        DrawTabFrame(visibleIndex, r);
        canvas->SetClipRegion(CreateTabRegion(visibleIndex, true), roIntersect);
        DrawTabHighlight(visibleIndex);
        FillTabBackground(canvas, r, side == 1 || side == 3, side >= 2, visibleIndex);
    } catch (...) {
        // The saved clip has to be put back on a failure too, or later drawing would stay confined
        // to this tab.
        RestoreClipRegion();
        throw;
    }
    RestoreClipRegion();
    // This waits until the clip is restored, since the join line lies outside the tab's rectangle.
    if (tab->IsMainTab())
        DrawTabJoin(visibleIndex);
    const bool turned = FParentControl->IsVerticalText();
    TRect focus = FContentRects.TextRect;
    if (!IsRectEmpty(focus)) {
        // The focus rectangle grows by 4 along the text and 3 across it, so the amounts change
        // places for vertical text: {20, 5, 60, 18} becomes {16, 2, 64, 21} when the text is
        // horizontal. An empty text rectangle gets no focus mark.
        focus = turned ? InflateRectBy(focus, 3, 4) : InflateRectBy(focus, 4, 3);
        canvas->SetBrushColor(GetTabColor(visibleIndex));
        DrawTabFocusRect(visibleIndex, focus);
    }
}

void TcxPCSlantedPainter::DrawRowLines(int row, bool pageRow)
{
    const std::vector<LineSpan> spans = FParentControl->GetDisplayRowSpans();
    if (row < 0 || row >= int(spans.size()) || spans[row].First == -1)
        return;
    // Starts empty, which UnionRect ignores, so the result spans just the shown tabs and stays
    // empty when the row has none.
    TRect r{};
    for (int i = spans[row].First; i <= spans[row].Last; ++i) {
        TcxTab* tab = VisibleTab(i);
        if (tab->IsShown())
            UnionRect(r, r, tab->TabRect());
    }
    if (IsRectEmpty(r))
        return;
    const int side = VisibleTab(spans[row].First)->Side();
    const TcxTabSlantPositions slanted = GetSlantedSides();
    const bool stretchStart = pageRow || slanted.Contains(spLeft);
    const bool stretchEnd = pageRow || slanted.Contains(spRight);
    const int width = FParentInfo->Width(), height = FParentInfo->Height();
    TcxFrameSide pageSide;
    // Moves the page-side edge out by one pixel, onto the line that JoinLineRect describes: a row
    // on top that ends at 20 now ends at 21.
    switch (side) {
    case 0: ++r.Bottom; pageSide = fsBottom; break;
    case 1: --r.Top; pageSide = fsTop; break;
    case 2: ++r.Right; pageSide = fsRight; break;
    default: --r.Left; pageSide = fsLeft; break;
    }
    const bool horizontal = side < 2;
    // The start of a row is where its tabs' left slants lie: the left end of a row along the top
    // or bottom, the lower end of a row along a side.
    if (stretchStart)
        (horizontal ? r.Left : r.Bottom) = horizontal ? 0 : height;
    if (stretchEnd)
        (horizontal ? r.Right : r.Top) = horizontal ? width : 0;
    const TColor color = SlantFrameColor();
    TcxCanvas* canvas = Canvas();
    DrawFrameSides(canvas, r, {{pageSide, color}}, true);
    if (pageRow)
        return;
    // A row further out was stretched to the control's border at its slanted ends, so there it
    // also gets a closing line across its thickness.
    if (slanted.Contains(spLeft))
        DrawFrameSides(canvas, r, {{horizontal ? fsLeft : fsBottom, color}}, true);
    if (slanted.Contains(spRight))
        DrawFrameSides(canvas, r, {{horizontal ? fsRight : fsTop, color}}, true);
}

void TcxPCSlantedPainter::PaintTabs()
{
    int first, last;
    FParentControl->GetShownRange(first, last);
    const int main = FParentInfo->MainVisibleIndex();
    // The main tab is painted ahead of the neighbours it overlaps and of the row line that shares
    // its join line, so the order here is not back to front. The loop below skips it.
    if (main >= first && main <= last && main != -1 && VisibleTab(main)->IsShown())
        DrawTab(main);
    const std::vector<LineSpan> spans = FParentControl->GetDisplayRowSpans();
    const int rows = int(spans.size());
    // Rows before this index lie on the near side of the page and the rest on the opposite side.
    // The clamp keeps it within the rows displayed.
    const int nearRows = std::clamp(FParentInfo->NearRowCount(), 0, rows);
    std::vector<int> order;
    // Each group starts at the page: with 5 rows of which 3 are near, the order is 2, 1, 0, 3, 4,
    // and rows 2 and 3 count as page rows.
    for (int row = nearRows - 1; row >= 0; --row)
        order.push_back(row);
    for (int row = nearRows; row < rows; ++row)
        order.push_back(row);
    for (int row : order) {
        if (spans[row].First == -1)
            continue;
        for (int i = spans[row].First; i <= spans[row].Last; ++i)
            if (i != main && VisibleTab(i)->IsShown())
                DrawTab(i);
        // The rows next to the page close its edge from one side of the control to the other;
        // a row further out reaches the edge only at a slanted end, so that its line does not run
        // on past its tabs through the free part of the row below.
        const bool pageRow = row == nearRows - 1 || row == nearRows;
        DrawRowLines(row, pageRow);
    }
}

void TcxPCSlantedPainter::DrawFrameBorder()
{
    // The frame lies one pixel outside the display rectangle and so leaves the page area whole:
    // {4, 24, 200, 150} is framed at {3, 23, 201, 151}.
    Canvas()->FrameRect(InflateRectBy(GetDisplayRect(), 1, 1), SlantFrameColor());
}
