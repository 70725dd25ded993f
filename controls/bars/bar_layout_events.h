#pragma once

#include "platform/rtl/ansi_string.h"

class TCustomIniFile;

// What a manager passes to its layout-load and layout-save handlers: the settings file and the
// section the layout is kept under.
struct TdxBarLayoutEventArgs
{
    TCustomIniFile* IniFile = nullptr;
    AnsiString BaseSection;
};
