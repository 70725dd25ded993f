#pragma once

#include "platform/rtl/hresult.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <atomic>

class TStream;

// The byte stream GDI+ reads pictures from and writes encoded pictures to: reference counted,
// with Read, Write and Seek answering an HRESULT. Only these members exist because only these are
// called; a stream is released, never deleted.

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

class IStream
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Reads up to count bytes; *read (when given) says how many came. S_FALSE when fewer came.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
    virtual HRESULT Seek(Int64 move, DWORD origin, UInt64* newPosition) = 0;
    // The stream's length in bytes.
    virtual HRESULT GetSize(UInt64* size) = 0;

protected:
    virtual ~IStream() = default;
};

// An IStream over a runtime stream. It owns the stream only when asked to (soOwned); the callers'
// adapters over a stream they keep pass soReference. Runtime exceptions from the stream become
// E_FAIL: a stream never throws through this interface.
enum TStreamOwnership
{
    soReference,
    soOwned
};

class TStreamAdapter : public IStream
{
public:
    // Starts with one reference, which the creator releases.
    TStreamAdapter(TStream* stream, TStreamOwnership ownership = soReference);
    TStreamAdapter(const TStreamAdapter&) = delete;
    TStreamAdapter& operator=(const TStreamAdapter&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override;
    HRESULT Seek(Int64 move, DWORD origin, UInt64* newPosition) override;
    HRESULT GetSize(UInt64* size) override;

    TStream* Stream() const { return FStream; }

protected:
    ~TStreamAdapter() override;

private:
    TStream* FStream;
    TStreamOwnership FOwnership;
    std::atomic<ULONG> FReferences{1};
};

// A stream over a global memory block (GlobalAlloc). A write past the end grows the block. With
// deleteOnRelease the block is freed with the stream's last reference. memory nullptr makes a new
// empty block. Answers S_OK, E_INVALIDARG for a stale block or a null result pointer.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream);
// The block a stream from CreateStreamOnHGlobal writes to.
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* memory);
