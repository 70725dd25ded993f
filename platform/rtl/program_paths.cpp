/*
 * Answers where the program runs from, what arguments it got and where the user's files belong,
 * from the environment, /proc and the account database. Paths coming from the OS pass through
 * SystemPath into the program's own form, and NativePath turns them back for direct OS calls. The
 * executable's name feeds the program folder, which in turn feeds the data folder; the home folder
 * is the base of the per-user defaults. Only the argument list and the test override are kept
 * between calls; the rest is worked out anew each time, so a changed environment variable takes
 * effect at the next call.
 */
#include "platform/rtl/program_paths.h"

#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sync.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The OS gives the command line and the executable's name as files of its own; reads of them stop
// at these sizes, far above any real command line or path.
constexpr std::size_t kMaxCommandLineBytes = 1 << 20;
constexpr std::size_t kMaxPathBytes = 65536;

// Set by InitCommandLine and SetProgramFolderForTests; empty until then.
constinit std::unique_ptr<std::vector<AnsiString>> gArguments;
// Null means no override; ProgramFolder then asks for the executable's real place.
constinit std::unique_ptr<AnsiString> gProgramFolderOverride;

// Splits the OS's copy of the command line, in which a NUL ends each argument. The bytes
// "prog\0a\0\0" give "prog", "a" and "": an empty argument is kept, and the last NUL adds no extra
// one. Gives an empty list when the file cannot be opened.
std::vector<AnsiString> ArgumentsFromOs()
{
    std::vector<AnsiString> result;
    const int handle = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return result;
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < kMaxCommandLineBytes) {
        const ssize_t n = ::read(handle, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    ::close(handle);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        result.push_back(SystemPath(std::string_view(bytes).substr(start, end - start)));
        start = end + 1;
    }
    return result;
}

// Reads the OS's list on the first request unless InitCommandLine has already supplied one. An
// empty result is kept too, as the test is on the pointer and not on the count. The reference is
// good only until InitCommandLine replaces the vector.
const std::vector<AnsiString>& Arguments()
{
    if (!gArguments)
        gArguments = std::make_unique<std::vector<AnsiString>>(ArgumentsFromOs());
    return *gArguments;
}

AnsiString ExecutableName()
{
    std::vector<char> buffer(4096);
    while (buffer.size() <= kMaxPathBytes) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            break;
        // readlink adds no NUL and cuts a long name without an error, so a completely filled
        // buffer may hold only part of it. Only a shorter answer is accepted; otherwise the buffer
        // doubles, from 4096 up to a last try with 65536 bytes.
        if (std::size_t(n) < buffer.size())
            return SystemPath(std::string_view(buffer.data(), std::size_t(n)));
        buffer.resize(buffer.size() * 2);
    }
    // Without the OS's answer, the name the program was started by is the best left.
    const std::vector<AnsiString>& args = Arguments();
    return args.empty() ? AnsiString() : ExpandFileName(args[0]);
}

// An absolute folder from the environment, or "" when the variable is unset, empty or relative.
AnsiString FolderFromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    // An empty value fails this test as well, since its first character is the NUL.
    if (!value || value[0] != '/')
        return {};
    return ExcludeTrailingPathDelimiter(SystemPath(value));
}

// HOME comes first, so a user can redirect it; the account database is asked only when HOME gives
// no absolute path, and "/" is the last resort.
AnsiString HomeFolder()
{
    AnsiString home = FolderFromEnvironment("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also yields 0, but with found left null, so both are checked. pw_dir
    // points into buffer and must be converted before buffer is destroyed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return ExcludeTrailingPathDelimiter(SystemPath(found->pw_dir));
    return "/";
}

// The start of a file the OS or the desktop writes, at most limit bytes ("" when unreadable).
std::string ReadFileStart(const std::string& path, std::size_t limit)
{
    // O_NONBLOCK keeps the open from hanging when the path is a named pipe without a writer.
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0)
        return {};
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < limit) {
        // Asking for no more than the remainder keeps the result within limit, even when limit is
        // not a multiple of the buffer.
        const ssize_t n = ::read(handle, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n <= 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    ::close(handle);
    return bytes;
}

// The value of XDG_DOCUMENTS_DIR in the desktop's user-dirs.dirs: a quoted path, absolute or
// starting with "$HOME/". "" when the line is missing or not of that form.
std::string DocumentsDirSetting(std::string_view dirs, const std::string& home)
{
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    for (std::size_t line = 0; line < dirs.size();) {
        std::size_t end = dirs.find('\n', line);
        if (end == std::string_view::npos)
            end = dirs.size();
        std::string_view text = dirs.substr(line, end - line);
        line = end + 1;
        // The key ends in the opening quote, so a line holding just the key passes both quote
        // tests. The size test rejects it; otherwise the length computed below would wrap below
        // zero.
        if (!text.starts_with(key) || !text.ends_with('"') || text.size() <= key.size())
            continue;
        text = text.substr(key.size(), text.size() - key.size() - 1);
        // Skips the five characters of "$HOME" and keeps the slash: with home "/home/ann",
        // "$HOME/Docs" becomes "/home/ann/Docs".
        if (text.starts_with("$HOME/"))
            return home + std::string(text.substr(5));
        return text.starts_with('/') ? std::string(text) : std::string();
    }
    return {};
}

AnsiString UserFolder(const char* variable, const char* underHome)
{
    const AnsiString folder = FolderFromEnvironment(variable);
    if (!folder.empty())
        return folder;
    const AnsiString home = HomeFolder();
    // underHome starts with '/', so a home of "/" is dropped to give "/.config" rather than
    // "//.config".
    return (home == "/" ? AnsiString() : home) + underHome;
}
} // namespace

void InitCommandLine(int argc, const char* const* argv)
{
    auto args = std::make_unique<std::vector<AnsiString>>();
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        args->push_back(SystemPath(argv[i]));
    gArguments = std::move(args);
}

int ParamCount()
{
    const std::size_t count = Arguments().size();
    // Argument 0 is the program itself and is not counted; an empty list gives 0, not -1.
    return count == 0 ? 0 : int(count - 1);
}

AnsiString ParamStr(int index)
{
    // Index 0 comes from the OS and not from the stored list, so it does not depend on how the
    // program was started.
    if (index == 0)
        return ExecutableName();
    const std::vector<AnsiString>& args = Arguments();
    return index > 0 && std::size_t(index) < args.size() ? args[std::size_t(index)] : AnsiString();
}

DWORD GetModuleFileName(HMODULE, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    const AnsiString name = ExecutableName();
    const std::size_t copied = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    // The NUL needs a place too: a 5-character name with size 5 is cut to 4 characters and returns
    // 5, while size 6 holds it whole.
    if (name.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    SetLastError(ERROR_SUCCESS);
    return DWORD(name.size());
}

AnsiString ProgramFolder()
{
    if (gProgramFolderOverride)
        return *gProgramFolderOverride;
    return ExtractFilePath(ExecutableName());
}

void SetProgramFolderForTests(const AnsiString& folder)
{
    if (folder.empty())
        gProgramFolderOverride.reset();
    else
        gProgramFolderOverride = std::make_unique<AnsiString>(IncludeTrailingPathDelimiter(folder));
}

AnsiString ProgramDataFolder()
{
    const AnsiString program = ProgramFolder();
    // Appends directly, so each folder passed in must already end in '/'.
    const auto hasDataSet = [](const AnsiString& folder) { return DirectoryExists(folder + "base"); };
    if (hasDataSet(program))
        return program;
    const AnsiString installed = program + "../share/ormilan/";
    if (hasDataSet(installed))
        return IncludeTrailingPathDelimiter(ExpandFileName(installed));
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && *dirs != 0 ? dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // For "/a:/b" the entries start at 0 and 3; the last one ends at the list's size, 5, and start
    // becomes 6, which ends the loop.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string entry = list.substr(start, end - start);
        // Relative entries are ignored, as the folder must not depend on the current folder.
        if (!entry.empty() && entry[0] == '/') {
            const AnsiString candidate = IncludeTrailingPathDelimiter(SystemPath(entry.c_str())) + "ormilan/";
            if (hasDataSet(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return program;
}

AnsiString AppDataFolder()
{
    return UserFolder("XDG_DATA_HOME", "/.local/share");
}

AnsiString ConfigFolder()
{
    return UserFolder("XDG_CONFIG_HOME", "/.config");
}

AnsiString TempFolder()
{
    const AnsiString folder = FolderFromEnvironment("TMPDIR");
    return folder.empty() ? AnsiString("/tmp") : folder;
}

AnsiString DocumentsFolder()
{
    // The desktop's file of user folders is a few lines; a larger one is not read past this.
    constexpr std::size_t kMaxUserDirsBytes = 65536;
    const AnsiString home = HomeFolder();
    const std::string dirs = ReadFileStart(NativePath(ConfigFolder() + "/user-dirs.dirs"), kMaxUserDirsBytes);
    const std::string documents = DocumentsDirSetting(dirs, NativePath(home));
    // A setting that names a missing folder is passed over, and the search goes on to the variable
    // and then to home.
    if (!documents.empty() && DirectoryExists(SystemPath(documents)))
        return ExcludeTrailingPathDelimiter(SystemPath(documents));
    // As the desktop's own look-up does, the variable counts where the file names no folder.
    const AnsiString fromEnvironment = FolderFromEnvironment("XDG_DOCUMENTS_DIR");
    if (!fromEnvironment.empty() && DirectoryExists(fromEnvironment))
        return fromEnvironment;
    return home;
}

DWORD GetTempPath(DWORD size, char* buffer)
{
    const AnsiString path = IncludeTrailingPathDelimiter(TempFolder());
    // For "/tmp/", 5 characters, a size of 5 writes nothing and returns 6; a size of 6 copies the
    // path and returns 5.
    if (!buffer || size <= path.size())
        return DWORD(path.size() + 1);
    std::memcpy(buffer, path.data(), path.size());
    buffer[path.size()] = '\0';
    return DWORD(path.size());
}
