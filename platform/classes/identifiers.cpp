/*
 * Rejects names of unequal length first, then compares byte by byte with ASCII letters folded.
 */
#include "platform/classes/identifiers.h"

namespace
{
char AsciiUpper(char c)
{
    // 'a' (97) becomes 'A' (65).
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}
}

bool SameIdentifier(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}
