#pragma once

#include "tests/monkey/monkey_event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One run of the program under the random user, in this process: the program starts on the
// sample region with per-user files of its own, takes gestures whenever its loop (the main one
// or any nested modal one) would wait, is checked after each, and is closed at the end with Yes
// to the exit question; its per-user files are then read back.
struct SessionOptions
{
    bool UseX11 = false;
    std::uint64_t Seed = 0;
    // Gestures to replay instead of choosing; the chooser is not used then.
    std::optional<std::vector<Gesture>> Script;
    int MaxGestures = 1000;     // random gestures at most
    double MaxSeconds = 60;     // real time for random gestures
    double HangSeconds = 2;     // GUI-thread processor time after which a gesture is a hang
    std::string ProgramRoot;    // holds base/ and about/
    std::string WorkFolder;     // per-user folders, home, current folder; made fresh
    std::string LogPath;        // each gesture is appended before it is sent
};

// Answers 0 when nothing was wrong, kSessionFailed after printing "monkey failure: ..." on
// standard error. A crash or a sanitizer report ends the process instead.
inline constexpr int kSessionFailed = 3;
int RunSession(const SessionOptions& options);
