/*
 * Small helpers for resource text, single-byte characters and raw memory. The byte readers and
 * writers go through MoveBytesAt to MoveBytes, and none of them checks the size of a buffer, so
 * the caller must keep offset plus count inside it.
 */
#include "controls/foundation/cx_routines.h"

#include "platform/classes/resources.h"

#include <algorithm>
#include <cstring>

AnsiString ResolveResourceString(Integer id)
{
    return LoadResString(id);
}

AnsiString TextBeforeBar(std::string_view s)
{
    return AnsiString(s.substr(0, s.find('|')));
}

Integer CharLengthAt(std::string_view s, Integer position)
{
    // For "abc" positions 1 to 3 give 1, while 0 and 4 give 0.
    return position >= 1 && std::size_t(position) <= s.size() ? 1 : 0;
}

void RemoveNonIdentifierChars(AnsiString& s)
{
    std::erase_if(s, [](char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    });
}

void MoveBytes(const void* source, void* dest, std::size_t count)
{
    // With a count of 0 the pointers are not used at all; memmove also allows the two ranges to
    // overlap.
    if (count != 0)
        std::memmove(dest, source, count);
}

void MoveBytesAt(const void* source, void* dest, Integer sourceOffset, std::size_t count, Integer destOffset)
{
    const auto* from = static_cast<const std::uint8_t*>(source) + std::max<Integer>(sourceOffset, 0);
    auto* to = static_cast<std::uint8_t*>(dest) + std::max<Integer>(destOffset, 0);
    MoveBytes(from, to, count);
}

std::uint8_t ReadByteAt(const void* p, Integer offset)
{
    std::uint8_t value = 0;
    MoveBytesAt(p, &value, offset, 1, 0);
    return value;
}

void WriteByteAt(void* p, std::uint8_t value, Integer offset)
{
    MoveBytesAt(&value, p, 0, 1, offset);
}
