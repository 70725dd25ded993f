#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/streams.h"

#include <memory>

// Open modes: the low two bits choose the access, the next nibble the sharing. fmCreate is a mode
// of its own (create or truncate, then read and write) and may be combined with a share mode.
inline constexpr Word fmCreate = 0xFF00;
inline constexpr Word fmOpenRead = 0x0000;
inline constexpr Word fmOpenWrite = 0x0001;
inline constexpr Word fmOpenReadWrite = 0x0002;
// Share modes are accepted and ignored: no caller depends on another opener being refused.
inline constexpr Word fmShareCompat = 0x0000;
inline constexpr Word fmShareExclusive = 0x0010;
inline constexpr Word fmShareDenyWrite = 0x0020;
inline constexpr Word fmShareDenyRead = 0x0030;
inline constexpr Word fmShareDenyNone = 0x0040;

// A stream over an open regular file. The name is CP1251 and may use '\' separators. Failing to
// open raises EFOpenError "Cannot open file \"<name>\". <reason>", failing to create EFCreateError
// "Cannot create file \"<name>\". <reason>", with the name as the caller gave it. A folder, pipe or
// device is refused: a pipe would block the caller until someone writes to it, a device may never
// end.
//
// Reads go through a buffer, so that a reader taking a file field by field costs one system call
// per buffer rather than one per field. While the buffer holds bytes ahead, the handle's own
// offset runs ahead of Position(); writing, resizing and seeking outside the buffer put it back.
class TFileStream : public TStream
{
public:
    using TStream::Seek;
    TFileStream(const AnsiString& fileName, Word mode);
    ~TFileStream() override;

    Longint Read(void* buffer, Longint count) override;
    Longint Write(const void* buffer, Longint count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override; // the file's size, without moving the position
    void SetSize(Int64 newSize) override; // raises EWriteError when the file cannot be resized

    const AnsiString& FileName() const { return FFileName; }
    int Handle() const { return FHandle; }

    static constexpr Longint kReadBufferSize = 64 * 1024;

private:
    Longint ReadHandle(char* buffer, Longint count);
    bool FillReadBuffer();
    void DropReadBuffer();

    AnsiString FFileName;
    int FHandle = -1;
    std::unique_ptr<char[]> FReadBuffer;
    Int64 FBufferStart = 0; // the file offset of the buffer's first byte
    Longint FBufferNext = 0;
    Longint FBufferEnd = 0;
};
