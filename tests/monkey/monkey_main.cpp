// The random user: runs the program on the sample region and sends it a seeded stream of
// clicks, drags, wheel steps and keys aimed at its visible windows, checking it after each.
//
//   monkey run    [--seed N] [--gestures N] [--seconds S]   one run in this process
//   monkey replay FILE                                      the gestures of a replay file
//   monkey hunt   [--seed N] [--seconds S] [--gestures N] [--out DIR] [--seeds FILE] [--cut-seconds S]
//                 runs child by child (seeds of FILE first, then N, N+1 ...) until S seconds
//                 have passed; each failure is cut down and written as DIR/<backend>-<seed>.txt.
//                 --fresh-fails 0: only the seeds of FILE decide the exit status; what the fresh
//                 seeds find is written and reported all the same (CI, where a run must not turn
//                 red on a seed nobody has seen).
// Common: --x11 (the display $DISPLAY names, input through XTest; headless otherwise),
// --root DIR (the data set), --hang S (a gesture not handled by then is a hang), --log FILE,
// --work DIR.
#include "tests/monkey/monkey_hunt.h"
#include "tests/monkey/monkey_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// The sanitizer prints the GUI thread's stack when the watchdog stops a hung run, and the stack
// of undefined behaviour, so that a finding says where it happened.
extern "C" const char* __asan_default_options()
{
    return "handle_abort=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

namespace
{
// A gesture must be handled within 2 s of an optimised build's time. The sanitizers run the
// program three times slower where it draws, and up to fifteen times where a library it calls
// allocates a lot (printing the sample's whole list to PDF: 0.7 s optimised, 6 to 8 s
// sanitized, most of it Cairo's allocations through the sanitizer's allocator).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_UNDER_SANITIZER 1
#endif
#endif
#ifdef MONKEY_UNDER_SANITIZER
constexpr double kDefaultHangSeconds = 2 * 6;
#else
constexpr double kDefaultHangSeconds = 2;
#endif

struct Arguments
{
    std::string Mode;
    std::string ReplayFile;
    std::map<std::string, std::string> Options;
    bool Has(const std::string& name) const { return Options.count(name) != 0; }
    std::string Get(const std::string& name, const std::string& fallback = {}) const
    {
        auto found = Options.find(name);
        return found == Options.end() ? fallback : found->second;
    }
    double Number(const std::string& name, double fallback) const
    {
        return Has(name) ? std::stod(Get(name)) : fallback;
    }
};

Arguments ParseArguments(int argc, char** argv)
{
    Arguments arguments;
    if (argc < 2)
        throw std::runtime_error("usage: monkey run|replay FILE|hunt [options]");
    arguments.Mode = argv[1];
    int i = 2;
    if (arguments.Mode == "replay") {
        if (argc < 3)
            throw std::runtime_error("replay needs a file");
        arguments.ReplayFile = argv[i++];
    }
    for (; i < argc; ++i) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0)
            throw std::runtime_error("unexpected argument " + name);
        if (name == "--x11") {
            arguments.Options[name] = "1";
        } else if (i + 1 < argc) {
            arguments.Options[name] = argv[++i];
        } else {
            throw std::runtime_error(name + " needs a value");
        }
    }
    return arguments;
}

std::uint64_t FreshSeed()
{
    return std::random_device{}() % 1000000000ULL;
}

SessionOptions SessionFrom(const Arguments& arguments)
{
    SessionOptions options;
    options.UseX11 = arguments.Has("--x11");
    options.Seed = std::stoull(arguments.Get("--seed", "1"));
    options.MaxGestures = int(arguments.Number("--gestures", 1000));
    options.MaxSeconds = arguments.Number("--seconds", 60);
    options.HangSeconds = arguments.Number("--hang", kDefaultHangSeconds);
    options.ProgramRoot = arguments.Get("--root", MONKEY_PROGRAM_ROOT);
    options.WorkFolder = arguments.Get("--work", (fs::temp_directory_path() / ("monkey_" + std::to_string(getpid()))).string());
    options.LogPath = arguments.Get("--log");
    if (arguments.Mode == "replay") {
        const Replay replay = ReadReplay(arguments.ReplayFile);
        options.Script = replay.Gestures;
        options.UseX11 = options.UseX11 || HeaderValue(replay, "backend ") == "x11";
        const std::string seed = HeaderValue(replay, "seed ");
        options.Seed = seed.empty() ? 0 : std::stoull(seed);
    }
    return options;
}

// A seed list: "headless 1234 800" (backend, seed, gestures) a line, '#' starts a comment.
struct KnownSeed
{
    std::string Backend;
    std::uint64_t Seed = 0;
    int Gestures = 0;
};

std::vector<KnownSeed> ReadSeedList(const std::string& path)
{
    std::vector<KnownSeed> seeds;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        KnownSeed seed;
        if (words >> seed.Backend >> seed.Seed >> seed.Gestures)
            seeds.push_back(seed);
    }
    return seeds;
}

// One run of the hunt; a failure is written, cut down unless it is a known one (its replay is
// kept already). Answers the gestures the run sent and whether it failed.
std::pair<int, bool> HuntOnce(const ChildCommand& command, const Arguments& arguments, std::uint64_t seed,
                              int gestures, double seconds, const std::string& out, bool known = false)
{
    const std::string backend = arguments.Has("--x11") ? "x11" : "headless";
    const std::string scratch = out + "/scratch";
    std::printf("monkey: %s seed %llu\n", backend.c_str(), static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    const ChildOutcome outcome =
        RunChild(command, {"run", "--seed", std::to_string(seed), "--gestures", std::to_string(gestures), "--seconds",
                           std::to_string(seconds)},
                 scratch + "/run", seconds + 300);
    const int sent = int(outcome.Log.Gestures.size());
    if (!outcome.Failed)
        return {sent, false};
    std::printf("monkey: seed %llu FAILED after %d gestures: %s\n", static_cast<unsigned long long>(seed), sent,
                outcome.Signature.c_str());
    std::fflush(stdout);
    // A failure its own replay does not show again (timing on a real display) is kept whole.
    const bool reproduces = !known && ReplayFails(command, outcome.Log.Gestures, outcome.Signature, scratch + "/cut");
    const std::vector<Gesture> shortest =
        reproduces ? ShortestFailing(command, outcome.Log.Gestures, outcome.Signature, scratch + "/cut",
                                     arguments.Number("--cut-seconds", 600))
                   : outcome.Log.Gestures;
    Replay replay;
    replay.Header = {"seed " + std::to_string(seed), "backend " + backend, "failure " + outcome.Signature,
                     known        ? "a known finding: not cut again"
                     : reproduces ? "cut from " + std::to_string(sent) + " gestures to " + std::to_string(shortest.size())
                                  : "the replay did not fail again: all " + std::to_string(sent) + " gestures kept"};
    replay.Gestures = shortest;
    const std::string file = out + "/" + backend + "-" + std::to_string(seed) + ".txt";
    WriteReplay(file, replay);
    std::ofstream(out + "/" + backend + "-" + std::to_string(seed) + ".report") << outcome.Report;
    std::printf("monkey: seed %llu: %s; replay of %zu gestures in %s\n%s\n", static_cast<unsigned long long>(seed),
                known ? "known" : reproduces ? "the replay fails again" : "the replay did not fail again", shortest.size(),
                file.c_str(),
                outcome.Report.c_str());
    std::fflush(stdout);
    return {sent, true};
}

int Hunt(const Arguments& arguments)
{
    const std::string out = fs::absolute(arguments.Get("--out", "monkey-findings")).string();
    fs::create_directories(out);
    ChildCommand command;
    command.Program = fs::canonical("/proc/self/exe").string();
    for (const char* passed : {"--root", "--hang"})
        if (arguments.Has(passed))
            command.Common.insert(command.Common.end(), {passed, arguments.Get(passed)});
    if (arguments.Has("--x11"))
        command.Common.push_back("--x11");
    const double total = arguments.Number("--seconds", 60);
    const int perRun = int(arguments.Number("--gestures", 400));
    auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    int gestures = 0;
    int failures = 0;
    int knownFailures = 0;
    int runs = 0;
    const std::string backend = arguments.Has("--x11") ? "x11" : "headless";
    for (const KnownSeed& known : ReadSeedList(arguments.Get("--seeds"))) {
        if (known.Backend != backend)
            continue;
        const auto [sent, failed] = HuntOnce(command, arguments, known.Seed, known.Gestures, 600, out, true);
        gestures += sent;
        failures += failed;
        knownFailures += failed;
        ++runs;
    }
    std::uint64_t seed = arguments.Has("--seed") ? std::stoull(arguments.Get("--seed")) : FreshSeed();
    std::printf("monkey: fresh seeds from %llu\n", static_cast<unsigned long long>(seed));
    // The time given is the fresh seeds' own: the known ones above are run whole first.
    const double knownSeconds = elapsed();
    start = std::chrono::steady_clock::now();
    while (elapsed() < total) {
        const double left = std::max(5.0, total - elapsed());
        const auto [sent, failed] = HuntOnce(command, arguments, seed++, perRun, left, out);
        gestures += sent;
        failures += failed;
        ++runs;
    }
    std::printf("monkey: %d runs, %d gestures, %d failures, %.0f s\n", runs, gestures, failures,
                knownSeconds + elapsed());
    const bool freshFail = arguments.Number("--fresh-fails", 1) != 0;
    if (!freshFail && failures > knownFailures)
        std::printf("monkey: %d finding(s) of fresh seeds, written to %s, do not fail this run\n",
                    failures - knownFailures, out.c_str());
    return (freshFail ? failures : knownFailures) == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    try {
        const Arguments arguments = ParseArguments(argc, argv);
        if (arguments.Mode == "hunt")
            return Hunt(arguments);
        if (arguments.Mode == "run" || arguments.Mode == "replay")
            return RunSession(SessionFrom(arguments));
        throw std::runtime_error("unknown mode " + arguments.Mode);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "monkey: %s\n", error.what());
        return 2;
    }
}
