#pragma once

#include "platform/rtl/ansi_string.h"

#include <functional>

// Shows an information box with one OK button: through the handler when one is installed, else the
// class library's message dialog once the application objects exist, else nothing.
using InformationBoxHandler = std::function<void(const AnsiString& text)>;
// Answers the previous handler.
InformationBoxHandler SetInformationBoxHandler(InformationBoxHandler handler);
void ShowInformationBox(const AnsiString& text);

// For operations the program does not offer: the default cursor, "Function not yet implemented" in
// an information box, then the current operation ends silently (EAbort).
[[noreturn]] void ReportNotImplemented();
