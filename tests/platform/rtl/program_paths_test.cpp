/*
 * Checks where the program finds its own executable, its arguments and the user's folders. The
 * folder functions read the environment at each call, so tests change variables through
 * EnvironmentScope objects, whose destructors restore the old values in reverse order. The command
 * line and the program folder override are program-wide state set through their own functions.
 */
#include "platform/rtl/program_paths.h"

#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {
// Sets or clears an environment variable for one test and puts the old value back.
class EnvironmentScope
{
public:
    // A null value unsets the variable. The name is kept as a bare pointer and must outlive the
    // object, while setenv copies the value, so a temporary string will do for that.
    EnvironmentScope(const char* name, const char* value) : FName(name)
    {
        // The old text is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name))
            FOld = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentScope()
    {
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }

private:
    const char* FName;
    // Empty optional means the variable was not set, which differs from set to an empty text; the
    // destructor unsets it in the first case only.
    std::optional<std::string> FOld;
};
} // namespace

TEST(ProgramPaths, ExecutableAndItsFolder)
{
    const AnsiString exe = ParamStr(0);
    EXPECT_TRUE(FileExists(exe)) << exe;
    EXPECT_EQ(exe.front(), '/');
    EXPECT_EQ(ExtractFileName(exe), "test_platform_rtl");
    EXPECT_EQ(ProgramFolder(), ExtractFilePath(exe));
    EXPECT_EQ(ProgramFolder().back(), '/');

    char buffer[4096];
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, sizeof buffer), DWORD(exe.size()));
    EXPECT_EQ(AnsiString(buffer), exe);
    char small[5];
    // Five bytes take four characters and the closing zero, yet the answer is 5, so a caller can
    // tell a cut name by a result equal to the buffer size.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 5u) << "truncation answers the buffer size";
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(AnsiString(small), exe.substr(0, 4));
    EXPECT_EQ(GetModuleFileName(nullptr, small, 0), 0u);

    SetProgramFolderForTests("/opt/Справочник"_cp);
    // The folder was given without a closing slash and comes back with one, as callers append file
    // names directly.
    EXPECT_EQ(ProgramFolder(), "/opt/Справочник/"_cp);
    SetProgramFolderForTests("");
    EXPECT_EQ(ProgramFolder(), ExtractFilePath(exe));
}

TEST(ProgramPaths, CommandLineArguments)
{
    const char* const argv[] = {"prog", "--region=78", "Файл.txt"};
    InitCommandLine(3, argv);
    // The program name in argv[0] is not counted, so three entries give two parameters. Indexes
    // outside the list answer an empty text instead of failing.
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(1), "--region=78");
    EXPECT_EQ(ParamStr(2), "Файл.txt"_cp);
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(-1), "");
    EXPECT_EQ(ExtractFileName(ParamStr(0)), "test_platform_rtl") << "0 stays the executable's full name";
}

TEST(ProgramPaths, PerUserFoldersFollowTheEnvironment)
{
    EnvironmentScope home("HOME", "/home/тест");
    struct Case
    {
        const char* variable;
        const char* value;
        AnsiString (*folder)();
        AnsiString expected;
    };
    // A closing slash is removed, and a relative XDG path is ignored in favour of the default
    // under HOME, which stays fixed for all rows.
    const Case cases[] = {
        {"XDG_DATA_HOME", "/data/Пользователь/", AppDataFolder, "/data/Пользователь"_cp},
        {"XDG_DATA_HOME", nullptr, AppDataFolder, "/home/тест/.local/share"_cp},
        {"XDG_DATA_HOME", "relative/data", AppDataFolder, "/home/тест/.local/share"_cp},
        {"XDG_CONFIG_HOME", "/etc/xdg-user", ConfigFolder, "/etc/xdg-user"},
        {"XDG_CONFIG_HOME", "", ConfigFolder, "/home/тест/.config"_cp},
        {"TMPDIR", "/var/tmp/", TempFolder, "/var/tmp"},
        {"TMPDIR", nullptr, TempFolder, "/tmp"},
    };
    for (const Case& c : cases) {
        EnvironmentScope scope(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
    }
}

// The documents folder, where the PDF printer writes, is the one the desktop's file of user folders
// names; without it the XDG_DOCUMENTS_DIR variable, as the desktop's own look-up reads it; else home.
TEST(ProgramPaths, TheDocumentsFolderFollowsTheUserFoldersFileThenTheVariable)
{
    const std::filesystem::path root = std::filesystem::current_path() / "documents_folder";
    // Clears what an interrupted earlier run may have left.
    std::filesystem::remove_all(root);
    for (const char* folder : {"home", "config", "home/Документы", "elsewhere"})
        std::filesystem::create_directories(root / folder);
    const std::string home = (root / "home").string();
    const std::string elsewhere = (root / "elsewhere").string();
    EnvironmentScope homeScope("HOME", home.c_str());
    EnvironmentScope config("XDG_CONFIG_HOME", (root / "config").string().c_str());
    struct Case
    {
        bool fileNamesFolder;
        std::optional<std::string> variable;
        std::string expected;
    };
    // The first row sets both sources to show that the file wins. A variable naming a missing or
    // relative folder is passed over and home is the answer, so "elsewhere/missing" must never be
    // created.
    const Case cases[] = {
        {true, elsewhere, home + "/Документы"},
        {false, elsewhere, elsewhere},
        {false, elsewhere + "/missing", home},
        {false, "relative/docs", home},
        {false, std::nullopt, home},
    };
    for (const Case& c : cases) {
        // Each row starts without the file; otherwise the one written for the first row would
        // decide the rest.
        std::filesystem::remove(root / "config" / "user-dirs.dirs");
        if (c.fileNamesFolder)
            std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n";
        EnvironmentScope variable("XDG_DOCUMENTS_DIR", c.variable ? c.variable->c_str() : nullptr);
        EXPECT_EQ(DocumentsFolder(), SystemPath(c.expected))
            << "file: " << c.fileNamesFolder << ", variable: " << c.variable.value_or("(unset)");
    }
    std::filesystem::remove_all(root);
}

TEST(ProgramPaths, TempPathReportsTheSizeItNeeds)
{
    EnvironmentScope tmp("TMPDIR", "/var/tmp");
    char buffer[64];
    // On success the length leaves out the closing zero: "/var/tmp/" has 9 characters, including
    // the slash added to TMPDIR.
    EXPECT_EQ(GetTempPath(sizeof buffer, buffer), 9u);
    EXPECT_EQ(AnsiString(buffer), "/var/tmp/");
    char small[9];
    // Nine bytes lack room for the zero, and the answer then becomes the size needed, 9 + 1. A
    // result larger than the buffer therefore means failure.
    EXPECT_EQ(GetTempPath(sizeof small, small), 10u);
}
