// Shared by the form placement fuzz targets: the first byte of the input chooses how the rest is
// read, as the settings store's text (odd), as the program's dialogs keep it, or as an INI file's
// text (even), whose values are then given to the placement as the plain texts an INI file holds.
// Either way the placement reads and writes an in-memory settings store: a store on disk would
// flush a file per value written and hold a target to a few runs a second. A form is built
// around a placement, restored, painted, saved, restored and saved again: what it restores it
// must save to the same text both times.
#pragma once

#include "stored_input.h"

#include "platform/classes/ini_files.h"
#include "platform/classes/registry.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/verify.h"
#include "utilctl/form_placement.h"
#include "utilctl/utilctl_startup.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Builds the form's placement over the settings store's key named.
using PlacedFormBuilder = std::function<TFormPlacement*(TForm* form, const AnsiString& registryKey)>;

// The INI text's sections as keys under registryKey, each value a string, in a fresh in-memory
// store.
inline void UseIniTextAsSettings(std::string_view text, const AnsiString& registryKey)
{
    UseSettingsStore(std::make_unique<SettingsStore>());
    TMemIniFile ini("");
    ini.SetText(text);
    TStringList sections, values;
    ini.ReadSections(sections);
    for (Integer s = 0; s < sections.Count(); ++s) {
        TRegistry registry;
        if (!registry.OpenKey(registryKey + "\\" + sections.Strings(s), true))
            continue;
        values.Clear();
        ini.ReadSection(sections.Strings(s), values);
        for (Integer v = 0; v < values.Count(); ++v)
            if (!values.Strings(v).empty())
                registry.WriteString(values.Strings(v), ini.ReadString(sections.Strings(s), values.Strings(v), ""));
    }
}

inline void RestorePlacementInput(const std::uint8_t* data, std::size_t size, const AnsiString& registryKey,
                                  const PlacedFormBuilder& build)
{
    InitializeHeadlessForms();
    static const bool utilities = (InitializeUtilityRoutines(), true);
    (void)utilities;
    if (size == 0 || size > 64 * 1024)
        return;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] % 2 == 0)
            UseIniTextAsSettings(body, registryKey);
        else if (!UseSettingsText(body))
            return;
    } catch (const Exception&) {
        DropSettingsText();
        return;
    }
    {
        TForm form(nullptr);
        form.SetBounds(100, 80, 300, 200);
        TFormPlacement* placement = build(&form, registryKey);
        try {
            placement->RestoreFormPlacement();
            PaintWhatWasRead(form);
            placement->SaveFormPlacement();
            const std::string once = CurrentSettingsStore().SaveText();
            placement->RestoreFormPlacement();
            placement->SaveFormPlacement();
            Verify(CurrentSettingsStore().SaveText() == once);
        } catch (const Exception&) {
        }
    }
    DropSettingsText();
}
