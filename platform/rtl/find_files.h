#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <memory>
#include <string_view>

// File attributes, as FindFirst reports and filters them.
inline constexpr Integer faReadOnly = 0x01; // the owner may not write
inline constexpr Integer faHidden = 0x02;   // a name starting with '.' (but not "." or "..")
inline constexpr Integer faSysFile = 0x04;  // devices, sockets, pipes
inline constexpr Integer faVolumeID = 0x08; // never set
inline constexpr Integer faDirectory = 0x10;
inline constexpr Integer faArchive = 0x20; // set on regular files
inline constexpr Integer faAnyFile = 0x3F;

struct FindState; // the open enumeration

struct TSearchRec
{
    Integer Time = 0; // packed date and time, as FileAge gives it
    Int64 Size = 0;
    Integer Attr = 0;
    AnsiString Name;         // CP1251, without the folder
    Integer ExcludeAttr = 0; // the attributes whose entries are skipped
    // Shared because the record is copied like a value; FindClose (or the last copy) ends it.
    std::shared_ptr<FindState> FindHandle;
};

// Lists the entries of a folder that match a mask: "dir\*.txt", "base/78/*.*", "*". '*' matches any
// run of characters and '?' one character; names compare exactly; "*.*" (and any mask ending in
// ".*") also matches names without a dot. Ordinary files are always listed; hidden entries,
// system entries and folders only when attr asks for them. "." and ".." are listed as folders.
// Entries whose UTF-8 names have characters CP1251 lacks are skipped, as their CP1251 names would
// not lead back to them.
//
// Returns 0 and fills rec with the first match, or an error code: ERROR_FILE_NOT_FOUND (2, no entry
// matches), ERROR_PATH_NOT_FOUND (3, no such folder), ERROR_ACCESS_DENIED (5, the folder cannot be
// read). A successful FindFirst must be ended by FindClose.
int FindFirst(const AnsiString& pathWithMask, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);   // 0, or 18 when there are no more entries
void FindClose(TSearchRec& rec); // safe to call twice

// Whether name matches mask, by the rules above.
bool MatchesMask(std::string_view name, std::string_view mask);
