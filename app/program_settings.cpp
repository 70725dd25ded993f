#include "app/program_settings.h"

#include "platform/classes/registry.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace
{
constexpr auto kSchemeValue = "Цветовая схема"_cpv;
constexpr auto kSkipDialogValue = "Скрывать заставку после старта"_cpv;
constexpr auto kRegionCodeValue = "Регион по умолчанию"_cpv;
constexpr auto kRegionNameValue = "Регион по умолчанию - название"_cpv;
constexpr auto kPlaceKey = "Окно"_cpv;
constexpr auto kPlaceLeft = "Слева"_cpv;
constexpr auto kPlaceTop = "Сверху"_cpv;
constexpr auto kPlaceWidth = "Ширина"_cpv;
constexpr auto kPlaceHeight = "Высота"_cpv;
constexpr auto kPlaceMaximised = "Развёрнуто"_cpv;
// Smaller than this the window cannot show its ribbon; larger is no screen's.
constexpr Integer kMinPlaceWidth = 300, kMinPlaceHeight = 200, kMaxPlaceSide = 100000;
constexpr std::array<std::string_view, 3> kSchemeNames = {"Blue", "Black", "Silver"};

bool HasValueOfType(TRegistry& registry, std::string_view name, TRegDataType type)
{
    return registry.ValueExists(AnsiString(name)) && registry.GetDataType(AnsiString(name)) == type;
}

std::optional<AnsiString> ReadUsableString(TRegistry& registry, std::string_view name)
{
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
    if (const std::optional<Integer> skip = ReadUsableInteger(registry, kSkipDialogValue); skip && (*skip == 0 || *skip == 1))
        settings.SkipRegionDialog = *skip == 1;
    if (const std::optional<Integer> code = ReadUsableInteger(registry, kRegionCodeValue); code && IsUsableRegionCode(*code))
        settings.RegionCode = *code;
    if (const std::optional<AnsiString> name = ReadUsableString(registry, kRegionNameValue))
        settings.RegionName = *name;
}

void WriteStartupSettings(const ProgramSettings& settings)
{
    TRegistry registry;
    if (!registry.OpenKey(ProgramSettingsKey(), true))
        return;
    registry.WriteBool(AnsiString(kSkipDialogValue), settings.SkipRegionDialog);
    registry.WriteInteger(AnsiString(kRegionCodeValue), settings.RegionCode);
    registry.WriteString(AnsiString(kRegionNameValue), settings.RegionName);
}

void WriteColorScheme(const AnsiString& name)
{
    TRegistry registry;
    if (registry.OpenKey(ProgramSettingsKey(), true))
        registry.WriteString(AnsiString(kSchemeValue), name);
}

namespace
{
AnsiString WindowPlaceKey() { return ProgramSettingsKey() + "\\" + AnsiString(kPlaceKey); }
} // namespace

std::optional<WindowPlace> ReadWindowPlace()
{
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(WindowPlaceKey()))
        return std::nullopt;
    const auto left = ReadUsableInteger(registry, kPlaceLeft);
    const auto top = ReadUsableInteger(registry, kPlaceTop);
    const auto width = ReadUsableInteger(registry, kPlaceWidth);
    const auto height = ReadUsableInteger(registry, kPlaceHeight);
    const auto maximised = ReadUsableInteger(registry, kPlaceMaximised);
    if (!left || !top || !width || !height || !maximised || *width < kMinPlaceWidth || *height < kMinPlaceHeight ||
        *width > kMaxPlaceSide || *height > kMaxPlaceSide || std::abs(*left) > kMaxPlaceSide ||
        std::abs(*top) > kMaxPlaceSide)
        return std::nullopt;
    return WindowPlace{TRect{*left, *top, *left + *width, *top + *height}, *maximised != 0};
}

void WriteWindowPlace(const WindowPlace& place)
{
    TRegistry registry;
    if (!registry.OpenKey(WindowPlaceKey(), true))
        return;
    registry.WriteInteger(AnsiString(kPlaceLeft), place.Normal.Left);
    registry.WriteInteger(AnsiString(kPlaceTop), place.Normal.Top);
    registry.WriteInteger(AnsiString(kPlaceWidth), place.Normal.Width());
    registry.WriteInteger(AnsiString(kPlaceHeight), place.Normal.Height());
    registry.WriteBool(AnsiString(kPlaceMaximised), place.Maximised);
}

namespace
{
// The place the window had once the start-up had shown it: kept only when the user changed it,
// so that a run in which the window was not moved writes nothing.
std::optional<WindowPlace> gShownPlace;

std::optional<WindowPlace> CurrentPlace(TCustomForm* form)
{
    WINDOWPLACEMENT placement{};
    if (!form->HandleAllocated() || !GetWindowPlacement(form->GetHandle(), &placement))
        return std::nullopt;
    // A window closed while minimised comes back as it stood before.
    const bool maximised = placement.showCmd == SW_SHOWMAXIMIZED ||
                           (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED) != 0);
    return WindowPlace{TRect(placement.rcNormalPosition), maximised};
}
} // namespace

void RestoreWindowPlace(TCustomForm* form)
{
    gShownPlace.reset();
    std::optional<WindowPlace> place = ReadWindowPlace();
    if (!place)
        return;
    // A place kept on a larger or another screen is brought back onto this one.
    const TRect work = Screen()->WorkAreaRect();
    TRect& r = place->Normal;
    const Integer width = std::min(r.Width(), work.Width());
    const Integer height = std::min(r.Height(), work.Height());
    const Integer left = std::clamp(r.Left, work.Left, work.Right - width);
    const Integer top = std::clamp(r.Top, work.Top, work.Bottom - height);
    form->SetPosition(poDesigned);
    form->SetBoundsRect(TRect{left, top, left + width, top + height});
    if (place->Maximised)
        form->SetWindowState(wsMaximized);
}

void NoteShownWindowPlace(TCustomForm* form)
{
    gShownPlace = CurrentPlace(form);
}

void KeepWindowPlace(TCustomForm* form)
{
    const std::optional<WindowPlace> place = CurrentPlace(form);
    if (!place || !gShownPlace)
        return;
    if (place->Normal != gShownPlace->Normal || place->Maximised != gShownPlace->Maximised)
        WriteWindowPlace(*place);
}
