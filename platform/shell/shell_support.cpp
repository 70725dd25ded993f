#include "platform/shell/shell_support.h"

#include "platform/rtl/libraries.h"
#include "platform/rtl/shell.h"

namespace
{
// Longer lists come only from damaged data.
constexpr Integer kMaxIDListItems = 260;

Word ItemSize(PItemIDList item)
{
    return Word(item[0] | (Word(item[1]) << 8));
}

struct ShellState
{
    bool Started = false;
    HMODULE Shell32 = nullptr;
    FARPROC GetFolderLocation = nullptr;
    FARPROC PathFromIDListA = nullptr;
    FARPROC PathFromIDListW = nullptr;
    TcxShellSpecialFolderTable Table;
};

ShellState& State()
{
    static ShellState state;
    return state;
}
}  // namespace

PItemIDList GetNextIDListItem(PItemIDList item)
{
    if (item == nullptr)
        return nullptr;
    const Word size = ItemSize(item);
    return size == 0 ? nullptr : item + size;
}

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

PItemIDList GetLastIDListItem(PItemIDList list)
{
    if (list == nullptr)
        return nullptr;
    PItemIDList last = list;
    for (PItemIDList item = list; ItemSize(item) != 0; item += ItemSize(item))
        last = item;
    return last;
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
        state.PathFromIDListA = GetProcAddress(state.Shell32, "SHGetPathFromIDListA");
        state.PathFromIDListW = GetProcAddress(state.Shell32, "SHGetPathFromIDListW");
    }
    // No special folder can be located here: every entry stays empty and start-up goes on.
    for (TcxShellSpecialFolderInfoTableItem& entry : state.Table)
        entry = {};
    state.Started = true;
}

void FinalizeShellSupport()
{
    ShellState& state = State();
    if (!state.Started)
        return;
    for (TcxShellSpecialFolderInfoTableItem& entry : state.Table)
        entry = {};
    if (state.Shell32 != nullptr)
        FreeLibrary(state.Shell32);
    state.Shell32 = nullptr;
    state.GetFolderLocation = state.PathFromIDListA = state.PathFromIDListW = nullptr;
    OleUninitialize();
    state.Started = false;
}

bool ShellSupportStarted()
{
    return State().Started;
}
