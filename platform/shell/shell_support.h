#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/shell/shell_namespace.h"

#include <array>
#include <cstdint>

// The item after this one; nil for nil or for the terminator.
PItemIDList GetNextIDListItem(PItemIDList item);
// The items before the terminator; 0 for nil; -1 for a list longer than 260 items.
Integer GetIDListItemCount(PItemIDList list);
// The last item of non-zero size; the list itself when it starts with the terminator; nil for nil.
PItemIDList GetLastIDListItem(PItemIDList list);

// The desktop folder; raises EOleError when the shell cannot give it.
InterfacePtr<IShellFolder> GetDesktopShellFolder();
// The shared shell allocator, asked for once and kept; nil when the shell has none.
IMalloc* GetShellMalloc();
// Frees a list through the shared allocator; nil is ignored.
void FreeIDList(PItemIDList list);
// The file-system path of a list, empty for nil or when the shell knows none.
WideString GetIDListPath(PItemIDList list);
// The text of a name the shell answered about an item. A wide answer's buffer is freed here; an
// offset answer is read only inside the item (up to its end or the first zero); an answer of
// another kind leaves the result as it was.
void StrRetToWideString(STRRET& answer, PItemIDList item, WideString& result);
// With full set: the path when the list has one, else the in-folder names of all its items
// joined with "\". Without: the name of the last item in its parent folder.
void GetIDListDisplayName(PItemIDList list, bool full, AnsiString& text);

// What the program knows of one special folder of the shell.
struct TcxShellSpecialFolderInfoTableItem
{
    Cardinal Attributes = 0;            // SFGAO_FOLDER and SFGAO_HIDDEN only
    PItemIDList IDList = nullptr;       // owned, freed through the shell allocator
    AnsiString DisplayName;
    AnsiString PathUpper;
    AnsiString DisplayNameUpper;
};
inline constexpr int kShellSpecialFolderCount = 35;
using TcxShellSpecialFolderTable = std::array<TcxShellSpecialFolderInfoTableItem, kShellSpecialFolderCount>;
const TcxShellSpecialFolderTable& ShellSpecialFolderTable();

// Start-up: OLE for the main thread, shell32 bound late, two start-up mutexes, and the table of
// the special folders 0 to 34 (a folder the shell cannot locate or describe keeps an empty entry
// and start-up goes on). Shut-down releases everything in reverse.
void InitializeShellSupport();
void FinalizeShellSupport();
bool ShellSupportStarted();
