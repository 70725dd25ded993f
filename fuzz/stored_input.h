// Shared by the fuzz targets whose reader opens a store rather than taking bytes: the input
// becomes the text of an in-memory settings store the registry classes read, and the headless
// window system the forms need is started once.
#pragma once

#include "platform/classes/settings_store.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_memo.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

inline void InitializeHeadlessForms()
{
    static const bool initialized = (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()),
                                     InitializeGraphics(), InitializeControls(), InitializeForms(),
                                     InitializeStandardControls(), true);
    (void)initialized;
}

// The folder of the files a target writes its input into, for readers that take a file name: one
// in memory where the system has it.
inline std::string InputFolder()
{
    struct stat info
    {
    };
    return ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/"
                                                                                                    : "/tmp/";
}

// Shows the form and paints it with everything in it, as a user would see what was read.
inline void PaintWhatWasRead(TWinControl& form)
{
    form.Show();
    RedrawWindow(form.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    test_driver::PumpUntilIdle();
}

// The input as the text of an in-memory settings store, which the registry classes then read;
// false when the store refuses the text (then no store of the input is in use).
inline bool UseSettingsText(std::string_view text)
{
    if (text.size() > kMaxSettingsFileBytes)
        return false;
    auto store = std::make_unique<SettingsStore>();
    try {
        store->LoadText(text);
    } catch (const Exception&) {
        return false;
    }
    UseSettingsStore(std::move(store));
    return true;
}

// Drops the input's store, so that the next input starts from an empty one and nothing is written.
inline void DropSettingsText()
{
    UseSettingsStore(std::make_unique<SettingsStore>());
}

// The controls whose properties the store targets keep: a panel "pnInfo" holding a memo "mmNotes".
inline void AddPanelWithMemo(TComponent* form)
{
    auto* panel = new TPanel(form);
    panel->SetName("pnInfo");
    panel->SetParent(static_cast<TWinControl*>(form));
    auto* memo = new TMemo(form);
    memo->SetName("mmNotes");
    memo->SetParent(panel);
}
