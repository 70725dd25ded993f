#pragma once

#include "platform/rtl/cp1251.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// AnsiString is a string of CP1251 bytes: one byte is one character, as the stored files and the
// masks expect. Source files are UTF-8; "Найдено: "_cp converts a literal to CP1251 at compile
// time, and a character the code page lacks is a compile error.
using AnsiString = std::string;
using WideString = std::u16string;

namespace cp1251_literal
{
template <std::size_t N>
struct Utf8Literal
{
    char Text[N]{};
    consteval Utf8Literal(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            Text[i] = text[i];
    }
    consteval std::string_view View() const { return {Text, N - 1}; }
};

consteval std::size_t CountCharacters(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count)
        DecodeUtf8(utf8, pos);
    return count;
}

void CharacterMissingFromCp1251();  // not constexpr: calling it stops compilation

template <Utf8Literal Literal>
struct Bytes
{
    static constexpr std::size_t Size = CountCharacters(Literal.View());
    static constexpr std::array<char, Size + 1> Value = [] {
        std::array<char, Size + 1> out{};
        const std::string_view utf8 = Literal.View();
        std::size_t pos = 0;
        for (std::size_t i = 0; i < Size; ++i) {
            const int byte = CodePointToCp1251(DecodeUtf8(utf8, pos));
            if (byte < 0)
                CharacterMissingFromCp1251();
            out[i] = static_cast<char>(byte);
        }
        return out;
    }();
};
}

// "текст"_cp: an AnsiString built from bytes converted at compile time.
template <cp1251_literal::Utf8Literal Literal>
AnsiString operator""_cp()
{
    using B = cp1251_literal::Bytes<Literal>;
    return AnsiString(B::Value.data(), B::Size);
}

// "текст"_cpv: the same bytes as a constexpr string_view, for message constants.
template <cp1251_literal::Utf8Literal Literal>
consteval std::string_view operator""_cpv()
{
    using B = cp1251_literal::Bytes<Literal>;
    return std::string_view(B::Value.data(), B::Size);
}
