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

// Keeps a freed list's block for the next list. The pool holds a few blocks and a bounded amount
// of committed memory; what it cannot hold is released. Safe from any thread.
void KeepRecordMemory(RecordMemory block);

// Releases every kept block; for tests that count the pool's pages.
void ReleaseKeptRecordMemory();
// The committed bytes the pool holds.
std::size_t KeptRecordMemoryBytes();
