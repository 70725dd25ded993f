/*
 * Stores clipboard content as a list of format and handle pairs in gClip, with open, owner and
 * change state beside it. A writer opens, empties, sets data and closes; closing after a change
 * hands the picture and then the text to the bridge. A null handle marks a format the owner
 * renders on request, and a missing text format is converted from the other one and cached.
 * Messages to the owner run its handler before returning, and that handler may call back in here,
 * so entries are looked up again afterwards.
 */
#include "platform/user/clipboard.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/png_dump.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/sync.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {
struct ClipEntry
{
    UINT Format = 0;
    HANDLE Data = nullptr;      // nullptr: the owner renders it on request
    bool IsSynthesized = false; // made from another text format; goes with the content
};

// Who has the clipboard open (IsOpen distinguishes "open for no window" from closed), who owns
// the content, and whether the content changed since it was opened.
struct ClipboardState
{
    bool IsOpen = false;
    HWND Opener = nullptr;
    HWND Owner = nullptr;
    bool IsChanged = false;
    // Kept in the order the formats were first set, which is the order EnumClipboardFormats
    // reports.
    std::vector<ClipEntry> Entries;
    // A name's index determines its format number (index 2 is 0xC002), so removing a single name
    // would renumber those after it.
    std::vector<std::string> RegisteredNames; // format kFirstRegisteredClipboardFormat + index
    // Not owned, and ResetClipboard leaves it in place.
    ClipboardBridge* Bridge = nullptr;
};

ClipboardState gClip;

bool IsGdiFormat(UINT format)
{
    return format == CF_BITMAP || format == CF_PALETTE;
}

void FreeData(UINT format, HANDLE data)
{
    // A format still waiting to be rendered has nothing to free.
    if (data == nullptr)
        return;
    if (IsGdiFormat(format))
        DeleteObject(data);
    else
        GlobalFree(static_cast<HGLOBAL>(data));
}

void FreeAll()
{
    for (const ClipEntry& e : gClip.Entries)
        FreeData(e.Format, e.Data);
    gClip.Entries.clear();
}

// The pointer goes into the Entries vector, so adding or erasing an entry, or sending a message to
// the owner, can invalidate it.
ClipEntry* Find(UINT format)
{
    for (ClipEntry& e : gClip.Entries)
        if (e.Format == format)
            return &e;
    return nullptr;
}

void DropSynthesized()
{
    // The partition keeps the remaining formats in order and leaves the made ones intact at the
    // end, where their handles can still be freed. std::remove_if would not preserve that tail.
    auto made = std::stable_partition(gClip.Entries.begin(), gClip.Entries.end(),
                                      [](const ClipEntry& e) { return !e.IsSynthesized; });
    for (auto it = made; it != gClip.Entries.end(); ++it)
        FreeData(it->Format, it->Data);
    gClip.Entries.erase(made, gClip.Entries.end());
}

bool IsLiveData(UINT format, HANDLE data)
{
    if (IsGdiFormat(format))
        return format == CF_BITMAP ? FindBitmap(data) != nullptr : GetObjectType(data) != 0;
    auto* block = static_cast<HGLOBAL>(data);
    // Locking serves as the test that the block exists; the unlock below restores its lock count.
    if (GlobalLock(block) == nullptr)
        return false;
    GlobalUnlock(block);
    return true;
}

BOOL NotOpen()
{
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
}

// The bytes of a block up to its first NUL (a terminator is not trusted to exist).
std::string_view BlockText(HGLOBAL block, std::vector<char>& scratch)
{
    const std::size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr)
        return {};
    scratch.assign(bytes, bytes + size);
    GlobalUnlock(block);
    const auto end = std::find(scratch.begin(), scratch.end(), '\0');
    return std::string_view(scratch.data(), std::size_t(end - scratch.begin()));
}

std::u16string BlockText16(HGLOBAL block)
{
    // An odd last byte is ignored: a 5-byte block holds 2 units. Units are low byte first, so 0x16
    // 0x04 reads as 0x0416.
    const std::size_t units = GlobalSize(block) / 2;
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    std::u16string text;
    if (bytes == nullptr)
        return text;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    GlobalUnlock(block);
    return text;
}

// The block belongs to the caller until the clipboard takes it; nullptr means the allocation
// failed.
HGLOBAL MakeBlock(const void* bytes, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block == nullptr)
        return nullptr;
    if (void* target = GlobalLock(block)) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(block);
    }
    return block;
}

HGLOBAL MakeTextBlock(std::string_view cp1251)
{
    std::string bytes(cp1251);
    // The terminator is part of the block, so "abc" takes 4 bytes.
    bytes.push_back('\0');
    return MakeBlock(bytes.data(), bytes.size());
}

HGLOBAL MakeText16Block(std::u16string_view text)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return MakeBlock(bytes.data(), bytes.size());
}

// The other text format a text format can be made from.
UINT TextSource(UINT format)
{
    if (format == CF_UNICODETEXT)
        return CF_TEXT;
    if (format == CF_TEXT)
        return CF_UNICODETEXT;
    return 0;
}

// A source that is still to be rendered counts too; Synthesize has it rendered first.
bool CanSynthesize(UINT format)
{
    const UINT source = TextSource(format);
    return source != 0 && Find(source) != nullptr && Find(format) == nullptr;
}

// Asks the owner to render a delayed format; the owner calls SetClipboardData while handling.
void RenderDelayed(UINT format)
{
    if (gClip.Owner != nullptr && IsWindow(gClip.Owner))
        SendMessage(gClip.Owner, WM_RENDERFORMAT, format, 0);
}

// Call only when CanSynthesize(format) holds, since the source entry is used without a null check.
// A delayed source is rendered first, then its text is converted and stored as a new entry.
HANDLE Synthesize(UINT format)
{
    const UINT source = TextSource(format);
    ClipEntry* from = Find(source);
    if (from->Data == nullptr) {
        RenderDelayed(source);
        // The owner's SetClipboardData may have changed the vector, so the earlier pointer cannot
        // be reused.
        from = Find(source);
        if (from == nullptr || from->Data == nullptr)
            return nullptr;
    }
    HGLOBAL made = nullptr;
    if (format == CF_UNICODETEXT) {
        std::vector<char> scratch;
        made = MakeText16Block(Cp1251ToUtf16(BlockText(static_cast<HGLOBAL>(from->Data), scratch)));
    } else {
        made = MakeTextBlock(Utf16ToCp1251(BlockText16(static_cast<HGLOBAL>(from->Data))));
    }
    if (made == nullptr)
        return nullptr;
    // Caching makes the next request return the same handle. IsChanged stays as it is, because a
    // conversion alone is no news for the bridge.
    gClip.Entries.push_back({format, made, /*IsSynthesized=*/true});
    return made;
}

// The clipboard's bitmap as a PNG file's bytes, for the desktop's programs.
std::optional<std::vector<std::uint8_t>> CurrentPicturePng()
{
    std::vector<std::uint8_t> bytes;
    // Delayed data is not rendered for the bridge: a bitmap without a handle counts as absent, and
    // CurrentTextUtf8 treats text the same way.
    if (const ClipEntry* bitmap = Find(CF_BITMAP); bitmap != nullptr && bitmap->Data != nullptr &&
                                                    EncodeBitmapAsPng(static_cast<HBITMAP>(bitmap->Data), bytes))
        return bytes;
    return std::nullopt;
}

std::optional<std::string> CurrentTextUtf8()
{
    std::vector<char> scratch;
    if (const ClipEntry* text = Find(CF_TEXT); text != nullptr && text->Data != nullptr)
        return Cp1251ToUtf8(BlockText(static_cast<HGLOBAL>(text->Data), scratch));
    // Going through CP1251 gives the desktop the same text that a CF_TEXT reader would get by
    // conversion.
    if (const ClipEntry* wide = Find(CF_UNICODETEXT); wide != nullptr && wide->Data != nullptr)
        return Cp1251ToUtf8(Utf16ToCp1251(BlockText16(static_cast<HGLOBAL>(wide->Data))));
    return std::nullopt;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}
} // namespace

BOOL OpenClipboard(HWND newOwner)
{
    if (newOwner != nullptr && !IsWindow(newOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (gClip.IsOpen) {
        // Opening again keeps IsChanged and adds no nesting count, so a single CloseClipboard
        // closes it.
        if (gClip.Opener == newOwner)
            return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    gClip.IsOpen = true;
    gClip.Opener = newOwner;
    gClip.IsChanged = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!gClip.IsOpen)
        return NotOpen();
    // The state is cleared before the bridge runs, so a bridge that calls back finds the clipboard
    // closed and can open it.
    gClip.IsOpen = false;
    gClip.Opener = nullptr;
    if (gClip.IsChanged && gClip.Bridge != nullptr) {
        gClip.IsChanged = false;
        gClip.Bridge->ClipboardPictureChanged(CurrentPicturePng());
        gClip.Bridge->ClipboardChanged(CurrentTextUtf8());
    }
    gClip.IsChanged = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!gClip.IsOpen)
        return NotOpen();
    // Saved because Owner is overwritten before the message goes out; the old owner is told once
    // the clipboard is empty and has its new owner. A clipboard opened for no window ends up with
    // no owner to render delayed formats.
    const HWND previous = gClip.Owner;
    FreeAll();
    gClip.Owner = gClip.Opener;
    gClip.IsChanged = true;
    if (previous != nullptr && IsWindow(previous))
        SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    return TRUE;
}

// On failure the handle stays with the caller. A successful request for delayed rendering also
// answers nullptr, since it returns data unchanged.
HANDLE SetClipboardData(UINT format, HANDLE data)
{
    if (!gClip.IsOpen) {
        NotOpen();
        return nullptr;
    }
    if (format == 0 || (data != nullptr && !IsLiveData(format, data))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Text set anew makes every copy made from the old text stale.
    if (TextSource(format) != 0)
        DropSynthesized();
    if (ClipEntry* existing = Find(format)) {
        // Setting the same handle again must not free the block that is about to be stored.
        if (existing->Data != data)
            FreeData(format, existing->Data);
        existing->Data = data;
    } else {
        gClip.Entries.push_back({format, data, /*IsSynthesized=*/false});
    }
    // Also set when the owner renders a delayed format, so the bridge hears of the rendered
    // content on close.
    gClip.IsChanged = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    if (!gClip.IsOpen) {
        NotOpen();
        return nullptr;
    }
    if (ClipEntry* entry = Find(format)) {
        if (entry->Data == nullptr) {
            RenderDelayed(format);
            // Still null if the owner did not render it, and the caller then gets nullptr. The
            // handle returned remains the clipboard's to free.
            entry = Find(format);
        }
        return entry != nullptr ? entry->Data : nullptr;
    }
    if (CanSynthesize(format))
        return Synthesize(format);
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return format != 0 && (Find(format) != nullptr || CanSynthesize(format)) ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    int count = int(gClip.Entries.size());
    // At most one of the two adds to the count, as making one needs it absent and the other
    // present: stored CF_TEXT and CF_BITMAP count as 3.
    for (UINT format : {CF_TEXT, CF_UNICODETEXT})
        if (CanSynthesize(format))
            ++count;
    return count;
}

UINT EnumClipboardFormats(UINT format)
{
    if (!gClip.IsOpen) {
        NotOpen();
        return 0;
    }
    // Rebuilt on each call. With CF_BITMAP set and then CF_TEXT, 0 leads to 2, 2 to 1, 1 to the
    // made 13, and 13 to 0.
    std::vector<UINT> order;
    for (const ClipEntry& e : gClip.Entries)
        order.push_back(e.Format);
    for (UINT made : {CF_TEXT, CF_UNICODETEXT})
        if (CanSynthesize(made))
            order.push_back(made);
    SetLastError(ERROR_SUCCESS);
    if (format == 0)
        return order.empty() ? 0 : order.front();
    const auto it = std::find(order.begin(), order.end(), format);
    if (it == order.end() || it + 1 == order.end())
        return 0;
    return *(it + 1);
}

HWND GetClipboardOwner()
{
    // A destroyed window stays recorded as Owner but is not reported.
    return gClip.Owner != nullptr && IsWindow(gClip.Owner) ? gClip.Owner : nullptr;
}

HWND GetOpenClipboardWindow()
{
    // Answers nullptr both when closed and when open for no window.
    return gClip.IsOpen ? gClip.Opener : nullptr;
}

UINT RegisterClipboardFormat(const char* name)
{
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string_view wanted(name);
    for (std::size_t i = 0; i < gClip.RegisteredNames.size(); ++i)
        if (SameNameIgnoringCase(gClip.RegisteredNames[i], wanted))
            return kFirstRegisteredClipboardFormat + UINT(i);
    // The range holds 0x4000 names. With 0x3FFF stored one more fits and gets 0xFFFF; with 0x4000
    // the call fails.
    if (gClip.RegisteredNames.size() > kLastRegisteredClipboardFormat - kFirstRegisteredClipboardFormat) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    gClip.RegisteredNames.emplace_back(wanted);
    return kFirstRegisteredClipboardFormat + UINT(gClip.RegisteredNames.size() - 1);
}

UINT RegisterClipboardFormatA(const char* name)
{
    return RegisterClipboardFormat(name);
}

int GetClipboardFormatName(UINT format, char* buffer, int maxCount)
{
    // Checking the lower bound first keeps the unsigned subtraction below from wrapping.
    if (format < kFirstRegisteredClipboardFormat || buffer == nullptr || maxCount <= 0)
        return 0;
    const std::size_t index = format - kFirstRegisteredClipboardFormat;
    if (index >= gClip.RegisteredNames.size())
        return 0;
    const std::string& name = gClip.RegisteredNames[index];
    // One place is kept for the terminator: maxCount 4 turns "Sample" into "Sam" and answers 3.
    const std::size_t copied = std::min(name.size(), std::size_t(maxCount - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return int(copied);
}

int GetClipboardFormatNameA(UINT format, char* buffer, int maxCount)
{
    return GetClipboardFormatName(format, buffer, maxCount);
}

void SetClipboardBridge(ClipboardBridge* bridge)
{
    gClip.Bridge = bridge;
}

void ReceiveForeignClipboardText(const std::string& utf8Text)
{
    const HWND previous = gClip.Owner;
    FreeAll();
    // IsChanged is not set here, so receiving the desktop's text does not by itself send it back
    // through the bridge.
    gClip.Owner = nullptr;
    if (HGLOBAL block = MakeTextBlock(Utf8ToCp1251(utf8Text)))
        gClip.Entries.push_back({CF_TEXT, block, /*IsSynthesized=*/false});
    if (previous != nullptr && IsWindow(previous))
        SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
}

void ResetClipboard()
{
    // No window or bridge is notified. Clearing the names below restarts numbering at 0xC000, so
    // format numbers obtained earlier no longer hold.
    FreeAll();
    gClip.IsOpen = false;
    gClip.Opener = nullptr;
    gClip.Owner = nullptr;
    gClip.IsChanged = false;
    gClip.RegisteredNames.clear();
}

BOOL SetClipboardText(HWND owner, std::string_view text)
{
    // Allocated before the clipboard is touched, so a failed allocation leaves the old content in
    // place.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return FALSE;
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text.data(), text.size());
        static_cast<char*>(bytes)[text.size()] = '\0';
        GlobalUnlock(block);
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return FALSE;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_TEXT, block) != nullptr;
    // The clipboard owns the block only once SetClipboardData accepts it; until then each failure
    // path has to free it here.
    if (!taken)
        GlobalFree(block);
    CloseClipboard();
    return taken ? TRUE : FALSE;
}
