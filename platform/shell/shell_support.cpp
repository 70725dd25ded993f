/*
 * Walks item-id lists, turns them into names and paths through shell32 entries, and keeps a table
 * of special folders filled at start-up. InitializeShellSupport binds the entries and then fills
 * the table, which calls back into the list and name functions here; FinalizeShellSupport undoes
 * this in an order that keeps the allocator usable until the lists are freed. One ShellState holds
 * the bindings, the cached allocator and the table, with no lock around it.
 */
#include "platform/shell/shell_support.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/shell.h"
#include "platform/rtl/sync.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Longer lists come only from damaged data.
constexpr Integer kMaxIDListItems = 260;
constexpr ULONG kFolderAttributeMask = SFGAO_FOLDER | SFGAO_HIDDEN;
constexpr int kPathLength = 261;

// Reads the size byte by byte, so the item needs no alignment: bytes 0x14 0x01 give 0x0114, which
// is 276.
Word ItemSize(PItemIDList item)
{
    return Word(item[0] | (Word(item[1]) << 8));
}

struct ShellState
{
    bool Started = false;
    HMODULE Shell32 = nullptr;
    FARPROC GetFolderLocation = nullptr;
    FARPROC Ordinal2 = nullptr;
    FARPROC Ordinal4 = nullptr;
    FARPROC PathFromIDListA = nullptr;
    FARPROC PathFromIDListW = nullptr;
    HANDLE FirstMutex = nullptr;
    HANDLE SecondMutex = nullptr;
    InterfacePtr<IMalloc> Malloc;
    TcxShellSpecialFolderTable Table;
};

ShellState& State()
{
    static ShellState state;
    return state;
}

// A shell32 entry: the one bound at start-up, or looked up now for calls made outside it.
FARPROC ShellEntry(const char* name)
{
    ShellState& state = State();
    HMODULE module = state.Shell32 != nullptr ? state.Shell32 : GetModuleHandle("shell32.dll");
    return module != nullptr ? GetProcAddress(module, name) : nullptr;
}

// An export named by its ordinal, as the binding table takes it.
const char* Ordinal(std::uintptr_t ordinal)
{
    return reinterpret_cast<const char*>(ordinal);
}

// The cast is unchecked, so F must match the entry's real signature; a missing entry stays null
// for the caller to test.
template <typename F>
F Entry(const char* name)
{
    return reinterpret_cast<F>(ShellEntry(name));
}

// A one-item list: the item and a terminator, zeroed, from the shell allocator.
std::uint8_t* CopyItem(PItemIDList item)
{
    const Word size = ItemSize(item);
    IMalloc* malloc = GetShellMalloc();
    if (malloc == nullptr)
        throw EOleError("The shell has no allocator");
    // Four extra bytes leave room for the terminator: an item of 20 bytes gets 24, and the zeros
    // at offset 20 read as an item of size 0.
    auto* copy = static_cast<std::uint8_t*>(malloc->Alloc(ULONG(size) + 4));
    if (copy == nullptr)
        throw EOleError("The shell allocator is out of memory");
    std::memset(copy, 0, std::size_t(size) + 4);
    std::memcpy(copy, item, size);
    return copy;
}

AnsiString NameOf(IShellFolder* folder, PItemIDList item, DWORD flags)
{
    STRRET answer;
    WideString name;
    if (SUCCEEDED(folder->GetDisplayNameOf(item, flags, &answer)))
        StrRetToWideString(answer, item, name);
    return Utf16ToCp1251(name);
}

void ClearEntry(TcxShellSpecialFolderInfoTableItem& entry)
{
    FreeIDList(entry.IDList);
    entry = {};
}

void FillSpecialFolderTable()
{
    auto locate = Entry<TSHGetSpecialFolderLocation>("SHGetSpecialFolderLocation");
    for (int csidl = 0; csidl < kShellSpecialFolderCount; ++csidl) {
        TcxShellSpecialFolderInfoTableItem& entry = State().Table[std::size_t(csidl)];
        // Overwrites without freeing, so the table must hold no lists at this point.
        entry = {};
        std::uint8_t* list = nullptr;
        if (locate == nullptr || FAILED(locate(nullptr, csidl, &list)) || list == nullptr)
            continue;
        // Stored before the calls that can throw, so that FreeSpecialFolderTable still finds the
        // list to free.
        entry.IDList = list;
        GetIDListDisplayName(list, false, entry.DisplayName);
        entry.DisplayNameUpper = AnsiUpperCase(entry.DisplayName);
        entry.PathUpper = AnsiUpperCase(Utf16ToCp1251(GetIDListPath(list)));
        ULONG attributes = kFolderAttributeMask;
        PItemIDList last = GetLastIDListItem(list);
        // A folder the shell cannot describe is left out rather than ending the start-up.
        if (FAILED(GetDesktopShellFolder()->GetAttributesOf(1, &last, &attributes))) {
            ClearEntry(entry);
            continue;
        }
        entry.Attributes = attributes & kFolderAttributeMask;
    }
}

void FreeSpecialFolderTable()
{
    TcxShellSpecialFolderTable& table = State().Table;
    for (TcxShellSpecialFolderInfoTableItem& entry : table) {
        FreeIDList(entry.IDList);
        entry.IDList = nullptr;
    }
    for (TcxShellSpecialFolderInfoTableItem& entry : table)
        entry = {};
}
}  // namespace

// A step from the last item yields the terminator, not null; only a step from the terminator gives
// null.
PItemIDList GetNextIDListItem(PItemIDList item)
{
    if (item == nullptr)
        return nullptr;
    const Word size = ItemSize(item);
    return size == 0 ? nullptr : item + size;
}

// Returns -1 once a 261st item is found; a list of exactly 260 is still counted.
Integer GetIDListItemCount(PItemIDList list)
{
    if (list == nullptr)
        return 0;
    Integer count = 0;
    for (PItemIDList item = list; ItemSize(item) != 0; item += ItemSize(item)) {
        if (count == kMaxIDListItems)
            return -1;
        ++count;
    }
    return count;
}

// An empty list returns its own start, which is the terminator. The walk has no item limit, so the
// list must be terminated.
PItemIDList GetLastIDListItem(PItemIDList list)
{
    if (list == nullptr)
        return nullptr;
    PItemIDList last = list;
    for (PItemIDList item = list; ItemSize(item) != 0; item += ItemSize(item))
        last = item;
    return last;
}

InterfacePtr<IShellFolder> GetDesktopShellFolder()
{
    auto getDesktop = Entry<TSHGetDesktopFolder>("SHGetDesktopFolder");
    IShellFolder* folder = nullptr;
    const HRESULT result = getDesktop != nullptr ? getDesktop(&folder) : E_NOTIMPL;
    if (FAILED(result) || folder == nullptr)
        throw EOleError("The shell has no desktop folder");
    return InterfacePtr<IShellFolder>::Adopt(folder);
}

// The pointer is borrowed: the state keeps the reference until FinalizeShellSupport, so callers
// must not release it. A failed lookup is not cached and is tried again at the next call.
IMalloc* GetShellMalloc()
{
    ShellState& state = State();
    if (!state.Malloc) {
        IMalloc* malloc = nullptr;
        if (auto getMalloc = Entry<TSHGetMalloc>("SHGetMalloc"); getMalloc != nullptr && SUCCEEDED(getMalloc(&malloc)))
            state.Malloc = InterfacePtr<IMalloc>::Adopt(malloc);
    }
    return state.Malloc.Get();
}

void FreeIDList(PItemIDList list)
{
    if (list == nullptr)
        return;
    if (IMalloc* malloc = GetShellMalloc())
        malloc->Free(const_cast<std::uint8_t*>(list));
}

WideString GetIDListPath(PItemIDList list)
{
    if (list == nullptr)
        return {};
    // While started, only the bound pointer counts, and a null one falls through to the ANSI
    // entry. A wide entry that is present but fails ends the search with an empty path.
    if (auto wide = reinterpret_cast<TSHGetPathFromIDListW>(
            State().Started ? State().PathFromIDListW : ShellEntry("SHGetPathFromIDListW"))) {
        WideChar buffer[kPathLength] = {};
        if (!wide(list, buffer))
            return {};
        buffer[kPathLength - 1] = 0;
        return WideString(buffer);
    }
    if (auto ansi = reinterpret_cast<TSHGetPathFromIDListA>(
            State().Started ? State().PathFromIDListA : ShellEntry("SHGetPathFromIDListA"))) {
        char buffer[kPathLength] = {};
        if (!ansi(list, buffer))
            return {};
        buffer[kPathLength - 1] = 0;
        return Cp1251ToUtf16(buffer);
    }
    return {};
}

void StrRetToWideString(STRRET& answer, PItemIDList item, WideString& result)
{
    switch (answer.uType) {
    case STRRET_WSTR:
        result = answer.pOleStr != nullptr ? WideString(answer.pOleStr) : WideString();
        if (answer.pOleStr != nullptr)
            if (IMalloc* malloc = GetShellMalloc())
                malloc->Free(answer.pOleStr);
        // Cleared after the free so that converting the same answer twice cannot free the text
        // twice.
        answer.pOleStr = nullptr;
        break;
    case STRRET_OFFSET: {
        const Word size = item != nullptr ? ItemSize(item) : 0;
        if (answer.uOffset >= size) {
            result.clear();
            break;
        }
        const char* text = reinterpret_cast<const char*>(item) + answer.uOffset;
        // Limits the search to the item: size 20 and offset 4 leave 16 bytes, and text without a
        // zero ends there.
        const std::size_t room = size - answer.uOffset;
        result = Cp1251ToUtf16(std::string_view(text, std::find(text, text + room, '\0') - text));
        break;
    }
    case STRRET_CSTR: {
        const char* end = std::find(answer.cStr, answer.cStr + sizeof(answer.cStr), '\0');
        result = Cp1251ToUtf16(std::string_view(answer.cStr, std::size_t(end - answer.cStr)));
        break;
    }
    default:
        break;
    }
}

void GetIDListDisplayName(PItemIDList list, bool full, AnsiString& text)
{
    text.clear();
    if (full) {
        // A path from the shell wins; a list without one falls through to names joined level by
        // level.
        text = Utf16ToCp1251(GetIDListPath(list));
        if (!text.empty())
            return;
    }
    InterfacePtr<IShellFolder> folder = GetDesktopShellFolder();
    // The number of folders to descend. For three items the short form gives 2: it binds two and
    // names the third in its parent. The full form gives 3, since each item is named on the way.
    // An empty list gives -1 in the short form, so the loop is skipped and the desktop is asked
    // about the list itself.
    const Integer count = std::max(GetIDListItemCount(list), 0) + (full ? 1 : 0) - 1;
    PItemIDList item = list;
    for (Integer i = 0; i < count && item != nullptr; ++i) {
        // Each folder is asked about one level, so the item is cut out of the list; the walk goes
        // on in the caller's list, not in the copy.
        std::uint8_t* single = CopyItem(item);
        item = GetNextIDListItem(item);
        if (full) {
            const AnsiString name = NameOf(folder.Get(), single, SHGDN_INFOLDER);
            if (!text.empty())
                text += '\\';
            text += name;
        }
        void* child = nullptr;
        const HRESULT bound = folder->BindToObject(single, nullptr, IShellFolder::IID, &child);
        FreeIDList(single);
        // The full form keeps the names joined so far, so a last item that cannot be opened as a
        // folder still appears in the text; the short form stays empty.
        if (FAILED(bound) || child == nullptr)
            return;
        folder = InterfacePtr<IShellFolder>::Adopt(static_cast<IShellFolder*>(child));
    }
    if (!full)
        text = NameOf(folder.Get(), item, SHGDN_NORMAL);
}

const TcxShellSpecialFolderTable& ShellSpecialFolderTable()
{
    return State().Table;
}

void InitializeShellSupport()
{
    ShellState& state = State();
    if (state.Started)
        return;
    OleInitialize(nullptr);
    state.Shell32 = LoadLibraryA("shell32.dll");
    if (state.Shell32 != nullptr) {
        state.GetFolderLocation = GetProcAddress(state.Shell32, "SHGetFolderLocation");
        state.Ordinal2 = GetProcAddress(state.Shell32, Ordinal(2));
        state.Ordinal4 = GetProcAddress(state.Shell32, Ordinal(4));
        state.PathFromIDListA = GetProcAddress(state.Shell32, "SHGetPathFromIDListA");
        state.PathFromIDListW = GetProcAddress(state.Shell32, "SHGetPathFromIDListW");
    }
    state.FirstMutex = CreateMutex(nullptr, TRUE, nullptr);
    state.SecondMutex = CreateMutex(nullptr, TRUE, nullptr);
    // Set before the fill, so that GetIDListPath uses the entries just bound and
    // FinalizeShellSupport still cleans up if the fill throws.
    state.Started = true;
    FillSpecialFolderTable();
}

void FinalizeShellSupport()
{
    ShellState& state = State();
    if (!state.Started)
        return;
    // The lists go first, while the allocator is held; the allocator goes before the library,
    // whose code its release may run.
    FreeSpecialFolderTable();
    if (state.SecondMutex != nullptr)
        CloseHandle(state.SecondMutex);
    state.SecondMutex = nullptr;
    state.Malloc.Reset();
    if (state.Shell32 != nullptr)
        FreeLibrary(state.Shell32);
    state.Shell32 = nullptr;
    state.GetFolderLocation = state.Ordinal2 = state.Ordinal4 = nullptr;
    state.PathFromIDListA = state.PathFromIDListW = nullptr;
    if (state.FirstMutex != nullptr)
        CloseHandle(state.FirstMutex);
    state.FirstMutex = nullptr;
    OleUninitialize();
    state.Started = false;
}

bool ShellSupportStarted()
{
    return State().Started;
}
