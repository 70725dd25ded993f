/*
 * Turns paragraphs of formatted runs into measured, wrapped lines, answers questions about their
 * geometry (caret boxes, hit tests, line bounds, heights) and paints them with GDI. Callers reach
 * a paragraph's lines through Paragraph, which builds them on demand: Build measures the runs,
 * then BreakLines cuts lines and LineMetrics sets their heights. Paragraph tops are summed lazily
 * from those heights. Measuring, line metrics and painting share one bounded font cache. A built
 * layout is reused until it is marked invalid, so text and format changes have to be reported
 * through ParagraphsChanged or InvalidateAll before the next query.
 */
#include "platform/user/rich_edit_layout.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/user/rich_edit.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTabTwips = 720;
constexpr int kBulletIndentTwips = 360;  // the hanging indent of a bullet paragraph that sets none
// A single byte, read in the code page of the font it is drawn with; RichFontCache::Get asks for
// RUSSIAN_CHARSET.
constexpr char kBulletChar = '\x95';
constexpr std::size_t kMaxCachedFonts = 256;

// The first run that can reach into a line starting at lineStart: runs before it end before it.
std::size_t FirstRunOfLine(const std::vector<int>& runEnds, int lineStart)
{
    // The search takes the first end that is not below lineStart, so a run ending exactly there is
    // included. With ends {3, 5, 9} and a line at 5 the answer is 1: that run adds no text, and
    // callers step over it. Empty runs standing at the line start are thereby found too.
    return static_cast<std::size_t>(std::lower_bound(runEnds.begin(), runEnds.end(), lineStart) - runEnds.begin());
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Widens the spaces between the words of [start, end) so that the line gains `space` pixels:
// a justified line that wraps reaches the right edge. Trailing blanks stay as they are, and a
// line without an inner space is left as it is. Answers the pixels added.
int RichSpreadOverSpaces(std::string_view text, int start, int end, int space, std::vector<int>& advances)
{
    // Blanks at the end of a wrapped line hang past the edge, so widening them would leave the
    // visible text short of it.
    int lastVisible = end;
    while (lastVisible > start && IsBlank(text[static_cast<std::size_t>(lastVisible - 1)]))
        --lastVisible;
    int count = 0;
    for (int i = start; i < lastVisible; ++i)
        count += text[static_cast<std::size_t>(i)] == ' ' ? 1 : 0;
    if (count == 0)
        return 0;
    int index = 0;
    for (int i = start; i < lastVisible; ++i) {
        if (text[static_cast<std::size_t>(i)] != ' ')
            continue;
        // The remainder goes one pixel each to the first spaces.
        advances[static_cast<std::size_t>(i)] += space / count + (index < space % count ? 1 : 0);
        ++index;
    }
    return space;
}

int Scale(int value, int dpi)
{
    // Rounds half away from zero, so that twips to pixels and back lose at most a pixel.
    const long long scaled = static_cast<long long>(value) * dpi;
    // Integer division truncates toward zero, so a negative value is negated, rounded and negated
    // back. At 96 dpi, 8 twips give 1 pixel and -8 give -1, while 7 give 0. The product is 64-bit
    // so that large indents do not overflow.
    return static_cast<int>(scaled >= 0 ? (scaled + kTwipsPerInch / 2) / kTwipsPerInch
                                        : -((-scaled + kTwipsPerInch / 2) / kTwipsPerInch));
}

}  // namespace

RichFontCache::~RichFontCache()
{
    Clear();
}

void RichFontCache::Clear()
{
    // The cache owns its font handles. None may still be selected into a device context here,
    // because GDI does not delete a selected font; that is why users of an entry select the old
    // object back.
    for (auto& [key, entry] : FEntries)
        DeleteObject(entry.Font);
    FEntries.clear();
    FLastHit = nullptr;
}

RichFontCache::Key RichFontCache::KeyOf(const RichCharFormat& format)
{
    // Only what shapes the font is in the key. Runs that differ just in colour share one entry, so
    // its Format may carry another run's colours: callers must take colours from the run, not from
    // the entry.
    return {format.Face, format.SizeTwips, format.IsBold, format.IsItalic, format.IsUnderline, format.IsStrikeOut};
}

// Drops the entries used longest ago until keep remain. With uses 3, 9, 5, 7 and keep = 2, the
// element at index 4 - 2 - 1 = 1 in sorted order is 5, so the entries with uses 3 and 5 go.
// References to dropped entries dangle afterwards.
void RichFontCache::Trim(std::size_t keep)
{
    if (FEntries.size() <= keep)
        return;
    std::vector<std::uint64_t> uses;
    uses.reserve(FEntries.size());
    for (const auto& [key, entry] : FEntries)
        uses.push_back(entry.LastUse);
    // Uses are distinct, so the cut keeps exactly the newest keep entries.
    std::nth_element(uses.begin(), uses.end() - static_cast<std::ptrdiff_t>(keep) - 1, uses.end());
    const std::uint64_t newestDropped = *(uses.end() - static_cast<std::ptrdiff_t>(keep) - 1);
    for (auto it = FEntries.begin(); it != FEntries.end();) {
        if (it->second.LastUse <= newestDropped) {
            // The shortcut must be cleared before its entry is erased, or the next Get would read
            // freed memory.
            if (FLastHit == &it->second)
                FLastHit = nullptr;
            DeleteObject(it->second.Font);
            it = FEntries.erase(it);
        } else {
            ++it;
        }
    }
}

// Tries the last entry first, since neighbouring pieces of text often share a font, then the map,
// and creates the font only when both miss. Each path advances the use clock, which keeps LastUse
// values distinct for Trim. The returned reference lives until Trim or Clear removes the entry.
const RichFontCache::Entry& RichFontCache::Get(const RichCharFormat& format, HDC measureDC)
{
    if (FLastHit && KeyOf(FLastHit->Format) == KeyOf(format)) {
        FLastHit->LastUse = ++FUseClock;
        return *FLastHit;
    }
    Key key = KeyOf(format);
    if (const auto it = FEntries.find(key); it != FEntries.end()) {
        FLastHit = &it->second;
        FLastHit->LastUse = ++FUseClock;
        return it->second;
    }
    LOGFONT logFont;
    // A negative height asks GDI for the character height rather than the cell height. A size of
    // 240 twips at 96 dpi gives -16. The lower bound of 1 matters because a height of 0 would
    // select a default size.
    logFont.lfHeight = -std::max(1, Scale(format.SizeTwips, FDpiY));
    logFont.lfWeight = format.IsBold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = format.IsItalic;
    logFont.lfUnderline = format.IsUnderline;
    logFont.lfStrikeOut = format.IsStrikeOut;
    logFont.lfCharSet = RUSSIAN_CHARSET;
    const std::size_t faceLength = std::min<std::size_t>(format.Face.size(), LF_FACESIZE - 1);
    std::memcpy(logFont.lfFaceName, format.Face.data(), faceLength);
    Entry entry;
    entry.Format = format;
    entry.Font = CreateFontIndirect(&logFont);
    const HGDIOBJ old = SelectObject(measureDC, entry.Font);
    TEXTMETRIC metrics;
    if (GetTextMetrics(measureDC, &metrics)) {
        entry.Height = std::max<int>(1, metrics.tmHeight);
        entry.Ascent = metrics.tmAscent;
    } else {
        // Without metrics the requested height stands in, with four fifths of it above the
        // baseline: 16 pixels give an ascent of 12.
        entry.Height = std::max(1, -logFont.lfHeight);
        entry.Ascent = entry.Height * 4 / 5;
    }
    // The font must not stay selected, both to leave a borrowed context as it was and to let the
    // font be deleted later.
    SelectObject(measureDC, old);
    entry.LastUse = ++FUseClock;
    // Keeps the address of the stored entry, so the container must not move its entries when
    // others are inserted.
    FLastHit = &FEntries.emplace(std::move(key), std::move(entry)).first->second;
    return *FLastHit;
}

RichLayout::RichLayout(int dpiX, int dpiY, HDC measureDC)
    : FDpiX(dpiX), FDpiY(dpiY), FMeasureDC(measureDC), FFonts(dpiY)
{
    // A context passed in stays the caller's and must outlive the layout; only one created here is
    // deleted by the destructor.
    if (!FMeasureDC) {
        FMeasureDC = CreateCompatibleDC(nullptr);
        FOwnsDC = true;
    }
}

RichLayout::~RichLayout()
{
    // Fonts go first, while the measuring context still exists; the cache's own destructor then
    // finds nothing left to delete.
    FFonts.Clear();
    if (FOwnsDC && FMeasureDC)
        DeleteDC(FMeasureDC);
}

int RichLayout::TwipsToX(int twips) const
{
    return Scale(twips, FDpiX);
}

int RichLayout::TwipsToY(int twips) const
{
    return Scale(twips, FDpiY);
}

void RichLayout::SetWrapWidth(int width)
{
    if (width == FWrapWidth)
        return;
    // Line breaks, justified advances and tops all depend on the width, so every layout is thrown
    // away. A width of 0 or less turns wrapping off, and with it alignment.
    FWrapWidth = width;
    InvalidateAll(static_cast<int>(FParagraphs.size()));
}

void RichLayout::InvalidateAll(int paragraphCount)
{
    FParagraphs.assign(static_cast<std::size_t>(std::max(1, paragraphCount)), RichParagraphLayout{});
    // Only the top of paragraph 0 counts as known, since it depends on no height.
    FValidTops = 1;
    FIsMaxWidthValid = false;
}

// Keeps the cached layouts in step with an edit that replaced `removed` paragraphs from `first` by
// `inserted` ones. With first = 4, removed = 3 and inserted = 1, entry 4 is marked invalid and
// entries 5 and 6 are erased; layouts behind them are kept and merely shift index. An edit that
// leaves the paragraph count unchanged is noticed by no other check, so it must be reported here.
void RichLayout::ParagraphsChanged(int first, int removed, int inserted)
{
    const auto at = FParagraphs.begin() + std::min<std::ptrdiff_t>(first, static_cast<std::ptrdiff_t>(FParagraphs.size()));
    const auto removeEnd = at + std::min<std::ptrdiff_t>(removed, FParagraphs.end() - at);
    const std::ptrdiff_t kept = std::min(removeEnd - at, static_cast<std::ptrdiff_t>(inserted));
    // Erased entries lose their width for good, so a widest one among them is noted now. Reused
    // entries keep their old width, which Build compares with the new one.
    for (auto it = at + kept; it != removeEnd; ++it)
        if (it->Width >= FMaxWidth)
            FIsMaxWidthValid = false;
    for (auto it = at; it != at + kept; ++it)
        it->IsValid = false;
    if (inserted > kept)
        FParagraphs.insert(at + kept, static_cast<std::size_t>(inserted - kept), RichParagraphLayout{});
    else
        FParagraphs.erase(at + kept, removeEnd);
    // The top of `first` depends only on the paragraphs before it and stays valid; those after it
    // have to be summed again.
    FValidTops = std::min(FValidTops, first + 1);
}

// The way to a current layout: builds it if it is invalid. A count that differs from the
// document's discards all layouts, which also ends the life of references returned earlier. While
// the count matches, building other paragraphs does not move this one.
const RichParagraphLayout& RichLayout::Paragraph(const RichDocument& doc, int index)
{
    if (FParagraphs.size() != static_cast<std::size_t>(doc.ParagraphCount()))
        InvalidateAll(doc.ParagraphCount());
    RichParagraphLayout& layout = FParagraphs[static_cast<std::size_t>(index)];
    if (!layout.IsValid)
        Build(doc.Paragraph(index), layout);
    return layout;
}

void RichLayout::ValidateTops(const RichDocument& doc, int upTo)
{
    if (FParagraphs.size() != static_cast<std::size_t>(doc.ParagraphCount()))
        InvalidateAll(doc.ParagraphCount());
    // One more entry than there are paragraphs: the last holds the bottom of the last paragraph,
    // which TotalHeight reads as the height of the document.
    FTops.resize(FParagraphs.size() + 1);
    // Continues from the last known top, so only the paragraphs between it and upTo are laid out
    // and added.
    for (int i = std::max(1, FValidTops); i <= upTo; ++i)
        FTops[static_cast<std::size_t>(i)] = FTops[static_cast<std::size_t>(i - 1)] + Paragraph(doc, i - 1).Height;
    FValidTops = std::max(FValidTops, upTo + 1);
}

int RichLayout::ParagraphTop(const RichDocument& doc, int index)
{
    if (index >= FValidTops || FParagraphs.size() != static_cast<std::size_t>(doc.ParagraphCount()))
        ValidateTops(doc, index);
    return FTops[static_cast<std::size_t>(index)];
}

int RichLayout::TotalHeight(const RichDocument& doc)
{
    return ParagraphTop(doc, doc.ParagraphCount());
}

int RichLayout::MaxWidth(const RichDocument& doc)
{
    TotalHeight(doc);  // lays out every paragraph not laid out yet, which keeps FMaxWidth
    // FMaxWidth grows by itself as paragraphs are built, but it cannot shrink without a look at
    // all of them. The flag marks that a widest paragraph was removed or became narrower.
    if (!FIsMaxWidthValid) {
        FMaxWidth = 0;
        for (int i = 0; i < doc.ParagraphCount(); ++i)
            FMaxWidth = std::max(FMaxWidth, Paragraph(doc, i).Width);
        FIsMaxWidthValid = true;
    }
    return FMaxWidth;
}

int RichLayout::ParagraphAt(const RichDocument& doc, int y)
{
    const int count = doc.ParagraphCount();
    ValidateTops(doc, count);
    const auto end = FTops.begin() + count;
    // Finds the first top below y and steps back one. With tops 0, 20, 50, y = 20 gives paragraph
    // 1. The clamp sends a y above the text to the first paragraph and one beneath it to the last.
    const auto it = std::upper_bound(FTops.begin(), end, y);
    return std::clamp(static_cast<int>(it - FTops.begin()) - 1, 0, count - 1);
}

// Measures every character of the paragraph, then breaks it into lines. Advances must be measured
// afresh each time, because BreakLines writes tab widths and justified spaces into them.
void RichLayout::Build(const RichParagraph& paragraph, RichParagraphLayout& out)
{
    // A document of many formats would keep a font for each: past a bound, the half used longest
    // ago is let go, so the fonts of what is on screen stay made. No entry is held across a
    // build, so none is lost from under its user.
    if (FFonts.Size() > kMaxCachedFonts)
        FFonts.Trim(kMaxCachedFonts / 2);
    const int length = paragraph.Length();
    out.Advances.assign(static_cast<std::size_t>(length), 0);
    out.RunEnds.clear();
    out.RunEnds.reserve(paragraph.Runs.size());
    int runStart = 0;
    for (const RichRun& run : paragraph.Runs) {
        // Empty runs get an end too, so that an index into RunEnds is also an index into Runs.
        out.RunEnds.push_back(runStart + run.Length);
        if (run.Length > 0) {
            const RichFontCache::Entry& font = FFonts.Get(run.Format, FMeasureDC);
            FDisplay.assign(paragraph.Text, static_cast<std::size_t>(runStart), static_cast<std::size_t>(run.Length));
            // Tabs and line breaks are measured as spaces so that no control character reaches
            // GDI; their real widths are set later.
            std::replace_if(FDisplay.begin(), FDisplay.end(), [](char c) { return c == '\t' || c == '\v'; }, ' ');
            FExtents.assign(static_cast<std::size_t>(run.Length), 0);
            const HGDIOBJ old = SelectObject(FMeasureDC, font.Font);
            TSize size{};
            // With no fit count requested, GDI ignores the maximum extent and fills in the extents
            // of the whole run.
            GetTextExtentExPoint(FMeasureDC, FDisplay.data(), run.Length, 0, nullptr, FExtents.data(), &size);
            SelectObject(FMeasureDC, old);
            int previous = 0;
            for (int i = 0; i < run.Length; ++i) {
                // Extents are cumulative from the run's start, so a difference gives one
                // character's advance: extents 7, 15, 20 become 7, 8, 5.
                out.Advances[static_cast<std::size_t>(runStart + i)] = FExtents[static_cast<std::size_t>(i)] - previous;
                previous = FExtents[static_cast<std::size_t>(i)];
            }
        }
        runStart += run.Length;
    }
    // A line break takes no room; the width of the space measured in its place is dropped.
    for (int i = 0; i < length; ++i)
        if (paragraph.Text[static_cast<std::size_t>(i)] == '\v')
            out.Advances[static_cast<std::size_t>(i)] = 0;
    const int oldWidth = out.Width;  // a paragraph laid out again keeps its last width until now
    BreakLines(paragraph, out);
    out.IsValid = true;
    // Has to be tested before FMaxWidth is raised below: a paragraph that was the widest and
    // shrank leaves the maximum too large until MaxWidth scans again.
    if (oldWidth >= FMaxWidth && out.Width < oldWidth)
        FIsMaxWidthValid = false;
    FMaxWidth = std::max(FMaxWidth, out.Width);
}

// Cuts the text into lines greedily and places each by its indent and alignment. Writes into
// out.Advances, so it must run once on freshly measured values; a second run would widen justified
// spaces again.
void RichLayout::BreakLines(const RichParagraph& paragraph, RichParagraphLayout& out)
{
    const RichParaFormat& format = paragraph.Format;
    int leftTwips = format.LeftIndent;
    int firstTwips = format.LeftIndent + format.FirstIndent;
    // A negative value means no bullet; real positions are clamped to 0 so that they cannot be
    // taken for it.
    out.BulletLeft = -1;
    if (format.IsBullet) {
        if (format.LeftIndent == 0 && format.FirstIndent == 0)
            leftTwips = kBulletIndentTwips;
        // The bullet stands where the first line would start. With a left indent of 360 and a
        // first indent of -360 twips, it is drawn at 0 and the text starts at 360.
        out.BulletLeft = std::max(0, TwipsToX(firstTwips));
        firstTwips = leftTwips;  // the first line's text starts after the bullet, at the hanging indent
    }
    const int left = std::max(0, TwipsToX(leftTwips));
    const int firstLeft = std::max(0, TwipsToX(firstTwips));
    const int right = std::max(0, TwipsToX(format.RightIndent));
    const int tabWidth = std::max(1, TwipsToX(kTabTwips));
    const std::string_view text = paragraph.Text;
    const int length = paragraph.Length();

    out.Lines.clear();
    out.Width = 0;
    int top = 0;
    // Finishes one line: sums its width, applies the alignment, sets its height and moves `top`
    // down by it. Start and Length must be set before LineMetrics, which picks the runs by them.
    auto addLine = [&](int start, int end, int lineLeft, int room) {
        RichLine line;
        line.Start = start;
        line.Length = end - start;
        line.Top = top;
        int width = 0;
        int visibleWidth = 0;
        for (int i = start; i < end; ++i) {
            width += out.Advances[static_cast<std::size_t>(i)];
            if (!IsBlank(text[static_cast<std::size_t>(i)]) && text[static_cast<std::size_t>(i)] != '\v')
                visibleWidth = width;
        }
        // Free space is counted from the last visible character, so trailing blanks do not push
        // right-aligned or centred text to the left. Without wrapping there is no edge to align
        // to, and it is 0.
        const int space = room > 0 ? room - visibleWidth : 0;
        // Justifying applies only to lines that end because the room ran out, not to the last line
        // or to one closed by a line break.
        const bool isWrapped = end < length && text[static_cast<std::size_t>(end - 1)] != '\v';
        if (space > 0 && format.Alignment == PFA_JUSTIFY && isWrapped)
            width += RichSpreadOverSpaces(text, start, end, space, out.Advances);
        line.Width = width;
        int offset = 0;
        if (space > 0 && format.Alignment == PFA_RIGHT)
            offset = space;
        else if (space > 0 && format.Alignment == PFA_CENTER)
            offset = space / 2;
        line.Left = lineLeft + offset;
        LineMetrics(paragraph, out.RunEnds, line);
        top += line.Height;
        out.Width = std::max(out.Width, line.Left + width);
        out.Lines.push_back(line);
    };
    int start = 0;
    // Runs at least once, so an empty paragraph still gets a line. FirstLineHeight and CaretOf
    // rely on Lines never being empty.
    do {
        const int lineLeft = out.Lines.empty() ? firstLeft : left;
        // At least one pixel, since 0 stands for no wrapping; indents wider than the window must
        // not switch it off.
        const int room = FWrapWidth > 0 ? std::max(1, FWrapWidth - lineLeft - right) : 0;
        int x = 0;
        int end = start;
        int lastBreak = -1;  // the offset after the last blank of the line
        while (end < length) {
            const char c = text[static_cast<std::size_t>(end)];
            if (c == '\v') {
                ++end;
                break;
            }
            int advance = out.Advances[static_cast<std::size_t>(end)];
            if (c == '\t') {
                // Moves to the next multiple of tabWidth, measured from the paragraph's edge and
                // not from the indent. With tabs of 48 and the pen at 50 the advance is 46; at
                // exactly 48 it is a full 48.
                advance = ((lineLeft + x) / tabWidth + 1) * tabWidth - (lineLeft + x);
                out.Advances[static_cast<std::size_t>(end)] = advance;
            }
            // Blanks never cause a wrap, they hang over the edge. The test end > start puts at
            // least one character on a line, without which the loop would not advance in a narrow
            // room.
            if (room > 0 && x + advance > room && end > start && !IsBlank(c)) {
                // With "ab cd", advances of 10 and room 40, the d does not fit; the line goes back
                // to offset 3 and the next one starts at the c. A word longer than the line has no
                // such break and is cut before the character that overflows.
                if (lastBreak > start)
                    end = lastBreak;
                break;
            }
            x += advance;
            ++end;
            if (IsBlank(c))
                lastBreak = end;
        }
        addLine(start, end, lineLeft, room);
        start = end;
    } while (start < length);
    // After a closing line break the caret stands on a line of its own.
    if (length > 0 && text.back() == '\v')
        addLine(length, length, left, FWrapWidth > 0 ? std::max(1, FWrapWidth - left - right) : 0);
    out.Height = top;
}

// Takes the largest ascent and the largest descent separately, so that fonts of different sizes
// share a baseline. Ascent 12 of height 15 beside ascent 10 of height 16 gives 12 + 6 = 18, more
// than either font.
void RichLayout::LineMetrics(const RichParagraph& paragraph, const std::vector<int>& runEnds, RichLine& line)
{
    int ascent = 0;
    int descent = 0;
    const std::size_t first = FirstRunOfLine(runEnds, line.Start);
    int runStart = first == 0 ? 0 : runEnds[first - 1];
    // An empty line is treated as one character long so that a run starting at it still counts.
    const int lineEnd = line.Start + std::max(1, line.Length);
    for (std::size_t r = first; r < paragraph.Runs.size(); ++r) {
        const RichRun& run = paragraph.Runs[r];
        const int runEnd = runStart + run.Length;
        // A single run always counts, which covers an empty paragraph and the empty line after a
        // closing line break. An empty run counts only if it stands at the line's start.
        const bool touches = (runStart < lineEnd && runEnd > line.Start) || paragraph.Runs.size() == 1 ||
                             (run.Length == 0 && runStart == line.Start);
        if (touches) {
            const RichFontCache::Entry& font = FFonts.Get(run.Format, FMeasureDC);
            ascent = std::max(ascent, font.Ascent);
            descent = std::max(descent, font.Height - font.Ascent);
        }
        runStart = runEnd;
        if (runStart >= lineEnd)
            break;
    }
    // No run touched the line, as for the line after a closing break in a paragraph of several
    // runs; the format at that offset gives the height.
    if (ascent + descent == 0) {
        const RichFontCache::Entry& font = FFonts.Get(paragraph.FormatAt(line.Start), FMeasureDC);
        ascent = font.Ascent;
        descent = font.Height - font.Ascent;
    }
    line.Ascent = ascent;
    line.Height = ascent + descent;
}

int RichLayout::LineOfOffset(const RichParagraphLayout& layout, int offset) const
{
    const int count = static_cast<int>(layout.Lines.size());
    for (int i = 0; i < count - 1; ++i) {
        const RichLine& line = layout.Lines[static_cast<std::size_t>(i)];
        if (offset < line.Start + line.Length)
            return i;
    }
    return count - 1;
}

RichLayout::CaretBox RichLayout::CaretOf(const RichDocument& doc, int pos)
{
    const RichDocument::Place place = doc.PlaceOf(pos);
    const RichParagraphLayout& layout = Paragraph(doc, place.Paragraph);
    const RichLine& line = layout.Lines[static_cast<std::size_t>(LineOfOffset(layout, place.Offset))];
    int x = line.Left;
    // Uses the stored advances, so the caret agrees with tabs and justified spaces as they are
    // painted.
    for (int i = line.Start; i < place.Offset; ++i)
        x += layout.Advances[static_cast<std::size_t>(i)];
    return {x, ParagraphTop(doc, place.Paragraph) + line.Top, line.Height};
}

int RichLayout::PositionAt(const RichDocument& doc, int x, int y)
{
    const int index = ParagraphAt(doc, y);
    const RichParagraphLayout& layout = Paragraph(doc, index);
    const int localY = y - ParagraphTop(doc, index);
    std::size_t lineIndex = 0;
    // A y beneath the last line stays on the last line.
    while (lineIndex + 1 < layout.Lines.size() && localY >= layout.Lines[lineIndex].Top + layout.Lines[lineIndex].Height)
        ++lineIndex;
    const RichLine& line = layout.Lines[lineIndex];
    const std::string_view text = doc.Paragraph(index).Text;
    int end = line.Start + line.Length;
    if (end > line.Start && text[static_cast<std::size_t>(end - 1)] == '\v')
        --end;
    // True only if no line break was stripped from the end, which means the line was ended by
    // wrapping.
    const bool isSoftWrapped = lineIndex + 1 < layout.Lines.size() && end == line.Start + line.Length;
    int offset = line.Start;
    int left = line.Left;
    while (offset < end) {
        const int advance = layout.Advances[static_cast<std::size_t>(offset)];
        // The left half of a character puts the caret before it, the right half after it. With an
        // advance of 9, the first 5 pixels count as the left half.
        if (x < left + (advance + 1) / 2)
            break;
        left += advance;
        ++offset;
    }
    // The end of a wrapped line is the start of the next: stay before the last character.
    if (isSoftWrapped && offset == end && end > line.Start)
        --offset;
    return doc.ParagraphStart(index) + offset;
}

// Answers the first and last caret positions of the line holding pos, as document positions. The
// end stays before a closing line break, because the position after it belongs to the next line.
void RichLayout::LineBounds(const RichDocument& doc, int pos, int& start, int& end)
{
    const RichDocument::Place place = doc.PlaceOf(pos);
    const RichParagraphLayout& layout = Paragraph(doc, place.Paragraph);
    const std::size_t lineIndex = static_cast<std::size_t>(LineOfOffset(layout, place.Offset));
    const RichLine& line = layout.Lines[lineIndex];
    const std::string_view text = doc.Paragraph(place.Paragraph).Text;
    int lineEnd = line.Start + line.Length;
    if (lineEnd > line.Start && text[static_cast<std::size_t>(lineEnd - 1)] == '\v')
        --lineEnd;
    else if (lineIndex + 1 < layout.Lines.size() && lineEnd > line.Start)
        --lineEnd;  // before the character that the next line starts with the caret
    const int base = doc.ParagraphStart(place.Paragraph);
    start = base + line.Start;
    end = base + lineEnd;
}

int RichLayout::FirstLineHeight(const RichDocument& doc)
{
    // Lays out paragraph 0 if needed; front() is valid because BreakLines adds at least one line.
    return Paragraph(doc, 0).Lines.front().Height;
}

void FindLinks(std::string_view text, std::vector<std::pair<int, int>>& links)
{
    static constexpr std::string_view kPrefixes[] = {"http://", "https://", "ftp://", "mailto:", "www."};
    links.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const bool atWordStart = i == 0 || IsBlank(text[i - 1]) || text[i - 1] == '\v' || text[i - 1] == '(';
        bool found = false;
        if (atWordStart) {
            for (std::string_view prefix : kPrefixes) {
                // The comparison is strict, so a prefix that ends the text with nothing after it
                // is not a link.
                if (text.size() - i > prefix.size() && text.compare(i, prefix.size(), prefix) == 0) {
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != '\v' && text[end] != ')')
            ++end;
        while (end > i && (text[end - 1] == '.' || text[end - 1] == ',' || text[end - 1] == ';'))
            --end;  // closing punctuation belongs to the sentence
        links.emplace_back(static_cast<int>(i), static_cast<int>(end));
        i = end;
    }
}

// Paints the lines from firstLine up to, but not including, lastLine; a negative lastLine means
// all. y is the top of the paragraph, even if its first lines are skipped. Selection bounds are
// document positions.
void RichLayout::PaintParagraph(HDC dc, const RichDocument& doc, int index, int x, int y, int selStart, int selEnd,
                                const RichPaintColors& colors, bool isLinking, int firstLine, int lastLine)
{
    const RichParagraphLayout& layout = Paragraph(doc, index);
    const RichParagraph& paragraph = doc.Paragraph(index);
    const int base = doc.ParagraphStart(index);
    // The upper bound is Length() + 1 so that a selection reaching over the paragraph's break
    // stays distinguishable. For a paragraph of length 5 at 10, a selection of 12 to 20 becomes 2
    // to 6, and 6 > 5 means the break is selected.
    const int localSelStart = std::clamp(selStart - base, 0, paragraph.Length() + 1);
    const int localSelEnd = std::clamp(selEnd - base, 0, paragraph.Length() + 1);
    std::vector<std::pair<int, int>> links;
    if (isLinking)
        FindLinks(paragraph.Text, links);
    SetBkMode(dc, TRANSPARENT);

    const int lineCount = static_cast<int>(layout.Lines.size());
    lastLine = lastLine < 0 ? lineCount : std::min(lastLine, lineCount);
    if (layout.BulletLeft >= 0 && firstLine == 0 && lastLine > 0) {
        const RichCharFormat& format = paragraph.FormatAt(0);
        const RichFontCache::Entry& font = FFonts.Get(format, FMeasureDC);
        const HGDIOBJ old = SelectObject(dc, font.Font);
        SetTextColor(dc, format.IsAutoColor ? colors.Text : format.Color);
        const RichLine& first = layout.Lines.front();
        // Lowered by the difference in ascents, so the bullet shares the baseline of a first line
        // that also holds larger fonts.
        TextOut(dc, x + layout.BulletLeft, y + first.Top + first.Ascent - font.Ascent, &kBulletChar, 1);
        SelectObject(dc, old);
    }

    // Must come after the call to Paragraph, because a build uses the same buffer. Characters are
    // replaced one for one, so offsets into the text also fit FDisplay.
    FDisplay.assign(paragraph.Text);
    std::replace_if(FDisplay.begin(), FDisplay.end(), [](char c) { return c == '\t' || c == '\v'; }, ' ');
    for (int lineIndex = firstLine; lineIndex < lastLine; ++lineIndex) {
        const RichLine& line = layout.Lines[static_cast<std::size_t>(lineIndex)];
        const int lineTop = y + line.Top;
        int runStart = 0;
        int penX = x + line.Left;
        int offset = line.Start;
        const int lineEnd = line.Start + line.Length;
        const std::size_t firstRun = FirstRunOfLine(layout.RunEnds, line.Start);
        runStart = firstRun == 0 ? 0 : layout.RunEnds[firstRun - 1];
        for (std::size_t r = firstRun; r < paragraph.Runs.size() && runStart < lineEnd; ++r) {
            const RichRun& run = paragraph.Runs[r];
            const int runEnd = runStart + run.Length;
            while (offset < lineEnd && offset < runEnd && offset >= runStart) {
                // A piece that is all selected or all not, and all linked or all not.
                int pieceEnd = std::min(lineEnd, runEnd);
                const bool isSelected = offset >= localSelStart && offset < localSelEnd;
                // Cuts the piece at the next selection edge. A run of 0 to 10 with 3 to 6 selected
                // is drawn as 0 to 3, 3 to 6 and 6 to 10.
                if (offset < localSelStart)
                    pieceEnd = std::min(pieceEnd, localSelStart);
                else if (offset < localSelEnd)
                    pieceEnd = std::min(pieceEnd, localSelEnd);
                bool isLink = false;
                for (const auto& link : links) {
                    if (offset >= link.first && offset < link.second) {
                        isLink = true;
                        pieceEnd = std::min(pieceEnd, link.second);
                    } else if (link.first > offset) {
                        pieceEnd = std::min(pieceEnd, link.first);
                    }
                }
                int width = 0;
                for (int i = offset; i < pieceEnd; ++i)
                    width += layout.Advances[static_cast<std::size_t>(i)];
                RichCharFormat format = run.Format;
                // Underlining is part of the font key, so a link gets a cached font of its own,
                // while its text keeps the advances measured for the run.
                if (isLink)
                    format.IsUnderline = true;
                const RichFontCache::Entry& font = FFonts.Get(format, FMeasureDC);
                const TRect box{penX, lineTop, penX + width, lineTop + line.Height};
                COLORREF textColor = format.IsAutoColor ? colors.Text : format.Color;
                if (isLink && format.IsAutoColor)
                    textColor = colors.Link;
                // The background is filled over the full line height, not the font's, so pieces of
                // different sizes form an even band. The selection colour wins over the run's own.
                if (isSelected || !format.IsAutoBackColor) {
                    const HBRUSH brush = CreateSolidBrush(isSelected ? colors.Highlight : format.BackColor);
                    FillRect(dc, &box, brush);
                    DeleteObject(brush);
                }
                if (isSelected)
                    textColor = colors.HighlightText;
                const HGDIOBJ old = SelectObject(dc, font.Font);
                SetTextColor(dc, textColor);
                // Passing the layout's advances makes GDI place each character where it was
                // measured. This is also what gives tabs, drawn as spaces, and justified spaces
                // their width.
                ExtTextOut(dc, penX, lineTop + line.Ascent - font.Ascent, 0, nullptr, FDisplay.data() + offset,
                           static_cast<UINT>(pieceEnd - offset), layout.Advances.data() + offset);
                SelectObject(dc, old);
                penX += width;
                offset = pieceEnd;
            }
            runStart = runEnd;
        }
        // A selection that runs past the paragraph's end shows its break as a narrow box.
        const bool isLast = lineIndex == lineCount - 1;
        if (isLast && localSelStart <= paragraph.Length() && localSelEnd > paragraph.Length()) {
            // The box is 80 twips wide, 5 pixels at 96 dpi, and never less than 2. On an empty
            // paragraph it is the only sign of the selection.
            const TRect box{penX, lineTop, penX + std::max(2, TwipsToX(80)), lineTop + line.Height};
            const HBRUSH brush = CreateSolidBrush(colors.Highlight);
            FillRect(dc, &box, brush);
            DeleteObject(brush);
        }
    }
}
