#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <vector>

// What LB_DIR and CB_DIR (and callers filling a list of file names) put in a list: the entries of
// one folder that match a mask, chosen by DDL_ attributes.
inline constexpr UINT DDL_READWRITE = 0x0000;  // plain files, without the attributes below
inline constexpr UINT DDL_READONLY = 0x0001;
inline constexpr UINT DDL_HIDDEN = 0x0002;
inline constexpr UINT DDL_SYSTEM = 0x0004;
inline constexpr UINT DDL_DIRECTORY = 0x0010;  // sub-folders, written "[name]"
inline constexpr UINT DDL_ARCHIVE = 0x0020;
inline constexpr UINT DDL_POSTMSGS = 0x2000;
inline constexpr UINT DDL_DRIVES = 0x4000;     // there are no drive letters here: adds nothing
inline constexpr UINT DDL_EXCLUSIVE = 0x8000;  // only entries with a requested attribute

// The most names one listing gives; a larger folder is refused (the list would run out of room).
inline constexpr std::size_t kMaxDirectoryListing = 32767;

enum class DirectoryListingResult
{
    Ok,
    NoFolder,  // the folder does not exist or cannot be read
    TooMany,   // more than kMaxDirectoryListing entries qualify
};

// Fills names, in case-insensitive order, with the entries of the folder of pathPattern
// ("base\78\*.txt", "*.*"; an empty pattern means "*.*") that the flags ask for. A file qualifies when
// its mask matches and every one of its read-only, hidden and system attributes is requested;
// with DDL_EXCLUSIVE it must also have a requested attribute (archive counts). Folders qualify
// with DDL_DIRECTORY whatever the mask, as a listing must let the user move between them; "."
// is left out and ".." kept, both as "[..]"-style entries. Names are CP1251.
DirectoryListingResult ListDirectory(UINT flags, const AnsiString& pathPattern, std::vector<AnsiString>& names);
