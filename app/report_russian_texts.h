#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

// The report engine's texts that reach the program's users (the preview, its find box, the print
// dialog, the progress window, build errors) in Russian, by the engine's string number; empty for
// the others (band and format names of the designer), which keep the engine's own.
AnsiString RussianReportText(Integer id);
