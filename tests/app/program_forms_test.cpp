#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/region_dialog.h"
#include "app/splash_window.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/resources.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"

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

class ProgramForms : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartProgram(CreateHeadlessBackend())); }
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
    const std::string main = Description("TfmMain");
    const std::string region = Description("TfmFISelectDlg");
    const std::string splash = Description("TfmSplashScreen");
    ASSERT_FALSE(main.empty());
    ASSERT_FALSE(region.empty());
    ASSERT_FALSE(splash.empty());
    EXPECT_NO_THROW(ReadAndWrite<TfmMain>(main));
    EXPECT_NO_THROW(ReadAndWrite<TfmFISelectDlg>(region));
    EXPECT_NO_THROW(ReadAndWrite<TfmSplashScreen>(splash));
}

// What is read writes back as the same text once the descriptions are kept in the writer's own
// form. Not yet: the writer leaves out the creation and destruction handlers the property store
// takes over at load, the region dialog's link to the main window's bar manager and the dialog's
// KeyPreview, and the descriptions are still written by hand.
TEST_F(ProgramForms, DISABLED_EachDescriptionWritesBackUnchanged)
{
    const std::string main = Description("TfmMain");
    const std::string region = Description("TfmFISelectDlg");
    const std::string splash = Description("TfmSplashScreen");
    EXPECT_EQ(ReadAndWrite<TfmMain>(main), main);
    EXPECT_EQ(ReadAndWrite<TfmFISelectDlg>(region), region);
    EXPECT_EQ(ReadAndWrite<TfmSplashScreen>(splash), splash);
}
