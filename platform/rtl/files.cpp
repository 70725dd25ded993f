/*
 * Queries, creates, renames, copies and removes files and folders through system calls, and
 * converts file times between Unix seconds, a packed 32-bit local date and TDateTime. Names pass
 * through NativePath on their way to the system, and the queries share one stat helper that treats
 * an empty name as missing. A failing system call leaves its reason in errno, which callers must
 * read before anything else changes it; copying also translates it into the last error. Time
 * conversions meet in PackFileDate and in two inverse helpers that count days from 1899-12-30.
 */
#include "platform/rtl/files.h"

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/sync.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A current folder longer than this is refused rather than chased with ever larger buffers.
constexpr std::size_t kMaxPathBytes = 65536;

// Uses stat, not lstat, so a symbolic link answers for its target and a dangling link counts as
// missing. An empty name fails without touching errno.
bool StatOf(const AnsiString& name, struct stat& info)
{
    return !name.empty() && ::stat(NativePath(name).c_str(), &info) == 0;
}

// Days from 1899-12-30 (day 0 of TDateTime) to a date of the proleptic Gregorian calendar.
Int64 DaysFromCivil(Int64 year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at the end of the year; January and
    // February belong to the year before. For 1970-01-01 the year becomes 1969, era 4, year of era
    // 369 and day of year 306, giving day of era 135080. Then 4 * 146097 + 135080 - 719468 is 0,
    // and the result is 25569.
    year -= month <= 2;
    const Int64 era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const Int64 daysFrom1970 = era * 146097 + Int64(dayOfEra) - 719468;
    return daysFrom1970 + 25569; // 1970-01-01 is day 25569
}

// The inverse of DaysFromCivil: the day number is split into 400-year eras of 146097 days, then
// into a year starting in March. Day 25569 gives day of era 135080, year 369, day 306 and mp 10,
// which is January 1; the final month test adds the year back to make 1970.
void CivilFromDays(Int64 days, int& year, unsigned& month, unsigned& day)
{
    // The negative branch makes the era division round down, so dayOfEra stays within 0..146096.
    const Int64 z = days - 25569 + 719468;
    const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned dayOfEra = unsigned(z - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = int(Int64(yearOfEra) + era * 400 + (month <= 2));
}

// The year has seven bits counted from 1980, hence the limit of 2107. Seconds are halved to fit
// five bits, so an odd second is lost. 2024-03-15 14:30:10 packs to date 0x586F and time 0x73C5,
// together 0x586F73C5.
Integer PackFileDate(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1980 || year > 2107)
        return -1;
    const std::uint32_t date =
        std::uint32_t(year - 1980) << 9 | std::uint32_t(month) << 5 | std::uint32_t(day);
    const std::uint32_t time =
        std::uint32_t(hour) << 11 | std::uint32_t(minute) << 5 | std::uint32_t(second / 2);
    return Integer(date << 16 | time);
}

} // namespace

// Whatever exists and is not a folder counts, so devices, pipes and sockets answer true as well.
bool FileExists(const AnsiString& fileName)
{
    struct stat info;
    return StatOf(fileName, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const AnsiString& directory)
{
    struct stat info;
    return StatOf(directory, info) && S_ISDIR(info.st_mode);
}

bool CreateDir(const AnsiString& directory)
{
    return !directory.empty() && ::mkdir(NativePath(directory).c_str(), 0777) == 0;
}

bool ForceDirectories(const AnsiString& directory)
{
    // The trailing separator is dropped first, so the walk below does not end with an empty step.
    const AnsiString dir = ExcludeTrailingPathDelimiter(directory);
    if (dir.empty())
        throw EInOutError(SCannotCreateDir);
    if (DirectoryExists(dir))
        return true;
    // Walk down from the top, creating each missing step; another process creating a step at the
    // same moment is not a failure.
    const std::string native = NativePath(dir);
    // The search starts at index 1 so that a leading '/' does not yield an empty first step.
    // "a/b/c" tries "a", "a/b" and, once find returns npos, the whole path.
    for (std::size_t slash = native.find('/', 1);; slash = native.find('/', slash + 1)) {
        const std::string step = native.substr(0, slash);
        if (::mkdir(step.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports for a plain file in the way, so only this last check
    // proves that the result is a folder.
    return DirectoryExists(dir);
}

bool RemoveDir(const AnsiString& directory)
{
    return !directory.empty() && ::rmdir(NativePath(directory).c_str()) == 0;
}

// unlink removes a symbolic link itself and leaves its target alone.
bool DeleteFile(const AnsiString& fileName)
{
    return !fileName.empty() && ::unlink(NativePath(fileName).c_str()) == 0;
}

bool RenameFile(const AnsiString& oldName, const AnsiString& newName)
{
    if (oldName.empty() || newName.empty())
        return false;
    const std::string from = NativePath(oldName);
    const std::string to = NativePath(newName);
    // The kernel checks for an existing target and renames in one step here. Only EINVAL and
    // ENOSYS lead to the fallback; other errors are the answer.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace flag: check, then rename.
    struct stat info;
    // lstat makes even a dangling link at the new name count as taken.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

namespace {
// Reports failure through errno, which CopyFile then translates. The writer's calls return an
// errno value, 0 meaning success, so one error variable carries the first failure past the
// remaining steps to the end.
BOOL CopyFileBytes(const AnsiString& existingName, const AnsiString& newName, BOOL failIfExists)
{
    if (existingName.empty() || newName.empty())
        return FALSE;
    const int source = ::open(NativePath(existingName).c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return FALSE;
    struct Closer
    {
        int Handle;
        ~Closer()
        {
            const int saved = errno; // the failure being reported, not close's
            ::close(Handle);
            errno = saved;
        }
    } closer{source};
    struct stat info;
    // Asking the open descriptor ties the type and permissions to the very file being read, even
    // if the name is replaced meanwhile.
    if (::fstat(source, &info) != 0)
        return FALSE;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return FALSE;
    }
    // Refuses early, before any bytes are copied. Commit receives the flag as well, since the name
    // can be taken during the copy.
    if (failIfExists && FileExists(newName)) {
        errno = EEXIST;
        return FALSE;
    }
    AtomicFileWriter writer;
    int error = writer.Open(newName);
    if (error == 0)
        error = writer.SetPermissions(info.st_mode & 07777);
    std::unique_ptr<char[]> buffer(new char[0x10000]);
    while (error == 0) {
        // A read may return fewer bytes than asked, so exactly n are written; 0 means the end, and
        // an interrupted read is repeated.
        const ssize_t n = ::read(source, buffer.get(), 0x10000);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else
            error = writer.Write(buffer.get(), std::size_t(n));
    }
    if (error == 0)
        error = writer.Commit(failIfExists != FALSE);
    if (error != 0) {
        errno = error;
        return FALSE;
    }
    return TRUE;
}
} // namespace

BOOL CopyFile(const AnsiString& existingName, const AnsiString& newName, BOOL failIfExists)
{
    // The empty-name exit of CopyFileBytes sets no errno, so this value makes it report
    // ERROR_FILE_NOT_FOUND instead of some stale error.
    errno = ENOENT;
    const BOOL result = CopyFileBytes(existingName, newName, failIfExists);
    SetLastError(result ? ERROR_SUCCESS : LastErrorFromErrno(errno));
    return result;
}

Int64 FileSize(const AnsiString& fileName)
{
    struct stat info;
    if (!StatOf(fileName, info) || S_ISDIR(info.st_mode))
        return -1;
    return Int64(info.st_size);
}

Integer FileAge(const AnsiString& fileName)
{
    struct stat info;
    if (!StatOf(fileName, info) || S_ISDIR(info.st_mode))
        return -1;
    return FileDateFromUnixTime(Int64(info.st_mtime));
}

// Packs local time, so the same instant gives different values in different time zones. FindFirst
// uses it for entry times too.
Integer FileDateFromUnixTime(Int64 seconds)
{
    const std::time_t time = std::time_t(seconds);
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return -1;
    return PackFileDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

TDateTime FileDateToDateTime(Integer fileDate)
{
    // Unsigned, so that shifting down the year brings in zeros even when its top bit is set.
    const std::uint32_t packed = std::uint32_t(fileDate);
    const int year = int(packed >> 25) + 1980;
    const unsigned month = (packed >> 21) & 0x0F;
    const unsigned day = (packed >> 16) & 0x1F;
    const unsigned hour = (packed >> 11) & 0x1F;
    const unsigned minute = (packed >> 5) & 0x3F;
    const unsigned second = (packed & 0x1F) * 2;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    constexpr unsigned kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. Both 0 (month 0) and -1 (month 15) are
    // therefore refused. The century rule matters because 2100, which is not a leap year, can be
    // packed.
    if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] + (month == 2 && leap))
        throw EConvertError(SDateEncodeError);
    if (hour > 23 || minute > 59 || second > 59)
        throw EConvertError(STimeEncodeError);
    return TDateTime(DaysFromCivil(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

Integer DateTimeToFileDate(TDateTime dateTime)
{
    // The bound, a little over 8200 years either way, keeps the millisecond count and the year
    // well within their types; NaN and infinity also end here.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3e6)
        return 0;
    // Half a millisecond rounds up, so 12:00:00 held as 0.49999999 is not taken for 11:59:59.
    const Int64 milliseconds = std::llround(dateTime * 86400000.0);
    Int64 days = milliseconds / 86400000;
    Int64 inDay = milliseconds % 86400000;
    // C++ division truncates toward zero, so a negative remainder borrows a day: -0.25 becomes day
    // -1 with 64800000 ms, that is 18:00.
    if (inDay < 0) {
        --days;
        inDay += 86400000;
    }
    int year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    const int seconds = int(inDay / 1000);
    const Integer packed =
        PackFileDate(year, int(month), int(day), seconds / 3600, seconds / 60 % 60, seconds % 60);
    return packed < 0 ? 0 : packed;
}

AnsiString GetCurrentDir()
{
    // Doubles the buffer only while getcwd reports ERANGE. Another error, or a path that does not
    // fit the last size, gives an empty string.
    for (std::size_t size = 256; size <= kMaxPathBytes; size *= 2) {
        std::unique_ptr<char[]> buffer(new char[size]);
        if (::getcwd(buffer.get(), size))
            return SystemPath(buffer.get());
        if (errno != ERANGE)
            break;
    }
    return {};
}

bool SetCurrentDir(const AnsiString& directory)
{
    return !directory.empty() && ::chdir(NativePath(directory).c_str()) == 0;
}

// Several errno values share one code, so the exact reason cannot be recovered from the result.
DWORD LastErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // opening a folder as a file is refused as access denied
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EIO:
        return ERROR_WRITE_FAULT;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

AnsiString FileErrorMessage(std::string_view format, std::string_view fileName, int error)
{
    return Format(format, {fileName}) + ". " + OsErrorText(error);
}
