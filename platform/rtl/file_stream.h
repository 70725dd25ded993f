#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/streams.h"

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

// A stream over an open file. The name is CP1251 and may use '\' separators. Failing to open
// raises EFOpenError "Cannot open file \"<name>\". <reason>", failing to create EFCreateError
// "Cannot create file \"<name>\". <reason>", with the name as the caller gave it.
class TFileStream : public TStream
{
public:
    using TStream::Seek;
    TFileStream(const AnsiString& fileName, Word mode);
    ~TFileStream() override;

    Longint Read(void* buffer, Longint count) override;
    Longint Write(const void* buffer, Longint count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    void SetSize(Int64 newSize) override; // raises EWriteError when the file cannot be resized

    const AnsiString& FileName() const { return FFileName; }
    int Handle() const { return FHandle; }

private:
    AnsiString FFileName;
    int FHandle = -1;
};
