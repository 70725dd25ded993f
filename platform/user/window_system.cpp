#include "platform/user/user_internal.h"
#include "platform/user/user_services.h"

#include "platform/rtl/clock.h"
#include "platform/rtl/system_info.h"

using namespace user_internal;

// Start-up and shut-down of the window system. The backend is chosen once, by the caller, and
// lives until FinalizeWindowSystem; its clock becomes the tick source meanwhile.



namespace
{
std::unique_ptr<DisplayBackend> gBackend;
bool gInstalledClock = false;
}  // namespace

bool InitializeWindowSystem(std::unique_ptr<DisplayBackend> backend)
{
    if (gBackend || !backend)
        return false;
    gBackend = std::move(backend);
    SetGuiThread(GetCurrentThreadId());
    gInstalledClock = false;
    if (TickSource* clock = gBackend->Clock()) {
        SetTickSource(clock);
        gInstalledClock = true;
    }
    InitializeUserServices();
    return true;
}

void FinalizeWindowSystem()
{
    if (!gBackend)
        return;
    FinalizeUserServices();
    DestroyAllWindows();
    ResetTimers();
    ResetHooks();
    ResetInput();
    ResetQueues();
    ResetClasses();
    ResetPaintingState();
    ResetWindowTable();
    if (gInstalledClock)
        SetTickSource(nullptr);
    gInstalledClock = false;
    gBackend.reset();
    SetGuiThread(0);
}

bool IsWindowSystemInitialized()
{
    return gBackend != nullptr;
}

DisplayBackend* CurrentBackend()
{
    return gBackend.get();
}
