#include "tests/monkey/monkey_session.h"

#include "tests/monkey/monkey_checks.h"
#include "tests/monkey/monkey_chooser.h"
#include "tests/monkey/monkey_idle_backend.h"
#include "tests/monkey/monkey_input.h"
#include "tests/monkey/monkey_user_files.h"
#include "tests/monkey/monkey_windows.h"
#include "tests/monkey/monkey_witness.h"

#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/program_paths.h"
#include "platform/rtl/shell.h"
#include "platform/user/display_backend.h"
#include "platform/user/messages.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/x11_backend.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A finished run gets this long to take its dialogs down and answer the exit question.
constexpr double kClosingSeconds = 30;
// A gesture is a hang when the GUI thread spends the hang limit of its own processor time on it
// (so that a busy machine does not make a slow gesture a hang), or when it waits this long for
// something that never comes.
constexpr std::int64_t kBlockedMs = 30000;

// Processor time of a thread, from any thread.
std::int64_t CpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes go straight to the file, so that what was sent before a crash is on disk.
class GestureLog
{
public:
    explicit GestureLog(const std::string& path)
    {
        if (!path.empty())
            FFile = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    ~GestureLog()
    {
        if (FFile >= 0)
            close(FFile);
    }
    GestureLog(const GestureLog&) = delete;
    GestureLog& operator=(const GestureLog&) = delete;
    void Line(const std::string& text)
    {
        if (FFile < 0)
            return;
        const std::string line = text + "\n";
        for (std::size_t done = 0; done < line.size();) {
            const ssize_t wrote = write(FFile, line.data() + done, line.size() - done);
            if (wrote <= 0)
                return;
            done += std::size_t(wrote);
        }
    }

private:
    int FFile = -1;
};

[[noreturn]] void Fail(const std::string& what, int gestureCount)
{
    std::fprintf(stderr, "monkey failure: %s (after gesture %d)\n", what.c_str(), gestureCount);
    std::fflush(stderr);
    _exit(kSessionFailed);
}

// The top-level windows still shown, topmost first, and the window holding the mouse, for a
// failure to close: a window that keeps the mouse makes every Escape go to it.
std::string DescribeShownWindows()
{
    std::string shown;
    for (HWND wnd : VisibleTopLevelWindows())
        shown += (shown.empty() ? "" : ", ") + DescribeWindow(wnd);
    if (shown.empty())
        shown = "none";
    if (HWND capture = GetCapture())
        shown += "; the mouse held by " + DescribeWindow(capture);
    return shown;
}

bool IsDeletionQuestion(const MessageBoxRecord& box)
{
    const bool yes = box.Result == mrYes || box.Result == mrOk;
    const AnsiString& caption = box.Caption;
    return yes && (caption == "Подтверждение"_cp || caption.find("Удал"_cp) != AnsiString::npos);
}

// Removing an organisation from favourites is confirmed in the section dialog, a form, and then
// told in a box however that box is closed.
bool IsDeletionNotice(const MessageBoxRecord& box)
{
    return box.Text.rfind("Выбранная организация удалена из раздела"_cp, 0) == 0;
}

// Runs the gestures from the program's idle moments, checks after each and closes the program
// at the end. A watchdog thread ends the process when a gesture is not handled in time.
class MonkeyDriver
{
public:
    MonkeyDriver(const SessionOptions& options, std::unique_ptr<GestureInput> input,
                 std::unique_ptr<ScreenWitness> witness)
        : FOptions(options), FChooser(options.Seed), FInput(std::move(input)), FWitness(std::move(witness)),
          FLog(options.LogPath), FMainThread(pthread_self()), FStartMs(NowMs())
    {
        pthread_getcpuclockid(FMainThread, &FMainClock);
        FLog.Line("# seed " + std::to_string(options.Seed));
        FLog.Line(std::string("# backend ") + (options.UseX11 ? "x11" : "headless"));
        FWatchdog = std::thread([this] { Watch(); });
    }

    ~MonkeyDriver()
    {
        FStopWatching = true;
        FWatchdog.join();
    }
    MonkeyDriver(const MonkeyDriver&) = delete;
    MonkeyDriver& operator=(const MonkeyDriver&) = delete;

    bool OnIdle()
    {
        FSentAtMs = 0;
        if (FAwaitingCheck) {
            FAwaitingCheck = false;
            const std::string problem = CheckWindows(FWitness.get());
            if (!problem.empty()) {
                // What the user saw, beside the gestures that led there.
                if (!FOptions.LogPath.empty())
                    test_driver::Screenshot(FOptions.LogPath + ".png");
                Fail(problem, FCount);
            }
        }
        if (Application()->Terminated())
            return false;
        if (NowMs() < FQuietUntilMs)
            return false;  // the user waits; the program's own timers run meanwhile
        if (!FClosing && IsBudgetSpent())
            StartClosing();
        if (FClosing)
            return CloseStep();
        SendNext();
        return true;
    }

    int Count() const { return FCount; }
    const DeletionEvidence& Evidence() const { return FEvidence; }

private:
    bool IsBudgetSpent() const
    {
        if (FOptions.Script)
            return std::size_t(FCount) >= FOptions.Script->size();
        return FCount >= FOptions.MaxGestures || double(NowMs() - FStartMs) / 1000 >= FOptions.MaxSeconds;
    }

    void SendNext()
    {
        const Gesture gesture = FOptions.Script ? (*FOptions.Script)[std::size_t(FCount)] : FChooser.Next();
        FLog.Line(FormatGesture(gesture));
        ++FCount;
        if (gesture.Kind == GestureKind::Key &&
            (gesture.Character != 0 || gesture.VirtualKey == VK_DELETE || gesture.VirtualKey == VK_BACK))
            FEvidence.EditedText = true;
        FAwaitingCheck = true;
        if (gesture.Kind == GestureKind::Wait && FOptions.UseX11) {
            FQuietUntilMs = NowMs() + gesture.Milliseconds;
            return;
        }
        FSentCpuMs = CpuMs(FMainClock);
        FSentAtMs = NowMs();
        FInput->Send(gesture);
    }

    void StartClosing()
    {
        FClosing = true;
        FClosingStartMs = NowMs();
        FLog.Line("# closing");
    }

    // One step towards the end a user takes: menus closed, dialogs cancelled, then the main
    // window closed with Yes to the question.
    bool CloseStep()
    {
        if (double(NowMs() - FClosingStartMs) / 1000 > kClosingSeconds) {
            if (!FOptions.LogPath.empty())
                test_driver::Screenshot(FOptions.LogPath + ".png");
            Fail("the program does not close; shown: " + DescribeShownWindows(), FCount);
        }
        AdvanceVirtualTime(50);
        if (GetCapture() != nullptr || FEscapes < 2) {
            ++FEscapes;
            PostNativeKey(VK_ESCAPE, true, 27);
            PostNativeKey(VK_ESCAPE, false);
            return true;
        }
        for (Integer i = 0; i < Screen()->FormCount(); ++i) {
            TCustomForm* form = Screen()->Forms(i);
            if (form->FormState().Contains(fsModal) && form->GetModalResult() == mrNone) {
                form->SetModalResult(mrCancel);
                return true;
            }
        }
        if (!FCloseAsked && fmMain() != nullptr) {
            FCloseAsked = true;
            ClearMessageBoxAnswers();
            QueueMessageBoxAnswer(mrYes);
            PostMessage(fmMain()->Handle(), WM_CLOSE, 0, 0);
        }
        return true;
    }

    static void AdvanceVirtualTime(DWORD milliseconds)
    {
        if (VirtualClock* clock = HeadlessClock())
            clock->Advance(milliseconds);
    }

    void Watch()
    {
        const auto limitMs = std::int64_t(FOptions.HangSeconds * 1000);
        while (!FStopWatching) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::int64_t sent = FSentAtMs;
            if (sent == 0)
                continue;
            const std::int64_t busyMs = CpuMs(FMainClock) - FSentCpuMs;
            const std::int64_t waitedMs = NowMs() - sent;
            if (FSentAtMs == 0 || (busyMs <= limitMs && waitedMs <= kBlockedMs))
                continue;
            std::fprintf(stderr,
                         "monkey failure: hang: gesture %d not handled: %.1f s of processor time, %.1f s waited\n",
                         FCount.load(), double(busyMs) / 1000, double(waitedMs) / 1000);
            std::fflush(stderr);
            // The sanitizer prints where the GUI thread is stuck when it takes the signal.
            pthread_kill(FMainThread, SIGABRT);
            std::this_thread::sleep_for(std::chrono::seconds(10));
            _exit(kSessionFailed);
        }
    }

    const SessionOptions& FOptions;
    GestureChooser FChooser;
    std::unique_ptr<GestureInput> FInput;
    std::unique_ptr<ScreenWitness> FWitness;
    GestureLog FLog;
    pthread_t FMainThread;
    std::int64_t FStartMs;
    std::atomic<int> FCount{0};
    std::atomic<std::int64_t> FSentAtMs{0};
    std::atomic<std::int64_t> FSentCpuMs{0};
    clockid_t FMainClock{};
    std::atomic<bool> FStopWatching{false};
    std::thread FWatchdog;
    bool FAwaitingCheck = false;
    bool FClosing = false;
    bool FCloseAsked = false;
    int FEscapes = 0;
    std::int64_t FClosingStartMs = 0;
    std::int64_t FQuietUntilMs = 0;
    DeletionEvidence FEvidence;
};

void PrepareWorkFolder(const std::string& folder)
{
    fs::remove_all(folder);
    for (const char* part : {"data", "config", "home", "current"})
        fs::create_directories(fs::path(folder) / part);
    setenv("XDG_DATA_HOME", (fs::path(folder) / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fs::path(folder) / "config").c_str(), 1);
    setenv("HOME", (fs::path(folder) / "home").c_str(), 1);
    fs::current_path(fs::path(folder) / "current");
}
} // namespace

int RunSession(const SessionOptions& options)
{
    PrepareWorkFolder(options.WorkFolder);
    SetProgramFolderForTests(AnsiString(options.ProgramRoot));
    // Links and mail addresses the random user clicks open nothing on this machine.
    SetShellExecuteRecorder([](const AnsiString&, const AnsiString&) {});
    SeedUserFiles(options.ProgramRoot);
    const UserFiles before = ReadUserFiles();

    std::unique_ptr<GestureInput> input = options.UseX11 ? CreateXTestInput() : CreateHeadlessInput();
    if (!input) {
        std::fputs("monkey: the X display cannot be opened or lacks XTest\n", stderr);
        return 2;
    }
    std::unique_ptr<ScreenWitness> witness = options.UseX11 ? CreateX11Witness() : nullptr;
    MonkeyDriver driver(options, std::move(input), std::move(witness));
    std::unique_ptr<DisplayBackend> backend;
    if (options.UseX11) {
        backend = CreateX11Backend();
        if (!backend) {
            std::fputs("monkey: the X display cannot be opened\n", stderr);
            return 2;
        }
        backend = WrapWithIdleHook(std::move(backend), [&] { return driver.OnIdle(); });
    } else {
        HeadlessConfig screen;
        screen.ScreenWidth = 1280;
        screen.ScreenHeight = 1024;
        // Nothing here could bring a minimised window back, as on a display without a window
        // manager: the program must not minimise one.
        screen.WindowManager = false;
        backend = CreateHeadlessBackend(screen);
    }
    const bool headless = !options.UseX11;
    RunProgram(std::move(backend), [&] {
        ClearShownMessageBoxes();
        if (headless)
            SetHeadlessIdleHandler([&] { return driver.OnIdle(); });
    });

    DeletionEvidence evidence = driver.Evidence();
    for (const MessageBoxRecord& box : ShownMessageBoxes())
        evidence.DeletionConfirmed = evidence.DeletionConfirmed || IsDeletionQuestion(box) || IsDeletionNotice(box);
    const std::vector<std::string> problems = CompareUserFiles(before, ReadUserFiles(), evidence);
    if (!problems.empty()) {
        std::string all = "per-user files after the exit:";
        for (const std::string& problem : problems)
            all += " " + problem + ";";
        for (const MessageBoxRecord& box : ShownMessageBoxes())
            std::fprintf(stderr, "monkey: box \"%s\" answered %d\n", Cp1251ToUtf8(box.Caption).c_str(), int(box.Result));
        Fail(all, driver.Count());
    }
    std::fprintf(stderr, "monkey: %d gestures, the program closed and its files are whole\n", driver.Count());
    SetShellExecuteRecorder({});
    SetProgramFolderForTests("");
    UseSettingsStore(nullptr);
    return 0;
}
