// Breaking a text into rows and placing the rows.
#include "controls/foundation/text_layout.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_measure.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

namespace {
constexpr char kTab = '\t';
constexpr char kCR = '\r';
constexpr char kLF = '\n';
// Past this many characters tabbed text is measured by DrawText, whose width is not cut to 16 bits.
constexpr int kMaxTabbedExtentChars = 4096;
// A remainder wider than this many rows is not searched for its fitting prefix: the row is
// measured character by character from the first one.
constexpr int kFitEstimateRatio = 8;

// The widths of the 256 characters in one font on one kind of device, each measured when first
// asked for. Captions are short and drawn again and again: measuring every character for every
// call cost thirty times what drawing "OK" does.
struct FontWidths
{
    LOGFONT Font;
    int MapMode = 0;
    int PixelsPerInch = 0;
    int CharacterExtra = 0;
    std::array<int, 256> Widths;
};

// The selected font's description, with the face name zero-filled past its end so that two
// descriptions compare byte for byte.
static_assert(sizeof(LOGFONT) == 5 * sizeof(LONG) + 8 + LF_FACESIZE, "descriptions compare byte for byte");
LOGFONT SelectedFont(HDC dc)
{
    LOGFONT font{};
    GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(LOGFONT), &font);
    const std::size_t length = strnlen(font.lfFaceName, LF_FACESIZE);
    std::fill(font.lfFaceName + length, font.lfFaceName + LF_FACESIZE, '\0');
    return font;
}

// The widths of the DC's font, kept for the few fonts last used (controls draw in a handful).
std::array<int, 256>& WidthsOfFont(HDC dc)
{
    constexpr std::size_t kKeptFonts = 16;
    thread_local std::deque<FontWidths> kept;
    FontWidths key;
    key.Font = SelectedFont(dc);
    key.MapMode = GetMapMode(dc);
    key.PixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    key.CharacterExtra = GetTextCharacterExtra(dc);
    for (FontWidths& entry : kept)
        if (std::memcmp(&entry.Font, &key.Font, sizeof(LOGFONT)) == 0 && entry.MapMode == key.MapMode &&
            entry.PixelsPerInch == key.PixelsPerInch && entry.CharacterExtra == key.CharacterExtra)
            return entry.Widths;
    if (kept.size() == kKeptFonts)
        kept.pop_back();
    key.Widths.fill(-1);
    kept.push_front(key);
    return kept.front().Widths;
}

// Widths of text prefixes in the DC's font. Without tab expansion advances add up, so the
// character widths answer every prefix without a call into the DC.
class TextMeter
{
public:
    TextMeter(HDC dc, bool expandTabs) : FDC(dc), FExpandTabs(expandTabs), FWidths(WidthsOfFont(dc)) {}
    bool ExpandsTabs() const { return FExpandTabs; }
    int CharWidth(char c) const
    {
        int& width = FWidths[static_cast<unsigned char>(c)];
        if (width < 0) {
            TSize size{0, 0};
            GetTextExtentPoint32(FDC, &c, 1, &size);
            width = size.cx;
        }
        return width;
    }
    int PlainWidth(const char* text, int count) const
    {
        int width = 0;
        for (int i = 0; i < count; ++i)
            width += CharWidth(text[i]);
        return width;
    }
    // Whether the plain width of text exceeds limit, stopping as soon as it does.
    bool PlainWidthExceeds(const char* text, int count, long long limit) const
    {
        long long width = 0;
        for (int i = 0; i < count; ++i) {
            width += CharWidth(text[i]);
            if (width > limit)
                return true;
        }
        return false;
    }
    int Width(const char* text, int count) const
    {
        if (!FExpandTabs)
            return PlainWidth(text, count);
        if (count > kMaxTabbedExtentChars) {
            TRect r{0, 0, 0, 0};
            DrawText(FDC, text, count, &r, DT_NOPREFIX | DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
            return RectWidth(r);
        }
        return LOWORD(GetTabbedTextExtent(FDC, text, count, 0, nullptr));
    }

private:
    HDC FDC;
    bool FExpandTabs;
    std::array<int, 256>& FWidths;
};

// The longest prefix of text (count characters) that is probably no wider than width: the point
// from which a row's width has to be checked.
int FitEstimate(const TextMeter& meter, const char* text, int count, int width)
{
    width = std::max(width, 1);
    if (meter.PlainWidthExceeds(text, count, static_cast<long long>(width) * kFitEstimateRatio))
        return 1;
    int fit = count;
    int measured = meter.Width(text, fit);
    while (fit > 1 && measured > width) {
        fit /= 2;
        measured = meter.Width(text, fit);
    }
    int low = fit;
    int high = count;
    int middle = fit;
    while (low <= high) {
        middle = (low + high) / 2;
        measured = meter.Width(text, middle);
        if (low == high || measured == width)
            high = middle - 1;
        else if (measured < width)
            low = middle + 1;
        else
            high = middle - 1;
    }
    if (measured > width && middle > 1)
        --middle;
    return std::max(middle, 1);
}

bool IsBreak(const TcxTextParams& params, char c)
{
    return c == params.BreakChar || c == kTab;
}

// Moves past what separates a row from the next: blanks, one tab, one CR and one LF.
const char* SkipRowEnd(const TcxTextParams& params, const char* cursor, const char* end, bool& crMet)
{
    while (cursor < end && *cursor == params.BreakChar)
        ++cursor;
    if (cursor < end && *cursor == kTab)
        ++cursor;
    crMet = cursor < end && *cursor == kCR;
    if (crMet)
        ++cursor;
    if (cursor < end && *cursor == kLF)
        ++cursor;
    return cursor;
}

// Makes the row that starts at text and advances text past it and its trailing separators.
TcxTextRow MakeRow(const TextMeter& meter, const TcxTextParams& params, const char*& text, const char* end,
                   int width, bool isLast)
{
    const bool wordMode = !params.SingleLine && (params.WordBreak || params.IsJustified());
    const bool charFallback = wordMode && params.BreakLongWords;
    const bool ellipsisRow = isLast && params.EndEllipsis && !params.WholeRowsOnly && !params.NoClip &&
                             !params.IsJustified();
    const bool checksWidth = wordMode || ellipsisRow || params.SingleLine;
    const int remaining = int(end - text);
    const int estimate = checksWidth ? FitEstimate(meter, text, remaining, width) : remaining + 1;

    TcxTextRow row;
    row.Text = text;
    int length = remaining;
    int breaks = 0;
    int lastBreakEnd = -1;  // the row length that ends after the last separator seen
    int breaksAtLastBreak = 0;
    int runningWidth = 0;
    bool paragraphEnds = false;
    bool overflowKept = false;  // the row ends with the character that overflows it, to be cut
    for (int i = 0; i < remaining; ++i) {
        const char c = text[i];
        if (IsBreak(params, c)) {
            ++breaks;
            lastBreakEnd = i + 1;
            breaksAtLastBreak = breaks;
        }
        if ((c == kCR || c == kLF) && !ellipsisRow && !params.SingleLine) {
            length = i;
            paragraphEnds = true;
            break;
        }
        if (!checksWidth || i + 1 < estimate)
            continue;
        if (meter.ExpandsTabs())
            runningWidth = meter.Width(text, i + 1);
        else
            runningWidth = i + 1 == estimate ? meter.PlainWidth(text, i + 1) : runningWidth + meter.CharWidth(c);
        if (runningWidth <= width)
            continue;
        if (ellipsisRow || params.SingleLine) {
            length = i + 1;
            overflowKept = true;
            break;
        }
        if (lastBreakEnd > 0) {
            length = lastBreakEnd;
            breaks = breaksAtLastBreak;
            break;
        }
        if (charFallback) {
            length = std::max(i, 1);
            break;
        }
    }
    if (params.IsJustified())
        while (length > 0 && IsBreak(params, text[length - 1])) {
            --length;
            --breaks;
        }
    row.TextLength = length;
    row.BreakCount = std::max(breaks, 0);
    // A row broken after a blank keeps it, but the blank takes no part in the row's extent:
    // counted, it pushed right-aligned and centred rows off their edge, and out of the rectangle
    // when the blank itself overflowed. A row that keeps its overflowing character keeps its
    // full width, which is what tells the drawing to cut it.
    int inkLength = length;
    while (!overflowKept && inkLength > 0 && IsBreak(params, text[inkLength - 1]))
        --inkLength;
    row.TextWidth = meter.Width(text, inkLength);
    row.TextHeight = params.CharHeight;

    bool crMet = false;
    text = SkipRowEnd(params, text + length, end, crMet);
    if (params.HorzAlignment == mlhaJustify && (paragraphEnds || crMet || text == end))
        row.BreakCount = 0;
    return row;
}

// Whether the height leaves room for no row after this one. The row a row count ends on is not
// made as the last one: it breaks as every other row does and is measured as it is drawn, and it
// shows the ellipsis only when the count cut whole rows off or when the row itself is too wide.
bool IsLastRow(const TcxTextParams& params, int usedHeight, int height)
{
    if (params.SingleLine)
        return true;
    if (params.VertAlignment != mlvaTop || params.CalcOnly)
        return false;
    if (params.WholeRowsOnly && !params.NoClip)
        return usedHeight + params.RowHeight > height;
    return usedHeight > height;
}
} // namespace

void CalcTextParams(HDC dc, unsigned flags, TcxTextParams& params)
{
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    params = TcxTextParams{};
    params.ExternalLeadingOn = (flags & mlExternalLeading) != 0;
    params.CharHeight = metrics.tmHeight;
    params.ExternalLeading = params.ExternalLeadingOn ? metrics.tmExternalLeading : 0;
    params.RowHeight = params.CharHeight + params.ExternalLeading;
    params.EndEllipsis = (flags & mlEndEllipsis) != 0;
    if (params.EndEllipsis) {
        TSize size{0, 0};
        GetTextExtentPoint32(dc, cxEllipsisText, cxEllipsisLength, &size);
        params.EllipsisWidth = size.cx;
    }
    params.BreakChar = char(metrics.tmBreakChar);
    params.HorzAlignment = std::uint8_t(flags & mlHorzAlignMask);
    params.VertAlignment = std::uint8_t((flags & mlVertAlignMask) >> mlVertAlignShift);
    params.WordBreak = (flags & mlWordBreak) != 0;
    params.SingleLine = (flags & mlSingleLine) != 0;
    params.ExpandTabs = (flags & mlExpandTabs) != 0;
    params.WholeRowsOnly = (flags & mlWholeRowsOnly) != 0;
    params.NoClip = (flags & mlNoClip) != 0;
    params.KeepInsideLeft = (flags & mlKeepInsideLeft) != 0;
    params.KeepInsideTop = (flags & mlKeepInsideTop) != 0;
    // This system runs with a one-byte character set, so only the flag breaks long words.
    params.BreakLongWords = (flags & mlBreakLongWords) != 0;
    params.ReturnRowCount = (flags & mlReturnRowCount) != 0;
    params.CalcOnly = (flags & mlCalcRect) != 0;
    params.MaxCharWidth = metrics.tmMaxCharWidth;
    params.CharSet = metrics.tmCharSet;
}

void CalcTextParamsForCanvas(TcxCanvas* canvas, unsigned flags, TcxTextParams& params)
{
    CalcTextParams(canvas->GetHandle(), flags, params);
}

bool MakeTextRows(HDC dc, const char* text, int length, const TRect& r, const TcxTextParams& params,
                  TcxTextRows& rows, int& rowCount, int maxRows)
{
    rows.clear();
    rowCount = 0;
    if (text == nullptr)
        return true;
    const TextMeter meter(dc, params.ExpandTabs);
    const char* cursor = text;
    const char* end = text + std::max(length, 0);
    if (params.CalcOnly && params.SingleLine) {
        TcxTextRow row;
        row.Text = text;
        row.TextLength = int(end - text);
        row.TextWidth = meter.Width(text, row.TextLength);
        row.TextHeight = params.CharHeight;
        rows.push_back(row);
        rowCount = 1;
        return true;
    }
    const int width = RectWidth(r);
    const int height = RectHeight(r);
    int usedHeight = 0;
    bool stop = false;
    while (cursor < end && !stop) {
        ++rowCount;
        usedHeight += params.RowHeight;
        stop = IsLastRow(params, usedHeight, height);
        TcxTextRow row = MakeRow(meter, params, cursor, end, width, stop);
        row.StartOffset = int(row.Text - text);
        rows.push_back(row);
        if (cursor >= end)
            stop = true;
        if (maxRows > 0 && rowCount >= maxRows)
            break;
    }
    return params.SingleLine || params.CalcOnly || !(maxRows > 0 && rowCount >= maxRows && cursor < end);
}

bool MakeTextRowsForCanvas(TcxCanvas* canvas, const char* text, int length, const TRect& r,
                           const TcxTextParams& params, TcxTextRows& rows, int& rowCount, int maxRows)
{
    return MakeTextRows(canvas->GetHandle(), text, length, r, params, rows, rowCount, maxRows);
}

void PlaceTextRows(HDC, const TRect& r, const TcxTextParams& params, TcxTextRows& rows, int rowCount)
{
    rowCount = std::min<int>(rowCount, int(rows.size()));
    int rowHeight = params.RowHeight;
    int extraPixels = 0;
    int top = r.Top;
    switch (params.VertAlignment) {
    case mlvaSpread:
        if (rowCount > 1) {
            const int gap = RectHeight(r) - params.CharHeight;
            if (gap / (rowCount - 1) > params.CharHeight) {
                rowHeight = gap / (rowCount - 1);
                extraPixels = gap % (rowCount - 1);
            }
        }
        break;
    case mlvaCenter:
        top = r.Top + (RectHeight(r) - rowCount * rowHeight) / 2;
        break;
    case mlvaBottom:
        top = r.Bottom - rowCount * rowHeight + params.ExternalLeading;
        break;
    default:
        break;
    }
    if (params.KeepInsideTop)
        top = std::max(top, int(r.Top));
    for (int i = 0; i < rowCount; ++i) {
        TcxTextRow& row = rows[i];
        int left = r.Left;
        if (params.HorzAlignment == mlhaCenter)
            left = r.Left + (RectWidth(r) - row.TextWidth) / 2;
        else if (params.HorzAlignment == mlhaRight)
            left = r.Right - row.TextWidth;
        if (params.KeepInsideLeft)
            left = std::max(left, int(r.Left));
        row.TextOriginX = left;
        row.TextOriginY = top;
        top += rowHeight;
        if (extraPixels > 0) {
            ++top;
            --extraPixels;
        }
    }
}

int GetMaxTextRowWidth(const TcxTextRows& rows, int count)
{
    count = std::min<int>(count, int(rows.size()));
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, rows[i].TextWidth);
    return widest;
}

TRect InsetRectHorizontally(const TRect& r, const TcxTextParams&, int leftMargin, int rightMargin)
{
    return TRect{r.Left + leftMargin, r.Top, r.Right - rightMargin, r.Bottom};
}

TRect OutsetRectHorizontally(const TRect& r, const TcxTextParams&, int leftMargin, int rightMargin)
{
    return TRect{r.Left - leftMargin, r.Top, r.Right + rightMargin, r.Bottom};
}
