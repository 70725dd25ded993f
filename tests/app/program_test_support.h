#pragma once

#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Runs the real program headless on the sample data set written once per test program, with the
// settings file, the per-user data folder and the configuration folder in a fresh temporary
// folder for each test. Each step is an idle action of the program's own message loop; the last
// one closes the main window.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program; steps run one after another whenever its loop waits. Message boxes the
    // start-up shows before the first step are answered by boxAnswers, in order.
    int Run(std::vector<std::function<void()>> steps, std::vector<TModalResult> boxAnswers = {});
    // A step that picks the region item of this name in the region dialog.
    static std::function<void()> PickRegion(const char* itemName);
    // A step that presses Escape in the region dialog.
    static std::function<void()> EscapeRegionDialog();
    // A step that answers the exit question with Yes and closes the main window.
    static std::function<void()> CloseMainWindow();

    // Settings as a user's earlier run left them (written before the run).
    void StoreSettings(const std::function<void(class TRegistry&)>& write);
    std::string SettingsFileBytes() const;

    static TfmMain* Window();
    template <typename T>
    static T* Find(const char* name)
    {
        return dynamic_cast<T*>(Window()->FindComponent(name));
    }

    Integer ScreenWidth = 1280;  // the headless screen the program runs on
    Integer ScreenHeight = 1024;
    std::string ProgramRoot;  // holds base/ and about/
    std::string TempRoot;     // this test's XDG folders
    std::vector<std::string> ErrorBoxes;  // texts of the "Ошибка" boxes shown
};
