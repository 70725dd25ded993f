#pragma once

#include "tests/monkey/monkey_event.h"

#include <cstdint>
#include <random>

// The random user: picks a visible window of the program (the topmost ones more often, so that
// a dialog, a menu or a drop-down list that just opened gets most of the attention), then one of
// its visible controls, then a point inside it, and what to do there. Keys go wherever the focus
// is, as a person's do. The same seed against the same windows gives the same gestures.
class GestureChooser
{
public:
    explicit GestureChooser(std::uint64_t seed) : FRandom(seed) {}
    Gesture Next();

private:
    Gesture NextKey();
    Gesture NextPointerGesture();
    int Between(int lowest, int highest);  // both ends included
    bool OneIn(int n);

    std::mt19937_64 FRandom;
};
