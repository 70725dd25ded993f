#pragma once

#include "directory/record_memory.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <vector>

class TStream;

class EStorageError : public Exception
{
public:
    using Exception::Exception;
};

// Records are kept in 8192-record runs in the files: one zlib block per run bounds the buffers.
inline constexpr Cardinal kRecordsPerBlock = 8192;

// While a counter is set on a thread, the list loads of that thread add to it the compressed
// bytes they read, and the same again once those bytes are inflated: a loader that knows its
// files' sizes tells from it how far it is. nullptr stops the counting.
void SetLoadProgressCounter(std::atomic<Int64>* counter);

// An array of fixed-size raw records in one reserved block of address space; pages are committed
// only as the count grows, so a list reserved for a file's record count costs memory only for the
// records actually held. A freed list's block goes to the pool of record memory
// (directory/record_memory.h) with its pages, and the next list reserved takes it from there.
class TBaseStorage : public TObject
{
public:
    Integer GetItemSize() const { return FItemSize; }
    Cardinal GetCount() const { return FCount; }

    virtual Byte* GetItemPtr(Cardinal index) = 0;
    virtual void SetCount(Cardinal newCount) = 0;
    virtual void Clear() = 0;
    virtual void Append(const void* source, Cardinal n) = 0;
    virtual void WriteItems(const void* source, Cardinal start, Cardinal n) = 0;
    virtual void ReadItems(void* dest, Cardinal start, Cardinal n) = 0;
    virtual void SaveToStream(TStream* stream, bool compressed) = 0;
    virtual void LoadFromStream(TStream* stream, bool compressed, Cardinal count) = 0;

protected:
    Integer FItemSize = 0;
    Cardinal FCount = 0;
};

class TLinearStorage : public TBaseStorage
{
public:
    explicit TLinearStorage(Integer itemSize);
    ~TLinearStorage() override;
    TLinearStorage(const TLinearStorage&) = delete;
    TLinearStorage& operator=(const TLinearStorage&) = delete;

    void Reserve(Cardinal newCapacity);
    Cardinal GetCapacity() const { return FCapacity; }
    Cardinal GetCommittedPages() const { return FCommittedPages; }
    std::size_t GetPageSize() const { return FPageSize; }

    Byte* GetItemPtr(Cardinal index) override { return FBase + std::size_t(index) * std::size_t(FItemSize); }
    const Byte* GetItemPtr(Cardinal index) const
    {
        return FBase + std::size_t(index) * std::size_t(FItemSize);
    }
    void SetCount(Cardinal newCount) override;
    void Clear() override;
    void Append(const void* source, Cardinal n) override;
    void WriteItems(const void* source, Cardinal start, Cardinal n) override;
    void ReadItems(void* dest, Cardinal start, Cardinal n) override;
    // The compressed form always closes the zlib stream. A run that deflate cannot shrink is
    // written whole: its block may be larger than the run's bytes, up to MaxBlockBytes.
    void SaveToStream(TStream* stream, bool compressed) override;
    // On a failure the count falls back to the records fully read before it, so a list never
    // holds zero-filled records that the file did not deliver; then the error passes on.
    void LoadFromStream(TStream* stream, bool compressed, Cardinal count) override;

    // The largest block a reader accepts for this record size: deflate's bound for one run.
    std::size_t MaxBlockBytes() const;

    // Reads the int32 record count that begins every list file and checks that the rest of the
    // stream could hold that many records, before anything is reserved. Raises EStorageError
    // "Передан неправильный параметр." for a negative or impossible count.
    static Cardinal ReadRecordCount(TStream* stream, Integer itemSize);
    // Reserves the announced count and loads the records compressed: what every list loader does.
    void LoadRecordList(TStream* stream);
    // Writes the count and the records compressed.
    void SaveRecordList(TStream* stream);

private:
    // Whether pages taken from a kept block are zeroed, as fresh pages read, or left for the
    // caller to write over whole.
    enum class Fill { Zero, Overwritten };
    void CommitUpTo(std::size_t bytes, Fill fill);
    void DecommitDownTo(std::size_t bytes);
    void GrowCount(Cardinal newCount, Fill fill);
    // A file's blocks read one after another into one buffer: together they are one zlib stream.
    // Bytes read over at once need no zeroing first: an allocator that leaves them as they come.
    template <typename T>
    struct UninitializedAllocator : std::allocator<T>
    {
        template <typename U>
        struct rebind
        {
            using other = UninitializedAllocator<U>;
        };
        template <typename U>
        void construct(U* place)
        {
            ::new (static_cast<void*>(place)) U;
        }
    };
    struct GatheredBlocks
    {
        // In record memory, whose pages the blocks of the last load left warm; in a vector when
        // the pool cannot serve a reservation that large.
        RecordMemoryBuffer Pooled;
        std::vector<Byte, UninitializedAllocator<Byte>> Spilled;
        bool InPool = false;
        void Reserve(std::size_t capacity);
        // Within the capacity reserved; raises std::bad_alloc when the pages cannot be had.
        void Resize(std::size_t size);
        Byte* Bytes() { return InPool ? Pooled.Data() : Spilled.data(); }
        const Byte* Bytes() const { return InPool ? Pooled.Data() : Spilled.data(); }
        std::size_t Size() const { return InPool ? Pooled.Size() : Spilled.size(); }
        std::vector<std::size_t> Ends; // where each block ends in Bytes
        std::size_t Runs = 0;          // record runs announced; one closing block follows them
        std::exception_ptr ReadFailure; // what stopped the reading before the closing block
        bool Complete() const { return Ends.size() == Runs + 1; }
    };
    void LoadCompressed(TStream* stream, Cardinal count);
    GatheredBlocks GatherBlocks(TStream* stream, Cardinal count) const;
    // Inflates the whole stream at once into the records; false when it is not exactly count
    // records, and then the records hold nothing of worth.
    bool InflateWhole(const GatheredBlocks& blocks, Cardinal count);
    // Inflates run by run, keeping the runs that inflate whole; raises the first fault.
    void InflateRuns(const GatheredBlocks& blocks, Cardinal count);
    void SaveCompressed(TStream* stream);

    Byte* FBase = nullptr;
    Cardinal FCapacity = 0;
    std::size_t FReservedBytes = 0;
    std::size_t FPageSize = 0;
    Cardinal FCommittedPages = 0;
    // Committed pages past those the count covers, holding what an earlier list left in them.
    Cardinal FKeptPages = 0;
};
