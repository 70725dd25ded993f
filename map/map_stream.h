#pragma once

#include "map/map_types.h"

#include <cstdint>
#include <string_view>
#include <vector>

class TStream;

// The one gate through which map, layer and grid streams are read. It reads the stream in blocks
// (a file is not asked for four bytes at a time), knows how many bytes the stream still holds and
// refuses any read, count or length that goes past them. Every failure is an EhsMapError whose
// message starts with the context the reader was given ("ThsMap.LoadFromStream").
class MapReader
{
public:
    MapReader(TStream& stream, std::string_view context);
    MapReader(const MapReader&) = delete;
    MapReader& operator=(const MapReader&) = delete;

    Byte ReadU8();
    bool ReadBool() { return ReadU8() != 0; }
    Integer ReadI32();
    Single ReadSingle();
    TFloatPoint ReadPoint();
    void ReadBytes(void* buffer, std::size_t count);
    AnsiString ReadString();
    ThsFontData ReadFont();
    ThsPenData ReadPen();
    ThsBrushData ReadBrush();

    Int64 Position() const { return FBufferStart + Int64(FBufferPos); }
    Int64 Size() const { return FSize; }
    Int64 Remaining() const { return FSize - Position(); }
    // Moves to an absolute position of the stream, which must lie within it.
    void Seek(Int64 position);
    // Ends what may be read at end (between the position and the stream's end): a record known to
    // end there cannot read on into the next.
    void LimitTo(Int64 end);
    // Refuses a count that is negative or that could not fit in what remains, at minBytes each.
    void RequireCount(Int64 count, Int64 minBytes, std::string_view what);
    // Leaves the underlying stream at the reader's position.
    void Finish();

    [[noreturn]] void Fail(std::string_view reason) const;

private:
    void Require(std::size_t count);

    TStream& FStream;
    AnsiString FContext;
    Int64 FSize = 0;
    Int64 FBufferStart = 0; // stream position of FBuffer[0]
    std::size_t FBufferPos = 0;
    std::size_t FBufferLength = 0;
    std::vector<std::uint8_t> FBuffer;
};

// Buffered writer of the same forms. Seek and Position work in absolute stream positions, so the
// grid layer can go back and fill in its cell table.
class MapWriter
{
public:
    explicit MapWriter(TStream& stream);
    MapWriter(const MapWriter&) = delete;
    MapWriter& operator=(const MapWriter&) = delete;

    void WriteU8(Byte value);
    void WriteBool(bool value) { WriteU8(value ? 1 : 0); }
    void WriteI32(Integer value);
    void WriteSingle(Single value);
    void WritePoint(const TFloatPoint& point);
    void WriteBytes(const void* data, std::size_t count);
    void WriteString(const AnsiString& text);
    void WriteFont(const ThsFontData& font);
    void WritePen(const ThsPenData& pen);
    void WriteBrush(const ThsBrushData& brush);

    Int64 Position() const { return FBufferStart + Int64(FBuffer.size()); }
    void Seek(Int64 position);
    void Flush();

private:
    TStream& FStream;
    Int64 FBufferStart = 0;
    std::vector<std::uint8_t> FBuffer;
};
