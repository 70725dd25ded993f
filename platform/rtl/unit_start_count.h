#pragma once

// How many users have started a library unit that several of them share: the unit does its
// start-up on the first start and its shut-down on the stop that matches it, so users may start
// and stop it in any order without running it twice or freeing it while another still needs it.
// A stop without a start does nothing.
class UnitStartCount
{
public:
    // True on the start that must do the unit's start-up.
    bool FirstStart() { return FCount++ == 0; }
    // True on the stop that must do the unit's shut-down.
    bool LastStop() { return FCount > 0 && --FCount == 0; }
    bool Started() const { return FCount > 0; }

private:
    int FCount = 0;
};
