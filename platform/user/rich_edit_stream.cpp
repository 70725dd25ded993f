/*
 * Moves text between a rich edit's document and the buffers, callbacks and devices of its callers.
 * Incoming bytes are gathered whole before they become a fragment, and outgoing bytes are made
 * whole before the first callback, so no callback runs while the document is half read or half
 * changed. Line queries count visual lines by walking the paragraph layouts from the top, so their
 * answers depend on the current wrap width. Page formatting stands apart: it builds a layout of
 * its own for the target device and returns where the next page starts.
 */
#include "platform/gdi/device_caps.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/rich_edit_internal.h"
#include "platform/user/rtf_reader.h"
#include "platform/user/rtf_writer.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>

// Streams in and out through the caller's callback, text queries and EM_FORMATRANGE.

namespace {

constexpr LONG kStreamChunk = 4096;
// The most a stream may bring in; the rest is refused with a read error.
constexpr std::size_t kMaxStreamInBytes = 256u * 1024 * 1024;

// Gathers bytes until the callback reports an error, brings nothing more or goes over the limit.
// The bytes read before an error are still returned, and dwError tells the caller that the stream
// broke off.
std::string ReadStream(EDITSTREAM& stream)
{
    std::string bytes;
    BYTE buffer[kStreamChunk];
    for (;;) {
        LONG count = 0;
        const DWORD error = stream.pfnCallback(stream.dwCookie, buffer, kStreamChunk, &count);
        if (error != 0) {
            stream.dwError = error;
            break;
        }
        if (count <= 0)
            break;
        // The count is positive here, so the cast cannot wrap. A total of exactly
        // kMaxStreamInBytes still passes; one byte more is refused.
        if (count > kStreamChunk || bytes.size() + static_cast<std::size_t>(count) > kMaxStreamInBytes) {
            stream.dwError = kStreamReadError;
            break;
        }
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
    }
    return bytes;
}

// The product is taken in 64 bits since twips times dpi can outgrow an int. The division drops the
// fraction: at 96 dpi 720 twips give 48 pixels and 100 twips give 6.
int TwipsToPixels(int twips, int dpi)
{
    return static_cast<int>(static_cast<long long>(twips) * dpi / kTwipsPerInch);
}

int PixelsToTwips(int pixels, int dpi)
{
    return static_cast<int>(static_cast<long long>(pixels) * kTwipsPerInch / std::max(1, dpi));
}

// The visual line that holds a document position, counted from the document's start.
int LineFromPosition(RichEditState& state, int pos)
{
    // Each paragraph before the place has to be laid out for its line count. With 3 and 2 lines
    // ahead, a place in the second line of the next paragraph gives 3 + 2 + 1 = 6, counted from 0.
    const RichDocument::Place place = state.Doc.PlaceOf(pos);
    int line = 0;
    for (int i = 0; i < place.Paragraph; ++i)
        line += static_cast<int>(state.Layout.Paragraph(state.Doc, i).Lines.size());
    const RichParagraphLayout& layout = state.Layout.Paragraph(state.Doc, place.Paragraph);
    return line + state.Layout.LineOfOffset(layout, place.Offset);
}

// The first position of a visual line, or -1 past the last line.
int PositionOfLine(RichEditState& state, int line)
{
    for (int i = 0; i < state.Doc.ParagraphCount(); ++i) {
        const RichParagraphLayout& layout = state.Layout.Paragraph(state.Doc, i);
        const int count = static_cast<int>(layout.Lines.size());
        if (line < count)
            return state.Doc.ParagraphStart(i) + layout.Lines[static_cast<std::size_t>(line)].Start;
        line -= count;
    }
    return -1;
}

int LineCount(RichEditState& state)
{
    int count = 0;
    for (int i = 0; i < state.Doc.ParagraphCount(); ++i)
        count += static_cast<int>(state.Layout.Paragraph(state.Doc, i).Lines.size());
    return count;
}

// The text of a visual line with the paragraph break that ends it, if one does.
AnsiString LineText(RichEditState& state, int line)
{
    const int start = PositionOfLine(state, line);
    if (start < 0)
        return {};
    const int next = PositionOfLine(state, line + 1);
    const int end = next < 0 ? state.Doc.Length() : next;
    return state.Doc.Text(start, end, state.Version < 200);
}

}  // namespace

AnsiString RichText(const RichEditState& state, int start, int end, bool useCrLf)
{
    return state.Doc.Text(start, end, useCrLf);
}

// Copies at most bufferSize - 1 characters so that the terminator fits: "abcdef" into 5 bytes
// stores "abcd" and returns 4. The test for a zero size keeps bufferSize - 1 from wrapping round.
LRESULT RichCopyText(const AnsiString& text, char* buffer, std::size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return 0;
    const std::size_t count = std::min(bufferSize - 1, text.size());
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT RichStreamIn(HWND wnd, RichEditState& state, WPARAM format, EDITSTREAM* stream)
{
    if (!stream || !stream->pfnCallback || !(format & (SF_TEXT | SF_RTF)))
        return 0;
    stream->dwError = 0;
    // All the callbacks run here, before the document is touched, so the window's state is looked
    // up afresh afterwards.
    const std::string bytes = ReadStream(*stream);
    if (RichStateOf(wnd) != &state)
        return 0;  // the callback destroyed the window
    RichFragment fragment = RichFragmentFromBytes(state, bytes, (format & SF_RTF) != 0);
    // Taken before either branch, because RichSetContent is handed the fragment by move.
    const int length = FragmentLength(fragment, state.Doc.BreakLength());
    if (format & SFF_SELECTION) {
        const int start = state.SelStart();
        const int inserted = RichReplace(state, start, state.SelEnd(), fragment, true);
        state.Anchor = state.Caret = start + inserted;
        RichRefresh(wnd, state, true);
        RichContentChanged(wnd, state);
        RichSelectionChanged(wnd, state);
    } else {
        RichSetContent(wnd, state, std::move(fragment));
    }
    return length;
}

LRESULT RichStreamOut(RichEditState& state, WPARAM format, EDITSTREAM* stream)
{
    if (!stream || !stream->pfnCallback || !(format & (SF_TEXT | SF_RTF)))
        return 0;
    stream->dwError = 0;
    const bool isSelection = (format & SFF_SELECTION) != 0;
    const int start = isSelection ? state.SelStart() : 0;
    const int end = isSelection ? state.SelEnd() : state.Doc.Length();
    // RTF wins when both formats are asked for, and plain text goes out with CR LF breaks. The
    // bytes are complete before the first callback, so edits made by a callback do not reach this
    // stream.
    const std::string bytes = (format & SF_RTF) ? WriteRtf(state.Doc.Copy(start, end)) : RichText(state, start, end, true);
    std::size_t written = 0;
    std::string chunk;
    while (written < bytes.size()) {
        // The callback gets its own copy: a callback may write into the buffer it is handed.
        chunk.assign(bytes, written, std::min<std::size_t>(kStreamChunk, bytes.size() - written));
        LONG count = 0;
        const DWORD error = stream->pfnCallback(stream->dwCookie, reinterpret_cast<BYTE*>(chunk.data()),
                                                static_cast<LONG>(chunk.size()), &count);
        if (error != 0) {
            stream->dwError = error;
            break;
        }
        if (count <= 0 || static_cast<std::size_t>(count) > chunk.size()) {
            stream->dwError = kStreamWriteError;  // a callback that takes nothing would loop forever
            break;
        }
        // A callback may take less than it was offered; the next chunk then starts at the first
        // byte it left. If 10000 bytes are taken in full, the chunks are 4096, 4096 and 1808
        // bytes.
        written += static_cast<std::size_t>(count);
    }
    return static_cast<LRESULT>(written);
}

// Lays out from cpMin as many whole lines as fit the rectangle's height, painting them when render
// is set, and returns the position where the next page starts. Measuring and painting take the
// same path, so both break the page at the same line.
LRESULT RichFormatRange(RichEditState& state, bool render, FORMATRANGE* range)
{
    if (!range)
        return 0;  // nothing is cached between calls, so there is nothing to free
    HDC dc = range->hdc ? range->hdc : range->hdcTarget;
    if (!dc)
        return 0;
    const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
    const int dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    RichLayout layout(dpiX, dpiY, dc);
    const int left = TwipsToPixels(range->rc.Left, dpiX);
    const int top = TwipsToPixels(range->rc.Top, dpiY);
    const int width = std::max(1, TwipsToPixels(range->rc.Right - range->rc.Left, dpiX));
    const int height = TwipsToPixels(range->rc.Bottom - range->rc.Top, dpiY);
    layout.SetWrapWidth(width);

    const RichDocument& doc = state.Doc;
    const int docEnd = doc.Length();
    const int stop = range->chrg.cpMax < 0 ? docEnd : std::min<int>(range->chrg.cpMax, docEnd);
    int pos = doc.Snap(std::max<LONG>(0, range->chrg.cpMin));
    RichDocument::Place place = doc.PlaceOf(pos);
    int lineIndex = layout.LineOfOffset(layout.Paragraph(doc, place.Paragraph), place.Offset);
    RichPaintColors colors;
    colors.Text = GetSysColor(COLOR_WINDOWTEXT);
    int used = 0;
    // The second condition lets an empty document through once, so that the height of its line is
    // still measured.
    while (pos < stop || (pos == stop && pos == 0 && used == 0 && docEnd == 0)) {
        const RichParagraphLayout& paragraph = layout.Paragraph(doc, place.Paragraph);
        const RichLine& line = paragraph.Lines[static_cast<std::size_t>(lineIndex)];
        // A line taller than the page still goes on an empty page, so printing always advances.
        if (used + line.Height > height && used > 0)
            break;
        if (render)
            layout.PaintParagraph(dc, doc, place.Paragraph, left, top + used - line.Top, -1, -1, colors, false,
                                  lineIndex, lineIndex + 1);
        // With a height of 100 and lines of 40, used goes 0, 40, 80; the third line would reach
        // 120 and waits for the next page.
        used += line.Height;
        if (lineIndex + 1 < static_cast<int>(paragraph.Lines.size())) {
            ++lineIndex;
            pos = doc.ParagraphStart(place.Paragraph) + paragraph.Lines[static_cast<std::size_t>(lineIndex)].Start;
        } else if (place.Paragraph + 1 < doc.ParagraphCount()) {
            ++place.Paragraph;
            lineIndex = 0;
            pos = doc.ParagraphStart(place.Paragraph);
        } else {
            pos = docEnd;
            break;
        }
    }
    range->rc.Bottom = range->rc.Top + PixelsToTwips(used, dpiY);
    return pos;
}

LRESULT RichLineMessage(HWND wnd, RichEditState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case EM_GETTEXTEX: {
        const auto* request = reinterpret_cast<const GETTEXTEX*>(wParam);
        if (!request)
            return 0;
        const bool isSelection = (request->flags & GT_SELECTION) != 0;
        const int start = isSelection ? state.SelStart() : 0;
        const int end = isSelection ? state.SelEnd() : state.Doc.Length();
        return RichCopyText(RichText(state, start, end, (request->flags & GT_USECRLF) != 0),
                            reinterpret_cast<char*>(lParam), request->cb);
    }
    case EM_GETTEXTLENGTHEX: {
        const auto* request = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
        const bool useCrLf = request && (request->flags & GTL_USECRLF);
        // One byte is one character in CP1251, so characters and bytes count alike.
        if (!useCrLf)
            return state.Doc.Length();
        // A break that counts as one position becomes two characters as CR LF: 20 positions in 3
        // paragraphs give 22.
        return state.Doc.Length() + (state.Doc.BreakLength() == 1 ? state.Doc.ParagraphCount() - 1 : 0);
    }
    case EM_GETTEXTRANGE: {
        auto* request = reinterpret_cast<TEXTRANGE*>(lParam);
        if (!request || !request->lpstrText)
            return 0;
        const int end = request->chrg.cpMax < 0 ? state.Doc.Length() : request->chrg.cpMax;
        // The caller's buffer has to hold the text and its terminator, as TEXTRANGE carries no
        // size.
        const AnsiString text = RichText(state, request->chrg.cpMin, end, false);
        std::memcpy(request->lpstrText, text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case EM_GETSELTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer)
            return 0;
        const AnsiString text = RichText(state, state.SelStart(), state.SelEnd(), false);
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case EM_GETLINECOUNT:
        return LineCount(state);
    case EM_LINEINDEX: {
        // Going through LONG turns a -1 sent in the unsigned wParam back into a negative number,
        // which asks for the caret's line.
        const int line = static_cast<int>(static_cast<LONG>(wParam));
        return PositionOfLine(state, line < 0 ? LineFromPosition(state, state.Caret) : line);
    }
    case EM_LINELENGTH: {
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        int start = 0;
        int end = 0;
        state.Layout.LineBounds(state.Doc, index < 0 ? state.SelStart() : index, start, end);
        return end - start;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        const int index = static_cast<int>(static_cast<LONG>(msg == EM_EXLINEFROMCHAR ? lParam : LPARAM(wParam)));
        return LineFromPosition(state, index < 0 ? state.SelStart() : index);
    }
    case EM_GETLINE: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer)
            return 0;
        WORD size = 0;
        std::memcpy(&size, buffer, sizeof(size));  // the caller's buffer size, in its first word
        const AnsiString text = LineText(state, static_cast<int>(wParam));
        // Text that fills the buffer gets no terminator, so the caller has to go by the returned
        // count.
        const std::size_t count = std::min<std::size_t>(size, text.size());
        std::memcpy(buffer, text.data(), count);
        if (count < size)
            buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case EM_POSFROMCHAR: {
        // The rich edit form: wParam points at the POINTL to fill.
        const TPoint point = RichPointOfPosition(wnd, state, static_cast<int>(lParam));
        if (auto* out = reinterpret_cast<TPoint*>(wParam))
            *out = point;
        return 0;
    }
    case EM_CHARFROMPOS: {
        const auto* point = reinterpret_cast<const TPoint*>(lParam);
        return point ? RichPositionAtPoint(wnd, state, *point) : 0;
    }
    case EM_GETFIRSTVISIBLELINE: {
        const TRect rect = RichFormatRect(wnd);
        return LineFromPosition(state, RichPositionAtPoint(wnd, state, {rect.Left, rect.Top}));
    }
    case EM_LINESCROLL: {
        const int lines = static_cast<int>(static_cast<LONG>(lParam));
        const int step = std::max(1, state.Layout.FirstLineHeight(state.Doc));
        RichScrollBy(wnd, state, 0, lines * step);
        return TRUE;
    }
    case EM_SCROLL: {
        // RichScrollRequest clamps to the scroll range, so the answer is worked out from how far
        // ScrollY really moved. With a step of 16, going from 48 to 16 gives -2, and SHORT keeps
        // the sign in the low word.
        const int before = state.ScrollY;
        RichScrollRequest(wnd, state, true, LOWORD(wParam));
        const int step = std::max(1, state.Layout.FirstLineHeight(state.Doc));
        return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>((state.ScrollY - before) / step)), TRUE);
    }
    default:
        return 0;
    }
}
