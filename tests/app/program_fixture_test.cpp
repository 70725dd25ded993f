// The program fixture's code; named *_test.cpp so that it joins the test program.
#include "tests/app/program_test_support.h"

#include "app/region_dialog.h"
#include "controls/navbar/navbar_items.h"
#include "directory/sample_region.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/message_box.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/rtl/program_paths.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// The sample data set is written once per test program: generating it takes a while.
const std::string& SampleProgramRoot()
{
    // The initialiser runs on the first call only. The process id in the folder name keeps test
    // programs running at the same time apart, and removing the folder first clears what an
    // earlier process with the same id left behind.
    static const std::string root = [] {
        const fs::path base = fs::temp_directory_path() / ("app_test_" + std::to_string(getpid()));
        fs::remove_all(base);
        const std::string folder = (base / "program").string() + "/";
        InitializeGraphics();
        WriteSampleDataSet(folder);
        FinalizeGraphics();
        return folder;
    }();
    return root;
}

// Null both when no such form is found and when the form found is of another class.
TfmFISelectDlg* RegionDialog()
{
    return dynamic_cast<TfmFISelectDlg*>(form_test_driver::FindForm("fmFISelectDlg"));
}
} // namespace

// Tests that loop over cases call this again for each case, so it empties the test's folder and no
// settings file passes from one case to the next.
void ProgramTest::SetUp()
{
    ProgramRoot = SampleProgramRoot();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // ProgramRoot ends in a slash, so the first parent_path only drops that slash and the second
    // drops "program": /tmp/app_test_42/program/ gives /tmp/app_test_42/ plus the test's name.
    TempRoot = (fs::path(ProgramRoot).parent_path().parent_path() / info->name()).string() + "/";
    fs::remove_all(TempRoot);
    fs::create_directories(TempRoot + "data");
    fs::create_directories(TempRoot + "config");
    setenv("XDG_DATA_HOME", (TempRoot + "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (TempRoot + "config").c_str(), 1);
    UseSettingsStore(nullptr);
    SetProgramFolderForTests(ProgramRoot);
}

void ProgramTest::TearDown()
{
    SetProgramFolderForTests("");
    UseSettingsStore(nullptr);
}

int ProgramTest::Run(std::vector<std::function<void()>> steps, std::vector<TModalResult> boxAnswers)
{
    HeadlessConfig screen;
    screen.ScreenWidth = ScreenWidth;
    screen.ScreenHeight = ScreenHeight;
    return RunProgram(CreateHeadlessBackend(screen), [&] {
        // Cleared before the steps run, so a step that counts the boxes sees this run's only.
        ClearShownMessageBoxes();
        for (TModalResult answer : boxAnswers)
            QueueMessageBoxAnswer(answer);
        // Each step is its own idle action, queued in the order given; the callables are moved out
        // of the vector.
        for (std::function<void()>& step : steps)
            test_driver::QueueIdleAction(std::move(step));
    });
}

std::function<void()> ProgramTest::PickRegion(const char* itemName)
{
    // The dialog is looked up when the step runs, since it does not exist yet when the step is
    // built. Only the pointer to the name is kept, so the text must outlive the run, as a literal
    // does.
    return [itemName] {
        TfmFISelectDlg* dialog = RegionDialog();
        ASSERT_NE(dialog, nullptr) << "the region dialog is not shown";
        auto* item = dynamic_cast<TdxNavBarItem*>(dialog->FindComponent(itemName));
        ASSERT_NE(item, nullptr) << itemName;
        dialog->nbiClick(item);
    };
}

std::function<void()> ProgramTest::EscapeRegionDialog()
{
    return [] {
        ASSERT_NE(RegionDialog(), nullptr) << "the region dialog is not shown";
        form_test_driver::PressKey(VK_ESCAPE);
    };
}

std::function<void()> ProgramTest::CloseMainWindow()
{
    return [] {
        ASSERT_NE(Window(), nullptr);
        // The answer is set before Close, which asks the exit question during the call.
        form_test_driver::AnswerMessageBox(mrYes);
        Window()->Close();
    };
}

void ProgramTest::StoreSettings(const std::function<void(TRegistry&)>& write)
{
    {
        // The inner block destroys the registry object before the store is reset below.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(ProgramSettingsKey(), true));
        write(registry);
    }
    UseSettingsStore(nullptr);  // written to the file; the run reads it afresh
}

std::string ProgramTest::SettingsFileBytes() const
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(TempRoot + "config/ormilan/registry", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TfmMain* ProgramTest::Window() { return fmMain(); }
