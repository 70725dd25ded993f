#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <optional>

// The program's four settings under the current user's key "\Software\Тальвир\Ормилан2010".
// Reads open the key read-only and writes open it with creation; a key that cannot be opened
// leaves the defaults. A value that is missing, of the wrong type or outside what the program
// can use (a region code below 1, a name too long for a caption, a scheme no skin has) reads as
// missing, so a hostile or damaged store never stops the start-up.
struct ProgramSettings
{
    bool SkipRegionDialog = false;
    Integer RegionCode = 78;
    AnsiString RegionName;  // "Ормилан" by default
    ProgramSettings();
};

// The longest region name kept: more than any caption can show.
inline constexpr std::size_t kMaxRegionNameLength = 255;

// The stored scheme name, only when the stored region name exists (the scheme belongs to a
// program that has started once) and the name is one of "Blue", "Black" and "Silver".
std::optional<AnsiString> ReadStoredColorScheme();
// Overwrites each of the three start-up values that is stored and usable.
void ReadStartupSettings(ProgramSettings& settings);
void WriteStartupSettings(const ProgramSettings& settings);
void WriteColorScheme(const AnsiString& name);

// The key's path, for tests.
AnsiString ProgramSettingsKey();
