/*
 * Puts a rich text field on top of the system's rich edit window by turning each request into a
 * window message. The window holds the text and its default format: the attributes object and the
 * line list keep only a link to the control and ask its handle each time. Loading and saving pass
 * through a memory buffer that callbacks feed to or fill from the window. In the other direction,
 * the window's notifications arrive in one handler, which calls virtual methods that raise the
 * events and turns their answers into message results. CreateParams has to find a library and
 * window class before a window can exist.
 */
#include "platform/forms/std_rich_edit.h"

#include "platform/forms/colors.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/printer.h"
#include "platform/gdi/device_caps.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/streams.h"
#include "platform/user/rich_edit.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

// A twip is a twentieth of a point, the unit in which CHARFORMAT keeps its text height.
constexpr int kTwipsPerPoint = 20;
// A rich edit sends these notifications only when its event mask asks for them, so a new case in
// CNNotify may need its flag here too.
constexpr DWORD kEventMask = ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE | ENM_PROTECTED;
inline constexpr std::string_view SLoadStreamFailed = "Failed to Load Stream";
inline constexpr std::string_view SSaveStreamFailed = "Failed to Save Stream";
inline constexpr std::string_view SNoRichEditLibrary = "Cannot load a RichEdit library";

// The rich edit libraries newest first, each with the class it brings.
struct RichLibrary
{
    const char* Library;
    const char* ClassName;
};
constexpr RichLibrary kLibraries[] = {
    {"Msftedit.dll", "RICHEDIT50A"},
    {"Riched20.dll", "RICHEDIT20A"},
    {"Riched32.dll", "RICHEDIT"},
};

// Holds a whole text in memory between a TStream and the window. Its address travels as the stream
// cookie, so it has to live until SendMessage returns, which a local variable of the caller does.
struct StreamBuffer
{
    std::string Bytes;
    // The next byte to hand out. It never passes Bytes.size(), so the unsigned subtraction in
    // ReadBuffer cannot wrap.
    std::size_t Pos = 0;
};

// The window calls this again and again during EM_STREAMIN until it gets zero bytes. With 10000
// bytes and requests of 4096 it hands out 4096, 4096, 1808 and then 0, which ends the load.
DWORD ReadBuffer(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* transferred)
{
    auto* source = reinterpret_cast<StreamBuffer*>(cookie);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(cb), source->Bytes.size() - source->Pos);
    std::memcpy(buffer, source->Bytes.data() + source->Pos, count);
    source->Pos += count;
    *transferred = static_cast<LONG>(count);
    // Zero tells the window to go on; any other value would stop the transfer and show up in
    // dwError.
    return 0;
}

// The window calls this once for each piece of EM_STREAMOUT output. Each piece is taken whole, as
// a smaller count in transferred would mean that not all was written.
DWORD WriteBuffer(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* transferred)
{
    reinterpret_cast<StreamBuffer*>(cookie)->Bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(cb));
    *transferred = cb;
    return 0;
}

}  // namespace

// --- TTextAttributes ---------------------------------------------------------------------------

struct TTextAttributes::Format
{
    // The header only declares Format, so CHARFORMAT need not be known to those who include it.
    CHARFORMAT Value;
};

// SCF_DEFAULT asks for the default format, not that of the selection, so the getters do not depend
// on where the caret is.
void TTextAttributes::Read(Format& format)
{
    SendMessage(FRichEdit->GetHandle(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format.Value));
}

// The window changes only the attributes named in dwMask. Each setter therefore names just its own
// and leaves the others as they are.
void TTextAttributes::Write(const Format& format)
{
    SendMessage(FRichEdit->GetHandle(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format.Value));
}

TFontName TTextAttributes::GetName()
{
    Format format;
    Read(format);
    return format.Value.szFaceName;
}

void TTextAttributes::SetName(const TFontName& value)
{
    Format format;
    format.Value.dwMask = CFM_FACE;
    // A name longer than kFaceNameSize - 1 characters is cut, as the field has a fixed size.
    std::strncpy(format.Value.szFaceName, value.c_str(), kFaceNameSize - 1);
    Write(format);
}

Integer TTextAttributes::GetSize()
{
    Format format;
    Read(format);
    // Whole points only: a height of 210 twips, which is 10.5 points, reads as 10.
    return format.Value.yHeight / kTwipsPerPoint;
}

void TTextAttributes::SetSize(Integer value)
{
    Format format;
    format.Value.dwMask = CFM_SIZE;
    // 12 points become 240 twips.
    format.Value.yHeight = value * kTwipsPerPoint;
    Write(format);
}

TColor TTextAttributes::GetColor()
{
    Format format;
    Read(format);
    // Text with the automatic colour has no RGB value of its own. It is reported as clWindowText,
    // the same value that SetColor turns back into the automatic colour.
    return (format.Value.dwEffects & CFE_AUTOCOLOR) ? clWindowText : TColor(format.Value.crTextColor);
}

void TTextAttributes::SetColor(TColor value)
{
    Format format;
    format.Value.dwMask = CFM_COLOR;
    // The automatic colour follows the system's window text colour when that changes, where a
    // fixed RGB value would not. CFM_COLOR covers both the effect and crTextColor, so setting a
    // real colour also switches the automatic one off.
    if (value == clWindowText)
        format.Value.dwEffects = CFE_AUTOCOLOR;
    else
        format.Value.crTextColor = ColorToRGB(value);
    Write(format);
}

TFontStyles TTextAttributes::GetStyle()
{
    Format format;
    Read(format);
    TFontStyles style;
    const DWORD effects = format.Value.dwEffects;
    if (effects & CFE_BOLD)
        style.Include(fsBold);
    if (effects & CFE_ITALIC)
        style.Include(fsItalic);
    if (effects & CFE_UNDERLINE)
        style.Include(fsUnderline);
    if (effects & CFE_STRIKEOUT)
        style.Include(fsStrikeOut);
    return style;
}

void TTextAttributes::SetStyle(TFontStyles value)
{
    Format format;
    // All four flags are in the mask even when the style is empty: a flag in the mask but not in
    // dwEffects is switched off. Setting only fsBold thus also removes italic, underline and
    // strikeout.
    format.Value.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    format.Value.dwEffects = (value.Contains(fsBold) ? CFE_BOLD : 0) | (value.Contains(fsItalic) ? CFE_ITALIC : 0) |
                             (value.Contains(fsUnderline) ? CFE_UNDERLINE : 0) |
                             (value.Contains(fsStrikeOut) ? CFE_STRIKEOUT : 0);
    Write(format);
}

// Sends four separate messages, one for each setter, so the window passes through the states in
// between. The font must not be null.
void TTextAttributes::Assign(TFont* font)
{
    SetName(font->GetName());
    SetSize(font->GetSize());
    SetColor(font->GetColor());
    SetStyle(font->GetStyle());
}

// --- TRichEditStrings --------------------------------------------------------------------------

TRichEditStrings::TRichEditStrings(TCustomRichEdit* richEdit) : TMemoStrings(richEdit), FRichEdit(richEdit)
{
}

// Reads from the stream's current position to its end before the window sees a byte, so the
// callback never touches the stream itself.
void TRichEditStrings::LoadFromStream(TStream* stream)
{
    StreamBuffer source;
    char chunk[4096];
    // A read may return less than a full chunk; only a count of zero or less ends the loop.
    for (Longint count; (count = stream->Read(chunk, sizeof(chunk))) > 0;)
        source.Bytes.append(chunk, static_cast<std::size_t>(count));
    EDITSTREAM editStream;
    editStream.dwCookie = reinterpret_cast<std::uintptr_t>(&source);
    editStream.pfnCallback = &ReadBuffer;
    // Bytes that are not RTF load as plain text inside the window itself.
    SendMessage(FRichEdit->GetHandle(), EM_STREAMIN, FRichEdit->GetPlainText() ? SF_TEXT : SF_RTF,
                reinterpret_cast<LPARAM>(&editStream));
    // ReadBuffer always reports success, so an error here comes from the window's side of the
    // transfer.
    if (editStream.dwError != 0)
        throw EOutOfResources(SLoadStreamFailed);
}

// Collects the window's whole output first and writes it to the stream afterwards, so a failed
// transfer throws before the stream has received anything.
void TRichEditStrings::SaveToStream(TStream* stream) const
{
    StreamBuffer target;
    EDITSTREAM editStream;
    editStream.dwCookie = reinterpret_cast<std::uintptr_t>(&target);
    editStream.pfnCallback = &WriteBuffer;
    SendMessage(FRichEdit->GetHandle(), EM_STREAMOUT, FRichEdit->GetPlainText() ? SF_TEXT : SF_RTF,
                reinterpret_cast<LPARAM>(&editStream));
    if (editStream.dwError != 0)
        throw EOutOfResources(SSaveStreamFailed);
    stream->WriteBuffer(target.Bytes.data(), static_cast<Longint>(target.Bytes.size()));
}

// --- TCustomRichEdit ---------------------------------------------------------------------------

TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TCustomMemo(owner), FRichLines(std::make_unique<TRichEditStrings>(this)),
      FDefAttributes(std::make_unique<TTextAttributes>(this))
{
}

TCustomRichEdit::~TCustomRichEdit()
{
    if (FLibrary)
        FreeLibrary(FLibrary);
}

// Passes the strings on to the existing list. FRichLines itself is not replaced, so a pointer from
// GetLines stays good for the life of the control; null and the list itself are ignored.
void TCustomRichEdit::SetLines(TStrings* value)
{
    if (value != nullptr && value != FRichLines.get())
        FRichLines->SetStrings(*value);
}

void TCustomRichEdit::CreateParams(TCreateParams& params)
{
    TCustomMemo::CreateParams(params);
    const char* className = nullptr;
    for (const RichLibrary& library : kLibraries) {
        // A library already held is used again. A window made anew thus adds no second load, which
        // the single FreeLibrary in the destructor would not balance.
        HMODULE module = FLibrary ? FLibrary : LoadLibrary(library.Library);
        if (!module)
            continue;
        FLibrary = module;
        className = library.ClassName;
        WNDCLASS probe;
        if (GetClassInfo(nullptr, className, &probe))
            break;
    }
    if (!className)
        throw EOutOfResources(SNoRichEditLibrary);
    // Comes after the inherited CreateParams, so that the rich edit class found above is the one
    // the window is made from.
    CreateSubClass(params, className);
}

// The event mask and the text limit belong to the window, not to this object, so they are sent
// again each time a window is made.
void TCustomRichEdit::CreateWnd()
{
    TCustomMemo::CreateWnd();
    SendMessage(FHandle, EM_SETEVENTMASK, 0, LPARAM(kEventMask));
    // A rich edit has a built-in limit on typed text. A maximum length of 0 means no limit here,
    // so it is raised to the largest signed 32-bit value.
    if (GetMaxLength() == 0)
        SendMessage(FHandle, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
}

void TCustomRichEdit::SelectionChange()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TCustomRichEdit::RequestSize(const TRect& rect)
{
    if (OnResizeRequest)
        OnResizeRequest(this, rect);
}

// Without a handler the answer is no: protected text stays as it is unless OnProtectChange sets
// allow.
bool TCustomRichEdit::ProtectChange(Integer startPos, Integer endPos)
{
    bool allow = false;
    if (OnProtectChange)
        OnProtectChange(this, startPos, endPos, allow);
    return allow;
}

// Here the answer without a handler is yes, the opposite of ProtectChange.
bool TCustomRichEdit::SaveClipboard(Integer numObjects, Integer numChars)
{
    bool save = true;
    if (OnSaveClipboard)
        OnSaveClipboard(this, numObjects, numChars, save);
    return save;
}

// Every notification structure used here begins with an NMHDR, so the code in the header decides
// which larger structure the same pointer is cast to. Codes without a case leave the message's
// result untouched.
void TCustomRichEdit::CNNotify(TMessage& message)
{
    const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
    if (!header)
        return;
    switch (header->code) {
    case EN_SELCHANGE:
        SelectionChange();
        break;
    case EN_REQUESTRESIZE:
        RequestSize(reinterpret_cast<const REQRESIZE*>(header)->rc);
        break;
    case EN_PROTECTED: {
        const CHARRANGE& range = reinterpret_cast<const ENPROTECTED*>(header)->chrg;
        // The window reads a nonzero result as a refusal, so the answer is turned round: allowed
        // gives 0, refused gives 1.
        message.Result = ProtectChange(range.cpMin, range.cpMax) ? 0 : 1;
        break;
    }
    case EN_SAVECLIPBOARD: {
        const auto* offer = reinterpret_cast<const ENSAVECLIPBOARD*>(header);
        message.Result = SaveClipboard(offer->cObjectCount, offer->cch) ? 0 : 1;
        break;
    }
    default:
        break;
    }
}

// Formats the text page by page: each EM_FORMATRANGE draws what fits and returns the position of
// the first character that did not, where the next page starts.
void TCustomRichEdit::Print(const AnsiString& caption)
{
    TPrinter* printer = Printer();
    printer->SetTitle(caption);
    printer->BeginDoc();
    HDC dc = printer->GetHandle();
    // At least 1, as both resolutions are divisors below and GetDeviceCaps can return 0.
    const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
    const int dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    // EM_FORMATRANGE takes its rectangles in twips, not in printer pixels. A page 4800 pixels wide
    // at 600 dots per inch is 8 inches, or 11520 twips.
    const TRect page{0, 0, printer->GetPageWidth() * kTwipsPerInch / dpiX, printer->GetPageHeight() * kTwipsPerInch / dpiY};
    // The length is asked for in characters, so that it can be compared with the character
    // positions that EM_FORMATRANGE returns.
    GETTEXTLENGTHEX lengthRequest{GTL_PRECISE | GTL_NUMCHARS};
    const LRESULT length = SendMessage(GetHandle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthRequest), 0);
    LRESULT start = 0;
    for (;;) {
        // An end of -1 means up to the end of the text.
        FORMATRANGE range{dc, dc, page, page, {static_cast<LONG>(start), -1}};
        const LRESULT next = SendMessage(GetHandle(), EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
        // The first test stops a page on which nothing fits from repeating for ever, the second
        // ends the text. With 5000 characters and returns of 2100, 4300 and 5000 there are three
        // pages and two calls of NewPage, so no blank page follows.
        if (next <= start || next >= length)
            break;
        start = next;
        printer->NewPage();
    }
    // The window caches layout data for the printer between calls; a null range frees it once the
    // last page is drawn.
    SendMessage(GetHandle(), EM_FORMATRANGE, 0, 0);
    printer->EndDoc();
}

template <>
void ClassDescription<TCustomRichEdit>::Describe(TClassTables& t)
{
    // This entry is what leads CN_NOTIFY to CNNotify.
    t.Message(CN_NOTIFY, &TCustomRichEdit::CNNotify);
}
IMPLEMENT_CLASS(TCustomRichEdit)

template <>
void ClassDescription<TRichEdit>::Describe(TClassTables& t)
{
    t.Property("Lines", &TCustomRichEdit::GetLines, &TCustomRichEdit::SetLines);
    t.Property("PlainText", &TCustomRichEdit::GetPlainText, &TCustomRichEdit::SetPlainText).Default(false);
}
IMPLEMENT_CLASS(TRichEdit)
