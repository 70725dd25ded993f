#include "directory/linear_storage.h"

#include "directory/directory_strings.h"
#include "directory/record_memory.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/virtual_memory.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace
{
[[noreturn]] void BadParameter()
{
    throw EStorageError(SStorageBadParameter);
}

[[noreturn]] void MemoryError()
{
    throw EStorageError(SStorageMemoryError);
}

[[noreturn]] void PackError()
{
    throw EStorageError(SStoragePackError);
}

// Deflate can turn one stored byte into about a thousand, but only for runs of one byte: directory
// records are text in fixed-width fields, and a list of them stores at about ten to one. A count
// whose records would need more than this many bytes for each byte left in the file is padding, not
// records, and is refused before any address space is reserved: a few megabytes of zeros would
// otherwise commit gigabytes and sort them for a minute. The slack admits small lists, where the
// stream's fixed costs outweigh the records.
constexpr Int64 kMaxRecordInflateRatio = 100;
constexpr Int64 kInflateSlack = Int64(4) << 20;

class DeflateStream
{
public:
    DeflateStream()
    {
        if (deflateInit(&FStream, 1) != Z_OK)
            PackError();
    }
    ~DeflateStream() { deflateEnd(&FStream); }
    z_stream* operator->() { return &FStream; }
    z_stream* Get() { return &FStream; }

private:
    z_stream FStream{};
};

class InflateStream
{
public:
    InflateStream()
    {
        if (inflateInit(&FStream) != Z_OK)
            PackError();
    }
    ~InflateStream() { inflateEnd(&FStream); }
    z_stream* operator->() { return &FStream; }
    z_stream* Get() { return &FStream; }

private:
    z_stream FStream{};
};

thread_local std::atomic<Int64>* tLoadProgress = nullptr;

void AddLoadProgress(Int64 bytes)
{
    if (tLoadProgress)
        tLoadProgress->fetch_add(bytes, std::memory_order_relaxed);
}

void WriteBlock(TStream* stream, const std::vector<Byte>& buffer, std::size_t bytes)
{
    stream->WriteI32LE(Integer(bytes));
    if (bytes)
        stream->WriteBuffer(buffer.data(), Longint(bytes));
}
}

void SetLoadProgressCounter(std::atomic<Int64>* counter)
{
    tLoadProgress = counter;
}

TLinearStorage::TLinearStorage(Integer itemSize)
{
    if (itemSize <= 0)
        BadParameter();
    FItemSize = itemSize;
    FPageSize = VirtualPageSize();
}

TLinearStorage::~TLinearStorage()
{
    Clear();
}

void TLinearStorage::Reserve(Cardinal newCapacity)
{
    Clear();
    if (newCapacity == 0)
        return;
    const std::size_t bytes = std::size_t(newCapacity) * std::size_t(FItemSize);
    if (bytes > kMaxReservationBytes)
        MemoryError();
    RecordMemory block = TakeKeptRecordMemory(bytes);
    if (!block.Base) {
        block = ReserveRecordMemory(bytes);
        if (!block.Base)
            MemoryError();
    }
    FBase = block.Base;
    FReservedBytes = block.ReservedBytes;
    FKeptPages = Cardinal(block.CommittedBytes / FPageSize);
    FCapacity = newCapacity;
}

void TLinearStorage::CommitUpTo(std::size_t bytes, Fill fill)
{
    std::size_t committed = std::size_t(FCommittedPages) * FPageSize;
    if (committed >= bytes)
        return;
    std::size_t pages = (bytes - committed + FPageSize - 1) / FPageSize;
    const Cardinal fromKept = Cardinal(std::min<std::size_t>(pages, FKeptPages));
    if (fromKept > 0) {
        // Bytes past the count read zero, as on fresh pages: a caller that writes the records
        // leaves only the last page's tail to clear.
        const std::size_t keptEnd = committed + std::size_t(fromKept) * FPageSize;
        const std::size_t clearFrom = fill == Fill::Zero ? committed : std::min(bytes, keptEnd);
        std::memset(FBase + clearFrom, 0, keptEnd - clearFrom);
        FKeptPages -= fromKept;
        FCommittedPages += fromKept;
        committed += std::size_t(fromKept) * FPageSize;
        pages -= fromKept;
    }
    if (pages == 0)
        return;
    // One call for the whole range: the same pages as committing them one by one, far fewer calls
    // when a large list loads.
    if (!CommitRecordMemory(FBase + committed, pages * FPageSize))
        MemoryError();
    FCommittedPages += Cardinal(pages);
}

void TLinearStorage::DecommitDownTo(std::size_t bytes)
{
    Cardinal keep = FCommittedPages;
    while (keep > 0 && std::size_t(keep - 1) * FPageSize >= bytes)
        --keep;
    // The records dropped within the last page kept read zero when the count grows again.
    const std::size_t keptEnd = std::size_t(keep) * FPageSize;
    if (keptEnd > bytes)
        std::memset(FBase + bytes, 0, keptEnd - bytes);
    // Kept pages past the count go back with the rest, so that the pages in use stay one run.
    const Cardinal committed = FCommittedPages + FKeptPages;
    if (keep == committed)
        return;
    if (!DecommitRecordMemory(FBase + keptEnd, std::size_t(committed - keep) * FPageSize))
        MemoryError();
    FCommittedPages = keep;
    FKeptPages = 0;
}

void TLinearStorage::GrowCount(Cardinal newCount, Fill fill)
{
    if (newCount > FCapacity)
        BadParameter();
    CommitUpTo(std::size_t(newCount) * std::size_t(FItemSize), fill);
    FCount = newCount;
}

void TLinearStorage::SetCount(Cardinal newCount)
{
    if (newCount > FCount)
        GrowCount(newCount, Fill::Zero);
    else if (newCount < FCount)
        DecommitDownTo(std::size_t(newCount) * std::size_t(FItemSize));
    FCount = newCount;
}

void TLinearStorage::Clear()
{
    if (FBase)
        KeepRecordMemory({FBase, FReservedBytes, std::size_t(FCommittedPages + FKeptPages) * FPageSize});
    FBase = nullptr;
    FCount = 0;
    FCapacity = 0;
    FReservedBytes = 0;
    FCommittedPages = 0;
    FKeptPages = 0;
}

void TLinearStorage::Append(const void* source, Cardinal n)
{
    if (!source)
        BadParameter();
    if (n > FCapacity - FCount)
        BadParameter();
    const Cardinal start = FCount;
    GrowCount(FCount + n, Fill::Overwritten);
    std::memcpy(GetItemPtr(start), source, std::size_t(n) * std::size_t(FItemSize));
}

void TLinearStorage::WriteItems(const void* source, Cardinal start, Cardinal n)
{
    if (!source || start > FCount || n > FCount - start)
        BadParameter();
    if (n)
        std::memcpy(GetItemPtr(start), source, std::size_t(n) * std::size_t(FItemSize));
}

void TLinearStorage::ReadItems(void* dest, Cardinal start, Cardinal n)
{
    if (!dest || start > FCount || n > FCount - start)
        BadParameter();
    if (n)
        std::memcpy(dest, GetItemPtr(start), std::size_t(n) * std::size_t(FItemSize));
}

std::size_t TLinearStorage::MaxBlockBytes() const
{
    // A partial flush adds a few bytes of empty block and alignment to deflate's bound.
    return std::size_t(compressBound(uLong(std::size_t(FItemSize) * kRecordsPerBlock))) + 64;
}

void TLinearStorage::SaveToStream(TStream* stream, bool compressed)
{
    if (!stream)
        BadParameter();
    if (!compressed) {
        if (FCount)
            stream->WriteBuffer(FBase, Longint(std::size_t(FCount) * std::size_t(FItemSize)));
        return;
    }
    SaveCompressed(stream);
}

void TLinearStorage::SaveCompressed(TStream* stream)
{
    DeflateStream z;
    std::vector<Byte> buffer(MaxBlockBytes());
    z->next_in = FBase;
    Cardinal left = FCount;
    while (left > 0) {
        const Cardinal run = std::min(left, kRecordsPerBlock);
        z->avail_in = uInt(std::size_t(run) * std::size_t(FItemSize));
        z->next_out = buffer.data();
        z->avail_out = uInt(buffer.size());
        const int result = deflate(z.Get(), Z_PARTIAL_FLUSH);
        if (result != Z_OK || z->avail_in != 0 || z->avail_out == 0)
            PackError();
        WriteBlock(stream, buffer, buffer.size() - z->avail_out);
        left -= run;
    }
    z->avail_in = 0;
    z->next_out = buffer.data();
    z->avail_out = uInt(buffer.size());
    if (deflate(z.Get(), Z_FINISH) != Z_STREAM_END)
        PackError();
    WriteBlock(stream, buffer, buffer.size() - z->avail_out);
}

void TLinearStorage::LoadFromStream(TStream* stream, bool compressed, Cardinal count)
{
    if (!stream || count > FCapacity)
        BadParameter();
    if (!compressed) {
        SetCount(0);
        GrowCount(count, Fill::Overwritten);
        try {
            if (count)
                stream->ReadBuffer(FBase, Longint(std::size_t(count) * std::size_t(FItemSize)));
        } catch (...) {
            SetCount(0);
            throw;
        }
        return;
    }
    LoadCompressed(stream, count);
}

void TLinearStorage::LoadCompressed(TStream* stream, Cardinal count)
{
    SetCount(0);
    const GatheredBlocks blocks = GatherBlocks(stream, count);
    // Whole files take the fast path; anything short of that is read run by run, as the
    // records that inflate whole are kept and the error names the first fault.
    if (!blocks.ReadFailure && blocks.Complete() && InflateWhole(blocks, count))
        return;
    InflateRuns(blocks, count);
    if (blocks.ReadFailure)
        std::rethrow_exception(blocks.ReadFailure);
}

void TLinearStorage::GatheredBlocks::Reserve(std::size_t capacity)
{
    InPool = Pooled.Reserve(capacity);
    if (!InPool)
        Spilled.reserve(capacity);
}

void TLinearStorage::GatheredBlocks::Resize(std::size_t size)
{
    if (InPool && size > Pooled.Capacity()) {
        // A block announcing more than the stream holds: its read fails, and as before.
        Spilled.assign(Pooled.Data(), Pooled.Data() + Pooled.Size());
        Pooled = RecordMemoryBuffer();
        InPool = false;
    }
    if (!InPool)
        Spilled.resize(size);
    else if (!Pooled.Resize(size))
        throw std::bad_alloc();
}

TLinearStorage::GatheredBlocks TLinearStorage::GatherBlocks(TStream* stream, Cardinal count) const
{
    GatheredBlocks blocks;
    blocks.Runs = (count + kRecordsPerBlock - 1) / kRecordsPerBlock;
    const std::size_t maxBlock = MaxBlockBytes();
    // Never more than the stream holds: the announced count is checked against the file's size,
    // but the blocks' own lengths are not known until they are read.
    const Int64 left = std::max<Int64>(0, stream->Size() - stream->Position());
    blocks.Reserve(std::min<std::size_t>(std::size_t(left), (blocks.Runs + 1) * maxBlock));
    try {
        while (blocks.Ends.size() < blocks.Runs + 1) {
            const Integer length = stream->ReadI32LE();
            if (length < 0 || std::size_t(length) > maxBlock)
                PackError();
            const std::size_t at = blocks.Size();
            blocks.Resize(at + std::size_t(length));
            if (length)
                stream->ReadBuffer(blocks.Bytes() + at, length);
            blocks.Ends.push_back(blocks.Size());
            AddLoadProgress(Int64(length) + 4);
        }
    } catch (...) {
        // A block cut short leaves bytes never written behind the last whole one.
        blocks.Resize(blocks.Ends.empty() ? 0 : blocks.Ends.back());
        blocks.ReadFailure = std::current_exception();
    }
    return blocks;
}

bool TLinearStorage::InflateWhole(const GatheredBlocks& blocks, Cardinal count)
{
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!inflater)
        MemoryError();
    GrowCount(count, Fill::Overwritten);
    const std::size_t bytes = std::size_t(count) * std::size_t(FItemSize);
    const bool whole = libdeflate_zlib_decompress(inflater.get(), blocks.Bytes(), blocks.Size(), FBase,
                                                  bytes, nullptr) == LIBDEFLATE_SUCCESS;
    if (whole)
        AddLoadProgress(Int64(blocks.Size()));
    return whole;
}

void TLinearStorage::InflateRuns(const GatheredBlocks& blocks, Cardinal count)
{
    SetCount(0);
    InflateStream z;
    Cardinal done = 0;
    std::size_t block = 0;
    auto nextBlock = [&]() {
        const std::size_t from = block == 0 ? 0 : blocks.Ends[block - 1];
        z->next_in = const_cast<Byte*>(blocks.Bytes()) + from;
        z->avail_in = uInt(blocks.Ends[block] - from);
        ++block;
    };
    try {
        while (done < count && block < blocks.Ends.size()) {
            const Cardinal run = std::min(count - done, kRecordsPerBlock);
            nextBlock();
            GrowCount(done + run, Fill::Overwritten);
            z->next_out = GetItemPtr(done);
            z->avail_out = uInt(std::size_t(run) * std::size_t(FItemSize));
            const int result = inflate(z.Get(), Z_PARTIAL_FLUSH);
            if ((result != Z_OK && result != Z_STREAM_END) || z->avail_out != 0 || z->avail_in != 0)
                PackError();
            done += run;
        }
        if (!blocks.Complete())
            return;
        nextBlock();
        Byte spare = 0;
        z->next_out = &spare;
        z->avail_out = 0;
        if (inflate(z.Get(), Z_FINISH) != Z_STREAM_END)
            PackError();
    } catch (...) {
        // Keep only the runs that inflated whole.
        SetCount(done);
        throw;
    }
}

Cardinal TLinearStorage::ReadRecordCount(TStream* stream, Integer itemSize)
{
    if (!stream || itemSize <= 0)
        BadParameter();
    const Integer n = stream->ReadI32LE();
    if (n < 0)
        BadParameter();
    const Int64 remaining = stream->Size() - stream->Position();
    if (Int64(n) * Int64(itemSize) > remaining * kMaxRecordInflateRatio + kInflateSlack)
        BadParameter();
    return Cardinal(n);
}

void TLinearStorage::LoadRecordList(TStream* stream)
{
    const Cardinal n = ReadRecordCount(stream, FItemSize);
    Reserve(n);
    LoadFromStream(stream, true, n);
}

void TLinearStorage::SaveRecordList(TStream* stream)
{
    if (!stream)
        BadParameter();
    stream->WriteI32LE(Integer(FCount));
    SaveToStream(stream, true);
}
