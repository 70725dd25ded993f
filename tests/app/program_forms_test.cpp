#include "app/card_window.h"
#include "app/dialog_classes.h"
#include "app/favorites_dialogs.h"
#include "app/main_window.h"
#include "app/map_point_dialog.h"
#include "app/program_entry.h"
#include "app/region_dialog.h"
#include "app/settlement_picker.h"
#include "app/splash_window.h"
#include "app/street_picker.h"
#include "controls/bars/bar_manager.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/resources.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "report/report_printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::string Description(const char* className)
{
    std::span<const std::uint8_t> bytes;
    if (!FindResourceBytes(className, RT_RCDATA, bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

// Reads a window's description into a bare instance (no creation handler runs) and writes it back.
template <typename T>
AnsiString ReadAndWrite(const std::string& text)
{
    std::unique_ptr<T> form(new T(nullptr));
    ReadComponentText(form.get(), text);
    return WriteComponentText(form.get());
}

// The region dialog's ribbon links to the main window's bar manager ("fmMain.BarManager"): a
// stand-in main window holds one, found by its name among the screen's forms.
AnsiString ReadAndWriteBesideMainWindow(const std::string& text)
{
    std::unique_ptr<TForm> standIn(new TForm(nullptr));
    standIn->SetName("fmMain");
    (new TdxBarManager(standIn.get()))->SetName("BarManager");
    return ReadAndWrite<TfmFISelectDlg>(text);
}

struct ProgramDescription
{
    const char* ClassName;
    AnsiString (*ReadAndWrite)(const std::string& text);
};

constexpr ProgramDescription kProgramDescriptions[] = {
    {"TfmMain", ReadAndWrite<TfmMain>},
    {"TfmFISelectDlg", ReadAndWriteBesideMainWindow},
    {"TfmSplashScreen", ReadAndWrite<TfmSplashScreen>},
    {"TfmGetFavoritesGroupDlg", ReadAndWrite<TfmGetFavoritesGroupDlg>},
    {"TfmSetFavoritesNameDlg", ReadAndWrite<TfmSetFavoritesNameDlg>},
    {"TfmInfoPage", ReadAndWrite<TfmInfoPage>},
    {"TfmMapPointInfo", ReadAndWrite<TfmMapPointInfo>},
    {"TfmSettlementSelectDlg", ReadAndWrite<TfmSettlementSelectDlg>},
    {"TfmStreetSelectDlg", ReadAndWrite<TfmStreetSelectDlg>},
};

class ProgramForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram(CreateHeadlessBackend()));
        // The dialogs' editor classes, registered as their show functions do.
        RegisterAppDialogClasses();
        // A report writes its template for the printer in use; the main window's reports hold
        // templates made for the virtual printer, which no machine's printers can change.
        FrPrinter().SetPrinterIndex(FrPrinter().VirtualPrinterIndex());
    }
    void TearDown() override
    {
        test_driver::PumpUntilIdle();
        StopProgram();
    }
};
} // namespace

// Every class a description names is registered and every handler it names is published: each
// window's description reads whole into a bare instance (no creation handler runs).
TEST_F(ProgramForms, EachDescriptionReadsWhole)
{
    for (const ProgramDescription& description : kProgramDescriptions) {
        const std::string text = Description(description.ClassName);
        ASSERT_FALSE(text.empty()) << description.ClassName;
        EXPECT_NO_THROW(description.ReadAndWrite(text)) << description.ClassName;
    }
}

// What is read writes back as the same text: each description is kept in the writer's own form.
TEST_F(ProgramForms, EachDescriptionWritesBackUnchanged)
{
    for (const ProgramDescription& description : kProgramDescriptions) {
        const std::string text = Description(description.ClassName);
        const AnsiString written = description.ReadAndWrite(text);
        EXPECT_EQ(written, text) << description.ClassName;
    }
}
