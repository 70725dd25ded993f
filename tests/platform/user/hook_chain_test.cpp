#include "window_test_support.h"

#include "platform/user/timers.h"
#include "platform/user/user_internal.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Three call filters that write their letter and pass the message on; what else one of them does
// before passing it on is the case's.
enum class Before
{
    Nothing,
    RemoveItself,
    RemoveNext,
    InstallAnother,
};

std::string gTrail;
Before gFirstDoes = Before::Nothing;
HHOOK gFilters[4] = {};

LRESULT Filter(int index, int code, WPARAM wParam, LPARAM lParam)
{
    gTrail += char('a' + index);
    const HHOOK self = gFilters[index];
    if (index == 0) {
        const Before does = gFirstDoes;
        gFirstDoes = Before::Nothing;
        if (does == Before::RemoveItself) {
            UnhookWindowsHookEx(gFilters[0]);
            gFilters[0] = nullptr;
        } else if (does == Before::RemoveNext) {
            UnhookWindowsHookEx(gFilters[1]);
            gFilters[1] = nullptr;
        } else if (does == Before::InstallAnother) {
            gFilters[3] = SetWindowsHookEx(
                WH_CALLWNDPROC, [](int c, WPARAM w, LPARAM l) { return Filter(3, c, w, l); }, nullptr, 0);
        }
    }
    return CallNextHookEx(self, code, wParam, lParam);
}

using HookChain = HeadlessWindowTest;

// A filter may remove itself or another, or install one, while its chain runs: the chain goes on
// from the filter to the live filters after it, in the order installed, and the next message
// meets the filters as they are then.
TEST_F(HookChain, FiltersChangedWhileTheirChainRunsAreMetAsTheyAreWhenReached)
{
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    struct Case
    {
        Before FirstDoes;
        const char* First;   // the chain of the message during which the first filter acts
        const char* Second;  // the chain of the next message
    };
    const Case cases[] = {
        {Before::Nothing, "abc", "abc"},
        {Before::RemoveItself, "abc", "bc"},
        {Before::RemoveNext, "ac", "ac"},
        {Before::InstallAnother, "abcd", "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.FirstDoes));
        gFilters[0] = SetWindowsHookEx(WH_CALLWNDPROC, [](int code, WPARAM w, LPARAM l) { return Filter(0, code, w, l); },
                                       nullptr, 0);
        gFilters[1] = SetWindowsHookEx(WH_CALLWNDPROC, [](int code, WPARAM w, LPARAM l) { return Filter(1, code, w, l); },
                                       nullptr, 0);
        gFilters[2] = SetWindowsHookEx(WH_CALLWNDPROC, [](int code, WPARAM w, LPARAM l) { return Filter(2, code, w, l); },
                                       nullptr, 0);
        gFirstDoes = c.FirstDoes;
        gTrail.clear();
        SendMessage(wnd, WM_USER, 0, 0);
        EXPECT_EQ(gTrail, c.First);
        gTrail.clear();
        SendMessage(wnd, WM_USER, 0, 0);
        EXPECT_EQ(gTrail, c.Second);
        int live = 0;
        for (HHOOK& filter : gFilters) {
            if (filter != nullptr) {
                EXPECT_TRUE(UnhookWindowsHookEx(filter));
                filter = nullptr;
                ++live;
            }
        }
        EXPECT_EQ(ActiveHookCount(), 0);
        EXPECT_EQ(live, int(std::string(c.Second).size()));
    }
    DestroyWindow(wnd);
}

// A thread's own storage is destroyed before what runs on it last (the process's exit handlers,
// other thread-local objects made earlier) has finished, and that may still destroy windows and
// send messages: asked then, the thread's filters are read from the table, not from the copy
// that went (the sanitizer reports the read of the freed copy).
TEST(HookChainAtThreadEnd, FiltersAskedAfterTheThreadsCopyWentAreReadFromTheTable)
{
    std::atomic<int> answers{0};
    HHOOK filter = nullptr;
    std::thread([&] {
        struct AskAtThreadEnd
        {
            std::atomic<int>* Answers;
            ~AskAtThreadEnd()
            {
                if (user_internal::HasHooks(WH_GETMESSAGE))
                    Answers->fetch_add(1);
            }
        };
        // Made before the thread's copy of its filters, so destroyed after it.
        thread_local AskAtThreadEnd askAtEnd{&answers};
        (void)askAtEnd;
        filter = SetWindowsHookEx(
            WH_GETMESSAGE, [](int code, WPARAM w, LPARAM l) { return CallNextHookEx(nullptr, code, w, l); },
            nullptr, GetCurrentThreadId());
        EXPECT_TRUE(user_internal::HasHooks(WH_GETMESSAGE));
    }).join();
    EXPECT_EQ(answers.load(), 1);
    EXPECT_TRUE(UnhookWindowsHookEx(filter));
}

}  // namespace
