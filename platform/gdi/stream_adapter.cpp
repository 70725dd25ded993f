/*
 * Puts the IStream interface over two kinds of storage: a TStream, through TStreamAdapter, and a
 * global memory block, through HGlobalStream, which callers get from CreateStreamOnHGlobal. Both
 * start with one reference and delete themselves when Release drops the last, freeing the storage
 * only if they were told to own it. The adapter leaves the position to its TStream and turns
 * runtime exceptions into E_FAIL, while the memory stream keeps its own position and asks the
 * block for its size on each call.
 */
#include "platform/gdi/stream_adapter.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

TSeekOrigin SeekOrigin(DWORD origin)
{
    // Any other origin falls to soBeginning, so TStreamAdapter::Seek refuses unknown values before
    // it calls this.
    return origin == STREAM_SEEK_CUR ? soCurrent : origin == STREAM_SEEK_END ? soEnd : soBeginning;
}

// A stream over a global memory block; the position may lie past the end, where a write grows
// the block and a read finds nothing.
class HGlobalStream : public IStream
{
public:
    HGlobalStream(HGLOBAL memory, bool deleteOnRelease) : FMemory(memory), FDeleteOnRelease(deleteOnRelease) {}

    ULONG AddRef() override { return ++FReferences; }
    ULONG Release() override
    {
        // The count is kept in a local because the member is gone after delete this.
        const ULONG left = --FReferences;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (read)
            *read = 0;
        if (!buffer && count)
            return E_INVALIDARG;
        const std::size_t size = GlobalSize(FMemory);
        // The test keeps the unsigned subtraction from wrapping when a seek has left the position
        // past the end. With 10 bytes, position 8 and count 4, available is 2: two bytes are
        // copied, the position becomes 10 and the answer is S_FALSE.
        const std::size_t available = FPosition < size ? size - FPosition : 0;
        const std::size_t taken = std::min<std::size_t>(count, available);
        if (taken) {
            auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(FMemory));
            if (!bytes)
                return E_FAIL;
            std::memcpy(buffer, bytes + FPosition, taken);
            GlobalUnlock(FMemory);
            FPosition += taken;
        }
        if (read)
            *read = static_cast<ULONG>(taken);
        return taken == count ? S_OK : S_FALSE;
    }

    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!buffer && count)
            return E_INVALIDARG;
        // Returning here keeps an empty write at a position past the end from growing the block.
        if (count == 0)
            return S_OK;
        // The position is tested first so that the subtraction cannot wrap; together the tests
        // keep end within kMaxGlobalBlockBytes.
        if (FPosition > kMaxGlobalBlockBytes || count > kMaxGlobalBlockBytes - FPosition)
            return E_OUTOFMEMORY;
        const std::size_t end = FPosition + count;
        // GMEM_ZEROINIT clears the added bytes, so a gap left by a seek reads as zeros: writing 2
        // bytes at position 6 of a 4-byte block grows it to 8, with bytes 4 and 5 zero. The block
        // is locked only afterwards, since growing may move it.
        if (end > GlobalSize(FMemory) && !GlobalReAlloc(FMemory, end, GMEM_MOVEABLE | GMEM_ZEROINIT))
            return E_OUTOFMEMORY;
        auto* bytes = static_cast<std::uint8_t*>(GlobalLock(FMemory));
        if (!bytes)
            return E_FAIL;
        std::memcpy(bytes + FPosition, buffer, count);
        GlobalUnlock(FMemory);
        FPosition = end;
        if (written)
            *written = count;
        return S_OK;
    }

    HRESULT Seek(Int64 move, DWORD origin, UInt64* newPosition) override
    {
        Int64 base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = static_cast<Int64>(FPosition);
        else if (origin == STREAM_SEEK_END)
            base = static_cast<Int64>(GlobalSize(FMemory));
        else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        // A refused move leaves FPosition unchanged: from position 3, a move of -5 would give -2
        // and fails.
        if ((move < 0 && base + move < 0) || (move > 0 && move > static_cast<Int64>(kMaxGlobalBlockBytes)))
            return STG_E_INVALIDFUNCTION;
        FPosition = static_cast<std::size_t>(base + move);
        if (newPosition)
            *newPosition = FPosition;
        return S_OK;
    }

    HRESULT GetSize(UInt64* size) override
    {
        if (!size)
            return E_INVALIDARG;
        *size = GlobalSize(FMemory);
        return S_OK;
    }

    HGLOBAL Memory() const { return FMemory; }

private:
    // Private, so that outside code has to go through Release.
    ~HGlobalStream() override
    {
        if (FDeleteOnRelease)
            GlobalFree(FMemory);
    }

    HGLOBAL FMemory;
    bool FDeleteOnRelease;
    std::size_t FPosition = 0;
    std::atomic<ULONG> FReferences{1};
};

} // namespace

TStreamAdapter::TStreamAdapter(TStream* stream, TStreamOwnership ownership)
    : FStream(stream), FOwnership(ownership)
{
}

TStreamAdapter::~TStreamAdapter()
{
    if (FOwnership == soOwned)
        delete FStream;
}

ULONG TStreamAdapter::AddRef()
{
    return ++FReferences;
}

ULONG TStreamAdapter::Release()
{
    const ULONG left = --FReferences;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TStreamAdapter::Read(void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!FStream || (!buffer && count))
        return E_INVALIDARG;
    try {
        // TStream counts in signed Longint, so larger requests are cut to its maximum. The result
        // is still compared with the full count, and a cut read therefore answers S_FALSE.
        const ULONG limit = std::min<ULONG>(count, static_cast<ULONG>(std::numeric_limits<Longint>::max()));
        const Longint got = FStream->Read(buffer, static_cast<Longint>(limit));
        if (read)
            *read = static_cast<ULONG>(std::max<Longint>(got, 0));
        return static_cast<ULONG>(got) == count ? S_OK : S_FALSE;
    } catch (const Exception&) {
        return E_FAIL;
    }
}

HRESULT TStreamAdapter::Write(const void* buffer, ULONG count, ULONG* written)
{
    if (written)
        *written = 0;
    if (!FStream || (!buffer && count))
        return E_INVALIDARG;
    try {
        const ULONG limit = std::min<ULONG>(count, static_cast<ULONG>(std::numeric_limits<Longint>::max()));
        const Longint put = FStream->Write(buffer, static_cast<Longint>(limit));
        if (written)
            *written = static_cast<ULONG>(std::max<Longint>(put, 0));
        // Unlike a short read, a short write is a failure, though *written still tells how many
        // bytes went out.
        return static_cast<ULONG>(put) == count ? S_OK : E_FAIL;
    } catch (const Exception&) {
        return E_FAIL;
    }
}

HRESULT TStreamAdapter::Seek(Int64 move, DWORD origin, UInt64* newPosition)
{
    if (!FStream || origin > STREAM_SEEK_END)
        return STG_E_INVALIDFUNCTION;
    try {
        const Int64 position = FStream->Seek(move, SeekOrigin(origin));
        if (position < 0)
            return STG_E_INVALIDFUNCTION;
        if (newPosition)
            *newPosition = static_cast<UInt64>(position);
        return S_OK;
    } catch (const Exception&) {
        return E_FAIL;
    }
}

HRESULT TStreamAdapter::GetSize(UInt64* size)
{
    if (!FStream || !size)
        return E_INVALIDARG;
    try {
        *size = static_cast<UInt64>(std::max<Int64>(FStream->Size(), 0));
        return S_OK;
    } catch (const Exception&) {
        return E_FAIL;
    }
}

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream)
{
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    // A block made here with deleteOnRelease FALSE outlives the stream, so the caller must fetch
    // it with GetHGlobalFromStream and free it.
    if (!memory) {
        memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!memory)
            return E_OUTOFMEMORY;
    } else if (!GlobalLock(memory)) {
        // The lock only probes the handle; the branch below undoes it at once to keep the lock
        // count balanced.
        return E_INVALIDARG;
    } else {
        GlobalUnlock(memory);
    }
    *stream = new HGlobalStream(memory, deleteOnRelease != FALSE);
    return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* memory)
{
    // The cast gives null for a null stream or another IStream class, such as TStreamAdapter, and
    // both are refused. The handle passed out is not a copy: with deleteOnRelease it dies with the
    // stream.
    auto* global = dynamic_cast<HGlobalStream*>(stream);
    if (!global || !memory)
        return E_INVALIDARG;
    *memory = global->Memory();
    return S_OK;
}
