#pragma once

#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "tests/platform/classes/temp_folder.h"
#include "tests/platform/forms/forms_app_test_support.h"
#include "utilctl/window_hook.h"

#include <cstdlib>
#include <string>

// A headless application whose settings store is the program's own file under a temporary
// $XDG_CONFIG_HOME, and a temporary folder for INI files. Tear down frees the hook list.
class PlacementTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        if (const char* value = std::getenv("XDG_CONFIG_HOME"))
            FSavedConfigHome = value, FHadConfigHome = true;
        ::setenv("XDG_CONFIG_HOME", FFolder.File("config").c_str(), 1);
        UseSettingsStore(nullptr);  // the next registry use opens the store under the folder above
    }
    void TearDown() override
    {
        test_driver::PumpUntilIdle();
        FinalizeWindowHooks();
        UseSettingsStore(nullptr);
        if (FHadConfigHome)
            ::setenv("XDG_CONFIG_HOME", FSavedConfigHome.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        FormsAppTest::TearDown();
    }
    // Writes the store to its file and reads it again, as the next run of the program would.
    static void RestartSettings() { UseSettingsStore(nullptr); }
    AnsiString IniFile(const std::string& name) const { return FFolder.File(name); }

    TempFolder FFolder;
    std::string FSavedConfigHome;
    bool FHadConfigHome = false;
};
