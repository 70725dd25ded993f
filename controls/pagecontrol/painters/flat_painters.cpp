#include "controls/pagecontrol/painters/flat_painters.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/region.h"
#include "controls/foundation/visual_styles.h"
#include "controls/pagecontrol/pc_image_list.h"
#include "controls/pagecontrol/tab_control.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/region.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>

int TabPainterStyleOf(TcxLookAndFeel* lookAndFeel)
{
    return PainterOf(lookAndFeel->PainterForThemedObject(totTab))->GetPainterStyle();
}

// --- TcxPCExtraFlatPainter ---------------------------------------------------------------------

template <>
void ClassDescription<TcxPCExtraFlatPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCExtraFlatPainter)

bool TcxPCExtraFlatPainter::HasRows() { return !FParentInfo->HideTabs() && FParentInfo->RowCount() > 0; }

TcxFrameSide TcxPCExtraFlatPainter::PageSide(int tabSide) const
{
    static constexpr TcxFrameSide kSides[4] = {fsBottom, fsTop, fsRight, fsLeft};
    return kSides[tabSide & 3];
}

int TcxPCExtraFlatPainter::GetTabNonTextWidth(int visibleIndex)
{
    if (HasImages() && (visibleIndex == -1 || TabHasImage(visibleIndex) || FParentInfo->Rotate()))
        return GetImageSize().cx + 2 * FParentInfo->ImageBorder() + 4;
    return 0;
}

int TcxPCExtraFlatPainter::CalculateTabNormalWidth(TcxTab* tab)
{
    if (FParentInfo->TabWidth() >= 1)
        return FParentInfo->TabWidth();
    const int visibleIndex = tab->GetVisibleIndex();
    int width = GetTabNonTextWidth(visibleIndex);
    if (tab->GetCaption().empty())
        width += 12;
    else
        width += FParentControl->GetTextSize(tab, tab->GetCaption()).cx + 9;
    return std::max(width, GetMinTabNormalWidth(visibleIndex));
}

int TcxPCExtraFlatPainter::CalculateTabNormalHeight()
{
    int height = std::max(GetTabHeightByContent(), GetMinTabHeight());
    if (FParentInfo->Rotate() && HasImages() && (height - GetImageSize().cx) % 2 != 0)
        ++height;
    const int fromTabHeight = FParentInfo->TabHeight() - 4;
    if (fromTabHeight >= GetMinTabHeight())
        height = std::max(height, fromTabHeight);
    return height;
}

void TcxPCExtraFlatPainter::GetTabCorrection(int visibleIndex, TabRectAdjust& adjust)
{
    adjust = VisibleTab(visibleIndex)->IsMainTab() ? TabRectAdjust{-1, -1, 1, 1} : TabRectAdjust{};
}

void TcxPCExtraFlatPainter::GetTabImageMargins(int visibleIndex, TabMargins& margins)
{
    margins = VisibleTab(visibleIndex)->IsMainTab() ? TabMargins{3, 0, 0, 0} : TabMargins{2, 0, 0, 0};
}

void TcxPCExtraFlatPainter::GetTabTextMargins(int visibleIndex, TabMargins& margins)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const bool main = tab->IsMainTab();
    margins = main ? TabMargins{6, 2, 3, 0} : TabMargins{5, 2, 3, 0};
    const int code = tab->OrientationCode();
    if (code == 5 || code == 7 || code == 10)
        margins.Top = margins.Bottom = 0;
    if (GetRotatedImageSize().cx > 0)
        margins.Left += main ? 1 : 2;
}

void TcxPCExtraFlatPainter::GetTabContentOffsets(int visibleIndex, DistancePair& offsets)
{
    offsets = VisibleTab(visibleIndex)->IsMainTab() ? DistancePair{3, 3} : DistancePair{2, 2};
}

void TcxPCExtraFlatPainter::GetTabsDistance(DistancePair& distance)
{
    distance = {GetTabsGap(), GetRowBorderLineCount() + 3};
    if (FParentInfo->Rotate())
        std::swap(distance.First, distance.Second);
}

TColor TcxPCExtraFlatPainter::GetTabColor(int visibleIndex)
{
    return ChosenTabColor(visibleIndex, clBtnFace, GetInactiveTabColor());
}

TColor TcxPCExtraFlatPainter::GetPageClientAreaColor()
{
    const int main = FParentInfo->MainVisibleIndex();
    return main == -1 ? clBtnFace : FParentInfo->PageColor(main);
}

void TcxPCExtraFlatPainter::GetFrameMargins(TabMargins& margins)
{
    TcxPCStandardPainter::GetFrameMargins(margins);
    if (HasRows() && FParentInfo->HasOppositeRows())
        margins.Bottom += 3;
}

void TcxPCExtraFlatPainter::GetPageClientMargins(TabMargins& margins)
{
    TcxPCStandardPainter::GetPageClientMargins(margins);
    if (HasRows())
        margins.Top += 2;
    AdjustPageClientMargins(margins);
}

void TcxPCExtraFlatPainter::AdjustPageClientMargins(TabMargins& margins)
{
    if (IsFrameVisible() && HasRows())
        margins.Top -= 1;
}

void TcxPCExtraFlatPainter::CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout)
{
    const int offset = IsFrameOffset() ? GetFrameWidth() : 0;
    const TabMargins m = TurnMargins({6, 3 + offset, 6, 0});
    TRect row{m.Left, m.Top, FParentInfo->Width() - m.Right, FParentInfo->Height() - m.Bottom};
    TakeNavigatorFromRegion(row, buttons);
    const TabMargins grow = TurnMargins({1, 1, 1, 0});
    layout.TabStripRect = {row.Left - grow.Left, row.Top - grow.Top, row.Right + grow.Right, row.Bottom + grow.Bottom};
    layout.RowSpaceRect = row;
    layout.AvailableLength = IsHorizontalRows() ? row.Width() : row.Height();
    const bool nearFirst = TabPosition() == tpTop || TabPosition() == tpLeft;
    layout.NearExtra = nearFirst ? 1 : 0;
    layout.FarExtra = nearFirst ? 0 : -1;
    DistancePair distance;
    GetTabsDistance(distance);
    layout.TabAreaGap = distance.Second - 1;
    CalculateNavigatorButtons(buttons);
}

// --- Navigator -----------------------------------------------------------------------------------

int TcxPCExtraFlatPainter::GetNavigatorButtonsDistance(TcxPCNavigatorButton a, TcxPCNavigatorButton b)
{
    const bool arrowA = a == nbBack || a == nbForward, arrowB = b == nbBack || b == nbForward;
    if ((arrowA && b == nbGoDialog) || (arrowB && a == nbGoDialog))
        return 0;
    return 3;
}

TColor TcxPCExtraFlatPainter::GetNavigatorButtonColor(TcxPCNavigatorButtonState state)
{
    return state == nbsPressed || state == nbsHot ? clBtnFace : FaceLightColor();
}

TColor TcxPCExtraFlatPainter::GetNavigatorGlyphColor(TcxPCNavigatorButtonState state)
{
    if (FParentControl->GetEnabled() && state != nbsDisabled)
        return state == nbsPressed ? clBtnHighlight : clBtnText;
    return clBtnShadow;
}

void TcxPCExtraFlatPainter::GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors)
{
    const TcxPCNavigatorButtonState state = ButtonState(kind);
    colors.Outline = GetNavigatorGlyphColor(state);
    colors.Enabled = true;
    colors.SmallClose = kind == nbClose || !FParentControl->GetEnabled() || state == nbsDisabled;
    colors.Fill = colors.SmallClose ? FaceLightColor() : colors.Outline;
}

void TcxPCExtraFlatPainter::GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset)
{
    switch (kind) {
    case nbGoDialog:
        offset = {3, ButtonState(kind) == nbsPressed ? 5 : 4};
        return;
    case nbClose:
        offset = IsHorizontalRows() ? TPoint{2, 3} : TPoint{3, 2};
        return;
    default:
        break;
    }
    switch (ArrowDirection(kind)) {
    case gdUp: offset = {2, 5}; break;
    case gdDown: offset = {2, 3}; break;
    case gdLeft: offset = {5, 2}; break;
    default: offset = {3, 2}; break;
    }
}

void TcxPCExtraFlatPainter::DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    // Only pressed and hot buttons have a border; a plain button is filled to its edge.
    if (state == nbsPressed || state == nbsHot)
        DrawThinNavigatorButtonBorder(r, state);
}

// --- Rows and tabs -------------------------------------------------------------------------------

void TcxPCExtraFlatPainter::GetTabRowRect(int visibleIndex, bool whole, TRect& r)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    const int side = tab->Side();
    if (whole || !tab->IsMainTab()) {
        r = tab->NormalRect();
        const int near = 3, far = GetRowBorderLineCount();
        switch (side) {
        case 0: r.Top -= near; r.Bottom += far; break;
        case 1: r.Bottom += near; r.Top -= far; break;
        case 2: r.Left -= near; r.Right += far; break;
        default: r.Right += near; r.Left -= far; break;
        }
        return;
    }
    r = TabRectOf(visibleIndex);
    switch (side) {
    case 0: r = InflateRectBySides(r, -1, -1, -1, 0); break;
    case 1: r = InflateRectBySides(r, -1, 0, -1, -1); break;
    case 2: r = InflateRectBySides(r, -1, -1, 0, -1); break;
    default: r = InflateRectBySides(r, 0, -1, -1, -1); break;
    }
}

TRect TcxPCExtraFlatPainter::StretchRowRect(TRect r)
{
    const int inset = IsFrameOffset() ? 1 : 0;
    if (IsHorizontalRows()) {
        r.Left = inset;
        r.Right = FParentInfo->Width() - inset;
    } else {
        r.Top = inset;
        r.Bottom = FParentInfo->Height() - inset;
    }
    return r;
}

TRect TcxPCExtraFlatPainter::FirstRowRect()
{
    int first, last;
    FParentControl->GetShownRange(first, last);
    if (first > last)
        return {};
    TRect r;
    GetTabRowRect(first, true, r);
    return StretchRowRect(r);
}

int TcxPCExtraFlatPainter::MainRow()
{
    const int main = FParentInfo->MainVisibleIndex();
    if (main != -1)
        return VisibleTab(main)->DisplayRow;
    const int rows = FParentInfo->RowCount();
    return TabPosition() == tpBottom || TabPosition() == tpRight ? 0 : rows - 1;
}

bool TcxPCExtraFlatPainter::NeedsSeparator(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (tab->IsMainTab())
        return false;
    int first, last;
    FParentControl->GetShownRange(first, last);
    if (visibleIndex + 1 > last)
        return false;
    TcxTab* next = VisibleTab(visibleIndex + 1);
    return !next->IsMainTab() && next->DisplayRow == tab->DisplayRow;
}

TRect TcxPCExtraFlatPainter::SeparatorRect(int visibleIndex)
{
    const TRect tab = TabRectOf(visibleIndex);
    const int gap = GetTabsGap();
    TPoint margins;
    GetTabSeparatorMargins(margins);
    const bool backwards = FParentControl->IsReversedRow();
    if (IsHorizontalRows() != FParentControl->GetRotate()) {
        // Tabs follow each other along X.
        const int left = backwards ? tab.Left - gap : tab.Right;
        return {left, tab.Top + margins.X, left + gap, tab.Bottom - margins.Y};
    }
    const int top = backwards ? tab.Top - gap : tab.Bottom;
    return {tab.Left + margins.X, top, tab.Right - margins.Y, top + gap};
}

void TcxPCExtraFlatPainter::DrawTabSeparator(const TRect& r) { Canvas()->FillRectColor(r, clBtnShadow); }

void TcxPCExtraFlatPainter::DrawTabSeparators(const std::vector<TRect>& separators)
{
    for (const TRect& r : separators)
        DrawTabSeparator(r);
}

void TcxPCExtraFlatPainter::CutTabContentFromClip(const TRect& r)
{
    if (FCollectingTabCuts)
        FRowCuts.push_back(r);
    else
        TcxPCStandardPainter::CutTabContentFromClip(r);
}

void TcxPCExtraFlatPainter::CutRowPartsFromClip()
{
    if (FRowCuts.empty())
        return;
    // Built in one pass from all the rectangles, not merged in one by one, and taken from the
    // clip in place: a canvas region operation would copy the clip out and back in.
    const TPoint origin = Canvas()->GetDCOrigin();
    for (TRect& r : FRowCuts)
        OffsetRect(r, origin.X, origin.Y);
    const TcxRegion cuts(AddRegion(Region::FromRects(FRowCuts)));
    FRowCuts.clear();
    ExtSelectClipRgn(Canvas()->GetHandle(), cuts.GetHandle(), RGN_DIFF);
}

void TcxPCExtraFlatPainter::DrawRowBorder(TRect& r, int row)
{
    const TcxFrameSide side = PageSide(TabPosition() == tpTop ? 0 : TabPosition() == tpBottom ? 1 : TabPosition() == tpLeft ? 2 : 3);
    const TColor last = TabPosition() == tpTop || TabPosition() == tpLeft ? clWhite : clBlack;
    (void)row;
    DrawFrameSides(Canvas(), r, {{side, clBtnFace}, {side, clBtnFace}, {side, last}}, true);
}

void TcxPCExtraFlatPainter::PaintTabs()
{
    const std::vector<LineSpan> spans = FParentControl->GetDisplayRowSpans();
    for (int row = 0; row < int(spans.size()); ++row)
        if (spans[row].First != -1)
            PaintRow(row, spans[row]);
}

TRect TcxPCExtraFlatPainter::RowFillRect(TRect rowRect)
{
    const int lines = GetRowBorderLineCount();
    switch (TabPosition()) {
    case tpTop: rowRect.Bottom -= lines; break;
    case tpBottom: rowRect.Top += lines; break;
    case tpLeft: rowRect.Right -= lines; break;
    case tpRight: rowRect.Left += lines; break;
    }
    return rowRect;
}

void TcxPCExtraFlatPainter::PaintRow(int row, const LineSpan& span)
{
    // The whole strip of the row, whichever tab comes first in it.
    TRect rowRect;
    GetTabRowRect(span.First, true, rowRect);
    rowRect = StretchRowRect(rowRect);
    FRowFill = RowFillRect(rowRect);
    TcxCanvas* canvas = Canvas();
    SaveClipRegion();
    std::vector<TabContentRects> transparent, captionsOverRow;
    std::vector<TRect> separators;
    const std::size_t tabsInRow = std::size_t(std::max(0, span.Last - span.First + 1));
    transparent.reserve(tabsInRow);
    captionsOverRow.reserve(tabsInRow);
    separators.reserve(tabsInRow);
    FRowCuts.clear();
    try {
        for (int i = span.First; i <= span.Last; ++i) {
            if (IsRectEmpty(ShownRectOf(i)))
                continue;
            const bool isTransparent = IsTabTransparent(i) && !IsOwnerDrawEnabled();
            FCollectingTabCuts = isTransparent;
            DrawTab(i);
            FCollectingTabCuts = false;
            if (isTransparent)
                transparent.push_back(FContentRects);
            if (isTransparent && FCaptionLeftToBackground && FContentRects.VisibleIndex == i)
                captionsOverRow.push_back(FContentRects);
            if (NeedsSeparator(i))
                separators.push_back(SeparatorRect(i));
        }
        CutRowPartsFromClip();
        TRect fill = rowRect;
        DrawRowBorder(fill, row);
        FillTabBackground(canvas, fill, -1);
        RestoreClipRegion();
        // The captions left to the row and the separators go over its fill (filled through a
        // clip cut by each of them, the row would be painted in many more pieces), in the row's
        // own clip: the captions lie inside their tabs and the fill, and a separator of turned
        // rows reaches over the border lines.
        DrawCaptionsOnControl(captionsOverRow);
        DrawTabSeparators(separators);
        for (const TabContentRects& rects : transparent) {
            FContentRects = rects;
            DoDrawTabEx(rects.VisibleIndex);
        }
        canvas->ExcludeRectFromClip(rowRect);
    } catch (...) {
        FCollectingTabCuts = false;
        FRowCuts.clear();
        RestoreClipRegion();
        throw;
    }
}

bool TcxPCExtraFlatPainter::LeavesCaptionToBackground(int visibleIndex)
{
    if (FCollectingTabCuts)
        return RowFillLiesUnderCaption(visibleIndex);
    return VisibleTab(visibleIndex)->IsMainTab() && BodyFillLiesUnderCaption(visibleIndex);
}

void TcxPCExtraFlatPainter::DrawTabBody(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    TRect r = TabRectOf(visibleIndex);
    if (tab->IsMainTab())
        DrawMainTabBorder(r);
    if (!IsTabTransparent(visibleIndex))
        FillTabBackground(Canvas(), r, visibleIndex);
    if (FCaptionLeftToBackground && FContentRects.VisibleIndex == visibleIndex && tab->IsMainTab())
        DrawCaptionOnControl(tab->GetCaption(), FContentRects.TextRect, tab->IsEnabledNow());
    if (tab->IsMainTab()) {
        TRect focus;
        GetMainTabFocusRect(focus);
        DrawTabFocusRect(visibleIndex, focus);
    }
}

void TcxPCExtraFlatPainter::FillTabBackground(TcxCanvas* canvas, const TRect& r, int visibleIndex)
{
    TRect inner = r;
    if (visibleIndex != -1 && !VisibleTab(visibleIndex)->IsMainTab()) {
        canvas->FrameRect(inner, GetInactiveTabColor());
        inner = InflateRectBy(inner, -1, -1);
    }
    canvas->FillRectColor(inner, visibleIndex == -1 ? GetInactiveTabColor() : GetTabColor(visibleIndex));
}

void TcxPCExtraFlatPainter::DrawMainTabBorder(TRect& r)
{
    const TColor light = MainTabLightColor(), dark = MainTabDarkColor();
    TcxCanvas* canvas = Canvas();
    const TRect initial = r;
    switch (VisibleTab(FParentInfo->MainVisibleIndex())->Side()) {
    case 0: DrawFrameSides(canvas, r, {{fsLeft, light}, {fsTop, light}, {fsRight, dark}}, false); break;
    case 1:
        DrawFrameSides(canvas, r, {{fsLeft, light}, {fsBottom, dark}, {fsRight, dark}}, false);
        canvas->SetPixel(initial.Left, initial.Top, dark);
        break;
    case 2: DrawFrameSides(canvas, r, {{fsTop, light}, {fsLeft, light}, {fsBottom, dark}}, false); break;
    default:
        DrawFrameSides(canvas, r, {{fsTop, light}, {fsRight, dark}, {fsBottom, dark}}, false);
        canvas->SetPixel(initial.Left, initial.Top, dark);
        break;
    }
}

void TcxPCExtraFlatPainter::GetMainTabFocusRect(TRect& r)
{
    r = TabRectOf(FParentInfo->MainVisibleIndex());
    switch (TabPosition()) {
    case tpTop: r = InflateRectBySides(r, 0, 0, -1, 1); break;
    case tpBottom: r = InflateRectBySides(r, -1, 1, -1, -1); break;
    case tpLeft: r = InflateRectBySides(r, 0, 0, 1, -1); break;
    case tpRight: r = InflateRectBySides(r, 1, -1, -1, -1); break;
    }
}

void TcxPCExtraFlatPainter::RepaintTab(int visibleIndex, TcxPCTabChangeKind kind)
{
    FLastChangeKind = kind;
    TcxTab* tab = VisibleTab(visibleIndex);
    if (FParentControl->IsVerticalText())
        tab->FreeRotatedCaption();
    if (kind == tckMainTab && !tab->IsMainTab()) {
        TRect strip;
        GetTabRowRect(visibleIndex, true, strip);
        InvalidateRect(strip);
    } else {
        InvalidateTab(visibleIndex);
    }
    if (tab->IsMainTab()) {
        TRect band;
        GetMainRowBandRect(band);
        InvalidateRect(band);
    }
}

// --- Frame -----------------------------------------------------------------------------------------

TColor TcxPCExtraFlatPainter::GetMainRowBandColor()
{
    const int main = FParentInfo->MainVisibleIndex();
    if (main == -1)
        return clBtnFace;
    const TColor own = FParentInfo->TabColor(main);
    return own == clDefault ? clBtnFace : own;
}

void TcxPCExtraFlatPainter::GetMainRowBandRect(TRect& r)
{
    r = {};
    if (!HasRows())
        return;
    const TRect frame = GetPageFrameRect();
    switch (TabPosition()) {
    case tpTop: r = {frame.Left, frame.Top, frame.Right, frame.Top + 2}; break;
    case tpBottom: r = {frame.Left, frame.Bottom - 2, frame.Right, frame.Bottom}; break;
    case tpLeft: r = {frame.Left, frame.Top, frame.Left + 2, frame.Bottom}; break;
    case tpRight: r = {frame.Right - 2, frame.Top, frame.Right, frame.Bottom}; break;
    }
}

void TcxPCExtraFlatPainter::PaintContent()
{
    PaintFrame();
    if (!FParentInfo->HideTabs()) {
        PaintNavigatorButtons();
        PaintTabs();
    }
}

void TcxPCExtraFlatPainter::PaintFrame()
{
    if (HasRows()) {
        TRect band, overlap;
        GetMainRowBandRect(band);
        FillRectPlain(Canvas(), band, GetMainRowBandColor());
        // The band lies within the page frame, which leaves the clip after the page is filled.
        // Cut earlier, it would make the page's gradient go through a clip of several
        // rectangles; only a frame drawn over both or a page reaching into it needs the cut first.
        if (IsFrameVisible() || IntersectRect(overlap, band, GetDisplayRect()))
            Canvas()->ExcludeRectFromClip(band);
    }
    TcxPCStandardPainter::PaintFrame();
}

void TcxPCExtraFlatPainter::DrawFrameBorder()
{
    TRect r = GetPageFrameRect();
    const TColor l = FrameLightColor(), d = FrameDarkColor();
    TcxCanvas* canvas = Canvas();
    if (!HasRows()) {
        canvas->DrawTwoColorFrame(r, l, d);
        return;
    }
    switch (TabPosition()) {
    case tpTop: DrawFrameSides(canvas, r, {{fsRight, d}, {fsBottom, d}, {fsLeft, l}}, false); break;
    case tpBottom: DrawFrameSides(canvas, r, {{fsRight, d}, {fsTop, l}, {fsLeft, l}}, false); break;
    case tpLeft: DrawFrameSides(canvas, r, {{fsBottom, d}, {fsRight, d}, {fsTop, l}}, false); break;
    case tpRight: DrawFrameSides(canvas, r, {{fsBottom, d}, {fsLeft, l}, {fsTop, l}}, false); break;
    }
}

// --- TcxPCUltraFlatPainter ---------------------------------------------------------------------

template <>
void ClassDescription<TcxPCUltraFlatPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCUltraFlatPainter)

bool TcxPCUltraFlatPainter::HasLookAndFeel(TcxLookAndFeel* lookAndFeel)
{
    return TabPainterStyleOf(lookAndFeel) == lfsUltraFlat;
}

int TcxPCUltraFlatPainter::GetNavigatorButtonsDistance(TcxPCNavigatorButton a, TcxPCNavigatorButton b)
{
    return a == nbClose || b == nbClose ? 3 : 1;
}

int TcxPCUltraFlatPainter::GetNavigatorButtonWidth(TcxPCNavigatorButton kind)
{
    switch (kind) {
    case nbGoDialog: return 11;
    case nbClose: return 14;
    default: return 15;
    }
}

TColor TcxPCUltraFlatPainter::GetNavigatorButtonColor(TcxPCNavigatorButtonState state)
{
    switch (state) {
    case nbsHot: return clBtnFace;
    case nbsPressed: return clBtnShadow;
    default: return FaceLightColor();
    }
}

void TcxPCUltraFlatPainter::GetNavigatorButtonColors(TcxPCNavigatorButton kind, TcxPCNavigatorGlyphColors& colors)
{
    colors.Outline = colors.Fill = GetNavigatorGlyphColor(ButtonState(kind));
    colors.Enabled = FParentControl->GetEnabled();
    colors.SmallClose = kind == nbClose;
}

void TcxPCUltraFlatPainter::DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    Canvas()->FrameRect(r, state == nbsPressed || state == nbsHot ? clBlack : clBtnShadow);
    r = InflateRectBy(r, -1, -1);
}

void TcxPCUltraFlatPainter::GetMainTabFocusRect(TRect& r)
{
    r = TabRectOf(FParentInfo->MainVisibleIndex());
    const TabMargins m = TurnMargins({1, 1, 1, 0});
    r = InflateRectBySides(r, -m.Left, -m.Top, -m.Right, -m.Bottom);
}

void TcxPCUltraFlatPainter::DrawRowBorder(TRect& r, int row)
{
    const TcxFrameSide side = PageSide(TabPosition() == tpTop ? 0 : TabPosition() == tpBottom ? 1 : TabPosition() == tpLeft ? 2 : 3);
    if (row == MainRow())
        DrawFrameSides(Canvas(), r, {{side, clBtnFace}, {side, clBtnFace}, {side, clBlack}}, true);
    else
        DrawFrameSides(Canvas(), r, {{side, clBtnFace}, {side, clBlack}, {side, clBtnFace}}, true);
}
