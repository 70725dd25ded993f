/*
 * Runs the CUPS tools as child processes, turning lpstat's text into queue names and lp's exit
 * code into a yes or no. Listing and sending both go through CurrentCommandRunner, so one replaced
 * runner serves for both. Names and titles are CP1251 in the program and UTF-8 on the command
 * line.
 */
#include "platform/forms/cups_printers.h"

#include "platform/rtl/cp1251.h"
#include "platform/rtl/file_names.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
CommandRunner& Runner()
{
    static CommandRunner runner;
    return runner;
}

const CommandRunner& DefaultRunner()
{
    static const CommandRunner runner = &RunCommand;
    return runner;
}
}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments)
{
    CommandResult result;
    if (arguments.empty())
        return result;
    // The array points into arguments and is built before fork, so the child has nothing left to
    // allocate.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy dup2 puts on
    // standard output does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int nullFile = open("/dev/null", O_RDWR);
        if (nullFile >= 0) {
            dup2(nullFile, STDIN_FILENO);
            dup2(nullFile, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held its own write end, read would never report the end of the output.
    close(pipeEnds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // At the limit room is 0 and nothing more is appended, but reading goes on so that the
        // child does not block on a full pipe.
        const std::size_t room = kMaxCommandOutput - result.Output.size();
        result.Output.append(buffer, std::min<std::size_t>(room, std::size_t(got)));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // 127 is what the child answers when execvp fails; like death by a signal it leaves ExitCode
    // at -1.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 127)
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

void SetCommandRunner(CommandRunner runner)
{
    Runner() = std::move(runner);
}

const CommandRunner& CurrentCommandRunner()
{
    return Runner() ? Runner() : DefaultRunner();
}

std::vector<AnsiString> ParseLpstatDestinations(std::string_view output)
{
    std::vector<AnsiString> names;
    std::size_t start = 0;
    while (start < output.size() && names.size() < kMaxCupsDestinations) {
        std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos)
            end = output.size();
        std::string_view line = output.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && std::string_view(" \t\r").find(line.front()) != std::string_view::npos)
            line.remove_prefix(1);
        while (!line.empty() && std::string_view(" \t\r").find(line.back()) != std::string_view::npos)
            line.remove_suffix(1);
        if (line.empty() || line.size() > kMaxCupsNameLength)
            continue;
        AnsiString name = Utf8ToCp1251(line);
        // Compared after conversion, so names that become the same CP1251 text count once.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<AnsiString> ListCupsDestinations()
{
    const CommandResult result = CurrentCommandRunner()({"lpstat", "-e"});
    if (result.ExitCode != 0)
        return {};
    return ParseLpstatDestinations(result.Output);
}

bool SendPdfToCups(const AnsiString& destination, const AnsiString& fileName, int copies, const AnsiString& title)
{
    // A count below 1 is sent as 1. The "--" ends the options, so a file name starting with a dash
    // is still taken as a file.
    const CommandResult result = CurrentCommandRunner()({"lp", "-d", Cp1251ToUtf8(destination), "-n",
                                                         std::to_string(std::max(1, copies)), "-t",
                                                         Cp1251ToUtf8(title), "--", NativePath(fileName)});
    return result.ExitCode == 0;
}
