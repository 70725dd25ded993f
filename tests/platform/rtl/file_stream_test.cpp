#include "platform/rtl/file_stream.h"

#include "platform/rtl/exceptions.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <string>

TEST(FileStream, FailuresNameTheFileAsGivenAndTheReason)
{
    ScratchFolder folder;
    folder.Put("present.txt", "x");
    struct Case
    {
        AnsiString name;
        Word mode;
        bool isCreate;
        AnsiString expected;
    };
    const Case cases[] = {
        {folder / "absent.dat", fmOpenRead, false,
         "Cannot open file \"" + folder.Path() + "absent.dat\". No such file or directory"},
        {folder / "нет\\файла.dat"_cp, fmOpenReadWrite | fmShareDenyWrite, false,
         "Cannot open file \"" + folder.Path() + "нет\\файла.dat\". No such file or directory"_cp},
        {folder.Path(), fmOpenRead, false, "Cannot open file \"" + folder.Path() + "\". Is a directory"},
        {folder / "no\\such\\folder\\new.dat", fmCreate, true,
         "Cannot create file \"" + folder.Path() + "no\\such\\folder\\new.dat\". No such file or directory"},
        {folder / "present.txt/child", fmCreate, true,
         "Cannot create file \"" + folder.Path() + "present.txt/child\". Not a directory"},
        {"", fmOpenRead, false, "Cannot open file \"\". No such file or directory"},
    };
    for (const Case& c : cases) {
        try {
            TFileStream stream(c.name, c.mode);
            ADD_FAILURE() << "opened " << c.name;
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(c.isCreate) << e.Message();
            EXPECT_EQ(e.Message(), c.expected);
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(c.isCreate) << e.Message();
            EXPECT_EQ(e.Message(), c.expected);
        }
    }
}

TEST(FileStream, CreatesWithAUtf8NameThroughBackslashes)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkdir((folder.Path() + "база").c_str(), 0777), 0);
    {
        TFileStream stream(folder / "база\\Организации.dat"_cp, fmCreate);
        EXPECT_EQ(stream.FileName(), folder / "база\\Организации.dat"_cp);
        stream.WriteBuffer("0123456789", 10);
        EXPECT_EQ(stream.Size(), 10);
    }
    EXPECT_EQ(folder.Get("база/Организации.dat"), "0123456789");
}

TEST(FileStream, ModesDecideWhatMayBeDone)
{
    ScratchFolder folder;
    folder.Put("data.bin", "abcdef");
    {
        TFileStream reader(folder / "data.bin", fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(reader.Write("x", 1), 0);
        EXPECT_THROW(reader.WriteBuffer("x", 1), EWriteError);
        char buffer[4];
        reader.Seek(-4, soEnd);
        reader.ReadBuffer(buffer, 4);
        EXPECT_EQ(std::string(buffer, 4), "cdef");
        EXPECT_THROW(reader.ReadBuffer(buffer, 1), EReadError);
    }
    {
        TFileStream writer(folder / "data.bin", fmOpenReadWrite);
        writer.Seek(2, soBeginning);
        writer.WriteBuffer("XY", 2);
        writer.SetSize(5);
        EXPECT_EQ(writer.Size(), 5);
        writer.SetSize(3);
        EXPECT_EQ(writer.Position(), 3);
    }
    EXPECT_EQ(folder.Get("data.bin"), "abX");
    {
        TFileStream truncating(folder / "data.bin", fmCreate | fmShareExclusive);
        EXPECT_EQ(truncating.Size(), 0);
    }
    EXPECT_EQ(folder.Get("data.bin"), "");
}
