#include "controls/pagecontrol/painters/tabs_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/region.h"
#include "controls/pagecontrol/painters/flat_painters.h"
#include "controls/pagecontrol/tab_control.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>

namespace
{

struct OutlinePoint
{
    // Coordinates as offsets from one of the rectangle's edges: L/T when the flag is false, R/B
    // when it is true.
    bool FromRight;
    int DX;
    bool FromBottom;
    int DY;
};

TPoint Resolve(const TRect& r, const OutlinePoint& p)
{
    return {(p.FromRight ? r.Right : r.Left) + p.DX, (p.FromBottom ? r.Bottom : r.Top) + p.DY};
}

constexpr OutlinePoint P(char x, int dx, char y, int dy) { return {x == 'R', dx, y == 'B', dy}; }

struct OutlineLine
{
    int Color;  // index into the colour set of the style
    std::vector<OutlinePoint> Points;
};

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
    cH,
    cLi,
    cD,
    cS,
    cF,
    cFc
};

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
    return kOutlines[side & 3];
}

// The flat outline, in its drawing order (top H, S, F; bottom and right H, S, F, Fc; left S, H, F).
const std::vector<OutlineLine>& FlatOutline(int side)
{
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

// --- TcxPCTabsPainter ----------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCTabsPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCTabsPainter)

bool TcxPCTabsPainter::HasLookAndFeel(TcxLookAndFeel* lookAndFeel)
{
    const int style = TabPainterStyleOf(lookAndFeel);
    return style == lfsStandard || style == lfsNative;
}

bool TcxPCTabsPainter::IsNativeStyleFor(TcxLookAndFeel* lookAndFeel) { return lookAndFeel->GetNativeStyle(); }

void TcxPCTabsPainter::GetTabCorrection(int visibleIndex, TabRectAdjust& adjust)
{
    static constexpr TabRectAdjust kMain[4] = {{-2, -2, 2, 1}, {-2, -1, 2, 2}, {-2, -2, 1, 2}, {-1, -2, 2, 2}};
    TcxTab* tab = VisibleTab(visibleIndex);
    adjust = tab->IsMainTab() ? kMain[tab->Side()] : TabRectAdjust{};
}

TColor TcxPCTabsPainter::GetTabColor(int visibleIndex)
{
    if (VisibleTab(visibleIndex)->GetHighlighted())
        return clHighlight;
    const TColor defined = GetTabDefinedColor(visibleIndex);
    return defined == clDefault ? clBtnFace : defined;
}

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
    if (tab->IsMainTab())
        r = RectTowardsPage(visibleIndex, r);
    return std::make_unique<TcxRegion>(r);
}

int TcxPCTabsPainter::GetTabClipOperation(int visibleIndex)
{
    return VisibleTab(visibleIndex)->IsMainTab() ? roSet : roIntersect;
}

void TcxPCTabsPainter::InvalidateTab(int visibleIndex)
{
    InvalidateRect(RectTowardsPage(visibleIndex, VisibleTab(visibleIndex)->ShownRect()));
}

void TcxPCTabsPainter::GetTabImageMargins(int visibleIndex, TabMargins& margins)
{
    TcxPCStandardPainter::GetTabImageMargins(visibleIndex, margins);
    const int code = VisibleTab(visibleIndex)->OrientationCode();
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
    if (tab->IsMainTab() && GetRotatedImageSize().cx == 0)
        margins.Left += 2;
}

void TcxPCTabsPainter::GetTabImageOnlyOffsets(int visibleIndex, DistancePair& offsets)
{
    offsets = {};
    TcxTab* tab = VisibleTab(visibleIndex);
    if (FParentInfo->Rotate() && tab->IsMainTab()) {
        const int code = tab->OrientationCode();
        offsets = code == 3 || code == 6 || code == 11 ? DistancePair{2, 1} : DistancePair{1, 2};
    }
}

void TcxPCTabsPainter::GetTabContentOffsets(int visibleIndex, DistancePair& offsets)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (!IsTabPressed(visibleIndex))
        offsets = {3, 3};
    else
        offsets = FParentInfo->Rotate() ? DistancePair{4, 5} : DistancePair{5, 5};
    const int code = tab->OrientationCode();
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
    if (!FParentInfo->MultiLine())
        TakeNavigatorFromRegion(region, buttons);
    layout.TabStripRect = region;
    const TabMargins m = TurnMargins({2, 2, 2, 0});
    layout.RowSpaceRect = {region.Left + m.Left, region.Top + m.Top, region.Right - m.Right, region.Bottom - m.Bottom};
    layout.AvailableLength = IsHorizontalRows() ? layout.RowSpaceRect.Width() : layout.RowSpaceRect.Height();
    const bool nearFirst = TabPosition() == tpTop || TabPosition() == tpLeft;
    layout.NearExtra = nearFirst ? 1 : 0;
    layout.FarExtra = nearFirst ? 0 : -1;
    DistancePair distance;
    GetTabsDistance(distance);
    layout.TabAreaGap = distance.Second;
    CalculateNavigatorButtons(buttons);
}

void TcxPCTabsPainter::PaintTabs()
{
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
    TRect r = InflateRectBy(tab->TabRect(), -2, -2);
    switch (tab->Side()) {
    case 0: r.Bottom += 2; break;
    case 1: r.Top -= 2; break;
    case 2: r.Right += 2; break;
    default: r.Left -= 2; break;
    }
    Canvas()->FillRectColor(r, GetTabColor(visibleIndex));
    if (tab->IsMainTab()) {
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
    static constexpr TColor kColors[4] = {clBtnHighlight, cl3DLight, cl3DDkShadow, clBtnShadow};
    DrawOutline(this, tab->TabRect(), TabsOutline(tab->Side()), kColors);
    if (tab->IsMainTab())
        DrawMainTabJoin(visibleIndex);
    DrawTabCorners(visibleIndex);
}

void TcxPCTabsPainter::DrawMainTabJoin(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const TRect r = tab->TabRect();
    const int side = tab->Side();
    const bool horizontal = side == 0 || side == 1;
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
    const auto run = [&](int from, int to, TColor color) {
        if (to < from)
            return;
        canvas->FillRectColor(horizontal ? TRect{from, across, to + 1, across + 1} : TRect{across, from, across + 1, to + 1},
                              color);
    };
    if (side == 0 || side == 2) {
        if (s == 0) {
            pixel(0, clBtnHighlight);
            pixel(1, cl3DLight);
        } else {
            pixel(s, cl3DLight);
            pixel(s + 1, cl3DLight);
        }
        if (e == edge) {
            run(s + 2, e - 3, face);
            pixel(e - 2, clBtnShadow);
            pixel(e - 1, cl3DDkShadow);
        } else {
            run(s + 2, e - 1, face);
        }
        return;
    }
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
    const bool outer = (tab->DisplayRow == 0 && near >= 1) || (tab->DisplayRow == rows - 1 && near < rows);
    const TColor color = FParentInfo->Color();
    first = second = outer ? color : clBtnFace;
    if (tab->IsMainTab() && !FParentInfo->Rotate()) {
        const std::vector<LineSpan> spans = FParentControl->GetDisplayRowSpans();
        const LineSpan span = tab->DisplayRow < int(spans.size()) ? spans[tab->DisplayRow] : LineSpan{-1, -1};
        if (span.First == visibleIndex)
            first = color;
        if (span.Last == visibleIndex)
            second = color;
    }
    if ((tab->Side() == 2 || tab->Side() == 3) && FParentControl->TextRotation() != 1)
        std::swap(first, second);
}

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
    if (kind == tckMainTab && !tab->IsMainTab()) {
        FLastChangeKind = kind;
        InvalidateRect(tab->TabRect());
        return;
    }
    TcxPCStandardPainter::RepaintTab(visibleIndex, kind);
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
    TcxPCTabsPainter::GetNavigatorGlyphOffset(kind, offset);
    offset.X -= 1;
    offset.Y -= 1;
}

void TcxPCFlatPainter::DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    const bool pressed = state == nbsPressed;
    Canvas()->DrawTwoColorFrame(r, pressed ? clBtnShadow : clBtnHighlight, pressed ? clBtnHighlight : clBtnShadow);
    r = InflateRectBy(r, -1, -1);
}

void TcxPCFlatPainter::DrawFrameLines(const TRect& r) { Canvas()->DrawTwoColorFrame(r, clBtnHighlight, clBtnShadow); }

void TcxPCFlatPainter::DrawTabOutline(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const TColor colors[6] = {clBtnHighlight, cl3DLight, cl3DDkShadow, clBtnShadow,
                              ChangeBrightness(GetTabColor(visibleIndex), 85), clBtnFace};
    DrawOutline(this, tab->TabRect(), FlatOutline(tab->Side()), colors);
    DrawTabCorners(visibleIndex);
}
