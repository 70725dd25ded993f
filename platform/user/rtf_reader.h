#pragma once

#include "platform/user/rich_edit_document.h"
#include "platform/rtl/ansi_string.h"

#include <cstdint>
#include <span>
#include <string_view>

// Reads RTF into rich edit paragraphs: the font and colour tables, character and paragraph
// formatting, \'xx bytes in the document's code page (1251 or 1252), \uN with its fallback count,
// \par, \line, \tab, bullets, and the visible result of fields. Destinations it does not know
// (\* groups, pictures, objects, headers, the style sheet and the like) are skipped whole.
//
// Bad input: a file that does not start with "{\rtf", nesting deeper than kMaxRtfDepth, or more
// text than kMaxRtfChars fails with EReadError, so that the caller can load the bytes as plain
// text instead. A truncated file or unbalanced braces keep what was read so far; bytes after the
// outermost group are ignored; \bin data is skipped within what the file holds.

inline constexpr int kMaxRtfDepth = 200;
inline constexpr int kMaxRtfChars = 64 * 1024 * 1024;
inline constexpr int kMaxRtfFonts = 4096;
inline constexpr int kMaxRtfColors = 4096;
inline constexpr int kMaxRtfControlWord = 32;  // letters of one control word; longer ones are cut
inline constexpr int kMaxRtfIndentTwips = 31680;  // 22 inches: larger indents are clamped

inline constexpr std::string_view SRtfNotRtf = "Данные не являются форматированным текстом"_cpv;
inline constexpr std::string_view SRtfTooDeep = "Форматированный текст вложен слишком глубоко"_cpv;
inline constexpr std::string_view SRtfTooLong = "Форматированный текст слишком велик"_cpv;

// True when the bytes start as RTF does.
bool IsRtf(std::span<const std::uint8_t> bytes);

// The document as paragraphs (a fragment of at least one paragraph). Characters take
// baseFormat where the file says nothing else.
RichFragment ReadRtf(std::span<const std::uint8_t> bytes, const RichCharFormat& baseFormat);
