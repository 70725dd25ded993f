#pragma once

#include "platform/rtl/ansi_string.h"

#include <cstddef>
#include <string>

// The bytes of a local file the browser shows or draws (a page, a picture, a style sheet).
// Raises EWebBrowserError when the file is missing, unreadable or longer than limit bytes; a
// file is never read past the limit.
std::string ReadWebFile(const AnsiString& path, std::size_t limit);
