#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <array>
#include <cstdint>

// An item-id list: items of a 16-bit little-endian size (counting the size field) followed by
// their data, ended by an item of size 0.
using PItemIDList = const std::uint8_t*;

// The item after this one; nil for nil or for the terminator.
PItemIDList GetNextIDListItem(PItemIDList item);
// The items before the terminator; 0 for nil; -1 for a list longer than 260 items.
Integer GetIDListItemCount(PItemIDList list);
// The last item of non-zero size; the list itself when it starts with the terminator; nil for nil.
PItemIDList GetLastIDListItem(PItemIDList list);

// What the program knows of one special folder of the shell.
struct TcxShellSpecialFolderInfoTableItem
{
    Cardinal Attributes = 0;
    PItemIDList IDList = nullptr;
    AnsiString DisplayName;
    AnsiString PathUpper;
    AnsiString DisplayNameUpper;
};
inline constexpr int kShellSpecialFolderCount = 35;
using TcxShellSpecialFolderTable = std::array<TcxShellSpecialFolderInfoTableItem, kShellSpecialFolderCount>;
const TcxShellSpecialFolderTable& ShellSpecialFolderTable();

// Start-up: OLE for the main thread, shell32 bound late, the special folder table. This platform
// has no shell namespace, so the shell functions stay nil and every folder entry stays empty.
// Shut-down releases everything in reverse.
void InitializeShellSupport();
void FinalizeShellSupport();
bool ShellSupportStarted();
