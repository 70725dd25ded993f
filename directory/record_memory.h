#pragma once

#include "platform/rtl/types.h"

#include <cstddef>

// The address space of a record list: a reservation and the pages at its start that are
// committed (readable and writable, holding whatever the last list wrote there).
struct RecordMemory
{
    Byte* Base = nullptr;
    std::size_t ReservedBytes = 0;
    std::size_t CommittedBytes = 0;
};

// Freed record lists hand their memory to a small process-wide pool, and the next lists take it
// from there: a region switch frees every list and loads lists of much the same sizes, and pages
// already handed out by the system cost nothing to write again, where fresh ones cost a fault and
// a zero fill each.

// The reservation size for a list of that many bytes: rounded up so that a kept reservation can
// serve a list of another region that is somewhat larger. Never below bytes.
std::size_t RecordReservationBytes(std::size_t bytes);

// A fresh reservation for a list of that many bytes (RecordReservationBytes of them), nothing
// committed; Base nullptr when the system refuses it. A large one is backed by large pages where
// the system offers them: a list of a large region is written whole at load, and one fault for
// each two-megabyte page instead of each four-kilobyte one is most of what its first load costs.
RecordMemory ReserveRecordMemory(std::size_t bytes);

// A kept block whose reservation holds bytes, the one with the most committed pages that the new
// list can use; committed pages far beyond the list's bytes are given back to the system first.
// An empty block (Base nullptr) when none fits.
RecordMemory TakeKeptRecordMemory(std::size_t bytes);

// Commits or gives back pages of a list's block (VirtualAlloc MEM_COMMIT, VirtualFree
// MEM_DECOMMIT), counting them as held by the lists in use. The same answers as those calls.
bool CommitRecordMemory(Byte* at, std::size_t bytes);
bool DecommitRecordMemory(Byte* at, std::size_t bytes);

// Keeps a freed list's block for the next list. The pool holds a few blocks, and no more
// committed memory than brings what the lists in use hold and the pool together to the most the
// lists ever held at once, and an eighth of that: every list of the largest region loaded so far
// is kept through a switch, whatever its size, with the buffers its files were gathered in, and
// the program never holds much more record memory than it once needed. What the pool cannot hold
// is released. Safe from any thread.
void KeepRecordMemory(RecordMemory block);

// Releases every kept block and takes what the lists hold now as the most they held; for tests
// that count the pool's pages.
void ReleaseKeptRecordMemory();
// The committed bytes the lists in use hold.
std::size_t HeldRecordMemoryBytes();
// The committed bytes the pool holds.
std::size_t KeptRecordMemoryBytes();

// A growing buffer of bytes in record memory, for what is as large as a region's lists and made
// afresh at every load (a record file's compressed blocks, gathered for the inflate): its pages
// come from the pool and go back to it, instead of being faulted in and zeroed at every load.
// Bytes it grows by hold whatever the pages held: the owner writes them before reading them.
class RecordMemoryBuffer
{
public:
    RecordMemoryBuffer() = default;
    ~RecordMemoryBuffer();
    RecordMemoryBuffer(RecordMemoryBuffer&& other) noexcept;
    RecordMemoryBuffer& operator=(RecordMemoryBuffer&& other) noexcept;

    // Room for capacity bytes; false when the memory cannot be had, and the buffer stays empty.
    bool Reserve(std::size_t capacity);
    // Within the capacity; false when pages cannot be committed, and the size stays.
    bool Resize(std::size_t size);
    Byte* Data() const { return FBlock.Base; }
    std::size_t Size() const { return FSize; }
    std::size_t Capacity() const { return FCapacity; }

private:
    void Free();
    RecordMemory FBlock;
    std::size_t FCapacity = 0;
    std::size_t FSize = 0;
};
