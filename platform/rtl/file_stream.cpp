#include "platform/rtl/file_stream.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/rtl_strings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileStream::TFileStream(const AnsiString& fileName, Word mode) : FFileName(fileName)
{
    const bool create = (mode & 0xFF00) == fmCreate;
    int flags = O_CLOEXEC;
    if (create) {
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
    const auto fail = [&](int error) {
        if (create)
            throw EFCreateError(FileErrorMessage(format, fileName, error));
        throw EFOpenError(FileErrorMessage(format, fileName, error));
    };
    if (fileName.empty())
        fail(ENOENT);
    do {
        FHandle = ::open(NativePath(fileName).c_str(), flags, 0666);
    } while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0)
        fail(errno);
    // A folder opens for reading on this OS; a stream over it would only fail later, so refuse it
    // here, as the caller expects of a folder name.
    struct stat info
    {
    };
    const int error = ::fstat(FHandle, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error != 0) {
        ::close(FHandle);
        FHandle = -1;
        fail(error);
    }
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

Longint TFileStream::Read(void* buffer, Longint count)
{
    if (count <= 0)
        return 0;
    // A read stops early only at the end of the file or on an error; both are a short read.
    char* p = static_cast<char*>(buffer);
    Longint done = 0;
    while (done < count) {
        const ssize_t n = ::read(FHandle, p + done, std::size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += Longint(n);
    }
    return done;
}

Longint TFileStream::Write(const void* buffer, Longint count)
{
    if (count <= 0)
        return 0;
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
    const int whence = origin == soCurrent ? SEEK_CUR : origin == soEnd ? SEEK_END : SEEK_SET;
    const off_t result = ::lseek(FHandle, off_t(offset), whence);
    return result < 0 ? -1 : Int64(result);
}

void TFileStream::SetSize(Int64 newSize)
{
    const Int64 position = Position();
    if (newSize < 0 || ::ftruncate(FHandle, off_t(newSize)) != 0)
        throw EWriteError(FileErrorMessage(SFWriteError, FFileName, newSize < 0 ? EINVAL : errno));
    if (position > newSize)
        Seek(newSize, soBeginning);
}
