#pragma once

#include "tests/monkey/monkey_event.h"

#include <cstdint>
#include <string>
#include <vector>

// The parent side of the random runs: each run is a child process of this program (a crash
// ends only the child), and a run that fails is cut down to the shortest list of its gestures
// that still fails the same way, written as a replay file.

struct ChildCommand
{
    std::string Program;             // this program
    std::vector<std::string> Common;  // options every child gets (--root, --hang, --x11 ...)
};

// How a child ended and what it said about it.
struct ChildOutcome
{
    bool Failed = false;
    std::string Signature;  // the same fault gives the same signature: the first failure line
    std::string Report;     // the child's standard error, the stack among it
    Replay Log;             // the gestures it sent
};

ChildOutcome RunChild(const ChildCommand& command, const std::vector<std::string>& arguments,
                      const std::string& scratch, double timeLimitSeconds);

// Whether replaying the gestures fails with the signature.
bool ReplayFails(const ChildCommand& command, const std::vector<Gesture>& gestures, const std::string& signature,
                 const std::string& scratch);

// Drops gestures while the replay still fails with the signature, for at most budgetSeconds.
std::vector<Gesture> ShortestFailing(const ChildCommand& command, std::vector<Gesture> gestures,
                                     const std::string& signature, const std::string& scratch,
                                     double budgetSeconds);

// The signature of a child's standard error: the program's own "monkey failure: what" (without
// the gesture count), else the sanitizer's SUMMARY line, else the exit status.
std::string FailureSignature(const std::string& report, int status);
