#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

class TStream;
class TStrings;

// The most bytes a template or a prepared report may hold; more comes from a damaged file.
inline constexpr Int64 kMaxReportStreamBytes = 256 * 1024 * 1024;
// Positions, sizes, gaps and spacings of stored objects and pages lie within this many units of
// 0 (about 290 metres); a larger value comes from a damaged file, and keeping values this small
// lets geometry add them without overflow.
inline constexpr std::int32_t kMaxStoredCoordinate = 1 << 20;

// Reads the engine's stream forms from bytes held in memory. Every read checks what remains and
// raises EReadError "Stream read error" on a short stream; Seek refuses a position outside the
// bytes, so a stored "next position" can never lead out of them.
class ReportReader
{
public:
    explicit ReportReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    std::size_t Position() const { return FPos; }
    std::size_t Size() const { return FBytes.size(); }
    std::size_t Remaining() const { return FBytes.size() - FPos; }
    bool AtEnd() const { return FPos == FBytes.size(); }
    void Seek(Int64 position);

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::int16_t ReadI16() { return std::int16_t(ReadU16()); }
    std::int32_t ReadI32();
    // An int32 within ±kMaxStoredCoordinate, else EReadError.
    std::int32_t ReadCoordinate();
    std::span<const std::uint8_t> ReadBytes(std::size_t count);
    void Skip(std::size_t count) { ReadBytes(count); }

    // A 16-bit length, the bytes and one byte that is read and ignored.
    AnsiString ReadCountedString();
    // A 16-bit count; lines of a 16-bit length and their bytes, each followed by 13 (more lines)
    // or 0 (the last). The count only tells an empty list, which is followed by one byte.
    void ReadCountedLines(TStrings& lines);
    // Bytes up to a byte 0.
    AnsiString ReadOldString();
    // Bytes up to a byte 0, lines separated by 13; a last empty line is dropped.
    void ReadOldLines(TStrings& lines);

private:
    void Require(std::size_t count) const;

    std::span<const std::uint8_t> FBytes;
    std::size_t FPos = 0;
};

// Writes the same forms into a growing byte string; positions already written can be patched.
class ReportWriter
{
public:
    std::size_t Position() const { return FBytes.size(); }
    const std::string& Bytes() const { return FBytes; }

    void WriteU8(std::uint8_t value) { FBytes.push_back(char(value)); }
    void WriteU16(std::uint16_t value);
    void WriteI16(std::int16_t value) { WriteU16(std::uint16_t(value)); }
    void WriteI32(std::int32_t value);
    // A position or size, brought within ±kMaxStoredCoordinate so that it reads back: page
    // building may place or stretch an object beyond what the format carries.
    void WriteCoordinate(std::int32_t value)
    {
        WriteI32(std::clamp(value, -kMaxStoredCoordinate, kMaxStoredCoordinate));
    }
    void WriteBytes(std::string_view bytes) { FBytes.append(bytes); }
    void PatchI32(std::size_t position, std::int32_t value);

    // Texts and lists longer than 65535 bytes or lines cannot be counted in 16 bits and raise
    // EWriteError rather than write a count that reads back as something else.
    void WriteCountedString(std::string_view text);
    void WriteCountedLines(const TStrings& lines);

private:
    std::string FBytes;
};

// The whole of a stream from its position, at most kMaxReportStreamBytes (else EReadError).
std::string ReadStreamBytes(TStream& stream);

// Splits a text at ";" into lines; an empty part is an empty line.
void ReadSemicolonList(std::string_view text, TStrings& lines);

// Stored font styles keep italic in bit 0 and bold in bit 1; the platform's set has them the other
// way round. Underline (bit 2) and strike-out (bit 3) are the same in both.
Integer StoredFontStyleToPlatform(Integer stored);
Integer PlatformFontStyleToStored(Integer platformStyle);
