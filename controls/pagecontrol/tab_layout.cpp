// Where every tab lies: normal sizes, the navigator buttons of the single scrolled row, the rows
// of a multi-line control (greedy, then balanced), their order around the pages, the tab areas,
// the page area and hit testing.
#include "controls/pagecontrol/tab_control.h"

#include "controls/foundation/canvas.h"
#include "controls/pagecontrol/pc_strings.h"
#include "controls/pagecontrol/row_balance.h"
#include "controls/pagecontrol/tab_painter.h"

#include <algorithm>

namespace
{

bool HorizontalRows(TcxTabPosition position) { return position == tpTop || position == tpBottom; }

// These return references, so a coordinate can be assigned through them and the same placement
// code serves rows that run across and rows that run down.
int& RowAxis(TPoint& p, bool horizontal) { return horizontal ? p.X : p.Y; }
int& CrossAxis(TPoint& p, bool horizontal) { return horizontal ? p.Y : p.X; }
int RowAxisOf(const TPoint& p, bool horizontal) { return horizontal ? p.X : p.Y; }
int CrossAxisOf(const TPoint& p, bool horizontal) { return horizontal ? p.Y : p.X; }

}  // namespace

int TcxCustomTabControl::TabGap() const
{
    DistancePair distance;
    FPainter->GetTabsDistance(distance);
    // The painter gives its two distances for unrotated tabs. Rotation swaps them, and RowGap
    // takes the other one of the pair.
    return FRotate ? distance.Second : distance.First;
}

int TcxCustomTabControl::RowGap() const
{
    DistancePair distance;
    FPainter->GetTabsDistance(distance);
    return FRotate ? distance.First : distance.Second;
}

// The trial set is the small one, used to find out whether all tabs fit without arrows. The go
// button joins it just when it has to show at all times.
TcxPCNavigatorButtons TcxCustomTabControl::GetNavigatorButtons(bool trial) const
{
    TcxPCNavigatorButtons buttons;
    if (FOptions.Contains(pcoCloseButton))
        buttons.Include(nbClose);
    if (!trial && !FOptions.Contains(pcoNoArrows)) {
        buttons.Include(nbBack);
        buttons.Include(nbForward);
    }
    if (FOptions.Contains(pcoGoDialog) && (!trial || FOptions.Contains(pcoAlwaysShowGoDialogButton)))
        buttons.Include(nbGoDialog);
    return buttons;
}

// The buttons take room from the row, so the available length and the area corners are derived
// again here. Whatever reads them has to come after this call.
void TcxCustomTabControl::ApplyNavigatorButtons(TcxPCNavigatorButtons buttons)
{
    FShownButtons = buttons;
    FNavigatorLayout = {};
    FPainter->CalculateTabsRegion(buttons, FNavigatorLayout);
    FAvailableLength = FNavigatorLayout.AvailableLength;
    FTabAreaStart = {FNavigatorLayout.RowSpaceRect.Left, FNavigatorLayout.RowSpaceRect.Top};
    FTabAreaEnd = {FNavigatorLayout.RowSpaceRect.Right, FNavigatorLayout.RowSpaceRect.Bottom};
}

// Hot and pressed buttons that the layout no longer shows go back to normal.
void TcxCustomTabControl::ReleaseHiddenButtons()
{
    for (int i = 0; i < 4; ++i) {
        const auto button = TcxPCNavigatorButton(i);
        if (FShownButtons.Contains(button))
            continue;
        if (FHotButtons.Contains(button) || FPressedButtons.Contains(button)) {
            FHotButtons.Exclude(button);
            FPressedButtons.Exclude(button);
            // The state is written directly, without SetButtonState, as the button is no longer
            // shown and there is nothing to repaint.
            FButtonStates[button] = nbsNormal;
        }
    }
}

void TcxCustomTabControl::CalculateTabNormalSizes()
{
    // CalculateLayout returns before this point when no tab is visible, so the error is raised
    // just for a call made out of order.
    if (FTabs->GetCount() == 0)
        RaisePCError("TcxCustomTabControl", "CalculateTabNormalSizes", scxPCTabCountEqualsZero);
    FTabs->ComputedTabHeight = FPainter->CalculateTabNormalHeight();
    for (int i = 0; i < FTabs->GetCount(); ++i) {
        TcxTab* tab = FTabs->GetTab(i);
        // The natural length is set anew at each layout. Stretching in a multi-line row therefore
        // starts from it and does not build up.
        tab->Placement.Length = tab->GetVisible() ? FPainter->CalculateTabNormalWidth(tab) : 0;
    }
}

// Brings the stored indexes into range first, since the steps after it look tabs up by them. The
// first shown index moves to the last tab when it is too large, while the hot, main and pressed
// indexes fall back to -1.
void TcxCustomTabControl::CalculateLayout()
{
    FNearTabArea = {};
    FFarTabArea = {};
    const int visibleCount = FVisibleTabs->Count();
    if (FFirstShownIndex == -1 && visibleCount > 0)
        FFirstShownIndex = 0;
    if (FFirstShownIndex >= visibleCount)
        FFirstShownIndex = visibleCount - 1;
    FLastShownIndex = FFirstShownIndex;
    if (FHotTabIndex >= visibleCount)
        FHotTabIndex = -1;
    if (FMainVisibleIndex >= visibleCount)
        FMainVisibleIndex = -1;
    if (FPressedTabIndex >= visibleCount)
        FPressedTabIndex = -1;
    FRowCount = 0;
    // This index counts in the full list, so it is checked against all tabs and not against the
    // visible ones.
    if (FTabIndex >= FTabs->GetCount())
        FTabIndex = FTabs->GetCount() - 1;
    FNearRowCount = 0;
    if (visibleCount == 0) {
        FShownButtons = {};
        ReleaseHiddenButtons();
        ApplyNavigatorButtons({});
        return;
    }
    CalculateTabNormalSizes();
    if (FMultiLine)
        CalculateMultiLine();
    else
        CalculateSingleRow();
}

// Lays tabs along the row with inclusive edges. From 0 with length 100, gap 2 and three tabs of
// 40, they cover 0 to 39, 42 to 81 and 84 to 123; the limit is 99, so the last tab does not fit.
void TcxCustomTabControl::PlaceRowTabs(int first, int last, bool placeAll, int)
{
    const bool horizontal = HorizontalRows(FTabPosition);
    const bool reversed = IsReversedRow();
    const int gap = TabGap();
    int s = RowAxisOf(FTabAreaStart, horizontal);
    int direction = 1;
    int limit = s + FAvailableLength - 1;
    // A reversed row starts at the far end and counts down. With start 0 and length 100, a first
    // tab of 40 covers 99 down to 60, and its origin is the lower edge, 60.
    if (reversed) {
        direction = -1;
        limit = s;
        s += FAvailableLength - 1;
    }
    const auto beyond = [&](int value) { return direction > 0 ? value > limit : value < limit; };
    int lastEdge = s;
    int lastPlaced = -1;
    for (int i = first; i <= last; ++i) {
        FLastShownIndex = i;
        TcxTab* tab = FTabs->GetVisibleTab(i);
        const int e = s + direction * (tab->RowExtent() - 1);
        RowAxis(tab->Placement.Origin, horizontal) = reversed ? e : s;
        lastEdge = e;
        lastPlaced = i;
        s = e + direction * (gap + 1);
        // The test looks at where the next tab would start, so the last tab placed may itself
        // stick out over the limit.
        if (!placeAll && beyond(s))
            break;
    }
    // Both conditions are needed: the loop must have reached the last tab, and that tab must end
    // within the limit.
    FLastTabFits = lastPlaced == last && !beyond(lastEdge);
}

// First tries all tabs from index 0 with the small button set. If they do not fit, it restores the
// scroll position and lays the row out again with the full set, which leaves less room for tabs.
void TcxCustomTabControl::CalculateSingleRow()
{
    FRowCount = 1;
    FNearRowCount = FTabPosition == tpTop || FTabPosition == tpLeft ? 1 : 0;
    const int lastTab = FVisibleTabs->Count() - 1;
    const int savedFirst = FFirstShownIndex;
    FFirstShownIndex = 0;
    ApplyNavigatorButtons(GetNavigatorButtons(true));
    if (FAvailableLength >= 1) {
        PlaceRowTabs(0, lastTab, true, 0);
        if (!FLastTabFits) {
            FFirstShownIndex = savedFirst;
            ApplyNavigatorButtons(GetNavigatorButtons(false));
            if (FAvailableLength >= 1) {
                PlaceRowTabs(FFirstShownIndex, lastTab, false, 0);
                if (FLastTabFits) {
                    // Show as many tabs as fit, ending at the last one.
                    while (FFirstShownIndex > 0) {
                        // With length 100, no gap and widths 60, 40, 40, 30, starting at index 3,
                        // the row grows to index 2 (70), while index 1 would need 110. The step is
                        // undone and the tabs placed once more, because the failed try has moved
                        // them.
                        --FFirstShownIndex;
                        PlaceRowTabs(FFirstShownIndex, lastTab, false, 0);
                        if (!FLastTabFits) {
                            ++FFirstShownIndex;
                            PlaceRowTabs(FFirstShownIndex, lastTab, false, 0);
                            break;
                        }
                    }
                }
            }
        }
    }
    // Both calls come before the early return, so the buttons are brought up to date even if no
    // length is left for tabs. The second reads the shown range and FLastTabFits, so it has to
    // follow the placing.
    ReleaseHiddenButtons();
    UpdateNavigatorButtons();
    if (FAvailableLength < 1)
        return;
    const bool horizontal = HorizontalRows(FTabPosition);
    const TRect& strip = FNavigatorLayout.TabStripRect;
    if (horizontal) {
        FNearTabArea.Left = FFarTabArea.Left = strip.Left;
        FNearTabArea.Right = FFarTabArea.Right = strip.Right;
    } else {
        FNearTabArea.Top = FFarTabArea.Top = strip.Top;
        FNearTabArea.Bottom = FFarTabArea.Bottom = strip.Bottom;
    }
    for (int i = FFirstShownIndex; i <= FLastShownIndex; ++i) {
        TcxTab* tab = FTabs->GetVisibleTab(i);
        tab->LayoutRow = 0;
        tab->DisplayRow = 0;
    }
    // The row positions depend on the thickness found here, so the two calls cannot change places.
    CalculateRotatedTabWidth();
    CalculateRowPositions();
}

// Moves just the first shown index, using the tab lengths of the last layout; the tabs themselves
// are not placed here.
void TcxCustomTabControl::MakeTabShown(int a)
{
    if (FMultiLine)
        return;
    if (a < FFirstShownIndex) {
        FFirstShownIndex = a;
        return;
    }
    if (a < FLastShownIndex || (a == FLastShownIndex && FLastTabFits))
        return;
    ApplyNavigatorButtons(FShownButtons);
    if (FAvailableLength < 1) {
        FFirstShownIndex = a;
        return;
    }
    const int gap = TabGap();
    // Starts with the wanted tab as the last one and adds tabs in front of it. With length 100,
    // gap 2 and tabs of 30, tab 5 gives 30, then 62, then 94; one more would make 126, so the row
    // starts at tab 3.
    FFirstShownIndex = a;
    int total = FTabs->GetVisibleTab(a)->RowExtent();
    while (gap + total < FAvailableLength && FFirstShownIndex > 0) {
        --FFirstShownIndex;
        total += gap + FTabs->GetVisibleTab(FFirstShownIndex)->RowExtent();
        if (total > FAvailableLength) {
            ++FFirstShownIndex;
            break;
        }
    }
}

void TcxCustomTabControl::CalculateMultiLine()
{
    FShownButtons = {};
    ReleaseHiddenButtons();
    ApplyNavigatorButtons({});
    if (FAvailableLength < 1)
        return;
    const int w = FAvailableLength;
    const int g = TabGap();
    BuildRows(w, g);
    const int count = FVisibleTabs->Count();
    int first = 0;
    while (first < count) {
        int last = first;
        const int row = FTabs->GetVisibleTab(first)->LayoutRow;
        // Rows are made of neighbouring tabs, so a row ends where LayoutRow changes.
        while (last + 1 < count && FTabs->GetVisibleTab(last + 1)->LayoutRow == row)
            ++last;
        if (!FRotate && !FRaggedRight) {
            int sum = 0;
            for (int i = first; i <= last; ++i)
                sum += FTabs->GetVisibleTab(i)->RowExtent();
            // Spreads the free length in proportion to the tab lengths. With length 100, no gap
            // and tabs of 30, 30 and 20, the free 20 give 7 and 7, and the last tab takes the
            // remaining 6, so that rounding leaves no hole at the end.
            const int free = w - (sum + g * (last - first));
            if (free > 0 && sum > 0) {
                int left = free;
                for (int i = first; i < last; ++i) {
                    TcxTab* tab = FTabs->GetVisibleTab(i);
                    const int grow = tab->Placement.Length * free / sum;
                    tab->Placement.Length += grow;
                    left -= grow;
                }
                FTabs->GetVisibleTab(last)->Placement.Length += left;
            }
        }
        PlaceRowTabs(first, last, false, row);
        first = last + 1;
    }
    const bool horizontal = HorizontalRows(FTabPosition);
    const TRect& strip = FNavigatorLayout.TabStripRect;
    if (horizontal) {
        FNearTabArea.Left = FFarTabArea.Left = strip.Left;
        FNearTabArea.Right = FFarTabArea.Right = strip.Right;
    } else {
        FNearTabArea.Top = FFarTabArea.Top = strip.Top;
        FNearTabArea.Bottom = FFarTabArea.Bottom = strip.Bottom;
    }
    CalculateRotatedTabWidth();
    ArrangeRows();
}

// Fills rows greedily and then evens out each run of tabs that lies between overlong ones. The
// running length includes the gap behind each tab: with w 100, g 2 and tabs of 32, the third still
// fits at 68 + 32, and the fourth opens a new row.
int TcxCustomTabControl::BuildRows(int w, int g)
{
    const int count = FVisibleTabs->Count();
    FRowCount = 1;
    int used = 0;
    int groupStart = 0;
    const auto balanceGroup = [&](int from, int to) {
        // The size test comes first, since an overlong tab at the very start gives an empty group
        // whose end index is -1. A group within a single row has nothing to balance.
        if (to - from >= 1 && FTabs->GetVisibleTab(from)->LayoutRow != FTabs->GetVisibleTab(to)->LayoutRow)
            BalanceRows(from, to, w, g);
    };
    for (int i = 0; i < count; ++i) {
        TcxTab* tab = FTabs->GetVisibleTab(i);
        const int e = tab->RowExtent();
        if (e < w) {
            if (w < used + e) {
                ++FRowCount;
                used = e + g;
            } else {
                used += e + g;
            }
            tab->LayoutRow = FRowCount - 1;
            continue;
        }
        // A tab as long as the row or longer gets a row of its own.
        if (used != 0) {
            ++FRowCount;
            used = 0;
        }
        balanceGroup(groupStart, i - 1);
        // An overlong tab is cut to the row length, provided the painter's minimum for it is
        // smaller. Rotated tabs keep their length.
        if (!FRotate && FPainter->GetMinTabNormalWidth(i) < w)
            tab->Placement.Length = w;
        tab->LayoutRow = FRowCount - 1;
        if (i != count - 1)
            ++FRowCount;
        groupStart = i + 1;
    }
    if (count - groupStart >= 2)
        balanceGroup(groupStart, count - 1);
    return FRowCount;
}

void TcxCustomTabControl::BalanceRows(int first, int last, int w, int g)
{
    if (FRotate && FRaggedRight)
        return;
    // The vector is indexed by visible index, so the entries before first stay 0 and the spans can
    // hold visible indexes without an offset.
    std::vector<int> extents(last + 1);
    for (int i = first; i <= last; ++i)
        extents[i] = FTabs->GetVisibleTab(i)->RowExtent();
    const TabRowBalancer balancer(std::move(extents), w, g);
    std::vector<LineSpan> spans;
    const int firstRow = FTabs->GetVisibleTab(first)->LayoutRow;
    for (int i = first; i <= last; ++i) {
        const int row = FTabs->GetVisibleTab(i)->LayoutRow - firstRow;
        if (row >= int(spans.size()))
            spans.push_back({i, i});
        else
            spans[row].Last = i;
    }
    balancer.Balance(spans);
    // FRowCount is not changed here, so this relies on the balancer keeping the number of rows.
    for (int j = 0; j < int(spans.size()); ++j)
        for (int i = spans[j].First; i <= spans[j].Last; ++i)
            FTabs->GetVisibleTab(i)->LayoutRow = firstRow + j;
}

// Turns layout rows into display rows, which count from the top or left edge, and decides how many
// of them lie on the near side of the pages.
void TcxCustomTabControl::ArrangeRows()
{
    const int count = FVisibleTabs->Count();
    if (FRowCount == 0 || count == 0)
        return;
    const bool topToBottom = FOptions.Contains(pcoTopToBottomText);
    bool reversed;
    if (HorizontalRows(FTabPosition)) {
        reversed = FRotate && !topToBottom;
        if (FTabPosition == tpBottom)
            reversed = !reversed;
    } else {
        reversed = !FRotate && topToBottom;
        if (FTabPosition == tpRight)
            reversed = !reversed;
    }
    for (int i = 0; i < count; ++i) {
        TcxTab* tab = FTabs->GetVisibleTab(i);
        tab->DisplayRow = reversed ? FRowCount - tab->LayoutRow - 1 : tab->LayoutRow;
    }
    int near = FRowCount;
    if (FMainVisibleIndex != -1 && FMainVisibleIndex < count) {
        const int m = FTabs->GetVisibleTab(FMainVisibleIndex)->DisplayRow;
        if (FScrollOpposite) {
            // Rows up to and including the main tab's stay near, and the rest go to the opposite
            // side. With 4 rows and the main tab in row 1, rows 0 and 1 are near.
            near = m + 1;
        } else if (FPainter->TabsJoinPage()) {
            for (int i = 0; i < count; ++i) {
                TcxTab* tab = FTabs->GetVisibleTab(i);
                // Rotates the rows until the main tab's is the last one, next to the page. With 4
                // rows and m 1, row 1 becomes 3, row 2 becomes 0, row 3 becomes 1 and row 0
                // becomes 2.
                tab->DisplayRow = (tab->DisplayRow + FRowCount - m - 1) % FRowCount;
            }
        }
    }
    FNearRowCount = near;
    if (FTabPosition == tpBottom || FTabPosition == tpRight) {
        for (int i = 0; i < count; ++i) {
            TcxTab* tab = FTabs->GetVisibleTab(i);
            // The steps above assume tabs at the top or left, so the result is mirrored here. With
            // 3 rows that were all near, the near count becomes 0 and all of them lie at the far
            // edge.
            tab->DisplayRow = FRowCount - tab->DisplayRow - 1;
        }
        FNearRowCount = FRowCount - FNearRowCount;
    }
    CalculateRowPositions();
}

void TcxCustomTabControl::CalculateRowPositions()
{
    const bool horizontal = HorizontalRows(FTabPosition);
    const int t = FRotatedTabWidth;
    const int gap = RowGap();
    int first, last;
    GetShownRange(first, last);
    const int start = CrossAxisOf(FTabAreaStart, horizontal);
    const int end = CrossAxisOf(FTabAreaEnd, horizontal);
    for (int i = first; i <= last; ++i) {
        TcxTab* tab = FTabs->GetVisibleTab(i);
        const int r = tab->DisplayRow;
        // Near rows are counted from the start of the area and far rows back from its end. With
        // thickness 20, gap 2, an area from 0 to 100 and one near row of three, the rows start at
        // 0, 58 and 80.
        CrossAxis(tab->Placement.Origin, horizontal) =
            r < FNearRowCount ? start + r * (t + gap) : end - (FRowCount - r) * t - (FRowCount - r - 1) * gap;
    }
    const TRect& strip = FNavigatorLayout.TabStripRect;
    const int stripStart = horizontal ? strip.Top : strip.Left;
    const int stripEnd = horizontal ? strip.Bottom : strip.Right;
    // The sum counts a gap behind each near row, so the last one is taken off again; the result is
    // held within the strip.
    int nearEnd = std::min(stripEnd, (t + gap) * FNearRowCount + start + FNavigatorLayout.NearExtra - gap);
    int farStart = std::max(stripStart, end + gap + FNavigatorLayout.FarExtra - (FRowCount - FNearRowCount) * (t + gap));
    // With rows on both sides a minimum distance is kept between the two areas. The area on the
    // side named by the tab position keeps its size and the opposite one gives way.
    if (FNearRowCount > 0 && FNearRowCount < FRowCount) {
        if (FTabPosition == tpTop || FTabPosition == tpLeft) {
            const int v = std::min(nearEnd + FNavigatorLayout.TabAreaGap, stripEnd);
            if (farStart < v)
                farStart = v;
        } else {
            const int v = std::max(farStart - FNavigatorLayout.TabAreaGap, stripStart);
            if (nearEnd > v)
                nearEnd = v;
        }
    }
    if (horizontal) {
        FNearTabArea.Top = stripStart;
        FNearTabArea.Bottom = nearEnd;
        FFarTabArea.Top = farStart;
        FFarTabArea.Bottom = stripEnd;
    } else {
        FNearTabArea.Left = stripStart;
        FNearTabArea.Right = nearEnd;
        FFarTabArea.Left = farStart;
        FFarTabArea.Right = stripEnd;
    }
}

void TcxCustomTabControl::CalculateRotatedTabWidth()
{
    if (!FRotate) {
        FRotatedTabWidth = FTabs->ComputedTabHeight;
        return;
    }
    int first = 0, last = FVisibleTabs->Count() - 1;
    // A single row measures just the tabs shown now, so its thickness can change while scrolling,
    // unless the fixed width option brings in all visible tabs.
    if (!FOptions.Contains(pcoFixedTabWidthWhenRotated) && !FMultiLine) {
        first = FFirstShownIndex;
        last = FLastShownIndex;
    }
    TcxTab* widest = nullptr;
    for (int i = std::max(first, 0); i <= last; ++i) {
        TcxTab* tab = FTabs->GetVisibleTab(i);
        if (widest == nullptr || tab->Placement.Length > widest->Placement.Length)
            widest = tab;
    }
    if (widest == nullptr) {
        FMaxRotatedCaptionWidth = 0;
        FRotatedTabWidth = 0;
        return;
    }
    FMaxRotatedCaptionWidth = GetTextSize(widest, widest->GetCaption()).cx;
    FRotatedTabWidth = widest->Placement.Length;
    // The user's limit applies just when it is not below the painter's general minimum; a smaller
    // one is ignored.
    if (FMaxRotatedTabWidth >= 1 && FMaxRotatedTabWidth >= FPainter->GetMinTabNormalWidth(-1))
        FRotatedTabWidth = std::min(FRotatedTabWidth, FMaxRotatedTabWidth);
}

void TcxCustomTabControl::GetShownRange(int& first, int& last) const
{
    const int count = FVisibleTabs->Count();
    if (FRowCount == 0 || FAvailableLength < 1 || count == 0) {
        // An empty range is given as 0 to -1, so the callers' loops simply do not run.
        first = 0;
        last = -1;
    } else if (FMultiLine) {
        first = 0;
        last = count - 1;
    } else {
        first = std::max(FFirstShownIndex, 0);
        last = std::min(FLastShownIndex, count - 1);
    }
}

std::vector<LineSpan> TcxCustomTabControl::GetDisplayRowSpans() const
{
    std::vector<LineSpan> spans(std::max(FRowCount, 0), LineSpan{-1, -1});
    int first, last;
    GetShownRange(first, last);
    for (int i = first; i <= last; ++i) {
        const int row = FTabs->GetVisibleTab(i)->DisplayRow;
        // Tabs whose row is outside the current row count are skipped, and a row without tabs
        // keeps -1 in both ends.
        if (row < 0 || row >= int(spans.size()))
            continue;
        if (spans[row].First == -1)
            spans[row].First = i;
        spans[row].Last = i;
    }
    return spans;
}

int TcxCustomTabControl::GetTabAtPoint(int x, int y)
{
    int first, last;
    GetShownRange(first, last);
    for (int i = first; i <= last; ++i) {
        const TRect r = FTabs->GetVisibleTab(i)->ShownRect();
        // The rectangle is a quick first test, and the painter then decides by the tab's real
        // shape. The result is a visible index.
        if (PtInRect(r, TPoint{x, y}) && FPainter->IsTabHit(i, x, y))
            return i;
    }
    return -1;
}

// Gives the margins as if the tabs were at the top: Top is the side named by the tab position, and
// Bottom is filled just when rows lie opposite.
TabMargins TcxCustomTabControl::CanonicalTabAreaMargins() const
{
    TabMargins m;
    if (FHideTabs || FRowCount == 0)
        return m;
    const bool horizontal = HorizontalRows(FTabPosition);
    const int nearExtent = horizontal ? FNearTabArea.Bottom : FNearTabArea.Right;
    const int farExtent = horizontal ? GetHeight() - FFarTabArea.Top : GetWidth() - FFarTabArea.Left;
    if (FTabPosition == tpTop || FTabPosition == tpLeft) {
        m.Top = nearExtent;
        if (FNearRowCount < FRowCount)
            m.Bottom = farExtent;
    } else {
        m.Top = farExtent;
        if (FNearRowCount > 0)
            m.Bottom = nearExtent;
    }
    return m;
}

TRect TcxCustomTabControl::CalculateDisplayRect(bool withFrame)
{
    TabMargins c;
    if (withFrame)
        FPainter->GetPageClientMargins(c);
    else
        FPainter->GetFrameMargins(c);
    TabMargins m;
    // Both painter calls deliver margins for tabs at the top; each case turns them to the actual
    // side.
    switch (FTabPosition) {
    case tpTop: m = c; break;
    case tpBottom: m = {c.Right, c.Bottom, c.Left, c.Top}; break;
    case tpLeft: m = {c.Top, c.Right, c.Bottom, c.Left}; break;
    case tpRight: m = {c.Bottom, c.Left, c.Top, c.Right}; break;
    }
    // Right and bottom are raised to left and top when the margins overlap.
    return {m.Left, m.Top, std::max(m.Left, GetWidth() - m.Right), std::max(m.Top, GetHeight() - m.Bottom)};
}

TSize TcxCustomTabControl::GetTextSize(TcxTab* tab, const AnsiString& text, TFont* font)
{
    TcxCanvas* canvas = GetScreenCanvas();
    // The canvas is shared, so the font set here must be undone by the matching PopState.
    canvas->PushState();
    if (font != nullptr)
        canvas->SetFont(font);
    else
        PrepareTabFont(tab, canvas);
    const TSize size = GetTextLineSize(canvas->GetHandle(), text);
    canvas->PopState();
    return size;
}
