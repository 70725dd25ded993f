#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct _XDisplay;

namespace x11 {

// The keysyms of one key event, read as the event arrived.
struct WatchedKey
{
    unsigned long When = 0; // the event's server time
    unsigned Keycode = 0;
    bool IsPress = false;
    unsigned long BaseSym = 0;  // the key's first keysym
    unsigned long TypedSym = 0; // what the key types with the event's modifiers and group
};

// Reads the keys of our windows on a connection and a thread of its own, so that each is
// translated while the keyboard map is still the one it was pressed under. A typing tool types a
// letter no key makes by mapping a spare key code to it for a few milliseconds: a program whose
// own thread is busy painting reads the press after the code was mapped away, or to the next
// letter, and loses or repeats letters. The main connection still receives every key and asks
// for this translation of it; where the watcher has none (a grab kept the key from it), the key
// is translated as before.
class KeyWatcher
{
public:
    // Opens the watcher's connection to the display; nothing is watched when it cannot.
    explicit KeyWatcher(const char* displayName);
    ~KeyWatcher();
    KeyWatcher(const KeyWatcher&) = delete;
    KeyWatcher& operator=(const KeyWatcher&) = delete;

    // Asks for the key events of a top-level window of ours (any thread).
    void Watch(unsigned long window);
    // The translation of this event, taken out; older ones left behind are dropped.
    std::optional<WatchedKey> Take(unsigned long when, unsigned keycode, bool isPress);

private:
    void Run();
    void Wake();
    void SelectRequested();
    void ReadEvents();

    _XDisplay* FDisplay = nullptr;
    int FWakeFd = -1;
    std::mutex FMutex;
    std::vector<unsigned long> FRequested; // windows to select on, from the main thread
    std::deque<WatchedKey> FKeys;   // translated, not yet taken; bounded
    bool FStopping = false;
    std::thread FThread;
};

} // namespace x11
