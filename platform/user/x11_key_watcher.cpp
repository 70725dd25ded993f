#include "platform/user/x11_private.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace x11 {
namespace {
// Keys the main thread has not asked for yet; a burst of typing is far shorter.
constexpr std::size_t kMaxKeys = 512;

// A typing tool maps its spare key code to the next letter a few milliseconds after the press, so
// a key must be translated within that time of its arrival, which an ordinary thread on a busy
// machine often is not (typing words at a load of 16 to 19 on eight cores lost a letter in one
// word of ten; with this, in one of forty). The thread only translates keys, so it asks for a
// higher priority where the process may raise one, and runs as it is where it may not.
void AskForPromptScheduling()
{
    constexpr int kWatcherNice = -15;
    setpriority(PRIO_PROCESS, unsigned(gettid()), kWatcherNice);
}
} // namespace

KeyWatcher::KeyWatcher(const char* displayName)
{
    FDisplay = XOpenDisplay(displayName);
    if (FDisplay == nullptr)
        return;
    FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FWakeFd < 0) {
        XCloseDisplay(FDisplay);
        FDisplay = nullptr;
        return;
    }
    FThread = std::thread([this] { Run(); });
}

KeyWatcher::~KeyWatcher()
{
    if (FThread.joinable()) {
        {
            std::lock_guard lock(FMutex);
            FStopping = true;
        }
        Wake();
        FThread.join();
    }
    if (FDisplay)
        XCloseDisplay(FDisplay);
    if (FWakeFd >= 0)
        close(FWakeFd);
}

void KeyWatcher::Watch(unsigned long window)
{
    if (FDisplay == nullptr)
        return;
    {
        std::lock_guard lock(FMutex);
        FRequested.push_back(window);
    }
    Wake();
}

std::optional<WatchedKey> KeyWatcher::Take(unsigned long when, unsigned keycode, bool isPress)
{
    std::lock_guard lock(FMutex);
    for (auto it = FKeys.begin(); it != FKeys.end(); ++it) {
        if (it->When == when && it->Keycode == keycode && it->IsPress == isPress) {
            const WatchedKey key = *it;
            FKeys.erase(FKeys.begin(), it + 1);
            return key;
        }
    }
    return std::nullopt;
}

void KeyWatcher::Wake()
{
    if (FWakeFd >= 0)
        eventfd_write(FWakeFd, 1);
}

void KeyWatcher::Run()
{
    AskForPromptScheduling();
    pollfd waits[2] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {FWakeFd, POLLIN, 0}};
    for (;;) {
        {
            std::lock_guard lock(FMutex);
            if (FStopping)
                return;
        }
        SelectRequested();
        ReadEvents();
        if (poll(waits, 2, -1) > 0 && (waits[1].revents & POLLIN)) {
            eventfd_t value = 0;
            eventfd_read(FWakeFd, &value);
        }
    }
}

void KeyWatcher::SelectRequested()
{
    std::vector<unsigned long> windows;
    {
        std::lock_guard lock(FMutex);
        windows.swap(FRequested);
    }
    // A window destroyed before this runs answers with an error the process's handler counts and
    // ignores; its keys are translated on the main connection as before.
    for (unsigned long window : windows)
        XSelectInput(FDisplay, window, KeyPressMask | KeyReleaseMask);
    if (!windows.empty())
        XFlush(FDisplay);
}

void KeyWatcher::ReadEvents()
{
    while (XPending(FDisplay) > 0) {
        XEvent event;
        XNextEvent(FDisplay, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            continue;
        }
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;
        WatchedKey key;
        key.When = event.xkey.time;
        key.Keycode = event.xkey.keycode;
        key.IsPress = event.type == KeyPress;
        char typed[16];
        KeySym typedSym = NoSymbol;
        XLookupString(&event.xkey, typed, int(sizeof(typed)), &typedSym, nullptr);
        key.TypedSym = typedSym;
        key.BaseSym = XLookupKeysym(&event.xkey, 0);
        std::lock_guard lock(FMutex);
        if (FKeys.size() >= kMaxKeys)
            FKeys.pop_front();
        FKeys.push_back(key);
    }
}

} // namespace x11
