/*
 * Helpers for colours, global memory blocks, pending messages, resource errors, delimited words
 * and keyed hexadecimal text. They keep no state between calls; what ties them together is
 * pairing. FreeBlock relies on the prefix AllocZeroedBlock writes, NthWord starts from the
 * position WordPositionOf finds, and UnscrambleText reverses ScrambleText when given the same key.
 */
#include "utilctl/utility_routines.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/messages.h"
#include "platform/user/sounds.h"
#include "platform/user/window_api.h"

#include <cstdint>
#include <cstring>

namespace {
// The block's handle is kept in front of the caller's bytes, so FreeBlock needs only the pointer.
constexpr std::size_t kBlockPrefix = 16;

bool IsDelimiter(char c, std::string_view delimiters)
{
    return delimiters.find(c) != std::string_view::npos;
}

// Takes both letter cases; -1 marks a character that is no hexadecimal digit, which UnscrambleText
// tests for.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

COLORREF PaletteRelativeColor(Integer colour)
{
    // The top byte is replaced, not added to: 0x01123456 becomes 0x02123456.
    return (COLORREF(colour) & 0x00FFFFFF) | 0x02000000;
}

void* AllocZeroedBlock(Integer size)
{
    if (size <= 0)
        return nullptr;
    // GHND gives a movable, zeroed block, whose handle is not its address; that is why the handle
    // has to be stored. The request grows by 16 bytes to make room for it.
    HGLOBAL block = GlobalAlloc(GHND, std::size_t(size) + kBlockPrefix);
    if (block == nullptr)
        return nullptr;
    auto* base = static_cast<std::uint8_t*>(GlobalLock(block));
    std::memcpy(base, &block, sizeof(block));
    return base + kBlockPrefix;
}

void FreeBlock(void*& pointer)
{
    if (pointer == nullptr)
        return;
    HGLOBAL block = nullptr;
    // Steps back over the prefix to fetch the handle, so the pointer must be exactly the one
    // AllocZeroedBlock returned, not one moved into the block.
    std::memcpy(&block, static_cast<std::uint8_t*>(pointer) - kBlockPrefix, sizeof(block));
    GlobalUnlock(block);
    GlobalFree(block);
    pointer = nullptr;
}

bool SameBytes(const void* p1, const void* p2, Integer length)
{
    if (length <= 0)
        return true;
    const auto* a = static_cast<const std::uint8_t*>(p1);
    const auto* b = static_cast<const std::uint8_t*>(p2);
    // For length 10, two words cover bytes 0 to 7 and the last loop compares bytes 8 and 9.
    // Copying through memcpy lets the pointers have any alignment.
    const std::size_t words = std::size_t(length) / 4;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint32_t x, y;
        std::memcpy(&x, a + i * 4, 4);
        std::memcpy(&y, b + i * 4, 4);
        if (x != y)
            return false;
    }
    for (std::size_t i = words * 4; i < std::size_t(length); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void CopyBytes(void* destination, const void* source, Integer count)
{
    // memmove keeps the result right when the two ranges overlap.
    if (count > 0)
        std::memmove(destination, source, std::size_t(count));
}

void RemovePendingMessage(HWND window, UINT message)
{
    MSG msg{};
    // PeekMessage can return WM_QUIT whatever the filter says. Swallowing it would keep the
    // program from ending, so it is posted again with its exit code.
    if (PeekMessage(&msg, window, message, message, PM_REMOVE) && msg.message == WM_QUIT)
        PostQuitMessage(int(msg.wParam));
}

void PlainBeep()
{
    MessageBeep(0);
}

void RaiseResourceNotFound(const char* name)
{
    // An integer identifier is a pointer value below 65536 and must not be read as text.
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    const AnsiString shown = (id >> 16) == 0 ? IntToStr(Integer(id)) : AnsiString(name);
    throw EResNotFound(Format(SResNotFound, {shown}));
}

Integer WordCountOf(std::string_view text, std::string_view delimiters)
{
    Integer count = 0;
    bool inWord = false;
    for (char c : text) {
        const bool delimiter = IsDelimiter(c, delimiters);
        // A word counts at its first character only, so "a,,b" with "," gives 2 and empty
        // stretches add nothing.
        if (!delimiter && !inWord)
            ++count;
        inWord = !delimiter;
    }
    return count;
}

Integer WordPositionOf(Integer n, std::string_view text, std::string_view delimiters)
{
    Integer count = 0;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool delimiter = IsDelimiter(text[i], delimiters);
        // The count rises only at a word's start, thanks to the short-circuit order. In "a,,b"
        // word 2 starts at index 3, so 4 is returned; an n of 0 or less never matches.
        if (!delimiter && !inWord && ++count == n)
            return Integer(i) + 1;
        inWord = !delimiter;
    }
    return 0;
}

AnsiString NthWord(Integer n, std::string_view text, std::string_view delimiters)
{
    const Integer position = WordPositionOf(n, text, delimiters);
    if (position == 0)
        return {};
    std::size_t end = std::size_t(position) - 1;
    while (end < text.size() && !IsDelimiter(text[end], delimiters))
        ++end;
    // Position is 1-based and end is the 0-based index just past the word: for word 2 of "a,,b"
    // they are 4 and 4, so one character is taken from index 3.
    return AnsiString(text.substr(std::size_t(position) - 1, end - std::size_t(position) + 1));
}

AnsiString ReplaceAllText(std::string_view text, std::string_view find, std::string_view replacement)
{
    // An empty find would match without moving forward, and the loop would never end.
    if (find.empty())
        return AnsiString(text);
    AnsiString result;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
        result.append(text.substr(from, at - from));
        result.append(replacement);
        // Searching resumes in the source text, so inserted text is not searched: "aaa" with "aa"
        // replaced by "b" gives "ba".
        from = at + find.size();
    }
    result.append(text.substr(from));
    return result;
}

AnsiString ScrambleText(std::string_view key, std::string_view source)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    AnsiString result;
    result.reserve(source.size() * 2);
    for (std::size_t i = 0; i < source.size(); ++i) {
        // Unsigned, so that c >> 4 stays within 0 to 15 as a digit index. Key "K" (0x4B) turns "A"
        // (0x41) into 0x0A, written "0a".
        auto c = std::uint8_t(source[i]);
        if (!key.empty())
            c ^= std::uint8_t(key[i % key.size()]);
        result += kDigits[c >> 4];
        result += kDigits[c & 15];
    }
    return result;
}

AnsiString UnscrambleText(std::string_view key, std::string_view source)
{
    AnsiString result;
    const std::size_t pairs = source.size() / 2;
    result.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        const int high = HexValue(source[i * 2]);
        const int low = HexValue(source[i * 2 + 1]);
        auto c = std::uint8_t(high < 0 || low < 0 ? 32 : high * 16 + low);
        // The key index counts decoded bytes, matching ScrambleText. A malformed pair still takes
        // up one position, so the bytes after it meet their proper key bytes.
        if (!key.empty())
            c ^= std::uint8_t(key[i % key.size()]);
        result += char(c);
    }
    return result;
}
