#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <optional>
#include <string>
#include <vector>

// One gesture of the random user: what a person does with the mouse or the keyboard in one go,
// in screen coordinates, so that a run written down replays without the chooser that made it.
enum class GestureKind
{
    Click,        // press and release where the pointer is taken to
    DoubleClick,  // two left clicks at one point
    Drag,         // left press at From, moves, release at To
    Wheel,        // Notches steps away from the user (negative: towards)
    Key,          // one key with its modifiers, and the character the layout gives for it
    Wait,         // the user does nothing for Milliseconds
};

enum class GestureButton
{
    Left,
    Right,
    Middle,
};

// Modifier bits of a key gesture.
inline constexpr unsigned kGestureShift = 1;
inline constexpr unsigned kGestureCtrl = 2;
inline constexpr unsigned kGestureAlt = 4;

struct Gesture
{
    GestureKind Kind = GestureKind::Wait;
    TPoint From{};
    TPoint To{};  // drags only
    GestureButton Button = GestureButton::Left;
    int Notches = 0;
    WORD VirtualKey = 0;
    unsigned Modifiers = 0;
    BYTE Character = 0;  // CP1251; 0 when the key types nothing
    int Milliseconds = 0;
    // What the chooser aimed at (class and name of the window), for a person reading a replay.
    std::string Target;

    bool operator==(const Gesture& other) const;
};

// One line of a replay file: "click 120 40 right", "dblclick 10 10", "drag 1 2 30 40",
// "wheel 5 5 -2", "key 13 - 0", "key 65 CA 0", "wait 250", each optionally followed by
// "# target". Blank lines and lines starting with '#' carry nothing.
std::string FormatGesture(const Gesture& gesture);
// nullopt for a line that carries no gesture; throws std::runtime_error for a malformed one.
std::optional<Gesture> ParseGesture(const std::string& line);

// A replay file: a header of comment lines (seed, backend, what failed), then one gesture a line.
struct Replay
{
    std::vector<std::string> Header;  // without the leading "# "
    std::vector<Gesture> Gestures;
};
Replay ReadReplay(const std::string& path);
// Written to a temporary name and renamed, so that a file read back is always whole.
void WriteReplay(const std::string& path, const Replay& replay);
// The header line that starts with key (e.g. "backend "), without it; empty when absent.
std::string HeaderValue(const Replay& replay, const std::string& key);
