/*
 * Paints rows, tabs, captions, page and navigator buttons in two-colour gradients, or in flat 50 %
 * mixes of the same pairs when the gradient option is off. A tab's pair comes from
 * GetTabGradientColors and reaches the canvas through FillTabBackground and FillRowGradient.
 * Caption backgrounds are worked out separately by CaptionBackgroundOf, which has to arrive at the
 * same colours as those fills or a box shows around the text. Two member caches, gradient runs for
 * buttons and bitmaps for captions, are keyed by resolved RGB values, so changed scheme colours
 * produce new entries instead of stale hits.
 */
#include "controls/pagecontrol/painters/office11_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/painter.h"
#include "controls/pagecontrol/tab_control.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/class_tables.h"

template <>
void ClassDescription<TcxPCOffice11Painter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCOffice11Painter)

TcxPCOffice11Painter::~TcxPCOffice11Painter() = default;

TColor TcxPCOffice11Painter::GetBorderColor() { return Office11SelectionBorderColor(); }

bool TcxPCOffice11Painter::HasLookAndFeel(TcxLookAndFeel* lookAndFeel)
{
    return TabPainterStyleOf(lookAndFeel) == lfsOffice11;
}

bool TcxPCOffice11Painter::IsGradient() { return FParentInfo->Options().Contains(pcoGradient); }

bool TcxPCOffice11Painter::IsPageGradient()
{
    // Both options are needed: pcoGradientClientArea without pcoGradient leaves the page flat.
    return IsGradient() && FParentInfo->Options().Contains(pcoGradientClientArea);
}

bool TcxPCOffice11Painter::HasFarSideLine()
{
    // GetPageClientMargins and PaintFrame both test this, so the extra pixel of margin and the
    // line that fills it come and go together.
    return !IsFrameVisible() && HasRows() && FParentInfo->HasOppositeRows();
}

TColor TcxPCOffice11Painter::GetTabColor(int visibleIndex)
{
    // Highlighting wins over a colour defined for the tab.
    if (VisibleTab(visibleIndex)->GetHighlighted())
        return clHighlight;
    return GetTabDefinedColor(visibleIndex);
}

bool TcxPCOffice11Painter::IsTabTransparent(int visibleIndex)
{
    return !VisibleTab(visibleIndex)->IsMainTab() && TabColorOf(visibleIndex) == clDefault;
}

void TcxPCOffice11Painter::GetPageClientMargins(TabMargins& margins)
{
    TcxPCUltraFlatPainter::GetPageClientMargins(margins);
    if (HasFarSideLine())
        margins.Bottom += 1;
}

void TcxPCOffice11Painter::GetTabSeparatorMargins(TPoint& margins)
{
    margins = TabPosition() == tpBottom || TabPosition() == tpRight ? TPoint{3, -1} : TPoint{0, 2};
}

TColor TcxPCOffice11Painter::GetMainRowBandColor()
{
    // An index of -1 means there is no main tab; the band then falls back to the main tab's
    // standard colours below, as it does for a main tab without a colour of its own.
    const int main = FParentInfo->MainVisibleIndex();
    if (main != -1) {
        const TColor own = FParentInfo->TabColor(main);
        if (own != clDefault)
            return own;
    }
    // The same 50 % mix that FillRowGradient paints for the main tab when gradients are off, so
    // the band and the tab match.
    if (!IsGradient())
        return MixColors(Office11HotLightColor(), Office11HotDarkColor(), 50);
    // The colour at the main tab's edge towards the page.
    return TabPosition() == tpTop || TabPosition() == tpLeft ? Office11HotDarkColor() : Office11HotLightColor();
}

void TcxPCOffice11Painter::DrawRowBorder(TRect& r, int)
{
    // The position becomes a side number, 0 top, 1 bottom, 2 left, 3 right, the numbering
    // TabGradientRect also switches on.
    const TcxFrameSide side = PageSide(TabPosition() == tpTop ? 0 : TabPosition() == tpBottom ? 1 : TabPosition() == tpLeft ? 2 : 3);
    DrawFrameSides(Canvas(), r, {{side, GetBorderColor()}}, true);
}

namespace
{

// A separator's dark line and its light line one pixel below and to the right.
struct SeparatorLines
{
    // For a gap {10, 0, 12, 20} the dark line is {10, 0, 11, 19} and the light one {11, 1, 12,
    // 20}, which do not meet. One pixel wider, {10, 0, 13, 20}, they share {11, 1, 12, 19}, and
    // the order of painting begins to matter.
    explicit SeparatorLines(const TRect& r)
        : Dark{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, Light{r.Left + 1, r.Top + 1, r.Right, r.Bottom}
    {
    }
    TRect Dark, Light;
};

}  // namespace

void TcxPCOffice11Painter::DrawTabSeparator(const TRect& r)
{
    TcxCanvas* canvas = Canvas();
    const auto [dark, light] = SeparatorLines(r);
    TRect overlap;
    if (IntersectRect(overlap, dark, light)) {
        // In a gap wider than two pixels the light line overlaps the dark one's lower right, and
        // must not cover it.
        canvas->FillRectColor(dark, Office11SeparatorDarkColor());
        // The clip is what protects the dark line from the next fill. It is not restored here, so
        // later drawing through this clip leaves the dark line alone too.
        canvas->ExcludeRectFromClip(dark);
        canvas->FillRectColor(light, Office11SeparatorLightColor());
    } else {
        const TRect lines[2] = {dark, light};
        const COLORREF colors[2] = {ColorToRGB(Office11SeparatorDarkColor()),
                                    ColorToRGB(Office11SeparatorLightColor())};
        FillColorRuns(canvas, lines, colors);
    }
}

void TcxPCOffice11Painter::DrawTabSeparators(const std::vector<TRect>& separators)
{
    // The two lines of every separator in one call, unless a gap wide enough to overlap them
    // asks for DrawTabSeparator's order.
    std::vector<TRect> lines;
    std::vector<COLORREF> colors;
    lines.reserve(2 * separators.size());
    colors.reserve(2 * separators.size());
    // Resolved once before the loop, since the two colours are the same for the whole list.
    const COLORREF dark = ColorToRGB(Office11SeparatorDarkColor()), light = ColorToRGB(Office11SeparatorLightColor());
    for (const TRect& r : separators) {
        const SeparatorLines pair(r);
        TRect overlap;
        // One overlapping pair hands the whole list to the base class. Nothing has been painted by
        // then, because the loop only collects rectangles, so no separator is drawn twice.
        if (IntersectRect(overlap, pair.Dark, pair.Light)) {
            TcxPCUltraFlatPainter::DrawTabSeparators(separators);
            return;
        }
        lines.insert(lines.end(), {pair.Dark, pair.Light});
        colors.insert(colors.end(), {dark, light});
    }
    if (!lines.empty())
        FillColorRuns(Canvas(), lines, colors);
}

void TcxPCOffice11Painter::GetTabGradientColors(int visibleIndex, TColor& first, TColor& second)
{
    // The test for -1 has to come first, as the free part of a row has no tab to look up. The pair
    // runs from top to bottom or from left to right, so first is the colour at the top or left
    // edge whichever side the tabs are on.
    if (visibleIndex != -1 && VisibleTab(visibleIndex)->IsMainTab()) {
        first = Office11HotLightColor();
        second = Office11HotDarkColor();
    } else {
        first = Office11BarLightColor();
        second = Office11BarDarkColor();
    }
}

void TcxPCOffice11Painter::FillRowGradient(TcxCanvas* canvas, const TRect& r, TColor first, TColor second,
                                           const TRect* part)
{
    TRect target = r;
    // A part that misses r altogether paints nothing; otherwise target shrinks to the overlap.
    if (part != nullptr && !IntersectRect(target, r, *part))
        return;
    if (!IsGradient()) {
        canvas->FillRectColor(target, MixColors(first, second, 50));
        return;
    }
    // The gradient runs across the row: from left to right when the rows are vertical, from top to
    // bottom when they are horizontal.
    const bool horizontal = !IsHorizontalRows();
    if (part == nullptr) {
        FillGradientRect(canvas->GetHandle(), r, first, second, horizontal);
        return;
    }
    // Both rectangles are passed because r sets the colour bands and target only limits the
    // painting. With r from 0 to 20 and target from 5 to 10, the colours are those the full 20
    // pixels have there, so a partial repaint joins up with its surroundings.
    FillGradientLines(canvas, r, target, first, second, horizontal);
}

void TcxPCOffice11Painter::FillTabBackground(TcxCanvas* canvas, const TRect& r, int visibleIndex)
{
    TColor first, second;
    GetTabGradientColors(visibleIndex, first, second);
    // The index is tested before TabColorOf is asked, so -1 takes the gradient branch without a
    // lookup.
    if (visibleIndex == -1 || TabColorOf(visibleIndex) == clDefault) {
        FillRowGradient(canvas, r, first, second);
        return;
    }
    TRect inner = r;
    // The main tab skips this line and is filled right up to the page, which leaves it open there.
    if (!VisibleTab(visibleIndex)->IsMainTab()) {
        // A line of the row's gradient across the edge towards the page keeps the row closed.
        const TColor lineColor = IsGradient() ? (TabPosition() == tpTop || TabPosition() == tpLeft ? second : first)
                                              : MixColors(first, second, 50);
        TRect line;
        // Each case cuts one pixel off the page side of inner and gives it to line, so the two
        // fills never overlap. With tabs on top, {0, 0, 50, 20} becomes the line {0, 19, 50, 20}
        // and the inner part {0, 0, 50, 19}.
        switch (TabPosition()) {
        case tpTop: line = {inner.Left, inner.Bottom - 1, inner.Right, inner.Bottom}; --inner.Bottom; break;
        case tpBottom: line = {inner.Left, inner.Top, inner.Right, inner.Top + 1}; ++inner.Top; break;
        case tpLeft: line = {inner.Right - 1, inner.Top, inner.Right, inner.Bottom}; --inner.Right; break;
        case tpRight: line = {inner.Left, inner.Top, inner.Left + 1, inner.Bottom}; ++inner.Left; break;
        }
        canvas->FillRectColor(line, lineColor);
    }
    canvas->FillRectColor(inner, TabColorOf(visibleIndex));
}

void TcxPCOffice11Painter::FillPageClientArea()
{
    const TRect r = GetDisplayRect();
    TControl* page = FParentInfo->ActivePage();
    TcxCanvas* canvas = Canvas();
    // A page's own colour counts only when it does not take its parent's. Without an active page,
    // or with one that follows its parent, the area gets the bar colours, as a gradient or as
    // their flat mix.
    if (page != nullptr && !page->GetParentColor())
        canvas->FillRectColor(r, page->GetColor());
    else if (IsPageGradient())
        FillGradientRect(canvas->GetHandle(), r, Office11BarLightColor(), Office11BarDarkColor(), !IsHorizontalRows());
    else
        canvas->FillRectColor(r, MixColors(Office11BarLightColor(), Office11BarDarkColor(), 50));
}

void TcxPCOffice11Painter::DrawFrameBorder()
{
    // Grown by one pixel on each side, so the frame surrounds the page area and takes no pixel
    // from it.
    Canvas()->FrameRect(InflateRectBy(GetDisplayRect(), 1, 1), GetBorderColor());
}

void TcxPCOffice11Painter::PaintFrame()
{
    if (HasFarSideLine()) {
        const TRect page = GetDisplayRect();
        TRect line;
        // The line lies just outside the page, on the side away from the tabs. With tabs on top, a
        // page {0, 20, 100, 80} gets {0, 80, 100, 81}.
        switch (TabPosition()) {
        case tpTop: line = {page.Left, page.Bottom, page.Right, page.Bottom + 1}; break;
        case tpBottom: line = {page.Left, page.Top - 1, page.Right, page.Top}; break;
        case tpLeft: line = {page.Right, page.Top, page.Right + 1, page.Bottom}; break;
        case tpRight: line = {page.Left - 1, page.Top, page.Left, page.Bottom}; break;
        }
        Canvas()->FillRectColor(line, GetBorderColor());
        // This must precede the base class's painting, which would otherwise be free to cover the
        // line.
        Canvas()->ExcludeRectFromClip(line);
    }
    TcxPCUltraFlatPainter::PaintFrame();
}

TColor TcxPCOffice11Painter::GetNavigatorGlyphColor(TcxPCNavigatorButtonState state)
{
    return state == nbsDisabled ? Office11DisabledTextColor() : Office11TextColor();
}

void TcxPCOffice11Painter::FillNavigatorButton(const TRect& r, TcxPCNavigatorButtonState state)
{
    // The caller has narrowed the clip to the button it found inside the clip's box.
    // The fill lines up with the bands of the first tab row.
    TColor first, second;
    // A disabled button falls under default and gets the plain bar colours; only its glyph and
    // border show the state.
    switch (state) {
    case nbsPressed: first = Office11PressedLightColor(), second = Office11PressedDarkColor(); break;
    case nbsHot: first = Office11HotLightColor(), second = Office11HotDarkColor(); break;
    default: first = Office11BarLightColor(), second = Office11BarDarkColor(); break;
    }
    TcxCanvas* canvas = Canvas();
    const TRect row = FirstRowRect();
    TRect target;
    // FillRowGradient deals with both exceptions: without gradients it paints the flat mix, and a
    // button lying outside the first row gets no fill at all.
    if (!IsGradient() || !IntersectRect(target, row, r)) {
        FillRowGradient(canvas, row, first, second, &r);
        return;
    }
    // The reference points into the cache and is good only until the next call, which may empty
    // it.
    const GradientLines& lines = NavigatorGradientLines(row, target, first, second);
    FillColorRuns(canvas, lines.Runs, lines.Colors);
}

const TcxPCOffice11Painter::GradientLines& TcxPCOffice11Painter::NavigatorGradientLines(const TRect& row,
                                                                                     const TRect& target,
                                                                                     TColor first, TColor second)
{
    const bool horizontal = !IsHorizontalRows();
    // The key holds everything the runs depend on: two rectangles, two colours and the direction,
    // 4 + 4 + 2 + 1 = 11 values. Any new input to GradientLineRuns has to be added here, or old
    // runs would be returned for it.
    const std::array<int, 11> key{row.Left,   row.Top,          row.Right,        row.Bottom,
                                  target.Left, target.Top,      target.Right,     target.Bottom,
                                  int(ColorToRGB(first)), int(ColorToRGB(second)), horizontal ? 1 : 0};
    if (const auto it = FNavigatorGradientLines.find(key); it != FNavigatorGradientLines.end())
        return it->second;
    // A few buttons in a few states; sizes and colours that come and go are let go together.
    constexpr std::size_t kMostNavigatorFills = 32;
    // The clearing comes before the insertion, so the entry about to be returned survives it. A
    // 33rd distinct key therefore starts again with a map of one.
    if (FNavigatorGradientLines.size() >= kMostNavigatorFills)
        FNavigatorGradientLines.clear();
    GradientLines& lines = FNavigatorGradientLines[key];
    GradientLineRuns(row, target, first, second, horizontal, lines.Runs, lines.Colors);
    return lines;
}

void TcxPCOffice11Painter::DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state)
{
    // A disabled control greys the border of its buttons whatever state is passed in.
    const bool enabled = FParentControl->GetEnabled() && state != nbsDisabled;
    FrameRectRuns(Canvas(), r, enabled ? GetBorderColor() : Office11DisabledTextColor());
    // The caller gets back the area inside the border just drawn.
    r = InflateRectBy(r, -1, -1);
}

TRect TcxPCOffice11Painter::TabGradientRect(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    TRect r;
    if (tab->IsMainTab()) {
        // The inside of the main tab's outline: what DrawTabBody fills.
        r = TabRectOf(visibleIndex);
        // The side towards the page has no outline, so it is not inset. On side 0, {10, 0, 60, 20}
        // becomes {11, 1, 59, 20}, with the bottom unchanged.
        switch (tab->Side()) {
        case 0: r = InflateRectBySides(r, -1, -1, -1, 0); break;
        case 1: r = InflateRectBySides(r, -1, 0, -1, -1); break;
        case 2: r = InflateRectBySides(r, -1, -1, 0, -1); break;
        default: r = InflateRectBySides(r, 0, -1, -1, -1); break;
        }
        return r;
    }
    // Other tabs show the gradient of their whole row, so the strip is the row's rectangle less
    // the border line on the page side, not the tab's own rectangle.
    GetTabRowRect(visibleIndex, false, r);
    switch (tab->Side()) {
    case 0: r.Bottom -= GetRowBorderLineCount(); break;
    case 1: r.Top += GetRowBorderLineCount(); break;
    case 2: r.Right -= GetRowBorderLineCount(); break;
    default: r.Left += GetRowBorderLineCount(); break;
    }
    return r;
}

TcxPCOffice11Painter::CaptionBackground TcxPCOffice11Painter::CaptionBackgroundOf(const TRect& textRect, TSize size,
                                                                                int visibleIndex)
{
    CaptionBackground b;
    const TColor own = TabColorOf(visibleIndex);
    // A tab with its own colour needs no strip, so the remaining fields keep their defaults and
    // callers must look at IsSolid first.
    if (own != clDefault) {
        b.IsSolid = true;
        b.Solid = own;
        return b;
    }
    b.Strip = TabGradientRect(visibleIndex);
    GetTabGradientColors(visibleIndex, b.First, b.Second);
    // From here on Strip is measured in the caption bitmap's frame, with 0, 0 at its corner, as
    // the comparison with whole below requires.
    b.Rotate = CaptionGradientFrame(FParentControl, textRect, size, b.Strip, b.First, b.Second);
    if (!IsGradient()) {
        b.IsSolid = true;
        b.Solid = MixColors(b.First, b.Second, 50);
        return b;
    }
    const TRect whole{0, 0, size.cx, size.cy};
    TRect covered;
    // Inside means that the strip covers the complete caption. For a 40 by 12 caption, a strip
    // {-5, -3, 100, 17} does; with a top of 3 the first three lines would be left out and the
    // result is false. An empty caption also gives false, since IntersectRect fails on it.
    b.Inside = IntersectRect(covered, b.Strip, whole) && EqualRect(covered, whole);
    return b;
}

// The caller must have checked Inside: only then does the strip's fill reach each pixel of the new
// bitmap. The bitmap stays owned by the cache, so the pointer should be used at once and not kept,
// as a later call may clear the map.
TBitmap* TcxPCOffice11Painter::CaptionGradient(TSize size, const CaptionBackground& b)
{
    // Across the gradient every line is alike, so only the strip's extent along it matters.
    const std::array<int, 7> key{size.cx,
                                 size.cy,
                                 b.Rotate ? b.Strip.Left : b.Strip.Top,
                                 b.Rotate ? b.Strip.Right : b.Strip.Bottom,
                                 int(ColorToRGB(b.First)),
                                 int(ColorToRGB(b.Second)),
                                 b.Rotate ? 1 : 0};
    if (const auto it = FCaptionGradients.find(key); it != FCaptionGradients.end())
        return it->second.get();
    constexpr std::size_t kMostCaptionGradients = 64;
    if (FCaptionGradients.size() >= kMostCaptionGradients)
        FCaptionGradients.clear();
    auto background = std::make_unique<TBitmap>();
    background->SetPixelFormat(pf32bit);
    background->SetSize(size.cx, size.cy);
    // One fill per band of the strip, its edges cutting it off.
    FillGradientRect(background->GetCanvas()->GetHandle(), b.Strip, b.First, b.Second, b.Rotate);
    return (FCaptionGradients[key] = std::move(background)).get();
}

void TcxPCOffice11Painter::PrepareTabTextBitmap(TBitmap* bitmap, const TabContentRects& rects, int visibleIndex)
{
    // Without a tab or a bitmap there is nothing to prepare, and the call returns quietly.
    if (visibleIndex < 0 || bitmap == nullptr)
        return;
    TcxCanvas canvas(bitmap->GetCanvas());
    const TSize size{bitmap->GetWidth(), bitmap->GetHeight()};
    const TRect whole{0, 0, size.cx, size.cy};
    const CaptionBackground b = CaptionBackgroundOf(rects.TextRect, size, visibleIndex);
    // Three ways, cheapest first to decide: a solid fill, a gradient drawn straight into the
    // bitmap when the strip does not cover it, and a copy of the cached gradient when it does. The
    // uncovered case must stay out of CaptionGradient, whose key omits the strip's extent across
    // the gradient.
    if (b.IsSolid)
        canvas.FillRectColor(whole, b.Solid);
    else if (!b.Inside)
        FillGradientLines(&canvas, b.Strip, whole, b.First, b.Second, b.Rotate);
    else
        BitBlt(canvas.GetHandle(), 0, 0, size.cx, size.cy, CaptionGradient(size, b)->GetCanvas()->GetHandle(), 0, 0,
               SRCCOPY);
}

bool TcxPCOffice11Painter::IsPlainCaptionInside(int visibleIndex, const TRect& fill)
{
    // An embossed caption reaches a pixel past its rectangle.
    if (!IsHorizontalRows() || FParentControl->IsVerticalText() || !VisibleTab(visibleIndex)->IsEnabledNow())
        return false;
    // FContentRects is shared and not indexed by tab, so it must already hold the rectangles of
    // visibleIndex when this is called.
    const TRect& text = FContentRects.TextRect;
    TRect box;
    // The box is read only after RectangularTabClip has reported success; the order of the
    // conditions matters.
    return RectangularTabClip(visibleIndex, box) && IsRectInside(box, text) && IsRectInside(fill, text);
}

bool TcxPCOffice11Painter::RowFillLiesUnderCaption(int visibleIndex)
{
    // The caption's own background is the tab's strip of the row's gradient: the same pixels when
    // the strip spans the row's fill along the gradient. Drawn after the row, the caption asks
    // for its font again, which a font event must not see twice.
    if (FParentControl->OnDrawTabEx.IsAssigned() || TabColorOf(visibleIndex) != clDefault ||
        !IsPlainCaptionInside(visibleIndex, RowFill()))
        return false;
    const TRect strip = TabGradientRect(visibleIndex);
    // Comparing top and bottom is enough because IsPlainCaptionInside has already insisted on
    // horizontal rows, where the gradient runs downwards. A strip from 1 to 21 over a fill from 0
    // to 21 would place its bands differently, so it is refused.
    return strip.Top == RowFill().Top && strip.Bottom == RowFill().Bottom;
}

bool TcxPCOffice11Painter::BodyFillLiesUnderCaption(int visibleIndex)
{
    // The main tab's caption background is its body's fill over the same rectangle, in its own
    // colour or its gradient.
    return IsPlainCaptionInside(visibleIndex, TabGradientRect(visibleIndex));
}

// Paints straight onto the control's canvas with the same background PrepareTabTextBitmap would
// give. The result false means that nothing was painted, because the gradient strip does not cover
// r. Unlike that method it does not test the index, so visibleIndex must name a visible tab.
bool TcxPCOffice11Painter::PaintTabTextBackground(const TRect& r, int visibleIndex)
{
    const TSize size{r.Width(), r.Height()};
    const CaptionBackground b = CaptionBackgroundOf(r, size, visibleIndex);
    if (b.IsSolid) {
        Canvas()->FillRectColor(r, b.Solid);
        return true;
    }
    if (!b.Inside)
        return false;
    BitBlt(Canvas()->GetHandle(), r.Left, r.Top, size.cx, size.cy, CaptionGradient(size, b)->GetCanvas()->GetHandle(),
           0, 0, SRCCOPY);
    return true;
}
