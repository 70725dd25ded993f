#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/types.h"

// The localisation callback of the engine's texts: an application may answer a resource id with
// its own text; an empty answer falls back to the string table.
class TfrLocale
{
public:
    TDelegate<AnsiString(Integer id)> OnLocalize;
    AnsiString Translate(Integer id) const { return OnLocalize ? OnLocalize(id) : AnsiString(); }
};

TfrLocale& ReportLocale();
