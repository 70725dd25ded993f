#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

// The process's own paths and the per-user folders, all as CP1251 names.

// Records the command line given to main (UTF-8). Without it, the arguments are read from the OS.
void InitCommandLine(int argc, const char* const* argv);
int ParamCount();
AnsiString ParamStr(int index); // 0 is the executable's full name; "" past the last

// The executable's full name, as a NUL-terminated string in buffer, truncated to size - 1
// characters. Returns the length copied, or size when truncated (then the last error is
// ERROR_INSUFFICIENT_BUFFER; 0 when size is 0). Every module
// handle names the executable: the program is one module.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);

// The folder of the executable, with a trailing '/'. Tests point it at a fixture folder.
AnsiString ProgramFolder();
void SetProgramFolderForTests(const AnsiString& folder); // "" returns to the real one

// The folder that holds the program's data set (base/, about/), with a trailing '/': the program
// folder when it has "base/" (a build, or a copy run in place), else "../share/ormilan/" beside it
// (an installed program), else the first "<dir>/ormilan/" with "base/" among $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share). When none has a data set, the program folder.
AnsiString ProgramDataFolder();

// Per-user folders, without a trailing separator: $XDG_DATA_HOME (default ~/.local/share),
// $XDG_CONFIG_HOME (default ~/.config), $TMPDIR (default /tmp). Relative values in the variables
// are ignored, as the folders must not depend on the current folder.
AnsiString AppDataFolder();
AnsiString ConfigFolder();
AnsiString TempFolder();
// The user's documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs when it names
// an existing folder, else the home folder. Without a trailing separator.
AnsiString DocumentsFolder();

// The temporary folder with a trailing '/', as a NUL-terminated string; returns its length, or the
// size needed (with the NUL) when the buffer is too small.
DWORD GetTempPath(DWORD size, char* buffer);
