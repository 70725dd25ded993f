/*
 * Prints the place of a failed check to stderr, then aborts without unwinding.
 */
#include "platform/rtl/verify.h"

#include <cstdio>
#include <cstdlib>

void Verify(bool condition, const char* file, int line, const char* function)
{
    if (condition)
        return;
    std::fprintf(stderr, "invariant broken at %s:%d in %s\n", file, line, function);
    std::abort();
}
