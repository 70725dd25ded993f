#pragma once

#include "platform/rtl/ansi_string.h"

#include <string>
#include <string_view>

// Page text and addresses at the edges of the browser control. Pages arrive as bytes in
// windows-1251 or UTF-8; litehtml reads UTF-8. Addresses are the program's own strings, CP1251.

// True when a <meta> tag near the start of the page names windows-1251 as its charset.
bool DeclaresWindows1251(std::string_view pageBytes);

// The page as UTF-8: converted from windows-1251 when the page declares it, else taken as UTF-8.
std::string DecodePageBytes(std::string_view pageBytes);

// Text for an HTML page: &, <, > and " become entities.
std::string EscapeHtml(std::string_view text);

// The address of a link as the program sees it before any navigation: blanks become "%20", and
// an address with a scheme and a host but no path gets the root "/" after the host, as browsers
// normalise it ("rubric://Аптеки" becomes "rubric://Аптеки/"; the program drops that last
// character again when it reads the rubric name).
AnsiString LinkAddress(std::string_view href);

// The address a link leads to: absolute as written, relative ones against the page's address.
// A link of a written document (address "about:blank") has nothing to resolve against and
// stays as written.
AnsiString ResolveAddress(std::string_view baseAddress, std::string_view href);

// Where an address leads.
enum class AddressKind
{
    Blank, // "about:blank": an empty document
    LocalFile,
    Outside, // the network and every scheme the control cannot serve
};
AddressKind KindOfAddress(std::string_view address);

// Every "%" and two hexadecimal digits made the byte they stand for; a "%" without them stays.
AnsiString PercentDecodeBytes(std::string_view text);

// The local path of a "file:" address or of a plain absolute path: the scheme and the extra
// slashes go, "%20" and its kin are decoded, and backslashes become slashes.
AnsiString LocalPathOfAddress(std::string_view address);

// The "file:///..." address of a local path.
AnsiString AddressOfLocalPath(std::string_view path);
