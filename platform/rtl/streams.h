#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <cstdint>
#include <string_view>

enum TSeekOrigin
{
    soBeginning,
    soCurrent,
    soEnd
};

// The older integer origins, for callers that pass Seek(offset, soFromEnd).
inline constexpr Word soFromBeginning = 0;
inline constexpr Word soFromCurrent = 1;
inline constexpr Word soFromEnd = 2;

// A sequence of bytes with a position. Read and Write move as far as they can and return the
// count moved: a short read is silent. ReadBuffer and WriteBuffer insist on the whole count.
//
// A descendant that overrides Seek should say `using TStream::Seek;` so that the integer-origin
// overload stays visible through it.
class TStream : public TObject
{
public:
    virtual Longint Read(void* buffer, Longint count) = 0;
    virtual Longint Write(const void* buffer, Longint count) = 0;
    virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;
    Int64 Seek(Int64 offset, Word origin); // soFromBeginning, soFromCurrent, soFromEnd

    // Raises EReadError "Stream read error" unless all count bytes arrive.
    void ReadBuffer(void* buffer, Longint count);
    // Raises EWriteError "Stream write error" unless all count bytes are written.
    void WriteBuffer(const void* buffer, Longint count);

    Int64 Position() { return Seek(Int64(0), soCurrent); }
    void SetPosition(Int64 position) { Seek(position, soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 newSize);

    // Copies count bytes from source's position; count 0 copies the whole source from its start.
    // Returns the count copied; a source shorter than count raises EReadError.
    Int64 CopyFrom(TStream* source, Int64 count);

    // Little-endian fields, read and written whole (through ReadBuffer/WriteBuffer).
    std::uint8_t ReadU8();
    std::uint16_t ReadU16LE();
    std::uint32_t ReadU32LE();
    std::uint64_t ReadU64LE();
    std::int8_t ReadI8() { return std::int8_t(ReadU8()); }
    std::int16_t ReadI16LE() { return std::int16_t(ReadU16LE()); }
    std::int32_t ReadI32LE() { return std::int32_t(ReadU32LE()); }
    std::int64_t ReadI64LE() { return std::int64_t(ReadU64LE()); }
    float ReadSingleLE();
    double ReadDoubleLE();
    void WriteU8(std::uint8_t value);
    void WriteU16LE(std::uint16_t value);
    void WriteU32LE(std::uint32_t value);
    void WriteU64LE(std::uint64_t value);
    void WriteI8(std::int8_t value) { WriteU8(std::uint8_t(value)); }
    void WriteI16LE(std::int16_t value) { WriteU16LE(std::uint16_t(value)); }
    void WriteI32LE(std::int32_t value) { WriteU32LE(std::uint32_t(value)); }
    void WriteI64LE(std::int64_t value) { WriteU64LE(std::uint64_t(value)); }
    void WriteSingleLE(float value);
    void WriteDoubleLE(double value);
};

// The largest memory or string stream we grow to. Growth beyond it, or an allocation the system
// refuses, raises EOutOfMemory (from SetSize/SetCapacity) or EWriteError (from Write) instead of
// failing later.
inline constexpr Int64 kMaxMemoryStreamSize = Int64(1) << 30;

// A stream over a block of memory it does not own (SetPointer); writing is refused. TMemoryStream
// adds an owned, growable block.
class TCustomMemoryStream : public TStream
{
public:
    using TStream::Seek;
    Longint Read(void* buffer, Longint count) override;
    Longint Write(const void* buffer, Longint count) override; // writes nothing, returns 0
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return FSize; }

    void* Memory() const { return FMemory; }
    void SaveToStream(TStream* stream);
    void SaveToFile(const AnsiString& fileName);

protected:
    void SetPointer(void* memory, Longint size);

    Int64 FPosition = 0; // may lie past the end after a Seek; reads there return 0

private:
    void* FMemory = nullptr;
    Longint FSize = 0;
};

class TMemoryStream : public TCustomMemoryStream
{
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    Longint Write(const void* buffer, Longint count) override;
    void SetSize(Int64 newSize) override;
    void Clear();
    void LoadFromStream(TStream* stream); // the whole stream, from its start
    void LoadFromFile(const AnsiString& fileName);

    Longint Capacity() const { return FCapacity; }
    void SetCapacity(Longint newCapacity);

    // A tighter bound than kMaxMemoryStreamSize for this stream (for readers of outside data).
    void SetSizeLimit(Int64 limit) { FSizeLimit = limit; }

private:
    void* Realloc(Longint& newCapacity);

    Longint FCapacity = 0; // bytes owned; 0 while the memory is borrowed or absent
    Int64 FSizeLimit = kMaxMemoryStreamSize;
};

// A stream over an AnsiString, for building or reading text in memory.
class TStringStream : public TStream
{
public:
    using TStream::Seek;
    explicit TStringStream(std::string_view data = {}) : FDataString(data) {}

    Longint Read(void* buffer, Longint count) override;
    Longint Write(const void* buffer, Longint count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return Int64(FDataString.size()); }
    void SetSize(Int64 newSize) override;

    const AnsiString& DataString() const { return FDataString; }
    AnsiString ReadString(Longint count); // up to count bytes from the position
    void WriteString(std::string_view text);

private:
    AnsiString FDataString;
    Int64 FPosition = 0;
};
