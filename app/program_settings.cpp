/*
 * Loads and stores the start-up choices and the colour scheme in the registry. Each read passes
 * through a helper that checks presence and type before fetching the value, and answers nothing
 * when it is unusable; the caller then keeps what it had. The scheme is read apart from the other
 * values and depends on the region name having been written before.
 */
#include "app/program_settings.h"

#include "platform/classes/registry.h"

#include <array>

namespace
{
constexpr auto kSchemeValue = "Цветовая схема"_cpv;
constexpr auto kSkipDialogValue = "Скрывать заставку после старта"_cpv;
constexpr auto kRegionCodeValue = "Регион по умолчанию"_cpv;
constexpr auto kRegionNameValue = "Регион по умолчанию - название"_cpv;
constexpr std::array<std::string_view, 3> kSchemeNames = {"Blue", "Black", "Silver"};

bool HasValueOfType(TRegistry& registry, std::string_view name, TRegDataType type)
{
    return registry.ValueExists(AnsiString(name)) && registry.GetDataType(AnsiString(name)) == type;
}

std::optional<AnsiString> ReadUsableString(TRegistry& registry, std::string_view name)
{
    // The size is tested before the read, so an oversized value is never loaded. The limit is one
    // above the longest name, 256, which leaves room for a terminator; the length of the text
    // itself is tested again after reading.
    if (!HasValueOfType(registry, name, rdString) ||
        registry.GetDataSize(AnsiString(name)) > Integer(kMaxRegionNameLength) + 1)
        return std::nullopt;
    AnsiString text = registry.ReadString(AnsiString(name));
    if (text.empty() || text.size() > kMaxRegionNameLength)
        return std::nullopt;
    return text;
}

std::optional<Integer> ReadUsableInteger(TRegistry& registry, std::string_view name)
{
    if (!HasValueOfType(registry, name, rdInteger))
        return std::nullopt;
    return registry.ReadInteger(AnsiString(name));
}

// The folder of a region is "base\<code>\": codes of 0 or less name no data set, and codes far
// beyond any real region are damage, not choices.
bool IsUsableRegionCode(Integer code) { return code > 0 && code < 1000000; }
} // namespace

ProgramSettings::ProgramSettings() : RegionName("Ормилан"_cp) {}

AnsiString ProgramSettingsKey() { return "\\Software\\Тальвир\\Ормилан2010"_cp; }

std::optional<AnsiString> ReadStoredColorScheme()
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(ProgramSettingsKey()) || !registry.ValueExists(AnsiString(kRegionNameValue)))
        return std::nullopt;
    const std::optional<AnsiString> name = ReadUsableString(registry, kSchemeValue);
    if (!name)
        return std::nullopt;
    // The comparison is exact, so "blue" is not taken for "Blue" and reads as no stored scheme.
    for (std::string_view known : kSchemeNames)
        if (*name == known)
            return name;
    return std::nullopt;
}

void ReadStartupSettings(ProgramSettings& settings)
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(ProgramSettingsKey()))
        return;
    // Only 0 and 1 count as answers: a stored 2 leaves the flag as the caller set it.
    if (const std::optional<Integer> skip = ReadUsableInteger(registry, kSkipDialogValue); skip && (*skip == 0 || *skip == 1))
        settings.SkipRegionDialog = *skip == 1;
    // Codes 1 to 999999 pass. Each value is judged by itself, so a damaged code does not keep a
    // good name from being read.
    if (const std::optional<Integer> code = ReadUsableInteger(registry, kRegionCodeValue); code && IsUsableRegionCode(*code))
        settings.RegionCode = *code;
    if (const std::optional<AnsiString> name = ReadUsableString(registry, kRegionNameValue))
        settings.RegionName = *name;
}

void WriteStartupSettings(const ProgramSettings& settings)
{
    TRegistry registry;
    // A key that cannot be opened or created ends the write silently: nothing is stored and the
    // caller is not told.
    if (!registry.OpenKey(ProgramSettingsKey(), true))
        return;
    registry.WriteBool(AnsiString(kSkipDialogValue), settings.SkipRegionDialog);
    registry.WriteInteger(AnsiString(kRegionCodeValue), settings.RegionCode);
    // This value also unlocks the stored colour scheme: ReadStoredColorScheme answers nothing
    // until it exists, even if WriteColorScheme has run.
    registry.WriteString(AnsiString(kRegionNameValue), settings.RegionName);
}

void WriteColorScheme(const AnsiString& name)
{
    TRegistry registry;
    if (registry.OpenKey(ProgramSettingsKey(), true))
        registry.WriteString(AnsiString(kSchemeValue), name);
}
