/*
 * Lays out text in a rectangle and draws or measures it. The public forms lead into DrawTextOn,
 * which checks the arguments, records the call when the DC has a recorder and passes non-empty
 * text to LayOutAndDraw. There the text is split into paragraphs, stripped of "&" marks, wrapped,
 * shortened with dots and then placed line by line. The order matters: marks must be gone before
 * widths are taken, and wrapping must come before shortening because a line is judged too wide on
 * its own. Wrapping, shortening and alignment share one LineMeasure, so they agree on widths.
 */
#include "platform/gdi/draw_text.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Longer texts are refused: nothing the callers show comes near it, layout is quadratic in the
// worst case, and line widths must stay inside int.
constexpr std::size_t kMaxDrawTextLength = 1 << 16;
constexpr std::string_view kEllipsis = "...";

// A laid-out line with its "&" marks already resolved. Prefix is an index into Text, so a step
// that cuts or splits Text must shift it or reset it to -1. Width stays 0 until LayOutAndDraw
// measures the line after wrapping.
struct Line
{
    std::string Text;
    int Prefix = -1; // index of the underlined character, -1 for none
    int Width = 0;
};

// Measures lines as they will be drawn: glyph advances, character extra and, with expanded
// tabs, tab stops counted from the line's start.
class LineMeasure
{
public:
    // The character extra is held to 4096 either way, so over the longest accepted text, 65536
    // characters, the extras add up to at most 2^28. FStops is built from the address of
    // FTabWidth, so FTabWidth must stay declared before it.
    LineMeasure(RealizedFont& font, const DcState& state, bool expandTabs, int tabChars)
        : FFont(font), FCharacterExtra(std::clamp(state.CharacterExtra, -(1 << 12), 1 << 12)),
          FExpandTabs(expandTabs),
          FTabWidth(std::max(1, tabChars) * std::max<int>(1, font.Metrics().tmAveCharWidth)),
          FStops(1, &FTabWidth, font.Metrics().tmAveCharWidth)
    {
    }

    int Advance(unsigned char code) const { return FFont.Advance(code) + FCharacterExtra; }

    // The pen position after ch when the pen was at x.
    int Step(int x, char ch) const
    {
        // A tab's width depends on where the pen stands, so widths of separate pieces cannot
        // simply be added up; a line has to be measured from its start. Without DT_EXPANDTABS a
        // tab advances like an ordinary character.
        if (ch == '\t' && FExpandTabs)
            return FStops.Next(x);
        return x + Advance(static_cast<unsigned char>(ch));
    }

    int Width(std::string_view text) const
    {
        int x = 0;
        for (char ch : text)
            x = Step(x, ch);
        return x;
    }

    bool ExpandsTabs() const { return FExpandTabs; }
    const TabStops& Stops() const { return FStops; }

private:
    RealizedFont& FFont;
    int FCharacterExtra;
    bool FExpandTabs;
    int FTabWidth = 0;
    TabStops FStops;
};

// The distance from a to b, held inside half the int range so that sums with it cannot wrap.
int Span(Longint a, Longint b)
{
    // The subtraction is done in 64 bits: from -2147483648 to 2147483647 it gives 4294967295,
    // which is then held to 1073741824. A reversed pair gives a negative span.
    const long long span = static_cast<long long>(b) - a;
    return static_cast<int>(std::clamp<long long>(span, -(1LL << 30), 1LL << 30));
}

// Removes "&" prefixes: "&&" is a literal "&", "&x" underlines x (the last one wins).
Line StripPrefixes(std::string_view text, bool showUnderline)
{
    // For example "&File && E&xit" becomes "File & Exit" with Prefix 8, the x: the mark before F
    // set it to 0 first and was overwritten.
    Line line;
    line.Text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            line.Text += text[i];
            continue;
        }
        // A lone "&" at the very end marks nothing and is dropped.
        if (i + 1 >= text.size())
            break;
        if (text[i + 1] == '&') {
            line.Text += '&';
            ++i;
            continue;
        }
        // The marked character is appended in the next round, so the present length of Text is the
        // index it will get. With showUnderline false the mark still disappears from the text.
        if (showUnderline)
            line.Prefix = static_cast<int>(line.Text.size());
    }
    return line;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

// Breaks one paragraph into lines no wider than maxWidth, at blanks. A word longer than a line
// stays whole unless breakWords is set, when it is cut at the character that overflows.
void WrapParagraph(const Line& paragraph, int maxWidth, bool breakWords, const LineMeasure& measure,
                   std::vector<Line>& lines)
{
    const std::string_view text = paragraph.Text;
    std::size_t pos = 0;
    // The body runs at least once, so an empty paragraph still yields one empty line and keeps its
    // height. With 10-pixel characters and maxWidth 50, "one two" reaches 60 at the w, so it
    // breaks at blank 3 and goes on from 4: "one", "two".
    do {
        std::size_t end = text.size(), next = text.size();
        std::size_t lastBlank = std::string_view::npos;
        int x = 0;
        for (std::size_t i = pos; i < text.size(); ++i) {
            // Blanks move the pen but are not tested against maxWidth, so they may hang over the
            // edge. A blank at pos itself is not taken as a place to break.
            if (text[i] == ' ') {
                if (i > pos)
                    lastBlank = i;
                x = measure.Step(x, text[i]);
                continue;
            }
            const int after = measure.Step(x, text[i]);
            // Requiring i > pos leaves at least one character on the line, so pos moves forward
            // and the loop ends even when maxWidth is zero or negative.
            if (after > maxWidth && i > pos) {
                if (lastBlank != std::string_view::npos) {
                    // Blanks at a soft break belong to neither line.
                    end = lastBlank;
                    while (end > pos && text[end - 1] == ' ')
                        --end;
                    next = SkipBlanks(text, lastBlank);
                } else if (breakWords) {
                    end = next = i;
                } else {
                    // The word fills the line alone and overflows, so the line runs on to the next
                    // blank; min turns "not found" into the end of the text.
                    end = std::min(text.find(' ', i), text.size());
                    next = SkipBlanks(text, end);
                }
                break;
            }
            x = after;
        }
        Line line;
        line.Text.assign(text.substr(pos, end - pos));
        // The underline goes to the line whose range holds it, counted from that line's start.
        if (paragraph.Prefix >= static_cast<int>(pos) && paragraph.Prefix < static_cast<int>(end))
            line.Prefix = paragraph.Prefix - static_cast<int>(pos);
        lines.push_back(std::move(line));
        pos = next;
    } while (pos < text.size());
}

// The longest head of text that fits in room, by whole characters.
std::size_t FittingHead(std::string_view text, int room, const LineMeasure& measure)
{
    // Answers a count of characters: with 12-pixel characters and room 30, the third would end at
    // 36, so the answer is 2.
    int x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        x = measure.Step(x, text[i]);
        if (x > room)
            return i;
    }
    return text.size();
}

void EndEllipsis(Line& line, int maxWidth, bool atWords, const LineMeasure& measure)
{
    // In a rectangle narrower than the dots room is negative; it is then taken as 0, and the dots
    // are still added and overflow.
    const int room = maxWidth - measure.Width(kEllipsis);
    std::size_t keep = FittingHead(line.Text, std::max(0, room), measure);
    if (atWords) {
        // The search includes the character at keep, so a cut that falls just after a whole word
        // keeps that word: in "open file" both keep 4 and keep 6 end at 4. A blank at index 0 is
        // passed over, since cutting there would leave nothing but dots.
        const std::size_t blank = line.Text.rfind(' ', keep);
        if (keep < line.Text.size() && blank != std::string::npos && blank > 0)
            keep = blank;
    }
    line.Text = line.Text.substr(0, keep) + std::string(kEllipsis);
    // From keep onwards the text is dots, which must not be underlined.
    if (line.Prefix >= static_cast<int>(keep))
        line.Prefix = -1;
}

// Keeps the last "\" segment whole and shortens what stands before it.
void PathEllipsis(Line& line, int maxWidth, const LineMeasure& measure)
{
    // With 10-pixel characters and maxWidth 170, "C:\docs\report.txt" has a tail of 110 and dots
    // of 30, which leaves room 30 for the head: the result is "C:\...\report.txt".
    const std::size_t slash = line.Text.rfind('\\');
    const std::string tail = slash == std::string::npos ? line.Text : line.Text.substr(slash);
    const std::string head = slash == std::string::npos ? std::string() : line.Text.substr(0, slash);
    const int room = maxWidth - measure.Width(kEllipsis) - measure.Width(tail);
    const std::size_t keep = FittingHead(head, std::max(0, room), measure);
    line.Text = head.substr(0, keep) + std::string(kEllipsis) + tail;
    // The underline stays only on a character still in the same place.
    if (line.Prefix >= static_cast<int>(keep))
        line.Prefix = -1;
}

// Draws one laid-out line, tab piece by tab piece when tabs are expanded.
void DrawLine(DeviceContext& dc, const Line& line, int x, int y, UINT options, const TRect* clip,
              const LineMeasure& measure, bool prefixOnly)
{
    if (!measure.ExpandsTabs() || line.Text.find('\t') == std::string::npos) {
        DrawTextLine(dc, x, y, options, clip, line.Text, nullptr, line.Prefix, prefixOnly);
        return;
    }
    // pen counts from the line's start, not from x, so the tab stops fall where LineMeasure put
    // them and the drawn width matches the measured one.
    int pen = 0;
    std::size_t start = 0;
    while (start <= line.Text.size()) {
        const std::size_t tab = std::min(line.Text.find('\t', start), line.Text.size());
        const std::string_view piece = std::string_view(line.Text).substr(start, tab - start);
        // The piece is drawn as a string of its own, so the underline index is made relative to
        // it, or -1 when it lies in another piece.
        const int prefix = line.Prefix >= static_cast<int>(start) && line.Prefix < static_cast<int>(tab)
                               ? line.Prefix - static_cast<int>(start)
                               : -1;
        pen += DrawTextLine(dc, x + pen, y, options, clip, piece, nullptr, prefix, prefixOnly);
        // No tab follows, so this was the last piece; for a line ending in a tab it is an empty
        // one.
        if (tab >= line.Text.size())
            break;
        pen = measure.Stops().Next(pen);
        start = tab + 1;
    }
}

int LayOutAndDraw(DeviceContext& dc, std::string_view text, TRect& rect, UINT format, AnsiString* modified)
{
    // With DT_TABSTOP, bits 8-15 hold the tab length in characters, not flags.
    const int tabChars = (format & DT_TABSTOP) ? std::max(1, static_cast<int>((format >> 8) & 0xFF)) : 8;
    // The length must be cleared before flags are tested: a tab length of 4 sets 0x400, which
    // would otherwise be read as DT_CALCRECT.
    if (format & DT_TABSTOP)
        format &= ~0xFF00u;
    RealizedFont& font = SelectedFont(dc);
    const TEXTMETRIC& metrics = font.Metrics();
    const LineMeasure measure(font, dc.State, (format & DT_EXPANDTABS) != 0, tabChars);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool usePrefix = (format & DT_NOPREFIX) == 0;
    const int maxWidth = Span(rect.Left, rect.Right);
    const int lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);

    // Paragraphs: hard line breaks end them; on a single line CR and LF are dropped.
    std::vector<Line> lines;
    std::vector<std::string> paragraphs;
    if (singleLine) {
        std::string joined;
        for (char ch : text)
            if (ch != '\r' && ch != '\n')
                joined += ch;
        paragraphs.push_back(std::move(joined));
    } else {
        // CR LF counts as one break, a lone CR or LF as one each. "a\n\nb" gives three paragraphs,
        // the middle one empty, while "a\n" gives one, because a break at the very end opens no
        // further line.
        std::size_t start = 0;
        while (true) {
            const std::size_t stop = text.find_first_of("\r\n", start);
            paragraphs.emplace_back(
                text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
            if (stop == std::string_view::npos)
                break;
            start = stop + 1;
            if (text[stop] == '\r' && start < text.size() && text[start] == '\n')
                ++start;
            if (start >= text.size())
                break;
        }
    }
    for (const std::string& paragraph : paragraphs) {
        // DT_PREFIXONLY needs the underline position, so it overrides DT_HIDEPREFIX here.
        const bool showUnderline = (format & DT_HIDEPREFIX) == 0 || (format & DT_PREFIXONLY) != 0;
        Line stripped = usePrefix ? StripPrefixes(paragraph, showUnderline) : Line{paragraph};
        if ((format & DT_WORDBREAK) && !singleLine)
            WrapParagraph(stripped, maxWidth, (format & DT_EDITCONTROL) != 0, measure, lines);
        else
            lines.push_back(std::move(stripped));
    }

    bool shortened = false;
    int widest = 0;
    for (Line& line : lines) {
        line.Width = measure.Width(line.Text);
        if (line.Width > maxWidth && (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))) {
            // DT_PATH_ELLIPSIS wins over the other two, and DT_END_ELLIPSIS over DT_WORD_ELLIPSIS,
            // so with both of those set the cut is made at a character.
            if (format & DT_PATH_ELLIPSIS)
                PathEllipsis(line, maxWidth, measure);
            else
                EndEllipsis(line, maxWidth, (format & DT_WORD_ELLIPSIS) && !(format & DT_END_ELLIPSIS),
                            measure);
            // Measured again because the widest line and the alignment below depend on the
            // shortened text.
            line.Width = measure.Width(line.Text);
            shortened = true;
        }
        widest = std::max(widest, line.Width);
    }
    if (shortened && modified && (format & DT_MODIFYSTRING) && lines.size() == 1)
        *modified = AnsiString(lines.front().Text);

    // Positions are worked out wide: rectangles may reach the ends of the int range.
    const int height =
        static_cast<int>(std::min<long long>(static_cast<long long>(lines.size()) * lineHeight, 1 << 30));
    long long top = rect.Top;
    // With Top 10, Bottom 50 and a line height of 16, top becomes 10 + (40 - 16) / 2 = 22 and the
    // answer 22 + 16 - 10 = 28. A rectangle lower than the line gives a negative offset, so the
    // line sticks out above and below.
    if (singleLine && (format & DT_VCENTER))
        top = rect.Top + (Span(rect.Top, rect.Bottom) - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        top = static_cast<long long>(rect.Bottom) - lineHeight;
    const int answer =
        (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
            ? static_cast<int>(std::clamp<long long>(top + height - rect.Top, INT_MIN, INT_MAX))
            : height;

    // Tested before IsRecordingOnly, so measuring also changes the rectangle on a DC that draws
    // nothing itself. Left and Top stay as they were.
    if (format & DT_CALCRECT) {
        rect.Right =
            static_cast<Longint>(std::min<long long>(static_cast<long long>(rect.Left) + widest, INT_MAX));
        rect.Bottom =
            static_cast<Longint>(std::min<long long>(static_cast<long long>(rect.Top) + height, INT_MAX));
        return answer;
    }
    if (dc.IsRecordingOnly())
        return answer;

    // Lines are placed from their top-left corner whatever alignment the DC has.
    const UINT savedAlign = dc.State.TextAlign;
    dc.State.TextAlign = TA_LEFT | TA_TOP;
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    auto onScreen = [](long long value) {
        return static_cast<int>(std::clamp<long long>(value, -(1LL << 30), 1LL << 30));
    };
    long long y = top;
    for (const Line& line : lines) {
        // A line wider than the rectangle starts left of it when centred: for widths 100 and 140,
        // x is Left - 20.
        long long x = rect.Left;
        if (format & DT_CENTER)
            x = rect.Left + (maxWidth - line.Width) / 2;
        else if (format & DT_RIGHT)
            x = static_cast<long long>(rect.Right) - line.Width;
        if (options == ETO_CLIPPED && y >= rect.Bottom)
            break; // the rest is clipped away
        DrawLine(dc, line, onScreen(x), onScreen(y), options, &rect, measure, (format & DT_PREFIXONLY) != 0);
        y += lineHeight;
    }
    // The loop is left by break, not return, so the caller's alignment is put back on that path
    // too; a return added above would have to do the same.
    dc.State.TextAlign = savedAlign;
    return answer;
}

int DrawTextOn(HDC handle, std::string_view text, TRect* rect, UINT format, AnsiString* modified)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect || text.size() > kMaxDrawTextLength) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    // The call is recorded as it came in, before layout, so a replay lays it out again with the
    // target's own font. Measuring draws nothing and is not recorded.
    if (RecordingDevice* recorder = dc->Recorder(); recorder && !(format & DT_CALCRECT)) {
        RecordedCall call;
        call.Function = "DrawText";
        call.Rect = *rect;
        call.Text = AnsiString(text);
        call.Values = {static_cast<long>(format)};
        call.IsTextOutput = true;
        // The rectangle is copied because [=] would capture just the pointer, and the caller's
        // rectangle may be gone by the time of the replay.
        const TRect rectCopy = *rect;
        // The replay goes through the const char* form, which has no string to write back to.
        const UINT replayed = format & ~DT_MODIFYSTRING;
        call.Replay = [=, text = call.Text](HDC target) {
            TRect r = rectCopy;
            DrawText(target, text.data(), static_cast<int>(text.size()), &r, replayed);
        };
        recorder->Add(std::move(call));
    }
    if (text.empty()) {
        if (format & DT_CALCRECT) {
            rect->Right = rect->Left;
            rect->Bottom = rect->Top;
        }
        return 0;
    }
    return LayOutAndDraw(*dc, text, *rect, format, modified);
}

} // namespace

int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format)
{
    if (!text && count != 0) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return 0;
    }
    // A negative count means zero-terminated. The scan stops one character past the limit, which
    // is enough for DrawTextOn to refuse the text.
    const std::size_t length =
        count < 0 ? strnlen(text, kMaxDrawTextLength + 1) : static_cast<std::size_t>(count);
    return DrawTextOn(dc, std::string_view(text ? text : "", length), rect, format, nullptr);
}

int DrawTextA(HDC dc, const char* text, int count, TRect* rect, UINT format)
{
    return DrawText(dc, text, count, rect, format);
}

int DrawText(HDC dc, AnsiString& text, TRect* rect, UINT format)
{
    // Layout may assign to text while the view is still in use, so the view is taken from a copy.
    const AnsiString original = text;
    return DrawTextOn(dc, original, rect, format, &text);
}
