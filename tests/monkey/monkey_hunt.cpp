/*
 * Runs the program as a child process, names the way it failed, and shortens a failing list of
 * gestures by replaying ever smaller candidates. RunChild starts the child through SpawnAndWait
 * and gathers its error output, signature and gesture log from the scratch folder. ReplayFails
 * builds on it to ask whether a list still fails with a given signature, and ShortestFailing asks
 * that again and again. The runs share the files of one scratch folder, so they must go one after
 * another.
 */
#include "tests/monkey/monkey_hunt.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

extern char** environ;

namespace
{
// A file that cannot be opened gives an empty string.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program with its standard error in a file; kills it when it overruns. Answers the
// wait status.
int SpawnAndWait(const std::vector<std::string>& argv, const std::string& errorFile, double timeLimitSeconds)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncated for each run, so the report holds nothing from the run before.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> raw;
    // These point into argv's own strings, which must stay unchanged until the spawn returns. The
    // list has to end with a null pointer.
    for (const std::string& argument : argv)
        raw.push_back(const_cast<char*>(argument.c_str()));
    raw.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On Linux -1 reads as neither a normal exit nor a signal, so RunChild counts the run as
    // failed, with the signature "exit status -1".
    if (spawned != 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeLimitSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG answers 0 while the child is still running, which lets the loop look at the
        // deadline about every 100 ms.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        if (std::chrono::steady_clock::now() > deadline) {
            // The child's own watchdog should have ended it; it is stuck beyond that.
            kill(child, SIGKILL);
            // Waits until the killed child is really gone: it leaves no zombie, and nothing else
            // is writing when the line below is appended.
            waitpid(child, &status, 0);
            // Carries the marker FailureSignature looks for, so an overrun is named as such rather
            // than as "killed by signal 9", unless the child wrote a failure line of its own
            // earlier.
            std::ofstream(errorFile, std::ios::app) << "monkey failure: the run outlived its time limit\n";
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string WithoutAddresses(std::string line)
{
    // "(/path/lib.so+0x1234)" parts differ between runs of one binary when libraries move.
    for (std::size_t open = line.find("(+0x"); open != std::string::npos; open = line.find("(+0x")) {
        const std::size_t close = line.find(')', open);
        line.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    return line;
}
} // namespace

// Tries the most telling source first. The result is compared as a whole string, so whatever
// varies between runs of the same fault has to be cut from it.
std::string FailureSignature(const std::string& report, int status)
{
    const std::string marker = "monkey failure: ";
    const std::size_t own = report.find(marker);
    if (own != std::string::npos) {
        const std::size_t end = report.find('\n', own);
        std::string line = report.substr(own + marker.size(), end == std::string::npos ? std::string::npos : end - own - marker.size());
        // The count changes as gestures are removed: "lost focus (after gesture 12)" and "lost
        // focus (after gesture 3)" must both give "lost focus".
        const std::size_t count = line.find(" (after gesture");
        if (count != std::string::npos)
            line.erase(count);
        // What follows "hang:" is dropped, so all hangs share one signature.
        if (line.rfind("hang:", 0) == 0)
            return "hang";
        return line;
    }
    const std::size_t summary = report.find("SUMMARY: ");
    if (summary != std::string::npos) {
        const std::size_t end = report.find('\n', summary);
        return WithoutAddresses(report.substr(summary, end == std::string::npos ? std::string::npos : end - summary));
    }
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status);
}

ChildOutcome RunChild(const ChildCommand& command, const std::vector<std::string>& arguments,
                      const std::string& scratch, double timeLimitSeconds)
{
    fs::create_directories(scratch);
    const std::string log = scratch + "/gestures.txt";
    const std::string errors = scratch + "/stderr.txt";
    std::vector<std::string> argv{command.Program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.insert(argv.end(), command.Common.begin(), command.Common.end());
    // Placed last because the argument parser keeps the last value of a repeated option, so these
    // win over the same options in command.Common.
    argv.insert(argv.end(), {"--log", log, "--work", scratch + "/work"});
    const int status = SpawnAndWait(argv, errors, timeLimitSeconds);
    ChildOutcome outcome;
    // Only a normal exit with status 0 is a success; a signal or a failed spawn is a failure.
    outcome.Failed = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    outcome.Report = ReadWhole(errors);
    if (outcome.Failed)
        outcome.Signature = FailureSignature(outcome.Report, status);
    try {
        outcome.Log = ReadReplay(log);
    } catch (const std::exception&) {
        // A child that died before its first gesture leaves no log worth reading.
    }
    return outcome;
}

bool ReplayFails(const ChildCommand& command, const std::vector<Gesture>& gestures, const std::string& signature,
                 const std::string& scratch)
{
    fs::create_directories(scratch);
    const std::string candidateFile = scratch + "/candidate.txt";
    // The header is left empty, so the child replays with seed 0 and learns the display from
    // command.Common alone.
    WriteReplay(candidateFile, Replay{{}, gestures});
    const ChildOutcome outcome = RunChild(command, {"replay", candidateFile}, scratch + "/try", 600);
    // Failing in another way does not count, or the cutting could drift from one fault to a
    // different one.
    return outcome.Failed && outcome.Signature == signature;
}

// Works on its own copy, replaced only by a candidate that failed with the signature. Stopping at
// any moment therefore returns a list that was seen to fail, or the one passed in.
std::vector<Gesture> ShortestFailing(const ChildCommand& command, std::vector<Gesture> gestures,
                                     const std::string& signature, const std::string& scratch,
                                     double budgetSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(budgetSeconds);
    const auto stillFails = [&](const std::vector<Gesture>& candidate) {
        return ReplayFails(command, candidate, signature, scratch);
    };
    // Halves first, then ever smaller pieces: a piece whose removal keeps the failure goes.
    for (std::size_t piece = std::max<std::size_t>(1, gestures.size() / 2); piece >= 1; piece /= 2) {
        // After a successful cut, at stays put because the next piece has moved into its place;
        // otherwise it steps over the piece. Eight gestures are tried in pieces of 4, then 2, then
        // 1.
        for (std::size_t at = 0; at < gestures.size();) {
            // Looked at between replays only, so the last one may run past the budget.
            if (std::chrono::steady_clock::now() > deadline)
                return gestures;
            std::vector<Gesture> candidate = gestures;
            // The last piece may be short: with 5 gestures and pieces of 2, the one at 4 ends at
            // 5.
            const std::size_t end = std::min(gestures.size(), at + piece);
            candidate.erase(candidate.begin() + long(at), candidate.begin() + long(end));
            if (stillFails(candidate))
                gestures = std::move(candidate);
            else
                at += piece;
        }
        if (piece == 1)
            break;
    }
    return gestures;
}
