/*
 * Checks the file stream against real files in a scratch folder: the errors raised on opening,
 * what each mode permits, and whether buffered reading stays invisible to the caller. Files are
 * prepared and read back through the scratch folder by UTF-8 names, while the stream gets code
 * page names, often with backslashes, so both views must meet in the same file. The last test
 * keeps its own model of content and position and compares it with the stream after each step.
 */
#include "platform/rtl/file_stream.h"

#include "platform/rtl/exceptions.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <sys/stat.h>
#include <string>

TEST(FileStream, FailuresNameTheFileAsGivenAndTheReason)
{
    ScratchFolder folder;
    folder.Put("present.txt", "x");
    // Reading either would block or never end; both must be refused at once.
    ASSERT_EQ(::mkfifo((folder.Path() + "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (folder.Path() + "zero").c_str()), 0);
    struct Case
    {
        AnsiString name;
        Word mode;
        bool isCreate;
        AnsiString expected;
    };
    // Each expected text joins the failed action, the name exactly as passed in, backslashes
    // included, and the reason. The table holds whole messages, so a change of wording in any of
    // the three parts shows up here.
    const Case cases[] = {
        {folder / "absent.dat", fmOpenRead, false,
         "Не удалось открыть файл «"_cp + folder.Path() + "absent.dat». Файл или папка не найдены"_cp},
        {folder / "нет\\файла.dat"_cp, fmOpenReadWrite | fmShareDenyWrite, false,
         "Не удалось открыть файл «"_cp + folder.Path() + "нет\\файла.dat». Файл или папка не найдены"_cp},
        {folder.Path(), fmOpenRead, false, "Не удалось открыть файл «"_cp + folder.Path() + "». Это папка, а не файл"_cp},
        {folder / "no\\such\\folder\\new.dat", fmCreate, true,
         "Не удалось создать файл «"_cp + folder.Path() + "no\\such\\folder\\new.dat». Файл или папка не найдены"_cp},
        {folder / "present.txt/child", fmCreate, true,
         "Не удалось создать файл «"_cp + folder.Path() + "present.txt/child». Часть пути не является папкой"_cp},
        {"", fmOpenRead, false, "Не удалось открыть файл «». Файл или папка не найдены"_cp},
        {folder / "zero", fmOpenRead, false, "Не удалось открыть файл «"_cp + folder.Path() + "zero». Это не обычный файл"_cp},
        {folder / "pipe", fmOpenRead, false, "Не удалось открыть файл «"_cp + folder.Path() + "pipe». Это не обычный файл"_cp},
        {folder / "zero", fmCreate, true, "Не удалось создать файл «"_cp + folder.Path() + "zero». Это не обычный файл"_cp},
    };
    for (const Case& c : cases) {
        // The exception type must agree with the mode: EFCreateError for fmCreate, EFOpenError
        // otherwise. Any other type escapes both handlers and fails the test.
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
    // The stream's block has ended by now, so the content is read back after the stream is
    // destroyed.
    EXPECT_EQ(folder.Get("база/Организации.dat"), "0123456789");
}

TEST(FileStream, ModesDecideWhatMayBeDone)
{
    ScratchFolder folder;
    folder.Put("data.bin", "abcdef");
    {
        TFileStream reader(folder / "data.bin", fmOpenRead | fmShareDenyNone);
        // A refused write has two faces: Write returns a count of 0, while WriteBuffer turns the
        // short count into an exception.
        EXPECT_EQ(reader.Write("x", 1), 0);
        EXPECT_THROW(reader.WriteBuffer("x", 1), EWriteError);
        char buffer[4];
        // Four back from the end of six bytes is offset 2, so the read gives "cdef" and stops at
        // the end, where even one more byte must throw.
        reader.Seek(-4, soEnd);
        reader.ReadBuffer(buffer, 4);
        EXPECT_EQ(std::string(buffer, 4), "cdef");
        EXPECT_THROW(reader.ReadBuffer(buffer, 1), EReadError);
    }
    {
        TFileStream writer(folder / "data.bin", fmOpenReadWrite);
        // The content goes from "abcdef" to "abXYef", is cut to "abXYe" and then to "abX". The
        // last cut falls before the end of the write at 4, so the position must come back to 3.
        writer.Seek(2, soBeginning);
        writer.WriteBuffer("XY", 2);
        writer.SetSize(5);
        EXPECT_EQ(writer.Size(), 5);
        writer.SetSize(3);
        EXPECT_EQ(writer.Position(), 3);
    }
    EXPECT_EQ(folder.Get("data.bin"), "abX");
    {
        // fmCreate on an existing file empties it at once, before anything is written.
        TFileStream truncating(folder / "data.bin", fmCreate | fmShareExclusive);
        EXPECT_EQ(truncating.Size(), 0);
    }
    EXPECT_EQ(folder.Get("data.bin"), "");
}

// Reads are served from a buffer; every mix of reads, seeks and writes must still see the file as
// an unbuffered stream would. The steps cross the buffer's edges and write over bytes read ahead.
TEST(FileStream, ReadsThroughItsBufferAgreeWithTheFile)
{
    ScratchFolder folder;
    constexpr Longint kBuffer = TFileStream::kReadBufferSize;
    std::string bytes(std::size_t(kBuffer * 3 + 123), '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: a read that is 256 bytes
    // off gets values that differ by 1 or 2, so a wrong buffer offset is noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    folder.Put("data.bin", bytes);
    TFileStream stream(folder / "data.bin", fmOpenReadWrite);
    std::string expected = bytes;
    // Together with expected this is the model of the stream. The lambda advances it for reads;
    // after a seek or write the test must move it by hand, or later reads compare the wrong bytes.
    Int64 at = 0;
    const auto read = [&](Longint count) {
        std::string got(std::size_t(count), '\0');
        const Longint n = stream.Read(got.data(), count);
        const Longint want = Longint(std::min<Int64>(count, Int64(expected.size()) - at));
        // A failed ASSERT leaves only the lambda, not the test, so later steps still run.
        ASSERT_EQ(n, want) << "at " << at;
        EXPECT_EQ(got.substr(0, std::size_t(n)), expected.substr(std::size_t(at), std::size_t(n))) << "at " << at;
        at += n;
        EXPECT_EQ(stream.Position(), at);
    };
    read(4);
    read(kBuffer - 6);                           // stops two bytes short of the buffer's end
    read(8);                                     // straddles it
    // The position is kBuffer + 6 here, so going back 10 crosses the buffer's edge again, to
    // kBuffer - 4.
    EXPECT_EQ(stream.Seek(-10, soCurrent), at - 10);
    at -= 10;
    read(3);
    EXPECT_EQ(stream.Seek(kBuffer * 2, soBeginning), kBuffer * 2); // beyond the buffer
    at = kBuffer * 2;
    read(5);
    stream.WriteBuffer("WXYZ", 4);               // lands right after what was read, not after the buffer
    expected.replace(std::size_t(at), 4, "WXYZ");
    at += 4;
    read(2);
    // Goes back to kBuffer * 2 + 5, where the write began, so the next six bytes are "WXYZ" and
    // the two read after it.
    EXPECT_EQ(stream.Seek(-6, soCurrent), at - 6);
    at -= 6;
    read(6);
    // Asking for the size must not move the position, which the next line confirms.
    EXPECT_EQ(stream.Size(), Int64(expected.size()));
    EXPECT_EQ(stream.Position(), at);
    read(kBuffer * 2);                           // a large read to the end, short by what is left
    read(1);
    EXPECT_EQ(stream.Seek(-3, soEnd), Int64(expected.size()) - 3);
    at = Int64(expected.size()) - 3;
    read(3);
    stream.Seek(1, soBeginning);
    at = 1;
    read(2);
    // The position is 3 after the last read, so cutting to 2 must pull it back to the new end.
    stream.SetSize(2);
    expected.resize(2);
    EXPECT_EQ(stream.Position(), 2);
    // The stream is still open, so the cut must already be in the file itself.
    EXPECT_EQ(folder.Get("data.bin"), expected);
}
