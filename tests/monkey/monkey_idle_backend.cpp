#include "tests/monkey/monkey_idle_backend.h"

#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "tests/support/forwarding_backend.h"

#include <algorithm>

namespace
{
// The longest single wait: the hook is asked again at least this often while nothing happens.
constexpr DWORD kWaitSliceMs = 20;

class IdleHookBackend : public ForwardingBackend
{
public:
    IdleHookBackend(std::unique_ptr<DisplayBackend> inner, std::function<bool()> idle)
        : ForwardingBackend(std::move(inner)), FIdle(std::move(idle))
    {
    }

    void PumpNativeInput(DWORD timeoutMs) override
    {
        Inner().PumpNativeInput(0);
        if (timeoutMs == 0 || HasWork())
            return;
        if (FIdle())
            return;
        Inner().PumpNativeInput(std::min(timeoutMs, kWaitSliceMs));
    }

private:
    // What the server sent has become messages the loop will take before it waits again.
    static bool HasWork()
    {
        const DWORD work = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT | QS_TIMER;
        return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & work) != 0;
    }

    std::function<bool()> FIdle;
};
} // namespace

std::unique_ptr<DisplayBackend> WrapWithIdleHook(std::unique_ptr<DisplayBackend> backend, std::function<bool()> idle)
{
    return std::make_unique<IdleHookBackend>(std::move(backend), std::move(idle));
}
