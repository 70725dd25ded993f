/*
 * Converts numbers, texts and line lists to and from bytes in memory, low byte first. The basic
 * reads pass Require before FPos moves, so a basic read that fails leaves the position where it
 * was; the string and list readers are built from them and may have advanced before they raise.
 * Two text forms can be read, a counted one and an older one ended by a byte 0, while the writer
 * produces the counted form. The free functions at the end load a whole stream, split a semicolon
 * list and convert font styles.
 */
#include "report/report_stream.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/verify.h"

namespace
{
constexpr std::uint8_t kLineBreak = 13;
constexpr std::size_t kMaxCount16 = 0xFFFF;
}

void ReportReader::Require(std::size_t count) const
{
    // Comparing with what is left, rather than adding count to FPos, cannot overflow for a huge
    // count.
    if (count > Remaining())
        throw EReadError(SReadError);
}

void ReportReader::Seek(Int64 position)
{
    // The sign is tested before the cast, which would turn a negative value into a huge one. A
    // position equal to the size is accepted and means the end.
    if (position < 0 || std::uint64_t(position) > FBytes.size())
        throw EReadError(SReadError);
    FPos = std::size_t(position);
}

std::uint8_t ReportReader::ReadU8()
{
    Require(1);
    return FBytes[FPos++];
}

std::uint16_t ReportReader::ReadU16()
{
    Require(2);
    const std::uint8_t* p = FBytes.data() + FPos;
    FPos += 2;
    return std::uint16_t(p[0] | p[1] << 8);
}

std::int32_t ReportReader::ReadI32()
{
    Require(4);
    const std::uint8_t* p = FBytes.data() + FPos;
    FPos += 4;
    // The top byte is made unsigned before the shift, so a value of 128 or more never lands in the
    // sign bit of an int. Four bytes of 255 give -1.
    return std::int32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
}

std::int32_t ReportReader::ReadCoordinate()
{
    const std::int32_t value = ReadI32();
    if (value > kMaxStoredCoordinate || value < -kMaxStoredCoordinate)
        throw EReadError(SReadError);
    return value;
}

std::span<const std::uint8_t> ReportReader::ReadBytes(std::size_t count)
{
    Require(count);
    auto bytes = FBytes.subspan(FPos, count);
    FPos += count;
    return bytes;
}

AnsiString ReportReader::ReadCountedString()
{
    const std::uint16_t length = ReadU16();
    auto bytes = ReadBytes(length);
    ReadU8();
    return AnsiString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ReportReader::ReadCountedLines(TStrings& lines)
{
    lines.Clear();
    const std::uint16_t count = ReadU16();
    if (count == 0) {
        ReadU8();
        return;
    }
    // Every line takes at least its length and its separator: a larger count cannot be true.
    if (count > Remaining() / 3)
        throw EReadError(SReadError);
    for (;;) {
        const std::uint16_t length = ReadU16();
        auto bytes = ReadBytes(length);
        lines.Add(AnsiString(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // The byte after a line decides whether another follows, not the count: 0 ends the list,
        // and a value other than 0 continues it.
        if (ReadU8() == 0)
            break;
        // A writer counts lines in 16 bits: more lines than that come from a damaged stream.
        if (std::size_t(lines.Count()) >= kMaxCount16)
            throw EReadError(SReadError);
    }
}

AnsiString ReportReader::ReadOldString()
{
    AnsiString text;
    for (std::uint8_t c = ReadU8(); c != 0; c = ReadU8())
        text.push_back(char(c));
    return text;
}

// The bytes A, 13, B, 0 give two lines; A, 13, 0 gives one; 13, 13, 0 gives two empty ones.
void ReportReader::ReadOldLines(TStrings& lines)
{
    lines.Clear();
    AnsiString line;
    for (std::uint8_t c = ReadU8(); c != 0; c = ReadU8()) {
        if (c == kLineBreak) {
            lines.Add(line);
            line.clear();
        } else {
            line.push_back(char(c));
        }
    }
    if (!line.empty())
        lines.Add(line);
}

void ReportWriter::WriteU16(std::uint16_t value)
{
    FBytes.push_back(char(value & 0xFF));
    FBytes.push_back(char(value >> 8));
}

void ReportWriter::WriteI32(std::int32_t value)
{
    // Shifting the unsigned copy brings in zeros from the left, so -2 is stored as FE FF FF FF.
    const auto bits = std::uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        FBytes.push_back(char((bits >> shift) & 0xFF));
}

void ReportWriter::PatchI32(std::size_t position, std::int32_t value)
{
    // The four bytes must have been written before, usually as a placeholder, because patching
    // never extends the buffer.
    Verify(position + 4 <= FBytes.size());
    const auto bits = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        FBytes[position + i] = char((bits >> (8 * i)) & 0xFF);
}

void ReportWriter::WriteCountedString(std::string_view text)
{
    // The length is tested before the first byte goes out, so a refused text leaves the buffer
    // unchanged. In WriteCountedLines a line that is too long raises after the count and earlier
    // lines were written.
    if (text.size() > kMaxCount16)
        throw EWriteError(SWriteError);
    WriteU16(std::uint16_t(text.size()));
    WriteBytes(text);
    WriteU8(0);
}

void ReportWriter::WriteCountedLines(const TStrings& lines)
{
    if (std::size_t(lines.Count()) > kMaxCount16)
        throw EWriteError(SWriteError);
    WriteU16(std::uint16_t(lines.Count()));
    for (Integer i = 0; i < lines.Count(); ++i) {
        const AnsiString line = lines[i];
        if (line.size() > kMaxCount16)
            throw EWriteError(SWriteError);
        WriteU16(std::uint16_t(line.size()));
        WriteBytes(line);
        // Separators stand between lines only. An empty list becomes a zero count and the closing
        // 0, the three bytes ReadCountedLines takes for it.
        if (i + 1 < lines.Count())
            WriteU8(kLineBreak);
    }
    WriteU8(0);
}

std::string ReadStreamBytes(TStream& stream)
{
    const Int64 remaining = stream.Size() - stream.Position();
    // Testing before the buffer is made keeps a damaged size from claiming memory, and the limit
    // keeps the cast to Longint below in range.
    if (remaining < 0 || remaining > kMaxReportStreamBytes)
        throw EReadError(SReadError);
    std::string bytes(std::size_t(remaining), '\0');
    if (remaining > 0)
        stream.ReadBuffer(bytes.data(), Longint(remaining));
    return bytes;
}

// A part after the last semicolon counts only when it has text: "a;;b" gives a, an empty line and
// b, while "a;" gives one line and an empty text none.
void ReadSemicolonList(std::string_view text, TStrings& lines)
{
    lines.Clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) {
            if (start < text.size())
                lines.Add(AnsiString(text.substr(start)));
            return;
        }
        lines.Add(AnsiString(text.substr(start, end - start)));
        start = end + 1;
    }
}

Integer StoredFontStyleToPlatform(Integer stored)
{
    // Bits 0 and 1 change places and the rest stay: 6 (bold and underline as stored) becomes 4 + 1
    // = 5.
    return (stored & ~3) | (stored & 1) << 1 | (stored & 2) >> 1;
}

Integer PlatformFontStyleToStored(Integer platformStyle)
{
    // Swapping two bits twice restores them, so the same function serves both directions.
    return StoredFontStyleToPlatform(platformStyle);
}
