/*
 * Exercises the file operations on real entries in a scratch folder: existence, making and
 * removing folders, rename, copy and delete, sizes, packed dates, attributes, the current folder
 * and the texts for system errors. Setup goes through POSIX calls with UTF-8 paths, while the
 * functions under test get code page names, so agreement between the two also proves the name
 * conversion. Most failures come back as false or -1, some with a code in errno or GetLastError
 * that has to be read before another call can replace it.
 */
#include "platform/rtl/files.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/find_files.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/sync.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <utime.h>

TEST(Files, ExistenceTellsFilesFromFolders)
{
    ScratchFolder folder;
    folder.Put("Файл.txt", "x");
    ASSERT_EQ(::mkdir((folder.Path() + "Папка").c_str(), 0777), 0);
    EXPECT_TRUE(FileExists(folder / "Файл.txt"_cp));
    EXPECT_FALSE(FileExists(folder / "файл.txt"_cp)) << "names compare exactly";
    EXPECT_FALSE(FileExists(folder / "Папка"_cp));
    EXPECT_TRUE(DirectoryExists(folder / "Папка"_cp));
    // A trailing separator does not stop a folder from being recognised.
    EXPECT_TRUE(DirectoryExists(folder / "Папка\\"_cp));
    EXPECT_FALSE(DirectoryExists(folder / "Файл.txt"_cp));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(Files, FoldersAreMadeAndRemoved)
{
    ScratchFolder folder;
    EXPECT_FALSE(CreateDir(folder / "a\\b")); // parent missing
    // Makes each missing level in turn, where CreateDir just above gave up because the parent was
    // absent.
    EXPECT_TRUE(ForceDirectories(folder / "a\\b\\Вложенная\\"_cp));
    EXPECT_TRUE(folder.Has("a/b/Вложенная"));
    // An existing folder counts as success here, unlike CreateDir, which returns false for one.
    EXPECT_TRUE(ForceDirectories(folder / "a\\b")); // already there
    EXPECT_TRUE(CreateDir(folder / "a\\c"));
    EXPECT_FALSE(CreateDir(folder / "a\\c"));
    EXPECT_FALSE(RemoveDir(folder / "a")); // not empty
    EXPECT_TRUE(RemoveDir(folder / "a\\c"));
    EXPECT_FALSE(folder.Has("a/c"));

    folder.Put("plain", "");
    // A plain file standing in the path cannot serve as a parent, and this is reported by false,
    // not by an exception.
    EXPECT_FALSE(ForceDirectories(folder / "plain\\sub"));
    try {
        // An empty name is the one case here that throws instead of returning false.
        ForceDirectories("");
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Не удалось создать папку"_cp);
    }
}

TEST(Files, DeleteRenameAndCopy)
{
    ScratchFolder folder;
    folder.Put("one.txt", "first");
    folder.Put("two.txt", "second");

    EXPECT_FALSE(RenameFile(folder / "one.txt", folder / "two.txt")) << "an existing target is kept";
    // The reason travels in errno, so it is checked before any other file call.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(RenameFile(folder / "one.txt", folder / "Первый.txt"_cp));
    EXPECT_EQ(folder.Get("Первый.txt"), "first");

    EXPECT_FALSE(CopyFile(folder / "Первый.txt"_cp, folder / "two.txt", /*failIfExists=*/TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(folder.Get("two.txt"), "second");
    EXPECT_TRUE(CopyFile(folder / "Первый.txt"_cp, folder / "two.txt", /*failIfExists=*/FALSE));
    EXPECT_EQ(folder.Get("two.txt"), "first");
    EXPECT_TRUE(CopyFile(folder / "two.txt", folder / "three.txt", /*failIfExists=*/TRUE));
    EXPECT_EQ(folder.Get("three.txt"), "first");
    EXPECT_FALSE(CopyFile(folder / "missing", folder / "four.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFile(folder.Path(), folder / "four.txt", FALSE));
    EXPECT_FALSE(CopyFile(folder / "two.txt", folder / "no\\folder\\four.txt", FALSE));
    // A missing target folder gives the same code as a missing source.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(DeleteFile(folder / "two.txt"));
    EXPECT_FALSE(DeleteFile(folder / "two.txt"));
    // The two are "Первый.txt" and "three.txt": one.txt was renamed, two.txt deleted, and the
    // failed copies must not have left a four.txt.
    EXPECT_EQ(folder.EntryCount(), 2) << "no temporary file is left behind";
}

TEST(Files, CopyKeepsPermissionBits)
{
    ScratchFolder folder;
    folder.Put("run.sh", "#!/bin/sh\n");
    // chmod is not subject to the umask, so the source has exactly these bits whatever the
    // environment.
    ASSERT_EQ(::chmod((folder.Path() + "run.sh").c_str(), 0750), 0);
    ASSERT_TRUE(CopyFile(folder / "run.sh", folder / "copy.sh", TRUE));
    struct stat info;
    ASSERT_EQ(::stat((folder.Path() + "copy.sh").c_str(), &info), 0);
    // The mask strips the file type, which st_mode holds along with the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST(Files, SizeAgeAndAttributes)
{
    ScratchFolder folder;
    folder.Put("data.bin", std::string(1234, 'x'));
    folder.Put(".hidden", "");
    EXPECT_EQ(FileSize(folder / "data.bin"), 1234);
    EXPECT_EQ(FileSize(folder / "none"), -1);
    EXPECT_EQ(FileSize(folder.Path()), -1);

    // 2010-05-17 13:45:36 local time.
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 110 and 4 mean May 2010.
    local.tm_year = 110;
    local.tm_mon = 4;
    local.tm_mday = 17;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 36;
    // A negative value lets mktime work out whether summer time applies on that date.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    ASSERT_EQ(::utime((folder.Path() + "data.bin").c_str(), &times), 0);
    const Integer age = FileAge(folder / "data.bin");
    // The packed form holds years since 1980, month and day in the upper half, and hours, minutes
    // and halved seconds in the lower: 2010 gives 30 and 36 seconds give 18. An odd second would
    // lose one, so the even value is what makes the round trip below exact.
    EXPECT_EQ(age, Integer((30u << 25 | 5u << 21 | 17u << 16) | (13u << 11 | 45u << 5 | 18u)));
    // 2010-05-17 is day 40315 of the calendar the dates count from.
    EXPECT_DOUBLE_EQ(FileDateToDateTime(age), 40315 + (13 * 3600 + 45 * 60 + 36) / 86400.0);
    EXPECT_EQ(DateTimeToFileDate(FileDateToDateTime(age)), age);
    EXPECT_EQ(FileAge(folder / "none"), -1);
    // The fields are checked on unpacking; a month of 13 must not roll over into the next year.
    EXPECT_THROW(FileDateToDateTime(Integer(30u << 25 | 13u << 21 | 1u << 16)), EConvertError); // month 13
    EXPECT_EQ(DateTimeToFileDate(100.0), 0) << "1900 cannot be packed";

    EXPECT_EQ(FileGetAttr(folder / "data.bin"), faArchive);
    // A leading dot is what marks a file as hidden.
    EXPECT_EQ(FileGetAttr(folder / ".hidden"), faArchive | faHidden);
    EXPECT_EQ(FileGetAttr(folder.Path()), faDirectory);
    EXPECT_EQ(FileGetAttr(folder / "none"), -1);
    // Taking away the write bits is what shows up as faReadOnly.
    ASSERT_EQ(::chmod((folder.Path() + "data.bin").c_str(), 0444), 0);
    EXPECT_EQ(FileGetAttr(folder / "data.bin"), faArchive | faReadOnly);
}

TEST(Files, CurrentFolderRoundTrips)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkdir((folder.Path() + "Рабочая").c_str(), 0777), 0);
    // The current folder belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const AnsiString before = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(folder / "Рабочая"_cp));
    EXPECT_EQ(GetCurrentDir() + "/", ExpandFileName(folder / "Рабочая/"_cp));
    folder.Put("Рабочая/здесь.txt", "");
    EXPECT_TRUE(FileExists("здесь.txt"_cp)) << "relative names start in the current folder";
    EXPECT_FALSE(SetCurrentDir(folder / "missing"));
    ASSERT_TRUE(SetCurrentDir(before));
    EXPECT_EQ(GetCurrentDir(), before);
}

TEST(Files, SystemErrorReasonsAreInTheProgramsLanguage)
{
    // The reasons a user meets when a file cannot be opened, written or named.
    const int known[] = {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EISDIR, ENOTDIR, EEXIST, ENOTEMPTY,
                         EFBIG, ELOOP, ENAMETOOLONG, EMFILE, ENFILE, EIO, EBUSY, ETXTBSY, EXDEV, ENOMEM};
    // EPROTO has no text of its own and so yields the general message with its number.
    const AnsiString general = OsErrorText(EPROTO);
    EXPECT_EQ(general, "Системная ошибка (код "_cp + std::to_string(EPROTO) + ")");
    for (const int error : known) {
        const AnsiString text = OsErrorText(error);
        // A Latin letter would mean that an untranslated system text had slipped through.
        EXPECT_EQ(text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), AnsiString::npos)
            << "errno " << error << ": " << text;
        EXPECT_NE(text, general) << "errno " << error << " has a text of its own";
    }
    EXPECT_EQ(OsErrorText(EROFS), "Диск доступен только для чтения"_cp);
    EXPECT_EQ(FileErrorMessage(SFOpenError, "base\\78\\org.dat", EACCES),
              "Не удалось открыть файл «base\\78\\org.dat». Нет прав доступа"_cp);
}
