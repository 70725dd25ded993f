#pragma once

#include "platform/rtl/ansi_string.h"

#include <string>
#include <string_view>

// Names of files are CP1251 in the system and UTF-8 on disk. The system writes relative paths with
// '\' ("base\78\"); every function here accepts both '\' and '/' as separators in its input, and
// the ones that add a separator add '/'.
inline constexpr char PathDelim = '/';
inline constexpr std::string_view DriveDelim = ""; // no drives
inline constexpr char PathSep = ':';               // between entries of a search path

inline bool IsPathDelimiter(char c)
{
    return c == '/' || c == '\\';
}

// The name to hand to the OS: '\' becomes '/', CP1251 becomes UTF-8.
std::string NativePath(std::string_view cp1251Name);
// A name the OS gave us (UTF-8) as the system's CP1251; characters the code page lacks become '?'.
AnsiString SystemPath(std::string_view utf8Name);

// "dir\sub\name.ext": path "dir\sub\", dir "dir\sub", name "name.ext", extension ".ext".
AnsiString ExtractFilePath(std::string_view fileName);
AnsiString ExtractFileDir(std::string_view fileName); // keeps the delimiter of the root "/"
AnsiString ExtractFileName(std::string_view fileName);
AnsiString ExtractFileExt(std::string_view fileName); // "" when the name has no dot
AnsiString ChangeFileExt(std::string_view fileName, std::string_view extension);
AnsiString IncludeTrailingPathDelimiter(std::string_view path);
AnsiString ExcludeTrailingPathDelimiter(std::string_view path); // the root "/" stays "/"

// The absolute form of a name, relative names taken from the current folder; "." and ".." steps
// and doubled separators are resolved by text, without touching the disk. Separators become '/';
// a trailing separator is kept.
AnsiString ExpandFileName(std::string_view fileName);

// destName as seen from the folder of baseName ("a/b/x.txt", "a/c/y.txt" -> "../c/y.txt").
// baseName is a file name: a folder given as base must end with a separator. Both are expanded
// first; names are compared exactly.
AnsiString ExtractRelativePath(std::string_view baseName, std::string_view destName);
