#include "platform/rtl/shell.h"

#include "platform/rtl/cp1251.h"
#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

int Code(HINSTANCE result)
{
    return static_cast<int>(IdFromHandle(result));
}

class ShellTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetShellExecuteRecorder(nullptr);
        SetShellOpenCommand("xdg-open");
        SetShellMailCommand("xdg-email");
        SetShellHandlerVerdictTime(2000);
    }
};

// Two handler scripts that write their name, their argument and their folder into a pipe we
// read: reading blocks until one has run, so nothing here depends on timing.
struct HandlerScripts
{
    std::string Dir, Fifo, Opener, Mailer;

    bool Make()
    {
        char dirTemplate[] = "/tmp/rtl_shell_XXXXXX";
        if (mkdtemp(dirTemplate) == nullptr)
            return false;
        Dir = dirTemplate;
        Fifo = Dir + "/out";
        Opener = Dir + "/opener";
        Mailer = Dir + "/mailer";
        return mkfifo(Fifo.c_str(), 0600) == 0 && Write(Opener, "open") && Write(Mailer, "mail");
    }

    bool Write(const std::string& script, const char* name) const
    {
        FILE* f = std::fopen(script.c_str(), "w");
        if (f == nullptr)
            return false;
        // The write waits for our read in the background: the handler itself ends at once, as a
        // desktop's opener does once it has handed the target over.
        std::fprintf(f, "#!/bin/sh\nprintf '%s|%%s|%%s' \"$1\" \"$(pwd)\" > '%s' &\n", name, Fifo.c_str());
        std::fclose(f);
        return chmod(script.c_str(), 0700) == 0;
    }

    std::string Received() const
    {
        int fd = open(Fifo.c_str(), O_RDONLY);
        if (fd < 0)
            return {};
        std::string received;
        char buffer[256];
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        close(fd);
        return received;
    }

    ~HandlerScripts()
    {
        unlink(Fifo.c_str());
        unlink(Opener.c_str());
        unlink(Mailer.c_str());
        rmdir(Dir.c_str());
    }
};

}  // namespace

TEST_F(ShellTest, RecorderCapturesVerbAndTargetInsteadOfRunning)
{
    std::vector<std::pair<AnsiString, AnsiString>> calls;
    SetShellExecuteRecorder([&](const AnsiString& verb, const AnsiString& target) { calls.emplace_back(verb, target); });
    SetShellOpenCommand("/nonexistent/opener");  // would fail if anything ran
    EXPECT_GT(Code(ShellExecute(nullptr, "OPEN", "http://example.org/", nullptr, nullptr, SW_SHOWMAXIMIZED)), 32);
    EXPECT_GT(Code(ShellExecute(nullptr, "open", "Справка.pdf"_cp.c_str(), "", "", SW_SHOWNORMAL)), 32);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(AnsiString("OPEN"), AnsiString("http://example.org/")));
    EXPECT_EQ(calls[1], std::make_pair(AnsiString("open"), "Справка.pdf"_cp));
}

TEST_F(ShellTest, FailuresAnswerSmallNumbers)
{
    SetShellOpenCommand("/bin/true");
    struct Case { const char* Verb; const char* File; const char* Directory; int Expected; };
    const Case cases[] = {
        {"open", "", nullptr, SE_ERR_FNF},
        {"open", nullptr, nullptr, SE_ERR_FNF},
        {"print", "document.txt", nullptr, SE_ERR_NOASSOC},
        {"open", "document.txt", "/nonexistent/folder", SE_ERR_FNF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code(ShellExecute(nullptr, c.Verb, c.File, nullptr, c.Directory, SW_SHOWNORMAL)), c.Expected)
            << (c.Verb ? c.Verb : "") << " " << (c.File ? c.File : "(null)");
    SetShellOpenCommand("/nonexistent/opener");
    EXPECT_EQ(Code(ShellExecute(nullptr, "open", "document.txt", nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
}

TEST_F(ShellTest, RunsTheOpenerWithTheTargetInUtf8)
{
    HandlerScripts scripts;
    ASSERT_TRUE(scripts.Make());
    SetShellOpenCommand(scripts.Opener);
    int code = Code(ShellExecute(nullptr, "open", "Карта города.html"_cp.c_str(), nullptr, scripts.Dir.c_str(),
                                 SW_SHOWNORMAL));
    ASSERT_GT(code, 32);
    EXPECT_EQ(scripts.Received(), "open|Карта города.html|" + scripts.Dir);
}

TEST_F(ShellTest, MailAddressesGoToTheMailComposerWhenItIsInstalled)
{
    HandlerScripts scripts;
    ASSERT_TRUE(scripts.Make());
    SetShellOpenCommand(scripts.Opener);
    SetShellMailCommand(scripts.Mailer);
    const std::string mail = "mailto:info@example.org?subject=Kestor - обратная связь";
    ASSERT_GT(Code(ShellExecute(nullptr, "open", Utf8ToCp1251(mail).c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 32);
    EXPECT_EQ(scripts.Received().substr(0, 5 + mail.size()), "mail|" + mail);
    ASSERT_GT(Code(ShellExecute(nullptr, "open", "http://example.org/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
    EXPECT_EQ(scripts.Received().substr(0, 24), "open|http://example.org/");
    // Without the composer the opener takes mail addresses too.
    SetShellMailCommand("/nonexistent/mailer");
    ASSERT_GT(Code(ShellExecute(nullptr, "open", "MAILTO:a@example.org", nullptr, nullptr, SW_SHOWNORMAL)), 32);
    EXPECT_EQ(scripts.Received().substr(0, 25), "open|MAILTO:a@example.org");
}

// A handler that gives up at once (the desktop's opener with nothing to open a mail address)
// is a failure the caller can report; one that exits cleanly or keeps running has the target.
TEST_F(ShellTest, AHandlerThatRefusesTheTargetAtOnceIsAFailure)
{
    HandlerScripts scripts;
    ASSERT_TRUE(scripts.Make());
    struct Case
    {
        const char* Script;
        int Expected;
    };
    const Case cases[] = {
        {"exit 3", SE_ERR_NOASSOC},
        {"exit 4", SE_ERR_NOASSOC},
        {"kill -9 $$", SE_ERR_NOASSOC},
        {"exit 0", kShellExecuteSuccess},
    };
    const std::string mailer = scripts.Dir + "/refusing";
    for (const Case& c : cases) {
        FILE* f = std::fopen(mailer.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\n%s\n", c.Script);
        std::fclose(f);
        ASSERT_EQ(chmod(mailer.c_str(), 0700), 0);
        SetShellMailCommand(mailer.c_str());
        EXPECT_EQ(Code(ShellExecute(nullptr, "open", "mailto:a@example.org", nullptr, nullptr, SW_SHOWNORMAL)),
                  c.Expected)
            << c.Script;
    }
    unlink(mailer.c_str());
}

// A handler that fails only after the verdict time (xdg-email without a mail program takes
// seconds) must still be reported, through the late-failure callback, while the call itself
// returns without waiting for a handler that keeps running.
TEST_F(ShellTest, AFailureAfterTheVerdictTimeReachesTheCallbackAndARunningHandlerDoesNotBlock)
{
    HandlerScripts scripts;
    ASSERT_TRUE(scripts.Make());
    SetShellHandlerVerdictTime(100);
    const std::string gate = scripts.Dir + "/gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    struct Case
    {
        const char* Name;
        const char* Ending;  // what the handler does once the test lets it go on
        bool Reported;
    };
    const Case cases[] = {
        {"fails late", "exit 3", true},
        {"killed late", "kill -9 $$", true},
        {"succeeds late", "exit 0", false},
    };
    const std::string handler = scripts.Dir + "/slow";
    for (const Case& c : cases) {
        FILE* f = std::fopen(handler.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The handler keeps running until the test writes into the gate: the call below can
        // only have returned by not waiting for it.
        std::fprintf(f, "#!/bin/sh\nread line < '%s'\n%s\n", gate.c_str(), c.Ending);
        std::fclose(f);
        ASSERT_EQ(chmod(handler.c_str(), 0700), 0);
        SetShellOpenCommand(handler.c_str());
        // A descriptor of the program's own (as its display connection is): neither the handler
        // nor its watcher may keep it open while the handler runs.
        int held[2];
        ASSERT_EQ(pipe(held), 0);
        auto reported = std::make_shared<std::promise<int>>();
        auto calls = std::make_shared<std::atomic<int>>(0);
        const int code = Code(ShellExecuteWatched(nullptr, "open", "http://example.org/", nullptr, nullptr,
                                                  SW_SHOWNORMAL, [reported, calls](int failure) {
                                                      if ((*calls)++ == 0)
                                                          reported->set_value(failure);
                                                  }));
        EXPECT_EQ(code, kShellExecuteSuccess) << c.Name;
        EXPECT_EQ(calls->load(), 0) << c.Name;
        close(held[1]);
        pollfd end{held[0], POLLIN, 0};
        EXPECT_EQ(poll(&end, 1, 10000), 1) << c.Name;  // end of file at once unless a child holds it
        close(held[0]);
        // Let the handler go on.
        {
            int fd = open(gate.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(write(fd, "go\n", 3), 3);
            close(fd);
        }
        std::future<int> late = reported->get_future();
        if (c.Reported) {
            ASSERT_EQ(late.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.Name;
            EXPECT_EQ(late.get(), SE_ERR_NOASSOC) << c.Name;
        } else {
            // Nothing comes: give the watcher time to have seen the handler end.
            EXPECT_EQ(late.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout) << c.Name;
        }
        EXPECT_LE(calls->load(), 1) << c.Name;
    }
    unlink(handler.c_str());
    unlink(gate.c_str());
}

TEST_F(ShellTest, OleAndTaskbarAnswers)
{
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
    APPBARDATA data{};
    data.cbSize = sizeof data;
    EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &data), 0u);
    TRect saved = TaskbarBounds();
    SetTaskbarBounds(Rect(0, 560, 800, 600));
    EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, &data), 1u);
    EXPECT_EQ(data.rc, Rect(0, 560, 800, 600));
    EXPECT_EQ(data.uEdge, ABE_BOTTOM);
    EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, nullptr), 0u);
    SetTaskbarBounds(saved);
}
