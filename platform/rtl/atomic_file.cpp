#include "platform/rtl/atomic_file.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/rtl_strings.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Several writers of one process may pick a temporary name at once; the counter keeps them apart
// and O_EXCL keeps them apart from other processes.
constinit std::atomic<unsigned> gTemporaryCounter{0};
constinit std::atomic<AtomicWriteFault> gFault{AtomicWriteFault::None};

// How many names are tried before giving up on a folder full of stale temporaries.
constexpr int kMaxNameAttempts = 100;

bool Faulty(AtomicWriteFault step)
{
    return gFault.load(std::memory_order_relaxed) == step;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, so that a user's file kept as a
// link elsewhere is written where it lives and stays a link (a replaced link would cut the user's
// file off from where it is kept). A link that points nowhere names the
// file to be made; a loop or a link that cannot be read leaves the path as it is.
std::string FollowLinks(std::string path)
{
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || std::size_t(length) >= sizeof target)
            return path;
        std::string next(target, std::size_t(length));
        if (next.front() != '/')
            next = FolderOf(path) + "/" + next;
        path = std::move(next);
    }
    return path;
}

void SyncFolder(const std::string& folder)
{
    // The rename is already done; a folder that cannot be flushed (some file systems refuse) does
    // not undo it, so a failure here is not reported.
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}
} // namespace

void IgnoreFileSizeLimitSignal()
{
    // SIGXFSZ's default ends the program on the spot, leaving a temporary file behind; ignored,
    // the write fails with EFBIG and the writer reports it and cleans up as after any failure.
    static const bool ignored = ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

void SetAtomicWriteFaultForTests(AtomicWriteFault fault)
{
    gFault.store(fault, std::memory_order_relaxed);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

void AtomicFileWriter::Discard()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    if (!FTemporary.empty())
        ::unlink(FTemporary.c_str());
    FTemporary.clear();
}

int AtomicFileWriter::Open(const AnsiString& fileName)
{
    IgnoreFileSizeLimitSignal();
    Discard();
    if (fileName.empty())
        return ENOENT;
    FTarget = NativePath(fileName);
    if (FTarget.back() == '/')
        return EISDIR;
    FTarget = FollowLinks(std::move(FTarget));
    if (Faulty(AtomicWriteFault::Create))
        return EACCES;
    const std::string folder = FolderOf(FTarget);
    const std::string name = FTarget.substr(FTarget.rfind('/') + 1);
    const std::string prefix =
        (folder == "/" ? "" : folder) + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        std::string candidate = prefix + std::to_string(gTemporaryCounter.fetch_add(1));
        const int handle = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0) {
            FHandle = handle;
            FTemporary = std::move(candidate);
            struct stat info;
            if (::stat(FTarget.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                return SetPermissions(info.st_mode & 07777);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int AtomicFileWriter::Write(const void* data, std::size_t count)
{
    if (FHandle < 0)
        return EBADF;
    if (Faulty(AtomicWriteFault::Write))
        return ENOSPC;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(FHandle, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        p += n;
        count -= std::size_t(n);
    }
    return 0;
}

int AtomicFileWriter::SetPermissions(unsigned mode)
{
    if (FHandle < 0)
        return EBADF;
    return ::fchmod(FHandle, mode) == 0 ? 0 : errno;
}

int AtomicFileWriter::Commit(bool failIfExists)
{
    if (FHandle < 0)
        return EBADF;
    if (Faulty(AtomicWriteFault::Sync) || ::fsync(FHandle) != 0)
        return Faulty(AtomicWriteFault::Sync) ? EIO : errno;
    const int handle = FHandle;
    FHandle = -1;
    if (::close(handle) != 0)
        return errno;
    if (Faulty(AtomicWriteFault::Rename))
        return EIO;
    if (failIfExists) {
        // The target may appear between a check and the move; only a move that refuses to
        // replace keeps that race from overwriting it.
        if (::renameat2(AT_FDCWD, FTemporary.c_str(), AT_FDCWD, FTarget.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS)
                return errno;
            if (::link(FTemporary.c_str(), FTarget.c_str()) != 0)
                return errno;
            ::unlink(FTemporary.c_str());
        }
    } else if (::rename(FTemporary.c_str(), FTarget.c_str()) != 0) {
        return errno;
    }
    FTemporary.clear();
    SyncFolder(FolderOf(FTarget));
    return 0;
}

void WriteFileAtomically(const AnsiString& fileName, std::string_view bytes)
{
    AtomicFileWriter writer;
    int error = writer.Open(fileName);
    if (error != 0)
        throw EFCreateError(FileErrorMessage(SFCreateError, fileName, error));
    error = writer.Write(bytes.data(), bytes.size());
    if (error == 0)
        error = writer.Commit();
    if (error != 0)
        throw EWriteError(FileErrorMessage(SFWriteError, fileName, error));
}
