#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

class TCustomIniFile;

// What a manager passes to its layout-load and layout-save handlers: the settings file, the
// section the layout is kept under, the store's kind (1 registry, 0 INI text) and the delimiter
// between a section and its subsections.
struct TdxBarLayoutEventArgs
{
    TCustomIniFile* IniFile = nullptr;
    AnsiString BaseSection;
    Integer StoreKind = 0;
    AnsiString Delimiter = ".";
};
