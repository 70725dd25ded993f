#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <string_view>

// File and folder routines over CP1251 names (mapped through NativePath; '\' is a separator).
// Names compare exactly, as the file system does. They answer false or -1 on failure, as callers
// test the result; errno tells why.

bool FileExists(const AnsiString& fileName); // a file, not a folder
bool DirectoryExists(const AnsiString& directory);
bool CreateDir(const AnsiString& directory);        // the parent must exist
bool ForceDirectories(const AnsiString& directory); // creates the missing parents too; raises
                                                    // EInOutError for an empty name
bool RemoveDir(const AnsiString& directory);        // an empty folder
bool DeleteFile(const AnsiString& fileName);
bool RenameFile(const AnsiString& oldName, const AnsiString& newName); // fails if newName exists
// Copies the bytes (and permission bits) into a temporary file beside newName, then moves it into
// place, so a failure never leaves a half-written copy. With failIfExists an existing newName is
// left alone and FALSE returned. A failure sets the last error (ERROR_FILE_EXISTS for that one).
BOOL CopyFile(const AnsiString& existingName, const AnsiString& newName, BOOL failIfExists);

Int64 FileSize(const AnsiString& fileName); // -1 when it cannot be read

// The modification time of a file in the packed date-and-time form (local time, two-second steps:
// bits 0-4 seconds/2, 5-10 minutes, 11-15 hours, 16-20 day, 21-24 month, 25-31 year-1980);
// -1 when the file is missing or its time cannot be packed.
Integer FileAge(const AnsiString& fileName);
Integer FileDateFromUnixTime(Int64 seconds);    // -1 outside 1980..2107
TDateTime FileDateToDateTime(Integer fileDate); // EConvertError for an impossible date
Integer DateTimeToFileDate(TDateTime dateTime);

// The attributes of find_files.h (faDirectory, faReadOnly, faHidden for dot-names, faArchive for
// files), or -1.
Integer FileGetAttr(const AnsiString& fileName);

AnsiString GetCurrentDir(); // without a trailing separator
bool SetCurrentDir(const AnsiString& directory);

// Why a system call failed, for an errno value, in the program's language ("Файл или папка не
// найдены"); a value without its own text gets a general one with its number.
AnsiString OsErrorText(int error);
// The Windows-shaped error code (sync.h) that stands for an errno value, for SetLastError.
DWORD LastErrorFromErrno(int error);
// A file error's message: the format filled with the name as given, then ". " and the OS's reason
// (Не удалось открыть файл «base\78\org.dat». Файл или папка не найдены).
AnsiString FileErrorMessage(std::string_view format, std::string_view fileName, int error);
