#include "platform/user/sounds.h"

namespace {
// The log keeps the most recent calls only: a long run of the program must not grow it forever.
constexpr std::size_t kMaxLoggedSounds = 1024;

int gBeepCount = 0;
UINT gLastBeepType = 0;
// A deque, so that dropping the oldest call once the log is full does not move the other 1,023.
std::deque<PlayedSound> gPlayed;
} // namespace

BOOL MessageBeep(UINT type)
{
    ++gBeepCount;
    gLastBeepType = type;
    return TRUE;
}

BOOL PlaySound(const char* sound, HMODULE /*module*/, DWORD flags)
{
    if (gPlayed.size() == kMaxLoggedSounds)
        gPlayed.pop_front();
    PlayedSound played;
    if (sound != nullptr && (flags & SND_MEMORY) == 0)
        played.Name = sound;
    played.Flags = flags;
    gPlayed.push_back(std::move(played));
    return TRUE;
}

BOOL PlaySoundA(const char* sound, HMODULE module, DWORD flags)
{
    return PlaySound(sound, module, flags);
}

int MessageBeepCount()
{
    return gBeepCount;
}
UINT LastMessageBeepType()
{
    return gLastBeepType;
}
const std::deque<PlayedSound>& PlayedSounds()
{
    return gPlayed;
}

void ResetSoundLog()
{
    gBeepCount = 0;
    gLastBeepType = 0;
    gPlayed.clear();
}
