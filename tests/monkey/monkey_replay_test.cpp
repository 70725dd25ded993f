// Every finding of the random user is kept as a replay file; each must now run to the exit
// question and leave the per-user files whole. Replays made on a real display run only where
// one is given (MONKEY_X11=1, under xvfb-run); a replay whose fault is still open says so in its
// header ("open ...") and is reported as skipped until its mend lands.
#include "tests/monkey/monkey_event.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
std::vector<fs::path> ReplayFiles()
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(MONKEY_REPLAYS))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs the monkey program on the replay; answers its exit status and what it printed.
std::pair<int, std::string> RunReplay(const fs::path& file)
{
    const std::string command = std::string(MONKEY_PROGRAM) + " replay '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, "cannot start " + command};
    std::string output;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

bool WantsDisplay(const Replay& replay)
{
    return HeaderValue(replay, "backend ") == "x11";
}
} // namespace

TEST(MonkeyReplays, EachFindingRunsToTheExitWithoutFailure)
{
    const bool display = std::getenv("MONKEY_X11") != nullptr;
    std::vector<std::string> open;
    int replayed = 0;
    for (const fs::path& file : ReplayFiles()) {
        SCOPED_TRACE(file.filename().string());
        const Replay replay = ReadReplay(file.string());
        if (WantsDisplay(replay) != display)
            continue;
        const std::string openFault = HeaderValue(replay, "open ");
        if (!openFault.empty()) {
            open.push_back(file.filename().string() + ": " + openFault);
            continue;
        }
        const auto [status, output] = RunReplay(file);
        EXPECT_EQ(status, 0) << output;
        ++replayed;
    }
    if (!open.empty()) {
        std::string list;
        for (const std::string& line : open)
            list += "\n  " + line;
        GTEST_SKIP() << replayed << " replayed; still open:" << list;
    }
}

TEST(MonkeyReplays, GestureLinesReadBackAsWritten)
{
    const char* lines[] = {
        "click 120 40 right # TdxRibbon 'Главная'",
        "click -5 7 left",
        "dblclick 10 10",
        "drag 1 2 300 -40",
        "wheel 5 5 -2",
        "key 13 - 13",
        "key 112 C 0",
        "key 65 SCA 0",
        "wait 250",
    };
    for (const char* line : lines) {
        const std::optional<Gesture> gesture = ParseGesture(line);
        ASSERT_TRUE(gesture.has_value()) << line;
        EXPECT_EQ(FormatGesture(*gesture), line);
    }
    EXPECT_FALSE(ParseGesture("   ").has_value());
    EXPECT_FALSE(ParseGesture("# a comment").has_value());
}

TEST(MonkeyReplays, DamagedGestureLinesAreRefused)
{
    const char* lines[] = {
        "click 1",            "click 1 2 sideways", "drag 1 2 3",     "wheel 1 2 1000", "key 0 - 0",
        "key 13 X 0",         "key 13 - 256",       "wait -1",        "wait 99999999",  "jump 1 2",
        "click 1 2 left now", "dblclick 1e9 2",
    };
    for (const char* line : lines)
        EXPECT_THROW(ParseGesture(line), std::runtime_error) << line;
}
