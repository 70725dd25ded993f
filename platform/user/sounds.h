#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <deque>

// Sounds: the program beeps on refused keys and plays the menu sounds by alias. Nothing is heard;
// every call is counted or logged so tests can check that the beep or sound happened.

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT kSimpleBeep = 0xFFFFFFFF;

inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_MEMORY = 0x0004;
inline constexpr DWORD SND_LOOP = 0x0008;
inline constexpr DWORD SND_NOSTOP = 0x0010;
inline constexpr DWORD SND_NOWAIT = 0x00002000;
inline constexpr DWORD SND_ALIAS = 0x00010000;
inline constexpr DWORD SND_FILENAME = 0x00020000;
inline constexpr DWORD SND_RESOURCE = 0x00040004;
inline constexpr DWORD SND_PURGE = 0x0040;

// Counts the beep (of any type) and answers TRUE.
BOOL MessageBeep(UINT type);
// Logs the request and answers TRUE. A null sound stops whatever plays (logged with an empty
// name). SND_MEMORY data is not read.
BOOL PlaySound(const char* sound, HMODULE module, DWORD flags);
BOOL PlaySoundA(const char* sound, HMODULE module, DWORD flags);

struct PlayedSound
{
    AnsiString Name; // empty for a stop request or a sound given as memory
    DWORD Flags = 0;
};

int MessageBeepCount();
UINT LastMessageBeepType();
const std::deque<PlayedSound>& PlayedSounds();
// Clears the count and the log.
void ResetSoundLog();
