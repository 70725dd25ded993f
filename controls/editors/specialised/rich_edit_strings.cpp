// Lines of a rich edit: whole-document loading and saving through the edit's stream messages.
#include "controls/editors/specialised/rich_edit_strings.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/specialised/ext_edit_strings.h"
#include "platform/forms/std_rich_edit.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"
#include "platform/user/edit_control.h"
#include "platform/user/rich_edit.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Turns the lines of a rich edit into a string list. Single lines are read and changed through
// window messages: LineRange turns a line index into character positions for Get, Put and Delete,
// while Insert finds its own position. Whole documents go through EM_STREAMIN and EM_STREAMOUT,
// whose callbacks get a StreamState through the cookie and pass the bytes through a TConversion.
// SetConverterByFileName picks that conversion before a file is loaded or saved; without one, a
// temporary TConversion serves. Exceptions inside the callbacks become error codes, which the
// loader and saver turn back into EOutOfResources.
AnsiString AdjustRichLineBreaks(std::string_view source, bool toCR)
{
    AnsiString result;
    result.reserve(source.size() + source.size() / 8);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        // A CR LF pair counts as one break, so its LF is skipped here. With toCR, "a\r\n\nb"
        // becomes "a\r\rb": two breaks, not three.
        if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n')
            ++i;
        result += toCR ? "\r" : "\r\n";
    }
    return result;
}

bool IsRichText(std::string_view text)
{
    // A text shorter than five characters gives a shorter piece, which simply does not match; an
    // empty text is no error.
    return text.substr(0, 5) == "{\\rtf";
}

namespace {

// A paragraph break, or the soft break typed with Shift+Enter.
bool IsRichLineEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\v';
}

// What the stream callbacks share with the loader: the source or target, the conversion, whether
// line breaks are converted, and a CR held back from the end of the last chunk.
struct StreamState
{
    TStream* Stream = nullptr;
    TConversion* Conversion = nullptr;
    bool PlainText = false;
    bool PendingCR = false;
};

// The edit calls this again and again until it reports zero bytes or returns a nonzero code.
// Exceptions end here, since they must not pass through the window's own code.
DWORD ReadChunk(std::uintptr_t cookie, BYTE* buffer, LONG size, LONG* transferred)
{
    auto* state = reinterpret_cast<StreamState*>(cookie);
    *transferred = 0;
    try {
        // Half the room: converting lone breaks to CR LF can double the chunk.
        const LONG room = std::max<LONG>(size / 2 - 1, 1);
        // For a size of 4096, 2047 bytes are read. With a held CR that makes 2048 characters, and
        // if each is a lone break the result is 4096 bytes, which just fits.
        std::string chunk;
        std::vector<char> read(std::size_t(room) + 1);
        for (;;) {
            // The held CR goes in front of the new bytes so that it can meet its LF. Chunks "a\r"
            // and "\nb" give "a" and then "\r\nb": one break instead of two.
            if (state->PendingCR) {
                chunk += '\r';
                state->PendingCR = false;
            }
            // A count of zero is the end of the source. A CR still held then goes out alone,
            // because the check below holds one back only after a read that brought bytes.
            const Integer count = state->Conversion->ConvertReadStream(state->Stream, read.data(), room);
            if (count > 0)
                chunk.append(read.data(), std::size_t(count));
            // A CR that ends a chunk may be the first half of a CR LF: it goes with the next one.
            if (state->PlainText && count > 0 && !chunk.empty() && chunk.back() == '\r') {
                chunk.pop_back();
                state->PendingCR = true;
                // The chunk was a single CR. Returning zero bytes would tell the edit that the
                // document is over, so another read follows.
                if (chunk.empty())
                    continue;
            }
            break;
        }
        // Rich text passes without any change to its line breaks.
        const std::string out = state->PlainText ? std::string(AdjustRichLineBreaks(chunk, false)) : chunk;
        if (LONG(out.size()) > size) {
            // Only a pathological chunk could need more than the room it was read for.
            return 1;
        }
        std::memcpy(buffer, out.data(), out.size());
        *transferred = LONG(out.size());
        return 0;
    } catch (const Exception&) {
        return 1;
    }
}

// Bytes go out as the edit hands them over, with no line break conversion, so PlainText and
// PendingCR play no part here. The nonzero code stops the edit and shows up in dwError.
DWORD WriteChunk(std::uintptr_t cookie, BYTE* buffer, LONG size, LONG* transferred)
{
    auto* state = reinterpret_cast<StreamState*>(cookie);
    try {
        *transferred = state->Conversion->ConvertWriteStream(state->Stream, reinterpret_cast<const char*>(buffer), size);
        return 0;
    } catch (const Exception&) {
        *transferred = 0;
        return 2;
    }
}

} // namespace

TcxRichEditStrings::TcxRichEditStrings(TCustomRichEdit* richEdit, Integer richVersion)
    : FRichEdit(richEdit), FRichVersion(richVersion)
{
}

TcxRichEditStrings::~TcxRichEditStrings() = default;

TStrings* TcxRichEditStrings::EditLines() const
{
    return FRichEdit->GetLines();
}

// Asked afresh at each load and save, so a change of either setting takes effect with the next
// one.
bool TcxRichEditStrings::IsPlainText() const
{
    return FMemoMode || FRichEdit->GetPlainText();
}

// The lines are the edit's own: a paragraph break, a soft break and a wrap each end one. Count,
// reading, replacing, deleting and inserting all go by the edit's line positions, so that an index
// Count gives is always one the others take.
std::pair<LRESULT, LRESULT> TcxRichEditStrings::LineRange(Integer index) const
{
    if (index < 0 || index >= GetCount())
        throw EStringListError(Format(SListIndexError, {index}));
    HWND wnd = FRichEdit->GetHandle();
    const LRESULT start = SendMessage(wnd, EM_LINEINDEX, WPARAM(index), 0);
    LRESULT next = SendMessage(wnd, EM_LINEINDEX, WPARAM(index + 1), 0);
    if (next < 0) {
        // The zeroed flags do not ask for breaks to be counted as CR LF, so the length stays in
        // step with the edit's character positions.
        GETTEXTLENGTHEX length{};
        next = SendMessage(wnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    }
    return {start, std::max(start, next)};
}

AnsiString TcxRichEditStrings::Get(Integer index) const
{
    const auto [start, next] = LineRange(index);
    // One character more than the line, for the null that EM_GETTEXTRANGE writes after it.
    std::string buffer(std::size_t(next - start) + 1, '\0');
    TEXTRANGE range{};
    range.chrg = CHARRANGE{LONG(start), LONG(next)};
    range.lpstrText = buffer.data();
    // The message returns the number of characters copied, without the null, and the buffer is cut
    // to that.
    buffer.resize(std::size_t(SendMessage(FRichEdit->GetHandle(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    AnsiString line(std::move(buffer));
    while (!line.empty() && IsRichLineEnd(line.back()))
        line.pop_back();
    return line;
}

// The window reports one line even when empty, and an empty last line after a final break. Such a
// line is not counted: "a\rb\r" has three window lines and a count of 2, and an empty edit has 0.
Integer TcxRichEditStrings::GetCount() const
{
    HWND wnd = FRichEdit->GetHandle();
    Integer count = Integer(SendMessage(wnd, EM_GETLINECOUNT, 0, 0));
    if (count > 0) {
        // EM_LINELENGTH takes a character position, not a line number, so the start of the last
        // line is looked up first.
        const LRESULT lastStart = SendMessage(wnd, EM_LINEINDEX, WPARAM(count - 1), 0);
        if (SendMessage(wnd, EM_LINELENGTH, WPARAM(lastStart), 0) == 0)
            --count;
    }
    return count;
}

void TcxRichEditStrings::AddStrings(const TStrings& strings)
{
    const TNotifyEvent held = std::exchange(FRichEdit->OnSelectionChange, TNotifyEvent());
    try {
        TStrings::AddStrings(strings);
    } catch (...) {
        // The handler goes back on failure too, or the edit would stay without it.
        FRichEdit->OnSelectionChange = held;
        throw;
    }
    FRichEdit->OnSelectionChange = held;
}

void TcxRichEditStrings::Clear()
{
    if (Count() > 0)
        EditLines()->Clear();
}

// Works through the edit's selection, which is left after the new text and not put back. The zero
// wParam of EM_REPLACESEL keeps the change out of the undo list.
void TcxRichEditStrings::ReplaceRange(LRESULT start, LRESULT end, const AnsiString& text)
{
    HWND wnd = FRichEdit->GetHandle();
    CHARRANGE range{LONG(start), LONG(end)};
    SendMessage(wnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    SendMessage(wnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TcxRichEditStrings::Delete(Integer index)
{
    const auto [start, next] = LineRange(index);
    ReplaceRange(start, next, AnsiString());
}

void TcxRichEditStrings::Put(Integer index, const AnsiString& s)
{
    const LRESULT start = LineRange(index).first;
    // The line's own text is replaced; the break that ends it stays.
    const LRESULT end = start + LRESULT(Get(index).size());
    // A line break of one character means that the class stores a lone CR. Breaks inside the new
    // text split the line into several.
    ReplaceRange(start, end, AdjustRichLineBreaks(s, GetLineBreak().size() == 1));
}

// Passes by the stream callbacks: the conversion is not used, and FFormat keeps what the last load
// set.
void TcxRichEditStrings::SetText(std::string_view text)
{
    FRichEdit->SetText(AnsiString(text));
}

AnsiString TcxRichEditStrings::Text() const
{
    // The document read once, rather than line by line: each line's place is found from the top.
    AnsiString text = AdjustRichLineBreaks(FRichEdit->GetText(), false);
    // The last line gets a break as well: "a" gives "a\r\n", an empty text stays empty, and a
    // final break is not doubled.
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    return text;
}

// An index out of range is ignored here, while Get, Put and Delete raise an error for it.
void TcxRichEditStrings::Insert(Integer index, const AnsiString& s)
{
    if (index < 0 || index > Count())
        return;
    HWND wnd = FRichEdit->GetHandle();
    const AnsiString lineBreak = GetLineBreak();
    // Also finds the empty line after a final break, where index equals Count. It is negative when
    // the last line has no break to insert behind.
    LRESULT start = SendMessage(wnd, EM_LINEINDEX, WPARAM(index), 0);
    AnsiString text;
    if (start >= 0) {
        text = s + lineBreak;
    } else {
        start = SendMessage(wnd, EM_LINEINDEX, WPARAM(index - 1), 0);
        if (start < 0)
            start = 0;
        else
            start += SendMessage(wnd, EM_LINELENGTH, WPARAM(start), 0);
        text = lineBreak + s;
    }
    CHARRANGE range{LONG(start), LONG(start)};
    SendMessage(wnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // Breaks take the form the edit stores, as the length of this text is compared with the caret
    // position below.
    const AnsiString converted = AdjustRichLineBreaks(text, lineBreak.size() == 1);
    SendMessage(wnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(converted.c_str()));
    CHARRANGE after{};
    // The caret should now stand right behind the text: start 3 and two characters give 5. Any
    // other place means that the edit cut the text short or refused it.
    SendMessage(wnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&after));
    if (after.cpMin != LONG(start + LRESULT(converted.size())))
        throw EOutOfResources(AnsiString(SRichEditLineInsertionError));
}

void TcxRichEditStrings::SetConverterByFileName(const AnsiString& fileName)
{
    AnsiString extension = ExtractFileExt(fileName);
    // The dot is removed and the letters are lowered, so "A.RTF" is looked up as "rtf".
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    const TConversionFormat& format = FindConversionFormat(AnsiLowerCase(extension));
    if (FConversion != nullptr && FConversion->ClassType() == format.ConversionClass)
        return;
    // The list owns the new object; the one it replaces is destroyed.
    FConversion.reset(static_cast<TConversion*>(CreateObject(format.ConversionClass)));
}

void TcxRichEditStrings::LoadFromFile(const AnsiString& fileName)
{
    // Must come before the load, because LoadFromStream works with the conversion it finds in
    // FConversion.
    SetConverterByFileName(fileName);
    TStrings::LoadFromFile(fileName);
    SendMessage(FRichEdit->GetHandle(), EM_SETMODIFY, 0, 0);
}

void TcxRichEditStrings::SaveToFile(const AnsiString& fileName) const
{
    const_cast<TcxRichEditStrings*>(this)->SetConverterByFileName(fileName);
    // The whole document replaces the file in one step, so a failure leaves the old file whole.
    TStringStream document;
    SaveToStream(&document);
    WriteFileAtomically(fileName, document.DataString());
}

void TcxRichEditStrings::LoadFromStream(TStream* stream)
{
    // Kept for a second try, which has to read the same bytes again.
    const Int64 position = stream->Position();
    std::unique_ptr<TConversion> temporary;
    TConversion* conversion = FConversion.get();
    if (conversion == nullptr) {
        temporary = std::make_unique<TConversion>();
        conversion = temporary.get();
    }
    WPARAM format = IsPlainText() ? SF_TEXT : SF_RTF;
    const auto streamIn = [&](WPARAM asFormat) {
        // Each try starts with a new state, so a CR held by a failed one does not reach the next.
        // The state may live on the stack because SendMessage returns after the last callback.
        StreamState state{stream, conversion, asFormat == SF_TEXT, false};
        EDITSTREAM editStream;
        editStream.dwCookie = reinterpret_cast<std::uintptr_t>(&state);
        editStream.pfnCallback = &ReadChunk;
        SendMessage(FRichEdit->GetHandle(), EM_STREAMIN, asFormat, reinterpret_cast<LPARAM>(&editStream));
        return editStream.dwError;
    };
    DWORD error = streamIn(format);
    if (format == SF_RTF && error != 0) {
        // The failed try has already used up part of the stream. Only a rich text load gets this
        // second chance; a plain text one goes straight to the error below.
        stream->SetPosition(position);
        format = SF_TEXT;
        error = streamIn(format);
    }
    if (error != 0)
        throw EOutOfResources(AnsiString(SRichEditLoadFail));
    // Set after success only, so a failed load leaves the format of the one before.
    FFormat = format == SF_RTF ? 2 : 1;
    SendMessage(FRichEdit->GetHandle(), EM_SETMODIFY, 0, 0);
    // A loaded document is the editor's value as it stands, not the user's change.
    if (auto* editor = dynamic_cast<TcxCustomEdit*>(FRichEdit->GetParent()))
        editor->SetModified(false);
}

// The edit's settings choose the format, not FFormat: a document that fell back to plain text on
// loading is still saved as rich text unless the edit is set to plain text.
void TcxRichEditStrings::SaveToStream(TStream* stream) const
{
    std::unique_ptr<TConversion> temporary;
    TConversion* conversion = FConversion.get();
    if (conversion == nullptr) {
        temporary = std::make_unique<TConversion>();
        conversion = temporary.get();
    }
    StreamState state{stream, conversion, false, false};
    EDITSTREAM editStream;
    editStream.dwCookie = reinterpret_cast<std::uintptr_t>(&state);
    editStream.pfnCallback = &WriteChunk;
    SendMessage(FRichEdit->GetHandle(), EM_STREAMOUT, IsPlainText() ? SF_TEXT : SF_RTF,
                reinterpret_cast<LPARAM>(&editStream));
    if (editStream.dwError != 0)
        throw EOutOfResources(AnsiString(SRichEditSaveFail));
}
