/*
 * Implements the byte streams on three virtual operations: Read, Write and Seek. The base class
 * builds whole-count transfers, little-endian fields, size queries and copying on them, so a
 * descendant supplies only the raw moves. The memory and string streams keep a position that Seek
 * stores unchecked, and Read and Write test it before touching data. In TMemoryStream a capacity
 * of 0 means that the block is borrowed or absent, and that decides whether it is freed and
 * whether it is copied before a change.
 */
#include "platform/rtl/streams.h"

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// CopyFrom and LoadFromStream move data in pieces of this size, so copying a large stream does not
// need a buffer of its size.
constexpr Longint kCopyBufferSize = 0xF000;

// Memory streams grow in whole blocks of this size, so many small writes do not reallocate.
constexpr Longint kMemoryDelta = 0x2000;

// The result is not clamped. With size 10, soEnd and offset -3 give 7, while offset 5 gives 15,
// past the end; a negative result is stored too, and Read and Write then move nothing.
Int64 NewPosition(Int64 position, Int64 size, Int64 offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning:
        return offset;
    case soCurrent:
        return position + offset;
    case soEnd:
        return size + offset;
    }
    return position;
}
} // namespace

// Turns the integer origins into the enum ones and hands over to the virtual overload, so
// descendants implement only that one. Any other number raises EStreamError before the position
// changes.
Int64 TStream::Seek(Int64 offset, Word origin)
{
    switch (origin) {
    case soFromBeginning:
        return Seek(offset, soBeginning);
    case soFromCurrent:
        return Seek(offset, soCurrent);
    case soFromEnd:
        return Seek(offset, soEnd);
    }
    throw EStreamError(Format(SInvalidSeekOrigin, {origin}));
}

void TStream::ReadBuffer(void* buffer, Longint count)
{
    // Read is called once, so a short answer is an error even if more bytes would follow, and the
    // bytes it did deliver have already moved the position. A count of 0 succeeds without calling
    // Read.
    if (count < 0 || (count != 0 && Read(buffer, count) != count))
        throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, Longint count)
{
    if (count < 0 || (count != 0 && Write(buffer, count) != count))
        throw EWriteError(SWriteError);
}

Int64 TStream::Size()
{
    // Measures by seeking to the end and back, so a descendant needs a working Seek or its own
    // Size. If a seek throws, the old position is not restored.
    const Int64 position = Seek(Int64(0), soCurrent);
    const Int64 result = Seek(Int64(0), soEnd);
    Seek(position, soBeginning);
    return result;
}

void TStream::SetSize(Int64)
{
    // A stream whose size follows from what is written has nothing to do here.
}

Int64 TStream::CopyFrom(TStream* source, Int64 count)
{
    // Size keeps the position, so the copy starts at the 0 set here.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    if (count < 0)
        throw EReadError(SReadError);
    const Int64 result = count;
    // A count of 100000 moves as 61440 bytes and then 38560. For an empty source this is 0, and
    // the loop below does not run.
    const Longint bufferSize = Longint(std::min<Int64>(count, kCopyBufferSize));
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[std::max<Longint>(bufferSize, 1)]);
    while (count > 0) {
        const Longint n = Longint(std::min<Int64>(count, bufferSize));
        // Pieces are written as they arrive, so when the source ends early the earlier pieces are
        // already in this stream when EReadError is raised.
        source->ReadBuffer(buffer.get(), n);
        WriteBuffer(buffer.get(), n);
        count -= n;
    }
    return result;
}

std::uint8_t TStream::ReadU8()
{
    std::uint8_t value;
    ReadBuffer(&value, 1);
    return value;
}

std::uint16_t TStream::ReadU16LE()
{
    std::uint8_t b[2];
    ReadBuffer(b, 2);
    return std::uint16_t(b[0] | b[1] << 8);
}

std::uint32_t TStream::ReadU32LE()
{
    std::uint8_t b[4];
    ReadBuffer(b, 4);
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

std::uint64_t TStream::ReadU64LE()
{
    // Two statements fix the order, low half first. Inside one expression the two reads could
    // happen in either order.
    const std::uint64_t low = ReadU32LE();
    const std::uint64_t high = ReadU32LE();
    return low | high << 32;
}

float TStream::ReadSingleLE()
{
    return std::bit_cast<float>(ReadU32LE());
}

double TStream::ReadDoubleLE()
{
    return std::bit_cast<double>(ReadU64LE());
}

void TStream::WriteU8(std::uint8_t value)
{
    WriteBuffer(&value, 1);
}

void TStream::WriteU16LE(std::uint16_t value)
{
    const std::uint8_t b[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
    WriteBuffer(b, 2);
}

void TStream::WriteU32LE(std::uint32_t value)
{
    const std::uint8_t b[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                               std::uint8_t(value >> 24)};
    WriteBuffer(b, 4);
}

void TStream::WriteU64LE(std::uint64_t value)
{
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(value >> (8 * i));
    WriteBuffer(b, 8);
}

void TStream::WriteSingleLE(float value)
{
    WriteU32LE(std::bit_cast<std::uint32_t>(value));
}

void TStream::WriteDoubleLE(double value)
{
    WriteU64LE(std::bit_cast<std::uint64_t>(value));
}

// --- TCustomMemoryStream ---

Longint TCustomMemoryStream::Read(void* buffer, Longint count)
{
    // Past this test at least one byte remains, so the subtraction below is positive: size 10,
    // position 8 and count 5 give 2.
    if (count <= 0 || FPosition < 0 || FPosition >= FSize)
        return 0;
    const Longint n = Longint(std::min<Int64>(count, FSize - FPosition));
    std::memcpy(buffer, static_cast<const std::uint8_t*>(FMemory) + FPosition, std::size_t(n));
    FPosition += n;
    return n;
}

Longint TCustomMemoryStream::Write(const void*, Longint)
{
    // WriteBuffer turns this 0 into EWriteError for any positive count.
    return 0;
}

Int64 TCustomMemoryStream::Seek(Int64 offset, TSeekOrigin origin)
{
    FPosition = NewPosition(FPosition, FSize, offset, origin);
    return FPosition;
}

void TCustomMemoryStream::SetPointer(void* memory, Longint size)
{
    // Neither frees the previous block nor moves the position; the caller has to do both where
    // needed.
    FMemory = memory;
    FSize = size;
}

void TCustomMemoryStream::SaveToStream(TStream* stream)
{
    if (FSize != 0)
        stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const AnsiString& fileName)
{
    // The bytes replace the file in one step, so a failure leaves the old file whole.
    WriteFileAtomically(fileName, std::string_view(static_cast<const char*>(FMemory), std::size_t(FSize)));
}

// --- TMemoryStream ---

TMemoryStream::~TMemoryStream()
{
    // Only a block we allocated has a capacity; borrowed memory stays with its owner.
    if (FCapacity != 0)
        std::free(Memory());
}

void TMemoryStream::Clear()
{
    if (FCapacity != 0)
        std::free(Memory());
    FCapacity = 0;
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void* TMemoryStream::Realloc(Longint& newCapacity)
{
    // Rounds up to whole blocks: 1 becomes 0x2000 and 0x2001 becomes 0x4000. A request for exactly
    // the current size is kept as it is, which trims the block to fit. The caller sees the rounded
    // value through the reference.
    if (newCapacity > 0 && newCapacity != Size())
        newCapacity = Longint(std::min<Int64>(
            (Int64(newCapacity) + kMemoryDelta - 1) & ~Int64(kMemoryDelta - 1), kMaxMemoryStreamSize));
    if (newCapacity == FCapacity)
        return Memory();
    if (newCapacity == 0) {
        if (FCapacity != 0)
            std::free(Memory());
        return nullptr;
    }
    void* block;
    if (FCapacity == 0) {
        // The old memory, if any, was borrowed: copy what is visible into a block of our own.
        block = std::malloc(std::size_t(newCapacity));
        if (block && Size() != 0)
            std::memcpy(block, Memory(), std::size_t(std::min<Int64>(Size(), newCapacity)));
    } else {
        block = std::realloc(Memory(), std::size_t(newCapacity));
    }
    // Nothing has been stored yet, and a failed realloc leaves its block alone, so the stream
    // keeps its old contents.
    if (!block)
        throw EOutOfMemory(SOutOfMemory);
    return block;
}

void TMemoryStream::SetCapacity(Longint newCapacity)
{
    if (newCapacity < 0 || newCapacity > FSizeLimit)
        throw EOutOfMemory(SOutOfMemory);
    // Realloc may round newCapacity up, so the capacity is recorded only afterwards.
    void* block = Realloc(newCapacity);
    FCapacity = newCapacity;
    // A capacity below the size cuts the contents. The position is left alone; SetSize pulls it
    // back itself.
    SetPointer(block, Longint(std::min<Int64>(Size(), newCapacity)));
}

void TMemoryStream::SetSize(Int64 newSize)
{
    if (newSize < 0 || newSize > FSizeLimit || newSize > kMaxMemoryStreamSize)
        throw EOutOfMemory(SOutOfMemory);
    const Int64 oldSize = Size();
    SetCapacity(Longint(newSize));
    // Growing leaves the new bytes zero rather than stale.
    if (newSize > oldSize)
        std::memset(static_cast<std::uint8_t*>(Memory()) + oldSize, 0, std::size_t(newSize - oldSize));
    SetPointer(Memory(), Longint(newSize));
    FPosition = std::min(FPosition, newSize);
}

Longint TMemoryStream::Write(const void* buffer, Longint count)
{
    if (count <= 0 || FPosition < 0)
        return 0;
    const Int64 end = FPosition + count;
    if (end > FSizeLimit || end > kMaxMemoryStreamSize)
        throw EWriteError(SWriteError);
    if (end > Size()) {
        // Borrowed memory has capacity 0, so this also copies it into our own block. With capacity
        // 8192, a write ending at 8200 raises it to 16384.
        if (end > FCapacity)
            SetCapacity(Longint(end));
        // A write past the end after a Seek leaves a zero-filled gap.
        if (FPosition > Size())
            std::memset(static_cast<std::uint8_t*>(Memory()) + Size(), 0, std::size_t(FPosition - Size()));
        // The size is raised only now, because the gap fill above still needs the old one.
        SetPointer(Memory(), Longint(end));
    } else if (FCapacity == 0) {
        // Borrowed memory is read-only to us; take a copy before changing it.
        SetCapacity(Longint(Size()));
    }
    std::memcpy(static_cast<std::uint8_t*>(Memory()) + FPosition, buffer, std::size_t(count));
    FPosition = end;
    return count;
}

void TMemoryStream::LoadFromStream(TStream* stream)
{
    stream->SetPosition(0);
    const Int64 count = stream->Size();
    // Tested before the old contents are dropped, so an oversized source leaves them untouched.
    if (count < 0 || count > FSizeLimit || count > kMaxMemoryStreamSize)
        throw EOutOfMemory(SOutOfMemory);
    // The size is only the source's claim: memory grows with the bytes that arrive, so a source
    // that holds less fails with EReadError before its claim is allocated.
    SetSize(0);
    // CopyFrom would take a count of 0 as a request for the whole source.
    if (count != 0)
        CopyFrom(stream, count);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

// --- TStringStream ---

Longint TStringStream::Read(void* buffer, Longint count)
{
    const Int64 size = Size();
    if (count <= 0 || FPosition < 0 || FPosition >= size)
        return 0;
    const Longint n = Longint(std::min<Int64>(count, size - FPosition));
    std::memcpy(buffer, FDataString.data() + FPosition, std::size_t(n));
    FPosition += n;
    return n;
}

Longint TStringStream::Write(const void* buffer, Longint count)
{
    if (count <= 0 || FPosition < 0)
        return 0;
    const Int64 end = FPosition + count;
    if (end > kMaxMemoryStreamSize)
        throw EWriteError(SWriteError);
    // The resize also fills any gap: "abc" with a one-byte write at position 5 becomes six bytes,
    // with zeros at 3 and 4.
    if (end > Size())
        FDataString.resize(std::size_t(end), '\0');
    std::memcpy(FDataString.data() + FPosition, buffer, std::size_t(count));
    FPosition = end;
    return count;
}

Int64 TStringStream::Seek(Int64 offset, TSeekOrigin origin)
{
    FPosition = NewPosition(FPosition, Size(), offset, origin);
    return FPosition;
}

void TStringStream::SetSize(Int64 newSize)
{
    if (newSize < 0 || newSize > kMaxMemoryStreamSize)
        throw EOutOfMemory(SOutOfMemory);
    FDataString.resize(std::size_t(newSize), '\0');
    FPosition = std::min(FPosition, newSize);
}

AnsiString TStringStream::ReadString(Longint count)
{
    const Int64 size = Size();
    if (count <= 0 || FPosition < 0 || FPosition >= size)
        return {};
    const Longint n = Longint(std::min<Int64>(count, size - FPosition));
    AnsiString result = FDataString.substr(std::size_t(FPosition), std::size_t(n));
    FPosition += n;
    return result;
}

void TStringStream::WriteString(std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // Pieces of at most 0x40000000 bytes keep each count within Longint. A text that would
        // pass the size limit raises EWriteError in Write.
        const Longint n = Longint(std::min<std::size_t>(text.size() - done, 0x40000000));
        Write(text.data() + done, n);
        done += std::size_t(n);
    }
}
