// Drawing laid-out rows, with the end ellipsis and the highlighted range, and the whole pipeline.
#include "controls/foundation/text_layout.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"

#include <algorithm>
#include <vector>

namespace {
// Keeps the DC's clip as it was on entry and brings it back on every path out.
class ClipGuard
{
public:
    explicit ClipGuard(HDC dc) : FDC(dc), FSaved(CreateRectRgn(0, 0, 0, 0))
    {
        FHadClip = GetClipRgn(dc, FSaved) == 1;
    }
    ~ClipGuard()
    {
        SelectClipRgn(FDC, FHadClip ? FSaved : nullptr);
        DeleteObject(FSaved);
    }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    HDC FDC;
    HRGN FSaved;
    bool FHadClip = false;
};

struct RowDrawing
{
    HDC DC;
    const TRect& Bounds;
    const TcxTextParams& Params;
    COLORREF HighlightTextColor;
    HBRUSH HighlightBrush;  // nullptr: the highlight has no background of its own
    int HighlightStart;
    int HighlightLength;
};

void OutputRow(const RowDrawing& d, int x, int y, const char* text, int length)
{
    if (d.Params.ExpandTabs)
        TabbedTextOut(d.DC, x, y, text, length, 0, nullptr, x);
    else
        TextOut(d.DC, x, y, text, length);
}

// How many characters of the row fit before the ellipsis within width; at least one. Blanks the
// cut leaves at the end go: the ellipsis follows the last word, not a gap.
int CharactersBeforeEllipsis(HDC dc, const TcxTextParams& params, const TcxTextRow& row, int width)
{
    int fit = 0;
    TSize size{0, 0};
    GetTextExtentExPoint(dc, row.Text, row.TextLength, width - params.EllipsisWidth, &fit, nullptr, &size);
    fit = std::clamp(fit, 1, std::max(row.TextLength, 1));
    while (fit > 1 && (row.Text[fit - 1] == params.BreakChar || row.Text[fit - 1] == '\t'))
        --fit;
    return fit;
}

int RowWidth(HDC dc, const char* text, int length)
{
    TSize size{0, 0};
    GetTextExtentPoint32(dc, text, length, &size);
    return size.cx;
}

// The width a row takes when drawn within width: an overflowing last row of an ellipsised text
// is cut and ends in "...".
int DrawnRowWidth(HDC dc, const TcxTextParams& params, const TcxTextRow& row, int width, bool isLast,
                  bool lastRowCut)
{
    if (!(params.EndEllipsis && isLast && (lastRowCut || row.TextWidth > width)))
        return row.TextWidth;
    const int fit = CharactersBeforeEllipsis(dc, params, row, width);
    return std::min(RowWidth(dc, row.Text, fit) + params.EllipsisWidth, width);
}

// Paints the highlighted part of a row over its background and keeps the row's own drawing out
// of it. Answers whether the highlight reaches the row's end.
bool DrawRowHighlight(const RowDrawing& d, const TcxTextRow& row, int length, int top, int bottom,
                      bool ellipsisHere)
{
    const int first = std::max(d.HighlightStart, row.StartOffset) - row.StartOffset;
    const int last = std::min(d.HighlightStart + d.HighlightLength, row.StartOffset + length) - row.StartOffset;
    if (first >= last)
        return false;
    std::vector<int> extents(std::size_t(length), 0);
    int fit = 0;
    TSize size{0, 0};
    GetTextExtentExPoint(d.DC, row.Text, length, 0, &fit, extents.data(), &size);
    int from = first == 0 ? 0 : extents[std::size_t(first - 1)];
    int to = extents[std::size_t(last - 1)];
    if (IsNonLatinCharsetText(d.Params.CharSet, AnsiString(row.Text, std::size_t(length)))) {
        const int width = size.cx;
        const int mirroredFrom = width - to;
        to = width - from;
        from = mirroredFrom;
    }
    const TRect highlight{row.TextOriginX + from, top, row.TextOriginX + to, bottom};
    const bool reachesEnd = last == length;
    {
        ClipGuard clip(d.DC);
        IntersectClipRect(d.DC, highlight.Left, highlight.Top, highlight.Right, highlight.Bottom);
        if (d.HighlightBrush != nullptr)
            FillRect(d.DC, &highlight, d.HighlightBrush);
        const COLORREF oldColor = SetTextColor(d.DC, d.HighlightTextColor);
        OutputRow(d, row.TextOriginX, row.TextOriginY, row.Text, length);
        SetTextColor(d.DC, oldColor);
    }
    ExcludeClipRect(d.DC, highlight.Left, highlight.Top, highlight.Right, highlight.Bottom);
    if (reachesEnd && ellipsisHere) {
        // The ellipsis stands for highlighted text, so it gets the highlight's background too:
        // in the highlight's text colour alone it vanished on a light background.
        const int x = row.TextOriginX + RowWidth(d.DC, row.Text, length);
        const TRect dots{x, top, std::min(x + d.Params.EllipsisWidth, int(d.Bounds.Right)), bottom};
        if (d.HighlightBrush != nullptr)
            FillRect(d.DC, &dots, d.HighlightBrush);
        const COLORREF oldColor = SetTextColor(d.DC, d.HighlightTextColor);
        ExtTextOut(d.DC, x, row.TextOriginY, ETO_CLIPPED, &dots, cxEllipsisText, cxEllipsisLength, nullptr);
        SetTextColor(d.DC, oldColor);
        ExcludeClipRect(d.DC, dots.Left, dots.Top, dots.Right, dots.Bottom);
    }
    return reachesEnd;
}

void DrawEllipsis(const RowDrawing& d, int x, int y, bool clips)
{
    if (x >= d.Bounds.Right)
        return;
    const bool crosses = x + d.Params.EllipsisWidth > d.Bounds.Right;
    ExtTextOut(d.DC, x, y, clips && crosses ? ETO_CLIPPED : 0, &d.Bounds, cxEllipsisText, cxEllipsisLength,
               nullptr);
}

void DrawRow(const RowDrawing& d, const TcxTextRow& row, bool isLast, bool lastRowCut)
{
    const TcxTextParams& p = d.Params;
    const bool ellipsisHere = p.EndEllipsis && isLast && (lastRowCut || row.TextWidth > RectWidth(d.Bounds));
    const bool justifies = p.IsJustified() && !ellipsisHere && row.BreakCount > 0 &&
                           RectWidth(d.Bounds) - row.TextWidth > 0;
    if (justifies)
        SetTextJustification(d.DC, RectWidth(d.Bounds) - row.TextWidth, row.BreakCount);
    int top = row.TextOriginY;
    int bottom = row.TextOriginY + row.TextHeight;
    const bool clips = !p.NoClip && (row.TextOriginX < d.Bounds.Left ||
                                     row.TextOriginX + row.TextWidth > d.Bounds.Right || top < d.Bounds.Top ||
                                     bottom > d.Bounds.Bottom);
    // The row's clip, and what the highlight excludes from it, last for this row only.
    ClipGuard clip(d.DC);
    if (clips) {
        top = std::max(top, int(d.Bounds.Top));
        bottom = std::min(bottom, int(d.Bounds.Bottom));
        IntersectClipRect(d.DC, d.Bounds.Left, top, d.Bounds.Right, bottom);
    }
    int length = row.TextLength;
    if (ellipsisHere)
        length = CharactersBeforeEllipsis(d.DC, p, row, RectWidth(d.Bounds));
    bool ellipsisDrawn = false;
    if (d.HighlightLength > 0)
        ellipsisDrawn = DrawRowHighlight(d, row, length, top, bottom, ellipsisHere) && ellipsisHere;
    OutputRow(d, row.TextOriginX, row.TextOriginY, row.Text, length);
    if (ellipsisHere && !ellipsisDrawn)
        DrawEllipsis(d, row.TextOriginX + RowWidth(d.DC, row.Text, length), row.TextOriginY, clips);
    if (justifies)
        SetTextJustification(d.DC, 0, 0);
}

// Makes the rows again for the narrowest rectangle that holds them and moves r onto it.
// Whether anything but blanks and line ends follows the row in the text.
bool TextRemainsAfter(const AnsiString& text, const TcxTextRow& row)
{
    for (std::size_t i = std::size_t(row.StartOffset + row.TextLength); i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) > ' ')
            return true;
    return false;
}

int CalcRect(HDC dc, const AnsiString& text, TRect& layout, const TcxTextParams& params, TcxTextRows& rows,
             int rowCount, int maxRows, bool lastRowCut)
{
    if (maxRows > 0)
        rowCount = std::min(rowCount, maxRows);
    // As wide as the widest row is drawn, its ellipsis included, so never wider than the rectangle
    // given, and a text drawn in the rectangle measured looks as it does in the one given.
    const int width = RectWidth(layout);
    int widest = 0;
    for (int i = 0; i < rowCount; ++i)
        widest = std::max(widest,
                          DrawnRowWidth(dc, params, rows[std::size_t(i)], width, i == rowCount - 1, lastRowCut));
    layout.Right = layout.Left + widest;
    if (!params.SingleLine) {
        MakeTextRows(dc, text.data(), int(text.size()), layout, params, rows, rowCount, maxRows);
        if (maxRows > 0)
            rowCount = std::min(rowCount, maxRows);
    }
    PlaceTextRows(dc, layout, params, rows, rowCount);
    layout.Bottom = rows[std::size_t(rowCount - 1)].TextOriginY + params.CharHeight;
    return rowCount;
}
} // namespace

void DrawTextRows(HDC dc, const TRect& r, const TcxTextParams& params, const TcxTextRows& rows, int rowCount,
                  int highlightStart, int highlightLength, TColor highlightBkColor, TColor highlightTextColor,
                  bool lastRowCut)
{
    rowCount = std::min<int>(rowCount, int(rows.size()));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    HBRUSH brush = nullptr;
    if (highlightLength > 0 && highlightBkColor != clNone)
        brush = CreateSolidBrush(ColorToRGB(highlightBkColor));
    const RowDrawing drawing{dc,    r, params, ColorToRGB(highlightTextColor), brush, highlightStart,
                             highlightLength};
    for (int i = 0; i < rowCount; ++i) {
        const bool isLast = i == rowCount - 1;
        if (rows[std::size_t(i)].TextLength > 0)
            DrawRow(drawing, rows[std::size_t(i)], isLast, lastRowCut);
        else if (isLast && params.EndEllipsis && lastRowCut)
            DrawEllipsis(drawing, rows[std::size_t(i)].TextOriginX, rows[std::size_t(i)].TextOriginY,
                         !params.NoClip);
    }
    if (brush != nullptr)
        DeleteObject(brush);
    SetBkMode(dc, oldMode);
}

int DrawTextWithHighlight(HDC dc, const AnsiString& text, TRect& r, unsigned flags, int highlightStart,
                          int highlightLength, TColor highlightBkColor, TColor highlightTextColor, int maxRows,
                          int leftMargin, int rightMargin)
{
    if (text.empty())
        return 0;
    TcxTextParams params;
    CalcTextParams(dc, flags, params);
    TRect layout = InsetRectHorizontally(r, params, leftMargin, rightMargin);
    if (params.CalcOnly ? RectWidth(layout) <= 0 : IsRectEmpty(layout))
        return 0;
    TcxTextRows rows;
    int rowCount = 0;
    const bool complete = MakeTextRows(dc, text.data(), int(text.size()), layout, params, rows, rowCount, maxRows);
    if (rowCount == 0)
        return params.ReturnRowCount ? rowCount : 0;
    // A row count that cut the text off ends its last row with the ellipsis when whole rows are
    // asked for. (Measuring makes the rows without telling whether text remained.)
    const bool countReached = maxRows > 0 && rowCount >= maxRows;
    const bool textRemains =
        countReached && (params.CalcOnly ? TextRemainsAfter(text, rows[std::size_t(maxRows - 1)]) : !complete);
    const bool lastRowCut = textRemains && params.EndEllipsis && params.WholeRowsOnly && !params.SingleLine;
    if (params.CalcOnly) {
        rowCount = CalcRect(dc, text, layout, params, rows, rowCount, maxRows, lastRowCut);
        r = OutsetRectHorizontally(layout, params, leftMargin, rightMargin);
    } else {
        if (countReached)
            rowCount = maxRows;
        PlaceTextRows(dc, layout, params, rows, rowCount);
        if (highlightStart < 0 || highlightStart >= int(text.size()))
            highlightLength = 0;
        else
            highlightLength = std::min(highlightLength, int(text.size()) - highlightStart);
        DrawTextRows(dc, layout, params, rows, rowCount, highlightStart, highlightLength, highlightBkColor,
                     highlightTextColor, lastRowCut);
    }
    const int height = rows[std::size_t(rowCount - 1)].TextOriginY + params.CharHeight - layout.Top;
    return params.ReturnRowCount || height == 0 ? rowCount : height;
}

int DrawCanvasTextWithHighlight(TcxCanvas* canvas, const AnsiString& text, TRect& r, unsigned flags,
                                int highlightStart, int highlightLength, TColor highlightBkColor,
                                TColor highlightTextColor, int maxRows, int leftMargin, int rightMargin)
{
    return DrawTextWithHighlight(canvas->GetHandle(), text, r, flags, highlightStart, highlightLength,
                                 highlightBkColor, highlightTextColor, maxRows, leftMargin, rightMargin);
}

int DrawCanvasTextWithFlags(TcxCanvas* canvas, const AnsiString& text, TRect& r, unsigned flags, int maxRows,
                            int leftMargin, int rightMargin)
{
    return DrawCanvasTextWithHighlight(canvas, text, r, flags, 0, 0, clNone, clNone, maxRows, leftMargin,
                                       rightMargin);
}
