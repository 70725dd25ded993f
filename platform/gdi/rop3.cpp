/*
 * Combines one row of 32-bit pixels into the destination by an 8-bit truth table. The switch gives
 * the common codes a block call or one operator a pixel; for rows that do not overlap, each
 * shortcut must equal what Rop3Apply computes for that code.
 */
#include "platform/gdi/rop3.h"

#include <cstring>

void Rop3Row(BYTE code, const std::uint32_t* pattern, const std::uint32_t* source, std::uint32_t* destination,
             int count)
{
    switch (code) {
    case 0xAA: // destination unchanged
        return;
    case 0xCC:
        // memmove allows source and destination to overlap, as when a row is shifted within
        // itself; count must not be negative.
        std::memmove(destination, source, std::size_t(count) * 4);
        return;
    case 0xF0:
        std::memmove(destination, pattern, std::size_t(count) * 4);
        return;
    case 0x00:
        std::memset(destination, 0, std::size_t(count) * 4);
        return;
    case 0xFF:
        std::memset(destination, 0xFF, std::size_t(count) * 4);
        return;
    case 0x55:
        for (int i = 0; i < count; ++i)
            destination[i] = ~destination[i];
        return;
    case 0x88:
        for (int i = 0; i < count; ++i)
            destination[i] &= source[i];
        return;
    case 0xEE:
        for (int i = 0; i < count; ++i)
            destination[i] |= source[i];
        return;
    case 0x66:
        for (int i = 0; i < count; ++i)
            destination[i] ^= source[i];
        return;
    case 0x5A:
        for (int i = 0; i < count; ++i)
            destination[i] ^= pattern[i];
        return;
    default:
        break;
    }
    // An unused operand may be null, so it is never read and zero stands in. Code 0x44 sets bits 2
    // and 6, which differ only in P, so the result is s & ~d whatever p holds.
    const bool usesP = Rop3UsesPattern(code);
    const bool usesS = Rop3UsesSource(code);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = usesP ? pattern[i] : 0;
        const std::uint32_t s = usesS ? source[i] : 0;
        destination[i] = Rop3Apply(code, p, s, destination[i]);
    }
}
