/*
 * Checks that a file is either replaced completely or left as it was, with no temporary file
 * remaining. Each test works in its own ScratchFolder and looks at both the contents and the
 * number of entries, since a leftover temporary would show up only in the count.
 * WriteFileAtomically reports failures as exceptions with a Russian message, whereas
 * AtomicFileWriter returns error numbers from Open, Write and Commit. Failures come from the fault
 * hook, from unusable paths and from a real file-size limit set in a child process.
 */
#include "platform/rtl/atomic_file.h"

#include "platform/rtl/exceptions.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {
// Resets the fault hook whatever the test does.
struct FaultScope
{
    // The hook is global and the destructor sets it to None, not to its former value, so these
    // scopes must not be nested.
    explicit FaultScope(AtomicWriteFault fault) { SetAtomicWriteFaultForTests(fault); }
    ~FaultScope() { SetAtomicWriteFaultForTests(AtomicWriteFault::None); }
};
} // namespace

TEST(AtomicFile, WritesNewAndReplacesOldKeepingPermissions)
{
    ScratchFolder folder;
    WriteFileAtomically(folder / "Настройки.cfg"_cp, "first");
    EXPECT_EQ(folder.Get("Настройки.cfg"), "first");

    // chmod and stat use the plain literal, so the file must be on disk under that name although
    // the writer was given the _cp form.
    ASSERT_EQ(::chmod((folder.Path() + "Настройки.cfg").c_str(), 0640), 0);
    // The explicit length of 16 keeps the bytes after the zero: 6 + 1 + 9. Without it the string
    // would end at "second".
    WriteFileAtomically(folder / "Настройки.cfg"_cp, std::string("second\0with zero", 16));
    EXPECT_EQ(folder.Get("Настройки.cfg"), std::string("second\0with zero", 16));
    struct stat info;
    ASSERT_EQ(::stat((folder.Path() + "Настройки.cfg").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which the replacement must
    // take over from the old file.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    WriteFileAtomically(folder / "empty", "");
    EXPECT_TRUE(folder.Has("empty"));
    EXPECT_EQ(folder.EntryCount(), 2) << "no temporary file is left behind";
}

// A user's file kept as a link elsewhere stays a link: the bytes go where it points, through a
// relative link, a chain of links and a link to a file not yet made alike.
TEST(AtomicFile, ALinkIsWrittenThroughAndStaysALink)
{
    namespace fs = std::filesystem;
    ScratchFolder folder;
    fs::create_directories(folder.Path() + "real");
    folder.Put("real/kept.dat", "old");
    fs::create_symlink("real/kept.dat", folder.Path() + "relative");
    fs::create_symlink(folder.Path() + "relative", folder.Path() + "chain");
    fs::create_symlink("real/new.dat", folder.Path() + "dangling");
    // The order matters: "relative" and "chain" both end at real/kept.dat, so the later write wins
    // and the file finally holds "chain".
    for (const char* link : {"relative", "chain", "dangling"}) {
        WriteFileAtomically(folder / link, link);
        EXPECT_TRUE(fs::is_symlink(folder.Path() + link)) << link;
        EXPECT_EQ(folder.Get(link), link);
    }
    EXPECT_EQ(folder.Get("real/kept.dat"), "chain");
    EXPECT_EQ(folder.Get("real/new.dat"), "dangling");
    // The folder "real" and the three links. The target folder is counted separately below, as a
    // temporary could also be left there.
    EXPECT_EQ(folder.EntryCount(), 4);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() + "real"), fs::directory_iterator()), 2)
        << "no temporary file is left behind";
}

TEST(AtomicFile, AnyFailureLeavesTheOldFileAndNoTemporary)
{
    struct Case
    {
        AtomicWriteFault fault;
        bool isCreate;
        AnsiString reason;
    };
    // Only a failure to create the temporary gives EFCreateError; the later steps give
    // EWriteError. The reason text follows from the injected fault.
    const Case cases[] = {
        {AtomicWriteFault::Create, true, "Нет прав доступа"_cp},
        {AtomicWriteFault::Write, false, "На диске нет места"_cp},
        {AtomicWriteFault::Sync, false, "Ошибка ввода-вывода"_cp},
        {AtomicWriteFault::Rename, false, "Ошибка ввода-вывода"_cp},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        folder.Put("settings.ini", "old contents");
        // Lives for one pass of the loop, so each case starts with the hook cleared.
        FaultScope fault(c.fault);
        const AnsiString name = folder / "settings.ini";
        try {
            WriteFileAtomically(name, "new contents");
            // Records the failure without leaving the test, so the folder is still checked below.
            ADD_FAILURE() << "no error for fault " << int(c.fault);
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.isCreate);
            EXPECT_EQ(e.Message(), "Не удалось создать файл «"_cp + name + "». "_cp + c.reason);
        } catch (const EWriteError& e) {
            EXPECT_FALSE(c.isCreate);
            EXPECT_EQ(e.Message(), "Не удалось записать файл «"_cp + name + "». "_cp + c.reason);
        }
        EXPECT_EQ(folder.Get("settings.ini"), "old contents") << "fault " << int(c.fault);
        EXPECT_EQ(folder.EntryCount(), 1) << "fault " << int(c.fault);
    }
}

TEST(AtomicFile, AMissingFolderIsACreateError)
{
    ScratchFolder folder;
    try {
        WriteFileAtomically(folder / "нет\\settings.ini"_cp, "x");
        FAIL();
    } catch (const EFCreateError& e) {
        // The message must show the name as the caller wrote it, backslash included.
        EXPECT_EQ(e.Message(), "Не удалось создать файл «"_cp + folder.Path() +
                                   "нет\\settings.ini». Файл или папка не найдены"_cp);
    }
    // A path that names an existing folder cannot be created as a file either.
    EXPECT_THROW(WriteFileAtomically(folder.Path(), "x"), EFCreateError);
    // The missing folder must not be made along the way.
    EXPECT_EQ(folder.EntryCount(), 0);
}

TEST(AtomicFile, WriterCanRefuseToReplace)
{
    ScratchFolder folder;
    folder.Put("target", "kept");
    AtomicFileWriter writer;
    ASSERT_EQ(writer.Open(folder / "target"), 0);
    ASSERT_EQ(writer.Write("new", 3), 0);
    // With failIfExists the refusal comes only at Commit, as EEXIST; opening and writing succeed
    // although the target exists.
    EXPECT_EQ(writer.Commit(/*failIfExists=*/true), EEXIST);
    EXPECT_EQ(folder.Get("target"), "kept");
}

// A file-size limit must fail the write like any other refusal, not end the program with the
// temporary file left beside the old one. A child process takes the limit and exits with what it
// saw: 0 when the write failed with its reason and left only the old file.
[[noreturn]] void WriteUnderAFileSizeLimit()
{
    // Stays 1 if no exception comes; 2 means a wrong message and 3 a changed or extra file.
    int code = 1;
    {
        ScratchFolder folder;
        folder.Put("registry", "old contents");
        const AnsiString name = folder / "registry";
        rlimit limit{};
        // The 4096 bytes written below exceed this limit of 100. By default the system answers
        // that with a signal that ends the process. The hard limit is lowered too, which an
        // ordinary process cannot undo, hence the child process.
        limit.rlim_cur = limit.rlim_max = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileAtomically(name, std::string(4096, 'x'));
        } catch (const EWriteError& e) {
            code = e.Message() == "Не удалось записать файл «"_cp + name + "». Файл слишком велик"_cp ? 0 : 2;
        }
        if (code == 0 && (folder.EntryCount() != 1 || folder.Get("registry") != "old contents"))
            code = 3;
    }
    // std::exit does not destroy local objects, so the block above has to close first for the
    // ScratchFolder destructor to run.
    std::exit(code);
}

TEST(AtomicFileDeathTest, AFileSizeLimitFailsTheWriteAndLeavesNoTemporary)
{
    EXPECT_EXIT(WriteUnderAFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}
