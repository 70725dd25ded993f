#include "platform/rtl/shell.h"

#include "platform/rtl/cp1251.h"
#include "platform/rtl/sync.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

struct ShellState
{
    std::mutex Guard;
    ShellExecuteRecorder Recorder;
    AnsiString OpenCommand = "xdg-open";
    AnsiString MailCommand = "xdg-email";
};

ShellState& Shell()
{
    static ShellState state;
    return state;
}

constinit TRect gTaskbar{0, 738, 1024, 768};

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The full path of an executable program, looked up on PATH unless it names a path itself.
std::string FindProgram(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        std::size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        std::string candidate = std::string(dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool IsMailAddress(std::string_view target)
{
    return target.size() >= 7 && EqualsNoCase(target.substr(0, 7), "mailto:");
}

// A mail address goes to the mail composer when one is installed (it carries the subject and the
// other fields to the mail program), everything else to the opener.
std::string HandlerProgram(std::string_view target, const AnsiString& openCommand, const AnsiString& mailCommand)
{
    if (IsMailAddress(target)) {
        std::string mailer = FindProgram(Cp1251ToUtf8(mailCommand));
        if (!mailer.empty())
            return mailer;
    }
    return FindProgram(Cp1251ToUtf8(openCommand));
}

HINSTANCE ShellResult(int code)
{
    return HandleFromId<HINSTANCE>(static_cast<std::uintptr_t>(code));
}

int ErrnoToShellError(int error)
{
    switch (error) {
    case ENOENT: return SE_ERR_FNF;
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOMEM:
    case EAGAIN: return SE_ERR_OOM;
    default: return SE_ERR_NOASSOC;
    }
}

// What the watching child writes into the pipe when the handler gave up on the target (the
// desktop's opener exits non-zero when nothing on the machine can open it).
constexpr int kHandlerRefused = -1;
// How long the caller waits for the handler's answer. A handler still running then has most
// likely taken the target (the opener of a desktop hands it over and ends within this; a bare one
// may run the browser itself for hours), so the call answers success and the handler is watched
// on: a slow refusal (xdg-email takes seconds to find no mail program) reaches the caller's
// late-failure callback instead of passing unnoticed, and the window never freezes on a handler
// that keeps running.
constinit std::atomic<int> gHandlerVerdictMs{2000};

// In the first child: waits for the handler and tells the parent when it failed. This child may
// live as long as the handler does, so it first lets go of every descriptor but the pipe: a copy
// of the program's display connection or files held here would outlive the program.
void ReportHandlerFailure(pid_t handler, int pipeFd)
{
    if (pipeFd > 3)
        close_range(3, static_cast<unsigned>(pipeFd) - 1, 0);
    close_range(static_cast<unsigned>(pipeFd) + 1, ~0U, 0);
    int status = 0;
    pid_t done;
    do {
        done = waitpid(handler, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != handler)
        return;
    // 127 is the handler's own exec failure, which it reported itself.
    const bool refused = !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 127);
    if (refused) {
        const int code = kHandlerRefused;
        (void)!write(pipeFd, &code, sizeof code);
    }
}

// Reads the children's answer: a code, or end of file when the handler took the target.
// Answers kShellExecuteSuccess, or the failure's small number.
int ReadVerdict(int readFd, pid_t child)
{
    int error = 0;
    ssize_t got;
    do {
        got = read(readFd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(readFd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error))
        return error == kHandlerRefused ? SE_ERR_NOASSOC : ErrnoToShellError(error);
    return kShellExecuteSuccess;
}

// Whether the pipe has an answer (a code or end of file) within the verdict time.
bool VerdictArrives(int readFd)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(gHandlerVerdictMs.load());
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd watched{readFd, POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Starts program with one argument in a detached grandchild, so that the handler may outlive us;
// the child between watches the handler and reports a failure through a close-on-exec pipe,
// which also tells whether exec succeeded: it reaches end of file on success and carries errno
// on failure (or kHandlerRefused). The caller waits gHandlerVerdictMs for that answer; past it
// a thread waits on and calls lateFailure (on that thread) when the handler fails after all.
// Everything the children use is prepared before fork, since only async-signal-safe calls are
// allowed after it in a threaded program.
int Launch(const std::string& program, const std::string& argument, const std::string& directory,
           const ShellLateFailure& lateFailure)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return SE_ERR_OOM;
    const char* argv[] = {program.c_str(), argument.c_str(), nullptr};
    const char* dir = directory.empty() ? nullptr : directory.c_str();
    pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return SE_ERR_OOM;
    }
    if (child == 0) {
        close(pipeFds[0]);
        pid_t grandchild = fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                int error = errno;
                (void)!write(pipeFds[1], &error, sizeof error);
            } else {
                ReportHandlerFailure(grandchild, pipeFds[1]);
            }
            _exit(0);
        }
        setsid();
        // The handler gets the standard streams only, not the program's other descriptors.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        int error = 0;
        if (dir != nullptr && chdir(dir) != 0) {
            error = errno;
        } else {
            execv(argv[0], const_cast<char* const*>(argv));
            error = errno;
        }
        (void)!write(pipeFds[1], &error, sizeof error);
        _exit(127);
    }
    close(pipeFds[1]);
    if (VerdictArrives(pipeFds[0]))
        return ReadVerdict(pipeFds[0], child);
    const int readFd = pipeFds[0];
    std::thread([readFd, child, lateFailure] {
        const int result = ReadVerdict(readFd, child);
        if (result <= 32 && lateFailure)
            lateFailure(result);
    }).detach();
    return kShellExecuteSuccess;
}

}  // namespace

HINSTANCE ShellExecute(HWND window, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand)
{
    return ShellExecuteWatched(window, verb, file, parameters, directory, showCommand, nullptr);
}

HINSTANCE ShellExecuteWatched(HWND, const char* verb, const char* file, const char*, const char* directory, int,
                              ShellLateFailure lateFailure)
{
    AnsiString verbText = verb != nullptr ? verb : "";
    AnsiString target = file != nullptr ? file : "";
    ShellExecuteRecorder recorder;
    AnsiString openCommand;
    AnsiString mailCommand;
    {
        std::lock_guard<std::mutex> lock(Shell().Guard);
        recorder = Shell().Recorder;
        openCommand = Shell().OpenCommand;
        mailCommand = Shell().MailCommand;
    }
    if (recorder) {
        recorder(verbText, target);
        return ShellResult(kShellExecuteSuccess);
    }
    if (target.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return ShellResult(SE_ERR_FNF);
    }
    // The handler can only open; other verbs have nothing to run them.
    if (!verbText.empty() && !EqualsNoCase(verbText, "open") && !EqualsNoCase(verbText, "explore")) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return ShellResult(SE_ERR_NOASSOC);
    }
    std::string program = HandlerProgram(target, openCommand, mailCommand);
    if (program.empty()) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return ShellResult(SE_ERR_NOASSOC);
    }
    std::string dir = directory != nullptr ? Cp1251ToUtf8(directory) : std::string();
    int result = Launch(program, Cp1251ToUtf8(target), dir, lateFailure);
    if (result <= 32)
        SetLastError(result == SE_ERR_FNF ? ERROR_FILE_NOT_FOUND : ERROR_NO_ASSOCIATION);
    return ShellResult(result);
}

HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand)
{
    return ShellExecute(window, verb, file, parameters, directory, showCommand);
}

void SetShellExecuteRecorder(ShellExecuteRecorder recorder)
{
    std::lock_guard<std::mutex> lock(Shell().Guard);
    Shell().Recorder = std::move(recorder);
}

void SetShellOpenCommand(const AnsiString& program)
{
    std::lock_guard<std::mutex> lock(Shell().Guard);
    Shell().OpenCommand = program;
}

void SetShellMailCommand(const AnsiString& program)
{
    std::lock_guard<std::mutex> lock(Shell().Guard);
    Shell().MailCommand = program;
}

void SetShellHandlerVerdictTime(int milliseconds)
{
    gHandlerVerdictMs = milliseconds;
}

HRESULT OleInitialize(void*)
{
    return S_OK;
}

void OleUninitialize()
{
}

std::uintptr_t SHAppBarMessage(DWORD message, APPBARDATA* data)
{
    switch (message) {
    case ABM_GETSTATE:
        return 0;
    case ABM_GETTASKBARPOS:
        if (data == nullptr)
            return 0;
        data->rc = gTaskbar;
        data->uEdge = ABE_BOTTOM;
        return 1;
    default:
        return 0;
    }
}

void SetTaskbarBounds(const TRect& bounds)
{
    gTaskbar = bounds;
}

TRect TaskbarBounds()
{
    return gTaskbar;
}
