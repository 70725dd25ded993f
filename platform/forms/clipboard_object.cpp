
/*
 * Puts text, handles and pictures on the system clipboard and reads them back through one shared
 * object. Openings nest: FOpenCount lets just the outermost Open and Close reach the system, and
 * methods that transfer data open for their own length. The first write of an opening empties the
 * clipboard through Adding, and later writes add formats beside it, so a caller offering several
 * formats wraps the calls in one Open and Close. Pictures convert themselves to and from a
 * clipboard format, with the palette passed alongside.
 */
#include "platform/forms/clipboard_object.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/graphic.h"
#include "platform/forms/picture.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/paired_calls.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/clipboard.h"

#include <cstring>
#include <memory>

namespace {
constexpr const char* kPictureFormatName = "Morvex Picture";
constexpr std::string_view SCannotOpenClipboard = "Cannot open clipboard";
constexpr std::string_view SCannotSetClipboardData = "Cannot put the data on the clipboard";

std::unique_ptr<TClipboard>& TheClipboard()
{
    static std::unique_ptr<TClipboard> clipboard;
    return clipboard;
}

// Opens for the length of one call when the caller has not opened around it.
using OpenScope = PairedCalls<TClipboard, &TClipboard::Open, &TClipboard::Close>;
} // namespace

Word ClipboardPictureFormat()
{
    // Registering a name again answers its number, also after the clipboard forgot its formats.
    return static_cast<Word>(RegisterClipboardFormat(kPictureFormatName));
}

// Creates the object on first use, and again after SetClipboard was given null. The pointer stays
// owned here, so callers must not delete it.
TClipboard* Clipboard()
{
    std::unique_ptr<TClipboard>& clipboard = TheClipboard();
    if (!clipboard)
        clipboard = std::make_unique<TClipboard>();
    return clipboard.get();
}

TClipboard* SetClipboard(TClipboard* clipboard)
{
    // Released before the reset, which would otherwise delete it. The caller now owns the previous
    // object, which may be null, and gives up the one it passed in.
    TClipboard* previous = TheClipboard().release();
    TheClipboard().reset(clipboard);
    return previous;
}

TClipboard::~TClipboard()
{
    // One call is enough at any depth, because only the outermost Open reached the system.
    if (FOpenCount > 0)
        CloseClipboard();
}

void TClipboard::Open()
{
    if (FOpenCount == 0) {
        // Throws before the count is raised, so a failed Open needs no Close.
        if (!OpenClipboard(nullptr))
            throw EClipboardException(SCannotOpenClipboard);
        FEmptied = false;
    }
    ++FOpenCount;
}

void TClipboard::Close()
{
    // A surplus Close is ignored, which keeps the count from going below zero.
    if (FOpenCount == 0)
        return;
    if (--FOpenCount == 0)
        CloseClipboard();
}

void TClipboard::Clear()
{
    OpenScope open(*this);
    EmptyClipboard();
}

// The first thing put on the clipboard in one opening replaces what was there.
void TClipboard::Adding()
{
    // Inside one outer Open, SetAsText followed by SetAsHandle leaves both formats; without it,
    // each call is an opening of its own and the second replaces the first.
    if (!FEmptied) {
        EmptyClipboard();
        FEmptied = true;
    }
}

void TClipboard::SetData(Word format, HANDLE data)
{
    // Null is skipped because the system would take it as a promise to supply the data later. Once
    // the call succeeds, the system owns the handle.
    if (data != nullptr && SetClipboardData(format, data) == nullptr)
        throw EClipboardException(SCannotSetClipboardData);
}

bool TClipboard::HasFormat(Word format)
{
    if (IsClipboardFormatAvailable(format))
        return true;
    // The picture format also counts as present when some other format on the clipboard can be
    // loaded by TPicture. Finding one means listing the formats, which needs the clipboard open.
    if (format != ClipboardPictureFormat())
        return false;
    OpenScope open(*this);
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f))
        if (TPicture::SupportsClipboardFormat(static_cast<Word>(f)))
            return true;
    return false;
}

int TClipboard::FormatCount()
{
    return CountClipboardFormats();
}

// Counts from 0 in the system's order; an index past the end gives 0.
Word TClipboard::Formats(int index)
{
    OpenScope open(*this);
    UINT format = EnumClipboardFormats(0);
    for (int i = 0; i < index && format != 0; ++i)
        format = EnumClipboardFormats(format);
    return static_cast<Word>(format);
}

AnsiString TClipboard::GetAsText()
{
    OpenScope open(*this);
    // The block still belongs to the clipboard: it is copied and unlocked, never freed.
    auto* data = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    if (data == nullptr)
        return {};
    const auto* text = static_cast<const char*>(GlobalLock(data));
    if (text == nullptr)
        return {};
    // Bounded by the block, in case the text was put there without its NUL.
    const std::size_t size = GlobalSize(data);
    AnsiString result(text, strnlen(text, size));
    GlobalUnlock(data);
    return result;
}

void TClipboard::SetAsText(const AnsiString& text)
{
    OpenScope open(*this);
    Adding();
    // The clipboard takes text in a moveable block, and the extra byte holds the closing NUL.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block == nullptr)
        throw EOutOfMemory(AnsiString(SOutOfMemory));
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (SetClipboardData(CF_TEXT, block) == nullptr) {
        // Ownership passes to the system only on success, so after a failure the block is still
        // ours to free.
        GlobalFree(block);
        throw EClipboardException(SCannotSetClipboardData);
    }
}

// The handle remains the clipboard's and is good only while it is open, so a caller that uses it
// should hold its own Open around the call.
HANDLE TClipboard::GetAsHandle(Word format)
{
    OpenScope open(*this);
    return GetClipboardData(format);
}

void TClipboard::SetAsHandle(Word format, HANDLE value)
{
    OpenScope open(*this);
    // Runs even for a null value, which therefore empties the clipboard and adds nothing.
    Adding();
    SetData(format, value);
}

void TClipboard::Assign(TPersistent* source)
{
    Word format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    // The data is made before the clipboard is opened, so an exception while saving leaves the old
    // contents in place.
    if (auto* picture = dynamic_cast<TPicture*>(source))
        picture->SaveToClipboardFormat(format, data, palette);
    else if (auto* graphic = dynamic_cast<TGraphic*>(source))
        graphic->SaveToClipboardFormat(format, data, palette);
    else {
        TPersistent::Assign(source);
        return;
    }
    OpenScope open(*this);
    Adding();
    SetData(format, data);
    // A graphic that set no palette leaves this null, and SetData skips it.
    SetData(CF_PALETTE, palette);
}

void TClipboard::AssignTo(TPersistent* dest)
{
    if (auto* picture = dynamic_cast<TPicture*>(dest)) {
        OpenScope open(*this);
        // Formats are listed in the order they were put there, so the first one TPicture supports
        // wins and the rest are not tried.
        for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) {
            if (!TPicture::SupportsClipboardFormat(static_cast<Word>(f)))
                continue;
            picture->LoadFromClipboardFormat(static_cast<Word>(f), GetClipboardData(f),
                                             static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
            return;
        }
        throw EInvalidGraphic(AnsiString(SUnknownClipboardFormat));
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        OpenScope open(*this);
        // CF_BITMAP is tried first, and CF_DIB only when that gives no data.
        for (const UINT format : {CF_BITMAP, CF_DIB}) {
            if (HANDLE data = GetClipboardData(format)) {
                bitmap->LoadFromClipboardFormat(static_cast<Word>(format), data,
                                                static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
                return;
            }
        }
        throw EInvalidGraphic(AnsiString(SUnknownClipboardFormat));
    }
    TPersistent::AssignTo(dest);
}

IMPLEMENT_CLASS(TClipboard)
