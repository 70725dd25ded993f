#pragma once

#include "platform/rtl/ansi_string.h"

#include <string>

// The pages the browser control makes itself, as UTF-8 HTML. address and reason are CP1251.

// Shown for every address off this machine: says, in Russian, that it cannot be reached.
std::string OutsidePage(const AnsiString& address);
// Shown when a local page cannot be shown: the address and why.
std::string ErrorPage(const AnsiString& address, const AnsiString& reason);
