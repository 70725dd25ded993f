/*
 * Turns the bytes of a stream into map values and back, with one buffer on each side. Each read
 * first calls Require, which brings the wanted bytes together in the buffer or fails, and then
 * decodes them there. Writes collect in the buffer and reach the stream in Flush. Numbers are
 * stored low byte first, and each Write method must keep the field order of its Read partner. The
 * caller ends with Finish or Flush: without them the stream is left at a read-ahead position, or
 * the last bytes are not written.
 */
#include "map/map_stream.h"

#include "map/map_strings.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Large enough that a file is read in few calls, small enough to stay in cache.
constexpr std::size_t kReadBlock = 64 * 1024;
// A threshold and not a limit: one write larger than this is buffered whole and then flushed.
constexpr std::size_t kWriteBlock = 64 * 1024;

} // namespace

MapReader::MapReader(TStream& stream, std::string_view context) : FStream(stream), FContext(context)
{
    FBufferStart = stream.Position();
    // A stream already placed past its end would give a negative remainder; at position 120 of 100
    // bytes the size becomes 120 and nothing remains.
    FSize = std::max(stream.Size(), FBufferStart);
}

void MapReader::Fail(std::string_view reason) const
{
    AnsiString message = FContext;
    message += ": ";
    message += reason;
    throw EhsMapError(message);
}

// On return at least count bytes lie in one piece at FBufferPos. The position does not move; the
// caller advances it.
void MapReader::Require(std::size_t count)
{
    if (FBufferLength - FBufferPos >= count)
        return;
    // Checked before the buffer grows, so a false length cannot ask for a huge allocation.
    if (Int64(count) > Remaining())
        Fail(SMapStreamTruncated);
    // Keep the unread tail, then top the buffer up from the stream.
    const std::size_t tail = FBufferLength - FBufferPos;
    // Taken before the fields it is computed from are changed below.
    const Int64 tailStart = Position();
    const std::size_t want = std::max(count, kReadBlock);
    // Remaining counts the tail too: with 2 bytes unread, 10 remaining and 4 wanted, fill is 10,
    // of which 8 are read.
    const std::size_t fill = std::size_t(std::min<Int64>(Int64(want), Remaining()));
    if (FBuffer.size() < fill)
        FBuffer.resize(fill);
    if (tail > 0)
        std::memmove(FBuffer.data(), FBuffer.data() + FBufferPos, tail);
    FBufferStart = tailStart;
    FBufferPos = 0;
    FBufferLength = tail;
    // Seek moves only the reader's own position, so the stream may stand elsewhere.
    FStream.Seek(tailStart + Int64(tail), soBeginning);
    // A stream may return less than it was asked for.
    while (FBufferLength < fill) {
        const Longint got = FStream.Read(FBuffer.data() + FBufferLength, Longint(fill - FBufferLength));
        if (got <= 0)
            break;
        FBufferLength += std::size_t(got);
    }
    // Falling short of the read-ahead is no error as long as the wanted bytes arrived.
    if (FBufferLength < count)
        Fail(SMapStreamTruncated);
}

Byte MapReader::ReadU8()
{
    Require(1);
    return FBuffer[FBufferPos++];
}

// Bytes 01 02 00 00 give 513. The parts are unsigned so that shifting a high byte into the top
// does not touch a sign bit.
Integer MapReader::ReadI32()
{
    Require(4);
    const std::uint8_t* p = FBuffer.data() + FBufferPos;
    FBufferPos += 4;
    return Integer(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                   std::uint32_t(p[3]) << 24);
}

// Takes the bit pattern as it is, so NaN and infinity pass through to the caller.
Single MapReader::ReadSingle()
{
    return std::bit_cast<Single>(ReadI32());
}

TFloatPoint MapReader::ReadPoint()
{
    const Single x = ReadSingle();
    return {x, ReadSingle()};
}

void MapReader::ReadBytes(void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    Require(count);
    std::memcpy(buffer, FBuffer.data() + FBufferPos, count);
    FBufferPos += count;
}

AnsiString MapReader::ReadString()
{
    // A length of zero or less reads as an empty string and uses up just these four bytes.
    const Integer length = ReadI32();
    if (length <= 0)
        return {};
    // Refused before the string is allocated: a length of 1000000 with 50 bytes left costs no
    // memory.
    if (Int64(length) > Remaining())
        Fail(SMapStreamBadLength);
    AnsiString text(std::size_t(length), '\0');
    ReadBytes(text.data(), text.size());
    return text;
}

ThsFontData MapReader::ReadFont()
{
    ThsFontData font;
    font.Name = ReadString();
    font.Style = ReadI32();
    font.Color = ReadI32();
    font.BackColor = ReadI32();
    font.Spacing = ReadI32();
    font.Alignment = ReadU8();
    font.Angle = ReadSingle();
    return font;
}

ThsPenData MapReader::ReadPen()
{
    ThsPenData pen;
    pen.Width = ReadI32();
    pen.Style = ReadU8();
    pen.Color = ReadI32();
    return pen;
}

// The style comes last here, but between width and colour in a pen.
ThsBrushData MapReader::ReadBrush()
{
    ThsBrushData brush;
    brush.Color = ReadI32();
    brush.BackColor = ReadI32();
    brush.Style = ReadU8();
    return brush;
}

void MapReader::LimitTo(Int64 end)
{
    // Can only shorten the readable part; a later call cannot widen it again.
    FSize = std::clamp(end, Position(), FSize);
    // Bytes already buffered past the new end must go too, as Require hands out buffered bytes
    // without looking at FSize.
    if (FBufferStart + Int64(FBufferLength) > FSize)
        FBufferLength = std::size_t(FSize - FBufferStart);
}

void MapReader::Seek(Int64 position)
{
    // The end itself is a valid position, with nothing left to read.
    if (position < 0 || position > FSize)
        Fail(SMapStreamBadPosition);
    if (position >= FBufferStart && position <= FBufferStart + Int64(FBufferLength)) {
        FBufferPos = std::size_t(position - FBufferStart);
        return;
    }
    // Forgets the buffer; the next Require moves the stream.
    FBufferStart = position;
    FBufferPos = 0;
    FBufferLength = 0;
}

void MapReader::RequireCount(Int64 count, Int64 minBytes, std::string_view what)
{
    // Dividing avoids the overflow that count * minBytes could cause. With 100 bytes left at 8
    // each, 12 passes and 13 is refused.
    if (count < 0 || (minBytes > 0 && count > Remaining() / minBytes))
        Fail(what);
}

void MapReader::Finish()
{
    FStream.Seek(Position(), soBeginning);
}

// ---- writer --------------------------------------------------------------------------------------

MapWriter::MapWriter(TStream& stream) : FStream(stream)
{
    FBufferStart = stream.Position();
    FBuffer.reserve(kWriteBlock);
}

void MapWriter::WriteBytes(const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    FBuffer.insert(FBuffer.end(), bytes, bytes + count);
    if (FBuffer.size() >= kWriteBlock)
        Flush();
}

void MapWriter::WriteU8(Byte value)
{
    WriteBytes(&value, 1);
}

void MapWriter::WriteI32(Integer value)
{
    const std::uint32_t v = std::uint32_t(value);
    const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                   std::uint8_t(v >> 24)};
    WriteBytes(bytes, 4);
}

void MapWriter::WriteSingle(Single value)
{
    WriteI32(std::bit_cast<Integer>(value));
}

void MapWriter::WritePoint(const TFloatPoint& point)
{
    WriteSingle(point.X);
    WriteSingle(point.Y);
}

// The length is in bytes and no terminator follows; an empty text is four zero bytes.
void MapWriter::WriteString(const AnsiString& text)
{
    WriteI32(Integer(text.size()));
    WriteBytes(text.data(), text.size());
}

void MapWriter::WriteFont(const ThsFontData& font)
{
    WriteString(font.Name);
    WriteI32(font.Style);
    WriteI32(font.Color);
    WriteI32(font.BackColor);
    WriteI32(font.Spacing);
    WriteU8(font.Alignment);
    WriteSingle(font.Angle);
}

void MapWriter::WritePen(const ThsPenData& pen)
{
    WriteI32(pen.Width);
    WriteU8(pen.Style);
    WriteI32(pen.Color);
}

void MapWriter::WriteBrush(const ThsBrushData& brush)
{
    WriteI32(brush.Color);
    WriteI32(brush.BackColor);
    WriteU8(brush.Style);
}

void MapWriter::Flush()
{
    if (!FBuffer.empty()) {
        // Puts the bytes where they belong even if the stream was moved meanwhile.
        FStream.Seek(FBufferStart, soBeginning);
        FStream.WriteBuffer(FBuffer.data(), Longint(FBuffer.size()));
        // Keeps Position unchanged: 100 plus 50 buffered becomes 150 plus none.
        FBufferStart += Int64(FBuffer.size());
        FBuffer.clear();
    }
}

void MapWriter::Seek(Int64 position)
{
    // The buffered bytes belong to the old position and must be written before it changes.
    Flush();
    FStream.Seek(position, soBeginning);
    FBufferStart = position;
}
