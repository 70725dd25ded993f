/*
 * Reads and writes a regular file through a descriptor, with a buffer for small reads only. While
 * the buffer holds data, the descriptor's offset stands at the end of the bytes read ahead, and
 * the stream's own position is FBufferStart + FBufferNext. Write, SetSize and seeks that leave the
 * buffer therefore call DropReadBuffer first to bring the two together. Reads and writes report
 * failure as a short count, while opening and resizing throw.
 */
#include "platform/rtl/file_stream.h"

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileStream::TFileStream(const AnsiString& fileName, Word mode) : FFileName(fileName)
{
    const bool create = (mode & 0xFF00) == fmCreate;
    int flags = O_CLOEXEC;
    if (create) {
        // Creating empties a file that already exists.
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        switch (mode & 0x0003) {
        case fmOpenWrite:
            flags |= O_WRONLY;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
        }
    }
    const std::string_view format = create ? SFCreateError : SFOpenError;
    // Throws on both paths, so the code after a call to it never runs. It takes the error as a
    // value because later calls may overwrite errno.
    const auto fail = [&](int error) {
        if (create)
            throw EFCreateError(FileErrorMessage(format, fileName, error));
        throw EFOpenError(FileErrorMessage(format, fileName, error));
    };
    if (fileName.empty())
        fail(ENOENT);
    if ((flags & O_ACCMODE) != O_RDONLY)
        IgnoreFileSizeLimitSignal();
    // Without O_NONBLOCK, opening a pipe for reading waits for a writer; the check below refuses
    // it before anything reads.
    do {
        FHandle = ::open(NativePath(fileName).c_str(), flags | O_NONBLOCK, 0666);
    } while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0)
        fail(errno);
    struct stat info
    {
    };
    // A folder can be opened for reading, so it has to be refused here.
    int error = ::fstat(FHandle, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    const bool regular = error != 0 || S_ISREG(info.st_mode);
    // O_NONBLOCK was needed only for the open and is taken off again.
    if (error == 0 && regular && ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0 && regular)
        return;
    ::close(FHandle);
    // A destructor does not run when its constructor throws, so the descriptor is closed by hand
    // before the failure is raised.
    FHandle = -1;
    if (error != 0)
        fail(error);
    const AnsiString message = Format(format, {fileName}) + ". " + AnsiString(SNotARegularFile);
    if (create)
        throw EFCreateError(message);
    throw EFOpenError(message);
}

TFileStream::~TFileStream()
{
    // Nothing needs flushing, as written bytes never wait in the buffer.
    if (FHandle >= 0)
        ::close(FHandle);
}

Longint TFileStream::ReadHandle(char* buffer, Longint count)
{
    // A read stops early only at the end of the file or on an error; both are a short read.
    Longint done = 0;
    while (done < count) {
        const ssize_t n = ::read(FHandle, buffer + done, std::size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += Longint(n);
    }
    return done;
}

bool TFileStream::FillReadBuffer()
{
    // Called with the buffer used up, so the descriptor's offset is also the stream's position.
    const off_t start = ::lseek(FHandle, 0, SEEK_CUR);
    if (start < 0)
        return false;
    // Allocated on first need; a stream that only writes or makes large reads never has one.
    if (!FReadBuffer)
        FReadBuffer = std::make_unique<char[]>(std::size_t(kReadBufferSize));
    FBufferStart = Int64(start);
    FBufferNext = 0;
    FBufferEnd = ReadHandle(FReadBuffer.get(), kReadBufferSize);
    return FBufferEnd > 0;
}

void TFileStream::DropReadBuffer()
{
    // With no buffered bytes the offset is already right. Otherwise, 100 bytes read from offset 0
    // with 10 used move it from 100 back to 10.
    if (FBufferEnd == 0)
        return;
    ::lseek(FHandle, off_t(FBufferStart + FBufferNext), SEEK_SET);
    FBufferNext = FBufferEnd = 0;
}

Longint TFileStream::Read(void* buffer, Longint count)
{
    if (count <= 0)
        return 0;
    char* p = static_cast<char*>(buffer);
    Longint done = 0;
    while (done < count) {
        if (FBufferNext == FBufferEnd) {
            // A read as large as the buffer gains nothing from it: straight into the caller's memory.
            if (count - done >= kReadBufferSize) {
                DropReadBuffer();
                return done + ReadHandle(p + done, count - done);
            }
            if (!FillReadBuffer())
                break;
        }
        // A request for 10 bytes with 4 left copies 4, refills, then copies 6.
        const Longint n = std::min(count - done, FBufferEnd - FBufferNext);
        std::memcpy(p + done, FReadBuffer.get() + FBufferNext, std::size_t(n));
        FBufferNext += n;
        done += n;
    }
    return done;
}

Longint TFileStream::Write(const void* buffer, Longint count)
{
    if (count <= 0)
        return 0;
    // Without this the data would land after the bytes read ahead, and the buffer could keep stale
    // contents.
    DropReadBuffer();
    const char* p = static_cast<const char*>(buffer);
    Longint done = 0;
    while (done < count) {
        const ssize_t n = ::write(FHandle, p + done, std::size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += Longint(n);
    }
    return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin)
{
    // Moving within the bytes already read needs no system call; readers step back a field often.
    if (FBufferEnd > 0) {
        // With start 1000, next 20 and end 100, relative moves of -20 to 80 and absolute ones of
        // 1000 to 1100 stay inside. The end itself counts; the next read then refills.
        const bool inBuffer =
            origin == soCurrent ? offset >= -Int64(FBufferNext) && offset <= Int64(FBufferEnd - FBufferNext)
            : origin == soBeginning ? offset >= FBufferStart && offset <= FBufferStart + FBufferEnd
                                    : false;
        if (inBuffer) {
            FBufferNext = Longint(origin == soCurrent ? FBufferNext + offset : offset - FBufferStart);
            return FBufferStart + FBufferNext;
        }
        // A relative lseek starts from the descriptor's offset. In the same example, moving by 200
        // must give 1220, not 1300.
        DropReadBuffer();
    }
    const int whence = origin == soCurrent ? SEEK_CUR : origin == soEnd ? SEEK_END : SEEK_SET;
    const off_t result = ::lseek(FHandle, off_t(offset), whence);
    return result < 0 ? -1 : Int64(result);
}

Int64 TFileStream::Size()
{
    struct stat info
    {
    };
    // Leaves the position alone, unlike seeking to the end.
    return ::fstat(FHandle, &info) == 0 ? Int64(info.st_size) : -1;
}

void TFileStream::SetSize(Int64 newSize)
{
    DropReadBuffer();
    const Int64 position = Position();
    // A negative size is refused before the system call, so errno says nothing about it and EINVAL
    // is given instead.
    if (newSize < 0 || ::ftruncate(FHandle, off_t(newSize)) != 0)
        throw EWriteError(FileErrorMessage(SFWriteError, FFileName, newSize < 0 ? EINVAL : errno));
    // ftruncate does not move the offset. At position 500, a new size of 200 pulls it back to 200,
    // while 800 leaves it at 500.
    if (position > newSize)
        Seek(newSize, soBeginning);
}
