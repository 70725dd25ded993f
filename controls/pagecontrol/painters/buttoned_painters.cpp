/*
 * Paints page-control tabs as push buttons. The common painter decides when a tab counts as chosen
 * or pressed and sets colours, content offsets and frame margins; the two button styles build
 * their drawing on those answers. One style draws a raised or sunken double frame. The other stays
 * flat until a tab is pressed, hot or focused, and also fills the gap between neighbouring tabs
 * with a separator line. Both take the tab's state afresh from the tab on each drawing and keep no
 * copy here.
 */
#include "controls/pagecontrol/painters/buttoned_painters.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tabs.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/class_tables.h"

// --- TcxPCButtonedPainter ----------------------------------------------------------------------

template <>
void ClassDescription<TcxPCButtonedPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCButtonedPainter)

TColor TcxPCButtonedPainter::GetTabColor(int visibleIndex)
{
    return ChosenTabColor(visibleIndex, clBtnHighlight, clBtnFace);
}

void TcxPCButtonedPainter::GetTabContentOffsets(int, DistancePair& offsets)
{
    offsets = HasImages() ? DistancePair{3, 4} : DistancePair{4, 4};
}

void TcxPCButtonedPainter::GetFrameMargins(TabMargins& margins)
{
    TcxPCStandardPainter::GetFrameMargins(margins);
    // The two extra pixels apply only while at least one row of tabs is shown; with hidden tabs or
    // no rows the standard margins stand.
    if (!FParentInfo->HideTabs() && FParentInfo->RowCount() > 0)
        margins.Top += 2;
}

bool TcxPCButtonedPainter::IsTabChosen(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    return tab->IsPressed() || tab->GetSelected() || tab->IsMainTab();
}

bool TcxPCButtonedPainter::IsTabPressed(int visibleIndex)
{
    // Focus wins over the chosen state here: a selected tab that is focused does not count as
    // pressed.
    return !VisibleTab(visibleIndex)->IsFocused() && IsTabChosen(visibleIndex);
}

// --- TcxPCButtonsPainter -------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCButtonsPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCButtonsPainter)

bool TcxPCButtonsPainter::IsTabPressed(int visibleIndex)
{
    // The reverse of the common rule: focus alone is enough to draw the tab sunken.
    return VisibleTab(visibleIndex)->IsFocused() || IsTabChosen(visibleIndex);
}

void TcxPCButtonsPainter::DrawTabBody(int visibleIndex)
{
    const TRect r = VisibleTab(visibleIndex)->TabRect();
    TcxCanvas* canvas = Canvas();
    // Swapping the light and dark colours turns the raised look into the sunken one. For a tab {0,
    // 0, 80, 20} the frames lie on {0, 0, 80, 20} and {1, 1, 79, 19}, and the fill covers {2, 2,
    // 78, 18}.
    if (IsTabPressed(visibleIndex)) {
        canvas->DrawTwoColorFrame(r, cl3DDkShadow, clBtnHighlight);
        canvas->DrawTwoColorFrame(InflateRectBy(r, -1, -1), clBtnShadow, cl3DLight);
    } else {
        canvas->DrawTwoColorFrame(r, clBtnHighlight, cl3DDkShadow);
        canvas->DrawTwoColorFrame(InflateRectBy(r, -1, -1), cl3DLight, clBtnShadow);
    }
    canvas->FillRectColor(InflateRectBy(r, -2, -2), GetTabColor(visibleIndex));
    DrawTabFocusRect(visibleIndex, InflateRectBy(r, -1, -1));
}

// --- TcxPCFlatButtonsPainter -----------------------------------------------------------------------

template <>
void ClassDescription<TcxPCFlatButtonsPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCFlatButtonsPainter)

void TcxPCFlatButtonsPainter::DrawTabBody(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    TRect r = tab->TabRect();
    if (IsTabPressed(visibleIndex)) {
        TcxPCStandardPainter::DrawNavigatorButtonBorder(r, nbsPressed);
    } else if (tab->IsHot() || tab->IsFocused()) {
        // The light line stops one pixel short at both ends, so the dark line owns the bottom-left
        // and top-right corners. For {0, 0, 80, 20} light runs (0,18), (0,0), (78,0) and dark runs
        // (0,19), (79,19), (79,0).
        const TPoint light[3] = {{r.Left, r.Bottom - 2}, {r.Left, r.Top}, {r.Right - 2, r.Top}};
        const TPoint dark[3] = {{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top}};
        DrawPolyline(light, 3, nullptr, clBtnHighlight);
        DrawPolyline(dark, 3, nullptr, clBtnShadow);
        r = InflateRectBy(r, -1, -1);
    }
    Canvas()->FillRectColor(r, GetTabColor(visibleIndex));
    DrawTabFocusRect(visibleIndex, InflateRectBy(r, 1, 1));
}

bool TcxPCFlatButtonsPainter::HasSeparator(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    int first, last;
    FParentControl->GetShownRange(first, last);
    // The test against last comes first, so the tab after the last shown one is never looked up.
    if (!FParentInfo->Rotate())
        return visibleIndex < last && VisibleTab(visibleIndex + 1)->DisplayRow == tab->DisplayRow;
    if (FParentInfo->RowCount() < 2 || tab->DisplayRow >= FParentInfo->RowCount() - 1)
        return false;
    // Rotated tabs stack across the rows: the separator sits between two tabs at one place.
    const TRect r = tab->NormalRect();
    // A tab in row 0 with Left 10 gets a separator in horizontal rows only if a shown tab of row 1
    // also has Left 10.
    for (int i = first; i <= last; ++i) {
        TcxTab* other = VisibleTab(i);
        if (other->DisplayRow != tab->DisplayRow + 1)
            continue;
        const TRect o = other->NormalRect();
        if (IsHorizontalRows() ? o.Left == r.Left : o.Top == r.Top)
            return true;
    }
    return false;
}

TRect TcxPCFlatButtonsPainter::SeparatorGap(int visibleIndex)
{
    const TRect r = VisibleTab(visibleIndex)->TabRect();
    DistancePair distance;
    GetTabsDistance(distance);
    const int g = distance.First;
    if (!FParentControl->IsVerticalText())
        return {r.Right, r.Top, r.Right + g, r.Bottom};
    // In this one case the gap lies above the tab; otherwise vertical text puts it below.
    const bool above = !IsHorizontalRows() && !FParentInfo->Rotate() &&
                       !FParentInfo->Options().Contains(pcoTopToBottomText);
    return above ? TRect{r.Left, r.Top - g, r.Right, r.Top} : TRect{r.Left, r.Bottom, r.Right, r.Bottom + g};
}

void TcxPCFlatButtonsPainter::DrawTabSeparator(int visibleIndex)
{
    const TRect gap = SeparatorGap(visibleIndex);
    TcxCanvas* canvas = Canvas();
    // Skips the work when no part of the gap lies inside the clipping region.
    if (!RectVisible(canvas->GetHandle(), &gap))
        return;
    DistancePair distance;
    GetTabsDistance(distance);
    // Centres the two-pixel line: a distance of 6 gives 2, leaving two pixels on either side.
    const int c = (distance.First - 2) / 2;
    const TRect tab = VisibleTab(visibleIndex)->TabRect();
    TRect shadow, highlight;
    if (!FParentControl->IsVerticalText()) {
        const int x = gap.Left + c;
        shadow = {x, tab.Top + 1, x + 1, tab.Bottom - 1};
        highlight = {x + 1, tab.Top + 1, x + 2, tab.Bottom - 1};
    } else {
        const int y = gap.Top + c;
        shadow = {tab.Left + 1, y, tab.Right - 1, y + 1};
        highlight = {tab.Left + 1, y + 1, tab.Right - 1, y + 2};
    }
    canvas->FillRectColor(shadow, clBtnShadow);
    canvas->FillRectColor(highlight, clBtnHighlight);
    // The lines leave the clip before the gap is filled, or the background would paint over them.
    // The gap then leaves it too, so later drawing under this clip cannot touch it.
    canvas->ExcludeRectFromClip(shadow);
    canvas->ExcludeRectFromClip(highlight);
    canvas->FillRectColor(gap, FParentInfo->Color());
    canvas->ExcludeRectFromClip(gap);
}

void TcxPCFlatButtonsPainter::DrawTab(int visibleIndex)
{
    TcxPCButtonedPainter::DrawTab(visibleIndex);
    if (HasSeparator(visibleIndex))
        DrawTabSeparator(visibleIndex);
}
