// Shared by the form placement fuzz targets: the first byte of the input chooses the store, the
// settings store's text (odd), as the program's dialogs keep it, or an INI file (even), and the
// rest is the store. A form is built around a placement, restored, saved, restored and saved
// again: what it restores it must save to the same text both times.
#pragma once

#include "stored_input.h"

#include "platform/classes/ini_files.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/verify.h"
#include "utilctl/form_placement.h"
#include "utilctl/utilctl_startup.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Builds the form's placement over the store named (a registry key or an INI file's name).
using PlacedFormBuilder = std::function<TFormPlacement*(TForm* form, bool useRegistry, const AnsiString& store)>;

inline void RestorePlacementInput(const std::uint8_t* data, std::size_t size, std::string_view stem,
                                  const AnsiString& registryKey, const PlacedFormBuilder& build)
{
    InitializeHeadlessForms();
    static const bool utilities = (InitializeUtilityRoutines(), true);
    (void)utilities;
    if (size == 0 || size > 64 * 1024)
        return;
    const bool useRegistry = data[0] % 2 == 1;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (useRegistry && !UseSettingsText(body))
        return;
    const StoredInputFile file(stem, useRegistry ? std::string_view() : body);
    auto storedText = [&] {
        return useRegistry ? CurrentSettingsStore().SaveText() : std::string(TMemIniFile(file.Name()).GetText());
    };
    {
        TForm form(nullptr);
        form.SetBounds(100, 80, 300, 200);
        TFormPlacement* placement = build(&form, useRegistry, useRegistry ? registryKey : AnsiString(file.Name()));
        try {
            placement->RestoreFormPlacement();
            PaintWhatWasRead(form);
            placement->SaveFormPlacement();
            const std::string once = storedText();
            placement->RestoreFormPlacement();
            placement->SaveFormPlacement();
            Verify(storedText() == once);
        } catch (const Exception&) {
        }
    }
    DropSettingsText();
}
