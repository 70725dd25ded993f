/*
 * Exercises the byte streams: short and exact reads, seeking, little-endian fields, copying,
 * loading, growth limits, files and strings. The global operator new is replaced for the whole
 * program so that LargestAllocationDuring can report the biggest single request made while an
 * action runs. ClaimingStream plays a source that reports more bytes than it holds, and
 * BorrowedStream a stream over memory it does not own. The tests hand these to the real classes,
 * then compare contents, position and capacity, often after a refused operation, to show what a
 * failure leaves behind.
 */
#include "platform/rtl/streams.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "tests/platform/rtl/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {
// The largest single request to operator new while the probe is on: shows what a load allocated
// up front, before the bytes it read came in.
bool gProbeAllocations = false;
std::size_t gLargestAllocation = 0;
} // namespace

// The replacements below pair malloc with free by construction; gcc sees only an inlined
// operator new meeting free and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    if (gProbeAllocations)
        gLargestAllocation = std::max(gLargestAllocation, size);
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // asks for one byte.
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

// The sized form has to be replaced too, so that a block from malloc goes back to free whichever
// form the compiler picks.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {
// Zeroes the record, runs the action with the probe on and returns the largest request seen. The
// flag and the record are plain globals, so calls must not be nested and no other thread may
// allocate meanwhile.
template <typename Action>
std::size_t LargestAllocationDuring(Action action)
{
    gLargestAllocation = 0;
    gProbeAllocations = true;
    try {
        action();
    } catch (...) {
        // Without this a throwing action would leave the probe on, and later allocations would
        // still be recorded.
        gProbeAllocations = false;
        throw;
    }
    gProbeAllocations = false;
    return gLargestAllocation;
}

// A stream that says it is far larger than the bytes it holds, as a damaged or hostile source
// can.
class ClaimingStream : public TStream
{
public:
    ClaimingStream(std::string bytes, Int64 claimedSize) : FBytes(std::move(bytes)), FClaimedSize(claimedSize) {}
    Longint Read(void* buffer, Longint count) override
    {
        // What can be read depends on the bytes held, not on the claimed size. With 20 bytes held,
        // a request for 4096 at position 0 returns 20 and the next one returns 0.
        const Int64 available = std::max<Int64>(Int64(FBytes.size()) - FPosition, 0);
        const Longint n = Longint(std::min<Int64>(count, available));
        std::memcpy(buffer, FBytes.data() + FPosition, std::size_t(std::max<Longint>(n, 0)));
        FPosition += std::max<Longint>(n, 0);
        return n;
    }
    Longint Write(const void*, Longint) override { return 0; }
    Int64 Seek(Int64 offset, TSeekOrigin origin) override
    {
        // The end is measured from the claimed size, so a seek to the end lands beyond the bytes
        // held and reads there return 0.
        FPosition = origin == soBeginning ? offset : origin == soCurrent ? FPosition + offset : FClaimedSize + offset;
        return FPosition;
    }
    Int64 Size() override { return FClaimedSize; }

private:
    std::string FBytes;
    Int64 FClaimedSize;
    Int64 FPosition = 0;
};

// Copies from the start of the memory whatever the position is; the explicit length keeps zero
// bytes inside the data.
std::string Bytes(TCustomMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}

// A read-only stream over bytes it does not own, as resources are read.
class BorrowedStream : public TCustomMemoryStream
{
public:
    // The stream keeps a pointer into the string, so the string must outlive it and must not be
    // reallocated.
    explicit BorrowedStream(std::string& bytes) { SetPointer(bytes.data(), Longint(bytes.size())); }
};
} // namespace

TEST(Stream, ShortReadIsSilentButReadBufferRaises)
{
    TStringStream stream("abc");
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 3);
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    // Two bytes remain from position 1, one fewer than ReadBuffer is asked for.
    stream.SetPosition(1);
    try {
        stream.ReadBuffer(buffer, 3);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Ошибка чтения: данные неполны или повреждены"_cp);
    }
    stream.SetPosition(0);
    EXPECT_THROW(stream.ReadU32LE(), EReadError);
    stream.SetPosition(1);
    // The low byte comes first: 'b' is 0x62 and 'c' is 0x63, so the value is 0x6362.
    EXPECT_EQ(stream.ReadU16LE(), 'b' | 'c' << 8);
}

TEST(Stream, WriteBufferRaisesWhenTheStreamTakesLess)
{
    std::string bytes = "fixed";
    BorrowedStream stream(bytes);
    EXPECT_EQ(stream.Write("x", 1), 0);
    try {
        stream.WriteBuffer("x", 1);
        FAIL();
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Ошибка записи данных"_cp);
    }
    EXPECT_EQ(bytes, "fixed");
    char buffer[5];
    // All five bytes can be read only if the two refused writes left the position at 0.
    stream.ReadBuffer(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "fixed");
}

TEST(Stream, SeekFromEachOrigin)
{
    TMemoryStream stream;
    stream.WriteBuffer("0123456789", 10);
    struct Case
    {
        Int64 offset;
        TSeekOrigin origin;
        Int64 expected;
    };
    // Each row starts where the one before it ended, so their order matters: 3, then 3+2=5,
    // 10-1=9, 9-4=5 and finally 10.
    const Case cases[] = {
        {3, soBeginning, 3}, {2, soCurrent, 5}, {-1, soEnd, 9}, {-4, soCurrent, 5}, {0, soEnd, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected);
    EXPECT_EQ(stream.Seek(2, soFromBeginning), 2);
    EXPECT_EQ(stream.Seek(1, soFromCurrent), 3);
    EXPECT_EQ(stream.Seek(-2, soFromEnd), 8);
    // 7 names no origin; the position must stay at the 8 reached just before.
    EXPECT_THROW(stream.Seek(0, Word(7)), EStreamError);
    EXPECT_EQ(stream.Position(), 8);
    EXPECT_EQ(stream.Size(), 10);
}

TEST(Stream, LittleEndianFieldsHaveTheirByteLayout)
{
    TMemoryStream stream;
    stream.WriteU8(0x01);
    stream.WriteU16LE(0x0302);
    stream.WriteI32LE(-2);
    stream.WriteU64LE(0x0807060504030201ull);
    stream.WriteSingleLE(1.5f);
    stream.WriteDoubleLE(-0.25);
    // The integers take 1+2+4+8 = 15 bytes. -2 is 0xFFFFFFFE, so its FE comes first. The
    // floating-point fields are checked only by reading them back.
    EXPECT_EQ(Bytes(stream).substr(0, 15),
              std::string("\x01\x02\x03\xFE\xFF\xFF\xFF\x01\x02\x03\x04\x05\x06\x07\x08", 15));
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadU8(), 0x01);
    EXPECT_EQ(stream.ReadU16LE(), 0x0302);
    EXPECT_EQ(stream.ReadI32LE(), -2);
    EXPECT_EQ(stream.ReadU64LE(), 0x0807060504030201ull);
    EXPECT_EQ(stream.ReadSingleLE(), 1.5f);
    EXPECT_EQ(stream.ReadDoubleLE(), -0.25);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(Stream, CopyFromTakesTheWholeSourceOrACount)
{
    std::string big(200000, '\0');
    // Neighbouring bytes differ, so a copy shifted by one would not compare equal.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    TStringStream source(big);
    // Away from the start on purpose: a count of 0 must ignore this position.
    source.SetPosition(1000);

    TMemoryStream whole;
    EXPECT_EQ(whole.CopyFrom(&source, 0), Int64(big.size())); // 0: everything, from the start
    EXPECT_EQ(Bytes(whole), big);

    source.SetPosition(10);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(&source, 5), 5);
    EXPECT_EQ(Bytes(part), big.substr(10, 5));
    EXPECT_EQ(source.Position(), 15);

    // Three bytes are left and four are requested, so an explicit count must be met in full or
    // raise.
    source.SetPosition(Int64(big.size()) - 3);
    TMemoryStream tooMuch;
    EXPECT_THROW(tooMuch.CopyFrom(&source, 4), EReadError);
}

TEST(Stream, LoadingFromAStreamAllocatesOnlyWhatArrives)
{
    // 512 MiB claimed against 20 bytes held; the limits of 1 MiB below lie far from both.
    constexpr Int64 kClaim = Int64(512) << 20;
    const std::string held = "line one\r\nline two\r\n";

    TMemoryStream memory;
    ClaimingStream forMemory(held, kClaim);
    EXPECT_THROW(memory.LoadFromStream(&forMemory), EReadError);
    EXPECT_LT(memory.Capacity(), 1 << 20);

    ClaimingStream forStrings(held, kClaim);
    TStringList lines;
    lines.Add("kept");
    // EXPECT_THROW catches the error inside the action, so the probe ends normally and still
    // returns its figure.
    const std::size_t largest = LargestAllocationDuring([&] {
        EXPECT_THROW(lines.LoadFromStream(&forStrings), EReadError);
    });
    EXPECT_LT(largest, std::size_t(1) << 20);
    EXPECT_EQ(lines.Text(), "kept\r\n");

    // An honest stream still loads whole.
    ClaimingStream honest(held, Int64(held.size()));
    memory.LoadFromStream(&honest);
    EXPECT_EQ(Bytes(memory), held);
    // The list loads from the current position, which the load above has moved, so the source is
    // rewound first.
    honest.SetPosition(0);
    lines.LoadFromStream(&honest);
    EXPECT_EQ(lines.Text(), held);
}

TEST(MemoryStream, GrowsInBlocksAndFillsGapsWithZeros)
{
    TMemoryStream stream;
    stream.WriteBuffer("ab", 2);
    EXPECT_EQ(stream.Size(), 2);
    EXPECT_EQ(stream.Capacity(), 0x2000);
    // Writing at 5 after two bytes leaves a gap at offsets 2 to 4, which must read as zeros; the
    // size becomes 6.
    stream.Seek(5, soBeginning);
    stream.WriteBuffer("z", 1);
    EXPECT_EQ(Bytes(stream), std::string("ab\0\0\0z", 6));

    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3); // pulled back inside
    stream.SetSize(5);
    EXPECT_EQ(Bytes(stream), std::string("ab\0\0\0", 5)); // no stale byte comes back

    // One byte more than a block of 0x2000, so the capacity must go up to two blocks.
    std::string big(0x2001, 'q');
    stream.SetPosition(0);
    stream.WriteBuffer(big.data(), Longint(big.size()));
    EXPECT_EQ(stream.Capacity(), 0x4000);
    EXPECT_EQ(Bytes(stream), big);

    char c;
    stream.Seek(100, soEnd);
    EXPECT_EQ(stream.Read(&c, 1), 0); // past the end reads nothing

    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Capacity(), 0);
}

TEST(MemoryStream, GrowthBeyondTheLimitIsRefusedCleanly)
{
    TMemoryStream stream;
    stream.WriteBuffer("keep", 4);
    EXPECT_THROW(stream.SetSize(kMaxMemoryStreamSize + 1), EOutOfMemory);
    EXPECT_THROW(stream.SetSize(-1), EOutOfMemory);

    stream.SetSizeLimit(16);
    try {
        stream.SetSize(17);
        FAIL();
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "Недостаточно памяти"_cp);
    }
    // The limit applies to the end of the write: 4+16 = 20 exceeds 16, though the 16 bytes alone
    // would fit.
    stream.Seek(0, soEnd);
    EXPECT_THROW(stream.WriteBuffer("0123456789abcdef", 16), EWriteError);
    // Cut to 32 bits, this position would be 0 and the write would seem to end at 1, within the
    // limit; the sum must be made in 64 bits.
    stream.Seek(Int64(1) << 40, soBeginning);
    EXPECT_THROW(stream.WriteBuffer("x", 1), EWriteError);
    EXPECT_EQ(Bytes(stream), "keep");
}

TEST(MemoryStream, WritingOverBorrowedMemoryTakesACopy)
{
    // A descendant may point the stream at memory it does not own; changing it must not write there.
    class Adopting : public TMemoryStream
    {
    public:
        explicit Adopting(std::string& bytes) { SetPointer(bytes.data(), Longint(bytes.size())); }
    };
    std::string bytes = "original";
    Adopting stream(bytes);
    // Three of the eight bytes are replaced, so the private copy must carry over the old contents
    // for "ginal" to remain.
    stream.WriteBuffer("NEW", 3);
    EXPECT_EQ(bytes, "original");
    EXPECT_EQ(Bytes(stream), "NEWginal");
}

TEST(MemoryStream, FilesRoundTrip)
{
    ScratchFolder folder;
    TMemoryStream stream;
    stream.WriteBuffer("\x00\x01\xFF", 3);
    stream.SaveToFile(folder / "данные.bin"_cp);
    EXPECT_EQ(folder.Get("данные.bin"), std::string("\x00\x01\xFF", 3));

    TMemoryStream back;
    // Longer than the file, so any leftover of the old contents would show after loading.
    back.WriteBuffer("old contents", 12);
    back.LoadFromFile(folder / "данные.bin"_cp);
    EXPECT_EQ(Bytes(back), std::string("\x00\x01\xFF", 3));
    EXPECT_EQ(back.Position(), 0);
    EXPECT_THROW(back.LoadFromFile(folder / "none.bin"), EFOpenError);
}

TEST(StringStream, ReadsAndWritesItsString)
{
    TStringStream stream("Привет"_cp);
    EXPECT_EQ(stream.ReadString(3), "При"_cp);
    EXPECT_EQ(stream.ReadString(100), "вет"_cp);
    EXPECT_EQ(stream.ReadString(1), "");
    // Position 3 of 6, one byte per character: the six new bytes overwrite the last three and
    // extend the string to 9.
    stream.Seek(-3, soEnd);
    stream.WriteString("ятель!"_cp);
    EXPECT_EQ(stream.DataString(), "Приятель!"_cp);
    stream.SetSize(3);
    EXPECT_EQ(stream.DataString(), "При"_cp);
    EXPECT_EQ(stream.Position(), 3);
}
